// The employee contribution model: the tier lookups by age, years of service,
// dates and income bands, the band contributions, the years-of-service
// income tiers and the percent and dollar answers of each method.
#include "plans/contrib/EEContrib.h"

#include "core/TypedLists.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TDateTime Jan1(int aYear)
{
    return EncodeDate(aYear, 1, 1);
}

// --------------------------------------------------------------- lookups

enum TLookup
{
    lkEmploymentAge,
    lkContribAge,
    lkYOS,
    lkEmploymentDate,
    lkDate,
    lkIncome
};

struct TLookupCase
{
    const char* Name;
    TLookup Lookup;
    std::vector<std::pair<double, double>> Tiers;   // (High, Percent) in the order added
    double Value;
    bool CapLastYear;
    double Expected;
};

double Look(const TEEContribTierItems& aTiers, TLookup aLookup, double aValue)
{
    switch (aLookup)
    {
    case lkEmploymentAge: return aTiers.GetEmploymentAgePercentContrib(aValue);
    case lkContribAge: return aTiers.GetContribAgePercentContrib(aValue);
    case lkYOS: return aTiers.GetYOSPercentContrib(aValue);
    case lkEmploymentDate: return aTiers.GetEmploymentDatePercentContrib(aValue);
    case lkDate: return aTiers.GetDatePercentContrib(aValue);
    case lkIncome:
        // The year's pay before this paycheck plus this paycheck's pay.
        return aTiers.GetTieredIncomePercentContrib(Currency(aValue - 1000), Currency(1000));
    }
    return -1;
}

TEST(EEContribTiers, LookupsChooseTheTierTheBoundsSay)
{
    const std::vector<std::pair<double, double>> ages{{30, 2}, {40, 4}};
    const std::vector<std::pair<double, double>> dated{{Jan1(2023), 5}, {Jan1(2020), 3}};
    const std::vector<std::pair<double, double>> income{{100000, 5}, {50000, 3}};
    const std::vector<std::pair<double, double>> openIncome{{50000, 3}, {-1, 6}};
    const std::vector<std::pair<double, double>> retire{{70, 6}, {65, 4}};
    // clang-format off
    const TLookupCase cases[] = {
        {"age at hire below the first bound",  lkEmploymentAge,  ages,   29.9,  false, 2},
        {"age at hire on a bound is above it", lkEmploymentAge,  ages,   30,    false, 4},
        {"age at hire beyond, last tier",      lkEmploymentAge,  ages,   40,    false, 4},
        {"age at hire beyond, capped",         lkEmploymentAge,  ages,   40,    true,  0},
        {"age at the paycheck on a bound",     lkContribAge,     retire, 65,    false, 6},
        {"age at the paycheck below",          lkContribAge,     retire, 64.9,  false, 4},
        {"YOS on a bound is inside it",        lkYOS,            ages,   30,    false, 2},
        {"YOS above a bound",                  lkYOS,            ages,   30.5,  false, 4},
        {"YOS beyond, capped",                 lkYOS,            ages,   41,    true,  0},
        {"hire date on the bound",             lkEmploymentDate, dated,  Jan1(2020), false, 3},
        {"hire date after the last, capped",   lkEmploymentDate, dated,  Jan1(2024), true,  0},
        {"dated rate before the first step",   lkDate,           dated,  Jan1(2019), false, 0},
        {"dated rate before the first, no cap either", lkDate,   dated,  Jan1(2019) + 200, true, 0},
        {"dated rate after the first step",    lkDate,           dated,  Jan1(2021), false, 3},
        {"dated rate after the last step",     lkDate,           dated,  Jan1(2024), true,  5},
        {"income on the first bound",          lkIncome,         income, 50000,     false, 3},
        {"income a cent above it",             lkIncome,         income, 50000.01,  false, 5},
        {"income beyond the last band",        lkIncome,         income, 120000,    false, 5},
        {"income beyond, capped",              lkIncome,         income, 120000,    true,  0},
        {"income in an open band, capped",     lkIncome,         openIncome, 80000, true,  6},
        {"empty list",                         lkYOS,            {},     5,     false, 0},
    };
    // clang-format on
    for (const TLookupCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEEContribTierConfig config;
        config.SetCapLastYear(c.CapLastYear);
        TEEContribTierItems tiers(&config);
        for (const auto& [high, percent] : c.Tiers)
            tiers.Add(high, percent);
        EXPECT_DOUBLE_EQ(Look(tiers, c.Lookup, c.Value), c.Expected);
    }
}

