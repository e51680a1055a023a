// Scenario generation over every start date (pair) at the chosen
// frequency, the actions and notes of each pair (spousal, GPO, survivor,
// widow(er)), duplicates, saving the kept scenarios, the analysis rate,
// and the quick-select pickers.
#include "socialsecurity/SSCalcClass.h"

#include "core/DateRoutines.h"
#include "core/types/Clock.h"
#include "socialsecurity/SSQuickSelect.h"
#include "socialsecurity/SSRules.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SSYearlyValues.h"
#include "socialsecurity/SocialSecurityData.h"
#include "socialsecurity/tests/SSTestPerson.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

QList<TDateTime> FirstClaims(TSSScenarios& aList, TClientSpouse aCS)
{
    QList<TDateTime> dates;
    for (int i = 0; i < aList.Count(); ++i)
    {
        const TSSActions& a = aList.Items(i)->GetPerson(aCS).Actions();
        dates << (a.Count() > 0 ? a.Items(0)->Date() : 0);
    }
    return dates;
}

TEST(SSGeneration, SingleClientAnnualStepsThenTheFRAScenario)
{
    TFixedClock clock(EncodeDate(2025, 1, 15));
    TSocialSecurityData data;
    data.SetCOLAMethod(ssimZero);
    MakeSSPerson(data.Client(), EncodeDate(1963, 2, 15), 2000);
    data.SetScenarioFreq(sfAnnual);
    data.CalcPersons();
    ASSERT_EQ(data.Client().EarliestStartDate(), EncodeDate(2025, 3, 1));
    ASSERT_EQ(data.Client().Age70Date(), EncodeDate(2033, 2, 15));
    TSocialSecurityCalcs calcs(&data);
    calcs.GenerateScenarios();
    QList<TDateTime> expected;
    for (int y = 2025; y <= 2032; ++y)
        expected << EncodeDate(y, 3, 1);
    expected << EncodeDate(2033, 2, 1) << EncodeDate(2030, 2, 1);
    EXPECT_EQ(FirstClaims(calcs.GeneratedScenarios(), csClient), expected);
    // Each own claim is the benefit at that date, with the reduction note
    // before FRA: 59 months early, 20% for 36 months and 5/12% for 23 more,
    // 29.58% of 2,000.
    const TSSAction& first = *calcs.GeneratedScenarios().Items(0)->Client().Actions().Items(0);
    int adj = 0;
    EXPECT_DOUBLE_EQ(first.Income(),
                     data.Client().CalcMonthlyBenefitAtDate(Currency(2000), EncodeDate(2025, 3, 1), adj).ToDouble());
    EXPECT_EQ(first.Notes().join(u"|"_s).toStdString(),
              "(The benefit was reduced from $2,000 to $1,408 for filing before reaching FRA.)");
    EXPECT_EQ(calcs.GeneratedScenarios().Items(0)->OrigClientDate1(), EncodeDate(2025, 3, 1));
    // A second walk over the same window registers nothing new.
    calcs.GenerateScenarios();
    EXPECT_EQ(calcs.GeneratedScenarios().Count(), expected.size());
    // The monthly walk has the FRA month already: it appears once.
    data.SetScenarioFreq(sfMonthly);
    TSocialSecurityCalcs monthly(&data);
    monthly.GenerateScenarios();
    EXPECT_EQ(monthly.GeneratedScenarios().Count(), 96);
    const auto claims = FirstClaims(monthly.GeneratedScenarios(), csClient);
    EXPECT_EQ(std::set<TDateTime>(claims.begin(), claims.end()).size(), 96u);
}

TEST(SSGeneration, StepsVisitTheWindowEnd)
{
    TFixedClock clock(EncodeDate(2026, 1, 1));
    TSocialSecurityData data;
    TSocialSecurityCalcs calcs(&data);
    const struct
    {
        TScenarioFrequency Freq;
        TDateTime From;
        TDateTime Limit;
        QList<int> Months;   // months after From
    } rows[] = {
        {sfQuarterly, EncodeDate(2027, 1, 1), EncodeDate(2027, 11, 1), {0, 3, 6, 9, 10}},
        {sfSemiannual, EncodeDate(2027, 1, 1), EncodeDate(2028, 1, 1), {0, 6, 12}},
        {sfMonthly, EncodeDate(2027, 1, 1), EncodeDate(2027, 3, 1), {0, 1, 2}},
        {sfAnnual, EncodeDate(2027, 5, 1), EncodeDate(2027, 5, 1), {0}},
        // "Smart Select" never walks; walked directly it steps a year.
        {sfQuick, EncodeDate(2027, 1, 1), EncodeDate(2028, 6, 1), {0, 12, 17}},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Freq);
        data.SetScenarioFreq(r.Freq);
        QList<int> months;
        for (TDateTime d = r.From; d <= r.Limit; d = calcs.NextStartDate(d, r.Limit))
            months << CountMonthsBetweenDates(r.From, d);
        EXPECT_EQ(months, r.Months);
    }
}

struct CoupleFixture : testing::Test
{
    TFixedClock Clock{EncodeDate(2026, 1, 1)};
    TSocialSecurityData Data;

    CoupleFixture()
    {
        Data.SetCOLAMethod(ssimZero);
        Data.SetIncludeSpouse(true);
        Data.SetScenarioFreq(sfAnnual);
        MakeSSPerson(Data.Client(), EncodeDate(1963, 6, 15), 2400, 88);
        MakeSSPerson(Data.Spouse(), EncodeDate(1964, 8, 20), 0, 92);
    }
};

