// One participant's report data: footnote marks, automatic increases, the
// column and block lists, and the retirement figures.
#include "batch/BPRecords.h"
#include "batch/BPClientPrep.h"
#include "core/DateRoutines.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(BPRecords, ANewClientHoldsNothingAndNoIncomeInRetirement)
{
    TBPClient client;
    EXPECT_EQ(client.Columns().Count(), 0);
    EXPECT_EQ(client.PaycheckFields().Count(), 0);
    EXPECT_EQ(client.AccumGroup().Count(), 0);
    EXPECT_EQ(client.Footnotes().Count(), 0);
    EXPECT_EQ(client.Columns().CurrentContrib(), nullptr);
    EXPECT_EQ(client.AccumGroup().Retirement(), nullptr);
    EXPECT_EQ(client.AccumGroup().IndexOfRetirement(), -1);
    // The starting value is -1, not 0, so a test for zero would take a new client as one whose
    // figure is known.
    EXPECT_EQ(client.RetireMonthlyIncome, Currency(-1));
}

TEST(BPRecords, FootnoteMarksCountPerClientAndAreNeverReused)
{
    struct Case
    {
        TFootnoteNumberingMethod Method;
        QStringList Marks;
    };
    for (const Case& c :
         {Case{fnmNumber, {u"1"_s, u"2"_s, u"3"_s}}, Case{fnmUpperCaseLetters, {u"A"_s, u"B"_s, u"C"_s}}})
    {
        TBPClient client;
        client.FootNoteNumbering().SetMethod(c.Method);
        QStringList marks;
        // Equal notes are not merged: the same text added three times gives three notes with three
        // marks.
        for (int i = 0; i < 3; ++i)
            marks << client.AddFootnote(u"The same note"_s)->Number();
        EXPECT_EQ(marks, c.Marks);
        EXPECT_EQ(client.Footnotes().Count(), 3);
        // Clear restarts the marks but keeps the method: after A, B and C the next mark is A
        // again, not 1.
        client.FootNoteNumbering().Clear();
        EXPECT_EQ(client.FootNoteNumbering().NextNumber(), c.Marks.first());
    }
    // A second client starts again at 1.
    TBPClient other;
    EXPECT_EQ(other.AddFootnote(u"x"_s)->Number(), u"1"_s);
}

TEST(BPRecords, IncreaseCodesOutsideTheirRangeSwitchTheIncreaseOff)
{
    struct Case
    {
        int Method, Limit;
        TSavingsActDepIncMethod WantMethod;
        TSavingsActIncLimiitMethod WantLimit;
    };
    // Method codes 7 and -1 lie beyond either end and both give sadimNone. A limit code that is
    // too high falls the other way, to saditMaxIncrease: 5 reads like 1, and not like 0, which
    // gives saditYears.
    for (const Case& c : {Case{2, 0, sadimIncContribPercent, saditYears}, Case{7, 0, sadimNone, saditYears},
                          Case{-1, 1, sadimNone, saditMaxIncrease}, Case{1, 5, sadimNone, saditMaxIncrease},
                          Case{3, 1, sadimCustomize, saditMaxIncrease}})
    {
        // Packs both codes into one number to identify a failing case: method 7 with limit 0 shows
        // as 70, method -1 with limit 1 as -9.
        SCOPED_TRACE(c.Method * 10 + c.Limit);
        TRetireActAutoInc inc;
        inc.SetMethodID(c.Method);
        inc.SetLimitMethodID(c.Limit);
        EXPECT_EQ(inc.Method(), c.WantMethod);
        EXPECT_EQ(inc.LimitMethod(), c.WantLimit);
    }
}

