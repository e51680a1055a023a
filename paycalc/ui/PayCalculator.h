#pragma once
// TfrmPayCalc: the "Paycheck" calculator, a tabbed child window of the main
// window. The left column edits the active person's current paycheck
// (TframePaycheckData); the rest compares it with up to two proposals
// (TframePayCalcs). The window keeps the two consistent: an edit of the
// current paycheck makes the person's proposals copies of it again, input
// errors hide the comparison and list themselves, the configuration menu
// changes tax years, state tables, fund types, employer prompts and the pay
// count. The decisions are PayCalcWindowLogic.h and PayConfigMenuLogic.h;
// the paychecks are loaded and stored by the paycheck data module.
//
//     RegisterPaycheckCalculator();                       // at start-up
//     auto* window = new TfrmPayCalc(master, mainWindow); // the launcher does this
//     bool go = true;
//     window->LoadClient(go);
#include "core/PensionTypes.h"
#include "paycalc/PayCalcPrint.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/PaySetup.h"
#include "shell/forms/CalcForm.h"

#include <QStringList>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class TPELXBaseForm;
class TPaySetup;
class TPayPrintConfig;
class TdmEmployer;
class TdmPayCalc;
class TframePayCalcs;
class TframePaycheckData;
class TfrmPaycheckProjections;
class TfrmPaycheckCharts;
class Tfrm1040Analysis;

void RegisterPaycheckCalculator();
void UnregisterPaycheckCalculator();

class TfrmPayCalc : public TCalculateForm
{
    Q_OBJECT
public:
    static const TCalculateFormClass& CalcClass();
    static constexpr int HelpContext = 7700;
    static constexpr unsigned PaycheckContextColor = 33023;

