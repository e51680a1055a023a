/*
 * Checks how the pension settings object fills itself from INI text, falls back to defaults,
 * carries earlier keys over and writes itself back. A test hands text to the fixture, which puts
 * it in an in-memory INI file and returns a loaded config; the test then reads properties, and
 * some save into the same INI and look at the text that results. The analysis windows of a config
 * come from the global page registry, so the fixture registers its pages before a config is built.
 * Loading may itself change the INI text, which several tests rely on.
 */
#include "core/SetupPensionClass.h"

#include "core/DBCalcPageClasses.h"
#include "core/types/IniFiles.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Walks the ordinals from 0 to RetirePayoutMethodHigh inclusive, so the enumeration has to run
// without gaps. Expected sets are written as this set minus some methods, and a method added below
// that limit joins them without a change here.
TRetirePayoutMethodSet AllMethods()
{
    TRetirePayoutMethodSet all;
    for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
        all.Include(static_cast<TRetirePayoutMethod>(m));
    return all;
}

// Three result pages, registered out of order; the debug page is hidden
// unless asked for.
class PensionConfigTest : public ::testing::Test
{
protected:
    // The registry is global to the process, so it is emptied first and pages registered elsewhere
    // cannot alter the counts and orders expected below. The third value of a registration decides
    // the place: 30, 10, 20 come out as Overview, Debug Values, Retirement Years.
    void SetUp() override
    {
        GetDBCalcFormClasses().Clear();
        RegisterDBCalcForm({"TfrmRetireYears", "Retirement Years", 30, {}, false, false, false, true});
        RegisterDBCalcForm({"TfrmOverview", "Summary|Overview", 10, {}, true, false, false, true});
        // The callback answers false, which makes Visible() false for this page; the empty
        // callbacks above leave their pages visible. Its place, 20, lies between the other two, so
        // a test sees at once whether hidden pages are moved to the end.
        RegisterDBCalcForm({"TfrmDebugValues", "Debug Values", 20, [] { return false; }, false, false, true, false});
    }
    // Leaves no page behind for other tests that run in the same process.
    void TearDown() override { GetDBCalcFormClasses().Clear(); }

    // Puts new text into FIni, then builds and loads a config from it. The config is given the
    // address of FIni, a fixture member that outlives the local configs of a test body. A second
    // call in the same test changes the text under the first config, so anything to be read from
    // FIni must be read before that.
    std::unique_ptr<TPensionConfig> LoadedFrom(const QString& aText)
    {
        FIni.SetText(aText);
        auto config = std::make_unique<TPensionConfig>(&FIni);
        config->LoadSettings(FIni);
        return config;
    }

    // Returns the names in list order, so that one comparison covers both which windows exist and
    // how they are sorted.
    static QStringList WindowNames(const TPensionConfig& aConfig)
    {
        QStringList names;
        for (int i = 0; i < aConfig.AnalysisWindows().Count(); ++i)
            names << aConfig.AnalysisWindows()[i].Name();
        return names;
    }

    // Shared by loading and saving: after LoadedFrom it shows which keys the load removed, and
    // after SaveSettings what was written. GoogleTest makes a new fixture object for each test, so
    // no text carries over between tests.
    TMemIniFile FIni;
};

