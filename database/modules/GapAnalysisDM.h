#pragma once
// TdmFedPenData: the client-database side of the gap analysis. It holds the
// open client's PensionInfo row (needs, inflation, custom values and the
// analysis pages' settings), the plan-participation history and the TSP
// tables of client and spouse, the retirement income model, the retirement
// distributions and the income changes, each as an updatable data set
// (TDBEditDataSet) whose rows are edited in memory and posted through the
// database helpers.
//
//     TdmFedPenData dm(master, &calcs, false);
//     dm.LoadClient();                       // when a client is opened
//     dm.dsqPension().Edit();
//     dm.dsqPension().FieldByName("Inflation").SetAsFloat(2.5);
//     dm.DataChanged();                      // true: a row is being edited
//     dm.SaveClient();                       // before the client is saved
//
// The analysis creates it together with its projection model (not owned;
// the account distribution priorities travel in PensionInfo.CustomValues,
// each person's pension account's custom values in
// PersonInfo.PM_CustomPlanValues). Person ids and the client id come from
// the main data module.
//
// New rows get their defaults from the data sets' new-record handlers
// (keys from the tables' generators, each advanced by one). Changing a
// distribution's EVENTTYPE_ID sets its EVENTSTARTVALUE: type 1 the last day
// of the month 60 months after the client's retirement, type 2 five years,
// any other type age 70.
//
// Database errors of opening, posting and generators reach the caller
// unchanged; the maintenance operations that delete rows do so in one
// transaction with what replaces them, so a failure leaves the stored rows
// as they were.
#include "core/PensionTypes.h"
#include "core/types/DateTime.h"
#include "plans/model/PlanTypes.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class TdmEmploymentHistory;
class TdmMaster;
class TdmOtherActs;
class TDBAccess;
class TDBEditDataSet;
class TDBField;
class TDefaultSetup;
class TEmploymentHistory;
class TMemIniFile;
class TPercentIncomeModel;
class TppJITPipeline;
class TRetireCalcs;
class TRetirePersonBase;
class TTSPHistoricalData;

class TdmFedPenData
{
public:
    // aRetireCalcs: the analysis's projection model (not owned; may be null
    // for a module that only maintains the tables). aAdvanced: the advanced
    // mode, handed on to the other-accounts module.
    TdmFedPenData(TdmMaster& aMaster, TRetireCalcs* aRetireCalcs, bool aAdvanced);
    ~TdmFedPenData();
    TdmFedPenData(const TdmFedPenData&) = delete;
    TdmFedPenData& operator=(const TdmFedPenData&) = delete;

    // Reads the client's rows (a missing PensionInfo row is made with the
    // new-row defaults and a fresh key), the projection model's account
    // distribution priorities from CustomValues and the Settings text.
    // Pending edits of the previous client are dropped.
    void LoadClient();
    // Writes the distribution priorities and the Settings text into the
    // PensionInfo row, posts every data set that is being edited, then each
    // person's pension-account values into the person's row and the
    // person's plan history, which the person's plan history data set then
    // reads again.
    void SaveClient();

    // True while any of the ten data sets is in edit, insert or set-key state.
    bool DataChanged() const;

    int ClientID() const;
    TdmOtherActs& OtherActs() const { return *FOtherActs; }
    // The analysis pages' settings, kept in PensionInfo.Settings.
    TMemIniFile& Settings() const { return *FSettings; }
    bool Advanced() const { return FAdvanced; }
    TRetireCalcs* RetireCalcs() const { return FRetireCalcs; }

    // Always reads gimStandard; the setter writes INPUTMODE of the
    // PensionInfo row when it differs (the row stays in edit).
    TGapInputMode InputMode() const { return gimStandard; }
    void SetInputMode(TGapInputMode aValue);
    int MonthsToWait() const;
    void SetMonthsToWait(int aValue);

    void GetPlanHistory(int aPersonID, TEmploymentHistory& aHistory);
    void SetPlanHistory(int aPersonID, const TEmploymentHistory& aHistory);
    // A stored tier-inclusion number; one outside the enumeration reads as
    // rtdmAllTiers.
    static TRetireTaxTierInclusion GetTaxDistExclusionMethod(int aValue);

    // The report pipeline of the employer's address: "Address" (memo) and
    // "Contact", every value empty.
    TppJITPipeline& plGAEmployerAddress() const { return *FGAEmployerAddress; }

