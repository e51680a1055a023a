// The household's persons and earnings: dates of birth and their bounds,
// the earnings history with its projection and indexing, the input errors
// for bad input, the person calculation (FRA, PIA, spousal benefits, the
// earnings test, the GPO pension) and the payment days.
#include "socialsecurity/SocialSecurityData.h"

#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/Fields.h"
#include "socialsecurity/SSRules.h"
#include "socialsecurity/SSYearlyValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

QString BoundsText()
{
    return u" It must be between %1 and %2."_s.arg(DateToStr(EncodeDate(1920, 1, 1)),
                                                   DateToStr(EncodeDate(2007, 1, 1)));
}

// A person whose inputs pass every check: projected benefit, 62 or older
// at the clock of the test that uses it.
void MakeValid(TSSPerson& aPerson, TDateTime aDOB)
{
    aPerson.SetDOB(aDOB);
    aPerson.SetLifeExpectAge(90);
    aPerson.SetBenefitMethod(ssbmProjectedValue);
    aPerson.SetSSIncomeFRA(Currency(2000));
}

TEST(SocialSecurityData, DateOfBirthBounds)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    const struct
    {
        TDateTime DOB;
        bool Valid;
        int SSBirthYear;
    } rows[] = {
        {EncodeDate(1920, 1, 1), true, 1919},   {EncodeDate(2007, 1, 1), true, 2006},
        {EncodeDate(1919, 12, 31), false, 0},   {EncodeDate(2007, 1, 2), false, 0},
        {EncodeDate(1960, 1, 1), true, 1959},   {EncodeDate(1960, 1, 2), true, 1960},
        {EncodeDate(1960, 12, 31), true, 1960}, {EncodeDate(1850, 3, 3), false, 0},
        {EncodeDate(2030, 3, 3), false, 0},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(DateToStr(r.DOB).toStdString());
        TSSPerson p(csClient);
        p.SetDOB(r.DOB);
        EXPECT_EQ(p.DOBValid(), r.Valid);
        EXPECT_EQ(p.SSBirthYear(), r.SSBirthYear);
        if (!r.Valid)
        {
            EXPECT_EQ(p.BirthYear(), 0);
            EXPECT_EQ(p.BirthMonth(), 0);
            EXPECT_EQ(p.BirthDayOfMonth(), 0);
            EXPECT_EQ(p.CurrAge(), 0);
        }
    }
    // 30/360 years to today: 66 years and 149 days of 360.
    TSSPerson p(csClient);
    p.SetDOB(EncodeDate(1960, 1, 2));
    EXPECT_DOUBLE_EQ(p.CurrAge(), 66 + 149 / 360.0);
}

TEST(SocialSecurityData, FirstNameDefaultsToThePersonWord)
{
    TSocialSecurityData data;
    EXPECT_EQ(data.Client().FirstName(), u"Client"_s);
    EXPECT_EQ(data.Spouse().FirstName(), u"Spouse"_s);
    data.Spouse().SetFirstName(u"Ruth"_s);
    TSocialSecurityData copy;
    copy.Assign(data);
    EXPECT_EQ(copy.Spouse().FirstName(), u"Ruth"_s);
    EXPECT_EQ(copy.Client().FirstName(), u"Client"_s);
}

TEST(SocialSecurityData, EarningsProjectedFromLastYear)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    TSSPerson p(csClient);
    p.SetDOB(EncodeDate(1966, 4, 20));
    TSSAnnualEarnings& e = p.Earnings();
    e.SetStartYear(1990);
    e.SetEndYear(2029);
    e.SetCOLA(3);
    e.Add(2024, Currency(48000));
    e.Add(2025, Currency(50000));
    EXPECT_EQ(e.IncomeByYear(2023), Currency(-1));
    EXPECT_EQ(e.IncomeByYear(2026), Currency(-1));
    // Each year grows from the one before, to a whole dollar (halves to
    // even): 51,500, 53,045, 54,636 (54,636.35), 56,275 (56,275.08).
    const struct
    {
        int Year;
        int Expected;
    } rows[] = {{2025, 50000}, {2026, 51500}, {2027, 53045}, {2028, 54636}, {2029, 56275}, {2030, -1}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Year);
        EXPECT_EQ(e.GetAnnualIncomeByYear(r.Year), Currency(r.Expected));
    }
    // The projected years were only borrowed.
    EXPECT_EQ(e.Count(), 2);
    EXPECT_EQ(e.IncomeByYear(2027), Currency(-1));

    // Entered only through two years ago: nothing to project from.
    e.DeleteByYear(2025);
    for (int y = 2025; y <= 2029; ++y)
        EXPECT_EQ(e.GetAnnualIncomeByYear(y), Currency()) << y;
}

TEST(SocialSecurityData, AbsurdEarningsRangeStaysBounded)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    TSSPerson p(csClient);
    p.SetDOB(EncodeDate(1966, 4, 20));
    TSSAnnualEarnings& e = p.Earnings();
    e.SetStartYear(1990);
    e.SetEndYear(1000000000);
    e.SetCOLA(400);
    e.Add(2025, Currency(900000000));
    // Projected only to age 70 (2036), and an amount beyond Currency's
    // range stays at its largest whole dollar instead of wrapping.
    EXPECT_EQ(e.GetAnnualIncomeByYear(2036), SSProjectedAmount(Currency(900000000), 5, 11, 1));
    EXPECT_EQ(e.GetAnnualIncomeByYear(2037), Currency(-1));
    EXPECT_GT(e.GetAnnualIncomeByYear(2036), Currency());
    // The AIME takes no more than the wage base of any year.
    const Currency aime = e.CalcAvgIndexedMonthlyEarnings(EncodeDate(2040, 1, 1));
    EXPECT_GT(aime, Currency());
    EXPECT_LT(aime, SSWageBaseForYear(2036));
    EXPECT_EQ(e.Count(), 1);
    // Without a valid DOB: at most a hundred projected years.
    TSSPerson noDOB(csSpouse);
    noDOB.Earnings().SetEndYear(1000000000);
    noDOB.Earnings().Add(2025, Currency(1000));
    EXPECT_EQ(noDOB.Earnings().GetAnnualIncomeByYear(2125), Currency(1000));
    EXPECT_EQ(noDOB.Earnings().GetAnnualIncomeByYear(2126), Currency(-1));
}

