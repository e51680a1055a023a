// The yearly limit tables, the compensation limit and HCE threshold, the
// limit sentence, the fund type base and registry, and the year's limits of
// one fund as far as they need no particular plan type (a test fund type
// stands in for one).
#include "engine/accounts/RetireFundTypes.h"

#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A fund type with a name and ID of its own; everything else is the base's
// unless set here.
class TTestFund : public TBaseRetireFundType
{
public:
    TTestFund(int aID, QString aName, TDCFundType aType = dcft401a) : FID(aID), FName(std::move(aName)), FType(aType) {}
    int ID() const override { return FID; }
    QString FundName() const override { return FName; }
    TDCFundType FundType() const override { return FType; }
    bool DefaultFundClass() const override { return FDefault; }
    bool Custom() const override { return FCustom; }
    Currency MaxActValue() const override { return FMaxActValue; }
    // Zero falls back to the base's year, the newest of the table. Any other value moves the
    // fund's base year, after which limits are grown instead of read.
    Word ContribLimitYear() const override { return FLimitYear ? FLimitYear : TBaseRetireFundType::ContribLimitYear(); }
    Currency ERContribLimit(int aEOYAge) const override
    {
        // A negative value leaves the answer to the base class, which gives -1 for no employer
        // limit. Zero is passed on as a real limit of nothing.
        return FERLimit >= 0 ? FERLimit : TBaseRetireFundType::ERContribLimit(aEOYAge);
    }

    // These fields are public so that a test can change one answer of the fund after creating it.
    // The starting values behave as the base class does.
    bool FDefault = false;
    bool FCustom = false;
    Currency FMaxActValue = -1;
    Currency FERLimit = -1;
    Word FLimitYear = 0;   // 0: the base's

private:
    int FID;
    QString FName;
    TDCFundType FType;
};

// ------------------------------------------------------------ yearly tables

struct TLimitRowCase
{
    // The rows below are filled by position, and all fields are plain ints. Two swapped columns
    // would compile, so the order here has to be kept.
    int Year;
    int Deferral, Total, Catchup, IRA, IRACatchup, Compensation, Simple, SimpleCatchup, Catchup60, SimpleCatchup60;
};

// IRS cost-of-living notices, first and last year and the years a column
// changed; 2025 Notice 2024-80, 2026 Notice 2025-67 (the catch-up of the
// ages 60 to 63 from 2025, SECURE 2.0 section 109).
const TLimitRowCase LimitRows[] = {
    {2008, 15500, 46000, 5000, 5000, 1000, 230000, 10500, 2500, 0, 0},
    {2013, 17500, 51000, 5500, 5500, 1000, 255000, 12000, 2500, 0, 0},
    {2015, 18000, 53000, 6000, 5500, 1000, 265000, 12500, 3000, 0, 0},
    {2019, 19000, 56000, 6000, 6000, 1000, 280000, 13000, 3000, 0, 0},
    {2022, 20500, 61000, 6500, 6000, 1000, 305000, 14000, 3000, 0, 0},
    {2023, 22500, 66000, 7500, 6500, 1000, 330000, 15500, 3500, 0, 0},
    {2024, 23000, 69000, 7500, 7000, 1000, 345000, 16000, 3500, 0, 0},
    {2025, 23500, 70000, 7500, 7000, 1000, 350000, 16500, 3500, 11250, 5250},
    {2026, 24500, 72000, 8000, 7500, 1100, 360000, 17000, 4000, 11250, 5250},
};

TEST(FundLimitTables, RowsHoldEachColumnInItsPlace)
{
    for (const TLimitRowCase& c : LimitRows)
    {
        SCOPED_TRACE(c.Year);
        // The lookup gives a reference into the table. Comparing field by field catches a value
        // that was typed into a neighbouring column, which a check of the year alone would miss.
        const TYearContribLimits& row = ContribLimitsForYear(c.Year);
        EXPECT_EQ(row.Year, c.Year);
        EXPECT_EQ(row.ElectiveDeferral, Currency(c.Deferral));
        EXPECT_EQ(row.TotalContrib, Currency(c.Total));
        EXPECT_EQ(row.Catchup, Currency(c.Catchup));
        EXPECT_EQ(row.IRAContrib, Currency(c.IRA));
        EXPECT_EQ(row.IRACatchup, Currency(c.IRACatchup));
        EXPECT_EQ(row.AnnualCompensation, Currency(c.Compensation));
        EXPECT_EQ(row.SimpleIRADeferral, Currency(c.Simple));
        EXPECT_EQ(row.SimpleIRACatchup, Currency(c.SimpleCatchup));
        EXPECT_EQ(row.Catchup60To63, Currency(c.Catchup60));
        EXPECT_EQ(row.SimpleIRACatchup60To63, Currency(c.SimpleCatchup60));
    }
}

