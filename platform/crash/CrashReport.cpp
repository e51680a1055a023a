#include "platform/crash/CrashReport.h"

#include "platform/crash/CrashDialog.h"
#include "platform/crash/CrashReporterState.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPointer>
#include <QProcess>
#include <QScreen>
#include <QSysInfo>
#include <QThread>
#include <QWidget>

#include <cxxabi.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <typeinfo>

namespace CrashReportImpl {

// A value of several lines continues on lines indented past the label.
constexpr int kLabelWidth = 18;
const QString kContinuation = QString(kLabelWidth + 2, QLatin1Char(' '));

QString FieldLine(const QString& aLabel, const QString& aValue)
{
    QString value = aValue;
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    value.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    value.replace(QLatin1Char('\n'), QLatin1Char('\n') + kContinuation);
    return aLabel.leftJustified(kLabelWidth) + QLatin1String(": ") + value;
}

QString Demangle(const char* aName)
{
    if (!aName)
        return QStringLiteral("(unknown)");
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(aName, nullptr, nullptr, &status), std::free);
    return QString::fromUtf8(status == 0 && text ? text.get() : aName);
}

QString FormatDuration(qint64 aSeconds)
{
    const qint64 hours = aSeconds / 3600;
    const qint64 minutes = aSeconds / 60 % 60;
    const qint64 seconds = aSeconds % 60;
    auto part = [](qint64 n, const char* aUnit) {
        return QStringLiteral("%1 %2%3").arg(n).arg(QLatin1String(aUnit)).arg(n == 1 ? "" : "s");
    };
    QStringList parts;
    if (hours > 0)
        parts << part(hours, "hour");
    if (hours > 0 || minutes > 0)
        parts << part(minutes, "minute");
    parts << part(seconds, "second");
    return parts.join(QLatin1Char(' '));
}

QString QuoteArguments(const QStringList& aArguments)
{
    QStringList quoted;
    for (const QString& arg : aArguments)
        quoted << (arg.isEmpty() || arg.contains(QLatin1Char(' ')) || arg.contains(QLatin1Char('\t'))
                       ? QLatin1Char('"') + arg + QLatin1Char('"')
                       : arg);
    return quoted.join(QLatin1Char(' '));
}

QString WindowLine(const QWidget* aWindow)
{
    const QRect r = aWindow->geometry();
    return QStringLiteral("%1%2 \"%3\" \"%4\" %5x%6 at %7,%8")
        .arg(aWindow->isActiveWindow() ? QStringLiteral("* ") : QStringLiteral("  "),
             QLatin1String(aWindow->metaObject()->className()), aWindow->objectName(), aWindow->windowTitle())
        .arg(r.width())
        .arg(r.height())
        .arg(r.x())
        .arg(r.y());
}

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && qobject_cast<const QGuiApplication*>(app) && QThread::currentThread() == app->thread();
}

QList<QWidget*> VisibleTopLevels()
{
    QList<QWidget*> windows;
    if (!OnGuiThread() || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return windows;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !w->property(CrashDialogProperty).toBool() && w->windowType() != Qt::ToolTip)
            windows << w;
    return windows;
}

// The reporter's state: one per process.
TReporterState& State()
{
    return ReporterState();
}

// An exception, or the text of a note of an earlier run.
struct TPendingReport
{
    std::exception_ptr Exception;
    QString ReceiverAndEvent;
    QString ThreadName;
    QString NoteText;
};

QString KeyOf(const TCrashReport& aReport)
{
    return aReport.ExceptClass() + QChar(0x1f) + aReport.ExceptMessage() + QChar(0x1f) + aReport.ThrowFile() +
           QChar(0x1f) + QString::number(aReport.ThrowLine());
}

// A silent abort of an operation is no failure: it ends the operation and
// nothing else.
bool IsSilentAbort(const std::exception_ptr& aException)
{
    try
    {
        std::rethrow_exception(aException);
    }
    catch (const EAbort&)
    {
        return true;
    }
    catch (...)
    {}
    return false;
}

