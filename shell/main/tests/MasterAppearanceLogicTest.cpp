// The main window's look decided without a window: glide steps, picture
// targets, status-bar widths, the page "File" opens, ribbon styles, help
// contexts, palettes and the stored quick-access toolbar.
#include "shell/main/MasterAppearanceLogic.h"

#include "core/types/IniFiles.h"

#include <gtest/gtest.h>

TEST(MasterAppearanceLogic, GlideMovesAtMostOneStepPerCoordinate)
{
    struct TCase
    {
        QPoint From;
        int TargetTop;
        int TargetLeft;
        QPoint To;
        bool Moved;
    };
    const TCase cases[] = {
        {{10, 10}, 30, 30, {15, 15}, true},   // both far: one step each
        {{10, 10}, 12, 11, {11, 12}, true},   // closer than a step: arrives
        {{40, 40}, 20, 20, {35, 35}, true},   // moves up and left
        {{7, 20}, 20, 0, {7, 20}, false},     // arrived; left 0 is not a target
        {{7, 20}, 50, 0, {7, 25}, true},      // the logo: top only, left kept
        {{7, 20}, 20, -30, {7, 20}, false},   // a negative left is not a target either
        {{25, 20}, 20, 20, {20, 20}, true},   // only the left differed
    };
    for (const TCase& c : cases)
    {
        QPoint pos = c.From;
        EXPECT_EQ(GlideImage(pos, c.TargetTop, c.TargetLeft, 5), c.Moved) << c.From.x() << "," << c.From.y();
        EXPECT_EQ(pos, c.To) << c.From.x() << "," << c.From.y();
    }
}

TEST(MasterAppearanceLogic, AHundredPixelsTallerPanelGlidesTheBackdropFiftyPixelsInTenTicks)
{
    const QSize image(400, 300);
    const int margin = 25;
    const TBackImageTargets before = BackImageTargets({1000, 600}, image, 40, margin);
    const TBackImageTargets after = BackImageTargets({1000, 700}, image, 40, margin);
    EXPECT_EQ(after.BackTop - before.BackTop, 50);
    QPoint pos(before.BackLeft, before.BackTop);
    int ticks = 0;
    while (GlideImage(pos, after.BackTop, after.BackLeft, 5))
        ++ticks;
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(pos, QPoint(after.BackLeft, after.BackTop));
}

TEST(MasterAppearanceLogic, TargetsCentreTheBackdropAndKeepTheLogoAboveTheBottom)
{
    // Odd differences truncate; a picture larger than the panel truncates
    // toward zero, not down.
    TBackImageTargets t = BackImageTargets({801, 601}, {400, 300}, 40, 25);
    EXPECT_EQ(t.BackLeft, 200);
    EXPECT_EQ(t.BackTop, 150);
    EXPECT_EQ(t.LogoTop, 601 - 65);
    t = BackImageTargets({300, 200}, {401, 301}, 40, 25);
    EXPECT_EQ(t.BackLeft, -50);
    EXPECT_EQ(t.BackTop, -50);
}

TEST(MasterAppearanceLogic, PanelZeroTakesWhatTheVisiblePanelsLeave)
{
    const std::array<int, 5> widths{300, 80, 63, 200, 100};
    EXPECT_EQ(StatusPanel0Width(1139, widths, {true, true, true, true, true}), 1139 - (100 + 80 + 63 + 200 + 100));
    // The date panel switched off: panel 0 widens by its width. Panel 0's
    // own width never counts.
    EXPECT_EQ(StatusPanel0Width(1139, widths, {true, true, true, true, false}), 1139 - (100 + 80 + 63 + 200));
    EXPECT_EQ(StatusPanel0Width(1139, widths, {false, false, false, false, false}), 1039);
}

TEST(MasterAppearanceLogic, DateTimeText)
{
    EXPECT_EQ(DateTimePanelText(true, true, "12/17/2026", "5:04 AM"), "12/17/2026 5:04 AM");
    EXPECT_EQ(DateTimePanelText(true, false, "12/17/2026", "5:04 AM"), "12/17/2026");
    EXPECT_EQ(DateTimePanelText(false, true, "12/17/2026", "5:04 AM"), "5:04 AM");
    EXPECT_EQ(DateTimePanelText(false, false, "12/17/2026", "5:04 AM"), "");
}

TEST(MasterAppearanceLogic, FileOpensClientManagementUnlessAPrintRequestCanBeShown)
{
    struct TCase
    {
        TFileMenuState State;
        bool ClientPage;
    };
    const TCase cases[] = {
        // A plain click, whatever page was last: Client Management.
        {{true, true, false, false}, true},
        {{false, true, false, false}, true},
        {{false, false, false, false}, true},
        // A print request with printing possible stays on "Print".
        {{true, true, true, false}, false},
        {{false, true, true, false}, false},
        // "Print" was active and is now disabled.
        {{true, false, true, false}, true},
        // The page it would show is hidden or disabled.
        {{false, true, true, true}, true},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FileMenuOpensClientPage(c.State), c.ClientPage)
            << c.State.PreviousWasPrint << c.State.PrintEnabled << c.State.PrintRequested
            << c.State.CurrentHiddenOrDisabled;
}

