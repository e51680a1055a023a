#include "platform/report/ReportDisplayList.h"

#include "platform/report/ReportFonts.h"
#include "platform/report/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QPaintDevice>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

// ---------------------------------------------------------------------------
// TReportPage

void TReportPage::AddText(const QRectF& aRect, const QString& aText, const QFont& aFont, const QColor& aColor,
                          int aFlags)
{
    TReportDrawOp op;
    op.Kind = TReportDrawKind::Text;
    op.Rect = aRect;
    op.Text = aText;
    op.Font = aFont;
    op.Color = aColor;
    op.Flags = aFlags;
    Add(std::move(op));
}

void TReportPage::AddRichText(const QRectF& aRect, const QString& aText, const QFont& aDefaultFont, double aSourceTop,
                              double aTextWidth, const QColor& aDefaultColor)
{
    TReportDrawOp op;
    op.Kind = TReportDrawKind::RichText;
    op.Rect = aRect;
    op.Text = aText;
    op.Font = aDefaultFont;
    op.Color = aDefaultColor;
    op.SourceTop = aSourceTop;
    op.TextWidth = aTextWidth;
    Add(std::move(op));
}

void TReportPage::AddImage(const QRectF& aRect, const QImage& aImage)
{
    TReportDrawOp op;
    op.Kind = TReportDrawKind::Image;
    op.Rect = aRect;
    op.Image = aImage;
    Add(std::move(op));
}

void TReportPage::AddPicture(const QRectF& aRect, const QPicture& aPicture)
{
    TReportDrawOp op;
    op.Kind = TReportDrawKind::Picture;
    op.Rect = aRect;
    op.Picture = aPicture;
    Add(std::move(op));
}

void TReportPage::AddLine(const QLineF& aLine, const QPen& aPen)
{
    TReportDrawOp op;
    op.Kind = TReportDrawKind::Line;
    op.Line = aLine;
    op.Pen = aPen;
    Add(std::move(op));
}

void TReportPage::AddRectangle(const QRectF& aRect, const QPen& aPen, const QBrush& aBrush)
{
    TReportDrawOp op;
    op.Kind = TReportDrawKind::Rectangle;
    op.Rect = aRect;
    op.Pen = aPen;
    op.Brush = aBrush;
    Add(std::move(op));
}

void TReportPage::AddRoundRect(const QRectF& aRect, double aXRadius, double aYRadius, const QPen& aPen,
                               const QBrush& aBrush)
{
    TReportDrawOp op;
    op.Kind = TReportDrawKind::RoundRect;
    op.Rect = aRect;
    op.XRadius = aXRadius;
    op.YRadius = aYRadius;
    op.Pen = aPen;
    op.Brush = aBrush;
    Add(std::move(op));
}

void TReportPage::AddEllipse(const QRectF& aRect, const QPen& aPen, const QBrush& aBrush)
{
    TReportDrawOp op;
    op.Kind = TReportDrawKind::Ellipse;
    op.Rect = aRect;
    op.Pen = aPen;
    op.Brush = aBrush;
    Add(std::move(op));
}

// ---------------------------------------------------------------------------
// Text layout on the reference device

QPaintDevice& ReportLayoutDevice()
{
    // A QImage's logical resolution is its dots per metre: 2835 is 72 dpi.
    static QImage device = [] {
        QImage img(1, 1, QImage::Format_ARGB32_Premultiplied);
        img.setDotsPerMeterX(2835);
        img.setDotsPerMeterY(2835);
        return img;
    }();
    return device;
}

