#pragma once
// Binding library "PensionPlanClass": the plan definitions as plan scripts,
// option scripts and custom-prompt screens see them. The classes are
// defined in five sections, in registration order, each in its own unit;
// Init runs them and then adds the library-level block:
//   ap_PensionPlanClassCatalogue.cpp   state defaults, plan lists, printing
//                                      configuration, custom calculations
//   ap_PensionPlanClassRetire.cpp      the plan base, retirement requirements
//                                      and early-retirement penalties
//   ap_PensionPlanClassCrediting.cpp   benefit crediting
//   ap_PensionPlanClassOptions.cpp     options, COLA, deferral and terms
//   ap_PensionPlanClassPlans.cpp       DB and DC plans, employer
//                                      contributions, events and constants
//
// Contract:
// - Every member forwards to the model object of the same name.
// - An object a script makes with Create belongs to the script until it is
//   handed to an owner (a list's Add): the owner then frees it, and the
//   script's handle stays valid while the owner keeps it.
// - Before a list frees or replaces items (Clear, Assign), the handles
//   scripts hold to them go stale: a later use fails with a clear run-time
//   error instead of reaching freed memory.
#include "platform/script/EventDispatcher.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptObjects.h"

#include <initializer_list>
#include <tuple>
#include <utility>

class TCustomPensionCalcMgr;

class TatPensionPlanClassLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("PensionPlanClass"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterPensionPlanClassLibrary();

namespace pension_plan_binding {

void DefineCatalogueClasses(script::TatScripter& aScripter);
void DefineRetireClasses(script::TatScripter& aScripter);
void DefineCreditingClasses(script::TatScripter& aScripter);
void DefineOptionClasses(script::TatScripter& aScripter);
void DefinePlanClasses(script::TatScripter& aScripter);
// The routine and the constants of the library-level block.
void DefineLibraryBlock(script::TatClass& aBlock);

// Properties of aClass (bound before, by BindFields) that scripts may read
// but not write.
void ReadOnly(script::TatClass& aClass, std::initializer_list<const char16_t*> aNames);

// A model owner took the object behind aItem (a script's argument): the
// script may no longer free it.
void HandOver(const void* aItem);

// Create as a class method of aClass that builds its object with
// aMake(args...); the object belongs to the script, which frees it through
// the class's Deleter (set before, or plain delete).
template <class T, class... A, class F>
void AddCreate(script::TatClass& aClass, const QString& aParamText, F aMake)
{
    constexpr int N = static_cast<int>(sizeof...(A));
    int opt = 0;
    std::vector<script::Value> defaults = script::binding::Defaults(script::ParseParamText(aParamText, N), N, &opt);
    const script::TatClass* cls = &aClass;
    aClass.DefineMethod(
        QStringLiteral("Create"), N, true, aClass.Name(),
        [defaults = std::move(defaults), cls, aMake](script::TatVirtualMachine& vm) {
            auto args = script::binding::ReadArgs<std::tuple<A...>>(vm, defaults, std::index_sequence_for<A...>());
            T* object = std::apply([&](auto&... a) { return aMake(a...); }, args);
            std::function<void(void*)> deleter = cls->Deleter;
            if (!deleter)
                deleter = [](void* p) { delete static_cast<T*>(p); };
            vm.ReturnOutputArg(script::Value::Object(script::ScriptObjects::Register(object, cls->Name(), deleter)));
        },
        true, opt, aParamText);
}

namespace detail {

template <class F, class C, class... A>
script::TatMethod& AddVarMethod(script::TatClass& aClass, const QString& aName, F aFunction, const QString& aParamText,
                                std::tuple<C*, A...>*)
{
    using Args = std::tuple<A...>;
    constexpr int N = static_cast<int>(sizeof...(A));
    int opt = 0;
    std::vector<script::Value> defaults = script::binding::Defaults(script::ParseParamText(aParamText, N), N, &opt);
    auto proc = [aFunction, defaults = std::move(defaults), aName](script::TatVirtualMachine& vm) {
        auto* self = static_cast<C*>(vm.CurrentObject());
        if (!self)
            script::binding::NoObject(aName);
        auto args = script::binding::ReadArgs<Args>(vm, defaults, std::make_index_sequence<N>());
        const script::Value result = script::binding::ToValue(
            vm.Scripter(), std::apply([&](auto&... a) { return aFunction(self, a...); }, args));
        script::binding::WriteBack<Args>(vm, args, std::make_index_sequence<N>());
        vm.ReturnOutputArg(result);
    };
    script::TatMethod& method = aClass.DefineMethod(aName, N, true, QString(), std::move(proc), false, opt, aParamText);
    method.VarArgMask = script::binding::VarMask<Args>(std::make_index_sequence<N>());
    return method;
}

}   // namespace detail

// A function of the current object with a result whose parameters of type
// T& are the script's variables, written back after the call:
// aFunction(C* aSelf, args...).
template <class F>
script::TatMethod& AddVarMethod(script::TatClass& aClass, const QString& aName, F aFunction, const QString& aParamText)
{
    using Args = typename script::binding::SigOf<F>::Args;
    return detail::AddVarMethod(aClass, aName, aFunction, aParamText, static_cast<Args*>(nullptr));
}

}   // namespace pension_plan_binding

// The library's two event types, shaped as the model passes them.
using TPensoinPlanScriptErrorEventHandler =
    std::function<void(void* aSender, const QString& aErrorMsg, bool& aShowError)>;
using TTMSScriptError =
    std::function<void(void* aSender, QString& aErrorMsg, int aRowNumber, int aColNumber, bool& aRaiseException)>;

// Runs a script routine in the model's place for the library's event types:
// the routine receives the parameters in their order, the by-reference ones
// as variables whose values come back. The handlers refer to the
// dispatcher: it must outlive them.
//
//   TatPensionPlanClassDispatcher onError(scripter, "OnPlanError");
//   mgr.RunScript(cpcAfterFAS, onError.PlanScriptErrorHandler());
class TatPensionPlanClassDispatcher : public script::TatEventDispatcher
{
public:
    TatPensionPlanClassDispatcher(script::TatScripter& aScripter, const QString& aRoutineName)
        : TatEventDispatcher(aScripter, aRoutineName)
    {}

    TPensoinPlanScriptErrorEventHandler PensoinPlanScriptErrorHandler();
    TTMSScriptError TMSScriptErrorHandler();
};