TEST(SocialSecurityData, EarningsListStaysSortedAndReplacesAYear)
{
    TSSPerson p(csClient);
    TSSAnnualEarnings& e = p.Earnings();
    for (int y : {2010, 2003, 2007, 2001})
        e.Add(y, Currency(y));
    e.Add(2007, Currency(99));
    ASSERT_EQ(e.Count(), 4);
    EXPECT_EQ(e.Items(0)->Year, 2001);
    EXPECT_EQ(e.Items(3)->Year, 2010);
    EXPECT_EQ(e.IncomeByYear(2007), Currency(99));
    EXPECT_EQ(e.IndexByYear(2003), 1);
    EXPECT_EQ(e.ByYear(2004), nullptr);
    EXPECT_EQ(e.LastIncomeItem()->Year, 2010);
    e.Add(2012, Currency(-5));
    // A negative amount is never the last income.
    EXPECT_EQ(e.LastIncomeItem()->Year, 2010);
}

TEST(SocialSecurityData, IndexingByThePublishedWageIndex)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    TSSPerson p(csClient);
    // Born 1960: earnings are indexed to the wage index of 2020 (age 60).
    p.SetDOB(EncodeDate(1960, 7, 7));
    TSSAnnualEarnings& e = p.Earnings();
    e.SetStartYear(1976);
    e.SetEndYear(2019);
    e.Add(2019, Currency(50000));
    e.Add(2021, Currency(70000));
    e.Add(1980, Currency(999999));
    e.IndexEarnings();
    // SSA, "National average wage index": 2019 54,099.99, 2020 55,628.60;
    // 50,000 x 55,628.60 / 54,099.99 = 51,412.76 to the cent.
    const TSSAnnualIncome* y2019 = e.ByYear(2019);
    EXPECT_EQ(y2019->AvgWage, Currency(54099.99));
    EXPECT_NEAR(y2019->EarningsIndex, 55628.60 / 54099.99, 1e-12);
    EXPECT_EQ(y2019->IndexedEarnings, Currency(51412.76));
    // From the indexing year on: as earned.
    EXPECT_EQ(e.ByYear(2021)->EarningsIndex, 1);
    EXPECT_EQ(e.ByYear(2021)->IndexedEarnings, Currency(70000));
    // Above the wage base (1980: 25,900) only the base counts.
    EXPECT_EQ(e.ByYear(1980)->MaxEarnings, Currency(25900));
    EXPECT_EQ(e.ByYear(1980)->IndexedEarnings,
              Currency(static_cast<double>(std::nearbyint(25900 * 55628.60 / 12513.46 * 100) / 100)));
    EXPECT_TRUE(e.ByYear(1980)->HasSubstantialEarnings);

    // SSA, Annual Statistical Supplement 2023, Appendix D ("Computing a
    // retired-worker benefit"): for a person attaining 62 in 2023, earnings
    // of $20,000 in 1990 are indexed to $57,613.78 on the 2021 wage level.
    // Born January 1, 1962, a person attains 62 on December 31, 2023 and
    // is indexed like one born in 1961.
    for (TDateTime dob : {EncodeDate(1961, 8, 20), EncodeDate(1962, 1, 1)})
    {
        SCOPED_TRACE(DateToStr(dob).toStdString());
        TSSPerson q(csClient);
        q.SetDOB(dob);
        q.Earnings().SetStartYear(1980);
        q.Earnings().SetEndYear(1990);
        q.Earnings().Add(1990, Currency(20000));
        q.Earnings().IndexEarnings();
        EXPECT_EQ(q.Earnings().ByYear(1990)->IndexedEarnings, Currency(57613.78));
    }
}

TEST(SocialSecurityData, AIMEFromTheBest35Years)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    // Born 1950: from 2010 (age 60) earnings count as earned, so the AIME
    // is plain arithmetic. The whole dollar is truncated.
    const struct
    {
        const char* Case;
        int Years;         // years of 42,000 from 2010
        double LastYear;   // one more year's earnings after them (0 none)
        double Expected;   // AIME
    } rows[] = {
        // 20 years still divide by 420 months, not 240.
        {"20 years", 20, 0, 20 * 42000 / 420.0},
        {"35 years", 35, 0, 3500},
        // A 36th year, lower than the rest, never counts.
        {"36th year", 35, 10000, 3500},
        // A 36th year higher than the rest replaces the lowest.
        {"better 36th", 35, 84000, 3600},
        // 19 years and 30,000: 828,000 / 420 = 1,971.43, truncated.
        {"truncated", 19, 30000, 1971},
        // A negative year is a slip: it counts as nothing, not less.
        {"negative", 19, -50000, 19 * 42000 / 420.0},
        // An absurd year counts only up to the wage base of its year.
        {"absurd", 19, 1e11, -1},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Case);
        TSSPerson p(csClient);
        p.SetDOB(EncodeDate(1950, 6, 15));
        TSSAnnualEarnings& e = p.Earnings();
        const int lastYear = 2010 + r.Years;
        e.SetStartYear(1966);
        // Through the last entered year: no projected years join.
        e.SetEndYear(r.LastYear != 0 ? lastYear : lastYear - 1);
        for (int i = 0; i < r.Years; ++i)
            e.Add(2010 + i, Currency(42000));
        if (r.LastYear != 0)
            e.Add(lastYear, Currency(r.LastYear));
        const Currency aime = e.CalcAvgIndexedMonthlyEarnings(EncodeDate(2060, 1, 1));
        if (r.Expected >= 0)
            EXPECT_EQ(aime, Currency(r.Expected));
        else
            EXPECT_EQ(aime, Currency(static_cast<int>((19 * 42000 + SSWageBaseForYear(lastYear).ToDouble()) / 420)));
        // Back in year order, the projected years gone.
        EXPECT_EQ(e.Items(0)->Year, 2010);
        EXPECT_EQ(e.Count(), r.Years + (r.LastYear != 0 ? 1 : 0));
    }
}

