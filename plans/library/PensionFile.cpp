#include "plans/library/PensionFile.h"

#include "core/NumberRoutines.h"
#include "core/StreamValues.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "plans/library/DataTemplates.h"
#include "plans/library/PlanText.h"
#include "platform/trace/Trace.h"

#include <QBuffer>
#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString DirTag = u"PDir"_s;
const QString PlansTag = u"PPln"_s;
const QString MapTag = u"PMap"_s;
const QString DefaultsTag = u"PDef"_s;
const QString TemplatesTag = u"PTem"_s;
const QString StatesTag = u"Stat"_s;
const QString GroupsTag = u"PGrp"_s;

// Tags of the plan record, in the order a writer writes them.
enum : std::uint8_t
{
    ptEnd = 0,
    ptPlanID = 1,
    ptPlanName = 2,
    ptPlanType = 3,
    ptOptionsID = 4,
    ptUpdated = 5,
    ptCalcID = 6,
    ptVisible = 7,
    ptCountry = 8,
    ptCategory = 9,
    ptStateID = 10,
    ptCustomForm = 11,
    ptData = 12
};

// The stored dates a record may hold: 0001-01-01 up to 9999-12-31.
constexpr double MinStoredDate = -693593;
constexpr double MaxStoredDate = 2958466;

// An ordinal outside the enumeration reads as its first value.
template <class E>
E OrdinalOf(std::int32_t aValue, E aLast)
{
    return aValue >= 0 && aValue <= static_cast<std::int32_t>(aLast) ? static_cast<E>(aValue) : static_cast<E>(0);
}

std::unique_ptr<QBuffer> MemoryStream(const QByteArray& aBytes)
{
    auto stream = std::make_unique<QBuffer>();
    stream->setData(aBytes);
    stream->open(QIODevice::ReadOnly);
    return stream;
}

// The L bytes of a length-prefixed item; raises EReadError when the stream
// holds fewer.
QByteArray ReadLengthPrefixed(QIODevice& aStream, std::int64_t& aStart)
{
    const std::int64_t length = ReadStreamInt64(aStream);
    aStart = aStream.pos();
    if (length < 0 || length > aStream.size() - aStart)
        throw EReadError(u"its length (%1 bytes) runs past the end of the file"_s.arg(length));
    return aStream.read(length);
}

// Reads the count and the length-prefixed items of a stored list; each item
// reads itself from its own bytes, and the next one starts after them.
template <class TList, class TItem>
void ReadItems(QIODevice& aStream, TList& aList)
{
    const std::int32_t count = ReadStreamInt32(aStream);
    if (count < 0)
        throw EReadError(u"Invalid item count"_s);
    for (std::int32_t i = 0; i < count; ++i)
    {
        std::int64_t start = 0;
        auto bytes = MemoryStream(ReadLengthPrefixed(aStream, start));
        auto item = std::make_unique<TItem>();
        item->LoadFromStream(*bytes);
        static_cast<TObjectList<TItem>&>(aList).Add(std::move(item));
    }
}

template <class TItem>
void WriteItem(QIODevice& aStream, const TItem& aItem)
{
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    aItem.SaveToStream(bytes);
    WriteStreamInt64(aStream, bytes.data().size());
    aStream.write(bytes.data());
}

// The "Main" and "PlanGroup" keys every catalogue writer sets.
const QString PensionFileMainSection = u"Main"_s;
const QString GroupSection = u"PlanGroup"_s;

}   // namespace

// ---------------------------------------------------------------- catalogue entry

TPensionPlanAbstract::TPensionPlanAbstract(int aPlanID, const QString& aPlanName, const QString& aGroupName,
                                           int aTertiaryGroupID, int aSecondaryGroupID, int aPrimaryGroupID,
                                           TPensionPlanType aPlanType, int aStateID, TPensionPlanCategory aCategory,
                                           TPensionPlanCountry aCountry, bool aVisible)
    : FPlanID(aPlanID), FPlanName(aPlanName), FStateID(aStateID), FPlanType(aPlanType), FCountry(aCountry),
      FCategory(aCategory), FVisible(aVisible), FPrimaryGroupID(aPrimaryGroupID), FSecondaryGroupID(aSecondaryGroupID),
      FTertiaryGroupID(aTertiaryGroupID), FGroupName(aGroupName)
{}

const TEnumNames<TPensionPlanDataSource>& PensionPlanDataSourceNames()
{
    static const TEnumNames<TPensionPlanDataSource> names{
        {ppdsDB, u"ppdsDB"_s, u"Library"_s},
        {ppdsFile, u"ppdsFile"_s, u"File"_s},
    };
    return names;
}

