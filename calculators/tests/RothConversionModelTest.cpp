// The Roth conversion model without a window or a database: the taxes on a
// conversion, the monthly projection of both scenarios, the yearly rows,
// the results and the input checks.
#include "RothConversionTestSupport.h"

#include "calculators/RothConversionModel.h"
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "engine/rules/FederalTaxTableModels.h"
#include "engine/rules/RMDCalc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class RothConversionModel : public ::testing::Test
{
protected:
    // The index of the first monthly row of aYear and aMonth; -1 for none.
    int RowOf(int aYear, int aMonth) const
    {
        for (int i = 2; i < FCalc.Months().Count(); ++i)
            if (FCalc.Months()[i].Year() == aYear && FCalc.Months()[i].Month() == aMonth)
                return i;
        return -1;
    }
    // The rows that convert something, in order.
    std::vector<int> ConversionRows() const
    {
        std::vector<int> rows;
        for (int i = 0; i < FCalc.Months().Count(); ++i)
            if (FCalc.Months()[i].Convert.IRAConverted > Currency())
                rows.push_back(i);
        return rows;
    }

    TFixedClock FClock{RothTestToday()};
    bool FTables = RothTestTaxTables();
    TRothAnlaysisCalc FCalc;
};

}   // namespace

// The federal tax on a conversion is the table's tax on taxable income (the
// AGI less the table's standard deduction) with the converted amount less
// the tax without it. Expected figures worked by hand from the 2024 rate
// schedules of IRS Revenue Procedure 2023-34, section 3.01 (Table 1, married
// filing jointly: 10% to $23,200, 12% to $94,300, 22% to $201,050, 24% to
// $383,900; Table 3, single: 10% to $11,600, 12% to $47,150, 22% to
// $100,525) and its standard deductions, section 3.15 ($29,200 joint,
// $14,600 single). The tax was once figured on the AGI itself, as if no
// deduction came off it.
TEST_F(RothConversionModel, ConversionTaxFollowsThe2024RateScheduleOnTaxableIncome)
{
    struct Case
    {
        const char* Name;
        TFedTaxTableType Status;
        int AGI;
        int Taxable;
        double State;
        double AGICOLA;
        double TierCOLA;
        int YearOffset;
        double Expected;
    };
    const Case cases[] = {
        // Taxable income 70,800 to 120,800: 23,500 at 12% (2,820) to 94,300,
        // then 26,500 at 22% (5,830).
        {"joint, two brackets", ftttJoint, 100000, 50000, 0, 0, 0, 0, 8650.00},
        // The same and 5% state tax on 50,000 (2,500).
        {"joint with state", ftttJoint, 100000, 50000, 5, 0, 0, 0, 11150.00},
        // 150,800 to 200,800, all at 22%.
        {"joint, one bracket", ftttJoint, 180000, 50000, 0, 0, 0, 0, 11000.00},
        // Single: 25,400 to 45,400, all at 12%.
        {"single, one bracket", ftttSingle, 40000, 20000, 0, 0, 0, 0, 2400.00},
        // Single, 10,000 of AGI: 4,600 of the conversion fills the rest of
        // the deduction; 11,600 at 10% (1,160) and 3,800 at 12% (456).
        {"single, the deduction not used up", ftttSingle, 10000, 20000, 0, 0, 0, 0, 1616.00},
        // AGI grown 10% a year: 110,000 next year, 80,800 to 90,800 at 12%.
        {"AGI grown a year", ftttJoint, 100000, 10000, 0, 10, 0, 1, 1200.00},
        // Joint, 90,800 to 100,800: 3,500 at 12% (420) and 6,500 at 22%
        // (1,430); this year the brackets and deduction are as printed.
        {"brackets as printed", ftttJoint, 120000, 10000, 0, 0, 10, 0, 1850.00},
        // Brackets and deduction grown 10%: the 12% bracket ends at 103,730
        // and the deduction is 32,120, so 87,880 to 97,880 are all at 12%.
        {"brackets grown a year", ftttJoint, 120000, 10000, 0, 0, 10, 1, 1200.00},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        FCalc.SetTaxMethod(ratmAGI);
        FCalc.SetFedTaxTblID(RothTestTaxTableID(2024, c.Status));
        FCalc.SetAGI(Currency(c.AGI));
        FCalc.SetStateTxBracket(c.State);
        FCalc.SetAGICOLA(c.AGICOLA);
        FCalc.SetFedTaxTierCOLA(c.TierCOLA);
        // Calculate picks the chosen table.
        FCalc.SetDOB(EncodeDate(1966, 5, 1));
        FCalc.SetGrowthYears(10);
        FCalc.Calculate();
        ASSERT_TRUE(FCalc.Errors().isEmpty()) << FCalc.Errors().join(u'\n').toStdString();
        EXPECT_EQ(FCalc.ConversionTaxes(c.YearOffset, Currency(c.Taxable)), Currency(c.Expected));
    }
    FCalc.SetFedTaxTierCOLA(0);
    FCalc.SetFedTaxTblID(RothTestTaxTableID(2024, ftttJoint));
    FCalc.Calculate();
    EXPECT_EQ(FCalc.ConversionStandardDeduction(3), Currency(29200));
    FCalc.SetTaxMethod(ratmAvgTaxRate);
    EXPECT_EQ(FCalc.ConversionStandardDeduction(0), Currency());
}

