// The decisions of the paycheck comparison charts on a paycheck of
// 2,000.00 every two weeks with a 100.00 TSA contribution: the parts
// charted for the scenarios shown, the employer's hidden parts, the
// highlight and gradient colours, the bars' order and labels, the chart a
// report picture shows, and gathering of small pie slices.
#include "paycalc/PaycheckChartsLogic.h"

#include "BiweeklyPaycheckTestSupport.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks holds plain pointers: the current scenario points at the base fixture's paycheck, the
// other scenarios at copies owned by Others. Only the client's row is filled.
class PaycheckChartsLogic : public TBiweeklyPaycheckTest
{
protected:
    void SetUp() override
    {
        TBiweeklyPaycheckTest::SetUp();
        // Set before the copies are made, so that each scenario starts with the same 100.00
        // contribution.
        Pay().SetTSADollar(Currency(100));
        Checks[csClient][pitCurrent] = &Pay();
        for (int t = pitMaximum; t < PaycheckIllustrationTypeCount; ++t)
        {
            // Each copy is a separate heap object, so the pointers kept in Checks stay valid when
            // the vector grows.
            Others.push_back(std::make_unique<TPaycheck>());
            Others.back()->Assign(Pay());
            Checks[csClient][t] = Others.back().get();
        }
    }
    void TearDown() override
    {
        // The copies go before the base fixture tears down the paycheck they were assigned from.
        Others.clear();
        TBiweeklyPaycheckTest::TearDown();
    }
    TPaycheck& Check(TPaycheckIllustrationType aType) { return *Checks[csClient][aType]; }
    // Rebuilds Values for the client and returns the field types in list order. Some tests call it
    // only to refill Values and then look at the colours there.
    std::vector<TPaycheckChartField> Fields(const TPaycheckScenarios& aScenarios,
                                            TPaycheckChartHighlightItem aHighlight = pchiNone)
    {
        BuildChartFieldList(Values, Checks, csClient, aScenarios, aHighlight, FakeGradient);
        std::vector<TPaycheckChartField> fields;
        for (int i = 0; i < Values.Count(); ++i)
            fields.push_back(Values[i]->FieldType());
        return fields;
    }
    // Colours 1, 2, 3 ... so that the test sees the order they go out in.
    static QList<TPayColor> FakeGradient(int aCount)
    {
        QList<TPayColor> colors;
        for (int i = 1; i <= aCount; ++i)
            colors << i;
        return colors;
    }

    std::vector<std::unique_ptr<TPaycheck>> Others;
    TPaycheckCalcs Checks{};
    TChartPaycheckValues Values;
};

TEST_F(PaycheckChartsLogic, OnlyPartsWithAnAmountInAChartedScenarioAreListed)
{
    using F = std::vector<TPaycheckChartField>;
    // The comparison covers the order as well as the members of the list.
    EXPECT_EQ(Fields({pitCurrent}), (F{pcfTHP, pcfTSA, pcfTotalTaxes}))
        << "no Section 125, summer pay, 457 or after-tax amounts";

    // Changes the copy alone; the current paycheck keeps its zero amounts, which the last check of
    // this test relies on.
    Check(pitMaximum).SetFour57Dollar(Currency(50));
    Check(pitMaximum).SetSec125(Currency(40));
    // Without a real 457 amount in the proposal, the next check would pass for the wrong reason.
    ASSERT_GT(PaycheckChartAmount(Check(pitMaximum), pcf457), 0);
    EXPECT_EQ(Fields({pitCurrent}), (F{pcfTHP, pcfTSA, pcfTotalTaxes})) << "the proposal is not charted";
    EXPECT_EQ(Fields({pitCurrent, pitMaximum}), (F{pcfTHP, pcfSec125, pcfTSA, pcf457, pcfTotalTaxes}))
        << "an amount in a charted proposal lists the part";
    EXPECT_EQ(PaycheckChartAmount(Check(pitCurrent), pcf457), 0) << "so the current pie gets no slice of it";
}

