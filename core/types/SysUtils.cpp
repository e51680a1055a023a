#include "core/types/SysUtils.h"
#include "core/types/Exception.h"

#include <cmath>
#include <cstdlib>

QString IntToStr(long long aValue) { return QString::number(aValue); }

static bool ParseInt64(const QString& aText, long long& aValue)
{
    QString t = aText.trimmed();
    if (t.isEmpty())
        return false;
    bool neg = false;
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+')))
    {
        neg = t.startsWith(QLatin1Char('-'));
        t.remove(0, 1);
    }
    bool ok = false;
    long long v;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
    {
        // Digits only: no blanks or signs inside.
        for (QChar c : t)
            if (!c.isDigit())
                return false;
        v = t.toLongLong(&ok, 10);
    }
    if (!ok)
        return false;
    aValue = neg ? -v : v;
    return true;
}

bool TryStrToInt(const QString& aText, int& aValue)
{
    long long v;
    if (!ParseInt64(aText, v) || v < INT32_MIN || v > INT32_MAX)
        return false;
    aValue = static_cast<int>(v);
    return true;
}

int StrToInt(const QString& aText)
{
    int v;
    if (!TryStrToInt(aText, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(aText));
    return v;
}

int StrToIntDef(const QString& aText, int aDefault)
{
    int v;
    return TryStrToInt(aText, v) ? v : aDefault;
}

long long StrToInt64Def(const QString& aText, long long aDefault)
{
    long long v;
    return ParseInt64(aText, v) ? v : aDefault;
}

QString FloatToStr(double aValue)
{
    if (std::isnan(aValue))
        return QStringLiteral("NAN");
    if (std::isinf(aValue))
        return aValue > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    QString s = QString::number(aValue, 'g', 15);
    int e = s.indexOf(QLatin1Char('e'));
    if (e >= 0)
    {
        // 1e+20 -> 1E20, 1e-05 -> 1E-5
        QString mant = s.left(e);
        QString exp = s.mid(e + 1);
        bool neg = exp.startsWith(QLatin1Char('-'));
        exp.remove(QLatin1Char('+'));
        exp.remove(QLatin1Char('-'));
        while (exp.size() > 1 && exp.startsWith(QLatin1Char('0')))
            exp.remove(0, 1);
        s = mant + QLatin1Char('E') + (neg ? QStringLiteral("-") : QString()) + exp;
    }
    return s;
}

bool TryStrToFloat(const QString& aText, double& aValue)
{
    QString t = aText.trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    double v = t.toDouble(&ok);
    if (!ok || std::isnan(v) || std::isinf(v))
        return false;
    aValue = v;
    return true;
}

double StrToFloat(const QString& aText)
{
    double v;
    if (!TryStrToFloat(aText, v))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(aText));
    return v;
}

double StrToFloatDef(const QString& aText, double aDefault)
{
    double v;
    return TryStrToFloat(aText, v) ? v : aDefault;
}

static QChar UpAscii(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 32) : c;
}

int CompareText(const QString& a, const QString& b)
{
    const int n = std::min(a.size(), b.size());
    for (int i = 0; i < n; ++i)
    {
        QChar x = UpAscii(a[i]), y = UpAscii(b[i]);
        if (x != y)
            return x.unicode() < y.unicode() ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(const QString& a, const QString& b) { return a.size() == b.size() && CompareText(a, b) == 0; }

QString Trim(const QString& aText)
{
    qsizetype first = 0;
    qsizetype last = aText.size();
    while (first < last && aText[first].unicode() <= u' ')
        ++first;
    while (last > first && aText[last - 1].unicode() <= u' ')
        --last;
    return aText.mid(first, last - first);
}

QString UpperCaseAscii(const QString& aText)
{
    QString r = aText;
    for (auto& c : r)
        c = UpAscii(c);
    return r;
}

static bool ShowsNonZeroDigit(const QString& s)
{
    for (QChar c : s)
        if (c.isDigit() && c != QLatin1Char('0'))
            return true;
    return false;
}

QString FormatNumberText(double aValue, int aDecimals)
{
    QString s = QString::number(std::fabs(aValue), 'f', aDecimals);
    int point = s.indexOf(QLatin1Char('.'));
    int intEnd = point < 0 ? s.size() : point;
    for (int i = intEnd - 3; i > 0; i -= 3)
        s.insert(i, QLatin1Char(','));
    // A value that rounds to zero is shown without a sign.
    if (aValue < 0 && ShowsNonZeroDigit(s))
        s.prepend(QLatin1Char('-'));
    return s;
}

QString FormatCurrencyText(double aValue, int aDecimals)
{
    QString n = FormatNumberText(std::fabs(aValue), aDecimals);
    if (aValue < 0 && ShowsNonZeroDigit(n))
        return QStringLiteral("-$") + n;
    return QStringLiteral("$") + n;
}
