// Reading import sources into the row model: delimited and fixed-width text
// in the encodings an adviser meets, worksheets of our own making, values
// in the forms files carry them, and hostile files.
#include "ImportTestSupport.h"

#include "clients/ImportReader.h"
#include "clients/ImportRows.h"
#include "clients/ImportSettings.h"
#include "core/types/AnsiText.h"
#include "core/types/DateTime.h"

#include "tests/support/SourceTree.h"

#include <QTemporaryDir>

namespace {

class ImportReaderTest : public ::testing::Test
{
protected:
    QString Path(const QString& aName) const { return FDir.filePath(aName); }

    // A delimited text source with a caption row.
    void TextSource(const QByteArray& aBytes, QChar aDelimiter = QLatin1Char(','))
    {
        WriteImportFile(Path("source.csv"), aBytes);
        S.FileType = teText;
        S.FileName = Path("source.csv");
        S.TextFileSettings.FieldDelimiter = aDelimiter;
        S.TextFileSettings.TextQualifierType = smtqDoubleQuote;
        S.DataConfig.FieldNameRow = 1;
        S.DataConfig.FirstDataRow = 2;
    }
    void Associate(const char* aSource, const char* aField)
    {
        S.FieldConfigs.Add(QString::fromUtf8(aSource), QString::fromUtf8(aField));
    }
    bool Load(QString& aError, QStringList* aNotes = nullptr, int aEmployerPays = 26)
    {
        return LoadImportData(S, Rows, aEmployerPays, Callbacks, aError, aNotes);
    }
    QVariant At(int aRow, const char* aField) const { return Rows.Value(aRow, QString::fromUtf8(aField)); }

    QTemporaryDir FDir;
    TSMImportSettings S;
    TImportRowModel Rows;
    TImportReadCallbacks Callbacks;
};

}   // namespace

TEST_F(ImportReaderTest, QuotedFieldsKeepDelimitersQuotesAndLineEnds)
{
    TextSource("First,Last,Address,Income\r\n"
               "\"Ann, Jr.\",\"O\"\"Neil\",\"12 Elm\r\nApt 4\",\"$1,250.50\"\r\n"
               "Bob,Lee,\"x\",(300)\n"
               "Robert'); DROP TABLE ClientInfo;--,<script>alert(1)</script>,,12%\r");
    Associate("First", "FirstName");
    Associate("last", "LastName");
    Associate("Field 3", "Address");
    Associate("Income", "Income");
    QString error;
    QStringList notes;
    ASSERT_TRUE(Load(error, &notes)) << error.toStdString();
    EXPECT_EQ(notes, QStringList{"Row 4: the First Name \"Robert'); DROP TABLE ClientInfo;--\" was cut to 25 characters."});
    ASSERT_EQ(Rows.RowCount(), 3);
    EXPECT_EQ(At(0, "FirstName"), QStringLiteral("Ann, Jr."));
    EXPECT_EQ(At(0, "LastName"), QStringLiteral("O\"Neil"));
    EXPECT_EQ(At(0, "Address"), QStringLiteral("12 Elm\r\nApt 4"));
    EXPECT_DOUBLE_EQ(At(0, "Income").toDouble(), 1250.50);
    EXPECT_DOUBLE_EQ(At(1, "Income").toDouble(), -300);
    // Names are text, whatever they look like; too long for the field they are cut.
    EXPECT_EQ(At(2, "FirstName"), QStringLiteral("Robert'); DROP TABLE Clie"));
    EXPECT_EQ(At(2, "LastName"), QStringLiteral("<script>alert(1)</script>"));
    EXPECT_DOUBLE_EQ(At(2, "Income").toDouble(), 12);
}

TEST_F(ImportReaderTest, EncodingsAreRecognised)
{
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
    };
    const QString name = QStringLiteral("Renée Müller");
    const Case cases[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBFName\r\n" + name.toUtf8() + "\r\n"},
        {"UTF-8 without a mark", "Name\r\n" + name.toUtf8() + "\r\n"},
        {"Windows-1252", "Name\r\n" + StringToAnsi(name) + "\r\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        S.FieldConfigs.Clear();
        TextSource(c.Bytes);
        Associate("Name", "LastName");
        QString error;
        ASSERT_TRUE(Load(error)) << error.toStdString();
        ASSERT_EQ(Rows.RowCount(), 1);
        EXPECT_EQ(At(0, "LastName").toString(), name.left(25));
    }
}

