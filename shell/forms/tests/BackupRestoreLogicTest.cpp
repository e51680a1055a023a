// The decisions of the backup and restore windows, without widgets.
#include "shell/forms/BackupRestoreLogic.h"

#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(BackupRestoreLogic, DatabaseSizeSwitchesToMegabytesAboveOneMillionBytes)
{
    const struct
    {
        qint64 Bytes;
        const char* Text;
    } cases[] = {
        {0, "0.0 k"},          {1024, "1.0 k"},
        {999999, "976.6 k"},   {1000000, "976.6 k"},   // the boundary still counts in k
        {1000001, "1.0 MB"},   {1048576, "1.0 MB"},
        {52428800, "50.0 MB"}, {5368709120, "5120.0 MB"},   // beyond 32 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(DatabaseSizeText(c.Bytes), c.Text) << c.Bytes;
}

TEST(BackupRestoreLogic, BackupNeedsEqualNonEmptyPasswordsOnlyWhenEncrypting)
{
    const struct
    {
        bool Busy;
        bool Encrypt;
        const char* Password1;
        const char* Password2;
        bool Backup;
        bool Passwords;
    } cases[] = {
        {false, false, "", "", true, false},
        {false, false, "a", "b", true, false},   // the passwords do not matter without "Encrypt"
        {false, true, "secret", "secret", true, true},
        {false, true, "secret", "secreT", false, true},   // case counts
        {false, true, "secret", "", false, true},
        {false, true, "", "", false, true},   // no archive without protection under "Encrypt"
        {true, false, "", "", false, false},
        {true, true, "x", "x", false, false},
    };
    for (const auto& c : cases)
    {
        const TBackupControlsState s = BackupControlsState(c.Busy, c.Encrypt, c.Password1, c.Password2);
        SCOPED_TRACE(testing::Message() << c.Busy << c.Encrypt << c.Password1 << "/" << c.Password2);
        EXPECT_EQ(s.BackupEnabled, c.Backup);
        EXPECT_EQ(s.PasswordsEnabled, c.Passwords);
        EXPECT_EQ(s.PathEnabled, !c.Busy);
        EXPECT_EQ(s.EncryptEnabled, !c.Busy);
        EXPECT_EQ(s.CloseEnabled, !c.Busy);
        EXPECT_EQ(s.CancelVisible, c.Busy);
    }
}

TEST(BackupRestoreLogic, TheArchiveNameGetsTheZipExtension)
{
    const struct
    {
        const char* Typed;
        const char* Archive;
    } cases[] = {
        {"/b/mine", "/b/mine.ZIP"},     {"/b/mine.zip", "/b/mine.zip"},
        {"/b/mine.Zip", "/b/mine.Zip"}, {"/b/mine.fbk", "/b/mine.ZIP"},
        {"/b.d/mine", "/b.d/mine.ZIP"},   // a dot in a folder is no extension
        {"  /b/mine  ", "/b/mine.ZIP"}, {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BackupTargetFileName(c.Typed), c.Archive) << c.Typed;
}

TEST(BackupRestoreLogic, NamesTextsOfTheBackup)
{
    EXPECT_EQ(AutoBackupFileName("/f", "1"), "/f/PELX Backup1.zip");
    EXPECT_EQ(AutoBackupFileName("/f/", "10"), "/f/PELX Backup10.zip");
    EXPECT_EQ(AutoBackupFileName("/f/", ""), "/f/PELX Backup.zip");
    EXPECT_EQ(BackupFolderNotWritableMessage("/ro"),
              "Unable to backup data: Destination directory for backup file is not writable. [path: /ro]");
    EXPECT_EQ(BackupLineText(10), "Line 10");
    EXPECT_EQ(BackupLineText(1234560), "Line 1,234,560");
    EXPECT_EQ(BackupPercentText(12.5), "12.5%");
    EXPECT_EQ(BackupPercentText(33.333), "33.3%");
    EXPECT_EQ(BackupPercentText(100), "100%");
}

TEST(BackupRestoreLogic, ANewDatabaseNameIsAPlainFileName)
{
    const struct
    {
        const char* Name;
        bool Valid;
    } cases[] = {
        {"Clients2", true},    {"Clients2.FDB", true}, {"ab", true},      {"a", false},     {"2Clients", false},
        {"", false},           {"Clients 2", false},   {"ab.", false},    {"a.b.c", false}, {"..", false},
        {"../Clients", false}, {"ab/cd", false},       {"ab.c/d", false},   // the pattern's dot stands for a dot only
        {"/tmp/x", false},     {"ab\\cd", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidNewDatabaseName(c.Name), c.Valid) << c.Name;
}

TEST(BackupRestoreLogic, TheRestoreTargetFollowsTheAction)
{
    const QString live = "/data/PELXClientData.FDB";
    EXPECT_EQ(DefaultNewDatabaseName(live), "PELXClientData");
    EXPECT_EQ(DefaultNewDatabaseName("/da.ta/a.b.c"), "a");
    EXPECT_EQ(RestoreTargetFileName(live, rdaOverwrite, "Other"), live);
    EXPECT_EQ(RestoreTargetFileName(live, rdaNewName, "Restored"), "/data/Restored.FDB");
    EXPECT_EQ(RestoreTargetFileName(live, rdaNewName, "Restored.abc"), "/data/Restored.FDB");
    EXPECT_EQ(RestoreSourceMask("/b/Al"), "/b/Al*.ZIP");
}

TEST(BackupRestoreLogic, TheInputCheckShowsTheErrorOrTheRowsOfTheAction)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto make = [&](const QString& aName) {
        QFile f(dir.filePath(aName));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return f.fileName();
    };
    const QString zip = make("good.zip");
    const QString fbk = make("data.FBK");
    const QString locked = make("locked.ZIP");
    QStringList checked;
    const TRestoreArchiveCheck check = [&](const QString& aSource, const QString& aPassword) {
        checked << aSource;
        return aSource == locked && aPassword != "pw" ? QString("Password is invalid. Unable to continue.") : QString();
    };
    const QString enterName = "Enter the source file name (must be a compressed ZIP file created by PELX)";
    const struct
    {
        QString Source;
        QString Password;
        int Action;
        bool Overwrite;
        QString NewName;
        QString Error;
        bool Warning;
        bool NewNameRow;
        bool Enabled;
    } cases[] = {
        {"", "", rdaOverwrite, true, "", enterName, false, false, false},
        {"   ", "", rdaOverwrite, true, "", enterName, false, false, false},
        {dir.filePath("gone.zip"), "", rdaOverwrite, true, "", "Source file does not exist", false, false, false},
        {fbk, "", rdaOverwrite, true, "", "Source file must be a ZIP file created by PELX", false, false, false},
        {locked, "", rdaOverwrite, true, "", "Password is invalid. Unable to continue.", false, false, false},
        {locked, "pw", rdaOverwrite, true, "", "", true, false, true},
        {zip, "", rdaOverwrite, false, "", "", true, false, false},   // the data loss is not confirmed
        {zip, "", rdaOverwrite, true, "", "", true, false, true},
        {zip, "", rdaNewName, false, "Restored", "", false, true, true},
        {zip, "", rdaNewName, true, "", "", false, true, false},
        {zip, "", rdaNewName, true, "../Restored", "", false, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Source.toStdString() << " action " << c.Action << " "
                                        << c.NewName.toStdString());
        const TRestoreInputState s = CheckRestoreInputs(c.Source, c.Password, c.Action, c.Overwrite, c.NewName, check);
        EXPECT_EQ(s.FileError, c.Error);
        const bool ok = c.Error.isEmpty();
        EXPECT_EQ(s.ErrorRowVisible, !ok);
        EXPECT_EQ(s.WarningVisible, c.Warning);
        EXPECT_EQ(s.OverwriteVisible, c.Warning);
        EXPECT_EQ(s.NewNameVisible, c.NewNameRow);
        EXPECT_EQ(s.ProgressRowsVisible, ok);
        EXPECT_EQ(s.RestoreVisible, ok);
        EXPECT_EQ(s.RestoreEnabled, c.Enabled);
    }
    // Only existing ZIP files go to the engine's check.
    EXPECT_FALSE(checked.contains(fbk));
    EXPECT_FALSE(checked.contains(dir.filePath("gone.zip")));
    EXPECT_TRUE(checked.contains(zip));
}

}   // namespace
