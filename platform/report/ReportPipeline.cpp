#include "platform/report/ReportPipeline.h"

// ---------------------------------------------------------------------------
// TppDataPipeline

TppDataPipeline::TppDataPipeline(const QString& aUserName) : FUserName(aUserName) {}

TppDataPipeline::~TppDataPipeline() = default;

int TppDataPipeline::IndexOfField(const QString& aFieldName) const
{
    const int n = FieldCount();
    for (int i = 0; i < n; ++i)
        if (Field(i).FieldName.compare(aFieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList TppDataPipeline::FieldNames() const
{
    QStringList names;
    const int n = FieldCount();
    for (int i = 0; i < n; ++i)
        names << Field(i).FieldName;
    return names;
}

void TppDataPipeline::First()
{
    FRecordIndex = 0;
}

void TppDataPipeline::Next()
{
    if (!Eof())
        ++FRecordIndex;
}

bool TppDataPipeline::Eof() const
{
    return FRecordIndex >= RecordCount();
}

QVariant TppDataPipeline::GetFieldValue(int aIndex)
{
    if (aIndex < 0 || aIndex >= FieldCount())
        return QVariant();
    return GetFieldValue(Field(aIndex).FieldName);
}

std::optional<QString> TppDataPipeline::GetFieldDisplayText(const QString&)
{
    return std::nullopt;
}

QImage TppDataPipeline::GetFieldAsPicture(const QString& aFieldName)
{
    return QImage();
}

QImage TppDataPipeline::GetFieldAsPicture(int aIndex)
{
    if (aIndex < 0 || aIndex >= FieldCount())
        return QImage();
    return GetFieldAsPicture(Field(aIndex).FieldName);
}

TppDataPipeline* FindPipeline(const std::vector<TppDataPipeline*>& aPipelines, const QString& aUserName)
{
    for (TppDataPipeline* p : aPipelines)
        if (p && p->UserName().compare(aUserName, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

// ---------------------------------------------------------------------------
// TppDBPipeline

IppDataSource::~IppDataSource() = default;

TppDBPipeline::TppDBPipeline(const QString& aUserName, IppDataSource* aSource)
    : TppDataPipeline(aUserName), FSource(aSource)
{}

TppDBPipeline::~TppDBPipeline() = default;

int TppDBPipeline::FieldCount() const
{
    return SourceActive() ? FSource->FieldCount() : 0;
}

TppField TppDBPipeline::Field(int aIndex) const
{
    if (aIndex < 0 || aIndex >= FieldCount())
        return TppField();
    return FSource->FieldDef(aIndex);
}

int TppDBPipeline::RecordCount() const
{
    if (!SourceActive())
        return 0;
    if (FCurrentRecordOnly)
        return FSource->Eof() ? 0 : 1;
    return FSource->RecordCount();
}

void TppDBPipeline::First()
{
    FRecordIndex = 0;
    if (SourceActive() && !FCurrentRecordOnly)
        FSource->First();
}

void TppDBPipeline::Next()
{
    if (Eof())
        return;
    ++FRecordIndex;
    if (!FCurrentRecordOnly)
        FSource->Next();
}

bool TppDBPipeline::Eof() const
{
    if (!SourceActive())
        return true;
    if (FCurrentRecordOnly)
        return FRecordIndex >= RecordCount();
    return FSource->Eof();
}

int TppDBPipeline::RecordIndex() const
{
    return FRecordIndex;
}

QVariant TppDBPipeline::GetFieldValue(const QString& aFieldName)
{
    if (Eof())
        return QVariant();
    const int i = IndexOfField(aFieldName);
    return i < 0 ? QVariant() : FSource->FieldValue(i);
}

// ---------------------------------------------------------------------------
// TppJITPipeline

TppJITPipeline::TppJITPipeline(const QString& aUserName, int aRecordCount)
    : TppDataPipeline(aUserName), FRecordCount(aRecordCount)
{}

TppJITPipeline::~TppJITPipeline() = default;

TppField& TppJITPipeline::DefineField(const QString& aFieldName, TppDataType aDataType, int aFieldLength)
{
    TppField f;
    f.FieldName = aFieldName;
    f.DataType = aDataType;
    f.FieldLength = aFieldLength;
    FFields.push_back(f);
    return FFields.back();
}

TppField* TppJITPipeline::FindField(const QString& aFieldName)
{
    for (TppField& f : FFields)
        if (f.FieldName.compare(aFieldName, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

TppField TppJITPipeline::Field(int aIndex) const
{
    if (aIndex < 0 || aIndex >= FieldCount())
        return TppField();
    return FFields[static_cast<std::size_t>(aIndex)];
}

QVariant TppJITPipeline::GetFieldValue(const QString& aFieldName)
{
    if (!OnGetFieldValue || Eof())
        return QVariant();
    return OnGetFieldValue(aFieldName);
}

QImage TppJITPipeline::GetFieldAsPicture(const QString& aFieldName)
{
    if (!OnGetFieldAsPicture || Eof())
        return QImage();
    return OnGetFieldAsPicture(aFieldName);
}
