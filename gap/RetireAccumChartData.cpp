/*
 * Turns the projected balances of accounts into series that a chart can stack. The dates of all
 * accounts are collected into one sorted list first, and then each account is sampled at every
 * date in it, so the list must be complete before the first series is built. Where a balance ends,
 * its series may get an extra point, and a last pass gives the other series one too, which keeps
 * the point counts equal. The marker for the first retirement is worked out separately from the
 * case's persons.
 */
#include "gap/RetireAccumChartData.h"

#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"

#include <QDate>
#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

double AccumDay(TDateTime aDate)
{
    return std::floor(aDate);
}

QString AccumMonthYear(TDateTime aDate)
{
    return DateTimeToQDate(aDate).toString(u"MM/yyyy"_s);
}

}   // namespace

// ---------------------------------------------------------------- dates

int TChartDateValues::IndexOf(TDateTime aDate) const
{
    for (int i = 0; i < Count(); ++i)
        if (AccumDay(FDates[static_cast<std::size_t>(i)]) == AccumDay(aDate))
            return i;
    return -1;
}

int TChartDateValues::Add(TDateTime aDate)
{
    const int at = IndexOf(aDate);
    if (at >= 0)
        return at;
    // New days go to the end whatever their date, so the list is in order only after Sort.
    FDates.push_back(aDate);
    return Count() - 1;
}

void TChartDateValues::Insert(int aIndex, TDateTime aDate)
{
    // The index is clamped, so -1 inserts at the front and a too large one appends. Unlike Add,
    // this does not look for the same day, so the caller must know that the day is new.
    FDates.insert(FDates.begin() + std::clamp(aIndex, 0, Count()), aDate);
}

void TChartDateValues::Sort()
{
    std::stable_sort(FDates.begin(), FDates.end(), [](TDateTime a, TDateTime b) { return AccumDay(a) < AccumDay(b); });
}

void TAccountAccumBalances::Add(const TAccountAccumBalance& aItem)
{
    // The list is already in order before each call, so sorting is needed only when the new
    // entry's day is before the last one's. Entries of the same day stay in the order they were
    // added.
    const bool outOfOrder = !FItems.empty() && AccumDay(aItem.Date) - AccumDay(FItems.back().Date) < 0;
    FItems.push_back(aItem);
    if (outOfOrder)
        std::stable_sort(FItems.begin(), FItems.end(), [](const TAccountAccumBalance& a, const TAccountAccumBalance& b) {
            return AccumDay(a.Date) < AccumDay(b.Date);
        });
}

// ---------------------------------------------------------------- balances

void TAccountAccumInfo::AssignActWithBalances(TRetireAccount& aAct, TColor aColor, bool aIncludeRetireValues,
                                              const TChartDateValues& aDates)
{
    Name = aAct.Name();
    ChartColor = aColor;
    Balances.Clear();
    const TPreRetireValues& pre = aAct.PreRetireValues();
    const TPreRetireBalances& itemized = pre.ItemizedValues();
    const TPreRetireBalances& annual = pre.AnnualValues();
    const TActRetireMonths& months = aAct.MonthlyValues();
    for (int i = 0; i < aDates.Count(); ++i)
    {
        const TDateTime date = aDates.Items(i);
        Currency balance;
        // An account without itemized entries has no last entry to compare with and goes straight
        // to the distribution months, or to 0 when those are not wanted.
        if (itemized.Count() > 0 && AccumDay(date) <= AccumDay(itemized.Items(itemized.Count() - 1)->Date()))
        {
            const int at = annual.IndexOfDate(date);
            balance = at >= 0 ? annual.Items(at)->TotalBalance() : itemized.BalanceForDate(date);
        }
        else if (aIncludeRetireValues)
        {
            const int at = months.IndexOfDate(date);
            balance = at >= 0 ? months.Items(at)->Balance() : months.BalanceForDate(date);
        }
        // Each date adds exactly one entry, zero balances included, so with sorted dates an
        // entry's index is also its date's index.
        Balances.Add(balance.ToDouble(), date);
    }
}

TChartStairs::TStair& TChartStairs::Add(int aYIdx, int aSeries)
{
    auto it = std::find_if(FItems.begin(), FItems.end(), [&](const TStair& s) { return s.YIdx == aYIdx; });
    if (it == FItems.end())
    {
        FItems.push_back(TStair{aYIdx, {}});
        // Adding an item can move the vector's storage and invalidate the iterator, so it is taken
        // again. For the same reason the returned reference holds only until the next Add.
        it = FItems.end() - 1;
    }
    it->SeriesList.push_back(aSeries);
    return *it;
}

