#pragma once
// Pictures for the user interface and reports: PNG pictures from the
// program's resources, image lists, charts drawn into a bitmap or a
// recorded picture, text wrapping for a font, and colour blends.
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>

#include <vector>

class QChart;
class QFontMetrics;
class QImage;
class QPicture;
class QRect;

// A list of pictures of one size (toolbar and calculator icons).
class TImageList
{
public:
    TImageList(int aWidth, int aHeight);

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return static_cast<int>(FImages.size()); }
    // Adds aBitmap cut or widened to the list's size (added room is
    // transparent); pixels of aMaskColor become transparent. Returns the
    // new index.
    int AddMasked(const QPixmap& aBitmap, const QColor& aMaskColor);
    // Raises EListError for an index out of range.
    const QPixmap& Image(int aIndex) const;
    void Clear() { FImages.clear(); }

private:
    int FWidth;
    int FHeight;
    std::vector<QPixmap> FImages;
};

// The mask colour of the program's pictures: fuchsia.
inline const QColor PictureMaskColor = QColor(255, 0, 255);

// The PNG resource ":/png/<aName>" into aBitmap; a null (0 x 0) picture
// when there is no such resource or it is no PNG picture.
void LoadPngResource(QPixmap& aBitmap, const QString& aName);
// Loads the PNG resource and adds it to the list with the mask colour
// fuchsia; returns the new index. Calculator icons are named
// "CALC_" + name + "_128" or "_64".
int AddPngResourceToImageList(TImageList& aImageList, const QString& aName);

// A chart whose owner re-wraps the left axis title when the chart is
// resized sets this dynamic property to true; PaintChartToGraphic then
// wraps the title for the picture's height and afterwards for the chart's
// own height again.
inline constexpr const char* WrapLeftAxisTitleProperty = "WrapLeftAxisTitle";

// Draws aChart laid out for aRect's size into a picture for reports: no
// background gradient, border, rounding, shadow or animation; background
// white, or none when aTransparent. The chart's own settings and size are
// restored afterwards, also when drawing fails. The bitmap form gives an
// image of aRect's size on white; the recorded form (the "metafile")
// draws into aRect. An empty aRect gives a null picture. Raises
// EInvalidOperation when aChart is null. aScale > 1 gives the bitmap that
// many pixels for each pixel of aRect, laid out as for aRect: a picture
// for paper (PrintPictureScale) instead of the screen's 96 per inch.
void PaintChartToGraphic(QChart* aChart, const QRect& aRect, QImage& aImage, bool aTransparent, double aScale = 1);
// Pixels of a bitmap printed at 300 per inch for each screen pixel.
inline constexpr double PrintPictureScale = 300.0 / 96.0;
void PaintChartToGraphic(QChart* aChart, const QRect& aRect, QPicture& aPicture, bool aTransparent);

// Re-wraps the title of the chart's left axis to fit aHeight (0.9 of it,
// or the plot area's share of it when the legend stands at the top or
// bottom) and widens the chart's left margin to the title's lines. Line
// breaks in the title are "<br>", as axis titles are rich text.
void WrapChartLeftAxisTitle(QChart* aChart, int aHeight);

// Wraps aText so that its lines are narrower than aMaxWidth on aCanvas,
// breaking after any of aBreakChars and joining the lines with aBreakText.
// A word wider than aMaxWidth keeps its own line. aText as it is when
// aMaxWidth <= 0 or the whole text fits.
void WrapTextToWidth(const QFontMetrics& aCanvas, const QString& aText, const QString& aBreakText, QString& aResult,
                     int aMaxWidth, const QString& aBreakChars);

// Per channel: c1 + round((c2 - c1) * aFraction), kept to 0..255; an
// invalid colour counts as black. Rounding is half to even.
QColor BlendColor(const QColor& aColor1, const QColor& aColor2, double aFraction);
// aValues[0] := aFrom, aValues[aLast] := aTo, and between them per channel
// from + round((to - from) / (aLast + 1) * i). aValues grows to aLast + 1
// entries when shorter.
void FillColorGradient(const QColor& aFrom, const QColor& aTo, QList<QColor>& aValues, int aLast);

// The height of a taskbar across the bottom or top of the primary screen;
// 0 when there is none, it stands at a side, or there is no screen.
int GetTaskbarHeight();
