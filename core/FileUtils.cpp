#include "core/FileUtils.h"

#include "core/types/Exception.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

QString PathWithSlash(const QString& aPath)
{
    return aPath.endsWith(QLatin1Char('/')) ? aPath : aPath + QLatin1Char('/');
}

TDateTime ToDateTime(const QDateTime& aTime)
{
    return aTime.isValid() ? QDateTimeToDateTime(aTime.toLocalTime()) : 0.0;
}

// A mask split into its folder (with '/', empty for the current folder) and
// its name pattern.
struct TMask
{
    QString Folder;
    QString Pattern;
};

TMask SplitMask(const QString& aMask)
{
    const int slash = aMask.lastIndexOf(QLatin1Char('/'));
    return {aMask.left(slash + 1), aMask.mid(slash + 1)};
}

QDir DirOf(const TMask& aMask)
{
    return QDir(aMask.Folder.isEmpty() ? QStringLiteral(".") : aMask.Folder);
}

bool LimitReached(const QStringList& aList, int aMax)
{
    return aMax >= 1 && aList.size() >= aMax;
}

fs::path ToPath(const QString& aPath)
{
    return fs::path(QFile::encodeName(aPath).toStdString());
}

// Renames aSource to aDest, replacing aDest; between file systems the file
// is copied and the source removed.
bool MoveReplacing(const QString& aSource, const QString& aDest, QString& aError)
{
    std::error_code ec;
    fs::rename(ToPath(aSource), ToPath(aDest), ec);
    if (!ec)
        return true;
    if (ec != std::errc::cross_device_link)
    {
        aError = QString::fromStdString(ec.message());
        return false;
    }
    fs::copy_file(ToPath(aSource), ToPath(aDest), fs::copy_options::overwrite_existing, ec);
    if (ec)
    {
        aError = QString::fromStdString(ec.message());
        return false;
    }
    fs::remove(ToPath(aSource), ec);
    return true;
}

}   // namespace

QString GetProgramFileName()
{
    QString path;
    if (QCoreApplication::instance())
        path = QCoreApplication::applicationFilePath();
    if (path.isEmpty())
        path = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return path;
}

TDateTime GetProgramFileDate()
{
    const QString path = GetProgramFileName();
    return path.isEmpty() ? 0.0 : GetFileWriteTime(path);
}

QString RemoveTrailingBackslash(const QString& aPath)
{
    return aPath.endsWith(QLatin1Char('/')) ? aPath.left(aPath.size() - 1) : aPath;
}

qint64 GetFileSizeByName(const QString& aFileName)
{
    const QFileInfo info(aFileName);
    if (aFileName.isEmpty() || !info.exists())
        return -1;
    return info.size();
}

void GetFileTimes(const QString& aFileName, TDateTime& aCreated, TDateTime& aWritten, TDateTime& aAccessed)
{
    aCreated = aWritten = aAccessed = 0;
    const QFileInfo info(aFileName);
    if (aFileName.isEmpty() || !info.exists())
        return;
    const QDateTime written = info.lastModified();
    QDateTime created = info.birthTime();
    if (!created.isValid())
    {
        created = info.metadataChangeTime();
        if (!created.isValid() || (written.isValid() && written < created))
            created = written;
    }
    const QDateTime accessed = info.lastRead();
    if (!created.isValid() || !written.isValid() || !accessed.isValid())
        return;
    aCreated = ToDateTime(created);
    aWritten = ToDateTime(written);
    aAccessed = ToDateTime(accessed);
}

TDateTime GetFileWriteTime(const QString& aFileName)
{
    const QFileInfo info(aFileName);
    if (aFileName.isEmpty() || !info.exists())
        return 0;
    return ToDateTime(info.lastModified());
}

