/*
 * Exercises the in-memory lists of report configurations and the database rows that store them.
 * The first tests use the lists alone: temporary ids, look-ups, copying, sorting, and the INI text
 * a configuration turns into. The PELXConfigsDMTest tests then send configurations through
 * TdmPELXConfigs into the ConfigInfo table and read them back by list, by object or by stream. A
 * configuration starts with a negative temporary id and takes the row's positive id from its first
 * save, so these tests ask ConfigID() again after saving.
 */
#include "batch/PELXConfigs.h"
#include "batch/BPConfig.h"
#include "batch/dmPELXConfig.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "database/tests/DBTestSupport.h"

#include <QBuffer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A configuration of one option, enough to see what reaches the row.
class TNoteConfig : public TBasePELXConfig
{
public:
    using TBasePELXConfig::TBasePELXConfig;
    // A text without the key sets Note back to "none" instead of leaving the old value, which the
    // test of an empty text relies on.
    void LoadFromINI(TMemIniFile& aINIFile) override { Note = aINIFile.ReadString(u"Main"_s, u"Note"_s, u"none"_s); }
    void SaveToINI(TMemIniFile& aINIFile) override { aINIFile.WriteString(u"Main"_s, u"Note"_s, Note); }
    QString Note = u"none"_s;
};

}   // namespace

// Temporary ids count down from the kind's base past the ids in use; ids of
// other kinds and positive ids play no part.
TEST(PELXConfigItems, NewIDIsTheFirstFreeIdBelowTheKindsBase)
{
    struct Case
    {
        TPELXConfigItemType Type;
        std::vector<int> IDs;
        int Expected;
    };
    // The third case returns the base itself, since only the id below it is taken; in the fourth,
    // -10000 belongs to another kind and only -20000 counts, giving -20001. In the sixth the gap
    // between -10000 and -10002 is filled first, so the answer is not simply one below the lowest
    // id.
    const std::vector<Case> cases = {
        {pcitContribAnalysis, {}, -20000},
        {pcitContribAnalysis, {-20000, -20001}, -20002},
        {pcitContribAnalysis, {-20001, 15}, -20000},
        {pcitContribAnalysis, {-10000, -20000}, -20001},
        {pcitBatchGap, {}, -10000},
        {pcitBatchGap, {-10000, -10002}, -10001},
        {pcitSeqOfReturnBlendConfig, {-30000}, -30001},
    };
    for (const Case& c : cases)
    {
        // Both list classes get the same ids, because both have to follow the same numbering rule.
        TPELXConfigItems items(c.Type);
        TBasePELXConfigs<TNoteConfig> configs(c.Type);
        for (int id : c.IDs)
        {
            items.Add(id, u"x"_s);
            configs.Add(id, u"x"_s);
        }
        EXPECT_EQ(items.NewID(), c.Expected) << c.Type << " with " << c.IDs.size() << " ids";
        EXPECT_EQ(configs.NewID(), c.Expected) << c.Type << " with " << c.IDs.size() << " ids";
    }
}

TEST(PELXConfigItems, LookupsIgnoreLetterCaseAndTheLastDuplicateWins)
{
    // The items stand at indexes 0 to 2. Two of them match "union staff", at 1 and 2, and the
    // look-up has to answer 2.
    TPELXConfigItems items(pcitContribAnalysis);
    items.Add(1, u"Default"_s);
    items.Add(2, u"Union Staff"_s);
    items.Add(3, u"UNION STAFF"_s);
    EXPECT_EQ(items.IndexByName(u"union staff"_s), 2);
    EXPECT_EQ(items.ByName(u"default"_s)->ConfigID(), 1);
    EXPECT_EQ(items.ByName(u"Défault"_s), nullptr);   // only A-Z compare without case
    EXPECT_EQ(items.IndexByID(3), 2);
    EXPECT_EQ(items.ByID(99), nullptr);

    // Ids 1 and 3 remain; the item with the same name but another id must not go with it.
    items.DeleteByID(2);
    ASSERT_EQ(items.Count(), 2);
    EXPECT_EQ(items.ByID(2), nullptr);
    items.DeleteByID(99);   // nothing to delete
    EXPECT_EQ(items.Count(), 2);

    TBasePELXConfigs<TNoteConfig> configs(pcitContribAnalysis);
    configs.Add(7, u"Teachers"_s)->Note = u"first"_s;
    configs.Add(8, u"TEACHERS"_s)->Note = u"second"_s;
    EXPECT_EQ(configs.ByName(u"teachers"_s)->Note, u"second"_s);
    // With the later duplicate gone the name has to lead to the earlier one again, so a look-up
    // may not hold on to a deleted entry.
    configs.DeleteByID(8);
    EXPECT_EQ(configs.ByName(u"teachers"_s)->Note, u"first"_s);
}

