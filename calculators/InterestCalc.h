#pragma once
// TIntCalcClass: one time-value-of-money case of the Interest Calculator. A
// starting value, a number of equal periods a year with a level or yearly
// growing deposit (or withdrawal, or loan payment), a yearly rate, an
// optional tax on interest and a number of years that may be fractional.
// It builds the schedule of periods, projects the balance period by period,
// sums the periods into year rows, and solves for any one input left open
// by a bisection search on that projection.
//
//   TIntCalcClass calc;
//   calc.SetCurrentValue(Currency(10000));
//   calc.SetIntRate(6);
//   calc.SetNumYears(5);
//   calc.SetDepPerYear(1);
//   calc.SetFutureValue(Currency(0));
//   calc.SetCalcType(ictDist);                      // a loan paid off
//   QString error;
//   const double payment = calc.CalcField(cifAmountOfDeposit, error).toDouble();
//
// Contract:
// - Amounts are currency (whole ten-thousandths); interest and tax of a
//   period are rounded to cents, a half to the even cent. Rates are yearly
//   percents, turned into the periodic rate (1 + r)^(1/periods) - 1.
// - Nothing raises: a failure leaves its text in ErrorMsg (and in
//   CalcField's out text) and a solver then answers 0. A balance that leaves
//   +-99,999,999,999.99 ends a projection with the range message; the inputs
//   stay as they were.
// - Rows 0 of Deposits and Years are the opening row; a projection that
//   fails keeps the year rows of the last one that succeeded.
#include "core/SharedConsts.h"
#include "core/types/Currency.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

template <class T>
class TFields;
template <class E>
class TEnumNames;

enum TIntCalcType
{
    ictAccum = 0,   // deposits are added
    ictDist = 1     // distribution or loan: deposits are taken out
};

enum TIntCalcDepIncMethod
{
    dtLevel = 0,
    dtIncPercent = 1,       // the deposit grows each year by DepIncValue percent
    dtIncDollar = 2,        // ... by DepIncValue dollars
    dtPercentPaycheck = 3   // a percent of a paycheck, growing by DepIncValue percent
};

enum TIntCalcCalculateInterestField
{
    cifPresentValue = 0,
    cifInterestRate = 1,
    cifNumOfYears = 2,
    cifFutureValue = 3,
    cifNumDepPerYear = 4,
    cifAmountOfDeposit = 5,
    cifDepositInc = 6
};

const TEnumNames<TIntCalcDepIncMethod>& IntCalcDepIncMethodNames();
const TEnumNames<TIntCalcCalculateInterestField>& IntCalcFieldNames();
const TEnumNames<TDepositsOccur>& DepositsOccurNames();

// One period of the schedule, or one year row.
class TIntCalcDeposit
{
public:
    TIntCalcDeposit() = default;
    TIntCalcDeposit(int aNumber, int aYear, double aFracOfPeriod, double aROR, Currency aDeposit, bool aAllowDeposit);

    // In Deposits the row's index (0 the opening row), in Years the year.
    int Number = 0;
    // 1-based year of the case (0 for the opening row).
    int Year = 0;
    // Before a beginning-of-period deposit.
    Currency StartBalance;
    Currency AccumDep;
    Currency Interest;
    Currency Taxes;
    // 0 for a whole period, else the fraction of the last, partial one.
    double FracOfPeriod = 0;
    Currency EndBalance;
    // DepPerYear x Deposit.
    Currency AnnualDep;
    // False where the period takes no deposit.
    bool AllowDeposit = true;

    // Number for a whole period, else Number - 1 + FracOfPeriod.
    double Period() const;
    double ROR() const { return FROR; }
    // Stores the rate and marks the row edited when it differs by more
    // than 0.0001.
    void SetROR(double aValue);
    Currency Deposit() const { return FDeposit; }
    // Stores the deposit and marks the row edited when it differs by more
    // than a cent.
    void SetDeposit(Currency aValue);
    bool DepositChanged() const { return FDepositChanged; }
    bool InterestChanged() const { return FInterestChanged; }
    void SetChangeFlags(bool aDeposit, bool aInterest);
    // The rate, the deposit (0 without aWithDeposit) and the edit flags of
    // aYear, copied as they are.
    void CopyEdits(const TIntCalcDeposit& aYear, bool aWithDeposit);

