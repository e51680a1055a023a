// The display list: pages painted at any resolution with text at its true
// size, the archive stream that renders again as it was, and streams that
// are damaged in every way a file can be.
#include "platform/report/ReportDisplayList.h"
#include "platform/report/ReportFonts.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFontInfo>
#include <QPainter>
#include <QPicture>
#include <QTextDocument>
#include <QtEndian>
#include <gtest/gtest.h>
#include <random>

namespace {

// A document with every kind of operation, metadata and bookmarks.
void FillSample(TReportDocument& aDoc)
{
    aDoc.SetTitle(QStringLiteral("Retirement Income Analysis"));
    aDoc.SetAuthor(QStringLiteral("Pat Adviser"));
    aDoc.SetSubject(QStringLiteral("PELX  Report"));
    aDoc.SetKeywords(QStringLiteral("Smith; income"));

    TReportPage& p1 = aDoc.AddPage(QSizeF(612, 792));
    p1.AddText(QRectF(72, 72, 468, 24), QStringLiteral("Prepared for Jane Smith \u00e9\u20ac"),
               QFont(QStringLiteral("Segoe UI"), 14, QFont::Bold), QColor(60, 85, 103),
               Qt::AlignHCenter | Qt::AlignVCenter);
    p1.AddText(QRectF(72, 110, 200, 100), QStringLiteral("A long paragraph that wraps over several lines."),
               QFont(QStringLiteral("Times New Roman"), 10), Qt::black, Qt::AlignLeft | Qt::TextWordWrap);
    p1.AddRichText(QRectF(300, 110, 240, 100),
                   QStringLiteral("{\\rtf1{\\fonttbl{\\f0 Segoe UI;}}\\f0\\fs20 \\b Bold\\b0  and plain\\par}"),
                   QFont(QStringLiteral("Segoe UI"), 10), 4, 0, Qt::darkBlue);
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    p1.AddImage(QRectF(72, 230, 80, 40), image);
    QPicture picture;
    {
        QPainter pp(&picture);
        pp.setBrush(Qt::green);
        pp.drawRect(0, 0, 50, 50);
    }
    p1.AddPicture(QRectF(170, 230, 40, 40), picture);
    p1.AddLine(QLineF(72, 290, 540, 290), QPen(QColor(10, 20, 30), 1.5, Qt::DashLine, Qt::RoundCap, Qt::BevelJoin));
    p1.AddRectangle(QRectF(72, 300, 100, 50), QPen(Qt::black, 0), QBrush(Qt::yellow, Qt::Dense4Pattern));
    p1.AddRoundRect(QRectF(200, 300, 100, 50), 8, 6, QPen(Qt::blue, 2), QBrush(Qt::cyan));
    p1.AddEllipse(QRectF(320, 300, 100, 50), Qt::NoPen, QBrush(Qt::magenta));

    TReportPage& p2 = aDoc.AddPage(QSizeF(792, 612));
    p2.AddText(QRectF(36, 36, 300, 20), QStringLiteral("Landscape"), QFont(QStringLiteral("Arial"), 11));
    p2.AddImage(QRectF(400, 36, 80, 40), image);   // the same image again
    p2.AddImage(QRectF(500, 36, 80, 40), QImage());
    aDoc.AddBookmark(QStringLiteral("Cover"), 0);
    aDoc.AddBookmark(QStringLiteral("Income \u00e9"), 1, 36.5);
}

QImage Render(const TReportDocument& aDoc, int aPage, int aDpi)
{
    const QSizeF size = aDoc.Page(aPage).Size();
    QImage img(qRound(size.width() * aDpi / 72.0), qRound(size.height() * aDpi / 72.0), QImage::Format_RGB32);
    img.setDotsPerMeterX(qRound(aDpi / 0.0254));
    img.setDotsPerMeterY(qRound(aDpi / 0.0254));
    img.fill(Qt::white);
    QPainter p(&img);
    aDoc.PaintPage(aPage, p);
    return img;
}

// The bounding box of the pixels that are not white.
QRect InkBox(const QImage& aImage)
{
    QRect box;
    for (int y = 0; y < aImage.height(); ++y)
        for (int x = 0; x < aImage.width(); ++x)
            if (aImage.pixelColor(x, y) != QColor(Qt::white))
                box |= QRect(x, y, 1, 1);
    return box;
}

QByteArray Save(const TReportDocument& aDoc)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    aDoc.SaveToStream(buf);
    return bytes;
}

