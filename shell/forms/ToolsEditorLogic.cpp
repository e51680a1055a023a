#include "shell/forms/ToolsEditorLogic.h"

#include "core/IUi.h"

#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>

namespace {

const QString ToolItemMimeType = QStringLiteral("application/x-pelx-tool-item");

TToolFolder* AsFolder(TToolItem* aItem)
{
    return aItem && aItem->ItemType() == titToolsDir ? static_cast<TToolFolder*>(aItem) : nullptr;
}

void CollectUnused(const TToolFolder& aFolder, const TToolFileExists& aExists, std::vector<TToolProgram*>& aList)
{
    for (int i = 0; i < aFolder.Count(); ++i)
    {
        TToolItem* item = aFolder.Items(i);
        if (item->ItemType() == titProgram)
        {
            auto* program = static_cast<TToolProgram*>(item);
            if (!aExists(program->ProgramName()))
                aList.push_back(program);
        }
        else if (TToolFolder* sub = AsFolder(item))
            CollectUnused(*sub, aExists, aList);
    }
}

TToolProgram* FirstUnused(const TToolFolder& aFolder, const TToolFileExists& aExists)
{
    for (int i = 0; i < aFolder.Count(); ++i)
    {
        TToolItem* item = aFolder.Items(i);
        if (item->ItemType() == titProgram)
        {
            auto* program = static_cast<TToolProgram*>(item);
            if (!aExists(program->ProgramName()))
                return program;
        }
        else if (TToolFolder* sub = AsFolder(item))
            if (TToolProgram* found = FirstUnused(*sub, aExists))
                return found;
    }
    return nullptr;
}

}   // namespace

bool ToolProgramFileExists(const QString& aPath)
{
    if (aPath.isEmpty())
        return false;
    return QFileInfo(aPath).isFile();
}

int ToolNodeImage(const TToolItem& aItem, bool aExpanded, const TToolFileExists& aExists)
{
    switch (aItem.ItemType())
    {
    case titProgram:
        return aExists(static_cast<const TToolProgram&>(aItem).ProgramName()) ? tniProgram : tniProgramMissing;
    case titToolsDir: return aExpanded ? tniFolderOpen : tniFolderClosed;
    case titSysDir: return tniFolderOpen;
    }
    return tniFolderClosed;
}

TToolFolder* ProgramTargetFolder(TToolFolder& aRoot, TToolItem* aFocused)
{
    if (TToolFolder* folder = AsFolder(aFocused); folder && folder != &aRoot)
        return folder;
    return FolderTargetFolder(aRoot, aFocused);
}

TToolFolder* FolderTargetFolder(TToolFolder& aRoot, TToolItem* aFocused)
{
    if (!aFocused || !aFocused->Parent())
        return &aRoot;
    return aFocused->Parent();
}

TToolsEditorButtonStates ToolsEditorButtonStates(const TToolFolder& aRoot, const TToolItem* aFocused,
                                                 const TToolFileExists& aExists)
{
    TToolsEditorButtonStates s;
    if (aFocused && aFocused != &aRoot)
    {
        const TToolsItemType type = aFocused->ItemType();
        s.DeleteToolFolder = s.EditToolFolder = type == titToolsDir;
        s.DeleteProgram = s.EditProgram = type == titProgram;
        s.DeleteSysDir = s.EditSysDir = type == titSysDir;
        if (const TToolFolder* parent = aFocused->Parent())
        {
            const int idx = parent->IndexOf(aFocused);
            s.MoveUp = idx > 0;
            s.MoveDown = idx >= 0 && idx < parent->Count() - 1;
        }
    }
    s.RemoveUnusedTools = !UnusedToolPrograms(aRoot, aExists).empty();
    return s;
}

std::vector<TToolProgram*> UnusedToolPrograms(const TToolFolder& aFolder, const TToolFileExists& aExists)
{
    std::vector<TToolProgram*> list;
    CollectUnused(aFolder, aExists, list);
    return list;
}

QString RemoveUnusedToolsQuestion(int aCount)
{
    if (aCount < 2)
        return QStringLiteral("This will delete the unused tool. Continue?");
    return QStringLiteral("This will delete all %1 unused tools. Continue?").arg(aCount);
}

bool ToolItemIsWithin(const TToolItem& aItem, const TToolFolder& aFolder)
{
    for (const TToolItem* p = &aItem; p; p = p->Parent())
        if (p == &aFolder)
            return true;
    return false;
}

// ---------------------------------------------------------------- TToolsTreeModel

// The items under the root: a folder's items are its children, the root's
// the top nodes.
TTreeAccess<TToolItem> TToolsTreeModel::Access(TToolFolder& aRoot)
{
    const auto folder = [&aRoot](const TToolItem* aParent) -> const TToolFolder* {
        return aParent ? AsFolder(const_cast<TToolItem*>(aParent)) : &aRoot;
    };
    return {[folder](const TToolItem* aParent) {
                const TToolFolder* f = folder(aParent);
                return f ? f->Count() : 0;
            },
            [folder](const TToolItem* aParent, int aRow) { return folder(aParent)->Items(aRow); },
            [&aRoot](const TToolItem* aItem) { return aItem->Parent() == &aRoot ? nullptr : aItem->Parent(); }};
}

