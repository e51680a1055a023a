#include "core/EmployerSetup.h"

#include "core/ConfigFields.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

namespace {

const QString SectionEmployer = QStringLiteral("Employer");

// A rate in percent; anything outside 0..100 is not one.
const TConfigRange<double> Percent(0.0, 100.0);

}  // namespace

TEmployerSetup::TEmployerSetup(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TConfigFields TEmployerSetup::Fields()
{
    return {
        {SectionEmployer, QStringLiteral("UseDefaultER"), FUseDefaultER, false},
        {SectionEmployer, QStringLiteral("Default"), FDefaultEmployer, 4},
        {SectionEmployer, QStringLiteral("UseDefaultFICAMedicareRates"), FUseDefaultFICAMedicareRates, true},
        {SectionEmployer, QStringLiteral("MedicareRate"), FDefaultMedicareRate, 1.45, Percent},
        {SectionEmployer, QStringLiteral("FICARate"), FDefaultFICARate, 4.2, Percent},
        {SectionEmployer, QStringLiteral("LastID"), FLastERFile, -1},
    };
}

void TEmployerSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(QStringLiteral("TEmployerSetup.LoadSettings"));
    Fields().Load(aINIFile);
}

void TEmployerSetup::SaveSettings(TMemIniFile& aINIFile)
{
    Fields().Save(aINIFile);
}

double TEmployerSetup::UsedFICARate() const
{
    return FUseDefaultFICAMedicareRates ? BuiltInFICARate : FDefaultFICARate;
}

double TEmployerSetup::UsedMedicareRate() const
{
    return FUseDefaultFICAMedicareRates ? BuiltInMedicareRate : FDefaultMedicareRate;
}

int TEmployerSetup::VerifyDefaultEmployer(const TEmployerRecords& aRecords)
{
    if (!FUseDefaultER)
        return 0;
    if (!aRecords.EmployerIDExists(FDefaultEmployer))
        FDefaultEmployer = aRecords.DefaultEmployerID();
    return aRecords.EmployerIDExists(FDefaultEmployer) ? FDefaultEmployer : 0;
}
