#pragma once
// TframeOtherActs: the "Other Accounts" tab of the Duruz Edi window. A
// navigation pane on the left ("Account Types") holds one group per kind of
// account (savings, known incomes, lump sums, in the registry's order or
// the agent's) with the kind's account list, and, in basic mode, the
// "Side Fund" group; the right shows the side fund or the kind's account
// editor (TframeBaseCFE) for the account chosen in a list. The frame
// creates lists and editors when they are first needed, passes the window's
// notifications on to every editor and keeps the agent's order of the
// groups under "OtherAccountsOrder" in the agent's settings. Every edit is
// stored by the editors at once, so the frame never holds unsaved data.
//
//     TframeOtherActs frame(tab, calcs, module, false);
//     frame.BeginUpdate();
//     frame.LoadAccounts();             // every kind's accounts into the case
//     frame.EndUpdate();
//     frame.SetAllowUpdating(true);     // the tab became the active page
//     frame.ActivatePage();
//     frame.UpdateControls();
//
// The account list and the side fund frame are the frame's parts, made
// through TOtherActsParts (registered at start-up with the editors).
#include "core/PensionTypes.h"
#include "core/SharedConsts.h"
#include "gap/AccountEditors.h"
#include "plans/model/PlanTypes.h"
#include "shell/forms/PELXBaseForm.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QScrollArea;
class QSplitter;
class QToolButton;
class QVBoxLayout;
class TdmFedPenData;
class TframeBaseCFE;
class TMemIniFile;
class TNavPaneGroup;
class TRetireCalcs;

// What the frame asks of a kind's account list.
class IOtherActsList
{
public:
    virtual ~IOtherActsList() = default;
    virtual QWidget* Widget() = 0;
    // Loads the kind's accounts with aFocusedActID focused (-1: the first);
    // the id focused afterwards (-1: none).
    virtual int LoadAccounts(int aFocusedActID) = 0;
    virtual void UpdateFooter() = 0;
    virtual void RenameAccount(int aActID, const QString& aName) = 0;
    virtual int FocusedActID() const = 0;
    virtual bool HasData() const = 0;
    virtual void LoadConfig(TMemIniFile& aIni) = 0;
    virtual void SaveConfig(TMemIniFile& aIni) = 0;

    std::function<void()> OnAddAccount;
    std::function<void()> OnDeleteAccount;
    std::function<void()> OnFocusedAccountChanged;
    std::function<void()> OnActivate;
    // A rename typed into the list; false when it was not stored.
    std::function<bool(int aActID, const QString& aName)> OnRenameAccount;
};

// What the frame asks of the side fund frame.
class IOtherActsSideFund
{
public:
    virtual ~IOtherActsSideFund() = default;
    virtual QWidget* Widget() = 0;
    virtual void LoadData() = 0;
    virtual void UpdateControls() = 0;
    virtual void BeginUpdate() = 0;
    virtual void EndUpdate() = 0;
    virtual void AssignFromEditors() = 0;
    virtual void AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes,
                                 const QString& aActUniqueName) = 0;

    std::function<void()> OnDataChanged;
};

struct TOtherActsParts
{
    // aName: the list's object name ("actlist" and the editor's class name).
    std::function<std::unique_ptr<IOtherActsList>(QWidget* aOwner, TEditorActs& aActs, const QString& aName)>
        CreateList;
    std::function<std::unique_ptr<IOtherActsSideFund>(QWidget* aOwner, TRetireCalcs& aCalcs, TdmFedPenData& aData)>
        CreateSideFund;
};
// The program's parts (set at start-up); empty functions until then.
TOtherActsParts& OtherActsParts();

// One kind of account in the frame.
class TActTypeControls
{
public:
    TActTypeControls(TframeBaseCFEClass aEditorClass, TframeBaseCFE* aEditor, TNavPaneGroup* aGroup,
                     std::unique_ptr<IOtherActsList> aList, std::unique_ptr<TEditorActs> aActs);
    ~TActTypeControls();

    TframeBaseCFE* Editor() const { return FEditor; }
    IOtherActsList* List() const { return FList.get(); }
    TNavPaneGroup* Group() const { return FGroup; }
    TframeBaseCFEClass EditorClass() const { return FEditorClass; }
    void SetEditor(TframeBaseCFE* aEditor) { FEditor = aEditor; }
    // The case's list of the kind that the account list shows (null for
    // an altLayoutCtrl kind).
    TEditorActs* Acts() const { return FActs.get(); }

private:
    TframeBaseCFE* FEditor;
    std::unique_ptr<TEditorActs> FActs;
    std::unique_ptr<IOtherActsList> FList;
    TNavPaneGroup* FGroup;
    TframeBaseCFEClass FEditorClass;
};

class TActTypeControlsList
{
public:
    TActTypeControls* Add(TframeBaseCFEClass aEditorClass, TframeBaseCFE* aEditor, TNavPaneGroup* aGroup,
                          std::unique_ptr<IOtherActsList> aList, std::unique_ptr<TEditorActs> aActs);
    int Count() const { return static_cast<int>(FItems.size()); }
    TActTypeControls* Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)).get(); }
    TActTypeControls* ByEditor(const TframeBaseCFE* aEditor) const;
    TActTypeControls* ByEditorClass(TframeBaseCFEClass aClass) const;
    TActTypeControls* ByList(const IOtherActsList* aList) const;
    TActTypeControls* ByNavBarGroup(const TNavPaneGroup* aGroup) const;
    int IndexOfEditorClass(TframeBaseCFEClass aClass) const;
    void Clear() { FItems.clear(); }

