// The Social Security calculator window on a client of a real client
// database: its class and print answers, the tabs its page registry gives,
// which tabs are enabled, what a tab change and a settings change do, the
// pages' dock layout in the agent's settings, saving (also while a run is
// in progress) and closing during a run.
#include "SSWindowTestSupport.h"

using namespace Qt::StringLiterals;

TEST_F(SocialSecurityWindowTest, TheCalculatorIsRegisteredWithItsMetadata)
{
    const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(u"TfrmEstSocialSecurity"_s);
    ASSERT_NE(cls, nullptr);
    EXPECT_EQ(cls->ClassGetName(), u"Social Security"_s);
    EXPECT_EQ(cls->ClassGetShortName(), u"SS Calc"_s);
    EXPECT_EQ(cls->ClassKeyTip(), u"SS"_s);
    EXPECT_EQ(cls->ClassCalcDescription(), u"Illustrate the potential effects of when to start Social Security "
                                           u"payments and quickly evaluate the options."_s);
    EXPECT_EQ(cls->ClassResourceName(), u"SOCIAL_SECURITY"_s);
    EXPECT_EQ(cls->ClassCalculatorOrder(), 300);
    EXPECT_EQ(cls->ClassGroupID(), 101);
    EXPECT_EQ(cls->ClassCalcType(), tctSocialSecurity);
    EXPECT_EQ(cls->ClassCalcGroup(), tcgIndividual);
    EXPECT_TRUE(cls->ClassUsesClientID());
    EXPECT_FALSE(cls->ClassExclusive());
    EXPECT_TRUE(cls->ClassShowAsToolBtn());
    QImage icon;
    cls->ClassGetPNG(icon, 32);
    EXPECT_FALSE(icon.isNull()) << "the launcher's picture";

    UnregisterSocialSecurityCalculator();
    EXPECT_EQ(GetCalculateFormClasses()->ByName(u"TfrmEstSocialSecurity"_s), nullptr);
    EXPECT_EQ(SSPageClasses().GetByClassName(u"TfrmSSClient"_s), nullptr);
    RegisterSocialSecurityCalculator();
}

TEST_F(SocialSecurityWindowTest, ThePrintableAnswersAreTheCalculatorsOwn)
{
    EXPECT_EQ(FWindow->ReportType(), u"SocialSecurity"_s);
    EXPECT_EQ(FWindow->CoverTitle(), u"Social Security Report"_s);
    EXPECT_EQ(FWindow->DefaultReportIds(), u"1386, 1387, 1392, 1389, 1388, 1400, 1401, 1391, 1394"_s);
    EXPECT_EQ(FWindow->GetReportCaption(), u"Social Security"_s);
    EXPECT_EQ(FWindow->DefaultSetup(), u"Social Security Timing"_s);
    QString name = u"Any"_s;
    QStringList properties;
    EXPECT_EQ(FWindow->GetEnableReport(u"SocialSecurity"_s, u"Main"_s, name, properties), treTrue);
    EXPECT_TRUE(FWindow->PreparePrint());
    TPELXCalculatorReports reports;
    FWindow->GetReportInfo(reports);
    ASSERT_EQ(reports.Count(), 1);
    EXPECT_EQ(reports.Items(0)->Description(), u"Social Security"_s);
    // Its print command asks the host for the print window, as every
    // calculator's does.
    int printRequests = 0;
    FWindow->SetOnRequestPrintDlg([&printRequests](QObject*) { ++printRequests; });
    FWindow->RequestPrint(FWindow.get());
    EXPECT_EQ(printRequests, 1);
    EXPECT_EQ(C().windowTitle(), u"Social Security Calculation"_s);
    EXPECT_EQ(C().property("HelpContext").toInt(), 79100);
    EXPECT_EQ(C().atCalculate()->text(), u"Calculate (Shift-F10)"_s);
    EXPECT_EQ(C().atCalculate()->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F10));
    EXPECT_EQ(C().tmrSaveData()->interval(), 100);
    EXPECT_TRUE(C().findChild<QWidget*>(u"pnlDebugFooter"_s)->isHidden());
}

TEST_F(SocialSecurityWindowTest, TabsFollowThePageOrderWithThePersonsFirstNames)
{
    MakeHousehold(u"Ann"_s, QDate(1961, 4, 10), u"Bob"_s, QDate(1960, 9, 2));
    Reopen();
    EXPECT_EQ(TabCaptions(), (QStringList{u"Ann"_s, u"Bob"_s, u"Select Scenarios"_s, u"Disclosure"_s}));
    EXPECT_EQ(C().TabPage(0)->metaObject()->className(), std::string("TfrmSSClient"));
    EXPECT_EQ(C().TabPage(3)->metaObject()->className(), std::string("TfrmSSDisclosure"));
    EXPECT_EQ(C().pgctrlPages()->widget(0)->property("HelpContext").toInt(), TfrmSSPersonBase::HelpContext);
    // Every page reports to the window.
    for (TfrmBaseSS* page : C().CalcPages())
    {
        EXPECT_TRUE(page->OnDataChanged());
        EXPECT_TRUE(page->OnSavedScenariosChanged());
    }
}

// Client and spouse of one first name: both tabs carry it, and the page
// class found by a tab's caption is the client's for either tab.
TEST_F(SocialSecurityWindowTest, TwinFirstNamesActivateTheClientPageFromEitherTab)
{
    MakeHousehold(u"Pat"_s, QDate(1961, 4, 10), u"Pat"_s, QDate(1960, 9, 2));
    Reopen();
    EXPECT_EQ(TabCaptions().mid(0, 2), (QStringList{u"Pat"_s, u"Pat"_s}));
    const TfrmBaseSSClass* byName = SSPageClasses().GetByPageName(u"pat"_s, *C().Data());
    ASSERT_NE(byName, nullptr);
    EXPECT_EQ(byName->ClassName, u"TfrmSSClient"_s);
    C().pgctrlPages()->setCurrentIndex(1);
    ASSERT_NE(C().LastCalcPage(), nullptr);
    EXPECT_EQ(C().LastCalcPage()->metaObject()->className(), std::string("TfrmSSClient"));
}

// Which tabs are enabled: the spouse tab with the spouse included, the
// scenarios tab without input errors (which also keep FlagCalcChanged from
// every page).
TEST_F(SocialSecurityWindowTest, TabsAreEnabledAsThePagesSay)
{
    struct Case
    {
        const char* Name;
        bool Spouse;
        QDate ClientDOB;
        bool SpouseTab;
        bool ScenariosTab;
        bool Flagged;
    };
    const Case cases[] = {
        {"single", false, QDate(1961, 4, 10), false, true, true},
        {"married", true, QDate(1961, 4, 10), true, true, true},
        {"no date of birth", false, QDate(), false, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        MakeHousehold(u"Ann"_s, c.ClientDOB, c.Spouse ? u"Bob"_s : QString(), QDate(1960, 9, 2));
        Reopen();
        ASSERT_EQ(C().pgctrlPages()->count(), 4);
        EXPECT_EQ(C().pgctrlPages()->isTabEnabled(1), c.SpouseTab);
        EXPECT_EQ(TabEnabled(u"Select Scenarios"_s), c.ScenariosTab);
        EXPECT_TRUE(TabEnabled(u"Disclosure"_s));
        EXPECT_EQ(C().Data()->GetHasErrors({}), !c.ScenariosTab)
            << C().Data()->Errors().Messages().join(u'\n').toStdString();
        EXPECT_EQ(RunPage()->CalcChanged > 0, c.Flagged);
        // The assignments of every page come before each recalculation.
        EXPECT_GT(RunPage()->Assigned, 0);
    }
}

// Printing is offered on every tab but the first; the change is reported
// once when it happens.
TEST_F(SocialSecurityWindowTest, PrintingFollowsTheTab)
{
    FWindow->EnablePrint();
    int statusChanges = 0;
    int viewChanges = 0;
    FWindow->SetOnPrintStatusChanged([&](QObject*) { ++statusChanges; });
    FWindow->SetOnViewChange([&](QObject*) { ++viewChanges; });
    struct Step
    {
        int Tab;
        bool Printable;
        int StatusChanges;
    };
    EXPECT_FALSE(C().AllowPrinting());
    EXPECT_FALSE(FWindow->PrintAvailable());
    const Step steps[] = {{2, true, 1}, {3, true, 1}, {0, false, 2}, {3, true, 3}};
    int views = 0;
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.Tab);
        C().pgctrlPages()->setCurrentIndex(s.Tab);
        EXPECT_EQ(FWindow->PrintAvailable(), s.Printable);
        EXPECT_EQ(statusChanges, s.StatusChanges);
        EXPECT_EQ(viewChanges, ++views);
    }
    // The page left is deactivated, the page shown activated.
    EXPECT_GE(RunPage()->Activated, 1);
    EXPECT_GE(RunPage()->Deactivated, 1);
}

TEST_F(SocialSecurityWindowTest, OnlyTheSocialSecuritySettingsChangeRecalculates)
{
    MakeHousehold(u"Ann"_s, QDate(1961, 4, 10));
    Reopen();
    struct Case
    {
        TSetupChangedData Change;
        bool Recalculates;
    };
    const Case cases[] = {{scdSSMaxModels, true}, {scdProgramList, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.Change));
        const int before = RunPage()->CalcChanged;
        TSetupChangedDataSet set;
        set.Include(c.Change);
        FWindow->SetupDataChanged(set);
        EXPECT_EQ(RunPage()->CalcChanged > before, c.Recalculates);
    }
    // The options reach the household.
    GetConfigAs<TSetupSocialSecurity>(u"Social Security Timing"_s)->SetRetireROR(4.25);
    TSetupChangedDataSet set;
    set.Include(scdSSMaxModels);
    FWindow->SetupDataChanged(set);
    EXPECT_DOUBLE_EQ(C().Data()->RetireROR(), 4.25);
}

// A page's dock panels keep their visibility and auto-hide in the agent's
// settings, read at the page's first show, and only on a dock site.
TEST_F(SocialSecurityWindowTest, DockLayoutIsKeptOnlyForPagesWithADockSite)
{
    RegisterSSPage(SSPageClassOf<TfrmSSTestDockPage>());
    RegisterSSPage(SSPageClassOf<TfrmSSTestPlainPage>());
    TMemIniFile* ini = GetConfig()->INIFile();
    ini->WriteBool(u"TfrmSSTestDockPage_dpnlNotes"_s, u"Visible"_s, false);
    ini->WriteBool(u"TfrmSSTestDockPage_dpnlNotes"_s, u"AutoHide"_s, true);
    ini->WriteBool(u"TfrmSSTestPlainPage_dpnlNotes"_s, u"Visible"_s, false);
    ini->WriteBool(u"TfrmSSTestPlainPage_dpnlNotes"_s, u"AutoHide"_s, true);
    Reopen();
    FWindow->resize(900, 700);
    FWindow->show();
    auto* docked = C().CalcPages().GetByClass<TfrmSSTestDockPage>();
    auto* plain = C().CalcPages().GetByClass<TfrmSSTestPlainPage>();
    ASSERT_TRUE(docked && plain);
    for (TfrmBaseSS* page : std::initializer_list<TfrmBaseSS*>{docked, plain})
        C().pgctrlPages()->setCurrentWidget(page->parentWidget());
    EXPECT_FALSE(docked->dstMain()->isHidden());
    EXPECT_TRUE(docked->Panel->isHidden());
    EXPECT_TRUE(docked->Panel->AutoHide());
    EXPECT_TRUE(plain->dstMain()->isHidden());
    EXPECT_FALSE(plain->Panel->isHidden()) << "a page without a dock site reads nothing";
    EXPECT_FALSE(plain->Panel->AutoHide());

    // Shown again and saved with the pages.
    docked->Panel->show();
    docked->Panel->SetAutoHide(false);
    ini->EraseSection(u"TfrmSSTestPlainPage_dpnlNotes"_s);
    FWindow.reset();
    EXPECT_TRUE(ini->ReadBool(u"TfrmSSTestDockPage_dpnlNotes"_s, u"Visible"_s, false));
    EXPECT_FALSE(ini->ReadBool(u"TfrmSSTestDockPage_dpnlNotes"_s, u"AutoHide"_s, true));
    EXPECT_FALSE(ini->SectionExists(u"TfrmSSTestPlainPage_dpnlNotes"_s));
}

