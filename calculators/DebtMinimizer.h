#pragma once
// TDebtMinimizer: the Debt Analyzer's model. A client's consumer debts
// (balance, monthly payment, APR) and a retirement account that allows
// loans; from the current month on it runs two plans month by month:
// - Current: each debt runs its own schedule; the payment a paid-off debt
//   frees is split between a pre-tax deposit into the account and income;
// - Proposed: whenever the account's loan limit covers one or more debts, a
//   loan against the account pays them off and its payment replaces theirs;
//   when a loan ends its payment moves into the account's deposits.
// Each plan keeps the account's deposit history, its loans with their
// amortization, its own copies of the debts and the actions to take, in
// words ("Take a loan against your 403(b) account of ...").
//
//   TDebtMinimizer dm(u"403(b)"_s, 5, 180);
//   dm.BeginUpdate();
//   dm.SetTSABalance(40000);
//   dm.Debts().Add(datVisa, 5000, 18, 150);
//   dm.EndUpdate();                               // calculates both plans
//   dm.Proposed().Actions()[0].Description;
//
// Contract:
// - Amounts are doubles in dollars, rounded to cents (ties to the even
//   cent) where a step says so; rates are percents (6 means 6 %); dates are
//   TDateTime month ends. "Today" is fixed at construction (the clock by
//   default) so a calculation is reproducible.
// - A debt without a payoff schedule (no balance, no payment, a payment
//   below a month's interest, more than 500 payments) has NumPayments -1
//   and InterestPaid 0; nothing produces NaN or infinity from a zero rate
//   or a zero or negative term.
// - Lookups outside a schedule raise Exception with the texts below.
#include "core/types/DateTime.h"

#include <QString>
#include <memory>
#include <vector>

template <class T>
class TFields;
template <class E>
class TEnumNames;
class TDateTimeList;

enum TDebtAccountType
{
    datCreditUnion = 0,
    datAutomobiel,
    datDeptStore,
    datDiscover,
    datFinanceCompany,
    datMasterCard,
    datVisa,
    datAmEx,
    datOther,
    datStudentLoan
};
enum TLoanTransferMethod
{
    ltmGreedy = 0,   // the largest debts the loan covers first
    ltmUngreedy      // the smallest first
};
enum TLoanPlanMethod
{
    lpmCurrent = 0,   // no loans
    lpmMoveToTSA      // debts paid off by loans against the account
};

// "Credit Union", "Automotive", ... "Student Loan" by ordinal.
const TEnumNames<TDebtAccountType>& DebtAccountTypeNames();
// The name of a type; "Other" for a value outside the enumeration.
QString DebtAccountTypeName(int aType);

// The last day of aDate's month.
TDateTime DebtMonthEnd(TDateTime aDate);
// (1 + aRatePercent/100)^(1/365) - 1.
double DebtDailyRate(double aRatePercent);
// A loan's periodic rate: the APR in percent / 100 / aPerYear (at least one).
double DebtPeriodicRate(double aAprPercent, int aPerYear);
// What the account may lend at a balance of aBalance: the greater of
// 10,000 (at most the balance) and half the balance, at most 50,000 and at
// most aLoanablePercent of the balance, less aOutstanding already owed.
double DebtLoanLimit(double aOutstanding, double aBalance, double aLoanablePercent);

// One month of a debt's schedule.
struct TDebtActMonth
{
    TDateTime Date = 0;   // a month end
    double Payment = 0;
    double Balance = 0;   // after the payment
    double InterestPaid = 0;
    // A loan paid the debt off in this month.
    bool TransferMonth = false;

    double EffectiveBalance() const { return TransferMonth ? 0 : Balance; }
    static const TFields<TDebtActMonth>& Fields();
};

class TDebtActMonths
{
public:
    void Add(TDateTime aDate, double aPayment, double aBalance, double aInterestPaid);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    const TDebtActMonth& operator[](int aIdx) const { return FItems.at(static_cast<size_t>(aIdx)); }
    TDebtActMonth& operator[](int aIdx) { return FItems.at(static_cast<size_t>(aIdx)); }
    // -1 before the first or after the last month; inside the range a date
    // that is no month's raises "Date not found--strange: %s [%s--%s]".
    int IndexOfDate(TDateTime aDate) const;
    // The balance of the month dated aDate; 0 outside the schedule.
    double BalanceForDate(TDateTime aDate) const;

    std::vector<TDebtActMonth>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TDebtActMonth>::const_iterator end() const { return FItems.end(); }

private:
    std::vector<TDebtActMonth> FItems;
};

