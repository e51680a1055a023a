#include "engine/EngineRegistration.h"

#include "engine/rules/SetupRetireTaxTables.h"

std::vector<TSettingsRegistration> EngineSettingsRegistrations()
{
    return {
        {QStringLiteral("RetireTaxTables"), ConfigClassOf<TSetupRetireTaxTables>()},
    };
}
