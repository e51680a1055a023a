#pragma once
// Number, text and INI-value routines shared by all subsystems.
#include <QString>

// "%.<n>f" of the value with trailing zeros and a trailing point removed.
QString FormatTrimmedValue(double aValue, int aMaxDecimals);
QString TrimTrailingZeros(const QString& aText);
