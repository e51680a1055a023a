/*
 * Bounds the reading of numbered INI lists by what the text really holds. One path turns section
 * names into sorted, distinct numbers; the other cuts a stored count down to the number of names
 * found.
 */
#include "core/NumberedSections.h"

#include "core/types/IniFiles.h"

#include <algorithm>

QList<int> NumberedSections(const TCustomIniFile& aINIFile, const QString& aPrefix, int aFirst, int aLast)
{
    QList<int> numbers;
    if (aFirst > aLast)
        return numbers;
    QStringList sections;
    aINIFile.ReadSections(sections);
    for (const QString& name : sections)
    {
        // With the prefix "Item", "Item12" goes on to give 12, while a bare "Item" stops here.
        if (name.size() <= aPrefix.size() || !name.startsWith(aPrefix, Qt::CaseInsensitive))
            continue;
        const QStringView digits = QStringView(name).mid(aPrefix.size());
        // Exactly how a number is written: digits, no sign, no leading zero.
        const bool plain = std::all_of(digits.begin(), digits.end(),
                                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
        if (!plain || (digits.size() > 1 && digits.front() == QLatin1Char('0')))
            continue;
        bool ok = false;
        const int n = digits.toInt(&ok);
        // Digits too large for an int leave ok false, so such a section is dropped.
        if (ok && n >= aFirst && n <= aLast)
            numbers << n;
    }
    std::sort(numbers.begin(), numbers.end());
    // unique removes only neighbours, so the sort must come first. Names such as item3 and ITEM3
    // give the same number.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

int CountedListCapacity(const TCustomIniFile& aINIFile, const QString& aSection, TCountedItems aItems)
{
    QStringList names;
    if (aItems == ciSections)
        aINIFile.ReadSections(names);
    else
        aINIFile.ReadSection(aSection, names);
    // With ciKeys a stored count key is itself among the names, so the result is an upper limit
    // and not the exact number of items.
    return static_cast<int>(names.size());
}

int ReadBoundedCount(const TCustomIniFile& aINIFile, const QString& aSection, const QString& aIdent,
                     TCountedItems aItems, int aDefault)
{
    const int count = aINIFile.ReadInteger(aSection, aIdent, aDefault);
    if (count <= 0)
        return 0;
    // A count of 2000000000 over 12 sections gives 12. aDefault passes the same limits.
    return std::min(count, CountedListCapacity(aINIFile, aSection, aItems));
}
