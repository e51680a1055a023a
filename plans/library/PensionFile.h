#pragma once
// The plan library file ("PensionData.dat", or the program's own resource
// "PENSION_DATA"): a directory of plan records plus the catalogue sections
// (plan ID map, default plans per state, data templates, states and plan
// groups), and the readers that find a plan record in it.
//
// Layout, all values as core/StreamValues.h writes them:
//   "PDir" Int32 N, N times { Int32 ID, UInt32 Location }   the directory
//   then, at Location counted from the end of the directory:
//     ID > 0   a plan record: data block header (plans/DataBlock.h), Int64
//              length L, L stored bytes decoding to the tagged plan record
//     ID 0     "PMap" Int32 count, count times { Int32 old, Int32 new }
//     ID -1    "PDef" Int32 count, count times { Int32 state, Int32 plan }
//     ID -2    "PTem" Int32 count, count times { Int64 L, template record }
//     ID -3    "Stat" Int32 count, count times { Int64 L, state record }
//     ID -4    "PGrp" Int32 count, count times { Int64 L, group record }
//   A sequential writer may also put "PPln" Int32 count before the plan
//   records; ReadPensions reads that form.
//
//   TPensionFileReader reader(u"/data/PensionData.dat"_s);
//   std::unique_ptr<TPensionPlanAbstract> plan = reader.ReadPension(641);
//   if (plan) use(plan->Data());
//
// Contract:
// - ReadPension and ReadPensions hold the reader's lock for their whole
//   run, so threads sharing one reader take turns on its stream.
// - A stream that does not start with "PDir" has no plans: ReadPension
//   returns nothing for every ID. A section whose tag is not where the
//   directory says is unset (its getter returns nothing) and is looked for
//   again on the next read.
// - A plan record that cannot be read (cut short, a bad block, a failed
//   inflation) raises EPensionFileError naming the plan ID and the file;
//   the reader stays usable for the other plans.
// - A missing or unreadable file raises EPensionFileError naming the file
//   when the file reader first loads it.
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/ObjectList.h"
#include "plans/DataBlock.h"
#include "plans/model/PensionPlan.h"
#include "plans/model/PlanTypes.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QIODevice;
class TCustomIniFile;
template <class T>
class TFields;
template <class E>
class TEnumNames;
class TDataTemplate;
class TDataTemplates;

PELX_DECLARE_EXCEPTION(EPensionFileError, Exception)

// A name with the plan or group ID it stands for ("text list with objects").
using TPlanNameList = QList<QPair<QString, int>>;

// Where a catalogue entry came from.
enum TPensionPlanDataSource
{
    ppdsDB = 0,
    ppdsFile = 1
};
const TEnumNames<TPensionPlanDataSource>& PensionPlanDataSourceNames();

enum TGroupItemType
{
    gitGroup = 0,
    gitPlan = 1
};

// Directory IDs of the catalogue sections.
enum : std::int32_t
{
    PensionSectionMap = 0,
    PensionSectionDefaults = -1,
    PensionSectionTemplates = -2,
    PensionSectionStates = -3,
    PensionSectionGroups = -4
};

// ---------------------------------------------------------------- catalogue entry

class TPensionPlanAbstract
{
public:
    TPensionPlanAbstract() = default;
    TPensionPlanAbstract(int aPlanID, const QString& aPlanName, const QString& aGroupName, int aTertiaryGroupID,
                         int aSecondaryGroupID, int aPrimaryGroupID, TPensionPlanType aPlanType, int aStateID,
                         TPensionPlanCategory aCategory, TPensionPlanCountry aCountry, bool aVisible);

    // The catalogue values as plan lists show them (Data and the file are
    // not columns).
    static const TFields<TPensionPlanAbstract>& Fields();

    // Copies every field.
    void Assign(const TPensionPlanAbstract& aSource);
    // Copies the three group IDs and the group name.
    void AssignGroupInfo(const TPensionPlanAbstract& aSource);
    void ClearGrouping();

    // The tagged plan record (tags 1 to 12, then 0). Reading stops at tag 0
    // or at a tag outside the list; an ordinal outside its enumeration
    // becomes the enumeration's first value.
    void LoadFromStream(QIODevice& aStream);
    void SaveToStream(QIODevice& aStream) const;

