#pragma once
// A strip above or below a tree view that lines up with the view's columns
// (the band captions over a grid, its footer row): it repaints when a
// column is resized or moved or the view scrolls sideways, and tells where
// each column stands in its own coordinates.
#include <QHeaderView>
#include <QScrollBar>
#include <QTreeView>
#include <QWidget>

class TGridColumnStrip : public QWidget
{
public:
    TGridColumnStrip(QTreeView* aView, QWidget* aParent) : QWidget(aParent), FView(aView)
    {
        connect(aView->header(), &QHeaderView::sectionResized, this, [this] { update(); });
        connect(aView->header(), &QHeaderView::sectionMoved, this, [this] { update(); });
        connect(aView->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { update(); });
    }

protected:
    // The left edge of a column in this strip's coordinates.
    int ColumnLeft(int aColumn) const
    {
        const int dx = FView->viewport()->mapTo(window(), QPoint(0, 0)).x() - mapTo(window(), QPoint(0, 0)).x();
        return dx + FView->header()->sectionViewportPosition(aColumn);
    }
    int ColumnWidth(int aColumn) const { return FView->header()->sectionSize(aColumn); }
    // The view's model has the column and the view shows it.
    bool Shown(int aColumn) const
    {
        return FView->model() && aColumn < FView->model()->columnCount() && !FView->isColumnHidden(aColumn);
    }

    QTreeView* FView;
};
