// The pop-up of report pictures: its delays, placement and fade-in as plain
// functions, the pop-up itself, and the print window showing a report's
// picture when the mouse rests on it.
#include "PrintHostTestSupport.h"
#include "PrintTestSupport.h"

#include "core/CmdLine.h"
#include "reports/PELXPrintdm.h"
#include "reports/ReportsDatabase.h"
#include "reports/tests/CatalogTestSupport.h"
#include "reports/ui/PELXPrint.h"
#include "reports/ui/PrintTreeModel.h"
#include "reports/ui/ReportPreview.h"
#include "tests/support/ScriptedUi.h"

#include <QAbstractItemView>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Encodes a one-colour picture of exactly this size as PNG bytes in memory. PNG keeps pixels
// without loss and the format has no alpha, so the window test can compare the shown picture with
// these bytes pixel for pixel.
QByteArray Png(int aWidth, int aHeight)
{
    QImage image(aWidth, aHeight, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(ReportPreviewTiming, DelaysFollowThePreviewTime)
{
    // The delays are milliseconds: the window test below finds the 250 of rptFast as the interval
    // of the hover timer.
    const std::pair<TReportPreviewTime, int> cases[] = {
        {rptSlow, 1000}, {rptMedium, 500}, {rptFast, 250}, {rptInstant, 10}};
    for (const auto& [time, delay] : cases)
        EXPECT_EQ(PreviewDelay(time), delay) << time;
}

TEST(ReportPreviewTiming, TopIsAFifthOfThePictureAboveTheMouseButNotAboveMinTop)
{
    struct Case
    {
        // VertMid is the mouse's height on the screen, Height that of the picture, and MinTop the
        // smallest top the pop-up may get.
        int VertMid, Height, MinTop, Top;
    };
    // The result is the larger of VertMid - Height div 5 and MinTop. A picture without height
    // starts at the mouse itself, and in the last case 50 - 20 = 30 just meets MinTop.
    const Case cases[] = {
        {90, 500, 40, 40},     // would be -10
        {300, 500, 40, 200},   // 500 div 5 = 100
        {300, 504, 0, 200},    // integer division
        {100, 0, 0, 100},    {50, 100, 30, 30},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewTop(c.VertMid, c.Height, c.MinTop), c.Top) << c.VertMid << " " << c.Height;
}

TEST(ReportPreviewTiming, FadeInStepsByFiveAndEndsAtFullOpacity)
{
    // From 245 the next step would give 250, but the fade jumps to 255 there, while 244 still
    // takes a plain step to 249. At 255 the value stays, so a late tick cannot overflow it.
    const std::pair<int, int> cases[] = {{25, 30}, {240, 245}, {244, 249}, {245, 255}, {249, 255}, {255, 255}};
    for (const auto& [from, to] : cases)
        EXPECT_EQ(NextPreviewBlend(from), to) << from;
}

TEST(ReportPreviewTiming, HoverStartsForANewReportWithAPictureAndHidesOtherwise)
{
    struct Case
    {
        // On is the preview setting, ID the report under the mouse, HasIcon whether that report
        // has a picture, and Shown the report the pop-up is already shown or waiting for.
        bool On;
        const char* ID;
        bool HasIcon;
        const char* Shown;
        TPreviewHover Action;
    };
    // Another report than the shown one starts a new wait. The same one gives phNothing, so small
    // mouse moves inside a row neither restart the delay nor hide the picture.
    const Case cases[] = {
        {true, "2000", true, "", phStart},       {true, "2000", true, "2001", phStart},
        {true, "2000", true, "2000", phNothing}, {true, "2000", false, "", phHide},   // no picture
        {true, "", false, "2000", phHide},                                            // no report under the mouse
        {false, "2000", true, "", phHide},                                            // previews off
    };
    for (const Case& c : cases)
        EXPECT_EQ(PreviewHoverAction(c.On, c.ID, c.HasIcon, c.Shown), c.Action) << c.ID << "/" << c.Shown;
}

TEST(ReportPreviewPopup, ShowsThePictureAtItsSizeFadesInAndHides)
{
    TfrmReportPreview preview;
    EXPECT_EQ(preview.MinTop(), 0);
    EXPECT_TRUE(preview.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(preview.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Nothing for no stream or one that is no picture.
    EXPECT_FALSE(preview.ShowImage(10, 10, QByteArray()));
    // Bytes that cannot be decoded must be refused before the window is shown, or an empty frame
    // would pop up.
    EXPECT_FALSE(preview.ShowImage(10, 10, "not a picture"));
    EXPECT_FALSE(preview.isVisible());

    // With the mouse at 90 and a picture 500 high the top would be 90 - 100 = -10, so MinTop moves
    // it to 40. The left edge is taken as given.
    preview.SetMinTop(40);
    ASSERT_TRUE(preview.ShowImage(300, 90, Png(120, 500)));
    EXPECT_TRUE(preview.isVisible());
    EXPECT_EQ(preview.pos(), QPoint(300, 40));
    EXPECT_EQ(preview.Picture()->pixmap().size(), QSize(120, 500));
    EXPECT_EQ(preview.BlendValue(), PreviewStartBlend);
    EXPECT_TRUE(preview.Fading());
    int ticks = 0;
    // The ticks are called directly, so the test does not depend on real time. The limit of 100
    // ends the loop if the fade should never finish.
    while (preview.Fading() && ticks < 100)
    {
        preview.OnShowTimer();
        ++ticks;
    }
    // 25, 30, ... 245, then 255.
    EXPECT_EQ(ticks, 45);
    EXPECT_EQ(preview.BlendValue(), 255);

    // A second picture reuses the same pop-up: 400 - 50 / 5 = 390, and the fade begins again
    // although the first one had reached 255.
    ASSERT_TRUE(preview.ShowImage(300, 400, Png(20, 50)));
    EXPECT_EQ(preview.pos(), QPoint(300, 390));
    EXPECT_EQ(preview.BlendValue(), PreviewStartBlend);
    // The fade is still running here, so hiding has to stop it as well as close the window.
    preview.Hide();
    EXPECT_FALSE(preview.isVisible());
    EXPECT_FALSE(preview.Fading());
}

// ---------------------------------------------------------------------------
// the print window

class ReportPreviewWindowTest : public ::testing::Test
{
protected:
    // The order matters: the database file and the command line that names its folder come before
    // the catalogue, and the host gets its catalogue pointer before the window is built on that
    // host.
    void SetUp() override
    {
        ASSERT_TRUE(FSupport.isValid());
        BuildReportsDatabase(ShippedReportsFolder(), FSupport.filePath("KTWReports.FDB"));
        SetCommandLineArgs({"/SupportPath:" + FSupport.path()});
        FCatalogue = std::make_unique<TdmPELXPrint>();
        FHost.CataloguePtr = FCatalogue.get();
        FWindow = std::make_unique<TfrmPELXPrint>(FHost);
        FWindow->resize(1000, 650);
        ASSERT_TRUE(PrintReports(*FWindow, FHost, &FPrintable));
        // Row positions and screen coordinates are used by the test, so the window has to be on
        // the screen with its layout done.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FWindow.get()));
        ASSERT_TRUE(FCatalogue->HasPreviewImages());
    }

    // The window goes first because its host holds a plain pointer to the catalogue. Emptying the
    // command line keeps the temporary folder out of later tests.
    void TearDown() override
    {
        FWindow.reset();
        FCatalogue.reset();
        SetCommandLineArgs({});
    }

    QWidget* Viewport() { return FWindow->TreeView()->viewport(); }
    // The centre of the report's row in viewport coordinates, which is what MoveTo expects. The
    // report must be in the tree.
    QPoint RowOf(const QString& aID)
    {
        TPrintNode* node = FWindow->Tree().FindByID(aID);
        return FWindow->TreeView()->visualRect(FWindow->TreeModel()->IndexOf(node)).center();
    }
    // Sends the move straight to the viewport without touching the real cursor. sendEvent returns
    // after the handlers have run, so the result can be checked at once.
    void MoveTo(const QPoint& aPos)
    {
        QMouseEvent move(QEvent::MouseMove, aPos, Viewport()->mapToGlobal(aPos), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(Viewport(), &move);
    }
    QTimer* Timer() { return FWindow->findChild<QTimer*>("tmrPreviewIcon"); }

    QTemporaryDir FSupport;
    std::unique_ptr<TdmPELXPrint> FCatalogue;
    TTestPrintHost FHost;
    TTestPrintable FPrintable{"DAT", "Client Data"};
    std::unique_ptr<TfrmPELXPrint> FWindow;
};

TEST_F(ReportPreviewWindowTest, RestingOnAReportWithAPictureShowsItBesideTheTreeLeavingHidesIt)
{
    const QByteArray picture = Png(60, 80);
    QBuffer stream;
    stream.setData(picture);
    stream.open(QIODevice::ReadOnly);
    // The picture is read from the stream, which is why the buffer was opened for reading first.
    FCatalogue->ReportIcons().Add("2000", &stream, poPortrait);
    ASSERT_NE(FWindow->Tree().FindByID("2000"), nullptr);
    ASSERT_NE(Timer(), nullptr);

    const QPoint over = RowOf("2000");
    MoveTo(over);
    EXPECT_EQ(FWindow->PreviewReportID(), "2000");
    EXPECT_TRUE(Timer()->isActive());
    EXPECT_EQ(Timer()->interval(), 250);   // "Fast", the default
    // Resting on the same report does not restart the wait.
    MoveTo(over + QPoint(3, 0));
    EXPECT_EQ(FWindow->PreviewReportID(), "2000");

    // Shows the picture directly instead of waiting out the 250 ms.
    FWindow->ShowReportIcon();
    TfrmReportPreview* preview = FWindow->ReportPreview();
    ASSERT_TRUE(preview->isVisible());
    // Both sides are brought to one format, since a pixmap may store its pixels differently from
    // the decoded PNG.
    EXPECT_EQ(preview->Picture()->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
              QImage::fromData(picture).convertToFormat(QImage::Format_RGB32));
    QAbstractItemView* tree = FWindow->TreeView();
    EXPECT_EQ(preview->x(), tree->mapToGlobal(QPoint(tree->width(), 0)).x() + 10);
    // The last move was to over + (3, 0), and a picture 80 high starts 80 / 5 = 16 pixels above
    // that point unless MinTop is lower on the screen.
    const int mouseY = Viewport()->mapToGlobal(over + QPoint(3, 0)).y();
    EXPECT_EQ(preview->y(), std::max(mouseY - 80 / 5, preview->MinTop()));

    // A report without a picture hides it; so does leaving the tree.
    ASSERT_NE(FCatalogue->ReportIcons().GetByID("2001"), nullptr);
    // Clearing the picture makes the case certain, whatever the shipped database holds for this
    // report.
    FCatalogue->ReportIcons().GetByID("2001")->ClearIcon();
    const QString other = "2001";
    MoveTo(RowOf(other));
    EXPECT_FALSE(preview->isVisible());
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_TRUE(FWindow->PreviewReportID().isEmpty());

    // The remembered ID was emptied by the move to 2001, so coming back to the same row counts as
    // a new hover.
    MoveTo(over);
    FWindow->ShowReportIcon();
    EXPECT_TRUE(preview->isVisible());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(Viewport(), &leave);
    EXPECT_FALSE(preview->isVisible());
}

}   // namespace
