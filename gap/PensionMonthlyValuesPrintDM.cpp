/*
 * Lays out the columns of the monthly values reports on page groups and serves the result to the
 * report templates, field by field. Columns are first handed over with the Add methods;
 * PreparePrint then measures them, splits the value columns into groups that fit the page width,
 * builds three header lines and sets each pipeline's record count. After that the pipelines pull
 * their data: a template asks for a field, and the matching field method works out row, column and
 * group from the record index. Detail pipelines show just the records that belong to the current
 * master record, by index arithmetic that must agree with the layout PreparePrint built. So
 * columns have to be complete before PreparePrint, and a change of layout has to drop the cached
 * matches.
 */
#include "gap/PensionMonthlyValuesPrintDM.h"

#include "core/Config.h"
#include "database/SetupReportsClass.h"
#include "gap/GAdmCalcs.h"
#include "platform/report/RTFPreparer.h"
#include "platform/trace/Trace.h"
#include "reports/PrintRAPassThrough.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Field names match without regard to case, so a template may spell "RECIDX" or "RecIdx". The
// names are compared as Latin-1 literals.
bool Is(const QString& aField, const char* aName)
{
    return aField.compare(QLatin1String(aName), Qt::CaseInsensitive) == 0;
}

// The upper bound is exclusive: with aCount 3 the indexes 0 to 2 pass, and with aCount 0 none
// does.
bool InRange(int aIndex, int aCount)
{
    return aIndex >= 0 && aIndex < aCount;
}

// Left edges, "%.4f" each, comma-separated.
QString Positions(const QList<double>& aPositions)
{
    // Widths 0.4 and 0.6 give the edges 0 and 0.4 and so the text "0.0000,0.4000"; an empty list
    // gives an empty text.
    QStringList texts;
    for (double p : aPositions)
        texts << QString::asprintf("%.4f", p);
    return texts.join(u',');
}

// The colour value that means no colour.
constexpr int NoColor = 536870911;

// A small tolerance, so that columns that fit exactly by their printed
// widths are not pushed out by the rounding of the sums.
constexpr double WidthEps = 1e-9;

}   // namespace

// ---------------------------------------------------------------------------

TPMVDetailPipeline::TPMVDetailPipeline(const QString& aUserName, TMatches aMatches)
    : TppJITPipeline(aUserName, 0), FMatches(std::move(aMatches))
{}

// Returns -1 both without a master and when the master stands before its first or behind its last
// record; the callers treat the two cases alike.
int TPMVDetailPipeline::MasterRecord() const
{
    const TppDataPipeline* master = MasterDataPipeline();
    if (!master)
        return -1;
    const int r = master->RecordIndex();
    return InRange(r, master->RecordCount()) ? r : -1;
}

// The matches are kept for one master record, since a template asks for many fields on the same
// row. The cache is renewed when the master moves or the total record count changes. A new layout
// with the same total goes unnoticed here, which is why InvalidateDetails has to follow it.
const std::vector<int>& TPMVDetailPipeline::Matching() const
{
    const int master = MasterRecord();
    if (master != FCachedMaster || FCachedTotal != TotalRecordCount())
    {
        FCachedMaster = master;
        FCachedTotal = TotalRecordCount();
        // FMatches appends to the vector, so the matches of the previous master have to go first.
        // Without a current master record the vector stays empty.
        FMatching.clear();
        if (master >= 0)
            FMatches(master, FMatching);
    }
    return FMatching;
}

// Without a current master record the pipeline counts its whole record set; with one it counts
// just the matches, so a detail band repeats once per cell of the current row.
int TPMVDetailPipeline::RecordCount() const
{
    if (MasterRecord() < 0)
        return TotalRecordCount();
    return static_cast<int>(Matching().size());
}

// Translates the position among the matches into an index of the whole record set, which is what
// the field methods calculate with. If the matches are 46, 47, 48 and the pipeline stands on 1,
// the answer is 47. A position outside the matches gives -1.
int TPMVDetailPipeline::AbsoluteIndex() const
{
    const int r = RecordIndex();
    if (MasterRecord() < 0)
        return InRange(r, TotalRecordCount()) ? r : -1;
    const std::vector<int>& matching = Matching();
    return InRange(r, static_cast<int>(matching.size())) ? matching[static_cast<std::size_t>(r)] : -1;
}

// ---------------------------------------------------------------------------

TdmPensionMonthlyValuesPrint::TdmPensionMonthlyValuesPrint(TdmDBCalcs* aGACalcs)
{
    // The header lists exist for the object's whole life; later code clears and refills them but
    // does not replace them, so the field methods can use them without a null check.
    for (auto& line : FGroupHeaderLines)
        line = std::make_unique<TReirtActGroupHeaderInfoList>();
    for (auto& line : FSummaryHeaderLines)
        line = std::make_unique<TReirtActSummaryHeaderInfoList>();
    FReportSetup = GetConfigAs<TReportsSetup>(u"Reports"_s);
    CreatePipelines();
    // The pipelines must exist by now, because aGACalcs receives the list CreatePipelines fills.
    // Without aGACalcs the list is just kept here.
    if (aGACalcs)
        aGACalcs->AddPipelines(FPipelineList);
}

TdmPensionMonthlyValuesPrint::~TdmPensionMonthlyValuesPrint() = default;

