#include "shell/forms/ToolsEditor.h"

#include "core/Config.h"
#include "core/ToolsSetup.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/ToolProperties.h"
#include "shell/forms/ToolsEditorLogic.h"

#include <QApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

QPushButton* AddToolButton(QWidget* aGroup, QVBoxLayout* aLayout, const QString& aName, const QString& aCaption)
{
    auto* button = new QPushButton(aCaption, aGroup);
    button->setObjectName(aName);
    aLayout->addWidget(button);
    return button;
}

QGroupBox* AddGroup(QVBoxLayout* aColumn, const QString& aName, const QString& aCaption, QVBoxLayout*& aLayout)
{
    auto* group = new QGroupBox(aCaption);
    group->setObjectName(aName);
    aLayout = new QVBoxLayout(group);
    aColumn->addWidget(group);
    return group;
}

}   // namespace

TfrmToolsEditor::TfrmToolsEditor(QWidget* AOwner)
    : TPELXBaseForm(AOwner, QStringLiteral("frmToolsEditor")),
      FToolFolder(std::make_unique<TToolFolder>(nullptr, QStringLiteral("Root")))
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsSizeable);
    setWindowTitle(QStringLiteral("Tool Options"));
    setProperty("HelpContext", HelpContext);
    FToolsSetup = GetConfigAs<TToolsSetup>(QStringLiteral("Tools"));

    auto* layout = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;
    layout->addLayout(body, 1);

    FModel = new TToolsTreeModel(*FToolFolder, this);
    treTools = new QTreeView(this);
    treTools->setObjectName(QStringLiteral("treTools"));
    treTools->setModel(FModel);
    treTools->setHeaderHidden(true);
    treTools->setEditTriggers(QAbstractItemView::NoEditTriggers);
    treTools->setSelectionMode(QAbstractItemView::SingleSelection);
    treTools->setDragEnabled(true);
    treTools->setAcceptDrops(true);
    treTools->setDropIndicatorShown(true);
    treTools->setDragDropMode(QAbstractItemView::InternalMove);
    treTools->setDefaultDropAction(Qt::MoveAction);
    treTools->installEventFilter(this);
    body->addWidget(treTools, 1);

    QStyle* style = this->style();
    const QIcon folderClosed = style->standardIcon(QStyle::SP_DirClosedIcon);
    const QIcon folderOpen = style->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon program = style->standardIcon(QStyle::SP_FileIcon);
    const QIcon missing = style->standardIcon(QStyle::SP_MessageBoxWarning);
    FModel->SetImageProvider([=](int aImage) -> QVariant {
        switch (aImage)
        {
        case tniFolderClosed: return folderClosed;
        case tniFolderOpen: return folderOpen;
        case tniProgram: return program;
        default: return missing;
        }
    });
    QTreeView* tree = treTools;
    FModel->SetExpandedQuery([tree](const QModelIndex& aIndex) { return tree->isExpanded(aIndex); });
    connect(treTools, &QTreeView::expanded, this,
            [this](const QModelIndex& aIndex) { FModel->ItemChanged(FModel->ItemAt(aIndex)); });
    connect(treTools, &QTreeView::collapsed, this,
            [this](const QModelIndex& aIndex) { FModel->ItemChanged(FModel->ItemAt(aIndex)); });
    connect(treTools->selectionModel(), &QItemSelectionModel::currentChanged, this, &TfrmToolsEditor::UpdateButtons);
    // A drop moves items: the buttons follow the new places.
    connect(FModel, &QAbstractItemModel::rowsMoved, this, &TfrmToolsEditor::UpdateButtons);

    auto* column = new QVBoxLayout;
    body->addLayout(column);
    QVBoxLayout* group = nullptr;
    QGroupBox* box = AddGroup(column, QStringLiteral("grpToolFolders"), QStringLiteral("Tool Folders"), group);
    btnAddToolFolder = AddToolButton(box, group, QStringLiteral("btnAddToolFolder"), QStringLiteral("Add &Folder..."));
    btnDeleteToolFolder =
        AddToolButton(box, group, QStringLiteral("btnDeleteToolFolder"), QStringLiteral("De&lete Folder"));
    btnEditToolFolder = AddToolButton(box, group, QStringLiteral("btnEditToolFolder"), QStringLiteral("Edit F&older"));
    box = AddGroup(column, QStringLiteral("grpPrograms"), QStringLiteral("Programs"), group);
    btnAddProgram = AddToolButton(box, group, QStringLiteral("btnAddProgram"), QStringLiteral("&Add Program..."));
    btnDeleteProgram = AddToolButton(box, group, QStringLiteral("btnDeleteProgram"), QStringLiteral("&Delete Program"));
    btnEditProgram = AddToolButton(box, group, QStringLiteral("btnEditProgram"), QStringLiteral("&Edit Program..."));
    box = AddGroup(column, QStringLiteral("grpSysDirs"), QStringLiteral("System Folders"), group);
    btnAddSysDir = AddToolButton(box, group, QStringLiteral("btnAddSysDir"), QStringLiteral("Add &Folder..."));
    btnDeleteSysDir = AddToolButton(box, group, QStringLiteral("btnDeleteSysDir"), QStringLiteral("De&lete Folder"));
    btnEditSysDir = AddToolButton(box, group, QStringLiteral("btnEditSysDir"), QStringLiteral("Edit F&older"));

    auto* moves = new QHBoxLayout;
    btnMoveUp = new QToolButton(this);
    btnMoveUp->setObjectName(QStringLiteral("btnMoveUp"));
    btnMoveUp->setText(QStringLiteral("Move Up"));
    btnMoveUp->setToolTip(QStringLiteral("Move Up"));
    btnMoveUp->setIcon(style->standardIcon(QStyle::SP_ArrowUp));
    btnMoveUp->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnMoveDown = new QToolButton(this);
    btnMoveDown->setObjectName(QStringLiteral("btnMoveDown"));
    btnMoveDown->setText(QStringLiteral("Move Down"));
    btnMoveDown->setToolTip(QStringLiteral("Move Down"));
    btnMoveDown->setIcon(style->standardIcon(QStyle::SP_ArrowDown));
    btnMoveDown->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    moves->addWidget(btnMoveUp);
    moves->addWidget(btnMoveDown);
    column->addLayout(moves);
    btnRemoveUnused = new QPushButton(QStringLiteral("Remove Unused Tools"), this);
    btnRemoveUnused->setObjectName(QStringLiteral("btnRemoveUnused"));
    column->addWidget(btnRemoveUnused);
    column->addStretch(1);

    AddOKCancelFooter(this, layout, btnOK, btnCancel);

    connect(btnAddToolFolder, &QPushButton::clicked, this, &TfrmToolsEditor::AddToolFolder);
    connect(btnDeleteToolFolder, &QPushButton::clicked, this, &TfrmToolsEditor::DeleteToolFolder);
    connect(btnEditToolFolder, &QPushButton::clicked, this, &TfrmToolsEditor::EditToolFolder);
    connect(btnAddProgram, &QPushButton::clicked, this, &TfrmToolsEditor::AddProgram);
    connect(btnDeleteProgram, &QPushButton::clicked, this, &TfrmToolsEditor::DeleteProgram);
    connect(btnEditProgram, &QPushButton::clicked, this, &TfrmToolsEditor::EditProgram);
    connect(btnAddSysDir, &QPushButton::clicked, this, &TfrmToolsEditor::AddSysDir);
    connect(btnDeleteSysDir, &QPushButton::clicked, this, &TfrmToolsEditor::DeleteSysDir);
    connect(btnEditSysDir, &QPushButton::clicked, this, &TfrmToolsEditor::EditSysDir);
    connect(btnMoveUp, &QToolButton::clicked, this, &TfrmToolsEditor::MoveUp);
    connect(btnMoveDown, &QToolButton::clicked, this, &TfrmToolsEditor::MoveDown);
    connect(btnRemoveUnused, &QPushButton::clicked, this, &TfrmToolsEditor::RemoveUnusedTools);
    connect(btnOK, &QPushButton::clicked, this, &TfrmToolsEditor::OKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });

    resize(ScaleByPPI(520), ScaleByPPI(420));
    UpdateButtons();
}

