/*
 * Keeps the rows of one table in memory and turns edits of the current row into INSERT and UPDATE
 * statements. Open reads the rows into FRows and makes a TDBField per column; a field holds no
 * value, only an index through which it reads FRows, FBuffer or FCalcValues, depending on FState.
 * Edit and Append prepare FBuffer and FChanged, the setters write there, and Post sends the marked
 * columns before it copies the buffer into FRows. Moves, Post and Cancel go through RowChanged,
 * which recalculates the added fields and then notifies the detail data sets. An invalid QVariant
 * stands for null throughout.
 */
#include "database/DBEditDataSet.h"

#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/fb/FBDataSet.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QScopeGuard>
#include <cmath>

namespace {

TFieldType ColumnFieldType(const TFBField& aField)
{
    switch (aField.DataType())
    {
    // Firebird stores exact decimals as scaled integers: 12.34 in a column with two decimals is
    // the integer 1234 with scale -2. A negative scale therefore makes the field ftFloat, whatever
    // the width of the integer.
    case TFBFieldType::SmallInt: return aField.Scale() < 0 ? ftFloat : ftSmallint;
    case TFBFieldType::Integer: return aField.Scale() < 0 ? ftFloat : ftInteger;
    case TFBFieldType::BigInt: return aField.Scale() < 0 ? ftFloat : ftLargeint;
    case TFBFieldType::Float:
    case TFBFieldType::Double: return ftFloat;
    case TFBFieldType::Timestamp: return ftDateTime;
    case TFBFieldType::Date: return ftDate;
    case TFBFieldType::Time: return ftTime;
    case TFBFieldType::Char:
    case TFBFieldType::VarChar: return ftString;
    case TFBFieldType::Blob: return aField.SubType() == 1 ? ftMemo : ftBlob;
    case TFBFieldType::Boolean: return ftBoolean;
    default: return ftUnknown;
    }
}

}   // namespace

// ---------------------------------------------------------------------------
// TDBField

TDBField::TDBField(TDBEditDataSet& aDataSet, int aIndex, const QString& aName, bool aNumeric, bool aText, bool aDate)
    : FDataSet(aDataSet), FIndex(aIndex), FName(aName), FNumeric(aNumeric), FText(aText), FDate(aDate)
{
    if (aNumeric)
    {
        FDisplayFormat = QStringLiteral("#,##0.00");
        FAlignment = taRightJustify;
    }
}

// FIndex stays -1 until Open places the field behind the columns. Value answers null for a
// negative index, so the field can be read before the first Open.
TDBField::TDBField(TDBEditDataSet& aDataSet, const QString& aName, TFieldType aType, TDBFieldKind aKind)
    : FDataSet(aDataSet), FIndex(-1), FName(aName),
      FNumeric(aType == ftSmallint || aType == ftInteger || aType == ftFloat || aType == ftCurrency),
      FText(aType == ftString), FDate(aType == ftDate || aType == ftTime || aType == ftDateTime), FKind(aKind),
      FType(aType)
{
    if (FNumeric)
    {
        FDisplayFormat = QStringLiteral("#,##0.00");
        FAlignment = taRightJustify;
    }
}

QString TDBField::DisplayText() const
{
    return OnGetText ? OnGetText(*this) : AsString();
}

QVariant TDBField::Value() const
{
    return FDataSet.Value(FIndex);
}

bool TDBField::IsNull() const
{
    return !Value().isValid();
}

// Null and empty text both come back as an empty string; a caller that must tell them apart has to
// ask IsNull.
QString TDBField::AsString() const
{
    const QVariant v = Value();
    return v.isValid() ? v.toString() : QString();
}

int TDBField::AsInteger() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return 0;
    if (v.typeId() == QMetaType::Double)
        return static_cast<int>(std::llround(v.toDouble()));
    bool ok = false;
    const int result = v.toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
    return result;
}

