#include "federal/FEGLI.h"

#include "core/Config.h"
#include "core/NumberRoutines.h"
#include "core/SetupPensionClass.h"
#include "core/types/Clock.h"
#include "core/types/Fields.h"

#include <gtest/gtest.h>

#include <QString>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Premium figures below are OPM's FEGLI rates effective October 2021
// (employee Basic $0.16 biweekly per $1,000; retiree Basic $2.5967, $1.0967,
// $0.3467 monthly per $1,000; Option B $0.10 per $1,000 at 50-54; Option C
// $0.37 per multiple at 40-44; Option A $0.20 under 35).
const TDateTime kToday = EncodeDate(2026, 1, 15);

Currency Dollars(double aValue)
{
    return Currency(aValue);
}

class FEGLITest : public ::testing::Test
{
protected:
    TFixedClock FClock{kToday};
    TFEGLIClass FFegli;

    // An employee paid 26 times a year whose annual pay (45,249.88) rounds
    // up to 46,000: Basic Insurance Amount 48,000.
    void Employee(TDateTime aDOB, int aRetireAge = 62, int aYearsAfterRetire = 0)
    {
        FFegli.SetDOB(aDOB);
        FFegli.SetRetireAgeInt(aRetireAge);
        FFegli.SetRetireMonth(MonthOf(aDOB));
        FFegli.SetSalary(Dollars(1740.38));
        FFegli.SetPayPerYear(26);
        FFegli.SetYearsAfterRetire(aYearsAfterRetire);
        FFegli.SetBasicCoverage(true);
    }

    const TFEGLIYear& FirstCheck() const
    {
        EXPECT_GT(FFegli.Paychecks().Count(), 0);
        return *FFegli.Paychecks()[0];
    }
};

TEST_F(FEGLITest, InvalidInputsAreReportedAndLeaveNoRows)
{
    const struct
    {
        int PayPerYear;
        int YearsAfterRetire;
        QStringList Messages;
    } cases[] = {
        {0, 10, {u"# of paychecks per year must be greater than zero"_s}},
        {26, 51, {u"Years after retirement must be between 0 and 50."_s}},
        {26, -1, {u"Years after retirement must be between 0 and 50."_s}},
        {-2,
         60,
         {u"# of paychecks per year must be greater than zero"_s,
          u"Years after retirement must be between 0 and 50."_s}},
    };
    for (const auto& c : cases)
    {
        Employee(EncodeDate(1970, 7, 1));
        FFegli.Calculate();
        ASSERT_GT(FFegli.Paychecks().Count(), 0);
        FFegli.SetPayPerYear(c.PayPerYear);
        FFegli.SetYearsAfterRetire(c.YearsAfterRetire);
        FFegli.Calculate();
        EXPECT_EQ(FFegli.ErrorMsgs(), c.Messages);
        EXPECT_EQ(FFegli.Paychecks().Count(), 0);
        EXPECT_EQ(FFegli.Years().Count(), 0);
        EXPECT_EQ(FFegli.KeyYears().Count(), 0);
    }
}

TEST_F(FEGLITest, BasicInsuranceAmountWithTheExtraBenefitOfYoungerEmployees)
{
    const struct
    {
        TDateTime DOB;
        double Coverage;
    } cases[] = {
        {EncodeDate(1990, 7, 1), 96000},   // 35.5: doubled
        {EncodeDate(1989, 7, 1), 91200},   // 36.5: x 1.9
        {EncodeDate(1985, 7, 1), 72000},   // 40.5: x 1.5
        {EncodeDate(1981, 7, 1), 52800},   // 44.5: x 1.1
        {EncodeDate(1980, 7, 1), 48000},   // 45.5: none
    };
    for (const auto& c : cases)
    {
        Employee(c.DOB);
        FFegli.Calculate();
        ASSERT_TRUE(FFegli.ErrorMsgs().isEmpty());
        EXPECT_EQ(FirstCheck().BasicCoverage(), Dollars(c.Coverage)) << FirstCheck().Age();
        // The extra benefit costs nothing: the premium is that of the BIA.
        EXPECT_EQ(FirstCheck().BasicPremium(), Dollars(7.68));
        EXPECT_EQ(FFegli.CurrentInsurance(), Dollars(c.Coverage));
        EXPECT_FALSE(FirstCheck().Retired());
    }
}