TfrmToolsEditor::~TfrmToolsEditor()
{
    // The view and the model go before the folder they show.
    delete treTools;
    treTools = nullptr;
    delete FModel;
    FModel = nullptr;
}

void TfrmToolsEditor::LoadTools()
{
    if (FToolsSetup)
        FToolFolder->Assign(FToolsSetup->Tools());
    else
        FToolFolder->Clear();
    FModel->Reload();
    const QModelIndex first = FModel->index(0, 0);
    if (first.isValid())
        treTools->setCurrentIndex(first);
    treTools->setFocus();
    UpdateButtons();
}

void TfrmToolsEditor::OKClick()
{
    if (FToolsSetup)
        FToolsSetup->Tools().Assign(*FToolFolder);
    SetModalResult(mrOk);
}

TToolItem* TfrmToolsEditor::FocusedItem() const
{
    return FModel->ItemAt(treTools->currentIndex());
}

void TfrmToolsEditor::SetFocusedItem(const TToolItem* aItem)
{
    const QModelIndex idx = FModel->IndexOf(aItem);
    treTools->setCurrentIndex(idx);
    if (idx.isValid())
        treTools->scrollTo(idx);
    UpdateButtons();
}

void TfrmToolsEditor::UpdateButtons()
{
    const TToolsEditorButtonStates s = ToolsEditorButtonStates(*FToolFolder, FocusedItem(), FModel->FileExists());
    btnDeleteToolFolder->setEnabled(s.DeleteToolFolder);
    btnEditToolFolder->setEnabled(s.EditToolFolder);
    btnDeleteProgram->setEnabled(s.DeleteProgram);
    btnEditProgram->setEnabled(s.EditProgram);
    btnDeleteSysDir->setEnabled(s.DeleteSysDir);
    btnEditSysDir->setEnabled(s.EditSysDir);
    btnMoveUp->setEnabled(s.MoveUp);
    btnMoveDown->setEnabled(s.MoveDown);
    btnRemoveUnused->setEnabled(s.RemoveUnusedTools);
}

