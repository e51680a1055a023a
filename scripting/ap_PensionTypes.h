#pragma once
// Binding library "PensionTypes": the shared vocabulary of the plan and
// projection model for plan scripts and custom-prompt screens. It registers
// the model's three exception classes, the common account base
// TRetireBaseAct, the rate-of-return equivalents, the monthly account
// values, five routines, the set constants as read-only values and the
// constants: every member of the model's enumerations (from their name
// tables) and the fixed texts, identifiers and limits.
//
// An accumulation date reaches a plan script as the object "AccumDate",
// through TAccumDateWrapper (a copy of the record; what the script writes
// stays in the copy):
//
//   TAccumDateWrapper date(rec);
//   AddAccumDateObject(scripter, date);   // before Compile
//   ... run the hook ...
//
// A script procedure handles a gap-analysis or pension-viewer change notice
// through a TatPensionTypesDispatcher, which hands the procedure the sender,
// the set as an integer bit mask and the third argument.
#include "engine/accounts/ActAccumulators.h"
#include "plans/model/PlanTypes.h"
#include "platform/script/EventDispatcher.h"
#include "platform/script/Scripter.h"

#include <functional>
#include <vector>

class TatPensionTypesLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("PensionTypes"); }
};

// Enters the library in the engine's global library list for explicit
// loading; repeated calls do nothing. Called once at start-up.
void RegisterPensionTypesLibrary();

// One constant of the library.
struct TPensionTypesConstant
{
    QString Name;
    script::Value Value;
};
// Every constant the library registers, in registration order: the members
// of the enumerations, then the other constants.
const std::vector<TPensionTypesConstant>& PensionTypesConstants();

// An accumulation date as scripts see it: a copy of the record with every
// member but FirstInMonth as a read-write property.
class TAccumDateWrapper
{
public:
    TAccumDateWrapper() = default;
    explicit TAccumDateWrapper(const TAccumDate& aRec) : FRec(aRec) {}
    // Copies the wrapper's values into aRec (FirstInMonth stays).
    void ObjToRec(TAccumDate& aRec) const;

    const TAccumDate& Rec() const { return FRec; }
    TAccumDate& Rec() { return FRec; }

    static const TFields<TAccumDateWrapper>& Fields();

private:
    TAccumDate FRec;
};

// Adds aDate to aScripter as the object "AccumDate", with its class.
void AddAccumDateObject(script::TatScripter& aScripter, TAccumDateWrapper& aDate);

// Runs a script procedure in the place of a change notice: the before-call
// handler, the procedure (Sender as an object, nil when scripts do not know
// it; the set as a bit mask; the last argument), the after-call handler.
// The handlers it makes refer to it: it must outlive them.
class TatPensionTypesDispatcher : public script::TatEventDispatcher
{
public:
    using TatEventDispatcher::TatEventDispatcher;

    TGapDataChangedEvent GapDataChangedHandler();
    TPensionViewerDataChangedEvent PensionViewerDataChangedHandler();
};
