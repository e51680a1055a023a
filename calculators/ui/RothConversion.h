#pragma once
// The Roth conversion calculator: TfrmCalcRothConversion is the calculator
// window the launcher opens (a tabbed child window of the main window); it
// embeds TfrmRothConversion, the working window with the inputs on the left
// and four result tabs ("Comparison", "Story Board", "Grid", "Q&A") on the
// right.
//
// The working window only moves values: its editors are bound to the
// client's inputs (TRothConversionInfo, stored as INI text by
// TRothConversionData), the model (TRothAnlaysisCalc) computes both
// scenarios, and the decisions of what shows live in RothConversionLogic.
// Changes are coalesced: a burst of edits within 25 ms recalculates once,
// a bracket slider 100 ms after its last movement.
//
//     RegisterRothConversionCalculator();                      // at start-up
//     auto* roth = new TfrmCalcRothConversion(master, mainWindow);  // the launcher
//     bool go = true;
//     roth->LoadClient(go);
#include "calculators/RothConversionInfo.h"
#include "calculators/RothConversionModel.h"
#include "calculators/ui/RothConversionLogic.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/SettingsBinder.h"

#include <QWidget>
#include <memory>

class QBarCategoryAxis;
class QCategoryAxis;
class QCheckBox;
class QChart;
class QChartView;
class QLabel;
class QSlider;
class QStackedBarSeries;
class QTabWidget;
class QTableView;
class QTextBrowser;
class QTimer;
class QToolButton;
class TCurrencyEdit;
class TDateEdit;
class TImageComboBox;
class TLayoutGroup;
class TPercentEdit;
class TRadioGroup;
class TSetupRothConversion;
class TSpinEdit;
class TdmRothCalcs;
class TRothConversionData;
struct TRothOverviewLine;
class TRothOverviewReport;
template <class Row>
class TColumnModel;

class TfrmRothConversion : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmRothConversion(QWidget* aParent = nullptr);
    ~TfrmRothConversion() override;

    // The stored inputs of a client (INI text; empty for a new client, whose
    // annual increase in AGI is the agent's default yearly raise).
    void LoadValues(const QString& aText);
    QString SaveValues();
    bool DataChanged() const { return FDataChanged; }

    TDateTime DOB() const { return FDOB; }
    // A date that differs in whole days recalculates.
    void SetDOB(TDateTime aValue);

    void PreparePrint();
    bool GetEnableReport(const QStringList& aProperties) const;
    // "RothConversion" (the chart) in the printing colours; "RothOverview"
    // (the storyboard) is drawn by the storyboard when it is joined.
    void GetReportGraphics(TPELXReportGraphics& aRGL);
    std::vector<TppDataPipeline*> ReportPipelines() const;
    void SkinChanged();

    // The editors' values into the model, the calculation and the display.
    void UpdateCalcs();
    // Which inputs show.
    void UpdateControls();
    void UpdateGrids();
    void UpdateStoryBoard();

    const TRothAnlaysisCalc& Calcs() const { return *FCalcs; }
    TRothConversionInfo& Info() { return FInfo; }
    const TRothStoryBoardPoints& StoryBoardPoints() const { return FStoryBoardPoints; }
    QChart* Chart() const;
    // How many calculations ran (each shown).
    int Calculations() const { return FCalculations; }
    // A recalculation waits for the end of a burst of changes.
    bool RecalculationPending() const;

    // Fired when the agent edited the date of birth.
    std::function<void()> OnDOBChanged;