TEST_F(ImportReaderTest, DamagedRowsAreRepairedAndNoted)
{
    static const char text[] = "A,B,C\r\n1,2\0,3\r\n4\r\n7,8,9,10\r\n,,\r\n";
    QByteArray bytes(text, sizeof text - 1);
    // 200 columns and a line of a megabyte.
    QByteArray wide;
    for (int i = 0; i < 200; ++i)
        wide += (i ? "," : "") + QByteArray::number(i);
    bytes += wide + "\r\n";
    bytes += QByteArray(1024 * 1024, 'x') + ",5,6\r\n";
    TextSource(bytes);
    Associate("A", "LastName");
    Associate("C", "StateAllow");
    Associate("Field 200", "FederalAllow");
    Associate("A", "Address");
    QStringList notes;
    QString error;
    ASSERT_TRUE(Load(error, &notes)) << error.toStdString();
    ASSERT_EQ(Rows.RowCount(), 5) << "the empty row is skipped";
    EXPECT_EQ(At(0, "StateAllow"), QVariant(3));
    EXPECT_TRUE(At(1, "StateAllow").isNull()) << "a missing column reads as empty";
    EXPECT_EQ(At(3, "FederalAllow"), QVariant(199));
    EXPECT_EQ(At(4, "LastName").toString(), QString(25, QLatin1Char('x')));
    EXPECT_EQ(At(4, "Address").toString(), QString(200, QLatin1Char('x'))) << "the address column's length";
    const QString all = notes.join('\n');
    EXPECT_TRUE(all.contains("NUL")) << all.toStdString();
    EXPECT_TRUE(all.contains("Row 3 has 1 columns where 3 were expected")) << all.toStdString();
    EXPECT_TRUE(all.contains("Row 6 has 200 columns")) << all.toStdString();
}

TEST_F(ImportReaderTest, NumbersAndDatesInTheFormsFilesUse)
{
    TSMIImportDataConfig c;
    struct Num
    {
        const char* Text;
        bool Ok;
        double Value;
    };
    for (const Num& n : {Num{"1,234.56", true, 1234.56}, Num{"$ 2,000", true, 2000}, Num{"(45.10)", true, -45.1},
                         Num{"-7", true, -7}, Num{"#div/0!", true, 0}, Num{"5%", true, 5}, Num{"12abc", false, 0},
                         Num{"", false, 0}, Num{"1e999", false, 0}})
    {
        double v = -1;
        EXPECT_EQ(ParseImportNumber(QString::fromLatin1(n.Text), c, v), n.Ok) << n.Text;
        if (n.Ok)
        {
            EXPECT_DOUBLE_EQ(v, n.Value) << n.Text;
        }
    }
    TSMIImportDataConfig eu;
    eu.DecimalSeparator = QLatin1Char(',');
    eu.ThousandsSeparator = QLatin1Char('.');
    eu.CurrencySymbol = QStringLiteral("€");
    double v = 0;
    ASSERT_TRUE(ParseImportNumber(QStringLiteral("€1.234,5"), eu, v));
    EXPECT_DOUBLE_EQ(v, 1234.5);

    struct Day
    {
        const char* Text;
        TSMDateOrder Order;
        bool Worksheet;
        bool Ok;
        int Y, M, D;
    };
    for (const Day& d : {Day{"3/15/1962", doMDY, false, true, 1962, 3, 15},
                         Day{"15.03.1962", doDMY, false, true, 1962, 3, 15},
                         Day{"1962-03-15", doMDY, false, true, 1962, 3, 15},
                         Day{"03/15/62 00:00", doMDY, false, true, 1962, 3, 15},
                         Day{"3/15/05", doMDY, false, true, 2005, 3, 15},
                         Day{"22720", doMDY, true, true, 1962, 3, 15},
                         Day{"2/30/1962", doMDY, false, false, 0, 0, 0},
                         Day{"15/3/1962", doMDY, false, false, 0, 0, 0},
                         Day{"yesterday", doMDY, false, false, 0, 0, 0}})
    {
        TSMIImportDataConfig dc;
        dc.DateFormat = d.Order;
        TDateTime at = 0;
        EXPECT_EQ(ParseImportDate(QString::fromLatin1(d.Text), dc, d.Worksheet, at), d.Ok) << d.Text;
        if (d.Ok)
        {
            EXPECT_EQ(at, EncodeDate(d.Y, d.M, d.D)) << d.Text;
        }
    }
}

