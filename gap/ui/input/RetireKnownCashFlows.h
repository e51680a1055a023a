#pragma once
// TframeRetireKnownCashFlows: the account editor of known incomes (net
// rental income, an unlisted retirement plan, any other income that arrives
// on its own terms): owner, payments, growth before and during retirement,
// the events that start, end and reduce it, and what happens to income
// that arrives before retirement. Below them the dates the projection
// computes and its messages for the account.
//
// The controls are bound through the account's field table to a scratch
// account of the editor's own: showing an account copies it there and
// loads the controls; an edit saves the controls into the scratch account,
// applies the owner rules (an income of both persons knows no "owner's"
// events) and copies it into the case's account, which the data module
// then stores.
#include "gap/ui/input/BaseCFE.h"

#include <memory>

class QCheckBox;
class QLabel;
class TCurrencyEdit;
class TDateEdit;
class TImageComboBox;
class TKnownIncomeAct;
class TOtherActMessages;
class TPercentEdit;
class TSettingsBinder;

class TframeRetireKnownCashFlows : public TframeBaseCFE
{
    Q_OBJECT
public:
    TframeRetireKnownCashFlows(QWidget* aOwner, TRetireCalcs& aRetireCalcs, TdmFedPenData& aPenData,
                               TAccountEditorMode aMode);
    ~TframeRetireKnownCashFlows() override;

    static const TCFEClass& Class();

    void AfterCreate() override;
    QString GetHeaderText() const override;
    void LoadAccount(int aAccountID) override;
    void AddAccount() override;
    void DeleteAccount(int aActID) override;
    void UpdateControls() override;
    // The calculated values and messages at once (the editor refreshes
    // them shortly after each change).
    void UpdateCalcValues() override;

    TKnownIncomeAct* EditedIncome() const;

protected:
    void SaveChanges() override;
    std::unique_ptr<TRetireAccount> NewScratchAccount() const override;

private:
    void BuildLayout();
    void AssignActToControls(TKnownIncomeAct* aAct);
    void AssignControlsToAct(TKnownIncomeAct& aAct);
    // The three event lists for one owner or for both.
    void UpdateEventLists(bool aBoth);
    void EndingEventChanged();
    void ChoiceChanged();

    std::unique_ptr<TKnownIncomeAct> FEdit;
    std::unique_ptr<TSettingsBinder> FBinder;
    std::unique_ptr<TOtherActMessages> FMessages;
    bool FFirstTimePaymentEvents = true;
    bool FLastAllowOwnerEvents = false;

    TImageComboBox* icbActOwner = nullptr;
    TImageComboBox* icbPayPerYear = nullptr;
    TCurrencyEdit* curPayValue = nullptr;
    TImageComboBox* icbReduceEvent = nullptr;
    TPercentEdit* curReducePercent = nullptr;
    TPercentEdit* curGrowthPreRetire = nullptr;
    TPercentEdit* curGrowthPostRetire = nullptr;
    QCheckBox* lcbCompoundGrowth = nullptr;
    TImageComboBox* icbStartingEvent = nullptr;
    TCurrencyEdit* curStartingAge = nullptr;
    TDateEdit* dteStartingDate = nullptr;
    TImageComboBox* icbEndingEvent = nullptr;
    TCurrencyEdit* curEndingValue = nullptr;
    TDateEdit* dteEndingDate = nullptr;
    TImageComboBox* icbPreRetireOption = nullptr;
    TPercentEdit* curSavePercent = nullptr;
    QLabel* lblCalcStartDate = nullptr;
    QLabel* lblCalcEndDate = nullptr;
};
