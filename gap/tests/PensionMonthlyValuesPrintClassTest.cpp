// The printed columns of the monthly values reports, on the engine tests'
// household (Ann the client, Ben the spouse) and on small tables made here:
// the texts a column prints for a period, its headers by the money type of
// its list, the column-group rule the page groups follow, and the width
// texts of the lists and header lines.
#include "gap/PensionMonthlyValuesPrintClass.h"

#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "engine/needs/MonthlyMoneyTable.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Calls the report columns directly, without printing a report. A column is built over a list of
// periods, either the household's projection or a small table from Table whose rows the test
// fills, and is then asked for its text by row index and for its headers. Columns are handed the
// list's address, so the list has to outlive them. The last two tests turn to how columns share
// header cells and how the lists add up their widths. The household is a member and so is made
// anew for each test.
class MonthlyValuesReportColumns : public ::testing::Test
{
protected:
    THouseholdFixture FHome;
    TRetireSavingValues& Values() { return FHome.Values(); }

    // A table of aCount annual rows of the household's account manager.
    std::unique_ptr<TRetireValuesTimePeriods> Table(TRetireMoneyType aType, int aCount)
    {
        // The caller owns the table and passes table.get() to its columns, so it must keep the
        // pointer for as long as it uses them. The money type given here decides the wording of
        // the headers.
        auto table = std::make_unique<TRetireValuesTimePeriods>(aType, &FHome.Calcs().ActMgr(), nullptr);
        // Makes the rows at once; the tests go straight on to fill Items(i).
        table->SetCount(aCount);
        return table;
    }

    // Converted so that a failed comparison shows readable text.
    static std::string Text(const QString& aText) { return aText.toStdString(); }
};

// Sets one person's age column, which depends on retirement and survival, against the combined
// column, which depends on survival alone.
TEST_F(MonthlyValuesReportColumns, AnAgeShowsOnlyWhileThePersonIsRetiredTheCombinedAgesWheneverBothAreAlive)
{
    // Rows made here: the ages known in every row, the retirement and
    // survival as each row says.
    struct Case
    {
        bool ClientRetired, SpouseRetired, ClientAlive, SpouseAlive;
        double ClientAge, SpouseAge;
        const char* Client;
        const char* Spouse;
        const char* Both;
    };
    // Ages are cut, not rounded: 70.99 prints 70. In the first row Ben still works, so his own
    // column shows "--" while the combined one gives 65/63. In the last row an age of 0 prints "0"
    // in Ann's own column but "--" in the combined one.
    const Case cases[] = {
        {true, false, true, true, 65.5, 63.9, "65", "--", "65/63"},
        {false, true, true, true, 64.2, 64.0, "--", "64", "64/64"},
        {true, true, true, true, 70.99, 68.01, "70", "68", "70/68"},
        {true, true, false, true, 81.0, 79.5, "--", "79", "--/79"},
        {true, true, true, false, 90.0, 88.0, "90", "--", "90/--"},
        {true, true, true, true, 0.0, 62.0, "0", "62", "--/62"},
    };
    auto table = Table(rmtAnnualTotal, static_cast<int>(std::size(cases)));
    for (int i = 0; i < table->Count(); ++i)
    {
        const Case& c = cases[i];
        TRetireValuesTimePeriod& p = *table->Items(i);
        TRetirementStatusSet retired;
        if (c.ClientRetired)
            retired.Include(csClient);
        if (c.SpouseRetired)
            retired.Include(csSpouse);
        // Initialize sets the date and the retired persons and comes first, so that the survival
        // and ages set after it are what the row keeps. The rows run from 2030 to 2035.
        p.Initialize(EncodeDate(2030 + i, 12, 31), retired, {});
        p.SetAlive(csClient, c.ClientAlive);
        p.SetAlive(csSpouse, c.SpouseAlive);
        p.SetAge(csClient, c.ClientAge);
        p.SetAge(csSpouse, c.SpouseAge);
    }
    TRetireReportRecordClientAge ann(table.get(), true, u"Ann"_s);
    TRetireReportRecordSpouseAge ben(table.get(), u"Ben"_s);
    // The spouse's name is passed before the client's, yet the header prints the client first:
    // "Ann's &" above "Ben's". Swapping the arguments would swap the names but not the ages.
    TRetireReportRecordClientSpouseAge both(table.get(), u"Ben"_s, u"Ann"_s);
    for (int i = 0; i < table->Count(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(ann.GetValue(i)), cases[i].Client);
        EXPECT_EQ(Text(ben.GetValue(i)), cases[i].Spouse);
        EXPECT_EQ(Text(both.GetValue(i)), cases[i].Both);
    }
    EXPECT_EQ(Text(ann.Header2()), "Ann's");
    EXPECT_EQ(Text(ben.Header2()), "Ben's");
    EXPECT_EQ(Text(ben.Header3()), "Age");
    EXPECT_EQ(Text(both.Header1()), "Ann's &");
    EXPECT_EQ(Text(both.Header2()), "Ben's");
    EXPECT_TRUE(ann.RightLine());
    EXPECT_FALSE(ben.RightLine());
    // Outside the list nothing prints.
    EXPECT_EQ(Text(ann.GetValue(table->Count())), "");
    // Both ends are tried: the index just past the last row above, and a negative one here. Each
    // must give an empty text rather than read outside the list.
    EXPECT_EQ(Text(both.GetValue(-1)), "");
}