TEST_F(FEGLITest, RetireeBasicPremiumByReductionElectionUntil65)
{
    // Retires at 62 (July 2032), projected past 65 (1 July 2035).
    const struct
    {
        TBasicAge65Reduction Reduction;
        double Before65;
        double After65;
    } cases[] = {
        // 48,000 x 2.5967 / 1,000 x 12 / 26 and 48,000 x 2.25 / 1,000 x 12 / 26.
        {brNone, 57.53, 49.85},
        // 48,000 x 1.0967 / 1,000 x 12 / 26; after 65 the BIA shrinks.
        {br50Percent, 24.30, -1},
        // The level premium: the same 7.68 as an employee pays, none after 65.
        {br75Percent, 7.68, 0},
    };
    for (const auto& c : cases)
    {
        Employee(EncodeDate(1970, 7, 1), 62, 5);
        FFegli.SetBasicAge65Reduction(c.Reduction);
        FFegli.Calculate();
        int before = 0, after = 0;
        for (int i = 0; i < FFegli.Paychecks().Count(); ++i)
        {
            const TFEGLIYear& row = *FFegli.Paychecks()[i];
            if (!row.Retired())
            {
                EXPECT_EQ(row.BasicPremium(), Dollars(7.68));
                EXPECT_EQ(row.Salary(), Dollars(1740.38));
            }
            else
            {
                EXPECT_EQ(row.Salary(), Currency());
                if (row.Date() <= EncodeDate(2035, 7, 1))
                {
                    EXPECT_EQ(row.BasicPremium(), Dollars(c.Before65)) << DateToStr(row.Date()).toStdString();
                    ++before;
                }
                else if (c.After65 >= 0)
                {
                    EXPECT_EQ(row.BasicPremium(), Dollars(c.After65)) << DateToStr(row.Date()).toStdString();
                    ++after;
                }
            }
        }
        EXPECT_GT(before, 50);
        if (c.After65 >= 0)
        {
            EXPECT_GT(after, 20);
        }
    }
}

TEST_F(FEGLITest, SeventyFivePercentReductionShrinksCoverageTwoPercentAMonthToAQuarter)
{
    Employee(EncodeDate(1970, 7, 1), 62, 8);
    FFegli.SetBasicAge65Reduction(br75Percent);
    FFegli.Calculate();
    // 65 on 1 July 2035: the reduction starts on 1 September 2035.
    EXPECT_EQ(FFegli.ReductionStartDate(), EncodeDate(2035, 9, 1));
    const TDateTime start = FFegli.ReductionStartDate();
    Currency previous = Dollars(48000);
    bool sawFirstMonth = false, sawFloor = false;
    for (int i = 0; i < FFegli.Paychecks().Count(); ++i)
    {
        const TFEGLIYear& row = *FFegli.Paychecks()[i];
        if (!row.Retired())
            continue;
        if (row.Date() > EncodeDate(2035, 7, 1))
        {
            EXPECT_EQ(row.BasicPremium(), Currency());
        }
        if (row.Date() < start)
            EXPECT_EQ(row.BasicCoverage(), Dollars(48000));
        else if (row.Date() < start + 15)
        {
            // The first month counts 1: 2 percent off.
            EXPECT_EQ(row.BasicCoverage(), Dollars(47040));
            sawFirstMonth = true;
        }
        else if (row.Date() > start + 38 * 30.4375)
        {
            EXPECT_EQ(row.BasicCoverage(), Dollars(12000));
            sawFloor = true;
        }
        EXPECT_LE(row.BasicCoverage(), previous);
        previous = row.BasicCoverage();
    }
    EXPECT_TRUE(sawFirstMonth);
    EXPECT_TRUE(sawFloor);
}

TEST_F(FEGLITest, PostalEmployeePaysNoBasicPremiumUntilRetirement)
{
    Employee(EncodeDate(1970, 7, 1), 62, 2);
    FFegli.SetPostalEmployee(true);
    FFegli.Calculate();
    int retired = 0;
    for (int i = 0; i < FFegli.Paychecks().Count(); ++i)
    {
        const TFEGLIYear& row = *FFegli.Paychecks()[i];
        EXPECT_EQ(row.BasicCoverage(), Dollars(48000));
        if (row.Retired())
        {
            EXPECT_EQ(row.BasicPremium(), Dollars(57.53));
            ++retired;
        }
        else
            EXPECT_EQ(row.BasicPremium(), Currency());
    }
    EXPECT_GT(retired, 0);
    EXPECT_EQ(FFegli.CurrentBiWeekly().Basic(), Currency());
}

