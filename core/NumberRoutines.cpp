#include "core/NumberRoutines.h"

#include "core/StateTable.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"

#include <QDate>
#include <QDateTime>
#include <QFileInfo>
#include <QMetaType>
#include <algorithm>
#include <climits>
#include <cmath>
#include <mutex>

// ---------------------------------------------------------------- numbers

double RoundMoney(double aValue)
{
    long double p = static_cast<long double>(aValue) * 100;
    if (!std::isfinite(p) || std::fabs(p) >= MoneyRoundLimit)
        return aValue;
    return static_cast<double>(static_cast<long double>(RoundHalfEven(p)) * 0.01L);
}

long double RoundMoneyExtGeneral(long double aValue)
{
    long double p = aValue * 100;
    if (!std::isfinite(p) || std::fabs(p) >= MoneyRoundLimit)
        return aValue;
    return static_cast<long double>(RoundHalfEven(p)) * 0.01L;
}

Currency RoundCurrencyToCents(Currency aValue)
{
    // The count holds 1/10000 dollar: round it to a multiple of 100, ties to
    // the even cent, exactly (0.1650 -> 0.16, 0.1350 -> 0.14).
    std::int64_t raw = aValue.Raw();
    std::int64_t cents = raw / 100;
    std::int64_t rem = raw % 100;
    std::int64_t absRem = rem < 0 ? -rem : rem;
    if (absRem > 50 || (absRem == 50 && cents % 2 != 0))
        cents += raw < 0 ? -1 : 1;
    return Currency::FromRaw(cents * 100);
}

bool DoubleValuesSame(double a, double b)
{
    return std::fabs(a - b) <= 0.0001;
}

bool DoubleValuesDiffer(double a, double b)
{
    return !DoubleValuesSame(a, b);
}

bool CurrencyValuesSame(Currency a, Currency b)
{
    // 0.01 dollars are 100 counts; compared exactly on the counts.
    __int128 d = static_cast<__int128>(a.Raw()) - b.Raw();
    return (d < 0 ? -d : d) <= 100;
}

bool CurrencyValuesDiffer(Currency a, Currency b)
{
    return !CurrencyValuesSame(a, b);
}

double MaxDouble(double a, double b)
{
    return b > a ? b : a;
}

double MinDouble(double a, double b)
{
    return b < a ? b : a;
}

int MaxInt(int a, int b)
{
    return a > b ? a : b;
}

int MinInt(int a, int b)
{
    return a < b ? a : b;
}

double DeannualizeRate(int aPeriods, double aRatePercent)
{
    if (aPeriods >= 1)
        return std::pow(1 + aRatePercent / 100, 1.0 / aPeriods) - 1;
    return aRatePercent / 100;
}

double Interpolate2D(double fx, double fy, double c00, double c01, double c10, double c11)
{
    if (fx <= 0 && fy <= 0)
        return c00;
    if (fx <= 0)
        return c00 + fy * (c01 - c00);
    if (fy <= 0)
        return c00 + fx * (c10 - c00);
    double a = c00 + fx * (c10 - c00);
    double b = c01 + fx * (c11 - c01);
    return a + fy * (b - a);
}

bool IsNotOne(int a)
{
    return a != 1;
}

bool IntInArray(int aValue, std::span<const int> aValues)
{
    return std::find(aValues.begin(), aValues.end(), aValue) != aValues.end();
}

bool IntInArray(int aValue, std::initializer_list<int> aValues)
{
    return IntInArray(aValue, std::span<const int>(aValues.begin(), aValues.size()));
}

bool IntInValues(int aValue, std::span<const int> aValues)
{
    return IntInArray(aValue, aValues);
}

bool IntInValues(int aValue, std::initializer_list<int> aValues)
{
    return IntInArray(aValue, aValues);
}

bool IsCalcPopupKey(QChar aKey)
{
    return aKey == QLatin1Char('(') || aKey.unicode() == 13;
}

// ----------------------------------------------------------- number texts

QString TrimTrailingZeros(const QString& aText)
{
    int point = aText.indexOf(QLatin1Char('.'));
    if (point < 0)
        return aText;
    QString s = aText;
    while (s.size() > point + 1 && s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.size() == point + 1)
        s.chop(1);
    return s;
}