bool TDBField::AsBoolean() const
{
    const QVariant v = Value();
    if (!v.isValid())
        return false;
    if (FText)
        return v.toString().trimmed().compare(QStringLiteral("T"), Qt::CaseInsensitive) == 0;
    return v.toDouble() != 0;
}

// Null reads as 0.0, the same as a stored zero. AsDateTime builds on this, so a null date also
// arrives there as 0.
double TDBField::AsFloat() const
{
    const QVariant v = Value();
    return v.isValid() ? v.toDouble() : 0.0;
}

TDateTime TDBField::AsDateTime() const
{
    return AsFloat();
}

// All setters end here, and the field kind together with the data set's state decides where the
// value goes: a calculated field writes FCalcValues, a column writes the edit buffer through
// SetValue.
void TDBField::Set(const QVariant& aValue)
{
    const TDataSetState s = FDataSet.State();
    if (FKind == fkLookup)
        throw EInvalidOperation(QStringLiteral("Cannot modify the lookup field '%1'").arg(FName));
    if (FKind == fkCalculated)
    {
        if (s != dsCalcFields)
            throw EInvalidOperation(
                QStringLiteral("The calculated field '%1' is set only while fields are calculated").arg(FName));
        // The cut applies when FSize is above 0: with FSize 3, "ABCD" is kept as "ABC", while 0
        // means no limit.
        QVariant v = aValue;
        if (FText && v.isValid() && FSize > 0)
            v = v.toString().left(FSize);
        FDataSet.FCalcValues.at(FIndex) = v;
        return;
    }
    if (s == dsCalcFields)
        throw EInvalidOperation(QStringLiteral("Cannot modify the field '%1' while fields are calculated").arg(FName));
    if (s != dsEdit && s != dsInsert && s != dsSetKey)
        throw EInvalidOperation(QStringLiteral("Dataset not in edit or insert mode"));
    // SetValue has already recalculated the added fields when it returns, so OnChange sees values
    // that match the new column value. In dsSetKey neither the recalculation nor OnChange runs.
    FDataSet.SetValue(FIndex, aValue);
    if (OnChange && s != dsSetKey)
        OnChange(*this);
}

void TDBField::SetAsString(const QString& aValue)
{
    Set(aValue);
}

void TDBField::SetAsInteger(int aValue)
{
    // A text column gets the digits as a string, so the buffer holds the same kind of value as a
    // row read from the table; otherwise the integer is widened to qint64, the type Post also uses
    // for generated keys.
    Set(FText ? QVariant(QString::number(aValue)) : QVariant::fromValue<qint64>(aValue));
}

void TDBField::SetAsBoolean(bool aValue)
{
    if (FText)
        Set(aValue ? QStringLiteral("T") : QStringLiteral("F"));
    else
        Set(QVariant::fromValue<qint64>(aValue ? 1 : 0));
}

void TDBField::SetAsFloat(double aValue)
{
    Set(aValue);
}

void TDBField::SetAsDateTime(TDateTime aValue)
{
    Set(aValue);
}

void TDBField::Clear()
{
    Set(QVariant());
}

// ---------------------------------------------------------------------------
// TDBEditDataSet

namespace {
void BindValue(TFBParam& aParam, const TDBField& aField, const QVariant& aValue)
{
    if (aValue.isValid() && aField.IsDate())
        aParam.SetDateTime(aValue.toDouble());
    else
        aParam.SetValue(aValue);
}
}   // namespace

TDBEditDataSet::TDBEditDataSet(TDBAccess& aDBAccess, const QString& aTable, const QString& aWhere,
                               const QList<QPair<QString, QVariant>>& aParams, TFBTransaction* aTx)
    : FDBAccess(aDBAccess), FTable(CheckSQLName(aTable)), FWhere(aWhere), FParams(aParams), FTx(aTx)
{}

