#pragma once
// The accumulator of a defined-benefit plan's cash-balance account: it
// carries the account's employee (EE) and employer (ER) parts from a start
// date to the end of contributions, paycheck by paycheck, under
// TCashCalcRetireBalance. Each part has its own contribution setting (pay
// credits by a percent, dollars, tiers by age, years of service, income or
// the employment date, a percent above the Social Security wage base, or
// for the employer a match of the employee's credit).
//
//     TDBCashActAccumulator accum(&cashAct, &cashAct.ContribInfo());
//     accum.EEContrib().SetContribMethod(cacmPercent);
//     accum.EEContrib().SetPercent(5);
//     accum.SetInterestAccrueMethod(caicmAnnual);
//     accum.SetInterestAccrueMonth(12);
//     TActAccumulators acts(mgr);
//     acts.Add(&accum);
//     calc.Calculate(acts);   // TCashCalcRetireBalance
//
// Interest credits: caicmNormal grows the balances with every paycheck as
// the other accumulators do. caicmAnnual credits once a year, on the last
// paycheck of InterestAccrueMonth, the rate on the balance at the end of
// that month a year before. caicmQuarterly credits at every quarter end
// (the last paycheck before the quarter changes) a quarter of the rate on
// the balance at the end of the previous quarter; InterestAccrueMonth does
// not restrict it. Before the first accumulated date the starting balances
// count. Amounts figured from a percent are rounded to cents.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/ActAccumulators.h"

#include <QString>
#include <functional>
#include <memory>

class TEEContrib;
class TPreRetireBalance;
class TEEContribTierConfig;
class TEEContribTierItems;
class TEEContribYOSIncomeTiers;
template <class T>
class TFields;
template <class E>
class TEnumNames;

enum TCashActContribMethod
{
    cacmNone = 0,
    cacmPercent = 1,
    cacmDollar = 2,
    cacmTieredAgePercent = 3,
    cacmTieredYOSPercent = 4,
    cacmDollarPercent = 5,
    cacmPercentAboveSSWB = 6,
    cacmERMatch = 7,
    cacmTieredIncome = 8,
    cacmTieredYOSIncome = 9,
    cacmEmploymentDate = 10,
    cacmEmploymentAge = 11,
    cacmMTDSalaryTiers = 12
};
inline constexpr int CashActContribMethodHigh = cacmMTDSalaryTiers;
const TEnumNames<TCashActContribMethod>& CashActContribMethodNames();
// The methods whose tiers need the age, or the years of service, of each
// paycheck.
bool CashActContribMethodUsesAge(TCashActContribMethod aMethod);
bool CashActContribMethodUsesYOS(TCashActContribMethod aMethod);

// When the pay credits end.
enum TDBCashActContribStopMethod
{
    cacsmRetirement = 0,
    cacsmCustomDate = 1,
    cacsmSeparation = 2
};
const TEnumNames<TDBCashActContribStopMethod>& DBCashActContribStopMethodNames();

// How interest is credited.
enum TDBCashActInterestAccrueMethod
{
    caicmNormal = 0,
    caicmAnnual = 1,
    caicmQuarterly = 2
};
const TEnumNames<TDBCashActInterestAccrueMethod>& DBCashActInterestAccrueMethodNames();

// Runs before each accumulation date (the account's contribution
// adjustment).
using TAccumBeforeDateEvent = std::function<void(void* aSender, PAccumDate aDate)>;

// One part's pay-credit setting.
class TDBCashActContrib
{
public:
    explicit TDBCashActContrib(TRetireAccount* aParentAct);
    virtual ~TDBCashActContrib();
    TDBCashActContrib(const TDBCashActContrib&) = delete;
    TDBCashActContrib& operator=(const TDBCashActContrib&) = delete;

    static const TFields<TDBCashActContrib>& Fields();

    // Every value 0 and both tier lists empty; the tier configuration stays.
    virtual void Clear();
    // Every value, the tier lists and the configuration.
    virtual void Assign(const TDBCashActContrib& aItem);
    // Nothing to prepare before a run.
    void Initialize() {}

    // The pay credit of aDate by ContribMethod, before any limit; 0 after
    // aEndDate. Raises for a method this class does not know.
    Currency Contrib(const TAccumDate& aDate, TDateTime aEndDate) const;
    // Dollar grows by AnnualDollarContribInc on paycheck
    // AnnualDollarContribIncCheckNo of every year after the first paycheck
    // accumulated (cacmDollar only).
    void ApplyAnnualDollarIncrease(const TAccumDate& aDate);

