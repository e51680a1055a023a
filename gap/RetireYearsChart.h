#pragma once
// What the Retirement Years page charts, without its widgets: for every
// period of retirement the income by account (or the income against the
// shortfall, or the balances), the shortfall and the need as the series of
// a multi-year stacked bar chart with its axis titles, labels, red captions
// and distribution-change bands; for one period the slices of its pie.
//
//     TRetireYearsChartOptions o;            // average monthly incomes by account
//     TRetireYearsChartData data(calcs, colourOf, &chartConfig);
//     TRetireYearsMultiChart chart = data.MultiYear(rvvIncomes, o);
//     int idx = 4;
//     TRetireYearsPie pie = data.SingleYear(rvvIncomes, idx, o);
//
// Amounts are dollars (doubles) as the chart draws them; a point that is no
// bar is empty (std::nullopt). The results of the case are read as they
// are: the caller recalculates first.
#include "core/SetupPensionClass.h"
#include "core/types/Currency.h"
#include "gap/DBCalcPages.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class TGapChartConfig;
class TRetireAccount;
class TRetireCalcs;
class TRetireValuesTimePeriod;
class TRetireValuesTimePeriods;

using TColor = int;   // $BBGGRR

enum TRetirementValuesView { rvvIncomes, rvvBalances, rvvBoth };
enum TRetireChartVertAxis { rvAvgMonthly, rvAnnual, rvMonthly };
enum TRetireChartLegendPos { rclpBottom, rclpRight, rclpTop, rclpLeft };

// "Average Monthly", "Annual", "Monthly".
QString RetireChartVertAxisWord(TRetireChartVertAxis aAxis);

struct TRetireYearsChartOptions
{
    TRetireChartVertAxis VertAxis = rvAvgMonthly;
    TRetireIncomesBottomAxisType HorzAxis = ribatAges;
    TRetireChartIncomeDisplay Display = rccByAct;
    bool Advanced = false;
    // "Include Income from Accounts Above the Client's Need".
    bool IncludeExcess = true;
    bool IncomeNeededLine = false;
    bool RedCaptions = false;
    bool AreaSeriesForBalances = false;
    bool HighlightDistChanges = false;
};

// The colour of the shortfall's outline when its brush is clear.
inline constexpr TColor ShortfallClearOutline = 8421504;
// The distribution-change bands: orange, half transparent.
inline constexpr TColor DistChangeBandColor = 33023;

struct TRetireYearsSeries
{
    QString Title;
    TColor Color = 0;
    bool Line = false;          // the need line; bars otherwise
    bool ClearBrush = false;    // the shortfall with a transparency above 99
    int Transparency = 0;       // percent
    TRetireAccount* Act = nullptr;   // the account of an account series
    std::vector<std::optional<double>> Values;
};

struct TRetireYearsMultiChart
{
    QString BottomTitle;
    QString LeftTitle;
    QStringList Labels;   // empty for a period without a label
    // Bars in stacking order, then the shortfall, then the need line.
    std::vector<TRetireYearsSeries> Series;
    // The periods whose labels turn red and bold.
    std::vector<int> RedPoints;
    // The periods that get a distribution-change band.
    std::vector<int> Bands;
};

struct TRetireYearsPieSlice
{
    QString Label;
    double Value = 0;   // whole dollars
    TColor Color = 0;
};

struct TRetireYearsPie
{
    QString Title;
    QString Subtitle;
    std::vector<TRetireYearsPieSlice> Slices;
    int DisplayYear = 0;   // the year of the period, for the editor
};

class TRetireYearsChartData
{
public:
    using TActColor = std::function<TColor(const TRetireAccount& aAct)>;
    // aChartConfig may be null (the default colours then).
    TRetireYearsChartData(TRetireCalcs& aRetireCalcs, TActColor aActColor, const TGapChartConfig* aChartConfig);

    // The period list shown: the monthly one for balances drawn as areas,
    // else by the vertical axis.
    TRetireValuesTimePeriods& DisplayPeriods(TRetirementValuesView aView, const TRetireYearsChartOptions& aOptions);
    // The bottom-axis label of period aIdx of aPeriods.
    QString PeriodLabel(int aIdx, const TRetireValuesTimePeriod& aPeriod, const TRetireYearsChartOptions& aOptions,
                        bool aMonthlyPeriods) const;
    // "Client's Age" for ages without a spouse, else the axis choice's title.
    QString BottomTitle(const TRetireYearsChartOptions& aOptions) const;
    TRetireYearsMultiChart MultiYear(TRetirementValuesView aView, const TRetireYearsChartOptions& aOptions);
    // aYearIdx is lowered to the last period when beyond it.
    TRetireYearsPie SingleYear(TRetirementValuesView aView, int& aYearIdx, const TRetireYearsChartOptions& aOptions);

    // The income of an account in a period as every chart of the page reads
    // it: after-tax, transfers out left aside.
    static double AccountIncome(const TRetireValuesTimePeriod& aPeriod, const TRetireAccount* aAct,
                                bool aIncludeExcess);
    static double TotalIncome(const TRetireValuesTimePeriod& aPeriod);
    // The shortfall bar of a period: in the chart by account from one
    // dollar on (and only a drawn bar turns its caption red); in the
    // simplified chart from five cents on, its caption red from there too,
    // so that a small shortfall is seen where the income is one bar.
    static std::optional<double> ByActShortfallPoint(Currency aShortfall);
    static std::optional<double> SimplifiedShortfallPoint(Currency aShortfall);
    static bool SimplifiedShortfallRed(Currency aShortfall);

private:
    TColor ChartColor(int aKind) const;

    TRetireCalcs& FRetireCalcs;
    TActColor FActColor;
    const TGapChartConfig* FChartConfig;
};
