// "Convert to New W-4": a person's paychecks move from a Form W-4 filed
// before 2020 to the current form and keep their federal withholding.
//
// The checks are paid in 2026 on the program's own withholding store. The
// figures are worked by hand from IRS Publication 15-T (2026), Worksheet 1A
// and its 2026 annual percentage method tables, for a single person paid
// 2,000.00 every two weeks (annual wage 52,000):
// - earlier form, no allowances, STANDARD schedule: 1,240 + 12 % x
//   (52,000 - 19,900) = 5,092 / 26 = 195.85;
// - current form without the Step 2 box: 52,000 - 8,600 = 43,400:
//   1,240 + 12 % x (43,400 - 19,900) = 4,060 / 26 = 156.15, so the same
//   withholding takes Step 4(c) extra tax of 39.70 a check;
// - current form with the box (Step 2 checkbox schedule): 2,900 + 22 % x
//   (52,000 - 33,250) = 7,025 / 26 = 270.19, more than before, so Step 4(b)
//   deductions bring it back down.
#include "paycalc/PayFedW4Convert.h"

#include "EmbeddedTaxTablesTestSupport.h"
#include "core/Config.h"
#include "core/DefaultSetup.h"
#include "core/ConfigRegistration.h"
#include "core/GapSettingsRegistration.h"
#include "core/types/Clock.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class PayFedW4Convert : public EmbeddedTaxTablesTest
{
protected:
    void SetUp() override
    {
        EmbeddedTaxTablesTest::SetUp();
        Employer.SetWithholdingTable(wtBiWeekly);
        Employer.SetPayPerYear(26);
        for (int i = 0; i < PaycheckIllustrationTypeCount; ++i)
        {
            Holders[i] = std::make_unique<TPaycheck>();
            Pays[i] = Holders[i].get();
            Pays[i]->SetEmployer(&Employer);
            Pays[i]->SetIncome(Currency(2000));
            Pays[i]->SetFedStatus(u"S"_s);
            Pays[i]->SetFedUsePre2020W4(true);
        }
    }
    void TearDown() override
    {
        for (auto& p : Holders)
            p->SetEmployer(nullptr);
    }

    TFixedClock Clock{EncodeDate(2026, 3, 2)};
    TEmployer Employer;
    std::array<std::unique_ptr<TPaycheck>, PaycheckIllustrationTypeCount> Holders;
    TPersonPaychecks Pays{};
};

TEST_F(PayFedW4Convert, WithholdingKeptOnTheCurrentForm)
{
    ASSERT_EQ(Pays[pitCurrent]->FedTaxCalc(), Currency(195.85));
    EXPECT_EQ(ConvertToNewW4(Pays, false, true), 6);
    for (TPaycheck* pay : Pays)
    {
        EXPECT_FALSE(pay->FedUsePre2020W4());
        EXPECT_FALSE(pay->FedMultipleJobs());
        EXPECT_EQ(pay->FedAddTx(), Currency(39.70));
        EXPECT_EQ(pay->FedAddDeduct(), Currency());
        EXPECT_EQ(pay->FedTaxCalc(), Currency(195.85));
    }
}

TEST_F(PayFedW4Convert, MultipleJobsBoxTakesDeductionsInstead)
{
    ConvertToNewW4(Pays, true, false);
    TPaycheck& pay = *Pays[pitCurrent];
    EXPECT_TRUE(pay.FedMultipleJobs());
    EXPECT_EQ(pay.FedAddTx(), Currency());
    EXPECT_GT(pay.FedAddDeduct(), Currency());
    EXPECT_NEAR(pay.FedTaxCalc().ToDouble(), 195.85, 0.01);
}

TEST_F(PayFedW4Convert, WhichPaychecksAreAdjusted)
{
    // Already on the current form: left as it is.
    Pays[pitProposed1]->SetFedUsePre2020W4(false);
    Pays[pitProposed1]->SetFedAddTx(Currency(5));
    // No pay subject to retirement contributions: switched, not fitted.
    Pays[pitMaximum]->SetIncome(Currency());
    Pays[pitMaximum]->SetFedAddTx(Currency(7));

    // Without the Form 1040 view the whole-year and partial-year checks are
    // switched with their other W-4 entries as they were.
    EXPECT_EQ(ConvertToNewW4(Pays, false, false), 5);
    EXPECT_EQ(LastW4ConvertScenario(false), pitProposed2);
    EXPECT_EQ(LastW4ConvertScenario(true), pitPartialYear);

    struct Expect
    {
        TPaycheckIllustrationType Scenario;
        double AddTx;
        double Withheld;
    };
    const Expect expects[] = {
        {pitCurrent, 39.70, 195.85},   {pitMaximum, 7, 7},         {pitProposed1, 5, 161.15},
        {pitProposed2, 39.70, 195.85}, {pitWholeYear, 0, 156.15}, {pitPartialYear, 0, 156.15},
    };
    for (const Expect& e : expects)
    {
        TPaycheck& pay = *Pays[e.Scenario];
        EXPECT_FALSE(pay.FedUsePre2020W4()) << e.Scenario;
        EXPECT_EQ(pay.FedAddTx(), Currency(e.AddTx)) << e.Scenario;
        EXPECT_EQ(pay.FedTaxCalc(), Currency(e.Withheld)) << e.Scenario;
    }
}

TEST_F(PayFedW4Convert, ActionOfferedOnlyForAValidPaycheckOnTheEarlierForm)
{
    TPaycheck& pay = *Pays[pitCurrent];
    struct Case
    {
        const char* Label;
        bool Valid;
        bool Projections;
        double Income;
        bool Pre2020;
        bool Offered;
    };
    const Case cases[] = {
        {"earlier form with pay", true, false, 2000, true, true},
        {"input errors", false, false, 2000, true, false},
        {"projections showing", true, true, 2000, true, false},
        {"no pay", true, false, 0, true, false},
        {"already current", true, false, 2000, false, false},
    };
    for (const Case& c : cases)
    {
        pay.SetIncome(Currency(c.Income));
        pay.SetFedUsePre2020W4(c.Pre2020);
        EXPECT_EQ(CanConvertToNewW4(pay, c.Valid, c.Projections), c.Offered) << c.Label;
    }
}

TEST(PayFedW4ConvertDefaults, FirstChoiceFollowsTheNewClientDefault)
{
    FreeConfig();
    RegisterSettingsClasses();
    EXPECT_FALSE(DefaultW4MultipleJobs()) << "without the new-client defaults";
    FreeConfig();
    RegisterSettingsClasses(GapSettingsRegistrations());
    TDefaultSetup* defaults = GetConfigAs<TDefaultSetup>(u"Default"_s);
    ASSERT_NE(defaults, nullptr);
    defaults->SetFedMultipleJobs(true);
    EXPECT_TRUE(DefaultW4MultipleJobs());
    defaults->SetFedMultipleJobs(false);
    EXPECT_FALSE(DefaultW4MultipleJobs());
    FreeConfig();
}

}   // namespace
