#pragma once
// TRetireSavingValues: the savings-gap driver of one projection case. It
// owns the month-by-month money table of the household's retirement, runs
// the projection of every account, meets the monthly income need by drawing
// on the accounts in the configured order (the withdrawal loop), parks income
// above the need in the side fund, records shortfalls, and derives annual
// totals, retirement totals and averages; last it computes the savings that
// would close the gap.
//
//     TRetireCalcs calcs(false, &kind);
//     TRetireSavingValues& values = calcs.RetireValues();
//     values.SetRetireROR(5.0);
//     values.MonthlyValues().Items(1)->Shortfall();   // projects first when out of date
//     values.RetireSavingsNeeded();
//
// Every result getter recalculates first when the values are out of date,
// so a reader never sees stale values. The loop is tax-neutral: it computes
// no income tax. A failed run (an account raising) leaves the values out of
// date, so the next read calculates again.
#include "core/NotifyEvents.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireTypes.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/MonthlyMoneyTable.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

template <class T>
class TFields;
class TPreRetireRORs;
class TRetireAccount;
class TRetireAccounts;
class TRetireActDistMgr;
class TRetireActMgr;
class TRetireCalcSettings;
class TRetireIncomeModels;
class TRetireIncomeTaxTiers;
class TRetireSideFundAct;
class TRetireTaxCalcClass;

// Accepts or rejects an account for GetAccounts.
using TCheckActFunc = std::function<bool(TRetireAccount*)>;

// A period of sums or averages over the whole retirement; it keeps its own
// need configuration of money type rmtRetireAverage.
class TRetireAverageValuesTimePeriod : public TRetireValuesTimePeriod
{
public:
    TRetireAverageValuesTimePeriod(TRetireActMgr* aActMgr, TRetireSideFundAct* aSideFund);
    ~TRetireAverageValuesTimePeriod() override;

private:
    std::unique_ptr<TRetireIncomeNeedConfig> FAvgConfig;
};

class TRetireSavingValues
{
public:
    explicit TRetireSavingValues(TRetireCalcs* aRetireCalcs);
    ~TRetireSavingValues();
    TRetireSavingValues(const TRetireSavingValues&) = delete;
    TRetireSavingValues& operator=(const TRetireSavingValues&) = delete;

    // Copies the inputs and the last measures of another driver (side
    // fund, income models, distribution order); the copy is out of date.
    void Assign(const TRetireSavingValues& aItem);

    // ------------------------------------------------------- change control
    // Dirty, and the active income model is invalidated.
    void Invalidate();
    // Invalidate, then OnChanged(this).
    void Changed();
    // Dirty, or the monthly table does not match the case's month count,
    // or the active model or an account list of the case is dirty.
    bool GetDirty();

    // -------------------------------------------------------- calculation
    // The whole projection; see the .cpp for the order of steps. Dirty is
    // cleared only when the run completes.
    void Calculate();

    // --------------------------------------------------------------- inputs
    Currency InitialNeed() const { return FInitialNeed; }
    void SetInitialNeed(Currency aValue);
    // Annual percents.
    double PreRetireROR() const { return FPreRetireROR; }
    void SetPreRetireROR(double aValue);
    double RetireROR() const { return FRetireROR; }
    void SetRetireROR(double aValue);
    bool IncreaseMonthlySavings() const { return FIncreaseMonthlySavings; }
    void SetIncreaseMonthlySavings(bool aValue);
    // Written directly, without Changed.
    bool EvenDistributions() const { return FEvenDistributions; }
    void SetEvenDistributions(bool aValue) { FEvenDistributions = aValue; }
    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(const TNotifyEvent& aValue) { FOnChanged = aValue; }

    // --------------------------------------------------------- owned parts
    TRetireIncomeModels& IncomeModels() const { return *FIncomeModels; }
    TRetireActDistMgr& DistMgr() const { return *FDistMgr; }
    TRetireSideFundAct& SideFundAct() const { return *FSideFundAct; }
    TRetireIncomeTaxTiers& IncomeNeedBrackets() const { return *FIncomeNeedBrackets; }
    TRetireTaxCalcClass& TaxCalc() const { return *FTaxCalc; }
    TRetireCalcs* RetireCalcs() const { return FRetireCalcs; }
    TRetireCalcSettings& Settings() const { return *FSettings; }
    // Every account of the case, refilled by Calculate; does not own them.
    TRetireAccounts& Accounts() const { return *FAccounts; }

    // The inputs and the results that scripts reach as values (the results
    // recalculate on reading, as their getters do); the lists and periods
    // are objects.
    static const TFields<TRetireSavingValues>& Fields();

