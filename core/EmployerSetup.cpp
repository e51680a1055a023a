#include "core/EmployerSetup.h"

#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

namespace {

const QString Section = QStringLiteral("Employer");

// A rate in percent; anything outside 0..100 is not one.
double ReadRate(const TMemIniFile& aINIFile, const QString& aKey, double aDefault)
{
    const double value = aINIFile.ReadFloat(Section, aKey, aDefault);
    return value >= 0.0 && value <= 100.0 ? value : aDefault;
}

}  // namespace

TEmployerSetup::TEmployerSetup(TMemIniFile* aIF) : TBaseConfig(aIF) {}

void TEmployerSetup::LoadSettings(TMemIniFile& aINIFile)
{
    try
    {
        FUseDefaultER = aINIFile.ReadBool(Section, QStringLiteral("UseDefaultER"), false);
        FDefaultEmployer = aINIFile.ReadInteger(Section, QStringLiteral("Default"), 4);
        FUseDefaultFICAMedicareRates = aINIFile.ReadBool(Section, QStringLiteral("UseDefaultFICAMedicareRates"), true);
        FDefaultFICARate = ReadRate(aINIFile, QStringLiteral("FICARate"), 4.2);
        FDefaultMedicareRate = ReadRate(aINIFile, QStringLiteral("MedicareRate"), 1.45);
        FLastERFile = aINIFile.ReadInteger(Section, QStringLiteral("LastID"), -1);
    }
    catch (const std::exception& e)
    {
        if (TracingOn)
            TTrace::Instance().SendError(QString::fromUtf8(e.what()));
        throw;
    }
}

void TEmployerSetup::SaveSettings(TMemIniFile& aINIFile)
{
    aINIFile.WriteBool(Section, QStringLiteral("UseDefaultER"), FUseDefaultER);
    aINIFile.WriteInteger(Section, QStringLiteral("Default"), FDefaultEmployer);
    aINIFile.WriteBool(Section, QStringLiteral("UseDefaultFICAMedicareRates"), FUseDefaultFICAMedicareRates);
    aINIFile.WriteFloat(Section, QStringLiteral("MedicareRate"), FDefaultMedicareRate);
    aINIFile.WriteFloat(Section, QStringLiteral("FICARate"), FDefaultFICARate);
    aINIFile.WriteInteger(Section, QStringLiteral("LastID"), FLastERFile);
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
