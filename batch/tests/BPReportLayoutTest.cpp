/*
 * Checks how the options of a report layout are filled from INI text, how they influence one
 * another and how they are written back. A load takes stored keys first, then older settings of
 * the agent for life expectancy, then the defaults of the layout's type; out-of-range codes have
 * fallbacks of their own. Most tests build a layout through LoadLayout or NewBuiltInLayout and
 * compare whole lists by way of the small conversion helpers. The last group runs against a
 * database and covers the first storing of layouts, where older ones found in the agent's settings
 * take the place of the built-in five.
 */
#include "batch/BPConfig.h"
#include "batch/dmPELXConfig.h"
#include "core/types/IniFiles.h"
#include "database/tests/DBTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Copies the list into a vector so that a test can compare contents, order and length in a single
// check, with the differing values printed on failure.
std::vector<double> Values(const TDoubleList& aList)
{
    std::vector<double> values;
    for (int i = 0; i < aList.Count(); ++i)
        values.push_back(aList.Values(i));
    return values;
}

std::vector<double> Rates(const TPayoutRates& aRates)
{
    std::vector<double> values;
    for (const TPayoutRate* rate : aRates)
        values.push_back(rate->Rate());
    return values;
}

// Both flags have to be set: a rate included in only one of the two places is left out. The result
// therefore shows which rate a load or a default picked for the cost of waiting and the payouts
// together.
std::vector<double> FlaggedRates(const TPayoutRates& aRates)
{
    std::vector<double> values;
    for (const TPayoutRate* rate : aRates)
        if (rate->IncludeInCTW() && rate->IncludeInPayout())
            values.push_back(rate->Rate());
    return values;
}

std::vector<int> Years(const TIntegerList& aList)
{
    return std::vector<int>(aList.begin(), aList.end());
}

// A layout loaded from the text with the "Main" prefix, no older settings.
std::unique_ptr<TBPReportLayout> LoadLayout(const QStringList& aLines, TBPReportDefaultType aType = rdtNormal)
{
    TMemIniFile ini;
    // The lines stand for the content of an INI file. Section names begin with the prefix given to
    // LoadSettings, so the contribution rates are read from [Main-Paycheck-Contrib Rates]; a
    // section without it would be passed over and the defaults would appear instead.
    ini.SetStrings(aLines);
    auto layout = std::make_unique<TBPReportLayout>(-20000, u"x"_s);
    layout->LoadSettings(ini, u"Main"_s, aType, nullptr);
    return layout;
}

}   // namespace

// The defaults that depend on the default type, for each of the five.
TEST(BPReportLayout, AnEmptyTextGivesTheDefaultsOfItsType)
{
    // One row per default type, holding the options that are not the same for all five. Options
    // with a common default are checked as plain values at the end of the loop.
    struct Case
    {
        TBPReportDefaultType Type;
        std::vector<double> ContribValues;
        std::vector<double> ProjectionRates;
        std::vector<int> ProjectionYears;
        std::vector<double> PayoutRates;
        bool DisplayBothAtRetire;
        bool ShowNonRetireYears;
        TBPReportDisplayMethod DisplayMethod;
    };
    const std::vector<double> normalContribs = {2, 4, 6, 8, 10, 12};
    const std::vector<double> shortContribs = {2.5, 5, 7.5, 10};
    const std::vector<double> rates = {0, 2, 4, 6, 8, 10};
    const std::vector<double> payouts = {0, 2, 4, 6, 8};
    // rdtSimple differs from rdtNormal in this table only by its contribution values. rdtShort
    // departs furthest: fewer rates, no projection years, and the years other than retirement
    // switched off.
    const std::vector<Case> cases = {
        {rdtNormal, normalContribs, rates, {5, 10}, payouts, true, true, bprdmGrid},
        {rdtSimple, shortContribs, rates, {5, 10}, payouts, true, true, bprdmGrid},
        {rdtNoGraphics, normalContribs, rates, {5, 10}, payouts, false, true, bprdmGrid},
        {rdtGraphical, normalContribs, rates, {5, 10}, payouts, false, true, bprdmChart},
        {rdtShort, shortContribs, {6, 8, 10}, {}, {2, 4, 6}, false, false, bprdmGrid},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(BPReportDefaultTypeName(c.Type).toStdString());
        const std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(c.Type, -20000);
        EXPECT_EQ(layout->Name(), BPReportDefaultTypeName(c.Type));
        EXPECT_EQ(Values(layout->Paycheck().ContribValues), c.ContribValues);
        EXPECT_EQ(Rates(layout->Projections().Rates), c.ProjectionRates);
        // The flagged rate is 8 for each type, so the shorter list of rdtShort, 6, 8 and 10, has
        // to keep it; without it no rate would be flagged for that type.
        EXPECT_EQ(FlaggedRates(layout->Projections().Rates), std::vector<double>{8});
        EXPECT_EQ(Years(layout->Projections().Years), c.ProjectionYears);
        EXPECT_EQ(Values(layout->Payout().Rates), c.PayoutRates);
        EXPECT_EQ(layout->Projections().DisplayBothAtRetire, c.DisplayBothAtRetire);
        EXPECT_EQ(layout->Projections().ShowNonRetireYears, c.ShowNonRetireYears);
        EXPECT_EQ(layout->Projections().DisplayMethod, c.DisplayMethod);
        EXPECT_EQ(layout->Payout().DisplayMethod, c.DisplayMethod);
        EXPECT_EQ(Values(layout->CostToWait().Years), (std::vector<double>{0.5, 1, 2, 5}));
        // The values every type shares.
        EXPECT_EQ(layout->Paycheck().ContribValueType(), bpcvtOffset);
        EXPECT_EQ(layout->Paycheck().ContribMethod, BPContribMethodPercent);
        EXPECT_EQ(layout->Payout().LifeExpectYears, 30.0);
        EXPECT_EQ(layout->Payout().LifeExpectAge, 95.0);
        EXPECT_TRUE(layout->Payout().PayoutVisible(bppmDepleteInflation));
        EXPECT_FALSE(layout->Payout().PayoutVisible(bppmDepleteNoInflation));
        EXPECT_EQ(layout->RetireAge().CustomRetireAge, 65);
        EXPECT_EQ(layout->ChartSettings().ChartHeight, 2.1);
        EXPECT_EQ(layout->Projections().ValueFormat, u",0"_s);
        EXPECT_EQ(layout->Paycheck().RothAct.ContribChangeIncomes.Count(), 2);
    }
}

