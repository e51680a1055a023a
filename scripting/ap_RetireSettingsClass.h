#pragma once
// Binding library "RetireSettingsClass": the options of a projection case
// (TRetireCalcSettings) for plan scripts and custom-prompt screens. A script
// reaches the options of the case being projected as TRetireCalcs.Settings
// and reads and changes them through the options' field table, so the
// switches that announce a change (the Roth RMD switches and the indexing
// of contribution limits) announce it to the case here too.
//
// The enumerations travel as ordinals; "PensionTypes" registers their
// element names. An ordinal that its enumeration does not list is refused
// ("Invalid property value") and nothing is stored.
#include "platform/script/Scripter.h"

#include <cstdint>

class TatRetireSettingsClassLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("RetireSettingsClass"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterRetireSettingsClassLibrary();

namespace retire_settings_binding {

// The standard conversion of an argument to an integer, where a member asks
// for it instead of the tolerant one: an object as its reference, a number
// rounded half to even, text read as a number; Null and text that is no
// number fail with the engine's conversion error.
std::int64_t StandardInt(const script::Value& aValue);

}   // namespace retire_settings_binding
