/*
 * Applies the custom reports described by INI files in one folder to a calculator's report list
 * and cover page. For each file, LoadCustomReportList runs the entries for all report types, then
 * those for the list's own type, then the cover replacement. An entry removes a report, overwrites
 * an existing one or inserts new ones, and its values are read once and given to every target. The
 * list is changed in place, so each entry works on what the earlier entries and files left behind.
 */
#include "reports/CustomReportLists.h"

#include "core/NumberRoutines.h"
#include "core/NumberedSections.h"
#include "core/Tracing.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"
#include "database/PELXPrintClass.h"
#include "database/SetupReportsClass.h"
#include "platform/trace/Trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

void TraceCustomReport(const QString& aMsg)
{
    if (TracingOn)
        SendCategoryLogMsg(QStringLiteral("Reports"), TTraceColor(), aMsg);
}

TPrinterOrientation OrientationValue(int aValue)
{
    // Only 1 is landscape; any other stored value counts as portrait.
    return aValue == 1 ? poLandscape : poPortrait;
}

// Template paths are formed by plain concatenation with the folder, so the separator has to be
// there. An empty folder stays empty; a slash would turn it into the root directory.
QString WithSlash(const QString& aFolder)
{
    if (aFolder.isEmpty() || aFolder.endsWith(u'/') || aFolder.endsWith(u'\\'))
        return aFolder;
    return aFolder + u'/';
}

// One entry's values, read once and given to every target report.
struct TCustomEntry
{
    QString Category;
    QString ReplaceReport;
    QString Name;
    QString Params;
    QString Properties;
    QString File;
    // Large enough to mean the end of the category: an index at or past the report count appends.
    int Index = 999;
    bool Required = false;
    bool Standalone = false;
    bool Visible = true;
    bool ClearParentMargins = false;
    bool IsParentReport = false;
    QString ParentReportID;
    bool FixedOrientation = true;
    QString GroupName;
    TPrinterOrientation Orientation = poPortrait;
    bool AllowTOC = true;
    TDateTime RevisedDate = 0;
};

}   // namespace

QString DefaultCustomReportsFolder()
{
    return TPELXCustomReports::CustomSupportPath();
}

// Both aEnable and aIcons may be empty: without the first no entry is refused, without the second
// no icons are registered.
TCustomReportListLoader::TCustomReportListLoader(const QString& aFolder, TPELXEnableReport aEnable,
                                                 TPELXReportIcons* aIcons)
    : FFolder(WithSlash(aFolder)), FEnable(std::move(aEnable)), FIcons(aIcons)
{}

// Gives the INI files whose names start with the release name plus "Reports", ignoring case. The
// sorting matters, because files are applied in this order and a later one can replace or remove
// what an earlier one added. A missing folder gives an empty list, so nothing is customized.
QStringList TCustomReportListLoader::ListFiles() const
{
    QStringList files;
    if (FFolder.isEmpty() || !QFileInfo(FFolder).isDir())
        return files;
    QDir dir(FFolder);
    dir.setFilter(QDir::Files);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    const QString prefix = TPELXCustomReports::ReleaseName() + QStringLiteral("Reports");
    for (const QFileInfo& info : dir.entryInfoList())
        if (info.fileName().startsWith(prefix, cs) && info.fileName().endsWith(QStringLiteral(".INI"), cs))
            files << info.absoluteFilePath();
    return files;
}

// The "*" section goes first so that the section of the list's own type can still remove or
// replace what it added. Each file may configure the cover, and the last one in name order with a
// usable ReplaceCover section is applied last.
void TCustomReportListLoader::LoadCustomReportList(ICustomReportList& aCalcReport, TCalculatorReport* aCover)
{
    for (const QString& fileName : ListFiles())
    {
        TMemIniFile ini(fileName);
        LoadReportListFromINIFile(aCalcReport, ini, QStringLiteral("*"), fileName);
        LoadReportListFromINIFile(aCalcReport, ini, aCalcReport.ReportType(), fileName);
        ConfigCoverPageFromINIFile(ini, aCover);
    }
}

