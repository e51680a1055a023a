// The federal annuity's early-retirement evaluator: eligibility, the annuity
// start by the start rule, and the FERS and CSRS reductions.
#include "federal/FedEarlyRetire.h"

#include "core/DateRoutines.h"
#include "core/types/Fields.h"
#include "federal/tests/FedAnnuityTestOwner.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Ineligible =
    u"Client is ineligible to retire. To retire the client must have 5 years of service at retirement."_s;

class FedEarlyRetireTest : public ::testing::Test
{
protected:
    FedEarlyRetireTest() : Early(H.Act.get(), &H.Owner)
    {
        // An annual benefit of 24,000 before any reduction: 2,000 a month.
        H.Act->SetPrePenaltyValue(Currency(24000));
    }

    TFedAnnuityHousehold H;
    TFedTestOwner& Owner = H.Owner;
    TFedEarlyRetire Early;
};

struct TStartCase
{
    const char* Name;
    TFedDistStartMethod Method;
    double SpecificAge;
    int RetireAge;
    int RetireMonth;
    double Expected;          // start age
    TDateTime ExpectedDate;   // month end
    int MonthsEarly;
    double Percent;
    double PenaltyValue;   // annual
};

// A FERS employee born 31 May 1970 (MRA 57) retiring with 10 years: the
// earliest unreduced age is 62 (5 years at 62), the early age the MRA.
TEST_F(FedEarlyRetireTest, FERSStartByMethodWithFivePercentAYearUnder62InWholeMonths)
{
    const TStartCase cases[] = {
        {"no penalty age waits for 62", fdsmNoPenaltyAge, 0, 57, 5, 62, EncodeDate(2032, 5, 31), 0, 0, 0},
        // 60 months under 62: 25 %, 500 a month off 2,000.
        {"earliest possible at 57", fdsmEarliestPossible, 0, 57, 5, 57, EncodeDate(2027, 5, 31), 60, 25, 6000},
        // 57 years 5 months: 55 whole months under 62 are 22.9167 %; the
        // monthly 458.334 goes to cents before the twelve months.
        {"earliest possible at 57 and 5 months", fdsmEarliestPossible, 0, 57, 10, 57 + 5 / 12.0,
         EncodeDate(2027, 10, 31), 55, 22.9167, 5499.96},
        {"specific age 60", fdsmSpecificAge, 60, 57, 5, 60, EncodeDate(2030, 5, 31), 24, 10, 2400},
        {"a specific age above 62 is lowered to 62", fdsmSpecificAge, 65, 57, 5, 62, EncodeDate(2032, 5, 31), 0, 0, 0},
        {"a specific age before retirement starts at retirement", fdsmSpecificAge, 50, 58, 5, 58,
         EncodeDate(2028, 5, 31), 48, 20, 4800},
    };
    Owner.Unreduced = 62;
    Owner.Early = 57;
    Owner.EarlyOption = true;
    for (const TStartCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        H.Employ(1970, 5, c.RetireAge, c.RetireMonth, 120);
        Owner.StartMethod = c.Method;
        Owner.StartAge = c.SpecificAge;
        const double age = H.Home.Client->RetireAgeDbl();
        Early.Calculate(age, 10);
        EXPECT_TRUE(Early.RetireAllowed());
        EXPECT_TRUE(Owner.AnnuityEligible);
        EXPECT_TRUE(Early.GetDescrip().isEmpty());
        // The person's retirement age is kept to four decimals.
        EXPECT_NEAR(Owner.AnnuityStartAge, c.Expected, 1e-4);
        EXPECT_EQ(Owner.AnnuityStartDate, c.ExpectedDate);
        EXPECT_EQ(Early.IsEarly(), c.MonthsEarly > 0);
        EXPECT_EQ(Early.MonthsEarly(), c.MonthsEarly);
        EXPECT_DOUBLE_EQ(Early.PenaltyPercent(), c.Percent);
        EXPECT_EQ(Early.PenaltyValue(), Currency(c.PenaltyValue));
        EXPECT_DOUBLE_EQ(Early.RetireYOS(), 10);
    }
}

