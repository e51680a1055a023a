#pragma once
// The accumulators: each carries one cash account's balance from its
// balance date to the owner's retirement through the pay-date schedule of
// TCashCalcRetireBalance. Per date it grows the balances, takes the
// employee (EE) and employer (ER) contributions the owning account computes,
// applies loan repayments, the year-end true-up, profit sharing, an
// inherited IRA's distributions and the yearly fee, moves transfers and
// writes one TPreRetireBalance into the account's pre-retirement values.
//
//     TCashValueActAccumulator accum(&account, &account.ContribInfo());
//     accum.SetBalance(10000);
//     accum.SetROR(5);
//     accum.SetOnGetEEContrib([](void*, PAccumDate d, Currency, Currency) { return Currency(100); });
//     TActAccumulators acts(account.ActMgr());
//     acts.Add(&accum);
//     calc.Calculate(acts);                 // TCashCalcRetireBalance
//     accum.TotalBalance();                 // the balance at retirement
//
// Balance is the money not split into EE and ER parts (the starting balance
// with its growth); EEBalance and ERBalance hold what was contributed since
// the balance date, with its growth. Every amount figured from a rate is
// rounded to cents, half to even.
//
// The defined-contribution account and the savings account that feed the
// DC and savings accumulators live in other modules (the plans, the savings
// accounts); they reach these classes through the small source interfaces
// below.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireAccount.h"

#include <QString>

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

template <class T>
class TFields;
class TAnnualContribInfo;
class TPreRetireValues;
class TRetireActMgr;
class TRetireActTxs;
class TRetireAccount;
class TRetirePersonBase;

// One date of a person's pay-date schedule.
struct TAccumDate
{
    int FNumber = 0;      // 1-based position in the schedule
    TDateTime Date = 0;   // paycheck date; the balance date for record 1; the retirement date last
    Word Month = 0;
    int PaycheckNo = 0;   // number of the paycheck in its year (1..pays per year)
    Currency Salary;      // pay of this paycheck, additional income included
    Currency MTDSalary;   // pay of the month so far, this paycheck included
    Currency YTDSalary;   // pay of the calendar year so far, this paycheck included
    Word Year = 0;
    bool IsLeapYear = false;
    int Days = 0;              // whole days since the previous record
    int Quarter = 0;           // (month + 2) div 3
    bool LastInYear = false;   // the next record's year is greater
    bool FirstInMonth = false;
    bool FirstInYear = false;
    bool HasDeposit = false;   // false only for a last record cut back to the retirement date
    double YOS = 0;            // years of service (only when an accumulator needs them)
    double PrevAge = 0;
    TDateTime PrevDate = 0;   // 0 for record 1
    TDateTime NextDate = 0;   // for the last record: the next pay date after it
    Word NextYear = 0;
    Word NextQuarter = 0;
    Word NextMonth = 0;
    bool IsLastDate = false;
    Currency SSWB;    // Social Security wage base of Year (only when needed)
    double Age = 0;   // 30/360 age at Date (only when needed)
    // The date the schedule decoded Year and Month from (NaN: none) and what
    // it found. An account's entry for the record takes them while Date
    // still holds that value instead of decoding the date again; a plan
    // script may have moved Date or Year of the record since, and scripts
    // see only the members above.
    TDateTime DecodedDate = std::numeric_limits<double>::quiet_NaN();
    Word DecodedYear = 0;
    Word DecodedMonth = 0;

    // Keeps Year and Month as the decoding of Date: only right after they
    // were decoded from it.
    void KeepDecodedMonth()
    {
        DecodedDate = Date;
        DecodedYear = Year;
        DecodedMonth = Month;
    }

    // Sets Date and NextDate with the year, month, leap-year flag and
    // quarter of each; LastInYear when NextDate falls in a later year. The
    // other members stay as they are.
    void AssignDates(TDateTime aDate, TDateTime aNextDate);
    // The record as one tab-separated trace line, under the columns of
    // LogHeader (dates as short dates, Booleans as 0 or 1).
    QString CommaText() const;
    static QString LogHeader();
};
using PAccumDate = TAccumDate*;

