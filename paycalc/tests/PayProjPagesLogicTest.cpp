// The decisions of the projection's result pages: the cost-of-waiting
// texts, measures and report pictures; the grids' summary rows, columns
// by employer and cells; the charts' colours, labels and payout note; and
// that a value which is no number never reaches the screen as one.
#include "paycalc/PayProjPagesLogic.h"

#include "paycalc/PayProjPrint.h"

#include "paycheck/Employer.h"
#include "plans/FundTypes.h"

#include <gtest/gtest.h>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// NaN and the infinities stand for results that are no number. The pages must print them as "N/A"
// and the charts must draw them as 0.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// A cost-of-waiting row as the page reads it.
struct TRow
{
    // The rows below are filled by position, so the order of these fields matters: years, balance
    // with its change in dollars and percent, then payout with its change in dollars and percent.
    double Years = 0, Balance = 0, BalanceChange = 0, BalancePercent = 0, Payout = 0, PayoutChange = 0,
           PayoutPercent = 0;
    // CTWCellText and CTWMeasureValue take this plain struct, which has no base class, so they
    // depend only on these accessor names. Renaming one here or in the real row breaks the build,
    // not the result.
    double YearsToWait() const { return Years; }
    double ActBalance() const { return Balance; }
    double BalanceDollarChange() const { return BalanceChange; }
    double BalancePercentChange() const { return BalancePercent; }
    double AvgPayout() const { return Payout; }
    double PayoutDollarChange() const { return PayoutChange; }
    double PayoutPercentChange() const { return PayoutPercent; }
};

// The grid writes quarters of a year with fraction signs, while the chart writes decimals with at
// most two places.
TEST(PayProjCostOfWaiting, WaitingTimesInTheGridAndOnTheChart)
{
    struct Case
    {
        double Years;
        const char* Grid;
        const char* Chart;
    };
    // A value close to a quarter takes its sign: 2.505 is 0.005 from a half and reads "2½". 1.3333
    // is 0.0833 from the nearest quarter and keeps its decimals. A wait that is no number is "N/A"
    // in the grid but falls back to "Today" on the chart.
    const Case cases[] = {
        {0, "Today", "Today"},    {0.5, "½", "0.5"},         {1, "1", "1"},          {1.5, "1½", "1.5"},
        {5, "5", "5"},            {2.25, "2¼", "2.25"},      {3.75, "3¾", "3.75"},   {1.3333, "1.3333", "1.33"},
        {2.505, "2½", "2.5"},     {NaN, "N/A", "Today"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(CTWWaitText(c.Years), QString::fromUtf8(c.Grid)) << c.Years;
        EXPECT_EQ(CTWChartLabel(c.Years), QString::fromUtf8(c.Chart)) << c.Years;
    }
}

// The second argument of CTWCellText marks the first row. Its four change cells have nothing to be
// compared with and read "N/A", while its years and balance are written as usual.
TEST(PayProjCostOfWaiting, TheFirstRowIsNotComparedWithItself)
{
    // Both percentages are -1, which would print as "-1%" in a later row, so the "N/A" below can
    // only come from the first-row flag.
    const TRow today{0, 0, 0, -1, 1500, 0, -1};
    EXPECT_EQ(CTWCellText(today, true, ctwgiYears).toString(), u"Today"_s);
    EXPECT_EQ(CTWCellText(today, true, ctwgiActValue).toString(), u"$0"_s);
    for (int item : {ctwgiActValueChangeDollar, ctwgiActValueChangePercent, ctwgiAvgPayoutChangeDollar,
                     ctwgiAvgPayoutChangePercent})
        EXPECT_EQ(CTWCellText(today, true, item).toString(), u"N/A"_s) << item;
    // An item past either end of the columns gives an invalid variant, not an empty text, whether
    // or not the row is the first.
    EXPECT_FALSE(CTWCellText(today, true, CTWGridItemCount).isValid());
    EXPECT_FALSE(CTWCellText(today, false, -1).isValid());

    // A first row with no balance: every later balance change is -1 %.
    const TRow later{0.5, 0, 0, -1, 1400, 100, 6.6667};
    EXPECT_EQ(CTWCellText(later, false, ctwgiYears).toString(), u"½"_s);
    EXPECT_EQ(CTWCellText(later, false, ctwgiActValueChangePercent).toString(), u"-1%"_s);
    EXPECT_EQ(CTWCellText(later, false, ctwgiAvgPayoutChangeDollar).toString(), u"$100"_s);
    // A payout that falls from 1,500 today to 1,400 loses 100, and 100 / 1,500 is 6.6667 %, shown
    // with one decimal. Losses are positive numbers in these columns.
    EXPECT_EQ(CTWCellText(later, false, ctwgiAvgPayoutChangePercent).toString(), u"6.7%"_s);

    // Years stays a real number, so the loop starts at the balance column and covers each money
    // and percent cell.
    const TRow broken{1, NaN, Inf, NaN, -Inf, NaN, Inf};
    for (int item = ctwgiActValue; item < CTWGridItemCount; ++item)
        EXPECT_EQ(CTWCellText(broken, false, item).toString(), u"N/A"_s) << item;
    // The payout of this row is minus infinity. A chart has no way to draw "N/A", so the point is
    // put at 0.
    EXPECT_EQ(PayProjChartValue(CTWMeasureValue(broken, ctwddAvgPayout)), 0);
    EXPECT_EQ(CTWMeasureValue(later, ctwddAvgPayoutChangeDollar), 100);
}

// A report template names its picture either by a general name, which the balance or income option
// turns into one measure, or by the name of a measure itself.
TEST(PayProjCostOfWaiting, ReportPicturesResolveToTheirMeasure)
{
    struct Case
    {
        const char* Name;
        TCTWBalanceChart Balance;
        TCTWIncomeChart Income;
        // When Known is false the resolved name and the measure are not compared, so the last two
        // columns of those rows are only fillers.
        bool Known;
        const char* Resolved;
        TCostToWaitDisplayData Measure;
    };
    // Names match in any case, as the lower-case income row shows. A name that already states its
    // measure stays as it is, even with the plain balance option chosen. The bare prefix
    // "PayProjCTW" is not a picture.
    const Case cases[] = {
        {"PayProjCTW_Balance", ctwbcBalance, ctwicIncome, true, "PayProjCTW_ActValue", ctwddActValue},
        {"PayProjCTW_Balance", ctwbcChangeInBalnce, ctwicIncome, true, "PayProjCTW_ActValueDollarChange",
         ctwddActValueChangeDollar},
        {"payprojctw_income", ctwbcBalance, ctwicChangeInIncome, true, "PayProjCTW_AvgPayoutDollarChange",
         ctwddAvgPayoutChangeDollar},
        {"PayProjCTW_Income", ctwbcBalance, ctwicIncome, true, "PayProjCTW_AvgPayout", ctwddAvgPayout},
        {"PayProjCTW_ActValueDollarChange", ctwbcBalance, ctwicIncome, true, "PayProjCTW_ActValueDollarChange",
         ctwddActValueChangeDollar},
        {"PayProjGrowth", ctwbcBalance, ctwicIncome, false, "", ctwddActValue},
        {"PayProjCTW", ctwbcBalance, ctwicIncome, false, "", ctwddActValue},
    };
    for (const Case& c : cases)
    {
        QString resolved;
        TCostToWaitDisplayData measure = ctwddActValue;
        EXPECT_EQ(ResolveCTWGraphic(QString::fromLatin1(c.Name), c.Balance, c.Income, resolved, measure), c.Known)
            << c.Name;
        if (c.Known)
        {
            EXPECT_EQ(resolved, QString::fromLatin1(c.Resolved)) << c.Name;
            EXPECT_EQ(measure, c.Measure) << c.Name;
        }
    }
    EXPECT_EQ(CTWMeasureTitle(ctwddAvgPayout, false), u"Average Annual Withdrawal"_s);
    // The flag asks for the short title, broken over two lines.
    EXPECT_EQ(CTWMeasureTitle(ctwddAvgPayout, true), u"Avg. Annual\nWithdrawal"_s);
    EXPECT_EQ(CTWMeasureTitles().size(), 6);
    // The titles are looked up with the measure as the index, so their order must follow the enum.
    EXPECT_EQ(CTWMeasureTitles().at(ctwddActValueChangePercent), u"% Loss in Value"_s);
}

// GetRecordCount gives the number of summary rows and GetSummaryModeIdx maps each of them to a
// record. Both get the full record count, because the last record has to be shown even when it is
// no fifth one.
TEST(PayProjGrids, SummaryRowsShowEveryFifthYearAndTheLast)
{
    struct Case
    {
        int Records;
        std::vector<int> Shown;
    };
    // With 12 records the rows 0, 5 and 10 are followed by the last, 11, which makes four rows.
    // With 11 records the last is already a fifth one, 10, and must not appear twice.
    const Case cases[] = {{11, {0, 5, 10}}, {12, {0, 5, 10, 11}}, {1, {0}}, {0, {}}, {6, {0, 5}}, {7, {0, 5, 6}}};
    for (const Case& c : cases)
    {
        std::vector<int> shown;
        for (int r = 0; r < TdmPayProjPrint::GetRecordCount(ppsSummary, c.Records); ++r)
            shown.push_back(TdmPayProjPrint::GetSummaryModeIdx(r, c.Records));
        EXPECT_EQ(shown, c.Shown) << c.Records << " records";
    }
}

TEST(PayProjGrids, FirstRowLabelsAndBlankZeroDeposits)
{
    // Only row 0 has a word for a label, and the flag chooses between the start of saving and the
    // start of retirement. Later rows show their number.
    EXPECT_EQ(PayProjYearLabel(0, false), u"Now"_s);
    EXPECT_EQ(PayProjYearLabel(0, true), u"Retirement"_s);
    EXPECT_EQ(PayProjYearLabel(10, false), u"10"_s);
    EXPECT_EQ(PayProjGridMoney(0, true), QString()) << "a zero deposit in the first row";
    EXPECT_EQ(PayProjGridMoney(0, false), u"$0"_s) << "a zero balance";
    // Amounts are rounded to whole dollars, and the minus sign stands before the dollar sign.
    EXPECT_EQ(PayProjGridMoney(-1234.4, false), u"-$1,234"_s);
    EXPECT_EQ(PayProjGridMoney(NaN, false), u"N/A"_s);
}

// A separate TSA column needs both an employer contribution and the user's check, which is the
// second argument. The steps below switch these on one at a time.
TEST(PayProjGrids, ColumnsFollowTheEmployersPlans)
{
    // The fund types are registered before an ID is given to a plan, the same order the fixture
    // keeps.
    RegisterPlanFundTypes();
    TEmployer employer;
    employer.SetEditorMode(eemAdvanced);
    employer.TSA().SetFundTypeID(0);
    employer.Four57().SetFundTypeID(1);

    TPayProjGridColumns c = PayProjGridColumns(&employer, true, true);
    EXPECT_FALSE(c.TSAHasER) << "no employer TSA contributions: no TSA menu section";
    EXPECT_FALSE(c.TSASeparate) << "so the total deposit column stays";
    EXPECT_TRUE(c.Has457);
    EXPECT_EQ(c.TSAName, employer.TSA().FundName());

    // Three percent from the employer is enough to bring the TSA section and, with the check on,
    // the separate column.
    employer.TSA().SetPercent(3);
    c = PayProjGridColumns(&employer, true, false);
    EXPECT_TRUE(c.TSAHasER);
    EXPECT_TRUE(c.TSASeparate);
    EXPECT_FALSE(PayProjGridColumns(&employer, false, false).TSASeparate) << "the check is off";

    employer.Four57().SetPercent(2);
    // Hiding the plan must win over its 2 % employer contribution and over the check, both of
    // which are set at this point.
    employer.HiddenFields().SetHide457(true);
    c = PayProjGridColumns(&employer, true, true);
    EXPECT_FALSE(c.Has457 || c.Four57HasER || c.Four57Separate || c.Four57Roth) << "a hidden 457 plan";

    // Without an employer the columns come back switched off instead of the call failing.
    c = PayProjGridColumns(nullptr, true, true);
    EXPECT_FALSE(c.TSASeparate || c.Has457);
}

TEST(PayProjCharts, TheColourArrayCountsChartedAccounts)
{
    using K = TPayProjChartAccountKind;
    // Six accounts, of which one takes no colour, so the plain case below counts five.
    const std::vector<K> accounts = {ppcakDC, ppcakCashValue, ppcakSavings, ppcakSavings, ppcakSavings, ppcakOther};
    struct Case
    {
        bool GroupSavings;
        TPayProjHighlightOption Highlight;
        bool GroupDist;
        int Colors;
    };
    // Grouping turns the three savings accounts into one, so 5 becomes 3. Highlighting the primary
    // account gives it a colour of its own and takes one off, which leaves 2. Grouped
    // distributions need one more, so 3 becomes 4, and 5 - 1 + 1 stays 5.
    const Case cases[] = {
        {false, pphoNone, false, 5}, {true, pphoNone, false, 3},      {true, pphoPrimaryAct, false, 2},
        {true, pphoNone, true, 4},   {false, pphoPrimaryAct, true, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PayProjCountArrayColors(accounts, c.GroupSavings, c.Highlight, c.GroupDist), c.Colors)
            << c.GroupSavings << c.Highlight << c.GroupDist;
    // Grouping is on, yet without any savings account no group colour is counted.
    EXPECT_EQ(PayProjCountArrayColors({}, true, pphoNone, false), 0);
}

// The first Count colours are cut in two halves, the first taking the odd one, and dealt out in
// turn. Five colours split into 1 2 3 and 4 5 and become 1 4 2 5 3.
TEST(PayProjCharts, NeighbouringSeriesTakeColoursHalfTheGradientApart)
{
    struct Case
    {
        std::vector<TPayColor> Colors;
        int Count;
        std::vector<TPayColor> Expected;
    };
    // Colours after Count keep their places. A Count above the size is held to the size, so 7 of
    // three colours spreads all three, and 0 or an empty list changes nothing.
    const Case cases[] = {
        {{1, 2, 3, 4, 5}, 5, {1, 4, 2, 5, 3}},
        {{1, 2, 3, 4, 5}, 4, {1, 3, 2, 4, 5}},   // the distribution's last colour stays last
        {{1, 2, 3, 4}, 3, {1, 3, 2, 4}},
        {{1, 2, 3, 4, 5, 6}, 6, {1, 4, 2, 5, 3, 6}},
        {{1, 2}, 1, {1, 2}},
        {{1, 2, 3}, 0, {1, 2, 3}},
        {{1, 2, 3}, 7, {1, 3, 2}},
        {{}, 2, {}},
    };
    for (const Case& c : cases)
    {
        std::vector<TPayColor> colors = c.Colors;
        // The colours are reordered in place, so the test works on a copy of the case.
        PayProjSpreadColors(colors, c.Count);
        EXPECT_EQ(colors, c.Expected) << c.Colors.size() << " colours, " << c.Count << " spread";
    }
}

TEST(PayProjCharts, SeriesColoursByMethod)
{
    TPayProjSetup setup;
    setup.SetColorMethod(ppcmArray);
    setup.SetHighlightOption(pphoPrimaryAct);
    setup.SetHighlightColor(4744946);
    const std::vector<TPayColor> array = {10, 20};
    // The index of the array colour used last, -1 before the first. PayProjSeriesColor moves it
    // on, so series must be asked for in drawing order with the same variable.
    int at = -1;
    EXPECT_EQ(PayProjSeriesColor(setup, 0, -1, array, at), 4744946) << "the highlighted TSA";
    EXPECT_EQ(at, -1) << "takes no array colour";
    EXPECT_EQ(PayProjSeriesColor(setup, 1, -1, array, at), 10);
    EXPECT_EQ(PayProjSeriesColor(setup, PayProjSavingsRole, 0, array, at), 20);
    EXPECT_EQ(PayProjSeriesColor(setup, 2, -1, array, at), 20) << "past the array: its last colour";
    // Grouped distributions take the array's last colour, which is why PayProjSpreadColors can
    // leave that one in its place.
    EXPECT_EQ(PayProjGroupedDistColor(setup, array), 20);

    setup.SetHighlightOption(pphoNone);
    // The index goes back to -1 so that the next series starts the array again.
    at = -1;
    EXPECT_EQ(PayProjSeriesColor(setup, 0, -1, array, at), 10);

    // With custom colours the role and the account's index decide, and the array is not used.
    setup.SetColorMethod(ppcmCustomize);
    setup.SetUseDefaultCustomColors(true);
    EXPECT_EQ(PayProjSeriesColor(setup, 0, -1, array, at), TPayProjSetup::BuiltInPrimaryClr);
    EXPECT_EQ(PayProjSeriesColor(setup, 3, -1, array, at), TPayProjSetup::BuiltInSecondaryRothClr);
    // Indexes wrap round the default colours: 10 modulo 9 is 1.
    EXPECT_EQ(PayProjSeriesColor(setup, PayProjSavingsRole, 10, array, at),
              TPayProjSetup::BuiltInOtherActClrs().at(1))
        << "index 10 of 9 default colours";
    EXPECT_EQ(PayProjSeriesColor(setup, 7, -1, array, at), 0) << "an unknown role is black";
    EXPECT_EQ(PayProjGroupedDistColor(setup, array), TPayProjSetup::BuiltInGroupedDistClr);
}

TEST(PayProjCharts, LabelsTitlesAndThePayoutNote)
{
    // The same first year starts the axis at 1, at the client's age or at the calendar year,
    // depending on the axis type.
    EXPECT_EQ(PayProjAxisStart(ppchattYear, 45, 2026), 1);
    EXPECT_EQ(PayProjAxisStart(ppchattAge, 45, 2026), 45);
    EXPECT_EQ(PayProjAxisStart(ppchattCalendarYear, 45, 2026), 2026);
    EXPECT_EQ(PayProjAxisTitle(ppchattAge), u"Age at End of Calendar Year"_s);
    // The flag marks the last point and the number after it gives its months. Fewer than 12 leave
    // the label blank, but only at the last point.
    EXPECT_EQ(PayProjPointLabel(12, true, 6), QString()) << "a partial last year";
    EXPECT_EQ(PayProjPointLabel(12, true, 12), u"12"_s);
    EXPECT_EQ(PayProjPointLabel(12, false, 6), u"12"_s);

    // 2,100 / 3,000 is 70 %. The income is the divisor, so the note is dropped when it is zero or
    // no number.
    EXPECT_EQ(PayProjPayoutNote(2100, 3000), u"Account(s) pay approximately\n70% of income level at retirement."_s);
    EXPECT_EQ(PayProjPayoutNote(2100, 0), QString()) << "no income at retirement: no note";
    EXPECT_EQ(PayProjPayoutNote(NaN, 3000), QString());
    EXPECT_EQ(PayProjPayoutNote(2100, NaN), QString());

    // The text is 100 wide and 20 high in a plot from 10 to 210. Half way down is 110, less half
    // the text's height gives 100, and centring on 400 gives 350.
    EXPECT_EQ(PayProjAnnotationPos(true, 0.5, 400, 100, 20, 600, 10, 210), QPoint(350, 100));
    // Centred on 560 the text would start at 510 and run past 600, so it is moved back to 600 -
    // 100 - 5 = 495.
    EXPECT_EQ(PayProjAnnotationPos(true, 0.5, 560, 100, 20, 600, 10, 210), QPoint(495, 100)) << "kept inside";
    // Without centring the text starts 5 to the right of 400. A fifth of the way down is 50, less
    // 10 gives 40.
    EXPECT_EQ(PayProjAnnotationPos(false, 0.2, 400, 100, 20, 600, 10, 210), QPoint(405, 40));
}

}   // namespace
