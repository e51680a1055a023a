#pragma once
// Binding library "PromptCustomDefine": a plan's or tax year's custom prompt
// definitions (PromptCustomDefine.h) as plan scripts and custom-prompt
// screens see them: analysis accounts and notes, the prompts and their
// list, groups, configuration questions and answers, the manager, the two
// enumeration readers, the editor limits and the prompt-type constants.
//
// Lists that own their items take what a script hands them as a copy: the
// script keeps (and frees) the object it made, so nothing has two owners.
#include "platform/script/ScriptBinding.h"

#include <type_traits>
#include <utility>

class TatPromptCustomDefineLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("PromptCustomDefine"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterPromptCustomDefineLibrary();

namespace script {

namespace binding {

template <class C, class R, class... A, std::size_t... I>
R CallSelf(R (*aFunction)(C&, A...), C& aSelf, TatVirtualMachine& aVm, std::index_sequence<I...>)
{
    return aFunction(aSelf, FromValue<A>(aVm.Scripter(), aVm.GetInputArg(static_cast<int>(I)))...);
}

}   // namespace binding

// A method whose C++ form is a function of the object and the script's
// arguments (object arguments as pointers; nil arrives as null).
template <class C, class R, class... A>
void AddSelfMethod(TatClass& aClass, const QString& aName, R (*aFunction)(C&, A...), const QString& aParamText = {})
{
    aClass.DefineMethod(
        aName, static_cast<int>(sizeof...(A)), !std::is_void_v<R>, QString(),
        [aFunction, aName](TatVirtualMachine& vm) {
            auto* self = static_cast<C*>(vm.CurrentObject());
            if (!self)
                binding::NoObject(aName);
            if constexpr (std::is_void_v<R>)
                binding::CallSelf(aFunction, *self, vm, std::index_sequence_for<A...>());
            else
                vm.ReturnOutputArg(binding::ToValue(
                    vm.Scripter(), binding::CallSelf(aFunction, *self, vm, std::index_sequence_for<A...>())));
        },
        false, 0, aParamText);
}

// A read-only property giving an object the script's object owns as a
// member (a list, a sub-object).
template <class C, class M>
void AddMemberObject(TatClass& aClass, const QString& aName, M C::*aMember)
{
    aClass.DefineProp(
        aName,
        [aMember, aName](TatVirtualMachine& vm) {
            auto* self = static_cast<C*>(vm.CurrentObject());
            if (!self)
                binding::NoObject(aName);
            vm.ReturnOutputArg(binding::ToValue(vm.Scripter(), &(self->*aMember)));
        },
        nullptr);
}

}   // namespace script
