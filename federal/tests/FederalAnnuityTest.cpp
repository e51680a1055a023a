// The federal annuity: the percent of the high-3 under FERS, CSRS and for
// CSRS transferees, the deposit and redeposit reductions, the payments with
// the CSRS offset and the military recomputation at 62, the COLA, and the
// months before the annuity starts.
#include "federal/FederalAccount.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "federal/tests/FederalAccountFixture.h"
#include "plans/accounts/DBActOptions.h"
#include "tests/support/ScriptedUi.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>

using namespace Qt::StringLiterals;

namespace {

struct TFedPercentCase
{
    const char* Name;
    int PlanID;
    TFedEmployeeType Type;
    TDateTime DOE;
    TDateTime Retire;
    double Percent;
    double FinalRate;
    int SickHours = 0;
    bool OptOut = false;
};

void ExpectFedPercents(const TFedPercentCase* aCases, size_t aCount, int aYOSMethod)
{
    for (size_t i = 0; i < aCount; ++i)
    {
        const TFedPercentCase& c = aCases[i];
        TFedHousehold home(aYOSMethod);
        auto& act = home.Account(c.PlanID, c.DOE, c.Retire, c.Type);
        act.SickLeave().SetCurrentHoursSaved(c.SickHours);
        act.SetCBPOOptOut(c.OptOut);
        act.Calculate();
        EXPECT_NEAR(act.CreditingValue(), c.Percent, 1e-9) << c.Name;
        EXPECT_NEAR(act.FinalYearCrediting(), c.FinalRate, 1e-9) << c.Name;
        EXPECT_EQ(act.CSRSPercent(), -1) << c.Name;
        EXPECT_EQ(act.FERSPercent(), -1) << c.Name;
        // The benefit is the percent of the high-3 of 120,000.
        EXPECT_EQ(act.PrePenaltyValue(), Currency(RoundMoney(120000 * c.Percent / 100 / 12) * 12)) << c.Name;
    }
}

}   // namespace

TEST(FederalAnnuity, FERSPercentByYearsMonthsAndDays)
{
    // Born 31 May 1966: 62 on 31 May 2028.
    const TFedPercentCase cases[] = {
        {"30 years at 62", FED_PLAN_FERS, fetRegular, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31), 33, 1.1},
        {"30 years at 61y11m", FED_PLAN_FERS, fetRegular, EncodeDate(1998, 5, 1), EncodeDate(2028, 4, 30), 30, 1.0},
        {"20 years 0 months at 62", FED_PLAN_FERS, fetRegular, EncodeDate(2008, 6, 1), EncodeDate(2028, 5, 31), 22,
         1.1},
        {"19 years 11 months at 62", FED_PLAN_FERS, fetRegular, EncodeDate(2008, 7, 1), EncodeDate(2028, 5, 31),
         19 + 11 / 12.0, 1.0},
        {"LEO 25 years 6 months", FED_PLAN_FERS, fetLawEnforcement, EncodeDate(2002, 12, 1), EncodeDate(2028, 5, 31),
         39.5, 1.0},
        {"LEO 15 years", FED_PLAN_FERS, fetLawEnforcement, EncodeDate(2013, 6, 1), EncodeDate(2028, 5, 31), 25.5, 1.7},
        {"ATC 22 years", FED_PLAN_FERS, fetAirTrafficControl, EncodeDate(2006, 6, 1), EncodeDate(2028, 5, 31), 36, 1.0},
        {"CBP opted out, 30 years", FED_PLAN_FERS, fetCustomsBorderPatrol, EncodeDate(1998, 6, 1),
         EncodeDate(2028, 5, 31), 30, 1.0, 0, true},
        // 10y 1m 5d before 6 July 2008 at 1 %, the other 19y 10m 25d at 1.7 %.
        {"CBP hired 1998, 30 years", FED_PLAN_FERS, fetCustomsBorderPatrol, EncodeDate(1998, 6, 1),
         EncodeDate(2028, 5, 31), 10 + 1 / 12.0 + 1.7 * (19 + 10 / 12.0), 1.7},
        // A year of sick leave (2,087 hours) counts in the service.
        {"29 years and a year of sick leave at 62", FED_PLAN_FERS, fetRegular, EncodeDate(1999, 6, 1),
         EncodeDate(2028, 5, 31), 33, 1.1, 2087},
    };
    ExpectFedPercents(cases, std::size(cases), pymFederal);
}

