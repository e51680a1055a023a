#pragma once
// TTreeColumnModel<Node>: a tree of nodes shown through one column
// descriptor per column (TColumn<Node>, as TColumnModel's rows are). The
// tree is not the model's: it stays where it lives (a settings object, a
// report tree) and the model reaches it through three functions, the
// children's count and the child at a position under a node (null: the top
// nodes) and a node's parent (null for a top node).
//
//     struct TFolder
//     {
//         QString Title;
//         TFolder* Parent = nullptr;
//         std::vector<std::unique_ptr<TFolder>> Children;
//     };
//
//     auto* folders = new TTreeColumnModel<TFolder>(
//         {TextColumn<TFolder>(QStringLiteral("Folder"), &TFolder::Title, true)},
//         {[&root](const TFolder* f) { return int((f ? f : &root)->Children.size()); },
//          [&root](const TFolder* f, int i) { return (f ? f : &root)->Children[size_t(i)].get(); },
//          [&root](const TFolder* f) { return f->Parent == &root ? nullptr : f->Parent; }},
//         this);
//     tree->setModel(folders);
//     folders->Insert(parentFolder, 2, [&] { /* put the new child at 2 */ });
//
// Contract:
// - Every change of the tree goes through the model: Insert and Remove
//   bracket a change of one node's children, Reset one of the whole tree,
//   NodeChanged tells the views about a node whose values changed. A view
//   never reads a node that is gone.
// - DisplayRole, EditRole, TextAlignmentRole, CheckStateRole, flags and
//   edits follow the columns as in TColumnModel; an accepted edit sends
//   dataChanged for the node's whole row and then calls OnEdited.
// - A node is found among its siblings by a walk over them, so the model
//   suits trees of hundreds of nodes per parent, not of millions.
//
// Model code may use it (QtCore only).
#include "core/types/ColumnModel.h"

#include <QAbstractItemModel>

#include <functional>
#include <utility>
#include <vector>

template <class Node>
struct TTreeAccess
{
    // The number of children of a node; null: of the (invisible) root.
    std::function<int(const Node* aParent)> ChildCount;
    // The child at aRow under aParent (null: a top node).
    std::function<Node*(const Node* aParent, int aRow)> Child;
    // The parent of a node; null for a top node.
    std::function<Node*(const Node* aNode)> Parent;
};

template <class Node>
class TTreeColumnModel : public QAbstractItemModel
{
public:
    TTreeColumnModel(std::vector<TColumn<Node>> aColumns, TTreeAccess<Node> aAccess, QObject* aParent = nullptr)
        : QAbstractItemModel(aParent), FColumns(std::move(aColumns)), FAccess(std::move(aAccess))
    {}

    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    const TColumn<Node>& Column(int aColumn) const { return FColumns.at(static_cast<size_t>(aColumn)); }

    // The node of an index; null for the invalid index (the root).
    Node* NodeAt(const QModelIndex& aIndex) const
    {
        return aIndex.isValid() && aIndex.model() == this ? static_cast<Node*>(aIndex.internalPointer()) : nullptr;
    }
    // The index of a node (first column); invalid for null or a node that
    // is not in the tree.
    QModelIndex IndexOf(const Node* aNode, int aColumn = 0) const
    {
        const int row = RowOf(aNode);
        return row < 0 ? QModelIndex() : createIndex(row, aColumn, const_cast<Node*>(aNode));
    }

