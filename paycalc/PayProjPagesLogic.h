#pragma once
// The decisions of the paycheck projection's result pages, without widgets:
// the cost-of-waiting page (its waiting-time texts, chart measures, titles
// and report pictures), the accumulation and distribution grids (their
// columns by employer, cell texts, summary rows) and the accumulation and
// distribution charts (colours of the account series, axis labels, the
// retirement-income note).
//
// A projection of bad input may still hand a page a value that is no
// number; a page shows such a value as "N/A" (texts) or 0 (chart points),
// never as "nan" or "inf".
//
//     const QString wait = CTWWaitText(1.5);                       // "1½"
//     const double bar = PayProjChartValue(row.AvgPayout());      // 0 for NaN
#include "paycheck/PaySetup.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cmath>
#include <vector>

class TEmployer;
class TPaycheck;

// ---------------------------------------------------------------- values

// A value fit to show: aValue, or 0 when it is no finite number.
inline double PayProjChartValue(double aValue)
{
    return std::isfinite(aValue) ? aValue : 0;
}
// Money without cents ("$1,250"; "-$40"); "N/A" for a value that is no
// finite number.
QString PayProjMoneyText(double aValue);
// A percent with at most aDecimals decimals, trailing zeros trimmed
// ("-1%", "12.5%"); "N/A" for a value that is no finite number.
QString PayProjPercentText(double aValue, int aDecimals);

// ---------------------------------------------------------------- cost of waiting

// The grid's waiting time: "Today" for 0; halves, quarters and three
// quarters as "½", "1½", "2¼", "3¾" (within 0.0099); any other value with
// at most 4 decimals.
QString CTWWaitText(double aYearsToWait);
// The chart's label: "Today" when not positive, else at most 2 decimals.
QString CTWChartLabel(double aYearsToWait);
// The left-axis title of a measure on screen or in a report ("\r" read as
// a line break: the titles carry "\n").
QString CTWMeasureTitle(TCostToWaitDisplayData aMeasure, bool aReport);
// The six screen titles in measure order (the settings menu's entries).
QStringList CTWMeasureTitles();

// The measure of a report picture: "PayProjCTW_Balance" and
// "PayProjCTW_Income" follow the settings; four names stand for their own
// measure. False for any other name (another page's picture).
bool ResolveCTWGraphic(const QString& aName, TCTWBalanceChart aBalanceChart, TCTWIncomeChart aIncomeChart,
                       QString& aResolvedName, TCostToWaitDisplayData& aMeasure);

// The grid's columns, by item.
enum TCTWGridItem
{
    ctwgiYears = 0,
    ctwgiActValue = 1,
    ctwgiActValueChangeDollar = 2,
    ctwgiActValueChangePercent = 3,
    ctwgiAvgPayout = 4,
    ctwgiAvgPayoutChangeDollar = 5,
    ctwgiAvgPayoutChangePercent = 6
};
inline constexpr int CTWGridItemCount = 7;

// A cost-of-waiting row's measure (any row type with the record's getters).
template <class TRow>
double CTWMeasureValue(const TRow& aRow, TCostToWaitDisplayData aMeasure)
{
    switch (aMeasure)
    {
    case ctwddActValue: return aRow.ActBalance();
    case ctwddActValueChangeDollar: return aRow.BalanceDollarChange();
    case ctwddActValueChangePercent: return aRow.BalancePercentChange();
    case ctwddAvgPayout: return aRow.AvgPayout();
    case ctwddAvgPayoutChangeDollar: return aRow.PayoutDollarChange();
    case ctwddAvgPayoutChangePercent: return aRow.PayoutPercentChange();
    }
    return 0;
}

// The grid's text of a cell: the first row is not compared with itself
// ("N/A" in the change columns); an item outside the columns gives null.
template <class TRow>
QVariant CTWCellText(const TRow& aRow, bool aFirstRow, int aItem)
{
    const bool change = aItem == ctwgiActValueChangeDollar || aItem == ctwgiActValueChangePercent ||
                        aItem == ctwgiAvgPayoutChangeDollar || aItem == ctwgiAvgPayoutChangePercent;
    if (aFirstRow && change)
        return QStringLiteral("N/A");
    switch (aItem)
    {
    case ctwgiYears: return CTWWaitText(aRow.YearsToWait());
    case ctwgiActValue: return PayProjMoneyText(aRow.ActBalance());
    case ctwgiActValueChangeDollar: return PayProjMoneyText(aRow.BalanceDollarChange());
    case ctwgiActValueChangePercent: return PayProjPercentText(aRow.BalancePercentChange(), 1);
    case ctwgiAvgPayout: return PayProjMoneyText(aRow.AvgPayout());
    case ctwgiAvgPayoutChangeDollar: return PayProjMoneyText(aRow.PayoutDollarChange());
    case ctwgiAvgPayoutChangePercent: return PayProjPercentText(aRow.PayoutPercentChange(), 1);
    default: return QVariant();
    }
}