    // Fills the entry from the "Main", "CustomPensionForm", redirect and
    // "PlanGroup" keys of its own Data.
    void LoadFromData();
    // Writes the entry's catalogue keys into its own Data (UpdateDateTime
    // becomes now); other lines stay as they are.
    void SaveToData();
    // The keys of SaveToData into aIniFile (loaded from Data first), with
    // now as UpdatedDateTime; the entry is not changed.
    void SaveToINIFile(TCustomIniFile& aIniFile) const;

    int PlanID() const { return FPlanID; }
    void SetPlanID(int aValue) { FPlanID = aValue; }
    const QString& PlanName() const { return FPlanName; }
    void SetPlanName(const QString& aValue) { FPlanName = aValue; }
    int StateID() const { return FStateID; }
    void SetStateID(int aValue) { FStateID = aValue; }
    TPensionPlanType PlanType() const { return FPlanType; }
    void SetPlanType(TPensionPlanType aValue) { FPlanType = aValue; }
    const QString& Data() const { return FData; }
    void SetData(const QString& aValue) { FData = aValue; }
    bool HasData() const { return !FData.isEmpty(); }
    TPensionPlanCountry Country() const { return FCountry; }
    void SetCountry(TPensionPlanCountry aValue) { FCountry = aValue; }
    TPensionPlanCategory Category() const { return FCategory; }
    void SetCategory(TPensionPlanCategory aValue) { FCategory = aValue; }
    bool Visible() const { return FVisible; }
    void SetVisible(bool aValue) { FVisible = aValue; }
    TDateTime UpdateDateTime() const { return FUpdateDateTime; }
    void SetUpdateDateTime(TDateTime aValue) { FUpdateDateTime = aValue; }
    bool CustomPensionForm() const { return FCustomPensionForm; }
    void SetCustomPensionForm(bool aValue) { FCustomPensionForm = aValue; }
    int OptionsPensionPlanId() const { return FOptionsPensionPlanId; }
    void SetOptionsPensionPlanId(int aValue) { FOptionsPensionPlanId = aValue; }
    int PensionCalcPensionPlanId() const { return FPensionCalcPensionPlanId; }
    void SetPensionCalcPensionPlanId(int aValue) { FPensionCalcPensionPlanId = aValue; }
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& aValue) { FFileName = aValue; }
    TPensionPlanDataSource DataSource() const { return FDataSource; }
    void SetDataSource(TPensionPlanDataSource aValue) { FDataSource = aValue; }
    int TerminologyPlanID() const { return FTerminologyPlanID; }
    void SetTerminologyPlanID(int aValue) { FTerminologyPlanID = aValue; }
    int PrimaryGroupID() const { return FPrimaryGroupID; }
    void SetPrimaryGroupID(int aValue) { FPrimaryGroupID = aValue; }
    int SecondaryGroupID() const { return FSecondaryGroupID; }
    void SetSecondaryGroupID(int aValue) { FSecondaryGroupID = aValue; }
    int TertiaryGroupID() const { return FTertiaryGroupID; }
    void SetTertiaryGroupID(int aValue) { FTertiaryGroupID = aValue; }
    const QString& GroupName() const { return FGroupName; }
    void SetGroupName(const QString& aValue) { FGroupName = aValue; }

private:
    void WriteCatalogueKeys(TCustomIniFile& aIniFile, TDateTime aUpdated) const;

    int FPlanID = 0;
    QString FPlanName;
    int FStateID = 0;
    TPensionPlanType FPlanType = pptNone;
    QString FData;
    TPensionPlanCountry FCountry = ppcUS;
    TPensionPlanCategory FCategory = ppcState;
    bool FVisible = false;
    TDateTime FUpdateDateTime = 0;
    bool FCustomPensionForm = false;
    int FOptionsPensionPlanId = 0;
    int FPensionCalcPensionPlanId = 0;
    QString FFileName;
    TPensionPlanDataSource FDataSource = ppdsDB;
    int FTerminologyPlanID = 0;
    int FPrimaryGroupID = 0;
    int FSecondaryGroupID = 0;
    int FTertiaryGroupID = 0;
    QString FGroupName;
};

