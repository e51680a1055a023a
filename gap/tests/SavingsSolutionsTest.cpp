// The savings solutions on the engine tests' household (Ann and Ben, today
// 15 June 2026): the bars of each solution, their labels at the edges the
// rules name, the case left as it was after every chart, and every bar,
// applied to a copy of the case, giving the copy exactly the savings the bar
// shows, savings that grow to the lump sum the gap needs at retirement.
#include "gap/SavingsSolutions.h"

#include "../../engine/driver/tests/HouseholdFixture.h"

#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/NeedsRegistration.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "gap/VariableParams.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DCAccount.h"
#include "plans/accounts/DCRothAccount.h"
#include "gap/tests/SolutionPlanPersons.h"
#include "plans/model/PensionPlan.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QStringList Labels(const TSavingsSolutionChart& aChart)
{
    QStringList labels;
    for (const TSavingsSolutionBar& bar : aChart.Bars())
        labels << bar.Label;
    return labels;
}

// What a chart must leave as it found it.
struct TCaseInputs
{
    int RetireAge;
    int RetireMonth;
    double LifeOffset;
    double PreInflation;
    double RetireInflation;
    double PreROR;
    double RetireROR;
    double NeedOffset;
    Currency Needed;

    static TCaseInputs Of(THouseholdFixture& aHome)
    {
        TRetireSavingValues& v = aHome.Values();
        return {aHome.Ann().RetireAgeInt(),      aHome.Ann().RetireMonth(),
                aHome.Ann().RetireLifeExpectOffset(), aHome.Calcs().PreRetireInflation(),
                aHome.Calcs().RetireInflation(), v.PreRetireROR(),
                v.RetireROR(),                    v.IncomeModels().ActiveModel()->PercentOffset(),
                v.CalcMonthlySavingsNeeded(csClient, rtsmNoTaxes, -1, 0)};
    }
    bool operator==(const TCaseInputs&) const = default;
};

