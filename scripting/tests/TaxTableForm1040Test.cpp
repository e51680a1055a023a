// Form 1040 returns on the embedded store's annual federal table (89): 2024
// wages taxed by the 2024 rate schedules and standard deductions (IRS
// Revenue Procedure 2023-34, sections 3.01 and 3.16), the self-employment tax
// on the 2024 wage base and the 2024 saver's-credit limits (Form 8880
// instructions, 2024), each worked by hand below.
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/TaxTableReaders.h"
#include "paycheck/TaxTables.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

class TFed1040StoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(TTaxTableResReader::HasResource());
        SetTaxTables(&Tables);
    }
    void TearDown() override
    {
        Calcs.reset();
        SetTaxTables(nullptr);
    }

    // A household without paychecks: the client's wages of the year.
    TFed1040Calcs& Household(const QString& aStatus, double aWages)
    {
        Calcs = std::make_unique<TFed1040Calcs>(TPaycheckCalcs{});
        Calcs->SetFedStatusAbbr(aStatus);
        Calcs->ClientAnnual().SetInclude(true);
        Calcs->ClientAnnual().SetIncome(Currency(aWages));
        return *Calcs;
    }

    TTaxTables Tables;
    std::unique_ptr<TFed1040Calcs> Calcs;
};

TEST_F(TFed1040StoreTest, A2024ReturnFollowsThe2024RateSchedules)
{
    struct Case
    {
        const char* Status;
        double Wages;
        double Taxable;
        double Tax;
        double Bracket;
    };
    const Case cases[] = {
        // 130,000 - 29,200 = 100,800: 10,852 + 22 % of (100,800 - 94,300)
        {"M", 130000, 100800, 12282, 22},
        // 60,000 - 14,600 = 45,400: 1,160 + 12 % of (45,400 - 11,600)
        {"S", 60000, 45400, 5216, 12},
        // 80,000 - 21,900 = 58,100: 1,655 + 12 % of (58,100 - 16,550)
        {"H", 80000, 58100, 6641, 12},
        // 250,000 - 14,600 = 235,400: 39,110.50 + 32 % of (235,400 - 191,950)
        {"E", 250000, 235400, 53014.50, 32},
        // 20,000 - 29,200: nothing taxable
        {"M", 20000, -9200, 0, 0},
        // 900,000 - 29,200 = 870,800: 196,669.50 + 37 % of (870,800 - 731,200)
        {"M", 900000, 870800, 248321.50, 37},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Status << ' ' << c.Wages);
        TFed1040Return& ret = Household(QString::fromLatin1(c.Status), c.Wages).Current();
        EXPECT_EQ(ret.NetTaxable(), Currency(c.Taxable));
        EXPECT_EQ(ret.TaxDue(), Currency(c.Tax));
        EXPECT_DOUBLE_EQ(ret.MarginalTaxBracket(), c.Bracket);
        EXPECT_EQ(ret.Refund(), -Currency(c.Tax));
    }
    EXPECT_EQ(Household(u"m"_s, 0).FedStatusName(), u"Married, Joint"_s);
}

TEST_F(TFed1040StoreTest, SelfEmploymentTaxAndSaversCreditOfThe2024Return)
{
    // Single, 160,000 of wages and 20,000 of business income: 165,400
    // taxable, 17,168.50 + 24 % of (165,400 - 100,525) = 32,738.50; then
    // 12.4 % of (168,600 - 160,000) + 2.9 % of 20,000 = 1,646.40.
    TFed1040Calcs& business = Household(u"S"_s, 160000);
    business.AddIncome().SetBusiness(Currency(20000));
    EXPECT_EQ(business.Current().TaxDue(), Currency(32738.50 + 1646.40));

    // Married, 48,000 of wages less a 2,000 IRA deduction: AGI 46,000, the
    // 2024 limit of the 50 % rate (the 2023 limit was 43,500).
    TFed1040Calcs& saver = Household(u"M"_s, 48000);
    saver.AdjIncome().SetIRA(Currency(2000));
    EXPECT_EQ(saver.Current().QualifiedPlanSavingsCredit(), Currency(1000));
    // 16,800 taxable: 1,680.00 of tax; the credit is cut to it.
    EXPECT_EQ(saver.Current().TaxDue(), Currency(1680));
    EXPECT_EQ(saver.Current().TaxCreditCalc(), Currency(1000));
    saver.SetTaxCreditLimited(Currency(1000));
    EXPECT_EQ(saver.Current().TaxCreditCalc(), Currency(1680));
}

}   // namespace