TEST(FederalAnnuity, CSRSPercentByYearsMonthsAndDays)
{
    const TFedPercentCase cases[] = {
        // 1.5 x 5 + 1.75 x 5 + 2 x 32 = 80.25, capped at 80.
        {"42 years", FED_PLAN_CSRS, fetRegular, EncodeDate(1986, 6, 1), EncodeDate(2028, 5, 31), 80, 2.0},
        // 43 years with the sick leave: tiered(44) - (tiered(43) - 80).
        {"43 years with a year of sick leave", FED_PLAN_CSRS, fetRegular, EncodeDate(1986, 6, 1),
         EncodeDate(2028, 5, 31), 82, 2.0, 2087},
        {"30 years", FED_PLAN_CSRS, fetRegular, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31), 56.25, 2.0},
        {"Offset plan, 30 years", FED_PLAN_CSRS_OFFSET, fetRegular, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31),
         56.25, 2.0},
        // Exactly at the second breakpoint: its segment's rate.
        {"10 years", FED_PLAN_CSRS, fetRegular, EncodeDate(2018, 6, 1), EncodeDate(2028, 5, 31), 16.25, 1.75},
        {"3 years 6 months", FED_PLAN_CSRS, fetRegular, EncodeDate(2024, 12, 1), EncodeDate(2028, 5, 31), 5.25, 1.5},
        {"Firefighter 25 years", FED_PLAN_CSRS, fetFirefighter, EncodeDate(2003, 6, 1), EncodeDate(2028, 5, 31), 60,
         2.0},
        // 54 by the special rates, 40.25 by the general: half the high-3.
        {"ATC 22 years", FED_PLAN_CSRS, fetAirTrafficControl, EncodeDate(2006, 6, 1), EncodeDate(2028, 5, 31), 50, 2.5},
        {"ATC 15 years", FED_PLAN_CSRS, fetAirTrafficControl, EncodeDate(2013, 6, 1), EncodeDate(2028, 5, 31), 37.5,
         2.5},
        // Computed by the general rule like a regular employee.
        {"Military reserve technician 42 years", FED_PLAN_CSRS, fetMilitaryReserveTech, EncodeDate(1986, 6, 1),
         EncodeDate(2028, 5, 31), 80, 2.0},
        {"CBP opted out, 30 years", FED_PLAN_CSRS, fetCustomsBorderPatrol, EncodeDate(1998, 6, 1),
         EncodeDate(2028, 5, 31), 30, 1.0, 0, true},
    };
    ExpectFedPercents(cases, std::size(cases), pymFederal);
}

TEST(FederalAnnuity, PercentByDecimalYears)
{
    const TFedPercentCase cases[] = {
        {"FERS 30 years at 62", FED_PLAN_FERS, fetRegular, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31), 33, 1.1},
        {"FERS 30 years at 61y11m", FED_PLAN_FERS, fetRegular, EncodeDate(1998, 5, 1), EncodeDate(2028, 4, 30), 30,
         1.0},
        {"FERS LEO 25.5 years", FED_PLAN_FERS, fetLawEnforcement, EncodeDate(2002, 12, 1), EncodeDate(2028, 5, 31),
         39.5, 1.0},
        {"CSRS 42 years", FED_PLAN_CSRS, fetRegular, EncodeDate(1986, 6, 1), EncodeDate(2028, 5, 31), 80, 2.0},
        {"CSRS 42 years and a year of sick leave", FED_PLAN_CSRS, fetRegular, EncodeDate(1986, 6, 1),
         EncodeDate(2028, 5, 31), 82, 2.0, 2087},
        {"CSRS firefighter 25 years", FED_PLAN_CSRS, fetFirefighter, EncodeDate(2003, 6, 1), EncodeDate(2028, 5, 31),
         60, 2.0},
        {"CSRS ATC 22 years", FED_PLAN_CSRS, fetAirTrafficControl, EncodeDate(2006, 6, 1), EncodeDate(2028, 5, 31), 50,
         2.5},
    };
    ExpectFedPercents(cases, std::size(cases), pymStandard);
}

