/*
 * Exercises TMRUClientsSetup, which keeps client ids with the most recent first, both by direct
 * calls and by loading and saving INI text held in memory. Ids copies the whole list out so that a
 * test can compare its order in one step, and LoadText passes text through a TMemIniFile into
 * LoadSettings. The tests build their own objects, so no state passes from one to another.
 */
#include "core/MRUClients.h"
#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

namespace {

QList<int> Ids(const TMRUClientsSetup& aSetup)
{
    QList<int> ids;
    for (int i = 0; i < aSetup.Count(); ++i)
        ids << aSetup.GetClientID(i);
    return ids;
}

void LoadText(TMRUClientsSetup& aSetup, const QString& aText)
{
    TMemIniFile ini;
    ini.SetText(aText);
    aSetup.LoadSettings(ini);
}

TEST(MRUClientsSetup, NewObjectAndEmptyText)
{
    TMRUClientsSetup s(nullptr);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.SaveCount(), 5);
    EXPECT_FALSE(s.Enabled());

    // With no Enabled entry the load sets true, so even empty text turns a fresh, disabled object
    // into an enabled one.
    LoadText(s, QString());
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.SaveCount(), 5);
    EXPECT_TRUE(s.Enabled());
}

TEST(MRUClientsSetup, AddMRUIDKeepsTheTenMostRecentOnce)
{
    TMRUClientsSetup s(nullptr);
    // Eleven ids go into ten places: 1, the oldest, falls off the end and 11 stands first.
    for (int id = 1; id <= 11; ++id)
        s.AddMRUID(id);
    EXPECT_EQ(Ids(s), QList<int>({11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));

    s.AddMRUID(11);   // already first
    EXPECT_EQ(Ids(s), QList<int>({11, 10, 9, 8, 7, 6, 5, 4, 3, 2}));
    s.AddMRUID(9);    // third moves first
    EXPECT_EQ(Ids(s), QList<int>({9, 11, 10, 8, 7, 6, 5, 4, 3, 2}));
    s.AddMRUID(2);    // last moves first, nothing dropped
    EXPECT_EQ(Ids(s), QList<int>({2, 9, 11, 10, 8, 7, 6, 5, 4, 3}));

    // Zero and negative ids are ignored, so neither the length nor the first place changes.
    s.AddMRUID(0);
    s.AddMRUID(-4);
    EXPECT_EQ(s.Count(), 10);
    EXPECT_EQ(s.GetClientID(0), 2);
}

TEST(MRUClientsSetup, PositionsOutsideTheListGiveNoClient)
{
    TMRUClientsSetup s(nullptr);
    s.AddMRUID(42);
    EXPECT_EQ(s.GetClientID(0), 42);
    EXPECT_EQ(s.GetClientID(1), -1);
    EXPECT_EQ(s.GetClientID(-1), -1);
}

TEST(MRUClientsSetup, SaveCountIsLimitedToTen)
{
    struct Case { int value; int expected; };
    const Case cases[] = {{25, 10}, {10, 10}, {3, 3}, {0, 0}, {-2, 0}};
    for (const Case& c : cases)
    {
        TMRUClientsSetup s(nullptr);
        s.SetSaveCount(c.value);
        EXPECT_EQ(s.SaveCount(), c.expected) << c.value;
    }
}

TEST(MRUClientsSetup, SavingWritesCountsThenTheIdsMostRecentFirst)
{
    TMRUClientsSetup s(nullptr);
    LoadText(s, QString());
    s.SetSaveCount(7);
    s.SetEnabled(false);
    s.AddMRUID(30);
    s.AddMRUID(20);
    s.AddMRUID(10);
    TMemIniFile ini;
    // Positions of a longer earlier list must not survive.
    ini.SetText("[MRUClient]\r\nClientID4=99\r\nClientID5=98");
    // Count is the length of the list (3), not the limit in SaveCount (7).
    s.SaveSettings(ini);
    EXPECT_EQ(ini.Text(), JoinTextLines({"[MRUClients]", "SaveCount=7", "Count=3", "Enabled=0", "",
                                         "[MRUClient]", "ClientID1=10", "ClientID2=20", "ClientID3=30", ""}));

    TMRUClientsSetup t(nullptr);
    t.LoadSettings(ini);
    EXPECT_EQ(Ids(t), QList<int>({10, 20, 30}));
    EXPECT_EQ(t.SaveCount(), 7);
    EXPECT_FALSE(t.Enabled());
}

TEST(MRUClientsSetup, LoadingReadsAtMostTenPositionsAndSkipsNonIds)
{
    QString text = "[MRUClients]\r\nCount=12\r\n[MRUClient]\r\n";
    // Positions 1 to 12 hold 101 to 112. Count asks for all twelve, but 111 and 112 are not taken
    // in.
    for (int i = 1; i <= 12; ++i)
        text += QStringLiteral("ClientID%1=%2\r\n").arg(i).arg(100 + i);
    TMRUClientsSetup s(nullptr);
    LoadText(s, text);
    EXPECT_EQ(Ids(s), QList<int>({101, 102, 103, 104, 105, 106, 107, 108, 109, 110}));

    // A load replaces the list: none of the ten ids from the load above may remain.
    LoadText(s, "[MRUClients]\r\nCount=6\r\n[MRUClient]\r\nClientID1=5\r\nClientID2=0\r\nClientID3=-1\r\n"
                "ClientID4=abc\r\nClientID5=5\r\nClientID6=8");
    EXPECT_EQ(Ids(s), QList<int>({5, 8}));   // 0, -1, text and the repeated 5 skipped

    // Count tells how many positions to look at, not how many ids there are: position 1 is missing
    // and position 2 gives 9.
    LoadText(s, "[MRUClients]\r\nCount=2\r\n[MRUClient]\r\nClientID2=9");
    EXPECT_EQ(Ids(s), QList<int>({9}));      // a missing position is skipped
}

TEST(MRUClientsSetup, WrongTypedOrOutOfRangeCountsTakeTheDefault)
{
    struct Case { const char* text; int saveCount; int count; bool enabled; };
    // Unreadable or negative counts give 5 and 0, but 40 is cut to 10. The single ClientID1 shows
    // whether Count was taken as 1 or 0.
    const Case cases[] = {
        {"SaveCount=lots\r\nCount=1", 5, 1, true},
        {"SaveCount=-3\r\nCount=1", 5, 1, true},
        {"SaveCount=40\r\nCount=1", 10, 1, true},
        {"Count=x", 5, 0, true},
        {"Count=-5", 5, 0, true},
        {"Count=1\r\nEnabled=maybe", 5, 1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        TMRUClientsSetup s(nullptr);
        LoadText(s, QStringLiteral("[MRUClients]\r\n") + QLatin1String(c.text) + "\r\n[MRUClient]\r\nClientID1=4");
        EXPECT_EQ(s.SaveCount(), c.saveCount);
        EXPECT_EQ(s.Count(), c.count);
        EXPECT_EQ(s.Enabled(), c.enabled);
    }
}

TEST(MRUClientsSetup, MissingSaveCountKeepsTheCurrentValue)
{
    TMRUClientsSetup s(nullptr);
    // 8 differs from the initial 5, so the result can tell a kept value from a default.
    s.SetSaveCount(8);
    LoadText(s, "[MRUClients]\r\nCount=0");
    EXPECT_EQ(s.SaveCount(), 8);
}

}  // namespace
