#include "database/FBBackupRestore.h"

#include "core/AgentSetup.h"
#include "core/Config.h"
#include "core/FileUtils.h"
#include "core/INIFileConfig.h"
#include "core/NumberRoutines.h"
#include "core/SystemInfo.h"
#include "core/Tracing.h"
#include "core/types/AnsiText.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBServiceProcess.h"
#include "platform/fb/FBServices.h"
#include "platform/trace/Trace.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <limits>
#include <memory>

PELX_DECLARE_EXCEPTION(EZipError, Exception)

const std::array<QLatin1String, 4> BackupRestoreStepCaptions = {
    QLatin1String("Step 1 of 2"), QLatin1String("Step 2 of 2"), QLatin1String("Step 1 of 2"),
    QLatin1String("Step 2 of 2")};
const std::array<QLatin1String, 4> BackupRestoreActionCaptions = {
    QLatin1String("Backup Database"), QLatin1String("Compressing Backup"), QLatin1String("Decompressing Backup"),
    QLatin1String("Restore Backup")};
const std::array<QLatin1String, 2> DatabaseRestoreActionCaptions = {QLatin1String("Overwrite Existing Database"),
                                                                    QLatin1String("Change Database Name")};

namespace {

const QString ProgramShortName = QStringLiteral("QOR");
const QString MsgDatabaseExists = QStringLiteral("Database file already exists. Unable to restore database.");

void Trace(const QString& aText)
{
    if (TracingOn)
        TTrace::Instance().Send(aText);
}

// Runs a backup or restore (aWork, given the services object) in the child
// program, so that an engine failure cannot end this program; in this
// process's own engine only when the child program is missing (a copy of
// the program without it).
template <class F>
bool RunServiceWork(const TFBServiceLogin& aLogin, F&& aWork)
{
    const QString worker = TFBServiceProcess::WorkerProgram();
    if (!worker.isEmpty())
    {
        TFBServiceProcess services(aLogin, worker);
        return aWork(services);
    }
    Trace(QStringLiteral("pelx-fbservice not found: the engine's work runs in this process"));
    TFBServices services(aLogin);
    return aWork(services);
}

QString SystemErrorText()
{
    return qt_error_string(errno);
}

// The extension with its dot ("" when there is none), as the file name's
// last dot gives it.
QString FileExt(const QString& aPath)
{
    const QString suffix = QFileInfo(aPath).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix;
}

QString FolderOf(const QString& aPath)
{
    return QFileInfo(aPath).absolutePath() + QLatin1Char('/');
}

QString ChangeFileExt(const QString& aPath, const QString& aExt)
{
    const QFileInfo fi(aPath);
    return fi.path() + QLatin1Char('/') + fi.completeBaseName() + aExt;
}

bool Exists(const QString& aPath)
{
    const QFileInfo fi(aPath);
    return fi.exists() || fi.isSymLink();
}

void RemoveIfExists(const QString& aPath)
{
    if (!aPath.isEmpty() && Exists(aPath))
        QFile::remove(aPath);
}

// An archive entry name that stays in the folder it is extracted into: a
// plain file name, no folder part, no drive, not "." or "..".
bool IsPlainEntryName(const QString& aName)
{
    return !aName.isEmpty() && !aName.contains(QLatin1Char('/')) && !aName.contains(QLatin1Char('\\')) &&
           !aName.contains(QLatin1Char(':')) && aName != QLatin1String(".") && aName != QLatin1String("..");
}

QString ZipErrorText(zip_error_t* aError)
{
    return QString::fromLocal8Bit(zip_error_strerror(aError));
}

// A new name in aTarget's folder for building its successor: it never
// names an existing file.
QString RestoreWorkName(const QString& aTarget)
{
    const QFileInfo fi(aTarget);
    const QString stem = FolderOf(aTarget) + fi.completeBaseName() + QStringLiteral(".restoring");
    QString name = stem + FileExt(aTarget);
    for (int i = 1; Exists(name); ++i)
        name = stem + QString::number(i) + FileExt(aTarget);
    return name;
}

// Renames one numbered copy; see RotateBackupFiles.
void RenameBackup(const QString& aSource, const QString& aTarget, bool aCancelOnError, QStringList& aErrors)
{
    if (!Exists(aSource))
        throw EOSError(QStringLiteral("Unable to rename file \"%1\": Source file does not exist.").arg(aSource));
    if (Exists(aTarget))
        throw EOSError(QStringLiteral("Unable to rename file \"%1\": Target file already exists.").arg(aTarget));
    QString failure;
    try
    {
        if (!MoveFileReplacing(aSource, aTarget))
            failure = SystemErrorText();
    }
    catch (const Exception& e)
    {
        failure = e.Message();
    }
    if (failure.isEmpty())
        return;
    const QString msg =
        QStringLiteral("Unable to rename backup file \"%1\" to \"%2\": %3").arg(aSource, aTarget, failure);
    if (aCancelOnError)
        throw EOSError(msg);
    aErrors << msg;
}

// The archive open for reading; discarded (never rewritten) at the end.
struct TZipReader
{
    zip_t* Z = nullptr;
    ~TZipReader()
    {
        if (Z)
            zip_discard(Z);
    }
};

struct TZipEntryFile
{
    zip_file_t* F = nullptr;
    ~TZipEntryFile()
    {
        if (F)
            zip_fclose(F);
    }
};

// Progress and cancel state handed to libzip while writing.
struct TZipWriteState
{
    TFBBackupData* Owner;
    std::function<bool(double)> Report;
    bool Cancel = false;
};

}   // namespace

// ------------------------------------------------------------ the work folder

namespace FBBackupRestoreWork {

constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;

// A run's folder and its lock file carry the same fixed-form name;
// nothing else in the work folder is ever removed.
const QRegularExpression RunName(QStringLiteral("^run-[0-9]+-[0-9]+$"));
const QString LockSuffix = QStringLiteral(".lock");
const QString ClaimsName = QStringLiteral("claims");

// The names a run gives the files it begins beside a destination: the
// backup's ".fbk" and the restore's "<name>.restoring[n].<ext>".
const QRegularExpression WorkFileName(QStringLiteral("(\\.fbk|\\.restoring[0-9]*\\.[^./]+)$"),
                                      QRegularExpression::CaseInsensitiveOption);

// aPath as a folder of ours open to us only: made 0700 when missing; an
// existing one must be a real folder (no link) owned by us, and loses any
// rights of others. The reason it cannot be used, empty when it can.
QString MakePrivateFolder(const QString& aPath)
{
    const QByteArray path = QFile::encodeName(aPath);
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return SystemErrorText();
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0)
        return SystemErrorText();
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("it is a link to another place");
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("a file of that name is in the way");
    if (st.st_uid != ::getuid())
        return QStringLiteral("it belongs to another user");
    if ((st.st_mode & 077) != 0 && ::chmod(path.constData(), 0700) != 0)
        return SystemErrorText();
    return QString();
}