void CollectAccountDates(TChartDateValues& aDates, TRetireAccount& aAct, TDateTime aCutOff,
                         bool aShowUntilSecondRetire)
{
    const TPreRetireValues& pre = aAct.PreRetireValues();
    const TPreRetireBalances& annual = pre.AnnualValues();
    const TPreRetireBalances& itemized = pre.ItemizedValues();
    for (int i = 0; i < annual.Count(); ++i)
    {
        const TPreRetireBalance& entry = *annual.Items(i);
        // With annual totals 0, 0, 500, 700 only the 500 counts as a start; a later rise from 0
        // counts again.
        const bool fromNothing = i == 0 || annual.Items(i - 1)->TotalBalance() == Currency();
        if (fromNothing && entry.TotalBalance() > Currency())
        {
            // The area rises from the last itemized entry without a balance.
            const int at = itemized.IndexOfDate(entry.Date());
            // Index 0 has no earlier entry to start from, and -1 means that no itemized entry has
            // this date.
            if (at > 0)
            {
                int walk = at - 1;
                // With itemized totals 0, 0, 40, 90 and the start at index 3, the walk passes the
                // 40 and stops at index 1. It ends at index 0 at the latest, even if that entry
                // has a balance.
                while (walk >= 1 && itemized.Items(walk)->TotalBalance() > Currency())
                    --walk;
                aDates.Add(itemized.Items(walk)->Date());
            }
        }
        aDates.Add(entry.Date());
    }
    const TActRetireMonths& months = aAct.MonthlyValues();
    // The cutoff of -1 that BuildAccumChart passes when there is no spouse lies before the first
    // annual date, so the months then add nothing.
    if (!aShowUntilSecondRetire || annual.Count() == 0 || !(aCutOff > annual.Items(0)->Date()) ||
        months.Count() < 2 || !(months.Items(1)->Balance() > Currency()))
        return;
    for (int m = 1; m < months.Count(); ++m)
    {
        const TActRetireMonth& month = *months.Items(m);
        if (month.Balance() == Currency())
        {
            // Both dates are needed: the last month with a balance holds the area up, and the next
            // brings it to 0 within one month instead of sloping from the last annual date.
            aDates.Add(months.Items(m - 1)->Date());
            aDates.Add(month.Date());
            return;
        }
        // Tested after the zero balance, so an account that runs out exactly in the cutoff month
        // still gets its two dates.
        if (!(month.Date() < aCutOff))
            return;
    }
}

// ---------------------------------------------------------------- the chart

double TAccumChartModel::StackedMaximum() const
{
    std::size_t points = 0;
    for (const TAccumChartSeries& s : Series)
        points = std::max(points, s.Points.size());
    double top = 0;
    for (std::size_t i = 0; i < points; ++i)
    {
        double sum = 0;
        // Negative values are left out rather than subtracted: 300, -50 and 200 at one index give
        // 500. A series too short to have the index adds nothing.
        for (const TAccumChartSeries& s : Series)
            if (i < s.Points.size() && s.Points[i].Y > 0)
                sum += s.Points[i].Y;
        top = std::max(top, sum);
    }
    return top;
}

TAccumChartModel BuildAccumChart(TRetireCalcs& aCalcs, const TRetireAccounts& aActs, const TAccumChartOptions& aOptions)
{
    std::vector<TRetireAccount*> acts;
    for (int i = 0; i < aActs.Count(); ++i)
        acts.push_back(aActs.Items(i));
    return BuildAccumChart(aCalcs, acts, aOptions);
}