void Load(TReportDocument& aDoc, const QByteArray& aBytes)
{
    QByteArray copy = aBytes;
    QBuffer buf(&copy);
    buf.open(QIODevice::ReadOnly);
    aDoc.LoadFromStream(buf);
}

// The message of the EReportStreamError that loading raises; empty when it
// loads.
QString LoadError(TReportDocument& aDoc, const QByteArray& aBytes)
{
    try
    {
        Load(aDoc, aBytes);
    }
    catch (const EReportStreamError& e)
    {
        return e.Message();
    }
    return QString();
}

// A stream around a body of our making: header, zlib data and a checksum
// that fits, so that the body reader itself meets the damage.
QByteArray WrapBody(const QByteArray& aBody)
{
    const QByteArray compressed = qCompress(aBody).mid(4);
    QByteArray header("PELXRDL\x1A", 8);
    QByteArray num(4, 0);
    for (quint32 v : {TReportDocument::StreamVersion, quint32(aBody.size()), quint32(compressed.size())})
    {
        qToBigEndian<quint32>(v, num.data());
        header += num;
    }
    header += QCryptographicHash::hash(compressed, QCryptographicHash::Sha1);
    return header + compressed;
}

QByteArray BodyOf(const QByteArray& aStream)
{
    return qUncompress(aStream.mid(12, 4) + aStream.mid(40));
}

}   // namespace

TEST(ReportDisplayList, PaintsAtTheDeviceResolutionWithTextAtItsPointSize)
{
    TReportDocument doc;
    TReportPage& page = doc.AddPage(QSizeF(612, 792));
    page.AddRectangle(QRectF(72, 72, 72, 36), Qt::NoPen, QBrush(Qt::black));
    page.AddText(QRectF(72, 200, 400, 100), QStringLiteral("HHHH"), QFont(QStringLiteral("Segoe UI"), 36));

    for (int dpi : {72, 144, 300})
    {
        const QImage img = Render(doc, 0, dpi);
        const double s = dpi / 72.0;
        ASSERT_EQ(img.size(), QSize(qRound(612 * s), qRound(792 * s)));
        // The rectangle: one inch square's worth at any resolution.
        EXPECT_EQ(img.pixelColor(int(73 * s), int(73 * s)), QColor(Qt::black)) << dpi;
        EXPECT_EQ(img.pixelColor(int(143 * s), int(107 * s)), QColor(Qt::black)) << dpi;
        EXPECT_EQ(img.pixelColor(int(146 * s), int(73 * s)), QColor(Qt::white)) << dpi;
        // A capital H of a 36-point DejaVu Sans is about 26 points high: the
        // text is neither scaled twice nor left at device pixels.
        const QImage textPart = img.copy(QRect(0, int(190 * s), img.width(), int(120 * s)));
        const QRect ink = InkBox(textPart);
        EXPECT_NEAR(ink.height() / s, 26.2, 2.0) << dpi;
    }
}

TEST(ReportDisplayList, PaintsIntoATargetRectangle)
{
    TReportDocument doc;
    doc.AddPage(QSizeF(600, 800)).AddRectangle(QRectF(0, 0, 300, 400), Qt::NoPen, QBrush(Qt::black));
    QImage img(200, 200, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        doc.PaintPage(0, p, QRectF(50, 20, 60, 80));
    }
    EXPECT_EQ(InkBox(img), QRect(50, 20, 30, 40));
}

TEST(ReportDisplayList, TextIsClippedToItsRectangleUnlessAskedNotTo)
{
    for (int dontClip : {0, int(Qt::TextDontClip)})
    {
        TReportDocument doc;
        doc.AddPage(QSizeF(300, 200))
            .AddText(QRectF(10, 10, 50, 20), QStringLiteral("A text far wider than its box"),
                     QFont(QStringLiteral("Segoe UI"), 12), Qt::black, Qt::AlignLeft | Qt::AlignTop | dontClip);
        const QRect ink = InkBox(Render(doc, 0, 72));
        EXPECT_GE(ink.left(), 10);
        EXPECT_LE(ink.bottom(), 30);
        if (dontClip)
        {
            EXPECT_GT(ink.right(), 150);
        }
        else
        {
            EXPECT_LE(ink.right(), 60);
        }
    }
}

TEST(ReportDisplayList, PageOutOfRangeRaises)
{
    TReportDocument doc;
    doc.AddPage();
    QImage img(10, 10, QImage::Format_RGB32);
    QPainter p(&img);
    EXPECT_THROW(doc.PaintPage(1, p), EListError);
    EXPECT_THROW(doc.PaintPage(-1, p), EListError);
}

TEST(ReportDisplayList, MeasuredTextMatchesWhatIsDrawn)
{
    const QFont font(QStringLiteral("Segoe UI"), 10);
    const QString text = QStringLiteral("Retirement income from every account the household holds, year by year.");
    const QSizeF one = MeasureReportText(QStringLiteral("Retirement"), font, 1000, Qt::AlignLeft);
    const QSizeF wrapped = MeasureReportText(text, font, 120, Qt::AlignLeft | Qt::TextWordWrap);
    const QSizeF unwrapped = MeasureReportText(text, font, 120, Qt::AlignLeft);
    EXPECT_LE(wrapped.width(), 120.0);
    EXPECT_GE(wrapped.height(), 3 * one.height());
    EXPECT_DOUBLE_EQ(unwrapped.height(), one.height());
    EXPECT_GT(unwrapped.width(), 300.0);
    // The same metrics as a font of that face on the reference device.
    const QFontMetricsF fm(QFont(ReportFont(font), &ReportLayoutDevice()));
    EXPECT_NEAR(one.height(), fm.height(), 1.0);

    // Drawn in a box of the measured height, the last line is not cut.
    TReportDocument doc;
    doc.AddPage(QSizeF(300, 300))
        .AddText(QRectF(10, 10, 120, wrapped.height()), text, font, Qt::black, Qt::AlignLeft | Qt::TextWordWrap);
    const QRect ink = InkBox(Render(doc, 0, 144));
    EXPECT_GT(ink.bottom() / 2.0, 10 + wrapped.height() - one.height());
}

TEST(ReportDisplayList, RichTextDocumentsAndBreaks)
{
    QString rtf = QStringLiteral("{\\rtf1 ");
    for (int i = 1; i <= 20; ++i)
        rtf += QStringLiteral("Paragraph %1 of the disclaimer text.\\par ").arg(i);
    rtf += QLatin1Char('}');
    const auto doc = CreateReportTextDocument(rtf, QFont(QStringLiteral("Segoe UI"), 10), 300);
    EXPECT_EQ(doc->blockCount(), 20);
    const double height = doc->size().height();
    const double line = height / 20;
    EXPECT_NEAR(line, 11.6, 1.5);   // a 10-point line in points, not in screen pixels

    // Splitting into parts of at most 100 points covers the text, each part
    // ends at a line's end and fits.
    double top = 0;
    int parts = 0;
    while (top < height - 1e-6)
    {
        const double cut = ReportTextBreak(*doc, top, 100);
        ASSERT_GT(cut, top);
        EXPECT_LE(cut - top, 100.0 + 1e-6);
        EXPECT_NEAR(cut / line, std::round(cut / line), 1e-3);
        top = cut;
        ++parts;
        ASSERT_LT(parts, 50);
    }
    EXPECT_EQ(parts, int(std::ceil(height / (std::floor(100 / line) * line) - 1e-9)));
    // No line fits: the split still advances by one line.
    EXPECT_NEAR(ReportTextBreak(*doc, 0, 2), line, 0.01);
    // Plain and HTML text are documents too.
    EXPECT_EQ(CreateReportTextDocument(QStringLiteral("a\nb"), QFont(), 100)->blockCount(), 2);
    EXPECT_EQ(CreateReportTextDocument(QStringLiteral("<b>bold</b>"), QFont(), 100)->toPlainText(),
              QStringLiteral("bold"));
}

