#include "scripting/ap_PensionPlanClass.h"

#include "plans/CustomPensionCalc.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/PensionPlan.h"
#include "scripting/ap_PensionPlanClassSupport.h"

#include <QIODevice>

using script::Value;
using script::ScriptObjects::Unregister;

void TatPensionPlanClassLibrary::Init()
{
    pension_plan_binding::DefineCatalogueClasses(*FScripter);
    pension_plan_binding::DefineRetireClasses(*FScripter);
    pension_plan_binding::DefineCreditingClasses(*FScripter);
    pension_plan_binding::DefineOptionClasses(*FScripter);
    pension_plan_binding::DefinePlanClasses(*FScripter);
    pension_plan_binding::DefineLibraryBlock(Block());
}

void RegisterPensionPlanClassLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatPensionPlanClassLibrary>();
}

namespace pension_plan_binding {

void ReadOnly(script::TatClass& aClass, std::initializer_list<const char16_t*> aNames)
{
    for (const char16_t* name : aNames)
    {
        const QString text = QString::fromUtf16(name);
        const script::TatProperty* bound = aClass.FindProperty(text);
        if (!bound)
            throw Exception(QStringLiteral("%1 has no property %2").arg(aClass.Name(), text));
        aClass.DefineProp(text, bound->Getter, {});
    }
}

// The stream a script passed: nil for none. The script engine has no
// stream classes of its own, so a host hands a QIODevice to scripts under a
// stream class name ("TStream", "TMemoryStream" ...); any other object is
// refused.
QIODevice* StreamOf(const Value& aStream, const QString& aArgument)
{
    if (aStream.IsEmpty() || aStream.IsNull() ||
        (aStream.Kind() == script::ValueKind::Object && aStream.AsObject() == 0))
        return nullptr;
    if (aStream.Kind() != script::ValueKind::Object)
        throw script::EScriptError(QStringLiteral("%1 must be a stream").arg(aArgument), 0, 0);
    const script::ScriptObjectEntry* entry = script::ScriptObjects::Lookup(aStream.AsObject());
    if (!entry)
        script::binding::StaleObject();
    if (!entry->ClassName.endsWith(QStringLiteral("Stream"), Qt::CaseInsensitive))
        throw script::EScriptError(QStringLiteral("%1 must be a stream, not %2").arg(aArgument, entry->ClassName), 0,
                                   0);
    return static_cast<QIODevice*>(entry->Object);
}

void HandOver(const void* aItem)
{
    script::ScriptObjects::Release(aItem);
}

void Forget(const TDBCreditingAge& aAge, bool aSelf)
{
    ForgetItems(aAge.Years);
    if (aSelf)
    {
        Unregister(&aAge.Years);
        Unregister(&aAge);
    }
}

void Forget(const TDBCreditingAges& aAges, bool aSelf)
{
    for (int i = 0; i < aAges.Count(); ++i)
        Forget(*aAges.Items(i), true);
    if (aSelf)
        Unregister(&aAges);
}

void Forget(const TDBCreditingAgeTable& aGrid, bool aSelf)
{
    Forget(aGrid.Ages, aSelf);
    if (aSelf)
        Unregister(&aGrid);
}

void Forget(const TDBCrediting& aCrediting, bool aSelf)
{
    ForgetItems(aCrediting.Tiers);
    Forget(aCrediting.AgeGrid, aSelf);
    if (aSelf)
    {
        Unregister(&aCrediting.Tiers);
        Unregister(&aCrediting.SSIL);
        Unregister(&aCrediting);
    }
}

void Forget(const TDBCreditingList& aList, bool aSelf)
{
    for (int i = 0; i < aList.Count(); ++i)
        Forget(*aList.Items(i), true);
    if (aSelf)
        Unregister(&aList);
}

void Forget(const TEarlyRetireYOSItem& aItem, bool aSelf)
{
    ForgetItems(aItem.EarlyPenalties);
    if (aSelf)
    {
        Unregister(&aItem.EarlyPenalties);
        Unregister(&aItem);
    }
}

void Forget(const TEarlyRetireYOSItems& aItems, bool aSelf)
{
    for (int i = 0; i < aItems.Count(); ++i)
        Forget(*aItems.Items(i), true);
    if (aSelf)
        Unregister(&aItems);
}

void Forget(const TEarlyRetire& aRules, bool aSelf)
{
    ForgetItems(aRules.NormalRequirements);
    ForgetItems(aRules.EarlyRequirements);
    ForgetItems(aRules.EarlyPenalty);
    Forget(aRules.YOSPenalties, aSelf);
    if (aSelf)
    {
        Unregister(&aRules.NormalRequirements);
        Unregister(&aRules.EarlyRequirements);
        Unregister(&aRules.EarlyPenalty);
        Unregister(&aRules);
    }
}

void Forget(const TDBCOLA& aCOLA, bool aSelf)
{
    ForgetItems(aCOLA.Requirements);
    if (aSelf)
    {
        Unregister(&aCOLA.Requirements);
        Unregister(&aCOLA);
    }
}

void Forget(const TDCERBaseMatchingContrib& aContrib, bool aSelf)
{
    ForgetItems(*aContrib.Tiers());
    if (aSelf)
    {
        Unregister(aContrib.Tiers());
        if (const auto* er = dynamic_cast<const TDCERContrib*>(&aContrib))
        {
            Unregister(er->ProfitSharing());
            Unregister(&er->SSWB());
        }
        Unregister(&aContrib);
    }
}

void Forget(const TCustomPensionCalcMgr& aMgr, bool aSelf)
{
    for (int i = 0; i < aMgr.ScriptCount(); ++i)
        Unregister(aMgr.ByIndex(i));
    if (aSelf)
    {
        ForgetItems(aMgr.LookupTables());
        Unregister(&aMgr.LookupTables());
        Unregister(&aMgr);
    }
}

void Forget(const TDBPrintingCfg& aPrinting, bool aSelf)
{
    ForgetItems(aPrinting.CustomItems);
    if (aSelf)
    {
        for (int i = 0; i < DB_PRINT_ITEM_COUNT; ++i)
            Unregister(&aPrinting.Items(i));
        Unregister(&aPrinting.CustomItems);
        Unregister(&aPrinting);
    }
}

void Forget(const TDBPlanBaseOption& aOption, bool aSelf)
{
    if (const auto* option = dynamic_cast<const TDBPlanOption*>(&aOption))
        Unregister(&option->Table());
    if (aSelf)
    {
        Unregister(&aOption.ScriptLineAdjs());
        Unregister(&aOption);
    }
}

void Forget(const TDBPlanOptions& aOptions, bool aSelf)
{
    for (int i = 0; i < aOptions.Count(); ++i)
        Forget(*aOptions.Items(i), true);
    if (aSelf)
        Unregister(&aOptions);
}

void ForgetPlan(const TPensionPlan& aPlan, bool aSelf)
{
    // Assign keeps the plan scripts and replaces the lookup tables.
    if (aSelf)
        Forget(aPlan.CustomPensionCalcs(), true);
    else
        ForgetItems(aPlan.CustomPensionCalcs().LookupTables());
    if (const auto* db = dynamic_cast<const TDBPlan*>(&aPlan))
    {
        Forget(db->Options(), aSelf);
        Forget(db->Crediting(), aSelf);
        Forget(db->EarlyRetire(), aSelf);
        Forget(db->COLA(), aSelf);
        Forget(db->Printing(), aSelf);
        ForgetItems(db->Terms());
        if (aSelf)
        {
            Forget(db->PrimaryOption(), true);
            Unregister(&db->Terms());
            Unregister(&db->DeferredRetire());
            Unregister(&db->ReductionPrompt());
            Unregister(&db->Scripted());
            Unregister(&db->CashAct());
        }
    }
    if (const auto* dc = dynamic_cast<const TDCPlan*>(&aPlan))
    {
        Forget(dc->ERContrib(), aSelf);
        Forget(*dc->ERRothContrib(), aSelf);
        if (aSelf)
            Unregister(&dc->ContribLimits());
    }
    if (aSelf)
    {
        Unregister(&aPlan.EEContrib());
        Unregister(&aPlan.Custom());
        Unregister(&aPlan.Variables());
        Unregister(&aPlan);
    }
}

}   // namespace pension_plan_binding

// ---------------------------------------------------------------- dispatcher

TPensoinPlanScriptErrorEventHandler TatPensionPlanClassDispatcher::PensoinPlanScriptErrorHandler()
{
    return [this](void* aSender, const QString& aErrorMsg, bool& aShowError) {
        Value args[] = {Value::Object(script::ScriptObjects::Find(aSender)), Value(aErrorMsg), Value(aShowError)};
        DispatchByRef(args);
        aShowError = args[2].ToBool();
    };
}

TTMSScriptError TatPensionPlanClassDispatcher::TMSScriptErrorHandler()
{
    return [this](void* aSender, QString& aErrorMsg, int aRowNumber, int aColNumber, bool& aRaiseException) {
        Value args[] = {Value::Object(script::ScriptObjects::Find(aSender)), Value(aErrorMsg),
                        Value(static_cast<std::int64_t>(aRowNumber)), Value(static_cast<std::int64_t>(aColNumber)),
                        Value(aRaiseException)};
        DispatchByRef(args);
        aErrorMsg = args[1].ToString();
        aRaiseException = args[4].ToBool();
    };
}
