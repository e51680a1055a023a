#include "reports/ui/PELXPrintOutputs.h"

#include "core/FileUtils.h"
#include "core/NumberRoutines.h"
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportPdf.h"

#include <QBuffer>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

TReportDocument LoadArchive(const QByteArray& aArchive)
{
    TReportDocument document;
    QBuffer buffer;
    buffer.setData(aArchive);
    buffer.open(QIODevice::ReadOnly);
    document.LoadFromStream(buffer);
    return document;
}

}   // namespace

TPrintOutputs::TPrintOutputs() = default;
TPrintOutputs::~TPrintOutputs() = default;

void TPrintOutputs::KeepArchive(const QByteArray& aArchive)
{
    FArchive.clear();
    FArchiveFile.reset();
    FPdf.clear();
    if (!FCacheInFile || aArchive.isEmpty())
    {
        FArchive = aArchive;
        return;
    }
    auto file = std::make_unique<QTemporaryFile>(QDir::temp().filePath(QStringLiteral("RPTXXXXXX")));
    if (!file->open() || file->write(aArchive) != aArchive.size() || !file->flush())
        throw EPrintOutputError(
            QStringLiteral("The report cannot be kept in \"%1\": %2").arg(file->fileName(), file->errorString()));
    FArchiveFile = std::move(file);
}

QByteArray TPrintOutputs::Archive() const
{
    if (!FArchiveFile)
        return FArchive;
    FArchiveFile->seek(0);
    return FArchiveFile->readAll();
}

bool TPrintOutputs::HasArchive() const
{
    return FArchiveFile ? FArchiveFile->size() > 0 : !FArchive.isEmpty();
}

QString TPrintOutputs::ArchiveFileName() const
{
    return FArchiveFile ? FArchiveFile->fileName() : QString();
}

void TPrintOutputs::SetArchive(const TReportDocument& aDocument, const QStringList& aPagePrinters)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    aDocument.SaveToStream(buffer);
    KeepArchive(buffer.data());
    FPagePrinters = aPagePrinters;
}

void TPrintOutputs::SetArchiveBytes(const QByteArray& aArchive)
{
    KeepArchive(aArchive);
    FPagePrinters.clear();
}

void TPrintOutputs::AppendArchive(const TReportDocument& aDocument)
{
    if (!HasArchive())
    {
        SetArchive(aDocument);
        return;
    }
    TReportDocument job = LoadArchive(Archive());
    const int offset = job.PageCount();
    for (int i = 0; i < aDocument.PageCount(); ++i)
    {
        const TReportPage& source = aDocument.Page(i);
        TReportPage& page = job.AddPage(source.Size());
        for (const TReportDrawOp& op : source.Ops())
            page.Add(op);
    }
    for (const TReportBookmark& bookmark : aDocument.Bookmarks())
        job.AddBookmark(bookmark.Title, bookmark.PageIndex + offset, bookmark.Top);
    // The pages appended go to the main printer.
    QStringList printers = FPagePrinters;
    while (printers.size() < job.PageCount())
        printers << QString();
    SetArchive(job, printers);
}

void TPrintOutputs::ResetArchive()
{
    FPagePrinters.clear();
    FArchive.clear();
    FArchiveFile.reset();
    FPdf.clear();
}

void TPrintOutputs::RenderPdf(const QString& aTitle, const QString& aAuthor, const QString& aSubject,
                              const QString& aKeywords, const QString& aStamp)
{
    FPdf.clear();
    if (!HasArchive())
        return;
    TReportDocument document = LoadArchive(Archive());
    document.SetTitle(aTitle);
    document.SetAuthor(aAuthor);
    document.SetSubject(aSubject);
    document.SetKeywords(aKeywords);
    document.SetStamp(aStamp);
    document.SetCreator(ReportCreator());
    FPdf = ReportPdfBytes(document);
}

void TPrintOutputs::SavePdfFile(const QString& aPath) const
{
    SavePdfBytes(aPath, FPdf);
}

void TPrintOutputs::SavePdfBytes(const QString& aPath, const QByteArray& aPdf)
{
    QString error;
    if (!SaveBytesToFile(aPath, aPdf, error))
        throw EPrintOutputError(QStringLiteral("The report cannot be saved as \"%1\": %2").arg(aPath, error));
}

void TPrintOutputs::PrintArchive(QPrinter& aPrinter, int aCopies) const
{
    if (!HasArchive())
        return;
    const TReportDocument document = LoadArchive(Archive());
    std::vector<int> pages(static_cast<std::size_t>(document.PageCount()));
    for (int i = 0; i < document.PageCount(); ++i)
        pages[static_cast<std::size_t>(i)] = i;
    PrintPages(document, aPrinter, aCopies, pages);
}

