// The visibility rules of one person's Gap Analysis input: one table of
// (plan kind, payout method, Social Security method, switches) against the
// rows shown and hidden and their captions.
#include "gap/QGPersonInput.h"
#include "gap/QGPersonVisibility.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace
{
// Checks which rows of the input form are shown for a person and a plan, with their captions,
// borders and editor limits. Plan makes the plan facts for a plan kind, Cases lists the
// combinations, and one test runs them all through QGPersonVisibility; smaller tests cover what
// the table cannot express. The visibility input points to the person's input, so edits reach it
// without being passed again, but a result already returned does not follow them and has to be
// asked for anew. Household rows come from a separate function with its own table.
TQGPlanFacts Plan(TQGPlanKind aKind)
{
    TQGPlanFacts p;
    // No plan is ID 0; the other kinds each get their own ID above it, made from the kind's
    // number.
    p.PlanID = aKind == qgpkNone ? 0 : 1200 + aKind;
    p.Kind = aKind;
    // Employee contributions belong to the two DC kinds, while added funds and the cash account
    // below belong to DB alone. The cases rely on this split when they expect one group of rows
    // and not the other.
    p.AllowsEEContrib = aKind == qgpkDC || aKind == qgpkDCRoth;
    p.RequiresDOE = true;
    p.RequiresDOB = true;
    p.AllowsDateYOS = true;
    p.AllowsAddFunds = aKind == qgpkDB;
    p.OffersPayingCashAct = aKind == qgpkDB;
    // A plan always brings a warning text here, so the warning group is expected hidden only where
    // there is no plan.
    p.Warning = aKind == qgpkNone ? QString() : u"Check the plan's vesting."_s;
    return p;
}

// One combination with what it should give. Rows in neither list are not checked, and captions are
// compared only for the items named, so a case states just what it is about.
struct Case
{
    const char* Name;
    TQGPlanKind Kind;
    TRetirePayoutMethod Payout;
    TSocialSecurityStartMethod SS;
    // Runs after the plan, payout method and Social Security method are set, so it can add to them
    // or override them. It may be null when a case needs nothing more.
    std::function<void(TQGVisibilityInput&, TQGPersonInput&)> Setup;
    std::vector<const char*> Shown;
    std::vector<const char*> Hidden;
    std::map<std::string, std::string> Captions;
};

const std::vector<Case>& Cases()
{
    // Built on the first call and kept, so the reference returned stays valid for the whole run.
    static const std::vector<Case> cases{
        {"monthly pay, no plan",
         qgpkNone, rpmAsNeeded, sssmNone, [](TQGVisibilityInput&, TQGPersonInput& p) { p.PayPerYear = 12; },
         {"liPaycheckIncome", "lgSocialSecurity"},
         {"lgActPayout", "lgYOSForDate", "lgPlanWarning", "lgDBPlanFields", "lgDCPlanFields", "liDOE",
          "lgSocialSecurityValue", "liSocialSecurityMaxModel", "lgbRetirePlanConfig"},
         {{"liPaycheckIncome", "Current Monthly Gross Income"}}},
        {"biweekly pay, SS at a specified age with a manual value",
         qgpkNone, rpmAsNeeded, sssmManualAge,
         [](TQGVisibilityInput&, TQGPersonInput& p) {
             // With 26 pay periods the caption speaks of a paycheck; the case above has 12 and
             // gets the monthly wording.
             p.PayPerYear = 26;
             // The monthly value row needs both a manual value method and a start method that
             // takes an age. The scenario case below hides the whole value group.
             p.SSValueMethod = ssvmManualToday;
             p.LifeExpectMethod = lemAge;
         },
         {"lgSocialSecurityValue", "liSocialSecurityAge", "liSocialSecurityMonthlyValue", "liLifeExpectAge"},
         {"liSocialSecurityMaxModel", "liLifeExpectAddYears", "liLifeExpectProb"},
         {{"liPaycheckIncome", "Gross Income per Paycheck"}}},
        {"SS scenario hides the value group", qgpkNone, rpmAsNeeded, sssmScenario,
         [](TQGVisibilityInput&, TQGPersonInput& p) { p.LifeExpectMethod = lemPercentile; },
         {"liSocialSecurityMaxModel", "liLifeExpectProb"},
         {"lgSocialSecurityValue", "liSocialSecurityAge", "liSocialSecurityMonthlyValue"},
         {}},
        {"Social Security not allowed", qgpkNone, rpmAsNeeded, sssmManualAge,
         [](TQGVisibilityInput& v, TQGPersonInput&) { v.AllowSocialSecurity = false; },
         {},
         {"lgSocialSecurity", "lgSocialSecurityValue", "liSocialSecurityAge"},
         {}},
        {"DB with the date-of-entry method, spouse not included", qgpkDB, rpmAnnuitize, sssmRetireAge,
         [](TQGVisibilityInput& v, TQGPersonInput& p) {
             // The spouse's birth date row shows just when the spouse is not part of the analysis,
             // as a DB plan may still need the date. The next DB case has a spouse and hides the
             // row.
             v.HasSpouse = false;
             p.DBShowAddFunds = true;
             // Opens the payout method and rate rows for a DB plan. Without it, as in the next
             // case, only the check box is left to show.
             p.DBCashActAsIncome = true;
         },
         {"lgDBPlanFields", "liDOE", "liDBSpousesDOB", "liDBAddFunds", "lgbRetirePlanConfig", "lgPlanWarning",
          "lgActPayout", "lcbDBUseForRetireIncome", "liActPayoutMethod", "liActPayoutROR"},
         {"lgDCPlanFields", "lgYOSForDate", "liDBAddYOSCrediting", "liAnnuityReduceMethod"},
         {{"liActPayoutROR", "Annuity Rate"}, {"lliPlanWarningNote", "Check the plan's vesting."}}},
        {"DB with the YOS-date method hides the date of entry", qgpkDB, rpmAsNeeded, sssmRetireAge,
         [](TQGVisibilityInput& v, TQGPersonInput& p) {
             v.HasSpouse = true;
             // Swaps the two groups: the YOS rows appear and the date of entry disappears, though
             // the plan requires that date.
             p.PlanYOSMethod = rymDateYOS;
         },
         {"lgYOSForDate", "lgDBPlanFields", "lcbDBUseForRetireIncome"},
         {"liDOE", "liDBSpousesDOB", "liDBAddFunds", "liActPayoutMethod", "liActPayoutROR"},
         {}},
        {"DB additions hidden without details", qgpkDB, rpmAsNeeded, sssmRetireAge,
         [](TQGVisibilityInput& v, TQGPersonInput& p) {
             // Wins over the switch set on the next line: with details off, the added funds row
             // stays hidden.
             v.ShowDetailFields = false;
             p.DBShowAddFunds = true;
         },
         {"lgDBPlanFields"},
         {"liDBAddFunds"},
         {}},
        {"DC annuity with a spouse and a first-death reduction", qgpkDC, rpmAnnuitize, sssmRetireAge,
         [](TQGVisibilityInput& v, TQGPersonInput& p) {
             v.HasSpouse = true;
             // Brings up the reduction value row with a caption of its own. The DB annuity case
             // has no reduction rows at all, since they belong to DC plans here.
             p.AnnuityReduceMethod = asrmFirstDemise;
         },
         {"lgDCPlanFields", "liDCPreTaxElectivePercent", "lgActPayout", "liActPayoutROR", "liAnnuityReduceMethod",
          "liAnnuityReduceValue", "liDCPreRetireROR", "liDOE"},
         {"lgDBPlanFields", "lgDCRothAct", "liDCPreTaxElectiveDollar", "lcbDBUseForRetireIncome",
          "liActPayoutPercent", "liActPreTaxPayoutDollar"},
         {{"liActPayoutROR", "Annuity Rate"},
          {"liAnnuityReduceValue", "Reduction on First Death"},
          {"liDCPreTaxElectivePercent", "Pre-Tax Elective Contribution"},
          {"liDCPreTaxActBalance", "Pre-Tax Account Balance"}}},
        {"DC percent of account with the dollar contribution", qgpkDC, rpmPercentOfAct, sssmRetireAge,
         [](TQGVisibilityInput&, TQGPersonInput& p) { p.PreTax.ContribMethod = radmDollar; },
         {"liActPayoutPercent", "liDCPreTaxElectiveDollar"},
         {"liAnnuityReduceMethod", "liDCPreTaxElectivePercent", "lgDCPreTaxMaxContrib", "liPayoutAssetAlloc"},
         {{"liActPayoutROR", "Rate of Return"}, {"liActPayoutPercent", "Payout Percent"}}},
        {"DC market responsive", qgpkDC, rpmMarketResponsive, sssmRetireAge, nullptr,
         {"liPayoutAssetAlloc", "liPayoutTimeHorz", "liActPayoutPercent"},
         {"lgMarketResponseNote", "liActPreTaxPayoutDollar"},
         {{"liActPayoutPercent", "Initial Payout Percent"}}},
        {"DC with Roth, flat dollars: both dollar rows", qgpkDCRoth, rpmDollarFlat, sssmRetireAge, nullptr,
         {"lgDCRothAct", "liDCRothActBalance", "liDCRothElectivePercent", "liActPreTaxPayoutDollar",
          "liActRothPayoutDollar"},
         {"liActPayoutPercent"},
         {{"liActPreTaxPayoutDollar", "Pre-Tax Monthly Distribution Value"},
          {"liActRothPayoutDollar", "Roth Monthly Distribution Value"},
          {"liDCRothElectivePercent", "Roth Contribution"},
          {"liDCRothActBalance", "Roth Account Balance"}}},
        {"DC without Roth, COLA dollars: one dollar row", qgpkDC, rpmDollarCOLA, sssmRetireAge, nullptr,
         {"liActPreTaxPayoutDollar"},
         {"liActRothPayoutDollar", "lgDCRothAct"},
         {{"liActPreTaxPayoutDollar", "Monthly Distribution Value"}}},
        {"DC with Roth and a future pre-tax change: bordered, no prefixes", qgpkDCRoth, rpmAsNeeded, sssmRetireAge,
         [](TQGVisibilityInput&, TQGPersonInput& p) {
             // Adds the future rows for the pre-tax part only; the Roth part is unchanged and gets
             // none. The captions lose their "Pre-Tax" and "Roth" prefixes because borders now
             // tell the groups apart, and the current and future contributions are named as such.
             p.PreTax.ChangeContrib = true;
             p.PreTax.NewContribMethod = radmDollar;
         },
         {"liDCPreTaxYearsBeforeChange", "liDCNewPreTaxElectiveDollar", "liDCPreTaxElectivePercent"},
         {"liDCNewPreTaxElectivePercent", "lgDCNewPreTaxMaxContrib", "liDCRothYearsBeforeChange"},
         {{"liDCPreTaxActBalance", "Account Balance"},
          {"liDCPreTaxElectivePercent", "Current Elective Contribution"},
          {"liDCNewPreTaxElectiveDollar", "Future Elective Contribution"},
          {"liDCRothActBalance", "Account Balance"},
          {"liDCRothElectivePercent", "Elective Contribution"}}},
        {"DC increase by value, limited by a maximum increase of 0", qgpkDC, rpmAsNeeded, sssmRetireAge,
         [](TQGVisibilityInput&, TQGPersonInput& p) {
             // The contribution is a percentage by default, so an increase by value shows the
             // percent row and not the dollar one. The limit rows follow the same unit.
             p.PreTax.IncMethod = sadimIncContribValue;
             // The maximum increase itself is left unset. Its row must show all the same, or the
             // user could not enter the missing limit.
             p.PreTax.IncLimitMethod = saditMaxIncrease;
             p.PreTax.HasMaxContrib = true;
             p.PreTax.MaxPercent = 10;
         },
         {"lgDCPreTaxContribIncrease", "liDCPreTaxContribIncPercent", "liDCPreTaxContribIncMaxIncPercent",
          "liDCPreTaxContribIncMaxPercent"},
         {"liDCPreTaxContribIncDollar", "liDCPreTaxContribIncPercentage", "liDCPreTaxContribIncYears",
          "liDCPreTaxContribIncMaxIncDollar", "liDCPreTaxContribIncMaxDollar"},
         {}},
        {"DC maximum contribution: no increase rows", qgpkDC, rpmAsNeeded, sssmRetireAge,
         [](TQGVisibilityInput&, TQGPersonInput& p) {
             p.PreTax.ContribMethod = radmMaximum;
             p.PreTax.ChangeContrib = true;
             p.PreTax.NewContribMethod = radmMaximum;
             // An increase is set but must not show: there is nothing to raise when the
             // contribution is already the maximum, now and in the future.
             p.PreTax.IncMethod = sadimIncContribPercent;
         },
         {"lgDCPreTaxMaxContrib", "lgDCNewPreTaxMaxContrib"},
         {"lgDCPreTaxContribIncrease", "liDCPreTaxContribIncPercentage", "liDCPreTaxElectivePercent"},
         {}},
        {"risk profile hides the payout method and rates", qgpkDC, rpmAnnuitize, sssmRetireAge,
         [](TQGVisibilityInput& v, TQGPersonInput&) { v.UseRiskProfile = true; },
         {"lgActPayout"},
         {"liActPayoutMethod", "liActPayoutROR", "liDCPreRetireROR", "liAnnuityReduceMethod"},
         {}},
        {"DC payout start by the owner's age", qgpkDC, rpmAsNeeded, sssmRetireAge,
         [](TQGVisibilityInput&, TQGPersonInput& p) {
             p.DCShowPayoutStartMethod = true;
             // A start by age is entered in the value row, so the date row is hidden.
             p.DistStartMethod = sdsmOwnersAge;
         },
         {"liActPayoutStartMethod", "liActPayoutStartValue"},
         {"liActPayoutStartDate"},
         {}},
        {"DB payout start needs \"Use for Retirement Income\"", qgpkDB, rpmAsNeeded, sssmRetireAge,
         [](TQGVisibilityInput& v, TQGPersonInput& p) {
             // Asks for the start rows and the next line picks a date, yet both rows stay hidden
             // because DBCashActAsIncome is not set.
             v.AlwaysShowCashActPayoutStartMethod = true;
             p.DistStartMethod = sdsmDate;
         },
         {"lgbRetirePlanConfig"},
         {"liActPayoutStartMethod", "liActPayoutStartDate"},
         {}},
    };
    return cases;
}
}   // namespace

