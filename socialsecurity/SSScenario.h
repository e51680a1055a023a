#pragma once
// One claiming strategy of a household and its month-by-month payments.
// A scenario holds the claiming actions of the client and, when the spouse
// is included, of the spouse; Calculate turns them into a record of the
// payments each person receives, from the first claim (never before today)
// to each person's life expectancy: cost-of-living growth from the current
// year, the earnings test's withholding before FRA and its repayment and
// recomputation, the GPO of spouse and survivor benefits, the switch to a
// survivor benefit.
//
//   TSSScenario scenario(&data);
//   scenario.Client().AddAction(new TSSAction(ssaFile, EncodeDate(2030, 4, 1), 1850, 0));
//   scenario.Calculate();
//   double total = scenario.LifetimeIncome();
//   double march = scenario.IncomeForMonth(2031, 3);
//
// A scenario of a run (the generated grid, the search) is calculated for
// its summary only: its totals, first and last payments and present value
// are gathered while the months are walked, and the month-by-month record
// is not kept. CalculateRecords rebuilds the record for the scenario the
// adviser opens.
//
// Amounts are doubles in dollars (Money of the person model divided by
// 10,000 on the way in); dates are day counts. One scenario is calculated
// by one thread at a time; several scenarios on the same data may be
// calculated in parallel, since a calculation only reads the data and its
// persons (it works on copies of the persons).
#include "core/types/DateTime.h"
#include "socialsecurity/SSActions.h"
#include "socialsecurity/SSBlockPool.h"
#include "socialsecurity/SocialSecurityTypes.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

class TSSBasePerson;
class TSSPerson;
class TSocialSecurityData;

using TSSActionTypeSet = TSet<TSSActionType>;

// An amount rounded to cents, halves to even.
double SSRoundToCents(double aValue);
// std::pow(aEffectiveCOLA, aYears).
double SSGrowthFactor(double aEffectiveCOLA, int aYears);
// aIncome grown by aEffectiveCOLA for aYears whole years, rounded to cents;
// unchanged for fewer than one year.
double SSGrowByCOLA(double aEffectiveCOLA, int aYears, double aIncome);

// One kind of payment within one month.
class TSSIncomeType
{
public:
    TSSIncomeType() = default;
    TSSIncomeType(TSSActionType aIncomeType, double aIncome) : FIncomeType(aIncomeType) { AddIncome(aIncome); }

    TSSActionType IncomeType() const { return FIncomeType; }
    double Income() const { return FIncome; }
    // The same sum, with amounts withheld by the earnings test counted
    // negative.
    double IncomeAdder() const { return FIncomeAdder; }
    // Inline: every month of a calculation adds here.
    void AddIncome(double aIncome)
    {
        FIncome += aIncome;
        if (FIncomeType == ssaEarnedIncomeFRAAdj)
            FIncomeAdder -= aIncome;
        else
            FIncomeAdder += aIncome;
    }
    void Assign(const TSSIncomeType& aIncomeType) { *this = aIncomeType; }

private:
    TSSActionType FIncomeType = ssaFile;
    double FIncome = 0;
    double FIncomeAdder = 0;
};

