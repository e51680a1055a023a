#pragma once
// TframeRetireLumpSum: the account editor of lump sums, money that arrives
// once at an event (the sale of a property, a life insurance benefit): the
// event (the client's age, a date, years after retirement or a life
// expectancy), the amount today and its yearly growth, and whether it is
// paid as income or deposited into one of the case's accounts that can
// take it. Below them the date and value the projection computes and its
// messages for the account.
//
// As the known-income editor, the controls are bound through the account's
// field table to a scratch account of the editor's own, copied into the
// case's account on each edit and stored at once.
#include "gap/ui/input/BaseCFE.h"

#include <memory>

class QCheckBox;
class QLabel;
class TCurrencyEdit;
class TDateEdit;
class TImageComboBox;
class TLumpSumAct;
class TPercentEdit;
class TSettingsBinder;

class TframeRetireLumpSum : public TframeBaseCFE
{
    Q_OBJECT
public:
    TframeRetireLumpSum(QWidget* aOwner, TRetireCalcs& aRetireCalcs, TdmFedPenData& aPenData,
                        TAccountEditorMode aMode);
    ~TframeRetireLumpSum() override;

    static const TCFEClass& Class();

    QString GetHeaderText() const override;
    void LoadAccount(int aAccountID) override;
    void AddAccount() override;
    void DeleteAccount(int aActID) override;
    void UpdateControls() override;
    void UpdateCalcValues() override;

    TLumpSumAct* EditedLumpSum() const;

protected:
    void SaveChanges() override;
    std::unique_ptr<TRetireAccount> NewScratchAccount() const override;

private:
    void BuildLayout();
    void AssignActToControls(TLumpSumAct* aAct);
    void AssignControlsToAct(TLumpSumAct& aAct);
    void ChoiceChanged();

    std::unique_ptr<TLumpSumAct> FEdit;
    std::unique_ptr<TSettingsBinder> FBinder;
    std::unique_ptr<TOtherActMessages> FMessages;

    TImageComboBox* icbTrigger = nullptr;
    TCurrencyEdit* curTriggerValue = nullptr;
    TDateEdit* dteTriggerDate = nullptr;
    QCheckBox* lcbMovePreRetireEventToStart = nullptr;
    TCurrencyEdit* curDistValue = nullptr;
    TPercentEdit* curGrowth = nullptr;
    TImageComboBox* icbDistMethod = nullptr;
    QLabel* lblDistMethodNormal = nullptr;
    TImageComboBox* icbDistAct = nullptr;
    QLabel* lblDistAct = nullptr;
    QLabel* lblEventDate = nullptr;
    QLabel* lblEventValue = nullptr;
};
