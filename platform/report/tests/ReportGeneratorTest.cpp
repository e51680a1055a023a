// The report generator: pages and their numbering, group breaks, stretching
// memos continued over pages, columns, sections with bookmarks, the master
// link of sub-reports, events through the host, named graphics, and the
// checks that stop a report with an unknown pipeline or field before
// anything is printed.
#include "platform/report/ReportGenerator.h"

#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportScript.h"
#include "platform/report/ReportTemplate.h"
#include "tests/support/PdfText.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTextDocument>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <map>

namespace {

using TRow = QVariantMap;

// A just-in-time pipeline over rows held by the test.
std::unique_ptr<TppJITPipeline> MakePipeline(const QString& aName, const QStringList& aFields, std::vector<TRow> aRows)
{
    // The number of records is read here, before the rows are moved into the handler below. The
    // pipeline itself holds no rows, just this count and the field names.
    auto p = std::make_unique<TppJITPipeline>(aName, static_cast<int>(aRows.size()));
    // The fields are declared so that the generator can check names against them. A report that
    // uses a name missing here is stopped before it prints.
    for (const QString& f : aFields)
        p->DefineField(f);
    TppJITPipeline* raw = p.get();
    // The handler takes over the rows and keeps a plain pointer to the pipeline. The pipeline
    // holds the handler, so the pointer is good as long as the handler can run, and it stays right
    // when the unique_ptr is passed on.
    p->OnGetFieldValue = [raw, rows = std::move(aRows)](const QString& aField) {
        // Reads the row of the current record. An index outside the rows throws through at(),
        // while a field missing from the row gives an invalid variant.
        return rows.at(static_cast<std::size_t>(raw->RecordIndex())).value(aField);
    };
    return p;
}

// Every placed item of that user name: page index and text (lines joined).
struct TPlaced
{
    // Counted from 0, unlike the page numbers printed in the footers.
    int Page;
    QString Text;
    QRectF Rect;
};

// Goes through the pages in order and, on each page, through the items in drawing order, so the
// results can be compared by index. The lines are joined with line breaks, and splitting the text
// at them gives the laid-out lines back. Names must match exactly, case included.
std::vector<TPlaced> Placed(const TppReportGenerator& aGenerator, const QString& aUserName)
{
    std::vector<TPlaced> result;
    for (std::size_t p = 0; p < aGenerator.Pages().size(); ++p)
        for (const TppDrawItem& item : aGenerator.Pages()[p].Items)
            if (item.UserName == aUserName)
                result.push_back({static_cast<int>(p), item.Lines.join('\n'), item.Rect});
    return result;
}

QStringList TextsOf(const TppReportGenerator& aGenerator, const QString& aUserName)
{
    QStringList texts;
    for (const TPlaced& p : Placed(aGenerator, aUserName))
        texts << p.Text;
    return texts;
}

// The order in which items of the given names were placed, as "name:text".
QStringList Sequence(const TppReportGenerator& aGenerator, const QStringList& aNames)
{
    QStringList seq;
    // Unlike Placed, this keeps items of several names in one list, so it shows how bands follow
    // each other across pages. An item without text leaves just "name:".
    for (const TppLayoutPage& page : aGenerator.Pages())
        for (const TppDrawItem& item : page.Items)
            if (aNames.contains(item.UserName))
                seq << item.UserName + ":" + item.Lines.join('|');
    return seq;
}

TppDBText* AddDBText(TppBand* aBand, const QString& aName, const QString& aField, double aTop = 0)
{
    auto* t = aBand->Add<TppDBText>(aName);
    t->SetDataField(aField);
    // Positions are in inches: 3 wide and 0.2 high, which is 14.4 points on the page. No pipeline
    // is named, so the text reads from that of its report unless the caller sets one.
    t->SetBounds(0, aTop, 3, 0.2);
    return t;
}

// A scripted event host: handlers by "user name.event" (ignoring case).
class TTestEventHost : public IReportEventHost
{
public:
    // Counts the preparations and keeps what it was given, so a test can check that one layout
    // prepares the host once, with the right report and number of pipelines.
    void Prepare(TppReport& aReport, const std::vector<TppDataPipeline*>& aPipelines) override
    {
        ++Prepared;
        PreparedReport = &aReport;
        PreparedPipelines = aPipelines.size();
    }
    void RunEvent(TppCommunicator& aObject, const QString& aEvent) override
    {
        const QString key = (aObject.UserName() + "." + aEvent).toLower();
        // Written down before the handler is looked for, so Calls also shows events that were
        // asked for without a handler.
        Calls << key;
        auto it = Handlers.find(key);
        if (it != Handlers.end())
            it->second(aObject);
    }
    // Gives the object code for the event (so the generator asks) and a handler.
    void On(TppCommunicator& aObject, const QString& aEvent, std::function<void(TppCommunicator&)> aHandler)
    {
        // The generator asks the host only for events that have code. The text itself is never run
        // by this host; it just has to be there.
        aObject.Events().SetCode(aEvent, "// scripted by the test");
        // The key is made from the user name the object has now, so a name has to be set before On
        // is called. A second call for the same object and event replaces the first handler.
        Handlers[(aObject.UserName() + "." + aEvent).toLower()] = std::move(aHandler);
    }

    int Prepared = 0;
    TppReport* PreparedReport = nullptr;
    std::size_t PreparedPipelines = 0;
    QStringList Calls;
    std::map<QString, std::function<void(TppCommunicator&)>> Handlers;
};

// Letter, half-inch margins: 10 inches of body; a 1-inch header and a
// half-inch footer with "Page x of y" leave 8.5 inches for 1-inch details.
struct TListReport
{
    TppReport Report;
    std::unique_ptr<TppJITPipeline> Clients;

    // Builds a list of aRecords clients, "Client 1" and up, with a header, a detail and a footer.
    // The report knows its pipeline by name only, so a test has to hand Clients to the generator
    // as well.
    explicit TListReport(int aRecords)
    {
        std::vector<TRow> rows;
        for (int i = 1; i <= aRecords; ++i)
            rows.push_back({{"Name", QString("Client %1").arg(i)}});
        Clients = MakePipeline("plClient", {"Name"}, rows);
        TppPrinterSetup& s = Report.PrinterSetup();
        s.MarginLeft = s.MarginTop = s.MarginRight = s.MarginBottom = 0.5;
        Report.SetDataPipelineName("plClient");
        TppBand* header = Report.AddBand(btHeader);
        header->SetHeight(1);
        header->Add<TppLabel>("lblHeader")->SetCaption("Clients");
        TppBand* detail = Report.AddBand(btDetail);
        detail->SetHeight(1);
        AddDBText(detail, "dbtName", "Name");
        TppBand* footer = Report.AddBand(btFooter);
        footer->SetHeight(0.5);
        auto* page = footer->Add<TppSystemVariable>("svPage");
        // Prints "Page x of y". The y needs the finished page count, which makes this object the
        // check for page totals in many tests below.
        page->SetVarType(vtPageSetDesc);
    }
};

// One record of notes, "Line 1" to "Line <aLines>", in a stretching memo
// at the top of a dynamic detail band (and a text from the field "After"
// when given).
struct TMemoReport
{
    QStringList Lines;
    std::unique_ptr<TppJITPipeline> Notes;
    TppReport Report;
    TppBand* Detail = nullptr;

