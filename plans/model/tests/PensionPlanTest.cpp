// Plan definitions: the custom and federal plan rules, short names and
// clones, Assign of every part, Clear, the initialization script and what
// the plan finds in its scripts, the defined-contribution rules and the
// plan lists.
#include "plans/model/PensionPlan.h"

#include "core/types/Fields.h"
#include "plans/FundTypes.h"
#include "plans/PromptCustomDefine.h"
#include "plans/contrib/EEContrib.h"
#include "plans/contrib/ERContribDescrip.h"
#include "plans/custom/CustomCalcVariables.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/DBRetireRules.h"
#include "platform/script/ScriptObjects.h"
#include "platform/script/Scripter.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

TCustomPensionCalc* AddPlanScript(TPensionPlan& aPlan, TCustomPensionCalcTypes aHook, const QString& aText,
                                  bool aActive = true)
{
    QByteArray bytes = aText.toUtf8();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return aPlan.CustomPensionCalcs().AddCalc(aHook, aActive, &buffer);
}

TDBPlanOption* AddSurvivorOption(TDBPlan& aPlan, int aID, const QString& aName, bool aScripted = false)
{
    return aPlan.Options().Add(&aPlan, &aPlan.Options(), aID, aID, aName, nullptr, 100, 50, dbspmReducedOption, 0,
                               aScripted);
}

// Sets every writable value of a field table to something other than its
// starting value, different per row.
void FillPlanFields(const TFieldList& aFields, void* aObject)
{
    int row = 0;
    for (const TFieldDef& field : aFields)
    {
        ++row;
        if (field.ReadOnly())
            continue;
        TFieldValue value;
        switch (field.Kind())
        {
        case TFieldKind::Int: value = TFieldValue::Int(row + 2); break;
        case TFieldKind::Double: value = TFieldValue::Double(row + 0.25); break;
        case TFieldKind::Date: value = TFieldValue::Date(40000 + row); break;
        case TFieldKind::Money: value = TFieldValue::Money(Currency(row * 100)); break;
        case TFieldKind::Bool: value = TFieldValue::Bool(!field.Get(aObject).ToBool()); break;
        case TFieldKind::String: value = TFieldValue::String(u"value %1"_s.arg(row)); break;
        case TFieldKind::Enum:
            value = TFieldValue::Enum((*field.EnumNames())[field.EnumNames()->Count() - 1].Ordinal);
            break;
        default: continue;
        }
        EXPECT_TRUE(field.Set(aObject, value)) << field.Name().toStdString();
    }
}

// Every value of the table reads the same on both objects (the serial
// number and aNotCopied aside).
void ExpectSamePlanFields(const TFieldList& aFields, const void* aExpected, const void* aActual,
                          const QStringList& aNotCopied = {})
{
    for (const TFieldDef& field : aFields)
        if (field.Name() != u"CreateID"_s && !aNotCopied.contains(field.Name()))
        {
            const TFieldValue expected = field.Get(aExpected);
            const TFieldValue actual = field.Get(aActual);
            EXPECT_TRUE(actual == expected) << field.Name().toStdString() << ": " << actual.ToString().toStdString()
                                            << " instead of " << expected.ToString().toStdString();
        }
}

// ------------------------------------------------------------- plan IDs

TEST(PensionPlan, CustomPlanIDsRunFromTenMillionToJustBelowAHundredMillion)
{
    const struct
    {
        int ID;
        bool Custom;
    } cases[] = {{9999999, false}, {10000000, true},   {55555555, true},
                 {99999999, true}, {100000000, false}, {0, false}};
    for (const auto& c : cases)
        EXPECT_EQ(TPensionPlan::IsCustomPlan(c.ID), c.Custom) << c.ID;
}

TEST(PensionPlan, OnlyDefinedBenefitPlans439To441AreFederal)
{
    const struct
    {
        TPensionPlanType Type;
        int ID;
        bool Federal;
    } cases[] = {{pptDB, 438, false}, {pptDB, 439, true},  {pptDB, 440, true},   {pptDB, 441, true},
                 {pptDB, 442, false}, {pptDC, 440, false}, {pptNone, 440, false}};
    for (const auto& c : cases)
    {
        std::unique_ptr<TPensionPlan> plan;
        if (c.Type == pptDB)
            plan = std::make_unique<TDBPlan>();
        else if (c.Type == pptDC)
            plan = std::make_unique<TDCPlan>();
        else
            plan = std::make_unique<TPensionPlan>();
        plan->SetPlanID(c.ID);
        EXPECT_EQ(plan->PlanType(), c.Type);
        EXPECT_EQ(plan->IsFederalPlan(), c.Federal) << c.Type << " " << c.ID;
    }
}

