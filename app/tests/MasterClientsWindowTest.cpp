// The client commands of the real main window, offscreen, with the test
// calculator: the save question before a client change, the dialogs they
// open, the recent clients of the "Client Management" page and the
// client-name strip.
#include "MasterClientsTestFixture.h"

#include "clients/ui/AgentEditor.h"
#include "clients/ui/Database.h"
#include "clients/ui/DeleteClient.h"
#include "clients/ui/LoadClient.h"
#include "clients/ui/NewName.h"
#include "core/MRUClients.h"
#include "core/types/IniFiles.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Ribbon.h"
#include "shell/main/MasterClientsLogic.h"
#include "shell/main/MasterWidgets.h"

#include <QEnterEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

namespace {

using MasterClientsWindowTest = MasterClientsWindowFixture;

const QString SaveQuestion = QStringLiteral("|Data has changed. Do you wish to save the changes?");

void ClickCancel(QWidget* aDialog)
{
    auto* cancel = aDialog->findChild<QPushButton*>(QStringLiteral("btnCancel"));
    ASSERT_NE(cancel, nullptr) << aDialog->objectName().toStdString();
    QTest::mouseClick(cancel, Qt::LeftButton);
}

// Picks aClientID in the load dialog's grid and presses OK.
void ChooseClient(TfrmLoadClient* aDialog, int aClientID)
{
    auto* grid = aDialog->findChild<QTableView*>(QStringLiteral("grdClients"));
    ASSERT_NE(grid, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return grid->model()->rowCount() > 0; }, 10000));
    bool found = false;
    for (int row = 0; row < grid->model()->rowCount() && !found; ++row)
    {
        grid->setCurrentIndex(grid->model()->index(row, 0));
        found = aDialog->FocusedClientID() == aClientID;
    }
    ASSERT_TRUE(found) << "client " << aClientID << " is not listed";
    QTest::mouseClick(aDialog->findChild<QPushButton*>(QStringLiteral("btnOK")), Qt::LeftButton);
}

}   // namespace

// Without changed data the commands ask nothing before their dialog; the
// agents editor is reachable from the "Setup" tab.
TEST_F(MasterClientsWindowTest, WithNothingChangedTheCommandsAskNothingBeforeTheirDialog)
{
    struct TCase
    {
        const char* Command;   // the action's name
        const char* Dialog;    // the window it opens
    };
    const TCase cases[] = {{"atLoadClient", "frmLoadClient"},    {"bvgciLoad", "frmLoadClient"},
                           {"atNewClient", "frmNewName"},        {"bvgciNew", "frmNewName"},
                           {"bvgciModify", "frmNewName"},        {"bvgciDelete", "frmDeleteClient"},
                           {"bvgciQuickNote", "frmClientNotes"}, {"dxbbAgents", "frmAgentEditor"}};
    bool ran = false;
    QStringList opened;
    int clientBefore = 0;
    int clientAfter = 0;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            clientBefore = MainWindow()->Master().ClientID();
            QAction* agents = window->findChild<QAction*>(QStringLiteral("dxbbAgents"));
            ASSERT_NE(agents, nullptr);
            TRibbonGroup* group = qobject_cast<TRibbonGroup*>(window->Ribbon()->FindTab("rbntSetup")->Groups().first());
            ASSERT_NE(group, nullptr);
            ASSERT_NE(group->ButtonFor(agents), nullptr);
            EXPECT_EQ(agents->text(), "Agents...");
            for (const TCase& c : cases)
            {
                // An open calculator without changes closes without a question.
                ASSERT_NE(OpenTestCalc(window), nullptr) << c.Command;
                QAction* command = window->findChild<QAction*>(QString::fromLatin1(c.Command));
                ASSERT_NE(command, nullptr) << c.Command;
                EXPECT_TRUE(command->isEnabled()) << c.Command;
                const bool shown = AnswerWindow<TPELXBaseForm>(
                    window, c.Dialog, [command] { command->trigger(); },
                    [&](TPELXBaseForm* aDialog) {
                        opened << aDialog->objectName();
                        ClickCancel(aDialog);
                    });
                EXPECT_TRUE(shown) << c.Command;
            }
            clientAfter = MainWindow()->Master().ClientID();
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
    QStringList expected;
    for (const TCase& c : cases)
        expected << QString::fromLatin1(c.Dialog);
    EXPECT_EQ(opened, expected);
    // Cancel changed nothing.
    EXPECT_EQ(clientAfter, clientBefore);
}