    TRetireAccount* ParentAct() const { return FParentAct; }
    double Percent() const { return FPercent; }
    void SetPercent(double aValue) { FPercent = aValue; }
    Currency Dollar() const { return FDollar; }
    // Rounded to cents.
    void SetDollar(Currency aValue);
    double AnnualDollarContribInc() const { return FAnnualDollarContribInc; }
    void SetAnnualDollarContribInc(double aValue) { FAnnualDollarContribInc = aValue; }
    int AnnualDollarContribIncCheckNo() const { return FAnnualDollarContribIncCheckNo; }
    void SetAnnualDollarContribIncCheckNo(int aValue) { FAnnualDollarContribIncCheckNo = aValue; }
    TCashActContribMethod ContribMethod() const { return FContribMethod; }
    void SetContribMethod(TCashActContribMethod aValue) { FContribMethod = aValue; }
    TEEContribTierItems& Tiers() const { return *FTiers; }
    TEEContribYOSIncomeTiers& YOSIncomeTiers() const { return *FYOSIncomeTiers; }
    TEEContribTierConfig& TierConfig() const { return *FTierConfig; }
    // The starting balance of this part.
    Currency Balance() const { return FBalance; }
    void SetBalance(Currency aValue) { FBalance = aValue; }
    Currency PercentDollarOffset() const { return FPercentDollarOffset; }
    void SetPercentDollarOffset(Currency aValue) { FPercentDollarOffset = aValue; }

private:
    TRetireAccount* FParentAct;
    double FPercent = 0;
    Currency FDollar;
    double FAnnualDollarContribInc = 0;
    int FAnnualDollarContribIncCheckNo = 0;
    TCashActContribMethod FContribMethod = cacmNone;
    // Declared first among the owned parts: both tier lists point at it.
    std::unique_ptr<TEEContribTierConfig> FTierConfig;
    std::unique_ptr<TEEContribTierItems> FTiers;
    Currency FBalance;
    std::unique_ptr<TEEContribYOSIncomeTiers> FYOSIncomeTiers;
    Currency FPercentDollarOffset;
};

class TDBEECashActContrib : public TDBCashActContrib
{
public:
    using TDBCashActContrib::TDBCashActContrib;
    static const TFields<TDBEECashActContrib>& Fields();

    void Assign(const TDBCashActContrib& aItem) override;
    // Takes the plan's employee contribution model over.
    void AssignPlanContrib(const TEEContrib& aContrib);

    bool RateChanges() const { return FRateChanges; }
    void SetRateChanges(bool aValue) { FRateChanges = aValue; }

private:
    bool FRateChanges = false;
};

class TDBERCashActContrib : public TDBCashActContrib
{
public:
    using TDBCashActContrib::TDBCashActContrib;
    static const TFields<TDBERCashActContrib>& Fields();

    void Assign(const TDBCashActContrib& aItem) override;

    double ERMatchPercent() const { return FERMatchPercent; }
    void SetERMatchPercent(double aValue) { FERMatchPercent = aValue; }
    double ERMaxMatchPercent() const { return FERMaxMatchPercent; }
    void SetERMaxMatchPercent(double aValue) { FERMaxMatchPercent = aValue; }

private:
    double FERMatchPercent = 0;
    double FERMaxMatchPercent = 0;
};

class TDBCashActAccumulator : public TBaseActAccumulator
{
public:
    TDBCashActAccumulator(TRetireAccount* aParentAct, TAnnualContribInfo* aContribLimits);
    ~TDBCashActAccumulator() override;

    static const TFields<TDBCashActAccumulator>& Fields();

    Currency CalcEEContrib(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps) override;
    Currency CalcERContrib(PAccumDate aAccumDate, Currency aEEContrib, Currency aERBaseContrib,
                           Currency aAnnualSalaryLimit, Currency aActBalance) override;
    Currency GetEEInterest(PAccumDate aAccumDate) override;
    Currency GetERInterest(PAccumDate aAccumDate) override;
    Currency GetInterest(PAccumDate aAccumDate, bool aDepositInterest) override;
    void Initialize(TDateTime aBalanceDate) override;
    void InitForDate(PAccumDate aAccumDate) override;
    void AssignTo(TBaseActAccumulator& aItem) const override;

