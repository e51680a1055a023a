#pragma once
// The settings page "Backup & Restore": whether and how often the client
// database is backed up automatically when the program closes, the folder
// of the automatic archives, whether a message follows each automatic
// backup, and when the last one was made.
#include "shell/forms/SetupBaseForm.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TBackupRestoreSetup;
class TImageComboBox;

class TfrmSetupBackupRestore : public TfrmSetupBase
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 25600;

    // Takes the "BackupRestore" settings and offers the four frequencies.
    explicit TfrmSetupBackupRestore(QWidget* aComp = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Backup & Restore"); }

    // The folder (replaced by the backup folder first when it cannot be
    // written), the automatic backup and its frequency, the message after
    // it, and the date of the last one ("N/A" before the first).
    void LoadSettings() override;
    // A folder that does not exist is saved as the backup folder.
    void SaveSettings() override;

    // The frequency, the folder and the message option follow "Automatically
    // Backup Data Files".
    void UpdateEnabledState();
    // The folder picker of "...".
    void BrowseFolder();

    // "N/A" for a last backup at 100 or less (none yet), else its date and
    // time.
    static QString LastBackupText(double aLastBackup);

private:
    TBackupRestoreSetup* FConfig = nullptr;

    QCheckBox* cbAutoBackup = nullptr;
    TImageComboBox* icbFrequency = nullptr;
    QLineEdit* edtAutoUpdateBackupPath = nullptr;
    QToolButton* btnBrowseBackupPath = nullptr;
    QCheckBox* cbShowAutoBackedupMsg = nullptr;
    QLabel* lblLastBackup = nullptr;
};

// Registers the page (the main routine calls it with the other page
// registrations).
void RegisterSetupBackupRestore();
