#pragma once
// The database login dialog ("Database Connection"): the agent's user name
// and password and whether to remember them, with a button that opens the
// connection settings. The main window shows it after a failed connection
// attempt and before every further one.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class TfrmPELXLoginDlg : public QDialog
{
    Q_OBJECT
public:
    // "Remember Login Information" starts as the machine settings'
    // PersistLogin.
    explicit TfrmPELXLoginDlg(QWidget* AOwner = nullptr);

    // The login prompt of the connection loop: shows the dialog over the
    // dimmed background with aUserName, aPassword and the stored
    // PersistLogin. On OK the typed name and password are returned in the
    // arguments, PersistLogin takes the check box and, when it is on, the
    // machine settings' AgentName and AgentPassword take the typed values
    // (the settings store the password sealed). Returns true for OK; on
    // Cancel nothing changes and the caller ends the program.
    static bool Execute(QWidget* aOwner, QString& aUserName, QString& aPassword);

    QString UserName() const;
    void SetUserName(const QString& aValue);
    QString Password() const;
    void SetPassword(const QString& aValue);
    bool Persist() const;
    void SetPersist(bool aValue);
    // The connection settings were changed through "&Edit Connection
    // Settings".
    bool DBSettingsChanged() const { return FDBSettingsChanged; }

    // Closing with OK stores the check box in PersistLogin.
    void done(int aResult) override;

private:
    void AdvancedClick();

    bool FDBSettingsChanged = false;
    QLineEdit* edtAgentName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QCheckBox* chkRemember = nullptr;
    QPushButton* btnAdvanced = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
