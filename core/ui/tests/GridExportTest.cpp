// Export of a grid's data: the four formats read back, the limits of an
// Excel sheet, and a failed write that leaves the old file alone.
#include "core/ui/GridExport.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cstring>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// ---- a reader of the compound file and of the cell records, enough to
// check what the export wrote.

quint32 U32(const QByteArray& aData, qsizetype aPos)
{
    return qFromLittleEndian<quint32>(aData.constData() + aPos);
}
quint16 U16(const QByteArray& aData, qsizetype aPos)
{
    return qFromLittleEndian<quint16>(aData.constData() + aPos);
}

// The bytes of the stream "Workbook"; empty (with a failure) when the
// file's structure is broken.
QByteArray WorkbookStream(const QByteArray& aFile)
{
    if (aFile.left(8) != QByteArray::fromHex("D0CF11E0A1B11AE1") || aFile.size() % 512 != 0)
    {
        ADD_FAILURE() << "not a compound file";
        return {};
    }
    EXPECT_EQ(U16(aFile, 26), 3);       // version 3
    EXPECT_EQ(U16(aFile, 30), 9);       // 512-byte sectors
    auto sector = [&](quint32 aIndex) { return aFile.mid(512 + qsizetype(aIndex) * 512, 512); };
    const quint32 fatCount = U32(aFile, 44);
    QList<quint32> fatSectors;
    for (quint32 i = 0; i < std::min<quint32>(fatCount, 109); ++i)
        fatSectors << U32(aFile, 76 + 4 * i);
    for (quint32 difat = U32(aFile, 68); difat != 0xFFFFFFFE && fatSectors.size() < qsizetype(fatCount);)
    {
        const QByteArray s = sector(difat);
        for (int i = 0; i < 127 && fatSectors.size() < qsizetype(fatCount); ++i)
            fatSectors << U32(s, 4 * i);
        difat = U32(s, 508);
    }
    QList<quint32> fat;
    for (quint32 f : fatSectors)
    {
        const QByteArray s = sector(f);
        for (int i = 0; i < 128; ++i)
            fat << U32(s, 4 * i);
    }
    auto chain = [&](quint32 aStart) {
        QByteArray data;
        for (quint32 s = aStart; s != 0xFFFFFFFE; s = fat.value(s, 0xFFFFFFFE))
        {
            if (qsizetype(s) >= fat.size() || data.size() > aFile.size())
            {
                ADD_FAILURE() << "broken chain";
                return QByteArray();
            }
            data += sector(s);
        }
        return data;
    };
    const QByteArray dir = chain(U32(aFile, 48));
    for (qsizetype e = 0; e + 128 <= dir.size(); e += 128)
    {
        const int nameBytes = U16(dir, e + 64);
        const QString name = nameBytes > 2 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(dir.constData() + e),
                                                                nameBytes / 2 - 1)
                                           : QString();
        if (name == "Workbook" && dir.at(e + 66) == 2)
        {
            const quint32 size = U32(dir, e + 120);
            EXPECT_GE(size, 4096u);   // never in the mini stream
            return chain(U32(dir, e + 116)).left(size);
        }
    }
    ADD_FAILURE() << "no Workbook stream";
    return {};
}

struct TCellRead
{
    int Row = 0;
    int Col = 0;
    bool IsNumber = false;
    double Number = 0;
    QString Text;
};

// The cells of the first worksheet, found through its BOUNDSHEET record.
QList<TCellRead> ReadCells(const QByteArray& aStream, int* aDimRows = nullptr)
{
    QList<TCellRead> cells;
    qsizetype pos = 0;
    qsizetype sheetPos = -1;
    EXPECT_EQ(U16(aStream, 0), 0x0809);
    EXPECT_EQ(U16(aStream, 6), 0x0005);
    while (pos + 4 <= aStream.size())
    {
        const quint16 id = U16(aStream, pos);
        const quint16 size = U16(aStream, pos + 2);
        if (id == 0x0085)
            sheetPos = U32(aStream, pos + 4);
        pos += 4 + size;
        if (id == 0x000A)
            break;
    }
    if (sheetPos < 0)
    {
        ADD_FAILURE() << "no BOUNDSHEET";
        return cells;
    }
    pos = sheetPos;
    EXPECT_EQ(U16(aStream, pos), 0x0809);
    EXPECT_EQ(U16(aStream, pos + 6), 0x0010);
    while (pos + 4 <= aStream.size())
    {
        const quint16 id = U16(aStream, pos);
        const quint16 size = U16(aStream, pos + 2);
        const qsizetype body = pos + 4;
        EXPECT_LE(size, 8224);
        if (id == 0x0200 && aDimRows)
            *aDimRows = int(U32(aStream, body + 4));
        if (id == 0x0203 || id == 0x0204)
        {
            TCellRead cell;
            cell.Row = U16(aStream, body);
            cell.Col = U16(aStream, body + 2);
            if (id == 0x0203)
            {
                cell.IsNumber = true;
                std::memcpy(&cell.Number, aStream.constData() + body + 6, 8);
            }
            else
            {
                const int length = U16(aStream, body + 6);
                EXPECT_EQ(aStream.at(body + 8), 1);
                cell.Text = QString::fromUtf16(reinterpret_cast<const char16_t*>(aStream.constData() + body + 9), length);
            }
            cells << cell;
        }
        pos += 4 + size;
        if (id == 0x000A)
            return cells;
    }
    ADD_FAILURE() << "no EOF in the sheet";
    return cells;
}

