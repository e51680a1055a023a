// The program's entry: the application object, the command line, then the
// main routine (shell/main/PELXMain.h), whose result is the exit code.
#include "core/CmdLine.h"
#include "shell/main/PELXMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PELX"));
    SetCommandLineArgs(app.arguments().mid(1));
    return PELXMain(app);
}
