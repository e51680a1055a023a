// Reports as PDF: pages at their sizes with the DejaVu faces embedded, and
// the update that adds the Info dictionary and the outline, read back by
// poppler's tools (pdfinfo, pdftotext, pdffonts, pdftohtml) and by walking
// the update's own cross-reference section.
#include "platform/report/ReportPdf.h"
#include "platform/report/ReportDisplayList.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace {

void FillReport(TReportDocument& aDoc)
{
    aDoc.SetTitle(QStringLiteral("Retirement Income Analysis"));
    aDoc.SetAuthor(QStringLiteral("Pat Adviser (Smith & Co)"));
    aDoc.SetSubject(QStringLiteral("PELX  Report"));
    aDoc.SetKeywords(QStringLiteral("Smith; income; caf\u00e9"));
    const QFont font(QStringLiteral("Segoe UI"), 12);
    aDoc.AddPage(QSizeF(612, 792)).AddText(QRectF(72, 72, 468, 30), QStringLiteral("Prepared for Jane Smith"), font);
    TReportPage& wide = aDoc.AddPage(QSizeF(792, 612));
    wide.AddText(QRectF(72, 72, 600, 30), QStringLiteral("Income by year"), font);
    wide.AddRectangle(QRectF(72, 120, 300, 200), QPen(Qt::black, 1), QBrush(QColor(60, 85, 103)));
    aDoc.AddPage(QSizeF(612, 792))
        .AddRichText(QRectF(72, 72, 468, 200), QStringLiteral("{\\rtf1 \\b Disclosures\\b0  and notes\\par}"), font);
    aDoc.AddBookmark(QStringLiteral("Cover"), 0);
    aDoc.AddBookmark(QStringLiteral("Income D\u00e9tail"), 1);
    aDoc.AddBookmark(QStringLiteral("Disclosures"), 2, 72);
    aDoc.AddBookmark(QStringLiteral("No such page"), 7);
}

// The output of a poppler tool; skips the test when the tool is missing.
QString Tool(const QString& aProgram, const QStringList& aArgs)
{
    QProcess p;
    p.start(aProgram, aArgs);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

bool HaveTools()
{
    for (const char* tool : {"pdfinfo", "pdftotext", "pdffonts", "pdftohtml"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return false;
    return true;
}

// pdfinfo's value of aKey.
QString InfoValue(const QString& aInfo, const QString& aKey)
{
    for (const QString& line : aInfo.split(QLatin1Char('\n')))
        if (line.startsWith(aKey + QLatin1Char(':')))
            return line.mid(aKey.size() + 1).trimmed();
    return QStringLiteral("<missing>");
}

struct TOutlineItem
{
    QString Title;
    int Page = 0;
    bool operator==(const TOutlineItem&) const = default;
};

std::vector<TOutlineItem> Outline(const QString& aPath)
{
    const QString xml = Tool(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-i"),
                                                           QStringLiteral("-stdout"), QStringLiteral("-q"), aPath});
    std::vector<TOutlineItem> items;
    QXmlStreamReader r(xml);
    while (!r.atEnd())
        if (r.readNext() == QXmlStreamReader::StartElement && r.name() == QLatin1String("item"))
        {
            const int page = r.attributes().value(QLatin1String("page")).toInt();
            items.push_back({r.readElementText(), page});
        }
    return items;
}

QString WriteTemp(const QTemporaryDir& aDir, const TReportDocument& aDoc, const QString& aName = "report.pdf")
{
    const QString path = aDir.filePath(aName);
    WriteReportPdf(aDoc, path);
    return path;
}

}   // namespace

TEST(ReportPdf, PdfinfoShowsTheMetadataAndEveryPageAtItsSize)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    TReportDocument doc;
    FillReport(doc);
    const QString path = WriteTemp(dir, doc);

    const QString info = Tool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                          QStringLiteral("-l"), QStringLiteral("3"), path});
    EXPECT_EQ(InfoValue(info, QStringLiteral("Title")), QStringLiteral("Retirement Income Analysis"));
    EXPECT_EQ(InfoValue(info, QStringLiteral("Author")), QStringLiteral("Pat Adviser (Smith & Co)"));
    EXPECT_EQ(InfoValue(info, QStringLiteral("Subject")), QStringLiteral("PELX  Report"));
    EXPECT_EQ(InfoValue(info, QStringLiteral("Keywords")), QStringLiteral("Smith; income; caf\u00e9"));
    EXPECT_EQ(InfoValue(info, QStringLiteral("Pages")), QStringLiteral("3"));
    EXPECT_TRUE(InfoValue(info, QStringLiteral("Page    1 size")).startsWith(QStringLiteral("612 x 792 pts")));
    EXPECT_TRUE(InfoValue(info, QStringLiteral("Page    2 size")).startsWith(QStringLiteral("792 x 612 pts")));
    EXPECT_TRUE(InfoValue(info, QStringLiteral("Page    3 size")).startsWith(QStringLiteral("612 x 792 pts")));
    // Qt's own entries stay.
    EXPECT_NE(InfoValue(info, QStringLiteral("CreationDate")), QStringLiteral("<missing>"));

    const QString text = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    const QStringList pages = text.split(QLatin1Char('\f'));
    ASSERT_GE(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Prepared for Jane Smith")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Income by year")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("Disclosures and notes")));

    // "Segoe UI" is drawn with DejaVu Sans, embedded.
    const QString fonts = Tool(QStringLiteral("pdffonts"), {path});
    EXPECT_TRUE(fonts.contains(QStringLiteral("DejaVuSans"))) << fonts.toStdString();
    EXPECT_FALSE(fonts.contains(QStringLiteral("Segoe"))) << fonts.toStdString();
    for (const QString& line : fonts.split(QLatin1Char('\n')).mid(2))
    {
        if (line.trimmed().isEmpty())
            continue;
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d"))))
            << "not embedded: " << line.toStdString();
    }
}