TEST(SocialSecurityData, EarningsBefore1951AreNotIndexedUp)
{
    TSSPerson p(csClient);
    p.SetDOB(EncodeDate(1925, 2, 2));
    p.Earnings().SetStartYear(1941);
    p.Earnings().SetEndYear(1950);
    p.Earnings().Add(1945, Currency(3000));
    p.Earnings().Add(1952, Currency(3000));
    p.Earnings().IndexEarnings();
    EXPECT_EQ(p.Earnings().ByYear(1945)->IndexedEarnings, Currency());
    EXPECT_EQ(p.Earnings().ByYear(1945)->EarningsIndex, 0);
    EXPECT_GT(p.Earnings().ByYear(1952)->IndexedEarnings, Currency(3000));
}

TEST(SocialSecurityData, HistoricalEarningsGiveThePIAAndSubstantialYears)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    TSSPerson p(csClient);
    p.SetDOB(EncodeDate(1962, 4, 10));
    p.SetLifeExpectAge(88);
    p.SetBenefitMethod(ssbmHistoricalIncome);
    p.SetSubjectToWEP(true);
    TSSAnnualEarnings& e = p.Earnings();
    e.SetStartYear(1978);
    e.SetEndYear(2032);
    // From 2022 (age 60) earnings count as earned. Every year counts, also
    // those after FRA (April 2029), as SSA's yearly recomputations add
    // them: 11 years of 84,000 give an AIME of 2,200 (924,000 / 420).
    for (int y = 2022; y <= 2032; ++y)
        e.Add(y, Currency(84000));
    p.Calculate();
    // The bend points of 2024: 0.9 x 1,174 + 0.32 x (2,200 - 1,174) =
    // 1,384.92, truncated to the dime.
    const Currency pia(1384.90);
    EXPECT_EQ(p.SSIncomeFRA(), pia);
    EXPECT_EQ(p.EligibilityYear(), 2024);
    // Every entered year reaches the WEP's substantial earnings amount.
    EXPECT_EQ(p.WEPYears(), 11);
    // The WEP no longer reduces a benefit payable today.
    EXPECT_EQ(p.PIA(), pia);
    EXPECT_EQ(p.SSIncomeAge62(), Currency(969.40));
    // The initial computation at 62 counts the years before 2024 (2022 and
    // 2023: AIME 400); each later year's earnings raise it.
    EXPECT_EQ(p.PIAWithEarningsThrough(2023), Currency(360));
    EXPECT_EQ(p.PIAWithEarningsThrough(2029), Currency(1192.90));
    EXPECT_EQ(p.PIAWithEarningsThrough(2040), pia);
}

TEST(SocialSecurityData, BenefitFromHistoricalIncomeAtAClaimDate)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    TSSPerson p(csClient);
    p.SetDOB(EncodeDate(1962, 4, 10));
    p.SetBenefitMethod(ssbmHistoricalIncome);
    p.Earnings().SetStartYear(1978);
    p.Earnings().SetEndYear(2029);
    for (int y = 2022; y <= 2029; ++y)
        p.Earnings().Add(y, Currency(84000));
    // Claimed in May 2029, a month after FRA: the initial computation
    // counts the years to 2028 (AIME 1,400: PIA 1,128.92, truncated), and
    // the month's credit of 2029 is paid from January 2030.
    int months = 0;
    EXPECT_EQ(p.CalcFromHistoricalIncome(0, EncodeDate(2029, 5, 1), months), Currency(1128.90));
    EXPECT_EQ(months, 1);
    // From January 2030 the recomputation with 2029's earnings (AIME 1,600:
    // PIA 1,192.90) and the credit: 1,192.90 x (1 + 2/300) = 1,200.85.
    double first = 0;
    std::vector<TSSIncomeStep> steps;
    p.OwnBenefitSchedule(EncodeDate(2029, 5, 1), first, steps, months);
    EXPECT_EQ(first, 1128.90);
    EXPECT_EQ(steps, (std::vector<TSSIncomeStep>{{2030, 1200.80}}));
    // Claimed in April 2027 the years to 2026 count (AIME 1,000: PIA 900),
    // 24 months early; 2027 and 2028 raise it from 2028 and 2029.
    EXPECT_EQ(p.CalcFromHistoricalIncome(0, EncodeDate(2027, 4, 1), months), Currency(780));
    EXPECT_EQ(months, -24);
    p.OwnBenefitSchedule(EncodeDate(2027, 4, 1), first, steps, months);
    EXPECT_EQ(first, 780);
    ASSERT_EQ(steps.size(), 3u);
    EXPECT_EQ(steps[0].Year, 2028);
    EXPECT_EQ(steps[2].Year, 2030);
    EXPECT_EQ(steps[2].Income, SSFloorToDime(1192.90 * (1 - 24 * 5.0 / 900)));
}

