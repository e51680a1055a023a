/*
 * Uploads stored bug reports and clears out old ones, each job on its own thread, with the
 * bug-report log as the state both share. An upload picks a report, reads its text and screenshot
 * into a record, passes that to the upload function, writes the outcome to the log and queues the
 * completion event. The sweep goes through the log first and the report folder second. The log's
 * lock is released while an upload is under way, so the log is loaded afresh before the result
 * goes in. Start counts a thread before it runs and run gives the count back, which lets the end
 * of the program wait for the work.
 */
#include "shell/support/SendBugReports.h"

#include "core/FileUtils.h"
#include "core/NumberRoutines.h"
#include "core/SystemInfo.h"
#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "platform/crash/CrashReport.h"
#include "platform/trace/Trace.h"
#include "shell/support/PELXExceptHandling.h"
#include "shell/support/PELXRegLib.h"
#include "shell/support/ServerCommClass.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QWaitCondition>

#include <cxxabi.h>
#include <typeinfo>

namespace {
// The bookkeeping of the running threads and the upload seam are never
// destroyed: a thread still ending while the program's statics go must not
// find them gone.
struct TThreadBook
{
    // Guards Running and is the mutex Ended waits on, so a thread cannot end unnoticed between a
    // waiter's test of Running and its wait.
    QMutex Lock;
    QWaitCondition Ended;
    int Running = 0;
};
TThreadBook& Book()
{
    static TThreadBook* book = new TThreadBook;
    return *book;
}

struct TUploadSeam
{
    QMutex Lock;
    TUploadExceptionFunc Func;
};
TUploadSeam& UploadSeam()
{
    static TUploadSeam* seam = new TUploadSeam;
    return *seam;
}

// When the application object goes, a thread that is still sending (the
// channel gives up after its read time-out) is waited for, so that it never
// runs on into the end of the program.
void WaitAtProgramEnd()
{
    WaitForBugReportThreads(15000);
}

void ThreadStarted()
{
    // A static initializer runs once even when several threads start together, so Qt gets the
    // routine a single time, at the first start. Qt calls it while the application object is being
    // destroyed.
    static const bool registered = [] {
        qAddPostRoutine(WaitAtProgramEnd);
        return true;
    }();
    Q_UNUSED(registered);
    QMutexLocker lock(&Book().Lock);
    ++Book().Running;
}

void ThreadEnded()
{
    QMutexLocker lock(&Book().Lock);
    --Book().Running;
    // Wakes waiters at each thread's end, not just the last; they test Running again themselves.
    Book().Ended.wakeAll();
}

// The upload through the web-service channel.
bool DefaultUploadException(const TPELXExceptionInfo& aInfo, QString& aErrorMsg)
{
    if (!ServerCommConfigured())
    {
        aErrorMsg = QString::fromLatin1(SNoWebServiceConfigured);
        return false;
    }
    TFWServerComm comm;
    TPELXExceptionsSvc svc(comm);
    return svc.UploadException(aInfo, aErrorMsg);
}

// Rethrows the stored exception to recover its type. Exception is tried first because it carries
// its own class name. For other standard exceptions the compiler's type name is made readable,
// "St13runtime_error" becoming "std::runtime_error"; if that fails, the raw name is used. The
// demangled buffer comes from malloc, hence std::free, which accepts null.
QString ClassNameOf(const std::exception_ptr& aExcept)
{
    try
    {
        std::rethrow_exception(aExcept);
    }
    catch (const Exception& e)
    {
        return QString::fromLatin1(e.ClassName());
    }
    catch (const std::exception& e)
    {
        int status = 0;
        char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
        const QString result = QString::fromLatin1(status == 0 && name ? name : typeid(e).name());
        std::free(name);
        return result;
    }
    catch (...)
    {
        return QStringLiteral("unknown exception");
    }
}

QString MessageOf(const std::exception_ptr& aExcept)
{
    try
    {
        std::rethrow_exception(aExcept);
    }
    catch (const Exception& e)
    {
        return e.Message();
    }
    catch (const std::exception& e)
    {
        return QString::fromLocal8Bit(e.what());
    }
    catch (...)
    {
        return QString();
    }
}

// A dot counts only after the last slash: "/a.b/report" has its dot at 2 and its slash at 4 and
// comes back whole.
QString WithoutExtension(const QString& aFileName)
{
    const int slash = aFileName.lastIndexOf(QLatin1Char('/'));
    const int dot = aFileName.lastIndexOf(QLatin1Char('.'));
    return dot > slash ? aFileName.left(dot) : aFileName;
}
}   // namespace

