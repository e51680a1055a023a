#pragma once
// The crediting and final-average-salary (FAS) rules of a defined-benefit
// plan: how years of service earn a benefit percent, over which years the
// salary is averaged and how far the FAS may go. A plan may hold several
// rule sets, each covering a range of dates of employment; the list picks
// the one for a person's date of employment.
//
//   TDBCreditingList list;
//   list.CreditingDateMethod = dbdcmRangesOnStartDate;
//   TDBCrediting* later = list.Add();
//   later->HasStartDate = true;
//   later->StartDate = EncodeDate(2010, 1, 1);
//   later->CreditingMethod = dbcmYOSAccum;
//   later->AddYOSCrediting(10, 1.5);   // 1.5 % a year up to 10 YOS
//   later->AddYOSCrediting(99, 2.0);   // 2 % a year after
//   TDBCrediting* rules = list.GetCreditingMethodForDOEDate(doe);   // null: none covers it
//
// Contract:
// - Tier lists stay sorted by Ending, ties by Crediting. An adder whose tier
//   does not fit the crediting method raises ERetirePlanException and leaves
//   the list as it was.
// - Percents are doubles in percent (2.0 is 2 %); FASLimitValue and
//   MaxAnnualBenefitDollar are Currency; dates are TDateTime.
// - The lists own their items; Assign copies every member, lists item by
//   item.
// - ReadCreditingIni / WriteCreditingIni read and write the "Crediting"
//   sections of a plan definition text; a missing key takes its default and
//   an out-of-range code the first value, so a damaged text loads as far as
//   it is readable and never stops the plan.
//
// QtCore only.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "plans/model/DBRuleTypes.h"

#include <QString>
#include <optional>

class TCustomIniFile;
template <class T>
class TFields;

// ------------------------------------------------------------------ tiers

// One crediting tier: the percent earned up to Ending (an age, YOS,
// age-plus-YOS value or whole-day date, by crediting method).
class TBenefitCreditingItem
{
public:
    static const TFields<TBenefitCreditingItem>& Fields();

    double Crediting = 0;   // percent
    double Ending = 0;
    double BaseCrediting = 0;   // percent; only tiers with base
};

class TBenefitCreditingItems : public TObjectList<TBenefitCreditingItem>
{
public:
    // The first tier whose Ending is at least aHighValue; the last tier when
    // none is; null for an empty list.
    TBenefitCreditingItem* GetHighTier(double aHighValue) const;
    using TObjectList<TBenefitCreditingItem>::Sort;
    // Ascending by Ending, ties ascending by Crediting.
    void Sort();
    void Assign(const TBenefitCreditingItems& aItems);
};

// ------------------------------------------- Social Security integration

class TDBPlanISSCrediting
{
public:
    static const TFields<TDBPlanISSCrediting>& Fields();

    void Assign(const TDBPlanISSCrediting& aSource) { *this = aSource; }
    // The final average Social Security integration level for retirement in
    // aYear: the wage bases of Years calendar years ending with aYear
    // (UseRetireYear) or aYear - 1, averaged to whole dollars, times Factor
    // percent to cents, then to a multiple of RoundValue (rounded or
    // truncated by Round) when RoundValue is above 0. 0 when Years is 0.
    double FinalAvgSSIL(int aYear) const;

    double BelowCrediting = 0;   // percent of pay below the level
    double AboveCrediting = 0;   // percent of pay above the level
    double Factor = 0;           // percent of the average wage base
    bool UseRetireYear = false;
    int Years = 0;
    bool Round = false;   // round, else truncate
    double RoundValue = 0;
    TDBSSIFirstTierMethod FirstTierMethod = dbssiftmIncomeBelowSSIL;
    bool LimitFASYears = false;
    int MaxFASYears = 0;
};

// ------------------------------------------------------------- age grid

// One cell of the age grid: the crediting for a whole number of YOS.
class TDBCreditingYOSTier
{
public:
    static const TFields<TDBCreditingYOSTier>& Fields();

    double Crediting = 0;
    int YOS = 0;
    bool IsNull = true;   // the cell has no value
};

class TDBCreditingYOSTiers : public TObjectList<TDBCreditingYOSTier>
{
public:
    // A cell with a value.
    TDBCreditingYOSTier* Add(int aYOS, double aCrediting);
    // An empty cell (crediting 0).
    TDBCreditingYOSTier* AddNull(int aYOS);
    // The first cell of aYOS; null for none.
    TDBCreditingYOSTier* ByYOS(int aYOS) const;
    using TObjectList<TDBCreditingYOSTier>::Sort;
    // Ascending by YOS.
    void Sort();
    void Assign(const TDBCreditingYOSTiers& aTiers);
};

// One age row of the grid.
class TDBCreditingAge
{
public:
    static const TFields<TDBCreditingAge>& Fields();

    void Assign(const TDBCreditingAge& aAge);

    // Age first: scripts know objects by their address, so the cells must
    // not share the row's.
    int Age = 0;
    TDBCreditingYOSTiers Years;
};

