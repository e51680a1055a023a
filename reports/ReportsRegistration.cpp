/*
 * Pairs the section names "Reports" and "ReportArchives" with their config classes, in a new
 * vector per call.
 */
#include "reports/ReportsRegistration.h"

#include "database/SetupReportsClass.h"

std::vector<TSettingsRegistration> ReportsSettingsRegistrations()
{
    return {
        {QStringLiteral("Reports"), ConfigClassOf<TReportsSetup>()},
        {QStringLiteral("ReportArchives"), ConfigClassOf<TReportArchiveSetup>()},
    };
}
