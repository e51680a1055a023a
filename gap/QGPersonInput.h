#pragma once
// The Gap Analysis input of one person (client or spouse) and of the
// household, as plain values without widgets. The person input fields and
// the client frame of the Gap Analysis window show and edit these values;
// loading, saving and the transfer into the projection case work on them
// (QGPersonData.h), and the visibility rules read them (QGPersonVisibility.h).
//
//     TQGPersonInput input;
//     ReadRecord(personDS, static_cast<void*>(&input), QGPersonColumns().All);
//     input.ApplyLoadRules(facts.AllowsDateYOS);
//     input.RetireAge = 62;
//     TQGPersonInput out = input;
//     out.ApplySaveRules();
//     WriteRecord(personDS, static_cast<const void*>(&out), QGPersonColumns().Main);
//
// (TQGPersonData::LoadData and SaveData of QGPersonData.h do this with the
// rules of the other column groups.)
//
// Units as the person row stores them: percents as 5.0 = 5 %, money in
// dollars (Currency), dates as TDateTime (0: no date), ages and years as
// numbers. Each value is named once, in the field tables of QGPersonInput.cpp;
// the editors bind to the rows by name ("RetireAge", "PreTax.ElectivePercent"
// is the row "ElectivePercent" of TQGContribPart::Fields() reached through
// TQGPersonInput::PreTax).
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/Fields.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetireTypes.h"
#include "engine/needs/RetireIncomeTypes.h"

#include <QString>

// The lowest and highest date of birth the input accepts.
inline constexpr TDateTime QGMinDOB = 7306;    // 1 January 1920
inline constexpr TDateTime QGMaxDOB = 39083;   // 1 January 2007
// The range of the "Date YOS Completed" editor.
inline constexpr TDateTime QGMinYOSDate = 18264;   // 1 January 1950
inline constexpr TDateTime QGMaxYOSDate = 55153;   // 31 December 2050
// The placeholder of a spouse's date of birth that is not known.
inline constexpr TDateTime QGNoSpouseDOB = 7305;   // 31 December 1919

// One part (pre-tax or Roth) of a defined-contribution account: balance,
// current contribution, a change of the contribution after some years and
// the yearly increase with its limit.
struct TQGContribPart
{
    Currency Balance;
    TRetireActDepMethod ContribMethod = radmPercentOfPay;
    double ElectivePercent = 0;
    Currency ElectiveDollar;
    // The contribution changes after ChangeContribYears years to the new
    // method and value.
    bool ChangeContrib = false;
    double ChangeContribYears = 0;
    TRetireActDepMethod NewContribMethod = radmPercentOfPay;
    Currency NewContribDollar;
    double NewContribPercent = 0;
    // The yearly increase: by value (IncPercent percent points or IncDollar
    // per paycheck, by the effective method) or by IncPercentage percent;
    // limited by a number of years or by a maximum increase; optionally
    // capped at a maximum contribution.
    TSavingsActDepIncMethod IncMethod = sadimNone;
    Currency IncDollar;
    double IncPercent = 0;
    double IncPercentage = 0;
    TSavingsActIncLimiitMethod IncLimitMethod = saditYears;
    int IncYears = 1;
    Currency MaxIncDollar;
    double MaxIncPercent = 0;
    bool HasMaxContrib = false;
    double MaxPercent = 0;
    Currency MaxDollar;

    // The method the increase works on: the future method with a future
    // change, else the current one.
    TRetireActDepMethod EffectiveMethod() const { return ChangeContrib ? NewContribMethod : ContribMethod; }
    // The read rules of the stored codes: a method outside 0..2 reads as
    // percent of pay, an increase method outside 0..2 as none, a limit
    // method outside 0..1 as years.
    void ApplyLoadRules();

    static const TFields<TQGContribPart>& Fields();
};

struct TQGPersonInput
{
    // The person row's key; -1 until loaded. Not written.
    int Person_ID = -1;