void TdmPensionMonthlyValuesPrint::CreatePipelines()
{
    // Text fields are defined with length 255, all other types with 10.
    auto fields = [](TppJITPipeline& aPipeline, std::initializer_list<std::pair<const char*, TppDataType>> aFields) {
        for (const auto& [name, type] : aFields)
            aPipeline.DefineField(QString::fromLatin1(name), type, type == dtString ? 255 : 10);
    };

    // This pipeline has exactly one record, holding the values that apply to the whole report.
    // Reset leaves its count alone.
    FplRYGConfig = std::make_unique<TppJITPipeline>(u"plRYGConfig"_s, 1);
    fields(*FplRYGConfig, {{"RowDescripClmCount", dtInteger},
                           {"RowDescripClmWidthCommaText", dtString},
                           {"RowDescripTotalWidth", dtDouble},
                           {"RowDescripColumnWidth", dtDouble},
                           {"ReportTitle", dtString},
                           {"SummaryReportTitle", dtString},
                           {"TruncatedNames", dtMemo},
                           {"HasTruncatedNames", dtBoolean},
                           {"SummaryHeader1ClmWidthCommaText", dtString},
                           {"SummaryHeader2ClmWidthCommaText", dtString},
                           {"SummaryHeader3ClmWidthCommaText", dtString}});
    FplRYGConfig->OnGetFieldValue = [this](const QString& aField) { return ConfigField(aField); };

    FplPMVRecords = std::make_unique<TppJITPipeline>(u"plPMVRecords"_s, 0);
    fields(*FplPMVRecords, {{"RecIdx", dtInteger},
                            {"RowNo", dtInteger},
                            {"GroupIdx", dtInteger},
                            {"GroupClmWidthCommaText", dtString},
                            {"GroupClmTotalWidth", dtDouble},
                            {"GroupLastClmWidth", dtDouble},
                            {"BottomLine", dtBoolean},
                            {"RowLabel", dtString},
                            {"HeaderLine1ClmWidthCommaText", dtString},
                            {"HeaderLine2ClmWidthCommaText", dtString},
                            {"HeaderLine3ClmWidthCommaText", dtString}});
    FplPMVRecords->OnGetFieldValue = [this](const QString& aField) { return RecordsField(aField); };

    // A row's description cells: only the rows of the first page group
    // have them.
    FplPMVRowDescrip =
        std::make_unique<TPMVDetailPipeline>(u"plPMVRowDescrip"_s, [this](int aMaster, std::vector<int>& aRecords) {
            if (aMaster >= FRecordCount)
                return;
            // The record number is row * columns + column. With 3 description columns, master row
            // 2 owns the records 6, 7 and 8. With 10 rows, master 10 is the first row of the
            // second page group and gets none.
            for (int c = 0; c < FRowDescripClmCount; ++c)
                aRecords.push_back(aMaster * FRowDescripClmCount + c);
        });
    fields(*FplPMVRowDescrip, {{"ValueIdx", dtInteger},
                               {"RecIdx", dtInteger},
                               {"Value", dtString},
                               {"Width", dtDouble},
                               {"AlignRight", dtBoolean}});
    FplPMVRowDescrip->OnGetFieldValue = [this](const QString& aField) { return RowDescripField(aField); };

    FplPMVActValues =
        std::make_unique<TPMVDetailPipeline>(u"plPMVActValues"_s, [this](int aMaster, std::vector<int>& aRecords) {
            if (FRecordCount <= 0)
                return;
            // The master records run through all rows of group 0, then all rows of group 1, and so
            // on. With 10 rows per group, master 12 is group 1, row 2.
            const int group = aMaster / FRecordCount;
            const int row = aMaster % FRecordCount;
            if (!InRange(group, FActGroupInfo.Count()))
                return;
            // Value records are numbered group by group, and row by row inside a group. Take 10
            // rows, 4 columns in group 0 and 3 in group 1: master 12 has 40 records before its
            // group, then 2 full rows of 3, so it owns 46, 47 and 48. ActValueCell does the
            // reverse calculation and must change together with this one.
            const int before = group == 0 ? 0 : FActGroupInfo[group - 1]->AccumValueCount();
            const int n = FActGroupInfo[group]->ColumnCount;
            for (int c = 0; c < n; ++c)
                aRecords.push_back(before + row * n + c);
        });
    fields(*FplPMVActValues, {{"ValueIdx", dtInteger},
                              {"RecIdx", dtInteger},
                              {"Value", dtString},
                              {"Width", dtDouble},
                              {"RightLine", dtBoolean},
                              {"PriorClmRightLine", dtBoolean},
                              {"LastRowInGroup", dtBoolean}});
    FplPMVActValues->OnGetFieldValue = [this](const QString& aField) { return ActValuesField(aField); };

    for (int line = 1; line <= 3; ++line)
    {
        auto pipeline = std::make_unique<TPMVDetailPipeline>(
            u"plPMVHeaderLine%1"_s.arg(line), [this, line](int aMaster, std::vector<int>& aRecords) {
                if (FRecordCount <= 0)
                    return;
                // Header cells are picked by the page group they carry, so each row of a group
                // sees the same cells. The cells over the row descriptions carry group 0 and
                // therefore appear in the first group alone.
                const TReirtActGroupHeaderInfoList& cells = GroupHeaderLine(line);
                for (int i = 0; i < cells.Count(); ++i)
                    if (cells[i]->GroupIdx() == aMaster / FRecordCount)
                        aRecords.push_back(i);
            });
        if (line == 1)
            pipeline->DefineField(u"ValueIdx"_s, dtInteger);
        fields(*pipeline, {{"HeaderClmWidthCommaText", dtString},
                           {"GroupIdx", dtInteger},
                           {"Width", dtDouble},
                           {"Caption", dtString},
                           {"IsFirstInRow", dtBoolean},
                           {"BackColor", line == 1 ? dtString : dtInteger},
                           {"FontColor", line == 1 ? dtString : dtInteger},
                           {"BottomLine", dtBoolean}});
        if (line != 3)
            pipeline->DefineField(u"IsLastInRow"_s, line == 2 ? dtInteger : dtBoolean);
        pipeline->OnGetFieldValue = [this, line](const QString& aField) { return HeaderLineField(line, aField); };
        FplPMVHeaderLines[static_cast<std::size_t>(line - 1)] = std::move(pipeline);
    }

    FplPMSummaryRecords = std::make_unique<TppJITPipeline>(u"plPMSummaryRecords"_s, 0);
    fields(*FplPMSummaryRecords,
           {{"RecIdx", dtInteger}, {"RowNo", dtInteger}, {"BotomLine", dtBoolean}, {"ColumnsCommaText", dtString}});
    FplPMSummaryRecords->OnGetFieldValue = [this](const QString& aField) { return SummaryRecordsField(aField); };

    FplPMSummaryValues =
        std::make_unique<TPMVDetailPipeline>(u"plPMSummaryValues"_s, [this](int aMaster, std::vector<int>& aRecords) {
            // Every summary row has the full set of columns, as the summary is not split into page
            // groups. With 5 columns, master row 2 owns the records 10 to 14.
            const int c = FSummaryClms.Count();
            for (int i = 0; i < c; ++i)
                aRecords.push_back(aMaster * c + i);
        });
    fields(*FplPMSummaryValues, {{"ValueIdx", dtInteger},
                                 {"RecIdx", dtInteger},
                                 {"Value", dtString},
                                 {"Width", dtSingle},
                                 {"RightLine", dtBoolean},
                                 {"PriorClmRightLine", dtBoolean}});
    FplPMSummaryValues->OnGetFieldValue = [this](const QString& aField) { return SummaryValuesField(aField); };

    for (int line = 1; line <= 3; ++line)
    {
        auto pipeline = std::make_unique<TppJITPipeline>(u"plPMSummaryHeader%1"_s.arg(line), 0);
        fields(*pipeline, {{"Caption", dtString},
                           {"HeaderClmWidthCommaText", dtString},
                           {"Width", dtSingle},
                           {"FontColor", dtInteger}});
        if (line == 1)
            pipeline->DefineField(u"ColumnCount"_s, dtInteger);
        pipeline->OnGetFieldValue = [this, line](const QString& aField) { return SummaryHeaderField(line, aField); };
        FplPMSummaryHeaders[static_cast<std::size_t>(line - 1)] = std::move(pipeline);
    }

    // The links are what restricts a detail pipeline to the current row; an unlinked one would run
    // through its whole record set.
    for (auto& line : FplPMVHeaderLines)
        line->SetMasterDataPipeline(FplPMVRecords.get());
    FplPMVRowDescrip->SetMasterDataPipeline(FplPMVRecords.get());
    FplPMVActValues->SetMasterDataPipeline(FplPMVRecords.get());
    FplPMSummaryValues->SetMasterDataPipeline(FplPMSummaryRecords.get());

    // The list holds plain pointers while the pipelines stay owned by this object, so nobody may
    // use the entries once it is destroyed.
    FPipelineList = std::make_shared<std::vector<TppDataPipeline*>>(std::vector<TppDataPipeline*>{
        FplRYGConfig.get(), FplPMVRecords.get(), FplPMVRowDescrip.get(), FplPMVActValues.get(),
        FplPMVHeaderLines[0].get(), FplPMVHeaderLines[1].get(), FplPMVHeaderLines[2].get(), FplPMSummaryRecords.get(),
        FplPMSummaryValues.get(), FplPMSummaryHeaders[0].get(), FplPMSummaryHeaders[1].get(),
        FplPMSummaryHeaders[2].get()});
}