TEST(FederalAnnuity, TransfereeSplitsTheServiceAtTheTransfer)
{
    // Five years under CSRS (7.5 %) and the rest under FERS; the 1.1 %
    // needs more than 20 years for a transferee.
    struct TCase
    {
        const char* Name;
        TDateTime DOE;
        TDateTime Transfer;
        TFedEmployeeType Type;
        double FERS;
        double Final;
    };
    const TCase cases[] = {
        {"30 years at 62", EncodeDate(1998, 6, 1), EncodeDate(2003, 5, 31), fetRegular, 25 * 1.1, 1.1},
        {"exactly 20 years at 62", EncodeDate(2008, 6, 1), EncodeDate(2013, 5, 31), fetRegular, 15, 1.0},
        {"LEO 30 years", EncodeDate(1998, 6, 1), EncodeDate(2003, 5, 31), fetLawEnforcement, 34 + 5, 1.0},
        {"Military reserve technician", EncodeDate(1998, 6, 1), EncodeDate(2003, 5, 31), fetMilitaryReserveTech, 25,
         1.0},
    };
    for (const TCase& c : cases)
    {
        TFedHousehold home;
        auto& act = home.Account(FED_PLAN_FERS, c.DOE, EncodeDate(2028, 5, 31), c.Type);
        act.SetIsCSRSTransferee(1);
        act.SetTransferDate(c.Transfer);
        act.Calculate();
        EXPECT_NEAR(act.CSRSPercent(), 7.5, 1e-9) << c.Name;
        EXPECT_NEAR(act.FERSPercent(), c.FERS, 1e-9) << c.Name;
        EXPECT_NEAR(act.CreditingValue(), 7.5 + c.FERS, 1e-9) << c.Name;
        EXPECT_NEAR(act.FinalYearCrediting(), c.Final, 1e-9) << c.Name;
    }
}

TEST(FederalAnnuity, TransferredBorderOfficerShowsNoCSRSPart)
{
    // The CSRS part (7.5 %) stays in the percent, but shows as 0, and the
    // FERS part is taken over the whole 30 years: the split of 10y 1m 5d
    // before 6 July 2008 at 1 % and the rest at 1.7 %, or all 30 years at
    // 1 % after opting out.
    struct TCase
    {
        bool OptOut;
        double FERS;
        double Final;
    };
    for (const TCase& c : {TCase{false, 10 + 1 / 12.0 + 1.7 * (19 + 10 / 12.0), 1.7}, TCase{true, 30, 1.0}})
    {
        TFedHousehold home;
        auto& act =
            home.Account(FED_PLAN_FERS, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31), fetCustomsBorderPatrol);
        act.SetIsCSRSTransferee(1);
        act.SetTransferDate(EncodeDate(2003, 5, 31));
        act.SetCBPOOptOut(c.OptOut);
        act.Calculate();
        EXPECT_EQ(act.CSRSPercent(), 0) << c.OptOut;
        EXPECT_NEAR(act.FERSPercent(), c.FERS, 1e-9) << c.OptOut;
        EXPECT_NEAR(act.CreditingValue(), 7.5 + c.FERS, 1e-9) << c.OptOut;
        EXPECT_NEAR(act.FinalYearCrediting(), c.Final, 1e-9) << c.OptOut;
    }
}