QString FormatTrimmedValue(double aValue, int aMaxDecimals)
{
    return TrimTrailingZeros(QString::asprintf("%.*f", aMaxDecimals, aValue));
}

QString FormatTrimmedPercent(double aValue, int aMaxDecimals)
{
    return FormatTrimmedValue(aValue, aMaxDecimals) + QLatin1Char('%');
}

QString FormatTrimmedDollar(double aValue)
{
    QString s = FormatCurrencyText(aValue, 2);
    int p = s.indexOf(QLatin1String(".00"));
    if (p >= 0)
        s.remove(p, 3);
    return s;
}

bool IsNotPlainDecimal(const QString& aText)
{
    bool point = false;
    for (QChar c : aText.trimmed())
    {
        if (c == QLatin1Char('.'))
        {
            if (point)
                return true;
            point = true;
        }
        else if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return true;
    }
    return false;
}

QString FormatByteSize(std::int64_t aBytes)
{
    if (aBytes <= 1024)
        return QString::number(aBytes) + QStringLiteral(" bytes");
    static const char* const Units[] = {"kb", "MB", "GB", "TB"};
    double v = static_cast<double>(aBytes) / 1024;
    int unit = 0;
    while (unit < 3 && v > 1024)
    {
        v /= 1024;
        ++unit;
    }
    return FormatNumberText(v, 1) + QLatin1Char(' ') + QLatin1String(Units[unit]);
}

QString OrdinalText(int aNumber)
{
    static const char* const Suffix[10] = {"th", "st", "nd", "rd", "th", "th", "th", "th", "th", "th"};
    QString s = QString::number(aNumber);
    if (s.size() >= 2 && s.at(s.size() - 2) == QLatin1Char('1'))
        return s + QStringLiteral("th");
    return s + QLatin1String(Suffix[s.back().unicode() - '0']);
}

// ------------------------------------------------------------------ texts

int CountChar(QChar aChar, const QString& aText)
{
    return static_cast<int>(aText.count(aChar));
}

QString EnsureLeadingChar(const QString& aText, QChar aChar)
{
    if (aText.startsWith(aChar))
        return aText;
    return aChar + aText;
}

QString RemoveChars(const QString& aText, const QString& aChars)
{
    QString s = aText;
    for (QChar c : aChars)
    {
        if (c == QLatin1Char(':'))
        {
            // Keep a drive letter's colon: only from the third character on.
            QString head = s.left(2);
            QString tail = s.mid(2);
            tail.remove(c);
            s = head + tail;
        }
        else
            s.remove(c);
    }
    return s;
}

QString StripCharsIgnoreCase(const QString& aText, const QString& aChars)
{
    QString s = aText;
    for (QChar c : aChars)
        s.remove(c, Qt::CaseInsensitive);
    return s;
}

QString CleanFileName(const QString& aText)
{
    return RemoveChars(aText, QStringLiteral("(/\\)!@#$%^&*+=,:?\"'"));
}

QString ProperCaseText(const QString& aText)
{
    QString s = aText;
    for (int i = 0; i < s.size(); ++i)
    {
        if (i == 0 || s.at(i - 1) == QLatin1Char(' '))
            s[i] = s.at(i).toUpper();
        else
            s[i] = s.at(i).toLower();
    }
    return s;
}

bool LooksLikeEmail(const QString& aText)
{
    int at = aText.indexOf(QLatin1Char('@'));
    if (at < 0)
        return false;
    int dot = aText.indexOf(QLatin1Char('.'), at);
    return dot >= 0 && dot < aText.size() - 1;
}

QString MaskSSNDigits(const QString& aText)
{
    QString s = aText;
    for (int i = std::max<int>(0, s.size() - 4); i < s.size(); ++i)
        if (s.at(i) >= QLatin1Char('0') && s.at(i) <= QLatin1Char('9'))
            s[i] = QLatin1Char('X');
    return s;
}

QString FormatCityStateZip(const QString& aCity, const QString& aState, const QString& aZip)
{
    QString city = aCity.trimmed();
    if (city.isEmpty())
        return QString();
    QString state = aState.trimmed();
    QString zip = aZip.trimmed();
    QString s = city;
    if (!state.isEmpty())
    {
        s += QStringLiteral(", ") + state;
        if (!zip.isEmpty())
            s += QStringLiteral("  ") + zip;
    }
    return s;
}

