#include "core/ui/ChartPictures.h"

#include "core/types/Exception.h"

#include <QAbstractAxis>
#include <QChart>
#include <QFile>
#include <QFontMetrics>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QImage>
#include <QLegend>
#include <QPainter>
#include <QPicture>
#include <QRegularExpression>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {

const QString LineBreakTag = QStringLiteral("<br>");

int Channel(double aValue)
{
    return static_cast<int>(std::clamp(aValue, 0.0, 255.0));
}

QAbstractAxis* LeftAxis(QChart* aChart)
{
    const QList<QAbstractAxis*> axes = aChart->axes(Qt::Vertical);
    for (QAbstractAxis* axis : axes)
        if (axis->alignment() & Qt::AlignLeft)
            return axis;
    return nullptr;
}

void UpdateLayout(QChart* aChart)
{
    if (QGraphicsLayout* layout = aChart->layout())
        layout->activate();
}

// Puts the chart in the state a report picture needs and back again, also
// when drawing fails.
class TChartPictureState
{
public:
    TChartPictureState(QChart* aChart, const QSizeF& aSize, bool aTransparent)
        : FChart(aChart), FSize(aChart->size()), FBrush(aChart->backgroundBrush()), FPen(aChart->backgroundPen()),
          FBackgroundVisible(aChart->isBackgroundVisible()), FDropShadow(aChart->isDropShadowEnabled()),
          FRoundness(aChart->backgroundRoundness()), FAnimations(aChart->animationOptions())
    {
        if (!aChart->scene())
        {
            // A chart not shown in a view gets a scene for the time being.
            FScene = std::make_unique<QGraphicsScene>();
            FScene->addItem(aChart);
        }
        aChart->setAnimationOptions(QChart::NoAnimation);
        aChart->setBackgroundVisible(!aTransparent);
        aChart->setBackgroundBrush(aTransparent ? QBrush(Qt::NoBrush) : QBrush(Qt::white));
        aChart->setBackgroundPen(Qt::NoPen);
        aChart->setBackgroundRoundness(0);
        aChart->setDropShadowEnabled(false);
        aChart->resize(aSize);
        UpdateLayout(aChart);
    }

    ~TChartPictureState()
    {
        FChart->setBackgroundBrush(FBrush);
        FChart->setBackgroundPen(FPen);
        FChart->setBackgroundVisible(FBackgroundVisible);
        FChart->setDropShadowEnabled(FDropShadow);
        FChart->setBackgroundRoundness(FRoundness);
        FChart->resize(FSize);
        UpdateLayout(FChart);
        FChart->setAnimationOptions(FAnimations);
        if (FScene)
            FScene->removeItem(FChart);
    }

    TChartPictureState(const TChartPictureState&) = delete;
    TChartPictureState& operator=(const TChartPictureState&) = delete;

    void Render(QPainter& aPainter, const QRectF& aTarget)
    {
        FChart->scene()->render(&aPainter, aTarget, FChart->sceneBoundingRect(), Qt::IgnoreAspectRatio);
    }

private:
    QChart* FChart;
    QSizeF FSize;
    QBrush FBrush;
    QPen FPen;
    bool FBackgroundVisible;
    bool FDropShadow;
    qreal FRoundness;
    QChart::AnimationOptions FAnimations;
    std::unique_ptr<QGraphicsScene> FScene;
};

bool WrapsLeftAxisTitle(QChart* aChart)
{
    return aChart->property(WrapLeftAxisTitleProperty).toBool();
}

void PaintChart(QChart* aChart, const QRect& aRect, bool aTransparent,
                const std::function<void(TChartPictureState&)>& aDraw)
{
    if (!aChart)
        throw EInvalidOperation(QStringLiteral("There is no chart to draw."));
    const bool wrapTitle = WrapsLeftAxisTitle(aChart);
    struct TTitleRewrap
    {
        QChart* Chart;
        bool Active;
        ~TTitleRewrap()
        {
            if (Active)
                WrapChartLeftAxisTitle(Chart, static_cast<int>(Chart->size().height()));
        }
    } rewrap{aChart, wrapTitle};
    TChartPictureState state(aChart, aRect.size(), aTransparent);
    if (wrapTitle)
        WrapChartLeftAxisTitle(aChart, aRect.height());
    aDraw(state);
}

}   // namespace