TEST(MasterAppearanceLogic, RibbonStylesSkipTheStyleNotOffered)
{
    const QList<QPair<QString, int>> expected{{"2007", 0}, {"2010", 1}, {"2013", 2}, {"2016", 3}, {"2019", 5}};
    EXPECT_EQ(RibbonStyleItems(), expected);
}

TEST(MasterAppearanceLogic, HelpContextByActiveTab)
{
    EXPECT_EQ(HelpContextFor(true, "rbntAppearance"), 1700);
    EXPECT_EQ(HelpContextFor(false, "dxrtHome"), 37700);
    EXPECT_EQ(HelpContextFor(false, "rbntSetup"), 33300);
    EXPECT_EQ(HelpContextFor(false, "rbtbQuickTools"), 1900);
    EXPECT_EQ(HelpContextFor(false, "rbntAppearance"), 69300);
    EXPECT_EQ(HelpContextFor(false, "rbntDebug"), 1061);
    EXPECT_EQ(HelpContextFor(false, ""), 1061);
}

TEST(MasterAppearanceLogic, PaletteChoice)
{
    const QStringList four{"Default", "Arctic", "Meadow", "Graphite"};
    TPaletteChoice c = ChooseSkinPalette(four, "meadow");
    EXPECT_TRUE(c.ShowList);
    EXPECT_EQ(c.Palette, "Meadow");
    EXPECT_FALSE(c.StoreDefault);
    c = ChooseSkinPalette(four, "Sunset");
    EXPECT_TRUE(c.ShowList);
    EXPECT_EQ(c.Palette, "Default");
    EXPECT_TRUE(c.StoreDefault);
    // One palette (or none): no list, nothing chosen or stored.
    for (const QStringList& few : {QStringList{"Default"}, QStringList{}})
    {
        c = ChooseSkinPalette(few, "Sunset");
        EXPECT_FALSE(c.ShowList);
        EXPECT_TRUE(c.Palette.isEmpty());
        EXPECT_FALSE(c.StoreDefault);
    }
}

TEST(MasterAppearanceLogic, QuickAccessToolbarRoundTripSkipsUnknownNames)
{
    TMemIniFile ini;
    ini.WriteString("QuickAccessToolbar", "Stale", "left from before");
    SaveQuickAccessEntries(ini, {{"atSaveClient", true}, {"dxbbCalcGone", false}, {"atPrint", false}});
    EXPECT_EQ(ini.ReadInteger("QuickAccessToolbar", "Count", -1), 3);
    EXPECT_EQ(ini.ReadString("QuickAccessToolbar", "QATComponent1_NAME", ""), "dxbbCalcGone");
    EXPECT_FALSE(ini.ReadBool("QuickAccessToolbar", "QATComponent2_VISIBLE", true));
    // The section is written afresh.
    EXPECT_EQ(ini.ReadString("QuickAccessToolbar", "Stale", ""), "");

    const QList<TQuickAccessEntry> loaded =
        LoadQuickAccessEntries(ini, [](const QString& aName) { return aName != "dxbbCalcGone"; });
    ASSERT_EQ(loaded.size(), 2);
    EXPECT_EQ(loaded[0].Name, "atSaveClient");
    EXPECT_TRUE(loaded[0].Visible);
    EXPECT_EQ(loaded[1].Name, "atPrint");
    EXPECT_FALSE(loaded[1].Visible);
}

TEST(MasterAppearanceLogic, QuickAccessToolbarLoadsBadTextSafely)
{
    // A count larger than the entries, an empty name and a missing
    // visibility; a count that is no number reads as none.
    TMemIniFile ini;
    ini.WriteString("QuickAccessToolbar", "Count", "4");
    ini.WriteString("QuickAccessToolbar", "QATComponent0_NAME", "");
    ini.WriteString("QuickAccessToolbar", "QATComponent1_NAME", "atLoadClient");
    const QList<TQuickAccessEntry> loaded = LoadQuickAccessEntries(ini, nullptr, false);
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].Name, "atLoadClient");
    EXPECT_FALSE(loaded[0].Visible);
    ini.WriteString("QuickAccessToolbar", "Count", "many");
    EXPECT_TRUE(LoadQuickAccessEntries(ini, nullptr).isEmpty());
    // A damaged count of billions reads the entries present, at once.
    ini.WriteString("QuickAccessToolbar", "Count", "2000000000");
    EXPECT_EQ(LoadQuickAccessEntries(ini, nullptr).size(), 1);
}