const TFields<TPensionPlanAbstract>& TPensionPlanAbstract::Fields()
{
    using F = TFieldRow<TPensionPlanAbstract>;
    using A = TPensionPlanAbstract;
    static const TFields<TPensionPlanAbstract> fields{
        F{u"PlanID"_s, &A::PlanID, &A::SetPlanID, u"Plan ID"_s},
        F{u"PlanName"_s, &A::PlanName, &A::SetPlanName, u"Plan Name"_s},
        F{u"StateID"_s, &A::StateID, &A::SetStateID, u"State"_s},
        F{u"PlanType"_s, &A::PlanType, &A::SetPlanType, PensionPlanTypeNames(), u"Type"_s},
        F{u"Country"_s, &A::Country, &A::SetCountry, PensionPlanCountryNames(), u"Country"_s},
        F{u"Category"_s, &A::Category, &A::SetCategory, PensionPlanCategoryNames(), u"Category"_s},
        F{u"Visible"_s, &A::Visible, &A::SetVisible, u"Visible"_s},
        F{u"UpdateDateTime"_s, TFieldKind::Date, &A::UpdateDateTime, &A::SetUpdateDateTime, u"Updated"_s},
        F{u"CustomPensionForm"_s, &A::CustomPensionForm, &A::SetCustomPensionForm, u"Custom Form"_s},
        F{u"OptionsPensionPlanId"_s, &A::OptionsPensionPlanId, &A::SetOptionsPensionPlanId},
        F{u"PensionCalcPensionPlanId"_s, &A::PensionCalcPensionPlanId, &A::SetPensionCalcPensionPlanId},
        F{u"TerminologyPlanID"_s, &A::TerminologyPlanID, &A::SetTerminologyPlanID},
        F{u"DataSource"_s, &A::DataSource, &A::SetDataSource, PensionPlanDataSourceNames(), u"Source"_s},
        F{u"PrimaryGroupID"_s, &A::PrimaryGroupID, &A::SetPrimaryGroupID},
        F{u"SecondaryGroupID"_s, &A::SecondaryGroupID, &A::SetSecondaryGroupID},
        F{u"TertiaryGroupID"_s, &A::TertiaryGroupID, &A::SetTertiaryGroupID},
        F{u"GroupName"_s, &A::GroupName, &A::SetGroupName, u"Group"_s},
    };
    return fields;
}

void TPensionPlanAbstract::Assign(const TPensionPlanAbstract& aSource)
{
    if (&aSource != this)
        *this = aSource;
}

void TPensionPlanAbstract::AssignGroupInfo(const TPensionPlanAbstract& aSource)
{
    FPrimaryGroupID = aSource.FPrimaryGroupID;
    FSecondaryGroupID = aSource.FSecondaryGroupID;
    FTertiaryGroupID = aSource.FTertiaryGroupID;
    FGroupName = aSource.FGroupName;
}

void TPensionPlanAbstract::ClearGrouping()
{
    FPrimaryGroupID = 0;
    FSecondaryGroupID = 0;
    FTertiaryGroupID = 0;
    FGroupName.clear();
}

void TPensionPlanAbstract::LoadFromStream(QIODevice& aStream)
{
    for (;;)
    {
        switch (ReadStreamByte(aStream))
        {
        case ptPlanID: FPlanID = ReadStreamInt32(aStream); break;
        case ptPlanName: FPlanName = ReadStreamString(aStream); break;
        case ptPlanType: FPlanType = OrdinalOf(ReadStreamInt32(aStream), pptDC); break;
        case ptOptionsID: FOptionsPensionPlanId = ReadStreamInt32(aStream); break;
        case ptUpdated:
            FUpdateDateTime = ReadStreamDouble(aStream);
            // Years 1 to 9999, as every date routine takes them: damage
            // here once surfaced as a bare "Floating point overflow".
            if (!std::isfinite(FUpdateDateTime) || FUpdateDateTime < MinStoredDate || FUpdateDateTime >= MaxStoredDate)
                throw EReadError(u"its change date (%1) is not a date"_s.arg(FUpdateDateTime));
            break;
        case ptCalcID: FPensionCalcPensionPlanId = ReadStreamInt32(aStream); break;
        case ptVisible: FVisible = ReadStreamBool(aStream); break;
        case ptCountry: FCountry = OrdinalOf(ReadStreamInt32(aStream), ppcCanada); break;
        case ptCategory: FCategory = OrdinalOf(ReadStreamInt32(aStream), ppcGeneric); break;
        case ptStateID: FStateID = ReadStreamInt32(aStream); break;
        case ptCustomForm: FCustomPensionForm = ReadStreamBool(aStream); break;
        case ptData: FData = ReadStreamString(aStream); break;
        default:   // tag 0, or a tag the plan record does not have
            return;
        }
    }
}

