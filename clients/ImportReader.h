#pragma once
// Reading the source file of the client data import into the row model:
// delimited and fixed-width text (UTF-8 with or without a byte-order mark,
// or Windows-1252) and the first worksheet of an .xlsx workbook, read by our
// own reader over libzip and Qt's XML stream reader, or of an Excel 97-2003
// (.xls) workbook, read through libfreexl. The file is outside
// input: every fault gives a message or a line in the read notes, and
// nothing here touches the database.
//
//     TImportReadCallbacks cb;
//     cb.Progress = [&](int aDone, int aTotal) { return !window.Aborted(); };
//     cb.AskContinue = [&](const QString& aMessage) { return ui.YesNo(aMessage); };
//     QString error;
//     if (!LoadImportData(settings, rows, employerPayPerYear, cb, error))
//         ui.ShowError(error);
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "core/types/DateTime.h"

class TImportRowModel;
class TSMImportSettings;
class TSMIImportDataConfig;

// The cells of the source as text, before any conversion.
class TImportSourceTable
{
public:
    QStringList Captions;               // the field-name row's cells (empty without one)
    std::vector<QStringList> Rows;      // the data rows, from the first data row
    std::vector<int> LineNumbers;       // each data row's row number in the file (from 1)
    QStringList Notes;                  // what the reader had to repair or drop
    int ExpectedColumns = 0;
    int SheetCount = 0;                 // a workbook's sheets (only the first is read); 0 for text
};

// Limits a hostile file cannot pass.
inline constexpr qint64 MaxImportTextBytes = 256LL * 1024 * 1024;
inline constexpr qint64 MaxWorkbookEntryBytes = 128LL * 1024 * 1024;
inline constexpr int MaxImportColumns = 16384;

// Reads the source of aSettings (text or worksheet); false with aError when
// it cannot be read at all.
bool ReadImportSource(const TSMImportSettings& aSettings, TImportSourceTable& aTable, QString& aError);
bool ReadTextSource(const TSMImportSettings& aSettings, TImportSourceTable& aTable, QString& aError);
bool ReadWorkbookSource(const TSMImportSettings& aSettings, TImportSourceTable& aTable, QString& aError,
                        qint64 aEntryLimit = MaxWorkbookEntryBytes);

// Up to 20 data lines of a text file as they stand (after decoding), and the
// field-name row's text into TextFileSettings.FirstRowCaptions.
bool ReadTextSample(TSMImportSettings& aSettings, QStringList& aLines, QString& aError);

// The column of the source that an association's source name designates:
// "Field N" (from 1), a fixed-width range "TextA-B", a worksheet column
// letter, or a caption of the field-name row (any case); -1 when none.
int SourceColumnIndex(const TSMImportSettings& aSettings, const TImportSourceTable& aTable, const QString& aSource);
// The letters of a worksheet column (0 = "A").
QString WorksheetColumnName(int aIndex);

// Values of the file's text, by the data formats of the settings. Numbers
// may carry the currency symbol, thousand separators, blanks, a trailing
// "%" or parentheses for a negative amount; "#DIV/0!" reads as 0.
bool ParseImportNumber(const QString& aText, const TSMIImportDataConfig& aConfig, double& aValue);
// Dates in the settings' order with any of "/", "-", "." between the parts,
// ISO "yyyy-mm-dd" and, for a worksheet, the day number of the cell.
bool ParseImportDate(const QString& aText, const TSMIImportDataConfig& aConfig, bool aWorksheet, TDateTime& aValue);

class TImportReadCallbacks
{
public:
    // Rows done and rows in all; false stops the read (cancelled).
    std::function<bool(int aDone, int aTotal)> Progress;
    // A value that cannot be stored: true goes on with the other rows.
    std::function<bool(const QString& aMessage)> AskContinue;
};

// Fills the row model from the source: the associated columns, the default
// values on every row, the conversions. True when the whole file was read;
// else false with the message (the rows read so far stay).
bool LoadImportData(const TSMImportSettings& aSettings, TImportRowModel& aRows, int aEmployerPayPerYear,
                    const TImportReadCallbacks& aCallbacks, QString& aErrorMsg, QStringList* aNotes = nullptr);