    // Every value but AllowDeposit and the two edit flags (the copy allows
    // a deposit and is unedited).
    void Assign(const TIntCalcDeposit& aOther);
    // Adds the other row's interest and taxes.
    void AddValues(const TIntCalcDeposit& aOther);
    void UpdateCalcFields(Currency aStartBalance, Currency aInterest, Currency aTaxes, Currency aEndBalance,
                          Currency aAnnualDep, Currency aAccumDep);

    static const TFields<TIntCalcDeposit>& Fields();

private:
    double FROR = 0;
    Currency FDeposit;
    bool FDepositChanged = false;
    bool FInterestChanged = false;
};

class TIntCalcDeposits
{
public:
    int Count() const { return static_cast<int>(FRows.size()); }
    bool IsEmpty() const { return FRows.empty(); }
    TIntCalcDeposit& operator[](int aIndex) { return FRows.at(static_cast<std::size_t>(aIndex)); }
    const TIntCalcDeposit& operator[](int aIndex) const { return FRows.at(static_cast<std::size_t>(aIndex)); }
    const std::vector<TIntCalcDeposit>& Rows() const { return FRows; }
    void Clear() { FRows.clear(); }
    // An empty row.
    TIntCalcDeposit& Add();
    // The opening row with that end balance.
    TIntCalcDeposit& Add(Currency aEndBalance);
    // A scheduled period.
    TIntCalcDeposit& Add(int aYear, double aFracOfPeriod, double aROR, Currency aDeposit, bool aAllowDeposit);
    // A copy of every row (see TIntCalcDeposit::Assign).
    void Assign(const TIntCalcDeposits& aOther);
    // A row has an edited deposit or rate.
    bool Changed() const;

private:
    std::vector<TIntCalcDeposit> FRows;
};

class TIntCalcClass
{
public:
    double NumYears() const { return FNumYears; }
    void SetNumYears(double aValue) { FNumYears = aValue; }
    TIntCalcDepIncMethod DepIncMethod() const { return FDepIncMethod; }
    void SetDepIncMethod(TIntCalcDepIncMethod aValue) { FDepIncMethod = aValue; }
    Currency DepValue() const { return FDepValue; }
    void SetDepValue(Currency aValue) { FDepValue = aValue; }
    double IntRate() const { return FIntRate; }
    void SetIntRate(double aValue) { FIntRate = aValue; }
    int DepPerYear() const { return FDepPerYear; }
    void SetDepPerYear(int aValue) { FDepPerYear = aValue; }
    double DepIncValue() const { return FDepIncValue; }
    void SetDepIncValue(double aValue) { FDepIncValue = aValue; }
    Currency CurrentValue() const { return FCurrentValue; }
    void SetCurrentValue(Currency aValue) { FCurrentValue = aValue; }
    TDepositsOccur DepOccur() const { return FDepOccur; }
    void SetDepOccur(TDepositsOccur aValue) { FDepOccur = aValue; }
    // The target of the solvers; after a calculation the balance reached.
    Currency FutureValue() const { return FFutureValue; }
    void SetFutureValue(Currency aValue) { FFutureValue = aValue; }
    TIntCalcType CalcType() const { return FCalcType; }
    void SetCalcType(TIntCalcType aValue) { FCalcType = aValue; }
    double TaxRate() const { return FTaxRate; }
    void SetTaxRate(double aValue) { FTaxRate = aValue; }
    // Changes only the wording of messages.
    bool IsLoan() const { return FIsLoan; }
    void SetIsLoan(bool aValue) { FIsLoan = aValue; }

    TIntCalcDeposits& Years() { return FYears; }
    const TIntCalcDeposits& Years() const { return FYears; }
    TIntCalcDeposits& Deposits() { return FDeposits; }
    const TIntCalcDeposits& Deposits() const { return FDeposits; }
    const QString& ErrorMsg() const { return FErrorMsg; }
    bool HasDeposits() const { return !FDeposits.IsEmpty(); }
    bool HasError() const { return !FErrorMsg.isEmpty(); }

