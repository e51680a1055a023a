#pragma once
// TdmPensionMonthlyValuesPrint: the report data of the monthly values
// window's two reports, the wide detail report (row descriptions, then the
// account and totals columns split into page groups that print one below
// the other) and the narrow summary (needs, total income, shortfall). The
// window fills the three column lists with the columns of
// PensionMonthlyValuesPrintClass.h and calls PreparePrint; the module then
// lays the account columns out in page groups and header cells and answers
// twelve pipelines from the column objects, cell by cell, on demand.
//
//     TdmPensionMonthlyValuesPrint dm(&gapCalcs);     // lists its pipelines with the gap module's
//     dm.Reset();
//     dm.AddRecordInfoClm(new TRetireReportRecordYear(&periods));
//     dm.AddReportActColumn(new TRetireReportRecordActIncome(rgratSavings, true, &periods, true, act));
//     dm.AddSummaryClm(new TRetireReportRecordShortfall(&periods));
//     dm.PreparePrint(periods.Count(), true, true, 9.5625);
//     generator.SetPipelines(gapCalcs.Pipelines());
//
// Pipelines (field names compared without regard to case; a record outside
// a pipeline's list, or a field it does not know, answers Null):
// - plRYGConfig (1): the row descriptions' layout, the title, the legend of
//   shortened header names;
// - plPMVRecords (page groups x periods): one row of one page group;
// - plPMVRowDescrip, plPMVActValues: the cells of a row, details of
//   plPMVRecords on "RecIdx";
// - plPMVHeaderLine1..3: the header cells of a page group, details of
//   plPMVRecords on "GroupIdx";
// - plPMSummaryRecords (periods), plPMSummaryValues (its cells, detail on
//   "RecIdx"), plPMSummaryHeader1..3.
// A detail pipeline shows the records that match its master's current
// record; with its master on no record (before its first, past its last)
// it shows all of them, which is what TotalRecordCount counts.
//
// Beyond the cells' own fields, plRYGConfig answers "SummaryReportTitle"
// and each summary header line's cell edges ("SummaryHeader1ClmWidth-
// CommaText" ...), and plPMVRecords the header lines' cell edges of its page
// group ("HeaderLine1ClmWidthCommaText" ...): a template sets a header
// sub-report's column positions before the sub-report walks its cells.
// plPMVRecords' "RowLabel" names the row (its date or year, else its
// number) for the page groups that print without the row descriptions.
// The summary pass leaves the detail report's row-description layout
// ("RowDescripClmWidthCommaText", "RowDescripColumnWidth") in place.
//
// Window thread only.
#include "gap/PensionMonthlyValuesPrintClass.h"
#include "platform/report/ReportPipeline.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TdmDBCalcs;
class TReportsSetup;

// A just-in-time pipeline that is a detail of its master: Matches fills the
// absolute indexes of the records that belong to the master's current
// record. Handlers read AbsoluteIndex.
class TPMVDetailPipeline : public TppJITPipeline
{
public:
    using TMatches = std::function<void(int aMasterRecord, std::vector<int>& aRecords)>;
    TPMVDetailPipeline(const QString& aUserName, TMatches aMatches);

    int RecordCount() const override;
    // All records, whatever the master stands on.
    int TotalRecordCount() const { return TppJITPipeline::RecordCount(); }
    // The record the pipeline stands on among all of them; -1 outside.
    int AbsoluteIndex() const;
    // The lists behind the records changed: the matching records are found
    // again.
    void Invalidate() { FCachedMaster = -2; }

private:
    // The master's current record when it stands on one; else -1.
    int MasterRecord() const;
    const std::vector<int>& Matching() const;

    TMatches FMatches;
    mutable int FCachedMaster = -2;
    mutable int FCachedTotal = -1;
    mutable std::vector<int> FMatching;
};

