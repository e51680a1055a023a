/*
 * Reads a client list from a text file, an .xlsx workbook or an old .xls workbook and turns it
 * into typed import rows. Each reader first produces plain records of strings; TakeRows then picks
 * captions and data rows from them into a TImportSourceTable, so later steps need not know the
 * source. LoadImportData drives the whole path: it reads the source, resolves the configured
 * columns, converts each cell and appends the rows. Failures come back as false with a message in
 * aError, while repairs that let the reading go on are collected as notes in the table.
 */
#include "clients/ImportReader.h"

#include "clients/ImportRows.h"
#include "clients/ImportSettings.h"
#include "core/types/AnsiText.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <freexl.h>
#include <zip.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace {

// The list can grow to 26 entries through AddReadNote: 25 real notes and one closing line.
constexpr int MaxReadNotes = 25;

// The closing line is added when exactly 25 notes are present. It raises the size to 26, so later
// calls match neither branch and add nothing.
void AddReadNote(TImportSourceTable& aTable, const QString& aNote)
{
    if (aTable.Notes.size() < MaxReadNotes)
        aTable.Notes << aNote;
    else if (aTable.Notes.size() == MaxReadNotes)
        aTable.Notes << QStringLiteral("Further repairs of the file are not listed.");
}

// The whole file, refusing one that is too large or that changes while read.
bool ReadWholeFile(const QString& aFileName, qint64 aLimit, QByteArray& aBytes, QString& aError)
{
    const QFileInfo before(aFileName);
    if (!before.exists() || !before.isFile())
    {
        aError = QStringLiteral("The file \"%1\" does not exist.").arg(aFileName);
        return false;
    }
    // The size is tested before the file is opened, so an oversized file costs no memory.
    if (before.size() > aLimit)
    {
        aError = QStringLiteral("The file \"%1\" is larger than %2 MB and is not read.")
                     .arg(aFileName)
                     .arg(aLimit / (1024 * 1024));
        return false;
    }
    QFile f(aFileName);
    if (!f.open(QIODevice::ReadOnly))
    {
        aError = QStringLiteral("The file \"%1\" cannot be opened: %2").arg(aFileName, f.errorString());
        return false;
    }
    // Asking for one byte more than the limit lets a file that grew past it after the size test
    // show up as a length mismatch below.
    aBytes = f.read(aLimit + 1);
    f.close();
    const QFileInfo after(aFileName);
    // Three signs of a concurrent writer are compared: the bytes received, the size now and the
    // time of the last change. A rewrite of equal length is noticed only through the time.
    if (aBytes.size() != before.size() || after.size() != before.size() ||
        after.lastModified() != before.lastModified())
    {
        aError = QStringLiteral("The file \"%1\" changed while it was read. Close the program that writes it and "
                                "read it again.")
                     .arg(aFileName);
        return false;
    }
    return true;
}

