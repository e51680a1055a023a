// The backstage view of the real main window: its pages and commands, the
// page "File" opens, the calculator commands while it is open, and the
// queued close.
#include "MasterAppearanceTestSupport.h"

#include "database/DBAccess.h"
#include "reports/ui/ArchiveViewer.h"

#include "database/Masterdm.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/TabbedMDI.h"
#include "shell/forms/OtherBackStageView.h"
#include "shell/forms/ToolsEditor.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

TEST_F(MasterWindowTest, BackstagePagesInOrderWithKeyTips)
{
    bool ran = false;
    EXPECT_EQ(RunScript(
                  {},
                  [](TfrmMaster* window) {
                      TBackstageView* view = window->FileMenu();
                      struct TPage
                      {
                          const char* Name;
                          const char* Shown;
                          const char* KeyTip;
                          bool Visible;
                      };
                      const TPage pages[] = {
                          {"rbsvtsClient", "Client Management", "C", true},
                          {"rbsvtsHelpSupport", "Help & Support", "H", true},
                          {"rbsvtsPrint", "Print", "P", true},
                          {"rbsvtsReportArchives", "Report Archives", "R", true},
                          {"rbnvtsCaptureArchive", "Paper Trail", "T", false},
                          {"rbsvtsAbout", "About", "A", true},
                          {"rbsvtsOther", "Other", "O", true},
                      };
                      ASSERT_EQ(view->TabCount(), static_cast<int>(std::size(pages)));
                      for (int i = 0; i < view->TabCount(); ++i)
                      {
                          TBackstageTab* tab = view->Tab(i);
                          EXPECT_EQ(tab->objectName(), pages[i].Name);
                          // What the button shows: a doubled ampersand is one.
                          QString shown = tab->Caption();
                          shown.replace("&&", "\x01").remove('&').replace('\x01', '&');
                          EXPECT_EQ(shown, pages[i].Shown);
                          EXPECT_EQ(tab->TabButton()->property("KeyTip").toString(), pages[i].KeyTip);
                          EXPECT_EQ(tab->TabVisible(), pages[i].Visible) << pages[i].Name;
                          EXPECT_FALSE(tab->TabButton()->icon().isNull()) << pages[i].Name;
                      }
                      EXPECT_EQ(view->Tab(0)->Caption(), "&Client Management");
                      // Without a calculator there is nothing to print.
                      EXPECT_FALSE(window->BackstagePage("rbsvtsPrint")->TabButton()->isEnabled());

                      auto* batch = window->findChild<QAction*>("dxbbBatchPrint", Qt::FindDirectChildrenOnly);
                      auto* exit = window->findChild<QAction*>("dxblbExit", Qt::FindDirectChildrenOnly);
                      ASSERT_TRUE(batch && exit);
                      // Shown with the batch calculator registered; it opens that calculator.
                      EXPECT_TRUE(batch->isVisible());
                      EXPECT_FALSE(window->findChild<QToolButton*>("dxbbBatchPrint")->isHidden());
                      EXPECT_EQ(batch->text(), "Batch Print...");
                      EXPECT_EQ(batch->toolTip(), "Print a set of reports for a group.");
                      EXPECT_EQ(batch->property("KeyTip").toString(), "B");
                      EXPECT_EQ(exit->property("KeyTip").toString(), "E");
                      EXPECT_EQ(exit->toolTip(), "Exit the program");
                      auto* update = window->findChild<QAction*>("dxblbCheckForUpdate", Qt::FindDirectChildrenOnly);
                      ASSERT_TRUE(update);
                      EXPECT_EQ(update->text(), "Check for Update");
                      EXPECT_TRUE(window->findChild<QToolButton*>("dxblbCheckForUpdate"));
                      EXPECT_TRUE(window->findChild<QToolButton*>("btnConfigClientMgmt"));
                  },
                  ran),
              0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

// "Batch Print..." opens the Batch Paycheck calculator, which then stands
// alone (it is exclusive).
TEST_F(MasterWindowTest, BatchPrintOpensTheBatchPaycheckCalculator)
{
    bool ran = false;
    EXPECT_EQ(RunScript(
                  {},
                  [](TfrmMaster* window) {
                      auto* batch = window->findChild<QAction*>("dxbbBatchPrint", Qt::FindDirectChildrenOnly);
                      ASSERT_TRUE(batch);
                      ASSERT_TRUE(batch->isEnabled());
                      batch->trigger();
                      ASSERT_TRUE(QTest::qWaitFor([&] { return window->ActiveCalculator() != nullptr; }, 10000));
                      EXPECT_EQ(window->ActiveCalculator()->CalcClass().ClassName, "TfrmChildBatchPaycheck");
                      EXPECT_EQ(window->GetCalculatorList(false).size(), 1);
                      window->CloseChildren();
                  },
                  ran),
              0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

TEST_F(MasterWindowTest, FileOpensClientManagementEvenAfterThePrintPage)
{
    TAppearanceTestCalculators calculators;
    TfrmAppearanceTestCalc::CanPrint = true;
    bool ran = false;
    EXPECT_EQ(RunScript(
                  {},
                  [](TfrmMaster* window) {
                      TBackstageView* view = window->FileMenu();
                      TBackstageTab* client = window->BackstagePage("rbsvtsClient");
                      TBackstageTab* print = window->BackstagePage("rbsvtsPrint");
                      QToolButton* file = window->Ribbon()->ApplicationButton();
                      int refreshes = 0;
                      QObject::connect(window, &TfrmMaster::ClientPageRefreshRequested, [&] { ++refreshes; });

                      window->UMOpenProgram(&TfrmAppearanceTestCalc::CalcClass());
                      ASSERT_TRUE(QTest::qWaitFor([&] { return window->MDIArea()->ChildCount() == 1; }, 10000));
                      ASSERT_TRUE(window->ActiveCalcCanPrint());
                      QAction* calcAction = window->CalculatorActions().value(0);
                      ASSERT_TRUE(calcAction);
                      ASSERT_TRUE(QTest::qWaitFor([&] { return calcAction->isEnabled(); }, 10000));

                      // The agent was on "Print" last time.
                      QTest::mouseClick(file, Qt::LeftButton);
                      ASSERT_TRUE(view->IsShown());
                      EXPECT_TRUE(print->TabButton()->isEnabled());
                      view->SetActiveTab(print);
                      ASSERT_EQ(view->ActiveTab(), print);
                      // While the view is open the calculators cannot be started.
                      EXPECT_FALSE(calcAction->isEnabled());
                      view->HideView();
                      EXPECT_TRUE(calcAction->isEnabled());

                      refreshes = 0;
                      QTest::mouseClick(file, Qt::LeftButton);
                      EXPECT_TRUE(view->IsShown());
                      EXPECT_EQ(view->ActiveTab(), client);
                      EXPECT_EQ(refreshes, 1);
                      // Clicked again with the client page active: refreshed once more.
                      view->HideView();
                      QTest::mouseClick(file, Qt::LeftButton);
                      EXPECT_EQ(view->ActiveTab(), client);
                      EXPECT_EQ(refreshes, 2);

                      // WM_USER + 13 hides the view from the message loop.
                      window->PostCloseBackstage();
                      EXPECT_TRUE(view->IsShown());
                      EXPECT_TRUE(QTest::qWaitFor([&] { return !view->IsShown(); }, 5000));
                      EXPECT_TRUE(calcAction->isEnabled());
                  },
                  ran),
              0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

TEST_F(MasterWindowTest, PrintPageFollowsTheActiveCalculator)
{
    TAppearanceTestCalculators calculators;
    TfrmAppearanceTestCalc::CanPrint = false;
    bool ran = false;
    EXPECT_EQ(RunScript(
                  {},
                  [](TfrmMaster* window) {
                      TBackstageTab* print = window->BackstagePage("rbsvtsPrint");
                      window->UMOpenProgram(&TfrmAppearanceTestCalc::CalcClass());
                      ASSERT_TRUE(QTest::qWaitFor([&] { return window->MDIArea()->ChildCount() == 1; }, 10000));
                      // A calculator that cannot print leaves "Print" off.
                      QTest::mouseClick(window->Ribbon()->ApplicationButton(), Qt::LeftButton);
                      EXPECT_FALSE(window->ActiveCalcCanPrint());
                      EXPECT_FALSE(print->TabButton()->isEnabled());
                      window->FileMenu()->SetActiveTab(print);
                      window->FileMenu()->HideView();
                      // Clicking "File" never lands on a disabled page.
                      QTest::mouseClick(window->Ribbon()->ApplicationButton(), Qt::LeftButton);
                      EXPECT_EQ(window->FileMenu()->ActiveTab(), window->BackstagePage("rbsvtsClient"));
                      window->FileMenu()->HideView();
                  },
                  ran),
              0);
    TfrmAppearanceTestCalc::CanPrint = true;
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

TEST_F(MasterWindowTest, HelpAboutAndOtherPagesAreMadeOnFirstUse)
{
    bool ran = false;
    EXPECT_EQ(
        RunScript(
            {},
            [&](TfrmMaster* window) {
                TBackstageView* view = window->FileMenu();
                QTest::mouseClick(window->Ribbon()->ApplicationButton(), Qt::LeftButton);
                ASSERT_TRUE(view->IsShown());
                struct TPage
                {
                    const char* Page;
                    const char* Content;
                };
                for (const TPage& p : {TPage{"rbsvtsHelpSupport", "FSupportFrame"}, TPage{"rbsvtsAbout", "FAboutForm"},
                                       TPage{"rbsvtsOther", "FOtherBackStageView"}})
                {
                    EXPECT_EQ(window->findChild<QWidget*>(p.Content), nullptr) << p.Content;
                    view->SetActiveTab(window->BackstagePage(p.Page));
                    QWidget* content = window->findChild<QWidget*>(p.Content);
                    ASSERT_TRUE(content) << p.Content;
                    EXPECT_TRUE(window->BackstagePage(p.Page)->isAncestorOf(content)) << p.Content;
                    EXPECT_TRUE(content->isVisible()) << p.Content;
                    // Made once: the page shown again keeps its content.
                    view->SetActiveTab(window->BackstagePage("rbsvtsClient"));
                    view->SetActiveTab(window->BackstagePage(p.Page));
                    EXPECT_EQ(window->findChildren<QWidget*>(p.Content).size(), 1) << p.Content;
                }
                auto* other = window->findChild<TframeOtherBackStageView*>("FOtherBackStageView");
                // A database file on this machine can be backed up; the
                // page's commands lead to the main window.
                EXPECT_TRUE(other->BackupRestoreEnabled());
                EXPECT_TRUE(other->OnDBBackup && other->OnDBRestore && other->OnConnectData && other->OnDisconnectData);

                // "Configure Documents & Tools" opens the tools editor.
                auto* configure = other->findChild<QPushButton*>("btnConfigureTools");
                ASSERT_TRUE(configure);
                EXPECT_TRUE(configure->isEnabled());
                bool editorShown = false;
                QTimer::singleShot(0, [&] {
                    ASSERT_TRUE(QTest::qWaitFor(
                        [&] {
                            for (QWidget* top : QApplication::topLevelWidgets())
                                if (auto* editor = qobject_cast<TfrmToolsEditor*>(top); editor && editor->isVisible())
                                {
                                    editorShown = true;
                                    editor->SetModalResult(mrCancel);
                                    return true;
                                }
                            return false;
                        },
                        10000));
                });
                configure->click();
                EXPECT_TRUE(editorShown);
                view->HideView();
            },
            ran),
        0);
    EXPECT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

// The "Report Archives" page holds the archive viewer, made once, and reads
// the list again each time the page opens: a report archived meanwhile is
// listed.
TEST_F(MasterWindowTest, ReportArchivesPageListsTheArchiveAgainEachTimeItOpens)
{
    bool ran = false;
    EXPECT_EQ(RunScript(
                  {},
                  [&](TfrmMaster* window) {
                      TBackstageView* view = window->FileMenu();
                      QTest::mouseClick(window->Ribbon()->ApplicationButton(), Qt::LeftButton);
                      ASSERT_TRUE(view->IsShown());
                      // The viewer lists the loaded client's reports.
                      const int client =
                          window->DBAccess().SelectValue("select min(Client_Id) from ClientInfo").toInt();
                      ASSERT_GT(client, 0);
                      window->LoadClientFile(client);
                      TBackstageTab* page = window->BackstagePage("rbsvtsReportArchives");
                      ASSERT_TRUE(page);
                      EXPECT_EQ(window->findChild<TfrmArchiveViewer*>("FArchiveViewer"), nullptr);
                      view->SetActiveTab(page);
                      auto* viewer = window->findChild<TfrmArchiveViewer*>("FArchiveViewer");
                      ASSERT_TRUE(viewer);
                      EXPECT_TRUE(page->isAncestorOf(viewer));
                      EXPECT_TRUE(QTest::qWaitFor([&] { return viewer->isVisible(); }, 5000));
                      TDBAccess& db = window->DBAccess();
                      // A row with a report in it (one without is erased by the table's trigger).
                      db.Exec("insert into ReportArchive (ReportArchive_Id, Client_Id, Print_Datetime, Print_Archive, "
                              "Calculator, Printed_Reports, Encrypted, Compressed, ArchiveErased, ArchiveType_ID) "
                              "values (gen_id(GEN_REPORTARCHIVE_ID, 1), :c, current_timestamp, :a, 'Gap Analysis', "
                              "'Client Data', 'F', 'F', 'F', 1)",
                              {{"c", client}, {"a", QByteArray("%PDF-1.4 test")}});
                      const size_t stored = db.SelectValue("select count(*) from ReportArchive where Client_Id = :c "
                                                           "and ArchiveErased = 'F'",
                                                           {{"c", client}})
                                                .toUInt();
                      ASSERT_GE(stored, 1u);
                      view->SetActiveTab(window->BackstagePage("rbsvtsClient"));
                      view->SetActiveTab(page);
                      EXPECT_EQ(window->findChildren<TfrmArchiveViewer*>().size(), 1);
                      EXPECT_TRUE(QTest::qWaitFor([&] { return viewer->Rows().size() == stored; }, 5000))
                          << viewer->Rows().size();
                      view->HideView();
                  },
                  ran),
              0);
    EXPECT_TRUE(ran);
}
