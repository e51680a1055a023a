#include "shell/support/ShellSupportRegistration.h"

void RegisterShellSupportClasses()
{
    // ---- Bug reporting ------------------------------------------------

    // ---- Program update ("Updates") -----------------------------------
}
