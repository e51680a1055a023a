#include "reports/ui/PELXPrintImages.h"

#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportObjects.h"
#include "shell/forms/PELXPrintableForm.h"

#include <QImage>
#include <QPicture>
#include <QRegularExpression>

namespace {

QString WithoutCopyNumber(const QString& aName)
{
    static const QRegularExpression copyNumber(QStringLiteral("_[0-9]+$"));
    QString name = aName;
    name.remove(copyNumber);
    return name;
}

// White becomes see-through, so that a chart drawn on white shows the page
// behind it; every other pixel is kept as drawn.
QImage WhiteTransparent(const QImage& aBitmap)
{
    QImage image = aBitmap.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
    {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0x00FFFFFFu) == 0x00FFFFFFu)
                line[x] = 0;
    }
    return image;
}

QImage Opaque(const QImage& aBitmap)
{
    return aBitmap.hasAlphaChannel() ? aBitmap.convertToFormat(QImage::Format_RGB32) : aBitmap;
}

}   // namespace

bool IsLiveImageName(const QString& aImageName)
{
    return aImageName.startsWith(QStringLiteral("imgLive"), Qt::CaseInsensitive);
}

bool IsStaticImageName(const QString& aImageName)
{
    return aImageName.startsWith(QStringLiteral("image"), Qt::CaseInsensitive) ||
           aImageName.contains(QStringLiteral("COVER"), Qt::CaseInsensitive);
}

QString ReportGraphicName(const QString& aImageName, bool& aBitmap)
{
    QString name = WithoutCopyNumber(aImageName);
    aBitmap = name.endsWith(QStringLiteral("_B"));
    if (aBitmap)
        name.chop(2);
    return WithoutCopyNumber(name);
}

void TRAPDrawChartImage::DrawChartImage(const QString& aName, TppDrawImage* aDrawImage)
{
    if (OnDrawChartImage)
        OnDrawChartImage(aName, aDrawImage);
}

TPrintImages::TPrintImages() : FDrawer(std::make_shared<TRAPDrawChartImage>())
{
    FDrawer->OnDrawChartImage = [this](const QString& aName, TppDrawImage* aDrawImage) {
        DrawRAPChartImage(aName, aDrawImage);
    };
}

void TPrintImages::UpdateReportGraphics(TPELXReportGraphics& aGraphics) const
{
    std::vector<QString> names;
    for (int i = 0; i < aGraphics.Count(); ++i)
        names.push_back(aGraphics[i]->ChartName());
    // Charts: renamed for the calculators, all in one list; the other
    // images are unnamed meanwhile, so that no calculator takes them.
    bool any = false;
    for (int i = 0; i < aGraphics.Count(); ++i)
    {
        TPELXReportGraphic* graphic = aGraphics[i];
        if (IsLiveImageName(names[i]) || IsStaticImageName(names[i]))
        {
            graphic->SetChartName(QString());
            continue;
        }
        bool bitmap = false;
        graphic->SetChartName(ReportGraphicName(names[i], bitmap));
        graphic->SetUseBitmap(bitmap);
        any = true;
    }
    if (any)
        for (TfrmPELXPrintable* calculator : Calculators)
            calculator->GetReportGraphics(aGraphics);
    // Bitmaps show the page through their white unless the graphic asks
    // to stay opaque.
    for (int i = 0; i < aGraphics.Count(); ++i)
    {
        TPELXReportGraphic* graphic = aGraphics[i];
        if (graphic->ChartName().isEmpty() || !graphic->UseBitmap() || graphic->Bitmap().isNull())
            continue;
        graphic->Bitmap() = Converted(graphic->Bitmap(), graphic->AllowTransparent());
    }
    for (int i = 0; i < aGraphics.Count(); ++i)
    {
        TPELXReportGraphic* graphic = aGraphics[i];
        graphic->SetChartName(names[i]);
        if (IsLiveImageName(names[i]))
        {
            // A live image: a list of its own, under its own name, filled by
            // the calculators that have live images.
            TPELXReportGraphics live;
            TPELXReportGraphic* entry = live.Add(names[i], graphic->Rect());
            for (TfrmPELXPrintable* calculator : Calculators)
                if (calculator->GetHasLiveImages())
                    calculator->GetReportGraphics(live);
            graphic->AssignGraphic(entry->Graphic());
            graphic->SetAllowTransparent(entry->AllowTransparent());
        }
        else if (IsStaticImageName(names[i]))
        {
            graphic->Bitmap() = QImage();
            graphic->Metafile() = QPicture();
        }
    }
}

QImage TPrintImages::Converted(const QImage& aBitmap, bool aTransparent) const
{
    const QPair<qint64, bool> key(aBitmap.cacheKey(), aTransparent);
    if (const auto found = FConverted.constFind(key); found != FConverted.cend())
        return *found;
    const QImage image = aTransparent ? WhiteTransparent(aBitmap) : Opaque(aBitmap);
    FConverted.insert(key, image);
    return image;
}

void TPrintImages::DrawRAPChartImage(const QString& aName, TppDrawImage* aDrawImage) const
{
    if (!aDrawImage)
        return;
    QString name = aName;
    const bool bitmap = name.endsWith(QStringLiteral("_B"));
    if (bitmap)
        name.chop(2);
    int width = 0;
    int height = 0;
    if (const TppCustomReport* report = aDrawImage->Report())
    {
        width = qRound(report->ToUnits(aDrawImage->Width(), utScreenPixels));
        height = qRound(report->ToUnits(aDrawImage->Height(), utScreenPixels));
    }
    TPELXReportGraphics graphics;
    TPELXReportGraphic* graphic = graphics.Add(name, RectFromEdges(0, 0, width, height));
    graphic->SetUseBitmap(bitmap);
    for (TfrmPELXPrintable* calculator : Calculators)
        calculator->GetReportGraphics(graphics);
    if (graphic->UseBitmap())
    {
        aDrawImage->SetPicture(graphic->Bitmap());
        aDrawImage->SetUseBitmap(true);
    }
    else
    {
        aDrawImage->SetMetaFile(graphic->Metafile());
        aDrawImage->SetUseBitmap(false);
    }
}