// ------------------------------------------------------------- creation

TEST(PensionPlan, StartsUnnamedWithNoDateBoundsAndOwnSerialNumbers)
{
    TDBPlan first;
    TDCPlan second;
    EXPECT_EQ(first.PlanName(), u"(None)"_s);
    EXPECT_EQ(first.PlanShortName(), u"(None)"_s);
    EXPECT_EQ(first.DOEStarting(), -1);
    EXPECT_EQ(first.DOEEnding(), -1);
    EXPECT_FALSE(first.AllowCustomNaming());
    EXPECT_EQ(first.YOSMethod(), pymStandard);
    EXPECT_EQ(first.Custom().StorageSection, u"CustomPensionForm"_s);
    EXPECT_TRUE(first.DeferredRetire().ScriptAllows);
    EXPECT_TRUE(second.PreTaxAllowsLoans);
    EXPECT_TRUE(second.RothAllowsLoans);
    EXPECT_EQ(second.CreateID(), first.CreateID() + 1);
    std::unique_ptr<TPensionPlan> clone = first.CreateClone();
    EXPECT_GT(clone->CreateID(), second.CreateID());
}

TEST(PensionPlan, EmptyShortNameReadsAsThePlanNameAndACloneKeepsThatName)
{
    TDBPlan plan;
    plan.SetPlanName(u"County Employees' Retirement System"_s);
    EXPECT_EQ(plan.PlanShortName(), plan.PlanName());
    std::unique_ptr<TPensionPlan> clone = plan.CreateClone();
    clone->SetPlanName(u"Renamed"_s);
    EXPECT_EQ(clone->PlanShortName(), u"County Employees' Retirement System"_s);

    plan.SetPlanShortName(u"CERS"_s);
    EXPECT_EQ(plan.PlanShortName(), u"CERS"_s);
    EXPECT_EQ(plan.CreateClone()->PlanShortName(), u"CERS"_s);
}

// ---------------------------------------------------------------- Assign