    // -------------------------------------------- results (recalculate first)
    // Recalculates only when dirty and the manager is not calculating.
    TRetireValuesMonthlyMonies& MonthlyValues();
    // These test the Dirty flag alone.
    TRetireValuesTimePeriods& AnnualValues();
    TRetireValuesTimePeriods& MonthlyAvgs();
    TRetireAverageValuesTimePeriod& Averages();
    TRetireAverageValuesTimePeriod& GetRetireTotals();
    double YearsUntilRetire();
    Currency RetireSavingsNeeded();
    Currency SavingsNeededPreTax();
    Currency SavingsNeededAfterTax();
    // The Averages period's Shortfall is above 0.
    bool HasShortfall();
    // The side fund had deposits or some income was ignored; no recalculation.
    bool GetHasExcessIncome();
    // The last monthly balances of the active accounts that have month records.
    Currency FinalBalanceTotal();
    // The retirement balances of the cash-like accounts (DC Roth, savings,
    // TSP, DC).
    Currency RetireBalance();
    // The same accounts' current balances; no recalculation.
    Currency CurrBalance();
    int RerequestActListCount();
    // The after-tax income of aYear: 0 before the first retirement year;
    // from the monthly rows while the manager calculates, else from the
    // annual row.
    Currency GetTotalIncomeForYear(Word aYear);

    // While one lives, a projection works out the whole retirement's totals
    // and averages (GetRetireTotals, Averages) but leaves the yearly rows
    // and their averages empty: for a caller that reads only those and the
    // accounts, projection after projection. When the last ends, the values
    // are out of date if a projection left the rows out, so that the next
    // read projects in full.
    class TWholeRetirementScope
    {
    public:
        explicit TWholeRetirementScope(TRetireSavingValues& aValues) : FValues(aValues)
        {
            ++FValues.FWholeRetirementDepth;
        }
        ~TWholeRetirementScope();
        TWholeRetirementScope(const TWholeRetirementScope&) = delete;
        TWholeRetirementScope& operator=(const TWholeRetirementScope&) = delete;

    private:
        TRetireSavingValues& FValues;
    };

    // The monthly table as it is, without recalculating (the loop's view).
    TRetireValuesMonthlyMonies& MonthlyValuesNoCalc() const { return *FMonthlyValues; }
    // The summaries as they are, without recalculating (to let go of them).
    TRetireValuesTimePeriods& AnnualValuesNoCalc() const { return *FAnnualValues; }
    TRetireValuesTimePeriods& MonthlyAvgsNoCalc() const { return *FMonthlyAvgs; }
    TRetireAverageValuesTimePeriod& AveragesNoCalc() const { return *FAverages; }
    // 1 + the daily rate of PreRetireROR for a 365-day (0) and a 366-day (1) year.
    double DailyFactor(int aYearType) const { return FDailyFactor[aYearType == 0 ? 0 : 1]; }
    // DailyFactor(aYearType) to the power aDays, for aDays 2..366.
    double DailyGrowth(int aYearType, int aDays) const;

    // ---------------------------------------------------------- account lists
    // GetAccounts(aActs, false, aCheckAct).
    void GetAccounts(TRetireAccounts& aActs, const TCheckActFunc& aCheckAct = {});
    // Clears aActs; the side fund (never tested for Active), then each
    // person's accounts (client, then spouse when the case has one), then
    // the savings, known-income and lump-sum accounts; duplicates, inactive
    // ones (unless aIncludeInactive) and rejected ones are left out.
    void GetAccounts(TRetireAccounts& aActs, bool aIncludeInactive, const TCheckActFunc& aCheckAct);

    // -------------------------------------------------- the withdrawal loop
    // Exposed for the tests of its parts.
    void CalcTaxNeutralIncome();
    // Fills one person's month from a table row.
    void FillPersonMonth(TClientSpouse aCS, TRetireValuesTimePeriod& aPeriod, TRetirePersonBase* aPerson,
                         TRetirePersonMonth& aRec);
    // Summaries: aMode 1 rolling years, 2 calendar years.
    void SummarizePeriods(int aMode, TRetireValuesTimePeriods* aPeriods, TRetireValuesTimePeriod* aTotals,
                          TRetireValuesTimePeriod* aAverages, TRetireValuesTimePeriods* aAvgPeriods);
    // aTotals := the sum of the first aCount rows of aPeriods, which hold
    // every month of the table once: row i the months from aFirstMonths[i]
    // up to the next row's first month (the last row up to the last month).
    void TotalFromSummaries(const TRetireValuesTimePeriods& aPeriods, int aCount, const std::vector<int>& aFirstMonths,
                            TRetireValuesTimePeriod& aTotals);
    // aTotals := every month of the table after month 0 (and month 0's
    // transfers), aAverages := aTotals averaged over those months; both
    // empty below two months. Without the yearly rows.
    void SummarizeWholeRetirement(TRetireValuesTimePeriod& aTotals, TRetireValuesTimePeriod& aAverages);