TEST_F(RothConversionModel, AverageRateTaxesTheTaxablePartAtTheConversionBracket)
{
    FCalc.SetTaxMethod(ratmAvgTaxRate);
    FCalc.SetConversionTaxBracket(25);
    // An AGI or a state rate plays no part in the average method.
    FCalc.SetAGI(Currency(500000));
    FCalc.SetStateTxBracket(9);
    EXPECT_EQ(FCalc.ConversionTaxes(0, Currency(50000)), Currency(12500));
    EXPECT_EQ(FCalc.ConversionTaxes(7, Currency(1234.57)), Currency(308.64));
}

// A single-year conversion of today's whole balance, taxed with the 2024
// joint table: the figures of the first example above carried through the
// scenarios.
TEST_F(RothConversionModel, SingleYearConversionTodayWithTheTaxTable)
{
    SetRothTestInputs(FCalc, Currency(50000));
    // Born 1980: no RMD before the horizon ends.
    FCalc.SetDOB(EncodeDate(1980, 5, 1));
    FCalc.SetTaxMethod(ratmAGI);
    FCalc.SetFedTaxTblID(RothTestTaxTableID(2024, ftttJoint));
    FCalc.SetAGI(Currency(100000));
    FCalc.Calculate();
    ASSERT_TRUE(FCalc.Errors().isEmpty());
    EXPECT_EQ(FCalc.ConvertedTaxesToday(), Currency(8650));
    EXPECT_EQ(FCalc.ConvertedRoth(), Currency(50000));
    EXPECT_EQ(FCalc.ConvertedIRA(), Currency());
    // The taxes are set aside today in the non-qualified account.
    EXPECT_EQ(FCalc.CurrentNonQualBalance(), Currency(8650));
    EXPECT_EQ(FCalc.ConvertedNonQualified(), Currency());
    EXPECT_EQ(FCalc.TotalCurrent(), Currency(58650));
    EXPECT_EQ(FCalc.TotalConverted(), Currency(50000));
    EXPECT_EQ(FCalc.YearsToConvert(), 1);
    EXPECT_EQ(FCalc.RothAfterConversion(), Currency(50000));
    EXPECT_TRUE(FCalc.FullyConverted());
    // Both accounts grow at 7% for 199 days of 2026 and 20 years more; the
    // Roth ends where the unconverted IRA ends.
    EXPECT_EQ(FCalc.FutureConvertRoth(), FCalc.FutureNonConvertIRA());
    EXPECT_NEAR(FCalc.FutureConvertRoth().ToDouble(), 50000 * std::pow(1.07, 20 + 199.0 / 365), 1.0);
    // Payout at 25%: the unconverted IRA's tax at the end.
    EXPECT_EQ(FCalc.FutureNonConvertTaxes(),
              RoundCurrencyToCents(Currency(FCalc.FutureNonConvertIRA().ToDouble() * 0.25)));
    EXPECT_EQ(FCalc.FutureNonConvertIRAAfterTax(), FCalc.FutureNonConvertIRA() - FCalc.FutureNonConvertTaxes());
    EXPECT_EQ(FCalc.TotalFutureConverted(), FCalc.FutureConvertRoth());
}