TEST(FundLimitTables, TheCatchupOfTheAges60To63FollowsTheLaw)
{
    // From 2025 the larger of $10,000 ($5,000 for SIMPLE plans) and 150 % of
    // the regular catch-up of 2024 (of 2025 for SIMPLE plans), indexed only
    // after 2025 and then in steps of $500; none before 2025.
    for (int year = ContribLimitsFirstYear; year <= ContribLimitsLastYear; ++year)
    {
        SCOPED_TRACE(year);
        const TYearContribLimits& row = ContribLimitsForYear(year);
        // Years before the first one with this catch-up must hold zero in both columns, not the
        // regular catch-up. The comparisons further down would fail for them, so the loop moves
        // on.
        if (year < Catchup60To63FirstYear)
        {
            EXPECT_EQ(row.Catchup60To63, Currency(0));
            EXPECT_EQ(row.SimpleIRACatchup60To63, Currency(0));
            continue;
        }
        // Worked out from the table's own rows: 7,500 x 3 / 2 = 11,250 is above 10,000, and for
        // SIMPLE plans 3,500 x 3 / 2 = 5,250 is above 5,000. The percentage decides in both cases,
        // the fixed amount in neither.
        const Currency regular = std::max(Currency(10000), ContribLimitsForYear(2024).Catchup * 3 / 2);
        const Currency simple = std::max(Currency(5000), ContribLimitsForYear(2025).SimpleIRACatchup * 3 / 2);
        if (year == Catchup60To63FirstYear)
        {
            // Not yet indexed.
            EXPECT_EQ(row.Catchup60To63, regular);
            EXPECT_EQ(row.SimpleIRACatchup60To63, simple);
        }
        // Later years may be indexed upward, so only a lower bound holds for them. In 2026 both
        // amounts still equal those of 2025, which this allows.
        EXPECT_GE(row.Catchup60To63, regular);
        EXPECT_GE(row.SimpleIRACatchup60To63, simple);
        // The higher catch-up has to stay above the regular one of the same year. In 2026 that is
        // 11,250 against 8,000, and 5,250 against 4,000 for SIMPLE plans.
        EXPECT_GT(row.Catchup60To63, row.Catchup);
        EXPECT_GT(row.SimpleIRACatchup60To63, row.SimpleIRACatchup);
    }
}

TEST(FundLimitTables, EveryYearOfTheTableIsThereAndNoOther)
{
    // Starting at zero lets the first year pass the comparison; from then on each year is held
    // against the one before it.
    Currency previous = 0;
    for (int year = ContribLimitsFirstYear; year <= ContribLimitsLastYear; ++year)
    {
        const TYearContribLimits* row = FindContribLimitsForYear(year);
        // The test has to stop here on a missing year, because the row is dereferenced on the next
        // line.
        ASSERT_NE(row, nullptr) << year;
        EXPECT_EQ(row->Year, year);
        // The published limits never went down.
        EXPECT_GE(row->AnnualCompensation, previous) << year;
        previous = row->AnnualCompensation;
    }
    // Outside its years the table has two answers: FindContribLimitsForYear gives null, while
    // ContribLimitsForYear throws. Code that may ask for any year needs the first one or a range
    // check.
    EXPECT_EQ(FindContribLimitsForYear(ContribLimitsFirstYear - 1), nullptr);
    EXPECT_EQ(FindContribLimitsForYear(ContribLimitsLastYear + 1), nullptr);
    // Adding a year to the table makes this fail on purpose. Other expectations rest on 2026 as
    // well, such as the base fund's limits of 24,500 and 72,000 and the years grown from 360,000.
    EXPECT_EQ(ContribLimitsLastYear, 2026);
    EXPECT_THROW(ContribLimitsForYear(2027), ERangeError);
}

TEST(FundLimitTables, HCEThresholdByYearHoldsTheEndsOutside)
{
    const std::vector<std::pair<int, int>> cases = {
        // 2012: 115,000 (IRS news release IR-2011-103).
        {1999, 110000}, {2010, 110000}, {2011, 110000}, {2012, 115000}, {2013, 115000}, {2014, 115000},
        {2015, 120000}, {2018, 120000}, {2019, 125000}, {2021, 130000}, {2022, 135000}, {2023, 150000},
        {2024, 155000}, {2025, 160000}, {2026, 160000}, {2040, 160000},
    };
    // Years before the first entry get 110,000 and years after the last get 160,000, without
    // growth or an error. Between them a threshold holds until the next change: 2018 still has the
    // 120,000 of 2015.
    for (const auto& [year, threshold] : cases)
        EXPECT_EQ(HCEThresholdForYear(year), Currency(threshold)) << year;
}

// ------------------------------------------------- compensation and HCE

TEST(FundCompensationLimit, SalaryLimitFollowsTheTableThenGrowsByTheCOLA)
{
    // The COLA is a percentage and matters only after the table's last year; 2011 gives 245,000
    // even at 9. Growth compounds unrounded from 360,000 and is cut to $500 once. For 2030 at 3
    // that gives 405,000, while rounding down each year would give 370,500, 381,500, 392,500 and
    // finally 404,000.
    struct
    {
        int Year;
        double COLA;
        int Expected;
    } const cases[] = {
        {1990, 4, 230000},   // before the table: its first year
        {2007, 2.5, 230000},
        {2011, 9, 245000},
        {2024, 7, 345000},
        {2025, 2.5, 350000},
        {2026, 2.5, 360000},   // the table's last year
        // 360,000 x 1.025 is 368,999.99999999994 in binary: rounded to the
        // cent first, it is 369,000, not 368,500.
        {2027, 2.5, 369000},
        {2027, 0, 360000},
        {2030, 3, 405000},   // 405,183.17 rounded down to $500
        {2030, 0, 360000},
        {2300, 0, 360000},   // far beyond the years kept once worked out
    };
    // Each asked twice in a row (the second from the limit kept), and the
    // whole table again, where a year was last worked out with another COLA.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
            for (int ask = 0; ask < 2; ++ask)
                EXPECT_EQ(TAnnualSalaryLimit::GetSalaryLimitForYear(c.Year, c.COLA), Currency(c.Expected))
                    << c.Year << " " << c.COLA << " round " << round;
}