TEST_F(FEGLITest, OptionBMultiplesOfRoundedPay)
{
    Employee(EncodeDate(1975, 7, 1));   // 50.5
    FFegli.SetOptionBCoverage(true);
    FFegli.SetOptionBMultiplier(3);
    FFegli.Calculate();
    EXPECT_EQ(FirstCheck().OptionBCoverage(), Dollars(138000));
    EXPECT_EQ(FirstCheck().OptionBPremium(), Dollars(13.80));
    EXPECT_EQ(FirstCheck().Premium(), Dollars(13.80 + 7.68));
    // No option without Basic.
    FFegli.SetBasicCoverage(false);
    FFegli.Calculate();
    EXPECT_EQ(FirstCheck().OptionBCoverage(), Currency());
    EXPECT_EQ(FirstCheck().Premium(), Currency());
}

TEST_F(FEGLITest, OptionBFullReductionAfterRetirementIsFreeAndShrinksToNothing)
{
    Employee(EncodeDate(1970, 7, 1), 62, 10);
    FFegli.SetOptionBCoverage(true);
    FFegli.SetOptionBMultiplier(2);
    FFegli.SetOptionBAge65ReduceMethod(fmrAll);
    FFegli.Calculate();
    const TDateTime start = FFegli.ReductionStartDate();
    bool sawZero = false;
    for (int i = 0; i < FFegli.Paychecks().Count(); ++i)
    {
        const TFEGLIYear& row = *FFegli.Paychecks()[i];
        if (row.Date() < start)
            EXPECT_EQ(row.OptionBCoverage(), Dollars(92000));
        else
        {
            EXPECT_EQ(row.OptionBPremium(), Currency());
            EXPECT_LT(row.OptionBCoverage(), Dollars(92000));
            if (row.Date() > start + 50 * 30.4375)
            {
                EXPECT_EQ(row.OptionBCoverage(), Currency());
                sawZero = true;
            }
        }
    }
    EXPECT_TRUE(sawZero);
}

TEST_F(FEGLITest, OptionCCoversSpouseAndChildrenUnder22)
{
    const struct
    {
        TDateTime ChildDOB;
        bool ContinueAfter22;
        double Coverage;
    } cases[] = {
        {EncodeDate(2015, 6, 1), false, 15000},   // 10
        {EncodeDate(2003, 6, 1), false, 10000},   // 22: no longer counts
        {EncodeDate(2003, 6, 1), true, 15000},
    };
    for (const auto& c : cases)
    {
        Employee(EncodeDate(1985, 7, 1));   // 40.5
        FFegli.SetOptionCCoverage(true);
        FFegli.SetOptionCSpouse(true);
        FFegli.SetOptionCMultiplier(2);
        FFegli.OptionCDependents().Clear();
        FFegli.OptionCDependents().Add(u"Child"_s, c.ContinueAfter22, c.ChildDOB);
        FFegli.Calculate();
        EXPECT_EQ(FirstCheck().OptionCCoverage(), Dollars(c.Coverage));
        // Priced per multiple, whatever the family.
        EXPECT_EQ(FirstCheck().OptionCPremium(), Dollars(0.74));
    }
}