void WriteToStderr(const TCrashReport& aReport)
{
    const QByteArray line =
        QStringLiteral("%1: unexpected exception %2: %3%4\n")
            .arg(QCoreApplication::applicationName(), aReport.ExceptClass(), aReport.ExceptMessage(),
                 aReport.ReceiverAndEvent().isEmpty() ? QString()
                                                      : QStringLiteral(" (%1)").arg(aReport.ReceiverAndEvent()))
            .toUtf8();
    std::fwrite(line.constData(), 1, static_cast<size_t>(line.size()), stderr);
    std::fflush(stderr);
}

bool OfferAction(TCrashAction aAction, TCrashReport& aReport)
{
    // A component may go while another runs (a handler closing a window).
    std::vector<QPointer<TCrashHandlerComponent>> components;
    for (TCrashHandlerComponent* c : State().Components)
        components.emplace_back(c);
    bool handled = false;
    for (const auto& c : components)
    {
        if (!c || !c->OnAction)
            continue;
        try
        {
            c->OnAction(aAction, aReport, handled);
        }
        catch (...)
        {
            std::fputs("crash reporter: an action handler failed\n", stderr);
        }
        if (handled)
            break;
    }
    return handled;
}

bool OfferException(TCrashReport& aReport)
{
    std::vector<QPointer<TCrashHandlerComponent>> components;
    for (TCrashHandlerComponent* c : State().Components)
        components.emplace_back(c);
    bool handled = false;
    for (const auto& c : components)
    {
        if (!c || !c->OnException)
            continue;
        try
        {
            c->OnException(aReport, handled);
        }
        catch (...)
        {
            std::fputs("crash reporter: an exception handler failed\n", stderr);
        }
        if (handled)
            break;
    }
    return handled;
}

void EndProgram(int aExitCode)
{
    TProgramEndHandler end = State().EndHandler;
    if (end)
        end(aExitCode);
    else
    {
        std::fflush(nullptr);
        ::_exit(aExitCode);
    }
}

void Restart()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QStringList arguments = RestartArguments(QCoreApplication::arguments().mid(1));
    TProgramStartHandler start = State().StartHandler;
    const bool started = start ? start(program, arguments) : QProcess::startDetached(program, arguments);
    if (!started)
    {
        // Ending now would leave the agent with no program at all.
        std::fputs("crash reporter: the program could not be started again\n", stderr);
        return;
    }
    EndProgram(0);
}

TCrashAction RunDialog(TCrashReport& aReport)
{
    const auto doAction = [&aReport](TCrashAction aAction) { return OfferAction(aAction, aReport); };
    if (State().DialogHandler)
        return State().DialogHandler(aReport, doAction);
    const QByteArray answer = qgetenv("PELX_CRASH_ACTION").trimmed().toLower();
    if (answer == "continue" || answer == "close")
    {
        const QByteArray text = aReport.BugReport().toUtf8();
        std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
        std::fputs("\n", stderr);
        return answer == "close" ? caCloseApplication : caContinueApplication;
    }
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return caContinueApplication;
    return ShowCrashDialog(aReport, doAction);
}

// Keeps every report the dialog shows in one file of the note folder, the
// newest last; the oldest reports go when the file would grow past its
// limit. A file that cannot be written is skipped.
void AppendToBugReportFile(const QString& aText)
{
    const QString folder = CrashReporterSettings().NoteFolder;
    if (folder.isEmpty())
        return;
    QFile file(QDir(folder).filePath(BugReportFileName()));
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.read(BugReportFileLimit + 1);
    file.close();
    const QByteArray separator = QByteArray(60, '-') + '\n';
    if (!content.isEmpty())
        content += separator;
    content += aText.toUtf8();
    while (content.size() > BugReportFileLimit)
    {
        const qsizetype next = content.indexOf(separator);
        if (next < 0)
        {
            content = content.right(BugReportFileLimit);
            break;
        }
        content.remove(0, next + separator.size());
    }
    // The reports name the client, the database paths, the user and the
    // computer: the file is its owner's alone, like the numbered reports,
    // also when an older version made it readable to others.
    constexpr QFile::Permissions OwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
    if (file.exists() && !file.setPermissions(OwnerOnly))
        return;
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate, OwnerOnly))
        file.write(content);
}