TEST(QGPersonVisibility, RowsAndCaptionsFollowThePlanPayoutAndSocialSecurity)
{
    for (const Case& c : Cases())
    {
        SCOPED_TRACE(c.Name);
        TQGPersonInput input;
        input.PayoutMethod = c.Payout;
        input.SSStartMethod = c.SS;
        TQGVisibilityInput in;
        in.Plan = Plan(c.Kind);
        // A case may have a null setup, and calling an empty std::function throws.
        if (c.Setup)
            c.Setup(in, input);
        // Only the address is stored, so it makes no difference that the setup has already run;
        // what matters is that the input outlives the call below.
        in.Input = &input;
        const TQGPersonVisibility vis = QGPersonVisibility(in);
        for (const char* item : c.Shown)
            EXPECT_TRUE(vis.Visible(QString::fromLatin1(item))) << item << " should show";
        for (const char* item : c.Hidden)
            EXPECT_FALSE(vis.Visible(QString::fromLatin1(item))) << item << " should be hidden";
        // Both sides are compared as std::string so that a failure prints readable text.
        for (const auto& [item, caption] : c.Captions)
            EXPECT_EQ(vis.Caption(QString::fromStdString(item)).toStdString(), caption) << item;
    }
}

TEST(QGPersonVisibility, BordersAndErrorLookOfTheContributionGroups)
{
    TQGPersonInput input;
    input.PreTax.IncMethod = sadimIncContribValue;
    input.PreTax.IncLimitMethod = saditMaxIncrease;
    TQGVisibilityInput in;
    in.Input = &input;
    in.Plan = Plan(qgpkDCRoth);
    TQGPersonVisibility vis = QGPersonVisibility(in);
    EXPECT_TRUE(vis.Item(u"lgDCPreTax"_s)->Border);
    EXPECT_TRUE(vis.Item(u"lgDCRothAct"_s)->Border);
    // The increase is limited by a maximum that has not been entered, so its row is marked as an
    // error. With the 2 set below the mark goes away.
    EXPECT_TRUE(vis.Item(u"liDCPreTaxContribIncMaxIncPercent"_s)->ErrorLook);
    input.PreTax.MaxIncPercent = 2;
    // The changed input is reached through the pointer, but the look is fixed in the result, so it
    // must be asked for again.
    vis = QGPersonVisibility(in);
    EXPECT_FALSE(vis.Item(u"liDCPreTaxContribIncMaxIncPercent"_s)->ErrorLook);
    // Without a Roth account there are no borders, whatever is set.
    in.Plan = Plan(qgpkDC);
    vis = QGPersonVisibility(in);
    EXPECT_FALSE(vis.Item(u"lgDCPreTax"_s)->Border);
}

