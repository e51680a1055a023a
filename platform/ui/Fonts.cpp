#include "platform/ui/Fonts.h"

#include <QGuiApplication>

namespace {

// The sans-serif face every design font falls back to; fonts-dejavu-core
// installs it.
const char* const FallbackSansFamily = "DejaVu Sans";

bool IsWindowsSansName(const QString& aName)
{
    static const char* const names[] = {"Tahoma", "Segoe UI", "MS Sans Serif", "Microsoft Sans Serif",
                                        "MS Shell Dlg", "MS Shell Dlg 2", "Arial", "Verdana", "Calibri"};
    for (const char* n : names)
        if (aName.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// "Segoe UI Light" is the family "Segoe UI" with a light weight.
QString BaseName(const QString& aName, QFont::Weight& aWeight)
{
    aWeight = QFont::Normal;
    const QString trimmed = aName.trimmed();
    struct Cut { const char* suffix; QFont::Weight weight; };
    static const Cut cuts[] = {{" Semilight", QFont::Normal}, {" Light", QFont::Light},
                               {" Semibold", QFont::DemiBold}, {" Black", QFont::Black}};
    for (const Cut& c : cuts)
        if (trimmed.endsWith(QLatin1String(c.suffix), Qt::CaseInsensitive))
        {
            aWeight = c.weight;
            return trimmed.left(trimmed.size() - static_cast<int>(qstrlen(c.suffix)));
        }
    return trimmed;
}

}  // namespace

QString MapFontFamily(const QString& aDesignName)
{
    QFont::Weight weight;
    const QString base = BaseName(aDesignName, weight);
    if (base.isEmpty())
        return aDesignName;
    if (IsWindowsSansName(base))
        return QLatin1String(FallbackSansFamily);
    return aDesignName;
}

QFont ProgramFont(const QString& aDesignName, int aPointSize)
{
    QFont font = QGuiApplication::font();
    QFont::Weight weight = QFont::Normal;
    const QString base = BaseName(aDesignName, weight);
    if (!base.isEmpty())
    {
        if (IsWindowsSansName(base))
        {
            font.setFamily(QLatin1String(FallbackSansFamily));
            font.setWeight(weight);
        }
        else
            font.setFamily(aDesignName);
    }
    if (aPointSize > 0)
        font.setPointSize(aPointSize);
    return font;
}

int ApplicationDefaultFontSize()
{
    const QFont font = QGuiApplication::font();
    if (font.pointSize() > 0)
        return font.pointSize();
    return qRound(font.pixelSize() * 72.0 / 96.0);
}