// The grown limits are kept between calls: asked in any order, with the
// COLA changing back and forth, each year answers as a thread asking it
// first does.
TEST(FundSalaryLimit, TheGrownLimitsDoNotDependOnWhatWasAskedBefore)
{
    // One question to the salary limit: the year and the COLA in percent.
    struct TAsk
    {
        int Year;
        double COLA;
    };
    // The order is chosen to disturb whatever is kept: going back to an earlier year, changing the
    // COLA and returning to it, a negative COLA, years inside the table, years a century ahead,
    // and the same question twice in a row.
    const std::vector<TAsk> asks{
        {2030, 3},   {2027, 3},   {2045, 3},   {2030, 2.5}, {2030, 3},    {2027, 0},   {2150, 3},
        {2126, 3},   {2127, 3},   {2026, 3},   {2020, 3},   {2031, 3.25}, {2031, 3},   {2040, -1},
        {2040, 2.5}, {2040, 2.5}, {2027, 2.5}, {2030, 3},   {2035, 3},    {2029, 3.25},
    };
    // Holds one answer for each entry of the list above, at the same index. The comparison below
    // relies on that.
    std::vector<Currency> fresh;
    for (const TAsk& ask : asks)
    {
        // A new thread keeps nothing yet: its one answer is worked out.
        Currency value;
        // The thread is joined at once, so the local value it writes through a reference is
        // complete and still alive when it is stored.
        std::thread([&value, ask] { value = TAnnualSalaryLimit::GetSalaryLimitForYear(ask.Year, ask.COLA); }).join();
        fresh.push_back(value);
    }
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < asks.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << "round " << round << ": " << asks[i].Year << " at " << asks[i].COLA);
            // All these questions come from a single thread, so each one meets what the earlier
            // ones left behind. The second round even starts from the state left by the last
            // question of the first.
            EXPECT_EQ(TAnnualSalaryLimit::GetSalaryLimitForYear(asks[i].Year, asks[i].COLA), fresh[i]);
        }
}

TEST(FundCompensationLimit, AnnualCompensationLimitExtrapolatesBothWaysToTheNearest500)
{
    // The growth is the table's average, 230,000 (2008) to 360,000 (2026):
    // 2.5203 % a year.
    const std::vector<std::pair<int, int>> cases = {
        {2000, 188500},                                                                                   // 188,473.46
        {2007, 224500},                                                                                   // 224,345.90
        {2008, 230000}, {2016, 265000}, {2024, 345000}, {2025, 350000}, {2026, 360000}, {2027, 369000},   // 369,072.94
        {2030, 397500},                                                                                   // 397,686.93
    };
    // Outside the table this differs from the salary limit above in two ways. Years before 2008
    // are worked back, giving 224,500 for 2007 where the salary limit stays at 230,000. Rounding
    // goes to the nearest $500, so 224,345.90 goes up, where rounding down would give 224,000.
    // Years within the table are read from it.
    for (const auto& [year, limit] : cases)
        EXPECT_EQ(TContribLimits::AnnualCompensationLimit(static_cast<Word>(year)), Currency(limit)) << year;
}

TEST(FundCompensationLimit, TheCOLAIsTheAverageGrowthOfTheTable)
{
    const double first = ContribLimitsForYear(ContribLimitsFirstYear).AnnualCompensation.ToDouble();
    const double last = ContribLimitsForYear(ContribLimitsLastYear).AnnualCompensation.ToDouble();
    // The growth spans the steps between years, not the rows: 2008 to 2026 is 18 steps, though the
    // table has 19 years.
    EXPECT_EQ(TContribLimits::AnnualCompensationYears(), ContribLimitsLastYear - ContribLimitsFirstYear);
    // Growing the first amount by the average for all the steps has to arrive at the last amount.
    // The COLA is a percentage, hence the division by 100, and one cent is allowed for
    // floating-point error.
    EXPECT_NEAR(
        first * std::pow(1 + TContribLimits::AnnualCompensationCOLA() / 100, TContribLimits::AnnualCompensationYears()),
        last, 0.01);
}

TEST(FundCompensationLimit, CurrentHCEIsTheThresholdOfTodaysYear)
{
    const std::vector<std::pair<int, int>> cases = {{2009, 110000}, {2012, 115000}, {2016, 120000},
                                                    {2024, 155000}, {2026, 160000}, {2030, 160000}};
    for (const auto& [year, threshold] : cases)
    {
        // The fixed clock supplies today's date for the call below, so the result doesn't depend
        // on when the test runs. A new one is set up for each year.
        TFixedClock clock(EncodeDate(year, 7, 1));
        EXPECT_EQ(TContribLimits::GetCurrentHCE(), Currency(threshold)) << year;
    }
}

// ------------------------------------------------------- the limit sentence

struct TSentenceCase
{
    // These follow the order of the parameters of Description, so that a row reads like a call.
    bool AllowEE, AgeBased, AllowER;
    int Year;
    int EELimit, Catchup, Total;
    const char* Expected;
};

