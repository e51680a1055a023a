#pragma once
// The values of a field table kept in an INI text (a plan's definition, a
// calculator's second table): each row with a Key (Fields.h) is read and
// written under that key of one section, in the order of the table, so a
// key and its default are spelled once, in the row, and not once in a
// reader and again in a writer.
//
//   F{u"Factor"_s, &A::Factor, u"Percent of Average Wage Base"_s}.Key(u"SSIFactor"_s, 0),
//   ...
//   ReadIni(aIni, aSection, aSSIL, TDBPlanISSCrediting::Fields());
//   WriteIni(aIni, aSection, aSSIL, TDBPlanISSCrediting::Fields());
//
// Contract:
// - Only rows with a key take part; a row without a setter is only written.
// - Each kind goes through the INI file's own reader and writer: Int and
//   Enum ReadInteger/WriteInteger, Double ReadFloat/WriteFloat, Bool
//   ReadBool/WriteBool ("1"/"0"), String ReadString/WriteString, Date
//   ReadDate/WriteDate; Money is read as a float (to 1/10000, halves even)
//   and written as its text (Currency::ToString).
// - A missing key, or text its reader cannot take, reads as the row's
//   default (or, given aDefaults, as the row's value on that object: a
//   default that depends on the program's settings). So does a number
//   outside the row's KeyRange, and an amount of money that is no finite
//   number below 9e14. An Enum ordinal the row's names do not list reads as
//   the first listed value.
// - A stored text whose keys follow another order than the table's is read
//   and written through a part of the table in that order
//   (TFieldList::Rows).
#include "core/types/Fields.h"

class TCustomIniFile;

void ReadIni(const TCustomIniFile& aIni, const QString& aSection, void* aObject, const TFieldList& aFields);
void ReadIni(const TCustomIniFile& aIni, const QString& aSection, void* aObject, const TFieldList& aFields,
             const void* aDefaults);
void WriteIni(TCustomIniFile& aIni, const QString& aSection, const void* aObject, const TFieldList& aFields);

template <class T>
void ReadIni(const TCustomIniFile& aIni, const QString& aSection, T& aObject, const TFields<T>& aFields)
{
    ReadIni(aIni, aSection, static_cast<void*>(&aObject), static_cast<const TFieldList&>(aFields));
}

template <class T>
void WriteIni(TCustomIniFile& aIni, const QString& aSection, const T& aObject, const TFields<T>& aFields)
{
    WriteIni(aIni, aSection, static_cast<const void*>(&aObject), static_cast<const TFieldList&>(aFields));
}
