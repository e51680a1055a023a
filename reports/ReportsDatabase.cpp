#include "reports/ReportsDatabase.h"

#include "platform/fb/FBConnection.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBScript.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "reports/SupportDatabaseFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <algorithm>
#include <climits>
#include <set>

namespace {

// The longest texts the table takes; the reader refuses longer ones with
// the line that holds them rather than leave it to the database's
// truncation error.
constexpr int ReportNameLength = 120;
constexpr int CategoryLength = 80;
constexpr int TypeOfReportLength = 40;
constexpr int ParamsLength = 500;
constexpr int GroupNameLength = 80;

const char* const SchemaScript = R"sql(
CREATE TABLE REPORTS (
  REPORT_ID INTEGER NOT NULL,
  REPORTNAME VARCHAR(120),
  CATEGORY VARCHAR(80),
  TYPEOFREPORT VARCHAR(40),
  ISPARENTREPORT CHAR(1) DEFAULT 'F' NOT NULL,
  PARENTREPORT_ID INTEGER DEFAULT 0,
  REPORTORDER INTEGER DEFAULT 0,
  ORIENTATION INTEGER DEFAULT 0,
  FIXED_ORIENTATION CHAR(1) DEFAULT 'F',
  PARAMS VARCHAR(500),
  PROPERTIES BLOB SUB_TYPE 1,
  REVISEDDATE TIMESTAMP,
  STANDALONE CHAR(1) DEFAULT 'F',
  GROUPNAME VARCHAR(80),
  VISIBLE CHAR(1) DEFAULT 'T',
  CLEARPARENTMARGINS CHAR(1) DEFAULT 'F',
  ICON BLOB SUB_TYPE 0,
  ICON_UPDATED TIMESTAMP,
  THEREPORT BLOB SUB_TYPE 0,
  CONSTRAINT PK_REPORTS PRIMARY KEY (REPORT_ID),
  CONSTRAINT CHK_REPORTS_FLAGS CHECK (ISPARENTREPORT IN ('T', 'F') AND FIXED_ORIENTATION IN ('T', 'F')
    AND STANDALONE IN ('T', 'F') AND VISIBLE IN ('T', 'F') AND CLEARPARENTMARGINS IN ('T', 'F'))
);
CREATE INDEX IDX_REPORTS_TYPE ON REPORTS (TYPEOFREPORT, REPORTORDER);
)sql";

// The head of Reports.txt; a dump writes it as well, so that building and
// dumping the shipped catalogue gives its text back unchanged.
const char* const CatalogHeader =
    "# Report catalogue: the rows of table Reports of the reports database\n"
    "# \"KTWReports.FDB\". tools/pelx-support-db builds the database from this\n"
    "# file, the templates under templates/ and the icons under icons/;\n"
    "# \"pelx-support-db --dump\" writes a database back in this form.\n"
    "#\n"
    "# One block per report, opened by [Report_ID]. Columns as Name=Value:\n"
    "#   ReportName, Category, TypeOfReport, Params, GroupName     text\n"
    "#   IsParentReport, Fixed_Orientation, Standalone, Visible,\n"
    "#   ClearParentMargins                                         T or F\n"
    "#   ParentReport_ID (0 = none), ReportOrder,\n"
    "#   Orientation (0 portrait, 1 landscape)                      whole numbers\n"
    "#   Properties                                                 one line per Properties= line\n"
    "#   RevisedDate, Icon_Updated                                  yyyy-mm-dd [hh:mm:ss], empty = none\n"
    "#   Icon, TheReport                                            file names, empty = none\n"
    "# A report lists its preview icon only when Icon_Updated is set.\n";

enum class TColumn
{
    ReportName,
    Category,
    TypeOfReport,
    IsParentReport,
    ParentReportID,
    ReportOrder,
    Orientation,
    FixedOrientation,
    Params,
    Properties,
    RevisedDate,
    Standalone,
    GroupName,
    Visible,
    ClearParentMargins,
    IconUpdated,
    Icon,
    TheReport
};

struct TColumnName
{
    TColumn Column;
    const char* Name;
};