TImageList::TImageList(int aWidth, int aHeight) : FWidth(std::max(aWidth, 0)), FHeight(std::max(aHeight, 0)) {}

int TImageList::AddMasked(const QPixmap& aBitmap, const QColor& aMaskColor)
{
    QImage image(std::max(FWidth, 1), std::max(FHeight, 1), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    if (!aBitmap.isNull())
    {
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawPixmap(0, 0, aBitmap);
    }
    const QRgb mask = aMaskColor.rgb();
    for (int y = 0; y < image.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) == 255 && (line[x] & 0xFFFFFF) == (mask & 0xFFFFFF))
                line[x] = qRgba(0, 0, 0, 0);
    }
    FImages.push_back(QPixmap::fromImage(image.copy(0, 0, FWidth, FHeight)));
    return Count() - 1;
}

const QPixmap& TImageList::Image(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
    return FImages[static_cast<size_t>(aIndex)];
}

void LoadPngResource(QPixmap& aBitmap, const QString& aName)
{
    const QString path = QStringLiteral(":/png/") + aName;
    QPixmap picture;
    if (!aName.isEmpty() && QFile::exists(path) && picture.load(path, "PNG"))
        aBitmap = picture;
    else
        aBitmap = QPixmap();
}

int AddPngResourceToImageList(TImageList& aImageList, const QString& aName)
{
    QPixmap bitmap;
    LoadPngResource(bitmap, aName);
    return aImageList.AddMasked(bitmap, PictureMaskColor);
}