TAccumChartModel BuildAccumChart(TRetireCalcs& aCalcs, const std::vector<TRetireAccount*>& aActs,
                                 const TAccumChartOptions& aOptions)
{
    // Brings the projection up to date; the value itself is not needed.
    if (aCalcs.Dirty())
        aCalcs.RetireValues().SavingsNeededPreTax();
    const bool untilSecond = aOptions.ShowBalancesUntilSecondRetire;
    TAccumChartModel model;
    const TDateTime cutOff = untilSecond && aCalcs.HasSpouse() ? aCalcs.BothRetiredDate() : -1;
    for (TRetireAccount* act : aActs)
        CollectAccountDates(model.Dates, *act, cutOff, untilSecond);
    model.Dates.Sort();
    if (model.Dates.Count() == 1 || model.Dates.Count() == 2)
    {
        const QDate today = DateTimeToQDate(Date());
        const TDateTime monthEnd = EncodeDate(today.year(), today.month(), today.daysInMonth());
        // An area needs a second date to span, so the current month's end goes in front, but only
        // when it is before the first date; this keeps the list sorted and free of a repeated day.
        if (AccumDay(monthEnd) < AccumDay(model.Dates.Items(0)))
            model.Dates.Insert(0, monthEnd);
    }
    // Decided after the insertion above: a single date beyond this month has become two and draws
    // as areas, while one within this month stays a bar.
    model.Bars = model.Dates.Count() == 1;

    TChartStairs stairs;
    for (TRetireAccount* act : aActs)
    {
        TAccountAccumInfo info;
        const TColor color = aOptions.ActColor ? aOptions.ActColor(*act) : 0;
        info.AssignActWithBalances(*act, color, untilSecond, model.Dates);
        TAccumChartSeries series;
        series.Name = info.Name;
        series.Color = color;
        const int n = info.Balances.Count();
        for (int s = 0; s < n; ++s)
        {
            const TAccountAccumBalance& entry = info.Balances.Items(s);
            const double prev = s > 0 ? info.Balances.Items(s - 1).Balance : 0;
            const double next = s + 1 < n ? info.Balances.Items(s + 1).Balance : 0;
            const bool hasNext = s + 1 < n;
            TAccumChartPoint point{entry.Date, entry.Balance, false, AccumMonthYear(entry.Date)};
            // A zero next to a balance stays a real point so that the area can rise from it or
            // fall to it. Balances 0, 0, 500, 0, 0 give null, 0, 500, 0, null.
            if (!(entry.Balance > 0 || prev > 0 || next > 0))
            {
                point.Y = 0;
                point.Null = true;
            }
            series.Points.push_back(point);
            // Without the distribution months a balance that ends drops
            // straight down at its last date.
            if (!untilSecond && entry.Balance > 0 && hasNext && !(next > 0))
            {
                series.Points.push_back(TAccumChartPoint{entry.Date, 0, true, QString()});
                // The series is not yet in the model, so the present size is the index it is about
                // to get.
                stairs.Add(s, static_cast<int>(model.Series.size()));
            }
        }
        model.Series.push_back(std::move(series));
    }
    // From the last stair to the first, so that an earlier copy never moves
    // the point a later stair copies.
    for (int k = stairs.Count() - 1; k >= 0; --k)
    {
        const TChartStairs::TStair& stair = stairs.Items(k);
        for (int s = 0; s < static_cast<int>(model.Series.size()); ++s)
        {
            // A series listed in the stair made its own extra point when it was built and must not
            // get a second one.
            if (std::find(stair.SeriesList.begin(), stair.SeriesList.end(), s) != stair.SeriesList.end())
                continue;
            std::vector<TAccumChartPoint>& points = model.Series[static_cast<std::size_t>(s)].Points;
            if (stair.YIdx < 0 || stair.YIdx >= static_cast<int>(points.size()))
                continue;
            TAccumChartPoint copy = points[static_cast<std::size_t>(stair.YIdx)];
            // The label is cleared on the copy only, so the extra point does not repeat the month.
            copy.Label.clear();
            points.insert(points.begin() + stair.YIdx + 1, copy);
        }
    }
    return model;
}

TAccumRetireMarker AccumRetireMarker(const TRetireCalcs& aCalcs)
{
    TAccumRetireMarker marker;
    if (!aCalcs.HasSpouse() || !aCalcs.Client() || !aCalcs.Spouse())
        return marker;
    const TDateTime client = aCalcs.Client()->RetireDate();
    const TDateTime spouse = aCalcs.Spouse()->RetireDate();
    // Two retirements on the same day need no marker, whatever their times of day.
    if (AccumDay(client) == AccumDay(spouse))
        return marker;
    marker.Active = true;
    marker.Date = std::min(client, spouse);
    marker.Caption = client <= spouse ? u"Client's Retirement"_s : u"Spouse's Retirement"_s;
    return marker;
}

int AccumMarkerLeft(int aLineX, int aCaptionWidth, int aChartWidth)
{
    // With the line at 500, a caption 120 wide and a chart 520 wide, centring gives 440 but the
    // right edge allows only 380, so 380 is returned.
    return std::min(aLineX - aCaptionWidth / 2, aChartWidth - aCaptionWidth - 20);
}
