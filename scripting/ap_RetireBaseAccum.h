#pragma once
// Binding library "RetireBaseAccum": the balance accumulator of one cash
// account (TBaseActAccumulator) for plan scripts and custom-prompt screens.
// Its values go through the accumulator's field table; Initialize,
// Finalize, RequiresResort and the sort orders run the accumulator's own
// class's operations (a savings, defined-contribution or cash-balance
// accumulator answers for itself).
//
// AccumValues reads as an integer: the reference of the parent account's
// itemized pre-retirement list, which a script may pass on where an object
// is expected.
#include "platform/script/Scripter.h"

class TatRetireBaseAccumLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("RetireBaseAccum"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterRetireBaseAccumLibrary();
