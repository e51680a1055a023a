#pragma once
// "Backup Database": backs the client database up into a ZIP archive,
// optionally protected by a password, with the engine's progress shown as
// steps, actions and a bar that can be cancelled. The same window, without
// its input rows, makes the automatic backup at close (AutoBackup): ten
// numbered archives "PELX Backup1.zip" to "PELX Backup10.zip" in the
// automatic-backup folder, number 1 the newest (the engine moves the older
// ones up when it writes number 1).
//
//     TfrmBackupData form(mainWindow);
//     form.SetAutoBackupDirectory(setup->AutoUpdateBackupDir());
//     QString error;
//     form.AutoBackup(error);   // empty error and !form.Cancelled(): written
//                               // to form.AutoBackupFileName()
#include "shell/forms/PELXBaseForm.h"

#include "database/FBBackupRestore.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TLayoutItem;

class TfrmBackupData : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 1042;

    // The input rows shown; step, action, progress and Cancel hidden.
    explicit TfrmBackupData(QWidget* aOwner = nullptr);
    ~TfrmBackupData() override;

    using TPELXBaseForm::ConfigControls;
    // Fills the path list from the machine setting BackupFiles with the
    // default archive (the backup folder's "PELX Backup1.zip") on top,
    // selected.
    void ConfigControls() override;

    // The automatic backup: shows the window without its input rows, on
    // top, and backs the database up as number 1 of the numbered archives
    // in AutoBackupDirectory (the backup folder when that cannot be made or
    // written). aErrorMsg: what went wrong, empty otherwise (a cancel is no
    // error: see Cancelled).
    void AutoBackup(QString& aErrorMsg);

    // What "&Backup" does: the typed path with the extension ".ZIP" is
    // backed up (the engine writes it with the number 1 before the
    // extension); a failure is shown as an error message.
    void Backup();

    // The backup procedure for aFileName (manual and automatic backups);
    // the message of a failure that stopped it, empty otherwise. Success
    // puts the archive on top of the list of backup files, shows the
    // "backed up" message when the agent has not switched it off, and
    // closes the window. Errors the engine collected are offered as a list
    // (manual) or returned (automatic).
    QString BackupTo(const QString& aFileName);

    // The size of the database in bytes; setting it shows it.
    qint64 DBSize() const { return FDBSize; }
    void SetDBSize(qint64 aValue);
    const QString& AutoBackupDirectory() const { return FAutoBackupDirectory; }
    void SetAutoBackupDirectory(const QString& aValue) { FAutoBackupDirectory = aValue; }
    // The archive an automatic backup writes (number 1).
    const QString& AutoBackupFileName() const { return FAutoBackupFileName; }
    // The last backup was cancelled by the agent.
    bool Cancelled() const { return FCancelBackup; }
    bool Busy() const { return FBusy; }
    // The database backed up: the local connection's ClientDB unless set.
    QString DatabaseFileName() const;
    void SetDatabaseFileName(const QString& aValue) { FDatabaseFileName = aValue; }

    // Refreshes the enabled state from "Encrypt", the passwords and the
    // busy state.
    void UpdateEnabledState();

protected:
    void closeEvent(QCloseEvent* aEvent) override;

private:
    class TEngineUi;

    void SetBusy(bool aBusy);
    void ShowInputRows(bool aShow);
    void ShowProgressRows(bool aShow);
    void DoBackupProcess(bool& aCancel);
    void DoProgress(TBackupRestoreStepType aStepType, double aPercent, bool& aCancel);
    void SetBarText(const QString& aText);
    void SetMarquee(bool aOn);
    void Finish();

    QString FAutoBackupFileName;
    bool FAutoBackup = false;
    bool FCancelBackup = false;
    QString FAutoBackupDirectory;
    qint64 FDBSize = 0;
    int FBackupProgessCount = 0;
    // The last stage reported (-1: none yet).
    int FStage = -1;
    bool FBusy = false;
    QString FDatabaseFileName;

    QLabel* lblInstructions = nullptr;
    QComboBox* comBackupDirs = nullptr;
    QCheckBox* cbEncrypt = nullptr;
    QLineEdit* edtFilePassword1 = nullptr;
    QLineEdit* edtFilePassword2 = nullptr;
    QLabel* lblDBSize = nullptr;
    QLabel* lblStep = nullptr;
    QLabel* lblAction = nullptr;
    QProgressBar* pbBackup = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnBackup = nullptr;
    QPushButton* btnClose = nullptr;
    TLayoutItem* lliBackupDirs = nullptr;
    TLayoutItem* lliEncrypt = nullptr;
    TLayoutItem* lliFilePassword1 = nullptr;
    TLayoutItem* lliFilePassword2 = nullptr;
    TLayoutItem* lliDBSize = nullptr;
    TLayoutItem* lliStep = nullptr;
    TLayoutItem* lliAction = nullptr;
    TLayoutItem* lliProgress = nullptr;
};
