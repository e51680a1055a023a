// The registered template functions on real report objects: called through
// the function registry with the values templates pass, and from event code
// while a report is generated.
#include "reports/PrintRAPassThrough.h"

#include "LanguagesTestSupport.h"
#include "core/tests/MachineSettingsFixture.h"
#include "plans/custom/LanguagesCustomBooks.h"
#include "platform/report/ReportFunctions.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportScript.h"
#include "platform/report/ReportUnits.h"
#include "reports/LanguagesDatabase.h"
#include "reports/Multilingual.h"
#include "reports/dmLanguages.h"

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

#include <vector>

// The report variable's value (defined with the plain functions' tests: the
// report model's header cannot share a unit with the report objects').
QVariant ReportVariableValueForTest(const QString& aName);

namespace {

using script::Value;

// The registry is built anew for each test, but the lists of shortened names are global and
// outlive a test, so they are emptied both before and after it. Without that, a name recorded by
// one test would change the counts, or the numbering of clashing names, in the next.
class PassThroughFunctions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterPassThroughFunctions(FRegistry);
        GetTruncatedNames().Clear();
        GetNamedTruncatedNamesList().Clear();
    }
    void TearDown() override
    {
        GetTruncatedNames().Clear();
        GetNamedTruncatedNamesList().Clear();
    }

    // Arguments go through the registry by name and position, so a test covers the conversion of
    // the values as well as the function behind it. The result is again a Value, which the caller
    // reads with the accessor it expects.
    Value Call(const QString& aName, std::vector<Value> aArgs) { return FRegistry.Call(aName, aArgs); }

    template <typename T>
    static Value Obj(T* aObject)
    {
        return ReportObjectValue(aObject);
    }

    TraFunctionRegistry FRegistry;
};

// A data set of aCount rows standing on aPosition.
class TRowsSource : public IppDataSource
{
public:
    // An inactive source keeps its row count but reports no records and is at its end from the
    // start, which is how the closed data set below differs from an empty one in construction
    // only.
    explicit TRowsSource(int aCount, bool aActive = true) : FCount(aCount), FActive(aActive) {}
    bool Active() const override { return FActive; }
    int RecordCount() const override { return FActive ? FCount : 0; }
    void First() override { FPosition = 0; }
    // The position is not held at the last row. With two rows, two calls after First leave it at
    // 2, where Eof turns true; the "past the end" case depends on this.
    void Next() override { ++FPosition; }
    bool Eof() const override { return !FActive || FPosition >= FCount; }
    int FieldCount() const override { return 0; }
    TppField FieldDef(int) const override { return TppField(); }
    QVariant FieldValue(int) const override { return QVariant(); }

private:
    int FCount;
    bool FActive;
    int FPosition = 0;
};

// ---------------------------------------------------------------- registration

TEST_F(PassThroughFunctions, AllAreRegisteredInTheirOrderUnderTheirNames)
{
    const QStringList names = FRegistry.Names();
    // The size is asserted, not merely expected, because the lines below index into the list.
    ASSERT_EQ(names.size(), 33);
    EXPECT_EQ(names, PassThroughFunctionNames());
    EXPECT_EQ(names.first(), "GetDBPipelineRecordCount");
    EXPECT_EQ(names[2], "IsFristRecord");
    EXPECT_EQ(names.last(), "UpdateChartImage");
    // The misspelt name is the registered one; its declaration is spelt right.
    EXPECT_FALSE(FRegistry.Exists("IsFirstRecord"));
    // The lookup by a lower-case name shows that the registry ignores case. The signature carries
    // the correct spelling while the key does not, so templates must call the misspelt one.
    EXPECT_EQ(FRegistry.SignatureOf("isfristrecord")->RoutineName, "IsFirstRecord");
    EXPECT_EQ(FRegistry.ClassNameOf("IsFristRecord"), "TetdIsFirstRecord");
    EXPECT_EQ(FRegistry.ClassNameOf("ppMMToScrrenPixels"), "TedtppMMToScrrenPixels");
    EXPECT_EQ(FRegistry.ClassNameOf("PMaxCircleVCenterText"), "TetdPMaxCircleVCenterText");
    int procedures = 0;
    for (const QString& name : names)
    {
        TraSystemFunction* f = FRegistry.Find(name);
        // A missing entry has to stop the test here, since the pointer is used straight after.
        ASSERT_NE(f, nullptr) << name.toStdString();
        EXPECT_EQ(f->Category(), "Custom");
        // Whether an entry returns a value is stated twice, by the function object and by its
        // declared signature, and the two must agree for every name.
        EXPECT_EQ(f->IsFunction(), FRegistry.SignatureOf(name)->IsFunction) << name.toStdString();
        procedures += f->IsFunction() ? 0 : 1;
    }
    // Of the 33 entries 13 return nothing, which leaves 20 functions. Adding or removing an entry
    // means changing these numbers along with the list of names.
    EXPECT_EQ(procedures, 13);
    EXPECT_FALSE(FRegistry.Find("ResetTruncatedLabels")->IsFunction());
    // The registry held nothing before SetUp filled it, so a count of zero shows that
    // unregistering takes away everything that registering added.
    UnregisterPassThroughFunctions(FRegistry);
    EXPECT_EQ(FRegistry.Count(), 0);
}

// ---------------------------------------------------------------- pipelines

TEST_F(PassThroughFunctions, RecordPositionsOfBothPipelineKinds)
{
    TppJITPipeline jit("plRows", 3);
    TRowsSource rows(2);
    TppDBPipeline db("plData", &rows);
    TRowsSource closed(5, false);
    TppDBPipeline closedDb("plClosed", &closed);
    TppLabel notAPipeline;

    // Each row gives a pipeline argument, how far to move, and the three answers expected there.
    // The values wrap pointers to the objects above, so those objects must live as long as the
    // table.
    struct TCase
    {
        const char* Name;
        Value Pipeline;
        int Moves;   // Next calls after First
        int Count;
        bool First;
        bool Last;
    };
    const std::vector<TCase> cases = {
        {"JIT first", Obj(&jit), 0, 3, true, false},
        {"JIT middle", Obj(&jit), 1, 3, false, false},
        {"JIT last", Obj(&jit), 2, 3, false, true},
        {"data set first", Obj(&db), 0, 2, true, false},
        {"data set last", Obj(&db), 1, 2, false, true},
        {"data set past the end", Obj(&db), 2, 2, false, false},
        {"closed data set", Obj(&closedDb), 0, 0, false, false},
        {"nil", Value::Nil(), 0, 0, false, false},
        {"not a pipeline", Obj(&notAPipeline), 0, 0, false, false},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // The pipelines are shared between the rows of the table, so all of them are rewound and
        // moved each time; otherwise a case would start where the one before stopped. For nil and
        // for the label the moves have no bearing on the answer.
        for (TppDataPipeline* p : std::initializer_list<TppDataPipeline*>{&jit, &db, &closedDb})
        {
            p->First();
            for (int i = 0; i < c.Moves; ++i)
                p->Next();
        }
        // The count does not depend on the position: past the end of two rows it is still 2, while
        // the position is neither first nor last. Nil, a closed data set and an object of another
        // class give 0 and false instead of raising.
        EXPECT_EQ(Call("GetDBPipelineRecordCount", {c.Pipeline}).AsInt(), c.Count);
        EXPECT_EQ(Call("IsFristRecord", {c.Pipeline}).AsBool(), c.First);
        EXPECT_EQ(Call("IsLastRecord", {c.Pipeline}).AsBool(), c.Last);
    }
}

// ---------------------------------------------------------------- lookups

TEST_F(PassThroughFunctions, ComponentsAreFoundByNameAndByClass)
{
    // The labels stand between components of other classes, so an index within a class differs
    // from the index in the band: lblB is the band's third component but label number 1.
    TppReport report;
    TppBand* header = report.AddBand(btHeader);
    auto* a = header->Add<TppLabel>("lblA");
    header->Add<TppLine>("lnTop");
    auto* b = header->Add<TppLabel>("lblB");
    header->Add<TppDBText>("dbtName");
    auto* c = header->Add<TppLabel>("lblC");
    TppBand* detail = report.AddBand(btDetail);
    auto* sub = detail->Add<TppSubReport>("subInner");
    // The memo lies in the report inside a subreport, so finding it from the outer report proves
    // that the search goes down into child reports.
    auto* inner = sub->ChildReport().AddBand(btDetail)->Add<TppMemo>("mmoInner");

    // Unwraps a result to its object; a lookup that found nothing comes out as a null pointer,
    // which the expectations can compare directly.
    auto found = [&](const Value& v) { return ReportObjectOf<TppCommunicator>(v); };
    EXPECT_EQ(found(Call("FindReportComponent", {Obj(&report), Value("LBLB")})), b);
    EXPECT_EQ(found(Call("FindReportComponent", {Obj(&report), Value("mmoInner")})), inner);
    // Any object of the report finds in its report.
    EXPECT_EQ(found(Call("FindReportComponent", {Obj(header), Value("lblC")})), c);
    // An unknown name is an ordinary outcome that gives no object, not an error.
    EXPECT_EQ(found(Call("FindReportComponent", {Obj(&report), Value("lblMissing")})), nullptr);

    // The class name is matched without regard to case, and only the three labels among the band's
    // five components count.
    EXPECT_EQ(Call("GetClassCount", {Obj(header), Value("tpplabel")}).AsInt(), 3);
    EXPECT_EQ(Call("GetClassCount", {Obj(header), Value("TppDBText")}).AsInt(), 1);
    // The class itself, not its ancestors.
    EXPECT_EQ(Call("GetClassCount", {Obj(header), Value("TppCustomText")}).AsInt(), 0);
    EXPECT_EQ(Call("GetClassCount", {Value::Nil(), Value("TppLabel")}).AsInt(), 0);

    // Indexes start at 0 and run to 2 for three labels. Both 3 and -1 lie outside and give no
    // object.
    const std::vector<std::pair<int, TppComponent*>> byIndex = {{0, a}, {1, b}, {2, c}, {3, nullptr}, {-1, nullptr}};
    for (auto [index, expected] : byIndex)
        EXPECT_EQ(found(Call("GetObjectByClassAndIndex", {Obj(header), Value("TppLabel"), Value(index)})), expected)
            << index;
}