// aPath with its folder's links resolved (the file itself need not exist),
// so that two spellings of one place compare equal.
QString ResolvedPath(const QString& aPath)
{
    const QFileInfo fi(aPath);
    const QString folder = QFileInfo(fi.absolutePath()).canonicalFilePath();
    return (folder.isEmpty() ? fi.absolutePath() : folder) + QLatin1Char('/') + fi.fileName();
}

struct TClaim
{
    quint64 Device = 0;   // 0 with Inode 0: the file did not exist yet
    quint64 Inode = 0;
    QString Path;
};

QList<TClaim> ReadClaims(const QString& aRunFolder)
{
    QList<TClaim> claims;
    QFile file(aRunFolder + QLatin1Char('/') + ClaimsName);
    if (!file.open(QIODevice::ReadOnly))
        return claims;
    while (!file.atEnd())
    {
        const QByteArray raw = file.readLine();
        if (!raw.endsWith('\n'))
            continue;   // cut short when the run was killed
        const QString line = QString::fromUtf8(raw.chopped(1));
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() != 3 || parts[2].isEmpty())
            continue;
        claims.append({parts[0].toULongLong(), parts[1].toULongLong(), parts[2]});
    }
    return claims;
}

// Removes a file a dead run had begun, when it is certainly that file: a
// plain file of ours under a work file's name and, when the run noted it,
// the very file it made.
void RemoveClaimedFile(const TClaim& aClaim)
{
    const QByteArray path = QFile::encodeName(aClaim.Path);
    struct stat st = {};
    if (::lstat(path.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::getuid())
        return;
    if ((aClaim.Device != 0 || aClaim.Inode != 0) &&
        (static_cast<quint64>(st.st_dev) != aClaim.Device || static_cast<quint64>(st.st_ino) != aClaim.Inode))
        return;
    if (!WorkFileName.match(QFileInfo(aClaim.Path).fileName()).hasMatch())
        return;
    ::unlink(path.constData());
}

// The folder of a run that is over (its lock is ours): the files it had
// begun elsewhere, then the folder itself.
void RemoveRunFolder(const QString& aRunFolder)
{
    struct stat st = {};
    const QByteArray path = QFile::encodeName(aRunFolder);
    if (::lstat(path.constData(), &st) != 0)
        return;
    if (!S_ISDIR(st.st_mode))
    {
        ::unlink(path.constData());
        return;
    }
    for (const TClaim& claim : ReadClaims(aRunFolder))
        RemoveClaimedFile(claim);
    QDir(aRunFolder).removeRecursively();
}

std::unique_ptr<QLockFile> LockRun(const QString& aRoot, const QString& aRunName)
{
    auto lock = std::make_unique<QLockFile>(aRoot + QLatin1Char('/') + aRunName + LockSuffix);
    // A lock is stale only when its process is gone, never by age: a
    // restore may run for a long time.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

// The run names in the work folder, each once.
QStringList RunNames(const QString& aRoot)
{
    QStringList names;
    const QStringList entries =
        QDir(aRoot).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (QString name : entries)
    {
        if (name.endsWith(LockSuffix))
            name.chop(LockSuffix.size());
        if (RunName.match(name).hasMatch() && !names.contains(name))
            names << name;
    }
    return names;
}

// The files runs that are still going have begun beside their
// destinations.
QStringList LiveClaims()
{
    QStringList paths;
    const QString root = BackupWorkFolder();
    if (root.isEmpty())
        return paths;
    for (const QString& name : RunNames(root))
    {
        const QString folder = root + QLatin1Char('/') + name;
        if (LockRun(root, name))
        {
            RemoveRunFolder(folder);   // over after all
            continue;
        }
        for (const TClaim& claim : ReadClaims(folder))
            paths << ResolvedPath(claim.Path);
    }
    return paths;
}

}   // namespace FBBackupRestoreWork

// One backup or restore's own folder in the work folder, locked while the
// run lasts so that no other program's clean-up takes it; removed at its
// end. Files the run begins elsewhere are noted in it (Claim) so that they
// can be found if the run is killed.
class TBackupWorkRun
{
public:
    TBackupWorkRun()
    {
        using namespace FBBackupRestoreWork;
        const QString root = BackupWorkFolder();
        if (root.isEmpty())
            return;
        static std::atomic<int> counter{0};
        for (int attempt = 0; attempt < 100 && FFolder.isEmpty(); ++attempt)
        {
            const QString name = QStringLiteral("run-%1-%2").arg(QCoreApplication::applicationPid()).arg(++counter);
            std::unique_ptr<QLockFile> lock = LockRun(root, name);
            if (!lock)
                continue;
            const QString folder = root + QLatin1Char('/') + name;
            RemoveRunFolder(folder);   // an earlier process with our id was killed
            if (::mkdir(QFile::encodeName(folder).constData(), 0700) != 0)
            {
                FProblem = SystemErrorText();
                continue;
            }
            FLock = std::move(lock);
            FFolder = folder;
        }
    }
    ~TBackupWorkRun()
    {
        if (!FFolder.isEmpty())
            QDir(FFolder).removeRecursively();
    }
    TBackupWorkRun(const TBackupWorkRun&) = delete;
    TBackupWorkRun& operator=(const TBackupWorkRun&) = delete;

    bool IsValid() const { return !FFolder.isEmpty(); }
    // Why the run has no folder (the system's reason), when it has none.
    const QString& Problem() const { return FProblem; }
    QString FilePath(const QString& aName) const { return FFolder + QLatin1Char('/') + aName; }

    // Notes aPath, a work file this run begins outside its folder. A file
    // that exists already is noted with its identity, so that only that
    // very file is ever removed for this run.
    void Claim(const QString& aPath)
    {
        if (!IsValid())
            return;
        const QString path = FBBackupRestoreWork::ResolvedPath(aPath);
        struct stat st = {};
        quint64 device = 0;
        quint64 inode = 0;
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0)
        {
            device = static_cast<quint64>(st.st_dev);
            inode = static_cast<quint64>(st.st_ino);
        }
        QFile claims(FilePath(FBBackupRestoreWork::ClaimsName));
        if (claims.open(QIODevice::WriteOnly | QIODevice::Append, FBBackupRestoreWork::OwnerOnly))
        {
            claims.write(QStringLiteral("%1\t%2\t%3\n").arg(device).arg(inode).arg(path).toUtf8());
            claims.flush();
        }
    }

private:
    std::unique_ptr<QLockFile> FLock;
    QString FFolder;
    QString FProblem;
};

