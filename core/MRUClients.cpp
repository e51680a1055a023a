#include "core/MRUClients.h"
#include "core/ConfigFields.h"
#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

#include <algorithm>
#include <limits>

namespace {
const QString SectionMRUClients = QStringLiteral("MRUClients");
const QString SectionMRUClient = QStringLiteral("MRUClient");

QString ClientIDKey(int aPosition)
{
    return QStringLiteral("ClientID%1").arg(aPosition);
}
}  // namespace

TMRUClientsSetup::TMRUClientsSetup(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TMRUClientsSetup::~TMRUClientsSetup() = default;

int TMRUClientsSetup::GetClientID(int aIndex) const
{
    return aIndex >= 0 && aIndex < FIDList.size() ? FIDList[aIndex] : -1;
}

void TMRUClientsSetup::CutList()
{
    if (FIDList.size() > MaxMRUCount)
        FIDList.resize(MaxMRUCount);
}

void TMRUClientsSetup::AddMRUID(int aID)
{
    if (aID <= 0)
        return;
    FIDList.removeOne(aID);
    FIDList.prepend(aID);
    CutList();
}

void TMRUClientsSetup::SetSaveCount(int aValue)
{
    FSaveCount = std::clamp(aValue, 0, MaxMRUCount);
    CutList();
}

// The section "MRUClients"; the list itself is in "MRUClient".
TConfigFields TMRUClientsSetup::Fields()
{
    return {
        // A negative count keeps the one in memory.
        {SectionMRUClients, QStringLiteral("SaveCount"), FSaveCount, [this] { return FSaveCount; },
         {0, std::numeric_limits<int>::max()}},
        // How many clients the list holds: written from the list, read by
        // LoadSettings with it.
        TConfigField::Custom(
            SectionMRUClients, QStringLiteral("Count"), {},
            [this](TCustomIniFile& aINIFile) {
                aINIFile.WriteInteger(SectionMRUClients, QStringLiteral("Count"), Count());
            }),
        {SectionMRUClients, QStringLiteral("Enabled"), FEnabled, true},
    };
}

void TMRUClientsSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(QStringLiteral("TMRUClientsSetup.LoadSettings"));
    Fields().Load(aINIFile);
    SetSaveCount(FSaveCount);

    const int count = std::min(aINIFile.ReadInteger(SectionMRUClients, QStringLiteral("Count"), 0), MaxMRUCount);
    FIDList.clear();
    for (int i = 1; i <= count; ++i)
    {
        const int id = aINIFile.ReadInteger(SectionMRUClient, ClientIDKey(i), -1);
        // A hand-edited text may repeat an id; the menu lists a client once.
        if (id > 0 && !FIDList.contains(id))
            FIDList.append(id);
    }
}

void TMRUClientsSetup::SaveSettings(TMemIniFile& aINIFile)
{
    Fields().Save(aINIFile);
    aINIFile.EraseSection(SectionMRUClient);
    const int n = std::min(Count(), static_cast<int>(MaxMRUCount));
    for (int i = 0; i < n; ++i)
        aINIFile.WriteInteger(SectionMRUClient, ClientIDKey(i + 1), FIDList[i]);
}
