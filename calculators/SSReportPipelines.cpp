/*
 * Presents a table of rows as a report pipeline, narrowed to those matching a master pipeline's
 * current record. The record count, the record access and the handlers' row numbers all go through
 * one cached list of row positions, which is checked against the master each time it is asked for.
 * Declared extra fields come after the table's own and read as null, except that a graphic one can
 * yield a picture.
 */
#include "calculators/SSReportPipelines.h"

// The base is built before FAllCount and FAllRow, so its two callbacks must not run until
// construction is done.
TSSReportPipeline::TSSReportPipeline(const QString& aUserName, const TFieldList& aFields, TRowCount aCount, TRowAt aRow,
                                     const QStringList& aFieldNames)
    : TFieldsPipelineBase(
          aUserName, aFields, [this] { return static_cast<int>(Rows().size()); },
          [this](int aIndex) { return FAllRow(Rows()[static_cast<std::size_t>(aIndex)]); }, aFieldNames),
      FTable(aFields), FAllCount(std::move(aCount)), FAllRow(std::move(aRow))
{}

void TSSReportPipeline::LinkTo(TppDataPipeline* aMaster, const QString& aMasterField, const QString& aDetailField)
{
    SetMasterDataPipeline(aMaster);
    FMasterField = aMasterField;
    FDetailField = &FTable.Field(aDetailField);
    Reset();
}

void TSSReportPipeline::DeclareField(const QString& aFieldName, TppDataType aDataType)
{
    TppField field;
    field.FieldName = aFieldName;
    field.DataType = aDataType;
    FExtra.push_back(field);
}

int TSSReportPipeline::FieldCount() const
{
    return TFieldsPipelineBase::FieldCount() + static_cast<int>(FExtra.size());
}

TppField TSSReportPipeline::Field(int aIndex) const
{
    const int own = TFieldsPipelineBase::FieldCount();
    // With 5 table fields and 2 declared ones, index 6 gives FExtra[1]; other indexes go to the
    // base.
    if (aIndex >= own && aIndex < FieldCount())
        return FExtra[static_cast<std::size_t>(aIndex - own)];
    return TFieldsPipelineBase::Field(aIndex);
}

const std::vector<int>& TSSReportPipeline::Rows()
{
    TppDataPipeline* master = FDetailField ? MasterDataPipeline() : nullptr;
    const bool filtered = master && !master->Eof();
    const int masterRecord = filtered ? master->RecordIndex() : -1;
    const int all = FAllCount();
    // The cache is keyed on the filter state, master record and row count only. Rows or key values
    // replaced without changing these need a Reset.
    if (FValid && filtered == FFiltered && masterRecord == FMasterRecord && all == FAllRows)
        return FRows;
    FRows.clear();
    const QVariant key = filtered ? master->GetFieldValue(FMasterField) : QVariant();
    // A null master key matches no row, not even rows whose detail field is null.
    for (int i = 0; i < all; ++i)
        if (!filtered || (!key.isNull() && FDetailField->Get(FAllRow(i)).ToVariant() == key))
            FRows.push_back(i);
    FValid = true;
    FFiltered = filtered;
    FMasterRecord = masterRecord;
    FAllRows = all;
    return FRows;
}

int TSSReportPipeline::CurrentRow()
{
    const std::vector<int>& rows = Rows();
    const int record = RecordIndex();
    // If rows is {4, 7, 9}, record 1 is row 7 of the whole table, the position handlers expect.
    return record >= 0 && record < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(record)] : -1;
}

bool TSSReportPipeline::IsNull(const QString& aFieldName)
{
    // The table's base knows only the table's fields.
    for (const TppField& field : FExtra)
        if (field.FieldName.compare(aFieldName, Qt::CaseInsensitive) == 0)
            return true;
    // Past the records OnIsNull is not asked.
    return OnIsNull && CurrentRow() >= 0 && OnIsNull(CurrentRow(), aFieldName);
}

QVariant TSSReportPipeline::GetFieldValue(const QString& aFieldName)
{
    return IsNull(aFieldName) ? QVariant() : TFieldsPipelineBase::GetFieldValue(aFieldName);
}

std::optional<QString> TSSReportPipeline::GetFieldDisplayText(const QString& aFieldName)
{
    return IsNull(aFieldName) ? std::optional<QString>(QString())
                              : TFieldsPipelineBase::GetFieldDisplayText(aFieldName);
}

QImage TSSReportPipeline::GetFieldAsPicture(const QString& aFieldName)
{
    const int row = CurrentRow();
    if (!OnPicture || row < 0)
        return {};
    for (const TppField& field : FExtra)
        if (field.DataType == dtGraphic && field.FieldName.compare(aFieldName, Qt::CaseInsensitive) == 0)
            return OnPicture(row, aFieldName);
    return {};
}
