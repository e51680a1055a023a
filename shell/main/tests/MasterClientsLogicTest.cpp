// The main window's client and debug decisions without a window: the
// recent clients offered, the fade of the client id, the click that shows
// the debug tabs and the screen-size field.
#include "shell/main/MasterClientsLogic.h"
#include "core/MRUClients.h"
#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

namespace {

struct TRecentCase
{
    const char* Name;
    QList<int> MRU;
    int SaveCount;
    int Current;
    QList<int> Expected;
};

class RecentClientIDsTest : public ::testing::TestWithParam<TRecentCase>
{};

TEST_P(RecentClientIDsTest, SkipsTheCurrentClientAndStopsAtSaveCount)
{
    const TRecentCase& c = GetParam();
    EXPECT_EQ(RecentClientIDs(c.MRU, c.SaveCount, c.Current), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecentClientIDsTest,
    ::testing::Values(
        // The current client second of five: the first, third and fourth.
        TRecentCase{"CurrentSecond", {11, 12, 13, 14, 15}, 3, 12, {11, 13, 14}},
        // The current one not listed: the first three.
        TRecentCase{"CurrentNotListed", {11, 12, 13, 14, 15}, 3, 99, {11, 12, 13}},
        // The current one first: it does not use up a place.
        TRecentCase{"CurrentFirst", {11, 12, 13, 14}, 3, 11, {12, 13, 14}},
        TRecentCase{"OnlyTheCurrent", {11}, 5, 11, {}}, TRecentCase{"FewerThanSaveCount", {11, 12}, 5, 0, {11, 12}},
        TRecentCase{"SaveCountZero", {11, 12}, 0, 0, {}}, TRecentCase{"NegativeSaveCount", {11, 12}, -1, 0, {}},
        TRecentCase{"Empty", {}, 5, 11, {}}),
    [](const ::testing::TestParamInfo<TRecentCase>& aInfo) { return std::string(aInfo.param.Name); });

TEST(RecentClientIDsSettingsTest, ReadsTheAgentsListInItsOrder)
{
    TMemIniFile ini(QString{});
    TMRUClientsSetup mru(&ini);
    for (int id : {15, 14, 13, 12, 11})
        mru.AddMRUID(id);
    mru.SetSaveCount(3);
    EXPECT_EQ(RecentClientIDs(mru, 12), QList<int>({11, 13, 14}));
}

TEST(RecentClientItemsTest, KeyTipsGoToTheFirstNineAndTheCaptionSaysWhenNoneWasFound)
{
    QList<QPair<QString, int>> names;
    for (int i = 1; i <= 10; ++i)
        names.append({QStringLiteral("Client %1").arg(i), 100 + i});
    const QList<TRecentClientItem> items = RecentClientItems(names);
    ASSERT_EQ(items.size(), 10);
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_EQ(items[i].KeyTip, QString::number(i + 1));
        EXPECT_EQ(items[i].ClientID, 101 + i);
        EXPECT_EQ(items[i].Caption, names[i].first);
    }
    EXPECT_EQ(items[9].KeyTip, QString());
    EXPECT_TRUE(RecentClientItems({}).isEmpty());
    EXPECT_EQ(RecentClientsGroupCaption(0), "No recent clients found.");
    EXPECT_EQ(RecentClientsGroupCaption(1), "Recent Clients");
}

// ---- the client id's fade ---------------------------------------------------------------

TEST(ClientIDFadeTest, FadesInOverSeventeenStepsStaysAtTheTopAndFadesOutToHidden)
{
    double level = ClientIDFadeOnEnter(ClientIDHidden);
    EXPECT_EQ(level, 0.0);
    for (int step = 1; step <= 17; ++step)
    {
        level = NextClientIDFade(level, true);
        EXPECT_NEAR(level, 0.05 * step, 1e-12) << step;
        EXPECT_TRUE(ClientIDFading(level)) << step;
    }
    EXPECT_EQ(level, ClientIDFadeTop);
    // Resting on the strip: the level holds.
    EXPECT_EQ(NextClientIDFade(level, true), ClientIDFadeTop);
    // Leaving: back down in as many steps to 0, then hidden.
    for (int step = 1; step <= 17; ++step)
    {
        level = NextClientIDFade(level, false);
        EXPECT_NEAR(level, 0.85 - 0.05 * step, 1e-12) << step;
        EXPECT_TRUE(ClientIDVisible(level)) << step;
    }
    EXPECT_EQ(level, 0.0);
    level = NextClientIDFade(level, false);
    EXPECT_EQ(level, ClientIDHidden);
    EXPECT_FALSE(ClientIDFading(level));
    EXPECT_FALSE(ClientIDVisible(level));
    // A hidden id stays hidden whatever the mouse does until it enters.
    EXPECT_EQ(NextClientIDFade(level, true), ClientIDHidden);
}

TEST(ClientIDFadeTest, EnteringDuringAFadeGoesOnFromTheLevelReached)
{
    EXPECT_EQ(ClientIDFadeOnEnter(0.4), 0.4);
    EXPECT_EQ(ClientIDFadeOnEnter(0.85), 0.85);
    EXPECT_EQ(ClientIDFadeOnEnter(-1.0), 0.0);
    EXPECT_EQ(ClientIDFadeOnEnter(0.9), 0.0);
    EXPECT_EQ(NextClientIDFade(0.4, true), 0.45);
    EXPECT_EQ(NextClientIDFade(0.4, false), 0.35);
    EXPECT_EQ(ClientIDText(42), "[ID: 42]");
}

// ---- the debug tabs ---------------------------------------------------------------------

struct TClickCase
{
    const char* Name;
    Qt::MouseButton Button;
    Qt::KeyboardModifiers Modifiers;
    bool Toggles;
};

class DebugTabsClickTest : public ::testing::TestWithParam<TClickCase>
{};

TEST_P(DebugTabsClickTest, OnlyALeftClickWithExactlyShiftAndCtrl)
{
    const TClickCase& c = GetParam();
    EXPECT_EQ(IsDebugTabsClick(c.Button, c.Modifiers), c.Toggles);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DebugTabsClickTest,
    ::testing::Values(TClickCase{"ShiftCtrlLeft", Qt::LeftButton, Qt::ShiftModifier | Qt::ControlModifier, true},
                      TClickCase{"ShiftCtrlAltLeft", Qt::LeftButton,
                                 Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier, false},
                      TClickCase{"ShiftCtrlMetaLeft", Qt::LeftButton,
                                 Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier, false},
                      TClickCase{"ShiftCtrlRight", Qt::RightButton, Qt::ShiftModifier | Qt::ControlModifier, false},
                      TClickCase{"CtrlLeft", Qt::LeftButton, Qt::ControlModifier, false},
                      TClickCase{"ShiftLeft", Qt::LeftButton, Qt::ShiftModifier, false},
                      TClickCase{"PlainLeft", Qt::LeftButton, Qt::NoModifier, false},
                      // The keypad flag is no key held.
                      TClickCase{"ShiftCtrlKeypadLeft", Qt::LeftButton,
                                 Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier, true}),
    [](const ::testing::TestParamInfo<TClickCase>& aInfo) { return std::string(aInfo.param.Name); });

struct TSizeCase
{
    const char* Name;
    const char* Text;
    bool Valid;
    int Width;
    int Height;
    const char* Message;   // null: the invalid-size message with the sizes
};

class ScreenSizeTest : public ::testing::TestWithParam<TSizeCase>
{};

TEST_P(ScreenSizeTest, ReadsWidthAndHeightOrSaysWhatIsWrong)
{
    const TSizeCase& c = GetParam();
    const TScreenSizeInput input = ParseScreenSize(QString::fromLatin1(c.Text));
    EXPECT_EQ(input.Valid, c.Valid);
    EXPECT_EQ(input.Width, c.Width);
    EXPECT_EQ(input.Height, c.Height);
    if (c.Valid)
        EXPECT_TRUE(input.Message.isEmpty());
    else if (c.Message)
        EXPECT_EQ(input.Message, QString::fromLatin1(c.Message));
    else
        EXPECT_EQ(input.Message,
                  QStringLiteral("Invalid input for screen size.  Screen size must be entered as : [width] x "
                                 "[height].  Size read was (%1x%2)")
                      .arg(c.Width)
                      .arg(c.Height));
}

const char* const FormatMessage = "Screen size must be entered as : [width] x [height]";

INSTANTIATE_TEST_SUITE_P(Cases, ScreenSizeTest,
                         ::testing::Values(TSizeCase{"Spaced", "1024 x 768", true, 1024, 768, nullptr},
                                           TSizeCase{"Tight", "800x600", true, 800, 600, nullptr},
                                           TSizeCase{"Padded", "  1280   x  720 ", true, 1280, 720, nullptr},
                                           TSizeCase{"NoHeight", "1024 x", false, 1024, -1, nullptr},
                                           TSizeCase{"WordHeight", "1024 x tall", false, 1024, -1, nullptr},
                                           TSizeCase{"NegativeWidth", "-5 x 600", false, -5, 600, nullptr},
                                           TSizeCase{"SecondXIsPartOfTheHeight", "800 x 600x", false, 800, -1, nullptr},
                                           TSizeCase{"XFirst", "x 768", false, -1, -1, FormatMessage},
                                           TSizeCase{"NoX", "1024 768", false, -1, -1, FormatMessage},
                                           TSizeCase{"CapitalX", "1024 X 768", false, -1, -1, FormatMessage},
                                           TSizeCase{"Empty", "", false, -1, -1, FormatMessage}),
                         [](const ::testing::TestParamInfo<TSizeCase>& aInfo) {
                             return std::string(aInfo.param.Name);
                         });

TEST(ScreenSizeTextTest, IsWhatTheFieldReadsBack)
{
    const QString text = ScreenSizeText(1139, 738);
    EXPECT_EQ(text, "1139 x 738");
    const TScreenSizeInput input = ParseScreenSize(text);
    EXPECT_TRUE(input.Valid);
    EXPECT_EQ(input.Width, 1139);
    EXPECT_EQ(input.Height, 738);
}

TEST(TraceHostTest, AnEmptyFieldSendsToThisMachine)
{
    EXPECT_EQ(TraceHostOrDefault(QString()), "127.0.0.1");
    EXPECT_EQ(TraceHostOrDefault("trace.example:3434"), "trace.example:3434");
}

}   // namespace
