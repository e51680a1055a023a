/*
 * Gathers the pages of one or more participants in an in-memory document and turns it into a PDF
 * when the print job ends. PrintReport reads the start and end flags, the file name and the client
 * id, so they must be set before the call. The start flag, or the lack of an open document, begins
 * a new one; the end flag writes it and lets it go. Generate fills whichever document it is given,
 * which lets Archive run it a second time for a separate document.
 */
#include "batch/BPReportFiles.h"

#include "batch/BPdmPrinting.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportGenerator.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportObjects.h"
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportScript.h"
#include "platform/report/ReportTemplate.h"
#include "reports/PELXPrintdm.h"
#include "reports/PrintRecords.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <new>

using namespace Qt::StringLiterals;

namespace {

// Runs aWork; a failure is logged as "<name>: The report could not be
// <aWhat>: <reason>" and answered false. Running out of memory is not
// logged: it ends the run, which tells the agent.
template <class TWork>
bool Logged(QStringList& aLog, const QString& aLogName, const QString& aWhat, TWork&& aWork)
{
    try
    {
        aWork();
        return true;
    }
    catch (const std::bad_alloc&)
    {
        // std::bad_alloc derives from std::exception, so this handler has to stand before the
        // general one.
        throw;
    }
    catch (const std::exception& e)
    {
        aLog << u"%1: The report could not be %2: %3"_s.arg(aLogName, aWhat, QString::fromUtf8(e.what()));
        return false;
    }
}

}   // namespace

TBPPdfReportOutput::TBPPdfReportOutput(TdmPELXPrint& aCatalogue, std::vector<int> aReportIDs,
                                       const QString& aBaseFileName, std::vector<TppDataPipeline*> aExtraPipelines)
    : FCatalogue(aCatalogue), FReportIDs(std::move(aReportIDs)), FBaseFileName(aBaseFileName), FFileName(aBaseFileName),
      FExtraPipelines(std::move(aExtraPipelines))
{}

TBPPdfReportOutput::~TBPPdfReportOutput() = default;

QString TBPPdfReportOutput::PrintDirectory() const
{
    // Without a slash lastIndexOf gives -1 and the result is empty; "out/Batch" gives "out/",
    // slash included.
    const int slash = FBaseFileName.lastIndexOf(u'/');
    return FBaseFileName.left(slash + 1);
}

void TBPPdfReportOutput::SetArchive(TDBAccess* aDB, const QString& aCalculator, const QStringList& aReportNames)
{
    FArchiveDB = aDB;
    FArchiveCalculator = aCalculator;
    FArchiveReportNames = aReportNames;
}

void TBPPdfReportOutput::Generate(TReportDocument& aDocument, TdmBPPrinting& aPrinting)
{
    std::vector<TppDataPipeline*> pipelines = aPrinting.Pipelines();
    pipelines.insert(pipelines.end(), FExtraPipelines.begin(), FExtraPipelines.end());
    // Reports are appended in the order of the ids. Report, script host and generator are made
    // anew for each id, while the pipelines are shared.
    for (int id : FReportIDs)
    {
        TDateTime revised = 0;
        const QByteArray json = FCatalogue.LoadDBReport(id, revised);
        const QString name = QString::number(id);
        TppReport report;
        LoadReportTemplate(json, report, name);
        TppReportGenerator generator(report, name);
        generator.SetPipelines(pipelines);
        TReportScriptHost host(name);
        generator.SetEventHost(&host);
        generator.OnGetReportGraphics = [&aPrinting](TPELXReportGraphics& aGraphics) {
            aPrinting.GetGraphics(aGraphics);
        };
        generator.Generate(aDocument);
    }
}

void TBPPdfReportOutput::Archive(const QString& aTitle, TdmBPPrinting& aPrinting)
{
    // The output file may hold other participants: the archive gets this
    // participant's pages only.
    TReportDocument own;
    own.SetTitle(aTitle);
    Generate(own, aPrinting);
    WriteReportArchiveRow(*FArchiveDB, FClientID, ReportPdfBytes(own), FArchiveCalculator, FArchiveReportNames);
}

bool TBPPdfReportOutput::PrintReport(const QString& aTitle, TdmBPPrinting& aPrinting, const QString& aLogName,
                                     QStringList& aLog)
{
    // Between start and end flag the document stays open, so later participants add their pages to
    // it under the first one's title.
    if (FStartPrintJob || !FDocument)
    {
        FDocument = std::make_unique<TReportDocument>();
        FDocument->SetTitle(aTitle);
    }
    bool ok = Logged(aLog, aLogName, u"made"_s, [&] { Generate(*FDocument, aPrinting); });
    if (ok && FArchiveDB && FClientID != 0)
        ok = Logged(aLog, aLogName, u"archived"_s, [&] { Archive(aTitle, aPrinting); });
    if (FEndPrintJob)
    {
        // WriteFile stands left of && so that it runs even after a failure above: the pages of the
        // other participants still reach the disk.
        ok = WriteFile(aLogName, aLog) && ok;
        FDocument.reset();
    }
    return ok;
}

void TBPPdfReportOutput::CloseOpenFile(const QString& aLogName, QStringList& aLog)
{
    // An open document without pages is dropped silently here, where WriteFile would log a
    // failure.
    if (FDocument && FDocument->PageCount() > 0)
        WriteFile(aLogName, aLog);
    FDocument.reset();
}

bool TBPPdfReportOutput::WriteFile(const QString& aLogName, QStringList& aLog)
{
    // "Batch" becomes "Batch.pdf", "Batch.v2" becomes "Batch.v2.pdf", and "Batch.PDF" stays as it
    // is.
    const QString path = FFileName.endsWith(u".pdf"_s, Qt::CaseInsensitive) ? FFileName : FFileName + u".pdf"_s;
    auto fail = [&](const QString& aReason) {
        aLog << u"%1: The report file %2 could not be written: %3"_s.arg(aLogName, path, aReason);
        return false;
    };
    if (!FDocument || FDocument->PageCount() == 0)
        return fail(u"the report has no pages"_s);
    const QFileInfo info(path);
    // Tested before the missing-folder check, which would also fail here but give a less exact
    // reason.
    if (const QFileInfo folder(info.path()); folder.exists() && !folder.isDir())
        return fail(u"%1 is a file, not a folder"_s.arg(info.path()));
    if (!info.dir().exists())
        return fail(u"the folder %1 does not exist"_s.arg(info.dir().path()));
    // QSaveFile writes beside the file under a temporary name and renames it
    // only on a complete write.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    try
    {
        WriteReportPdf(*FDocument, file);
    }
    catch (const std::exception& e)
    {
        // After cancelWriting a file already at this path keeps its old contents.
        file.cancelWriting();
        return fail(QString::fromUtf8(e.what()));
    }
    if (!file.commit())
        return fail(file.errorString());
    FWritten << path;
    return true;
}
