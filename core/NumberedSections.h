#pragma once
// Lists kept in an INI text as numbered sections ("Item1", "Item2" ...)
// under a count. A count in a damaged text may name far more sections than
// the text holds; readers walk the numbers that exist instead of every
// number up to the count, or hold the count to what the text can hold.
#include <QList>
#include <QString>

class TCustomIniFile;

// The numbers n, ascending, for which aINIFile holds the section aPrefix + n
// (n in decimal as IntToStr writes it, aFirst <= n <= aLast; the prefix
// compared without regard to case, as section names are).
QList<int> NumberedSections(const TCustomIniFile& aINIFile, const QString& aPrefix, int aFirst, int aLast);

// Where the items of a counted list are kept.
enum TCountedItems
{
    ciSections,   // each item in a section of its own
    ciKeys        // each item in keys of the count's own section
};

// The most items a counted list kept in aSection can have: the number of
// the text's sections (ciSections) or of aSection's keys (ciKeys). A count
// beyond it cannot have been written with the list: the text is damaged.
int CountedListCapacity(const TCustomIniFile& aINIFile, const QString& aSection, TCountedItems aItems);

// aSection's count aIdent ("Count"), aDefault when it is missing: negative
// as 0, and never more than CountedListCapacity, so that a damaged count of
// billions reads no more items than the text holds.
int ReadBoundedCount(const TCustomIniFile& aINIFile, const QString& aSection, const QString& aIdent,
                     TCountedItems aItems, int aDefault = 0);