namespace {

// The font text is laid out with: the drawn face, no hinting (hinting would
// make widths depend on the pixel grid of the device), on the reference
// device.
QFont ReportLayoutFont(const QFont& aFont)
{
    InstallReportFontSubstitutions();
    QFont f = ReportFont(aFont);
    f.setHintingPreference(QFont::PreferNoHinting);
    return QFont(f, &ReportLayoutDevice());
}

// A plain text laid out like QPainter::drawText lays it out, but on the
// reference device; line positions from 0.
struct TReportTextLayout
{
    QTextLayout Layout;
    double Height = 0;
    double Width = 0;
};

void ReportLayoutText(TReportTextLayout& aLayout, const QString& aText, const QFont& aFont, double aWidth, int aFlags)
{
    QString text = aText;
    if (aFlags & Qt::TextSingleLine)
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    else
        text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    text.remove(QLatin1Char('\r'));

    QTextOption option(static_cast<Qt::Alignment>(aFlags & Qt::AlignHorizontal_Mask));
    option.setWrapMode((aFlags & Qt::TextWordWrap) ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                                   : QTextOption::ManualWrap);
    option.setUseDesignMetrics(true);

    QTextLayout& layout = aLayout.Layout;
    layout.setFont(ReportLayoutFont(aFont));
    layout.setText(text);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    double width = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        line.setLineWidth(std::max(0.0, aWidth));
        line.setPosition(QPointF(0, y));
        y += line.height();
        width = std::max(width, line.naturalTextWidth());
    }
    layout.endLayout();
    aLayout.Height = y;
    aLayout.Width = width;
}

void PaintTextOp(QPainter& aPainter, const TReportDrawOp& aOp)
{
    TReportTextLayout t;
    ReportLayoutText(t, aOp.Text, aOp.Font, aOp.Rect.width(), aOp.Flags);
    double dy = 0;
    if (aOp.Flags & Qt::AlignBottom)
        dy = aOp.Rect.height() - t.Height;
    else if (aOp.Flags & Qt::AlignVCenter)
        dy = (aOp.Rect.height() - t.Height) / 2;

    aPainter.save();
    const QRectF bounds = t.Layout.boundingRect().translated(aOp.Rect.left(), aOp.Rect.top() + dy);
    if (!(aOp.Flags & Qt::TextDontClip) && !aOp.Rect.contains(bounds))
        aPainter.setClipRect(aOp.Rect, Qt::IntersectClip);
    aPainter.setPen(aOp.Color);
    t.Layout.draw(&aPainter, QPointF(aOp.Rect.left(), aOp.Rect.top() + dy));
    aPainter.restore();
}

void PaintRichTextOp(QPainter& aPainter, const TReportDrawOp& aOp)
{
    const double width = aOp.TextWidth > 0 ? aOp.TextWidth : aOp.Rect.width();
    const std::unique_ptr<QTextDocument> doc = CreateReportTextDocument(aOp.Text, aOp.Font, width, aOp.Color);
    aPainter.save();
    aPainter.setClipRect(aOp.Rect, Qt::IntersectClip);
    aPainter.translate(aOp.Rect.left(), aOp.Rect.top() - aOp.SourceTop);
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, aOp.SourceTop, width, aOp.Rect.height());
    ctx.palette.setColor(QPalette::Text, aOp.Color.isValid() ? aOp.Color : QColor(Qt::black));
    doc->documentLayout()->draw(&aPainter, ctx);
    aPainter.restore();
}

void PaintPictureOp(QPainter& aPainter, const TReportDrawOp& aOp)
{
    const QRect bounds = aOp.Picture.boundingRect();
    if (bounds.isEmpty() || aOp.Rect.isEmpty())
        return;
    aPainter.save();
    aPainter.translate(aOp.Rect.topLeft());
    aPainter.scale(aOp.Rect.width() / bounds.width(), aOp.Rect.height() / bounds.height());
    aPainter.translate(-bounds.topLeft());
    // A picture played on a device of another resolution (a PDF writer or
    // printer at 1200 per inch) scales itself by the ratio of the two; the
    // painter already maps it, so that scaling is taken back out. Without
    // this a picture lands far outside its box, off the page.
    if (const QPaintDevice* device = aPainter.device();
        device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
        aPainter.scale(double(aOp.Picture.logicalDpiX()) / device->logicalDpiX(),
                       double(aOp.Picture.logicalDpiY()) / device->logicalDpiY());
    aPainter.drawPicture(0, 0, aOp.Picture);
    aPainter.restore();
}

void PaintOp(QPainter& aPainter, const TReportDrawOp& aOp)
{
    switch (aOp.Kind)
    {
    case TReportDrawKind::Text: PaintTextOp(aPainter, aOp); break;
    case TReportDrawKind::RichText: PaintRichTextOp(aPainter, aOp); break;
    case TReportDrawKind::Image:
        if (!aOp.Image.isNull())
            aPainter.drawImage(aOp.Rect, aOp.Image);
        break;
    case TReportDrawKind::Picture: PaintPictureOp(aPainter, aOp); break;
    case TReportDrawKind::Line:
        aPainter.setPen(aOp.Pen);
        aPainter.drawLine(aOp.Line);
        break;
    case TReportDrawKind::Rectangle:
        aPainter.setPen(aOp.Pen);
        aPainter.setBrush(aOp.Brush);
        aPainter.drawRect(aOp.Rect);
        break;
    case TReportDrawKind::RoundRect:
        aPainter.setPen(aOp.Pen);
        aPainter.setBrush(aOp.Brush);
        aPainter.drawRoundedRect(aOp.Rect, aOp.XRadius, aOp.YRadius, Qt::AbsoluteSize);
        break;
    case TReportDrawKind::Ellipse:
        aPainter.setPen(aOp.Pen);
        aPainter.setBrush(aOp.Brush);
        aPainter.drawEllipse(aOp.Rect);
        break;
    }
}

}   // namespace