    // ---- the data sets ----------------------------------------------------
    TDBEditDataSet& dsqPension() const { return *FPension; }
    TDBEditDataSet& dsqClientBIS() const { return *FBIS[csClient]; }
    TDBEditDataSet& dsqSpouseBIS() const { return *FBIS[csSpouse]; }
    TDBEditDataSet& dsqClientTSPAlloc() const { return *FTSPAlloc[csClient]; }
    TDBEditDataSet& dsqSpouseTSPAlloc() const { return *FTSPAlloc[csSpouse]; }
    TDBEditDataSet& dsqRetireIncomes() const { return *FRetireIncomes; }
    TDBEditDataSet& dsqRetireDistInfo() const { return *FRetireDistInfo; }
    TDBEditDataSet& dsqClientTSPCustomAlloc() const { return *FTSPCustomAlloc[csClient]; }
    TDBEditDataSet& dsqSpouseTSPCustomAlloc() const { return *FTSPCustomAlloc[csSpouse]; }
    TDBEditDataSet& dsqIncomeChange() const { return *FIncomeChange; }
    // The person's plan history, TSP allocation and lifecycle fund data sets.
    TDBEditDataSet& BISDataset(TClientSpouse aCS) const { return *FBIS[aCS]; }
    TDBEditDataSet& TSPAllocDataset(TClientSpouse aCS) const { return *FTSPAlloc[aCS]; }
    TDBEditDataSet& TSPCustomAllocDataset(TClientSpouse aCS) const { return *FTSPCustomAlloc[aCS]; }

    // ---- maintenance ------------------------------------------------------
    // Reopens the person's plan history and TSP allocation data sets on the
    // person's current id.
    void UpdateClientSpouseDatasets(TClientSpouse aCS);
    // Makes a TSP allocation row, at the fund's default rate, for each of
    // the funds G, F, C, S and I the person has none for.
    void CheckTSPGFCSIAlloc(TClientSpouse aCS);
    // Makes a row for each lifecycle fund that is neither custom nor mixed
    // nor expired and that the person has none for.
    void CheckTSPCustomAlloc(TClientSpouse aCS);
    // Deletes the person's rows of expired lifecycle funds and adds their
    // balances and allocations to the person's L Income row, which is made
    // when the person has none (so that no money is lost).
    void MoveExpiredLCF(TClientSpouse aCS);
    // RATE of each G/F/C/S/I row: the fund's default rate of return, or
    // its historical average over aYears.
    void AssignDefaultTSPROR(TClientSpouse aCS);
    void AssignHistoricalAverageROR(TClientSpouse aCS, int aYears);
    // Replaces the client's income model rows by one per event of aModel.
    void AssignIncomeModel(const TPercentIncomeModel& aModel);
    // Makes the income model row of event 0 when there is none.
    void CheckCustomIncomeModel();
    // Sets ENDINGDATE of aDataSet's current row; when that is the first row
    // it posts and moves to the next one (staying when there is none); then
    // sets STARTINGDATE of the current row, left in edit.
    void SetNewBISDates(TDateTime aStartDate, TDateTime aEndDate, TDBEditDataSet& aDataSet);

    // The lifecycle fund name the "Name" field shows for an ID: the fund's
    // name, or "Unknown [<id>]".
    static QString LifeCycleFundName(int aID);
    // EVENTSTARTVALUE for a distribution event type, given the client's
    // retirement date.
    static double EventStartValue(int aEventType, TDateTime aClientRetireDate);

private:
    TDBAccess& DB() const;
    int PersonID(TClientSpouse aCS) const;
    // The projection model's person; null without a model or a spouse.
    TRetirePersonBase* Person(TClientSpouse aCS) const;
    TDateTime ClientRetireDate() const;

    void NewBISRecord(TDBEditDataSet& aDS, TClientSpouse aCS);
    void NewTSPAllocRecord(TDBEditDataSet& aDS, TClientSpouse aCS);
    void NewRetireIncomeRecord(TDBEditDataSet& aDS);
    void NewRetireDistRecord(TDBEditDataSet& aDS);
    void NewTSPCustomAllocRecord(TDBEditDataSet& aDS, TClientSpouse aCS);
    void NewIncomeChangeRecord(TDBEditDataSet& aDS);
    void EventTypeChanged(TDBField& aField);
    void AssignTSPRates(TClientSpouse aCS, const std::function<double(int aFundType)>& aRate);

    TdmMaster& FMaster;
    TRetireCalcs* FRetireCalcs;
    bool FAdvanced;
    int FInitializing = 0;
    std::unique_ptr<TDefaultSetup> FOwnDefaults;
    std::unique_ptr<TTSPHistoricalData> FOwnTSPData;
    TDefaultSetup* FDefaults = nullptr;
    TTSPHistoricalData* FTSPData = nullptr;
    std::unique_ptr<TdmEmploymentHistory> FdmEmplHist;
    std::unique_ptr<TMemIniFile> FSettings;
    std::unique_ptr<TdmOtherActs> FOtherActs;
    std::unique_ptr<TppJITPipeline> FGAEmployerAddress;
    // The person ids the person data sets were last given.
    std::array<int, 2> FPersonIDs{};

    std::unique_ptr<TDBEditDataSet> FPension;
    std::array<std::unique_ptr<TDBEditDataSet>, 2> FBIS;
    std::array<std::unique_ptr<TDBEditDataSet>, 2> FTSPAlloc;
    std::unique_ptr<TDBEditDataSet> FRetireIncomes;
    std::unique_ptr<TDBEditDataSet> FRetireDistInfo;
    std::array<std::unique_ptr<TDBEditDataSet>, 2> FTSPCustomAlloc;
    std::unique_ptr<TDBEditDataSet> FIncomeChange;
    std::array<TDBEditDataSet*, 10> FDatasets{};
};
