#pragma once
// Start-up registrations of report printing: its settings class, which
// takes its place among the program's settings (RegisterSettingsClasses).
#include "core/ConfigRegistration.h"

#include <vector>

// "Reports" (TReportsSetup).
std::vector<TSettingsRegistration> ReportsSettingsRegistrations();
