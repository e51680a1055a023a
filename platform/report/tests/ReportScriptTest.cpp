// The report script host: event code that reads and changes report objects,
// reads pipelines and calls registered template functions; errors that name
// the report, the object and the event; one compilation per report; and the
// generator running the host's events while it lays out pages.
#include "platform/report/ReportScript.h"

#include "platform/report/ReportGenerator.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

using script::Value;

namespace {

// A client list held in memory behind a just-in-time pipeline.
class TClientPipeline : public TppJITPipeline
{
public:
    // The 2 passed to the base is the record count and must match the number of entries in Rows,
    // since the handler indexes Rows without a check. The handler reads Rows at each call, so a
    // test may change a row after construction and the next read sees it.
    TClientPipeline() : TppJITPipeline(QStringLiteral("plClient"), 2)
    {
        DefineField(QStringLiteral("FirstName"));
        DefineField(QStringLiteral("Age"), dtInteger);
        OnGetFieldValue = [this](const QString& aField) { return Rows[RecordIndex()].value(aField.toLower()); };
    }
    // The keys must be lower case, because the handler lowers the requested field name before it
    // looks it up. A key written as "FirstName" would never be found and the field would read as
    // an invalid value.
    std::vector<QHash<QString, QVariant>> Rows = {{{"firstname", "Ann"}, {"age", 61}},
                                                  {{"firstname", "Bob"}, {"age", 64}}};
};

// Two template functions: one on plain values, one on report objects.
class TTwice : public TraSystemFunction
{
public:
    // The signature supplies the name and type of the parameter to the script. A text that is no
    // number is refused with a message that names aValue, as the error test shows.
    QString GetSignature() const override { return QStringLiteral("function Twice(aValue: double): double;"); }
    void ExecuteFunction(TraParamList& aParams) override { aParams.SetResult(2 * aParams.GetFloat(0)); }
};

class TFindIn : public TraSystemFunction
{
public:
    QString GetSignature() const override
    {
        return QStringLiteral("function FindReportComponent(aReport: TppCommunicator; aName: String): "
                              "TppCommunicator;");
    }
    void ExecuteFunction(TraParamList& aParams) override
    {
        // An argument that yields no report skips the search and answers with a null object, which
        // the script can compare with nil. The search itself reaches into sub-reports and ignores
        // case: 'LBLCHILD' finds lblChild inside srDetail.
        auto* report = aParams.GetObject<TppCustomReport>(0);
        aParams.SetResult(ReportObjectValue(report ? report->FindComponent(aParams.GetString(1)) : nullptr));
    }
};

class TRecordCount : public TraSystemFunction
{
public:
    QString GetSignature() const override
    {
        return QStringLiteral("function GetDBPipelineRecordCount(aDBPipeline: TppCustomDataPipeline): integer;");
    }
    void ExecuteFunction(TraParamList& aParams) override
    {
        // nil from the script arrives as a null pointer and counts as 0 records. The expression
        // test relies on this: 2 for plClient followed by 0 for nil gives "20".
        const auto* jit = aParams.GetObject<TppJITPipeline>(0);
        aParams.SetResult(jit ? jit->RecordCount() : 0);
    }
};

// Holds one small report, its pipeline and a script host for each test. The tests set event code
// on the objects, let the host prepare the report, run events and then look at the C++ objects to
// see what the script changed. GoogleTest builds a new fixture for each test, so no caption, code
// or compile count carries over.
class ReportScript : public ::testing::Test
{
protected:
    // Builds a header with lblTitle and lblOut, and a detail band with dbtName, mNotes, varTotal,
    // lnRule and srDetail, whose own report holds lblChild. The scripts address these objects by
    // user name, so renaming one here breaks the event texts and the expected messages.
    void SetUp() override
    {
        functions.Register<TTwice>(QStringLiteral("Twice"), QStringLiteral("TTwice"));
        functions.Register<TFindIn>(QStringLiteral("FindReportComponent"), QStringLiteral("TFindIn"));
        functions.Register<TRecordCount>(QStringLiteral("GetDBPipelineRecordCount"), QStringLiteral("TRecordCount"));

        report.SetUserName(QStringLiteral("rptClients"));
        report.SetDataPipelineName(QStringLiteral("plClient"));
        header = report.AddBand(btHeader);
        header->SetUserName(QStringLiteral("hdrBand"));
        title = header->Add<TppLabel>(QStringLiteral("lblTitle"));
        title->SetCaption(QStringLiteral("Clients"));
        out = header->Add<TppLabel>(QStringLiteral("lblOut"));
        detail = report.AddBand(btDetail);
        name = detail->Add<TppDBText>(QStringLiteral("dbtName"));
        name->SetDataField(QStringLiteral("FirstName"));
        memo = detail->Add<TppMemo>(QStringLiteral("mNotes"));
        memo->SetLines({QStringLiteral("one"), QStringLiteral("two")});
        total = detail->Add<TppVariable>(QStringLiteral("varTotal"));
        // OnCalc adds to this value, so it has to start as a number.
        total->SetValue(0);
        line = detail->Add<TppLine>(QStringLiteral("lnRule"));
        // The sub-report must stay the last object of the detail band: the test that rebuilds the
        // report finds its copy by the last index.
        sub = detail->Add<TppSubReport>(QStringLiteral("srDetail"));
        childLabel = sub->ChildReport().AddBand(btDetail)->Add<TppLabel>(QStringLiteral("lblChild"));
        childLabel->SetCaption(QStringLiteral("inside"));
        pipelines = {&clients};
    }