TEST(ReportDisplayList, StreamRoundTripRendersTheSame)
{
    TReportDocument doc;
    FillSample(doc);
    const QByteArray bytes = Save(doc);

    TReportDocument back;
    Load(back, bytes);
    EXPECT_EQ(back.Title(), doc.Title());
    EXPECT_EQ(back.Author(), doc.Author());
    EXPECT_EQ(back.Subject(), QStringLiteral("PELX  Report"));
    EXPECT_EQ(back.Keywords(), doc.Keywords());
    EXPECT_EQ(back.Bookmarks(), doc.Bookmarks());
    ASSERT_EQ(back.PageCount(), 2);
    EXPECT_EQ(back.Page(1).Size(), QSizeF(792, 612));
    // An image drawn twice is one image after loading; a null image stays null.
    EXPECT_EQ(back.Page(1).Ops()[1].Image.cacheKey(), back.Page(0).Ops()[3].Image.cacheKey());
    EXPECT_TRUE(back.Page(1).Ops()[2].Image.isNull());
    ASSERT_EQ(back.Page(0).OpCount(), doc.Page(0).OpCount());
    for (int i = 0; i < doc.Page(0).OpCount(); ++i)
    {
        const TReportDrawOp& a = doc.Page(0).Ops()[i];
        const TReportDrawOp& b = back.Page(0).Ops()[i];
        EXPECT_EQ(a.Kind, b.Kind) << i;
        EXPECT_EQ(a.Rect, b.Rect) << i;
        EXPECT_EQ(a.Text, b.Text) << i;
        EXPECT_EQ(a.Font.family(), b.Font.family()) << i;
        EXPECT_EQ(a.Font.pointSizeF(), b.Font.pointSizeF()) << i;
        EXPECT_EQ(a.Font.bold(), b.Font.bold()) << i;
        EXPECT_EQ(a.Color, b.Color) << i;
        EXPECT_EQ(a.Flags, b.Flags) << i;
        EXPECT_EQ(a.SourceTop, b.SourceTop) << i;
        EXPECT_EQ(a.Line, b.Line) << i;
        EXPECT_EQ(a.Pen, b.Pen) << i;
        EXPECT_EQ(a.Brush, b.Brush) << i;
        EXPECT_EQ(a.XRadius, b.XRadius) << i;
        EXPECT_EQ(a.YRadius, b.YRadius) << i;
        EXPECT_EQ(a.Image.convertToFormat(QImage::Format_ARGB32), b.Image.convertToFormat(QImage::Format_ARGB32)) << i;
        EXPECT_EQ(a.Picture.size(), b.Picture.size()) << i;
    }
    for (int page = 0; page < 2; ++page)
        EXPECT_EQ(Render(back, page, 96), Render(doc, page, 96)) << page;
    // Saving the loaded document writes the same stream.
    EXPECT_EQ(Save(back), bytes);
}

TEST(ReportDisplayList, EmptyDocumentRoundTrips)
{
    TReportDocument doc;
    TReportDocument back;
    FillSample(back);
    Load(back, Save(doc));
    EXPECT_EQ(back.PageCount(), 0);
    EXPECT_TRUE(back.Bookmarks().empty());
    EXPECT_TRUE(back.Title().isEmpty());
}

TEST(ReportDisplayList, DamagedStreamsRaiseAClearErrorAndLeaveTheDocument)
{
    TReportDocument sample;
    FillSample(sample);
    const QByteArray good = Save(sample);

    QByteArray newer = good;
    qToBigEndian<quint32>(TReportDocument::StreamVersion + 1, newer.data() + 8);
    QByteArray flipped = good;
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x10);
    QByteArray hugeSize = good;
    qToBigEndian<quint32>(0xFFFFFFF0u, hugeSize.data() + 16);
    QByteArray wrongBodySize = good;
    qToBigEndian<quint32>(quint32(BodyOf(good).size() + 1), wrongBodySize.data() + 12);
    QByteArray noVersion = good;
    qToBigEndian<quint32>(0, noVersion.data() + 8);

    struct TCase
    {
        const char* Name;
        QByteArray Bytes;
        const char* Message;
    };
    const std::vector<TCase> cases = {
        {"empty", QByteArray(), "not a saved report"},
        {"other data", QByteArray("%PDF-1.4 something else entirely, long enough"), "not a saved report"},
        {"header cut", good.left(20), "ends within its header"},
        {"newer format", newer, "newer version"},
        {"version zero", noVersion, "version is damaged"},
        {"body cut", good.left(good.size() - 7), "cut off"},
        {"byte flipped", flipped, "checksum"},
        {"compressed size damaged", hugeSize, "cut off"},
        {"body size damaged", wrongBodySize, "compressed data is damaged"},
    };
    for (const TCase& c : cases)
    {
        TReportDocument doc;
        FillSample(doc);
        const QString message = LoadError(doc, c.Bytes);
        EXPECT_TRUE(message.startsWith(QStringLiteral("The report document cannot be read: "))) << c.Name;
        EXPECT_TRUE(message.contains(QLatin1String(c.Message))) << c.Name << ": " << message.toStdString();
        EXPECT_EQ(doc.PageCount(), 2) << c.Name;
        EXPECT_EQ(doc.Title(), sample.Title()) << c.Name;
    }
}

