/*
 * Turns the calculated retirement periods into plain chart data: MultiYear gives one point per
 * period for a bar or line chart, SingleYear gives the pie of one period. Both first let
 * DisplayPeriods choose the annual, monthly or monthly-average list, then read incomes, balances
 * and shortfalls from its periods through small helpers that apply the display thresholds. In the
 * multi-year chart the period index is the shared key: labels, series values, red points and bands
 * all refer to it, so an amount too small to draw leaves an empty point and is not skipped.
 */
#include "gap/RetireYearsChart.h"

#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/driver/RetireActDistMgr.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "gap/GapChartConfig.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Without colour settings: black need, red shortfall, blue grouped income.
constexpr TColor DefaultNeedColor = 0;
// The red part sits in the lowest byte, so 255 is pure red; the next constant reads as blue BD,
// green 81, red 4F.
constexpr TColor DefaultShortfallColor = 255;
constexpr TColor DefaultGroupedColor = 0xBD814F;

double Dollars(Currency aValue)
{
    return aValue.ToDouble();
}

// A bar only above one dollar; below it the point stays empty.
std::optional<double> AboveOne(double aDollars)
{
    if (aDollars > 1)
        return aDollars;
    return std::nullopt;
}

// Used by both income sums, so that transfers are left out of the single accounts and of the total
// alike.
TRetireAccountRequestTypeSet TransfersOut()
{
    TRetireAccountRequestTypeSet exclude;
    exclude.Include(rartTransfer);
    return exclude;
}

}   // namespace

QString RetireChartVertAxisWord(TRetireChartVertAxis aAxis)
{
    switch (aAxis)
    {
    case rvAvgMonthly: return u"Average Monthly"_s;
    case rvAnnual: return u"Annual"_s;
    case rvMonthly: return u"Monthly"_s;
    }
    // Reached only by a value outside the enumeration, which then reads like the monthly average,
    // the same fallback DisplayPeriods uses.
    return u"Average Monthly"_s;
}

// The calculations are held by reference and the chart settings by pointer, so both must outlive
// this object. The settings may be null and the colour function empty; the defaults then apply.
TRetireYearsChartData::TRetireYearsChartData(TRetireCalcs& aRetireCalcs, TActColor aActColor,
                                             const TGapChartConfig* aChartConfig)
    : FRetireCalcs(aRetireCalcs), FActColor(std::move(aActColor)), FChartConfig(aChartConfig)
{
}

double TRetireYearsChartData::AccountIncome(const TRetireValuesTimePeriod& aPeriod, const TRetireAccount* aAct,
                                            bool aIncludeExcess)
{
    // After-tax amounts of one account without transfers out; the excess flag is passed through
    // from the chart options.
    return Dollars(aPeriod.IncomeByAccount(aAct, {}, TransfersOut(), rittAfterTax, aIncludeExcess));
}

double TRetireYearsChartData::TotalIncome(const TRetireValuesTimePeriod& aPeriod)
{
    return Dollars(aPeriod.GetTotalIncome({}, TransfersOut(), rittAfterTax, {}));
}

std::optional<double> TRetireYearsChartData::ByActShortfallPoint(Currency aShortfall)
{
    // Exactly one dollar counts here, while AboveOne leaves a bar of exactly one dollar empty.
    if (aShortfall >= Currency(1))
        return Dollars(aShortfall);
    return std::nullopt;
}

std::optional<double> TRetireYearsChartData::SimplifiedShortfallPoint(Currency aShortfall)
{
    // Shares its threshold with the red captions, so a point is drawn exactly when its caption may
    // turn red.
    if (SimplifiedShortfallRed(aShortfall))
        return Dollars(aShortfall);
    return std::nullopt;
}

// The comparison is strict: a shortfall of $0.05 (raw 500) is not red, one of $0.06 (raw 600) is.
bool TRetireYearsChartData::SimplifiedShortfallRed(Currency aShortfall)
{
    // 500 ten-thousandths: five cents.
    return aShortfall.Raw() > 500;
}

TColor TRetireYearsChartData::ChartColor(int aKind) const
{
    switch (aKind)
    {
    case gckIncomeNeed: return FChartConfig ? FChartConfig->IncomeNeed() : DefaultNeedColor;
    case gckShortfall: return FChartConfig ? FChartConfig->Shortfall() : DefaultShortfallColor;
    // Any kind other than need and shortfall gets the grouped colour, which the balances series
    // uses too.
    default: return FChartConfig ? FChartConfig->GroupedIncome() : DefaultGroupedColor;
    }
}