TEST_F(RothConversionModel, TodayInDecemberStartsTheNextRowInJanuary)
{
    TFixedClock december(EncodeDate(2026, 12, 15));
    SetRothTestInputs(FCalc, Currency(100000));
    // Born 1950: RMDs from age 72, in 2022; the model's first is next year.
    FCalc.SetDOB(EncodeDate(1950, 2, 1));
    FCalc.Calculate();
    ASSERT_GE(FCalc.Months().Count(), 3);
    EXPECT_EQ(FCalc.Months()[0].Date(), EncodeDate(2026, 12, 15));
    EXPECT_EQ(FCalc.Months()[1].Date(), EncodeDate(2026, 12, 15));
    EXPECT_EQ(FCalc.Months()[2].Date(), EncodeDate(2027, 1, 31));
    EXPECT_EQ(FCalc.Months()[2].Days, 47);
    EXPECT_EQ(FCalc.FirstRMDYear(), 2027);
    EXPECT_EQ(FCalc.Months()[1].NonConvert.IRARMD, Currency());
}

TEST_F(RothConversionModel, RowsRunFromTodayToTheEndOfTheLastYear)
{
    SetRothTestInputs(FCalc, Currency(100000));
    FCalc.Calculate();
    const TRothAnalysisTimes& months = FCalc.Months();
    // 15 June 2026 twice, then 31 July 2026 ... 31 December 2046.
    ASSERT_EQ(months.Count(), 2 + 6 + 20 * 12);
    EXPECT_EQ(months[0].Caption(), "Today, Before Convert");
    EXPECT_EQ(months[1].Caption(), "Today, After Convert");
    EXPECT_EQ(months[2].Date(), EncodeDate(2026, 7, 31));
    EXPECT_EQ(months[2].Caption(), "Jul-2026");
    EXPECT_EQ(months[months.Count() - 1].Date(), EncodeDate(2046, 12, 31));
    // Born 1 May 1966: 60.5 at the end of 2026 (the half-year rule), a year
    // more at each new year.
    EXPECT_DOUBLE_EQ(months[0].EOYAge, YearFractionUntil(EncodeDate(1966, 5, 1), RothTestToday()));
    EXPECT_DOUBLE_EQ(months[months.Count() - 1].EOYAge, months[0].EOYAge + 20);
}