void RunFlow(TCrashReport& aReport)
{
    const QString key = KeyOf(aReport);
    if (State().Reported.contains(key))
        return;
    State().Reported.insert(key);
    WriteToStderr(aReport);
    if (OfferException(aReport))
        return;
    AppendToBugReportFile(aReport.BugReport());
    const TCrashAction action = RunDialog(aReport);
    if (OfferAction(action, aReport))
        return;
    if (action == caRestartApplication)
        Restart();
    else if (action == caCloseApplication)
        EndProgram(1);
}

void ReportNow(const TPendingReport& aPending)
{
    try
    {
        if (!aPending.Exception)
        {
            TCrashReport report;
            report.SetBugReport(aPending.NoteText);
            report.SetExceptionFields(report.FieldValue(QStringLiteral("exception class")),
                                      report.FieldValue(QStringLiteral("exception message")));
            RunFlow(report);
            return;
        }
        TCrashReport report(aPending.Exception, aPending.ReceiverAndEvent, aPending.ThreadName,
                            ++State().ExceptionCount);
        RunFlow(report);
    }
    catch (...)
    {
        std::fputs("crash reporter: a report could not be made\n", stderr);
    }
}

// On the window thread: reports one after the other, a report that comes
// while another is handled (from the dialog's event loop) after it.
void Enqueue(TPendingReport aReport)
{
    static std::vector<TPendingReport> pending;
    pending.push_back(std::move(aReport));
    if (State().Reporting)
        return;
    State().Reporting = true;
    while (!pending.empty())
    {
        const TPendingReport next = pending.front();
        pending.erase(pending.begin());
        ReportNow(next);
    }
    State().Reporting = false;
}

void Report(std::exception_ptr aException, const QString& aReceiverAndEvent, const QString& aThreadName)
{
    if (!aException || IsSilentAbort(aException))
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
    {
        TCrashReport report;
        report.SetException(aException);
        WriteToStderr(report);
        return;
    }
    if (QThread::currentThread() != app->thread())
    {
        const QString thread = aThreadName.isEmpty() ? CurrentThreadName() : aThreadName;
        QMetaObject::invokeMethod(
            app, [aException, aReceiverAndEvent, thread] { Report(aException, aReceiverAndEvent, thread); },
            Qt::QueuedConnection);
        return;
    }
    Enqueue({aException, aReceiverAndEvent, aThreadName.isEmpty() ? CurrentThreadName() : aThreadName, {}});
}

}   // namespace CrashReportImpl

using namespace CrashReportImpl;

QString CurrentThreadName()
{
    const QCoreApplication* app = QCoreApplication::instance();
    QThread* thread = QThread::currentThread();
    if (app && thread == app->thread())
        return QStringLiteral("main");
    const QString name = thread ? thread->objectName() : QString();
    return QStringLiteral("%1 (%2)").arg(name.isEmpty() ? QStringLiteral("worker") : name).arg(::gettid());
}

// ---------------------------------------------------------------- report

TCrashReport::TCrashReport() = default;

TCrashReport::TCrashReport(std::exception_ptr aException, const QString& aReceiverAndEvent, const QString& aThreadName,
                           int aExceptionNumber)
    : FReceiverAndEvent(aReceiverAndEvent), FExceptionNumber(aExceptionNumber)
{
    SetException(aException);
    FBugReport =
        BuildReportText(*this, aThreadName.isEmpty() ? CurrentThreadName() : aThreadName, QDateTime::currentDateTime());
    FScreenShot = GrabProgramWindows();
}

void TCrashReport::SetException(std::exception_ptr aException)
{
    FExceptObject = aException;
    FThrowFile.clear();
    FThrowLine = -1;
    FThrowFunction.clear();
    if (!aException)
    {
        FExceptClass.clear();
        FExceptMessage.clear();
        return;
    }
    try
    {
        std::rethrow_exception(aException);
    }
    catch (const Exception& e)
    {
        FExceptClass = QString::fromLatin1(e.ClassName());
        FExceptMessage = e.Message();
        FThrowFile = QString::fromUtf8(e.ThrowFile());
        FThrowLine = e.ThrowLine();
        FThrowFunction = QString::fromUtf8(e.ThrowFunction());
    }
    catch (const std::exception& e)
    {
        FExceptClass = Demangle(typeid(e).name());
        FExceptMessage = QString::fromUtf8(e.what());
    }
    catch (...)
    {
        const std::type_info* type = abi::__cxa_current_exception_type();
        FExceptClass = Demangle(type ? type->name() : nullptr);
        FExceptMessage.clear();
    }
}