QSizeF MeasureReportText(const QString& aText, const QFont& aFont, double aWidth, int aFlags)
{
    TReportTextLayout t;
    ReportLayoutText(t, aText, aFont, aWidth, aFlags);
    return QSizeF(t.Width, t.Height);
}

std::unique_ptr<QTextDocument> CreateReportTextDocument(const QString& aText, const QFont& aDefaultFont, double aWidth,
                                                        const QColor& aDefaultColor)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(&ReportLayoutDevice());
    doc->setDocumentMargin(0);
    QTextOption option = doc->defaultTextOption();
    option.setUseDesignMetrics(true);
    doc->setDefaultTextOption(option);
    QFont font = ReportLayoutFont(aDefaultFont);
    doc->setDefaultFont(font);
    if (IsRtfText(aText))
        ReadRtf(aText, *doc, font, aDefaultColor);
    else if (Qt::mightBeRichText(aText))
        doc->setHtml(aText);
    else
        doc->setPlainText(aText);
    doc->setTextWidth(aWidth);
    return doc;
}

double ReportTextBreak(const QTextDocument& aDocument, double aTop, double aAvailable)
{
    const double height = aDocument.size().height();
    const double limit = aTop + aAvailable;
    if (height <= limit + 1e-6)
        return height;
    const double eps = 1e-6;
    double best = -1;
    double firstAfter = -1;
    QAbstractTextDocumentLayout* layout = aDocument.documentLayout();
    for (QTextBlock b = aDocument.begin(); b.isValid(); b = b.next())
    {
        const QTextLayout* tl = b.layout();
        if (!tl)
            continue;
        const double blockTop = layout->blockBoundingRect(b).top();
        for (int i = 0; i < tl->lineCount(); ++i)
        {
            const QTextLine line = tl->lineAt(i);
            const double top = blockTop + line.y();
            const double bottom = top + line.height();
            if (top < aTop - eps)
                continue;
            if (firstAfter < 0)
                firstAfter = bottom;
            if (bottom <= limit + eps)
                best = std::max(best, bottom);
            else
                return best > aTop ? best : firstAfter;
        }
    }
    if (best > aTop)
        return best;
    return firstAfter >= 0 ? firstAfter : height;
}

// ---------------------------------------------------------------------------
// TReportDocument

TReportPage& TReportDocument::AddPage(const QSizeF& aSize)
{
    const int i = FPages.Add(new TReportPage(aSize));
    return *FPages.Items(i);
}

void TReportDocument::AddBookmark(const QString& aTitle, int aPageIndex, double aTop)
{
    FBookmarks.push_back(TReportBookmark{aTitle, aPageIndex, aTop});
}

void TReportDocument::Clear()
{
    FPages.Clear();
    FBookmarks.clear();
    FTitle.clear();
    FAuthor.clear();
    FSubject.clear();
    FKeywords.clear();
    FCreator.clear();
    FStamp.clear();
}

void TReportDocument::PaintPage(int aIndex, QPainter& aPainter) const
{
    const TReportPage& page = Page(aIndex);
    const QPaintDevice* device = aPainter.device();
    const double sx = device ? device->logicalDpiX() / 72.0 : 1.0;
    const double sy = device ? device->logicalDpiY() / 72.0 : 1.0;
    PaintPage(aIndex, aPainter, QRectF(0, 0, page.Size().width() * sx, page.Size().height() * sy));
}