QByteArray ReadFile(const QString& aPath)
{
    QFile f(aPath);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << aPath.toStdString();
    return f.readAll();
}

// Name | Amount | Age ; three rows, one with an empty cell and one with
// markup characters.
std::unique_ptr<QStandardItemModel> SampleModel()
{
    auto model = std::make_unique<QStandardItemModel>(0, 3);
    model->setHorizontalHeaderLabels({"Name", "Amount", "Age"});
    auto row = [&](const QVariant& aName, const QVariant& aAmount, const QVariant& aAge) {
        QList<QStandardItem*> items;
        for (const QVariant& v : {aName, aAmount, aAge})
        {
            auto* item = new QStandardItem;
            item->setData(v, Qt::EditRole);
            items << item;
        }
        model->appendRow(items);
    };
    row("Jane Doe", 1234.5, 62);
    row("Tom <&> \"Lee\"", QVariant(), 70);
    row("Tab\there", -0.25, "n/a");
    return model;
}

class GridExportTest : public ::testing::Test
{
protected:
    QString Path(const QString& aName) const { return FDir.filePath(aName); }
    QTemporaryDir FDir;
};

TEST_F(GridExportTest, ExcelWorkbookHoldsTheCaptionsAndCellsWithNumbersAsNumbers)
{
    auto model = SampleModel();
    ExportGridData(*model, {}, Path("grid.xls"), gefExcel);
    int rows = 0;
    const QList<TCellRead> cells = ReadCells(WorkbookStream(ReadFile(Path("grid.xls"))), &rows);
    EXPECT_EQ(rows, 4);
    QStringList seen;
    for (const TCellRead& c : cells)
        seen << QStringLiteral("%1,%2=%3").arg(c.Row).arg(c.Col).arg(c.IsNumber ? "#" + QString::number(c.Number) : c.Text);
    EXPECT_EQ(seen, QStringList({"0,0=Name", "0,1=Amount", "0,2=Age", "1,0=Jane Doe", "1,1=#1234.5", "1,2=#62",
                                 "2,0=Tom <&> \"Lee\"", "2,2=#70", "3,0=Tab\there", "3,1=#-0.25", "3,2=n/a"}));
}

TEST_F(GridExportTest, ChosenColumnsInTheirOrderAndGroupRowsExpanded)
{
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({"Account", "Balance"});
    auto* group = new QStandardItem("Retirement");
    group->appendRow({new QStandardItem("IRA"), new QStandardItem("100")});
    group->appendRow({new QStandardItem("401(k)"), new QStandardItem("200")});
    model.appendRow({group, new QStandardItem("300")});
    model.appendRow({new QStandardItem("Cash"), new QStandardItem("5")});
    ExportGridData(model, {1, 0}, Path("tree.txt"), gefText);
    EXPECT_EQ(QString::fromUtf8(ReadFile(Path("tree.txt"))),
              "Balance\tAccount\r\n300\tRetirement\r\n100\tIRA\r\n200\t401(k)\r\n5\tCash\r\n");
}