TEST(PensionPlan, CloneOfADefinedBenefitPlanCopiesEveryPart)
{
    TDBPlan plan;
    FillPlanFields(TPensionPlan::Fields(), static_cast<TPensionPlan*>(&plan));
    FillPlanFields(TDBPlan::Fields(), &plan);
    FillPlanFields(TDBPlanDeferredRetire::Fields(), &plan.DeferredRetire());
    FillPlanFields(TDBPlanReductionPrompt::Fields(), &plan.ReductionPrompt());
    FillPlanFields(TDBPlanCashAct::Fields(), &plan.CashAct());
    FillPlanFields(TDBCOLA::Fields(), &plan.COLA());
    FillPlanFields(TEarlyRetire::Fields(), &plan.EarlyRetire());
    FillPlanFields(TEEContrib::Fields(), &plan.EEContrib());
    FillPlanFields(TDBPlanOptions::Fields(), &plan.Options());
    FillPlanFields(TPrimaryOption::Fields(), &plan.PrimaryOption());
    FillPlanFields(TDBPrintingCfg::Fields(), &plan.Printing());
    plan.DefaultOptions = QStringList{u"Joint 50%"_s, u"Life Only"_s};
    plan.Scripted().AssignsMonthsEarly = true;
    plan.Crediting().Add()->CreditingMethod = dbcmYOSFlat;
    plan.Crediting().Add()->CreditingMethod = dbcmDOEAccum;
    plan.PrimaryOption().SetName(u"Maximum"_s);
    AddSurvivorOption(plan, 2, u"Joint 50%"_s)->EditSpousePercent = true;
    AddSurvivorOption(plan, 3, u"Ten Years Certain"_s);
    plan.Terms().Add(dbptFAS, u"Highest Average Pay"_s, u"HAP"_s);
    plan.Variables().SetVariable(u"BestYears"_s, script::Value(3));
    plan.CustomPensionCalcs().LookupTables().Add(u"ERF"_s);

    std::unique_ptr<TPensionPlan> clone = plan.CreateClone();
    auto* copy = dynamic_cast<TDBPlan*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ExpectSamePlanFields(TPensionPlan::Fields(), static_cast<const TPensionPlan*>(&plan),
                         static_cast<const TPensionPlan*>(copy));
    ExpectSamePlanFields(TDBPlan::Fields(), &plan, copy);
    ExpectSamePlanFields(TDBPlanDeferredRetire::Fields(), &plan.DeferredRetire(), &copy->DeferredRetire());
    ExpectSamePlanFields(TDBPlanReductionPrompt::Fields(), &plan.ReductionPrompt(), &copy->ReductionPrompt());
    ExpectSamePlanFields(TDBPlanCashAct::Fields(), &plan.CashAct(), &copy->CashAct());
    ExpectSamePlanFields(TDBCOLA::Fields(), &plan.COLA(), &copy->COLA());
    ExpectSamePlanFields(TEarlyRetire::Fields(), &plan.EarlyRetire(), &copy->EarlyRetire());
    ExpectSamePlanFields(TEEContrib::Fields(), &plan.EEContrib(), &copy->EEContrib());
    ExpectSamePlanFields(TDBPlanOptions::Fields(), &plan.Options(), &copy->Options());
    // The primary option's spouse-loss setting stays with the option it was
    // set on: copying an option never takes it.
    ExpectSamePlanFields(TPrimaryOption::Fields(), &plan.PrimaryOption(), &copy->PrimaryOption(),
                         {u"SpouseBenefitLoss"_s, u"FullName"_s});
    ExpectSamePlanFields(TDBPrintingCfg::Fields(), &plan.Printing(), &copy->Printing());
    EXPECT_EQ(copy->DefaultOptions, plan.DefaultOptions);
    EXPECT_TRUE(copy->Scripted().AssignsMonthsEarly);
    ASSERT_EQ(copy->Crediting().Count(), 2);
    EXPECT_EQ(copy->Crediting()[1]->CreditingMethod, dbcmDOEAccum);
    EXPECT_EQ(copy->PrimaryOption().Name(), u"Maximum"_s);
    QList<QPair<QString, int>> options;
    copy->GetOptionList(options);
    EXPECT_EQ(options,
              (QList<QPair<QString, int>>{{u"Maximum"_s, 0}, {u"Joint 50%"_s, 2}, {u"Ten Years Certain"_s, 3}}));
    EXPECT_TRUE(copy->RequireDisplaySpousePercent());
    EXPECT_EQ(copy->Terms().Count(), 1);
    EXPECT_EQ(copy->Variables().GetVariable(u"bestyears"_s).ToInt(), 3);
    EXPECT_EQ(copy->CustomPensionCalcs().LookupTables().Count(), 1);
}

TEST(PensionPlan, CopiedOptionsAnswerToTheCopyOnceTheSourceIsGone)
{
    auto plan = std::make_unique<TDBPlan>();
    plan->SetPlanName(u"Source"_s);
    AddSurvivorOption(*plan, 2, u"Joint 50%"_s);
    plan->PrimaryOption().SetShortName(u"Max"_s);
    std::unique_ptr<TPensionPlan> clone = plan->CreateClone();
    plan.reset();
    auto& copy = static_cast<TDBPlan&>(*clone);
    copy.SetPlanName(u"Copy"_s);
    EXPECT_EQ(copy.PrimaryOption().Plan(), static_cast<IDBOptionPlan*>(&copy));
    EXPECT_EQ(copy.Options().Plan(), static_cast<IDBOptionPlan*>(&copy));
    ASSERT_EQ(copy.Options().Count(), 1);
    EXPECT_EQ(copy.Options()[0]->Plan()->PlanName(), u"Copy"_s);
    EXPECT_EQ(copy.Terms().Plan(), static_cast<IDBOptionPlan*>(&copy));
}