TEST(FederalAnnuity, UnpaidDepositAndRedepositReduceTheAnnuity)
{
    // Born 1958, hired June 1985, retiring at 70 with 43 years: 80 % of
    // 120,000, 8,000 a month before the reductions.
    TFedHousehold home;
    home.Client->SetDOB(EncodeDate(1958, 5, 31));
    auto& act = home.Account(FED_PLAN_CSRS, EncodeDate(1985, 6, 1), EncodeDate(2028, 5, 31));
    act.Calculate();
    ASSERT_EQ(act.PrimaryOption()->MonthlyValue(), Currency(8000));

    // Service in 1980-1981 without deductions, deposit not made.
    FedClass::TFedDeposit& deposit = act.Deposit();
    deposit.SetActive(true);
    deposit.SetStartDate(EncodeDate(1980, 1, 1));
    deposit.SetEndDate(EncodeDate(1981, 12, 31));
    deposit.SetInitialAmount(Currency(5000));
    act.Calculate();
    ASSERT_TRUE(deposit.ErrorMsg().isEmpty()) << deposit.ErrorMsg().toStdString();
    const Currency needed = deposit.DepositNeededAtRetire();
    ASSERT_GT(needed, Currency(5000));
    const Currency depositCut(RoundMoney(needed.ToDouble() / 12 * 0.1));
    // The monthly rate paid is rounded down to the dollar (5 U.S.C. 8345(a)).
    EXPECT_EQ(act.PrimaryOption()->MonthlyValue(), FedMonthlyRate(Currency(8000) - depositCut));
    const auto dollars = [](Currency aValue) { return FormatCurrencyText(aValue.ToDouble(), 0); };
    EXPECT_EQ(act.NotationTexts().filter(u"CSRS Deposit"_s).value(0),
              u"The CSRS Deposit was not made resulting in the Basic Annuity being reduced annually by %1 (which is "
              "10% of the estimated deposit of %2 due at retirement; a reduction from %3 to %4)."_s.arg(
                  dollars(depositCut * 12), dollars(needed), dollars(Currency(96000)),
                  dollars(Currency(96000) - depositCut * 12)));

    // Contributions refunded in 1985 for 1982-1984, not redeposited.
    FedClass::TFedRedeposit& redeposit = act.Redeposit();
    redeposit.SetActive(true);
    redeposit.SetStartDate(EncodeDate(1982, 1, 1));
    redeposit.SetEndDate(EncodeDate(1984, 12, 31));
    redeposit.SetRefundDate(EncodeDate(1985, 1, 15));
    redeposit.SetInitialAmount(Currency(8000));
    act.Calculate();
    ASSERT_TRUE(redeposit.ErrorMsg().isEmpty()) << redeposit.ErrorMsg().toStdString();
    const Currency factor = redeposit.CSRSPresentValueFactor();
    ASSERT_GT(factor, Currency());
    const Currency owed = redeposit.RedepositNeededAtRetire();
    const Currency redepositCut(RoundMoney(owed.ToDouble() / factor.ToDouble() / 12));
    EXPECT_EQ(act.PrimaryOption()->MonthlyValue(), FedMonthlyRate(Currency(8000) - depositCut - redepositCut));
    const QString note = act.NotationTexts().filter(u"CSRS Redeposit"_s).value(0);
    EXPECT_TRUE(
        note.startsWith(u"The CSRS Redeposit was not made resulting in the Basic Annuity being reduced "
                        "annually by %1 (which is calculated by taking the estimated Redeposit value at "
                        "retirement of %2 and dividing it by the CSRS Present Value Factor at retirement of "_s.arg(
                            dollars(redepositCut * 12), dollars(owed))))
        << note.toStdString();

    // Paid deposits reduce nothing.
    deposit.SetDepositMade(true);
    redeposit.SetDepositMade(true);
    act.Calculate();
    EXPECT_EQ(act.PrimaryOption()->MonthlyValue(), Currency(8000));
    EXPECT_FALSE(act.HasNotation(DB_NOTE_CRSR_DEPOSIT_REDUCTION));
    EXPECT_FALSE(act.HasNotation(DB_NOTE_CSRS_REDEPOSIT_REDUCTION));
}

TEST(FederalAnnuity, RedepositOutsideTheFactorTableIsExplained)
{
    // Retiring at 39: no present value factor.
    TFedHousehold home;
    home.Client->SetDOB(EncodeDate(1990, 5, 31));
    auto& act = home.Account(FED_PLAN_CSRS, EncodeDate(2012, 6, 1), EncodeDate(2029, 5, 31));
    act.Calculate();
    const Currency full = act.PrimaryOption()->MonthlyValue();
    FedClass::TFedRedeposit& redeposit = act.Redeposit();
    redeposit.SetActive(true);
    redeposit.SetStartDate(EncodeDate(2009, 1, 1));
    redeposit.SetEndDate(EncodeDate(2010, 12, 31));
    redeposit.SetRefundDate(EncodeDate(2011, 1, 15));
    redeposit.SetInitialAmount(Currency(3000));
    act.Calculate();
    ASSERT_TRUE(redeposit.ErrorMsg().isEmpty()) << redeposit.ErrorMsg().toStdString();
    EXPECT_EQ(act.PrimaryOption()->MonthlyValue(), full);
    EXPECT_TRUE(act.Notations().end() !=
                std::find_if(act.Notations().begin(), act.Notations().end(), [](const auto& aNote) {
                    return aNote.ID == DB_NOTE_CSRS_REDEPOSIT_REDUCTION &&
                           aNote.Text == u"Unable to calculate the reduction from the Redeposit not begin made: the "
                                         "retirement age of 39 was out of the CSRS Present Value Factor range."_s;
                }));
}

