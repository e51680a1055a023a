#pragma once
// Start-up registration of the engine's need models (EngineRegistration.h
// gathers the engine's registrations for the main routine).

// The need-model classes, in the registry NeedsModelClasses
// (RetireIncomeNeed.h): the percent model first, then the dollar model, so
// the active model for an income method is looked for in that order. A
// second call adds nothing.
void RegisterNeedModelClasses();
