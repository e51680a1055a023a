#pragma once
// Binding library "RetireCalcClass": the projection case (TRetireCalcs), its
// savings-gap results (TRetireSavingValues) and their averages period, and
// the savings tax methods as constants, for plan scripts and custom-prompt
// screens. Scripts read the case's values through the engine's field tables,
// so reading a result recalculates first when the case changed, and
// writing an input marks the case as the engine's setters do.
//
// Objects reached through these classes (the persons, the settings, the
// results, the account lists and value tables) belong to the case. The
// script engine knows objects by address, so a host that frees a case a
// script has seen first calls ForgetRetireCalcsObjects; a case or results
// object that a script made and frees is forgotten the same way by itself.
#include "platform/script/ScriptBinding.h"

class TRetireCalcs;
class TRetireSavingValues;

class TatRetireCalcClassLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("RetireCalcClass"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterRetireCalcClassLibrary();

// Drops from the script engine's object table the case (or the results) and
// every object of it that these bindings hand to scripts. A case also frees
// the results objects that scripts made for it (TRetireSavingValues.Create):
// a script that still holds one gets a clear error instead of a case that
// is gone.
void ForgetRetireCalcsObjects(const TRetireCalcs& aCalcs);
void ForgetRetireSavingValuesObjects(const TRetireSavingValues& aValues);
