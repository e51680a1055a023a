#pragma once
// How the agent last ran Batch Paycheck (settings key "BP_LAYOUT"): which
// clients, which layouts, how many clients go into one file, the
// exclusions and the sort order. The batch window reads and writes it; the
// batch run reads it.
#include "core/Config.h"
#include "core/ConfigFields.h"
#include "core/TypedLists.h"
#include "core/types/ObjectList.h"

#include <QString>

#include <vector>

struct TSettingsRegistration;

enum TBatchImportListType
{
    biltAll,
    biltEmployer,
    biltClientGroup,
    biltClient
};
enum TBPSortOrder
{
    bpsoNone,
    bpsoLastFirstName,
    bpsoID
};
enum TBPReportOutputConfig
{
    bprocManyPerFile,
    bprocOnePerFile
};

// Groups of client groups: each entry is a list of client-group ids, kept
// as the ids joined by commas without blanks ("12,15,18").
class TBPGroups : public TObjectList<TIntegerList>
{
public:
    // Appends a new entry holding the values in order.
    TIntegerList* AddGroup(const std::vector<int>& aArray);
    // Splits comma text (blanks separate too, double quotes group) and
    // converts every part strictly: a part that is no integer raises
    // EConvertError naming it (loading the settings leaves such an entry
    // out).
    static std::vector<int> ParseGroup(const QString& aText);
    // Entry aIndex joined by commas.
    QString Text(int aIndex) const;
};

class TBPLayoutConfig : public TBaseConfig
{
public:
    explicit TBPLayoutConfig(TMemIniFile* aIF);
    ~TBPLayoutConfig() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    TBatchImportListType ClientListType() const { return FClientListType; }
    void SetClientListType(TBatchImportListType aValue) { FClientListType = aValue; }
    int EmployerID() const { return FEmployerID; }
    void SetEmployerID(int aValue) { FEmployerID = aValue; }
    int GroupID() const { return FGroupID; }
    void SetGroupID(int aValue) { FGroupID = aValue; }
    int ClientID() const { return FClientID; }
    void SetClientID(int aValue) { FClientID = aValue; }
    const TIntegerList& GroupIDs() const { return FGroupIDs; }
    // Replaces the list's contents by a copy of aValue.
    void SetGroupIDs(const TIntegerList& aValue) { FGroupIDs.Assign(aValue); }
    TBPGroups& GroupLists() { return FGroupLists; }
    const TBPGroups& GroupLists() const { return FGroupLists; }
    bool IncludeSpouse() const { return FIncludeSpouse; }
    void SetIncludeSpouse(bool aValue) { FIncludeSpouse = aValue; }
    bool RemoveNoIncomeChecks() const { return FRemoveNoIncomeChecks; }
    void SetRemoveNoIncomeChecks(bool aValue) { FRemoveNoIncomeChecks = aValue; }
    bool ExcludeClientWithSpouse() const { return FExcludeClientWithSpouse; }
    void SetExcludeClientWithSpouse(bool aValue) { FExcludeClientWithSpouse = aValue; }
    bool ExcludeClientWithAccount() const { return FExcludeClientWithAccount; }
    void SetExcludeClientWithAccount(bool aValue) { FExcludeClientWithAccount = aValue; }
    bool ExcludeClientWithGapReport() const { return FExcludeClientWithGapReport; }
    void SetExcludeClientWithGapReport(bool aValue) { FExcludeClientWithGapReport = aValue; }
    // Months.
    int ExcludeClientWithGapReportMonths() const { return FExcludeClientWithGapReportMonths; }
    void SetExcludeClientWithGapReportMonths(int aValue) { FExcludeClientWithGapReportMonths = aValue; }
    TBPSortOrder SortOrder() const { return FSortOrder; }
    void SetSortOrder(TBPSortOrder aValue) { FSortOrder = aValue; }
    // The ConfigInfo id of the contribution-analysis layout (0: none yet).
    int BatchPayReportLayoutID() const { return FBatchPayReportLayoutID; }
    void SetBatchPayReportLayoutID(int aValue) { FBatchPayReportLayoutID = aValue; }
    // The ConfigInfo id of the batch gap configuration (0: none yet).
    int BatchGapReportLayoutID() const { return FBatchGapReportLayoutID; }
    void SetBatchGapReportLayoutID(int aValue) { FBatchGapReportLayoutID = aValue; }
    TBPReportOutputConfig ClientsPerFileMethod() const { return FClientsPerFileMethod; }
    void SetClientsPerFileMethod(TBPReportOutputConfig aValue) { FClientsPerFileMethod = aValue; }
    int MaxClientsPerFile() const { return FMaxClientsPerFile; }
    void SetMaxClientsPerFile(int aValue) { FMaxClientsPerFile = aValue; }
    // Buffer rendered reports in a file, not in memory, whenever several go
    // into one PDF (otherwise only above the threshold).
    bool AlwaysUseFileStream() const { return FAlwaysUseFileStream; }
    void SetAlwaysUseFileStream(bool aValue) { FAlwaysUseFileStream = aValue; }
    int MemoryStreamReportMaxThreshold() const { return FMemoryStreamReportMaxThreshold; }
    void SetMemoryStreamReportMaxThreshold(int aValue) { FMemoryStreamReportMaxThreshold = aValue; }

private:
    TConfigFields Fields();

    TBatchImportListType FClientListType = biltAll;
    int FEmployerID = 0;
    int FGroupID = 0;
    int FClientID = 0;
    TIntegerList FGroupIDs;
    TBPGroups FGroupLists;
    bool FIncludeSpouse = false;
    bool FRemoveNoIncomeChecks = true;
    bool FExcludeClientWithSpouse = false;
    bool FExcludeClientWithAccount = false;
    bool FExcludeClientWithGapReport = false;
    int FExcludeClientWithGapReportMonths = 6;
    TBPSortOrder FSortOrder = bpsoNone;
    int FBatchPayReportLayoutID = 0;
    int FBatchGapReportLayoutID = 0;
    TBPReportOutputConfig FClientsPerFileMethod = bprocManyPerFile;
    int FMaxClientsPerFile = 100;
    bool FAlwaysUseFileStream = false;
    int FMemoryStreamReportMaxThreshold = 100;
};

// The batch settings classes under "BP_PRINTING" and "BP_LAYOUT", in that
// order, for the program's settings registrations.
std::vector<TSettingsRegistration> BatchSettingsRegistrations();