TEST_F(FEGLITest, OptionCPartialReductionKeepsSomeMultiplesWholeAndPaidFor)
{
    // Retires at 62, 65 on 1 July 2035; 4 multiples on a spouse, 2 of them
    // reducing from 1 September 2035.
    Employee(EncodeDate(1970, 7, 1), 62, 9);
    FFegli.SetOptionCCoverage(true);
    FFegli.SetOptionCSpouse(true);
    FFegli.SetOptionCMultiplier(4);
    FFegli.SetOptionCAge65ReduceMethod(fmrPartial);
    FFegli.SetOptionCAge65MultiReduce(2);
    FFegli.Calculate();
    const TDateTime start = FFegli.ReductionStartDate();
    int first = 0, late = 0;
    for (int i = 0; i < FFegli.Paychecks().Count(); ++i)
    {
        const TFEGLIYear& row = *FFegli.Paychecks()[i];
        if (row.Date() < start)
        {
            EXPECT_EQ(row.OptionCCoverage(), Dollars(20000));
            if (row.Age() >= 60 && row.Age() < 65)
            {
                EXPECT_EQ(row.OptionCPremium(), Dollars(4 * 2.43));
            }
            continue;
        }
        // Only the two whole multiples are paid for (2.83 each at 65-69,
        // 3.83 at 70-74).
        EXPECT_EQ(row.OptionCPremium(), Dollars(2 * (row.Age() < 70 ? 2.83 : 3.83)));
        if (row.Date() < start + 15)
        {
            EXPECT_EQ(row.OptionCCoverage(), Dollars(10000 + 9800));
            ++first;
        }
        else if (row.Date() > start + 50 * 30.4375)
        {
            EXPECT_EQ(row.OptionCCoverage(), Dollars(10000));
            ++late;
        }
    }
    EXPECT_EQ(first, 1);
    EXPECT_GT(late, 0);
}

// OPM: an annuitant pays for Option A until 65 (13.00 a month at 60-64,
// the employee's 6.00 a biweekly pay); from 65 it is free.
TEST_F(FEGLITest, RetireesPayForOptionAUntil65)
{
    Employee(EncodeDate(1966, 1, 15), 60, 8);
    FFegli.SetOptionACoverage(true);
    FFegli.Calculate();
    int before65 = 0, after65 = 0;
    for (int i = 0; i < FFegli.Paychecks().Count(); ++i)
    {
        const TFEGLIYear& row = *FFegli.Paychecks()[i];
        if (!row.Retired())
            continue;
        if (row.Age() < 65)
        {
            EXPECT_EQ(row.OptionAPremium(), Dollars(6.00)) << row.Age();
            ++before65;
        }
        else
        {
            EXPECT_EQ(row.OptionAPremium(), Dollars(0)) << row.Age();
            ++after65;
        }
    }
    EXPECT_GT(before65, 100);
    EXPECT_GT(after65, 50);
}

TEST_F(FEGLITest, MonthlyPayScalesRatesAndShowsTodaysPremiumPerBiweeklyAndMonth)
{
    Employee(EncodeDate(1995, 7, 1));   // 30.5
    FFegli.SetPayPerYear(12);
    FFegli.SetSalary(Dollars(3770.83));   // 45,249.96 a year
    FFegli.SetOptionACoverage(true);
    FFegli.Calculate();
    EXPECT_EQ(FirstCheck().OptionAPremium(), Dollars(0.4333));
    EXPECT_EQ(FirstCheck().OptionACoverage(), Dollars(10000));
    EXPECT_EQ(FFegli.CurrentBiWeekly().OptionA(), Dollars(0.20));
    EXPECT_EQ(FFegli.CurrentMonthly().OptionA(), Dollars(0.43));
    // 7.68 x 26 / 12 = 16.64 a month.
    EXPECT_EQ(FirstCheck().BasicPremium(), Dollars(16.64));
    EXPECT_EQ(FFegli.CurrentAnnual().Basic(), Dollars(16.64 * 12));
    EXPECT_EQ(FFegli.CurrentAnnual().OptionA(), Dollars(0.4333 * 12));
}