TEST_F(PaycheckChartsLogic, PartsTheEmployerHidesAreNeverListed)
{
    // Both amounts are set first, so that the parts can be missing only because the employer hides
    // them and not because they are zero.
    Check(pitCurrent).SetFour57Dollar(Currency(50));
    Check(pitCurrent).SetSec125(Currency(40));
    Employer.HiddenFields().SetHide457(true);
    Employer.HiddenFields().SetHideSec125(true);
    const std::vector<TPaycheckChartField> fields = Fields({pitCurrent});
    EXPECT_EQ(std::count(fields.begin(), fields.end(), pcf457), 0);
    EXPECT_EQ(std::count(fields.begin(), fields.end(), pcfSec125), 0);
    EXPECT_TRUE(PaycheckChartFieldHidden(&Employer, pcf457Roth)) << "with the 457 plan, its Roth part";
    EXPECT_FALSE(PaycheckChartFieldHidden(&Employer, pcfTSA));
    // With no employer there are no settings to hide anything, so the part counts as shown.
    EXPECT_FALSE(PaycheckChartFieldHidden(nullptr, pcf457));
}

TEST_F(PaycheckChartsLogic, TheHighlightTakesItsColourAndTheGradientRunsOverTheOthers)
{
    // The gradient is asked for only as many colours as there are parts left without the
    // highlight. With the TSA highlighted, take-home gets 1, the TSA the highlight colour and
    // taxes 2, so no gradient colour is lost on the highlighted part.
    struct Case
    {
        TPaycheckChartHighlightItem Highlight;
        std::vector<TPayColor> Colors;   // THP, TSA, Taxes
    };
    const Case cases[] = {
        {pchiTSA, {1, PaycheckChartHighlightColor, 2}},
        {pchiTaxes, {1, 2, PaycheckChartHighlightColor}},
        {pchiNone, {1, 2, 3}},
    };
    for (const Case& c : cases)
    {
        Fields({pitCurrent}, c.Highlight);
        // Stops the test before the loop would index past a shorter list.
        ASSERT_EQ(Values.Count(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Values[i]->Color(), c.Colors[static_cast<std::size_t>(i)]) << c.Highlight << " field " << i;
    }
    // A zero contribution takes the TSA off the list, leaving take-home and taxes. The highlight
    // then matches nothing and the gradient runs over both parts as 1 and 2.
    Check(pitCurrent).SetTSADollar(Currency(0));
    Fields({pitCurrent}, pchiTSA);
    ASSERT_EQ(Values.IndexOfFieldType(pcfTSA), -1);
    EXPECT_EQ(Values[0]->Color(), 1) << "no TSA contribution: nothing highlighted";
    EXPECT_EQ(Values[1]->Color(), 2);
}

TEST_F(PaycheckChartsLogic, CaptionsComeFromTheEmployersPlans)
{
    // Plan captions are compared with the employer's own names, so a renamed plan must change its
    // caption, while "Take Home" and "Taxes" are fixed texts.
    EXPECT_EQ(PaycheckChartFieldCaption(&Employer, pcfTHP), u"Take Home"_s);
    EXPECT_EQ(PaycheckChartFieldCaption(&Employer, pcfTSA), Employer.TSA().FundName());
    EXPECT_EQ(PaycheckChartFieldCaption(&Employer, pcf457Roth), Employer.Four57().FundName() + u" Roth"_s);
    EXPECT_EQ(PaycheckChartFieldCaption(&Employer, pcfPension), Employer.UsedPensionPrompt());
    EXPECT_EQ(PaycheckChartFieldCaption(&Employer, pcfTotalTaxes), u"Taxes"_s);
    // Slice labels show whole dollars: 312.49 becomes $312.
    EXPECT_EQ(PaycheckSliceLabel(u"Taxes"_s, 312.49), u"Taxes $312"_s);
}

TEST(PaycheckChartsBars, ThreeScenariosAreLabelledLastFirst)
{
    // The first argument is the number of charts. Three give proposal, maximum, current; two drop
    // the third chart's scenario; one leaves the current paycheck alone.
    EXPECT_EQ(PaycheckBarScenarios(3, pitMaximum, pitProposed1),
              (TPaycheckScenarios{pitProposed1, pitMaximum, pitCurrent}));
    EXPECT_EQ(PaycheckBarScenarios(2, pitMaximum, pitProposed1), (TPaycheckScenarios{pitMaximum, pitCurrent}));
    EXPECT_EQ(PaycheckBarScenarios(1, pitMaximum, pitProposed1), (TPaycheckScenarios{pitCurrent}));

    // An axis label arrives as the bar's position in that reversed list, so the same number means
    // different scenarios: "0" is Proposed #1 with three charts but Quick Max with two. Text that
    // is not a number comes back behind "Error: ".
    struct Case
    {
        const char* Label;
        int ChartCount;
        const char* Shown;
    };
    const Case cases[] = {
        {"0", 3, "Proposed #1"}, {"1", 3, "Quick Max"}, {"2", 3, "Current"},
        {"0", 2, "Quick Max"},   {"1", 2, "Current"},   {"abc", 3, "Error: abc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaycheckBarAxisLabel(QString::fromLatin1(c.Label), c.ChartCount, pitMaximum, pitProposed1),
                  QString::fromLatin1(c.Shown))
            << c.Label << " of " << c.ChartCount;
}

TEST(PaycheckChartsGraphics, EachPictureNameSelectsItsChart)
{
    // Chart is the expected chart number, with 0 when the picture does not fit what is charted.
    struct Case
    {
        const char* Name;
        TPaycheckChartType Type;
        int ChartCount;
        TPaycheckIllustrationType Chart3;
        TPaycheckIllustrationType Active;
        int Chart;
    };
    // The rows show these rules: names match whatever their case, and a pie name gives 0 while
    // bars are shown, as a bar name does while pies are shown. The active pie follows the
    // scenario: Proposed #1 is chart 3 of three but chart 2 when only two are shown. The two
    // proposal pies go by position, 2 and 3.
    const Case cases[] = {
        {"PaycheckCurrentActiveBar", pctBarVert, 3, pitProposed1, pitCurrent, 2},
        {"PaycheckCurrentPie", pctBarVert, 3, pitProposed1, pitCurrent, 0},
        {"paycheckcurrentpie", pctPie, 3, pitProposed1, pitCurrent, 1},
        {"PaycheckActivePie", pctPie, 2, pitProposed1, pitProposed1, 2},
        {"PaycheckActivePie", pctPie, 3, pitProposed1, pitProposed1, 3},
        {"PaycheckActivePie", pctPie, 3, pitProposed1, pitMaximum, 2},
        {"PaycheckActivePie", pctPie, 3, pitMaximum, pitCurrent, 3},
        {"PaycheckProposed1Pie", pctPie, 3, pitProposed1, pitCurrent, 2},
        {"PaycheckProposed2Pie", pctPie, 3, pitProposed1, pitCurrent, 3},
        {"PaycheckCurrentActiveBar", pctPie, 3, pitProposed1, pitCurrent, 0},
        {"PayProjGrowth", pctPie, 3, pitProposed1, pitCurrent, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PaycheckGraphicChart(QString::fromLatin1(c.Name), c.Type, c.ChartCount, pitMaximum, c.Chart3,
                                       c.Active),
                  c.Chart)
            << c.Name << " type " << c.Type << " charts " << c.ChartCount;
}

TEST(PaycheckChartsPies, SlicesBelowThePercentAreGatheredIntoOne)
{
    // The values add up to 2,000, so 5 % is 100 and a slice of exactly 100 stays on its own.
    const std::vector<TPaycheckPieSlice> slices = {
        {u"Take Home"_s, 1400, 1}, {u"Section 125"_s, 40, 2}, {u"TSA"_s, 100, 3},
        {u"Taxes"_s, 420, 4},      {u"After Tax"_s, 40, 5},
    };
    // Of 2,000: 2 % and 2 % are below 5 %, the TSA's 5 % is not.
    const std::vector<TPaycheckPieSlice> grouped = GroupSmallSlices(slices, 5);
    // Section 125 and After Tax, 40 each, leave the list and one slice of 80 is added at the end:
    // five slices become four, and the TSA moves up to index 1.
    ASSERT_EQ(grouped.size(), 4u);
    EXPECT_EQ(grouped[1].Caption, u"TSA"_s);
    EXPECT_EQ(grouped.back().Caption, PaycheckOtherSliceCaption);
    EXPECT_DOUBLE_EQ(grouped.back().Value, 80);
    // 6 % of 2,000 is 120, so 40 + 100 + 40 = 180 are gathered.
    EXPECT_EQ(GroupSmallSlices(slices, 6).back().Value, 180) << "at 6 % the TSA joins them";
    // 1 % is 20 and the smallest slice is 40, so no gathered slice is added.
    EXPECT_EQ(GroupSmallSlices(slices, 1).size(), slices.size()) << "nothing that small";
    // An empty pie has a total of 0 and must give an empty result, without an added slice.
    EXPECT_EQ(GroupSmallSlices({}, 5).size(), 0u);
}

}   // namespace
