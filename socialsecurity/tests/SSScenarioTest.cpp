// One claiming scenario month by month: the payment window, cost-of-living
// growth, spousal and survivor benefits, the earnings test's withholding
// and repayment, the GPO (for months it still covered), the time value,
// the category and the wrapped tag names, and scenarios that must not be
// calculated (claims in the past, before 62 or after the life expectancy).
#include "socialsecurity/SSScenario.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "socialsecurity/SSRules.h"
#include "socialsecurity/SSYearlyValues.h"
#include "socialsecurity/SocialSecurityData.h"
#include "socialsecurity/tests/SSTestPerson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Shared household for most tests here: today is fixed at 1 January 2026, the client has a PIA of
// 2,000 and the spouse one of 600 with a life expectancy of 85. Tests build their scenarios on
// Data, so a change to these persons shifts the month counts and amounts written out below.
struct ScenarioFixture : testing::Test
{
    // Declared before Data because members are built in this order: the fixed date is in force
    // while Data is constructed and persons are calculated, and it outlives Data on destruction.
    TFixedClock Clock{EncodeDate(2026, 1, 1)};
    TSocialSecurityData Data;

    ScenarioFixture()
    {
        // Without growth a payment equals the amount entered in the action. Tests about growth
        // choose another method themselves.
        Data.SetCOLAMethod(ssimZero);
        MakeSSPerson(Data.Client(), EncodeDate(1963, 6, 15), 2000);
        MakeSSPerson(Data.Spouse(), EncodeDate(1964, 2, 10), 600, 85);
        // Has to follow the persons' inputs. Tests that change the household afterwards mostly
        // call it again before building a scenario.
        Data.CalcPersons();
    }

    // Returns a raw pointer that the tests hand to AddAction and do not delete. Some keep it to
    // read what the scenario wrote into the action, such as its date or months early.
    static TSSAction* Action(TSSActionType aType, TDateTime aDate, double aIncome)
    {
        return new TSSAction(aType, aDate, aIncome, 0);
    }

    // The number of payment records of a side in a year.
    static int RecordsInYear(const TSSPersonScenario& aSide, int aYear)
    {
        // Counts records, not amounts, so a month that is kept with a zero payment counts too.
        int n = 0;
        for (const TSSMonthlyIncome& r : aSide.Incomes())
            n += r.Year() == aYear ? 1 : 0;
        return n;
    }
};

TEST_F(ScenarioFixture, WithoutActionsTheRecordIsEmpty)
{
    TSSScenario s(&Data);
    s.Calculate();
    // Calculating clears the dirty flag even when there was nothing to pay.
    EXPECT_FALSE(s.IsDirty());
    EXPECT_EQ(s.LifetimeIncome(), 0);
    EXPECT_EQ(s.StartDate(), 0);
    EXPECT_EQ(s.EndDate(), 0);
    EXPECT_EQ(s.IncomeStartDate(), 0);
    EXPECT_EQ(s.Category(), u"Traditional"_s);
    EXPECT_EQ(s.TimeValueOfMoney(), 0);
}

TEST_F(ScenarioFixture, PaymentsRunFromTheFirstClaimToTheLifeExpectancy)
{
    // The first claim lies two years ahead: the first year is short, every
    // later year has twelve payments, the last ends with the life
    // expectancy (the client turns 90 on 15 June 2053).
    TSSScenario s(&Data);
    // May to December 2028 makes the 8 records expected for the first year.
    s.Client().AddAction(Action(ssaFile, EncodeDate(2028, 5, 1), 1500));
    s.SetID(7);
    s.SetTagName(u"kept"_s);
    s.Calculate();
    ASSERT_FALSE(s.HasErrors());
    const TSSPersonScenario& c = s.Client();
    EXPECT_EQ(RecordsInYear(c, 2027), 0);
    EXPECT_EQ(RecordsInYear(c, 2028), 8);
    for (int y = 2029; y <= 2052; ++y)
        EXPECT_EQ(RecordsInYear(c, y), 12) << y;
    // January to June. The month of the life expectancy is still paid, although the third
    // Wednesday of June 2053 is the 18th, three days after the birthday.
    EXPECT_EQ(RecordsInYear(c, 2053), 6);
    EXPECT_EQ(YearOf(s.StartDate()), 2028);
    EXPECT_EQ(MonthOf(s.StartDate()), 5);
    EXPECT_EQ(s.StartMonthYear(), EncodeDate(2028, 5, 1));
    EXPECT_EQ(s.EndYear(), 2053);
    // Paid on the third Wednesday (born on the 15th).
    EXPECT_EQ(c.IncomeStartDate(), CalcSSPaymentDate(ssdom3rdWed, EncodeDate(2028, 5, 1)));
    EXPECT_NEAR(c.IncomeStartAge(), Years360Between(c.IncomeStartDate(), Data.Client().DOB()), 1e-12);
    // 8 + 288 + 6 = 302 payments of 1,500, which is 453,000.
    EXPECT_DOUBLE_EQ(s.LifetimeIncome(), 1500.0 * (8 + 24 * 12 + 6));
    EXPECT_DOUBLE_EQ(s.IncomeForYear(2030), 18000);
    EXPECT_DOUBLE_EQ(s.AvgMonthlyIncome(2028), 1500);
    EXPECT_DOUBLE_EQ(s.IncomeForMonth(2028, 4), 0);
    // The ID survives the calculation; the name and rate do not.
    EXPECT_EQ(s.ID(), 7);
    EXPECT_TRUE(s.TagName().isEmpty());
    // The record is built once until invalidated.
    s.Client().Actions().Items(0)->SetIncome(1000);
    s.Calculate();
    EXPECT_DOUBLE_EQ(s.IncomeForYear(2030), 18000);
    s.Invalidate();
    s.Calculate();
    EXPECT_DOUBLE_EQ(s.IncomeForYear(2030), 12000);
}