TEST(PELXConfigItems, AssignCopiesTheKindAndEveryItemAndSortByNameIgnoresCase)
{
    TPELXConfigItems gap(pcitBatchGap);
    gap.Add(4, u"zeta"_s);
    gap.Add(5, u"Alpha"_s);
    gap.Add(6, u"beta"_s);

    // The target starts with another kind and an item of its own, so a count of three afterwards
    // shows that Assign replaces the contents and does not append to them.
    TPELXConfigItems items(pcitContribAnalysis);
    items.Add(1, u"old"_s);
    items.Assign(gap);
    EXPECT_EQ(items.ConfigType(), pcitBatchGap);
    EXPECT_EQ(items.ConfigID(), 0);
    ASSERT_EQ(items.Count(), 3);
    EXPECT_NE(items[0], gap[0]);   // copies, not shared items
    EXPECT_EQ(items[0]->ConfigID(), 4);

    // Sorting moves the items, "zeta" from index 0 to index 2, so it has to follow the comparisons
    // by index above.
    items.SortByName();
    QStringList names;
    for (const TPELXConfigItem* item : items)
        names << item->Name();
    EXPECT_EQ(names, (QStringList{u"Alpha"_s, u"beta"_s, u"zeta"_s}));
}

TEST(PELXConfigItems, AConfigurationLoadsFromAndSavesToItsIniText)
{
    // The two configurations differ in id and name; only Note is compared, as it is the one option
    // SaveToINI writes.
    TNoteConfig config(-20000, u"x"_s);
    config.Note = u"kept"_s;
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    config.SaveConfig(buffer);

    TNoteConfig read(-20001, u"y"_s);
    buffer.seek(buffer.size());   // loading reads from the start whatever the position
    read.LoadConfig(buffer);
    EXPECT_EQ(read.Note, u"kept"_s);
    // A text with no Note key brings the default back, so nothing of the earlier load may linger.
    read.LoadConfigText(QString());
    EXPECT_EQ(read.Note, u"none"_s);
}

// --------------------------------------------------------------- the rows

class PELXConfigsDMTest : public DBAccessTest
{
protected:
    // The order matters: the base class prepares the test, ConnectOrFail opens the connection, and
    // only then can the data module be built on *FDB.
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
        FDM = std::make_unique<TdmPELXConfigs>(*FDB);
    }

    std::unique_ptr<TdmPELXConfigs> FDM;
};

TEST_F(PELXConfigsDMTest, AKindWithoutRowsListsNothing)
{
    TPELXConfigItems items(pcitBatchGap);
    // The item put in beforehand shows that loading empties the list even when the table has no
    // row to put in its place.
    items.Add(-10000, u"in memory"_s);
    FDM->LoadConfigList(items);
    EXPECT_EQ(items.Count(), 0);
}

