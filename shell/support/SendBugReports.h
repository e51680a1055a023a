#pragma once
// The two worker threads of the bug-report life cycle: TSendBugReports
// uploads one stored report to the web service and records the result in
// the bug-report log; TDeleteOldBugReports removes reports older than the
// retention period. Both are started by TPELXExceptionsHandler
// (PELXExceptHandling.h), run once and free themselves; they touch the log
// only as a whole load-change-save under its one lock, and they reach window
// code only through calls queued to the window thread (the completion
// event). An exception that escapes their work is reported by the crash
// reporter on the window thread (RunGuarded).
//
// The fields of a report text that the upload reads (each found by
// BugReportField of platform/crash/CrashReport.h):
//   "date/time"         2024-01-10, 12:34:56, 789ms   the exception's time
//   "exec. date/time"   2024-01-09 08:15              the program file's time
//   "exception message", "exception class"            the header
//   "registered owner"                                the user name
//
// Upload outcome:
//   - no web service configured for this installation: not sent, error
//     "No web service is configured for this installation.", nothing goes on
//     the network;
//   - the service accepts: sent;
//   - the service refuses: not sent, its error text, or when it gives none
//     "The web service did not accept the bug report.";
//   - any failure of the call: not sent, "message [class]".
// The report's files are deleted after the attempt only when asked to AND
// the report was sent: a report that did not reach the service is kept.
#include "core/types/DateTime.h"

#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>

class TSendBugReports;
struct TPELXExceptionInfo;

// Completion of an upload, called on the window thread: the thread (only
// for identity; it is freed right afterwards), the report's ".TXT" file name
// without extension (folder kept), whether it was sent, the exception's time
// from the report and the error text (empty when sent).
using TReportSentEvent = std::function<void(TSendBugReports* Sender, const QString& aFileName, bool aSent,
                                            TDateTime aSentDateTime, const QString& aErrorMsg)>;

// The error text of a refusal that came without a text of its own (the text
// of an upload while no web service is configured is SNoWebServiceConfigured
// of ServerCommClass.h).
inline constexpr const char* SUploadRefusedNoText = "The web service did not accept the bug report.";

// The date-and-time rule of the report's date fields: year-month-day, then
// aSeparator, then hours:minutes[:seconds], optionally followed by ", " and
// more. An unreadable field, a missing separator or an impossible calendar
// date gives 0.
TDateTime BugReportDateTime(const QString& aValue, const QString& aSeparator);

// The record the web service receives, filled from a report's ".TXT" file
// and its ".PNG" file beside it (ExeName: the running program's file name,
// MachineName: this computer's). False when the text file cannot be read.
bool FillExceptionInfo(const QString& aTxtFile, TPELXExceptionInfo& aInfo, TDateTime& aEventDateTime);

// The upload itself: whether the service accepted the record, with its
// error text. The default goes through the web-service channel
// (TFWServerComm and the "PELXExceptionsSvc" proxy); a test may put another
// in place (an empty function restores the default). Returns the previous.
using TUploadExceptionFunc = std::function<bool(const TPELXExceptionInfo& aInfo, QString& aErrorMsg)>;
TUploadExceptionFunc SetUploadExceptionFunc(TUploadExceptionFunc aFunc);

class TSendBugReports : public QThread
{
    Q_OBJECT
public:
    // aFileName: the report's ".TXT" file, or empty for the first unsent
    // report of the log. Made stopped; Start runs it and it frees itself.
    TSendBugReports(const QString& aFileName, bool aDeleteFiles, TReportSentEvent aAfterReportSent);
    ~TSendBugReports() override;

    void Start();
    // The upload, run on the worker thread (tests may call it directly).
    void Execute();

    const QString& ErrorMsg() const { return FErrorMsg; }
    bool Sent() const { return FSent; }
    TDateTime EventDateTime() const { return FEventDateTime; }
    const QString& FileName() const { return FFileName; }
    bool DeleteFiles() const { return FDeleteFiles; }

protected:
    void run() override;

private:
    QString FErrorMsg;
    bool FSent = false;
    TDateTime FEventDateTime = 0;
    QString FFileName;
    bool FDeleteFiles = false;
    TReportSentEvent FAfterReportSent;
};

class TDeleteOldBugReports : public QThread
{
    Q_OBJECT
public:
    // Reports older than aOldestFileAllowed go (one exactly that old stays).
    explicit TDeleteOldBugReports(TDateTime aOldestFileAllowed);
    ~TDeleteOldBugReports() override;

    void Start();
    // The sweep, run on the worker thread (tests may call it directly).
    void Execute();

    TDateTime OldestAllowed() const { return FOldestAllowed; }

protected:
    void run() override;

private:
    TDateTime FOldestAllowed = 0;
};

// Waits until every started bug-report thread has ended, at most aMSecs
// milliseconds (-1: no limit); true when none runs any more. The
// application object waits so (at most 15 s, longer than the channel's read
// time-out) when it is destroyed, so that no thread runs on into the end of
// the program; tests call it before they look at the files.
bool WaitForBugReportThreads(int aMSecs = -1);
// The number of bug-report threads started and not yet ended.
int RunningBugReportThreads();
