#pragma once
// TfrmRMDCalculator: the "Required Minimum Distribution" calculator, a
// tabbed child window of the main window. The agent enters a client's
// retirement account (balance, deposits, rates, beneficiary, 403(b) balance
// of 1986, distributions taken this year) and sees this year's required
// minimum distribution, a year-by-year grid and the "RMD Hypothetical Cash
// Flow Analysis" chart.
//
// The window only moves values: its editors are bound through the form's
// binder to the client's inputs (TRMDInfo, kept by the data module TdmRMD),
// the data module computes the year rows, the summary and the life
// expectancies from the account model (TRMDAccount), and the window shows
// them. An edited value reaches the inputs and recalculates at once; the
// inputs are stored when the shell saves the client.
//
//     RegisterRMDCalculator();                              // at start-up
//     auto* rmd = new TfrmRMDCalculator(master, mainWindow);        // the launcher does this
//     bool go = true;
//     rmd->LoadClient(go);
#include "calculators/ui/RMDChartView.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/SettingsBinder.h"

#include <memory>

class QBoxLayout;
class QCheckBox;
class QLabel;
class QMenu;
class QTableView;
class QToolButton;
class TCurrencyEdit;
class TDateEdit;
class TImageComboBox;
class TLayoutGroup;
class TLayoutItem;
class TPercentEdit;
class TRadioGroup;
class TRMDAccount;
class TRMDSetup;
class TSpinEdit;
class TdmRMD;
struct TRMDYearRow;
template <class Row>
class TColumnModel;

class TfrmRMDCalculator : public TCalculateForm
{
    Q_OBJECT
public:
    static const TCalculateFormClass& CalcClass();

    explicit TfrmRMDCalculator(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    ~TfrmRMDCalculator() override;

    // ---- calculator hooks ----
    // The current client's inputs (a new client's new-row values, unsaved).
    void LoadClient(bool& aContinue) override;
    void SaveClient() override;
    // Loads the stored inputs again.
    void CancelDataChanges() override;
    bool HasCapture() override { return true; }
    void GetCapture(TCaptureList& aCap) override;
    // The inputs are not stored as they stand.
    bool GetDataChanged() override;
    QString GetReportCaption() override;
    void SkinChanged() override;

    // ---- printing ----
    // The data module's printed rows and report data.
    bool PreparePrint() override;
    // "imgRMDChart", "imgRMD_Balances" and "imgRMD_Dist" in the printing
    // colours; the chart on screen is as it was afterwards, also after a
    // failure.
    void GetReportGraphics(TPELXReportGraphics& aRGL) override;
    std::vector<TppDataPipeline*> ReportPipelines() override;

    // ---- the calculation ----
    // The editors' values into the inputs, the results anew, then shown.
    void RefreshCalculations();
    // The editors' states, the chart and the grid from the results.
    void UpdateDisplay();

    TdmRMD& dmRMD() const { return *FdmRMD; }
    TRMDAccount& Account() const { return *FRMDAccount; }
    TRMDChartView& ChartView() const { return *FChart; }
    QTableView* Grid() const { return dbtblvwCalcs; }
    // Which series the chart shows (its three hidden choices).
    TRMDChartSeries ShownSeries() const { return FShownSeries; }
    void SetShownSeries(TRMDChartSeries aValue);

private:
    // The construction, part by part.
    void CreateClientGroup(TLayoutGroup* aParent);
    void CreateBeneficiaryGroup(TLayoutGroup* aParent);
    void CreateAccountGroup(TLayoutGroup* aParent);
    void CreateResults(TLayoutGroup* aParent);
    void CreateSummary(TLayoutGroup* aRow);
    void CreateGrid(TLayoutGroup* aParent);
    void CreateConfigPanel(QBoxLayout* aColumns);
    void ConnectInputs();

    // Recalculates after the agent changed aSender's value; leaving a
    // life-expectancy editor changed makes that value entered.
    void InputChanged(QObject* aSender);
    // The life expectancy goes back to the table's value.
    void RefreshLifeExpectancy(bool aBeneficiary);
    void YearNumberChanged();
    void ClearIncreaseValue();
    // The inputs into the editors, with the handlers off.
    void ShowInputs();
    void ConfigureInputItems();
    void ConfigureIncreaseEditor();
    void ShowSummary();
    void FillResults();
    // The series and the axis titles that go with them.
    void ApplyChartSeries(TRMDChartSeries aSeries);

    // Above 0 while values are shown: the handlers do nothing.
    int FLoading = 0;
    TRMDSetup* FRMDConfig = nullptr;
    std::unique_ptr<TRMDAccount> FRMDAccount;
    std::unique_ptr<TdmRMD> FdmRMD;
    // The inputs' editors and the "Config" panel's, each loaded and saved
    // on its own.
    TSettingsBinder FBinder;
    TSettingsBinder FConfigBinder;
    TRMDChartSeries FShownSeries = rcsBoth;
    std::unique_ptr<TRMDChartView> FChart;
    TColumnModel<TRMDYearRow>* FYears = nullptr;

    TLayoutGroup* lgClient = nullptr;
    TLayoutGroup* lgBeneficiary = nullptr;
    TLayoutGroup* lgAccount = nullptr;
    TDateEdit* dtedbDOB = nullptr;
    TCurrencyEdit* dbcurLifeExpectancy = nullptr;
    TSpinEdit* dbnfRetireAge = nullptr;
    QCheckBox* chkdbHasBene = nullptr;
    TDateEdit* dbBenesDOB = nullptr;
    QCheckBox* dbchkBeneIsSpouse = nullptr;
    QCheckBox* dbchkShowBenesDist = nullptr;
    TCurrencyEdit* dbcurBenesLifeExpect = nullptr;
    QCheckBox* dbchk403bAct = nullptr;
    TCurrencyEdit* dbnfDec311986Balance = nullptr;
    TCurrencyEdit* dbcurAccountValue = nullptr;
    TCurrencyEdit* dbcurYTDDistributions = nullptr;
    TSpinEdit* dbcurNumDepsits = nullptr;
    TCurrencyEdit* dbcurDepValue = nullptr;
    TPercentEdit* dbcurPreRetireIntRate = nullptr;
    TPercentEdit* dbcurRetireIntRate = nullptr;
    TImageComboBox* dblkpIncreaseMethod = nullptr;
    TCurrencyEdit* dbcurDepsitIncrease = nullptr;
    QLabel* lblClientEOYAge = nullptr;
    QLabel* lblClientLifeExpectAge = nullptr;
    QLabel* lblBenesEOYAge = nullptr;
    QLabel* lblBenesLifeExpectAge = nullptr;
    QLabel* lblCurrentRMD = nullptr;
    QLabel* lblRemainingRMD = nullptr;
    QLabel* lblTotalRMD = nullptr;
    QTableView* dbtblvwCalcs = nullptr;
    QToolButton* btnConfig = nullptr;
    QWidget* dpnlConfig = nullptr;
    TRadioGroup* rgYearNumber = nullptr;
    QCheckBox* chkFractionalAges = nullptr;
};

// Adds the calculator to the calculator registry (start-up), and takes it
// out again (the end of a run).
void RegisterRMDCalculator();
void UnregisterRMDCalculator();