TEST(EEContribTiers, AddKeepsAscendingBoundsWithOpenBoundsLast)
{
    TEEContribTierConfig config;
    TEEContribTierItems tiers(&config);
    TEEContribTierItem* added = tiers.Add(50000, 3);
    tiers.Add(-1, 5);
    tiers.Add(20000, 2);
    ASSERT_EQ(tiers.Count(), 3);
    EXPECT_EQ(tiers[0]->High(), 20000);
    EXPECT_EQ(tiers[1], added);
    EXPECT_EQ(tiers[2]->High(), -1);

    TEEContribTierConfig other;
    TEEContribTierItems copy(&other);
    copy.Add(1, 1);
    copy.Assign(tiers);
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Config(), &other);
    EXPECT_NE(copy[1], tiers[1]);
    EXPECT_EQ(copy[1]->Percent(), 3);
}

// ------------------------------------------------------------ band sums

struct TBandCase
{
    const char* Name;
    std::vector<std::pair<double, double>> Tiers;
    double YTDSalary;
    double Salary;
    double Expected;
};

TEST(EEContribTiers, BandContributionIsTheIncreaseOfTheCumulativeSum)
{
    // clang-format off
    const TBandCase cases[] = {
        // C(25,000) - C(15,000) = 850 - 450
        {"paycheck crossing a bound",      {{20000, 3}, {-1, 5}},               25000, 10000, 400},
        // (500 + 140) - 400
        {"paycheck above the first band",  {{10000, 5}, {-1, 7}},               12000, 4000,  240},
        // the whole year's pay: 600 + 1,500 + 700
        {"first paycheck of three bands",  {{20000, 3}, {50000, 5}, {-1, 7}},   60000, 60000, 2800},
        // pay above the last bound earns nothing
        {"pay above the last bound",       {{20000, 3}},                        30000, 5000,  0},
        // each band sum is rounded to the cent (33.333... -> 33.33)
        {"cents rounded at each band",     {{1000, 3.3333333}, {-1, 1}},        1500,  1500,  38.33},
        {"no tiers",                       {},                                  5000,  5000,  0},
    };
    // clang-format on
    for (const TBandCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEEContribTierConfig config;
        TEEContribTierItems tiers(&config);
        for (const auto& [high, percent] : c.Tiers)
            tiers.Add(high, percent);
        EXPECT_EQ(tiers.GetTieredIncomeContrib(Currency(c.YTDSalary), Currency(c.Salary)), Currency(c.Expected));
        EXPECT_EQ(tiers.GetMTDSalaryContrib(Currency(c.YTDSalary), Currency(c.Salary)), Currency(c.Expected));
    }
}

// ------------------------------------------------- years-of-service tiers

TEST(EEContribYOSTiers, ChooseTheFirstTierThatCoversTheYears)
{
    TEEContribTierConfig config;
    TEEContribYOSIncomeTiers tiers(&config);
    EXPECT_EQ(tiers.ByYOS(3), nullptr);
    EXPECT_EQ(tiers.IndexByYOS(3), -1);
    TEEContribYOSIncomeTier* five = tiers.Add(5);
    TEEContribYOSIncomeTier* ten = tiers.Add(10);
    EXPECT_EQ(tiers.Add(10), ten);
    EXPECT_EQ(tiers.Count(), 2);
    five->Tiers()->Add(-1, 2);
    ten->Tiers()->Add(20000, 4);
    ten->Tiers()->Add(-1, 6);

    struct TCase
    {
        int YOS;
        bool Cap;
        const TEEContribYOSIncomeTier* Tier;
        int Index;
    };
    const TCase cases[] = {
        {3, false, five, 0}, {5, false, five, 0}, {7, false, ten, 1}, {12, false, ten, 1}, {12, true, nullptr, -1}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.YOS);
        config.SetCapLastYear(c.Cap);
        EXPECT_EQ(tiers.ByYOS(c.YOS), c.Tier);
        EXPECT_EQ(tiers.IndexByYOS(c.YOS), c.Index);
    }
    EXPECT_EQ(tiers.IndexByYOS(9.5), 1);
    EXPECT_EQ(tiers.ByExactYOS(10), ten);
    EXPECT_EQ(tiers.ByExactYOS(7), nullptr);

    // 12 years: the 10-year bands, or none when capped.
    config.SetCapLastYear(false);
    EXPECT_EQ(tiers.GetTieredYOSIncomeContrib(12, Currency(25000), Currency(10000)), Currency(500));
    EXPECT_DOUBLE_EQ(tiers.GetTieredYOSIncomePercentContrib(12, Currency(15000), Currency(10000)), 6);
    config.SetCapLastYear(true);
    EXPECT_EQ(tiers.GetTieredYOSIncomeContrib(12, Currency(25000), Currency(10000)), Currency());
    EXPECT_DOUBLE_EQ(tiers.GetTieredYOSIncomePercentContrib(12, Currency(15000), Currency(10000)), 0);
}

