#pragma once
// Binding library "PensionPlanEEContrib": a plan's employee contribution
// (TEEContrib, EEContrib.h) as plan scripts and custom-prompt screens see
// it. Its tier tables come from "RetireEEContribYOSIncomeTier".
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
