#pragma once
// The program launcher's decisions, kept apart from the ribbon and the
// child windows: which calculators get a command and in which order, the
// captions and sizes of their buttons, their key tips and component names,
// and what opening a calculator does to the calculators already open.
#include "shell/forms/CalcFormClasses.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The settings the program list is built from: the "Ribbonbar" settings
// (the agent's own order and visibility) and the "System" settings.
struct TProgramListSettings
{
    // CustomizePrograms: the agent's order (ToolOrder, class names) and
    // visibility are in force.
    bool CustomizePrograms = false;
    QStringList ToolOrder;
    // GetVisibleOnRibbon of the class (asked only with CustomizePrograms).
    std::function<bool(const TCalculateFormClass&)> VisibleOnRibbon;
    bool ShowArchivedCalculators = false;
    // How many client programs get a large button with their full name.
    int LargeIconCount = 0;
};

// One calculator command of the ribbon.
struct TProgramCommand
{
    const TCalculateFormClass* Class = nullptr;
    // A client program beyond LargeIconCount: short caption, small button.
    bool ShortForm = false;
    // "Group Programs" rather than "Client Programs".
    bool GroupProgram = false;
    // The action's caption (short name in the short form, else the name).
    QString ActionCaption;
    // The button's caption (always the short name).
    QString ButtonCaption;
    // The key tip, shortened to one letter where that is unambiguous.
    QString KeyTip;
};

// The commands in ribbon order: the registry by the agent's order when
// CustomizePrograms is on (hidden calculators left out), else by each
// class's default order; archived calculators only when they are to be
// shown. aRegistry itself is not reordered.
std::vector<TProgramCommand> BuildProgramCommands(const TCalculateFormClassList& aRegistry,
                                                  const TProgramListSettings& aSettings);

// Every key tip of exactly two characters whose first character (letter
// case ignored) starts no other key tip of the list becomes that one
// character.
void ShortenKeyTips(QStringList& aKeyTips);

// A component name unique in the main window (aOwnerHas) and, when given,
// in a list (aListHas): "pr" + aBase with the characters a component name
// cannot hold replaced, then numbers of one counter appended while a name
// is taken.
QString MakeComponentName(const QString& aBase, const std::function<bool(const QString&)>& aOwnerHas,
                          const std::function<bool(const QString&)>& aListHas = {});

// What opening a calculator does, given the child windows that are open (in
// child order; null for a child that is no calculator) and the active one.
struct TOpenProgramPlan
{
    // A child of the requested class is open: it is reused (the others stay
    // as they are) and, unless it is active, brought to the front.
    int ExistingIndex = -1;
    bool BringToFront = false;
    // The children saved and closed first, last to first: exclusive ones,
    // and those of the requested class's group (group id above 0). An
    // exclusive calculator itself leaves the others open: they close only
    // when it loads another client.
    QList<int> CloseIndexes;
};

TOpenProgramPlan PlanOpenProgram(const TCalculateFormClass& aRequested,
                                 const QList<const TCalculateFormClass*>& aOpenChildren, int aActiveIndex);
