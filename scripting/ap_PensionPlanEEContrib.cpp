#include "scripting/ap_PensionPlanEEContrib.h"

#include "core/TypedLists.h"
#include "plans/contrib/EEContrib.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;

void TatPensionPlanEEContribLibrary::Init()
{
    using E = TEEContrib;
    script::TatClass& c = FScripter->DefineClass<E>(u"TEEContrib"_s);
    c.AddConstructor<E>();
    script::AddAssignMethod<E>(c, u"aEEContrib: TEEContrib"_s);
    c.AddMethod(u"ClearPreTaxTiers"_s, &E::ClearPreTaxTiers);
    c.AddMethod(u"Clear"_s, &E::Clear);
    c.AddMethod(u"PaycheckHasContribution"_s, &E::PaycheckHasContribution, u"aPaycheckInYear: integer"_s);
    c.AddMethod(u"AfterTaxPercentContrib"_s, &E::AfterTaxPercentContrib, u"aSalary: currency"_s);
    c.AddMethod(u"AfterTaxDollarContrib"_s, &E::AfterTaxDollarContrib, u"aSalary: currency"_s);
    c.AddMethod(u"HasEEPlanContrib1"_s, &E::HasEEPlanContrib1, u"aDOE: TDate; aCurrDate: TDate"_s);
    c.AddProperty(u"Config"_s, &E::Config);
    c.AddProperty(u"TieredContribs"_s, &E::TieredContribs);
    c.AddProperty(u"YOSIncomeTiers"_s, &E::YOSIncomeTiers);
    c.AddProperty(u"SkipPaycheckDepSchedule"_s, &E::SkipPaycheckDepSchedule);
    script::BindFields(c, E::Fields());
}

void RegisterPensionPlanEEContribLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatPensionPlanEEContribLibrary>();
}

TGetCustomCalcTypeActive ScriptGetCustomCalcTypeActive(script::TatScripter& aScripter, const QString& aRoutineName)
{
    return [&aScripter, aRoutineName](void* aSender, TCustomPensionCalcTypes aCalcType) {
        if (!aScripter.RoutineExists(aRoutineName))
            return false;
        const script::ObjectHandle sender = script::ScriptObjects::Find(aSender);
        const script::Value result =
            aScripter.ExecuteSubroutine(aRoutineName, {sender ? script::Value::Object(sender) : script::Value::Nil(),
                                                       script::Value(static_cast<std::int64_t>(aCalcType))});
        return result.ToBool();
    };
}