private:
    std::vector<std::unique_ptr<TActTypeControls>> FItems;
};

class TframeOtherActs : public TPELXBaseForm
{
    Q_OBJECT
public:
    // aSettings: the agent's settings text (null: the program's).
    TframeOtherActs(QWidget* aOwner, TRetireCalcs& aRetireCalcs, TdmFedPenData& aPenData, bool aAdvanced,
                    TMemIniFile* aSettings = nullptr, const TOtherActsParts& aParts = OtherActsParts());
    ~TframeOtherActs() override;

    void AfterCreate() override;

    void BeginUpdate();
    void EndUpdate();
    void LoadAccounts();
    void ActivatePage();
    void SetAllowUpdating(bool aValue);
    void UpdateControls();
    // Always false: the editors store every edit as it is made.
    bool GetDataChanged() const { return false; }
    bool DataChanged() const { return false; }
    void SetInputMode(TGapInputMode aValue);
    void RetirePlanChanged();
    void SetupDataChanged(const TSetupChangedDataSet& aData);
    void SkinChanged();
    void AssignFromEditors();
    void AssignToEditors(bool aAssignAll, const TRetireSavingsSolutionSet& aDataTypes, const QString& aActUniqueName);
    void SaveConfig();
    void LoadActiveAct();
    void ShowSideFund();

    TframeBaseCFE* ActiveEditor() const { return FActiveEditor; }
    const TActTypeControlsList& ActCtrls() const { return *FActCtrls; }
    bool ActListsCreated() const { return FActListsCreated; }
    IOtherActsSideFund* SideFund() const { return FframeSideFund.get(); }
    // The navigation pane's groups, top to bottom (the side fund's first).
    std::vector<TNavPaneGroup*> Groups() const;
    // The account kinds' class names in the pane's order.
    QStringList ShownOrder() const;
    // Moves an account kind's group to aIndex among the kinds (what a drag
    // of its caption does); false for the side fund's group.
    bool MoveGroup(TNavPaneGroup* aGroup, int aIndex);
    // Whether a press on this group's caption may start a drag.
    bool CanDragGroup(const TNavPaneGroup* aGroup) const;
    // The editor of a kind, made when first needed.
    TframeBaseCFE* GetListEditor(TActTypeControls& aCtrls);
    void CheckActiveEditor(TframeBaseCFE* aEditor);

signals:
    void RetireActChanged(QObject* aSender);
    void EditSetup(QObject* aSender, const QString& aSetupName, const QString& aInitDetails);
    void ActListChanged(QObject* aSender);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void InitControls();
    void CreateActLists();
    TframeBaseCFE* CreateEditor(TframeBaseCFEClass aClass);
    void WireList(TActTypeControls& aCtrls);
    void UpdateGroupCaption(TActTypeControls& aCtrls);
    void PaneGroupActivated(TNavPaneGroup* aGroup);
    TMemIniFile* Settings() const;

    TRetireCalcs& FRetireCalcs;
    TdmFedPenData& FdmGapData;
    bool FAdvanced;
    TMemIniFile* FSettings;
    TOtherActsParts FParts;
    TframeBaseCFE* FActiveEditor = nullptr;
    int FLoading = 0;
    bool FAllowUpdating = false;
    TGapInputMode FInputMode = gimStandard;
    std::unique_ptr<IOtherActsSideFund> FframeSideFund;
    std::unique_ptr<TActTypeControlsList> FActCtrls;
    bool FActListsCreated = false;
    bool FCanDragNavBarGroup = false;

    QSplitter* splActTypes = nullptr;
    QWidget* pnlActTypes = nullptr;
    QLabel* lblActTypes = nullptr;
    QToolButton* btnConfig = nullptr;
    QScrollArea* scrNavBar = nullptr;
    QWidget* nbActTypes = nullptr;
    QVBoxLayout* FNavLayout = nullptr;
    QWidget* pnlEditors = nullptr;
    QVBoxLayout* FEditorsLayout = nullptr;
    TNavPaneGroup* FSideFundGroup = nullptr;

    friend class TNavPaneGroup;
};

// One group of the navigation pane: a caption button that folds the group
// and a content area below it.
class TNavPaneGroup : public QWidget
{
    Q_OBJECT
public:
    TNavPaneGroup(const QString& aName, const QString& aCaption, QWidget* aParent);

    QString Caption() const;
    void SetCaption(const QString& aCaption);
    bool Expanded() const;
    void SetExpanded(bool aValue);
    void SetShowCaption(bool aShow);
    // Puts aContent into the group (the group keeps aContent's parent).
    void SetContent(QWidget* aContent);
    QWidget* Content() const { return FContent; }
    QToolButton* CaptionButton() const { return FCaption; }

signals:
    void Activated(TNavPaneGroup* aGroup);
    void CaptionPressed(TNavPaneGroup* aGroup);
    void DragStarted(TNavPaneGroup* aGroup);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    QToolButton* FCaption;
    QWidget* FBody;
    QVBoxLayout* FBodyLayout;
    QWidget* FContent = nullptr;
    QPoint FPressPos;
    bool FPressed = false;
};

// Registers the three editors (savings, known income, lump sum) and the
// program's parts: the account list (TframeRetireActList) and the side fund
// frame.
void RegisterOtherActEditors();
