// The settings pages "System:Miscellaneous", "Printing:Config" and
// "Agent", and the registration of the pages of this folder.
#include "shell/forms/SetupAgent.h"
#include "shell/forms/SetupDatabaseConfig.h"
#include "shell/forms/SetupReports.h"
#include "shell/forms/SetupRibbonBar.h"
#include "shell/forms/SetupSystem.h"

#include "SetupTestSupport.h"
#include "core/AgentSetup.h"
#include "core/ShowDialogs.h"
#include "core/SystemSetup.h"
#include "database/DBAccess.h"
#include "database/SetupReportsClass.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

class SetupPagesTest : public SetupTest
{
protected:
    template <class T>
    static T* Ctl(QWidget* aPage, const char* aName)
    {
        return Child<T>(aPage, aName);
    }
};

// ---- the registry -------------------------------------------------------------

TEST_F(SetupPagesTest, RegistrationFunctionsAppendTheirPagesInCallOrder)
{
    SetDebugSwitch(false);
    RegisterSetupReports();
    RegisterSetupSystem();
    RegisterSetupAgent();
    RegisterSetupRibbonBar();
    TDBAccess database;
    RegisterSetupDatabaseConfig(database);
    struct
    {
        const char* ClassName;
        const char* Path;
        bool Default;
        bool Visible;
    } expected[] = {
        {"TfrmSetupReports", "Printing:Config", false, true},
        {"TfrmSetupSystem", "System:Miscellaneous", false, true},
        {"TfrmSetupAgent", "Agent", true, true},
        {"TfrmSetupRibbonBar", "Ribbon", false, true},
        {"TfrmSetupDatabaseConfig", "Config Database", false, false},
    };
    const std::vector<TSetupFormClass>& classes = GetSetupFormClasses();
    ASSERT_EQ(classes.size(), std::size(expected));
    for (std::size_t i = 0; i < classes.size(); ++i)
    {
        const TSetupFormClass& c = classes[i];
        EXPECT_EQ(c.ClassName, expected[i].ClassName);
        EXPECT_EQ(c.ClassCalculatorName(), expected[i].Path) << expected[i].ClassName;
        EXPECT_EQ(c.ClassDefault(), expected[i].Default) << expected[i].ClassName;
        EXPECT_EQ(c.ClassSetupVisible(), expected[i].Visible) << expected[i].ClassName;
        EXPECT_TRUE(c.ClassRequiresDB()) << expected[i].ClassName;
        EXPECT_EQ(FindSetupFormClass(expected[i].ClassName), &c);
        // The factory makes a page of the class itself.
        std::unique_ptr<TfrmSetupBase> page(c.Create(nullptr));
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(QString(page->metaObject()->className()), expected[i].ClassName);
    }
    EXPECT_EQ(FindSetupFormClass("TfrmSetupNothing"), nullptr);

    // The registry is a plain list: a second registration is a second entry;
    // a lookup by name finds the first.
    RegisterSetupAgent();
    EXPECT_EQ(GetSetupFormClasses().size(), std::size(expected) + 1);
    EXPECT_EQ(FindSetupFormClass("TfrmSetupAgent"), &GetSetupFormClasses()[2]);
}

TEST_F(SetupPagesTest, PagesFindEachOtherInTheEditorsList)
{
    TfrmSetupSystem system;
    TfrmSetupAgent agent;
    TfrmSetupBaseList list{&system, &agent};
    agent.SetSetupScreens(&list);
    EXPECT_EQ(agent.FindSetupScreen<TfrmSetupSystem>(), &system);
    EXPECT_EQ(agent.FindSetupScreen<TfrmSetupBase>(), &system);
    EXPECT_EQ(agent.FindSetupScreen<TfrmSetupReports>(), nullptr);
    int employerChanged = 0;
    agent.SetOnEmployerChanged([&](QObject* aSender) {
        EXPECT_EQ(aSender, &agent);
        ++employerChanged;
    });
    agent.DoEmployerChanged();
    EXPECT_EQ(employerChanged, 1);
}

