#pragma once
// An updatable data set over the rows of one table of the client database:
// the rows are read into memory (select * from the table [where ...]); a
// row is changed in edit state (Edit, the field setters, Post) or added in
// insert state (Append, setters, Post). Post writes only the changed
// columns, by the table's primary key, as parameters; a new row without a
// key takes the next value of the table's generator (TableGenerator).
// Without a transaction, Post runs in one of its own and commits it.
//
// Besides the table's columns a data set may carry calculated and lookup
// fields, added while it is closed (TDBAccess::CreateCalculatedField and
// CreateLookupField) and kept over Close and Open. Their values belong to
// the current row and are made whenever a row becomes current (and after a
// column changes in edit or insert state): lookup fields take the result
// field of the lookup data set's row whose lookup key equals the row's key
// (null when none matches or the key is null), then OnCalcFields runs with
// the data set in state dsCalcFields, in which only calculated fields may
// be set.
//
// A detail data set follows a master (SetMasterSource): each parameter of
// its condition named like a field of the master takes that field's value
// on the master's current row; when the master moves to a row with other
// values the detail reads its rows again (posting a pending change of its
// own first, so nothing typed is lost), and a row appended to the detail
// takes the linked values into its columns of the same names before
// OnNewRecord runs.
#include "core/types/DateTime.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TDBAccess;
class TDBEditDataSet;
class TFBTransaction;

enum TDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert,
    dsSetKey,
    dsCalcFields
};
enum TFieldType : int
{
    ftUnknown,
    ftString,
    ftSmallint,
    ftInteger,
    ftFloat,
    ftCurrency,
    ftBoolean,
    ftDate,
    ftTime,
    ftDateTime,
    ftLargeint,
    ftMemo,
    ftBlob
};
// A data set field's origin (a column, calculated, looked up).
enum TDBFieldKind
{
    fkData,
    fkCalculated,
    fkLookup
};
enum TAlignment
{
    taLeftJustify,
    taRightJustify,
    taCenter
};

class TDBField
{
public:
    TDBField(TDBEditDataSet& aDataSet, int aIndex, const QString& aName, bool aNumeric, bool aText, bool aDate);
    // A calculated or lookup field, not yet attached (TDBEditDataSet::AddField).
    TDBField(TDBEditDataSet& aDataSet, const QString& aName, TFieldType aType, TDBFieldKind aKind);
    TDBEditDataSet& DataSet() const { return FDataSet; }
    const QString& FieldName() const { return FName; }
    bool IsNumeric() const { return FNumeric; }
    bool IsText() const { return FText; }
    bool IsDate() const { return FDate; }
    TDBFieldKind FieldKind() const { return FKind; }
    bool Calculated() const { return FKind != fkData; }
    // A table column's type follows its column (NUMERIC and DECIMAL with
    // decimals are ftFloat, DATE in dialect 1 ftDateTime, text blobs ftMemo).
    TFieldType DataType() const { return FType; }

    // The field name when no label was set.
    QString DisplayLabel() const { return FDisplayLabel.isEmpty() ? FName : FDisplayLabel; }
    void SetDisplayLabel(const QString& aValue) { FDisplayLabel = aValue; }
    // The component name.
    const QString& Name() const { return FComponentName; }
    void SetName(const QString& aValue) { FComponentName = aValue; }
    // Characters of a string field (longer text set is cut).
    int Size() const { return FSize; }
    void SetSize(int aValue) { FSize = aValue; }

    // Lookup fields; several key fields are separated by ';'.
    const QString& KeyFields() const { return FKeyFields; }
    void SetKeyFields(const QString& aValue) { FKeyFields = aValue; }
    TDBEditDataSet* LookupDataSet() const { return FLookupDataSet; }
    void SetLookupDataSet(TDBEditDataSet* aValue) { FLookupDataSet = aValue; }
    const QString& LookupKeyFields() const { return FLookupKeyFields; }
    void SetLookupKeyFields(const QString& aValue) { FLookupKeyFields = aValue; }
    const QString& LookupResultField() const { return FLookupResultField; }
    void SetLookupResultField(const QString& aValue) { FLookupResultField = aValue; }

    bool IsNull() const;
    QVariant Value() const;
    QString AsString() const;
    int AsInteger() const;
    // Text "T" (ignoring case and blanks) is true; numbers other than 0.
    bool AsBoolean() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;

    // The dataset must be in edit or insert state (EInvalidOperation); a
    // calculated field is set only in dsCalcFields, a lookup field never.
    void SetAsString(const QString& aValue);
    void SetAsInteger(int aValue);
    // "T"/"F" for text columns, 1/0 for numbers.
    void SetAsBoolean(bool aValue);
    void SetAsFloat(double aValue);
    void SetAsDateTime(TDateTime aValue);
    void Clear();

    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& aValue) { FDisplayFormat = aValue; }
    // Numbers right, everything else left unless set.
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment aValue) { FAlignment = aValue; }

    // The text shown for the value: OnGetText's answer when assigned, else
    // AsString.
    QString DisplayText() const;
    std::function<QString(const TDBField& aField)> OnGetText;
    // Called after the value was set in edit or insert state.
    std::function<void(TDBField& aField)> OnChange;

private:
    friend class TDBEditDataSet;
    void Set(const QVariant& aValue);

    TDBEditDataSet& FDataSet;
    int FIndex;
    QString FName;
    bool FNumeric;
    bool FText;
    bool FDate;
    QString FDisplayFormat;
    TAlignment FAlignment = taLeftJustify;
    TDBFieldKind FKind = fkData;
    TFieldType FType = ftUnknown;
    QString FDisplayLabel;
    QString FComponentName;
    int FSize = 0;
    QString FKeyFields;
    TDBEditDataSet* FLookupDataSet = nullptr;
    QString FLookupKeyFields;
    QString FLookupResultField;
};

