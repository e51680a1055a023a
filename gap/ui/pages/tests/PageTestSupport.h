#pragma once
// What the result pages' tests share: a page class registered as at
// start-up (before the gap settings, which list it) with the settings the
// pages read, and a page made through its registered class, as the window
// makes it.
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "gap/GapChartConfig.h"
#include "gap/ui/DBCalcBase.h"

#include <functional>
#include <memory>

inline void RegisterPageAndSettings(const std::function<void()>& aRegisterPage)
{
    ClearDBCalcForms();
    aRegisterPage();
    FreeConfig();
    RegisterSettingsInOrder({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                             {QStringLiteral("PensionSeriesClrs"), ConfigClassOf<TGapChartConfig>()}});
    GetConfig()->LoadFromStream(nullptr);
}

// Null when no class of T's name is registered.
template <class T>
std::unique_ptr<T> MakeRegisteredPage(TRetireCalcs& aCalcs)
{
    const TfrmDBCalcBaseFrameClass* c =
        GetDBCalcFrameClasses().GetByClassName(QString::fromLatin1(T::staticMetaObject.className()));
    if (!c)
        return nullptr;
    return std::unique_ptr<T>(static_cast<T*>(c->Create(nullptr, false, nullptr, &aCalcs, nullptr)));
}