TEST_F(PassThroughFunctions, ClearingTheSelectionsStylesLeavesTheRest)
{
    // The text is "Bold tail". The first word carries all four styles and the last only bold, so
    // the test can tell clearing the selection from clearing the whole document.
    TppReport report;
    auto* rich = report.AddBand(btDetail)->Add<TppDBRichText>("rtNotes");
    rich->Document().setHtml("<b><i><u><s>Bold</s></u></i></b> <b>tail</b>");
    rich->SetSelStart(0);
    rich->SetSelLength(4);
    Call("ClearRichTextSelAttr", {Obj(rich)});
    // A Qt cursor without a selection reports the format of the character before it. Positions 1
    // and 4 therefore read the "B" and the "d" of the first word, and position 7 reads the "a" of
    // "tail".
    auto formatAt = [&](int aPosition) {
        QTextCursor cursor(&rich->Document());
        cursor.setPosition(aPosition);
        return cursor.charFormat();
    };
    for (int position : {1, 4})
    {
        const QTextCharFormat f = formatAt(position);
        EXPECT_NE(f.fontWeight(), QFont::Bold) << position;
        EXPECT_FALSE(f.fontItalic()) << position;
        EXPECT_FALSE(f.fontUnderline()) << position;
        EXPECT_FALSE(f.fontStrikeOut()) << position;
    }
    // The last word was outside the selection of four characters and must still be bold; the text
    // itself must not change either.
    EXPECT_EQ(formatAt(7).fontWeight(), QFont::Bold);
    EXPECT_EQ(rich->PlainText(), "Bold tail");
    // A selection past the end is held to the text.
    rich->SetSelStart(5);
    // Only four characters follow position 5, so a length of 500 reaches just "tail". Position 8
    // then reads its "i", which has lost its bold.
    rich->SetSelLength(500);
    Call("ClearRichTextSelAttr", {Obj(rich)});
    EXPECT_NE(formatAt(8).fontWeight(), QFont::Bold);
}

// ---------------------------------------------------------------- columns

TEST_F(PassThroughFunctions, BandHeaderColumnsOfSubReports)
{
    TppReport report;
    TppBand* detail = report.AddBand(btDetail);
    auto* accum = detail->Add<TppSubReport>("subAccum");
    auto* descrip = detail->Add<TppSubReport>("subDescrip");
    // The margins start at 0.5 so that the zeros checked below can only come from the call.
    accum->ChildReport().PrinterSetup().MarginLeft = 0.5;
    accum->ChildReport().PrinterSetup().MarginRight = 0.5;

    // The counts 2, 3 and 1 follow one leading column, which makes 1 + 2 + 3 + 1 = 7 columns. The
    // headers start after 0, 1, 3 and 6 columns of 0.75, that is at 0, 0.75, 2.25 and 4.5.
    Call("ConfigRetireAccumBandClmHeader", {Obj(accum), Value(0.75), Value(2), Value(3), Value(1)});
    const TppChildReport& child = accum->ChildReport();
    EXPECT_EQ(child.ColumnCount(), 7);
    EXPECT_EQ(child.ColumnPositions(), QStringList({"0", "0.75", "2.25", "4.5"}));
    EXPECT_EQ(child.PrinterSetup().MarginLeft, 0);
    EXPECT_EQ(child.PrinterSetup().MarginRight, 0);

    Call("ConfigContribAnalysisBandClmHeader",
         {Obj(accum), Obj(descrip), Value(1.23456), Value(1), Value(1), Value(1)});
    // Both subreports get the same columns, and the first loses its seven from the call before.
    // The width is cut to four decimals before it is multiplied: 1.23456 becomes 1.2345, not
    // 1.2346, and the positions are 1, 2 and 3 times that.
    for (TppSubReport* sub : {accum, descrip})
    {
        EXPECT_EQ(sub->ChildReport().ColumnCount(), 4);
        EXPECT_EQ(sub->ChildReport().ColumnPositions(), QStringList({"0", "1.2345", "2.469", "3.7035"}));
    }
}

TEST_F(PassThroughFunctions, BatchPayColumnsAreEvenlySpacedInTheNamedSubReport)
{
    TppReport report;
    auto* outer = report.AddBand(btDetail)->Add<TppSubReport>("subOuter");
    // The target sits two levels below the report that is passed, so the call has to search nested
    // child reports to reach it.
    auto* nested = outer->ChildReport().AddBand(btDetail)->Add<TppSubReport>("subBatchPay");
    TppChildReport& child = nested->ChildReport();
    // Leftover positions show that the call replaces the list and does not add to it.
    child.SetColumnPositions({"9", "9"});
    child.PrinterSetup().MarginLeft = 1;

    // Three columns of 2.5 start at 0, 2.5 and 5. The name is given in capitals to show that its
    // case does not matter.
    Call("ConfigBPReportColumns", {Obj(&report), Value("SUBBATCHPAY"), Value(3), Value(2.5)});
    EXPECT_EQ(child.ColumnCount(), 3);
    EXPECT_EQ(child.ColumnWidth(), 2.5);
    EXPECT_EQ(child.ColumnPositions(), QStringList({"0", "2.5", "5"}));
    EXPECT_EQ(child.PrinterSetup().MarginLeft, 0);

    // One column: no positions and the width as it was.
    Call("ConfigBPReportColumns", {Obj(&report), Value("subBatchPay"), Value(1), Value(4.0)});
    // The width 4.0 passed here is not taken over with a single column: the 2.5 of the earlier
    // call stays, while the old positions are removed.
    EXPECT_EQ(child.ColumnCount(), 1);
    EXPECT_EQ(child.ColumnWidth(), 2.5);
    EXPECT_TRUE(child.ColumnPositions().isEmpty());

    // A name not found changes nothing.
    Call("ConfigBPReportColumns", {Obj(&report), Value("subOther"), Value(4), Value(1.0)});
    EXPECT_EQ(child.ColumnCount(), 1);
    // The subreport on the way to the named one has kept its single column through all the calls.
    EXPECT_EQ(outer->ChildReport().ColumnCount(), 1);
}

