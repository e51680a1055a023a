#pragma once
// TBPPdfReportOutput: a batch run's reports written as PDF files. Each
// participant's reports are generated from the report catalogue through
// the batch pipelines into the file the run names; a file is written when
// the run says it ends, first under a temporary name and renamed when the
// whole file is written, so no half-written file ever carries the final
// name. A file that cannot be written is logged naming the participant and
// the reason, and the run goes on.
//
//   TBPPdfReportOutput output(catalogue, {1470}, folder + u"/Batch"_s);
//   run.PreparePrint(output);
//   output.WrittenFiles();                      // the PDFs, in order
//
// With an archive set, every report printed for a client id other than 0
// (the run sets it when the printing settings archive participants'
// reports) is also stored, as the participant's own PDF, in that client's
// report archive.
#include "batch/BatchProcDM.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TDBAccess;
class TdmPELXPrint;
class TReportDocument;
class TppDataPipeline;

class TBPPdfReportOutput : public IBPReportOutput
{
public:
    // aBaseFileName: folder and name of the first file, without ".pdf".
    // aExtraPipelines: further pipelines the templates may read (not owned).
    TBPPdfReportOutput(TdmPELXPrint& aCatalogue, std::vector<int> aReportIDs, const QString& aBaseFileName,
                       std::vector<TppDataPipeline*> aExtraPipelines = {});
    ~TBPPdfReportOutput() override;

    bool PrintingToFile() const override { return true; }
    QString PrintDirectory() const override;
    QString ReportFileName() const override { return FFileName; }
    void SetReportFileName(const QString& aValue) override { FFileName = aValue; }
    void SetStartPrintJob(bool aValue) override { FStartPrintJob = aValue; }
    void SetEndPrintJob(bool aValue) override { FEndPrintJob = aValue; }
    void SetClientID(int aValue) override { FClientID = aValue; }
    bool PrintReport(const QString& aTitle, TdmBPPrinting& aPrinting, const QString& aLogName,
                     QStringList& aLog) override;
    // Writes the file still open (its last participant was not printed).
    void CloseOpenFile(const QString& aLogName, QStringList& aLog) override;

    // Archives into aDB's report archive under aCalculator with the names
    // of the reports printed (null: no archive).
    void SetArchive(TDBAccess* aDB, const QString& aCalculator, const QStringList& aReportNames);

    // The files written completely, in order.
    const QStringList& WrittenFiles() const { return FWritten; }
    int ClientID() const { return FClientID; }

private:
    // Appends the participant's reports to aDocument; raises on failure.
    void Generate(TReportDocument& aDocument, TdmBPPrinting& aPrinting);
    // Stores the participant's own reports in the archive of FClientID.
    void Archive(const QString& aTitle, TdmBPPrinting& aPrinting);
    // Writes the document under FFileName + ".pdf"; false and a log line
    // when it cannot.
    bool WriteFile(const QString& aLogName, QStringList& aLog);

    TdmPELXPrint& FCatalogue;
    std::vector<int> FReportIDs;
    QString FBaseFileName;
    QString FFileName;
    std::vector<TppDataPipeline*> FExtraPipelines;
    bool FStartPrintJob = true;
    bool FEndPrintJob = true;
    int FClientID = 0;
    TDBAccess* FArchiveDB = nullptr;
    QString FArchiveCalculator;
    QStringList FArchiveReportNames;
    std::unique_ptr<TReportDocument> FDocument;
    QStringList FWritten;
};
