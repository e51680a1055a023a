#include "core/SystemFolders.h"

#include "core/IUi.h"
#include "core/types/Exception.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace {

QHash<int, QString>& Overrides()
{
    static QHash<int, QString> overrides;
    return overrides;
}

QString WithSlash(const QString& aPath)
{
    return aPath.endsWith(QLatin1Char('/')) ? aPath : aPath + QLatin1Char('/');
}

QString SharedDataFolder()
{
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QStringList all = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& folder : all)
        if (!folder.isEmpty() && QDir::cleanPath(folder) != QDir::cleanPath(own))
            return folder;
    return own;
}

} // namespace

QString GetSpecialFolderPath(int aFolderId)
{
    const QString over = Overrides().value(aFolderId);
    if (!over.isEmpty())
        return QDir::cleanPath(over);
    QString path;
    switch (aFolderId)
    {
    case CSIDL_PERSONAL:
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case CSIDL_LOCAL_APPDATA:
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_COMMON_APPDATA:
    case CSIDL_COMMON_DOCUMENTS:
        path = SharedDataFolder();
        break;
    default:
        break;
    }
    if (path.isEmpty())
        path = QDir::homePath();
    return QDir::cleanPath(path);
}

void SetSpecialFolderPathOverride(int aFolderId, const QString& aPath)
{
    if (aPath.isEmpty())
        Overrides().remove(aFolderId);
    else
        Overrides().insert(aFolderId, aPath);
}

QString GetCommonAppDataMakerFolder()
{
    return WithSlash(GetSpecialFolderPath(CSIDL_COMMON_APPDATA)) + QStringLiteral("Fenwold/");
}

QString GetDataFolder()
{
    return GetCommonAppDataMakerFolder() + QStringLiteral("Data/");
}

QString GetDocumentsMakerFolder()
{
    return WithSlash(GetSpecialFolderPath(CSIDL_PERSONAL)) + QStringLiteral("Fenwold/");
}

QString GetDocumentsMakerFolder2()
{
    return GetDocumentsMakerFolder();
}

QString GetBackupFolder()
{
    return GetDocumentsMakerFolder() + QStringLiteral("Backup/");
}

QString GetLocalAppDataMakerFolder()
{
    return WithSlash(GetSpecialFolderPath(CSIDL_LOCAL_APPDATA)) + QStringLiteral("Fenwold/");
}

QString GetCommonDocumentsFolder()
{
    return WithSlash(GetSpecialFolderPath(CSIDL_COMMON_DOCUMENTS)) + QStringLiteral("Zelvora Solutions/Documents/");
}

QString GetSampleImportDataFolder()
{
    return WithSlash(GetSpecialFolderPath(CSIDL_COMMON_DOCUMENTS)) + QStringLiteral("Zelvora Solutions/Sample Import Data/");
}

QString GetScriptErrorsFolder()
{
    const QString folder = GetDocumentsMakerFolder() + QStringLiteral("Script Errors/");
    QDir().mkpath(folder);
    return folder;
}

QString ResolveShellPath(const QString& aPath)
{
    if (aPath.trimmed().isEmpty())
        throw EOSError(QStringLiteral("The system cannot find the file specified (no path given)."));
    const QString full = QDir::cleanPath(QDir::current().absoluteFilePath(aPath));
    if (!QFileInfo::exists(full))
        throw EOSError(QStringLiteral("The system cannot find the file specified: %1").arg(full));
    return full;
}

bool ShowFileInExplorer(const QString& aFile)
{
    const QFileInfo info(aFile);
    if (aFile.isEmpty() || !info.exists())
        return false;
    return Ui().OpenUrl(QUrl::fromLocalFile(info.absolutePath()));
}

QUrl ShellOpenUrl(const QString& aFile)
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    if (scheme.match(aFile).hasMatch() && !aFile.startsWith(QLatin1Char('/')))
        return QUrl(aFile);
    return QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(aFile)));
}

void ShellOpen(QWidget* aWindow, const QString& aFile)
{
    Q_UNUSED(aWindow);
    if (aFile.trimmed().isEmpty())
        return;
    Ui().OpenUrl(ShellOpenUrl(aFile));
}