QString BackupWorkFolder(QString* aError)
{
    // The user's own cache folder: in the shared temporary folder another
    // local user could take the name first and stop every restore.
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    const QString folder = cache.isEmpty() ? QString() : cache + QStringLiteral("/Fenwold/PELXWork");
    QString problem;
    if (folder.isEmpty())
        problem = QStringLiteral("the user has no cache folder (HOME is not set)");
    else if (!QDir().mkpath(QFileInfo(folder).absolutePath()))
        problem = QStringLiteral("its parent folder cannot be made");
    else
        problem = FBBackupRestoreWork::MakePrivateFolder(folder);
    if (problem.isEmpty())
        return folder;
    if (aError)
        *aError = QStringLiteral("The work folder for backups and restores, \"%1\", cannot be used: %2. Remove or "
                                 "rename what is in its place, or make the folder yourself (readable by you only), "
                                 "then try again.")
                      .arg(folder, problem);
    return QString();
}

void RemoveStaleBackupWork()
{
    using namespace FBBackupRestoreWork;
    const QString root = BackupWorkFolder();
    if (root.isEmpty())
        return;
    for (const QString& name : RunNames(root))
        if (std::unique_ptr<QLockFile> lock = LockRun(root, name))
            RemoveRunFolder(root + QLatin1Char('/') + name);
}

// ------------------------------------------------------------- TFBBackupRestore

TFBBackupRestore::TFBBackupRestore()
{
    // The local database account of the connection settings.
    if (TINIFileConfig* config = GetINIFileConfig())
    {
        FDBUserName = config->ConnSettings().DBLocal().LocalDBUserName();
        FDBPassword = config->ConnSettings().DBLocal().LocalDBPassword();
    }
}

TFBBackupRestore::~TFBBackupRestore() = default;

QString TFBBackupRestore::BackupBaseName(const QString& aPath)
{
    QString base = QFileInfo(aPath).completeBaseName();
    while (!base.isEmpty() && base.back().isDigit() && base.back().unicode() < 128)
        base.chop(1);
    return base;
}

bool TFBBackupRestore::Progress(TBackupRestoreStepType aStep, const QString& aFileName, double aPercent)
{
    bool cancel = false;
    if (FOnProgress)
        FOnProgress(this, aStep, aFileName, aPercent, cancel);
    return cancel;
}

void TFBBackupRestore::ShowError(const QString& aTitle, const QString& aText)
{
    if (FUi)
        FUi->ShowError(aTitle, aText);
}

QString TFBBackupRestore::RotateBackupFiles(QString& aErrorMsg)
{
    return RotateNumberedCopies(FolderOf(FDestFileName) + BackupBaseName(FDestFileName), aErrorMsg);
}

QString TFBBackupRestore::RotateDatabaseCopies(QString& aErrorMsg)
{
    return RotateNumberedCopies(FolderOf(FDestFileName) + QFileInfo(FDestFileName).completeBaseName(), aErrorMsg);
}

QString TFBBackupRestore::RotateNumberedCopies(const QString& aPrefix, QString& aErrorMsg)
{
    if (!Exists(FDestFileName))
        return QString();
    const QString& prefix = aPrefix;
    const QString ext = FileExt(FDestFileName);
    auto numbered = [&](int aNumber) { return prefix + QString::number(aNumber) + ext; };

    const QString oldest = numbered(FBackupCount);
    if (Exists(oldest))
    {
        QFile f(oldest);
        if (!f.remove())
        {
            const QString msg = QStringLiteral("Unable to delete backup file \"%1\". [System Message: %2]")
                                    .arg(oldest, f.errorString());
            if (FCancelOnError)
            {
                aErrorMsg = msg;
                return QString();
            }
            FErrors << msg;
        }
    }
    for (int i = FBackupCount - 1; i >= 1; --i)
        if (Exists(numbered(i)))
            RenameBackup(numbered(i), numbered(i + 1), FCancelOnError, FErrors);
    if (FDestFileName.compare(numbered(1), Qt::CaseInsensitive) != 0)
        RenameBackup(FDestFileName, numbered(1), FCancelOnError, FErrors);
    return numbered(1);
}

// ---------------------------------------------------------------- TFBBackupData

TFBBackupData::TFBBackupData() = default;
TFBBackupData::~TFBBackupData() = default;

QString TFBBackupData::CompressionDescrip() const
{
    return QStringLiteral("Compressing Backup File");
}

QString TFBBackupData::ArchiveComment(const QString& aDatabase, const QString& aEntryName)
{
    QString agent;
    if (TAgentSetup* agents = GetConfigAs<TAgentSetup>(QStringLiteral("Agents")))
        agent = agents->GetName();
    const QString date = QLocale::c().toString(DateTimeToQDateTime(Now()), QStringLiteral("MMM dd, yyyy hh:mm"));
    return QStringLiteral("%1 backup data.\r\nDate: %2.\r\nAgent: %3.\r\n%4%5\r\n%6\r\n%7=%8\r\n")
        .arg(ProgramShortName, date, agent, QStringLiteral("DB_NAME:"), aDatabase, GetSystemInfoText(),
             QStringLiteral("BACKUP_FILE"), aEntryName);
}

