#pragma once
// The rows of the gap analysis's client tables as objects, each with its
// field table: the analysis's input pages bind their editors to these rows
// as every calculator binds to its model, grids take their columns from the
// tables, and TdmFedPenData reads and writes its data sets' rows through
// them (ReadRecord/WriteRecord of database/DBRecord.h), so that a column is
// named once, in its table.
//
//     TTSPAllocRow row;
//     ReadRecord(dm.dsqClientTSPAlloc(), row, TTSPAllocRow::Fields());
//     row.Rate = 4.5;
//     dm.dsqClientTSPAlloc().Edit();
//     WriteRecord(dm.dsqClientTSPAlloc(), row, TTSPAllocRow::Fields());
//
// The keys (the row's own and the client's or person's) are members that
// no table writes (NotStored): a key is given to the adapter apart, as
// every data module does. The member initializers are the values of a new
// row, where the analysis gives one; a value it leaves to the database's
// defaults (PensionInfo's new row takes the "Default" settings through
// TPensionInfoInit) starts at zero.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/Fields.h"

#include <QString>

// PensionInfo: the client's needs, inflation, tax and distribution choices,
// the custom values and the analysis pages' settings text. The row's
// CREATED_DATETIME and Updated_DateTime are the database's own (its triggers
// stamp them), so no field reads or writes them.
struct TPensionInfoRow
{
    int Pension_ID = 0;
    int Client_ID = 0;
    double Inflation = 0;
    double PreRetSideFundInt = 0;
    double PostRetSideFundInt = 0;
    int SpouseSetup_ID = 0;
    int MonthsToWait = 0;
    double Client_Need = 0;
    double FirstRetireNeed = 0;
    double BothRetireNeed = 0;
    double LastSurvivorNeed = 0;
    bool SavingsActive = false;
    bool KnownIncomeActive = false;
    bool CashInfusionActive = false;
    Currency LifeExpectBalance;
    int SpouseMethod_ID = 0;
    int IncomeNeedsMethod_ID = 0;
    int IncomeModel_ID = 0;
    double IncomeAdjPercent = 0;
    bool IncMonthlySavings = false;
    double PreRetireInflation = 0;
    int RetireIncomeMethod_ID = 0;
    int FedTaxMethod_ID = 0;
    int FedTaxModel_ID = 0;
    int FedTaxCustomTable_ID = 0;
    Currency FedTaxDeductions;
    int StateTaxMethod_ID = 0;
    int StateTaxCustomTable_ID = 0;
    double StateTaxRate = 0;
    Currency StateTaxDeductions;
    double NeedAfterTaxClient = 0;
    double NeedAfterTaxFirst = 0;
    double NeedAfterTaxBoth = 0;
    double NeedAfterTaxSurvivor = 0;
    int RestrictedFundsDistMethod_ID = 0;
    int RestrictedFundsTaxMethod_ID = 0;
    double FedStCapitalGainsBracket = 0;
    QString CustomValues;
    int TaxNeutralIncomeNeedsMethod_ID = 0;
    Currency NeedDollarClient;
    Currency NeedDollarFirst;
    Currency NeedDollarBoth;
    Currency NeedDollarSurvivor;
    int SideFundTaxDistModel_ID = 0;
    int SideFundTaxDistTierCount = 0;
    double SideFundTaxDistTierValue = 0;
    double MarginalTaxBracket = 0;
    QString Settings;
    double OneInflation = 0;
    int InputMode = 0;
    QString RetireBudget;
    bool UseDefaultAccumRate = false;
    double DefaultAccumRate = 0;
    bool UseDefaultDistMethod = false;
    int DefaultDistMethod_ID = 0;
    bool UseDefaultDistRate = false;
    double DefaultPayoutRate = 0;
    double DefaultPayoutPercent = 0;
    double DefaultAnnuityRate = 0;
    bool UseSlushFund = false;
    double SlushFundThreshold = 0;
    double SlushFundROR = 0;
    bool TrackAssetTypes = false;
    Currency DefaultPayoutDollar;
    int DefaultAssetAlloc_ID = 0;
    int DefaultTimeHorizon_ID = 0;
    bool UseIncomeBuckets = false;
    QString IncomeBuckets;
    int SelectedProgram_ID = 0;
    bool UsesGlidePath = false;
    int GlidePath_ID = 0;
    bool SideFundUsesGlidePath = false;
    int SideFundGlidePath_ID = 0;
    int TaxWisePriorityMethodID = 0;
    double TaxWiseBracketThresh = 0;
    int TaxRateFactor = 0;
    bool QuickGapUseFlatTax = false;
    double FlatTaxPercent = 0;
    int TaxRateFactorYear = 0;
    bool AdjustTaxThresholdWithRate = false;
    int DefaultAnnuityReduceMethod = 0;
    double DefaultAnnuityReduceValue = 0;
    int HandleExcessIncome_ID = 0;

