#include "DBTestSupport.h"

#include "database/DBEditDataSet.h"
#include "database/DatasetFields.h"

namespace {
class DatasetFieldsTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
        FDB->ExecuteSQL("create table T_FIELDS (ID integer not null primary key, NAME varchar(20), N integer, "
                        "FLAG char(1), AMT double precision, D timestamp)",
                        true);
        FDB->ExecuteSQL("insert into T_FIELDS values (1, 'Ann', 5, 'T', 1.0, '2024-03-05 00:00:00')", true);
        FDB->ExecuteSQL("insert into T_FIELDS (ID) values (2)", true);
        FDS = std::make_unique<TDBEditDataSet>(*FDB, "T_FIELDS", "ID = :Id", QList<QPair<QString, QVariant>>{});
    }

    // Opens on row aId.
    TDBEditDataSet& Row(int aId)
    {
        FDS = std::make_unique<TDBEditDataSet>(*FDB, "T_FIELDS", "ID = :Id",
                                               QList<QPair<QString, QVariant>>{{"Id", aId}});
        FDS->Open();
        EXPECT_EQ(FDS->RecordCount(), 1);
        return *FDS;
    }

    QVariant Stored(int aId, const QString& aColumn)
    {
        return Value(QString("select %1 from T_FIELDS where ID = %2").arg(aColumn).arg(aId));
    }

    std::unique_ptr<TDBEditDataSet> FDS;
};
}

TEST_F(DatasetFieldsTest, EqualValuesLeaveTheRowInBrowseState)
{
    TDBEditDataSet& ds = Row(1);
    SetFieldString(ds.FieldByName("NAME"), "Ann");
    SetFieldInteger(ds.FieldByName("N"), 5);
    SetFieldBoolean(ds.FieldByName("FLAG"), true);
    SetFieldFloat(ds.FieldByName("AMT"), 1.00005);
    SetFieldDate(ds.FieldByName("D"), EncodeDate(2024, 3, 5) + EncodeTime(15, 30, 0, 0));
    EXPECT_EQ(ds.State(), dsBrowse);
    PostIfEditing(ds);   // nothing to post
    EXPECT_EQ(ds.State(), dsBrowse);
    ClearField(ds.FieldByName("NAME"));   // not null: this one edits
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_TRUE(ds.FieldByName("NAME").IsNull());
}

TEST_F(DatasetFieldsTest, DifferentValuesEditWriteAndPost)
{
    TDBEditDataSet& ds = Row(1);
    struct Case { const char* Column; std::function<void(TDBField&)> Set; QVariant Want; };
    const Case cases[] = {
        {"NAME", [](TDBField& f) { SetFieldString(f, "ann"); }, "ann"},   // case matters
        {"N", [](TDBField& f) { SetFieldInteger(f, 6); }, 6},
        {"FLAG", [](TDBField& f) { SetFieldBoolean(f, false); }, "F"},
        {"AMT", [](TDBField& f) { SetFieldFloat(f, 1.0002); }, 1.0002},
    };
    for (const Case& c : cases)
    {
        c.Set(ds.FieldByName(c.Column));
        EXPECT_EQ(ds.State(), dsEdit) << c.Column;
    }
    SetFieldDate(ds.FieldByName("D"), EncodeDate(2024, 3, 6) + EncodeTime(15, 30, 0, 0));
    PostIfEditing(ds);
    EXPECT_EQ(ds.State(), dsBrowse);
    for (const Case& c : cases)
        EXPECT_EQ(Stored(1, c.Column).toString(), c.Want.toString()) << c.Column;
    EXPECT_DOUBLE_EQ(Stored(1, "D").toDouble(), EncodeDate(2024, 3, 6));   // time of day dropped
}

TEST_F(DatasetFieldsTest, NullFieldsAlwaysTakeTheValue)
{
    TDBEditDataSet& ds = Row(2);
    SetFieldString(ds.FieldByName("NAME"), "");
    EXPECT_EQ(ds.State(), dsEdit);
    SetFieldInteger(ds.FieldByName("N"), 0);
    SetFieldBoolean(ds.FieldByName("FLAG"), false);
    SetFieldFloat(ds.FieldByName("AMT"), 0.0);
    PostIfEditing(ds);
    EXPECT_EQ(Value("select count(*) from T_FIELDS where ID = 2 and NAME = '' and N = 0 and FLAG = 'F' and "
                    "AMT = 0")
                  .toInt(),
              1);

    // Clearing a null field changes nothing; a set one is cleared.
    ClearField(ds.FieldByName("D"));
    EXPECT_EQ(ds.State(), dsBrowse);
    ClearFieldValue(ds.FieldByName("N"));
    EXPECT_EQ(ds.State(), dsEdit);
    PostIfEditing(ds);
    EXPECT_TRUE(Stored(2, "N").isNull());
}

TEST_F(DatasetFieldsTest, DatesCompareByWholeDays)
{
    TDBEditDataSet& ds = Row(1);
    SetFieldDate(ds.FieldByName("D"), EncodeDate(2024, 3, 5) + EncodeTime(23, 59, 0, 0));
    EXPECT_EQ(ds.State(), dsBrowse);
    SetFieldDate(ds.FieldByName("D"), EncodeDate(2024, 3, 4) + EncodeTime(12, 0, 0, 0));
    EXPECT_EQ(ds.State(), dsEdit);
    EXPECT_DOUBLE_EQ(ds.FieldByName("D").AsDateTime(), EncodeDate(2024, 3, 4));
}

TEST_F(DatasetFieldsTest, NumericDisplayFormatsAreCleared)
{
    TDBEditDataSet& ds = Row(1);
    ds.FieldByName("NAME").SetDisplayFormat("@");
    ClearNumericDisplayFormats(ds);
    for (const char* n : {"ID", "N", "AMT"})
        EXPECT_TRUE(ds.FieldByName(n).DisplayFormat().isEmpty()) << n;
    EXPECT_EQ(ds.FieldByName("NAME").DisplayFormat(), "@");
}

TEST_F(DatasetFieldsTest, AppendedRowsAreInsertedAndSettersNeedEditState)
{
    TDBEditDataSet& ds = Row(1);
    EXPECT_THROW(ds.FieldByName("NAME").SetAsString("x"), EInvalidOperation);
    ds.Append();
    ds.FieldByName("ID").SetAsInteger(3);
    SetFieldString(ds.FieldByName("NAME"), "Bob");
    PostIfEditing(ds);
    EXPECT_EQ(Stored(3, "NAME").toString(), "Bob");
}
