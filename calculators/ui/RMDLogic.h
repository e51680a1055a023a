#pragma once
// The RMD calculator window's own decisions, as plain functions so that
// tests take them without showing the window: which editors take input,
// how the deposit-increase editor reads for each method, the grid's
// columns and footer, the chart's points and which report graphic shows
// which series, and the printed prompt rows of an input group.
//
// The results themselves (year rows, summary, marks, axis texts) are the
// model's (calculators/RMDResults.h, calculators/RMDChart.h).
#include "calculators/ui/RMDChartView.h"
#include "engine/rules/RMDCalc.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TLayoutGroup;
struct TRMDYearRow;
template <class Row>
struct TColumn;

// Which account editors take input.
struct TRMDInputStates
{
    // Only a 403(b) account has a balance of 1986 to leave out.
    bool Dec311986BalanceEnabled = false;
    // Distributions taken this year once the client is of the RMD start
    // age at the end of this year; deposits before that.
    bool YTDDistributionsEnabled = false;
    bool DepositsEnabled = false;
};
TRMDInputStates RMDInputStates(bool aIs403bAct, Word aClientBirthYear, double aClientEOYAge);

// The deposit-increase editor for an increase method.
struct TIncreaseEditorSetup
{
    bool Enabled = false;
    QString DisplayFormat;
    int Decimals = 0;
    double Maximum = 0;
};
TIncreaseEditorSetup IncreaseEditorSetup(TIncreaseMethod aMethod);

// The year grid's columns (names of the year row's field table), in order,
// and the position of one of them.
const QStringList& RMDGridColumnNames();
int RMDGridColumn(const QString& aName);
std::vector<TColumn<TRMDYearRow>> RMDGridColumns();
// The columns shown only with a beneficiary, and the comparison's, which
// is never calculated and so never shown.
const QStringList& RMDBeneficiaryColumnNames();
const QStringList& RMDCompareColumnNames();
// The footer: the sum of the required distributions ("$#,0").
QString RMDTotalDistributionText(const std::vector<TRMDYearRow>& aYears);

// A year's point of the chart.
TRMDChartPoint RMDChartPoint(const TRMDYearRow& aYear, const QString& aAgeLabel, const QString& aMarkText);

// The series a report graphic shows, by its base and sub name:
// "imgRMDChart" the chart as shown (aShown), "imgRMD_Balances" the
// balances, "imgRMD_Dist" the distributions; none for another name.
std::optional<TRMDChartSeries> RMDGraphicSeries(const QString& aBaseName, const QString& aSubName,
                                                TRMDChartSeries aShown);

// The printed inputs of a group: each visible and enabled item, in the
// group's order; a check box gives its caption and "Yes" or "No", an
// editor its item's caption and its text; radio buttons are left out.
struct TRMDPromptItem
{
    QString Caption;
    QString Value;
};
std::vector<TRMDPromptItem> RMDGroupPromptItems(const TLayoutGroup* aGroup);