void TPensionPlanAbstract::SaveToStream(QIODevice& aStream) const
{
    WriteStreamByte(aStream, ptPlanID);
    WriteStreamInt32(aStream, FPlanID);
    WriteStreamByte(aStream, ptPlanName);
    WriteStreamString(aStream, FPlanName);
    WriteStreamByte(aStream, ptPlanType);
    WriteStreamInt32(aStream, FPlanType);
    WriteStreamByte(aStream, ptOptionsID);
    WriteStreamInt32(aStream, FOptionsPensionPlanId);
    WriteStreamByte(aStream, ptUpdated);
    WriteStreamDouble(aStream, FUpdateDateTime);
    WriteStreamByte(aStream, ptCalcID);
    WriteStreamInt32(aStream, FPensionCalcPensionPlanId);
    WriteStreamByte(aStream, ptVisible);
    WriteStreamBool(aStream, FVisible);
    WriteStreamByte(aStream, ptCountry);
    WriteStreamInt32(aStream, FCountry);
    WriteStreamByte(aStream, ptCategory);
    WriteStreamInt32(aStream, FCategory);
    WriteStreamByte(aStream, ptStateID);
    WriteStreamInt32(aStream, FStateID);
    WriteStreamByte(aStream, ptCustomForm);
    WriteStreamBool(aStream, FCustomPensionForm);
    WriteStreamByte(aStream, ptData);
    WriteStreamString(aStream, FData);
    WriteStreamByte(aStream, ptEnd);
}

void TPensionPlanAbstract::LoadFromData()
{
    TMemIniFile ini;
    ini.SetText(FData);
    FPlanName = ini.ReadString(PensionFileMainSection, u"PlanName"_s, QString());
    FStateID = ini.ReadInteger(PensionFileMainSection, u"StateID"_s, 0);
    FPlanType = OrdinalOf(ini.ReadInteger(PensionFileMainSection, u"PlanType"_s, 0), pptDC);
    FCountry = OrdinalOf(ini.ReadInteger(PensionFileMainSection, u"PlanCountry"_s, 0), ppcCanada);
    FCategory = OrdinalOf(ini.ReadInteger(PensionFileMainSection, u"PlanCategory"_s, 0), ppcGeneric);
    FVisible = ini.ReadBool(PensionFileMainSection, u"Visible"_s, FVisible);
    FUpdateDateTime = ini.ReadDateTime(PensionFileMainSection, u"UpdatedDateTime"_s, Now());
    FCustomPensionForm = ini.ReadBool(u"CustomPensionForm"_s, u"Active"_s, false);
    FOptionsPensionPlanId = ini.ReadInteger(u"Options"_s, u"RedirectID"_s, 0);
    FPensionCalcPensionPlanId = ini.ReadInteger(u"CustomCalcs"_s, u"RedirectID"_s, 0);
    FTerminologyPlanID = ini.ReadInteger(u"DBTerminology"_s, u"RedirectID"_s, 0);
    FPrimaryGroupID = ini.ReadInteger(GroupSection, u"PrimaryID"_s, 0);
    if (FPrimaryGroupID > 0)
    {
        FSecondaryGroupID = ini.ReadInteger(GroupSection, u"SecondaryID"_s, 0);
        FTertiaryGroupID = ini.ReadInteger(GroupSection, u"TertiaryID"_s, 0);
        FGroupName = ini.ReadString(GroupSection, u"Name"_s, QString());
    }
}

void TPensionPlanAbstract::WriteCatalogueKeys(TCustomIniFile& aIniFile, TDateTime aUpdated) const
{
    aIniFile.WriteInteger(PensionFileMainSection, u"FileBasedID"_s, FPlanID);
    aIniFile.WriteString(PensionFileMainSection, u"PlanName"_s, FPlanName);
    aIniFile.WriteInteger(PensionFileMainSection, u"StateID"_s, FStateID);
    aIniFile.WriteInteger(PensionFileMainSection, u"PlanType"_s, FPlanType);
    aIniFile.WriteInteger(PensionFileMainSection, u"PlanCountry"_s, FCountry);
    aIniFile.WriteInteger(PensionFileMainSection, u"PlanCategory"_s, FCategory);
    aIniFile.WriteBool(PensionFileMainSection, u"Visible"_s, FVisible);
    aIniFile.WriteDateTime(PensionFileMainSection, u"UpdatedDateTime"_s, aUpdated);
    aIniFile.WriteInteger(GroupSection, u"PrimaryID"_s, FPrimaryGroupID);
    if (FPrimaryGroupID > 0)
    {
        aIniFile.WriteInteger(GroupSection, u"SecondaryID"_s, FSecondaryGroupID);
        aIniFile.WriteInteger(GroupSection, u"TertiaryID"_s, FTertiaryGroupID);
        aIniFile.WriteString(GroupSection, u"Name"_s, FGroupName);
    }
}

void TPensionPlanAbstract::SaveToData()
{
    FUpdateDateTime = Now();
    TMemIniFile ini;
    ini.SetText(FData);
    WriteCatalogueKeys(ini, FUpdateDateTime);
    FData = ini.Text();
}