// One consumer debt and its payoff schedule from the current month.
class TDebtAccount
{
public:
    // aToday: the day the schedule starts from (its month's first payment).
    TDebtAccount(bool aTrackPayments, TDebtAccountType aActType, double aBalance, double aLoanRate, double aPayment,
                 TDateTime aToday = Date());

    // Replaces the inputs and rebuilds the schedule (the last argument is
    // not used); DeactivationMonth stays.
    void AssignValues(TDebtAccountType aActType, double aBalance, double aLoanRate, double aPayment, int aPayPerYear);

    TDebtAccountType ActType() const { return FActType; }
    QString ActName() const { return DebtAccountTypeName(FActType); }
    double Balance() const { return FBalance; }
    double LoanRate() const { return FLoanRate; }
    double Payment() const { return FPayment; }
    // Payments to payoff, fractional for a short last one; -1 for never.
    double NumPayments() const { return FNumPayments; }
    double InterestPaid() const { return FTtlInterestPaid; }
    const TDebtActMonths& Months() const { return FMonths; }
    TDebtActMonths& Months() { return FMonths; }
    // The end of the month before the current one.
    TDateTime StartDate() const { return FStartDate; }
    // -1 while active in a plan; else the month end the plan paid it off.
    TDateTime DeactivationMonth() const { return FDeactivationMonth; }
    void SetDeactivationMonth(TDateTime aValue) { FDeactivationMonth = aValue; }
    bool TrackPayments() const { return FTrackPayments; }
    // The month end of the last payment; 0 when never paid off.
    TDateTime EndDate() const { return FEndDate; }

    // The balance at aDate in a plan: 0 before the start, from the
    // deactivation month or the end on; between two months interpolated by
    // days. A date past the month list raises "date not found in debt list
    // %s [%s--%s]".
    double BalanceByDate(TDateTime aDate) const;
    // The interest of the months dated on or before aDate.
    double GetInterestThroughDate(TDateTime aDate) const;

private:
    void BuildSchedule();

    TDateTime FToday;
    TDateTime FStartDate = 0;
    double FTtlInterestPaid = 0;
    bool FTrackPayments;
    double FLoanRate;
    double FBalance;
    double FPayment;
    TDebtAccountType FActType;
    TDebtActMonths FMonths;
    double FNumPayments = -1;
    TDateTime FDeactivationMonth = -1;
    TDateTime FEndDate = 0;
};

class TDebtAccounts
{
public:
    explicit TDebtAccounts(TDateTime aToday = Date()) : FToday(aToday) {}

    // A debt that keeps its month list.
    TDebtAccount& Add(TDebtAccountType aActType, double aBalance, double aLoanRate, double aPayment);
    // Fresh, active, tracking copies of aList's debts.
    void Assign(const TDebtAccounts& aList);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TDebtAccount& operator[](int aIdx) const { return *FItems.at(static_cast<size_t>(aIdx)); }

    double TotalDebt() const;
    double TotalPayment() const;
    // The latest EndDate; 0 for an empty list.
    TDateTime MaxDate() const;
    double TotalInterest() const;
    // The sum of the debts' BalanceByDate(aDate).
    double GetTotalMonthlyDebt(TDateTime aDate) const;
    // The debts whose DeactivationMonth is -1.
    int ActiveCount() const;
    // Orders by each debt's balance in the month aDate, smallest first;
    // equal balances keep their order.
    void SortByBalanceAt(TDateTime aDate);

private:
    TDateTime FToday;
    std::vector<std::unique_ptr<TDebtAccount>> FItems;
};

struct TTSALoanPayment
{
    double Balance = 0;   // after the payment
    double Payment = 0;
    TDateTime Date = 0;
    double Interest = 0;
    static const TFields<TTSALoanPayment>& Fields();
};

// A loan against the account, amortized by level payments on the dates of
// a generic year with PayPerYear dates.
class TTSALoan
{
public:
    // A term below one payment is one payment; PayPerYear is at least 1.
    TTSALoan(TDateTime aStartDate, int aYearCount, int aPayPerYear, double aLoanValue, double aRate);

    // The per-diem rate (APR / 365) a balance accrues between payments.
    double EffectiveRate() const { return FEffectiveRate; }
    int PayPerYear() const { return FPayPerYear; }
    double Payment() const { return FPayment; }
    double Rate() const { return FRate; }
    TDateTime StartDate() const { return FStartDate; }
    TDateTime EndDate() const { return FEndDate; }
    double LoanBalance() const { return FLoanValue; }
    int YearCount() const { return FYearCount; }
    const std::vector<TTSALoanPayment>& Payments() const { return FPayments; }
    double TotalPayments() const { return FTotalPayments; }
    double TotalInterest() const { return FTotalPayments - FLoanValue; }

