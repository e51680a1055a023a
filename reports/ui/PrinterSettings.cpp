/*
 * Turns printer choices into text and back, in two forms: a short one of printer, paper and
 * orientation for a report, and a longer one of key=value lines for a printer's device settings.
 * The short form is checked by ParsePrinterSettings and then applied either to a QPrinter through
 * SetUpPrinter or to a report's page setup. The long form makes a round trip:
 * CreatePrinterSettings builds a printer from it, a dialog changes that printer, and
 * SavePrinterDeviceSettings writes it out again. The PDF printer is recognised by its name alone
 * and handled before the system's printer list is asked.
 */
#include "reports/ui/PrinterSettings.h"

#include "core/NumberRoutines.h"
#include "platform/report/ReportObjects.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Walks Qt's page size ids up to LastPageSize. Custom is skipped because it stands for no
// particular size, and a name shared by two ids is listed once.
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
    // Appended after the sort, so it stays last whatever the installed printers are called.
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
    // A name the system does not know gives an empty QPrinterInfo without sizes, so it ends here
    // too.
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
        // A printer that reports no valid default falls through to Letter, the same answer as for
        // the PDF printer.
        if (size.isValid())
            return size.name();
    }
    return QPageSize::name(QPageSize::Letter);
}

// The orientation is written unchecked; a value other than 0 or 1 is refused only when
// ParsePrinterSettings reads the text back.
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
    // Each refusal leaves through here, so a caller never sees a mixture of parsed and default
    // values.
    auto fail = [&] {
        aPrinter = aDefaultPrinter;
        aPaper = aDefaultPaper;
        aOrientation = 1;
        return false;
    };
    // The texts are encoded, so the commas found are the separators; an
    // empty printer or paper is not a setting.
    const int first = aSettings.indexOf(u',');
    // -1 means there is no comma, 0 that the printer is empty.
    if (first <= 0)
        return fail();
    const QString printer = DecodeINIValue(aSettings.left(first));
    if (!aPrinterNames.contains(printer))
        return fail();
    const QString rest = aSettings.mid(first + 1);
    const int second = rest.indexOf(u',');
    // The same test for the paper, so a text with only one comma is refused as well.
    if (second <= 0)
        return fail();
    const QString paper = DecodeINIValue(rest.left(second));
    const QString orientationText = rest.mid(second + 1).trimmed();
    int orientation = 1;
    // The last field may be empty, but its comma may not be missing. With a printer X, "X,Letter,"
    // gives first = 1, the rest "Letter,", second = 6 and an empty orientation, which is accepted
    // as landscape.
    if (!orientationText.isEmpty())
    {
        bool ok = false;
        orientation = orientationText.toInt(&ok);
        if (!ok)
            return fail();
    }
    // -1, which SetUpPrinter takes as "leave the orientation alone", is not valid in a stored
    // text.
    if (orientation != 0 && orientation != 1)
        return fail();
    // The out values are set only after the last check has passed.
    aPrinter = printer;
    aPaper = paper;
    aOrientation = orientation;
    return true;
}

bool ParsePrinterSettings(const QString& aSettings, int& aOrientation, QString& aPaper, QString& aPrinter)
{
    const QString printer = DefaultReportPrinterName();
    // The fallback paper is asked of the fallback printer, so that the two belong together.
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
        // Tested before anything is set, so an unknown name leaves aPrinter as it was.
        if (!QPrinterInfo::availablePrinterNames().contains(aPrinterName))
            return false;
        aPrinter.setOutputFormat(QPrinter::NativeFormat);
        aPrinter.setPrinterName(aPrinterName);
    }
    // A paper name that no standard size has is passed over: the printer keeps its paper and the
    // result is still true.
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
    // Values outside 0 and 1 change nothing; CreatePrinterSettings passes -1 and settles the
    // orientation afterwards.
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
    // After a failed parse the variables hold the default printer and its paper; returning here
    // keeps those from being applied.
    if (!ParsePrinterSettings(aSettings, orientation, paper, printer))
        return false;
    return SetUpPrinter(aPrinter, printer, paper, orientation, aPdfFile);
}

// Compares the display name exactly, letter case included, and takes the first id that has it.
QPageSize PaperSizeByName(const QString& aPaper)
{
    if (aPaper.isEmpty())
        return QPageSize();
    for (int id = 0; id <= QPageSize::LastPageSize; ++id)
    {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        if (size != QPageSize::Custom && QPageSize::name(size) == aPaper)
            return QPageSize(size);
    }
    return QPageSize();
}

bool LoadPrinterSettings(TppPrinterSetup& aSetup, const QString& aSettings, bool aFixedOrientation,
                         const QStringList& aPrinterNames)
{
    if (aSettings.isEmpty())
        return false;
    int orientation = 1;
    QString paper;
    QString printer;
    // Empty defaults will do, because on failure the parsed values are dropped.
    if (!ParsePrinterSettings(aSettings, orientation, paper, printer, aPrinterNames, QString(), QString()))
        return false;
    // The margins belong to the template: only the paper and the way it
    // lies change.
    const QPageSize size = PaperSizeByName(paper);
    // An unknown paper keeps the section's own measures, while the orientation below is still
    // applied.
    if (size.isValid())
    {
        // These are the measures of the upright sheet: Letter gives 8.5 by 11 even for a landscape
        // text, since the orientation has a field of its own.
        const QSizeF inches = size.size(QPageSize::Inch);
        aSetup.PaperName = paper;
        aSetup.PaperWidth = inches.width();
        aSetup.PaperHeight = inches.height();
    }
    if (!aFixedOrientation)
        aSetup.Orientation = orientation == 1 ? poLandscape : poPortrait;
    return true;
}

namespace {

// Saving and loading share these keys. They are part of stored texts: after renaming one, the
// value in an older text would be skipped as an unknown key.
const QLatin1String KeyPrinter("Printer");
const QLatin1String KeyPaper("Paper");
const QLatin1String KeyPaperPoints("PaperPoints");
const QLatin1String KeyOrientation("Orientation");
const QLatin1String KeyCopies("Copies");
const QLatin1String KeyCollate("Collate");
const QLatin1String KeyDuplex("Duplex");
const QLatin1String KeyColor("Color");
const QLatin1String KeyResolution("Resolution");
const QLatin1String KeyPaperSource("PaperSource");

// Searches by Qt's key of a size, the counterpart of what SavePrinterDeviceSettings writes, and
// not by the display name used in the short settings text.
QPageSize PageSizeByKey(const QString& aKey)
{
    for (int id = 0; id <= QPageSize::LastPageSize; ++id)
    {
        const auto size = static_cast<QPageSize::PageSizeId>(id);
        if (size != QPageSize::Custom && QPageSize::key(size) == aKey)
            return QPageSize(size);
    }
    return QPageSize();
}

}   // namespace

QString PrinterNameOf(const QPrinter& aPrinter)
{
    // A printer without a name counts as the PDF printer too, so the result is never empty.
    if (aPrinter.outputFormat() == QPrinter::PdfFormat || aPrinter.printerName().isEmpty())
        return QString::fromLatin1(PdfFilePrinterName);
    return aPrinter.printerName();
}

QString SavePrinterDeviceSettings(const QPrinter& aPrinter)
{
    QStringList lines;
    auto add = [&](QLatin1String aKey, const QString& aValue) { lines << QString(aKey) + u'=' + aValue; };
    // LoadPrinterDeviceSettings does not apply this line. Whoever stores the text has to keep the
    // printer's name beside it, as EditPrinterSettings does with its second out value.
    add(KeyPrinter, PrinterNameOf(aPrinter));
    const QPageSize size = aPrinter.pageLayout().pageSize();
    // A custom size has no key by which it could be found again, so its measures in points are
    // stored instead, for example 300x400.
    if (size.id() != QPageSize::Custom)
        add(KeyPaper, QPageSize::key(size.id()));
    else
        add(KeyPaperPoints, QStringLiteral("%1x%2").arg(size.sizePoints().width()).arg(size.sizePoints().height()));
    add(KeyOrientation, QString::number(aPrinter.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0));
    add(KeyCopies, QString::number(aPrinter.copyCount()));
    add(KeyCollate, QString::number(aPrinter.collateCopies() ? 1 : 0));
    add(KeyDuplex, QString::number(int(aPrinter.duplex())));
    add(KeyColor, QString::number(aPrinter.colorMode() == QPrinter::Color ? 1 : 0));
    add(KeyResolution, QString::number(aPrinter.resolution()));
    add(KeyPaperSource, QString::number(int(aPrinter.paperSource())));
    return EncodeINIValue(lines.join(u'\n'));
}

