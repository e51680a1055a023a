#include "shell/main/MasterLogic.h"

#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/trace/Trace.h"
#include "shell/main/MasterTrace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <pwd.h>
#include <unistd.h>

namespace {

void TraceValue(const QString& aName, bool aValue)
{
    if (TracingOn)
        TTrace::Instance().SendValue(aName, aValue);
}

// The monitor's bottom edge as the placement counts it: the first row below
// the monitor.
int MonitorBottom(const QRect& aMonitor)
{
    return aMonitor.top() + aMonitor.height();
}

// Calls EndBusy when it goes, also when the work raised.
class TBusyScope
{
public:
    explicit TBusyScope(IMasterConnectionHost& aHost) : FHost(aHost) { FHost.BeginBusy(); }
    ~TBusyScope() { End(); }
    void End()
    {
        if (FActive)
        {
            FActive = false;
            FHost.EndBusy();
        }
    }

private:
    IMasterConnectionHost& FHost;
    bool FActive = true;
};

}   // namespace

QString CommandLineListing(const QStringList& aParams)
{
    QString listing;
    for (int i = 0; i < aParams.size(); ++i)
        listing += QString::number(i) + QStringLiteral(") ") + aParams[i] + QStringLiteral("\r\n");
    return listing.trimmed();
}

QString UnexpectedExceptionText(const QString& aMessage)
{
    return QStringLiteral("Unexpected Exception Occurred in PELX: ") + aMessage;
}

TMainWindowPlacement PlaceMainWindow(const TMainFormPostion& aSaved, const QRect& aMonitor)
{
    TMainWindowPlacement result;
    int top = aSaved.Top();
    if (top < aMonitor.top() || top > MonitorBottom(aMonitor) - 300)
        top = aMonitor.top();
    result.Bounds = QRect(aSaved.Left(), top, aSaved.Width(), aSaved.Height());
    result.WindowState = aSaved.WindowState() == wsMinimized ? wsMaximized : aSaved.WindowState();
    return result;
}

// ---- connection ------------------------------------------------------------------

namespace ConnectionTexts {

QString Unavailable(const QString& aError)
{
    return QStringLiteral("Could not connect to the database software. Please check that it is installed and "
                          "configured correctly.\r\n\r\n(Exception: %1)")
        .arg(aError);
}

QString FileNotFound(const QString& aDatabasePath, const QString& aError)
{
    return QStringLiteral("Unable to locate the database file (%1). Check the database connection "
                          "configuration.\r\n\r\n(Exception: %2)")
        .arg(aDatabasePath, aError);
}

QString Unreadable(const QString& aDatabasePath, const QString& aError)
{
    return QStringLiteral("The database file (%1) exists but cannot be read as a client database: it may be "
                          "damaged or another kind of file. Restore a backup of the client data, or check the "
                          "database connection configuration.\r\n\r\n(Exception: %2)")
        .arg(aDatabasePath, aError);
}

QString NetworkError(const QString& aError)
{
    return QStringLiteral("There was a network error connecting to the database. Error was: %1").arg(aError);
}

QString Unhandled(const QString& aError)
{
    return QStringLiteral("There was an unhandled exception connecting to the database. Exception raised: %1")
        .arg(aError);
}

QString RetryLoadingQuestion(const QString& aExceptionMessage)
{
    return QStringLiteral("The following exception occurred opening the database:") + QStringLiteral("\r\n") +
           aExceptionMessage + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Do you want to try to force a full-database upgrade? (If not, pressing 'No' will allow "
                          "sending a bug report to Fenwold, Inc.)");
}

}   // namespace ConnectionTexts

TFileAccess FileAccess(const QString& aPath)
{
    TFileAccess result;
    if (aPath.isEmpty())
        return result;
    const QByteArray native = QFile::encodeName(aPath);
    if (::access(native.constData(), F_OK) != 0)
    {
        result.Reachable = errno != EACCES;
        result.Exists = !result.Reachable;
        return result;
    }
    result.Exists = true;
    result.Readable = ::access(native.constData(), R_OK) == 0;
    result.Writable = ::access(native.constData(), W_OK) == 0;
    return result;
}