TEST_F(PassThroughFunctions, AssignedColumnsChangeOnlyWhenTheyDiffer)
{
    TppReport report;
    // A list holding only the position 0 still gives two columns: the second starts one width
    // further, at 1.5.
    Call("AssignReportColumns", {Obj(&report), Value(1.5), Value("0")});
    EXPECT_EQ(report.ColumnCount(), 2);
    EXPECT_EQ(report.ColumnWidth(), 1.5);
    EXPECT_EQ(report.ColumnPositions(), QStringList({"0", "1.5"}));

    report.SetColumnPositions({"0", "2"});
    // Five columns do not fit two positions, and that is the point: a call that wrote anything
    // would set the count to match the list. The 5 surviving the next call shows it left the
    // report alone, with the width still 1.5 from the first call.
    report.SetColumnCount(5);
    // The same width and positions: left alone.
    Call("AssignReportColumns", {Obj(&report), Value(1.5), Value("0,2")});
    EXPECT_EQ(report.ColumnCount(), 5);
    // Now width and positions both differ, so everything is written, and the count follows from
    // the three positions in the list.
    Call("AssignReportColumns", {Obj(&report), Value(2.0), Value("0,2,4")});
    EXPECT_EQ(report.ColumnCount(), 3);
    EXPECT_EQ(report.ColumnWidth(), 2.0);
    EXPECT_EQ(report.ColumnPositions(), QStringList({"0", "2", "4"}));
}

// ---------------------------------------------------------------- measuring

TEST_F(PassThroughFunctions, LabelsAreMeasuredInTheirReportsUnits)
{
    TppReport inches;
    TppBand* band = inches.AddBand(btHeader);
    auto* label = band->Add<TppLabel>("lblTitle");
    label->SetCaption("Retirement Income Projection");
    label->Font().Size = 12;
    auto* dbText = band->Add<TppDBText>("dbtName");
    // The caption is far shorter than the text, so measuring the wrong one would give a clearly
    // smaller width than the label's.
    dbText->SetCaption("X");
    dbText->SetText("Retirement Income Projection");
    dbText->Font().Size = 12;

    const double width = Call("ppGetLabelWidth", {Obj(label)}).ToDouble();
    const double height = Call("ppGetLabelHeight", {Obj(label)}).ToDouble();
    // About 2.5 inches wide and a sixth of an inch high at 12 points.
    EXPECT_GT(width, 1.8);
    // The limits are loose because the exact width depends on the font the machine provides; they
    // only catch a result in the wrong unit or size.
    EXPECT_LT(width, 3.2);
    EXPECT_GT(height, 0.12);
    EXPECT_LT(height, 0.25);
    // A database text is measured by the text it shows, not its caption.
    EXPECT_DOUBLE_EQ(Call("ppGetLabelWidth", {Obj(dbText)}).ToDouble(), width);

    TppReport millimetres;
    millimetres.SetUnits(utMillimeters);
    auto* mmLabel = millimetres.AddBand(btHeader)->Add<TppLabel>("lblTitle");
    mmLabel->SetCaption(label->Caption());
    mmLabel->Font().Size = 12;
    // The same caption and font size must give the same physical size, so the figures differ by
    // the 25.4 millimetres in an inch and nothing else.
    EXPECT_NEAR(Call("ppGetLabelWidth", {Obj(mmLabel)}).ToDouble(), width * 25.4, 1e-6);
    EXPECT_NEAR(Call("ppGetLabelHeight", {Obj(mmLabel)}).ToDouble(), height * 25.4, 1e-6);

    // Screen pixels: 96 per inch, whole pixels.
    const int sp = Call("ppGetSpTextWidth", {Obj(&label->Font()), Value(label->Caption())}).AsInt();
    // Both sides measure the same text at different resolutions, and rounding to whole screen
    // pixels adds up, hence the tolerance of 3 pixels.
    EXPECT_NEAR(sp, width * 96, 3);
    EXPECT_EQ(Call("ppGetSpTextWidth", {Obj(&label->Font()), Value("")}).AsInt(), 0);
    // Without a label the measurement is 0 and nothing is raised.
    EXPECT_EQ(Call("ppGetLabelWidth", {Value::Nil()}).ToDouble(), 0);
}