TEST(QGPersonVisibility, PayoutRateEditorFollowsTheMethodAndLowersTheRate)
{
    TQGPersonInput input;
    input.PayoutMethod = rpmAnnuitize;
    input.PayoutRate = 40;
    TQGVisibilityInput in;
    in.Input = &input;
    in.Plan = Plan(qgpkDC);
    TQGPersonVisibility vis = QGPersonVisibility(in);
    EXPECT_EQ(vis.PayoutRateEditor.Format, u"$,0.00"_s);
    EXPECT_EQ(vis.PayoutRateEditor.Max, 50);
    // The limits come from the visibility result, so that must belong to the current payout
    // method. With the annuity maximum of 50, the rate of 40 stays.
    QGApplyEditorLimits(input, vis, in);
    EXPECT_EQ(input.PayoutRate, 40);

    input.PayoutMethod = rpmPercentOfAct;
    input.PayoutPercent = 150;
    // Must come before the limits are applied. The older result still carries the dollar range and
    // would let 40 stand as a percentage.
    vis = QGPersonVisibility(in);
    EXPECT_EQ(vis.PayoutRateEditor.Format, u",0.0000%;(,0.0000%)"_s);
    EXPECT_EQ(vis.PayoutRateEditor.Decimals, 4);
    QGApplyEditorLimits(input, vis, in);
    // The rate drops from 40 to 12, the top of the percentage range for this method, and the
    // payout percent from 150 to 100.
    EXPECT_EQ(input.PayoutRate, 12);
    EXPECT_EQ(input.PayoutPercent, 100);
}

