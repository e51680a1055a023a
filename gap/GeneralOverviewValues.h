#pragma once
// The figures of the General Overview, each twice: for the first calendar
// year of retirement and as the monthly average over all of retirement.
// One routine builds them from the calculated case; the page lays them out
// on screen and the same rows fill the printed lines
// (FillGeneralOverviewLines), so that screen and paper cannot disagree.
// The thermometer's figures (how much of the income goal is funded) come
// from their own routine, because the funding-available mode searches the
// case and is dearer than the rest.
//
//     TGeneralOverviewTexts texts;          // names and captions of the page
//     TGeneralOverview values = BuildGeneralOverview(calcs, texts);
//     TGeneralOverviewChart chart = BuildGeneralOverviewChart(calcs, gscmPercentFunded);
//     FillGeneralOverviewLines(values, reportModule);
//
// A case without a first retirement year shows "N/A" in that column;
// missing fully funded dates read "N/A". Window thread only.
#include "core/PensionTypes.h"
#include "core/SetupPensionClass.h"
#include "core/types/Currency.h"

#include <QString>

#include <functional>
#include <vector>

class TRetireCalcs;
class TdmRetireGeneralOverview;

// What the page answers for the texts (the person's names and the savings
// captions, which follow the agent's settings and the loaded client).
struct TGeneralOverviewTexts
{
    // "Client" / "Spouse" when not set.
    std::function<QString(TClientSpouse)> FirstName;
    // The person whose savings figures are shown.
    TClientSpouse SavingsPerson = csClient;
    QString SavingsCaption = QStringLiteral("Additional Monthly Savings");
    // SavingsCaption + " Starting in 18 Months" and the like.
    QString SavingsStartCaption = QStringLiteral("Additional Monthly Savings Starting in 12 Months");
    int MonthsToWait = 12;
    // The additional-savings note when the two retirement dates differ;
    // empty when they do not.
    QString AddSavingsMsg;
    // The fully funded dates search the case through several projections:
    // a screen may leave them pending (GeneralOverviewPendingDate) and
    // fill them after it is shown (FillFullyFundedDates).
    bool FullyFundedDates = true;
};

// One row of the need or income lists.
struct TGeneralOverviewRow
{
    bool Heading = false;   // a person's first name above that person's rows
    QString Caption;        // as printed
    QString ScreenCaption;  // as shown; the printed caption when empty
    bool Indent = false;
    QString First = QStringLiteral("N/A");
    QString All;
    bool Plus = false;        // the last source before the total
    bool TotalLine = false;   // a rule above it
    bool Bold = false;
    QString Shown() const { return ScreenCaption.isEmpty() ? Caption : ScreenCaption; }
};

struct TGeneralOverview
{
    std::vector<TGeneralOverviewRow> Needs;
    QString AvgNeedAllYears = QStringLiteral("N/A");
    std::vector<TGeneralOverviewRow> Incomes;   // headings, sources; the plus on the last source
    TGeneralOverviewRow TotalIncome;
    TGeneralOverviewRow Shortfall;              // never below $0
    // The savings that close the gap: today, after the wait, and the lump
    // sums today and at retirement.
    QString SavingsCaption;
    QString SavingsStartCaption;
    QString SavingsMonthly;
    QString SavingsMonthlyAfterWait;
    QString LumpSumToday;
    QString LumpSumAtRetire;
    // The earliest fully funded retirement dates without more savings.
    bool TwoDates = false;
    QString FullyFundedCaption = QStringLiteral("Earliest Fully Funded Retirement Date without Additional Savings");
    QString FullyFundedClient = QStringLiteral("N/A");
    QString FullyFundedSpouse = QStringLiteral("N/A");
    // Footnotes.
    bool ExcessIncomeNote = false;
    QString AddIncomeNote;
};

// The thermometer: header, percent, the caption beside the arrow and the
// footer; or, when the funding search cannot reach the goal, the reason.
struct TGeneralOverviewChart
{
    bool Error = false;
    QString ErrorText;
    QString Header;
    int Percent = 0;
    QString TargetCaption;
    QString Footer;
};

// The notes' text when the distributions above the need are left out.
extern const char* const GeneralOverviewExcessIncomeNote;
// What a fully funded date reads until it is searched (UTF-8).
extern const char* const GeneralOverviewPendingDate;

TGeneralOverview BuildGeneralOverview(TRetireCalcs& aCalcs, const TGeneralOverviewTexts& aTexts);
// The earliest fully funded retirement dates into aValues; the search
// leaves the case to be calculated again on the next read.
void FillFullyFundedDates(TRetireCalcs& aCalcs, TGeneralOverview& aValues);
TGeneralOverviewChart BuildGeneralOverviewChart(TRetireCalcs& aCalcs, TGapShortfallCalcMethod aMethod);
// The thermometer's texts for a funded percent (percent funded, or the
// searched funding available) and the average shortfall, need and income.
TGeneralOverviewChart GeneralOverviewChartFor(double aFunded, Currency aShortfall, Currency aNeed, Currency aIncome,
                                              TGapShortfallCalcMethod aMethod);
// The printed lines of aValues into aModule (cleared first).
void FillGeneralOverviewLines(const TGeneralOverview& aValues, TdmRetireGeneralOverview& aModule);