namespace {

// A new, empty archive file open to its owner only: "PELX_…….ZIP" in the
// run's folder, or in the temporary folder when the archive is to stay there
// (it must outlive the run). Made here, so that the archive never exists
// with wider rights: the ZIP library keeps the rights of the file it
// replaces.
QString TempArchiveName(const TBackupWorkRun& aRun, bool aStays)
{
    if (GetTempFolder().isEmpty())
        throw EOSError(QStringLiteral("unable to get temp path :") + SystemErrorText());
    const QString folder = aStays || !aRun.IsValid() ? GetTempFolder() : aRun.FilePath(QString());
    QTemporaryFile file(folder + QStringLiteral("PELX_XXXXXX.ZIP"));   // made with owner-only rights
    file.setAutoRemove(false);
    if (!file.open())
        throw EOSError(QStringLiteral("unable to create temp file :") + file.errorString());
    return file.fileName();
}

}   // namespace

void TFBBackupData::BackupData(const QString& aSourceFile, const QString& aDestFile,
                               const TProgressEvent& aProgressCallback, QString& aErrorMsg)
{
    TTraceMethod trace(QStringLiteral("TFBBackupData.BackupData"));
    aErrorMsg.clear();
    if (!aSourceFile.isEmpty())
        FSourceFileName = aSourceFile;
    if (!aDestFile.isEmpty())
        FDestFileName = aDestFile;
    FOnProgress = aProgressCallback;
    FCancelled = false;
    FErrors.clear();

    const QString folder = QFileInfo(FDestFileName).absolutePath();
    if (FDestFileName.isEmpty() || !IsFolderWritable(folder))
        throw EOSError(QStringLiteral("Destination directory (%1) not writable").arg(folder));
    FDestFileName =
        folder + QLatin1Char('/') + BackupBaseName(FDestFileName) + QLatin1Char('1') + FileExt(FDestFileName);

    struct TBusy
    {
        IBackupRestoreUi* Ui;
        explicit TBusy(IBackupRestoreUi* aUi) : Ui(aUi)
        {
            if (Ui)
                Ui->SetBusy(true);
        }
        ~TBusy()
        {
            if (Ui)
                Ui->SetBusy(false);
        }
    } busy(FUi);

    // What killed runs left goes first; this run's work is noted in a
    // folder of its own.
    RemoveStaleBackupWork();
    TBackupWorkRun run;

    if (FBackupDestFile)
    {
        try
        {
            RotateBackupFiles(aErrorMsg);
        }
        catch (const Exception& e)
        {
            aErrorMsg = e.Message();
        }
        if (!aErrorMsg.isEmpty())
            return;
    }

    // The Firebird backup file beside the destination. It is the result when
    // not compressed; otherwise it goes once the archive holds it.
    const bool destIsFbk = FileExt(FDestFileName).compare(QLatin1String(".fbk"), Qt::CaseInsensitive) == 0;
    const QString entryName =
        QFileInfo(destIsFbk ? FDestFileName : ChangeFileExt(FDestFileName, QStringLiteral(".fbk"))).fileName();
    // An archive that itself ends in ".fbk" needs the backup file under
    // another name while it is packed.
    const QString fbk = !destIsFbk        ? ChangeFileExt(FDestFileName, QStringLiteral(".fbk"))
                        : FCompressBackup ? RestoreWorkName(FDestFileName)
                                          : FDestFileName;
    Trace(QStringLiteral("Backup file: ") + fbk);
    struct TFbkGuard
    {
        QString File;
        bool Keep = false;
        ~TFbkGuard()
        {
            if (!Keep)
                RemoveIfExists(File);
        }
    } fbkGuard{fbk};
    RemoveIfExists(fbk);
    // Made here with owner-only rights (the backup service writes into the
    // file it finds), and noted so that a killed backup's part goes at the
    // next start.
    {
        const int fd = ::open(QFile::encodeName(fbk).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
    }
    run.Claim(fbk);

    if (!RunServiceBackup(fbk))
    {
        aErrorMsg = FErrors.join(QStringLiteral("\r\n"));
        return;
    }
    if (FCancelled)
    {
        FErrors << QStringLiteral("User cancelled backup.");
        return;
    }
    if (!FCompressBackup)
    {
        fbkGuard.Keep = true;
        FDestFileName = fbk;
        return;
    }

    const QString tempArchive = TempArchiveName(run, FUseTempFile);
    struct TTempGuard
    {
        QString File;
        ~TTempGuard() { RemoveIfExists(File); }
    } tempGuard;
    tempGuard.File = tempArchive;

    const bool completed = Compress(fbk, entryName, tempArchive);
    if (!completed || FCancelled)
    {
        FCancelled = true;
        FErrors << QStringLiteral("User cancelled backup.");
        return;
    }
    if (FCancelOnError && !FErrors.isEmpty())
    {
        FErrors.prepend(QStringLiteral("NOTE: Backup not created."));
        return;
    }
    if (!Exists(tempArchive))
        throw EOSError(QStringLiteral("Unable to create temporary backup file: %1. Last system error: %2")
                           .arg(tempArchive, SystemErrorText()));

    if (FUseTempFile)
    {
        tempGuard.File.clear();
        FDestFileName = tempArchive;
        return;
    }
    if (Exists(FDestFileName) && !QFile::remove(FDestFileName))
    {
        FErrors.prepend(QStringLiteral("Unable to delete existing file: %1\r\nBackup not created").arg(FDestFileName));
        return;
    }
    try
    {
        if (!MoveFileReplacing(tempArchive, FDestFileName))
            FErrors << QStringLiteral(
                           "Unable to Backup Database.\r\nUnable to rename the file %1. %2 does not have the rights to "
                           "rename the file.\r\nLast system error: %3")
                           .arg(tempArchive, ProgramShortName, SystemErrorText());
    }
    catch (const Exception& e)
    {
        FErrors << e.Message();
    }
}

bool TFBBackupData::RunServiceBackup(const QString& aBackupFile)
{
    Trace(QStringLiteral("starting service"));
    if (Progress(bratBackupDB, QString(), 0))
    {
        FCancelled = true;
        return true;
    }
    TFBServiceLogin login;
    login.Server = FRemotePorocal ? FDBServerName : QString();
    if (!FDBUserName.isEmpty())
        login.UserName = FDBUserName;
    login.Password = FDBPassword;

    // A running backup does not stop when the service is left: after a
    // cancel the remaining output is drained (the backup finishes) and the
    // caller deletes the file.
    int lines = 0;
    bool cancelRequested = false;
    try
    {
        RunServiceWork(login, [&](auto& aServices) {
            return aServices.Backup(FSourceFileName, aBackupFile, [&](const QString&, bool&) {
                if (cancelRequested)
                    return;
                ++lines;
                if (FOnBackupProcess && lines % 10 == 0)
                {
                    bool cancel = false;
                    FOnBackupProcess(this, cancel);
                    cancelRequested = cancel;
                }
            });
        });
    }
    catch (const Exception& e)
    {
        FErrors << e.Message();
        Trace(QStringLiteral("Freed DB Backup"));
        return false;
    }
    Trace(QStringLiteral("Freed DB Backup"));
    if (cancelRequested)
        FCancelled = true;
    return true;
}

bool TFBBackupData::Compress(const QString& aBackupFile, const QString& aEntryName, const QString& aArchive)
{
    Trace(QStringLiteral("Starting Zipper"));
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("Encrypt?"), FEncrypt);
    if (Progress(bratCompressing, QString(), 0))
        return false;

    const QString& entryName = aEntryName;
    auto failure = [&](zip_error_t* aError, const char* aOperation) {
        FErrors << QStringLiteral("Failure compressing %1: %2 [Operation: %3; Native Error: %4; Error Code: %5]")
                       .arg(aBackupFile, ZipErrorText(aError), QLatin1String(aOperation))
                       .arg(zip_error_code_system(aError))
                       .arg(zip_error_code_zip(aError));
    };

    int code = 0;
    // The archive file exists, empty and private (TempArchiveName); the
    // archive written replaces it with the same rights.
    zip_t* z = zip_open(QFile::encodeName(aArchive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
    {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        failure(&error, "poOpen");
        zip_error_fini(&error);
        return true;
    }

    zip_source_t* source = zip_source_file(z, QFile::encodeName(aBackupFile).constData(), 0, 0);
    zip_int64_t index = -1;
    if (source)
    {
        index = zip_file_add(z, QFile::encodeName(entryName).constData(), source, ZIP_FL_ENC_GUESS);
        if (index < 0)
            zip_source_free(source);
    }
    bool ok = index >= 0 && zip_set_file_compression(z, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 1) == 0;
    if (ok && FEncrypt && !FPassword.isEmpty())
        ok = zip_file_set_encryption(z, static_cast<zip_uint64_t>(index), ZIP_EM_TRAD_PKWARE,
                                     StringToAnsi(FPassword).constData()) == 0;
    if (ok)
    {
        const QByteArray comment = StringToAnsi(ArchiveComment(FSourceFileName, entryName)).left(65535);
        ok = zip_set_archive_comment(z, comment.constData(), static_cast<zip_uint16_t>(comment.size())) == 0;
    }
    if (!ok)
    {
        failure(zip_get_error(z), "poAdd");
        zip_discard(z);
        return true;
    }

    TZipWriteState state{this, [this](double aPercent) { return Progress(bratCompressing, QString(), aPercent); }};
    zip_register_progress_callback_with_state(
        z, 0.01,
        [](zip_t*, double aProgress, void* aState) {
            auto* s = static_cast<TZipWriteState*>(aState);
            if (s->Report(aProgress * 100.0))
                s->Cancel = true;
        },
        nullptr, &state);
    zip_register_cancel_callback_with_state(
        z, [](zip_t*, void* aState) { return static_cast<TZipWriteState*>(aState)->Cancel ? 1 : 0; }, nullptr, &state);

    if (zip_close(z) != 0)
    {
        zip_error_t* error = zip_get_error(z);
        const bool cancelled = state.Cancel || zip_error_code_zip(error) == ZIP_ER_CANCELLED;
        if (!cancelled)
            failure(error, "poAdd");
        zip_discard(z);
        RemoveIfExists(aArchive);
        return !cancelled;
    }
    return !state.Cancel;
}

// --------------------------------------------------------------- TFBRestoreData

TFBRestoreData::TFBRestoreData() = default;
TFBRestoreData::~TFBRestoreData() = default;

QString TFBRestoreData::CompressionDescrip() const
{
    return QStringLiteral("Decompressing Backup File");
}

QString TFBRestoreData::FileNameFromComment(const QString& aComment)
{
    int start = -1;
    const int backupPos = aComment.indexOf(QLatin1String("BACKUP_FILE"), 0, Qt::CaseSensitive);
    if (backupPos >= 0)
        start = backupPos + 12;
    else
    {
        const int dbPos = aComment.indexOf(QLatin1String("DB_NAME:"), 0, Qt::CaseSensitive);
        if (dbPos < 0)
            return QString();
        start = dbPos + 8;
    }
    if (start > aComment.size())
        return QString();
    int end = aComment.indexOf(QLatin1Char('\r'), start);
    if (end < 0)
        end = aComment.size();
    const QString value = aComment.mid(start, end - start).trimmed();
    // Archives made on other systems name the file with '\' separators.
    const int sep = std::max(value.lastIndexOf(QLatin1Char('/')), value.lastIndexOf(QLatin1Char('\\')));
    return value.mid(sep + 1);
}

namespace {

bool EntryIsEncrypted(zip_t* aZip, zip_int64_t aIndex)
{
    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat_index(aZip, static_cast<zip_uint64_t>(aIndex), 0, &st);
    return (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
}

// Writes entry aIndex into aTarget (a new file). Returns false and fills
// aMessage, removing the partial file, on failure or cancel.
bool ExtractEntry(zip_t* aZip, zip_int64_t aIndex, const QString& aTarget, const std::function<bool(double)>& aProgress,
                  QStringList& aErrors, QString& aMessage)
{
    zip_stat_t st;
    zip_stat_init(&st);
    zip_stat_index(aZip, static_cast<zip_uint64_t>(aIndex), 0, &st);
    const bool encrypted = EntryIsEncrypted(aZip, aIndex);
    const QString entryName = QString::fromLocal8Bit(st.name);
    auto failure = [&](zip_error_t* aError) {
        return QStringLiteral("Failure uncompressing %1: %2 [Operation: %3; Native Error: %4; Error Code: %5]")
            .arg(entryName, ZipErrorText(aError), QStringLiteral("poExtract"))
            .arg(zip_error_code_system(aError))
            .arg(zip_error_code_zip(aError));
    };

    TZipEntryFile in;
    in.F = zip_fopen_index(aZip, static_cast<zip_uint64_t>(aIndex), 0);
    if (!in.F)
    {
        zip_error_t* error = zip_get_error(aZip);
        const int code = zip_error_code_zip(error);
        aMessage = code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_NOPASSWD
                       ? QStringLiteral("Password is invalid. Unable to continue.")
                       : failure(error);
        return false;
    }
    QFile out(aTarget);
    if (!out.open(QIODevice::NewOnly | QIODevice::WriteOnly, QFile::ReadOwner | QFile::WriteOwner))
    {
        aMessage = QStringLiteral("Unable to create file \"%1\": %2").arg(aTarget, out.errorString());
        return false;
    }
    const double total = (st.valid & ZIP_STAT_SIZE) && st.size > 0 ? static_cast<double>(st.size) : 0;
    qint64 done = 0;
    std::vector<char> buffer(1 << 16);
    for (;;)
    {
        const zip_int64_t n = zip_fread(in.F, buffer.data(), buffer.size());
        if (n < 0)
        {
            zip_error_t* error = zip_file_get_error(in.F);
            const int code = zip_error_code_zip(error);
            // The password check of a traditionally encrypted entry is one
            // byte, so about one wrong password in 256 gets past it and
            // surfaces as a decompression or checksum error instead.
            if (encrypted && (code == ZIP_ER_CRC || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ZLIB))
                aErrors << QStringLiteral(
                    "Unable to extract database: Incorrect password assigned for compressed file.");
            else
                aErrors << failure(error);
            break;
        }
        if (n == 0)
            break;
        if ((st.valid & ZIP_STAT_SIZE) && static_cast<zip_uint64_t>(done + n) > st.size)
        {
            // Longer than its own header says: damaged or made to fill the disk.
            aErrors << QStringLiteral("The entry \"%1\" of the compressed file is longer than the compressed file "
                                      "says it is: the file is damaged. Unable to proceed.")
                           .arg(entryName);
            break;
        }
        if (out.write(buffer.data(), n) != n)
        {
            aErrors << QStringLiteral("Unable to write file \"%1\": %2").arg(aTarget, out.errorString());
            break;
        }
        done += n;
        if (total > 0 && aProgress && aProgress(done * 100.0 / total))
        {
            aMessage = QStringLiteral("User cancelled restore.");
            break;
        }
    }
    if (aErrors.isEmpty() && aMessage.isEmpty() && !out.flush())
        aErrors << QStringLiteral("Unable to write file \"%1\": %2").arg(aTarget, out.errorString());
    out.close();
    if (!aErrors.isEmpty() || !aMessage.isEmpty())
    {
        QFile::remove(aTarget);
        if (aMessage.isEmpty())
            aMessage = aErrors.join(QStringLiteral("\r\n"));
        return false;
    }
    return true;
}

// The refusal of aFolder for a restore that needs aBytes there; empty
// when they fit.
QString NoRoomFor(const QString& aFolder, qint64 aBytes)
{
    const QStorageInfo storage(aFolder);
    if (!storage.isValid() || storage.bytesAvailable() < 0 || storage.bytesAvailable() >= aBytes)
        return QString();
    return QStringLiteral("There is not enough free space in %1 to restore the database: the backup holds %2 and "
                          "only %3 is free.")
        .arg(QDir::toNativeSeparators(aFolder), FormatByteSize(aBytes), FormatByteSize(storage.bytesAvailable()));
}

// Whether entry aIndex may be unpacked into each of aFolders: its size is
// known, believable for a backup (a backup shrinks to a small part of its
// size when compressed, never to a sliver: an entry claiming more than
// MaxEntryRatio times its compressed size and more than aFloor is refused)
// and fits into the free space of every folder. The refusal, empty when it
// may.
QString CheckEntrySize(zip_t* aZip, zip_int64_t aIndex, qint64 aFloor, const QStringList& aFolders)
{
    constexpr qint64 MaxEntryRatio = 64;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(aZip, static_cast<zip_uint64_t>(aIndex), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE) ||
        !(st.valid & ZIP_STAT_COMP_SIZE))
        return QStringLiteral("The size of the backup in the compressed file is not known: the file is damaged. "
                              "Unable to proceed.");
    const QString name = QString::fromLocal8Bit(st.name);
    const auto size = static_cast<qint64>(std::min<zip_uint64_t>(st.size, std::numeric_limits<qint64>::max()));
    const auto packed = static_cast<qint64>(std::min<zip_uint64_t>(st.comp_size, std::numeric_limits<qint64>::max()));
    if (size > aFloor && size / MaxEntryRatio > packed)
        return QStringLiteral("The entry \"%1\" of the compressed file would unpack to %2 from %3, more than a "
                              "backup can shrink to: the file is damaged or is not a backup. Unable to proceed.")
            .arg(name, FormatByteSize(size), FormatByteSize(packed));
    for (const QString& folder : aFolders)
        if (const QString problem = NoRoomFor(folder, size); !problem.isEmpty())
            return problem;
    return QString();
}

zip_int64_t FirstEntryMatching(zip_t* aZip, const QString& aExt)
{
    const zip_int64_t count = zip_get_num_entries(aZip, 0);
    for (zip_int64_t i = 0; i < count; ++i)
    {
        const char* name = zip_get_name(aZip, static_cast<zip_uint64_t>(i), 0);
        if (name && QString::fromLocal8Bit(name).endsWith(aExt, Qt::CaseInsensitive))
            return i;
    }
    return -1;
}

}   // namespace

QString TFBRestoreData::ExtractFromArchive(bool aOnlyCheckZip, QString& aFileToRestore, bool& aDatabaseDone)
{
    aDatabaseDone = false;
    QString msg;
    try
    {
        TZipReader archive;
        int code = 0;
        archive.Z = zip_open(QFile::encodeName(FSourceFileName).constData(), ZIP_RDONLY, &code);
        if (!archive.Z)
        {
            zip_error_t error;
            zip_error_init_with_code(&error, code);
            const QString text = ZipErrorText(&error);
            zip_error_fini(&error);
            throw EZipError(text);
        }
        if (!FPassword.isEmpty())
            zip_set_default_password(archive.Z, StringToAnsi(FPassword).constData());

        int commentLength = 0;
        const char* comment = zip_get_archive_comment(archive.Z, &commentLength, ZIP_FL_ENC_RAW);
        QString name = FileNameFromComment(comment ? AnsiToString(QByteArray(comment, commentLength)) : QString());
        zip_int64_t index = -1;
        if (name.isEmpty())
        {
            index = FirstEntryMatching(archive.Z, QStringLiteral(".fdb"));
            if (index < 0)
                index = FirstEntryMatching(archive.Z, QStringLiteral(".fbk"));
            if (index >= 0)
                name = QString::fromLocal8Bit(zip_get_name(archive.Z, static_cast<zip_uint64_t>(index), 0));
        }
        const QString ext = FileExt(name).toLower();
        if (ext != QLatin1String(".fbk") && ext != QLatin1String(".fdb"))
            return QStringLiteral("Database not found in compressed file.");
        if (!IsPlainEntryName(name))
        {
            // No password makes such an archive safe: it is reported in a
            // window of its own, never in the password retry dialog.
            const QString unsafe = QStringLiteral("The compressed file holds an entry with an unsafe name (\"%1\"): "
                                                  "entries must be plain file names. Unable to proceed.")
                                       .arg(name);
            if (!aOnlyCheckZip)   // a check only reports
                ShowError(QStringLiteral("Unsafe Compressed File"), unsafe);
            FNoRetry = true;
            return unsafe;
        }
        if (index < 0)
            index = zip_name_locate(archive.Z, QFile::encodeName(name).constData(), ZIP_FL_NOCASE);
        if (index < 0)
            return QStringLiteral("Backup file not found in ZIP file.  Unable to proceed.");

        {
            TZipEntryFile check;
            check.F = zip_fopen_index(archive.Z, static_cast<zip_uint64_t>(index), 0);
            if (!check.F)
            {
                const int err = zip_error_code_zip(zip_get_error(archive.Z));
                if (err == ZIP_ER_WRONGPASSWD || err == ZIP_ER_NOPASSWD)
                    return QStringLiteral("Password is invalid. Unable to continue.");
                throw EZipError(ZipErrorText(zip_get_error(archive.Z)));
            }
            // The opening checks one byte of the password, so about one wrong
            // password in 256 gets past it. The first block of the entry
            // decrypted with a wrong key does not inflate (and a small entry
            // fails its checksum), so the check reads it before it says yes.
            if (EntryIsEncrypted(archive.Z, index))
            {
                std::vector<char> first(1 << 16);
                if (zip_fread(check.F, first.data(), first.size()) < 0)
                {
                    const int err = zip_error_code_zip(zip_file_get_error(check.F));
                    if (err == ZIP_ER_CRC || err == ZIP_ER_WRONGPASSWD || err == ZIP_ER_ZLIB)
                        return QStringLiteral("Password is invalid. Unable to continue.");
                    throw EZipError(ZipErrorText(zip_file_get_error(check.F)));
                }
            }
        }
        if (aOnlyCheckZip)
            return QString();

        auto progress = [this](double aPercent) { return Progress(bratDecompressing, QString(), aPercent); };
        if (ext == QLatin1String(".fbk"))
        {
            // Under its own name in a folder of this run's own, so that two
            // restores never meet.
            if (!FWorkRun || !FWorkRun->IsValid())
            {
                QString problem;
                const QString root = BackupWorkFolder(&problem);
                if (problem.isEmpty())
                    problem = QStringLiteral("unable to create temp folder \"%1\" :%2")
                                  .arg(root, FWorkRun ? FWorkRun->Problem() : QString());
                throw EOSError(problem);
            }
            const QString target = FWorkRun->FilePath(name);
            // The restore needs the backup's size again beside the target.
            msg = CheckEntrySize(archive.Z, index, FMaxUnpackedEntry,
                                 {FWorkRun->FilePath(QString()), QFileInfo(FDestFileName).absolutePath()});
            if (!msg.isEmpty())
                return msg;
            if (!ExtractEntry(archive.Z, index, target, progress, FErrors, msg))
                return msg;
            aFileToRestore = target;
        }
        else
        {
            // A database file: the entry named like the target file, built
            // beside the target and put in place once it opens.
            const zip_int64_t targetIndex = zip_name_locate(
                archive.Z, QFile::encodeName(QFileInfo(FDestFileName).fileName()).constData(), ZIP_FL_NOCASE);
            if (targetIndex < 0)
                return QStringLiteral("Backup file not found in ZIP file.  Unable to proceed.");
            msg = CheckEntrySize(archive.Z, targetIndex, FMaxUnpackedEntry, {QFileInfo(FDestFileName).absolutePath()});
            if (!msg.isEmpty())
                return msg;
            const QString work = RestoreWorkName(FDestFileName);
            if (FWorkRun)
                FWorkRun->Claim(work);
            if (!ExtractEntry(archive.Z, targetIndex, work, progress, FErrors, msg))
                return msg;
            msg = CheckAndInstall(work);
            if (!msg.isEmpty())
                return msg;
            Trace(QStringLiteral("Database extracted from ZIP file"));
            aDatabaseDone = true;
        }
        Progress(bratDecompressing, QString(), 100);
        if (msg.isEmpty() && !FErrors.isEmpty())
            msg = FErrors.join(QStringLiteral("\r\n"));
    }
    catch (const Exception& e)
    {
        TraceException(QStringLiteral("Restore: archive"), e);
        msg = QStringLiteral("Unable to process archive file: %1").arg(e.Message());
    }
    return msg;
}

void TFBRestoreData::RemoveStaleRestoreFiles()
{
    // Exactly the work names RestoreWorkName gives for this target, plain
    // files of ours, and not a file a restore that is still going builds.
    const QFileInfo target(FDestFileName);
    const QRegularExpression workName(QStringLiteral("^%1\\.restoring[0-9]*%2$")
                                          .arg(QRegularExpression::escape(target.completeBaseName()),
                                               QRegularExpression::escape(FileExt(FDestFileName))));
    const QStringList live = FBBackupRestoreWork::LiveClaims();
    const QDir folder(target.absolutePath());
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System))
    {
        const QString path = folder.absoluteFilePath(name);
        if (!workName.match(name).hasMatch() || live.contains(FBBackupRestoreWork::ResolvedPath(path)))
            continue;
        struct stat st = {};
        if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::getuid())
            QFile::remove(path);
    }
}

