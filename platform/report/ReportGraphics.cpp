#include "platform/report/ReportGraphics.h"

#include "core/types/SysUtils.h"

#include <QImage>
#include <QPicture>

// ---------------------------------------------------------------------------
// TPELXReportGraphic

TPELXReportGraphic::TPELXReportGraphic(const QString& aName)
    : FName(aName), FBitmap(std::make_unique<QImage>()), FMetafile(std::make_unique<QPicture>())
{
}

TPELXReportGraphic::~TPELXReportGraphic() = default;

QString TPELXReportGraphic::BaseName() const
{
    const qsizetype i = FName.indexOf(QLatin1Char('_'));
    return i < 0 ? FName : FName.left(i);
}

QString TPELXReportGraphic::SubName() const
{
    const qsizetype i = FName.indexOf(QLatin1Char('_'));
    if (i < 0)
        return QString();
    QString s = FName.mid(i + 1);
    while (!s.isEmpty() && s.back() >= QLatin1Char('0') && s.back() <= QLatin1Char('9'))
        s.chop(1);
    return s;
}

TGraphicRef TPELXReportGraphic::Graphic() const
{
    return FUseBitmap ? TGraphicRef(*FBitmap) : TGraphicRef(*FMetafile);
}

void TPELXReportGraphic::AssignGraphic(const TGraphicRef& aGraphic)
{
    if (aGraphic.Bitmap)
    {
        *FBitmap = *aGraphic.Bitmap;
        FUseBitmap = true;
    }
    else
    {
        *FMetafile = aGraphic.Metafile ? *aGraphic.Metafile : QPicture();
        FUseBitmap = false;
    }
}

// ---------------------------------------------------------------------------
// TPELXReportGraphics

TPELXReportGraphic* TPELXReportGraphics::Add(const QString& aImgName, const QRect& aRect)
{
    auto g = std::make_unique<TPELXReportGraphic>(aImgName);
    g->SetRect(aRect);
    TPELXReportGraphic* p = g.get();
    Add(std::move(g));
    return p;
}

TPELXReportGraphic* TPELXReportGraphics::ByName(const QString& aName) const
{
    for (TPELXReportGraphic* g : *this)
        if (SameText(g->ChartName(), aName))
            return g;
    return nullptr;
}

// ---------------------------------------------------------------------------
// TStoredReportImage

TStoredReportImage::TStoredReportImage(int aClientID, const QString& aReportName, const QRect& aRect,
                                       const TGraphicRef& aGraphic, int aTag)
    : FClientID(aClientID), FReportName(aReportName), FRect(aRect), FTag(aTag)
{
    if (aGraphic.Bitmap)
        FBitmap = std::make_unique<QImage>(*aGraphic.Bitmap);
    else
        FMetafile = std::make_unique<QPicture>(aGraphic.Metafile ? *aGraphic.Metafile : QPicture());
}

TStoredReportImage::~TStoredReportImage() = default;

TGraphicRef TStoredReportImage::Graphic() const
{
    return FBitmap ? TGraphicRef(*FBitmap) : TGraphicRef(*FMetafile);
}

bool TStoredReportImage::Matches(int aClientID, const QString& aReportName, const QRect& aRect, int aTag) const
{
    return FClientID == aClientID && SameText(FReportName, aReportName) && SameRectEdges(FRect, aRect) && FTag == aTag;
}

// ---------------------------------------------------------------------------
// TReportImageCache

TStoredReportImage* TReportImageCache::Add(int aClientID, const QString& aReportName, const QRect& aRect,
                                           const TGraphicRef& aGraphic, int aTag)
{
    auto img = std::make_unique<TStoredReportImage>(aClientID, aReportName, aRect, aGraphic, aTag);
    TStoredReportImage* p = img.get();
    Add(std::move(img));
    return p;
}

TStoredReportImage* TReportImageCache::Add(const QString& aReportName, const QRect& aRect,
                                           const TGraphicRef& aGraphic)
{
    return Add(0, aReportName, aRect, aGraphic, 0);
}

int TReportImageCache::IndexOf(int aClientID, TPELXReportGraphic& aRG, int aTag)
{
    for (int i = 0; i < Count(); ++i)
    {
        const TStoredReportImage* img = Items(i);
        if (img->Matches(aClientID, aRG.ChartName(), aRG.Rect(), aTag))
        {
            aRG.SetUseBitmap(img->IsBitmap());
            return i;
        }
    }
    return -1;
}

void TReportImageCache::RetainClientImages(int aClientID)
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->ClientID() != aClientID)
            Delete(i);
}
