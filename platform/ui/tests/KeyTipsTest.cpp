#include "platform/ui/KeyTips.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QPushButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(KeyTips, MadeUpTipsClashWithNoOther)
{
    struct Case
    {
        QStringList Given;
        QStringList Captions;
        QStringList Expected;
    };
    const Case cases[] = {
        // Captions' first letters when they are free.
        {{"", "", ""}, {"Home", "Setup", "Appearance"}, {"H", "S", "A"}},
        // A given tip keeps its letters; a clash takes a second letter.
        {{"", "SS", ""}, {"Setup", "Social Security", "Quick Tools"}, {"SE", "SS", "Q"}},
        // A single letter given blocks every tip starting with it.
        {{"D", "", ""}, {"Debug", "Database", "Delete"}, {"D", "Y1", "Y2"}},
        // "&" and blanks are no letters; no caption gives a numbered tip.
        {{"", ""}, {"&Close All", ""}, {"C", "Y1"}},
        // Captions that start alike both get two letters.
        {{"", "", ""}, {"Close All", "Close Current", "Home"}, {"CL", "CO", "H"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AssignKeyTips(c.Given, c.Captions), c.Expected) << c.Captions.join(',').toStdString();
}

// A window with a ribbon as the main window has it: a File view with two
// pages and an Exit command, three tabs, commands with and without key tips.
class KeyTipsWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window = std::make_unique<QWidget>();
        window->resize(900, 500);
        ribbon = new TRibbon(window.get());
        ribbon->setGeometry(0, 0, 900, 140);
        menu = new TBackstageView(window.get());
        menu->AddTab("tabInfo", "Info")->TabButton()->setProperty("KeyTip", "I");
        menu->AddTab("tabClient", "&Client Management")->TabButton()->setProperty("KeyTip", "C");
        exitAction = new QAction("Exit", window.get());
        exitAction->setObjectName("dxblbExit");
        exitAction->setProperty("KeyTip", "E");
        menu->AddButton(exitAction);
        ribbon->SetApplicationMenu(menu);

        TRibbonTab* home = ribbon->AddTab("dxrtHome", "Home");
        setup = ribbon->AddTab("rbntSetup", "Setup");
        TRibbonTab* debug = ribbon->AddTab("rbntDebug", "Debug");
        debug->setProperty("KeyTip", "D");
        TRibbonGroup* close = home->AddGroup("barClose", "Close");
        closeAll = NewAction("dxblbCloseAll", "Close All", "CA");
        closeCurrent = NewAction("dxblbCloseCurrent", "Close Current", "CC");
        newClient = NewAction("atNewClient", "New", "");
        close->AddButton(closeAll);
        close->AddButton(closeCurrent);
        close->AddButton(newClient, rbsSmall);
        TRibbonGroup* config = setup->AddGroup("barSetup", "Setup");
        configAction = NewAction("dxblbConfig", "Config...", "");
        config->AddButton(configAction);
        ribbon->SetActiveTab(setup);
        edit = new QLineEdit(window.get());
        edit->setGeometry(10, 200, 200, 24);
        window->show();
        edit->setFocus();
        tips = ribbon->KeyTips();
    }

    QAction* NewAction(const char* aName, const char* aCaption, const char* aKeyTip)
    {
        auto* action = new QAction(aCaption, window.get());
        action->setObjectName(aName);
        if (*aKeyTip)
            action->setProperty("KeyTip", QString::fromLatin1(aKeyTip));
        return action;
    }

    std::unique_ptr<QWidget> window;
    TRibbon* ribbon = nullptr;
    TBackstageView* menu = nullptr;
    TRibbonTab* setup = nullptr;
    QAction* exitAction = nullptr;
    QAction* closeAll = nullptr;
    QAction* closeCurrent = nullptr;
    QAction* newClient = nullptr;
    QAction* configAction = nullptr;
    QLineEdit* edit = nullptr;
    TRibbonKeyTips* tips = nullptr;
};

