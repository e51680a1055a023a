#pragma once
// The field-table pipeline of the Social Security reports, with what some of
// them need beyond a plain TFieldsPipeline:
// - a master link: while the master stands on a record, the records are the
//   rows whose detail field equals the master's field (claiming steps under
//   their scenario, earnings under their data row, grid cells under their
//   row); without a master, or with the master past its records, every row;
// - declared fields the table does not hold: pictures, answered by a
//   handler, and fields declared for the templates that have no value;
// - fields that are null for some rows.
//
//   auto steps = TSSReportPipeline::Make<TStep>(u"plSteps"_s, TStep::Fields(), count, row);
//   steps->LinkTo(scenarios, u"ScenarioID"_s, u"ScenarioID"_s);
//   scenarios->DeclareField(u"IncomeChart"_s, dtGraphic);
//   scenarios->OnPicture = [](int aRow, const QString& aField) { return QImage(); };
//
// The matching rows are worked out once per master record; Reset forgets
// them when the rows are rebuilt.
#include "platform/report/FieldsPipeline.h"

#include <memory>
#include <vector>

class TSSReportPipeline : public TFieldsPipelineBase
{
public:
    template <class T>
    static std::unique_ptr<TSSReportPipeline>
    Make(const QString& aUserName, const TFields<T>& aFields, std::function<int()> aCount,
         std::function<const T&(int aIndex)> aRow, const QStringList& aFieldNames = {})
    {
        return std::unique_ptr<TSSReportPipeline>(new TSSReportPipeline(
            aUserName, aFields, std::move(aCount),
            [row = std::move(aRow)](int aIndex) -> const void* { return &row(aIndex); }, aFieldNames));
    }

    // The detail of aMaster: aDetailField (a field of the table) equals
    // aMaster's aMasterField.
    void LinkTo(TppDataPipeline* aMaster, const QString& aMasterField, const QString& aDetailField);
    // A field the table does not hold: a picture (dtGraphic) or a field
    // without a value.
    void DeclareField(const QString& aFieldName, TppDataType aDataType);
    void Reset() { FValid = false; }

    int FieldCount() const override;
    TppField Field(int aIndex) const override;
    QVariant GetFieldValue(const QString& aFieldName) override;
    std::optional<QString> GetFieldDisplayText(const QString& aFieldName) override;
    QImage GetFieldAsPicture(const QString& aFieldName) override;
    using TppDataPipeline::GetFieldAsPicture;
    using TppDataPipeline::GetFieldValue;

    // The picture of a declared graphic field for the row at aRow (of all
    // rows); a null image for none.
    std::function<QImage(int aRow, const QString& aFieldName)> OnPicture;
    // True: the field is null for the row at aRow.
    std::function<bool(int aRow, const QString& aFieldName)> OnIsNull;

private:
    TSSReportPipeline(const QString& aUserName, const TFieldList& aFields, TRowCount aCount, TRowAt aRow,
                      const QStringList& aFieldNames);
    // The positions of the rows this pipeline shows now.
    const std::vector<int>& Rows();
    // The current record's position among all rows; -1 past the records.
    int CurrentRow();
    bool IsNull(const QString& aFieldName);

    const TFieldList& FTable;
    TRowCount FAllCount;
    TRowAt FAllRow;
    QString FMasterField;
    const TFieldDef* FDetailField = nullptr;
    std::vector<TppField> FExtra;
    bool FValid = false;
    bool FFiltered = false;
    int FMasterRecord = -1;
    int FAllRows = -1;
    std::vector<int> FRows;
};
