#pragma once
// Printers for the print window: the installed printers plus "PDF File",
// a printer that prints through QPrinter into a PDF file, so that Print,
// "Setup Printer" and copies work on a machine without a printer; and a
// report's printer settings text: EncodeINIValue(printer) + "," +
// EncodeINIValue(paper) + "," + orientation (0 portrait, 1 landscape).
#include "platform/report/ReportOrientation.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPrinter;
struct TppPrinterSetup;

// The printer that writes a PDF file.
inline constexpr const char* PdfFilePrinterName = "PDF File";

// The installed printers (sorted) followed by "PDF File".
QStringList ReportPrinterNames();
// The system's default printer; "PDF File" when there is none.
QString DefaultReportPrinterName();
// The paper names a printer offers (sorted); the standard sizes for
// "PDF File" and for a printer that lists none.
QStringList PrinterPaperNames(const QString& aPrinter);
// The printer's current paper ("Letter" for "PDF File").
QString PrinterDefaultPaper(const QString& aPrinter);

QString FormatPrinterSettings(const QString& aPrinter, const QString& aPaper, int aOrientation);
// True only for a well-formed text whose printer is in aPrinterNames and
// whose orientation is 0 or 1; otherwise the out values are the default
// printer, its paper and landscape (1).
bool ParsePrinterSettings(const QString& aSettings, int& aOrientation, QString& aPaper, QString& aPrinter,
                          const QStringList& aPrinterNames, const QString& aDefaultPrinter,
                          const QString& aDefaultPaper);
// The same with the installed printers.
bool ParsePrinterSettings(const QString& aSettings, int& aOrientation, QString& aPaper, QString& aPrinter);

// Points aPrinter at the printer named (a PDF file aPdfFile for "PDF
// File"), sets its paper when the printer knows it, and the orientation
// unless aOrientation is -1. False when the printer is not known.
bool SetUpPrinter(QPrinter& aPrinter, const QString& aPrinterName, const QString& aPaper, int aOrientation,
                  const QString& aPdfFile);
// Applies a settings text (nothing for an empty or malformed one; then
// false).
bool LoadPrinterSettings(QPrinter& aPrinter, const QString& aSettings, const QString& aPdfFile);

// A paper name as a page size (an invalid QPageSize when no standard size
// has that name).
class QPageSize PaperSizeByName(const QString& aPaper);

// Applies a settings text to a report section: its paper and, unless the
// report's orientation is fixed, its orientation; the margins stay. Nothing
// for an empty or malformed text or a printer no longer installed (then
// false).
bool LoadPrinterSettings(TppPrinterSetup& aSetup, const QString& aSettings, bool aFixedOrientation = false,
                         const QStringList& aPrinterNames = ReportPrinterNames());

// A printer's device settings as one line of text: the printer, paper,
// orientation, copies, collation, duplex, colour mode, resolution and paper
// source as "key=value" lines, encoded with EncodeINIValue. Empty means no
// settings.
QString SavePrinterDeviceSettings(const QPrinter& aPrinter);
// Gives a printer the device settings of such a text; unknown keys and bad
// values are skipped. False for an empty text.
bool LoadPrinterDeviceSettings(QPrinter& aPrinter, const QString& aSettings);
// The name a set-up printer answers to ("PDF File" for the PDF printer).
QString PrinterNameOf(const QPrinter& aPrinter);

// A printer for the main printer's setup: the printer named (the default
// one when it is not installed) with the device settings when there are
// some, else only aOrientation (0 portrait, 1 landscape).
std::unique_ptr<QPrinter> CreatePrinterSettings(const QString& aPrinterName, const QString& aSettings,
                                                int aOrientation);
// The printer setup dialog: true when the agent accepted it.
using TPrinterSetupDialog = std::function<bool(QPrinter& aPrinter)>;
// Qt's print dialog, modal.
bool ExecPrinterSetupDialog(QPrinter& aPrinter);
// Shows the dialog on a printer made by CreatePrinterSettings; on OK the
// chosen printer's name and device settings. Nothing changes on Cancel.
bool EditPrinterSettings(const QString& aPrinterName, const QString& aSettings, int aOrientation, QString& aNewSettings,
                         QString& aNewPrinterName, const TPrinterSetupDialog& aDialog);

// The printable height and width, in inches, of a new report on the
// printer given (its paper and orientation, a new report's margins).
void PrintableSize(const QPrinter& aPrinter, double& aHeight, double& aWidth);
// Format("%.2f\"").
QString FormatInches(double aValue);