    // ================================================================
    // Savings needed and funding measures. The bodies live in
    // RetireSavingsNeeded.cpp; members may be added inside this block.
    // ================================================================
    // The present value at retirement start of all monthly shortfalls; with
    // aUpdateValues the rows' NewSavingsBalance / NewSavingsIncome are set.
    // Works on the current table (Calculate calls it).
    Currency GetAddSavingsNeeded(bool aUpdateValues);
    // Level savings per period (paycheck or month) until retirement.
    Currency CalcMonthlySavingsNeeded(TClientSpouse aCS, TRetireTaxSavingsMethod aTaxMethod, double aBracket,
                                      double aDelayYears);
    Currency GetMonthlySavingsNeeded(TClientSpouse aCS, double aDelayYears);
    Currency GetLumpSumSavingsNeeded(TRetireTaxSavingsMethod aTaxMethod, bool aAtRetire, int aYears);
    double GetPercentOfIncomeFunded(int aDigits);
    void FullyFundedRetireDate(TDateTime& aClientDate, TDateTime& aSpouseDate);
    // The percent-funded search bisects on whether a projection is funded.
    // Guided (the default), a step whose answer the projections already run
    // imply is taken without another, and the projections are aimed at
    // where the savings needed say the answer lies; off, every step runs
    // its projection. Both give the same answer while a larger need is never
    // funded where a smaller one is not (the tests compare them over many
    // households).
    bool GuidedPercentFunded() const { return FGuidedPercentFunded; }
    void SetGuidedPercentFunded(bool aValue) { FGuidedPercentFunded = aValue; }
    // On (the default), a trial of the retirement-date search stops its
    // projection at the first month whose shortfall needs savings, as that
    // month alone makes the trial unfunded; off, every trial projects every
    // month. Both give the same dates.
    bool StopUnfundedTrials() const { return FStopUnfundedTrials; }
    void SetStopUnfundedTrials(bool aValue) { FStopUnfundedTrials = aValue; }
    // The household's current contributions per savings period; no
    // recalculation.
    Currency CurrRetireSavings();
    // ================================================ end of savings needed

private:
    friend class TRetireTaxNeutralRun;   // the withdrawal loop (RetireSavingValuesLoop.cpp)

    // The present value of the shortfalls, month by month from month 1: the
    // savings needed and the search that stops at the first month that
    // needs savings share its sums, so both weigh a month alike.
    class TShortfallDiscount
    {
    public:
        // Moves the discount on by the growth of month aMonth (taken in
        // order from month 1).
        void Grow(const TRetireValuesTimePeriod& aMonth);
        // A shortfall of the month last grown by, in cents of today.
        Currency Needed(Currency aShortfall) const;

    private:
        long double FDiscount = 1;
    };

    void PrepareCalc();
    // Row aIndex of the calendar-year rows := months aStart to aEnd.
    void SummarizePeriod(TRetireValuesTimePeriod& aSummary, int aIndex, int aStart, int aEnd);
    // The totals and averages of SummarizePeriods from its first aSummarized
    // rows, the last of which ends at aPrevEnd.
    void SummarizeTotals(const TRetireValuesTimePeriods& aPeriods, int aPeriodCount, int aSummarized, int aPrevEnd,
                         const std::vector<int>& aFirstMonths, TRetireValuesTimePeriod* aTotals,
                         TRetireValuesTimePeriod* aAverages);
    // The calendar-year rows of a full projection and their averages summed
    // inside the loop, each as soon as its months are final (the second
    // pass of its last month done), while they are still in cache; what
    // only the balance step after the loop changes (an account's posted
    // balance) is set in the rows after it, and the totals are made from
    // the rows as SummarizePeriods makes them.
    void StartYearRows();
    // Sums the rows (and averages) whose months all lie up to aLastMonth.
    void SummarizeYearsThrough(int aLastMonth);
    // After the balance step posted aAct's balances into the months: the
    // same balance into the summed rows, as summing the months would have
    // taken it.
    void PostYearRowBalances(const TRetireAccount* aAct);
    // A record the balance step had to make in a month changes what a
    // summed row holds: the rows are summed from the months after the loop.
    void DropYearRows() { FYearRows.Building = false; }
    bool BuildsYearRows() const { return FYearRows.Building; }
    // The rows the loop left, then the totals.
    void FinishYearRows();
    // The income models' change handler.
    void ModelsChanged(void* aSender);
    void PrepareIncomeNeed();
    void UpdateDailyRates();
    // Moves the spouse's savings and known incomes to the client when the
    // case has no spouse.
    void MoveSpouseActsToClient();
    // Calculate when dirty (the Dirty flag alone).
    void CheckDirtyFlag();
    // Calculate when GetDirty.
    void CheckDirty();
    // A search asks for the savings needed of projection after projection
    // and reads nothing else: while one runs (the depth above 0) a
    // projection leaves the yearly and average summaries empty, and when
    // the last search ends the values are out of date if one did, so that
    // the next read projects in full.
    class TSearchScope
    {
    public:
        explicit TSearchScope(TRetireSavingValues& aValues) : FValues(aValues) { ++FValues.FSearchDepth; }
        ~TSearchScope();
        TSearchScope(const TSearchScope&) = delete;
        TSearchScope& operator=(const TSearchScope&) = delete;