class TPensionPlanAbstracts : public TObjectList<TPensionPlanAbstract>
{
public:
    using TObjectList::Add;
    TPensionPlanAbstract* Add(int aPlanID, const QString& aPlanName, const QString& aGroupName, int aTertiaryGroupID,
                              int aSecondaryGroupID, int aPrimaryGroupID, TPensionPlanType aPlanType, int aStateID,
                              TPensionPlanCategory aCategory, TPensionPlanCountry aCountry, bool aVisible);
    TPensionPlanAbstract* Add();

    // Deep copies of aSource's entries, appended in its order.
    void Assign(const TPensionPlanAbstracts& aSource);
    // Searching from the last entry to the first.
    TPensionPlanAbstract* ByID(int aID) const;
    int IndexOfID(int aID) const;
    bool DeleteByID(int aID);

    // Names ("%s [%d]" with IDs), joined by ", ".
    QString GetCommaText(bool aIncludeIDs) const;
    // Names joined by a carriage return (character 13 alone).
    QString GetText(bool aIncludeIDs) const;
    void PlansByStateID(int aStateID, TPlanNameList& aList) const;

    void Sort();
    void SortByID();
    void SortByState();

    // The greater of 100000000 and the highest plan ID, plus 1.
    int NextPlanID() const;
};

// ---------------------------------------------------------------- groups and states

class TPensionPlanGroup
{
public:
    TPensionPlanGroup() = default;
    TPensionPlanGroup(TGroupItemType aItemType, const QString& aSubLevelCaption, const QString& aName,
                      int aParentGroupID, int aStateID, int aGroupID);

    // The state matches (both below 1, or equal) and the parent matches
    // (both below 1, or equal).
    bool IsChildrGroup(int aStateID, int aParentGroupID) const;

    void LoadFromStream(QIODevice& aStream);
    void SaveToStream(QIODevice& aStream) const;

    int PensionGroupID() const { return FPensionGroupID; }
    int StateID() const { return FStateID; }
    int ParentGroupID() const { return FParentGroupID; }
    const QString& Name() const { return FName; }
    const QString& SubLevelCaption() const { return FSubLevelCaption; }
    TGroupItemType ItemType() const { return FItemType; }
    const QString& PlanName() const { return FPlanName; }
    void SetPlanName(const QString& aValue) { FPlanName = aValue; }

private:
    int FPensionGroupID = 0;
    int FStateID = 0;
    int FParentGroupID = 0;
    QString FName;
    QString FSubLevelCaption;
    TGroupItemType FItemType = gitGroup;
    QString FPlanName;
};

class TPensionPlanGroups : public TObjectList<TPensionPlanGroup>
{
public:
    using TObjectList::Add;
    TPensionPlanGroup* Add(TGroupItemType aItemType, int aGroupID, const QString& aSubLevelCaption,
                           const QString& aName, int aParentGroupID, int aStateID);
    TPensionPlanGroup* GetByID(int aGroupID) const;
    bool GetIDExists(int aGroupID) const;
    // Name and ID of every group for which IsChildrGroup holds, from the last
    // group to the first.
    void GetChildren(int aStateID, int aParentGroupID, TPlanNameList& aList) const;
};

class TStateItem
{
public:
    TStateItem() = default;
    TStateItem(int aStateId, const QString& aName, const QString& aSubGroupCaption)
        : FStateId(aStateId), FName(aName), FSubGroupCaption(aSubGroupCaption)
    {}

    void LoadFromStream(QIODevice& aStream);
    void SaveToStream(QIODevice& aStream) const;

    int StateId() const { return FStateId; }
    const QString& Name() const { return FName; }
    const QString& SubGroupCaption() const { return FSubGroupCaption; }

private:
    int FStateId = 0;
    QString FName;
    QString FSubGroupCaption;
};

class TStateItems : public TObjectList<TStateItem>
{};

// ---------------------------------------------------------------- readers

class TPensionStreamReader
{
public:
    TPensionStreamReader();
    virtual ~TPensionStreamReader();
    TPensionStreamReader(const TPensionStreamReader&) = delete;
    TPensionStreamReader& operator=(const TPensionStreamReader&) = delete;