    explicit TMemoReport(int aLines, const QString& aAfter = QString())
    {
        for (int i = 1; i <= aLines; ++i)
            Lines << QString("Line %1").arg(i);
        TRow row{{"Notes", Lines.join("\n")}};
        // The field After is declared in any case, but the row has it only when a text was given.
        // Otherwise the field reads as an invalid variant.
        if (!aAfter.isEmpty())
            row["After"] = aAfter;
        Notes = MakePipeline("plNotes", {"Notes", "After"}, {row});
        Report.SetDataPipelineName("plNotes");
        Detail = Report.AddBand(btDetail);
        // The band may grow with its contents. The memo is designed 0.2 inch high and stretches,
        // so long notes push the band over its 0.5 inch and over the page.
        Detail->SetPrintHeight(phDynamic);
        Detail->SetHeight(0.5);
        auto* memo = Detail->Add<TppDBMemo>("dbmNotes");
        memo->SetDataField("Notes");
        memo->SetBounds(0, 0, 7, 0.2);
        memo->SetStretch(true);
    }
};

// Twenty 1-inch records at eight a page make pages of 8, 8 and 4. The test covers the page breaks,
// the page texts, the callback for each page and the places in points.
TEST(ReportGenerator, PaginatesAndNumbersPages)
{
    TListReport list(20);
    TppReportGenerator generator(list.Report, "2001");
    generator.SetPipelines({list.Clients.get()});
    std::vector<int> told;
    // Runs while LayOut is still at work, so it can already look at the generator's pages. It
    // receives the page index, starting at 0.
    generator.OnPageLaidOut = [&](int aPage) {
        told.push_back(aPage);
        // Told once the page is complete: its footer is on it.
        EXPECT_FALSE(Placed(generator, "svPage").empty());
    };
    generator.LayOut();

    // A wrong number of pages ends the test here, since the checks below rely on the pages being
    // there.
    ASSERT_EQ(generator.Pages().size(), 3u);
    EXPECT_EQ(told, std::vector<int>({0, 1, 2}));
    EXPECT_EQ(TextsOf(generator, "svPage"), QStringList({"Page 1 of 3", "Page 2 of 3", "Page 3 of 3"}));
    EXPECT_EQ(TextsOf(generator, "lblHeader").size(), 3);
    const std::vector<TPlaced> names = Placed(generator, "dbtName");
    ASSERT_EQ(names.size(), 20u);
    // Eight 1-inch records fit in 8.5 inches.
    for (int i = 0; i < 20; ++i)
    {
        EXPECT_EQ(names[i].Text, QString("Client %1").arg(i + 1));
        // Whole-number division gives the page: records 0 to 7 are on page 0, 8 to 15 on page 1,
        // 16 to 19 on page 2.
        EXPECT_EQ(names[i].Page, i / 8) << i;
    }
    // The first record sits under the header: margin 36 + header 72 points.
    EXPECT_DOUBLE_EQ(names[0].Rect.top(), 108);
    EXPECT_DOUBLE_EQ(names[0].Rect.left(), 36);
    // One detail band of 1 inch is 72 points, so the second record stands at 108 + 72.
    EXPECT_DOUBLE_EQ(names[1].Rect.top(), 180);
    // The footer stands at the bottom margin: 792 - 36 - 36.
    EXPECT_DOUBLE_EQ(Placed(generator, "svPage")[0].Rect.top(), 720);
    // Widths are in points too: 8.5 inches of 72 points are 612.
    EXPECT_EQ(generator.Pages()[0].Width, 612);
    EXPECT_EQ(list.Report.PageCount(), 3);
}

// Each case breaks one name in a good report and expects a message made of the report number, the
// object and the cause. No page may have been laid out by then.
TEST(ReportGenerator, UnknownPipelinesAndFieldsStopBeforePrinting)
{
    struct TCase
    {
        std::function<void(TppReport&)> Break;
        const char* Message;
    };
    // The first case names the report by its class, as the test gives it no user name. The group
    // case shows that break fields are checked like the fields of texts, and the last that the
    // objects of a sub-report are checked as well, even one that sits in a footer.
    const TCase cases[] = {
        {[](TppReport& r) { r.SetDataPipelineName("plNowhere"); },
         "Report 2001: TppReport: unknown pipeline \"plNowhere\""},
        {[](TppReport& r) { static_cast<TppDBText*>(r.FindComponent("dbtName"))->SetDataField("Nmae"); },
         "Report 2001: dbtName: pipeline \"plClient\" has no field \"Nmae\""},
        {[](TppReport& r) { static_cast<TppDBText*>(r.FindComponent("dbtName"))->SetDataPipelineName("plAgent"); },
         "Report 2001: dbtName: unknown pipeline \"plAgent\""},
        {[](TppReport& r) { static_cast<TppDBText*>(r.FindComponent("dbtName"))->SetDataField(""); },
         "Report 2001: dbtName: no field is named"},
        {[](TppReport& r) { r.AddGroup("Region")->SetUserName("grpRegion"); },
         "Report 2001: grpRegion: pipeline \"plClient\" has no field \"Region\""},
        {[](TppReport& r) {
             // TListReport makes a footer, so the band is there. The pipeline plAgent is not among
             // those given to the generator.
             TppSubReport* sub = r.FooterBand()->Add<TppSubReport>("subAgent");
             AddDBText(sub->ChildReport().AddBand(btDetail), "dbtAgent", "Phone")->SetDataPipelineName("plAgent");
         },
         "Report 2001: dbtAgent: unknown pipeline \"plAgent\""},
    };
    for (const TCase& c : cases)
    {
        // A new report for each case, because Break changes it and one fault would otherwise be
        // reported in place of the next.
        TListReport list(3);
        c.Break(list.Report);
        TppReportGenerator generator(list.Report, "2001");
        generator.SetPipelines({list.Clients.get()});
        try
        {
            generator.LayOut();
            ADD_FAILURE() << "no error: " << c.Message;
        }
        catch (const EReportError& e)
        {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_TRUE(generator.Pages().empty());
    }
}

// The end of a group shows only when the next record has another value, yet its footer must still
// print the last record of the old group. The rows are two of IRA and one of Annuity.
TEST(ReportGenerator, GroupFootersPrintWithTheGroupsLastRecord)
{
    TppReport report;
    auto p = MakePipeline("plAccounts", {"Category", "Name"},
                          {{{"Category", "IRA"}, {"Name", "a1"}},
                           {{"Category", "IRA"}, {"Name", "a2"}},
                           {{"Category", "Annuity"}, {"Name", "b1"}}});
    report.SetDataPipelineName("plAccounts");
    AddDBText(report.AddBand(btDetail), "dbtName", "Name");
    // The group is added after the detail band. The place of its header and footer on the page
    // comes from their kind, not from the order in which the bands were made.
    TppGroup* group = report.AddGroup("Category");
    AddDBText(group->HeaderBand(), "dbtHead", "Category");
    AddDBText(group->FooterBand(), "dbtLast", "Name");
    group->HeaderBand()->SetHeight(0.3);
    group->FooterBand()->SetHeight(0.3);

    TppReportGenerator generator(report, "1");
    generator.SetPipelines({p.get()});
    generator.LayOut();
    // The footer prints a2 and not b1, so its fields are read from the group's last record
    // although the break is already known. The last group is closed by the end of the data.
    EXPECT_EQ(Sequence(generator, {"dbtName", "dbtHead", "dbtLast"}),
              QStringList({"dbtHead:IRA", "dbtName:a1", "dbtName:a2", "dbtLast:a2", "dbtHead:Annuity", "dbtName:b1",
                           "dbtLast:b1"}));
    ASSERT_EQ(generator.Pages().size(), 1u);

    // Each group after the first on a new page.
    group->SetNewPage(true);
    // The same generator lays the report out once more. The second run starts from nothing: two
    // pages in all, not two added to the one before.
    generator.LayOut();
    ASSERT_EQ(generator.Pages().size(), 2u);
    EXPECT_EQ(Placed(generator, "dbtHead")[1].Page, 1);
    // The footer of the first group stays on the page of its records; the new page begins with the
    // header of the next group.
    EXPECT_EQ(Placed(generator, "dbtLast")[0].Page, 0);
}

TEST(ReportGenerator, ReprintsGroupHeadersOnFollowingPages)
{
    std::vector<TRow> rows;
    // All twelve records are of one group, so a second header can come only from the reprint.
    // Twelve inches of records do not fit in a page body of 10.5 inches, which forces the second
    // page.
    for (int i = 0; i < 12; ++i)
        rows.push_back({{"Category", "IRA"}, {"Name", QString::number(i)}});
    auto p = MakePipeline("plAccounts", {"Category", "Name"}, rows);
    TppReport report;
    report.SetDataPipelineName("plAccounts");
    report.AddBand(btDetail)->SetHeight(1);
    AddDBText(report.DetailBand(), "dbtName", "Name");
    TppGroup* group = report.AddGroup("Category");
    group->HeaderBand()->SetHeight(0.5);
    AddDBText(group->HeaderBand(), "dbtHead", "Category");
    group->SetReprintOnSubsequentPage(true);

    TppReportGenerator generator(report, "1");
    generator.SetPipelines({p.get()});
    generator.LayOut();
    ASSERT_EQ(generator.Pages().size(), 2u);
    const std::vector<TPlaced> heads = Placed(generator, "dbtHead");
    ASSERT_EQ(heads.size(), 2u);
    EXPECT_EQ(heads[1].Page, 1);
    // On the second page the header comes first, then the records.
    EXPECT_LT(heads[1].Rect.top(), Placed(generator, "dbtName").back().Rect.top());
}

// The header of a group may hold a sub-report with its own pipeline. When the header is printed
// again, that pipeline has to run again from its first record, or the cells of the second page
// would be missing.
TEST(ReportGenerator, AReprintedGroupHeaderLaysItsSubReportsCellsOutInColumns)
{
    // Twelve one-inch records under a group whose header is a row of three
    // header cells, laid across by a sub-report in columns.
    std::vector<TRow> rows;
    for (int i = 0; i < 12; ++i)
        rows.push_back({{"Category", "IRA"}, {"Name", QString::number(i)}});
    auto p = MakePipeline("plAccounts", {"Category", "Name"}, rows);
    auto cells = MakePipeline("plCells", {"Caption"},
                              {{{"Caption", "Year"}}, {{"Caption", "Income"}}, {{"Caption", "Balance"}}});
    // The sub-report has three columns at 0, 1.5 and 3 inches, filled from left to right, with one
    // record for each cell.
    const char* json = R"({"version":1,"report":{"pipeline":"plAccounts",
      "bands":[{"type":"Detail","height":1,"objects":[{"class":"TppDBText","name":"dbtName","field":"Name"}]}],
      "groups":[{"breakName":"Category","reprint":true,"header":{"height":0.3,"objects":[
        {"class":"TppSubReport","name":"subCells","top":0,"width":7,"height":0.2,
         "report":{"pipeline":"plCells","columns":{"count":3,"width":1,"positions":["0","1.5","3"],"traversal":"LeftToRight"},
           "bands":[{"type":"Detail","height":0.2,"objects":[
             {"class":"TppDBText","name":"dbtCell","field":"Caption","width":1}]}]}}]}}]}})";
    TppReport report;
    LoadReportTemplate(json, report, "1");
    TppReportGenerator generator(report, "1");
    generator.SetPipelines({p.get(), cells.get()});
    generator.LayOut();
    ASSERT_EQ(generator.Pages().size(), 2u);
    const std::vector<TPlaced> placed = Placed(generator, "dbtCell");
    // Three cells on each of two pages. Fewer would mean that the reprinted header came without
    // its sub-report.
    ASSERT_EQ(placed.size(), 6u);
    // On both pages the three cells stand side by side at their positions
    // (quarter-inch margins: 18 points), above the page's first record.
    for (int page = 0; page < 2; ++page)
    {
        SCOPED_TRACE(page);
        // The cells of a page follow each other in the list, so page 0 has items 0 to 2 and page 1
        // has items 3 to 5.
        const TPlaced* row = &placed[static_cast<std::size_t>(page * 3)];
        for (int c = 0; c < 3; ++c)
        {
            EXPECT_EQ(row[c].Page, page);
            EXPECT_DOUBLE_EQ(row[c].Rect.top(), row[0].Rect.top());
            // The column step of 1.5 inches is 108 points, so the cells start at 18, 126 and 234.
            EXPECT_DOUBLE_EQ(row[c].Rect.left(), 18 + 108 * c);
        }
        for (const TPlaced& name : Placed(generator, "dbtName"))
            if (name.Page == page)
            {
                // Compared with the page's first record alone, hence the break. It must not start
                // above the bottom of the cells, so the header has to take the sub-report's height
                // into account.
                EXPECT_GE(name.Rect.top(), row[0].Rect.bottom());
                break;
            }
    }
}

// A memo of 150 lines does not fit on one page. Its pieces together must give back the text line
// by line, and what stands below it in the band has to wait for the last piece.
TEST(ReportGenerator, StretchingMemoContinuesOnTheNextPages)
{
    TMemoReport notes(150, "after the memo");
    const QStringList& lines = notes.Lines;
    // Designed at 0.25 inch, just under the memo's bottom at 0.2, so it belongs to the objects
    // that move down as the memo grows.
    AddDBText(notes.Detail, "dbtAfter", "After", 0.25);
    TppBand* footer = notes.Report.AddBand(btFooter);
    footer->SetHeight(0.5);

    TppReportGenerator generator(notes.Report, "1");
    generator.SetPipelines({notes.Notes.get()});
    generator.LayOut();

    const std::vector<TPlaced> pieces = Placed(generator, "dbmNotes");
    ASSERT_GE(pieces.size(), 2u);
    QStringList printed;
    for (const TPlaced& piece : pieces)
    {
        // The lines of all pieces are put together again. The comparison below then shows that no
        // line was lost, repeated or cut in two at a page break.
        printed << piece.Text.split('\n');
        // Never into the footer: page 792 - margin 18 - footer 36.
        EXPECT_LE(piece.Rect.bottom(), 738 + 0.01) << "page " << piece.Page;
    }
    EXPECT_EQ(printed, lines);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(pieces[i].Page, static_cast<int>(i));
    // The text below the memo follows its last piece.
    const std::vector<TPlaced> after = Placed(generator, "dbtAfter");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].Page, pieces.back().Page);
    EXPECT_GE(after[0].Rect.top(), pieces.back().Rect.bottom() - 0.01);
}

TEST(ReportGenerator, DynamicBandsGrowAndShiftWhatLiesBelow)
{
    // Four lines in the first record and one in the second, so the same memo has to grow once and
    // then go back to its designed height.
    auto p = MakePipeline("plNotes", {"Notes"}, {{{"Notes", "one\ntwo\nthree\nfour"}}, {{"Notes", "one"}}});
    TppReport report;
    report.SetDataPipelineName("plNotes");
    TppBand* detail = report.AddBand(btDetail);
    detail->SetPrintHeight(phDynamic);
    detail->SetHeight(0.5);
    auto* memo = detail->Add<TppDBMemo>("dbmNotes");
    memo->SetDataField("Notes");
    memo->SetBounds(0, 0, 3, 0.2);
    memo->SetStretch(true);
    auto* below = detail->Add<TppLabel>("lblBelow");
    below->SetBounds(0, 0.25, 3, 0.2);
    auto* beside = detail->Add<TppLabel>("lblBeside");
    beside->SetBounds(4, 0.1, 3, 0.2);

    TppReportGenerator generator(report, "1");
    generator.SetPipelines({p.get()});
    generator.LayOut();
    const std::vector<TPlaced> memos = Placed(generator, "dbmNotes");
    const std::vector<TPlaced> belows = Placed(generator, "lblBelow");
    const std::vector<TPlaced> besides = Placed(generator, "lblBeside");
    ASSERT_EQ(memos.size(), 2u);
    // The line height is taken from the font in use, so the expected places fit the machine the
    // test runs on.
    const double lineHeight = ppLineSpacing(ppFont("Arial", 10), 72);
    // What four lines need beyond the designed 0.2 inch. If a line were 12 points high, that would
    // be 48 - 14.4 = 33.6 points.
    const double growth = std::max(0.0, 4 * lineHeight - 14.4);
    ASSERT_GT(growth, 0);
    EXPECT_NEAR(memos[0].Rect.height(), 4 * lineHeight, 0.01);
    EXPECT_NEAR(memos[1].Rect.height(), 14.4, 0.01) << "a memo never shrinks below its design height";
    // Below the four-line memo by as much as it grew; the label beside it
    // (above its bottom) stays.
    EXPECT_NEAR(belows[0].Rect.top() - memos[0].Rect.top(), 18 + growth, 0.01);
    // The label starts at 0.1 inch, higher than the memo's designed bottom of 0.2, so it does not
    // count as below it. It keeps its 7.2 points.
    EXPECT_NEAR(besides[0].Rect.top() - memos[0].Rect.top(), 7.2, 0.01);
    // The next record starts below the grown band.
    EXPECT_NEAR(memos[1].Rect.top() - memos[0].Rect.top(), std::max(36.0, 18 + growth + 14.4), 0.01);
}

// Five records in three columns, first filled across and then down. The same report and generator
// serve for both runs.
TEST(ReportGenerator, ColumnsAcrossAndDown)
{
    std::vector<TRow> rows;
    for (int i = 1; i <= 5; ++i)
        rows.push_back({{"Year", 2025 + i}});
    auto p = MakePipeline("plYears", {"Year"}, rows);
    TppReport report;   // quarter-inch margins: 18 points
    report.SetDataPipelineName("plYears");
    report.SetColumnCount(3);
    report.SetColumnWidth(2);
    // Positions are counted from the left margin: 0, 2.5 and 5 inches become 18, 198 and 378
    // points.
    report.SetColumnPositions({"0", "2.5", "5"});
    report.SetColumnTraversal(ctLeftToRight);
    report.AddBand(btDetail)->SetHeight(0.5);
    AddDBText(report.DetailBand(), "dbtYear", "Year")->SetWidth(1.5);
    report.AddBand(btSummary)->Add<TppLabel>("lblEnd")->SetCaption("End of the list");

    TppReportGenerator generator(report, "1");
    generator.SetPipelines({p.get()});
    generator.LayOut();
    std::vector<TPlaced> years = Placed(generator, "dbtYear");
    ASSERT_EQ(years.size(), 5u);
    // Three records fill the first row and two start the second, which lies one band height of 36
    // points lower. The summary then stands at 54 + 36 = 90, though the second row is not full.
    const double xs[] = {18, 18 + 180, 18 + 360, 18, 18 + 180};
    const double ys[] = {18, 18, 18, 54, 54};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_DOUBLE_EQ(years[i].Rect.left(), xs[i]) << i;
        EXPECT_DOUBLE_EQ(years[i].Rect.top(), ys[i]) << i;
    }
    // The summary comes below the last row.
    EXPECT_DOUBLE_EQ(Placed(generator, "lblEnd")[0].Rect.top(), 90);

    // Down first: a 0.5-inch page body holds one record per column.
    report.SetColumnTraversal(ctTopToBottom);
    // Less the two margins of 0.25, this leaves 0.7 inch, room for one record of 0.5 inch but not
    // for two. So every further record goes to the next column and, after three, to the next page.
    report.PrinterSetup().PaperHeight = 1.2;
    report.PrinterSetup().MarginTop = report.PrinterSetup().MarginBottom = 0.25;
    generator.LayOut();
    years = Placed(generator, "dbtYear");
    ASSERT_EQ(years.size(), 5u);
    // Three records on the first page and two on the second. The space left under the columns does
    // not hold the summary, so it takes a third page.
    EXPECT_EQ(generator.Pages().size(), 3u) << "the summary goes on a page of its own";
    EXPECT_DOUBLE_EQ(years[1].Rect.left(), 198);
    EXPECT_DOUBLE_EQ(years[1].Rect.top(), 18);
    EXPECT_EQ(years[3].Page, 1);
    EXPECT_DOUBLE_EQ(years[3].Rect.left(), 18);
}

// A report whose detail holds nothing but sections: a cover of one page, an income part of two
// landscape pages and a disclaimer with page numbers of its own.
TEST(ReportGenerator, SectionsStartPagesWithTheirOwnSetupAndBookmarks)
{
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    // The parent's band has no height, so all the pages come from the sections in it.
    detail->SetHeight(0);
    // Builds a section with its text, which becomes the bookmark title, its own page setup, a
    // detail with one label every two inches and a footer with the page number.
    auto addSection = [&](const QString& aName, const QString& aText, int aLabels, TppOrientation aOrientation) {
        TppSubReport* sub = detail->Add<TppSubReport>(aName);
        sub->SetPrintBehavior(pbSection);
        sub->SetText(aText);
        TppChildReport& child = sub->ChildReport();
        child.SetUserName(aName + "Report");
        child.PrinterSetup().Orientation = aOrientation;
        TppBand* childDetail = child.AddBand(btDetail);
        // Six labels make 12 inches. A landscape page has 8.5 inches less two margins of 0.25,
        // that is 8, so the income section takes two pages.
        childDetail->SetHeight(aLabels * 2.0);   // two inches a label
        for (int i = 0; i < aLabels; ++i)
        {
            auto* label = childDetail->Add<TppLabel>(aName + "Label");
            label->SetTop(i * 2.0);
            label->SetCaption(QString::number(i));
        }
        TppBand* footer = child.AddBand(btFooter);
        footer->Add<TppSystemVariable>(aName + "Page")->SetVarType(vtPageSetDesc);
        return sub;
    };
    addSection("subCover", "Cover Page", 1, poPortrait);
    TppSubReport* income = addSection("subIncome", "Income", 6, poLandscape);   // 12 inches: two pages
    addSection("subDisclaimer", "Disclaimer", 1, poPortrait)->SetResetPageNo(true);

    TppReportGenerator generator(report, "1");
    generator.LayOut();
    ASSERT_EQ(generator.Pages().size(), 4u);
    ASSERT_EQ(generator.Bookmarks().size(), 3u);
    EXPECT_EQ(generator.Bookmarks()[0].Title, "Cover Page");
    EXPECT_EQ(generator.Bookmarks()[0].PageIndex, 0);
    EXPECT_EQ(generator.Bookmarks()[1].Title, "Income");
    EXPECT_EQ(generator.Bookmarks()[1].PageIndex, 1);
    // Bookmarks hold the index within the whole document. They do not start again when a section
    // resets its page numbers, so the disclaimer is at 3.
    EXPECT_EQ(generator.Bookmarks()[2].PageIndex, 3);
    EXPECT_EQ(generator.Pages()[1].Width, 792) << "landscape section";
    EXPECT_EQ(generator.Pages()[3].Width, 612);
    // The total counts the pages up to the reset: one of the cover and two of the income part. The
    // disclaimer starts a new count and is page 1 of 1.
    EXPECT_EQ(TextsOf(generator, "subIncomePage"), QStringList({"Page 2 of 3", "Page 3 of 3"}));
    EXPECT_EQ(TextsOf(generator, "subDisclaimerPage"), QStringList({"Page 1 of 1"}));
    (void)income;
}

