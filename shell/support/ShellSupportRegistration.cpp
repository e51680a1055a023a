#include "shell/support/ShellSupportRegistration.h"

#include "shell/support/SetupSystemBugReporting.h"
#include "shell/support/SetupUpdates.h"

void RegisterShellSupportClasses()
{
    // ---- Bug reporting ------------------------------------------------
    RegisterSetupSystemBugReporting();

    // ---- Program update ("Updates") -----------------------------------
    // The page; its settings class takes its place among the program's
    // settings through SetupUpdatesRegistration() in the main routine's
    // settings list, so that it is loaded and saved in the program's order.
    RegisterSetupUpdates();
}