TEST(ReportPdf, OneOutlineEntryPerBookmarkOnItsPage)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    TReportDocument doc;
    FillReport(doc);
    const std::vector<TOutlineItem> expected{
        {QStringLiteral("Cover"), 1}, {QStringLiteral("Income D\u00e9tail"), 2}, {QStringLiteral("Disclosures"), 3}};
    EXPECT_EQ(Outline(WriteTemp(dir, doc)), expected);

    TReportDocument plain;
    plain.AddPage();
    EXPECT_TRUE(Outline(WriteTemp(dir, plain, QStringLiteral("plain.pdf"))).empty());
}

TEST(ReportPdf, TheUpdateKeepsTheOriginalAndItsTableIsRight)
{
    TReportDocument doc;
    FillReport(doc);
    const QByteArray pdf = ReportPdfBytes(doc);
    // An incremental update: the file QPdfWriter wrote comes first, unchanged.
    const qsizetype updateStart = pdf.indexOf("%%EOF") + 5;
    ASSERT_GT(updateStart, 5);
    EXPECT_TRUE(pdf.endsWith("%%EOF\n"));
    EXPECT_EQ(pdf.count("%%EOF"), 2);

    // Every entry of the update's table points at its object.
    const qsizetype xref = pdf.lastIndexOf("\nxref\n") + 1;
    const qsizetype startxref = pdf.lastIndexOf("startxref");
    EXPECT_EQ(pdf.mid(startxref + 10).trimmed().split('\n').value(0).toLongLong(), xref);
    const QList<QByteArray> lines = pdf.mid(xref, pdf.indexOf("trailer", xref) - xref).split('\n');
    int number = -1;
    int checked = 0;
    for (const QByteArray& raw : lines.mid(1))
    {
        const QByteArray line = raw.trimmed();
        const QList<QByteArray> parts = line.split(' ');
        if (parts.size() == 2)
            number = parts[0].toInt();
        else if (parts.size() == 3)
        {
            const qsizetype offset = parts[0].toLongLong();
            EXPECT_GE(offset, updateStart);
            EXPECT_TRUE(pdf.mid(offset).startsWith(QByteArray::number(number) + " 0 obj")) << number;
            ++number;
            ++checked;
        }
    }
    // Info, catalog, outline root and three items.
    EXPECT_EQ(checked, 6);
    const QByteArray trailer = pdf.mid(pdf.lastIndexOf("trailer"));
    EXPECT_TRUE(trailer.contains("/Prev ")) << trailer.constData();
    EXPECT_TRUE(pdf.mid(updateStart).contains("/PageMode /UseOutlines"));
    EXPECT_TRUE(pdf.mid(updateStart).contains("/Subject (PELX  Report)"));
}