TEST_F(CoupleFixture, SpouseWithoutOwnBenefitClaimsSpousalFromTheLaterDate)
{
    Data.Spouse().SetBenefitMethod(ssbmNone);
    Data.CalcPersons();
    TSocialSecurityCalcs calcs(&Data);
    calcs.GenerateScenarios();
    TSSScenarios& list = calcs.GeneratedScenarios();
    ASSERT_GT(list.Count(), 10);
    for (int i = 0; i < list.Count(); ++i)
    {
        const TSSScenario& s = *list.Items(i);
        SCOPED_TRACE(i);
        // Only pairs where the client claims no later than the spouse.
        EXPECT_LE(s.OrigClientDate1(), s.OrigSpouseDate1());
        const TSSAction* file = s.Client().Actions().GetActionByType(ssaFile);
        const TSSAction* spousal = s.Spouse().Actions().GetActionByType(ssaSpousal);
        ASSERT_NE(file, nullptr);
        ASSERT_NE(spousal, nullptr);
        EXPECT_EQ(spousal->Date(), std::max(s.OrigClientDate1(), s.OrigSpouseDate1()));
        EXPECT_FALSE(s.Spouse().Actions().HasAction(ssaFile));
        int early = 0;
        const double penalty = Data.Spouse().GetSpousalBenefitPenalty(spousal->Date(), early);
        EXPECT_NEAR(spousal->Income(), SSFloorToDime(1200 * (1 - penalty)), 1e-9);
        EXPECT_EQ(spousal->MonthsEarly(), early);
    }
}

TEST_F(CoupleFixture, BothEntitledBuildEveryPairOnceAndTheFRAPair)
{
    MakeSSPerson(Data.Spouse(), EncodeDate(1964, 8, 20), 1000, 92);
    Data.CalcPersons();
    TSocialSecurityCalcs calcs(&Data);
    calcs.GenerateScenarios();
    TSSScenarios& list = calcs.GeneratedScenarios();
    // Client: February 2026 (next month) to February 2033 yearly and June
    // 2033 (70), 9 dates; spouse: September 2026 to September 2033 and
    // August 2034, 9 dates; every pair once (the mirrored call builds the
    // same scenario), plus the FRA pair.
    std::set<std::pair<TDateTime, TDateTime>> pairs;
    for (int i = 0; i < list.Count(); ++i)
        pairs.emplace(list.Items(i)->OrigClientDate1(), list.Items(i)->OrigSpouseDate1());
    EXPECT_EQ(pairs.size(), static_cast<std::size_t>(list.Count()));
    EXPECT_EQ(list.Count(), 9 * 9 + 1);
    EXPECT_TRUE(pairs.count({Data.Client().FRAFirstDayOfMonth(), Data.Spouse().FRAFirstDayOfMonth()}));
    // The survivor (the spouse outlives the client) gets the client's
    // benefit, at least 82.5% of the client's PIA, from the month after the
    // client's death.
    const TSSScenario& s = *list.Items(0);
    const TSSAction* surv = s.Spouse().Actions().GetActionByType(ssaSurvivor);
    ASSERT_NE(surv, nullptr);
    EXPECT_EQ(surv->Date(), FirstDayOfNextMonth(Data.Client().LifeExpectDate()));
    // The deceased's benefit as last paid (the delayed credits of the
    // claim's year included).
    EXPECT_DOUBLE_EQ(surv->Income(), std::max(s.Client().Actions().GetActionByType(ssaFile)->IncomeForYear(9999),
                                               0.825 * 2400));
    EXPECT_EQ(s.Spouse().Actions().Items(s.Spouse().Actions().Count() - 1), surv);
    // Equal scenarios are found in both directions of a pair.
    EXPECT_TRUE(TSSScenarios::SameScenario(s, s));
    EXPECT_EQ(list.FindMatching(s), &s);
}

TEST_F(CoupleFixture, SpousalBenefitIsTheExcessOverTheOwnPIAReducedOnItsOwn)
{
    // 20 CFR 404.304(c) and SSA, "Benefits for spouses": a spouse entitled
    // to her own benefit gets on the worker's record half his PIA less her
    // own PIA, reduced for her age at the spousal claim (25/36 of 1% a
    // month for 36 months, 5/12 of 1% beyond). Client PIA 2,400, spouse PIA
    // 600 (FRA 67, August 2031): an excess of 600. Her own claim at 62
    // costs her own part for life, whenever the excess starts.
    MakeSSPerson(Data.Spouse(), EncodeDate(1964, 8, 20), 600, 92);
    Data.CalcPersons();
    TSocialSecurityCalcs calcs(&Data);
    calcs.GenerateScenarios();
    TSSScenarios& list = calcs.GeneratedScenarios();
    int checked = 0;
    // The client claims in February 2032; she claims her own at 62 and a
    // month (September 2026) or a month after FRA (September 2031).
    const TSSScenario* early = nullptr;
    const TSSScenario* later = nullptr;
    for (int i = 0; i < list.Count(); ++i)
    {
        const TSSScenario& s = *list.Items(i);
        const TSSAction* own = s.Spouse().Actions().GetActionByType(ssaFile);
        const TSSAction* spousal = s.Spouse().Actions().GetActionByType(ssaSpousal);
        if (!own || !spousal)
            continue;
        ++checked;
        int monthsEarly = 0;
        const double penalty = Data.Spouse().GetSpousalBenefitPenalty(spousal->Date(), monthsEarly);
        // Her own benefit counts at its PIA, or at its amount where delayed
        // credits raise it.
        const double ownCounted = std::max(600.0, own->IncomeForYear(9999));
        EXPECT_NEAR(spousal->Income(), SSFloorToDime(SSFloorToDime(1200 - ownCounted) * (1 - penalty)), 1e-9);
        if (s.OrigClientDate1() == EncodeDate(2032, 2, 1) && own->Date() == EncodeDate(2026, 9, 1))
            early = &s;
        if (s.OrigClientDate1() == EncodeDate(2032, 2, 1) && own->Date() == EncodeDate(2031, 9, 1))
            later = &s;
    }
    EXPECT_GT(checked, 10);
    // SSA, "Benefit reduction for early retirement" (59 months early:
    // 29.58 % less): her own 600 at 62 is 422.50, paid $422, and the excess
    // of 600 comes unreduced from February 2032: $1,022 a month. Had she
    // waited, her own 604 (a month of credits) and the excess of 596 pay
    // $1,200. Before, both paid $1,200: claiming early cost her nothing.
    ASSERT_NE(early, nullptr);
    ASSERT_NE(later, nullptr);
    TSSScenario a(&Data), b(&Data);
    a.Assign(*early);
    b.Assign(*later);
    a.Calculate();
    b.Calculate();
    EXPECT_DOUBLE_EQ(a.Spouse().Incomes().IncomeForMonth(2032, 6), 1022);
    EXPECT_DOUBLE_EQ(b.Spouse().Incomes().IncomeForMonth(2032, 6), 1200);
}