TToolsTreeModel::TToolsTreeModel(TToolFolder& aRoot, QObject* aParent)
    : TTreeColumnModel<TToolItem>(
          {::Column<TToolItem>(QString(), [](const TToolItem& aItem) { return aItem.Title(); })}, Access(aRoot),
          aParent),
      FRoot(aRoot), FFileExists(&ToolProgramFileExists)
{}

TToolsTreeModel::~TToolsTreeModel() = default;

QModelIndex TToolsTreeModel::FolderIndex(const TToolFolder& aFolder) const
{
    return IndexOf(&aFolder);
}

void TToolsTreeModel::SetFileExists(TToolFileExists aExists)
{
    FFileExists = aExists ? std::move(aExists) : TToolFileExists(&ToolProgramFileExists);
}

void TToolsTreeModel::Reload()
{
    beginResetModel();
    endResetModel();
}

template <class T, class Make>
T* TToolsTreeModel::Append(TToolFolder& aFolder, Make aMake)
{
    if (!ToolItemIsWithin(aFolder, FRoot))
        return nullptr;
    const int row = aFolder.Count();
    beginInsertRows(FolderIndex(aFolder), row, row);
    T* item = aMake();
    endInsertRows();
    return item;
}

TToolProgram* TToolsTreeModel::AddProgram(TToolFolder& aFolder, const QString& aTitle, const QString& aProgram,
                                          const QString& aWorkingDir)
{
    return Append<TToolProgram>(aFolder, [&] { return aFolder.AddProgram(aTitle, aProgram, aWorkingDir); });
}

TToolFolder* TToolsTreeModel::AddFolder(TToolFolder& aFolder, const QString& aTitle)
{
    return Append<TToolFolder>(aFolder, [&] { return aFolder.AddFolder(aTitle); });
}

TToolSysDir* TToolsTreeModel::AddSysDir(TToolFolder& aFolder, const QString& aTitle, const QString& aSysDir)
{
    return Append<TToolSysDir>(aFolder, [&] { return aFolder.AddSysDir(aTitle, aSysDir); });
}

void TToolsTreeModel::ItemChanged(TToolItem* aItem)
{
    const QModelIndex idx = IndexOf(aItem);
    if (idx.isValid())
        emit dataChanged(idx, idx);
}

void TToolsTreeModel::RemoveItem(TToolItem* aItem)
{
    const QModelIndex idx = IndexOf(aItem);
    if (!idx.isValid())
        return;
    TToolFolder* parent = aItem->Parent();
    beginRemoveRows(idx.parent(), idx.row(), idx.row());
    parent->RemoveItem(aItem);
    endRemoveRows();
}

bool TToolsTreeModel::MoveUp(TToolItem* aItem)
{
    const QModelIndex idx = IndexOf(aItem);
    if (!idx.isValid() || idx.row() == 0)
        return false;
    if (!beginMoveRows(idx.parent(), idx.row(), idx.row(), idx.parent(), idx.row() - 1))
        return false;
    aItem->Parent()->MoveUp(aItem);
    endMoveRows();
    return true;
}

bool TToolsTreeModel::MoveDown(TToolItem* aItem)
{
    const QModelIndex idx = IndexOf(aItem);
    if (!idx.isValid() || idx.row() >= aItem->Parent()->Count() - 1)
        return false;
    // Qt counts the destination before the move: the row after the next one.
    if (!beginMoveRows(idx.parent(), idx.row(), idx.row(), idx.parent(), idx.row() + 2))
        return false;
    aItem->Parent()->MoveDown(aItem);
    endMoveRows();
    return true;
}

bool TToolsTreeModel::MoveItemTo(TToolItem* aItem, TToolFolder& aFolder)
{
    const QModelIndex idx = IndexOf(aItem);
    if (!idx.isValid() || !ToolItemIsWithin(aFolder, FRoot))
        return false;
    if (const TToolFolder* moved = AsFolder(aItem); moved && ToolItemIsWithin(aFolder, *moved))
        return false;   // a folder into itself or into a folder inside it
    TToolFolder* from = aItem->Parent();
    if (from == &aFolder && idx.row() == aFolder.Count() - 1)
        return true;   // already the last item of that folder
    if (!beginMoveRows(idx.parent(), idx.row(), idx.row(), FolderIndex(aFolder), aFolder.Count()))
        return false;
    aFolder.AddItem(from->ExtractItem(aItem));
    endMoveRows();
    return true;
}

TToolFolder* TToolsTreeModel::DropTargetFolder(int, const QModelIndex& aParent) const
{
    TToolItem* on = ItemAt(aParent);
    if (!on)
        return &FRoot;
    if (TToolFolder* folder = AsFolder(on))
        return folder;   // on the folder, or between its items
    return on->Parent() ? on->Parent() : &FRoot;
}

