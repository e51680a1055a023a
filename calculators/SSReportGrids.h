#pragma once
// The income grids of the Social Security reports: the saved scenarios'
// incomes over time as generic rows of text cells, because the number of
// columns follows the data (one column per person per scenario). Two grids:
// - the income grid: a date column, optional age columns and per scenario
//   the client's and (with the spouse) the spouse's payments, under headers
//   and sub-headers, with a footer of each scenario's lifetime income;
// - the accumulated grid: the same dates and ages with each scenario's
//   running total.
// Widths are relative; a report lays the cells out from the boundary
// positions in the comma texts, scaled to its printable width.
//
//   TSSIncomeGridReportRecords income;
//   TSSAccumGridReportRecords accum;
//   BuildSSIncomeGrids(data, calcs.SavedScenarios1(), setup.Compare(), printableWidth, income, accum);
//   TSSGridPipelines pipelines(income, accum, data.IncludeSpouse());   // plSSIncomeGridRows ...
//
// A zero income is an empty cell, never "$0". A scenario's cells are 0
// outside the span from the list's first payment to the scenario's last.
#include "core/TypedLists.h"
#include "core/types/ObjectList.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

template <class T>
class TFields;
class TppDataPipeline;
class TSSScenarios;
class TSocialSecurityCompareConfig;
class TSocialSecurityData;
class TSSReportPipeline;

enum TSSGridRightLineStyle : int
{
    rlsSolid = 0,
    rlsDashed = 1
};

// One cell, header, sub-header or footer. Caption and line style are the
// grid's; the layout values (width, which lines) follow from the cell's
// position and are set when the grid is prepared for printing.
class TSSGridReportColumn
{
public:
    TSSGridReportColumn(const QString& aCaption, TSSGridRightLineStyle aRightLineStyle)
        : Caption(aCaption), RightLineStyle(aRightLineStyle)
    {}
    virtual ~TSSGridReportColumn() = default;

    QString Caption;
    TSSGridRightLineStyle RightLineStyle = rlsSolid;
    double Width = 0;
    bool ShowLeftLine = false;
    bool ShowRightLine = false;
    bool ShowBottomLine = false;

    // "GroupIdx" (always 0), "Caption", "RightLineStyle" (ordinal),
    // "Width", "ShowLeftLine", "ShowRightLine".
    static const TFields<TSSGridReportColumn>& Fields();
};

class TSSGridReportColumns : public TObjectList<TSSGridReportColumn>
{
public:
    using TObjectList<TSSGridReportColumn>::Add;
    TSSGridReportColumn* Add(const QString& aValue, TSSGridRightLineStyle aRightLineStyle);
};

// A cell of the all-cells list: a copy of the row's cell with its row.
class TSSGridColumnPointer : public TSSGridReportColumn
{
public:
    TSSGridColumnPointer(int aRowID, const TSSGridReportColumn& aData)
        : TSSGridReportColumn(aData.Caption, aData.RightLineStyle), RowID(aRowID)
    {}

    int RowID = 0;

    // "RowIdx" (the row), "Caption", "RightLineStyle", "Width",
    // "ShowLeftLine", "ShowBottomLine".
    static const TFields<TSSGridColumnPointer>& Fields();
};

class TSSGridColumnPointers : public TObjectList<TSSGridColumnPointer>
{
public:
    using TObjectList<TSSGridColumnPointer>::Add;
    TSSGridColumnPointer* Add(int aRowID, const TSSGridReportColumn& aData);
};

class TSSAccumGridReportRecords;

// One grid row.
class TSSGridReportRecord
{
public:
    TSSGridReportRecord(const TSSAccumGridReportRecords* aOwner, int aRowIdx) : FOwner(aOwner), FRowIdx(aRowIdx) {}

    TSSGridReportColumns& Values() { return FIncomes; }
    const TSSGridReportColumns& Values() const { return FIncomes; }
    int RowIdx() const { return FRowIdx; }
    const TSSAccumGridReportRecords& Owner() const { return *FOwner; }

