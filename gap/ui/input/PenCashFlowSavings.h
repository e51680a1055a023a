#pragma once
// TframePenCashFlowSavings: the account editor of the client's and
// spouse's retirement savings accounts ("Retirement Investments"): owner,
// balance, pre-retirement rate, the RMD method with inherited accounts and
// the SECURE Act ten-year distribution, the contributions (the contribution
// editors, RetireActContribEditors.h) and the distribution in retirement.
// Every completed edit is stored at once (TframeBaseCFE::DoChanged ->
// SaveChanges -> TdmOtherActs::UpdateFullSavingsAct); which prompts show is
// the model's rule (gap/SavingsActEditor.h).
//
//     RegisterSavingsEditor();                       // at start-up, once
//     auto* editor = SavingsEditorClass().Create(owner, calcs, module, aemBasic);
//     editor->AfterCreate();
//     editor->SetAllowUpdating(true);
//     editor->LoadAccount(actID);
//
// The account in the case keeps what the agent entered; the settings'
// defaults (accumulation rate, payout method and rate) apply through the
// account's own getters, so the stored row and the case's account carry
// the same values. The transfer values, not edited here, travel with the
// account unchanged.
#include "gap/ui/input/BaseCFE.h"

#include <QPointer>
#include <memory>

class QCheckBox;
class QLabel;
class QTableView;
class QTimer;
class TCurrencyEdit;
class TDateEdit;
class TImageComboBox;
class TRetireActContribLayoutEditors;
class TSavingsAct;
class TfrmActAccumGrid;
class TSpinEdit;
struct TSecureActRow;
template <class Row>
class TColumnModel;

class TframePenCashFlowSavings : public TframeBaseCFE
{
    Q_OBJECT
public:
    TframePenCashFlowSavings(QWidget* aOwner, TRetireCalcs& aRetireCalcs, TdmFedPenData& aPenData,
                             TAccountEditorMode aMode);
    ~TframePenCashFlowSavings() override;

    void AfterCreate() override;
    QString GetHeaderText() const override;
    void LoadAccount(int aAccountID) override;
    void AddAccount() override;
    void DeleteAccount(int aActID) override;
    void AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes,
                         const QString& aActUniqueName) override;
    void UpdateControls() override;
    void SetupDataChanged(const TSetupChangedDataSet& aData) override;
    void SkinChanged() override;

    // The edited account; null when none is loaded.
    TSavingsAct* EditedSavingsAct() const;
    TRetireActContribLayoutEditors& ContribEditors() const { return *FContribsEditors; }
    // The rows of the custom SECURE Act distribution.
    TColumnModel<TSecureActRow>& SecureActRows() const { return *FSecureActRows; }
    QTimer* CustomDistTimer() const { return FtmrCustomDist; }
    // The debug accumulation window with the edited account, made on first
    // use ("Show Act Accum Grid" of the Debug button, shown with /debug).
    TfrmActAccumGrid* ShowActAccumGrid();
    TfrmActAccumGrid* ActAccumGrid() const { return FfrmActAccumGrid; }
    // The control or item of that name (null when none).
    template <class T = QWidget>
    T* Find(const QString& aName) const
    {
        return findChild<T*>(aName);
    }

protected:
    void SaveChanges() override;
    std::unique_ptr<TRetireAccount> NewScratchAccount() const override;
    void InputModeChanged() override;

private:
    void BuildLayout();
    void FillPayoutMethods();
    void PayoutMethodsChanged();
    void ApplyDefaultPayoutMethod();
    void AssignActToControls(TSavingsAct* aAct);
    void AssignControlsToAct(TSavingsAct& aAct);
    void DistStartMethodChanged();
    void UpdateRMDSecureActDist();
    TRetirePersonBase* OwnerPerson() const;
    // An edit of the agent's (not while loading).
    void Edited();

    QPointer<TfrmActAccumGrid> FfrmActAccumGrid;
    TRetireActContribLayoutEditors* FContribsEditors = nullptr;
    bool FLastIDAssigned = false;
    int FLastID = -1;
    int FCurrYear;
    int FLastSecureActStartMethod = -1;
    TColumnModel<TSecureActRow>* FSecureActRows = nullptr;
    QTimer* FtmrCustomDist = nullptr;

    QCheckBox* lcbActActive = nullptr;
    TImageComboBox* icbActOwner = nullptr;
    TLayoutGroup* lgActInfo = nullptr;
    TCurrencyEdit* curBalance = nullptr;
    TCurrencyEdit* curAccumROR = nullptr;
    TLayoutItem* lliAccumRORDefault = nullptr;
    TImageComboBox* icbRMDMethod = nullptr;
    TSpinEdit* spnRMDInheritedYear = nullptr;
    TLayoutGroup* lgContributions = nullptr;
    TLayoutGroup* lgSecureAct = nullptr;
    TImageComboBox* icbRMDSecureActDistStartMethod = nullptr;
    TImageComboBox* icbRMDSecureActDistMethod = nullptr;
    QTableView* grdRMDSecureActCustomDist = nullptr;
    TLayoutItem* lliInheritedNote = nullptr;
    TLayoutItem* lliSecureActNote = nullptr;
    TLayoutGroup* lgRetireDist = nullptr;
    TImageComboBox* icbPayoutMethod = nullptr;
    TLayoutItem* lliPayoutMethodDefault = nullptr;
    TCurrencyEdit* curPayoutROR = nullptr;
    TLayoutItem* lliPayoutRORDefault = nullptr;
    TImageComboBox* icbAnnuityReduceMethod = nullptr;
    TCurrencyEdit* curAnnuitySurvivorReduceValue = nullptr;
    TCurrencyEdit* curPayoutPercent = nullptr;
    TCurrencyEdit* curPayoutMonthlyDollar = nullptr;
    TLayoutGroup* lgDistStart = nullptr;
    TImageComboBox* icbDistStartMethod = nullptr;
    TDateEdit* dteDistStartDate = nullptr;
    TCurrencyEdit* curDistStartValue = nullptr;
    TLayoutItem* lliRetireValue = nullptr;
};

// The savings editor's kind: "Retirement Investments", page order 100.
const TCFEClass& SavingsEditorClass();
// Adds the kind to the editor registry (once).
void RegisterSavingsEditor();
