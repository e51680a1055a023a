#pragma once
// Binding library "PromptCustomValues": what the agent entered for custom
// prompts (PromptCustomValues.h) as every kind of script sees it: report
// variables, entered values and their list, answers to configuration
// questions and their list, and the manager of one account or paycheck.
#include "platform/script/Scripter.h"

class TatPromptCustomValuesLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("PromptCustomValues"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterPromptCustomValuesLibrary();
