/*
 * Reads and changes a QTableView through its model, selection and header. The functions that
 * report rows translate view rows to source rows through SourceRow, while FocusGridRow and
 * MoveGridByKey work in view rows, so the two kinds of number must not be mixed. Columns differ
 * likewise: ColumnWidths and SetColumnWidths go by logical column, the INI pair by position among
 * the shown columns. Restore column order and visibility before ReadShownColumnWidths, since it
 * matches widths to what is shown at that moment.
 */
#include "platform/ui/GridHelpers.h"

#include "core/types/IniFiles.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableView>

int SourceRow(const QModelIndex& aIndex)
{
    QModelIndex index = aIndex;
    // An invalid index has no model, so the cast yields null and the loop ends; an index that a
    // proxy cannot map ends up as -1 in the same way.
    while (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(index.model()))
        index = proxy->mapToSource(index);
    return index.isValid() ? index.row() : -1;
}

QList<int> SelectedSourceRows(const QTableView* aGrid)
{
    QList<int> rows;
    if (!aGrid->selectionModel())
        return rows;
    for (const QModelIndex& index : aGrid->selectionModel()->selectedRows())
        rows << SourceRow(index);
    return rows;
}

int CurrentSourceRow(const QTableView* aGrid)
{
    return SourceRow(aGrid->currentIndex());
}

void FocusGridRow(QTableView* aGrid, int aViewRow)
{
    QAbstractItemModel* model = aGrid->model();
    if (!model || aViewRow < 0 || aViewRow >= model->rowCount())
        return;
    const QModelIndex index = model->index(aViewRow, aGrid->horizontalHeader()->logicalIndex(0));
    aGrid->setCurrentIndex(index);
    // What setCurrentIndex selects depends on the view's selection mode, so the row is selected
    // explicitly and the others cleared.
    aGrid->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    aGrid->scrollTo(index);
}

bool MoveGridByKey(QTableView* aGrid, int aKey)
{
    QAbstractItemModel* model = aGrid->model();
    const int rows = model ? model->rowCount() : 0;
    int page = 1;
    if (aKey == Qt::Key_PageDown || aKey == Qt::Key_PageUp)
    {
        // The two qMax calls prevent a division by zero and keep the step at one row or more in a
        // very low grid. A 300 pixel viewport with 24 pixel rows gives a page of 12.
        const int rowHeight = qMax(1, aGrid->verticalHeader()->defaultSectionSize());
        page = qMax(1, aGrid->viewport()->height() / rowHeight);
    }
    const int current = aGrid->currentIndex().isValid() ? aGrid->currentIndex().row() : -1;
    int target;
    switch (aKey)
    {
    case Qt::Key_Down: target = current + 1; break;
    case Qt::Key_Up: target = current - 1; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = rows - 1; break;
    case Qt::Key_PageDown: target = current + page; break;
    case Qt::Key_PageUp: target = current - page; break;
    default: return false;
    }
    if (rows > 0)
    {
        // With 10 rows, Page Down from row 8 by 5 gives 13 and stops at 9. The bounds need rows >
        // 0; an empty grid skips the move but still reports the key as handled.
        target = qBound(0, target, rows - 1);
        int column = aGrid->currentIndex().isValid() ? aGrid->currentIndex().column() : 0;
        aGrid->setCurrentIndex(model->index(target, column));
        aGrid->scrollTo(model->index(target, column));
    }
    return true;
}

void SetupSortedGrid(QTableView* aGrid, QAbstractItemView::SelectionMode aMode, int aSortColumn)
{
    aGrid->setSelectionMode(aMode);
    aGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    aGrid->setSortingEnabled(true);
    // Enabling sorting sorts at once by the header's present indicator, so the wanted column is
    // applied after it.
    aGrid->sortByColumn(aSortColumn, Qt::AscendingOrder);
}