QString TFBRestoreData::ServiceRestore(const QString& aBackupFile)
{
    const QString folder = QFileInfo(FDestFileName).absolutePath();
    if (!IsFolderWritable(folder))
        return QStringLiteral("Destination directory (%1) not writable").arg(folder);
    // The engine's restore cannot be stopped cleanly when the disk fills up
    // underneath it, so a folder without room for the backup's contents is
    // refused before anything is written.
    if (const QString problem = NoRoomFor(folder, QFileInfo(aBackupFile).size()); !problem.isEmpty())
        return problem;
    const QString work = RestoreWorkName(FDestFileName);
    if (FWorkRun)
        FWorkRun->Claim(work);

    TFBServiceLogin login;   // the local protocol: this machine's engine
    if (!FDBUserName.isEmpty())
        login.UserName = FDBUserName;
    login.Password = FDBPassword;
    Progress(bratRestoringDB, QString(), 101);
    int lines = 0;
    try
    {
        TFBRestoreOptions options;
        options.Replace = false;   // create only: an existing file is never replaced
        options.PageSize = 4096;
        RunServiceWork(login, [&](auto& aServices) {
            return aServices.Restore(aBackupFile, work, options, [&](const QString& aLine, bool&) {
                if (++lines % 10 == 0)
                    Progress(bratRestoringDB, aLine, 101);   // cancel answers are not honoured
            });
        });
    }
    catch (const Exception& e)
    {
        RemoveIfExists(work);
        TraceException(QStringLiteral("Restore: engine"), e);
        return QStringLiteral("Exception restoring data: %1").arg(e.Message());
    }
    return CheckAndInstall(work);
}

