#include "core/BackupRestoreSetup.h"
#include "core/ConfigRegistration.h"
#include "core/SystemFolders.h"
#include "core/types/IniFiles.h"
#include "platform/registry/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The user's registry hive and documents folder in a temporary folder.
class BackupRestoreSetupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FTemp.filePath("user"));
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, FTemp.filePath("docs"));
    }
    void TearDown() override
    {
        FreeConfig();
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, QString());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
    }

    static QString KeyPath() { return QLatin1String(MakerRegistryKey) + QStringLiteral("\\Auto DB Backup"); }

    // The values below the key, as "Name=value" lines in the order written.
    static QStringList RegistryValues()
    {
        TRegistry reg(KEY_READ);
        QStringList names, lines;
        if (!reg.OpenKeyReadOnly(KeyPath()))
            return lines;
        reg.GetValueNames(names);
        for (const QString& n : names)
            lines << n + QLatin1Char('=') +
                         (reg.GetDataType(n) == rdString ? reg.ReadString(n) : QString::number(reg.ReadInteger(n)));
        return lines;
    }

    QString Folder(const QString& aName) const { return FTemp.filePath(aName) + QLatin1Char('/'); }

    QTemporaryDir FTemp;
};

TEST_F(BackupRestoreSetupTest, FirstStartBacksUpDailyIntoTheBackupFolder)
{
    const QString backup = FTemp.filePath("docs") + QStringLiteral("/Fenwold/Backup/");
    ASSERT_EQ(GetBackupFolder(), backup);

    TBackupRestoreSetup fresh(nullptr);
    EXPECT_TRUE(fresh.AutoBackup());
    EXPECT_EQ(fresh.BackUpFrequency(), 1);
    EXPECT_EQ(fresh.LastBackupDir(), backup);

    TBackupRestoreSetup s(nullptr);
    s.SetAutoBackup(false);
    s.SetBackUpFrequency(30);
    TMemIniFile ini;
    s.LoadSettings(ini);
    EXPECT_TRUE(s.AutoBackup());
    EXPECT_EQ(s.BackUpFrequency(), 1);
    EXPECT_EQ(s.LastBackupDir(), backup);
    EXPECT_EQ(s.AutoUpdateBackupDir(), backup);
    EXPECT_TRUE(QDir(backup).exists());   // made on loading
}

TEST_F(BackupRestoreSetupTest, SavesExactlyTheFourRegistryValuesAndReadsThemBack)
{
    const QString autoDir = Folder("auto");
    const QString lastDir = Folder("last");
    {
        TBackupRestoreSetup s(nullptr);
        s.SetAutoBackup(false);
        s.SetBackUpFrequency(0);
        s.SetAutoUpdateBackupDir(FTemp.filePath("auto"));   // the separator is added
        s.SetLastBackupDir(lastDir);
        TMemIniFile ini;
        s.SaveSettings(ini);
        EXPECT_TRUE(ini.Text().trimmed().isEmpty()) << ini.Text().toStdString();
    }
    EXPECT_EQ(RegistryValues(), QStringList({"BackupPath=" + autoDir, "LastBackupDir=" + lastDir, "AutoBackup=0",
                                             "Frequency=0"}));

    TBackupRestoreSetup s(nullptr);
    TMemIniFile ini;
    s.LoadSettings(ini);
    EXPECT_FALSE(s.AutoBackup());
    EXPECT_EQ(s.BackUpFrequency(), 0);   // every close backs up
    EXPECT_EQ(s.AutoUpdateBackupDir(), autoDir);
    EXPECT_EQ(s.LastBackupDir(), lastDir);
    EXPECT_TRUE(QDir(autoDir).exists());
}

TEST_F(BackupRestoreSetupTest, LegacyINIValuesRuleUntilSavedOnce)
{
    {
        TRegistryIniFile reg(KeyPath());
        reg.WriteBool(QString(), "AutoBackup", true);
        reg.WriteInteger(QString(), "Frequency", 7);
    }
    TMemIniFile ini;
    ini.SetText("[Backup]\r\nAutoBackup=0\r\nFrequency=30\r\nBackupRestoreDir=/x/\r\nLocalFTPDir=/y/\r\n"
                "Keep=1\r\n[Main]\r\nLastBackupDir=/z/\r\nOther=2\r\n");
    TBackupRestoreSetup s(nullptr);
    s.LoadSettings(ini);
    EXPECT_FALSE(s.AutoBackup());
    EXPECT_EQ(s.BackUpFrequency(), 30);

    s.SaveSettings(ini);
    for (const auto& [section, key] : {std::pair{"Backup", "AutoBackup"}, {"Backup", "Frequency"},
                                       {"Backup", "BackupRestoreDir"}, {"Backup", "LocalFTPDir"},
                                       {"Main", "LastBackupDir"}})
        EXPECT_FALSE(ini.ValueExists(section, key)) << section << "/" << key;
    EXPECT_TRUE(ini.ValueExists("Backup", "Keep"));
    EXPECT_TRUE(ini.ValueExists("Main", "Other"));

    TBackupRestoreSetup again(nullptr);
    again.LoadSettings(ini);   // now the registry's values
    EXPECT_FALSE(again.AutoBackup());
    EXPECT_EQ(again.BackUpFrequency(), 30);
}

TEST_F(BackupRestoreSetupTest, FoldersThatCannotBeUsedFallBackToTheBackupFolder)
{
    // A plain file where a folder should be: it neither exists as a folder
    // nor can be created.
    const QString blocker = FTemp.filePath("blocker");
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        TRegistryIniFile reg(KeyPath());
        reg.WriteString(QString(), "BackupPath", blocker + "/sub");
        reg.WriteString(QString(), "LastBackupDir", blocker + "/other");
    }
    TBackupRestoreSetup s(nullptr);
    TMemIniFile ini;
    s.LoadSettings(ini);
    EXPECT_EQ(s.AutoUpdateBackupDir(), GetBackupFolder());
    EXPECT_EQ(s.LastBackupDir(), GetBackupFolder());

    // A folder set later that cannot be written is replaced when read.
    s.SetAutoUpdateBackupDir(blocker + "/sub");
    EXPECT_EQ(s.AutoUpdateBackupDir(), GetBackupFolder());
}

TEST_F(BackupRestoreSetupTest, RegisteredAsBackupRestore)
{
    RegisterSettingsClasses();
    EXPECT_NE(GetConfigAs<TBackupRestoreSetup>("BackupRestore"), nullptr);
}

}  // namespace