void PaintChartToGraphic(QChart* aChart, const QRect& aRect, QImage& aImage, bool aTransparent, double aScale)
{
    if (aRect.isEmpty())
    {
        if (!aChart)
            throw EInvalidOperation(QStringLiteral("There is no chart to draw."));
        aImage = QImage();
        return;
    }
    PaintChart(aChart, aRect, aTransparent, [&](TChartPictureState& aState) {
        const double scale = std::max(1.0, aScale);
        QImage image(QSize(qRound(aRect.width() * scale), qRound(aRect.height() * scale)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        aState.Render(painter, QRectF(QPointF(0, 0), QSizeF(aRect.size())));
        painter.end();
        aImage = image;
    });
}

void PaintChartToGraphic(QChart* aChart, const QRect& aRect, QPicture& aPicture, bool aTransparent)
{
    if (aRect.isEmpty())
    {
        if (!aChart)
            throw EInvalidOperation(QStringLiteral("There is no chart to draw."));
        aPicture = QPicture();
        return;
    }
    PaintChart(aChart, aRect, aTransparent, [&](TChartPictureState& aState) {
        QPicture picture;
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        aState.Render(painter, QRectF(aRect));
        // The picture stands for its whole rectangle, also where nothing is
        // drawn (a transparent background): a report scales it by its
        // bounds. Set before the end, so that the picture's data keep them.
        picture.setBoundingRect(aRect);
        painter.end();
        aPicture = picture;
    });
}

void WrapChartLeftAxisTitle(QChart* aChart, int aHeight)
{
    if (!aChart)
        return;
    QAbstractAxis* axis = LeftAxis(aChart);
    if (!axis)
        return;
    UpdateLayout(aChart);
    const QFont font = axis->titleFont();
    const QFontMetrics metrics(font);

    QString text = axis->titleText();
    text.replace(QRegularExpression(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption),
                 QStringLiteral(" "));
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    while (text.contains(QLatin1String("  ")))
        text.replace(QLatin1String("  "), QLatin1String(" "));

    const qreal chartHeight = aChart->size().height();
    int available = static_cast<int>(std::lround(0.9 * aHeight));
    const QLegend* legend = aChart->legend();
    if (legend && legend->isVisible() && (legend->alignment() & (Qt::AlignTop | Qt::AlignBottom)) && chartHeight > 0)
        available = static_cast<int>(std::lround(aHeight * aChart->plotArea().height() / chartHeight));

    QString wrapped;
    WrapTextToWidth(metrics, text, LineBreakTag, wrapped, available, QStringLiteral(" -"));
    axis->setTitleText(wrapped);

    const qreal chartWidth = aChart->size().width();
    if (chartWidth <= 0)
        return;
    const int lines = static_cast<int>(wrapped.count(LineBreakTag)) + 1;
    // The margin is worked out in percent of the chart width, as chart
    // layouts are shared in that unit, and applied in pixels.
    const long percent = std::lround((std::abs(lines * metrics.height()) + 5) * 100.0 / chartWidth);
    QMargins margins = aChart->margins();
    margins.setLeft(static_cast<int>(std::lround(percent * chartWidth / 100.0)));
    aChart->setMargins(margins);
}

void WrapTextToWidth(const QFontMetrics& aCanvas, const QString& aText, const QString& aBreakText, QString& aResult,
                     int aMaxWidth, const QString& aBreakChars)
{
    if (aMaxWidth <= 0 || aCanvas.horizontalAdvance(aText) <= aMaxWidth)
    {
        aResult = aText;
        return;
    }
    aResult.clear();
    const int length = static_cast<int>(aText.size());
    int start = 0;      // first character of the current line
    int fitting = -1;   // last break position where the line still fitted
    for (int i = 0; i < length; ++i)
    {
        if (!aBreakChars.contains(aText[i]) && i != length - 1)
            continue;
        for (;;)
        {
            const QString piece = aText.mid(start, i - start + 1).trimmed();
            if (piece.isEmpty() || aCanvas.horizontalAdvance(piece) < aMaxWidth)
            {
                fitting = i;
                break;
            }
            const int cut = fitting >= start ? fitting : i;
            aResult += aText.mid(start, cut - start + 1).trimmed() + aBreakText;
            start = cut + 1;
            fitting = -1;
            if (cut == i)
                break;
        }
    }
    const QString rest = aText.mid(start).trimmed();
    if (rest.isEmpty() && aResult.endsWith(aBreakText))
        aResult.chop(aBreakText.size());
    else
        aResult += rest;
}

QColor BlendColor(const QColor& aColor1, const QColor& aColor2, double aFraction)
{
    const QColor c1 = aColor1.isValid() ? aColor1 : QColor(Qt::black);
    const QColor c2 = aColor2.isValid() ? aColor2 : QColor(Qt::black);
    auto blend = [aFraction](int a, int b) { return Channel(a + std::nearbyint((b - a) * aFraction)); };
    return QColor(blend(c1.red(), c2.red()), blend(c1.green(), c2.green()), blend(c1.blue(), c2.blue()));
}

void FillColorGradient(const QColor& aFrom, const QColor& aTo, QList<QColor>& aValues, int aLast)
{
    if (aLast < 0)
        return;
    if (aValues.size() < aLast + 1)
        aValues.resize(aLast + 1);
    aValues[0] = aFrom;
    aValues[aLast] = aTo;
    auto step = [aLast](int from, int to, int i) {
        return static_cast<int>(from + std::nearbyint((to - from) / static_cast<double>(aLast + 1) * i)) & 0xFF;
    };
    for (int i = 1; i < aLast; ++i)
        aValues[i] = QColor(step(aFrom.red(), aTo.red(), i), step(aFrom.green(), aTo.green(), i),
                            step(aFrom.blue(), aTo.blue(), i));
}

int GetTaskbarHeight()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return 0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 0;
    const QRect full = screen->geometry();
    const QRect available = screen->availableGeometry();
    if (available.width() != full.width() || available.height() >= full.height())
        return 0;
    return full.height() - available.height();
}