TEST(QGPersonVisibility, EmployeeClassFallsBackToTheLowestRate)
{
    TQGPersonInput input;
    // A class that is not in the plan's list, as when a stored class no longer exists there.
    input.ProfitSharingClassTSA = u"Gone"_s;
    TQGVisibilityInput in;
    in.Input = &input;
    in.Plan = Plan(qgpkDC);
    // The lowest rate stands in the middle of the list, so taking the first or the last class
    // would fail the test.
    in.Plan.EmployeeClasses = {{u"Staff"_s, 4}, {u"Interns"_s, 1}, {u"Partners"_s, 9}};
    TQGPersonVisibility vis = QGPersonVisibility(in);
    EXPECT_TRUE(vis.Visible(u"liDCEEProfitSharingClass"_s));
    EXPECT_EQ(vis.EmployeeClass, u"Interns"_s);
    // A class the plan does have is kept, even though its rate of 9 is the highest.
    input.ProfitSharingClassTSA = u"Partners"_s;
    EXPECT_EQ(QGPersonVisibility(in).EmployeeClass, u"Partners"_s);
}

TEST(QGPersonVisibility, MandatoryContributionNote)
{
    TQGPersonInput input;
    TQGVisibilityInput in;
    in.Input = &input;
    in.Plan = Plan(qgpkDC);
    in.Plan.EEContribMandatory = true;
    // The note shows the rate with just the decimals it needs: 5.25 gives "5.25%", and the 6 below
    // gives "6%".
    in.Plan.MandatoryRate = 5.25;
    const TQGPersonVisibility vis = QGPersonVisibility(in);
    EXPECT_TRUE(vis.Visible(u"lliDCEEMandaotryContrib"_s));
    EXPECT_EQ(vis.Caption(u"lliDCEEMandaotryContrib"_s),
              u"Note: Participant makes a mandatory contribution of 5.25% of gross pay."_s);
    EXPECT_EQ(QGMandatoryContribNote(6), u"Note: Participant makes a mandatory contribution of 6% of gross pay."_s);
}