void TPensionPlanAbstract::SaveToINIFile(TCustomIniFile& aIniFile) const
{
    if (auto* mem = dynamic_cast<TMemIniFile*>(&aIniFile))
        mem->SetText(FData);
    WriteCatalogueKeys(aIniFile, Now());
}

// ---------------------------------------------------------------- entry list

TPensionPlanAbstract* TPensionPlanAbstracts::Add(int aPlanID, const QString& aPlanName, const QString& aGroupName,
                                                 int aTertiaryGroupID, int aSecondaryGroupID, int aPrimaryGroupID,
                                                 TPensionPlanType aPlanType, int aStateID,
                                                 TPensionPlanCategory aCategory, TPensionPlanCountry aCountry,
                                                 bool aVisible)
{
    auto* entry = new TPensionPlanAbstract(aPlanID, aPlanName, aGroupName, aTertiaryGroupID, aSecondaryGroupID,
                                           aPrimaryGroupID, aPlanType, aStateID, aCategory, aCountry, aVisible);
    TObjectList::Add(entry);
    return entry;
}

TPensionPlanAbstract* TPensionPlanAbstracts::Add()
{
    auto* entry = new TPensionPlanAbstract;
    TObjectList::Add(entry);
    return entry;
}

void TPensionPlanAbstracts::Assign(const TPensionPlanAbstracts& aSource)
{
    if (&aSource == this)
        return;
    for (int i = 0; i < aSource.Count(); ++i)
        Add()->Assign(*aSource[i]);
}

int TPensionPlanAbstracts::IndexOfID(int aID) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->PlanID() == aID)
            return i;
    return -1;
}

TPensionPlanAbstract* TPensionPlanAbstracts::ByID(int aID) const
{
    const int i = IndexOfID(aID);
    return i < 0 ? nullptr : Items(i);
}

bool TPensionPlanAbstracts::DeleteByID(int aID)
{
    const int i = IndexOfID(aID);
    if (i < 0)
        return false;
    Delete(i);
    return true;
}

namespace {

QString JoinNames(const TPensionPlanAbstracts& aList, bool aIncludeIDs, const QString& aSeparator)
{
    QStringList names;
    for (int i = 0; i < aList.Count(); ++i)
        names << (aIncludeIDs ? u"%1 [%2]"_s.arg(aList[i]->PlanName()).arg(aList[i]->PlanID()) : aList[i]->PlanName());
    return names.join(aSeparator);
}

QCollator& NameCollator()
{
    thread_local QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

}   // namespace

QString TPensionPlanAbstracts::GetCommaText(bool aIncludeIDs) const
{
    return JoinNames(*this, aIncludeIDs, u", "_s);
}

QString TPensionPlanAbstracts::GetText(bool aIncludeIDs) const
{
    return JoinNames(*this, aIncludeIDs, QString(QChar(13)));
}

void TPensionPlanAbstracts::PlansByStateID(int aStateID, TPlanNameList& aList) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->StateID() == aStateID)
            aList.append({Items(i)->PlanName(), Items(i)->PlanID()});
}

void TPensionPlanAbstracts::Sort()
{
    const QCollator& collator = NameCollator();
    TObjectList::Sort([&collator](const TPensionPlanAbstract& a, const TPensionPlanAbstract& b) {
        return collator.compare(a.PlanName(), b.PlanName()) < 0;
    });
}

void TPensionPlanAbstracts::SortByID()
{
    TObjectList::Sort(
        [](const TPensionPlanAbstract& a, const TPensionPlanAbstract& b) { return a.PlanID() < b.PlanID(); });
}

void TPensionPlanAbstracts::SortByState()
{
    const QCollator& collator = NameCollator();
    TObjectList::Sort([&collator](const TPensionPlanAbstract& a, const TPensionPlanAbstract& b) {
        const int byState = collator.compare(GetStateName(a.StateID()), GetStateName(b.StateID()));
        if (byState != 0)
            return byState < 0;
        return collator.compare(a.PlanName(), b.PlanName()) < 0;
    });
}

int TPensionPlanAbstracts::NextPlanID() const
{
    int highest = 100000000;
    for (int i = 0; i < Count(); ++i)
        highest = std::max(highest, Items(i)->PlanID());
    return highest + 1;
}

// ---------------------------------------------------------------- groups and states

namespace {

enum : std::uint8_t
{
    gtEnd = 0,
    gtGroupID = 1,
    gtStateID = 2,
    gtName = 3,
    gtSubLevelCaption = 4,
    gtParentID = 5
};

enum : std::uint8_t
{
    stEnd = 0,
    stStateId = 1,
    stName = 2,
    stSubGroupCaption = 3
};

bool SameOrBothNone(int aLeft, int aRight)
{
    return (aLeft < 1 && aRight < 1) || aLeft == aRight;
}

}   // namespace

