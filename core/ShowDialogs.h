#pragma once
// Whether particular messages are shown ("ShowDialogs" in the agent's
// settings). Saving the system settings page shows them all again (Reset).
#include "core/Config.h"

class TConfigFields;

class TShowDialogs : public TBaseConfig
{
public:
    explicit TShowDialogs(TMemIniFile* aIF);
    ~TShowDialogs() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    // True: the message about the short date format is shown.
    bool ShortDateFormat() const { return FShortDateFormat; }
    void SetShortDateFormat(bool aValue) { FShortDateFormat = aValue; }

    // Every message is shown again.
    void Reset();

private:
    TConfigFields Fields();

    bool FShortDateFormat = true;
};