TEST(EEContribYOSTiers, AssignCopiesTheCapAndEveryBand)
{
    TEEContribTierConfig source;
    source.SetCapLastYear(true);
    TEEContribYOSIncomeTiers tiers(&source);
    tiers.Add(5)->Tiers()->Add(10000, 3);
    tiers.Add(10)->Tiers()->Add(-1, 4);

    TEEContribTierConfig target;
    TEEContribYOSIncomeTiers copy(&target);
    copy.Add(99);
    copy.Assign(tiers);
    EXPECT_TRUE(target.CapLastYear());
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0]->MaxYOS(), 5);
    EXPECT_EQ(copy[1]->Tiers()->Config(), &target);
    ASSERT_EQ(copy[1]->Tiers()->Count(), 1);
    EXPECT_EQ(copy[1]->Tiers()->First()->Percent(), 4);
    EXPECT_NE(copy[1]->Tiers()->First(), tiers[1]->Tiers()->First());
}

// ----------------------------------------------------------- the model

struct TPaycheck
{
    double YTDSalary = 0;
    double Salary = 0;
    TDateTime DOE = 0;
    double DOEAge = 0;
    TDateTime Date = 0;
    double Age = 0;
    double YOS = 0;
};

double PercentOf(const TEEContrib& aEE, const TPaycheck& p)
{
    return aEE.PreTaxPercentContrib(Currency(p.YTDSalary), Currency(p.Salary), p.DOE, p.DOEAge, p.Date, p.Age, p.YOS);
}

Currency DollarsOf(const TEEContrib& aEE, const TPaycheck& p)
{
    return aEE.PreTaxDollarContrib(Currency(p.YTDSalary), Currency(p.Salary), p.DOE, p.DOEAge, p.Date, p.Age, p.YOS);
}

struct TMethodCase
{
    const char* Name;
    TDBPreTaxContribMethod Method;
    TPaycheck Paycheck;
    double Percent;
    double Dollars;
};

TEST(EEContribModel, EachMethodAnswersItsPercentAndAmount)
{
    TEEContrib ee;
    ee.SetPreTaxPercent(6);
    ee.SetDollarOffset(1000);
    ee.TieredContribs()->Add(30, 2);
    ee.TieredContribs()->Add(40, 4);
    TEEContribYOSIncomeTier* early = ee.YOSIncomeTiers()->Add(5);
    early->Tiers()->Add(20000, 3);
    early->Tiers()->Add(-1, 5);
    ee.YOSIncomeTiers()->Add(10)->Tiers()->Add(-1, 8);

    // clang-format off
    const TMethodCase cases[] = {
        {"none",                        ptmNone,            {5000, 5000},                           0, 0},
        {"percent below the offset",    ptmPercent,         {800, 800},                             6, 0},
        {"percent above the offset",    ptmPercent,         {3000, 3000},                           6, 120},
        {"age at hire",                 ptmEmploymentAge,   {1000, 1000, 0, 29.9},                  2, 20},
        {"years of service",            ptmEmploymentYOS,   {1000, 1000, 0, 0, 0, 0, 30.5},         4, 40},
        {"date of employment",          ptmEmploymentDate,  {1000, 1000, 35},                       4, 40},
        // 4.9 years: the 5-year bands; the year's 25,000 lies in the open band.
        {"YOS and income",              ptmTieredYOSIncome, {25000, 10000, 0, 0, 0, 0, 4.9},        5, 400},
        // 5 years: still the 5-year bands; 17,000 lies in the first band.
        {"YOS and income, first band",  ptmTieredYOSIncome, {12000, 5000, 0, 0, 0, 0, 5},           3, 150},
        {"YOS and income, later tier",  ptmTieredYOSIncome, {15000, 10000, 0, 0, 0, 0, 7},          8, 800},
        // Beyond the last bound the percent goes on; the bands give C(35) - C(25).
        {"tiered income",               ptmTierredIncome,   {35, 10},                               4, 0.30},
    };
    // clang-format on
    for (const TMethodCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        ee.SetPreTaxMethod(c.Method);
        EXPECT_DOUBLE_EQ(PercentOf(ee, c.Paycheck), c.Percent);
        EXPECT_EQ(DollarsOf(ee, c.Paycheck), Currency(c.Dollars));
    }
}