TRetireValuesTimePeriods& TRetireYearsChartData::DisplayPeriods(TRetirementValuesView aView,
                                                               const TRetireYearsChartOptions& aOptions)
{
    TRetireSavingValues& values = FRetireCalcs.RetireValues();
    // Area charts of balances take the monthly list whatever the vertical axis says, so this test
    // has to come before the switch.
    if (aView == rvvBalances && aOptions.AreaSeriesForBalances)
        return values.MonthlyValues();
    switch (aOptions.VertAxis)
    {
    case rvAnnual: return values.AnnualValues();
    case rvMonthly: return values.MonthlyValues();
    case rvAvgMonthly: break;
    }
    // Returned by reference because MultiYear recognises the monthly list by its address; a copy
    // would break that comparison.
    return values.MonthlyAvgs();
}

QString TRetireYearsChartData::BottomTitle(const TRetireYearsChartOptions& aOptions) const
{
    // Only the age axis of a client without spouse needs its own title; the others come from the
    // caption table, indexed by the axis value.
    if (aOptions.HorzAxis == ribatAges && !FRetireCalcs.HasSpouse())
        return u"Client's Age"_s;
    return QString(RetireIncomesBottomAxisCaption[aOptions.HorzAxis]);
}

QString TRetireYearsChartData::PeriodLabel(int aIdx, const TRetireValuesTimePeriod& aPeriod,
                                           const TRetireYearsChartOptions& aOptions, bool aMonthlyPeriods) const
{
    switch (aOptions.HorzAxis)
    {
    case ribatDate: return DateToStr(aPeriod.Date());
    case ribatCalendarYear: return QString::number(aPeriod.Year());
    case ribatAges:
    {
        auto age = [&aPeriod](TClientSpouse aCS) {
            // A person no longer alive: the row may still count the years.
            const double a = aPeriod.GetAge(aCS);
            // Ages are cut, not rounded: 66.9 shows as 66. With a spouse the label joins both, for
            // example 66/-- once the spouse is no longer alive.
            return a == 0 || !aPeriod.GetAlive(aCS) ? u"--"_s : QString::number(static_cast<int>(std::trunc(a)));
        };
        if (FRetireCalcs.HasSpouse())
            return u"%1/%2"_s.arg(age(csClient), age(csSpouse));
        return age(csClient);
    }
    case ribatRetireYear:
        // In a monthly list only the first month of each retirement year is labelled: index 0
        // gives 1, index 12 gives 2, and 1 to 11 stay blank. The blank strings keep labels and
        // periods aligned.
        if (aMonthlyPeriods)
            return aIdx % 12 == 0 ? QString::number(aIdx / 12 + 1) : QString();
        return QString::number(aIdx + 1);
    }
    return QString();
}

