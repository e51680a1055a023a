#pragma once
// Binding library "RetireCashValueCalc": the accumulators of one calculation
// in processing order (TActAccumulators), the inputs of the last
// accumulation run (TAccumLastData) and the calculation that runs the
// accumulators of a person's accounts up to retirement
// (TCashCalcRetireBalance), for plan scripts and custom-prompt screens.
// No registered member hands out a list or a calculation: a host gives
// them to a script as objects. A TAccumLastData that a script makes is its
// own, and Free or Destroy frees it with its employment history.
#include "platform/script/Scripter.h"

class TatRetireCashValueCalcLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("RetireCashValueCalc"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterRetireCashValueCalcLibrary();
