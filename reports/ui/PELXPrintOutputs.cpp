#include "reports/ui/PELXPrintOutputs.h"

#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportPdf.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QSaveFile>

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

void TPrintOutputs::SetArchive(const TReportDocument& aDocument)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    aDocument.SaveToStream(buffer);
    FArchive = buffer.data();
    FPdf.clear();
}

void TPrintOutputs::SetArchiveBytes(const QByteArray& aArchive)
{
    FArchive = aArchive;
    FPdf.clear();
}

void TPrintOutputs::ResetArchive()
{
    FArchive.clear();
    FPdf.clear();
}

void TPrintOutputs::RenderPdf(const QString& aTitle, const QString& aAuthor, const QString& aSubject,
                              const QString& aKeywords)
{
    FPdf.clear();
    if (FArchive.isEmpty())
        return;
    TReportDocument document = LoadArchive(FArchive);
    document.SetTitle(aTitle);
    document.SetAuthor(aAuthor);
    document.SetSubject(aSubject);
    document.SetKeywords(aKeywords);
    FPdf = ReportPdfBytes(document);
}

void TPrintOutputs::SavePdfFile(const QString& aPath) const
{
    QSaveFile file(aPath);
    if (!file.open(QIODevice::WriteOnly))
        throw EPrintOutputError(
            QStringLiteral("The report cannot be saved as \"%1\": %2").arg(aPath, file.errorString()));
    if (file.write(FPdf) != FPdf.size() || !file.commit())
    {
        const QString error = file.errorString();
        file.cancelWriting();
        throw EPrintOutputError(QStringLiteral("The report cannot be saved as \"%1\": %2").arg(aPath, error));
    }
}

void TPrintOutputs::PrintArchive(QPrinter& aPrinter, int aCopies) const
{
    if (FArchive.isEmpty())
        return;
    const TReportDocument document = LoadArchive(FArchive);
    if (document.PageCount() == 0)
        return;
    auto layoutFor = [&](int aPage) {
        const QSizeF size = document.Page(aPage).Size();
        const bool landscape = size.width() > size.height();
        const QSizeF portrait = landscape ? size.transposed() : size;
        return QPageLayout(QPageSize(portrait, QPageSize::Point),
                           landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    };
    aPrinter.setFullPage(true);
    aPrinter.setPageLayout(layoutFor(0));
    QPainter painter;
    if (!painter.begin(&aPrinter))
        throw EPrintOutputError(QStringLiteral("The printer \"%1\" cannot be started.")
                                    .arg(aPrinter.outputFormat() == QPrinter::PdfFormat ? aPrinter.outputFileName()
                                                                                        : aPrinter.printerName()));
    const int copies = qMax(1, aCopies);
    bool first = true;
    for (int copy = 0; copy < copies; ++copy)
        for (int page = 0; page < document.PageCount(); ++page)
        {
            if (!first)
            {
                aPrinter.setPageLayout(layoutFor(page));
                aPrinter.newPage();
            }
            first = false;
            document.PaintPage(page, painter);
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