// For each master record the sub-report starts its own pipeline again. The detail values name both
// record indexes, so the sequence shows which master record each of them was read under.
TEST(ReportGenerator, ChildSubReportsFollowTheirMaster)
{
    auto master = MakePipeline("plMaster", {"Name"}, {{{"Name", "Jane"}}, {{"Name", "John"}}});
    auto detail = std::make_unique<TppJITPipeline>("plAccounts", 2);
    detail->DefineField("Account");
    TppJITPipeline* rawDetail = detail.get();
    int firsts = 0;
    // Reads the master through the pipeline's own link, which the generator has to set before the
    // first field is asked for. Without a link the text would start with -1.
    detail->OnGetFieldValue = [&, rawDetail](const QString&) {
        TppDataPipeline* m = rawDetail->MasterDataPipeline();
        return QVariant(QString("%1-%2").arg(m ? m->RecordIndex() : -1).arg(rawDetail->RecordIndex()));
    };

    const char* json = R"({"version":1,"report":{"pipeline":"plMaster","bands":[
      {"type":"Detail","height":0.3,"printHeight":"Dynamic","objects":[
        {"class":"TppDBText","name":"dbtName","field":"Name"},
        {"class":"TppSubReport","name":"subAccounts","top":0.25,"width":7,"height":0.1,
         "report":{"pipeline":"plAccounts","masterPipeline":"plMaster","bands":[
           {"type":"Detail","height":0.2,"objects":[{"class":"TppDBText","name":"dbtAccount","field":"Account"}]}]}}]}]}})";
    TppReport report;
    LoadReportTemplate(json, report, "1");
    TTestEventHost host;
    // An event on the child report itself. It is counted once for each of the two master records,
    // not once for each of the four detail records.
    host.On(ppFindSubReport(report, "subAccounts")->ChildReport(), "BeforePrint", [&](TppCommunicator&) { ++firsts; });
    TppReportGenerator generator(report, "1");
    generator.SetPipelines({master.get(), detail.get()});
    generator.SetEventHost(&host);
    generator.LayOut();

    EXPECT_EQ(detail->MasterDataPipeline(), master.get());
    // The second part of the numbers goes back to 0 under John, so the detail pipeline was rewound
    // for the second master record.
    EXPECT_EQ(Sequence(generator, {"dbtName", "dbtAccount"}),
              QStringList({"dbtName:Jane", "dbtAccount:0-0", "dbtAccount:0-1", "dbtName:John", "dbtAccount:1-0",
                           "dbtAccount:1-1"}));
    EXPECT_EQ(firsts, 2);
    // In place: the accounts start at the sub-report's top (0.25 inch =
    // 18 points below the name) and the next master record below them.
    const std::vector<TPlaced> names = Placed(generator, "dbtName");
    const std::vector<TPlaced> accounts = Placed(generator, "dbtAccount");
    EXPECT_DOUBLE_EQ(accounts[0].Rect.top() - names[0].Rect.top(), 18);
    // The last account band is 0.2 inch high, 14.4 points. The dynamic detail band has grown down
    // to its end, and the next master record follows without a gap.
    EXPECT_DOUBLE_EQ(names[1].Rect.top(), accounts[1].Rect.top() + 14.4);
}

// Handlers change the band, a label and a variable while the report is printed, and the last part
// shows what becomes of an error thrown by one of them.
TEST(ReportGenerator, RunsEventsThroughTheHost)
{
    TListReport list(3);
    TppReport& r = list.Report;
    auto* total = r.FooterBand()->Add<TppVariable>("varCount");
    total->SetDisplayFormat("#,0");
    auto* note = r.DetailBand()->Add<TppLabel>("lblNote");
    note->SetTop(0.5);

    TTestEventHost host;
    int count = 0;
    // The name is part of the key under which the handler is stored, so it is given before On is
    // called.
    r.DetailBand()->SetUserName("detail");
    host.On(*r.DetailBand(), "BeforePrint", [&](TppCommunicator& band) {
        // Counts the records, hidden or not. The third value would be wrong if a hidden band did
        // not run its own event.
        ++count;
        // The second record's band is hidden.
        static_cast<TppBand&>(band).SetVisible(count != 2);
    });
    // Runs after the band's event for the same record, so it finds the count already raised: "#1"
    // for the first record and "#3" for the third.
    host.On(*note, "OnPrint",
            [&](TppCommunicator& c) { static_cast<TppLabel&>(c).SetCaption(QString("#%1").arg(count)); });
    // Calculated when the footer prints, after the three records: 3 * 1000, shown as "3,000" by
    // the display format.
    host.On(*total, "OnCalc", [&](TppCommunicator& c) { static_cast<TppVariable&>(c).SetValue(count * 1000); });

    TppReportGenerator generator(r, "9");
    generator.SetPipelines({list.Clients.get()});
    generator.SetEventHost(&host);
    generator.LayOut();

    EXPECT_EQ(host.Prepared, 1);
    EXPECT_EQ(host.PreparedReport, &r);
    EXPECT_EQ(host.PreparedPipelines, 1u);
    EXPECT_EQ(TextsOf(generator, "dbtName"), QStringList({"Client 1", "Client 3"}));
    EXPECT_EQ(TextsOf(generator, "lblNote"), QStringList({"#1", "#3"}));
    EXPECT_EQ(TextsOf(generator, "varCount"), QStringList({"3,000"}));
    // Objects without code are never asked for.
    EXPECT_FALSE(host.Calls.contains("dbtname.onprint"));

    // A failing event stops the report with the object and event named.
    host.On(*note, "OnPrint", [](TppCommunicator&) -> void { throw Exception("Undeclared identifier: Captoin"); });
    // The count goes on from 3 in this second run, so the first record has 4 and its band is
    // visible. That is needed for the label's event to run and throw.
    try
    {
        generator.LayOut();
        ADD_FAILURE() << "no error";
    }
    catch (const EReportError& e)
    {
        // The handler threw a plain Exception. The generator turns it into a report error and puts
        // the report number, the object and the event in front of the text.
        EXPECT_EQ(e.Message(), "Report 9: lblNote.OnPrint: Undeclared identifier: Captoin");
    }
    // The pages of the successful first run are gone as well, so a failed layout cannot be taken
    // for the one before.
    EXPECT_TRUE(generator.Pages().empty());
}

// A page left with nothing but the header, footer and background (a
// closing band of empty texts and a rule that found no room on the page
// before) is not printed; the pages keep their numbers and the sections
// their pages.
TEST(ReportGenerator, APageWithNothingOfItsOwnIsDropped)
{
    // Two inches of paper less the margins leave 1.5, and the header and footer take 0.5 of them.
    // The 1-inch detail fills the rest exactly, so the summary has to start a second page.
    TppReport report;
    report.PrinterSetup().PaperHeight = 2;
    report.PrinterSetup().MarginTop = report.PrinterSetup().MarginBottom = 0.25;
    report.AddBand(btHeader)->Add<TppLabel>("lblHeader")->SetCaption("Year by Year");
    report.Band(btHeader)->SetHeight(0.25);
    auto* footer = report.AddBand(btFooter);
    footer->SetHeight(0.25);
    footer->Add<TppSystemVariable>("svPage")->SetVarType(vtPageSetDesc);
    report.AddBand(btDetail)->SetHeight(1.0);
    report.DetailBand()->Add<TppLabel>("lblRow")->SetCaption("All the rows");
    auto* summary = report.AddBand(btSummary);
    summary->SetHeight(0.5);
    // Neither a label without text nor a line counts as content of its own, so the second page
    // holds nothing that would keep it.
    summary->Add<TppLabel>("lblEmpty");   // an empty memo or label
    summary->Add<TppLine>("linRule");
    TppReportGenerator generator(report, "1");
    generator.LayOut();
    ASSERT_EQ(generator.Pages().size(), 1u) << "the summary's page had nothing to show";
    // The total is that of the pages that remain, not of those that were started.
    EXPECT_EQ(Placed(generator, "svPage")[0].Text, "Page 1 of 1");

    // With something to say, the summary keeps its page.
    summary->Add<TppLabel>("lblTotal")->SetCaption("Total");
    // One label with a caption is enough: the same layout now keeps the second page, and both
    // footers count two.
    generator.LayOut();
    ASSERT_EQ(generator.Pages().size(), 2u);
    EXPECT_EQ(Placed(generator, "lblTotal")[0].Page, 1);
    EXPECT_EQ(Placed(generator, "svPage")[1].Text, "Page 2 of 2");
}

// Covers the order of the bands on one page, bands that ask for a page of their own, and the
// difference between a report without a pipeline and one whose pipeline has no records.
TEST(ReportGenerator, TitleSummaryPageStyleAndReportsWithoutData)
{
    TppReport report;
    report.AddBand(btHeader)->Add<TppLabel>("lblHeader");
    report.Band(btHeader)->SetHeight(0.5);
    report.AddBand(btTitle)->Add<TppLabel>("lblTitle");
    report.AddBand(btDetail)->Add<TppLabel>("lblDetail")->SetCaption("Detail");
    report.AddBand(btSummary)->Add<TppLabel>("lblSummary")->SetCaption("Summary");
    auto* style = report.AddBand(btPageStyle)->Add<TppShape>("shpBorder");
    // As large as the whole letter page. Page style objects are measured from the corner of the
    // paper, where other bands start at the margin.
    style->SetBounds(0, 0, 8.5, 11);

    TppReportGenerator generator(report, "1");
    generator.LayOut();
    ASSERT_EQ(generator.Pages().size(), 1u);
    // Without a pipeline the detail prints once; the page style is drawn
    // first, from the page's corner; the title follows the header.
    EXPECT_EQ(Sequence(generator, {"shpBorder", "lblHeader", "lblTitle", "lblDetail", "lblSummary"}).size(), 5);
    EXPECT_EQ(generator.Pages()[0].Items.front().UserName, "shpBorder");
    EXPECT_DOUBLE_EQ(Placed(generator, "shpBorder")[0].Rect.top(), 0);
    // The top margin of 18 points and the header of 0.5 inch, 36 points.
    EXPECT_DOUBLE_EQ(Placed(generator, "lblTitle")[0].Rect.top(), 18 + 36);

    // A title that stands alone; a summary on a page of its own.
    report.TitleBand()->SetNewPage(true);
    report.SummaryBand()->SetNewPage(true);
    generator.LayOut();
    // The title, the detail and the summary each have a page. The detail moved to page 1 because
    // the title kept the first page to itself.
    ASSERT_EQ(generator.Pages().size(), 3u);
    EXPECT_EQ(Placed(generator, "lblDetail")[0].Page, 1);
    EXPECT_EQ(Placed(generator, "lblSummary")[0].Page, 2);
    // The title still prints once, although there are now three pages.
    EXPECT_EQ(Placed(generator, "lblTitle").size(), 1u);

    // A pipeline without records prints no detail, and still one page.
    auto empty = MakePipeline("plNone", {"X"}, {});
    TppReport bare;
    bare.SetDataPipelineName("plNone");
    bare.AddBand(btDetail)->Add<TppLabel>("lblDetail");
    TppReportGenerator bareGenerator(bare, "1");
    bareGenerator.SetPipelines({empty.get()});
    bareGenerator.LayOut();
    ASSERT_EQ(bareGenerator.Pages().size(), 1u);
    // The page is there but empty. Without a pipeline the same band would have printed once, as
    // above.
    EXPECT_TRUE(bareGenerator.Pages()[0].Items.empty());
}

