// The result-page base: registration and the tabs the agent's page settings
// give, the view settings of a page kept in the agent's settings text, the
// dock panels' state across pages, the note tags, the print hooks through
// the base, the additional-savings captions and the creating-pages window.
#include "DBCalcTestPages.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/QuickGapCreatingCalcPages.h"
#include "plans/RetirePerson.h"
#include "platform/report/ReportGraphics.h"

#include <QApplication>
#include <QMainWindow>
#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Registry, configuration and settings text are process-wide, so the fixture builds them anew for
// each test and clears them afterwards. A test makes pages through the registered classes, changes
// them, and reads back what they wrote through Ini(). The pages share one TRetireCalcs by raw
// pointer; pages held in a test's locals are gone before TearDown releases it.
class DBCalcBaseTest : public ::testing::Test
{
protected:
    // The order matters. Page classes come first, then the old configuration goes, the settings
    // classes are registered and the new configuration is loaded, and only then is the calculation
    // object made. A page registered later would be missing from the AnalysisWindows list.
    void SetUp() override
    {
        // The pages register before the gap settings are made, which list
        // them once.
        ClearDBCalcForms();
        // Registered deliberately out of page order: the dock page has order 30, the notes page 10
        // and the debug page 20. The first test can then tell sorting from mere insertion order.
        RegisterDBCalcForm(DBCalcFormClassOf<TfrmTestDockPage>());
        RegisterDBCalcForm(DBCalcFormClassOf<TfrmTestNotesPage>());
        RegisterDBCalcForm(DBCalcFormClassOf<TfrmTestDebugPage>());
        FreeConfig();
        RegisterSettingsInOrder({{u"PENSION_CONFIG"_s, ConfigClassOf<TPensionConfig>()},
                                 {u"PensionSeriesClrs"_s, ConfigClassOf<TGapChartConfig>()}});
        GetConfig()->LoadFromStream(nullptr);
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FCalcs = std::make_unique<TRetireCalcs>(false);
    }
    // Undoes SetUp in reverse: the calculations go while the configuration still exists, and the
    // page registry is emptied last.
    void TearDown() override
    {
        FCalcs.reset();
        FreeConfig();
        ClearDBCalcForms();
    }

    // Refers into the current configuration, so the reference must not be kept beyond FreeConfig.
    // Pages write their view and panel settings to this same object.
    static TMemIniFile& Ini() { return *GetConfig()->INIFile(); }
    static TPensionConfig& PensionConfig() { return *GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s); }

    // Finds the class by the name in T's Qt meta-object. Every page type used here therefore needs
    // Q_OBJECT, because without it the name would be that of its base. The downcast holds because
    // the class registered under that name creates a T. The page has no owner widget, so the
    // returned pointer owns it.
    template <class T>
    std::unique_ptr<T> MakePage()
    {
        const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByClassName(
            QString::fromLatin1(T::staticMetaObject.className()));
        EXPECT_NE(c, nullptr);
        return std::unique_ptr<T>(static_cast<T*>(c->Create(nullptr, false, nullptr, FCalcs.get(), nullptr)));
    }

    // Reduces the classes to display names in their given order, so one list comparison checks
    // both which tabs appear and how they are sorted.
    static QStringList TabNames(const std::vector<const TfrmDBCalcBaseFrameClass*>& aClasses)
    {
        QStringList names;
        for (const TfrmDBCalcBaseFrameClass* c : aClasses)
            names << c->ClassPageDisplayName();
        return names;
    }

    // Must outlive the pages made from it, since they are handed only the raw pointer.
    std::unique_ptr<TRetireCalcs> FCalcs;
};

