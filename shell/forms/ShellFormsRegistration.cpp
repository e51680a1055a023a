#include "shell/forms/ShellFormsRegistration.h"

#include "shell/forms/RibbonBarSetup.h"

std::vector<TSettingsRegistration> ShellFormsSettingsRegistrations()
{
    return {
        {QStringLiteral("Ribbonbar"), ConfigClassOf<TRibbonBarSetup>()},
    };
}
