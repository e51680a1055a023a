#pragma once
// Number, text and INI-value routines shared by all subsystems:
// money rounding and tolerant comparisons, trimmed number texts, INI-value
// escaping, password scrambling, file-name filters, address lines, US state
// lookups, SSN masking, ordinals, variant conversions, 2-D interpolation.
#include "core/types/Currency.h"

#include <QChar>
#include <QString>
#include <QVariant>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <type_traits>

// ---------------------------------------------------------------- numbers

// Round-half-to-even of aValue x 100, then x 0.01 (ties go to the even cent).
// A value of 4e16 dollars or more, an infinity or NaN comes back as it is.
double RoundMoney(double aValue);
// RoundMoneyExt by the general rounding, out of line.
long double RoundMoneyExtGeneral(long double aValue);

// Beyond this many cents a value has no cents to round.
inline constexpr long double MoneyRoundLimit = 4.0e18L;

// RoundMoney in extended precision. The projections round an amount or a
// share on nearly every step, so the usual case stays in a register.
[[gnu::always_inline]] inline long double RoundMoneyExt(long double aValue)
{
    const long double cents = aValue * 100;
    std::int64_t whole;
    if (cents < MoneyRoundLimit && cents > -MoneyRoundLimit && RoundHalfEvenInRegister(cents, whole))
        return static_cast<long double>(whole) * 0.01L;
    return RoundMoneyExtGeneral(aValue);
}

// aValue rounded to whole cents, ties to the even cent (exact, on the count).
Currency RoundCurrencyToCents(Currency aValue);

// abs(a - b) <= 0.0001.
bool DoubleValuesSame(double a, double b);
bool DoubleValuesDiffer(double a, double b);
// abs(a - b) <= 0.01 dollars.
bool CurrencyValuesSame(Currency a, Currency b);
bool CurrencyValuesDiffer(Currency a, Currency b);

// The change rule of the model setters: stores aValue when it differs from
// aField (money by more than 0.01, doubles by more than 0.0001, anything
// else when unequal); true when it did.
template <class T>
bool StoreIfDiffers(T& aField, const T& aValue)
{
    bool differs;
    if constexpr (std::is_same_v<T, Currency>)
        differs = CurrencyValuesDiffer(aField, aValue);
    else if constexpr (std::is_floating_point_v<T>)
        differs = DoubleValuesDiffer(aField, aValue);
    else
        differs = !(aField == aValue);
    if (differs)
        aField = aValue;
    return differs;
}

// The larger / smaller; a when the two cannot be compared (NaN).
double MaxDouble(double a, double b);
double MinDouble(double a, double b);
int MaxInt(int a, int b);
int MinInt(int a, int b);

// aPeriods >= 1: (1 + aRatePercent / 100)^(1 / aPeriods) - 1; otherwise
// aRatePercent / 100.
double DeannualizeRate(int aPeriods, double aRatePercent);
// Bilinear interpolation: c00 at the lower x and y index, c10 one step
// further in x, c01 one step further in y, c11 in both. A fraction <= 0
// takes the lower index; fractions above 1 are not limited.
double Interpolate2D(double fx, double fy, double c00, double c01, double c10, double c11);

bool IsNotOne(int a);
bool IntInArray(int aValue, std::span<const int> aValues);
bool IntInArray(int aValue, std::initializer_list<int> aValues);
bool IntInValues(int aValue, std::span<const int> aValues);
bool IntInValues(int aValue, std::initializer_list<int> aValues);
// "(" or Enter (code 13): the keys that open a number editor's calculator.
bool IsCalcPopupKey(QChar aKey);

// ----------------------------------------------------------- number texts

// "%.<n>f" of the value with trailing zeros and a trailing point removed.
QString FormatTrimmedValue(double aValue, int aMaxDecimals);
// FormatTrimmedValue + "%".
QString FormatTrimmedPercent(double aValue, int aMaxDecimals);
// "$1,234.50", "-$1,234.50"; the first ".00" removed ("$1,234").
QString FormatTrimmedDollar(double aValue);
QString TrimTrailingZeros(const QString& aText);
// After trimming blanks: true when a character other than a digit and "."
// occurs, or a second "."; false for an empty text.
bool IsNotPlainDecimal(const QString& aText);
// "512 bytes", "1.5 kb", "2.0 MB", "1,536.0 TB": one decimal, thousands
// separators.
QString FormatByteSize(std::int64_t aBytes);
// "1st", "22nd", "103rd", "11th", "112th", "0th".
QString OrdinalText(int aNumber);

