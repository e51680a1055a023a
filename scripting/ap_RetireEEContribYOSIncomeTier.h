#pragma once
// Binding library "RetireEEContribYOSIncomeTier": the tier tables of an
// employee contribution (EEContrib.h) as plan scripts and custom-prompt
// screens see them: the shared tier setting, the tier and its list, and the
// income tiers by years of service with their list.
#include "platform/script/ScriptBinding.h"

class TatRetireEEContribYOSIncomeTierLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("RetireEEContribYOSIncomeTier"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterRetireEEContribYOSIncomeTierLibrary();

namespace script {

// Registers "Assign" (aSource: T) on a class whose C++ type T copies with
// Assign(const T&); a nil source changes nothing.
template <class T>
void AddAssignMethod(TatClass& aClass, const QString& aParamText)
{
    aClass.DefineMethod(
        QStringLiteral("Assign"), 1, false, QString(),
        [](TatVirtualMachine& vm) {
            auto* self = static_cast<T*>(vm.CurrentObject());
            if (!self)
                binding::NoObject(QStringLiteral("Assign"));
            if (T* source = binding::FromValue<T*>(vm.Scripter(), vm.GetInputArg(0)))
                self->Assign(*source);
        },
        false, 0, aParamText);
}

}   // namespace script