    explicit TfrmPayCalc(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    ~TfrmPayCalc() override;

    // ---- calculator hooks ----
    void LoadClient(bool& aContinue) override;
    void BeforeSave() override;
    void SaveClient() override {}
    void CancelDataChanges() override;
    void ClearDataChangeFlag() override { FDataChanged = false; }
    bool GetDataChanged() override { return FDataChanged; }
    int GetActiveEmployerFileID() override;
    unsigned GetContextColor() override { return PaycheckContextColor; }
    QString GetDefaultSetup() override { return QStringLiteral("Paycheck:Calculator"); }
    QString GetReportCaption() override { return QStringLiteral("Paycheck Analysis"); }
    void EmployerFileChanged(int aEmployer_ID) override;
    void CustomPlansChanged() override;
    void SetupDataChanged(TSetupChangedDataSet aDataChanged) override;
    void AfterCreate() override;
    // ---- printing: the paycheck reports ----
    // Which catalogue reports the current view offers (PayCalcPrint.h).
    TPELXReportEnabled GetEnableReport(const QString& aReportType, const QString& aCategory, QString& aReportName,
                                       QStringList& aProperties) override;
    bool GetHasPrintConfig() override { return true; }
    // The "Federal 1040 Report" options while the Form 1040 view shows and
    // the inherited options left the group empty.
    void ConfigPrintOptions(TLayoutGroup* aGroup) override;
    // The report rows of the current view; the paycheck data module counts
    // as preparing a print until it returns.
    bool PreparePrint() override;
    void GetReportGraphics(TPELXReportGraphics& aRGL) override;
    std::vector<TppDataPipeline*> ReportPipelines() override;
    // The paycheck editor used last: the Form 1040 view's (true) or the
    // main one; the projections view leaves it as it was.
    bool Last1040Editor() const { return FLast1040Editor; }
    // The view's answers to the report choice.
    TPayReportView ReportView();
    TdmPayPrint* PayPrint() const { return FdmPayPrint.get(); }
    TPayPrintConfig* PrintConfig() const { return FPrintCfg; }
    bool HasCapture() override { return true; }
    // "Paycheck Projection" while the projections show, else "Paycheck".
    void GetCapture(TCaptureList& aCap) override;

    // ---- what the frames and the menu report ----
    void PaycheckDataChanged();
    void CalcsDataChanged();
    void AssignPaycheckToEditors();
    void AssignNewEmployerFile(TClientSpouse aPerson, int aEmployerID);
    void RefreshEmployer();
    void UpdateDataValidity();
    void UpdateActionStates(bool aEnabled);
    void StatePromptsChanged();

    TClientSpouse ActivePerson() const;
    void SetActivePerson(TClientSpouse aPerson);
    void AddSpousePaycheck();
    // Asks first (Cancel is the default); on Yes the spouse's stored
    // paycheck goes and the client becomes active. True when deleted.
    bool DeleteSpousePaycheck();
    void UpdateSpouseButtons();

    // ---- commands ----
    void ConvertToNewW4();
    void NetTaxableSolver();
    // The configuration menu, filled for the active paycheck (Alt+G).
    QMenu* ConfigMenu();
    void PopupConfigMenu();

    // How a dialog is shown (modally over the dimmed main window); the
    // tests answer it themselves.
    std::function<int(TPELXBaseForm*)> ShowDialog;

    TdmPayCalc& dmPayCalc() const { return *FdmPayCalcs; }
    TdmEmployer& dmEmployer() const { return *FdmEmployer; }
    TframePaycheckData* PayData() const { return FframePayData; }
    TframePayCalcs* PayCalcs() const { return FframePayCalcs; }
    QWidget* ErrorPanel() const { return lctrlErrors; }
    QStringList ErrorLines() const { return FErrorLines; }
    // The notes on inputs the paycheck cannot honour as typed.
    QStringList PayNotes() const { return FPayNotes; }

    QToolButton* btnConfig = nullptr;
    QPushButton* btnAddSpouse = nullptr;
    QPushButton* btnClientActive = nullptr;
    QPushButton* btnSpouseActive = nullptr;
    QAction* actPaychecks = nullptr;
    QAction* actContribSolver = nullptr;
    QAction* actNetTaxableSolver = nullptr;
    QAction* actConvertW4 = nullptr;
    QAction* atConfig = nullptr;
    QMenu* dxpumDeleteSpousePaycheck = nullptr;
    QAction* actDeleteSpousePaycheck = nullptr;

    // ---- the "Account Projections" view ----
    // Made on first use; shows in place of the paycheck editors.
    void ShowProjections();
    // Saves the view's data with the client's row, then hides it.
    void HideProjections();
    bool ShowingProjections() const;
    TfrmPaycheckProjections* Projections() const { return FfrmProjections; }
    QAction* actProjection = nullptr;

    // ---- the "1040 Analysis" view ----
    // Made on first use; shows in place of the paycheck editors, in its
    // input mode, on the paycheck's active scenario.
    void Show1040Analysis();
    void Hide1040Analysis();
    bool Showing1040Analysis() const;
    Tfrm1040Analysis* Analysis1040() const { return Ffrm1040Analysis; }
    QAction* act1040Analysis = nullptr;

    // ---- the comparison charts ----
    // "View Charts" (checkable): the floating charts window shows while it
    // is down; closing the window raises the button.
    QAction* actViewCharts = nullptr;
    // The charts window on the comparison's scenarios (aPrinting draws it
    // also while hidden); nothing while it is hidden and aPrinting is off.
    void UpdateCharts(bool aPrinting);
    TfrmPaycheckCharts* PayCharts() const { return FfrmPayCharts; }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void BuildConfigMenu();
    void FillConfigMenu();
    void SetDataChanged() { FDataChanged = true; }
    void ContribSolverDialog();

    std::unique_ptr<TdmEmployer> FdmEmployer;
    std::unique_ptr<TdmPayCalc> FdmPayCalcs;
    TPaycheckCalcs FChecks{};
    TframePaycheckData* FframePayData = nullptr;
    TframePayCalcs* FframePayCalcs = nullptr;
    QWidget* pnlData = nullptr;
    QSplitter* splDataCalcs = nullptr;
    QWidget* lctrlErrors = nullptr;
    QVBoxLayout* FErrorList = nullptr;
    QStringList FErrorLines;
    QLabel* lblPayNotes = nullptr;
    QStringList FPayNotes;
    QMenu* dxpumPaycheckConfig = nullptr;
    TPaySetup* FPaySetup = nullptr;
    bool FDataChanged = false;
    bool FLoaded = false;
    TfrmPaycheckProjections* FfrmProjections = nullptr;
    TfrmPaycheckCharts* FfrmPayCharts = nullptr;
    // Printing.
    std::unique_ptr<TdmPayPrint> FdmPayPrint;
    TPayPrintConfig* FPrintCfg = nullptr;
    bool FLast1040Editor = false;
    Tfrm1040Analysis* Ffrm1040Analysis = nullptr;
};