// When interest on contributions is credited.
enum TInterestCredit
{
    icEachDeposit = 0,
    icQuarterly = 1,
    icAnnually = 2
};

// When the employer deposits its contributions to a DC account.
enum TDCERDepositTiming
{
    dedtWithDeposit = 0,
    dedtLastContribOfQuarter = 1,
    dedtLastContribOfYear = 2
};

// The employee contribution of a date: (sender, date, the accumulator's
// total balance, EE deposits already made this date by earlier accumulators).
using TOnGetEEContrib =
    std::function<Currency(void* aSender, PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps)>;
// The employer contribution of a date.
using TOnGetERContrib =
    std::function<Currency(void* aSender, PAccumDate aAccumDate, Currency aEEContrib, Currency aERBaseContrib,
                           Currency aAnnualSalaryLimit, Currency aActBalance)>;
// The same two as plain functions of the owning account: the pay-date loop
// asks for each contribution of every date, and a function the account
// names directly is called without the std::function's two indirect calls.
// aOwner is the object the account gave with the function.
using TEEContribFunc = Currency (*)(void* aOwner, PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps);
using TERContribFunc = Currency (*)(void* aOwner, PAccumDate aAccumDate, Currency aEEContrib,
                                    Currency aERBaseContrib, Currency aAnnualSalaryLimit, Currency aActBalance);
// An inherited IRA's distribution at a year end: (sender, the prior year-end
// balance, the balance, the year).
using TGetInheritedRMD = std::function<Currency(void* aSender, Currency aEOYBalance, Currency aBalance, Word aYear)>;
// The yearly fee in percent at a date.
using TRateForAnnualFee = TFeeFunc;

// The Social Security wage base of a year. The yearly figures live with the
// Social Security model, above the engine; the program installs their reader
// at start-up. Without one every wage base is 0 (no integration).
using TSSWageBaseSource = std::function<Currency(Word aYear)>;
void SetAccumSSWageBaseSource(const TSSWageBaseSource& aSource);
Currency AccumSSWageBaseForYear(Word aYear);

class TERMatchTrueUpTier
{
public:
    // Fractions: 0.03 for 3 % of income, 1.0 for a full match.
    TERMatchTrueUpTier(double aPercentOfIncome, double aContribPercent)
        : FContribPercent(aContribPercent), FPercentOfIncome(aPercentOfIncome)
    {}
    double ContribPercent() const { return FContribPercent; }
    double PercentOfIncome() const { return FPercentOfIncome; }

private:
    double FContribPercent;
    double FPercentOfIncome;
};

// Tiers in the order added, each up to a higher percent of income.
class TERMatchTrueUpTiers : public TObjectList<TERMatchTrueUpTier>
{
public:
    TERMatchTrueUpTier* Add(double aPercentOfIncome, double aContribPercent);
    // The match the tiers give on aEEContrib out of aSalary; 0 for a salary
    // or contributions that are not positive.
    Currency ERTrueUpMatch(Currency aEEContrib, Currency aSalary) const;
};

class TBaseActAccumulator
{
public:
    TBaseActAccumulator(TRetireAccount* aParentAct, TAnnualContribInfo* aContribLimits);
    virtual ~TBaseActAccumulator();
    TBaseActAccumulator(const TBaseActAccumulator&) = delete;
    TBaseActAccumulator& operator=(const TBaseActAccumulator&) = delete;