// UTF-8 (with or without its mark) when the bytes are valid UTF-8, else the
// Western Windows code page.
QString DecodeText(QByteArray aBytes, TImportSourceTable& aTable)
{
    // The count is taken before the removal because the note needs it, and the NULs go first so
    // that neither the mark test nor the decoder meets them.
    const qsizetype nuls = aBytes.count('\0');
    if (nuls > 0)
    {
        aBytes.replace(QByteArray(1, '\0'), QByteArray());
        AddReadNote(aTable, QStringLiteral("%1 NUL character(s) were removed from the file.").arg(nuls));
    }
    // With the mark present the text is taken as UTF-8 without the validity test that follows, so
    // the fallback to the Windows code page applies only to files without a mark.
    if (aBytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(aBytes.constData() + 3, aBytes.size() - 3);
    // Stateless makes a multi-byte sequence cut off at the end of the data count as an error
    // instead of being held back for a next call, so such a file also goes to the fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(aBytes);
    if (!utf8.hasError())
        return text;
    return AnsiToString(aBytes);
}

// Splits the text into records of fields: the qualifier encloses fields
// that hold delimiters, line ends or doubled qualifiers. Records end at CR
// LF, a lone CR or a lone LF.
std::vector<QStringList> SplitDelimited(const QString& aText, QChar aDelimiter, QChar aQualifier, int aMaxRecords)
{
    std::vector<QStringList> records;
    QStringList fields;
    QString field;
    bool quoted = false;
    // Remembers that the current field had a qualifier. This keeps an empty quoted field from
    // being overlooked at the end of the text, and stops a second qualifier in the same field from
    // opening a new quoted part.
    bool wasQuoted = false;
    const qsizetype n = aText.size();
    auto endField = [&] {
        fields << field;
        field.clear();
        wasQuoted = false;
    };
    // Closes the pending field first, so a blank line still yields a record with one empty field
    // and the record numbers keep in step with the rows.
    auto endRecord = [&] {
        endField();
        records.push_back(fields);
        fields.clear();
    };
    for (qsizetype i = 0; i < n; ++i)
    {
        const QChar c = aText[i];
        if (quoted)
        {
            if (c == aQualifier)
            {
                // Inside quotes a doubled qualifier stands for one literal character: "a""b" gives
                // a"b. The extra step over the second one keeps it from being taken as the closing
                // qualifier.
                if (i + 1 < n && aText[i + 1] == aQualifier)
                {
                    field += c;
                    ++i;
                }
                else
                    quoted = false;
            }
            else
                field += c;
            continue;
        }
        // A qualifier opens quoting only while the field is still blank, so in 5" pipe the mark
        // stays part of the text. Blanks before an opening qualifier are dropped by the clear
        // below.
        if (!aQualifier.isNull() && c == aQualifier && field.trimmed().isEmpty() && !wasQuoted)
        {
            field.clear();
            quoted = true;
            wasQuoted = true;
        }
        else if (c == aDelimiter)
            endField();
        else if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
        {
            // The LF of a CR LF pair is skipped here; otherwise each Windows line end would
            // produce an additional blank record.
            if (c == QLatin1Char('\r') && i + 1 < n && aText[i + 1] == QLatin1Char('\n'))
                ++i;
            endRecord();
            // A limit of 0 means all records.
            if (aMaxRecords > 0 && int(records.size()) >= aMaxRecords)
                return records;
        }
        else
            field += c;
    }
    // Stores a last record that has no line end, including one whose only field is an empty quoted
    // one. A text that ends with a line end adds nothing here. An unclosed qualifier lets its
    // field run to the end of the text, and that field is stored here too.
    if (!field.isEmpty() || !fields.isEmpty() || wasQuoted)
        endRecord();
    return records;
}

QStringList SplitLines(const QString& aText)
{
    // CR LF stands first in the pattern because alternatives are tried from left to right; with
    // the lone CR first, one Windows line end would split twice.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\r|\n"));
    QStringList lines = aText.split(lineEnd);
    // A closing line end leaves one empty piece after the split, and only that piece is dropped:
    // "a\nb\n" gives two lines. Empty text gives no lines.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QStringList SplitFixed(const QString& aLine, const QVector<int>& aBreaks)
{
    // The breaks are end positions counted from 0. Breaks 5 and 12 give characters 0 to 4 and 5 to
    // 11, and whatever follows the last break is left out.
    QStringList cells;
    int start = 0;
    for (int end : aBreaks)
    {
        // A break that does not advance still yields an empty cell, so there is one cell for each
        // break and SourceColumnIndex can use a break's position as the column index.
        cells << (end > start ? aLine.mid(start, end - start) : QString());
        start = std::max(start, end);
    }
    return cells;
}

QString TrimCell(const QString& aCell, TSMTrimSpaces aTrim)
{
    // The one-sided cases use the same isSpace test as trimmed(), so tabs and non-breaking spaces
    // are removed as well. Any other setting leaves the cell as it is.
    switch (aTrim)
    {
    case tsTrimRight:
    {
        qsizetype e = aCell.size();
        while (e > 0 && aCell[e - 1].isSpace())
            --e;
        return aCell.left(e);
    }
    case tsTrimLeft:
    {
        qsizetype b = 0;
        while (b < aCell.size() && aCell[b].isSpace())
            ++b;
        return aCell.mid(b);
    }
    case tsTrimLeftRight: return aCell.trimmed();
    default: return aCell;
    }
}

// Keeps the rows from the first to the last data row, captions from the
// field-name row, and notes rows whose column count differs.
void TakeRows(const TSMImportSettings& aSettings, std::vector<QStringList>&& aRecords, TImportSourceTable& aTable)
{
    const TSMIImportDataConfig& d = aSettings.DataConfig;
    const TSMTrimSpaces trim = aSettings.TextFileSettings.TrimSpaces;
    // Row numbers in the settings start at 1. A field-name row of 0 or one past the end of the
    // file leaves the captions empty, and columns can then be found only by position.
    if (d.FieldNameRow >= 1 && d.FieldNameRow <= int(aRecords.size()))
        for (const QString& c : aRecords[size_t(d.FieldNameRow - 1)])
            aTable.Captions << c.trimmed();
    const int first = std::max(1, d.FirstDataRow);
    // A last row of 0 or less means up to the end of the file; a larger number than the file has
    // is cut to its size, which keeps the index in the loop within the records.
    const int last = d.LastDataRow > 0 ? std::min<int>(d.LastDataRow, int(aRecords.size())) : int(aRecords.size());
    // The expected width comes from the captions, or without them from the first data row that is
    // not blank.
    int expected = int(aTable.Captions.size());
    for (int r = first; r <= last; ++r)
    {
        // The caption row may lie inside the data range, for example when both settings name row
        // 1, and must not be imported as a client.
        if (r == d.FieldNameRow)
            continue;
        QStringList& cells = aRecords[size_t(r - 1)];
        // Also true for a record without cells, which is what ReadSheet leaves for a row missing
        // from the sheet.
        const bool empty = std::all_of(cells.begin(), cells.end(), [](const QString& c) { return c.trimmed().isEmpty(); });
        if (empty)
            continue;
        // The row is cut before its width is compared, so the comparison below sees the shortened
        // row. The note is written first because it reports the full width.
        if (cells.size() > MaxImportColumns)
        {
            AddReadNote(aTable, QStringLiteral("Row %1 has %2 columns; only the first %3 are read.")
                                    .arg(r)
                                    .arg(cells.size())
                                    .arg(MaxImportColumns));
            cells = cells.mid(0, MaxImportColumns);
        }
        if (expected == 0)
            expected = int(cells.size());
        else if (cells.size() != expected)
            AddReadNote(aTable, QStringLiteral("Row %1 has %2 columns where %3 were expected; missing columns are "
                                               "read as empty.")
                                    .arg(r)
                                    .arg(cells.size())
                                    .arg(expected));
        for (QString& c : cells)
            c = TrimCell(c, trim);
        // Rows and LineNumbers grow together. Blank rows are left out of both, so LineNumbers is
        // the only way back from an index in Rows to the row number in the file.
        aTable.Rows.push_back(std::move(cells));
        aTable.LineNumbers.push_back(r);
    }
    aTable.ExpectedColumns = expected;
}

// --- worksheets -------------------------------------------------------------

struct TZipCloser
{
    // Closes the archive without writing anything back to the workbook.
    void operator()(zip_t* aZip) const { zip_discard(aZip); }
};

// Accepts only relative names that stay below the archive's root. The name is split at both kinds
// of slash and whole parts are compared, so "xl/../../a" is refused while "xl/a..b.xml" passes.
bool SafeEntryName(const QString& aName)
{
    if (aName.startsWith(QLatin1Char('/')) || aName.startsWith(QLatin1Char('\\')) || aName.contains(QLatin1Char(':')))
        return false;
    const QStringList parts = QString(aName).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    return !parts.contains(QStringLiteral(".."));
}

// An entry of the workbook, at most MaxWorkbookEntryBytes however large its
// header claims it is; an empty array and false when missing.
bool ReadEntry(zip_t* aZip, const QString& aName, QByteArray& aBytes, QString& aError, qint64 aLimit)
{
    const QByteArray name = aName.toUtf8();
    // Returning false with aError still empty is how a part that cannot be opened is told apart
    // from one that is damaged or too large. Callers test aError for this, so it has to be empty
    // on entry.
    zip_file_t* f = zip_fopen(aZip, name.constData(), 0);
    if (!f)
        return false;
    aBytes.clear();
    char buffer[65536];
    while (true)
    {
        const zip_int64_t got = zip_fread(f, buffer, sizeof buffer);
        if (got < 0)
        {
            aError = QStringLiteral("The workbook is damaged: its part \"%1\" cannot be read.").arg(aName);
            zip_fclose(f);
            return false;
        }
        if (got == 0)
            break;
        // The bytes really unpacked are counted, and the test comes before the append, so the
        // array does not grow past the caller's aLimit.
        if (aBytes.size() + got > aLimit)
        {
            aError = QStringLiteral("The workbook's part \"%1\" unpacks to more than %2 bytes; it is not read.")
                         .arg(aName)
                         .arg(aLimit);
            zip_fclose(f);
            return false;
        }
        aBytes.append(buffer, qsizetype(got));
    }
    zip_fclose(f);
    return true;
}

// Reads the XML of one part; refuses document type declarations (they carry
// entity definitions) and reports malformed XML.
class TPartReader
{
public:
    TPartReader(const QByteArray& aBytes, const QString& aPart) : FXml(aBytes), FPart(aPart) {}
    QXmlStreamReader& Xml() { return FXml; }
    bool Next()
    {
        // A false result means the end, an XML error or a refused declaration. Callers loop until
        // false and then ask Failed which of these it was.
        if (FXml.atEnd())
            return false;
        FXml.readNext();
        if (FXml.tokenType() == QXmlStreamReader::DTD)
        {
            FError = QStringLiteral("The workbook's part \"%1\" declares a document type; it is not read.").arg(FPart);
            return false;
        }
        return !FXml.hasError();
    }
    bool Failed(QString& aError) const
    {
        // The refusal of a declaration comes first because the XML reader itself has no error in
        // that case. The text must be empty on entry, as a message left from before would count as
        // a failure here.
        if (!FError.isEmpty())
            aError = FError;
        else if (FXml.hasError() && FXml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
            aError = QStringLiteral("The workbook's part \"%1\" is not well-formed XML (%2, line %3).")
                         .arg(FPart, FXml.errorString())
                         .arg(FXml.lineNumber());
        else if (FXml.hasError())
            aError = QStringLiteral("The workbook's part \"%1\" ends early; the file is truncated.").arg(FPart);
        return !aError.isEmpty();
    }

private:
    QXmlStreamReader FXml;
    QString FPart;
    QString FError;
};

// Reads the leading capital letters of a cell reference as a number in base 26 without a zero and
// returns the index from 0. "AB12" gives 1 * 26 + 2 = 28, so 27. No letters or more than three
// give -1; what follows the letters is not looked at.
int ColumnOfReference(QStringView aRef)
{
    int col = 0;
    int letters = 0;
    for (QChar c : aRef)
    {
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        {
            col = col * 26 + (c.unicode() - 'A' + 1);
            if (++letters > 3)
                return -1;
        }
        else
            break;
    }
    return letters == 0 ? -1 : col - 1;
}

bool FirstSheetPart(zip_t* aZip, QString& aPart, int& aSheets, QString& aError, qint64 aLimit)
{
    aSheets = 0;
    QByteArray workbook;
    QByteArray rels;
    // This name is kept when the workbook has no relationship part or when the sheet's id is not
    // found there.
    aPart = QStringLiteral("xl/worksheets/sheet1.xml");
    if (!ReadEntry(aZip, QStringLiteral("xl/workbook.xml"), workbook, aError, aLimit))
    {
        if (aError.isEmpty())
            aError = QStringLiteral("The file is not an Excel workbook (.xlsx): it has no workbook part.");
        return false;
    }
    QString relId;
    {
        TPartReader r(workbook, QStringLiteral("xl/workbook.xml"));
        // The count goes up for each sheet element, but only the first one supplies the id. The
        // attribute is matched by its local name, so the namespace prefix used in the file does
        // not matter.
        while (r.Next())
            if (r.Xml().isStartElement() && r.Xml().name() == QLatin1String("sheet") && aSheets++ == 0)
                for (const QXmlStreamAttribute& a : r.Xml().attributes())
                    if (a.name() == QLatin1String("id"))
                        relId = a.value().toString();
        if (r.Failed(aError))
            return false;
    }
    // A missing relationship part is no error, so the preset part name is used; a damaged or
    // oversized one has filled aError and stops the reading.
    if (relId.isEmpty() || !ReadEntry(aZip, QStringLiteral("xl/_rels/workbook.xml.rels"), rels, aError, aLimit))
        return aError.isEmpty();
    TPartReader r(rels, QStringLiteral("xl/_rels/workbook.xml.rels"));
    while (r.Next())
        if (r.Xml().isStartElement() && r.Xml().name() == QLatin1String("Relationship") &&
            r.Xml().attributes().value(QStringLiteral("Id")) == relId)
        {
            QString target = r.Xml().attributes().value(QStringLiteral("Target")).toString();
            // A target with a leading slash starts at the archive's root, others are relative to
            // "xl/": "worksheets/sheet2.xml" becomes "xl/worksheets/sheet2.xml".
            target = target.startsWith(QLatin1Char('/')) ? target.mid(1) : QStringLiteral("xl/") + target;
            // Tested after the path is put together, so a target that climbs with ".." is refused
            // before the part is opened.
            if (!SafeEntryName(target))
            {
                aError = QStringLiteral("The workbook names its sheet with a path outside it (\"%1\"); it is not read.")
                             .arg(target);
                return false;
            }
            aPart = target;
            break;
        }
    return !r.Failed(aError);
}

bool ReadSharedStrings(zip_t* aZip, QStringList& aStrings, QString& aError, qint64 aLimit)
{
    QByteArray bytes;
    const QString part = QStringLiteral("xl/sharedStrings.xml");
    // A workbook may have no shared texts, so a missing part leaves the list empty and counts as
    // success.
    if (!ReadEntry(aZip, part, bytes, aError, aLimit))
        return aError.isEmpty();
    TPartReader r(bytes, part);
    QString current;
    bool inItem = false;
    while (r.Next())
    {
        QXmlStreamReader& x = r.Xml();
        if (x.isStartElement() && x.name() == QLatin1String("si"))
        {
            inItem = true;
            current.clear();
        }
        else if (x.isEndElement() && x.name() == QLatin1String("si"))
        {
            // Each item is appended even when empty, because cells refer to these texts by
            // position; leaving one out would shift all that follow.
            aStrings << current;
            inItem = false;
        }
        else if (inItem && x.isStartElement() && x.name() == QLatin1String("t"))
            current += x.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (inItem && x.isStartElement() && x.name() == QLatin1String("rPh"))
            x.skipCurrentElement();   // phonetic hints are no part of the text
    }
    return !r.Failed(aError);
}

bool ReadSheet(zip_t* aZip, const QString& aPart, const QStringList& aShared, std::vector<QStringList>& aRecords,
               TImportSourceTable& aTable, QString& aError, qint64 aLimit)
{
    QByteArray bytes;
    if (!ReadEntry(aZip, aPart, bytes, aError, aLimit))
    {
        if (aError.isEmpty())
            aError = QStringLiteral("The workbook has no worksheet (\"%1\" is missing).").arg(aPart);
        return false;
    }
    TPartReader r(bytes, aPart);
    // Keyed by row number, since a sheet may leave out empty rows. Two row elements with the same
    // number share one list of cells.
    std::map<int, QStringList> rows;
    int rowNumber = 0;
    int nextColumn = 0;
    while (r.Next())
    {
        QXmlStreamReader& x = r.Xml();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row"))
        {
            const int n = x.attributes().value(QStringLiteral("r")).toInt();
            // A row without a usable number follows the one before it, so the first such row is
            // row 1.
            rowNumber = n > 0 ? n : rowNumber + 1;
            nextColumn = 0;
            // The largest row number decides how many records are allocated below, so one absurd
            // number would otherwise claim memory for rows that do not exist.
            if (rowNumber > 1048576)
            {
                aError = QStringLiteral("The worksheet has a row number beyond the sheet's last row.");
                return false;
            }
        }
        else if (x.name() == QLatin1String("c"))
        {
            const QXmlStreamAttributes attrs = x.attributes();
            const QStringView ref = attrs.value(QStringLiteral("r"));
            // A cell without a reference stands right after the previous cell of its row. The
            // column is checked before the cell list is filled up to it, which bounds the width of
            // a row.
            int col = ref.isEmpty() ? nextColumn : ColumnOfReference(ref);
            if (col < 0 || col >= MaxImportColumns)
            {
                AddReadNote(aTable, QStringLiteral("Cell \"%1\" lies outside the columns read; it is skipped.")
                                        .arg(ref.toString()));
                x.skipCurrentElement();
                continue;
            }
            nextColumn = col + 1;
            const QString type = attrs.value(QStringLiteral("t")).toString();
            QString value;
            // Takes the plain value or the inline text and skips other children such as formulas,
            // so a formula cell contributes its stored result.
            while (x.readNextStartElement())
            {
                if (x.name() == QLatin1String("v"))
                    value = x.readElementText();
                else if (x.name() == QLatin1String("is"))
                    value = x.readElementText(QXmlStreamReader::IncludeChildElements);
                else
                    x.skipCurrentElement();
            }
            // Type "s" holds an index into the shared texts rather than the text itself. A bad
            // index empties the cell with a note instead of refusing the whole sheet.
            if (type == QLatin1String("s"))
            {
                bool ok = false;
                const int i = value.toInt(&ok);
                if (!ok || i < 0 || i >= aShared.size())
                {
                    AddReadNote(aTable, QStringLiteral("Cell \"%1\" refers to a missing shared text; it is read as "
                                                       "empty.")
                                            .arg(ref.toString()));
                    value.clear();
                }
                else
                    value = aShared[i];
            }
            else if (type == QLatin1String("b"))
                value = value == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
            QStringList& cells = rows[rowNumber > 0 ? rowNumber : 1];
            // Fills the columns left out before this cell with empty ones, so that the position in
            // the list is the sheet's column.
            while (cells.size() <= col)
                cells << QString();
            cells[col] = value;
        }
    }
    if (r.Failed(aError))
        return false;
    const int last = rows.empty() ? 0 : rows.rbegin()->first;
    // Rows missing from the sheet become records without cells. With only rows 1 and 5 present
    // there are five records, and record 4 is still sheet row 5, which the row settings rely on.
    aRecords.assign(size_t(last), QStringList());
    for (auto& [n, cells] : rows)
        aRecords[size_t(n - 1)] = std::move(cells);
    return true;
}

// True with aError when the file's size or time differs from aBefore's.
bool ChangedWhileRead(const QString& aFileName, const QFileInfo& aBefore, QString& aError)
{
    const QFileInfo after(aFileName);
    if (after.size() == aBefore.size() && after.lastModified() == aBefore.lastModified())
        return false;
    aError = QStringLiteral("The file \"%1\" changed while it was read. Close the program that writes it and "
                            "read it again.")
                 .arg(aFileName);
    return true;
}

// --- old workbooks (.xls) ---------------------------------------------------

struct TFreeXLCloser
{
    // Lets the unique_ptr close the library's handle on each return path; a null handle is not
    // passed on.
    void operator()(const void* aHandle) const { freexl_close(aHandle); }
};
using TFreeXLHandle = std::unique_ptr<const void, TFreeXLCloser>;

// The library keeps every cell of every sheet in memory; the format's own
// bounds (65,536 rows of 256 columns) would still allow some hundred MB.
constexpr qint64 MaxLegacyWorkbookCells = 4LL * 1024 * 1024;

QString LegacyWorkbookError(const QString& aFileName, int aCode)
{
    // Groups the library's codes by what the user can do about them. A code not listed goes into
    // the general message with its number.
    switch (aCode)
    {
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("The file \"%1\" is not an Excel 97-2003 workbook (.xls).").arg(aFileName);
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
        return QStringLiteral("The workbook \"%1\" ends early; the file is truncated.").arg(aFileName);
    case FREEXL_INSUFFICIENT_MEMORY:
        return QStringLiteral("The workbook \"%1\" is too large to be read.").arg(aFileName);
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("The workbook \"%1\" is malformed in a way that may be deliberate; it is not read.")
            .arg(aFileName);
    default:
        return QStringLiteral("The workbook \"%1\" is damaged and cannot be read (error %2). Save it in Excel as "
                              "an .xlsx workbook or as CSV text and import that file.")
            .arg(aFileName)
            .arg(aCode);
    }
}

QString LegacyCellText(const FreeXL_CellValue& aCell)
{
    switch (aCell.type)
    {
    case FREEXL_CELL_INT: return QString::number(aCell.value.int_value);
    // Fifteen digits hide the rounding of binary fractions: a stored sum of 0.1 and 0.2 becomes
    // "0.3" and not a long row of digits.
    case FREEXL_CELL_DOUBLE: return QString::number(aCell.value.double_value, 'g', 15);
    case FREEXL_CELL_DATETIME:   // "yyyy-mm-dd hh:mm:ss": the import keeps the day
        // The first ten characters are the day, as in "2024-03-15". ParseImportDate cannot read
        // that as a serial number and, when no custom format matches, takes the four-digit first
        // part as the year.
        return QString::fromUtf8(aCell.value.text_value).left(10);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_TIME: return aCell.value.text_value ? QString::fromUtf8(aCell.value.text_value) : QString();
    default: return QString();
    }
}

// The first worksheet of an Excel 97-2003 workbook through libfreexl, with
// the same limits as the .xlsx reader.
bool ReadLegacyWorkbook(const TSMImportSettings& aSettings, const QFileInfo& aBefore, TImportSourceTable& aTable,
                        QString& aError)
{
    if (aBefore.size() > MaxWorkbookEntryBytes)
    {
        aError = QStringLiteral("The file \"%1\" is larger than %2 MB and is not read.")
                     .arg(aSettings.FileName)
                     .arg(MaxWorkbookEntryBytes / (1024 * 1024));
        return false;
    }
    // The library takes a byte path, so the name is encoded the way the file system expects it.
    const QByteArray path = QFile::encodeName(aSettings.FileName);
    unsigned int value = 0;
    {
        // The quick look first: a protected workbook is refused before its
        // cells are loaded.
        const void* raw = nullptr;
        const int code = freexl_open_info(path.constData(), &raw);
        // The handle is wrapped before the code is tested, so one that was handed out together
        // with an error is closed too. The block ends before the full open, which releases this
        // first handle.
        TFreeXLHandle info(raw);
        if (code != FREEXL_OK)
        {
            aError = LegacyWorkbookError(aSettings.FileName, code);
            return false;
        }
        if (freexl_get_info(info.get(), FREEXL_BIFF_PASSWORD, &value) == FREEXL_OK && value == FREEXL_BIFF_OBFUSCATED)
        {
            aError = QStringLiteral("The workbook \"%1\" is protected by a password. Save it in Excel without the "
                                    "password and import it again.")
                         .arg(aSettings.FileName);
            return false;
        }
    }
    const void* raw = nullptr;
    const int code = freexl_open(path.constData(), &raw);
    TFreeXLHandle book(raw);
    if (code != FREEXL_OK)
    {
        aError = LegacyWorkbookError(aSettings.FileName, code);
        return false;
    }
    // The sheet count must be readable and above 0, and sheet 0 must be selected before its
    // dimensions and cells can be asked for.
    if (freexl_get_info(book.get(), FREEXL_BIFF_SHEET_COUNT, &value) != FREEXL_OK || value == 0 ||
        freexl_select_active_worksheet(book.get(), 0) != FREEXL_OK)
    {
        aError = QStringLiteral("The workbook \"%1\" holds no worksheet that can be read; it may be damaged.")
                     .arg(aSettings.FileName);
        return false;
    }
    aTable.SheetCount = int(value);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(book.get(), &rows, &columns) != FREEXL_OK)
    {
        aError = LegacyWorkbookError(aSettings.FileName, FREEXL_BIFF_UNSELECTED_SHEET);
        return false;
    }
    // Tested before the records are allocated.
    if (qint64(rows) * columns > MaxLegacyWorkbookCells)
    {
        aError = QStringLiteral("The worksheet of \"%1\" has %2 rows of %3 columns, more than is read (%4 cells).")
                     .arg(aSettings.FileName)
                     .arg(rows)
                     .arg(columns)
                     .arg(MaxLegacyWorkbookCells);
        return false;
    }
    std::vector<QStringList> records(rows);
    for (unsigned int r = 0; r < rows; ++r)
    {
        QStringList& cells = records[r];
        cells.reserve(columns);
        for (unsigned short c = 0; c < columns; ++c)
        {
            FreeXL_CellValue cell{};
            const int got = freexl_get_cell_value(book.get(), r, c, &cell);
            // One unreadable cell refuses the whole sheet, so a row is not imported with a
            // silently missing value.
            if (got != FREEXL_OK)
            {
                aError = LegacyWorkbookError(aSettings.FileName, got);
                return false;
            }
            cells << LegacyCellText(cell);
        }
    }
    // The cells are now held as text in the records, so the library's own copy is released before
    // the rows are built.
    book.reset();
    if (ChangedWhileRead(aSettings.FileName, aBefore, aError))
        return false;
    TakeRows(aSettings, std::move(records), aTable);
    return true;
}

// --- values -----------------------------------------------------------------

bool IsImportDateSeparator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.');
}

int ExpandYear(int aYear, int aDigits)
{
    // Years written with three or more digits are kept. Shorter ones turn at 50: 49 becomes 2049
    // and 50 becomes 1950.
    if (aDigits > 2)
        return aYear;
    return aYear < 50 ? 2000 + aYear : 1900 + aYear;
}

QString ZipByFormat(const QString& aZip, TImportZipCodeFormat aFormat)
{
    switch (aFormat)
    {
    // Restores leading zeros that a numeric cell has lost: "2134" becomes "02134". Longer values
    // are not shortened.
    case izcf5Digits: return aZip.rightJustified(5, QLatin1Char('0'));
    case izcfZipPlus4:
        return aZip.size() < 6 ? aZip.rightJustified(5, QLatin1Char('0')) : aZip.left(5) + QLatin1Char('-') + aZip.mid(6, 4);
    default: return aZip;
    }
}

// The message of a value that cannot be stored (the reader's error callback).
QString ReadErrorMessage(const QString& aError, int aImported, int aFirstDataRow, const QString& aValue)
{
    const QString line = aFirstDataRow >= 2
                             ? QStringLiteral(" (error occured from data on line #%1 of the file)")
                                   .arg(aImported + aFirstDataRow - 1)
                             : QString();
    return QStringLiteral("The following exception occurred importing data: \r\n\r\n\t%1 (%2) \r\n\r\nException "
                          "occured importing data from record #%3%4\r\n\r\nValue attempting to import is: "
                          "\"%5\"\r\n\r\nUnable to import client. Do you wish to continue with other clients?")
        .arg(aError, QStringLiteral("EConvertError"))
        .arg(aImported)
        .arg(line, aValue);
}

// The typed value of a cell for aField; false with aError when the text is
// not of the field's type.
bool CellValue(const TImportField& aField, const QString& aText, const TSMIImportDataConfig& aConfig, bool aWorksheet,
               QVariant& aValue, QString& aError)
{
    if (aField.IsNumeric())
    {
        QString t = aText;
        t.removeIf([](QChar c) { return c.category() == QChar::Other_Control; });
        t = t.trimmed();
        // A blank numeric cell becomes a null value and not 0, so later steps can tell "nothing
        // given" from zero.
        if (t.isEmpty())
        {
            aValue = QVariant();
            return true;
        }
        double v = 0;
        if (!ParseImportNumber(t, aConfig, v))
        {
            aError = QStringLiteral("'%1' is not a valid number").arg(t);
            return false;
        }
        if (aField.Type == iftInteger)
        {
            // The range is tested on the double before rounding, because converting a larger value
            // to int would not be defined.
            if (std::fabs(v) > 2147483647.0)
            {
                aError = QStringLiteral("'%1' is not a valid integer value").arg(t);
                return false;
            }
            // Halves are rounded away from zero: 2.5 becomes 3 and -2.5 becomes -3.
            aValue = int(std::lround(v));
        }
        else
            aValue = v;
        return true;
    }
    switch (aField.Type)
    {
    case iftDate:
    {
        const QString t = aText.trimmed();
        if (t.isEmpty())
        {
            aValue = QVariant();
            return true;
        }
        TDateTime d = 0;
        if (!ParseImportDate(t, aConfig, aWorksheet, d))
        {
            aError = QStringLiteral("'%1' is not a valid date").arg(t);
            return false;
        }
        aValue = d;
        return true;
    }
    // No check is made here; the text goes on unchanged to ConvertImportValue.
    case iftBoolean: aValue = aText; return true;
    default:
    {
        QString t = aText;
        // The cut itself is silent. LoadImportData compares the original length with the field
        // size and writes the note.
        if (t.size() > aField.Size)
            t.truncate(aField.Size);
        aValue = t;
        return true;
    }
    }
}

}   // namespace

