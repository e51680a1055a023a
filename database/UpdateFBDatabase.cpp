#include "database/UpdateFBDatabase.h"

#include "core/FileUtils.h"
#include "core/NumberRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "database/FBBackupRestore.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStorageInfo>

#include <cerrno>

namespace {

// The first schema version the update can take (upgrade step 1073).
constexpr int MinUpdatableVersion = 1073;

int ReadVersionWithOwnLibrary(const QString& aDatabase, const QString& aUserName, const QString& aPassword)
{
    TFBConnection conn(aDatabase, aUserName.isEmpty() ? QStringLiteral("SYSDBA") : aUserName, aPassword);
    conn.Connect();
    int version = 0;
    {
        TFBTransaction tx(conn);
        TFBStatement st(conn, &tx);
        st.SetSQL(QStringLiteral("Select Max(Version_ID) from VersionInfo"));
        st.Open();
        if (!st.Eof() && !st.Field(0).IsNull())
            version = st.Field(0).AsInteger();
    }
    conn.Disconnect();
    return version;
}

QString BackupWithOwnLibrary(const QString& aDatabase, QString& aBackupFile, const QString& aUserName,
                             const QString& aPassword)
{
    TFBBackupData backup;
    backup.SetCompressBackup(false);
    backup.SetDBUserName(aUserName);
    backup.SetDBPassword(aPassword);
    QString msg;
    backup.BackupData(aDatabase, aBackupFile, {}, msg);
    aBackupFile = backup.DestFileName();
    // A failure collected rather than stopping (a cancel) is a failure too.
    if (msg.isEmpty() && !backup.Errors().isEmpty())
        msg = backup.Errors().join(QStringLiteral("\r\n"));
    return msg;
}

qint64 FileSystemFreeSpace(const QString& aFolder)
{
    const QStorageInfo info(aFolder);
    return info.isValid() ? info.bytesAvailable() : -1;
}

}  // namespace

TUpdateFBDatabase::TUpdateFBDatabase(const TODSUpdateContext& aContext) : FContext(aContext) {}

TUpdateFBDatabase::~TUpdateFBDatabase() = default;

QString TUpdateFBDatabase::CommandLineHelp()
{
    return QStringLiteral(
               "\r\nCommand Line Options:\r\n  %1 - database name\r\n  %2 - DB user name\r\n  %3 - DB password \r\n"
               "  %4 - do not copy database to a new file")
        .arg(QStringLiteral("/DB"), QStringLiteral("/UserName"), QStringLiteral("/Password"), QStringLiteral("/NoCopy"));
}

QString TUpdateFBDatabase::OldLibraryMissingText(const QString& aDatabase, const QString& aODSVersion)
{
    const QString ods = aODSVersion.isEmpty() ? QString() : QStringLiteral(" (on-disk structure %1)").arg(aODSVersion);
    return QStringLiteral(
               "The client database (\"%1\") was written by an older version of the database software%2. This "
               "version of PELX uses Firebird 3, which cannot read that file, and the older database library needed to "
               "convert it is not installed on this computer. The database has not been changed.\r\n\r\nTo bring "
               "your data over, make a backup with the older version of PELX (File/Backup) and restore that backup "
               "here (File/Restore).")
        .arg(aDatabase, ods);
}

QString TUpdateFBDatabase::RenamedDatabaseName(const QString& aDBName)
{
    const QFileInfo fi(aDBName);
    const QString stem = fi.path() + QLatin1Char('/') + fi.completeBaseName();
    for (int n = 1;; ++n)
    {
        const QString name = stem + QStringLiteral("_%1.FDB").arg(n);
        if (!QFileInfo::exists(name))
            return name;
    }
}

bool TUpdateFBDatabase::HasErrors(QString& aTitle, QString& aErrorMsg) const
{
    aTitle.clear();
    aErrorMsg.clear();
    if (!QFileInfo::exists(FDBName))
    {
        aTitle = QStringLiteral("Client Database not Found");
        aErrorMsg = QStringLiteral("Unable to update database: the client database (\"%1\") was not located.").arg(FDBName);
        return true;
    }
    const qint64 size = GetFileSizeByName(FDBName);
    if (size < 0)
    {
        aTitle = QStringLiteral("Client Database Size Unknown");
        aErrorMsg = QStringLiteral("Unable to determine the client database size (\"%1\") .").arg(FDBName);
        return true;
    }
    const QString folder = QFileInfo(FDBName).absolutePath();
    const qint64 free = FContext.FreeSpace ? FContext.FreeSpace(folder) : FileSystemFreeSpace(folder);
    if (free < 0)
    {
        aTitle = QStringLiteral("Unable to Access Free Space");
        aErrorMsg = QStringLiteral("Unable to access the free space on the hard drive. Windows call failed. (Last Error: %1)")
                        .arg(qt_error_string(errno));
        return true;
    }
    if (free < 3 * size)
    {
        aTitle = QStringLiteral("Insufficient Disk Space to Update Database");
        aErrorMsg = QStringLiteral("There is insufficient disk space to update the database. (Client database size: "
                                   "%1.; Hard drive space available: %2)")
                        .arg(FormatByteSize(size), FormatByteSize(free));
        return true;
    }
    if (!FContext.CanLoadOldLibrary)
    {
        aTitle = QStringLiteral("Older Database Library Not Installed");
        aErrorMsg = OldLibraryMissingText(FDBName, FContext.ODSVersion);
        return true;
    }
    return false;
}