TEST(ReportDisplayList, RandomDamageLoadsOrRaisesTheStreamError)
{
    TReportDocument sample;
    FillSample(sample);
    const QByteArray good = Save(sample);
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round)
    {
        QByteArray bytes = good;
        // Damage in the header more often: the body is guarded by its checksum.
        const qsizetype span = round % 2 ? 40 : bytes.size();
        for (int e = 0; e < 1 + int(random() % 4); ++e)
            bytes[qsizetype(random() % quint32(span))] = char(random());
        TReportDocument doc;
        try
        {
            Load(doc, bytes);
        }
        catch (const EReportStreamError&)
        {
            EXPECT_EQ(doc.PageCount(), 0);
            continue;
        }
        // A change that loads left the content as it was (a damaged byte of
        // the header's sizes or version never slips through).
        EXPECT_EQ(Save(doc), good);
    }
}

TEST(ReportDisplayList, EveryCutOfAChecksummedBodyIsRejected)
{
    // Bodies that pass the checksum but end early: the reader must notice
    // each, whatever value it was reading.
    TReportDocument sample;
    FillSample(sample);
    const QByteArray body = BodyOf(Save(sample));
    ASSERT_FALSE(body.isEmpty());
    TReportDocument doc;
    Load(doc, WrapBody(body));
    EXPECT_EQ(doc.PageCount(), 2);
    for (qsizetype cut = 0; cut < body.size(); cut += std::max<qsizetype>(1, body.size() / 400))
    {
        TReportDocument target;
        const QString message = LoadError(target, WrapBody(body.left(cut)));
        EXPECT_FALSE(message.isEmpty()) << "cut at " << cut;
        EXPECT_EQ(target.PageCount(), 0);
    }
    // Trailing data after the last bookmark.
    EXPECT_TRUE(LoadError(doc, WrapBody(body + "x")).contains(QLatin1String("after the last bookmark")));
}

