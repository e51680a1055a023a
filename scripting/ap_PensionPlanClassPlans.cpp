// The plan-level classes: the defined-benefit plan with its script summary
// and cash account, the employer-contribution models of a
// defined-contribution plan, the employee-stock-ownership values, the
// defined-contribution plan, and the library-level block (the
// employer-contribution sentence and the option table constants).
#include "core/types/Fields.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/contrib/ERContribDescrip.h"
#include "plans/contrib/ERProfitSharing.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/PensionPlan.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/StdLibraries.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionPlanClassSupport.h"

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::Required;
using script::BindFields;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace ppc_plans {

using namespace pension_plan_binding;

template <class T>
void SetContribDeleter(TatClass& aClass)
{
    SetDeleter<T>(aClass);
}

void DefineBaseMatching(script::TatScripter& aScripter)
{
    using B = TDCERBaseMatchingContrib;
    TatClass& base = aScripter.DefineClass<B>(u"TDCERBaseMatchingContrib"_s);
    SetContribDeleter<B>(base);
    // Without a plan (nil) a model answers as one of a plan without Roth
    // money.
    AddCreate<B, TDCPlan*>(base, u"aDCPlan: TDCPlan"_s, [](TDCPlan* aDCPlan) { return new B(aDCPlan); });
    AddAssign<B>(base, u"aMatching: TDCERBaseMatchingContrib"_s);
    AddObjectMethod(base, u"ClearTiers"_s, [](B* aSelf) {
        ForgetItems(*aSelf->Tiers());
        aSelf->ClearTiers();
    });
    base.AddMethod(u"AddPercentMatchingTier"_s, &B::AddPercentMatchingTier, u"aPercent: Double; aMatching: Double"_s);
    base.AddMethod(u"AddYOSPercentMachingTier"_s, &B::AddYOSPercentMachingTier,
                   u"aPercent: double; aMatching: double; aMaxPercent: double"_s);
    AddObjectMethod(base, u"SortTiers"_s, [](B* aSelf) { aSelf->SortTiers(); });
    base.AddMethod(u"Contribution"_s, &B::Contribution,
                   u"aYOS: double; aIncome: currency; aYTDIncome: currency; aEEContrib: currency; "
                   u"aAnnualIncomeLimit: currency"_s);
    AddObjectProperty(base, u"HasERContrib"_s, [](const B* aSelf) { return aSelf->HasERContrib(); });
    AddObjectProperty(base, u"HasMatch"_s, [](const B* aSelf) { return aSelf->HasMatch(); });
    base.AddProperty(u"MatchPercent"_s, &B::MatchPercent, &B::SetMatchPercent);
    base.AddProperty(u"MatchMaxPercent"_s, &B::MatchMaxPercent, &B::SetMatchMaxPercent);
    base.AddProperty(u"MatchMaxDollar"_s, &B::MatchMaxDollar, &B::SetMatchMaxDollar);
    base.AddProperty(u"Tiers"_s, &B::Tiers);
    base.AddProperty(u"HasTiers"_s, &B::HasTiers);
    base.AddProperty(u"CalcTiered"_s, &B::CalcTiered, &B::SetCalcTiered);
    AddObjectProperty(base, u"ContribTypes"_s, [](const B* aSelf) { return aSelf->ContribTypes(); });
}

void DefineERContrib(script::TatScripter& aScripter)
{
    using S = TDCPlanERSSWBContrib;
    TatClass& sswb = aScripter.DefineClass<S>(u"TDCPlanERSSWBContrib"_s);
    AddAssign<S>(sswb, u"aItem: TDCPlanERSSWBContrib"_s);
    BindFields(sswb, S::Fields());

    using C = TDCERContrib;
    TatClass& er = aScripter.DefineClass<C>(u"TDCERContrib"_s, u"TDCERBaseMatchingContrib"_s);
    SetContribDeleter<C>(er);
    AddCreate<C, TDCPlan*>(er, u"aDCPlan: TDCPlan"_s, [](TDCPlan* aDCPlan) { return new C(aDCPlan); });
    AddAssign<C>(er, u"aItem: TDCERContrib"_s);
    AddObjectMethod(er, u"SortTiers"_s, [](C* aSelf) { aSelf->SortTiers(); });
    er.AddMethod(u"AddSalaryTier"_s, &C::AddSalaryTier, u"aSalary: currency; aPercent: double"_s);
    er.AddMethod(u"AddAgeTier"_s, &C::AddAgeTier, u"aAge: Double; aPercent: Double"_s);
    er.AddMethod(u"AddYOSTier"_s, &C::AddYOSTier, u"aYOS: Double; aPercent: Double"_s);
    er.AddMethod(u"GetMatchingMaxPercent"_s, &C::GetMatchingMaxPercent,
                 u"aPaycheckIncome: currency; aYOS: double; var aCombinedPercent: double; "
                 u"var aPreTaxPercent: double; var aRothPercent: double"_s);
    BindFields(er, C::Fields());
    ReadOnly(er, {u"HasDollarContrib"});
    // Reads the cap in force, writes the stored value.
    er.AddProperty(u"AggregateLimit"_s, &C::AggregateLimit, &C::SetAggregateLimit);
    er.AddProperty(u"PercentMethodEditable"_s, &C::PercentMethodEditable);
    er.AddProperty(u"MatchMethodEditable"_s, &C::MatchMethodEditable);
    er.AddProperty(u"ProfitSharing"_s, &C::ProfitSharing);
    AddObjectProperty(er, u"SSWB"_s, [](const C* aSelf) { return &aSelf->SSWB(); });
    er.AddProperty(u"TierCount"_s, &C::TierCount);
    er.AddProperty(u"RequiresAge"_s, &C::RequiresAge);
    er.AddProperty(u"MaxYOSRequired"_s, &C::MaxYOSRequired);

    using R = TDCERRothMatchingContrib;
    TatClass& roth = aScripter.DefineClass<R>(u"TDCERRothMatchingContrib"_s, u"TDCERBaseMatchingContrib"_s);
    SetContribDeleter<R>(roth);
    AddAssign<R>(roth, u"aItem: TDCERRothMatchingContrib"_s);
    roth.AddProperty(u"ERMatchesWithPreTaxContrib"_s, &R::ERMatchesWithPreTaxContrib,
                     &R::SetERMatchesWithPreTaxContrib);

    using E = TDC_ESOPPlan;
    TatClass& esop = aScripter.DefineClass<E>(u"TDC_ESOPPlan"_s);
    AddAssign<E>(esop, u"aAct: TDC_ESOPPlan"_s);
    BindFields(esop, E::Fields());
}

void DefineDBPlan(script::TatScripter& aScripter)
{
    using S = TDBActScripted;
    TatClass& scripted = aScripter.DefineClass<S>(u"TDBActScripted"_s);
    AddCreate<S, TDBPlan*>(scripted, u"aDBPlan: TDBPlan"_s, [](TDBPlan* aDBPlan) { return new S(aDBPlan); });
    AddAssign<S>(scripted, u"aItem: TDBActScripted"_s);
    scripted.AddMethod(u"Initialize"_s, &S::Initialize);
    BindFields(scripted, S::Fields());
    ReadOnly(scripted, {u"HasRetireActBalance"});

    using A = TDBPlanCashAct;
    TatClass& cash = aScripter.DefineClass<A>(u"TDBPlanCashAct"_s);
    AddAssign<A>(cash, u"aItem: TDBPlanCashAct"_s);
    BindFields(cash, A::Fields());

    using P = TDBPlan;
    TatClass& plan = aScripter.DefineClass<P>(u"TDBPlan"_s, u"TPensionPlan"_s);
    plan.Deleter = aScripter.FindClass(u"TPensionPlan"_s)->Deleter;
    AddClear<P>(plan);
    // The engine's string lists carry no object values: the names only.
    AddObjectMethod(
        plan, u"GetOptionList"_s,
        [](P* aSelf, script::TStringList* aStrs) {
            script::TStringList& list = Required(aStrs, u"aStrs"_s);
            QList<QPair<QString, int>> options;
            aSelf->GetOptionList(options);
            list.Clear();
            for (const auto& option : options)
                list.Add(option.first);
        },
        u"aStrs: TStrings"_s);
    BindFields(plan, P::Fields());
    AddObjectProperty(plan, u"Scripted"_s, [](const P* aSelf) { return &aSelf->Scripted(); });
    AddObjectProperty(plan, u"EarlyRetire"_s, [](const P* aSelf) { return &aSelf->EarlyRetire(); });
    AddObjectProperty(plan, u"ReductionPrompt"_s, [](const P* aSelf) { return &aSelf->ReductionPrompt(); });
    AddObjectProperty(plan, u"DeferredRetire"_s, [](const P* aSelf) { return &aSelf->DeferredRetire(); });
    AddObjectProperty(plan, u"COLA"_s, [](const P* aSelf) { return &aSelf->COLA(); });
    AddObjectProperty(plan, u"Crediting"_s, [](const P* aSelf) { return &aSelf->Crediting(); });
    AddObjectProperty(plan, u"PrimaryOption"_s, [](const P* aSelf) { return &aSelf->PrimaryOption(); });
    AddObjectProperty(plan, u"Options"_s, [](const P* aSelf) { return &aSelf->Options(); });
    plan.AddProperty(u"AllowsEditingOptions"_s, &P::AllowsEditingOptions);
    plan.AddProperty(u"RequireDisplaySpousePercent"_s, &P::RequireDisplaySpousePercent);
    AddObjectProperty(plan, u"Printing"_s, [](const P* aSelf) { return &aSelf->Printing(); });
    AddObjectProperty(plan, u"Terms"_s, [](const P* aSelf) { return &aSelf->Terms(); });
    AddObjectProperty(plan, u"CashAct"_s, [](const P* aSelf) { return &aSelf->CashAct(); });
}

void DefineDCPlan(script::TatScripter& aScripter)
{
    using P = TDCPlan;
    TatClass& plan = aScripter.DefineClass<P>(u"TDCPlan"_s, u"TPensionPlan"_s);
    plan.Deleter = aScripter.FindClass(u"TPensionPlan"_s)->Deleter;
    AddObjectMethod(
        plan, u"GetERContribDescrip"_s,
        [](P* aSelf, const QString& aProfitSharingClass, bool aAllowBlankDescip) {
            const TERContribBook book;
            return aSelf->GetERContribDescrip(book, aProfitSharingClass, aAllowBlankDescip);
        },
        u"aProfitSharingClass: string; aAllowBlankDescip: boolean"_s);
    BindFields(plan, P::Fields());
    ReadOnly(plan, {u"ContribPlanType"});
    AddObjectProperty(plan, u"ERContrib"_s, [](const P* aSelf) { return &aSelf->ERContrib(); });
    AddObjectProperty(plan, u"ERRothContrib"_s, [](const P* aSelf) { return aSelf->ERRothContrib(); });
    AddObjectProperty(plan, u"ContribLimits"_s, [](const P* aSelf) { return &aSelf->ContribLimits(); });
}

}   // namespace ppc_plans