TEST_F(CoupleFixture, SurvivorBenefitRules)
{
    const struct
    {
        const char* Case;
        int ClientPIA;
        int SpousePIA;
        bool Survivor;
        bool Minimum;
    } rows[] = {
        {"own benefit already larger", 1000, 2000, false, false},
        {"larger benefit of the deceased", 2400, 1000, true, false},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(r.Case);
        MakeSSPerson(Data.Client(), EncodeDate(1963, 6, 15), r.ClientPIA, 88);
        MakeSSPerson(Data.Spouse(), EncodeDate(1964, 8, 20), r.SpousePIA, 92);
        Data.CalcPersons();
        TSocialSecurityCalcs calcs(&Data);
        calcs.GenerateScenarios();
        TSSScenarios& list = calcs.GeneratedScenarios();
        ASSERT_GT(list.Count(), 0);
        int withSurvivor = 0;
        for (int i = 0; i < list.Count(); ++i)
            withSurvivor += list.Items(i)->Spouse().Actions().HasAction(ssaSurvivor) ? 1 : 0;
        EXPECT_EQ(withSurvivor > 0, r.Survivor);
    }
    // An early claim of the client below 82.5% of a 2,400 PIA (1,980): the
    // survivor receives the minimum instead.
    MakeSSPerson(Data.Client(), EncodeDate(1963, 6, 15), 2400, 88);
    MakeSSPerson(Data.Spouse(), EncodeDate(1964, 8, 20), 1000, 92);
    Data.CalcPersons();
    TSocialSecurityCalcs calcs(&Data);
    calcs.GenerateScenarios();
    bool seen = false;
    for (int i = 0; i < calcs.GeneratedScenarios().Count(); ++i)
    {
        const TSSScenario& s = *calcs.GeneratedScenarios().Items(i);
        const TSSAction* file = s.Client().Actions().GetActionByType(ssaFile);
        const TSSAction* surv = s.Spouse().Actions().GetActionByType(ssaSurvivor);
        if (!file || !surv || file->Income() >= 1980)
            continue;
        seen = true;
        EXPECT_DOUBLE_EQ(surv->Income(), 1980);
        EXPECT_TRUE(
            surv->Notes().contains(u"(The benefit was set to the minimum of 82.5% of the deceased spouse's PIA.)"_s));
    }
    EXPECT_TRUE(seen);
}

TEST(SSGeneration, GPOTakingTheWholeSpousalBenefitBefore2024StillClaimsItForTheMonthsAfter)
{
    // The offset covered the months to December 2023 and none after
    // (Social Security Fairness Act, Public Law 118-273): a spousal benefit
    // it took whole when claimed in 2022 is paid in full from January 2024.
    TFixedClock clock(EncodeDate(2022, 6, 1));
    TSocialSecurityData data;
    data.SetCOLAMethod(ssimZero);
    data.SetIncludeSpouse(true);
    data.SetScenarioFreq(sfAnnual);
    MakeSSPerson(data.Client(), EncodeDate(1958, 3, 5), 2400);
    MakeSSPerson(data.Spouse(), EncodeDate(1959, 3, 5), 0);
    data.Spouse().SetBenefitMethod(ssbmNone);
    data.Spouse().Pension().SetSubjectToGPO(true);
    data.Spouse().Pension().SetIncome(Currency(3000));
    data.Spouse().Pension().SetStartAge(60);
    data.Spouse().Pension().SetStartMonth(3);
    data.CalcPersons();
    TSocialSecurityCalcs calcs(&data);
    calcs.GenerateScenarios(EncodeDate(2022, 7, 1), EncodeDate(2023, 7, 1), EncodeDate(2022, 7, 1),
                            EncodeDate(2023, 7, 1));
    TSSScenarios& list = calcs.GeneratedScenarios();
    ASSERT_GT(list.Count(), 0);
    for (int i = 0; i < list.Count(); ++i)
    {
        const TSSActions& spouse = list.Items(i)->Spouse().Actions();
        EXPECT_TRUE(spouse.HasAction(ssaSpousal)) << i;
        EXPECT_FALSE(spouse.HasAction(ssaNote)) << i;
    }
    // Claimed in July 2022, 42 months before the spouse's FRA: 27.5% less
    // than half the client's PIA, 870, all offset by two thirds of 3,000
    // through December 2023.
    TSSScenario first(&data);
    first.Assign(*list.Items(0));
    ASSERT_EQ(first.OrigSpouseDate1(), EncodeDate(2022, 7, 1));
    EXPECT_EQ(first.Spouse().Actions().GetActionByType(ssaSpousal)->Notes().last(),
              u"(GPO reduced the benefit from $870 to $0 through December 2023; it is paid in full from January "
              u"2024.)"_s);
    first.Calculate();
    EXPECT_DOUBLE_EQ(first.Spouse().Incomes().IncomeForMonth(2023, 12), 0);
    // From January 2024 the whole benefit, raised by the published COLAs
    // granted since the claim (8.7% for December 2022, 3.2% for December
    // 2023; each step to the dime, the month to the dollar): 870, 945.60,
    // 975.80, paid $975; then 2.5% and 2.8%: 1,000.10, 1,028.10, $1,028.
    EXPECT_DOUBLE_EQ(first.Spouse().Incomes().IncomeForMonth(2024, 1), 975);
    EXPECT_DOUBLE_EQ(first.Spouse().Incomes().IncomeForMonth(2030, 6), 1028);
}