TEST_F(DBCalcBaseTest, PagesRegisterInPageOrderWithTheirMetadata)
{
    const TfrmDBCalcBaseFrameClassList& classes = GetDBCalcFrameClasses();
    ASSERT_EQ(classes.Count(), 3);
    // Page orders 10, 20 and 30 give notes, debug, dock, although the dock page was registered
    // first.
    EXPECT_EQ(classes[0].ClassName(), u"TfrmTestNotesPage"_s);
    EXPECT_EQ(classes[1].ClassName(), u"TfrmTestDebugPage"_s);
    EXPECT_EQ(classes[2].ClassName(), u"TfrmTestDockPage"_s);
    // The gap settings know the same pages in the same order.
    ASSERT_EQ(GetDBCalcFormClasses().Count(), 3);
    EXPECT_EQ(GetDBCalcFormClasses()[2].ClassName, u"TfrmTestDockPage"_s);
    ASSERT_EQ(PensionConfig().AnalysisWindows().Count(), 3);
    EXPECT_EQ(PensionConfig().AnalysisWindows()[0].Name(), u"Notes Page"_s);

    const TfrmDBCalcBaseFrameClass& dock = classes[2];
    EXPECT_EQ(dock.ClassPageName(), u"Results|Dock Page"_s);
    // The display name is the part after the bar: "Results|Dock Page" gives "Dock Page". A name
    // without a bar, such as "Notes Page", is used whole.
    EXPECT_EQ(dock.ClassPageDisplayName(), u"Dock Page"_s);
    EXPECT_EQ(classes[0].ClassPageDisplayName(), u"Notes Page"_s);
    EXPECT_EQ(dock.Descrip, u"A page on a dock site"_s);
    EXPECT_EQ(dock.PageType, gptRetireYears);
    EXPECT_EQ(dock.CalcReportPageName, u"DockPageReport"_s);
    // The test page puts the size's integer value into the name, so cis32x32 with value 1 gives
    // DOCK_1.
    EXPECT_EQ(dock.ImageName(cis32x32), u"DOCK_1"_s);
    EXPECT_TRUE(classes[1].Meta.Required);
    EXPECT_TRUE(classes[1].Meta.DebugPage);
    // The dock page declares no GetShowPage of its own and is shown for the spouse; the notes page
    // declares one that accepts only the client.
    EXPECT_TRUE(dock.ShowPage(csSpouse, pasDisplay, nullptr));
    EXPECT_FALSE(classes[0].ShowPage(csSpouse, pasDisplay, nullptr));

    // Lookups by display name in any case, by class name, by class.
    EXPECT_EQ(classes.GetByPageName(u"dock PAGE"_s), &dock);
    // The full name with its group part is not a display name, so this lookup finds nothing.
    EXPECT_EQ(classes.GetByPageName(u"Results|Dock Page"_s), nullptr);
    EXPECT_EQ(classes.GetByClassName(u"tfrmtestdockpage"_s), &dock);
    EXPECT_EQ(classes.GetByClassName(u"TfrmNone"_s), nullptr);
    EXPECT_EQ(classes.IndexByClass(dock), 2);
    // A class value that was never registered yields -1 instead of a position.
    TfrmDBCalcBaseFrameClass unknown;
    unknown.Meta.ClassName = u"TfrmNone"_s;
    EXPECT_EQ(classes.IndexByClass(unknown), -1);
}

TEST_F(DBCalcBaseTest, TheTabsFollowTheAgentsPageSettings)
{
    // Stored order: the dock page first, the notes page hidden.
    TPensionAnalysisWindows& windows = PensionConfig().AnalysisWindows();
    // -1 sorts the dock page ahead of the notes page, reversing their registered order of 30 and
    // 10.
    windows.GetByClassName(u"TfrmTestDockPage"_s)->SetSortOrder(-1);
    EXPECT_EQ(TabNames(DBCalcFormsToShow(PensionConfig(), false)), QStringList({u"Dock Page"_s, u"Notes Page"_s}));
    windows.GetByClassName(u"TfrmTestNotesPage"_s)->SetShowInQuickGap(false);
    EXPECT_EQ(TabNames(DBCalcFormsToShow(PensionConfig(), false)), QStringList({u"Dock Page"_s}));
    // The required debug page shows only with /debug, and then first.
    EXPECT_EQ(TabNames(DBCalcFormsToShow(PensionConfig(), true)), QStringList({u"Values"_s, u"Dock Page"_s}));
}