void ShowColumnChooserInHeader(QTableView* aGrid)
{
    aGrid->horizontalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QAction* AddColumnChoice(QTableView* aGrid, QWidget* aHost, int aColumn, const QString& aCaption, const QString& aName,
                         bool aVisible)
{
    auto* action = new QAction(aCaption, aHost);
    action->setObjectName(aName);
    action->setCheckable(true);
    action->setChecked(aVisible);
    // Set directly because toggled is not connected yet, and it would not fire for an action that
    // starts and stays unchecked.
    aGrid->setColumnHidden(aColumn, !aVisible);
    QObject::connect(action, &QAction::toggled, aGrid,
                     [aGrid, aColumn](bool aOn) { aGrid->setColumnHidden(aColumn, !aOn); });
    aHost->addAction(action);
    return action;
}

QList<int> ColumnOrder(const QTableView* aGrid)
{
    const QHeaderView* header = aGrid->horizontalHeader();
    QList<int> order;
    for (int visual = 0; visual < header->count(); ++visual)
        order << header->logicalIndex(visual);
    return order;
}

void SetColumnOrder(QTableView* aGrid, const QList<int>& aOrder)
{
    // Works from the left, so each move fills its final place. For {2, 1, 0} on columns 0, 1, 2
    // the header becomes 2, 0, 1 and then 2, 1, 0.
    QHeaderView* header = aGrid->horizontalHeader();
    for (int visual = 0; visual < aOrder.size() && visual < header->count(); ++visual)
        if (aOrder[visual] >= 0 && aOrder[visual] < header->count())
            header->moveSection(header->visualIndex(aOrder[visual]), visual);
}

QList<int> ColumnWidths(const QTableView* aGrid, const QList<int>& aStored)
{
    const QHeaderView* header = aGrid->horizontalHeader();
    QList<int> widths;
    for (int c = 0; c < header->count(); ++c)
    {
        // A hidden column keeps the width it had when it was last shown.
        int width = header->isSectionHidden(c) ? 0 : header->sectionSize(c);
        // A hidden column arrives here as 0 and takes its stored width, so saving while it is
        // hidden does not lose it.
        if (width <= 0 && c < aStored.size())
            width = aStored[c];
        widths << (width > 0 ? width : header->defaultSectionSize());
    }
    return widths;
}

void SetColumnWidths(QTableView* aGrid, const QList<int>& aWidths)
{
    QHeaderView* header = aGrid->horizontalHeader();
    for (int c = 0; c < aWidths.size() && c < header->count(); ++c)
        if (aWidths[c] > 0)
            header->resizeSection(c, aWidths[c]);
}

namespace {

QString WidthKey(int aPosition)
{
    return QStringLiteral("Item%1").arg(aPosition);
}

// The shown logical columns from the left.
QList<int> ShownColumns(const QTableView* aGrid)
{
    QList<int> shown;
    for (int column : ColumnOrder(aGrid))
        if (!aGrid->horizontalHeader()->isSectionHidden(column))
            shown << column;
    return shown;
}

}   // namespace

void WriteShownColumnWidths(const QTableView* aGrid, TCustomIniFile& aINI, const QString& aSection)
{
    // Without this, going from five shown columns to three would leave the old Item3 and Item4
    // behind.
    aINI.EraseSection(aSection);
    const QList<int> shown = ShownColumns(aGrid);
    for (int position = 0; position < shown.size(); ++position)
        aINI.WriteInteger(aSection, WidthKey(position), aGrid->horizontalHeader()->sectionSize(shown[position]));
}

void ReadShownColumnWidths(QTableView* aGrid, const TCustomIniFile& aINI, const QString& aSection)
{
    if (!aINI.SectionExists(aSection))
        return;
    const QList<int> shown = ShownColumns(aGrid);
    for (int position = 0; position < shown.size(); ++position)
    {
        const int width = aINI.ReadInteger(aSection, WidthKey(position), 0);
        if (width > 0)
            aGrid->horizontalHeader()->resizeSection(shown[position], width);
    }
}
