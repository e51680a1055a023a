#include "core/types/Fields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

enum TPayFrequency
{
    pfMonthly = 0,
    pfQuarterly = 1,
    pfYearly = 4
};

const TEnumNames<TPayFrequency>& PayFrequencyNames()
{
    static const TEnumNames<TPayFrequency> names{
        {pfMonthly, u"pfMonthly"_s, u"Monthly"_s},
        {pfYearly, u"pfYearly"_s, u"Yearly"_s},
        {pfQuarterly, u"pfQuarterly"_s, u"Quarterly"_s},
    };
    return names;
}

// A model class in the shapes the tables meet: getters and setters, a data
// member, an enumeration kept as such and one kept as an int, a date that
// is a double, a value nobody may set.
class TIncome
{
public:
    int Years() const { return FYears; }
    void SetYears(int aValue) { FYears = aValue; }
    double Growth() const { return FGrowth; }
    void SetGrowth(double aValue) { FGrowth = aValue; }
    Currency Pay() const { return FPay; }
    void SetPay(Currency aValue) { FPay = aValue; }
    TDateTime Start() const { return FStart; }
    void SetStart(TDateTime aValue) { FStart = aValue; }
    bool Compound() const { return FCompound; }
    void SetCompound(bool aValue) { FCompound = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    TPayFrequency Frequency() const { return FFrequency; }
    void SetFrequency(TPayFrequency aValue) { FFrequency = aValue; }
    int FrequencyCode() const { return FFrequencyCode; }
    void SetFrequencyCode(int aValue) { FFrequencyCode = aValue; }
    Currency Yearly() const { return FPay * 12; }

    double Reduce = 0;

    static const TFields<TIncome>& Fields();

private:
    int FYears = 0;
    double FGrowth = 0;
    Currency FPay;
    TDateTime FStart = 0;
    bool FCompound = false;
    QString FName;
    TPayFrequency FFrequency = pfMonthly;
    int FFrequencyCode = pfMonthly;
};

const TFields<TIncome>& TIncome::Fields()
{
    using F = TFieldRow<TIncome>;
    static const TFields<TIncome> fields{
        F{u"Years"_s, &TIncome::Years, &TIncome::SetYears},
        F{u"Growth"_s, &TIncome::Growth, &TIncome::SetGrowth, u"Growth rate"_s, u"0.00%"_s}.Range(0, 12),
        F{u"Pay"_s, &TIncome::Pay, &TIncome::SetPay, u"Pay"_s, u"$,0.00"_s}.Column(u"PayValue"_s).Decimals(4),
        F{u"Start"_s, TFieldKind::Date, &TIncome::Start, &TIncome::SetStart, u"Start"_s, u"mm/dd/yyyy"_s},
        F{u"Compound"_s, &TIncome::Compound, &TIncome::SetCompound},
        F{u"Name"_s, &TIncome::Name, &TIncome::SetName}.Column(u"Income_Name"_s),
        F{u"Frequency"_s, &TIncome::Frequency, &TIncome::SetFrequency, PayFrequencyNames()},
        F{u"FrequencyCode"_s, &TIncome::FrequencyCode, &TIncome::SetFrequencyCode, PayFrequencyNames()},
        F{u"Reduce"_s, &TIncome::Reduce},
        F{u"Yearly"_s, &TIncome::Yearly, nullptr, u"Yearly pay"_s}.NotStored(),
    };
    return fields;
}

struct TKindCase
{
    QString Name;
    TFieldKind Kind;
    TFieldValue Value;
};

class FieldsKinds : public testing::TestWithParam<TKindCase>
{};

// Every kind goes in through Set and comes back through Get unchanged and
// of its own kind, through the row's own getter and setter.
TEST_P(FieldsKinds, SetThenGetGivesTheValueBack)
{
    const TKindCase& c = GetParam();
    TIncome income;
    const TFieldDef& field = TIncome::Fields().Field(c.Name);
    EXPECT_EQ(field.Kind(), c.Kind);
    ASSERT_NE(TIncome::Fields().Get(income, c.Name), c.Value) << "the case must change the value";
    ASSERT_TRUE(TIncome::Fields().Set(income, c.Name, c.Value));
    const TFieldValue back = TIncome::Fields().Get(income, c.Name);
    EXPECT_EQ(back.Kind(), c.Kind);
    EXPECT_EQ(back, c.Value);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FieldsKinds,
    testing::Values(TKindCase{u"Years"_s, TFieldKind::Int, TFieldValue::Int(-7)},
                    TKindCase{u"Growth"_s, TFieldKind::Double, TFieldValue::Double(0.0325)},
                    TKindCase{u"Pay"_s, TFieldKind::Money, TFieldValue::Money(Currency::FromRaw(123456789))},
                    TKindCase{u"Start"_s, TFieldKind::Date, TFieldValue::Date(EncodeDate(2031, 2, 28))},
                    TKindCase{u"Compound"_s, TFieldKind::Bool, TFieldValue::Bool(true)},
                    TKindCase{u"Name"_s, TFieldKind::String, TFieldValue::String(u"Pension ü"_s)},
                    TKindCase{u"Frequency"_s, TFieldKind::Enum, TFieldValue::Enum(pfYearly)},
                    TKindCase{u"FrequencyCode"_s, TFieldKind::Enum, TFieldValue::Enum(pfQuarterly)},
                    TKindCase{u"Reduce"_s, TFieldKind::Double, TFieldValue::Double(-12.5)}),
    [](const testing::TestParamInfo<TKindCase>& aInfo) { return aInfo.param.Name.toStdString(); });

TEST(Fields, SetReachesTheObjectThroughItsSetter)
{
    TIncome income;
    const auto& fields = TIncome::Fields();
    ASSERT_TRUE(fields.Set(income, u"pay"_s, TFieldValue::Money(Currency(1500))));
    ASSERT_TRUE(fields.Set(income, u"Frequency"_s, TFieldValue::Enum(pfYearly)));
    ASSERT_TRUE(fields.Set(income, u"Reduce"_s, TFieldValue::Double(0.5)));
    EXPECT_EQ(income.Pay(), Currency(1500));
    EXPECT_EQ(income.Frequency(), pfYearly);
    EXPECT_EQ(income.Reduce, 0.5);
    EXPECT_EQ(fields.Get(income, u"Yearly"_s), TFieldValue::Money(Currency(18000)));
}

// A value of another kind is converted to the row's kind on the way in.
TEST(Fields, SetConvertsToTheRowsKind)
{
    TIncome income;
    const auto& fields = TIncome::Fields();
    ASSERT_TRUE(fields.Set(income, u"Pay"_s, TFieldValue::Double(1.03125)));
    EXPECT_EQ(income.Pay(), Currency::FromRaw(10312));   // half to even at 1/10000
    ASSERT_TRUE(fields.Set(income, u"Pay"_s, TFieldValue::String(u"0.0001"_s)));
    EXPECT_EQ(income.Pay(), Currency::FromRaw(1));
    ASSERT_TRUE(fields.Set(income, u"Years"_s, TFieldValue::Double(2.5)));
    EXPECT_EQ(income.Years(), 3);
    ASSERT_TRUE(fields.Set(income, u"Compound"_s, TFieldValue::String(u"T"_s)));
    EXPECT_TRUE(income.Compound());
    ASSERT_TRUE(fields.Set(income, u"Compound"_s, TFieldValue::String(u"F"_s)));
    EXPECT_FALSE(income.Compound());
    ASSERT_TRUE(fields.Set(income, u"Frequency"_s, TFieldValue::Int(pfQuarterly)));
    EXPECT_EQ(income.Frequency(), pfQuarterly);
}

// Null, an ordinal the names do not list and a read-only row are refused
// and leave the object as it was.
TEST(Fields, RefusedValuesLeaveTheObjectAlone)
{
    TIncome income;
    income.SetFrequency(pfQuarterly);
    income.SetFrequencyCode(pfYearly);
    income.SetPay(Currency(40));
    const auto& fields = TIncome::Fields();
    EXPECT_FALSE(fields.Set(income, u"Frequency"_s, TFieldValue::Enum(2)));
    EXPECT_FALSE(fields.Set(income, u"FrequencyCode"_s, TFieldValue::Int(-1)));
    EXPECT_FALSE(fields.Set(income, u"Pay"_s, TFieldValue()));
    EXPECT_FALSE(fields.Set(income, u"Yearly"_s, TFieldValue::Money(Currency(1))));
    EXPECT_EQ(income.Frequency(), pfQuarterly);
    EXPECT_EQ(income.FrequencyCode(), pfYearly);
    EXPECT_EQ(income.Pay(), Currency(40));
    EXPECT_TRUE(fields.Field(u"Yearly"_s).ReadOnly());
    EXPECT_FALSE(fields.Field(u"Pay"_s).ReadOnly());
}

TEST(Fields, NamesColumnsAndCaptions)
{
    const auto& fields = TIncome::Fields();
    EXPECT_EQ(fields.IndexOf(u"GROWTH"_s), 1);
    EXPECT_EQ(fields.Find(u"Missing"_s), nullptr);
    EXPECT_THROW(fields.Field(u"Missing"_s), EFieldNotFound);
    EXPECT_THROW(fields.Get(TIncome(), u"Missing"_s), EFieldNotFound);

    EXPECT_EQ(fields.Field(u"Pay"_s).Column(), u"PayValue"_s);
    EXPECT_EQ(fields.Field(u"Years"_s).Column(), u"Years"_s);
    EXPECT_FALSE(fields.Field(u"Yearly"_s).Stored());
    EXPECT_EQ(fields.FindColumn(u"income_name"_s), fields.Find(u"Name"_s));
    EXPECT_EQ(fields.FindColumn(u"Yearly"_s), nullptr);

    EXPECT_EQ(fields.Field(u"Growth"_s).Caption(), u"Growth rate"_s);
    EXPECT_EQ(fields.Field(u"Years"_s).Caption(), u"Years"_s);
    EXPECT_EQ(fields.Field(u"Pay"_s).Format(), u"$,0.00"_s);
}

// A part of the table in an order of its own.
TEST(Fields, RowsPicksTheNamedRowsInTheOrderGiven)
{
    const auto& fields = TIncome::Fields();
    const TFieldList part = fields.Rows({u"Name"_s, u"years"_s, u"Pay"_s});
    ASSERT_EQ(part.Count(), 3);
    EXPECT_EQ(part[0].Name(), u"Name"_s);
    EXPECT_EQ(part[1].Name(), u"Years"_s);
    EXPECT_EQ(part[2].Column(), u"PayValue"_s);
    TIncome income;
    income.SetYears(4);
    EXPECT_EQ(part[1].Get(&income).ToInt(), 4);
    EXPECT_THROW(fields.Rows({u"Years"_s, u"Missing"_s}), EFieldNotFound);
}

TEST(Fields, RangesAndDecimalsAreTheRowsOwn)
{
    const auto& fields = TIncome::Fields();
    const TFieldDef& growth = fields.Field(u"Growth"_s);
    EXPECT_TRUE(growth.HasRange());
    EXPECT_EQ(growth.Minimum(), 0);
    EXPECT_EQ(growth.Maximum(), 12);
    EXPECT_EQ(growth.Decimals(), -1);
    // Chained after the column, the row keeps both.
    const TFieldDef& pay = fields.Field(u"Pay"_s);
    EXPECT_FALSE(pay.HasRange());
    EXPECT_EQ(pay.Decimals(), 4);
    EXPECT_EQ(pay.Column(), u"PayValue"_s);
}

TEST(Fields, EqualComparesEveryRowOrTheStoredOnes)
{
    const auto& fields = TIncome::Fields();
    TIncome a;
    TIncome b;
    EXPECT_TRUE(fields.Equal(a, b));
    b.SetName(u"Pension"_s);
    EXPECT_FALSE(fields.Equal(a, b));
    EXPECT_FALSE(fields.Equal(a, b, TFieldRows::Stored));
    b.SetName(QString());
    // Money in its fourth decimal is a difference.
    b.SetPay(Currency::FromRaw(1));
    EXPECT_FALSE(fields.Equal(a, b));
    b.SetPay(Currency());
    b.SetStart(EncodeDate(2030, 1, 1));
    EXPECT_FALSE(fields.Equal(a, b, TFieldRows::Stored));
}

// A row kept elsewhere (not stored) differs for All and not for Stored.
TEST(Fields, EqualOverStoredRowsSkipsTheOthers)
{
    using F = TFieldRow<TIncome>;
    const TFields<TIncome> fields{
        F{u"Years"_s, &TIncome::Years, &TIncome::SetYears},
        F{u"Name"_s, &TIncome::Name, &TIncome::SetName}.NotStored(),
    };
    TIncome a;
    TIncome b;
    b.SetName(u"Kept elsewhere"_s);
    EXPECT_FALSE(fields.Equal(a, b));
    EXPECT_TRUE(fields.Equal(a, b, TFieldRows::Stored));
    b.SetYears(3);
    EXPECT_FALSE(fields.Equal(a, b, TFieldRows::Stored));
}

TEST(Fields, CopyHandsEveryWritableRowOver)
{
    const auto& fields = TIncome::Fields();
    TIncome from;
    from.SetYears(7);
    from.SetGrowth(2.5);
    from.SetPay(Currency::FromRaw(12345));
    from.SetStart(EncodeDate(2031, 2, 3));
    from.SetCompound(true);
    from.SetName(u"Annuity"_s);
    from.SetFrequency(pfQuarterly);
    from.SetFrequencyCode(pfYearly);
    from.Reduce = 0.5;
    TIncome to;
    fields.Copy(from, to);
    EXPECT_TRUE(fields.Equal(from, to));
    EXPECT_EQ(to.Name(), u"Annuity"_s);
    EXPECT_EQ(to.Reduce, 0.5);
    // The copy is of values: changing the source later leaves it alone.
    from.SetName(u"Other"_s);
    EXPECT_EQ(to.Name(), u"Annuity"_s);
}

TEST(Fields, DisplayTextUsesTheFormatAndTheEnumTexts)
{
    TIncome income;
    income.SetPay(Currency::FromRaw(12345678));
    income.SetFrequency(pfYearly);
    income.SetFrequencyCode(7);   // not listed: shown as the number
    income.SetStart(EncodeDate(2030, 7, 4));
    income.SetYears(12);
    const auto& fields = TIncome::Fields();
    EXPECT_EQ(fields.DisplayText(income, u"Pay"_s), u"$1,234.57"_s);
    EXPECT_EQ(fields.DisplayText(income, u"Frequency"_s), u"Yearly"_s);
    EXPECT_EQ(fields.DisplayText(income, u"FrequencyCode"_s), u"7"_s);
    EXPECT_EQ(fields.DisplayText(income, u"Start"_s), u"07/04/2030"_s);
    EXPECT_EQ(fields.DisplayText(income, u"Years"_s), u"12"_s);
    EXPECT_EQ(fields.DisplayText(income, u"Compound"_s), u"False"_s);
}

// A kind the getter's value cannot hold is a fault of the table, found when
// the table is made.
TEST(Fields, ARowOfTheWrongKindIsRefusedWhenMade)
{
    using F = TFieldRow<TIncome>;
    EXPECT_THROW((F{u"Name"_s, TFieldKind::Date, &TIncome::Name, &TIncome::SetName}), std::invalid_argument);
    EXPECT_THROW((F{u"Compound"_s, TFieldKind::Money, &TIncome::Compound, &TIncome::SetCompound}),
                 std::invalid_argument);
    EXPECT_THROW((F{u"Years"_s, TFieldKind::Enum, &TIncome::Years, &TIncome::SetYears}), std::invalid_argument);
    EXPECT_NO_THROW((F{u"Years"_s, TFieldKind::Money, &TIncome::Years, &TIncome::SetYears}));
}

TEST(EnumNames, LooksUpByOrdinalIdentifierAndPosition)
{
    const auto& names = PayFrequencyNames();
    EXPECT_TRUE(names.Contains(pfYearly));
    EXPECT_FALSE(names.Contains(2));
    EXPECT_EQ(names.IndexOf(pfQuarterly), 2);
    EXPECT_EQ(names.IndexOf(3), -1);
    ASSERT_NE(names.FindIdentifier(u"PFYEARLY"_s), nullptr);
    EXPECT_EQ(names.FindIdentifier(u"PFYEARLY"_s)->Ordinal, 4);
    EXPECT_EQ(names.FindIdentifier(u"pfWeekly"_s), nullptr);
    EXPECT_EQ(names.Text(pfQuarterly), u"Quarterly"_s);
    EXPECT_EQ(names.Texts(), (QStringList{u"Monthly"_s, u"Yearly"_s, u"Quarterly"_s}));
}

struct TConversionCase
{
    TFieldValue Value;
    int Int;
    double Double;
    Currency Money;
    bool Bool;
    QString String;
};

TEST(FieldValue, Conversions)
{
    const TConversionCase cases[] = {
        {TFieldValue(), 0, 0, Currency(), false, QString()},
        {TFieldValue::Int(-3), -3, -3, Currency(-3), true, u"-3"_s},
        {TFieldValue::Double(2.5), 3, 2.5, Currency::FromRaw(25000), true, u"2.5"_s},
        {TFieldValue::Double(-2.5), -3, -2.5, Currency::FromRaw(-25000), true, u"-2.5"_s},
        {TFieldValue::Money(Currency::FromRaw(15)), 0, 0.0015, Currency::FromRaw(15), true, u"0.0015"_s},
        {TFieldValue::Bool(true), 1, 1, Currency(1), true, u"True"_s},
        {TFieldValue::String(u" 12.25 "_s), 12, 12.25, Currency::FromRaw(122500), false, u" 12.25 "_s},
        {TFieldValue::String(u"abc"_s), 0, 0, Currency(), false, u"abc"_s},
        {TFieldValue::String(u"Y"_s), 0, 0, Currency(), true, u"Y"_s},
    };
    for (const TConversionCase& c : cases)
    {
        SCOPED_TRACE(c.String.toStdString());
        EXPECT_EQ(c.Value.ToInt(), c.Int);
        EXPECT_DOUBLE_EQ(c.Value.ToDouble(), c.Double);
        EXPECT_EQ(c.Value.ToMoney(), c.Money);
        EXPECT_EQ(c.Value.ToBool(), c.Bool);
        EXPECT_EQ(c.Value.ToString(), c.String);
    }
}

TEST(FieldValue, VariantsRoundTripByKind)
{
    EXPECT_TRUE(TFieldValue::FromVariant(TFieldKind::Money, QVariant()).IsNull());
    EXPECT_EQ(TFieldValue::FromVariant(TFieldKind::Money, QVariant(19.99)),
              TFieldValue::Money(Currency::FromRaw(199900)));
    EXPECT_EQ(TFieldValue::FromVariant(TFieldKind::Bool, QVariant(u"T"_s)), TFieldValue::Bool(true));
    EXPECT_EQ(TFieldValue::FromVariant(TFieldKind::Enum, QVariant(4)), TFieldValue::Enum(4));
    const TFieldValue date = TFieldValue::Date(EncodeDate(2030, 1, 1));
    EXPECT_EQ(TFieldValue::FromVariant(TFieldKind::Date, date.ToVariant()), date);
    EXPECT_FALSE(TFieldValue::Int(4) == TFieldValue::Enum(4));
    EXPECT_EQ(TFieldValue::Date(EncodeDate(2030, 1, 1)).ToString(), DateToStr(EncodeDate(2030, 1, 1)));
}

}   // namespace