QString FormatAddressLines(const QString& aStreet, const QString& aCity, const QString& aState, const QString& aZip)
{
    QString s;
    QString street = aStreet.trimmed();
    if (!street.isEmpty())
        s += street + QStringLiteral("\r\n");
    QString line = FormatCityStateZip(aCity, aState, aZip);
    if (!line.isEmpty())
        s += line + QStringLiteral("\r\n");
    return s;
}

namespace {

// aPattern with each printf-style integer placeholder (%d, %i, %u with the
// flags "-0+ " and a width) replaced by aNumber and "%%" by "%"; any other
// "%" is copied. aFound tells whether a placeholder occurred.
QString FormatIntPattern(const QString& aPattern, int aNumber, bool& aFound)
{
    aFound = false;
    QString out;
    int i = 0;
    const int n = aPattern.size();
    while (i < n)
    {
        QChar c = aPattern.at(i);
        if (c != QLatin1Char('%'))
        {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && aPattern.at(i + 1) == QLatin1Char('%'))
        {
            out += QLatin1Char('%');
            i += 2;
            continue;
        }
        int j = i + 1;
        QByteArray format("%");
        while (j < n && QStringLiteral("-0+ ").contains(aPattern.at(j)))
            format += static_cast<char>(aPattern.at(j++).unicode());
        int digits = 0;
        while (j < n && aPattern.at(j).isDigit() && aPattern.at(j).unicode() < 128 && digits < 3)
        {
            format += static_cast<char>(aPattern.at(j++).unicode());
            ++digits;
        }
        if (j < n && QStringLiteral("diu").contains(aPattern.at(j)))
        {
            format += 'd';
            out += QString::asprintf(format.constData(), aNumber);
            aFound = true;
            i = j + 1;
        }
        else
        {
            out += c;
            ++i;
        }
    }
    return out;
}

}   // namespace

QString GetUniqueFileName(const QString& aPattern)
{
    bool found = false;
    for (int n = 1; n < INT_MAX; ++n)
    {
        QString name = FormatIntPattern(aPattern, n, found);
        if (!found || !QFileInfo::exists(name))
            return name;
    }
    return FormatIntPattern(aPattern, INT_MAX, found);
}

// ----------------------------------------------------------------- states

namespace {

const TPELXStates* FindState(int aStateID)
{
    for (const TPELXStates& s : StateTable)
        if (s.StateID == aStateID)
            return &s;
    return nullptr;
}

}   // namespace

QString GetStateName(int aStateID)
{
    const TPELXStates* s = FindState(aStateID);
    return s ? s->Name : QString();
}

QString GetStateAbbreviation(int aStateID)
{
    const TPELXStates* s = FindState(aStateID);
    return s ? s->Abbr : QString();
}

int GetStateIDByText(const QString& aText)
{
    const bool byAbbr = aText.size() == 2;
    for (const TPELXStates& s : StateTable)
        if (SameText(byAbbr ? s.Abbr : s.Name, aText))
            return s.StateID;
    return -1;
}

// ------------------------------------------- INI values, stored passwords

QString EncodeINIValue(const QString& aText)
{
    static const QString Escaped = QStringLiteral("~!@#$%^&*()_+|\\=-}{][\"':;?/>.<,`");
    QString out;
    out.reserve(aText.size() * 2);
    for (QChar c : aText)
    {
        if (c == QLatin1Char(' '))
            out += QLatin1Char('+');
        else if (c.unicode() < 32 || Escaped.contains(c))
            out += QString::asprintf("%%%02X", static_cast<unsigned>(c.unicode()));
        else
            out += c;
    }
    return out;
}

namespace {

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return -1;
}

}   // namespace

QString DecodeINIValue(const QString& aText)
{
    QString out;
    out.reserve(aText.size());
    const int n = aText.size();
    for (int i = 0; i < n; ++i)
    {
        QChar c = aText.at(i);
        if (c == QLatin1Char('%') && i + 2 < n)
        {
            int hi = HexDigit(aText.at(i + 1));
            int lo = HexDigit(aText.at(i + 2));
            if (hi >= 0 && lo >= 0)
            {
                out += QChar(static_cast<char16_t>(hi * 16 + lo));
                i += 2;
                continue;
            }
            out += c;   // not an escape: copied as it is
        }
        else if (c == QLatin1Char('+'))
            out += QLatin1Char(' ');
        else
            out += c;
    }
    return out;
}