void TReportDocument::PaintPage(int aIndex, QPainter& aPainter, const QRectF& aTarget) const
{
    const TReportPage& page = Page(aIndex);
    if (page.Size().isEmpty() || aTarget.isEmpty())
        return;
    aPainter.save();
    aPainter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    aPainter.translate(aTarget.topLeft());
    aPainter.scale(aTarget.width() / page.Size().width(), aTarget.height() / page.Size().height());
    aPainter.setClipRect(QRectF(QPointF(0, 0), page.Size()), Qt::IntersectClip);
    for (const TReportDrawOp& op : page.Ops())
        PaintOp(aPainter, op);
    aPainter.restore();
}

// ---------------------------------------------------------------------------
// The stream

namespace {

// "PELXRDL" and a control character that stops a text viewer.
const char ReportStreamMagic[8] = {'P', 'E', 'L', 'X', 'R', 'D', 'L', '\x1A'};
// Magic, version, body size, compressed size, SHA-1 of the compressed body.
constexpr int ReportStreamHeaderSize = 8 + 4 + 4 + 4 + 20;
// qUncompress reads no more than this.
constexpr quint32 MaxReportBodySize = 0x7FFFFFFF - 16;

[[noreturn]] void ReportStreamError(const QString& aWhat)
{
    throw EReportStreamError(QStringLiteral("The report document cannot be read: %1.").arg(aWhat));
}

// A rectangle and a line are written as their four numbers, so that the
// reader can check each.
void StreamWriteRect(QDataStream& s, const QRectF& r)
{
    s << r.x() << r.y() << r.width() << r.height();
}

void StreamWriteColor(QDataStream& s, const QColor& c)
{
    s << quint8(c.isValid() ? 1 : 0) << quint32(c.isValid() ? c.rgba() : 0);
}

void StreamWriteFont(QDataStream& s, const QFont& f)
{
    const double size = f.pointSizeF() > 0 ? f.pointSizeF() : double(std::max(f.pixelSize(), 1));
    s << f.family() << size << qint32(f.weight()) << quint8(f.italic()) << quint8(f.underline())
      << quint8(f.strikeOut());
}

void StreamWritePen(QDataStream& s, const QPen& p)
{
    StreamWriteColor(s, p.color());
    s << p.widthF() << quint8(p.style()) << quint8(p.capStyle() >> 4) << quint8(p.joinStyle() >> 6);
}

void StreamWriteBrush(QDataStream& s, const QBrush& b)
{
    // Gradients and textures are not kept: they fall back to the colour.
    quint8 style = quint8(b.style());
    if (b.style() > Qt::DiagCrossPattern)
        style = quint8(Qt::SolidPattern);
    StreamWriteColor(s, b.color());
    s << style;
}

QByteArray StreamImageBytes(const QImage& aImage)
{
    QByteArray bytes;
    if (aImage.isNull())
        return bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    aImage.save(&buf, "PNG");
    return bytes;
}

// The images of a document, each kept once however many operations draw it
// (a logo or chart repeated on every page): their positions by cache key.
using TStreamImageTable = QHash<qint64, quint32>;
constexpr quint32 NoStreamImage = 0xFFFFFFFF;

void StreamWriteOp(QDataStream& s, const TReportDrawOp& op, const TStreamImageTable& aImages)
{
    s << quint8(op.Kind);
    StreamWriteRect(s, op.Rect);
    switch (op.Kind)
    {
    case TReportDrawKind::Text:
        s << op.Text;
        StreamWriteFont(s, op.Font);
        StreamWriteColor(s, op.Color);
        s << qint32(op.Flags);
        break;
    case TReportDrawKind::RichText:
        s << op.Text;
        StreamWriteFont(s, op.Font);
        StreamWriteColor(s, op.Color);
        s << op.TextWidth << op.SourceTop;
        break;
    case TReportDrawKind::Image: s << (op.Image.isNull() ? NoStreamImage : aImages.value(op.Image.cacheKey())); break;
    case TReportDrawKind::Picture: s << QByteArray(op.Picture.data(), op.Picture.size()); break;
    case TReportDrawKind::Line:
        s << op.Line.x1() << op.Line.y1() << op.Line.x2() << op.Line.y2();
        StreamWritePen(s, op.Pen);
        break;
    case TReportDrawKind::Rectangle:
    case TReportDrawKind::Ellipse:
        StreamWritePen(s, op.Pen);
        StreamWriteBrush(s, op.Brush);
        break;
    case TReportDrawKind::RoundRect:
        StreamWritePen(s, op.Pen);
        StreamWriteBrush(s, op.Brush);
        s << op.XRadius << op.YRadius;
        break;
    }
}

// Reads the body; every read is checked, every count bounded by the bytes
// left, so that no damaged value can make it allocate or loop without end.
class TReportBodyReader
{
public:
    explicit TReportBodyReader(const QByteArray& aBody) : FBody(aBody), FStream(FBody)
    {
        FStream.setVersion(QDataStream::Qt_6_4);
    }

