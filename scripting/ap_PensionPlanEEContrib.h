#pragma once
// Binding library "PensionPlanEEContrib": a plan's employee contribution
// (TEEContrib, EEContrib.h) as plan scripts and custom-prompt screens see
// it. Its tier tables come from "RetireEEContribYOSIncomeTier".
#include "plans/contrib/EEContrib.h"
#include "platform/script/Scripter.h"

class TatPensionPlanEEContribLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("PensionPlanEEContrib"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterPensionPlanEEContribLibrary();

// The script's handler of a TGetCustomCalcTypeActive event: runs the routine
// aRoutineName of aScripter with the sender (an object, nil when the script
// does not know it) and the calculation type (an integer); the routine's
// result as a Boolean is the event's, false when the script has no such
// routine. aScripter must outlive the handler.
TGetCustomCalcTypeActive ScriptGetCustomCalcTypeActive(script::TatScripter& aScripter, const QString& aRoutineName);