TEST(SSGeneration, GPOTakingTheSurvivorBenefitBelowTheOwnBefore2024PaysItFromJanuary2024)
{
    // A death in 2023: the offset (two thirds of a 3,000 pension) takes the
    // survivor benefit below the survivor's own through December 2023, so
    // she keeps her own; from January 2024 no offset applies (Social
    // Security Fairness Act, Public Law 118-273) and the larger survivor
    // benefit replaces it.
    TFixedClock clock(EncodeDate(2022, 6, 1));
    TSocialSecurityData data;
    data.SetCOLAMethod(ssimZero);
    data.SetIncludeSpouse(true);
    data.SetScenarioFreq(sfAnnual);
    MakeSSPerson(data.Client(), EncodeDate(1958, 3, 5), 2400, 65);
    MakeSSPerson(data.Spouse(), EncodeDate(1959, 3, 5), 1000);
    data.Spouse().Pension().SetSubjectToGPO(true);
    data.Spouse().Pension().SetIncome(Currency(3000));
    data.Spouse().Pension().SetStartAge(60);
    data.Spouse().Pension().SetStartMonth(3);
    data.CalcPersons();
    ASSERT_LT(data.Client().LifeExpectDate(), EncodeDate(2024, 1, 1));
    TSocialSecurityCalcs calcs(&data);
    calcs.GenerateScenarios(EncodeDate(2022, 7, 1), EncodeDate(2022, 12, 1), EncodeDate(2022, 7, 1),
                            EncodeDate(2022, 12, 1));
    TSSScenarios& list = calcs.GeneratedScenarios();
    ASSERT_GT(list.Count(), 0);
    for (int i = 0; i < list.Count(); ++i)
    {
        SCOPED_TRACE(i);
        TSSScenario s(&data);
        s.Assign(*list.Items(i));
        const TSSAction* surv = s.Spouse().Actions().GetActionByType(ssaSurvivor);
        ASSERT_TRUE(surv);
        EXPECT_EQ(surv->Date(), EncodeDate(2024, 1, 1));
        ASSERT_FALSE(surv->Notes().isEmpty());
        EXPECT_TRUE(surv->Notes().last().contains(u"through December 2023, below the own benefit"_s))
            << surv->Notes().last().toStdString();
        s.Calculate();
        const double december = s.Spouse().Incomes().IncomeForMonth(2023, 12);
        const double january = s.Spouse().Incomes().IncomeForMonth(2024, 1);
        // Her own benefit is paid through December 2023, the survivor
        // benefit (more than her own) from January.
        EXPECT_GT(december, 0);
        EXPECT_GT(january, december);
        EXPECT_EQ(december, s.Spouse().Incomes().IncomeForMonth(2023, 11));
        if (i == 0)
        {
            // Both claim in July 2022. Her own: 1,000 less 22.5% for 42
            // months early (775), raised 8.7% for December 2022: $842. His,
            // 28 months early: 2,400 less 15 5/9% (2,026.60), then 8.7% and
            // 3.2% (2,202.90, 2,273.30): the survivor benefit of $2,273 in
            // January 2024, where the offset of 2,000 had left 202.90.
            EXPECT_EQ(december, 842);
            EXPECT_EQ(january, 2273);
        }
    }
}

TEST(SSGeneration, WidowSurvivorStartsFromTheMonthOfAge60)
{
    TFixedClock clock(EncodeDate(2026, 1, 1));
    const struct
    {
        TDateTime DOB;
        TDateTime FirstSurvivor;
    } rows[] = {
        {EncodeDate(1966, 5, 1), EncodeDate(2026, 5, 1)},
        {EncodeDate(1966, 5, 2), EncodeDate(2026, 6, 1)},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(DateToStr(r.DOB).toStdString());
        TSocialSecurityData data;
        data.SetCOLAMethod(ssimZero);
        data.SetScenarioFreq(sfAnnual);
        MakeSSPerson(data.Client(), r.DOB, 1500);
        data.Client().SetHasWidowBenes(true);
        data.Client().SetPredeceasedPIA(Currency(2000));
        data.CalcPersons();
        TSocialSecurityCalcs calcs(&data);
        calcs.GenerateScenarios();
        TSSScenarios& list = calcs.GeneratedScenarios();
        TDateTime first = 0;
        int survivorOnly = 0;
        for (int i = 0; i < list.Count(); ++i)
        {
            const TSSActions& a = list.Items(i)->Client().Actions();
            const TSSAction* surv = a.GetActionByType(ssaSurvivor);
            if (!surv)
                continue;
            if (first == 0 || surv->Date() < first)
                first = surv->Date();
            survivorOnly += a.Count() == 1 ? 1 : 0;
            // The survivor benefit at 60 is 71.5% of the PIA, with a note;
            // from the survivor FRA on it is the whole PIA.
            const double age = CountMonthsBetweenDates(r.DOB, surv->Date()) / 12.0;
            const double fra = data.Client().SurvivorFRA();
            const double factor = age <= fra ? 0.715 + 0.285 * (age - 60) / (fra - 60) : 1.0;
            EXPECT_NEAR(surv->Income(), 2000 * factor, 1e-9);
            EXPECT_EQ(surv->Notes().isEmpty(), factor >= 1);
        }
        EXPECT_EQ(first, r.FirstSurvivor);
        EXPECT_GT(survivorOnly, 0);
    }
}

