// The decisions of the input column: what shows for a paycheck and its
// employer, the Form W-4 inputs, the date-of-employment range, the employer
// the box shows, the employee class and the input errors.
#include "paycalc/PayDataInputLogic.h"

#include "EmployerTestSupport.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "plans/PensionPlanLookup.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/ERProfitSharing.h"
#include "plans/model/PensionPlan.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the free functions that decide what the input column shows, offers and accepts. The
// fixture holds one employer and one paycheck; a test changes the employer's hidden fields or
// plans and then asks the functions again, most often through the paycheck once it is attached.
// Whether a pension plan needs the date of employment is passed in as a function, so tests can
// answer it with a stub, a lambda or the real catalogue lookup.
class PayDataInputLogic : public EmployerTestBase
{
protected:
    void SetUp() override
    {
        EmployerTestBase::SetUp();
        // The advanced editor shows every line the hidden fields do not hide.
        Employer.SetEditorMode(eemAdvanced);
        // These two fund types are what the captions are later checked against: 403(b) and 457(b),
        // where a paycheck without an employer falls back to 401(k).
        Employer.TSA().SetFundTypeID(T403bFund::ClassRef()->ID());
        Employer.Four57().SetFundTypeID(T457Fund::ClassRef()->ID());
    }
    void TearDown() override
    {
        // The paycheck points at the fixture's employer, so it lets go of it before the base class
        // tears down. For a test that attached none this sets null again.
        Pay.SetEmployer(nullptr);
        EmployerTestBase::TearDown();
    }
    // Answers no for every plan ID, so a pension plan can't be the reason a date of employment is
    // asked for.
    static bool NoPensionDOE(int) { return false; }

    // Declared before the paycheck, so it is destroyed after it.
    TEmployer Employer;
    TPaycheck Pay;
};

TEST_F(PayDataInputLogic, WithoutAnEmployerOnlyTheEmployerBoxIsLeft)
{
    const TPayDataVisibility v = PayDataVisibility(Pay, NoPensionDOE);
    EXPECT_FALSE(v.DOBEnabled);
    EXPECT_FALSE(v.IncomeEnabled);
    for (bool shown : {v.ShowDOE, v.ShowAddIncome, v.ShowSummerPay, v.ShowSec125, v.ShowPreTaxGroup,
                       v.ShowRetireHeader, v.ShowTSADollar, v.ShowTSAPercent, v.Show457Dollar, v.ShowPensionDollar,
                       v.ShowStateGroup, v.ShowLocalTaxes, v.ShowAfterTax})
        EXPECT_FALSE(shown);
    EXPECT_EQ(v.RothCount, 0);
    EXPECT_EQ(v.TSACaption, u"401(k)"_s);
    // The third argument alone turns the inputs off here; FederalW4Inputs passes true for it and
    // expects them enabled, with this same option among its cases.
    EXPECT_FALSE(FedW4Prompts(pfpwPrompt, false, false).Enabled);

    QStringList errors;
    // The date is 0 here as well, yet the missing employer is the one error listed, because the
    // date isn't shown.
    EXPECT_FALSE(PayDataValid(false, false, 0, &errors));
    EXPECT_EQ(errors, QStringList{u"Employer File not selected"_s});
    // The error list is optional: with null the result is still false.
    EXPECT_FALSE(PayDataValid(false, false, 0, nullptr));
}

