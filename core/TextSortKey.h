#pragma once
// Sort keys of texts stored beside them, so that the database's index hands
// out rows in the client grid's case-blind order. The schema upgrade writes
// them for the stored clients and the client grid's reads for the rest:
// both through these functions, so that a key never depends on who wrote it.
#include <QByteArray>
#include <QString>
#include <string>

// Each UTF-16 unit's case-folded code point, the low half of a surrogate
// pair standing for the pair's: the values the case-blind comparison of
// QString compares unit by unit, so that comparing two keys orders the
// texts as that comparison does, a text before the longer texts it starts.
std::u32string FoldedSortKey(const QString& aText);

// The bytes whose plain byte order is the order of FoldedSortKey: the
// stored form of a text's sort key. Each value of the folded key (one per
// UTF-16 unit, at most 0x10FFFF) becomes three bytes, big-endian and one
// more than the value, so that no unit is all zero bytes: the database pads
// the shorter of two byte strings with zero bytes when it compares them,
// and a key then still sorts before the longer keys it starts. The bytes
// start with TextSortKeyPrefix(). Empty (no key) when the text is longer
// than aMaxUnits.
QByteArray TextSortKey(const QString& aText, int aMaxUnits);

// What every key of this program starts with: the revision of the fold and
// the Unicode version of the case tables. A key stored under another prefix
// was made by another fold and says nothing about this program's order.
QByteArray TextSortKeyPrefix();

// The UTF-16 units of a last name that ClientInfo.LastName_SortKey holds a
// key of (VARCHAR(602) OCTETS: the prefix and three bytes a unit).
constexpr int ClientNameSortKeyUnits = 200;

// The key ClientInfo.LastName_SortKey stores for a client's last name (as
// the grid shows it: a NULL name is empty); empty for a name too long.
QByteArray ClientNameSortKey(const QString& aLastName);