// Both directions of the master link are raw pointers, so this object removes itself from its
// master's list and clears the pointer in each of its details.
TDBEditDataSet::~TDBEditDataSet()
{
    SetMasterSource(nullptr);
    for (TDBEditDataSet* d : FDetails)
        d->FMaster = nullptr;
}

void TDBEditDataSet::SetColumns(const QStringList& aColumns)
{
    if (FState != dsInactive)
        throw EInvalidOperation(
            QStringLiteral("Cannot change the columns of %1 while the dataset is open").arg(FTable));
    // The names are checked before the list is stored, so a name that raises leaves the old list
    // in place. FColumnNames is then emptied because HasField would otherwise answer from the
    // former columns.
    for (const QString& c : aColumns)
        CheckSQLName(c);
    FColumnList = aColumns;
    FColumnNames.clear();
}

// The value is only stored here; rows already read stay as they are until the next Open binds it.
void TDBEditDataSet::SetParam(const QString& aName, const QVariant& aValue)
{
    for (auto& p : FParams)
        if (p.first.compare(aName, Qt::CaseInsensitive) == 0)
        {
            p.second = aValue;
            return;
        }
    FParams.append({aName, aValue});
}

// Only the link changes here. The rows are not read again until the data set is opened or the new
// master reports a row change. Walking up the chain of masters first keeps out cycles, in which
// row changes would be passed round without end.
void TDBEditDataSet::SetMasterSource(TDBEditDataSet* aMaster)
{
    if (aMaster == FMaster)
        return;
    for (const TDBEditDataSet* m = aMaster; m; m = m->FMaster)
        if (m == this)
            throw EInvalidOperation(QStringLiteral("Circular master link of %1").arg(FTable));
    if (FMaster)
        std::erase(FMaster->FDetails, this);
    FMaster = aMaster;
    if (FMaster)
        FMaster->FDetails.push_back(this);
}

QList<QPair<QString, QVariant>> TDBEditDataSet::MasterValues(const QStringList& aNames) const
{
    QList<QPair<QString, QVariant>> values;
    if (!FMaster)
        return values;
    // A name the master has no field for is skipped, so a value given for it through SetParam
    // stays in force.
    for (const QString& n : aNames)
        if (TDBField* f = FMaster->FindField(n))
            values.append({n, FMaster->Active() ? f->Value() : QVariant()});
    return values;
}

void TDBEditDataSet::RowChanged()
{
    // The calculated values come first, because a detail may be linked to a calculated or lookup
    // field and reads its value in MasterRowChanged.
    CalculateFields();
    for (TDBEditDataSet* d : FDetails)
        d->MasterRowChanged();
}

// Compares the master's present values with those the rows were read with and does nothing when
// they are equal, so posting a master row or moving to one with the same link values costs the
// detail no query. A closed detail takes the values when it is opened.
void TDBEditDataSet::MasterRowChanged()
{
    if (FState == dsInactive)
        return;
    const auto values = MasterValues(FParamNames);
    if (values == FMasterValues)
        return;
    if (FState == dsEdit || FState == dsInsert)
        Post();
    else if (FState == dsSetKey)
        Cancel();
    DoClose();
    Open();
}

bool TDBEditDataSet::HasField(const QString& aName)
{
    if (FindField(aName))
        return true;
    // The statement is created but not opened, just to learn its column names. The result is kept
    // in FColumnNames, which DoClose leaves alone, so later questions need no new statement.
    if (FState == dsInactive && FColumnNames.isEmpty())
        FColumnNames = (FColumnList.isEmpty() ? FDBAccess.CreateDataset(FTx, FTable, FWhere)
                                              : FDBAccess.CreateDataset(FTx, FTable, FColumnList, FWhere))
                           ->FieldNames();
    return FColumnNames.contains(aName, Qt::CaseInsensitive);
}

