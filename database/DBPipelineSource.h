#pragma once
// A client database data set as the source of a report pipeline: its
// columns and calculated fields, its rows and the row it stands on (a row
// being edited or added counts as the current row).
#include "platform/report/ReportPipeline.h"

class TDBEditDataSet;

class TDBDataSetPipelineSource : public IppDataSource
{
public:
    explicit TDBDataSetPipelineSource(TDBEditDataSet& aDataSet) : FDataSet(aDataSet) {}

    TDBEditDataSet& DataSet() const { return FDataSet; }

    bool Active() const override;
    int RecordCount() const override;
    void First() override;
    void Next() override;
    bool Eof() const override;
    int FieldCount() const override;
    TppField FieldDef(int aIndex) const override;
    QVariant FieldValue(int aIndex) const override;

private:
    TDBEditDataSet& FDataSet;
};