TEST_F(RothConversionModel, ConversionsFollowTheMethod)
{
    struct Case
    {
        const char* Name;
        TRothConversionTimePeriod Method;
        int Years;
        int AnnualAmount;
        int Balance;
        // The dates of the conversion rows after today's.
        std::vector<TDateTime> Later;
    };
    const Case cases[] = {
        {"single year", rctpSingle, 0, 0, 100000, {}},
        {"three years", rctpNumYears, 3, 0, 100000, {EncodeDate(2027, 1, 31), EncodeDate(2028, 1, 31)}},
        // An annual amount above the balance converts the balance today.
        {"amount above the balance", rctpAnnualAmt, 0, 250000, 100000, {}},
        {"annual amount", rctpAnnualAmt, 0, 40000, 100000, {EncodeDate(2027, 1, 31), EncodeDate(2028, 1, 31)}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SetRothTestInputs(FCalc, Currency(c.Balance));
        FCalc.SetConvertTimePeriod(c.Method);
        FCalc.SetConvertYears(c.Years);
        FCalc.SetConvertValue(Currency(c.AnnualAmount));
        FCalc.Calculate();
        ASSERT_TRUE(FCalc.Errors().isEmpty()) << FCalc.Errors().join(u'\n').toStdString();
        const std::vector<int> rows = ConversionRows();
        ASSERT_EQ(rows.size(), c.Later.size() + 1);
        EXPECT_EQ(rows[0], 1);
        for (std::size_t i = 0; i < c.Later.size(); ++i)
            EXPECT_EQ(FCalc.Months()[rows[i + 1]].Date(), c.Later[i]);
        // Whatever the method, the IRA ends empty and nothing converts after.
        const TRothAnalysisTime& last = FCalc.Months()[rows.back()];
        EXPECT_EQ(last.Convert.IRABalance, Currency());
        EXPECT_TRUE(FCalc.FullyConverted());
        EXPECT_EQ(FCalc.YearsToConvert(), static_cast<int>(rows.size()));
        EXPECT_EQ(FCalc.RothAfterConversion(), last.Convert.RothBalance);
    }
}

TEST_F(RothConversionModel, NumberOfYearsSplitsTheBalanceAndConvertsTheRestLast)
{
    SetRothTestInputs(FCalc, Currency(90000));
    FCalc.SetConvertTimePeriod(rctpNumYears);
    FCalc.SetConvertYears(3);
    FCalc.Calculate();
    const std::vector<int> rows = ConversionRows();
    ASSERT_EQ(rows.size(), 3u);
    // A third today; half of what is left (grown) next January; the whole
    // rest the January after.
    EXPECT_EQ(FCalc.Months()[rows[0]].Convert.IRAConverted, Currency(30000));
    const TRothAnalysisTime& second = FCalc.Months()[rows[1]];
    const Currency secondBalance = second.Convert.IRABalance + second.Convert.IRAConverted;
    EXPECT_EQ(second.Convert.IRAConverted, RoundCurrencyToCents(Currency(secondBalance.ToDouble() / 2)));
    const TRothAnalysisTime& third = FCalc.Months()[rows[2]];
    EXPECT_EQ(third.Convert.IRABalance, Currency());
    EXPECT_EQ(third.Convert.IRAConverted, FCalc.Months()[rows[2] - 1].Convert.IRABalance + third.Convert.IRAInterest);
}

TEST_F(RothConversionModel, NonDeductibleBasisIsConvertedTaxFree)
{
    SetRothTestInputs(FCalc, Currency(100000));
    FCalc.SetNonDeductibleBalance(Currency(40000));
    FCalc.Calculate();
    ASSERT_TRUE(FCalc.Errors().isEmpty());
    // 60,000 taxable at 25%.
    EXPECT_EQ(FCalc.ConvertedTaxesToday(), Currency(15000));
    EXPECT_EQ(FCalc.ConvertedRoth(), Currency(100000));
}

// Taxes paid out of the converted money: an owner under 59 1/2 also owes
// the 10% penalty on the part withheld, so the withholding grows to
// taxes / 0.9.
TEST_F(RothConversionModel, TaxesPaidFromTheDistribution)
{
    struct Case
    {
        const char* Name;
        TDateTime DOB;
        bool NoPenalty;
        int Taxes;
        int Roth;
    };
    const Case cases[] = {
        {"under 59 1/2, penalty", EncodeDate(1970, 1, 1), false, 10000, 26000},
        {"under 59 1/2, exempt", EncodeDate(1970, 1, 1), true, 9000, 27000},
        {"over 59 1/2", EncodeDate(1960, 1, 1), false, 9000, 27000},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SetRothTestInputs(FCalc, Currency(36000));
        FCalc.SetDOB(c.DOB);
        FCalc.SetTaxesPaidBy(rctpbIRADist);
        FCalc.SetNoTaxDistPenalty(c.NoPenalty);
        FCalc.Calculate();
        ASSERT_TRUE(FCalc.Errors().isEmpty());
        EXPECT_EQ(FCalc.ConvertedTaxesToday(), Currency(c.Taxes));
        EXPECT_EQ(FCalc.ConvertedRoth(), Currency(c.Roth));
        // Nothing is set aside outside the IRA.
        EXPECT_EQ(FCalc.CurrentNonQualBalance(), Currency());
        EXPECT_EQ(FCalc.OverviewCell(1, 1), "N/A");
    }
}

TEST_F(RothConversionModel, BonusIsCreditedOnTheConvertedAmountWhenShown)
{
    SetRothTestInputs(FCalc, Currency(100000));
    FCalc.SetRothBonus(5);
    FCalc.Calculate();
    EXPECT_EQ(FCalc.ConvertedRoth(), Currency(100000));
    FCalc.SetShowConvertBonus(true);
    FCalc.Calculate();
    EXPECT_EQ(FCalc.ConvertedRoth(), Currency(105000));
}

// Row 0 of the non-convert scenario holds what must be invested today, at
// the after-tax rate, to pay each conversion's taxes when due: each tax
// discounted from its date, days counted in 365-day years (2026, 2027) and
// a 366-day year (2028).
TEST_F(RothConversionModel, NonQualifiedAccountHoldsThePresentValueOfTheTaxes)
{
    SetRothTestInputs(FCalc, Currency(300000));
    FCalc.SetConvertTimePeriod(rctpNumYears);
    FCalc.SetConvertYears(3);
    FCalc.SetAfterTaxROR(5);
    FCalc.Calculate();
    const std::vector<int> rows = ConversionRows();
    ASSERT_EQ(rows.size(), 3u);
    const double t1 = FCalc.Months()[rows[0]].Convert.IRAConvertTaxation.ToDouble();
    const double t2 = FCalc.Months()[rows[1]].Convert.IRAConvertTaxation.ToDouble();
    const double t3 = FCalc.Months()[rows[2]].Convert.IRAConvertTaxation.ToDouble();
    // 15 June 2026 to 31 January 2027: 230 days; to 31 January 2028: 199 +
    // 365 days of 365-day years and 31 of 2028.
    const double presentValue =
        t1 + t2 / std::pow(1.05, 230.0 / 365) + t3 / (std::pow(1.05, 564.0 / 365) * std::pow(1.05, 31.0 / 366));
    EXPECT_NEAR(FCalc.Months()[0].NonConvert.NonQualBalance.ToDouble(), presentValue, 0.05);
    EXPECT_EQ(FCalc.CurrentNonQualBalance(), FCalc.Months()[0].NonConvert.NonQualBalance);
    // Today's taxes are paid: the rest stays invested for the later ones.
    EXPECT_NEAR(FCalc.ConvertedNonQualified().ToDouble(), presentValue - t1, 0.05);
    // After the last conversion the converting scenario's account is spent.
    for (int i = rows[2]; i < FCalc.Months().Count(); ++i)
        ASSERT_EQ(FCalc.Months()[i].Convert.NonQualBalance, Currency()) << i;
    // Without a rate of return it is simply the sum of the taxes.
    FCalc.SetAfterTaxROR(0);
    FCalc.Calculate();
    EXPECT_EQ(FCalc.CurrentNonQualBalance(), Currency(t1 + t2 + t3));
}

// Born 1 March 1951: RMDs from 73 (2024); the model's first is 2027. A
// January conversion in an RMD year lowers the convert scenario's RMD of
// that December by the converted amount, never below 0.
TEST_F(RothConversionModel, ConversionsOfTheYearCountAgainstItsRMD)
{
    struct Case
    {
        const char* Name;
        int AnnualAmount;
    };
    const Case cases[] = {{"small conversions", 5000}, {"conversions above the RMD", 100000}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        SetRothTestInputs(FCalc, Currency(500000));
        FCalc.SetDOB(EncodeDate(1951, 3, 1));
        FCalc.SetConvertTimePeriod(rctpAnnualAmt);
        FCalc.SetConvertValue(Currency(c.AnnualAmount));
        FCalc.SetGrowthYears(4);
        FCalc.Calculate();
        ASSERT_TRUE(FCalc.Errors().isEmpty());
        EXPECT_EQ(FCalc.FirstRMDYear(), 2027);
        const int december2026 = RowOf(2026, 12);
        const int january2027 = RowOf(2027, 1);
        const int december2027 = RowOf(2027, 12);
        ASSERT_GT(december2027, 0);
        EXPECT_EQ(FCalc.Months()[december2026].NonConvert.IRARMD, Currency());
        const TRothAnalysisTime& row = FCalc.Months()[december2027];
        TRMDCalcClass rmd;
        const Currency nonConvert =
            rmd.QuickCalcRMD(1951, row.EOYAge, FCalc.Months()[december2026].NonConvert.IRABalance);
        const Currency convert = rmd.QuickCalcRMD(1951, row.EOYAge, FCalc.Months()[december2026].Convert.IRABalance);
        EXPECT_GT(nonConvert, Currency(15000));
        EXPECT_EQ(row.NonConvert.IRARMD, nonConvert);
        EXPECT_EQ(FCalc.Months()[january2027].Convert.IRAConverted, Currency(c.AnnualAmount));
        EXPECT_EQ(row.Convert.IRARMD, std::max(convert - Currency(c.AnnualAmount), Currency()));
        EXPECT_GE(FCalc.TotalIRARMD(), nonConvert);
    }
}

// The RMDs the unconverted IRA pays out stay the client's: taxed at the
// payout rate and kept in the non-qualified account. With no growth
// anywhere the check is by hand: whatever the RMDs, the unconverted side is
// worth (500,000 - RMDs) x 0.75 in the IRA after tax plus RMDs x 0.75 kept,
// that is 375,000 (to the cents each RMD's rounding may cost). Leaving them
// out made the conversion look better by the RMDs' after-tax value.
TEST_F(RothConversionModel, TheUnconvertedSideKeepsItsRMDsAfterTax)
{
    SetRothTestInputs(FCalc, Currency(500000));
    // Born 1 March 1951: RMDs from 2027 on, eight of them by 2034.
    FCalc.SetDOB(EncodeDate(1951, 3, 1));
    FCalc.SetGrowthYears(8);
    FCalc.SetIRAROR(0);
    FCalc.SetRothROR(0);
    FCalc.SetAfterTaxROR(0);
    FCalc.SetTaxesPaidBy(rctpbIRADist);
    FCalc.SetNoTaxDistPenalty(true);
    FCalc.Calculate();
    ASSERT_TRUE(FCalc.Errors().isEmpty());
    const Currency rmds = FCalc.TotalIRARMD();
    ASSERT_GT(rmds, Currency(100000));
    EXPECT_EQ(FCalc.FutureNonConvertIRA(), Currency(500000) - rmds);
    EXPECT_NEAR(FCalc.FutureNonConvertNonQual().ToDouble(), rmds.ToDouble() * 0.75, 0.05);
    EXPECT_NEAR((FCalc.FutureNonConvertIRAAfterTax() + FCalc.FutureNonConvertNonQual()).ToDouble(), 375000, 0.05);
    // The whole balance converted today, its 25% tax paid from the IRA:
    // the Roth holds 375,000 too, and the two sides are worth the same.
    EXPECT_EQ(FCalc.FutureConvertRoth(), Currency(375000));
    // Paid from the IRA, the overview still shows what the RMDs left.
    EXPECT_NE(FCalc.OverviewCell(1, 3), u"N/A"_s);
}

TEST_F(RothConversionModel, YearlyRowsKeepYearEndBalancesAndSumTheFlows)
{
    SetRothTestInputs(FCalc, Currency(200000));
    FCalc.SetDOB(EncodeDate(1955, 8, 1));
    FCalc.SetConvertTimePeriod(rctpAnnualAmt);
    FCalc.SetConvertValue(Currency(30000));
    FCalc.Calculate();
    const TRothAnalysisTimes& years = FCalc.Years();
    // Today twice, the rest of 2026, then 2027 ... 2046.
    ASSERT_EQ(years.Count(), 2 + 1 + 20);
    EXPECT_EQ(years[2].Date(), EncodeDate(2026, 12, 31));
    EXPECT_EQ(years[2].Convert.IRABalance, FCalc.Months()[RowOf(2026, 12)].Convert.IRABalance);
    EXPECT_EQ(years[3].Date(), EncodeDate(2027, 12, 31));
    const auto sums = [](const TRothAnalysisTimes& aRows) {
        std::vector<Currency> totals(5);
        for (const TRothAnalysisTime& r : aRows.Items())
        {
            totals[0] += r.NonConvert.IRAInterest;
            totals[1] += r.NonConvert.IRARMD;
            totals[2] += r.Convert.IRAConverted;
            totals[3] += r.Convert.IRAConvertTaxation;
            totals[4] += r.Convert.RothInterest + r.Convert.IRARMD;
        }
        return totals;
    };
    EXPECT_EQ(sums(years), sums(FCalc.Months()));
    EXPECT_GT(FCalc.TotalIRARMD(), Currency());
}

TEST_F(RothConversionModel, InputErrorsLeaveNoRowsAndZeroResults)
{
    struct Case
    {
        const char* Name;
        std::function<void(TRothAnlaysisCalc&)> Change;
        QString Error;
    };
    const Case cases[] = {
        {"no years until distribution", [](TRothAnlaysisCalc& c) { c.SetGrowthYears(0); },
         u"\"Number of Years until Distribution\" must be greater than zero."_s},
        {"basis above the balance", [](TRothAnlaysisCalc& c) { c.SetNonDeductibleBalance(Currency(100001)); },
         u"The non-deductible balance of the IRA cannot be greater than the balance of the IRA."_s},
        {"no years to convert",
         [](TRothAnlaysisCalc& c) {
             c.SetConvertTimePeriod(rctpNumYears);
             c.SetConvertYears(0);
         },
         u"The value for \"Number of Years to Convert\" must be greater than zero."_s},
        {"converting longer than growing",
         [](TRothAnlaysisCalc& c) {
             c.SetConvertTimePeriod(rctpNumYears);
             c.SetConvertYears(21);
         },
         u"The value for \"Number of Years to Convert\" cannot be greater than \"Number of Years until "
         "Distribution\"."_s},
        {"no annual amount", [](TRothAnlaysisCalc& c) { c.SetConvertTimePeriod(rctpAnnualAmt); },
         u"The value for \"Annual Amount to Convert\" must be greater than zero."_s},
        {"unknown tax table",
         [](TRothAnlaysisCalc& c) {
             c.SetTaxMethod(ratmAGI);
             c.SetFedTaxTblID(9999);
         },
         u"Unable to locate federal tax table for calculating taxation"_s},
        {"no date of birth", [](TRothAnlaysisCalc& c) { c.SetDOB(0); },
         u"The client's date of birth must be between 1/1/1920 and 1/1/2007."_s},
        {"born after the tables", [](TRothAnlaysisCalc& c) { c.SetDOB(EncodeDate(2020, 1, 1)); },
         u"The client's date of birth must be between 1/1/1920 and 1/1/2007."_s},
        {"negative balance", [](TRothAnlaysisCalc& c) { c.SetIRABalance(Currency(-5)); },
         u"The balances of the IRA cannot be negative."_s},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TRothAnlaysisCalc calc;
        SetRothTestInputs(calc, Currency(100000));
        calc.Calculate();
        ASSERT_TRUE(calc.Errors().isEmpty());
        c.Change(calc);
        calc.Calculate();
        ASSERT_FALSE(calc.Errors().isEmpty());
        EXPECT_EQ(calc.Errors().first(), c.Error);
        EXPECT_EQ(calc.Months().Count(), 0);
        EXPECT_EQ(calc.Years().Count(), 0);
        EXPECT_EQ(calc.TotalFutureConverted(), Currency());
        EXPECT_EQ(calc.ConvertedTaxesToday(), Currency());
        EXPECT_EQ(calc.YearsToConvert(), 0);
        EXPECT_FALSE(calc.FullyConverted());
    }
}

TEST_F(RothConversionModel, NoYearsUntilDistributionGivesOnlyThatMessage)
{
    SetRothTestInputs(FCalc, Currency(100000));
    FCalc.SetGrowthYears(0);
    FCalc.Calculate();
    EXPECT_EQ(FCalc.Errors(), QStringList{u"\"Number of Years until Distribution\" must be greater than zero."_s});
}

TEST_F(RothConversionModel, ZeroBalanceGivesRowsWithoutConversions)
{
    SetRothTestInputs(FCalc, Currency());
    FCalc.SetTaxMethod(ratmAGI);
    FCalc.SetAGI(Currency(100000));
    FCalc.Calculate();
    ASSERT_TRUE(FCalc.Errors().isEmpty());
    EXPECT_GT(FCalc.Months().Count(), 2);
    EXPECT_TRUE(ConversionRows().empty());
    EXPECT_EQ(FCalc.YearsToConvert(), 0);
    for (Currency value : {FCalc.TotalCurrent(), FCalc.TotalConverted(), FCalc.TotalFutureNonConvert(),
                           FCalc.TotalFutureConverted(), FCalc.FutureNonConvertTaxes(), FCalc.TotalIRARMD()})
        EXPECT_EQ(value, Currency());
    EXPECT_EQ(FCalc.OverviewCell(0, 1), "$0");
}

TEST_F(RothConversionModel, OverviewCellsShowAmountsWithoutCentsAndNAWhereNoValueExists)
{
    SetRothTestInputs(FCalc, Currency(100000));
    FCalc.SetNonDeductibleBalance(Currency(40000));
    FCalc.Calculate();
    struct Cell
    {
        int Row;
        int Column;
        QString Text;
    };
    const Cell cells[] = {
        {0, 0, u"IRA"_s},           {0, 1, u"$100,000"_s}, {0, 2, u"$0"_s},      {0, 4, u"N/A"_s},
        {1, 0, u"Non-Qualified"_s}, {1, 1, u"$15,000"_s},  {1, 2, u"$0"_s},      {1, 4, u"N/A"_s},
        {2, 0, u"Taxation"_s},      {2, 1, u"N/A"_s},      {2, 2, u"$15,000"_s}, {3, 1, u"N/A"_s},
        {3, 2, u"$100,000"_s},      {3, 3, u"N/A"_s},      {4, 0, u"--"_s},      {0, 5, u"--"_s},
    };
    for (const Cell& c : cells)
        EXPECT_EQ(FCalc.OverviewCell(c.Row, c.Column), c.Text) << c.Row << "," << c.Column;
    EXPECT_EQ(FCalc.OverviewCell(3, 4), FormatCurrencyText(FCalc.FutureConvertRoth().ToDouble(), 0));
}

// An IRA that RMDs draw below its non-deductible basis owes no tax at the
// end rather than a negative one.
TEST_F(RothConversionModel, FutureTaxIsNeverNegative)
{
    SetRothTestInputs(FCalc, Currency(100000));
    FCalc.SetDOB(EncodeDate(1940, 1, 1));
    FCalc.SetNonDeductibleBalance(Currency(95000));
    FCalc.SetIRAROR(0);
    FCalc.SetGrowthYears(10);
    FCalc.Calculate();
    ASSERT_TRUE(FCalc.Errors().isEmpty());
    ASSERT_LT(FCalc.FutureNonConvertIRA(), Currency(95000));
    EXPECT_EQ(FCalc.FutureNonConvertTaxes(), Currency());
    EXPECT_EQ(FCalc.FutureNonConvertIRAAfterTax(), FCalc.FutureNonConvertIRA());
}
