#pragma once
// What the settings pages need to know of the registered calculators: the
// ribbon page orders them and sets their visibility, the System page lists
// the archived ones. The pages ask through a source function, installed at
// start-up from the calculator registry, so that they need neither the
// calculator windows nor their registry to be built and tested. Without a
// source there are no calculators.
#include <QString>

#include <functional>
#include <vector>

struct TSetupCalculatorClass
{
    // The calculator's class name: its key in the agent's settings.
    QString ClassName;
    // The display name (ClassGetName; may hold "&" accelerators).
    QString Name;
    // ClassCalcGroup is tcgGroup: a group calculator, never on the
    // individual tools' list.
    bool GroupCalculator = false;
    // ClassVisibleOnRibbon: shown when the agent chose nothing else.
    bool VisibleOnRibbon = true;
    // ClassArchived.
    bool Archived = false;
    // ClassCalculatorOrder: the default position.
    int CalculatorOrder = 0;
};
using TSetupCalculatorClasses = std::vector<TSetupCalculatorClass>;
using TSetupCalculatorSource = std::function<TSetupCalculatorClasses()>;

// Installs the source (an empty function removes it).
void SetSetupCalculatorSource(TSetupCalculatorSource aSource);
// Installs the program's source: the calculator registry
// (GetCalculateFormClasses), read anew on every call.
void UseCalculatorRegistryForSetup();
// Every registered calculator class, in registry order.
TSetupCalculatorClasses GetSetupCalculatorClasses();
// The individual (not group) calculators, in registry order.
TSetupCalculatorClasses GetIndividualCalculatorClasses();
// The individual calculators in their default order: by CalculatorOrder
// ascending, registry order among equal ones.
TSetupCalculatorClasses GetSortedIndividualCalculatorClasses();
// The position of the class of that name (ASCII letter case ignored) in
// aClasses; -1 when it is not there.
int IndexOfCalculatorClass(const TSetupCalculatorClasses& aClasses, const QString& aClassName);
