#include "federal/FedDeposits.h"

#include "core/types/Fields.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::StringLiterals;
using namespace FedClass;

namespace {

TDateTime D(int aYear, int aMonth, int aDay)
{
    return EncodeDate(aYear, aMonth, aDay);
}

class TDepositOwner : public TFedDepositOwner
{
public:
    bool FERS = false;
    bool Offset = false;
    TDateTime Birth = D(1960, 1, 1);
    TDateTime Employment = D(1995, 1, 1);
    TDateTime Retire = D(2020, 6, 30);
    int RetireAge = 60;
    double OffsetYears = 0;
    int Changes = 0;

    bool IsFERSPlan() const override { return FERS; }
    bool IsCSRSOffsetPlan() const override { return Offset; }
    TDateTime DepositBirthDate() const override { return Birth; }
    TDateTime DepositEmploymentDate() const override { return Employment; }
    TDateTime DepositRetireDate() const override { return Retire; }
    int DepositRetireAge() const override { return RetireAge; }
    double DepositRetireYOS() const override { return 25.5; }
    TFedDurRec ServiceThroughSeparation() const override { return TFedDurRec::Create(25, 6, 0); }
    double DepositYOSBetween(TDateTime, TDateTime) const override { return OffsetYears; }
    void DepositChanged(TFedBaseDeposit*) override { ++Changes; }
};

// ------------------------------------------------------------- interest

TEST(FedDepositInterest, RateOfEachYear)
{
    const struct
    {
        int Year;
        double Rate;
    } cases[] = {{1947, 4},     {1948, 3},     {1984, 3},     {1985, 13},   {2004, 3.875},
                 {2017, 1.875}, {2018, 2.125}, {2021, 1.375}, {2024, 3.75}, {2025, 4.375}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(FedDepositInterestRate(c.Year, 9.9), c.Rate) << c.Year;
    // Past the published rates the projection rate applies.
    EXPECT_EQ(FedDepositLastPublishedYear(), 2025);
    EXPECT_DOUBLE_EQ(FedDepositInterestRate(2026, 9.9), 9.9);
    EXPECT_DOUBLE_EQ(FedDepositInterestRate(2050, 3.906), 3.906);
}

TEST(FedDepositInterest, CompoundsYearlyOnTheDaysOfTheFirstAndLastYears)
{
    const struct
    {
        TDateTime Start, End;
        double Projection, Interest;
    } cases[] = {
        // Inside one year only the part from the start to the year's end
        // counts: 1,000 x (1 + 3.125% x 184/365).
        {D(2010, 7, 1), D(2010, 12, 1), 0, 15.75},
        // 1,015.75 x (1 + 2.75% x 90/365) = 1,022.64.
        {D(2010, 7, 1), D(2011, 4, 1), 0, 22.64},
        // 1 day of 1980 at 3% (1,000.08), 1981..1984 at 3% (1,030.08,
        // 1,060.98, 1,092.81, 1,125.59), then 364/365 of 13%.
        {D(1980, 12, 31), D(1985, 12, 31), 0, 271.52},
        // 2025 at 4.375% for half a year, 2026 at the projection rate, half
        // of 2027 at the projection rate.
        {D(2025, 7, 1), D(2027, 7, 1), 3.906, 82.54},
        {D(2025, 7, 1), D(2027, 7, 1), 5.0, 99.76},
        // An end before the start's year earns nothing.
        {D(2011, 3, 1), D(2010, 12, 31), 0, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(FedDepositInterest(1000, c.Start, c.End, c.Projection), c.Interest, 0.001)
            << DateToStr(c.Start).toStdString() << " .. " << DateToStr(c.End).toStdString();
}

TEST(CSRSPresentValueFactors, CoverAges40To90Only)
{
    const struct
    {
        int Age;
        double Factor;
    } cases[] = {{39, -1}, {40, 378.1}, {55, 284.7}, {62, 234.8}, {90, 52.2}, {91, -1}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(CSRSPresentValueFactorOfAge(c.Age), c.Factor) << c.Age;
}

// -------------------------------------------------------------- deposits

class FedDepositTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FDeposit.SetActive(true);
        FDeposit.SetStartDate(D(1980, 1, 1));
        FDeposit.SetEndDate(D(1981, 12, 31));
        FDeposit.SetInitialAmount(1000);
        FOwner.Changes = 0;
    }

    TDepositOwner FOwner;
    TFedDeposit FDeposit{&FOwner};
};

TEST_F(FedDepositTest, InterestRunsFromTheMiddleOfTheServiceToTheDepositOrRetirement)
{
    EXPECT_EQ(FDeposit.InterestStartDate(), D(1980, 12, 31));
    // Paid at retirement (30 June 2020).
    EXPECT_FALSE(FDeposit.HasErrors()) << FDeposit.ErrorMsg().toStdString();
    EXPECT_NEAR(FDeposit.InterstOnDeposit(), 6391.24, 0.001);
    EXPECT_NEAR(FDeposit.TotalDeposit(), 7391.24, 0.001);
    EXPECT_EQ(FDeposit.DepositNeededAtRetire(), Currency(7391.24));
    // Paid at the end of 1985.
    FDeposit.SetDepositDate(D(1985, 12, 31));
    EXPECT_NEAR(FDeposit.InterstOnDeposit(), 271.52, 0.001);
    EXPECT_EQ(FDeposit.DepositYOS(), TFedDurRec::Create(2, 0, 0));
    EXPECT_EQ(FDeposit.RetireYOSWithDeposit(), TFedDurRec::Create(27, 6, 0));
    EXPECT_DOUBLE_EQ(FDeposit.DepositYears(), 2.0);
    EXPECT_DOUBLE_EQ(FDeposit.RetireYearsWithoutDeposit(), 25.5);
}

TEST_F(FedDepositTest, ProjectionRateFollowsTheMethodAndMarksDirtyWithoutTellingTheOwner)
{
    FDeposit.SetStartDate(D(1994, 1, 1));
    FDeposit.SetEndDate(D(1994, 12, 31));
    FOwner.Retire = D(2030, 6, 30);
    const double average = FDeposit.InterstOnDeposit();
    FOwner.Changes = 0;
    FDeposit.SetRORMethod(fdrmCustom);
    FDeposit.SetCustomROR(8);
    EXPECT_EQ(FOwner.Changes, 0);
    EXPECT_TRUE(FDeposit.Dirty());
    EXPECT_GT(FDeposit.InterstOnDeposit(), average);
    // A change below 0.0001 is no change.
    FDeposit.SetCustomROR(8.00005);
    EXPECT_FALSE(FDeposit.Dirty());
    EXPECT_DOUBLE_EQ(FDeposit.CustomROR(), 8);
}

TEST_F(FedDepositTest, InputsTellTheOwnerOnlyWhenTheyChange)
{
    FDeposit.SetInitialAmount(1000);
    FDeposit.SetActive(true);
    EXPECT_EQ(FOwner.Changes, 0);
    (void)FDeposit.InterstOnDeposit();
    FDeposit.SetInitialAmount(2000);
    FDeposit.SetDepositMade(true);
    FDeposit.SetCalcMode(fdcmAlwaysCalc);
    FDeposit.SetDepositDate(D(2000, 1, 1));
    EXPECT_EQ(FOwner.Changes, 4);
    EXPECT_TRUE(FDeposit.Dirty());
    EXPECT_NEAR(FDeposit.DepositNeededAtRetire().ToDouble(), 2000 + FDeposit.InterstOnDeposit(), 0.001);
}

TEST_F(FedDepositTest, ValidationGivesTheFirstFailingRule)
{
    // Birth 1960-01-01 (earliest service 1975-01-01), employment
    // 1995-01-01, retirement 2020-06-30.
    const struct
    {
        TDateTime Start, End, DepositDate;
        QString Message;
    } cases[] = {
        {0, D(1981, 1, 1), 0, u"The Start Date must be entered."_s},
        {D(1974, 12, 31), D(1981, 1, 1), 0, u"The Start Date is before minimum date of 1/1/1975."_s},
        {D(1996, 1, 1), D(1997, 1, 1), 0, u"The Start Date must be before the maximum date (1/1/1995)."_s},
        {D(1995, 1, 1), D(1997, 1, 1), 0, u"The Start Date must be before the maximum date (1/1/1995)."_s},
        {D(1980, 1, 1), 0, 0, u"The End Date must be entered."_s},
        {D(1980, 1, 1), D(1995, 1, 1), 0, u"The End Date must be before the maximum date (1/1/1995)."_s},
        {D(1980, 1, 1), D(1980, 1, 1), 0, u"The End Date must be after Start Date."_s},
        {D(1980, 1, 1), D(1981, 1, 1), D(1980, 12, 31), u"The Deposit Date must be on or after the End Date."_s},
        {D(1980, 1, 1), D(1981, 1, 1), D(2020, 7, 1),
         u"The Deposit Date must be before the maximum date (6/30/2020)."_s},
        {D(1980, 1, 1), D(1981, 1, 1), D(1981, 1, 1), QString()},
        {D(1975, 1, 1), D(1994, 12, 31), D(2020, 6, 30), QString()},
    };
    for (const auto& c : cases)
    {
        FDeposit.SetStartDate(c.Start);
        FDeposit.SetEndDate(c.End);
        FDeposit.SetDepositDate(c.DepositDate);
        EXPECT_EQ(FDeposit.ErrorMsg(), c.Message)
            << DateToStr(c.Start).toStdString() << " .. " << DateToStr(c.End).toStdString();
        EXPECT_EQ(FDeposit.HasErrors(), !c.Message.isEmpty());
        if (!c.Message.isEmpty())
        {
            // A faulty deposit credits and costs nothing.
            EXPECT_EQ(FDeposit.InterstOnDeposit(), 0);
            EXPECT_EQ(FDeposit.DepositYOS(), TFedDurRec::Zero());
            EXPECT_EQ(FDeposit.DepositNeededAtRetire(), Currency(1000));
        }
    }
    // An inactive deposit is never in error, and has no results.
    FDeposit.SetStartDate(0);
    FDeposit.SetActive(false);
    EXPECT_FALSE(FDeposit.HasErrors());
    EXPECT_EQ(FDeposit.InterstOnDeposit(), 0);
}

TEST_F(FedDepositTest, ServiceCreditByPlanPaymentAndThe1989Cutoff)
{
    const struct
    {
        bool FERS;
        TDateTime Start, End;
        bool Made;
        TFedDepositCalcMode Mode;
        double Qualifying, Crediting;
        bool Penalty;
    } cases[] = {
        // CSRS: the whole period qualifies; it credits once paid.
        {false, D(1987, 1, 1), D(1990, 12, 31), true, fdcmNormal, 4.0, 4.0, false},
        {false, D(1987, 1, 1), D(1990, 12, 31), false, fdcmNormal, 4.0, 0.0, true},
        {false, D(1987, 1, 1), D(1990, 12, 31), true, fdcmNeverCalc, 4.0, 0.0, true},
        // FERS: only the service before 1989 counts, and only when paid.
        {true, D(1987, 1, 1), D(1990, 12, 31), true, fdcmNormal, 2.0, 2.0, false},
        {true, D(1987, 7, 1), D(1990, 12, 31), false, fdcmAlwaysCalc, 1.5, 1.5, false},
        {true, D(1987, 1, 1), D(1988, 12, 31), true, fdcmNormal, 2.0, 2.0, false},
        {true, D(1989, 1, 1), D(1990, 12, 31), true, fdcmNormal, 0.0, 0.0, false},
        {true, D(1987, 1, 1), D(1990, 12, 31), false, fdcmNormal, 0.0, 0.0, true},
    };
    for (const auto& c : cases)
    {
        FOwner.FERS = c.FERS;
        FDeposit.SetStartDate(c.Start);
        FDeposit.SetEndDate(c.End);
        FDeposit.SetDepositMade(c.Made);
        FDeposit.SetCalcMode(c.Mode);
        FDeposit.MarkDirty();   // the plan is the owner's: it marks its parts
        EXPECT_DOUBLE_EQ(FDeposit.QualifingYOS(), c.Qualifying)
            << c.FERS << DateToStr(c.Start).toStdString() << c.Made << c.Mode;
        EXPECT_DOUBLE_EQ(FDeposit.CreditingYOS(), c.Crediting)
            << c.FERS << DateToStr(c.Start).toStdString() << c.Made << c.Mode;
        EXPECT_EQ(FDeposit.CalcPenalty(), c.Penalty) << c.Made << c.Mode;
    }
}

TEST_F(FedDepositTest, InactiveDepositCreditsNothingEvenWhenPaid)
{
    FDeposit.SetDepositMade(true);
    FDeposit.SetActive(false);
    FOwner.FERS = true;
    FDeposit.SetStartDate(D(1987, 1, 1));
    FDeposit.SetEndDate(D(1990, 12, 31));
    EXPECT_EQ(FDeposit.QualifingYOS(), 0);
    EXPECT_EQ(FDeposit.CreditingYOS(), 0);
    EXPECT_EQ(FDeposit.DepositNeededAtRetire(), Currency(1000));
}

TEST_F(FedDepositTest, FieldTableStoresInputsAndShowsResults)
{
    const auto& fields = TFedDeposit::Fields();
    TFedDeposit copy(&FOwner);
    for (const auto& name : {u"Active"_s, u"StartDate"_s, u"EndDate"_s, u"InitialAmount"_s, u"DepositDate"_s})
        ASSERT_TRUE(fields.Field(name).Set(&copy, fields.Field(name).Get(&FDeposit))) << name.toStdString();
    EXPECT_EQ(copy.DepositNeededAtRetire(), Currency(7391.24));
    EXPECT_TRUE(fields.Set(copy, u"RORMethod"_s, TFieldValue::Enum(fdrmCustom)));
    EXPECT_EQ(copy.RORMethod(), fdrmCustom);
    EXPECT_EQ(fields.Get(copy, u"DepositYOS"_s).ToString(), u"2y 0m 0d"_s);
    EXPECT_TRUE(fields.Field(u"TotalDeposit"_s).ReadOnly());
    EXPECT_TRUE(fields.Field(u"DepositNeededAtRetire"_s).Column().isEmpty());
}

// ------------------------------------------------------------ redeposits

class FedRedepositTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FRedeposit.SetActive(true);
        FRedeposit.SetStartDate(D(1985, 1, 1));
        FRedeposit.SetEndDate(D(1990, 6, 29));
        FRedeposit.SetRefundDate(D(1990, 6, 30));
        FRedeposit.SetInitialAmount(1000);
    }

    TDepositOwner FOwner;
    TFedRedeposit FRedeposit{&FOwner};
};

TEST_F(FedRedepositTest, InterestRunsFromTheRefundToRetirementWhenNoDepositDate)
{
    EXPECT_FALSE(FRedeposit.HasErrors()) << FRedeposit.ErrorMsg().toStdString();
    EXPECT_EQ(FRedeposit.InterestStartDate(), D(1990, 6, 30));
    EXPECT_EQ(FRedeposit.InterestEndDate(), D(2020, 6, 30));
    EXPECT_NEAR(FRedeposit.InterstOnDeposit(), 2895.68, 0.001);
    // Unpaid under CSRS at 60: owed with interest, reduced by the factor.
    EXPECT_EQ(FRedeposit.RedepositNeededAtRetire(), Currency(3895.68));
    EXPECT_EQ(FRedeposit.CSRSPresentValueFactor(), Currency(249.4));
}

TEST_F(FedRedepositTest, FactorIsOutOfRangeBeyondTheTableAndAbsentWhenPaidOrFERS)
{
    const struct
    {
        bool FERS;
        int Age;
        bool Made;
        double Factor;
        bool Owed;
    } cases[] = {
        {false, 39, false, -1, true}, {false, 91, false, -1, true}, {false, 40, false, 378.1, true},
        {false, 62, true, 0, false},  {true, 62, false, 0, false},
    };
    for (const auto& c : cases)
    {
        FOwner.FERS = c.FERS;
        FOwner.RetireAge = c.Age;
        FRedeposit.SetDepositMade(c.Made);
        FRedeposit.MarkDirty();
        EXPECT_EQ(FRedeposit.CSRSPresentValueFactor(), Currency(c.Factor)) << c.FERS << c.Age << c.Made;
        EXPECT_EQ(FRedeposit.RedepositNeededAtRetire() > Currency(), c.Owed) << c.FERS << c.Age << c.Made;
    }
}

TEST_F(FedRedepositTest, ServiceEndingAfterFebruary1991QualifiesOnlyToTheCutoffUnderCSRS)
{
    FOwner.Employment = D(2000, 1, 1);
    FRedeposit.SetStartDate(D(1990, 1, 1));
    FRedeposit.SetEndDate(D(1992, 12, 31));
    FRedeposit.SetRefundDate(D(1993, 1, 15));
    FRedeposit.SetDepositMade(true);
    EXPECT_DOUBLE_EQ(FRedeposit.QualifingYOS(), 1.1667);   // 14 months
    EXPECT_DOUBLE_EQ(FRedeposit.CreditingYOS(), 3.0);
    FOwner.FERS = true;
    FRedeposit.MarkDirty();
    EXPECT_DOUBLE_EQ(FRedeposit.QualifingYOS(), 3.0);
    EXPECT_DOUBLE_EQ(FRedeposit.CreditingYOS(), 3.0);
}

TEST_F(FedRedepositTest, RefundDateRules)
{
    const struct
    {
        TDateTime Refund;
        QString Message;
    } cases[] = {
        {0, u"The Refund Date must be entered."_s},
        {D(1990, 6, 28), u"The Refund Date must be on/after End Date."_s},
        {D(2020, 6, 30), u"The Refund Date must be before the retirement date (6/30/2020)."_s},
        {D(1990, 6, 29), QString()},
    };
    for (const auto& c : cases)
    {
        FRedeposit.SetRefundDate(c.Refund);
        EXPECT_EQ(FRedeposit.ErrorMsg(), c.Message) << DateToStr(c.Refund).toStdString();
    }
    // The base rules come first.
    FRedeposit.SetRefundDate(0);
    FRedeposit.SetEndDate(0);
    EXPECT_EQ(FRedeposit.ErrorMsg(), u"The End Date must be entered."_s);
}

TEST_F(FedRedepositTest, AssignCopiesTheInputsAndTheRefundDate)
{
    FRedeposit.SetDepositMade(true);
    FRedeposit.SetRORMethod(fdrmCustom);
    FRedeposit.SetCustomROR(6);
    TDepositOwner other;
    TFedRedeposit copy(&other);
    copy.Assign(FRedeposit);
    EXPECT_EQ(other.Changes, 0);
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.StartDate(), D(1985, 1, 1));
    EXPECT_EQ(copy.EndDate(), D(1990, 6, 29));
    EXPECT_EQ(copy.RefundDate(), D(1990, 6, 30));
    EXPECT_EQ(copy.InitialAmount(), Currency(1000));
    EXPECT_TRUE(copy.DepositMade());
    EXPECT_EQ(copy.RORMethod(), fdrmCustom);
    EXPECT_DOUBLE_EQ(copy.CustomROR(), 6);
    EXPECT_NEAR(copy.InterstOnDeposit(), FRedeposit.InterstOnDeposit(), 0.001);
}

