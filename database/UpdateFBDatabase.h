#pragma once
// On-disk-structure update of the client database: a database written by
// the older Firebird library (on-disk structure 10.1 or 11) is backed up
// with that library and restored with the Firebird 3 library (structure
// 12.0). The old file stays on disk under a numbered name.
//
// Firebird 3 cannot open the older structures and this system ships no
// older client library. What the data access layer and the library
// settings know comes in through TODSUpdateContext; without an older
// library the update stops before touching anything and explains that a
// backup made by the older program has to be restored instead.
#include <QString>
#include <QStringList>
#include <functional>

class IBackupRestoreUi;

// What the update needs of the data access layer and of the client library
// settings.
struct TODSUpdateContext
{
    // The client library of the older structure can be loaded.
    bool CanLoadOldLibrary = false;
    // The structure version of the database ("10.1", "11.2"); for the
    // explanation only.
    QString ODSVersion;
    // Max(Version_ID) of VersionInfo (0 without rows), read through the
    // older library; raises on connection failures. Empty: read through
    // this program's own library.
    std::function<int(const QString& aDatabase, const QString& aUserName, const QString& aPassword)> ReadSchemaVersion;
    // Firebird backup of aDatabase into aBackupFile through the older
    // library; returns the failure text, empty on success, and puts the
    // file actually written into aBackupFile. Empty: a TFBBackupData
    // without compression (this program's own library).
    std::function<QString(const QString& aDatabase, QString& aBackupFile, const QString& aUserName,
                          const QString& aPassword)>
        BackupWithOldLibrary;
    // Switches the client library setting to the Firebird 3 library (from
    // then on every connection uses it).
    std::function<void()> SwitchToLatestLibrary;
    // Free bytes available to the user in aFolder; negative when it cannot
    // be read. Empty: the file system is asked.
    std::function<qint64(const QString& aFolder)> FreeSpace;
};

class TUpdateFBDatabase
{
public:
    explicit TUpdateFBDatabase(const TODSUpdateContext& aContext = {});
    ~TUpdateFBDatabase();
    TUpdateFBDatabase(const TUpdateFBDatabase&) = delete;
    TUpdateFBDatabase& operator=(const TUpdateFBDatabase&) = delete;

    const QString& DBName() const { return FDBName; }
    void SetDBName(const QString& aValue) { FDBName = aValue; }
    const QString& DBUserName() const { return FDBUserName; }
    void SetDBUserName(const QString& aValue) { FDBUserName = aValue; }
    const QString& DBPassword() const { return FDBPassword; }
    void SetDBPassword(const QString& aValue) { FDBPassword = aValue; }
    // Keep the old file in place instead of renaming it (switch "/NoCopy").
    void SetNoCopy(bool aValue) { FNoCopy = aValue; }
    // Where the restore asks its questions (message boxes, retry dialog).
    void SetUi(IBackupRestoreUi* aUi) { FUi = aUi; }
    TODSUpdateContext& Context() { return FContext; }

    // True when the update cannot run; aTitle and aErrorMsg say why. Checks
    // the file, its size, the free space (three times the file size) and
    // the older client library.
    bool HasErrors(QString& aTitle, QString& aErrorMsg) const;
    // Runs the update; empty on success, otherwise the failure text. Each
    // step is reported to aOnStatus (may be empty).
    QString UpdateDB(const std::function<void(const QString&)>& aOnStatus = {});

    // The command-line switches of the update.
    static QString CommandLineHelp();
    // The explanation given when the older client library is missing.
    static QString OldLibraryMissingText(const QString& aDatabase, const QString& aODSVersion);
    // The first free name DBName with its extension replaced by "_%d.FDB".
    static QString RenamedDatabaseName(const QString& aDBName);

private:
    QString FDBName;
    QString FDBUserName;
    QString FDBPassword;
    bool FNoCopy = false;
    TODSUpdateContext FContext;
    IBackupRestoreUi* FUi = nullptr;
};

// The log of an update run: "<date time> -  <status>" lines, saved as
// "Database Update Log.txt" (or the first free "Database Update Log<n>.txt")
// in a folder.
class TDatabaseUpdateLog
{
public:
    void Add(const QString& aStatus);
    const QStringList& Lines() const { return FLines; }
    // Writes the lines into aFolder; the file written, empty when there
    // were no lines or the file could not be written.
    QString Save(const QString& aFolder) const;

private:
    QStringList FLines;
};