// A stored "Count" (also 0) is taken as stored; only a missing one gives
// the defaults.
TEST(BPReportLayout, StoredListCountsReplaceTheDefaults)
{
    // The lists are not stored alike. The rates and growth years keep Count and items numbered
    // from 0 in one section, while the cost of waiting has its Count in [Main-CostToWait] and its
    // items, numbered from 1, in [Main-CostToWait_Years].
    const auto layout = LoadLayout({u"[Main-Paycheck-Contrib Rates]"_s,
                                    u"Count=0"_s,
                                    u"[Main-Projections-Growth Years]"_s,
                                    u"Count=2"_s,
                                    u"Item0=20"_s,
                                    u"Item1=3"_s,
                                    u"[Main-Projections-Growth Rates]"_s,
                                    u"Count=3"_s,
                                    u"Item0=5"_s,
                                    u"Item1=-1"_s,
                                    u"Item2=7"_s,
                                    u"[Main-CostToWait]"_s,
                                    u"Count=3"_s,
                                    u"[Main-CostToWait_Years]"_s,
                                    u"Item1=3"_s,
                                    u"Item2=-2"_s,
                                    u"Item3=1.5"_s,
                                    u"[Main-Payout-Payout Rates]"_s,
                                    u"Count=2"_s,
                                    u"Item0=9"_s,
                                    u"Item1=9"_s});
    EXPECT_EQ(layout->Paycheck().ContribValues.Count(), 0);
    // Years are sorted as they are read: 20 is stored before 3 and comes after it here.
    EXPECT_EQ(Years(layout->Projections().Years), (std::vector<int>{3, 20}));
    // The negative rate is skipped; without flags only the last item is
    // illustrated in the cost of waiting and the payouts.
    EXPECT_EQ(Rates(layout->Projections().Rates), (std::vector<double>{5, 7}));
    // Both flags fall to 7, the last rate that was read, although no flag is stored for it.
    EXPECT_EQ(FlaggedRates(layout->Projections().Rates), std::vector<double>{7});
    // Of the stored 3, -2 and 1.5 the negative one is dropped and the rest is sorted, which leaves
    // 1.5 and 3.
    EXPECT_EQ(Values(layout->CostToWait().Years), (std::vector<double>{1.5, 3}));
    // The 9 is stored twice but kept once, so the number of rates can be smaller than the stored
    // Count.
    EXPECT_EQ(Values(layout->Payout().Rates), std::vector<double>{9});
}

// Integer options outside their range read as the value the option names
// for that case, which is not always its default.
TEST(BPReportLayout, OutOfRangeCodesReadAsTheirFallback)
{
    // Loading as rdtGraphical makes the difference visible: its default display method is the
    // chart, so the grid expected below can only come from the fallback for a bad code. With
    // rdtNormal both would be the grid and the check would prove nothing.
    const auto layout =
        LoadLayout({u"[Main-Projections]"_s, u"ReportDisplayMethod=7"_s, u"AccumType=-1"_s, u"[Main-Payout]"_s,
                    u"DisplayMethod=5"_s, u"LifeExpectMethod=3"_s, u"[Main-Paycheck]"_s, u"TaxDisplayMethod=9"_s,
                    u"ContribMethod=4"_s, u"EEContribValueType=2"_s, u"RothCompareOptionValue=5"_s,
                    u"[Main-RetireAge]"_s, u"RetireAgeMethod=3"_s, u"CloseToRetireAction=-4"_s},
                   rdtGraphical);
    EXPECT_EQ(layout->Projections().DisplayMethod, bprdmGrid);
    // A code below the range is treated like one above it: -1 gives the expanded projection, just
    // as -4 further down gives bgcraLeaveAlone.
    EXPECT_EQ(layout->Projections().AccumType, artExpanded);
    EXPECT_EQ(layout->Payout().DisplayMethod, bprdmGrid);
    EXPECT_EQ(layout->Payout().LifeExpectMethod, bplemIRSTables);
    EXPECT_EQ(layout->Paycheck().TaxDisplayMethod, bgtdmTotal);
    EXPECT_EQ(layout->Paycheck().ContribMethod, BPContribMethodPercent);
    EXPECT_EQ(layout->Paycheck().ContribValueType(), bpcvtOffset);
    EXPECT_EQ(layout->Paycheck().RothAct.IncFundOption, bpraicoSplitValue);
    EXPECT_EQ(layout->RetireAge().RetireAgeMethod, bgramClientData);
    EXPECT_EQ(layout->RetireAge().CloseToRetireAction, bgcraLeaveAlone);
}