// The household's inputs and the pages' state are stored 100 ms after the
// last change and come back in a new window.
TEST_F(SocialSecurityWindowTest, ChangesAreSavedByTheTimerAndComeBack)
{
    MakeHousehold(u"Ann"_s, QDate(1961, 4, 10));
    Reopen();
    auto* client = C().CalcPages().GetByClass<TfrmSSClient>();
    ASSERT_NE(client, nullptr);
    client->dbcurSSIncomeFRA->SetValue(2345);
    EXPECT_TRUE(C().tmrSaveData()->isActive());
    EXPECT_TRUE(FWindow->GetDataChanged());
    ASSERT_TRUE(WaitFor([&] { return !C().tmrSaveData()->isActive(); }));
    EXPECT_FALSE(FWindow->GetDataChanged());
    EXPECT_EQ(C().Data()->Client().SSIncomeFRA(), Currency(2345));

    Reopen();
    client = C().CalcPages().GetByClass<TfrmSSClient>();
    EXPECT_DOUBLE_EQ(client->dbcurSSIncomeFRA->EditValue().toDouble(), 2345);
    EXPECT_EQ(C().Data()->Client().SSIncomeFRA(), Currency(2345));
}

// A run in progress: the timer's save waits for its end; the shell's save
// stores the inputs at once; typing stops the run and starts another;
// closing the window ends it.
TEST_F(SocialSecurityWindowTest, ARunInProgressKeepsTheWindowResponsive)
{
    MakeHousehold(u"Ann"_s, QDate(1961, 4, 10), u"Bob"_s, QDate(1960, 9, 2));
    GetConfigAs<TSetupSocialSecurity>(u"Social Security Timing"_s)->SetScenarioFrequency(sfMonthly);
    TfrmSSTestRunPage::StartRuns = true;
    int closedMidRun = 0;
    for (int round = 0; round < 5; ++round)
    {
        SCOPED_TRACE(round);
        Reopen();
        auto* client = C().CalcPages().GetByClass<TfrmSSClient>();
        ASSERT_TRUE(client);
        const int runs = RunPage()->CalcChanged;
        client->dbcurSSIncomeFRA->SetValue(2100 + round);
        // Each change is a new run on the new inputs.
        EXPECT_EQ(RunPage()->CalcChanged, runs + 1);
        if (C().Calcs()->Calculating())
        {
            ++closedMidRun;
            FWindow->SaveClient();
            TdmSocialSecData stored(*FDB, *GetConfigAs<TSetupSocialSecurity>(u"Social Security Timing"_s),
                                    *GetConfigAs<TDefaultSetup>(u"Default"_s));
            stored.LoadClient(FDM->ClientID());
            EXPECT_EQ(stored.Row().Client().SSIncomeFRA(), Currency(2100 + round)) << "stored while running";
        }
        // Closing mid-run: the run ends with the window.
        FWindow.reset();
    }
    TfrmSSTestRunPage::StartRuns = false;
    EXPECT_GT(closedMidRun, 0) << "a monthly grid of a couple takes longer than a change";
}
