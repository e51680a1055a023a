#pragma once
// TDataSetModel: a grid over the rows of a TDBEditDataSet. One column per
// field (the table's columns, then the calculated and lookup fields, or the
// fields named with SetFieldNames), headed by the field's display label;
// cells show the field's display text, aligned as the field says (numbers
// right); an edited cell goes into the data set (Edit, the field's setter,
// Post) on that row.
//
//     TDBEditDataSet accounts(db, QStringLiteral("OtherAccounts"), QStringLiteral("ClientID = :ClientID"),
//                             {{QStringLiteral("ClientID"), clientId}});
//     accounts.Open();
//     accounts.FieldByName(QStringLiteral("Balance")).SetDisplayLabel(QStringLiteral("Balance"));
//     auto* model = new TDataSetModel(accounts, this);
//     model->SetFieldNames({QStringLiteral("AccountName"), QStringLiteral("Balance")});   // before Reload
//     model->Reload();
//     grid->setModel(model);
//
// Contract:
// - The model shows the rows as they were at the last Reload: call it after
//   opening, refreshing, appending or deleting through the data set. Its
//   own edits keep it current. Reload posts a pending change of the data
//   set first, reads every row (each becomes current in turn, so calculated
//   and lookup values are made) and leaves the data set on the row it was
//   on. A closed data set shows no rows and no columns.
// - DisplayRole is the field's DisplayText, EditRole its value (dates as
//   QDate), TextAlignmentRole its Alignment.
// - Table columns are editable unless the model is read-only; calculated
//   and lookup fields never are. setData makes the row current, edits and
//   posts it; a value the field cannot take (text in a number column)
//   answers false and leaves the row as it was; a failing Post cancels the
//   row's change and raises. An empty text or a null value clears the field.
// - The data set must outlive the model and is not owned.
//
// Model code may use it (QtCore only).
#include <QAbstractTableModel>
#include <QStringList>
#include <QVariant>

#include <vector>

class TDBEditDataSet;
class TDBField;

class TDataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDataSetModel(TDBEditDataSet& aDataSet, QObject* aParent = nullptr);

    TDBEditDataSet& DataSet() const { return FDataSet; }
    // The fields shown, in this order (names ignore case; unknown names are
    // left out); empty: every field. Takes effect at the next Reload.
    void SetFieldNames(const QStringList& aNames) { FFieldNames = aNames; }
    const QStringList& FieldNames() const { return FFieldNames; }
    // The model refuses every edit.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool aValue) { FReadOnly = aValue; }

    // Reads the columns and rows again (see the contract).
    void Reload();
    // The field name of a column; empty when out of range.
    QString ColumnFieldName(int aColumn) const;
    // The column showing that field (ignoring case); -1 when none does.
    int ColumnOf(const QString& aFieldName) const;
    // Makes aRow the data set's current row (what a detail data set
    // follows), posting a pending change first.
    void GoToRow(int aRow);

    int rowCount(const QModelIndex& aParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& aParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& aIndex, const QVariant& aValue, int aRole = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& aIndex) const override;
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;

private:
    // Posts a change being edited or inserted; leaves a key search.
    void FinishPendingChange();
    struct TColumnInfo
    {
        QString FieldName;
        QString Label;
        Qt::Alignment Alignment;
        bool Data = false;   // a table column (not calculated or lookup)
    };
    struct TCell
    {
        QString Text;
        QVariant Value;
    };
    // The cells of the data set's current row.
    std::vector<TCell> ReadRow();
    bool ValidIndex(const QModelIndex& aIndex) const;

    TDBEditDataSet& FDataSet;
    QStringList FFieldNames;
    bool FReadOnly = false;
    std::vector<TColumnInfo> FColumns;
    std::vector<std::vector<TCell>> FRows;
};
