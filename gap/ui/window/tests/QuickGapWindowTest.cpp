// The Duruz Edi window on a real client database: lazy page creation, the
// page tabs and their menu, the data-entry errors, coalesced recalculation,
// loading and saving.
#include "QuickGapFixture.h"

#include "database/DBEditDataSet.h"
#include "database/DatasetFields.h"
#include "gap/ui/input/QGClientData.h"
#include "gap/QGPersonData.h"
#include "shell/forms/CalcFormClasses.h"

#include <QAction>
#include <QMenu>
#include <QScopeGuard>
#include <QTimer>
#include <QTabBar>

using namespace Qt::Literals::StringLiterals;

// The window is described by a class object that exists without any window being open;
// registration only adds that object to the list the launcher searches.
TEST_F(QuickGapTest, TheLauncherFindsTheWindowUnderItsKeyAndShortcut)
{
    const TCalculateFormClass& c = TfrmQuickGap::CalcClass();
    EXPECT_EQ(c.ClassGetName(), u"Duruz Edi"_s);
    EXPECT_EQ(c.ClassKeyTip(), u"Q"_s);
    // The shortcut is held as one integer with modifier and key packed together, so the expected
    // value is combined the same way before comparing.
    EXPECT_EQ(c.ClassGetShortCut(), QKeyCombination(Qt::ControlModifier, Qt::Key_Q).toCombined());
    EXPECT_EQ(c.ClassCalcDescription(),
              u"Calculates quick needs analysis for client and spouse.  Includes many public pension plans and other accounts."_s);
    EXPECT_EQ(c.ClassCalculatorOrder(), 200);
    EXPECT_EQ(c.ClassGroupID(), 101);
    EXPECT_EQ(c.ClassCalcType(), tctQuickGap);
    RegisterQuickGapCalculator();
    // The list of calculator classes is shared by the whole process. The guard takes the entry out
    // again when the test ends, even after a failed expectation, so later tests do not find it.
    const auto unregister = qScopeGuard([] { UnregisterQuickGapCalculator(); });
    // The lookup goes by the class name "TfrmQuickGap", not by the name shown to the user, and the
    // addresses are compared: the list must hand back the very object CalcClass returns.
    EXPECT_EQ(GetCalculateFormClasses()->ByName(u"TfrmQuickGap"_s), &c);
}

TEST_F(QuickGapTest, TheFirstPageIsMadeByTheTimerNotTheConstructor)
{
    // Passing false stops Open before the timer has fired, which leaves the state right after
    // construction visible: no page yet and the timer pending.
    TfrmQuickGap& w = Open(false);
    EXPECT_EQ(w.CalcPages().Count(), 0);
    EXPECT_TRUE(w.tmrCreateActiveCalcPage()->isActive());
    EXPECT_EQ(w.tmrCreateActiveCalcPage()->interval(), 5);
    // Running the event loop lets the 5 ms timer fire once, which takes the page count from 0 to
    // 1.
    Tick();
    ASSERT_EQ(w.CalcPages().Count(), 1);
    auto* overview = Page<TQGTestOverview>();
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(w.CurrentPage(), overview);
    // Loaded and shown once, updated with the loaded client.
    EXPECT_EQ(overview->Counts.LoadData, 1);
    EXPECT_EQ(overview->Counts.Display, 1);
    EXPECT_EQ(overview->Counts.Calculations, 1);
    // Filling the fields from the database must not count as an edit, or a client that was merely
    // opened would appear changed.
    EXPECT_FALSE(w.DataChanged());
}

TEST_F(QuickGapTest, TheDebugPageIsListedOnlyWithTheDebugSwitch)
{
    struct TCase
    {
        QStringList Args;
        bool Listed;
    };
    for (const TCase& c : {TCase{{}, false}, TCase{{u"/debug"_s}, true}})
    {
        // The switch has to be in place before Open, because the tabs and menu are checked as soon
        // as the window is up.
        SetCommandLineArgs(c.Args);
        TfrmQuickGap& w = Open();
        EXPECT_EQ(Tab(u"Social Security Details"_s) >= 0, c.Listed) << c.Listed;
        QStringList entries;
        // Separators and entries that open a submenu are skipped, which leaves the entries that
        // stand for pages.
        for (QAction* a : w.dxbpumCalcPages()->actions())
            if (!a->isSeparator() && !a->menu())
                entries << a->text();
        EXPECT_EQ(entries.contains(u"Social Security Details"_s), c.Listed);
        // The debug page stands last, outside the alphabetical order, which is why it is removed
        // before the sort check below.
        if (c.Listed)
            EXPECT_EQ(entries.last(), u"Social Security Details"_s) << entries.join(u", "_s).toStdString();
        // Non-debug entries by name.
        QStringList plain = entries;
        plain.removeAll(u"Social Security Details"_s);
        QStringList sorted = plain;
        sorted.sort();
        EXPECT_EQ(plain, sorted);
    }
}