// A sentence has an employee part, an employer or combined part, and the base year. Amounts are
// dropped when they don't apply: the row for 2019 passes 5,000, 1,000 and 9,000 but names none of
// them, as neither side may contribute. With employer money only, the total is worded as the
// employer's own limit.
const TSentenceCase Sentences[] = {
    {true, false, true, 2024, 23000, 7500, 69000,
     "Participant contributions are limited to $23,000 with an additional $7,500 of contribution allowed when the "
     "participant is age 50 or over. The total combined employee and employer contributions may not exceed $69,000. "
     "Base year for limits is 2024."},
    {false, false, true, 2020, 0, 0, 57000,
     "No employee contributions allowed. Employer contributions are limited to $57,000 per year. Base year for limits "
     "is 2020."},
    {true, true, false, 2024, 23000, 7500, 69000,
     "Participant contributions limits are based on the employees age. No employer contributions are allowed. Base "
     "year for limits is 2024."},
    // No catch-up and a total no larger than the employee limit: only the
    // total is named.
    {true, false, true, 2022, 20000, 0, 20000,
     "The total combined employee and employer contributions may not exceed $20,000. Base year for limits is 2022."},
    {true, false, true, 2022, 20000, 0, 1234567,
     "Participant contributions are limited to $20,000. The total combined employee and employer contributions may "
     "not exceed $1,234,567. Base year for limits is 2022."},
    {true, false, false, 2024, 7000, 0, 0,
     "Participant contributions are limited to $7,000. No employer contributions are allowed. Base year for limits is "
     "2024."},
    {false, false, false, 2019, 5000, 1000, 9000,
     "No employee contributions allowed. No employer contributions are allowed. Base year for limits is 2019."},
    // Without a combined limit there is no amount to name for it.
    {true, false, true, 2024, 16000, 3500, 0,
     "Participant contributions are limited to $16,000 with an additional $3,500 of contribution allowed when the "
     "participant is age 50 or over. Base year for limits is 2024."},
};

TEST(FundLimitSentence, BuiltFromTheGivenValues)
{
    // This form of Description works from the given values alone and needs no fund object, so
    // combinations that no fund has can be tried too.
    for (const TSentenceCase& c : Sentences)
        EXPECT_EQ(TBaseRetireFundType::Description(c.AllowEE, c.AgeBased, c.AllowER, static_cast<Word>(c.Year),
                                                   c.EELimit, c.Catchup, c.Total),
                  QString::fromLatin1(c.Expected));
}

// ------------------------------------------------------------ the base type

TEST(FundTypeBase, ValuesOfTheBaseClass)
{
    // The fund overrides only what its class lists, so nearly everything checked here is the
    // answer a new plan type gets if it overrides nothing.
    const TTestFund fund(42, QStringLiteral("Test"));
    EXPECT_FALSE(fund.Custom());
    EXPECT_FALSE(fund.SupportsRoth());
    EXPECT_FALSE(fund.SupportsLoans());
    EXPECT_TRUE(fund.AllowedAsERAct());
    EXPECT_FALSE(fund.RequiresEOYAge());
    // The newest year of the table.
    EXPECT_EQ(fund.ContribLimitYear(), 2026);
    EXPECT_FALSE(fund.EEContribBasedOnAge());
    EXPECT_FALSE(fund.SupportsStrechIRA());
    EXPECT_TRUE(fund.AllowEEContrib());
    EXPECT_TRUE(fund.AllowERContrib());
    // The amounts are those of the 2026 row, because the base's limit year is the newest in the
    // table. They change when a year is added.
    EXPECT_EQ(fund.AnnualEEContribLimit(), Currency(24500));
    EXPECT_EQ(fund.AnnualEECatchup(), Currency(8000));
    EXPECT_EQ(fund.AnnualEEHigherCatchup(), Currency(11250));
    EXPECT_FALSE(fund.ContribsStopAtRMDAge());
    // The qualified call goes past the test fund's override and asks the base class itself. Its -1
    // means no limit, unlike 0, which would allow nothing.
    EXPECT_EQ(fund.TBaseRetireFundType::MaxActValue(), Currency(-1));
    EXPECT_EQ(fund.TBaseRetireFundType::ERContribLimit(45), Currency(-1));
    EXPECT_EQ(fund.AnnualTotalContribLimit(45), Currency(72000));
    // The fund's own description has to match the sentence built from its flags and limits, that
    // is employees allowed, not based on age, employers allowed, and the amounts of 2026.
    EXPECT_EQ(fund.Description(), TBaseRetireFundType::Description(true, false, true, 2026, 24500, 8000, 72000));
}

// ------------------------------------------------------------------ registry

class FundTypeRegistry : public ::testing::Test
{
protected:
    // The registry is given pointers to these funds, so they must outlive it. Members are
    // destroyed in reverse order, and with the list declared last it goes first. The IDs differ
    // from the sorted positions, so that mixing up the two shows.
    TTestFund FBeta{1, QStringLiteral("beta")};
    TTestFund FAlpha{2, QStringLiteral("Alpha")};
    TTestFund FZeta{3, QStringLiteral("Zeta"), dcftIRA};
    TTestFund FCustom{4, QStringLiteral("Mine"), dcftCustom};
    TRetireFundTypeClasses FList;

    void SetUp() override
    {
        // The flag marks the fund as custom for the registry. It is separate from the fund's type,
        // which is passed to the constructor.
        FCustom.FCustom = true;
        FList.RegisterClasses({&FBeta, &FAlpha, &FZeta, &FCustom});
    }
};

TEST_F(FundTypeRegistry, SortsByNameOrdinally)
{
    // Upper case sorts before lower case.
    ASSERT_EQ(FList.Count(), 4);
    // Registered as beta, Alpha, Zeta, Mine, the funds come out as Alpha, Mine, Zeta, beta. A sort
    // that ignored case would put beta second.
    EXPECT_EQ(FList[0], &FAlpha);
    EXPECT_EQ(FList[1], &FCustom);
    EXPECT_EQ(FList[2], &FZeta);
    EXPECT_EQ(FList[3], &FBeta);
    EXPECT_THROW(FList.Items(4), EListError);
}

