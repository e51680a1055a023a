#include "core/types/FormatPictures.h"

#include "core/types/SysUtils.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

bool IsQuote(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'');
}

// Splits a picture at ';' outside quotes.
QStringList Sections(const QString& aPicture)
{
    QStringList result;
    QString current;
    QChar quote;
    for (QChar c : aPicture)
    {
        if (!quote.isNull())
        {
            if (c == quote)
                quote = QChar();
        }
        else if (IsQuote(c))
            quote = c;
        else if (c == QLatin1Char(';'))
        {
            result << current;
            current.clear();
            continue;
        }
        current += c;
    }
    result << current;
    return result;
}

// The literal text of a part of a section, quotes removed.
QString Literal(QStringView aPart)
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
        else if (IsQuote(c))
            quote = c;
        else
            out += c;
    }
    return out;
}

bool IsPlaceholder(QChar c)
{
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

bool HasNonZeroDigit(const QString& aText)
{
    return std::any_of(aText.cbegin(), aText.cend(), [](QChar c) { return c.isDigit() && c != QLatin1Char('0'); });
}

// |aValue| rounded half away from zero to aDecimals decimals, as text. The
// small relative nudge makes a value typed as 2.675 (stored a hair below)
// round as written.
QString FixedText(double aValue, int aDecimals)
{
    // Beyond 15 decimals a double has no digits left to round.
    if (aDecimals > 15)
        return QString::number(std::fabs(aValue), 'f', aDecimals);
    const double scale = std::pow(10.0, aDecimals);
    const double scaled = std::round(std::fabs(aValue) * scale * (1 + 1e-12));
    return QString::number(scaled / scale, 'f', aDecimals);
}

// A comma before every third digit from the right, in one pass (a picture
// may ask for a great many digits).
QString GroupThousands(const QString& aDigits)
{
    QString grouped;
    grouped.reserve(aDigits.size() + aDigits.size() / 3);
    for (qsizetype i = 0; i < aDigits.size(); ++i)
    {
        if (i > 0 && (aDigits.size() - i) % 3 == 0)
            grouped += QLatin1Char(',');
        grouped += aDigits[i];
    }
    return grouped;
}

}   // namespace

