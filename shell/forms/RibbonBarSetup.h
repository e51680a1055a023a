#pragma once
// The order and visibility of the calculator buttons of the main window's
// "Client Programs" ("Ribbonbar" in the agent's settings). The main window
// reads them when it builds the program list; the ribbon settings page
// edits them.
#include "core/Config.h"
#include "shell/forms/SetupCalculatorClasses.h"

#include <QList>
#include <QPair>

class TConfigFields;

class TRibbonBarSetup : public TBaseConfig
{
public:
    // The tool order starts as every individual calculator in registry
    // order; no visibility is stored.
    explicit TRibbonBarSetup(TMemIniFile* aIF);
    ~TRibbonBarSetup() override;

    // Sections "ProgramToolbar" and "ProgramToolbarVisible". Names of
    // calculators that are no longer registered are skipped; registered
    // ones the text does not list follow the listed ones.
    void LoadSettings(TMemIniFile& aINIFile) override;
    // Rewrites both sections; a visibility equal to the calculator's own
    // default is not written.
    void SaveSettings(TMemIniFile& aINIFile) override;

    // The agent's own order and visibility are in force.
    bool CustomizePrograms() const { return FCustomizePrograms; }
    void SetCustomizePrograms(bool aValue) { FCustomizePrograms = aValue; }
    // The individual calculators in toolbar order.
    const TSetupCalculatorClasses& TooolOrderList() const { return FToolOrderList; }
    // The position of the calculator of that name in the tool order; -1.
    int IndexOfTool(const QString& aClassName) const;
    // Moves the calculator at aFrom to aTo (positions outside the list do
    // nothing).
    void MoveTool(int aFrom, int aTo);

    // Without the agent's own choice the calculator's default; otherwise
    // the stored flag, or the default when none is stored.
    bool GetVisibleOnRibbon(const TSetupCalculatorClass& aClass) const;
    // Stores the flag under the class name (added or replaced).
    void SetVisibleOnRibbon(const TSetupCalculatorClass& aClass, bool aValue);

private:
    TConfigFields Fields();
    // The stored flag's position in FVisibleOnRibbon; -1.
    int IndexOfVisible(const QString& aClassName) const;

    bool FCustomizePrograms = false;
    TSetupCalculatorClasses FToolOrderList;
    // Class names with their visible flags.
    QList<QPair<QString, bool>> FVisibleOnRibbon;
};