TEST_F(FEGLITest, YearRowsSumTheirPayDatesAndKeepTheLastRunningTotals)
{
    Employee(EncodeDate(1968, 3, 10), 62, 8);
    FFegli.SetOptionACoverage(true);
    FFegli.SetOptionBCoverage(true);
    FFegli.SetOptionBMultiplier(1);
    FFegli.SetOptionCCoverage(true);
    FFegli.SetOptionCSpouse(true);
    FFegli.SetOptionCMultiplier(1);
    FFegli.Calculate();
    const TFEGLIYears& checks = FFegli.Paychecks();
    const TFEGLIYears& years = FFegli.Years();
    ASSERT_GT(years.Count(), 8);
    EXPECT_EQ(checks[0]->BasicAccumPremium(), checks[0]->BasicPremium());
    EXPECT_EQ(checks[0]->AccumPremium(), checks[0]->Premium());

    int c = 0;
    for (int y = 0; y < years.Count(); ++y)
    {
        const TFEGLIYear& year = *years[y];
        EXPECT_EQ(year.Date(), checks[c]->Date());
        Currency premium, basic;
        const TFEGLIYear* last = nullptr;
        while (c < checks.Count() && std::trunc(checks[c]->Age()) == std::trunc(year.Age()))
        {
            premium += checks[c]->Premium();
            basic += checks[c]->BasicPremium();
            last = checks[c++];
        }
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(year.Premium(), premium);
        EXPECT_EQ(year.BasicPremium(), basic);
        EXPECT_EQ(year.AccumPremium(), last->AccumPremium());
        for (auto v : {fivAccumPremium})
        {
            EXPECT_EQ(year.GetBasicValue(v), last->GetBasicValue(v));
            EXPECT_EQ(year.GetOptionAValue(v), last->GetOptionAValue(v));
            EXPECT_EQ(year.GetOptionBValue(v), last->GetOptionBValue(v));
            EXPECT_EQ(year.GetOptionCValue(v), last->GetOptionCValue(v));
        }
    }
    EXPECT_EQ(c, checks.Count());
    EXPECT_EQ(FFegli.CostToday(), years[0]->Premium());
    EXPECT_TRUE(years.HasBasicPremium());
    EXPECT_TRUE(years.HasOptionBPremium());
    EXPECT_TRUE(years.HasOptionA(fivCoverage));
}

TEST_F(FEGLITest, RaisesComeAtTheChosenPayDateOfEachYearUntilRetirement)
{
    Employee(EncodeDate(1968, 3, 10), 62, 1);
    FFegli.SetRaiseValue(3);
    FFegli.SetRaisesCheckNo(1);
    FFegli.Calculate();
    const TFEGLIYears& checks = FFegli.Paychecks();
    int raises = 0;
    for (int i = 1; i < checks.Count(); ++i)
    {
        const TFEGLIYear& prior = *checks[i - 1];
        const TFEGLIYear& row = *checks[i];
        if (row.Retired())
            break;
        if (row.Year() != prior.Year())
        {
            EXPECT_EQ(row.Salary(), Dollars(RoundMoney(prior.Salary().ToDouble() * 1.03)));
            ++raises;
        }
        else
            EXPECT_EQ(row.Salary(), prior.Salary());
    }
    EXPECT_EQ(raises, 4);   // January 2027 .. January 2030; retired in March 2030
}

TEST_F(FEGLITest, KeyYearsKeepAgesDivisibleByFiveAndTheYearsAroundRetirement)
{
    Employee(EncodeDate(1968, 3, 10), 62, 12);
    FFegli.Calculate();
    const TFEGLIYears& years = FFegli.Years();
    const TFEGLIYears& keys = FFegli.KeyYears();
    ASSERT_GT(years.Count(), 10);
    QList<int> expected;
    int retireIdx = -1;
    for (int i = 1; i < years.Count(); ++i)
        if (retireIdx < 0 || std::abs(years[i]->Age() - 62) < std::abs(years[retireIdx]->Age() - 62))
            retireIdx = i;
    for (int i = 1; i < years.Count(); ++i)
    {
        const int age = int(years[i]->Age());
        if (i == 1 || age % 5 == 0 || std::abs(i - retireIdx) <= 1)
            expected.append(age);
    }
    QList<int> kept;
    for (int i = 0; i < keys.Count(); ++i)
        kept.append(int(keys[i]->Age()));
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(kept.first(), int(years[1]->Age()));
    EXPECT_TRUE(kept.contains(65));
    EXPECT_TRUE(kept.contains(70));
    EXPECT_LT(kept.size(), years.Count() - 1);
}

