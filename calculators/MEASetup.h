#pragma once
// TMEASetup: the MAC calculator's report option of an agent (settings key
// "MEASetup", section "MEA" of the agent's settings text): whether the MAC
// reports print the client's and the representative's signature blocks.
//
//   TMEASetup* setup = GetConfigAs<TMEASetup>(u"MEASetup"_s);
//   if (setup->IncludeSignatureBlocks()) ...
#include "core/Config.h"

class TConfigFields;

class TMEASetup : public TBaseConfig
{
public:
    explicit TMEASetup(TMemIniFile* aIF);
    ~TMEASetup() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    bool IncludeSignatureBlocks() const { return FIncludeSignatureBlocks; }
    void SetIncludeSignatureBlocks(bool aValue) { FIncludeSignatureBlocks = aValue; }

private:
    TConfigFields Fields();

    bool FIncludeSignatureBlocks = true;
};

// The key the settings object is registered under.
inline constexpr char MEASetupKey[] = "MEASetup";
