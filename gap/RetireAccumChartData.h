#pragma once
// What the account accumulation chart draws, without the chart: one stacked
// series per account over one list of dates, how each account's balance
// grows until retirement and, optionally, how it runs down through the
// distribution months until both spouses are retired.
//
//     TAccumChartOptions options;
//     options.ShowBalancesUntilSecondRetire = true;
//     TAccumChartModel model = BuildAccumChart(calcs, accounts, options);
//     model.Bars;            // one date only: stacked bars, else areas
//     model.Series[0].Points // x = date, y = balance, null points leave gaps
//
// A balance that falls to nothing while the distribution months are not
// shown gets a second null point at the same date, so that the area drops
// straight down; every other series gets a copy of its own point at that
// index ("stairs"), so that all series keep the same count of points and
// stay stacked on one another.
//
// The marker of the first retirement (AccumRetireMarker) stands at the
// earlier of two different retirement dates of a couple.
//
// Model code (QtCore only); the accounts are read, never changed.
#include "core/types/DateTime.h"

#include <QString>
#include <functional>
#include <vector>

class TRetireAccount;
class TRetireAccounts;
class TRetireCalcs;

using TColor = int;   // $BBGGRR

// The dates of the chart, one per calendar day.
class TChartDateValues
{
public:
    // The first entry on the same calendar day; -1 when none.
    int IndexOf(TDateTime aDate) const;
    // The index of the day, appended when new.
    int Add(TDateTime aDate);
    void Insert(int aIndex, TDateTime aDate);
    // Ascending by whole day.
    void Sort();
    int Count() const { return static_cast<int>(FDates.size()); }
    TDateTime Items(int aIndex) const { return FDates.at(static_cast<std::size_t>(aIndex)); }
    void Clear() { FDates.clear(); }

private:
    std::vector<TDateTime> FDates;
};

struct TAccountAccumBalance
{
    TDateTime Date = 0;
    double Balance = 0;
};

// Kept in date order: an entry dated before the last one sorts the list.
class TAccountAccumBalances
{
public:
    void Add(const TAccountAccumBalance& aItem);
    void Add(double aBalance, TDateTime aDate) { Add(TAccountAccumBalance{aDate, aBalance}); }
    int Count() const { return static_cast<int>(FItems.size()); }
    const TAccountAccumBalance& Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TAccountAccumBalance> FItems;
};

// One account's balances at the chart's dates.
class TAccountAccumInfo
{
public:
    QString Name;
    TAccountAccumBalances Balances;
    TColor ChartColor = 0;

    // Name and colour from the account; then for each date the balance:
    // up to the last itemized entry the annual entry of that date (the
    // itemized balance for the date when no annual entry has it); later,
    // with aIncludeRetireValues, the distribution month of that date (the
    // months' balance for the date when none is of that date); later
    // without it, 0.
    void AssignActWithBalances(TRetireAccount& aAct, TColor aColor, bool aIncludeRetireValues,
                               const TChartDateValues& aDates);
};

// The points that already have their extra copy at a point index.
class TChartStairs
{
public:
    struct TStair
    {
        int YIdx = 0;
        std::vector<int> SeriesList;   // series indexes
    };
    // The stair of that index (made when none is) with the series added.
    TStair& Add(int aYIdx, int aSeries);
    int Count() const { return static_cast<int>(FItems.size()); }
    const TStair& Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }

private:
    std::vector<TStair> FItems;
};

// Adds the account's dates: where a balance starts from nothing, the date
// of the last itemized entry without a balance before it; every annual
// date; and, when aShowUntilSecondRetire and the distribution months run
// with a balance, the month before the balance reaches 0 and that month
// (nothing when a month on or after aCutOff still has a balance).
void CollectAccountDates(TChartDateValues& aDates, TRetireAccount& aAct, TDateTime aCutOff,
                         bool aShowUntilSecondRetire);

struct TAccumChartPoint
{
    TDateTime X = 0;
    double Y = 0;
    bool Null = false;   // a gap: no balance here nor on either side
    QString Label;       // "mm/yyyy"; empty for a stair's extra point
};

struct TAccumChartSeries
{
    QString Name;
    TColor Color = 0;
    std::vector<TAccumChartPoint> Points;   // ordered by X
};

struct TAccumChartModel
{
    bool Bars = false;   // one date: stacked bars; otherwise stacked areas
    TChartDateValues Dates;
    std::vector<TAccumChartSeries> Series;
    // The highest stacked total of one date, 0 without points.
    double StackedMaximum() const;
};

struct TAccumChartOptions
{
    bool ShowBalancesUntilSecondRetire = true;
    // Each account's series colour; 0 without one.
    std::function<TColor(TRetireAccount&)> ActColor;
};

// The chart of the accounts, in their order. Today (the program's clock)
// decides whether the month's end goes in front of a list of one or two
// dates.
TAccumChartModel BuildAccumChart(TRetireCalcs& aCalcs, const TRetireAccounts& aActs,
                                 const TAccumChartOptions& aOptions);
TAccumChartModel BuildAccumChart(TRetireCalcs& aCalcs, const std::vector<TRetireAccount*>& aActs,
                                 const TAccumChartOptions& aOptions);

// The marker of the first retirement: shown only for a couple with two
// different retirement dates, at the earlier one.
struct TAccumRetireMarker
{
    bool Active = false;
    TDateTime Date = 0;
    QString Caption;   // "Client's Retirement" or "Spouse's Retirement"
};
TAccumRetireMarker AccumRetireMarker(const TRetireCalcs& aCalcs);

// The left edge of the marker's caption: centred on the line at aLineX, but
// never closer than 20 pixels to the chart's right edge.
int AccumMarkerLeft(int aLineX, int aCaptionWidth, int aChartWidth);