QString FormatFloat(const QString& aPicture, double aValue)
{
    const QStringList sections = Sections(aPicture);
    QString pat = sections[0];
    bool ownNegative = false;
    if (aValue < 0 && sections.size() > 1 && !sections[1].isEmpty())
    {
        pat = sections[1];
        ownNegative = true;
    }
    else if (aValue == 0 && sections.size() > 2 && !sections[2].isEmpty())
        pat = sections[2];
    if (pat.isEmpty())
        return FloatToStr(aValue);

    // The placeholders run from the first to the last one outside quotes.
    qsizetype first = -1, last = -1;
    QChar quote;
    for (qsizetype i = 0; i < pat.size(); ++i)
    {
        const QChar c = pat[i];
        if (!quote.isNull())
        {
            if (c == quote)
                quote = QChar();
        }
        else if (IsQuote(c))
            quote = c;
        else if (IsPlaceholder(c))
        {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return Literal(pat);
    const QString num = pat.mid(first, last - first + 1);
    const qsizetype dot = num.indexOf(QLatin1Char('.'));
    const QString intPart = dot >= 0 ? num.left(dot) : num;
    const QString fracPart = dot >= 0 ? num.mid(dot + 1) : QString();
    const int minFrac = static_cast<int>(fracPart.count(QLatin1Char('0')));
    const int maxFrac = minFrac + static_cast<int>(fracPart.count(QLatin1Char('#')));
    const int minInt = static_cast<int>(intPart.count(QLatin1Char('0')));

    const QString text = FixedText(aValue, maxFrac);
    QString ip = text, fp;
    if (const qsizetype p = text.indexOf(QLatin1Char('.')); p >= 0)
    {
        ip = text.left(p);
        fp = text.mid(p + 1);
    }
    while (fp.size() > minFrac && fp.endsWith(QLatin1Char('0')))
        fp.chop(1);
    if (ip == QLatin1String("0") && minInt == 0)
        ip.clear();
    if (ip.size() < minInt)
        ip = ip.rightJustified(minInt, QLatin1Char('0'));
    if (intPart.contains(QLatin1Char(',')) && ip.size() > 3)
        ip = GroupThousands(ip);
    QString digits = ip;
    if (!fp.isEmpty())
        digits += QLatin1Char('.') + fp;
    const bool shownNegative = aValue < 0 && !ownNegative && HasNonZeroDigit(digits);
    return (shownNegative ? QStringLiteral("-") : QString()) + Literal(QStringView(pat).left(first)) + digits +
           Literal(QStringView(pat).mid(last + 1));
}

QString FormatDateTime(const QString& aPicture, TDateTime aValue)
{
    static constexpr std::array<const char*, 12> ShortMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static constexpr std::array<const char*, 12> LongMonths = {"January",   "February", "March",    "April",
                                                               "May",       "June",     "July",     "August",
                                                               "September", "October",  "November", "December"};
    static constexpr std::array<const char*, 7> ShortDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 7> LongDays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                            "Thursday", "Friday", "Saturday"};
    Word y, m, d, h, mi, s, ms;
    DecodeDate(aValue, y, m, d);
    DecodeTime(aValue, h, mi, s, ms);
    const int dow = ((static_cast<int>(std::floor(aValue)) - 1) % 7 + 7) % 7;   // 0 = Sunday
    const bool ampm = aPicture.contains(QLatin1String("am/pm"), Qt::CaseInsensitive);
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    QString out;
    bool afterHour = false;
    for (qsizetype i = 0; i < aPicture.size();)
    {
        if (IsQuote(aPicture[i]))
        {
            const QChar q = aPicture[i];
            qsizetype j = i + 1;
            while (j < aPicture.size() && aPicture[j] != q)
                out += aPicture[j++];
            i = j + 1;
            continue;
        }
        if (QStringView(aPicture).mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0)
        {
            out += h < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 5;
            continue;
        }
        const QChar c = aPicture[i].toLower();
        qsizetype run = 1;
        while (i + run < aPicture.size() && aPicture[i + run].toLower() == c)
            ++run;
        switch (c.unicode())
        {
        case 'y': out += run <= 2 ? two(y % 100) : QString::number(y); break;
        case 'm':
            if (afterHour && run <= 2)
                out += run == 2 ? two(mi) : QString::number(mi);
            else if (run >= 4)
                out += QLatin1String(LongMonths[m - 1]);
            else if (run == 3)
                out += QLatin1String(ShortMonths[m - 1]);
            else
                out += run == 2 ? two(m) : QString::number(m);
            break;
        case 'd':
            if (run >= 4)
                out += QLatin1String(LongDays[dow]);
            else if (run == 3)
                out += QLatin1String(ShortDays[dow]);
            else
                out += run == 2 ? two(d) : QString::number(d);
            break;
        case 'h': {
            const int hh = ampm ? (h % 12 == 0 ? 12 : h % 12) : h;
            out += run >= 2 ? two(hh) : QString::number(hh);
            break;
        }
        case 'n': out += run >= 2 ? two(mi) : QString::number(mi); break;
        case 's': out += run >= 2 ? two(s) : QString::number(s); break;
        default: out += aPicture.mid(i, run); break;
        }
        if (c != QLatin1Char(' ') && c != QLatin1Char(':'))
            afterHour = c == QLatin1Char('h');
        i += run;
    }
    return out;
}

bool ReadFormatSpecifier(const QString& aFormat, qsizetype& aPos, TFormatSpecifier& aSpecifier)
{
    qsizetype i = aPos;
    bool tooLarge = false;
    auto number = [&]() {
        int n = -1;
        while (i < aFormat.size() && aFormat[i].isDigit())
        {
            n = (n < 0 ? 0 : n) * 10 + aFormat[i].digitValue();
            if (n > 1000)
            {
                tooLarge = true;
                return -1;
            }
            ++i;
        }
        return n;
    };
    aSpecifier = TFormatSpecifier();
    const qsizetype start = i;
    const int index = number();
    if (!tooLarge && i < aFormat.size() && aFormat[i] == QLatin1Char(':'))
    {
        aSpecifier.Index = std::max(0, index);
        ++i;
    }
    else
    {
        i = start;
        tooLarge = false;
    }
    if (i < aFormat.size() && aFormat[i] == QLatin1Char('-'))
    {
        aSpecifier.LeftAlign = true;
        ++i;
    }
    aSpecifier.Width = number();
    if (i < aFormat.size() && aFormat[i] == QLatin1Char('.'))
    {
        ++i;
        aSpecifier.Precision = std::max(0, number());
    }
    if (tooLarge || i >= aFormat.size())
        return false;
    aSpecifier.Type = aFormat[i];
    aPos = i;
    return true;
}

QString AlignFormatPiece(const QString& aPiece, const TFormatSpecifier& aSpecifier)
{
    if (aSpecifier.Width <= aPiece.size())
        return aPiece;
    return aSpecifier.LeftAlign ? aPiece.leftJustified(aSpecifier.Width) : aPiece.rightJustified(aSpecifier.Width);
}
