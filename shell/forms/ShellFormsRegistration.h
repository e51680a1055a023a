#pragma once
// Start-up registrations of the shell's settings classes, which take their
// places among the program's settings (RegisterSettingsClasses).
#include "core/ConfigRegistration.h"

#include <vector>

// "Ribbonbar" (TRibbonBarSetup).
std::vector<TSettingsRegistration> ShellFormsSettingsRegistrations();