// ---- "System:Miscellaneous" -----------------------------------------------------

class SetupSystemTest : public SetupPagesTest
{
protected:
    void SetUp() override
    {
        SetupPagesTest::SetUp();
        FSystem = Settings<TSystemSetup>("System");
        FShowDialogs = Settings<TShowDialogs>("ShowDialogs");
    }

    QCheckBox* Box(QWidget* aPage, const char* aName) { return Ctl<QCheckBox>(aPage, aName); }

    TSystemSetup* FSystem = nullptr;
    TShowDialogs* FShowDialogs = nullptr;
};

// Each check box with its option.
struct TSystemOption
{
    const char* Box;
    const char* Caption;
    bool (TSystemSetup::*Get)() const;
    void (TSystemSetup::*Set)(bool);
};
const TSystemOption SystemOptions[] = {
    {"lcbShowSSNInNewClientDlg", "Show Social Security Number Editor Field in New && Modify Client Dialogs",
     &TSystemSetup::ShowSSNInNewClientDlg, &TSystemSetup::SetShowSSNInNewClientDlg},
    {"lcbStatusVisible", "Show Status Bar", &TSystemSetup::StatusVisible, &TSystemSetup::SetStatusVisible},
    {"lcbShowDateInStatusBar", "Show Date in Status Bar", &TSystemSetup::ShowDateInStatusBar,
     &TSystemSetup::SetShowDateInStatusBar},
    {"lcbShowTimeInStatusBar", "Show Time in Status Bar", &TSystemSetup::ShowTimeInStatusBar,
     &TSystemSetup::SetShowTimeInStatusBar},
    {"lcbAllowGenderPronouns", "Allow Use of Gender Pronouns in Reports", &TSystemSetup::AllowGenderPronouns,
     &TSystemSetup::SetAllowGenderPronouns},
    {"lcbPieChartsIn2D", "Print Pie Charts in 2D (Maintains Aspect Ratio)", &TSystemSetup::PieChartsIn2D,
     &TSystemSetup::SetPieChartsIn2D},
    {"lcbTurnNumLocksOn", "Turn on NumLock Key when Program Starts", &TSystemSetup::TurnNumLocksOn,
     &TSystemSetup::SetTurnNumLocksOn},
    {"lcbShowFractionalMonths", "Show Fractional Months when Displaying Descriptive Age or Years of Service",
     &TSystemSetup::ShowFractionalMonthsInYearDescrip, &TSystemSetup::SetShowFractionalMonthsInYearDescrip},
    {"lcbShowArchivedCalculators", "Show Archived Calculators", &TSystemSetup::ShowArchivedCalculators,
     &TSystemSetup::SetShowArchivedCalculators},
    {"lcbDimBackgroundForModals", "Dim Background when Showing Modal Dialogs", &TSystemSetup::DimBackgroundForModals,
     &TSystemSetup::SetDimBackgroundForModals},
    {"lcbUseLatestCommonDialogs", "Use Latest Common Dialog Themes", &TSystemSetup::UseLatestCommonDialogs,
     &TSystemSetup::SetUseLatestCommonDialogs},
    {"lcbSetPopupMode", "Explicitly Set Pop-up Mode for Modal Forms ", &TSystemSetup::SetPopupMode,
     &TSystemSetup::SetSetPopupMode},
    {"lcbDisableDateEditorAnimation", "Disable Date Editor Animation", &TSystemSetup::DisableDateEditorAnnimation,
     &TSystemSetup::SetDisableDateEditorAnnimation},
};