QString ProcessUserName()
{
    const struct passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
}

QString ClientDatabaseAccessProblem(const QString& aPath, const TFileAccess& aAccess, const QString& aUser)
{
    const QString advice = QStringLiteral(" Ask the administrator of this computer for access, or choose another "
                                          "database in the database connection settings.");
    if (!aAccess.Reachable)
        return QStringLiteral("The client database file (%1) cannot be opened: your user account (%2) has no "
                              "permission to enter its folder (%3).")
                   .arg(aPath, aUser, QFileInfo(aPath).absolutePath()) +
               advice;
    if (!aAccess.Exists || (aAccess.Readable && aAccess.Writable))
        return QString();
    const QString missing = !aAccess.Readable && !aAccess.Writable ? QStringLiteral("read or write")
                            : !aAccess.Readable                    ? QStringLiteral("read")
                                                                   : QStringLiteral("write");
    return QStringLiteral("The client database file (%1) cannot be opened: your user account (%2) has no "
                          "permission to %3 it.")
               .arg(aPath, aUser, missing) +
           advice;
}

bool ConnectToDB(IMasterConnectionHost& aHost, QString& aUserName, QString& aPassword)
{
    MasterTrace(QStringLiteral("ConnectToDB"));
    bool tried = false;
    for (;;)
    {
        if (tried && !aHost.ShowLoginDialog(aUserName, aPassword))
            return false;
        // The engine's own text for this would be "Permission denied" at
        // best; no attempt is made.
        if (const QString problem = aHost.DBAccessProblem(); !problem.isEmpty())
        {
            if (!aHost.Closing())
                aHost.ShowError(problem, QString::fromLatin1(ConnectionTexts::UnreadableCaption));
            tried = true;
            continue;
        }
        try
        {
            aHost.ConnectToDataStore();
        }
        catch (const EEncryptedDatabase& e)
        {
            aHost.ShowError(e.Message(), QString::fromLatin1(ConnectionTexts::EncryptedCaption));
            aHost.Halt(ProgramExitCode::DatabaseRefused);
            return false;
        }
        catch (const ENotSingleConnection& e)
        {
            aHost.ShowError(e.Message(), QString::fromLatin1(ConnectionTexts::MultipleUsersCaption));
            aHost.Halt(ProgramExitCode::DatabaseRefused);
            return false;
        }
        if (!aHost.DBConnected() && !aHost.Closing())
        {
            switch (aHost.DBErrorCode())
            {
            case DBError::Unavailable:
                aHost.ShowError(ConnectionTexts::Unavailable(aHost.DBError()),
                                QString::fromLatin1(ConnectionTexts::UnavailableCaption));
                aHost.Halt(ProgramExitCode::DatabaseUnavailable);
                return false;
            case DBError::FileNotFound:
                aHost.ShowError(ConnectionTexts::FileNotFound(aHost.DBDatabasePath(), aHost.DBError()),
                                QString::fromLatin1(ConnectionTexts::FileNotFoundCaption));
                break;
            case DBError::Unreadable:
                aHost.UpdateMenuControls(false, true);
                aHost.ShowError(ConnectionTexts::Unreadable(aHost.DBDatabasePath(), aHost.DBError()),
                                QString::fromLatin1(ConnectionTexts::UnreadableCaption));
                break;
            case DBError::Network:
                aHost.ShowError(ConnectionTexts::NetworkError(aHost.DBError()),
                                QString::fromLatin1(ConnectionTexts::NetworkErrorCaption));
                break;
            default:
                aHost.UpdateMenuControls(false, true);
                aHost.ShowError(ConnectionTexts::Unhandled(aHost.DBError()),
                                QString::fromLatin1(ConnectionTexts::UnhandledCaption));
                break;
            }
        }
        tried = true;
        if (aHost.DBConnected())
            return true;
    }
}