    // Sets the code, prepares and runs the event.
    void Run(TppCommunicator& aObject, const QString& aEvent, const QString& aCode)
    {
        // The code has to be set before Prepare, which compiles the event texts and binds them to
        // the objects. Code set after it would not be what RunEvent executes.
        aObject.Events().SetCode(aEvent, aCode);
        host.Prepare(report, pipelines);
        host.RunEvent(aObject, aEvent);
    }
    // Runs "lblOut.Caption := <expression>" and answers the caption.
    QString Eval(const QString& aExpression)
    {
        // Clearing the caption first keeps the result of an earlier expression from passing for
        // the new one when the event assigns nothing.
        out->SetCaption(QString());
        // The text in front of the expression is 18 characters long, so an expression starts at
        // column 19. The error test uses the same form, which is why many of its messages name
        // that column.
        Run(*out, QStringLiteral("OnPrint"), QStringLiteral("lblOut.Caption := %1;").arg(aExpression));
        return out->Caption();
    }
    // The message of the EReportError that preparing or running raises.
    QString ErrorOf(const std::function<void()>& aAction)
    {
        try
        {
            aAction();
        }
        catch (const EReportError& e)
        {
            return e.Message();
        }
        return QStringLiteral("<no error>");
    }

    TraFunctionRegistry functions;
    TppReport report;
    TClientPipeline clients;
    std::vector<TppDataPipeline*> pipelines;
    // These pointers only observe: the objects belong to the report's bands and sub-report, so
    // they are valid only as long as the report keeps them.
    TppBand* header = nullptr;
    TppBand* detail = nullptr;
    TppLabel* title = nullptr;
    TppLabel* out = nullptr;
    TppDBText* name = nullptr;
    TppMemo* memo = nullptr;
    TppVariable* total = nullptr;
    TppLine* line = nullptr;
    TppSubReport* sub = nullptr;
    TppLabel* childLabel = nullptr;
    // The host is declared last because it is built with the function registry. Members are
    // destroyed in reverse order, so the host also goes first, while the report, the pipelines and
    // the registry it worked with still exist.
    TReportScriptHost host{QStringLiteral("1206"), functions};
};

}   // namespace