TEST(PensionPlan, CloneOfADefinedContributionPlanCopiesEveryPart)
{
    TDCPlan plan;
    FillPlanFields(TPensionPlan::Fields(), static_cast<TPensionPlan*>(&plan));
    FillPlanFields(TDCPlan::Fields(), &plan);
    FillPlanFields(TDCERContrib::Fields(), &plan.ERContrib());
    FillPlanFields(TDCERRothMatchingContrib::Fields(), plan.ERRothContrib());
    plan.SetFundClass(T401kFund::ClassRef());
    plan.EEContrib().SetAllowElective(true);

    std::unique_ptr<TPensionPlan> clone = plan.CreateClone();
    auto* copy = dynamic_cast<TDCPlan*>(clone.get());
    ASSERT_NE(copy, nullptr);
    ExpectSamePlanFields(TPensionPlan::Fields(), static_cast<const TPensionPlan*>(&plan),
                         static_cast<const TPensionPlan*>(copy));
    ExpectSamePlanFields(TDCPlan::Fields(), &plan, copy);
    ExpectSamePlanFields(TDCERContrib::Fields(), &plan.ERContrib(), &copy->ERContrib());
    ExpectSamePlanFields(TDCERRothMatchingContrib::Fields(), plan.ERRothContrib(), copy->ERRothContrib());
    EXPECT_EQ(copy->FundClass(), T401kFund::ClassRef());
    EXPECT_EQ(copy->ContribLimits().FundClass(), T401kFund::ClassRef());
    EXPECT_EQ(copy->ContribPlanType(), dcft401k);
    EXPECT_TRUE(copy->HasRothAct());
}

TEST(PensionPlan, AssignAcrossKindsCopiesOnlyTheCommonPart)
{
    TDCPlan dc;
    dc.SetPlanID(501);
    dc.QualifyingYears = 3;
    TDBPlan db;
    db.BenePackageAsIncome = true;
    db.Assign(dc);
    EXPECT_EQ(db.PlanID(), 501);
    EXPECT_TRUE(db.BenePackageAsIncome);

    db.SetPlanID(7);
    dc.Assign(db);
    EXPECT_EQ(dc.PlanID(), 7);
    EXPECT_EQ(dc.QualifyingYears, 3);
}

TEST(PensionPlan, AssignToItselfKeepsEveryPart)
{
    TDBPlan plan;
    AddSurvivorOption(plan, 2, u"Joint 50%"_s);
    plan.Crediting().Add();
    plan.CustomPensionCalcs().LookupTables().Add(u"ERF"_s);
    plan.Assign(plan);
    EXPECT_EQ(plan.Options().Count(), 1);
    EXPECT_EQ(plan.Crediting().Count(), 1);
    EXPECT_EQ(plan.CustomPensionCalcs().LookupTables().Count(), 1);
}

// -------------------------------------------------------------- scripts

TEST(PensionPlan, CloneHasTheLookupTablesButNoScriptsAndItsInitializationRunsNothing)
{
    TDBPlan plan;
    plan.CustomPensionCalcs().LookupTables().Add(u"ERF"_s);
    AddPlanScript(plan, cpcInitPensionPlan,
                  u"var gv_Runs: Integer; procedure InitializePlan; begin gv_Runs := 1; end; begin end."_s);
    std::unique_ptr<TPensionPlan> clone = plan.CreateClone();
    EXPECT_EQ(clone->CustomPensionCalcs().LookupTables().Count(), 1);
    EXPECT_EQ(clone->CustomPensionCalcs().ScriptCount(), 0);
    EXPECT_FALSE(clone->HasCustomCalcs());
    clone->InitializePlan();
    EXPECT_EQ(clone->CustomPensionCalcs().GlobalStore().Count(), 0);
}

TEST(PensionPlan, InitializationRunsTheActiveScriptWithThePlanAndSharesItsGlobals)
{
    auto plan = std::make_unique<TDCPlan>();
    AddPlanScript(*plan, cpcInitPensionPlan,
                  u"var gv_Rate: Double; gv_HasPlan: Boolean;\r\n"
                  "procedure InitializePlan; begin gv_Rate := 0.025; gv_HasPlan := Plan <> nil; end;\r\n"
                  "begin end."_s);
    EXPECT_TRUE(plan->HasCustomCalcs());
    TCustomPensionCalc* const current = plan->CustomPensionCalcs().CurrentScript();
    plan->InitializePlan();
    const TGlobalScriptVars& globals = plan->CustomPensionCalcs().GlobalStore();
    ASSERT_NE(globals.GetByName(u"gv_rate"_s), nullptr);
    EXPECT_EQ(globals.GetByName(u"gv_rate"_s)->Value.ToDouble(), 0.025);
    ASSERT_NE(globals.GetByName(u"gv_HasPlan"_s), nullptr);
    EXPECT_TRUE(globals.GetByName(u"gv_HasPlan"_s)->Value.AsBool());
    EXPECT_EQ(plan->CustomPensionCalcs().CurrentScript(), current);

    // The script may keep "Plan"; once the plan is freed that handle is dead.
    const TPensionPlan* address = plan.get();
    EXPECT_NE(script::ScriptObjects::Find(address), 0U);
    plan.reset();
    EXPECT_EQ(script::ScriptObjects::Find(address), 0U);
}

