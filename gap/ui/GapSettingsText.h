#pragma once
// The agent's settings text, in which the gap windows keep their view
// options; null while the settings container does not exist.
#include "core/Config.h"

inline TMemIniFile* GapSettingsText()
{
    TConfig* config = GetConfig();
    return config ? config->INIFile() : nullptr;
}