QVariant TToolsTreeModel::data(const QModelIndex& aIndex, int aRole) const
{
    const TToolItem* item = ItemAt(aIndex);
    if (!item)
        return QVariant();
    switch (aRole)
    {
    case Qt::DisplayRole:
    case Qt::EditRole: return item->Title();
    case Qt::ToolTipRole:
        if (item->ItemType() == titProgram)
            return static_cast<const TToolProgram*>(item)->ProgramName();
        if (item->ItemType() == titSysDir)
            return static_cast<const TToolSysDir*>(item)->SysDir();
        return QVariant();
    case ImageRole:
    case Qt::DecorationRole: {
        const bool expanded = FExpandedQuery && item->ItemType() == titToolsDir && FExpandedQuery(aIndex);
        const int image = ToolNodeImage(*item, expanded, FFileExists);
        if (aRole == ImageRole)
            return image;
        return FImageProvider ? FImageProvider(image) : QVariant();
    }
    default: return QVariant();
    }
}

Qt::ItemFlags TToolsTreeModel::flags(const QModelIndex& aIndex) const
{
    const TToolItem* item = ItemAt(aIndex);
    if (!item)
        return Qt::ItemIsDropEnabled;   // empty space: the root
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (item->ItemType() == titToolsDir)
        f |= Qt::ItemIsDropEnabled;
    return f;
}

Qt::DropActions TToolsTreeModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions TToolsTreeModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

QStringList TToolsTreeModel::mimeTypes() const
{
    return {ToolItemMimeType};
}

QMimeData* TToolsTreeModel::mimeData(const QModelIndexList& aIndexes) const
{
    if (aIndexes.isEmpty() || !ItemAt(aIndexes.first()))
        return nullptr;
    // The path of rows from the root: it stays meaningful, or finds nothing,
    // whatever happens to the tree meanwhile.
    QList<int> path;
    for (QModelIndex idx = aIndexes.first(); idx.isValid(); idx = idx.parent())
        path.prepend(idx.row());
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << path;
    auto* data = new QMimeData;
    data->setData(ToolItemMimeType, bytes);
    return data;
}

TToolItem* TToolsTreeModel::DraggedItem(const QMimeData* aData) const
{
    if (!aData || !aData->hasFormat(ToolItemMimeType))
        return nullptr;
    QByteArray bytes = aData->data(ToolItemMimeType);
    QDataStream in(&bytes, QIODevice::ReadOnly);
    QList<int> path;
    in >> path;
    if (in.status() != QDataStream::Ok || path.isEmpty())
        return nullptr;
    const TToolFolder* folder = &FRoot;
    TToolItem* item = nullptr;
    for (int row : path)
    {
        if (!folder || row < 0 || row >= folder->Count())
            return nullptr;
        item = folder->Items(row);
        folder = AsFolder(item);
    }
    return item;
}

bool TToolsTreeModel::canDropMimeData(const QMimeData* aData, Qt::DropAction aAction, int aRow, int,
                                      const QModelIndex& aParent) const
{
    if (aAction != Qt::MoveAction)
        return false;
    TToolItem* item = DraggedItem(aData);
    TToolFolder* target = DropTargetFolder(aRow, aParent);
    if (!item || !target)
        return false;
    // A drop on a node that is not a group folder is refused: only a
    // folder can take a child.
    if (aParent.isValid() && aRow < 0 && !AsFolder(ItemAt(aParent)))
        return false;
    const TToolFolder* moved = AsFolder(item);
    return !(moved && ToolItemIsWithin(*target, *moved));
}

bool TToolsTreeModel::dropMimeData(const QMimeData* aData, Qt::DropAction aAction, int aRow, int aColumn,
                                   const QModelIndex& aParent)
{
    if (!canDropMimeData(aData, aAction, aRow, aColumn, aParent))
        return false;
    TToolItem* item = DraggedItem(aData);
    MoveItemTo(item, *DropTargetFolder(aRow, aParent));
    // The move is done here: the view must not remove the dragged row again.
    return false;
}

// ---------------------------------------------------------------- commands

bool DeleteToolItem(TToolsTreeModel& aModel, TToolItem* aItem)
{
    if (!aModel.IndexOf(aItem).isValid())
        return false;
    if (const TToolFolder* folder = AsFolder(aItem); folder && folder->Count() > 0)
    {
        const TModalResult answer = MessageDlgCaption(
            QStringLiteral("Clear Folder and Sub-Items"),
            QStringLiteral("This will clear the selected folder and all items underneath it. Do you wish to continue?"),
            mtConfirmation, mbYesNo);
        if (answer != mrYes)
            return false;
    }
    aModel.RemoveItem(aItem);
    return true;
}

int RemoveUnusedTools(TToolsTreeModel& aModel)
{
    const int count = static_cast<int>(UnusedToolPrograms(aModel.Root(), aModel.FileExists()).size());
    if (count == 0)
        return 0;
    if (MessageDlgCaption(QStringLiteral("Delete All Unused Tools"), RemoveUnusedToolsQuestion(count), mtConfirmation,
                          mbYesNo) != mrYes)
        return 0;
    int removed = 0;
    while (TToolProgram* program = FirstUnused(aModel.Root(), aModel.FileExists()))
    {
        aModel.RemoveItem(program);
        ++removed;
    }
    return removed;
}