    void Check(const char* aWhat)
    {
        if (FStream.status() != QDataStream::Ok)
            ReportStreamError(QStringLiteral("the %1 is cut off or damaged").arg(QLatin1String(aWhat)));
    }
    qint64 Left() const { return FBody.size() - FStream.device()->pos(); }

    template <typename T>
    T Read(const char* aWhat)
    {
        T v{};
        FStream >> v;
        Check(aWhat);
        return v;
    }
    // A count of items each at least aMinItemSize bytes long.
    quint32 Count(const char* aWhat, int aMinItemSize)
    {
        const quint32 n = Read<quint32>(aWhat);
        if (qint64(n) * aMinItemSize > Left())
            ReportStreamError(
                QStringLiteral("the %1 count %2 is larger than the data").arg(QLatin1String(aWhat)).arg(n));
        return n;
    }
    double Number(const char* aWhat)
    {
        const double v = Read<double>(aWhat);
        if (!std::isfinite(v) || std::abs(v) > 1e9)
            ReportStreamError(QStringLiteral("the %1 holds an impossible number").arg(QLatin1String(aWhat)));
        return v;
    }
    QRectF Rect(const char* aWhat)
    {
        const double x = Number(aWhat), y = Number(aWhat), w = Number(aWhat), h = Number(aWhat);
        return QRectF(x, y, w, h);
    }
    QColor Color(const char* aWhat)
    {
        const quint8 valid = Read<quint8>(aWhat);
        const quint32 rgba = Read<quint32>(aWhat);
        return valid ? QColor::fromRgba(rgba) : QColor();
    }
    QFont Font()
    {
        const QString family = Read<QString>("font");
        const double size = Number("font");
        const qint32 weight = Read<qint32>("font");
        const quint8 italic = Read<quint8>("font");
        const quint8 underline = Read<quint8>("font");
        const quint8 strike = Read<quint8>("font");
        if (size <= 0 || size > 10000 || weight < 1 || weight > 1000)
            ReportStreamError(QStringLiteral("a font has an impossible size or weight"));
        QFont f(family);
        f.setPointSizeF(size);
        f.setWeight(static_cast<QFont::Weight>(weight));
        f.setItalic(italic);
        f.setUnderline(underline);
        f.setStrikeOut(strike);
        return f;
    }
    QPen Pen()
    {
        const QColor color = Color("pen");
        const double width = Number("pen");
        const quint8 style = Read<quint8>("pen");
        const quint8 cap = Read<quint8>("pen");
        const quint8 join = Read<quint8>("pen");
        if (width < 0 || style > Qt::DashDotDotLine || cap > 2 || join > 2)
            ReportStreamError(QStringLiteral("a pen is damaged"));
        QPen p(color, width, static_cast<Qt::PenStyle>(style), static_cast<Qt::PenCapStyle>(cap << 4),
               static_cast<Qt::PenJoinStyle>(join << 6));
        return p;
    }
    QBrush Brush()
    {
        const QColor color = Color("brush");
        const quint8 style = Read<quint8>("brush");
        if (style > Qt::DiagCrossPattern)
            ReportStreamError(QStringLiteral("a brush is damaged"));
        return QBrush(color, static_cast<Qt::BrushStyle>(style));
    }