TEST_F(DBCalcBaseTest, ViewSettingsRoundTripThroughTheAgentsSettings)
{
    auto page = MakePage<TfrmTestDockPage>();
    EXPECT_EQ(page->GetSettingsSection(), u"Gap Analysis: Results|Dock Page"_s);
    // Each control is moved away from the state the constructor leaves it in: the years from 0 to
    // 17, Ages and the group box from on to off, the others from off or first to something else. A
    // value that was not restored would therefore show up in the second page.
    page->chkShowGrid->setChecked(true);
    page->seYears->setValue(17);
    page->cbxView->setCurrentIndex(2);
    page->icbAxis->SetEditValue(1);
    page->rbTotals->setChecked(true);
    page->gbDetail->setChecked(false);
    page->actShowNotes->setChecked(true);
    page->actAges->setChecked(false);
    page->actZoom->setChecked(true);
    // This key belongs to no control. It is missing from the key list below, which shows that
    // saving replaces the section instead of adding to it.
    Ini().WriteString(page->GetSettingsSection(), u"Stale"_s, u"x"_s);
    page->SaveSettings();

    const QString section = page->GetSettingsSection();
    QStringList keys;
    Ini().ReadSection(section, keys);
    // Keys follow the order of ControlArray and join a kind prefix to the object name. Menu
    // entries use the menu's object name and the path of captions instead, and the separator
    // leaves no key. Changing an object name or a menu caption therefore orphans the stored value.
    EXPECT_EQ(keys, QStringList({u"TcxCheckBoxchkShowGrid"_s, u"TcxSpinEditseYears"_s, u"TcxComboBoxcbxView"_s,
                                 u"TcxImageComboBoxicbAxis"_s, u"TdxLayoutRadioButtonItemrbTotals"_s,
                                 u"TdxLayoutCheckBoxItemgbDetail"_s, u"Menu Item: mnuView\\Show Notes"_s,
                                 u"Menu Item: mnuView\\Columns\\Ages"_s, u"TdxBarButtonactZoom_Down"_s}));
    // A plain combo box is stored by its text, here item 2, while the image combo box stores the
    // value attached to the item.
    EXPECT_EQ(Ini().ReadString(section, u"TcxComboBoxcbxView"_s, {}), u"Summary"_s);
    EXPECT_EQ(Ini().ReadString(section, u"TcxImageComboBoxicbAxis"_s, {}), u"1"_s);
    EXPECT_EQ(Ini().ReadInteger(section, u"TcxSpinEditseYears"_s, 0), 17);

    auto again = MakePage<TfrmTestDockPage>();
    again->LoadSettings();
    EXPECT_TRUE(again->chkShowGrid->isChecked());
    EXPECT_EQ(again->seYears->value(), 17);
    EXPECT_EQ(again->cbxView->currentText(), u"Summary"_s);
    EXPECT_EQ(again->icbAxis->EditValue().toInt(), 1);
    EXPECT_TRUE(again->rbTotals->isChecked());
    EXPECT_FALSE(again->gbDetail->isChecked());
    EXPECT_TRUE(again->actShowNotes->isChecked());
    EXPECT_FALSE(again->actAges->isChecked());
    EXPECT_TRUE(again->actZoom->isChecked());
    // The editors' change handlers stayed quiet; what did react saw the
    // page loading.
    EXPECT_EQ(again->ChangeHandlerCalls, 0);
    // The Zoom action goes from off to on exactly once, and its handler runs while
    // IsLoadingSettings is true. The flag must be false again once loading has returned.
    EXPECT_EQ(again->ZoomToggled, 1);
    EXPECT_TRUE(again->ZoomToggledWhileLoading);
    EXPECT_FALSE(again->IsLoadingSettings());
}

TEST_F(DBCalcBaseTest, LoadingWithoutStoredSettingsKeepsTheControlsAndPicksAFirstItem)
{
    auto page = MakePage<TfrmTestDockPage>();
    // No selection is the one state that loading without stored settings changes: index -1 becomes
    // 0. The value 5 and the check marks stay as they were.
    page->cbxView->setCurrentIndex(-1);
    page->seYears->setValue(5);
    page->actAges->setChecked(true);
    // The section of the earlier layout goes.
    Ini().WriteString(u"Pension Overview: Results|Dock Page"_s, u"Old"_s, u"1"_s);
    page->LoadSettings();
    EXPECT_EQ(page->cbxView->currentIndex(), 0);
    EXPECT_EQ(page->seYears->value(), 5);
    EXPECT_TRUE(page->actAges->isChecked());
    EXPECT_FALSE(page->chkShowGrid->isChecked());
    EXPECT_FALSE(Ini().SectionExists(u"Pension Overview: Results|Dock Page"_s));
}