TEST_F(PayDataInputLogic, EmployerHiddenFieldsDecideTheSections)
{
    Pay.SetEmployer(&Employer);
    TPayDataVisibility v = PayDataVisibility(Pay, NoPensionDOE);
    EXPECT_TRUE(v.DOBEnabled && v.IncomeEnabled);
    EXPECT_TRUE(v.ShowAddIncome && v.ShowSummerPay && v.ShowSec125 && v.ShowStateGroup && v.ShowAfterTax);
    EXPECT_EQ(v.TSACaption, u"403(b)"_s);
    EXPECT_EQ(v.Four57Caption, u"457(b)"_s);
    // The plans' dollar editors by their default method.
    EXPECT_EQ(v.ShowTSADollar, Pay.TSAContribMethod() == ecmDollar);
    EXPECT_EQ(v.ShowTSAPercent, Pay.TSAContribMethod() == ecmPercent);

    // A reference into the employer the paycheck already points to, so the next PayDataVisibility
    // call sees the changes without attaching it again.
    TERHiddenFields& h = Employer.HiddenFields();
    h.SetHideAddIncome(true);
    h.SetHideSec125(true);
    h.SetHide457(true);
    h.SetHideStateTaxes(true);
    h.SetHideAfterTax(true);
    v = PayDataVisibility(Pay, NoPensionDOE);
    EXPECT_FALSE(v.ShowAddIncome);
    EXPECT_FALSE(v.ShowSec125);
    EXPECT_FALSE(v.Show457Dollar || v.Show457Percent);
    EXPECT_FALSE(v.ShowStateGroup);
    EXPECT_FALSE(v.ShowAfterTax);
    // Summer pay was not hidden above, so it must stay: each flag hides its own section and no
    // other.
    EXPECT_TRUE(v.ShowSummerPay);
}

TEST_F(PayDataInputLogic, RothHeadingCountsTheShownAccounts)
{
    Pay.SetEmployer(&Employer);
    struct Case
    {
        bool HideTSARoth;
        bool Hide457Roth;
        int Count;
        QString Header;
    };
    const Case cases[] = {
        {false, false, 2, u"Roth Accounts"_s},
        {true, false, 1, u"Roth"_s},
        {false, true, 1, u"Roth"_s},
    };
    for (const Case& c : cases)
    {
        // Both flags are set on every pass, since the employer keeps the values of the case
        // before.
        Employer.HiddenFields().SetHideTSARoth(c.HideTSARoth);
        Employer.HiddenFields().SetHide457Roth(c.Hide457Roth);
        const TPayDataVisibility v = PayDataVisibility(Pay, NoPensionDOE);
        // Counted from the employer itself, so a fixture plan without Roth support stops the test
        // here instead of looking like a wrong heading.
        const int shown = (Employer.ShowTSARoth() ? 1 : 0) + (Employer.Show457Roth() ? 1 : 0);
        ASSERT_EQ(shown, c.Count) << "the fixture's plans support Roth";
        EXPECT_EQ(v.RothCount, c.Count);
        EXPECT_EQ(v.RothHeader, c.Header);
        if (!c.HideTSARoth)
            EXPECT_EQ(v.TSARothCaption, u"403(b) Roth:"_s);
    }
}

TEST_F(PayDataInputLogic, FederalW4Inputs)
{
    struct Case
    {
        const char* Label;
        TPaycheckFedPre2020W4 Option;
        bool Ticked;
        bool ShowBox;
        bool Current;
    };
    // The tick counts only when the option is to prompt. The last row is ticked and still uses the
    // current form, because a fixed option overrides it.
    const Case cases[] = {
        {"prompt, unticked", pfpwPrompt, false, true, true},
        {"prompt, ticked", pfpwPrompt, true, true, false},
        {"always the earlier form", pfpwPre2020, false, false, false},
        {"always the current form", pfpwPost2019, true, false, true},
    };
    for (const Case& c : cases)
    {
        const TFedW4Prompts p = FedW4Prompts(c.Option, c.Ticked, true);
        EXPECT_EQ(p.ShowPre2020Box, c.ShowBox) << c.Label;
        EXPECT_EQ(p.UsesCurrentW4, c.Current) << c.Label;
        EXPECT_EQ(p.ShowMultipleJobs, c.Current) << c.Label;
        EXPECT_EQ(p.ShowAddDeduct, c.Current) << c.Label;
        EXPECT_EQ(p.ShowAllowances, !c.Current) << c.Label;
        EXPECT_TRUE(p.Enabled) << c.Label;
    }

    const QStringList statuses{u"Single"_s, u"Head of Household"_s, u"Married"_s, u"Head Two"_s};
    QStringList list = statuses;
    PreprocessFedStatusList(list, 2026, true);
    EXPECT_EQ(list, (QStringList{u"Single"_s, u"Head of Household"_s, u"Married"_s}));
    // The last status is dropped only for 2026 together with the tick; either one alone leaves the
    // list whole.
    for (auto [id, ticked] : {std::pair{2026, false}, std::pair{809, true}})
    {
        // The call edits the list in place, so each pass starts from a fresh copy.
        list = statuses;
        PreprocessFedStatusList(list, id, ticked);
        EXPECT_EQ(list, statuses) << id << ticked;
    }
}

