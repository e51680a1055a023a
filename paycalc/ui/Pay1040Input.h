#pragma once
// The upper panel of the "1040 Analysis" view: what the Form 1040
// calculation needs beyond the paychecks. Each person's paycheck values so
// far this year (through a check number, added up from the paycheck or
// typed by hand), other annual income, the filing status, credits,
// quarterly payments and the three amount lists edited in drop-down
// dialogs. Every entry goes into the paycheck data module's Form 1040
// calculations; OnDataChanged follows each change the agent makes.
//
//   Tframe1040Input input(parent);
//   input.SetdmPayCalcs(&dm);          // shows the spouse's rows or not, loads
//   input.spnYTDClientCheckNo->SetValue(5); ...
//   input.AssignFromEditors();        // everything into dm.Federal()
//
// Hidden rows of the employer (additional income, section 125, 457,
// pension, state taxes) store 0 for manual values; every amount is capped
// at 9,999,999.99.
#include "paycalc/Pay1040Logic.h"
#include "shell/forms/PELXBaseFrame.h"

#include <array>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class TCurrencyEdit;
class TEditRepositoryCurrencyItem;
class TImageComboBox;
class TLayoutControl;
class TLayoutGroup;
class TSpinEdit;
class TdmPayCalc;
class TfrmPayFedAmounts;

class Tframe1040Input : public TPELXBaseFrame
{
    Q_OBJECT
public:
    explicit Tframe1040Input(QWidget* aOwner = nullptr);
    ~Tframe1040Input() override;

    TdmPayCalc* dmPayCalcs() const { return FdmPayCalcs; }
    // Stores the module, shows the rows it needs and writes every entry.
    void SetdmPayCalcs(TdmPayCalc* aValue);

    void UpdateVisibleControls();
    void AssignFromEditors();
    void AssignToEditors();
    void UpdateControls();
    void UpdateTotals();
    void EditAddIncome() { EditAmounts(falAddIncome); }
    void EditAdjIncome() { EditAmounts(falAdjIncome); }
    void EditScheduleA() { EditAmounts(falScheduleA); }
    // The dialog of a list (made on first use).
    TfrmPayFedAmounts* AmountDialog(TFed1040AmountList aList) const { return FDialogs[aList]; }
    // Recalculates a person's year-to-date values from the paycheck.
    void CalcYTD(TClientSpouse aPerson);

    bool AllowAccessSize() const { return true; }
    int RequiredHeight() const;

    std::function<void(QObject*)> OnDataChanged;

    // The widgets of a person's year-to-date group.
    struct TYTDEditors
    {
        TLayoutGroup* Group = nullptr;
        TSpinEdit* CheckNo = nullptr;
        QCheckBox* Manual = nullptr;
        std::array<TCurrencyEdit*, YTDRowCount> Values{};
        QPushButton* Reset = nullptr;
    };
    struct TAnnualEditors
    {
        QCheckBox* Include = nullptr;
        TCurrencyEdit* Income = nullptr;
        TCurrencyEdit* FederalTaxes = nullptr;
        TCurrencyEdit* StateTaxes = nullptr;
    };
    const TYTDEditors& YTD(TClientSpouse aPerson) const { return FYTD[aPerson]; }
    const TAnnualEditors& Annual(TClientSpouse aPerson) const { return FAnnual[aPerson]; }
    // A year-to-date row is shown (not hidden by the employer).
    bool YTDRowShown(TClientSpouse aPerson, TYTDRow aRow) const;
    bool SpouseShown() const;

    TSpinEdit* spnYTDClientCheckNo = nullptr;
    TSpinEdit* spnYTDSpouseCheckNo = nullptr;
    QCheckBox* chkYTDClientManualValues = nullptr;
    QCheckBox* chkYTDSpouseManualValues = nullptr;
    QPushButton* btnYTDClientReset = nullptr;
    QPushButton* btnYTDSpouseReset = nullptr;
    TImageComboBox* icbFedStatus = nullptr;
    QLabel* lliFedAddIncome = nullptr;
    QLabel* lliFedAdjIncome = nullptr;
    QLabel* lliFedSchedA = nullptr;
    QToolButton* btnFedAddIncome = nullptr;
    QToolButton* btnFedAdjIncome = nullptr;
    QToolButton* btnFedSchedA = nullptr;
    TCurrencyEdit* curTaxCreditsLimited = nullptr;
    TCurrencyEdit* curTaxCreditNoLimits = nullptr;
    TCurrencyEdit* curQuarterliesPaid = nullptr;
    TEditRepositoryCurrencyItem* edtrptFedDollarValues = nullptr;

private:
    void InitControls();
    void BuildYTD(TLayoutGroup* aParent, TClientSpouse aPerson);
    void BuildAnnual(TLayoutGroup* aParent, TClientSpouse aPerson);
    void WatchMoney(TCurrencyEdit* aEditor);
    void NotifyDataChanged();
    void AssignYTD(TClientSpouse aPerson);
    void LoadYTD(TClientSpouse aPerson);
    void EditAmounts(TFed1040AmountList aList);
    void SaveAmounts(TFed1040AmountList aList);
    void PlaceDialog(TFed1040AmountList aList);
    TPaycheck* CurrentPaycheck(TClientSpouse aPerson) const;
    const TEmployer* EmployerOf(TClientSpouse aPerson) const;
    QString StatusAbbr() const;

    TdmPayCalc* FdmPayCalcs = nullptr;
    int FLoading = 0;
    std::array<TYTDEditors, 2> FYTD;
    std::array<TAnnualEditors, 2> FAnnual;
    std::array<TfrmPayFedAmounts*, 3> FDialogs{};
    std::array<QToolButton*, 3> FListButtons{};
    TLayoutControl* FLayout = nullptr;
};