QString TFBRestoreData::CheckAndInstall(const QString& aNewFile)
{
    // The new database must open before it replaces anything.
    try
    {
        TFBConnection conn(aNewFile, FDBUserName.isEmpty() ? QStringLiteral("SYSDBA") : FDBUserName, FDBPassword);
        conn.Connect();
        conn.Disconnect();
    }
    catch (const Exception& e)
    {
        RemoveIfExists(aNewFile);
        return QStringLiteral("The restored database could not be opened: %1").arg(e.Message());
    }

    // Where the old database went (its copy number 1), so that it can go
    // back when the new one cannot take its place.
    QString keptCopy;
    if (FDatabaseAction == draBackupExisting)
    {
        QString msg;
        try
        {
            const bool existed = Exists(FDestFileName);
            const QString copy = RotateDatabaseCopies(msg);
            if (existed && !Exists(FDestFileName))
                keptCopy = copy;
        }
        catch (const Exception& e)
        {
            msg = e.Message();
        }
        if (!msg.isEmpty())
        {
            RemoveIfExists(aNewFile);
            return msg;
        }
    }
    if (Exists(FDestFileName))
    {
        RemoveIfExists(aNewFile);
        ShowError(QStringLiteral("Database File Exists"), MsgDatabaseExists);
        FNoRetry = true;
        return MsgDatabaseExists;
    }
    QFile work(aNewFile);
    if (!work.rename(FDestFileName))   // never replaces an existing file
    {
        QString msg = QStringLiteral("Unable to rename the restored database \"%1\" to \"%2\": %3")
                          .arg(aNewFile, FDestFileName, work.errorString());
        RemoveIfExists(aNewFile);
        if (!keptCopy.isEmpty() && !Exists(FDestFileName) && !QFile::rename(keptCopy, FDestFileName))
            msg += QStringLiteral("\r\nThe previous database is kept as \"%1\": rename it to \"%2\" to use it again.")
                       .arg(keptCopy, FDestFileName);
        return msg;
    }
    return QString();
}