// Empties columns, layout and record counts so that a new set of columns can be added. Titles,
// first names and the header colours are kept.
void TdmPensionMonthlyValuesPrint::Reset()
{
    FRecordDescripClms.Clear();
    FAccountValueItems.Clear();
    FSummaryClms.Clear();
    FActGroupInfo.Clear();
    FRowDescripClmWidthsCommaText.clear();
    FRowDescripClmWidth = 0;
    FRowDescripTotalWidth = 0;
    FRowDescripClmCount = 0;
    FRecordCount = 0;
    for (auto& line : FGroupHeaderLines)
        line->Clear();
    for (auto& line : FSummaryHeaderLines)
        line->Clear();
    // With the columns gone, a count left above 0 would make a template walk over records that
    // have no column behind them.
    for (TppJITPipeline* p : std::initializer_list<TppJITPipeline*>{
             FplPMVRecords.get(), FplPMVRowDescrip.get(), FplPMVActValues.get(), FplPMVHeaderLines[0].get(),
             FplPMVHeaderLines[1].get(), FplPMVHeaderLines[2].get(), FplPMSummaryRecords.get(),
             FplPMSummaryValues.get(), FplPMSummaryHeaders[0].get(), FplPMSummaryHeaders[1].get(),
             FplPMSummaryHeaders[2].get()})
        p->SetRecordCount(0);
    InvalidateDetails();
}

// The matches depend on the page groups and the header cells, which can change while master record
// and total count stay equal. Six columns split 4 + 2 or 3 + 3 make the same number of value
// records, yet row 1 of the first group starts at record 4 in one case and at 3 in the other.
void TdmPensionMonthlyValuesPrint::InvalidateDetails()
{
    for (TPMVDetailPipeline* p : {FplPMVRowDescrip.get(), FplPMVActValues.get(), FplPMVHeaderLines[0].get(),
                                  FplPMVHeaderLines[1].get(), FplPMVHeaderLines[2].get(), FplPMSummaryValues.get()})
        p->Invalidate();
}

// Columns print in the order they are added. Cells and record counts are made in PreparePrint, so
// a column added afterwards needs another PreparePrint.
void TdmPensionMonthlyValuesPrint::AddRecordInfoClm(TRetireRecordReportBaseColumn* aColumn)
{
    FRecordDescripClms.Add(aColumn);
}