    // Virtual operations (base behaviour).
    virtual Currency CalcEEContrib(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps);
    virtual Currency GetMatchEEContrib(Currency aEEContrib, TDateTime aDate) { return aEEContrib; }
    virtual Currency GetInheritedRMD(int aCurrentYear, Currency aEOYBalance, Currency aBalance) { return {}; }
    virtual Currency GetERBaseContrib(TDateTime aDate) { return {}; }
    virtual void ProcessEEContrib(Currency aEEContrib) {}
    virtual void ApplyERDepositTiming(bool aIsLastDate, Currency& aERContrib, Currency aEEContrib, TDateTime aNextDate,
                                      TDateTime aDate)
    {}
    virtual Currency CalcProfitSharing(PAccumDate aAccumDate, Currency aCompensation) { return {}; }
    virtual Currency CalcERContrib(PAccumDate aAccumDate, Currency aEEContrib, Currency aERBaseContrib,
                                   Currency aAnnualSalaryLimit, Currency aActBalance);
    // Copies this accumulator's values into aItem (links and events stay).
    virtual void AssignTo(TBaseActAccumulator& aItem) const;
    virtual TDateTime GetDOE() { return 0; }
    virtual double GetAnnualFeePercentForDate(TDateTime aDate) { return FAnnualFeePercent; }
    virtual bool GetRequiresResort() { return false; }
    virtual int GetEEContribSortOrder(TDateTime aDate) { return 0; }
    virtual int GetERContribSortOrder() { return 0; }
    virtual int GetEndDateSortOrder() { return 0; }
    virtual void ProcessTransfers(PAccumDate aAccumDate, TRetireActTxs& aTxs, TRetireActTxs& aNewTxs) {}
    virtual Currency GetEEInterest(PAccumDate aAccumDate);
    virtual Currency GetERInterest(PAccumDate aAccumDate);
    virtual Currency GetInterest(PAccumDate aAccumDate, bool aDepositInterest);
    virtual Currency CalcERTrueUp(int aYear, Currency aYTDSalary, Currency aYTDERContrib, Currency aYTDEEContrib)
    {
        return {};
    }
    // Starts a calculation from aBalanceDate.
    virtual void Initialize(TDateTime aBalanceDate);
    // Summarises the pre-retirement values by year for aDepPerYear deposits.
    virtual void Finalize(int aDepPerYear);
    virtual void InitForDate(PAccumDate aAccumDate);

    // Sets Dirty, then lets aItem copy its values into this accumulator.
    void Assign(const TBaseActAccumulator& aItem);
    void ProcessDateForEE(PAccumDate aAccumDate, int aActIdx, int aNumActs, Currency aAnnualSalaryLimit,
                          Currency& aEEDepositsForDate);
    void ProcessDateForER(PAccumDate aAccumDate, Currency aAnnualSalaryLimit);
    void ProcessDateForLoanPayment(TDateTime aDate, int aPaymentNumber);
    void EndDateProcessing(PAccumDate aAccumDate, bool aDepositInterest, Currency aAnnualSalaryLimit,
                           TRetireActTxs& aActTxs);

