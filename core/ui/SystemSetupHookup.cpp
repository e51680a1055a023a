#include "core/ui/SystemSetupHookup.h"
#include "core/SystemSetup.h"
#include "core/ui/DialogHelpers.h"

void InstallModalSettingsFromSystemSetup()
{
    SetModalSettingsProvider([] {
        TModalDisplaySettings settings;
        // The settings object is asked each time a modal window is shown, so
        // a change on the settings page counts for the next one. Without
        // "System" settings the helpers' own defaults stay.
        if (auto* system = GetConfigAs<TSystemSetup>(QStringLiteral("System")))
        {
            settings.SetPopupMode = system->SetPopupMode();
            settings.DimBackgroundForModals = system->DimBackgroundForModals();
        }
        return settings;
    });
}