TEST_F(QuickGapTest, TheOverviewLeadsAndCannotBeClosedMovedOrHidden)
{
    TfrmQuickGap& w = Open();
    // Three tabs are the least this test can work with: with only two, dragging is refused for
    // every tab and the move further down could not succeed.
    ASSERT_GE(w.pgcCalcPages()->count(), 3);
    EXPECT_EQ(w.pgcCalcPages()->tabText(0), u"Overview"_s);
    // Qt returns null from tabButton when no widget sits on that side of the tab, so null here
    // means no close button.
    EXPECT_EQ(w.pgcCalcPages()->tabBar()->tabButton(0, QTabBar::RightSide), nullptr);
    EXPECT_FALSE(w.CanStartCalcTabDrag(0));
    w.UpdateShowHideChecks();
    for (QAction* a : w.dxbsiShowHideCalcPage()->actions())
        EXPECT_NE(a->text(), u"Overview"_s);
    // Another page, once made and active, has a close button and moves,
    // but never in front of the Overview.
    const int years = Tab(u"Retirement Years"_s);
    ASSERT_GT(years, 0);
    w.pgcCalcPages()->setCurrentIndex(years);
    EXPECT_NE(w.pgcCalcPages()->tabBar()->tabButton(years, QTabBar::RightSide), nullptr);
    EXPECT_TRUE(w.CanStartCalcTabDrag(years));
    // A refused drop returns false and must leave the order as it was, which the caption of tab 0
    // confirms.
    EXPECT_FALSE(w.CalcTabDragDrop(years, 0));
    EXPECT_EQ(w.pgcCalcPages()->tabText(0), u"Overview"_s);
    const int last = w.pgcCalcPages()->count() - 1;
    EXPECT_TRUE(w.CalcTabDragDrop(years, last));
    EXPECT_EQ(w.pgcCalcPages()->tabText(last), u"Retirement Years"_s);
    // The settings keep the new order.
    TPensionAnalysisWindow* stored = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s)
                                         ->AnalysisWindows()
                                         .GetByClassName(u"TQGTestYears"_s);
    ASSERT_NE(stored, nullptr);
    // The stored sort order is the tab's index after the drop. With three tabs, last is 2, so a
    // page dropped there is stored with 2.
    EXPECT_EQ(stored->SortOrder(), last);
}

TEST_F(QuickGapTest, WithTwoTabsNoTabMoves)
{
    TPensionConfig* config = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
    TPensionAnalysisWindows& windows = config->AnalysisWindows();
    // Only TQGTestYears keeps its flag. The Overview gets its tab all the same, so its presence
    // does not depend on this setting.
    for (int i = 0; i < windows.Count(); ++i)
        windows[i].SetShowInQuickGap(windows[i].ClassPageName() == u"TQGTestYears"_s);
    TfrmQuickGap& w = Open();
    ASSERT_EQ(TabCaptions(), QStringList({u"Overview"_s, u"Retirement Years"_s}));
    w.pgcCalcPages()->setCurrentIndex(1);
    // Tab 1 is active and is not the Overview, a state in which the previous test could drag it,
    // so the refusal here comes from the number of tabs.
    EXPECT_FALSE(w.CanStartCalcTabDrag(1));
    EXPECT_FALSE(w.pgcCalcPages()->tabBar()->isMovable());
    EXPECT_FALSE(w.CalcTabDragDrop(1, 0));
}

TEST_F(QuickGapTest, AHiddenPageComesBackAsTheSameObjectAfterTheActiveTab)
{
    TfrmQuickGap& w = Open();
    const int years = Tab(u"Retirement Years"_s);
    w.pgcCalcPages()->setCurrentIndex(years);
    // Selecting a tab makes its page at once, without a Tick; only the first page waits for the
    // timer.
    auto* page = Page<TQGTestYears>();
    ASSERT_NE(page, nullptr);
    page->Counts.SaveData = 42;   // state the page keeps
    // Despite its name, this call removes just the tab: the page object stays in CalcPages with
    // its state, as the next two checks show.
    w.FreeCalcTab(DBCalcFormClassOf<TQGTestYears>(), true);
    EXPECT_EQ(Tab(u"Retirement Years"_s), -1);
    EXPECT_EQ(Page<TQGTestYears>(), page);
    // The active tab decides where the page returns. With tab 0 active, it must come back at index
    // 1, wherever it stood before.
    w.pgcCalcPages()->setCurrentIndex(0);
    const TfrmDBCalcBaseFrameClass* cls = GetDBCalcFrameClasses().GetByClassName(u"TQGTestYears"_s);
    ASSERT_NE(cls, nullptr);
    w.ShowCalcPage(*cls);
    EXPECT_EQ(Tab(u"Retirement Years"_s), 1);
    EXPECT_EQ(w.TabPage(1), page);
    EXPECT_EQ(page->Counts.SaveData, 42);
    EXPECT_EQ(w.CurrentPage(), page);
    // Counting the instances catches a second page made beside the kept one, which the pointer
    // checks above could miss.
    int made = 0;
    for (int i = 0; i < w.CalcPages().Count(); ++i)
        made += dynamic_cast<TQGTestYears*>(w.CalcPages().Items(i)) ? 1 : 0;
    EXPECT_EQ(made, 1);
}