TEST_F(FundTypeRegistry, LookupsByIDAndName)
{
    // The index is the position in the sorted list, while the ID belongs to the fund: ID 1 is
    // beta, at index 3. An index may shift when another class is registered and shouldn't be
    // stored in place of the ID.
    EXPECT_EQ(FList.GetIdxByID(1), 3);
    EXPECT_EQ(FList.GetByID(3), &FZeta);
    EXPECT_EQ(FList.GetFundByID(2), &FAlpha);
    EXPECT_EQ(FList.GetIdxByID(99), -1);
    EXPECT_EQ(FList.GetByID(99), nullptr);
    // Names are found without regard to case, although the list is sorted with regard to it.
    EXPECT_EQ(FList.GetIdxByName(QStringLiteral("BETA")), 3);
    // The index lookup reports an unknown name with -1. To find out whether a name exists, use
    // this one, since GetIDByName answers with a valid ID either way.
    EXPECT_EQ(FList.GetIdxByName(QStringLiteral("gamma")), -1);
    EXPECT_EQ(FList.GetIDByName(QStringLiteral("zeta")), 3);
    // Unknown names answer the first class's ID.
    EXPECT_EQ(FList.GetIDByName(QStringLiteral("gamma")), 2);
}

TEST_F(FundTypeRegistry, DefaultIsTheFirstFlaggedClassElseTheFirst)
{
    // No fund is flagged yet, so the first of the sorted list is the default.
    EXPECT_EQ(FList.DefaultFundClass(), &FAlpha);
    // With two flagged funds the sorted order decides. Zeta at index 2 wins over beta at index 3,
    // although beta was registered first.
    FZeta.FDefault = true;
    FBeta.FDefault = true;
    EXPECT_EQ(FList.DefaultFundClass(), &FZeta);
}

TEST_F(FundTypeRegistry, FundTypesListSkipsCustomAndExcludedTypesAndAppends)
{
    // The line already present has to survive, as the method appends. The custom fund is left out
    // by the flag and Zeta by its type, and the remaining two follow in sorted order as pairs of
    // name and ID.
    QList<QPair<QString, int>> lines = {{QStringLiteral("kept"), -5}};
    FList.GetFundTypes(false, lines, TDCFundTypes{dcftIRA});
    const QList<QPair<QString, int>> expected = {
        {QStringLiteral("kept"), -5}, {QStringLiteral("Alpha"), 2}, {QStringLiteral("beta"), 1}};
    EXPECT_EQ(lines, expected);

    // Cleared by the test itself, because the method wouldn't do it and the count would otherwise
    // include the earlier lines.
    lines.clear();
    FList.GetFundTypes(true, lines);
    EXPECT_EQ(lines.size(), 4);
    EXPECT_EQ(lines.at(1), qMakePair(QStringLiteral("Mine"), 4));
}

TEST(FundTypeRegistryEmpty, AnswersNothingWithoutClasses)
{
    TRetireFundTypeClasses list;
    EXPECT_EQ(list.DefaultFundClass(), nullptr);
    EXPECT_EQ(list.GetByID(0), nullptr);
    // With no classes there is no first one to fall back on, so an unknown name gives
    // NoFundClassID here. Only an empty registry answers so.
    EXPECT_EQ(list.GetIDByName(QStringLiteral("401(k)")), NoFundClassID);
}

// ------------------------------------------------------- limits of one year

TEST(AnnualContribInfoBasics, WithoutAFundTypeNothingIsLimited)
{
    TAnnualContribInfo info;
    // The compensation limit of the table's newest year.
    EXPECT_EQ(info.AnnualSalaryLimit(), Currency(360000));
    EXPECT_EQ(info.FundClassID(), NoFundClassID);
    info.UpdateLimitsForYear(2025, 1960, true, true, true, true, 2.5);
    // The age at the end of the year is the year less the birth year: 2025 - 1960 = 65.
    EXPECT_EQ(info.EOYAge(), 65);
    EXPECT_EQ(info.EEAnnualLimit(), Currency(0));
    EXPECT_EQ(info.ERAnnualLimit(), Currency(0));
    EXPECT_EQ(info.TotalAnnualLimit(), Currency(0));
    // The limit of 2025 is read from the table; the COLA of 2.5 passed above has no effect on a
    // year the table holds.
    EXPECT_EQ(info.AnnualSalaryLimit(), Currency(350000));
    EXPECT_TRUE(info.AllowEEContrib());
    EXPECT_TRUE(info.AllowERContrib());
    EXPECT_FALSE(info.RequiredEOYAge());
    EXPECT_EQ(info.Description(), QStringLiteral("None"));

    // The limits of zero above don't block anything when there is no fund type: the full 50,000 is
    // granted. It isn't added to the year-to-date value either, unlike the employer money further
    // down.
    EXPECT_EQ(info.GetEEActualContrib(Currency(50000), 0), Currency(50000));
    EXPECT_EQ(info.YTDEEContrib(), Currency(0));
    EXPECT_EQ(info.YTDTotalContrib(), Currency(0));
    // Employer money is still held to the pay so far.
    EXPECT_EQ(info.GetERActualContrib(Currency(3000), Currency(2000), 0), Currency(2000));
    EXPECT_EQ(info.YTDERContrib(), Currency(2000));
}

