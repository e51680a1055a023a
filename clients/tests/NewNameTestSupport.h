#pragma once
// The client file dialog's tests: the program's settings the dialog reads.
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"
#include "database/Masterdm.h"

#include <memory>

// The program's settings with the gap analysis ones ("Default",
// "PENSION_CONFIG") that the dialog's defaults read; aMaster is made anew
// on them.
inline void RegisterNewNameSettings(TDBAccess& aDB, std::unique_ptr<TdmMaster>& aMaster)
{
    aMaster.reset();
    FreeConfig();
    RegisterSettingsClasses({{QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
                             {QStringLiteral("Default"), ConfigClassOf<TDefaultSetup>()}});
    aMaster = std::make_unique<TdmMaster>(aDB);
}