TPensionPlanGroup::TPensionPlanGroup(TGroupItemType aItemType, const QString& aSubLevelCaption, const QString& aName,
                                     int aParentGroupID, int aStateID, int aGroupID)
    : FPensionGroupID(aGroupID), FStateID(aStateID), FParentGroupID(aParentGroupID), FName(aName),
      FSubLevelCaption(aSubLevelCaption), FItemType(aItemType)
{}

bool TPensionPlanGroup::IsChildrGroup(int aStateID, int aParentGroupID) const
{
    return SameOrBothNone(FStateID, aStateID) && SameOrBothNone(FParentGroupID, aParentGroupID);
}

void TPensionPlanGroup::LoadFromStream(QIODevice& aStream)
{
    for (;;)
    {
        switch (ReadStreamByte(aStream))
        {
        case gtGroupID: FPensionGroupID = ReadStreamInt32(aStream); break;
        case gtStateID: FStateID = ReadStreamInt32(aStream); break;
        case gtName: FName = ReadStreamString(aStream); break;
        case gtSubLevelCaption: FSubLevelCaption = ReadStreamString(aStream); break;
        case gtParentID: FParentGroupID = ReadStreamInt32(aStream); break;
        default: return;
        }
    }
}

void TPensionPlanGroup::SaveToStream(QIODevice& aStream) const
{
    WriteStreamByte(aStream, gtGroupID);
    WriteStreamInt32(aStream, FPensionGroupID);
    WriteStreamByte(aStream, gtStateID);
    WriteStreamInt32(aStream, FStateID);
    WriteStreamByte(aStream, gtName);
    WriteStreamString(aStream, FName);
    WriteStreamByte(aStream, gtSubLevelCaption);
    WriteStreamString(aStream, FSubLevelCaption);
    WriteStreamByte(aStream, gtParentID);
    WriteStreamInt32(aStream, FParentGroupID);
    WriteStreamByte(aStream, gtEnd);
}

TPensionPlanGroup* TPensionPlanGroups::Add(TGroupItemType aItemType, int aGroupID, const QString& aSubLevelCaption,
                                           const QString& aName, int aParentGroupID, int aStateID)
{
    auto* group = new TPensionPlanGroup(aItemType, aSubLevelCaption, aName, aParentGroupID, aStateID, aGroupID);
    TObjectList::Add(group);
    return group;
}

TPensionPlanGroup* TPensionPlanGroups::GetByID(int aGroupID) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->PensionGroupID() == aGroupID)
            return Items(i);
    return nullptr;
}

bool TPensionPlanGroups::GetIDExists(int aGroupID) const
{
    return GetByID(aGroupID) != nullptr;
}

void TPensionPlanGroups::GetChildren(int aStateID, int aParentGroupID, TPlanNameList& aList) const
{
    for (int i = Count() - 1; i >= 0; --i)
        if (Items(i)->IsChildrGroup(aStateID, aParentGroupID))
            aList.append({Items(i)->Name(), Items(i)->PensionGroupID()});
}

void TStateItem::LoadFromStream(QIODevice& aStream)
{
    for (;;)
    {
        switch (ReadStreamByte(aStream))
        {
        case stStateId: FStateId = ReadStreamInt32(aStream); break;
        case stName: FName = ReadStreamString(aStream); break;
        case stSubGroupCaption: FSubGroupCaption = ReadStreamString(aStream); break;
        default: return;
        }
    }
}

void TStateItem::SaveToStream(QIODevice& aStream) const
{
    WriteStreamByte(aStream, stStateId);
    WriteStreamInt32(aStream, FStateId);
    WriteStreamByte(aStream, stName);
    WriteStreamString(aStream, FName);
    WriteStreamByte(aStream, stSubGroupCaption);
    WriteStreamString(aStream, FSubGroupCaption);
    WriteStreamByte(aStream, stEnd);
}

// ---------------------------------------------------------------- readers

TPensionStreamReader::TPensionStreamReader() = default;
TPensionStreamReader::~TPensionStreamReader() = default;

void TPensionStreamReader::PrepareStream()
{
    if (FStream)
        FStream->seek(0);
}

int TPensionStreamReader::IndexOfID(int aID) const
{
    for (std::size_t i = 0; i < FDirectory.size(); ++i)
        if (FDirectory[i].Id == aID)
            return static_cast<int>(i);
    return -1;
}

std::int64_t TPensionStreamReader::LocationOfID(int aID) const
{
    const int i = IndexOfID(aID);
    return i < 0 ? 0 : std::int64_t(FDirectory[static_cast<std::size_t>(i)].Location) + FEndOfDirectory;
}

