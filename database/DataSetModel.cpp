/*
 * Presents a dataset as a flat table for Qt views. Reload copies the chosen columns and each
 * record into cached cells, a text to show and a value to edit, and data() answers from that cache
 * without moving the dataset. An edit goes the other way: setData moves the dataset to the record,
 * assigns and posts the value, then reads that one row back into the cache. Row numbers are
 * compared directly with the dataset's RecNo, so cache and dataset must keep the same record order
 * between reloads.
 */
#include "database/DataSetModel.h"
#include "core/types/DateTime.h"
#include "database/DBEditDataSet.h"

#include <QDate>
#include <QDateTime>
#include <QScopeGuard>

namespace {

Qt::Alignment ToQtAlignment(TAlignment aAlignment)
{
    switch (aAlignment)
    {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

bool IsIntegerField(const TDBField& aField)
{
    const TFieldType t = aField.DataType();
    return t == ftSmallint || t == ftInteger || t == ftLargeint;
}

// The text a cell shows: the field's own text, except that a date column
// without a text event shows a date rather than its day count.
QString CellText(const TDBField& aField)
{
    // A text event takes precedence over the date format, and a null date keeps the field's own
    // text.
    if (aField.OnGetText || !aField.IsDate() || aField.IsNull())
        return aField.DisplayText();
    const TDateTime value = aField.AsDateTime();
    // The time is left out when it is zero: 45000 shows as a date alone, 45000.5 with its time,
    // unless the field is a pure date.
    return aField.DataType() == ftDate || TimeOf(value) == 0 ? DateToStr(value) : DateTimeToStr(value);
}

// Dates go out as QDate or QDateTime, the types AssignValue takes back without parsing text.
QVariant CellValue(const TDBField& aField)
{
    if (aField.IsDate() && !aField.IsNull())
        return aField.DataType() == ftDate || TimeOf(aField.AsDateTime()) == 0
                   ? QVariant(DateTimeToQDate(aField.AsDateTime()))
                   : QVariant(DateTimeToQDateTime(aField.AsDateTime()));
    return aField.Value();
}

// Puts an edited value into the field (in edit state); false when the
// field cannot take it.
bool AssignValue(TDBField& aField, const QVariant& aValue)
{
    const bool blank = !aValue.isValid() || aValue.isNull() ||
                       (aValue.typeId() == QMetaType::QString && aValue.toString().trimmed().isEmpty());
    // Blank input, including a string of spaces, makes a field that isn't text null instead of
    // failing its conversion.
    if (blank && !aField.IsText())
    {
        aField.Clear();
        return true;
    }
    if (aField.IsText())
    {
        // In a text field only an empty string clears; spaces are stored as typed.
        if (blank && aValue.toString().isEmpty())
            aField.Clear();
        else
            aField.SetAsString(aValue.toString());
        return true;
    }
    if (aField.IsDate())
    {
        if (aValue.typeId() == QMetaType::QDate)
            aField.SetAsDateTime(QDateToDateTime(aValue.toDate()));
        else if (aValue.typeId() == QMetaType::QDateTime)
            aField.SetAsDateTime(QDateTimeToDateTime(aValue.toDateTime()));
        else
        {
            TDateTime date = 0;
            if (!TryStrToDate(aValue.toString(), date))
                return false;
            aField.SetAsDateTime(date);
        }
        return true;
    }
    if (aField.DataType() == ftBoolean)
    {
        aField.SetAsBoolean(aValue.toBool());
        return true;
    }
    // The field is written only when the conversion succeeds: "12a" leaves it unchanged and
    // returns false, upon which setData cancels the edit.
    bool ok = false;
    if (IsIntegerField(aField))
    {
        const int value = aValue.toInt(&ok);
        if (ok)
            aField.SetAsInteger(value);
        return ok;
    }
    const double value = aValue.toDouble(&ok);
    if (ok)
        aField.SetAsFloat(value);
    return ok;
}

}  // namespace

TDataSetModel::TDataSetModel(TDBEditDataSet& aDataSet, QObject* aParent)
    : QAbstractTableModel(aParent), FDataSet(aDataSet)
{
}

// Reads the record the dataset stands on, so the caller positions it first. Cells follow the order
// of FColumns, because data() uses one column number for both.
std::vector<TDataSetModel::TCell> TDataSetModel::ReadRow()
{
    std::vector<TCell> cells;
    cells.reserve(FColumns.size());
    for (const TColumnInfo& column : FColumns)
    {
        const TDBField& field = FDataSet.FieldByName(column.FieldName);
        cells.push_back({CellText(field), CellValue(field)});
    }
    return cells;
}

// Settles an open edit or insert by posting it; a key search holds no record data and is
// cancelled. Other states are left alone.
void TDataSetModel::FinishPendingChange()
{
    if (FDataSet.State() == dsEdit || FDataSet.State() == dsInsert)
        FDataSet.Post();
    else if (FDataSet.State() == dsSetKey)
        FDataSet.Cancel();
}

void TDataSetModel::Reload()
{
    beginResetModel();
    // Ends the reset on every way out, including the early return for a closed dataset, which
    // leaves the model empty.
    const auto endReset = qScopeGuard([this] { endResetModel(); });
    FColumns.clear();
    FRows.clear();
    if (!FDataSet.Active())
        return;
    FinishPendingChange();

    std::vector<TDBField*> fields;
    // Without chosen names every field becomes a column; otherwise the names set the column order,
    // and a name the dataset lacks is skipped.
    if (FFieldNames.isEmpty())
        for (int i = 0; i < FDataSet.FieldCount(); ++i)
            fields.push_back(&FDataSet.Field(i));
    else
        for (const QString& name : FFieldNames)
            if (TDBField* field = FDataSet.FindField(name))
                fields.push_back(field);
    for (const TDBField* field : fields)
        FColumns.push_back({field->FieldName(), field->DisplayLabel(), ToQtAlignment(field->Alignment()),
                            field->FieldKind() == fkData});

    const int current = FDataSet.RecNo();
    // Declared after endReset and so run before it: the dataset is back on its former record by
    // the time views hear of the reset.
    const auto restore = qScopeGuard([this, current] { GoToRow(current); });
    FRows.reserve(static_cast<size_t>(FDataSet.RecordCount()));
    for (FDataSet.First(); !FDataSet.Eof(); FDataSet.Next())
        FRows.push_back(ReadRow());
}

QString TDataSetModel::ColumnFieldName(int aColumn) const
{
    return aColumn >= 0 && aColumn < columnCount() ? FColumns[static_cast<size_t>(aColumn)].FieldName : QString();
}

int TDataSetModel::ColumnOf(const QString& aFieldName) const
{
    for (size_t i = 0; i < FColumns.size(); ++i)
        if (FColumns[i].FieldName.compare(aFieldName, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

void TDataSetModel::GoToRow(int aRow)
{
    if (!FDataSet.Active())
        return;
    // Moving would carry a pending change over to another row.
    FinishPendingChange();
    // The walk below only goes forward, so an earlier row is reached from the start: from 7 to 5
    // means First and five Next calls, from 5 to 7 just two Next calls.
    if (FDataSet.RecNo() > aRow)
        FDataSet.First();
    while (FDataSet.RecNo() < aRow && !FDataSet.Eof())
        FDataSet.Next();
}

// Cells have no children, so a valid parent has no rows.
int TDataSetModel::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : static_cast<int>(FRows.size());
}

int TDataSetModel::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : static_cast<int>(FColumns.size());
}

// Also refuses an index of another model, such as a proxy, whose row numbers may mean other
// records.
bool TDataSetModel::ValidIndex(const QModelIndex& aIndex) const
{
    return aIndex.isValid() && aIndex.model() == this && aIndex.row() >= 0 && aIndex.row() < rowCount() &&
           aIndex.column() >= 0 && aIndex.column() < columnCount();
}

QVariant TDataSetModel::data(const QModelIndex& aIndex, int aRole) const
{
    if (!ValidIndex(aIndex))
        return QVariant();
    const TCell& cell = FRows[static_cast<size_t>(aIndex.row())][static_cast<size_t>(aIndex.column())];
    switch (aRole)
    {
    case Qt::DisplayRole: return cell.Text;
    case Qt::EditRole: return cell.Value;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(int(FColumns[static_cast<size_t>(aIndex.column())].Alignment));
    default: return QVariant();
    }
}

bool TDataSetModel::setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole)
{
    if (aRole != Qt::EditRole || !ValidIndex(aIndex) || !(flags(aIndex) & Qt::ItemIsEditable) ||
        !FDataSet.Active())
        return false;
    const int row = aIndex.row();
    GoToRow(row);
    // GoToRow stops early when the dataset has fewer records than the cache; without this test the
    // edit would hit the wrong record.
    if (FDataSet.RecNo() != row || FDataSet.Eof())
        return false;
    TDBField& field = FDataSet.FieldByName(FColumns[static_cast<size_t>(aIndex.column())].FieldName);
    FDataSet.Edit();
    // Leaves edit state when the value is refused or Post throws; dismissed only once the post has
    // succeeded.
    auto cancel = qScopeGuard([this] { FDataSet.Cancel(); });
    if (!AssignValue(field, aValue))
        return false;
    FDataSet.Post();
    cancel.dismiss();
    // Calculated and lookup values of the row may have changed with it.
    FRows[static_cast<size_t>(row)] = ReadRow();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    return true;
}

// Only stored fields (fkData) can be edited, and none while the model is read-only. setData asks
// here too, so the rule also holds for calls that bypass a view.
Qt::ItemFlags TDataSetModel::flags(const QModelIndex& aIndex) const
{
    if (!ValidIndex(aIndex))
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!FReadOnly && FColumns[static_cast<size_t>(aIndex.column())].Data)
        result |= Qt::ItemIsEditable;
    return result;
}

QVariant TDataSetModel::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < columnCount())
        return FColumns[static_cast<size_t>(aSection)].Label;
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}