// A recorded picture (a chart or the storyboard) lands in its box on the
// PDF page, at the box's size, though the PDF writer's resolution is not
// the picture's.
TEST(ReportPdf, APictureStaysInsideItsBox)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler-utils not installed";
    QPicture picture;
    {
        QPainter painter(&picture);
        painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        painter.drawText(QRectF(10, 10, 300, 40), QStringLiteral("Inside"));
        painter.drawText(QRectF(10, 150, 580, 40), Qt::AlignRight, QStringLiteral("Corner"));
        picture.setBoundingRect(QRect(0, 0, 600, 200));
    }
    TReportDocument doc;
    doc.AddPage(QSizeF(612, 792)).AddPicture(QRectF(72, 72, 300, 100), picture);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("picture.pdf"));
    WriteReportPdf(doc, path);
    // Word boxes in points from the page's top left.
    const QString boxes = Tool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    const QRegularExpression word(QStringLiteral("xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                                                 "yMax=\"([0-9.]+)\">(\\w+)<"));
    int found = 0;
    for (auto it = word.globalMatch(boxes); it.hasNext();)
    {
        const QRegularExpressionMatch m = it.next();
        const QRectF at(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                        QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()));
        EXPECT_TRUE(QRectF(72, 72, 300, 100).adjusted(-1, -1, 1, 1).contains(at))
            << m.captured(5).toStdString() << " at " << at.left() << ", " << at.top();
        ++found;
    }
    EXPECT_EQ(found, 2) << boxes.toStdString();
}

TEST(ReportPdf, FailuresRaiseAClearError)
{
    TReportDocument empty;
    EXPECT_THROW(ReportPdfBytes(empty), EReportPdfError);

    TReportDocument doc;
    doc.AddPage();
    EXPECT_THROW(WriteReportPdf(doc, QStringLiteral("/nonexistent-folder/x/report.pdf")), EReportPdfError);

    const QByteArray good = ReportPdfBytes(doc);
    const QByteArray badOffset = good.left(good.lastIndexOf("startxref")) + "startxref\n12\n%%EOF\n";
    QByteArray noRoot = good;
    noRoot.replace("/Root", "/Rout");
    QByteArray loop = good + "\nxref\n0 0\ntrailer\n<< /Size 3 /Prev " + QByteArray::number(good.size() + 1) +
                      " >>\nstartxref\n" + QByteArray::number(good.size() + 1) + "\n%%EOF\n";
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", QByteArray()},
        {"not a PDF", QByteArray("plain text without structure")},
        {"cut before the end", good.left(good.size() / 2)},
        {"startxref damaged", badOffset},
        {"no catalog", noRoot},
        {"sections that loop", loop},
    };
    for (const auto& [name, bytes] : cases)
    {
        try
        {
            AddPdfInfoAndOutline(bytes, doc);
            ADD_FAILURE() << name << ": no error";
        }
        catch (const EReportPdfError& e)
        {
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("The PDF file's structure cannot be read: "))) << name;
        }
    }
}

// Who printed the report and when is in the metadata, not among the words a
// search of the pages finds; the program is the PDF's creator.
TEST(ReportPdf, TheStampAndTheCreatorAreMetadataOnly)
{
    if (!HaveTools())
        GTEST_SKIP() << "poppler-utils are not installed";
    QTemporaryDir dir;
    TReportDocument doc;
    FillReport(doc);
    doc.SetCreator(QStringLiteral("PELX"));
    doc.SetStamp(QStringLiteral("Agent: Pat Adviser; Date: today; PELX Version: KTW"));
    const QString path = WriteTemp(dir, doc);

    const QString info = Tool(QStringLiteral("pdfinfo"), {QStringLiteral("-custom"), path});
    EXPECT_EQ(InfoValue(info, QStringLiteral("Creator")), QStringLiteral("PELX"));
    EXPECT_EQ(InfoValue(info, QStringLiteral("Stamp")),
              QStringLiteral("Agent: Pat Adviser; Date: today; PELX Version: KTW"));
    const QString text = Tool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Prepared for Jane Smith")));
    EXPECT_FALSE(text.contains(QStringLiteral("PELX Version")));
    EXPECT_FALSE(text.contains(QStringLiteral("Agent:")));
}