TEST_F(FedEarlyRetireTest, EarliestPossibleUnderTenYearsWaitsFor62ButNeverStartsBeforeRetirement)
{
    Owner.StartMethod = fdsmEarliestPossible;
    Owner.EarlyOption = true;
    Owner.Early = 57;
    const struct
    {
        int RetireAge;
        double Expected;
    } cases[] = {{57, 62}, {64, 64}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.RetireAge);
        H.Employ(1970, 5, c.RetireAge, 5, 84);
        Owner.Unreduced = std::max(62.0, static_cast<double>(c.RetireAge));
        Early.Calculate(H.Home.Client->RetireAgeDbl(), 7);
        EXPECT_NEAR(Owner.AnnuityStartAge, c.Expected, 1e-9);
        EXPECT_FALSE(Early.IsEarly());
        EXPECT_EQ(Early.PenaltyValue(), Currency());
    }
}

// The owner gives its ages rounded to four decimals: 60 years 2 months is
// 60.1667, a hair above the exact 30/360 age at that month end.
TEST_F(FedEarlyRetireTest, RetiringAtTheRoundedUnreducedAgeIsNotEarly)
{
    H.Employ(1970, 5, 60, 7, 240);
    Owner.Unreduced = 60.1667;
    Owner.Early = 57;
    Owner.EarlyOption = true;
    Owner.StartMethod = fdsmEarliestPossible;
    Early.Calculate(60 + 2 / 12.0, 20);
    EXPECT_TRUE(Early.RetireAllowed());
    EXPECT_FALSE(Early.IsEarly());
    EXPECT_EQ(Early.MonthsEarly(), 0);
    EXPECT_EQ(Early.PenaltyPercent(), 0);
    EXPECT_EQ(Owner.AnnuityStartDate, EncodeDate(2030, 7, 31));

    // Three months before it: three months early, by whole months.
    H.Employ(1970, 5, 59, 4, 240);
    Owner.Early = 59 + 11 / 12.0;
    Early.Calculate(H.Home.Client->RetireAgeDbl(), 20);
    EXPECT_TRUE(Early.IsEarly());
    EXPECT_EQ(Early.MonthsEarly(), 3);
    // 25 months under 62: 10.41666 %.
    EXPECT_DOUBLE_EQ(Early.PenaltyPercent(), 10.4167);
}

struct TRefusedCase
{
    const char* Name;
    int PlanID;
    bool EarlyOption;
    double Unreduced;
    double Early;
    int RetireAge;
    double YOS;
    bool Eligible;
    bool Allowed;
    double StartAge;
};

TEST_F(FedEarlyRetireTest, IneligibleRetirementHasNoStartDateAndSaysWhy)
{
    const TRefusedCase cases[] = {
        {"FERS with 4.9 years", FED_PLAN_FERS, true, 62, 99, 57, 4.9, false, false, 99},
        {"FERS with exactly 5 years", FED_PLAN_FERS, true, 62, 99, 62, 5, true, true, 62},
        // CSRS before 55 with 25 years has no early option outside VERA.
        {"CSRS early without an early option", FED_PLAN_CSRS, false, 55, 53, 52, 25, true, false, 53},
        {"CSRS at the unreduced age", FED_PLAN_CSRS, false, 55, 53, 55, 30, true, true, 55},
    };
    for (const TRefusedCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        H.Employ(1970, 5, c.RetireAge, 5, static_cast<int>(c.YOS * 12));
        Owner.PlanID = c.PlanID;
        Owner.EarlyOption = c.EarlyOption;
        Owner.Unreduced = c.Unreduced;
        Owner.Early = c.Early;
        Owner.StartMethod = fdsmNoPenaltyAge;
        Early.Calculate(c.RetireAge, c.YOS);
        EXPECT_EQ(Owner.AnnuityEligible, c.Eligible);
        EXPECT_EQ(Early.RetireAllowed(), c.Allowed);
        EXPECT_NEAR(Owner.AnnuityStartAge, c.StartAge, 1e-9);
        if (c.Allowed)
        {
            EXPECT_TRUE(Early.GetDescrip().isEmpty());
            EXPECT_GT(Owner.AnnuityStartDate, 0);
        }
        else
        {
            EXPECT_EQ(Early.GetDescrip(), Ineligible);
            EXPECT_EQ(Early.Descrip(), Ineligible);
            EXPECT_EQ(Owner.AnnuityStartDate, -1);
            EXPECT_FALSE(Early.IsEarly());
            EXPECT_EQ(Early.PenaltyValue(), Currency());
        }
    }
}