    // Every input, both lists, the error text and IsLoan.
    void Assign(const TIntCalcClass& aOther);
    // The schedule rebuilt (aResetDeposits) and projected; with
    // aResetFutureValue FutureValue becomes the balance reached, in cents.
    // Answers the final balance.
    double CalcDeposits(bool aResetDeposits, bool aResetFutureValue);
    // The periods take the rate, deposit and edit flags of their year row,
    // then the balances are projected again. A failure here leaves
    // ErrorMsg and FutureValue as they were.
    void CalcFromYears();
    // Solves aCalcField (an int for cifNumDepPerYear, else a double); 0 and
    // the reason in aErrorMsg when it cannot.
    QVariant CalcField(TIntCalcCalculateInterestField aCalcField, QString& aErrorMsg);

private:
    enum TOutcome
    {
        soNone = -1,
        soXOvershoots = 0,   // even the low bound's balance exceeds the target
        soYFallsShort = 1,   // even the high bound's balance falls short
        soFound = 2
    };

    // The running values of a projection from one period to the next.
    struct TRun
    {
        Currency Balance;
        Currency Accum;
        double Rate = 0;
        double LastROR = 0;
    };
    // A trial of a search: the value set and the balance it reaches in
    // aComputed; false when the projection fails.
    using TTrial = std::function<bool(double aValue, double& aComputed)>;

    void BuildDeposits();
    // The opening row and aCount periods of the inputs, the last one
    // aFrac of a period when aFrac is not 0.
    void AddPeriods(TIntCalcDeposits& aRows, int aCount, double aFrac) const;
    // The periods of FNumYears and the fraction of the last one.
    void PeriodsOfTerm(double aNumYears, int& aCount, double& aFrac) const;
    // One period of the projection on aRun; aStart, aInterest and aTax are
    // the period's. False when the balance before it is out of range or its
    // interest has no figure.
    bool StepPeriod(const TIntCalcDeposit& aRow, bool aFirst, bool aLast, TRun& aRun, Currency& aStart,
                    Currency& aInterest, Currency& aTax) const;
    // The projection; false with the range text in aError.
    bool CalcBalances(bool aResetFutureValue, double& aBalance, QString& aError);
    void BuildYears();
    void ApplyYearEdits();
    // The bisection of a solver. With aQuickTrial the trials answer only
    // the balance; the schedule and years a search leaves (its result's, or
    // when it stops early the trials' own) are made by full projections.
    double SearchField(const std::function<void(double)>& aSetter, int aDigits, double aX, double aY,
                       TOutcome& aOutcome, const TTrial& aQuickTrial = {});
    // One solver: its precondition text (empty when it holds), its search,
    // and the texts of the two outcomes.
    double Solve(const QString& aPrecondition, const std::function<void(double)>& aSetter, int aDigits, double aX,
                 double aY, const QString& aXOvershoots, const QString& aYFallsShort, const TTrial& aQuickTrial = {});
    double CalcPresentValue();
    double CalcROR();
    double CalcNumYears();
    double CalcDepPerYear();
    double CalcDepValue();
    double CalcDepositInc();
    bool IsAccum() const { return FCalcType == ictAccum; }

    double FNumYears = 0;
    TIntCalcDepIncMethod FDepIncMethod = dtLevel;
    Currency FDepValue;
    double FIntRate = 0;
    int FDepPerYear = 0;
    double FDepIncValue = 0;
    Currency FCurrentValue;
    TDepositsOccur FDepOccur = doEndOfPeriod;
    Currency FFutureValue;
    TIntCalcType FCalcType = ictAccum;
    double FTaxRate = 0;
    TIntCalcDeposits FYears;
    TIntCalcDeposits FDeposits;
    QString FErrorMsg;
    bool FIsLoan = false;
};

// The periodic rate of a yearly percent: (1 + r/100)^(1/aPeriods) - 1 for
// more than one period a year, else r/100.
double IntCalcPeriodicRate(int aPeriods, double aRatePercent);
// A loan's periodic rate: the APR in percent / 100 / aPeriods (at least one).
double IntCalcLoanPeriodicRate(int aPeriods, double aRatePercent);