    // Properties.
    bool HasEEContrib() const { return FHasEEContrib; }
    void SetHasEEContrib(bool aValue) { FHasEEContrib = aValue; }
    bool HasERContrib() const { return FHasERContrib; }
    void SetHasERContrib(bool aValue) { FHasERContrib = aValue; }
    double ROR() const { return FROR; }
    // Rebuilds the growth tables when the rate changes by more than 0.0001.
    void SetROR(double aValue);
    void SetRateForPeriodFunc(const TRateForPeriodFunc& aFunc);
    const TOnGetEEContrib& OnGetEEContrib() const { return FOnGetEEContrib; }
    void SetOnGetEEContrib(const TOnGetEEContrib& aValue)
    {
        FOnGetEEContrib = aValue;
        FEEContribFunc = nullptr;
    }
    const TOnGetERContrib& OnGetERContrib() const { return FOnGetERContrib; }
    void SetOnGetERContrib(const TOnGetERContrib& aValue)
    {
        FOnGetERContrib = aValue;
        FERContribFunc = nullptr;
    }
    // The contributions from aFunc called with aOwner; OnGetEEContrib and
    // OnGetERContrib then answer the same calls for those who read them.
    void SetEEContribFunc(TEEContribFunc aFunc, void* aOwner);
    void SetERContribFunc(TERContribFunc aFunc, void* aOwner);
    TPreRetireValues* AccumValues() const { return FAccumValues; }
    Currency ERContrib() const { return FERContrib; }
    Currency EEContrib() const { return FEEContrib; }
    TDateTime RetireDate() const { return FRetireDate; }
    void SetRetireDate(TDateTime aValue) { FRetireDate = aValue; }
    TDateTime InitialDate() const { return FInitialDate; }
    void SetInitialDate(TDateTime aValue) { FInitialDate = aValue; }
    Currency InitialAnnualRMD() const { return FInitialAnnualRMD; }
    TInterestCredit InterestCredit() const { return FInterestCredit; }
    void SetInterestCredit(TInterestCredit aValue) { FInterestCredit = aValue; }
    bool Dirty() const { return FDirty; }
    void SetDirty(bool aValue) { FDirty = aValue; }
    bool HasEOYTransfer() const { return FHasEOYTransfer; }
    void SetHasEOYTransfer(bool aValue) { FHasEOYTransfer = aValue; }
    bool HasRetireTransfer() const { return FHasRetireTransfer; }
    void SetHasRetireTransfer(bool aValue) { FHasRetireTransfer = aValue; }
    bool ERMatchHasTrueUp() const { return FERMatchHasTrueUp; }
    void SetERMatchHasTrueUp(bool aValue) { FERMatchHasTrueUp = aValue; }
    bool SSWBRequired() const { return FSSWBRequired; }
    void SetSSWBRequired(bool aValue) { FSSWBRequired = aValue; }
    Currency Balance() const { return FBalance; }
    void SetBalance(Currency aValue) { FBalance = aValue; }
    bool HasLoan() const { return FHasLoan; }
    // A loan repaid by aPayment a paycheck up to the record numbered
    // aNumPayments.
    void SetLoan(bool aHasLoan, int aNumPayments, Currency aPayment);
    int NumLoanPayments() const { return FNumLoanPayments; }
    Currency OngoingLoanPayment() const { return FOngoingLoanPayment; }
    Currency ActualLoanPayment() const { return FActualLoanPayment; }
    double AnnualFeePercent() const { return FAnnualFeePercent; }
    void SetAnnualFeePercent(double aValue) { FAnnualFeePercent = aValue; }
    Currency EEBalance() const { return FEEBalance; }
    Currency ERBalance() const { return FERBalance; }
    double UsedROR() const { return FUsedROR; }
    double MaxYOSRequired() const { return FMaxYOSRequired; }
    void SetMaxYOSRequired(double aValue) { FMaxYOSRequired = aValue; }
    bool RequiresAge() const { return FRequiresAge; }
    void SetRequiresAge(bool aValue) { FRequiresAge = aValue; }
    bool HasProfitSharing() const { return FHasProfitSharing; }
    bool HasInhertiedRMDs() const { return FHasInhertiedRMDs; }
    bool HasBaseERActContrib() const { return FHasBaseERActContrib; }
    bool ProcessEEContribs() const { return FProcessEEContribs; }

    QString Name() const;
    Currency TotalBalance() const { return FBalance + FEEBalance + FERBalance; }
    bool RequiresResort() { return GetRequiresResort(); }
    int EEContribSortOrder(TDateTime aDate) { return GetEEContribSortOrder(aDate); }
    int ERContribSortOrder() { return GetERContribSortOrder(); }
    int EndDateSortOrder() { return GetEndDateSortOrder(); }

    TRetireAccount* ParentAct() const { return FParentAct; }
    TRetirePersonBase* Person() const { return FPerson; }
    TAnnualContribInfo* ContribLimits() const { return FContribLimits; }

