/*
 * Keeps a caption with its list of logical columns and counts those currently on show.
 */
#include "platform/ui/GridBand.h"

#include <QAbstractItemModel>
#include <QTableView>

TGridBand::TGridBand(QTableView* aView, const QString& aCaption) : QObject(aView), FView(aView), FCaption(aCaption) {}

void TGridBand::AddColumn(int aColumn)
{
    if (aColumn >= 0 && !FColumns.contains(aColumn))
        FColumns << aColumn;
}

int TGridBand::VisibleColumnCount() const
{
    // AddColumn sets no upper limit, so numbers beyond the model are left out here.
    const int columns = FView && FView->model() ? FView->model()->columnCount() : 0;
    int visible = 0;
    for (int column : FColumns)
        if (column < columns && !FView->isColumnHidden(column))
            ++visible;
    return visible;
}