// ---- Report fields ----------------------------------------------------------

TDateTime BugReportDateTime(const QString& aValue, const QString& aSeparator)
{
    // With ", " as separator, "2024-01-10, 12:34:56, 789ms" has dashes at 4 and 7 and the
    // separator at 10. The date gives day 45301, the time text is cut to "12:34:56", and the
    // result is about 45301.52426.
    TDateTime result = 0;
    TDateTime date = 0;
    const int dash1 = aValue.indexOf(QLatin1Char('-'));
    const int dash2 = dash1 >= 0 ? aValue.indexOf(QLatin1Char('-'), dash1 + 1) : -1;
    const int sep = aValue.indexOf(aSeparator);
    if (dash1 >= 0 && dash2 >= 0)
    {
        const int year = StrToIntDef(aValue.left(dash1), 0);
        const int month = StrToIntDef(aValue.mid(dash1 + 1, dash2 - dash1 - 1), 0);
        // The day ends at the separator. If that is missing or stands before the second dash,
        // there is no day to cut out and 0 is used.
        const int day = sep > dash2 ? StrToIntDef(aValue.mid(dash2 + 1, sep - dash2 - 1), 0) : 0;
        if (year != 0 && month != 0 && day != 0 && !TryEncodeDate(year, month, day, date))
            return result;   // an impossible calendar date
    }
    if (sep < 0)
        return result;
    QString time = aValue.mid(sep + aSeparator.size()).trimmed();
    // Drops whatever follows the time, such as ", 789ms", which would otherwise make the seconds
    // unreadable.
    const int more = time.indexOf(QStringLiteral(", "));
    if (more >= 0)
        time = time.left(more);
    const int colon1 = time.indexOf(QLatin1Char(':'));
    const int colon2 = colon1 >= 0 ? time.indexOf(QLatin1Char(':'), colon1 + 1) : -1;
    // The default is -1 because 0 is a valid hour; the test before the sum rejects negative parts.
    const int hours = StrToIntDef(colon1 >= 0 ? time.left(colon1) : time, -1);
    int minutes = -1;
    int seconds = 0;
    if (colon1 >= 0)
    {
        minutes = StrToIntDef(colon2 >= 0 ? time.mid(colon1 + 1, colon2 - colon1 - 1) : time.mid(colon1 + 1), -1);
        // A time ending in a colon, such as "12:34:", keeps 0 seconds, while unreadable seconds
        // become -1 and reject the whole time.
        if (colon2 >= 0 && colon2 + 1 < time.size())
            seconds = StrToIntDef(time.mid(colon2 + 1), -1);
    }
    // Each part is a fraction of a day: 08:15 adds 8/24 + 15/1440 = 0.34375.
    if (hours >= 0 && minutes >= 0 && seconds >= 0)
        result = date + hours / 24.0 + minutes / 1440.0 + seconds / 86400.0;
    return result;
}

bool FillExceptionInfo(const QString& aTxtFile, TPELXExceptionInfo& aInfo, TDateTime& aEventDateTime)
{
    QFile file(aTxtFile);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray details = file.readAll();
    file.close();
    const QStringList lines = SplitTextLines(QString::fromUtf8(details));

    // The two-argument arg fills both places in one pass, so a "%2" inside the exception message
    // stays as it is.
    aInfo.Header = QStringLiteral("%1 [%2]").arg(BugReportField(lines, QStringLiteral("exception message")),
                                                 BugReportField(lines, QStringLiteral("exception class")));
    aEventDateTime = BugReportDateTime(BugReportField(lines, QStringLiteral("date/time")), QStringLiteral(", "));
    aInfo.EventDateTime = aEventDateTime;
    aInfo.ExeDateTime =
        BugReportDateTime(BugReportField(lines, QStringLiteral("exec. date/time")), QStringLiteral(" "));
    aInfo.ExeName = QFileInfo(GetProgramFileName()).fileName();
    aInfo.UserName = BugReportField(lines, QStringLiteral("registered owner"));
    aInfo.MachineName = GetComputerNameStr();
    aInfo.Details = details;
    // The screenshot is optional: without a readable ".PNG" beside the text file the record
    // carries an empty one and still counts as filled.
    QFile png(WithoutExtension(aTxtFile) + QStringLiteral(".PNG"));
    aInfo.ScreenShot = png.open(QIODevice::ReadOnly) ? png.readAll() : QByteArray();
    return true;
}