TDBField* TDBEditDataSet::AddField(std::unique_ptr<TDBField> aField)
{
    // Column fields are refused because Open makes them itself and DoClose destroys them, whereas
    // fields added here stay in FAddedFields. The null test must come first, as the other tests
    // use the field.
    if (!aField || &aField->DataSet() != this || aField->FieldKind() == fkData)
        throw EInvalidOperation(
            QStringLiteral("Only a calculated or lookup field made for %1 can be added").arg(FTable));
    if (FState != dsInactive)
        throw EInvalidOperation(QStringLiteral("Cannot add the field '%1' to %2 while the dataset is open")
                                    .arg(aField->FieldName(), FTable));
    if (HasField(aField->FieldName()))
        throw EInvalidOperation(QStringLiteral("%1 already has a field named '%2'").arg(FTable, aField->FieldName()));
    FAddedFields.push_back(std::move(aField));
    return FAddedFields.back().get();
}

void TDBEditDataSet::Open()
{
    if (FState != dsInactive)
        return;
    // An earlier Open that raised halfway leaves fields or rows behind while the state is still
    // dsInactive. They are cleared here, or the new columns would be added after the old ones.
    DoClose();
    FKeyField = FDBAccess.TablePK(FTable);
    auto ds = FColumnList.isEmpty() ? FDBAccess.CreateDataset(FTx, FTable, FWhere)
                                    : FDBAccess.CreateDataset(FTx, FTable, FColumnList, FWhere);
    FParamNames = ds->Statement().ParamNames();
    FMasterValues = MasterValues(FParamNames);
    // Names the condition does not use are skipped, so FParams may hold more values than the
    // statement has parameters.
    for (const auto& p : FParams)
        if (FParamNames.contains(p.first, Qt::CaseInsensitive))
            ds->ParamByName(p.first).SetValue(p.second);
    // The master's values win over values given for the same names.
    for (const auto& p : FMasterValues)
        ds->ParamByName(p.first).SetValue(p.second);
    ds->Open();
    FColumnNames = ds->FieldNames();
    // AddField has checked the names already, but SetColumns may have changed the column list
    // since then. A clash would make FindField return the column and hide the added field.
    for (auto& f : FAddedFields)
        if (FColumnNames.contains(f->FieldName(), Qt::CaseInsensitive))
            throw EInvalidOperation(
                QStringLiteral("The added field '%1' clashes with a column of %2").arg(f->FieldName(), FTable));
    FColumnCount = ds->FieldCount();
    for (int i = 0; i < ds->FieldCount(); ++i)
    {
        const TFBField& f = ds->Field(i);
        const TFBFieldType t = f.DataType();
        const bool numeric = t == TFBFieldType::SmallInt || t == TFBFieldType::Integer || t == TFBFieldType::BigInt ||
                             t == TFBFieldType::Float || t == TFBFieldType::Double;
        const bool text =
            t == TFBFieldType::Char || t == TFBFieldType::VarChar || (t == TFBFieldType::Blob && f.SubType() == 1);
        const bool date = t == TFBFieldType::Timestamp || t == TFBFieldType::Date || t == TFBFieldType::Time;
        FDataFields.push_back(std::make_unique<TDBField>(*this, i, f.Name(), numeric, text, date));
        FDataFields.back()->FSize = text ? f.Size() : 0;
        FDataFields.back()->FType = ColumnFieldType(f);
        FFields.push_back(FDataFields.back().get());
        // FKeyIndex stays -1 when the key column is not among the columns read; Edit then refuses
        // the row, since Post could not address it.
        if (f.Name().compare(FKeyField, Qt::CaseInsensitive) == 0)
            FKeyIndex = i;
    }
    for (ds->First(); !ds->Eof(); ds->Next())
    {
        std::vector<QVariant> row;
        for (int i = 0; i < ds->FieldCount(); ++i)
        {
            const TFBField& f = ds->Field(i);
            // CHAR values are padded with blanks to the column's length, so they are stored
            // trimmed. The null test below is needed because a trimmed string is a valid QVariant
            // even for a null column.
            row.push_back(f.DataType() == TFBFieldType::Char ? QVariant(f.AsTrimmedString()) : f.AsVariant());
            if (f.IsNull())
                row.back() = QVariant();
        }
        FRows.push_back(std::move(row));
    }
    // Added fields are numbered after the columns: with 5 columns the first one gets index 5.
    // Column indexes thus fit FFields, the rows and the buffer alike, and Value can tell the two
    // kinds apart by FColumnCount.
    for (auto& f : FAddedFields)
    {
        f->FIndex = static_cast<int>(FFields.size());
        FFields.push_back(f.get());
    }
    FRow = 0;
    FState = dsBrowse;
    // The state is already dsBrowse, so the handler can find the fields. RowChanged follows so
    // that the handler's settings are in place before values are calculated and details are read.
    if (AfterOpen)
        AfterOpen(*this);
    RowChanged();
}