TEST(ReportGenerator, CancelStopsWithNoPages)
{
    TListReport list(50);
    TppReportGenerator generator(list.Report, "1");
    generator.SetPipelines({list.Clients.get()});
    int polls = 0;
    // Answers no ten times and yes from the eleventh poll on. Fifty records need seven pages, so
    // the report is far from done at that point.
    generator.OnCancel = [&] { return ++polls > 10; };
    generator.LayOut();
    // A cancel is no error: LayOut returns normally, the flag tells what happened, and the pages
    // laid out so far are thrown away.
    EXPECT_TRUE(generator.Cancelled());
    EXPECT_TRUE(generator.Pages().empty());
}

// Three ways for a picture to get onto the page: asked for by name while printing, drawn by an
// event on a canvas, or set into an image object before the band prints.
TEST(ReportGenerator, NamedGraphicsAndPaintBoxes)
{
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    detail->SetHeight(3);
    auto* chart = detail->Add<TppDrawImage>("chrtIncome");
    chart->SetBounds(0, 0, 2, 1);
    auto* box = detail->Add<TppPaintBox>("pbCircle");
    box->SetBounds(3, 0, 1, 1);
    auto* live = detail->Add<TppImage>("imgLiveChart");
    live->SetBounds(5, 0, 1, 1);

    QString askedName;
    QRect askedRect;
    TppReportGenerator generator(report, "1");
    // Asks the program for a graphic by name. The list has one entry, the TppDrawImage: the paint
    // box and the plain image are not asked for this way.
    generator.OnGetReportGraphics = [&](TPELXReportGraphics& aGraphics) {
        ASSERT_EQ(aGraphics.Count(), 1);
        TPELXReportGraphic* g = aGraphics[0];
        askedName = g->ChartName();
        askedRect = g->Rect();
        // A little larger than the 192 by 96 pixels asked for. The item on the page still has the
        // size of the object, as checked below.
        QImage bitmap(200, 100, QImage::Format_ARGB32);
        bitmap.fill(Qt::blue);
        g->AssignGraphic(bitmap);
    };
    TTestEventHost host;
    host.On(*box, "OnPrint", [](TppCommunicator& c) {
        // The canvas exists while the event runs. The pointer must not be kept, since the paint
        // box gives null once the layout is done.
        QPainter* canvas = static_cast<TppPaintBox&>(c).Canvas();
        ASSERT_TRUE(canvas);
        canvas->drawEllipse(QRect(1, 1, 90, 90));
    });
    generator.SetEventHost(&host);
    // The band hook fills an image before the band is measured.
    std::vector<QString> hookedBands;
    generator.OnBandBeforePrint = [&](TppBand& aBand) {
        hookedBands.push_back(aBand.ClassName());
        QImage green(10, 10, QImage::Format_ARGB32);
        green.fill(Qt::green);
        // Finds the image through the band's report. The picture set here is already used for the
        // band that is about to print.
        static_cast<TppImage*>(aBand.Report()->FindComponent("imgLiveChart"))->SetPicture(green);
    };
    generator.LayOut();

    EXPECT_EQ(hookedBands, std::vector<QString>({"TppDetailBand"}));
    ASSERT_EQ(Placed(generator, "imgLiveChart").size(), 1u);
    // 5 inches are 360 points, plus the margin of 18. The size is one inch each way, whatever the
    // size of the picture.
    EXPECT_EQ(Placed(generator, "imgLiveChart")[0].Rect, QRectF(378, 18, 72, 72));
    EXPECT_EQ(askedName, "chrtIncome");
    EXPECT_EQ(askedRect, RectFromEdges(0, 0, 192, 96)) << "screen pixels";
    const TppDrawItem* image = nullptr;
    const TppDrawItem* picture = nullptr;
    for (const TppDrawItem& item : generator.Pages().at(0).Items)
    {
        if (item.UserName == "chrtIncome")
            image = &item;
        if (item.UserName == "pbCircle")
            picture = &item;
    }
    ASSERT_TRUE(image && picture);
    EXPECT_EQ(image->Kind, dkImage);
    EXPECT_EQ(image->Image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(image->Rect, QRectF(18, 18, 144, 72));
    EXPECT_EQ(picture->Kind, dkPicture);
    // One inch at 96 pixels. The ellipse drawn covers less than that, so the picture takes its
    // bounds from the box and not from what was drawn.
    EXPECT_EQ(picture->Picture.boundingRect(), QRect(0, 0, 96, 96));
    EXPECT_EQ(box->Canvas(), nullptr) << "the canvas lives only during the event";
}

TEST(ReportGenerator, WritesTheDisplayListAndItsPdf)
{
    TListReport list(20);
    // TListReport has no summary band, and this one is added for the section. Had it one already,
    // the pointer would stay null and the next line would end the test.
    TppSubReport* section =
        list.Report.SummaryBand() ? nullptr : list.Report.AddBand(btSummary)->Add<TppSubReport>("subEnd");
    ASSERT_TRUE(section);
    section->SetPrintBehavior(pbSection);
    section->SetText("Disclosures");
    section->ChildReport().AddBand(btDetail)->Add<TppLabel>("lblEnd")->SetCaption("End of report");
    TppReportGenerator generator(list.Report, "2001");
    generator.SetPipelines({list.Clients.get()});
    TReportDocument document;
    // Lays the report out and writes it into the document in one call, where other tests call
    // LayOut alone and look at the generator's pages.
    generator.Generate(document);

    // Three pages of records, and one more for the section at the end.
    ASSERT_EQ(document.PageCount(), 4);
    EXPECT_EQ(document.Page(0).Size(), QSizeF(612, 792));
    bool found = false;
    // The text is compared whole, so "Client 10" does not count as "Client 1". The operation has
    // to stand where the layout put it: the margin of 36 from the left, and margin plus header
    // from the top.
    for (const TReportDrawOp& op : document.Page(0).Ops())
        if (op.Kind == TReportDrawKind::Text && op.Text == "Client 1")
        {
            found = true;
            EXPECT_EQ(op.Rect.topLeft(), QPointF(36, 108));
            EXPECT_EQ(op.Font.pointSizeF(), 10);
        }
    EXPECT_TRUE(found);
    ASSERT_EQ(document.Bookmarks().size(), 1u);
    EXPECT_EQ(document.Bookmarks()[0].Title, "Disclosures");
    EXPECT_EQ(document.Bookmarks()[0].PageIndex, 3);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("list.pdf");
    WriteReportPdf(document, path);
    const QString text = PdfText(path);
    // An empty text is taken to mean that the tool is not there. Everything before this line has
    // been checked by then, so just the part about the file is skipped.
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains("Client 20"));
    EXPECT_TRUE(text.contains("End of report"));
    EXPECT_TRUE(text.contains("Page 2 of 4"));
}

TEST(ReportGenerator, RichTextStretchesOverPages)
{
    // The font size in RTF is given in half points, so fs20 is 10 points. Of the two spaces after
    // b0 in each paragraph, the first ends the control word and the second is printed.
    QString rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 1; i <= 120; ++i)
        rtf += QString("\\b Paragraph %1\\b0  of the disclaimer text.\\par ").arg(i);
    rtf += "}";
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    detail->SetPrintHeight(phDynamic);
    auto* rich = detail->Add<TppRichText>("rtfDisclaimer");
    rich->SetRichText(rtf);
    rich->SetBounds(0, 0, 8, 0.5);
    rich->SetStretch(true);
    TppReportGenerator generator(report, "1450");
    TReportDocument document;
    generator.Generate(document);

    ASSERT_GE(generator.Pages().size(), 2u);
    EXPECT_EQ(rich->PlainText().count("Paragraph"), 120);
    // The height shown so far, the top of the last piece and the height of the whole text. The top
    // starts at -1 so that a first piece at 0 counts as further down.
    double shown = 0;
    double lastTop = -1;
    double docHeight = 0;
    for (const TppLayoutPage& page : generator.Pages())
        for (const TppDrawItem& item : page.Items)
            if (item.UserName == "rtfDisclaimer")
            {
                ASSERT_TRUE(item.Document);
                EXPECT_GT(item.DocumentTop, lastTop);
                // Equal to the end of the last piece within a hundredth of a point: no strip of
                // the text is left out between two pages, and none is shown twice.
                EXPECT_NEAR(item.DocumentTop, shown, 0.01) << "each piece starts where the last ended";
                EXPECT_LE(item.Rect.bottom(), 792 - 18 + 0.01);
                lastTop = item.DocumentTop;
                shown = item.DocumentTop + item.Rect.height();
                docHeight = item.Document->size().height();
            }
    // The pieces together are as high as the document, so the text was printed to its end.
    EXPECT_NEAR(shown, docHeight, 0.01);
    QTemporaryDir dir;
    const QString path = dir.filePath("rich.pdf");
    WriteReportPdf(document, path);
    const QString text = PdfText(path);
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    // The word "of" after the number keeps "Paragraph 1" from matching 10 or 100. A count of 1
    // also shows that what was cut off at a page's end is not in the file a second time.
    for (int i : {1, 60, 120})
        EXPECT_EQ(text.count(QString("Paragraph %1 of").arg(i)), 1) << i;
}