    // The balances, rates and flags that scripts read and write; RequiresResort
    // asks the accumulator's own class.
    static const TFields<TBaseActAccumulator>& Fields();

protected:
    // The employee and employer contributions the account's handlers give
    // (none without one).
    Currency CallEEContrib(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps)
    {
        if (FEEContribFunc)
            return FEEContribFunc(FEEContribOwner, aAccumDate, aActBalance, aOtherDeps);
        return FOnGetEEContrib ? FOnGetEEContrib(this, aAccumDate, aActBalance, aOtherDeps) : Currency();
    }
    Currency CallERContrib(PAccumDate aAccumDate, Currency aEEContrib, Currency aERBaseContrib,
                           Currency aAnnualSalaryLimit, Currency aActBalance)
    {
        if (FERContribFunc)
            return FERContribFunc(FERContribOwner, aAccumDate, aEEContrib, aERBaseContrib, aAnnualSalaryLimit,
                                  aActBalance);
        return FOnGetERContrib
                   ? FOnGetERContrib(this, aAccumDate, aEEContrib, aERBaseContrib, aAnnualSalaryLimit, aActBalance)
                   : Currency();
    }
    // The values of a date's entry in the pre-retirement values, read from
    // the accumulator as the entry is built.
    struct TEntryValues;

    void BuildGrowthTables();
    // Growth factor of aDays days in a common (0) or leap (1) year, as the
    // tables hold it.
    double GrowthFactor(int aDays, bool aLeapYear) const;

    bool FHasEEContrib = false;
    bool FHasERContrib = false;
    std::array<double, 2> _FDailyRORs{1, 1};
    // [0..364] 2..366 days of a common year, [365..729] of a leap year.
    std::array<double, 730> _FMonthlyRORs{};
    double FROR = 0;
    TOnGetEEContrib FOnGetEEContrib;
    TOnGetERContrib FOnGetERContrib;
    // Set only together with the std::function above, which then calls it.
    TEEContribFunc FEEContribFunc = nullptr;
    void* FEEContribOwner = nullptr;
    TERContribFunc FERContribFunc = nullptr;
    void* FERContribOwner = nullptr;
    TPreRetireValues* FAccumValues = nullptr;
    Currency FEEInterest;
    Currency FEEHoldInterest;
    Currency FEEContrib;
    Currency FERInterest;
    Currency FERHoldInterest;
    Currency FERContrib;
    Currency FHoldInterest;
    TDateTime FRetireDate = 0;
    TDateTime FInitialDate = 0;
    Currency FInitialAnnualRMD;
    TRateForPeriodFunc FRateForPeriodFunc;
    bool FUseRateOfReturnFunc = false;
    TInterestCredit FInterestCredit = icEachDeposit;
    bool FDirty = true;
    bool FHasEOYTransfer = false;
    bool FHasRetireTransfer = false;
    bool FERMatchHasTrueUp = false;
    bool FSSWBRequired = false;
    TRetireAccount* FParentAct;
    Currency FBalance;
    TRetirePersonBase* FPerson = nullptr;
    bool FHasLoan = false;
    int FNumLoanPayments = 0;
    Currency FOngoingLoanPayment;
    Currency FActualLoanPayment;
    TAnnualContribInfo* FContribLimits;
    bool FHasBaseERActContrib = false;
    bool FHasProfitSharing = false;
    double FAnnualFeePercent = 0;
    bool FProcessEEContribs = false;
    bool FHasInhertiedRMDs = false;
    Currency FEEBalance;
    Currency FERBalance;
    double FUsedROR = 0;
    double FMaxYOSRequired = 0;
    bool FRequiresAge = false;
};

// The accumulator of a plain cash-value account.
class TCashValueActAccumulator : public TBaseActAccumulator
{
public:
    using TBaseActAccumulator::TBaseActAccumulator;
    void Initialize(TDateTime aBalanceDate) override;
    void AssignTo(TBaseActAccumulator& aItem) const override;
    Currency InitialCostBasis() const { return FInitialCostBasis; }

protected:
    Currency FInitialCostBasis;
};

