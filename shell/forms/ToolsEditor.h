#pragma once
// "Tool Options": the editor of the agent's Tools menu. It works on a copy
// of the menu; "&OK" copies the copy back into the "Tools" settings, and
// "&Cancel" (or closing the window) leaves them as they were. The caller
// loads the menu and shows the window:
//
//     TfrmToolsEditor editor(mainWindow);
//     editor.LoadTools();
//     if (ShowModalDimmed(&editor) == mrOk)
//         ...   // the settings hold the edited menu
//
// The decisions (where new items go, the questions, the button states, the
// moves) live in ToolsEditorLogic.h; this window shows the tree and the
// property dialogs.
#include "shell/forms/PELXBaseForm.h"

#include <memory>

class QPushButton;
class QToolButton;
class QTreeView;
class TToolFolder;
class TToolItem;
class TToolsSetup;
class TToolsTreeModel;

class TfrmToolsEditor : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 2100;

    // Makes the empty working copy and finds the "Tools" settings.
    explicit TfrmToolsEditor(QWidget* AOwner = nullptr);
    ~TfrmToolsEditor() override;

    // Copies the settings' menu into the working copy, builds the tree,
    // focuses its first top node and the tree, and updates the buttons.
    void LoadTools();

    // The commands of the buttons (and F2, which edits the focused item).
    void AddProgram();
    void EditProgram();
    void DeleteProgram();
    void AddToolFolder();
    void EditToolFolder();
    void DeleteToolFolder();
    void AddSysDir();
    void EditSysDir();
    void DeleteSysDir();
    void MoveUp();
    void MoveDown();
    void RemoveUnusedTools();
    // "&OK": the working copy goes back into the settings.
    void OKClick();

    // Enables the buttons for the focused item.
    void UpdateButtons();

    TToolFolder& WorkingCopy() const { return *FToolFolder; }
    TToolsTreeModel& Model() const { return *FModel; }
    TToolsSetup* ToolsSetup() const { return FToolsSetup; }
    // The item of the focused node; null when none is focused.
    TToolItem* FocusedItem() const;
    void SetFocusedItem(const TToolItem* aItem);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void EditFocused();
    // Shows a property dialog modally; true on OK.
    static bool Execute(TPELXBaseForm& aDialog);

    QTreeView* treTools = nullptr;
    QPushButton* btnAddToolFolder = nullptr;
    QPushButton* btnDeleteToolFolder = nullptr;
    QPushButton* btnEditToolFolder = nullptr;
    QPushButton* btnAddProgram = nullptr;
    QPushButton* btnDeleteProgram = nullptr;
    QPushButton* btnEditProgram = nullptr;
    QPushButton* btnAddSysDir = nullptr;
    QPushButton* btnDeleteSysDir = nullptr;
    QPushButton* btnEditSysDir = nullptr;
    QToolButton* btnMoveUp = nullptr;
    QToolButton* btnMoveDown = nullptr;
    QPushButton* btnRemoveUnused = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    std::unique_ptr<TToolFolder> FToolFolder;
    TToolsSetup* FToolsSetup = nullptr;
    TToolsTreeModel* FModel = nullptr;
};