TEST_F(ScenarioFixture, AmountsGrowByTheCOLAFromTheirYearTruncated)
{
    // An entered PIA is of today's year: raised from 2026 by the assumed
    // 2.5 %, truncated to the dime at each increase and paid to the dollar
    // (SSA, "Cost-of-Living Adjustment: how it applies",
    // ssa.gov/oact/COLA/colaapplic.html).
    Data.SetCOLAMethod(ssimCustom);
    Data.SetCOLACustomValue(2.5);
    Data.CalcPersons();
    TSSScenario s(&Data);
    s.Client().AddAction(Action(ssaFile, EncodeDate(2026, 3, 1), 1234.57));
    s.Calculate();
    const struct
    {
        int Year;
        int Month;
        // The entered amount is not truncated before the first increase: 1,234.57 x 1.025 =
        // 1,265.43, kept as 1,265.40, and that x 1.025 = 1,297.03, kept as 1,297.00. Starting from
        // 1,234.50 would give 1,296.90 and pay 1,296.
        double Paid;
    } rows[] = {{2026, 3, 1234}, {2026, 12, 1234}, {2027, 1, 1265}, {2028, 7, 1297}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Year);
        EXPECT_DOUBLE_EQ(s.IncomeForMonth(r.Year, r.Month), r.Paid);
    }
    // Halves go to the even cent; fewer than one year leaves the amount.
    EXPECT_DOUBLE_EQ(SSRoundToCents(0.125), 0.12);
    // 0.125 and 0.375 are exact in binary, so both are true ties and the result does not hang on a
    // representation error.
    EXPECT_DOUBLE_EQ(SSRoundToCents(0.375), 0.38);
    // The first argument is a growth factor, not a percentage. With no years to grow, the amount
    // comes back without any rounding, here with its half cent.
    EXPECT_DOUBLE_EQ(SSGrowByCOLA(1.1, 0, 10.555), 10.555);
    EXPECT_DOUBLE_EQ(SSGrowByCOLA(1.1, -3, 10), 10);
    EXPECT_DOUBLE_EQ(SSGrowByCOLA(1.1, 2, 10), 12.1);
}

TEST_F(ScenarioFixture, APIAFromEarningsIsRaisedFromTheYearOf62)
{
    // A PIA computed from earnings is of the year 62 is attained: a client
    // of 55 claiming at 62 in 2033 gets no COLA before the claim (before,
    // 2026-2032 were added on top of a PIA already of 2033), and one who was
    // 62 in 2020 gets the COLAs SSA granted since (December 2020-2025: 1.3,
    // 5.9, 8.7, 3.2, 2.5, 2.8 %, data/ss/COLA.txt), not the assumed rate.
    Data.SetCOLAMethod(ssimCustom);
    Data.SetCOLACustomValue(2.5);
    const struct
    {
        TDateTime DOB;
        TDateTime Claim;
        int Year;
        // For the client born in 1958 the dime is cut at each step: 1,013.00, 1,072.70, 1,166.00,
        // 1,203.30, 1,233.30 and 1,267.80 for 2026, paid as 1,267. The assumed 2.5 % then gives
        // 1,299.49, kept as 1,299.40 and paid as 1,299.
        double Paid;   // a 1,000.00 benefit of the year of 62
    } rows[] = {
        {EncodeDate(1971, 3, 10), EncodeDate(2033, 5, 1), 2033, 1000},
        {EncodeDate(1971, 3, 10), EncodeDate(2033, 5, 1), 2034, 1025},
        {EncodeDate(1958, 3, 10), EncodeDate(2026, 3, 1), 2026, 1267},
        {EncodeDate(1958, 3, 10), EncodeDate(2026, 3, 1), 2027, 1299},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(testing::Message() << DateToStr(r.DOB).toStdString() << " " << r.Year);
        TSSPerson& c = Data.Client();
        c.SetDOB(r.DOB);
        // The earnings serve to put the client on the method whose PIA belongs to the year of 62.
        // The amount paid still comes from the action's 1,000, not from these earnings.
        c.SetBenefitMethod(ssbmHistoricalIncome);
        c.Earnings().SetStartYear(1990);
        c.Earnings().SetEndYear(2000);
        c.Earnings().Add(2000, Currency(50000));
        Data.CalcPersons();
        // Checks the premise first: if the base year were not the year of 62, the amounts below
        // would fail for a reason that is hard to see.
        ASSERT_EQ(c.COLABaseYear(), c.EligibilityYear());
        TSSScenario s(&Data);
        auto* file = Action(ssaFile, r.Claim, 1000);
        // With an empty list of steps no delayed credits are added later, so the COLA alone moves
        // the 1,000. This matters for the client born in 1958, who claims after full retirement
        // age.
        file->SetSteps({});
        s.Client().AddAction(file);
        s.Calculate();
        // June lies after the claim month in both claim years, so every row reads a month that is
        // already paid.
        EXPECT_DOUBLE_EQ(s.IncomeForMonth(r.Year, 6), r.Paid);
    }
}

// The growth factors a thread keeps are std::pow's to the bit, also when
// the rate changes between calls and back, and beyond the years kept.
// A run's amounts grown by the COLAs are kept per thread across its
// scenarios: households with other assumed rates, calculated in turn on one
// thread, each get their own (2.5 %: 1,265 in 2027 and 1,297 in 2028, as
// above; 4 %: 1,283.90 and 1,335.20 before the dollar).
TEST_F(ScenarioFixture, HouseholdsCalculatedInTurnGrowByTheirOwnCOLA)
{
    const struct
    {
        double Percent;
        double Paid2027;
        double Paid2028;
    } households[] = {{2.5, 1265, 1297}, {4.0, 1283, 1335}, {2.5, 1265, 1297}};
    for (const auto& h : households)
    {
        SCOPED_TRACE(h.Percent);
        TSocialSecurityData data;
        data.Assign(Data);
        data.SetCOLAMethod(ssimCustom);
        data.SetCOLACustomValue(h.Percent);
        data.CalcPersons();
        TSSScenario full(&data);
        TSSScenario summary(&data);
        // The summary runs right after the full calculation on the same thread and has to reach
        // the same total without keeping months.
        summary.SetSummaryOnly(true);
        for (TSSScenario* s : {&full, &summary})
        {
            s->Client().AddAction(Action(ssaFile, EncodeDate(2026, 3, 1), 1234.57));
            s->Calculate();
        }
        EXPECT_DOUBLE_EQ(full.IncomeForMonth(2027, 1), h.Paid2027);
        EXPECT_DOUBLE_EQ(full.IncomeForMonth(2028, 7), h.Paid2028);
        // Compared exactly rather than within a tolerance: both ways of calculating must round and
        // add alike.
        EXPECT_EQ(summary.LifetimeIncome(), full.LifetimeIncome());
    }
}

TEST(SSGrowth, FactorsAreThoseOfPowWhicheverRateCameBefore)
{
    const struct
    {
        double COLA;
        int Years;
    } rows[] = {{1.025, 0}, {1.025, 27},  {1.031, 27},  {1.025, 27},  {1.025, 3},
                {1.0, 40},  {1.025, 149}, {1.025, 150}, {1.025, 400}, {1.025, -2}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.COLA << " " << r.Years);
        // Exact equality on purpose: a factor built by repeated multiplication could differ from
        // std::pow in the last bits, and that can tip an amount over a dime.
        EXPECT_EQ(SSGrowthFactor(r.COLA, r.Years), std::pow(r.COLA, r.Years));
    }
}

TEST_F(ScenarioFixture, SpousalBenefitIsPaidOnTopOfTheOwnBenefit)
{
    // The spousal action carries the excess of half the worker's PIA over
    // the own PIA, already reduced for age (20 CFR 404.304(c)): it is paid
    // in full beside the own benefit, whatever that was reduced to.
    Data.SetIncludeSpouse(true);
    Data.CalcPersons();
    const struct
    {
        double Own;
        double Spousal;
        double Paid;
    } rows[] = {{420, 400, 820}, {600, 400, 1000}, {600, 0, 600}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Own);
        TSSScenario s(&Data);
        s.Client().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), 1800));
        s.Spouse().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), r.Own));
        // For the row without a spousal amount no action is added, so the test can tell a missing
        // kind from one of zero.
        if (r.Spousal > 0)
            s.Spouse().AddAction(Action(ssaSpousal, EncodeDate(2027, 1, 1), r.Spousal));
        s.Calculate();
        const TSSMonthlyIncomes& inc = s.Spouse().Incomes();
        const int i = inc.IndexOfYearMonth(2028, 6);
        // Stops the test here when the month is missing, since the index is used to read the
        // record below.
        ASSERT_GE(i, 0);
        EXPECT_DOUBLE_EQ(inc.Items(i).Income(), r.Paid);
        EXPECT_DOUBLE_EQ(inc.Items(i).Incomes().IncomeByType(ssaSpousal), r.Spousal);
        // IncomeByType gives 0 for a kind the record does not hold, so the presence of the kind is
        // checked separately.
        EXPECT_EQ(inc.Items(i).Incomes().IndexOfIncomeType(ssaSpousal) >= 0, r.Spousal > 0);
        EXPECT_DOUBLE_EQ(s.IncomeForMonth(2028, 6), 1800 + r.Paid);
    }
}

TEST_F(ScenarioFixture, DelayedCreditsOfTheClaimYearComeInTheJanuaryAfter)
{
    // Born June 15, 1963: FRA June 2030. A claim in October 2031 is paid
    // with the 7 credits of 2030 (2/3 of 1% each) until December 2031 and
    // with all 16 from January 2032 (20 CFR 404.313(c)). PIA 2,000.
    TSSScenario s(&Data);
    // Created with no amount. The first payment is worked out below from the action's own date and
    // set before Calculate, which is early enough because the amounts are read there.
    TSSAction* file = new TSSAction(ssaFile, EncodeDate(2031, 10, 1), 0, 0);
    s.Client().AddAction(file);
    double first = 0;
    int months = 0;
    std::vector<TSSIncomeStep> steps;
    // Fills first, steps and months. The steps are not handed to the action by this test, so the
    // rise in January 2032 has to come from the scenario itself.
    Data.Client().OwnBenefitSchedule(file->Date(), first, steps, months);
    file->SetIncome(first);
    s.Calculate();
    // 2,093.33 before the cut to the dollar. June to December 2030 are the 7 months credited at
    // first.
    EXPECT_DOUBLE_EQ(s.IncomeForMonth(2031, 12), 2093);   // 2,000 x (1 + 7 x 2/300)
    // 2,213.33 before the cut. June 2030 to September 2031 are the 16 months, counted up to but
    // not including the claim month.
    EXPECT_DOUBLE_EQ(s.IncomeForMonth(2032, 1), 2213);    // 2,000 x (1 + 16 x 2/300)
    EXPECT_EQ(months, 16);
}

TEST_F(ScenarioFixture, APersonPastLifeExpectancyKeepsZeroRecordsWhileTheOtherLives)
{
    Data.SetIncludeSpouse(true);
    Data.CalcPersons();
    TSSScenario s(&Data);
    s.Client().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), 1800));
    s.Spouse().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), 700));
    s.Calculate();
    // The spouse dies on 10 February 2049 (85), the client lives to 2053.
    const TSSMonthlyIncomes& sp = s.Spouse().Incomes();
    EXPECT_DOUBLE_EQ(sp.IncomeForMonth(2049, 2), 700);
    EXPECT_DOUBLE_EQ(sp.IncomeForMonth(2049, 3), 0);
    // The spouse's list runs on with zero records to the client's last month, so a month has a
    // record on both sides while either person lives.
    EXPECT_GE(sp.IndexOfYearMonth(2053, 6), 0);
    EXPECT_DOUBLE_EQ(sp.IncomeForYear(2050), 0);
    // 22 full years, 2027 to 2048, and January and February 2049 make 266 payments, 186,200 in
    // all. The zero records add nothing.
    EXPECT_DOUBLE_EQ(sp.TotalIncome(), 700.0 * (12 * 22 + 2));
    // The scenario ends with the longer-lived person, here the client.
    EXPECT_EQ(s.IncomeEndDate(), s.Client().IncomeEndDate());
    EXPECT_EQ(s.LastDateOfYear(2053), s.Client().Incomes().LastDateForYear(2053));
}

TEST_F(ScenarioFixture, SurvivorBenefitReplacesTheOwnBenefit)
{
    Data.SetIncludeSpouse(true);
    Data.CalcPersons();
    // The spouse's death (10 February 2049) dates the survivor benefit: the
    // day after, one month later.
    Data.Client().SetSpouseLifeExpectDate(Data.Spouse().LifeExpectDate());
    TSSScenario s(&Data);
    s.Client().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), 900));
    s.Spouse().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), 1600));
    TSSAction* surv = Action(ssaSurvivor, EncodeDate(2030, 1, 1), 1600);
    s.Client().AddAction(surv);
    // The date passed in, January 2030, is overwritten as soon as the action is added, before any
    // calculation. Callers cannot choose the month of a survivor benefit.
    EXPECT_EQ(surv->Date(), EncodeDate(2049, 3, 1));
    s.Calculate();
    const TSSMonthlyIncomes& c = s.Client().Incomes();
    EXPECT_DOUBLE_EQ(c.IncomeForMonth(2049, 2), 900);
    EXPECT_DOUBLE_EQ(c.IncomeForMonth(2049, 3), 1600);
    EXPECT_DOUBLE_EQ(c.IncomeForMonth(2052, 3), 1600);
    const int i = c.IndexOfYearMonth(2050, 1);
    ASSERT_GE(i, 0);
    // The own benefit is dropped from the record, not paid beside the survivor benefit: 1,600 and
    // not 2,500.
    EXPECT_EQ(c.Items(i).Incomes().Count(), 1);
    EXPECT_EQ(c.Items(i).Incomes().Items(0).IncomeType(), ssaSurvivor);
    EXPECT_TRUE(c.IncomeTypes().Contains(ssaSurvivor));
    // The kinds are gathered over the whole list, so the filing still counts although it had ended
    // by the later months.
    EXPECT_TRUE(c.IncomeTypes().Contains(ssaFile));
}

TEST_F(ScenarioFixture, OwnFilingGetsItsMonthsBeforeFRA)
{
    // Born June 1963: FRA 67, June 2030.
    const struct
    {
        TDateTime Date;
        // January 2026 to June 2030 is 4 x 12 + 5 = 53 months. From the FRA month on the figure
        // stays at 0 instead of turning negative.
        int MonthsEarly;
    } rows[] = {
        {EncodeDate(2026, 1, 1), 53},
        {EncodeDate(2030, 5, 1), 1},
        {EncodeDate(2030, 6, 1), 0},
        {EncodeDate(2032, 1, 1), 0},
    };
    for (const auto& r : rows)
    {
        TSSScenario s(&Data);
        auto* a = Action(ssaFile, r.Date, 1000);
        s.Client().AddAction(a);
        // Set by AddAction; the scenario is not calculated here.
        EXPECT_EQ(a->MonthsEarly(), r.MonthsEarly) << DateToStr(r.Date).toStdString();
    }
}

TEST_F(ScenarioFixture, EarningsTestWithholdsAndRepaysTheExcess)
{
    // Wages of the exempt amount plus 6,000 a year: 3,000 withheld in 2026.
    TSSPerson& c = Data.Client();
    // Wages go on past full retirement age, so the years after 2026 withhold benefits too and the
    // test can see that withholding stops at the FRA month while the client still works.
    c.SetRetireAge(70);
    c.SetRetireMonth(6);
    c.Income().SetPayPerYear(1);
    c.Income().SetIncome(TSSEarningsTest::LoEarningsTest(2026) + Currency(6000));
    Data.CalcPersons();
    // Half of the 6,000 above the exempt amount. The monthly figures below rest on this being
    // exactly 3,000.
    ASSERT_EQ(c.EarningsTestReductionForYear(2026), Currency(3000));
    TSSScenario s(&Data);
    s.Client().AddAction(Action(ssaFile, EncodeDate(2026, 1, 1), 1200));
    s.Calculate();
    const TSSMonthlyIncomes& inc = s.Client().Incomes();
    const struct
    {
        int Month;
        // Whole monthly payments are withheld until the 3,000 is covered: two months give 2,400,
        // so a third is needed and 3,600 is held back.
        double Withheld;
    } rows[] = {{1, 1200}, {2, 1200}, {3, 1200}, {4, 0}, {12, 0}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Month);
        const int i = inc.IndexOfYearMonth(2026, r.Month);
        ASSERT_GE(i, 0);
        // The withheld amount is stored as a positive figure under its own kind and is subtracted
        // when the record's income is summed.
        EXPECT_DOUBLE_EQ(inc.Items(i).Incomes().IncomeByType(ssaEarnedIncomeFRAAdj), r.Withheld);
        EXPECT_DOUBLE_EQ(inc.Items(i).Income(), 1200 - r.Withheld);
    }
    // The 600 withheld beyond 3,000 comes back the next January.
    const int jan = inc.IndexOfYearMonth(2027, 1);
    ASSERT_GE(jan, 0);
    EXPECT_DOUBLE_EQ(inc.Items(jan).Incomes().IncomeByType(ssaEarnedIncomeOverwithheld), 600);
    EXPECT_TRUE(s.Client().Actions().Items(0)->HasEarningsTestNote());

    // Withheld months raise the benefit from the FRA month (June 2030); no
    // withholding from then on.
    const auto* adj = dynamic_cast<const TSSPIAAdjAction*>(s.Client().Actions().GetActionByType(ssaEaringIncomePIAAdj));
    ASSERT_NE(adj, nullptr);
    EXPECT_EQ(adj->Date(), EncodeDate(2030, 6, 1));
    // January to March 2026 alone give 3 months, so a larger count shows that later years were
    // included.
    EXPECT_GT(adj->EarnedIncomeAdjMonths(), 3);
    const int early = s.Client().Actions().Items(0)->MonthsEarly();
    // Negative months mean a claim before full retirement age. The claim was 53 months early, and
    // each withheld month takes one off. The raised benefit is worked out afresh from the PIA of
    // 2,000, not by scaling the 1,200 in the action.
    const double raised = c.CalcAdjustedBenefit(c.PIA(), -(early - adj->EarnedIncomeAdjMonths())).ToDouble();
    EXPECT_GT(raised, 1200);
    const int fra = inc.IndexOfYearMonth(2030, 6);
    ASSERT_GE(fra, 0);
    EXPECT_DOUBLE_EQ(inc.Items(fra).Incomes().IncomeByType(ssaEarnedIncomeFRAAdj), 0);
    // Paid to the whole dollar (grown here by the assumed 0 %).
    EXPECT_DOUBLE_EQ(inc.Items(fra).Income(), SSFloorToDollar(raised));
    EXPECT_DOUBLE_EQ(inc.IncomeForMonth(2035, 1), SSFloorToDollar(raised));

    // A second calculation counts the withheld months again from zero.
    const int months = adj->EarnedIncomeAdjMonths();
    s.Invalidate();
    s.Calculate();
    // The pointer from the first run is read again, so the action has to survive a recalculation.
    // A count that was not reset would come out doubled.
    EXPECT_EQ(adj->EarnedIncomeAdjMonths(), months);
    // The filing and one adjustment: the second run reuses the adjustment instead of adding
    // another.
    EXPECT_EQ(s.Client().Actions().Count(), 2);
}

TEST(ScenarioGPO, OffsetLargerThanTheSpousalBenefitPaysZeroWithOneNote)
{
    // The offset covers months up to December 2023 only.
    TFixedClock clock(EncodeDate(2023, 1, 1));
    TSocialSecurityData data;
    data.SetCOLAMethod(ssimZero);
    MakeSSPerson(data.Client(), EncodeDate(1958, 3, 5), 2400);
    MakeSSPerson(data.Spouse(), EncodeDate(1959, 3, 5), 0);
    data.Spouse().SetBenefitMethod(ssbmNone);
    data.Spouse().Pension().SetSubjectToGPO(true);
    data.Spouse().Pension().SetIncome(Currency(3000));
    data.Spouse().Pension().SetStartAge(60);
    data.Spouse().Pension().SetStartMonth(3);
    data.SetIncludeSpouse(true);
    data.CalcPersons();
    // The offset must exceed the spousal 1,000, otherwise the zero payments below would prove
    // nothing about the floor.
    ASSERT_GT(data.Spouse().GPOReductionByDate(EncodeDate(2023, 6, 1)), Currency(1000));
    ASSERT_EQ(data.Spouse().GPOReductionByDate(EncodeDate(2024, 1, 1)), Currency());
    TSSScenario s(&data);
    s.Client().AddAction(new TSSAction(ssaFile, EncodeDate(2023, 3, 1), 2200, 0));
    auto* spousal = new TSSAction(ssaSpousal, EncodeDate(2023, 3, 1), 1000, 0);
    s.Spouse().AddAction(spousal);
    s.Calculate();
    const TSSMonthlyIncomes& inc = s.Spouse().Incomes();
    // The payment stops at zero; the part of the offset beyond 1,000 does not become a negative
    // income.
    EXPECT_DOUBLE_EQ(inc.IncomeForMonth(2023, 3), 0);
    EXPECT_DOUBLE_EQ(inc.IncomeForMonth(2023, 12), 0);
    // From January 2024 with the COLA SSA granted in December 2023 (3.2 %),
    // whatever the assumed rate.
    EXPECT_DOUBLE_EQ(inc.IncomeForMonth(2024, 1), 1032);
    // Ten months, March to December 2023, are reduced, but the action carries a single note.
    EXPECT_EQ(spousal->Notes().count(SSGPOReductionNote), 1);
    // The first amount above 0 becomes the action's shown amount.
    EXPECT_DOUBLE_EQ(spousal->IncomeFV(), 1032);
}

TEST_F(ScenarioFixture, ScenariosThatMustNotBeCalculated)
{
    const struct
    {
        const char* Case;
        TDateTime DOB;
        TDateTime Date;
        double LifeExpectAge;
    } rows[] = {
        {"claim in the past", EncodeDate(1963, 6, 15), EncodeDate(2025, 12, 1), 90},
        {"claim before 62", EncodeDate(1966, 6, 15), EncodeDate(2027, 1, 1), 90},
        {"life expectancy below the claiming age", EncodeDate(1963, 6, 15), EncodeDate(2031, 1, 1), 66},
        {"life expectancy of zero", EncodeDate(1963, 6, 15), EncodeDate(2031, 1, 1), 0},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Case);
        // A new household for each case, so no birth date or life expectancy carries over from the
        // row before.
        TSocialSecurityData data;
        MakeSSPerson(data.Client(), r.DOB, 2000, r.LifeExpectAge);
        data.CalcPersons();
        TSSScenario s(&data);
        s.Client().AddAction(Action(ssaFile, r.Date, 1500));
        // The check works on the actions alone and already answers before Calculate.
        EXPECT_TRUE(s.HasErrors());
        s.Calculate();
        // A refused scenario counts as calculated: it ends up clean and empty, not dirty.
        EXPECT_FALSE(s.IsDirty());
        EXPECT_EQ(s.Client().Incomes().Count(), 0);
        EXPECT_EQ(s.LifetimeIncome(), 0);
        // The figure must stay a number even with no payments and a life expectancy of zero.
        EXPECT_FALSE(std::isnan(s.TimeValueOfMoney()));
    }
    // A claim dated today is not in the past.
    TSSScenario ok(&Data);
    // The boundary is the fixture's today itself, so a claim on that very day passes.
    ok.Client().AddAction(Action(ssaFile, EncodeDate(2026, 1, 1), 1500));
    EXPECT_FALSE(ok.HasErrors());
}

TEST_F(ScenarioFixture, TimeValueDiscountsEachPaymentByAge)
{
    TSSScenario s(&Data);
    s.Client().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), 1500));
    s.Calculate();
    // A rate of 0 gives the lifetime income.
    EXPECT_DOUBLE_EQ(s.TimeValueOfMoney(), s.LifetimeIncome());
    s.SetTimeValueRate(0.03);
    // Date() follows the fixed clock. Payments are discounted back to the client's age on that
    // day, not to the first claim.
    const double age = Years360Between(Date(), Data.Client().DOB());
    double expected = 0;
    // A payment exactly one year after today counts as 1,500 / 1.03 = 1,456.31.
    for (const TSSMonthlyIncome& r : s.Client().Incomes())
        expected += r.Income() / std::pow(1.03, r.Age() - age);
    EXPECT_NEAR(s.TimeValueOfMoney(), expected, 1e-6);
    EXPECT_LT(s.TimeValueOfMoney(), s.LifetimeIncome());
    // The spouse is not included in this household, so the client's value is the whole value.
    EXPECT_DOUBLE_EQ(s.Client().TimeValueOfMoney(), s.TimeValueOfMoney());
}

TEST(ScenarioTexts, WrappedTagNames)
{
    TFixedClock clock(EncodeDate(2026, 1, 1));
    TSocialSecurityData data;
    TSSScenario s(&data);
    const struct
    {
        QString Name;
        // A carriage return marks the break. A comma stays before it and a semicolon is dropped. A
        // bare scenario number stays on one line, and the word Scenario is recognised in capitals
        // as well.
        QString Wrapped;
    } rows[] = {
        {u"Earliest Client, Latest Spouse"_s, u"Earliest Client,\rLatest Spouse"_s},
        {u"Highest Total Income"_s, u"Highest Total\rIncome"_s},
        {u"Scenario 12"_s, u"Scenario 12"_s},
        {u"SCENARIO 3; kept"_s, u"SCENARIO 3\rkept"_s},
        {u"Earliest Start"_s, u"Earliest\rStart"_s},
        {u"Client FRA; Early Start Now"_s, u"Client FRA\rEarly\rNow"_s},
        {u"Single"_s, u"Single"_s},
        {u""_s, u""_s},
    };
    for (const auto& r : rows)
    {
        s.SetTagName(r.Name);
        EXPECT_EQ(s.WrappedTagName(), r.Wrapped) << r.Name.toStdString();
    }
}

TEST_F(ScenarioFixture, CategoryByTheActionsOfBothPersons)
{
    Data.SetIncludeSpouse(true);
    const struct
    {
        TSSActionType Client;
        TSSActionType Spouse;
        bool IncludeSpouse;
        QString Category;
    } rows[] = {
        {ssaFile, ssaFile, true, u"Traditional"_s},
        {ssaFileSuspend, ssaFile, true, u"File & Suspend"_s},
        {ssaFile, ssaRestrictedApplication, true, u"Restricted Application"_s},
        {ssaFileSuspend, ssaRestrictedApplication, true, u"File & Suspend, Restricted"_s},
        {ssaFile, ssaRestrictedApplication, false, u"Traditional"_s},
    };
    for (const auto& r : rows)
    {
        Data.SetIncludeSpouse(r.IncludeSpouse);
        TSSScenario s(&Data);
        s.Client().AddAction(Action(r.Client, EncodeDate(2027, 1, 1), 1000));
        s.Spouse().AddAction(Action(r.Spouse, EncodeDate(2027, 1, 1), 500));
        // The category follows from the actions alone, so no calculation is needed first.
        EXPECT_EQ(s.Category(), r.Category);
    }
}

TEST_F(ScenarioFixture, AssignCopiesActionsPaymentsAndSettings)
{
    TSSScenario s(&Data, EncodeDate(2027, 1, 1), 0);
    s.Client().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), 1500));
    s.Calculate();
    // Name and rate are set after Calculate, which would otherwise clear them before the copy is
    // made.
    s.SetID(4);
    s.SetTagName(u"Highest Total Income"_s);
    s.SetTimeValueRate(0.02);
    s.QuickSelectIds() << 4;

    TSocialSecurityData other;
    TSSScenario copy(&other);
    copy.QuickSelectIds() << 1;
    copy.Assign(s);
    EXPECT_EQ(copy.ID(), 4);
    EXPECT_EQ(copy.TagName(), s.TagName());
    EXPECT_EQ(copy.OrigClientDate1(), EncodeDate(2027, 1, 1));
    // The copy's own list is merged with the source's rather than replaced: 1 was there, 4 is
    // added.
    EXPECT_EQ(copy.QuickSelectIds(), (QList<int>{1, 4}));
    // Assigning a scenario also overwrites the household behind the target. Other scenarios built
    // on that household would see the change.
    EXPECT_EQ(other.Client().DOB(), Data.Client().DOB());
    // The copy's sides are on its own data.
    EXPECT_EQ(copy.Client().Person(), &other.Client());
    EXPECT_DOUBLE_EQ(copy.LifetimeIncome(), s.LifetimeIncome());
    EXPECT_DOUBLE_EQ(copy.TimeValueOfMoney(), s.TimeValueOfMoney());
    ASSERT_EQ(copy.Client().Actions().Count(), 1);
    // The actions are duplicated, so the two scenarios do not share them.
    EXPECT_NE(copy.Client().Actions().Items(0), s.Client().Actions().Items(0));
    EXPECT_EQ(copy.GetDescription(ssdtShort), s.GetDescription(ssdtShort));

    s.Clear();
    EXPECT_EQ(s.ID(), -1);
    EXPECT_EQ(s.LifetimeIncome(), 0);
    EXPECT_TRUE(s.IsDirty());
    // Clear resets the ID, the payments and the state but keeps the actions, so the scenario can
    // be calculated again at once.
    EXPECT_EQ(s.Client().Actions().Count(), 1);
}

