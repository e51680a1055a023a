#pragma once
// What the program does with a failure nobody caught.
//
// Every exception that leaves an event handler, a slot, a timer or a queued
// call is caught by the application class (PELXApplication.h) and handed to
// ReportException; a worker thread runs its work through RunGuarded, which
// passes what it throws on to the window thread. EAbort, the silent abort
// of an operation, ends the operation and is not reported. The reporter
// writes one line on the standard error stream and then
//   1. builds a TCrashReport: the exception, the report text (layout below)
//      and a picture of the program's windows;
//   2. skips an exception identical to one already reported in this run
//      (same class, message and throw site);
//   3. offers the report to every live TCrashHandlerComponent, oldest first,
//      through OnException, until one sets handled;
//   4. unless handled, shows the crash dialog (caption "%appname% Unexpected
//      Exception", "An error occurred in the application." and the buttons
//      "upload bug report" (only when the report's PromptToSend is on),
//      "save bug report", "print bug report", "show bug report", "continue
//      application", "restart application", "close application"). Each
//      button is first offered to the components' OnAction; what none of
//      them handles is done as the button says: save writes the text to a
//      file the user picks, print opens the text in the desktop's text
//      viewer (from which it prints), show unfolds the text in the dialog,
//      continue returns to the program, restart starts a new copy with
//      the switch RestartWaitSwitch (it waits until this copy has let go of
//      the single-instance lock) and ends this one, close ends the program
//      at once (exit code 1).
//      The upload itself is the program's: no component, no upload.
//   Before the dialog, the report text is also appended to the file
//   BugReportFileName() of the note folder (reports separated by a line of
//   60 "-"; the oldest go when the file would pass BugReportFileLimit
//   bytes).
// An exception that arrives while one is being reported waits until the
// first is done (the dialog runs its own event loop).
//
// Outside the event loop: std::set_terminate and the fatal signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) write a short note into the note folder
// with async-signal-safe calls only, then the program dies as it would have;
// the next start takes the note (TakeFatalSignalNote) and reports it
// (ReportFatalSignalNote).
//
// Report text (lines end with "\n"; a line is Format("%-18s: %s", label,
// value); a value of several lines continues on lines indented by 20
// blanks). Readers find a field as the first line that begins with its
// label, the value after the first colon, trimmed:
//   date/time         : 2024-01-10, 12:34:56, 789ms      (local time)
//   computer name     : host name
//   user name         : the login name
//   registered owner  : TCrashReporterSettings::RegisteredOwner, else the
//                       user's full name from the account data, else the
//                       login name
//   operating system  : pretty product name (kernel type and version)
//   program up time   : 1 hour 2 minutes 3 seconds
//   executable        : full path of the program file
//   exec. date/time   : 2024-01-09 08:15                  (program file's
//                       last change, local time)
//   version           : the program's version text
//   Qt version        : run-time Qt version
//   command line      : the arguments, quoted where they hold blanks
//   process id        : 1234
//   thread            : "main" or the worker's name (and id)
//   exception number  : 1, 2, ... in this run
//   exception class   : Exception::ClassName() or the demangled C++ type
//   exception message : the message (what() of a std::exception)
//   throw site        : file:line (function), when the exception recorded it
//   receiver and event: QPushButton "btnOk" in TfrmX "frmX" / MouseButtonRelease
// followed by an empty line and "windows:" with one line per visible
// top-level window (class, object name, title, geometry; the active one
// marked "*"). The main window's hook puts its own lines above all of these
// (InsertHeaderLine). A fatal-signal note becomes a text of the same layout
// (no thread, exception number, receiver or windows; "program up time" in
// seconds) with the line "ended by" ("signal 11 (SIGSEGV)" or
// "std::terminate") before "exception class", which is the signal's name
// (SIGSEGV ...) or, after std::terminate, the class of the exception that
// was in flight (with its "throw site" when it recorded one).
#include "core/types/Exception.h"

#include <QDateTime>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

// The buttons of the crash dialog, in their order.
enum TCrashAction
{
    caSendBugReport = 0,
    caSaveBugReport,
    caPrintBugReport,
    caShowBugReport,
    caContinueApplication,
    caRestartApplication,
    caCloseApplication
};