// The order matters here beyond the print order: columns share a name or type cell only while they
// stand next to each other, so the columns of one account have to be added in succession.
void TdmPensionMonthlyValuesPrint::AddReportActColumn(TRetireRecordBaseActColumn* aActIncome)
{
    FAccountValueItems.Add(aActIncome);
}

void TdmPensionMonthlyValuesPrint::AddSummaryClm(TRetireRecordReportBaseColumn* aColumn)
{
    FSummaryClms.Add(aColumn);
}

// Header cells copy the colour when they are made, so this has to run before the first cell is
// added. Without a report setup the colours come from a default-constructed TReportDefs.
void TdmPensionMonthlyValuesPrint::TakeHeaderColors()
{
    const TReportDef def = FReportSetup ? FReportSetup->ReportDefs().ActiveDef() : TReportDefs().ActiveDef();
    FGridGroupHeaderFontColor = def.GridGroupHeaderFontColor;
    FGridHeaderFontColor = def.GridHeaderFontColor;
}

// Rebuilds the layout of the requested reports from the columns added so far. The detail steps
// depend on each other: the row-description cells come first because their total width is where
// the first page group starts, the page groups give every column its group index, and the name and
// type cells are then formed within those groups. A negative aRecordCount counts as 0.
void TdmPensionMonthlyValuesPrint::PreparePrint(int aRecordCount, bool aIncludeDetailReport,
                                                bool aIncludeSummarylReport, double aDetailWidth)
{
    TTraceMethod trace(u"PreparePrint"_s);
    FTrucatedNames.clear();
    // Setting the count back to 0 makes the next request for the truncated names build the text
    // again, now with the names of the new columns.
    FLastTruncNameCount = 0;
    FActNames.clear();
    FplPMVRecords->SetRecordCount(0);
    TakeHeaderColors();

    if (aIncludeDetailReport)
    {
        // The row count must be set before BuildPageGroups, which multiplies it into the record
        // offsets of each group.
        FRecordCount = std::max(0, aRecordCount);
        FActGroupInfo.Clear();
        for (auto& line : FGroupHeaderLines)
            line->Clear();
        FRowDescripTotalWidth =
            AddHeaderCells(FRecordDescripClms,
                           {FGroupHeaderLines[0].get(), FGroupHeaderLines[1].get(), FGroupHeaderLines[2].get()}, false);
        FRowDescripClmCount = FRecordDescripClms.Count();
        BuildPageGroups(aDetailWidth);
        AddAccountNameCells();
        AddGroupTypeCells();
        // The width texts are made from the finished cells, so this has to wait until all three
        // lines are complete.
        for (auto& line : FGroupHeaderLines)
            line->UpdateColumnWidths();

        for (int line = 0; line < 3; ++line)
            FplPMVHeaderLines[static_cast<std::size_t>(line)]->SetRecordCount(
                FGroupHeaderLines[static_cast<std::size_t>(line)]->Count());
        const int groups = FActGroupInfo.Count();
        // The rows are repeated for each page group: 10 rows in 2 groups make 20 master records.
        // BuildPageGroups makes at least one group, so the rows are there even without value
        // columns.
        FplPMVRecords->SetRecordCount(groups * FRecordCount);
        FplPMVRowDescrip->SetRecordCount(FRecordCount * FRowDescripClmCount);
        // Each value column belongs to exactly one page group, so the total does not depend on how
        // the columns were split.
        FplPMVActValues->SetRecordCount(FRecordCount * FAccountValueItems.Count());

        if (TracingOn)
        {
            TTrace& t = TTrace::Instance();
            t.SendValue(u"FGroupHeaderLine1.TotalWidth"_s, FGroupHeaderLines[0]->TotalWidth());
            t.SendValue(u"FGroupHeaderLine2.TotalWidth"_s, FGroupHeaderLines[1]->TotalWidth());
            t.SendValue(u"FGroupHeaderLine3.TotalWidth"_s, FGroupHeaderLines[2]->TotalWidth());
            t.SendValue(u"FActGroupInfo.TotalWidth"_s, FActGroupInfo.TotalWidth());
            t.SendValue(u"FGroupHeaderLine1.Count"_s, static_cast<long long>(FGroupHeaderLines[0]->Count()));
            t.SendValue(u"FGroupHeaderLine2.Count"_s, static_cast<long long>(FGroupHeaderLines[1]->Count()));
            t.SendValue(u"FGroupHeaderLine3.Count"_s, static_cast<long long>(FGroupHeaderLines[2]->Count()));
            t.SendValue(u"FActGroupInfo.ColumnCount"_s, static_cast<long long>(FActGroupInfo.ColumnCount()));
        }
    }

    // The summary counts are cleared whether or not the summary is wanted, so that a run without
    // it leaves no records from an earlier run.
    FplPMSummaryRecords->SetRecordCount(0);
    FplPMSummaryValues->SetRecordCount(0);
    for (auto& p : FplPMSummaryHeaders)
        p->SetRecordCount(0);
    if (aIncludeSummarylReport)
    {
        for (auto& line : FSummaryHeaderLines)
            line->Clear();
        AddHeaderCells(FSummaryClms,
                       {FSummaryHeaderLines[0].get(), FSummaryHeaderLines[1].get(), FSummaryHeaderLines[2].get()},
                       true);
        for (auto& line : FSummaryHeaderLines)
            line->UpdateColumnWidths();
        FSummaryClms.UpdateColumnWidths();
        const int records = std::max(0, aRecordCount);
        FplPMSummaryRecords->SetRecordCount(records);
        for (int line = 0; line < 3; ++line)
            FplPMSummaryHeaders[static_cast<std::size_t>(line)]->SetRecordCount(
                FSummaryHeaderLines[static_cast<std::size_t>(line)]->Count());
        FplPMSummaryValues->SetRecordCount(FSummaryClms.Count() * records);
    }
    // The caches must be dropped after the counts and groups are final; matches taken earlier
    // would point into the previous layout.
    InvalidateDetails();
}

