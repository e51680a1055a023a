#pragma once
// Binding library "SocialSecurityTypes": the values the settings of the
// Social Security account take, as library-level integer constants for plan
// scripts and custom-prompt screens (no classes):
// - the start methods sssmNone .. sssmManualAge (the scenario start,
//   ordinal 4, has no constant: scripts do not choose it);
// - the value methods ssvmCalculate, ssvmManualRetirement, ssvmManualToday;
// - the years of substantial earnings sswep20 .. sswep30 (SubstantialEarningYears);
// - the years of earnings ssniy10 .. ssniy34 and ssniy35OrMore (NumIncomeYears).
// Each year constant's value is its number of years.
#include "platform/script/Scripter.h"

#include <vector>

class TatSocialSecurityTypesLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("SocialSecurityTypes"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterSocialSecurityTypesLibrary();

struct TSocialSecurityTypesConstant
{
    QString Name;
    int Value;
};
// Every constant of the library, in registration order.
const std::vector<TSocialSecurityTypesConstant>& SocialSecurityTypesConstants();