TEST(BPReportLayout, TheCustomRetirementAgeIsClamped)
{
    // Numbers outside 40 to 85 move to the nearer end, so 30 becomes 40 and 90 becomes 85, while
    // both ends themselves are accepted. Text that is no number takes another way: it reads as the
    // default of 65 and not as one of the ends.
    const std::vector<std::pair<QString, int>> cases = {{u"30"_s, 40}, {u"40"_s, 40}, {u"62"_s, 62},
                                                        {u"85"_s, 85}, {u"90"_s, 85}, {u"old"_s, 65}};
    for (const auto& [stored, expected] : cases)
    {
        const auto layout = LoadLayout({u"[Main-RetireAge]"_s, u"CustomRetireAge="_s + stored});
        EXPECT_EQ(layout->RetireAge().CustomRetireAge, expected) << stored.toStdString();
    }
}

// With fewer than two stored tiers the defaults come back, each taking the
// layout's own funding and proportional options.
TEST(BPReportLayout, RothTierListsOfFewerThanTwoTiersTakeTheDefaults)
{
    // Two lists are loaded at once. The incomes have one stored tier, too few, so that tier is
    // dropped together with its funding option 4. The ages have three, of which one is skipped,
    // and the remaining two are just enough to be kept. The keys have to be spelled exactly as the
    // load looks them up, otherwise the options would silently read as defaults.
    const auto layout = LoadLayout({u"[Main-Paycheck]"_s,
                                    u"RothCompareOptionValue=2"_s,
                                    u"ProporitonalIncOption=1"_s,
                                    u"[Main-PaycheckChange_Incomes]"_s,
                                    u"Count=1"_s,
                                    u"[Main-PaycheckChange_Incomes_0]"_s,
                                    u"Value=70000"_s,
                                    u"FundingOption=4"_s,
                                    u"[Main-PaycheckChange_Ages]"_s,
                                    u"Count=3"_s,
                                    u"[Main-PaycheckChange_Ages_0]"_s,
                                    u"Value=40"_s,
                                    u"FundingOption=3"_s,
                                    u"ProporitonalIncOption=2"_s,
                                    u"[Main-PaycheckChange_Ages_1]"_s,
                                    u"Value=0"_s,
                                    u"[Main-PaycheckChange_Ages_2]"_s,
                                    u"Value=60"_s,
                                    u"FundingOption=9"_s,
                                    u"ProporitonalIncOption=7"_s});
    const TBPRothChangeContribTiers& incomes = layout->Paycheck().RothAct.ContribChangeIncomes;
    ASSERT_EQ(incomes.Count(), 2);
    // The stored layout options 2 and 1 come back in both default tiers as bpraicoRothOnly and
    // bppioRoth. This requires the layout's own options to be read before the tier lists.
    for (const TBPRothChangeContribTier* tier : incomes)
    {
        EXPECT_EQ(tier->IncFundOption(), bpraicoRothOnly);
        EXPECT_EQ(tier->ProportionalIncOption(), bppioRoth);
    }
    EXPECT_EQ(incomes[0]->HighValue(), Currency(5000));
    EXPECT_EQ(incomes[1]->HighValue(), Currency(9999999));

    // The tier of value 0 is skipped; codes out of range read as the first.
    const TBPRothChangeContribTiers& ages = layout->Paycheck().RothAct.ContribChangeAges;
    // Count=3 is the number of stored entries, not of resulting tiers. The skipped entry 1 does
    // not end the reading, so entry 2 moves up to index 1.
    ASSERT_EQ(ages.Count(), 2);
    EXPECT_EQ(ages[0]->HighValue(), Currency(40));
    EXPECT_EQ(ages[0]->IncFundOption(), bpraicoPreTaxOnly);
    EXPECT_EQ(ages[0]->ProportionalIncOption(), bppioEven);
    EXPECT_EQ(ages[1]->HighValue(), Currency(60));
    // The codes 9 and 7 of this tier fall back to bpraicoSplitValue and bppioPreTax, and not to
    // the options of the layout, which here are bpraicoRothOnly and bppioRoth.
    EXPECT_EQ(ages[1]->IncFundOption(), bpraicoSplitValue);
    EXPECT_EQ(ages[1]->ProportionalIncOption(), bppioPreTax);
}

TEST(BPReportLayout, FindTierTakesTheFirstTierNotBelowTheValueElseTheLast)
{
    TBPRothChangeContribTiers tiers;
    // Without tiers there is nothing to fall back on, and the result is null. Once the list holds
    // a tier, a value beyond the highest bound gets the last one.
    EXPECT_EQ(tiers.FindTier(Currency(100)), nullptr);
    tiers.InitDefaults(bgrciIncome);
    // The bound belongs to its own tier: 5000 still finds tier 0, while 5000.01 is above it and
    // goes on to tier 1. The 20000000 exceeds even the last bound of 9999999 and stays with that
    // last tier.
    const std::vector<std::pair<Currency, int>> cases = {
        {Currency(5000), 0}, {Currency(100), 0}, {Currency::FromDouble(5000.01), 1}, {Currency(20000000), 1}};
    for (const auto& [value, index] : cases)
        EXPECT_EQ(tiers.FindTier(value), tiers[index]) << value.ToDouble();
    tiers.Delete(1);
    EXPECT_EQ(tiers.FindTier(Currency(20000000)), tiers[0]);   // a single tier covers everything
}

TEST(BPReportLayout, TheRothOptionsFollowTheTierOfTheParticipantsAge)
{
    TBPRothActOptions roth;
    // The layout's own options are given values that neither tier uses, so each result below tells
    // whether it came from the first tier, the second tier or the layout itself.
    roth.IncFundOption = bpraicoAddValue;
    roth.ProportionalIncOption1 = bppioEven;
    roth.ContribChangeAges.InitDefaults(bgrciAge);
    roth.ContribChangeAges[0]->SetIncFundOption(bpraicoRothOnly);
    roth.ContribChangeAges[0]->SetProportionalIncOption(bppioRoth);
    roth.ContribChangeAges[1]->SetIncFundOption(bpraicoProportional);
    roth.ContribChangeAges[1]->SetProportionalIncOption(bppioPreTax);

    // Receives the second result of GetInfFundOption. It starts with a value that neither tier
    // holds, so the checks would notice a call that leaves it untouched.
    TBPProportionalIncOption proportional = bppioEven;
    roth.ContribChangeBasis = bgrciAge;
    // With the basis set to age, 45.5 picks the first tier and 60 the second. The income of 40000
    // is the same in both calls and has no influence on the choice.
    EXPECT_EQ(roth.GetInfFundOption(proportional, Currency(40000), 45.5), bpraicoRothOnly);
    EXPECT_EQ(proportional, bppioRoth);
    EXPECT_EQ(roth.GetInfFundOption(proportional, Currency(40000), 60), bpraicoProportional);
    EXPECT_EQ(proportional, bppioPreTax);

    roth.ContribChangeBasis = bgrcibAllSame;
    // The variable still holds bppioPreTax from the call before. Reading bppioEven afterwards
    // shows that it is written even when no tier is consulted.
    EXPECT_EQ(roth.GetInfFundOption(proportional, Currency(40000), 60), bpraicoAddValue);
    EXPECT_EQ(proportional, bppioEven);
}

TEST(BPReportLayout, TierTextsByBasis)
{
    TBPRothChangeContribTiers tiers;
    // A tier stores its upper bound and nothing else. Its lower bound in the texts is the bound of
    // the tier before it, so removing or changing one tier also changes the text of the next.
    tiers.Add(Currency(5000));
    tiers.Add(Currency(20000));
    tiers.Add(Currency(9999999));
    EXPECT_EQ(tiers.GetItemDescrip(bgrciIncome, 0), u"Less than $5,000"_s);
    EXPECT_EQ(tiers.GetItemDescrip(bgrciIncome, 1), u"From $5,000 but Below $20,000"_s);
    // The last tier leaves out its own bound of 9999999 and names the one before it.
    EXPECT_EQ(tiers.GetItemDescrip(bgrciIncome, 2), u"$20,000 and Above"_s);
    // The same tiers are described by another basis: the numbers appear without dollar sign and
    // separators, and the wording differs too.
    EXPECT_EQ(tiers.GetItemDescrip(bgrciAge, 1), u"From 5000 but Less Than 20000"_s);
    EXPECT_EQ(tiers.GetItemDescrip(bgrcibAllSame, 1), QString());
    TBPRothChangeContribTiers ages;
    // An index beyond the list gives an empty text, so an empty list can be asked for its first
    // item.
    EXPECT_EQ(ages.GetItemDescrip(bgrciAge, 0), QString());
    ages.InitDefaults(bgrciAge);
    EXPECT_EQ(ages.GetItemDescrip(bgrciAge, 0), u"Less than 50 Years Old"_s);
    EXPECT_EQ(ages.GetItemDescrip(bgrciAge, 1), u"Age 50 and Above"_s);
    EXPECT_TRUE(ages.ValueExists(Currency(99)));
    EXPECT_FALSE(ages.ValueExists(Currency(98)));
}

TEST(BPReportLayout, APayoutRateWithinATenThousandthUpdatesTheFlags)
{
    TPayoutRates rates(true);
    rates.Add(false, false, 6);
    rates.Add(false, false, 2);
    // 6.00001 lies 0.00001 from the stored 6, so no third rate is created. Add returns the
    // existing rate with its old value and the new flags, which is why the pointer can be checked
    // for 6 exactly.
    TPayoutRate* six = rates.Add(true, true, 6.00001);
    ASSERT_EQ(rates.Count(), 2);
    EXPECT_EQ(six->Rate(), 6);
    EXPECT_TRUE(six->IncludeInCTW());
    EXPECT_TRUE(six->IncludeInPayout());
    EXPECT_EQ(Rates(rates), (std::vector<double>{2, 6}));   // kept sorted
    // 0.0002 is above the tolerance of a ten-thousandth, so this becomes a rate of its own next to
    // the 6.
    rates.Add(false, true, 6.0002);
    EXPECT_EQ(rates.Count(), 3);
}

TEST(BPReportLayout, ColumnCountAndTheContribValueTypeFollowTheCurrentColumn)
{
    const std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(rdtNormal, -20000);
    TBPPaycheckOptions& paycheck = layout->Paycheck();
    // The six default contribution values plus the columns for the current and the maximum
    // contribution make 8. Switching off either of the two takes one away.
    EXPECT_EQ(paycheck.ColumnCount(), 8);
    paycheck.ShowMaxContrib = false;
    EXPECT_EQ(paycheck.ColumnCount(), 7);

    EXPECT_EQ(paycheck.ContribValueType(), bpcvtOffset);
    // An offset needs the current contribution as its starting point, so without that column the
    // values read as absolute. The stored choice is not overwritten: showing the column again
    // brings bpcvtOffset back without another call.
    paycheck.ShowCurrentContrib = false;
    EXPECT_EQ(paycheck.ContribValueType(), bpcvtAbsolute);
    EXPECT_EQ(paycheck.ColumnCount(), 6);
    paycheck.ShowCurrentContrib = true;
    EXPECT_EQ(paycheck.ContribValueType(), bpcvtOffset);
}