TEST_F(ImportReaderTest, APayCountInTheLastColumnConvertsEachRowsIncome)
{
    TextSource("Name,Income,Pays\r\nA,52000,26\r\nB,48000,12\r\nC,30000,0\r\n");
    Associate("Name", "LastName");
    Associate("Income", "Income");
    Associate("Pays", "Pay Per Year");
    S.DataConversion.IncomeConvertMethod = icmPayPerYear;
    QString error;
    ASSERT_TRUE(Load(error, nullptr, 24)) << error.toStdString();
    ASSERT_EQ(Rows.RowCount(), 3);
    EXPECT_DOUBLE_EQ(At(0, "Income").toDouble(), 2000);
    EXPECT_DOUBLE_EQ(At(1, "Income").toDouble(), 4000);
    EXPECT_DOUBLE_EQ(At(2, "Income").toDouble(), 1250) << "no count of its own: the employer's 24";
}

TEST_F(ImportReaderTest, FixedWidthColumnsAndDefaultsOnEveryRow)
{
    WriteImportFile(Path("fixed.txt"), "Smith     John      19620315\r\nDoe       Jane      19700101\r\n");
    S.FileType = teText;
    S.FileName = Path("fixed.txt");
    S.TextFileSettings.FixedWidth = true;
    S.TextFileSettings.ColumnBreaks = {10, 20, 28};
    S.TextFileSettings.TrimSpaces = tsTrimLeftRight;
    S.DataConfig.DateFormat = doYMD;
    Associate("Text1-10", "LastName");
    Associate("Text11-20", "FirstName");
    Associate("Text21-28", "DOB");
    S.DefaultValues = {QStringLiteral("State=VA"), QStringLiteral("FederalAllow=3")};
    // Eight digits without separators are not a date: the agent hears of it.
    QString asked;
    Callbacks.AskContinue = [&](const QString& aMessage) {
        asked = aMessage;
        return false;
    };
    QString error;
    EXPECT_FALSE(Load(error));
    EXPECT_TRUE(asked.contains("'19620315' is not a valid date")) << asked.toStdString();
    EXPECT_EQ(error, asked);
    WriteImportFile(Path("fixed.txt"), "Smith     John      1962-3-15\r\nDoe       Jane      1970/1/1 \r\n");
    S.TextFileSettings.ColumnBreaks = {10, 20, 30};
    S.FieldConfigs[2]->FieldName = QStringLiteral("Text21-30");
    ASSERT_TRUE(Load(error)) << error.toStdString();
    ASSERT_EQ(Rows.RowCount(), 2);
    EXPECT_EQ(At(0, "LastName"), QStringLiteral("Smith"));
    EXPECT_EQ(At(1, "FirstName"), QStringLiteral("Jane"));
    EXPECT_EQ(At(0, "DOB").toDouble(), EncodeDate(1962, 3, 15));
    EXPECT_EQ(At(1, "DOB").toDouble(), EncodeDate(1970, 1, 1));
    EXPECT_EQ(At(1, "State"), QStringLiteral("VA"));
    EXPECT_EQ(At(1, "FederalAllow"), QVariant(3));
}

TEST_F(ImportReaderTest, AnErrorAnsweredYesSkipsTheRowAndNoEndsTheRead)
{
    TextSource("Name,Allow\r\nA,1\r\nB,lots\r\nC,3\r\nD,many\r\nE,5\r\n");
    Associate("Name", "LastName");
    Associate("Allow", "FederalAllow");
    int asked = 0;
    Callbacks.AskContinue = [&](const QString&) { return ++asked == 1; };
    QString error;
    EXPECT_FALSE(Load(error));
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(error.contains("'many' is not a valid number")) << error.toStdString();
    EXPECT_TRUE(error.contains("record #2 (error occured from data on line #3 of the file)")) << error.toStdString();
    EXPECT_TRUE(error.contains("Value attempting to import is: \"many\"")) << error.toStdString();
    ASSERT_EQ(Rows.RowCount(), 2) << "the rows read up to the stop stay";
    EXPECT_EQ(At(1, "LastName"), QStringLiteral("C"));
    // Cancel from the progress window.
    Callbacks.AskContinue = [](const QString&) { return true; };
    Callbacks.Progress = [](int aDone, int) { return aDone < 2; };
    EXPECT_FALSE(Load(error));
    EXPECT_EQ(error, QStringLiteral("Process cancelled by user."));
}

