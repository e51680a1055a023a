#pragma once
// TdmMEA: the MAC calculator's data module. It keeps the client's inputs (a
// TMEAInfo, the row of MEAInfo), loads and saves them, runs the worksheets
// for them and answers the report pipelines of the MAC reports.
//
//   TdmMEA dm(dbAccess);
//   dm.LoadClient(clientID);             // stored row, or new-row values
//   dm.Info().EETHISYEAROP403BDOLLAR ... // the window's edits
//   dm.SetMEAYear(2026);
//   dm.Calculate();                      // EMEAInputError on bad input
//   if (dm.DataChanged()) dm.Save();
//   generator.SetPipelines(dm.Pipelines());
//
// A new client's row is not stored until Save. Save writes the row in one
// transaction; when it fails nothing is stored, the inputs stay as they are
// (still unsaved) and the database's error is raised.
#include "calculators/MEAInfo.h"
#include "calculators/MEAInput.h"
#include "calculators/MEAPlan.h"
#include "calculators/MEAWorksheet.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

class TDBAccess;
class TEmploymentHistory;
class TdmEmploymentHistory;
class TPensionAccount;
class TRetireCalcs;
class TRetirePerson;
class TppDataPipeline;
class TppJITPipeline;

enum TMEAInputRowType { mitData = 0, mitSubHeader = 1 };

// One row of the printed inputs.
struct TMEAInputRow
{
    TMEAInputRowType RowType = mitData;
    QString Caption;
    QString FootnoteNumber;
    QString Value;
    bool Indent = false;
};

class TdmMEA
{
public:
    explicit TdmMEA(TDBAccess& aDBAccess);
    ~TdmMEA();
    TdmMEA(const TdmMEA&) = delete;
    TdmMEA& operator=(const TdmMEA&) = delete;

    void LoadClient(int aClientID);
    void Save();
    bool DataChanged() const;
    // True while the client's income, date of employment or plan differ from
    // the person row: Save writes them there.
    bool PersonDataChanged() const;
    bool Stored() const { return FStored.has_value(); }

    TMEAInfo& Info() { return FInfo; }
    const TMEAInfo& Info() const { return FInfo; }
    TDateTime ClientDOB() const { return FClientDOB; }
    void SetClientDOB(TDateTime aValue) { FClientDOB = aValue; }
    TDateTime ClientDOE() const { return FClientDOE; }
    void SetClientDOE(TDateTime aValue) { FClientDOE = aValue; }
    const QString& ClientName() const { return FClientName; }
    // The client's gross annual income (the person row's AnnualIncome),
    // stored with Save.
    Currency AnnualGrossComp() const { return FAnnualGrossComp; }
    void SetAnnualGrossComp(Currency aValue) { FAnnualGrossComp = aValue; }
    int MEAYear() const { return FMEAYear; }
    void SetMEAYear(int aValue) { FMEAYear = aValue; }
    // The row's prior-year FICA wages, the Roth catch-up rule's input.
    Currency PriorYearFICAWages() const { return FInfo.PriorYearFICAWages; }
    void SetPriorYearFICAWages(Currency aValue) { FInfo.PriorYearFICAWages = aValue; }

    // The client's retirement plan (the person row's PensionPlan_ID; 0 for
    // none), stored with Save. The worksheets take the mandatory
    // retirement-system contribution and the employer's 403(b) contribution
    // from its account.
    int PensionPlanID() const { return FPensionPlanID; }
    void SetPensionPlanID(int aValue) { FPensionPlanID = aValue > 0 ? aValue : 0; }
    // The account of the client's plan (null without one or when the plan
    // cannot be found).
    TPensionAccount* PlanAccount() const;
    // The plan's employee contribution needs the date of employment: the
    // years of service are then always derived from it.
    bool PlanRequiresDOE() const;
    // The plan's name; empty without a plan.
    QString PensionPlanName() const;
    // The plan-derived amounts of the last Calculate.
    const TMEAPlanAmounts& PlanAmounts() const { return FPlanAmounts; }

    // The client's stored employment periods (the person's employment
    // history). With years of service derived from the date of employment
    // they give the years of service, weighted by each period's percent.
    const TEmploymentHistory& EmploymentHistory() const { return *FEmployment; }
    bool HasEmploymentHistory() const;
    // Stores the periods at once as the client's employment and
    // plan-participation histories; the date of employment goes with the
    // client's row on Save.
    void StoreEmploymentHistory(TDateTime aDOE, const TEmploymentHistory& aHistory);
    // Deletes both stored histories of the client at once.
    void ClearEmploymentHistory();

    // The worksheets for the row's inputs; raises EMEAInputError or
    // ERangeError (results unchanged then).
    void Calculate();
    TMEAInputClass& Input() { return FInput; }
    const TMEAWorksheet& Worksheet() const { return FWorksheet; }
    const std::vector<TMEAInputRow>& InputRows() const { return FInputRows; }
    // The agent's report option (TMEASetup); true when no settings are
    // registered.
    bool IncludeSignatureBlocks() const;

    // plMEA, plMEAValues, plMEACalcsLeftColumn, plMEACalcsRightColumn,
    // plMEAOverviewLeftColumn, plMEAOverviewRightColumn,
    // plMEA457HistoricContrib, plMEAInputs, plMEAConfig (owned).
    std::vector<TppDataPipeline*> Pipelines() const;
    // Field plMEAValues of aName (the report's one record).
    QVariant ValuesField(const QString& aName) const;

private:
    void PrepareInputs();
    // The periods give the years of service (and are printed).
    bool EmploymentPeriodsShown() const;
    void CreatePipelines();
    TppJITPipeline* AddPrintItemPipeline(const QString& aName, const TMEAPrintItems& aList);

    TDBAccess& FDBAccess;
    TMEAInfo FInfo;
    std::optional<TMEAInfo> FStored;
    TMEAInfo FShown;
    TDateTime FClientDOB = 0;
    TDateTime FClientDOE = 0;
    // The date of employment as the client's row holds it: a changed one is
    // written back with the MAC row.
    TDateTime FStoredClientDOE = 0;
    QString FClientName;
    int FClientPersonID = 0;
    Currency FAnnualGrossComp;
    Currency FStoredGrossComp;
    int FMEAYear = 0;
    std::unique_ptr<TdmEmploymentHistory> FHistory;
    std::unique_ptr<TEmploymentHistory> FEmployment;
    int FPensionPlanID = 0;
    int FStoredPensionPlanID = 0;
    std::unique_ptr<TRetireCalcs> FCalcs;
    TRetirePerson* FPerson = nullptr;
    TMEAPlanAmounts FPlanAmounts;
    TMEAInputClass FInput;
    TMEAWorksheet FWorksheet;
    std::vector<TMEAInputRow> FInputRows;
    std::vector<std::unique_ptr<TppDataPipeline>> FPipelines;
    std::vector<TppJITPipeline*> FCounted;
};

// The explanation printed above the worksheets, for the calculation year.
QString MEADescription(int aYear);
// The list of the elective deferral limits of the years before aMEAYear.
QString MEAHistoricContribLimitText(int aMEAYear);
// The 457(b) double-up rule of aYear: the doubled limit and the basic one.
QString MEADoubleUpRuleText(int aYear);
// The long captions the window and the printed inputs share.
QString MEANonProfitPrompt();
QString MEA15YearCatchupPrompt();
QString MEADoubleUpPrompt();
QString MEAOwnerPrompt();
// "403(b) Contribution Limit", "457 Contribution Limit" or both.
QString MEACalcTypeDescription(TMEACalcType aType);

void RegisterMEASetup();
