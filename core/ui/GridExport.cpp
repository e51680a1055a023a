#include "core/ui/GridExport.h"

#include <QAbstractItemModel>
#include <QSaveFile>
#include <QXmlStreamWriter>
#include <QtEndian>

#include <cstring>

namespace {

constexpr int ExcelMaxRows = 65536;
constexpr int ExcelMaxColumns = 256;
constexpr int ExcelMaxLabel = 255;

bool IsNumberValue(const QVariant& aValue)
{
    switch (aValue.typeId())
    {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

void CollectRows(const QAbstractItemModel& aModel, const QModelIndex& aParent, const QList<int>& aColumns,
                 QList<TGridExportRow>& aRows)
{
    for (int r = 0; r < aModel.rowCount(aParent); ++r)
    {
        TGridExportRow row;
        for (int c : aColumns)
        {
            const QModelIndex index = aModel.index(r, c, aParent);
            TGridExportCell cell;
            cell.Text = aModel.data(index, Qt::DisplayRole).toString();
            const QVariant edit = aModel.data(index, Qt::EditRole);
            if (IsNumberValue(edit))
            {
                cell.IsNumber = true;
                cell.Number = edit.toDouble();
            }
            row << cell;
        }
        aRows << row;
        // Group rows are exported expanded: their rows follow them.
        const QModelIndex first = aModel.index(r, 0, aParent);
        if (aModel.hasChildren(first))
            CollectRows(aModel, first, aColumns, aRows);
    }
}

QString OneLine(QString aText)
{
    aText.replace(QLatin1String("\r\n"), QLatin1String(" "));
    for (QChar& ch : aText)
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\r') || ch == QLatin1Char('\n'))
            ch = QLatin1Char(' ');
    return aText;
}

QByteArray BuildText(const QList<TGridExportRow>& aRows)
{
    QString text;
    for (const TGridExportRow& row : aRows)
    {
        QStringList cells;
        for (const TGridExportCell& cell : row)
            cells << OneLine(cell.Text);
        text += cells.join(QLatin1Char('\t')) + QLatin1String("\r\n");
    }
    return text.toUtf8();
}

QByteArray BuildHTML(const QList<TGridExportRow>& aRows, const QString& aTitle)
{
    QString html = QStringLiteral("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n<meta charset=\"utf-8\">\r\n<title>%1</title>\r\n"
                                  "</head>\r\n<body>\r\n<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n")
                       .arg(aTitle.toHtmlEscaped());
    for (int r = 0; r < aRows.size(); ++r)
    {
        const QString tag = r == 0 ? QStringLiteral("th") : QStringLiteral("td");
        html += QLatin1String("<tr>");
        for (const TGridExportCell& cell : aRows.at(r))
        {
            const QString align = cell.IsNumber ? QStringLiteral(" align=\"right\"") : QString();
            html += QStringLiteral("<%1%2>%3</%1>").arg(tag, align, cell.Text.toHtmlEscaped());
        }
        html += QLatin1String("</tr>\r\n");
    }
    html += QLatin1String("</table>\r\n</body>\r\n</html>\r\n");
    return html.toUtf8();
}

QByteArray BuildXML(const QList<TGridExportRow>& aRows)
{
    const QString ns = QStringLiteral("urn:schemas-microsoft-com:office:spreadsheet");
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeProcessingInstruction(QStringLiteral("mso-application"), QStringLiteral("progid=\"Excel.Sheet\""));
    xml.writeNamespace(ns, QStringLiteral("ss"));
    xml.writeDefaultNamespace(ns);
    xml.writeStartElement(ns, QStringLiteral("Workbook"));
    xml.writeStartElement(ns, QStringLiteral("Worksheet"));
    xml.writeAttribute(ns, QStringLiteral("Name"), QStringLiteral("Sheet1"));
    xml.writeStartElement(ns, QStringLiteral("Table"));
    for (const TGridExportRow& row : aRows)
    {
        xml.writeStartElement(ns, QStringLiteral("Row"));
        for (const TGridExportCell& cell : row)
        {
            xml.writeStartElement(ns, QStringLiteral("Cell"));
            xml.writeStartElement(ns, QStringLiteral("Data"));
            if (cell.IsNumber)
            {
                xml.writeAttribute(ns, QStringLiteral("Type"), QStringLiteral("Number"));
                xml.writeCharacters(QString::number(cell.Number, 'g', 17));
            }
            else
            {
                xml.writeAttribute(ns, QStringLiteral("Type"), QStringLiteral("String"));
                xml.writeCharacters(cell.Text);
            }
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return bytes;
}

// ---------------------------------------------------------------- the Excel workbook

class TBytes
{
public:
    void U8(unsigned aValue) { FData.append(static_cast<char>(aValue & 0xFF)); }
    void U16(unsigned aValue)
    {
        U8(aValue);
        U8(aValue >> 8);
    }
    void U32(quint32 aValue)
    {
        U16(aValue & 0xFFFF);
        U16(aValue >> 16);
    }
    void F64(double aValue)
    {
        quint64 bits;
        std::memcpy(&bits, &aValue, sizeof bits);
        U32(static_cast<quint32>(bits & 0xFFFFFFFFu));
        U32(static_cast<quint32>(bits >> 32));
    }
    void Bytes(const QByteArray& aBytes) { FData.append(aBytes); }
    void Zeros(int aCount) { FData.append(QByteArray(aCount, '\0')); }
    // UTF-16LE characters.
    void Utf16(const QString& aText)
    {
        for (QChar ch : aText)
            U16(ch.unicode());
    }
    int Size() const { return static_cast<int>(FData.size()); }
    const QByteArray& Data() const { return FData; }
    QByteArray& Data() { return FData; }

private:
    QByteArray FData;
};

// One BIFF record.
void Record(TBytes& aOut, unsigned aId, const TBytes& aBody)
{
    aOut.U16(aId);
    aOut.U16(static_cast<unsigned>(aBody.Size()));
    aOut.Bytes(aBody.Data());
}

void BOF(TBytes& aOut, unsigned aKind)
{
    TBytes b;
    b.U16(0x0600);   // BIFF8
    b.U16(aKind);    // 0x0005 workbook globals, 0x0010 worksheet
    b.U16(0x0DBB);
    b.U16(0x07CC);
    b.U32(0);
    b.U32(0x00000006);
    Record(aOut, 0x0809, b);
}

// A short text with a one-byte length, in UTF-16.
void ShortString(TBytes& aOut, const QString& aText)
{
    aOut.U8(static_cast<unsigned>(aText.size()));
    aOut.U8(1);
    aOut.Utf16(aText);
}

QByteArray WorkbookStream(const QList<TGridExportRow>& aRows)
{
    const QString sheetName = QStringLiteral("Sheet1");
    TBytes globals;
    BOF(globals, 0x0005);
    {
        TBytes b;   // CODEPAGE: UTF-16
        b.U16(1200);
        Record(globals, 0x0042, b);
    }
    {
        TBytes b;   // WINDOW1
        b.U16(0);
        b.U16(0);
        b.U16(0x3000);
        b.U16(0x1E00);
        b.U16(0x0038);
        b.U16(0);
        b.U16(0);
        b.U16(1);
        b.U16(0x0258);
        Record(globals, 0x003D, b);
    }
    for (int i = 0; i < 4; ++i)
    {
        TBytes b;   // FONT: Arial 10 point
        b.U16(200);
        b.U16(0);
        b.U16(0x7FFF);
        b.U16(400);
        b.U16(0);
        b.U8(0);
        b.U8(0);
        b.U8(0);
        b.U8(0);
        ShortString(b, QStringLiteral("Arial"));
        Record(globals, 0x0031, b);
    }
    for (int i = 0; i < 16; ++i)
    {
        // XF: fifteen style formats, then the one cell format (index 15).
        const bool style = i < 15;
        TBytes b;
        b.U16(0);
        b.U16(0);
        b.U16(style ? 0xFFF5 : 0x0001);
        b.U8(0x20);
        b.U8(0);
        b.U8(0);
        b.U8(style ? 0xF4 : 0x00);
        b.U32(0);
        b.U32(0);
        b.U16(0x20C0);
        Record(globals, 0x00E0, b);
    }
    {
        TBytes b;   // STYLE: "Normal"
        b.U16(0x8000);
        b.U8(0);
        b.U8(0xFF);
        Record(globals, 0x0293, b);
    }
    // BOUNDSHEET, whose position of the sheet is known once the globals'
    // size is: the record itself and the EOF are what follow.
    const int boundSheetSize = 4 + 4 + 2 + 2 + 2 * static_cast<int>(sheetName.size());
    const quint32 sheetPos = static_cast<quint32>(globals.Size() + boundSheetSize + 4);
    {
        TBytes b;
        b.U32(sheetPos);
        b.U16(0);
        ShortString(b, sheetName);
        Record(globals, 0x0085, b);
    }
    Record(globals, 0x000A, TBytes());

    TBytes sheet;
    BOF(sheet, 0x0010);
    int columns = 0;
    for (const TGridExportRow& row : aRows)
        columns = std::max(columns, static_cast<int>(row.size()));
    {
        TBytes b;   // DIMENSIONS
        b.U32(0);
        b.U32(static_cast<quint32>(aRows.size()));
        b.U16(0);
        b.U16(static_cast<unsigned>(columns));
        b.U16(0);
        Record(sheet, 0x0200, b);
    }
    {
        TBytes b;   // WINDOW2
        b.U16(0x06B6);
        b.U16(0);
        b.U16(0);
        b.U16(0x40);
        b.U16(0);
        b.U16(0);
        b.U16(0);
        b.U32(0);
        Record(sheet, 0x023E, b);
    }
    for (int r = 0; r < aRows.size(); ++r)
        for (int c = 0; c < aRows.at(r).size(); ++c)
        {
            const TGridExportCell& cell = aRows.at(r).at(c);
            TBytes b;
            b.U16(static_cast<unsigned>(r));
            b.U16(static_cast<unsigned>(c));
            b.U16(15);
            if (cell.IsNumber)
            {
                b.F64(cell.Number);
                Record(sheet, 0x0203, b);   // NUMBER
            }
            else if (!cell.Text.isEmpty())
            {
                const QString text = cell.Text.left(ExcelMaxLabel);
                b.U16(static_cast<unsigned>(text.size()));
                b.U8(1);
                b.Utf16(text);
                Record(sheet, 0x0204, b);   // LABEL
            }
        }
    Record(sheet, 0x000A, TBytes());

    QByteArray stream = globals.Data() + sheet.Data();
    // Streams below 4096 bytes would belong in the mini stream; the
    // workbook is padded instead (readers stop at the sheet's EOF).
    if (stream.size() < 4096)
        stream.append(QByteArray(4096 - stream.size(), '\0'));
    return stream;
}

constexpr quint32 FreeSect = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSect = 0xFFFFFFFD;
constexpr quint32 DifSect = 0xFFFFFFFC;
constexpr quint32 NoStream = 0xFFFFFFFF;
constexpr int SectorSize = 512;
constexpr int HeaderDifat = 109;
constexpr int EntriesPerSector = SectorSize / 4;

void DirectoryEntry(TBytes& aOut, const QString& aName, unsigned aType, quint32 aChild, quint32 aStart,
                    quint32 aSize)
{
    const int start = aOut.Size();
    aOut.Utf16(aName);
    aOut.Zeros(64 - 2 * static_cast<int>(aName.size()));
    aOut.U16(aName.isEmpty() ? 0 : static_cast<unsigned>(2 * (aName.size() + 1)));
    aOut.U8(aType);
    aOut.U8(aType == 0 ? 0 : 1);   // black
    aOut.U32(NoStream);
    aOut.U32(NoStream);
    aOut.U32(aChild);
    aOut.Zeros(16 + 4 + 8 + 8);   // class id, state, times
    aOut.U32(aStart);
    aOut.U32(aSize);
    aOut.U32(0);
    Q_ASSERT(aOut.Size() - start == 128);
}

// A compound file (version 3) holding the one stream "Workbook".
QByteArray CompoundFile(const QByteArray& aStream)
{
    const int streamSectors = static_cast<int>((aStream.size() + SectorSize - 1) / SectorSize);
    int fat = 1;
    int difat = 0;
    for (;;)
    {
        difat = fat > HeaderDifat ? (fat - HeaderDifat + EntriesPerSector - 2) / (EntriesPerSector - 1) : 0;
        if (static_cast<long long>(fat) * EntriesPerSector >= fat + difat + 1 + streamSectors)
            break;
        ++fat;
    }
    const quint32 difatStart = static_cast<quint32>(fat);
    const quint32 dirSector = static_cast<quint32>(fat + difat);
    const quint32 streamStart = dirSector + 1;

    TBytes out;
    out.Bytes(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    out.Zeros(16);
    out.U16(0x003E);
    out.U16(0x0003);
    out.U16(0xFFFE);
    out.U16(9);
    out.U16(6);
    out.Zeros(6);
    out.U32(0);
    out.U32(static_cast<quint32>(fat));
    out.U32(dirSector);
    out.U32(0);
    out.U32(0x1000);
    out.U32(EndOfChain);
    out.U32(0);
    out.U32(difat > 0 ? difatStart : EndOfChain);
    out.U32(static_cast<quint32>(difat));
    for (int i = 0; i < HeaderDifat; ++i)
        out.U32(i < fat ? static_cast<quint32>(i) : FreeSect);

    // The allocation table.
    QList<quint32> table(fat * EntriesPerSector, FreeSect);
    for (int i = 0; i < fat; ++i)
        table[i] = FatSect;
    for (int i = 0; i < difat; ++i)
        table[fat + i] = DifSect;
    table[dirSector] = EndOfChain;
    for (int i = 0; i < streamSectors; ++i)
        table[streamStart + i] = i + 1 < streamSectors ? streamStart + i + 1 : EndOfChain;
    for (quint32 entry : table)
        out.U32(entry);

    // The FAT sectors the header has no room for.
    for (int d = 0; d < difat; ++d)
    {
        for (int i = 0; i < EntriesPerSector - 1; ++i)
        {
            const int fatIndex = HeaderDifat + d * (EntriesPerSector - 1) + i;
            out.U32(fatIndex < fat ? static_cast<quint32>(fatIndex) : FreeSect);
        }
        out.U32(d + 1 < difat ? difatStart + d + 1 : EndOfChain);
    }

    DirectoryEntry(out, QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0);
    DirectoryEntry(out, QStringLiteral("Workbook"), 2, NoStream, streamStart, static_cast<quint32>(aStream.size()));
    DirectoryEntry(out, QString(), 0, NoStream, 0, 0);
    DirectoryEntry(out, QString(), 0, NoStream, 0, 0);

    out.Bytes(aStream);
    const int tail = static_cast<int>(aStream.size() % SectorSize);
    if (tail)
        out.Zeros(SectorSize - tail);
    return out.Data();
}

}  // namespace

QString GridExportExtension(TGridExportFormat aFormat)
{
    switch (aFormat)
    {
    case gefExcel:
        return QStringLiteral("xls");
    case gefHTML:
        return QStringLiteral("html");
    case gefXML:
        return QStringLiteral("xml");
    case gefText:
        return QStringLiteral("txt");
    }
    return QString();
}

QByteArray BuildExcelWorkbook(const QList<TGridExportRow>& aRows)
{
    return CompoundFile(WorkbookStream(aRows));
}

void ExportGridData(const QAbstractItemModel& aModel, const QList<int>& aColumns, const QString& aFileName,
                    TGridExportFormat aFormat, const QString& aTitle)
{
    QList<int> columns = aColumns;
    if (columns.isEmpty())
        for (int c = 0; c < aModel.columnCount(); ++c)
            columns << c;

    QList<TGridExportRow> rows;
    TGridExportRow header;
    for (int c : columns)
        header << TGridExportCell{false, 0, aModel.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()};
    rows << header;
    CollectRows(aModel, QModelIndex(), columns, rows);

    QByteArray bytes;
    switch (aFormat)
    {
    case gefExcel:
        if (rows.size() > ExcelMaxRows)
            throw EGridExportError(QStringLiteral("The grid has %1 rows; an Excel sheet holds at most %2.")
                                       .arg(rows.size())
                                       .arg(ExcelMaxRows));
        if (columns.size() > ExcelMaxColumns)
            throw EGridExportError(QStringLiteral("The grid has %1 columns; an Excel sheet holds at most %2.")
                                       .arg(columns.size())
                                       .arg(ExcelMaxColumns));
        bytes = BuildExcelWorkbook(rows);
        break;
    case gefHTML:
        bytes = BuildHTML(rows, aTitle);
        break;
    case gefXML:
        bytes = BuildXML(rows);
        break;
    case gefText:
        bytes = BuildText(rows);
        break;
    }

    QSaveFile file(aFileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EGridExportError(QStringLiteral("Cannot write the file %1: %2").arg(aFileName, file.errorString()));
}
