// The quick-change bar on a biweekly paycheck: which sliders show in which
// scenario, the contribution range, the captions, and one change report
// for a burst of moves.
#include "paycalc/ui/PayProjQuickChange.h"

#include "BiweeklyPaycheckTestSupport.h"

#include <QLabel>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Drives the quick-change bar through its sliders and setters and counts the change reports it
// sends. Each test starts with a pre-tax contribution of 5.5 % and gives the bar its paycheck
// before reading it. Percent sliders count in tenths, so position 55 means 5.5 %. Captions and
// values follow a move at once, while the report comes later from the event loop, so tests wait
// for it.
class PayProjQuickChangeBar : public TBiweeklyPaycheckTest
{
protected:
    void SetUp() override
    {
        TBiweeklyPaycheckTest::SetUp();
        Employer.TSA().SetPreTaxContribMethod(ecmPercent);
        Pay().SetTSAPercent(5.5);
        Bar = std::make_unique<TframePayProjQuickChange>();
        Bar->resize(1000, 80);
        Bar->OnDataChanged = [this](QObject*) { ++Changes; };
    }
    void TearDown() override
    {
        // The bar goes first, because it was given a pointer to the paycheck that the base class
        // looks after.
        Bar.reset();
        TBiweeklyPaycheckTest::TearDown();
    }
    std::unique_ptr<TframePayProjQuickChange> Bar;
    int Changes = 0;
};

TEST_F(PayProjQuickChangeBar, OnlyProposedScenariosShowTheContribution)
{
    Bar->SetPaycheck(&Pay());
    // The order goes from shown to hidden and back to shown, so the last case also proves that the
    // slider returns.
    const struct
    {
        TPaycheckIllustrationType Scenario;
        bool Contrib;
    } cases[] = {{pitProposed1, true}, {pitCurrent, false}, {pitMaximum, false}, {pitProposed2, true}};
    for (const auto& c : cases) {
        Bar->SetActiveScenario(c.Scenario);
        EXPECT_EQ(Bar->ContribVisible(), c.Contrib) << int(c.Scenario);
        EXPECT_EQ(!Bar->tbContrib->isHidden(), c.Contrib) << int(c.Scenario);
        EXPECT_FALSE(Bar->tbAccumROR->isHidden()) << "the rates stay adjustable";
        EXPECT_FALSE(Bar->tbPayoutROR->isHidden());
        EXPECT_TRUE(Bar->IsVisible());
    }
    // In tenths of a percent, 120 is a top rate of 12 %.
    EXPECT_EQ(Bar->tbAccumROR->maximum(), 120);
    EXPECT_EQ(Bar->tbPayoutROR->maximum(), 120);
    // With both rates switched off and no contribution under Current, no slider is left and the
    // bar counts as not visible. Its required height must stay positive even then.
    Bar->SetShowAccumROR(false);
    Bar->SetShowPayoutROR(false);
    Bar->SetActiveScenario(pitCurrent);
    EXPECT_FALSE(Bar->IsVisible());
    EXPECT_GT(Bar->RequiredHeight(), 0);
}

TEST_F(PayProjQuickChangeBar, ARateMoveLeavesTheContributionAsThePaycheckHasIt)
{
    Bar->SetPaycheck(&Pay());
    Bar->SetActiveScenario(pitProposed1);
    Bar->SetAccumROR(6);
    Bar->SetPayoutROR(4);
    EXPECT_DOUBLE_EQ(Bar->ContribValue(), 5.5);
    EXPECT_EQ(Bar->tbContrib->value(), 55);
    EXPECT_EQ(Bar->lblContrib->text(), u"Contribution Level: 5.5%"_s);
    EXPECT_EQ(Bar->lblAccumROR->text(), u"Accumulation Rate of Return: 6%"_s);
    EXPECT_EQ(Changes, 0) << "positions set by the bar report nothing";
    // Moving the slider itself stands for the user's move and is reported, unlike the setters
    // above. Position 72 reads as 7.2 %.
    Bar->tbAccumROR->setValue(72);
    EXPECT_DOUBLE_EQ(Bar->AccumROR(), 7.2);
    EXPECT_DOUBLE_EQ(Bar->ContribValue(), 5.5);
    EXPECT_EQ(Bar->lblAccumROR->text(), u"Accumulation Rate of Return: 7.2%"_s) << "captions follow at once";
    EXPECT_TRUE(QTest::qWaitFor([this] { return Changes > 0; }, 1000));
    EXPECT_EQ(Changes, 1);
}

TEST_F(PayProjQuickChangeBar, ABurstOfMovesIsReportedOnce)
{
    Bar->SetPaycheck(&Pay());
    Bar->SetActiveScenario(pitProposed1);
    // No events run between these three moves, so they fall into one burst although they touch two
    // sliders. The last positions count: 65 gives 6.5 % and 30 gives 3 %.
    Bar->tbContrib->setValue(60);
    Bar->tbContrib->setValue(65);
    Bar->tbPayoutROR->setValue(30);
    EXPECT_EQ(Changes, 0) << "nothing before the sliders rest";
    EXPECT_TRUE(QTest::qWaitFor([this] { return Changes > 0; }, 1000));
    // Waits three more delays after the first report, so that a second one would have time to
    // arrive and be counted.
    QTest::qWait(3 * TframePayProjQuickChange::ChangeDelayMs);
    EXPECT_EQ(Changes, 1);
    EXPECT_DOUBLE_EQ(Bar->ContribValue(), 6.5);
    EXPECT_DOUBLE_EQ(Bar->PayoutROR(), 3);
}

TEST_F(PayProjQuickChangeBar, TheContributionRangeFollowsTheMaximumAllowed)
{
    // No income: 0 % to 10 %.
    Pay().SetIncome(Currency());
    Bar->SetPaycheck(&Pay());
    EXPECT_EQ(Bar->tbContrib->maximum(), 100);
    // A dollar contribution runs in whole dollars to the maximum per check.
    Employer.TSA().SetPreTaxContribMethod(ecmDollar);
    Pay().SetIncome(Currency(2000));
    TPaycheck other;
    other.Assign(Pay());
    other.SetEmployer(&Employer);
    Bar->SetPaycheck(&other);
    // The cast cuts off the cents, so a maximum of 942.75 would give a slider end of 942.
    const int mac = static_cast<int>(other.GetMACDollars(eptTSA, Currency(), false, true, 0).ToDouble());
    // Without this, a maximum of zero on both sides would pass the comparison and prove nothing.
    EXPECT_GT(mac, 0);
    EXPECT_EQ(Bar->tbContrib->maximum(), mac);
}