TEST_F(PassThroughFunctions, TheHeaderLineAndTextsFollowTheHeadersText)
{
    TppReport report;
    TppBand* band = report.AddBand(btHeader);
    auto* header = band->Add<TppLabel>("lblHeader");
    header->SetCaption("Pension Maximization");
    // The left edge of 0.5 inch is 48 screen pixels at 96 per inch, the 48 in the sum below.
    header->SetLeft(0.5);
    header->Font().Size = 16;
    auto* line = band->Add<TppLine>("lnHeader");
    auto* customer = band->Add<TppLabel>("lblCustomer");
    auto* date = band->Add<TppSystemVariable>("svDate");

    Call("ConfigReportHeader", {Obj(header), Obj(line), Obj(customer), Obj(date)});
    // The line starts 10 pixels after the end of the header's text, and the two texts another 10
    // pixels after the line. The sum is made in screen pixels and only then turned into inches.
    const int x = ppGetSpTextWidth(header->Font().ToQFont(), "Pension Maximization") + 48 + 10;
    EXPECT_NEAR(line->Left(), x / 96.0, 1e-9);
    EXPECT_NEAR(customer->Left(), (x + 10) / 96.0, 1e-9);
    EXPECT_NEAR(date->Left(), (x + 10) / 96.0, 1e-9);

    // Without a customer text only the line and the date move.
    header->SetCaption("Plan");
    // The value 7 is one the calculation would not give, so finding it afterwards proves that a
    // customer text not passed stays where it is.
    customer->SetLeft(7);
    Call("ConfigReportHeader", {Obj(header), Obj(line), Value::Nil(), Obj(date)});
    EXPECT_LT(line->Left(), x / 96.0);
    EXPECT_EQ(customer->Left(), 7);
}

TEST_F(PassThroughFunctions, MemoLinesAndTheFooterMemoFitted)
{
    TppReport report;
    TppBand* footer = report.AddBand(btFooter);
    auto* memo = footer->Add<TppMemo>("mmoFooter");
    // Top 2 and height 1 put the bottom edge at 3, the value the fitted memo is compared with
    // below.
    memo->SetBounds(0.5, 2, 6, 1);
    memo->SetLines({"Securities offered through a broker-dealer.", "Member FINRA/SIPC.", ""});
    // At 6 inches no line wraps, and the empty last line counts like the others.
    EXPECT_EQ(Call("GetMemoLineCount", {Obj(memo)}).AsInt(), 3);
    // At one inch the first line alone wraps several times, so the count is of lines as laid out,
    // not as entered.
    memo->SetWidth(1);
    const int wrapped = static_cast<int>(Call("GetMemoLineCount", {Obj(memo)}).AsInt());
    EXPECT_GT(wrapped, 4);

    // The memo takes the height of its lines (one printer pixel more) and
    // keeps its bottom edge.
    memo->SetWidth(6);
    Call("AdjustFooterMemo", {Obj(memo)});
    // The line height is rounded to whole printer pixels before it is multiplied. Rounding the
    // total of three lines instead could differ by a pixel from the result expected here.
    const double w = qRound(ppTextHeight(memo->Font().ToQFont(), "W", ppDefaultPrinterDpi));
    EXPECT_NEAR(memo->Height(), (3 * w + 1) / ppDefaultPrinterDpi, 1e-9);
    // The top moves by the change in height without the extra pixel, so that pixel ends up below
    // the old bottom edge of 3.
    EXPECT_NEAR(memo->Bottom(), 3 + 1.0 / ppDefaultPrinterDpi, 1e-9);
    // Fitted already: nothing moves.
    memo->SetHeight(3 * w / ppDefaultPrinterDpi);
    const double top = memo->Top();
    Call("AdjustFooterMemo", {Obj(memo)});
    EXPECT_EQ(memo->Top(), top);
    EXPECT_NEAR(memo->Height(), 3 * w / ppDefaultPrinterDpi, 1e-12);
}

// ---------------------------------------------------------------- ellipsis

TEST_F(PassThroughFunctions, TextsAreShortenedToTheLabelAndRecorded)
{
    TppReport report;
    auto* label = report.AddBand(btDetail)->Add<TppLabel>("lblAccount");
    label->SetWidth(0.8);
    const QString text = "Traditional IRA Rollover Account";
    const QString shown = Call("FormatTextWithEllipse", {Obj(&report), Obj(label), Value(text)}).AsString();
    // Asserted because the lines below cut the three dots off the result.
    ASSERT_TRUE(shown.endsWith("..."));
    EXPECT_TRUE(text.startsWith(shown.chopped(3)));
    const QFont font = label->Font().ToQFont();
    // Text widths are measured in printer pixels; dividing by the printer's resolution makes them
    // comparable with the label's width in inches.
    const auto inches = [&](const QString& t) { return ppTextWidth(font, t) / ppDefaultPrinterDpi; };
    EXPECT_LT(inches(shown), 0.8);
    // One more character would not have fitted.
    EXPECT_GE(inches(text.left(shown.size() - 2) + "..."), 0.8);
    ASSERT_EQ(GetTruncatedNames().Count(), 1);
    EXPECT_EQ(GetTruncatedNames()[0]->NewName(), shown);

    // A text that fits comes back as it is, without dots.
    EXPECT_EQ(Call("FormatTextWithEllipse", {Obj(&report), Obj(label), Value("IRA")}).AsString(), "IRA");
    // Emptying the list also frees the shortened names for use again, so the first named call
    // below can give the same text as before.
    Call("ResetTruncatedLabels", {});
    EXPECT_EQ(GetTruncatedNames().Count(), 0);

    const QString other = "Traditional IRA Beneficiary Account";
    const QString first =
        Call("FormatNamedTextWithEllipse", {Obj(&report), Obj(label), Value("RetireGrid"), Value(text)}).AsString();
    const QString second =
        Call("FormatNamedTextWithEllipse", {Obj(&report), Obj(label), Value("RetireGrid"), Value(other)}).AsString();
    EXPECT_EQ(first, shown);
    // Both accounts begin with "Traditional IRA" and would be shortened to the same text. To keep
    // them apart, the second gives up its last kept character for a 2: cutting 4 removes that
    // character and the dots, and "2..." takes their place.
    EXPECT_EQ(second, shown.chopped(4) + "2...");
    // The named list came into being with the first call that used its name, and it holds both
    // texts.
    EXPECT_EQ(GetNamedTruncatedNamesList().GetByName("RetireGrid")->TruncatedNames().Count(), 2);
}