QString WorksheetColumnName(int aIndex)
{
    QString name;
    // Subtracting 1 in each step is needed because the letters have no zero. Index 27 starts with
    // n = 28: 27 % 26 gives B, then n = 1 gives A, so the name is "AB". Index 25 is "Z" and 26 is
    // "AA".
    for (int n = aIndex + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

bool ParseImportNumber(const QString& aText, const TSMIImportDataConfig& aConfig, double& aValue)
{
    QString t = aText.trimmed();
    // A division error copied from a sheet counts as 0 instead of stopping the row.
    if (t.compare(QStringLiteral("#DIV/0!"), Qt::CaseInsensitive) == 0)
    {
        aValue = 0;
        return true;
    }
    bool negative = false;
    // Brackets around an amount mean a negative number: "(1,234.50)" becomes -1234.5 with a comma
    // for thousands and a point for decimals.
    if (t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
    {
        negative = true;
        t = t.mid(1, t.size() - 2);
    }
    if (!aConfig.CurrencySymbol.isEmpty())
        t.remove(aConfig.CurrencySymbol);
    t.remove(QLatin1Char('$'));
    // Only the sign is removed and the value is not divided: "7.5%" gives 7.5.
    if (t.endsWith(QLatin1Char('%')))
        t.chop(1);
    // The thousands separators must go before the decimal separator is turned into a point. With
    // "1.234,56" the other order would leave two points and then remove both. Equal separators are
    // left alone, as removing them would also lose the decimals.
    if (!aConfig.ThousandsSeparator.isNull() && aConfig.ThousandsSeparator != aConfig.DecimalSeparator)
        t.remove(aConfig.ThousandsSeparator);
    t.remove(QLatin1Char(' '));
    t.remove(QChar(0x00A0));
    if (aConfig.DecimalSeparator != QLatin1Char('.'))
        t.replace(aConfig.DecimalSeparator, QLatin1Char('.'));
    // Brackets and a minus sign together are ambiguous, so "(-5)" is refused.
    if (t.startsWith(QLatin1Char('-')) && negative)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    // Empty text fails here as well, so callers that allow blanks must catch them first, as
    // CellValue does. Words for infinity or not-a-number convert without an error and are refused
    // by the second test.
    if (!ok || !std::isfinite(v))
        return false;
    aValue = negative ? -v : v;
    return true;
}

bool ParseImportDate(const QString& aText, const TSMIImportDataConfig& aConfig, bool aWorksheet, TDateTime& aValue)
{
    const QString t = aText.trimmed();
    if (aWorksheet)
    {
        bool ok = false;
        const double serial = t.toDouble(&ok);
        // In a worksheet a plain number is a day serial and is settled here, either accepted or
        // refused; it does not fall through to the date patterns. The fraction is the time of day
        // and is dropped: 45000.75 gives 45000.
        if (ok)
        {
            if (serial < 1 || serial > 2958465)
                return false;
            aValue = std::floor(serial);
            return true;
        }
    }
    if (aConfig.UseCustomDateFormat && !aConfig.CustomDateFormat.isEmpty())
    {
        QString qtFormat = aConfig.CustomDateFormat;
        // In Qt's patterns a capital M is the month and a small m the minute, so a custom format
        // such as "mm/dd/yyyy" would otherwise not read a month.
        qtFormat.replace(QLatin1Char('m'), QLatin1Char('M'));
        const QDate d = QDate::fromString(t, qtFormat);
        // A text that does not fit the custom format is not refused yet; the digit runs below get
        // their turn.
        if (d.isValid())
        {
            aValue = QDateToDateTime(d);
            return true;
        }
    }
    // Split into three runs of digits at the date separators (a time part
    // after a blank is ignored).
    const QString datePart = t.section(QLatin1Char(' '), 0, 0);
    QStringList parts;
    QString run;
    for (QChar c : datePart)
    {
        if (c.isDigit())
            run += c;
        else if (IsImportDateSeparator(c) || c == aConfig.DateDelimiter)
        {
            parts << run;
            run.clear();
        }
        else
            return false;
    }
    parts << run;
    // Exactly three filled parts are needed, so "4//2024" and "20240405" are both refused.
    if (parts.size() != 3 || std::any_of(parts.begin(), parts.end(), [](const QString& p) { return p.isEmpty(); }))
        return false;
    // A four-digit first part is a year, whatever the order.
    TSMDateOrder order = aConfig.DateFormat;
    if (parts[0].size() == 4)
        order = doYMD;
    int y = 0, m = 0, d = 0;
    auto at = [&](int i) { return parts[i].toInt(); };
    // Remembers which part was the year, because its number of digits decides whether ExpandYear
    // adds a century: "24" becomes 2024, while "2024" stays.
    int yearIndex = 2;
    switch (order)
    {
    case doMDY: m = at(0); d = at(1); y = at(2); yearIndex = 2; break;
    case doDMY: d = at(0); m = at(1); y = at(2); yearIndex = 2; break;
    case doYMD: y = at(0); m = at(1); d = at(2); yearIndex = 0; break;
    case doYDM: y = at(0); d = at(1); m = at(2); yearIndex = 0; break;
    case doDYM: d = at(0); y = at(1); m = at(2); yearIndex = 1; break;
    case doMYD: m = at(0); y = at(1); d = at(2); yearIndex = 1; break;
    }
    y = ExpandYear(y, int(parts[yearIndex].size()));
    return TryEncodeDate(y, m, d, aValue);
}

bool ReadTextSource(const TSMImportSettings& aSettings, TImportSourceTable& aTable, QString& aError)
{
    const TSMITextFileSettings& t = aSettings.TextFileSettings;
    // Refused before the file is opened, since DecodeText knows only UTF-8 and the Windows code
    // page.
    if (t.CharacterSet == csiEBCDIC)
    {
        aError = QStringLiteral("Files in the IBM mainframe character set are not read; save the file as ANSI or "
                                "UTF-8 text.");
        return false;
    }
    QByteArray bytes;
    if (!ReadWholeFile(aSettings.FileName, MaxImportTextBytes, bytes, aError))
        return false;
    const QString text = DecodeText(bytes, aTable);
    std::vector<QStringList> records;
    if (t.FixedWidth)
    {
        // Without breaks each line would give no cells, and TakeRows would skip all of them as
        // blank; the message is clearer than an empty import.
        if (t.ColumnBreaks.isEmpty())
        {
            aError = QStringLiteral("The fixed-width layout has no columns; set the column breaks first.");
            return false;
        }
        for (const QString& line : SplitLines(text))
            records.push_back(SplitFixed(line, t.ColumnBreaks));
    }
    else
    {
        if (t.FieldDelimiter.isNull())
        {
            aError = QStringLiteral("No field delimiter is chosen for the text file.");
            return false;
        }
        // The 0 asks for all records. A quoted field may span several lines, so row numbers count
        // records and not lines for such files.
        records = SplitDelimited(text, t.FieldDelimiter, t.TextQualifier(), 0);
    }
    TakeRows(aSettings, std::move(records), aTable);
    return true;
}

bool ReadWorkbookSource(const TSMImportSettings& aSettings, TImportSourceTable& aTable, QString& aError,
                        qint64 aEntryLimit)
{
    QByteArray head;
    {
        QFile f(aSettings.FileName);
        if (!f.open(QIODevice::ReadOnly))
        {
            aError = QStringLiteral("The file \"%1\" cannot be opened: %2").arg(aSettings.FileName, f.errorString());
            return false;
        }
        head = f.read(8);
    }
    const QFileInfo before(aSettings.FileName);
    // The first bytes choose the reader, not the file's extension, so an old workbook that was
    // renamed to .xlsx is still read. That path has its own fixed size limit and does not use
    // aEntryLimit.
    if (head.startsWith("\xD0\xCF\x11\xE0"))
        return ReadLegacyWorkbook(aSettings, before, aTable, aError);
    int zipError = 0;
    // The archive is opened read-only and checked for consistency, so a truncated file already
    // fails here.
    std::unique_ptr<zip_t, TZipCloser> zip(
        zip_open(QFile::encodeName(aSettings.FileName).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
    if (!zip)
    {
        aError = QStringLiteral("The file \"%1\" is not an Excel workbook (.xlsx) or is damaged or truncated.")
                     .arg(aSettings.FileName);
        return false;
    }
    const zip_int64_t entries = zip_get_num_entries(zip.get(), 0);
    // All entry names are tested before the first part is unpacked; one bad name refuses the
    // workbook even if that entry would not be read.
    for (zip_int64_t i = 0; i < entries; ++i)
    {
        const char* name = zip_get_name(zip.get(), zip_uint64_t(i), 0);
        const QString entry = name ? QString::fromUtf8(name) : QString();
        if (!SafeEntryName(entry))
        {
            aError = QStringLiteral("The workbook holds an entry with a path outside it (\"%1\"); it is not read.")
                         .arg(entry);
            return false;
        }
    }
    QString part;
    QStringList shared;
    std::vector<QStringList> records;
    // The order matters: the first call finds the sheet's part, the second loads the texts that
    // the cells refer to by position, and the third needs both. The first failure stops the chain
    // and leaves its message in aError.
    if (!FirstSheetPart(zip.get(), part, aTable.SheetCount, aError, aEntryLimit) ||
        !ReadSharedStrings(zip.get(), shared, aError, aEntryLimit) ||
        !ReadSheet(zip.get(), part, shared, records, aTable, aError, aEntryLimit))
        return false;
    if (ChangedWhileRead(aSettings.FileName, before, aError))
        return false;
    TakeRows(aSettings, std::move(records), aTable);
    return true;
}

bool ReadImportSource(const TSMImportSettings& aSettings, TImportSourceTable& aTable, QString& aError)
{
    switch (aSettings.FileType)
    {
    case teText: return ReadTextSource(aSettings, aTable, aError);
    case teXLS: return ReadWorkbookSource(aSettings, aTable, aError);
    default: aError = QStringLiteral("No kind of source file is chosen."); return false;
    }
}

bool ReadTextSample(TSMImportSettings& aSettings, QStringList& aLines, QString& aError)
{
    aLines.clear();
    // DecodeText needs a table for its notes; the notes of a sample are dropped with it.
    TImportSourceTable scratch;
    QByteArray bytes;
    if (!ReadWholeFile(aSettings.FileName, MaxImportTextBytes, bytes, aError))
        return false;
    const QString text = DecodeText(bytes, scratch);
    const QStringList lines = SplitLines(text);
    const TSMIImportDataConfig& d = aSettings.DataConfig;
    // Holds the raw caption line, not yet split into fields, or empty text when the row lies
    // outside the file.
    aSettings.TextFileSettings.FirstRowCaptions =
        d.FieldNameRow >= 1 && d.FieldNameRow <= lines.size() ? lines[d.FieldNameRow - 1] : QString();
    // At most 20 lines are shown, starting at the first data row. Blank lines are included, unlike
    // in the import itself.
    for (int i = std::max(1, d.FirstDataRow) - 1; i < lines.size() && aLines.size() < 20; ++i)
        aLines << lines[i];
    return true;
}

int SourceColumnIndex(const TSMImportSettings& aSettings, const TImportSourceTable& aTable, const QString& aSource)
{
    static const QRegularExpression fieldN(QStringLiteral("^Field\\s*(\\d+)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression textRange(QStringLiteral("^Text\\s*(\\d+)\\s*-\\s*(\\d+)$"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QString s = aSource.trimmed();
    // Captions are tried first, so a column really titled "Field 2" wins over the second column.
    // The caption is escaped and anchored, so one like "Rate (%)" is compared as plain text and as
    // a whole, in any letter case.
    const int caption = int(aTable.Captions.indexOf(QRegularExpression(
        QStringLiteral("^") + QRegularExpression::escape(s) + QStringLiteral("$"),
        QRegularExpression::CaseInsensitiveOption)));
    if (caption >= 0)
        return caption;
    if (const auto m = fieldN.match(s); m.hasMatch())
    {
        const int n = m.captured(1).toInt();
        // Names count from 1 and indexes from 0: "Field 3" is index 2.
        return n >= 1 && n <= MaxImportColumns ? n - 1 : -1;
    }
    // Only the end of the range is looked up among the breaks. With breaks 5 and 12, "Text 6-12"
    // is index 1; an end that is no break gives -1.
    if (const auto m = textRange.match(s); m.hasMatch() && aSettings.TextFileSettings.FixedWidth)
        return int(aSettings.TextFileSettings.ColumnBreaks.indexOf(m.captured(2).toInt()));
    if (aSettings.FileType == teXLS)
    {
        const int col = ColumnOfReference(s);
        // Turning the index back into letters and comparing accepts only a pure column name: "AB"
        // passes, but "AB12" gives "AB" again and is refused.
        if (col >= 0 && WorksheetColumnName(col) == s)
            return col;
    }
    return -1;
}

bool LoadImportData(const TSMImportSettings& aSettings, TImportRowModel& aRows, int aEmployerPayPerYear,
                    const TImportReadCallbacks& aCallbacks, QString& aErrorMsg, QStringList* aNotes)
{
    aErrorMsg.clear();
    // Earlier rows are dropped before the source is read, so a file that cannot be read leaves the
    // model empty.
    aRows.Reset();
    TImportSourceTable table;
    if (!ReadImportSource(aSettings, table, aErrorMsg))
        return false;
    const bool worksheet = aSettings.FileType == teXLS;

    // Column -> field, with the pay count first so that each row's own count
    // is known before its income is converted.
    struct TMap
    {
        int Field;
        int Column;
    };
    std::vector<TMap> maps;
    for (int i = 0; i < aSettings.FieldConfigs.Count(); ++i)
    {
        const TSMIFieldConfig& c = *aSettings.FieldConfigs[i];
        // A pairing with either side left blank is not in use and is passed over. All others must
        // resolve, so a wrong name ends the import before any row is added.
        if (c.FieldName.isEmpty() || c.PELXField.isEmpty())
            continue;
        const int field = aRows.FieldIndex(c.PELXField);
        if (field < 0)
        {
            aErrorMsg = QStringLiteral("The field \"%1\" is not one the import knows.").arg(c.PELXField);
            return false;
        }
        const int column = SourceColumnIndex(aSettings, table, c.FieldName);
        if (column < 0)
        {
            aErrorMsg = QStringLiteral("The column \"%1\" is not in the file.").arg(c.FieldName);
            return false;
        }
        maps.push_back({field, column});
    }
    const int payField = aRows.FieldIndex(QStringLiteral("Pay Per Year"));
    const int incomeField = aRows.FieldIndex(QStringLiteral("Income"));
    const int zipField = aRows.FieldIndex(QStringLiteral("Zip"));
    // The partition is stable, so the other columns keep their configured order. With the pay
    // column in front, looking at the first entry is enough to know whether one is mapped.
    std::stable_partition(maps.begin(), maps.end(), [&](const TMap& m) { return m.Field == payField; });
    const bool payAssociated = !maps.empty() && maps.front().Field == payField;

    // The default values: the same typed value on every row.
    std::vector<std::pair<int, QString>> defaults;
    for (const QString& line : aSettings.DefaultValues)
    {
        // The text is split at the first equals sign only, so a value may contain more of them. A
        // line without one gives the field an empty value, and an unknown field name is passed
        // over without a message.
        const int eq = line.indexOf(QLatin1Char('='));
        const int field = aRows.FieldIndex(eq < 0 ? line : line.left(eq));
        if (field >= 0)
            defaults.emplace_back(field, eq < 0 ? QString() : line.mid(eq + 1));
    }

    bool refused = false;   // an error was answered with No
    int imported = 0;
    const int total = int(table.Rows.size());
    for (int r = 0; r < total; ++r)
    {
        const QStringList& cells = table.Rows[size_t(r)];
        TImportRow& row = aRows.AppendRow();
        QString failure;
        QString failedValue;
        // Converts one text and puts it into the current row. On failure it keeps the reason and
        // the text for the message below and leaves the field untouched.
        auto store = [&](int aField, const QString& aText, bool aFromSheet) {
            const TImportField& f = aRows.Field(aField);
            QVariant v;
            QString error;
            if (!CellValue(f, aText, aSettings.DataConfig, aFromSheet, v, error))
            {
                failure = error;
                failedValue = aText;
                return false;
            }
            if ((f.Type == iftString || f.Type == iftMemo) && aText.size() > f.Size)
                AddReadNote(table, QStringLiteral("Row %1: the %2 \"%3\" was cut to %4 characters.")
                                       .arg(table.LineNumbers[size_t(r)])
                                       .arg(f.Label, aText.left(60))
                                       .arg(f.Size));
            int payCount = 0;
            // Only the income needs a pay count. It is read from the row as filled so far, which
            // is why the pay column has to be stored before it.
            if (aField == incomeField)
                payCount = IncomePayCount(aSettings, payField >= 0 ? row[payField] : QVariant(), payAssociated,
                                          aEmployerPayPerYear);
            row[aField] = ConvertImportValue(aSettings, f, v, payCount);
            return true;
        };
        bool ok = true;
        for (const TMap& m : maps)
        {
            // TakeRows leaves short rows short, so a column past the end of the row is read as
            // empty text here.
            QString text = m.Column < cells.size() ? cells[m.Column] : QString();
            if (worksheet && m.Field == zipField && !text.isEmpty())
                text = ZipByFormat(text, aSettings.DataConfig.ZipFormat);
            // The result is kept in ok as well as tested, so after a failure the loop over the
            // default values does not start.
            if (!(ok = store(m.Field, text, worksheet)))
                break;
        }
        // Defaults are stored after the columns, so a field that has both ends up with the
        // default. They are not treated as sheet values, so a bare number is not taken as a day
        // serial.
        for (size_t i = 0; ok && i < defaults.size(); ++i)
            ok = store(defaults[i].first, defaults[i].second, false);
        if (!ok)
        {
            // The row was appended before its cells were converted, so the partly filled one must
            // be taken out again, whether or not the import goes on.
            aRows.RemoveLastRow();
            const QString message = ReadErrorMessage(failure, imported, aSettings.DataConfig.FirstDataRow, failedValue);
            // Without an AskContinue callback the first bad row ends the import, the same as an
            // answer of No.
            if (!refused && aCallbacks.AskContinue && aCallbacks.AskContinue(message))
            {
                // Added directly and not through AddReadNote, so rows that were left out are
                // listed even beyond the limit for repairs.
                table.Notes << QStringLiteral("Row %1 of the file was not read: %2").arg(table.LineNumbers[size_t(r)]).arg(failure);
                continue;
            }
            refused = true;
            aErrorMsg = message;
            break;
        }
        ++imported;
        // Progress is reported only after a row was stored. On a cancel, as after a refused row,
        // the rows already stored stay in aRows although the result is false.
        if (aCallbacks.Progress && !aCallbacks.Progress(r + 1, total))
        {
            aErrorMsg = QStringLiteral("Process cancelled by user.");
            break;
        }
    }
    if (aNotes)
        *aNotes = table.Notes;
    // Rows skipped with the user's consent leave aErrorMsg empty, so such an import still counts
    // as a success and only the notes tell of them.
    return aErrorMsg.isEmpty();
}