// What the pre-tax and Roth parts of a defined-contribution account give
// their accumulators. The DC accounts of the plans implement it.
class IDCAccumSource
{
public:
    virtual ~IDCAccumSource() = default;
    // The pre-tax (or, for the Roth companion, the Roth) balance today.
    virtual Currency GetAccumBalance() = 0;
    // Accumulation rate in percent.
    virtual double GetAccumROR() = 0;
    virtual TDCERDepositTiming GetERDepositTiming() = 0;
    // Profit-sharing rate in percent by the plan's method (flat or the
    // employee's class); 0 for none.
    virtual double GetProfitSharingRatePercent() = 0;
    // 0 none, 1 the double integration (at most 5.7 %), 2 a custom percent.
    virtual int GetProfitSharingSSIMethod() = 0;
    virtual double GetProfitSharingSSICustomPercent() = 0;
    virtual Currency GetProfitSharingMaxDollar() = 0;
    // Years before participation starts; 0 for none.
    virtual double GetParticipationWaitYears() = 0;
    virtual TRateForAnnualFee GetAnnualFeeFunc() = 0;
    virtual bool GetHasLoan() = 0;
    virtual int GetNumLoanPayments() = 0;
    virtual Currency GetLoanPayment() = 0;
    // Years of service the plan's formulas need.
    virtual double GetPlanMaxYOSRequired() = 0;
    // The employer model is tiered by age, or the plan asks for ages.
    virtual bool GetPlanRequiresAge() = 0;
    // The EE deposit method in force on aDate.
    virtual TRetireActDepMethod GetDepMethodForDate(TDateTime aDate) = 0;
    // The account uses the maximum method, its plan has a Roth part and it
    // has contribution change events.
    virtual bool GetRequiresResort() = 0;
};

// SSI integration methods of profit sharing.
inline constexpr int psiNone = 0;
inline constexpr int psiDouble = 1;
inline constexpr int psiCustom = 2;
// The double integration's cap on the SSI percent (a fraction).
inline constexpr double ProfitSharingDoubleSSIMax = 0.057;

// The start of participation: the date of employment plus aWaitYears (whole
// months, then the fraction of a month by days).
TDateTime ParticipationStartDate(TDateTime aDOE, double aWaitYears);

class TDCRothAccumulator;

class TDCPreTaxAccumulator : public TBaseActAccumulator
{
public:
    TDCPreTaxAccumulator(TRetireAccount* aParentAct, TAnnualContribInfo* aContribLimits, IDCAccumSource* aSource);
    ~TDCPreTaxAccumulator() override;

    void Initialize(TDateTime aBalanceDate) override;
    Currency CalcEEContrib(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps) override;
    Currency CalcERContrib(PAccumDate aAccumDate, Currency aEEContrib, Currency aERBaseContrib,
                           Currency aAnnualSalaryLimit, Currency aActBalance) override;
    Currency GetMatchEEContrib(Currency aEEContrib, TDateTime aDate) override;
    Currency GetERBaseContrib(TDateTime aDate) override;
    Currency CalcProfitSharing(PAccumDate aAccumDate, Currency aCompensation) override;
    void ApplyERDepositTiming(bool aIsLastDate, Currency& aERContrib, Currency aEEContrib, TDateTime aNextDate,
                              TDateTime aDate) override;
    Currency CalcERTrueUp(int aYear, Currency aYTDSalary, Currency aYTDERContrib, Currency aYTDEEContrib) override;
    void ProcessTransfers(PAccumDate aAccumDate, TRetireActTxs& aTxs, TRetireActTxs& aNewTxs) override;
    double GetAnnualFeePercentForDate(TDateTime aDate) override;
    TDateTime GetDOE() override;
    bool GetRequiresResort() override;
    int GetEEContribSortOrder(TDateTime aDate) override;
    int GetERContribSortOrder() override { return 3; }
    int GetEndDateSortOrder() override { return 3; }

