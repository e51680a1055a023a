#include "core/NumberRoutines.h"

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
