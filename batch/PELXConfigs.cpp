/*
 * Converts configurations to and from INI text and implements the list of id and name pairs. The
 * stream and string versions both go through a temporary TMemIniFile, so a derived class supplies
 * just LoadFromINI and SaveToINI. The list's lookups share one backward scan that yields an index
 * or -1, and the pointer versions turn -1 into null.
 */
#include "batch/PELXConfigs.h"

#include "core/Config.h"
#include "core/types/IniFiles.h"

#include <QBuffer>

// The bases lie 10000 apart and NewID counts down from them, so the kinds' temporary ids stay
// distinct for the first 10000 of a kind. With -20000 and -20001 held, the next is -20002.
int TemporaryIDBase(TPELXConfigItemType aType)
{
    switch (aType)
    {
    case pcitBatchGap: return -10000;
    case pcitContribAnalysis: return -20000;
    case pcitSeqOfReturnBlendConfig: return -30000;
    }
    return -10000;
}

// ---------------------------------------------------------------- TPELXConfigItem

void TPELXConfigItem::Assign(const TPELXConfigItem& aItem)
{
    FConfigID = aItem.FConfigID;
    FName = aItem.FName;
}

// ---------------------------------------------------------------- TBasePELXConfig

void TBasePELXConfig::LoadConfig(QIODevice& aData)
{
    TMemIniFile ini;
    LoadINIFromStream(ini, aData);
    LoadFromINI(ini);
}

void TBasePELXConfig::SaveConfig(QIODevice& aData)
{
    TMemIniFile ini;
    SaveToINI(ini);
    SaveINIToStream(ini, aData);
}

void TBasePELXConfig::LoadConfigText(const QString& aText)
{
    TMemIniFile ini;
    ini.SetText(aText);
    LoadFromINI(ini);
}

QString TBasePELXConfig::SaveConfigText()
{
    TMemIniFile ini;
    SaveToINI(ini);
    return ini.Text();
}

// ---------------------------------------------------------------- TPELXConfigItems

TPELXConfigItem* TPELXConfigItems::Add(int aConfigID, const QString& aName)
{
    auto* item = new TPELXConfigItem(aConfigID, aName);
    // The qualified name is needed because this class's own Add hides the inherited one. The list
    // owns the item; the returned pointer is borrowed.
    TObjectList<TPELXConfigItem>::Add(item);
    return item;
}

void TPELXConfigItems::DeleteByID(int aConfigID)
{
    // With duplicate ids one call removes just the last; an unknown id changes nothing.
    if (TPELXConfigItem* item = ByID(aConfigID))
        Delete(item);
}

int TPELXConfigItems::IndexByID(int aConfigID) const
{
    return pelxconfigs_detail::IndexFromEnd(
        *this, [aConfigID](const TPELXConfigItem& aItem) { return aItem.ConfigID() == aConfigID; });
}

int TPELXConfigItems::IndexByName(const QString& aName) const
{
    return pelxconfigs_detail::IndexFromEnd(
        *this, [&aName](const TPELXConfigItem& aItem) { return SameText(aItem.Name(), aName); });
}

TPELXConfigItem* TPELXConfigItems::ByID(int aConfigID) const
{
    const int i = IndexByID(aConfigID);
    return i < 0 ? nullptr : Items(i);
}

TPELXConfigItem* TPELXConfigItems::ByName(const QString& aName) const
{
    const int i = IndexByName(aName);
    return i < 0 ? nullptr : Items(i);
}

void TPELXConfigItems::Assign(const TPELXConfigItems& aConfigs)
{
    Clear();
    FConfigType = aConfigs.FConfigType;
    FConfigID = aConfigs.FConfigID;
    for (const TPELXConfigItem* item : aConfigs)
        Add(item->ConfigID(), item->Name());
}

void TPELXConfigItems::SortByName()
{
    Sort([](const TPELXConfigItem& a, const TPELXConfigItem& b) { return CompareText(a.Name(), b.Name()) < 0; });
}