    // Pay and raises.
    int PayPerYear = 12;
    // Dollars per paycheck; stored as whole dollars.
    Currency PaycheckValue;
    double Raises = 0;
    // The paycheck of the year the raise comes with (1..PayPerYear).
    int RaiseCheckNo = 1;

    TDateTime DOB = 0;
    // 0: not entered (saved as 65).
    int RetireAge = 65;
    int RetireMonth = 1;

    TLifeExpectMethod LifeExpectMethod = lemIRSTables;
    double LifeExpectOffset = 5;
    double LifeExpectAge = 0;
    double LifeExpectPercentile = 0;

    // Social Security.
    TSocialSecurityStartMethod SSStartMethod = sssmNone;
    // The stored scenario; -1 for none.
    int SSModelID = -1;
    double SSAge = 62;
    TSocialSecurityValueMethod SSValueMethod = ssvmCalculate;
    bool SSIncludeSurvivor = false;
    int SSIncomeYears = 0;
    bool SSWEP = false;
    int SSWEPYears = 0;
    // Whole percent of the calculated value.
    double SSPercent = 100;
    bool SSHasMaxRetireCOLA = false;
    double SSMaxRetireCOLA = 0;
    bool SSUseMinimumRaise = false;
    double SSMinimumAnnualRaise = 0;
    // Dollars per month.
    Currency SSKnownValue;

    // The retirement plan (0: none) and the years of service.
    int PensionPlan_ID = 0;
    TRetireYOSMethod PlanYOSMethod = rymDOE;
    double PlanYOSThroughDate = 0;
    TDateTime PlanYOSDate = 0;
    // 0: not entered (stored as NULL).
    TDateTime EnteredPlanDate = 0;
    // Only for a person whose partner is not in the illustration; 0 (NULL)
    // when not known.
    TDateTime SpouseDOB = 0;

    // Defined benefit.
    double DBAddYOS = 0;
    double DBAddYOSQualifying = 0;
    Currency DBAddFunds;
    // The show items of the plan menu.
    bool DBShowAddFunds = false;
    bool DBShowAddYOS = false;
    bool DBShowAddYOSQualifying = false;
    bool DCShowPayoutStartMethod = false;
    // Read only here: the final-average-salary method (a code above 2 reads
    // fasmExact) and its manual value.
    TDBFASMethod DBFASMethod = fasmExact;
    double DBFASValue = 0;
    // The cash account of a DB plan pays retirement income.
    bool DBCashActAsIncome = false;

    // Defined contribution.
    TQGContribPart PreTax;
    TQGContribPart Roth;
    // Percent of the maximum that goes to the pre-tax account.
    double DCMaxContribPercentPerTax = 100;
    // Pre-retirement rate of return.
    double DCRate = 0;
    QString ProfitSharingClassTSA;
    // The employer-contribution pop-up's values.
    double DCERPercent = 0;
    double DCERMatchPercent = 0;
    double DCERPercentMatchMax = 0;

    // Payouts.
    TRetirePayoutMethod PayoutMethod = rpmAsNeeded;
    // Rate of return, or the annuity rate for rpmAnnuitize.
    double PayoutRate = 0;
    TAnnuitySurvivorReduceMethod AnnuityReduceMethod = asrmNone;
    double AnnuityReduceValue = 0;
    TRetirePayoutAssetAlloc PayoutAssetAlloc = rpaaNone;
    TRetirePayoutTimeHorizons PayoutTimeHorz = rpthNone;
    double PayoutPercent = 0;
    Currency PreTaxPayoutDollar;
    Currency RothPayoutDollar;
    TSavingsDistStartMethods DistStartMethod = sdsmAtRetirement;
    // One column holds both: the start date (as a number) for sdsmDate, the
    // value for sdsmOwnersAge and sdsmYearsAfterRetirement; kept as loaded
    // for the other methods.
    double DistStartValue = 0;
    TDateTime DistStartDate = 0;   // not a column of its own
    double DistStartLoaded = 0;    // the column as loaded