class TDBCreditingAges : public TObjectList<TDBCreditingAge>
{
public:
    // A new age with no cells.
    TDBCreditingAge* Add(int aAge);
    // The first row of aAge; null for none.
    TDBCreditingAge* ByAge(int aAge) const;
    using TObjectList<TDBCreditingAge>::Sort;
    // Ascending by age.
    void Sort();
    void Assign(const TDBCreditingAges& aAges);
};

// The crediting grid by age and YOS.
class TDBCreditingAgeTable
{
public:
    static const TFields<TDBCreditingAgeTable>& Fields();

    // Empties Ages; the six values stay.
    void Clear() { Ages.Clear(); }
    void Assign(const TDBCreditingAgeTable& aTable);

    int MaxAge = 0;
    int MinAge = 0;
    int MinYOS = 0;
    int MaxYOS = 0;
    double AddCreditingYOS = 0;
    double MaxCrediting = 0;   // percent
    TDBCreditingAges Ages;
};

// ------------------------------------------------------------- rule set

class TDBCrediting
{
public:
    static const TFields<TDBCrediting>& Fields();

    // Empties Tiers only.
    void Clear() { Tiers.Clear(); }
    // Every member, the grid and the integration settings included.
    void Assign(const TDBCrediting& aCrediting);

    // Tier adders: each raises ERetirePlanException when CreditingMethod
    // does not take that kind of tier, else adds the tier and re-sorts.
    void AddAgeCrediting(double aEnding, double aCrediting);
    void AddYOSCrediting(double aEnding, double aCrediting);
    void AddYOSTierWithBase(double aEnding, double aCrediting, double aBaseCrediting);
    // The tier ends on the whole day of aEnding.
    void AddDOECrediting(TDateTime aEnding, double aCrediting);
    // The tier ends at aEnding truncated to a whole number.
    void AddAgePlusYOS(double aEnding, double aCrediting);

    int FASYears() const { return FFASYears; }
    // Also sets FASYearsInverse: 1 / aYears, 1 for a value below 1.
    void SetFASYears(int aYears);
    double FASYearsInverse() const { return FFASYearsInverse; }

    // The FAS limit for retirement in aRetireYear, in dollars; none without
    // a limit (faslmNone or FASLimitValue not above 0). An indexed limit
    // grows by FASLimitCOLA, an inflated one by aPreRetireCOLA (percent a
    // year), each from FASLimitBaseYear, to whole dollars; then it is
    // rounded to 1 / FASLimitRoundFactor of a dollar when that factor is
    // above 1, else to whole dollars (halves to even throughout).
    std::optional<double> FASLimit(int aRetireYear, double aPreRetireCOLA) const;

    // No part is the first member: scripts know objects by their address,
    // and a part at the object's own address would be taken for it.
    TDBPlanCreditingMethod CreditingMethod = dbcmNone;
    TDBPlanISSCrediting SSIL;
    TBenefitCreditingItems Tiers;
    TDBCreditingProrateMethod ProrateMethod = dbprmTruncate;
    bool AllowFractionalYears = false;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    TDBCreditingAgeTable AgeGrid;
    TDBFASLimitMethod FASLimitMethod = faslmNone;
    Currency FASLimitValue;
    double FASLimitCOLA = 0;   // percent a year
    int FASLimitBaseYear = 0;
    double FASLimitRoundFactor = 0;
    double MaxPercent = 0;   // percent
    Currency MaxAnnualBenefitDollar;
    bool HasStartDate = false;
    bool HasEndDate = false;
    bool ShowFAS = false;

private:
    void AddTier(double aEnding, double aCrediting, double aBaseCrediting);

    int FFASYears = 0;
    double FFASYearsInverse = 1;
};

// The rule sets of a plan.
class TDBCreditingList : public TObjectList<TDBCrediting>
{
public:
    static const TFields<TDBCreditingList>& Fields();

    using TObjectList<TDBCrediting>::Add;
    // A new empty rule set, appended.
    TDBCrediting* Add();
    TDBCrediting* Methods(int aIndex) const { return Items(aIndex); }
    // Both settings, then a copy of each rule set.
    void Assign(const TDBCreditingList& aItems);

    // The rule set for a date of employment: the first one unless the rule
    // sets cover ranges of start dates, then the first whose range holds
    // aDOE (an open end counts as unbounded); null for none.
    TDBCrediting* GetCreditingMethodForDOEDate(TDateTime aDOE) const;

    TDBCreditingDateMethod CreditingDateMethod = dbdcmSingle;
    bool ScriptAllowsDateYOSMethod = false;
};

// ------------------------------------------------------- plan text

// Reads the section "Crediting" and the sections of its rule sets into
// aList (cleared first). aScriptsMentionDOE: one of the plan's scripts
// reads the date of employment (".DOE"); only then does the text say
// whether the scripts allow the date-YOS method, otherwise they do.
void ReadCreditingIni(const TCustomIniFile& aIni, TDBCreditingList& aList, bool aScriptsMentionDOE);
// Writes aList in the current layout (VERSION=1), readable by
// ReadCreditingIni; sections of an earlier text with those names are
// replaced.
void WriteCreditingIni(TCustomIniFile& aIni, const TDBCreditingList& aList);
