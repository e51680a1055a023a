#include "core/ShowDialogs.h"
#include "core/ConfigFields.h"
#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

namespace {
// Spelled so in every agent's stored settings.
const QString SectionDialogs = QStringLiteral("Diaglos");
const QString KeyShortDateFormat = QStringLiteral("ShortDateFormat");
}  // namespace

TShowDialogs::TShowDialogs(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TShowDialogs::~TShowDialogs() = default;

TConfigFields TShowDialogs::Fields()
{
    return {
        {SectionDialogs, KeyShortDateFormat, FShortDateFormat, true},
    };
}

void TShowDialogs::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(QStringLiteral("TShowDialogs.LoadSettings"));
    TBaseConfig::LoadSettings(aINIFile);
    Fields().Load(aINIFile);
}

void TShowDialogs::SaveSettings(TMemIniFile& aINIFile)
{
    TBaseConfig::SaveSettings(aINIFile);
    Fields().Save(aINIFile);
}

void TShowDialogs::Reset()
{
    FShortDateFormat = true;
}