double TdmPensionMonthlyValuesPrint::AddHeaderCells(const TRetireRecordReportBaseColumnList& aColumns,
                                                    std::array<TRetireActBaseHeader*, 3> aLines, bool aIsSummary)
{
    QList<double> positions;
    double total = 0;
    if (!aIsSummary)
        FActNames.clear();
    for (int i = 0; i < aColumns.Count(); ++i)
    {
        const TRetireRecordReportBaseColumn* column = aColumns[i];
        const double w = column->Width();
        positions << total;
        total += w;
        // A shared cell keeps the Header1 and Header2 of its first column and just grows wider;
        // the headers of the columns that join it are not used. Both lines grow together, so they
        // keep the same cells.
        if (i >= 1 && column->HasSameClmGroup(aIsSummary, aColumns[i - 1]) && aLines[0]->Count() > 0)
        {
            aLines[0]->Last()->IncWidth(w);
            aLines[1]->Last()->IncWidth(w);
        }
        else
        {
            aLines[0]->Add(0, column->Header1(), w, FGridHeaderFontColor, false);
            aLines[1]->Add(0, column->Header2(), w, FGridHeaderFontColor, false);
        }
        aLines[2]->Add(0, column->Header3(), w, FGridHeaderFontColor, false);
        // The names of the special need columns are remembered because UpdateTruncatedNames
        // explains just those abbreviations whose full name is printed in this report.
        if (!aIsSummary && dynamic_cast<const TRetireReportRecordNeedSpecialItem*>(column))
            FActNames << column->Header3();
    }
    // The summary prints from its own width texts; the detail report's
    // row-description layout stays as the detail pass left it.
    if (!aIsSummary)
    {
        FRowDescripClmWidth = aColumns.Count() > 0 ? aColumns.Last()->Width() : 0;
        FRowDescripClmWidthsCommaText = Positions(positions);
    }
    return total;
}

// Fills page groups from left to right and opens a new one when the next column would pass the
// limit. The row descriptions take up space in the first group only; later groups start at 0. Here
// g is the current group, n its number of columns, f the index of its first column, used its width
// so far, and positions the left edges of its columns.
void TdmPensionMonthlyValuesPrint::BuildPageGroups(double aDetailWidth)
{
    TRetireRecordBaseActColumns& columns = FAccountValueItems;
    TReirtActGroupHeaderInfoList& line3 = *FGroupHeaderLines[2];
    const int descripCells = FRecordDescripClms.Count();
    // Without a printable width nothing can be measured: one group.
    const double limit = aDetailWidth > 0 ? aDetailWidth : std::numeric_limits<double>::infinity();
    // Answers 0 for an index outside the list, so that a group closed before the first column, or
    // a report without value columns, gets a last column width of 0.
    auto width = [&](int c) { return c >= 0 && c < columns.Count() ? columns[c]->Width() : 0.0; };

    int g = 0;
    int n = 0;
    int f = 0;
    QList<double> positions;
    double used = FRowDescripTotalWidth;
    for (int c = 0; c < columns.Count(); ++c)
    {
        const double w = width(c);
        if (used + w > limit + WidthEps)
        {
            ++g;
            // The run of the column's own group (an account's income and
            // balance) that the closing group would keep.
            int moved = 0;
            // The walk back stops at index 1, so column 0 stays in the first group. It may count
            // past the start of the closing group, but then n - moved is not positive and nothing
            // is moved, so positions cannot run empty below.
            if (c >= 2)
                for (int k = c - 1; k >= 1 && columns[c]->HasSameClmGroup(false, columns[k]); --k)
                    ++moved;
            // A run that would leave the closing group without anything to
            // print stays where it is (a group wider than the page).
            const bool closingKeepsSomething = n - moved > 0 || (g - 1 == 0 && descripCells > 0);
            if (moved > 0 && closingKeepsSomething)
            {
                // Say the descriptions take 1.0, the limit is 3.5, and four columns of 0.8 form
                // two pairs. Column 3 would end at 4.2, so column 2 moves with it: used goes back
                // to 2.6 and group 0 closes with 2 columns. Group 1 then starts with column 2 at
                // 0, and column 3 follows at 0.8.
                int k = c - 1;
                for (int m = 0; m < moved; ++m, --k)
                {
                    columns[k]->SetGroupIdx(g);
                    // The third line holds the description cells first and then one cell per value
                    // column, so value column k is cell descripCells + k. Its cell must move with
                    // it, or the header would print in the previous group.
                    line3[descripCells + k]->SetGroupIdx(g);
                    // The left edge of the column taken out is the right edge of what remains, so
                    // used is again the width of the closing group.
                    used = positions.last();
                    positions.removeLast();
                    --n;
                }
                // At this point k is the last column that stays, so k + 1 columns belong to this
                // and all earlier groups. That times the row count is the running number of value
                // records.
                FActGroupInfo.Add(n, (k + 1) * FRecordCount, width(k), used, Positions(positions),
                                  (g - 1) * FRecordCount, f);
                positions.clear();
                used = 0;
                n = 0;
                // The moved columns are measured again from 0, because the new group does not have
                // the columns to their left.
                for (int m = k + 1; m < c; ++m)
                {
                    positions << used;
                    used += width(m);
                    ++n;
                }
            }
            else
            {
                // Nothing is moved, so the closing group ends at column c - 1. If column 0 already
                // fails to fit beside the row descriptions, this closes a group without value
                // columns that prints the descriptions alone.
                FActGroupInfo.Add(n, c * FRecordCount, width(c - 1), used, Positions(positions), (g - 1) * FRecordCount,
                                  f);
                n = 0;
                used = 0;
                positions.clear();
            }
            // The n columns already moved into the new group stand directly before c, so c - n is
            // its first column; without a move it is c itself.
            f = c - n;
        }
        ++n;
        positions << used;
        used += w;
        columns[c]->SetGroupIdx(g);
        line3.Add(g, columns[c]->Header3(), w, FGridHeaderFontColor, false);
    }
    // The last group is still open when the loop ends. This also runs without any value column and
    // then adds a single group with 0 columns.
    FActGroupInfo.Add(n, columns.Count() * FRecordCount, width(columns.Count() - 1), used, Positions(positions),
                      g * FRecordCount, f);
}

