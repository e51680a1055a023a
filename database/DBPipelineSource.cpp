/*
 * Lets a report read a data set: cursor moves are passed straight on, while column definitions are
 * translated into the report's own types and alignments. Field values depend on the end-of-data
 * test, which also covers a closed data set. No rows are buffered here, so moving this source
 * moves the data set itself.
 */
#include "database/DBPipelineSource.h"

#include "database/DBEditDataSet.h"

namespace {

TppDataType PipelineType(const TDBField& aField)
{
    switch (aField.DataType())
    {
    case ftSmallint:
    case ftInteger:
    case ftLargeint: return dtInteger;
    case ftFloat: return dtDouble;
    case ftCurrency: return dtCurrency;
    case ftBoolean: return dtBoolean;
    case ftDate: return dtDate;
    case ftTime: return dtTime;
    case ftDateTime: return dtDateTime;
    case ftMemo: return dtMemo;
    case ftBlob: return dtBlob;
    // Types not listed above, ftString or otherwise, reach the report as text.
    default: return dtString;
    }
}

TppFieldAlignment PipelineAlignment(TAlignment aAlignment)
{
    switch (aAlignment)
    {
    case taRightJustify: return faRightJustify;
    case taCenter: return faCenter;
    default: return faLeftJustify;
    }
}

}  // namespace

bool TDBDataSetPipelineSource::Active() const
{
    return FDataSet.Active();
}

int TDBDataSetPipelineSource::RecordCount() const
{
    return FDataSet.RecordCount();
}

void TDBDataSetPipelineSource::First()
{
    FDataSet.First();
}

void TDBDataSetPipelineSource::Next()
{
    FDataSet.Next();
}

bool TDBDataSetPipelineSource::Eof() const
{
    if (!FDataSet.Active())
        return true;
    const TDataSetState s = FDataSet.State();
    // The state is tested first, so a row being added to an empty set can still be read.
    return s != dsEdit && s != dsInsert && FDataSet.Eof();
}

int TDBDataSetPipelineSource::FieldCount() const
{
    return FDataSet.Active() ? FDataSet.FieldCount() : 0;
}

TppField TDBDataSetPipelineSource::FieldDef(int aIndex) const
{
    const TDBField& f = FDataSet.Field(aIndex);
    TppField d;
    d.FieldName = f.FieldName();
    d.DataType = PipelineType(f);
    // Only text carries a length; for other types it is 0.
    d.FieldLength = d.DataType == dtString ? f.Size() : 0;
    d.Alignment = PipelineAlignment(f.Alignment());
    return d;
}

QVariant TDBDataSetPipelineSource::FieldValue(int aIndex) const
{
    return Eof() ? QVariant() : FDataSet.Field(aIndex).Value();
}
