/*
 * Settles which lock and temporary folders the database engine uses, makes the missing ones and
 * publishes them in the process environment. PrepareEngineFolders() reads the environment, lets
 * DecideEngineFolders() choose and make the folders, and then sets the variables that were empty.
 * The outcome is kept in a function-local static, so a failure also stands for the life of the
 * process. Separately, an atomic pointer holds the hook to run after an attach.
 */
#include "platform/fb/FBEngineFolders.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<TFBAttachedHook> gAttachedHook{nullptr};

// Makes aPath and its missing parents below aBase with mode 0700; an
// existing folder must belong to this user and be writable. Empty on
// success, else the reason.
QString MakePrivateFolder(const QString& aBase, const QString& aPath)
{
    // Only the parts below aBase are made, one mkdir for each level. For "/run/x" and "/run/x/a/b"
    // these are "/run/x/a" and then "/run/x/a/b".
    const QString relative = QDir(aBase).relativeFilePath(aPath);
    QString current = QDir::cleanPath(aBase);
    for (const QString& part : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts))
    {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
        // EEXIST is not a failure, since the folder may remain from an earlier run or be made by
        // another process at the same moment.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("The folder %1 cannot be made: %2")
                .arg(current, QString::fromLocal8Bit(std::strerror(errno)));
    }
    const QByteArray native = QFile::encodeName(current);
    struct stat st;
    if (::stat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode))
        return QStringLiteral("The folder %1 cannot be made: another file has its name.").arg(current);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("The folder %1 belongs to another user.").arg(current);
    // Search permission (X_OK) is needed as well, because without it files inside the folder
    // cannot be opened.
    if (::access(native.constData(), R_OK | W_OK | X_OK) != 0)
        return QStringLiteral("The folder %1 cannot be written: %2")
            .arg(current, QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

}   // namespace

TFBEngineFolders DecideEngineFolders(const QString& aRuntimeFolder, const QString& aLockEnv, const QString& aTempEnv)
{
    TFBEngineFolders result;
    result.Lock = aLockEnv;
    result.Temp = aTempEnv;
    // With both values given, the runtime folder is not needed, and its absence is no error.
    if (!aLockEnv.isEmpty() && !aTempEnv.isEmpty())
        return result;
    if (aRuntimeFolder.isEmpty() || !QDir(aRuntimeFolder).exists())
    {
        result.Error = QStringLiteral("There is no runtime folder for the database engine's lock files "
                                      "(XDG_RUNTIME_DIR is not set or does not exist).");
        return result;
    }
    const QString base = QDir::cleanPath(aRuntimeFolder);
    const QString own = base + QStringLiteral("/Fenwold/Firebird");
    if (aLockEnv.isEmpty())
    {
        result.Lock = own + QStringLiteral("/lock");
        result.Error = MakePrivateFolder(base, result.Lock);
    }
    // Skipped after a failed lock folder, so that the first reason stays in Error.
    if (aTempEnv.isEmpty() && result.Error.isEmpty())
    {
        result.Temp = own + QStringLiteral("/tmp");
        result.Error = MakePrivateFolder(base, result.Temp);
    }
    return result;
}

const TFBEngineFolders& PrepareEngineFolders()
{
    // The language runs this initializer once, even when several threads arrive together; the
    // others wait for it.
    static const TFBEngineFolders folders = [] {
        // A variable that is set but empty counts as not set.
        const QString lockEnv = qEnvironmentVariable("FIREBIRD_LOCK");
        const QString tempEnv = qEnvironmentVariable("FIREBIRD_TMP");
        TFBEngineFolders f =
            DecideEngineFolders(QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation), lockEnv, tempEnv);
        // After an error neither variable is changed, even if one of the folders was made.
        if (f.Error.isEmpty())
        {
            // Read by the engine when it loads; inherited by children.
            if (lockEnv.isEmpty())
                qputenv("FIREBIRD_LOCK", QFile::encodeName(f.Lock));
            if (tempEnv.isEmpty())
                qputenv("FIREBIRD_TMP", QFile::encodeName(f.Temp));
        }
        return f;
    }();
    return folders;
}

void SetEngineAttachedHook(TFBAttachedHook aHook)
{
    gAttachedHook = aHook;
}

void RunEngineAttachedHook()
{
    // Loaded once into a local, so the pointer tested is the pointer called even if another thread
    // replaces the hook in between.
    if (TFBAttachedHook hook = gAttachedHook.load())
        hook();
}
