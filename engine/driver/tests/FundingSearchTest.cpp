// The guided percent-funded search against the plain one. The search
// bisects the need's percent offset on whether a projection is funded;
// guided, it skips the steps that the projections already run imply and
// aims its projections where the savings needed point. Over a table of
// households (funded or not as they stand, both limits of the search, one
// person or two, other returns, needs, account counts and settings) the
// guided search must give exactly the plain search's answer, to two and to
// three digits, and leave the case as the plain one leaves it (the
// retirement-date search after it starts from that case).
#include "engine/driver/tests/HouseholdFixture.h"

#include "core/types/DateTime.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/rules/RetireCalcSettings.h"

#include <cctype>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace funding_search_test {

struct THouseholdCase
{
    std::string Name;
    TDateTime Today;
    // Whether the case as it stands needs no more savings.
    bool FundedAsItStands;
    std::function<void(THouseholdFixture&)> Setup;
};

struct TSearchAnswers
{
    double Percent2 = 0;
    double Percent3 = 0;
    TDateTime ClientDate = 0;
    TDateTime SpouseDate = 0;
    // The case after the searches, read as a report would read it.
    Currency Needed;
    Currency LastShortfall;
    int Months = 0;
};

void SetNeed(THouseholdFixture& aHome, int aFirst, int aBoth, int aSurvivor)
{
    aHome.Need().SetFirstRetireIncome(Currency(aFirst));
    aHome.Need().SetBothRetiredIncome(Currency(aBoth));
    aHome.Need().SetSurvivorIncome(Currency(aSurvivor));
}

TSearchAnswers Search(const THouseholdCase& aCase, bool aGuided, bool aStopUnfunded = true)
{
    THouseholdFixture home(aCase.Today);
    aCase.Setup(home);
    TRetireSavingValues& values = home.Values();
    values.SetGuidedPercentFunded(aGuided);
    values.SetStopUnfundedTrials(aStopUnfunded);
    EXPECT_EQ(values.RetireSavingsNeeded() <= Currency(), aCase.FundedAsItStands) << "the case is not as its row says";

    TSearchAnswers answers;
    answers.Percent2 = values.GetPercentOfIncomeFunded(2);
    answers.Percent3 = values.GetPercentOfIncomeFunded(3);
    values.FullyFundedRetireDate(answers.ClientDate, answers.SpouseDate);
    answers.Needed = values.RetireSavingsNeeded();
    TRetireValuesMonthlyMonies& months = values.MonthlyValues();
    answers.Months = months.Count();
    answers.LastShortfall = months.Items(months.Count() - 1)->Shortfall();
    return answers;
}

const std::vector<THouseholdCase>& HouseholdCases()
{
    const TDateTime today = THouseholdFixture::DefaultToday();
    static const std::vector<THouseholdCase> cases{
        {"as built", today, false, [](THouseholdFixture&) {}},
        {"a smaller need", today, true, [](THouseholdFixture& h) { SetNeed(h, 3000, 4000, 3000); }},
        {"a need just met", today, true, [](THouseholdFixture& h) { SetNeed(h, 5000, 6200, 4500); }},
        {"a need no retirement date meets", today, false,
         [](THouseholdFixture& h) { SetNeed(h, 30000, 40000, 30000); }},
        {"a need not met at a tenth", today, false, [](THouseholdFixture& h) { SetNeed(h, 90000, 100000, 90000); }},
        {"a need met three times over", today, true, [](THouseholdFixture& h) { SetNeed(h, 900, 1000, 800); }},
        {"one person", today, true, [](THouseholdFixture& h) { h.Calcs().SetHasSpouse(false); }},
        {"the need a quarter higher", today, false, [](THouseholdFixture& h) { h.Need().SetPercentOffset(25); }},
        {"the need a fifth lower", today, true, [](THouseholdFixture& h) { h.Need().SetPercentOffset(-20); }},
        {"three percent in retirement", today, false, [](THouseholdFixture& h) { h.Values().SetRetireROR(3); }},
        {"eight percent before retirement", today, false,
         [](THouseholdFixture& h) { h.Values().SetPreRetireROR(8); }},
        {"income above the need ignored", today, false,
         [](THouseholdFixture& h) { h.Calcs().Settings().SetHandleExcessIncome(rheiIgnore); }},
        {"even distributions", today, false, [](THouseholdFixture& h) { h.Values().SetEvenDistributions(true); }},
        {"ten accounts", today, false, [](THouseholdFixture& h) { h.SetAccountCount(10); }},
        {"thirty accounts", today, true, [](THouseholdFixture& h) { h.SetAccountCount(30); }},
        {"four years later", EncodeDate(2030, 6, 15), false, [](THouseholdFixture&) {}},
        {"retiring later", today, false,
         [](THouseholdFixture& h) {
             h.Ann().SetRetireAgeInt(67);
             h.Ben().SetRetireAgeInt(66);
         }},
    };
    return cases;
}

