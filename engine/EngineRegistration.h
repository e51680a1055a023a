#pragma once
// Start-up registrations of the projection engine, called from the main
// routine's module registrations (no self-registering statics).
#include "core/ConfigRegistration.h"

#include <vector>

// The engine's settings classes, which take their places among the
// program's settings (RegisterSettingsClasses): "RetireTaxTables"
// (TSetupRetireTaxTables, the agent's own tax tables).
std::vector<TSettingsRegistration> EngineSettingsRegistrations();

// The sixteen built-in federal tax tables, in the registry
// FederalTaxTableModelClasses (FederalTaxTableModels.h). The registry lives
// as long as the process: a second call (a second run of the main routine
// in one process) adds nothing.
void RegisterEngineFederalTaxTableModels();

// The need-model classes, in the registry NeedsModelClasses
// (RetireIncomeNeed.h): the percent model first, then the dollar model, so
// the active model for an income method is looked for in that order. A
// second call adds nothing.
void RegisterNeedModelClasses();