// The text is empty, so the values below are the defaults. Other tests build on them: a fallback
// or a moved list item is only recognisable against the orders fixed here.
TEST_F(PensionConfigTest, WithoutStoredSettings)
{
    const auto c = LoadedFrom(QString());
    // Registry order, the shown windows first.
    EXPECT_EQ(WindowNames(*c), QStringList({"Summary|Overview", "Retirement Years", "Debug Values"}));
    for (int i = 0; i < c->AnalysisWindows().Count(); ++i)
    {
        // Shown after loading only when the page says so by default.
        const TPensionAnalysisWindow& w = c->AnalysisWindows()[i];
        EXPECT_EQ(w.ShowInQuickGap(), w.DefaultVisibleInQuickGap()) << w.Name().toStdString();
    }
    // The name is given in lower case on purpose, as the lookup ignores case.
    EXPECT_TRUE(c->AnalysisWindows().GetByName("retirement years")->Visible());
    EXPECT_FALSE(c->AnalysisWindows().GetByName("Debug Values")->Visible());
    EXPECT_TRUE(c->AnalysisWindows().GetByName("Debug Values")->IsDebug());
    // The default state filter is not empty, unlike the plan filter. This is what lets the round
    // trip test tell a stored empty list from a missing key.
    EXPECT_EQ(c->ShowStateIDs(), QList<int>({0, 100}));
    EXPECT_TRUE(c->ShowPlanIDS().isEmpty());
    EXPECT_EQ(c->DefaultPlanID(), 156);
    EXPECT_EQ(c->DefaultPlanTypeID(), 2);
    EXPECT_EQ(c->ActivePayoutMethods(), AllMethods());
    // The active set holds all methods and the caller excludes none, yet two are still held back
    // from the offered ones.
    EXPECT_EQ(c->GetAvailablePayoutMethods({}),
              (AllMethods() - TRetirePayoutMethodSet{rpmTSPAnnuity, rpmMarketResponsive}));
    EXPECT_EQ(
        c->ActDist().TaxNeutral().Priorities().Items(),
        std::vector<TRetireTaxNeutralDistPriority>({rtndpSideFund, rtndpLowerRetireROR, rtndpLowerRetireBalance}));
    // Eight methods, compared in order. The moves in later tests count on rpmInterest at index 0
    // and rpmDollarCOLA at index 7.
    EXPECT_EQ(
        c->ActDist().TaxNeutral().PayoutMethodPriority().Items(),
        std::vector<TRetirePayoutMethod>({rpmInterest, rpmAsNeeded, rpmAmortizeNoInflation, rpmAmortizeWithInflation,
                                          rpmPercentOfAct, rpmOnlyRMD, rpmDollarFlat, rpmDollarCOLA}));
    // The priorities for twdpmIgnoreBrackets are those for twdpmAboveValue in reverse. The
    // comparisons are sensitive to order, also for the allowed list further down.
    const auto& taxWise = c->ActDist().TaxWise().ActTypeConfig();
    EXPECT_EQ(taxWise.GetPriority(twdpmAboveValue).Items(),
              std::vector<TRetireTaxWiseDistPriority>(
                  {rtwdpNonTaxable, rtwdpCapGains, rtwdpPartiallyTaxable, rtwdpFullyTaxable}));
    EXPECT_EQ(taxWise.GetPriority(twdpmIgnoreBrackets).Items(),
              std::vector<TRetireTaxWiseDistPriority>(
                  {rtwdpFullyTaxable, rtwdpPartiallyTaxable, rtwdpCapGains, rtwdpNonTaxable}));
    EXPECT_EQ(taxWise.GetAllowDist(twdpmAtOrBelowValue).Items(),
              std::vector<TRetireTaxWiseDistPriority>(
                  {rtwdpFullyTaxable, rtwdpNonTaxable, rtwdpCapGains, rtwdpPartiallyTaxable}));
    EXPECT_TRUE(c->RetireSolutions().GetPrintConfigOption(cvInflation));
    EXPECT_EQ(c->OptionErrorAction(), oeaHideOption);
    EXPECT_EQ(c->GraphSelected(), pgPrimary);
    EXPECT_EQ(c->RetireYearsGridAgeOption(), ryghacClientOnly);
    EXPECT_EQ(c->GapCalcNavBarMaxVisibleGroups(), -1);
    EXPECT_DOUBLE_EQ(c->TopTaxTierMinPercentIncome(), 2.0);
    EXPECT_EQ(c->YOSMethod(), pymStandard);
}

// A stored value and the ordinal the property holds after loading it.
struct TEnumCase
{
    const char* Section;
    // The whole "key=value" line as it stands in the section.
    const char* Line;
    // Converts the property to int, so that properties of different enumeration types fit in one
    // table.
    std::function<int(const TPensionConfig&)> Get;
    int Expected;
};