TEST(PensionPlan, InactiveInitializationScriptIsNotRun)
{
    TDBPlan plan;
    AddPlanScript(plan, cpcInitPensionPlan,
                  u"var gv_Runs: Integer; procedure InitializePlan; begin gv_Runs := 1; end; begin end."_s, false);
    plan.InitializePlan();
    EXPECT_EQ(plan.CustomPensionCalcs().GlobalStore().Count(), 0);
}

TEST(PensionPlan, FailingInitializationScriptIsReportedAndTheCurrentScriptRestored)
{
    TDBPlan plan;
    plan.SetPlanName(u"Township Police Pension"_s);
    AddPlanScript(plan, cpcInitPensionPlan,
                  u"var gv_X: Integer;\r\nprocedure InitializePlan; begin gv_X := 1 div 0; end;\r\nbegin end."_s);
    TCustomPensionCalc* const other = AddPlanScript(plan, cpcOverrideCrediting, u"begin end."_s);
    ASSERT_EQ(plan.CustomPensionCalcs().CurrentScript(), other);
    try
    {
        plan.InitializePlan();
        ADD_FAILURE() << "the script's error was not raised";
    }
    catch (const script::EScriptError& e)
    {
        EXPECT_TRUE(e.Message().contains(u"Township Police Pension"_s)) << e.Message().toStdString();
    }
    EXPECT_EQ(plan.CustomPensionCalcs().CurrentScript(), other);
    EXPECT_FALSE(plan.CustomPensionCalcs().Calculating());
}

TEST(PensionPlan, DefinedBenefitInitializationFindsWhatTheScriptsTouch)
{
    const struct
    {
        const char16_t* PlanScript;
        const char16_t* OptionScript;
        bool HasRetireActBalance;
        bool MonthsEarly;
    } cases[] = {
        {u"begin end.", u"", false, false},
        {u"// sets HASRETIREACTBALANCE\r\nbegin end.", u"", true, false},
        {u"begin end.", u"procedure CalcOption; begin Act.monthsearly := 3; end; begin end.", false, true},
        {u"begin end.", u"procedure CalcOption; begin Act.MonthsEarly:= 3; end; begin end.", false, false},
    };
    for (const auto& c : cases)
    {
        TDBPlan plan;
        AddPlanScript(plan, cpcAfterCalculateValue, QString::fromUtf16(c.PlanScript));
        TDBPlanOption* option = AddSurvivorOption(plan, 2, u"Joint 50%"_s, *c.OptionScript != 0);
        option->SetTMSScript(QString::fromUtf16(c.OptionScript));
        plan.InitializePlan();
        EXPECT_EQ(plan.Scripted().HasRetireActBalance, c.HasRetireActBalance)
            << QString::fromUtf16(c.PlanScript).toStdString();
        EXPECT_EQ(plan.Scripted().AssignsMonthsEarly, c.MonthsEarly)
            << QString::fromUtf16(c.OptionScript).toStdString();
    }
}

TEST(PensionPlan, ScriptSearchNamesTheHooksAndLooksInOptionsAndPrompts)
{
    TDBPlan plan;
    AddPlanScript(plan, cpcOverrideCrediting, u"// uses FinalAverage\r\nbegin end."_s);
    AddPlanScript(plan, cpcAfterFAS, u"// FINALAVERAGE again\r\nbegin end."_s);
    AddPlanScript(plan, cpcAfterCrediting, u"begin end."_s);
    TDBPlanOption* option = AddSurvivorOption(plan, 2, u"Joint 50%"_s, true);
    option->SetTMSScript(u"// SurvivorFactor\r\nbegin end."_s);

    TCustomPensionCalcTypesSet hooks;
    EXPECT_TRUE(plan.ScriptContains(u"finalaverage"_s, hooks));
    EXPECT_EQ(hooks, (TCustomPensionCalcTypesSet{cpcOverrideCrediting, cpcAfterFAS}));
    EXPECT_TRUE(plan.ScriptContains(u"survivorfactor"_s, hooks));
    EXPECT_TRUE(hooks.IsEmpty());
    EXPECT_FALSE(plan.ScriptContains(u"Nowhere"_s, hooks));
    EXPECT_TRUE(hooks.IsEmpty());
}

