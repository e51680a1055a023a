/*
 * Merges core's settings registrations with those of the other subsystems and registers them in
 * SettingsKeys order. RegisterSettingsClasses sorts the joined list and hands it to
 * RegisterSettingsInOrder, which checks all of it before registering the first class. The sort
 * refuses nothing: unknown keys go to the end and duplicates end up side by side, where the check
 * raises the error.
 */
#include "core/ConfigRegistration.h"
#include "core/AgentSetup.h"
#include "core/BackupRestoreSetup.h"
#include "core/MRUClients.h"
#include "core/ShowDialogs.h"
#include "core/SystemSetup.h"

#include "core/EmployerSetup.h"
#include "core/TSPSettings.h"
#include "core/ToolsSetup.h"

#include <algorithm>

void RegisterSettingsInOrder(const std::vector<TSettingsRegistration>& aRegistrations)
{
    int next = 0;   // first position in SettingsKeys still allowed
    for (const TSettingsRegistration& r : aRegistrations)
    {
        // The search starts after the previous match and never goes back, so one pass finds
        // unknown, repeated and misplaced keys alike. Gaps are allowed: "System" at 0 and then
        // "Tools" at 2 pass and leave next at 3, but "IntCalc" at 1 after them runs off the end
        // and is refused.
        int pos = next;
        while (pos < static_cast<int>(SettingsKeys.size()) && r.Key != QLatin1String(SettingsKeys[pos]))
            ++pos;
        if (pos >= static_cast<int>(SettingsKeys.size()))
            throw EInvalidOperation(
                QStringLiteral("The settings key \"%1\" is unknown or out of order.").arg(r.Key));
        if (!r.ConfigClass.Create)
            throw EInvalidOperation(
                QStringLiteral("The settings class registered as \"%1\" cannot be created.").arg(r.Key));
        next = pos + 1;
    }
    // Kept apart from the checks, since registering in the loop above would leave the earlier
    // classes registered when a later one is refused.
    for (const TSettingsRegistration& r : aRegistrations)
        RegisterSetupClass(r.Key, r.ConfigClass);
}

namespace {

// The position of a key in SettingsKeys; past the end for an unknown one
// (RegisterSettingsInOrder refuses it).
int KeyPosition(const QString& aKey)
{
    for (std::size_t i = 0; i < SettingsKeys.size(); ++i)
        if (aKey == QLatin1String(SettingsKeys[i]))
            return static_cast<int>(i);
    return static_cast<int>(SettingsKeys.size());
}

}  // namespace

void RegisterSettingsClasses(const std::vector<TSettingsRegistration>& aOtherSubsystems)
{
    // One line per settings class, in SettingsKeys order, as the features
    // that own them are built.
    const std::vector<TSettingsRegistration> registrations = {
        {QStringLiteral("System"), ConfigClassOf<TSystemSetup>()},
        {QStringLiteral("IntCalc"), ConfigClassOf<TIntCalcSetup>()},
        {QStringLiteral("Tools"), ConfigClassOf<TToolsSetup>()},
        {QStringLiteral("ShowDialogs"), ConfigClassOf<TShowDialogs>()},
        {QStringLiteral("Agents"), ConfigClassOf<TAgentSetup>()},
        {QStringLiteral("TSPHistoricalData"), ConfigClassOf<TTSPHistoricalData>()},
        {QStringLiteral("TSPAnnuity"), ConfigClassOf<TTSPAnnuityInterestRateConfig>()},
        {QStringLiteral("Employer"), ConfigClassOf<TEmployerSetup>()},
        {QStringLiteral("MRU"), ConfigClassOf<TMRUClientsSetup>()},
        {QStringLiteral("BackupRestore"), ConfigClassOf<TBackupRestoreSetup>()},
    };
    std::vector<TSettingsRegistration> all = registrations;
    all.insert(all.end(), aOtherSubsystems.begin(), aOtherSubsystems.end());
    std::stable_sort(all.begin(), all.end(), [](const TSettingsRegistration& a, const TSettingsRegistration& b) {
        return KeyPosition(a.Key) < KeyPosition(b.Key);
    });
    RegisterSettingsInOrder(all);
}