// An unknown ordinal gives the default of the property and is not moved to the nearest valid one:
// OptionErrorAction=-1 gives 1, where clamping would give 0, and ReportTitle=7 gives 0 although 4
// is valid. Cases with a valid ordinal stand beside many of these to show that the limit is not
// set too low. When an enumeration grows, its out-of-range case has to move up with it.
TEST_F(PensionConfigTest, OutOfRangeValuesTakeTheirDefaults)
{
    const std::vector<TEnumCase> cases = {
        {"Pension", "PensionGenderMethod=2", [](const TPensionConfig& c) { return int(c.PensionGenderMethod()); }, 0},
        {"Pension", "PensionGenderMethod=1", [](const TPensionConfig& c) { return int(c.PensionGenderMethod()); }, 1},
        {"Pension", "OptionErrorAction=2", [](const TPensionConfig& c) { return int(c.OptionErrorAction()); }, 1},
        {"Pension", "OptionErrorAction=0", [](const TPensionConfig& c) { return int(c.OptionErrorAction()); }, 0},
        {"Pension", "OptionErrorAction=-1", [](const TPensionConfig& c) { return int(c.OptionErrorAction()); }, 1},
        {"Pension", "MainReportOrder=2", [](const TPensionConfig& c) { return int(c.MainReportOrder()); }, 0},
        {"Pension", "ReportTitle=7", [](const TPensionConfig& c) { return int(c.ReportCaption()); }, 0},
        {"Pension", "ReportTitle=4", [](const TPensionConfig& c) { return int(c.ReportCaption()); }, 4},
        {"Pension", "FEGLISummaryPremiumCalcs=2",
         [](const TPensionConfig& c) { return int(c.FEGLISummaryPremiumCalcs()); }, 0},
        {"Pension", "FEGLIYearDisplayMethod=3", [](const TPensionConfig& c) { return int(c.FEGLIYearDisplayMethod()); },
         0},
        {"Pension", "FEGLIYearDisplayMethod=2", [](const TPensionConfig& c) { return int(c.FEGLIYearDisplayMethod()); },
         2},
        {"Pension", "GridPageOrientation=3", [](const TPensionConfig& c) { return int(c.GridPageOrientation()); }, 0},
        {"Pension", "FEGLIChartColors=2", [](const TPensionConfig& c) { return int(c.FEGLIChartColors()); }, 0},
        {"Pension", "GraphWindowState=3", [](const TPensionConfig& c) { return int(c.GraphWindowState()); }, 0},
        {"Pension", "GraphSelected=3", [](const TPensionConfig& c) { return int(c.GraphSelected()); }, 1},
        {"Pension", "GraphSelected=0", [](const TPensionConfig& c) { return int(c.GraphSelected()); }, 0},
        {"Pension", "RetirementYearsDisplayMode=2",
         [](const TPensionConfig& c) { return int(c.RetirementYearsGridContents()); }, 0},
        {"PENSION_CONFIG", "AccumDisplayMethod=2",
         [](const TPensionConfig& c) { return int(c.AccumPreRetireValueType()); }, 0},
        {"PENSION_CONFIG", "ReportVertLayout=3", [](const TPensionConfig& c) { return int(c.ReportVerticalLayout()); },
         0},
        {"PENSION_CONFIG", "ReportVertLayout=2", [](const TPensionConfig& c) { return int(c.ReportVerticalLayout()); },
         2},
        {"RetireYearsReport", "AgeOption=4", [](const TPensionConfig& c) { return int(c.RetireYearsGridAgeOption()); },
         1},
        {"RetireYearsReport", "AgeOption=3", [](const TPensionConfig& c) { return int(c.RetireYearsGridAgeOption()); },
         3},
        {"Pension", "ShowSpecialExpenses=3", [](const TPensionConfig& c) { return int(c.ShowSpecialExpenses()); }, 0},
        {"Pension", "LifeExpectDisplayOption=2",
         [](const TPensionConfig& c) { return int(c.LifeExpectDisplayOption()); }, 0},
        {"Pension", "AddSavingsFreq=2", [](const TPensionConfig& c) { return int(c.AddSavingsFreq()); }, 0},
        {"Pension", "ShortfallCalcMethod=2", [](const TPensionConfig& c) { return int(c.ShortfallCalcMethod()); }, 0},
        {"Pension", "ShortfallCalcMethod=1", [](const TPensionConfig& c) { return int(c.ShortfallCalcMethod()); }, 1},
        // Plain numbers and the misspelt key of the category column.
        {"Pension", "DefaultPlanID=212", [](const TPensionConfig& c) { return c.DefaultPlanID(); }, 212},
        {"Pension", "howPlanCateogryColumn=1", [](const TPensionConfig& c) { return int(c.ShowPlanCateogryColumn()); },
         1},
        {"Pension", "UseDefaultValuesOnTSP=0", [](const TPensionConfig& c) { return int(c.UseDefaultSettingsOnTSP()); },
         0},
        {"Pension", "FDBOptionGridHSizing=40", [](const TPensionConfig& c) { return c.DBOptionGridHSizing(); }, 40},
    };
    // A config is built anew for each case, so no value is left from the one before. The trace
    // adds the INI line to a failure message, which would otherwise show only two integers.
    for (const TEnumCase& c : cases)
    {
        SCOPED_TRACE(c.Line);
        const auto config = LoadedFrom(QStringLiteral("[%1]\r\n%2\r\n").arg(c.Section, c.Line));
        EXPECT_EQ(c.Get(*config), c.Expected);
    }
}