TEST_F(DBCalcBaseTest, AControlWithoutASettingsRuleStopsSavingAndLoading)
{
    auto page = MakePage<TfrmTestDockPage>();
    auto* label = new QLabel(page.get());
    // The label sits between two supported controls so that the test can see where the work stops:
    // the check box before it is handled, the spin box after it is not.
    page->ControlArray() = {page->chkShowGrid, label, page->seYears};
    page->chkShowGrid->setChecked(true);
    try
    {
        page->SaveSettings();
        FAIL() << "no failure";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to save settings for control class: QLabel"_s);
    }
    // What was written before the failure stays.
    EXPECT_TRUE(Ini().ReadBool(page->GetSettingsSection(), u"TcxCheckBoxchkShowGrid"_s, false));
    // Saving runs in array order and is not undone on failure, so the controls behind the label
    // have no entry.
    EXPECT_FALSE(Ini().ValueExists(page->GetSettingsSection(), u"TcxSpinEditseYears"_s));
    try
    {
        page->LoadSettings();
        FAIL() << "no failure";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to load settings for control class: QLabel"_s);
    }
    // The loading flag must be reset even when an exception leaves LoadSettings; otherwise
    // handlers would go on treating user changes as part of a load.
    EXPECT_FALSE(page->IsLoadingSettings());
}

TEST_F(DBCalcBaseTest, DockPanelsKeepTheirStateFromPageToPage)
{
    {
        // The inner scope destroys the page before the settings are read, because the panel state
        // is written when the page goes away.
        auto page = MakePage<TfrmTestDockPage>();
        page->resize(800, 500);
        page->show();
        EXPECT_FALSE(page->dstMain()->isHidden());
        EXPECT_FALSE(page->dstMain()->isWindow()) << "the dock site lies inside its page";
        EXPECT_EQ(page->MainArea(), page->dpnlMain());
        EXPECT_EQ(page->dstMain()->dockWidgetArea(page->Panel), Qt::RightDockWidgetArea);
        EXPECT_FALSE(page->Panel->isHidden());
        page->Panel->hide();
        page->Panel->SetAutoHide(true);
    }   // the page stores its panels' state as it goes
    // The panel's section is the page's class name, an underscore and the panel's object name.
    const QString section = u"TfrmTestDockPage_dpnlOptions"_s;
    // Both reads pass the opposite of the expected value as default, so a missing key fails the
    // test instead of passing by chance.
    EXPECT_FALSE(Ini().ReadBool(section, u"Visible"_s, true));
    EXPECT_TRUE(Ini().ReadBool(section, u"AutoHide"_s, false));

    auto page = MakePage<TfrmTestDockPage>();
    // Stored panel state is applied when the page is first shown, not when it is made, so a new
    // page still has AutoHide off here.
    EXPECT_FALSE(page->Panel->AutoHide());
    page->show();
    EXPECT_TRUE(page->Panel->isHidden());
    EXPECT_TRUE(page->Panel->AutoHide());
    EXPECT_TRUE(page->PageAlreadyShown());

    // A page without docking shows a plain area and keeps no panel state.
    auto plain = MakePage<TfrmTestNotesPage>();
    plain->show();
    EXPECT_TRUE(plain->dstMain()->isHidden());
    EXPECT_NE(plain->MainArea(), plain->dpnlMain());
}