TUploadExceptionFunc SetUploadExceptionFunc(TUploadExceptionFunc aFunc)
{
    QMutexLocker lock(&UploadSeam().Lock);
    TUploadExceptionFunc previous = std::move(UploadSeam().Func);
    UploadSeam().Func = std::move(aFunc);
    return previous;
}

// ---- The upload thread --------------------------------------------------------

TSendBugReports::TSendBugReports(const QString& aFileName, bool aDeleteFiles, TReportSentEvent aAfterReportSent)
    : FFileName(aFileName), FDeleteFiles(aDeleteFiles), FAfterReportSent(std::move(aAfterReportSent))
{}

TSendBugReports::~TSendBugReports() = default;

void TSendBugReports::Start()
{
    // Counted here and not in run, so that a wait begun right after Start already includes this
    // thread.
    ThreadStarted();
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start();
}

void TSendBugReports::run()
{
    // Execute has several early returns; wrapping it keeps ThreadEnded on the path of each. A
    // count not given back would make WaitForBugReportThreads wait out its full time.
    RunGuarded([this] { Execute(); });
    ThreadEnded();
}

// Works on the given file, or on the log's first unsent report when no name was given or the file
// is gone. The steps depend on their order: the file name leads to the record and its event time,
// and the upload's outcome decides about deleting the files and what the log and the event
// receive.
void TSendBugReports::Execute()
{
    const QString folder = TPELXExceptionsHandler::GeBugRptPath();
    const QString logName = TPELXExceptionsHandler::GetBugRptLogFileName();
    if (FFileName.isEmpty() || !QFileInfo::exists(FFileName))
    {
        // The first report of the log that has not been sent.
        if (!QFileInfo::exists(logName))
            return;
        QString found;
        {
            QMutexLocker lock(&TPELXExceptionsHandler::LogLock());
            TBugReportLogLines log;
            log.LoadFromFile(logName);
            // Entries are named after their report file, and a value starting with '0' marks one
            // as unsent. "Index" is not a report and is passed over.
            for (int i = 0; i < log.Count() && found.isEmpty(); ++i)
                if (log.Names(i).compare(QStringLiteral("Index"), Qt::CaseInsensitive) != 0 &&
                    log.ValueFromIndex(i).startsWith(QLatin1Char('0')))
                    found = folder + log.Names(i) + QStringLiteral(".TXT");
        }
        if (found.isEmpty())
            return;
        FFileName = found;
    }

    TPELXExceptionInfo info;
    if (!FillExceptionInfo(FFileName, info, FEventDateTime))
        return;   // an unreadable report: no event, the log unchanged

    QString error;
    try
    {
        TUploadExceptionFunc upload;
        {
            // The function is copied under the lock and called after its release, so a slow upload
            // does not block SetUploadExceptionFunc.
            QMutexLocker lock(&UploadSeam().Lock);
            upload = UploadSeam().Func;
        }
        const bool accepted = upload ? upload(info, error) : DefaultUploadException(info, error);
        // FSent is later derived from an empty error text, so any text left by an accepted upload
        // has to go.
        if (accepted)
            error.clear();
        else if (error.isEmpty())
            error = QString::fromLatin1(SUploadRefusedNoText);   // a refusal is never a success
    }
    catch (...)
    {
        const std::exception_ptr e = std::current_exception();
        error = MessageOf(e);
        TraceException(QStringLiteral("Sending the bug report"), ClassNameOf(e), error);
    }
    if (TracingOn && !error.isEmpty())
        TTrace::Instance().SendValue(QStringLiteral("Sending Exception Error Msg"), error);
    FErrorMsg = error;
    FSent = FErrorMsg.isEmpty();

    // Only a report that reached the service may go.
    if (FDeleteFiles && FSent)
    {
        QFile::remove(WithoutExtension(FFileName) + QStringLiteral(".PNG"));
        QFile::remove(FFileName);
    }

    {
        QMutexLocker lock(&TPELXExceptionsHandler::LogLock());
        TBugReportLogLines log;
        log.LoadFromFile(logName);
        // The log key is the bare file name: "PELXBugReport7.TXT" in the report folder has the key
        // "PELXBugReport7".
        const QString key = QFileInfo(WithoutExtension(FFileName)).fileName();
        // A report deleted while it was being sent is not brought back.
        if (log.IndexOfName(key) >= 0)
        {
            // The value is the sent flag, the event time and, for a failure, the encoded error
            // text. A failed report keeps its leading '0', so a later run without a file name can
            // pick it up again.
            QString value = (FSent ? QStringLiteral("1,") : QStringLiteral("0,")) + FloatToStr(FEventDateTime);
            if (!FSent && !FErrorMsg.isEmpty())
                value += QLatin1Char(',') + EncodeINIValue(FErrorMsg);
            log.SetValue(key, value);
            log.SaveToFile(logName);
        }
    }

    // Without an application object there is no thread to queue to, and the event is dropped. The
    // queued call holds copies of the results, so it need not read this object's fields when it
    // runs.
    if (FAfterReportSent && QCoreApplication::instance())
    {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [event = FAfterReportSent, self = this, name = WithoutExtension(FFileName), sent = FSent,
             at = FEventDateTime, msg = FErrorMsg] { event(self, name, sent, at, msg); },
            Qt::QueuedConnection);
    }
}