TEST_F(PELXConfigsDMTest, TheFirstSaveInsertsAndGivesTheRowsIdLaterSavesUpdateIt)
{
    // The clock has to be fixed before the save that stamps the row. The queries below turn its
    // time into plain numbers: 2026*10000 + 3*100 + 4 = 20260304 for the day and 10*100 + 30 =
    // 1030 for the time.
    const TFixedClock clock(EncodeDate(2026, 3, 4) + EncodeTime(10, 30, 0, 0));
    TNoteConfig config(-20000, u"Union Staff"_s);
    config.Note = u"first"_s;
    FDM->SaveConfig(pcitContribAnalysis, config);

    // Read after the save, which has replaced the temporary -20000 with the row's id.
    const int id = config.ConfigID();
    EXPECT_GT(id, 0);
    EXPECT_EQ(Value(u"select count(*) from ConfigInfo"_s).toInt(), 1);
    EXPECT_EQ(Value(u"select Config_Id from ConfigInfo"_s).toInt(), id);
    // The row stores the kind as a number, 1 for pcitContribAnalysis, so rows already saved depend
    // on that number staying the same.
    EXPECT_EQ(Value(u"select Config_Type_Id from ConfigInfo"_s).toInt(), 1);
    EXPECT_EQ(Value(u"select Config_Name from ConfigInfo"_s).toString(), u"Union Staff"_s);
    // The program's clock, not the server's, stamps the row.
    EXPECT_EQ(Value(u"select extract(year from Created_Datetime)*10000+extract(month from Created_Datetime)*100+"
                    "extract(day from Created_Datetime) from ConfigInfo"_s)
                  .toInt(),
              20260304);
    EXPECT_EQ(Value(u"select extract(hour from Updated_Datetime)*100+extract(minute from Updated_Datetime) "
                    "from ConfigInfo"_s)
                  .toInt(),
              1030);

    // The id is now positive, so this save has to update: the id stays as it was and the table
    // still has one row.
    config.Note = u"second"_s;
    FDM->SaveConfig(pcitContribAnalysis, config);
    EXPECT_EQ(config.ConfigID(), id);
    EXPECT_EQ(Value(u"select count(*) from ConfigInfo"_s).toInt(), 1);

    // A new object starts with "none", so "second" can only have come from the row.
    TNoteConfig read(id, u"Union Staff"_s);
    FDM->LoadConfig(read);
    EXPECT_EQ(read.Note, u"second"_s);
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    // Writing these seven bytes leaves the position at 7, so the loaded text must follow them and
    // not overwrite them.
    stream.write("before:");
    FDM->LoadConfig(id, stream);   // the text goes in at the stream's position
    EXPECT_TRUE(stream.data().startsWith("before:[Main]")) << stream.data().toStdString();
    EXPECT_TRUE(stream.data().contains("Note=second"));

    TPELXConfigItems items(pcitContribAnalysis);
    FDM->LoadConfigList(items);
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items[0]->ConfigID(), id);
    EXPECT_EQ(items[0]->Name(), u"Union Staff"_s);
    // The saved row belongs to the other kind, so this list has to stay empty.
    TPELXConfigItems gaps(pcitBatchGap);
    FDM->LoadConfigList(gaps);
    EXPECT_EQ(gaps.Count(), 0);
}

TEST_F(PELXConfigsDMTest, LoadingAMissingRowNamesItsId)
{
    TNoteConfig config(7, u"x"_s);
    config.Note = u"untouched"_s;
    // Caught by hand because the message is compared as well; FAIL() ends the test should the load
    // not throw.
    try
    {
        FDM->LoadConfig(config);
        FAIL() << "no row 7";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to load PELX Config #7"_s);
    }
    // The failure has to come before anything is written, so both the object and the stream below
    // are found as they were.
    EXPECT_EQ(config.Note, u"untouched"_s);
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    EXPECT_THROW(FDM->LoadConfig(7, buffer), Exception);
    EXPECT_EQ(buffer.size(), 0);
}

