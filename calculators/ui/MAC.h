#pragma once
// TfrmMACCalculator: the "MAC" calculator, a tabbed child window of the
// main window. The agent enters, for the current client, the plans to
// calculate (403(b), 457(b) or both), the calculation year, compensation,
// years of service and the contributions already made, and sees the
// maximum allowable contribution of each plan with what is left to
// contribute; "Calculate MAC" opens the worksheet lines step by step.
//
// The window only moves values: its editors are bound through the form's
// binder to the client's MEAInfo row (TMEAInfo, kept by the data module
// TdmMEA); the data module runs the worksheets. An edited value reaches the
// inputs and recalculates at once; bad input is named in the results panel
// and calculates nothing. The inputs are stored when the shell saves the
// client.
//
//     RegisterMACCalculator();                                // at start-up
//     auto* mac = new TfrmMACCalculator(master, mainWindow);
//     bool go = true;
//     mac->LoadClient(go);
#include "shell/forms/CalcForm.h"
#include "shell/forms/SettingsBinder.h"

#include <memory>

class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class TCurrencyEdit;
class TDateEdit;
class TImageComboBox;
class TLayoutGroup;
class TRadioGroup;
class TSpinEdit;
class TdmMEA;
class TfrmMEAUnused457Contrib;
class TfrmCalcYears;
struct TMEAPrintItem;
template <class Row>
class TColumnModel;

class TfrmMACCalculator : public TCalculateForm
{
    Q_OBJECT
public:
    static const TCalculateFormClass& CalcClass();

    explicit TfrmMACCalculator(TdmMaster& aMaster, QWidget* aOwner = nullptr);
    ~TfrmMACCalculator() override;

    void LoadClient(bool& aContinue) override;
    void SaveClient() override;
    void CancelDataChanges() override;
    bool GetDataChanged() override;
    QString GetReportCaption() override;

    // The MAC reports only, their names with the calculation year.
    TPELXReportEnabled GetEnableReport(const QString& aReportType, const QString& aCategory, QString& aReportName,
                                       QStringList& aProperties) override;
    bool PreparePrint() override;
    void GetReportGraphics(TPELXReportGraphics& aRGL) override;
    std::vector<TppDataPipeline*> ReportPipelines() override;

    // The editors' values into the inputs, the worksheets anew, the results
    // shown (or what keeps them from being figured).
    void RefreshCalculations();
    // The calculation steps of both plans, in a dialog of their own; its
    // Print button closes it and then asks for the print window.
    void ShowCalculationSteps();

    TdmMEA& dmMEA() const { return *FdmMEA; }
    // The text of the results panel's message: empty after a calculation
    // that went through.
    QString ErrorText() const;
    QDialog* StepsDialog() const { return FSteps; }

    // The 457(b) contribution history of the client's row, for one use; on
    // OK the history, its total unused amount (never below 0) and its first
    // year go back into the row and the worksheets run anew.
    void EditUnused457Contributions();
    TfrmMEAUnused457Contrib* CreateUnused457Dialog();
    void StoreUnused457(const TfrmMEAUnused457Contrib& aDialog);

    // The client's employment periods in the years-of-service dialog; on OK
    // the date of employment and the periods are the client's and the
    // worksheets run anew.
    void EditEmploymentHistory();
    TfrmCalcYears* CreateEmploymentHistoryDialog();
    void StoreEmploymentHistory(TfrmCalcYears& aDialog);

private:
    void CreateClientGroup(TLayoutGroup* aParent);
    void CreateServiceGroup(TLayoutGroup* aParent);
    void CreatePriorGroup(TLayoutGroup* aParent);
    void CreateContributionsGroup(TLayoutGroup* aParent);
    void CreateResults(TLayoutGroup* aParent);
    void ConnectInputs();
    void InputChanged();
    void ShowInputs();
    void ConfigureInputItems();
    void ConfigureEmployerEditors();
    // The date of employment's range from the date of birth; a date outside
    // it is moved to its edge with a message.
    void CheckDOERange();

    int FLoading = 0;
    std::unique_ptr<TdmMEA> FdmMEA;
    TSettingsBinder FBinder;
    TColumnModel<TMEAPrintItem>* FOverviewLeft = nullptr;
    TColumnModel<TMEAPrintItem>* FOverviewRight = nullptr;
    QDialog* FSteps = nullptr;
    // The steps dialog's Print was pressed: the report follows its closing.
    bool FPrintReport = false;

    QTabWidget* lgTabs = nullptr;
    TImageComboBox* dbicbCalcType = nullptr;
    TSpinEdit* dxspeMEACalcYear = nullptr;
    TDateEdit* dtedbDOB = nullptr;
    TCurrencyEdit* dbcurGrossComp = nullptr;
    TSpinEdit* dbspnRetireAge = nullptr;
    QCheckBox* dbchkERNonProfit = nullptr;
    QCheckBox* dbchk15YearCatchupAllowed = nullptr;
    QCheckBox* dbchk457HasCatchUp = nullptr;
    QCheckBox* dbchk457Double = nullptr;
    TCurrencyEdit* dbcur457UnusedLimit = nullptr;
    QCheckBox* dbchkCalcYOS = nullptr;
    TCurrencyEdit* dbcurYOSEndOfYear = nullptr;
    TRadioGroup* rgWorkStatus = nullptr;
    TCurrencyEdit* dbcurPartTimeRate = nullptr;
    TDateEdit* dbdteDOE = nullptr;
    TCurrencyEdit* dbcurPriorFICAWages = nullptr;
    QLabel* lblAgeAtEndOfYear = nullptr;
    QLabel* lblDoubleUpYears = nullptr;
    QLabel* lblMessage = nullptr;
    QLabel* lblRoth = nullptr;
    TImageComboBox* dbicbPensionPlans = nullptr;
    QLabel* lblRetirementContribs = nullptr;
    QLabel* lblHistoricLimits = nullptr;
    TRadioGroup* rgERFringe = nullptr;
    TCurrencyEdit* dbcurERExcessContrib = nullptr;
    TCurrencyEdit* dbcurEEOp403bDollar = nullptr;
    TCurrencyEdit* dbcurEEOp403bPercent = nullptr;
    TCurrencyEdit* dbcurEE457Dollar = nullptr;
    TCurrencyEdit* dbcurEE457Percent = nullptr;
    // By plan (TMEAContribPlan): the employer's group, basis and editors.
    TLayoutGroup* FERGroups[2] = {};
    TRadioGroup* FERMatched[2] = {};
    TCurrencyEdit* FERMatch[2] = {};
    TCurrencyEdit* FERMaxMatch[2] = {};
    TLayoutGroup* lgRetirementContribs = nullptr;
    QTableView* grdOverviewLeft = nullptr;
    QTableView* grdOverviewRight = nullptr;
    QPushButton* btnCalculateMAC = nullptr;
    QPushButton* btnUnused457 = nullptr;
    QPushButton* btnEmploymentHistory = nullptr;
};

void RegisterMACCalculator();
void UnregisterMACCalculator();