TEST(ScenarioIncomes, RecordsStaySortedAndSumByKind)
{
    TSSMonthlyIncomes inc(nullptr);
    // The entries are added out of date order between BeginUpdate and EndUpdate, and the list is
    // read only after EndUpdate.
    inc.BeginUpdate();
    inc.Add(EncodeDate(2030, 3, 18), ssaFile, 1000);
    inc.Add(EncodeDate(2030, 1, 15), ssaFile, 900);
    inc.Add(EncodeDate(2030, 1, 15), ssaSpousal, 100);
    inc.Add(EncodeDate(2030, 1, 15), ssaEarnedIncomeFRAAdj, 400);
    inc.Add(EncodeDate(2031, 2, 18), ssaFile, 1100);
    inc.EndUpdate();
    // Five entries give three records, because the three of 15 January 2030 share one.
    ASSERT_EQ(inc.Count(), 3);
    EXPECT_EQ(inc.StartDate(), EncodeDate(2030, 1, 15));
    EXPECT_EQ(inc.StartYear(), 2030);
    // 900 + 100 less the 400 withheld.
    EXPECT_DOUBLE_EQ(inc.IncomeForMonth(2030, 1), 600);
    // Asking for named kinds gives their gross amounts; the withheld 400 is not taken off. The
    // date must match the record exactly, as the next check shows.
    EXPECT_DOUBLE_EQ(inc.IncomeByType(EncodeDate(2030, 1, 15), {ssaFile, ssaSpousal}), 1000);
    EXPECT_DOUBLE_EQ(inc.IncomeByType(EncodeDate(2030, 1, 16), {ssaFile}), 0);
    EXPECT_DOUBLE_EQ(inc.IncomeForYear(2030), 1600);
    // The average is over the months that have records, 1,600 / 2, and not over twelve.
    EXPECT_DOUBLE_EQ(inc.AvgMonthlyIncome(2030), 800);
    EXPECT_DOUBLE_EQ(inc.AvgMonthlyIncome(2029), 0);
    EXPECT_DOUBLE_EQ(inc.TotalIncome(), 2700);
    // Runs up to and including the given date: 600 + 1,000, without the payment of 2031.
    EXPECT_DOUBLE_EQ(inc.TotalIncomeAtDate(EncodeDate(2030, 3, 18)), 1600);
    EXPECT_EQ(inc.LastDateForYear(2030), EncodeDate(2030, 3, 18));
    EXPECT_EQ(inc.IndexOfYearMonth(2030, 2), -1);
    EXPECT_EQ(inc.IndexOfDate(EncodeDate(2031, 2, 18)), 2);
    EXPECT_TRUE(inc.IncomeTypes().Contains(ssaEarnedIncomeFRAAdj));
    EXPECT_FALSE(inc.IncomeTypes().Contains(ssaSurvivor));
    // The client's own kinds are withheld in full.
    EXPECT_DOUBLE_EQ(inc.EarnedIncomeReduction(EncodeDate(2030, 3, 18), csClient), 1000);
    EXPECT_DOUBLE_EQ(inc.IncomeForMonth(2030, 3), 0);
    EXPECT_DOUBLE_EQ(inc.EarnedIncomeReduction(EncodeDate(2030, 3, 18), csSpouse), 0);

    TSSMonthlyIncomes copy(nullptr);
    copy.Assign(inc);
    EXPECT_DOUBLE_EQ(copy.TotalIncome(), inc.TotalIncome());
    EXPECT_EQ(copy.IncomeTypes().ToMask(), inc.IncomeTypes().ToMask());
}

}   // namespace