TEST(AnnualContribInfoBasics, ChangingTheFundTypeNotifiesOnce)
{
    TTestFund fund(1, QStringLiteral("Test"));
    int calls = 0;
    void* sender = nullptr;
    // The handler refers to the two locals above and stores the sender, so that the test can check
    // it is the info object itself.
    TNotifyEvent onChange(
        nullptr,
        [&](void* aSender) {
            ++calls;
            sender = aSender;
        },
        "test");
    TAnnualContribInfo info(onChange);
    info.SetFundClass(&fund);
    // Setting the same fund again is no change and sends nothing, hence one call for two settings.
    info.SetFundClass(&fund);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, &info);
    EXPECT_EQ(info.FundClassID(), 1);
    // Other settings are plain values.
    info.SetCustomLimits(true);
    info.SetIndexContribLimits(true);
    EXPECT_EQ(calls, 1);
    // Removing the fund type is a change like any other and brings the second notice.
    info.SetFundClass(nullptr);
    EXPECT_EQ(calls, 2);
}

TEST(AnnualContribInfoBasics, AssignCopiesValuesButNotTheHandler)
{
    TTestFund fund(1, QStringLiteral("Test"));
    TAnnualContribInfo source;
    // The values set here differ from one another as far as they can, so that a field copied into
    // the wrong place or left out shows up in the copy.
    source.SetFundClass(&fund);
    source.SetIndexContribLimits(true);
    source.SetIndexERContribLimits(true);
    source.SetMaxActValueCOLA(1.03);
    source.SetCustomLimits(true);
    source.SetCustomContribLimitYear(2020);
    source.SetCustomizeEEContribLimit(true);
    source.SetCustomEELimit(15000);
    source.SetCustomEECatchupLimit(2000);
    source.SetCustomEECatchUpAge60Dollar(4000);
    source.SetCustomEECatchupAge60IncPercent(120);
    source.SetCustomERLimit(9000);
    source.SetCustomERLimitStepValue(250);
    source.SetCustomTotalLimit(30000);
    source.SetCustomAllowEEContrib(true);
    source.SetCustomContribsStopAfterRMDAge(true);
    // Limits are worked out and a contribution is booked before copying. The copy must therefore
    // take over results and year-to-date values too, not the settings alone.
    source.UpdateLimitsForYear(2023, 1970, true, true, false, false, 3);
    source.GetEEActualContrib(Currency(1000), 0);

    int calls = 0;
    TAnnualContribInfo copy(TNotifyEvent(
        nullptr, [&](void*) { ++calls; }, "copy"));
    copy.Assign(source);
    // The copy's fund type changes from none to the source's, which would send a notice through
    // SetFundClass. Assign sends none, so an owner that must react to an assignment has to be told
    // separately.
    EXPECT_EQ(calls, 0);
    // The copy keeps its own handler, and the source, which had none, doesn't get one from it.
    EXPECT_TRUE(copy.OnChanged().Assigned());
    EXPECT_FALSE(source.OnChanged().Assigned());
    EXPECT_EQ(copy.FundClass(), &fund);
    EXPECT_EQ(copy.EEAnnualLimit(), source.EEAnnualLimit());
    EXPECT_EQ(copy.ERAnnualLimit(), source.ERAnnualLimit());
    EXPECT_EQ(copy.TotalAnnualLimit(), source.TotalAnnualLimit());
    EXPECT_EQ(copy.YTDEEContrib(), Currency(1000));
    EXPECT_EQ(copy.YTDTotalContrib(), Currency(1000));
    // 2023 - 1970 = 53, carried over from the source's last update; the copy itself hasn't been
    // updated for a year yet.
    EXPECT_EQ(copy.EOYAge(), 53);
    EXPECT_EQ(copy.AnnualSalaryLimit(), source.AnnualSalaryLimit());
    EXPECT_EQ(copy.Description(), source.Description());
    EXPECT_TRUE(copy.IndexContribLimits());
    EXPECT_TRUE(copy.IndexERContribLimits());
    EXPECT_EQ(copy.MaxActValueCOLA(), 1.03);
    EXPECT_EQ(copy.CustomContribLimitYear(), 2020);
    EXPECT_EQ(copy.CustomEECatchUpAge60Dollar(), Currency(4000));
    EXPECT_EQ(copy.CustomEECatchupAge60IncPercent(), 120);
    EXPECT_EQ(copy.CustomERLimitStepValue(), Currency(250));
    EXPECT_TRUE(copy.CustomContribsStopAfterRMDAge());
    EXPECT_FALSE(copy.CustomAllowERContrib());
    // The copy computes as the source does.
    copy.UpdateLimitsForYear(2026, 1970, true, true, true, false, 3);
    source.UpdateLimitsForYear(2026, 1970, true, true, true, false, 3);
    // Both objects have moved on from 2023 to 2026, so equal limits now come from the copied
    // settings and no longer from copied results.
    EXPECT_EQ(copy.EEAnnualLimit(), source.EEAnnualLimit());
    EXPECT_EQ(copy.ERAnnualLimit(), source.ERAnnualLimit());
}