TEST(EEContribModel, MethodsItCannotComputeRaiseWithTheirName)
{
    TEEContrib ee;
    ee.TieredContribs()->Add(65, 3);
    const TPaycheck pay{1000, 1000};
    struct TCase
    {
        TDBPreTaxContribMethod Method;
        const char* PercentMessage;
        const char* DollarMessage;
    };
    const TCase cases[] = {
        {ptmContribAge, "EE Contrib type not defined: ptmContribAge", "EE Contrib type not defined: ptmContribAge"},
        {ptmDollar, "EE Contrib type not defined: ptmDollar",
         "Unknown value for accessing PreTaxDollarContrib: ptmDollar"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.PercentMessage);
        ee.SetPreTaxMethod(c.Method);
        try
        {
            PercentOf(ee, pay);
            ADD_FAILURE() << "no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.PercentMessage));
        }
        try
        {
            DollarsOf(ee, pay);
            ADD_FAILURE() << "no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.DollarMessage));
        }
    }
    ee.SetPreTaxMethod(ptmContribAge);
    EXPECT_TRUE(ee.HasEEPlanContrib1(0, 0));
}

TEST(EEContribModel, AnActiveOverrideScriptRefusesThePercent)
{
    TEEContrib ee;
    ee.SetPreTaxMethod(ptmPercent);
    ee.SetPreTaxPercent(4);
    std::vector<TCustomPensionCalcTypes> asked;
    bool active = false;
    ee.SetOnGetCustomCalcTypeActive([&](void* aSender, TCustomPensionCalcTypes aType) {
        EXPECT_EQ(aSender, &ee);
        asked.push_back(aType);
        return active;
    });
    EXPECT_DOUBLE_EQ(PercentOf(ee, {1000, 1000}), 4);
    active = true;
    try
    {
        DollarsOf(ee, {1000, 1000});
        ADD_FAILURE() << "no exception";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"cpcOverrideContrib custom calculation not implemented."_s);
    }
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], cpcOverrideContrib);
}

TEST(EEContribModel, HasContributionByMethod)
{
    struct TCase
    {
        const char* Name;
        TDBPreTaxContribMethod Method;
        double AfterTax;
        double Percent;
        bool RateChanges;
        bool Tiers;
        bool YOSTiers;
        bool Expected;
    };
    // clang-format off
    const TCase cases[] = {
        {"after-tax alone",            ptmNone,            2, 0, false, false, false, true},
        {"none",                       ptmNone,            0, 5, false, true,  true,  false},
        {"percent",                    ptmPercent,         0, 5, false, false, false, true},
        {"percent 0",                  ptmPercent,         0, 0, false, true,  false, false},
        {"dated rate in force",        ptmPercent,         0, 0, true,  true,  false, true},
        {"tiers by income, none",      ptmTierredIncome,   0, 5, false, false, true,  false},
        {"tiers by date",              ptmEmploymentDate,  0, 0, false, true,  false, true},
        {"YOS income tiers",           ptmTieredYOSIncome, 0, 0, false, false, true,  true},
        {"YOS income without them",    ptmTieredYOSIncome, 0, 0, false, true,  false, false},
        {"dollar",                     ptmDollar,          0, 5, false, true,  true,  false},
    };
    // clang-format on
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEEContrib ee;
        ee.SetPreTaxMethod(c.Method);
        ee.SetAfterTaxPercent(c.AfterTax);
        ee.SetPreTaxPercent(c.Percent);
        ee.SetRateChanges(c.RateChanges);
        if (c.Tiers)
            ee.TieredContribs()->Add(Jan1(2020), 3);
        if (c.YOSTiers)
            ee.YOSIncomeTiers()->Add(5);
        EXPECT_EQ(ee.HasEEPlanContrib1(0, Jan1(2021)), c.Expected);
    }
}

