#pragma once
// Compact registration: argument and result kinds are deduced from the C++
// signature, and the parameter text is the one source of argument names and
// default values:
//   cls.AddMethod("Grow", &TAccount::Grow, "aRate: double; aYears: integer = 1");
//   lib.Block().AddMethod("MoneyRound", &RoundMoney, "aValue: double");
//   cls.AddProperty("Balance", &TAccount::Balance, &TAccount::SetBalance);
//   cls.AddProperty("Items", &TList::Item);          // indexed: getter takes the index
//   cls.AddConstructor<TAccount, QString>("aName: string");
// Conversions follow ScriptValue.h: integers, enumerations and objects by the
// tolerant integer conversion, the rest by the standard conversions.
// Parameters of type T& (T a number, bool, QString or Value) are by
// reference: the wrapper marks them and writes them back after the call.
#include "platform/script/Scripter.h"

#include <tuple>
#include <type_traits>
#include <utility>

namespace script {

namespace binding {

template <typename T>
struct IsObjectPtr : std::false_type
{};
template <typename T>
struct IsObjectPtr<T*> : std::bool_constant<std::is_class_v<T>>
{};

[[noreturn]] void WrongClass(const QString& aExpected, const QString& aActual);
[[noreturn]] void StaleObject();
[[noreturn]] void NoObject(const QString& aMember);
QString ClassNameFor(TatScripter& aScripter, std::type_index aDynamic, std::type_index aStatic);
Value DefaultValue(const TatParam& aParam);

template <typename T>
std::decay_t<T> FromValue(TatScripter& s, const Value& v)
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, Value>)
        return v;
    else if constexpr (std::is_same_v<D, bool>)
        return v.ToBool();
    else if constexpr (std::is_enum_v<D> || std::is_integral_v<D>)
        return static_cast<D>(v.ToInt());
    else if constexpr (std::is_floating_point_v<D>)
        return static_cast<D>(v.ToDouble());
    else if constexpr (std::is_same_v<D, Currency>)
        return v.ToCurrency();
    else if constexpr (std::is_same_v<D, QString>)
        return v.ToString();
    else if constexpr (IsObjectPtr<D>::value)
    {
        using C = std::remove_cv_t<std::remove_pointer_t<D>>;
        const ObjectHandle h = v.ToInt();
        if (h == 0)
            return nullptr;
        const ScriptObjectEntry* e = ScriptObjects::Lookup(h);
        if (!e)
            StaleObject();
        const TatClass* expected = s.FindClass(std::type_index(typeid(C)));
        const TatClass* actual = s.ClassOf(h);
        if (expected && (!actual || !actual->InheritsFrom(expected)))
            WrongClass(expected->Name(), e->ClassName);
        return static_cast<D>(e->Object);
    }
    else
    {
        static_assert(sizeof(D) == 0, "unsupported script argument type");
    }
}

template <typename T>
Value ToValue(TatScripter& s, const T& x)
{
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, Value>)
        return x;
    else if constexpr (std::is_same_v<D, bool>)
        return Value(x);
    else if constexpr (std::is_enum_v<D>)
        return Value(static_cast<std::int64_t>(x));
    else if constexpr (std::is_integral_v<D>)
        return Value(static_cast<std::int64_t>(x));
    else if constexpr (std::is_floating_point_v<D>)
        return Value(static_cast<double>(x));
    else if constexpr (std::is_same_v<D, Currency>)
        return Value(x);
    else if constexpr (std::is_same_v<D, QString>)
        return Value(x);
    else if constexpr (IsObjectPtr<D>::value)
    {
        using C = std::remove_cv_t<std::remove_pointer_t<D>>;
        if (!x)
            return Value::Nil();
        std::type_index dyn = typeid(C);
        if constexpr (std::is_polymorphic_v<C>)
            dyn = typeid(*x);
        if (const ObjectHandle h = ScriptObjects::Find(x))
        {
            // The entry of a freed object that lived at this address is not
            // this object's (Register drops it).
            const ScriptObjectEntry* e = ScriptObjects::Lookup(h);
            if (!std::is_polymorphic_v<C> || !e || e->DynamicType == typeid(void) || e->DynamicType == dyn)
                return Value::Object(h);
        }
        return Value::Object(ScriptObjects::Register(const_cast<C*>(x), ClassNameFor(s, dyn, typeid(C)),
                                                     std::is_polymorphic_v<C> ? dyn : std::type_index(typeid(void))));
    }
    else
    {
        static_assert(sizeof(D) == 0, "unsupported script result type");
    }
}

template <typename T>
constexpr bool IsVarParam = std::is_lvalue_reference_v<T> && !std::is_const_v<std::remove_reference_t<T>>;

