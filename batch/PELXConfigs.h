#pragma once
// Named configurations: a bundle of settings of one kind that the agent
// saves under a name and picks again later (the contribution-analysis
// report layouts, the batch gap configurations). Each one is a row of table
// ConfigInfo (dmPELXConfig.h reads and writes the rows); here are the item
// and list classes and their id rules.
//
// Ids: a configuration read from or written to ConfigInfo carries the row's
// id (positive, from GEN_CONFIG_ID). One that exists only in memory (built
// in before its first save, or read from older settings) carries a
// temporary negative id from NewID(); its first save replaces that id by
// the generator's value.
//
//   TBasePELXConfigs<TBPReportLayout> layouts(pcitContribAnalysis);
//   TBPReportLayout* layout = layouts.Add(layouts.NewID(), u"Default"_s);   // id -20000
//   dm.SaveConfig(pcitContribAnalysis, *layout);                          // id now the row's
#include "core/types/ObjectList.h"
#include "core/types/SysUtils.h"

#include <QString>

#include <memory>
#include <type_traits>

class QIODevice;
class TMemIniFile;

// The kind of a configuration; its ordinal is the stored Config_Type_Id.
enum TPELXConfigItemType
{
    pcitBatchGap = 0,
    pcitContribAnalysis = 1,
    // Declared for the stored ordinals; nothing creates this kind yet.
    pcitSeqOfReturnBlendConfig = 2,
};

// The first temporary id of a kind (-10000, -20000, -30000).
int TemporaryIDBase(TPELXConfigItemType aType);

// One configuration's identity.
class TPELXConfigItem
{
public:
    TPELXConfigItem(int aConfigID, const QString& aName) : FName(aName), FConfigID(aConfigID) {}
    virtual ~TPELXConfigItem() = default;
    TPELXConfigItem(const TPELXConfigItem&) = delete;
    TPELXConfigItem& operator=(const TPELXConfigItem&) = delete;

    const QString& Name() const { return FName; }
    int ConfigID() const { return FConfigID; }

    // Copies id and name.
    void Assign(const TPELXConfigItem& aItem);
    void UpdateConfigID(int aNewID) { FConfigID = aNewID; }
    void UpdateConfigName(const QString& aNewName) { FName = aNewName; }

private:
    QString FName;
    int FConfigID = 0;
};

// A configuration whose settings live in an INI image. Descendants own
// their option objects and create them with their defaults in the
// constructor.
class TBasePELXConfig : public TPELXConfigItem
{
public:
    using TPELXConfigItem::TPELXConfigItem;

    virtual void LoadFromINI(TMemIniFile& aINIFile) = 0;
    virtual void SaveToINI(TMemIniFile& aINIFile) = 0;

    // Rebuilds the INI image from the whole stream (from its start) and
    // loads from it.
    void LoadConfig(QIODevice& aData);
    // Writes the settings' INI text at the stream's position.
    void SaveConfig(QIODevice& aData);
    // The same through text: what ConfigInfo.Data holds.
    void LoadConfigText(const QString& aText);
    QString SaveConfigText();
};

namespace pelxconfigs_detail {

// The first id from the kind's base downwards that no item holds.
template <class List>
int NewID(const List& aList, TPELXConfigItemType aType)
{
    int id = TemporaryIDBase(aType);
    while (aList.IndexByID(id) >= 0)
        --id;
    return id;
}

// The last item that matches (with duplicates the last one wins).
template <class List, class Match>
int IndexFromEnd(const List& aList, Match aMatch)
{
    for (int i = aList.Count() - 1; i >= 0; --i)
        if (aMatch(*aList.Items(i)))
            return i;
    return -1;
}

}   // namespace pelxconfigs_detail

// The (id, name) pairs of one kind, for pickers.
class TPELXConfigItems : public TObjectList<TPELXConfigItem>
{
public:
    explicit TPELXConfigItems(TPELXConfigItemType aConfigType)
        : FConfigType(aConfigType), FConfigID(static_cast<int>(aConfigType))
    {}

    TPELXConfigItemType ConfigType() const { return FConfigType; }
    // The Config_Type_Id the rows are queried with.
    int ConfigID() const { return FConfigID; }
    int NewID() const { return pelxconfigs_detail::NewID(*this, FConfigType); }

    // Appends an item; no test for duplicates.
    TPELXConfigItem* Add(int aConfigID, const QString& aName);
    // Removes and frees the item when the list holds it.
    void Delete(const TPELXConfigItem* aItem) { Remove(aItem); }
    using TObjectList<TPELXConfigItem>::Delete;
    virtual void DeleteByID(int aConfigID);

    TPELXConfigItem* ByID(int aConfigID) const;
    TPELXConfigItem* ByName(const QString& aName) const;
    int IndexByID(int aConfigID) const;
    int IndexByName(const QString& aName) const;

    // Clears, copies kind and type id, and appends a copy of every item.
    void Assign(const TPELXConfigItems& aConfigs);
    void SortByName();

private:
    TPELXConfigItemType FConfigType;
    int FConfigID;
};

// Full configurations of one kind. Lookups scan from the last item to the
// first (with duplicates the last one wins); names compare ignoring the
// case of the letters A-Z (CompareText).
template <class T>
class TBasePELXConfigs : public TObjectList<T>
{
    static_assert(std::is_base_of_v<TBasePELXConfig, T>, "configurations derive from TBasePELXConfig");

public:
    explicit TBasePELXConfigs(TPELXConfigItemType aConfigType) : FConfigType(aConfigType) {}

    TPELXConfigItemType ConfigType() const { return FConfigType; }
    int NewID() const { return pelxconfigs_detail::NewID(*this, FConfigType); }

    // A new configuration with its options at their constructor defaults.
    T* Add(int aConfigID, const QString& aName)
    {
        T* item = new T(aConfigID, aName);
        TObjectList<T>::Add(item);
        return item;
    }
    void Delete(const T* aItem) { this->Remove(aItem); }
    using TObjectList<T>::Delete;
    virtual void DeleteByID(int aConfigID)
    {
        if (T* item = ByID(aConfigID))
            Delete(item);
    }

    int IndexByID(int aConfigID) const
    {
        return pelxconfigs_detail::IndexFromEnd(*this,
                                                [aConfigID](const T& aItem) { return aItem.ConfigID() == aConfigID; });
    }
    int IndexByName(const QString& aName) const
    {
        return pelxconfigs_detail::IndexFromEnd(*this,
                                                [&aName](const T& aItem) { return SameText(aItem.Name(), aName); });
    }
    T* ByID(int aConfigID) const
    {
        const int i = IndexByID(aConfigID);
        return i < 0 ? nullptr : this->Items(i);
    }
    T* ByName(const QString& aName) const
    {
        const int i = IndexByName(aName);
        return i < 0 ? nullptr : this->Items(i);
    }

private:
    TPELXConfigItemType FConfigType;
};
