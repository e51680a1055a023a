// The main window as a new adviser meets it: the keyboard (key tips on Alt,
// Esc closes the File view), the File view's client page from the top,
// "Close All" and "Close Current" only with something open, the title, a
// household name with "&", the commands' tips and the status bar's hint.
#include "MasterClientsTestFixture.h"

#include "core/MRUClients.h"
#include "core/ui/EditHelpers.h"
#include "platform/ui/KeyTips.h"
#include "platform/ui/Ribbon.h"
#include "shell/main/MasterWidgets.h"

#include <QCursor>
#include <QLabel>
#include <QStatusTipEvent>
#include <QToolButton>

namespace {

using MasterKeyboardTest = MasterClientsWindowFixture;

QWidget* KeyTarget(TfrmMaster* aWindow)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(aWindow);
}

TEST_F(MasterKeyboardTest, AltShowsTheKeyTipsAndLettersOpenTheFileViewAndTabs)
{
    bool ran = false;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            TRibbonKeyTips* tips = window->Ribbon()->KeyTips();
            ASSERT_NE(tips, nullptr);
            QTest::keyClick(KeyTarget(window), Qt::Key_Alt);
            ASSERT_TRUE(tips->Shown());
            const QStringList top = tips->Tips();
            // File, then the visible tabs; the hidden debug tabs have none.
            ASSERT_FALSE(top.isEmpty());
            EXPECT_EQ(top.first(), "F");
            EXPECT_EQ(tips->Target("H"), window->Ribbon()->FindTab("dxrtHome"));
            EXPECT_EQ(tips->Target("S"), window->Ribbon()->FindTab("rbntSetup"));
            EXPECT_FALSE(top.contains("D"));
            for (const QString& t : top)
                EXPECT_TRUE(tips->Badge(t) && tips->Badge(t)->isVisible()) << t.toStdString();

            // The File view shows the pages' and commands' key tips.
            QTest::keyClick(KeyTarget(window), Qt::Key_F);
            ASSERT_TRUE(window->FileMenu()->IsShown());
            const QStringList file = tips->Tips();
            for (const char* t : {"C", "H", "R", "A", "O", "E"})
                EXPECT_TRUE(file.contains(t)) << t << " in " << file.join(',').toStdString();
            // Every command of the client page has one too.
            QTest::keyClick(KeyTarget(window), Qt::Key_C);
            EXPECT_EQ(window->FileMenu()->ActiveTab(), window->BackstagePage("rbsvtsClient"));
            QStringList reached;
            for (const QString& t : tips->Tips())
                if (QWidget* target = tips->Target(t))
                    reached << target->objectName();
            for (const char* command : {"bvgciLoad", "bvgciNew", "bvgciModify", "bvgciDelete", "bvgciQuickNote"})
                EXPECT_TRUE(reached.contains(command)) << command << " in " << reached.join(',').toStdString();
            QTest::keyClick(KeyTarget(window), Qt::Key_O);
            EXPECT_EQ(window->FileMenu()->ActiveTab(), window->BackstagePage("rbsvtsOther"));
            // Esc steps back: the File view closes, then the key tips go.
            QTest::keyClick(KeyTarget(window), Qt::Key_Escape);
            EXPECT_FALSE(window->FileMenu()->IsShown());
            EXPECT_TRUE(tips->Shown());
            QTest::keyClick(KeyTarget(window), Qt::Key_Escape);
            EXPECT_FALSE(tips->Shown());

            // Alt+S: the Setup tab and its commands' key tips at once.
            QTest::keyClick(KeyTarget(window), Qt::Key_S, Qt::AltModifier);
            EXPECT_EQ(window->Ribbon()->ActiveTab(), window->Ribbon()->FindTab("rbntSetup"));
            QAction* agents = window->findChild<QAction*>("dxbbAgents");
            ASSERT_NE(agents, nullptr);
            EXPECT_EQ(tips->Target("AG"),
                      window->Ribbon()->FindTab("rbntSetup")->findChild<QToolButton*>("dxbbAgents"));
            QTest::keyClick(KeyTarget(window), Qt::Key_F10);
            EXPECT_FALSE(tips->Shown());
        },
        ran);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ran);
}

TEST_F(MasterKeyboardTest, EscClosesTheFileViewAndItsClientPageStartsAtTheTop)
{
    bool ran = false;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            window->resize(1200, 800);
            window->Ribbon()->ApplicationButton()->click();
            TBackstageView* view = window->FileMenu();
            ASSERT_TRUE(view->IsShown());
            TBackstageTab* client = window->BackstagePage("rbsvtsClient");
            ASSERT_EQ(view->ActiveTab(), client);
            QApplication::processEvents();
            // The commands sit right below the heading, not halfway down.
            auto* load = client->findChild<QToolButton*>("bvgciLoad");
            ASSERT_NE(load, nullptr);
            EXPECT_LT(load->mapTo(client, QPoint(0, 0)).y(), client->height() / 4)
                << load->mapTo(client, QPoint(0, 0)).y() << " of " << client->height();
            QWidget* target = KeyTarget(window);
            QTest::keyClick(target, Qt::Key_Escape);
            EXPECT_FALSE(view->IsShown()) << target->metaObject()->className() << " "
                                          << target->objectName().toStdString() << " in view "
                                          << view->isAncestorOf(target);
        },
        ran);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ran);
}