// PrintFEGLICharts=1 turns on the two settings that have no key of their own, while
// PrintFEGLICoverage=0 is stored and wins over it.
TEST_F(PensionConfigTest, EarlierFEGLIChartFlagIsTheDefaultOfItsSuccessors)
{
    const auto c = LoadedFrom("[Pension]\r\nPrintFEGLICharts=1\r\nPrintFEGLICoverage=0\r\n");
    EXPECT_TRUE(c->PrintFEGLIPremium());
    EXPECT_TRUE(c->PrintFEGLIAccumPremium());
    EXPECT_FALSE(c->PrintFEGLICoverage());
    // Saving into the INI that was loaded writes the derived value under its own key, so the next
    // load no longer needs the earlier flag for it.
    c->SaveSettings(FIni);
    EXPECT_EQ(FIni.ReadString("Pension", "PrintFEGLIPremium", ""), "1");
    // Neither it nor the not-stored properties are written, but the
    // section keeps what the program did not write.
    EXPECT_TRUE(FIni.ValueExists("Pension", "PrintFEGLICharts"));
    EXPECT_FALSE(FIni.ValueExists("Pension", "TopTaxTierMinPercentIncome"));
}

// The stored order is Overview 0, Debug Values 1, Retirement Years 2. The initial page, matched
// without regard to case, goes to the front, and the hidden debug page ends up last.
TEST_F(PensionConfigTest, InitialPageSortsFirstAmongItsKindOnceAndGoes)
{
    const auto c =
        LoadedFrom("[Pension]\r\nInitialAnalysisPage=retirement years\r\n"
                   "[Pension Analysis Sort Order]\r\nSummary|Overview=0\r\nDebug Values=1\r\nRetirement Years=2\r\n");
    EXPECT_EQ(WindowNames(*c), QStringList({"Retirement Years", "Summary|Overview", "Debug Values"}));
    // Nothing has been saved yet, so it is the load that removes the key. Otherwise the page would
    // be pulled to the front again at each start, over any order stored since.
    EXPECT_FALSE(FIni.ValueExists("Pension", "InitialAnalysisPage"));
    // Sort orders are renumbered to the final positions: Debug Values was stored as 1 and now
    // holds 2.
    EXPECT_EQ(c->AnalysisWindows()[0].SortOrder(), 0);
    EXPECT_EQ(c->AnalysisWindows()[2].SortOrder(), 2);
}

// Being shown outranks the stored order. Retirement Years has the highest number, 2, but is the
// shown one and comes first; the others follow by their numbers, 0 and 1.
TEST_F(PensionConfigTest, ShownWindowsComeFirst)
{
    const auto c =
        LoadedFrom("[QuickGapTabVisible]\r\nSummary|Overview=0\r\nRetirement Years=1\r\n"
                   "[Pension Analysis Sort Order]\r\nSummary|Overview=0\r\nDebug Values=1\r\nRetirement Years=2\r\n");
    EXPECT_EQ(WindowNames(*c), QStringList({"Retirement Years", "Summary|Overview", "Debug Values"}));
}

// The earlier section overrides QuickGapTabVisible only for the pages it names: Retirement Years
// turns from 1 to 0, and Overview keeps its 1.
TEST_F(PensionConfigTest, EarlierUpFrontSectionWinsOnceAndGoesWithTheNextSave)
{
    const auto c = LoadedFrom("[QuickGapTabVisible]\r\nRetirement Years=1\r\nSummary|Overview=1\r\n"
                              "[Gap Calc Form-Up Front]\r\nRetirement Years=0\r\n");
    EXPECT_FALSE(c->AnalysisWindows().GetByName("Retirement Years")->ShowInQuickGap());
    EXPECT_TRUE(c->AnalysisWindows().GetByName("Summary|Overview")->ShowInQuickGap());
    // The save has to do both: write the overriding value to the current section and remove the
    // earlier one. If the earlier section stayed, it would override later changes on the next
    // load.
    c->SaveSettings(FIni);
    EXPECT_FALSE(FIni.SectionExists("Gap Calc Form-Up Front"));
    EXPECT_EQ(FIni.ReadString("QuickGapTabVisible", "Retirement Years", ""), "0");
}

