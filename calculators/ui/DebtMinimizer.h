#pragma once
// TfrmDebtMinimizer: the "Debt Analyzer", a tabbed child window of the main
// window. On "Data" the agent enters the client's consumer debts and the
// loan rules of the client's retirement account; "Calculations" compares
// the current situation with a plan that pays the debts off with loans
// against the account: the payoff dates, the interest, the account's
// balance, the actions to take and a chart over time.
//
// The window only moves values: its editors are bound through the form's
// binder to the client's loan row (TLoanInfo, kept by the data module
// TdmDebtMinimizer), the debts grid edits the module's debt rows, and the
// module loads both into the model (TDebtMinimizer), which calculates when
// the "Calculations" tab opens. The account's name comes from the
// "DebtMinimizer" settings and follows them while the window is open.
//
//     RegisterDebtMinimizerCalculator();                       // at start-up
//     auto* dm = new TfrmDebtMinimizer(master, mainWindow);    // the launcher does this
//     bool go = true;
//     dm->LoadClient(go);
#include "calculators/DebtMinimizerdm.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/SettingsBinder.h"

#include <array>
#include <memory>

class QChartView;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class TCurrencyEdit;
class TLayoutGroup;
class TLoanMinimizerConfig;
class TPercentEdit;
class TSpinEdit;
template <class Row>
class TColumnModel;

class TfrmDebtMinimizer : public TCalculateForm
{
    Q_OBJECT
public:
    static const TCalculateFormClass& CalcClass();
    static constexpr int HelpContext = 45100;
    // The tabs of the main tab control.
    enum TDebtTab
    {
        dtData = 0,
        dtCalculations = 1
    };

    explicit TfrmDebtMinimizer(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    ~TfrmDebtMinimizer() override;

    // ---- calculator hooks ----
    void LoadClient(bool& aContinue) override;
    void SaveClient() override;
    void CancelDataChanges() override;
    bool HasCapture() override { return true; }
    void GetCapture(TCaptureList& aCap) override;
    bool GetDataChanged() override;
    QString GetReportCaption() override;
    void SkinChanged() override;

    // ---- printing ----
    // Only with the "Calculations" tab shown.
    bool GetPrintAvailable() override;
    // False on the "Data" tab (nothing prepared); else the printed inputs.
    bool PreparePrint() override;
    // "imgDebtMinCompare": the comparison chart in the printing colours
    // (the screen's afterwards).
    void GetReportGraphics(TPELXReportGraphics& aRGL) override;
    std::vector<TppDataPipeline*> ReportPipelines() override;

    // ---- the window's decisions ----
    // The loan items follow the open-loan box; "Calculations" opens only
    // for debts that all pay off and an account that has money or gets
    // deposits.
    void UpdateControls();
    // The comparison, the actions and the chart from the model.
    void ShowResults();
    // The account's name in every caption that names it.
    void SetAccountCaptions();
    // A new debt row with the new-row values, and the current row removed.
    void AddDebt();
    void DeleteDebt();

    TdmDebtMinimizer& dmData() const { return *FdmData; }
    TDebtMinimizer& Model() const { return *FDebtMinimizer; }
    QTabWidget* MainTabs() const { return tabMain; }
    QTableView* DebtsGrid() const { return grdDebts; }
    QTableView* ActionsGrid() const { return grdActions; }
    QChartView* Chart() const { return chrtCompare; }
    // 0 the account balances, 1 the total debt, 2 both.
    int ChartMode() const;

private:
    void CreateDataTab(QWidget* aPage);
    void CreateCalculationsTab(QWidget* aPage);
    void ConnectInputs();
    void InputChanged();
    void PaychecksChanged();
    void DebtsEdited();
    void MainTabChanged(int aIndex);
    void AccountTypeChanged();
    void ShowDebtTotals();
    void FillChart();

    int FLoading = 0;
    // The paychecks per year when their editor was last left.
    int FPayPerYear = 0;
    TLoanMinimizerConfig* FDebtMinConfig = nullptr;
    std::unique_ptr<TDebtMinimizer> FDebtMinimizer;
    std::unique_ptr<TdmDebtMinimizer> FdmData;
    TSettingsBinder FBinder;
    TColumnModel<TLoanActInfo>* FDebtRows = nullptr;
    TColumnModel<TLoanAction>* FActionRows = nullptr;

    QTabWidget* tabMain = nullptr;
    QTabWidget* tabCalcs = nullptr;
    TLayoutGroup* lgAccount = nullptr;
    TLayoutGroup* lgLoan = nullptr;
    TCurrencyEdit* ceTaxBracket = nullptr;
    TCurrencyEdit* ceActBalance = nullptr;
    TSpinEdit* sePayPerYear = nullptr;
    TSpinEdit* seDepPerYear = nullptr;
    TCurrencyEdit* ceDeposit = nullptr;
    TPercentEdit* peRateOfReturn = nullptr;
    TPercentEdit* peLoanRate = nullptr;
    TPercentEdit* peLoanablePercent = nullptr;
    TPercentEdit* peBaseRate = nullptr;
    QCheckBox* chkCurrentLoan = nullptr;
    TCurrencyEdit* ceLoanBalance = nullptr;
    TCurrencyEdit* ceLoanPayment = nullptr;
    QLabel* lblPercentPrompt = nullptr;
    TSpinEdit* seIncreaseToTSA = nullptr;
    QTableView* grdDebts = nullptr;
    QPushButton* btnAddDebt = nullptr;
    QPushButton* btnDeleteDebt = nullptr;
    QLabel* lblDebtTotals = nullptr;

    QLabel* lblTotalDebt = nullptr;
    QLabel* lblMonthlyPayments = nullptr;
    QLabel* lblProposedHeader = nullptr;
    QLabel* lblEstBalanceCaption = nullptr;
    // Time frame, interest, account balance, ending loan balance.
    std::array<QLabel*, 4> FCurrentValues{};
    std::array<QLabel*, 4> FProposedValues{};
    QTableView* grdActions = nullptr;
    std::array<QRadioButton*, 3> FModes{};
    QChartView* chrtCompare = nullptr;
};

// Adds the calculator, its settings and its settings page to their
// registries (start-up), and takes the calculator out again.
void RegisterDebtMinimizerCalculator();
void UnregisterDebtMinimizerCalculator();