TEST_F(DBCalcBaseTest, NotesExpandThePagesTagsAndTheBaseTags)
{
    // 3.25 lies exactly halfway between 3.2 and 3.3, so the expected 3.3% also pins down that
    // halves round up.
    FCalcs->SetRetireInflation(3.25);
    auto page = MakePage<TfrmTestNotesPage>();
    TRetirePersonBase* client = FCalcs->Client();
    // The page answers %solution% itself, in any case, and passes the other tags to the base. A
    // doubled percent sign yields a single one, and a tag nobody knows is reported in the text
    // without stopping the expansion.
    EXPECT_EQ(page->ExpandNote(*client, u"%Person% may %solution% against %<a>InflationRate<d:1>% inflation, "
                                         "100%% sure; %Bogus%"_s),
              u"the client may increase savings against a 3.3% inflation, 100% sure; Unknown Tag<Bogus>"_s);
}

TEST_F(DBCalcBaseTest, ThePrintHooksReachThePageThroughTheBase)
{
    auto page = MakePage<TfrmTestDockPage>();
    // The calls go through a base pointer, so the counters rise only if the hooks are virtual and
    // the page's overrides are reached.
    TfrmDBCalcBaseFrame* base = page.get();
    TPELXReportGraphic graphic(u"Chart"_s);
    base->PreparePrint();
    base->BeforePrint(nullptr, {});
    EXPECT_TRUE(base->GetReportGraphic(graphic));
    base->AfterPrint(nullptr);
    EXPECT_EQ(page->PrepareCalls, 1);
    EXPECT_EQ(page->BeforePrintCalls, 1);
    EXPECT_EQ(page->GraphicCalls, 1);
    // The base's neutral answers.
    EXPECT_TRUE(base->ShowReport({}));
    EXPECT_TRUE(base->GetConfigurableControls(vsfComparison).IsEmpty());
    EXPECT_EQ(base->FocusedComparison(), cvDBOption);
    EXPECT_FALSE(base->HasCapture());
}

TEST_F(DBCalcBaseTest, TheOpenPagesAreFoundAndMarkedTogether)
{
    TfrmDBCalcBaseFrames pages;
    pages.DirtyPages();   // nothing to mark
    EXPECT_EQ(pages.ByCaption(u"Notes Page"_s), nullptr);

    const TfrmDBCalcBaseFrameClassList& classes = GetDBCalcFrameClasses();
    auto* dock = static_cast<TfrmTestDockPage*>(
        classes.GetByClassName(u"TfrmTestDockPage"_s)->Create(nullptr, false, nullptr, FCalcs.get(), nullptr));
    TfrmDBCalcBaseFrame* notes =
        classes.GetByClassName(u"TfrmTestNotesPage"_s)->Create(nullptr, false, nullptr, FCalcs.get(), nullptr);
    pages.Add(notes);
    pages.Add(dock);
    // Open pages are found by their full page name including the group, in any case, unlike the
    // class list's GetByPageName, which takes the display name.
    EXPECT_EQ(pages.ByCaption(u"results|dock page"_s), dock);
    EXPECT_EQ(pages.GetByClass(*classes.GetByClassName(u"TfrmTestDockPage"_s)), dock);
    EXPECT_EQ(pages.IndexByClass(*classes.GetByClassName(u"TfrmTestDockPage"_s)), 1);
    EXPECT_EQ(pages.GetByClass(*classes.GetByClassName(u"TfrmTestDebugPage"_s)), nullptr);
    EXPECT_EQ(pages.GetByClassName(u"TFRMTESTNOTESPAGE"_s), notes);

    // A clean page turns dirty when the person changes, through its setter.
    dock->SetDirty(false);
    // The override counts calls with false too, so the counter is reset after the page has been
    // marked clean.
    dock->DirtySetterCalls = 0;
    // The page already works with the client, so setting the same person again leaves it clean;
    // only the change to the spouse marks it, with a single call.
    dock->SetWorkingWith(csClient);
    EXPECT_FALSE(dock->Dirty());
    dock->SetWorkingWith(csSpouse);
    EXPECT_TRUE(dock->Dirty());
    EXPECT_EQ(dock->DirtySetterCalls, 1);
    EXPECT_EQ(dock->WorkingWith(), csSpouse);

    dock->SetDirty(false);
    notes->SetDirty(false);
    pages.DirtyPages();
    EXPECT_TRUE(dock->Dirty());
    EXPECT_TRUE(notes->Dirty());

    dock->chkShowGrid->setChecked(true);
    pages.SaveSettings();
    EXPECT_TRUE(Ini().ReadBool(dock->GetSettingsSection(), u"TcxCheckBoxchkShowGrid"_s, false));
}

