// Required minimum distributions: start ages, divisors, the distribution of
// one year and the schedule of an account.
#include "engine/rules/RMDCalc.h"
#include "engine/rules/tests/EngineTestHelpers.h"

#include "core/types/Clock.h"
#include "core/types/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

// aBalance / aDivisor to cents.
Currency Share(double aBalance, double aDivisor)
{
    return Currency(std::round(aBalance / aDivisor * 100) / 100);
}

TEST(RMDStartAge, TheAgesOfTheLaw)
{
    // SECURE 2.0: 72 up to birth year 1950, 73 for 1951 to 1959, 75 from 1960.
    const struct
    {
        Word BirthYear;
        int Age;
    } cases[] = {{1940, 72}, {1948, 72}, {1949, 72}, {1950, 72}, {1951, 73},
                 {1958, 73}, {1959, 73}, {1960, 75}, {1975, 75}};
    for (const auto& c : cases)
        EXPECT_EQ(RMDStartAge(c.BirthYear), c.Age) << "born " << c.BirthYear;
    EXPECT_FALSE(RMDAgeReached(1951, 72.99));
    EXPECT_TRUE(RMDAgeReached(1951, 73.0));
    EXPECT_TRUE(HasReachedRMDAge(1950, 72.0));
    EXPECT_FALSE(RMDAgeReached(1960, 74.5));
}