// Here the real script host runs the code of a template. The global Count is set to 0 by the
// report's event, raised by each record and read by the summary.
TEST(ReportGenerator, RunsTemplateEventCodeOnTheScriptEngine)
{
    const char* json = R"json({"version":1,"report":{"pipeline":"plClient",
      "globalCode":"var Count: Integer;",
      "events":{"BeforePrint":"Count := 0;"},
      "bands":[
        {"type":"Detail","height":0.3,"events":{"BeforePrint":"Count := Count + 1;"},"objects":[
          {"class":"TppLabel","name":"lblGreeting","width":4,
           "events":{"OnPrint":"lblGreeting.Caption := 'Dear ' + plClient['Name'];"}}]},
        {"type":"Summary","objects":[
          {"class":"TppVariable","name":"varCount","displayFormat":"#,0",
           "events":{"OnCalc":"Value := Count * 1000;"}},
          {"class":"TppVariable","name":"varHalf","top":0.2,"expression":"HalfOf(Count)"}]}]}})json";
    // A registered template function, called from an expression.
    struct THalfOf : TraSystemFunction
    {
        QString GetSignature() const override { return "function HalfOf(aValue: double): double;"; }
        void ExecuteFunction(TraParamList& aParams) override { aParams.SetResult(aParams.GetFloat(0) / 2); }
    };
    // This registry belongs to the whole program and not to the test, so the function has to be
    // taken out again at the end.
    GetReportFunctions().Register<THalfOf>("HalfOf", "THalfOf");
    // Its destructor removes the function on every way out of the test, also when an ASSERT
    // returns early.
    struct TUnregister
    {
        ~TUnregister() { GetReportFunctions().Unregister("HalfOf"); }
    } unregister;

    TppReport report;
    LoadReportTemplate(json, report, "2003");
    auto* half = dynamic_cast<TppVariable*>(report.FindComponent("varHalf"));
    ASSERT_TRUE(half);
    EXPECT_EQ(half->Expression(), "HalfOf(Count)");
    // The expression survives loading and saving, so a template can be written back without losing
    // it.
    EXPECT_TRUE(SaveReportTemplate(report).contains("\"expression\": \"HalfOf(Count)\""));
    // Just its pipeline of three clients is used. The report that prints is the one loaded from
    // the template.
    TListReport list(3);
    TReportScriptHost host("2003");
    TppReportGenerator generator(report, "2003");
    generator.SetPipelines({list.Clients.get()});
    generator.SetEventHost(&host);
    generator.LayOut();
    EXPECT_EQ(TextsOf(generator, "lblGreeting"), QStringList({"Dear Client 1", "Dear Client 2", "Dear Client 3"}));
    EXPECT_EQ(TextsOf(generator, "varCount"), QStringList({"3,000"}));
    // HalfOf gets the Count of 3 from the expression and answers 3 / 2. The global is still alive
    // when the summary prints.
    EXPECT_EQ(TextsOf(generator, "varHalf"), QStringList({"1.5"}));
}

// A text that cannot start on the rest of a page has to move on as a whole, and one that fits on
// no page must still print, or the layout would go on asking for new pages without end.
TEST(ReportGenerator, TextsThatDoNotStartOnTheirPageMoveOnAndNeverStall)
{
    // A page body of 108 points; a title of 100 leaves 8, less than a line.
    auto build = [](TppReport& aReport, TppComponent* aText) {
        // Two inches of paper are 144 points, less two margins of 18. The title is made 100 points
        // high and the text follows in a dynamic detail band.
        aReport.PrinterSetup().PaperHeight = 2;
        TppBand* title = aReport.AddBand(btTitle);
        title->SetHeight(100.0 / 72);
        TppBand* detail = aReport.AddBand(btDetail);
        detail->SetPrintHeight(phDynamic);
        detail->SetHeight(0.1);
        aText->SetBounds(0, 0, 6, 0.1);
        aText->SetStretch(true);
        // The band takes over the object here. The callers make it with new and keep a plain
        // pointer, which stays good as long as their report does.
        detail->Add(std::unique_ptr<TppComponent>(aText));
    };
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QString("Line %1").arg(i);

    TppReport memoReport;
    auto* memo = new TppMemo;
    memo->SetUserName("mmo");
    memo->SetLines(lines);
    build(memoReport, memo);
    TppReportGenerator memoGenerator(memoReport, "1");
    memoGenerator.LayOut();
    QStringList printed;
    for (const TPlaced& piece : Placed(memoGenerator, "mmo"))
    {
        EXPECT_GE(piece.Page, 1) << "not one line fitted on the title's page";
        // The paper's 144 points less the bottom margin of 18.
        EXPECT_LE(piece.Rect.bottom(), 144 - 18 + 0.01);
        printed << piece.Text.split('\n');
    }
    EXPECT_EQ(printed, lines);

    TppReport richReport;
    auto* rich = new TppRichText;
    rich->SetUserName("rtf");
    // Plain lines without any RTF marks are given to the rich text. The rules checked are the same
    // as for the memo: not on the title's page, and not into the margin.
    rich->SetRichText(lines.join('\n'));
    build(richReport, rich);
    TppReportGenerator richGenerator(richReport, "1");
    richGenerator.LayOut();
    const std::vector<TPlaced> pieces = Placed(richGenerator, "rtf");
    ASSERT_GE(pieces.size(), 2u);
    EXPECT_GE(pieces.front().Page, 1);
    for (const TPlaced& piece : pieces)
        EXPECT_LE(piece.Rect.bottom(), 144 - 18 + 0.01);

    // A line taller than the whole page still prints, one line a page.
    TppReport hugeReport;
    auto* huge = new TppMemo;
    huge->SetUserName("mmoHuge");
    huge->SetLines({"A", "B", "C"});
    // A line of this font is higher than the 108 points of a whole page. Waiting for a page with
    // enough room would never end, so each line is placed although it does not fit.
    huge->Font().Size = 200;
    build(hugeReport, huge);
    TppReportGenerator hugeGenerator(hugeReport, "1");
    hugeGenerator.LayOut();
    EXPECT_EQ(TextsOf(hugeGenerator, "mmoHuge"), QStringList({"A", "B", "C"}));
}

TEST(ReportGenerator, PositionsThatAreNoNumbersLeaveTheObjectOut)
{
    TListReport list(3);
    TTestEventHost host;
    auto* bad = list.Report.DetailBand()->Add<TppLabel>("lblBad");
    // The event gives the label a top that is no number and a negative width. It is left out
    // without an error, and the rest of the record still prints.
    host.On(*bad, "OnPrint", [](TppCommunicator& c) {
        auto& label = static_cast<TppLabel&>(c);
        label.SetTop(std::nan(""));
        label.SetWidth(-1);
    });
    host.On(*list.Report.DetailBand(), "BeforePrint",
            [](TppCommunicator& c) { static_cast<TppBand&>(c).SetHeight(std::numeric_limits<double>::infinity()); });
    TppReportGenerator generator(list.Report, "1");
    generator.SetPipelines({list.Clients.get()});
    generator.SetEventHost(&host);
    generator.LayOut();
    EXPECT_TRUE(Placed(generator, "lblBad").empty());
    EXPECT_EQ(TextsOf(generator, "dbtName"), QStringList({"Client 1", "Client 2", "Client 3"}));
    for (const TppLayoutPage& page : generator.Pages())
        for (const TppDrawItem& item : page.Items)
            EXPECT_TRUE(std::isfinite(item.Rect.top())) << item.UserName.toStdString();
}

// A sub-report printed in place brings its own header, title, summary and footer into the parent's
// band. The second half limits it to its designed height.
TEST(ReportGenerator, SubReportsInPlaceLeadAndCloseWithTheirBandsAndFixedOnesClip)
{
    auto years =
        MakePipeline("plYears", {"Year"},
                     {{{"Year", 2026}}, {{"Year", 2027}}, {{"Year", 2028}}, {{"Year", 2029}}, {{"Year", 2030}}});
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    detail->SetHeight(0.25);
    detail->Add<TppLabel>("lblBefore");
    TppSubReport* sub = detail->Add<TppSubReport>("subYears");
    sub->SetBounds(0, 0.25, 4, 0.5);
    TppChildReport& child = sub->ChildReport();
    child.SetDataPipelineName("plYears");
    for (TppBandType type : {btHeader, btTitle, btSummary, btFooter})
    {
        // The names end in the number of the band type, so the sequence below shows 1 for the
        // header, 0 for the title, 7 for the summary and 8 for the footer.
        TppBand* band = child.AddBand(type);
        band->SetHeight(0.2);
        band->Add<TppLabel>(QString("lblBand%1").arg(type))->SetCaption(band->ClassName());
    }
    child.AddBand(btDetail)->SetHeight(0.2);
    AddDBText(child.DetailBand(), "dbtYear", "Year");
    report.AddBand(btSummary)->Add<TppLabel>("lblAfter");
    // Below the sub-report in its band: follows it.
    detail->SetHeight(1);
    detail->Add<TppLabel>("lblBelow")->SetTop(0.8);

    TppReportGenerator generator(report, "1");
    generator.SetPipelines({years.get()});
    generator.LayOut();
    // 0.05 inch below the sub-report's last band (it ends 18 + 18 + 9 x
    // 14.4 points down).
    ASSERT_EQ(Placed(generator, "lblBelow").size(), 1u);
    // Nine bands, five years and four others, of 14.4 points make 129.6. With the margin, the
    // sub-report's top and the gap of 3.6 the label lands at 169.2.
    EXPECT_NEAR(Placed(generator, "lblBelow")[0].Rect.top(), 18 + 18 + 9 * 14.4 + 3.6, 0.01);
    QStringList names{"lblBefore", "dbtYear", "lblAfter"};
    for (TppBandType type : {btHeader, btTitle, btSummary, btFooter})
        names << QString("lblBand%1").arg(type);
    // The header comes before the title, as in a main report, and the child's summary before its
    // footer, all between the parent's own two labels.
    EXPECT_EQ(Sequence(generator, names),
              QStringList({"lblBefore:", "lblBand1:TppHeaderBand", "lblBand0:TppTitleBand", "dbtYear:2026",
                           "dbtYear:2027", "dbtYear:2028", "dbtYear:2029", "dbtYear:2030", "lblBand7:TppSummaryBand",
                           "lblBand8:TppFooterBand", "lblAfter:"}));
    // The parent's summary follows the rest of the band (0.2 inch below
    // the label's top).
    EXPECT_NEAR(Placed(generator, "lblAfter")[0].Rect.top(), 18 + 18 + 9 * 14.4 + 18, 0.01);

    // Fixed: clipped to its 0.5 inch, the parent going on below it.
    sub->SetPrintBehavior(pbFixed);
    // With the other bands hidden the clipped space belongs to the years alone. Its 36 points hold
    // two rows, 28.8 points; a third would end at 43.2 and is left out.
    for (TppBandType type : {btHeader, btTitle, btSummary, btFooter})
        child.Band(type)->SetVisible(false);
    generator.LayOut();
    EXPECT_EQ(TextsOf(generator, "dbtYear"), QStringList({"2026", "2027"}));
    EXPECT_NEAR(Placed(generator, "lblBelow")[0].Rect.top(), 18 + 18 + 36 + 3.6, 0.01);
    // The band keeps its designed height of 1 inch, 72 points, so the summary follows at 90.
    // Nothing moves when the sub-report is fixed.
    EXPECT_NEAR(Placed(generator, "lblAfter")[0].Rect.top(), 18 + 72, 0.01);
}

