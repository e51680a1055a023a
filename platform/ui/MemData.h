#pragma once
// A table of records held in memory, with named fields: the source of
// lookups and small grids that no database table backs. Closing drops the
// records; opening starts empty. A record is appended (Append), given its
// field values and posted (Post). As a table model it shows one column per
// field and one row per record.
#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <vector>

class TMemData : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TMemData(QObject* aParent = nullptr);

    // The fields are defined while the table is closed; a name is unique
    // without regard to case. Raises EInvalidOperation otherwise.
    void AddField(const QString& aName);
    int FieldCount() const { return static_cast<int>(FFieldNames.size()); }
    const QStringList& FieldNames() const { return FFieldNames; }
    // The position of the field (case ignored); -1.
    int FieldIndex(const QString& aName) const;

    bool Active() const { return FActive; }
    // Opens the table empty; open already, nothing changes.
    void Open();
    // Drops the records and any record being appended.
    void Close();

    int RecordCount() const { return static_cast<int>(FRecords.size()); }
    // A field of a posted record; raises EInvalidOperation for a position
    // out of range or an unknown field.
    QVariant Value(int aRecord, int aField) const;
    QVariant Value(int aRecord, const QString& aFieldName) const;

    // Starts a new record, all fields null (a record still being appended
    // is posted first). Raises EInvalidOperation when the table is closed.
    void Append();
    bool Appending() const { return FAppending; }
    // A field of the record being appended; raises EInvalidOperation when
    // none is, or the field is unknown.
    void SetFieldValue(int aField, const QVariant& aValue);
    void SetFieldValue(const QString& aFieldName, const QVariant& aValue);
    // Adds the record being appended to the table.
    void Post();
    // Drops the record being appended.
    void Cancel();
    // Append, the values in field order (fewer values leave the last fields
    // null; more than there are fields raise EInvalidOperation and append
    // nothing), and Post.
    void AppendRecord(const QVariantList& aValues);

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

private:
    int CheckedField(const QString& aFieldName) const;
    void CheckField(int aField) const;

    QStringList FFieldNames;
    std::vector<QVariantList> FRecords;
    QVariantList FNewRecord;
    bool FActive = false;
    bool FAppending = false;
};
