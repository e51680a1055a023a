#include "core/ShowDialogs.h"
#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

namespace {
// Spelled so in every agent's stored settings.
const QString SectionDialogs = QStringLiteral("Diaglos");
const QString KeyShortDateFormat = QStringLiteral("ShortDateFormat");
}  // namespace

TShowDialogs::TShowDialogs(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TShowDialogs::~TShowDialogs() = default;

void TShowDialogs::LoadSettings(TMemIniFile& aINIFile)
{
    try
    {
        TBaseConfig::LoadSettings(aINIFile);
        FShortDateFormat = aINIFile.ReadBool(SectionDialogs, KeyShortDateFormat, true);
    }
    catch (const std::exception& e)
    {
        if (TracingOn)
            TTrace::Instance().SendError(QString::fromUtf8(e.what()));
        throw;
    }
}

void TShowDialogs::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
    aINIFile.WriteBool(SectionDialogs, KeyShortDateFormat, FShortDateFormat);
}

void TShowDialogs::Reset()
{
    FShortDateFormat = true;
}
