/*
 * Reads and writes the signature-block option through one field table, so both directions use the
 * same section and key, and lets the base class handle its own settings first.
 */
#include "calculators/MEASetup.h"

#include "core/ConfigFields.h"
#include "core/types/IniFiles.h"

using namespace Qt::Literals::StringLiterals;

TMEASetup::TMEASetup(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TMEASetup::~TMEASetup() = default;

TConfigFields TMEASetup::Fields()
{
    return {
        {u"MEA"_s, u"IncludeSignatureBlock"_s, FIncludeSignatureBlocks, true},
    };
}

void TMEASetup::LoadSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::LoadSettings(aINIFile);
    Fields().Load(aINIFile);
}

void TMEASetup::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
    Fields().Save(aINIFile);
}