TEST(BPReportLayout, ManualCaptionsAreStoredEncodedOnlyWhileUsed)
{
    std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(rdtNormal, -20000);
    // The text mixes spaces, a colon, a percent sign, an ampersand and quotes, characters that an
    // encoding has to carry through the INI file and back unchanged.
    layout->Paycheck().DeferralCaptionManualYes = u"Yes: 50% & \"more\""_s;
    TMemIniFile automatic;
    layout->SaveSettings(automatic, u"Main"_s);
    EXPECT_FALSE(automatic.ValueExists(u"Main-Paycheck"_s, u"DeferralCaptionManualYes"_s));
    EXPECT_FALSE(automatic.ValueExists(u"Main-Paycheck"_s, u"DeferralCaptionManualNo"_s));
    TBPReportLayout read(-1, u"x"_s);
    // The manual caption was not written, so the edit is lost on this load and the default text
    // returns. That is the price of storing captions only while the manual type is chosen.
    read.LoadSettings(automatic, u"Main"_s, rdtNormal, nullptr);
    EXPECT_EQ(read.Paycheck().DeferralCaptionManualYes, TBPPaycheckOptions::DefaultDeferralCaptionYes());
    EXPECT_EQ(read.Paycheck().DeferralCaptionManualNo, u"No, I elect not to participate."_s);

    layout->Paycheck().DeferralCaptionType = bpdctManual;
    TMemIniFile manual;
    layout->SaveSettings(manual, u"Main"_s);
    const QString stored = manual.ReadString(u"Main-Paycheck"_s, u"DeferralCaptionManualYes"_s, QString());
    EXPECT_FALSE(stored.contains(u' '));
    // The same object is loaded a second time, and the decoded caption replaces the default it
    // held from the first load.
    read.LoadSettings(manual, u"Main"_s, rdtNormal, nullptr);
    EXPECT_EQ(read.Paycheck().DeferralCaptionManualYes, u"Yes: 50% & \"more\""_s);

    // Back to automatic: the keys go.
    layout->Paycheck().DeferralCaptionType = bpdctAuto;
    // Saves over the settings that already hold the manual captions. Leaving the keys unwritten
    // would not be enough here; the save has to delete them.
    layout->SaveSettings(manual, u"Main"_s);
    EXPECT_FALSE(manual.ValueExists(u"Main-Paycheck"_s, u"DeferralCaptionManualYes"_s));
}

