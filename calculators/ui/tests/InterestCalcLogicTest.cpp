// The Interest Calculator window's decisions without the window: the inputs
// shown for a type and field, the lists' items, and the chart's series.
#include "calculators/ui/InterestCalcLogic.h"

#include "database/DBAccess.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(InterestCalcLogic, TheCalculatedValueAndTheOtherTypesInputsAreHidden)
{
    struct TCase
    {
        const char* Name;
        TIntCalcTypeOfFund Type;
        TIntCalcCalculateInterestField Field;
        TIntCalcDepIncMethod Method;
        bool Tax;
        bool List, Present, Rate, Years, Future, PerYear, Deposit, Percent, Increase, Dollar, TaxRate, Dist;
    };
    const TCase cases[] = {
        {"future value", tofFutureValue, cifFutureValue, dtLevel, false, true, true, true, true, false, true, true,
         false, false, false, false, false},
        {"rate, percent increase, tax", tofLoan, cifInterestRate, dtIncPercent, true, true, true, false, true, true,
         true, true, false, true, false, true, false},
        {"increase solved", tofDistributions, cifDepositInc, dtIncDollar, false, true, true, true, true, true, true,
         true, false, false, true, false, false},
        {"paycheck, deposit solved", tofFutureValue, cifAmountOfDeposit, dtPercentPaycheck, false, true, true, true,
         true, true, true, false, true, true, false, false, false},
        {"accumulation and distribution", tofAccumAndDist, cifFutureValue, dtLevel, true, false, true, true, true,
         false, true, true, false, false, false, true, true},
    };
    for (const TCase& t : cases)
    {
        SCOPED_TRACE(t.Name);
        TInterestCalcInfo info = NewInterestCalcInfo(1);
        info.TypeOfFund_ID = t.Type;
        info.DepositType_ID = t.Method;
        const TIntCalcInputStates s = IntCalcInputStates(info, t.Field, t.Tax);
        EXPECT_EQ(s.CalculationList, t.List);
        EXPECT_EQ(s.PresentValue, t.Present);
        EXPECT_EQ(s.InterestRate, t.Rate);
        EXPECT_EQ(s.NumOfYears, t.Years);
        EXPECT_EQ(s.FutureValue, t.Future);
        EXPECT_EQ(s.DepPerYear, t.PerYear);
        EXPECT_EQ(s.Deposit, t.Deposit);
        EXPECT_EQ(s.PercentOfIncome, t.Percent);
        EXPECT_EQ(s.DepIncValue, t.Increase);
        EXPECT_EQ(s.DepIncDollar, t.Dollar);
        EXPECT_EQ(s.TaxRate, t.TaxRate);
        EXPECT_EQ(s.DistributionGroup, t.Dist);
        EXPECT_EQ(s.Footer, !t.Dist);
    }
}

TEST(InterestCalcLogic, ListsAreNamedByTheCalculationType)
{
    const TIntCalcItems loan = IntCalcFieldItems(tofLoan, dtIncDollar);
    ASSERT_EQ(loan.size(), 7u);
    EXPECT_EQ(loan[0].first, u"Loan Value"_s);
    EXPECT_EQ(loan[3].first, u"Payments Per Year"_s);
    EXPECT_EQ(loan[3].second, cifNumDepPerYear);
    EXPECT_EQ(loan[5].first, u"Payment Increase"_s);
    EXPECT_EQ(loan[6].first, u"Balloon Payment"_s);
    EXPECT_EQ(loan[6].second, cifFutureValue);
    // Without an increasing deposit there is no increase to solve.
    const TIntCalcItems level = IntCalcFieldItems(tofDistributions, dtLevel);
    EXPECT_EQ(level.size(), 6u);
    EXPECT_EQ(level[4].first, u"Withdrawal Amount"_s);

    EXPECT_EQ(IntCalcDepositTypeItems(tofLoan, false).front().first, u"Level Payments"_s);
    EXPECT_EQ(IntCalcDepositTypeItems(tofFutureValue, false).size(), 4u);
    const TIntCalcItems dist = IntCalcDepositTypeItems(tofAccumAndDist, true);
    EXPECT_EQ(dist.front().first, u"Level Withdrawals"_s);
    EXPECT_EQ(dist.size(), 3u);
    EXPECT_EQ(IntCalcTimingItems().front().second, doBeginningOfPeriod);
}

// The chart of an accumulation and distribution: the distribution series
// starts with a zero at the last accumulation point, and the distribution's
// balances follow the accumulation's; an edited row brings the footnote.
TEST(InterestCalcLogic, TheDistributionFollowsTheAccumulationOnTheChart)
{
    // The calculation reads no database.
    TDBAccess db;
    TdmInterestCalc dm(db);
    TInterestCalcInfo& info = dm.Info();
    info.TypeOfFund_ID = tofAccumAndDist;
    info.PresentValue = Currency(10000);
    info.InterestRate = 5;
    info.NumberOfYears = 5;
    info.DepositsAYear = 1;
    info.AmountOfDeposit = Currency(1000);
    info.InterestRateDist = 4;
    info.NumberOfYearsDist = 3;
    info.DepositsAYearDist = 1;
    ASSERT_TRUE(dm.Recalculate().Ok);
    const TIntCalcChartData data = IntCalcChartData(dm);
    EXPECT_EQ(data.BottomTitle, u"Distribution Years"_s);
    ASSERT_EQ(data.Balance.size(), 6u + 4u);
    ASSERT_EQ(data.Dist.size(), 6u + 4u);
    for (int i = 0; i < 5; ++i)
        EXPECT_FALSE(data.Dist[i].Y.has_value()) << i;
    EXPECT_DOUBLE_EQ(data.Dist[5].X, 5);
    EXPECT_DOUBLE_EQ(*data.Dist[5].Y, 0);
    EXPECT_DOUBLE_EQ(data.Balance[7].X, 6);
    EXPECT_DOUBLE_EQ(*data.Balance[7].Y, dm.DistCalc().Years()[1].EndBalance.ToDouble());
    EXPECT_FALSE(data.Second[7].Y.has_value());
    ASSERT_TRUE(data.DistStart.has_value());
    EXPECT_DOUBLE_EQ(*data.DistStart, 5);
    EXPECT_TRUE(IntCalcFootnote(dm, true).isEmpty());

    dm.SetGridDisplayType(gdtAllValues);
    dm.Info().TypeOfFund_ID = tofLoan;
    ASSERT_TRUE(dm.Recalculate().Ok);
    dm.EditShownRow(dm.Calc1(), 2, TdmInterestCalc::evDeposit, 2000, false);
    EXPECT_EQ(IntCalcChartData(dm).BottomTitle, u"Payments"_s);
    EXPECT_TRUE(IntCalcFootnote(dm, true).contains(u"included in the chart above"_s));
    EXPECT_TRUE(IntCalcFootnote(dm, false).contains(u"included in the calculations above"_s));
}