TEST_F(SetupSystemTest, EveryOptionIsLoadedAndSavedByItsOwnBox)
{
    TSystemSetup& system = *FSystem;
    // One option on at a time: only its box shows it, and only it is saved.
    for (const TSystemOption& on : SystemOptions)
    {
        for (const TSystemOption& o : SystemOptions)
            (system.*o.Set)(&o == &on);
        TfrmSetupSystem page;
        page.LoadSettings();
        for (const TSystemOption& o : SystemOptions)
        {
            EXPECT_EQ(Box(&page, o.Box)->text(), o.Caption);
            EXPECT_EQ(Box(&page, o.Box)->isChecked(), &o == &on) << on.Box << " / " << o.Box;
        }
        // Saved inverted, every option turns over.
        for (const TSystemOption& o : SystemOptions)
            Box(&page, o.Box)->setChecked(&o != &on);
        page.SaveSettings();
        for (const TSystemOption& o : SystemOptions)
            EXPECT_EQ((system.*o.Get)(), &o != &on) << on.Box << " / " << o.Box;
    }
    TfrmSetupSystem page;
    EXPECT_EQ(Ctl<QLabel>(&page, "lblDialogThemeNote")->text(),
              "Some systems lock up when using the latest dialog themes.  This setting is automatically turned off "
              "if a lockup ever occurs.");
}

// The options that mean nothing on Linux are shown, greyed, with the reason;
// their stored values stay as they are.
TEST_F(SetupSystemTest, OptionsWithoutEffectOnLinuxAreGreyedWithTheReason)
{
    FSystem->SetTurnNumLocksOn(true);
    TfrmSetupSystem page;
    page.LoadSettings();
    const QStringList withoutEffect{"lcbTurnNumLocksOn", "lcbUseLatestCommonDialogs", "lcbSetPopupMode"};
    for (const TSystemOption& o : SystemOptions)
    {
        const bool greyed = withoutEffect.contains(o.Box);
        EXPECT_EQ(Box(&page, o.Box)->isEnabled(), !greyed) << o.Box;
        EXPECT_EQ(Box(&page, o.Box)->toolTip(), greyed ? "Has no effect on Linux." : "") << o.Box;
    }
    EXPECT_TRUE(Box(&page, "lcbTurnNumLocksOn")->isChecked());
    EXPECT_EQ(Ctl<QLabel>(&page, "lblLinuxOptionsNote")->text(),
              "The options shown greyed have no effect on Linux: the desktop draws dialogs and keeps the NumLock "
              "key's state.");
    page.SaveSettings();
    EXPECT_TRUE(FSystem->TurnNumLocksOn());
}

TEST_F(SetupSystemTest, StatusBarOffDisablesDateAndTimeButKeepsTheirValues)
{
    FSystem->SetStatusVisible(false);
    FSystem->SetShowDateInStatusBar(true);
    FSystem->SetShowTimeInStatusBar(false);
    TfrmSetupSystem page;
    page.LoadSettings();
    EXPECT_FALSE(Box(&page, "lcbShowDateInStatusBar")->isEnabled());
    EXPECT_FALSE(Box(&page, "lcbShowTimeInStatusBar")->isEnabled());
    page.SaveSettings();
    EXPECT_TRUE(FSystem->ShowDateInStatusBar());
    EXPECT_FALSE(FSystem->ShowTimeInStatusBar());

    Box(&page, "lcbStatusVisible")->click();
    EXPECT_TRUE(Box(&page, "lcbShowDateInStatusBar")->isEnabled());
    EXPECT_TRUE(Box(&page, "lcbShowTimeInStatusBar")->isEnabled());
    Box(&page, "lcbStatusVisible")->click();
    EXPECT_FALSE(Box(&page, "lcbShowTimeInStatusBar")->isEnabled());
}

TEST_F(SetupSystemTest, SavingShowsTheShortDateMessageAgainEvenWithoutAChange)
{
    FShowDialogs->SetShortDateFormat(false);
    TfrmSetupSystem page;
    page.LoadSettings();
    page.SaveSettings();
    EXPECT_TRUE(FShowDialogs->ShortDateFormat());
}

