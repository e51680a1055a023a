#include "reports/ReportsRegistration.h"

#include "reports/SetupReportsClass.h"

std::vector<TSettingsRegistration> ReportsSettingsRegistrations()
{
    return {
        {QStringLiteral("Reports"), ConfigClassOf<TReportsSetup>()},
    };
}
