#pragma once
// What the tests of the defined-benefit rules share: comparing two objects
// value by value through their field table, and INI text to read from.
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"

#include <QString>

// The name of the first value of T's field table that differs between a
// and b; empty when all are equal.
template <class T>
QString FirstDifference(const T& a, const T& b)
{
    for (const TFieldDef& field : T::Fields())
        if (!(field.Get(&a) == field.Get(&b)))
            return field.Name();
    return QString();
}

// An in-memory INI file holding aText.
class TIniText : public TMemIniFile
{
public:
    explicit TIniText(const QString& aText) { SetText(aText); }
};