void TCustomReportListLoader::LoadReportListFromINIFile(ICustomReportList& aCalcReport, const TCustomIniFile& aIni,
                                                        const QString& aSection, const QString& aIniFileName)
{
    const bool allTypes = aSection == QStringLiteral("*");
    // A file can keep its "*" entries away from one report type with an Exclude_ key followed by
    // that type; its section for the type itself is still read.
    if (allTypes && aIni.ReadBool(aSection, QStringLiteral("Exclude_") + aCalcReport.ReportType(), false))
        return;
    // Entries live in sections of their own: a damaged count reads no more
    // of them than the file holds.
    const int count = ReadBoundedCount(aIni, aSection, QStringLiteral("Count"), ciSections);
    TraceCustomReport(QStringLiteral("CustomReport: Number of reports for \"%1\" %2").arg(aSection).arg(count));
    // Entries are numbered from 1: a Count of 2 in section "*" reads the sections "*_1" and "*_2".
    for (int n = 1; n <= count; ++n)
    {
        const QString section = QStringLiteral("%1_%2").arg(aSection).arg(n);
        // A section with RemoveReport does nothing else; its other keys are not read.
        const QString removeID = aIni.ReadString(section, QStringLiteral("RemoveReport"), QString());
        if (!removeID.isEmpty())
        {
            aCalcReport.RemoveReport(removeID);
            continue;
        }
        TCustomEntry e;
        e.Category = aIni.ReadString(section, QStringLiteral("CATEGORY"), QString());
        e.ReplaceReport = aIni.ReadString(section, QStringLiteral("ReplaceReport"), QString());
        e.Name = aIni.ReadString(section, QStringLiteral("Name"), QString());
        e.Params = DecodeINIValue(aIni.ReadString(section, QStringLiteral("Params"), QString()));
        e.Properties = DecodeINIValue(aIni.ReadString(section, QStringLiteral("Properties"), QString()));
        e.File = aIni.ReadString(section, QStringLiteral("File"), QString());
        e.Index = aIni.ReadInteger(section, QStringLiteral("Index"), 999);
        e.Required = aIni.ReadBool(section, QStringLiteral("Required"), false);
        e.Standalone = aIni.ReadBool(section, QStringLiteral("Standalone"), false);
        e.Visible = aIni.ReadBool(section, QStringLiteral("Visible"), true);
        e.ClearParentMargins = aIni.ReadBool(section, QStringLiteral("ClearParentMargins"), false);
        e.IsParentReport = aIni.ReadBool(section, QStringLiteral("IsParentReport"), false);
        e.ParentReportID = aIni.ReadString(section, QStringLiteral("ParentReport_ID"), QString());
        e.FixedOrientation = aIni.ReadBool(section, QStringLiteral("FixedOrientation"), true);
        e.GroupName = aIni.ReadString(section, QStringLiteral("GroupName"), QString());
        e.Orientation = OrientationValue(aIni.ReadInteger(section, QStringLiteral("Orientation"), 0));
        e.AllowTOC = aIni.ReadBool(section, QStringLiteral("AllowTOC"), true);

        // The template is checked before the list is touched, so an entry without its file neither
        // adds a report nor overwrites the one it names in ReplaceReport.
        const QFileInfo templateFile(FFolder + e.File);
        if (e.File.isEmpty() || !templateFile.isFile())
        {
            TraceCustomReport(QStringLiteral("CustomReport: Custom Report File Not Found"));
            continue;
        }
        e.RevisedDate = QDateTimeToDateTime(templateFile.lastModified());

        // ReplaceReport comes first and makes Category and Index irrelevant; an ID that is not
        // found adds nothing. The "*" entries ignore Category and Index too, and do not ask
        // FEnable. Only an entry for the list's own type is placed by category and index.
        QList<TCalculatorReport*> targets;
        if (!e.ReplaceReport.isEmpty())
        {
            if (TCalculatorReport* existing = aCalcReport.FindReport(e.ReplaceReport))
                targets << existing;
        }
        else if (allTypes)
        {
            // One copy at the end of every category the list has.
            for (int c = 0; c < aCalcReport.CategoryCount(); ++c)
                targets << aCalcReport.InsertReport(c, aCalcReport.ReportCount(c));
        }
        else
        {
            QString name = e.Name;
            // The pair \r\n stands first in the pattern so that it counts as one break: "A\r\nB"
            // gives two items, not three with an empty one between.
            QStringList props = e.Properties.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
            // Splitting an empty string gives one empty item; FEnable is to see no properties
            // instead.
            if (e.Properties.isEmpty())
                props.clear();
            // Asked before the category is looked up, so that a refused entry does not leave a
            // new, empty category behind.
            if (FEnable && !FEnable(aCalcReport.ReportType(), e.Category, name, props))
            {
                TraceCustomReport(QStringLiteral("CustomReport: Calculator did not permint custom report"));
                continue;
            }
            int category = aCalcReport.CategoryIndex(e.Category);
            if (category < 0)
            {
                // A category the list lacks is created where the file's first CATEGORY_n section
                // of that name, ignoring case, puts it. With 3 categories, Index 1 inserts before
                // the second, while 3, 7 or no Index at all appends.
                int position = -1;
                if (aIni.SectionExists(QStringLiteral("CATEGORIES")))
                {
                    const int defs =
                        ReadBoundedCount(aIni, QStringLiteral("CATEGORIES"), QStringLiteral("COUNT"), ciSections);
                    for (int d = 1; d <= defs; ++d)
                    {
                        const QString defSection = QStringLiteral("CATEGORY_%1").arg(d);
                        if (aIni.ReadString(defSection, QStringLiteral("NAME"), QString())
                                .compare(e.Category, Qt::CaseInsensitive) == 0)
                        {
                            position = aIni.ReadInteger(defSection, QStringLiteral("Index"), -1);
                            break;
                        }
                    }
                }
                // An index past the end appends, as a missing one does.
                if (position < 0 || position > aCalcReport.CategoryCount())
                    position = aCalcReport.CategoryCount();
                category = aCalcReport.InsertCategory(position, e.Category);
            }
            const int reports = aCalcReport.ReportCount(category);
            // In a category of 4 reports, Index 2 inserts before the third, while 4, -1 and the
            // default 999 all append.
            targets << aCalcReport.InsertReport(category, e.Index >= reports || e.Index < 0 ? reports : e.Index);
        }
        // Reached without targets when ReplaceReport names no existing report, or when a "*" entry
        // meets a list without categories.
        if (targets.isEmpty())
            continue;

        QByteArray icon;
        // The icon lies beside the template under the same base name. Only the last suffix is
        // exchanged, so a template "Plan.v2.x" looks for "Plan.v2.png".
        const QString iconName = templateFile.path() + u'/' + templateFile.completeBaseName() + QStringLiteral(".png");
        for (TCalculatorReport* report : std::as_const(targets))
        {
            report->SetValues(e.File, e.Properties, e.Name, e.Params, e.RevisedDate, e.Required, e.Standalone,
                              e.GroupName, trsFileReport, e.Visible, e.ClearParentMargins, e.IsParentReport,
                              e.ParentReportID, e.FixedOrientation, e.Orientation, e.AllowTOC);
            // Records where the entry came from, for example section "*_2" of this INI file, on
            // every copy.
            report->SetINIFileName(aIniFileName);
            report->SetReportFileName(e.File);
            report->SetSectionName(section);
        }
        // Registered once per entry under the template's file name, however many copies were
        // inserted. The file object ends with this block, so Add2 must be done reading when it
        // returns.
        if (FIcons && QFileInfo(iconName).isFile())
        {
            QFile png(iconName);
            if (png.open(QIODevice::ReadOnly))
                FIcons->Add2(e.File, e.File, iconName, &png, e.Orientation);
        }
        TraceCustomReport(QStringLiteral("CustomReport: Report added"));
    }
}

// Returns false and leaves the cover as it was when there is no cover, no ReplaceCover section or
// no such file in the folder.
bool TCustomReportListLoader::ConfigCoverPageFromINIFile(const TCustomIniFile& aIni, TCalculatorReport* aCover)
{
    const QString section = QStringLiteral("ReplaceCover");
    if (!aCover || !aIni.SectionExists(section))
        return false;
    const QString fileName = aIni.ReadString(section, QStringLiteral("FileName"), QString());
    const QFileInfo file(FFolder + fileName);
    if (fileName.isEmpty() || !file.isFile())
        return false;
    // Only the file name, Required and Orientation come from the INI section; the other values are
    // fixed here, and the revision date is the file's modification time.
    aCover->SetValues(fileName, QStringLiteral("COVER"), QStringLiteral("Cover Page"), QString(),
                      QDateTimeToDateTime(file.lastModified()),
                      aIni.ReadBool(section, QStringLiteral("Required"), false), false, QString(), trsFileReport, true,
                      false, false, QString(), true,
                      OrientationValue(aIni.ReadInteger(section, QStringLiteral("Orientation"), 0)), true);
    aCover->SetReportFileName(fileName);
    return true;
}