namespace pension_plan_binding {

void DefinePlanClasses(script::TatScripter& aScripter)
{
    ppc_plans::DefineDBPlan(aScripter);
    ppc_plans::DefineBaseMatching(aScripter);
    ppc_plans::DefineERContrib(aScripter);
    ppc_plans::DefineDCPlan(aScripter);
}

const std::vector<std::pair<QString, Value>>& LibraryConstants()
{
    static const std::vector<std::pair<QString, Value>> constants{
        {u"dbotwmtNone"_s, Value(std::int64_t{0})},
        {u"dbotwmtClientBelow"_s, Value(std::int64_t{1})},
        {u"dbotwmtClientAbove"_s, Value(std::int64_t{2})},
        {u"dbotwmtSpouseBelow"_s, Value(std::int64_t{3})},
        {u"dbotwmtSpouseAbove"_s, Value(std::int64_t{4})},
        {u"dbotwmtClientBelowSpouseAbove"_s, Value(std::int64_t{5})},
        {u"dbotwmtClientAboveSpouseBelow"_s, Value(std::int64_t{6})},
        {u"dbotwmtBothBelow"_s, Value(std::int64_t{7})},
        {u"dbotwmtBothAbove"_s, Value(std::int64_t{8})},
        {u"dbotwmtDataError"_s, Value(std::int64_t{9})},
        {u"dboteNone"_s, Value(std::int64_t{0})},
        {u"dboteBelow"_s, Value(std::int64_t{1})},
        {u"dboteAbove"_s, Value(std::int64_t{2})},
        {u"STR_DB_PLAN_COLA_NOTE"_s,
         Value(u"Each defined benefit plan has been pre-configured to calculate the COLA per the plan document. "
               u"Overriding these settings may result in significantly different values and dramatically alter "
               u"the savings required."_s)},
    };
    return constants;
}

void DefineLibraryBlock(TatClass& aBlock)
{
    aBlock.AddMethod(
        u"GetERContribDescription"_s,
        [](double aDollarPerPaycheck, double aPercent, double aMatch, double aMaxMatch, double aMaxMatchDollar,
           bool aAllowBlankDescrip) {
            const TERContribBook book;
            return GetERContribDescription(book, aDollarPerPaycheck, aPercent, aMatch, aMaxMatch, aMaxMatchDollar,
                                           aAllowBlankDescrip);
        },
        u"aDollarPerPaycheck: double; aPercent: double; aMatch: double; aMaxMatch: double; "
        u"aMaxMatchDollar: double; aAllowBlankDescrip: boolean"_s);
    for (const auto& [name, value] : LibraryConstants())
        aBlock.AddConstant(name, value);
}

}   // namespace pension_plan_binding
