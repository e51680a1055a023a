#include "paycheck/PaycheckPrompts.h"
#include "core/types/Fields.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct TItemCase
{
    QString Name;
    double Value;
};

void Fill(TPaycheckDeductItems& aItems, std::initializer_list<TItemCase> aCases)
{
    for (const TItemCase& c : aCases)
        aItems.Add(c.Name, Currency(c.Value));
}

QStringList Describe(const TPaycheckDeductItems& aItems)
{
    QStringList lines;
    for (const TPaycheckDeductItem* item : aItems)
        lines << u"%1=%2"_s.arg(item->Name(), item->Value().ToString());
    return lines;
}

TEST(PaycheckDeductItems, SavedTextEncodesNamesAndWritesShortestValues)
{
    TPaycheckDeductItems items;
    Fill(items, {{u"Dental"_s, 12.5}, {u"Vision plan"_s, 100}, {u"Life, spouse"_s, 3.1234}, {u"50%"_s, 0}});
    EXPECT_EQ(items.SaveToText(), QByteArray("Dental,12.5\r\nVision+plan,100\r\nLife%2C+spouse,3.1234\r\n50%25,0\r\n"));
}

TEST(PaycheckDeductItems, StreamRoundTripKeepsNamesWithCommasSpacesAndAccents)
{
    TPaycheckDeductItems items;
    Fill(items, {{u"Dental"_s, 12.5},
                 {u"Life, spouse & kids"_s, 7.25},
                 {u"Caf\u00e9 plan"_s, 40},
                 {u"Dental"_s, 1},
                 {u"Negative"_s, -3}});
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    items.SaveToStream(buffer);
    buffer.seek(0);
    TPaycheckDeductItems loaded;
    loaded.Add(u"left over"_s, Currency(9));
    loaded.LoadFromStream(buffer);
    EXPECT_EQ(Describe(loaded), Describe(items));
}

TEST(PaycheckDeductItems, LoadingReadsEveryLineWithACommaAndNeverThrows)
{
    struct Case
    {
        QByteArray Text;
        QStringList Items;
    };
    const Case cases[] = {
        {"no comma here\r\n,5\r\n", {u"=5"_s}},
        {"  Dental  ,12.50\r\nDental,abc\r\n", {u"Dental=12.5"_s, u"Dental=0"_s}},
        {"Rounded,1.23456\nLast,2", {u"Rounded=1.2346"_s, u"Last=2"_s}},
        {"Tiny,0.00004\r\nTwice,a,b\r\n", {u"Tiny=0"_s, u"Twice=0"_s}},
        {"%09Tabbed%0D,1\r\n\r\n", {u"Tabbed=1"_s}},
        {"", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Text.toStdString());
        TPaycheckDeductItems items;
        items.LoadFromText(c.Text);
        EXPECT_EQ(Describe(items), c.Items);
    }
}

TEST(PaycheckDeductItems, AddItemsAndValuesGrowsSameNamesAndSkipsNonPositive)
{
    TPaycheckDeductItems list;
    Fill(list, {{u"Dental"_s, 10}, {u"Vision"_s, 5}});
    TPaycheckDeductItems source;
    Fill(source, {{u"dental"_s, 2.5}, {u"Medical"_s, 30}, {u"Vision"_s, 0}, {u"Gym"_s, -4}, {u"medical"_s, 1}});
    list.AddItemsAndValues(source);
    EXPECT_EQ(Describe(list), (QStringList{u"Dental=12.5"_s, u"Vision=5"_s, u"Medical=31"_s}));
    EXPECT_EQ(list.TotalValue(), Currency(48.5));

    // Added to itself, a list doubles its positive items once.
    list.AddItemsAndValues(list);
    EXPECT_EQ(Describe(list), (QStringList{u"Dental=25"_s, u"Vision=10"_s, u"Medical=62"_s}));
}