// Uses the household's real monthly projection, where the change from working to retired falls
// inside the list.
TEST_F(MonthlyValuesReportColumns, TheHouseholdsMonthsShowTheSpouseAsRetiredFromHisRetirementMonth)
{
    // Ann retires at the end of March 2029, Ben at the end of September.
    TRetireValuesTimePeriods& months = Values().MonthlyValues();
    TRetireReportRecordSpouseAge ben(&months, u"Ben"_s);
    TRetireReportRecordDate date(&months);
    int working = 0;
    // Stops at the first month whose status includes the spouse, or at the end of the list if
    // there is none, so afterwards working is both the number of months before his retirement and
    // the index of the first month in it.
    for (int i = 0; i < months.Count() && !months.Items(i)->RetireStatus().Contains(csSpouse); ++i)
    {
        ++working;
        EXPECT_EQ(Text(ben.GetValue(i)), "--") << Text(date.GetValue(i));
    }
    // Rows 0 to 5 are March to August 2029, six months, which puts September at row 6.
    EXPECT_EQ(working, 6);
    EXPECT_EQ(Text(date.GetValue(0)), "3/2029");
    EXPECT_EQ(Text(date.GetValue(working)), "9/2029");
    EXPECT_EQ(Text(ben.GetValue(working)), "63");
}

// Runs amounts around zero and around the half dollar through a need column.
TEST_F(MonthlyValuesReportColumns, MoneyPrintsInWholeDollarsAndNothingAtZeroOrBelow)
{
    struct Case
    {
        const char* Need;
        const char* Text;
    };
    // The cents are rounded, not cut: 1234.49 gives 1,234 and 1234.51 gives 1,235. Blank is
    // decided on the rounded amount, so 0.49 prints nothing although it is above zero.
    const Case cases[] = {{"0", ""},
                          {"-250", ""},
                          {"0.49", ""},
                          {"1", "1"},
                          {"1234.49", "1,234"},
                          {"1234.51", "1,235"},
                          {"98765.4", "98,765"}};
    auto table = Table(rmtAnnualTotal, static_cast<int>(std::size(cases)));
    for (int i = 0; i < table->Count(); ++i)
        table->Items(i)->SetNeed(csClient, MoneyText(cases[i].Need));
    TRetireReportRecordNeedPerson need(table.get(), u"Ann"_s, rtvtClient);
    for (int i = 0; i < table->Count(); ++i)
        EXPECT_EQ(Text(need.GetValue(i)), cases[i].Text) << cases[i].Need;
}

