#include "calculators/RMDSetup.h"

#include "core/ConfigFields.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"

using namespace Qt::Literals::StringLiterals;

const TEnumNames<TRMDYearType>& RMDYearTypeNames()
{
    static const TEnumNames<TRMDYearType> names{
        {rytCalendar, u"rytCalendar"_s, u"Calendar Year"_s},
        {rytSequential, u"rytSequential"_s, u"Sequential, Staring with 1"_s},
    };
    return names;
}

TRMDSetup::TRMDSetup(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TRMDSetup::~TRMDSetup() = default;

void TRMDSetup::SetYearType(TRMDYearType aValue)
{
    FYearType = RMDYearTypeNames().Contains(aValue) ? aValue : rytCalendar;
}

TConfigFields TRMDSetup::Fields()
{
    const QString section = u"RMDCalc"_s;
    return {
        {section, u"ShowFractionalAges"_s, FShowFactionalAges, false},
        {section, u"YearType"_s, FYearType, rytCalendar, rytSequential},
    };
}

void TRMDSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::LoadSettings(aINIFile);
    Fields().Load(aINIFile);
}

void TRMDSetup::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
    Fields().Save(aINIFile);
}