    static const TFields<TPensionInfoRow>& Fields();
};

// EmploymentHistoryInfo: one tier of a person's plan (or employment)
// history. A new tier of the plan history is full time; its dates are the
// person's service start and retirement (zero, stored as no date, when the
// projection model does not know the person).
struct TEmploymentTierRow
{
    int EmploymentHistory_ID = 0;
    int Person_ID = 0;
    int HistoryKind_ID = 1;   // htPlan
    TDateTime StartingDate = 0;
    TDateTime EndingDate = 0;
    double PercentEmployed = 100;
    bool TemporarySvc = false;
    Currency BuyBackCost;

    static const TFields<TEmploymentTierRow>& Fields();
};

// TSPAllocInfo: a person's balance, contributions, allocation and rate of
// return of one of the funds G, F, C, S and I (TSPType_ID, TGFCSIFundType).
struct TTSPAllocRow
{
    int TSPAlloc_ID = 0;
    int Person_ID = 0;
    int TSPType_ID = 0;
    double Rate = 0;
    double Allocation = 0;
    Currency Balance;
    Currency ContribDollar;
    double ContribPercent = 0;
    double RothAllocation = 0;
    Currency RothBalance;
    Currency RothContribDollar;
    double RothContribPercent = 0;

    static const TFields<TTSPAllocRow>& Fields();
};

// TSPCustomAllocInfo: a person's balance, contributions and allocation of
// one lifecycle fund (Lifecycle_ID, the fund's ID).
struct TTSPCustomAllocRow
{
    int TSPCustomAlloc_ID = 0;
    int Person_ID = 0;
    int Lifecycle_ID = 0;
    Currency Balance;
    double Allocation = 0;
    Currency RothBalance;
    double RothAllocation = 0;
    double ContribPercent = 0;
    Currency ContribDollar;
    Currency RothContribDollar;
    double RothContribPercent = 0;

    static const TFields<TTSPCustomAllocRow>& Fields();
};

// RetireIncomeInfo: one event of the client's retirement income model.
struct TRetireIncomeRow
{
    int RetireIncome_ID = 0;
    int Client_ID = 0;
    int RetireEvent_ID = 0;
    double ClientAge = 70;
    double YearsAfterRetire = 5;
    double IncomePercent = 80;

    static const TFields<TRetireIncomeRow>& Fields();
};

// RetireDistInfo: one planned distribution (an event's withdrawal).
struct TRetireDistRow
{
    int RetireDist_ID = 0;
    int Client_ID = 0;
    QString RetireDistName = QStringLiteral("Event Name");
    int DistType_ID = 0;
    Currency DistValue;
    int EventType_ID = 0;
    double EventStartValue = 0;
    int DistLength = 12;
    double AnnualIncrease = 3;
    bool Taxable = true;
    bool Is_Active = true;
    int Person_ID = 0;
    double StartAge = 70;
    TDateTime StartDate = 54789;   // 1 January 2050
    double StartYears = 10;
    int EndMethod_ID = 0;
    double EndAge = 80;
    TDateTime EndDate = 58441;   // 1 January 2060
    double EndYears = 10;
    int EndMonths = 120;
    QString Data;

    static const TFields<TRetireDistRow>& Fields();
};

// IncomeChangeInfo: one change of the client's income (a percent or a
// dollar amount at an event).
struct TIncomeChangeRow
{
    int IncomeChange_ID = 0;
    int Client_ID = 0;
    int Change_Method_ID = 0;
    int Event_ID = 0;
    double EventValue = 70;
    double Change_Percent = -10;
    Currency Change_Dollar;

    static const TFields<TIncomeChangeRow>& Fields();
};

// PersonInfo's values of a person's pension account that the analysis
// saves with the client: the chosen option of a defined-benefit account
// and the account's custom values (the plan's prompt answers, as text).
struct TPersonPlanValuesRow
{
    int DB_Selected_Option = 0;
    QString PM_CustomPlanValues;

    static const TFields<TPersonPlanValuesRow>& Fields();
};

// The tables above for the column check of the start-up registration.
void RegisterGapAnalysisStoredTables();