// Keys are method ordinals, and the value 0 excludes the method. With all of them excluded the
// active set is empty, and the offered set is then built as if none were, so that the user still
// has a choice.
TEST_F(PensionConfigTest, PayoutMethodsExcludedEverywhereStillLeaveTheOfferedOnes)
{
    QString text = "[ExcludedRetirePayoutMethods]\r\n";
    for (int m = 0; m <= RetirePayoutMethodHigh; ++m)
        text += QStringLiteral("%1=0\r\n").arg(m);
    const auto c = LoadedFrom(text);
    EXPECT_TRUE(c->ActivePayoutMethods().IsEmpty());
    EXPECT_EQ(c->GetAvailablePayoutMethods({rpmTSPAnnuity}),
              (AllMethods() - TRetirePayoutMethodSet{rpmTSPAnnuity, rpmMarketResponsive}));

    // With only some excluded there is no such fallback: ordinals 0 and 3 stay out, together with
    // the method the caller excludes and the two that are held back anyway.
    const auto some = LoadedFrom("[ExcludedRetirePayoutMethods]\r\n0=0\r\n3=0\r\n");
    EXPECT_EQ(some->GetAvailablePayoutMethods({rpmAsNeeded}),
              (AllMethods() - TRetirePayoutMethodSet{rpmAnnuitize, rpmAmortizeNoInflation, rpmAsNeeded, rpmTSPAnnuity,
                                                     rpmMarketResponsive}));
}

// Of the items 5, 9, 5, 1, 12 only the first 5 and the 1 are taken, in the order stored. The
// second 5 is a duplicate, and 9 and 12 are passed over without leaving a gap.
TEST_F(PensionConfigTest, StoredTaxNeutralOrderSkipsDuplicatesAndTheIncomeAnnuity)
{
    const auto c = LoadedFrom(
        "[GapTaxNeutralActDistPriority]\r\nCount=5\r\nItem_0=5\r\nItem_1=9\r\nItem_2=5\r\nItem_3=1\r\nItem_4=12\r\n");
    EXPECT_EQ(c->ActDist().TaxNeutral().Priorities().Items(),
              std::vector<TRetireTaxNeutralDistPriority>({rtndpSavingsActs, rtndpHigherRetireROR}));

    // Neither item is usable, so the default order comes back instead of an empty list.
    const auto none = LoadedFrom("[GapTaxNeutralActDistPriority]\r\nCount=2\r\nItem_0=9\r\nItem_1=x\r\n");
    EXPECT_EQ(
        none->ActDist().TaxNeutral().Priorities().Items(),
        std::vector<TRetireTaxNeutralDistPriority>({rtndpSideFund, rtndpLowerRetireROR, rtndpLowerRetireBalance}));
}

// The three sections are damaged in different ways: counts beyond the list, repeated items,
// ordinals that do not belong. Loading must neither index past a list nor lose or double an entry
// of the two priority lists.
TEST_F(PensionConfigTest, DamagedOrderSectionsLoadWithoutHarm)
{
    const auto c = LoadedFrom(
        "[GapTaxNeutralDistPayoutMethod]\r\nCount=40\r\nItem_0=9\r\nItem_1=9\r\nItem_2=0\r\nItem_30=1\r\n"
        "[GapTaxWiseActDistPriority_0]\r\nCount=9\r\nItem_0=3\r\nItem_1=3\r\nItem_2=3\r\nItem_3=3\r\nItem_4=3\r\n"
        "Item_5=1\r\n"
        "[GapTaxWiseActDistAllowed_1]\r\nCount=3\r\nItem_0=1\r\nItem_1=7\r\nItem_2=1\r\n");
    // Item i moves its method to position i (so the second item takes the
    // first's method on); an annuity method is not in the list and moves
    // nothing; counts beyond the list stop at its end.
    EXPECT_EQ(c->ActDist().TaxNeutral().PayoutMethodPriority()[0], rpmInterest);
    // Item_0=9 moves rpmDollarCOLA from the end to position 0, then Item_1=9 moves it on to
    // position 1, which brings rpmInterest back to the front.
    EXPECT_EQ(c->ActDist().TaxNeutral().PayoutMethodPriority()[1], rpmDollarCOLA);
    EXPECT_EQ(c->ActDist().TaxNeutral().PayoutMethodPriority().Count(), 8);
    // Ordinal 3 is the partially taxable kind, which starts at position 1. Items 0 to 3 take it to
    // positions 0, 1, 2 and 3 in turn, giving fully taxable, capital gains, non-taxable, partially
    // taxable. The list has four places, so Item_4 and Item_5 have no effect.
    const auto& priority = c->ActDist().TaxWise().ActTypeConfig().GetPriority(twdpmIgnoreBrackets);
    EXPECT_EQ(priority.Items(), std::vector<TRetireTaxWiseDistPriority>(
                                    {rtwdpFullyTaxable, rtwdpCapGains, rtwdpNonTaxable, rtwdpPartiallyTaxable}));
    // The allowed list is filled from the items, not rearranged: the unknown 7 is dropped, but the
    // repeated 1 is kept, unlike in the tax-neutral priorities.
    EXPECT_EQ(c->ActDist().TaxWise().ActTypeConfig().GetAllowDist(twdpmAtOrBelowValue).Items(),
              std::vector<TRetireTaxWiseDistPriority>({rtwdpNonTaxable, rtwdpNonTaxable}));
}

// A count of two billion reads the items the section holds, no more, and
// does not loop over the missing ones.
TEST_F(PensionConfigTest, CountsBeyondTheKeysReadTheItemsPresent)
{
    // Each section has three keys, Count included, so that is the most a count can stand for here,
    // and the test ends quickly only if the limit is applied before the loop.
    const auto c = LoadedFrom("[GapTaxNeutralActDistPriority]\r\nCount=2000000000\r\nItem_0=5\r\nItem_1=1\r\n"
                              "[GapTaxWiseActDistPriority_0]\r\nCount=2000000000\r\nItem_0=x\r\nItem_1=1\r\n"
                              "[GapTaxWiseActDistAllowed_1]\r\nCount=2000000000\r\nItem_0=1\r\nItem_1=7\r\n");
    EXPECT_EQ(c->ActDist().TaxNeutral().Priorities().Items(),
              std::vector<TRetireTaxNeutralDistPriority>({rtndpSavingsActs, rtndpHigherRetireROR}));
    // Non-taxable is last by default and leads after loading, so the readable item takes effect
    // although an unreadable one precedes it.
    EXPECT_EQ(c->ActDist().TaxWise().ActTypeConfig().GetPriority(twdpmIgnoreBrackets).Items()[0], rtwdpNonTaxable);
    EXPECT_EQ(c->ActDist().TaxWise().ActTypeConfig().GetAllowDist(twdpmAtOrBelowValue).Items(),
              std::vector<TRetireTaxWiseDistPriority>({rtwdpNonTaxable}));
}