// ---- The retention thread ------------------------------------------------------

TDeleteOldBugReports::TDeleteOldBugReports(TDateTime aOldestFileAllowed) : FOldestAllowed(aOldestFileAllowed) {}

TDeleteOldBugReports::~TDeleteOldBugReports() = default;

void TDeleteOldBugReports::Start()
{
    ThreadStarted();
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    start();
}

void TDeleteOldBugReports::run()
{
    RunGuarded([this] { Execute(); });
    ThreadEnded();
}

// Removes old reports in two passes: by the event time recorded in the log, then by the write time
// of the files themselves, which also reaches report files without a log entry.
void TDeleteOldBugReports::Execute()
{
    const QString folder = TPELXExceptionsHandler::GeBugRptPath();
    const QString logName = TPELXExceptionsHandler::GetBugRptLogFileName();
    {
        // Held from load to save; otherwise a result that an upload records in between would be
        // overwritten.
        QMutexLocker lock(&TPELXExceptionsHandler::LogLock());
        if (QFileInfo::exists(logName))
        {
            TBugReportLogLines log;
            log.LoadFromFile(logName);
            bool changed = false;
            // Runs backwards because deleting an entry moves the later ones down; going forwards
            // would skip the entry after each deleted one.
            for (int i = log.Count() - 1; i >= 0; --i)
            {
                const QString name = log.Names(i);
                if (name.compare(QStringLiteral("Index"), Qt::CaseInsensitive) == 0)
                    continue;
                bool sent = false;
                QString msg;
                TDateTime at = 0;
                TPELXExceptionsHandler::GetValuesFromLogFileRecord(log.ValueFromIndex(i), sent, msg, at);
                if (at < FOldestAllowed)
                {
                    QFile::remove(folder + name + QStringLiteral(".TXT"));
                    QFile::remove(folder + name + QStringLiteral(".PNG"));
                    log.Delete(i);
                    changed = true;
                }
            }
            if (changed)
                log.SaveToFile(logName);
        }
    }
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("PELXBugReport*")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& info : files)
        if (GetFileWriteTime(info.absoluteFilePath()) < FOldestAllowed)
            QFile::remove(info.absoluteFilePath());
}

// ---- Waiting for the threads ------------------------------------------------------

bool WaitForBugReportThreads(int aMSecs)
{
    QMutexLocker lock(&Book().Lock);
    // One deadline covers the whole wait, however often it is woken: with 15000, a thread ending
    // after 4 seconds leaves 11 for the rest.
    QDeadlineTimer deadline(aMSecs < 0 ? QDeadlineTimer::Forever : QDeadlineTimer(aMSecs));
    // The wait releases the lock while it sleeps, which lets ThreadEnded lower the count; on
    // time-out the loop ends and the final test reports what is left.
    while (Book().Running > 0)
        if (!Book().Ended.wait(&Book().Lock, deadline))
            break;
    return Book().Running == 0;
}

int RunningBugReportThreads()
{
    QMutexLocker lock(&Book().Lock);
    // A snapshot: the count can change as soon as the lock is released.
    return Book().Running;
}
