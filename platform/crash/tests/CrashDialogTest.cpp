// The crash dialog, offscreen: its texts and buttons, and what each button
// does.
#include "platform/crash/CrashDialog.h"
#include "platform/crash/tests/CrashTestSupport.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

class CrashDialogTest : public CrashReporterFixture
{
protected:
    void SetUp() override
    {
        CrashReporterFixture::SetUp();
        FSettings = CrashReporterSettings();
        TCrashReporterSettings settings = FSettings;
        settings.AppName = QStringLiteral("PELX");
        InstallCrashReporter(settings);
        Report.SetExceptionFields(QStringLiteral("EConvertError"), QStringLiteral("'x' is not a valid date"));
        Report.SetBugReport(QStringLiteral("date/time         : 2024-01-10, 12:34:56, 789ms\n"));
    }
    void TearDown() override
    {
        InstallCrashReporter(FSettings);
        CrashReporterFixture::TearDown();
    }

    // The dialog's action function: records and answers as told.
    std::function<bool(TCrashAction)> Recorder()
    {
        return [this](TCrashAction aAction) {
            Offered.push_back(aAction);
            return HandledByComponent;
        };
    }

    TCrashReport Report;
    std::vector<TCrashAction> Offered;
    bool HandledByComponent = false;

private:
    TCrashReporterSettings FSettings;
};

}   // namespace

TEST_F(CrashDialogTest, CaptionTextsAndTheSevenButtons)
{
    Report.SetPromptToSend(true);
    TfrmCrashDialog dialog(Report, Recorder());
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PELX Unexpected Exception"));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblExceptMsg"))->text(),
              QStringLiteral("An error occurred in the application."));
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lblException"))->text(),
              QStringLiteral("'x' is not a valid date"));
    const QStringList texts{QStringLiteral("upload bug report"),    QStringLiteral("save bug report"),
                            QStringLiteral("print bug report"),     QStringLiteral("show bug report"),
                            QStringLiteral("continue application"), QStringLiteral("restart application"),
                            QStringLiteral("close application")};
    for (int i = caSendBugReport; i <= caCloseApplication; ++i)
    {
        QPushButton* button = dialog.Button(static_cast<TCrashAction>(i));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), texts[i]);
        EXPECT_TRUE(button->isVisible()) << texts[i].toStdString();
    }
    EXPECT_TRUE(dialog.Button(caContinueApplication)->isDefault());
    EXPECT_FALSE(dialog.ReportView()->isVisible());

    QTemporaryDir dir;
    dialog.grab().save(dir.filePath(QStringLiteral("CrashDialog.png")));
    if (!qEnvironmentVariableIsEmpty("PELX_KEEP_PICTURES"))
        dialog.grab().save(qEnvironmentVariable("PELX_KEEP_PICTURES") + QStringLiteral("/CrashDialog.png"));
}

TEST_F(CrashDialogTest, UploadIsOfferedOnlyWhenTheReportPromptsToSend)
{
    TfrmCrashDialog dialog(Report, Recorder());
    dialog.show();
    EXPECT_FALSE(dialog.Button(caSendBugReport)->isVisible());
    EXPECT_TRUE(dialog.Button(caSaveBugReport)->isVisible());
}

TEST_F(CrashDialogTest, UploadGoesToTheComponentsAndIsHandedOverOnce)
{
    Report.SetPromptToSend(true);
    for (bool handled : {false, true})
    {
        Offered.clear();
        HandledByComponent = handled;
        TfrmCrashDialog dialog(Report, Recorder());
        dialog.show();
        QTest::mouseClick(dialog.Button(caSendBugReport), Qt::LeftButton);
        EXPECT_EQ(Offered, (std::vector<TCrashAction>{caSendBugReport}));
        EXPECT_EQ(dialog.Button(caSendBugReport)->isEnabled(), !handled);
        EXPECT_TRUE(dialog.isVisible()) << "the dialog stays until continue, restart or close";
    }
}

