// The capture command on the calculators: each window offers itself under
// its caption, and the grab of the capture list is a picture of the window.
#include "CalcTestCalculator.h"

#include "calculators/DebtMinimizerSetup.h"
#include "calculators/RMDSetup.h"
#include "calculators/Seventy2tSetup.h"
#include "calculators/ui/DebtMinimizer.h"
#include "calculators/ui/RMD.h"
#include "calculators/ui/Seventy2t.h"
#include "calculators/ui/Seventy2tCalcPages.h"
#include "core/Config.h"
#include "reports/CaptureList.h"
#include "reports/ui/CaptureListImages.h"

using namespace Qt::StringLiterals;

namespace {

template <class TWindow>
struct TCaptureCase;

template <>
struct TCaptureCase<TfrmRMDCalculator>
{
    static void Register() { RegisterSetupClass(u"RMD"_s, ConfigClassOf<TRMDSetup>()); }
    static QString Caption() { return u"RMD"_s; }
};

template <>
struct TCaptureCase<TfrmChild72t>
{
    static void Register()
    {
        RegisterSetupClass(u"72t"_s, ConfigClassOf<T72tSetup>());
        Register72tCalcPages();
    }
    static QString Caption() { return u"72(t)"_s; }
};

template <>
struct TCaptureCase<TfrmDebtMinimizer>
{
    static void Register() { RegisterDebtMinimizerSetup(); }
    static QString Caption() { return u"Debt Analyzer"_s; }
};

template <class TWindow>
class CalculatorCaptureTest : public CalculatorWindowTest<TWindow>
{
protected:
    void BeforeOpen() override { TCaptureCase<TWindow>::Register(); }
};

using TCalculators = ::testing::Types<TfrmRMDCalculator, TfrmChild72t, TfrmDebtMinimizer>;
TYPED_TEST_SUITE(CalculatorCaptureTest, TCalculators);

TYPED_TEST(CalculatorCaptureTest, TheWindowOffersItselfUnderItsCaption)
{
    TypeParam& window = *this->FWindow;
    ASSERT_TRUE(window.HasCapture());
    TCaptureList cap;
    window.GetCapture(cap);
    ASSERT_EQ(cap.Count(), 1);
    EXPECT_EQ(cap.Items(0).Handle.data(), &window);
    EXPECT_EQ(cap.Items(0).Description, TCaptureCase<TypeParam>::Caption());

    const std::vector<TCapturedArea> images = CaptureListImages(cap);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Description, TCaptureCase<TypeParam>::Caption());
    EXPECT_EQ(images[0].Image.size(), window.size() * window.devicePixelRatio());
}

TEST(CaptureListImages, SkipsAreasWhoseWindowIsGone)
{
    QWidget kept;
    kept.resize(120, 80);
    auto gone = std::make_unique<QWidget>();
    TCaptureList cap;
    cap.Add(gone.get(), u"Gone"_s);
    cap.Add(&kept, u"Kept"_s);
    QObject notAWidget;
    cap.Add(&notAWidget, u"Not a window"_s);
    gone.reset();
    const std::vector<TCapturedArea> images = CaptureListImages(cap);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].Description, u"Kept"_s);
    EXPECT_FALSE(images[0].Image.isNull());
}

}   // namespace