    // The custom prompts' values and the plan questions' answers, INI text
    // (see QGPersonData.h).
    QString PensionCustomData;

    // The read rules of the stored values (after ReadRecord): RaiseCheckNo
    // below 1 reads 1, the life-expectancy values and the start value are
    // rounded to 2 decimals, the SS percent truncated, the YOS method read
    // only when the plan allows the YOS-date method (else rymDOE), codes
    // out of range read their defaults, a spouse's date of birth outside
    // the program's date range reads as none, the start date takes the
    // start value.
    void ApplyLoadRules(bool aPlanAllowsDateYOS);
    // The write rules: PayPerYear below 1 saves 1, RetireAge 0 saves 65,
    // the pay drops its cents, the life-expectancy age is rounded to 2
    // decimals, the start column takes the date or the value by the start
    // method (or keeps what was loaded).
    void ApplySaveRules();

    static const TFields<TQGPersonInput>& Fields();
};

// The person row's columns of the input (PersonInfo), in the groups the
// writes treat apart:
// - All: every column read (Main, Roth, SpouseDOB, ReadOnly).
// - Main: written on every save.
// - Roth: the Roth part; written only while the plan has a Roth account.
// - SpouseDOB: written only for a person whose partner is not in the
//   illustration; a date of 0 clears the column.
// - Dates: EnteredPlanDate and PlanYOSDate, a date of 0 clearing the column.
// - ReadOnly: DBFASMethod, DBFASValue (never written here).
// - DOB: the date of birth, also written at once when its editor is left.
struct TQGPersonColumns
{
    TFieldList All;
    TFieldList Main;
    TFieldList Roth;
    TFieldList SpouseDOB;
    TFieldList Dates;
    TFieldList ReadOnly;
    TFieldList DOB;
};
const TQGPersonColumns& QGPersonColumns();

// The household values of the Gap Analysis (the PensionInfo row of the
// open client): inflation, the income need and whether the spouse takes
// part. The need pop-up's method and joint values are here too.
struct TQGHouseholdInput
{
    double PreRetireInflation = 1;
    double RetireInflation = 1;
    double OneInflation = 0;
    // SpouseMethod_ID 1 (included) or 0.
    bool IncludeSpouse = false;
    TRetireIncomeTaxNeutralMethod NeedMethod = ritnmPercent;
    // Percent of income (Client_Need; a NULL reads the "Default" settings'
    // percent) and dollars a month (NeedDollarClient) without the spouse.
    double NeedPercent = 0;
    Currency NeedDollars;
    // With the spouse included.
    double PercentFirst = 0;
    double PercentBoth = 0;
    double PercentSurvivor = 0;
    Currency DollarFirst;
    Currency DollarBoth;
    Currency DollarSurvivor;
    // Always written False and NULL (no glide path in this input).
    bool UsesGlidePath = false;
    int GlidePath_ID = 0;

    // A need method above 1 reads as percent; the include-spouse state is
    // False for a client without a spouse.
    void ApplyLoadRules(bool aClientHasSpouse);

    static const TFields<TQGHouseholdInput>& Fields();
};

// Bounds the checks and editors hold to: the program's valid dates, the
// highest age and the need percent.
inline constexpr TDateTime QGFirstValidDate = 2;      // 1 January 1900
inline constexpr TDateTime QGLastValidDate = 91677;   // 31 December 2150
inline constexpr double QGMaxAge = 120;
inline constexpr double QGNeedPercentMin = 10;
inline constexpr double QGNeedPercentMax = 500;
inline constexpr double QGInflationMax = 12;

// Registers the person and household columns for the column check of
// the start-up registration (database/DBRecord.h, StoredTables).
void RegisterQGInputStoredTables();
