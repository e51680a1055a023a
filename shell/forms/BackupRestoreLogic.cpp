#include "shell/forms/BackupRestoreLogic.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString ProgramShortName = QStringLiteral("PELX");

QString WithSlash(const QString& aFolder)
{
    return aFolder.isEmpty() || aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
}

}   // namespace

QString DatabaseSizeText(qint64 aBytes)
{
    if (aBytes <= 1000000)
        return QString::asprintf("%.1f k", static_cast<double>(aBytes) / 1024.0);
    return QString::asprintf("%.1f MB", static_cast<double>(aBytes) / 1048576.0);
}

TBackupControlsState BackupControlsState(bool aBusy, bool aEncrypt, const QString& aPassword1,
                                         const QString& aPassword2)
{
    TBackupControlsState s;
    s.CancelVisible = aBusy;
    if (aBusy)
        return s;
    s.PathEnabled = true;
    s.EncryptEnabled = true;
    s.CloseEnabled = true;
    s.PasswordsEnabled = aEncrypt;
    // Passwords are compared exactly: an archive sealed with a password
    // typed differently twice could never be opened again. An empty one
    // would give an archive without protection although "Encrypt" is
    // ticked.
    s.BackupEnabled = !aEncrypt || (!aPassword1.isEmpty() && aPassword1 == aPassword2);
    return s;
}

QString BackupTargetFileName(const QString& aTyped)
{
    const QString path = aTyped.trimmed();
    if (path.isEmpty())
        return path;
    const QFileInfo fi(path);
    if (fi.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) == 0)
        return path;
    const QString folder = path.left(path.size() - fi.fileName().size());
    const QString base = fi.suffix().isEmpty() ? fi.fileName() : fi.completeBaseName();
    return folder + base + QStringLiteral(".ZIP");
}

QString AutoBackupFileName(const QString& aFolder, const QString& aNumber)
{
    return QStringLiteral("%1%2%3.zip").arg(WithSlash(aFolder), QLatin1String(BackupBaseFileName), aNumber);
}

QString BackupFolderNotWritableMessage(const QString& aFolder)
{
    return QStringLiteral("%1 [path: %2]")
        .arg(QStringLiteral("Unable to backup data: Destination directory for backup file is not writable."), aFolder);
}

QString BackupLineText(int aLines)
{
    return QStringLiteral("Line ") + FormatNumberText(aLines, 0);
}

QString BackupPercentText(double aPercent)
{
    return FormatTrimmedValue(aPercent, 1) + QLatin1Char('%');
}

// ------------------------------------------------------------------ restore

QString NewDatabaseNamePattern()
{
    return QStringLiteral("[a-zA-Z][a-zA-Z0-9]+(\\.[a-zA-Z0-9]*)?");
}

bool IsValidNewDatabaseName(const QString& aName)
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-zA-Z][a-zA-Z0-9]+(\\.[a-zA-Z0-9]+)?")));
    return re.match(aName).hasMatch();
}

QString DefaultNewDatabaseName(const QString& aClientDB)
{
    const QString name = QFileInfo(aClientDB).fileName();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString RestoreTargetFileName(const QString& aClientDB, TRestoreDBAction aAction, const QString& aNewName)
{
    if (aAction != rdaNewName)
        return aClientDB;
    const QFileInfo name(aNewName);
    const QString base = name.suffix().isEmpty() ? aNewName : name.completeBaseName();
    return QFileInfo(aClientDB).absolutePath() + QLatin1Char('/') + base + QStringLiteral(".FDB");
}

QString RestoreSourceMask(const QString& aTyped)
{
    return aTyped + QStringLiteral("*.ZIP");
}

TRestoreInputState CheckRestoreInputs(const QString& aSource, const QString& aPassword, int aAction, bool aOverwrite,
                                      const QString& aNewName, const TRestoreArchiveCheck& aCheck)
{
    TRestoreInputState s;
    const QFileInfo source(aSource);
    s.SourceExists = !aSource.isEmpty() && source.isFile();
    if (s.SourceExists)
    {
        if (source.suffix().compare(QLatin1String("zip"), Qt::CaseInsensitive) != 0)
            s.FileError = QStringLiteral("Source file must be a ZIP file created by %1").arg(ProgramShortName);
        else if (aCheck)
            s.FileError = aCheck(aSource, aPassword);
    }
    else if (aSource.trimmed().isEmpty())
        s.FileError = QStringLiteral("Enter the source file name (must be a compressed ZIP file created by %1)")
                          .arg(ProgramShortName);
    else
        s.FileError = QStringLiteral("Source file does not exist");

    s.ErrorRowVisible = !s.FileError.isEmpty();
    if (s.ErrorRowVisible)
        return s;
    s.ProgressRowsVisible = true;
    s.RestoreVisible = true;
    s.WarningVisible = aAction == rdaOverwrite;
    s.OverwriteVisible = aAction == rdaOverwrite;
    s.NewNameVisible = aAction == rdaNewName;
    s.RestoreEnabled = s.SourceExists && ((aAction == rdaOverwrite && aOverwrite) ||
                                          (aAction == rdaNewName && IsValidNewDatabaseName(aNewName)));
    return s;
}

QString RestoreExceptionText(const QString& aMessage)
{
    return QStringLiteral("The following exception occurred when restoring the database:\r\r%1.").arg(aMessage);
}