void TPensionStreamReader::ReadDirectory()
{
    FDirectory.clear();
    FIntDir.clear();
    FIntDirBuilt = false;
    try
    {
        const std::int32_t count = ReadStreamInt32(*FStream);
        if (count < 0 || std::int64_t(count) * 8 > FStream->size() - FStream->pos())
            throw EReadError(u"Attempt to read past end of stream"_s);
        FDirectory.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
        {
            const std::int32_t id = ReadStreamInt32(*FStream);
            FDirectory.push_back(TDirEntry::Create(id, ReadStreamUInt32(*FStream)));
        }
        FEndOfDirectory = static_cast<std::uint32_t>(FStream->pos());
    }
    catch (const EReadError& e)
    {
        FDirectory.clear();
        throw EPensionFileError(
            u"The plan library \"%1\" is damaged: its directory cannot be read (%2)."_s.arg(SourceName(), e.Message()));
    }
}

void TPensionStreamReader::ReadPlanMap()
{
    std::vector<TPlanMap> map;
    const std::int32_t count = ReadStreamInt32(*FStream);
    for (std::int32_t i = 0; i < count; ++i)
    {
        TPlanMap pair;
        pair.OldPlanId = ReadStreamInt32(*FStream);
        pair.NewPlanId = ReadStreamInt32(*FStream);
        map.push_back(pair);
    }
    FMap = std::move(map);
}

void TPensionStreamReader::ReadDefaultPlans()
{
    std::vector<TStatePlan> plans;
    const std::int32_t count = ReadStreamInt32(*FStream);
    for (std::int32_t i = 0; i < count; ++i)
    {
        TStatePlan plan;
        plan.StateId = ReadStreamInt32(*FStream);
        plan.PlanId = ReadStreamInt32(*FStream);
        plans.push_back(plan);
    }
    FDefaultPlans = std::move(plans);
}

void TPensionStreamReader::ReadTemplates()
{
    auto list = std::make_unique<TDataTemplates>();
    ReadItems<TDataTemplates, TDataTemplate>(*FStream, *list);
    FTemplates = std::move(list);
}

void TPensionStreamReader::ReadStates()
{
    auto list = std::make_unique<TStateItems>();
    ReadItems<TStateItems, TStateItem>(*FStream, *list);
    FStates = std::move(list);
}

void TPensionStreamReader::ReadPlanGroups()
{
    auto list = std::make_unique<TPensionPlanGroups>();
    ReadItems<TPensionPlanGroups, TPensionPlanGroup>(*FStream, *list);
    FPensionGroups = std::move(list);
}

void TPensionStreamReader::ReadSections()
{
    struct TSection
    {
        std::int32_t Id;
        const QString& Tag;
        bool Set;
        void (TPensionStreamReader::*Read)();
    };
    const TSection sections[] = {
        {PensionSectionMap, MapTag, FMap.has_value(), &TPensionStreamReader::ReadPlanMap},
        {PensionSectionDefaults, DefaultsTag, FDefaultPlans.has_value(), &TPensionStreamReader::ReadDefaultPlans},
        {PensionSectionTemplates, TemplatesTag, FTemplates != nullptr, &TPensionStreamReader::ReadTemplates},
        {PensionSectionStates, StatesTag, FStates != nullptr, &TPensionStreamReader::ReadStates},
        {PensionSectionGroups, GroupsTag, FPensionGroups != nullptr, &TPensionStreamReader::ReadPlanGroups},
    };
    for (const TSection& section : sections)
    {
        if (section.Set)
            continue;
        const std::int64_t location = LocationOfID(section.Id);
        if (location <= 0 || !FStream->seek(location) || ReadStreamTag(*FStream) != section.Tag)
            continue;
        try
        {
            (this->*section.Read)();
        }
        catch (const EReadError& e)
        {
            // A section cut short stays unset; the plans can still be read.
            if (TracingOn)
                TTrace::Instance().SendError(u"The plan library \"%1\": section %2 cannot be read (%3)."_s.arg(
                    SourceName(), section.Tag, e.Message()));
        }
    }
}

std::unique_ptr<TPensionPlanAbstract> TPensionStreamReader::ReadPlanBlock(int aID)
{
    try
    {
        FEncode = ReadDataBlockHeader(*FStream);
        std::int64_t start = 0;
        QBuffer stored;
        stored.setData(ReadLengthPrefixed(*FStream, start));
        stored.open(QIODevice::ReadOnly);
        QBuffer content;
        content.open(QIODevice::ReadWrite);
        DecodeDataBlock(stored, content, FEncode, FKey);
        if (content.size() == 0)
            throw EReadError(u"a record of unknown type %1"_s.arg(FEncode));
        auto entry = std::make_unique<TPensionPlanAbstract>();
        entry->LoadFromStream(content);
        return entry;
    }
    catch (const Exception& e)
    {
        // A short read at the end of the file is the record cut short, not a
        // bare "Stream read error".
        const QString reason =
            dynamic_cast<const EReadError*>(&e) && FStream->atEnd() ? u"the file ends inside its record"_s : e.Message();
        throw EPensionFileError(
            u"Plan %1 of the plan library \"%2\" cannot be read: %3"_s.arg(aID).arg(SourceName(), reason));
    }
}