// "No" before a load drops the calculator's changes, closes it and loads
// the chosen client, which becomes the most recent one.
TEST_F(MasterClientsWindowTest, NoBeforeALoadDiscardsTheCalculatorsChangesAndLoadsTheChosenClient)
{
    bool ran = false;
    int chosen = 0;
    int loaded = 0;
    int firstRecent = 0;
    QString strip;
    QStringList calcLog;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            chosen = AddClient("Wendell", "Loadable");
            QPointer<TLoggingTestCalc> calc = OpenTestCalc(window);
            ASSERT_TRUE(calc);
            calc->FDataChanged = true;
            TLoggingTestCalc::Log().clear();
            FUi.Answers = {"No"};
            const bool shown = AnswerWindow<TfrmLoadClient>(
                window, "frmLoadClient", [window] { window->findChild<QAction*>("atLoadClient")->trigger(); },
                [&](TfrmLoadClient* aDialog) { ChooseClient(aDialog, chosen); });
            EXPECT_TRUE(shown);
            EXPECT_TRUE(calc.isNull()) << "the calculators close once another client is chosen";
            calcLog = TLoggingTestCalc::Log();
            loaded = MainWindow()->Master().ClientID();
            firstRecent = GetConfigAs<TMRUClientsSetup>("MRU")->GetClientID(0);
            strip = window->ClientNameStrip()->DisplayText();
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(FUi.Questions, QStringList({SaveQuestion}));
    EXPECT_EQ(calcLog, QStringList({"CancelDataChanges"}));
    EXPECT_EQ(loaded, chosen);
    EXPECT_EQ(firstRecent, chosen);
    EXPECT_EQ(strip, "Active Client File: Wendell Loadable");
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

// Cancel in the save question stops the load of the chosen client, the
// recent-client choice and the delete: the calculator stays with its
// changes.
TEST_F(MasterClientsWindowTest, CancelInTheSaveQuestionKeepsEverything)
{
    bool ran = false;
    bool dialogShown = false;
    bool calcKept = false;
    int clientBefore = 0;
    int clientAfter = 0;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            const int other = AddClient("Cora", "Kept");
            clientBefore = MainWindow()->Master().ClientID();
            QPointer<TLoggingTestCalc> calc = OpenTestCalc(window);
            ASSERT_TRUE(calc);
            calc->FDataChanged = true;
            FUi.Answers = {"Cancel", "Cancel", "Cancel"};
            dialogShown = AnswerWindow<TfrmLoadClient>(
                window, "frmLoadClient", [window] { window->LoadClient(); },
                [other](TfrmLoadClient* aDialog) { ChooseClient(aDialog, other); });
            window->RecentClientClicked(other);
            window->DeleteClient();
            calcKept = calc && calc->FDataChanged;
            clientAfter = MainWindow()->Master().ClientID();
            // The program closes with the calculator's changes dropped.
            if (calc)
                calc->FDataChanged = false;
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(calcKept);
    EXPECT_EQ(clientAfter, clientBefore);
    EXPECT_EQ(FUi.Questions, QStringList({SaveQuestion, SaveQuestion, SaveQuestion}));
}

// Ctrl+L closes the calculators only when another client is loaded: Esc in
// the dialog, or the open client chosen again, leaves them open with their
// changes and asks nothing.
TEST_F(MasterClientsWindowTest, TheLoadDialogLeftWithoutAnotherClientKeepsTheCalculatorsOpen)
{
    bool ran = false;
    QList<bool> kept;
    QList<bool> shown;
    int clientBefore = 0;
    int clientAfter = 0;
    const std::function<void(TfrmLoadClient*)> answers[] = {
        [](TfrmLoadClient* aDialog) { QTest::keyClick(aDialog, Qt::Key_Escape); },
        [](TfrmLoadClient* aDialog) { ClickCancel(aDialog); },
        [&clientBefore](TfrmLoadClient* aDialog) { ChooseClient(aDialog, clientBefore); },
    };
    const int code = RunScript(
        [&](TfrmMaster* window) {
            AddClient("Otto", "Other");
            clientBefore = MainWindow()->Master().ClientID();
            QPointer<TLoggingTestCalc> calc = OpenTestCalc(window);
            ASSERT_TRUE(calc);
            calc->FDataChanged = true;
            for (const auto& answer : answers)
            {
                shown << AnswerWindow<TfrmLoadClient>(
                    window, "frmLoadClient", [window] { window->findChild<QAction*>("atLoadClient")->trigger(); },
                    answer);
                kept << (calc && calc->FDataChanged);
            }
            clientAfter = MainWindow()->Master().ClientID();
            if (calc)
                calc->FDataChanged = false;
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(shown, QList<bool>({true, true, true}));
    EXPECT_EQ(kept, QList<bool>({true, true, true}));
    EXPECT_EQ(clientAfter, clientBefore);
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
    EXPECT_TRUE(TLoggingTestCalc::Log().filter("LoadClient").size() == 1) << "only the opening load";
}

// Opening the Database leaves the open calculators as they are, and so
// does choosing the open client in it; loading another client from it
// closes them (no calculator shows two clients) and keeps the Database.
TEST_F(MasterClientsWindowTest, TheDatabaseClosesTheCalculatorsOnlyWhenItLoadsAnotherClient)
{
    bool ran = false;
    bool keptOnOpen = false;
    bool keptOnSame = false;
    bool closedOnOther = false;
    bool databaseKept = false;
    int other = 0;
    int loaded = 0;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            other = AddClient("Dana", "Base");
            QPointer<TLoggingTestCalc> calc = OpenTestCalc(window);
            ASSERT_TRUE(calc);
            const TCalculateFormClass* cls = GetCalculateFormClasses()->ByName(QStringLiteral("TfrmChildDataBase"));
            ASSERT_NE(cls, nullptr);
            window->UMOpenProgram(cls);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->findChild<TfrmChildDataBase*>() != nullptr; }, 10000));
            QPointer<TfrmChildDataBase> database = window->findChild<TfrmChildDataBase*>();
            keptOnOpen = !calc.isNull();
            database->OnLoadClientFile()(database, MainWindow()->Master().ClientID());
            keptOnSame = !calc.isNull();
            database->OnLoadClientFile()(database, other);
            closedOnOther = calc.isNull();
            databaseKept = !database.isNull();
            loaded = MainWindow()->Master().ClientID();
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(keptOnOpen);
    EXPECT_TRUE(keptOnSame);
    EXPECT_TRUE(closedOnOther);
    EXPECT_TRUE(databaseKept);
    EXPECT_EQ(loaded, other);
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
}

// "Modify..." closes the calculators without asking, even one with changes.
TEST_F(MasterClientsWindowTest, ModifyClosesTheCalculatorsWithoutAsking)
{
    bool ran = false;
    bool closed = false;
    bool modifyShown = false;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            QPointer<TLoggingTestCalc> calc = OpenTestCalc(window);
            ASSERT_TRUE(calc);
            calc->FDataChanged = true;
            modifyShown = AnswerWindow<TfrmNewName>(
                window, "frmNewName", [window] { window->findChild<QAction*>("bvgciModify")->trigger(); },
                [&](TfrmNewName* aDialog) {
                    closed = calc.isNull();
                    EXPECT_EQ(aDialog->CAT(), catEdit);
                    ClickCancel(aDialog);
                });
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(modifyShown);
    EXPECT_TRUE(closed);
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
}

// A calculator the main window opens works on the one main data module of
// the run: the client the window loads is the calculator's.
TEST_F(MasterClientsWindowTest, TheCalculatorsShareTheMainWindowsDataModule)
{
    bool ran = false;
    bool shared = false;
    bool sameDataSet = false;
    QString header;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            const int id = AddClient("Wendell", "Shared");
            QPointer<TLoggingTestCalc> calc = OpenTestCalc(window);
            ASSERT_TRUE(calc);
            shared = &calc->Master() == &window->Master();
            sameDataSet = calc->dsMaster() == &window->Master().dsqMaster();
            window->LoadClientFile(id);
            calc->RefreshClientHeader();
            header = calc->lliClientName()->Caption();
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(shared);
    EXPECT_TRUE(sameDataSet);
    EXPECT_EQ(header, "Wendell Shared");
}

// "Save Changes" (Ctrl+S): every calculator's save hooks in order, the
// client data saved, and the message.
TEST_F(MasterClientsWindowTest, SaveChangesSavesTheCalculatorsAndSaysSo)
{
    bool ran = false;
    QStringList calcLog;
    bool changedAfter = true;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            TLoggingTestCalc* calc = OpenTestCalc(window);
            ASSERT_NE(calc, nullptr);
            calc->FDataChanged = true;
            TLoggingTestCalc::Log().clear();
            window->findChild<QAction*>("atSaveClient")->trigger();
            calcLog = TLoggingTestCalc::Log();
            changedAfter = window->AnyDataChanged(false);
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(calcLog, QStringList({"BeforeSave", "SaveClient", "AfterSave", "ClearDataChangeFlag"}));
    EXPECT_FALSE(changedAfter);
    EXPECT_TRUE(FUi.Questions.contains("|Client data saved.")) << FUi.Questions.join("\n").toStdString();
}