TEST(QGPersonVisibility, SocialSecurityStartMethodsOfClientAndSpouse)
{
    // The first argument tells the client from the spouse, the second is the number of models. The
    // spouse gets four methods even with three models, and so does the client with none; the fifth
    // needs both a client and a model.
    EXPECT_EQ(QGSocialSecurityStartMethods(false, 3).size(), 4u);
    EXPECT_EQ(QGSocialSecurityStartMethods(true, 0).size(), 4u);
    const auto client = QGSocialSecurityStartMethods(true, 2);
    // Ends the test on a wrong size, because the next line reads the last entry.
    ASSERT_EQ(client.size(), 5u);
    EXPECT_EQ(client.back().second, u"Orrivan Social Security Models"_s);
    // A stored scenario method is kept only where the list would offer it; otherwise it falls back
    // to the retirement age. Other methods, such as a manual age, do not depend on the models and
    // stay.
    EXPECT_EQ(QGKeptStartMethod(sssmScenario, true, 0), sssmRetireAge);
    EXPECT_EQ(QGKeptStartMethod(sssmScenario, false, 5), sssmRetireAge);
    EXPECT_EQ(QGKeptStartMethod(sssmScenario, true, 1), sssmScenario);
    EXPECT_EQ(QGKeptStartMethod(sssmManualAge, true, 0), sssmManualAge);
}