TEST(FederalAnnuity, OffsetDropsThePaymentAtSixtyTwoAndGrows)
{
    // Born 1968, CSRS Offset with 40 years at 60: 76.25 % of 120,000 =
    // 7,625 a month; the offset is the smaller of 1,500 - 1,200 and 40 / 40
    // of 1,500: 300, growing 2 % a year after the year of 62.
    TFedHousehold home;
    home.Client->SetDOB(EncodeDate(1968, 5, 31));
    home.Client->SetRetireCOLA(0);
    auto& act = home.Account(FED_PLAN_CSRS_OFFSET, EncodeDate(1988, 6, 1), EncodeDate(2028, 5, 31));
    act.CSRSOffset().SetOffsetDate(EncodeDate(1988, 6, 1));
    act.CSRSOffset().SetSSAge62(Currency(1500));
    act.CSRSOffset().SetOffsetSSAge62(Currency(1200));
    act.CSRSOffset().SetUseCustomInflation(true);
    act.CSRSOffset().SetSSCustomInflation(2);
    act.Changed();
    act.Calculate();
    EXPECT_TRUE(act.IsOffsetPlan());
    EXPECT_TRUE(act.HasAge62Reduction());
    EXPECT_DOUBLE_EQ(act.OffsetMonthlyValue(), 300);
    EXPECT_DOUBLE_EQ(act.OffsetCOLAFactor(), 1.02);
    ASSERT_EQ(act.PrimaryOption()->MonthlyValue(), Currency(7625));

    struct TMonth
    {
        TDateTime Date;
        Currency Granted;
    };
    const TMonth months[] = {
        {EncodeDate(2028, 5, 31), Currency(0)},   // the start month pays nothing
        {EncodeDate(2028, 6, 30), Currency(7625)},    {EncodeDate(2030, 4, 30), Currency(7625)},
        {EncodeDate(2030, 5, 31), Currency(7325)},                                                 // 62
        {EncodeDate(2030, 12, 31), Currency(7325)},   {EncodeDate(2031, 1, 31), Currency(7319)},   // 300 x 1.02
        // 300 x 1.02^2 = 312.12 off: 7,312.88, paid as 7,312 (the monthly
        // rate is rounded down to the dollar, 5 U.S.C. 8345(a)).
        {EncodeDate(2032, 1, 31), Currency(7312)},
    };
    const TActRetireMonths& rows = act.PrimaryOption()->MonthlyValues();
    for (const TMonth& m : months)
    {
        EXPECT_EQ(home.Request(act, m.Date), m.Granted) << DateToStr(m.Date).toStdString();
        ASSERT_GT(rows.Count(), 0);
        EXPECT_EQ(rows[rows.Count() - 1]->Dist(rartRequired), m.Granted) << DateToStr(m.Date).toStdString();
    }
}

TEST(FederalAnnuity, MilitaryRecomputationAtSixtyTwo)
{
    // CSRS hired July 1982 with 2.5 years of unpurchased military time and
    // 40 quarters of Social Security by 62, retiring at 61: the time counts
    // until 62 (44 years 11 months, 80 % of 120,000) and comes off the
    // annuity then.
    TFedHousehold home;
    home.Client->SetRetireCOLA(0);
    auto& act = home.Account(FED_PLAN_CSRS, EncodeDate(1982, 7, 1), EncodeDate(2027, 5, 31));
    act.SetUnpurchasedMilitaryYOS(2.5);
    act.SetHas40QuartersAt62(true);
    act.Calculate();
    EXPECT_TRUE(act.HasAge62Reduction());
    const double factor = 1 - 2.5 / (44 + 11 / 12.0);
    EXPECT_NEAR(act.MilitaryRecomputeFactor(), factor, 1e-12);
    EXPECT_EQ(home.Request(act, EncodeDate(2027, 5, 31)), Currency(0));
    EXPECT_EQ(home.Request(act, EncodeDate(2028, 4, 30)), Currency(8000));
    // 7,554.73 paid as 7,554: the monthly rate is rounded down to the
    // dollar (5 U.S.C. 8345(a)).
    const Currency at62 = FedMonthlyRate(Currency(RoundMoney(8000 * factor)));
    EXPECT_EQ(at62, Currency(7554));
    EXPECT_EQ(home.Request(act, EncodeDate(2028, 5, 31)), at62);
    const TActRetireMonths& rows = act.PrimaryOption()->MonthlyValues();
    EXPECT_EQ(rows[rows.Count() - 1]->Dist(rartRequired), at62);
    EXPECT_EQ(home.Request(act, EncodeDate(2028, 6, 30)), at62);

    // Without the 40 quarters the time is simply not creditable.
    act.SetHas40QuartersAt62(false);
    act.Calculate();
    EXPECT_FALSE(act.HasAge62Reduction());
    EXPECT_DOUBLE_EQ(act.MilitaryRecomputeFactor(), 1);
    TFedDurRec service;
    act.GetCreditableYOSAtRetire(service);
    EXPECT_EQ(service, TFedDurRec::Create(42, 5, 0));
}