namespace {

// The one place the scrambling key is kept.
std::mutex gKeyMutex;
QString gScrambleKey;   // empty until SetPasswordScrambleKey

}   // namespace

QString DefaultPasswordScrambleKey()
{
    return QStringLiteral("PELXPasswordScramble");
}

bool SetPasswordScrambleKey(const QString& aKey)
{
    if (aKey.size() != 20)
        return false;
    std::lock_guard<std::mutex> lock(gKeyMutex);
    gScrambleKey = aKey;
    return true;
}

QString PasswordScrambleKey()
{
    std::lock_guard<std::mutex> lock(gKeyMutex);
    return gScrambleKey.isEmpty() ? DefaultPasswordScrambleKey() : gScrambleKey;
}

QString ScramblePassword(const QString& aText)
{
    const QString key = PasswordScrambleKey();
    QString out = aText;
    for (int p = 0; p < out.size(); ++p)
        out[p] = QChar(static_cast<char16_t>(out.at(p).unicode() ^ key.at((p + 1) % 20).unicode()));
    return out;
}

// --------------------------------------------------------------- variants

namespace {

bool IsEmptyOrNull(const QVariant& v)
{
    return !v.isValid() || v.isNull();
}

bool IsText(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::QString || t == QMetaType::QByteArray || t == QMetaType::QChar;
}

bool IsFloat(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::Double || t == QMetaType::Float;
}

bool IsInteger(const QVariant& v)
{
    switch (v.typeId())
    {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Bool: return true;
    default: return false;
    }
}

// The integer value of a number or a text; false when there is none or it
// does not fit an int.
bool VariantToInt(const QVariant& v, int& aResult)
{
    if (IsEmptyOrNull(v))
        return false;
    if (IsText(v))
        return TryStrToInt(v.toString(), aResult);
    if (IsFloat(v))
    {
        double d = v.toDouble();
        if (!std::isfinite(d) || d <= static_cast<double>(INT_MIN) - 1 || d >= static_cast<double>(INT_MAX) + 1)
            return false;
        std::int64_t r = RoundHalfEven(d);
        if (r < INT_MIN || r > INT_MAX)
            return false;
        aResult = static_cast<int>(r);
        return true;
    }
    if (IsInteger(v))
    {
        if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong)
        {
            qulonglong u = v.toULongLong();
            if (u > static_cast<qulonglong>(INT_MAX))
                return false;
            aResult = static_cast<int>(u);
            return true;
        }
        qlonglong l = v.toLongLong();
        if (l < INT_MIN || l > INT_MAX)
            return false;
        aResult = static_cast<int>(l);
        return true;
    }
    return false;
}

}   // namespace

int VariantToIntDef(const QVariant& aValue, int aDefault)
{
    int r;
    return VariantToInt(aValue, r) ? r : aDefault;
}

double VariantToFloatDef(const QVariant& aValue, double aDefault)
{
    if (IsEmptyOrNull(aValue))
        return 0;
    if (IsText(aValue))
    {
        QString s = aValue.toString();
        if (s.isEmpty())
            return 0;
        double d;
        return TryStrToFloat(s, d) ? d : aDefault;
    }
    if (IsFloat(aValue) || IsInteger(aValue))
        return aValue.toDouble();
    return aDefault;
}

QString VariantToText(const QVariant& aValue)
{
    if (IsEmptyOrNull(aValue))
        return QString();
    switch (aValue.typeId())
    {
    case QMetaType::Double:
    case QMetaType::Float: return FloatToStr(aValue.toDouble());
    case QMetaType::Bool: return aValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate: return DateToStr(QDateToDateTime(aValue.toDate()));
    case QMetaType::QDateTime: return DateTimeToStr(QDateTimeToDateTime(aValue.toDateTime()));
    default: return aValue.toString();
    }
}

QVariant VariantToEnumValue(int aMin, int aMax, const QVariant& aValue)
{
    int v;
    if (VariantToInt(aValue, v) && v >= aMin && v <= aMax && v <= 255)
        return aValue;
    return QVariant(aMin);
}