TEST_F(CrashDialogTest, ShowUnfoldsTheReportUnlessAComponentShowedIt)
{
    for (bool handled : {true, false})
    {
        HandledByComponent = handled;
        TfrmCrashDialog dialog(Report, Recorder());
        dialog.show();
        QTest::mouseClick(dialog.Button(caShowBugReport), Qt::LeftButton);
        EXPECT_EQ(dialog.ReportView()->isVisible(), !handled);
        if (!handled)
        {
            EXPECT_EQ(dialog.ReportView()->toPlainText(), Report.BugReport());
            if (!qEnvironmentVariableIsEmpty("PELX_KEEP_PICTURES"))
                dialog.grab().save(qEnvironmentVariable("PELX_KEEP_PICTURES") +
                                   QStringLiteral("/CrashDialogShown.png"));
        }
    }
}

TEST_F(CrashDialogTest, SaveWritesTheReportToTheChosenFile)
{
    QTemporaryDir dir;
    TfrmCrashDialog dialog(Report, Recorder());
    dialog.show();
    QString chosen;
    dialog.ChooseSaveFileName = [&chosen] { return chosen; };

    // Cancelled: nothing written, nothing said.
    QTest::mouseClick(dialog.Button(caSaveBugReport), Qt::LeftButton);
    EXPECT_FALSE(dialog.StatusLabel()->isVisible());

    chosen = dir.filePath(QStringLiteral("report.txt"));
    QTest::mouseClick(dialog.Button(caSaveBugReport), Qt::LeftButton);
    QFile file(chosen);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), Report.BugReport());
    EXPECT_TRUE(dialog.StatusLabel()->text().startsWith(QStringLiteral("The bug report was saved to ")));

    chosen = dir.filePath(QStringLiteral("no/such/folder/report.txt"));
    QTest::mouseClick(dialog.Button(caSaveBugReport), Qt::LeftButton);
    EXPECT_TRUE(dialog.StatusLabel()->text().startsWith(QStringLiteral("The bug report could not be saved to ")));
    EXPECT_EQ(Offered, (std::vector<TCrashAction>{caSaveBugReport, caSaveBugReport, caSaveBugReport}));
}

TEST_F(CrashDialogTest, PrintOpensTheWrittenReportInTheDesktopsViewer)
{
    TfrmCrashDialog dialog(Report, Recorder());
    dialog.show();
    QString opened;
    QString content;
    dialog.OpenForPrinting = [&](const QString& aPath) {
        opened = aPath;
        QFile file(aPath);
        if (file.open(QIODevice::ReadOnly))
            content = QString::fromUtf8(file.readAll());
        return true;
    };
    QTest::mouseClick(dialog.Button(caPrintBugReport), Qt::LeftButton);
    EXPECT_FALSE(opened.isEmpty());
    EXPECT_EQ(content, Report.BugReport());
    EXPECT_FALSE(dialog.StatusLabel()->isVisible());
    QFile::remove(opened);

    dialog.OpenForPrinting = [](const QString&) { return false; };
    QTest::mouseClick(dialog.Button(caPrintBugReport), Qt::LeftButton);
    EXPECT_EQ(dialog.StatusLabel()->text(), QStringLiteral("The bug report could not be opened for printing."));
}

TEST_F(CrashDialogTest, ContinueRestartAndCloseEndTheDialogWithTheirButton)
{
    for (TCrashAction action : {caContinueApplication, caRestartApplication, caCloseApplication})
    {
        TfrmCrashDialog dialog(Report, Recorder());
        dialog.show();
        QTest::mouseClick(dialog.Button(action), Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.Result(), action);
    }
    EXPECT_TRUE(Offered.empty()) << "the reporter offers these once the dialog has ended";
}

TEST_F(CrashDialogTest, TheRealDialogOfTheReporterIsAnsweredByItsButtons)
{
    // No stand-in: the reporter shows the modal dialog; a timer presses
    // "close application" in it.
    SetCrashDialogHandler(nullptr);
    qunsetenv("PELX_CRASH_ACTION");
    QString caption;
    QTimer presser;
    int tries = 0;
    QObject::connect(&presser, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialog = qobject_cast<TfrmCrashDialog*>(modal))
        {
            caption = dialog->windowTitle();
            dialog->Button(caCloseApplication)->click();
            presser.stop();
        }
        else if (++tries > 100 && modal)
            modal->close();   // never leave a test waiting on a window
    });
    presser.start(20);
    ReportException(std::make_exception_ptr(EOSError(QStringLiteral("The disk is full"))), QString());
    EXPECT_EQ(caption, QStringLiteral("PELX Unexpected Exception"));
    EXPECT_EQ(EndCodes, (std::vector<int>{1}));
}