    // The balance after the payment on or after aDate, grown from the
    // payment before it; 0 outside [StartDate, EndDate).
    double BalanceByDate(TDateTime aDate) const;
    // The balance owed at aDate: the last payment's balance with the
    // per-diem interest since; 0 outside [StartDate, EndDate].
    double AccruedBalance(TDateTime aDate) const;

private:
    void BuildSchedule();

    double FEffectiveRate = 0;
    int FPayPerYear;
    double FPayment = 0;
    double FRate;
    TDateTime FStartDate;
    TDateTime FEndDate = 0;
    double FLoanValue;
    int FYearCount;
    std::vector<TTSALoanPayment> FPayments;
    double FTotalPayments = 0;
};

class TTSALoans
{
public:
    void Add(std::unique_ptr<TTSALoan> aLoan) { FItems.push_back(std::move(aLoan)); }
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    const TTSALoan& operator[](int aIdx) const { return *FItems.at(static_cast<size_t>(aIdx)); }

    // A loan ends on or after the first day of aDate's month.
    bool OpenLoans(TDateTime aDate) const;
    // BalanceByDate of the loans that end after aDate.
    double BalanceForDate(TDateTime aDate) const;
    double TotalAccruedBalance(TDateTime aDate) const;

private:
    std::vector<std::unique_ptr<TTSALoan>> FItems;
};

// One entry of the account's history.
struct TTSADeposit
{
    double Balance = 0;   // after the entry
    double Deposit = 0;
    TDateTime Date = 0;
    double Interest = 0;   // growth since the entry before
    static const TFields<TTSADeposit>& Fields();
};

struct TLoanAction
{
    QString TimePeriod;    // when: "Immediately", "Next Month", "May, 2027"
    QString Description;   // what to do
    static const TFields<TLoanAction>& Fields();
};

class TDebtMinimizer;
class TDebtDepositDates;

class TLoanPlan
{
public:
    TLoanPlan(TDebtMinimizer& aDMC, TLoanPlanMethod aLPM);
    ~TLoanPlan();

    // Empties the loans, the account history and the actions.
    void Clear();
    // Runs the plan from the current month up to aHardEndDate when it is
    // positive (else the minimizer's MaxDate), then on while a loan is open.
    void Calculate(TLoanTransferMethod aLTM, TDateTime aHardEndDate);

    const TDebtAccounts& Debts() const { return FDebts; }
    const TTSALoans& TSALoans() const { return FTSALoans; }
    const std::vector<TTSADeposit>& TSAAccount() const { return FTSAAccount; }
    const std::vector<TLoanAction>& Actions() const { return FActions; }
    TLoanPlanMethod LoanPlanMethod() const { return FLoanPlanMethod; }
    TDateTime EndingCalcDate() const { return FEndingCalcDate; }

    // The latest month a debt was paid off in or a loan ended; 0 for none.
    TDateTime MaxDate() const;
    // The debts' interest up to their payoff in this plan and the loans'.
    double TotalInterest() const;
    // What is owed on debts and loans at the end of the minimizer's EndDate
    // month.
    double EndingLoanBalance() const;

private:
    struct TRun;
    struct TSplit
    {
        double Deposit = 0;   // I: the pre-tax deposit increase
        double Income = 0;    // R: the income change per paycheck
        double Net = 0;
    };
    TSplit Split(double aFreed, double aPayment) const;
    QString ActionTime(const TRun& aRun, TDateTime aMonth) const;
    void DepositsUpTo(TRun& aRun, TDateTime aMonth);
    void TakeLoan(TRun& aRun, TLoanTransferMethod aLTM, double aAmount);
    double PayOffDebts(TRun& aRun);
    double EndedLoanPayment(TRun& aRun);

    TDateTime FEndingCalcDate = 0;
    TDebtMinimizer& FDMC;
    TTSALoans FTSALoans;
    std::vector<TTSADeposit> FTSAAccount;
    std::vector<TLoanAction> FActions;
    TDebtAccounts FDebts;
    TLoanPlanMethod FLoanPlanMethod;
};

class TDebtMinimizer
{
public:
    // aMaxMonths: the horizon, to the end of the month aMaxMonths + 1 after
    // the current one. The calculator uses 5 loan years and 180 months.
    TDebtMinimizer(const QString& aActType, int aLoanYears, int aMaxMonths, TDateTime aToday = Date());
    ~TDebtMinimizer();
    TDebtMinimizer(const TDebtMinimizer&) = delete;
    TDebtMinimizer& operator=(const TDebtMinimizer&) = delete;

    // Nested; the outermost EndUpdate calculates once anything changed.
    void BeginUpdate() { ++FUpdating; }
    void EndUpdate();
    bool Updating() const { return FUpdating > 0; }
    // The proposed plan, then the current plan up to where it ended.
    void Calculate();

