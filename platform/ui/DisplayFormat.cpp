#include "platform/ui/DisplayFormat.h"
#include "core/types/SysUtils.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

// Splits at ';' outside quotes.
QStringList Sections(const QString& aFormat)
{
    QStringList result;
    QString current;
    QChar quote;
    for (QChar c : aFormat)
    {
        if (!quote.isNull())
        {
            if (c == quote)
                quote = QChar();
            current += c;
        }
        else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
        {
            quote = c;
            current += c;
        }
        else if (c == QLatin1Char(';'))
        {
            result << current;
            current.clear();
        }
        else
            current += c;
    }
    result << current;
    return result;
}

bool IsPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

// The literal text of a part of a section, quotes removed.
QString Literal(const QString& aPart)
{
    QString out;
    QChar quote;
    for (QChar c : aPart)
    {
        if (!quote.isNull())
        {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        }
        else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else
            out += c;
    }
    return out;
}

QString FormatSection(const QString& aSection, double aAbsValue, bool& aHasDigits)
{
    // The placeholders run from the first to the last placeholder outside
    // quotes.
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < aSection.size(); ++i)
    {
        const QChar c = aSection[i];
        if (!quote.isNull())
        {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else if (IsPlaceholder(c))
        {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
    {
        aHasDigits = false;
        return Literal(aSection);
    }
    aHasDigits = true;
    const QString prefix = Literal(aSection.left(first));
    const QString suffix = Literal(aSection.mid(last + 1));
    const QString pattern = aSection.mid(first, last - first + 1);
    const int dot = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = dot >= 0 ? pattern.left(dot) : pattern;
    const QString fracPart = dot >= 0 ? pattern.mid(dot + 1) : QString();
    const int minFrac = static_cast<int>(fracPart.count(QLatin1Char('0')));
    const int maxFrac = minFrac + static_cast<int>(fracPart.count(QLatin1Char('#')));
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));
    const bool thousands = intPart.contains(QLatin1Char(','));

    const double scale = std::pow(10.0, maxFrac);
    const double rounded = std::round(aAbsValue * scale) / scale;
    QString text = QString::number(rounded, 'f', maxFrac);
    QString ip = text, fp;
    if (const int p = text.indexOf(QLatin1Char('.')); p >= 0)
    {
        ip = text.left(p);
        fp = text.mid(p + 1);
    }
    while (fp.size() > minFrac && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    while (ip.size() < minInt)
        ip.prepend(QLatin1Char('0'));
    if (thousands)
        for (int i = static_cast<int>(ip.size()) - 3; i > 0; i -= 3)
            ip.insert(i, QLatin1Char(','));
    QString out = ip;
    if (!fp.isEmpty())
        out += QLatin1Char('.') + fp;
    if (out.isEmpty())
        out = QStringLiteral("0");
    return prefix + out + suffix;
}

}  // namespace

QString FormatFloat(const QString& aFormat, double aValue)
{
    if (aFormat.isEmpty())
        return FloatToStr(aValue);
    const QStringList sections = Sections(aFormat);
    bool hasDigits = true;
    if (aValue == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return FormatSection(sections[2], 0, hasDigits);
    if (aValue < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return FormatSection(sections[1], std::fabs(aValue), hasDigits);
    const QString text = FormatSection(sections[0], std::fabs(aValue), hasDigits);
    // A value that rounds to zero shows no sign.
    const bool showsDigit = text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    return aValue < 0 && hasDigits && showsDigit ? QStringLiteral("-") + text : text;
}

bool ParseFormattedNumber(const QString& aText, double& aValue)
{
    QString t = aText.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
    {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    t.remove(QLatin1Char('$'));
    t.remove(QLatin1Char(','));
    t.remove(QLatin1Char(' '));
    if (t.isEmpty())
        return false;
    double v = 0;
    if (!TryStrToFloat(t, v) || !std::isfinite(v))
        return false;
    aValue = negative ? -v : v;
    return true;
}
