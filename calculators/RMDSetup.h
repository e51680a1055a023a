#pragma once
// TRMDSetup: the RMD calculator's display options of an agent (settings key
// "RMD", section "RMDCalc" of the agent's settings text): how the year
// column numbers the years and whether ages show their fractions.
//
//   TRMDSetup* setup = GetConfigAs<TRMDSetup>(u"RMD"_s);
//   if (setup->YearType() == rytSequential) ...     // 1, 2, 3 ...
//
// A stored "YearType" outside the enumeration reads as calendar years.
#include "core/Config.h"

#include <QString>

class TConfigFields;
template <class E>
class TEnumNames;

// How the year column numbers the years. Stored as its ordinal.
enum TRMDYearType
{
    rytCalendar = 0,     // 2026, 2027, ...
    rytSequential = 1,   // 1, 2, 3, ...
};
// Identifiers for scripts, and the texts of the "Year Number" choices.
const TEnumNames<TRMDYearType>& RMDYearTypeNames();

class TRMDSetup : public TBaseConfig
{
public:
    explicit TRMDSetup(TMemIniFile* aIF);
    ~TRMDSetup() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    // Ages with two decimals instead of whole years.
    bool ShowFactionalAges() const { return FShowFactionalAges; }
    void SetShowFactionalAges(bool aValue) { FShowFactionalAges = aValue; }
    TRMDYearType YearType() const { return FYearType; }
    // A value that is no TRMDYearType becomes rytCalendar.
    void SetYearType(TRMDYearType aValue);

private:
    // Every key, in the order it is written.
    TConfigFields Fields();

    bool FShowFactionalAges = false;
    TRMDYearType FYearType = rytCalendar;
};