    // aChange puts aCount new children under aParent (null: top nodes)
    // from aRow on; false (and aChange is not called) for a position out
    // of range.
    template <class F>
    bool Insert(const Node* aParent, int aRow, F&& aChange, int aCount = 1)
    {
        QModelIndex parent;
        if (!ChildRange(aParent, aRow, aRow + aCount - 1, FAccess.ChildCount(aParent) + aCount, parent))
            return false;
        beginInsertRows(parent, aRow, aRow + aCount - 1);
        std::forward<F>(aChange)();
        endInsertRows();
        return true;
    }
    // aChange takes aCount children of aParent away from aRow on; false
    // (and aChange is not called) for a position out of range.
    template <class F>
    bool Remove(const Node* aParent, int aRow, F&& aChange, int aCount = 1)
    {
        QModelIndex parent;
        if (!ChildRange(aParent, aRow, aRow + aCount - 1, FAccess.ChildCount(aParent), parent))
            return false;
        beginRemoveRows(parent, aRow, aRow + aCount - 1);
        std::forward<F>(aChange)();
        endRemoveRows();
        return true;
    }
    // aChange rebuilds the tree as a whole.
    template <class F>
    void Reset(F&& aChange)
    {
        beginResetModel();
        std::forward<F>(aChange)();
        endResetModel();
    }
    // The values of aNode changed.
    void NodeChanged(const Node* aNode)
    {
        const QModelIndex first = IndexOf(aNode);
        if (first.isValid() && ColumnCount() > 0)
            emit dataChanged(first, IndexOf(aNode, ColumnCount() - 1));
    }

    // Called after the agent (or setData) changed a cell.
    std::function<void(Node& aNode, int aColumn)> OnEdited;

    QModelIndex index(int aRow, int aColumn, const QModelIndex& aParent = QModelIndex()) const override
    {
        if (aColumn < 0 || aColumn >= ColumnCount() || (aParent.isValid() && aParent.model() != this))
            return QModelIndex();
        const Node* parent = NodeAt(aParent);
        if (aParent.isValid() && aParent.column() != 0)
            return QModelIndex();
        if (aRow < 0 || aRow >= FAccess.ChildCount(parent))
            return QModelIndex();
        return createIndex(aRow, aColumn, FAccess.Child(parent, aRow));
    }
    QModelIndex parent(const QModelIndex& aChild) const override
    {
        const Node* node = NodeAt(aChild);
        return node ? IndexOf(FAccess.Parent(node)) : QModelIndex();
    }
    int rowCount(const QModelIndex& aParent = QModelIndex()) const override
    {
        if (aParent.isValid() && (aParent.model() != this || aParent.column() != 0))
            return 0;
        return FAccess.ChildCount(NodeAt(aParent));
    }
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override
    {
        Q_UNUSED(aParent);
        return ColumnCount();
    }

    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override
    {
        const Node* node = NodeAt(aIndex);
        return node ? ColumnCellData(FColumns[static_cast<size_t>(aIndex.column())], *node, aRole) : QVariant();
    }

    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override
    {
        Node* node = NodeAt(aIndex);
        if (!node)
            return false;
        const TCellEdit edit = ColumnCellSetData(FColumns[static_cast<size_t>(aIndex.column())], *node, aValue, aRole);
        if (edit != ceChanged)
            return edit == ceUnchanged;
        NodeChanged(node);
        if (OnEdited)
            OnEdited(*node, aIndex.column());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& aIndex) const override
    {
        const Node* node = NodeAt(aIndex);
        return node ? ColumnCellFlags(FColumns[static_cast<size_t>(aIndex.column())]) : Qt::NoItemFlags;
    }

    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override
    {
        if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < ColumnCount())
            return FColumns[static_cast<size_t>(aSection)].Caption;
        return QAbstractItemModel::headerData(aSection, aOrientation, aRole);
    }

private:
    // The position of a node among its siblings; -1 for null or a node not
    // found under its parent.
    int RowOf(const Node* aNode) const
    {
        if (!aNode)
            return -1;
        const Node* parent = FAccess.Parent(aNode);
        const int count = FAccess.ChildCount(parent);
        for (int r = 0; r < count; ++r)
            if (FAccess.Child(parent, r) == aNode)
                return r;
        return -1;
    }
    // True when the children aFirst to aLast of aParent lie below aEnd and
    // aParent (null: the root) is in the tree; aIndex is then its index.
    bool ChildRange(const Node* aParent, int aFirst, int aLast, int aEnd, QModelIndex& aIndex) const
    {
        aIndex = aParent ? IndexOf(aParent) : QModelIndex();
        return aFirst >= 0 && aFirst <= aLast && aLast < aEnd && (!aParent || aIndex.isValid());
    }

    std::vector<TColumn<Node>> FColumns;
    TTreeAccess<Node> FAccess;
};