// Signature of free functions, lambdas and member functions.
template <typename F>
struct Sig : Sig<decltype(&F::operator())>
{
    static constexpr bool Member = false;
};
template <typename R, typename... A>
struct Sig<R (*)(A...)>
{
    using Ret = R;
    using Args = std::tuple<A...>;
    using Class = void;
    static constexpr bool Member = false;
};
template <typename R, typename... A>
struct Sig<R (*)(A...) noexcept> : Sig<R (*)(A...)>
{};
template <typename R, typename C, typename... A>
struct Sig<R (C::*)(A...)>
{
    using Ret = R;
    using Args = std::tuple<A...>;
    using Class = C;
    static constexpr bool Member = true;
};
template <typename R, typename C, typename... A>
struct Sig<R (C::*)(A...) const>
{
    using Ret = R;
    using Args = std::tuple<A...>;
    using Class = C;
    static constexpr bool Member = true;
};
template <typename R, typename C, typename... A>
struct Sig<R (C::*)(A...) noexcept> : Sig<R (C::*)(A...)>
{};
template <typename R, typename C, typename... A>
struct Sig<R (C::*)(A...) const noexcept> : Sig<R (C::*)(A...) const>
{};

template <typename F>
using SigOf = Sig<std::decay_t<F>>;

template <typename F>
constexpr bool IsLambda = std::is_class_v<std::decay_t<F>>;

template <typename Args, std::size_t... I>
std::uint64_t VarMask(std::index_sequence<I...>)
{
    return ((IsVarParam<std::tuple_element_t<I, Args>> ? (std::uint64_t(1) << I) : 0) | ... | 0);
}

template <typename Args, std::size_t... I>
auto ReadArgs(TatVirtualMachine& vm, const std::vector<Value>& defaults, std::index_sequence<I...>)
{
    auto one = [&](std::size_t i) -> const Value& {
        return static_cast<int>(i) < vm.InputArgCount() ? vm.GetInputArg(static_cast<int>(i)) : defaults[i];
    };
    (void)one;
    return std::tuple<std::decay_t<std::tuple_element_t<I, Args>>...>{
        FromValue<std::tuple_element_t<I, Args>>(vm.Scripter(), one(I))...};
}

template <typename Args, typename Tuple, std::size_t... I>
void WriteBack(TatVirtualMachine& vm, Tuple& t, std::index_sequence<I...>)
{
    ((IsVarParam<std::tuple_element_t<I, Args>> && static_cast<int>(I) < vm.InputArgCount()
          ? vm.SetInputArg(static_cast<int>(I), ToValue(vm.Scripter(), std::get<I>(t)))
          : void()),
     ...);
}

template <typename F>
TMachineProc MakeCall(F f, std::vector<Value> defaults, QString name)
{
    using S = SigOf<F>;
    using Args = typename S::Args;
    using R = typename S::Ret;
    constexpr std::size_t N = std::tuple_size_v<Args>;
    return [f, defaults = std::move(defaults), name](TatVirtualMachine& vm) {
        auto args = ReadArgs<Args>(vm, defaults, std::make_index_sequence<N>());
        auto call = [&](auto&... a) -> decltype(auto) {
            if constexpr (S::Member)
            {
                auto* obj = static_cast<typename S::Class*>(vm.CurrentObject());
                if (!obj)
                    NoObject(name);
                return (obj->*f)(a...);
            }
            else
            {
                return f(a...);
            }
        };
        if constexpr (std::is_void_v<R>)
        {
            std::apply(call, args);
            WriteBack<Args>(vm, args, std::make_index_sequence<N>());
        }
        else
        {
            Value result = ToValue(vm.Scripter(), std::apply(call, args));
            WriteBack<Args>(vm, args, std::make_index_sequence<N>());
            vm.ReturnOutputArg(result);
        }
    };
}

// Defaults of the parameter text as values, one per argument (Empty where
// the text gives none).
std::vector<Value> Defaults(const std::vector<TatParam>& aParams, int aArgCount, int* aOptCount);

template <typename F>
TatMethod& Add(TatClass& c, const QString& aName, F f, const QString& aText, bool aClassMethod)
{
    using S = SigOf<F>;
    using Args = typename S::Args;
    constexpr int N = static_cast<int>(std::tuple_size_v<Args>);
    int opt = 0;
    std::vector<Value> defaults = Defaults(ParseParamText(aText, N), N, &opt);
    TatMethod& m = c.DefineMethod(aName, N, !std::is_void_v<typename S::Ret>, QString(),
                                  MakeCall(f, std::move(defaults), aName), aClassMethod, opt, aText);
    m.VarArgMask = VarMask<Args>(std::make_index_sequence<N>());
    return m;
}

}   // namespace binding

template <typename F>
TatMethod& TatClass::AddMethod(const QString& aName, F aFunction, const QString& aParamText)
{
    return binding::Add(*this, aName, aFunction, aParamText, false);
}

template <typename F>
TatMethod& TatClass::AddClassMethod(const QString& aName, F aFunction, const QString& aParamText)
{
    return binding::Add(*this, aName, aFunction, aParamText, true);
}