class TDBEditDataSet
{
public:
    // aTable is checked (CheckSQLName); aWhere may use ':Name' parameters,
    // given in aParams as name/value pairs.
    TDBEditDataSet(TDBAccess& aDBAccess, const QString& aTable, const QString& aWhere = QString(),
                   const QList<QPair<QString, QVariant>>& aParams = {}, TFBTransaction* aTx = nullptr);
    ~TDBEditDataSet();
    TDBEditDataSet(const TDBEditDataSet&) = delete;
    TDBEditDataSet& operator=(const TDBEditDataSet&) = delete;

    // The access module and the transaction the data set was made with (null:
    // its own transaction for each Post).
    TDBAccess& DBAccess() const { return FDBAccess; }
    TFBTransaction* Transaction() const { return FTx; }

    // The component name (prefix of the component names of added fields).
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    int Tag() const { return FTag; }
    void SetTag(int aValue) { FTag = aValue; }

    // The columns read (all when empty); set while closed. The table's key
    // column must be among them for Edit and Post.
    void SetColumns(const QStringList& aColumns);
    const QStringList& Columns() const { return FColumnList; }
    // A parameter of the condition (replaces a value given before).
    void SetParam(const QString& aName, const QVariant& aValue);

    // The master this data set follows (null: none). Not owned; either may
    // be freed first.
    void SetMasterSource(TDBEditDataSet* aMaster);
    TDBEditDataSet* MasterSource() const { return FMaster; }
    // Called in Append, after the master's linked values are in, with the
    // data set in insert state.
    std::function<void(TDBEditDataSet&)> OnNewRecord;
    // Called when Open has made the fields, before the first row's
    // calculated values: the place to set labels, formats and field events,
    // which last until the data set closes.
    std::function<void(TDBEditDataSet&)> AfterOpen;

    // Attaches a calculated or lookup field made for this data set and
    // returns it (owned by the data set). Raises EInvalidOperation when the
    // data set is open, the field is a table column's, belongs to another
    // data set or its name is taken.
    TDBField* AddField(std::unique_ptr<TDBField> aField);
    // A column of the table (read from the statement when closed) or an
    // added field of that name exists; names compare without regard to case.
    bool HasField(const QString& aName);
    // Called for the current row whenever calculated values are made.
    std::function<void(TDBEditDataSet&)> OnCalcFields;

    // Reads the rows and stands on the first; an open data set stays as it
    // is.
    void Open();
    void Close();
    // Posts a pending change, reads the rows again and stands on the row
    // with the same key (the same row number when it is gone).
    void Refresh();
    // Moves to the first row whose field holds aValue (text exactly,
    // numbers by value); stays and answers false when none does.
    bool Locate(const QString& aFieldName, const QVariant& aValue);
    bool IsEmpty() const { return FRows.empty(); }
    bool Active() const { return FState != dsInactive; }
    TDataSetState State() const { return FState; }
    // Tests may put a dataset into set-key state; nothing else uses it.
    void SetKey();

    int RecordCount() const { return static_cast<int>(FRows.size()); }
    int RecNo() const { return FRow; }
    void First();
    void Next();
    bool Eof() const { return FRow >= RecordCount(); }

    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TDBField& Field(int aIndex) { return *FFields.at(aIndex); }
    TDBField& FieldByName(const QString& aName);
    TDBField* FindField(const QString& aName);

    void Edit();
    void Append();
    void Post();
    void Cancel();

private:
    friend class TDBField;
    QVariant Value(int aIndex) const;
    void SetValue(int aIndex, const QVariant& aValue);
    // Makes the lookup and calculated values of the current row.
    void CalculateFields();
    QVariant LookupValue(const TDBField& aField) const;
    // The index of a table column of the open data set; raises for an
    // unknown or added field.
    int ColumnIndex(const QString& aName) const;
    void DoClose();
    // The current row changed: calculated values and the details.
    void RowChanged();
    void MasterRowChanged();
    // The master's values for the parameters of aNames that it has fields for.
    QList<QPair<QString, QVariant>> MasterValues(const QStringList& aNames) const;

    int FTag = 0;
    QStringList FColumnList;
    TDBEditDataSet* FMaster = nullptr;
    std::vector<TDBEditDataSet*> FDetails;
    QStringList FParamNames;                         // of the condition, known once opened
    QList<QPair<QString, QVariant>> FMasterValues;   // the linked values the rows were read with

    TDBAccess& FDBAccess;
    QString FName;
    std::vector<std::unique_ptr<TDBField>> FAddedFields;
    QStringList FColumnNames;   // table columns, known before opening once asked
    std::vector<QVariant> FCalcValues;
    TDataSetState FCalcState = dsInactive;   // the state before dsCalcFields
    int FColumnCount = 0;
    QString FTable;
    QString FWhere;
    QList<QPair<QString, QVariant>> FParams;
    TFBTransaction* FTx;
    QString FKeyField;
    int FKeyIndex = -1;
    std::vector<std::unique_ptr<TDBField>> FDataFields;
    std::vector<TDBField*> FFields;   // the table's columns, then the added fields
    std::vector<std::vector<QVariant>> FRows;
    std::vector<QVariant> FBuffer;
    std::vector<bool> FChanged;
    int FRow = 0;
    TDataSetState FState = dsInactive;
};
