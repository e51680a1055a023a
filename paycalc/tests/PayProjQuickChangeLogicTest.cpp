// The quick-change bar's rules: the contribution slider's range, positions,
// what a move means, captions and widths.
#include "paycalc/PayProjQuickChangeLogic.h"

#include "core/types/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

TEST(PayProjQuickChangeLogic, TheContributionSliderRunsToTheMaximumAllowed)
{
    const struct
    {
        bool Percent;
        double MAC, Income;
        // Factor is the number of slider steps in one percent or one dollar, and Max is the end
        // position in those steps. A Max of 302 with Factor 10 therefore means 30.2 %, and a
        // maximum that is no number gives a slider that cannot move.
        int Factor, Max;
    } cases[] = {
        {true, 500, 0, 10, 100},                 // no income: 0 % to 10 %
        {true, 906.99, 3000, 10, 302},           // 906 of 3,000 = 30.2 %
        {true, 4000, 3000, 10, 990},             // above 99 % of pay: 99 %
        {false, 906.99, 3000, 1, 906},           // whole dollars
        {false, 0, 3000, 1, 0},
        {true, std::numeric_limits<double>::quiet_NaN(), 3000, 10, 0},
    };
    for (const auto& c : cases) {
        const TPayProjContribRange r = PayProjContribRange(c.Percent, c.MAC, c.Income);
        EXPECT_EQ(r.Factor, c.Factor) << c.MAC << " " << c.Income;
        EXPECT_EQ(r.Max, c.Max) << c.MAC << " " << c.Income;
    }
}

TEST(PayProjQuickChangeLogic, PositionsAreTenthsOfAPercentOrWholeDollars)
{
    EXPECT_EQ(PayProjContribPosition(true, 5.5), 55);
    // Positions are cut off, not rounded: 5.55 % would be 55.5 steps and sits at 55, just as
    // $150.75 sits at 150.
    EXPECT_EQ(PayProjContribPosition(true, 5.55), 55);
    EXPECT_EQ(PayProjContribPosition(false, 150.75), 150);
    EXPECT_EQ(PayProjRatePosition(6.0), 60);
    EXPECT_EQ(PayProjRatePosition(0.7), 7) << "0.7 x 10 is a hair below 7 in binary";
    EXPECT_EQ(PayProjRatePosition(50), 120) << "rates above 12 % sit at the end";
    // Rates below zero are held at the start of the slider, the counterpart of the upper end at
    // 120.
    EXPECT_EQ(PayProjRatePosition(-100), 0);
}

TEST(PayProjQuickChangeLogic, AMoveChangesOnlyWhatItsSliderSays)
{
    // 5.55 % lies between the steps 55 and 56, so it would be lost if it were read back from the
    // slider.
    const TPayProjQuickValues was{5.55, 6, 4};
    TPayProjQuickValues now;
    // A rate moved: the contribution between two steps stays 5.55 %.
    EXPECT_TRUE(PayProjSliderMoved(true, false, 55, 70, 40, was, now));
    // The second argument says whether the contribution slider moved. As it did not, the old value
    // is kept instead of position 55, which would give 5.5.
    EXPECT_DOUBLE_EQ(now.Contrib, 5.55);
    EXPECT_DOUBLE_EQ(now.AccumROR, 7);
    EXPECT_DOUBLE_EQ(now.PayoutROR, 4);
    // The contribution slider moved to 6.1 %.
    EXPECT_TRUE(PayProjSliderMoved(true, true, 61, 60, 40, was, now));
    EXPECT_DOUBLE_EQ(now.Contrib, 6.1);
    // Dollars: the position is the amount.
    EXPECT_TRUE(PayProjSliderMoved(false, true, 200, 60, 40, {150, 6, 4}, now));
    // No factor of ten applies to dollars, unlike the 61 that became 6.1 % above.
    EXPECT_DOUBLE_EQ(now.Contrib, 200);
    // Nothing moved.
    EXPECT_FALSE(PayProjSliderMoved(false, true, 150, 60, 40, {150, 6, 4}, now));
}

TEST(PayProjQuickChangeLogic, CaptionsAndWidths)
{
    EXPECT_EQ(PayProjContribCaption(true, 5.5), u"Contribution Level: 5.5%"_s);
    EXPECT_EQ(PayProjContribCaption(false, 150), u"Contribution Level: "_s + FormatCurrencyText(150, 0));
    // The expected amount comes from the program's own formatter, with no decimals, so the test
    // does not fix the currency format itself.
    EXPECT_EQ(PayProjAccumRORCaption(6), u"Accumulation Rate of Return: 6%"_s);
    EXPECT_EQ(PayProjPayoutRORCaption(4.25), u"Distribution Rate of Return: 4.25%"_s);
    // Three sliders of 300 leave 80 of the 980 free. With no sliders the width is 0 and nothing is
    // divided.
    EXPECT_EQ(PayProjSliderWidth(980, 3), 300);
    EXPECT_EQ(PayProjSliderWidth(280, 2), 100) << "at least 100";
    EXPECT_EQ(PayProjSliderWidth(980, 0), 0);
}
