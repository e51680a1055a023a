#pragma once
// What the program's grids share on a QTableView: the rows the agent
// selected (in the model underneath any sort and filter proxies), moving
// the current row from a filter box, the initial sort, the header's column
// chooser and the column widths and order a window remembers.
//
//     SetupSortedGrid(grdClients, QAbstractItemView::ExtendedSelection, lccLastName);
//     for (int row : SelectedSourceRows(grdClients))
//         ids << FClients->At(row).ClientID;
//     ShowColumnChooserInHeader(grdClients);
//     AddColumnChoice(grdClients, grdClients->horizontalHeader(), dccSSN, QStringLiteral("SSN"),
//                     QStringLiteral("actShowSSN"), false);
//     ReadShownColumnWidths(grdClients, ini, QStringLiteral("ClientDeleteClmWidth"));   // at start
//     WriteShownColumnWidths(grdClients, ini, QStringLiteral("ClientDeleteClmWidth"));  // at close
//
// The helpers keep no state of their own: the view and its header hold it.
#include <QAbstractItemView>
#include <QList>
#include <QString>

class QAction;
class QModelIndex;
class QTableView;
class QWidget;
class TCustomIniFile;

// The row of the innermost source model that aIndex (an index of the
// view's model, which may be a chain of proxies) stands for; -1 for an
// invalid index.
int SourceRow(const QModelIndex& aIndex);
// The selected rows as rows of the innermost source model, in the order
// the agent selected them.
QList<int> SelectedSourceRows(const QTableView* aGrid);
// The current row as a row of the innermost source model; -1 when none.
int CurrentSourceRow(const QTableView* aGrid);
// Makes the row at aViewRow (a row of the view's model) current, selected
// alone and visible; nothing for a row out of range.
void FocusGridRow(QTableView* aGrid, int aViewRow);
// Moves the current row of aGrid for a navigation key typed in a filter
// box: Down and Up by one row, Home and End to the first and last, Page
// Down and Page Up by the rows the grid shows. False for any other key.
bool MoveGridByKey(QTableView* aGrid, int aKey);

// Whole rows selected in aMode, sorting by a click on a header, sorted by
// aSortColumn ascending to begin with.
void SetupSortedGrid(QTableView* aGrid, QAbstractItemView::SelectionMode aMode, int aSortColumn);

// The header's context menu lists the column choices added to the header.
void ShowColumnChooserInHeader(QTableView* aGrid);
// A checkable action named aName, added to aHost (a menu, or the header for
// its context menu), that shows column aColumn while checked; the column
// is shown or hidden as aVisible says now.
QAction* AddColumnChoice(QTableView* aGrid, QWidget* aHost, int aColumn, const QString& aCaption, const QString& aName,
                         bool aVisible);

// The logical column at each visual position.
QList<int> ColumnOrder(const QTableView* aGrid);
// Moves the columns to the visual positions of aOrder (logical columns
// from the left); columns out of range are skipped.
void SetColumnOrder(QTableView* aGrid, const QList<int>& aOrder);
// The width of each logical column; a hidden one keeps aStored's width for
// it (the default width without one).
QList<int> ColumnWidths(const QTableView* aGrid, const QList<int>& aStored = {});
// Gives every logical column with a positive width in aWidths that width.
void SetColumnWidths(QTableView* aGrid, const QList<int>& aWidths);

// The widths of the shown columns from the left, as "Item0", "Item1", ...
// in aSection (rewritten as a whole), and back: a missing or non-positive
// entry leaves its column as it is, and a missing section changes nothing.
void WriteShownColumnWidths(const QTableView* aGrid, TCustomIniFile& aINI, const QString& aSection);
void ReadShownColumnWidths(QTableView* aGrid, const TCustomIniFile& aINI, const QString& aSection);
