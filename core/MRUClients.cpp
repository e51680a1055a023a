#include "core/MRUClients.h"
#include "core/types/IniFiles.h"
#include "platform/trace/Trace.h"

#include <algorithm>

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

void TMRUClientsSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(QStringLiteral("TMRUClientsSetup.LoadSettings"));
    try
    {
        const int saveCount = aINIFile.ReadInteger(SectionMRUClients, QStringLiteral("SaveCount"), FSaveCount);
        if (saveCount >= 0)
            SetSaveCount(saveCount);
        const int count = std::min(aINIFile.ReadInteger(SectionMRUClients, QStringLiteral("Count"), 0), MaxMRUCount);
        FEnabled = aINIFile.ReadBool(SectionMRUClients, QStringLiteral("Enabled"), true);

        FIDList.clear();
        for (int i = 1; i <= count; ++i)
        {
            const int id = aINIFile.ReadInteger(SectionMRUClient, ClientIDKey(i), -1);
            // A hand-edited text may repeat an id; the menu lists a client once.
            if (id > 0 && !FIDList.contains(id))
                FIDList.append(id);
        }
    }
    catch (const std::exception& e)
    {
        if (TracingOn)
            TTrace::Instance().SendError(QString::fromUtf8(e.what()));
        throw;
    }
}

void TMRUClientsSetup::SaveSettings(TMemIniFile& aINIFile)
{
    aINIFile.WriteInteger(SectionMRUClients, QStringLiteral("SaveCount"), FSaveCount);
    aINIFile.WriteInteger(SectionMRUClients, QStringLiteral("Count"), Count());
    aINIFile.WriteBool(SectionMRUClients, QStringLiteral("Enabled"), FEnabled);
    aINIFile.EraseSection(SectionMRUClient);
    const int n = std::min(Count(), static_cast<int>(MaxMRUCount));
    for (int i = 0; i < n; ++i)
        aINIFile.WriteInteger(SectionMRUClient, ClientIDKey(i + 1), FIDList[i]);
}
