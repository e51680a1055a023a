#pragma once
// Start-up registrations of the gap analysis settings classes, which take
// their places among the program's settings (RegisterSettingsClasses). They
// live in core because the client database's new-record defaults read them. The result pages register with
// GetDBCalcFormClasses before the settings container makes the
// "PENSION_CONFIG" object, which lists them once when it is made.
#include "core/ConfigRegistration.h"

#include <vector>

// "PENSION_CONFIG" (TPensionConfig) and "Default" (TDefaultSetup).
std::vector<TSettingsRegistration> GapSettingsRegistrations();
