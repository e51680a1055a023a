// The value of a defined-benefit pension in money: the month growth
// factors, the balance search against the present value of the payments,
// and the totals, balances, notes and printed persons of the gap reports'
// household on its test plan without a COLA (2 % a year of 80,000 less
// 0.5 % a month before 65: a level payment).
#include "gap/DBPlanValue.h"

#include "DBSpousePlan.h"
#include "GapReportTestSupport.h"

#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "engine/needs/NeedsRegistration.h"
#include "gap/DBOptionValues.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/PensionMonthlyValues.h"
#include "platform/report/ReportPipeline.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// aCount months of aDays days paying aPayment each.
void LevelMonths(TPensionMonthlyValuesList& aMonths, int aCount, int aDays, bool aLeap, Currency aPayment)
{
    for (int i = 0; i < aCount; ++i)
        aMonths.Add(aDays, aLeap, EncodeDate(2030, 1, 1) + 30 * i, 62 + i / 12.0, 0, aPayment);
}

TEST(DBPlanValueNeeded, TheMonthFactorGrowsADayCountOnItsYearLength)
{
    struct Case
    {
        double Rate;
        int Year, Days;
        double Factor;
    };
    for (const Case& c : {Case{5, 366, 31, std::pow(1.05, 31.0 / 366)}, Case{5, 365, 31, std::pow(1.05, 31.0 / 365)},
                          Case{3, 365, 28, std::pow(1.03, 28.0 / 365)}, Case{4, 365, 365, 1.04}})
        EXPECT_NEAR(DBPlanValueMonthFactor(c.Rate, c.Year, c.Days), c.Factor, 1e-12) << c.Year << " " << c.Days;
}

TEST(DBPlanValueNeeded, TheBalanceIsThePresentValueOfThePaymentsAfterTheFirstToTheCent)
{
    struct Case
    {
        double Rate;
        int Months, Days;
        bool Leap;
    };
    for (const Case& c : {Case{3, 120, 30, false}, Case{5, 240, 31, true}, Case{4, 2, 31, true}})
    {
        SCOPED_TRACE(c.Months);
        TPensionMonthlyValuesList months;
        const Currency payment(1000);
        LevelMonths(months, c.Months, c.Days, c.Leap, payment);
        const Currency total = payment * c.Months;
        const Currency needed = DBPlanValueNeeded(c.Rate, c.Months - 1, total, months);
        // Payments 1..n-1 discounted month by month.
        const double f = DBPlanValueMonthFactor(c.Rate, c.Leap ? 366 : 365, c.Days);
        double pv = 0;
        for (int m = 1; m < c.Months; ++m)
            pv += 1000 / std::pow(f, m);
        EXPECT_NEAR(needed.ToDouble(), pv, 0.01 * c.Months);
        // The upper bound of the search: it lasts, a cent less does not.
        auto left = [&](double aStart) {
            double b = aStart;
            for (int m = 1; m < c.Months; ++m)
                b = std::round(b * f * 100) / 100 - 1000;
            return b;
        };
        EXPECT_GE(left(needed.ToDouble()), -1e-9);
        EXPECT_LT(left(needed.ToDouble() - 0.02), 0);
    }
}

TEST(DBPlanValueNeeded, NothingIsNeededWhenTheStartingBalanceIsNotDrawnOn)
{
    TPensionMonthlyValuesList months;
    LevelMonths(months, 12, 30, false, Currency());
    EXPECT_EQ(DBPlanValueNeeded(4, 11, Currency(), months), Currency());
    TPensionMonthlyValuesList one;
    LevelMonths(one, 1, 30, false, Currency(900));
    EXPECT_EQ(DBPlanValueNeeded(4, 0, Currency(900), one), Currency()) << "the first payment needs no balance";
}

QString LevelPlanText()
{
    return DBAccountPlanText().replace(u"[COLAReqs]\r\nMethod=2"_s, u"[COLAReqs]\r\nMethod=0"_s);
}

class DBPlanValueCase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FCalcs = std::make_unique<TRetireCalcs>(false);
        FAct = GapDBHousehold(*FCalcs, LevelPlanText());
        FCalcs->Client()->SetFirstName(u"Ann"_s);
        FCalcs->Calculate();
        FDM = std::make_unique<TdmDBCalcDBPlanValue>(FCalcs.get());
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> FCalcs;
    TDBAccount* FAct = nullptr;
    std::unique_ptr<TdmDBCalcDBPlanValue> FDM;
};