TEST(PensionPlan, EmployeeModelAsksThePlanWhetherAHookIsActive)
{
    TDCPlan plan;
    AddPlanScript(plan, cpcOverrideContrib, u"begin end."_s);
    AddPlanScript(plan, cpcAfterCrediting, u"begin end."_s, false);
    const TGetCustomCalcTypeActive& hook = plan.EEContrib().OnGetCustomCalcTypeActive();
    ASSERT_TRUE(hook);
    EXPECT_TRUE(hook(&plan.EEContrib(), cpcOverrideContrib));
    EXPECT_FALSE(hook(&plan.EEContrib(), cpcAfterCrediting));
    EXPECT_FALSE(hook(&plan.EEContrib(), cpcDBCalcFAS));
}

// ----------------------------------------------------------------- Clear

TEST(PensionPlan, DefinedBenefitClearKeepsTheEmployeeModelAndTheScripts)
{
    TDBPlan plan;
    plan.EEContrib().SetDollarContrib(Currency(25));
    AddPlanScript(plan, cpcOverrideCrediting, u"begin end."_s);
    plan.BenePackageAsIncome = true;
    plan.PrimaryOption().SetDescription(u"The largest monthly benefit."_s);
    AddSurvivorOption(plan, 2, u"Joint 50%"_s);
    plan.Clear();
    EXPECT_FALSE(plan.BenePackageAsIncome);
    EXPECT_TRUE(plan.PrimaryOption().Description().isEmpty());
    EXPECT_EQ(plan.Options().Count(), 0);
    EXPECT_EQ(plan.EEContrib().DollarContrib(), Currency(25));
    EXPECT_EQ(plan.CustomPensionCalcs().ScriptCount(), 1);
}

TEST(PensionPlan, DefinedContributionClearEmptiesTheEmployeeModelAndTheScripts)
{
    TDCPlan plan;
    plan.EEContrib().SetDollarContrib(Currency(25));
    AddPlanScript(plan, cpcOverrideContrib, u"begin end."_s);
    plan.Clear();
    EXPECT_EQ(plan.EEContrib().DollarContrib(), Currency(0));
    EXPECT_EQ(plan.CustomPensionCalcs().ScriptCount(), 0);
}

TEST(PensionPlan, ResetCustomPensionDropsPromptsAndScripts)
{
    TDBPlan plan;
    plan.Custom().PromptDefs.Add();
    AddPlanScript(plan, cpcOverrideCrediting, u"begin end."_s);
    ASSERT_TRUE(plan.HasCustomPensionInput());
    plan.ResetCustomPension();
    EXPECT_FALSE(plan.HasCustomPensionInput());
    EXPECT_EQ(plan.CustomPensionCalcs().ScriptCount(), 0);
}

// ----------------------------------------------------------- DB rules

TEST(PensionPlan, DefinedBenefitRequiresADateOfEmploymentForRangesOrAccumulationByIt)
{
    const struct
    {
        int Creditings;
        TDBCreditingDateMethod DateMethod;
        TDBPlanCreditingMethod FirstMethod;
        bool Requires;
    } cases[] = {
        {0, dbdcmRangesOnStartDate, dbcmDOEAccum, false},
        {1, dbdcmSingle, dbcmYOSFlat, false},
        {1, dbdcmRangesOnStartDate, dbcmYOSFlat, true},
        {1, dbdcmSingle, dbcmDOEAccum, true},
        {2, dbdcmSingle, dbcmYOSFlat, false},
    };
    for (const auto& c : cases)
    {
        TDBPlan plan;
        plan.Crediting().CreditingDateMethod = c.DateMethod;
        for (int i = 0; i < c.Creditings; ++i)
            plan.Crediting().Add()->CreditingMethod = i == 0 ? c.FirstMethod : dbcmDOEAccum;
        EXPECT_EQ(plan.RequiresDOE(), c.Requires) << c.Creditings << " " << c.DateMethod << " " << c.FirstMethod;
    }
}

TEST(PensionPlan, DefinedBenefitScriptedOptionCountsAsCustomCalculation)
{
    TDBPlan plan;
    AddSurvivorOption(plan, 2, u"Joint 50%"_s);
    EXPECT_FALSE(plan.HasCustomCalcs());
    AddSurvivorOption(plan, 3, u"Pop-up"_s, true)->SetTMSScript(u"begin end."_s);
    EXPECT_TRUE(plan.HasCustomCalcs());
}

