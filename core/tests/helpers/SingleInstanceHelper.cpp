// A small program for the single-instance test: it makes the program's
// start-up check as the program does and reports on stdout what happened.
//   SingleInstanceHelper once    the check, then ends: 0 as the first copy,
//                                2 as a later one
//   SingleInstanceHelper serve   as a first copy, stays and prints
//                                "activation requested" for every request
//                                until its stdin closes (or two minutes pass)
#include "core/SingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <unistd.h>

namespace {

void Say(const char* aText)
{
    QTextStream out(stdout);
    out << aText << Qt::endl;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool serve = args.size() > 1 && args[1] == QLatin1String("serve");

    TqvmOneInstanceApp check([] { Say("activation requested"); });
    if (check.IsSecondInstance())
    {
        Say(check.ActivationAcknowledged() ? "second (acknowledged)" : "second");
        return TqvmOneInstanceApp::SecondInstanceExitCode;
    }
    Say("first");
    if (!serve)
        return 0;

    // Ends when the test closes stdin or goes away, and in any case after
    // two minutes, so that no copy outlives its test.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[256];
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0)
            app.quit();
    });
    QTimer::singleShot(120000, &app, &QCoreApplication::quit);
    return app.exec();
}