class FundingSearchOfAHousehold : public ::testing::TestWithParam<THouseholdCase>
{};

TEST_P(FundingSearchOfAHousehold, TheGuidedPercentFundedIsThePlainOne)
{
    const TSearchAnswers plain = Search(GetParam(), false);
    const TSearchAnswers guided = Search(GetParam(), true);
    EXPECT_EQ(guided.Percent2, plain.Percent2);
    EXPECT_EQ(guided.Percent3, plain.Percent3);
    EXPECT_EQ(guided.ClientDate, plain.ClientDate);
    EXPECT_EQ(guided.SpouseDate, plain.SpouseDate);
    EXPECT_EQ(guided.Needed, plain.Needed);
    EXPECT_EQ(guided.LastShortfall, plain.LastShortfall);
    EXPECT_EQ(guided.Months, plain.Months);
}

// The date search's trials cut short at their first month that needs
// savings against trials projected to the end: the same dates, and the
// case read afterwards as after a search of full projections.
TEST_P(FundingSearchOfAHousehold, TheDatesOfShortTrialsAreThoseOfFullOnes)
{
    const TSearchAnswers full = Search(GetParam(), true, false);
    const TSearchAnswers cut = Search(GetParam(), true, true);
    EXPECT_EQ(cut.ClientDate, full.ClientDate);
    EXPECT_EQ(cut.SpouseDate, full.SpouseDate);
    EXPECT_EQ(cut.Needed, full.Needed);
    EXPECT_EQ(cut.LastShortfall, full.LastShortfall);
    EXPECT_EQ(cut.Months, full.Months);
}

INSTANTIATE_TEST_SUITE_P(Households, FundingSearchOfAHousehold, ::testing::ValuesIn(HouseholdCases()),
                         [](const ::testing::TestParamInfo<THouseholdCase>& aInfo) {
                             std::string name;
                             for (char c : aInfo.param.Name)
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// The search started from needs of 15 % to 260 % of the household's as
// built, on both sides of the answer: each start makes another bisection,
// whose answer falls elsewhere between two of its steps.
class FundingSearchFromAnOffset : public ::testing::TestWithParam<int>
{};

TEST_P(FundingSearchFromAnOffset, TheGuidedPercentFundedIsThePlainOne)
{
    auto answer = [](bool aGuided) {
        THouseholdFixture home;
        home.Need().SetPercentOffset(GetParam());
        home.Values().SetGuidedPercentFunded(aGuided);
        return home.Values().GetPercentOfIncomeFunded(2);
    };
    EXPECT_EQ(answer(true), answer(false));
}

INSTANTIATE_TEST_SUITE_P(Offsets, FundingSearchFromAnOffset,
                         ::testing::Values(-85, -60, -31, -12, -3, 4, 17, 46, 95, 160));

// Needs around the household's own (7,500 while both are retired), for one
// person and for two, with income above the need parked or ignored.
class FundingSearchOfANeed : public ::testing::TestWithParam<std::tuple<int, bool, bool>>
{};

TEST_P(FundingSearchOfANeed, TheGuidedPercentFundedIsThePlainOne)
{
    const auto [need, spouse, ignoreExcess] = GetParam();
    auto answer = [need = need, spouse = spouse, ignoreExcess = ignoreExcess](bool aGuided) {
        THouseholdFixture home;
        SetNeed(home, need * 4 / 5, need, need * 3 / 4);
        home.Calcs().SetHasSpouse(spouse);
        if (ignoreExcess)
            home.Calcs().Settings().SetHandleExcessIncome(rheiIgnore);
        home.Values().SetGuidedPercentFunded(aGuided);
        return home.Values().GetPercentOfIncomeFunded(2);
    };
    EXPECT_EQ(answer(true), answer(false));
}

INSTANTIATE_TEST_SUITE_P(Grid, FundingSearchOfANeed,
                         ::testing::Combine(::testing::Values(4000, 6800, 8200, 12000), ::testing::Bool(),
                                            ::testing::Bool()));

}   // namespace funding_search_test