template <typename T, typename... Args>
TatMethod& TatClass::AddConstructor(const QString& aParamText, const QString& aName)
{
    constexpr int N = static_cast<int>(sizeof...(Args));
    int opt = 0;
    std::vector<Value> defaults = binding::Defaults(ParseParamText(aParamText, N), N, &opt);
    const TatClass* self = this;
    auto proc = [defaults = std::move(defaults), self](TatVirtualMachine& vm) {
        const TatClass* cls = vm.CurrentClass();
        void* obj = nullptr;
        std::function<void(void*)> deleter;
        QString name = self->Name();
        // Create called on a registered descendant builds the descendant
        // (through its own parameterless constructor when the script gives
        // no arguments; with arguments the registering class is built).
        if (cls && cls != self && cls->Factory && cls->Deleter && vm.InputArgCount() == 0)
        {
            obj = cls->Factory();
            deleter = cls->Deleter;
            name = cls->Name();
        }
        else
        {
            auto args = binding::ReadArgs<std::tuple<Args...>>(vm, defaults, std::index_sequence_for<Args...>());
            // Braces for an aggregate: Clang 14 (the test build) builds none
            // from parentheses.
            obj = std::apply([](auto&... a) {
                if constexpr (std::is_constructible_v<T, decltype(a)...>)
                    return new T(a...);
                else
                    return new T{a...};
            }, args);
            deleter = [](void* p) { delete static_cast<T*>(p); };
        }
        vm.ReturnOutputArg(Value::Object(ScriptObjects::Register(obj, name, std::move(deleter))));
    };
    return DefineMethod(aName, N, true, Name(), std::move(proc), true, opt, aParamText);
}

namespace binding {

template <typename G>
TMachineProc MakeGetter(G g)
{
    using S = Sig<G>;
    using Args = typename S::Args;
    constexpr std::size_t N = std::tuple_size_v<Args>;
    return [g](TatVirtualMachine& vm) {
        auto* obj = static_cast<typename S::Class*>(vm.CurrentObject());
        if (!obj)
            NoObject(QStringLiteral("property"));
        auto idx = [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            return std::tuple<std::decay_t<std::tuple_element_t<I, Args>>...>{
                FromValue<std::tuple_element_t<I, Args>>(vm.Scripter(), vm.GetArrayIndex(static_cast<int>(I)))...};
        }
        (std::make_index_sequence<N>());
        vm.ReturnOutputArg(ToValue(vm.Scripter(), std::apply([&](auto&... a) { return (obj->*g)(a...); }, idx)));
    };
}

template <typename SetF>
TMachineProc MakeSetter(SetF st)
{
    using S = Sig<SetF>;
    using Args = typename S::Args;
    constexpr std::size_t N = std::tuple_size_v<Args>;
    static_assert(N >= 1, "a setter takes the new value last");
    return [st](TatVirtualMachine& vm) {
        auto* obj = static_cast<typename S::Class*>(vm.CurrentObject());
        if (!obj)
            NoObject(QStringLiteral("property"));
        // The value is converted before anything is stored.
        auto all = [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            return std::tuple<std::decay_t<std::tuple_element_t<I, Args>>...>{FromValue<std::tuple_element_t<I, Args>>(
                vm.Scripter(), I + 1 == N ? vm.GetInputArg(0) : vm.GetArrayIndex(static_cast<int>(I)))...};
        }
        (std::make_index_sequence<N>());
        std::apply([&](auto&... a) { (obj->*st)(a...); }, all);
    };
}

template <typename C, typename M>
TMachineProc MakeFieldGetter(M C::*field)
{
    return [field](TatVirtualMachine& vm) {
        auto* obj = static_cast<C*>(vm.CurrentObject());
        if (!obj)
            NoObject(QStringLiteral("property"));
        vm.ReturnOutputArg(ToValue(vm.Scripter(), obj->*field));
    };
}

template <typename C, typename M>
TMachineProc MakeFieldSetter(M C::*field)
{
    return [field](TatVirtualMachine& vm) {
        auto* obj = static_cast<C*>(vm.CurrentObject());
        if (!obj)
            NoObject(QStringLiteral("property"));
        obj->*field = FromValue<M>(vm.Scripter(), vm.GetInputArg(0));
    };
}

template <typename G>
int IndexCountOf()
{
    if constexpr (std::is_member_function_pointer_v<G>)
        return static_cast<int>(std::tuple_size_v<typename Sig<G>::Args>);
    else
        return 0;
}

}   // namespace binding

template <typename G, typename S>
TatProperty& TatClass::AddProperty(const QString& aName, G aGetter, S aSetter)
{
    TMachineProc get, set;
    if constexpr (std::is_member_object_pointer_v<G>)
    {
        get = binding::MakeFieldGetter(aGetter);
        if constexpr (std::is_same_v<S, std::nullptr_t>)
            set = binding::MakeFieldSetter(aGetter);   // a field is read and written
    }
    else
    {
        if constexpr (!std::is_same_v<G, std::nullptr_t>)
            get = binding::MakeGetter(aGetter);
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            set = binding::MakeSetter(aSetter);
    }
    return DefineProp(aName, std::move(get), std::move(set), QString(), false, binding::IndexCountOf<G>());
}

}   // namespace script
