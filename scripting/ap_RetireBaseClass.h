#pragma once
// Binding library "RetireBaseClass": the projection engine's contribution and
// schedule classes, monthly values and balances, the account manager with
// its accounts, and the person base, for plan scripts and custom-prompt
// screens. The classes are defined in four sections, in this order, each in
// its own unit; Init runs them and then adds the library-level block.
#include "platform/script/ScriptBinding.h"

class TatRetireBaseClassLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("RetireBaseClass"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterRetireBaseClassLibrary();

namespace retire_base_binding {

// Contribution side of cash accounts and the shared schedules and texts
// (ap_RetireBaseClassContrib.cpp).
void DefineContribClasses(script::TatScripter& aScripter);
// Monthly values and balances (ap_RetireBaseClassMonthly.cpp).
void DefineMonthlyClasses(script::TatScripter& aScripter);
// The account manager and the accounts (ap_RetireBaseClassAccounts.cpp).
void DefineAccountClasses(script::TatScripter& aScripter);
// The person base, the event adapters and the library-level block
// (ap_RetireBaseClassPerson.cpp).
void DefinePersonClasses(script::TatScripter& aScripter);

}   // namespace retire_base_binding