// ---------------------------------------------------------------- rich texts

TEST_F(PassThroughFunctions, BalancedRichTextsHideTheEmptyOnesAndTheirDividers)
{
    TppReport report;
    TppBand* band = report.AddBand(btDetail);
    std::vector<TppDBRichText*> texts;
    std::vector<TppLine*> dividers;
    for (int i = 0; i < 4; ++i)
    {
        texts.push_back(band->Add<TppDBRichText>(QString("rtCol%1").arg(i + 1)));
        // The four boxes start at 0.5, 2.5, 4.5 and 6.5, and the last ends at 6.5 + 1.9 = 8.4.
        // There is one divider fewer than there are texts.
        texts.back()->SetBounds(0.5 + 2 * i, 0, 1.9, 0.5);
        if (i < 3)
            dividers.push_back(band->Add<TppLine>(QString("lnDiv%1").arg(i + 1)));
    }
    texts[0]->Document().setPlainText(QString(300, 'a'));
    texts[1]->Document().setPlainText(QString(100, 'b'));
    texts[2]->Document().setPlainText("");
    // A single character is treated like no text: this column is hidden below together with the
    // empty one.
    texts[3]->Document().setPlainText("c");

    Call("BGBalanceRichTexts", {Obj(texts[0]), Obj(texts[1]), Obj(texts[2]), Obj(texts[3]), Obj(dividers[0]),
                                Obj(dividers[1]), Obj(dividers[2]), Value(0.1)});
    // From 0.5 to 8.4, less six margins: 7.3 shared 300 : 110.
    EXPECT_NEAR(texts[0]->Width(), 300.0 / 410 * 7.3, 1e-9);
    EXPECT_NEAR(texts[1]->Width(), 110.0 / 410 * 7.3, 1e-9);
    // Each divider has one margin on either side, so it follows the first text by 0.1 and the
    // second text follows it by another 0.1.
    EXPECT_NEAR(dividers[0]->Left(), 0.5 + texts[0]->Width() + 0.1, 1e-9);
    EXPECT_NEAR(texts[1]->Left(), dividers[0]->Left() + 0.1, 1e-9);
    EXPECT_TRUE(texts[0]->Visible() && texts[1]->Visible() && dividers[0]->Visible());
    EXPECT_FALSE(texts[2]->Visible());
    EXPECT_FALSE(texts[3]->Visible());
    EXPECT_FALSE(dividers[1]->Visible());
    EXPECT_FALSE(dividers[2]->Visible());

    // None of the texts may be nil; the call raises instead of balancing the others.
    EXPECT_THROW(Call("BGBalanceRichTexts", {Obj(texts[0]), Obj(texts[1]), Value::Nil(), Obj(texts[3]),
                                             Obj(dividers[0]), Obj(dividers[1]), Obj(dividers[2]), Value(0.1)}),
                 Exception);
}

// ---------------------------------------------------------------- values