class TSSIncomeTypes
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TSSIncomeType& Items(int aIndex) const { return FItems.at(aIndex); }
    const TSSIncomeType* begin() const { return FItems.begin(); }
    const TSSIncomeType* end() const { return FItems.end(); }

    // Adds to the first item of the kind, made when absent. Inline, with
    // IndexOfIncomeType: every month of a calculation adds here.
    TSSIncomeType& Add(TSSActionType aIncomeType, double aIncome)
    {
        const int i = IndexOfIncomeType(aIncomeType);
        if (i < 0)
            // Made in place: a temporary copied in costs more than the rest.
            return FItems.emplace_back(aIncomeType, aIncome);
        FItems[i].AddIncome(aIncome);
        return FItems[i];
    }
    // An empty ssaFile item.
    TSSIncomeType& Add();
    int IndexOfIncomeType(TSSActionType aIncomeType) const
    {
        for (int i = 0; i < FItems.size(); ++i)
            if (FItems[i].IncomeType() == aIncomeType)
                return i;
        return -1;
    }
    // Income of the last item of the kind, 0 when none.
    double IncomeByType(TSSActionType aIncomeType) const;
    double TotalIncome() const
    {
        double total = 0;
        for (const TSSIncomeType& t : FItems)
            total += t.IncomeAdder();
        return total;
    }
    // Keeps the storage (clear() would reallocate).
    void Clear()
    {
        while (!FItems.isEmpty())
            FItems.removeLast();
    }
    void Assign(const TSSIncomeTypes& aIncomeTypes) { FItems = aIncomeTypes.FItems; }

private:
    // Most months carry one or two kinds: kept inline, no allocation.
    QVarLengthArray<TSSIncomeType, 2> FItems;
};

// One payment date of one person.
class TSSMonthlyIncome
{
public:
    TSSMonthlyIncome(const TSSBasePerson* aPerson, TDateTime aDate);
    // A record of a summary: the date alone (its year, month and age are
    // left 0; the summary figures the age it needs).
    explicit TSSMonthlyIncome(TDateTime aDate);
    // A record of a summary again: aDate alone, no kinds.
    void Restart(TDateTime aDate)
    {
        FDate = aDate;
        FDateInt = static_cast<int>(aDate);
        FIncomeTypes.Clear();
    }

    TDateTime Date() const { return FDate; }
    int DateInt() const { return FDateInt; }
    TDateTime DateFirstOfMonth() const { return FDateFirstOfMonth; }
    // Age at the payment in years (30/360); 0 without a date of birth.
    double Age() const { return FAge; }
    Word Year() const { return FYear; }
    Word Month() const { return FMonth; }
    const TSSIncomeTypes& Incomes() const { return FIncomeTypes; }
    TSSIncomeTypes& Incomes() { return FIncomeTypes; }
    // The month's payment: withheld amounts count negative.
    double Income() const { return FIncomeTypes.TotalIncome(); }

    // The date of aItem (with what follows from it, for this record's
    // person) and its kinds.
    void Assign(const TSSMonthlyIncome& aItem, const TSSBasePerson* aPerson);

private:
    void SetDate(const TSSBasePerson* aPerson, TDateTime aDate);

    TDateTime FDate = 0;
    TDateTime FDateFirstOfMonth = 0;
    double FAge = 0;
    int FDateInt = 0;
    Word FYear = 0;
    Word FMonth = 0;
    TSSIncomeTypes FIncomeTypes;
};

// What a person's payments come to, gathered record by record in date
// order: the figures that rank a scenario.
struct TSSIncomeSummary
{
    int Count = 0;
    double Total = 0;
    TDateTime StartDate = 0;
    double StartAge = 0;
    TDateTime EndDate = 0;
    TSSActionTypeSet IncomeTypes;
    // The payments discounted at TimeValueRate per year of age beyond
    // TimeValueAge (TSSMonthlyIncomes::TotalTimeValueOfMoneyAtAge).
    double TimeValueAge = 0;
    double TimeValueRate = 0;
    double TimeValue = 0;

    // aAge: the person's age at the record; read for the first record and
    // with a rate only.
    void Add(const TSSMonthlyIncome& aRecord, double aAge);
    // A record of aDate paying aIncome (its kinds' sum, as Add takes it),
    // its kinds already included.
    void AddPayment(TDateTime aDate, double aIncome, double aAge)
    {
        if (Count == 0)
        {
            StartDate = aDate;
            StartAge = aAge;
        }
        EndDate = aDate;
        ++Count;
        Total += aIncome;
        // Without a rate the discount is 1 and the present value the total.
        TimeValue += TimeValueRate == 0 ? aIncome : aIncome / std::pow(1 + TimeValueRate, aAge - TimeValueAge);
    }
    bool NeedsAge() const { return Count == 0 || TimeValueRate != 0; }
};