TEST(AnnualContribInfoBasics, MaximumBalanceCapsBothContributionsAndGrowsFromTheBaseYear)
{
    TTestFund fund(1, QStringLiteral("Test"));
    fund.FMaxActValue = 100000;
    TAnnualContribInfo info;
    info.SetFundClass(&fund);
    info.UpdateLimitsForYear(2024, 1980, true, false, false, false, 0);
    EXPECT_EQ(info.MaxActValue(), Currency(100000));
    // The balance leaves room for 100,000 - 98,000 = 2,000, and the rest of the 3,000 is refused.
    // The same cap applies to employer money.
    EXPECT_EQ(info.GetEEActualContrib(Currency(3000), Currency(98000)), Currency(2000));
    EXPECT_EQ(info.GetERActualContrib(Currency(3000), 0, Currency(100000)), Currency(0));
    // A balance already over the maximum gives zero and not a negative amount. Nothing is
    // withdrawn to get back under it.
    EXPECT_EQ(info.GetEEActualContrib(Currency(3000), Currency(150000)), Currency(0));
    // Only what was granted is counted, so the refused part of the first request and the two zero
    // grants leave no trace.
    EXPECT_EQ(info.YTDEEContrib(), Currency(2000));
    EXPECT_EQ(info.YTDTotalContrib(), Currency(2000));

    // From the base year, 2026: 100,000 x 1.03^2 = 106,090; x 1.03^3 =
    // 109,272.70 to whole dollars.
    info.SetMaxActValueCOLA(1.03);
    info.UpdateLimitsForYear(2026, 1980, true, false, false, false, 0);
    EXPECT_EQ(info.MaxActValue(), Currency(100000));
    info.UpdateLimitsForYear(2028, 1980, true, false, false, false, 0);
    EXPECT_EQ(info.MaxActValue(), Currency(106090));
    info.UpdateLimitsForYear(2029, 1980, true, false, false, false, 0);
    EXPECT_EQ(info.MaxActValue(), Currency(109273));
    // This COLA is a yearly factor, unlike the percentage passed to UpdateLimitsForYear: 1.03
    // means 3 % growth and 1 means none. The next update starts again from the fund's 100,000 and
    // not from the 109,273 reached before.
    info.SetMaxActValueCOLA(1);
    info.UpdateLimitsForYear(2029, 1980, true, false, false, false, 0);
    EXPECT_EQ(info.MaxActValue(), Currency(100000));
}

TEST(AnnualContribInfoBasics, EmployerMoneyNeverPassesThePaySoFar)
{
    TTestFund fund(1, QStringLiteral("Test"));
    TAnnualContribInfo info;
    info.SetFundClass(&fund);
    info.UpdateLimitsForYear(2024, 1980, true, false, false, false, 0);
    // (request, pay so far, granted)
    const int paychecks[][3] = {
        {1500, 1000, 1000}, {1500, 2000, 1000}, {500, 2000, 0}, {800, 4000, 800}, {3000, 0, 3000}};
    Currency ytd = 0;
    // The requests build on each other, so their order matters. After 1,000 is granted, pay of
    // 2,000 leaves room for 1,000 more, and the next 500 finds none. At a pay of 4,000 the 800
    // fit. Pay of zero in the last row switches the cap off, and all 3,000 pass.
    for (const auto& p : paychecks)
    {
        const Currency granted = info.GetERActualContrib(p[0], p[1], 0);
        EXPECT_EQ(granted, Currency(p[2])) << p[0] << " " << p[1];
        ytd += granted;
        // The last request has a pay of zero, which stands for no cap, so the year-to-date value
        // may exceed it and there is nothing to compare.
        if (p[1] > 0)
        {
            EXPECT_LE(info.YTDERContrib(), Currency(p[1]));
        }
    }
    EXPECT_EQ(info.YTDERContrib(), ytd);
    EXPECT_EQ(info.YTDTotalContrib(), ytd);
}

TEST(AnnualContribInfoBasics, EmployerLimitAndCombinedLimitCapEmployerMoney)
{
    TTestFund fund(1, QStringLiteral("Test"));
    fund.FERLimit = 10000;
    TAnnualContribInfo info;
    info.SetFundClass(&fund);
    // The participant is 44 at the end of 2024, below the catch-up age, so the employee limit
    // further down is the plain 23,000.
    info.UpdateLimitsForYear(2024, 1980, true, false, false, false, 0);
    EXPECT_EQ(info.ERAnnualLimit(), Currency(10000));
    // Three equal requests use up the 10,000: 6,000, then the remaining 4,000, then nothing. Pay
    // and balance are passed as zero, and neither holds anything back.
    EXPECT_EQ(info.GetERActualContrib(Currency(6000), 0, 0), Currency(6000));
    EXPECT_EQ(info.GetERActualContrib(Currency(6000), 0, 0), Currency(4000));
    EXPECT_EQ(info.GetERActualContrib(Currency(6000), 0, 0), Currency(0));
    // 23,000 employee + 10,000 employer of a 69,000 combined limit (the
    // published limits of 2024, IRS Notice 2023-75).
    EXPECT_EQ(info.GetEEActualContrib(Currency(30000), 0), Currency(23000));
    // What remains is the employee limit less the employee money so far. Employer money uses up
    // the combined limit but not this one.
    EXPECT_EQ(info.RemainingEEContrib(), Currency(0));
    EXPECT_EQ(info.YTDTotalContrib(), Currency(33000));
}

