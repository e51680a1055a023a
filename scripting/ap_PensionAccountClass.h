#pragma once
// Binding library "PensionAccountClass": the pension accounts of a
// projection and the objects they own, as plan scripts and custom-prompt
// screens see them. The classes are defined in sections, in registration
// order, each in its own unit; Init runs them in that order:
//   ap_PensionAccountClassBase.cpp      monthly values of an option, the
//                                       comparison rows, the account base
//                                       and the list of accounts
//   ap_PensionAccountClassOptions.cpp   the benefit options of a
//                                       defined-benefit account, its
//                                       early-retirement check and its Social
//                                       Security integration crediting
//   ap_PensionAccountClassCash.cpp      the cash-balance accounts of a
//                                       defined-benefit account: their base,
//                                       script rules, fixed income, the
//                                       account and its list
//   ap_PensionAccountClassParts.cpp     the cost-of-living override, the
//                                       deferred-retirement election and the
//                                       reduction line
//   ap_PensionAccountClassDB.cpp        the defined-benefit account and its
//                                       list
//   ap_PensionAccountClassDC.cpp        the maximum-contribution managers,
//                                       the Roth part and the
//                                       defined-contribution account, then
//                                       the library-level constants
//
// Contract:
// - Every member forwards to the model object of the same name; the model
//   decides what a write may do and raises the refusals (a value only a
//   script or a calculation may set), which reach the script as run-time
//   errors.
// - The objects an account owns (its options, its early-retirement check,
//   its COLA settings ...) are handed to scripts as the account's own
//   objects: a script never frees them.
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptObjects.h"

#include <utility>
#include <vector>

class TatPensionAccountClassLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("PensionAccountClass"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterPensionAccountClassLibrary();

namespace pension_account_binding {

void DefineBaseClasses(script::TatScripter& aScripter);
void DefineOptionClasses(script::TatScripter& aScripter);
void DefineCashClasses(script::TatScripter& aScripter);
void DefinePartClasses(script::TatScripter& aScripter);
void DefineDBAccountClasses(script::TatScripter& aScripter);
void DefineDCAccountClasses(script::TatScripter& aScripter);
// The constants of the library-level block, in registration order.
const std::vector<std::pair<QString, script::Value>>& LibraryConstants();
void DefineLibraryBlock(script::TatClass& aBlock);

}   // namespace pension_account_binding