// Every option changed from its default survives a save and a load, and a
// copy by Assign is complete.
TEST(BPReportLayout, EveryOptionSurvivesSaveLoadAndAssign)
{
    std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(rdtNormal, 42);
    TBPPaycheckOptions& p = layout->Paycheck();
    // The values below have to differ from the defaults. An option left at its default would come
    // back right even if the load did not read it. An option added to the layout needs a line here
    // as well.
    p.ShowSubMatchingWarning = p.ShowCurrentContrib = p.AllowAutoIncOnCurrContrib = false;
    p.HideLowerValuePaychecks = p.ShowMaxContrib = p.HideContribsAboveQuickMax = false;
    p.ShowNativeTHPinRed = p.ShowCurrentContribEvenIfAboveQuickMax = p.IncludeTHPFields = false;
    p.PreTaxValuesToDisplay = bpvtdDollar;
    p.TaxDisplayMethod = bgtdmNone;
    p.PrintTaxBracket = p.PrintTaxSavings = false;
    p.ShowElectionDeferal = true;
    p.DeferralCaptionType = bpdctManual;
    p.ShowDeferralCatchupSeparate = p.ShowCatchupOnlyForEligibleClients = false;
    p.DeferralShowSeparateRothElection = p.DeferralIncludePercentAndDollar = false;
    p.DeferralCaptionManualYes = u"yes"_s;
    p.DeferralCaptionManualNo = u"no"_s;
    p.ShowAnnualIncrease = true;
    p.AutoIncAct = bpaiaRoth;
    p.AutoIncPreTaxActIfNoRoth = false;
    p.ImmediateInc = 0.5;
    p.AnnualIncPercent = 2.25;
    p.IncContribForYears = false;
    p.NumYearsIncContrib = 9;
    p.AutoIncHasMaxContrib = true;
    p.AutoIncMaxContrib = 15;
    p.ContribMethod = BPContribMethodDollar;
    p.ContribValues.Clear();
    p.ContribValues.Add(3.5);
    p.HideZeroValueFields = p.ShowFICAMedicareOnOneLine = false;
    p.SetContribValueType(bpcvtAbsolute);
    p.ContribValueAction = pbcvaRoundUp;
    p.RothAct.Include1 = true;
    p.RothAct.IncFundOption = bpraicoProportional;
    p.RothAct.DisplayValues = bpvtdDollarPercent;
    p.RothAct.ProportionalIncOption1 = bppioEven;
    p.RothAct.ContribChangeBasis = bgrciIncome;
    // The new tier goes behind the default one of 9999999 and is expected at index 2 again after
    // the load, so the tiers keep the order in which they were added and are not sorted by value.
    p.RothAct.ContribChangeIncomes.Add(Currency(75000))->SetIncFundOption(bpraicoRothOnly);
    p.RothAct.ContribChangeAges[1]->SetProportionalIncOption(bppioRoth);
    TBPProjectionOptions& pr = layout->Projections();
    pr.ShowRetireYearDetails = pr.ShowRetireYear = pr.DisplayBothAtRetire = false;
    pr.StartOnNewPage = true;
    // The two flags get different values, so a save or load that mixed them up would change the
    // text.
    pr.Rates.Add(true, false, 12);
    pr.Years.Add(30);
    pr.RemoveYearsCloseToRetire = 1.5;
    pr.UseEmployerRaises1 = pr.ShowNonRetireYears = false;
    pr.AnnualRaise = 2.5;
    pr.AbrAccumROR = 7;
    pr.RothAccumValueOption = bprabShowBelowPreTax;
    pr.DisplayMethod = bprdmBoth;
    pr.AccumType = artAbridged;
    pr.AbridgeAccumType = aatOneYearDiffRORs;
    layout->CostToWait().ShowCostToWait = false;
    layout->CostToWait().DisplayMethod = ctwdmPercent;
    layout->CostToWait().Years.Add(10);
    layout->ChartSettings().ShowHorzLines = false;
    layout->ChartSettings().ShowLinesInFront = true;
    TBPPayoutOptions& po = layout->Payout();
    po.StartOnNewPage = true;
    po.LifeExpectMethod = bplemSpecifyAge;
    // Both the years and the age are changed although the chosen method needs just the age; the
    // unused figure has to be stored too.
    po.LifeExpectYears = 25;
    po.LifeExpectAge = 92.5;
    po.InflationRate = 2;
    po.SetPayoutVisible(bppmRetainInflation, true);
    po.SetPayoutVisible(bppmDepleteInflation, false);
    po.Rates.Add(11);
    po.DisplayMethod = bprdmBoth;
    layout->RetireAge().RetireAgeMethod = bgramCustomAge;
    layout->RetireAge().CustomRetireAge = 67;
    layout->RetireAge().SkipRetiredClients = false;
    layout->RetireAge().CloseToRetireAction = bgcraPush1Year;

    const QString text = layout->SaveConfigText();
    TBPReportLayout read(42, u"x"_s);
    read.LoadConfigText(text);
    // Comparing the text written again covers the options in one step: one that is saved but not
    // read returns with its default and makes the texts differ. An option missing from both
    // directions would go unnoticed, so some values are also checked directly.
    EXPECT_EQ(read.SaveConfigText(), text);
    EXPECT_EQ(read.Paycheck().RothAct.ContribChangeIncomes.Count(), 3);
    EXPECT_EQ(read.Paycheck().RothAct.ContribChangeIncomes[2]->IncFundOption(), bpraicoRothOnly);
    EXPECT_EQ(read.Payout().LifeExpectAge, 92.5);
    EXPECT_EQ(read.RetireAge().CloseToRetireAction, bgcraPush1Year);
    EXPECT_EQ(read.Paycheck().ContribValueType(), bpcvtAbsolute);

    // Reloading in place replaces every value: nothing of the edits stays
    // but the chart lines, which read with their current values as defaults.
    read.LoadConfigText(QString());
    EXPECT_FALSE(read.ChartSettings().ShowHorzLines);
    EXPECT_TRUE(read.ChartSettings().ShowLinesInFront);
    // Puts back by hand the two values that the reload kept. After that the text has to equal that
    // of a new built-in layout, although the name of this one is still x.
    read.ChartSettings().ShowHorzLines = true;
    read.ChartSettings().ShowLinesInFront = false;
    EXPECT_EQ(read.SaveConfigText(), NewBuiltInLayout(rdtNormal, 42)->SaveConfigText());

    TBPReportLayout copy(1, u"copy"_s);
    copy.Assign(*layout);
    // Assign also takes over the ID and the name, so the copy stands for the same stored layout as
    // its source.
    EXPECT_EQ(copy.ConfigID(), 42);
    EXPECT_EQ(copy.Name(), layout->Name());
    EXPECT_EQ(copy.SaveConfigText(), text);
    // The tiers are held by pointer. Different addresses show that the copy has tiers of its own,
    // so editing one layout cannot reach into the other.
    EXPECT_NE(copy.Paycheck().RothAct.ContribChangeIncomes[0], layout->Paycheck().RothAct.ContribChangeIncomes[0]);
}

TEST(BPReportLayout, TheAutoIncreaseSentence)
{
    const std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(rdtNormal, -20000);
    TBPPaycheckOptions& p = layout->Paycheck();
    // The argument decides whether the Roth account is mentioned. With false the sentence speaks
    // of the pre-tax account alone; with true a second sentence says where the increase goes.
    EXPECT_EQ(p.GetIncreaseDescrip(false),
              u"\"Auto-Inc.\" is defined as immediately increasing the current contribution to the pre-tax account "
              "by 1%, then increasing the contribution annually with each raise by 1% for 5 years."_s);
    EXPECT_EQ(p.GetIncreaseDescrip(true),
              u"\"Auto-Inc.\" is defined as immediately increasing the current contribution by 1%, then increasing "
              "the contribution annually with each raise by 1% for 5 years. The increase is applied to both the "
              "pre-tax and Roth account."_s);
    // Each of these changes a part of the sentence: 0 removes the immediate increase, false
    // removes the number of years, and the maximum adds a closing clause. The rate of 0.125 keeps
    // its three decimals, while the 10 is printed without any.
    p.ImmediateInc = 0;
    p.AnnualIncPercent = 0.125;
    p.IncContribForYears = false;
    p.AutoIncHasMaxContrib = true;
    p.AutoIncMaxContrib = 10;
    p.AutoIncAct = bpaiaRoth;
    // The increase is set to go to the Roth account, but without one the sentence still names the
    // pre-tax account.
    EXPECT_EQ(p.GetIncreaseDescrip(false),
              u"\"Auto-Inc.\" is defined as increasing the contribution to the pre-tax account annually with each "
              "raise by 0.125%, with a maximum contribution of 10%."_s);
    EXPECT_EQ(p.GetIncreaseDescrip(true),
              u"\"Auto-Inc.\" is defined as increasing the contribution annually with each raise by 0.125%, with a "
              "maximum contribution of 10%. The increase is applied only to the Roth account."_s);
}

