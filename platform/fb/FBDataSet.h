#pragma once
// A read-only data set: the rows of a SELECT fetched in full into memory,
// so that the caller can move freely over them after the statement's
// transaction has ended. Changes go through statements (TFBStatement).
#include "platform/fb/FBField.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TFBConnection;
class TFBTransaction;
class TFBStatement;
class TFBParam;

class TFBDataSet
{
public:
    // aTx null: the connection's default transaction.
    explicit TFBDataSet(TFBConnection& aConnection, TFBTransaction* aTx = nullptr,
                        const QString& aSQL = QString());
    ~TFBDataSet();
    TFBDataSet(const TFBDataSet&) = delete;
    TFBDataSet& operator=(const TFBDataSet&) = delete;

    QString SQL() const;
    void SetSQL(const QString& aSQL);   // closes the data set
    // The statement behind the data set (its transaction and parameters).
    TFBStatement& Statement();
    TFBParam& ParamByName(const QString& aName);

    // Runs the statement, fetches every row and stands on the first.
    void Open();
    void Close();
    // Open again with the current parameter values, on the same row number
    // when it still exists.
    void Refresh();
    bool Active() const;

    int RecordCount() const;
    bool IsEmpty() const;
    // The current row, 0 for the first; RecordCount() when past the end.
    int RecNo() const;
    void SetRecNo(int aRow);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const;   // past the last row (also when empty)
    bool Bof() const;   // on the first row or the data set is empty

    // Moves to the first row whose field equals aValue (text compared
    // exactly, CHAR values without trailing blanks; numbers by value).
    // Stays put and returns false when none does.
    bool Locate(const QString& aFieldName, const QVariant& aValue);

    int FieldCount() const;
    const TFBField& Field(int aIndex) const;
    // Raises EFBError for an unknown name.
    const TFBField& FieldByName(const QString& aName) const;
    const TFBField* FindField(const QString& aName) const;
    QStringList FieldNames() const;

private:
    void Bind();

    std::unique_ptr<TFBStatement> FStatement;
    std::vector<std::unique_ptr<TFBField>> FFields;
    std::vector<std::vector<TFBValue>> FRows;
    int FRow = 0;
    bool FActive = false;
};