TEST_F(PayDataInputLogic, DateOfEmploymentRange)
{
    const TDateTime dob = EncodeDate(1970, 3, 1);
    TDateTime low = 0;
    TDateTime high = 0;
    // The range runs from the 15th to the 90th birthday: born 1 March 1970 gives 1 March 1985 to 1
    // March 2060.
    DOERange(dob, low, high);
    EXPECT_EQ(low, EncodeDate(1985, 3, 1));
    EXPECT_EQ(high, EncodeDate(2060, 3, 1));
    struct Case
    {
        TDateTime Entered;
        TDateTime Kept;
    };
    // Dates outside the range move to its nearer end. An empty date, 0, stays 0 and isn't raised
    // to 1985, so validation can still report it as missing.
    const Case cases[] = {
        {EncodeDate(1980, 1, 1), EncodeDate(1985, 3, 1)},
        {EncodeDate(2070, 5, 5), EncodeDate(2060, 3, 1)},
        {EncodeDate(1995, 6, 1), EncodeDate(1995, 6, 1)},
        {0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClampDOE(c.Entered, dob), c.Kept) << c.Entered;

    // Shown but empty: an input error.
    QStringList errors;
    EXPECT_FALSE(PayDataValid(true, true, 0, &errors));
    EXPECT_EQ(errors, QStringList{u"A valid Date of Employment is required"_s});
    EXPECT_TRUE(PayDataValid(true, true, EncodeDate(1995, 6, 1), &errors));
    // A date that isn't shown may be empty.
    EXPECT_TRUE(PayDataValid(true, false, 0, nullptr));
}

TEST_F(PayDataInputLogic, DOEShownForPlansCountingService)
{
    EXPECT_FALSE(EmployerRequiresDOE(nullptr, NoPensionDOE));
    EXPECT_FALSE(EmployerRequiresDOE(&Employer, NoPensionDOE));
    Employer.SetPensionPlan_ID(31);
    const TPensionNeedsDOE needs31 = [](int aID) { return aID == 31; };
    EXPECT_TRUE(EmployerRequiresDOE(&Employer, needs31));
    // Hiding the pension wins even though plan 31 still asks for the date.
    Employer.HiddenFields().SetHidePension(true);
    EXPECT_FALSE(EmployerRequiresDOE(&Employer, needs31));
}

TEST_F(PayDataInputLogic, TheCatalogueSaysWhichPensionPlanNeedsTheDateOfEmployment)
{
    auto lookup = std::make_unique<TPensionPlanMapLookup>();
    // A plan open only to those employed from a date on asks for the date;
    // one without service or date limits does not.
    auto dated = std::make_unique<TDCPlan>();
    dated->SetDOEStarting(37073);   // 1 July 2001
    lookup->Plans[7001] = std::move(dated);
    lookup->Plans[7002] = std::make_unique<TDCPlan>();
    // The catalogue is shared beyond this fixture, so the previous one is kept and put back on the
    // last line. An ASSERT in between would return early and skip that.
    std::unique_ptr<IPensionPlanLookup> before = SetPensionPlanLookup(std::move(lookup));
    const struct
    {
        // An ID the catalogue doesn't hold, and 0 for no plan, both count as not needing the date.
        int ID;
        bool Needs;
    } cases[] = {{7001, true}, {7002, false}, {9999, false}, {0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(CataloguePensionNeedsDOE(c.ID), c.Needs) << c.ID;
    Employer.SetPensionPlan_ID(7001);
    EXPECT_TRUE(EmployerRequiresDOE(&Employer, CataloguePensionNeedsDOE));
    Employer.SetPensionPlan_ID(7002);
    EXPECT_FALSE(EmployerRequiresDOE(&Employer, CataloguePensionNeedsDOE));
    SetPensionPlanLookup(nullptr);
    Employer.SetPensionPlan_ID(7001);
    EXPECT_FALSE(EmployerRequiresDOE(&Employer, CataloguePensionNeedsDOE)) << "no catalogue, no plan";
    SetPensionPlanLookup(std::move(before));
}

TEST_F(PayDataInputLogic, EmployerTheBoxShows)
{
    const QList<int> listed{4, 7, 9};
    struct Case
    {
        const char* Label;
        int ID;
        bool UseDefault;
        int Default;
        QList<int> Listed;
        int Shown;
    };
    // The order is the paycheck's own employer, then the default, then the first listed. The last
    // two apply only with the default setting on, and 0 means no employer.
    const Case cases[] = {
        {"listed", 7, true, 9, listed, 7},
        {"not listed: the default", 5, true, 9, listed, 9},
        {"default not listed either: the first", 5, true, 12, listed, 4},
        {"without the default setting: none", 5, false, 9, listed, 0},
        {"nothing listed", 5, true, 9, {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidEmployerID(c.ID, c.Listed, c.UseDefault, c.Default), c.Shown) << c.Label;
}

TEST_F(PayDataInputLogic, EmployeeClassFallsBackToTheLowestRate)
{
    TDCPlan& plan = AddCustomPlan(21, T401kFund::ClassRef(), u"County Plan"_s);
    TDCProfitSharing* sharing = plan.ERContrib().ProfitSharing();
    ASSERT_NE(sharing, nullptr);
    sharing->SetMethod(epsmEmployeeClass);
    sharing->EmployeeClasses()->Add(u"Faculty"_s, 6);
    sharing->EmployeeClasses()->Add(u"Staff"_s, 3);
    sharing->EmployeeClasses()->Add(u"Admin"_s, 4);
    TERRetSysContrib& tsa = Employer.TSA();
    tsa.SetFundTypeID(CustomFundID());
    // Points the employer at the plan filled in above, so its three classes are reached through
    // the contribution record.
    tsa.SetCustomPlanID(21);
    ASSERT_NE(tsa.DCPlan(), nullptr);

    // The match ignores case and returns the plan's own spelling.
    TEmployeeClassChoice c = EmployeeClassChoice(&tsa, u"faculty"_s);
    EXPECT_EQ(c.Classes, (QStringList{u"Faculty"_s, u"Staff"_s, u"Admin"_s}));
    EXPECT_EQ(c.Chosen, u"Faculty"_s);
    // No class matches, so the lowest of 6, 3 and 4 is chosen. Staff stands in the middle, so
    // picking the first or last entry would fail.
    c = EmployeeClassChoice(&tsa, u"Retired"_s);
    EXPECT_EQ(c.Chosen, u"Staff"_s);
    Pay.SetEmployer(&Employer);
    EXPECT_TRUE(PayDataVisibility(Pay, NoPensionDOE).ShowTSAClasses);

    // A plan without classes offers none.
    EXPECT_TRUE(EmployeeClassChoice(&Employer.Four57(), u"Staff"_s).Classes.isEmpty());
    EXPECT_FALSE(PayDataVisibility(Pay, NoPensionDOE).Show457Classes);
}

}   // namespace