// In the order a block is written.
constexpr TColumnName ColumnNames[] = {
    {TColumn::ReportName, "ReportName"},
    {TColumn::Category, "Category"},
    {TColumn::TypeOfReport, "TypeOfReport"},
    {TColumn::IsParentReport, "IsParentReport"},
    {TColumn::ParentReportID, "ParentReport_ID"},
    {TColumn::ReportOrder, "ReportOrder"},
    {TColumn::Orientation, "Orientation"},
    {TColumn::FixedOrientation, "Fixed_Orientation"},
    {TColumn::Params, "Params"},
    {TColumn::Properties, "Properties"},
    {TColumn::RevisedDate, "RevisedDate"},
    {TColumn::Standalone, "Standalone"},
    {TColumn::GroupName, "GroupName"},
    {TColumn::Visible, "Visible"},
    {TColumn::ClearParentMargins, "ClearParentMargins"},
    {TColumn::IconUpdated, "Icon_Updated"},
    {TColumn::Icon, "Icon"},
    {TColumn::TheReport, "TheReport"},
};

bool FindColumn(const QString& aName, TColumn& aColumn)
{
    for (const TColumnName& c : ColumnNames)
        if (aName.compare(QLatin1String(c.Name), Qt::CaseInsensitive) == 0)
        {
            aColumn = c.Column;
            return true;
        }
    return false;
}

class TSourceReader
{
public:
    TSourceReader(const QString& aFolder, const QString& aFile) : FFolder(aFolder), FFile(aFile) {}

    [[noreturn]] void Fail(const QString& aWhat) const
    {
        throw EReportsSourceError(QStringLiteral("%1, line %2: %3").arg(FFile).arg(FLine).arg(aWhat));
    }

    void SetLine(int aLine) { FLine = aLine; }

    bool Flag(const QString& aName, const QString& aValue) const
    {
        if (aValue == QLatin1String("T"))
            return true;
        if (aValue == QLatin1String("F"))
            return false;
        Fail(QStringLiteral("%1 must be T or F, not \"%2\"").arg(aName, aValue));
    }

    int Integer(const QString& aName, const QString& aValue, int aMin) const
    {
        bool ok = false;
        const int v = aValue.toInt(&ok);
        if (!ok || v < aMin)
            Fail(QStringLiteral("%1 must be a whole number%2, not \"%3\"")
                     .arg(aName,
                          aMin > 0    ? QStringLiteral(" above 0")
                          : aMin == 0 ? QStringLiteral(" of 0 or more")
                                      : QString(),
                          aValue));
        return v;
    }

    QString Text(const QString& aName, const QString& aValue, int aMaxLength) const
    {
        if (aValue.size() > aMaxLength)
            Fail(QStringLiteral("%1 is longer than %2 characters").arg(aName).arg(aMaxLength));
        return aValue;
    }

    // Empty: none.
    bool Date(const QString& aName, const QString& aValue, TDateTime& aResult) const
    {
        if (aValue.isEmpty())
            return false;
        static const QRegularExpression re(
            QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})(?: (\\d{2}):(\\d{2}):(\\d{2}))?$"));
        const QRegularExpressionMatch m = re.match(aValue);
        TDateTime date = 0;
        if (!m.hasMatch() || !TryEncodeDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), date))
            Fail(QStringLiteral("%1 must be a date yyyy-mm-dd or yyyy-mm-dd hh:mm:ss, not \"%2\"").arg(aName, aValue));
        if (m.hasCaptured(4))
        {
            const int h = m.captured(4).toInt(), mi = m.captured(5).toInt(), s = m.captured(6).toInt();
            if (h > 23 || mi > 59 || s > 59)
                Fail(QStringLiteral("%1 holds no valid time of day: \"%2\"").arg(aName, aValue));
            date += EncodeTime(h, mi, s, 0);
        }
        aResult = date;
        return true;
    }

    // The bytes of a file relative to the source folder; empty name: none.
    QByteArray Blob(const QString& aName, const QString& aFile) const
    {
        if (aFile.isEmpty())
            return QByteArray();
        if (QDir::isAbsolutePath(aFile) || aFile.split(QLatin1Char('/')).contains(QStringLiteral("..")))
            Fail(QStringLiteral("%1 must name a file inside the catalogue's folder: \"%2\"").arg(aName, aFile));
        QFile f(QDir(FFolder).filePath(aFile));
        if (!f.open(QIODevice::ReadOnly))
            Fail(QStringLiteral("%1 file \"%2\" cannot be read: %3").arg(aName, aFile, f.errorString()));
        QByteArray bytes = f.readAll();
        if (bytes.isNull())
            bytes = QByteArray("");   // an empty file is an empty blob, not a missing one
        return bytes;
    }