TEST_F(ImportReaderTest, WorksheetZipFormatsAndBooleans)
{
    WriteWorkbook(Path("book.xlsx"), {{"Last", "Zip", "Auto", "DOB"},
                                      {"Able", "1234", "yes", "22720"},
                                      {"Baker", "12345-6789", "No", "3/15/1962"},
                                      {"Cole", "02134", "", ""},
                                      {"Dunn", "99", "1", ""}});
    S.FileType = teXLS;
    S.FileName = Path("book.xlsx");
    S.DataConfig.FieldNameRow = 1;
    S.DataConfig.FirstDataRow = 2;
    Associate("Last", "LastName");
    Associate("B", "Zip");
    Associate("Auto", "AutoInc");
    Associate("DOB", "DOB");
    struct Case
    {
        TImportZipCodeFormat Format;
        QStringList Zips;
    };
    for (const Case& c : {Case{izcf5Digits, {"01234", "12345-6789", "02134", "00099"}},
                          Case{izcfZipPlus4, {"01234", "12345-6789", "02134", "00099"}},
                          Case{izcfNoFormatting, {"1234", "12345-6789", "02134", "99"}}})
    {
        SCOPED_TRACE(int(c.Format));
        S.DataConfig.ZipFormat = c.Format;
        QString error;
        ASSERT_TRUE(Load(error)) << error.toStdString();
        ASSERT_EQ(Rows.RowCount(), 4);
        for (int r = 0; r < 4; ++r)
            EXPECT_EQ(At(r, "Zip").toString(), c.Zips[r]) << r;
    }
    EXPECT_EQ(At(0, "AutoInc"), QVariant(true));
    EXPECT_EQ(At(1, "AutoInc"), QVariant(false));
    EXPECT_EQ(At(2, "AutoInc"), QVariant(false));
    EXPECT_EQ(At(3, "AutoInc"), QVariant(true));
    EXPECT_EQ(At(0, "DOB").toDouble(), EncodeDate(1962, 3, 15));
    EXPECT_EQ(At(1, "DOB").toDouble(), EncodeDate(1962, 3, 15));
    EXPECT_TRUE(At(2, "DOB").isNull());
}