// Five recent clients, three shown, the current one (second) skipped; a
// list of only the current client says so; choosing one loads it.
TEST_F(MasterClientsWindowTest, TheRecentClientsSkipTheCurrentOneAndStopAtSaveCount)
{
    bool ran = false;
    QStringList captions;
    QStringList keyTips;
    QList<int> tags;
    QString onlyCurrentCaption;
    int onlyCurrentItems = -1;
    bool scrollVisible = false;
    int loaded = 0;
    bool backstageHidden = false;
    QList<int> ids;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            for (const char* last : {"Alder", "Birch", "Cedar", "Dogwood", "Elm"})
                ids << AddClient("Test", QString::fromLatin1(last));
            TMRUClientsSetup* mru = GetConfigAs<TMRUClientsSetup>("MRU");
            ASSERT_NE(mru, nullptr);
            for (auto it = ids.crbegin(); it != ids.crend(); ++it)
                mru->AddMRUID(*it);
            mru->SetSaveCount(3);
            mru->SetEnabled(true);
            MainWindow()->Master().LoadFile(ids[1]);

            TBackstageView* view = window->FileMenu();
            view->ShowView();
            view->SetActiveTab(view->FindTab("rbsvtsClient"));
            window->RefreshClientPage();
            auto* recent = window->findChild<QWidget*>("rbvgcRecentClients");
            ASSERT_NE(recent, nullptr);
            scrollVisible = window->findChild<QWidget*>("sbRecentClients")->isVisible();
            for (QToolButton* item : recent->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
            {
                captions << item->text();
                keyTips << item->property("KeyTip").toString();
                tags << item->property("Tag").toInt();
            }
            EXPECT_EQ(window->findChild<QToolButton*>("rbvgcActiveClient")->text(), "Test Birch");

            // Choosing the second item loads the third client.
            QToolButton* second = recent->findChild<QToolButton*>("rbvgcRecentClientsItem2");
            ASSERT_NE(second, nullptr);
            QTest::mouseClick(second, Qt::LeftButton);
            loaded = MainWindow()->Master().ClientID();
            backstageHidden = QTest::qWaitFor([&] { return !view->IsShown(); }, 5000);

            // Only the current client in the list.
            TMemIniFile empty{QString()};
            mru->LoadSettings(empty);
            mru->SetEnabled(true);
            mru->AddMRUID(MainWindow()->Master().ClientID());
            view->ShowView();
            window->RefreshClientPage();
            onlyCurrentCaption = window->findChild<QLabel*>("lblRecentClients")->text();
            onlyCurrentItems =
                static_cast<int>(recent->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly).size());
            view->HideView();
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    ASSERT_EQ(ids.size(), 5);
    EXPECT_TRUE(scrollVisible);
    EXPECT_EQ(captions, QStringList({"Test Alder", "Test Cedar", "Test Dogwood"}));
    EXPECT_EQ(keyTips, QStringList({"1", "2", "3"}));
    EXPECT_EQ(tags, QList<int>({ids[0], ids[2], ids[3]}));
    EXPECT_EQ(loaded, ids[2]);
    EXPECT_TRUE(backstageHidden);
    EXPECT_EQ(onlyCurrentCaption, "No recent clients found.");
    EXPECT_EQ(onlyCurrentItems, 0);
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
}

// The strip: the client's name, the id fading in while the mouse rests on
// it and out after it leaves, a click switching the source of its scale.
TEST_F(MasterClientsWindowTest, TheStripShowsTheClientAndFadesItsIDInAndOut)
{
    bool ran = false;
    QString text;
    double onEnter = 0;
    bool reachedTop = false;
    bool stillRunningAtTop = false;
    bool hiddenAfterLeaving = false;
    bool idDrawn = false;
    int tagAfterClick = -1;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            TClientNameStrip* strip = window->ClientNameStrip();
            ASSERT_NE(strip, nullptr);
            text = strip->DisplayText();
            const QImage without = strip->grab().toImage();
            QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
            QCoreApplication::sendEvent(strip, &enter);
            onEnter = window->ClientIDFade();
            reachedTop = QTest::qWaitFor([&] { return window->ClientIDFade() == ClientIDFadeTop; }, 5000);
            QTest::qWait(200);
            stillRunningAtTop = window->ClientIDFadeRunning() && window->ClientIDFade() == ClientIDFadeTop;
            idDrawn = strip->grab().toImage() != without;
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(strip, &leave);
            hiddenAfterLeaving = QTest::qWaitFor(
                [&] { return window->ClientIDFade() == ClientIDHidden && !window->ClientIDFadeRunning(); }, 5000);
            QTest::mouseClick(strip, Qt::LeftButton);
            tagAfterClick = strip->property("Tag").toInt();
            QTest::mouseClick(strip, Qt::LeftButton);
            EXPECT_EQ(strip->property("Tag").toInt(), 0);
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(text.startsWith("Active Client File: ")) << text.toStdString();
    EXPECT_EQ(onEnter, 0.0);
    EXPECT_TRUE(reachedTop);
    EXPECT_TRUE(stillRunningAtTop);
    EXPECT_TRUE(idDrawn);
    EXPECT_TRUE(hiddenAfterLeaving);
    EXPECT_EQ(tagAfterClick, 1);
}