// Changes settings, saves them, loads the text into a second config and compares. Where the
// default is known from the first test, the new value differs from it, for example plan 300
// against 156; a property missing from either the save or the load then shows up as a mismatch.
TEST_F(PensionConfigTest, StoredValuesGoThroughTheTextAndBack)
{
    const auto c = LoadedFrom(QString());
    c->SetPensionGenderMethod(gmGenderSpecific);
    c->SetShowAllAnalysisPages(false);
    c->AnalysisWindows().GetByName("Retirement Years")->SetShowInQuickGap(false);
    c->AnalysisWindows().GetByName("Retirement Years")->SetAdvancedCalc(true);
    c->SetOptionErrorAction(oeaCloseWindow);
    c->SetReportCaption(prtRetireIncomePlan);
    c->SetFEGLIAgesDivisibleBy(10);
    c->SetGraphSelected(pgNeedsIncome);
    c->SetShowAllPlans(false);
    c->SetShowPlanIDS({156, 212});
    // An empty list, where a missing key would give 0 and 100.
    c->SetShowStateIDs({});
    c->SetDefaultPlanID(300);
    // These two lists have no setter in use here; they are changed in place through the reference
    // returned.
    c->GAPageOrder() = QStringList({"B", "A"});
    c->GAVisibleGroups() = QStringList({"Accounts"});
    c->SetAppendPlanNameWithID(true);
    c->SetRetirementYearsGridContents(rccIncomeVsShortfall);
    c->SetShowDetailAccum(true);
    c->SetReportVerticalLayout(grvlVeryTight);
    c->RetireSolutions().SetPrintConfigOption(cvRetireAge, false);
    c->SetRetireYearsGridAgeOption(ryghacClientSpouseOneClm);
    c->SetShowSpecialExpenses(sseColumnPerExpense);
    c->SetLifeExpectDisplayOption(ledoNumYears);
    c->SetDBOptionGridAllowHSizing(true);
    c->SetAddSavingsFreq(asfPrePaycheck);
    c->SetActivePayoutMethods((AllMethods() - TRetirePayoutMethodSet{rpmOnlyRMD, rpmDollarFlat}));
    auto& neutral = c->ActDist().TaxNeutral();
    // Cleared first, because Add puts items into the list that is there, which starts with the
    // three defaults.
    neutral.Priorities().Clear();
    neutral.Priorities().Add({rtndpDBCashAct, rtndpSideFund});
    // Takes the item at index 7 out and puts it at 0; the others slide back by one and keep their
    // order.
    neutral.PayoutMethodPriority().Move(7, 0);   // dollar with inflation first
    auto& taxWise = c->ActDist().TaxWise().ActTypeConfig();
    taxWise.GetPriority(twdpmAboveValue).Move(3, 0);
    taxWise.GetAllowDist(twdpmAboveValue).Clear();
    taxWise.GetAllowDist(twdpmAboveValue).Append(rtwdpCapGains);
    c->SetRMDsFromTSPRoth(true);
    c->SetShortfallCalcMethod(gscmFundingAvailable);
    c->SaveSettings(FIni);

    // The text itself is checked as well as the reloaded values, since a key renamed in both save
    // and load would pass the round trip and still lose the settings in existing files.
    const QString text = FIni.Text();
    EXPECT_TRUE(text.contains("howPlanCateogryColumn=0"));
    EXPECT_TRUE(text.contains("ShowPlanIDS=156,212"));
    EXPECT_TRUE(text.contains("[GapTaxNeutralDistPayoutMethod]\r\nCount=7\r\n"));
    // Only excluded methods are listed, under their ordinals: 6 and 8 are rpmOnlyRMD and
    // rpmDollarFlat.
    EXPECT_TRUE(text.contains("[ExcludedRetirePayoutMethods]\r\n6=0\r\n8=0\r\n"));
    // The page name is the key and its position the value, so B, placed first, gets 0.
    EXPECT_TRUE(text.contains("[Gap Analysis Page Order]\r\nB=0\r\nA=1\r\n"));
    EXPECT_TRUE(text.contains("[RetireSolutions_PrintChart]"));
    EXPECT_TRUE(text.contains("Retirement Ages=0"));

    // A separate INI object that receives nothing but the text, so no state of the first one can
    // help the second config.
    TMemIniFile again;
    again.SetText(text);
    TPensionConfig b(&again);
    b.LoadSettings(again);
    EXPECT_EQ(b.PensionGenderMethod(), gmGenderSpecific);
    EXPECT_FALSE(b.ShowAllAnalysisPages());
    EXPECT_FALSE(b.AnalysisWindows().GetByName("Retirement Years")->ShowInQuickGap());
    EXPECT_TRUE(b.AnalysisWindows().GetByName("Retirement Years")->AdvancedCalc());
    EXPECT_EQ(b.OptionErrorAction(), oeaCloseWindow);
    EXPECT_EQ(b.ReportCaption(), prtRetireIncomePlan);
    EXPECT_EQ(b.FEGLIAgesDivisibleBy(), 10);
    EXPECT_EQ(b.GraphSelected(), pgNeedsIncome);
    EXPECT_FALSE(b.ShowAllPlans());
    EXPECT_EQ(b.ShowPlanIDS(), QList<int>({156, 212}));
    // Stored empty is not absent: no filter.
    EXPECT_TRUE(b.ShowStateIDs().isEmpty());
    EXPECT_EQ(b.DefaultPlanID(), 300);
    EXPECT_EQ(b.GAPageOrder(), QStringList({"B", "A"}));
    EXPECT_EQ(b.GAVisibleGroups(), QStringList({"Accounts"}));
    EXPECT_TRUE(b.AppendPlanNameWithID());
    EXPECT_EQ(b.RetirementYearsGridContents(), rccIncomeVsShortfall);
    EXPECT_TRUE(b.ShowDetailAccum());
    EXPECT_EQ(b.ReportVerticalLayout(), grvlVeryTight);
    EXPECT_FALSE(b.RetireSolutions().GetPrintConfigOption(cvRetireAge));
    // An option that was not touched, to show that switching one off leaves its neighbour on.
    EXPECT_TRUE(b.RetireSolutions().GetPrintConfigOption(cvLifeExpect));
    EXPECT_EQ(b.RetireYearsGridAgeOption(), ryghacClientSpouseOneClm);
    EXPECT_EQ(b.ShowSpecialExpenses(), sseColumnPerExpense);
    EXPECT_EQ(b.LifeExpectDisplayOption(), ledoNumYears);
    EXPECT_TRUE(b.DBOptionGridAllowHSizing());
    EXPECT_EQ(b.AddSavingsFreq(), asfPrePaycheck);
    EXPECT_EQ(b.ActivePayoutMethods(), (AllMethods() - TRetirePayoutMethodSet{rpmOnlyRMD, rpmDollarFlat}));
    EXPECT_EQ(b.ActDist().TaxNeutral().Priorities().Items(),
              std::vector<TRetireTaxNeutralDistPriority>({rtndpDBCashAct, rtndpSideFund}));
    EXPECT_EQ(b.ActDist().TaxNeutral().PayoutMethodPriority().Items(),
              c->ActDist().TaxNeutral().PayoutMethodPriority().Items());
    EXPECT_EQ(b.ActDist().TaxWise().ActTypeConfig().GetPriority(twdpmAboveValue).Items(),
              taxWise.GetPriority(twdpmAboveValue).Items());
    EXPECT_EQ(b.ActDist().TaxWise().ActTypeConfig().GetAllowDist(twdpmAboveValue).Items(),
              std::vector<TRetireTaxWiseDistPriority>({rtwdpCapGains}));
    // Only the list for twdpmAboveValue was shortened; this one must still have its four default
    // entries.
    EXPECT_EQ(b.ActDist().TaxWise().ActTypeConfig().GetAllowDist(twdpmIgnoreBrackets).Count(), 4);
    EXPECT_TRUE(b.RMDsFromTSPRoth());
    EXPECT_EQ(b.ShortfallCalcMethod(), gscmFundingAvailable);
}