QString TFBRestoreData::RestoreOnce(bool aOnlyCheckZip)
{
    FErrors.clear();
    QString fileToRestore;
    // The backup taken out of an archive holds client data: it goes into
    // the run's private folder, removed at the end of the pass (or, when
    // the program is killed, at its next start).
    TBackupWorkRun run;
    FWorkRun = &run;
    struct TResetRun
    {
        TBackupWorkRun** Run;
        ~TResetRun() { *Run = nullptr; }
    } resetRun{&FWorkRun};
    if (FSourceFileName.endsWith(QLatin1String(".zip"), Qt::CaseInsensitive))
    {
        bool databaseDone = false;
        const QString msg = ExtractFromArchive(aOnlyCheckZip, fileToRestore, databaseDone);
        if (aOnlyCheckZip || !msg.isEmpty() || databaseDone)
            return msg;
    }
    else if (aOnlyCheckZip)
        return QString();   // nothing to check without an archive
    else
        fileToRestore = FSourceFileName;

    // A bare database file is no backup: it is refused rather than reported
    // as restored.
    if (!fileToRestore.endsWith(QLatin1String(".fbk"), Qt::CaseInsensitive))
        return QStringLiteral("Source file is not a ZIP or FBK file.");
    return ServiceRestore(fileToRestore);
}

