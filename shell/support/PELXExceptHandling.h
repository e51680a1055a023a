#pragma once
// The program's exception handler: which exceptions only deserve a message,
// and the bug-report files of the others.
//
// Every exception that reaches the top of the program is handed by the crash
// reporter (platform/crash) to the main window's handler component, whose
// exception event ends in madHandleException here. An expected exception
// (GetExceptHandled) shows its message and nothing else; any other one is
// stored, as the bug-reporting settings direct, as a numbered pair of files
// in the bug-report folder and recorded in the bug-report log, and may be
// uploaded at once (SendBugReports.h).
//
// Files, in GeBugRptPath (the user's maker folder + "Bug Reports/"):
//   PELXBugReport00042.TXT   the report text (UTF-8) with the custom logs
//                            (BugReportData.h) appended
//   PELXBugReport00042.PNG   the screenshot of the program's windows (none
//                            when the program had no window to show)
//   BugReportLog.txt         name=value lines, read and written whole:
//     Index=42                              the number of the last report
//     PELXBugReport00042=0,45301.5234567    sent flag, day count [,error]
//   The number runs 00001 ... 99999 and then starts at 00001 again (the files
//   of that number are overwritten). The day count is a TDateTime written as
//   a floating-point number ('.' decimal separator); the error text, only
//   after a failed upload, is encoded with EncodeINIValue.
//
// The log lock: every read-modify-write of the log (store, delete, upload
// result, retention sweep) holds the one process-wide lock for the whole
// load-change-save; a report's number is reserved in the log before its
// files are written, outside the lock.
//
// Messages go through the installed IUi (core/IUi.h).
#include "core/types/DateTime.h"
#include "shell/support/SendBugReports.h"

#include <QString>
#include <QStringList>

#include <exception>

class QMutex;
class TCrashReport;

// The log of the bug reports as a list of name=value lines (names compared
// without regard to case, as the log's readers do).
class TBugReportLogLines
{
public:
    // Reads aFileName; an empty list when it does not exist or cannot be read.
    void LoadFromFile(const QString& aFileName);
    // Writes the lines (LF line ends); raises EWriteError when it cannot.
    void SaveToFile(const QString& aFileName) const;

    int Count() const { return static_cast<int>(FLines.size()); }
    // The name of line aIndex (the text before the first '='; the whole line
    // when it has none) and its value.
    QString Names(int aIndex) const;
    QString ValueFromIndex(int aIndex) const;
    // The value of the first line named aName; empty when there is none.
    QString Values(const QString& aName) const;
    // Sets the value of the first line named aName, or appends a line.
    void SetValue(const QString& aName, const QString& aValue);
    // -1 when no line is named aName.
    int IndexOfName(const QString& aName) const;
    void Delete(int aIndex) { FLines.removeAt(aIndex); }
    const QStringList& Lines() const { return FLines; }

private:
    QStringList FLines;
};

// The report name of number aNumber: "PELXBugReport" and five digits.
QString BugReportName(int aNumber);

class TPELXExceptionsHandler
{
public:
    TPELXExceptionsHandler() = delete;

    // The bug-report folder, ending with '/'.
    static QString GeBugRptPath();
    // The bug-report log's full path.
    static QString GetBugRptLogFileName();
    // The one lock of the log.
    static QMutex& LogLock();

    // True for an expected exception, after showing its message when
    // aShowMsg:
    //   ERemotingError (a failure of the web-service channel): "An exception occurred
    //     in accessing the network and/or Internet: %s [%s]" (plain message);
    //   EPensionRangeException: the message, "Value out of range";
    //   EOSError: the message, "System Error".
    // Anything else (also no exception) gives false and shows nothing.
    static bool GetExceptHandled(const std::exception_ptr& aExceptObj, bool aShowMsg);

    // The crash reporter's exception event. In order: with the save-all
    // switch on, the report is stored as it is; handled := GetExceptHandled
    // (with its message); unless handled, the custom logs are appended to
    // the report text and, when aSendReport or aLogExceptions, the report is
    // stored (unless stored already) and, with aSendReport, uploaded, its
    // files deleted after a successful upload when not aLogExceptions.
    static void madHandleException(TCrashReport& exceptIntf, bool aLogExceptions, bool aSendReport, bool& handled);
    // The crash dialog's "upload bug report": stores the report now and
    // starts its upload, deleting its files after a successful upload;
    // aAfterSentREport is called on the window thread when it ends.
    static void madSendBugReport(TCrashReport& exceptIntf, TReportSentEvent aAfterSentREport);

    // Stores the report's text and screenshot as the next numbered pair and
    // records it, unsent, in the log; aFileName is the ".TXT" file's full
    // path. Raises EWriteError when a file cannot be written.
    static void SavePELXException(TCrashReport& exceptIntf, QString& aFileName);
    // Writes the pair from a text and PNG bytes (what SavePELXException
    // stores; empty aPng: no ".PNG" file).
    static void SaveBugReportFiles(const QString& aReportText, const QByteArray& aPng, QString& aFileName);
    // Starts the upload thread for the report aFileName (".TXT").
    static void SendBugReport(const QString& aFileName, bool aDeleteAfterSend, TReportSentEvent aAfterReportSent);
    // Removes one report: its log line (if any) and both files (if present).
    static void DeleteBugReport(const QString& aFileName);
    // Starts the retention thread when the log exists; nothing otherwise.
    static void DeleteOldBugReports(TDateTime aOldestReportDate);

    // Splits a log value: sent flag, day count (0 when not a number) and the
    // error text still encoded (empty when there is none).
    static void GetValuesFromLogFileRecord(const QString& aRecord, bool& aSent, QString& aExceptionMsg,
                                           TDateTime& aDateTime);
    // The newest "PELXBugReport*.TXT" of the folder; empty when the folder
    // does not exist or holds none.
    static QString GetFirstExceptionDetailFile();
    // The source file and line where the exception was thrown; "(unknown)"
    // and -1 when the exception did not record them.
    static QString GetExceptionUnitName(TCrashReport& exceptIntf);
    static int GetExceptionLineNumber(TCrashReport& exceptIntf);

    // "Save all Exceptions to File" of the hidden debug tab: every exception
    // is stored as it is before it is classified. Off at start.
    static bool SaveAllExceptions();
    static void SetSaveAllExceptions(bool aValue);
};