TEST(SSGeneration, NothingWithoutAnEntitledPerson)
{
    TFixedClock clock(EncodeDate(2026, 1, 1));
    TSocialSecurityData data;
    MakeSSPerson(data.Client(), EncodeDate(1963, 6, 15), 2000);
    data.Client().SetBenefitMethod(ssbmNone);
    data.SetScenarioFreq(sfAnnual);
    data.CalcPersons();
    TSocialSecurityCalcs calcs(&data);
    calcs.Calculate();
    EXPECT_EQ(calcs.GeneratedScenarios().Count(), 0);
    EXPECT_EQ(calcs.GeneratedScenarios().HighestIncome(), nullptr);
    EXPECT_EQ(calcs.CalcState(), csIdle);
    // Saving an empty run keeps what was saved.
    calcs.SavedScenarios1().Add(std::make_unique<TSSScenario>(&data));
    calcs.SaveGeneratedScenarios();
    EXPECT_EQ(calcs.SavedScenarios1().Count(), 1);
    // A bad date of birth generates nothing either.
    TSocialSecurityData bad;
    MakeSSPerson(bad.Client(), EncodeDate(1850, 1, 1), 2000);
    bad.CalcPersons();
    TSocialSecurityCalcs none(&bad);
    none.Calculate();
    EXPECT_EQ(none.GeneratedScenarios().Count(), 0);
}

struct ListFixture : testing::Test
{
    TFixedClock Clock{EncodeDate(2026, 1, 1)};
    TSocialSecurityData Data;
    TSocialSecurityCalcs Calcs{&Data};

    ListFixture()
    {
        Data.SetCOLAMethod(ssimZero);
        MakeSSPerson(Data.Client(), EncodeDate(1963, 6, 15), 2000);
        MakeSSPerson(Data.Spouse(), EncodeDate(1964, 8, 20), 1000);
        Data.CalcPersons();
    }

    // A calculated scenario: the client claims aIncome at aClient, the
    // spouse aSpouseIncome at aSpouse (none for 0).
    TSSScenario* Add(TDateTime aClient, double aIncome, TDateTime aSpouse = 0, double aSpouseIncome = 0)
    {
        auto s = std::make_unique<TSSScenario>(&Data, aClient, aSpouse);
        s->Client().AddAction(new TSSAction(ssaFile, aClient, aIncome, 0));
        if (aSpouse > 0)
            s->Spouse().AddAction(new TSSAction(ssaFile, aSpouse, aSpouseIncome, 0));
        s->Calculate();
        TSSScenario* p = s.get();
        Calcs.GeneratedScenarios().Add(std::move(s));
        return p;
    }
};

TEST_F(ListFixture, SavingKeepsTheScenariosWithIDsAndNamesThem)
{
    TSSScenario* a = Add(EncodeDate(2027, 1, 1), 1000);
    TSSScenario* b = Add(EncodeDate(2028, 1, 1), 1100);
    TSSScenario* c = Add(EncodeDate(2031, 1, 1), 1500);
    a->SetID(0);
    b->SetID(-1);
    c->SetID(2);
    Calcs.GeneratedScenarios().UpdateIncomeScenarios();
    ASSERT_EQ(Calcs.GeneratedScenarios().HighestIncome(), c);
    Calcs.SaveGeneratedScenarios();
    TSSScenarios& saved = Calcs.SavedScenarios1();
    ASSERT_EQ(saved.Count(), 2);
    // The highest-income scenario's copy comes first.
    EXPECT_EQ(saved.Items(0)->ID(), 2);
    EXPECT_EQ(saved.Items(0)->TagName(), u"Scenario 2"_s);
    EXPECT_EQ(saved.Items(1)->ID(), 0);
    EXPECT_EQ(saved.Items(1)->TagName(), u"Scenario 1"_s);
    EXPECT_EQ(a->TagName(), u"Scenario 1"_s);
    EXPECT_EQ(c->TagName(), u"Scenario 2"_s);
    EXPECT_TRUE(b->TagName().isEmpty());
    EXPECT_DOUBLE_EQ(saved.Items(0)->LifetimeIncome(), c->LifetimeIncome());
    // A later run gives the matching generated scenario the saved ID.
    Calcs.GeneratedScenarios().Clear();
    TSSScenario* again = Add(EncodeDate(2031, 1, 1), 1500);
    Calcs.ApplySavedScenarioIDs();
    EXPECT_EQ(again->ID(), 2);
    EXPECT_EQ(saved.IndexOfID(0), 1);
    EXPECT_EQ(saved.ByID(5), nullptr);
}

