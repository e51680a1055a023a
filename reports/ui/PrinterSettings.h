#pragma once
// Printers for the print window: the installed printers plus "PDF File",
// a printer that prints through QPrinter into a PDF file, so that Print,
// "Setup Printer" and copies work on a machine without a printer; and a
// report's printer settings text: EncodeINIValue(printer) + "," +
// EncodeINIValue(paper) + "," + orientation (0 portrait, 1 landscape).
#include "platform/report/ReportOrientation.h"

#include <QString>
#include <QStringList>

class QPrinter;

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
