// Report pipelines: declared fields, records, values and pictures of the
// just-in-time pipeline; the data set pipeline over a source it never opens
// or moves when it shows the current record only.
#include "platform/report/ReportPipeline.h"

#include <gtest/gtest.h>

namespace {

// A source over rows held in memory.
class TMemorySource : public IppDataSource
{
public:
    bool Active() const override { return IsActive; }
    // A closed source counts no rows even though Rows still holds them, so a test closes the
    // source by clearing the flag alone.
    int RecordCount() const override { return IsActive ? static_cast<int>(Rows.size()) : 0; }
    void First() override
    {
        // Moves counts the calls of First and Next together, so a test that finds it at 0 knows
        // the pipeline never moved the source.
        Row = 0;
        ++Moves;
    }
    void Next() override
    {
        // Nothing stops Row at the end: four calls from row 0 of three rows leave it at 4. Eof
        // stays true there because it compares with >=.
        ++Row;
        ++Moves;
    }
    bool Eof() const override { return !IsActive || Row >= static_cast<int>(Rows.size()); }
    int FieldCount() const override { return static_cast<int>(Fields.size()); }
    TppField FieldDef(int aIndex) const override { return Fields.at(static_cast<std::size_t>(aIndex)); }
    // Reads the row the source stands on. Rows.at throws std::out_of_range once Row has passed the
    // last row, so a pipeline that reads past the end fails its test.
    QVariant FieldValue(int aIndex) const override { return Rows.at(static_cast<std::size_t>(Row)).at(aIndex); }

    bool IsActive = true;
    std::vector<TppField> Fields;
    std::vector<QVariantList> Rows;
    int Row = 0;
    int Moves = 0;
};

// Gives an active source standing on the first row. LastName keeps the default data type and gets
// a length of 30, which a test below reads back through the pipeline.
TMemorySource ThreeRows()
{
    TMemorySource s;
    TppField id;
    id.FieldName = "Client_Id";
    id.DataType = dtInteger;
    TppField name;
    name.FieldName = "LastName";
    name.FieldLength = 30;
    s.Fields = {id, name};
    s.Rows = {{1, "Lee"}, {2, "Kim"}, {3, "Ray"}};
    return s;
}

}  // namespace

TEST(ReportPipeline, JITPipelineDeclaresFieldsAndAnswersThroughItsHandlers)
{
    TppJITPipeline p("plTest", 2);
    p.DefineField("AGENT_ID", dtInteger).Alignment = faRightJustify;
    p.DefineField("FullName", dtString, 50);
    // DefineField returns a reference to the declared field itself, so the flags set through it
    // show up in Field(2).
    TppField& memo = p.DefineField("SETTINGS", dtMemo);
    memo.Searchable = false;
    memo.Sortable = false;
    p.DefineField("Logo", dtGraphic);

    EXPECT_EQ(p.UserName(), "plTest");
    EXPECT_EQ(p.FieldNames(), QStringList({"AGENT_ID", "FullName", "SETTINGS", "Logo"}));
    EXPECT_EQ(p.IndexOfField("fullname"), 1);
    EXPECT_EQ(p.IndexOfField("Nothing"), -1);
    EXPECT_EQ(p.Field(0).Alignment, faRightJustify);
    EXPECT_EQ(p.Field(1).FieldLength, 50);
    EXPECT_EQ(p.Field(2).DataType, dtMemo);
    EXPECT_FALSE(p.Field(2).Searchable);
    // Logo was declared without a length, so 10 is the default that DefineField applies.
    EXPECT_EQ(p.Field(3).FieldLength, 10);
    ASSERT_NE(p.FindField("settings"), nullptr);
    // FindField ignores case and points at the pipeline's own field, not at a copy, so the change
    // is visible by index too.
    p.FindField("settings")->Visible = false;
    EXPECT_FALSE(p.Field(2).Visible);

    // No handler: no value and no picture.
    EXPECT_FALSE(p.GetFieldValue("FullName").isValid());
    EXPECT_TRUE(p.GetFieldAsPicture("Logo").isNull());

    QStringList asked;
    p.OnGetFieldValue = [&](const QString& aName) -> QVariant {
        // Logging each name that reaches the handler lets the test tell an empty answer from a
        // question that was never asked.
        asked << aName;
        return aName.compare("FullName", Qt::CaseInsensitive) == 0 ? QVariant("Pat Doe") : QVariant();
    };
    QImage logo(4, 3, QImage::Format_RGB32);
    logo.fill(Qt::red);
    p.OnGetFieldAsPicture = [&](const QString& aName) { return aName == "Logo" ? logo : QImage(); };
    EXPECT_EQ(p.GetFieldValue("FullName").toString(), "Pat Doe");
    EXPECT_EQ(p.GetFieldValue(1).toString(), "Pat Doe");   // by index: the declared field's name
    // Index 9 is beyond the four declared fields: the answer is invalid and the handler is not
    // called, so the log holds only the two valid reads.
    EXPECT_FALSE(p.GetFieldValue(9).isValid());
    EXPECT_EQ(asked, QStringList({"FullName", "FullName"}));
    EXPECT_EQ(p.GetFieldAsPicture(3).size(), QSize(4, 3));
    EXPECT_TRUE(p.GetFieldAsPicture("FullName").isNull());

    // Two records, then the end: past it nothing is asked.
    p.First();
    EXPECT_FALSE(p.Eof());
    p.Next();
    EXPECT_EQ(p.RecordIndex(), 1);
    EXPECT_FALSE(p.Eof());
    p.Next();
    EXPECT_TRUE(p.Eof());
    // Next at the end must not advance further: the index stays at 2, the record count given to
    // the constructor.
    p.Next();
    EXPECT_EQ(p.RecordIndex(), 2);
    EXPECT_FALSE(p.GetFieldValue("FullName").isValid());
    EXPECT_EQ(asked.size(), 2);
}

