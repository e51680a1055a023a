#pragma once
// The outputs of one generation. The generated report is kept as its
// archive stream (the report document's stream); the PDF is rendered from
// it once and reused by the preview, the PDF file, the archive row and the
// "/PDF" copy; the printer gets the pages drawn from the archive stream
// (vector drawing, not page images).
#include "core/types/Exception.h"
#include "database/SetupReportsClass.h"

#include <QByteArray>
#include <QSet>
#include <QTemporaryFile>

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QDate;
class QPrinter;
class TReportDocument;

enum TPELXReportOutputOption
{
    trooPreview = 0,
    trooPrinter = 1,
    trooPDF = 2,
    trooArchive = 3,
    trooUploadServer = 4,
    trooReportIcons = 5
};

// A set of outputs; bit n is option n.
// The program named as the creator of every PDF and print job.
inline QString ReportCreator()
{
    return QStringLiteral("PELX");
}

class TPELXReportOutputOptions
{
public:
    TPELXReportOutputOptions() = default;
    TPELXReportOutputOptions(std::initializer_list<TPELXReportOutputOption> aOptions)
    {
        for (TPELXReportOutputOption option : aOptions)
            Include(option);
    }
    bool Contains(TPELXReportOutputOption aOption) const { return (FBits >> aOption) & 1u; }
    void Include(TPELXReportOutputOption aOption) { FBits |= static_cast<quint8>(1u << aOption); }
    void Exclude(TPELXReportOutputOption aOption) { FBits &= static_cast<quint8>(~(1u << aOption)); }
    bool IsEmpty() const { return FBits == 0; }
    quint8 Bits() const { return FBits; }
    bool operator==(const TPELXReportOutputOptions&) const = default;
    TPELXReportOutputOptions operator+(const TPELXReportOutputOptions& aOther) const
    {
        TPELXReportOutputOptions result;
        result.FBits = FBits | aOther.FBits;
        return result;
    }

private:
    quint8 FBits = 0;
};

// A PDF file or printer output that could not be made; the message names
// the file.
PELX_DECLARE_EXCEPTION(EPrintOutputError, Exception)

class TPrintOutputs
{
public:
    TPrintOutputs();
    ~TPrintOutputs();
    TPrintOutputs(const TPrintOutputs&) = delete;
    TPrintOutputs& operator=(const TPrintOutputs&) = delete;

    // Keeps the document's stream as the archive; forgets the PDF.
    // aPagePrinters names each page's own printer (empty: the main
    // printer), as PagePrinters of the generation gives them.
    void SetArchive(const TReportDocument& aDocument, const QStringList& aPagePrinters = {});
    const QStringList& PagePrinters() const { return FPagePrinters; }
    void SetArchiveBytes(const QByteArray& aArchive);
    QByteArray Archive() const;
    bool HasArchive() const;
    void ResetArchive();
    // Keeps the archive in a temporary file ("RPT...") instead of memory,
    // for calculators with very large reports; the file is deleted with the
    // archive. Takes effect from the next archive kept.
    bool CacheInFile() const { return FCacheInFile; }
    void SetCacheInFile(bool aValue) { FCacheInFile = aValue; }
    // The temporary file of the archive (empty when in memory or none).
    QString ArchiveFileName() const;

    // Renders the archive to PDF with the metadata given; aStamp (who
    // printed it and when) goes into the metadata only, and the program is
    // named as the PDF's creator.
    void RenderPdf(const QString& aTitle, const QString& aAuthor, const QString& aSubject, const QString& aKeywords,
                   const QString& aStamp = QString());
    const QByteArray& Pdf() const { return FPdf; }
    bool HasPdf() const { return !FPdf.isEmpty(); }
    void ClearPdf() { FPdf.clear(); }

