#include "scripting/ap_RetireSettingsClass.h"

#include "engine/rules/RetireCalcSettings.h"
#include "platform/script/ScriptBinding.h"
#include "platform/script/ScriptFields.h"
#include "scripting/ap_PromptCustomDefine.h"
#include "scripting/ap_RetireEEContribYOSIncomeTier.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace retire_settings_binding {

std::int64_t StandardInt(const script::Value& aValue)
{
    if (aValue.Kind() == script::ValueKind::Object)
        return aValue.AsObject();
    return static_cast<std::int64_t>(std::nearbyint(aValue.ToDouble()));
}

}   // namespace retire_settings_binding

void TatRetireSettingsClassLibrary::Init()
{
    using S = TRetireCalcSettings;
    script::TatClass& c = FScripter->DefineClass<S>(u"TRetireCalcSettings"_s);
    script::AddAssignMethod<S>(c, u"aItem: TRetireCalcSettings"_s);
    // The options are never stored on their own: both calls only check their
    // argument, as the engine converts it, and change nothing.
    for (const QString& name : {u"LoadSettings"_s, u"SaveSettings"_s})
        script::AddSelfMethod(
            c, name, +[](S&, script::Value aIF) { retire_settings_binding::StandardInt(aIF); },
            u"aIF: TCustomINIFile"_s);
    script::BindFields(c, S::Fields());
}

void RegisterRetireSettingsClassLibrary()
{
    static int registered = 0;
    if (registered++ > 0)
        return;
    script::TatLibraryList::Global().Add<TatRetireSettingsClassLibrary>();
}