// ------------------------------------------------------------------ texts

int CountChar(QChar aChar, const QString& aText);
// aChar + aText unless aText already begins with aChar.
QString EnsureLeadingChar(const QString& aText, QChar aChar);
// Removes every occurrence of each character of aChars, in the order of
// aChars; a ":" is removed only from the third character on ("C:" stays).
QString RemoveChars(const QString& aText, const QString& aChars);
// Removes every occurrence of each character of aChars, ignoring case.
QString StripCharsIgnoreCase(const QString& aText, const QString& aChars);
// RemoveChars with ( / \ ) ! @ # $ % ^ & * + = , : ? " '.
QString CleanFileName(const QString& aText);
// First character and every character after a blank upper case, the rest
// lower case.
QString ProperCaseText(const QString& aText);
// Contains "@" and, at or after it, a "." that is not the last character.
bool LooksLikeEmail(const QString& aText);
// Digits among the last four characters replaced by "X" (123-45-XXXX).
QString MaskSSNDigits(const QString& aText);
// "City, ST  zip"; empty without a city; the zip only with a state.
QString FormatCityStateZip(const QString& aCity, const QString& aState, const QString& aZip);
// Street and city line, each when not empty, each followed by CR LF.
QString FormatAddressLines(const QString& aStreet, const QString& aCity, const QString& aState, const QString& aZip);
// The first of aPattern formatted with n = 1, 2, 3, ... that names no
// existing file. aPattern holds one printf-style integer placeholder
// ("%d", or with flags and width as "%03d"); "%%" stands for "%". A
// pattern without a placeholder is returned as it is.
QString GetUniqueFileName(const QString& aPattern);

// ----------------------------------------------------------------- states

// Name / postal code of the StateTable row with that id; empty when none.
QString GetStateName(int aStateID);
QString GetStateAbbreviation(int aStateID);
// Two characters: by postal code, otherwise by name, both ignoring case;
// -1 when none.
int GetStateIDByText(const QString& aText);

// ------------------------------------------- INI values, stored passwords

// " " -> "+"; control characters and ~!@#$%^&*()_+|\=-}{][ " ' :;?/>.<, `
// -> "%XX"; everything else copied.
QString EncodeINIValue(const QString& aText);
// "%XX" -> the character, "+" -> " ". A "%" not followed by two hexadecimal
// digits is copied as it is.
QString DecodeINIValue(const QString& aText);

// The 20-character key of ScramblePassword. It is a setting, not a secret
// built into the program: until SetPasswordScrambleKey is called the
// default DefaultPasswordScrambleKey() is used. Passwords stored by an
// earlier version are readable only when the key that version used is
// configured. Returns false (and keeps the key) unless aKey has exactly 20
// characters.
bool SetPasswordScrambleKey(const QString& aKey);
QString PasswordScrambleKey();
QString DefaultPasswordScrambleKey();
// Each character at 1-based position i XOR the key character at index
// i mod 20. Its own inverse.
QString ScramblePassword(const QString& aText);

// --------------------------------------------------------------- variants
// An invalid QVariant plays the Empty variant, a null one (isNull()) Null.

// Numbers converted (floating values rounded half to even), texts parsed as
// integers; empty, null, an unparsable text or a value out of range give
// aDefault.
int VariantToIntDef(const QVariant& aValue, int aDefault);
// Numbers converted, texts parsed; empty, null and an empty text give 0, an
// unparsable text aDefault.
double VariantToFloatDef(const QVariant& aValue, double aDefault);
// Null (and empty) give an empty text, otherwise the variant as text.
QString VariantToText(const QVariant& aValue);
// aValue when its integer value lies within aMin..aMax and is at most 255;
// otherwise (and for null or empty) aMin as an integer variant. aMin and
// aMax are the smallest and largest ordinal of the enumeration.
QVariant VariantToEnumValue(int aMin, int aMax, const QVariant& aValue);
