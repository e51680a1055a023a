#pragma once
// The settings editor: a tree ("Navigator") of every registered settings
// page, grouped by the pages' paths, and the selected page beside it under
// a header. A page is made and loaded when first selected; OK saves every
// page made while the window was open, Cancel none. The window collects
// the kinds of shared data its pages changed, for the caller to refresh
// after OK.
#include "core/SharedConsts.h"
#include "shell/forms/PELXBaseForm.h"
#include "shell/forms/SetupBaseForm.h"

#include <QModelIndex>

class QPushButton;
class QTimer;
class QTreeView;
class TLayoutGroup;
class TLayoutItem;
class TSetupNodeModel;

class TfrmSetup : public TPELXBaseForm
{
    Q_OBJECT
public:
    // A sizeable tool window, "PELX Configuration Editor";
    // database pages allowed.
    explicit TfrmSetup(QWidget* aComp = nullptr);
    ~TfrmSetup() override;

    // The kinds of shared data the pages reported since the first page was
    // selected (also when the agent then cancels).
    TSetupChangedDataSet SetupChangedDataSet() const { return FSetupChangedDataSet; }
    // A page changed employer data.
    bool EmployerChanged() const { return FEmployerChanged; }
    // Pages that need the client database may be listed.
    bool AllowDB() const { return FAllowDB; }
    void SetAllowDB(bool aValue) { FAllowDB = aValue; }
    // The path of the page to select first (or a page's caption alone).
    const QString& InitialSetup() const { return FInitialSetup; }
    void SetInitialSetup(const QString& aValue) { FInitialSetup = aValue; }
    // Details handed to the first page shown.
    const QString& SetupDetails() const { return FSetupDetails; }
    void SetSetupDetails(const QString& aValue) { FSetupDetails = aValue; }
    // Initial settings handed to the page whose path is InitialSetup.
    const QString& SetupScreenInfo() const { return FSetupScreenInfo; }
    void SetSetupScreenInfo(const QString& aValue) { FSetupScreenInfo = aValue; }
    // The focused node's caption, after its parent's caption and ":" when
    // it has a parent; empty when no node is focused.
    QString ActiveSetup() const;

    // The page shown; null before the first.
    TfrmSetupBase* ActivePage() const { return FActiveSetup; }
    // The pages made so far, in the order they were made.
    const TfrmSetupBaseList& SetupScreens() const { return FSetupScreens; }
    // The header above the page.
    QString HeaderCaption() const;
    // Every node's full path (captions joined by ":"), depth first.
    QStringList NodePaths() const;
    // Focuses the node of that full path (ignoring case) as a click on it
    // does; false when there is none.
    bool FocusNode(const QString& aPath);

    // Saves every page made, in tree order, and closes with OK. A page that
    // fails to save is reported and the window stays open.
    void btnOKClick();
    // The focus moved from one node to another (see the class comment).
    void treeSetupsFocusedNodeChanged(const QModelIndex& aPrevFocusedNode, const QModelIndex& aFocusedNode);

protected:
    // Builds the tree, selects the first page, clears SetupChangedDataSet.
    void DoShow() override;

private:
    friend class TSetupTree;
    void BuildTree();
    // Adds a page's node under the folder nodes of its path (made where
    // missing) and returns it.
    QModelIndex InsertPath(const QString& aPath);
    void SelectFirstPage();
    void ShowSetupPage();
    // Focuses a node and reports the change at once.
    void FocusIndex(const QModelIndex& aIndex);
    void CurrentChanged(const QModelIndex& aCurrent, const QModelIndex& aPrevious);
    QModelIndex FindNode(const QString& aSetup) const;
    QString NodeClassName(const QModelIndex& aIndex) const;
    TfrmSetupBase* NodePage(const QModelIndex& aIndex) const;
    void SetNodePage(const QModelIndex& aIndex, TfrmSetupBase* aPage);
    QString NodePath(const QModelIndex& aIndex) const;

    TSetupChangedDataSet FSetupChangedDataSet;
    bool FEmployerChanged = false;
    bool FCreated = false;
    TfrmSetupBase* FActiveSetup = nullptr;
    bool FAllowDB = true;
    QString FInitialSetup;
    QString FSetupDetails;
    QString FSetupScreenInfo;
    TfrmSetupBaseList FSetupScreens;

    QTreeView* treeSetups = nullptr;
    TSetupNodeModel* FNodes = nullptr;
    TLayoutItem* liHeader = nullptr;
    TLayoutGroup* lgSetupEditor = nullptr;
    TLayoutGroup* lgFooter = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    // The focus-change handler is attached.
    bool FHandlerAttached = false;
    // A focus change by a click or by the program is reported at once; one
    // by the keyboard after a pause, so that moving through the tree does
    // not make every page on the way.
    bool FImmediateFocusChange = false;
    QTimer* FFocusChangeTimer = nullptr;
    QPersistentModelIndex FPendingPrevious;
};