struct TCSRSCase
{
    const char* Name;
    TFedRetirementType Type;
    int RetireAge;
    int RetireMonth;
    int MonthsEarly;
    double Percent;
    double PenaltyValue;
};

// CSRS reduces only a VERA retirement before 55: 2 % a year (1/6 % a
// month) counted from the retirement age, whatever the annuity's start.
TEST_F(FedEarlyRetireTest, CSRSReducesOnlyVERABefore55)
{
    const TCSRSCase cases[] = {
        // 52 years 6 months: 30 months, 5 %, 100 a month.
        {"VERA at 52 and 6 months", frtVERA, 52, 11, 30, 5, 1200},
        // 50 years 1 month: 59 months, 9.8333 %, 196.666 a month.
        {"VERA at 50 and 1 month", frtVERA, 50, 6, 59, 9.8333, 2360.04},
        {"regular retirement before 55", frtRegular, 52, 11, 0, 0, 0},
    };
    Owner.PlanID = FED_PLAN_CSRS;
    Owner.EarlyOption = true;
    Owner.Unreduced = 55;
    Owner.StartMethod = fdsmEarliestPossible;
    for (const TCSRSCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        H.Employ(1980, 5, c.RetireAge, c.RetireMonth, 300);
        Owner.Retirement = c.Type;
        const double age = H.Home.Client->RetireAgeDbl();
        Owner.Early = age;
        Early.Calculate(age, 25);
        EXPECT_TRUE(Early.RetireAllowed());
        EXPECT_TRUE(Early.IsEarly());
        EXPECT_EQ(Early.MonthsEarly(), c.MonthsEarly);
        EXPECT_DOUBLE_EQ(Early.PenaltyPercent(), c.Percent);
        EXPECT_EQ(Early.PenaltyValue(), Currency(c.PenaltyValue));
    }
}

TEST_F(FedEarlyRetireTest, MinimumRetirementAgeFollowsThePlanAndBirthYear)
{
    const struct
    {
        int PlanID;
        int BirthYear;
        double Expected;
    } cases[] = {
        {FED_PLAN_CSRS, 1975, 55},
        {FED_PLAN_CSRS_OFFSET, 1966, 55},
        {FED_PLAN_FERS, 1966, 56 + 4 / 12.0},
        {FED_PLAN_FERS, 1975, 57},
    };
    for (const auto& c : cases)
    {
        H.Employ(c.BirthYear, 5, 60, 5, 240);
        Owner.PlanID = c.PlanID;
        EXPECT_NEAR(Early.GetFedMRA(), c.Expected, 1e-12) << c.PlanID << " " << c.BirthYear;
        EXPECT_NEAR(TFedEarlyRetire::Fields().Get(Early, u"FedMRA"_s).ToDouble(), c.Expected, 1e-12);
    }
}

TEST_F(FedEarlyRetireTest, AssignCopiesTheResultsWithTheYearsAndTheReason)
{
    H.Employ(1970, 5, 57, 5, 48);
    Early.Calculate(57, 4);
    ASSERT_FALSE(Early.RetireAllowed());

    TFedTestOwner otherOwner(*H.Act);
    TFedEarlyRetire copy(H.Act.get(), &otherOwner);
    copy.Calculate(62, 30);
    ASSERT_TRUE(copy.RetireAllowed());
    copy.Assign(Early);
    EXPECT_FALSE(copy.RetireAllowed());
    EXPECT_DOUBLE_EQ(copy.RetireYOS(), 4);
    EXPECT_EQ(copy.GetDescrip(), Ineligible);
    EXPECT_EQ(copy.Owner(), &otherOwner);

    // A plain evaluator copies only the common results.
    TDBEarlyRetire plain(H.Act.get());
    copy.Assign(plain);
    EXPECT_EQ(copy.GetDescrip(), Ineligible);
    EXPECT_EQ(TFedEarlyRetire::Fields().Get(copy, u"RetireYOS"_s).ToDouble(), 4);
}

}   // namespace