// aPerson's age in years (30/360) at aDate; 0 without a date of birth.
double SSAgeAt(const TSSBasePerson* aPerson, TDateTime aDate);

// One person's payments, sorted by day, at most one record per payment
// date. In summary mode only the record being written is kept: each record
// goes into Summary() once a later date begins, and the figures below come
// from the summary.
class TSSMonthlyIncomes
{
public:
    explicit TSSMonthlyIncomes(const TSSBasePerson* aPerson) : FPerson1(aPerson) {}

    int Count() const { return static_cast<int>(FItems.size()); }
    const TSSMonthlyIncome& Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
    std::vector<TSSMonthlyIncome>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TSSMonthlyIncome>::const_iterator end() const { return FItems.end(); }
    const TSSBasePerson* Person() const { return FPerson1; }
    // The kinds that occur in any record, as of the last UpdateTotals.
    TSSActionTypeSet IncomeTypes() const { return FSummaryOnly ? FSummary.IncomeTypes : FIncomeTypes; }
    TDateTime StartDate() const;
    double StartAge() const;
    TDateTime EndDate() const;
    int StartYear() const;
    // Records written, whether kept or summarised.
    int RecordCount() const { return FSummaryOnly ? FSummary.Count : Count(); }

    bool SummaryOnly() const { return FSummaryOnly; }
    // Empties the payments and sets the mode; a summary discounts at aRate
    // per year of age beyond aAge.
    void Restart(bool aSummaryOnly, double aTimeValueAge = 0, double aTimeValueRate = 0);
    const TSSIncomeSummary& Summary() const { return FSummary; }

    // Adds aIncome under aIncomeType to the record of aDate, made when
    // absent; the record. Inline for a summary's one record, of this date
    // or one to come (every month of a run's calculation).
    TSSMonthlyIncome& Add(TDateTime aDate, TSSActionType aIncomeType, double aIncome)
    {
        if (FSummaryOnly && FItems.size() == 1)
        {
            TSSMonthlyIncome& record = FItems.front();
            // The cast truncates as std::trunc, without a call.
            const int day = static_cast<int>(aDate);
            if (record.DateInt() < day)
            {
                FSummary.Add(record, FSummary.NeedsAge() ? SSAgeAt(FPerson1, record.Date()) : 0);
                record.Restart(aDate);
            }
            if (record.DateInt() == day)
            {
                record.Incomes().Add(aIncomeType, aIncome);
                return record;
            }
        }
        return AddToRecord(aDate, aIncomeType, aIncome);
    }
    // In summary mode, records of whole months whose kinds are known
    // beforehand (aKinds, as the Add calls of a month would make them; aIncome
    // their sum as TSSIncomeSummary::Add takes it): the same figures as
    // those calls, without a record. The record being written goes into
    // the summary first. AddRecords takes aCount records dated aFirst to
    // aLast, for a summary without a rate (no record's age is needed
    // beyond the first).
    void AddRecord(const TSSIncomeTypes& aKinds, double aIncome, TDateTime aDate)
    {
        if (!FItems.empty())
            Summarise();
        for (const TSSIncomeType& t : aKinds)
            FSummary.IncomeTypes.Include(t.IncomeType());
        FSummary.AddPayment(aDate, aIncome, FSummary.NeedsAge() ? SSAgeAt(FPerson1, aDate) : 0);
    }
    void AddRecords(const TSSIncomeTypes& aKinds, double aIncome, TDateTime aFirst, TDateTime aLast, int aCount);
    // Appends a copy of aItem (sorted unless updating); its index.
    int Add(const TSSMonthlyIncome& aItem);
    void Clear() { Restart(FSummaryOnly); }
    void Reserve(int aCount) { FItems.reserve(static_cast<std::size_t>(std::max(0, aCount))); }
    void BeginUpdate() { ++FUpdating; }
    // Sorts and refreshes the kinds when the outermost update ends.
    void EndUpdate();
    void SortIncomesByDate();
    int IndexOfDate(TDateTime aDate) const;
    int IndexOfYearMonth(int aYear, int aMonth) const;