TEST(EEContribModel, AfterTaxSkipScheduleAndRequirements)
{
    TEEContrib ee;
    ee.SetAfterTaxPercent(2.5);
    EXPECT_EQ(ee.AfterTaxDollarContrib(Currency(1234.5)), Currency(30.86));   // 30.8625
    EXPECT_DOUBLE_EQ(ee.AfterTaxPercentContrib(Currency(99)), 2.5);
    ee.SetPreTaxMethod(ptmPercent);
    ee.SetPreTaxPercent(4);
    EXPECT_EQ(ee.TotalContribution(Currency(1000), Currency(1000), 0, 0, 0, 0, 0), Currency(65));

    ee.SkipPaycheckDepSchedule()->Add(3);
    EXPECT_FALSE(ee.PaycheckHasContribution(3));
    EXPECT_TRUE(ee.PaycheckHasContribution(4));

    struct TCase
    {
        TDBPreTaxContribMethod Method;
        bool DOE, EmploymentAge, YOS, ContribAge;
    };
    const TCase cases[] = {{ptmPercent, false, false, false, false},
                           {ptmEmploymentAge, true, true, false, false},
                           {ptmEmploymentYOS, true, false, true, false},
                           {ptmEmploymentDate, true, false, false, false},
                           {ptmContribAge, false, false, false, true}};
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.Method));
        ee.SetPreTaxMethod(c.Method);
        EXPECT_EQ(ee.RequiresDOE(), c.DOE);
        EXPECT_EQ(ee.PreTaxContribRequiresEmploymentAge(), c.EmploymentAge);
        EXPECT_EQ(ee.PreTaxContribRequiresYOS(), c.YOS);
        EXPECT_EQ(ee.PreTaxContribRequiresContribAge(), c.ContribAge);
    }
}

TEST(EEContribModel, AssignCopiesTheWholeDefinitionButNotTheCallback)
{
    TEEContrib source;
    source.SetPreTaxMethod(ptmTieredYOSIncome);
    source.SetPreTaxPercent(3);
    source.SetAfterTaxPercent(1);
    source.SetMandatory(true);
    source.SetAllowElective(true);
    source.SetDollarOffset(200);
    source.SetRateChanges(true);
    source.SetPromptForContrib(true);
    source.SetAddPercentContribAboveSSIL(1.5);
    source.SetDollarContrib(Currency(75));
    source.SetCapLastYear(true);
    source.TieredContribs()->Add(40, 2);
    source.YOSIncomeTiers()->Add(5)->Tiers()->Add(-1, 4);
    source.SkipPaycheckDepSchedule()->Add(26);
    source.SetOnGetCustomCalcTypeActive([](void*, TCustomPensionCalcTypes) { return true; });

    TEEContrib copy;
    copy.Assign(source);
    EXPECT_FALSE(copy.OnGetCustomCalcTypeActive());
    EXPECT_TRUE(copy.CapLastYear());
    EXPECT_EQ(copy.TieredContribs()->Count(), 1);
    EXPECT_EQ(copy.YOSIncomeTiers()->Count(), 1);
    EXPECT_EQ(copy.YOSIncomeTiers()->First()->Tiers()->Config(), copy.Config());
    EXPECT_FALSE(copy.PaycheckHasContribution(26));
    // Every value of the field table, the dollar contribution included.
    for (const TFieldDef& field : TEEContrib::Fields())
    {
        SCOPED_TRACE(field.Name().toStdString());
        EXPECT_EQ(field.Get(&copy), field.Get(&source));
    }

    copy.Clear();
    EXPECT_TRUE(copy.TieredContribs()->IsEmpty());
    EXPECT_TRUE(copy.YOSIncomeTiers()->IsEmpty());
    EXPECT_TRUE(copy.PaycheckHasContribution(26));
    EXPECT_EQ(copy.DollarContrib(), Currency());
    EXPECT_EQ(copy.PreTaxMethod(), ptmTieredYOSIncome);
    EXPECT_DOUBLE_EQ(copy.PreTaxPercent(), 3);
}

}   // namespace