TEST(FederalAnnuity, COLAOfFERSAndCSRS)
{
    // Born 31 May 1966; 3,000 a month before the COLA.
    struct TCase
    {
        const char* Name;
        int PlanID;
        TFedEmployeeType Type;
        TDateTime Retire;
        double CPI;
        int Year;
        int Month;
        Currency Expected;
    };
    const TCase cases[] = {
        // Retired in August: the first January gives 4/12 of the rate.
        {"FERS LEO, CPI 2.5, first January", FED_PLAN_FERS, fetLawEnforcement, EncodeDate(2028, 8, 31), 2.5, 2029, 1,
         Currency(3020)},
        {"FERS LEO, CPI 2.5", FED_PLAN_FERS, fetLawEnforcement, EncodeDate(2028, 8, 31), 2.5, 2030, 1, Currency(3060)},
        {"FERS LEO, CPI 3.5", FED_PLAN_FERS, fetLawEnforcement, EncodeDate(2028, 8, 31), 3.5, 2030, 1, Currency(3075)},
        {"FERS LEO, CPI 1.2", FED_PLAN_FERS, fetLawEnforcement, EncodeDate(2028, 8, 31), 1.2, 2030, 1, Currency(3036)},
        {"FERS LEO, not January", FED_PLAN_FERS, fetLawEnforcement, EncodeDate(2028, 8, 31), 2.5, 2030, 7,
         Currency(3000)},
        {"FERS regular retired at 62 1/4", FED_PLAN_FERS, fetRegular, EncodeDate(2028, 8, 31), 2.5, 2029, 1,
         Currency(3020)},
        // Retired at 60: nothing through the year of 62 (2028), then 7/12
        // (62 in May) in January 2029.
        {"FERS regular at 60, year of 62", FED_PLAN_FERS, fetRegular, EncodeDate(2026, 8, 31), 2.5, 2028, 1,
         Currency(3000)},
        {"FERS regular at 60, after 62", FED_PLAN_FERS, fetRegular, EncodeDate(2026, 8, 31), 2.5, 2029, 1,
         Currency(3035)},
        {"FERS regular at 60, later", FED_PLAN_FERS, fetRegular, EncodeDate(2026, 8, 31), 2.5, 2030, 1, Currency(3060)},
        // CSRS follows the CPI in full.
        {"CSRS, CPI 3.5, first January", FED_PLAN_CSRS, fetRegular, EncodeDate(2028, 8, 31), 3.5, 2029, 1,
         Currency(3035)},
        {"CSRS, CPI 3.5", FED_PLAN_CSRS, fetRegular, EncodeDate(2028, 8, 31), 3.5, 2030, 1, Currency(3105)},
        {"CSRS Offset, CPI 1.2", FED_PLAN_CSRS_OFFSET, fetRegular, EncodeDate(2028, 8, 31), 1.2, 2030, 1,
         Currency(3036)},
    };
    for (const TCase& c : cases)
    {
        TFedHousehold home;
        home.Client->SetRetireCOLA(c.CPI);
        auto& act = home.Account(c.PlanID, EncodeDate(1998, 6, 1), c.Retire, c.Type);
        act.Calculate();
        EXPECT_EQ(
            act.ApplyCOLA(c.Year, c.Month, Currency(3000), Currency(3000), 63, 100, EncodeDate(c.Year, c.Month, 1)),
            c.Expected)
            << c.Name;
    }
}

