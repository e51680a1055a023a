#include "shell/support/PELXExceptHandling.h"

#include "core/IUi.h"
#include "core/SystemFolders.h"
#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "platform/crash/CrashReport.h"
#include "platform/remoting/RemoteMessage.h"
#include "platform/trace/Trace.h"
#include "shell/support/BugReportData.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QSaveFile>

#include <atomic>

namespace {
std::atomic<bool> GSaveAllExceptions{false};

const QString SIndex = QStringLiteral("Index");

// aFileName with the extension of its name part replaced by aExt (".TXT"),
// or aExt appended when the name has none.
QString ChangeFileExt(const QString& aFileName, const QString& aExt)
{
    const int slash = aFileName.lastIndexOf(QLatin1Char('/'));
    const int dot = aFileName.lastIndexOf(QLatin1Char('.'));
    if (dot > slash)
        return aFileName.left(dot) + aExt;
    return aFileName + aExt;
}

// The report's name: the file name without folder and extension.
QString ReportKey(const QString& aFileName)
{
    const QString name = aFileName.mid(aFileName.lastIndexOf(QLatin1Char('/')) + 1);
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return dot >= 0 ? name.left(dot) : name;
}

// Reports name the agent and the client: readable by their owner only.
void WriteWholeFile(const QString& aFileName, const QByteArray& aBytes)
{
    QSaveFile file(aFileName);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        file.write(aBytes) != aBytes.size() || !file.commit())
        throw EWriteError(QStringLiteral("Cannot write the file %1: %2").arg(aFileName, file.errorString()));
}
}   // namespace

// ---- The log's lines ------------------------------------------------------

void TBugReportLogLines::LoadFromFile(const QString& aFileName)
{
    FLines.clear();
    QFile file(aFileName);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // The line break that ends the last line leaves no line of its own.
    FLines = SplitTextLines(QString::fromUtf8(file.readAll()));
}

void TBugReportLogLines::SaveToFile(const QString& aFileName) const
{
    QByteArray bytes;
    for (const QString& line : FLines)
        bytes += line.toUtf8() + '\n';
    WriteWholeFile(aFileName, bytes);
}

QString TBugReportLogLines::Names(int aIndex) const
{
    const QString& line = FLines.at(aIndex);
    const int eq = line.indexOf(QLatin1Char('='));
    return eq >= 0 ? line.left(eq) : line;
}

QString TBugReportLogLines::ValueFromIndex(int aIndex) const
{
    const QString& line = FLines.at(aIndex);
    const int eq = line.indexOf(QLatin1Char('='));
    return eq >= 0 ? line.mid(eq + 1) : QString();
}