TEST(PaycheckDeductItems, AddItemsWithValuesFillsOnlyMissingNames)
{
    TPaycheckDeductItems mine;
    Fill(mine, {{u"Dental"_s, 12}, {u"Vision"_s, 0}, {u"Medical"_s, 30}, {u"Gym"_s, 8}});
    TPaycheckDeductItems target;
    Fill(target, {{u"MEDICAL"_s, 1}});
    mine.AddItemsWithValues(target);
    EXPECT_EQ(Describe(target), (QStringList{u"MEDICAL=1"_s, u"Dental=12"_s, u"Gym=8"_s}));
    EXPECT_EQ(Describe(mine), (QStringList{u"Dental=12"_s, u"Vision=0"_s, u"Medical=30"_s, u"Gym=8"_s}));
}

TEST(PaycheckDeductItems, AssignLookupAndDefaults)
{
    TPaycheckDeductItems source;
    Fill(source, {{u"Dental"_s, 12}, {u"Dental"_s, 3}});
    TPaycheckDeductItems copy;
    Fill(copy, {{u"Old"_s, 1}});
    copy.Assign(source);
    EXPECT_EQ(Describe(copy), Describe(source));
    EXPECT_NE(copy[0], source[0]);
    EXPECT_EQ(copy.ItemByName(u"DENTAL"_s), copy[0]);
    EXPECT_EQ(copy.ItemByName(u"Vision"_s), nullptr);

    copy.LoadDefaultItems({u"Medical"_s, u"Dental"_s});
    EXPECT_EQ(Describe(copy), (QStringList{u"Medical=0"_s, u"Dental=0"_s}));
    EXPECT_EQ(copy.TotalValue(), Currency());
}

TEST(PaycheckYTDValues, NetIncomeLeavesTaxesOut)
{
    TPaycheckYTDValues ytd;
    ytd.SetIncome(Currency(30000));
    ytd.SetAddIncome(Currency(1000));
    ytd.SetSec125(Currency(2000));
    ytd.SetTSA(Currency(3000));
    ytd.SetFour57(Currency(500));
    ytd.SetPension(Currency(1500));
    ytd.SetFederalTaxes(Currency(4000));
    ytd.SetStateTaxes(Currency(900));
    EXPECT_EQ(ytd.NetIncome(), Currency(24000));
    EXPECT_FALSE(ytd.HasYTDData());
    ytd.SetCheckNo(1);
    EXPECT_TRUE(ytd.HasYTDData());
}

TEST(PaycheckYTDValues, EventsOnlyOnARealChangeAndNoneOnAssign)
{
    using TSetter = void (TPaycheckYTDValues::*)(Currency);
    const TSetter setters[] = {&TPaycheckYTDValues::SetIncome,       &TPaycheckYTDValues::SetAddIncome,
                               &TPaycheckYTDValues::SetSec125,       &TPaycheckYTDValues::SetTSA,
                               &TPaycheckYTDValues::SetPension,      &TPaycheckYTDValues::SetFour57,
                               &TPaycheckYTDValues::SetFederalTaxes, &TPaycheckYTDValues::SetStateTaxes};
    for (TSetter set : setters)
    {
        int events = 0;
        TPaycheckYTDValues ytd([&](TPaycheckYTDValues* aSender) {
            EXPECT_NE(aSender, nullptr);
            ++events;
        });
        (ytd.*set)(Currency(100));
        EXPECT_EQ(events, 1);
        (ytd.*set)(Currency(100.0099));   // under a cent: the same amount
        EXPECT_EQ(events, 1);
        (ytd.*set)(Currency(100.01));
        EXPECT_EQ(events, 2);
    }

    int events = 0;
    TPaycheckYTDValues ytd([&](TPaycheckYTDValues*) { ++events; });
    ytd.SetCheckNo(4);
    ytd.SetCheckNo(4);
    ytd.SetManual(true);
    ytd.SetManual(true);
    EXPECT_EQ(events, 2);

    TPaycheckYTDValues source;
    source.SetCheckNo(9);
    source.SetManual(false);
    source.SetIncome(Currency(1234.56));
    source.SetFour57(Currency(50));
    source.SetStateTaxes(Currency(12));
    ytd.Assign(source);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(ytd.CheckNo(), 9);
    EXPECT_FALSE(ytd.Manual());
    EXPECT_EQ(ytd.Income(), Currency(1234.56));
    EXPECT_EQ(ytd.Four57(), Currency(50));
    EXPECT_EQ(ytd.StateTaxes(), Currency(12));
    EXPECT_EQ(ytd.NetIncome(), source.NetIncome());
}

