#pragma once
// What the Gap Analysis result pages share without their windows: the kinds
// of page, the image sizes, the axis choices of their income charts, and the
// rule that turns the page registry and the agent's page settings into the
// tabs of one Duruz Edi window.
#include "core/DBCalcPageClasses.h"

#include <QLatin1String>
#include <QString>
#include <array>
#include <vector>

class TPensionAnalysisWindows;

// The kind of a result page (ClassPageType).
enum TGapPageType
{
    gptOverview,
    gptGeneralOverview,
    gptPensionMax,
    gptPaycheck,
    gptSOR,
    gptMedicare,
    gptLifeIns,
    gptFEGLI,
    gptFedLTC,
    gptHealthIns,
    gptDBYOSCost,
    gptDBTotalCostOfOption,
    gptDBOptionsAtAges,
    gptContribAnalysis,
    gptBudget,
    gptRetireBalances,
    gptActAccum,
    gptAllocActs,
    gptAvgValues,
    gptRetireYears,
    gptTSPSummary,
    gptTaxation,
    gptSolutions,
    gptSSDetails,
    gptScenarios,
    gptDBPlanAnalysis,
    gptDBPlanValue,
    gptDebugMonthlyValues,
    gptDebugDatasets,
    gptDebugActValues,
    gptDebugActValuesChart,
    gptDebugTaxBrackets,
    gptDebugAccumTest
};
inline constexpr int GapPageTypeHigh = gptDebugAccumTest;

// The size for which a page names its image.
enum TCalcImageSize { cis16x16, cis32x32, cis48x48, cis128x128 };
// aBase with the size: "OVERVIEW_16", "OVERVIEW_32", "OVERVIEW_48",
// "OVERVIEW_128".
QString CalcImageName(const QString& aBase, TCalcImageSize aSize);
// Which savings solutions a page is asked about: its comparison values or
// its controls.
enum TValueSetFor { vsfComparison, vsfControls };
// Whether a page is asked about the screen or a report.
enum TPensionActionState { pasDisplay, pasPrinting };
// The horizontal axis of the pages' income charts.
enum TRetireIncomesBottomAxisType { ribatDate, ribatAges, ribatCalendarYear, ribatRetireYear };
// "Date", "Client/Spouse's Age", "Calendar Year", "Retirement Year".
extern const std::array<QLatin1String, 4> RetireIncomesBottomAxisCaption;

// The page classes a Duruz Edi window makes tabs for, in tab order: the
// agent's windows in their stored order (shown ones first, then by sort
// order; aWindows itself is not reordered), each whose class is registered,
// visible, not for the advanced calculation only, not a debug page unless
// aDebug, and either required or shown. Each required page moves to the
// first tab as it is added, so of two required pages the later one leads.
std::vector<const TDBCalcPageClass*> CalcPagesToShow(const TPensionAnalysisWindows& aWindows,
                                                     const TfrmDBCalcBaseFrameClasses& aClasses, bool aDebug);
