// The option dialogs' decisions: the stored need method, the need summary,
// the Social Security clamps and enabling, the raise month or check number,
// and the employer-contribution wording.
#include "gap/QGOptionValues.h"

#include <gtest/gtest.h>

namespace {

TEST(IncomeNeedValues, StoredMethodAndGroups)
{
    struct Case
    {
        int Stored;
        TRetireIncomeTaxNeutralMethod Method;
    };
    for (const Case c : {Case{0, ritnmPercent}, Case{1, ritnmDollar}, Case{5, ritnmPercent}, Case{-1, ritnmPercent}})
    {
        TIncomeNeedValues need;
        need.SetMethodFromField(c.Stored);
        EXPECT_EQ(need.NeedMethod(), c.Method) << c.Stored;
    }
    TIncomeNeedValues need;
    EXPECT_EQ(need.VisibleGroup(false), TIncomeNeedValues::vgNone);
    EXPECT_EQ(need.VisibleGroup(true), TIncomeNeedValues::vgPercent);
    need.SetNeedMethod(ritnmDollar);
    EXPECT_EQ(need.VisibleGroup(true), TIncomeNeedValues::vgDollar);
}

TEST(IncomeNeedValues, DisplayText)
{
    TIncomeNeedValues need;
    need.PercentFirst = 80;
    need.PercentBoth = 70.4;
    need.PercentSurvivor = 60;
    need.DollarFirst = 4000;
    need.DollarBoth = 3500.4;
    need.DollarSurvivor = 12500;
    EXPECT_EQ(need.DisplayText(false), "N/A");
    EXPECT_EQ(need.DisplayText(true), "80%/70%/60%");
    need.SetNeedMethod(ritnmDollar);
    EXPECT_EQ(need.DisplayText(true), "$4,000/$3,500/$12,500");
}

TEST(SSCalcMethodValues, SettersClamp)
{
    TSSCalcMethodValues v;
    struct Case
    {
        int Given, Method, Years, WEPYears;
    };
    const Case cases[] = {{0, 0, 35, 30}, {2, 2, 35, 30}, {3, 0, 36, 31}, {-1, 0, 9, 19}, {1, 1, 10, 20}, {1, 1, 34, 29}};
    for (const Case& c : cases)
    {
        v.SetValueMethodID(c.Given);
        EXPECT_EQ(v.ValueMethodID(), c.Method) << c.Given;
        v.SetIncomeYearsID(c.Years);
        v.SetSubstantialEarningYearsID(c.WEPYears);
        EXPECT_EQ(v.IncomeYearsID(), c.Years >= 10 && c.Years <= 35 ? c.Years : 35);
        EXPECT_EQ(v.SubstantialEarningYearsID(), c.WEPYears >= 20 && c.WEPYears <= 30 ? c.WEPYears : 30);
    }
    v.SetCalculatedPercent(84.6);
    EXPECT_EQ(v.CalculatedPercent(), 85);
    EXPECT_EQ(v.ValueMethodText(), "Enter Value at Retirement");
}

TEST(SSCalcMethodValues, Enabling)
{
    TSSCalcMethodValues v;
    TSSCalcMethodEnabling e = v.Enabling();
    EXPECT_FALSE(e.IncludeSurvivorVisible);
    EXPECT_TRUE(e.IncomeYearsEnabled && e.WEPEnabled && e.CalculatedPercentEnabled && e.UseMinimumRaiseVisible);
    EXPECT_FALSE(e.SubstantialYearsEnabled || e.MaxRetireCOLAEnabled || e.MinimumAnnualRaiseVisible);
    v.SubjectToWEP = true;
    v.HasSpouse = true;
    v.HasMaxRetireCOLA = true;
    v.UseMinimumRaise = true;
    e = v.Enabling();
    EXPECT_TRUE(e.IncludeSurvivorVisible && e.SubstantialYearsEnabled && e.MaxRetireCOLAEnabled &&
                e.MinimumAnnualRaiseVisible);
    // Entered values leave the calculation options off; the COLA limit
    // stays with its own check box.
    v.SetValueMethodID(ssvmManualToday);
    e = v.Enabling();
    EXPECT_FALSE(e.IncomeYearsEnabled || e.WEPEnabled || e.CalculatedPercentEnabled || e.SubstantialYearsEnabled ||
                 e.UseMinimumRaiseVisible || e.MinimumAnnualRaiseVisible);
    EXPECT_TRUE(e.MaxRetireCOLAEnabled);
}

TEST(RaiseCheckValues, MonthOrCheckNumber)
{
    struct Case
    {
        int PayPerYear, Stored;
        bool Month;
        int Shown;
    };
    const Case cases[] = {{12, 14, true, 8}, {12, 3, true, 3}, {26, 14, false, 14}, {52, 0, false, 1}};
    for (const Case& c : cases)
    {
        TRaiseCheckValues v;
        v.SetPayPerYear(c.PayPerYear);
        v.SetRaiseCheckNo(c.Stored);
        EXPECT_EQ(v.ShowsMonth(), c.Month) << c.PayPerYear << ' ' << c.Stored;
        EXPECT_EQ(v.RaiseCheckNo(), c.Shown) << c.PayPerYear << ' ' << c.Stored;
        EXPECT_FALSE(v.DataChanged());
    }
}

TEST(RaiseCheckValues, FewerPaychecksLowerTheCheckNumber)
{
    TRaiseCheckValues v;
    v.SetPayPerYear(26);
    v.SetRaiseCheckNo(26);
    v.ClearDataChanged();
    v.SetPayPerYear(24);
    EXPECT_EQ(v.RaiseCheckNo(), 24);
    EXPECT_TRUE(v.DataChanged());
    v.ClearDataChanged();
    v.SetCheckNo(24);
    EXPECT_FALSE(v.DataChanged());
    v.SetCheckNo(3);
    EXPECT_TRUE(v.DataChanged());
}

TEST(ERContribValues, DisplayText)
{
    TERContribValues v;
    EXPECT_EQ(v.DisplayText(true), "The employer does not contribute to the retirement plan.");
    EXPECT_EQ(v.DisplayText(false), "None");
    v.PercentEdit = 3;
    const QString plain = v.DisplayText(false);
    EXPECT_TRUE(plain.contains("3%")) << plain.toStdString();
    EXPECT_EQ(v.DisplayText(true), "Employer Contribution: " + plain);
    // A hidden row contributes nothing, whatever its edit holds.
    v.ShowPercent = false;
    EXPECT_EQ(v.PercentContrib(), 0);
    EXPECT_EQ(v.PercentEdit, 3);
    EXPECT_EQ(v.DisplayText(false), "None");
}

}   // namespace
