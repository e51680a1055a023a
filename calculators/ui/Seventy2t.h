#pragma once
// TfrmChild72t: the "72(t)" calculator, a tabbed child window of the main
// window. For the current client it shows the three 72(t) payout methods in
// either direction (known balance to income, required income to balance),
// proposes the interest rate from the rate history, warns when the rate is
// above the ceiling of IRS Notice 2022-6, and prints the 72(t) report.
//
// The window only moves values: its editors are bound through the form's
// binder to the client's inputs (TSeventy2tInfo, kept by Tdm72t), every
// change goes to the model (TSeventy2Calc), which recalculates when read,
// and the window shows the results and refreshes its result pages (the
// payout chart and the rate history, Seventy2tCalcPages.h).
//
//     RegisterSeventy2tCalculator();                     // at start-up
//     auto* w = new TfrmChild72t(master, mainWindow);    // the launcher does this
//     bool go = true;
//     w->LoadClient(go);
#include "shell/forms/CalcForm.h"
#include "shell/forms/SettingsBinder.h"

#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TCurrencyEdit;
class TDateEdit;
class TLayoutGroup;
class TPercentEdit;
class TSeventy2Calc;
class T72tSetup;
class Tdm72t;
class Tdm72tPrint;
class Tframe72TBaseCalc;

class TfrmChild72t : public TCalculateForm
{
    Q_OBJECT
public:
    static const TCalculateFormClass& CalcClass();

    explicit TfrmChild72t(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    ~TfrmChild72t() override;

    // ---- calculator hooks ----
    void LoadClient(bool& aContinue) override;
    void SaveClient() override;
    void CancelDataChanges() override;
    bool HasCapture() override { return true; }
    void GetCapture(TCaptureList& aCap) override;
    bool GetDataChanged() override;
    QString GetReportCaption() override;
    QString GetDefaultSetup() override;
    void SkinChanged() override;

    // ---- printing ----
    bool PreparePrint() override;
    // Offers each graphic to the pages in order until one draws it.
    void GetReportGraphics(TPELXReportGraphics& aRGL) override;
    std::vector<TppDataPipeline*> ReportPipelines() override;

    // ---- the calculation ----
    // The inputs into the model, then the results, the warnings and every
    // page.
    void UpdateDisplay();
    // "Get Current Rate": the rate of the history; when it has none, the
    // "Rate not Found" message (the months on hand), then a rate file the
    // agent may choose, else the focus in the rate field to type it.
    void ApplyCurrentRate();
    // "Update Rates": says that no rate service exists, then reads the rate
    // file the agent chooses (ChooseRateFile). Answers the months read, 0
    // when none was chosen or the file was refused (its message shown).
    int UpdateRates();
    // The rate file the agent chooses; empty for none. A file dialog unless
    // a test replaces it.
    std::function<QString()> ChooseRateFile;
    // Reads the rate file the agent chooses; the months read, 0 for none.
    int ImportChosenRateFile();

    Tdm72t& dm72t() const { return *Fdm72t; }
    TSeventy2Calc& Calcs() const { return *FSeventy2Calc; }
    const std::vector<Tframe72TBaseCalc*>& Pages() const { return F72tCalcPages; }
    QTabWidget* PageControl() const { return pc72t; }

private:
    void CreateInputs(TLayoutGroup* aRoot);
    void CreateResults(TLayoutGroup* aRoot);
    void CreatePages();
    void ConnectInputs();
    void InputChanged();
    void MethodClicked();
    void UpdateCalcInputs();
    void ShowInputs();
    Tdm72tPrint& PrintModule();

    int FLoading = 0;
    T72tSetup* F72Setup = nullptr;
    std::unique_ptr<Tdm72t> Fdm72t;
    std::unique_ptr<TSeventy2Calc> FSeventy2Calc;
    std::unique_ptr<Tdm72tPrint> Fdm72tPrint;
    std::vector<Tframe72TBaseCalc*> F72tCalcPages;
    TSettingsBinder FBinder;

    TDateEdit* dbdteDOB = nullptr;
    TPercentEdit* dbcur72tInterestRate = nullptr;
    QPushButton* btnGetRate = nullptr;
    QPushButton* btnUpdateRates = nullptr;
    QComboBox* cbLifeTable = nullptr;
    QRadioButton* rbtnCalcIncome = nullptr;
    QRadioButton* rbtnCalcBalance = nullptr;
    TCurrencyEdit* dbcurActValue = nullptr;
    TCurrencyEdit* dbcurDistribution = nullptr;
    TCurrencyEdit* dbcurIncomeRequired = nullptr;
    QLabel* lliCalcDescripHeader = nullptr;
    QLabel* lblAnnuityRate = nullptr;
    QLabel* lblLifeExpectancy = nullptr;
    QLabel* lblDivideByLife = nullptr;
    QLabel* lblAmortize = nullptr;
    QLabel* lblAnnuitize = nullptr;
    QLabel* lblWarning = nullptr;
    QLabel* lblRateWarning = nullptr;
    QLabel* lli72tLink = nullptr;
    QTabWidget* pc72t = nullptr;
};

void RegisterSeventy2tCalculator();
void UnregisterSeventy2tCalculator();
