// The base frame: the deferred AfterCreate, scaling by the frame's own
// pixels per inch, and the caption-and-value rows of a layout group.
#include "shell/forms/PELXBaseFrame.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

class TTestFrame : public TPELXBaseFrame
{
public:
    static inline int AfterCreates = 0;
    int FDpi = 96;

    explicit TTestFrame(QWidget* aOwner = nullptr) : TPELXBaseFrame(aOwner, "frameTest") {}
    void AfterCreate() override
    {
        TPELXBaseFrame::AfterCreate();
        ++AfterCreates;
        FParentAtAfterCreate = parentWidget();
    }
    QWidget* FParentAtAfterCreate = nullptr;

protected:
    int metric(PaintDeviceMetric aMetric) const override
    {
        if (aMetric == PdmDpiX || aMetric == PdmDpiY)
            return FDpi;
        return QWidget::metric(aMetric);
    }
};

TEST(BaseFrameTest, AfterCreateRunsOnceFromTheEventLoopAfterTheFrameIsParented)
{
    TTestFrame::AfterCreates = 0;
    QWidget window;
    auto* frame = new TTestFrame;
    frame->setParent(&window);   // the owner parents the frame after construction
    EXPECT_EQ(TTestFrame::AfterCreates, 0);
    EXPECT_EQ(frame->size(), QSize(320, 240));
    EXPECT_EQ(frame->objectName(), "frameTest");
    QCoreApplication::processEvents();
    EXPECT_EQ(TTestFrame::AfterCreates, 1);
    EXPECT_EQ(frame->FParentAtAfterCreate, &window);
    QCoreApplication::processEvents();
    EXPECT_EQ(TTestFrame::AfterCreates, 1);
}

TEST(BaseFrameTest, FrameDestroyedBeforeTheEventLoopNeverRunsAfterCreate)
{
    TTestFrame::AfterCreates = 0;
    delete new TTestFrame;
    QCoreApplication::processEvents();
    EXPECT_EQ(TTestFrame::AfterCreates, 0);
}

TEST(BaseFrameTest, ScaleByFactorRoundsHalvesToEven)
{
    struct TCase
    {
        int Dpi;
        int Value;
        int Expected;
    };
    const TCase cases[] = {
        {96, 100, 100}, {120, 100, 125}, {120, 2, 2},   // 2.5
        {120, 6, 8},                                     // 7.5
        {144, 135, 202},                                 // 202.5
        {120, -6, -8},
    };
    for (const TCase& c : cases)
    {
        TTestFrame frame;
        frame.FDpi = c.Dpi;
        EXPECT_DOUBLE_EQ(frame.GetScaleFactor(), c.Dpi / 96.0);
        EXPECT_EQ(frame.ScaleByFactor(c.Value), c.Expected) << c.Dpi << " " << c.Value;
    }
}

TEST(BaseFrameTest, RetireBalanceRowsAreMadeUpdatedAndRemoved)
{
    TLayoutControl layout;
    TQGRetireBalances first;
    TQGRetireBalances second;
    TLayoutGroup* group = first.CreateGroup(&layout);
    second.CreateGroup(&layout);
    EXPECT_EQ(group, first.lgRetireBalance);
    EXPECT_EQ(group->parentWidget(), &layout);
    EXPECT_EQ(layout.ContentLayout()->indexOf(group), 0);
    EXPECT_EQ(layout.ContentLayout()->indexOf(second.lgRetireBalance), 1);
    EXPECT_EQ(first.liBalanceCaption->parentWidget(), group);
    EXPECT_EQ(first.liValue->parentWidget(), group);
    EXPECT_EQ(first.liBalanceCaption->CaptionLabel()->width(), 135);
    EXPECT_TRUE(first.liValue->CaptionLabel()->alignment().testFlag(Qt::AlignRight));
    EXPECT_EQ(group->ContentLayout()->direction(), QBoxLayout::LeftToRight);

    first.UpdateValues("Balance at Retirement", "$125,000");
    EXPECT_EQ(first.liBalanceCaption->Caption(), "Balance at Retirement");
    EXPECT_EQ(first.liValue->Caption(), "$125,000");

    QPointer<TLayoutGroup> gone(group);
    QPointer<TLayoutItem> caption(first.liBalanceCaption);
    first.Remove();
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(caption.isNull());
    EXPECT_EQ(first.lgRetireBalance, nullptr);
    EXPECT_EQ(layout.ContentLayout()->indexOf(second.lgRetireBalance), 0);
}

}  // namespace