TEST(SocialSecurityData, PayPeriodsBetweenDates)
{
    TSSPreRetireIncome pay;
    pay.SetIncome(Currency(2500));
    const struct
    {
        int PerYear;
        TDateTime Start, End;
        int Periods;
    } rows[] = {
        {12, EncodeDate(2029, 1, 1), EncodeDate(2029, 12, 31), 12},
        {12, EncodeDate(2028, 12, 31), EncodeDate(2029, 6, 30), 6},
        {12, EncodeDate(2029, 6, 30), EncodeDate(2029, 1, 1), 0},
        {0, EncodeDate(2029, 1, 1), EncodeDate(2029, 12, 31), 0},
        {400, EncodeDate(2029, 1, 1), EncodeDate(2029, 12, 31), 0},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.PerYear);
        pay.SetPayPerYear(r.PerYear);
        EXPECT_EQ(pay.GetPayPeriodsBetweenDate(r.Start, r.End), r.Periods);
    }
    pay.SetPayPerYear(12);
    EXPECT_EQ(pay.GetPayPeriodsThroughDate(EncodeDate(2029, 6, 30)), 6);
    EXPECT_EQ(pay.AnnualIncome(), Currency(30000));
    pay.SetRaises(3.5);
    EXPECT_DOUBLE_EQ(pay.RaiseFactor(), 1.035);
}

TEST(SocialSecurityData, InputErrors)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    const QString bounds = BoundsText();
    const struct
    {
        const char* Case;
        std::function<void(TSocialSecurityData&)> Setup;
        QStringList Expected;
    } rows[] = {
        {"valid", [](TSocialSecurityData&) {}, {}},
        {"DOB in the future",
         [](TSocialSecurityData& d) { d.Client().SetDOB(EncodeDate(2030, 1, 1)); },
         {u"The client' DOB is out of range."_s + bounds}},
        {"DOB before 1900",
         [](TSocialSecurityData& d) { d.Client().SetDOB(EncodeDate(1850, 1, 1)); },
         {u"The client's DOB is not entered."_s + bounds}},
        {"DOB 1919",
         [](TSocialSecurityData& d) { d.Client().SetDOB(EncodeDate(1919, 12, 31)); },
         {u"The client' DOB is out of range."_s + bounds}},
        {"life expectancy below 62",
         [](TSocialSecurityData& d) { d.Client().SetLifeExpectAge(61.9); },
         {u"The client's life expectancy age must be at least 62."_s}},
        {"life expectancy not a number",
         [](TSocialSecurityData& d) { d.Client().SetLifeExpectAge(std::nan("")); },
         {u"The client's life expectancy age must be at least 62."_s}},
        {"already 70",
         [](TSocialSecurityData& d) {
             d.Client().SetDOB(EncodeDate(1955, 1, 10));
             d.Client().SetSSIncomeFRA(Currency());
         },
         {u"The client is already age 70. Set the Benefit Method to Currently Receiving Benefits and enter the "
          u"amount they are receiving."_s}},
        {"no projected value",
         [](TSocialSecurityData& d) { d.Client().SetSSIncomeFRA(Currency()); },
         {u"Enter the projected value for the client's FRA income."_s}},
        {"no earnings",
         [](TSocialSecurityData& d) {
             d.Client().SetBenefitMethod(ssbmHistoricalIncome);
             d.Client().Earnings().Add(2010, Currency(-4000));
             d.Client().Earnings().Add(2011, Currency());
         },
         {u"Historical earnings not entered for client"_s}},
        {"current benefit missing and too young",
         [](TSocialSecurityData& d) {
             d.Client().SetBenefitMethod(ssbmMonthlyIncome);
             d.Client().SetDOB(EncodeDate(1970, 1, 10));
         },
         {u"Enter the value for the client's current benefit."_s,
          u"The client's age must be at least 62 years old to illustrate a current benefit."_s}},
        {"client without earnings",
         [](TSocialSecurityData& d) { d.Client().SetBenefitMethod(ssbmNone); },
         {u"The client must have earnings."_s}},
        {"widow benefits instead",
         [](TSocialSecurityData& d) {
             d.Client().SetBenefitMethod(ssbmNone);
             d.Client().SetHasWidowBenes(true);
             d.Client().SetPredeceasedPIA(Currency(1500));
         },
         {}},
        {"spouse younger than 16",
         [](TSocialSecurityData& d) {
             d.SetIncludeSpouse(true);
             d.Spouse().SetDOB(EncodeDate(2012, 5, 5));
         },
         {u"The spouse' DOB is out of range."_s + bounds}},
        {"spouse not included is not checked",
         [](TSocialSecurityData& d) { d.Spouse().SetDOB(EncodeDate(2012, 5, 5)); },
         {}},
        {"neither has earnings",
         [](TSocialSecurityData& d) {
             d.SetIncludeSpouse(true);
             d.Client().SetBenefitMethod(ssbmNone);
             d.Spouse().SetBenefitMethod(ssbmNone);
         },
         {u"Either the client or spouse must have earnings."_s}},
        {"client none, spouse receiving",
         [](TSocialSecurityData& d) {
             d.SetIncludeSpouse(true);
             d.Client().SetBenefitMethod(ssbmNone);
             d.Spouse().SetBenefitMethod(ssbmMonthlyIncome);
             d.Spouse().SetCurrentBenefit(Currency(900));
         },
         {u"Client must have a Benefit Method other than None when the Spouse is set to Currently Receiving "
          u"Benefits."_s}},
        {"client receiving, spouse none",
         [](TSocialSecurityData& d) {
             d.SetIncludeSpouse(true);
             d.Client().SetBenefitMethod(ssbmMonthlyIncome);
             d.Client().SetCurrentBenefit(Currency(900));
             d.Spouse().SetBenefitMethod(ssbmNone);
         },
         {u"Spouse must have a Benefit Method other than None when the Client is set to Currently Receiving "
          u"Benefits."_s}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Case);
        TSocialSecurityData d;
        MakeValid(d.Client(), EncodeDate(1962, 3, 15));
        MakeValid(d.Spouse(), EncodeDate(1963, 8, 25));
        r.Setup(d);
        EXPECT_EQ(d.GetHasErrors({}), !r.Expected.isEmpty());
        EXPECT_EQ(d.Errors().Messages(), r.Expected);
        // Whatever the input, the calculation runs and leaves no NaN.
        d.CalcPersons();
        for (TClientSpouse cs : {csClient, csSpouse})
        {
            const TSSPerson& p = d.GetPerson(cs);
            EXPECT_FALSE(std::isnan(p.CurrAge()));
            EXPECT_FALSE(std::isnan(p.FRA()));
            EXPECT_FALSE(std::isnan(p.LifeExpectDate()));
        }
    }
}

