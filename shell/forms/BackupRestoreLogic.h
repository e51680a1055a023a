#pragma once
// The decisions of the backup and restore windows, kept free of widgets:
// the texts they show, which controls are enabled or shown, the file names
// they derive, and the check of a restore's inputs. The windows
// (BackupData.h, RestoreData.h) only move values between these and their
// controls.
//
//     TBackupControlsState s = BackupControlsState(false, true, "a", "b");
//     // s.BackupEnabled is false: the two passwords differ
#include <QString>
#include <QtGlobal>

#include <functional>

// ------------------------------------------------------------------- backup

// The uncompressed size of the database: up to 1,000,000 bytes "%.1f k" of
// the size / 1024, above that "%.1f MB" of the size / 1,048,576.
QString DatabaseSizeText(qint64 aBytes);

// What the backup window enables and shows.
struct TBackupControlsState
{
    bool PathEnabled = false;
    bool EncryptEnabled = false;
    bool PasswordsEnabled = false;
    bool BackupEnabled = false;
    bool CloseEnabled = false;
    bool CancelVisible = false;
};
// While busy only Cancel works (and shows); otherwise the path, "Encrypt"
// and Close are enabled, the passwords only with "Encrypt" ticked, and
// "&Backup" only without "Encrypt" or with both passwords equal and not
// empty.
TBackupControlsState BackupControlsState(bool aBusy, bool aEncrypt, const QString& aPassword1,
                                         const QString& aPassword2);

// The archive name of a typed path: its extension becomes ".ZIP" (a ".zip"
// typed in any case is kept as typed, so the file the agent sees listed is
// the one written); surrounding blanks are dropped.
QString BackupTargetFileName(const QString& aTyped);

// The archives of the manual and automatic backups are named after this.
inline constexpr char BackupBaseFileName[] = "PELX Backup";
// "%s%s%s.zip": aFolder (a trailing '/' added when missing), "PELX Backup",
// aNumber ("" for the name without number, "1" to "10").
QString AutoBackupFileName(const QString& aFolder, const QString& aNumber);

// The refusal of a folder where no file can be made.
QString BackupFolderNotWritableMessage(const QString& aFolder);

// "Line %.0n": the count with thousands separators.
QString BackupLineText(int aLines);
// A percentage with one trimmed decimal and "%" ("12.5%", "100%").
QString BackupPercentText(double aPercent);

// ------------------------------------------------------------------ restore

// What the restore window does about the existing database (the order of
// its "Database Action" box).
enum TRestoreDBAction
{
    rdaOverwrite = 0,
    rdaNewName = 1,
};

// The name a new database may be given: a plain file name of a letter and
// at least one more letter or digit, optionally one "." and letters or
// digits ("Clients2", "Clients2.FDB"); never a path or "..".
bool IsValidNewDatabaseName(const QString& aName);
// The same rule as a regular expression for an input validator (whole text).
QString NewDatabaseNamePattern();
// The preset of the new name: the file name of aClientDB up to its first
// full stop ("/data/PELXClientData.FDB" gives "PELXClientData").
QString DefaultNewDatabaseName(const QString& aClientDB);
// The database a restore writes: for rdaNewName the folder of aClientDB +
// aNewName with the extension ".FDB"; for rdaOverwrite aClientDB itself.
QString RestoreTargetFileName(const QString& aClientDB, TRestoreDBAction aAction, const QString& aNewName);

// The mask that lists the archives matching what was typed into the source
// box: the text + "*.ZIP" (folder names matching the text are added by the
// file search).
QString RestoreSourceMask(const QString& aTyped);
// How many entries the source box lists at most while typing.
inline constexpr int RestoreSourceListMax = 20;

// The check-only run of the restore engine for a source and password: its
// message, empty when the archive can be used.
using TRestoreArchiveCheck = std::function<QString(const QString& aSource, const QString& aPassword)>;

// What the restore window shows after a check of its inputs.
struct TRestoreInputState
{
    QString FileError;           // empty: no error
    bool SourceExists = false;   // the source text is drawn red when false
    bool ErrorRowVisible = false;
    bool WarningVisible = false;     // the data-loss warning
    bool OverwriteVisible = false;   // the "Overwrite Existing Database" box
    bool NewNameVisible = false;
    bool ProgressRowsVisible = false;   // step and action
    bool RestoreVisible = false;
    bool RestoreEnabled = false;
};

// The check of the restore window's inputs. The file error is:
// - for an existing file without the extension ".ZIP": "Source file must be
//   a ZIP file create by QOR" (a bare ".FBK" is refused here although the
//   engine could restore it);
// - for an existing ZIP the message of aCheck (a check-only engine run);
// - for a missing source "Enter the source file name (must be a compressed
//   ZIP file created by QOR)" when nothing is typed, else "Source file does
//   not exist".
// With an error only the error row shows. Without one the warning and the
// overwrite box show for rdaOverwrite, the new name for rdaNewName, and
// "&Restore" is enabled when the source exists and either the overwrite box
// is ticked or a valid new name is given (rdaNewName).
TRestoreInputState CheckRestoreInputs(const QString& aSource, const QString& aPassword, int aAction, bool aOverwrite,
                                      const QString& aNewName, const TRestoreArchiveCheck& aCheck);

// The text of an exception that ended a restore: the message in words; the
// exception's class stays in the trace.
QString RestoreExceptionText(const QString& aMessage);