TEST_F(QuickGapTest, DefinedBenefitPagesFollowThePersonShown)
{
    // The two persons get different kinds of plan, so the enabled state of the tabs shows whose
    // plan is being consulted.
    SetPersonColumns(FClientPerson, u"PensionPlan_ID = %1"_s.arg(QGTestDCPlanID));
    SetPersonColumns(FSpousePerson, u"PensionPlan_ID = %1, EnteredPlanDate = '1995-01-01'"_s.arg(QGTestDBPlanID));
    TfrmQuickGap& w = Open();
    ASSERT_TRUE(w.RetireCalcs().HasSpouse());
    const int options = Tab(u"Option Values at Various Ages"_s);
    const int value = Tab(u"DB Plan Value"_s);
    ASSERT_GE(options, 0);
    ASSERT_GE(value, 0);
    // The client is shown first and has no defined-benefit plan: the tabs are present but
    // disabled, not removed.
    EXPECT_FALSE(w.pgcCalcPages()->isTabEnabled(options));
    EXPECT_FALSE(w.pgcCalcPages()->isTabEnabled(value));
    w.InputFrame()->ClientSpouseTabs()->setCurrentIndex(1);
    Tick();
    ASSERT_EQ(w.PersonShown(), csSpouse);
    w.InputPageChanged();
    EXPECT_TRUE(w.pgcCalcPages()->isTabEnabled(options));
    EXPECT_TRUE(w.pgcCalcPages()->isTabEnabled(value));
    // Both print: the spouse qualifies.
    EXPECT_TRUE(w.IsPageShowable(DBCalcFormClassOf<TQGTestDBValue>(), pasPrinting));
    EXPECT_TRUE(w.IsPageShowable(DBCalcFormClassOf<TQGTestDBOptions>(), pasPrinting));
}

TEST_F(QuickGapTest, LoadingAClientWithoutAClientPersonAddsOne)
{
    FClientID = InsertClient(u"Cy"_s, u"Ray"_s, QString());
    for (TClientSpouse cs : {csClient, csSpouse})
        FDM->GetCSDataset(cs).Close();
    FDM->LoadFile(FClientID);
    // The person row is deleted behind the loaded datasets, and the check that follows makes sure
    // the client person really is missing; otherwise the test would pass without anything being
    // added.
    FDB->ExecuteSQL(u"delete from PersonInfo where Client_Id = %1"_s.arg(FClientID), true);
    ASSERT_EQ(FDM->GetPersonID(csClient), 0);
    // The window itself is not needed here. Opening it loads the client, and that load adds the
    // person.
    Open();
    EXPECT_NE(FDM->GetPersonID(csClient), 0);
}

TEST_F(QuickGapTest, ADataErrorReplacesThePagesUntilItIsCorrected)
{
    // The editors refuse a negative pay; a stored one is what gets past
    // them.
    SetPersonColumns(FClientPerson, u"PaycheckValue = -100"_s);
    TfrmQuickGap& w = Open();
    auto* overview = Page<TQGTestOverview>();
    ASSERT_NE(overview, nullptr);
    const int calculations = overview->Counts.Calculations;
    // The page is made even though the input is wrong; only its calculation is held back, so the
    // count starts at 0.
    EXPECT_EQ(calculations, 0);
    const QStringList errors = w.DataErrorLines();
    ASSERT_FALSE(errors.isEmpty());
    // The error lines carry their own numbering, which starts at 1.
    EXPECT_TRUE(errors.first().startsWith(u"1) "_s)) << errors.first().toStdString();
    EXPECT_TRUE(errors.join(u" "_s).contains(u"cannot be negative"_s)) << errors.join(u" "_s).toStdString();
    EXPECT_FALSE(w.pgcCalcPages()->isVisible());
    EXPECT_TRUE(w.lgErrorMsgs()->isVisible());
    // Nothing was calculated from the wrong input; a page asked directly
    // is not updated either.
    EXPECT_EQ(overview->Counts.Calculations, calculations);
    w.UpdateCalcPage(overview);
    EXPECT_EQ(overview->Counts.Calculations, calculations);

    Type(csClient, u"curPaycheckIncome"_s, u"6000"_s);
    Tick();
    EXPECT_TRUE(w.DataErrorLines().isEmpty());
    EXPECT_TRUE(w.pgcCalcPages()->isVisible());
    EXPECT_FALSE(w.lgErrorMsgs()->isVisible());
    // Correcting the field gives exactly one calculation, the first for this page: 0 before, 1
    // now.
    EXPECT_EQ(overview->Counts.Calculations, calculations + 1);
}

