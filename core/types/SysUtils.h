#pragma once
// Number and text conversions of the runtime library, with its rules:
// '.' as decimal separator, ',' as thousands separator, "$" or "0x" before
// hexadecimal integers, floats written with 15 significant digits.
#include <QString>
#include <cstdint>

QString IntToStr(long long aValue);
// Raises EConvertError "'%s' is not a valid integer value".
int StrToInt(const QString& aText);
int StrToIntDef(const QString& aText, int aDefault);
bool TryStrToInt(const QString& aText, int& aValue);
long long StrToInt64Def(const QString& aText, long long aDefault);

// Shortest general form with up to 15 significant digits ("0.1", "1E20").
QString FloatToStr(double aValue);
// Raises EConvertError "'%s' is not a valid floating point value".
double StrToFloat(const QString& aText);
double StrToFloatDef(const QString& aText, double aDefault);
bool TryStrToFloat(const QString& aText, double& aValue);

// Comparison that treats only the letters A-Z and a-z as equal.
int CompareText(const QString& a, const QString& b);
bool SameText(const QString& a, const QString& b);
// Upper-cases only a-z.
QString UpperCaseAscii(const QString& aText);
// Without the blanks and control characters (every character up to ' ') at
// both ends.
QString Trim(const QString& aText);

// "$1,234.50" / "-$1,234.50" with aDecimals decimals.
QString FormatCurrencyText(double aValue, int aDecimals = 2);
// Number with thousands separators and aDecimals decimals ("1,234.5" for
// FormatNumberText(1234.5, 1)).
QString FormatNumberText(double aValue, int aDecimals);
