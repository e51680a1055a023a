#pragma once
// TColumnModel<Row>: a grid's rows kept as plain values in a std::vector,
// shown through one column descriptor per column. The window owns the rows
// through the model; a view (QTableView, QListView, a combo box's list)
// shows and edits them.
//
//     struct TProgramRow
//     {
//         QString ClassName;
//         QString Name;
//         bool Visible = true;
//     };
//
//     auto* programs = new TColumnModel<TProgramRow>(
//         {CheckColumn<TProgramRow>(QStringLiteral("Visible"), &TProgramRow::Visible),
//          TextColumn<TProgramRow>(QStringLiteral("Program"), &TProgramRow::Name),
//          Column<TProgramRow>(QStringLiteral("Class"), [](const TProgramRow& r) { return r.ClassName; })},
//         this);
//     grid->setModel(programs);
//     programs->Reset(rowsFromTheSettings);   // a new set of rows
//     programs->Move(3, 1);                    // the row at 3 is now at 1
//     for (const TProgramRow& row : programs->Rows())   // back into the settings
//         ...
//
// Contract:
// - Rows change only through the model (Reset, Clear, Append, Insert,
//   Remove, Move, SetRow, UpdateRow); each sends the signals a view needs,
//   so selections and the current cell follow moved rows. Rows() is for
//   reading.
// - A position out of range changes nothing (the mutators answer false);
//   At() raises std::out_of_range for one.
// - DisplayRole is the column's Text, EditRole its EditValue (Text when it
//   has none), TextAlignmentRole its Alignment; other roles come from Data.
// - A column with SetValue is editable by the agent unless Editable is
//   false; SetValue answers false to refuse a value (nothing changes). A
//   column with Checked shows a check box; with SetChecked (and Editable)
//   the agent may tick it. Setting the state it already has sends nothing.
// - An accepted edit sends dataChanged for the whole row (a setter may
//   change other columns of it) and then calls OnEdited.
// - Columns are fixed when the model is made.
//
// Model code may use it (QtCore only).
#include <QAbstractTableModel>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

template <class Row>
struct TColumn
{
    // The header text.
    QString Caption;
    // The text shown; null: none (a check box column).
    std::function<QString(const Row&)> Text;
    // The value an editor starts from; null: the text.
    std::function<QVariant(const Row&)> EditValue;
    // Takes an edited value into the row; false refuses it. Null: the column
    // is read-only.
    std::function<bool(Row&, const QVariant&)> SetValue;
    // A check box with this state; null: none.
    std::function<bool(const Row&)> Checked;
    // Takes a tick of the check box; null: the agent cannot tick it.
    std::function<void(Row&, bool)> SetChecked;
    Qt::Alignment Alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // False makes the column read-only although it has setters.
    bool Editable = true;
    // False: its cells cannot be selected (a drop-down list of check boxes
    // whose items are ticked, not chosen).
    bool Selectable = true;
    // Any other role (tool tips, pictures, fonts); null: nothing.
    std::function<QVariant(const Row&, int aRole)> Data;
};

// A read-only column showing aText(row) (anything a QString is made from);
// set the other members of the result for more.
template <class Row, class F>
TColumn<Row> Column(const QString& aCaption, F aText)
{
    TColumn<Row> column;
    column.Caption = aCaption;
    column.Text = [aText](const Row& aRow) { return QString(aText(aRow)); };
    return column;
}

// A text column over a QString member; aEditable lets the agent change it.
template <class Row>
TColumn<Row> TextColumn(const QString& aCaption, QString Row::*aMember, bool aEditable = false)
{
    TColumn<Row> column;
    column.Caption = aCaption;
    column.Text = [aMember](const Row& aRow) { return aRow.*aMember; };
    if (aEditable)
        column.SetValue = [aMember](Row& aRow, const QVariant& aValue) {
            aRow.*aMember = aValue.toString();
            return true;
        };
    return column;
}

// A check box column over a bool member, ticked by the agent unless
// aEditable is false.
template <class Row>
TColumn<Row> CheckColumn(const QString& aCaption, bool Row::*aMember, bool aEditable = true)
{
    TColumn<Row> column;
    column.Caption = aCaption;
    column.Checked = [aMember](const Row& aRow) { return aRow.*aMember; };
    if (aEditable)
        column.SetChecked = [aMember](Row& aRow, bool aValue) { aRow.*aMember = aValue; };
    return column;
}

