#pragma once
// TfrmChildTaxDeferral: the "Tax Deferral" calculator ("Advantages of Tax
// Deferral"), a tabbed child window of the main window. The agent enters
// how a client saves (the type of deposits, the years, the rate, the
// deposit or the paycheck, the tax rates) and sees, for each of four ways
// of saving the same pre-tax money, the value after taxes, a year-by-year
// grid, an area chart of the balances and a bar chart of the final values.
//
// The window only moves values: its editors are bound through the form's
// binder to the client's inputs (TTaxDeferralInfo, kept by the data module
// TdmTaxDefer), every change goes to the model (TTaxProductComparison),
// which recalculates when read, and the window shows the results. The
// quick configuration menu changes the shared "TaxDeferral" settings
// (vehicles shown, 3D charts, deposit column), saved with the agent's
// settings.
//
//     RegisterTaxDeferralCalculator();                       // at start-up
//     auto* td = new TfrmChildTaxDeferral(master, mainWindow);  // the launcher does this
//     bool go = true;
//     td->LoadClient(go);
#include "calculators/TaxDeferralModel.h"
#include "calculators/ui/TaxDeferralChartView.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/SettingsBinder.h"

#include <array>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTableView;
class QToolButton;
class TCurrencyEdit;
class TImageComboBox;
class TLayoutGroup;
class TPercentEdit;
class TSpinEdit;
class TTaxDeferralGridModel;
class TTaxDeferralSetup;
class TTaxProductComparison;
class TdmTaxDefer;
class TdmTaxDeferralPrint;

class TfrmChildTaxDeferral : public TCalculateForm
{
    Q_OBJECT
public:
    static const TCalculateFormClass& CalcClass();

    explicit TfrmChildTaxDeferral(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    ~TfrmChildTaxDeferral() override;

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
    // The print data module (made on first use) anew from the model.
    bool PreparePrint() override;
    // "imgTaxDeferralBarChart" the bar chart, "imgTaxDeferralYearsChart"
    // the area chart, in the printing colours (the screen's afterwards).
    void GetReportGraphics(TPELXReportGraphics& aRGL) override;
    std::vector<TppDataPipeline*> ReportPipelines() override;

    // ---- the calculation ----
    // The inputs into the model, then the grid, the charts and the final
    // values from it.
    void UpdateCalcs();
    // Bands, final values and series shown as the settings say; the bar
    // chart anew.
    void UpdateViews();
    void UpdateDepositControls();

    TdmTaxDefer& dmTD() const { return *FdmTD; }
    TTaxProductComparison& Calcs() const { return *FCalcs; }
    TTaxDeferralSetup& Setup() const { return *FTaxDeferredSetup; }
    TTaxDeferralChartView& Charts() const { return *FCharts; }
    QTableView* Grid() const { return tvYears; }
    QMenu* ConfigMenu() const { return pmConfig; }
    // The show item of a vehicle; "View Charts in 3D", "Annual Deposits",
    // "Accumulated Deposits".
    QAction* ShowItem(TTaxProductVehicle aVehicle) const { return FShowItems[aVehicle]; }
    QAction* View3DItem() const { return actView3D; }
    QAction* AnnualDepositsItem() const { return actAnnualDeposits; }
    QAction* AccumDepositsItem() const { return actAccumDeposits; }
    // The final value's label of a vehicle.
    QLabel* FinalValueLabel(TTaxProductVehicle aVehicle) const { return FFinalLabels[aVehicle]; }

private:
    void CreateInputs(QWidget* aPanel);
    void CreateResults(QWidget* aPanel);
    void CreateConfigMenu();
    void ConnectInputs();
    void InputChanged();
    // The menu's items checked from the settings (the after-tax vehicle
    // shown first when none is).
    void MenuAboutToShow();
    void ShowItemClicked();
    void View3DClicked();
    void DepositTypeClicked(int aType);
    void UpdateDepositCaptions();
    void UpdateBarChart();
    void ShowInputs();

    int FLoading = 0;
    TTaxDeferralSetup* FTaxDeferredSetup = nullptr;
    std::unique_ptr<TTaxProductComparison> FCalcs;
    std::unique_ptr<TdmTaxDefer> FdmTD;
    std::unique_ptr<TdmTaxDeferralPrint> FdmTDPrint;
    std::unique_ptr<TTaxDeferralChartView> FCharts;
    TSettingsBinder FBinder;
    TTaxDeferralGridModel* FYears = nullptr;

    QSplitter* splMain = nullptr;
    QWidget* pnlInputs = nullptr;
    TImageComboBox* cbDepositType = nullptr;
    TSpinEdit* seNumYears = nullptr;
    TPercentEdit* peInterestRate = nullptr;
    TLayoutGroup* lgDepositInfo = nullptr;
    TSpinEdit* seDepositsPerYear = nullptr;
    TCurrencyEdit* ceDepositAmount = nullptr;
    TPercentEdit* pePercentInc = nullptr;
    TCurrencyEdit* ceDollarInc = nullptr;
    TLayoutGroup* lgPaycheckInfo = nullptr;
    TPercentEdit* peRaises = nullptr;
    TPercentEdit* pePercentOfIncome = nullptr;
    TSpinEdit* sePayPerYear = nullptr;
    TCurrencyEdit* ceIncome = nullptr;
    TPercentEdit* peAccumRate = nullptr;
    TPercentEdit* peDistRate = nullptr;
    QToolButton* btnQuickConfig = nullptr;
    QMenu* pmConfig = nullptr;
    std::array<QAction*, 4> FShowItems{};
    QAction* actView3D = nullptr;
    QAction* actAnnualDeposits = nullptr;
    QAction* actAccumDeposits = nullptr;
    QTabWidget* tabResults = nullptr;
    std::array<QLabel*, 4> FFinalLabels{};
    std::array<QWidget*, 4> FFinalRows{};
    QTableView* tvYears = nullptr;
    QCheckBox* chkFullPage = nullptr;
};

void RegisterTaxDeferralCalculator();
void UnregisterTaxDeferralCalculator();
