// The bug-report viewer, the page "System:Bug Reporting" and the exception
// message window, driven offscreen.
#include "BugReportTestSupport.h"

#include "core/INIFileConfig.h"
#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Editors.h"
#include "shell/forms/SetupBaseForm.h"
#include "shell/support/BugReportViewer.h"
#include "shell/support/PELXExceptionMsg.h"
#include "shell/support/SetupSystemBugReporting.h"
#include "shell/support/ShellSupportRegistration.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

class BugReportWindowsTest : public BugReportTest
{
protected:
    template <class T>
    static T* Child(QWidget* aParent, const char* aName)
    {
        T* child = aParent->findChild<T*>(QString::fromLatin1(aName));
        EXPECT_NE(child, nullptr) << aName;
        return child;
    }

    // Three reports: 1 sent, 2 refused with an encoded error, 3 without text.
    void ThreeReports()
    {
        StoreReport("report one", "not a picture");
        QImage image(5, 4, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        StoreReport(ReportText("report two"), png);
        StoreReport("report three");
        QFile::remove(Folder() + "PELXBugReport00003.TXT");
        WriteLog({"Index=3", "PELXBugReport00001=1,45300.5",
                  "PELXBugReport00002=0,45301.5," + EncodeINIValue("Host not found: x"),
                  "PELXBugReport00003=0,45302.5"});
    }

    // Runs aAction on the next top-level window named aName once it shows.
    static void WhenShown(const QString& aName, std::function<void(QWidget*)> aAction)
    {
        auto* timer = new QTimer;
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, [timer, aName, aAction] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == aName && w->isVisible())
                {
                    timer->stop();
                    timer->deleteLater();
                    aAction(w);
                    return;
                }
        });
        timer->start();
    }
};

TEST_F(BugReportWindowsTest, ViewerListsTheLogAndShowsTheFocusedReport)
{
    ThreeReports();
    TfrmBugReports viewer;
    EXPECT_EQ(viewer.windowTitle(), "PELX Bug Reports");
    viewer.LoadBugReportList();
    ASSERT_EQ(viewer.Rows().size(), 3u);
    EXPECT_TRUE(viewer.Rows()[0].Sent);
    EXPECT_DOUBLE_EQ(viewer.Rows()[1].DateTime, 45301.5);
    EXPECT_EQ(viewer.Rows()[1].SendingException, "Host not found: x");
    EXPECT_EQ(viewer.Rows()[2].FileName, Folder() + "PELXBugReport00003");
    EXPECT_EQ(viewer.FocusedRow(), 0);
    EXPECT_TRUE(Child<QTableView>(&viewer, "tblvwBugReports")->isColumnHidden(3));

    EXPECT_EQ(Child<QPlainTextEdit>(&viewer, "memReport")->toPlainText(), "report one");
    EXPECT_EQ(Child<QLabel>(&viewer, "lblReportFileName")->text(), "PELXBugReport00001.TXT");
    EXPECT_EQ(Child<QLabel>(&viewer, "lblImageFileName")->text(), Folder() + "PELXBugReport00001.PNG");
    // A picture file that is no picture.
    EXPECT_TRUE(Child<QLabel>(&viewer, "lblImageNotFound")->text().startsWith("Unable to Load Bug Report Image"));

    viewer.SetFocusedRow(1);
    EXPECT_EQ(Child<QPlainTextEdit>(&viewer, "memReport")->toPlainText(), ReportText("report two"));
    EXPECT_TRUE(Child<QLabel>(&viewer, "lblImageNotFound")->isHidden());
    EXPECT_FALSE(Child<QLabel>(&viewer, "imgReport")->pixmap().isNull());
}

TEST_F(BugReportWindowsTest, MissingReportTextIsShownAndDisablesTheLoadCommands)
{
    ThreeReports();
    TfrmBugReports viewer;
    viewer.LoadBugReportList();
    viewer.SetFocusedRow(2);   // its text is gone, its picture is there
    ASSERT_TRUE(QFileInfo::exists(Folder() + "PELXBugReport00003.PNG"));
    EXPECT_FALSE(Child<QLabel>(&viewer, "lblReportNotFound")->isHidden());
    EXPECT_EQ(Child<QLabel>(&viewer, "lblReportNotFound")->text(), "File not Found for the Bug Report");
    QMenu* menu = Child<QMenu>(&viewer, "pmBugReports");
    emit menu->aboutToShow();
    EXPECT_FALSE(Child<QAction>(&viewer, "actLoadBugReport")->isEnabled());
    EXPECT_FALSE(Child<QAction>(&viewer, "actLoadScreenImage")->isEnabled());
    viewer.SetFocusedRow(0);
    emit menu->aboutToShow();
    EXPECT_TRUE(Child<QAction>(&viewer, "actLoadBugReport")->isEnabled());
}