TEST_F(SetupSystemTest, OnlyAChangeOfShowArchivedCalculatorsReportsTheProgramList)
{
    QList<TSetupChangedData> changes;
    TfrmSetupSystem page;
    page.SetOnSetupDataChanged([&](QObject* aSender, TSetupChangedData aData) {
        EXPECT_EQ(aSender, &page);
        changes << aData;
    });
    page.LoadSettings();
    Box(&page, "lcbPieChartsIn2D")->setChecked(true);
    page.SaveSettings();
    EXPECT_TRUE(changes.isEmpty());

    Box(&page, "lcbShowArchivedCalculators")->setChecked(true);
    page.SaveSettings();
    EXPECT_EQ(changes, QList<TSetupChangedData>({scdProgramList}));
    EXPECT_TRUE(FSystem->ShowArchivedCalculators());
    page.SaveSettings();
    EXPECT_EQ(changes.size(), 1);
}

TEST_F(SetupSystemTest, ArchivedCalculatorsAreListedWhenThereAreAny)
{
    {
        TfrmSetupSystem page;
        EXPECT_EQ(page.ArchivedCalculators(), QStringList({"RMD Calculator"}));
        EXPECT_FALSE(Ctl<TLayoutGroup>(&page, "lgArchivedCalcs")->isHidden());
        EXPECT_EQ(Ctl<TLayoutGroup>(&page, "lgArchivedCalcs")->Caption(), "The Following Calculator(s) are Archived");
    }
    SetSetupCalculatorSource([] {
        TSetupCalculatorClasses calcs = TestCalculators();
        calcs[3].Archived = false;
        return calcs;
    });
    TfrmSetupSystem page;
    EXPECT_TRUE(page.ArchivedCalculators().isEmpty());
    EXPECT_TRUE(Ctl<TLayoutGroup>(&page, "lgArchivedCalcs")->isHidden());
}

// ---- "Printing:Config" --------------------------------------------------------

class SetupReportsTest : public SetupPagesTest
{
protected:
    void SetUp() override
    {
        SetupPagesTest::SetUp();
        FReports = Settings<TReportsSetup>("Reports");
    }
    TReportsSetup* FReports = nullptr;
};

