#include "shell/forms/PELXLoginDlg.h"

#include "ShellFormsTestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace {

class LoginDlgTest : public ShellFormsTest
{
protected:
    // Types into the shown login dialog, sets the check box and presses aButton.
    static void Answer(const QString& aName, const QString& aPassword, bool aRemember, const QString& aButton)
    {
        WhenShown("frmPELXLoginDlg", [=](QWidget* dlg) {
            auto* name = Child<QLineEdit>(dlg, "edtAgentName");
            auto* password = Child<QLineEdit>(dlg, "edtPassword");
            name->clear();
            QTest::keyClicks(name, aName);
            password->clear();
            QTest::keyClicks(password, aPassword);
            Child<QCheckBox>(dlg, "chkRemember")->setChecked(aRemember);
            QTest::mouseClick(Child<QPushButton>(dlg, aButton), Qt::LeftButton);
        });
    }
};

TEST_F(LoginDlgTest, ControlsCaptionsAndHiddenPassword)
{
    GetINIFileConfig()->SetPersistLogin(true);
    TfrmPELXLoginDlg dlg;
    EXPECT_EQ(dlg.windowTitle(), "Database Connection");
    EXPECT_TRUE(Child<QCheckBox>(&dlg, "chkRemember")->isChecked());
    EXPECT_EQ(Child<QCheckBox>(&dlg, "chkRemember")->text(), "Remember Login Information");
    EXPECT_EQ(Child<QPushButton>(&dlg, "btnAdvanced")->text(), "&Edit Connection Settings");
    EXPECT_TRUE(Child<QPushButton>(&dlg, "btnOK")->isDefault());
    EXPECT_EQ(Child<QPushButton>(&dlg, "btnCancel")->text(), "&Cancel");
    EXPECT_EQ(Child<QLineEdit>(&dlg, "edtPassword")->echoMode(), QLineEdit::Password);
    dlg.SetUserName("agent");
    dlg.SetPassword("s3cret");
    EXPECT_EQ(Child<QLineEdit>(&dlg, "edtAgentName")->text(), "agent");
    EXPECT_EQ(dlg.Password(), "s3cret");
    EXPECT_FALSE(dlg.DBSettingsChanged());
}

TEST_F(LoginDlgTest, OkWithRememberStoresNameAndPassword)
{
    TINIFileConfig* config = GetINIFileConfig();
    config->SetPersistLogin(false);
    QString name = "old", password = "oldpw";
    Answer("Jane", "Pw-1", true, "btnOK");
    ASSERT_TRUE(TfrmPELXLoginDlg::Execute(nullptr, name, password));
    EXPECT_EQ(name, "Jane");
    EXPECT_EQ(password, "Pw-1");
    EXPECT_TRUE(config->PersistLogin());
    EXPECT_EQ(config->AgentName(), "Jane");
    EXPECT_EQ(config->AgentPassword(), "Pw-1");
}

TEST_F(LoginDlgTest, OkWithoutRememberKeepsStoredLogin)
{
    TINIFileConfig* config = GetINIFileConfig();
    config->SetPersistLogin(true);
    config->SetAgentName("Stored");
    config->SetAgentPassword("storedpw");
    QString name = "Stored", password = "storedpw";
    Answer("Other", "otherpw", false, "btnOK");
    ASSERT_TRUE(TfrmPELXLoginDlg::Execute(nullptr, name, password));
    EXPECT_EQ(name, "Other");
    EXPECT_EQ(password, "otherpw");
    EXPECT_FALSE(config->PersistLogin());
    EXPECT_EQ(config->AgentName(), "Stored");
    EXPECT_EQ(config->AgentPassword(), "storedpw");
}

TEST_F(LoginDlgTest, CancelChangesNothing)
{
    TINIFileConfig* config = GetINIFileConfig();
    config->SetPersistLogin(false);
    QString name = "n", password = "p";
    Answer("Typed", "typedpw", true, "btnCancel");
    EXPECT_FALSE(TfrmPELXLoginDlg::Execute(nullptr, name, password));
    EXPECT_EQ(name, "n");
    EXPECT_EQ(password, "p");
    EXPECT_FALSE(config->PersistLogin());
    EXPECT_TRUE(config->AgentName().isEmpty());
}

TEST_F(LoginDlgTest, DialogShowsTheGivenLogin)
{
    GetINIFileConfig()->SetPersistLogin(true);
    QString name = "Given", password = "givenpw";
    QString shownName, shownPassword;
    bool shownPersist = false;
    WhenShown("frmPELXLoginDlg", [&](QWidget* dlg) {
        shownName = Child<QLineEdit>(dlg, "edtAgentName")->text();
        shownPassword = Child<QLineEdit>(dlg, "edtPassword")->text();
        shownPersist = Child<QCheckBox>(dlg, "chkRemember")->isChecked();
        QTest::mouseClick(Child<QPushButton>(dlg, "btnOK"), Qt::LeftButton);
    });
    ASSERT_TRUE(TfrmPELXLoginDlg::Execute(nullptr, name, password));
    EXPECT_EQ(shownName, "Given");
    EXPECT_EQ(shownPassword, "givenpw");
    EXPECT_TRUE(shownPersist);
}

}  // namespace