TEST_F(GridExportTest, TextHtmlAndXmlFormats)
{
    auto model = SampleModel();
    ExportGridData(*model, {}, Path("grid.txt"), gefText);
    EXPECT_EQ(QString::fromUtf8(ReadFile(Path("grid.txt"))),
              "Name\tAmount\tAge\r\nJane Doe\t1234.5\t62\r\nTom <&> \"Lee\"\t\t70\r\nTab here\t-0.25\tn/a\r\n");

    ExportGridData(*model, {0, 2}, Path("grid.html"), gefHTML, "Clients & Ages");
    const QString html = QString::fromUtf8(ReadFile(Path("grid.html")));
    EXPECT_TRUE(html.contains("<title>Clients &amp; Ages</title>"));
    EXPECT_TRUE(html.contains("<tr><th>Name</th><th>Age</th></tr>"));
    EXPECT_TRUE(html.contains("<tr><td>Tom &lt;&amp;&gt; &quot;Lee&quot;</td><td align=\"right\">70</td></tr>"));
    EXPECT_FALSE(html.contains("Amount"));

    ExportGridData(*model, {}, Path("grid.xml"), gefXML);
    QXmlStreamReader xml(ReadFile(Path("grid.xml")));
    QStringList data;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("Data"))
        {
            const QString type = xml.attributes().value("urn:schemas-microsoft-com:office:spreadsheet", "Type").toString();
            data << type.left(1) + ":" + xml.readElementText();
        }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(data.mid(0, 6), QStringList({"S:Name", "S:Amount", "S:Age", "S:Jane Doe", "N:1234.5", "N:62"}));
    EXPECT_EQ(data.size(), 12);   // the empty cell is written empty
    EXPECT_EQ(data.at(7), "S:");
}

TEST_F(GridExportTest, ExcelSheetLimits)
{
    QStandardItemModel tooMany(65536, 1);   // with the caption line, one too many
    try
    {
        ExportGridData(tooMany, {}, Path("many.xls"), gefExcel);
        ADD_FAILURE() << "no error";
    }
    catch (const EGridExportError& e)
    {
        EXPECT_EQ(e.Message(), "The grid has 65537 rows; an Excel sheet holds at most 65536.");
    }
    EXPECT_FALSE(QFile::exists(Path("many.xls")));
    QStandardItemModel wide(1, 257);
    EXPECT_THROW(ExportGridData(wide, {}, Path("wide.xls"), gefExcel), EGridExportError);
    // The other formats have no such limits.
    ExportGridData(wide, {}, Path("wide.txt"), gefText);
    EXPECT_TRUE(QFile::exists(Path("wide.txt")));

    // A text longer than a cell record holds is cut at 255 characters.
    const QString longText(300, QChar(u'\u00e9'));
    const QList<TCellRead> cells = ReadCells(WorkbookStream(BuildExcelWorkbook({{{false, 0, longText}}})));
    ASSERT_EQ(cells.size(), 1);
    EXPECT_EQ(cells[0].Text, longText.left(255));
}

TEST_F(GridExportTest, LargeWorkbookNeedsMoreAllocationSectorsThanTheHeaderLists)
{
    // About 9 MB of number cells: more than 109 allocation-table sectors.
    QList<TGridExportRow> rows;
    for (int r = 0; r < 65000; ++r)
    {
        TGridExportRow row;
        for (int c = 0; c < 8; ++c)
            row << TGridExportCell{true, r * 10.0 + c, QString()};
        rows << row;
    }
    const QByteArray file = BuildExcelWorkbook(rows);
    ASSERT_GT(U32(file, 44), 109u);
    EXPECT_EQ(U32(file, 72), 1u);   // one DIFAT sector
    const QList<TCellRead> cells = ReadCells(WorkbookStream(file));
    ASSERT_EQ(cells.size(), 65000 * 8);
    EXPECT_EQ(cells.last().Row, 64999);
    EXPECT_EQ(cells.last().Col, 7);
    EXPECT_EQ(cells.last().Number, 649997.0);
}

TEST_F(GridExportTest, FailedWriteSaysWhyAndLeavesNothingBehind)
{
    auto model = SampleModel();
    try
    {
        ExportGridData(*model, {}, Path("no/such/folder/grid.xls"), gefExcel);
        ADD_FAILURE() << "no error";
    }
    catch (const EGridExportError& e)
    {
        EXPECT_TRUE(e.Message().startsWith("Cannot write the file " + Path("no/such/folder/grid.xls"))) << e.what();
    }
    EXPECT_FALSE(QDir(Path("no")).exists());
    EXPECT_EQ(GridExportExtension(gefExcel), "xls");
    EXPECT_EQ(GridExportExtension(gefHTML), "html");
    EXPECT_EQ(GridExportExtension(gefXML), "xml");
    EXPECT_EQ(GridExportExtension(gefText), "txt");
}

}  // namespace