TEST_F(ReportScript, EventCodeReadsObjectsPipelinesAndFunctions)
{
    // First and Next put the pipeline on Bob, record index 1. The expressions below then give "Bob
    // 64", and "21" for the count 2 followed by the index 1.
    clients.First();
    clients.Next();
    // The four numbers add up to 0.5 + 0.25 + 3 + 0.2 = 3.95, so an expression that mixed up or
    // dropped one of the bounds would give another sum.
    title->SetBounds(0.5, 0.25, 3, 0.2);
    title->Font().Name = QStringLiteral("Times New Roman");
    // Three different components show the byte order. Red is the lowest byte of the script's
    // colour number, so 11, 22, 33 reads as 332211 in hexadecimal.
    title->Font().Color = QColor(0x11, 0x22, 0x33);
    report.SetColumnCount(2);
    report.SetColumnPositions({QStringLiteral("0"), QStringLiteral("3.75")});
    struct Case
    {
        const char* expression;
        const char* expected;
    };
    // Several expressions join two answers into one text to check both at once. "inside1" is the
    // caption of the nested label followed by the number of objects in its band, and "TrueFalse"
    // in the last case says that a label is a TppCustomText and a memo is not. The font size 10
    // and the missing bold are defaults, as the test sets neither.
    const Case cases[] = {
        {"lblTitle.Caption + '/' + lblTitle.Text", "Clients/Clients"},
        {"FloatToStr(lblTitle.Left + lblTitle.Top + lblTitle.Width + lblTitle.Height)", "3.95"},
        {"lblTitle.Font.Name + ' ' + FloatToStr(lblTitle.Font.Size)", "Times New Roman 10"},
        {"IntToHex(lblTitle.Font.Color, 6)", "332211"},   // $BBGGRR
        {"BoolToStr(lblTitle.Visible, True) + BoolToStr(lblTitle.Font.Bold, True)", "TrueFalse"},
        {"plClient['FirstName'] + ' ' + IntToStr(plClient.FieldValue('Age'))", "Bob 64"},
        {"IntToStr(plClient.RecordCount) + IntToStr(plClient.RecordIndex)", "21"},
        {"mNotes.Lines[1] + IntToStr(mNotes.Lines.Count)", "two2"},
        {"IntToStr(Report.Columns) + ':' + Report.ColumnPositions.CommaText", "2:0,3.75"},
        {"srDetail.Report.DetailBand.Objects[0].Caption + IntToStr(srDetail.Report.DetailBand.ObjectCount)", "inside1"},
        {"lblChild.Band.Report.Parent.UserName", "srDetail"},
        {"lblTitle.Band.UserName + ' ' + lblTitle.Report.UserName + ' ' + Report.ClassName",
         "hdrBand rptClients TppReport"},
        {"Report.FindComponent('lblChild').Caption + BoolToStr(Report.FindComponent('none') = nil, True)",
         "insideTrue"},
        {"BoolToStr(plClient.FieldExists('age'), True) + BoolToStr(plClient.Eof, True)", "TrueFalse"},
        {"FloatToStr(Twice(1.25))", "2.5"},
        {"FindReportComponent(Report, 'LBLCHILD').Caption", "inside"},
        {"IntToStr(GetDBPipelineRecordCount(plClient)) + IntToStr(GetDBPipelineRecordCount(nil))", "20"},
        {"BoolToStr(lblTitle is TppCustomText, True) + BoolToStr(mNotes is TppCustomText, True)", "TrueFalse"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Eval(QString::fromUtf8(c.expression)).toStdString(), c.expected) << c.expression;
}

TEST_F(ReportScript, EventCodeChangesObjects)
{
    // One event changes its own object, other objects on both bands, the report and the nested
    // report. The checks read the C++ objects directly, so they prove that the script works on the
    // originals and not on copies.
    Run(*title, QStringLiteral("OnPrint"),
        QStringLiteral("lblTitle.Caption := 'Client: ' + plClient['FirstName'];\n"
                       "lblTitle.Left := 1.5; lblTitle.Width := lblTitle.Width * 2;\n"
                       "lblTitle.Font.Bold := True; lblTitle.Font.Size := 14; lblTitle.Font.Color := clRed;\n"
                       "lblTitle.Visible := False;\n"
                       "dbtName.Text := 'shown';\n"
                       "lnRule.Pen.Color := clNavy; lnRule.Pen.Width := 2;\n"
                       "hdrBand.Height := 0.75;\n"
                       "Report.Columns := 3; Report.ColumnWidth := 2.5;\n"
                       "Report.ColumnPositions.CommaText := '0,2.5,5';\n"
                       "srDetail.Report.Columns := 2;"));
    EXPECT_EQ(title->Caption(), "Client: Ann");
    EXPECT_EQ(title->Left(), 1.5);
    // The script doubled the width, so the label started with a default width of 1.
    EXPECT_EQ(title->Width(), 2.0);
    EXPECT_TRUE(title->Font().Bold);
    EXPECT_EQ(title->Font().Size, 14);
    EXPECT_EQ(title->Font().Color, QColor(Qt::red));
    EXPECT_FALSE(title->Visible());
    EXPECT_EQ(name->Text(), "shown");
    // clNavy is blue at half strength, 0x80, unlike the full blue of clBlue.
    EXPECT_EQ(line->Pen().Color, QColor(0, 0, 0x80));
    EXPECT_EQ(line->Pen().Width, 2);
    EXPECT_EQ(header->Height(), 0.75);
    EXPECT_EQ(report.ColumnCount(), 3);
    EXPECT_EQ(report.ColumnWidth(), 2.5);
    EXPECT_EQ(report.ColumnPositions(), QStringList({"0", "2.5", "5"}));
    EXPECT_EQ(sub->ChildReport().ColumnCount(), 2);

    // clNone is no colour; a column count below one is refused.
    Run(*title, QStringLiteral("OnPrint"), QStringLiteral("lblTitle.Font.Color := clNone;"));
    EXPECT_FALSE(title->Font().Color.isValid());
    // The refusal comes from the report object, and the host puts the report, object and event in
    // front of it and the place behind it. Column 8 is where Columns starts, after the seven
    // characters of "Report.".
    const QString e = ErrorOf([&] { Run(*title, QStringLiteral("OnPrint"), QStringLiteral("Report.Columns := 0;")); });
    EXPECT_EQ(e.toStdString(),
              "Report 1206: lblTitle.OnPrint: A report has at least one column (0 given) (line 1, column 8)");
    // The refused value must leave the earlier count of 3 in place.
    EXPECT_EQ(report.ColumnCount(), 3);
}

TEST_F(ReportScript, MemoLinesActOnTheMemo)
{
    struct Case
    {
        const char* code;
        QStringList lines;
    };
    // Each case starts from the lines "one" and "two". A line break at the end of an assigned text
    // adds no empty line: 'p' and 'q', each followed by a break, give two lines. In the last case
    // the list is freed after the assignment and the memo still has its line, so the texts must be
    // copied.
    const Case cases[] = {
        {"mNotes.Lines.Add('three');", {"one", "two", "three"}},
        {"mNotes.Lines.Clear; mNotes.Lines.Add('x');", {"x"}},
        {"mNotes.Lines[0] := 'first'; mNotes.Lines.Delete(1);", {"first"}},
        {"mNotes.Lines.Insert(0, 'zero');", {"zero", "one", "two"}},
        {"mNotes.Lines.Text := 'a'#13#10'b';", {"a", "b"}},
        {"mNotes.Lines := 'p'#13#10'q'#13#10;", {"p", "q"}},
        {"mNotes.Text := 'only';", {"only"}},
        {"var l: TStringList; begin l := TStringList.Create; l.Add('from list'); mNotes.Lines := l; l.Free; end",
         {"from list"}},
    };
    for (const Case& c : cases)
    {
        // The cases change the same memo, so without this reset each result would depend on the
        // case before it.
        memo->SetLines({QStringLiteral("one"), QStringLiteral("two")});
        Run(*memo, QStringLiteral("OnPrint"), QString::fromUtf8(c.code));
        EXPECT_EQ(memo->Lines(), c.lines) << c.code;
    }
    // A value that is no list is refused and the lines stay; a position
    // past the end is a list error, not a crash.
    memo->SetLines({QStringLiteral("kept")});
    // A font is an object but not a list, so the assignment fails on the class of the value. The
    // memo must still hold "kept" afterwards, which means the check comes before the old lines are
    // dropped.
    EXPECT_EQ(
        ErrorOf([&] {
            Run(*memo, QStringLiteral("OnPrint"), QStringLiteral("mNotes.Lines := lblTitle.Font;"));
        }).toStdString(),
        "Report 1206: mNotes.OnPrint: A list of texts expected, but the value is of class TFont (line 1, column 8)");
    EXPECT_EQ(memo->Lines(), QStringList({"kept"}));
    const QString e =
        ErrorOf([&] { Run(*memo, QStringLiteral("OnPrint"), QStringLiteral("mNotes.Lines[5] := 'x';")); });
    EXPECT_EQ(e.toStdString(), "Report 1206: mNotes.OnPrint: List index out of bounds (5) (line 1, column 8)");
}

TEST_F(ReportScript, OnCalcReceivesTheVariablesValue)
{
    // Value is handed to the event and taken back after it, so the code can add to it without
    // naming varTotal. Over the two records it goes from 0 to 61 and then to 125.
    total->Events().SetCode(QStringLiteral("OnCalc"), QStringLiteral("Value := Value + plClient['Age'];"));
    // Prepare stands outside the loop: the code does not change between records, and RunEvent
    // needs only a prepared report.
    host.Prepare(report, pipelines);
    for (clients.First(); !clients.Eof(); clients.Next())
        host.RunEvent(*total, QStringLiteral("OnCalc"));
    EXPECT_EQ(total->Value().toInt(), 61 + 64);
    // The property reads the same value; Value set through it is kept.
    EXPECT_EQ(Eval("IntToStr(varTotal.Value)"), "125");
    Run(*out, QStringLiteral("OnPrint"), QStringLiteral("varTotal.Value := 'done';"));
    EXPECT_EQ(total->Value().toString(), "done");
}

TEST_F(ReportScript, EventTextsMayDeclareLocalsOrWholeRoutines)
{
    struct Case
    {
        const char* code;
        const char* caption;
    };
    // An event text may be plain statements, a block with or without local declarations, or a
    // complete procedure, and the host has to tell these apart. A block may end with "end" or
    // "end.", and leading comments must not hide what follows. The first case computes 2 * 21 =
    // 42.
    const Case cases[] = {
        {"var i: Integer;\nbegin\n  i := 2;\n  lblOut.Caption := IntToStr(i * 21);\nend", "42"},
        {"var s: String;\nbegin s := 'dot'; lblOut.Caption := s; end.", "dot"},
        {"begin lblOut.Caption := 'block' end.", "block"},
        {"procedure lblOutOnPrint;\nbegin\n  lblOut.Caption := 'routine';\nend;", "routine"},
        {"{ a comment first }\n// and another\nlblOut.Caption := 'after comments';", "after comments"},
    };
    for (const Case& c : cases)
    {
        out->SetCaption(QString());
        Run(*out, QStringLiteral("OnPrint"), QString::fromUtf8(c.code));
        EXPECT_EQ(out->Caption().toStdString(), c.caption) << c.code;
    }
    // Global code is shared by the events.
    report.SetGlobalCode(QStringLiteral("var gCount: Integer;\nfunction Tag(s: String): String;\n"
                                        "begin gCount := gCount + 1; Result := '<' + s + '>'; end;"));
    Run(*out, QStringLiteral("OnPrint"), QStringLiteral("lblOut.Caption := Tag('x') + IntToStr(gCount);"));
    // The second run comes without a new Prepare, so gCount keeps its 1 and goes to 2. Tag is
    // evaluated before gCount is read, which is why the caption is "<x>2" and not "<x>1".
    host.RunEvent(*out, QStringLiteral("OnPrint"));
    EXPECT_EQ(out->Caption(), "<x>2");
}

TEST_F(ReportScript, ErrorsNameTheReportObjectEventAndLine)
{
    // Routines of the global code and of another event's text that an
    // event calls: a run-time error in them names the event that was
    // running, then where the error is (the global code alone was named).
    report.SetGlobalCode(QStringLiteral("procedure CheckAge(a: Integer);\n"
                                        "begin\n"
                                        "  if a > 1 then\n"
                                        "    raise Exception.Create('too old');\n"
                                        "end;\n"
                                        "function Share(a: Integer): Integer;\n"
                                        "begin\n"
                                        "  Result := 100 div a;\n"
                                        "end;"));
    // The title's event text declares a routine that the code of lblOut calls by name in one of
    // the cases below. Event texts of one report therefore share one space of names.
    title->Events().SetCode(
        QStringLiteral("OnPrint"),
        QStringLiteral("procedure TitlePrint;\nbegin\n  raise Exception.Create('from the title');\nend;"));
    struct Case
    {
        const char* code;
        const char* message;
    };
    const Case cases[] = {
        {"lblOut.Caption := 'a';\n  Foo := 1;",
         "Report 1206: lblOut.OnPrint: Undeclared identifier: 'Foo' (line 2, column 3)"},
        {"lblOut.Caption := plClient['Nope'];",
         "Report 1206: lblOut.OnPrint: Pipeline 'plClient' has no field 'Nope' (line 1, column 27)"},
        {"lblOut.Caption := NoSuchFunction(1);",
         "Report 1206: lblOut.OnPrint: Unknown method: 'NoSuchFunction' (line 1, column 19)"},
        {"lblOut.Caption := Twice('lots');",
         "Report 1206: lblOut.OnPrint: Parameter aValue: 'lots' is not a valid floating point value (line 1, column 19)"},
        {"lblOut.Caption := Twice(1, 2);",
         "Report 1206: lblOut.OnPrint: Too many parameters for method 'Twice'. Expected 1 parameters (line 1, column 19)"},
        {"lblOut.Caption := plNope['Name'];",
         "Report 1206: lblOut.OnPrint: Undeclared identifier: 'plNope' (line 1, column 19)"},
        {"\n\nraise Exception.Create('stop');", "Report 1206: lblOut.OnPrint: stop (line 3, column 1)"},
        {"lblOut.Caption := 'open", "Report 1206: lblOut.OnPrint: Unterminated string (line 1, column 19)"},
        {"CheckAge(1);\nCheckAge(2);",
         "Report 1206: lblOut.OnPrint: too old (rptClients: global code, line 4, column 5)"},
        {"lblOut.Caption := IntToStr(Share(0));",
         "Report 1206: lblOut.OnPrint: Division by zero (rptClients: global code, line 8, column 17)"},
        {"TitlePrint;", "Report 1206: lblOut.OnPrint: from the title (lblTitle.OnPrint, line 3, column 3)"},
        {"lblOut.Caption := 'a';\nCheckAge(1);\nraise Exception.Create('own');",
         "Report 1206: lblOut.OnPrint: own (line 3, column 1)"},
    };
    for (const Case& c : cases)
    {
        // Preparing and running both happen inside the guard, so the cases may fail at either
        // stage and still have to give a message of the same form.
        const QString e = ErrorOf([&] { Run(*out, QStringLiteral("OnPrint"), QString::fromUtf8(c.code)); });
        EXPECT_EQ(e.toStdString(), c.message) << c.code;
        // Removes the faulty text, so that after the loop the report is prepared without any code
        // on lblOut.
        out->Events().SetCode(QStringLiteral("OnPrint"), QString());
    }

    // An error in a later event names that event, not an earlier one; an
    // error in global code names it.
    title->Events().SetCode(QStringLiteral("OnPrint"), QStringLiteral("lblTitle.Caption := 'fine';"));
    memo->Events().SetCode(QStringLiteral("BeforePrint"), QStringLiteral("mNotes.Lines.Add('x');\nmNotes.Nope := 2;"));
    EXPECT_EQ(ErrorOf([&] {
                  host.Prepare(report, pipelines);
                  host.RunEvent(*title, QStringLiteral("OnPrint"));
                  host.RunEvent(*memo, QStringLiteral("BeforePrint"));
              }).toStdString(),
              "Report 1206: mNotes.BeforePrint: Unknown property or method: 'Nope' (line 2, column 8)");
    // The title got its new caption, so Prepare and the first event went through and the unknown
    // member was reported only when the memo's event ran.
    EXPECT_EQ(title->Caption(), "fine");
    report.SetGlobalCode(QStringLiteral("var a: Integer;\nprocedure P; begin a := ; end;"));
    // Only the start of the message is compared: it has to name the global code, while the wording
    // of the syntax error is left open.
    EXPECT_TRUE(ErrorOf([&] { host.Prepare(report, pipelines); }).startsWith("Report 1206: rptClients: global code: "));
    // After a failed preparation no earlier code runs.
    title->SetCaption(QStringLiteral("untouched"));
    // The host had prepared this report before, yet after the failure it must refuse the event
    // instead of running the older program.
    EXPECT_EQ(ErrorOf([&] { host.RunEvent(*title, QStringLiteral("OnPrint")); }).toStdString(),
              "Report 1206: lblTitle.OnPrint: the event code was not prepared");
    EXPECT_EQ(title->Caption(), "untouched");
}

TEST_F(ReportScript, CompilesOncePerReportAndCode)
{
    title->Events().SetCode(QStringLiteral("OnPrint"), QStringLiteral("lblTitle.Caption := plClient['FirstName'];"));
    host.Prepare(report, pipelines);
    // Nothing changed since the first call, so the program is used again and the count stays at 1.
    host.Prepare(report, pipelines);
    EXPECT_EQ(host.CompileCount(), 1);
    EXPECT_TRUE(host.Prepared());
    // The same code on another pipeline object of the same name binds the
    // new object without compiling.
    TClientPipeline other;
    // A different first name shows which pipeline object the event reads: "Ann" would mean that
    // the host still held the old one. The key is lower case like the others in Rows.
    other.Rows[0]["firstname"] = "Cy";
    std::vector<TppDataPipeline*> others{&other};
    host.Prepare(report, others);
    host.RunEvent(*title, QStringLiteral("OnPrint"));
    EXPECT_EQ(title->Caption(), "Cy");
    EXPECT_EQ(host.CompileCount(), 1);
    // Changed code compiles again.
    title->Events().SetCode(QStringLiteral("OnPrint"), QStringLiteral("lblTitle.Caption := 'new';"));
    host.Prepare(report, pipelines);
    host.RunEvent(*title, QStringLiteral("OnPrint"));
    EXPECT_EQ(title->Caption(), "new");
    EXPECT_EQ(host.CompileCount(), 2);
    // Each print run starts from the global code's variables as declared.
    report.SetGlobalCode(QStringLiteral("var gRuns: Integer = 10;"));
    title->Events().SetCode(QStringLiteral("OnPrint"),
                            QStringLiteral("gRuns := gRuns + 1; lblTitle.Caption := IntToStr(gRuns);"));
    // Each pass prepares once and runs the event twice, so gRuns goes from 10 to 11 and 12.
    // Without a fresh start in Prepare the second pass would end at 14.
    for (int run = 0; run < 2; ++run)
    {
        host.Prepare(report, pipelines);
        host.RunEvent(*title, QStringLiteral("OnPrint"));
        host.RunEvent(*title, QStringLiteral("OnPrint"));
        EXPECT_EQ(title->Caption(), "12") << run;
    }
    // The new global code cost one compilation, and the second pass added none: resetting the
    // variables does not need a new program.
    EXPECT_EQ(host.CompileCount(), 3);
    // The template loaded again into another report object keeps the
    // program; events act on the new objects.
    TppReport again;
    again.SetUserName(QStringLiteral("rptClients"));
    TppBand* againHeader = again.AddBand(btHeader);
    againHeader->SetUserName(QStringLiteral("hdrBand"));
    for (TppComponent* c : header->Objects())
    {
        // Both objects of the header are labels, so the copy can create TppLabel without looking
        // at the class.
        auto* copy = againHeader->Add<TppLabel>(c->UserName());
        copy->Events().SetCode(QStringLiteral("OnPrint"), c->Events().Code(QStringLiteral("OnPrint")));
    }
    TppBand* againDetail = again.AddBand(btDetail);
    for (TppComponent* c : detail->Objects())
        againDetail->Add(ppCreateComponent(c->ClassName()))->SetUserName(c->UserName());
    // srDetail was added last in SetUp, so its copy is the last object here. The cast depends on
    // that order.
    auto* againSub = static_cast<TppSubReport*>(againDetail->Object(againDetail->ObjectCount() - 1));
    againSub->ChildReport().AddBand(btDetail)->Add<TppLabel>(QStringLiteral("lblChild"));
    again.SetGlobalCode(report.GlobalCode());
    host.Prepare(again, pipelines);
    // Prepare set gRuns back to 10 and the event runs once, so the new label shows "11". The old
    // title keeps "12", which proves that the event no longer reaches the first report.
    host.RunEvent(*againHeader->Object(0), QStringLiteral("OnPrint"));
    EXPECT_EQ(static_cast<TppLabel*>(againHeader->Object(0))->Caption(), "11");
    EXPECT_EQ(title->Caption(), "12");
    EXPECT_EQ(host.CompileCount(), 3);

    // An object without code for the event runs nothing.
    EXPECT_NO_THROW(host.RunEvent(*memo, QStringLiteral("OnPrint")));
}

TEST_F(ReportScript, EventsBeforePrepareAndObjectsAfterTheHostAreRefused)
{
    title->Events().SetCode(QStringLiteral("OnPrint"), QStringLiteral("lblTitle.Caption := 'x';"));
    // Setting the code is not enough: without a Prepare the host refuses the event by name instead
    // of silently doing nothing.
    EXPECT_EQ(ErrorOf([&] { host.RunEvent(*title, QStringLiteral("OnPrint")); }),
              "Report 1206: lblTitle.OnPrint: the event code was not prepared");
    Value kept;
    {
        // The block limits the life of this second host. The fixture's own host never prepares the
        // report in this test, so the title is known only through the local one and is forgotten
        // when that host is destroyed.
        TReportScriptHost local(QStringLiteral("9"), functions);
        local.Prepare(report, pipelines);
        kept = ReportObjectValue(title);
        EXPECT_EQ(ReportObjectOf<TppLabel>(kept), title);
    }
    // The host forgot the report's objects: an old value finds nothing.
    EXPECT_EQ(ReportObjectOf<TppLabel>(kept), nullptr);
}

TEST_F(ReportScript, TheGeneratorRunsTheEventsWhileItLaysOutPages)
{
    report.SetDataPipelineName(QStringLiteral("plClient"));
    // The text object needs its own pipeline name to read FirstName; its text is then already
    // filled in when OnPrint runs.
    name->SetDataPipelineName(QStringLiteral("plClient"));
    title->Events().SetCode(QStringLiteral("OnPrint"),
                            QStringLiteral("lblTitle.Caption := 'Clients: ' + IntToStr(plClient.RecordCount);"));
    // The event adds to the text that the field supplied. Ann is 61 and stays as she is, while Bob
    // is 64, above 62, and becomes "Bob (retired)".
    name->Events().SetCode(QStringLiteral("OnPrint"),
                           QStringLiteral("if plClient['Age'] > 62 then dbtName.Text := dbtName.Text + ' (retired)';"));
    // The report's own event has to run before the header is laid out, or the title would not be
    // bold on the page.
    report.Events().SetCode(QStringLiteral("BeforePrint"), QStringLiteral("lblTitle.Font.Bold := True;"));
    detail->Remove(sub);
    TppReportGenerator generator(report, QStringLiteral("1206"));
    generator.SetPipelines(pipelines);
    // The host is handed over without a Prepare call here: LayOut has the event code prepared
    // before it runs the first event.
    generator.SetEventHost(&host);
    generator.LayOut();
    QStringList texts;
    // The items are collected in the order they were laid out, so the expected list also checks
    // that the header comes before the two detail rows and is printed once.
    for (const TppLayoutPage& page : generator.Pages())
        for (const TppDrawItem& item : page.Items)
            if (item.UserName == "lblTitle" || item.UserName == "dbtName")
            {
                texts << item.Lines.join(' ');
                EXPECT_EQ(item.Font.Bold, item.UserName == "lblTitle");
            }
    EXPECT_EQ(texts, QStringList({"Clients: 2", "Ann", "Bob (retired)"}));

    // A run-time error stops the generation with the host's message.
    name->Events().SetCode(QStringLiteral("OnPrint"), QStringLiteral("dbtName.Text := plClient['Salary'];"));
    // A new generator works with the same host. The event text changed in between, so the old
    // program must not be used for this run.
    TppReportGenerator failing(report, QStringLiteral("1206"));
    failing.SetPipelines(pipelines);
    failing.SetEventHost(&host);
    EXPECT_EQ(ErrorOf([&] { failing.LayOut(); }).toStdString(),
              "Report 1206: dbtName.OnPrint: Pipeline 'plClient' has no field 'Salary' (line 1, column 25)");
}

// A print run puts many templates side by side in one report, each in a
// section of its own, and their objects may share names. Each template's
// code acts on its own objects, also those of the sub-reports nested in it;
// a name only one template uses reaches across.
TEST_F(ReportScript, EachSectionsCodeActsOnItsOwnObjectsOfASharedName)
{
    // The report has two sections with equal names inside: each holds a dtlRow with srCells, and
    // in it a dtlCell with lblCell. Only the texts and widths differ between the two, so any
    // mix-up of the sections shows in the result.
    TppReport run;
    TppBand* body = run.AddBand(btDetail);
    body->SetHeight(0);
    const double widths[] = {2, 3};
    for (int i = 0; i < 2; ++i)
    {
        auto* section = body->Add<TppSubReport>(QStringLiteral("subReport%1").arg(i + 1));
        section->SetPrintBehavior(pbSection);
        TppBand* row = section->ChildReport().AddBand(btDetail);
        row->SetUserName(QStringLiteral("dtlRow"));
        row->SetHeight(0.5);
        auto* cells = row->Add<TppSubReport>(QStringLiteral("srCells"));
        cells->SetBounds(0, 0, 7, 0.5);
        TppBand* cellBand = cells->ChildReport().AddBand(btDetail);
        cellBand->SetUserName(QStringLiteral("dtlCell"));
        cellBand->SetHeight(0.5);
        cellBand->Add<TppLabel>(QStringLiteral("lblCell"))->SetBounds(0, 0, 1, 0.2);
        // The innermost band sets its own label's width, 2 in the first section and 3 in the
        // second. If both texts acted on one lblCell, one section would print with the other's
        // width or with the original 1.
        cellBand->Events().SetCode(QStringLiteral("BeforePrint"),
                                   QStringLiteral("lblCell.Width := %1;").arg(widths[i]));
        // From the section's own band, into its nested sub-report.
        row->Events().SetCode(QStringLiteral("BeforePrint"),
                              QStringLiteral("lblCell.Caption := 'section %1'; lblCell.Font.Bold := %2;")
                                  .arg(i + 1)
                                  .arg(i == 0 ? QStringLiteral("True") : QStringLiteral("lblFirst.Font.Bold")));
    }
    // lblFirst is added after the loop but before LayOut, so it exists when the code of the second
    // section is compiled.
    auto* first = static_cast<TppSubReport*>(body->Object(0))
                      ->ChildReport()
                      .DetailBand()
                      ->Add<TppLabel>(QStringLiteral("lblFirst"));
    first->SetBounds(0, 0.3, 1, 0.2);
    // Bold is off by default, so the second cell can be bold only by taking this value.
    first->Font().Bold = true;
    TppReportGenerator generator(run, QStringLiteral("Report"));
    generator.SetEventHost(&host);
    generator.LayOut();
    QStringList captions;
    std::vector<double> shown;
    for (const TppLayoutPage& page : generator.Pages())
        for (const TppDrawItem& item : page.Items)
            if (item.UserName == "lblCell")
            {
                captions << item.Lines.join(' ');
                shown.push_back(item.Rect.width());
                EXPECT_TRUE(item.Font.Bold) << item.Lines.join(' ').toStdString();
            }
    EXPECT_EQ(captions, QStringList({"section 1", "section 2"}));
    // Item rectangles are in points, 72 to the inch: widths of 2 and 3 come out as 144 and 216.
    EXPECT_EQ(shown, (std::vector<double>{widths[0] * 72, widths[1] * 72}));
}

TEST_F(ReportScript, PaintBoxCodeDrawsOnTheCanvasWhileTheBoxPrints)
{
    detail->Remove(sub);
    auto* box = detail->Add<TppPaintBox>(QStringLiteral("pbCircle"));
    box->SetBounds(0, 0, 1, 1);   // 96 x 96 screen pixels
    // The script first fills the upper left quarter without an outline, then draws a blue line of
    // width 3 from (60, 10) to (90, 10). The text measuring at the end needs a working font on the
    // canvas, and its branch leaves a mark in lblTitle.
    box->Events().SetCode(
        QStringLiteral("OnPrint"),
        QStringLiteral("pbCircle.Canvas.Pen.Style := psClear;\n"
                       "pbCircle.Canvas.Brush.Color := clRed;\n"
                       "pbCircle.Canvas.Rectangle(0, 0, 48, 48);\n"
                       "pbCircle.Canvas.Pen.Style := psSolid; pbCircle.Canvas.Pen.Color := clBlue;\n"
                       "pbCircle.Canvas.Pen.Width := 3;\n"
                       "pbCircle.Canvas.MoveTo(60, 10); pbCircle.Canvas.LineTo(90, 10);\n"
                       "pbCircle.Canvas.Font.Size := 12;\n"
                       "if pbCircle.Canvas.TextWidth('Hello') > pbCircle.Canvas.TextWidth('Hi') then\n"
                       "  lblTitle.Caption := 'measured';"));
    TppReportGenerator generator(report, QStringLiteral("1206"));
    generator.SetPipelines(pipelines);
    generator.SetEventHost(&host);
    generator.LayOut();
    EXPECT_EQ(title->Caption(), "measured");
    // What the script drew is kept as a picture in the box. The test stops here if there is none,
    // as the pixel checks would mean nothing.
    ASSERT_FALSE(box->Drawing().isNull());
    // The image has the size of the box in screen pixels, so the script's coordinates can be used
    // directly in the checks below.
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter painter(&image);
        painter.drawPicture(0, 0, box->Drawing());
    }
    // The first point lies inside the filled square, the second in the middle of the line. The
    // third is 20 pixels below the line and outside the square, so it must keep the white
    // background.
    EXPECT_EQ(image.pixelColor(20, 20), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(75, 10), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(75, 30), QColor(Qt::white));

    // Outside its printing the box has no canvas: a clear error.
    out->Events().SetCode(QStringLiteral("OnPrint"), QStringLiteral("pbCircle.Canvas.Rectangle(0, 0, 1, 1);"));
    EXPECT_EQ(
        ErrorOf([&] {
            // The event is run by the host alone, without a generator printing the box, so the
            // script gets no canvas. Column 10 is where Canvas starts, after the nine characters
            // of "pbCircle.".
            host.Prepare(report, pipelines);
            host.RunEvent(*out, QStringLiteral("OnPrint"));
        }).toStdString(),
        "Report 1206: lblOut.OnPrint: The canvas of pbCircle can be drawn on only while it prints (line 1, column 10)");
}