TEST(SavingsSolutionsTest, HouseholdChartsHaveTheirVariationsAndLeaveTheCaseAsItWas)
{
    THouseholdFixture home;
    ASSERT_GT(home.Values().RetireSavingsNeeded(), Currency()) << "the household must have a gap to close";
    const TCaseInputs before = TCaseInputs::Of(home);
    TSavingsSolutionChart chart(home.Calcs(), false);

    struct Case
    {
        TRetireSavingsSolution Solution;
        QStringList Labels;
        std::vector<double> Comparisons;
    };
    // Ann retires at the end of March 2029, 2.8 years from today; her life
    // expectancy is 100, inflation 2.5 % both ways, the rates 6 % and 5 %.
    const std::vector<Case> cases{
        {cvWaiting,
         {u"Start Today"_s, u"Waiting 0 Year, 6 Months"_s, u"Waiting 1 Year"_s, u"Waiting 1 Year, 6 Months"_s,
          u"Waiting 2 Years"_s},
         {}},
        // The ages are those at the end of March (Ann's birthday is the 14th).
        {cvRetireAge,
         {u"63y"_s, u"64y"_s, u"65y\r(Current)"_s, u"66y"_s, u"67y"_s},
         {63.0444, 64.0444, 65.0444, 66.0444, 67.0444}},
        {cvRetireIncomeNeeded, {u"-10%"_s, u"-5%"_s, u"Current Goal"_s, u"5%"_s, u"10%"_s}, {-10, -5, 0, 5, 10}},
        {cvLifeExpect, {u"90y"_s, u"95y"_s, u"100y\r(Current)"_s, u"105y"_s, u"110y"_s}, {-10, -5, 0, 5, 10}},
        {cvInflation, {u"1.5%"_s, u"2%"_s, u"2.5%\r(Current)"_s, u"3%"_s, u"3.5%"_s}, {-1, -0.5, 0, 0.5, 1}},
        {cvAddSavingsPreRetireROR, {u"5%"_s, u"5.5%"_s, u"6%\r(Current)"_s, u"6.5%"_s, u"7%"_s}, {-1, -0.5, 0, 0.5, 1}},
        {cvAddSavingsRetireROR, {u"4%"_s, u"4.5%"_s, u"5%\r(Current)"_s, u"5.5%"_s, u"6%"_s}, {-1, -0.5, 0, 0.5, 1}},
        // Without a pension plan the plan solutions draw nothing.
        {cvDBOption, {}, {}},
        {cvDCAccumROR, {}, {}},
        {cvDCPayoutROR, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(SavingsSolutionTexts(c.Solution).ReportKey.toStdString());
        chart.Build(c.Solution, csClient, false);
        EXPECT_EQ(Labels(chart), c.Labels);
        ASSERT_EQ(chart.Comparisons().size(), c.Comparisons.size());
        for (std::size_t i = 0; i < c.Comparisons.size(); ++i)
            EXPECT_NEAR(chart.Comparisons()[i].MainValue, c.Comparisons[i], 1e-4) << i;
        for (const TSavingsSolutionBar& bar : chart.Bars())
        {
            // A lower need or inflation may close the gap: 0, never less.
            EXPECT_GE(bar.Savings, 0) << bar.Label.toStdString();
            if (bar.Label.endsWith(u"(Current)"_s) || bar.Label == u"Current Goal"_s)
                EXPECT_EQ(Currency(bar.Savings), before.Needed);
            EXPECT_TRUE(bar.MarkText.startsWith(bar.Label + u"\r<b>$"_s)) << bar.MarkText.toStdString();
        }
        EXPECT_TRUE(TCaseInputs::Of(home) == before);
    }
}

// The direction of each factor: waiting, a longer life, a higher income and
// retiring earlier cost more; higher rates of return cost less.
TEST(SavingsSolutionsTest, BarsMoveTheWayTheirFactorDrives)
{
    THouseholdFixture home;
    TSavingsSolutionChart chart(home.Calcs(), false);
    struct Case
    {
        TRetireSavingsSolution Solution;
        bool Rising;
    };
    for (const Case& c : {Case{cvWaiting, true}, Case{cvRetireAge, false}, Case{cvRetireIncomeNeeded, true},
                          Case{cvLifeExpect, true}, Case{cvAddSavingsPreRetireROR, false},
                          Case{cvAddSavingsRetireROR, false}})
    {
        SCOPED_TRACE(SavingsSolutionTexts(c.Solution).ReportKey.toStdString());
        chart.Build(c.Solution, csClient, false);
        ASSERT_GE(chart.Bars().size(), 2U);
        for (std::size_t i = 1; i < chart.Bars().size(); ++i)
            if (c.Rising)
                EXPECT_GT(chart.Bars()[i].Savings, chart.Bars()[i - 1].Savings) << i;
            else
                EXPECT_LT(chart.Bars()[i].Savings, chart.Bars()[i - 1].Savings) << i;
    }
}

// aPayment at the end of each of aMonths months, grown at the savings rate
// compounded monthly.
double GrownSavings(THouseholdFixture& aHome, double aPayment, int aMonths)
{
    const double monthly = std::pow(1 + aHome.Values().PreRetireROR() / 100, 1.0 / 12) - 1;
    double balance = 0;
    for (int m = 0; m < aMonths; ++m)
        balance = balance * (1 + monthly) + aPayment;
    return balance;
}

TEST(SavingsSolutionsTest, EveryAppliedBarGivesTheCopyTheSavingsItShowsAndThoseSavingsCloseTheGap)
{
    THouseholdFixture home;
    for (TRetireSavingsSolution solution : {cvRetireAge, cvRetireIncomeNeeded, cvLifeExpect, cvInflation,
                                            cvAddSavingsPreRetireROR, cvAddSavingsRetireROR})
    {
        TSavingsSolutionChart chart(home.Calcs(), false);
        chart.Build(solution, csClient, false);
        for (int i = 0; i < static_cast<int>(chart.Bars().size()); ++i)
        {
            SCOPED_TRACE(SavingsSolutionTexts(solution).ReportKey.toStdString() + " bar " + std::to_string(i));
            // The copy's clock and persons are the fixture's: one more
            // household, the applied variation its only difference.
            THouseholdFixture copy;
            TSavingsSolutionChart copyChart(copy.Calcs(), false);
            copyChart.Build(solution, csClient, false);
            ASSERT_EQ(Labels(copyChart), Labels(chart));
            const bool changed = copyChart.ApplyBar(solution, csClient, i);
            // Only the age already held changes nothing; the others apply
            // their offset, 0 for the current bar.
            EXPECT_EQ(changed, solution != cvRetireAge || !chart.Bars()[i].Label.endsWith(u"(Current)"_s));
            const Currency needed = copy.Values().CalcMonthlySavingsNeeded(csClient, rtsmNoTaxes, -1, 0);
            EXPECT_EQ(needed, Currency(chart.Bars()[i].Savings)) << chart.Bars()[i].Label.toStdString();
            const double lumpSum = copy.Values().GetLumpSumSavingsNeeded(rtsmNoTaxes, true, 0).ToExtended();
            if (lumpSum <= 0)
            {
                EXPECT_EQ(needed, Currency()) << "no gap, no savings";
                continue;
            }
            // The savings grow to the lump sum the gap needs at retirement:
            // the whole months before retirement are not quite enough, one
            // payment more is (the projection grows them by the day, from
            // this month's end).
            const int months = static_cast<int>(std::trunc(12 * copy.Values().YearsUntilRetire()));
            EXPECT_LT(GrownSavings(copy, needed.ToExtended(), months), lumpSum);
            EXPECT_GE(GrownSavings(copy, needed.ToExtended(), months + 1) * 1.005, lumpSum);
        }
    }
}

TEST(SavingsSolutionsTest, WaitingStepsFollowTheYearsBeforeRetirement)
{
    struct Case
    {
        TDateTime Today;   // Ann retires on 31 March 2029
        QStringList Labels;
    };
    const std::vector<Case> cases{
        // 10 years: half-year steps.
        {EncodeDate(2019, 3, 31),
         {u"Start Today"_s, u"Waiting 0y 6m"_s, u"Waiting 1y"_s, u"Waiting 1y 6m"_s, u"Waiting 2y"_s}},
        // 12 years: whole years.
        {EncodeDate(2017, 3, 31),
         {u"Start Today"_s, u"Waiting 1y"_s, u"Waiting 2y"_s, u"Waiting 3y"_s, u"Waiting 4y"_s}},
        // 0.8 years: the waits before retirement only.
        {EncodeDate(2028, 6, 12), {u"Start Today"_s, u"Waiting 0y 6m"_s}},
    };
    for (const Case& c : cases)
    {
        THouseholdFixture home(c.Today);
        SCOPED_TRACE(home.Values().YearsUntilRetire());
        TSavingsSolutionChart chart(home.Calcs(), false);
        chart.Build(cvWaiting, csClient, true);
        EXPECT_EQ(Labels(chart), c.Labels);
        EXPECT_TRUE(chart.Comparisons().empty());
        EXPECT_FALSE(chart.ApplyBar(cvWaiting, csClient, 0));
    }
}

TEST(SavingsSolutionsTest, VariationsStopAtTheirLimits)
{
    struct Case
    {
        const char* Name;
        std::function<void(THouseholdFixture&)> Set;
        TRetireSavingsSolution Solution;
        QStringList Labels;
    };
    const std::vector<Case> cases{
        {"savings rate 11.6", [](THouseholdFixture& h) { h.Values().SetPreRetireROR(11.6); },
         cvAddSavingsPreRetireROR, {u"10.6%"_s, u"11.1%"_s, u"11.6%\r(Current)"_s}},
        {"savings rate 10.5", [](THouseholdFixture& h) { h.Values().SetPreRetireROR(10.5); },
         cvAddSavingsPreRetireROR, {u"9.5%"_s, u"10%"_s, u"10.5%\r(Current)"_s, u"11%"_s, u"11.5%"_s}},
        {"retirement rate 11.6", [](THouseholdFixture& h) { h.Values().SetRetireROR(11.6); }, cvAddSavingsRetireROR,
         {u"10.6%"_s, u"11.1%"_s, u"11.6%\r(Current)"_s}},
        {"one inflation of 0.4",
         [](THouseholdFixture& h) {
             h.Calcs().SetPreRetireInflation(0.4);
             h.Calcs().SetRetireInflation(0.4);
         },
         cvInflation, {u"0%"_s, u"0.5%"_s, u"1%"_s, u"1.5%"_s, u"2%"_s}},
        {"two inflations",
         [](THouseholdFixture& h) {
             h.Calcs().SetPreRetireInflation(3);
             h.Calcs().SetRetireInflation(0.5);
         },
         cvInflation,
         {u"2.5% / 0%"_s, u"3% / 0.5%\r(Current)"_s, u"3.5% / 1%"_s, u"4% / 1.5%"_s, u"4.5% / 2%"_s}},
        {"life expectancy 112", [](THouseholdFixture& h) { h.Ann().SetRetireLifeExpectAgeData(112); }, cvLifeExpect,
         {u"102y"_s, u"107y"_s, u"112y\r(Current)"_s, u"117y"_s}},
        {"income offset 5",
         [](THouseholdFixture& h) { h.Values().IncomeModels().ActiveModel()->SetPercentOffset(5); },
         cvRetireIncomeNeeded, {u"-5%"_s, u"0%"_s, u"Current Goal [5%]"_s, u"10%"_s, u"15%"_s}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        THouseholdFixture home;
        c.Set(home);
        TSavingsSolutionChart chart(home.Calcs(), false);
        chart.Build(c.Solution, csClient, false);
        EXPECT_EQ(Labels(chart), c.Labels);
        if (c.Solution == cvInflation)
            EXPECT_EQ(chart.OneInflation(), home.Calcs().PreRetireInflation() == home.Calcs().RetireInflation());
    }
}

// A person close to retirement: only the ages whose retirement date gives
// an age above today's remain. Ann is 65 and 2 months old on 15 May 2029
// with retirement at 66 at the end of March 2030.
TEST(SavingsSolutionsTest, RetirementAgesNotAfterTodayAreLeftOut)
{
    THouseholdFixture home(EncodeDate(2029, 5, 15));
    home.Ann().SetRetireAgeInt(66);
    TSavingsSolutionChart chart(home.Calcs(), false);
    chart.Build(cvRetireAge, csClient, false);
    EXPECT_EQ(Labels(chart), (QStringList{u"66y\r(Current)"_s, u"67y"_s, u"68y"_s}));
    EXPECT_EQ(home.Ann().RetireAgeInt(), 66);
}

TEST(SavingsSolutionsTest, ApplyingAnAgeMovesRetirementToTheNearerMonthEnd)
{
    THouseholdFixture home;   // Ann born 14 March 1964, retiring at 65 in March
    TSavingsSolutionChart chart(home.Calcs(), false);
    chart.Build(cvRetireAge, csClient, false);
    ASSERT_EQ(chart.Bars().size(), 5U);
    EXPECT_FALSE(chart.ApplyBar(cvRetireAge, csClient, 2)) << "the current age changes nothing";
    EXPECT_TRUE(chart.ApplyBar(cvRetireAge, csClient, 4));
    EXPECT_EQ(home.Ann().RetireAgeInt(), 67);
    // The bar's age is the one at the end of March: 67 years and 16 days
    // after her birth fall after the 15th, so the end of that month.
    EXPECT_EQ(home.Ann().RetireMonth(), 3);
}

TEST(SavingsSolutionsTest, BarDollarsAndLabels)
{
    EXPECT_EQ(SolutionBarDollars(Currency::FromString(u"0.08"_s)), 0.0);
    EXPECT_EQ(SolutionBarDollars(Currency::FromString(u"-25"_s)), 0.0);
    EXPECT_EQ(SolutionBarDollars(Currency::FromString(u"0.10"_s)), 0.1);
    EXPECT_EQ(SolutionMarkText(u"62y"_s, 1234.56), u"62y\r<b>$1,235</b>"_s);
    EXPECT_EQ(RateChangeLabel(-0.5), u"Decrease by 0.5%"_s);
    EXPECT_EQ(RateChangeLabel(1.0), u"Increase by 1%"_s);
    EXPECT_EQ(RateChangeLabel(0), u"Current Rates"_s);
}

TEST(SavingsSolutionsTest, SavingsFrequencyWords)
{
    struct Case
    {
        TAddSavingsFreq Freq;
        int PayPerYear;
        bool HasSpouse;
        TClientSpouse CS;
        bool Lower;
        bool Printing;
        QString Expected;
    };
    const QString text = u"<SavingsFreq> Required<lf>for <SavingsFreq2>"_s;
    const std::vector<Case> cases{
        {asfMonthly, 26, true, csClient, false, false, u"Monthly Savings Required for Monthly Savings"_s},
        {asfPrePaycheck, 12, true, csClient, false, false, u"Monthly Savings Required for Monthly Savings"_s},
        {asfPrePaycheck, 26, true, csSpouse, false, true,
         u"Savings per Spouse's Paycheck Required\rfor Savings per Paycheck"_s},
        {asfPrePaycheck, 26, false, csClient, true, false,
         u"savings per paycheck Required for savings per paycheck"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceSavingsFreq(text, c.Lower, c.Printing, c.Freq, c.PayPerYear, c.HasSpouse, c.CS), c.Expected);
}

TEST(SavingsSolutionsTest, DescriptionTemplates)
{
    const TDescriptionValue value = [](const QString& aName, TVariableParameters&) { return aName.toUpper(); };
    struct Case
    {
        QString Template;
        QString Expected;
    };
    const std::vector<Case> cases{
        {u"The chart %Position% shows %Person<’s>% plan."_s, u"The chart POSITION shows PERSON’s plan."_s},
        {u"Keep %Bad1% here"_s, u"Invalid Variable: Bad1"_s},
        {u"Open %Person ends"_s, QString()},
        {u"%A%%B%"_s, u"AB"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProcessDescriptionTemplate(c.Template, value), c.Expected) << c.Template.toStdString();

    THouseholdFixture home;
    const QString text = ProcessSolutionDescription(u"%Position%|%position%|%Title%|%PreROR%|%RetireNeed%"_s,
                                                    home.Calcs(), home.Ann(), true, prtPensionReport, nullptr);
    const QString need =
        u"$"_s + QLocale(QLocale::English).toString(
                     double(std::round(home.Values().GetLumpSumSavingsNeeded(rtsmNoTaxes, true, 0).ToExtended())), 'f', 0);
    EXPECT_EQ(text, u"below|below|Pension Report|6%|"_s + need);
}

TEST(SavingsSolutionsTest, ReportKeysAndTexts)
{
    TRetireSavingsSolution s = cvWaiting;
    ASSERT_TRUE(SavingsSolutionFromReportKey(u"inflation"_s, s));
    EXPECT_EQ(s, cvInflation);
    ASSERT_TRUE(SavingsSolutionFromReportKey(u"AddSavignsAccumROR"_s, s));
    EXPECT_EQ(s, cvAddSavingsPreRetireROR);
    EXPECT_FALSE(SavingsSolutionFromReportKey(u"Nothing"_s, s));
    EXPECT_EQ(SavingsSolutionTexts(cvWaiting).PrintCaption, u"Cost of Waiting"_s);
    EXPECT_EQ(SavingsSolutionTexts(cvWaiting).Title, u"Cost of Waiting Before Increasing Savings"_s);
    EXPECT_EQ(SavingsSolutionTexts(cvLifeExpect).ChartTitle,
              u"<SavingsFreq> Required<lf>for Various Life Expectancies"_s);
}

// ----------------------------------------------------- pension plan persons

class SavingsSolutionsPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterNeedModelClasses();
        FCalcs = std::make_unique<TRetireCalcs>(false, &FKind);
        TRetirePersonBase* client = FCalcs->Client();
        client->SetDOB(EncodeDate(1975, 3, 14));
        client->SetRetireAgeInt(65);
        client->SetRetireMonth(3);
        client->SetRetireLifeExpectMethod(lemAge);
        client->SetRetireLifeExpectAgeData(90);
    }

    TRetirePerson* Client() const { return static_cast<TRetirePerson*>(FCalcs->Client()); }

    void GivePlan(TPensionPlanType aType, int aDBOptions = 0, bool aRoth = false)
    {
        GiveSolutionPlan(*FCalcs, Client(), aType, aDBOptions, aRoth);
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    TRetirePersonKind FKind;
    std::unique_ptr<TRetireCalcs> FCalcs;
};

TEST_F(SavingsSolutionsPlanTest, SolutionsOfferedByPlanType)
{
    const TRetireSavingsSolutionSet household{cvWaiting,   cvRetireAge,         cvRetireIncomeNeeded,
                                              cvLifeExpect, cvInflation,         cvAddSavingsPreRetireROR,
                                              cvAddSavingsRetireROR};
    const TRetireSavingsSolutionSet controls{cvDBOption,   cvDCPayoutROR, cvRetireAge,          cvRetireIncomeNeeded,
                                             cvLifeExpect, cvInflation,   cvAddSavingsRetireROR};
    struct Case
    {
        TPensionPlanType Plan;
        TValueSetFor Filter;
        TRetireSavingsSolution Focus;
        TRetireSavingsSolutionSet Expected;
    };
    TRetireSavingsSolutionSet withDB = household;
    withDB.Include(cvDBOption);
    TRetireSavingsSolutionSet withDC = household;
    withDC.Include(cvDCPayoutROR);
    withDC.Include(cvDCAccumROR);
    TRetireSavingsSolutionSet controlsDC = controls;
    controlsDC.Include(cvDCAccumROR);
    TRetireSavingsSolutionSet controlsFocusDB = controls;
    controlsFocusDB.Exclude(cvDBOption);
    const std::vector<Case> cases{
        {pptNone, vsfComparison, cvWaiting, household},  {pptDB, vsfComparison, cvWaiting, withDB},
        {pptDC, vsfComparison, cvWaiting, withDC},       {pptNone, vsfControls, cvWaiting, controls},
        {pptDC, vsfControls, cvWaiting, controlsDC},     {pptDB, vsfControls, cvDBOption, controlsFocusDB},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.Plan) * 10 + int(c.Filter));
        FCalcs = std::make_unique<TRetireCalcs>(false, &FKind);
        if (c.Plan != pptNone)
            GivePlan(c.Plan);
        EXPECT_EQ(SavingsSolutionsFor(*FCalcs, FCalcs->Client(), c.Filter, c.Focus), c.Expected);
    }
}

TEST_F(SavingsSolutionsPlanTest, DCRatesStopAtTwelvePercent)
{
    GivePlan(pptDC);
    TDCAccount* dc = Client()->DCAct();
    ASSERT_NE(dc, nullptr);
    dc->SetAccumROR(11.5);
    TSavingsSolutionChart chart(*FCalcs, false);
    chart.Build(cvDCAccumROR, csClient, false);
    EXPECT_EQ(Labels(chart), (QStringList{u"10.5%"_s, u"11%"_s, u"11.5%"_s, u"12%"_s}));
    EXPECT_DOUBLE_EQ(dc->AccumROR(), 11.5);
    ASSERT_TRUE(chart.ApplyBar(cvDCAccumROR, csClient, 0));
    EXPECT_DOUBLE_EQ(dc->AccumROR(), 10.5);
}

TEST_F(SavingsSolutionsPlanTest, DBOptionsChartOneBarPerVisibleOptionAndKeepsTheActiveOne)
{
    Client()->SetSpousesDOB(EncodeDate(1977, 9, 1));
    GivePlan(pptDB, 3);   // with the primary option, four
    TDBAccount* db = Client()->DBAct();
    ASSERT_NE(db, nullptr);
    ASSERT_EQ(db->Options().VisibleCount(), 4);
    db->SetActiveOptionIdx(1);
    TSavingsSolutionChart chart(*FCalcs, false);
    chart.Build(cvDBOption, csClient, false);
    ASSERT_EQ(chart.Bars().size(), 4U);
    EXPECT_TRUE(chart.Bars()[1].Label.endsWith(u"\r(Current)"_s)) << chart.Bars()[1].Label.toStdString();
    EXPECT_FALSE(chart.Bars()[0].Label.contains(u"Current"_s));
    EXPECT_TRUE(chart.Comparisons().empty());
    EXPECT_EQ(db->ActiveOptionIdx(), 1);
    ASSERT_TRUE(chart.ApplyBar(cvDBOption, csClient, 2));
    EXPECT_EQ(db->ActiveOptionVisibleIdx(), 2);
}

TEST_F(SavingsSolutionsPlanTest, ARothPartAtTwelvePercentStopsTheAdvancedAccumulationBars)
{
    FCalcs = std::make_unique<TRetireCalcs>(true, &FKind);
    FCalcs->Client()->SetDOB(EncodeDate(1975, 3, 14));
    FCalcs->Client()->SetRetireAgeInt(65);
    GivePlan(pptDC, 0, true);
    TDCAccount* dc = Client()->DCAct();
    ASSERT_NE(dc, nullptr);
    dc->SetAllowRothAct(true);
    ASSERT_TRUE(dc->RothAct().GetActive());
    dc->SetAccumROR(8);
    dc->RothAct().SetAccumROR(12);
    TSavingsSolutionChart chart(*FCalcs, true);
    chart.Build(cvDCAccumROR, csClient, false);
    EXPECT_EQ(Labels(chart), (QStringList{u"Decrease by 1%"_s, u"Decrease by 0.5%"_s, u"Current Rates"_s}));
    EXPECT_DOUBLE_EQ(dc->RothAct().AccumROR(), 12);
    EXPECT_DOUBLE_EQ(dc->AccumROR(), 8);
}
}   // namespace
