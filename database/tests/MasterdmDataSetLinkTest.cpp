// The editable data set's master link, new-record and field events,
// Locate, Refresh and column lists, as the main data module uses them.
#include "DBTestSupport.h"

#include "core/IUi.h"
#include "database/DBEditDataSet.h"

namespace {
class DataSetLinkTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
        FDB->ExecuteSQL("create table T_M (M_ID integer not null primary key, NAME varchar(20), CODE integer)", true);
        FDB->ExecuteSQL("create table T_D (D_ID integer not null primary key, M_ID integer, KIND integer, TXT varchar(20))",
                        true);
        FDB->ExecuteSQL("insert into T_M values (1, 'one', 10)", true);
        FDB->ExecuteSQL("insert into T_M values (2, 'two', 20)", true);
        FDB->ExecuteSQL("insert into T_M values (3, 'three', 30)", true);
        FDB->ExecuteSQL("insert into T_D values (11, 1, 0, 'a')", true);
        FDB->ExecuteSQL("insert into T_D values (12, 1, 1, 'b')", true);
        FDB->ExecuteSQL("insert into T_D values (21, 2, 0, 'c')", true);
        FMaster = std::make_unique<TDBEditDataSet>(*FDB, "T_M", "M_ID > 0 order by M_ID");
        FDetail = std::make_unique<TDBEditDataSet>(*FDB, "T_D", "KIND=0 and M_ID=:m_id");
        FDetail->SetMasterSource(FMaster.get());
    }

    QStringList DetailTexts()
    {
        QStringList t;
        for (FDetail->First(); !FDetail->Eof(); FDetail->Next())
            t << FDetail->FieldByName("TXT").AsString();
        FDetail->First();
        return t;
    }

    std::unique_ptr<TDBEditDataSet> FMaster;
    std::unique_ptr<TDBEditDataSet> FDetail;
};
}

TEST_F(DataSetLinkTest, DetailFollowsTheMastersRow)
{
    FMaster->Open();
    FDetail->Open();
    EXPECT_EQ(DetailTexts(), QStringList({"a"}));
    FMaster->Next();
    EXPECT_EQ(DetailTexts(), QStringList({"c"}));
    FMaster->Next();
    EXPECT_TRUE(FDetail->IsEmpty());
    EXPECT_TRUE(FMaster->Locate("M_ID", 1));
    EXPECT_EQ(DetailTexts(), QStringList({"a"}));
    EXPECT_FALSE(FMaster->Locate("M_ID", 99));
    EXPECT_EQ(FMaster->FieldByName("M_ID").AsInteger(), 1);   // stays put
    EXPECT_TRUE(FMaster->Locate("NAME", "three"));
    EXPECT_TRUE(FDetail->IsEmpty());

    // A closed master leaves the detail without rows; opening it again
    // brings them back.
    FMaster->Close();
    EXPECT_TRUE(FDetail->Active());
    EXPECT_TRUE(FDetail->IsEmpty());
    FMaster->Open();
    EXPECT_EQ(DetailTexts(), QStringList({"a"}));
}

TEST_F(DataSetLinkTest, AppendedDetailRowTakesTheLinkThenOnNewRecordRuns)
{
    QList<int> linkSeenInHandler;
    FDetail->OnNewRecord = [&](TDBEditDataSet& aDS) {
        EXPECT_EQ(aDS.State(), dsInsert);
        linkSeenInHandler << aDS.FieldByName("M_ID").AsInteger();
        aDS.FieldByName("D_ID").SetAsInteger(31);
        aDS.FieldByName("KIND").SetAsInteger(0);
    };
    FMaster->Open();
    FDetail->Open();
    FMaster->Locate("M_ID", 3);
    FDetail->Append();
    FDetail->FieldByName("TXT").SetAsString("new");
    FDetail->Post();
    EXPECT_EQ(linkSeenInHandler, QList<int>({3}));
    EXPECT_EQ(Value("select M_ID from T_D where D_ID = 31").toInt(), 3);
    EXPECT_EQ(Value("select TXT from T_D where D_ID = 31").toString(), "new");

    // A failing handler leaves nothing half-inserted.
    FDetail->OnNewRecord = [](TDBEditDataSet&) { throw EInvalidOperation("no"); };
    EXPECT_THROW(FDetail->Append(), EInvalidOperation);
    EXPECT_EQ(FDetail->State(), dsBrowse);
}

TEST_F(DataSetLinkTest, PendingDetailChangeIsPostedBeforeTheDetailFollows)
{
    FMaster->Open();
    FDetail->Open();
    FDetail->Edit();
    FDetail->FieldByName("TXT").SetAsString("typed");
    FMaster->Next();
    EXPECT_EQ(Value("select TXT from T_D where D_ID = 11").toString(), "typed");
    EXPECT_EQ(DetailTexts(), QStringList({"c"}));
}

