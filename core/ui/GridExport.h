#pragma once
// Export of a grid's data to a file: a native Excel workbook (.xls), an
// HTML table, an Excel XML spreadsheet or tab-separated text. The grid is
// its item model: every row is written, the rows below a group row (a tree
// model's children) follow it as if expanded. The first line holds the
// column captions. Numbers (a number in the edit role) are written as
// numbers where the format has them; everything else as its display text.
#include "core/types/Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QAbstractItemModel;

// A grid export that could not be written; the message says why.
PELX_DECLARE_EXCEPTION(EGridExportError, Exception)

enum TGridExportFormat { gefExcel = 0, gefHTML = 1, gefXML = 2, gefText = 3 };

// The extension the export gives the file: "xls", "html", "xml", "txt".
QString GridExportExtension(TGridExportFormat aFormat);

// Writes the columns aColumns of aModel (in that order; all when empty)
// to aFileName. Raises EGridExportError when the file cannot be written or
// the grid does not fit the format (an Excel sheet takes 65,536 rows and
// 256 columns); no file is left behind then.
void ExportGridData(const QAbstractItemModel& aModel, const QList<int>& aColumns, const QString& aFileName,
                    TGridExportFormat aFormat, const QString& aTitle = QString());

// One cell of an exported sheet.
struct TGridExportCell
{
    bool IsNumber = false;
    double Number = 0;
    QString Text;
};
using TGridExportRow = QList<TGridExportCell>;

// The bytes of a native Excel workbook (a compound file holding one
// worksheet "Sheet1") with these rows; texts longer than 255 characters are
// cut there, as the cell record allows no more.
QByteArray BuildExcelWorkbook(const QList<TGridExportRow>& aRows);