    // Counts renderings: which one the preview shows and which were
    // archived.
    int ReportGenIdx() const { return FReportGenIdx; }
    void NextRendering() { ++FReportGenIdx; }
    bool Archived(int aGenIdx) const { return FArchived.contains(aGenIdx); }
    void MarkArchived(int aGenIdx) { FArchived.insert(aGenIdx); }

    // Writes the PDF to aPath (SavePdfBytes).
    void SavePdfFile(const QString& aPath) const;
    // Writes aPdf to aPath through a temporary file (SaveBytesToFile), so
    // that a failure, a full disk included, leaves no half-written file and
    // an existing file as it was. Raises EPrintOutputError naming the file
    // and the reason. The archive viewer saves its reports the same way.
    static void SavePdfBytes(const QString& aPath, const QByteArray& aPdf);
    // Draws the archive's pages on the printer, aCopies times (at least
    // once). Raises EPrintOutputError when the printer cannot be started.
    void PrintArchive(QPrinter& aPrinter, int aCopies) const;
    // The same with each page on its own printer (PagePrinters): the pages
    // of a printer make one job, the jobs in the order of their first
    // pages, each aCopies times. aPrinterFor sets up the printer of a name;
    // a null answer (the printer is gone) sends its pages to aMain, as do
    // pages naming aMainName or none.
    using TPrinterFactory = std::function<std::unique_ptr<QPrinter>(const QString& aPrinterName)>;
    void PrintArchive(QPrinter& aMain, const QString& aMainName, int aCopies, const TPrinterFactory& aPrinterFor) const;

    // One printer's share of a print: Printer empty for the main printer.
    struct TPrinterJob
    {
        QString Printer;
        std::vector<int> Pages;
    };
    // The jobs of aPageCount pages whose printers aPagePrinters names (a
    // page past the list, or naming aMainPrinter or no printer, is the main
    // printer's; so are those of the printers aUnavailable lists).
    static std::vector<TPrinterJob> PrinterJobs(const QStringList& aPagePrinters, int aPageCount,
                                                const QString& aMainPrinter, const QStringList& aUnavailable = {});
    // The first free name "PELX Report%d.PDF" (1, 2, ...) of aFolder.
    static QString UniqueCopyName(const QString& aFolder);
    // Saves the PDF there when aFolder is an existing writable folder;
    // the file written, empty when skipped.
    QString SaveCmdLineCopy(const QString& aFolder) const;

    // Appends the document's pages and bookmarks to the archive (the
    // reports of one output job collect there); forgets the PDF.
    void AppendArchive(const TReportDocument& aDocument);

private:
    void KeepArchive(const QByteArray& aArchive);
    void PrintPages(const TReportDocument& aDocument, QPrinter& aPrinter, int aCopies,
                    const std::vector<int>& aPages) const;

    QByteArray FArchive;
    bool FCacheInFile = false;
    std::unique_ptr<QTemporaryFile> FArchiveFile;
    QByteArray FPdf;
    QStringList FPagePrinters;
    int FReportGenIdx = 0;
    QSet<int> FArchived;
};

// The client of a proposed PDF file name.
struct TReportFileNameClient
{
    QString FirstName;
    QString LastName;
    QString ImportID;
    int ClientID = 0;
    // The client's name as the program shows it.
    QString Name;
};

// The PDF file name proposed for a client's report: "Last First ID",
// "First Last ID" or "ID Last First" (the import id when aUseImportID and
// the client has one, else the client id), or the client's name; trimmed
// and without the characters CleanFileName removes.
QString DefaultReportFileName(TReportDefaultFileNaming aMethod, bool aUseImportID,
                              const TReportFileNameClient& aClient);
// The name a saved PDF is offered under: the client's part, the calculator
// (when the reports are one calculator's) and the day, joined by " - "
// ("Lee Ann 12 - Required Minimum Distribution - 2026-06-15"); empty parts
// are left out; cleaned like DefaultReportFileName.
QString ProposedReportFileName(const QString& aClientPart, const QString& aCalculator, const QDate& aDate);