bool ConnectAndLogin(IMasterConnectionHost& aHost, bool aLoadClient, int aClientID)
{
    MasterTrace(QStringLiteral("ConnectAndLogin"));
    aHost.SetSplashStatus(QString::fromLatin1(ConnectionTexts::ConnectingStatus));
    aHost.CloseChildren();
    QString userName;
    QString password;
    if (aHost.PersistLogin())
    {
        userName = aHost.PersistedAgentName();
        password = aHost.PersistedAgentPassword();
    }
    aHost.UpdateMenuControls(false, false);
    if (!ConnectToDB(aHost, userName, password))
        return false;

    TraceValue(QStringLiteral("lLoginRequired"), false);
    TraceValue(QStringLiteral("lPasswordRequired"), false);
    if (!aHost.LoginAgent(userName, password))
    {
        aHost.ShowError(QString::fromLatin1(ConnectionTexts::LoginFailedText),
                        QString::fromLatin1(ConnectionTexts::LoginFailedCaption));
        return false;
    }

    for (bool again = true; again;)
    {
        again = false;
        TBusyScope busy(aHost);
        try
        {
            aHost.LoadStartClient();
        }
        catch (const Exception& e)
        {
            busy.End();
            aHost.CloseSplash();
            if (aHost.AskRetryLoading(e.Message()))
            {
                again = true;
                continue;
            }
            aHost.UpdateMenuControls(false, true);
            throw;
        }
    }

    aHost.UpdateMenuControls(true, true);
    if (aLoadClient)
        aHost.LoadClientFile(aClientID > 0 ? aClientID : aHost.StartClientID());
    return true;
}

// ---- closing ---------------------------------------------------------------------

namespace CloseTexts {

QString BackupFolderMissingCaption()
{
    return QStringLiteral("Unable to Backup %1's Client Data").arg(QStringLiteral("PELX"));
}

QString BackupFolderMissingText(const QString& aFolder)
{
    const QString format = QStringLiteral("Unable to automatically backup %s's client data: Target directory (") +
                           QLatin1Char('"') + QStringLiteral("%s") + QLatin1Char('"') +
                           QStringLiteral(") does not exist.  (To change the target directory, go to ") +
                           QStringLiteral("\"File\"/\"Config\"/\"Backup/Restore\"") + QStringLiteral(").");
    // Format's two %s, in order: the edition and the folder.
    QString text = format;
    text.replace(text.indexOf(QStringLiteral("%s")), 2, QStringLiteral("PELX"));
    text.replace(text.indexOf(QStringLiteral("%s")), 2, aFolder);
    return text;
}

}   // namespace CloseTexts

TSaveChangesResult CheckForChangesToSave(IMasterShutdownHost& aHost, bool aActiveOnly)
{
    MasterTrace(QStringLiteral("CheckForChangesToSave"));
    if (aHost.Closing() || !aHost.AnyDataChanged(aActiveOnly))
        return scrNothingAsked;
    const TSaveChangesResult answer = aHost.AskSaveChanges();
    switch (answer)
    {
    case scrYes: aHost.SaveClientData(aActiveOnly); break;
    case scrNo: aHost.CancelDataChanges(aActiveOnly); break;
    default: break;
    }
    return answer;
}

bool CloseQuery(IMasterShutdownHost& aHost)
{
    if (aHost.GeneratingReport())
        return false;
    if (CheckForChangesToSave(aHost, false) == scrCancel)
        return false;
    aHost.SetClosing(true);
    aHost.CloseChildren();
    aHost.SaveMainFormPosition();
    aHost.HideBackstage();
    return true;
}

bool AutoBackupDue(bool aForce, bool aAutoBackup, int aFrequencyDays, TDateTime aLastBackup, TDateTime aNow)
{
    return aForce || (aAutoBackup && aNow - aLastBackup > aFrequencyDays);
}

void PutFirst(QStringList& aList, const QString& aFile)
{
    const int index = aList.indexOf(aFile);
    if (index == 0)
        return;
    if (index > 0)
        aList.move(index, 0);
    else
        aList.insert(0, aFile);
}