class TdmPensionMonthlyValuesPrint
{
public:
    // aGACalcs (not owned, may be null): the gap report data module whose
    // pipeline list hands this module's pipelines to the report generator.
    explicit TdmPensionMonthlyValuesPrint(TdmDBCalcs* aGACalcs = nullptr);
    ~TdmPensionMonthlyValuesPrint();
    TdmPensionMonthlyValuesPrint(const TdmPensionMonthlyValuesPrint&) = delete;
    TdmPensionMonthlyValuesPrint& operator=(const TdmPensionMonthlyValuesPrint&) = delete;

    // Empties the column lists, the page groups, the header lines and the
    // row descriptions' layout.
    void Reset();
    // The module owns the column from then on.
    void AddRecordInfoClm(TRetireRecordReportBaseColumn* aColumn);
    void AddReportActColumn(TRetireRecordBaseActColumn* aActIncome);
    void AddSummaryClm(TRetireRecordReportBaseColumn* aColumn);

    // aRecordCount periods; aDetailWidth: the detail report's printable
    // width less the left margin of its table, in inches.
    void PreparePrint(int aRecordCount, bool aIncludeDetailReport, bool aIncludeSummarylReport, double aDetailWidth);

    const QString& ReportTitle() const { return FReportTitle; }
    void SetReportTitle(const QString& aValue) { FReportTitle = aValue; }
    const QString& SummaryReportTitle() const { return FSummaryReportTitle; }
    void SetSummaryReportTitle(const QString& aValue) { FSummaryReportTitle = aValue; }
    const QString& ClientFirstName() const { return FClientFirstName; }
    void SetClientFirstName(const QString& aValue) { FClientFirstName = aValue; }
    const QString& SpouseFirstName() const { return FSpouseFirstName; }
    void SetSpouseFirstName(const QString& aValue) { FSpouseFirstName = aValue; }

    // The header colours, $00BBGGRR; taken from the active report
    // definition of the "Reports" settings at each PreparePrint when there
    // is one.
    TReportColor GridGroupHeaderFontColor() const { return FGridGroupHeaderFontColor; }
    TReportColor GridHeaderFontColor() const { return FGridHeaderFontColor; }

    const TRetireRecordReportBaseColumnList& RecordDescripClms() const { return FRecordDescripClms; }
    const TRetireRecordBaseActColumns& AccountValueItems() const { return FAccountValueItems; }
    const TRetireRecordReportBaseColumnList& SummaryClms() const { return FSummaryClms; }
    const TRetireActGroupRecordInfoList& ActGroupInfo() const { return FActGroupInfo; }
    // Lines 1..3.
    const TReirtActGroupHeaderInfoList& GroupHeaderLine(int aLine) const { return *FGroupHeaderLines[Line(aLine)]; }
    const TReirtActSummaryHeaderInfoList& SummaryHeaderLine(int aLine) const
    {
        return *FSummaryHeaderLines[Line(aLine)];
    }
    // The special-expense and account names the detail headers print.
    const QStringList& ActNames() const { return FActNames; }
    int RecordCount() const { return FRecordCount; }
    const QString& RowDescripClmWidthsCommaText() const { return FRowDescripClmWidthsCommaText; }
    double RowDescripTotalWidth() const { return FRowDescripTotalWidth; }
    double RowDescripClmWidth() const { return FRowDescripClmWidth; }
    // The legend of shortened header names, as rich text; updated from the
    // "RetireGrid" entry of the program's shortened names.
    const QString& TruncatedNames();