TEST_F(ListFixture, RankingAndTheAnalysisRate)
{
    TSSScenario* early = Add(EncodeDate(2026, 6, 1), 1400);
    TSSScenario* late = Add(EncodeDate(2033, 6, 1), 2480);
    TSSGenScenarios& list = Calcs.GeneratedScenarios();
    list.UpdateIncomeScenarios();
    EXPECT_EQ(list.HighestIncome(), late);
    EXPECT_EQ(list.GetEarliest(), early);
    EXPECT_EQ(list.IncomeStartDate(), early->IncomeStartDate());
    EXPECT_EQ(list.IncomeEndDate(), late->IncomeEndDate());

    Data.SetCalcAnalysis(sscaTimeValueMoney);
    Data.SetRetireCOLA(3.0);
    Data.SetRetireROR(9.0);
    Calcs.UpdateScenarioAnalysis();
    EXPECT_DOUBLE_EQ(early->TimeValueRate(), 0.03);
    EXPECT_DOUBLE_EQ(late->TimeValueRate(), 0.03);
    Data.SetCalcAnalysis(sscaLumpSumInvestment);
    Calcs.UpdateScenarioAnalysis();
    EXPECT_DOUBLE_EQ(late->TimeValueRate(), 0.09);
    // Discounted at 9%, the early claim is worth more.
    list.SetCompareIncomeMethod(sscaLumpSumInvestment);
    EXPECT_EQ(list.HighestIncome(), early);
    Data.SetCalcAnalysis(sscaNone);
    Calcs.UpdateScenarioAnalysis();
    EXPECT_DOUBLE_EQ(late->TimeValueRate(), 0.09);

    TSSGenScenarios empty;
    EXPECT_EQ(empty.IncomeStartDate(), EncodeDate(2099, 12, 31));
    EXPECT_EQ(empty.IncomeEndDate(), 0);
    EXPECT_EQ(empty.GetEarliest(), nullptr);
}

// ------------------------------------------------------------- pickers

TEST_F(ListFixture, PickersOfASingleClient)
{
    const TDateTime fra = Data.Client().FRAFirstDayOfMonth();
    TSSScenario* s0 = Add(EncodeDate(2027, 1, 1), 1500);
    TSSScenario* s1 = Add(EncodeDate(2027, 1, 1), 1600);   // same start, more income
    TSSScenario* s2 = Add(EncodeDate(2033, 6, 1), 2480);
    TSSScenario* s3 = Add(fra, 2000);
    TSSScenario* s4 = Add(EncodeDate(2029, 1, 1), 1000);
    Calcs.UpdateQuickSelectScenarios();
    TSSQuickSelectManager& m = Calcs.QuickSelectManager();
    const struct
    {
        TSSQuickSelectType Type;
        TSSScenario* Pick;
        int Tag;
    } rows[] = {
        {qstEarliest, s1, 1},
        {qstLatest, s2, 2},
        {qstHighest, s2, 2},
        {qstLowest, s4, 4},
        {qstClientFRA, s3, 3},
        {qstEarlyClientLateSpouse, nullptr, -1},
        {qstLateClientEarlySpouse, nullptr, -1},
        {qstClientSpouseFRA, nullptr, -1},
        {qstHighestReal, nullptr, -1},
        {qstLowestReal, nullptr, -1},
        {qstHighestInvestment, nullptr, -1},
        {qstLowestInvestment, nullptr, -1},
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE(SSQuickSelectLabel(r.Type).toStdString());
        const TSSQuickSelectBase* q = m.GetQuickSelectByType(r.Type);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->Scenario(), r.Pick);
        EXPECT_EQ(q->Tag(), r.Tag);
    }
    // Latest and Highest pick the same one: the later picker's label wins,
    // both types are kept.
    EXPECT_EQ(s2->TagName(), u"Highest Total Income"_s);
    EXPECT_EQ(s2->QuickSelectIds(), (QList<int>{qstLatest, qstHighest}));
    EXPECT_EQ(s0->TagName(), u""_s);
    EXPECT_EQ(s3->WrappedTagName(), u"Client\rFRA"_s);
    // Picking again starts from empty id lists.
    Calcs.UpdateQuickSelectScenarios();
    EXPECT_EQ(s2->QuickSelectIds(), (QList<int>{qstLatest, qstHighest}));
}

TEST_F(ListFixture, PickersOfACouple)
{
    Data.SetIncludeSpouse(true);
    Data.SetCalcAnalysis(sscaTimeValueMoney);
    const TDateTime cFRA = Data.Client().FRAFirstDayOfMonth();
    const TDateTime sFRA = Data.Spouse().FRAFirstDayOfMonth();
    TSSScenario* a = Add(EncodeDate(2027, 1, 1), 1500, EncodeDate(2027, 1, 1), 700);
    TSSScenario* b = Add(EncodeDate(2027, 1, 1), 1500, EncodeDate(2033, 1, 1), 1240);
    TSSScenario* c = Add(EncodeDate(2033, 6, 1), 2480, EncodeDate(2027, 1, 1), 700);
    TSSScenario* d = Add(cFRA, 2000, sFRA, 1000);
    TSSScenario* e = Add(cFRA, 2000, EncodeDate(2027, 1, 1), 700);
    for (int i = 0; i < Calcs.GeneratedScenarios().Count(); ++i)
        Calcs.GeneratedScenarios().Items(i)->SetTimeValueRate(0.03);
    Calcs.UpdateQuickSelectScenarios();
    TSSQuickSelectManager& m = Calcs.QuickSelectManager();
    auto pick = [&m](TSSQuickSelectType t) { return m.GetQuickSelectByType(t)->Scenario(); };
    EXPECT_EQ(pick(qstEarliest), a);
    // Neither c nor d claims later for both persons than b.
    EXPECT_EQ(pick(qstLatest), b);
    EXPECT_EQ(pick(qstEarlyClientLateSpouse), b);
    EXPECT_EQ(pick(qstLateClientEarlySpouse), c);
    EXPECT_EQ(pick(qstClientSpouseFRA), d);
    // The client-FRA picker runs for couples too: the higher of d and e.
    EXPECT_EQ(pick(qstClientFRA), d->LifetimeIncome() > e->LifetimeIncome() ? d : e);
    EXPECT_NE(pick(qstHighestReal), nullptr);
    EXPECT_NE(pick(qstLowestReal), nullptr);
    EXPECT_EQ(pick(qstHighestInvestment), nullptr);
    double best = 0;
    for (int i = 0; i < Calcs.GeneratedScenarios().Count(); ++i)
        best = std::max(best, Calcs.GeneratedScenarios().Items(i)->TimeValueOfMoney());
    EXPECT_DOUBLE_EQ(pick(qstHighestReal)->TimeValueOfMoney(), best);
}

