#include "reports/ui/PrinterSettings.h"

#include "core/NumberRoutines.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

QStringList StandardPaperNames()
{
    QStringList names;
    for (int id = 0; id <= QPageSize::LastPageSize; ++id)
    {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        if (size == QPageSize::Custom)
            continue;
        const QString name = QPageSize::name(size);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

bool IsPdfPrinter(const QString& aPrinter)
{
    return aPrinter == QLatin1String(PdfFilePrinterName);
}

}   // namespace

QStringList ReportPrinterNames()
{
    QStringList names = QPrinterInfo::availablePrinterNames();
    names.sort(Qt::CaseInsensitive);
    names << QString::fromLatin1(PdfFilePrinterName);
    return names;
}

QString DefaultReportPrinterName()
{
    const QString name = QPrinterInfo::defaultPrinterName();
    return name.isEmpty() ? QString::fromLatin1(PdfFilePrinterName) : name;
}

QStringList PrinterPaperNames(const QString& aPrinter)
{
    if (IsPdfPrinter(aPrinter))
        return StandardPaperNames();
    QStringList names;
    for (const QPageSize& size : QPrinterInfo::printerInfo(aPrinter).supportedPageSizes())
        if (!names.contains(size.name()))
            names << size.name();
    if (names.isEmpty())
        return StandardPaperNames();
    names.sort(Qt::CaseInsensitive);
    return names;
}

QString PrinterDefaultPaper(const QString& aPrinter)
{
    if (!IsPdfPrinter(aPrinter))
    {
        const QPageSize size = QPrinterInfo::printerInfo(aPrinter).defaultPageSize();
        if (size.isValid())
            return size.name();
    }
    return QPageSize::name(QPageSize::Letter);
}

QString FormatPrinterSettings(const QString& aPrinter, const QString& aPaper, int aOrientation)
{
    // Joined, not formatted: the encoded texts hold "%" signs that a second
    // arg() would read as place markers.
    return EncodeINIValue(aPrinter) + u',' + EncodeINIValue(aPaper) + u',' + QString::number(aOrientation);
}

bool ParsePrinterSettings(const QString& aSettings, int& aOrientation, QString& aPaper, QString& aPrinter,
                          const QStringList& aPrinterNames, const QString& aDefaultPrinter,
                          const QString& aDefaultPaper)
{
    auto fail = [&] {
        aPrinter = aDefaultPrinter;
        aPaper = aDefaultPaper;
        aOrientation = 1;
        return false;
    };
    // The texts are encoded, so the commas found are the separators; an
    // empty printer or paper is not a setting.
    const int first = aSettings.indexOf(u',');
    if (first <= 0)
        return fail();
    const QString printer = DecodeINIValue(aSettings.left(first));
    if (!aPrinterNames.contains(printer))
        return fail();
    const QString rest = aSettings.mid(first + 1);
    const int second = rest.indexOf(u',');
    if (second <= 0)
        return fail();
    const QString paper = DecodeINIValue(rest.left(second));
    const QString orientationText = rest.mid(second + 1).trimmed();
    int orientation = 1;
    if (!orientationText.isEmpty())
    {
        bool ok = false;
        orientation = orientationText.toInt(&ok);
        if (!ok)
            return fail();
    }
    if (orientation != 0 && orientation != 1)
        return fail();
    aPrinter = printer;
    aPaper = paper;
    aOrientation = orientation;
    return true;
}

bool ParsePrinterSettings(const QString& aSettings, int& aOrientation, QString& aPaper, QString& aPrinter)
{
    const QString printer = DefaultReportPrinterName();
    return ParsePrinterSettings(aSettings, aOrientation, aPaper, aPrinter, ReportPrinterNames(), printer,
                                PrinterDefaultPaper(printer));
}

bool SetUpPrinter(QPrinter& aPrinter, const QString& aPrinterName, const QString& aPaper, int aOrientation,
                  const QString& aPdfFile)
{
    if (IsPdfPrinter(aPrinterName))
    {
        aPrinter.setOutputFormat(QPrinter::PdfFormat);
        aPrinter.setOutputFileName(aPdfFile);
    }
    else
    {
        if (!QPrinterInfo::availablePrinterNames().contains(aPrinterName))
            return false;
        aPrinter.setOutputFormat(QPrinter::NativeFormat);
        aPrinter.setPrinterName(aPrinterName);
    }
    if (!aPaper.isEmpty())
        for (int id = 0; id <= QPageSize::LastPageSize; ++id)
        {
            const auto size = static_cast<QPageSize::PageSizeId>(id);
            if (size != QPageSize::Custom && QPageSize::name(size) == aPaper)
            {
                aPrinter.setPageSize(QPageSize(size));
                break;
            }
        }
    if (aOrientation == 0 || aOrientation == 1)
        aPrinter.setPageOrientation(aOrientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
    return true;
}

bool LoadPrinterSettings(QPrinter& aPrinter, const QString& aSettings, const QString& aPdfFile)
{
    if (aSettings.isEmpty())
        return false;
    int orientation = 1;
    QString paper;
    QString printer;
    if (!ParsePrinterSettings(aSettings, orientation, paper, printer))
        return false;
    return SetUpPrinter(aPrinter, printer, paper, orientation, aPdfFile);
}
