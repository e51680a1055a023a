#pragma once
// How a calculator window hands its chart pictures to report printing: a
// named picture per report image (a bitmap or a vector picture), the list
// a report asks for, and a cache of already drawn pictures used when many
// clients are printed in one run.
#include "core/types/ObjectList.h"

#include <QRect>
#include <QString>
#include <memory>

class QImage;
class QPicture;

// A picture of either kind, by reference: a bitmap or a vector picture.
// Both empty stands for an empty vector picture.
struct TGraphicRef
{
    const QImage* Bitmap = nullptr;
    const QPicture* Metafile = nullptr;

    TGraphicRef() = default;
    TGraphicRef(const QImage& aBitmap) : Bitmap(&aBitmap) {}
    TGraphicRef(const QPicture& aMetafile) : Metafile(&aMetafile) {}
    bool IsBitmap() const { return Bitmap != nullptr; }
};

// A rectangle from its four edges (QRect keeps exactly these values).
inline QRect RectFromEdges(int aLeft, int aTop, int aRight, int aBottom)
{
    QRect r;
    r.setCoords(aLeft, aTop, aRight, aBottom);
    return r;
}

// Equal in all four edge values.
inline bool SameRectEdges(const QRect& a, const QRect& b)
{
    return a.left() == b.left() && a.top() == b.top() && a.right() == b.right() && a.bottom() == b.bottom();
}

// One named picture for a report.
class TPELXReportGraphic
{
public:
    // Empty bitmap and vector picture; UseBitmap false, AllowTransparent true.
    explicit TPELXReportGraphic(const QString& aName);
    ~TPELXReportGraphic();
    TPELXReportGraphic(const TPELXReportGraphic&) = delete;
    TPELXReportGraphic& operator=(const TPELXReportGraphic&) = delete;

    const QRect& Rect() const { return FRect; }
    void SetRect(const QRect& aValue) { FRect = aValue; }
    // The stored rectangle itself, for a painter to fill in place.
    QRect* PRect() { return &FRect; }

    const QString& ChartName() const { return FName; }
    void SetChartName(const QString& aValue) { FName = aValue; }

    QImage& Bitmap() { return *FBitmap; }
    const QImage& Bitmap() const { return *FBitmap; }
    QPicture& Metafile() { return *FMetafile; }
    const QPicture& Metafile() const { return *FMetafile; }

    bool UseBitmap() const { return FUseBitmap; }
    void SetUseBitmap(bool aValue) { FUseBitmap = aValue; }
    bool AllowTransparent() const { return FAllowTransparent; }
    void SetAllowTransparent(bool aValue) { FAllowTransparent = aValue; }
    int Tag() const { return FTag; }
    void SetTag(int aValue) { FTag = aValue; }

    // The name before the first "_" (the whole name when there is none).
    QString BaseName() const;
    // The name after the first "_" without trailing digits; empty when the
    // name has no "_" ('chrtIncome_Pie12' gives 'Pie').
    QString SubName() const;

    // The bitmap when UseBitmap is set, else the vector picture.
    TGraphicRef Graphic() const;
    // Copies aGraphic into the bitmap or the vector picture by its kind and
    // sets UseBitmap to match.
    void AssignGraphic(const TGraphicRef& aGraphic);

private:
    QRect FRect;
    QString FName;
    std::unique_ptr<QImage> FBitmap;
    std::unique_ptr<QPicture> FMetafile;
    bool FUseBitmap = false;
    bool FAllowTransparent = true;
    int FTag = 0;
};

// The graphics a report asks for.
class TPELXReportGraphics : public TObjectList<TPELXReportGraphic>
{
public:
    using TObjectList<TPELXReportGraphic>::Add;
    // A new graphic with that name and rectangle, appended.
    TPELXReportGraphic* Add(const QString& aImgName, const QRect& aRect);
    // The first graphic whose name matches without regard to case; nullptr
    // when absent.
    TPELXReportGraphic* ByName(const QString& aName) const;
};

// One cached picture: a copy of the one stored, of the same kind.
class TStoredReportImage
{
public:
    TStoredReportImage(int aClientID, const QString& aReportName, const QRect& aRect, const TGraphicRef& aGraphic,
                       int aTag);
    ~TStoredReportImage();
    TStoredReportImage(const TStoredReportImage&) = delete;
    TStoredReportImage& operator=(const TStoredReportImage&) = delete;

    int ClientID() const { return FClientID; }
    const QString& ReportName() const { return FReportName; }
    const QRect& Rect() const { return FRect; }
    int Tag() const { return FTag; }
    TGraphicRef Graphic() const;
    bool IsBitmap() const { return FBitmap != nullptr; }

    // Same client, name (ignoring case), all four rectangle values and tag.
    bool Matches(int aClientID, const QString& aReportName, const QRect& aRect, int aTag) const;

private:
    int FClientID;
    QString FReportName;
    QRect FRect;
    std::unique_ptr<QImage> FBitmap;      // exactly one of the two is set
    std::unique_ptr<QPicture> FMetafile;
    int FTag;
};

// Already drawn pictures, kept for one client at a time during batch
// printing: the printer retains the current client's images, looks a
// graphic up, and on a miss has it drawn and stores a copy.
class TReportImageCache : public TObjectList<TStoredReportImage>
{
public:
    using TObjectList<TStoredReportImage>::Add;
    using TObjectList<TStoredReportImage>::IndexOf;

    TStoredReportImage* Add(int aClientID, const QString& aReportName, const QRect& aRect,
                            const TGraphicRef& aGraphic, int aTag);
    TStoredReportImage* Add(const QString& aReportName, const QRect& aRect, const TGraphicRef& aGraphic);

    // The first image matching aRG's name and rectangle with this client
    // and tag, or -1. On a hit aRG's UseBitmap tells the stored kind.
    int IndexOf(int aClientID, TPELXReportGraphic& aRG, int aTag);
    int IndexOf(TPELXReportGraphic& aRG) { return IndexOf(0, aRG, 0); }

    // Frees every image of another client.
    void RetainClientImages(int aClientID);
};
