/*
 * Runs a SELECT through a statement, copies the rows into memory and closes the statement, so
 * later moves touch only the copies. Open() fills the fields and rows, and a row number marks the
 * current row. First(), Next() and the like change that number through SetRecNo(), which ends in
 * Bind(). Bind() points the fields at the values of that row, so a field reference held by a
 * caller follows the moves. Such references die in Close(), which Open(), Refresh() and SetSQL()
 * also run.
 */
#include "platform/fb/FBDataSet.h"

#include "platform/fb/FBInternal.h"

TFBDataSet::TFBDataSet(TFBConnection& aConnection, TFBTransaction* aTx, const QString& aSQL)
    : FStatement(std::make_unique<TFBStatement>(aConnection, aTx, aSQL))
{
}

// Defaulted here because the header only forward-declares TFBStatement, and the unique_ptr needs
// the complete type to delete it.
TFBDataSet::~TFBDataSet() = default;

QString TFBDataSet::SQL() const { return FStatement->SQL(); }

void TFBDataSet::SetSQL(const QString& aSQL)
{
    Close();
    FStatement->SetSQL(aSQL);
}

TFBStatement& TFBDataSet::Statement() { return *FStatement; }
TFBParam& TFBDataSet::ParamByName(const QString& aName) { return FStatement->ParamByName(aName); }

void TFBDataSet::Open()
{
    Close();
    FStatement->Prepare();
    const int n = FStatement->FieldCount();
    // The fields are copies of the column descriptions, independent of the statement's own fields.
    for (int i = 0; i < n; ++i)
        FFields.push_back(std::make_unique<TFBField>(FStatement->Field(i).Column()));
    for (FStatement->Open(); !FStatement->Eof(); FStatement->Next())
    {
        std::vector<TFBValue> row;
        row.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            row.push_back(*FStatement->Field(i).Value());
        FRows.push_back(std::move(row));
    }
    FStatement->Close();
    FActive = true;
    FRow = 0;
    // Bound only now that FRows is complete, because the fields keep plain pointers into it.
    Bind();
}

void TFBDataSet::Close()
{
    FStatement->Close();
    FRows.clear();
    FFields.clear();
    FRow = 0;
    FActive = false;
}

void TFBDataSet::Refresh()
{
    // Open() resets the row to 0, so the number is saved first. From row 7, a result that shrinks
    // to 5 rows ends on row 4, the last one.
    const int row = FRow;
    Open();
    SetRecNo(std::min(row, std::max(0, RecordCount() - 1)));
}

bool TFBDataSet::Active() const { return FActive; }
int TFBDataSet::RecordCount() const { return static_cast<int>(FRows.size()); }
bool TFBDataSet::IsEmpty() const { return FRows.empty(); }
int TFBDataSet::RecNo() const { return FRow; }

void TFBDataSet::SetRecNo(int aRow)
{
    // RecordCount() itself is allowed as the position past the end. Next() stops there, and
    // Prior() on row 0 asks for -1 and stays on 0.
    FRow = std::clamp(aRow, 0, RecordCount());
    Bind();
}

void TFBDataSet::First() { SetRecNo(0); }
void TFBDataSet::Last() { SetRecNo(std::max(0, RecordCount() - 1)); }
void TFBDataSet::Next() { SetRecNo(FRow + 1); }
void TFBDataSet::Prior() { SetRecNo(FRow - 1); }
bool TFBDataSet::Eof() const { return FRow >= RecordCount(); }
bool TFBDataSet::Bof() const { return FRow == 0; }

void TFBDataSet::Bind()
{
    const bool onRow = FRow < RecordCount();
    // Past the end the fields get a null pointer and read as NULL.
    for (size_t i = 0; i < FFields.size(); ++i)
        FFields[i]->SetValue(onRow ? &FRows[static_cast<size_t>(FRow)][i] : nullptr);
}

bool TFBDataSet::Locate(const QString& aFieldName, const QVariant& aValue)
{
    const TFBField& f = FieldByName(aFieldName);
    const int here = FRow;
    for (int r = 0; r < RecordCount(); ++r)
    {
        // Moving the row rebinds f, so the reads below see row r. The scan starts at row 0
        // whatever the current row is.
        SetRecNo(r);
        QVariant v = f.AsVariant();
        if (f.DataType() == TFBFieldType::Char)
            v = f.AsTrimmedString();
        if (v.isNull() || aValue.isNull() || !aValue.isValid())
        {
            if (v.isNull() && (aValue.isNull() || !aValue.isValid()))
                return true;
            continue;
        }
        if (QVariant::compare(v, aValue) == QPartialOrdering::Equivalent)
            return true;
    }
    // The scan has moved the row, so a failed search has to put it back.
    SetRecNo(here);
    return false;
}

int TFBDataSet::FieldCount() const
{
    return FActive ? static_cast<int>(FFields.size()) : FStatement->FieldCount();
}

const TFBField& TFBDataSet::Field(int aIndex) const
{
    // FieldCount() can answer from the statement while closed, but there are no field objects to
    // return then.
    if (!FActive)
        fbi::Fail(QStringLiteral("The data set is not open."));
    if (aIndex < 0 || aIndex >= FieldCount())
        fbi::Fail(QStringLiteral("Field index %1 out of range (%2 fields).").arg(aIndex).arg(FieldCount()));
    return *FFields[static_cast<size_t>(aIndex)];
}

const TFBField* TFBDataSet::FindField(const QString& aName) const
{
    // With duplicate column names the first one wins.
    for (auto& f : FFields)
        if (f->Name().compare(aName, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

const TFBField& TFBDataSet::FieldByName(const QString& aName) const
{
    if (!FActive)
        fbi::Fail(QStringLiteral("The data set is not open."));
    const TFBField* f = FindField(aName);
    if (!f)
        fbi::Fail(QStringLiteral("Field '%1' not found.").arg(aName));
    return *f;
}

QStringList TFBDataSet::FieldNames() const
{
    if (!FActive)
        return FStatement->FieldNames();
    QStringList names;
    for (auto& f : FFields)
        names << f->Name();
    return names;
}
