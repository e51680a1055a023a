#pragma once
// Lists kept in an INI text as numbered sections ("Item1", "Item2" ...)
// under a count. A count in a damaged text may name far more sections than
// the text holds; readers walk the numbers that exist instead of every
// number up to the count.
#include <QList>
#include <QString>

class TCustomIniFile;

// The numbers n, ascending, for which aINIFile holds the section aPrefix + n
// (n in decimal as IntToStr writes it, aFirst <= n <= aLast; the prefix
// compared without regard to case, as section names are).
QList<int> NumberedSections(const TCustomIniFile& aINIFile, const QString& aPrefix, int aFirst, int aLast);
