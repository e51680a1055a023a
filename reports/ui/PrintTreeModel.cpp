#include "reports/ui/PrintTreeModel.h"

#include "reports/ui/PrintLogic.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QStyle>

TPrintTreeModel::TPrintTreeModel(TPrintTree& aTree, QObject* aParent) : QAbstractItemModel(aParent), FTree(aTree) {}

TPrintNode* TPrintTreeModel::Node(const QModelIndex& aIndex) const
{
    return aIndex.isValid() ? static_cast<TPrintNode*>(aIndex.internalPointer()) : nullptr;
}

int TPrintTreeModel::RowOf(const TPrintNode* aNode) const
{
    const auto& siblings = aNode->Parent ? aNode->Parent->Children : FTree.TopNodes();
    for (size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == aNode)
            return static_cast<int>(i);
    return -1;
}

QModelIndex TPrintTreeModel::IndexOf(const TPrintNode* aNode) const
{
    if (!aNode)
        return QModelIndex();
    const int row = RowOf(aNode);
    return row < 0 ? QModelIndex() : createIndex(row, 0, const_cast<TPrintNode*>(aNode));
}

void TPrintTreeModel::BeginReset()
{
    if (FResetting)
        return;
    FResetting = true;
    beginResetModel();
}

void TPrintTreeModel::EndReset()
{
    if (!FResetting)
        return;
    FResetting = false;
    endResetModel();
}

void TPrintTreeModel::Toggle(TPrintNode* aNode)
{
    if (!aNode || aNode->Kind == pnkCalculator)
        return;
    const std::vector<TPrintNode*> nodes = FTree.AllNodes();
    std::vector<QString> before;
    before.reserve(nodes.size());
    for (const TPrintNode* node : nodes)
        before.push_back(node->Selected);
    FTree.Toggle(aNode);
    const QList<int> roles{Qt::CheckStateRole};
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i]->Selected != before[i])
        {
            const QModelIndex changed = IndexOf(nodes[i]);
            emit dataChanged(changed, changed, roles);
        }
}

void TPrintTreeModel::StatesChanged()
{
    if (FResetting)
        return;
    const QList<int> roles{Qt::CheckStateRole};
    for (TPrintNode* node : FTree.AllNodes())
    {
        const QModelIndex changed = IndexOf(node);
        emit dataChanged(changed, changed, roles);
    }
}

QModelIndex TPrintTreeModel::index(int aRow, int aColumn, const QModelIndex& aParent) const
{
    if (aColumn != 0 || aRow < 0)
        return QModelIndex();
    const TPrintNode* parent = Node(aParent);
    const auto& children = parent ? parent->Children : FTree.TopNodes();
    if (aRow >= static_cast<int>(children.size()))
        return QModelIndex();
    return createIndex(aRow, 0, children[static_cast<size_t>(aRow)].get());
}

QModelIndex TPrintTreeModel::parent(const QModelIndex& aChild) const
{
    const TPrintNode* node = Node(aChild);
    return node ? IndexOf(node->Parent) : QModelIndex();
}

int TPrintTreeModel::rowCount(const QModelIndex& aParent) const
{
    if (aParent.isValid() && aParent.column() != 0)
        return 0;
    const TPrintNode* parent = Node(aParent);
    return static_cast<int>(parent ? parent->Children.size() : FTree.TopNodes().size());
}

int TPrintTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TPrintTreeModel::data(const QModelIndex& aIndex, int aRole) const
{
    const TPrintNode* node = Node(aIndex);
    if (!node)
        return QVariant();
    switch (aRole)
    {
    case Qt::DisplayRole:
        if (node->Kind == pnkCalculator && node->Name.isEmpty())
            return QString::fromLatin1(GeneralReportsCategory);
        return node->Name;
    case Qt::CheckStateRole:
        if (node->Kind == pnkCalculator)
            return QVariant();
        if (node->Selected == QLatin1String("Gray"))
            return Qt::PartiallyChecked;
        return node->IsSelected() ? Qt::Checked : Qt::Unchecked;
    case Qt::FontRole: {
        QFont font = FBaseFont;
        if (node->Kind == pnkCalculator)
        {
            font.setBold(true);
            font.setPointSizeF(font.pointSizeF() * 1.1);
        }
        else if (node->Kind == pnkCategory)
            font.setBold(true);
        else if (node->Required)
            font.setItalic(true);
        else
            return QVariant();
        return font;
    }
    case Qt::ForegroundRole:
        if (node->Kind == pnkReport && node->Required)
            return QColor(0x60, 0x60, 0x60);
        return QVariant();
    case Qt::ToolTipRole:
        if (node->Kind == pnkReport && node->Required)
            return QString::fromLatin1(RequiredReportHint);
        return QVariant();
    case RadioGroupRole: return node->Kind == pnkReport && !node->RadioGroup.isEmpty();
    default: return QVariant();
    }
}

Qt::ItemFlags TPrintTreeModel::flags(const QModelIndex& aIndex) const
{
    const TPrintNode* node = Node(aIndex);
    if (!node)
        return Qt::NoItemFlags;
    // Calculator nodes cannot be focused; clicks and the space bar toggle
    // the others through the window, not through an editor.
    if (node->Kind == pnkCalculator)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

// ---------------------------------------------------------------------------
// the delegate

void TPrintTreeDelegate::paint(QPainter* aPainter, const QStyleOptionViewItem& aOption, const QModelIndex& aIndex) const
{
    if (!aIndex.data(TPrintTreeModel::RadioGroupRole).toBool())
    {
        QStyledItemDelegate::paint(aPainter, aOption, aIndex);
        return;
    }
    QStyleOptionViewItem option = aOption;
    initStyleOption(&option, aIndex);
    const QWidget* widget = option.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    const QRect box = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, widget);
    const Qt::CheckState state = option.checkState;
    // The row without its check box, moved right by the box, then a radio
    // button where the box would be.
    QStyleOptionViewItem text = option;
    text.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const int shift =
        box.right() + 1 - option.rect.left() + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, widget) / 2;
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &text, aPainter, widget);
    text.rect.setLeft(text.rect.left() + shift);
    text.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &text, aPainter, widget);
    QStyleOptionButton radio;
    radio.rect = box;
    radio.state = option.state & QStyle::State_Enabled;
    radio.state |= state == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorRadioButton, &radio, aPainter, widget);
}

QRect TPrintTreeDelegate::SelectionBoxRect(const QAbstractItemView& aView, const QModelIndex& aIndex) const
{
    if (!aIndex.isValid() || !aIndex.data(Qt::CheckStateRole).isValid())
        return QRect();
    QStyleOptionViewItem option;
    option.initFrom(&aView);
    option.rect = aView.visualRect(aIndex);
    option.widget = &aView;
    option.decorationSize = aView.iconSize().isValid() ? aView.iconSize() : QSize(16, 16);
    initStyleOption(&option, aIndex);
    return aView.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, &aView);
}