    TDCRothAccumulator* RothActMgr() const { return FRothActMgr; }
    void SetRothActMgr(TDCRothAccumulator* aValue) { FRothActMgr = aValue; }
    TERMatchTrueUpTiers& ERMatchTrueUpTiers() const { return *FERMatchTrueUpTiers; }
    double ERMatchTrueUpMaxPercentOfIncome() const { return FERMatchTrueUpMaxPercentOfIncome; }
    void SetERMatchTrueUpMaxPercentOfIncome(double aValue) { FERMatchTrueUpMaxPercentOfIncome = aValue; }
    double ERMatchTrueUpPercentMatch() const { return FERMatchTrueUpPercentMatch; }
    void SetERMatchTrueUpPercentMatch(double aValue) { FERMatchTrueUpPercentMatch = aValue; }
    double ProfitSharingRate() const { return FProfitSharingRate; }
    bool ProfitSharingUsesSSI() const { return FProfitSharingUsesSSI; }
    double ProfitSharingSSIPercent() const { return FProfitSharingSSIPercent; }
    Currency ProfitSharingMaxDollar() const { return FProfitSharingMaxDollar; }
    TDateTime ParticipationStartDate() const { return FParticipationStartDate; }
    bool QualifiedForParticipation() const { return FQualifiedForParticipation; }
    TDCERDepositTiming ERDepositTiming() const { return FERDepositTiming; }
    Currency ERDelayedDeposit() const { return FERDelayedDeposit; }

private:
    // Qualified from the first date on or after the participation start.
    bool Qualified(TDateTime aDate);

    IDCAccumSource* FSource;
    TDCRothAccumulator* FRothActMgr = nullptr;
    double FProfitSharingRate = 0;
    Currency FProfitSharingMaxDollar;
    bool FProfitSharingUsesSSI = false;
    double FProfitSharingSSIPercent = 0;
    TDateTime FParticipationStartDate = 0;
    bool FQualifiedForParticipation = true;
    TDCERDepositTiming FERDepositTiming = dedtWithDeposit;
    Currency FERDelayedDeposit;
    TRateForAnnualFee FAnnualFeeAccumFunc;
    std::unique_ptr<TERMatchTrueUpTiers> FERMatchTrueUpTiers;
    double FERMatchTrueUpMaxPercentOfIncome = 0;
    double FERMatchTrueUpPercentMatch = 0;
};

class TDCRothAccumulator : public TCashValueActAccumulator
{
public:
    TDCRothAccumulator(TRetireAccount* aParentAct, TAnnualContribInfo* aContribLimits, IDCAccumSource* aSource);

    void Initialize(TDateTime aBalanceDate) override;
    Currency CalcEEContrib(PAccumDate aAccumDate, Currency aActBalance, Currency aOtherDeps) override;
    void ApplyERDepositTiming(bool aIsLastDate, Currency& aERContrib, Currency aEEContrib, TDateTime aNextDate,
                              TDateTime aDate) override;
    TDateTime GetDOE() override;
    bool GetRequiresResort() override;
    int GetEEContribSortOrder(TDateTime aDate) override;
    int GetERContribSortOrder() override { return 2; }
    int GetEndDateSortOrder() override { return 2; }
    void ClearPending();
    // A deposit is pending for the pre-tax part: anything ClearPending
    // would reset is set.
    bool HasPending() const
    {
        return FPendingERDepositDate != 0 || FEERothDep != Currency() || FPendingERPreTaxDeposit != Currency();
    }