TDateTime FindNewestFile(const QString& aMask, QString& aName)
{
    aName.clear();
    const TMask mask = SplitMask(aMask);
    if (mask.Pattern.isEmpty())
        return 0;
    const QFileInfoList entries = DirOf(mask).entryInfoList(
        {mask.Pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QDateTime newest;
    for (const QFileInfo& e : entries)
    {
        const QDateTime t = e.lastModified();
        if (t.isValid() && (!newest.isValid() || t > newest))
        {
            newest = t;
            aName = e.fileName();
        }
    }
    return ToDateTime(newest);
}

void FindSubFolders(const QString& aPathPrefix, bool aIncludeHidden, QStringList& aList, int aMax)
{
    aList.clear();
    const TMask mask = SplitMask(aPathPrefix);
    QDir::Filters filters = QDir::Dirs | QDir::NoDotAndDotDot;
    if (aIncludeHidden)
        filters |= QDir::Hidden;
    const QStringList names = DirOf(mask).entryList({mask.Pattern + QLatin1Char('*')}, filters, QDir::Name);
    for (const QString& name : names)
    {
        if (LimitReached(aList, aMax))
            break;
        if (!name.startsWith(QLatin1Char('.')))
            aList.append(mask.Folder + name);
    }
}

void FindFilesToList(const QString& aPathMask, const QString& aDefaultExt, QStringList& aList, bool aFilesOnly,
                     int aMax)
{
    aList.clear();
    QString pathMask = aPathMask;
    if (!pathMask.contains(QLatin1Char('*')) && !pathMask.contains(QLatin1Char('?')))
    {
        // Only the name part counts: folders such as ".config" have dots too.
        if (SplitMask(pathMask).Pattern.contains(QLatin1Char('.')))
            pathMask += QLatin1Char('*');
        else
            pathMask += aDefaultExt;
    }
    const TMask mask = SplitMask(pathMask);
    const QDir dir = DirOf(mask);
    if (!mask.Pattern.isEmpty())
    {
        const QStringList names = dir.entryList(
            {mask.Pattern}, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
        for (const QString& name : names)
        {
            if (LimitReached(aList, aMax))
                return;
            if (!name.startsWith(QLatin1Char('.')))
                aList.append(mask.Folder + name);
        }
    }
    if (aFilesOnly)
        return;
    const QStringList folders = dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : folders)
    {
        if (LimitReached(aList, aMax))
            return;
        const QString path = mask.Folder + name;
        if (!name.startsWith(QLatin1Char('.')) && !aList.contains(path))
            aList.append(path);
    }
}

void DeleteFilesInFolder(const QString& aFolder, const QString& aMask)
{
    if (aFolder.isEmpty() || aMask.isEmpty())
        return;
    QDir dir(aFolder);
    const QStringList names = dir.entryList({aMask}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names)
        dir.remove(name);
}

QString GetTempFolder()
{
    return PathWithSlash(QDir::tempPath().trimmed());
}

QString CreateTempFileName(const QString& aPrefix)
{
    QString prefix = aPrefix;
    prefix.replace(QLatin1Char('/'), QLatin1Char('_'));
    QTemporaryFile file(GetTempFolder() + prefix + QStringLiteral("XXXXXX.tmp"));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    const QString name = file.fileName();
    file.close();
    return name;
}

bool IsFolderWritable(const QString& aFolder)
{
    if (aFolder.isEmpty() || !QFileInfo(aFolder).isDir())
        return false;
    const QString base = PathWithSlash(aFolder);
    auto taken = [](const QString& aName) {
        const QFileInfo info(aName);
        return info.exists() || info.isSymLink();
    };
    QString candidate = base + QStringLiteral("chk.tmp");
    for (int n = 1; taken(candidate); ++n)
    {
        if (n > 100000)
            return false;
        candidate = base + QStringLiteral("chk%1.tmp").arg(n);
    }
    QFile file(candidate);
    if (!file.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return false;
    file.close();
    file.remove();
    return true;
}

void EnsureFolderOrDefault(QString& aFolder, const QString& aDefault)
{
    if (!aFolder.isEmpty() && (QFileInfo(aFolder).isDir() || QDir().mkpath(aFolder)))
        return;
    if (aFolder == aDefault)
        return;
    aFolder = aDefault;
    if (!aDefault.isEmpty())
        QDir().mkpath(aDefault);
}

bool MoveFileReplacing(const QString& aSource, const QString& aDest)
{
    const QFileInfo source(aSource);
    const QFileInfo dest(aDest);
    QString error;
    if (source.absolutePath() == dest.absolutePath())
        return MoveReplacing(aSource, aDest, error);

    const QString intermediate = PathWithSlash(dest.absolutePath()) + source.fileName();
    if (QFileInfo(intermediate).exists() || QFileInfo(intermediate).isSymLink())
    {
        QFile old(intermediate);
        if (!old.remove())
            throw EOSError(QStringLiteral("unable to delete ") + intermediate + QStringLiteral(", Last error:") +
                           old.errorString());
    }
    if (!MoveReplacing(aSource, intermediate, error))
        throw EOSError(QStringLiteral("unable to rename ") + aSource + QStringLiteral(" to ") + intermediate +
                       QStringLiteral(", Last error:") + error);
    if (intermediate == dest.absoluteFilePath())
        return true;   // the destination has the source's name: already there
    // When the last move fails the file stays under the intermediate name,
    // so that it is not lost.
    return MoveReplacing(intermediate, aDest, error);
}