TEST(FEGLIKeyYears, TheAgentsOwnChoiceOfKeyYears)
{
    // Year rows from age 57 (today) to 74; the row of age 62 (index 5) is
    // the nearest to the retirement age.
    const struct
    {
        const char* What;
        void (*Choose)(TPensionConfig&);
        QList<int> Ages;
    } cases[] = {
        {"the settings' defaults: ages 55 to 65, five years before and two after retirement, ages divisible by 5",
         [](TPensionConfig& c) {
             c.SetFEGLIShowAgesDivisibleBy(true);
             c.SetFEGLIShowAllYearsBetween(true);
             c.SetFEGLIShowAgesNearRetire(true);
         },
         {58, 59, 60, 61, 62, 63, 64, 65, 70}},
        {"nothing chosen", [](TPensionConfig&) {}, {}},
        {"current year", [](TPensionConfig& c) { c.SetFEGLIShowCurrentYear(true); }, {58}},
        {"ages divisible by 10",
         [](TPensionConfig& c) {
             c.SetFEGLIShowAgesDivisibleBy(true);
             c.SetFEGLIAgesDivisibleBy(10);
         },
         {60, 70}},
        {"every third year",
         [](TPensionConfig& c) {
             c.SetFEGLIShowYearsDivisibleBy(true);
             c.SetFEGLIYearsDivisibleBy(3);
         },
         {58, 61, 64, 67, 70, 73}},
        {"ages 60 to 63",
         [](TPensionConfig& c) {
             c.SetFEGLIShowAllYearsBetween(true);
             c.SetFEGLIAllYearsStartAge(60);
             c.SetFEGLIAllYearsEndAge(63);
         },
         {60, 61, 62, 63}},
        {"one before and two after retirement",
         [](TPensionConfig& c) {
             c.SetFEGLIShowAgesNearRetire(true);
             c.SetFEGLIShowAgesBeforeRetire(1);
             c.SetFEGLIShowAgesAfterRetire(2);
         },
         {61, 62, 63, 64}},
    };
    TFixedClock clock{kToday};
    for (const auto& c : cases)
    {
        FreeConfig();
        RegisterSetupClass(u"PENSION_CONFIG"_s, ConfigClassOf<TPensionConfig>());
        TPensionConfig* config = GetConfigAs<TPensionConfig>(u"PENSION_CONFIG"_s);
        ASSERT_NE(config, nullptr);
        config->SetFEGLICustomDefineKeyYears(true);
        config->SetFEGLIShowAgesDivisibleBy(false);
        config->SetFEGLIShowAllYearsBetween(false);
        config->SetFEGLIShowAgesNearRetire(false);
        c.Choose(*config);

        TFEGLIClass fegli;
        fegli.SetDOB(EncodeDate(1968, 3, 10));
        fegli.SetRetireAgeInt(62);
        fegli.SetRetireMonth(3);
        fegli.SetSalary(Dollars(1740.38));
        fegli.SetYearsAfterRetire(12);
        fegli.SetBasicCoverage(true);
        fegli.Calculate();
        ASSERT_EQ(int(fegli.Years()[0]->Age()), 57);
        ASSERT_EQ(int(fegli.Years().Last()->Age()), 74);
        QList<int> kept;
        for (int i = 0; i < fegli.KeyYears().Count(); ++i)
            kept.append(int(fegli.KeyYears()[i]->Age()));
        EXPECT_EQ(kept, c.Ages) << c.What;
    }
    FreeConfig();
}

TEST_F(FEGLITest, Age70LookupExtendsTheProjectionAndRestoresIt)
{
    TFEGLIClass longer;
    Employee(EncodeDate(1968, 3, 10), 62, 10);
    longer.Assign(FFegli);
    longer.Calculate();
    Currency coverageAt70, costAt70;
    for (int i = 0; i < longer.Paychecks().Count(); ++i)
        if (longer.Paychecks()[i]->Age() >= 70)
        {
            coverageAt70 = longer.Paychecks()[i]->TotalCoverage();
            break;
        }
    for (int i = 0; i < longer.Years().Count(); ++i)
        if (longer.Years()[i]->Age() >= 70)
        {
            costAt70 = longer.Years()[i]->Premium();
            break;
        }
    ASSERT_GT(coverageAt70, Currency());

    FFegli.SetYearsAfterRetire(6);   // ends at 68
    FFegli.Calculate();
    const int rows = FFegli.Paychecks().Count();
    EXPECT_LT(FFegli.Paychecks().Last()->Age(), 70);
    EXPECT_EQ(FFegli.Age70Insurance(), coverageAt70);
    EXPECT_EQ(FFegli.CostAt70(), costAt70);
    EXPECT_EQ(FFegli.YearsAfterRetire(), 6);
    EXPECT_EQ(FFegli.Paychecks().Count(), rows);
}