    // The record of aDate: the sum of Income of its kinds in aIncomeTypes.
    double IncomeByType(TDateTime aDate, TSSActionTypeSet aIncomeTypes) const;
    double IncomeForMonth(int aYear, int aMonth) const;
    double IncomeForYear(int aYear) const;
    double AvgMonthlyIncome(int aYear) const;
    double TotalIncome() const;
    double TotalIncomeAtDate(TDateTime aDate) const;
    TDateTime LastDateForYear(int aYear) const;
    // Each payment discounted by (1 + aRate) per year of age beyond aAge.
    double TotalTimeValueOfMoneyAtAge(double aAge, double aRate) const;
    // The benefits of aPerson's kinds in the record of aDate, withheld
    // there as ssaEarnedIncomeFRAAdj when positive; the sum.
    double EarnedIncomeReduction(TDateTime aDate, TClientSpouse aPerson);
    void UpdateTotals();
    void Assign(const TSSMonthlyIncomes& aIncomes);

private:
    TSSMonthlyIncome& AddToRecord(TDateTime aDate, TSSActionType aIncomeType, double aIncome);
    // In summary mode: the record being written goes into the summary.
    void Summarise();

    const TSSBasePerson* FPerson1;
    int FUpdating = 0;
    TSSActionTypeSet FIncomeTypes;
    std::vector<TSSMonthlyIncome> FItems;
    bool FSummaryOnly = false;
    TSSIncomeSummary FSummary;
};

// A payment of one month while calculating: its amount, whether the GPO
// offsets it, and the action it comes from.
class TSSScenarioIncomeType
{
public:
    TSSScenarioIncomeType() = default;
    TSSScenarioIncomeType(double aIncome, bool aSubjectToGPO, TSSAction* aAction)
        : FIncome(aIncome), FSubjectToGPO(aSubjectToGPO), FAction(aAction),
          FActionType(aAction ? aAction->ActionType() : ssaFile)
    {}
    double Income() const { return FIncome; }
    bool SubjectToGPO() const { return FSubjectToGPO; }
    TSSAction* Action() const { return FAction; }
    // The action's kind, read once: the month loop need not reach the
    // action for it.
    TSSActionType ActionType() const { return FActionType; }
    // The action has its first month's amount (IncomeFV) already, which
    // never changes once set.
    bool FirstAmountSet() const { return FFirstAmountSet; }
    void SetFirstAmountSet() { FFirstAmountSet = true; }
    void ApplyCOLAToIncome(double aCOLA) { FIncome = SSRoundToCents(FIncome * aCOLA); }

private:
    double FIncome = 0;
    bool FSubjectToGPO = false;
    bool FFirstAmountSet = false;
    TSSAction* FAction = nullptr;
    TSSActionType FActionType = ssaFile;
};

class TSSScenarioIncomeTypes
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TSSScenarioIncomeType* begin() const { return FItems.begin(); }
    const TSSScenarioIncomeType* end() const { return FItems.end(); }
    TSSScenarioIncomeType* begin() { return FItems.begin(); }
    TSSScenarioIncomeType* end() { return FItems.end(); }
    void AddIncome(double aIncome, bool aSubjectToGPO, TSSAction* aAction)
    {
        FItems.append(TSSScenarioIncomeType(aIncome, aSubjectToGPO, aAction));
    }
    void ApplyCOLAToIncomes(double aCOLA);
    double IncomeByType(TSSActionTypeSet aTypes) const;
    bool HasIncomeType(TSSActionType aType) const;
    // Keeps the storage (clear() would reallocate).
    void Clear()
    {
        while (!FItems.isEmpty())
            FItems.removeLast();
    }