TEST(SocialSecurityData, ErrorsOfOnePerson)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    TSocialSecurityData d;
    d.SetIncludeSpouse(true);
    MakeValid(d.Client(), EncodeDate(1962, 3, 15));
    MakeValid(d.Spouse(), EncodeDate(1963, 8, 25));
    d.Client().SetLifeExpectAge(50);
    d.Spouse().SetSSIncomeFRA(Currency());
    // Only the client asked: the spouse is not checked.
    EXPECT_TRUE(d.GetHasErrors(TClientSpouseSet{csClient}));
    EXPECT_EQ(d.Errors().Count(), 1);
    EXPECT_TRUE(d.GetHasErrors({}));
    TSSErrors spouse;
    d.Errors().GetPersonErrors(csSpouse, spouse);
    EXPECT_EQ(spouse.Messages(), QStringList{u"Enter the projected value for the spouse's FRA income."_s});
}

TEST(SocialSecurityData, InvalidDOBLeavesMarkedResults)
{
    TSSPerson p(csSpouse);
    p.SetDOB(EncodeDate(2015, 1, 1));
    p.SetLifeExpectAge(90);
    p.Pension().SetSubjectToGPO(true);
    p.Pension().SetIncome(Currency(900));
    p.Calculate();
    EXPECT_EQ(p.CurrAge(), -1);
    EXPECT_EQ(p.FRADate(), -1);
    EXPECT_EQ(p.FRA(), -1);
    EXPECT_EQ(p.PIA(), Currency(-1));
    EXPECT_EQ(p.SSIncomeAge62(), Currency(-1));
    EXPECT_EQ(p.EarliestStartDate(), 0);
    EXPECT_TRUE(p.FRADescrip().isEmpty());
    EXPECT_TRUE(p.Pension().Items().empty());
    EXPECT_EQ(p.GPOReductionByDate(EncodeDate(2020, 1, 1)), Currency());
}

TEST(SocialSecurityData, FRADescription)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    const struct
    {
        int Year;
        const char* Text;
    } rows[] = {{1960, "67 years"}, {1950, "66 years"}, {1955, "66 years, 2 months"}, {1959, "66 years, 10 months"}};
    for (const auto& r : rows)
    {
        TSSPerson p(csClient);
        MakeValid(p, EncodeDate(r.Year, 6, 6));
        p.Calculate();
        EXPECT_EQ(p.FRADescrip(), QString::fromLatin1(r.Text)) << r.Year;
    }
}

TEST(SocialSecurityData, SpousalBenefitsAt62AndAtFRA)
{
    // SSA, "Retirement benefits by year of birth": a spouse's benefit is
    // half the worker's $1,000 PIA at the spouse's FRA ($500); claimed at 62
    // it is $325 for FRA 67 and $350 for FRA 66.
    TFixedClock clock(EncodeDate(2020, 1, 15));
    TSocialSecurityData d;
    d.SetIncludeSpouse(true);
    MakeValid(d.Client(), EncodeDate(1958, 2, 20));
    d.Client().SetSSIncomeFRA(Currency(1000));
    const struct
    {
        TDateTime SpouseDOB;
        double At62;
    } rows[] = {{EncodeDate(1962, 9, 9), 325}, {EncodeDate(1953, 9, 9), 350}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(DateToStr(r.SpouseDOB).toStdString());
        MakeValid(d.Spouse(), r.SpouseDOB);
        d.CalcPersons();
        const Currency spousal = d.Client().GetSpousalBenefit(d.Spouse(), false);
        EXPECT_EQ(spousal, Currency(500));
        int monthsEarly = -1;
        EXPECT_EQ(d.Spouse().GetSpousalBenefitPenalty(d.Spouse().FRADate(), monthsEarly), 0);
        EXPECT_EQ(monthsEarly, 0);
        const double cut = d.Spouse().GetSpousalBenefitPenalty(d.Spouse().Age62Date(), monthsEarly);
        EXPECT_EQ(monthsEarly, static_cast<int>(std::lround(d.Spouse().FRA() * 12)) - 62 * 12);
        EXPECT_NEAR(spousal.ToDouble() * (1 - cut), r.At62, 1e-9);
    }
    // Nothing on a record without a benefit, or for a spouse already
    // receiving benefits.
    d.Spouse().SetBenefitMethod(ssbmMonthlyIncome);
    EXPECT_EQ(d.Client().GetSpousalBenefit(d.Spouse(), false), Currency());
    d.Spouse().SetBenefitMethod(ssbmProjectedValue);
    d.Client().SetBenefitMethod(ssbmNone);
    EXPECT_EQ(d.Client().GetSpousalBenefit(d.Spouse(), false), Currency());
    // A former spouse's: half the PIA, truncated to the dime as SSA does.
    d.Client().SetExSpousePIA(Currency(1234.57));
    EXPECT_EQ(d.Client().GetExSpousalBenefit(), Currency(617.20));
}

TEST(SocialSecurityData, CalcAdjustedBenefit)
{
    TFixedClock clock(EncodeDate(2020, 1, 15));
    TSSPerson p(csClient);
    MakeValid(p, EncodeDate(1960, 5, 15));
    const struct
    {
        int Months;
        double Expected;
    } rows[] = {{0, 1000}, {-36, 800}, {-60, 700}, {12, 1080}, {36, 1240}};
    for (const auto& r : rows)
        EXPECT_EQ(p.CalcAdjustedBenefit(Currency(1000), r.Months), Currency(r.Expected)) << r.Months;
    p.SetBenefitMethod(ssbmMonthlyIncome);
    p.SetCurrentBenefit(Currency(1234));
    EXPECT_EQ(p.CalcAdjustedBenefit(Currency(1000), -60), Currency(1234));
}