// A name is unique within its kind; the same name under another kind is
// accepted. A refused insert leaves the temporary id in place.
TEST_F(PELXConfigsDMTest, NamesAreUniqueWithinTheirKindOnly)
{
    TNoteConfig teachers(-20000, u"Teachers"_s);
    TNoteConfig staff(-20001, u"Staff"_s);
    FDM->SaveConfig(pcitContribAnalysis, teachers);
    FDM->SaveConfig(pcitContribAnalysis, staff);

    // The database refuses the rename with its own error class, and the query that follows shows
    // the row kept its old name.
    EXPECT_THROW(FDM->RenameConfig(staff.ConfigID(), u"Teachers"_s), EFBError);
    EXPECT_EQ(
        Value(u"select Config_Name from ConfigInfo where Config_Id="_s + QString::number(staff.ConfigID())).toString(),
        u"Staff"_s);

    TNoteConfig again(-20002, u"Teachers"_s);
    EXPECT_THROW(FDM->SaveConfig(pcitContribAnalysis, again), EFBError);
    EXPECT_EQ(again.ConfigID(), -20002);

    TNoteConfig gap(-10000, u"Teachers"_s);
    FDM->SaveConfig(pcitBatchGap, gap);
    EXPECT_GT(gap.ConfigID(), 0);

    // A free name is still accepted after the two refusals, so neither may leave the connection
    // unusable. The count of 2 is the two saved rows of this kind: the refused one was not stored
    // and the third belongs to pcitBatchGap.
    FDM->RenameConfig(staff.ConfigID(), u"Support Staff"_s);
    TPELXConfigItems items(pcitContribAnalysis);
    FDM->LoadConfigList(items);
    EXPECT_EQ(items.ByID(staff.ConfigID())->Name(), u"Support Staff"_s);
    EXPECT_EQ(items.Count(), 2);
}

TEST_F(PELXConfigsDMTest, DeleteRemovesOnlyThatRow)
{
    TNoteConfig a(-20000, u"A"_s);
    TNoteConfig b(-20001, u"B"_s);
    FDM->SaveConfig(pcitContribAnalysis, a);
    FDM->SaveConfig(pcitContribAnalysis, b);
    FDM->DeleteConfig(a.ConfigID());
    TPELXConfigItems items(pcitContribAnalysis);
    FDM->LoadConfigList(items);
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items[0]->ConfigID(), b.ConfigID());
    // The object still carries the id of its deleted row, so loading it fails like any missing
    // row.
    EXPECT_THROW(FDM->LoadConfig(a), Exception);
}

// A report layout survives the row: every option as it was saved.
TEST_F(PELXConfigsDMTest, AReportLayoutReadsBackFromItsRow)
{
    std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(rdtShort, -20000);
    layout->Paycheck().ContribValues.Add(12.5);
    layout->RetireAge().CustomRetireAge = 62;
    FDM->SaveConfig(pcitContribAnalysis, *layout);

    TBPReportLayout read(layout->ConfigID(), layout->Name());
    FDM->LoadConfig(read);
    // Comparing the whole saved text covers every option the layout writes, not just the two
    // changed above.
    EXPECT_EQ(read.SaveConfigText(), layout->SaveConfigText());
    // Five is the built-in layout's four values and the 12.5 added above.
    EXPECT_EQ(read.Paycheck().ContribValues.Count(), 5);
    EXPECT_EQ(read.RetireAge().CustomRetireAge, 62);
}

// Names and texts with accented letters come back as they were saved.
TEST_F(PELXConfigsDMTest, AccentedNamesAndTextsSurviveTheRow)
{
    // The accented letters are written as escapes so that the encoding of the source file cannot
    // change what is tested.
    TNoteConfig config(-20000, u"\u00c9quipe S\u00fcd"_s);
    config.Note = u"na\u00efve caf\u00e9 \u00bd"_s;
    FDM->SaveConfig(pcitContribAnalysis, config);
    TPELXConfigItems items(pcitContribAnalysis);
    FDM->LoadConfigList(items);
    ASSERT_EQ(items.Count(), 1);
    EXPECT_EQ(items[0]->Name(), config.Name());
    TNoteConfig read(config.ConfigID(), config.Name());
    FDM->LoadConfig(read);
    EXPECT_EQ(read.Note, config.Note);
    // Through a stream as well.
    QBuffer stream;
    // Here the text passes through bytes: the data module encodes it into the stream and the
    // configuration decodes it, so both have to use the same encoding or the accents would differ.
    stream.open(QIODevice::ReadWrite);
    FDM->LoadConfig(config.ConfigID(), stream);
    TNoteConfig fromStream(config.ConfigID(), config.Name());
    fromStream.LoadConfig(stream);
    EXPECT_EQ(fromStream.Note, config.Note);
}
