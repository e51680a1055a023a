#pragma once
// String lists kept in the registry or an INI file: below the list's key
// (or section) an integer "Count" and the strings "Item0" ... "Item<Count-1>".
#include <QString>
#include <QStringList>

#include "platform/registry/Registry.h"

class TCustomIniFile;

// Erases aSection, then writes "Count" and the items in list order.
void SaveStringsToRegIni(TCustomIniFile& aReg, const QString& aSection, const QStringList& aList);
// Clears aList and reads "Count" (0 when missing) items; empty items are
// skipped. A count larger than the section's number of values reads only
// what is there.
void LoadStringsFromRegIni(const TCustomIniFile& aReg, const QString& aSection, QStringList& aList);

// A string value read straight from a registry key opened for reading: the
// text up to its terminator; a value of another type as the characters its
// bytes give; empty when the key or the value is missing.
QString ReadRegStringValue(TRootKey aRoot, const QString& aSubKey, const QString& aValueName);