TEST_F(KeyTipsWindow, AltShowsTheTopLevelAndLettersRunACommand)
{
    EXPECT_FALSE(tips->Shown());
    QTest::keyClick(edit, Qt::Key_Alt);
    ASSERT_TRUE(tips->Shown());
    EXPECT_EQ(tips->Tips(), (QStringList{"F", "H", "S", "D"}));
    // Each badge is on screen in the window, over its control.
    QLabel* badge = tips->Badge("H");
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(badge->text(), "H");
    EXPECT_EQ(badge->window(), window.get());

    QTest::keyClick(edit, Qt::Key_H);
    EXPECT_EQ(ribbon->ActiveTab(), ribbon->FindTab("dxrtHome"));
    EXPECT_EQ(tips->Tips(), (QStringList{"CA", "CC", "N"}));
    // The first letter of two-letter tips keeps only the matching badges.
    QSignalSpy ran(closeCurrent, &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(tips->Tips(), (QStringList{"CA", "CC"}));
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(ran.count(), 1);
    EXPECT_FALSE(tips->Shown());
    EXPECT_EQ(window->findChildren<QLabel*>("KeyTipBadge").size(), 0);
    // Typing now reaches the editor again.
    QTest::keyClick(edit, Qt::Key_X);
    EXPECT_EQ(edit->text(), "x");
}

TEST_F(KeyTipsWindow, F10TogglesAndEscStepsBack)
{
    QTest::keyClick(edit, Qt::Key_F10);
    EXPECT_TRUE(tips->Shown());
    QTest::keyClick(edit, Qt::Key_F10);
    EXPECT_FALSE(tips->Shown());

    QTest::keyClick(edit, Qt::Key_F10);
    QTest::keyClick(edit, Qt::Key_S);
    EXPECT_EQ(tips->Tips(), (QStringList{"C"}));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(tips->Tips(), (QStringList{"F", "H", "S", "D"}));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(tips->Shown());
    // A letter no badge has is swallowed while they show.
    QTest::keyClick(edit, Qt::Key_F10);
    QTest::keyClick(edit, Qt::Key_Z);
    EXPECT_TRUE(tips->Shown());
    EXPECT_EQ(edit->text(), "");
    // A click hides them.
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_FALSE(tips->Shown());
}

TEST_F(KeyTipsWindow, AltLetterRunsATopLevelTipAtOnce)
{
    QSignalSpy ran(configAction, &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(ribbon->ActiveTab(), setup);
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(ran.count(), 1);
    // Alt with a letter no top-level tip has is left to the window.
    QTest::keyClick(edit, Qt::Key_K, Qt::AltModifier);
    EXPECT_FALSE(tips->Shown());
}

TEST_F(KeyTipsWindow, DisabledCommandsDoNotRun)
{
    closeAll->setEnabled(false);
    QSignalSpy ran(closeAll, &QAction::triggered);
    QTest::keyClick(edit, Qt::Key_H, Qt::AltModifier);
    QTest::keyClicks(edit, "CA");
    EXPECT_EQ(ran.count(), 0);
    EXPECT_FALSE(tips->Shown());
}

TEST_F(KeyTipsWindow, TheFileViewShowsItsPagesAndCommands)
{
    QTest::keyClick(edit, Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(menu->IsShown());
    EXPECT_EQ(tips->Tips(), (QStringList{"I", "C", "E"}));
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(menu->ActiveTab(), menu->FindTab("tabClient"));
    EXPECT_TRUE(tips->Shown());
    // Esc closes the File view and goes back to the top level.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(menu->IsShown());
    EXPECT_EQ(tips->Tips(), (QStringList{"F", "H", "S", "D"}));
    QSignalSpy exited(exitAction, &QAction::triggered);
    QTest::keyClicks(edit, "FE");
    EXPECT_EQ(exited.count(), 1);
}

// Every command on a File-view page is reached by keys: a button without
// a key tip of its own gets one from its caption, and the one the keyboard
// is on is drawn framed.
TEST_F(KeyTipsWindow, EveryCommandOfAFileViewPageHasAKeyTip)
{
    TBackstageTab* page = menu->FindTab("tabClient");
    auto* layout = new QVBoxLayout(page);
    auto* load = new QToolButton(page);
    load->setText("&Load...");
    load->setAutoRaise(true);
    auto* save = new QPushButton("Save Changes", page);
    auto* off = new QPushButton("Modify...", page);
    off->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{load, save, off})
        layout->addWidget(w);
    QSignalSpy loaded(load, &QToolButton::clicked);
    QSignalSpy saved(save, &QPushButton::clicked);

    QTest::keyClick(edit, Qt::Key_F, Qt::AltModifier);
    QTest::keyClick(edit, Qt::Key_C);
    ASSERT_EQ(menu->ActiveTab(), page);
    EXPECT_EQ(tips->Target("L"), load);
    EXPECT_EQ(tips->Target("S"), save);
    EXPECT_EQ(tips->Target("M"), nullptr) << "a disabled command gets no badge";
    QTest::keyClick(edit, Qt::Key_L);
    EXPECT_EQ(loaded.count(), 1);

    // Focus shows on a flat button.
    menu->ShowView();
    menu->SetActiveTab(page);
    QApplication::processEvents();
    const QImage before = load->grab().toImage();
    load->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(load->hasFocus());
    EXPECT_NE(load->grab().toImage(), before);
    EXPECT_EQ(saved.count(), 0);
}

TEST(CommandTips, WhatTheCommandDoesAndItsShortcut)
{
    QWidget window;
    auto* ribbon = new TRibbon(&window);
    TRibbonGroup* group = ribbon->AddTab("dxrtHome", "Home")->AddGroup("grp", "Client");
    const auto shortcut = [](QKeySequence aKeys) { return aKeys.toString(QKeySequence::NativeText); };

    auto* newClient = new QAction("&New...", &window);
    newClient->setStatusTip("Start a new client file");
    newClient->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    QToolButton* button = group->AddButton(newClient);
    EXPECT_EQ(newClient->toolTip(), "Start a new client file (" + shortcut(Qt::CTRL | Qt::Key_N) + ")");
    EXPECT_EQ(button->toolTip(), newClient->toolTip());
    // A later change of the shortcut or the hint shows.
    newClient->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_EQ(newClient->toolTip(), "Start a new client file (" + shortcut(Qt::CTRL | Qt::Key_M) + ")");
    newClient->setStatusTip("Open a new client file");
    EXPECT_EQ(button->toolTip(), "Open a new client file (" + shortcut(Qt::CTRL | Qt::Key_M) + ")");

    // Without a hint the caption, as shown ("&&" is one "&").
    auto* help = new QAction("Help && &Support", &window);
    group->AddButton(help);
    EXPECT_EQ(help->toolTip(), "Help & Support");

    // A screen tip keeps its title, text and picture; the shortcut joins the title.
    auto* print = new QAction("&Print", &window);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    SetScreenTip(print, "Print", "Print a report of the active program.", ":/png/PRINT_128");
    group->AddButton(print);
    EXPECT_TRUE(print->toolTip().startsWith("<b>Print</b> (" + shortcut(Qt::CTRL | Qt::Key_P) + ")"))
        << print->toolTip().toStdString();
    EXPECT_TRUE(print->toolTip().contains("Print a report of the active program."));
    EXPECT_TRUE(print->toolTip().contains(":/png/PRINT_128"));
}

}   // namespace