TEST_F(DataSetLinkTest, FieldEventsAndDisplay)
{
    FMaster->AfterOpen = [](TDBEditDataSet& aDS) {
        aDS.FieldByName("NAME").OnGetText = [](const TDBField& f) { return f.AsString().toUpper(); };
    };
    QStringList changes;
    FMaster->Open();
    FMaster->FieldByName("CODE").OnChange = [&](TDBField& f) { changes << f.AsString(); };
    EXPECT_EQ(FMaster->FieldByName("NAME").DisplayText(), "ONE");
    EXPECT_EQ(FMaster->FieldByName("CODE").DisplayText(), "10");
    EXPECT_EQ(FMaster->FieldByName("CODE").Alignment(), taRightJustify);
    EXPECT_EQ(FMaster->FieldByName("NAME").Alignment(), taLeftJustify);
    FMaster->Edit();
    FMaster->FieldByName("CODE").SetAsInteger(11);
    FMaster->FieldByName("NAME").SetAsString("x");
    EXPECT_EQ(changes, QStringList({"11"}));
    FMaster->Cancel();
    // The handlers of AfterOpen come back with every open.
    FMaster->Close();
    FMaster->Open();
    EXPECT_EQ(FMaster->FieldByName("NAME").DisplayText(), "ONE");
}

TEST_F(DataSetLinkTest, RefreshKeepsTheRowAndSeesOtherWriters)
{
    FMaster->Open();
    FMaster->Locate("M_ID", 2);
    Exec("update T_M set NAME = 'TWO' where M_ID = 2");
    Exec("insert into T_M values (0, 'zero', 0)");   // outside the condition
    Exec("insert into T_M values (4, 'four', 40)");
    FMaster->Refresh();
    EXPECT_EQ(FMaster->FieldByName("M_ID").AsInteger(), 2);
    EXPECT_EQ(FMaster->FieldByName("NAME").AsString(), "TWO");
    EXPECT_EQ(FMaster->RecordCount(), 4);
    // Opening an open data set changes nothing.
    FMaster->Open();
    EXPECT_EQ(FMaster->FieldByName("M_ID").AsInteger(), 2);
    // The row gone: the same row number.
    Exec("delete from T_M where M_ID = 2");
    FMaster->Refresh();
    EXPECT_EQ(FMaster->FieldByName("M_ID").AsInteger(), 3);
}

TEST_F(DataSetLinkTest, ColumnListReadsOnlyThoseColumns)
{
    TDBEditDataSet ds(*FDB, "T_M", "M_ID=:id");
    ds.SetColumns({"M_ID", "NAME"});
    ds.SetParam("id", 3);
    EXPECT_TRUE(ds.HasField("NAME"));
    EXPECT_FALSE(ds.HasField("CODE"));
    ds.Open();
    EXPECT_EQ(ds.FieldCount(), 2);
    EXPECT_EQ(ds.FieldByName("NAME").AsString(), "three");
    ds.Edit();
    ds.FieldByName("NAME").SetAsString("drei");
    ds.Post();
    EXPECT_EQ(Value("select NAME from T_M where M_ID = 3").toString(), "drei");
    EXPECT_EQ(Value("select CODE from T_M where M_ID = 3").toInt(), 30);
    EXPECT_THROW(ds.SetColumns({"M_ID"}), EInvalidOperation);
    ds.Close();
    EXPECT_THROW(ds.SetColumns({"M_ID; drop table T_M"}), EInvalidSQLName);
}

// The user interface the data module asks through.
TEST(MasterdmUi, DefaultAnswersWithTheDefaultButtonAndSetUiSwaps)
{
    TDefaultUi ui;
    TUiQuestion q;
    q.Buttons = mbYesNo;
    EXPECT_EQ(ui.MessageDlg(q), mrYes);   // no default: the first button
    q.DefaultButton = mbNo;
    EXPECT_EQ(ui.MessageDlg(q), mrNo);
    q.Buttons = mbOKCancel;
    EXPECT_EQ(ui.MessageDlg(q), mrOk);   // a default that is not offered
    q.Buttons = mbNone;
    EXPECT_EQ(ui.MessageDlg(q), mrNone);

    IUi* before = SetUi(&ui);
    EXPECT_EQ(&Ui(), &ui);
    EXPECT_EQ(MessageDlgCaption("c", "t", mtWarning, mbYesNoCancel, mbCancel), mrCancel);
    EXPECT_EQ(SetUi(before), &ui);
    EXPECT_NE(&Ui(), &ui);
}