TEST(PensionPlan, DefinedBenefitOptionEditingAndAdditions)
{
    TDBPlan plan;
    EXPECT_FALSE(plan.AllowsEditingOptions());
    EXPECT_FALSE(plan.AllowsAdditions());
    TDBPlanOption* option = AddSurvivorOption(plan, 2, u"Joint 50%"_s);
    option->EditClientPercent = true;
    EXPECT_TRUE(plan.AllowsEditingOptions());
    EXPECT_FALSE(plan.RequireDisplaySpousePercent());
    option->EditSpousePercent = true;
    EXPECT_TRUE(plan.RequireDisplaySpousePercent());
    plan.AllowAddFunds = true;
    EXPECT_TRUE(plan.AllowsAdditions());
}

TEST(PensionPlan, DeferredRetirementAndReductionPromptNeedBothHalves)
{
    TDBPlanDeferredRetire deferred;
    deferred.PlanAllows = true;
    EXPECT_TRUE(deferred.Allowed());
    deferred.ScriptAllows = false;
    EXPECT_FALSE(deferred.Allowed());

    TDBPlanReductionPrompt prompt;
    prompt.SetEnabled(true);
    EXPECT_FALSE(prompt.Enabled());
    prompt.Text = u"Reduce the annuity by"_s;
    EXPECT_TRUE(prompt.Enabled());
}

TEST(PensionPlan, COLAAsksThePlanWhetherInflationIsScripted)
{
    TDBPlan plan;
    ASSERT_TRUE(plan.COLA().InflationScripted);
    EXPECT_FALSE(plan.COLA().InflationScripted());
    AddPlanScript(plan, cpcOverrideInflation, u"begin end."_s);
    EXPECT_TRUE(plan.COLA().InflationScripted());
}

// ----------------------------------------------------------- DC rules

TEST(PensionPlan, DefinedContributionRequiresADateOfEmploymentForBoundsOrYears)
{
    const struct
    {
        int Starting;
        int Ending;
        double QualifyingYears;
        bool Requires;
    } cases[] = {
        {-1, 1, 0, true}, {-1, -1, 0, false}, {0, 0, 0, false}, {1, -1, 0, true}, {-1, -1, 0.5, true},
    };
    for (const auto& c : cases)
    {
        TDCPlan plan;
        plan.SetDOEStarting(c.Starting);
        plan.SetDOEEnding(c.Ending);
        plan.QualifyingYears = c.QualifyingYears;
        EXPECT_EQ(plan.RequiresDOE(), c.Requires) << c.Starting << " " << c.Ending << " " << c.QualifyingYears;
        EXPECT_EQ(plan.RequiresDOEDOB(), c.Requires);
    }
}

TEST(PensionPlan, DefinedContributionScriptedYearsCountOnlyWithTheActiveEmployerScript)
{
    const struct
    {
        double Qualifying;
        double Scripted;
        int Script;   // 0 none, 1 inactive, 2 active
        double Expected;
    } cases[] = {
        {2, 5, 0, 2}, {2, 5, 1, 2}, {2, 5, 2, 5}, {6, 5, 2, 6}, {2, 0, 2, 2},
    };
    for (const auto& c : cases)
    {
        TDCPlan plan;
        plan.QualifyingYears = c.Qualifying;
        plan.ScriptedYOSRequired = c.Scripted;
        if (c.Script > 0)
            AddPlanScript(plan, cpcDCOverrideERContrib, u"begin end."_s, c.Script == 2);
        EXPECT_EQ(plan.MaxYOSRequired(), c.Expected) << c.Qualifying << " " << c.Scripted << " " << c.Script;
    }
}

TEST(PensionPlan, DefinedContributionInitializationTellsTheEmployerModelOfItsScript)
{
    TDCPlan plan;
    plan.InitializePlan();
    EXPECT_FALSE(plan.ERContrib().CustomCalcActive());
    AddPlanScript(plan, cpcDCOverrideERContrib, u"begin end."_s);
    plan.InitializePlan();
    EXPECT_TRUE(plan.ERContrib().CustomCalcActive());
}