TEST_F(FEGLITest, PremiumsUntilRetirementAndTheirAverages)
{
    Employee(EncodeDate(1968, 3, 10), 62, 3);
    FFegli.Calculate();
    const TFEGLIYears& checks = FFegli.Paychecks();
    int working = 0;
    while (working < checks.Count() && checks[working]->Age() <= FFegli.RetireAgeDbl())
        ++working;
    EXPECT_EQ(FFegli.AccumAtRetire(), Dollars(7.68) * working);
    // The first year of age reached retired (63) has only retiree premiums.
    int checksAt63 = 0;
    for (int i = 0; i < checks.Count(); ++i)
        checksAt63 += int(checks[i]->Age()) == 63 ? 1 : 0;
    EXPECT_GE(checksAt63, 26);
    EXPECT_EQ(FFegli.CostAtRetire(), Dollars(57.53) * checksAt63);
    // The pay periods until retirement at 7.68 each, spread over the days
    // until then: close to one period's premium every 14 days.
    EXPECT_NEAR(FFegli.AvgsBiWeekly().Basic().ToDouble(), 7.68, 0.35);
    EXPECT_NEAR(FFegli.AvgsAnnual().Basic().ToDouble(), 7.68 * 26, 10);
    EXPECT_EQ(FFegli.AvgsBiWeekly().Total(), FFegli.AvgsBiWeekly().Basic());

    // Already past the retirement date: no averages.
    Employee(EncodeDate(1960, 3, 10), 62, 3);
    FFegli.Calculate();
    EXPECT_EQ(FFegli.AvgsBiWeekly().Total(), Currency());
    EXPECT_EQ(FFegli.AvgsAnnual().Total(), Currency());
}

TEST_F(FEGLITest, AssignCopiesInputsNotResults)
{
    Employee(EncodeDate(1975, 7, 1));
    FFegli.SetOptionCCoverage(true);
    FFegli.SetOptionCMultiplier(4);
    FFegli.SetOptionCAge65ReduceMethod(fmrPartial);
    FFegli.SetOptionCAge65MultiReduce(2);
    FFegli.OptionCDependents().Add(u"Ann"_s, true, EncodeDate(2001, 1, 1));
    FFegli.Calculate();
    TFEGLIClass copy;
    EXPECT_FALSE(copy.DataAssigned());
    copy.Assign(FFegli);
    EXPECT_TRUE(copy.DataAssigned());
    EXPECT_EQ(copy.Paychecks().Count(), 0);
    EXPECT_EQ(copy.OptionCMultiplier(), 4);
    EXPECT_EQ(copy.OptionCAge65ReduceMethod(), fmrPartial);
    EXPECT_EQ(copy.OptionCAge65MultiReduce(), 2);
    ASSERT_EQ(copy.OptionCDependents().Count(), 1);
    EXPECT_EQ(copy.OptionCDependents().Items(0)->Name(), u"Ann"_s);
    copy.Calculate();
    EXPECT_EQ(copy.Paychecks().Count(), FFegli.Paychecks().Count());
    EXPECT_EQ(copy.Paychecks().Last()->AccumPremium(), FFegli.Paychecks().Last()->AccumPremium());
}

TEST_F(FEGLITest, FieldTableReadsAndWritesTheInputs)
{
    const auto& fields = TFEGLIClass::Fields();
    fields.Set(FFegli, u"OptionBAge65ReduceMethod"_s, TFieldValue::Enum(fmrAll));
    fields.Set(FFegli, u"Salary"_s, TFieldValue::Money(Dollars(1500)));
    EXPECT_EQ(FFegli.OptionBAge65ReduceMethod(), fmrAll);
    EXPECT_EQ(FFegli.Salary(), Dollars(1500));
    EXPECT_EQ(fields.DisplayText(FFegli, u"BasicAge65Reduction"_s), u"No Reduction"_s);
    EXPECT_TRUE(fields.Field(u"CostToday"_s).ReadOnly());
    EXPECT_EQ(FEGLIMultiplierReductionNames().Text(fmrAll), u"Full"_s);
    EXPECT_GT(TFEGLIYear::Fields().Count(), 0);
}

}   // namespace