TEST(SocialSecurityData, EarningsTestYear)
{
    const struct
    {
        bool FRAYear;
        double Income, Lo, Hi, Reduction;
    } rows[] = {
        // $1 for every $2 above the lower amount.
        {false, 30000, 20000, 50000, 5000},
        {false, 20000, 20000, 50000, 0},
        {false, 20001, 20000, 50000, 0.5},
        // $1 for every $3 above the higher amount in the year of FRA.
        {true, 80000, 20000, 50000, 10000},
        {true, 40000, 20000, 50000, 0},
        {true, 50000.01, 20000, 50000, 0},
        {false, 0, 20000, 50000, 0},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(testing::Message() << r.Income << (r.FRAYear ? " FRA year" : ""));
        TSSPersonIncomeYear y(2030, r.FRAYear, Currency(r.Income), Currency(r.Lo), Currency(r.Hi));
        EXPECT_EQ(y.EarningsReduction, Currency(r.Reduction));
        EXPECT_EQ(y.HasEarningsReduction, r.Reduction > 0);
    }
}

TEST(SocialSecurityData, EarningsTestYearByYearUntilRetirement)
{
    // Born 1960 (FRA 2027), pay 60,000 a year until December 2024 (age 64):
    // the test runs 2022-2024, the exempt amount from the 2022 figure
    // (19,560) grown 1.031795 a year to the nearest $10 (20,180, 20,820).
    TFixedClock clock(EncodeDate(2022, 1, 15));
    TSocialSecurityData d;
    MakeValid(d.Client(), EncodeDate(1960, 3, 15));
    d.Client().SetRetireAge(64);
    d.Client().SetRetireMonth(12);
    d.Client().Income().SetIncome(Currency(5000));
    d.Client().Income().SetPayPerYear(12);
    d.CalcPersons();
    const TSSPerson& p = d.Client();
    ASSERT_EQ(p.Years().Count(), 3);
    const struct
    {
        int Year;
        double Lo, Reduction;
    } rows[] = {{2022, 19560, 20220}, {2023, 20180, 19910}, {2024, 20820, 19590}};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(rows[i].Year);
        const TSSPersonIncomeYear* y = p.Years().Items(i);
        EXPECT_EQ(y->Year, rows[i].Year);
        EXPECT_EQ(y->Income, Currency(60000));
        EXPECT_EQ(y->LoEarningsTest, Currency(rows[i].Lo));
        EXPECT_EQ(y->EarningsReduction, Currency(rows[i].Reduction));
        EXPECT_EQ(p.EarningsTestReductionForYear(rows[i].Year), Currency(rows[i].Reduction));
    }
    EXPECT_EQ(p.EarningsTestReductionForYear(2025), Currency());
    EXPECT_TRUE(d.EarningsTestActive());
    EXPECT_EQ(d.EarningsTestFirstYear(), 2022);
    EXPECT_EQ(d.EarningsTestLastYear(), 2024);

    // A spouse who is not included is calculated but does not widen the
    // household's span.
    MakeValid(d.Spouse(), EncodeDate(1961, 3, 15));
    d.Spouse().SetRetireAge(66);
    d.Spouse().SetRetireMonth(12);
    d.Spouse().Income().SetIncome(Currency(8000));
    d.Spouse().Income().SetPayPerYear(12);
    d.CalcPersons();
    EXPECT_TRUE(d.Spouse().EarningsTestActive());
    EXPECT_GT(d.Spouse().EarningsTestLastYear(), 2024);
    EXPECT_EQ(d.EarningsTestLastYear(), 2024);
    d.SetIncludeSpouse(true);
    d.CalcPersons();
    EXPECT_EQ(d.EarningsTestLastYear(), d.Spouse().EarningsTestLastYear());
}

TEST(SocialSecurityData, GovernmentPensionOffsetUpToDecember2023)
{
    // SSA, "Government Pension Offset" (Publication No. 05-10007): two
    // thirds of the government pension; $900 a month offsets $600. The
    // Social Security Fairness Act (Public Law 118-273) ends the offset for
    // months after December 2023.
    TFixedClock clock(EncodeDate(2020, 1, 15));
    TSSPerson p(csSpouse);
    MakeValid(p, EncodeDate(1955, 4, 12));
    p.Pension().SetSubjectToGPO(true);
    p.Pension().SetIncome(Currency(900));
    p.Pension().SetStartAge(60);
    p.Pension().SetStartMonth(6);
    p.Calculate();
    ASSERT_TRUE(p.Pension().Active());
    EXPECT_EQ(p.Pension().StartDate(), EncodeDate(2015, 6, 1));
    EXPECT_EQ(p.GPOReductionByDate(EncodeDate(2015, 5, 1)), Currency());
    EXPECT_EQ(p.GPOReductionByDate(EncodeDate(2020, 1, 1)), Currency(600));
    EXPECT_EQ(p.GPOReductionByDate(EncodeDate(2023, 12, 1)), Currency(600));
    EXPECT_EQ(p.GPOReductionByDate(EncodeDate(2024, 1, 1)), Currency());
    EXPECT_EQ(p.GPOReductionByDate(EncodeDate(2035, 1, 1)), Currency());

    // A pension not subject to GPO offsets nothing, and the entered amount
    // is kept.
    p.Pension().SetSubjectToGPO(false);
    p.Calculate();
    EXPECT_EQ(p.Pension().Income(), Currency());
    EXPECT_EQ(p.Pension().EnteredIncome(), Currency(900));
    EXPECT_EQ(p.GPOReductionByDate(EncodeDate(2020, 1, 1)), Currency());
}

