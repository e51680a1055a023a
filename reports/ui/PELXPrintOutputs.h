#pragma once
// The outputs of one generation. The generated report is kept as its
// archive stream (the report document's stream); the PDF is rendered from
// it once and reused by the preview, the PDF file, the archive row and the
// "/PDF" copy; the printer gets the pages drawn from the archive stream
// (vector drawing, not page images).
#include "core/types/Exception.h"

#include <QByteArray>
#include <QSet>
#include <QString>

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
    // Keeps the document's stream as the archive; forgets the PDF.
    void SetArchive(const TReportDocument& aDocument);
    void SetArchiveBytes(const QByteArray& aArchive);
    const QByteArray& Archive() const { return FArchive; }
    bool HasArchive() const { return !FArchive.isEmpty(); }
    void ResetArchive();

    // Renders the archive to PDF with the metadata given.
    void RenderPdf(const QString& aTitle, const QString& aAuthor, const QString& aSubject, const QString& aKeywords);
    const QByteArray& Pdf() const { return FPdf; }
    bool HasPdf() const { return !FPdf.isEmpty(); }
    void ClearPdf() { FPdf.clear(); }

    // Counts renderings: which one the preview shows and which were
    // archived.
    int ReportGenIdx() const { return FReportGenIdx; }
    void NextRendering() { ++FReportGenIdx; }
    bool Archived(int aGenIdx) const { return FArchived.contains(aGenIdx); }
    void MarkArchived(int aGenIdx) { FArchived.insert(aGenIdx); }

    // Writes the PDF to aPath through a temporary file, so that a failure
    // leaves no half-written file. Raises EPrintOutputError naming the file.
    void SavePdfFile(const QString& aPath) const;
    // Draws the archive's pages on the printer, aCopies times (at least
    // once). Raises EPrintOutputError when the printer cannot be started.
    void PrintArchive(QPrinter& aPrinter, int aCopies) const;
    // The first free name "PELX Report%d.PDF" (1, 2, ...) of aFolder.
    static QString UniqueCopyName(const QString& aFolder);
    // Saves the PDF there when aFolder is an existing writable folder;
    // the file written, empty when skipped.
    QString SaveCmdLineCopy(const QString& aFolder) const;

private:
    QByteArray FArchive;
    QByteArray FPdf;
    int FReportGenIdx = 0;
    QSet<int> FArchived;
};
