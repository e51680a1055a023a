#pragma once
// The program's schema upgrade steps.
// One step escapes INI values with the program's own EncodeINIValue.
#include "core/NumberRoutines.h"

#include <QString>

class TBasePELXDBUpgradeClasses;

class TRegisteredDBUpdates
{
public:
    // Adds every step the program knows (AddUpdates sorts them by number;
    // a new step takes a new number above the highest).
    static void GetDBUpdates(TBasePELXDBUpgradeClasses& aList);
};

