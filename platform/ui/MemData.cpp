#include "platform/ui/MemData.h"
#include "core/types/Exception.h"

namespace {

const QString ClosedDataSetText = QStringLiteral("Cannot perform this operation on a closed dataset");

}  // namespace

TMemData::TMemData(QObject* aParent) : QAbstractTableModel(aParent) {}

void TMemData::AddField(const QString& aName)
{
    if (FActive)
        throw EInvalidOperation(QStringLiteral("Cannot perform this operation on an open dataset"));
    if (aName.trimmed().isEmpty())
        throw EInvalidOperation(QStringLiteral("A field needs a name"));
    if (FieldIndex(aName) >= 0)
        throw EInvalidOperation(QStringLiteral("Duplicate field name '%1'").arg(aName));
    beginInsertColumns(QModelIndex(), FieldCount(), FieldCount());
    FFieldNames << aName;
    endInsertColumns();
}

int TMemData::FieldIndex(const QString& aName) const
{
    for (int i = 0; i < FieldCount(); ++i)
        if (FFieldNames.at(i).compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TMemData::Open()
{
    FActive = true;
}

void TMemData::Close()
{
    beginResetModel();
    FRecords.clear();
    FNewRecord.clear();
    FAppending = false;
    FActive = false;
    endResetModel();
}

int TMemData::CheckedField(const QString& aFieldName) const
{
    const int field = FieldIndex(aFieldName);
    if (field < 0)
        throw EInvalidOperation(QStringLiteral("Field '%1' not found").arg(aFieldName));
    return field;
}

void TMemData::CheckField(int aField) const
{
    if (aField < 0 || aField >= FieldCount())
        throw EInvalidOperation(QStringLiteral("Field index out of range (%1)").arg(aField));
}

QVariant TMemData::Value(int aRecord, int aField) const
{
    if (aRecord < 0 || aRecord >= RecordCount())
        throw EInvalidOperation(QStringLiteral("Record index out of range (%1)").arg(aRecord));
    CheckField(aField);
    return FRecords[static_cast<std::size_t>(aRecord)].at(aField);
}

QVariant TMemData::Value(int aRecord, const QString& aFieldName) const
{
    return Value(aRecord, CheckedField(aFieldName));
}

void TMemData::Append()
{
    if (!FActive)
        throw EInvalidOperation(ClosedDataSetText);
    // A record still being appended is kept first.
    if (FAppending)
        Post();
    FNewRecord = QVariantList(FieldCount());
    FAppending = true;
}

void TMemData::SetFieldValue(int aField, const QVariant& aValue)
{
    if (!FAppending)
        throw EInvalidOperation(QStringLiteral("Dataset not in edit or insert mode"));
    CheckField(aField);
    FNewRecord[aField] = aValue;
}

void TMemData::SetFieldValue(const QString& aFieldName, const QVariant& aValue)
{
    SetFieldValue(CheckedField(aFieldName), aValue);
}

void TMemData::Post()
{
    if (!FAppending)
        throw EInvalidOperation(QStringLiteral("Dataset not in edit or insert mode"));
    beginInsertRows(QModelIndex(), RecordCount(), RecordCount());
    FRecords.push_back(FNewRecord);
    FNewRecord.clear();
    FAppending = false;
    endInsertRows();
}

void TMemData::Cancel()
{
    FNewRecord.clear();
    FAppending = false;
}

void TMemData::AppendRecord(const QVariantList& aValues)
{
    if (!FActive)
        throw EInvalidOperation(ClosedDataSetText);
    if (aValues.size() > FieldCount())
        throw EInvalidOperation(
            QStringLiteral("%1 values for a dataset of %2 fields").arg(aValues.size()).arg(FieldCount()));
    Append();
    for (int i = 0; i < aValues.size(); ++i)
        FNewRecord[i] = aValues.at(i);
    Post();
}

int TMemData::rowCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : RecordCount();
}

int TMemData::columnCount(const QModelIndex& aParent) const
{
    return aParent.isValid() ? 0 : FieldCount();
}

QVariant TMemData::data(const QModelIndex& aIndex, int aRole) const
{
    if (!aIndex.isValid() || aIndex.row() >= RecordCount() || aIndex.column() >= FieldCount())
        return QVariant();
    if (aRole != Qt::DisplayRole && aRole != Qt::EditRole)
        return QVariant();
    return FRecords[static_cast<std::size_t>(aIndex.row())].at(aIndex.column());
}

QVariant TMemData::headerData(int aSection, Qt::Orientation aOrientation, int aRole) const
{
    if (aOrientation == Qt::Horizontal && aRole == Qt::DisplayRole && aSection >= 0 && aSection < FieldCount())
        return FFieldNames.at(aSection);
    return QAbstractTableModel::headerData(aSection, aOrientation, aRole);
}
