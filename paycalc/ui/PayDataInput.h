#pragma once
// The input column of the Paycheck calculator: the active person's
// employer file, dates, pay, summer pay, Section 125, retirement
// contributions, Form W-4 (either form), state withholding, Roth
// contributions and after-tax deductions of the current paycheck. Which
// inputs show follows the employer, the tax tables and the paycheck
// settings (PayDataInputLogic.h). The frame never touches the database:
// LoadClient and SaveClient move values between the paycheck and the
// editors, and the host reacts to its events.
#include "paycalc/PayDataInputLogic.h"
#include "paycalc/ui/PayBaseDataFrame.h"

#include <QList>
#include <QPair>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TCurrencyEdit;
class TDateEdit;
class TERRetSysContrib;
class TImageComboBox;
class TLayoutGroup;
class TPercentEdit;
class TSpinEdit;
class TTaxYear;
class TfrmPayContribMethod;

class TframePaycheckData : public TframePayBaseDataFrame
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1084;
    TframePaycheckData(QWidget* aOwner, const TPaycheckCalcs& aPaychecks);
    ~TframePaycheckData() override;

    // The employer files the box lists (name, id); sorted by name here.
    std::function<QList<QPair<QString, int>>()> EmployerNames;
    // Whether a pension plan of the catalogue needs a date of employment.
    TPensionNeedsDOE PensionNeedsDOE;
    // The default-employer setting ("Employer": UseDefaultER, DefaultEmployer).
    bool UseDefaultER = false;
    int DefaultEmployer = 0;

    std::function<void(QObject* Sender, int aEmployerID)> OnEditEmployer;
    std::function<void(QObject* Sender, TClientSpouse aPerson, int aEmployerID)> OnAssignNewEmployerFile;
    std::function<void(QObject* Sender)> OnFederalConfigChanged;
    // A contribution method changed.
    std::function<void(QObject* Sender)> OnRetireFundsChanged;

    // Which plan a contribution-method window is for.
    enum TQualifiedPlanPromptConfig
    {
        qppcTSA,
        qppcTSARoth,
        qppc457,
        qppc457Roth
    };
    // Opens the contribution-method window beside aEditor for its plan.
    void PopupContribMethod(QWidget* aEditor);
    TfrmPayContribMethod* ContribMethodWindow() const { return FfrmContribMethod; }

    void LoadClient();
    void SaveClient() { AssignFromEditors(); }
    void UpdateControls() { UpdateVisiblePrompts(); }
    void EmployerListChanged();
    void FederalConfigChanged(bool aCallNotifier);
    // Whether the inputs can be calculated; the reasons into aErrors.
    bool DataValid(QStringList* aErrors = nullptr) const;
    int EmployerID() const;
    bool HasValidEmployer() const;

    void UpdateVisiblePrompts() override;
    void AssignToEditors() override;
    void DataChanged() override;
    void EmployerFileChanged() override;
    void UpdateFederalTaxPrompts();
    void UpdateStatePrompts();
    void UpdateDOERange();
    // The local tax editors of the employer's prompted taxes; a value typed
    // above zero stays when the same tax is prompted again.
    void CreateLocalTaxPrompts();
    struct TLocalTaxEditor
    {
        TCurrencyEdit* Editor = nullptr;
        QString TaxName;
    };
    const QList<TLocalTaxEditor>& LocalTaxEditors() const { return FLocalTaxEditors; }

    TImageComboBox* icbEmployer = nullptr;
    QPushButton* btnEditEmployer = nullptr;
    TDateEdit* dteDOB = nullptr;
    TDateEdit* dteDOE = nullptr;
    QLabel* lliIncomesHeader = nullptr;
    TCurrencyEdit* curIncome = nullptr;
    TCurrencyEdit* curAddIncome = nullptr;
    TImageComboBox* icbSummerPayMethod = nullptr;
    QLabel* lliPreTaxContribHeader = nullptr;
    TCurrencyEdit* curPreTax125 = nullptr;
    QPushButton* btnSec125Items = nullptr;
    QLabel* lliRetireContribHeader = nullptr;
    TCurrencyEdit* curTSADollar = nullptr;
    TPercentEdit* curTSAPercent = nullptr;
    TCurrencyEdit* cur457Dollar = nullptr;
    TPercentEdit* cur457Percent = nullptr;
    TCurrencyEdit* curPensionDollar = nullptr;
    TPercentEdit* curPensionPercent = nullptr;
    QCheckBox* chkFedUsePre2020W4 = nullptr;
    QCheckBox* chkFedMultiJobs = nullptr;
    QComboBox* comFedStatus = nullptr;
    TSpinEdit* spnFedAllow = nullptr;
    TCurrencyEdit* curFedAddDeduct = nullptr;
    TCurrencyEdit* curFedAddTax = nullptr;
    QComboBox* comStateStatus = nullptr;
    TSpinEdit* spnStateAllow = nullptr;
    TSpinEdit* spnStateAddAllow = nullptr;
    TCurrencyEdit* curStateAddTax = nullptr;
    QLabel* lliRothAccountsHeader = nullptr;
    TPercentEdit* curTSARothPercent = nullptr;
    TCurrencyEdit* curTSARothDollar = nullptr;
    TCurrencyEdit* cur457RothDollar = nullptr;
    TPercentEdit* cur457RothPercent = nullptr;
    TCurrencyEdit* curAfterTax = nullptr;
    QPushButton* btnAfterTaxItems = nullptr;
    TImageComboBox* icbTSAEmployeeClass = nullptr;
    TImageComboBox* icb457EmployeeClass = nullptr;
    TLayoutGroup* lgPreTax = nullptr;
    TLayoutGroup* lgRetireContrib = nullptr;
    TLayoutGroup* lgFederalWithholding = nullptr;
    TLayoutGroup* lgStateWithholding = nullptr;
    TLayoutGroup* lgLocalTaxes = nullptr;
    TLayoutGroup* lgRoths = nullptr;
    TLayoutGroup* lgAfterTax = nullptr;

private:
    void AssignFromEditors();
    void FillFedStatuses(const TTaxYear* aYear, bool aPre2020);
    void FillStateStatuses(const TTaxYear* aYear);
    void Changed();
    void LoadEmployeeClasses(TImageComboBox* aBox, const TERRetSysContrib* aPlan, const QString& aWanted);
    void ContribMethodChanged();
    bool UsesCurrentW4() const;

    const TTaxYear* FLastFedTaxYear = nullptr;
    bool FLastFedUsePre2020W4 = false;
    bool FFedListBuilt = false;
    const TTaxYear* FLastStateTaxYear = nullptr;
    bool FStateListBuilt = false;
    QList<TLocalTaxEditor> FLocalTaxEditors;
    TfrmPayContribMethod* FfrmContribMethod = nullptr;
    TQualifiedPlanPromptConfig FPromptContribConfig = qppcTSA;
};