private:
    QVarLengthArray<TSSScenarioIncomeType, 4> FItems;
};

// One person's side of a scenario: the actions and the payments.
class TSSPersonScenario
{
public:
    TSSPersonScenario(TSocialSecurityData* aData, TClientSpouse aCS);
    virtual ~TSSPersonScenario();
    TSSPersonScenario(const TSSPersonScenario&) = delete;
    TSSPersonScenario& operator=(const TSSPersonScenario&) = delete;

    TClientSpouse CS() const { return FCS; }
    TSSPerson* Person() const { return FPerson; }
    TSSMonthlyIncomes& Incomes() { return *FMonthlyIncomes; }
    const TSSMonthlyIncomes& Incomes() const { return *FMonthlyIncomes; }
    TSSActions& Actions() { return *FActions; }
    const TSSActions& Actions() const { return *FActions; }
    double TimeValueOfMoney() const { return FTimeValueOfMoney; }
    void SetTimeValueOfMoney(double aValue) { FTimeValueOfMoney = aValue; }
    bool HasCalcErrors() const { return FHasCalcErrors; }
    Word StartYear() const { return FStartYear; }
    bool IsDirty() const { return FIsDirty; }

    TDateTime IncomeStartDate() const;
    double IncomeStartAge() const;
    TDateTime IncomeEndDate() const;

    // Adds aAction (taken over) in date order: a survivor benefit starts the
    // month after the one following the spouse's death; an own filing gets
    // its months before FRA.
    void AddAction(TSSAction* aAction);
    void Assign(const TSSPersonScenario& aItem);
    // The actions, payments, time value and flags of aItem; this side keeps
    // its data and person.
    void AssignContent(const TSSPersonScenario& aItem);
    // Empties the payments; the actions stay.
    void Clear();
    // An action after the life expectancy (survivor benefits aside), in the
    // past, or before age 62 (survivor benefits aside).
    bool HasErrors() const;

private:
    TSocialSecurityData* FData;
    TClientSpouse FCS;
    TSSPerson* FPerson;
    // In place (a grid makes thousands of sides): made again by Assign.
    std::optional<TSSMonthlyIncomes> FMonthlyIncomes;
    std::optional<TSSActions> FActions;
    double FTimeValueOfMoney = 0;
    bool FIsDirty = true;
    bool FHasCalcErrors = false;
    Word FStartYear = 0;
};

// The working state of one person during a calculation: a copy of the
// person (so that parallel calculations never write the shared data) and
// the earnings test's running amounts. The copy is the calculating
// thread's own, kept from one calculation to the next (a grid calculates
// thousands of scenarios in a row, and making and freeing a person for
// each had the threads queue in the allocator); a calculation that starts
// while the thread's copy is in use gets one of its own.
class TSSCalcPerson
{
public:
    explicit TSSCalcPerson(TClientSpouse aCS);
    ~TSSCalcPerson();
    TSSCalcPerson(const TSSCalcPerson&) = delete;
    TSSCalcPerson& operator=(const TSSCalcPerson&) = delete;

    // A blank person until AssignData.
    TSSPerson& Data() { return FData ? *FData : Blank(); }
    // Copies aPerson (a TSSClient for the client).
    void AssignData(const TSSPerson& aPerson);
    // The actions of the scenario's side in force in the month being
    // calculated: a view list, one for the whole calculation.
    TSSActions& InForce() { return FInForce ? *FInForce : FirstInForce(); }

    // FScenario's HasErrors, figured again only when its list has grown (a
    // calculation adds recomputations, and never moves or removes an
    // action).
    bool SideHasErrors()
    {
        Refigure();
        return FErrors;
    }
    // FScenario has a recomputation (its amount is figured month by
    // month), likewise.
    bool SideHasRecomputation()
    {
        Refigure();
        return FRecomputation;
    }

    TSSPersonScenario* FScenario = nullptr;
    // InForce holds the actions in force at every date before this, as the
    // summary's stretches read them last: a later year need not read the
    // list again before then (0: read it).
    TDateTime FInForceUntil = 0;
    bool FActive = false;
    TDateTime FStartDate = -1;
    TDateTime FEndDate = -1;
    double FEarningsTestReduce = 0;
    double FEarningsTestOverwithheld = 0;
    // The year the person's own amounts are in, when it is this year
    // throughout the calculation (not taken from an earnings history);
    // 0: asked of the person each time.
    int FCOLABaseYear = 0;
    // An amount of the person's actions with the COLAs from its base year
    // (SSAmountWithCOLAs) as of the year last asked: the years come in
    // order, so the next one grows on from here instead of from the base.
    struct TCOLAGrowth
    {
        double Income;
        int Base;
        int Year;
        double Amount;
    };
    QVarLengthArray<TCOLAGrowth, 4> FCOLAGrowth;
    // SSAmountWithCOLAs(aIncome, aBase, aYear, aAssumedPercent), grown on
    // from the amount kept for the same income and base.
    double AmountWithCOLAs(double aIncome, int aBase, int aYear, double aAssumedPercent);

private:
    TSSPerson& Blank();
    // The list InForce gives from its first call on.
    TSSActions& FirstInForce();
    TClientSpouse FCS;
    // The thread's copy while borrowed, else FOwned.
    TSSPerson* FData = nullptr;
    bool FBorrowed = false;
    std::unique_ptr<TSSPerson> FOwned;
    // The thread's in-force list while borrowed, else FOwnedInForce.
    TSSActions* FInForce = nullptr;
    bool FBorrowedInForce = false;
    std::unique_ptr<TSSActions> FOwnedInForce;
    // What SideHasErrors and SideHasRecomputation answer for a list of
    // FCount actions.
    void Refigure();
    int FCount = -1;
    bool FErrors = false;
    bool FRecomputation = false;
};

class TSScalcPersons
{
public:
    TSScalcPersons() : FClient(csClient), FSpouse(csSpouse) {}
    TSSCalcPerson& Client() { return FClient; }
    TSSCalcPerson& Spouse() { return FSpouse; }
    TSSCalcPerson& Items(TClientSpouse aCS) { return aCS == csClient ? FClient : FSpouse; }

private:
    TSSCalcPerson FClient;
    TSSCalcPerson FSpouse;
};

class TSSScenario;
// The blocks of scenarios (the background calculator's included).
using TSSScenarioPool = TSSBlockPool<TSSScenario, 704, 256>;

class TSSScenario
{
public:
    // A grid's run frees the previous run's scenarios while it makes its
    // own.
    static void* operator new(std::size_t aSize) { return TSSScenarioPool::Allocate(aSize); }
    static void operator delete(void* aBlock, std::size_t aSize) { TSSScenarioPool::Free(aBlock, aSize); }

