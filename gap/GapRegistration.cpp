/*
 * Builds, afresh on each call, the list pairing each settings key with the config class it
 * creates.
 */
#include "gap/GapRegistration.h"

#include "gap/input/SetupPensionClass.h"
#include "gap/results/DefaultSetup.h"

std::vector<TSettingsRegistration> GapSettingsRegistrations()
{
    return {
        {QStringLiteral("PENSION_CONFIG"), ConfigClassOf<TPensionConfig>()},
        {QStringLiteral("Default"), ConfigClassOf<TDefaultSetup>()},
    };
}