// ------------------------------------------------------------ CSRS offset

TEST(CSRSOffset, TheSmallerOfTheTwoMethods)
{
    TDepositOwner owner;
    owner.Offset = true;
    TCSRSOffset offset(&owner);
    offset.SetSSAge62(2000);
    offset.SetOffsetSSAge62(1800);
    const struct
    {
        double Years;
        int Whole;
        double Method2, Offset;
    } cases[] = {
        {10, 10, 500, 200}, {10.5, 10, 500, 200}, {11.5, 12, 600, 200}, {3.4, 3, 150, 150}, {0, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        owner.OffsetYears = c.Years;
        EXPECT_EQ(offset.OffsetSSYears(), c.Whole) << c.Years;
        EXPECT_EQ(offset.Method1Result(), Currency(200));
        EXPECT_EQ(offset.Method2Result(), Currency(c.Method2)) << c.Years;
        EXPECT_EQ(offset.OffsetValue(), Currency(c.Offset)) << c.Years;
    }
    // Social Security higher without the offset service: no reduction.
    offset.SetOffsetSSAge62(2100);
    owner.OffsetYears = 10;
    EXPECT_EQ(offset.Method1Result(), Currency());
    EXPECT_EQ(offset.OffsetValue(), Currency());
}

TEST(CSRSOffset, Description)
{
    TDepositOwner owner;
    TCSRSOffset offset(&owner);
    offset.SetSSAge62(2000);
    offset.SetOffsetSSAge62(1800);
    owner.OffsetYears = 10;
    EXPECT_EQ(offset.Descrip(), u"Not applicable."_s);
    owner.Offset = true;
    owner.RetireAge = 60;
    EXPECT_EQ(offset.Descrip(), u"Starting at age 62 the CSRS annuity will be reduced by $200 per month."_s);
    owner.RetireAge = 62;
    offset.SetOffsetSSAge62(Currency(765.5));
    owner.OffsetYears = 40;
    EXPECT_EQ(offset.Descrip(), u"Starting at retirement the CSRS annuity will be reduced by $1,235 per month."_s);
    owner.OffsetYears = 0;
    EXPECT_EQ(offset.Descrip(), u"No offset was calculated for this illustration."_s);
}

// ------------------------------------------------------------ annual leave

class TLeavePerson : public TFedAnnualLeavePerson
{
public:
    int Paychecks = 26;
    Currency Paycheck = 2000;
    double Raise = 1.1;
    int PaychecksPerYear() const override { return Paychecks; }
    Currency PaycheckAmount() const override { return Paycheck; }
    Currency RaisedToRetirement(Currency aAmount) const override { return Currency(aAmount.ToDouble() * Raise); }
};

TEST(FedAnnualLeave, HoursAtTheRateCarriedToRetirement)
{
    TLeavePerson person;
    TFedAnnualLeave leave(&person);
    leave.SetHoursAtRetire(240);
    EXPECT_EQ(leave.CurrHourlyRate(), Currency(25));    // 26 x 2,000 / 2,080
    EXPECT_EQ(leave.RetireAnnualLeave(), Currency());   // not active
    EXPECT_EQ(leave.RetireHourlyRate(), Currency());
    leave.SetActive(true);
    EXPECT_EQ(leave.RetireHourlyRate(), Currency(27.5));
    EXPECT_EQ(leave.RetireAnnualLeave(), Currency(6600));

    // The automatic rate follows the person's pay without being told.
    person.Paychecks = 24;
    person.Paycheck = Currency(2500.5);
    EXPECT_EQ(leave.CurrHourlyRate(), Currency(28.85));   // 60,012 / 2,080 = 28.851
    person.Paychecks = 0;
    EXPECT_EQ(leave.CurrHourlyRate(), Currency());
    EXPECT_EQ(leave.RetireAnnualLeave(), Currency());

    // A manual rate stays as entered.
    leave.SetHourlyMethod(fhrmManual);
    leave.SetCurrHourlyRate(Currency(40));
    person.Paychecks = 26;
    EXPECT_EQ(leave.CurrHourlyRate(), Currency(40));
    EXPECT_EQ(leave.RetireAnnualLeave(), Currency(10560));   // 240 x 44.00
}

TEST(FedAnnualLeave, AssignCopiesTheInputsAndRecomputesForItsPerson)
{
    TLeavePerson person, other;
    other.Paycheck = 4160;   // 26 x 4,160 / 2,080 = 52
    other.Raise = 1;
    TFedAnnualLeave leave(&person), copy(&other);
    leave.SetActive(true);
    leave.SetHoursAtRetire(100);
    EXPECT_EQ(leave.CurrHourlyRate(), Currency(25));
    copy.Assign(leave);
    EXPECT_TRUE(copy.Active());
    EXPECT_EQ(copy.HoursAtRetire(), 100);
    EXPECT_EQ(copy.CurrHourlyRate(), Currency(52));
    EXPECT_EQ(copy.RetireAnnualLeave(), Currency(5200));
    const auto& fields = TFedAnnualLeave::Fields();
    EXPECT_EQ(fields.Get(copy, u"RetireAnnualLeave"_s).ToMoney(), Currency(5200));
    EXPECT_TRUE(fields.Set(copy, u"HoursAtRetire"_s, TFieldValue::Int(10)));
    EXPECT_EQ(copy.RetireAnnualLeave(), Currency(520));
}

}   // namespace