    // The first date of the accumulation for a balance date of
    // aBalanceDate and the owner's retirement date aRetireDate (0 without
    // an owner).
    TDateTime StartDateFor(TDateTime aBalanceDate, TDateTime aRetireDate) const;

    bool UsePaycheckValues() const { return FUsePaycheckValues; }
    void SetUsePaycheckValues(bool aValue) { FUsePaycheckValues = aValue; }
    int PayPerYear() const { return FPayPerYear; }
    // Also marks the value as set.
    void SetPayPerYear(int aValue);
    bool PayPerYearSet() const { return FPayPerYearSet; }
    void SetPayPerYearSet(bool aValue) { FPayPerYearSet = aValue; }
    TDBEECashActContrib& EEContribSetting() const { return *FEEContribSetting; }
    TDBERCashActContrib& ERContribSetting() const { return *FERContribSetting; }
    int StartMonthsBeforeRetire() const { return FStartMonthsBeforeRetire; }
    void SetStartMonthsBeforeRetire(int aValue) { FStartMonthsBeforeRetire = aValue; }
    int StartMonthsFromNow() const { return FStartMonthsFromNow; }
    void SetStartMonthsFromNow(int aValue) { FStartMonthsFromNow = aValue; }
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime aValue) { FStartDate = aValue; }
    TDBCashActContribStopMethod ContribsStopMethod() const { return FContribsStopMethod; }
    void SetContribsStopMethod(TDBCashActContribStopMethod aValue) { FContribsStopMethod = aValue; }
    TDateTime CustomContribStopDate() const { return FCustomContribStopDate; }
    void SetCustomContribStopDate(TDateTime aValue) { FCustomContribStopDate = aValue; }
    TDBCashActInterestAccrueMethod InterestAccrueMethod() const { return FInterestAccrueMethod; }
    void SetInterestAccrueMethod(TDBCashActInterestAccrueMethod aValue) { FInterestAccrueMethod = aValue; }
    Word InterestAccrueMonth() const { return FInterestAccrueMonth; }
    void SetInterestAccrueMonth(Word aValue) { FInterestAccrueMonth = aValue; }
    int StartYearsBeforeRetire() const { return FStartYearsBeforeRetire; }
    void SetStartYearsBeforeRetire(int aValue) { FStartYearsBeforeRetire = aValue; }
    int FundClassID() const { return FFundClassID; }
    void SetFundClassID(int aValue) { FFundClassID = aValue; }
    // Set by Initialize.
    TDateTime ContribEndDate() const { return FContribEndDate; }
    void SetContribEndDate(TDateTime aValue) { FContribEndDate = aValue; }
    const TAccumBeforeDateEvent& OnBeforeDate() const { return FOnBeforeDate; }
    void SetOnBeforeDate(const TAccumBeforeDateEvent& aValue) { FOnBeforeDate = aValue; }
    bool HasBeforeDateEvent() const { return FHasBeforeDateEvent; }

private:
    // The interest of one part (or the undivided balance) on aAccumDate
    // under InterestAccrueMethod caicmAnnual or caicmQuarterly.
    Currency PeriodicInterest(PAccumDate aAccumDate, Currency (*aPart)(const TPreRetireBalance&)) const;

    bool FUsePaycheckValues = false;
    int FPayPerYear = 0;
    std::unique_ptr<TDBEECashActContrib> FEEContribSetting;
    std::unique_ptr<TDBERCashActContrib> FERContribSetting;
    int FStartMonthsBeforeRetire = 0;
    int FStartMonthsFromNow = 0;
    TDateTime FStartDate = 0;
    TDBCashActContribStopMethod FContribsStopMethod = cacsmRetirement;
    TDateTime FCustomContribStopDate = 0;
    TDBCashActInterestAccrueMethod FInterestAccrueMethod = caicmNormal;
    Word FInterestAccrueMonth = 0;
    int FStartYearsBeforeRetire = 0;
    int FFundClassID = -1;
    TDateTime FContribEndDate = 0;
    TAccumBeforeDateEvent FOnBeforeDate;
    bool FHasBeforeDateEvent = false;
    bool FPayPerYearSet = false;
};