TEST_F(PassThroughFunctions, ValueFunctionsConvertTheirArguments)
{
    struct TCase
    {
        const char* Name;
        std::vector<Value> Args;
        QString Expected;
    };
    // The table mixes numbers and strings to exercise the conversions: "2" is compared as a
    // number. Without cents 1234.5 is rounded up to 1,235. For pixels, 25400 is one inch and gives
    // 96, while 1000 gives 3.78, which is cut to 3, not rounded.
    const std::vector<TCase> cases = {
        {"MaxFloat", {Value(3), Value(7.5)}, "7.5"},
        {"MaxFloat", {Value(9), Value("2")}, "9"},
        {"FormatMoney", {Value(1234.5), Value(false)}, "$1,235"},
        {"FormatMoney", {Value(1234.5), Value(true)}, "$1,234.50"},
        {"TrimmedPercent", {Value(6.5), Value(2)}, "6.5%"},
        {"FormatSimple", {Value("Age %s"), Value(65)}, "Age 65"},
        {"GetContribAnalysisColumnWidth", {Value(3)}, "2.5"},
        {"ppMMToScrrenPixels", {Value(25400), Value::Nil()}, "96"},
        {"ppMMToScrrenPixels", {Value(1000), Value::Nil()}, "3"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Call(c.Name, c.Args).ToString(), c.Expected) << c.Name;
    // Arguments that cannot give a result raise an exception that reaches the caller, here a count
    // of zero and a text where the format wants a number.
    EXPECT_THROW(Call("GetContribAnalysisColumnWidth", {Value(0)}), Exception);
    EXPECT_THROW(Call("FormatSimple", {Value("%d"), Value("x")}), Exception);

    TppReport report;
    report.SetPageBottom(254000);
    EXPECT_EQ(Call("GetPageBottom", {Obj(&report)}).AsInt(), 254000);
}

TEST_F(PassThroughFunctions, ReportVariablesAreSetFromTemplates)
{
    // Setting a variable again replaces both its value and its type, so 12 can become a text.
    // Names are matched regardless of case, and Null leaves the variable holding a null value.
    Call("SetReportVariable", {Value("TotalPages"), Value(12)});
    EXPECT_EQ(ReportVariableValueForTest("totalpages").toInt(), 12);
    Call("SetReportVariable", {Value("TotalPages"), Value("twelve")});
    EXPECT_EQ(ReportVariableValueForTest("TotalPages").toString(), "twelve");
    Call("SetReportVariable", {Value("Cleared"), Value::Null()});
    EXPECT_TRUE(ReportVariableValueForTest("Cleared").isNull());
}

class TPaintingDrawer : public IDrawChartImage
{
public:
    void DrawChartImage(const QString& aName, TppDrawImage* aDrawImage) override
    {
        // The name is noted before the check below can raise, so a failed call still leaves its
        // trace in the list.
        Names << aName;
        if (!aDrawImage)
            throw Exception("no image");
        QImage image(4, 3, QImage::Format_RGB32);
        image.fill(Qt::red);
        aDrawImage->SetPicture(image);
    }
    QStringList Names;
};

TEST_F(PassThroughFunctions, ChartImagesComeFromTheInstalledDrawer)
{
    TppReport report;
    auto* chart = report.AddBand(btDetail)->Add<TppDrawImage>("chrtIncome_Pie");
    // The test keeps its own share of the drawer so that the recorded names can still be read
    // after the drawer has been uninstalled.
    auto drawer = std::make_shared<TPaintingDrawer>();
    SetDrawChartImage(drawer);
    Call("UpdateChartImage", {Value("chrtIncome_Pie"), Obj(chart)});
    // The drawer raises when it gets no image. That exception must not reach the template, yet the
    // name shows up in the list, so the drawer was really called.
    EXPECT_NO_THROW(Call("UpdateChartImage", {Value("chrtMissing"), Value::Nil()}));
    // The installed drawer is global and must be removed before the test ends. The next call then
    // finds none and does nothing, which is why "afterwards" is missing from the names.
    ClearDrawChartImage();
    Call("UpdateChartImage", {Value("afterwards"), Obj(chart)});
    EXPECT_EQ(drawer->Names, QStringList({"chrtIncome_Pie", "chrtMissing"}));
    EXPECT_EQ(chart->Picture().size(), QSize(4, 3));
}

// ---------------------------------------------------------------- from event code

// A report on a three-row pipeline whose event code calls the functions.
class PassThroughEvents : public PassThroughFunctions
{
protected:
    // The pipeline's name is what ties things together: the report refers to it by that name and
    // the event code uses it as an identifier, so all three must be spelt alike.
    PassThroughEvents() : FRows("plRows", 3)
    {
        FRows.DefineField("Name");
        FReport.SetDataPipelineName("plRows");
        FDetail = FReport.AddBand(btDetail);
    }

    void Generate()
    {
        TReportScriptHost host("9001", FRegistry);
        TppReportGenerator generator(FReport, "9001");
        generator.SetPipelines({&FRows});
        // The event code runs while the pages are laid out, so the host and the pipelines have to
        // be in place before LayOut. The functions it calls were put into the registry by the
        // inherited SetUp.
        generator.SetEventHost(&host);
        generator.LayOut();
        for (const TppLayoutPage& page : generator.Pages())
            for (const TppDrawItem& item : page.Items)
                FPrinted << item.UserName + "=" + item.Lines.join("|");
    }

    TppJITPipeline FRows;
    TppReport FReport;
    TppBand* FDetail;
    QStringList FPrinted;
};

TEST_F(PassThroughEvents, EventCodeCallsTheFunctionsByTheirRegisteredNames)
{
    auto* mark = FDetail->Add<TppLabel>("lblMark");
    // The code runs once for each of the three rows. The first and last take their own branches;
    // the middle one shows nested calls, where the larger of 1234.5 and 99 is formatted with
    // cents.
    mark->Events().SetCode("OnPrint", "if IsFristRecord(plRows) then lblMark.Caption := 'first'\n"
                                      "else if IsLastRecord(plRows) then lblMark.Caption := 'last of ' + "
                                      "IntToStr(GetDBPipelineRecordCount(plRows))\n"
                                      "else lblMark.Caption := FormatMoney(MaxFloat(1234.5, 99), True);");
    Generate();
    EXPECT_EQ(FPrinted, QStringList({"lblMark=first", "lblMark=$1,234.50", "lblMark=last of 3"}));
}

// The circle's pixels: D × D on white.
QImage Rendered(const QPicture& aPicture, int aSize)
{
    QImage image(aSize, aSize, QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so it must be filled before the picture is drawn on it.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, aPicture);
    return image;
}

int DarkPixels(const QImage& aImage, const QRect& aArea)
{
    // A gray value below 100 counts as dark. Yellow comes to about 215, so a filled circle does
    // not count, only its text and outline. The area must lie inside the image.
    int dark = 0;
    for (int y = aArea.top(); y <= aArea.bottom(); ++y)
        for (int x = aArea.left(); x <= aArea.right(); ++x)
            dark += qGray(aImage.pixel(x, y)) < 100 ? 1 : 0;
    return dark;
}

TEST_F(PassThroughEvents, CirclesAreDrawnWithTheirTextInside)
{
    // With one row the detail band prints once, so each box has a single drawing to look at.
    FRows.SetRecordCount(1);
    auto* main = FDetail->Add<TppPaintBox>("pbMain");
    main->SetBounds(0, 0, 2, 2);   // 192 screen pixels
    main->Brush().Color = QColor(Qt::yellow);
    main->Events().SetCode("OnPrint", "PMaxDrawMainCircle(Report, pbMain, 14, 10, 'Pension Max', "
                                      "'Your pension can pay you more each month');");
    auto* centred = FDetail->Add<TppPaintBox>("pbCentred");
    centred->SetBounds(2.5, 0, 1.5, 1.5);   // 144 pixels
    centred->Events().SetCode("OnPrint", "PMaxCircleVCenterText(Report, pbCentred, 'Survivor benefit');");
    Generate();

    const QImage m = Rendered(main->Drawing(), 192);
    // The centre is at 96, 96. This corner point is about 131 pixels away, well outside the radius
    // of 96, while the next one is 84 away and inside.
    EXPECT_EQ(m.pixelColor(3, 3), QColor(Qt::white));         // outside the circle
    EXPECT_EQ(m.pixelColor(96, 12), QColor(Qt::yellow));      // filled inside
    EXPECT_LT(qGray(m.pixel(96, 1)), 100);                    // the outline at the top
    EXPECT_GT(DarkPixels(m, QRect(30, 40, 132, 112)), 100);   // text in the middle
    EXPECT_EQ(DarkPixels(m, QRect(70, 12, 52, 10)), 0);       // nothing drawn at the top

    const QImage c = Rendered(centred->Drawing(), 144);
    // This box was given no brush colour, so the inside of its circle keeps the white of the
    // background.
    EXPECT_EQ(c.pixelColor(72, 12), QColor(Qt::white));   // not filled
    EXPECT_LT(qGray(c.pixel(72, 1)), 160);
    // One line, vertically in the middle.
    EXPECT_GT(DarkPixels(c, QRect(20, 60, 104, 24)), 30);
    EXPECT_EQ(DarkPixels(c, QRect(40, 20, 64, 30)), 0);
    EXPECT_EQ(DarkPixels(c, QRect(40, 95, 64, 30)), 0);
    // The whole circle inside the box: its right edge too.
    EXPECT_GT(DarkPixels(c, QRect(141, 70, 3, 5)), 0);
}

TEST_F(PassThroughFunctions, APaintBoxOutsideItsPrintEventIsRefused)
{
    TppReport report;
    auto* box = report.AddBand(btDetail)->Add<TppPaintBox>("pbMain");
    // Drawing is possible only while the box is being printed; outside that the call raises. A nil
    // box is passed over quietly, as there is nothing to draw on.
    EXPECT_THROW(Call("PMaxCircleVCenterText", {Obj(&report), Obj(box), Value("text")}), EInvalidOperation);
    EXPECT_NO_THROW(Call("PMaxCircleVCenterText", {Obj(&report), Value::Nil(), Value("text")}));
}

// ---------------------------------------------------------------- text books

class PassThroughBooks : public MachineSettingsTest
{
protected:
    // The order matters: the base class comes first, and leftovers of earlier tests are freed
    // before the books are registered, as freeing afterwards would drop them again. The source
    // must be written before the database is built from it, into the folder that the command line
    // then names.
    void SetUp() override
    {
        MachineSettingsTest::SetUp();
        Reset();
        RegisterLanguagesCustomBooks();
        const QString support = FTemp.filePath("support");
        ASSERT_TRUE(QDir().mkpath(support));
        LanguagesTest::WriteStoreSource(FTemp.filePath("source"));
        BuildLanguagesDatabase(FTemp.filePath("source"), support + "/KTWLanguages.FDB");
        SetCommandLineArgs({"/SupportPath:" + support});
        RegisterPassThroughFunctions(FRegistry);
    }
    void TearDown() override
    {
        // The language data and the books are global, so they are freed here too and not left for
        // the next test, before the base class undoes its own part.
        Reset();
        MachineSettingsTest::TearDown();
    }
    static void Reset()
    {
        FreeMultilingual();
        FreeCustomBooks();
    }
    TraFunctionRegistry FRegistry;
};

TEST_F(PassThroughBooks, BookTextsAreLookedUpInTheActiveLanguage)
{
    auto call = [&](std::vector<Value> aArgs) { return FRegistry.Call("GetValueInBook", aArgs).AsString(); };
    // The book is found whatever the case of its name, and the text comes back with its
    // placeholder unfilled.
    EXPECT_EQ(call({Value("general"), Value("Copyright")}), "Copyright %s");
    // A missing text and a missing book both give an empty string, so a template cannot tell them
    // apart and gets no error.
    EXPECT_EQ(call({Value("General"), Value("Missing")}), "");
    EXPECT_EQ(call({Value("NoSuchBook"), Value("Copyright")}), "");
    // The change of language takes effect for the next lookup with the same book and key; nothing
    // has to be loaded again by the caller.
    GetMultilingual().SetActiveLanguage(13);
    const QString spanish = call({Value("General"), Value("Copyright")});
    EXPECT_EQ(spanish, "Derechos reservados %s");
    // The translated text keeps its placeholder, so a template can pass the looked-up text
    // straight on as a format.
    EXPECT_EQ(FRegistry.Call("FormatSimple", std::vector<Value>{Value(spanish), Value("2026")}).AsString(),
              "Derechos reservados 2026");
}

}   // namespace
