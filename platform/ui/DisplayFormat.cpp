/*
 * Strips a formatted number text down to what TryStrToFloat reads, so "($1,234.50)" gives -1234.5;
 * aValue is written only on success.
 */
#include "platform/ui/DisplayFormat.h"
#include "core/types/SysUtils.h"

#include <cmath>

bool ParseFormattedNumber(const QString& aText, double& aValue)
{
    QString t = aText.trimmed();
    bool negative = false;
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
    {
        negative = true;
        t = t.mid(1, t.size() - 2).trimmed();
    }
    // The sign goes without any scaling: "12.5%" gives 12.5, not 0.125.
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