bool TfrmToolsEditor::Execute(TPELXBaseForm& aDialog)
{
    return aDialog.ShowModal() == mrOk;
}

// ---------------------------------------------------------------- programs

void TfrmToolsEditor::AddProgram()
{
    TfrmToolProgramProperties dlg(this);
    if (!Execute(dlg))
        return;
    TToolFolder* target = ProgramTargetFolder(*FToolFolder, FocusedItem());
    TToolProgram* program = FModel->AddProgram(*target, dlg.Title(), dlg.ProgramName(), dlg.WorkingDir());
    SetFocusedItem(program);
}

void TfrmToolsEditor::EditProgram()
{
    TToolItem* item = FocusedItem();
    if (!item || item->ItemType() != titProgram)
        return;
    auto* program = static_cast<TToolProgram*>(item);
    TfrmToolProgramProperties dlg(this);
    dlg.SetTitle(program->Title());
    dlg.SetProgramName(program->ProgramName());
    dlg.SetWorkingDir(program->WorkingDir());
    if (!Execute(dlg))
        return;
    program->SetTitle(dlg.Title());
    program->SetProgramName(dlg.ProgramName());
    program->SetWorkingDir(dlg.WorkingDir());
    FModel->ItemChanged(program);
    UpdateButtons();
}

void TfrmToolsEditor::DeleteProgram()
{
    TToolItem* item = FocusedItem();
    if (!item || item->ItemType() != titProgram)
        return;
    FModel->RemoveItem(item);
    UpdateButtons();
}

// ---------------------------------------------------------------- group folders

void TfrmToolsEditor::AddToolFolder()
{
    TfrmFolderItemProperties dlg(this);
    if (!Execute(dlg))
        return;
    FModel->AddFolder(*FolderTargetFolder(*FToolFolder, FocusedItem()), dlg.Title());
    UpdateButtons();
}

void TfrmToolsEditor::EditToolFolder()
{
    TToolItem* item = FocusedItem();
    if (!item || item->ItemType() != titToolsDir)
        return;
    TfrmFolderItemProperties dlg(this);
    dlg.SetTitle(item->Title());
    if (!Execute(dlg))
        return;
    item->SetTitle(dlg.Title());
    FModel->ItemChanged(item);
}

void TfrmToolsEditor::DeleteToolFolder()
{
    TToolItem* item = FocusedItem();
    if (!item || item->ItemType() != titToolsDir)
        return;
    DeleteToolItem(*FModel, item);
    UpdateButtons();
}

// ---------------------------------------------------------------- system folders

void TfrmToolsEditor::AddSysDir()
{
    TfrmSysDirProperties dlg(this);
    if (!Execute(dlg))
        return;
    FModel->AddSysDir(*FolderTargetFolder(*FToolFolder, FocusedItem()), dlg.Title(), dlg.SysDir());
    UpdateButtons();
}

void TfrmToolsEditor::EditSysDir()
{
    TToolItem* item = FocusedItem();
    if (!item || item->ItemType() != titSysDir)
        return;
    auto* sysDir = static_cast<TToolSysDir*>(item);
    TfrmSysDirProperties dlg(this);
    dlg.SetTitle(sysDir->Title());
    dlg.SetSysDir(sysDir->SysDir());
    if (!Execute(dlg))
        return;
    sysDir->SetTitle(dlg.Title());
    sysDir->SetSysDir(dlg.SysDir());
    FModel->ItemChanged(sysDir);
}

void TfrmToolsEditor::DeleteSysDir()
{
    TToolItem* item = FocusedItem();
    if (!item || item->ItemType() != titSysDir)
        return;
    FModel->RemoveItem(item);
    UpdateButtons();
}

// ---------------------------------------------------------------- order

void TfrmToolsEditor::MoveUp()
{
    TToolItem* item = FocusedItem();
    if (item && FModel->MoveUp(item))
        SetFocusedItem(item);
}

void TfrmToolsEditor::MoveDown()
{
    TToolItem* item = FocusedItem();
    if (item && FModel->MoveDown(item))
        SetFocusedItem(item);
}

void TfrmToolsEditor::RemoveUnusedTools()
{
    ::RemoveUnusedTools(*FModel);
    UpdateButtons();
}

void TfrmToolsEditor::EditFocused()
{
    TToolItem* item = FocusedItem();
    if (!item)
        return;
    switch (item->ItemType())
    {
    case titProgram: EditProgram(); break;
    case titToolsDir: EditToolFolder(); break;
    case titSysDir: EditSysDir(); break;
    }
}

bool TfrmToolsEditor::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // F2 in the tree edits the focused item.
    if (aWatched == treTools && aEvent->type() == QEvent::KeyPress)
    {
        const auto* key = static_cast<QKeyEvent*>(aEvent);
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier)
        {
            EditFocused();
            return true;
        }
    }
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}