TEST(ReportDisplayList, ImpossibleValuesInAChecksummedBodyAreRejected)
{
    QByteArray strings;
    {
        QDataStream s(&strings, QIODevice::WriteOnly);
        s.setVersion(QDataStream::Qt_6_4);
        s << QString() << QString() << QString() << QString();
    }
    const auto body = [&](auto aWrite) {
        QByteArray b = strings;
        QDataStream s(&b, QIODevice::Append);
        s.setVersion(QDataStream::Qt_6_4);
        aWrite(s);
        return b;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct TCase
    {
        const char* Name;
        QByteArray Body;
        const char* Message;
    };
    const std::vector<TCase> cases = {
        {"page count beyond the data", body([](QDataStream& s) { s << quint32(0) << quint32(0x7FFFFFFF); }), "count"},
        {"page without size", body([](QDataStream& s) { s << quint32(0) << quint32(1) << 0.0 << 792.0 << quint32(0); }),
         "no size"},
        {"page size not a number",
         body([&](QDataStream& s) { s << quint32(0) << quint32(1) << nan << 792.0 << quint32(0); }),
         "impossible number"},
        {"unknown operation", body([](QDataStream& s) {
             s << quint32(0) << quint32(1) << 612.0 << 792.0 << quint32(1) << quint8(99) << QByteArray(64, 0);
         }),
         "unknown drawing operation"},
        {"operation count beyond the data",
         body([](QDataStream& s) { s << quint32(0) << quint32(1) << 612.0 << 792.0 << quint32(1000000); }), "count"},
        {"damaged image",
         body([](QDataStream& s) { s << quint32(1) << QByteArray("not a png") << quint32(0) << quint32(0); }),
         "image 1 is damaged"},
        {"image reference beyond the table", body([](QDataStream& s) {
             s << quint32(0) << quint32(1) << 612.0 << 792.0 << quint32(1) << quint8(TReportDrawKind::Image) << 0.0
               << 0.0 << 1.0 << 1.0 << quint32(3) << QByteArray(32, 0) << quint32(0);
         }),
         "image reference"},
        {"negative pen width", body([](QDataStream& s) {
             s << quint32(0) << quint32(1) << 612.0 << 792.0 << quint32(1) << quint8(TReportDrawKind::Line) << 0.0
               << 0.0 << 1.0 << 1.0 << 0.0 << 0.0 << 1.0 << 1.0 << quint8(1) << quint32(0) << -3.0 << quint8(1)
               << quint8(0) << quint8(0) << quint32(0);
         }),
         "pen"},
        {"font of size zero", body([](QDataStream& s) {
             s << quint32(0) << quint32(1) << 612.0 << 792.0 << quint32(1) << quint8(TReportDrawKind::Text) << 0.0
               << 0.0 << 1.0 << 1.0 << QStringLiteral("x") << QStringLiteral("Arial") << 0.0 << qint32(400) << quint8(0)
               << quint8(0) << quint8(0) << quint8(1) << quint32(0) << qint32(0) << quint32(0);
         }),
         "font"},
    };
    for (const TCase& c : cases)
    {
        TReportDocument doc;
        const QString message = LoadError(doc, WrapBody(c.Body));
        EXPECT_TRUE(message.contains(QLatin1String(c.Message))) << c.Name << ": " << message.toStdString();
    }
}

TEST(ReportDisplayList, DocumentBasics)
{
    TReportDocument doc;
    FillSample(doc);
    EXPECT_TRUE(doc.Page(1).IsLandscape());
    EXPECT_FALSE(doc.Page(0).IsLandscape());
    EXPECT_EQ(doc.Page(0).OpCount(), 9);
    EXPECT_THROW(doc.Page(2), EListError);
    doc.DeletePage(0);
    EXPECT_EQ(doc.PageCount(), 1);
    doc.Clear();
    EXPECT_EQ(doc.PageCount(), 0);
    EXPECT_TRUE(doc.Bookmarks().empty());
    EXPECT_TRUE(doc.Subject().isEmpty());
}

TEST(ReportFonts, WindowsFacesBecomeDejaVuFaces)
{
    struct TCase
    {
        const char* Family;
        const char* Drawn;
    };
    const std::vector<TCase> cases = {
        {"Segoe UI", "DejaVu Sans"},
        {"segoe ui", "DejaVu Sans"},
        {"Tahoma", "DejaVu Sans"},
        {"Arial", "DejaVu Sans"},
        {"MS Sans Serif", "DejaVu Sans"},
        {"Times New Roman", "DejaVu Serif"},
        {"Courier New", "DejaVu Sans Mono"},
        {"DejaVu Sans", "DejaVu Sans"},
        {"Some Other Face", "Some Other Face"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ReportFontFamily(QLatin1String(c.Family)), QLatin1String(c.Drawn)) << c.Family;

    QFont segoe(QStringLiteral("Segoe UI"), 11, QFont::Bold, true);
    const QFont drawn = ReportFont(segoe);
    EXPECT_EQ(QFontInfo(drawn).family(), QStringLiteral("DejaVu Sans"));
    EXPECT_TRUE(drawn.bold());
    EXPECT_TRUE(drawn.italic());
    EXPECT_EQ(drawn.pointSize(), 11);
    // Through the registered substitutions also a font made from the name.
    InstallReportFontSubstitutions();
    EXPECT_EQ(QFontInfo(QFont(QStringLiteral("Segoe UI"))).family(), QStringLiteral("DejaVu Sans"));
}
