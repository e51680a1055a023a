// The windows that host the connection settings frame, and the login
// dialog's way to them.
#include "shell/forms/DBConnEditorForm.h"
#include "shell/forms/EditDBSettingsForm.h"
#include "shell/forms/PELXLoginDlg.h"

#include "ShellFormsTestSupport.h"
#include "shell/forms/ConnSettingsFrame.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>

namespace {

class ConnSettingsWindowsTest : public ShellFormsTest
{
protected:
    TDBRemoteSettings& Remote() { return GetINIFileConfig()->ConnSettings().DBRemote(); }

    // Types a server name into the shown settings window and presses aButton.
    static void EditServer(QWidget* aWindow, const QString& aServer, const QString& aButton)
    {
        auto* combo = Child<QComboBox>(aWindow, "comRemoteDBServer");
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), aServer);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(combo->lineEdit(), &out);
        QTest::mouseClick(Child<QPushButton>(aWindow, aButton), Qt::LeftButton);
    }
};

TEST_F(ConnSettingsWindowsTest, EditSettingsWindowSavesOnOkOnly)
{
    Remote().SetServer("oldhost");
    {
        TfrmEditDBSettings form;
        EXPECT_EQ(form.windowTitle(), "Edit Database Connection Settings");
        EXPECT_EQ(form.Frame()->parentWidget(), &form);
        EXPECT_EQ(Child<QComboBox>(&form, "comRemoteDBServer")->currentText(), "oldhost");
        WhenShown("frmEditDBSettings", [](QWidget* w) { EditServer(w, "cancelled", "btnCancel"); });
        EXPECT_EQ(form.ShowModal(), mrCancel);
        EXPECT_FALSE(form.DataChanged());
        EXPECT_EQ(Remote().Server(), "oldhost");
    }
    TfrmEditDBSettings form;
    WhenShown("frmEditDBSettings", [](QWidget* w) { EditServer(w, "newhost", "btnOK"); });
    EXPECT_EQ(form.ShowModal(), mrOk);
    EXPECT_TRUE(form.DataChanged());
    EXPECT_EQ(Remote().Server(), "newhost");
}

TEST_F(ConnSettingsWindowsTest, LoginDialogOpensTheSettingsAndReportsTheirChange)
{
    Remote().SetServer("oldhost");
    TfrmPELXLoginDlg dlg;
    WhenShown("frmPELXLoginDlg", [](QWidget* login) {
        WhenShown("frmEditDBSettings", [](QWidget* w) { EditServer(w, "viaLogin", "btnOK"); });
        QTest::mouseClick(Child<QPushButton>(login, "btnAdvanced"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(login, "btnCancel"), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
    EXPECT_TRUE(dlg.DBSettingsChanged());
    EXPECT_EQ(Remote().Server(), "viaLogin");
}

TEST_F(ConnSettingsWindowsTest, LoginDialogSettingsCancelledReportNoChange)
{
    Remote().SetServer("oldhost");
    TfrmPELXLoginDlg dlg;
    WhenShown("frmPELXLoginDlg", [](QWidget* login) {
        WhenShown("frmEditDBSettings", [](QWidget* w) { EditServer(w, "dropped", "btnCancel"); });
        QTest::mouseClick(Child<QPushButton>(login, "btnAdvanced"), Qt::LeftButton);
        QTest::mouseClick(Child<QPushButton>(login, "btnOK"), Qt::LeftButton);
    });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_FALSE(dlg.DBSettingsChanged());
    EXPECT_EQ(Remote().Server(), "oldhost");
}

TEST_F(ConnSettingsWindowsTest, ConnectionEditorSavesOnOkAndWidensToTheFrame)
{
    Remote().SetServer("oldhost");
    EXPECT_EQ(TfrmDBConnEditor::ClassDescription(),
              "Configure the database connections for both the client data base and the support databases "
              "(including the pension plans).");
    WhenShown("frmDBConnEditor", [](QWidget* w) { EditServer(w, "skipped", "btnCancel"); });
    EXPECT_FALSE(TfrmDBConnEditor::Execute(nullptr));
    EXPECT_EQ(Remote().Server(), "oldhost");

    int width = 0;
    bool timerRunning = true;
    WhenShown("frmDBConnEditor", [&](QWidget* w) {
        auto* editor = static_cast<TfrmDBConnEditor*>(w);
        EXPECT_EQ(editor->windowTitle(), "PELX Database Connection Editor");
        EXPECT_EQ(editor->WidthTimer()->interval(), 100);
        editor->CheckWidth();
        editor->CheckWidth();
        width = editor->width();
        timerRunning = editor->WidthTimer()->isActive();
        EditServer(w, "saved", "btnOK");
    });
    EXPECT_TRUE(TfrmDBConnEditor::Execute(nullptr));
    EXPECT_EQ(Remote().Server(), "saved");
    EXPECT_GE(width, 527);
    EXPECT_FALSE(timerRunning);
}

}  // namespace