    // aData is not owned; aOrigClientDate and aOrigSpouseDate are the
    // claiming dates a generator built the scenario for (0 for none).
    explicit TSSScenario(TSocialSecurityData* aData, TDateTime aOrigClientDate = 0, TDateTime aOrigSpouseDate = 0);
    virtual ~TSSScenario();
    TSSScenario(const TSSScenario&) = delete;
    TSSScenario& operator=(const TSSScenario&) = delete;

    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    TSSPersonScenario& Client() { return *FClient; }
    const TSSPersonScenario& Client() const { return *FClient; }
    TSSPersonScenario& Spouse() { return *FSpouse; }
    const TSSPersonScenario& Spouse() const { return *FSpouse; }
    TSSPersonScenario& GetPerson(TClientSpouse aCS) { return aCS == csClient ? *FClient : *FSpouse; }
    const TSSPersonScenario& GetPerson(TClientSpouse aCS) const { return aCS == csClient ? *FClient : *FSpouse; }
    TSocialSecurityData* Data() const { return FData; }
    double TimeValueRate() const { return FTimeValueRate; }
    void SetTimeValueRate(double aValue);
    QString TagName() const { return FTagName; }
    void SetTagName(const QString& aValue) { FTagName = aValue; }
    TDateTime OrigClientDate1() const { return FOrigClientDate; }
    TDateTime OrigSpouseDate1() const { return FOrigSpouseDate; }
    QList<int>& QuickSelectIds() { return FQuickSelectIds; }
    const QList<int>& QuickSelectIds() const { return FQuickSelectIds; }
    bool IsDirty() const { return FIsDirty1; }
    Word CurrYear() const { return FCurrYear; }

    // Builds the monthly record (only its summary when SummaryOnly) when it
    // is out of date; a scenario with errors gets no payments.
    void Calculate();
    // A scenario of a run: calculated for its summary only.
    bool SummaryOnly() const { return FSummaryOnly; }
    void SetSummaryOnly(bool aValue);
    // The month-by-month record of a scenario calculated for its summary
    // (the scenario the adviser opens): recalculated in full, then kept.
    void CalculateRecords();
    void Invalidate() { FIsDirty1 = true; }
    void Clear();
    // Copies aScenario, its data included (into this scenario's data).
    void Assign(const TSSScenario& aScenario);

    bool HasSpouse() const;
    bool HasErrors() const;
    bool HasCalcErrors() const;
    double LifetimeIncome() const;
    double AvgMonthlyIncome(int aYear) const;
    double IncomeForYear(int aYear) const;
    double IncomeForMonth(int aYear, int aMonth) const;
    TDateTime LastDateOfYear(int aYear) const;
    TDateTime IncomeStartDate() const;
    TDateTime IncomeEndDate() const;
    TDateTime StartDate() const;
    TDateTime StartMonthYear() const;
    int StartYear() const;
    TDateTime EndDate() const;
    int EndYear() const;
    // The payments discounted to today at TimeValueRate, cached until the
    // record or the rate changes.
    double TimeValueOfMoney();
    QString Category() const;
    QString WrappedTagName() const;
    QString GetDescription(TSSDescriptionType aType) const;
    // aIncome grown by the data's COLA for aYears.
    double GrowByCOLA(int aYears, double aIncome) const;

private:
    struct TYearState;
    void CalculateYear(TSScalcPersons& aPersons, int aYear);
    void CalcEarningsTest(TYearState& aState, TDateTime aDate, int aMonth);
    double AdjustedIncome(TSScalcPersons& aPersons, TClientSpouse aCS, const TSSAction& aAction) const;
    // The year whose dollars an action's amount is in: the PIA's year of
    // the person whose record pays it (the other person's for a spousal or
    // survivor benefit), this year for a benefit received now or an amount
    // entered for a person outside the household.
    int COLABaseYear(TSScalcPersons& aPersons, TClientSpouse aCS, const TSSAction& aAction) const;

    int FID = -1;
    // In place: a scenario of a grid is one block of memory with its sides.
    std::optional<TSSPersonScenario> FClient;
    std::optional<TSSPersonScenario> FSpouse;
    double FTimeValueRate = 0;
    bool FCalcTimeValue = false;
    double FTimeValueOfMoney = 0;
    QString FTagName;
    TDateTime FOrigClientDate = 0;
    TDateTime FOrigSpouseDate = 0;
    QList<int> FQuickSelectIds;
    bool FIsDirty1 = true;
    bool FSummaryOnly = false;
    Word FCurrYear = 0;
    TSocialSecurityData* FData;
};

// The discount rate of the present values the data's analysis asks for
// (0 for none).
double SSTimeValueRate(const TSocialSecurityData& aData);
