#include "platform/report/ReportFonts.h"

#include <QStringList>
#include <mutex>

namespace {

struct TFontSubstitute
{
    const char* Windows;
    const char* Drawn;
};

const char* const SansFace = "DejaVu Sans";
const char* const SerifFace = "DejaVu Serif";
const char* const MonoFace = "DejaVu Sans Mono";

const TFontSubstitute Substitutes[] = {
    {"Segoe UI", SansFace},
    {"Segoe UI Semibold", SansFace},
    {"Segoe UI Light", SansFace},
    {"Segoe UI Semilight", SansFace},
    {"Tahoma", SansFace},
    {"Arial", SansFace},
    {"Arial Narrow", SansFace},
    {"Verdana", SansFace},
    {"Calibri", SansFace},
    {"Candara", SansFace},
    {"Trebuchet MS", SansFace},
    {"Century Gothic", SansFace},
    {"Franklin Gothic Medium", SansFace},
    {"Lucida Sans Unicode", SansFace},
    {"MS Sans Serif", SansFace},
    {"Microsoft Sans Serif", SansFace},
    {"MS Shell Dlg", SansFace},
    {"MS Shell Dlg 2", SansFace},
    {"Times New Roman", SerifFace},
    {"Times", SerifFace},
    {"Georgia", SerifFace},
    {"Cambria", SerifFace},
    {"Garamond", SerifFace},
    {"Book Antiqua", SerifFace},
    {"Palatino Linotype", SerifFace},
    {"MS Serif", SerifFace},
    {"Courier New", MonoFace},
    {"Courier", MonoFace},
    {"Consolas", MonoFace},
    {"Lucida Console", MonoFace},
};

}   // namespace

QString ReportFontFamily(const QString& aFamily)
{
    const QString name = aFamily.trimmed();
    for (const TFontSubstitute& s : Substitutes)
        if (name.compare(QLatin1String(s.Windows), Qt::CaseInsensitive) == 0)
            return QLatin1String(s.Drawn);
    return aFamily;
}

QFont ReportFont(const QFont& aFont)
{
    const QString family = ReportFontFamily(aFont.family());
    if (family == aFont.family())
        return aFont;
    QFont f(aFont);
    f.setFamilies(QStringList{family});
    return f;
}

void InstallReportFontSubstitutions()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const TFontSubstitute& s : Substitutes)
            QFont::insertSubstitution(QLatin1String(s.Windows), QLatin1String(s.Drawn));
    });
}
