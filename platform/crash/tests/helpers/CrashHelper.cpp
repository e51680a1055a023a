// A small program for the crash reporter's process tests: it sets the
// reporter up as the program does, with the note folder given, and then
// fails in the way asked for.
//   CrashHelper <note folder> segv       writes to an address that is not mapped
//   CrashHelper <note folder> abort      calls std::abort
//   CrashHelper <note folder> thread     a thread ends with an exception
//                                        nobody catches (std::terminate)
//   CrashHelper <note folder> event      a queued call throws; the program
//                                        then ends normally with 0 (the crash
//                                        dialog's answer comes from
//                                        PELX_CRASH_ACTION)
//   CrashHelper <note folder> note       prints the note an earlier run left
//                                        (TakeFatalSignalNote) and ends
#include "platform/crash/CrashReport.h"
#include "platform/crash/PELXApplication.h"

#include <QTimer>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// A real fault at a fixed small address (not null itself, which the
// undefined-behaviour sanitizer would turn into an ordinary exit).
[[noreturn]] void WriteToNowhere()
{
    volatile int* volatile nowhere = reinterpret_cast<volatile int*>(static_cast<uintptr_t>(16));
    *nowhere = 1;
    std::abort();
}

}   // namespace

int main(int argc, char** argv)
{
    TPELXApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("CrashHelper"));
    QCoreApplication::setApplicationVersion(QStringLiteral("1.2.3"));
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return 64;
    TCrashReporterSettings settings;
    settings.NoteFolder = args[1];
    InstallCrashReporter(settings);
    const QString mode = args[2];
    if (mode == QLatin1String("note"))
    {
        const QByteArray note = TakeFatalSignalNote().toUtf8();
        std::fwrite(note.constData(), 1, static_cast<size_t>(note.size()), stdout);
        return 0;
    }
    if (mode == QLatin1String("segv"))
        WriteToNowhere();
    if (mode == QLatin1String("abort"))
        std::abort();
    if (mode == QLatin1String("thread"))
    {
        std::thread worker([] { throw EConvertError(QStringLiteral("'12a' is not a valid integer value")); });
        worker.join();
        return 0;
    }
    if (mode == QLatin1String("event"))
    {
        QObject target;
        target.setObjectName(QStringLiteral("dmHelper"));
        QMetaObject::invokeMethod(
            &target, [] { throw EOSError(QStringLiteral("The disk is full")); }, Qt::QueuedConnection);
        QTimer::singleShot(200, &app, [] { QCoreApplication::exit(0); });
        return app.exec();
    }
    return 64;
}