// Adds one name cell over each run of columns of the same column group. It needs the group indexes
// from BuildPageGroups: a run that was split over two page groups gets a cell in each, so the name
// is printed again.
void TdmPensionMonthlyValuesPrint::AddAccountNameCells()
{
    TRetireRecordBaseActColumns& columns = FAccountValueItems;
    TReirtActGroupHeaderInfoList& line2 = *FGroupHeaderLines[1];
    int start = 0;
    for (int c = 0; c < columns.Count(); ++c)
    {
        // A run ends where the next column is of another group, or prints
        // in another page group.
        const bool last = c + 1 >= columns.Count() || !columns[c]->HasSameClmGroup(false, columns[c + 1]) ||
                          columns[c + 1]->GroupIdx() != columns[c]->GroupIdx();
        if (!last)
            continue;
        double w = 0;
        for (int k = start; k <= c; ++k)
            w += columns[k]->Width();
        // The name is also kept in FActNames, so that an abbreviation of it can be explained below
        // the report.
        const QString name = columns[c]->ActName();
        FActNames << name;
        // The bottom line is drawn where the name spans more than one column and so sets it off
        // from the headers below.
        line2.Add(columns[c]->GroupIdx(), name, w, FGridHeaderFontColor, c > start);
        start = c + 1;
    }
}

// Side funds and totals have no caption; an empty text makes AddGroupTypeCells add a plain cell of
// the same width.
QString TdmPensionMonthlyValuesPrint::GroupTypeCaption(TRetireGridReportActType aType) const
{
    switch (aType)
    {
    case rgratClient: return FClientFirstName;
    case rgratSpouse: return FSpouseFirstName;
    case rgratSavings:
    case rgratKnownIncome:
    case rgratLumpSum: return RetireGridReportActTypeCaption(aType);
    case rarSideFund:
    case rgratTotals: return QString();
    }
    return QString();
}

// Works like AddAccountNameCells, but a run lasts as long as the type stays the same, so several
// accounts can share one cell. A page group boundary ends the run as well.
void TdmPensionMonthlyValuesPrint::AddGroupTypeCells()
{
    TRetireRecordBaseActColumns& columns = FAccountValueItems;
    TReirtActGroupHeaderInfoList& line1 = *FGroupHeaderLines[0];
    int start = 0;
    for (int c = 0; c < columns.Count(); ++c)
    {
        const bool last = c + 1 >= columns.Count() || columns[c + 1]->GroupIdx() != columns[c]->GroupIdx() ||
                          columns[c + 1]->ActType() != columns[c]->ActType();
        if (!last)
            continue;
        double w = 0;
        for (int k = start; k <= c; ++k)
            w += columns[k]->Width();
        const QString caption = GroupTypeCaption(columns[c]->ActType());
        // A cell without a caption is still added, since the edges of the cells after it are
        // summed from the widths before them. It gets the ordinary colour and no bottom line.
        line1.Add(columns[c]->GroupIdx(), caption, w,
                  caption.isEmpty() ? FGridHeaderFontColor : FGridGroupHeaderFontColor, !caption.isEmpty());
        start = c + 1;
    }
}

const QString& TdmPensionMonthlyValuesPrint::TruncatedNames()
{
    UpdateTruncatedNames();
    return FTrucatedNames;
}

// Builds the legend that explains abbreviated headers. It is brought up to date on request, so
// names registered after PreparePrint are picked up as soon as their number changes. If the
// "RetireGrid" entry is missing, the text stays as it is.
void TdmPensionMonthlyValuesPrint::UpdateTruncatedNames()
{
    TNamedTruncatedNames* entry = GetNamedTruncatedNamesList().GetByName(u"RetireGrid"_s);
    if (!entry)
        return;
    const TTruncatedNames& names = entry->TruncatedNames();
    if (names.Count() == 0)
    {
        // Once a legend has been built, an emptied name list leaves it standing; PreparePrint
        // clears it.
        if (FLastTruncNameCount == 0)
            FTrucatedNames.clear();
        return;
    }
    // An equal number of names is taken to mean an unchanged list, which spares the rebuild on
    // each field request.
    if (names.Count() == FLastTruncNameCount)
        return;
    FLastTruncNameCount = names.Count();
    // These headers are explained wherever they were shortened, without being looked up in
    // FActNames.
    static const QStringList fixed{u"Income Need"_s, u"Income Needed"_s, u"Monthly Needed"_s, u"Ignored Income"_s};
    QString text;
    for (int i = 0; i < names.Count(); ++i)
    {
        const TTruncatedName& name = *names[i];
        if (!fixed.contains(name.OriginalName(), Qt::CaseInsensitive) &&
            !FActNames.contains(name.OriginalName(), Qt::CaseInsensitive))
            continue;
        // Each entry is put behind the text so far with "; " in front, so two entries read like ;
        // "A" is "B"; "C" is "D". The leading two characters are cut off at the end by mid(2). The
        // three values go into one arg call, so a percent sign in a name is not taken for a place
        // marker.
        text = u"%1; \"%2\" is \"%3\""_s.arg(text, name.NewName(), name.OriginalName());
    }
    FTrucatedNames.clear();
    if (!text.isEmpty())
        FTrucatedNames =
            ProcessRTFText(u"<font><bold>Description of Column Header Abbreviation(s):</bold></font> "_s + text.mid(2));
}