TEST_F(SetupReportsTest, ControlsLoadAndSaveTheirOptions)
{
    TfrmSetupReports page;
    EXPECT_EQ(Ctl<QComboBox>(&page, "cbPreviewTime")->count(), 4);
    EXPECT_EQ(Ctl<QComboBox>(&page, "cbPreviewTime")->itemText(3), "Instant");
    EXPECT_EQ(Ctl<QComboBox>(&page, "cbCoverPageLayout")->itemText(2), "Portrait");
    EXPECT_EQ(Ctl<QComboBox>(&page, "cbFooterContinueLocation")->itemText(1), "Right of Branding");
    EXPECT_EQ(Ctl<TLayoutItem>(&page, "liFooterContinueLocation")->Caption(),
              "Location of \"Continue...\" when Report Footer Includes Branding:");
    EXPECT_EQ(Ctl<QCheckBox>(&page, "lcbFooterShowContinue")->text(),
              "Show \"Continue...\" in Footer when Report Spans Multiple Pages");

    FReports->SetShowReportTitleOnCover(false);
    FReports->SetCoverHasFaxNumber(false);
    FReports->SetAlwaysSelectCoverPage(false);
    FReports->SetCoverPageLayout(rcplLandscape);
    FReports->SetShowReportPreview(false);
    FReports->SetPreviewTime(rptSlow);
    FReports->SetForceDirectDraw(false);
    FReports->SetAllowTransparentImages(true);
    FReports->SetFooterShowContinue(true);
    FReports->SetFooterContinueLocation(rfcpRight);
    FReports->SetAllowArchiveToFile(true);
    FReports->SetAutoSelectDefaultReports(false);
    page.LoadSettings();
    EXPECT_FALSE(Ctl<QCheckBox>(&page, "lcbShowReportTitleOnCover")->isChecked());
    EXPECT_FALSE(Ctl<QCheckBox>(&page, "lcbCoverHasFaxNumber")->isChecked());
    EXPECT_FALSE(Ctl<QCheckBox>(&page, "lcbAlwaysSelectCoverPage")->isChecked());
    EXPECT_EQ(Ctl<QComboBox>(&page, "cbCoverPageLayout")->currentText(), "Landscape");
    EXPECT_FALSE(Ctl<QCheckBox>(&page, "lcbShowReportPreview")->isChecked());
    EXPECT_EQ(Ctl<QComboBox>(&page, "cbPreviewTime")->currentText(), "Slow");
    EXPECT_FALSE(Ctl<QCheckBox>(&page, "lcbForceDirectDraw")->isChecked());
    EXPECT_TRUE(Ctl<QCheckBox>(&page, "lcbAllowTransparentImages")->isChecked());
    EXPECT_TRUE(Ctl<QCheckBox>(&page, "lcbFooterShowContinue")->isChecked());
    EXPECT_EQ(Ctl<QComboBox>(&page, "cbFooterContinueLocation")->currentText(), "Right of Branding");
    EXPECT_TRUE(Ctl<QCheckBox>(&page, "lcbAllowArchiveToFile")->isChecked());
    EXPECT_FALSE(Ctl<QCheckBox>(&page, "lcbAutoSelectDefaultReports")->isChecked());

    Ctl<QCheckBox>(&page, "lcbShowReportTitleOnCover")->setChecked(true);
    Ctl<QCheckBox>(&page, "lcbCoverHasFaxNumber")->setChecked(true);
    Ctl<QCheckBox>(&page, "lcbAlwaysSelectCoverPage")->setChecked(true);
    Ctl<QComboBox>(&page, "cbCoverPageLayout")->setCurrentIndex(2);
    Ctl<QCheckBox>(&page, "lcbShowReportPreview")->setChecked(true);
    Ctl<QComboBox>(&page, "cbPreviewTime")->setCurrentIndex(3);
    Ctl<QCheckBox>(&page, "lcbForceDirectDraw")->setChecked(true);
    Ctl<QCheckBox>(&page, "lcbAllowTransparentImages")->setChecked(false);
    Ctl<QCheckBox>(&page, "lcbFooterShowContinue")->setChecked(false);
    Ctl<QComboBox>(&page, "cbFooterContinueLocation")->setCurrentIndex(0);
    Ctl<QCheckBox>(&page, "lcbAllowArchiveToFile")->setChecked(false);
    Ctl<QCheckBox>(&page, "lcbAutoSelectDefaultReports")->setChecked(true);
    page.SaveSettings();
    EXPECT_TRUE(FReports->ShowReportTitleOnCover());
    EXPECT_TRUE(FReports->CoverHasFaxNumber());
    EXPECT_TRUE(FReports->AlwaysSelectCoverPage());
    EXPECT_EQ(FReports->CoverPageLayout(), rcplPortrait);
    EXPECT_TRUE(FReports->ShowReportPreview());
    EXPECT_EQ(FReports->PreviewTime(), rptInstant);
    EXPECT_TRUE(FReports->ForceDirectDraw());
    EXPECT_FALSE(FReports->AllowTransparentImages());
    EXPECT_FALSE(FReports->FooterShowContinue());
    EXPECT_EQ(FReports->FooterContinueLocation(), rfcpLeft);
    EXPECT_FALSE(FReports->AllowArchiveToFile());
    EXPECT_TRUE(FReports->AutoSelectDefaultReports());

    // A blank layout choice saves as automatic.
    Ctl<QComboBox>(&page, "cbCoverPageLayout")->setCurrentIndex(-1);
    page.SaveSettings();
    EXPECT_EQ(FReports->CoverPageLayout(), rcplAuto);
}

