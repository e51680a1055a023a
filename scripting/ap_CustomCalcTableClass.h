#pragma once
// Binding library "CustomCalcTableClass": a plan's lookup tables
// (CustomCalcTables.h) as plan scripts and custom-prompt screens see them:
// the axes, a table with its look-ups by index and by value, and the list
// of tables. Grid indexes outside the grid fail with a script error instead
// of reaching past the cells.
#include "platform/script/Scripter.h"

class TatCustomCalcTableClassLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("CustomCalcTableClass"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterCustomCalcTableClassLibrary();
