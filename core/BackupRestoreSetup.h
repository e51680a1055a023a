#pragma once
// Settings of the automatic backup ("BackupRestore"): whether and how often
// the client database is backed up when the program closes, and where the
// archives go. The values live in the current user's registry below the
// maker's key + "Auto DB Backup"; the agent's settings text is read only
// for values an earlier release wrote there, and those keys are removed
// from it on saving.
#include "core/Config.h"

#include <QString>

class TBackupRestoreSetup : public TBaseConfig
{
public:
    // Automatic daily backups into the backup folder.
    explicit TBackupRestoreSetup(TMemIniFile* aIF);
    ~TBackupRestoreSetup() override;

    // Folders from the registry (the backup folder when a value is missing,
    // or when the folder neither exists nor can be created), each ending
    // with '/'. AutoBackup and BackUpFrequency from the legacy INI keys
    // "Backup"/"AutoBackup" and "Backup"/"Frequency" when present, else
    // from the registry; true and 1 when neither holds them.
    void LoadSettings(TMemIniFile& aINIFile) override;
    // Removes the legacy INI keys, then writes the four registry values.
    void SaveSettings(TMemIniFile& aINIFile) override;

    bool AutoBackup() const { return FAutoBackup; }
    void SetAutoBackup(bool aValue) { FAutoBackup = aValue; }
    // Minimum days between automatic backups; 0: every time the program closes.
    int BackUpFrequency() const { return FBackUpFrequency; }
    void SetBackUpFrequency(int aValue) { FBackUpFrequency = aValue; }
    const QString& LastBackupDir() const { return FLastBackupDir; }
    // Adds the trailing '/' when missing.
    void SetLastBackupDir(const QString& aValue);
    // The folder of the automatic archives. A stored folder that cannot be
    // written is replaced by the backup folder first.
    QString AutoUpdateBackupDir();
    // Adds the trailing '/' when missing.
    void SetAutoUpdateBackupDir(const QString& aValue);

    // The registry key below the maker's key, and the frequency choices of
    // the settings page (description, stored days).
    static QString RegistryKeyName() { return QStringLiteral("Auto DB Backup"); }

private:
    bool FAutoBackup = true;
    int FBackUpFrequency = 1;
    QString FLastBackupDir;
    QString FAutoUpdateBackupPath;
};

// The frequency choices of the settings page: description and stored value.
struct TBackupFrequencyChoice
{
    const char* Descrip;
    int Days;
};
inline constexpr TBackupFrequencyChoice BackupFrequencyChoices[] = {
    {"Each time PELX is Closed", 0},
    {"Daily", 1},
    {"Weekly", 7},
    {"Monthly", 30},
};
