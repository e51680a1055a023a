#include "core/GapSettingsRegistration.h"

#include "core/DefaultSetup.h"
#include "core/SetupPensionClass.h"

std::vector<TSettingsRegistration> GapSettingsRegistrations()
{
    return {
        {QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
        {QStringLiteral("Default"), ConfigClassOf<TDefaultSetup>()},
    };
}
