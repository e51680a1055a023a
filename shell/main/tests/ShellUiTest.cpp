// The program's user interface answers the desktop questions of model code
// from the windowing system while it is installed.
#include "shell/main/ShellUi.h"

#include "core/INIFileConfig.h"
#include "core/IUi.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(ShellUi, DesktopQuestionsAreAnsweredByTheWindowingSystem)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    {
        TUiInstallation installed(nullptr);
        TUiScreens screens;
        ASSERT_TRUE(Ui().Screens(screens));
        EXPECT_EQ(screens.PrimaryScreen, screen->geometry());
        EXPECT_EQ(screens.Desktop, screen->virtualGeometry());
        EXPECT_EQ(TDesktopMetrics::Current().PrimaryScreen, screen->geometry());
        EXPECT_FALSE(Ui().IsShiftDown());
    }
    // Uninstalled: the default again, a session without a screen.
    TUiScreens screens;
    EXPECT_FALSE(Ui().Screens(screens));
    EXPECT_EQ(TDesktopMetrics::Current().PrimaryScreen, QRect(0, 0, 1024, 768));
}

// Answers the next message box with OK once it shows, noting its title
// and icon.
struct TBoxSeen
{
    QString Title;
    int Width = 0;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    bool Seen = false;
};

void AnswerNextBox(TBoxSeen& aSeen, QTimer& aPoll)
{
    aPoll.setInterval(10);
    QObject::connect(&aPoll, &QTimer::timeout, [&aSeen, &aPoll] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        aSeen.Title = box->windowTitle();
        aSeen.Width = box->width();
        aSeen.Icon = box->icon();
        aSeen.Seen = true;
        aPoll.stop();
        box->button(QMessageBox::Ok)->click();
    });
    aPoll.start();
}

TEST(ShellUi, MessageBoxesSayWhatKindOfMessageWithTheIconThatFits)
{
    TUiInstallation installed(nullptr);
    struct Case
    {
        TMsgDlgType Kind;
        QString Caption;
        QString Title;
        QMessageBox::Icon Icon;
    };
    const Case cases[] = {
        {mtInformation, "", "Information", QMessageBox::Information},
        {mtWarning, "", "Warning", QMessageBox::Warning},
        {mtError, "", "Error", QMessageBox::Critical},
        {mtConfirmation, "", "Confirm", QMessageBox::Question},
        // A box of no kind: the application's title and no icon.
        {mtCustom, "", "PELX", QMessageBox::NoIcon},
        // A caption of the message's own wins.
        {mtInformation, "Backup Complete", "Backup Complete", QMessageBox::Information},
    };
    for (const Case& c : cases)
    {
        TBoxSeen seen;
        QTimer poll;
        AnswerNextBox(seen, poll);
        TUiQuestion question;
        question.Caption = c.Caption;
        question.Text = "The client data was backed up.";
        question.Kind = c.Kind;
        question.Buttons = mbOK;
        EXPECT_EQ(Ui().MessageDlg(question), mrOk);
        ASSERT_TRUE(seen.Seen);
        EXPECT_EQ(seen.Title, c.Title);
        EXPECT_EQ(seen.Icon, c.Icon) << c.Title.toStdString();
    }
    // The button chosen comes back as its answer, and the default button
    // is the one asked for.
    struct TAnswer
    {
        TMsgDlgButtons Buttons;
        TMsgDlgBtn Default;
        QMessageBox::StandardButton Click;
        TModalResult Result;
        QMessageBox::StandardButton ExpectedDefault;
    };
    const TAnswer answers[] = {
        {mbYes | mbCancel, mbNone, QMessageBox::Yes, mrYes, QMessageBox::Yes},
        {mbYes | mbCancel, mbCancel, QMessageBox::Cancel, mrCancel, QMessageBox::Cancel},
        {mbYesNo, mbNo, QMessageBox::No, mrNo, QMessageBox::No},
        {mbOKCancel, mbNone, QMessageBox::Ok, mrOk, QMessageBox::Ok},
    };
    for (const TAnswer& a : answers)
    {
        QMessageBox::StandardButton defaultSeen = QMessageBox::NoButton;
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            answer.stop();
            defaultSeen = box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton;
            box->button(a.Click)->click();
        });
        answer.start();
        TUiQuestion question;
        question.Text = "Do you want to cancel creating a new client?";
        question.Kind = mtWarning;
        question.Buttons = a.Buttons;
        question.DefaultButton = a.Default;
        EXPECT_EQ(Ui().MessageDlg(question), a.Result);
        EXPECT_EQ(defaultSeen, a.ExpectedDefault);
    }

    // A plain message tells of something done: information, not a
    // question mark or no icon at all.
    TBoxSeen seen;
    QTimer poll;
    AnswerNextBox(seen, poll);
    Ui().ShowMessage("Data Restored");
    ASSERT_TRUE(seen.Seen);
    EXPECT_EQ(seen.Title, "PELX");
    EXPECT_EQ(seen.Icon, QMessageBox::Information);
}

// A box whose text is short is as wide as its title: the caption is read
// whole in the title bar.
TEST(ShellUi, AMessageBoxIsWideEnoughForItsTitle)
{
    TUiInstallation installed(nullptr);
    const QString title = QStringLiteral("Confirm to delete Group(s) and Clients of the Household");
    TBoxSeen seen;
    QTimer poll;
    AnswerNextBox(seen, poll);
    TUiQuestion question;
    question.Caption = title;
    question.Text = QStringLiteral("Delete?");
    question.Kind = mtWarning;
    question.Buttons = mbOK;
    Ui().MessageDlg(question);
    ASSERT_TRUE(seen.Seen);
    EXPECT_EQ(seen.Title, title);
    EXPECT_GE(seen.Width, QFontMetrics(QApplication::font()).horizontalAdvance(title) + 60);
}

}  // namespace