    TppJITPipeline& plRYGConfig() const { return *FplRYGConfig; }
    TppJITPipeline& plPMVRecords() const { return *FplPMVRecords; }
    TPMVDetailPipeline& plPMVRowDescrip() const { return *FplPMVRowDescrip; }
    TPMVDetailPipeline& plPMVActValues() const { return *FplPMVActValues; }
    TPMVDetailPipeline& plPMVHeaderLine(int aLine) const { return *FplPMVHeaderLines[Line(aLine)]; }
    TppJITPipeline& plPMSummaryRecords() const { return *FplPMSummaryRecords; }
    TPMVDetailPipeline& plPMSummaryValues() const { return *FplPMSummaryValues; }
    TppJITPipeline& plPMSummaryHeader(int aLine) const { return *FplPMSummaryHeaders[Line(aLine)]; }
    // The twelve pipelines, for a report generator.
    std::vector<TppDataPipeline*> Pipelines() const { return *FPipelineList; }

private:
    static std::size_t Line(int aLine) { return static_cast<std::size_t>(aLine < 1 ? 0 : aLine > 3 ? 2 : aLine - 1); }
    void CreatePipelines();
    void TakeHeaderColors();
    void InvalidateDetails();
    // The header cells of a column list into three header lines; returns
    // the list's total width.
    double AddHeaderCells(const TRetireRecordReportBaseColumnList& aColumns,
                          std::array<TRetireActBaseHeader*, 3> aLines, bool aIsSummary);
    void BuildPageGroups(double aDetailWidth);
    void AddAccountNameCells();
    void AddGroupTypeCells();
    QString GroupTypeCaption(TRetireGridReportActType aType) const;
    void UpdateTruncatedNames();
    // What names a row in the later page groups, which print without the
    // row descriptions: its year or date, else its number.
    QString RowLabel(int aRow) const;
    // The page group of a plPMVActValues record and the column and row it
    // stands for; false outside.
    bool ActValueCell(int aRecord, int& aGroup, int& aColumn, int& aRow) const;

    QVariant ConfigField(const QString& aField);
    QVariant RecordsField(const QString& aField);
    QVariant RowDescripField(const QString& aField);
    QVariant ActValuesField(const QString& aField);
    QVariant HeaderLineField(int aLine, const QString& aField);
    QVariant SummaryHeaderField(int aLine, const QString& aField);
    QVariant SummaryRecordsField(const QString& aField);
    QVariant SummaryValuesField(const QString& aField);

    TReportsSetup* FReportSetup = nullptr;
    TReportColor FGridGroupHeaderFontColor = 0;
    TReportColor FGridHeaderFontColor = 0;
    TRetireRecordReportBaseColumnList FRecordDescripClms;
    TRetireRecordBaseActColumns FAccountValueItems;
    TRetireRecordReportBaseColumnList FSummaryClms;
    TRetireActGroupRecordInfoList FActGroupInfo;
    std::array<std::unique_ptr<TReirtActGroupHeaderInfoList>, 3> FGroupHeaderLines;
    std::array<std::unique_ptr<TReirtActSummaryHeaderInfoList>, 3> FSummaryHeaderLines;
    QStringList FActNames;
    int FRecordCount = 0;
    int FRowDescripClmCount = 0;
    QString FRowDescripClmWidthsCommaText;
    double FRowDescripTotalWidth = 0;
    double FRowDescripClmWidth = 0;
    QString FTrucatedNames;
    int FLastTruncNameCount = 0;
    QString FReportTitle;
    QString FSummaryReportTitle;
    QString FClientFirstName;
    QString FSpouseFirstName;

    std::unique_ptr<TppJITPipeline> FplRYGConfig;
    std::unique_ptr<TppJITPipeline> FplPMVRecords;
    std::unique_ptr<TPMVDetailPipeline> FplPMVRowDescrip;
    std::unique_ptr<TPMVDetailPipeline> FplPMVActValues;
    std::array<std::unique_ptr<TPMVDetailPipeline>, 3> FplPMVHeaderLines;
    std::unique_ptr<TppJITPipeline> FplPMSummaryRecords;
    std::unique_ptr<TPMVDetailPipeline> FplPMSummaryValues;
    std::array<std::unique_ptr<TppJITPipeline>, 3> FplPMSummaryHeaders;
    // Shared with the gap report data module, which lists them while this
    // module lives.
    std::shared_ptr<std::vector<TppDataPipeline*>> FPipelineList;
};