TEST_F(DBCalcBaseTest, AdditionalSavingsCaptions)
{
    auto page = MakePage<TfrmTestNotesPage>();
    struct TCase
    {
        TAddSavingsFreq Freq;
        int PayPerYear;
        QString Caption;
    };
    // The paycheck wording appears only when savings go by paycheck and paychecks are not monthly.
    // With 12 a year the two are the same and the monthly caption is used; with asfMonthly the 26
    // paychecks do not matter.
    const TCase cases[] = {
        {asfPrePaycheck, 26, u"Additional Savings per Client's Paycheck"_s},
        {asfPrePaycheck, 12, u"Additional Monthly Savings"_s},
        {asfMonthly, 26, u"Additional Monthly Savings"_s},
    };
    for (const TCase& c : cases)
    {
        PensionConfig().SetAddSavingsFreq(c.Freq);
        FCalcs->Client()->SetPayPerYear(c.PayPerYear);
        QString text;
        page->GetAddSavingsCaption(csClient, text);
        EXPECT_EQ(text, c.Caption) << c.Freq << " " << c.PayPerYear;
    }

    PensionConfig().SetAddSavingsFreq(asfMonthly);
    struct TStart
    {
        int Months;
        bool WithCaption;
        QString Text;
    };
    // Whole multiples of 12 are given in years, so 36 becomes 3 Years, while 18 stays in months.
    // One month or one year takes the singular. Without the caption the text keeps its leading
    // space, ready to follow other words.
    const TStart starts[] = {
        {1, false, u" Starting in 1 Month"_s},
        {18, false, u" Starting in 18 Months"_s},
        {12, false, u" Starting in 1 Year"_s},
        {36, false, u" Starting in 3 Years"_s},
        {24, true, u"Additional Monthly Savings Starting in 2 Years"_s},
    };
    for (const TStart& s : starts)
    {
        // The old content must vanish from the result, which shows that the text is replaced and
        // not appended to.
        QString text = u"old"_s;
        page->GetAddSavingsStartCaption(csClient, s.WithCaption, text, s.Months);
        EXPECT_EQ(text, s.Text) << s.Months;
    }
}

TEST_F(DBCalcBaseTest, TheCreatingPagesWindowCountsThePagesAndGoesAlsoOnFailure)
{
    // Counts hidden windows as well as visible ones, so zero means that the progress window has
    // been destroyed and not merely hidden.
    const auto progressWindows = [] {
        int shown = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            shown += qobject_cast<TfrmCreatingCalcPages*>(w) != nullptr;
        return shown;
    };
    QStringList messages;
    // The callback stands in for making a page. It reads the message while the window is up, so
    // the text must already be set before each call, counting from 1.
    CreateCalcPagesWithProgress(nullptr, 3, [&](int) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<TfrmCreatingCalcPages*>(w); window && window->isVisible())
                messages << window->Msg();
    });
    EXPECT_EQ(messages, QStringList({u"Creating 1 of 3"_s, u"Creating 2 of 3"_s, u"Creating 3 of 3"_s}));
    EXPECT_EQ(progressWindows(), 0);

    // The failure reaches the caller, and the window is still removed on the way out.
    EXPECT_THROW(CreateCalcPagesWithProgress(nullptr, 2, [](int) { throw Exception(u"no page"_s); }), Exception);
    EXPECT_EQ(progressWindows(), 0);

    int made = 0;
    // With no pages to make, the callback is never run.
    CreateCalcPagesWithProgress(nullptr, 0, [&](int) { ++made; });
    EXPECT_EQ(made, 0);

    TfrmCreatingCalcPages window;
    EXPECT_EQ(window.Msg(), u"Please Wait"_s);
    EXPECT_EQ(window.findChild<QLabel*>(u"lliCaption"_s)->text(), u"Creating Calculation Pages... "_s);
}

}   // namespace