    // The record of aID (after one step of the plan ID map), owned by the
    // caller; nothing when the library lacks it. ID 0 only reads the
    // directory and the sections.
    std::unique_ptr<TPensionPlanAbstract> ReadPension(int aID);
    // The templates, after ReadPension(0); nothing when the library has none.
    TDataTemplates* ReadPensionTemplates();
    // Name and ID of every plan of the directory, in directory order.
    void ReadPensionNames(TPlanNameList& aList);
    // Every plan record, read sequentially.
    std::unique_ptr<TPensionPlanAbstracts> ReadPensions();
    // The stream position of a directory entry; 0 when there is none.
    std::int64_t LocationOfID(int aID) const;

    // The plan IDs in directory order.
    const std::vector<int>& Directory();
    const std::vector<TDirEntry>& DirEntries();
    // Nothing (no list) while the section has not been found.
    const std::vector<TPlanMap>* PlanMap();
    const std::vector<TStatePlan>* DefaultPlans();
    TDataTemplates* Templates();
    TStateItems* States();
    TPensionPlanGroups* PensionGroups();

    const QByteArray& Key() const { return FKey; }
    void SetKey(const QByteArray& aKey) { FKey = aKey; }
    // Block type of the last plan record read.
    int Encoding() const { return FEncode; }

    // What messages name the library by.
    virtual QString SourceName() const = 0;

protected:
    // Makes sure the stream exists and rewinds it.
    virtual void PrepareStream();
    // The container; set by PrepareStream of the derived readers.
    std::unique_ptr<QIODevice> FStream;

private:
    std::unique_ptr<TPensionPlanAbstract> ReadPensionLocked(int aID);
    void ReadSections();
    void ReadDirectory();
    void ReadPlanMap();
    void ReadDefaultPlans();
    void ReadTemplates();
    void ReadStates();
    void ReadPlanGroups();
    std::unique_ptr<TPensionPlanAbstract> ReadPlanBlock(int aID);
    int IndexOfID(int aID) const;

    QByteArray FKey;
    std::recursive_mutex FCS;
    std::vector<TDirEntry> FDirectory;
    std::vector<int> FIntDir;
    bool FIntDirBuilt = false;
    std::uint32_t FEndOfDirectory = 0;
    std::optional<std::vector<TPlanMap>> FMap;
    std::optional<std::vector<TStatePlan>> FDefaultPlans;
    std::unique_ptr<TDataTemplates> FTemplates;
    std::unique_ptr<TStateItems> FStates;
    std::unique_ptr<TPensionPlanGroups> FPensionGroups;
    int FEncode = 0;
};

// Reads the whole file into memory when first used.
class TPensionFileReader : public TPensionStreamReader
{
public:
    explicit TPensionFileReader(const QString& aFilePath);
    ~TPensionFileReader() override;

    const QString& Path() const { return FPath; }
    const QString& FileName() const { return FFileName; }
    QString SourceName() const override { return FPath + FFileName; }

protected:
    void PrepareStream() override;

private:
    QString FPath;
    QString FFileName;
};

// Reads the program's resource "PENSION_DATA" in place.
class TPensionResReader : public TPensionStreamReader
{
public:
    TPensionResReader();
    ~TPensionResReader() override;

    static bool HasResource();
    QString SourceName() const override;

protected:
    void PrepareStream() override;
};

// The resource path of the embedded library.
inline constexpr const char* PensionDataResource = ":/PENSION_DATA";

// ---------------------------------------------------------------- writing (tools and tests)

// The catalogue of a library to be written.
struct TPensionLibraryContent
{
    std::vector<const TPensionPlanAbstract*> Plans;   // not owned; in directory order
    std::vector<TPlanMap> Map;
    std::vector<TStatePlan> DefaultPlans;
    std::vector<const TDataTemplate*> Templates;   // not owned
    std::vector<TStateItem> States;
    std::vector<const TPensionPlanGroup*> Groups;   // not owned
    // Sections written only when set.
    bool WriteMap = true;
    bool WriteDefaults = true;
    bool WriteTemplates = true;
    bool WriteStates = true;
    bool WriteGroups = true;
};

// The library as the readers read it: the directory, then each plan record
// as a data block of aBlockType (aKey for type 2), then the sections.
QByteArray WritePensionLibrary(const TPensionLibraryContent& aContent, int aBlockType,
                               const QByteArray& aKey = QByteArray());