TEST(PaycheckValuePrompts, CaptionGoesToPromptOrIndentByKind)
{
    struct Case
    {
        TPaycheckPromptType Kind;
        bool InPrompt;
    };
    const Case cases[] = {{pptHeader, true}, {pptNormal, true}, {pptIndent, false}, {pptSubHeader, false}};
    TPaycheckValuePrompts prompts;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Kind);
        TPaycheckValuePrompt* p = prompts.Add(c.Kind, u"Gross Pay"_s, u"per check"_s, true, true);
        EXPECT_EQ(p->Prompt(), c.InPrompt ? u"Gross Pay"_s : QString());
        EXPECT_EQ(p->Indent(), c.InPrompt ? QString() : u"Gross Pay"_s);
        EXPECT_EQ(p->SubPrompt(), u"per check"_s);
        EXPECT_TRUE(p->BoldPrompt());
        EXPECT_TRUE(p->ShowBottomLine());
        EXPECT_FALSE(p->IsNotation());
        EXPECT_FALSE(p->Italic());
        EXPECT_EQ(p->IsHeader(), c.Kind == pptHeader);
        EXPECT_EQ(p->IsNormalPrompt(), c.Kind == pptNormal);
        EXPECT_EQ(p->IsIndentPrompt(), c.Kind == pptIndent);
        EXPECT_EQ(p->IsSubHeader(), c.Kind == pptSubHeader);
        for (int t = 0; t < PaycheckIllustrationTypeCount; ++t)
        {
            const auto type = static_cast<TPaycheckIllustrationType>(t);
            EXPECT_EQ(p->GetCustomColors(type), PaycheckDefaultColor);
            EXPECT_FALSE(p->GetValueBold(type));
            EXPECT_TRUE(p->GetValues(type).isEmpty());
        }
    }
    EXPECT_EQ(prompts.Count(), 4);
}

TEST(PaycheckValuePrompts, ScenarioValuesAreKeptApartAndSubPromptsCounted)
{
    TPaycheckValuePrompts prompts;
    TPaycheckValuePrompt* a = prompts.Add(pptNormal, u"Federal"_s, {}, false, false);
    TPaycheckValuePrompt* b = prompts.Add(pptIndent, u"Medicare"_s, {}, false, false);
    a->SetValues(pitMaximum, u"$12.00"_s);
    a->SetValueBold(pitPartialYear, true);
    a->SetCustomColors(pitProposed1, 0x0000FF);
    EXPECT_EQ(a->GetValues(pitMaximum), u"$12.00"_s);
    EXPECT_TRUE(a->GetValues(pitCurrent).isEmpty());
    EXPECT_TRUE(a->GetValueBold(pitPartialYear));
    EXPECT_FALSE(a->GetValueBold(pitWholeYear));
    EXPECT_EQ(a->CustomColors[pitProposed1], 0x0000FFu);
    EXPECT_EQ(a->GetCustomColors(pitProposed2), PaycheckDefaultColor);
    EXPECT_EQ(TPaycheckValuePrompt::Fields().Get(*a, u"MaximumValue"_s).ToString(), u"$12.00"_s);

    EXPECT_EQ(prompts.SubPromptCount(), 0);
    a->SubPrompts().Add(new TPaycheckSubPrompt(1, psptValue, u"Tier 1"_s, u"$3.00"_s));
    b->SubPrompts().Add(new TPaycheckSubPrompt(0, psptHeader, u"Tiers"_s, {}));
    b->SubPrompts().Add(new TPaycheckSubPrompt(0, psptFooter, u"Total"_s, u"$9.00"_s));
    EXPECT_EQ(prompts.SubPromptCount(), 3);
    EXPECT_EQ(b->SubPrompts()[1]->PromptType(), psptFooter);
}

}   // namespace