TEST(QGPersonVisibility, ChosenPayoutMethodReplacement)
{
    struct Row
    {
        // An integer and not the enum, so that a stored number outside the known methods, such as
        // 99, can be tried.
        int Stored;
        TRetirePayoutMethodSet Available;
        TRetirePayoutMethod Default;
        TRetirePayoutMethod Expected;
        bool Replaced;
    };
    // An available stored method is kept; otherwise the default is taken if it is available. In
    // the third row it is not, and rpmAsNeeded is chosen; in the fourth neither is, and
    // rpmPercentOfAct is. In the fifth row rpmTSPAnnuity is replaced though it is in the set, and
    // the default is returned without being in it.
    const std::vector<Row> rows{
        {rpmInterest, {rpmInterest, rpmAsNeeded}, rpmAsNeeded, rpmInterest, false},
        {rpmAnnuitize, {rpmInterest, rpmAsNeeded}, rpmInterest, rpmInterest, true},
        {rpmAnnuitize, {rpmInterest, rpmAsNeeded}, rpmPercentOfAct, rpmAsNeeded, true},
        {rpmAnnuitize, {rpmDollarFlat, rpmPercentOfAct}, rpmInterest, rpmPercentOfAct, true},
        {rpmTSPAnnuity, {rpmTSPAnnuity}, rpmInterest, rpmInterest, true},
        {99, {rpmInterest}, rpmAsNeeded, rpmInterest, true},
    };
    for (const Row& r : rows)
    {
        bool replaced = false;
        EXPECT_EQ(QGChosenPayoutMethod(r.Stored, r.Available, r.Default, &replaced), r.Expected) << r.Stored;
        EXPECT_EQ(replaced, r.Replaced) << r.Stored;
    }
}

TEST(QGPersonVisibility, HouseholdRowsFollowInflationNeedAndSpouse)
{
    struct Row
    {
        // Chooses between one inflation rate and the group with two; the need rows do not depend
        // on it.
        bool Single;
        bool Spouse;
        TRetireIncomeTaxNeutralMethod Method;
        std::vector<const char*> Shown;
        std::vector<const char*> Hidden;
        const char* NeedItem;
        const char* NeedCaption;
    };
    // With a spouse the amount needed is asked for the household in one row, so the first person's
    // own dollar and percent rows are both hidden. Without one, the need method picks which of
    // those two shows. The caption is checked on the row that is visible.
    const std::vector<Row> rows{
        {false, false, ritnmPercent, {"lgInflation2Rates", "lciRetireNeed1Percent"},
         {"lciInflation1Rate", "lciRetireNeed1Dollar", "lciRetireNeedBoth", "lgSpouse"}, "lciRetireNeed1Percent",
         "Percent of Income Needed in Retirement"},
        {true, false, ritnmDollar, {"lciInflation1Rate", "lciRetireNeed1Dollar"},
         {"lgInflation2Rates", "lciRetireNeed1Percent", "lciRetireNeedBoth"}, "lciRetireNeed1Dollar",
         "Monthly Income Needed in Retirement in Today's Dollars"},
        {false, true, ritnmDollar, {"lciRetireNeedBoth", "lgSpouse"},
         {"lciRetireNeed1Percent", "lciRetireNeed1Dollar", "lgAvgTaxRate", "liMasterGlidePath", "liRiskProfile"},
         "lciRetireNeedBoth", "Monthly Retirement Income Needed in Today's Dollars"},
    };
    for (const Row& r : rows)
    {
        TQGHouseholdInput household;
        household.IncludeSpouse = r.Spouse;
        household.NeedMethod = r.Method;
        const TQGPersonVisibility vis = QGHouseholdVisibility(household, r.Single);
        for (const char* item : r.Shown)
            EXPECT_TRUE(vis.Visible(QString::fromLatin1(item))) << item;
        for (const char* item : r.Hidden)
            EXPECT_FALSE(vis.Visible(QString::fromLatin1(item))) << item;
        EXPECT_EQ(vis.Caption(QString::fromLatin1(r.NeedItem)).toStdString(), r.NeedCaption);
        // Client and spouse are put on tabs only when there is a spouse to switch to.
        EXPECT_EQ(vis.Item(u"lgClientSpouse"_s)->Tabbed, r.Spouse);
    }
}