    TReportDrawOp Op()
    {
        TReportDrawOp op;
        const quint8 kind = Read<quint8>("drawing operation");
        if (kind < quint8(TReportDrawKind::Text) || kind > quint8(TReportDrawKind::Ellipse))
            ReportStreamError(QStringLiteral("unknown drawing operation %1").arg(kind));
        op.Kind = static_cast<TReportDrawKind>(kind);
        op.Rect = Rect("drawing operation");
        switch (op.Kind)
        {
        case TReportDrawKind::Text:
            op.Text = Read<QString>("text");
            op.Font = Font();
            op.Color = Color("text");
            op.Flags = Read<qint32>("text");
            break;
        case TReportDrawKind::RichText:
            op.Text = Read<QString>("rich text");
            op.Font = Font();
            op.Color = Color("rich text");
            op.TextWidth = Number("rich text");
            op.SourceTop = Number("rich text");
            break;
        case TReportDrawKind::Image: {
            const quint32 index = Read<quint32>("image");
            if (index != NoStreamImage && index >= FImages.size())
                ReportStreamError(QStringLiteral("an image reference is damaged"));
            if (index != NoStreamImage)
                op.Image = FImages[index];
            break;
        }
        case TReportDrawKind::Picture: {
            const QByteArray bytes = Read<QByteArray>("picture");
            if (!bytes.isEmpty())
                op.Picture.setData(bytes.constData(), static_cast<uint>(bytes.size()));
            break;
        }
        case TReportDrawKind::Line: {
            const double x1 = Number("line"), y1 = Number("line"), x2 = Number("line"), y2 = Number("line");
            op.Line = QLineF(x1, y1, x2, y2);
            op.Pen = Pen();
            break;
        }
        case TReportDrawKind::Rectangle:
        case TReportDrawKind::Ellipse:
            op.Pen = Pen();
            op.Brush = Brush();
            break;
        case TReportDrawKind::RoundRect:
            op.Pen = Pen();
            op.Brush = Brush();
            op.XRadius = Number("rounded rectangle");
            op.YRadius = Number("rounded rectangle");
            break;
        }
        return op;
    }

private:
    QByteArray FBody;
    QDataStream FStream;

public:
    // The document's images, read before its pages.
    std::vector<QImage> FImages;
};

// Reads exactly aSize bytes, in rounds, so that a damaged size cannot make
// one huge allocation.
QByteArray ReadStreamBytes(QIODevice& aStream, qint64 aSize)
{
    QByteArray result;
    while (result.size() < aSize)
    {
        const qint64 want = std::min<qint64>(aSize - result.size(), 1 << 20);
        const QByteArray part = aStream.read(want);
        if (part.isEmpty())
            break;
        result += part;
    }
    return result;
}

}   // namespace

void TReportDocument::SaveToStream(QIODevice& aStream) const
{
    QByteArray body;
    {
        QBuffer buf(&body);
        buf.open(QIODevice::WriteOnly);
        QDataStream s(&buf);
        s.setVersion(QDataStream::Qt_6_4);
        s << FTitle << FAuthor << FSubject << FKeywords;
        TStreamImageTable images;
        std::vector<const QImage*> imageList;
        for (int i = 0; i < FPages.Count(); ++i)
            for (const TReportDrawOp& op : FPages.Items(i)->Ops())
                if (op.Kind == TReportDrawKind::Image && !op.Image.isNull() && !images.contains(op.Image.cacheKey()))
                {
                    images.insert(op.Image.cacheKey(), quint32(imageList.size()));
                    imageList.push_back(&op.Image);
                }
        s << quint32(imageList.size());
        for (const QImage* image : imageList)
            s << StreamImageBytes(*image);
        s << quint32(FPages.Count());
        for (int i = 0; i < FPages.Count(); ++i)
        {
            const TReportPage& page = *FPages.Items(i);
            s << page.Size().width() << page.Size().height() << quint32(page.OpCount());
            for (const TReportDrawOp& op : page.Ops())
                StreamWriteOp(s, op, images);
        }
        s << quint32(FBookmarks.size());
        for (const TReportBookmark& b : FBookmarks)
            s << b.Title << qint32(b.PageIndex) << b.Top;
    }
    if (body.size() > qsizetype(MaxReportBodySize))
        throw EReportStreamError(QStringLiteral("The report document is too large to be saved."));
    // qCompress puts the body's size before the zlib data; the header keeps
    // it, the stream holds the zlib data alone.
    const QByteArray compressed = qCompress(body, 6).mid(4);

    QByteArray header;
    {
        QDataStream s(&header, QIODevice::WriteOnly);
        s.writeRawData(ReportStreamMagic, sizeof(ReportStreamMagic));
        s << StreamVersion << quint32(body.size()) << quint32(compressed.size());
        const QByteArray sha = QCryptographicHash::hash(compressed, QCryptographicHash::Sha1);
        s.writeRawData(sha.constData(), static_cast<int>(sha.size()));
    }
    if (aStream.write(header) != header.size() || aStream.write(compressed) != compressed.size())
        throw EReportStreamError(
            QStringLiteral("The report document could not be written: %1.").arg(aStream.errorString()));
}