TEST_F(SetupReportsTest, PreviewTimeAndContinueLocationFollowTheirOptions)
{
    FReports->SetShowReportPreview(false);
    FReports->SetFooterShowContinue(true);
    TfrmSetupReports page;
    page.LoadSettings();
    EXPECT_FALSE(Ctl<QWidget>(&page, "liPreviewTime")->isEnabled());
    EXPECT_TRUE(Ctl<QWidget>(&page, "liFooterContinueLocation")->isEnabled());
    Ctl<QCheckBox>(&page, "lcbShowReportPreview")->setChecked(true);
    Ctl<QCheckBox>(&page, "lcbFooterShowContinue")->setChecked(false);
    EXPECT_TRUE(Ctl<QWidget>(&page, "liPreviewTime")->isEnabled());
    EXPECT_FALSE(Ctl<QWidget>(&page, "liFooterContinueLocation")->isEnabled());
}

// ---- "Agent" -------------------------------------------------------------------

class SetupAgentTest : public SetupPagesTest
{
protected:
    void SetUp() override
    {
        SetupPagesTest::SetUp();
        TAgentSetup::SetNameProvider([] { return TAgentName{"Ann", "Lee"}; });
        FAgent = Settings<TAgentSetup>("Agents");
        FAgent->SetDesignations("CFP");
        FAgent->SetCompanyName("Lee Planning");
        FAgent->SetAddress("Suite 5\r\n12 Main St");
        FAgent->SetCity("Salem");
        FAgent->SetState("OR");
        FAgent->SetZip("97301");
        FAgent->SetEMail("ann@example.com");
        FAgent->SetPhone("555-0100");
        FAgent->SetFax("555-0101");
        FAgent->SetBDName("Dealer Co");
        FAgent->SetBDAddress("1 Dealer Way, Salem, OR 97301");
        FAgent->SetBDPhone("555-0199");
        FAgent->SetBDWebsite("dealer.example.com");
    }
    void TearDown() override
    {
        TAgentSetup::SetNameProvider({});
        SetupPagesTest::TearDown();
    }
    QLineEdit* Edit(QWidget* aPage, const char* aName) { return Ctl<QLineEdit>(aPage, aName); }

    TAgentSetup* FAgent = nullptr;
};

TEST_F(SetupAgentTest, LoadShowsTheProfileAndTheLoginName)
{
    TfrmSetupAgent page;
    page.LoadSettings();
    const std::pair<const char*, const char*> shown[] = {
        {"edtFirstName", "Ann"},    {"edtLastName", "Lee"},
        {"edtDesignations", "CFP"}, {"edtCompany", "Lee Planning"},
        {"edtCity", "Salem"},       {"edtState", "OR"},
        {"edtZIP", "97301"},        {"edtEMail", "ann@example.com"},
        {"edtPhone", "555-0100"},   {"edtFax", "555-0101"},
        {"edtBDName", "Dealer Co"}, {"edtBDAddress", "1 Dealer Way, Salem, OR 97301"},
        {"edtBDPhone", "555-0199"}, {"hleBDWebsite", "dealer.example.com"},
    };
    for (const auto& [name, text] : shown)
        EXPECT_EQ(Edit(&page, name)->text(), text) << name;
    EXPECT_EQ(Ctl<QPlainTextEdit>(&page, "memAddress")->toPlainText(), "Suite 5\n12 Main St");
    EXPECT_FALSE(page.DataChanged());
    EXPECT_EQ(Edit(&page, "edtState")->maxLength(), 2);
    EXPECT_EQ(Edit(&page, "edtZIP")->maxLength(), 15);
    EXPECT_EQ(Edit(&page, "edtCity")->maxLength(), 25);
    EXPECT_EQ(Edit(&page, "edtCompany")->maxLength(), 50);
    EXPECT_EQ(Edit(&page, "edtFirstName")->maxLength(), 50);
    EXPECT_EQ(Edit(&page, "edtLastName")->maxLength(), 50);
    EXPECT_EQ(Ctl<TLayoutGroup>(&page, "lgBrokerDealer")->Caption(), "Broker Dealer Information");
}