// Takes the text of the first date or year column among the row descriptions, whichever comes
// first. Without either the label is the row number counted from 1.
QString TdmPensionMonthlyValuesPrint::RowLabel(int aRow) const
{
    for (int c = 0; c < FRecordDescripClms.Count(); ++c)
    {
        const TRetireRecordReportBaseColumn* column = FRecordDescripClms[c];
        if (dynamic_cast<const TRetireReportRecordDate*>(column) ||
            dynamic_cast<const TRetireReportRecordYear*>(column))
            return column->GetValue(aRow);
    }
    return QString::number(aRow + 1);
}

// Finds group, column and row of a value record, the reverse of the matching in plPMVActValues.
// With 10 rows and groups of 4 and 3 columns, record 47 lies past the 40 records of group 0; the
// remaining 7 gives row 2 and the second column of group 1, which is column 5 of the whole list.
// The three results may be used only when it returns true.
bool TdmPensionMonthlyValuesPrint::ActValueCell(int aRecord, int& aGroup, int& aColumn, int& aRow) const
{
    if (aRecord < 0)
        return false;
    for (int g = 0; g < FActGroupInfo.Count(); ++g)
    {
        const TRetireActGroupRecordInfo& info = *FActGroupInfo[g];
        // A group without columns has the same running count as the one before it, so it is passed
        // over here.
        if (aRecord >= info.AccumValueCount())
            continue;
        const int before = g == 0 ? 0 : FActGroupInfo[g - 1]->AccumValueCount();
        if (info.ColumnCount <= 0)
            return false;
        aGroup = g;
        aRow = (aRecord - before) / info.ColumnCount;
        aColumn = info.PrevColumnCount + (aRecord - before) % info.ColumnCount;
        return InRange(aColumn, FAccountValueItems.Count()) && InRange(aRow, FRecordCount);
    }
    return false;
}

// ---- field answers -------------------------------------------------------------

QVariant TdmPensionMonthlyValuesPrint::ConfigField(const QString& aField)
{
    if (FplRYGConfig->RecordIndex() != 0)
        return QVariant();
    if (Is(aField, "RowDescripClmCount"))
        return FRowDescripClmCount;
    if (Is(aField, "RowDescripClmWidthCommaText"))
        return FRowDescripClmWidthsCommaText;
    if (Is(aField, "RowDescripTotalWidth"))
        return FRowDescripTotalWidth;
    if (Is(aField, "RowDescripColumnWidth"))
        return FRowDescripClmWidth;
    if (Is(aField, "ReportTitle"))
        return FReportTitle;
    if (Is(aField, "SummaryReportTitle"))
        return FSummaryReportTitle;
    // Both legend fields go through TruncatedNames, which refreshes the text first, so a template
    // may ask for them in either order.
    if (Is(aField, "TruncatedNames"))
        return TruncatedNames();
    if (Is(aField, "HasTruncatedNames"))
        return !TruncatedNames().isEmpty();
    for (int line = 1; line <= 3; ++line)
        if (Is(aField, qPrintable(u"SummaryHeader%1ClmWidthCommaText"_s.arg(line))))
            return SummaryHeaderLine(line).ColumnWidths();
    return QVariant();
}

QVariant TdmPensionMonthlyValuesPrint::RecordsField(const QString& aField)
{
    const int r = FplPMVRecords->RecordIndex();
    if (!InRange(r, FplPMVRecords->RecordCount()) || FRecordCount <= 0)
        return QVariant();
    const int group = r / FRecordCount;
    if (Is(aField, "RecIdx"))
        return r;
    if (Is(aField, "RowNo"))
        return r % FRecordCount + 1;
    if (Is(aField, "GroupIdx"))
        return group;
    // True on the last row of each page group: with 10 rows, records 9 and 19.
    if (Is(aField, "BottomLine"))
        return (r + 1) % FRecordCount == 0;
    if (Is(aField, "RowLabel"))
        return RowLabel(r % FRecordCount);
    // The header lines' cell edges of the row's page group, so that a
    // template lays the header cells out before it walks them.
    for (int line = 1; line <= 3; ++line)
        if (Is(aField, qPrintable(u"HeaderLine%1ClmWidthCommaText"_s.arg(line))))
            return GroupHeaderLine(line).GroupWidths(group);
    // The fields above do not need a group record; the ones below read from it, so the index has
    // to be checked first.
    if (!InRange(group, FActGroupInfo.Count()))
        return QVariant();
    const TRetireActGroupRecordInfo& info = *FActGroupInfo[group];
    if (Is(aField, "GroupClmWidthCommaText"))
        return info.ClmWidthsCommaText;
    if (Is(aField, "GroupClmTotalWidth"))
        return info.ClmsTotalWidth;
    if (Is(aField, "GroupLastClmWidth"))
        return info.LastColumnWidth;
    return QVariant();
}

QVariant TdmPensionMonthlyValuesPrint::RowDescripField(const QString& aField)
{
    // Records of this pipeline are row * columns + column, so the quotient by the column count is
    // the row and the remainder the column.
    const int r = FplPMVRowDescrip->AbsoluteIndex();
    if (r < 0)
        return QVariant();
    const int c = FRowDescripClmCount;
    if (Is(aField, "ValueIdx"))
        return r;
    if (Is(aField, "RecIdx"))
        return c > 0 ? r / c : 0;
    if (Is(aField, "AlignRight"))
        return true;
    // A cell without a column answers Value with an empty text instead of a null value.
    if (c <= 0 || !InRange(r % c, FRecordDescripClms.Count()))
        return Is(aField, "Value") ? QVariant(QString()) : QVariant();
    const TRetireRecordReportBaseColumn& column = *FRecordDescripClms[r % c];
    if (Is(aField, "Value"))
        return column.GetValue(r / c);
    if (Is(aField, "Width"))
        return column.Width();
    return QVariant();
}