TEST_F(DBPlanValueCase, TheTotalsCountTheLevelPaymentsToEachAgeAndTheBalancesFallWithTheRate)
{
    ASSERT_TRUE(DBPlanValueAvailable(FCalcs->Client()));
    FDM->UpdateCalcs(csClient);
    EXPECT_EQ(FDM->Title(), u"Projected Distributions from Your Lakeside"_s);
    EXPECT_EQ(FDM->RetireDistCaption(), u"The Value of Your Lakeside Account at Retirement"_s);
    EXPECT_TRUE(FDM->ActBalanceNote().contains(u"income from your Lakeside account"_s));
    EXPECT_EQ(FDM->GetRORCaption(0), u"3%"_s);
    EXPECT_EQ(FDM->GetRORCaption(2), u"5%"_s);
    EXPECT_EQ(FDM->GetLifeExpectCaption(0), u"80y"_s);
    EXPECT_EQ(FDM->GetLifeExpectCaption(2), u"90y"_s);
    // 36 months early at 62: 18 % off 2 % x 25 years x 80,000.
    const double monthly = FAct->ActiveOption()->MonthlyValue().ToDouble();
    EXPECT_NEAR(monthly, 40000 * 0.82 / 12, 0.01);
    // From June 2028 to the month the person reaches 80, 90 and 100.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(i);
        const double payments = FDM->TotalDist(i).ToDouble() / monthly;
        EXPECT_NEAR(payments, 216 + 60 * i, 1.01) << "18 years of payments, then 5 and 10 more";
        EXPECT_EQ(FDM->GetTotalDistCaption(i), FormatCurrencyText(FDM->TotalDist(i).ToDouble(), 0));
        for (int j = 0; j < 3; ++j)
        {
            EXPECT_GT(FDM->Balance(i, j), Currency());
            EXPECT_LT(FDM->Balance(i, j), FDM->TotalDist(i)) << "a rate of return needs less than the total";
            if (j > 0)
                EXPECT_LT(FDM->Balance(i, j), FDM->Balance(i, j - 1));
            if (i > 0)
                EXPECT_GT(FDM->Balance(i, j), FDM->Balance(i - 1, j));
        }
    }
    EXPECT_EQ(FDM->Notes(), u"The selected option does not have a survivor benefit income."_s);
}

TEST_F(DBPlanValueCase, TheNotesFollowTheElectedOption)
{
    struct Case
    {
        int Option;
        QString Notes;
    };
    for (const Case& c :
         {Case{0, u"The selected option does not have a survivor benefit income."_s},
          Case{1, u"This analysis does not include the benefits your designated beneficiary may receive if you "
                  "predecease them. If your designated beneficiary predeceases you, your calculated distributions "
                  "will be lower."_s}})
    {
        FAct->SetActiveOptionIdx(c.Option);
        FDM->UpdateCalcs(csClient);
        EXPECT_EQ(FDM->Notes(), c.Notes) << c.Option;
    }
}

TEST_F(DBPlanValueCase, PrintingLeavesOutAPersonWithoutAPayingPlan)
{
    FDM->PreparePrint();
    EXPECT_EQ(FDM->PrintPersons(), std::vector<TClientSpouse>{csClient}) << "the spouse has no DB plan";
    TppJITPipeline& p = FDM->plDBRetireActValue();
    EXPECT_EQ(p.RecordCount(), 1);
    p.First();
    EXPECT_EQ(p.GetFieldValue(u"Name"_s).toString(), u"Ann"_s);
    EXPECT_EQ(p.GetFieldValue(u"title"_s).toString(), FDM->Title());
    FDM->UpdateCalcs(csClient);
    // Digit: added-years column; letter: rate.
    EXPECT_EQ(p.GetFieldValue(u"RetireBalance2C"_s).toString(), FDM->GetBalanceCaption(1, 2));
    EXPECT_EQ(p.GetFieldValue(u"TotalDistB"_s).toString(), FDM->GetTotalDistCaption(1));
    EXPECT_FALSE(p.GetFieldValue(u"NoSuchField"_s).isValid());
    p.Next();
    EXPECT_FALSE(p.GetFieldValue(u"Title"_s).isValid());

    // An elected option without income is not printed either.
    FAct->SetFASManual(Currency());
    FCalcs->Calculate();
    EXPECT_FALSE(DBPlanValueAvailable(FCalcs->Client()));
    FDM->PreparePrint();
    EXPECT_TRUE(FDM->PrintPersons().empty());
}

TEST_F(DBPlanValueCase, ClientAndSpouseWithPlansPrintTwoRecordsWithTheirOwnTexts)
{
    ASSERT_NE(GapGiveSpouseDBPlan(*FCalcs, DBAccountPlanText().replace(u"PlanShortName=Lakeside"_s, u"PlanShortName=Harbor"_s)), nullptr);
    FDM->PreparePrint();
    ASSERT_EQ(FDM->PrintPersons(), (std::vector<TClientSpouse>{csClient, csSpouse}));
    TppJITPipeline& p = FDM->plDBRetireActValue();
    p.First();
    const QString first = p.GetFieldValue(u"Title"_s).toString();
    const QString firstTotal = p.GetFieldValue(u"TotalDistA"_s).toString();
    p.Next();
    EXPECT_EQ(first, u"Projected Distributions from Your Lakeside"_s);
    EXPECT_EQ(p.GetFieldValue(u"Title"_s).toString(), u"Projected Distributions from Your Harbor"_s);
    EXPECT_NE(p.GetFieldValue(u"TotalDistA"_s).toString(), firstTotal);
    EXPECT_EQ(p.GetFieldValue(u"Name"_s).toString(), u"Spouse"_s);
}

}   // namespace