TEST(FederalAnnuity, NothingBeforeTheAnnuityStarts)
{
    TFedHousehold home;
    auto& act = home.Account(FED_PLAN_FERS, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31));
    act.Calculate();
    ASSERT_TRUE(act.AnnuityEligible());
    ASSERT_EQ(act.PrimaryOption()->MonthlyValue(), Currency(3300));
    // The annuity deferred to 63.
    act.SetAnnuityStart(63, EncodeDate(2029, 5, 31));
    const TActRetireMonths& rows = act.PrimaryOption()->MonthlyValues();
    EXPECT_EQ(home.Request(act, EncodeDate(2028, 6, 30)), Currency(0));
    EXPECT_EQ(home.Request(act, EncodeDate(2029, 4, 30)), Currency(0));
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_EQ(rows[1]->Date(), EncodeDate(2029, 4, 30));
    EXPECT_EQ(rows[1]->Dist(rartRequired), Currency(0));
    EXPECT_EQ(act.LastRequestDate(), EncodeDate(2029, 4, 30));
    EXPECT_EQ(home.Request(act, EncodeDate(2029, 5, 31)), Currency(3300));
    EXPECT_EQ(rows.Count(), 3);
}

TEST(FederalAnnuity, LessThanFiveYearsPaysNothing)
{
    TFedHousehold home;
    auto& act = home.Account(FED_PLAN_FERS, EncodeDate(2024, 6, 1), EncodeDate(2028, 5, 31));
    act.Calculate();
    EXPECT_FALSE(act.AnnuityEligible());
    EXPECT_EQ(home.Request(act, EncodeDate(2028, 6, 30)), Currency(0));
    EXPECT_EQ(home.Request(act, EncodeDate(2040, 6, 30)), Currency(0));
    EXPECT_EQ(act.PrimaryOption()->MonthlyValues().Count(), 2);
}

TEST(FederalAnnuity, TieredPercentFinalRate)
{
    struct TCase
    {
        TFedDurRec Service;
        double Percent;
        double Final;
    };
    // The final rate starts at -1 to show when it is left alone.
    const TCase cases[] = {
        {TFedDurRec::Create(0, 0, 0), 0, -1},
        {TFedDurRec::Create(0, 6, 0), 0.75, 1.5},
        {TFedDurRec::Create(5, 0, 0), 7.5, 1.5},
        {TFedDurRec::Create(5, 0, 20), 7.5, 1.5},   // days do not count
        {TFedDurRec::Create(7, 6, 0), 7.5 + 1.75 * 2.5, 1.75},
        {TFedDurRec::Create(12, 3, 0), 16.25 + 2 * 2.25, 2.0},
    };
    for (const TCase& c : cases)
    {
        double final = -1;
        EXPECT_NEAR(FedTieredPercent(c.Service, {5, 10}, {1.5, 1.75, 2.0}, final), c.Percent, 1e-9)
            << c.Service.ToString().toStdString();
        EXPECT_DOUBLE_EQ(final, c.Final) << c.Service.ToString().toStdString();
    }
}


TEST(FederalAnnuity, ShippedPlansComputeTheirPercentInTheAccount)
{
    // The shipped texts carry no formula of their own: the account's
    // percent and start rule decide, whatever the texts' plain rules say.
    TScriptedUi ui;
    IUi* previousUi = SetUi(&ui);
    struct TCase
    {
        int PlanID;
        double Percent;
    };
    for (const TCase& c : {TCase{FED_PLAN_FERS, 33}, TCase{FED_PLAN_CSRS, 56.25}, TCase{FED_PLAN_CSRS_OFFSET, 56.25}})
    {
        TFedHousehold home;
        auto lookup = std::make_unique<TShippedFederalPlans>();
        ASSERT_EQ(lookup->Plans.count(c.PlanID), 1u) << c.PlanID;
        auto replaced = SetPensionPlanLookup(std::move(lookup));
        auto& act = home.Account(c.PlanID, EncodeDate(1998, 6, 1), EncodeDate(2028, 5, 31));
        act.Calculate();
        EXPECT_EQ(act.GetYOSMethod(), pymFederal);
        EXPECT_NEAR(act.CreditingValue(), c.Percent, 1e-9) << c.PlanID;
        EXPECT_EQ(act.PrimaryOption()->MonthlyValue(), Currency(RoundMoney(120000 * c.Percent / 100 / 12))) << c.PlanID;
        EXPECT_TRUE(act.AnnuityEligible());
        EXPECT_NEAR(act.AnnuityStartAge(), 62, 1e-9);
        SetPensionPlanLookup(std::move(replaced));
    }
    EXPECT_TRUE(ui.Errors.isEmpty()) << ui.Errors.join(u'\n').toStdString();
    SetUi(previousUi);
}
