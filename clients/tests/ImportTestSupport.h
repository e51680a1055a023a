/*
 * Turns test data into files on disk that the import can open. Rows of text pass through
 * WorkbookParts, which builds the workbook's parts in memory, and then through WriteZip, which
 * packs them into one archive; WriteWorkbook does both. A test that needs an unusual workbook
 * changes the parts in between, as WithSheets does. The assertions in the writing functions return
 * from that function alone, so after a failed write the calling test is marked as failed but runs
 * on.
 */
#pragma once
// Source files of our own making for the import tests: text files in a
// given encoding and .xlsx workbooks written part by part with libzip.
#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>
#include <zip.h>

#include <gtest/gtest.h>

// Writes the bytes unchanged, so the caller chooses encoding and line ends. The file is closed
// when f goes out of scope and is complete on return.
inline void WriteImportFile(const QString& aPath, const QByteArray& aBytes)
{
    QFile f(aPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(aBytes);
}

using TZipParts = std::vector<std::pair<QString, QByteArray>>;

// A ZIP archive of the parts as given (names unchecked, so that tests can
// write hostile ones).
inline void WriteZip(const QString& aPath, const TZipParts& aParts)
{
    QFile::remove(aPath);
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(aPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(z, nullptr);
    for (const auto& [name, bytes] : aParts)
    {
        // libzip keeps the buffer until zip_close: copy it into its own.
        void* copy = malloc(size_t(bytes.size()) + 1);
        // The buffer has one byte more than the part, so that an empty part still asks malloc for
        // a real block.
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        // The final 1 hands the buffer to libzip, which releases it with free; that is why it
        // comes from malloc and not from new.
        zip_source_t* src = zip_source_buffer(z, copy, zip_uint64_t(bytes.size()), 1);
        ASSERT_NE(src, nullptr);
        // With ZIP_FL_OVERWRITE a name that occurs twice does not fail: the later part replaces
        // the earlier one.
        ASSERT_GE(zip_file_add(z, name.toUtf8().constData(), src, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8), 0);
    }
    // libzip writes the archive here, so a failure to read a part or write the file shows up at
    // this call.
    ASSERT_EQ(zip_close(z), 0);
}

inline QByteArray XmlEscaped(const QString& aText)
{
    return aText.toHtmlEscaped().toUtf8();
}

// The parts of a one-sheet workbook: plain numbers become number cells,
// other texts shared strings.
inline TZipParts WorkbookParts(const std::vector<QStringList>& aRows)
{
    // Matches 12, -3.5 and also 02134, but not 1/2/1990, 1e5 or .5, which become shared strings.
    static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?$"));
    QStringList shared;
    QByteArray sheet = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                       "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (size_t r = 0; r < aRows.size(); ++r)
    {
        sheet += "<row r=\"" + QByteArray::number(qulonglong(r + 1)) + "\">";
        for (int c = 0; c < aRows[r].size(); ++c)
        {
            const QString& v = aRows[r][c];
            // An empty cell is left out altogether. The cells after it keep their place because
            // each one carries its own reference.
            if (v.isEmpty())
                continue;
            QString ref;
            // Column letters count without a zero digit, hence the n - 1. For c = 27, n starts at
            // 28: 27 % 26 gives B, then n = 1 gives A, so the reference is AB.
            for (int n = c + 1; n > 0; n = (n - 1) / 26)
                ref.prepend(QChar(u'A' + (n - 1) % 26));
            ref += QString::number(r + 1);
            if (number.match(v).hasMatch())
                sheet += "<c r=\"" + ref.toUtf8() + "\"><v>" + v.toUtf8() + "</v></c>";
            else
            {
                // The cell stores the index the string is about to get, so this must come before
                // the append. Equal texts are not merged; each gets an entry.
                sheet += "<c r=\"" + ref.toUtf8() + "\" t=\"s\"><v>" + QByteArray::number(shared.size()) + "</v></c>";
                shared << v;
            }
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    QByteArray strings = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (const QString& s : shared)
        strings += "<si><t xml:space=\"preserve\">" + XmlEscaped(s) + "</t></si>";
    strings += "</sst>";
    // The sheet is found through rId1: the workbook part names it and the relationships part maps
    // it to worksheets/data.xml.
    return {
        {QStringLiteral("[Content_Types].xml"),
         "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>"},
        {QStringLiteral("xl/workbook.xml"),
         "<?xml version=\"1.0\"?><workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
         "<sheet name=\"Payroll\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<?xml version=\"1.0\"?><Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Type=\"worksheet\" Target=\"worksheets/data.xml\"/></Relationships>"},
        {QStringLiteral("xl/sharedStrings.xml"), strings},
        {QStringLiteral("xl/worksheets/data.xml"), sheet},
    };
}

inline void WriteWorkbook(const QString& aPath, const std::vector<QStringList>& aRows)
{
    WriteZip(aPath, WorkbookParts(aRows));
}

// The same workbook listing aSheets sheets (only the first has cells).
inline TZipParts WithSheets(TZipParts aParts, int aSheets)
{
    // aParts is a copy, so the caller's parts stay as they were. Only the workbook part is
    // replaced; sheets from the second on have an rId without a relationship.
    QByteArray list;
    for (int i = 1; i <= aSheets; ++i)
        list += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" + QByteArray::number(i) + "\" r:id=\"rId" +
                QByteArray::number(i) + "\"/>";
    for (auto& [name, bytes] : aParts)
        if (name == QLatin1String("xl/workbook.xml"))
            bytes = "<?xml version=\"1.0\"?><workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                    "relationships\"><sheets>" +
                    list + "</sheets></workbook>";
    return aParts;
}
