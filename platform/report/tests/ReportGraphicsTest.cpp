#include "platform/report/ReportGraphics.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <gtest/gtest.h>

namespace
{

QImage FilledImage(QColor aColor)
{
    QImage img(8, 6, QImage::Format_ARGB32);
    img.fill(aColor);
    return img;
}

QPicture RecordedPicture(const QRect& aBox)
{
    QPicture pic;
    QPainter p(&pic);
    p.drawRect(aBox);
    p.end();
    return pic;
}

} // namespace

TEST(ReportGraphic, NewGraphicIsEmpty)
{
    TPELXReportGraphic g(QStringLiteral("imgChart"));
    EXPECT_EQ(g.ChartName(), QStringLiteral("imgChart"));
    EXPECT_FALSE(g.UseBitmap());
    EXPECT_TRUE(g.AllowTransparent());
    EXPECT_TRUE(g.Bitmap().isNull());
    EXPECT_TRUE(g.Metafile().isNull());
    EXPECT_FALSE(g.Graphic().IsBitmap());
    EXPECT_EQ(g.Graphic().Metafile, &g.Metafile());

    g.PRect()->setCoords(1, 2, 30, 40);
    EXPECT_EQ(g.Rect(), RectFromEdges(1, 2, 30, 40));
    EXPECT_EQ(g.Rect().right(), 30);
    g.SetUseBitmap(true);
    EXPECT_EQ(g.Graphic().Bitmap, &g.Bitmap());
}

TEST(ReportGraphic, BaseAndSubNames)
{
    struct Case { const char* name; const char* base; const char* sub; };
    const Case cases[] = {
        {"chrtIncome_Pie12", "chrtIncome", "Pie"},
        {"chrtIncome", "chrtIncome", ""},
        {"a_12", "a", ""},
        {"a_b_2c3", "a", "b_2c"},
        {"_x", "", "x"},
    };
    for (const Case& c : cases)
    {
        TPELXReportGraphic g(QString::fromLatin1(c.name));
        EXPECT_EQ(g.BaseName(), QString::fromLatin1(c.base)) << c.name;
        EXPECT_EQ(g.SubName(), QString::fromLatin1(c.sub)) << c.name;
    }
}

TEST(ReportGraphics, AddAndFindByNameIgnoringCase)
{
    TPELXReportGraphics list;
    TPELXReportGraphic* first = list.Add(QStringLiteral("imgLivePayouts"), RectFromEdges(0, 0, 100, 50));
    EXPECT_EQ(list.Add(new TPELXReportGraphic(QStringLiteral("imgOther"))), 1);
    EXPECT_EQ(first->Rect(), RectFromEdges(0, 0, 100, 50));
    EXPECT_EQ(list.ByName(QStringLiteral("IMGLIVEPAYOUTS")), first);
    EXPECT_EQ(list.ByName(QStringLiteral("imgother")), list[1]);
    EXPECT_EQ(list.ByName(QStringLiteral("imgMissing")), nullptr);
}

class ImageCacheFixture : public ::testing::Test
{
protected:
    TReportImageCache cache;
    QRect rect = RectFromEdges(10, 20, 110, 220);
    TPELXReportGraphic graphic{QStringLiteral("chrtIncome_Pie1")};
    void SetUp() override { graphic.SetRect(rect); }
};

TEST_F(ImageCacheFixture, IndexOfMatchesClientNameRectangleAndTag)
{
    const QImage img = FilledImage(Qt::red);
    cache.Add(7, QStringLiteral("CHRTINCOME_PIE1"), rect, img, 3);
    EXPECT_EQ(cache.IndexOf(7, graphic, 3), 0);
    EXPECT_EQ(cache.IndexOf(8, graphic, 3), -1);
    EXPECT_EQ(cache.IndexOf(7, graphic, 4), -1);
    EXPECT_EQ(cache.IndexOf(graphic), -1);

    const QRect variants[] = {RectFromEdges(11, 20, 110, 220), RectFromEdges(10, 21, 110, 220), RectFromEdges(10, 20, 111, 220),
                              RectFromEdges(10, 20, 110, 221)};
    for (const QRect& r : variants)
    {
        graphic.SetRect(r);
        EXPECT_EQ(cache.IndexOf(7, graphic, 3), -1);
    }
}

