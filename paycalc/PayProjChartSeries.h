#pragma once
// The series of the paycheck projection's accumulation and distribution
// charts, without widgets: from the projection case's accounts (their
// pre-retirement values) and its monthly and annual retirement periods, the
// stacked areas of the combined chart, of the accumulation chart and of the
// distribution chart, with their names, colours, points and axis labels,
// and the retirement markers with the payout note.
//
//     TPayProjChartData data = BuildPayProjChartData(calcs.RetireValues(), *calcs.Client(),
//                                                    setup.Projection(), options, roleOf, gradient);
//     for (const TPayProjChartSeries& s : data.OneChart) ... s.Points ...
//
// Only active defined-contribution and cash-value accounts are charted
// (savings accounts, optionally as one "Other Savings" series); a point
// marked Null ends or interrupts its area. Balances are dollars; X is the
// point's date (a day number).
#include "paycalc/PayProjPagesLogic.h"

#include "core/types/DateTime.h"

#include <QString>
#include <functional>
#include <vector>

class TRetireAccount;
class TRetirePersonBase;
class TRetireSavingValues;

struct TPayProjChartPoint
{
    TDateTime X = 0;
    double Y = 0;
    QString Label;
    bool Null = false;
};

struct TPayProjChartSeries
{
    QString Name;
    TPayColor Color = 0;
    std::vector<TPayProjChartPoint> Points;
};

struct TPayProjChartData
{
    std::vector<TPayProjChartSeries> OneChart;
    std::vector<TPayProjChartSeries> Accum;
    std::vector<TPayProjChartSeries> Dist;
    // The retirement line's date, 0 when nothing is charted.
    TDateTime RetireDate = 0;
    // The middle of retirement for the payout note; 0 without a note.
    TDateTime MidRetireDate = 0;
    QString PayoutNote;
    // The colours the array was made of.
    int ArrayColorCount = 0;
};

struct TPayProjChartOptions
{
    bool GroupSavings = true;
    bool GroupDist = true;
    // The first label of the horizontal axis (PayProjAxisStart).
    int AxisStart = 1;
};

// The account's chart role: 0 the primary plan, 1 its Roth part, 2 the
// secondary plan, 3 its Roth part; any other number for other accounts.
using TPayProjChartRole = std::function<int(TRetireAccount* aAccount)>;
// aCount colours evenly from aFrom to aTo (the windows' colour blend).
using TPayProjColorRange = std::function<std::vector<TPayColor>(TPayColor aFrom, TPayColor aTo, int aCount)>;

// Projects first when the values are out of date.
TPayProjChartData BuildPayProjChartData(TRetireSavingValues& aValues, TRetirePersonBase& aClient,
                                        const TPayProjSetup& aSetup, const TPayProjChartOptions& aOptions,
                                        const TPayProjChartRole& aRoleOf, const TPayProjColorRange& aColors);
