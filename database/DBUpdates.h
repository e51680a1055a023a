#pragma once
// The program's schema upgrade steps.
#include <QString>

class TBasePELXDBUpgradeClasses;

class TRegisteredDBUpdates
{
public:
    // Adds every step the program knows (AddUpdates sorts them by number;
    // a new step takes a new number above the highest).
    static void GetDBUpdates(TBasePELXDBUpgradeClasses& aList);
};

// The INI value escaping one step uses: a blank becomes '+'; the characters
// ~!@#$%^&*()_+|\=-}{][':;?/>.<,` and '"' and every character below 32
// become '%' and two upper-case hexadecimal digits.
QString EncodeINIValue(const QString& aValue);