TRetireYearsMultiChart TRetireYearsChartData::MultiYear(TRetirementValuesView aView,
                                                        const TRetireYearsChartOptions& aOptions)
{
    TRetireYearsMultiChart chart;
    TRetireSavingValues& values = FRetireCalcs.RetireValues();
    TRetireValuesTimePeriods& periods = DisplayPeriods(aView, aOptions);
    // Tells the real list apart from the option, since the area chart of balances can be monthly
    // while the vertical axis is not.
    const bool monthly = &periods == &values.MonthlyValues();
    const int count = periods.Count();
    chart.BottomTitle = BottomTitle(aOptions);
    chart.LeftTitle = aView == rvvBalances
                          ? u"Projected End-of-Year\rAccount Balances"_s
                          : u"Projected %1 Incomes"_s.arg(RetireChartVertAxisWord(aOptions.VertAxis));
    // One label per period, even an empty one, so that label i belongs to value i of every series.
    for (int i = 0; i < count; ++i)
        chart.Labels << PeriodLabel(i, *periods.Items(i), aOptions, monthly);

    const TColor shortfallColor = ChartColor(gckShortfall);
    const int transparency = FChartConfig ? FChartConfig->ShortfallTransparency() : 25;
    auto shortfallSeries = [&] {
        TRetireYearsSeries s;
        s.Title = u"Shortfall"_s;
        s.Color = shortfallColor;
        // From 100 percent on the bar is not filled at all and the value is capped at 100; a
        // setting of 99 is still an ordinary transparency.
        s.ClearBrush = transparency > 99;
        s.Transparency = s.ClearBrush ? 100 : transparency;
        return s;
    };
    auto needSeries = [&] {
        TRetireYearsSeries s;
        s.Title = u"Income Needed"_s;
        s.Color = ChartColor(gckIncomeNeed);
        s.Line = true;
        // Every period gets a value here, with no threshold, so the line has no gaps. The grouped
        // income view applies the threshold afterwards.
        for (int i = 0; i < count; ++i)
            s.Values.push_back(Dollars(periods.Items(i)->GetTotalNeed()));
        return s;
    };
    // Collects the shortfall and need series, which are to follow the income series in the chart.
    std::vector<TRetireYearsSeries> tail;
    // One bar series per account of aActs, in their order, with aValue of
    // each period.
    auto addAccountSeries = [&](TRetireAccounts& aActs,
                                const std::function<double(const TRetireValuesTimePeriod&, TRetireAccount*)>& aValue) {
        for (int a = 0; a < aActs.Count(); ++a)
        {
            TRetireYearsSeries s;
            s.Act = aActs[a];
            s.Title = aActs[a]->GetShortName();
            // Without a colour function the accounts get colour 0.
            s.Color = FActColor ? FActColor(*aActs[a]) : 0;
            for (int i = 0; i < count; ++i)
                s.Values.push_back(AboveOne(aValue(*periods.Items(i), aActs[a])));
            chart.Series.push_back(std::move(s));
        }
    };

    // Income per account: a bar series for each account that has distributions and income, then
    // the shortfall and, if asked for, the need.
    if (aView != rvvBalances && aOptions.Display == rccByAct)
    {
        TRetireAccounts acts(&FRetireCalcs.ActMgr());
        // The list starts empty and takes only accounts passing the filter, so an account without
        // income adds no series. Sorting must come before the series are built, as they follow the
        // list's order.
        values.GetAccounts(acts, [](TRetireAccount* a) { return a->GetActHasDist() && a->HasIncome(); });
        acts.SortForRetireYearsIncomeChart();
        addAccountSeries(acts, [&aOptions](const TRetireValuesTimePeriod& aPeriod, TRetireAccount* aAct) {
            return AccountIncome(aPeriod, aAct, aOptions.IncludeExcess);
        });
        TRetireYearsSeries shortfall = shortfallSeries();
        for (int i = 0; i < count; ++i)
        {
            shortfall.Values.push_back(ByActShortfallPoint(periods.Items(i)->Shortfall()));
            // Tests the point just added, so a caption turns red only where a shortfall of at
            // least one dollar is drawn.
            if (aOptions.RedCaptions && shortfall.Values.back())
                chart.RedPoints.push_back(i);
        }
        tail.push_back(std::move(shortfall));
        if (aOptions.IncomeNeededLine)
            tail.push_back(needSeries());
    }
    else if (aView != rvvBalances)
    {
        // Grouped income: all accounts in one series. Its shortfall uses the five-cent threshold,
        // so $0.50 is drawn here but not in the view by account.
        TRetireYearsSeries income;
        income.Title = u"Income"_s;
        income.Color = ChartColor(gckGroupedIncome);
        TRetireYearsSeries shortfall = shortfallSeries();
        for (int i = 0; i < count; ++i)
        {
            const TRetireValuesTimePeriod& p = *periods.Items(i);
            income.Values.push_back(AboveOne(TotalIncome(p)));
            const Currency sf = p.Shortfall();
            shortfall.Values.push_back(SimplifiedShortfallPoint(sf));
            if (aOptions.RedCaptions && SimplifiedShortfallRed(sf))
                chart.RedPoints.push_back(i);
        }
        chart.Series.push_back(std::move(income));
        tail.push_back(std::move(shortfall));
        if (aOptions.IncomeNeededLine)
        {
            TRetireYearsSeries need = needSeries();
            // Each value was set by needSeries, so reading it is valid. Needs of one dollar or
            // less become empty points, which matches the income bars.
            for (auto& v : need.Values)
                v = AboveOne(*v);
            tail.push_back(std::move(need));
        }
    }
    else if (aOptions.Display == rccByAct)
    {
        TRetireAccounts acts(&FRetireCalcs.ActMgr());
        // Balances by account take no shortfall or need series and mark no red points, so the tail
        // stays empty.
        values.GetAccounts(acts, [](TRetireAccount* a) { return a->MonthlyValues().HasBalance(); });
        acts.SortForRetireYearsBalanceChart();
        addAccountSeries(acts, [](const TRetireValuesTimePeriod& aPeriod, TRetireAccount* aAct) {
            return Dollars(aPeriod.BalanceByAccount(aAct));
        });
    }
    else
    {
        TRetireYearsSeries balances;
        balances.Title = u"Balances"_s;
        balances.Color = ChartColor(gckGroupedIncome);
        for (int i = 0; i < count; ++i)
        {
            const TRetireValuesTimePeriod& p = *periods.Items(i);
            balances.Values.push_back(AboveOne(Dollars(p.TotalBalance())));
            // No shortfall series is drawn with the balances; the shortfall only picks the periods
            // whose captions turn red.
            if (aOptions.RedCaptions && SimplifiedShortfallRed(p.Shortfall()))
                chart.RedPoints.push_back(i);
        }
        chart.Series.push_back(std::move(balances));
    }
    // Appended last, which puts the shortfall after the income series and the need line after the
    // shortfall.
    for (TRetireYearsSeries& s : tail)
        chart.Series.push_back(std::move(s));

    if (aOptions.Advanced && aOptions.HighlightDistChanges)
    {
        const int retireYear = FRetireCalcs.GetFirstRetireYear();
        const TRetireDateActPriorties& years = values.DistMgr().TaxNeutral().Years();
        for (int y = 0; y < years.Count(); ++y)
        {
            // A year of zero or less stands for the first retirement year. With that year 2030,
            // entries for 0 and 2030 both lead to the same period.
            const int year = years[y]->Year() <= 0 ? retireYear : years[y]->Year();
            for (int i = 0; i < count; ++i)
                if (periods.Items(i)->Year() == year)
                {
                    // Two entries can fall on one period, so an index already in the list is not
                    // added again.
                    if (std::find(chart.Bands.begin(), chart.Bands.end(), i) == chart.Bands.end())
                        chart.Bands.push_back(i);
                    // Only the first period of the year is marked; in a monthly list that is one
                    // month, not all months of the year.
                    break;
                }
        }
    }
    return chart;
}

TRetireYearsPie TRetireYearsChartData::SingleYear(TRetirementValuesView aView, int& aYearIdx,
                                                  const TRetireYearsChartOptions& aOptions)
{
    TRetireYearsPie pie;
    TRetireSavingValues& values = FRetireCalcs.RetireValues();
    TRetireValuesTimePeriods& periods = DisplayPeriods(aView, aOptions);
    // Has to return before the clamp below, whose upper bound would be -1 for an empty list and so
    // lie under its lower bound.
    if (periods.Count() == 0)
    {
        aYearIdx = 0;
        pie.Title = u"Projected %1 %2"_s.arg(RetireChartVertAxisWord(aOptions.VertAxis),
                                              aView == rvvBalances ? u"Balances"_s : u"Incomes"_s);
        pie.Subtitle = aView == rvvBalances ? u"Total Account Balances: $0"_s : u"Total Account Incomes: $0"_s;
        return pie;
    }
    // The index is also a result: the caller gets back the period actually shown. With 30 periods,
    // 45 becomes 29 and -1 becomes 0.
    aYearIdx = std::clamp(aYearIdx, 0, periods.Count() - 1);
    const TRetireValuesTimePeriod& period = *periods.Items(aYearIdx);
    pie.DisplayYear = period.Year();
    pie.Title = u"Projected %1 %2 for %3%4"_s.arg(RetireChartVertAxisWord(aOptions.VertAxis),
                                                  aView == rvvBalances ? u"Balances"_s : u"Incomes"_s,
                                                  aView == rvvBalances ? u"Year Ending "_s : QString(),
                                                  QString::number(period.Year()));

    struct TActAmount
    {
        TRetireAccount* Act;
        double Amount;
    };
    std::vector<TActAmount> amounts;
    TRetireAccounts acts(&FRetireCalcs.ActMgr());
    // No filter is passed here; accounts without a positive amount in this period drop out in the
    // loop instead.
    values.GetAccounts(acts);
    for (int a = 0; a < acts.Count(); ++a)
    {
        const double amount = aView == rvvBalances ? Dollars(period.BalanceByAccount(acts[a]))
                                                   : AccountIncome(period, acts[a], aOptions.IncludeExcess);
        if (amount > 0)
            amounts.push_back({acts[a], amount});
    }
    // Smallest amount first; the stable sort keeps accounts with equal amounts in their list
    // order.
    std::stable_sort(amounts.begin(), amounts.end(),
                     [](const TActAmount& a, const TActAmount& b) { return a.Amount < b.Amount; });
    double total = 0;
    auto addSlice = [&pie](const QString& aLabel, double aAmount, TColor aColor) {
        // Slices hold whole dollars and vanish below one dollar, while the total adds the uncut
        // amounts. With $1,500.75 and $0.60 there is one slice of 1500, but the total of 1501.35
        // is shown as 1501.
        const double whole = std::trunc(aAmount);
        if (whole > 0)
            pie.Slices.push_back({aLabel, whole, aColor});
    };
    for (const TActAmount& a : amounts)
    {
        total += a.Amount;
        addSlice(a.Act->GetShortName(), a.Amount, FActColor ? FActColor(*a.Act) : 0);
    }
    // The shortfall becomes the last slice, after the sorted accounts. It is not added to the
    // total, since the subtitle names account incomes only.
    if (aView != rvvBalances)
    {
        const double shortfall = Dollars(period.Shortfall());
        if (shortfall > 0)
            addSlice(u"Shortfall"_s, shortfall, ChartColor(gckShortfall));
    }
    const QString totalText = FormatCurrencyText(std::round(total), 0);
    pie.Subtitle = aView == rvvBalances ? u"Total Account Balances: "_s + totalText
                                        : u"Total Account Incomes: "_s + totalText;
    return pie;
}
