#include "shell/support/ShellSupportRegistration.h"

#include "shell/support/SetupSystemBugReporting.h"

void RegisterShellSupportClasses()
{
    // ---- Bug reporting ------------------------------------------------
    RegisterSetupSystemBugReporting();

    // ---- Program update ("Updates") -----------------------------------
}
