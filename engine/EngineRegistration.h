#pragma once
// Start-up registrations of the projection engine, called from the main
// routine's module registrations (no self-registering statics). The rules'
// and the need models' own registrations are declared beside them, so that
// the tests of those folders reach them without the whole engine.
#include "core/ConfigRegistration.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/rules/RulesRegistration.h"

#include <vector>

// The engine's settings classes, which take their places among the
// program's settings (RegisterSettingsClasses): "RetireTaxTables"
// (TSetupRetireTaxTables, the agent's own tax tables).
std::vector<TSettingsRegistration> EngineSettingsRegistrations();