// Sub-reports printed in place in one band: one designed below another
// moves down by as much as the one above grew, one designed beside it starts
// level with it, and the band's objects below them clear the lowest.
TEST(ReportGenerator, SubReportsBelowOthersInOneBandMoveDownByTheirGrowth)
{
    // Makes a pipeline named "pl" and the given name, whose rows read "Accounts 0", "Accounts 1"
    // and so on.
    auto rows = [](const QString& aName, int aCount) {
        std::vector<TRow> r;
        for (int i = 0; i < aCount; ++i)
            r.push_back({{"Line", QString("%1 %2").arg(aName).arg(i)}});
        return MakePipeline("pl" + aName, {"Line"}, r);
    };
    auto accounts = rows("Accounts", 5);
    auto notes = rows("Notes", 2);
    auto goals = rows("Goals", 2);
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    detail->SetHeight(1);
    auto addSub = [&](const QString& aName, double aLeft, double aTop) {
        TppSubReport* sub = detail->Add<TppSubReport>("sub" + aName);
        // Every sub-report is designed 0.25 inch high, 18 points, and prints rows of 14.4 points,
        // so all of them outgrow their design.
        sub->SetBounds(aLeft, aTop, 3, 0.25);
        TppChildReport& child = sub->ChildReport();
        child.SetDataPipelineName("pl" + aName);
        child.AddBand(btDetail)->SetHeight(0.2);
        AddDBText(child.DetailBand(), "dbt" + aName, "Line");
    };
    // Object order differs from the order on the page on purpose.
    addSub("Notes", 0, 0.5);   // below the accounts
    // Five rows take 72 points instead of 18. The notes were designed 36 points below the
    // accounts' top and move down by the 54 points of growth, to 90.
    addSub("Accounts", 0, 0);
    addSub("Goals", 4, 0);   // beside the accounts
    detail->Add<TppLabel>("lblBelow")->SetTop(0.8);

    TppReportGenerator generator(report, "1");
    generator.SetPipelines({accounts.get(), notes.get(), goals.get()});
    generator.LayOut();
    const std::vector<TPlaced> a = Placed(generator, "dbtAccounts");
    const std::vector<TPlaced> n = Placed(generator, "dbtNotes");
    const std::vector<TPlaced> g = Placed(generator, "dbtGoals");
    const std::vector<TPlaced> below = Placed(generator, "lblBelow");
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(n.size(), 2u);
    ASSERT_EQ(g.size(), 2u);
    ASSERT_EQ(below.size(), 1u);
    // Designed 0.25 inch (18 points) below the accounts' bottom: so it stays.
    EXPECT_NEAR(n[0].Rect.top(), a[0].Rect.top() + 5 * 14.4 + 18, 0.01);
    // Level with the accounts: they share no vertical order by design, so the growth of one does
    // not push the other.
    EXPECT_NEAR(g[0].Rect.top(), a[0].Rect.top(), 0.01);
    // The notes end lowest on the page, so the label is measured against the end of their last row
    // and not against the accounts.
    EXPECT_GE(below[0].Rect.top(), n[1].Rect.top() + 14.4 - 0.01);
}

// In a justified text the words of a line are drawn one by one, spread over the width. The last
// line of each paragraph stays as it is.
TEST(ReportGenerator, JustifiedMemosFillTheirLinesButTheLastOfAParagraph)
{
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    detail->SetPrintHeight(phDynamic);
    auto* memo = detail->Add<TppMemo>("mmoJustified");
    memo->SetBounds(0, 0, 2.5, 0.2);
    memo->SetStretch(true);
    memo->SetAlignment(taFullJustified);
    // The line break makes two paragraphs, and "Short line." is the whole of the second, so it is
    // a last line in any font.
    memo->SetText("Benefits are adjusted each year for the cost of living as measured by the index.\nShort line.");
    auto* label = detail->Add<TppLabel>("lblJustified");
    // At 4 inches, well to the right of the memo but with the same top. The search below has to
    // tell the two apart by their left edge.
    label->SetBounds(4, 0, 1.5, 1);
    label->SetWordWrap(true);
    label->SetAlignment(taFullJustified);
    label->SetCaption("A label wrapped over two or more lines of its width.");
    TppReportGenerator generator(report, "1");
    TReportDocument document;
    generator.Generate(document);

    const std::vector<TPlaced> placed = Placed(generator, "mmoJustified");
    ASSERT_EQ(placed.size(), 1u);
    const QStringList lines = placed[0].Text.split('\n');
    // At least two lines from the first paragraph and one from the second. With fewer, the first
    // line would itself be a last line and would not be spread.
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.last(), "Short line.");
    const QFont font = ppFont("Arial", 10);
    const double left = 18;
    const double right = 18 + 180;
    // The first line: its words spread from the left edge to the right edge.
    const QStringList firstWords = lines[0].split(' ', Qt::SkipEmptyParts);
    std::vector<const TReportDrawOp*> firstLineOps;
    const TReportDrawOp* lastLineOp = nullptr;
    for (const TReportDrawOp& op : document.Page(0).Ops())
    {
        if (op.Kind != TReportDrawKind::Text)
            continue;
        // The memo's first line stands at the top margin of 18 points. The label's words start at
        // 306, beyond the memo's right edge at 198.
        if (qFuzzyCompare(op.Rect.top(), 18.0) && op.Rect.left() < right)   // not the label's
            firstLineOps.push_back(&op);
        if (op.Text == "Short line.")
            lastLineOp = &op;
    }
    // One drawing operation for each word of the line.
    ASSERT_EQ(firstLineOps.size(), static_cast<std::size_t>(firstWords.size()));
    EXPECT_DOUBLE_EQ(firstLineOps.front()->Rect.left(), left);
    const TReportDrawOp& lastWord = *firstLineOps.back();
    // The end of the last word, its left edge plus its width in points, must meet the memo's right
    // edge at 198.
    EXPECT_NEAR(lastWord.Rect.left() + ppTextWidth(font, lastWord.Text, 72), right, 0.01);
    // A paragraph's last line is drawn as it is, from the left.
    ASSERT_TRUE(lastLineOp);
    EXPECT_DOUBLE_EQ(lastLineOp->Rect.left(), left);
    // Word-wrapped labels justify the same way.
    for (const TppDrawItem& item : generator.Pages()[0].Items)
        if (item.UserName == "lblJustified")
        {
            ASSERT_GE(item.Lines.size(), 2);
            // One flag for each line, telling whether a paragraph ends there. This is how the
            // drawing step knows which lines to leave unspread.
            ASSERT_EQ(item.ParagraphEnds.size(), item.Lines.size());
            EXPECT_FALSE(item.ParagraphEnds.first());
            EXPECT_TRUE(item.ParagraphEnds.last());
        }
}

}   // namespace

namespace {

// An event host that only counts the events it is asked to run and lets
// the test act at each.
class TCountingEventHost : public IReportEventHost
{
public:
    void Prepare(TppReport&, const std::vector<TppDataPipeline*>&) override {}
    void RunEvent(TppCommunicator&, const QString&) override
    {
        // Raised before OnRun is called, so the callback sees the number of the event that is
        // running now.
        ++Runs;
        if (OnRun)
            OnRun();
    }
    int Runs = 0;
    std::function<void()> OnRun;
};

}   // namespace

// The cancel is polled inside a band too: between its objects and between
// the pages a long text goes on over. Both reports are one band of at most
// one record, so that a cancel polled only between bands and records comes
// too late: the whole report is laid out.
TEST(ReportGenerator, CancelIsPolledInsideABand)
{
    // Many objects: the cancel set by the tenth object's event stops the
    // band before the eleventh object prints.
    {
        // Two hundred labels in one title band and no pipeline: the layout has no record and no
        // second band at which it could ask.
        TppReport report;
        TppBand* title = report.AddBand(btTitle);
        title->SetHeight(3);
        for (int i = 0; i < 200; ++i)
        {
            auto* label = title->Add<TppLabel>(QStringLiteral("lbl%1").arg(i));
            label->SetCaption(QStringLiteral("x"));
            // The code only makes the generator call the host for each label. The host does not
            // run it.
            label->Events().SetCode(QStringLiteral("OnPrint"), QStringLiteral("x"));
        }
        bool cancel = false;
        TCountingEventHost host;
        // True after the tenth event and false again after the eleventh. A poll missing between
        // the two objects would let the cancel pass unseen, and all 200 events would run.
        host.OnRun = [&] { cancel = host.Runs == 10; };
        TppReportGenerator generator(report, "1");
        generator.SetEventHost(&host);
        generator.OnCancel = [&] { return cancel; };
        generator.LayOut();
        EXPECT_TRUE(generator.Cancelled());
        EXPECT_TRUE(generator.Pages().empty());
        EXPECT_EQ(host.Runs, 10);
    }
    // One record whose memo goes on over many pages: a cancel at the fourth
    // poll stops it after its first pages.
    {
        TMemoReport notes(3000);
        int polls = 0;
        std::vector<int> laidOut;
        TppReportGenerator generator(notes.Report, "1");
        generator.SetPipelines({notes.Notes.get()});
        // Answers no to the first four polls and yes from the fifth on.
        generator.OnCancel = [&] { return ++polls > 4; };
        generator.OnPageLaidOut = [&](int aPage) { laidOut.push_back(aPage); };
        generator.LayOut();
        EXPECT_TRUE(generator.Cancelled());
        EXPECT_TRUE(generator.Pages().empty());
        // At most three pages were reported as complete before the layout stopped, out of the many
        // that 3000 lines need. None of them is kept.
        EXPECT_LE(laidOut.size(), 3u);
    }
}

