#pragma once
// Binding library "RetireBaseClass": the projection engine's contribution and
// schedule classes, monthly values and balances, the account manager with
// its accounts, and the person base, for plan scripts and custom-prompt
// screens. The classes are defined in four sections, in this order, each in
// its own unit; Init runs them and then adds the library-level block.
#include "core/PensionTypes.h"
#include "engine/rules/FieldAccess.h"
#include "engine/accounts/RetireTypes.h"
#include "platform/script/EventDispatcher.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptObjects.h"

#include <tuple>
#include <type_traits>
#include <utility>

#include <QHash>
#include <functional>
#include <vector>

class TCashValueAccount;
class TContribChangeEvent;
class TLifeExpectancyValues;
class TRetireAccount;
class TRetireActMgr;
class TRetirePersonBase;

class TatRetireBaseClassLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("RetireBaseClass"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterRetireBaseClassLibrary();

namespace retire_base_binding {

// Contribution side of cash accounts and the shared schedules and texts
// (ap_RetireBaseClassContrib.cpp).
void DefineContribClasses(script::TatScripter& aScripter);
// Monthly values and balances (ap_RetireBaseClassMonthly.cpp).
void DefineMonthlyClasses(script::TatScripter& aScripter);
// The account manager and the accounts (ap_RetireBaseClassAccounts.cpp).
void DefineAccountClasses(script::TatScripter& aScripter);
// The person base, the event adapters and the library-level block
// (ap_RetireBaseClassPerson.cpp).
void DefinePersonClasses(script::TatScripter& aScripter);
// The library-level values and constants (ap_RetireBaseClassPerson.cpp).
void DefineLibraryBlock(script::TatClass& aBlock);
// The constants of the library-level block, in registration order.
struct TBlockConstant
{
    QString Name;
    script::Value Value;
};
const std::vector<TBlockConstant>& LibraryConstants();

// Create on an account or person class builds an object of the class it is
// called on. The account and person bases are abstract: the library that
// registers a concrete class enters its constructors under its script name,
// and Create on a class that entered none fails with the run time's
// abstract error.
template <class TInfo>
class TCreateRegistry
{
public:
    void Add(const QString& aClassName, TInfo aInfo) { FItems.insert(aClassName.toLower(), std::move(aInfo)); }
    // What the class a class method was called on entered; nullptr for none.
    const TInfo* Find(const script::TatVirtualMachine& vm) const
    {
        const script::TatClass* cls = vm.CurrentClass();
        const auto it = cls ? FItems.constFind(cls->Name().toLower()) : FItems.constEnd();
        return it == FItems.constEnd() ? nullptr : &*it;
    }

private:
    QHash<QString, TInfo> FItems;
};

// The run time's abstract error for the class a class method was called on.
[[noreturn]] void NotConstructible(const script::TatVirtualMachine& vm);

// Returns an object Create built as the script's object of the class Create
// was called on, which the script may free.
template <class T>
void ReturnCreated(script::TatVirtualMachine& vm, T* aObject)
{
    vm.ReturnOutputArg(script::Value::Object(script::ScriptObjects::Register(
        aObject, vm.CurrentClass()->Name(), [](void* p) { delete static_cast<T*>(p); })));
}

// A property that hands out an object the model owns (reached through a
// reference): the script holds a handle to the model's own object.
template <auto aGetter>
void AddObjectProperty(script::TatClass& aClass, const QString& aName)
{
    using C = field_access::ClassOf<aGetter>;
    aClass.DefineProp(aName,
                      [aName](script::TatVirtualMachine& vm) {
                          auto* object = static_cast<C*>(vm.CurrentObject());
                          if (!object)
                              script::binding::NoObject(aName);
                          vm.ReturnOutputArg(script::binding::ToValue(vm.Scripter(), &(object->*aGetter)()));
                      },
                      {});
}

struct TAccountClassInfo
{
    TRetireAccountType Type = ratSS;
    // Create (aActMgr, aPerson) of TRetireAccount.
    std::function<TRetireAccount*(TRetireActMgr*, TRetirePersonBase*)> Create;
    // Create of TCashValueAccount, with the payout and distribution start.
    std::function<TCashValueAccount*(TRetireActMgr*, TRetirePersonBase*, double, TRetirePayoutMethod,
                                     TSavingsDistStartMethods, double)>
        CreateCash;
};
void RegisterAccountClass(const QString& aClassName, TAccountClassInfo aInfo);
// An account class scripts make with Create (aActMgr, aPerson): the new
// account belongs to the script, which frees it through aDeleter.
template <class A>
void RegisterCreatableAccountClass(const QString& aClassName, TRetireAccountType aType,
                                   std::function<void(void*)> aDeleter)
{
    RegisterAccountClass(aClassName,
                         {aType,
                          [aClassName, deleter = std::move(aDeleter)](TRetireActMgr* aActMgr,
                                                                      TRetirePersonBase* aPerson) -> TRetireAccount* {
                              auto* created = new A(aActMgr, aPerson);
                              script::ScriptObjects::Register(created, aClassName, deleter);
                              return created;
                          },
                          {}});
}
using TPersonCreateFunc = std::function<TRetirePersonBase*(TRetireActMgr*, TClientSpouse, TLifeExpectancyValues*)>;
void RegisterPersonClass(const QString& aClassName, TPersonCreateFunc aCreate);

// An object argument the engine works on (it takes a reference): nil fails
// with a run-time error naming the argument instead of reaching the model.
template <class T>
T& Required(T* aObject, const QString& aArgument)
{
    if (!aObject)
        throw script::EScriptError(QStringLiteral("%1 must not be nil").arg(aArgument), 0, 0);
    return *aObject;
}

// Before a list frees items, the handles scripts hold to them go stale, so
// that a later use fails clearly instead of reaching freed memory (or a
// record reused in place). aFrom: the first item that goes.
template <class TList>
void ForgetItems(const TList& aList, int aFrom = 0)
{
    for (int i = aFrom; i < aList.Count(); ++i)
        script::ScriptObjects::Unregister(aList.Items(i));
}

// Lets scripts free an object of aClass they made: aForget first drops the
// handles of what the object owns (ForgetItems), then the object goes.
template <class T, class F>
void SetOwningDeleter(script::TatClass& aClass, F aForget)
{
    aClass.Deleter = [aForget](void* aObject) {
        auto* object = static_cast<T*>(aObject);
        aForget(*object);
        delete object;
    };
}

namespace detail {

template <class F, class C, class... A>
script::TatMethod& AddObjectMethod(script::TatClass& aClass, const QString& aName, F aFunction,
                                   const QString& aParamText, std::tuple<C*, A...>*)
{
    using R = typename script::binding::SigOf<F>::Ret;
    constexpr int N = static_cast<int>(sizeof...(A));
    int opt = 0;
    std::vector<script::Value> defaults = script::binding::Defaults(script::ParseParamText(aParamText, N), N, &opt);
    auto proc = [aFunction, defaults = std::move(defaults), aName](script::TatVirtualMachine& vm) {
        auto* self = static_cast<C*>(vm.CurrentObject());
        if (!self)
            script::binding::NoObject(aName);
        auto args = script::binding::ReadArgs<std::tuple<A...>>(vm, defaults, std::index_sequence_for<A...>());
        if constexpr (std::is_void_v<R>)
            std::apply([&](auto&... a) { aFunction(self, a...); }, args);
        else
            vm.ReturnOutputArg(script::binding::ToValue(
                vm.Scripter(), std::apply([&](auto&... a) { return aFunction(self, a...); }, args)));
    };
    return aClass.DefineMethod(aName, N, !std::is_void_v<R>, QString(), std::move(proc), false, opt, aParamText);
}

template <class F, class C, class... I>
script::TMachineProc ObjectGetter(F aGetter, std::tuple<C*, I...>*)
{
    return [aGetter](script::TatVirtualMachine& vm) {
        auto* self = static_cast<C*>(vm.CurrentObject());
        if (!self)
            script::binding::NoObject(QStringLiteral("property"));
        auto index = [&]<std::size_t... K>(std::index_sequence<K...>)
        {
            return std::tuple<I...>{
                script::binding::FromValue<I>(vm.Scripter(), vm.GetArrayIndex(static_cast<int>(K)))...};
        }
        (std::index_sequence_for<I...>());
        vm.ReturnOutputArg(script::binding::ToValue(
            vm.Scripter(), std::apply([&](auto&... k) { return aGetter(self, k...); }, index)));
    };
}

}   // namespace detail

// A method whose C++ side is a function of the current object and the
// script's arguments: aFunction(C* aSelf, args...).
template <class F>
script::TatMethod& AddObjectMethod(script::TatClass& aClass, const QString& aName, F aFunction,
                                   const QString& aParamText = QString())
{
    using Args = typename script::binding::SigOf<F>::Args;
    return detail::AddObjectMethod(aClass, aName, aFunction, aParamText, static_cast<Args*>(nullptr));
}

// A read-only property whose getter is a function of the current object
// and the property's indexes: aGetter(C* aSelf, indexes...).
template <class F>
script::TatProperty& AddObjectProperty(script::TatClass& aClass, const QString& aName, F aGetter)
{
    using Args = typename script::binding::SigOf<F>::Args;
    constexpr int indexes = static_cast<int>(std::tuple_size_v<Args>) - 1;
    return aClass.DefineProp(aName, detail::ObjectGetter(aGetter, static_cast<Args*>(nullptr)), {}, QString(), false,
                             indexes);
}

// Create with these arguments: the object belongs to the script, which
// frees it through the class's Deleter (set before).
template <class T, class... A>
void AddOwnedConstructor(script::TatClass& aClass, const QString& aParamText)
{
    constexpr int N = static_cast<int>(sizeof...(A));
    int opt = 0;
    std::vector<script::Value> defaults = script::binding::Defaults(script::ParseParamText(aParamText, N), N, &opt);
    const script::TatClass* cls = &aClass;
    aClass.DefineMethod(
        QStringLiteral("Create"), N, true, aClass.Name(),
        [defaults = std::move(defaults), cls](script::TatVirtualMachine& vm) {
            auto args = script::binding::ReadArgs<std::tuple<A...>>(vm, defaults, std::index_sequence_for<A...>());
            T* object = std::apply([](auto&... a) { return new T(a...); }, args);
            vm.ReturnOutputArg(
                script::Value::Object(script::ScriptObjects::Register(object, cls->Name(), cls->Deleter)));
        },
        true, opt, aParamText);
}

}   // namespace retire_base_binding

// The model declares these account events and raises none; scripts may
// still attach routines to them.
using TRetireActEvent = std::function<void(void* aSender, TRetireAccount* aAct)>;
using TRetireAccountEvent = std::function<void(void* aSender, TRetireAccount* aAct)>;

// Runs a script routine in the model's place for the library's event types:
// each handler it makes passes the event's parameters, in their order, as
// object references (nil for an object scripts do not know). The handlers
// refer to the dispatcher: it must outlive them.
//
//   TatRetireBaseClassDispatcher init(scripter, "InitEvent");
//   TContribChangeEvent event(onDate, onChange, init.InitEventValuesHandler());
class TatRetireBaseClassDispatcher : public script::TatEventDispatcher
{
public:
    using TatEventDispatcher::TatEventDispatcher;

    TRetireActEvent RetireActHandler();
    TRetireAccountEvent RetireAccountHandler();
    std::function<void(TContribChangeEvent&)> InitEventValuesHandler();
};
