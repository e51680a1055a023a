#pragma once
// Binding library "CustomCalcVariables": the named values a plan and an
// account keep for their scripts (TVariantValues, CustomCalcVariables.h),
// as plan scripts and custom-prompt screens see them. A value is stored and
// read back as the script wrote it.
#include "platform/script/Scripter.h"

class TatCustomCalcVariablesLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("CustomCalcVariables"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterCustomCalcVariablesLibrary();
