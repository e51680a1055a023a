// The 72(t) window's decisions without widgets: the editors each method
// shows, the payout bars, the first month of the rate-history chart, the
// account value that the amount follows, and the texts the agent is shown.
#include "calculators/ui/Seventy2tLogic.h"
#include "calculators/Seventy2tSetup.h"
#include "core/types/Clock.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(Seventy2tLogic, EachMethodShowsItsOwnEditors)
{
    const T72tShownInputs income = Seventy2tShownInputs(s2tcmCalcIncome);
    EXPECT_TRUE(income.ActValue && income.DistValue && !income.IncomeRequired);
    const T72tShownInputs balance = Seventy2tShownInputs(s2tcmCalcBalance);
    EXPECT_TRUE(!balance.ActValue && !balance.DistValue && balance.IncomeRequired);
}

TEST(Seventy2tLogic, TheHistoryCutoffGoesBackTheYearsFromTheLastRate)
{
    T72Rates rates;
    for (TDateTime month = EncodeDate(2017, 1, 1); month <= EncodeDate(2024, 3, 1); month = IncMonth(month, 1))
        rates.Add(4, month);
    struct Case
    {
        bool All;
        int Years;
        TDateTime Expected;
    };
    // Five years before rates through March 2024: March 2019.
    for (const Case& c :
         {Case{false, 5, EncodeDate(2019, 3, 1)}, Case{false, 1, EncodeDate(2023, 3, 1)}, Case{true, 5, 0}})
        EXPECT_EQ(Seventy2tHistoryCutoff(rates, c.All, c.Years), c.Expected) << c.Years;
    EXPECT_EQ(Seventy2tHistoryCutoff(T72Rates(), false, 5), 0);
    EXPECT_EQ(Seventy2tHistoryLabel(EncodeDate(2019, 3, 1)), QStringLiteral("March\n2019"));
}

TEST(Seventy2tLogic, TheAmountFollowsAChangedAccountValueOnly)
{
    EXPECT_EQ(Seventy2tDistAfterActChange(Currency(100), Currency(250), Currency(80)), Currency(250));
    EXPECT_EQ(Seventy2tDistAfterActChange(Currency(100), Currency(100), Currency(80)), Currency(80));
}

TEST(Seventy2tLogic, ThePayoutBarsAreTheModelsThreeFiguresInOrder)
{
    TFixedClock clock(EncodeDate(2026, 6, 15));
    TSeventy2Calc calc;
    calc.SetDOB(EncodeDate(1976, 1, 1));
    calc.SetIntRate(2.98);
    calc.SetDistAmount(Currency(400000));
    const std::vector<T72tBar> bars = Seventy2tPayoutBars(calc);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_EQ(bars[0].Label, QStringLiteral("Divided\nby Life\nExpectancy"));
    EXPECT_EQ(bars[0].Value, calc.DistByLifeExpect().ToDouble());
    EXPECT_EQ(bars[1].Label, QStringLiteral("Amortized"));
    EXPECT_EQ(bars[1].Value, calc.DistAmortized().ToDouble());
    EXPECT_EQ(bars[2].Label, QStringLiteral("Annuitized"));
    EXPECT_EQ(bars[2].Value, calc.DistAnnuitized().ToDouble());
}

TEST(Seventy2tLogic, TheRateNotFoundTextNamesTheMonthsOnHandAndHowToGoOn)
{
    TFixedClock clock(EncodeDate(2025, 11, 3));
    T72Rates history;
    history.Add(4.2, EncodeDate(2024, 2, 1));
    history.Add(4.4, EncodeDate(2025, 8, 1));
    EXPECT_EQ(Seventy2tRateNotFoundText(history),
              u"No rate is on hand for November 2025: it is the higher of the rates of September 2025 and October "
              u"2025, and the program holds the rates of February 2024 to August 2025.\n\nType the rate in "
              u"\"Interest Rate\" (120% of the federal mid-term rate, annual compounding, from the IRS's monthly "
              u"Revenue Ruling of applicable federal rates), or choose a rate file with the missing months next."_s);
    EXPECT_TRUE(Seventy2tRateNotFoundText(T72Rates()).contains(u"the program holds no rates."_s));
    EXPECT_TRUE(Seventy2tNoRateServiceText().contains(QStringLiteral("No rate service")));
}

TEST(Seventy2tLogic, TheHistoryChartCountsMonthsFromTheFirstShown)
{
    EXPECT_EQ(Seventy2tMonthIndex(EncodeDate(2007, 12, 1), EncodeDate(2007, 12, 20)), 0);
    EXPECT_EQ(Seventy2tMonthIndex(EncodeDate(2007, 12, 1), EncodeDate(2008, 1, 1)), 1);
    EXPECT_EQ(Seventy2tMonthIndex(EncodeDate(2007, 12, 1), EncodeDate(2032, 3, 1)), 291);
}