std::vector<TPrintOutputs::TPrinterJob> TPrintOutputs::PrinterJobs(const QStringList& aPagePrinters, int aPageCount,
                                                                   const QString& aMainPrinter,
                                                                   const QStringList& aUnavailable)
{
    std::vector<TPrinterJob> jobs;
    for (int page = 0; page < aPageCount; ++page)
    {
        QString printer = aPagePrinters.value(page);
        if (printer == aMainPrinter || aUnavailable.contains(printer))
            printer.clear();
        auto job = std::find_if(jobs.begin(), jobs.end(), [&](const TPrinterJob& j) { return j.Printer == printer; });
        if (job == jobs.end())
        {
            jobs.push_back(TPrinterJob{printer, {}});
            job = jobs.end() - 1;
        }
        job->Pages.push_back(page);
    }
    return jobs;
}

void TPrintOutputs::PrintArchive(QPrinter& aMain, const QString& aMainName, int aCopies,
                                 const TPrinterFactory& aPrinterFor) const
{
    if (!HasArchive())
        return;
    const TReportDocument document = LoadArchive(Archive());
    // The report's own printers, set up before anything prints: one that
    // is gone hands its pages to the main printer.
    std::vector<std::pair<QString, std::unique_ptr<QPrinter>>> others;
    QStringList unavailable;
    for (const QString& name : FPagePrinters)
    {
        if (name.isEmpty() || name == aMainName || unavailable.contains(name) ||
            std::any_of(others.begin(), others.end(), [&](const auto& o) { return o.first == name; }))
            continue;
        std::unique_ptr<QPrinter> printer = aPrinterFor ? aPrinterFor(name) : nullptr;
        if (printer)
            others.emplace_back(name, std::move(printer));
        else
            unavailable << name;
    }
    for (const TPrinterJob& job : PrinterJobs(FPagePrinters, document.PageCount(), aMainName, unavailable))
    {
        QPrinter* printer = &aMain;
        for (auto& other : others)
            if (other.first == job.Printer)
                printer = other.second.get();
        PrintPages(document, *printer, aCopies, job.Pages);
    }
}

void TPrintOutputs::PrintPages(const TReportDocument& aDocument, QPrinter& aPrinter, int aCopies,
                               const std::vector<int>& aPages) const
{
    if (aPages.empty())
        return;
    auto layoutFor = [&](int aPage) {
        const QSizeF size = aDocument.Page(aPage).Size();
        const bool landscape = size.width() > size.height();
        const QSizeF portrait = landscape ? size.transposed() : size;
        return QPageLayout(QPageSize(portrait, QPageSize::Point),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    };
    aPrinter.setFullPage(true);
    aPrinter.setPageLayout(layoutFor(aPages.front()));
    QPainter painter;
    if (!painter.begin(&aPrinter))
        throw EPrintOutputError(QStringLiteral("The printer \"%1\" cannot be started.")
                                    .arg(aPrinter.outputFormat() == QPrinter::PdfFormat ? aPrinter.outputFileName()
                                                                                        : aPrinter.printerName()));
    const int copies = qMax(1, aCopies);
    bool first = true;
    for (int copy = 0; copy < copies; ++copy)
        for (int page : aPages)
        {
            if (!first)
            {
                aPrinter.setPageLayout(layoutFor(page));
                aPrinter.newPage();
            }
            first = false;
            aDocument.PaintPage(page, painter);
        }
    painter.end();
}

QString TPrintOutputs::UniqueCopyName(const QString& aFolder)
{
    const QDir dir(aFolder);
    for (int n = 1;; ++n)
    {
        const QString name = dir.filePath(QStringLiteral("PELX Report%1.PDF").arg(n));
        if (!QFileInfo::exists(name))
            return name;
    }
}

QString TPrintOutputs::SaveCmdLineCopy(const QString& aFolder) const
{
    const QFileInfo folder(aFolder);
    if (aFolder.isEmpty() || !folder.isDir() || !folder.isWritable() || FPdf.isEmpty())
        return QString();
    const QString name = UniqueCopyName(aFolder);
    try
    {
        SavePdfFile(name);
    }
    catch (const EPrintOutputError&)
    {
        return QString();
    }
    return name;
}

QString DefaultReportFileName(TReportDefaultFileNaming aMethod, bool aUseImportID, const TReportFileNameClient& aClient)
{
    const QString id =
        aUseImportID && !aClient.ImportID.trimmed().isEmpty() ? aClient.ImportID : QString::number(aClient.ClientID);
    QString name;
    switch (aMethod)
    {
    case rdfnLastFirstID: name = QStringLiteral("%1 %2 %3").arg(aClient.LastName, aClient.FirstName, id); break;
    case rdfnFirstLastID: name = QStringLiteral("%1 %2 %3").arg(aClient.FirstName, aClient.LastName, id); break;
    case rdfnIDLastFirst: name = QStringLiteral("%1 %2 %3").arg(id, aClient.LastName, aClient.FirstName); break;
    default: name = aClient.Name; break;
    }
    return CleanFileName(name.trimmed());
}

QString ProposedReportFileName(const QString& aClientPart, const QString& aCalculator, const QDate& aDate)
{
    QStringList parts;
    for (const QString& part : {aClientPart.trimmed(), aCalculator.trimmed(),
                                aDate.isValid() ? aDate.toString(QStringLiteral("yyyy-MM-dd")) : QString()})
        if (!part.isEmpty())
            parts << part;
    return CleanFileName(parts.join(QStringLiteral(" - "))).simplified();
}