QVariant TdmPensionMonthlyValuesPrint::ActValuesField(const QString& aField)
{
    const int r = FplPMVActValues->AbsoluteIndex();
    int group = 0;
    int column = 0;
    int row = 0;
    if (r < 0 || !ActValueCell(r, group, column, row))
        return QVariant();
    const TRetireRecordBaseActColumn& item = *FAccountValueItems[column];
    if (Is(aField, "ValueIdx"))
        return r;
    // The index of the master row in plPMVRecords: the rows of the earlier groups plus the row
    // inside this one. Record 47 of the example at ActValueCell gives 10 + 2 = 12.
    if (Is(aField, "RecIdx"))
        return FActGroupInfo[group]->PrevRecordCount + row;
    if (Is(aField, "Value"))
        return item.GetValue(row);
    if (Is(aField, "Width"))
        return item.Width();
    if (Is(aField, "RightLine"))
        return item.RightLine();
    // The neighbour is the previous column of the whole list, so the first column of a later page
    // group looks at the last column of the group before it.
    if (Is(aField, "PriorClmRightLine"))
        return column > 0 && FAccountValueItems[column - 1]->RightLine();
    return QVariant();
}

// One method serves all three lines; the types of the answers follow the field definitions in
// CreatePipelines, which differ by line.
QVariant TdmPensionMonthlyValuesPrint::HeaderLineField(int aLine, const QString& aField)
{
    const int r = FplPMVHeaderLines[static_cast<std::size_t>(aLine - 1)]->AbsoluteIndex();
    const TReirtActGroupHeaderInfoList& cells = GroupHeaderLine(aLine);
    if (!InRange(r, cells.Count()))
        return QVariant();
    const TReirtActGroupHeaderInfo& cell = *cells[r];
    if (Is(aField, "ValueIdx") && aLine == 1)
        return r;
    // The edges of the whole page group the cell belongs to, the same text for each cell of that
    // group.
    if (Is(aField, "HeaderClmWidthCommaText"))
        return cells.GroupWidths(cell.GroupIdx());
    if (Is(aField, "GroupIdx"))
        return cell.GroupIdx();
    if (Is(aField, "Width"))
        return static_cast<double>(cell.Width());
    if (Is(aField, "Caption"))
        return cell.Caption();
    if (Is(aField, "IsFirstInRow"))
        return cell.IsFirstInRow();
    if (Is(aField, "IsLastInRow") && aLine != 3)
        return aLine == 2 ? QVariant(cell.IsLastInRow() ? 1 : 0) : QVariant(cell.IsLastInRow());
    if (Is(aField, "BackColor"))
        return aLine == 1 ? QVariant(QString::number(NoColor)) : QVariant(NoColor);
    if (Is(aField, "FontColor"))
        return aLine == 1 ? QVariant(QString::number(cell.FontColor())) : QVariant(cell.FontColor());
    if (Is(aField, "BottomLine"))
        return cell.BottomLine();
    return QVariant();
}

QVariant TdmPensionMonthlyValuesPrint::SummaryHeaderField(int aLine, const QString& aField)
{
    // The summary headers have no master, so the record index is directly the index of the cell.
    const TReirtActSummaryHeaderInfoList& cells = SummaryHeaderLine(aLine);
    const int r = FplPMSummaryHeaders[static_cast<std::size_t>(aLine - 1)]->RecordIndex();
    if (!InRange(r, cells.Count()))
        return QVariant();
    if (Is(aField, "Caption"))
        return cells[r]->Caption();
    if (Is(aField, "Width"))
        return cells[r]->Width();
    if (Is(aField, "HeaderClmWidthCommaText"))
        return cells.ColumnWidths();
    if (Is(aField, "ColumnCount") && aLine == 1)
        return SummaryHeaderLine(1).Count();
    return QVariant();
}

QVariant TdmPensionMonthlyValuesPrint::SummaryRecordsField(const QString& aField)
{
    const int r = FplPMSummaryRecords->RecordIndex();
    if (!InRange(r, FplPMSummaryRecords->RecordCount()))
        return QVariant();
    if (Is(aField, "RecIdx"))
        return r;
    if (Is(aField, "RowNo"))
        return r + 1;
    // The field is spelled "BotomLine" in its definition too; the two have to stay the same, or
    // the template gets no value.
    if (Is(aField, "BotomLine"))
        return r == FplPMSummaryRecords->RecordCount() - 1;
    if (Is(aField, "ColumnsCommaText"))
        return FSummaryClms.ColumnWidths();
    return QVariant();
}

QVariant TdmPensionMonthlyValuesPrint::SummaryValuesField(const QString& aField)
{
    const int r = FplPMSummaryValues->AbsoluteIndex();
    const int c = FSummaryClms.Count();
    if (r < 0 || c <= 0)
        return QVariant();
    // With 5 columns, record 13 is row 2, column 3. The column count has to be above 0 for the
    // division, which the check above makes sure of.
    const TRetireRecordReportBaseColumn& column = *FSummaryClms[r % c];
    if (Is(aField, "ValueIdx"))
        return r;
    if (Is(aField, "RecIdx"))
        return r / c;
    if (Is(aField, "Value"))
        return column.GetValue(r / c);
    if (Is(aField, "Width"))
        return static_cast<float>(column.Width());
    if (Is(aField, "RightLine"))
        return column.RightLine();
    // The first column of a row has no neighbour on its left, so it answers false.
    if (Is(aField, "PriorClmRightLine"))
        return r % c > 0 && FSummaryClms[r % c - 1]->RightLine();
    return QVariant();
}