TEST_F(BugReportWindowsTest, LogWithOnlyTheIndexGivesAnEmptyGridAndDisabledButtons)
{
    WriteLog({"Index=4"});
    TfrmBugReports viewer;
    viewer.LoadBugReportList();
    EXPECT_TRUE(viewer.Rows().empty());
    EXPECT_EQ(viewer.FocusedRow(), -1);
    for (const char* name : {"btnSendReport", "btnDeleteReport", "btnDeleteAll"})
        EXPECT_FALSE(Child<QPushButton>(&viewer, name)->isEnabled()) << name;
}

TEST_F(BugReportWindowsTest, DeletingTheLastRowFocusesTheNewLastRow)
{
    ThreeReports();
    TfrmBugReports viewer;
    viewer.LoadBugReportList();
    viewer.SetFocusedRow(2);
    QTest::mouseClick(Child<QPushButton>(&viewer, "btnDeleteReport"), Qt::LeftButton);
    ASSERT_EQ(viewer.Rows().size(), 2u);
    EXPECT_EQ(viewer.FocusedRow(), 1);
    EXPECT_EQ(ReadLog().IndexOfName("PELXBugReport00003"), -1);
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00003.PNG"));

    viewer.SetFocusedRow(0);
    QTest::mouseClick(Child<QPushButton>(&viewer, "btnDeleteReport"), Qt::LeftButton);
    EXPECT_EQ(viewer.FocusedRow(), 0);
    EXPECT_EQ(viewer.Rows()[0].FileName, Folder() + "PELXBugReport00002");
}

TEST_F(BugReportWindowsTest, DeleteAllAsksFirstAndThenNumberingStartsAgain)
{
    ThreeReports();
    WriteFile(Folder() + "lower.png", "x");
    WriteFile(Folder() + "keep.dat", "x");
    TfrmBugReports viewer;
    viewer.LoadBugReportList();
    FUi.Answers.push_back(mrCancel);
    QTest::mouseClick(Child<QPushButton>(&viewer, "btnDeleteAll"), Qt::LeftButton);
    ASSERT_EQ(FUi.Questions.size(), 1u);
    EXPECT_EQ(FUi.Questions[0].Caption, "Delete All");
    EXPECT_EQ(FUi.Questions[0].Text, "Confirm to delete all bug reports.");
    EXPECT_EQ(FUi.Questions[0].Buttons, mbOKCancel);
    EXPECT_EQ(viewer.Rows().size(), 3u);

    FUi.Answers.push_back(mrOk);
    QTest::mouseClick(Child<QPushButton>(&viewer, "btnDeleteAll"), Qt::LeftButton);
    EXPECT_TRUE(viewer.Rows().empty());
    EXPECT_FALSE(QFileInfo::exists(LogFile()));
    EXPECT_FALSE(QFileInfo::exists(Folder() + "lower.png"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "keep.dat"));
    EXPECT_EQ(QFileInfo(StoreReport()).completeBaseName(), "PELXBugReport00001");
}

TEST_F(BugReportWindowsTest, SendFromTheViewerKeepsTheFilesAndUpdatesTheRow)
{
    ThreeReports();
    SetUploadExceptionFunc([](const TPELXExceptionInfo&, QString& e) {
        e = "Quota exceeded";
        return false;
    });
    TfrmBugReports viewer;
    viewer.LoadBugReportList();
    viewer.SetFocusedRow(1);
    QTest::mouseClick(Child<QPushButton>(&viewer, "btnSendReport"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return viewer.Rows()[1].SendingException == "Quota exceeded"; }));
    EXPECT_FALSE(viewer.Rows()[1].Sent);
    // The report's own time replaces the time it was stored.
    EXPECT_DOUBLE_EQ(viewer.Rows()[1].DateTime, EncodeDate(2024, 1, 10) + EncodeTime(12, 34, 56, 0));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "PELXBugReport00002.TXT"));

    SetUploadExceptionFunc([](const TPELXExceptionInfo&, QString&) { return true; });
    QTest::mouseClick(Child<QPushButton>(&viewer, "btnSendReport"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return viewer.Rows()[1].Sent; }));
    EXPECT_EQ(viewer.Rows()[1].SendingException, "");
    EXPECT_TRUE(QFileInfo::exists(Folder() + "PELXBugReport00002.TXT"));
}

