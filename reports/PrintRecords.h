#pragma once
// What a publication of the print window leaves in the client database:
// - a row of the client's report archive holding the PDF (zlib, type 1),
//   with the calculators' titles and the names of the reports printed;
// - one ReportLogInfo row per report type printed for a client;
// - the print-event log: per report type and cover page, the number of
//   times each report was printed (PrintEventLog, PrintEventLogReports).
// Each write is one transaction: it is committed whole or, on any error,
// rolled back and the error raised, so nothing half-written stays.
#include <QByteArray>
#include <QString>
#include <QStringList>

class TDBAccess;
class TPELXCalculatorREportCountLog;

// The title written for a report whose calculator has none.
inline constexpr const char* UnassignedCalculatorTitle = "Unassigned Calculator";

// The distinct titles in the order given (exact comparison), an empty title
// read as "Unassigned Calculator", joined with ", ".
QString JoinCalculatorTitles(const QStringList& aTitles);

// Inserts the archive row; returns its ReportArchive_Id. aPdf is stored
// deflated; aPrintedReports one name a line (CR LF).
int WriteReportArchiveRow(TDBAccess& aDB, int aClientID, const QByteArray& aPdf, const QString& aCalculator,
                          const QStringList& aPrintedReports);
// One ReportLogInfo row per distinct report type (ignoring case), in the
// order given; nothing when aClientID is 0 or there are no types.
void WriteReportLog(TDBAccess& aDB, int aClientID, const QStringList& aReportTypes);
// Writes every entry of the log (the database sets Event_DateTime) and
// empties it; an empty log writes nothing. On failure the log is kept.
void WritePrintEventLog(TDBAccess& aDB, TPELXCalculatorREportCountLog& aLog);
