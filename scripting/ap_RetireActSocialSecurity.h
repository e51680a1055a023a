#pragma once
// Binding library "RetireActSocialSecurity": a person's Social Security
// income account (TSocialSecurityAct, a TRetireAccount of
// "RetireBaseClass") for plan scripts and custom-prompt screens: its
// settings, read and written through the account's field table, and the
// results of its last calculation, which the account calculates first when
// it is out of date. The values its settings take are the constants of
// "SocialSecurityTypes".
//
//   Person.SocialSecurity.StartMethod := sssmManualAge;
//   Person.SocialSecurity.ManualStartAge := 64.5;
//   Income := Person.SocialSecurity.InitialValue;
#include "platform/script/Scripter.h"

class TatRetireActSocialSecurityLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("RetireActSocialSecurity"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterRetireActSocialSecurityLibrary();
