#pragma once
// An updatable data set over the rows of one table of the client database:
// the rows are read into memory (select * from the table [where ...]); a
// row is changed in edit state (Edit, the field setters, Post) or added in
// insert state (Append, setters, Post). Post writes only the changed
// columns, by the table's primary key, as parameters; a new row without a
// key takes the next value of the table's generator (TableGenerator).
// Without a transaction, Post runs in one of its own and commits it.
#include "core/types/DateTime.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TDBAccess;
class TDBEditDataSet;
class TFBTransaction;

enum TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey };

class TDBField
{
public:
    TDBField(TDBEditDataSet& aDataSet, int aIndex, const QString& aName, bool aNumeric, bool aText, bool aDate);
    TDBEditDataSet& DataSet() const { return FDataSet; }
    const QString& FieldName() const { return FName; }
    bool IsNumeric() const { return FNumeric; }
    bool IsText() const { return FText; }
    bool IsDate() const { return FDate; }

    bool IsNull() const;
    QVariant Value() const;
    QString AsString() const;
    int AsInteger() const;
    // Text "T" (ignoring case and blanks) is true; numbers other than 0.
    bool AsBoolean() const;
    double AsFloat() const;
    TDateTime AsDateTime() const;

    // The dataset must be in edit or insert state (EInvalidOperation).
    void SetAsString(const QString& aValue);
    void SetAsInteger(int aValue);
    // "T"/"F" for text columns, 1/0 for numbers.
    void SetAsBoolean(bool aValue);
    void SetAsFloat(double aValue);
    void SetAsDateTime(TDateTime aValue);
    void Clear();

    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& aValue) { FDisplayFormat = aValue; }

private:
    void Set(const QVariant& aValue);

    TDBEditDataSet& FDataSet;
    int FIndex;
    QString FName;
    bool FNumeric;
    bool FText;
    bool FDate;
    QString FDisplayFormat;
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

    void Open();
    void Close();
    TDataSetState State() const { return FState; }
    // Tests may put a dataset into set-key state; nothing else uses it.
    void SetKey();

    int RecordCount() const { return static_cast<int>(FRows.size()); }
    int RecNo() const { return FRow; }
    void First() { FRow = 0; }
    void Next();
    bool Eof() const { return FRow >= RecordCount(); }

    int FieldCount() const { return static_cast<int>(FFields.size()); }
    TDBField& Field(int aIndex) { return *FFields.at(aIndex); }
    TDBField& FieldByName(const QString& aName);

    void Edit();
    void Append();
    void Post();
    void Cancel();

private:
    friend class TDBField;
    QVariant Value(int aIndex) const;
    void SetValue(int aIndex, const QVariant& aValue);

    TDBAccess& FDBAccess;
    QString FTable;
    QString FWhere;
    QList<QPair<QString, QVariant>> FParams;
    TFBTransaction* FTx;
    QString FKeyField;
    int FKeyIndex = -1;
    std::vector<std::unique_ptr<TDBField>> FFields;
    std::vector<std::vector<QVariant>> FRows;
    std::vector<QVariant> FBuffer;
    std::vector<bool> FChanged;
    int FRow = 0;
    TDataSetState FState = dsInactive;
};