// Runs the same household and actions once with monthly records and once as a summary, and holds
// the two to exact equality. A change to how months are added up has to be made for both.
TEST_F(ScenarioFixture, ASummaryWithoutRecordsHasTheFiguresOfTheFullCalculation)
{
    // Each case: the household it changes and the actions of both persons.
    struct Case
    {
        const char* Name;
        // May be empty, which leaves the household as the fixture set it up.
        std::function<void(TSocialSecurityData&)> Household;
        std::function<void(TSSScenario&)> Actions;
    };
    const auto couple = [](TSocialSecurityData& d) {
        d.SetIncludeSpouse(true);
        d.SetCOLAMethod(ssim20YearAvg);
        d.CalcPersons();
        // Uses the life expectancy date found by CalcPersons, so it comes after it. The survivor
        // case needs it before its actions are added, because they are dated from it.
        d.Client().SetSpouseLifeExpectDate(d.Spouse().LifeExpectDate());
    };
    const Case cases[] = {
        {"single, one filing, grown by the COLA", [](TSocialSecurityData& d) { d.SetCOLAMethod(ssim20YearAvg); },
         [](TSSScenario& s) { s.Client().AddAction(Action(ssaFile, EncodeDate(2028, 5, 1), 1500)); }},
        {"couple, own and spousal benefits", couple,
         [](TSSScenario& s) {
             s.Client().AddAction(Action(ssaFile, EncodeDate(2026, 7, 1), 1800));
             s.Spouse().AddAction(Action(ssaFile, EncodeDate(2027, 3, 1), 500));
             s.Spouse().AddAction(Action(ssaSpousal, EncodeDate(2027, 3, 1), 1000));
         }},
        {"couple, the survivor benefit after the spouse's death", couple,
         [](TSSScenario& s) {
             s.Client().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), 900));
             s.Spouse().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), 1600));
             s.Client().AddAction(Action(ssaSurvivor, EncodeDate(2030, 1, 1), 1600));
         }},
        {"the earnings test withholds and repays",
         [](TSocialSecurityData& d) {
             TSSPerson& c = d.Client();
             c.SetRetireAge(70);
             c.SetRetireMonth(6);
             c.Income().SetPayPerYear(1);
             c.Income().SetIncome(TSSEarningsTest::LoEarningsTest(2026) + Currency(6000));
             d.CalcPersons();
         },
         [](TSSScenario& s) { s.Client().AddAction(Action(ssaFile, EncodeDate(2026, 1, 1), 1200)); }},
        {"a claim in the past: no payments", nullptr,
         [](TSSScenario& s) { s.Client().AddAction(Action(ssaFile, EncodeDate(2025, 1, 1), 1200)); }},
        {"no actions", nullptr, [](TSSScenario&) {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TSocialSecurityData data;
        data.Assign(Data);
        data.CalcPersons();
        if (c.Household)
            c.Household(data);
        // The analysis and its rate are set before Calculate, because a summary keeps no months
        // from which the present value at that rate could be taken later.
        data.SetCalcAnalysis(sscaTimeValueMoney);
        data.SetRetireCOLA(3);
        TSSScenario full(&data);
        TSSScenario summary(&data);
        summary.SetSummaryOnly(true);
        for (TSSScenario* s : {&full, &summary})
        {
            s->SetID(4);
            c.Actions(*s);
            s->Calculate();
        }
        EXPECT_EQ(summary.Client().Incomes().Count(), 0);
        EXPECT_EQ(summary.Spouse().Incomes().Count(), 0);
        EXPECT_EQ(summary.LifetimeIncome(), full.LifetimeIncome());
        EXPECT_EQ(summary.StartDate(), full.StartDate());
        EXPECT_EQ(summary.EndDate(), full.EndDate());
        EXPECT_EQ(summary.StartYear(), full.StartYear());
        EXPECT_EQ(summary.IncomeStartDate(), full.IncomeStartDate());
        EXPECT_EQ(summary.IncomeEndDate(), full.IncomeEndDate());
        for (const TClientSpouse cs : {csClient, csSpouse})
        {
            SCOPED_TRACE(cs);
            const TSSPersonScenario& a = summary.GetPerson(cs);
            const TSSPersonScenario& b = full.GetPerson(cs);
            // A summary keeps no records but still counts them, so RecordCount is compared with
            // the number the full calculation stored.
            EXPECT_EQ(a.Incomes().RecordCount(), b.Incomes().Count());
            EXPECT_EQ(a.Incomes().TotalIncome(), b.Incomes().TotalIncome());
            EXPECT_EQ(a.IncomeStartDate(), b.IncomeStartDate());
            EXPECT_EQ(a.IncomeStartAge(), b.IncomeStartAge());
            EXPECT_EQ(a.IncomeEndDate(), b.IncomeEndDate());
            EXPECT_EQ(a.Incomes().StartYear(), b.Incomes().StartYear());
            EXPECT_EQ(a.Incomes().IncomeTypes(), b.Incomes().IncomeTypes());
        }

        // The present value at the analysis' rate comes from the summary;
        // another rate calculates the months.
        for (TSSScenario* s : {&full, &summary})
            s->SetTimeValueRate(SSTimeValueRate(data));
        // The rate is set after Calculate, since a calculation resets it.
        EXPECT_EQ(summary.TimeValueOfMoney(), full.TimeValueOfMoney());
        // Reading the present value at the analysis' rate must not turn the summary into a full
        // record.
        EXPECT_TRUE(summary.SummaryOnly());
        for (TSSScenario* s : {&full, &summary})
            s->SetTimeValueRate(0.05);
        // At 5 % the summary has no figure ready, so this read calculates the months. The checks
        // below depend on it having happened first.
        EXPECT_EQ(summary.TimeValueOfMoney(), full.TimeValueOfMoney());
        EXPECT_FALSE(summary.SummaryOnly());
        EXPECT_EQ(summary.Client().Incomes().Count(), full.Client().Incomes().Count());
        EXPECT_EQ(summary.ID(), 4);
    }
}

TEST_F(ScenarioFixture, TheMonthsOfASummaryAreCalculatedWhenTheScenarioIsOpened)
{
    Data.SetIncludeSpouse(true);
    Data.SetCOLAMethod(ssim20YearAvg);
    Data.CalcPersons();
    TSSScenario full(&Data);
    TSSScenario opened(&Data);
    opened.SetSummaryOnly(true);
    for (TSSScenario* s : {&full, &opened})
    {
        s->Client().AddAction(Action(ssaFile, EncodeDate(2027, 1, 1), 1800));
        s->Spouse().AddAction(Action(ssaFile, EncodeDate(2028, 4, 1), 700));
        s->Calculate();
    }
    opened.SetTagName(u"Opened"_s);
    opened.SetTimeValueRate(0.02);
    // Yearly income is not calculated on demand: a summary answers 0 until its records are built.
    EXPECT_EQ(opened.IncomeForYear(2030), 0);   // no months kept
    // Unlike Calculate, this keeps the tag name and the rate, so a scenario can be opened without
    // losing its label.
    opened.CalculateRecords();
    EXPECT_FALSE(opened.SummaryOnly());
    EXPECT_EQ(opened.TagName(), u"Opened"_s);
    EXPECT_EQ(opened.TimeValueRate(), 0.02);
    for (const TClientSpouse cs : {csClient, csSpouse})
        ASSERT_EQ(opened.GetPerson(cs).Incomes().Count(), full.GetPerson(cs).Incomes().Count());
    for (int year = 2027; year <= 2053; ++year)
        EXPECT_EQ(opened.IncomeForYear(year), full.IncomeForYear(year)) << year;
    EXPECT_EQ(opened.IncomeForMonth(2028, 4), full.IncomeForMonth(2028, 4));
    // More than the client's 1,800, so the spouse's first month is in the sum and the equality
    // above is not one of two zeros.
    EXPECT_GT(opened.IncomeForMonth(2028, 4), 1800);
    EXPECT_EQ(opened.LifetimeIncome(), full.LifetimeIncome());
}
