#include "database/DBEditDataSet.h"

#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/fb/FBDataSet.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <cmath>

// ---------------------------------------------------------------------------
// TDBField

TDBField::TDBField(TDBEditDataSet& aDataSet, int aIndex, const QString& aName, bool aNumeric, bool aText, bool aDate)
    : FDataSet(aDataSet), FIndex(aIndex), FName(aName), FNumeric(aNumeric), FText(aText), FDate(aDate)
{
    if (aNumeric)
        FDisplayFormat = QStringLiteral("#,##0.00");
}

QVariant TDBField::Value() const
{
    return FDataSet.Value(FIndex);
}

bool TDBField::IsNull() const
{
    return !Value().isValid();
}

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

double TDBField::AsFloat() const
{
    const QVariant v = Value();
    return v.isValid() ? v.toDouble() : 0.0;
}

TDateTime TDBField::AsDateTime() const
{
    return AsFloat();
}

void TDBField::Set(const QVariant& aValue)
{
    const TDataSetState s = FDataSet.State();
    if (s != dsEdit && s != dsInsert && s != dsSetKey)
        throw EInvalidOperation(QStringLiteral("Dataset not in edit or insert mode"));
    FDataSet.SetValue(FIndex, aValue);
}

void TDBField::SetAsString(const QString& aValue)
{
    Set(aValue);
}

void TDBField::SetAsInteger(int aValue)
{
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
}

TDBEditDataSet::TDBEditDataSet(TDBAccess& aDBAccess, const QString& aTable, const QString& aWhere,
                               const QList<QPair<QString, QVariant>>& aParams, TFBTransaction* aTx)
    : FDBAccess(aDBAccess), FTable(CheckSQLName(aTable)), FWhere(aWhere), FParams(aParams), FTx(aTx)
{
}

TDBEditDataSet::~TDBEditDataSet() = default;

void TDBEditDataSet::Open()
{
    Close();
    FKeyField = FDBAccess.TablePK(FTable);
    auto ds = FDBAccess.CreateDataset(FTx, FTable, FWhere);
    for (const auto& p : FParams)
        ds->ParamByName(p.first).SetValue(p.second);
    ds->Open();
    for (int i = 0; i < ds->FieldCount(); ++i)
    {
        const TFBField& f = ds->Field(i);
        const TFBFieldType t = f.DataType();
        const bool numeric = t == TFBFieldType::SmallInt || t == TFBFieldType::Integer ||
                             t == TFBFieldType::BigInt || t == TFBFieldType::Float || t == TFBFieldType::Double;
        const bool text = t == TFBFieldType::Char || t == TFBFieldType::VarChar ||
                          (t == TFBFieldType::Blob && f.SubType() == 1);
        const bool date = t == TFBFieldType::Timestamp || t == TFBFieldType::Date || t == TFBFieldType::Time;
        FFields.push_back(std::make_unique<TDBField>(*this, i, f.Name(), numeric, text, date));
        if (f.Name().compare(FKeyField, Qt::CaseInsensitive) == 0)
            FKeyIndex = i;
    }
    for (ds->First(); !ds->Eof(); ds->Next())
    {
        std::vector<QVariant> row;
        for (int i = 0; i < ds->FieldCount(); ++i)
        {
            const TFBField& f = ds->Field(i);
            row.push_back(f.DataType() == TFBFieldType::Char ? QVariant(f.AsTrimmedString()) : f.AsVariant());
            if (f.IsNull())
                row.back() = QVariant();
        }
        FRows.push_back(std::move(row));
    }
    FRow = 0;
    FState = dsBrowse;
}

void TDBEditDataSet::Close()
{
    FFields.clear();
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

void TDBEditDataSet::Next()
{
    if (FRow < RecordCount())
        ++FRow;
}

TDBField& TDBEditDataSet::FieldByName(const QString& aName)
{
    for (auto& f : FFields)
        if (f->FieldName().compare(aName, Qt::CaseInsensitive) == 0)
            return *f;
    throw EInvalidOperation(QStringLiteral("Field '%1' not found").arg(aName));
}

QVariant TDBEditDataSet::Value(int aIndex) const
{
    if (FState == dsEdit || FState == dsInsert || FState == dsSetKey)
        return FBuffer.at(aIndex);
    if (FState == dsInactive || FRow >= RecordCount())
        return QVariant();
    return FRows[FRow].at(aIndex);
}

void TDBEditDataSet::SetValue(int aIndex, const QVariant& aValue)
{
    FBuffer.at(aIndex) = aValue;
    FChanged.at(aIndex) = true;
}

void TDBEditDataSet::Edit()
{
    if (FState == dsEdit || FState == dsInsert)
        return;
    if (FState == dsInactive || Eof())
        throw EInvalidOperation(QStringLiteral("Cannot edit: no current row"));
    if (FKeyIndex < 0)
        throw EInvalidOperation(QStringLiteral("Cannot edit rows of %1: it has no primary key").arg(FTable));
    FBuffer = FRows[FRow];
    FChanged.assign(FFields.size(), false);
    FState = dsEdit;
}

void TDBEditDataSet::Append()
{
    if (FState == dsInactive)
        throw EInvalidOperation(QStringLiteral("Cannot perform this operation on a closed dataset"));
    FBuffer.assign(FFields.size(), QVariant());
    FChanged.assign(FFields.size(), false);
    FState = dsInsert;
}

void TDBEditDataSet::Cancel()
{
    if (FState == dsEdit || FState == dsInsert || FState == dsSetKey)
    {
        FBuffer.clear();
        FChanged.clear();
        FState = dsBrowse;
    }
}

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
    if (!tx)
    {
        own = FDBAccess.CreateTransaction(false);
        tx = own.get();
    }
    QStringList names;
    std::vector<int> columns;
    for (int i = 0; i < FieldCount(); ++i)
        if (FChanged[i] && i != FKeyIndex)
        {
            names << CheckSQLName(FFields[i]->FieldName());
            columns.push_back(i);
        }
    if (FState == dsInsert)
    {
        if (FKeyIndex >= 0 && !FBuffer[FKeyIndex].isValid())
        {
            const QString gen = TDBAccess::TableGenerator(FTable);
            if (!gen.isEmpty())
                FBuffer[FKeyIndex] = QVariant::fromValue<qint64>(FDBAccess.GeneratorValue(gen, 1));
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
            st->ParamByName(QStringLiteral("PK__KEY")).SetValue(FRows[FRow][FKeyIndex]);
            st->Execute();
        }
        if (own)
            own->Commit();
        FRows[FRow] = FBuffer;
    }
    FBuffer.clear();
    FChanged.clear();
    FState = dsBrowse;
}