// Applies the lines in their order to a printer that is already chosen. What the text does not
// mention, or gives with a value out of range, stays as the printer has it; "Copies=0", for
// example, changes nothing.
bool LoadPrinterDeviceSettings(QPrinter& aPrinter, const QString& aSettings)
{
    if (aSettings.isEmpty())
        return false;
    const QStringList lines = DecodeINIValue(aSettings).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines)
    {
        const int eq = line.indexOf(u'=');
        // Skips a line without "=" and one with nothing before it.
        if (eq <= 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        bool ok = false;
        // Converted once for all numeric keys. The two paper keys are handled before the test of
        // ok, because their values are not plain numbers and would be skipped by it.
        const int number = value.toInt(&ok);
        if (key == KeyPaper)
        {
            if (const QPageSize size = PageSizeByKey(value); size.isValid())
                aPrinter.setPageSize(size);
        }
        else if (key == KeyPaperPoints)
        {
            const QStringList wh = value.split(u'x');
            bool okW = false;
            bool okH = false;
            const int w = wh.value(0).toInt(&okW);
            const int h = wh.value(1).toInt(&okH);
            // "300x400" gives w = 300 and h = 400. For "300" alone value(1) is an empty text, okH
            // stays false and the paper is kept. ExactMatch keeps Qt from replacing the stored
            // measures with a standard size that is merely close.
            if (okW && okH && w > 0 && h > 0)
                aPrinter.setPageSize(QPageSize(QSize(w, h), QString(), QPageSize::ExactMatch));
        }
        else if (!ok)
            continue;
        else if (key == KeyOrientation && (number == 0 || number == 1))
            aPrinter.setPageOrientation(number == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
        else if (key == KeyCopies && number >= 1)
            aPrinter.setCopyCount(number);
        else if (key == KeyCollate)
            aPrinter.setCollateCopies(number != 0);
        else if (key == KeyDuplex && number >= QPrinter::DuplexNone && number <= QPrinter::DuplexShortSide)
            aPrinter.setDuplex(static_cast<QPrinter::DuplexMode>(number));
        else if (key == KeyColor)
            aPrinter.setColorMode(number != 0 ? QPrinter::Color : QPrinter::GrayScale);
        else if (key == KeyResolution && number > 0)
            aPrinter.setResolution(number);
        else if (key == KeyPaperSource && number >= 0 && number <= QPrinter::LastPaperSource)
            aPrinter.setPaperSource(static_cast<QPrinter::PaperSource>(number));
    }
    // True for every text that is not empty, even if none of its lines could be used.
    return true;
}

std::unique_ptr<QPrinter> CreatePrinterSettings(const QString& aPrinterName, const QString& aSettings, int aOrientation)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // Only the device is chosen here: the empty paper and -1 leave paper and orientation
    // untouched. An empty or unknown name leads to the default printer.
    if (aPrinterName.isEmpty() || !SetUpPrinter(*printer, aPrinterName, QString(), -1, QString()))
        SetUpPrinter(*printer, DefaultReportPrinterName(), QString(), -1, QString());
    // aOrientation counts only when there is no device text, since a text brings its own. Any
    // value but 0 means landscape.
    if (!LoadPrinterDeviceSettings(*printer, aSettings))
        printer->setPageOrientation(aOrientation == 0 ? QPageLayout::Portrait : QPageLayout::Landscape);
    return printer;
}

bool ExecPrinterSetupDialog(QPrinter& aPrinter)
{
    QPrintDialog dialog(&aPrinter);
    dialog.setWindowTitle(QStringLiteral("Setup Printer"));
    // Print to file and page range are choices for a single print job; SavePrinterDeviceSettings
    // stores neither.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    return dialog.exec() == QDialog::Accepted;
}

bool EditPrinterSettings(const QString& aPrinterName, const QString& aSettings, int aOrientation, QString& aNewSettings,
                         QString& aNewPrinterName, const TPrinterSetupDialog& aDialog)
{
    const std::unique_ptr<QPrinter> printer = CreatePrinterSettings(aPrinterName, aSettings, aOrientation);
    // An empty std::function is treated like Cancel; calling it would throw.
    if (!aDialog || !aDialog(*printer))
        return false;
    aNewPrinterName = PrinterNameOf(*printer);
    aNewSettings = SavePrinterDeviceSettings(*printer);
    return true;
}

void PrintableSize(const QPrinter& aPrinter, double& aHeight, double& aWidth)
{
    TppPrinterSetup setup;
    const QSizeF inches = aPrinter.pageLayout().pageSize().size(QPageSize::Inch);
    // Without a usable size the paper measures that a new TppPrinterSetup starts with stay in
    // force.
    if (inches.width() > 0 && inches.height() > 0)
    {
        setup.PaperWidth = inches.width();
        setup.PaperHeight = inches.height();
    }
    setup.Orientation = aPrinter.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape : poPortrait;
    // The margins subtracted are those of the fresh setup, not the ones in the printer's page
    // layout.
    aHeight = setup.PageHeight() - setup.MarginTop - setup.MarginBottom;
    aWidth = setup.PageWidth() - setup.MarginLeft - setup.MarginRight;
}

QString FormatInches(double aValue)
{
    // 8.5 becomes 8.50 followed by the inch mark.
    return QString::asprintf("%.2f\"", aValue);
}
