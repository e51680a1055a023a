#pragma once
// Chart pictures of the calculators in the generated reports. A template's
// draw-image component is named after the chart it shows: the print window
// derives the chart's name from the component's name, asks every calculator
// of the selection to draw it and hands the picture to the engine.
//
//   TPrintImages images;
//   images.Calculators = {calculatorA, calculatorB};
//   generator.OnGetReportGraphics = [&](TPELXReportGraphics& g) { images.UpdateReportGraphics(g); };
//   SetDrawChartImage(images.Drawer());   // the "UpdateChartImage" template function
#include "reports/PrintRAPassThrough.h"

#include <QHash>
#include <QImage>
#include <QPair>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TfrmPELXPrintable;
class TPELXReportGraphics;
class TppDrawImage;

// Images whose names begin with "imgLive" (any case) are live images: only
// the calculators that say they have live images draw them.
bool IsLiveImageName(const QString& aImageName);
// Images whose names begin with "image" (any case) or contain "COVER" (any
// case) are pictures of the template itself: no calculator is asked.
bool IsStaticImageName(const QString& aImageName);
// The chart's name of an image: a trailing "_B" (bitmap) is removed, and a
// trailing underscore with digits (the copy number a template editor adds
// to a repeated name) is removed before and after it. aBitmap tells
// whether "_B" was there.
QString ReportGraphicName(const QString& aImageName, bool& aBitmap);

// The chart-image drawer the template functions call: fires
// OnDrawChartImage when assigned.
class TRAPDrawChartImage : public IDrawChartImage
{
public:
    std::function<void(const QString& aName, TppDrawImage* aDrawImage)> OnDrawChartImage;
    void DrawChartImage(const QString& aName, TppDrawImage* aDrawImage) override;
};

class TPrintImages
{
public:
    TPrintImages();
    TPrintImages(const TPrintImages&) = delete;
    TPrintImages& operator=(const TPrintImages&) = delete;
    // The calculators of the selected reports (not owned), each once.
    std::vector<TfrmPELXPrintable*> Calculators;

    // The engine's request for the graphics of a band's draw images (each
    // graphic named as its component): live images go to the calculators
    // with live images under the component's own name, static images are
    // left alone, every other image is renamed by ReportGraphicName and
    // filled by each calculator in turn; a chart's bitmap turns its white
    // see-through unless the graphic does not allow transparency (then it
    // is made opaque). The names are restored afterwards.
    void UpdateReportGraphics(TPELXReportGraphics& aGraphics) const;

    // "UpdateChartImage"(aName, aDrawImage): the name loses a trailing
    // "_B", which asks for a bitmap; the rectangle is the image's size in
    // screen pixels; the calculators fill the graphic and the image shows
    // the bitmap or the vector picture. Nothing happens without an image.
    void DrawRAPChartImage(const QString& aName, TppDrawImage* aDrawImage) const;

    // The drawer to register with the template functions while printing.
    std::shared_ptr<TRAPDrawChartImage> Drawer() const { return FDrawer; }

private:
    // The bitmap a calculator gave, made see-through or opaque once: a
    // calculator hands the same picture for every page, and pages that
    // share one image keep the report document (and its archive) small.
    QImage Converted(const QImage& aBitmap, bool aTransparent) const;

    std::shared_ptr<TRAPDrawChartImage> FDrawer;
    mutable QHash<QPair<qint64, bool>, QImage> FConverted;
};