// A right-aligned read-only number column over an arithmetic member;
// aDecimals applies to floating-point members.
template <class Row, class T>
TColumn<Row> NumberColumn(const QString& aCaption, T Row::*aMember, int aDecimals = 2)
{
    TColumn<Row> column;
    column.Caption = aCaption;
    column.Text = [aMember, aDecimals](const Row& aRow) {
        if constexpr (std::is_floating_point_v<T>)
            return QString::number(aRow.*aMember, 'f', aDecimals);
        else
            return QString::number(aRow.*aMember);
    };
    column.EditValue = [aMember](const Row& aRow) { return QVariant::fromValue(aRow.*aMember); };
    column.Alignment = Qt::AlignRight | Qt::AlignVCenter;
    return column;
}

// What TColumnModel and TTreeColumnModel do with one cell of a column.

// The cell's value in aRole (see the contract above).
template <class Row>
QVariant ColumnCellData(const TColumn<Row>& aColumn, const Row& aRow, int aRole)
{
    switch (aRole)
    {
    case Qt::DisplayRole: return aColumn.Text ? QVariant(aColumn.Text(aRow)) : QVariant();
    case Qt::EditRole:
        if (aColumn.EditValue)
            return aColumn.EditValue(aRow);
        return aColumn.Text ? QVariant(aColumn.Text(aRow)) : QVariant();
    case Qt::TextAlignmentRole: return QVariant::fromValue(int(aColumn.Alignment));
    case Qt::CheckStateRole:
        if (aColumn.Checked)
            return QVariant::fromValue(int(aColumn.Checked(aRow) ? Qt::Checked : Qt::Unchecked));
        return QVariant();
    default: return aColumn.Data ? aColumn.Data(aRow, aRole) : QVariant();
    }
}

enum TCellEdit
{
    ceRefused,     // the column takes no such value: nothing changed
    ceUnchanged,   // the check box already had that state
    ceChanged
};
// Takes an edit or a tick of the cell into the row.
template <class Row>
TCellEdit ColumnCellSetData(const TColumn<Row>& aColumn, Row& aRow, const QVariant& aValue, int aRole)
{
    if (aRole == Qt::CheckStateRole)
    {
        if (!aColumn.Checked || !aColumn.SetChecked || !aColumn.Editable)
            return ceRefused;
        const bool checked = aValue.toInt() == Qt::Checked;
        if (aColumn.Checked(aRow) == checked)
            return ceUnchanged;
        aColumn.SetChecked(aRow, checked);
        return ceChanged;
    }
    if (aRole == Qt::EditRole && aColumn.SetValue && aColumn.Editable && aColumn.SetValue(aRow, aValue))
        return ceChanged;
    return ceRefused;
}

// The flags of the column's cells.
template <class Row>
Qt::ItemFlags ColumnCellFlags(const TColumn<Row>& aColumn)
{
    Qt::ItemFlags result = Qt::ItemIsEnabled;
    if (aColumn.Selectable)
        result |= Qt::ItemIsSelectable;
    if (aColumn.Editable && aColumn.SetValue)
        result |= Qt::ItemIsEditable;
    if (aColumn.Editable && aColumn.Checked && aColumn.SetChecked)
        result |= Qt::ItemIsUserCheckable;
    return result;
}

template <class Row>
class TColumnModel : public QAbstractTableModel
{
public:
    using TRows = std::vector<Row>;

    explicit TColumnModel(std::vector<TColumn<Row>> aColumns, QObject* aParent = nullptr)
        : QAbstractTableModel(aParent), FColumns(std::move(aColumns))
    {}

    const TRows& Rows() const { return FRows; }
    int RowCount() const { return static_cast<int>(FRows.size()); }
    const Row& At(int aRow) const { return FRows.at(static_cast<size_t>(aRow)); }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    const TColumn<Row>& Column(int aColumn) const { return FColumns.at(static_cast<size_t>(aColumn)); }
    // The first row aMatch accepts; -1 when none does.
    int FindRow(const std::function<bool(const Row&)>& aMatch) const
    {
        const auto found = std::find_if(FRows.begin(), FRows.end(), aMatch);
        return found == FRows.end() ? -1 : static_cast<int>(found - FRows.begin());
    }

    // Replaces every row.
    void Reset(TRows aRows)
    {
        beginResetModel();
        FRows = std::move(aRows);
        endResetModel();
    }
    void Clear() { Reset({}); }
    // Adds a row at the end; returns its position.
    int Append(Row aRow)
    {
        Insert(RowCount(), std::move(aRow));
        return RowCount() - 1;
    }
    // Inserts a row before aRow (RowCount(): at the end).
    bool Insert(int aRow, Row aValue)
    {
        if (aRow < 0 || aRow > RowCount())
            return false;
        beginInsertRows(QModelIndex(), aRow, aRow);
        FRows.insert(FRows.begin() + aRow, std::move(aValue));
        endInsertRows();
        return true;
    }
    bool Remove(int aRow)
    {
        if (!Valid(aRow))
            return false;
        beginRemoveRows(QModelIndex(), aRow, aRow);
        FRows.erase(FRows.begin() + aRow);
        endRemoveRows();
        return true;
    }
    // Moves the row at aFrom so that it stands at aTo afterwards; false (and
    // nothing moves) when either is out of range or they are equal.
    bool Move(int aFrom, int aTo)
    {
        if (!Valid(aFrom) || !Valid(aTo) || aFrom == aTo)
            return false;
        // Qt counts the destination before the move: below the source it is
        // the row after the target.
        beginMoveRows(QModelIndex(), aFrom, aFrom, QModelIndex(), aTo > aFrom ? aTo + 1 : aTo);
        if (aFrom < aTo)
            std::rotate(FRows.begin() + aFrom, FRows.begin() + aFrom + 1, FRows.begin() + aTo + 1);
        else
            std::rotate(FRows.begin() + aTo, FRows.begin() + aFrom, FRows.begin() + aFrom + 1);
        endMoveRows();
        return true;
    }
    bool SetRow(int aRow, Row aValue)
    {
        return UpdateRow(aRow, [&aValue](Row& aTarget) { aTarget = std::move(aValue); });
    }
    // Lets aChange alter the row in place, then tells the views.
    template <class F>
    bool UpdateRow(int aRow, F&& aChange)
    {
        if (!Valid(aRow))
            return false;
        std::forward<F>(aChange)(FRows[static_cast<size_t>(aRow)]);
        RowChanged(aRow);
        return true;
    }

    // Flags every cell carries besides its own (for example
    // Qt::ItemIsDragEnabled for a grid whose rows are dragged).
    void SetExtraFlags(Qt::ItemFlags aFlags) { FExtraFlags = aFlags; }

    // Called after the agent (or setData) changed a cell.
    std::function<void(int aRow, int aColumn)> OnEdited;

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override
    {
        return aParent.isValid() ? 0 : RowCount();
    }
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override
    {
        return aParent.isValid() ? 0 : ColumnCount();
    }

    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override
    {
        if (!Valid(aIndex))
            return QVariant();
        return ColumnCellData(FColumns[static_cast<size_t>(aIndex.column())], FRows[static_cast<size_t>(aIndex.row())],
                              aRole);
    }

    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override
    {
        if (!Valid(aIndex))
            return false;
        const TCellEdit edit = ColumnCellSetData(FColumns[static_cast<size_t>(aIndex.column())],
                                                 FRows[static_cast<size_t>(aIndex.row())], aValue, aRole);
        if (edit != ceChanged)
            return edit == ceUnchanged;
        RowChanged(aIndex.row());
        if (OnEdited)
            OnEdited(aIndex.row(), aIndex.column());
        return true;
    }

    Qt::ItemFlags flags(const QModelIndex& aIndex) const override
    {
        if (!Valid(aIndex))
            return Qt::NoItemFlags;
        return ColumnCellFlags(FColumns[static_cast<size_t>(aIndex.column())]) | FExtraFlags;
    }

    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override
    {
        if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < ColumnCount())
            return FColumns[static_cast<size_t>(aSection)].Caption;
        return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
    }

private:
    bool Valid(int aRow) const { return aRow >= 0 && aRow < RowCount(); }
    bool Valid(const QModelIndex& aIndex) const
    {
        return aIndex.isValid() && aIndex.model() == this && Valid(aIndex.row()) && aIndex.column() >= 0 &&
               aIndex.column() < ColumnCount();
    }
    void RowChanged(int aRow)
    {
        if (ColumnCount() > 0)
            emit dataChanged(index(aRow, 0), index(aRow, ColumnCount() - 1));
    }

    std::vector<TColumn<Row>> FColumns;
    TRows FRows;
    Qt::ItemFlags FExtraFlags;
};