// The crash reporter's exception object: one per reported exception.
// The value of a field of a report's lines as readers (the upload) find it:
// the first line beginning with aLabel, without regard to case; the text
// after the first colon that follows it, trimmed; "" when no line matches.
QString BugReportField(const QStringList& aLines, const QString& aLabel);

class TCrashReport
{
public:
    // An empty report (no exception, empty text, no picture).
    TCrashReport();
    // A report of aException as the reporter makes it: text and picture.
    // aReceiverAndEvent describes where it was caught ("" when unknown).
    // The picture is taken only on the window thread with a GUI
    // application; elsewhere it is a placeholder image.
    // aExceptionNumber is its number in this run (0: not counted).
    explicit TCrashReport(std::exception_ptr aException, const QString& aReceiverAndEvent = {},
                          const QString& aThreadName = {}, int aExceptionNumber = 0);

    std::exception_ptr ExceptObject() const { return FExceptObject; }
    QString ExceptMessage() const { return FExceptMessage; }
    // Exception::ClassName() for the program's own classes, else the
    // demangled C++ type ("std::runtime_error", "int").
    QString ExceptClass() const { return FExceptClass; }
    // Where an Exception was thrown; "" and -1 for anything else.
    QString ThrowFile() const { return FThrowFile; }
    int ThrowLine() const { return FThrowLine; }
    QString ThrowFunction() const { return FThrowFunction; }
    QString ReceiverAndEvent() const { return FReceiverAndEvent; }
    // The number of the exception in this run (1 for the first); 0 for a
    // report that did not come from ReportException.
    int ExceptionNumber() const { return FExceptionNumber; }

    // The whole report text (layout above).
    QString BugReport() const { return FBugReport; }
    void SetBugReport(const QString& aText) { FBugReport = aText; }
    // Puts a line in front of the report text: each new line above the
    // previous ones. With a value: Format("%-18s: %s", label, value); without:
    // the label alone (an empty label gives an empty line).
    void InsertHeaderLine(const QString& aLabel, const QString& aValue);
    void InsertHeaderLine(const QString& aLabel);
    // BugReportField of the report text's lines.
    QString FieldValue(const QString& aLabel) const;

    QImage ScreenShot() const { return FScreenShot; }
    void SetScreenShot(const QImage& aImage) { FScreenShot = aImage; }
    // Writes the picture as PNG; false when it cannot be written.
    bool SavePng(const QString& aPath) const;

    // Whether the crash dialog offers "upload bug report" (off at creation).
    bool PromptToSend() const { return FPromptToSend; }
    void SetPromptToSend(bool aValue) { FPromptToSend = aValue; }

    // Fills the exception fields only (no text, no picture): for reports
    // made from a note or in tests.
    void SetException(std::exception_ptr aException);
    void SetExceptionFields(const QString& aClass, const QString& aMessage);

    // The report text of our layout for the given fields (used by the
    // constructor and for notes).
    static QString BuildReportText(const TCrashReport& aReport, const QString& aThreadName, const QDateTime& aWhen);
    // The picture of the program's visible top-level windows, each at its
    // place; a small placeholder image when none is visible or no GUI runs.
    static QImage GrabProgramWindows();

private:
    std::exception_ptr FExceptObject;
    QString FExceptMessage;
    QString FExceptClass;
    QString FThrowFile;
    int FThrowLine = -1;
    QString FThrowFunction;
    QString FReceiverAndEvent;
    int FExceptionNumber = 0;
    QString FBugReport;
    QImage FScreenShot;
    bool FPromptToSend = false;
};

// The handler component of a window (the main window's is named
// "MadExceptHandler"). It is registered with the reporter from construction
// to destruction: nothing reaches a destroyed owner. Events run on the
// window thread.
class TCrashHandlerComponent : public QObject
{
    Q_OBJECT
public:
    explicit TCrashHandlerComponent(QObject* aParent = nullptr);
    ~TCrashHandlerComponent() override;

    // Called for every reported exception before anything is shown;
    // handled := true tells the reporter to show nothing further.
    std::function<void(TCrashReport& aReport, bool& aHandled)> OnException;
    // Called for a button of the crash dialog; handled := true tells the
    // reporter not to do the button's own work.
    std::function<void(TCrashAction aAction, TCrashReport& aReport, bool& aHandled)> OnAction;
};