TEST_F(ImportReaderTest, HostileWorkbooksAreRefusedWithAClearMessage)
{
    const TZipParts good = WorkbookParts({{"Last"}, {"Able"}});
    auto with = [&](const QString& aName, const QByteArray& aBytes) {
        TZipParts parts = good;
        bool replaced = false;
        for (auto& p : parts)
            if (p.first == aName)
            {
                p.second = aBytes;
                replaced = true;
            }
        if (!replaced)
            parts.emplace_back(aName, aBytes);
        return parts;
    };
    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE sst [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><sst><si><t>&c;&c;&c;</t></si></sst>";
    QByteArray goodBytes;
    {
        WriteZip(Path("good.xlsx"), good);
        QFile f(Path("good.xlsx"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        goodBytes = f.readAll();
    }
    struct Case
    {
        const char* Name;
        std::function<void(const QString&)> Make;
        const char* Message;
    };
    const Case cases[] = {
        {"entity expansion", [&](const QString& p) { WriteZip(p, with("xl/sharedStrings.xml", laughs)); },
         "declares a document type"},
        {"a path in an entry name", [&](const QString& p) { WriteZip(p, with("../../etc/evil.xml", "x")); },
         "path outside it (\"../../etc/evil.xml\")"},
        {"a sheet target outside the archive",
         [&](const QString& p) {
             WriteZip(p, with("xl/_rels/workbook.xml.rels",
                              "<Relationships><Relationship Id=\"rId1\" Target=\"../../x.xml\"/></Relationships>"));
         },
         "path outside it"},
        {"an unpacking bomb",
         [&](const QString& p) { WriteZip(p, with("xl/worksheets/data.xml", QByteArray(3 * 1024 * 1024, ' '))); },
         "unpacks to more than"},
        {"truncated", [&](const QString& p) { WriteImportFile(p, goodBytes.left(goodBytes.size() / 2)); },
         "damaged or truncated"},
        {"malformed XML",
         [&](const QString& p) { WriteZip(p, with("xl/worksheets/data.xml", "<worksheet><sheetData><row>")); },
         "ends early"},
        {"an old .xls header alone",
         [&](const QString& p) { WriteImportFile(p, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1rest"); },
         "ends early; the file is truncated"},
        {"plain text", [&](const QString& p) { WriteImportFile(p, "Last\r\nAble\r\n"); }, "not an Excel workbook"},
        {"no sheet",
         [&](const QString& p) {
             TZipParts parts = good;
             parts.pop_back();
             WriteZip(p, parts);
         },
         "has no worksheet"},
    };
    S.FileType = teXLS;
    S.FileName = Path("hostile.xlsx");
    S.DataConfig.FieldNameRow = 1;
    S.DataConfig.FirstDataRow = 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        c.Make(S.FileName);
        TImportSourceTable table;
        QString error;
        EXPECT_FALSE(ReadWorkbookSource(S, table, error, 1024 * 1024));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Message))) << error.toStdString();
    }
    // The same workbook without its faults reads.
    WriteZip(S.FileName, good);
    TImportSourceTable table;
    QString error;
    ASSERT_TRUE(ReadWorkbookSource(S, table, error, 1024 * 1024)) << error.toStdString();
    ASSERT_EQ(table.Rows.size(), 1u);
    EXPECT_EQ(table.Rows[0], QStringList{"Able"});
}

TEST_F(ImportReaderTest, TextSampleAndMissingFilesAndColumns)
{
    QByteArray bytes = "skip me\r\nFirst;Last\r\n";
    for (int i = 0; i < 30; ++i)
        bytes += "A" + QByteArray::number(i) + ";B\r\n";
    TextSource(bytes, QLatin1Char(';'));
    S.DataConfig.FieldNameRow = 2;
    S.DataConfig.FirstDataRow = 3;
    QStringList lines;
    QString error;
    ASSERT_TRUE(ReadTextSample(S, lines, error));
    EXPECT_EQ(S.TextFileSettings.FirstRowCaptions, QStringLiteral("First;Last"));
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], QStringLiteral("A0;B"));
    Associate("Middle", "FirstName");
    EXPECT_FALSE(Load(error));
    EXPECT_EQ(error, QStringLiteral("The column \"Middle\" is not in the file."));
    S.FileName = Path("nowhere.csv");
    EXPECT_FALSE(Load(error));
    EXPECT_TRUE(error.contains("does not exist")) << error.toStdString();
    // A file whose content is not what its size said when the read began
    // (the kernel's status files grow from nothing as they are read).
    S.FileName = QStringLiteral("/proc/self/status");
    EXPECT_FALSE(Load(error));
    EXPECT_TRUE(error.contains("changed while it was read")) << error.toStdString();
    S.FileName = Path("source.csv");
    S.TextFileSettings.CharacterSet = csiEBCDIC;
    EXPECT_FALSE(Load(error));
    EXPECT_TRUE(error.contains("IBM mainframe")) << error.toStdString();
}