TEST_F(MasterKeyboardTest, CloseAllAndCloseCurrentOnlyWithAProgramOpen)
{
    bool ran = false;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            QAction* all = window->findChild<QAction*>("dxblbCloseAll");
            QAction* current = window->findChild<QAction*>("dxblbCloseCurrent");
            ASSERT_TRUE(all && current);
            // After the start-up, which enabled the window's commands.
            EXPECT_FALSE(all->isEnabled());
            EXPECT_FALSE(current->isEnabled());
            ASSERT_NE(OpenTestCalc(window), nullptr);
            EXPECT_TRUE(all->isEnabled());
            EXPECT_TRUE(current->isEnabled());
            all->trigger();
            QTest::qWaitFor([&] { return !all->isEnabled(); }, 5000);
            EXPECT_FALSE(all->isEnabled());
            EXPECT_FALSE(current->isEnabled());
            // Loading a client enables the commands again, not these two.
            window->Master().LoadFile(window->Master().ClientID());
            window->UpdateMenuControls(true, false);
            EXPECT_FALSE(all->isEnabled());
            EXPECT_FALSE(current->isEnabled());
        },
        ran);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ran);
}

TEST_F(MasterKeyboardTest, TheTitleNamesTheClientOnceAndAHouseholdsAmpersandShows)
{
    bool ran = false;
    QString title;
    QString displayName;
    QString active;
    QString recent;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            const int first = AddClient("Robert & Helen", "Marbury");
            const int second = AddClient("Ann", "Newcomb");
            window->Master().LoadFile(first);
            QTest::qWaitFor([&] { return window->windowTitle().startsWith("Robert"); }, 3000);
            title = window->windowTitle();
            displayName = QApplication::applicationDisplayName();
            // In the File view: the active client, then as a recent one.
            TBackstageView* view = window->FileMenu();
            view->ShowView();
            view->SetActiveTab(view->FindTab("rbsvtsClient"));
            window->RefreshClientPage();
            active = window->findChild<QToolButton*>("rbvgcActiveClient")->text();
            view->HideView();
            TMRUClientsSetup* mru = GetConfigAs<TMRUClientsSetup>("MRU");
            ASSERT_NE(mru, nullptr);
            mru->AddMRUID(first);
            mru->SetEnabled(true);
            window->Master().LoadFile(second);
            view->ShowView();
            window->RefreshClientPage();
            if (auto* item = window->findChild<QToolButton*>("rbvgcRecentClientsItem1"))
                recent = item->text();
            view->HideView();
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(title, "Robert & Helen Marbury - PELX");
    // The desktop adds the application's name to a title that does not end
    // with it: this one does, so the program is named once on screen too.
    EXPECT_TRUE(title.endsWith(displayName)) << displayName.toStdString();
    // A button's "&&" shows as one "&".
    EXPECT_EQ(active, "Robert && Helen Marbury");
    EXPECT_EQ(recent, "Robert && Helen Marbury");
}

TEST_F(MasterKeyboardTest, TipsGiveTheShortcutAndTheHintClearsWhenThePointerIsGone)
{
    bool ran = false;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            const struct
            {
                const char* Name;
                const char* Tip;
            } tips[] = {{"bvgciNew", "Start a new client file (Ctrl+N)"},
                        {"bvgciLoad", "Open another client file (Ctrl+L)"},
                        {"bvgciSaveChanges", "Save the changes to the client's data (Ctrl+S)"},
                        {"dxblbExit", "Exit the program"}};
            for (const auto& t : tips)
            {
                QAction* action = window->findChild<QAction*>(t.Name);
                ASSERT_NE(action, nullptr) << t.Name;
                EXPECT_EQ(action->toolTip(), t.Tip) << t.Name;
            }

            // The hint a command gives when the pointer comes to it (Qt sends
            // it), with the pointer gone elsewhere without a leave (a window
            // opened over it): the status bar's timer clears it.
            window->Ribbon()->ApplicationButton()->click();
            auto* exit = window->FileMenu()->findChild<QToolButton*>("dxblbExit");
            ASSERT_NE(exit, nullptr);
            QCursor::setPos(window->mapToGlobal(QPoint(window->width() - 5, window->height() - 5)));
            QStatusTipEvent tip(exit->statusTip());
            QApplication::sendEvent(exit, &tip);
            EXPECT_EQ(window->StatusText(), "Exit the program");
            EXPECT_TRUE(QTest::qWaitFor([&] { return window->StatusText().isEmpty(); }, 3000));
            window->FileMenu()->HideView();
        },
        ran);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(ran);
}

}   // namespace