TEST(BPReportLayout, TheAbridgedProjectionOnAWorkingCopy)
{
    std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(rdtNormal, -20000);
    TBPProjectionOptions& p = layout->Projections();
    p.ConfigAbrAvalues();   // expanded: nothing changes
    EXPECT_EQ(p.Rates.Count(), 6);
    EXPECT_EQ(p.Years.Count(), 2);

    p.AccumType = artAbridged;
    p.AbridgeAccumType = aatOneRORDiffYears;
    p.AbrAccumROR = 5;
    EXPECT_TRUE(p.AccumLeftColumnIsYears());
    // ConfigAbrAvalues rewrites the lists of the options in place. The six rates give way to the
    // single rate 5, which was not among them, while the years stay. Since the former rates are
    // gone afterwards, it belongs on a copy that is not saved.
    p.ConfigAbrAvalues();
    ASSERT_EQ(p.Rates.Count(), 1);
    EXPECT_EQ(p.Rates[0]->Rate(), 5);
    EXPECT_TRUE(p.Rates[0]->IncludeInCTW());
    EXPECT_FALSE(p.Rates[0]->IncludeInPayout());
    EXPECT_EQ(p.Years.Count(), 2);

    p.AbridgeAccumType = aatOneYearDiffRORs;
    p.ShowRetireYear = false;
    // Now the years are the part that is cleared. The retirement year is switched on even though
    // it was off just before, because the projection would otherwise have no year left to show.
    p.ConfigAbrAvalues();
    EXPECT_EQ(p.Years.Count(), 0);
    EXPECT_TRUE(p.ShowRetireYear);
}

TEST(BPReportLayout, PayoutsAreIncludedOnlyWithTheExpandedProjectionsRetirementDetails)
{
    std::unique_ptr<TBPReportLayout> layout = NewBuiltInLayout(rdtNormal, -20000);
    EXPECT_TRUE(layout->Payout().IncludePayout());
    // Three conditions are tested one at a time. Each is broken and restored before the next, so a
    // false result can be traced to the one just changed.
    layout->Projections().ShowRetireYearDetails = false;
    EXPECT_FALSE(layout->Payout().IncludePayout());
    layout->Projections().ShowRetireYearDetails = true;
    layout->Projections().AccumType = artNone;
    EXPECT_FALSE(layout->Payout().IncludePayout());
    layout->Projections().AccumType = artExpanded;
    // This is the only payout method visible by default, so hiding it leaves nothing to print.
    layout->Payout().SetPayoutVisible(bppmDepleteInflation, false);
    EXPECT_FALSE(layout->Payout().IncludePayout());

    layout->Projections().DisplayMethod = bprdmChart;
    layout->Projections().DisplayBothAtRetire = false;
    EXPECT_FALSE(layout->Projections().ShowingGrid());
    EXPECT_TRUE(layout->Projections().ShowingChart());
    // The display method is still the chart. Showing both at retirement is enough on its own to
    // bring the grid in.
    layout->Projections().DisplayBothAtRetire = true;
    EXPECT_TRUE(layout->Projections().ShowingGrid());
}

// The agent's older printing settings replace the life-expectancy defaults;
// the layout's own keys still win.
TEST(BPReportLayout, OlderLifeExpectancySettingsOfTheAgentAreTheDefaults)
{
    TMemIniFile agent;
    agent.SetStrings({u"[Batch Paycheck Printing]"_s, u"LifeMethod=2"_s, u"LifeYears=22"_s, u"LifeAge=90"_s});
    TMemIniFile empty;
    TBPReportLayout layout(-1, u"x"_s);
    layout.LoadSettings(empty, u"Main"_s, rdtNormal, &agent);
    EXPECT_EQ(layout.Payout().LifeExpectMethod, bplemSpecifyAge);
    EXPECT_EQ(layout.Payout().LifeExpectYears, 22.0);
    EXPECT_EQ(layout.Payout().LifeExpectAge, 90.0);

    TMemIniFile own;
    own.SetStrings({u"[Main-Payout]"_s, u"LifeExpectAge=88"_s});
    // The layout's own 88 takes precedence over the agent's 90. The object is the one loaded
    // before, which works because a load replaces the earlier values.
    layout.LoadSettings(own, u"Main"_s, rdtNormal, &agent);
    EXPECT_EQ(layout.Payout().LifeExpectAge, 88.0);

    // SetStrings replaces the whole content, so the years and the age of the agent are gone. The
    // years therefore return to 30 instead of keeping the 22 of the first load, and the unknown
    // method 7 reads as bplemIRSTables.
    agent.SetStrings({u"[Batch Paycheck Printing]"_s, u"LifeMethod=7"_s});
    layout.LoadSettings(empty, u"Main"_s, rdtNormal, &agent);
    EXPECT_EQ(layout.Payout().LifeExpectMethod, bplemIRSTables);
    EXPECT_EQ(layout.Payout().LifeExpectYears, 30.0);
}

