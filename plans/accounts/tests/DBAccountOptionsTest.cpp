// The defined-benefit account with its evaluator and options: a plan read
// from its definition text, attached to a person retiring early, gives the
// penalty, the primary option and a survivor option from the table.
#include "plans/accounts/DBAccount.h"

#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/rules/LifeExpectancy.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/library/PensionFactory.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/PensionPlan.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Normal retirement at 65 with 5 YOS, early from 55 with 10 YOS, 0.25 % a
// month for up to 60 months, 0.5 % beyond; a 100 % survivor option by
// table.
const char* const DBAccountOptionsPlanText = R"(
[Main]
PlanType=1
PlanName=Harbor Town Employees Plan
PlanCategory=0
[Crediting]
VERSION=1
[CreditingMethod_0]
Years=3
MaxPercent=100
Method=3
Count=1
[CreditingMethod_0A]
Year=99
Crediting=2
[NormalRequire]
Count=1
[NormalRequire0]
Age=65
YOS=5
[EarlyRequire]
Count=1
[EarlyRequire0]
Age=55
YOS=10
[EarlyPenalty]
Method=2
Count=2
[EarlyPenalty0]
Months=60
Penalty=0.25
[EarlyPenalty1]
Months=120
Penalty=0.5
[Options]
Count=1
[PrimaryOption]
Name=Single Life
[Option1]
Name=Joint 100%
SpousePercent=100
ClientPercent=0
VERSION=1
OptionRequiresSpouseDOB=1
ClientAges=55,65
SpouseAges=50,65
OptionValues55=85,90
OptionValues65=80,86
)";

class DBAccountOptionsTest : public ::testing::Test
{
protected:
    DBAccountOptionsTest() : Clock(EncodeDate(2026, 6, 15)), Client(&Mgr, &Life, csClient)
    {
        Client.SetDOB(EncodeDate(1975, 5, 20));
        Client.SetDOE(EncodeDate(2003, 1, 1));
        Client.SetSpousesDOB(EncodeDate(1977, 2, 3));
        Client.SetRetireAgeInt(59);
        Client.SetRetireMonth(6);
        TMemIniFile text;
        text.SetText(QString::fromLatin1(DBAccountOptionsPlanText));
        TPensionFactory factory;
        Act.SetPlan(factory.CreatePension(501, text));
        Act.Initialize();
        Act.SetFASMethod(fasmManual);
        Act.SetFASManual(Currency(80000));
    }

    TFixedClock Clock;
    TLifeExpectancyValues Life;
    TRetireActMgr Mgr;
    TRetirePerson Client;
    TDBAccount Act{&Mgr, &Client};
};

TEST_F(DBAccountOptionsTest, EarlyRetirementReducesThePrimaryAndTheSurvivorOption)
{
    Act.Calculate();
    TDBEarlyRetire& early = Act.EarlyRetire();
    const double retireAge = Act.RetirePenaltyAge();
    const int months = static_cast<int>(std::ceil((65 - retireAge) * 12 - 1e-9));
    ASSERT_GT(months, 60);
    EXPECT_TRUE(early.IsEarly());
    EXPECT_TRUE(early.RetireAllowed());
    EXPECT_EQ(early.MonthsEarly(), months);
    EXPECT_NEAR(early.PenaltyPercent(), 60 * 0.25 + (months - 60) * 0.5, 1e-9);

    const Currency prePenalty = Act.PrePenaltyValue();
    ASSERT_GT(prePenalty, Currency());
    EXPECT_EQ(early.PenaltyValue(), Currency(prePenalty.ToDouble() * early.PenaltyPercent() / 100));

    TDBActBaseOptions& options = Act.Options();
    ASSERT_EQ(options.Count(), 2);
    const Currency primary = options[0]->MonthlyValue();
    EXPECT_EQ(primary, Currency(std::round((prePenalty - early.PenaltyValue()).ToDouble() / 12 * 100) / 100));

    auto* joint = dynamic_cast<TDBActOption*>(options[1]);
    ASSERT_NE(joint, nullptr);
    TDBOptionTableWarningMsgType msg;
    int clientAge = 0;
    int spouseAge = 0;
    const double fraction = joint->Plan().GetOptionTablePercent(static_cast<float>(Act.SurvivorBenefitClientAge()),
                                                                static_cast<float>(Act.SurvivorBenefitSpouseAge()), msg,
                                                                clientAge, spouseAge);
    EXPECT_EQ(msg, dbotwmNone);
    EXPECT_TRUE(joint->Visible());
    EXPECT_EQ(joint->MonthlyValue(), Currency(std::round(primary.ToDouble() * fraction * 100) / 100));
    EXPECT_EQ(joint->SpouseValue(), joint->MonthlyValue());
}

TEST_F(DBAccountOptionsTest, RetirementBeforeTheEarlyAgeIsRefusedWithANote)
{
    Client.SetRetireAgeInt(54);
    Act.Calculate();
    EXPECT_FALSE(Act.EarlyRetire().RetireAllowed());
    EXPECT_EQ(Act.Options()[0]->MonthlyValue(), Currency());
    EXPECT_FALSE(Act.Options()[1]->Visible());
    EXPECT_TRUE(Act.HasNotation(RETIREMENT_EARLIER_THAN_ALLOWED));
}

}   // namespace