std::unique_ptr<TPensionPlanAbstract> TPensionStreamReader::ReadPensionLocked(int aID)
{
    PrepareStream();
    if (FDirectory.empty() && ReadStreamTag(*FStream) == DirTag)
        ReadDirectory();
    ReadSections();
    if (aID <= 0)
        return nullptr;
    int index = IndexOfID(aID);
    if (index < 0 && FMap)
    {
        const auto pair =
            std::find_if(FMap->begin(), FMap->end(), [aID](const TPlanMap& aPair) { return aPair.OldPlanId == aID; });
        if (pair != FMap->end())
        {
            aID = pair->NewPlanId;
            index = IndexOfID(aID);
        }
    }
    if (index < 0)
        return nullptr;
    const std::int64_t location = LocationOfID(aID);
    if (location > FStream->size() || !FStream->seek(location))
        throw EPensionFileError(u"Plan %1 of the plan library \"%2\" cannot be read: its record lies past the end "
                                u"of the file."_s.arg(aID)
                                    .arg(SourceName()));
    return ReadPlanBlock(aID);
}

std::unique_ptr<TPensionPlanAbstract> TPensionStreamReader::ReadPension(int aID)
{
    std::lock_guard lock(FCS);
    return ReadPensionLocked(aID);
}

TDataTemplates* TPensionStreamReader::ReadPensionTemplates()
{
    ReadPension(0);
    return FTemplates.get();
}

const std::vector<TDirEntry>& TPensionStreamReader::DirEntries()
{
    if (FDirectory.empty())
        ReadPension(0);
    return FDirectory;
}

const std::vector<int>& TPensionStreamReader::Directory()
{
    DirEntries();
    if (!FIntDirBuilt)
    {
        FIntDir.clear();
        for (const TDirEntry& entry : FDirectory)
            if (entry.Id > 0)
                FIntDir.push_back(entry.Id);
        FIntDirBuilt = true;
    }
    return FIntDir;
}

void TPensionStreamReader::ReadPensionNames(TPlanNameList& aList)
{
    aList.clear();
    for (int id : Directory())
        if (auto entry = ReadPension(id))
            aList.append({entry->PlanName(), id});
}

std::unique_ptr<TPensionPlanAbstracts> TPensionStreamReader::ReadPensions()
{
    std::lock_guard lock(FCS);
    auto result = std::make_unique<TPensionPlanAbstracts>();
    PrepareStream();
    while (FStream->pos() < FStream->size())
    {
        const QString tag = ReadStreamTag(*FStream);
        if (tag == DirTag)
            ReadDirectory();
        else if (tag == PlansTag)
        {
            const std::int32_t count = ReadStreamInt32(*FStream);
            for (std::int32_t i = 0; i < count; ++i)
                result->Add(ReadPlanBlock(0));
        }
        else if (tag == MapTag)
            ReadPlanMap();
        else if (tag == DefaultsTag)
            ReadDefaultPlans();
        else if (tag == TemplatesTag)
            ReadTemplates();
        else if (tag == StatesTag)
            ReadStates();
        else if (tag == GroupsTag)
            ReadPlanGroups();
        else
            break;
    }
    return result;
}

const std::vector<TPlanMap>* TPensionStreamReader::PlanMap()
{
    if (!FMap)
        ReadPension(0);
    return FMap ? &*FMap : nullptr;
}

const std::vector<TStatePlan>* TPensionStreamReader::DefaultPlans()
{
    if (!FDefaultPlans)
        ReadPension(0);
    return FDefaultPlans ? &*FDefaultPlans : nullptr;
}

TDataTemplates* TPensionStreamReader::Templates()
{
    if (!FTemplates)
        ReadPension(0);
    return FTemplates.get();
}

TStateItems* TPensionStreamReader::States()
{
    if (!FStates)
        ReadPension(0);
    return FStates.get();
}

TPensionPlanGroups* TPensionStreamReader::PensionGroups()
{
    if (!FPensionGroups)
        ReadPension(0);
    return FPensionGroups.get();
}

TPensionFileReader::TPensionFileReader(const QString& aFilePath)
{
    const QFileInfo info(aFilePath);
    FFileName = info.fileName();
    FPath = aFilePath.left(aFilePath.size() - FFileName.size());
}

TPensionFileReader::~TPensionFileReader() = default;

