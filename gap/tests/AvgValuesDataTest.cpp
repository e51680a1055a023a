// The Average Values figures: the sentence by income type, the stored
// method, which accounts are fixed income (by kind or ticked), the bars of
// the household with and without a shortfall, the pie by income type of a
// household with nothing to show, and the printed rows.
#include "gap/AvgValuesData.h"

#include "HouseholdOverviewSupport.h"
#include "GapReportTestSupport.h"

#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/needs/RetireIncomeTypes.h"
#include "platform/report/ReportPipeline.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Builds households in memory, runs the Average Values functions on them and compares the results
// with literal texts or with figures read straight from the engine's averages. Where a test
// depends on the shortfall it sets the need before building the chart, because need against income
// decides whether there is one. BuildAvgValuesChart turns the household and a set of options into
// points, totals by income type and footer texts; the options steer what counts as fixed income
// and whether the points are bars or slices. The last test hands a finished chart to
// TdmAvgValuesPrint and walks its rows.
void SetNeed(THouseholdFixture& aHome, int aNeed)
{
    // One amount goes into all three need arguments, so a test can speak of a single need.
    SetHouseholdNeed(aHome, aNeed, aNeed, aNeed);
}

// High names the last type the sentence covers: with aitFlexible the third share is left out and
// the text opens with "Of the Income"; with aitShortfall all three shares are listed.
TEST(AvgValuesData, TheSentenceByIncomeType)
{
    struct TCase
    {
        // Indexed by income type in the order fixed, flexible, shortfall. Fractions survive and
        // whole numbers get no decimals: 12.5 reads "12.5%", 40 reads "40%".
        double Shares[3];
        int High;
        const char16_t* Text;
    };
    const TCase cases[] = {
        {{40, 60, 0}, aitFlexible, u"Of the Income 40% is Fixed Income, and 60% is Flexible Income."},
        {{12.5, 87.5, 0}, aitFlexible, u"Of the Income 12.5% is Fixed Income, and 87.5% is Flexible Income."},
        // With the shortfall as a type the first part keeps its blank
        // before the separator.
        {{30, 50, 20}, aitShortfall, u"30% is Fixed Income , 50% is Flexible Income, and 20% is Income Shortfall."},
        {{0, 100, 0}, aitFlexible, u"Of the Income 0% is Fixed Income, and 100% is Flexible Income."},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(AvgIncomeTypeSentence(c.Shares, c.High), QString::fromUtf16(c.Text));
}

TEST(AvgValuesData, AStoredMethodOtherThanManualReadsAsAutomatic)
{
    // Of these stored numbers 1 alone means manual. 5 and -1 match neither method and must fall
    // back to automatic.
    for (const auto& [stored, method] : {std::pair{0, afimAutomatic}, std::pair{1, afimManual},
                                         std::pair{5, afimAutomatic}, std::pair{-1, afimAutomatic}})
        EXPECT_EQ(AvgFixedIncomeMethodOf(stored), method) << stored;
}

// A defined-benefit pension is fixed income by its kind; savings and known
// incomes are flexible unless the agent ticks them.
TEST(AvgValuesData, FixedIncomeByKindOrByTheAgentsTick)
{
    RegisterNeedModelClasses();
    RegisterRetirePersonKind();
    // Pins today's date so that ages and projections don't shift with the day the test runs.
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TRetireCalcs calcs(false);
    TDBAccount* db = GapDBHousehold(calcs);
    THouseholdFixture home;
    EXPECT_TRUE(IsFixedIncomeAct(*db));
    EXPECT_FALSE(IsFixedIncomeAct(*home.AnnIRA));
    EXPECT_FALSE(IsFixedIncomeAct(*home.RentalIncome));

    TAvgValuesOptions automatic;
    TAvgValuesOptions manual;
    manual.FixedMethod = afimManual;
    // The key goes in upper case and must still find the account, so the lookup may not depend on
    // the case of the stored name.
    manual.ManualFixed.insert(home.RentalIncome->GetUniqueName().toUpper(), true);
    // An explicit false has to override the kind: the same pension is fixed under the automatic
    // method and flexible under the manual one.
    manual.ManualFixed.insert(db->GetUniqueName(), false);
    struct TCase
    {
        TRetireAccount* Act;
        const TAvgValuesOptions* Options;
        int Type;
    };
    // AnnIRA has no entry in ManualFixed, which covers the default: under the manual method an
    // account that isn't listed is flexible.
    for (const TCase& c : {TCase{db, &automatic, aitFixed}, TCase{home.RentalIncome, &automatic, aitFlexible},
                           TCase{db, &manual, aitFlexible}, TCase{home.RentalIncome, &manual, aitFixed},
                           TCase{home.AnnIRA, &manual, aitFlexible}})
        EXPECT_EQ(AvgIncomeTypeOf(*c.Act, *c.Options), c.Type) << c.Act->GetName().toStdString();
}

// The order of the points is part of the contract: the shortfall first if there is one, then the
// accounts by rising income, and the total need last.
TEST(AvgValuesData, TheBarsAreTheAccountsByIncomeWithTheShortfallAndTheNeed)
{
    struct TCase
    {
        int Need;
        bool Short;
    };
    // The fixture's income lies between the two needs, so 20000 leaves a shortfall and 1000
    // doesn't.
    for (const TCase c : {TCase{20000, true}, TCase{1000, false}})
    {
        SCOPED_TRACE(c.Need);
        THouseholdFixture home;
        SetNeed(home, c.Need);
        const TAvgValuesChart chart = BuildAvgValuesChart(home.Calcs(), {});
        const TRetireValuesTimePeriod& all = home.Values().Averages();
        ASSERT_GE(chart.Points.size(), 3U);
        const bool hasShortfall = chart.Points.front().Kind == apkShortfall;
        EXPECT_EQ(hasShortfall, c.Short);
        if (c.Short)
        {
            // The label is the name, a carriage return as line break and the amount in bold
            // without decimals; the default options put the value into the label.
            EXPECT_EQ(chart.Points.front().Label,
                      u"Shortfall\r<b>"_s + FormatCurrencyText(all.Shortfall().ToDouble(), 0) + u"</b>"_s);
            // The arg call replaces %1 and leaves the percent sign after it as text, so a
            // shortfall of 12.5 reads "Represents 12.50% of".
            EXPECT_EQ(chart.ShortfallMark, u"Represents %1% of\rmonthly income needed."_s.arg(all.PercentShortfall(), 0,
                                                                                                 'f', 2));
            EXPECT_TRUE(chart.ShortfallMark.startsWith(u"Represents "_s));
        }
        else
            EXPECT_EQ(chart.ShortfallMark, QString());
        EXPECT_EQ(chart.Points.back().Kind, apkTotalNeed);
        EXPECT_DOUBLE_EQ(chart.Points.back().Value, all.TotalNeed().ToDouble());
        // The accounts between, smallest first, each above zero.
        double last = 0;
        int accounts = 0;
        for (const TAvgValuesPoint& p : chart.Points)
        {
            if (p.Kind != apkAccount)
                continue;
            ++accounts;
            EXPECT_GT(p.Value, 0) << p.Name.toStdString();
            // Equal incomes may follow each other; a drop from one bar to the next fails.
            EXPECT_GE(p.Value, last) << p.Name.toStdString();
            last = p.Value;
            EXPECT_EQ(p.Name, p.Act->GetShortName());
            EXPECT_DOUBLE_EQ(p.Value,
                             all.IncomeByAccount(p.Act, {}, {rartTransfer}, rittAfterTax, false).ToDouble());
        }
        // Taking away the need bar and a possible shortfall bar must leave the accounts and
        // nothing else: 7 points with a shortfall mean 5 accounts.
        EXPECT_EQ(accounts, static_cast<int>(chart.Points.size()) - 1 - (hasShortfall ? 1 : 0));
        // Shares of the income types: all flexible in this household.
        EXPECT_DOUBLE_EQ(chart.TypeShare[aitFixed], 0);
        // The shares are parts of the income, not of the need: they stay at 0 and 100 even in the
        // case with a shortfall, because ShortfallAsIncomeType is off.
        EXPECT_DOUBLE_EQ(chart.TypeShare[aitFlexible], 100);
        EXPECT_EQ(chart.SubFooter, u"Of the Income 0% is Fixed Income, and 100% is Flexible Income."_s);
    }
}

TEST(AvgValuesData, TickingAnAccountMovesItsIncomeAndThePieByTypeShowsTheShares)
{
    THouseholdFixture home;
    SetNeed(home, 20000);
    TAvgValuesOptions o;
    o.PieChart = true;
    o.PieByIncomeType = true;
    // Makes the shortfall a third slice. The need of 20000 set above keeps that slice from being
    // empty.
    o.ShortfallAsIncomeType = true;
    o.FixedMethod = afimManual;
    o.ManualFixed.insert(home.RentalIncome->GetUniqueName(), true);
    const TAvgValuesChart chart = BuildAvgValuesChart(home.Calcs(), o);
    const TRetireValuesTimePeriod& all = home.Values().Averages();
    const double rental = all.IncomeByAccount(home.RentalIncome, {}, {rartTransfer}, rittAfterTax, false).ToDouble();
    ASSERT_GT(rental, 0);
    EXPECT_DOUBLE_EQ(chart.TypeTotal[aitFixed], rental);
    EXPECT_DOUBLE_EQ(chart.TypeTotal[aitShortfall], all.Shortfall().ToDouble());
    // The shortfall is part of the whole here, so the slices are shares of income plus shortfall,
    // unlike the shares in the bar chart test.
    const double grand = chart.TypeTotal[0] + chart.TypeTotal[1] + chart.TypeTotal[2];
    ASSERT_EQ(chart.Points.size(), 3U);
    double shares = 0;
    for (int t = 0; t < 3; ++t)
    {
        EXPECT_EQ(chart.Points[t].Kind, apkIncomeType);
        // The margin of 0.05 allows a slice to be rounded to one decimal: a third may be stored as
        // 33.3.
        EXPECT_NEAR(chart.Points[t].Value, chart.TypeTotal[t] / grand * 100, 0.05);
        // The label is made from the point's own value, so the text and the size of the slice
        // can't disagree.
        EXPECT_EQ(chart.Points[t].Label, AvgIncomeTypeName(t) + u'\r' + QString::number(chart.Points[t].Value) + u'%');
        shares += chart.Points[t].Value;
    }
    // Three roundings of up to 0.05 add up to 0.15; three equal slices of 33.3 give 99.9 and still
    // pass.
    EXPECT_NEAR(shares, 100, 0.15);
    EXPECT_EQ(chart.SubFooter, QString()) << "the pie by type says it already";
}

// Every account emptied: nothing to chart, no division by zero, and a
// reason to show instead.
TEST(AvgValuesData, AHouseholdWithEmptyAccountsHasNothingToShowAndSaysWhy)
{
    THouseholdFixture home;
    EmptyTheHousehold(home);
    for (bool byType : {true, false})
    {
        SCOPED_TRACE(byType);
        TAvgValuesOptions o;
        o.PieChart = true;
        o.PieByIncomeType = byType;
        const TAvgValuesChart chart = BuildAvgValuesChart(home.Calcs(), o);
        EXPECT_TRUE(chart.Points.empty());
        EXPECT_FALSE(chart.Empty.isEmpty());
        // With no income the whole is zero. An unguarded 0 / 0 would give NaN, which compares
        // unequal to 0 and fails here.
        for (double share : chart.TypeShare)
            EXPECT_EQ(share, 0);
        EXPECT_EQ(chart.SubFooter, QString());
    }
    EXPECT_TRUE(AvgFixedIncomeRows(home.Calcs(), false).empty());
}

TEST(AvgValuesData, PlainNamesWhenTheValuesMoveToTheMarks)
{
    THouseholdFixture home;
    TAvgValuesOptions o;
    // Without the value the label must be the bare name, with no line break or markup left behind.
    o.IncludeValueInName = false;
    const TAvgValuesChart chart = BuildAvgValuesChart(home.Calcs(), o);
    ASSERT_GT(chart.Points.size(), 5U);
    for (const TAvgValuesPoint& p : chart.Points)
        EXPECT_EQ(p.Label, p.Name);
}

TEST(AvgValuesData, TheGridOffersTheAccountsWithIncomeByName)
{
    THouseholdFixture home;
    const std::vector<TAvgFixedIncomeRow> rows = AvgFixedIncomeRows(home.Calcs(), false);
    ASSERT_GE(rows.size(), 3U);
    // Compares neighbours without regard to case, so names that differ in case alone may stand in
    // either order.
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE(rows[i - 1].Name.compare(rows[i].Name, Qt::CaseInsensitive), 0) << rows[i].Name.toStdString();
    for (const TAvgFixedIncomeRow& row : rows)
        EXPECT_FALSE(row.AutoFixed) << row.Name.toStdString();
}

TEST(AvgValuesData, ThePrintedRowsAreThePoints)
{
    THouseholdFixture home;
    SetNeed(home, 20000);
    TAvgValuesOptions o;
    const TAvgValuesChart chart = BuildAvgValuesChart(home.Calcs(), o);
    TdmAvgValuesPrint dm;
    dm.SetChart(chart, false);
    TppJITPipeline& points = dm.plGapAvgValues();
    ASSERT_EQ(points.RecordCount(), static_cast<int>(chart.Points.size()));
    // The pipeline is a cursor: First puts it on the first point and each Next moves one on, so
    // the loop must step in time with the chart's points.
    points.First();
    for (const TAvgValuesPoint& p : chart.Points)
    {
        EXPECT_EQ(points.GetFieldValue(u"Name"_s).toString(), p.Name);
        EXPECT_EQ(points.GetFieldValue(u"value"_s).toString(), FormatCurrencyText(p.Value, 0));
        points.Next();
    }
    EXPECT_TRUE(points.GetFieldValue(u"Name"_s).isNull()) << "past the last point";
    dm.plGapAvgValuesData().First();
    EXPECT_EQ(dm.plGapAvgValuesData().GetFieldValue(u"SubFooter"_s).toString(), chart.SubFooter);
    // The chart breaks the mark's line with a carriage return; the printed field has a blank in
    // its place.
    EXPECT_EQ(dm.plGapAvgValuesData().GetFieldValue(u"ShortfallMark"_s).toString(),
              QString(chart.ShortfallMark).replace(u'\r', u' '));
    // The field stays null while there are points to print.
    EXPECT_TRUE(dm.plGapAvgValuesData().GetFieldValue(u"Nothing"_s).isNull());
}

}   // namespace
