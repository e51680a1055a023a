#pragma once
// The "Retirement Solutions" result page of the Duruz Edi window: one bar
// chart of the additional savings per period that close the retirement gap,
// one bar per variation of the solution in focus (the "Active Comparison"
// box). A click on a bar keeps its variation in the case and tells the
// window through OnCalcValueChanged (pcvaAssignFromClass with the
// solution), which copies the changed values into its editors and
// refreshes its pages. The side panel "Chart Configuration" holds the chart
// options, the solutions to print and the DB options limit.
//
//     RegisterDBCalcSavingsAnalysis();       // start-up, before the gap settings
//     page->UpdateDisplay(pasDisplay);        // rebuilds the chart
//
// The arithmetic is the savings solutions' (gap/SavingsSolutions.h).
// Window thread only.
#include "gap/SavingsAnalysisPrint.h"
#include "gap/SavingsSolutions.h"
#include "gap/ui/DBCalcBase.h"

#include <QList>
#include <QSize>

#include <memory>

class QBarCategoryAxis;
class QBarSet;
class QChart;
class QChartView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QSpinBox;
class QStackedBarSeries;
class QValueAxis;
class TImageComboBox;

class TfrmDBCalcSavingsAnalysis : public TfrmDBCalcBaseFrame
{
    Q_OBJECT
public:
    TfrmDBCalcSavingsAnalysis(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                              TdmDBCalcs* aPenCalcs);
    ~TfrmDBCalcSavingsAnalysis() override;

    static int ClassPageOrder() { return 30; }
    static QString ClassPageName();
    static QString ClassDescrip();
    static TGapPageType ClassPageType() { return gptSolutions; }
    static QString ImageName(TCalcImageSize aSize);
    static QString CalcReportPageName();
    int HelpContext() const { return Advanced() ? 53200 : 1113; }

    bool UsesDockSite() override { return true; }
    bool AllowCS() override { return true; }
    bool HasCapture() override { return true; }
    // The chart, as "Savings Solution".
    void GetCapture(TCaptureList& aCap) override;
    TRetireSavingsSolutionSet GetConfigurableControls(TValueSetFor aFilter) override;
    TRetireSavingsSolution FocusedComparison() override { return GetActiveComparison(); }
    void UpdateDisplay(TPensionActionState aState) override;
    void LoadSettings() override;
    // Makes the printed charts: for the client and then the spouse, each
    // solution the person has and the agent prints, in print order, with
    // its title, paragraph and picture; then the data module's record
    // counts and a fresh calculation. The screen's chart comes back
    // however the loop ends.
    void BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo) override;
    void AfterPrint(QObject* Sender) override;
    // "Gap_SavingsAnalysis" draws the current solution, "..._<report key>"
    // that solution (adding a client chart for it when none is printed).
    bool GetReportGraphic(TPELXReportGraphic& aRG) override;
    // A report marked "GAP_SAVINGSANALYSIS_ONECHART" only when the settings
    // allow the one-chart report.
    bool ShowReport(const QStringList& aProperties) override;

    // The solution in the Active Comparison box; the DB and DC solutions
    // fall back to Cost of Waiting for a person without such a plan.
    TRetireSavingsSolution GetActiveComparison();
    // Selects aSolution in the box when it is offered.
    void SetActiveComparison(TRetireSavingsSolution aSolution);
    // Refills the Active Comparison box with the person's solutions.
    void FillComparisonList();
    // Rebuilds the chart for the screen or for printing.
    void UpdateSavingsChart(bool aPrinting);
    // Applies the variation of bar aIndex (the bar series' click).
    void SavingsBarClick(int aIndex);

    // The working person: the printed one while printing.
    TClientSpouse WorkingCS() const { return FPrinting ? FcsPrinting : FClientSpouse; }
    const TSavingsSolutionChart& SolutionChart() const { return *FSolutions; }
    const TSavingsChartComparisonList& Comparisons() const { return FSolutions->Comparisons(); }
    const QStringList& BottomMarks() const { return FBottomMarks; }
    QChart* Chart() const;
    QString FootText() const { return FFootText; }
    TdmDBCalcSavingsAnalysis& dmCalcSA() const { return *FdmCalcSA; }
    // The printed pictures' size in pixels (drawn at twice the size).
    QSize PrintPictureSize() const { return FPrintPictureSize; }
    void SetPrintPictureSize(const QSize& aValue) { FPrintPictureSize = aValue; }

    TImageComboBox* icbComparison = nullptr;
    QChartView* chrtSavingsNeeded = nullptr;
    QLabel* lliAddSavingsNote = nullptr;
    QCheckBox* chkView3D = nullptr;
    QCheckBox* chkColorEachBar = nullptr;
    QSpinBox* seMaxOptions = nullptr;
    QCheckBox* chkShowPennies = nullptr;
    QGroupBox* gbPrintItems = nullptr;
    QGroupBox* gbDBOptions = nullptr;

private:
    void CreateConfigPanel();
    void PrintItemClick(QCheckBox* aBox, TRetireSavingsSolution aSolution);
    void UpdateDBOptionsGroup();
    bool PrintFlag(TRetireSavingsSolution aSolution) const;

    QString SolutionDescription(TRetireSavingsSolution aSolution, TClientSpouse aCS, bool aBelow);
    void PrintCharts();

    std::unique_ptr<TSavingsSolutionChart> FSolutions;
    std::unique_ptr<TdmDBCalcSavingsAnalysis> FdmCalcSA;
    QSize FPrintPictureSize{720, 192};
    QStringList FBottomMarks;
    QString FFootText;
    QStackedBarSeries* FbarsSavingsPercent = nullptr;
    QBarCategoryAxis* FAxisX = nullptr;
    QValueAxis* FAxisY = nullptr;
    TRetireSavingsSolution FChartSolution = cvWaiting;
    bool FColorEachBarDifferently = false;
    bool FPrinting = false;
    // The printed chart whose bars are being drawn; null when the bars are
    // kept nowhere (a chart already printed, drawn again as a graphic).
    TRetirementScenario* FPrintingChart = nullptr;
    TClientSpouse FcsPrinting = csClient;
    bool FOneInflation = true;
    int FLoading = 0;
    QList<QCheckBox*> FPrintItems;
    TDockPanel* FdpnlChartConfig = nullptr;
};

// Registers the page class (order 30) with the result pages.
void RegisterDBCalcSavingsAnalysis();