void TPensionFileReader::PrepareStream()
{
    if (!FStream)
    {
        QFile file(FPath + FFileName);
        if (!file.open(QIODevice::ReadOnly))
            throw EPensionFileError(
                u"Cannot open the plan library \"%1\". %2"_s.arg(FPath + FFileName, file.errorString()));
        const QByteArray bytes = file.readAll();
        // An empty or foreign file is said to be one, never read as a
        // library without plans.
        if (bytes.isEmpty())
            throw EPensionFileError(u"The plan library \"%1\" is empty."_s.arg(SourceName()));
        const QString start = QString::fromLatin1(bytes.left(4));
        if (!QStringList{DirTag, PlansTag, MapTag, DefaultsTag, TemplatesTag, StatesTag, GroupsTag}.contains(start))
            throw EPensionFileError(
                u"The file \"%1\" is not a plan library: it does not begin with \"%2\"."_s.arg(SourceName(), DirTag));
        FStream = MemoryStream(bytes);
    }
    TPensionStreamReader::PrepareStream();
}

TPensionResReader::TPensionResReader() = default;
TPensionResReader::~TPensionResReader() = default;

bool TPensionResReader::HasResource()
{
    return QResource(QString::fromLatin1(PensionDataResource)).isValid();
}

QString TPensionResReader::SourceName() const
{
    return QString::fromLatin1(PensionDataResource);
}

void TPensionResReader::PrepareStream()
{
    if (!FStream)
    {
        QResource resource(QString::fromLatin1(PensionDataResource));
        if (!resource.isValid())
            throw EPensionFileError(u"The program holds no resource \"PENSION_DATA\"."_s);
        // Stored uncompressed, the resource is read where it lies.
        FStream = MemoryStream(resource.compressionAlgorithm() == QResource::NoCompression
                                   ? QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()),
                                                             static_cast<qsizetype>(resource.size()))
                                   : resource.uncompressedData());
    }
    TPensionStreamReader::PrepareStream();
}

// ---------------------------------------------------------------- writing

QByteArray WritePensionLibrary(const TPensionLibraryContent& aContent, int aBlockType, const QByteArray& aKey)
{
    // The body first, so that every location is known when the directory is
    // written before it.
    QBuffer body;
    body.open(QIODevice::WriteOnly);
    std::vector<TDirEntry> directory;
    for (const TPensionPlanAbstract* plan : aContent.Plans)
    {
        directory.push_back(TDirEntry::Create(plan->PlanID(), static_cast<std::uint32_t>(body.pos())));
        QBuffer record;
        record.open(QIODevice::WriteOnly);
        plan->SaveToStream(record);
        const QByteArray stored = EncodeDataBlock(record.data(), aBlockType, aKey);
        WriteDataBlockHeader(body, aBlockType);
        WriteStreamInt64(body, stored.size());
        body.write(stored);
    }
    const auto section = [&](std::int32_t aId, const QString& aTag) {
        directory.push_back(TDirEntry::Create(aId, static_cast<std::uint32_t>(body.pos())));
        WriteStreamTag(body, aTag);
    };
    if (aContent.WriteMap)
    {
        section(PensionSectionMap, MapTag);
        WriteStreamInt32(body, static_cast<std::int32_t>(aContent.Map.size()));
        for (const TPlanMap& pair : aContent.Map)
        {
            WriteStreamInt32(body, pair.OldPlanId);
            WriteStreamInt32(body, pair.NewPlanId);
        }
    }
    if (aContent.WriteDefaults)
    {
        section(PensionSectionDefaults, DefaultsTag);
        WriteStreamInt32(body, static_cast<std::int32_t>(aContent.DefaultPlans.size()));
        for (const TStatePlan& plan : aContent.DefaultPlans)
        {
            WriteStreamInt32(body, plan.StateId);
            WriteStreamInt32(body, plan.PlanId);
        }
    }
    if (aContent.WriteTemplates)
    {
        section(PensionSectionTemplates, TemplatesTag);
        WriteStreamInt32(body, static_cast<std::int32_t>(aContent.Templates.size()));
        for (const TDataTemplate* item : aContent.Templates)
            WriteItem(body, *item);
    }
    if (aContent.WriteStates)
    {
        section(PensionSectionStates, StatesTag);
        WriteStreamInt32(body, static_cast<std::int32_t>(aContent.States.size()));
        for (const TStateItem& item : aContent.States)
            WriteItem(body, item);
    }
    if (aContent.WriteGroups)
    {
        section(PensionSectionGroups, GroupsTag);
        WriteStreamInt32(body, static_cast<std::int32_t>(aContent.Groups.size()));
        for (const TPensionPlanGroup* item : aContent.Groups)
            WriteItem(body, *item);
    }

    QBuffer result;
    result.open(QIODevice::WriteOnly);
    WriteStreamTag(result, DirTag);
    WriteStreamInt32(result, static_cast<std::int32_t>(directory.size()));
    for (const TDirEntry& entry : directory)
    {
        WriteStreamInt32(result, entry.Id);
        WriteStreamUInt32(result, entry.Location);
    }
    result.write(body.data());
    return result.data();
}