TEST_F(ListFixture, EqualIncomesKeepTheFirstPick)
{
    TSSScenario* first = Add(EncodeDate(2027, 1, 1), 1500);
    Add(EncodeDate(2027, 1, 1), 1500);
    Calcs.UpdateQuickSelectScenarios();
    EXPECT_EQ(Calcs.QuickSelectManager().GetQuickSelectByType(qstHighest)->Scenario(), first);
    EXPECT_EQ(Calcs.QuickSelectManager().GetQuickSelectByType(qstLowest)->Scenario(), first);
    EXPECT_EQ(Calcs.QuickSelectManager().GetQuickSelectByType(qstClientFRA)->Tag(), -1);
    EXPECT_EQ(SSQuickSelectLabel(qstClientSpouseFRA), u"Client & Spouse FRA"_s);
}

// The figures handed over with scenarios calculated where they were built
// rank a run without walking its scenarios: they stand only while every
// scenario of the list came with them and nothing else changed the list.
TEST_F(ListFixture, HandedOverFiguresStandOnlyWhileEveryScenarioCameWithThem)
{
    struct TList : TSSGenScenarios
    {
        using TSSGenScenarios::CalculatedFigures;
    };
    const auto made = [this] { return std::make_unique<TSSScenario>(&Data); };
    const auto handed = [&made](TList& aList, double aIncome) { aList.AddCalculated(made(), {aIncome, false}); };
    const struct
    {
        const char* Name;
        std::function<void(TList&)> Change;
        bool Stands;
        std::vector<double> Incomes;
    } cases[] = {
        {"each handed over",
         [&](TList& l) {
             handed(l, 1);
             handed(l, 2);
         },
         true,
         {1, 2}},
        {"one added without them",
         [&](TList& l) {
             handed(l, 1);
             l.Add(made());
             handed(l, 3);
         },
         false,
         {}},
        {"one deleted",
         [&](TList& l) {
             handed(l, 1);
             handed(l, 2);
             l.Delete(0);
         },
         false,
         {}},
        {"two swapped",
         [&](TList& l) {
             handed(l, 1);
             handed(l, 2);
             l.Move(0, 1);
         },
         false,
         {}},
        {"a delete or move that changes nothing",
         [&](TList& l) {
             handed(l, 1);
             handed(l, 2);
             l.Delete(5);
             l.Move(1, 1);
         },
         true,
         {1, 2}},
        {"cleared after one added without them",
         [&](TList& l) {
             l.Add(made());
             l.Clear();
             handed(l, 5);
         },
         true,
         {5}},
        {"all taken",
         [&](TList& l) {
             handed(l, 1);
             handed(l, 2);
             l.TakeAll();
         },
         true,
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TList list;
        c.Change(list);
        const std::vector<TSSRankFigures>* figures = list.CalculatedFigures();
        ASSERT_EQ(figures != nullptr, c.Stands);
        if (!figures)
            continue;
        std::vector<double> incomes;
        for (const TSSRankFigures& f : *figures)
            incomes.push_back(f.LifetimeIncome);
        EXPECT_EQ(incomes, c.Incomes);
        EXPECT_EQ(static_cast<int>(figures->size()), list.Count());
    }
}

}   // namespace

// The filings and spousal claims a generation makes once are looked up by
// each thread in a list of its own: two households generated in turn on
// one thread, each again after the other, must get the lists they get
// alone, claim by claim, never an action of the other household.
TEST(SSGeneration, HouseholdsGeneratedInTurnKeepTheirOwnClaims)
{
    TFixedClock clock(EncodeDate(2026, 1, 1));
    const auto claims = [](TSSScenarios& aList) {
        std::vector<std::tuple<int, int, int, double>> rows;
        for (int i = 0; i < aList.Count(); ++i)
            for (TClientSpouse cs : {csClient, csSpouse})
                for (const TSSAction* a : aList.Items(i)->GetPerson(cs).Actions())
                    rows.emplace_back(i, static_cast<int>(a->ActionType()), a->DateInt(), a->Income());
        return rows;
    };
    TSocialSecurityData first, second;
    for (TSocialSecurityData* d : {&first, &second})
    {
        d->SetCOLAMethod(ssimCustom);
        d->SetCOLACustomValue(2.0);
        d->SetIncludeSpouse(true);
        d->SetScenarioFreq(sfQuarterly);
    }
    // The same birth months, so that both walk the very claiming dates.
    MakeSSPerson(first.Client(), EncodeDate(1964, 2, 15), 2600, 88);
    MakeSSPerson(first.Spouse(), EncodeDate(1965, 4, 20), 900, 92);
    MakeSSPerson(second.Client(), EncodeDate(1964, 2, 15), 1800, 85);
    MakeSSPerson(second.Spouse(), EncodeDate(1965, 4, 20), 1500, 95);
    first.CalcPersons();
    second.CalcPersons();

    TSocialSecurityCalcs aloneFirst(&first);
    aloneFirst.GenerateScenarios();
    const auto expectFirst = claims(aloneFirst.GeneratedScenarios());
    TSocialSecurityCalcs aloneSecond(&second);
    aloneSecond.GenerateScenarios();
    const auto expectSecond = claims(aloneSecond.GeneratedScenarios());
    ASSERT_GT(expectFirst.size(), 200u);
    ASSERT_NE(expectFirst, expectSecond);

    TSocialSecurityCalcs a(&first), b(&second);
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        a.GeneratedScenarios().Clear();
        a.GenerateScenarios();
        b.GeneratedScenarios().Clear();
        b.GenerateScenarios();
        EXPECT_EQ(claims(a.GeneratedScenarios()), expectFirst);
        EXPECT_EQ(claims(b.GeneratedScenarios()), expectSecond);
    }
}

