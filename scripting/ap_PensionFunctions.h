#pragma once
// Binding library "PensionFunctions": the plan-data holder TPensionPlanData
// (plans by ID, the cache of library plans, lookup tables in INI text) and
// the plan facts beside it, for plan scripts and custom-prompt screens.
//
//   var H, P;
//   begin
//     if PensionPlanData.PlanType[440] = pptDB then ...;
//     H := TPensionPlanData.Create;   // the script's own holder
//     P := H.CreatePlanWithData(440, Ini);   // the script's own plan
//     ...
//     P.Free; H.Destroy;
//   end.
//
// Contract:
// - PensionPlanData answers the program's holder (PensionPlanData() of the
//   model); before the program installs one, a holder on the plan library
//   alone, made on first use and kept. When the program replaces its
//   holder, script handles to the old one go stale.
// - A holder made by Create asks the same sources as the shared one and
//   belongs to the script (Destroy or Free). A plan made by
//   CreatePlanWithData belongs to the script as well.
// - The library "PensionPlanClass" registers an unrelated class under the
//   same script name (a plan ID and its text). A scripter that loads both
//   holds one class with the members of both; a holder member called on an
//   object that is not a holder handed out here (and the other library's
//   members called on a holder) fail with a run-time error instead of
//   misreading the object.
#include "platform/script/Scripter.h"

class TatPensionFunctionsLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("PensionFunctions"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterPensionFunctionsLibrary();

// True for a plan-data holder this library handed to scripts (made by
// Create, or the shared one) and that is still alive.
bool IsScriptPensionPlanData(const void* aObject);