TEST(RMDTables, UniformLifetimeTable)
{
    // IRS Table III of the 2022 revision (26 CFR 1.401(a)(9)-9(c)) from 72,
    // and below 72 the table IRS Notice 2022-6 prints in its Appendix A
    // (age 46: 52.4; 70 and 71: 29.2 and 28.3).
    const struct
    {
        int Age;
        double Divisor;
    } cases[] = {{10, 88.2}, {20, 78.2}, {30, 68.3}, {40, 58.4}, {46, 52.4}, {50, 48.5}, {60, 38.7}, {70, 29.2},
                 {71, 28.3}, {72, 27.4}, {73, 26.5}, {74, 25.5}, {75, 24.6}, {80, 20.2}, {85, 16.0},
                 {90, 12.2}, {100, 6.4}, {110, 3.5}, {115, 2.9}, {120, 2.0}, {125, 2.0}, {9, 0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(UniformLifetimeDivisor(c.Age), c.Divisor) << "age " << c.Age;
    for (int age = 11; age <= 120; ++age)
        EXPECT_LT(UniformLifetimeDivisor(age), UniformLifetimeDivisor(age - 1)) << "age " << age;
}

TEST(RMDTables, JointLifeTable)
{
    // The uniform table is the joint table with a beneficiary ten years
    // younger (below 72 the uniform table of Notice 2022-6, Appendix A);
    // the printed joint table has one cell a tenth below it.
    for (int owner = JointLifeTableLow + 10; owner <= 120; ++owner)
    {
        const double expected = owner == 112 ? 3.2 : UniformLifetimeDivisor(owner);
        EXPECT_DOUBLE_EQ(JointLifeDivisor(owner, owner - 10), expected) << "owner " << owner;
    }
    // The same for swapped ages; never below the younger person's single
    // life; shorter as either gets older.
    for (int owner = JointLifeTableLow; owner <= 120; ++owner)
        for (int bene = JointLifeTableLow; bene <= 120; ++bene)
        {
            const double j = JointLifeDivisor(owner, bene);
            EXPECT_DOUBLE_EQ(j, JointLifeDivisor(bene, owner)) << owner << "/" << bene;
            EXPECT_GE(j + 0.15, SingleLifeExpectancy(std::min(owner, bene))) << owner << "/" << bene;
            if (bene > JointLifeTableLow)
            {
                EXPECT_LE(j, JointLifeDivisor(owner, bene - 1)) << owner << "/" << bene;
            }
            if (owner > JointLifeTableLow)
            {
                EXPECT_LE(j, JointLifeDivisor(owner - 1, bene)) << owner << "/" << bene;
            }
        }
    // Ages outside the table read its edge (callers check an age under 20
    // first); 120 is the printed "120 and over".
    EXPECT_DOUBLE_EQ(JointLifeDivisor(15, 10), JointLifeDivisor(20, 20));
    EXPECT_DOUBLE_EQ(JointLifeDivisor(19, 75), JointLifeDivisor(20, 75));
    EXPECT_DOUBLE_EQ(JointLifeDivisor(125, 130), JointLifeDivisor(120, 120));
    EXPECT_DOUBLE_EQ(JointLifeDivisor(121, 75), JointLifeDivisor(120, 75));
    EXPECT_DOUBLE_EQ(JointLifeDivisor(75, 123), JointLifeDivisor(75, 120));
    EXPECT_LT(JointLifeDivisor(120, 120), JointLifeDivisor(115, 115));
}

TEST(RMDTables, JointLifeTableHoldsThePrintedValues)
{
    // IRS Table II (26 CFR 1.401(a)(9)-9(d); Publication 590-B, Appendix B):
    // the pairs a custodian's example quotes, cells where a table computed
    // from fitted death rates is a tenth off, above and below the print,
    // cells of the last printed rows and columns, 116 to 120 and over,
    // either way round, and cells of owners under 70 and people of 20 to 24
    // (the ages the 72(t) life-expectancy method reads).
    const struct
    {
        int Owner;
        int Bene;
        double Divisor;
    } cases[] = {{73, 60, 28.6},  {75, 60, 28.3},  {80, 65, 23.8},  {85, 70, 19.5},  {90, 75, 15.4},  {70, 48, 38.8},
                 {76, 25, 60.2},  {80, 60, 27.8},  {88, 70, 19.2},  {93, 80, 11.9},  {100, 88, 7.2},  {102, 83, 9.6},
                 {115, 103, 3.1}, {112, 102, 3.2}, {70, 25, 60.3},  {70, 79, 20.4},  {79, 70, 20.4},  {110, 115, 2.8},
                 {115, 115, 2.7}, {116, 25, 60.2}, {116, 60, 27.1}, {116, 106, 2.8}, {116, 116, 2.5}, {117, 107, 2.7},
                 {117, 95, 4.3},  {118, 108, 2.5}, {118, 80, 11.3}, {119, 109, 2.3}, {119, 119, 1.3}, {120, 110, 2.0},
                 {120, 100, 2.8}, {120, 120, 1.0}, {120, 119, 1.1}, {120, 25, 60.2}, {70, 120, 18.8}, {75, 116, 14.9},
                 {90, 117, 5.9},  {100, 118, 3.1}, {110, 119, 2.2}, {115, 120, 1.8}, {119, 120, 1.1},
                 {20, 20, 72.0},  {20, 29, 68.5},  {29, 20, 68.5},  {30, 50, 56.6},  {50, 30, 56.6},  {46, 36, 52.4},
                 {50, 45, 45.1},  {55, 40, 47.5},  {64, 20, 65.2},  {69, 69, 24.3},  {60, 69, 29.4},  {20, 120, 65.0},
                 {120, 20, 65.0}, {100, 24, 61.1}, {70, 20, 65.2},  {87, 20, 65.0}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(JointLifeDivisor(c.Owner, c.Bene), c.Divisor) << c.Owner << "/" << c.Bene;
}

TEST(RMDCalc, JointDistributionIsTheBalanceOverThePrintedDivisorToTheCent)
{
    // Every owner with a spouse more than ten years younger: balance / the
    // printed divisor (tenths of a year, so exact in whole numbers) to the
    // cent, half to even. A divisor held in single precision misses one in
    // twelve of these by a cent at 1,000,000 (owner 90, spouse 75:
    // 64,935.06, not .07).
    const std::int64_t balances[] = {100000000, 98765432, 123456789};   // in cents
    int checked = 0;
    for (const std::int64_t cents : balances)
        for (int owner = 70; owner <= 120; ++owner)
            for (int bene = 25; bene < owner - 10; ++bene)
            {
                const std::int64_t tenths = std::llround(JointLifeDivisor(owner, bene) * 10);
                const std::int64_t scaled = cents * 10;
                std::int64_t q = scaled / tenths;
                const std::int64_t twice = 2 * (scaled % tenths);
                if (twice > tenths || (twice == tenths && q % 2 != 0))
                    ++q;
                TRMDCalcClass calc;
                calc.SetBirthYear(static_cast<Word>(2026 - owner));
                calc.SetAge(owner + 0.25);
                calc.SetHasBene(true);
                calc.SetBeneIsSpouse(true);
                calc.SetBenesEOYAge(bene + 0.25);
                calc.SetAccountValue(Cents(cents));
                ASSERT_EQ(calc.MinimumDistribution(), Cents(q)) << owner << "/" << bene << " of " << cents;
                ++checked;
            }
    EXPECT_EQ(checked, 3 * 3060);   // owners 70 to 120, spouses 25 to eleven years younger
    TRMDCalcClass calc;
    calc.SetBirthYear(1936);
    calc.SetAge(90);
    calc.SetHasBene(true);
    calc.SetBeneIsSpouse(true);
    calc.SetBenesEOYAge(75);
    calc.SetAccountValue(Money(1000000));
    EXPECT_DOUBLE_EQ(calc.IRSTableFactor(), 15.4);
    EXPECT_EQ(calc.MinimumDistribution(), Money(64935.06));
}

TEST(RMDCalc, OwnerWithoutBeneficiary)
{
    TRMDCalcClass calc;
    EXPECT_EQ(calc.QuickCalcRMD(1950, 74.0, Money(100000)), Money(3921.57));   // 100,000 / 25.5
    EXPECT_FALSE(calc.Error());
    EXPECT_DOUBLE_EQ(calc.IRSTableFactor(), 25.5);
    // Not yet the required age: nothing, and why.
    EXPECT_EQ(calc.QuickCalcRMD(1952, 72.5, Money(100000)), Currency());
    EXPECT_TRUE(calc.Error());
    EXPECT_EQ(calc.ErrorMsg(), QStringLiteral("Age (72.50) does not require distribution"));
    EXPECT_EQ(calc.MinimumDistribution(), Currency());
    // The next good call clears the message.
    EXPECT_EQ(calc.QuickCalcRMD(1952, 73.2, Money(53000)), Money(2000));   // 53,000 / 26.5
    EXPECT_FALSE(calc.Error());
    EXPECT_EQ(calc.ErrorMsg(), QString());
    // Years too early in turn: the message names the last one's age, also
    // in a copy.
    for (const double age : {72.5, 71.75, 71.75, 70.0})
    {
        EXPECT_EQ(calc.QuickCalcRMD(1952, age, Money(100000)), Currency());
        EXPECT_EQ(calc.ErrorMsg(), QString::asprintf("Age (%.2f) does not require distribution", age));
    }
    TRMDCalcClass copy;
    copy.Assign(calc);
    EXPECT_TRUE(copy.Error());
    EXPECT_EQ(copy.ErrorMsg(), QStringLiteral("Age (70.00) does not require distribution"));
}

TEST(RMDCalc, AlwaysDistributeBeforeTheRequiredAge)
{
    TRMDCalcClass calc;
    calc.SetAlwaysDistribute(true);
    calc.SetBirthYear(1970);
    calc.SetAge(60.4);
    calc.SetAccountValue(Money(38700));
    // IRS Notice 2022-6, Appendix A: 38.7 at age 60.
    EXPECT_EQ(calc.MinimumDistribution(), Money(1000));   // 38,700 / 38.7
    calc.SetAge(9.5);
    EXPECT_EQ(calc.MinimumDistribution(), Currency());
    EXPECT_EQ(calc.ErrorMsg(), QStringLiteral("Age (9.50) below table range"));
}

struct SpouseCase
{
    double OwnerAge;
    double SpouseAge;
    bool BeneIsSpouse;
    double Divisor;
    const char* Why;
};

TEST(RMDCalc, JointOrUniformDivisor)
{
    const SpouseCase cases[] = {
        // Exactly ten years: the larger of joint (80, 70) and uniform 20.2.
        {80.5, 70.5, true, std::max<double>(JointLifeDivisor(80, 70), 20.2), "ten years younger"},
        {80.5, 71.5, true, 20.2, "less than ten years: uniform alone"},
        {80.5, 65.0, true, JointLifeDivisor(80, 65), "fifteen years younger: joint"},
        {80.5, 65.0, false, 20.2, "not the spouse: uniform"},
    };
    for (const SpouseCase& c : cases)
    {
        TRMDCalcClass calc;
        calc.SetBirthYear(1946);
        calc.SetAge(c.OwnerAge);
        calc.SetHasBene(true);
        calc.SetBeneIsSpouse(c.BeneIsSpouse);
        calc.SetBenesEOYAge(c.SpouseAge);
        calc.SetAccountValue(Money(100000));
        EXPECT_DOUBLE_EQ(calc.IRSTableFactor(), c.Divisor) << c.Why;
        EXPECT_EQ(calc.MinimumDistribution(), Share(100000, c.Divisor)) << c.Why;
        EXPECT_FALSE(calc.Error()) << c.Why;
    }
    EXPECT_GT(JointLifeDivisor(80, 65), 20.2);
}

TEST(RMDCalc, YoungSpouseBeforeTheOwnersRequiredAge)
{
    // A spouse more than ten years younger gives a joint-table distribution
    // even before the owner's required age.
    TRMDCalcClass calc;
    calc.SetBirthYear(1955);
    calc.SetAge(71.5);
    calc.SetHasBene(true);
    calc.SetBeneIsSpouse(true);
    calc.SetBenesEOYAge(55.2);
    calc.SetAccountValue(Money(100000));
    EXPECT_DOUBLE_EQ(calc.IRSTableFactor(), JointLifeDivisor(71, 55));
    EXPECT_FALSE(calc.Error());
    EXPECT_GT(calc.MinimumDistribution(), Currency());
}

TEST(RMDCalc, JointAgesBelowTheTable)
{
    TRMDCalcClass calc;
    calc.SetBirthYear(1940);
    calc.SetHasBene(true);
    calc.SetBeneIsSpouse(true);
    calc.SetAccountValue(Money(100000));
    calc.SetAge(69.8);
    calc.SetBenesEOYAge(50);
    EXPECT_EQ(calc.MinimumDistribution(), Currency());
    EXPECT_EQ(calc.ErrorMsg(), QStringLiteral("Clients's Age below table range. [Age: 69]"));
    calc.SetAge(75);
    calc.SetBenesEOYAge(20.5);
    EXPECT_EQ(calc.MinimumDistribution(), Currency());
    EXPECT_EQ(calc.ErrorMsg(), QStringLiteral("Beneficiary's Age below table range. [Age: 20]"));
}

TEST(RMDCalc, NonSpouseBeneficiaryReadsTheSingleLifeTable)
{
    TRMDCalcClass calc;
    calc.SetIsBene(true);
    calc.SetBirthYear(1980);
    calc.SetAge(46.7);
    calc.SetAccountValue(Money(40000));
    EXPECT_DOUBLE_EQ(calc.IRSTableFactor(), 40.0);   // single life at 46
    EXPECT_EQ(calc.MinimumDistribution(), Money(1000));
}

TEST(RMDCalc, Account403bLeavesOutThe1986Balance)
{
    TRMDCalcClass calc;
    calc.SetBirthYear(1950);
    calc.SetIs403bAct(true);
    calc.SetDec311986Balance(Money(30000));
    calc.SetAccountValue(Money(100000));
    calc.SetAge(74);
    EXPECT_EQ(calc.MinimumDistribution(), Share(70000, 25.5));   // 2,745.10
    calc.SetAge(75);
    EXPECT_EQ(calc.MinimumDistribution(), Share(100000, 24.6));   // the whole balance from 75
    calc.SetAge(74);
    calc.SetDec311986Balance(Money(120000));
    EXPECT_EQ(calc.MinimumDistribution(), Currency());   // never a negative basis
}

TEST(RMDCalc, SettersIgnoreChangesBelowTheirTolerance)
{
    TRMDCalcClass calc;
    EXPECT_EQ(calc.QuickCalcRMD(1950, 74.0, Money(100000)), Money(3921.57));
    calc.SetAccountValue(Money(100000.009));
    EXPECT_EQ(calc.AccountValue(), Money(100000));
    calc.SetAccountValue(Money(100025.50));
    EXPECT_EQ(calc.MinimumDistribution(), Money(3922.57));   // 100,025.50 / 25.5
    calc.SetAge(74.00005);
    EXPECT_DOUBLE_EQ(calc.Age(), 74.0);
}

TEST(RMDCalc, AssignCopiesEverything)
{
    TRMDCalcClass source;
    source.SetBirthYear(1946);
    source.SetAge(80.3);
    source.SetHasBene(true);
    source.SetBeneIsSpouse(true);
    source.SetBenesEOYAge(65);
    source.SetAccountValue(Money(100000));
    source.SetIs403bAct(true);
    source.SetDec311986Balance(Money(10));
    TRMDCalcClass copy;
    copy.Assign(source);
    EXPECT_EQ(copy.BirthYear(), 1946);
    EXPECT_TRUE(copy.Is403bAct());
    EXPECT_EQ(copy.Dec311986Balance(), Money(10));
    EXPECT_EQ(copy.MinimumDistribution(), source.MinimumDistribution());
    EXPECT_DOUBLE_EQ(copy.IRSTableFactor(), JointLifeDivisor(80, 65));
}

TEST(RMDCalc, InheritedAccounts)
{
    // Inherited in 2019 at 40 (born 1980): the single-life value at 40 less
    // one for the second year.
    double factor = 0;
    EXPECT_EQ(TRMDCalcClass::QuickCalcInheritedRMD(1980, 2019, 2021, Money(50000), factor), Share(50000, 44.7));
    EXPECT_DOUBLE_EQ(factor, 45.7 - 1);
    EXPECT_EQ(TRMDCalcClass::QuickCalcInheritedRMD(1980, 2019, 2020, Money(50000)), Share(50000, 45.7));
    // Never below 1: the rest of the balance.
    EXPECT_EQ(TRMDCalcClass::QuickCalcInheritedRMD(1930, 2010, 2040, Money(1234.56), factor), Money(1234.56));
    EXPECT_DOUBLE_EQ(factor, 1);
    // Inherited from 2020 on: the ten-year rule, the account empty by the
    // end of the tenth year after the year of death.
    EXPECT_EQ(TRMDCalcClass::QuickCalcInheritedRMD(1980, 2021, 2030, Money(50000)), Currency());
    EXPECT_EQ(TRMDCalcClass::QuickCalcInheritedRMD(1980, 2021, 2031, Money(50000)), Money(50000));
}

TEST(TenYearRule, TheAccountIsEmptiedInTheTenthYearAfterTheDeath)
{
    // IRC 401(a)(9)(H)(i): by the end of the tenth calendar year after the
    // year of the owner's death; nothing is required before it when nothing
    // is known of the owner.
    const struct
    {
        int DeathYear;
        int LastYear;
    } cases[] = {{2020, 2030}, {2021, 2031}, {2024, 2034}, {2026, 2036}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(TenYearRuleLastYear(c.DeathYear), c.LastYear);
        for (int year = c.DeathYear; year < c.LastYear; ++year)
            EXPECT_EQ(TRMDCalcClass::QuickCalcInheritedRMD(1975, c.DeathYear, year, Money(80000.55)), Currency())
                << c.DeathYear << " in " << year;
        EXPECT_EQ(TRMDCalcClass::QuickCalcInheritedRMD(1975, c.DeathYear, c.LastYear, Money(80000.55)), Money(80000.55))
            << c.DeathYear;
    }
}

TEST(TenYearRule, RequiredBeginningDate)
{
    // 1 April of the year after the start age of the law.
    const struct
    {
        Word BirthYear;
        TDateTime Date;
    } cases[] = {{1949, D(2022, 4, 1)},
                 {1950, D(2023, 4, 1)},
                 {1951, D(2025, 4, 1)},
                 {1959, D(2033, 4, 1)},
                 {1960, D(2036, 4, 1)}};
    for (const auto& c : cases)
        EXPECT_EQ(RequiredBeginningDate(c.BirthYear), c.Date) << c.BirthYear;
}

TEST(TenYearRule, YearlyDistributionsWhenTheOwnerDiedOnOrAfterTheRequiredBeginningDate)
{
    // 26 CFR 1.401(a)(9)-5 as amended in July 2024: a beneficiary who is not
    // an eligible designated beneficiary of an owner who died on or after the
    // required beginning date takes a distribution in years one to nine, the
    // balance over the longer of the two remaining life expectancies, and
    // the rest in year ten; the years 2021 to 2024 were waived (IRS Notices
    // 2022-53, 2023-54, 2024-35) and count as taken.
    const struct
    {
        const char* Rule;
        int OwnerBirthYear;
        bool AfterRBD;
        int BeneBirthYear;
        int DeathYear;
        int Year;
        double Expected;
        double Factor;
    } cases[] = {
        {"death in 2021 at 81: 2025 reads the beneficiary's age in 2022 (52: 34.3) less three", 1940, true, 1970, 2021,
         2025, 3194.89, 31.3},
        {"the same, 2028: less six", 1940, true, 1970, 2021, 2028, 3533.57, 28.3},
        {"the same, year nine (2030): less eight", 1940, true, 1970, 2021, 2030, 3802.28, 26.3},
        {"the same, year ten (2031): the rest", 1940, true, 1970, 2021, 2031, 100000, 1},
        {"2022 to 2024 were waived", 1940, true, 1970, 2021, 2022, 0, 0},
        {"2024 was waived", 1940, true, 1970, 2021, 2024, 0, 0},
        {"the year of death is the owner's", 1940, true, 1970, 2021, 2021, 0, 0},
        {"death in 2020: 2025 is the fifth year (41 in 2021: 44.8 less four)", 1945, true, 1980, 2020, 2025, 2450.98,
         40.8},
        {"death in 2020: the rest in 2030", 1945, true, 1980, 2020, 2030, 100000, 1},
        {"an older beneficiary reads the owner's life expectancy (74 in 2024: 15.6 less one)", 1950, true, 1940, 2024,
         2025, 6849.32, 14.6},
        {"died before the required beginning date: nothing in years one to nine", 1960, false, 1990, 2025, 2034, 0, 0},
        {"died before the required beginning date: the rest in year ten", 1960, false, 1990, 2025, 2035, 100000, 1},
        {"a divisor of 2 takes half", 1925, true, 1926, 2024, 2026, 50000, 2},
        {"a divisor that reaches 1 takes the rest before year ten", 1925, true, 1926, 2024, 2027, 100000, 1},
    };
    for (const auto& c : cases)
    {
        double factor = -1;
        EXPECT_EQ(
            TenYearRuleRMD(c.OwnerBirthYear, c.AfterRBD, c.BeneBirthYear, c.DeathYear, c.Year, Money(100000), factor),
            Money(c.Expected))
            << c.Rule;
        EXPECT_NEAR(factor, c.Factor, 1e-9) << c.Rule;
    }
}

// ------------------------------------------------------------ schedules

class RMDAccountTest : public testing::Test
{
protected:
    // Mid-2026: the schedule starts with 2026.
    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    TRMDAccount FAccount;

    void SetUp() override
    {
        // Born 15 March 1950: 76.7956 at the end of 2026 (the birth year
        // counted by half years), life expectancy 14.1 (age 76).
        FAccount.SetClientsDOB(EncodeDate(1950, 3, 15));
        FAccount.SetAccountValue(Money(100000));
        FAccount.SetRetireAge(65);
        FAccount.SetPreRetireInterestRate(0);
        FAccount.SetPostRetireInterestRate(5);
    }
};

TEST_F(RMDAccountTest, OwnerScheduleAtYearEnd)
{
    EXPECT_NEAR(FAccount.ClientsEOYAge(), 76 + 0.5 + 107.0 / 181 * 0.5, 1e-12);
    EXPECT_EQ(FAccount.ClientsBirthYear(), 1950);
    EXPECT_DOUBLE_EQ(FAccount.ClientsLifeExpect(), 14.1);
    EXPECT_NEAR(FAccount.ClientsLifeExpectAge(), 76.8 + 14.1, 0.1);
    ASSERT_EQ(FAccount.YearCount(), 15);   // Ceil(14.1)

    const TRMDYear* first = FAccount.Year(0);
    EXPECT_EQ(first->Year(), 2026);
    EXPECT_EQ(first->Date(), EncodeDate(2026, 12, 31));
    EXPECT_EQ(first->ClientBene(), cbClient);
    EXPECT_DOUBLE_EQ(first->RMDFactor(), 23.7);   // uniform at 76
    EXPECT_DOUBLE_EQ(first->BeneAge(), 0);
    EXPECT_EQ(first->StdRMD().BOYValue(), Money(100000));
    EXPECT_EQ(first->StdRMD().RMD(), Money(4219.41));
    EXPECT_EQ(first->StdRMD().InterestEarned(), Money(5000));   // the rate after retirement
    EXPECT_EQ(first->StdRMD().EOYValue(), Money(100780.59));
    EXPECT_EQ(first->CompareRMD().EOYValue(), Currency());

    const TRMDYear* second = FAccount.Year(1);
    EXPECT_EQ(second->Year(), 2027);
    EXPECT_NEAR(second->ClientAge(), first->ClientAge() + 1, 1e-12);
    EXPECT_DOUBLE_EQ(second->RMDFactor(), 22.9);
    EXPECT_EQ(second->StdRMD().BOYValue(), Money(100780.59));
    EXPECT_EQ(second->StdRMD().RMD(), Money(4400.90));
    EXPECT_EQ(second->StdRMD().InterestEarned(), Money(5039.03));
    EXPECT_EQ(second->StdRMD().EOYValue(), Money(101418.72));
    EXPECT_EQ(FAccount.Year(14)->Year(), 2040);
    EXPECT_EQ(FAccount.TargetMatchErrorMsg(), QString());
}

TEST_F(RMDAccountTest, DistributionAtYearStart)
{
    FAccount.SetDistributionTime(rmddtBOY);
    ASSERT_GT(FAccount.YearCount(), 0);
    const TRMDYearValues& v = FAccount.Year(0)->StdRMD();
    EXPECT_EQ(v.RMD(), Money(4219.41));
    EXPECT_EQ(v.BOYValue(), Money(95780.59));   // after the distribution
    EXPECT_EQ(v.InterestEarned(), Money(4789.03));
    EXPECT_EQ(v.EOYValue(), Money(100569.62));
}

TEST_F(RMDAccountTest, SettersEmptyTheScheduleAndReadingRecalculates)
{
    ASSERT_EQ(FAccount.YearCount(), 15);
    FAccount.SetAccountValue(Money(100000.004));   // below a cent: no change
    EXPECT_EQ(FAccount.YearCount(), 15);
    FAccount.SetAccountValue(Money(200000));
    EXPECT_EQ(FAccount.YearCount(), 15);
    EXPECT_EQ(FAccount.Year(0)->StdRMD().RMD(), Money(8438.82));
    // An entered life expectancy replaces the computed one.
    FAccount.SetClientsLifeExpect(3.5);
    EXPECT_FALSE(FAccount.CalcClientsLifeExpect());
    EXPECT_EQ(FAccount.YearCount(), 4);
    EXPECT_DOUBLE_EQ(FAccount.ClientsLifeExpect(), 3.5);
    FAccount.SetDepIncreaseMethod(imPercent);
    FAccount.SetDepIncreaseValue(3);
    FAccount.SetDepIncreaseMethod(imDollar);
    EXPECT_DOUBLE_EQ(FAccount.DepIncreaseValue(), 0);
    FAccount.SetRateOfReturn(4);
    EXPECT_DOUBLE_EQ(FAccount.PreRetireInterestRate(), 4);
    EXPECT_DOUBLE_EQ(FAccount.PostRetireInterestRate(), 4);
}

TEST_F(RMDAccountTest, BeneficiaryValuesNeedABeneficiary)
{
    for (auto read :
         {+[](TRMDAccount& a) { return a.BenesEOYAge(); }, +[](TRMDAccount& a) { return a.BenesLifeExpect(); }})
    {
        try
        {
            read(FAccount);
            ADD_FAILURE() << "no exception";
        }
        catch (const Exception& e)
        {
            EXPECT_EQ(e.Message(), QStringLiteral("Unable to access beneficiary's information."));
        }
    }
}

TEST_F(RMDAccountTest, ScheduleThatRunsOutStopsWithThatYear)
{
    // A loss of 80% in a year at 104 (divisor 4.9): the year-end balance after
    // the distribution is below zero, and that year is the last row.
    FAccount.SetClientsDOB(EncodeDate(1922, 3, 15));
    FAccount.SetPostRetireInterestRate(-80);
    ASSERT_EQ(FAccount.YearCount(), 1);
    const TRMDYearValues& v = FAccount.Year(0)->StdRMD();
    EXPECT_EQ(v.RMD(), Share(100000, 4.9));
    EXPECT_LE(v.EOYValue(), Currency());
    // With the loss halved the schedule runs over the whole life expectancy.
    FAccount.SetPostRetireInterestRate(-40);
    EXPECT_EQ(FAccount.YearCount(), 3);   // Ceil(2.2)
}

TEST_F(RMDAccountTest, NonSpouseBeneficiaryDivisorFallsByOneToOne)
{
    FAccount.SetClientsLifeExpect(10);   // the client's years: 2026 to 2036
    FAccount.SetHasBene(true);
    FAccount.SetBeneIsSpouse(false);
    FAccount.SetBenesDOB(EncodeDate(2000, 3, 15));   // 37.8 in 2037
    FAccount.SetBenesLifeExpect(80);
    FAccount.SetShowBeneDist(true);
    const int count = FAccount.YearCount();
    ASSERT_LT(count, 80);   // stopped by the divisor, not by the years
    int first = -1;
    for (int i = 0; i < count; ++i)
        if (FAccount.Year(i)->ClientAge() == -1)
        {
            first = i;
            break;
        }
    ASSERT_EQ(first, 11);
    EXPECT_EQ(FAccount.Year(first)->Year(), 2037);
    EXPECT_DOUBLE_EQ(FAccount.Year(first)->RMDFactor(), 48.6);   // single life at 37
    for (int i = first + 1; i < count - 1; ++i)
        EXPECT_NEAR(FAccount.Year(i)->RMDFactor(), FAccount.Year(i - 1)->RMDFactor() - 1, 1e-9) << "row " << i;
    // Each year distributes the balance over that reduced divisor.
    for (int i = first; i < count; ++i)
    {
        const TRMDYear* row = FAccount.Year(i);
        EXPECT_EQ(row->StdRMD().RMD(), Share(row->StdRMD().BOYValue().ToDouble(), row->RMDFactor())) << "row " << i;
        EXPECT_EQ(row->ClientBene(), cbClient);
    }
    const TRMDYear* last = FAccount.Year(count - 1);
    EXPECT_DOUBLE_EQ(last->RMDFactor(), 1);
    EXPECT_NEAR(FAccount.Year(count - 2)->RMDFactor(), 1.6, 1e-9);
    EXPECT_EQ(last->StdRMD().RMD(), last->StdRMD().BOYValue());   // the whole balance
    EXPECT_EQ(count, first + 49);                                 // 48.6 ... 1.6, then 1
}

TEST_F(RMDAccountTest, SpouseBeneficiaryYears)
{
    FAccount.SetClientsLifeExpect(2);   // the client's years: 2026 to 2028
    FAccount.SetHasBene(true);
    FAccount.SetBeneIsSpouse(true);
    FAccount.SetBenesDOB(EncodeDate(1952, 3, 15));
    FAccount.SetShowBeneDist(true);
    ASSERT_GT(FAccount.YearCount(), 4);
    EXPECT_EQ(FAccount.Year(2)->ClientBene(), cbClient);
    const TRMDYear* bene = FAccount.Year(3);
    EXPECT_EQ(bene->ClientBene(), cbBene);
    EXPECT_DOUBLE_EQ(bene->ClientAge(), -1);
    EXPECT_NEAR(bene->BeneAge(), FAccount.BenesEOYAge() + 3, 1e-12);
    EXPECT_DOUBLE_EQ(bene->RMDFactor(), UniformLifetimeDivisor(static_cast<int>(bene->BeneAge())));
}

TEST_F(RMDAccountTest, DepositsBeforeTheRequiredAgeGrow)
{
    // Born 1970: 56 now, retiring at 65, monthly deposits of 500 growing 3%
    // a year until the required age 75.
    FAccount.SetClientsDOB(EncodeDate(1970, 3, 15));
    FAccount.SetPreRetireInterestRate(6);
    FAccount.SetDepPerYear(12);
    FAccount.SetDepValue(Money(500));
    FAccount.SetDepIncreaseMethod(imPercent);
    FAccount.SetDepIncreaseValue(3);
    ASSERT_GT(FAccount.YearCount(), 20);
    const TRMDYear* first = FAccount.Year(0);
    EXPECT_EQ(first->Deposit(), Money(6000));
    EXPECT_DOUBLE_EQ(first->RMDFactor(), 0);
    EXPECT_EQ(first->StdRMD().RMD(), Currency());
    // Deposits at the start of each month at the monthly rate equivalent to 6%.
    const long double i = std::pow(1.06L, 1.0L / 12) - 1;
    const long double end = 100000 * 1.06L + 500 * (1 + i) * 0.06L / i;
    EXPECT_EQ(first->StdRMD().EOYValue(), Currency(static_cast<double>(std::round(end * 100) / 100)));
    EXPECT_EQ(first->StdRMD().InterestEarned(), first->StdRMD().EOYValue() - Money(106000));
    EXPECT_EQ(FAccount.Year(1)->Deposit(), Money(515 * 12));
    // At the required age the deposits stop and the distributions start.
    const int at75 = 19;   // 56.8 + 19
    const TRMDYear* rmdYear = FAccount.Year(at75);
    EXPECT_GE(rmdYear->ClientAge(), 75);
    EXPECT_LT(FAccount.Year(at75 - 1)->ClientAge(), 75);
    EXPECT_EQ(rmdYear->Deposit(), Currency());
    EXPECT_DOUBLE_EQ(rmdYear->RMDFactor(), 24.6);
    EXPECT_GT(FAccount.Year(at75 - 1)->Deposit(), Money(6000));
    EXPECT_EQ(FAccount.Year(at75 + 1)->Deposit(), Currency());
}

TEST(RMDYears, IndexOfAge)
{
    TRMDYears rows;
    rows.Add(new TRMDYear(2026, EncodeDate(2026, 12, 31), cbClient, 73.8, 0, 26.5, Currency()));
    rows.Add(new TRMDYear(2027, EncodeDate(2027, 12, 31), cbClient, 74.8, 0, 25.5, Currency()));
    rows.Add(new TRMDYear(2028, EncodeDate(2028, 12, 31), cbBene, -1, 60, 1, Currency()));
    EXPECT_EQ(rows.IndexOfAge(74), 1);
    EXPECT_EQ(rows.IndexOfAge(73), 0);
    EXPECT_EQ(rows.IndexOfAge(75), -1);
}

}   // namespace