QString TUpdateFBDatabase::UpdateDB(const std::function<void(const QString&)>& aOnStatus)
{
    auto status = [&](const QString& aText) {
        if (aOnStatus)
            aOnStatus(aText);
    };
    if (!FContext.CanLoadOldLibrary)
        return OldLibraryMissingText(FDBName, FContext.ODSVersion);

    // The temporary backup file goes whatever happens.
    QString backupFile;
    struct TCleanup
    {
        QString* File;
        ~TCleanup()
        {
            if (!File->isEmpty() && QFileInfo::exists(*File))
                QFile::remove(*File);
        }
    } cleanup{&backupFile};

    try
    {
        const QString tempName = CreateTempFileName(QStringLiteral("DB_"));
        if (tempName.isEmpty())
            return QStringLiteral("Unable to create a temporary file in %1.").arg(GetTempFolder());
        QFile::remove(tempName);
        backupFile = QFileInfo(tempName).path() + QLatin1Char('/') + QFileInfo(tempName).completeBaseName() +
                     QStringLiteral(".FBK");

        status(QStringLiteral("Checking database version"));
        const int version = FContext.ReadSchemaVersion ? FContext.ReadSchemaVersion(FDBName, FDBUserName, FDBPassword)
                                                       : ReadVersionWithOwnLibrary(FDBName, FDBUserName, FDBPassword);
        status(QStringLiteral("Database version: ") + QString::number(version));
        if (version < MinUpdatableVersion)
            return QStringLiteral("Database version is out of range (%1) and cannot be updated.").arg(version);

        status(QStringLiteral("Backing up database"));
        if (!IsFolderWritable(GetTempFolder()))
            return QStringLiteral("%1 [path: %2]")
                .arg(QStringLiteral("Unable to backup data: Destination directory for backup file is not writable."),
                     GetTempFolder());
        const QString msg = FContext.BackupWithOldLibrary
                                ? FContext.BackupWithOldLibrary(FDBName, backupFile, FDBUserName, FDBPassword)
                                : BackupWithOwnLibrary(FDBName, backupFile, FDBUserName, FDBPassword);
        if (!msg.isEmpty())
            return QStringLiteral("An error occurred in attempting to backup the database: ") + msg;
        status(QStringLiteral("Database backed up to: ") + backupFile);

        const QString newName = RenamedDatabaseName(FDBName);
        if (!FNoCopy)
        {
            status(QStringLiteral("Renaming database from \"%1\" to \"%2\"").arg(FDBName, newName));
            QFile file(FDBName);
            if (!file.rename(newName))
                return QStringLiteral("Unable to rename database file \"%1\" to \"%2\": %3")
                    .arg(FDBName, newName, file.errorString());
            status(QStringLiteral("Database renamed \"%1\" to \"%2\"").arg(FDBName, newName));
        }

        status(QStringLiteral("Restoring backup to updated version to new ODS version"));
        if (FContext.SwitchToLatestLibrary)
            FContext.SwitchToLatestLibrary();

        TFBRestoreData restore;
        restore.SetSourceFileName(backupFile);
        restore.SetDBUserName(FDBUserName);
        restore.SetDBPassword(FDBPassword);
        restore.SetDatabaseAction(draBackupExisting);
        restore.SetDestFileName(FDBName);
        restore.SetUi(FUi);
        QString restoreMsg;
        restore.Execute(false, restoreMsg);
        if (!restore.Success() || !restore.Errors().isEmpty())
            return QStringLiteral("An error occurred in attempting to restore the database: ") +
                   (restore.Errors().isEmpty() ? restoreMsg : restore.Errors().join(QStringLiteral("\r\n")));
    }
    catch (const Exception& e)
    {
        return e.Message();
    }
    status(QStringLiteral("Database updated to newest ODS version"));
    return QString();
}

void TDatabaseUpdateLog::Add(const QString& aStatus)
{
    FLines << QStringLiteral("%1 -  %2").arg(QLocale::system().toString(DateTimeToQDateTime(Now()), QLocale::ShortFormat),
                                            aStatus);
}

QString TDatabaseUpdateLog::Save(const QString& aFolder) const
{
    if (FLines.isEmpty())
        return QString();
    QString folder = aFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    QString name = folder + QStringLiteral("Database Update Log.txt");
    if (QFileInfo::exists(name))
    {
        QString pattern = folder;
        pattern.replace(QLatin1Char('%'), QStringLiteral("%%"));
        name = GetUniqueFileName(pattern + QStringLiteral("Database Update Log%d.txt"));
    }
    QFile f(name);
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return QString();
    f.write(FLines.join(QStringLiteral("\r\n")).toLocal8Bit() + "\r\n");
    return f.error() == QFile::NoError ? name : QString();
}