// ---------------------------------------------------------------- grids

// Which optional columns of the two grids are shown, and their captions.
struct TPayProjGridColumns
{
    bool TSAHasER = false;         // the TSA menu section is shown
    bool TSASeparate = false;      // EE and ER columns instead of the total
    bool TSARoth = false;
    bool Has457 = false;
    bool Four57HasER = false;
    bool Four57Separate = false;
    bool Four57Roth = false;
    QString TSAName;
    QString Four57Name;
};
// From the employer of the active paycheck and the two "Show Employee and
// Employer Deposits Separately" checks; no employer shows the TSA total.
TPayProjGridColumns PayProjGridColumns(const TEmployer* aEmployer, bool aTSASeparateChecked,
                                       bool a457SeparateChecked);

// "Now" (accumulation) or "Retirement" (distribution) for record 0, else
// the record's number.
QString PayProjYearLabel(int aRecord, bool aDistribution);
// A money cell "$,0;-$,0"; empty for a zero in the first row's deposit or
// distribution columns (aBlankZero).
QString PayProjGridMoney(double aValue, bool aBlankZero);

// ---------------------------------------------------------------- charts

// The kinds of account the charts page meets, as the colour array counts
// them.
enum TPayProjChartAccountKind
{
    ppcakSavings = 0,      // an other savings account
    ppcakCashValue = 1,    // any other cash-value account (the Roth companions)
    ppcakDC = 2,           // a defined-contribution account
    ppcakOther = 3         // not charted
};
// The colours of the array: one per charted account (all savings accounts
// one when grouped), one fewer when the primary account is highlighted,
// one more for the grouped distribution series.
int PayProjCountArrayColors(const std::vector<TPayProjChartAccountKind>& aAccounts, bool aGroupSavings,
                            TPayProjHighlightOption aHighlight, bool aGroupDist);

// The first aCount colours of an even gradient in the order the series
// take them: the lower half and the upper half interleaved (0, h, 1, h+1,
// ... with h the half rounded up), so that series next to each other stand
// half the gradient apart instead of one step; the colours after aCount
// keep their places.
void PayProjSpreadColors(std::vector<TPayColor>& aColors, int aCount);

// Chart roles of the accounts (the savings accounts take role 5).
inline constexpr int PayProjSavingsRole = 5;
// The colour of an account's series. With the array method the primary
// account (role 0) takes the highlight colour when highlighted, and every
// other account the next array colour (aArrayIndex advances; past the end
// the last colour); with custom colours the role's colour, a savings
// account's the other-account colour at aSavingsIndex mod the count.
TPayColor PayProjSeriesColor(const TPayProjSetup& aSetup, int aRole, int aSavingsIndex,
                             const std::vector<TPayColor>& aArray, int& aArrayIndex);
// The colour of the grouped "Distribution" series.
TPayColor PayProjGroupedDistColor(const TPayProjSetup& aSetup, const std::vector<TPayColor>& aArray);

// The first label of the horizontal axis: 1 for year numbers, the client's
// age at the end of aCurrentYear, or aCurrentYear itself.
int PayProjAxisStart(TPayProjChartHortzAxisTitleType aType, int aAgeAtYearEnd, int aCurrentYear);
// The bottom-axis titles.
QString PayProjAxisTitle(TPayProjChartHortzAxisTitleType aType);
// The label of an annual point: its number as text, but empty for a
// partial year (aEmptyUnlessDecember and a month other than December).
QString PayProjPointLabel(int aNumber, bool aEmptyUnlessDecember, int aMonth);

// The note on the payout: "Account(s) pay approximately\n<p>% of income
// level at retirement.", with p the after-tax income of a retirement
// month over the prorated monthly income at retirement; empty when that
// income is not positive or the share is no finite number.
QString PayProjPayoutNote(double aAfterTaxIncome, double aProratedMonthlyIncome);

// Where an annotation of aWidth x aHeight stands (left, top) by the date's
// pixel aX: centred on it (kept aWidth + 5 from the right edge aChartWidth)
// or 5 pixels beside it; aFraction of the way down from the axis maximum's
// pixel aTop to the minimum's aBottom.
QPoint PayProjAnnotationPos(bool aCentred, double aFraction, int aX, int aWidth, int aHeight, int aChartWidth,
                            int aTop, int aBottom);