void TFBRestoreData::Execute(bool aOnlyCheckZip, QString& aErrorMsg)
{
    TTraceMethod trace(QStringLiteral("TFBRestoreData.Execute"));
    FErrors.clear();
    FSuccess = false;
    aErrorMsg.clear();
    Trace(QStringLiteral("Source: ") + FSourceFileName);

    if (!Exists(FSourceFileName))
    {
        const QString msg = QStringLiteral("File \"%1\" does not exist\r\nRestore failed.").arg(FSourceFileName);
        if (aOnlyCheckZip)
            aErrorMsg = msg;
        else
            FErrors << msg;
        return;
    }
    if (!aOnlyCheckZip && FDatabaseAction == draRename && Exists(FDestFileName))
        throw EInvalidOperation(QStringLiteral("Target database already exists. Unable to restore database"));
    RemoveStaleBackupWork();
    if (!aOnlyCheckZip)
        RemoveStaleRestoreFiles();

    for (;;)
    {
        FNoRetry = false;
        const QString msg = RestoreOnce(aOnlyCheckZip);
        aErrorMsg = msg;
        if (aOnlyCheckZip)
            return;
        if (msg.isEmpty())
        {
            FSuccess = true;
            return;
        }
        if (FNoRetry)
            return;
        if (msg.contains(QLatin1String("-R"), Qt::CaseInsensitive))
        {
            ShowError(QStringLiteral("Exception Occurred Restoring Data"), msg);
            return;
        }
        TDataRestoreDlgModel model;
        model.ExceptionMessage = msg;
        model.Password = FPassword;
        if (!FUi || !FUi->ShowDataRestoreDlg(model))
            return;
        FPassword = model.Password;
    }
}
