#include "scripting/ap_RetireAccumDBCashAct.h"

#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/RetireAccount.h"
#include "plans/accounts/DBCashActAccumulator.h"
#include "plans/contrib/EEContrib.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/ScriptObjects.h"
#include "scripting/ap_PensionPlanClass.h"
#include "scripting/ap_PensionTypes.h"
#include "scripting/ap_RetireBaseClass.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

using namespace Qt::Literals::StringLiterals;
using retire_base_binding::AddObjectMethod;
using retire_base_binding::AddObjectProperty;
using retire_base_binding::Required;
using script::TatClass;
using script::TatVirtualMachine;
using script::Value;

namespace accum_db_cash_binding {

// The settings rebuild their tier lists: the handles scripts hold to the
// old tiers go stale first.
void ForgetTiers(const TDBCashActContrib& aContrib)
{
    retire_base_binding::ForgetItems(aContrib.Tiers());
    retire_base_binding::ForgetItems(aContrib.YOSIncomeTiers());
}

void ForgetContribParts(const TDBCashActContrib& aContrib)
{
    ForgetTiers(aContrib);
    script::ScriptObjects::Unregister(&aContrib.Tiers());
    script::ScriptObjects::Unregister(&aContrib.YOSIncomeTiers());
    script::ScriptObjects::Unregister(&aContrib.TierConfig());
}

void ForgetAccumParts(const TDBCashActAccumulator& aAccum)
{
    ForgetContribParts(aAccum.EEContribSetting());
    script::ScriptObjects::Unregister(&aAccum.EEContribSetting());
    ForgetContribParts(aAccum.ERContribSetting());
    script::ScriptObjects::Unregister(&aAccum.ERContribSetting());
}

}   // namespace accum_db_cash_binding

namespace {

using accum_db_cash_binding::ForgetAccumParts;
using accum_db_cash_binding::ForgetContribParts;

// The kinds of tier table of a credit's tier configuration.
enum TCashActTierTableKind
{
    cattAge = 0,
    cattYOS = 1
};

template <class C>
void DeleteContrib(void* aObject)
{
    auto* contrib = static_cast<C*>(aObject);
    ForgetContribParts(*contrib);
    delete contrib;
}

void DeleteAccum(void* aObject)
{
    auto* accum = static_cast<TDBCashActAccumulator*>(aObject);
    ForgetAccumParts(*accum);
    delete accum;
}

// Create (aParentAct) on TDBCashActContrib or one of its two classes makes
// a credit of the class it was called on.
void DefineContribCreate(TatClass& aClass)
{
    aClass.DefineMethod(
        u"Create"_s, 1, true, aClass.Name(),
        [](TatVirtualMachine& vm) {
            auto* parent = script::binding::FromValue<TRetireAccount*>(vm.Scripter(), vm.GetInputArg(0));
            const QString name = vm.CurrentClass() ? vm.CurrentClass()->Name() : u"TDBCashActContrib"_s;
            TDBCashActContrib* made = nullptr;
            std::function<void(void*)> deleter;
            if (name.compare(u"TDBEECashActContrib"_s, Qt::CaseInsensitive) == 0)
            {
                made = new TDBEECashActContrib(parent);
                deleter = &DeleteContrib<TDBEECashActContrib>;
            }
            else if (name.compare(u"TDBERCashActContrib"_s, Qt::CaseInsensitive) == 0)
            {
                made = new TDBERCashActContrib(parent);
                deleter = &DeleteContrib<TDBERCashActContrib>;
            }
            else
            {
                made = new TDBCashActContrib(parent);
                deleter = &DeleteContrib<TDBCashActContrib>;
            }
            vm.ReturnOutputArg(Value::Object(script::ScriptObjects::Register(made, name, deleter)));
        },
        true, 0, u"aParentAct: TRetireAccount"_s);
}

// "Assign" of a contribution class: the script objects of this one's tiers
// are let go first (the copy replaces the tiers), then the class copies.
template <class T>
void AddContribAssign(TatClass& aClass)
{
    AddObjectMethod(
        aClass, u"Assign"_s,
        [](T* aSelf, TDBCashActContrib* aItem) {
            const TDBCashActContrib& item = Required(aItem, u"aItem"_s);
            accum_db_cash_binding::ForgetTiers(*aSelf);
            aSelf->Assign(item);
        },
        u"aItem: TDBCashActContrib"_s);
}

void DefineContribs(script::TatScripter& aScripter)
{
    using C = TDBCashActContrib;
    TatClass& contrib = aScripter.DefineClass<C>(u"TDBCashActContrib"_s);
    contrib.Deleter = &DeleteContrib<C>;
    DefineContribCreate(contrib);
    AddObjectMethod(contrib, u"Clear"_s, [](C* aSelf) {
        ForgetContribParts(*aSelf);
        aSelf->Clear();
    });
    // The object's own class decides what is copied (an employer credit
    // also takes the match percents of another employer credit).
    AddContribAssign<C>(contrib);
    AddObjectMethod(contrib, u"Initialize"_s, [](C* aSelf) { aSelf->Initialize(); });
    script::BindFields(contrib, C::Fields());
    AddObjectProperty(contrib, u"Tiers"_s, [](const C* aSelf) { return &aSelf->Tiers(); });

    using E = TDBEECashActContrib;
    TatClass& ee = aScripter.DefineClass<E>(u"TDBEECashActContrib"_s, u"TDBCashActContrib"_s);
    ee.Deleter = &DeleteContrib<E>;
    AddObjectMethod(
        ee, u"AssignPlanContrib"_s,
        [](E* aSelf, TEEContrib* aContrib) {
            const TEEContrib& contrib = Required(aContrib, u"aContrib"_s);
            accum_db_cash_binding::ForgetTiers(*aSelf);
            aSelf->AssignPlanContrib(contrib);
        },
        u"aContrib: TEEContrib"_s);

    using R = TDBERCashActContrib;
    TatClass& er = aScripter.DefineClass<R>(u"TDBERCashActContrib"_s, u"TDBCashActContrib"_s);
    er.Deleter = &DeleteContrib<R>;
    AddContribAssign<R>(er);
    script::BindFields(er, R::Fields());
}

// The contribution limits an account shares with its accumulator reach
// scripts as a plain reference they pass on.
TAnnualContribInfo* ContribLimitsOf(const Value& aValue)
{
    if (aValue.Kind() != script::ValueKind::Object)
        return nullptr;
    const script::ScriptObjectEntry* entry = script::ScriptObjects::Lookup(aValue.AsObject());
    return entry ? static_cast<TAnnualContribInfo*>(entry->Object) : nullptr;
}

void DefineAccumulator(script::TatScripter& aScripter)
{
    using A = TDBCashActAccumulator;
    TatClass& accum = aScripter.DefineClass<A>(u"TDBCashActAccumulator"_s, u"TBaseActAccumulator"_s);
    accum.Deleter = &DeleteAccum;
    accum.DefineMethod(
        u"Create"_s, 2, true, u"TDBCashActAccumulator"_s,
        [](TatVirtualMachine& vm) {
            auto* parent = script::binding::FromValue<TRetireAccount*>(vm.Scripter(), vm.GetInputArg(0));
            TRetireAccount& parentAct = Required(parent, u"aParentAct"_s);
            auto* made = new A(&parentAct, ContribLimitsOf(vm.GetInputArg(1)));
            vm.ReturnOutputArg(
                Value::Object(script::ScriptObjects::Register(made, u"TDBCashActAccumulator"_s, &DeleteAccum)));
        },
        true, 0, u"aParentAct: TRetireAccount; aContribLimits: TAnnualContribInfo"_s);
    accum.AddMethod(u"Initialize"_s, &A::Initialize, u"aBalanceDate: TDate"_s);
    AddObjectMethod(
        accum, u"Assign"_s,
        [](A* aSelf, A* aItem) {
            const A& item = Required(aItem, u"aItem"_s);
            ForgetContribParts(aSelf->EEContribSetting());
            ForgetContribParts(aSelf->ERContribSetting());
            aSelf->Assign(item);
        },
        u"aItem: TDBCashActAccumulator"_s);
    script::BindFields(accum, A::Fields());
    // Set by writing PayPerYear only.
    pension_plan_binding::ReadOnly(accum, {u"PayPerYearSet"});
    AddObjectProperty(accum, u"EEContrib"_s, [](const A* aSelf) { return &aSelf->EEContribSetting(); });
    AddObjectProperty(accum, u"ERContrib"_s, [](const A* aSelf) { return &aSelf->ERContribSetting(); });
}

// An accumulation date: the values of TAccumDateWrapper, read from and
// written to the record itself.
Value ScriptValueOf(const TFieldValue& aValue, TFieldKind aKind)
{
    switch (aKind)
    {
    case TFieldKind::Int:
    case TFieldKind::Enum: return Value(static_cast<std::int64_t>(aValue.ToInt()));
    case TFieldKind::Double: return Value(aValue.ToDouble());
    case TFieldKind::Money: return Value(aValue.ToMoney());
    case TFieldKind::Date: return Value::Date(aValue.ToDate());
    case TFieldKind::Bool: return Value(aValue.ToBool());
    case TFieldKind::String: return Value(aValue.ToString());
    }
    return Value::Null();
}

TAccumDate& DateOf(TatVirtualMachine& vm, const QString& aMember)
{
    auto* date = static_cast<TAccumDate*>(vm.CurrentObject());
    if (!date)
        script::binding::NoObject(aMember);
    return *date;
}

void DefineAccumDate(script::TatScripter& aScripter)
{
    TatClass& date = aScripter.DefineClass<TAccumDate>(u"TAccumDate"_s);
    for (const TFieldDef& field : TAccumDateWrapper::Fields())
    {
        date.DefineProp(
            field.Name(),
            [field](TatVirtualMachine& vm) {
                const TAccumDateWrapper wrapper(DateOf(vm, field.Name()));
                vm.ReturnOutputArg(ScriptValueOf(field.Get(&wrapper), field.Kind()));
            },
            [field](TatVirtualMachine& vm) {
                TAccumDate& record = DateOf(vm, field.Name());
                TAccumDateWrapper wrapper(record);
                if (!field.Set(&wrapper, script::FieldValueOf(vm.GetInputArg(0), field.Kind())))
                    throw ERangeError(u"Invalid property value"_s);
                wrapper.ObjToRec(record);
            });
    }
}

// The methods whose tiers need the age, or the years of service, as a bit
// mask (bit i for method i).
std::int64_t MethodMask(bool (*aUses)(TCashActContribMethod))
{
    std::int64_t mask = 0;
    for (int method = 0; method <= CashActContribMethodHigh; ++method)
        if (aUses(static_cast<TCashActContribMethod>(method)))
            mask |= std::int64_t{1} << method;
    return mask;
}

void DefineLibraryBlock(TatClass& aBlock)
{
    aBlock.DefineProp(
        u"CASH_ACT_CONTRIB_METHOD_USES_AGE"_s,
        [](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value(MethodMask(&CashActContribMethodUsesAge))); }, {});
    aBlock.DefineProp(
        u"CASH_ACT_CONTRIB_METHOD_USES_YOS"_s,
        [](TatVirtualMachine& vm) { vm.ReturnOutputArg(Value(MethodMask(&CashActContribMethodUsesYOS))); }, {});
    script::BindEnum(aBlock, CashActContribMethodNames());
    script::BindEnum(aBlock, DBCashActContribStopMethodNames());
    script::BindEnum(aBlock, DBCashActInterestAccrueMethodNames());
    aBlock.AddConstant(u"cattAge"_s, Value(static_cast<std::int64_t>(cattAge)));
    aBlock.AddConstant(u"cattYOS"_s, Value(static_cast<std::int64_t>(cattYOS)));
}

}   // namespace

void TatRetireAccumDBCashActLibrary::Init()
{
    DefineContribs(*FScripter);
    DefineAccumulator(*FScripter);
    DefineAccumDate(*FScripter);
    DefineLibraryBlock(Block());
}

void RegisterRetireAccumDBCashActLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatRetireAccumDBCashActLibrary>();
}