TEST(PensionPlan, RothAccountNeedsTheFlagARothFundAndElectiveDeferrals)
{
    const struct
    {
        bool Flag;
        TBaseRetireFundTypeClass Fund;
        bool Elective;
        bool Expected;
    } cases[] = {
        {true, T401kFund::ClassRef(), true, true},
        {false, T401kFund::ClassRef(), true, false},
        {true, T401kFund::ClassRef(), false, false},
        {true, TIRAFund::ClassRef(), true, false},
        {true, nullptr, true, false},
    };
    for (const auto& c : cases)
    {
        TDCPlan plan;
        plan.SetHasRothAct(c.Flag);
        plan.SetFundClass(c.Fund);
        plan.EEContrib().SetAllowElective(c.Elective);
        EXPECT_EQ(plan.HasRothAct(), c.Expected) << c.Flag << " " << (c.Fund ? c.Fund->ID() : 0) << " " << c.Elective;
    }
}

TEST(PensionPlan, FundClassSetsTheLimitsAndThePlanFundType)
{
    TDCPlan plan;
    plan.SetFundClass(T457Fund::ClassRef());
    EXPECT_EQ(plan.ContribPlanType(), dcft457);
    EXPECT_EQ(plan.ContribLimits().FundClass(), T457Fund::ClassRef());
    plan.SetFundClass(nullptr);
    EXPECT_EQ(plan.ContribPlanType(), dcftNone);
    EXPECT_EQ(plan.ContribLimits().FundClass(), nullptr);
}

TEST(PensionPlan, EmployerDescriptionWordsThePlanModelAndItsCustomEmployerLimit)
{
    TERContribBook book;
    TDCPlan plan;
    EXPECT_EQ(plan.GetERContribDescrip(book, u"None"_s, true), QString());
    EXPECT_FALSE(plan.GetERContribDescrip(book, u"None"_s, false).isEmpty());
    plan.ERContrib().SetPercent(3);
    plan.ContribLimits().SetCustomERLimit(Currency(5000));
    const QString text = plan.GetERContribDescrip(book, u"None"_s, false);
    EXPECT_TRUE(text.contains(u"The employer contributes 3% of pay"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"$5,000"_s)) << text.toStdString();
}

// ----------------------------------------------------------------- lists

TEST(PensionPlanLists, PlansByIDAndByState)
{
    TPensionPlans plans;
    const int states[] = {5, 7, 5};
    for (int i = 0; i < 3; ++i)
    {
        auto plan = std::make_unique<TDBPlan>();
        plan->SetPlanID(100 + i);
        plan->SetStateID(states[i]);
        plans.Add(std::move(plan));
    }
    ASSERT_NE(plans.ByID(101), nullptr);
    EXPECT_EQ(plans.ByID(101)->StateID(), 7);
    EXPECT_EQ(plans.ByID(99), nullptr);

    QList<TPensionPlan*> found{plans.ByID(101)};
    plans.GetPensionPlans(5, found);
    ASSERT_EQ(found.size(), 3);
    EXPECT_EQ(found[1]->PlanID(), 100);
    EXPECT_EQ(found[2]->PlanID(), 102);
    found.clear();
    plans.GetPensionPlans(0, found);
    EXPECT_EQ(found.size(), 3);
}

TEST(PensionPlanLists, StateDefaultsKeepOneEntryPerStateAndListThemWithLeadingBreaks)
{
    TDefaultPensionPlansByState defaults;
    EXPECT_EQ(defaults.CommaText(), QString());
    defaults.Add(5, 100);
    defaults.Add(7, 200);
    defaults.Add(5, 300);
    ASSERT_EQ(defaults.Count(), 2);
    ASSERT_NE(defaults.GetByStateID(5), nullptr);
    EXPECT_EQ(defaults.GetByStateID(5)->PlanID, 300);
    EXPECT_EQ(defaults.GetByStateID(9), nullptr);
    EXPECT_EQ(defaults.CommaText(), u"\r\n5:300\r\n7:200"_s);
}

TEST(PensionPlanLists, PlanDataPairsKeepTheirIDAndText)
{
    TPensionPlanDataList list;
    list.Add(1201, u"[Main]\r\nPlanType=1\r\n"_s);
    list.Add(1202, QString());
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list[0]->ID, 1201);
    EXPECT_EQ(list[0]->Data, u"[Main]\r\nPlanType=1\r\n"_s);
    EXPECT_EQ(TPensionPlanDataItem::Fields().Get(*list[1], u"ID"_s).ToInt(), 1202);
}

}   // namespace
