// The program's start-up path. Registrations happen here, explicitly and in
// a fixed order, before any window exists.
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/INIFileConfig.h"
#include "core/SingleInstance.h"
#include "core/SpecialFolders.h"
#include "core/Tracing.h"
#include "core/ui/Appearance.h"
#include "core/ui/LayoutLAF.h"
#include "core/ui/SystemSetupHookup.h"
#include "core/types/Exception.h"
#include "database/WordListClass.h"
#include "gap/GapRegistration.h"
#include "platform/trace/Trace.h"
#include "reports/ReportsRegistration.h"
#include "scripting/ap_ScriptedFunctions.h"
#include "shell/forms/SetupAgent.h"
#include "shell/forms/SetupDatabaseConfig.h"
#include "shell/forms/SetupReports.h"
#include "shell/forms/SetupRibbonBar.h"
#include "shell/forms/SetupSystem.h"
#include "shell/forms/ShellFormsRegistration.h"

#include <QApplication>
#include <QTextStream>

#include <memory>

namespace {

// Start-up messages go to the console until the main window can show them.
void StartMsg(const QString& aText)
{
    QTextStream(stdout) << aText << Qt::endl;
}

int Run(QApplication& aApp, std::unique_ptr<TqvmOneInstanceApp>& aOneInstance)
{
    SetCommandLineArgs(aApp.arguments().mid(1));
    InitTracing();
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("Command Line"), CommandLineArgs().join(QLatin1Char(' ')));

    // A copy already running is asked to come to the front; this one ends
    // before it touches settings, windows or the database. The first copy
    // answers such requests while it runs; until the main window exists
    // there is nothing to bring forward, so the request is only reported.
    aOneInstance = std::make_unique<TqvmOneInstanceApp>([] { StartMsg(QStringLiteral("activation requested")); });
    if (aOneInstance->IsSecondInstance())
        return TqvmOneInstanceApp::SecondInstanceExitCode;

    // Gap result pages register before this: the gap settings object lists
    // them once, when the container first makes it.
    std::vector<TSettingsRegistration> subsystems = GapSettingsRegistrations();
    for (const TSettingsRegistration& r : ReportsSettingsRegistrations())
        subsystems.push_back(r);
    for (const TSettingsRegistration& r : ShellFormsSettingsRegistrations())
        subsystems.push_back(r);
    RegisterSettingsClasses(subsystems);
    // The settings editor's pages, in the order their modules register them.
    RegisterSetupReports();
    RegisterSetupSystem();
    RegisterSetupAgent();
    RegisterSetupRibbonBar();
    RegisterSetupDatabaseConfig();
    // The word lists client records take their values from.
    RegisterClientWordLists();
    InstallModalSettingsFromSystemSetup();
    RegisterMachineINIFile();
    // Script libraries the plan, tax-table and screen scripts can use.
    RegisterScriptedFunctionsLibrary();
    TConfig* config = GetConfig();
    if (!config)
        return 1;

    StartMsg(QStringLiteral("PELX %1").arg(GetAppVersionText()));
    StartMsg(QStringLiteral("Command line: %1").arg(CommandLineArgs().isEmpty()
                                                         ? QStringLiteral("(no switches)")
                                                         : CommandLineArgs().join(QLatin1Char(' '))));
    StartMsg(QStringLiteral("Debug mode: %1; start-up messages: %2%3")
                 .arg(DebugSwitchOn() ? QStringLiteral("on") : QStringLiteral("off"),
                      ShowStartMsgsOn() ? QStringLiteral("on") : QStringLiteral("off"),
                      DetailsSwitchOn() ? QStringLiteral(" (with details)") : QString()));
    StartMsg(QStringLiteral("Tracing: %1").arg(TracingOn ? CodeSiteDestinationText(TTrace::Instance().Destination())
                                                         : QStringLiteral("off")));
    StartMsg(QStringLiteral("Settings classes registered: %1").arg(config->Configs().Count()));
    StartMsg(QStringLiteral("Data folder: %1").arg(GetDataFolder()));
    StartMsg(QStringLiteral("Backup folder: %1").arg(GetBackupFolder()));
    StartMsg(QStringLiteral("The main window is not part of this build yet; start-up finished."));
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PELX"));
    int code = 0;
    std::unique_ptr<TqvmOneInstanceApp> oneInstance;
    try
    {
        code = Run(app, oneInstance);
    }
    catch (const Exception& e)
    {
        QTextStream(stderr) << "Unexpected Exception Occurred in PELX: " << e.Message() << " [" << e.ClassName() << "]"
                            << Qt::endl;
        code = 1;
    }
    catch (const std::exception& e)
    {
        QTextStream(stderr) << "Unexpected Exception Occurred in PELX: " << e.what() << " [std::exception]" << Qt::endl;
        code = 1;
    }
    // The shared looks outlive every window; the appearance settings are
    // written back to the registry as they go.
    FreeLayoutLAF();
    FreeAppearance();
    FreeConfig();
    FreeINIFileConfig();
    oneInstance.reset();
    return code;
}