// How the reporter is set up; app/main.cpp fills it, test mains leave most
// of it empty.
struct TCrashReporterSettings
{
    QString AppName;           // %appname% of the dialog's caption; "" = the application's name
    QString VersionText;       // "version" line; "" = the application's version
    QString RegisteredOwner;   // "registered owner" line; "" = see the layout above
    QString NoteFolder;        // where fatal notes go; "" = no notes
    bool CatchFatalSignals = true;
    bool CatchTerminate = true;
};

// Sets the reporter up (again): settings, terminate handler, fatal-signal
// handlers (on an alternate stack, so that a stack overflow is noted too).
// Call on the window thread after the application object exists. Calling it
// again puts the fatal-signal handlers back in front of those a library
// installed meanwhile (the embedded database engine installs its own when
// it loads); a signal is passed on to the handler that was in place before
// ours after the note is written.
void InstallCrashReporter(const TCrashReporterSettings& aSettings);
const TCrashReporterSettings& CrashReporterSettings();

// Reports an exception caught at the top of an event, a slot, a thread.
// On the window thread the flow above runs now; from any other thread the
// report is queued to the window thread and this returns at once.
void ReportException(std::exception_ptr aException, const QString& aReceiverAndEvent);

// Runs aWork and reports what it throws (queued to the window thread);
// never throws. Worker threads run their work through it.
void RunGuarded(const std::function<void()>& aWork, const QString& aThreadName = {});

// The dialog, or what stands in for it. It gets the report and a function
// that offers a button to the components' OnAction and answers true when
// one of them handled it. The dialog calls it for "upload", "save", "print"
// and "show" and, when no component handled the button, does the button's
// own work itself (upload: nothing). It returns the button that ended it:
// caContinueApplication, caRestartApplication or caCloseApplication; the
// reporter then offers that one to the components and, unless handled,
// restarts or ends the program. Test programs install a stand-in so that
// nothing blocks; the real dialog is ShowCrashDialog (CrashDialog.h). With no
// stand-in and the environment variable PELX_CRASH_ACTION set to "continue"
// or "close" (programs started by tests), no dialog is shown: the report
// goes to the standard error stream and that answer is taken. Returns the
// previous handler.
using TCrashDialogHandler =
    std::function<TCrashAction(TCrashReport& aReport, const std::function<bool(TCrashAction)>& aDoAction)>;
TCrashDialogHandler SetCrashDialogHandler(TCrashDialogHandler aHandler);

// How the program ends after "close application" (exit code 1) and
// "restart application" (exit code 0, after the new copy was started).
// The default flushes the standard streams and ends the process at once.
// Returns the previous one.
using TProgramEndHandler = std::function<void(int aExitCode)>;
TProgramEndHandler SetProgramEndHandler(TProgramEndHandler aHandler);
// How "restart application" starts the new copy (program file, arguments);
// the default starts it detached. Returns the previous one.
using TProgramStartHandler = std::function<bool(const QString& aProgram, const QStringList& aArguments)>;
TProgramStartHandler SetProgramStartHandler(TProgramStartHandler aHandler);

// The switch given to the restarted copy: it waits for the single-instance
// lock of the copy that restarts it before it makes its own check.
inline constexpr const char* RestartWaitSwitch = "/WaitForLock";
// The arguments of the restarted copy: this run's arguments (without the
// program) less an earlier RestartWaitSwitch, plus RestartWaitSwitch.
QStringList RestartArguments(const QStringList& aArguments);

// Forgets the exceptions already reported (the duplicate check), for tests.
void ResetReportedExceptions();
// Whether the flow is running now (a report being handled).
bool ReportingException();

// The note the fatal-signal or terminate handler of an earlier run left in
// the note folder, as a report text of our layout; the note file is deleted.
// Empty when there is none (or no note folder).
QString TakeFatalSignalNote();
// Runs the flow for such a text: a report without exception object, with
// the text's "exception class" and "exception message", the text itself and
// no picture of windows.
void ReportFatalSignalNote(const QString& aNoteText);
// The note file's name in the note folder: "FatalNote.txt".
QString FatalNoteFileName();
// The file of all reports shown in the note folder: "bugreport.txt".
QString BugReportFileName();
inline constexpr qsizetype BugReportFileLimit = 600000;