    Currency PendingERPreTaxDep() const { return FPendingERPreTaxDeposit; }
    TDateTime PendingERDepositDate() const { return FPendingERDepositDate; }
    bool Active() const { return FActive; }
    void SetActive(bool aValue) { FActive = aValue; }
    Currency EERothDep() const { return FEERothDep; }
    bool UseEEContribWithPreTax() const { return FUseEEContribWithPreTax; }
    void SetUseEEContribWithPreTax(bool aValue) { FUseEEContribWithPreTax = aValue; }
    TDateTime ParticipationStartDate() const { return FParticipationStartDate; }
    bool QualifiedForParticipation() const { return FQualifiedForParticipation; }

private:
    IDCAccumSource* FSource;
    Currency FPendingERPreTaxDeposit;
    TDateTime FPendingERDepositDate = 0;
    bool FActive = true;
    Currency FEERothDep;
    bool FUseEEContribWithPreTax = false;
    TDateTime FParticipationStartDate = 0;
    bool FQualifiedForParticipation = true;
};

// What a savings account gives its accumulator. The savings accounts
// implement it.
class ISavingsAccumSource
{
public:
    virtual ~ISavingsAccumSource() = default;
    virtual Currency GetAccumBalance() = 0;
    // The account's RMD rule: 2 is an inherited IRA.
    virtual int GetAccumRMDMethod() = 0;
    virtual int GetAccumYearInherited() = 0;
    // The SECURE Act distributions start at once (rsasImmediate).
    virtual bool GetSecureActStartsImmediately() = 0;
    virtual TGetInheritedRMD GetInheritedRMDFunc() = 0;
    virtual TRateForAnnualFee GetAnnualFeeFunc() = 0;
    // The account's own pre-retirement rate in percent.
    virtual double GetAccumPreRetireROR() = 0;
};

class TSavingsActAccumulator : public TCashValueActAccumulator
{
public:
    TSavingsActAccumulator(TRetireAccount* aParentAct, TAnnualContribInfo* aContribLimits,
                           ISavingsAccumSource* aSource);

    void Initialize(TDateTime aBalanceDate) override;
    Currency GetInheritedRMD(int aCurrentYear, Currency aEOYBalance, Currency aBalance) override;
    double GetAnnualFeePercentForDate(TDateTime aDate) override;

    const TGetInheritedRMD& OnGetInheritedRMD() const { return FOnGetInheritedRMD; }

private:
    ISavingsAccumSource* FSource;
    TGetInheritedRMD FOnGetInheritedRMD;
    TRateForAnnualFee FAnnualFeeAccumFunc;
};

// A list of accumulators (not owned) on one manager.
class TActAccumulators
{
public:
    explicit TActAccumulators(TRetireActMgr* aActMgr) : FActMgr(aActMgr) {}

    // Today's date less one day: the balance date when no accumulator has
    // one.
    static TDateTime GetDefaultBalanceDate();

    void Add(TBaseActAccumulator* aItem) { FItems.push_back(aItem); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TBaseActAccumulator* Items(int aIndex) const { return FItems.at(static_cast<size_t>(aIndex)); }
    TBaseActAccumulator* operator[](int aIndex) const { return Items(aIndex); }
    void Clear() { FItems.clear(); }

    void SortForEEContribs(TDateTime aDate);
    void SortForERContribs();
    void SortForEndDateProcessing();

    bool Dirty() const;
    bool HasLoan() const;
    bool RequiresAge() const;
    bool SSWBRequired() const;
    double MaxYOSRequired() const;
    TDateTime InitialDate() const;
    TRetireActMgr* ActMgr() const { return FActMgr; }

    // The flags and dates the list answers for its accumulators.
    static const TFields<TActAccumulators>& Fields();

    std::vector<TBaseActAccumulator*>::const_iterator begin() const { return FItems.cbegin(); }
    std::vector<TBaseActAccumulator*>::const_iterator end() const { return FItems.cend(); }

private:
    TRetireActMgr* FActMgr;
    std::vector<TBaseActAccumulator*> FItems;
};