// The names are edited on the page and kept with the agent's login record:
// the profile hands them to its name store when the settings are saved, and
// only when they changed.
TEST_F(SetupAgentTest, TheAgentsNamesAreEditedAndGoToTheNameStore)
{
    TAgentSetup::SetNameProvider({});
    QTemporaryDir registry;
    SetRegistryFolderOverride(HKEY_CURRENT_USER, registry.path());
    FAgent->SetAgentName({"Ann", "Lee"});
    QList<TAgentName> stored;
    FAgent->SetNameStore([&](int, const TAgentName& aName) { stored << aName; });
    TfrmSetupAgent page;
    page.LoadSettings();
    EXPECT_EQ(Edit(&page, "edtFirstName")->text(), "Ann");
    page.SaveSettings();
    FAgent->Save();
    EXPECT_TRUE(stored.isEmpty());

    Edit(&page, "edtFirstName")->setText(" Anna ");
    Edit(&page, "edtLastName")->setText("Lee-Park");
    EXPECT_TRUE(page.DataChanged());
    page.SaveSettings();
    EXPECT_EQ(FAgent->FullName(), "Anna Lee-Park, CFP");
    FAgent->Save();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0].FirstName, "Anna");
    EXPECT_EQ(stored[0].LastName, "Lee-Park");
    FAgent->Save();
    EXPECT_EQ(stored.size(), 1);
    FAgent->SetNameStore({});
    SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());

    // A picture of the page, for a person to look at.
    page.resize(640, 620);
    page.show();
    QTest::qWait(50);
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    EXPECT_TRUE(page.grab().save(QStringLiteral(PELX_ARTIFACTS_DIR) + "/agent-settings.png"));
}

TEST_F(SetupAgentTest, NothingIsWrittenWithoutAChange)
{
    TfrmSetupAgent page;
    page.LoadSettings();
    // Changed behind the page's back: an unchanged page does not write.
    FAgent->SetCity("Portland");
    page.SaveSettings();
    EXPECT_EQ(FAgent->City(), "Portland");
}

// The broker-dealer's fields take the page's whole width, their captions
// above them (the address's caption is a sentence long).
TEST_F(SetupAgentTest, TheBrokerDealerFieldsTakeTheWholeWidth)
{
    TfrmSetupAgent page;
    page.resize(700, 800);
    page.show();
    QCoreApplication::processEvents();
    auto* group = page.findChild<QWidget*>("lgBrokerDealer");
    ASSERT_NE(group, nullptr);
    for (const char* name : {"edtBDName", "edtBDAddress", "edtBDPhone", "hleBDWebsite"})
    {
        QLineEdit* edit = Edit(&page, name);
        const QRect inGroup(edit->mapTo(group, QPoint(0, 0)), edit->size());
        EXPECT_LT(inGroup.left(), 20) << name;
        EXPECT_GT(inGroup.width(), group->width() - 40) << name;
    }
}

TEST_F(SetupAgentTest, ChangingOnlyTheWebsiteSavesTheWholeProfile)
{
    TfrmSetupAgent page;
    page.LoadSettings();
    FAgent->SetCity("Portland");
    Edit(&page, "hleBDWebsite")->setText("www.dealer.example.com");
    EXPECT_TRUE(page.DataChanged());
    page.SaveSettings();
    EXPECT_EQ(FAgent->BDWebsite(), "www.dealer.example.com");
    // Every field is written from the page.
    EXPECT_EQ(FAgent->City(), "Salem");
    EXPECT_EQ(FAgent->Address(), "Suite 5\r\n12 Main St");

    Ctl<QPlainTextEdit>(&page, "memAddress")->setPlainText("PO Box 7\nSuite 9");
    page.SaveSettings();
    EXPECT_EQ(FAgent->Address(), "PO Box 7\r\nSuite 9");
    EXPECT_EQ(FAgent->FullAddressOneLine(), "PO Box 7, Suite 9, Salem, OR  97301");
}

}   // namespace