TEST_F(BugReportWindowsTest, ViewerClosedBeforeTheUploadEndsIsLeftAlone)
{
    ThreeReports();
    SetUploadExceptionFunc([](const TPELXExceptionInfo&, QString&) {
        QThread::msleep(100);
        return true;
    });
    {
        TfrmBugReports viewer;
        viewer.LoadBugReportList();
        viewer.SetFocusedRow(1);
        viewer.SendReport();
    }
    ASSERT_TRUE(WaitForBugReportThreads(20000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(ReadLog().Values("PELXBugReport00002").startsWith("1,"));
}

TEST_F(BugReportWindowsTest, SetupPageLoadsAndSavesTheMachineSettings)
{
    TINIFileConfig* config = GetINIFileConfig();
    const bool save = config->SaveBugReports();
    const int days = config->BugReportDays();
    const TBugReportAction action = config->BugReportAction();
    config->SetSaveBugReports(false);
    config->SetBugReportDays(45);
    config->SetBugReportAction(braAutomaticallySend);

    TfrmSetupSystemBugReporting page;
    EXPECT_EQ(TfrmSetupSystemBugReporting::ClassCalculatorName(), "System:Bug Reporting");
    page.LoadSettings();
    auto* chk = Child<QCheckBox>(&page, "chkSaveBugReports");
    auto* spn = Child<TSpinEdit>(&page, "spnBugReportDays");
    auto* cmb = Child<TImageComboBox>(&page, "imgBugReportAction");
    EXPECT_FALSE(chk->isChecked());
    EXPECT_EQ(spn->Value(), 45);
    EXPECT_FALSE(spn->isEnabled());
    EXPECT_EQ(cmb->currentText(), "Send Automatically");
    ASSERT_EQ(cmb->ItemCount(), 3);
    EXPECT_EQ(cmb->Item(0).Description, "Do Not Send");
    EXPECT_EQ(cmb->Item(1).Description, "Prompt Before Sending");
    EXPECT_EQ(Child<QLabel>(&page, "lblHeader")->text(),
              "PELX will create a bug report when an unexpected exception occurs in PELX. Select the appropriate "
              "action below for when this occurs.");

    chk->setChecked(true);
    EXPECT_TRUE(spn->isEnabled());
    spn->SetValue(7);
    cmb->SetEditValue(int(braDoNotSend));
    page.SaveSettings();
    EXPECT_TRUE(config->SaveBugReports());
    EXPECT_EQ(config->BugReportDays(), 7);
    EXPECT_EQ(config->BugReportAction(), braDoNotSend);

    config->SetSaveBugReports(save);
    config->SetBugReportDays(days);
    config->SetBugReportAction(action);
}

TEST_F(BugReportWindowsTest, SetupPageOpensTheViewerModally)
{
    ThreeReports();
    TfrmSetupSystemBugReporting page;
    size_t rows = 0;
    WhenShown("frmBugReports", [&](QWidget* w) {
        QTimer::singleShot(50, w, [w, &rows] {
            rows = static_cast<TfrmBugReports*>(w)->Rows().size();
            QTest::mouseClick(w->findChild<QPushButton*>("btnClose"), Qt::LeftButton);
        });
    });
    QTest::mouseClick(Child<QPushButton>(&page, "btnViewBugReportLog"), Qt::LeftButton);
    EXPECT_EQ(rows, 3u);
}

TEST_F(BugReportWindowsTest, RegistrationAddsTheBugReportingPage)
{
    ClearSetupFormClasses();
    RegisterShellSupportClasses();
    const TSetupFormClass* page = FindSetupFormClass("TfrmSetupSystemBugReporting");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ClassCalculatorName(), "System:Bug Reporting");
    ClearSetupFormClasses();
}

TEST_F(BugReportWindowsTest, ExceptionMessageWindowShowsCaptionAndMessageUntilOkay)
{
    QString caption;
    QString message;
    WhenShown("frmPELXExceptMsg", [&](QWidget* w) {
        caption = w->windowTitle();
        message = w->findChild<QLabel*>("lblMessage")->text();
        QTest::mouseClick(w->findChild<QPushButton*>("btnOkay"), Qt::LeftButton);
    });
    ShowExceptionMsg("Exception in Pension Script", "Line 3: <b>Unknown</b> identifier");
    EXPECT_EQ(caption, "Exception in Pension Script");
    EXPECT_EQ(message, "Line 3: <b>Unknown</b> identifier");
    QCoreApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "frmPELXExceptMsg");   // freed
}

}   // namespace