void TCrashReport::SetExceptionFields(const QString& aClass, const QString& aMessage)
{
    FExceptClass = aClass;
    FExceptMessage = aMessage;
}

void TCrashReport::InsertHeaderLine(const QString& aLabel, const QString& aValue)
{
    FBugReport.prepend(FieldLine(aLabel, aValue) + QLatin1Char('\n'));
}

void TCrashReport::InsertHeaderLine(const QString& aLabel)
{
    FBugReport.prepend(aLabel + QLatin1Char('\n'));
}

QString BugReportField(const QStringList& aLines, const QString& aLabel)
{
    for (const QString& line : aLines)
        if (line.startsWith(aLabel, Qt::CaseInsensitive))
        {
            const qsizetype colon = line.indexOf(QLatin1Char(':'), aLabel.size());
            return colon >= 0 ? line.mid(colon + 1).trimmed() : QString();
        }
    return QString();
}

QString TCrashReport::FieldValue(const QString& aLabel) const
{
    return BugReportField(FBugReport.split(QLatin1Char('\n')), aLabel);
}

bool TCrashReport::SavePng(const QString& aPath) const
{
    return !FScreenShot.isNull() && FScreenShot.save(aPath, "PNG");
}

QString TCrashReport::BuildReportText(const TCrashReport& aReport, const QString& aThreadName, const QDateTime& aWhen)
{
    const TCrashReporterSettings& settings = CrashReporterSettings();
    const QString exe = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    QStringList lines;
    auto add = [&lines](const char* aLabel, const QString& aValue) {
        lines << FieldLine(QLatin1String(aLabel), aValue);
    };
    add("date/time", aWhen.toString(QStringLiteral("yyyy-MM-dd, HH:mm:ss, zzz'ms'")));
    add("computer name", QSysInfo::machineHostName());
    add("user name", LoginName());
    add("registered owner", RegisteredOwner());
    add("operating system", QStringLiteral("%1 (%2 %3)")
                                .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion()));
    add("program up time", FormatDuration(State().Started.secsTo(aWhen)));
    add("executable", exe);
    add("exec. date/time",
        exe.isEmpty() ? QString() : QFileInfo(exe).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    add("version", VersionText(settings));
    add("Qt version", QString::fromLatin1(qVersion()));
    add("command line", QuoteArguments(QCoreApplication::instance() ? QCoreApplication::arguments() : QStringList()));
    add("process id", QString::number(QCoreApplication::applicationPid()));
    add("thread", aThreadName);
    if (aReport.ExceptionNumber() > 0)
        add("exception number", QString::number(aReport.ExceptionNumber()));
    add("exception class", aReport.ExceptClass());
    add("exception message", aReport.ExceptMessage());
    if (!aReport.ThrowFile().isEmpty())
        add("throw site", QStringLiteral("%1:%2 (%3)")
                              .arg(aReport.ThrowFile())
                              .arg(aReport.ThrowLine())
                              .arg(aReport.ThrowFunction()));
    if (!aReport.ReceiverAndEvent().isEmpty())
        add("receiver and event", aReport.ReceiverAndEvent());
    const QList<QWidget*> windows = VisibleTopLevels();
    if (!windows.isEmpty())
    {
        lines << QString() << QStringLiteral("windows:");
        for (const QWidget* w : windows)
            lines << WindowLine(w);
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QImage TCrashReport::GrabProgramWindows()
{
    const QList<QWidget*> windows = VisibleTopLevels();
    QRect area;
    for (const QWidget* w : windows)
        area = area.united(w->geometry());
    // Windows scattered far apart would make a huge picture: keep the part
    // where they start.
    area.setWidth(std::min(area.width(), 8192));
    area.setHeight(std::min(area.height(), 8192));
    if (windows.isEmpty() || area.isEmpty())
    {
        QImage placeholder(360, 40, QImage::Format_RGB32);
        placeholder.fill(QColor(240, 240, 240));
        if (OnGuiThread())
        {
            QPainter painter(&placeholder);
            painter.drawText(placeholder.rect(), Qt::AlignCenter,
                             QStringLiteral("No window of the program was visible."));
        }
        return placeholder;
    }
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(QColor(64, 64, 64));
    QPainter painter(&picture);
    // The active window last, so that it is on top.
    QList<QWidget*> ordered = windows;
    std::stable_partition(ordered.begin(), ordered.end(), [](const QWidget* w) { return !w->isActiveWindow(); });
    for (QWidget* w : ordered)
    {
        const QRect target = w->geometry().translated(-area.topLeft());
        painter.drawImage(target, w->grab().toImage());
    }
    return picture;
}

// ---------------------------------------------------------------- components

TCrashHandlerComponent::TCrashHandlerComponent(QObject* aParent) : QObject(aParent)
{
    setObjectName(QStringLiteral("MadExceptHandler"));
    State().Components.push_back(this);
}

TCrashHandlerComponent::~TCrashHandlerComponent()
{
    auto& list = State().Components;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

// ---------------------------------------------------------------- reporter

const TCrashReporterSettings& CrashReporterSettings()
{
    return State().Settings;
}

void ReportException(std::exception_ptr aException, const QString& aReceiverAndEvent)
{
    Report(aException, aReceiverAndEvent, QString());
}

void RunGuarded(const std::function<void()>& aWork, const QString& aThreadName)
{
    try
    {
        aWork();
    }
    catch (...)
    {
        try
        {
            Report(std::current_exception(), QString(),
                   aThreadName.isEmpty() ? QString() : QStringLiteral("%1 (%2)").arg(aThreadName).arg(::gettid()));
        }
        catch (...)
        {
            std::fputs("crash reporter: a worker's exception could not be reported\n", stderr);
        }
    }
}

TCrashDialogHandler SetCrashDialogHandler(TCrashDialogHandler aHandler)
{
    std::swap(State().DialogHandler, aHandler);
    return aHandler;
}

TProgramEndHandler SetProgramEndHandler(TProgramEndHandler aHandler)
{
    std::swap(State().EndHandler, aHandler);
    return aHandler;
}

TProgramStartHandler SetProgramStartHandler(TProgramStartHandler aHandler)
{
    std::swap(State().StartHandler, aHandler);
    return aHandler;
}

QString BugReportFileName()
{
    return QStringLiteral("bugreport.txt");
}

QStringList RestartArguments(const QStringList& aArguments)
{
    QStringList result;
    const QString wait = QString::fromLatin1(RestartWaitSwitch);
    for (const QString& arg : aArguments)
        if (arg.compare(wait, Qt::CaseInsensitive) != 0)
            result << arg;
    result << wait;
    return result;
}

void ResetReportedExceptions()
{
    State().Reported.clear();
}

bool ReportingException()
{
    return State().Reporting;
}

void ReportFatalSignalNote(const QString& aNoteText)
{
    if (aNoteText.isEmpty() || !QCoreApplication::instance())
        return;
    Enqueue({nullptr, QString(), QString(), aNoteText});
}

// ---------------------------------------------------------------- helpers shared with the note writer

TReporterState& ReporterState()
{
    static TReporterState state;
    return state;
}

QString LoginName()
{
    if (const passwd* pw = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

QString RegisteredOwner()
{
    const QString configured = CrashReporterSettings().RegisteredOwner;
    if (!configured.isEmpty())
        return configured;
    if (const passwd* pw = ::getpwuid(::geteuid()))
    {
        // The full name is the first comma-separated part of the comment.
        const QString fullName = QString::fromLocal8Bit(pw->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed();
        if (!fullName.isEmpty())
            return fullName;
    }
    return LoginName();
}

QString VersionText(const TCrashReporterSettings& aSettings)
{
    return aSettings.VersionText.isEmpty() ? QCoreApplication::applicationVersion() : aSettings.VersionText;
}

QString AppNameText(const TCrashReporterSettings& aSettings)
{
    return aSettings.AppName.isEmpty() ? QCoreApplication::applicationName() : aSettings.AppName;
}