    private:
        TRetireSavingValues& FValues;
    };

    Currency FSavingsNeededPreTax = Currency::FromRaw(-10000);
    Currency FSavingsNeededAfterTax = Currency::FromRaw(-10000);
    std::unique_ptr<TRetireIncomeTaxTiers> FIncomeNeedBrackets;
    std::unique_ptr<TRetireAccounts> FAccounts;
    TNotifyEvent FOnChanged;
    TRetireCalcs* FRetireCalcs;
    Currency FRetireSavingsNeeded;
    bool FDirty = true;
    int FSearchDepth = 0;
    bool FSummariesSkipped = false;
    int FWholeRetirementDepth = 0;
    bool FYearRowsSkipped = false;
    // The calendar-year rows the loop sums (StartYearRows): the first
    // Summarized rows of FAnnualValues, row i from FirstMonths[i], the last
    // one ending at PrevEnd.
    struct TYearRowsInLoop
    {
        bool Building = false;
        int PeriodCount = 0;
        int MonthCount = 0;
        int Summarized = 0;
        int PrevEnd = 0;
        std::vector<int> FirstMonths;
    };
    TYearRowsInLoop FYearRows;
    // The months SummarizePeriod adds into a row, kept for the next row.
    std::vector<const TRetireValuesTimePeriod*> FSummedMonths;
    // Set while a search asks only whether the case is funded: a
    // projection may then stop at the first month whose shortfall alone
    // needs savings (every later month only adds to them), leaving the
    // values to be projected in full when the search ends.
    bool FFundedOnly = false;
    bool FStopUnfundedTrials = true;
    // A funded-only projection's savings needed: 0 when no month needed
    // savings (as the full sum would be), else the first such month's alone.
    Currency FTrialNeed;
    Currency FInitialNeed;
    // The side fund first: the tables keep a pointer to it.
    std::unique_ptr<TRetireIncomeModels> FIncomeModels;
    std::unique_ptr<TRetireSideFundAct> FSideFundAct;
    std::unique_ptr<TRetireValuesMonthlyMonies> FMonthlyValues;
    std::unique_ptr<TRetireValuesTimePeriods> FAnnualValues;
    std::unique_ptr<TRetireValuesTimePeriods> FMonthlyAvgs;
    std::unique_ptr<TRetireAverageValuesTimePeriod> FAverages;
    std::unique_ptr<TRetireAverageValuesTimePeriod> FRetireTotals;
    double FPreRetireROR = 0;
    double FRetireROR = 0;
    double FYearsUntilRetire = 0;
    bool FIncreaseMonthlySavings = false;
    std::unique_ptr<TRetireTaxCalcClass> FTaxCalc;
    std::unique_ptr<TRetireActDistMgr> FDistMgr;
    bool FEvenDistributions = false;
    std::array<double, 2> FDailyFactor{1.0, 1.0};
    // [year type][days - 2], days 2..366.
    std::array<std::array<double, 365>, 2> FDailyGrowth{};
    TRetireCalcSettings* FSettings;

    // ---------------------------------------- savings needed: private part
    // The growth-factor cache; made on first use by the savings-needed
    // code (shared_ptr: its deleter is bound where it is made).
    std::shared_ptr<TPreRetireRORs> FPreRetireRORs;
    bool FGuidedPercentFunded = true;
    // ----------------------------------------- end of savings needed part
};