namespace {

QByteArray OldWorkbookFixture()
{
    QFile f(SourcePath(QStringLiteral("clients/tests/data/clients.xls")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
    return f.readAll();
}

}   // namespace

TEST_F(ImportReaderTest, OldWorkbookReadsItsFirstSheetIntoTheRows)
{
    S.FileType = teXLS;
    S.FileName = SourcePath(QStringLiteral("clients/tests/data/clients.xls"));
    S.DataConfig.FieldNameRow = 1;
    S.DataConfig.FirstDataRow = 2;
    TImportSourceTable table;
    QString error;
    ASSERT_TRUE(ReadImportSource(S, table, error)) << error.toStdString();
    EXPECT_EQ(table.SheetCount, 2);
    EXPECT_EQ(table.Captions, (QStringList{"Last", "First", "SSN", "Zip", "Salary", "DOB"}));
    ASSERT_EQ(table.Rows.size(), 3u);
    EXPECT_EQ(table.Rows[2], (QStringList{"O'Neil; DROP TABLE", QStringLiteral("C\u00e9"), "345-67-8901", "94110",
                                          "48250.25", "1970-01-31"}));
    EXPECT_TRUE(table.Notes.isEmpty()) << table.Notes.join('|').toStdString();

    Associate("Last", "LastName");
    Associate("First", "FirstName");
    Associate("D", "Zip");
    Associate("Salary", "Income");
    Associate("DOB", "DOB");
    S.DataConfig.ZipFormat = izcf5Digits;
    ASSERT_TRUE(Load(error)) << error.toStdString();
    ASSERT_EQ(Rows.RowCount(), 3);
    struct Expected
    {
        const char* Last;
        const char* Zip;
        double Income;
        int Year, Month, Day;
    };
    const Expected expected[] = {{"Abbott", "02134", 52000.5, 1961, 4, 15},
                                 {"Baker", "30301", 61000, 1958, 11, 2},
                                 {"O'Neil; DROP TABLE", "94110", 48250.25, 1970, 1, 31}};
    for (int r = 0; r < 3; ++r)
    {
        SCOPED_TRACE(r);
        EXPECT_EQ(At(r, "LastName").toString(), QString::fromUtf8(expected[r].Last));
        EXPECT_EQ(At(r, "Zip").toString(), QString::fromUtf8(expected[r].Zip));
        EXPECT_DOUBLE_EQ(At(r, "Income").toDouble(), expected[r].Income);
        EXPECT_EQ(At(r, "DOB").toDouble(), EncodeDate(expected[r].Year, expected[r].Month, expected[r].Day));
    }
}

TEST_F(ImportReaderTest, DamagedOldWorkbooksAreRefusedWithAClearMessage)
{
    const QByteArray good = OldWorkbookFixture();
    ASSERT_GT(good.size(), 2048);
    QByteArray badFat = good;   // the first FAT sector (after the 512-byte header) filled with nonsense
    for (int i = 512; i < 1024; i += 4)
        memcpy(badFat.data() + i, "\x07\x00\x00\x70", 4);
    QByteArray badBiff = good;   // the workbook stream's first record is no BOF
    memcpy(badBiff.data() + 1024, "\x00\x01\x10\x00", 4);
    QByteArray protectedBook = good;   // the fixture's filler record turned into the password record
    const qsizetype filler = protectedBook.indexOf(QByteArray("\xEF\x00", 2), 1024);
    ASSERT_GT(filler, 0);
    protectedBook[filler] = '\x2F';
    struct Case
    {
        const char* Name;
        QByteArray Bytes;
        const char* Message;
    };
    const Case cases[] = {
        {"truncated", good.left(good.size() / 2), "\"%1\" ends early; the file is truncated."},
        {"a header alone", good.left(512), "\"%1\" ends early; the file is truncated."},
        {"a FAT pointing anywhere", badFat, "\"%1\" holds no worksheet that can be read; it may be damaged."},
        {"a password", protectedBook, "\"%1\" is protected by a password."},
        {"no workbook record first", badBiff, "\"%1\" holds no worksheet that can be read; it may be damaged."},
    };
    S.FileType = teXLS;
    S.FileName = Path("damaged.xls");
    S.DataConfig.FieldNameRow = 1;
    S.DataConfig.FirstDataRow = 2;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        WriteImportFile(S.FileName, c.Bytes);
        TImportSourceTable table;
        QString error;
        EXPECT_FALSE(ReadImportSource(S, table, error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.Message).arg(S.FileName))) << error.toStdString();
        EXPECT_TRUE(table.Rows.empty());
    }
}

TEST_F(ImportReaderTest, WorkbooksReportHowManySheetsTheyHold)
{
    TZipParts parts = WorkbookParts({{"Last"}, {"Able"}});
    S.FileType = teXLS;
    S.FileName = Path("sheets.xlsx");
    S.DataConfig.FieldNameRow = 1;
    S.DataConfig.FirstDataRow = 2;
    for (int sheets : {1, 3})
    {
        SCOPED_TRACE(sheets);
        WriteZip(S.FileName, WithSheets(parts, sheets));
        TImportSourceTable table;
        QString error;
        ASSERT_TRUE(ReadImportSource(S, table, error)) << error.toStdString();
        EXPECT_EQ(table.SheetCount, sheets);
        ASSERT_EQ(table.Rows.size(), 1u);
        EXPECT_EQ(table.Rows[0], QStringList{"Able"});
    }
    TextSource("Last\r\nAble\r\n", QLatin1Char(','));
    TImportSourceTable text;
    QString error;
    ASSERT_TRUE(ReadImportSource(S, text, error)) << error.toStdString();
    EXPECT_EQ(text.SheetCount, 0);
}