// A generation holds to its memory limit: what the report's event code
// keeps across records, and what the layout itself holds, stop it with a
// message that names the report and says what to do; no pages are kept.
// Running out of memory altogether is told the same way, never as
// std::bad_alloc.
TEST(ReportGenerator, AGenerationStopsAtItsMemoryLimit)
{
    const QString budgetMessage = QStringLiteral(
        "The report used more memory than its limit of 16 MB and was stopped. Print fewer records at once, or have "
        "the report's event code checked.");
    // Turns the outcome of a layout into a text. Only a report error is caught, so any other
    // exception, std::bad_alloc included, would leave the helper and fail the test.
    auto messageOf = [](TppReportGenerator& aGenerator) {
        try
        {
            aGenerator.LayOut();
        }
        catch (const EReportError& e)
        {
            return e.Message();
        }
        return QStringLiteral("<no error>");
    };
    // Event code that keeps a long text per record in a list: each event
    // grows the heap by little, the generation by 2 MB per record.
    {
        TListReport list(100);
        list.Report.SetGlobalCode(QStringLiteral("var gKept: TStringList;"));
        list.Report.DetailBand()->SetUserName(QStringLiteral("detClients"));
        list.Report.DetailBand()->Events().SetCode(QStringLiteral("BeforePrint"),
                                                   QStringLiteral("if gKept = nil then gKept := TStringList.Create;\n"
                                                                  "gKept.Add(StringOfChar('x', 1000000));"));
        TReportScriptHost host(QStringLiteral("2001"));
        TppReportGenerator generator(list.Report, "2001");
        generator.SetPipelines({list.Clients.get()});
        generator.SetEventHost(&host);
        generator.SetMemoryLimit(16 * 1024 * 1024);
        const QString message = messageOf(generator);
        // The message names the object and the event, since the limit was passed by event code.
        // Only its beginning is compared, so more text may follow.
        EXPECT_TRUE(message.startsWith("Report 2001: detClients.BeforePrint: " + budgetMessage))
            << message.toStdString();
        EXPECT_TRUE(generator.Pages().empty());
    }
    // No code: a long memo on every record (1000 lines of 100 characters)
    // fills pages past the limit.
    {
        TListReport list(100);
        list.Report.DetailBand()->SetPrintHeight(phDynamic);
        TppMemo* memo = list.Report.DetailBand()->Add<TppMemo>("mNotes");
        memo->SetLines(QStringList(1000, QString(100, QLatin1Char('w'))));
        // Without wrapping, each of the 1000 given lines stays one line on the page, which the
        // count of lines at the end relies on.
        memo->SetWordWrap(false);
        memo->SetStretch(true);
        memo->SetBounds(0, 0, 7, 0.5);
        TppReportGenerator generator(list.Report, "2001");
        generator.SetPipelines({list.Clients.get()});
        generator.SetMemoryLimit(16 * 1024 * 1024);
        // No object is named this time: the layout itself went past the limit, not an event.
        EXPECT_EQ(messageOf(generator).toStdString(), ("Report 2001: " + budgetMessage).toStdString());
        EXPECT_TRUE(generator.Pages().empty());
        // The same report within the default limit prints every line.
        TppReportGenerator roomy(list.Report, "2001");
        roomy.SetPipelines({list.Clients.get()});
        // The default of 256 MB, read from a generator whose limit was not set.
        EXPECT_EQ(roomy.MemoryLimit(), 256 * 1024 * 1024);
        roomy.LayOut();
        qsizetype lines = 0;
        for (const TPlaced& piece : Placed(roomy, "mNotes"))
            lines += piece.Text.split('\n').size();
        // One hundred records with 1000 lines each. The lower limit stopped the same report, so
        // the difference lies in the limit alone.
        EXPECT_EQ(lines, 100 * 1000);
    }
    // Memory that runs out while a value is read.
    {
        TListReport list(5);
        // Stands in for a failed allocation in the middle of a layout, at the first field that is
        // read. The message expected below speaks of the computer's memory and not of the report's
        // limit.
        list.Clients->OnGetFieldValue = [](const QString&) -> QVariant { throw std::bad_alloc(); };
        TppReportGenerator generator(list.Report, "2001");
        generator.SetPipelines({list.Clients.get()});
        EXPECT_EQ(messageOf(generator).toStdString(),
                  "Report 2001: There was not enough memory to make the report. Close other programs or print fewer "
                  "records at once, and try again.");
        EXPECT_TRUE(generator.Pages().empty());
    }
}

// A word-wrapped text that does not stretch is clipped to its rectangle:
// only the lines it shows are laid out, and they are drawn the same as
// when the text ends there (left, justified, and a memo).
TEST(ReportGenerator, AClippedWordWrappedTextDrawsTheSameLinesWhateverFollows)
{
    const QString start = QStringLiteral(
        "Retirement income is projected from the accounts, pensions and Social Security benefits entered for the "
        "client and spouse, with the rates of return shown on the assumptions page.");
    // Begins with the same words as the short text, so both must show the same lines in a box that
    // cuts them off.
    QString longText = start;
    for (int i = 0; i < 20000; ++i)
        longText += QStringLiteral(" more words %1").arg(i);
    struct Case
    {
        bool memo;
        TppTextAlignment alignment;
    };
    const Case cases[] = {{false, taLeftJustified}, {false, taFullJustified}, {true, taLeftJustified}};
    for (const Case& c : cases)
    {
        // The texts drawn on the page and the lines laid out.
        auto print = [&](const QString& aText, int* aLinesLaidOut) {
            // A new report for each text, so nothing from the run before can change the places
            // that are compared.
            TppReport report;
            TppBand* title = report.AddBand(btTitle);
            title->SetHeight(1);
            TppComponent* text = nullptr;
            if (c.memo)
            {
                auto* memo = title->Add<TppMemo>("txtClipped");
                memo->SetText(aText);
                memo->SetAlignment(c.alignment);
                text = memo;
            }
            else
            {
                auto* label = title->Add<TppLabel>("txtClipped");
                label->SetCaption(aText);
                label->SetWordWrap(true);
                label->SetAlignment(c.alignment);
                text = label;
            }
            // Half an inch is 36 points, room for a few lines of the text and far from enough for
            // the 20,000 added pieces.
            text->SetBounds(0.5, 0.25, 2, 0.5);
            TppReportGenerator generator(report, "1");
            generator.LayOut();
            const std::vector<TPlaced> placed = Placed(generator, "txtClipped");
            *aLinesLaidOut = placed.empty() ? 0 : static_cast<int>(placed[0].Text.split('\n').size());
            TReportDocument document;
            // Writes the layout made above, so the lines counted and the texts drawn come from the
            // same run.
            generator.WriteDocument(document);
            QStringList drawn;
            for (const TReportDrawOp& op : document.Page(0).Ops())
                if (op.Kind == TReportDrawKind::Text)
                    drawn << QStringLiteral("%1,%2,%3 %4")
                                 .arg(op.Rect.left())
                                 .arg(op.Rect.top())
                                 .arg(op.Rect.width())
                                 .arg(op.Text);
            return drawn;
        };
        int shortLines = 0, longLines = 0;
        const QStringList fits = print(start, &shortLines);
        const QStringList clipped = print(longText, &longLines);
        // At least two texts drawn, so the comparison below cannot succeed on two empty lists.
        ASSERT_GE(fits.size(), 2) << c.memo << c.alignment;
        EXPECT_TRUE(fits.join(' ').contains("Retirement")) << fits.join('|').toStdString();
        EXPECT_EQ(clipped, fits) << c.memo << c.alignment;
        // Not the thousands of lines of the whole text.
        EXPECT_LE(longLines, shortLines + 1) << c.memo << c.alignment;
    }
}

// A report built in code past the size of any template (the labels of a
// subreport's bands counting with the main report's) is refused before the
// first record prints, naming the report and the limit.
TEST(ReportGenerator, AReportPastTheObjectLimitIsRefusedBeforeItPrints)
{
    // Two records for the main report. Nothing of them may print, because the check on the number
    // of objects comes first.
    auto p = MakePipeline("plAccounts", {"Name"}, {{{"Name", "a1"}}, {{"Name", "a2"}}});
    TppReport report;
    report.SetDataPipelineName("plAccounts");
    TppBand* detail = report.AddBand(btDetail);
    auto* sub = detail->Add<TppSubReport>("subLabels");
    for (TppBandType type : {btTitle, btHeader, btDetail, btSummary, btFooter})
    {
        TppBand* band = sub->ChildReport().AddBand(type);
        // Each band is filled just up to its own limit, so no single band is too large. It is the
        // sum over the five bands of the sub-report that passes 10000.
        for (int i = 0; i < ppMaxObjectsPerBand; ++i)
            band->Add<TppLabel>();
    }
    TppReportGenerator generator(report, "55");
    generator.SetPipelines({p.get()});
    try
    {
        generator.LayOut();
        ADD_FAILURE() << "no error";
    }
    catch (const EReportError& e)
    {
        EXPECT_EQ(e.Message(), "Report 55: the template holds more than 10000 objects (subreports included); a report "
                               "may hold at most 10000.");
    }
    // The error came before the first page, so there is nothing to throw away and nothing to show.
    EXPECT_TRUE(generator.Pages().empty());
}