    // "RowIdx", "GroupIdx", "ColumnCount", "ColumnWidthsCommaText" and, of
    // an income grid's row, "ShowHeader", "HeaderColumnWidthsCommaText",
    // "FooterColumnWidthsCommaText", "FooterColumnCount".
    static const TFields<TSSGridReportRecord>& Fields();

private:
    const TSSAccumGridReportRecords* FOwner;
    int FRowIdx;
    TSSGridReportColumns FIncomes;
    // Kept for the layout's sake; never filled.
    TSSGridReportColumns FAccumIncomes;
};

// The accumulated grid.
class TSSAccumGridReportRecords : public TObjectList<TSSGridReportRecord>
{
public:
    virtual ~TSSAccumGridReportRecords() = default;

    QStringList Headers;
    TDoubleList ColumnWidths;
    // The column boundaries 0, w1, w1+w2, ... (up to 4 decimals).
    QString ColumnWidthsCommaText;
    TSSGridColumnPointers Columns;

    // Appends an empty row.
    TSSGridReportRecord* Add();
    virtual void Clear();
    // Rebuilds Columns from the rows (row by row, cell by cell) and sets the
    // layout values of every cell and header.
    virtual void PrepareColumnData();

    // The headers as cells with their layout (after PrepareColumnData).
    const TSSGridReportColumns& HeaderCells() const { return FHeaderCells; }
    // What the rows pipeline gives as "ColumnCount": the cells of the
    // first row (0 without rows).
    virtual int ColumnCount() const { return Count() > 0 ? Items(0)->Values().Count() : 0; }

protected:
    // The width at position aIndex of aWidths; 0 outside.
    static double WidthAt(const TDoubleList& aWidths, int aIndex);
    TSSGridReportColumns FHeaderCells;
};

// The income grid.
class TSSIncomeGridReportRecords : public TSSAccumGridReportRecords
{
public:
    TDoubleList HeaderWidths;
    QString HeaderColumnWidthsCommaText;
    TSSGridReportColumns SubHeaders;
    TSSGridReportColumns Footers;
    TDoubleList FooterWidths;
    QString FooterColumnWidthsCommaText;
    // The spouse is included: the scenario headers span a sub-header per
    // person.
    bool ShowHeader = false;

    void Clear() override;
    void PrepareColumnData() override;
    // The sub-headers: without the spouse only the date column has one, so
    // this is 1 while each row has more cells.
    int ColumnCount() const override { return SubHeaders.Count(); }
};

// The grids of aScenarios (the saved scenarios, which get their month
// records when they lack them). The widths are scaled to aPrintableWidth
// when they add up to more than 1.
void BuildSSIncomeGrids(const TSocialSecurityData& aData, TSSScenarios& aScenarios,
                        const TSocialSecurityCompareConfig& aCompare, double aPrintableWidth,
                        TSSIncomeGridReportRecords& aIncome, TSSAccumGridReportRecords& aAccum);

// Scales aWidths in place by aPrintableWidth / total when the total exceeds
// 1; the boundary positions as comma text.
QString SSScaleGridWidths(TDoubleList& aWidths, double aPrintableWidth);

// The eight grid pipelines over the two grids (neither is copied; both
// outlive the pipelines): plSSIncomeGridRows, plSSIncomeGridColumns
// (detail of the rows on "RowIdx"), plSSIncomeGridHeaders,
// plSSIncomeGridSubHeaders, plSSIncomeGridFooters, plSSAccumGridRows,
// plSSAccumGridHeaders, plSSAccumGridColumns (detail of its rows).
class TSSGridPipelines
{
public:
    TSSGridPipelines(const TSSIncomeGridReportRecords& aIncome, const TSSAccumGridReportRecords& aAccum);
    ~TSSGridPipelines();
    TSSGridPipelines(const TSSGridPipelines&) = delete;
    TSSGridPipelines& operator=(const TSSGridPipelines&) = delete;

    std::vector<TppDataPipeline*> Pipelines() const;
    // Forgets what the detail pipelines worked out for the last grids and
    // puts every pipeline back on its first record: a report's code reads
    // the rows (the footer widths) before its body moves through them, so a
    // print run must not find them where the last one left them.
    void Reset();

private:
    std::vector<std::unique_ptr<TppDataPipeline>> FPipelines;
    std::vector<TSSReportPipeline*> FDetails;
};