private:
    QString FFolder;
    QString FFile;
    int FLine = 0;
};

QString FormatDate(TDateTime aValue)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(aValue, y, m, d);
    QString text = QStringLiteral("%1-%2-%3")
                       .arg(y, 4, 10, QLatin1Char('0'))
                       .arg(m, 2, 10, QLatin1Char('0'))
                       .arg(d, 2, 10, QLatin1Char('0'));
    Word h = 0, mi = 0, s = 0, ms = 0;
    DecodeTime(aValue, h, mi, s, ms);
    if (h != 0 || mi != 0 || s != 0)
        text += QStringLiteral(" %1:%2:%3")
                    .arg(h, 2, 10, QLatin1Char('0'))
                    .arg(mi, 2, 10, QLatin1Char('0'))
                    .arg(s, 2, 10, QLatin1Char('0'));
    return text;
}

QString FlagText(bool aValue)
{
    return aValue ? QStringLiteral("T") : QStringLiteral("F");
}

// The Properties column: the lines, each ended by CR LF (a string list's
// text); null for none.
QString PropertiesText(const QStringList& aLines)
{
    QString text;
    for (const QString& line : aLines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QStringList PropertiesLines(const QString& aText)
{
    QString text = aText;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void WriteFile(const QString& aPath, const QByteArray& aBytes)
{
    QSaveFile f(aPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(aBytes) != aBytes.size() || !f.commit())
        throw Exception(QStringLiteral("The file \"%1\" cannot be written: %2").arg(aPath, f.errorString()));
}

}   // namespace

QString ReportsDatabaseSchemaScript()
{
    return QString::fromLatin1(SchemaScript);
}

std::vector<TReportsSourceRow> ReadReportsSource(const QString& aSourceFolder)
{
    const QString fileName = QLatin1String(ReportsCatalogFileName);
    QFile f(QDir(aSourceFolder).filePath(fileName));
    if (!f.open(QIODevice::ReadOnly))
        throw EReportsSourceError(
            QStringLiteral("The report catalogue \"%1\" cannot be read: %2").arg(f.fileName(), f.errorString()));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    TSourceReader reader(aSourceFolder, fileName);

    std::vector<TReportsSourceRow> rows;
    std::set<int> ids;
    std::set<TColumn> seen;
    for (int i = 0; i < lines.size(); ++i)
    {
        reader.SetLine(i + 1);
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')))
        {
            if (!trimmed.endsWith(QLatin1Char(']')))
                reader.Fail(QStringLiteral("a report block opens with [Report_ID]"));
            const int id = reader.Integer(QStringLiteral("Report_ID"), trimmed.mid(1, trimmed.size() - 2), 1);
            if (!ids.insert(id).second)
                reader.Fail(QStringLiteral("report %1 is listed twice").arg(id));
            rows.emplace_back().ReportID = id;
            seen.clear();
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            reader.Fail(QStringLiteral("a column is written Name=Value"));
        const QString name = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1);
        TColumn column;
        if (!FindColumn(name, column))
            reader.Fail(QStringLiteral("unknown column \"%1\"").arg(name));
        if (rows.empty())
            reader.Fail(QStringLiteral("column \"%1\" stands before the first [Report_ID]").arg(name));
        if (column != TColumn::Properties && !seen.insert(column).second)
            reader.Fail(QStringLiteral("column \"%1\" is given twice").arg(name));
        TReportsSourceRow& row = rows.back();
        switch (column)
        {
        case TColumn::ReportName: row.ReportName = reader.Text(name, value, ReportNameLength); break;
        case TColumn::Category: row.Category = reader.Text(name, value, CategoryLength); break;
        case TColumn::TypeOfReport: row.TypeOfReport = reader.Text(name, value, TypeOfReportLength); break;
        case TColumn::Params: row.Params = reader.Text(name, value, ParamsLength); break;
        case TColumn::GroupName: row.GroupName = reader.Text(name, value, GroupNameLength); break;
        case TColumn::IsParentReport: row.IsParentReport = reader.Flag(name, value); break;
        case TColumn::FixedOrientation: row.FixedOrientation = reader.Flag(name, value); break;
        case TColumn::Standalone: row.Standalone = reader.Flag(name, value); break;
        case TColumn::Visible: row.Visible = reader.Flag(name, value); break;
        case TColumn::ClearParentMargins: row.ClearParentMargins = reader.Flag(name, value); break;
        case TColumn::ParentReportID: row.ParentReportID = reader.Integer(name, value, 0); break;
        case TColumn::ReportOrder: row.ReportOrder = reader.Integer(name, value, INT_MIN); break;
        case TColumn::Orientation: row.Orientation = reader.Integer(name, value, INT_MIN); break;
        case TColumn::Properties: row.Properties << value; break;
        case TColumn::RevisedDate: row.HasRevisedDate = reader.Date(name, value, row.RevisedDate); break;
        case TColumn::IconUpdated: row.HasIconUpdated = reader.Date(name, value, row.IconUpdated); break;
        case TColumn::Icon:
            row.IconFile = value;
            row.Icon = reader.Blob(name, value);
            break;
        case TColumn::TheReport:
            row.TemplateFile = value;
            row.TheReport = reader.Blob(name, value);
            break;
        }
    }
    return rows;
}

void WriteReportsSource(std::vector<TReportsSourceRow> aRows, const QString& aTargetFolder)
{
    std::sort(aRows.begin(), aRows.end(),
              [](const TReportsSourceRow& a, const TReportsSourceRow& b) { return a.ReportID < b.ReportID; });
    QDir target(aTargetFolder);
    if (!target.mkpath(QStringLiteral(".")))
        throw Exception(QStringLiteral("The folder \"%1\" cannot be made.").arg(aTargetFolder));

    QString text = QString::fromLatin1(CatalogHeader);
    for (TReportsSourceRow& row : aRows)
    {
        const QString id = QString::number(row.ReportID);
        auto single = [&](const char* aName, const QString& aValue) {
            if (aValue.contains(QLatin1Char('\n')) || aValue.contains(QLatin1Char('\r')))
                throw Exception(QStringLiteral("Report %1: column %2 holds a line break, which the catalogue text "
                                               "cannot hold.")
                                    .arg(id, QLatin1String(aName)));
            text += QLatin1String(aName) + QLatin1Char('=') + aValue + QLatin1Char('\n');
        };
        auto blob = [&](const char* aFolder, const char* aExt, const QByteArray& aBytes) {
            if (aBytes.isNull())
                return QString();
            const QString relative = QLatin1String(aFolder) + QLatin1Char('/') + id + QLatin1String(aExt);
            if (!target.mkpath(QLatin1String(aFolder)))
                throw Exception(
                    QStringLiteral("The folder \"%1\" cannot be made.").arg(target.filePath(QLatin1String(aFolder))));
            WriteFile(target.filePath(relative), aBytes);
            return relative;
        };
        row.TemplateFile = blob(ReportsTemplatesFolder, ".json", row.TheReport);
        row.IconFile = blob(ReportsIconsFolder, ".png", row.Icon);

        text += QStringLiteral("\n[") + id + QStringLiteral("]\n");
        for (const TColumnName& c : ColumnNames)
        {
            switch (c.Column)
            {
            case TColumn::ReportName: single(c.Name, row.ReportName); break;
            case TColumn::Category: single(c.Name, row.Category); break;
            case TColumn::TypeOfReport: single(c.Name, row.TypeOfReport); break;
            case TColumn::Params: single(c.Name, row.Params); break;
            case TColumn::GroupName: single(c.Name, row.GroupName); break;
            case TColumn::IsParentReport: single(c.Name, FlagText(row.IsParentReport)); break;
            case TColumn::FixedOrientation: single(c.Name, FlagText(row.FixedOrientation)); break;
            case TColumn::Standalone: single(c.Name, FlagText(row.Standalone)); break;
            case TColumn::Visible: single(c.Name, FlagText(row.Visible)); break;
            case TColumn::ClearParentMargins: single(c.Name, FlagText(row.ClearParentMargins)); break;
            case TColumn::ParentReportID: single(c.Name, QString::number(row.ParentReportID)); break;
            case TColumn::ReportOrder: single(c.Name, QString::number(row.ReportOrder)); break;
            case TColumn::Orientation: single(c.Name, QString::number(row.Orientation)); break;
            case TColumn::Properties:
                for (const QString& line : row.Properties)
                    single(c.Name, line);
                break;
            case TColumn::RevisedDate:
                single(c.Name, row.HasRevisedDate ? FormatDate(row.RevisedDate) : QString());
                break;
            case TColumn::IconUpdated:
                single(c.Name, row.HasIconUpdated ? FormatDate(row.IconUpdated) : QString());
                break;
            case TColumn::Icon: single(c.Name, row.IconFile); break;
            case TColumn::TheReport: single(c.Name, row.TemplateFile); break;
            }
        }
    }
    WriteFile(target.filePath(QLatin1String(ReportsCatalogFileName)), text.toUtf8());
}

int BuildReportsDatabase(const QString& aSourceFolder, const QString& aDatabasePath)
{
    const std::vector<TReportsSourceRow> rows = ReadReportsSource(aSourceFolder);
    BuildSupportDatabaseFile(aDatabasePath, [&](const QString& building) {
        TFBConnection conn;
        conn.SetDatabase(building);
        conn.CreateDatabase(8192);
        TFBScript(conn).Execute(ReportsDatabaseSchemaScript());
        TFBTransaction tx(conn);
        TFBStatement ins(conn, &tx,
                         QStringLiteral("insert into REPORTS (REPORT_ID, REPORTNAME, CATEGORY, TYPEOFREPORT, "
                                        "ISPARENTREPORT, PARENTREPORT_ID, REPORTORDER, ORIENTATION, FIXED_ORIENTATION, "
                                        "PARAMS, PROPERTIES, REVISEDDATE, STANDALONE, GROUPNAME, VISIBLE, "
                                        "CLEARPARENTMARGINS, ICON, ICON_UPDATED, THEREPORT) values (:Report_ID, "
                                        ":ReportName, :Category, :TypeOfReport, :IsParentReport, :ParentReport_ID, "
                                        ":ReportOrder, :Orientation, :Fixed_Orientation, :Params, :Properties, "
                                        ":RevisedDate, :Standalone, :GroupName, :Visible, :ClearParentMargins, :Icon, "
                                        ":Icon_Updated, :TheReport)"));
        for (const TReportsSourceRow& row : rows)
        {
            ins.ParamByName(QStringLiteral("Report_ID")).SetInt(row.ReportID);
            ins.ParamByName(QStringLiteral("ReportName")).SetString(row.ReportName);
            ins.ParamByName(QStringLiteral("Category")).SetString(row.Category);
            ins.ParamByName(QStringLiteral("TypeOfReport")).SetString(row.TypeOfReport);
            ins.ParamByName(QStringLiteral("IsParentReport")).SetString(FlagText(row.IsParentReport));
            ins.ParamByName(QStringLiteral("ParentReport_ID")).SetInt(row.ParentReportID);
            ins.ParamByName(QStringLiteral("ReportOrder")).SetInt(row.ReportOrder);
            ins.ParamByName(QStringLiteral("Orientation")).SetInt(row.Orientation);
            ins.ParamByName(QStringLiteral("Fixed_Orientation")).SetString(FlagText(row.FixedOrientation));
            ins.ParamByName(QStringLiteral("Params")).SetString(row.Params);
            TFBParam& props = ins.ParamByName(QStringLiteral("Properties"));
            if (row.Properties.isEmpty())
                props.SetNull();
            else
                props.SetString(PropertiesText(row.Properties));
            TFBParam& revised = ins.ParamByName(QStringLiteral("RevisedDate"));
            if (row.HasRevisedDate)
                revised.SetDateTime(row.RevisedDate);
            else
                revised.SetNull();
            ins.ParamByName(QStringLiteral("Standalone")).SetString(FlagText(row.Standalone));
            ins.ParamByName(QStringLiteral("GroupName")).SetString(row.GroupName);
            ins.ParamByName(QStringLiteral("Visible")).SetString(FlagText(row.Visible));
            ins.ParamByName(QStringLiteral("ClearParentMargins")).SetString(FlagText(row.ClearParentMargins));
            TFBParam& icon = ins.ParamByName(QStringLiteral("Icon"));
            if (row.Icon.isNull())
                icon.SetNull();
            else
                icon.SetBlob(row.Icon);
            TFBParam& iconUpdated = ins.ParamByName(QStringLiteral("Icon_Updated"));
            if (row.HasIconUpdated)
                iconUpdated.SetDateTime(row.IconUpdated);
            else
                iconUpdated.SetNull();
            TFBParam& report = ins.ParamByName(QStringLiteral("TheReport"));
            if (row.TheReport.isNull())
                report.SetNull();
            else
                report.SetBlob(row.TheReport);
            ins.Execute();
        }
        tx.Commit();
        conn.Disconnect();
    });
    return static_cast<int>(rows.size());
}

int DumpReportsDatabase(const QString& aDatabasePath, const QString& aTargetFolder)
{
    if (!QFile::exists(aDatabasePath))
        throw Exception(QStringLiteral("The reports database \"%1\" does not exist.").arg(aDatabasePath));
    std::vector<TReportsSourceRow> rows;
    {
        TFBConnection conn(aDatabasePath);
        conn.Connect();
        TFBTransaction tx(conn, TFBTransactionOptions{TFBIsolation::Snapshot, true});
        TFBStatement q(conn, &tx, QStringLiteral("select * from REPORTS order by REPORT_ID"));
        auto text = [&](const char* aName) {
            const TFBField* f = q.FindField(QLatin1String(aName));
            return f ? f->AsTrimmedString() : QString();
        };
        auto flag = [&](const char* aName, bool aDefault) {
            const TFBField* f = q.FindField(QLatin1String(aName));
            return f && !f->IsNull() ? f->AsTrimmedString() == QLatin1String("T") : aDefault;
        };
        auto integer = [&](const char* aName) {
            const TFBField* f = q.FindField(QLatin1String(aName));
            return f ? f->AsInteger() : 0;
        };
        auto date = [&](const char* aName, TDateTime& aValue) {
            const TFBField* f = q.FindField(QLatin1String(aName));
            if (!f || f->IsNull())
                return false;
            aValue = f->AsDateTime();
            return true;
        };
        auto blob = [&](const char* aName) {
            const TFBField* f = q.FindField(QLatin1String(aName));
            if (!f || f->IsNull())
                return QByteArray();
            QByteArray bytes = f->AsBlob();
            if (bytes.isNull())
                bytes = QByteArray("");   // an empty blob is not a missing one
            return bytes;
        };
        for (q.Open(); !q.Eof(); q.Next())
        {
            TReportsSourceRow& row = rows.emplace_back();
            row.ReportID = integer("REPORT_ID");
            row.ReportName = text("REPORTNAME");
            row.Category = text("CATEGORY");
            row.TypeOfReport = text("TYPEOFREPORT");
            row.IsParentReport = flag("ISPARENTREPORT", false);
            row.ParentReportID = integer("PARENTREPORT_ID");
            row.ReportOrder = integer("REPORTORDER");
            row.Orientation = integer("ORIENTATION");
            row.FixedOrientation = flag("FIXED_ORIENTATION", false);
            row.Params = text("PARAMS");
            const TFBField* props = q.FindField(QStringLiteral("PROPERTIES"));
            if (props && !props->IsNull())
                row.Properties = PropertiesLines(props->AsText());
            row.HasRevisedDate = date("REVISEDDATE", row.RevisedDate);
            row.Standalone = flag("STANDALONE", false);
            row.GroupName = text("GROUPNAME");
            row.Visible = flag("VISIBLE", true);
            row.ClearParentMargins = flag("CLEARPARENTMARGINS", false);
            row.Icon = blob("ICON");
            row.HasIconUpdated = date("ICON_UPDATED", row.IconUpdated);
            row.TheReport = blob("THEREPORT");
        }
        tx.Commit();
        conn.Disconnect();
    }
    const int count = static_cast<int>(rows.size());
    WriteReportsSource(std::move(rows), aTargetFolder);
    return count;
}
