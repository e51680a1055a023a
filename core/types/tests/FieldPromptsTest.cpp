#include "core/types/FieldPrompts.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

enum TPlanKind
{
    pkTraditional = 0,
    pkRoth = 1
};

struct TPlanInputs
{
    Currency Balance;
    double Rate = 0;
    int Years = 0;
    TDateTime Start = 0;
    bool Spouse = false;
    TPlanKind Kind = pkTraditional;
    double Increase = 0;

    static const TFields<TPlanInputs>& Fields()
    {
        static const TEnumNames<TPlanKind> kinds{
            {pkTraditional, u"pkTraditional"_s, u"Traditional"_s},
            {pkRoth, u"pkRoth"_s, u"Roth"_s},
        };
        using F = TFieldRow<TPlanInputs>;
        using P = TPlanInputs;
        static const TFields<TPlanInputs> fields{
            F{u"Balance"_s, &P::Balance, u"Balance"_s, u"$,0;($,0)"_s},
            F{u"Rate"_s, &P::Rate, u"Rate of Return"_s, u",0.00%"_s},
            F{u"Years"_s, &P::Years, u"Years"_s},
            F{u"Start"_s, TFieldKind::Date, &P::Start, &P::Start, u"Start"_s},
            F{u"Spouse"_s, &P::Spouse, u"Spouse is Beneficiary"_s},
            F{u"Kind"_s, &P::Kind, &P::Kind, kinds, u"Plan Type"_s},
            F{u"Increase"_s, &P::Increase, u"Deposit Increase"_s},
        };
        return fields;
    }
};

}   // namespace

// Each group: its header, then its fields in order, each as an editor
// shows it.
TEST(FieldPrompts, GroupsGiveAHeaderAndTheirRowsAsTheEditorsShowThem)
{
    TPlanInputs inputs;
    inputs.Balance = Currency(125000);
    inputs.Rate = 6.5;
    inputs.Years = 12;
    inputs.Start = EncodeDate(2027, 3, 1);
    inputs.Spouse = true;
    inputs.Kind = pkRoth;
    inputs.Increase = 2.5;
    const std::vector<TPromptRow> rows =
        PromptRows(inputs, TPlanInputs::Fields(),
                   {{u"Plan"_s, {{u"Kind"_s}, {u"Balance"_s, u"Balance as of 12/31/2025"_s}, {u"Rate"_s}}},
                    {u"Deposits"_s,
                     {{u"Years"_s},
                      {u"Start"_s},
                      {u"Spouse"_s},
                      {u"Increase"_s, {}, u",0.0000%"_s},
                      {{}, u"Client's DOB"_s, {}, u"01/02/1960"_s}}}});
    const std::vector<TPromptRow> expected{
        {true, u"Plan"_s, {}},
        {false, u"Plan Type"_s, u"Roth"_s},
        {false, u"Balance as of 12/31/2025"_s, u"$125,000"_s},
        {false, u"Rate of Return"_s, u"6.50%"_s},
        {true, u"Deposits"_s, {}},
        {false, u"Years"_s, u"12"_s},
        {false, u"Start"_s, DateToStr(EncodeDate(2027, 3, 1))},
        {false, u"Spouse is Beneficiary"_s, u"Yes"_s},
        {false, u"Deposit Increase"_s, u"2.5000%"_s},
        {false, u"Client's DOB"_s, u"01/02/1960"_s},
    };
    EXPECT_EQ(rows, expected);
}

// A value an editor shows empty prints empty; a false flag prints "No".
TEST(FieldPrompts, NoDateIsEmptyAndAFalseFlagIsNo)
{
    const TPlanInputs inputs;
    const auto& fields = TPlanInputs::Fields();
    EXPECT_EQ(PromptText(fields.Field(u"Start"_s), &inputs), QString());
    EXPECT_EQ(PromptText(fields.Field(u"Spouse"_s), &inputs), u"No"_s);
    EXPECT_EQ(PromptText(fields.Field(u"Balance"_s), &inputs), u"$0"_s);
    // A format given applies to numbers only.
    EXPECT_EQ(PromptText(fields.Field(u"Kind"_s), &inputs, u"0.00"_s), u"Traditional"_s);
}

// Rows above the first header: a group without a header prints none.
TEST(FieldPrompts, AGroupWithoutAHeaderPrintsOnlyItsRows)
{
    TPlanInputs inputs;
    inputs.Years = 7;
    const std::vector<TPromptRow> rows =
        PromptRows(inputs, TPlanInputs::Fields(), {{{}, {{u"Years"_s}}}, {u"Plan"_s, {{u"Spouse"_s}}}});
    const std::vector<TPromptRow> expected{
        {false, u"Years"_s, u"7"_s},
        {true, u"Plan"_s, {}},
        {false, u"Spouse is Beneficiary"_s, u"No"_s},
    };
    EXPECT_EQ(rows, expected);

    // A text function in place of the format.
    const auto whole = [](const TFieldValue& aValue) { return QString::number(aValue.ToInt() * 10) + u" months"_s; };
    const std::vector<TPromptRow> texts =
        PromptRows(inputs, TPlanInputs::Fields(), {{{}, {{u"Years"_s, u"Term"_s, u"0.00"_s, {}, whole}}}});
    EXPECT_EQ(texts, (std::vector<TPromptRow>{{false, u"Term"_s, u"70 months"_s}}));
}

TEST(FieldPrompts, AFieldTheTableLacksIsAFault)
{
    const TPlanInputs inputs;
    EXPECT_THROW(PromptRows(inputs, TPlanInputs::Fields(), {{u"Plan"_s, {{u"Missing"_s}}}}), EFieldNotFound);
}