// The unreadable piece becomes 0 and keeps its place, so the list still has three entries. A
// stored state list replaces the default 0 and 100 and is not added to it.
TEST_F(PensionConfigTest, IdListsReadTextThatIsNoNumberAsZero)
{
    const auto c = LoadedFrom("[Pension]\r\nShowPlanIDS=12, x,7\r\nShowStateIDs=5\r\n");
    EXPECT_EQ(c->ShowPlanIDS(), QList<int>({12, 0, 7}));
    EXPECT_EQ(c->ShowStateIDs(), QList<int>({5}));
}

// The stored 1 is ignored and the default returned; the table above reads this property from
// RetirementYearsDisplayMode. The load deletes the earlier key without waiting for a save.
TEST_F(PensionConfigTest, EarlierGridContentsKeyIsDropped)
{
    const auto c = LoadedFrom("[Pension]\r\nRetirementYearsGridContents=1\r\n");
    EXPECT_EQ(c->RetirementYearsGridContents(), rccByAct);
    EXPECT_FALSE(FIni.ValueExists("Pension", "RetirementYearsGridContents"));
}

// Assign adds to what the list already holds, so three pages assigned twice make six. A caller
// that wants an exact copy has to clear the list first.
TEST_F(PensionConfigTest, WindowListsCopyAndFindIgnoringCase)
{
    const auto c = LoadedFrom(QString());
    TPensionAnalysisWindows copy;
    copy.Assign(c->AnalysisWindows());
    copy.Assign(c->AnalysisWindows());   // not cleared first
    EXPECT_EQ(copy.Count(), 6);
    // A fatal assertion, as the next line dereferences the result.
    ASSERT_NE(copy.GetByClassName("tfrmoverview"), nullptr);
    EXPECT_EQ(copy.GetByClassName("tfrmoverview")->Name(), "Summary|Overview");
    EXPECT_EQ(copy.GetByName("nothing"), nullptr);
    // A page no class is registered for is neither visible nor debug.
    TPensionAnalysisWindows lone;
    // The class name is not in the registry, from which Visible and IsDebug take their answers; a
    // stored page may outlive its class, so both must cope with that.
    lone.Add("TfrmGone", "Gone", true, true, 0);
    EXPECT_FALSE(lone[0].Visible());
    EXPECT_FALSE(lone[0].IsDebug());
}

// The display name is the part after the bar, so "Summary|Overview" is found as "OVERVIEW" in any
// case but not by its full text. The window list differs: its GetByName expects the full name.
TEST_F(PensionConfigTest, RegistryFindsPagesByDisplayName)
{
    const TfrmDBCalcBaseFrameClasses& classes = GetDBCalcFormClasses();
    // Stops the test here on a wrong count, before the first entry is accessed.
    ASSERT_EQ(classes.Count(), 3);
    EXPECT_EQ(classes[0].ClassName, "TfrmOverview");
    ASSERT_NE(classes.GetByPageName("OVERVIEW"), nullptr);
    EXPECT_EQ(classes.GetByPageName("OVERVIEW")->ClassName, "TfrmOverview");
    EXPECT_EQ(classes.GetByPageName("Summary|Overview"), nullptr);
}

}   // namespace