TEST(BPRecords, TwoIncreasesMatchOnlyWhenTheyDescribeTheSameIncrease)
{
    auto base = [](TSavingsActDepIncMethod aMethod) {
        TRetireActAutoInc inc;
        inc.SetMethod(aMethod);
        inc.SetLimitMethod(saditYears);
        inc.IncPercent1 = 1;
        inc.IncDollar = Currency(10);
        inc.IncPercentage = 2;
        inc.IncYears = 5;
        return inc;
    };
    struct Case
    {
        const char* Name;
        TSavingsActDepIncMethod Method;
        std::function<void(TRetireActAutoInc&)> Change;
        bool Match;
    };
    // Which amounts count depends on the method: sadimNone skips them, sadimIncContribValue looks
    // at IncPercent1 and IncDollar, sadimIncContribPercent at IncPercentage. An IncPercent1 of 1
    // still matches 1.00005 but not 1.001. A customised increase does not even match an identical
    // one.
    const std::vector<Case> cases = {
        {"equal none", sadimNone, [](TRetireActAutoInc&) {}, true},
        {"none ignores the value", sadimNone, [](TRetireActAutoInc& i) { i.IncPercent1 = 9; }, true},
        {"percent part within 0.0001", sadimIncContribValue, [](TRetireActAutoInc& i) { i.IncPercent1 += 0.00005; },
         true},
        {"percent part apart", sadimIncContribValue, [](TRetireActAutoInc& i) { i.IncPercent1 += 0.001; }, false},
        {"dollar part apart", sadimIncContribValue, [](TRetireActAutoInc& i) { i.IncDollar = Currency(10.02); }, false},
        {"percentage apart", sadimIncContribPercent, [](TRetireActAutoInc& i) { i.IncPercentage = 2.5; }, false},
        {"years apart", sadimIncContribPercent, [](TRetireActAutoInc& i) { i.IncYears = 6; }, false},
        {"limit method apart", sadimIncContribPercent, [](TRetireActAutoInc& i) { i.SetLimitMethod(saditMaxIncrease); },
         false},
        {"maximum apart", sadimIncContribPercent, [](TRetireActAutoInc& i) { i.HasMaxContrib = true; }, false},
        {"customised never", sadimCustomize, [](TRetireActAutoInc&) {}, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        const TRetireActAutoInc a = base(c.Method);
        TRetireActAutoInc b = base(c.Method);
        c.Change(b);
        EXPECT_EQ(a.ValuesMatch(b), c.Match);
    }
    // A maximum increase compares in dollars and percent to 0.01.
    TRetireActAutoInc a = base(sadimIncContribPercent), b = base(sadimIncContribPercent);
    // Both sides need the switch, since differing limit methods already prevent a match. Then 10
    // against 10.005 is 0.005 apart and matches, while 10.05 is 0.05 apart and does not.
    a.SetLimitMethod(saditMaxIncrease);
    b.SetLimitMethod(saditMaxIncrease);
    a.MaxIncPercent = 10;
    b.MaxIncPercent = 10.005;
    EXPECT_TRUE(a.ValuesMatch(b));
    b.MaxIncPercent = 10.05;
    EXPECT_FALSE(a.ValuesMatch(b));
}

TEST(BPRecords, ColumnsSortByPreTaxThenRothAndAreFoundByValue)
{
    TPaycheckContribColumns columns;
    columns.Add(u"A"_s, 6, 6, 0, bpptNormal);
    columns.Add(u"B"_s, 3, 3, 2, bpptCurrent);
    columns.Add(u"C"_s, 3, 3, 1, bpptNormal);
    // B and C tie on a pre-tax value of 3, so the Roth value decides and C with 1 comes before B
    // with 2.
    columns.Sort();
    std::vector<std::pair<double, double>> order;
    for (const TPaycheckContribColumn* c : columns)
        order.emplace_back(c->PreTaxValue(), c->RothValue());
    EXPECT_EQ(order, (std::vector<std::pair<double, double>>{{3, 1}, {3, 2}, {6, 0}}));
    EXPECT_EQ(columns.CurrentContrib()->DisplayText(), u"B"_s);
    EXPECT_EQ(columns.IndexOf(6.0, 0.0), 2);
    EXPECT_EQ(columns.IndexOf(6.01, 0.0), -1);
    // The second argument is a tolerance, not a Roth value: 6.01 lies 0.01 from the stored 6,
    // which 0.02 allows and the 0.0 of the call before does not.
    EXPECT_EQ(columns.IndexOf(6.01, 0.02), 2);
    EXPECT_EQ(columns.IndexOfContribs(3, 2, 0), 1);
    columns.Insert(0, u"Zero"_s, 0, 0, bpptNormal);
    EXPECT_EQ(columns.First()->Value(), 0);
    // With both parts 0 there is no total to divide by, and the column counts as entirely pre-tax,
    // a share of 1.
    EXPECT_EQ(columns.First()->PreTaxMaxContribPercent(), 1);
    // The insertion moved the column with 3 and 2 to index 2, and its Roth share is 2 / (3 + 2) =
    // 0.4.
    EXPECT_DOUBLE_EQ(columns[2]->RothMaxContribPercent(), 0.4);
}

TEST(BPRecords, ALaterRetirementBlockBecomesRetirementButTheFirstIsIndexed)
{
    TBPAccumGroups groups;
    groups.Add(5);
    TBPAccumGroup* first = groups.Add(true, 20);
    TBPAccumGroup* second = groups.Add(true, 21);
    // With two retirement blocks these lookups differ: Retirement gives the block added last,
    // IndexOfRetirement the position of the first. The index must not be used to reach the block
    // that Retirement returns.
    EXPECT_EQ(groups.Retirement(), second);
    EXPECT_EQ(groups.IndexOfRetirement(), 1);
    EXPECT_EQ(groups.FindGroup(20.01), first);
    // With the flag set the years do not matter: 5 would fit the ordinary block, yet the current
    // retirement block comes back.
    EXPECT_EQ(groups.FindGroup(true, 5), second);
    EXPECT_EQ(groups.FindGroup(19.9), nullptr);
}

TEST(BPRecords, PayoutTextsCarryTheRatesAsTrimmedPercents)
{
    TBPPayoutMethodGroup inflation(bppmDepleteInflation, 2.5);
    EXPECT_TRUE(inflation.Description().endsWith(u"the monthly income increases by 2.5% annually."_s))
        << inflation.Description().toStdString();
    EXPECT_EQ(inflation.Title(), QString::fromLatin1(BPPayoutMethodTitles[bppmDepleteInflation]));
    // The rate of 2.5 is passed here too, but the text of this method is the plain table entry and
    // shows no rate.
    TBPPayoutMethodGroup flat(bppmRetainNoInflation, 2.5);
    EXPECT_EQ(flat.Description(), QString::fromLatin1(BPPayoutMethodDescriptions[bppmRetainNoInflation]));
    TBPPayoutRate rate(6, u"6%"_s);
    EXPECT_EQ(rate.SubTitle(), u"Account balances are from accumulation earning 6% prior to retirement."_s);
    EXPECT_TRUE(rate.Description().contains(u"accumulation rate of 6%, and various"_s));
}

TEST(BPRecords, TheLifeExpectancyDateMovesToAMonthEnd)
{
    struct Case
    {
        TDateTime DOB;
        TDateTime Want;
    };
    // Age 85 from the birth date: the 15th stays in its month, the 14th
    // goes back to the month before.
    for (const Case& c : {Case{EncodeDate(1960, 3, 15), EncodeDate(2045, 3, 31)},
                          Case{EncodeDate(1960, 3, 14), EncodeDate(2045, 2, 28)}})
    {
        TBPClient client;
        client.SetDOB(c.DOB);
        client.SetRetireAgeInt(65);
        client.SetLifeExpectMethod(bplemSpecifyAge);
        client.SetLifeExpectAge(85);
        EXPECT_EQ(client.RetireLifeExpectDate(), c.Want);
    }
}

TEST(BPRecords, TwentyYearsOfRetirementAreTwoHundredFortyMonths)
{
    TBPClient client;
    client.SetDOB(EncodeDate(1970, 1, 31));
    client.SetRetireAgeInt(65);
    // Born in January, the client turns 65 in January 2035; the chosen month moves retirement to
    // the end of June of that year.
    client.SetRetireMonth(moJune);
    client.SetLifeExpectMethod(bplemSpecifyYears);
    client.SetLifeExpectYears(20);
    EXPECT_EQ(client.RetireDate(), EncodeDate(2035, 6, 30));
    EXPECT_EQ(client.RetireLifeExpectDate(), EncodeDate(2055, 6, 30));
    EXPECT_EQ(client.RetireMonthCount(), 240);
    EXPECT_NEAR(client.RetireLifeExpectYears(), 20, 0.01);
}

TEST(BPRecords, SmallLifeExpectancyChangesBelowTheToleranceAreIgnored)
{
    TBPClient client;
    client.SetDOB(EncodeDate(1970, 1, 31));
    client.SetRetireAgeInt(65);
    client.SetLifeExpectMethod(bplemSpecifyYears);
    client.SetLifeExpectYears(20);
    // Reading the count here has the client work out its figures before the changes, so the last
    // check would fail if an outdated figure were kept.
    const int months = client.RetireMonthCount();
    client.SetLifeExpectYears(20.00005);
    EXPECT_EQ(client.LifeExpectYears(), 20);
    client.SetLifeExpectYears(20.0001);
    EXPECT_DOUBLE_EQ(client.LifeExpectYears(), 20.0001);
    // A real change is computed again on the next read.
    client.SetLifeExpectYears(25);
    EXPECT_EQ(client.RetireMonthCount(), months + 60);
}

TEST(BPRecords, RetirementFiguresFollowTheFactsAndToday)
{
    TBPClientFacts facts;
    facts.FirstName = u"  Ann\t"_s;
    facts.LastName = u"Lee "_s;
    facts.DOB = EncodeDate(1980, 5, 10);
    facts.RetireAgeInt = 65;
    facts.RetireMonth = 4;   // May
    facts.CurrRothTSAPercent = 2;
    facts.PreTaxAutoInc.MethodID = 9;
    facts.PreTaxAutoInc.LimitMethodID = 0;
    TBPClient client;
    client.AssignFacts(facts);
    // The outer spaces go, but the tab between the two names survives, followed by the space that
    // joins them.
    EXPECT_EQ(client.Name(), u"Ann\t Lee"_s);
    EXPECT_TRUE(client.HasCurrContrib());
    EXPECT_EQ(client.PreTaxAutoInc().Method(), sadimNone);
    // The month in the facts counts from 0 and the argument here from 1, so 4 there and 5 here
    // both mean May.
    EXPECT_EQ(client.RetireDate(), TBPClient::CalcRetireDate(facts.DOB, 65, 5));
    EXPECT_EQ(client.RetireDate(), EncodeDate(2045, 5, 31));
    EXPECT_DOUBLE_EQ(client.RetireAgeDbl(), facts.RetireAgeDbl());

    struct Case
    {
        TDateTime Today;
        double Years;
    };
    // On the retirement date and after it the result stays at 0 and does not turn negative. From
    // 30 November 2044 to 31 May 2045 are six months, so 0.5.
    for (const Case& c : {Case{EncodeDate(2045, 5, 31), 0}, Case{EncodeDate(2046, 1, 1), 0},
                          Case{EncodeDate(2025, 5, 31), 20}, Case{EncodeDate(2044, 11, 30), 0.5}})
    {
        client.SetToday(c.Today);
        EXPECT_DOUBLE_EQ(client.YearsUntilRetirement(), c.Years);
    }
    client.SetToday(EncodeDate(2029, 3, 1));
    // The age is taken at the end of the current year: on 31 December 2029 the client is 49 years
    // and 235 days old, and 235 / 365 is about 0.64.
    EXPECT_NEAR(client.EOYAge(), 49.64, 0.01);
    // Setting the retirement date sets the age and the month.
    client.SetRetireDate(EncodeDate(2047, 8, 31));
    EXPECT_EQ(client.RetireAgeInt(), 67);
    EXPECT_EQ(client.RetireMonth(), moAugust);
    EXPECT_EQ(client.RetireDate(), EncodeDate(2047, 8, 31));
}

}   // namespace

namespace {

TEST(BPRecords, ARemovedRetirementBlockIsNoLongerTheRetirement)
{
    TBPAccumGroups groups;
    TBPAccumGroup* first = groups.Add(true, 20);
    groups.Add(5);
    groups.Add(true, 21);
    // Deleting the later block makes the earlier one the retirement again. After the second
    // deletion the ordinary block of 5 years remains, so the list is not empty although no
    // retirement is found.
    groups.Delete(2);
    EXPECT_EQ(groups.Retirement(), first);
    groups.Delete(0);
    EXPECT_EQ(groups.Retirement(), nullptr);
    EXPECT_EQ(groups.IndexOfRetirement(), -1);
}

}   // namespace