TEST(SocialSecurityData, GPOPensionScheduleGrowsYearly)
{
    TFixedClock clock(EncodeDate(2020, 1, 15));
    TSSPerson p(csClient);
    MakeValid(p, EncodeDate(1950, 4, 12));
    p.SetLifeExpectAge(68.5);
    p.Pension().SetSubjectToGPO(true);
    p.Pension().SetIncome(Currency(1000));
    p.Pension().SetStartAge(65);
    p.Pension().SetStartMonth(4);
    p.Pension().SetAnnualIncrease(0.02);
    const struct
    {
        bool Compounded;
        double Incomes[5];
    } rows[] = {{true, {1000, 1020, 1040.4, 1061.208, 1082.43216}}, {false, {1000, 1020, 1040, 1060, 1080}}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Compounded);
        p.Pension().SetIsCompounded(r.Compounded);
        p.Calculate();
        const auto& items = p.Pension().Items();
        // April 2015-2018, then the life expectancy date (October 2018).
        ASSERT_EQ(items.size(), 5u);
        for (int i = 0; i < 5; ++i)
        {
            EXPECT_EQ(items[i].Income, Currency(r.Incomes[i])) << i;
            EXPECT_EQ(items[i].GPOReduction, RoundCurrencyToCents(Currency(r.Incomes[i] * 2 / 3))) << i;
        }
        EXPECT_EQ(items[3].Date, EncodeDate(2018, 4, 1));
        EXPECT_EQ(items[4].Date, p.LifeExpectDate());
    }
}

TEST(SocialSecurityData, PaymentDays)
{
    const struct
    {
        int BirthDay;
        TSSPaymentDayOfMonth Day;
    } days[] = {{1, ssdom2ndWed},  {10, ssdom2ndWed}, {11, ssdom3rdWed},
                {20, ssdom3rdWed}, {21, ssdom4thWed}, {31, ssdom4thWed}};
    for (const auto& r : days)
        EXPECT_EQ(GetSSPaymentDayOfMonth(r.BirthDay), r.Day) << r.BirthDay;
    const struct
    {
        TDateTime First;
        TSSPaymentDayOfMonth Day;
        TDateTime Paid;
    } dates[] = {
        // January 2025 begins on a Wednesday: the second is the 8th.
        {EncodeDate(2025, 1, 1), ssdom2ndWed, EncodeDate(2025, 1, 8)},
        {EncodeDate(2025, 1, 1), ssdom4thWed, EncodeDate(2025, 1, 22)},
        // June 2025 begins on a Sunday, May 2025 on a Thursday, February
        // 2025 on a Saturday, September 2025 on a Monday.
        {EncodeDate(2025, 6, 1), ssdom2ndWed, EncodeDate(2025, 6, 11)},
        {EncodeDate(2025, 6, 1), ssdom3rdWed, EncodeDate(2025, 6, 18)},
        {EncodeDate(2025, 5, 1), ssdom2ndWed, EncodeDate(2025, 5, 14)},
        {EncodeDate(2025, 2, 1), ssdom4thWed, EncodeDate(2025, 2, 26)},
        {EncodeDate(2025, 9, 1), ssdom2ndWed, EncodeDate(2025, 9, 10)},
    };
    for (const auto& r : dates)
        EXPECT_EQ(CalcSSPaymentDate(r.Day, r.First), r.Paid) << DateToStr(r.Paid).toStdString();
}

TEST(SocialSecurityData, COLAByMethod)
{
    TSocialSecurityData d;
    d.SetCOLACustomValue(1.7);
    const struct
    {
        TSSCOLAMethod Method;
        double COLA;
    } rows[] = {{ssim10YearAvg, SSAvg10YearCOLA},
                {ssim20YearAvg, SSAvg20YearCOLA},
                {ssim30YearAvg, SSAvg30YearCOLA},
                {ssimZero, 0},
                {ssimCustom, 1.7}};
    for (const auto& r : rows)
    {
        d.SetCOLAMethod(r.Method);
        EXPECT_DOUBLE_EQ(d.COLA(), r.COLA) << r.Method;
        d.CalcPersons();
        EXPECT_DOUBLE_EQ(d.EffectiveCOLA(), 1 + r.COLA / 100) << r.Method;
    }
}

TEST(SocialSecurityData, AssignIsADeepCopy)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    TSocialSecurityData d;
    d.SetIncludeSpouse(true);
    d.SetCOLAMethod(ssimCustom);
    d.SetCOLACustomValue(2.2);
    MakeValid(d.Client(), EncodeDate(1962, 3, 15));
    d.Client().Earnings().Add(2020, Currency(50000));
    d.Client().SetHasExSpouseBenes(true);
    d.Client().SetExSpousePIA(Currency(1400));
    d.Spouse().Pension().SetIncome(Currency(700));
    d.CalcPersons();
    TSocialSecurityData copy;
    copy.Assign(d);
    copy.Assign(copy);
    EXPECT_TRUE(copy.IncludeSpouse());
    EXPECT_EQ(copy.COLA(), 2.2);
    EXPECT_EQ(copy.Client().DOB(), d.Client().DOB());
    EXPECT_EQ(copy.Client().PIA(), d.Client().PIA());
    EXPECT_EQ(copy.Client().FRADate(), d.Client().FRADate());
    EXPECT_EQ(copy.Client().ExSpousePIA(), Currency(1400));
    EXPECT_EQ(copy.Spouse().Pension().EnteredIncome(), Currency(700));
    copy.Client().Earnings().Add(2020, Currency(1));
    EXPECT_EQ(d.Client().Earnings().IncomeByYear(2020), Currency(50000));
}

