#pragma once
// TframeBaseCFE: the base of the account editors of the other-accounts tab
// (savings accounts, known incomes, lump sums), one editor per kind, each
// editing one account of the projection case at a time. The base holds the
// protocol the other-accounts frame relies on (loading, adding, deleting
// and renaming accounts, the "no account" placeholder, change signals) and
// the parts every editor shows: the caption and header lines, the account
// name row and the group of the account's prompts, beside a "no account"
// group.
//
// Every edit is stored in the client database at once: an editor's
// handlers call DoChanged, which writes the controls into the account and
// stores it (SaveChanges). While the editor loads (from construction to
// AfterCreate, and while an account fills the controls) nothing is written
// back. A store that fails puts the account back as it was stored, shows it
// again and says why in an error box.
//
//     auto* editor = kind->Create(owner, calcs, module, aemBasic);   // hidden
//     editor->SetAllowUpdating(true);
//     editor->LoadAccount(actID);            // 0: the "no account" group
//     editor->AddAccount();                  // stored, then AccountListChanged(new id)
//
// Subclasses add their prompts to GetActGroup() (and to GetNameRow() beside
// the name), supply the kind's list, the store and the account's transfer
// into and out of the controls, and raise the loading depth (TLoading)
// while they fill controls.
#include "core/SharedConsts.h"
#include "core/PensionTypes.h"
#include "gap/AccountEditors.h"
#include "plans/model/PlanTypes.h"
#include "shell/forms/PELXBaseFrame.h"

#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>

class QLabel;
class QLineEdit;
class TCurrencyEdit;
class TCustomEdit;
class TDateEdit;
class QTimer;
class TImageComboBox;
class QScrollArea;
class TdmFedPenData;
class TLayoutControl;
class TLayoutGroup;
class TLayoutItem;
class TRetireAccount;
class TRetireCalcs;

class TframeBaseCFE : public TPELXBaseFrame
{
    Q_OBJECT
public:
    TframeBaseCFE(QWidget* aOwner, TframeBaseCFEClass aClass, TRetireCalcs& aRetireCalcs, TdmFedPenData& aPenData,
                  TAccountEditorMode aMode);
    ~TframeBaseCFE() override;

    // Ends the loading state of construction; subclasses call it last.
    void AfterCreate() override;

    // ---- the kind
    TframeBaseCFEClass EditorClass() const { return FClass; }
    QString ClassCaption() const { return FClass->Caption; }
    int ClassPageOrder() const { return FClass->PageOrder; }
    TAccountListType ActListType() const { return FClass->ListType; }
    // The class name of the accounts edited; their unique names begin with it.
    virtual QString GetBaseUniqueName() const { return FClass->BaseUniqueName; }
    virtual QString GetHeaderText() const = 0;
    // The case's list of the kind.
    TEditorActs& GetAccounts() const { return *FActs; }
    int GetAccountCount() const;
    // Whether the kind's group shows in the other-accounts frame.
    virtual bool GetActsVisible() const { return true; }
    // The layout shown in place of an account list; none here.
    virtual TLayoutControl* GetLayoutList() const { return nullptr; }
    // A free name for a new account ("New Lump Sum Account #3").
    QString GetNewActName() const { return FActs->GetNewActName(); }
    bool ValidateActName(const QString& aName, QString& aMsg) const;

    // ---- the protocol
    // Shows the account with this id (0 or an unknown id: no account).
    virtual void LoadAccount(int aAccountID) = 0;
    // Creates, stores and shows a new account.
    virtual void AddAccount() = 0;
    // The base only signals AccountListChanged(-1).
    virtual void DeleteAccount(int aActID);
    // Values a savings solution computed; the base refuses (Exception
    // "unhandled AssignToEditors in <class>").
    virtual void AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes,
                                 const QString& aActUniqueName);
    virtual void UpdateLayoutList() {}
    virtual void UpdateControls() {}
    virtual void SetupDataChanged(const TSetupChangedDataSet& aData) {}
    virtual void SkinChanged() {}
    virtual void RetirePlanChanged() {}
    virtual void FocusFirstAct() {}
    // Shows the values the projection computes for the account (none here).
    virtual void UpdateCalcValues() {}

    // The one road from an edit to the data: SaveChanges, UpdateControls,
    // DataChanged, then the Changed signal. Nothing while loading. False
    // when the store failed (the editor then shows the stored account).
    bool DoChanged();
    void DoAccountListChanged(int aActID);
    // The "no account" group instead of the account's prompts (or back).
    void ShowNoActGroup(bool aShow);
    // Queues giving the focus to the name editor.
    void FocusedActNameEditor();

    int AccountID() const { return FAccountID; }
    // The name editor's current text.
    QString AccountName() const;
    bool DataChanged() const { return FDataChanged; }
    bool AllowUpdating() const { return FAllowUpdating; }
    void SetAllowUpdating(bool aValue) { FAllowUpdating = aValue; }
    TGapInputMode InputMode() const { return FInputMode; }
    void SetInputMode(TGapInputMode aValue);
    TAccountEditorMode EditorMode() const { return FEditorMode; }
    int Loading() const { return FLoading; }

    // The parts every editor shows.
    TLayoutItem* GetCaptionItem() const { return lliCaption; }
    TLayoutItem* GetHeaderItem() const { return lliHeader; }
    QLineEdit* GetActNameEditor() const { return edtActName; }
    TLayoutGroup* GetNameRow() const { return lgActName; }
    TLayoutGroup* GetActGroup() const { return lgAccount; }
    TLayoutGroup* GetNoActGroup() const { return lgNoAct; }
    TLayoutItem* GetNoActItem() const { return lliNoAct; }

    // The name editor's handlers (the focus coming and going).
    void edtActNameEnter();
    void edtActNameExit();
    // A rename from elsewhere (the account list): the account shown, the
    // name checked and stored as if typed into the name editor; false when
    // refused (with a message) or not stored.
    bool RenameAccount(int aActID, const QString& aName);

