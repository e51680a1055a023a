#pragma once
// A band of a grid: a caption over a group of the table view's columns.
// The band belongs to its view and goes with it.
#include <QList>
#include <QObject>
#include <QString>

class QTableView;

class TGridBand : public QObject
{
    Q_OBJECT
public:
    TGridBand(QTableView* aView, const QString& aCaption);

    QTableView* View() const { return FView; }
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& aCaption) { FCaption = aCaption; }

    // The view's columns (logical positions) under the band, in band order;
    // a column already in the band is not added again.
    void AddColumn(int aColumn);
    const QList<int>& Columns() const { return FColumns; }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    // The band's columns the view shows: present in its model and not hidden.
    int VisibleColumnCount() const;

private:
    QTableView* FView;
    QString FCaption;
    QList<int> FColumns;
};