    TDateTime Today() const { return FToday; }
    QString AccountType() const { return FActType; }
    void SetAccountType(const QString& aValue) { FActType = aValue; }

    // Money inputs change by more than a cent, rates by more than 0.0001.
    double TSABalance() const { return FTSABalance; }
    void SetTSABalance(double aValue) { Store(FTSABalance, aValue, MoneyTolerance); }
    double TSAMonthlyDeposit() const { return FTSAMonthlyDeposit; }
    void SetTSAMonthlyDeposit(double aValue) { Store(FTSAMonthlyDeposit, aValue, MoneyTolerance); }
    double LoanBalance() const { return FLoanBalance; }
    void SetLoanBalance(double aValue) { Store(FLoanBalance, aValue, MoneyTolerance); }
    double LoanPayment() const { return FLoanPayment; }
    void SetLoanPayment(double aValue) { Store(FLoanPayment, aValue, MoneyTolerance); }
    double TSARate() const { return FTSARate; }
    void SetTSARate(double aValue) { Store(FTSARate, aValue, RateTolerance); }
    double LoanRate() const { return FLoanRate; }
    void SetLoanRate(double aValue) { Store(FLoanRate, aValue, RateTolerance); }
    double DepGrowth() const { return FDepGrowth; }
    void SetDepGrowth(double aValue) { Store(FDepGrowth, aValue, RateTolerance); }
    double LoanablePercent() const { return FLoanablePercent; }
    void SetLoanablePercent(double aValue) { Store(FLoanablePercent, aValue, RateTolerance); }
    double LoanBaseRate() const { return FLoanBaseRate; }
    void SetLoanBaseRate(double aValue) { Store(FLoanBaseRate, aValue, RateTolerance); }
    bool CurrentLoan() const { return FCurrentLoan; }
    void SetCurrentLoan(bool aValue);
    // 1..99.
    int PayPerYear() const { return FPayPerYear; }
    void SetPayPerYear(int aValue) { SetPerYear(FPayPerYear, aValue); }
    int DepPerYear() const { return FDepPerYear; }
    void SetDepPerYear(int aValue) { SetPerYear(FDepPerYear, aValue); }
    // 0..99; sets the two factors below.
    double TaxBracket() const { return FTaxBracket; }
    void SetTaxBracket(double aValue);
    // 0..100.
    double PercentIncreaseToTSA() const { return FPercentIncreaseToTSA; }
    void SetPercentIncreaseToTSA(double aValue);

    double TaxBracketIncrease() const { return FTaxBracketIncrease; }
    double TaxBracketDecrease() const { return FTaxBracketDecrease; }
    int TSALoanYears() const { return FTSALoanYears; }
    int MaxMonths() const { return FMaxMonths; }
    TDateTime MaxDate() const { return FMaxDate; }
    bool IsChanged() const { return FChanged; }

    TDebtAccounts& Debts() { return FDebts; }
    const TDebtAccounts& Debts() const { return FDebts; }
    const TLoanPlan& Proposed() const { return *FProposed; }
    const TLoanPlan& Current() const { return *FCurrent; }
    // The proposed plan's EndingCalcDate.
    TDateTime EndDate() const;
    // The account's deposit dates, shared by the two plans' calculations.
    TDebtDepositDates& DepositDates() { return *FDepositDates; }

private:
    static constexpr double MoneyTolerance = 0.01;
    static constexpr double RateTolerance = 0.0001;
    void Changed();
    // Stores a value that differs by more than aTolerance and reports the
    // change.
    void Store(double& aField, double aValue, double aTolerance);
    void SetPerYear(int& aField, int aValue);

    bool FChanged = false;
    double FLoanBalance = 0;
    double FTSARate = 0;
    double FLoanRate = 0;
    double FLoanPayment = 0;
    double FTSAMonthlyDeposit = 0;
    double FDepGrowth = 0;
    double FTSABalance = 0;
    int FDepPerYear = 12;
    int FUpdating = 0;
    TDateTime FToday;
    TDebtAccounts FDebts;
    std::unique_ptr<TLoanPlan> FProposed;
    double FLoanablePercent = 0;
    int FTSALoanYears;
    double FTaxBracket = 0;
    double FTaxBracketIncrease = 1;
    QString FActType;
    double FPercentIncreaseToTSA = 0;
    int FPayPerYear = 12;
    TDateTime FMaxDate;
    int FMaxMonths;
    double FTaxBracketDecrease = 1;
    std::unique_ptr<TLoanPlan> FCurrent;
    std::unique_ptr<TDebtDepositDates> FDepositDates;
    double FLoanBaseRate = 0;
    bool FCurrentLoan = false;
};
