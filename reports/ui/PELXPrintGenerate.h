#pragma once
// One generation of the print window: the selected reports become child
// reports (sections) of one combined report, which the engine generates
// once, in two passes, into a report document. Every output is then made
// from that document's stream (the archive), never by generating again.
#include "core/types/Exception.h"
#include "database/PELXPrintClass.h"
#include "platform/report/ReportOrientation.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

class TdmPELXPrint;
class TppDataPipeline;
class TPELXReportGraphics;
class TReportDocument;

// A template that cannot be found or read, or an engine error; the message
// names the report and, for a file report, the file.
PELX_DECLARE_EXCEPTION(EPrintGenerateError, Exception)

// One report of the combined report.
struct TPrintItem
{
    QString ReportID;
    TPELXReportSource Source = trsDBReport;
    QString Caption;
    // The section's orientation when the report lets it change (-1: the
    // template's own).
    int Orientation = -1;
    // The report's own printer settings text (empty: the template's paper
    // and orientation).
    QString PrinterSettings{};
};

class TPrintGenerator
{
public:
    // aCatalogue may be null when only file reports are printed.
    TPrintGenerator(TdmPELXPrint* aCatalogue, const QString& aCustomFolder);

    std::vector<TppDataPipeline*> Pipelines;
    std::function<void(const QString& aStatus)> OnStatus;
    // Polled while generating; true stops.
    std::function<bool()> OnCancel;
    std::function<void(TPELXReportGraphics& aGraphics)> OnGetReportGraphics;
    // The caption of the invisible agent line ("Agent: ...; Date: ...").
    QString AgentInfo;

    // The template of a report: the catalogue's for trsDBReport, the custom
    // folder's file for trsFileReport ("Report type not supported" for any
    // other source). Raises EPrintGenerateError naming the file or id.
    QByteArray LoadReportToStream(TPELXReportSource aSource, const QString& aReportID, TDateTime& aRevisedDate) const;
    // A file report's file name: the id itself unless it is a number below
    // 1,000,000, then the catalogue's cover entry of that id.
    QString GetCustomFileName(const QString& aReportID) const;

    // Generates the items, in order, into aDocument (emptied first). False
    // when cancelled (aDocument then empty). Raises EPrintGenerateError.
    bool Generate(const std::vector<TPrintItem>& aItems, TReportDocument& aDocument);

private:
    TdmPELXPrint* FCatalogue;
    QString FCustomFolder;
};

// A report id that is a whole number below 1,000,000 is a catalogue id.
bool IsCatalogueReportID(const QString& aReportID);