int TBugReportLogLines::IndexOfName(const QString& aName) const
{
    for (int i = 0; i < FLines.size(); ++i)
        if (Names(i).compare(aName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TBugReportLogLines::Values(const QString& aName) const
{
    const int i = IndexOfName(aName);
    return i >= 0 ? ValueFromIndex(i) : QString();
}

void TBugReportLogLines::SetValue(const QString& aName, const QString& aValue)
{
    const QString line = aName + QLatin1Char('=') + aValue;
    const int i = IndexOfName(aName);
    if (i >= 0)
        FLines[i] = line;
    else
        FLines.append(line);
}

QString BugReportName(int aNumber)
{
    return QStringLiteral("PELXBugReport%1").arg(aNumber, 5, 10, QLatin1Char('0'));
}

// ---- The handler ------------------------------------------------------------

QString TPELXExceptionsHandler::GeBugRptPath()
{
    return GetLocalAppDataMakerFolder() + QStringLiteral("Bug Reports/");
}

QString TPELXExceptionsHandler::GetBugRptLogFileName()
{
    return GeBugRptPath() + QStringLiteral("BugReportLog.txt");
}

QMutex& TPELXExceptionsHandler::LogLock()
{
    // Never destroyed: a worker thread that is still ending when the
    // program's statics go must not find the lock gone.
    static QMutex* lock = new QMutex;
    return *lock;
}

bool TPELXExceptionsHandler::SaveAllExceptions()
{
    return GSaveAllExceptions;
}

void TPELXExceptionsHandler::SetSaveAllExceptions(bool aValue)
{
    GSaveAllExceptions = aValue;
}

bool TPELXExceptionsHandler::GetExceptHandled(const std::exception_ptr& aExceptObj, bool aShowMsg)
{
    if (!aExceptObj)
        return false;
    try
    {
        std::rethrow_exception(aExceptObj);
    }
    catch (const ERemotingError& e)
    {
        TraceException(QStringLiteral("Network"), e);
        if (aShowMsg)
            Ui().ShowMessage(
                QStringLiteral("An exception occurred in accessing the network and/or Internet: %1").arg(e.Message()));
        return true;
    }
    catch (const EPensionRangeException& e)
    {
        if (aShowMsg)
            Ui().ShowError(QStringLiteral("Value out of range"), e.Message());
        return true;
    }
    catch (const EOSError& e)
    {
        if (aShowMsg)
            Ui().ShowError(QStringLiteral("System Error"), e.Message());
        return true;
    }
    catch (...)
    {
        return false;
    }
}

void TPELXExceptionsHandler::madHandleException(TCrashReport& exceptIntf, bool aLogExceptions, bool aSendReport,
                                                bool& handled)
{
    if (TracingOn)
    {
        TTrace::Instance().SendError(QStringLiteral("Excpetion Unit %1, Line %2")
                                         .arg(GetExceptionUnitName(exceptIntf))
                                         .arg(GetExceptionLineNumber(exceptIntf)));
        TTrace::Instance().SendValue(QStringLiteral("Exception class"), exceptIntf.ExceptClass());
    }
    QString fileName;
    bool stored = false;
    if (SaveAllExceptions())
    {
        SavePELXException(exceptIntf, fileName);
        stored = true;
    }
    handled = GetExceptHandled(exceptIntf.ExceptObject(), true);
    // Editors of this program report invalid input without exceptions, so
    // no general exception needs to be recognised as an editor's here.
    if (handled)
        return;
    if (GetCustomLogs()->HasLog())
        exceptIntf.SetBugReport(exceptIntf.BugReport() + QLatin1Char('\n') + GetCustomLogs()->Log());
    if (aSendReport || aLogExceptions)
    {
        if (!stored)
            SavePELXException(exceptIntf, fileName);
        if (aSendReport)
            SendBugReport(fileName, !aLogExceptions, TReportSentEvent());
    }
}

void TPELXExceptionsHandler::madSendBugReport(TCrashReport& exceptIntf, TReportSentEvent aAfterSentREport)
{
    QString fileName;
    SavePELXException(exceptIntf, fileName);
    SendBugReport(fileName, true, std::move(aAfterSentREport));
}

void TPELXExceptionsHandler::SavePELXException(TCrashReport& exceptIntf, QString& aFileName)
{
    QByteArray png;
    const QImage shot = exceptIntf.ScreenShot();
    if (!shot.isNull())
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!shot.save(&buffer, "PNG"))
            throw EWriteError(QStringLiteral("The screen image of the bug report could not be made."));
    }
    SaveBugReportFiles(exceptIntf.BugReport(), png, aFileName);
}

void TPELXExceptionsHandler::SaveBugReportFiles(const QString& aReportText, const QByteArray& aPng, QString& aFileName)
{
    const QString folder = GeBugRptPath();
    if (!QDir().mkpath(folder))
        throw EWriteError(QStringLiteral("Cannot create the bug report folder %1").arg(folder));
    {
        QMutexLocker lock(&LogLock());
        TBugReportLogLines log;
        log.LoadFromFile(GetBugRptLogFileName());
        int n = StrToIntDef(log.Values(SIndex).trimmed(), 0) + 1;
        // After 99999 the numbers start again and overwrite the oldest
        // files; a damaged count starts there too.
        if (n > 99999 || n < 1)
            n = 1;
        log.SetValue(SIndex, QString::number(n));
        const QString name = BugReportName(n);
        log.SetValue(name, QStringLiteral("0,") + FloatToStr(Now()));
        log.SaveToFile(GetBugRptLogFileName());
        aFileName = folder + name + QStringLiteral(".TXT");
    }
    WriteWholeFile(aFileName, aReportText.toUtf8());
    const QString pngName = ChangeFileExt(aFileName, QStringLiteral(".PNG"));
    if (!aPng.isEmpty())
        WriteWholeFile(pngName, aPng);
    else
        QFile::remove(pngName);   // an older report's image of the same number
}

void TPELXExceptionsHandler::SendBugReport(const QString& aFileName, bool aDeleteAfterSend,
                                           TReportSentEvent aAfterReportSent)
{
    auto* thread = new TSendBugReports(aFileName, aDeleteAfterSend, std::move(aAfterReportSent));
    thread->Start();
}

void TPELXExceptionsHandler::DeleteBugReport(const QString& aFileName)
{
    const QString logName = GetBugRptLogFileName();
    if (QFileInfo::exists(logName))
    {
        QMutexLocker lock(&LogLock());
        TBugReportLogLines log;
        log.LoadFromFile(logName);
        const int i = log.IndexOfName(ReportKey(aFileName));
        if (i >= 0)
        {
            log.Delete(i);
            log.SaveToFile(logName);
        }
    }
    QFile::remove(ChangeFileExt(aFileName, QStringLiteral(".TXT")));
    QFile::remove(ChangeFileExt(aFileName, QStringLiteral(".PNG")));
}

void TPELXExceptionsHandler::DeleteOldBugReports(TDateTime aOldestReportDate)
{
    if (!QFileInfo::exists(GetBugRptLogFileName()))
        return;
    auto* thread = new TDeleteOldBugReports(aOldestReportDate);
    thread->Start();
}

void TPELXExceptionsHandler::GetValuesFromLogFileRecord(const QString& aRecord, bool& aSent, QString& aExceptionMsg,
                                                        TDateTime& aDateTime)
{
    aSent = aRecord.startsWith(QLatin1Char('1'));
    const QString rest = aRecord.mid(2);
    const int comma = rest.indexOf(QLatin1Char(','));
    aDateTime = StrToFloatDef(comma >= 0 ? rest.left(comma) : rest, 0);
    aExceptionMsg = comma >= 0 ? rest.mid(comma + 1) : QString();
}

QString TPELXExceptionsHandler::GetFirstExceptionDetailFile()
{
    const QString folder = GeBugRptPath();
    if (!QFileInfo(folder).isDir())
        return QString();
    // Only the report texts: the log's name does not end in ".TXT".
    QString newest;
    QDateTime newestTime;
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("PELXBugReport*.TXT")}, QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : files)
        if (newest.isEmpty() || info.lastModified() > newestTime)
        {
            newest = info.absoluteFilePath();
            newestTime = info.lastModified();
        }
    return newest;
}

QString TPELXExceptionsHandler::GetExceptionUnitName(TCrashReport& exceptIntf)
{
    const QString file = exceptIntf.ThrowFile();
    return file.isEmpty() ? QStringLiteral("(unknown)") : file;
}

int TPELXExceptionsHandler::GetExceptionLineNumber(TCrashReport& exceptIntf)
{
    return exceptIntf.ThrowFile().isEmpty() ? -1 : exceptIntf.ThrowLine();
}
