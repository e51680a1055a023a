#pragma once
// The reports database "KTWReports.FDB" made from text, and written back to
// text. Nothing generated is kept in the source tree: data/reports holds the
// catalogue as text and the blobs as files, and the build tool
// (tools/pelx-support-db) turns them into the database file the report
// catalogue (reports/PELXPrintdm.h) reads.
//
// The source folder:
//
//   Reports.txt            the catalogue: one block per row of table Reports
//   templates/<ID>.json    the report templates (column TheReport)
//   icons/<ID>.png         the preview pictures (column Icon), optional
//
// Reports.txt, block by block ('#' starts a comment line; blank lines are
// ignored; a value is the text after the first '=' as written):
//
//   [1206]                        Report_ID, a whole number 1..2147483647
//   ReportName=Cover Page
//   Category=Cover Page
//   TypeOfReport=COVER
//   IsParentReport=F              the T/F columns: IsParentReport,
//   ...                           Fixed_Orientation, Standalone, Visible,
//                                 ClearParentMargins
//   ParentReport_ID=0             integers: ParentReport_ID, ReportOrder,
//   Orientation=0                 Orientation (0 portrait, 1 landscape)
//   Params=                       text: ReportName, Category, TypeOfReport,
//   GroupName=                    Params, GroupName
//   Properties=ShowClient         one property line per "Properties=" line
//   RevisedDate=2026-12-01        dates: yyyy-mm-dd or yyyy-mm-dd hh:mm:ss;
//   Icon_Updated=2026-12-01       empty = null
//   Icon=icons/1206.png           files relative to the source folder;
//   TheReport=templates/1206.json empty or absent = null blob
//
// A column left out takes its default: texts empty, integers 0, Visible
// 'T', the other T/F columns 'F', dates and blobs null. The catalogue only
// stores template bytes; it never reads them.
//
// Errors (EReportsSourceError, a clear message naming the file and line):
// an unknown column, a repeated column (other than Properties) or report
// ID, a value that is not T/F, a whole number or a date, a block without
// "[ID]", a blob file that is missing or cannot be read. Nothing is built
// then.
//
//   BuildReportsDatabase("data/reports", "/tmp/x/KTWReports.FDB");
//   DumpReportsDatabase("/tmp/x/KTWReports.FDB", "/tmp/x/dump");   // same text back
#include "core/types/DateTime.h"
#include "core/types/Exception.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

PELX_DECLARE_EXCEPTION(EReportsSourceError, Exception)

// The file names inside a source folder.
inline constexpr const char* ReportsCatalogFileName = "Reports.txt";
inline constexpr const char* ReportsTemplatesFolder = "templates";
inline constexpr const char* ReportsIconsFolder = "icons";

// One row of table Reports, as the text holds it.
struct TReportsSourceRow
{
    int ReportID = 0;
    QString ReportName;
    QString Category;
    QString TypeOfReport;
    bool IsParentReport = false;
    int ParentReportID = 0;
    int ReportOrder = 0;
    int Orientation = 0;
    bool FixedOrientation = false;
    QString Params;
    QStringList Properties;
    TDateTime RevisedDate = 0;   // with HasRevisedDate
    bool HasRevisedDate = false;
    bool Standalone = false;
    QString GroupName;
    bool Visible = true;
    bool ClearParentMargins = false;
    TDateTime IconUpdated = 0;   // with HasIconUpdated
    bool HasIconUpdated = false;
    QString IconFile;       // relative to the source folder; empty: null
    QString TemplateFile;   // relative to the source folder; empty: null
    QByteArray Icon;        // the file's bytes, read with the catalogue
    QByteArray TheReport;
};

// The statements that make an empty reports database (table Reports).
QString ReportsDatabaseSchemaScript();

// Reads Reports.txt of aSourceFolder and the blob files it names, in file
// order. Raises EReportsSourceError.
std::vector<TReportsSourceRow> ReadReportsSource(const QString& aSourceFolder);

// Writes rows as a source folder: Reports.txt (the canonical form: every
// column, rows in Report_ID order) and the blobs as templates/<ID>.json and
// icons/<ID>.png. Folders are made when missing; files of the same names
// are replaced. Raises Exception when a file cannot be written.
void WriteReportsSource(std::vector<TReportsSourceRow> aRows, const QString& aTargetFolder);

// Builds the database aDatabasePath from the source folder: the file is
// made beside the target under a temporary name and renamed over it only
// when complete, so an existing database is replaced only by a whole new
// one. Returns the number of reports. Raises EReportsSourceError for bad
// text, EFBError or Exception for database and file failures.
int BuildReportsDatabase(const QString& aSourceFolder, const QString& aDatabasePath);

// Reads every row of table Reports of aDatabasePath and writes them as a
// source folder (WriteReportsSource). Returns the number of reports.
int DumpReportsDatabase(const QString& aDatabasePath, const QString& aTargetFolder);
