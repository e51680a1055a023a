#pragma once
// Binding library "RetireAccumDBCashAct": the accumulator of a
// defined-benefit cash-balance account (TDBCashActAccumulator) with its
// employee and employer pay credits, the credit methods and their
// constants, for plan scripts and custom-prompt screens.
//
// The contribution-adjustment hook of a cash-balance account hands its
// script the accumulator ("Accumulator") and the accumulation date
// ("AccumDate", class TAccumDate): this library also registers TAccumDate,
// whose values read and write the live record of the date being
// accumulated (FirstInMonth excepted), so what the script changes counts
// for that date.
//
// Objects made by Create belong to the script; the credits and tier lists
// an accumulator owns are handed out as the accumulator's own objects.
#include "platform/script/Scripter.h"

class TatRetireAccumDBCashActLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("RetireAccumDBCashAct"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterRetireAccumDBCashActLibrary();

class TDBCashActAccumulator;
class TDBCashActContrib;

namespace accum_db_cash_binding {

// Before an accumulator or a credit goes, the handles scripts hold to the
// parts it owns go stale.
void ForgetContribParts(const TDBCashActContrib& aContrib);
void ForgetAccumParts(const TDBCashActAccumulator& aAccum);

}   // namespace accum_db_cash_binding
