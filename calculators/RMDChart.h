#pragma once
// The decisions of the "RMD Hypothetical Cash Flow Analysis" chart, as
// functions of the year rows, so that the window only draws: the marker
// points, the balance series' mark texts and the axis titles and labels.
//
//   const TRMDChartMarkers markers = RMDChartMarkers(years, info.RetireAge, account.ClientsBirthYear());
//   series->setPointLabelsFormat(RMDMarkText(markers, i, account.ClientsBirthYear()));
//   axis->setTitleText(RMDBottomAxisTitle(beneShown));
#include <QString>
#include <vector>

struct TRMDYearRow;

// Points of the chart (indexes into the year rows); -1 for none.
struct TRMDChartMarkers
{
    // The year in which the retirement age is passed.
    int RetireIdx = -1;
    // One year after the year of turning the RMD start age.
    int RMDAgeIdx = -1;
    // The last year of the client's (beneficiary's) life expectancy, when
    // the schedule goes on after it.
    int ClientLifeExpIdx = -1;
    int BeneLifeExpIdx = -1;
};

TRMDChartMarkers RMDChartMarkers(const std::vector<TRMDYearRow>& aYears, int aRetireAge, int aClientBirthYear);

// The mark text of the balance at aIndex: "Retirement", "Year turn " and the
// start age, "Client's Life Expectancy", "Beneficiary's Life Expectancy",
// one line each where they fall; empty elsewhere.
QString RMDMarkText(const TRMDChartMarkers& aMarkers, int aIndex, int aClientBirthYear);

// "Client/Beneficiary's Age" when the beneficiary's years are shown, else
// "Client's Age".
QString RMDBottomAxisTitle(bool aBeneShown);
// By the active series: "Hypothetical Values" for both, "Hypothetical" over
// "Account Balance" or over "Distribution" for one; empty for none.
QString RMDLeftAxisTitle(bool aBalances, bool aDistributions);

// A left-axis label in dollars: "250,000" becomes "$250,000", whatever
// the axis maximum.
QString RMDLeftAxisLabel(const QString& aLabel, double aAxisMaximum);
// A bottom-axis label: a whole number is a point index and becomes the
// client's age of that year ("#0"), or with the beneficiary's years shown
// both ages joined by "/" ("--" for an age of 0 or below); past the years,
// and for a text that is no number, empty. A fraction stays as it is.
QString RMDBottomAxisLabel(const QString& aLabel, const std::vector<TRMDYearRow>& aYears, bool aBeneShown);