void TDBEditDataSet::Close()
{
    if (FState == dsInactive)
        return;
    // DoClose does not notify the details itself, because Refresh and MasterRowChanged open the
    // data set again at once and the details should not react to the moment in between.
    DoClose();
    for (TDBEditDataSet* d : FDetails)
        d->MasterRowChanged();
}

void TDBEditDataSet::Refresh()
{
    if (FState == dsInactive)
        throw EInvalidOperation(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (FState == dsEdit || FState == dsInsert)
        Post();
    else if (FState == dsSetKey)
        Cancel();
    // Row number and key are taken after the Post above, which may have moved to a newly added
    // row, and before DoClose discards the rows.
    const int row = FRow;
    const QVariant key = FKeyIndex >= 0 && row < RecordCount() ? FRows[row][FKeyIndex] : QVariant();
    DoClose();
    Open();   // the details follow from here
    if (key.isValid() && Locate(FKeyField, key))
        return;
    // Open already stands on row 0, so only a later row number needs a move. If the table has
    // shrunk below that number, the first row stays current.
    if (row > 0 && row < RecordCount())
    {
        FRow = row;
        RowChanged();
    }
}

bool TDBEditDataSet::Locate(const QString& aFieldName, const QVariant& aValue)
{
    if (FState == dsInactive)
        throw EInvalidOperation(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // The column is looked up before anything is posted, so an unknown name raises and leaves a
    // pending change untouched.
    const int col = ColumnIndex(aFieldName);
    if (FState == dsEdit || FState == dsInsert)
        Post();
    else if (FState == dsSetKey)
        Cancel();
    for (int i = 0; i < RecordCount(); ++i)
    {
        const QVariant& v = FRows[i][col];
        bool match = false;
        if (v.isValid() && aValue.isValid())
        {
            // Two non-text values that convert to double compare as numbers, so 7 finds 7.0. As
            // soon as one side is text, both are compared as strings with regard to case. Null
            // matches nothing, not even null.
            const bool numbers = v.canConvert<double>() && aValue.canConvert<double>() &&
                                 v.typeId() != QMetaType::QString && aValue.typeId() != QMetaType::QString;
            match = numbers ? v.toDouble() == aValue.toDouble() : v.toString() == aValue.toString();
        }
        if (match)
        {
            if (i != FRow)
            {
                FRow = i;
                RowChanged();
            }
            return true;
        }
    }
    return false;
}

// Destroys the column fields, so pointers from FieldByName or FindField to columns are invalid
// afterwards, as are labels and handlers set on them. The added fields, the parameters and
// FMasterValues remain for the next Open.
void TDBEditDataSet::DoClose()
{
    FFields.clear();
    FDataFields.clear();
    FCalcValues.clear();
    FColumnCount = 0;
    FRows.clear();
    FBuffer.clear();
    FChanged.clear();
    FKeyIndex = -1;
    FRow = 0;
    FState = dsInactive;
}

void TDBEditDataSet::SetKey()
{
    if (FState == dsInactive)
        throw EInvalidOperation(QStringLiteral("Cannot perform this operation on a closed dataset"));
    FBuffer = Eof() ? std::vector<QVariant>(FFields.size()) : FRows[FRow];
    FChanged.assign(FFields.size(), false);
    FState = dsSetKey;
}

void TDBEditDataSet::First()
{
    FRow = 0;
    RowChanged();
}

void TDBEditDataSet::Next()
{
    // FRow may go one past the last row, the position where Eof is true and columns read as null;
    // further calls stay there.
    if (FRow < RecordCount())
    {
        ++FRow;
        RowChanged();
    }
}

TDBField* TDBEditDataSet::FindField(const QString& aName)
{
    for (TDBField* f : FFields)
        if (f->FieldName().compare(aName, Qt::CaseInsensitive) == 0)
            return f;
    // A closed data set has an empty FFields, so its added fields have to be searched separately.
    if (FState == dsInactive)
        for (auto& f : FAddedFields)
            if (f->FieldName().compare(aName, Qt::CaseInsensitive) == 0)
                return f.get();
    return nullptr;
}

TDBField& TDBEditDataSet::FieldByName(const QString& aName)
{
    if (TDBField* f = FindField(aName))
        return *f;
    throw EInvalidOperation(QStringLiteral("Field '%1' not found").arg(aName));
}

int TDBEditDataSet::ColumnIndex(const QString& aName) const
{
    for (int i = 0; i < FColumnCount; ++i)
        if (FFields[i]->FieldName().compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    throw EInvalidOperation(QStringLiteral("%1 has no column '%2'").arg(FTable, aName));
}

QVariant TDBEditDataSet::Value(int aIndex) const
{
    if (aIndex < 0)
        return QVariant();   // an added field of a closed data set
    // An added field keeps its last index after a close, while FColumnCount is back to 0. It then
    // arrives here and reads as null instead of reaching into the emptied FCalcValues.
    if (aIndex >= FColumnCount)
        return FState == dsInactive ? QVariant() : FCalcValues.at(aIndex);
    // While OnCalcFields runs, the state before it decides the source, so the handler sees typed
    // values in edit or insert state and the stored row otherwise.
    const TDataSetState s = FState == dsCalcFields ? FCalcState : FState;
    if (s == dsEdit || s == dsInsert || s == dsSetKey)
        return FBuffer.at(aIndex);
    if (s == dsInactive || FRow >= RecordCount())
        return QVariant();
    return FRows[FRow].at(aIndex);
}

void TDBEditDataSet::SetValue(int aIndex, const QVariant& aValue)
{
    FBuffer.at(aIndex) = aValue;
    FChanged.at(aIndex) = true;
    if (FState == dsEdit || FState == dsInsert)
        CalculateFields();
}

// Scans the rows of the lookup data set from the start and takes the first match, so duplicates
// further down are ignored. It reads FRows directly: changes not yet posted there are not seen.
// The lookup data set is not owned and must outlive its use here.
QVariant TDBEditDataSet::LookupValue(const TDBField& aField) const
{
    TDBEditDataSet* lookup = aField.FLookupDataSet;
    if (!lookup)
        throw EInvalidOperation(QStringLiteral("The lookup field '%1' has no lookup dataset").arg(aField.FName));
    if (!lookup->Active())
        throw EInvalidOperation(QStringLiteral("The lookup dataset of the field '%1' is not open").arg(aField.FName));
    const QStringList keys = aField.FKeyFields.split(';', Qt::SkipEmptyParts);
    const QStringList lookupKeys = aField.FLookupKeyFields.split(';', Qt::SkipEmptyParts);
    if (keys.isEmpty() || keys.size() != lookupKeys.size())
        throw EInvalidOperation(
            QStringLiteral("The key fields of the lookup field '%1' do not match").arg(aField.FName));
    std::vector<QVariant> keyValues;
    for (const QString& k : keys)
    {
        // ColumnIndex accepts table columns only, so a lookup cannot depend on another added field
        // and the order of the lookup fields does not matter.
        keyValues.push_back(Value(ColumnIndex(k.trimmed())));
        if (!keyValues.back().isValid())
            return QVariant();
    }
    std::vector<int> lookupIndexes;
    for (const QString& k : lookupKeys)
        lookupIndexes.push_back(lookup->ColumnIndex(k.trimmed()));
    const int result = lookup->ColumnIndex(aField.FLookupResultField.trimmed());
    for (const auto& row : lookup->FRows)
    {
        bool match = true;
        for (size_t i = 0; match && i < keyValues.size(); ++i)
        {
            const QVariant& v = row.at(lookupIndexes[i]);
            // Numbers of different types compare by value, but text never equals a number here,
            // unlike in Locate. Key columns on both sides need matching kinds.
            match = v.isValid() && QVariant::compare(v, keyValues[i]) == QPartialOrdering::Equivalent;
        }
        if (match)
            return row.at(result);
    }
    return QVariant();
}

// Returning in dsCalcFields keeps the handler from starting the calculation again from within
// itself.
void TDBEditDataSet::CalculateFields()
{
    if (FAddedFields.empty() || FState == dsInactive || FState == dsCalcFields)
        return;
    // Values are reset before the row test, so past the last row the added fields read as null
    // rather than showing the previous row. The vector is as long as FFields, which lets an added
    // field use its own index directly.
    FCalcValues.assign(FFields.size(), QVariant());
    const TDataSetState s = FState;
    const bool onRow = s == dsEdit || s == dsInsert || s == dsSetKey || FRow < RecordCount();
    if (!onRow)
        return;
    // Lookup fields are filled before the handler runs, so OnCalcFields can use their results.
    for (auto& f : FAddedFields)
        if (f->FKind == fkLookup)
        {
            QVariant v = LookupValue(*f);
            if (f->FText && v.isValid() && f->FSize > 0)
                v = v.toString().left(f->FSize);
            FCalcValues.at(f->FIndex) = v;
        }
    if (!OnCalcFields)
        return;
    FCalcState = s;
    FState = dsCalcFields;
    // The guard puts the former state back even when the handler raises; otherwise the data set
    // would stay in dsCalcFields and refuse edits.
    const auto restore = qScopeGuard([this, s] { FState = s; });
    OnCalcFields(*this);
}

void TDBEditDataSet::Edit()
{
    if (FState == dsEdit || FState == dsInsert)
        return;
    if (FState == dsInactive || Eof())
        throw EInvalidOperation(QStringLiteral("Cannot edit: no current row"));
    if (FKeyIndex < 0)
        throw EInvalidOperation(QStringLiteral("Cannot edit rows of %1: it has no primary key").arg(FTable));
    // Work is done on a copy, so Cancel only has to drop the buffer and the row in FRows is
    // unchanged until Post succeeds.
    FBuffer = FRows[FRow];
    FChanged.assign(FFields.size(), false);
    FState = dsEdit;
}

void TDBEditDataSet::Append()
{
    if (FState == dsInactive)
        throw EInvalidOperation(QStringLiteral("Cannot perform this operation on a closed dataset"));
    FBuffer.assign(static_cast<size_t>(FColumnCount), QVariant());
    FChanged.assign(FFields.size(), false);
    FState = dsInsert;
    // Marking the linked columns as changed makes Post write them even if nobody sets them. FRow
    // is not moved, so Cancel returns to the row that was current before.
    for (const auto& p : FMasterValues)
        for (int i = 0; i < FColumnCount; ++i)
            if (FFields[i]->FieldName().compare(p.first, Qt::CaseInsensitive) == 0)
            {
                FBuffer[i] = p.second;
                FChanged[i] = true;
            }
    CalculateFields();
    if (OnNewRecord)
    {
        // A failing handler leaves no half-made row behind.
        auto cancel = qScopeGuard([this] { Cancel(); });
        OnNewRecord(*this);
        cancel.dismiss();
    }
}

void TDBEditDataSet::Cancel()
{
    if (FState == dsEdit || FState == dsInsert || FState == dsSetKey)
    {
        FBuffer.clear();
        FChanged.clear();
        FState = dsBrowse;
        RowChanged();
    }
}

// FRows and the state change only after the statement and any commit of its own have succeeded. If
// one of them raises, the buffer and the state stay, so the caller can correct the values and post
// again or cancel.
void TDBEditDataSet::Post()
{
    if (FState == dsSetKey)
    {
        Cancel();
        return;
    }
    if (FState != dsEdit && FState != dsInsert)
        return;
    std::unique_ptr<TFBTransaction> own;
    TFBTransaction* tx = FTx;
    // With a transaction given by the creator nothing is committed here; that remains the
    // creator's task.
    if (!tx)
    {
        own = FDBAccess.CreateTransaction(false);
        tx = own.get();
    }
    QStringList names;
    std::vector<int> columns;
    // names and columns run in parallel and must keep the same order. Added fields never get in,
    // because their setters do not touch FChanged, and so FBuffer is not read beyond its columns.
    // The key is left out here and put in front for an insert.
    for (int i = 0; i < FieldCount(); ++i)
        if (FChanged[i] && i != FKeyIndex)
        {
            names << CheckSQLName(FFields[i]->FieldName());
            columns.push_back(i);
        }
    if (FState == dsInsert)
    {
        // The generated key is put into the buffer, so a repeated Post after a failure uses it
        // again instead of drawing another number, and the new row in memory knows its key.
        if (FKeyIndex >= 0 && !FBuffer[FKeyIndex].isValid())
        {
            const QString gen = TDBAccess::TableGenerator(FTable);
            if (!gen.isEmpty())
                FBuffer[FKeyIndex] = QVariant::fromValue<qint64>(FDBAccess.NextID(gen));
        }
        if (FKeyIndex >= 0 && FBuffer[FKeyIndex].isValid())
        {
            names.prepend(CheckSQLName(FFields[FKeyIndex]->FieldName()));
            columns.insert(columns.begin(), FKeyIndex);
        }
        if (!names.isEmpty())
        {
            auto st = FDBAccess.CreateDSQL(tx, TDBAccess::BuildInsert(FTable, names.join(',')));
            for (size_t i = 0; i < columns.size(); ++i)
                BindValue(st->ParamByName(names[int(i)]), *FFields[columns[i]], FBuffer[columns[i]]);
            st->Execute();
        }
        if (own)
            own->Commit();
        FRows.push_back(FBuffer);
        FRow = RecordCount() - 1;
    }
    else
    {
        if (!names.isEmpty())
        {
            const QString key = CheckSQLName(FFields[FKeyIndex]->FieldName());
            auto st = FDBAccess.CreateDSQL(
                tx, TDBAccess::BuildUpdate(FTable, names.join(','), key + QStringLiteral(" = :PK__KEY")));
            for (size_t i = 0; i < columns.size(); ++i)
                BindValue(st->ParamByName(names[int(i)]), *FFields[columns[i]], FBuffer[columns[i]]);
            // The key comes from the stored row, not from the buffer, so the statement addresses
            // the row as it was read.
            st->ParamByName(QStringLiteral("PK__KEY")).SetValue(FRows[FRow][FKeyIndex]);
            st->Execute();
        }
        if (own)
            own->Commit();
        FRows[FRow] = FBuffer;
    }
    // The state returns to dsBrowse before RowChanged, because Value would otherwise look into the
    // emptied buffer when fields are calculated or details ask for their values.
    FBuffer.clear();
    FChanged.clear();
    FState = dsBrowse;
    RowChanged();
}
