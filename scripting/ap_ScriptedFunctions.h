#pragma once
// Binding library "ScriptedFunctions": the free helper routines of
// ScriptedFunctions.h, visible to every script kind without prefix.
#include "platform/script/Scripter.h"

class TatScriptedFunctionsLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("ScriptedFunctions"); }
};

// Enters the library in the engine's global library list for explicit
// loading; repeated calls do nothing. Called once at start-up.
void RegisterScriptedFunctionsLibrary();