private:
    void CreateInputs(TLayoutGroup* aParent);
    void CreateResults(QWidget* aParent);
    void CreateOptions(QWidget* aParent);
    TCurrencyEdit* AddBracket(TLayoutGroup* aGroup, const QString& aName, const QString& aField, QSlider*& aSlider);
    void ConnectInputs();
    // Marks the inputs changed and recalculates after 25 ms of quiet.
    void MarkChanged();
    void ShowInputs();
    void CreateChart(QChart* aChart);
    void FillChart();
    void UpdateQnA();
    void CalcOptionChanged();

    int FLoading = 1;
    bool FDataChanged = false;
    int FCalculations = 0;
    // Whole days; 1 January 1980 until a client's is known.
    TDateTime FDOB = 29221;
    TSetupRothConversion* FConfig = nullptr;
    std::unique_ptr<TSetupRothConversion> FOwnConfig;
    TRothConversionInfo FInfo;
    std::unique_ptr<TRothAnlaysisCalc> FCalcs;
    std::unique_ptr<TdmRothCalcs> FdmCalcs;
    TRothStoryBoardPoints FStoryBoardPoints;
    TSettingsBinder FBinder;
    TSettingsBinder FOptionsBinder;
    QTimer* FChangeTimer = nullptr;
    QTimer* FSliderTimer = nullptr;
    TColumnModel<TRothOverviewLine>* FOverview = nullptr;
    QStackedBarSeries* FChartSeries = nullptr;
    QBarCategoryAxis* FChartCategories = nullptr;
    QCategoryAxis* FChartValues = nullptr;
    TColumnModel<TRothAnalysisTime>* FDetail = nullptr;

    TLayoutGroup* lgInputs = nullptr;
    TDateEdit* dteDOB = nullptr;
    TCurrencyEdit* curActValue = nullptr;
    TCurrencyEdit* curNonDeductBalance = nullptr;
    TSpinEdit* spnGrowthYears = nullptr;
    TPercentEdit* curRothConvBonus = nullptr;
    TImageComboBox* icbConvertTimePeriod = nullptr;
    TSpinEdit* spnConvertYears = nullptr;
    TCurrencyEdit* curAnnualAmtToConvert = nullptr;
    TLayoutGroup* lgTaxesPaidBy = nullptr;
    TImageComboBox* icbTaxesPaidBy = nullptr;
    QCheckBox* chkNoPenalty = nullptr;
    QCheckBox* chkAGIKnown = nullptr;
    TImageComboBox* icbFedTaxTbl = nullptr;
    TCurrencyEdit* curAGI = nullptr;
    TPercentEdit* curAGICOLA = nullptr;
    TPercentEdit* curTaxTableCOLA = nullptr;
    QSlider* tbrStateTxBracket = nullptr;
    TCurrencyEdit* curStateTxBracket = nullptr;
    QSlider* tbrConversionTaxBracket = nullptr;
    TCurrencyEdit* curConversionTaxBracket = nullptr;
    QSlider* tbrPayoutTaxRate = nullptr;
    TCurrencyEdit* curPayoutTaxRate = nullptr;
    TPercentEdit* curIRAROR = nullptr;
    TPercentEdit* curRothROR = nullptr;
    TPercentEdit* curAfterTaxROR = nullptr;

    QWidget* lgError = nullptr;
    QLabel* lblError = nullptr;
    QTabWidget* tabResults = nullptr;
    QChartView* chrRothConvert = nullptr;
    QTableView* grdOverview = nullptr;
    QLabel* lblOverviewFooter = nullptr;
    QWidget* StoryBoardHost = nullptr;
    TRothOverviewReport* FStoryBoard = nullptr;
    QWidget* lgStoryBoardProblem = nullptr;
    QLabel* lblNotesHeader = nullptr;
    QLabel* lblNotes = nullptr;
    QTableView* grdDetail = nullptr;
    QLabel* lblDetailFooter = nullptr;
    QTextBrowser* tlQnA = nullptr;
    QToolButton* btnCalcOptions = nullptr;
    QToolButton* btnGridOptions = nullptr;
    QWidget* dpnlCalcOptions = nullptr;
    QWidget* dpnlGridOptions = nullptr;
    QCheckBox* chkShowTaxesPaidBy = nullptr;
    QCheckBox* chkShowConvertBonus = nullptr;
    QCheckBox* chkAllowFedAGITaxation = nullptr;
    TRadioGroup* rgGridValues = nullptr;
    QCheckBox* chkShowFooters = nullptr;
};

class TfrmCalcRothConversion : public TCalculateForm
{
    Q_OBJECT
public:
    static const TCalculateFormClass& CalcClass();

    explicit TfrmCalcRothConversion(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    ~TfrmCalcRothConversion() override;

    // ---- calculator hooks ----
    void LoadClient(bool& aContinue) override;
    void SaveClient() override;
    void CancelDataChanges() override;
    bool GetDataChanged() override;
    QString GetReportCaption() override;
    void SkinChanged() override;
    bool HasCapture() override { return true; }
    void GetCapture(TCaptureList& aCap) override;

    // ---- printing ----
    // The calculator's own reports, those the working copy can print.
    TPELXReportEnabled GetEnableReport(const QString& aReportType, const QString& aCategory, QString& aReportName,
                                       QStringList& aProperties) override;
    bool PreparePrint() override;
    void GetReportGraphics(TPELXReportGraphics& aRGL) override;
    std::vector<TppDataPipeline*> ReportPipelines() override;

    TfrmRothConversion& Working() const { return *FWorking; }

protected:
    void DoShow() override;

private:
    // The client's date of birth into the client's row of the main data
    // module, which the shell saves with the client.
    void WriteClientDOB();
    TDateTime ClientDOB() const;

    std::unique_ptr<TRothConversionData> FData;
    TfrmRothConversion* FWorking = nullptr;
};

// Adds the calculator to the calculator registry and its settings page to
// the settings pages (start-up), and takes the calculator out again (the
// end of a run).
void RegisterRothConversionCalculator();
void UnregisterRothConversionCalculator();