void TReportDocument::LoadFromStream(QIODevice& aStream)
{
    const QByteArray header = ReadStreamBytes(aStream, ReportStreamHeaderSize);
    if (header.size() < qsizetype(sizeof(ReportStreamMagic)) ||
        std::memcmp(header.constData(), ReportStreamMagic, sizeof(ReportStreamMagic)) != 0)
        ReportStreamError(QStringLiteral("the data is not a saved report"));
    if (header.size() < ReportStreamHeaderSize)
        ReportStreamError(QStringLiteral("the data ends within its header"));
    const auto u32 = [&](int aOffset) { return qFromBigEndian<quint32>(header.constData() + aOffset); };
    const quint32 version = u32(8);
    const quint32 bodySize = u32(12);
    const quint32 compressedSize = u32(16);
    if (version == 0)
        ReportStreamError(QStringLiteral("the format version is damaged"));
    if (version > StreamVersion)
        ReportStreamError(QStringLiteral("it was saved in format %1 by a newer version of the program (this one reads "
                                         "format %2 and older)")
                              .arg(version)
                              .arg(StreamVersion));
    if (bodySize > MaxReportBodySize)
        ReportStreamError(QStringLiteral("the data's size is damaged"));

    const QByteArray compressed = ReadStreamBytes(aStream, compressedSize);
    if (compressed.size() != qsizetype(compressedSize))
        ReportStreamError(
            QStringLiteral("the data is cut off (%1 of %2 bytes)").arg(compressed.size()).arg(compressedSize));
    if (QCryptographicHash::hash(compressed, QCryptographicHash::Sha1) != header.mid(20, 20))
        ReportStreamError(QStringLiteral("the data is damaged (its checksum does not match)"));

    QByteArray packed(4, Qt::Uninitialized);
    qToBigEndian<quint32>(bodySize, packed.data());
    packed += compressed;
    const QByteArray body = qUncompress(packed);
    if (body.size() != qsizetype(bodySize))
        ReportStreamError(QStringLiteral("the compressed data is damaged"));

    TReportDocument doc;
    TReportBodyReader r(body);
    doc.FTitle = r.Read<QString>("title");
    doc.FAuthor = r.Read<QString>("author");
    doc.FSubject = r.Read<QString>("subject");
    doc.FKeywords = r.Read<QString>("keywords");
    const quint32 images = r.Count("image", 4);
    for (quint32 i = 0; i < images; ++i)
    {
        QImage image;
        if (!image.loadFromData(r.Read<QByteArray>("image"), "PNG"))
            ReportStreamError(QStringLiteral("image %1 is damaged").arg(i + 1));
        r.FImages.push_back(image);
    }
    // A page is at least its size and operation count; an operation at
    // least its kind and rectangle; a bookmark its title, page and top.
    const quint32 pages = r.Count("page", 20);
    for (quint32 i = 0; i < pages; ++i)
    {
        const double w = r.Number("page size");
        const double h = r.Number("page size");
        if (w <= 0 || h <= 0)
            ReportStreamError(QStringLiteral("page %1 has no size").arg(i + 1));
        TReportPage& page = doc.AddPage(QSizeF(w, h));
        const quint32 ops = r.Count("drawing operation", 33);
        for (quint32 k = 0; k < ops; ++k)
            page.Add(r.Op());
    }
    const quint32 marks = r.Count("bookmark", 16);
    for (quint32 i = 0; i < marks; ++i)
    {
        const QString title = r.Read<QString>("bookmark");
        const qint32 pageIndex = r.Read<qint32>("bookmark");
        const double top = r.Number("bookmark");
        doc.AddBookmark(title, pageIndex, top);
    }
    if (r.Left() != 0)
        ReportStreamError(QStringLiteral("unexpected data after the last bookmark"));
    *this = std::move(doc);
}