void BackupRestore(IMasterShutdownHost& aHost, bool& aCancel, bool aForce)
{
    aCancel = false;
    if (!aHost.AgentHasLoggedIn() || !aHost.DatabaseIsLocal())
        return;
    if (!AutoBackupDue(aForce, aHost.AutoBackup(), aHost.BackUpFrequency(), aHost.LastBackup(), aHost.Now()))
        return;
    const QString folder = aHost.AutoUpdateBackupDir();
    if (!aHost.FolderExists(folder))
    {
        aCancel = aHost.AskBackupFolderMissing(CloseTexts::BackupFolderMissingCaption(),
                                               CloseTexts::BackupFolderMissingText(folder));
        return;
    }
    aHost.DisconnectData(true);
    QString errorMsg;
    QString fileName;
    bool cancelled = false;
    aHost.RunAutoBackup(folder, errorMsg, cancelled, fileName);
    if (!errorMsg.isEmpty())
    {
        aHost.ShowBackupError(errorMsg);
        return;
    }
    if (cancelled)
        return;
    if (!fileName.isEmpty())
        PutFirst(aHost.BackupFiles(), fileName);
    aHost.SetLastBackup(aHost.Now());
}

bool DoClose(IMasterShutdownHost& aHost)
{
    MasterTrace(QStringLiteral("DoClose"));
    // The ribbon choices go into the agent's settings first: the automatic
    // backup saves those settings when it disconnects, and nothing is saved
    // to the database after it.
    aHost.StoreProgramOptions();
    bool cancel = false;
    BackupRestore(aHost, cancel, false);
    if (cancel)
        return false;
    aHost.FreeChildren();
    aHost.SaveMachineSettings();
    aHost.HideWindow();
    aHost.DisconnectData(true);
    return true;
}

bool RunDeferredStartupChecks(bool& aUpdateCheckPending, bool& aStartupChecksDone, bool aClosing, TDateTime aNow,
                              TDateTime aUpdateCheckTime)
{
    if (!aUpdateCheckPending || aClosing || !(aNow > aUpdateCheckTime))
        return false;
    aStartupChecksDone = true;
    aUpdateCheckPending = false;
    return true;
}

bool BugReportCleanupDue(bool aDeleted, bool aWanted, TDateTime aNow, TDateTime aCleanupTime)
{
    return !aDeleted && aWanted && aNow > aCleanupTime;
}

void AddBugReportHeaderLines(const TBugReportHeader& aHeader, const THeaderLineInsert& aInsert)
{
    aInsert(QString(), std::nullopt);
    aInsert(QStringLiteral("Developers Express Controls "), aHeader.ControlsVersion);
    aInsert(QStringLiteral("db conn. info"), aHeader.DBConnInfo);
    aInsert(QStringLiteral("active client file"),
            QStringLiteral("%1 [%2]").arg(aHeader.ClientName).arg(aHeader.ClientID));
    if (!aHeader.RefNo.isEmpty())
        aInsert(QStringLiteral("  reference number"), aHeader.RefNo);
    if (!aHeader.EMail.isEmpty())
        aInsert(QStringLiteral("  email address"), aHeader.EMail);
    aInsert(QStringLiteral("  phone"), aHeader.Phone);
    aInsert(QStringLiteral("  last name"), aHeader.LastName);
    aInsert(QStringLiteral("  first name"), aHeader.FirstName);
    aInsert(QStringLiteral("Agent information"), std::nullopt);
}

namespace BugReportTexts {
QString NotSentText(const QString& aError)
{
    return QStringLiteral("The bug report was not sent. The following exception occurred when attempting to send "
                          "the bug report: ") +
           aError;
}
}   // namespace BugReportTexts

TDBVersionCheck CheckDBVersion(bool aStartupChecksDone, bool aConnected, bool aLatestStructure, bool aAllowedToday)
{
    if (!aStartupChecksDone || !aConnected)
        return TDBVersionCheck::Rearm;
    return !aLatestStructure && aAllowedToday ? TDBVersionCheck::Offer : TDBVersionCheck::Done;
}

QString MainWindowCaption(const QString& aProgramCaption, const QString& aClientName)
{
    const QString client = aClientName.trimmed();
    return client.isEmpty() ? aProgramCaption : client + QStringLiteral(" - ") + aProgramCaption;
}
