// The reporter's set-up and what happens when the program cannot go on: a
// fatal signal or std::terminate. Both write a note that the next start
// reads.
//
// The note file holds "key<TAB>value" lines; in values a line break is
// written as "\n" and a backslash as "\\". Everything that does not change
// while the program runs (program, version, start time, command line ...) is
// prepared at installation in a fixed buffer, so that the signal handler
// only opens the file, writes that buffer and a few numbers, and closes it:
// async-signal-safe calls only (open, write, close, time, sigaction, signal,
// raise).
#include "platform/crash/CrashReport.h"
#include "platform/crash/CrashReporterState.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSysInfo>

#include <cxxabi.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <exception>
#include <iterator>
#include <string>
#include <typeinfo>

namespace FatalNote {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

// Filled at installation, read by the handlers.
char gNotePath[4096] = {};
char gPrefix[16384] = {};
size_t gPrefixLength = 0;
std::atomic<bool> gNoteWritten{false};
std::terminate_handler gPreviousTerminate = nullptr;
bool gTerminateInstalled = false;
bool gSignalsInstalled = false;
// What handled each fatal signal before the reporter.
struct sigaction gPrevious[std::size(kFatalSignals)];
bool gHavePrevious[std::size(kFatalSignals)] = {};
// The alternate stack, so that a stack overflow can still be noted.
alignas(16) char gAltStack[64 * 1024];

int SignalIndex(int aSignal)
{
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
        if (kFatalSignals[i] == aSignal)
            return static_cast<int>(i);
    return -1;
}

const char* SignalName(int aSignal)
{
    switch (aSignal)
    {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
    }
}

QString SignalMeaning(const QString& aName)
{
    static const QHash<QString, QString> meanings{
        {QStringLiteral("SIGSEGV"), QStringLiteral("invalid memory reference")},
        {QStringLiteral("SIGBUS"), QStringLiteral("bad memory access")},
        {QStringLiteral("SIGFPE"), QStringLiteral("arithmetic error")},
        {QStringLiteral("SIGILL"), QStringLiteral("illegal instruction")},
        {QStringLiteral("SIGABRT"), QStringLiteral("abort")}};
    return meanings.value(aName, QStringLiteral("fatal signal"));
}

// Async-signal-safe writing.
void WriteAll(int aFd, const char* aText, size_t aLength)
{
    while (aLength > 0)
    {
        const ssize_t n = ::write(aFd, aText, aLength);
        if (n <= 0)
            return;
        aText += n;
        aLength -= static_cast<size_t>(n);
    }
}

void WriteFd(int aFd, const char* aText)
{
    WriteAll(aFd, aText, std::strlen(aText));
}

void WriteNumber(int aFd, unsigned long long aValue, unsigned aBase = 10)
{
    char digits[32];
    int n = 0;
    do
    {
        const unsigned d = static_cast<unsigned>(aValue % aBase);
        digits[n++] = static_cast<char>(d < 10 ? '0' + d : 'a' + d - 10);
        aValue /= aBase;
    } while (aValue > 0 && n < 32);
    char text[32];
    for (int i = 0; i < n; ++i)
        text[i] = digits[n - 1 - i];
    WriteAll(aFd, text, static_cast<size_t>(n));
}

QByteArray Escape(const QString& aValue)
{
    QByteArray text = aValue.toUtf8();
    text.replace('\\', "\\\\");
    text.replace('\r', "");
    text.replace('\n', "\\n");
    text.replace('\t', " ");
    return text;
}

QString Unescape(const QByteArray& aValue)
{
    QByteArray text;
    for (qsizetype i = 0; i < aValue.size(); ++i)
    {
        if (aValue[i] == '\\' && i + 1 < aValue.size())
        {
            ++i;
            text += aValue[i] == 'n' ? '\n' : aValue[i];
        }
        else
            text += aValue[i];
    }
    return QString::fromUtf8(text);
}

int OpenNote()
{
    if (gNotePath[0] == 0)
        return -1;
    return ::open(gNotePath, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
}

void WriteCommon(int aFd)
{
    WriteAll(aFd, gPrefix, gPrefixLength);
    WriteFd(aFd, "time\t");
    WriteNumber(aFd, static_cast<unsigned long long>(::time(nullptr)));
    WriteFd(aFd, "\n");
}

void FatalSignalHandler(int aSignal, siginfo_t* aInfo, void*)
{
    // After std::terminate the note is written already; abort then raises
    // SIGABRT, which must not overwrite it.
    if (!gNoteWritten.exchange(true))
    {
        const int fd = OpenNote();
        if (fd >= 0)
        {
            WriteCommon(fd);
            WriteFd(fd, "signal\t");
            WriteFd(fd, SignalName(aSignal));
            WriteFd(fd, "\nsignal number\t");
            WriteNumber(fd, static_cast<unsigned long long>(aSignal));
            if (aInfo && aSignal != SIGABRT)
            {
                WriteFd(fd, "\naddress\t0x");
                WriteNumber(fd, reinterpret_cast<unsigned long long>(aInfo->si_addr), 16);
            }
            WriteFd(fd, "\n");
            ::close(fd);
        }
    }
    // Then whatever handled the signal before us (the default action, or a
    // sanitizer's report) takes it: a fault repeats when the handler returns,
    // a signal that was sent (abort, kill) is raised again.
    const int index = SignalIndex(aSignal);
    if (index >= 0 && gHavePrevious[index])
        ::sigaction(aSignal, &gPrevious[index], nullptr);
    else
        ::signal(aSignal, SIG_DFL);
    if (!aInfo || aInfo->si_code <= 0)
        ::raise(aSignal);
}

void OnTerminate()
{
    if (!gNoteWritten.exchange(true))
    {
        QByteArray className = "std::terminate";
        QByteArray message;
        if (std::exception_ptr current = std::current_exception())
        {
            try
            {
                std::rethrow_exception(current);
            }
            catch (const Exception& e)
            {
                className = e.ClassName();
                message = Escape(e.Message());
                if (e.ThrowFile() && *e.ThrowFile())
                    message += "\nsite\t" + QByteArray(e.ThrowFile()) + ':' + QByteArray::number(e.ThrowLine());
            }
            catch (const std::exception& e)
            {
                int status = 0;
                char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
                className = status == 0 && name ? name : typeid(e).name();
                std::free(name);
                message = Escape(QString::fromUtf8(e.what()));
            }
            catch (...)
            {
                const std::type_info* type = abi::__cxa_current_exception_type();
                int status = 0;
                char* name = type ? abi::__cxa_demangle(type->name(), nullptr, nullptr, &status) : nullptr;
                className = status == 0 && name ? name : (type ? type->name() : "(unknown)");
                std::free(name);
            }
        }
        const int fd = OpenNote();
        if (fd >= 0)
        {
            WriteCommon(fd);
            WriteFd(fd, "terminate\t1\nclass\t");
            WriteAll(fd, className.constData(), static_cast<size_t>(className.size()));
            WriteFd(fd, "\nmessage\t");
            WriteAll(fd, message.constData(), static_cast<size_t>(message.size()));
            WriteFd(fd, "\n");
            ::close(fd);
        }
    }
    if (gPreviousTerminate)
        gPreviousTerminate();
    std::abort();
}

void PreparePrefix(const TCrashReporterSettings& aSettings)
{
    const QString exe = QCoreApplication::applicationFilePath();
    QByteArray prefix;
    auto add = [&prefix](const char* aKey, const QString& aValue) {
        prefix += aKey;
        prefix += '\t';
        prefix += Escape(aValue);
        prefix += '\n';
    };
    add("program", AppNameText(aSettings));
    add("version", VersionText(aSettings));
    add("executable", exe);
    add("exec. date/time", QFileInfo(exe).lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    add("started", QString::number(ReporterState().Started.toSecsSinceEpoch()));
    add("command line", QCoreApplication::arguments().join(QLatin1Char(' ')));
    add("process id", QString::number(QCoreApplication::applicationPid()));
    const qsizetype length = std::min<qsizetype>(prefix.size(), sizeof gPrefix - 1);
    std::memcpy(gPrefix, prefix.constData(), static_cast<size_t>(length));
    gPrefix[length] = 0;
    gPrefixLength = static_cast<size_t>(length);
}

void InstallSignalHandlers()
{
    if (!gSignalsInstalled)
    {
        stack_t stack{};
        stack.ss_sp = gAltStack;
        stack.ss_size = sizeof gAltStack;
        ::sigaltstack(&stack, nullptr);
    }
    for (size_t i = 0; i < std::size(kFatalSignals); ++i)
    {
        struct sigaction action
        {};
        action.sa_sigaction = FatalSignalHandler;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        sigemptyset(&action.sa_mask);
        struct sigaction previous
        {};
        ::sigaction(kFatalSignals[i], &action, &previous);
        // Installed again (after a library put its own handler in place): the
        // handler before ours stays the one to pass the signal on to.
        if (!(previous.sa_flags & SA_SIGINFO) || previous.sa_sigaction != FatalSignalHandler)
        {
            gPrevious[i] = previous;
            gHavePrevious[i] = true;
        }
    }
    gSignalsInstalled = true;
}

QString FormatEpoch(qint64 aSeconds)
{
    return QDateTime::fromSecsSinceEpoch(aSeconds).toString(QStringLiteral("yyyy-MM-dd, HH:mm:ss, zzz'ms'"));
}

}   // namespace FatalNote

using namespace FatalNote;

QString FatalNoteFileName()
{
    return QStringLiteral("FatalNote.txt");
}

void InstallCrashReporter(const TCrashReporterSettings& aSettings)
{
    ReporterState().Settings = aSettings;
    gNoteWritten = false;
    gNotePath[0] = 0;
    if (!aSettings.NoteFolder.isEmpty() && QDir().mkpath(aSettings.NoteFolder))
    {
        const QByteArray path = QFile::encodeName(QDir(aSettings.NoteFolder).filePath(FatalNoteFileName()));
        if (static_cast<size_t>(path.size()) < sizeof gNotePath)
            std::memcpy(gNotePath, path.constData(), static_cast<size_t>(path.size()) + 1);
    }
    PreparePrefix(aSettings);
    if (aSettings.CatchTerminate && !gTerminateInstalled)
    {
        gPreviousTerminate = std::set_terminate(OnTerminate);
        gTerminateInstalled = true;
    }
    if (aSettings.CatchFatalSignals)
        InstallSignalHandlers();
}

QString TakeFatalSignalNote()
{
    const QString folder = CrashReporterSettings().NoteFolder;
    if (folder.isEmpty())
        return {};
    QFile file(QDir(folder).filePath(FatalNoteFileName()));
    if (!file.exists())
        return {};
    QByteArray content;
    if (file.open(QIODevice::ReadOnly))
        content = file.read(1024 * 1024);
    file.close();
    file.remove();
    QHash<QString, QString> values;
    for (const QByteArray& line : content.split('\n'))
    {
        const qsizetype tab = line.indexOf('\t');
        if (tab > 0)
            values.insert(QString::fromUtf8(line.left(tab)), Unescape(line.mid(tab + 1)));
    }
    const bool terminated = values.contains(QStringLiteral("terminate"));
    if (!terminated && !values.contains(QStringLiteral("signal")))
        return {};   // not a note of ours (or cut short before the cause)

    bool ok = false;
    const qint64 when = values.value(QStringLiteral("time")).toLongLong(&ok);
    const qint64 started = values.value(QStringLiteral("started")).toLongLong();
    QString exceptionClass, message, endedBy;
    if (terminated)
    {
        exceptionClass = values.value(QStringLiteral("class"));
        message = values.value(QStringLiteral("message"));
        if (message.isEmpty())
            message = exceptionClass == QLatin1String("std::terminate")
                          ? QStringLiteral("std::terminate was called without an exception in flight.")
                          : QStringLiteral("(no message)");
        endedBy = QStringLiteral("std::terminate");
    }
    else
    {
        exceptionClass = values.value(QStringLiteral("signal"));
        message = QStringLiteral("The program ended on the signal %1 (%2)")
                      .arg(exceptionClass, SignalMeaning(exceptionClass));
        if (values.contains(QStringLiteral("address")))
            message += QStringLiteral(" at address %1").arg(values.value(QStringLiteral("address")));
        message += QLatin1Char('.');
        endedBy = QStringLiteral("signal %1 (%2)").arg(values.value(QStringLiteral("signal number")), exceptionClass);
    }

    QStringList lines;
    auto add = [&lines](const char* aLabel, const QString& aValue) {
        lines << QString::fromLatin1(aLabel).leftJustified(18) + QLatin1String(": ") + aValue;
    };
    add("date/time", ok ? FormatEpoch(when) : QString());
    add("computer name", QSysInfo::machineHostName());
    add("user name", LoginName());
    add("registered owner", RegisteredOwner());
    add("operating system", QStringLiteral("%1 (%2 %3)")
                                .arg(QSysInfo::prettyProductName(), QSysInfo::kernelType(), QSysInfo::kernelVersion()));
    if (ok && started > 0 && when >= started)
    {
        const qint64 s = when - started;
        add("program up time", QStringLiteral("%1 seconds").arg(s));
    }
    add("executable", values.value(QStringLiteral("executable")));
    add("exec. date/time", values.value(QStringLiteral("exec. date/time")));
    add("version", values.value(QStringLiteral("version")));
    add("command line", values.value(QStringLiteral("command line")).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    add("process id", values.value(QStringLiteral("process id")));
    add("ended by", endedBy);
    add("exception class", exceptionClass);
    // Continuation lines of a message of several lines stay inside the field.
    add("exception message", message.replace(QLatin1Char('\n'), QLatin1Char('\n') + QString(20, QLatin1Char(' '))));
    if (values.contains(QStringLiteral("site")))
        add("throw site", values.value(QStringLiteral("site")));
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