signals:
    // After an edit was written into the account and stored.
    void Changed(QObject* aSender);
    // An account was added or deleted; aActID the one to focus (0 or -1:
    // none).
    void AccountListChanged(QObject* aSender, int aActID);
    void ActRenamed(QObject* aSender);
    // Asks the owner to open a settings page.
    void EditSetup(QObject* aSender, const QString& aSetupName, const QString& aInitDetails);
    // Asks the owner to make this editor the active one.
    void ActClicked(QObject* aSender);

protected:
    // Raises the loading depth for its life.
    class TLoading
    {
    public:
        explicit TLoading(TframeBaseCFE& aFrame) : FFrame(aFrame) { ++FFrame.FLoading; }
        ~TLoading() { --FFrame.FLoading; }
        TLoading(const TLoading&) = delete;
        TLoading& operator=(const TLoading&) = delete;

    private:
        TframeBaseCFE& FFrame;
    };

    // Writes the controls into the edited account and stores it.
    virtual void SaveChanges() = 0;
    // A new account of the kind's class outside any list, for keeping an
    // account's values while a store runs (null: not kept).
    virtual std::unique_ptr<TRetireAccount> NewScratchAccount() const;
    virtual void InputModeChanged() { UpdateControls(); }
    virtual void DoActRenamed() { emit ActRenamed(this); }

    // The edited account in the case's list; null when none is loaded.
    TRetireAccount* EditedAccount() const;
    void SetAccountID(int aValue) { FAccountID = aValue; }
    // The message of a store that failed.
    static QString StoreFailedText(const QString& aReason);

    // Helpers of the editors' layouts: an editor's limits and display
    // format, kept narrow beside its caption; a combo box's value (an
    // empty choice reads as the first value, 0); a read-only value beside a
    // caption; the captions of the name row and of the groups' items in one
    // column; DoChanged when a value editor is left changed (not while
    // loading).
    static TCurrencyEdit* LimitEdit(TCurrencyEdit* aEdit, double aMin, double aMax, int aDecimals,
                                    const QString& aFormat);
    template <class TEdit>
    static TEdit* Limited(TEdit* aEdit, double aMin, double aMax, int aDecimals, const QString& aFormat)
    {
        LimitEdit(aEdit, aMin, aMax, aDecimals, aFormat);
        return aEdit;
    }
    // A date editor kept narrow beside its caption.
    static TDateEdit* Narrowed(TDateEdit* aEdit);
    static int ComboValue(const TImageComboBox* aCombo);
    static QLabel* AddValueLabel(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption);
    void AlignCaptions(std::initializer_list<TLayoutGroup*> aGroups, int aWidth);
    void StoreOnExit(std::initializer_list<TCustomEdit*> aEditors);

    // The values the projection computes for the account refresh aDelayMs
    // after each change (UpdateCalcValues when the timer fires once).
    void SetCalcValuesDelay(int aDelayMs);
    void RestartCalcValues();
    // After the data module added (and stored) an account: the owner
    // focuses it, the name editor gets the focus.
    void AccountAdded(int aActID);
    // After the data module deleted the account's row: out of the case's
    // list, out of the editor, the owner told.
    void AccountDeleted(int aActID);

    void resizeEvent(QResizeEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

    TRetireCalcs& FRetireCalcs;
    TdmFedPenData& FPenData;

private:
    void UpdateHeaderWidth();
    // aName trimmed, checked against aOldName's account and stored.
    bool CommitName(const QString& aName, const QString& aOldName);

    TframeBaseCFEClass FClass;
    std::unique_ptr<TEditorActs> FActs;
    bool FDataChanged = false;
    TAccountEditorMode FEditorMode;
    QString FActName;
    bool FAllowUpdating = false;
    TGapInputMode FInputMode = gimStandard;
    int FLoading = 1;
    int FAccountID = 0;
    QTimer* FCalcTimer = nullptr;

    QScrollArea* FScroll = nullptr;
    TLayoutControl* lcAccount = nullptr;
    TLayoutItem* lliCaption = nullptr;
    TLayoutItem* lliHeader = nullptr;
    TLayoutGroup* lgActName = nullptr;
    QLineEdit* edtActName = nullptr;
    TLayoutGroup* lgAccount = nullptr;
    TLayoutGroup* lgNoAct = nullptr;
    TLayoutItem* lliNoAct = nullptr;
};

// A kind's descriptor's factory and case list, for any editor class and
// any of the case's lists (a member function of TRetireCalcs).
template <class TEditor>
TframeBaseCFE* CreateAccountEditor(QWidget* aOwner, TRetireCalcs& aCalcs, TdmFedPenData& aData,
                                   TAccountEditorMode aMode)
{
    return new TEditor(aOwner, aCalcs, aData, aMode);
}
template <auto aCaseList>
std::unique_ptr<TEditorActs> CaseEditorActs(TRetireCalcs& aCalcs)
{
    return EditorActsOf((aCalcs.*aCaseList)());
}

// The "Account Messages" group of an editor: one read-only label per
// message the projection raised for the account, hidden when there is none.
class TOtherActMessages
{
public:
    // Adds the group at the end of aParent.
    explicit TOtherActMessages(TLayoutGroup* aParent);
    // The account's messages (null: none).
    void Show(TRetireAccount* aAct);
    TLayoutGroup* Group() const { return FGroup; }
    QStringList Texts() const;

private:
    TLayoutGroup* FGroup;
};
