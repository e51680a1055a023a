// The employer model: schedules, the taxable check count, hidden fields in
// the two editor modes, change notification, the rates in use, the plan
// tests and Assign.
#include "EmployerTestSupport.h"

#include "core/EmployerSetup.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "paycheck/Employer.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class EmployerModelTest : public EmployerTestBase
{
protected:
    static TEmployerSetup& Settings()
    {
        auto* setup = GetConfigAs<TEmployerSetup>(u"Employer"_s);
        EXPECT_NE(setup, nullptr);
        return *setup;
    }
};

TEST(EmployerSchedules, OnlyAnUpperCaseFMarksACheckInactive)
{
    struct
    {
        const char16_t* Schedule;
        int Check;
        bool Active;
    } const cases[] = {
        {u"TTFT", 1, true}, {u"TTFT", 3, false}, {u"TTFT", 4, true}, {u"TTFT", 5, true}, {u"TTFT", 26, true},
        {u"TTfT", 3, true}, {u"TTXT", 3, true},  {u"", 1, true},     {u"F", 1, false},   {u"F", 0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsScheduleCheckActive(c.Check, QString::fromUtf16(c.Schedule)), c.Active)
            << QString::fromUtf16(c.Schedule).toStdString() << " check " << c.Check;

    const struct
    {
        const char16_t* Schedule;
        int Count;
        int Active;
    } counts[] = {{u"TTFT", 26, 25}, {u"TTfT", 26, 26}, {u"", 26, 26}, {u"FFFF", 3, 0}, {u"TTFT", 0, 0}};
    for (const auto& c : counts)
        EXPECT_EQ(CountScheduleActiveChecks(c.Count, QString::fromUtf16(c.Schedule)), c.Active)
            << QString::fromUtf16(c.Schedule).toStdString();
}

TEST_F(EmployerModelTest, ScheduleCountsAndAdditionalPayChecksFollowPayPerYear)
{
    TEmployer employer;
    employer.SetPayPerYear(6);
    employer.SetSchedule125(u"TTFT"_s);
    employer.SetScheduleAddIncome(u"FTFTFF"_s);
    employer.SetSchedulePension(u"FFFFFFFF"_s);
    EXPECT_EQ(employer.CountActiveSec125(), 5);
    EXPECT_EQ(employer.CountActiveAddIncome(), 2);
    EXPECT_EQ(employer.CountActivePension(), 0);
    EXPECT_FALSE(employer.GetSec125CheckActive(3));
    EXPECT_FALSE(employer.GetPensionCheckActive(7));

    TIntegerList checks;
    checks.Add(99);
    employer.GetAddIncomeChecks(checks);
    ASSERT_EQ(checks.Count(), 2);
    EXPECT_EQ(checks[0], 2);
    EXPECT_EQ(checks[1], 4);

    employer.SetPayPerYear(0);
    employer.GetAddIncomeChecks(checks);
    EXPECT_EQ(checks.Count(), 0);
    EXPECT_EQ(employer.CountActiveSec125(), 0);
}

TEST_F(EmployerModelTest, TaxableCheckCountFollowsTheWithholdingTable)
{
    const int expected[][2] = {{wtWeekly, 52},  {wtBiWeekly, 26}, {wtSemiMonthly, 24}, {wtQuadWeekly, 13},
                               {wtMonthly, 12}, {wtAnnual, 1},    {wtCustom, 27}};
    TEmployer employer;
    employer.SetPayPerYear(27);
    for (const auto& e : expected)
    {
        employer.SetWithholdingTable(static_cast<TWithholdingTable>(e[0]));
        EXPECT_EQ(employer.TaxableCheckCount(), e[1]) << e[0];
    }
}

TEST_F(EmployerModelTest, SimpleModeHidesAdvancedFieldsWhateverTheList)
{
    TEmployer employer;
    TERHiddenFields& hidden = employer.HiddenFields();
    ASSERT_EQ(employer.EditorMode(), eemSimple);
    hidden.FieldsCfg().Add(9);
    EXPECT_TRUE(hidden.HideSummerPay());   // not listed, no simple-mode field
    EXPECT_FALSE(hidden.HideFICA());       // listed, but only the advanced mode hides FICA
    EXPECT_TRUE(hidden.GetHidden(9));
    EXPECT_FALSE(hidden.HideSec125());   // a simple-mode field follows the list

    employer.SetEditorMode(eemAdvanced);
    EXPECT_FALSE(hidden.HideSummerPay());
    EXPECT_TRUE(hidden.HideFICA());
    hidden.SetHideSummerPay(true);
    EXPECT_TRUE(hidden.FieldsCfg().ValueExists(2));
    hidden.SetHideSummerPay(false);
    EXPECT_FALSE(hidden.FieldsCfg().ValueExists(2));
}

TEST_F(EmployerModelTest, NonTaxableIncomeIsHiddenByDefault)
{
    TEmployer employer;
    TERHiddenFields& hidden = employer.HiddenFields();
    employer.SetEditorMode(eemAdvanced);
    EXPECT_TRUE(hidden.HideNonTaxableIncome());
    hidden.FieldsCfg().Add(12);
    EXPECT_FALSE(hidden.HideNonTaxableIncome());
    hidden.FieldsCfg().Clear();
    hidden.SetHideNonTaxableIncome(false);
    EXPECT_TRUE(hidden.FieldsCfg().ValueExists(12));
    EXPECT_FALSE(hidden.HideNonTaxableIncome());
    hidden.SetHideNonTaxableIncome(true);
    EXPECT_FALSE(hidden.FieldsCfg().ValueExists(12));

    employer.SetEditorMode(eemSimple);
    EXPECT_TRUE(hidden.HideNonTaxableIncome());
    hidden.FieldsCfg().Add(12);
    EXPECT_TRUE(hidden.HideNonTaxableIncome());
}

TEST_F(EmployerModelTest, HiddenFieldTableAnswersAndUnknownIDsRaise)
{
    const int dependents[][2] = {{11, 4}, {4, 0}, {12, 0}, {1, 0}, {13, -1}, {0, -1}};
    for (const auto& d : dependents)
        EXPECT_EQ(GetHiddenFieldDependentID(d[0]), d[1]) << d[0];

    TEmployer employer;
    TERHiddenFields& hidden = employer.HiddenFields();
    EXPECT_TRUE(hidden.GetAllowField(3));
    EXPECT_FALSE(hidden.GetAllowField(2));
    employer.SetEditorMode(eemAdvanced);
    EXPECT_TRUE(hidden.GetAllowField(2));
    employer.SetEditorMode(eemSimple);
    try
    {
        hidden.GetAllowField(42);
        ADD_FAILURE() << "an unknown field ID was accepted";
    }
    catch (const Exception& e)
    {
        EXPECT_EQ(e.Message(), u"Unable to locate employer file info form ID: 42"_s);
    }
    EXPECT_THROW(hidden.SetHidden(0, true), Exception);
}

TEST_F(EmployerModelTest, RothFieldsFollowThePlansFundTypes)
{
    TEmployer employer;
    employer.SetEditorMode(eemAdvanced);
    TERHiddenFields& hidden = employer.HiddenFields();
    employer.TSA().SetFundTypeID(T403bFund::ClassRef()->ID());
    employer.Four57().SetFundTypeID(T457Fund::ClassRef()->ID());
    EXPECT_FALSE(hidden.HideTSARoth());
    EXPECT_FALSE(hidden.Hide457Roth());
    EXPECT_TRUE(employer.ShowTSARoth());

    employer.TSA().SetFundTypeID(TTDAFund::ClassRef()->ID());   // "Other": a 403(b) kind, takes Roth
    EXPECT_FALSE(hidden.HideTSARoth());
    employer.TSA().SetFundTypeID(TIRAFund::ClassRef()->ID());
    EXPECT_EQ(hidden.HideTSARoth(), !TIRAFund::ClassRef()->SupportsRoth());

    hidden.SetHide457(true);   // the secondary Roth depends on the secondary plan
    EXPECT_TRUE(hidden.Hide457Roth());
    EXPECT_FALSE(employer.Show457Roth());
    hidden.SetHide457(false);
    hidden.SetHide457Roth(true);
    EXPECT_TRUE(hidden.Hide457Roth());
    EXPECT_FALSE(hidden.GetHidden(4));

    // A custom plan shows its Roth part only when it keeps a Roth account.
    TDCPlan& plan = AddCustomPlan(40, T401kFund::ClassRef(), u"Plan 40"_s);
    employer.TSA().SetFundTypeID(CustomFundID());
    employer.TSA().SetCustomPlanID(40);
    EXPECT_FALSE(employer.ShowTSARoth());
    plan.SetHasRothAct(true);
    plan.EEContrib().SetAllowElective(true);
    employer.TSA().LoadCustomPlan();
    EXPECT_TRUE(employer.ShowTSARoth());
}

TEST_F(EmployerModelTest, MenuTextNamesThePlans)
{
    TEmployer employer;
    employer.TSA().SetFundTypeID(T403bFund::ClassRef()->ID());
    employer.Four57().SetFundTypeID(T457Fund::ClassRef()->ID());
    const TERHiddenFields& hidden = employer.HiddenFields();
    EXPECT_EQ(hidden.GetMenuText(u"Primary <primary> &Roth"_s), u"Primary 403(b) &Roth"_s);
    EXPECT_EQ(hidden.GetMenuText(u"<secondary> Q&ualified Roth"_s), u"457(b) Q&ualified Roth"_s);
    EXPECT_EQ(hidden.GetMenuText(u"<primary>/<primary> <Secondary>"_s), u"403(b)/<primary> <Secondary>"_s);
}

TEST_F(EmployerModelTest, SettersFireOnlyOnRealChanges)
{
    TEmployer employer;
    int changes = 0;
    employer.SetOnChanged([&] { ++changes; });
    struct
    {
        const char* Name;
        std::function<void()> Step;
        int Fires;
    } const steps[] = {
        {"FICA set", [&] { employer.SetFICARate(6.2); }, 1},
        {"FICA within 0.0001", [&] { employer.SetFICARate(6.20001); }, 0},
        {"FICA changed", [&] { employer.SetFICARate(6.3); }, 1},
        {"pension dollars set", [&] { employer.SetPensionPlanDollar(10.00); }, 1},
        {"pension dollars a half cent on", [&] { employer.SetPensionPlanDollar(10.005); }, 0},
        {"pension dollars two cents on", [&] { employer.SetPensionPlanDollar(10.02); }, 1},
        {"schedule set", [&] { employer.SetSchedule125(u"TTF"_s); }, 1},
        {"schedule in other case", [&] { employer.SetSchedule125(u"TTf"_s); }, 1},
        {"same pays a year", [&] { employer.SetPayPerYear(0); }, 0},
        {"editor mode is a plain store", [&] { employer.SetEditorMode(eemAdvanced); }, 0},
        {"summer pay active is a plain store", [&] { employer.SummerPay().SetActive(true); }, 0},
        {"summer checks", [&] { employer.SummerPay().SetNumberOfChecks(3); }, 1},
        {"summer value within tolerance", [&] { employer.SummerPay().SetSubtractValue(0.00005); }, 0},
        {"plan match", [&] { employer.TSA().SetMatchingPercent(50); }, 1},
        {"secondary plan dollars", [&] { employer.Four57().SetDollarPerPaycheck(5); }, 1},
        {"local taxes are no employer change", [&] { employer.LocalTaxes().Add()->SetValue(3); }, 0},
        {"hidden fields fire nothing", [&] { employer.HiddenFields().SetHideAddIncome(true); }, 0},
        {"contact fires nothing", [&] { employer.Contact().Name = u"Pat"_s; }, 0},
    };
    for (const auto& s : steps)
    {
        const int before = changes;
        s.Step();
        EXPECT_EQ(changes - before, s.Fires) << s.Name;
    }
}

TEST_F(EmployerModelTest, RatesInUseFollowModeAndDefaultFlag)
{
    Settings().SetUseDefaultFICAMedicareRates(false);
    Settings().SetDefaultFICARate(5.5);
    Settings().SetDefaultMedicareRate(1.25);
    TEmployer employer;
    ASSERT_EQ(employer.Settings(), &Settings());
    employer.SetFICARate(7);
    employer.SetMedicareRate(2);
    struct
    {
        TEmployerEditorMode Mode;
        bool UseDefault;
        double FICA, Medicare;
    } const cases[] = {
        {eemSimple, false, 5.5, 1.25},
        {eemAdvanced, true, 5.5, 1.25},
        {eemAdvanced, false, 7, 2},
    };
    for (const auto& c : cases)
    {
        employer.SetEditorMode(c.Mode);
        employer.SetUseDefaultFICAMedicareRates(c.UseDefault);
        EXPECT_EQ(employer.UsedFICARate(), c.FICA) << c.Mode << c.UseDefault;
        EXPECT_EQ(employer.UsedMedicareRate(), c.Medicare) << c.Mode << c.UseDefault;
    }
    Settings().SetUseDefaultFICAMedicareRates(true);
    employer.SetEditorMode(eemSimple);
    EXPECT_EQ(employer.UsedFICARate(), TEmployerSetup::BuiltInFICARate);
    employer.SetSettings(nullptr);
    EXPECT_EQ(employer.UsedMedicareRate(), TEmployerSetup::BuiltInMedicareRate);
}

TEST_F(EmployerModelTest, PlanTestsUseTheEffectiveFundTypes)
{
    AddCustomPlan(50, T457Fund::ClassRef(), u"Custom 457"_s);
    AddCustomPlan(51, T403b7Fund::ClassRef(), u"Custom 403(b)(7)"_s);
    struct
    {
        const char* Name;
        int TSAType, TSAPlan, Four57Type, Four57Plan;
        bool Hide457;
        bool Has403b, Has457, UsesCustom;
    } const cases[] = {
        {"403(b) and 457(b)", 0, 0, 1, 0, false, true, true, false},
        {"457(b) hidden", 2, 0, 1, 0, true, false, false, false},
        {"401(k) and 403(b) second", 2, 0, 0, 0, false, true, false, false},
        {"custom plan of a 457(b)", 10000, 50, 2, 0, false, false, true, true},
        {"custom 403(b)(7) second", 2, 0, 10000, 51, false, true, false, true},
        {"custom second but hidden", 2, 0, 10000, 51, true, false, false, false},
        {"no fund types", -1, 0, -1, 0, false, false, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TEmployer employer;
        employer.SetEditorMode(eemAdvanced);
        if (c.TSAType >= 0)
            employer.TSA().SetFundTypeID(c.TSAType);
        if (c.TSAPlan)
            employer.TSA().SetCustomPlanID(c.TSAPlan);
        if (c.Four57Type >= 0)
            employer.Four57().SetFundTypeID(c.Four57Type);
        if (c.Four57Plan)
            employer.Four57().SetCustomPlanID(c.Four57Plan);
        employer.HiddenFields().SetHide457(c.Hide457);
        EXPECT_EQ(employer.Has403b(), c.Has403b);
        EXPECT_EQ(employer.Has457(), c.Has457);
        EXPECT_EQ(employer.UsesCustomPlan(), c.UsesCustom);
    }
}

TEST_F(EmployerModelTest, RetirePlansArePreTaxWhenStateComesAfterEveryShownPlan)
{
    struct
    {
        bool AfterTSA, AfterPension, After457, HidePension, Hide457, Expected;
    } const cases[] = {
        {true, true, true, false, false, true},   {false, true, true, false, false, false},
        {true, false, true, false, false, false}, {true, false, true, true, false, true},
        {true, true, false, false, false, false}, {true, true, false, false, true, true},
    };
    for (const auto& c : cases)
    {
        TEmployer employer;
        employer.SetEditorMode(eemAdvanced);
        employer.SetStateCalcAfterTSA(c.AfterTSA);
        employer.SetStateCalcAfterPension(c.AfterPension);
        employer.SetStateCalcAfter457(c.After457);
        employer.HiddenFields().SetHidePension(c.HidePension);
        employer.HiddenFields().SetHide457(c.Hide457);
        EXPECT_EQ(employer.RetirePlansArePreTax(), c.Expected)
            << c.AfterTSA << c.AfterPension << c.After457 << c.HidePension << c.Hide457;
    }
}

TEST_F(EmployerModelTest, UsedPensionPromptDefaultsToPension)
{
    TEmployer employer;
    EXPECT_EQ(employer.UsedPensionPrompt(), u"Pension"_s);
    employer.SetPensionPlanPrompt(u"PERS"_s);
    EXPECT_EQ(employer.UsedPensionPrompt(), u"PERS"_s);
}

// Every value of the field tables, the owned parts included.
void ExpectSameEmployer(const TEmployer& a, const TEmployer& b)
{
    for (const TFieldDef& field : TEmployer::Fields())
        EXPECT_EQ(field.DisplayText(&a), field.DisplayText(&b)) << field.Name().toStdString();
    for (const TFieldDef& field : TSummerPay::Fields())
        EXPECT_EQ(field.DisplayText(&a.SummerPay()), field.DisplayText(&b.SummerPay())) << field.Name().toStdString();
    for (const TFieldDef& field : TERContactInfo::Fields())
        EXPECT_EQ(field.DisplayText(&a.Contact()), field.DisplayText(&b.Contact())) << field.Name().toStdString();
    for (const TERRetirePlanType plan : {eptTSA, ept457})
        for (const TFieldDef& field : TERRetSysContrib::Fields())
            EXPECT_EQ(field.DisplayText(&a.GetAct(plan)), field.DisplayText(&b.GetAct(plan)))
                << plan << field.Name().toStdString();
    EXPECT_EQ(a.HiddenFields().FieldsCfg().ToAnArray(), b.HiddenFields().FieldsCfg().ToAnArray());
    ASSERT_EQ(a.LocalTaxes().Count(), b.LocalTaxes().Count());
    for (int i = 0; i < a.LocalTaxes().Count(); ++i)
        for (const TFieldDef& field : TEmployerLocalTax::Fields())
            EXPECT_EQ(field.DisplayText(a.LocalTaxes()[i]), field.DisplayText(b.LocalTaxes()[i]))
                << i << field.Name().toStdString();
    EXPECT_EQ(a.Settings(), b.Settings());
}

TEST_F(EmployerModelTest, AssignCopiesEveryValueAndNoHandler)
{
    AddCustomPlan(61, T401kFund::ClassRef(), u"Plan 61"_s);
    int sourceChanges = 0;
    TEmployer source;
    source.SetOnChanged([&] { ++sourceChanges; });
    // Every writable value of the table gets a value other than its default.
    for (const TFieldDef& field : TEmployer::Fields())
    {
        if (field.ReadOnly())
            continue;
        const TFieldValue value = field.Get(&source);
        switch (value.Kind())
        {
        case TFieldKind::Int: field.Set(&source, TFieldValue::Int(value.ToInt() + 3)); break;
        case TFieldKind::Double: field.Set(&source, TFieldValue::Double(value.ToDouble() + 1.25)); break;
        case TFieldKind::Bool: field.Set(&source, TFieldValue::Bool(!value.ToBool())); break;
        case TFieldKind::String: field.Set(&source, TFieldValue::String(field.Name() + u"!"_s)); break;
        case TFieldKind::Enum: field.Set(&source, TFieldValue::Enum(1)); break;
        default: ADD_FAILURE() << "no value for " << field.Name().toStdString();
        }
    }
    source.HiddenFields().FieldsCfg().Add(5);
    source.SummerPay().SetActive(true);
    source.SummerPay().SetSubtractValue(7.5);
    source.SummerPay().SetCalcAfterLocalTaxes(true);
    source.TSA().SetFundTypeID(CustomFundID());
    source.TSA().SetCustomPlanID(61);
    source.Four57().SetFundTypeID(T457Fund::ClassRef()->ID());
    source.Four57().SetMatchingPercent(25);
    source.LocalTaxes().Add()->SetTaxName(u"Borough"_s);
    source.Contact().City = u"Springfield"_s;
    const int changesBefore = sourceChanges;

    int targetChanges = 0;
    TEmployer target;
    target.SetOnChanged([&] { ++targetChanges; });
    target.SetSettings(nullptr);
    target.Assign(source);
    EXPECT_EQ(targetChanges, 0);
    ExpectSameEmployer(target, source);
    ASSERT_NE(target.TSA().DCPlan(), nullptr);
    EXPECT_NE(target.TSA().DCPlan(), source.TSA().DCPlan());

    // The copy reports to its own handler only.
    target.SetPayPerYear(target.PayPerYear() + 1);
    target.TSA().SetPercent(4);
    EXPECT_EQ(targetChanges, 2);
    EXPECT_EQ(sourceChanges, changesBefore);
}

TEST_F(EmployerModelTest, LoadCustomPlansSkipsAHiddenSecondaryPlan)
{
    AddCustomPlan(70, T401kFund::ClassRef(), u"Plan 70"_s);
    AddCustomPlan(71, T457Fund::ClassRef(), u"Plan 71"_s);
    TEmployer employer;
    employer.SetEditorMode(eemAdvanced);
    employer.TSA().SetFundTypeID(CustomFundID());
    employer.TSA().SetCustomPlanID(70);
    employer.Four57().SetFundTypeID(CustomFundID());
    employer.Four57().SetCustomPlanID(71);
    Plans->Add(70).DCPlanType = u"Plan 70 renamed"_s;
    Plans->Add(71).DCPlanType = u"Plan 71 renamed"_s;

    employer.HiddenFields().SetHide457(true);
    const int loads = Plans->Loads;
    employer.LoadCustomPlans();
    EXPECT_EQ(Plans->Loads, loads + 1);
    EXPECT_EQ(employer.TSA().FundName(), u"Plan 70 renamed"_s);
    EXPECT_EQ(employer.Four57().FundName(), u"Plan 71"_s);

    employer.HiddenFields().SetHide457(false);
    employer.LoadCustomPlans();
    EXPECT_EQ(employer.Four57().FundName(), u"Plan 71 renamed"_s);
}

TEST(EmployerList, GetByIDFindsTheFirstEmployerWithThatID)
{
    TEmployers employers;
    EXPECT_EQ(employers.GetByID(1), nullptr);
    TEmployer* first = employers.Add();
    first->SetEmployerID(4);
    TEmployer* second = employers.Add();
    second->SetEmployerID(9);
    employers.Add()->SetEmployerID(4);
    EXPECT_EQ(employers.GetByID(4), first);
    EXPECT_EQ(employers.GetByID(9), second);
    EXPECT_TRUE(employers.EmployerInList(9));
    EXPECT_FALSE(employers.EmployerInList(5));
    EXPECT_EQ(employers.Count(), 3);
}

}   // namespace