TEST(ReportPipeline, DBPipelineOverAClosedSourceHasNothingAndDoesNotOpenIt)
{
    TMemorySource s = ThreeRows();
    s.IsActive = false;
    TppDBPipeline p("plMaster", &s);
    p.SetCurrentRecordOnly(true);
    // A closed source hides its fields as well as its rows, although Fields still holds two of
    // them.
    EXPECT_EQ(p.FieldCount(), 0);
    EXPECT_EQ(p.RecordCount(), 0);
    p.First();
    EXPECT_TRUE(p.Eof());
    EXPECT_FALSE(p.GetFieldValue("LastName").isValid());
    EXPECT_FALSE(s.IsActive);
    EXPECT_EQ(s.Moves, 0);

    // No source at all behaves the same.
    TppDBPipeline none("plNone");
    EXPECT_EQ(none.RecordCount(), 0);
    EXPECT_TRUE(none.Eof());
    EXPECT_FALSE(none.GetFieldValue("LastName").isValid());
}

TEST(ReportPipeline, DBPipelineShowsOnlyTheCurrentRowWithoutMovingTheSource)
{
    TMemorySource s = ThreeRows();
    // The source stands on Kim's row, so a pipeline that rewound it would show Lee instead.
    s.Row = 1;
    TppDBPipeline p("plClient", &s);
    p.SetCurrentRecordOnly(true);
    EXPECT_EQ(p.FieldNames(), QStringList({"Client_Id", "LastName"}));
    EXPECT_EQ(p.Field(1).FieldLength, 30);
    EXPECT_EQ(p.RecordCount(), 1);
    p.First();
    EXPECT_FALSE(p.Eof());
    EXPECT_EQ(p.GetFieldValue("lastname").toString(), "Kim");
    EXPECT_EQ(p.GetFieldValue(0).toInt(), 2);
    EXPECT_FALSE(p.GetFieldValue("Missing").isValid());
    // Next ends the pipeline's own pass of one record. Values are invalid from here on, although
    // the source still stands on a valid row.
    p.Next();
    EXPECT_TRUE(p.Eof());
    EXPECT_FALSE(p.GetFieldValue("LastName").isValid());
    EXPECT_EQ(s.Row, 1);
    EXPECT_EQ(s.Moves, 0);

    // A source standing on no row shows no record.
    TMemorySource empty = ThreeRows();
    // The source stays active but has no rows, so its Row of 0 already counts as the end. The
    // record count must then be 0, not the usual 1 of this mode.
    empty.Rows.clear();
    TppDBPipeline q("plSpouse", &empty);
    q.SetCurrentRecordOnly(true);
    EXPECT_EQ(q.RecordCount(), 0);
    q.First();
    EXPECT_TRUE(q.Eof());
}

TEST(ReportPipeline, DBPipelineWalksEveryRowOtherwise)
{
    TMemorySource s = ThreeRows();
    TppDBPipeline p("plAll", &s);
    EXPECT_EQ(p.RecordCount(), 3);
    QStringList names;
    // In this mode the walk has to move the source, because its FieldValue can read only the row
    // it stands on.
    for (p.First(); !p.Eof(); p.Next())
        names << p.GetFieldValue("LastName").toString();
    EXPECT_EQ(names, QStringList({"Lee", "Kim", "Ray"}));
}

TEST(ReportPipeline, PipelinesAreFoundByUserNameIgnoringCase)
{
    TppJITPipeline a("plAgent"), b("plReportDef");
    TMemorySource s = ThreeRows();
    TppDBPipeline c("plMaster", &s);
    b.SetMasterDataPipeline(&c);
    const std::vector<TppDataPipeline*> list = {&a, &b, &c};
    // The search compares user names whatever kind of pipeline carries them, and a name without a
    // match gives nullptr.
    EXPECT_EQ(FindPipeline(list, "PLREPORTDEF"), &b);
    EXPECT_EQ(FindPipeline(list, "plMaster"), &c);
    EXPECT_EQ(FindPipeline(list, "plClient"), nullptr);
    EXPECT_EQ(b.MasterDataPipeline(), &c);
}