TEST(BPReportLayout, OlderLayoutsOfTheAgentsSettingsAreReadAndRemoved)
{
    TMemIniFile agent;
    // The older layouts are numbered from 1. The second has no section of its own name, only one
    // for its retirement age, and is still loaded because Count says 2; lacking a stored name, it
    // is called Default.
    agent.SetStrings({u"[BatchPaycheck]"_s, u"Count=2"_s, u"ClientListType=1"_s, u"[BatchPaycheck_1]"_s,
                      u"Name=Teachers"_s, u"[BatchPaycheck_1-Paycheck-Contrib Rates]"_s, u"Count=1"_s, u"Item0=4"_s,
                      u"[BatchPaycheck_2-RetireAge]"_s, u"CustomRetireAge=60"_s, u"[Other]"_s, u"Keep=1"_s});
    TBPReportLayouts layouts;
    layouts.LoadSettings(agent);
    ASSERT_EQ(layouts.Count(), 2);
    EXPECT_EQ(layouts[0]->Name(), u"Teachers"_s);
    // Layouts from the settings get IDs that count down from -20000, one for each position.
    EXPECT_EQ(layouts[0]->ConfigID(), -20000);
    EXPECT_EQ(Values(layouts[0]->Paycheck().ContribValues), std::vector<double>{4});
    EXPECT_EQ(layouts[1]->Name(), u"Default"_s);
    EXPECT_EQ(layouts[1]->ConfigID(), -20001);
    EXPECT_EQ(layouts[1]->RetireAge().CustomRetireAge, 60);

    // Takes out the sections of the layouts with their subsections and the Count key. The main
    // section itself stays, because it also holds ClientListType, which does not belong to the
    // layouts.
    TBPReportLayouts::RemoveFromINIFile(agent);
    QStringList sections;
    agent.ReadSections(sections);
    EXPECT_EQ(sections, (QStringList{u"BatchPaycheck"_s, u"Other"_s}));
    EXPECT_FALSE(agent.ValueExists(u"BatchPaycheck"_s, u"Count"_s));
    EXPECT_EQ(agent.ReadInteger(u"BatchPaycheck"_s, u"ClientListType"_s, 0), 1);
}

// Gives the storing tests a connected database and the access object for layouts, built anew for
// each test.
class BPReportLayoutStoreTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        // The order matters: the base class prepares first, then the connection is opened, and
        // last comes the access object, which takes the database by reference.
        DBAccessTest::SetUp();
        ConnectOrFail();
        FDM = std::make_unique<TdmPELXConfigs>(*FDB);
    }

    QStringList StoredNames()
    {
        // Reads the list from the database on each call, so it shows what was really stored.
        // Sorting by name makes the result independent of the order of storing.
        TPELXConfigItems items(pcitContribAnalysis);
        FDM->LoadConfigList(items);
        items.SortByName();
        QStringList names;
        for (const TPELXConfigItem* item : items)
            names << item->Name();
        return names;
    }

    std::unique_ptr<TdmPELXConfigs> FDM;
};

TEST_F(BPReportLayoutStoreTest, WithoutOlderLayoutsTheFiveBuiltInOnesAreStoredOnce)
{
    TMemIniFile agent;
    // The result tells whether older layouts were taken over. It is false here although five
    // layouts are stored, so it must not be read as success or failure.
    EXPECT_FALSE(StoreInitialLayouts(*FDM, agent));
    EXPECT_EQ(StoredNames(), (QStringList{u"Default"_s, u"Graphical"_s, u"No Graphics"_s, u"Short"_s, u"Simple"_s}));
    TPELXConfigItems items(pcitContribAnalysis);
    FDM->LoadConfigList(items);
    // The list supplies the ID, and LoadConfig fills in the options under that ID. The text is
    // then compared with a fresh built-in layout of the same type, which has another ID.
    TBPReportLayout shortLayout(items.ByName(u"Short"_s)->ConfigID(), u"Short"_s);
    FDM->LoadConfig(shortLayout);
    EXPECT_EQ(shortLayout.SaveConfigText(), NewBuiltInLayout(rdtShort, 0)->SaveConfigText());

    // The second call finds stored layouts and adds none, so it can run at every start without
    // creating duplicates.
    EXPECT_FALSE(StoreInitialLayouts(*FDM, agent));
    EXPECT_EQ(StoredNames().size(), 5);
}

// Older settings may keep two layouts of one name; both are stored.
TEST_F(BPReportLayoutStoreTest, OlderLayoutsAreStoredAndLeaveTheAgentsSettings)
{
    TMemIniFile agent;
    // Staff and STAFF differ only in case and count as the same name. The later one gets a number
    // and becomes STAFF 2, the first keeps its name.
    agent.SetStrings({u"[BatchPaycheck]"_s, u"Count=3"_s, u"[BatchPaycheck_1]"_s, u"Name=Staff"_s,
                      u"[BatchPaycheck_2]"_s, u"Name=STAFF"_s, u"[BatchPaycheck_3]"_s, u"Name=Nurses"_s});
    EXPECT_TRUE(StoreInitialLayouts(*FDM, agent));
    // Exactly these three are stored: once older layouts are found, the five built-in ones are not
    // added.
    EXPECT_EQ(StoredNames(), (QStringList{u"Nurses"_s, u"Staff"_s, u"STAFF 2"_s}));
    EXPECT_FALSE(agent.SectionExists(u"BatchPaycheck_1"_s));
    // The default of -1 comes back, so the Count key is really gone and not merely set to 0. A
    // later call would find no older layouts to take over again.
    EXPECT_EQ(agent.ReadInteger(u"BatchPaycheck"_s, u"Count"_s, -1), -1);
}
