#include "platform/report/ReportFonts.h"

#include <QStringList>
#include <mutex>

namespace {

struct TReportFontSubstitute
{
    const char* Windows;
    const char* Drawn;
};

const char* const DejaVuSansFace = "DejaVu Sans";
const char* const DejaVuSerifFace = "DejaVu Serif";
const char* const DejaVuMonoFace = "DejaVu Sans Mono";

const TReportFontSubstitute ReportFontSubstitutes[] = {
    {"Segoe UI", DejaVuSansFace},
    {"Segoe UI Semibold", DejaVuSansFace},
    {"Segoe UI Light", DejaVuSansFace},
    {"Segoe UI Semilight", DejaVuSansFace},
    {"Tahoma", DejaVuSansFace},
    {"Arial", DejaVuSansFace},
    {"Arial Narrow", DejaVuSansFace},
    {"Verdana", DejaVuSansFace},
    {"Calibri", DejaVuSansFace},
    {"Candara", DejaVuSansFace},
    {"Trebuchet MS", DejaVuSansFace},
    {"Century Gothic", DejaVuSansFace},
    {"Franklin Gothic Medium", DejaVuSansFace},
    {"Lucida Sans Unicode", DejaVuSansFace},
    {"MS Sans Serif", DejaVuSansFace},
    {"Microsoft Sans Serif", DejaVuSansFace},
    {"MS Shell Dlg", DejaVuSansFace},
    {"MS Shell Dlg 2", DejaVuSansFace},
    {"Times New Roman", DejaVuSerifFace},
    {"Times", DejaVuSerifFace},
    {"Georgia", DejaVuSerifFace},
    {"Cambria", DejaVuSerifFace},
    {"Garamond", DejaVuSerifFace},
    {"Book Antiqua", DejaVuSerifFace},
    {"Palatino Linotype", DejaVuSerifFace},
    {"MS Serif", DejaVuSerifFace},
    {"Courier New", DejaVuMonoFace},
    {"Courier", DejaVuMonoFace},
    {"Consolas", DejaVuMonoFace},
    {"Lucida Console", DejaVuMonoFace},
};

}   // namespace

QString ReportFontFamily(const QString& aFamily)
{
    const QString name = aFamily.trimmed();
    for (const TReportFontSubstitute& s : ReportFontSubstitutes)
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
        for (const TReportFontSubstitute& s : ReportFontSubstitutes)
            QFont::insertSubstitution(QLatin1String(s.Windows), QLatin1String(s.Drawn));
    });
}