// Gives client and spouse different needs in each row, so that a column reading the wrong person
// or the wrong row shows a different figure.
TEST_F(MonthlyValuesReportColumns, EachNeedTypePrintsItsOwnNeedAndAnUnknownTypeNamesRowAndType)
{
    auto table = Table(rmtAnnualTotal, 5);
    for (int i = 0; i < table->Count(); ++i)
    {
        // Row i holds 1000 and 100 times i + 1, so row 3 has 4000 for the client, 400 for the
        // spouse and 4400 for both together.
        table->Items(i)->SetNeed(csClient, Currency(1000 * (i + 1)));
        table->Items(i)->SetNeed(csSpouse, Currency(100 * (i + 1)));
    }
    const int row = 3;
    const TRetireValuesTimePeriod& p = *table->Items(row);
    struct Case
    {
        TRetireNeedValueType Type;
        QString Expected;
    };
    // The total is compared with the period's own GetTotalNeed, not with a fixed number. The value
    // 7 belongs to none of the types above, and its cell must name first the row and then the
    // type, "3:7", instead of coming out blank.
    const Case cases[] = {{rtvtClient, FormatNumberText(4000, 0)},
                          {rtvtSpouse, FormatNumberText(400, 0)},
                          {rtvtClientAndSpouse, FormatNumberText(4400, 0)},
                          {rtvtAll, RetireReportMoneyText(p.GetTotalNeed())},
                          {static_cast<TRetireNeedValueType>(7), u"Error: 3:7"_s}};
    for (const Case& c : cases)
    {
        TRetireReportRecordNeedPerson need(table.get(), u"Ann"_s, c.Type);
        EXPECT_EQ(Text(need.GetValue(row)), Text(c.Expected)) << c.Type;
        EXPECT_TRUE(need.RightAlign());
        EXPECT_DOUBLE_EQ(need.Width(), 0.8);
    }
    // Were the total blank, the rtvtAll case above would compare two empty texts and prove
    // nothing.
    EXPECT_FALSE(RetireReportMoneyText(p.GetTotalNeed()).isEmpty());
}