// A run calculates its scenarios for their figures only, taking the months
// between two changes of the claims in force at once where it can; the
// scenario the adviser opens is walked month by month. Every scenario of
// the grid must have the same figures both ways, to the last bit, and the
// same first amounts and notes on its actions: households whose months are
// counted at once, discounted record by record, offset by a pension,
// withheld by the earnings test, or figured from an earnings history.
TEST(SSGeneration, EveryScenarioOfARunHasTheFiguresOfItsMonthByMonthCalculation)
{
    TFixedClock clock(EncodeDate(2026, 1, 1));
    struct Case
    {
        const char* Name;
        TScenarioFrequency Frequency;
        std::function<void(TSocialSecurityData&)> Household;
    };
    const auto couple = [](TSocialSecurityData& d) {
        d.SetIncludeSpouse(true);
        MakeSSPerson(d.Client(), EncodeDate(1964, 1, 15), 2900, 88);
        MakeSSPerson(d.Spouse(), EncodeDate(1964, 3, 20), 1100, 92);
    };
    const Case cases[] = {
        {"couple, no analysis, quarterly", sfQuarterly, couple},
        {"couple, present values at the retirement COLA", sfSemiannual,
         [&couple](TSocialSecurityData& d) {
             couple(d);
             d.SetCalcAnalysis(sscaTimeValueMoney);
             d.SetRetireCOLA(3);
         }},
        {"couple, the spouse's pension offsets her spousal benefit", sfAnnual,
         [&couple](TSocialSecurityData& d) {
             couple(d);
             d.Spouse().Pension().SetSubjectToGPO(true);
             d.Spouse().Pension().SetIncome(Currency(1200));
             d.Spouse().Pension().SetStartAge(62);
             d.Spouse().Pension().SetStartMonth(1);
         }},
        {"couple, the client works on to 67 above the earnings limit", sfAnnual,
         [&couple](TSocialSecurityData& d) {
             couple(d);
             TSSPerson& c = d.Client();
             c.SetRetireAge(67);
             c.SetRetireMonth(6);
             c.Income().SetPayPerYear(1);
             c.Income().SetIncome(TSSEarningsTest::LoEarningsTest(2026) + Currency(9000));
         }},
        {"couple, the client's benefit from his earnings history", sfAnnual,
         [&couple](TSocialSecurityData& d) {
             couple(d);
             TSSPerson& c = d.Client();
             c.SetBenefitMethod(ssbmHistoricalIncome);
             TSSAnnualEarnings& earnings = c.Earnings();
             earnings.SetStartYear(1986);
             earnings.SetEndYear(2025);
             for (int y = 1986; y <= 2025; ++y)
                 earnings.Add(y, Currency(24000 + 1500 * (y - 1986)));
         }},
        {"single client, monthly", sfMonthly,
         [](TSocialSecurityData& d) { MakeSSPerson(d.Client(), EncodeDate(1963, 8, 9), 2100, 91); }},
    };
    const auto actions = [](const TSSPersonScenario& aSide) { return SSActionLines(aSide, &TSSAction::IncomeFV); };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TSocialSecurityData data;
        data.SetCOLAMethod(ssim20YearAvg);
        data.SetScenarioFreq(c.Frequency);
        c.Household(data);
        data.CalcPersons();

        TSocialSecurityCalcs run(&data);
        run.GenerateScenarios();
        TSocialSecurityCalcs opened(&data);
        opened.GenerateScenarios();
        TSSGenScenarios& summaries = run.GeneratedScenarios();
        TSSGenScenarios& walked = opened.GeneratedScenarios();
        ASSERT_GT(summaries.Count(), 10);
        ASSERT_EQ(summaries.Count(), walked.Count());
        int paying = 0;
        for (int i = 0; i < summaries.Count(); ++i)
        {
            SCOPED_TRACE(i);
            TSSScenario& a = *summaries.Items(i);
            TSSScenario& b = *walked.Items(i);
            ASSERT_TRUE(a.SummaryOnly());
            b.SetSummaryOnly(false);
            a.Calculate();
            b.Calculate();
            paying += a.LifetimeIncome() > 0 ? 1 : 0;
            EXPECT_EQ(a.LifetimeIncome(), b.LifetimeIncome());
            EXPECT_EQ(a.StartDate(), b.StartDate());
            EXPECT_EQ(a.EndDate(), b.EndDate());
            for (const TClientSpouse cs : {csClient, csSpouse})
            {
                SCOPED_TRACE(cs);
                const TSSPersonScenario& x = a.GetPerson(cs);
                const TSSPersonScenario& y = b.GetPerson(cs);
                EXPECT_EQ(x.Incomes().Count(), 0);
                EXPECT_EQ(x.Incomes().RecordCount(), y.Incomes().Count());
                EXPECT_EQ(x.Incomes().TotalIncome(), y.Incomes().TotalIncome());
                EXPECT_EQ(x.IncomeStartDate(), y.IncomeStartDate());
                EXPECT_EQ(x.IncomeStartAge(), y.IncomeStartAge());
                EXPECT_EQ(x.IncomeEndDate(), y.IncomeEndDate());
                EXPECT_EQ(x.Incomes().IncomeTypes(), y.Incomes().IncomeTypes());
                EXPECT_EQ(actions(x), actions(y));
            }
            const double rate = SSTimeValueRate(data);
            a.SetTimeValueRate(rate);
            b.SetTimeValueRate(rate);
            EXPECT_EQ(a.TimeValueOfMoney(), b.TimeValueOfMoney());
            // The present value came from the summary, not from months
            // calculated again.
            EXPECT_TRUE(a.SummaryOnly());
        }
        EXPECT_GT(paying, summaries.Count() / 2);
    }
}