TEST_F(ImageCacheFixture, HitTellsTheStoredKind)
{
    const QPicture pic = RecordedPicture(QRect(0, 0, 40, 30));
    cache.Add(QStringLiteral("chrtIncome_Pie1"), rect, pic);
    graphic.SetUseBitmap(true);
    ASSERT_EQ(cache.IndexOf(graphic), 0);
    EXPECT_FALSE(graphic.UseBitmap());

    cache.Clear();
    cache.Add(QStringLiteral("chrtIncome_Pie1"), rect, FilledImage(Qt::blue));
    ASSERT_EQ(cache.IndexOf(graphic), 0);
    EXPECT_TRUE(graphic.UseBitmap());

    // A miss leaves the flag alone.
    graphic.SetTag(9);
    EXPECT_EQ(cache.IndexOf(0, graphic, 9), -1);
    EXPECT_TRUE(graphic.UseBitmap());
}

TEST_F(ImageCacheFixture, StoredPicturesAreCopiesOfTheSameKind)
{
    QImage img = FilledImage(Qt::green);
    const QPicture pic = RecordedPicture(QRect(5, 5, 20, 10));
    TStoredReportImage* storedBitmap = cache.Add(1, QStringLiteral("a"), rect, img, 0);
    TStoredReportImage* storedPicture = cache.Add(1, QStringLiteral("b"), rect, pic, 0);

    img.fill(Qt::black);   // the cache keeps what was drawn when it was stored
    ASSERT_TRUE(storedBitmap->Graphic().IsBitmap());
    EXPECT_EQ(storedBitmap->Graphic().Bitmap->pixelColor(0, 0), QColor(Qt::green));

    ASSERT_FALSE(storedPicture->Graphic().IsBitmap());
    EXPECT_EQ(storedPicture->Graphic().Metafile->boundingRect(), pic.boundingRect());
    EXPECT_EQ(QByteArray(storedPicture->Graphic().Metafile->data(), storedPicture->Graphic().Metafile->size()),
              QByteArray(pic.data(), pic.size()));

    // The printer's use of a hit: copy the stored picture into the graphic.
    TPELXReportGraphic target(QStringLiteral("a"));
    target.SetRect(rect);
    const int i = cache.IndexOf(1, target, 0);
    ASSERT_EQ(i, 0);
    target.AssignGraphic(cache[i]->Graphic());
    EXPECT_TRUE(target.UseBitmap());
    EXPECT_EQ(target.Bitmap().pixelColor(3, 3), QColor(Qt::green));

    TStoredReportImage empty(0, QStringLiteral("c"), rect, TGraphicRef(), 0);
    EXPECT_FALSE(empty.IsBitmap());
    EXPECT_TRUE(empty.Graphic().Metafile->isNull());
}

TEST_F(ImageCacheFixture, RetainClientImagesKeepsOnlyThatClient)
{
    const QImage img = FilledImage(Qt::red);
    cache.Add(7, QStringLiteral("x"), rect, img, 0);
    cache.Add(9, QStringLiteral("x"), rect, img, 0);
    cache.Add(7, QStringLiteral("y"), rect, img, 0);
    cache.Add(9, QStringLiteral("y"), rect, img, 0);
    cache.RetainClientImages(7);
    ASSERT_EQ(cache.Count(), 2);
    for (const TStoredReportImage* s : cache)
        EXPECT_EQ(s->ClientID(), 7);
    EXPECT_EQ(cache[1]->ReportName(), QStringLiteral("y"));
}