// Checks the three header lines for pairs of money type and need type.
TEST_F(MonthlyValuesReportColumns, NeedHeadersFollowTheMoneyTypeOfTheirList)
{
    struct Case
    {
        TRetireMoneyType Money;
        TRetireNeedValueType Type;
        const char* H1;
        const char* H2;
        const char* H3;
    };
    // A person's column keeps its wording on the second line and the name on the third, as in
    // "Income Needed" over "Ann"; the total spreads the same words over both, "Income" over
    // "Needed". rmtRetireAverage has no wording, so the lines that depend on the money type read
    // "Error" with a number, while the third line is unaffected.
    const Case cases[] = {
        {rmtMonthly, rtvtClient, "Monthly", "Income Need", "Ann"},
        {rmtMonthly, rtvtSpouse, "Monthly", "Income Need", "Ben"},
        {rmtMonthly, rtvtAll, "Monthly", "Income", "Need"},
        {rmtMonthly, rtvtClientAndSpouse, "Monthly", "Income Need", "Income"},
        {rmtAnnualTotal, rtvtClient, "Annual", "Income Needed", "Ann"},
        {rmtAnnualTotal, rtvtAll, "Annual", "Income", "Needed"},
        {rmtMonthlyAverage, rtvtSpouse, "Average", "Monthly Needed", "Ben"},
        {rmtMonthlyAverage, rtvtAll, "Average", "Monthly", "Needed"},
        {rmtRetireAverage, rtvtClient, "Error [1]", "Error [3]", "Ann"},
        {rmtRetireAverage, rtvtAll, "Error [1]", "Error [2]", "Needed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.H1) + " " + c.H2 + " " + c.H3);
        // A new table for each case, because the column takes the money type from its list and not
        // from an argument.
        auto table = Table(c.Money, 1);
        TRetireReportRecordNeedPerson need(table.get(), c.Type == rtvtSpouse ? u"Ben"_s : u"Ann"_s, c.Type);
        EXPECT_EQ(Text(need.Header1()), c.H1);
        EXPECT_EQ(Text(need.Header2()), c.H2);
        EXPECT_EQ(Text(need.Header3()), c.H3);
    }
    // The window may rewrite a header after the column is made.
    auto table = Table(rmtAnnualTotal, 1);
    TRetireReportRecordNeedPerson need(table.get(), QString(), rtvtAll);
    // Header3 returns the text set here, while GetHeader3 goes on giving the one worked out from
    // the types. Code that wants what will be printed must read Header3.
    need.SetHeader3(u"Needed!"_s);
    EXPECT_EQ(Text(need.Header3()), "Needed!");
    EXPECT_EQ(Text(need.GetHeader3()), "Needed");
}

// Ties each column to the period query it stands for. The expected texts come from the same
// periods through the same money format, so the test does not depend on the projection's actual
// amounts.
TEST_F(MonthlyValuesReportColumns, AccountAndTotalsColumnsPrintTheProjectionsFiguresOfEachYear)
{
    TRetireValuesTimePeriods& years = Values().AnnualValues();
    ASSERT_GT(years.Count(), 10);
    // The second argument returns as the last argument of IncomeByAccount in the loop below: true
    // for the rent, false for the IRA. The two must be changed together.
    TRetireReportRecordActIncome rentIncome(rgratKnownIncome, true, &years, false, FHome.RentalIncome);
    TRetireReportRecordActIncome iraIncome(rgratSavings, false, &years, true, FHome.AnnIRA);
    TRetireReportRecordActBalance iraBalance(rgratSavings, &years, FHome.AnnIRA);
    TRetireReportRecordTotalIncome total(&years, false);
    TRetireReportRecordShortfall shortfall(&years);
    TIgnoredIncome ignored(&years);
    EXPECT_EQ(Text(iraIncome.ActName()), Text(FHome.AnnIRA->GetShortName()));
    EXPECT_EQ(Text(total.ActName()), "Totals");
    // A column that has not been put into a page group reports -1, which cannot be mistaken for
    // group 0.
    EXPECT_EQ(iraIncome.GroupIdx(), -1);
    EXPECT_FALSE(rentIncome.RightLine());
    EXPECT_TRUE(iraBalance.RightLine());
    for (const auto& [column, header] :
         std::vector<std::pair<TRetireRecordReportBaseColumn*, const char*>>{{&iraIncome, "Income"},
                                                                             {&iraBalance, "Balance"},
                                                                             {&total, "Income"},
                                                                             {&shortfall, "Shortfall"},
                                                                             {&ignored, "Ignored Income"}})
        EXPECT_EQ(Text(column->Header3()), header);
    // Blank equals blank, so the comparisons in the loop would hold even if no account had any
    // figures. These two flags demand at least one printed balance and one printed income.
    bool someBalance = false;
    bool someIncome = false;
    for (int i = 0; i < years.Count(); ++i)
    {
        const TRetireValuesTimePeriod& p = *years.Items(i);
        SCOPED_TRACE(p.Year());
        EXPECT_EQ(iraIncome.GetValue(i),
                  RetireReportMoneyText(p.IncomeByAccount(FHome.AnnIRA, {}, {}, rittAfterTax, false)));
        EXPECT_EQ(rentIncome.GetValue(i),
                  RetireReportMoneyText(p.IncomeByAccount(FHome.RentalIncome, {}, {}, rittAfterTax, true)));
        EXPECT_EQ(iraBalance.GetValue(i), RetireReportMoneyText(p.BalanceByAccount(FHome.AnnIRA)));
        EXPECT_EQ(total.GetValue(i), RetireReportMoneyText(p.GetTotalIncome({}, {}, rittAfterTax, {})));
        EXPECT_EQ(shortfall.GetValue(i), RetireReportMoneyText(p.Shortfall()));
        someBalance = someBalance || !iraBalance.GetValue(i).isEmpty();
        someIncome = someIncome || !rentIncome.GetValue(i).isEmpty();
    }
    EXPECT_TRUE(someBalance);
    EXPECT_TRUE(someIncome);
}

// Asks pairs of columns whether they belong under one header cell, once by the detail report's
// rule and once by the summary's.
TEST_F(MonthlyValuesReportColumns, ColumnsShareHeaderCellsWithinAnAccountTheNeedsAndTheTotals)
{
    TRetireValuesTimePeriods& years = Values().AnnualValues();
    TRetireReportRecordYear year(&years);
    TRetireReportRecordNeedPerson annNeed(&years, u"Ann"_s, rtvtClient);
    TRetireReportRecordNeedSpecialTotal special(&years);
    TRetireReportRecordActIncome iraIncome(rgratSavings, true, &years, false, FHome.AnnIRA);
    TRetireReportRecordActBalance iraBalance(rgratSavings, &years, FHome.AnnIRA);
    TRetireReportRecordActIncome brokerage(rgratSavings, true, &years, false, FHome.Brokerage);
    TRetireReportRecordTotalIncome total(&years, true);
    TRetireReportRecordShortfall shortfall(&years);
    // Column is the one asked and Neighbour the one passed to it; the order matters, as the cases
    // show.
    struct Case
    {
        const TRetireRecordReportBaseColumn* Column;
        const TRetireRecordReportBaseColumn* Neighbour;
        bool Detail;
        bool Summary;
    };
    // Income and balance of one account share a cell, but two savings accounts do not. The total
    // shares with the need in the summary only, and just when the total is asked: the same pair
    // the other way round is false in both reports. The year does not even share with itself.
    const Case cases[] = {
        {&annNeed, &special, true, true},      {&special, &annNeed, true, true},
        {&iraBalance, &iraIncome, true, true}, {&brokerage, &iraBalance, false, false},
        {&shortfall, &total, true, true},      {&total, &annNeed, false, true},
        {&annNeed, &total, false, false},      {&year, &year, false, false},
        {&iraIncome, &annNeed, false, false},  {&total, &iraBalance, false, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        // The first argument picks the rule: false for the detail report here, true for the
        // summary on the next line.
        EXPECT_EQ(cases[i].Column->HasSameClmGroup(false, cases[i].Neighbour), cases[i].Detail);
        EXPECT_EQ(cases[i].Column->HasSameClmGroup(true, cases[i].Neighbour), cases[i].Summary);
    }
}

// A width text lists the column edges from the left, starting with 0, so it has one number more
// than there are columns.
TEST_F(MonthlyValuesReportColumns, WidthTextsRunFromZeroOverTheColumnsAndTheCellsOfEachPageGroup)
{
    TRetireValuesTimePeriods& years = Values().AnnualValues();
    TRetireRecordReportBaseColumnList columns;
    columns.UpdateColumnWidths();
    EXPECT_EQ(Text(columns.ColumnWidths()), "0");
    columns.Add(new TRetireReportRecordYear(&years));
    columns.Add(new TRetireReportRecordDate(&years));
    columns.Add(new TRetireReportRecordClientSpouseAge(&years, u"Ben"_s, u"Ann"_s));
    columns.UpdateColumnWidths();
    // Each number is the sum of the widths so far: 0.4 for the year, 0.6 more for the date makes
    // 1, and 0.75 for the ages makes 1.75.
    EXPECT_EQ(Text(columns.ColumnWidths()), "0,0.4,1,1.75");

    TReirtActSummaryHeaderInfoList summary;
    summary.UpdateColumnWidths();
    EXPECT_EQ(Text(summary.ColumnWidths()), "0");
    summary.Add(0, u"Ages"_s, 0.75, 0, false);
    summary.Add(0, u"Needed"_s, 0.8, 0, false);
    summary.UpdateColumnWidths();
    // The same running sum over header cells: 0.75, then 0.75 + 0.8 = 1.55.
    EXPECT_EQ(Text(summary.ColumnWidths()), "0,0.75,1.55");

    // Page group 1 has no cells: its text is "0".
    TReirtActGroupHeaderInfoList line;
    line.UpdateColumnWidths();
    // A line without cells still has one entry, for group 0, where one might expect an empty list.
    EXPECT_EQ(line.GroupColumnWidths(), QStringList{u"0"_s});
    line.Add(0, u"Year"_s, 0.4, 0, false);
    line.Add(0, u"Ann"_s, 0.8, 0, false);
    // The group number jumps from 0 to 2 on purpose, to leave group 1 without cells.
    line.Add(2, u"IRA"_s, 0.8, 0, true);
    line.Add(2, u"IRA"_s, 0.8, 0, true);
    line.Add(3, u"Totals"_s, 0.8, 0, false);
    line.UpdateColumnWidths();
    // The list is indexed by group, so the empty group 1 keeps its place and groups 2 and 3 are
    // not moved up. The sum starts again at 0 in each group: 0.8 and 1.6 for group 2, then 0.8 for
    // group 3.
    EXPECT_EQ(line.GroupColumnWidths(), (QStringList{u"0,0.4,1.2"_s, u"0"_s, u"0,0.8,1.6"_s, u"0,0.8"_s}));
    // First and last are judged within a page group, not along the whole line. The single cell of
    // group 3 is therefore both.
    const std::vector<std::pair<bool, bool>> firstLast{
        {true, false}, {false, true}, {true, false}, {false, true}, {true, true}};
    for (int i = 0; i < line.Count(); ++i)
    {
        EXPECT_EQ(line[i]->IsFirstInRow(), firstLast[static_cast<std::size_t>(i)].first) << i;
        EXPECT_EQ(line[i]->IsLastInRow(), firstLast[static_cast<std::size_t>(i)].second) << i;
    }
    // The total runs across all groups: 0.4 + 4 × 0.8 = 3.6, compared with a tolerance because the
    // widths are added as floating-point numbers.
    EXPECT_NEAR(line.TotalWidth(), 3.6, 1e-6);
    // A group number past the last group gives the text of an empty group instead of reading
    // beyond the list.
    EXPECT_EQ(Text(line.GroupWidths(7)), "0");
    EXPECT_EQ(line[0]->IncGroupIdx(), 1);
}

}   // namespace