// A calculation copies the person into its working copy again and again
// (and skips the strings the copy already shares): each copy has the names
// and the FRA description of the person as it is then.
TEST(SocialSecurityData, EachAssignAgainHasThePersonsTextAsItIsThen)
{
    TFixedClock clock(EncodeDate(2026, 6, 1));
    const struct
    {
        const char* Name;
        TDateTime DOB;
    } steps[] = {
        {"Ann", EncodeDate(1957, 3, 15)}, {"Ann", EncodeDate(1957, 3, 15)}, {"Bob", EncodeDate(1960, 3, 15)},
        {"", EncodeDate(1958, 3, 15)},    {"Ann", EncodeDate(1959, 3, 15)},
    };
    TSSPerson person(csSpouse);
    TSSPerson copy(csSpouse);
    MakeValid(person, EncodeDate(1957, 3, 15));
    QStringList descriptions;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.Name);
        person.SetFirstName(QString::fromLatin1(step.Name));
        person.SetDOB(step.DOB);
        person.Calculate();
        copy.Assign(person);
        EXPECT_EQ(copy.FirstName(), person.FirstName());
        EXPECT_EQ(copy.FRADescrip(), person.FRADescrip());
        descriptions << copy.FRADescrip();
    }
    EXPECT_EQ(copy.FirstName(), u"Ann"_s);
    // The FRA moved from year to year: the copy's description moved along.
    descriptions.removeDuplicates();
    EXPECT_EQ(descriptions.size(), 4);
}

TEST(SocialSecurityData, FieldTablesNameEachInputOnce)
{
    EXPECT_EQ(SSBenefitMethodNames().Text(ssbmMonthlyIncome), u"Currently Receiving Benefits"_s);
    EXPECT_EQ(SSCOLAMethodNames().Text(ssimZero), u"No Inflation"_s);
    EXPECT_EQ(SSCompareIncomeMethodNames().Text(sscaLumpSumInvestment), u"Highest Lump-Sum Investment"_s);
    EXPECT_EQ(ScenarioFrequencyNames().Text(sfQuick), u"Smart Select"_s);
    EXPECT_EQ(SSLeftAxisTypeNames().Text(sslatAnnual), u"Annual Income"_s);
    EXPECT_EQ(ScenarioFrequencyMonths(sfSemiannual), 6);

    TSSPerson p(csSpouse);
    const auto& fields = TSSPerson::Fields();
    EXPECT_TRUE(fields.Set(p, u"BenefitMethod"_s, TFieldValue::Int(ssbmHistoricalIncome)));
    EXPECT_EQ(p.BenefitMethod(), ssbmHistoricalIncome);
    EXPECT_EQ(fields.DisplayText(p, u"BenefitMethod"_s), u"Historical Income"_s);
    // An ordinal the enumeration does not have leaves the value.
    EXPECT_FALSE(fields.Set(p, u"BenefitMethod"_s, TFieldValue::Int(9)));
    EXPECT_EQ(p.BenefitMethod(), ssbmHistoricalIncome);
    EXPECT_TRUE(fields.Set(p, u"Pension"_s, TFieldValue::Money(Currency(812.5))));
    EXPECT_EQ(p.Pension().EnteredIncome(), Currency(812.5));
    EXPECT_TRUE(fields.Set(p, u"EarningsEndYear"_s, TFieldValue::Double(2031)));
    EXPECT_EQ(p.Earnings().EndYear(), 2031);
    EXPECT_EQ(fields.Field(u"BenefitMethod"_s).Column(), u"BenefitStatus_ID"_s);

    TSocialSecurityData d;
    EXPECT_EQ(TSocialSecurityData::Fields().Field(u"IncludeSpouse"_s).Column(), u"IncludeSPouse"_s);
    EXPECT_TRUE(TSocialSecurityData::Fields().Set(d, u"COLAMethod"_s, TFieldValue::Int(ssim30YearAvg)));
    EXPECT_EQ(d.COLAMethod(), ssim30YearAvg);
    TSSClient c;
    EXPECT_TRUE(TSSClient::ClientOnlyFields().Set(c, u"PredeceasedPIA"_s, TFieldValue::Money(Currency(1500))));
    EXPECT_EQ(c.PredeceasedPIA(), Currency(1500));
}

TEST(SocialSecurityData, BirthDatesAtTheEdgesGiveAFigureOrAMessage)
{
    // Never a silent 0: a DOB the rules cover gives a PIA and the ages of
    // SSA's rule (an age is attained the day before the birthday); one they
    // do not gives a message.
    TFixedClock clock(EncodeDate(2026, 6, 1));
    const struct
    {
        const char* Case;
        TDateTime DOB;
        const char* Message;   // nullptr: a figure
        TDateTime FRA;
    } rows[] = {
        {"February 29", EncodeDate(1964, 2, 29), nullptr, EncodeDate(2031, 2, 28)},
        // SSA: born January 1, refer to the year before (66 and 10 months).
        {"January 1", EncodeDate(1960, 1, 1), nullptr, EncodeDate(2026, 10, 31)},
        {"before 1938", EncodeDate(1936, 7, 4), "is already age 70", 0},
        {"after 2010", EncodeDate(2011, 5, 5), "DOB is out of range", 0},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Case);
        TSocialSecurityData d;
        MakeValid(d.Client(), r.DOB);
        const bool errors = d.GetHasErrors({});
        d.CalcPersons();
        if (!r.Message)
        {
            EXPECT_FALSE(errors);
            EXPECT_EQ(d.Client().PIA(), Currency(2000));
            EXPECT_GT(d.Client().SSIncomeAge62(), Currency(1000));
            EXPECT_EQ(d.Client().FRADate(), r.FRA);
            continue;
        }
        ASSERT_TRUE(errors);
        EXPECT_TRUE(d.Errors().Items(0).ErrorMsg.contains(QString::fromUtf8(r.Message)))
            << d.Errors().Items(0).ErrorMsg.toStdString();
    }
}

}   // namespace