TEST_F(QuickGapTest, ABurstOfEditsGivesOneCalculation)
{
    TfrmQuickGap& w = Open();
    auto* overview = Page<TQGTestOverview>();
    ASSERT_NE(overview, nullptr);
    const int calculations = overview->Counts.Calculations;
    const int updates = overview->Counts.UpdateDisplay;
    // Three edits reach the window before the event loop runs the
    // update: every one goes into the case, one calculation follows.
    for (const QString& age : {u"63"_s, u"64"_s, u"62"_s})
        Type(csClient, u"spnRetireAge"_s, age);
    Tick();
    EXPECT_EQ(w.RetireCalcs().Client()->RetireAgeInt(), 62);
    EXPECT_TRUE(w.DataChanged());
    EXPECT_EQ(overview->Counts.Calculations, calculations + 1);
    EXPECT_EQ(overview->Counts.UpdateDisplay, updates + 1);
}

TEST_F(QuickGapTest, SavingStoresTheEditsAndClearsTheChangedFlag)
{
    TfrmQuickGap& w = Open();
    Type(csClient, u"spnRetireAge"_s, u"63"_s);
    Tick();
    ASSERT_TRUE(w.DataChanged());
    w.SaveClient();
    EXPECT_FALSE(w.DataChanged());
    // The query below reads the database, not the dataset, so an edit still pending in the dataset
    // has to be posted first.
    PostIfEditing(FDM->GetCSDataset(csClient));
    EXPECT_EQ(FDB->SelectValue(u"select RetireAge from PersonInfo where Person_Id = :P"_s, {{u"P"_s, FClientPerson}})
                  .toInt(),
              63);
    // Every made page saved its own data.
    EXPECT_EQ(Page<TQGTestOverview>()->Counts.SaveData, 1);
    // Loading again reads the stored value and reports nothing changed.
    bool go = true;
    // This second load runs over a window that is already filled, so it also checks that replacing
    // existing values does not set the changed flag.
    w.LoadClient(go);
    EXPECT_FALSE(w.DataChanged());
    EXPECT_EQ(w.RetireCalcs().Client()->RetireAgeInt(), 63);
}

TEST_F(QuickGapTest, ASettingsChangeReachesEveryPageAndUpdatesTheVisibleOne)
{
    TfrmQuickGap& w = Open();
    // Selecting this tab makes the second page and leaves the Overview made but hidden, the two
    // cases the test compares.
    w.pgcCalcPages()->setCurrentIndex(Tab(u"Retirement Years"_s));
    auto* overview = Page<TQGTestOverview>();
    auto* years = Page<TQGTestYears>();
    ASSERT_TRUE(overview && years);
    // The counts are taken after the tab change, so the update that came with showing the page is
    // not mistaken for one caused by the setting.
    const int yearsUpdates = years->Counts.UpdateDisplay;
    const int overviewUpdates = overview->Counts.UpdateDisplay;
    w.SetupDataChanged(TSetupChangedDataSet({scdPensionChartCfg}));
    EXPECT_EQ(overview->Counts.SetupChanged, 1);
    EXPECT_EQ(years->Counts.SetupChanged, 1);
    // There is no Tick in between: the visible page is updated within the SetupDataChanged call,
    // unlike the edits to the input fields, which wait for the event loop.
    EXPECT_EQ(years->Counts.UpdateDisplay, yearsUpdates + 1);
    // The hidden page waits, dirty, for its tab.
    EXPECT_EQ(overview->Counts.UpdateDisplay, overviewUpdates);
    EXPECT_TRUE(overview->Dirty());
    w.pgcCalcPages()->setCurrentIndex(0);
    // Showing the dirty page makes up for the missed update, exactly once and again without a
    // Tick.
    EXPECT_EQ(overview->Counts.UpdateDisplay, overviewUpdates + 1);
    EXPECT_GE(years->Counts.Deactivate, 1);
}