TEST(AnnualContribInfoBasics, YearToDateValuesAreCappedOnlyByRealLimits)
{
    TTestFund fund(1, QStringLiteral("Test"));
    TAnnualContribInfo info;
    info.SetFundClass(&fund);
    info.UpdateLimitsForYear(2024, 1980, true, false, false, false, 0);
    // Employee limit 23,000 (2024); no employer limit (-1).
    info.SetYTDValues(Currency(30000), Currency(12000));
    EXPECT_EQ(info.YTDEEContrib(), Currency(23000));
    EXPECT_EQ(info.YTDERContrib(), Currency(12000));
    EXPECT_EQ(info.YTDTotalContrib(), Currency(35000));
    EXPECT_EQ(info.RemainingEEContrib(), Currency(0));
    // The new values replace the old ones and are not added to them, which leaves 23,000 - 5,000 =
    // 18,000.
    info.SetYTDValues(Currency(5000), Currency(0));
    EXPECT_EQ(info.RemainingEEContrib(), Currency(18000));
    info.ClearYTDContrib();
    EXPECT_EQ(info.YTDEEContrib(), Currency(0));
    EXPECT_EQ(info.YTDERContrib(), Currency(0));
    EXPECT_EQ(info.YTDTotalContrib(), Currency(0));
}

// A fund type whose base year is earlier than the table's last reads each
// year up to it from the table and grows its base year's row after it.
TEST(AnnualContribInfoBasics, AFundTypesYearsEndAtItsBaseYear)
{
    TTestFund fund(1, QStringLiteral("Test"));
    fund.FLimitYear = 2024;
    TAnnualContribInfo info;
    info.SetFundClass(&fund);
    // Switches indexing on, as the years after the base year are expected to grow.
    info.SetIndexContribLimits(true);
    // (year, employee limit): 2023 and 2024 published (IRS Notices 2022-55,
    // 2023-75); 2025 is 23,000 x 1.03 = 23,690 -> 23,500, 2026 24,400.70 ->
    // 24,000 (rounded down to $500).
    const std::pair<int, int> cases[] = {{2007, 15500}, {2023, 22500}, {2024, 23000}, {2025, 23500}, {2026, 24000}};
    for (const auto& [year, limit] : cases)
    {
        // The published limit for 2026 is 24,500, so the expected 24,000 can come only from
        // growing the 2024 row by 3 %. A year before the table, 2007, gets the limit of the
        // table's first year.
        info.UpdateLimitsForYear(year, 1980, true, false, false, false, 3);
        EXPECT_EQ(info.EEAnnualLimit(), Currency(limit)) << year;
    }
}

TEST(AnnualContribInfoBasics, ScalingTheLimitsKeepsNoLimitAsNoLimit)
{
    TTestFund fund(1, QStringLiteral("Test"));
    fund.FERLimit = 10001;
    fund.FLimitYear = 2024;   // a fund type reads the row of its own base year
    TAnnualContribInfo info;
    info.SetFundClass(&fund);
    info.UpdateLimitsForYear(2024, 1980, true, false, false, false, 0);
    // Despite the name the argument is a fraction: 0.333335 keeps about a third of each limit.
    info.SetLimitsToPercent(0.333335);
    // 23,000 x 0.333335 = 7,666.705 -> 7,666.70 (ties to the even cent);
    // 10,001 x 0.333335 = 3,333.683...; 69,000 x 0.333335 = 23,000.115.
    EXPECT_EQ(info.EEAnnualLimit(), Currency::FromRaw(76667000));
    EXPECT_EQ(info.ERAnnualLimit(), Currency::FromRaw(33336800));
    // 23,000.115 is a tie as well, but here the even cent lies above, which gives 23,000.12. The
    // employee limit's tie went down.
    EXPECT_EQ(info.TotalAnnualLimit(), Currency::FromRaw(230001200));

    // A custom plan without an employee limit keeps none.
    info.SetCustomLimits(true);
    info.SetCustomizeEEContribLimit(true);
    // As a custom limit -1 also means none. Scaling must leave it alone, because half of it would
    // be -0.50 and no longer the value that stands for no limit.
    info.SetCustomEELimit(-1);
    info.SetCustomAllowEEContrib(true);
    // Works the limits out again from the custom settings, so the half applied next doesn't build
    // on the earlier third.
    info.UpdateLimitsForYear(2024, 1980, true, false, false, false, 0);
    info.SetLimitsToPercent(0.5);
    EXPECT_EQ(info.EEAnnualLimit(), Currency(-1));
    EXPECT_EQ(info.GetEEActualContrib(Currency(40000), 0), Currency(40000));
}

TEST(AnnualContribInfoBasics, ALimitAlreadyPassedAllowsNothingButTakesNothingBack)
{
    TTestFund fund(1, QStringLiteral("Test"));
    TAnnualContribInfo info;
    info.SetFundClass(&fund);
    info.UpdateLimitsForYear(2024, 1980, true, false, false, false, 0);
    // Both grants fit the full limits of 2024: 20,000 of 23,000 for the employee, and 60,000 of
    // 69,000 combined. They are in place before the limits shrink.
    EXPECT_EQ(info.GetEEActualContrib(Currency(20000), 0), Currency(20000));
    EXPECT_EQ(info.GetERActualContrib(Currency(40000), 0, 0), Currency(40000));
    // Half a year's limits: 11,500 employee and 34,500 combined, both passed.
    info.SetLimitsToPercent(0.5);
    // The room left would be 11,500 - 20,000 = -8,500 for the employee and 34,500 - 60,000 =
    // -25,500 combined. A grant is never less than zero here, and the year-to-date values stay as
    // they were.
    EXPECT_EQ(info.GetEEActualContrib(Currency(1000), 0), Currency(0));
    EXPECT_EQ(info.GetERActualContrib(Currency(1000), 0, 0), Currency(0));
    EXPECT_EQ(info.YTDEEContrib(), Currency(20000));
    EXPECT_EQ(info.YTDTotalContrib(), Currency(60000));
}

}   // namespace
