#include "calculators/InterestCalc.h"

#include "core/NumberRoutines.h"
#include "core/types/Fields.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The widest balance a projection carries on with.
constexpr double BalanceLimit = 99999999999.99;
// At most this many midpoints after the first.
constexpr int InterestMaxSearchCount = 1000;

const QString RangeMessage = u"Future value outside of range. Unable to perform calculation."_s;

// aValue rounded to aDigits decimals, a half to the even last digit.
double RoundToDigits(double aValue, int aDigits)
{
    const long double scale = std::pow(10.0L, aDigits);
    return static_cast<double>(std::nearbyint(static_cast<long double>(aValue) * scale) / scale);
}

// Money from a figure already rounded to cents; false for one that is no
// number or too large for currency.
bool ToMoney(long double aValue, Currency& aMoney)
{
    if (!std::isfinite(aValue) || std::fabs(aValue) > 9.0e14L)
        return false;
    aMoney = Currency(static_cast<double>(RoundMoneyExt(aValue)));
    return true;
}

}   // namespace

double IntCalcPeriodicRate(int aPeriods, double aRatePercent)
{
    return aPeriods > 1 ? DeannualizeRate(aPeriods, aRatePercent) : aRatePercent / 100;
}

double IntCalcLoanPeriodicRate(int aPeriods, double aRatePercent)
{
    return aRatePercent / 100 / std::max(aPeriods, 1);
}

const TEnumNames<TIntCalcDepIncMethod>& IntCalcDepIncMethodNames()
{
    static const TEnumNames<TIntCalcDepIncMethod> names{
        {dtLevel, u"dtLevel"_s, u"Level Deposits"_s},
        {dtIncPercent, u"dtIncPercent"_s, u"Annually Increase by Percent"_s},
        {dtIncDollar, u"dtIncDollar"_s, u"Annually Increase by Dollar"_s},
        {dtPercentPaycheck, u"dtPercentPaycheck"_s, u"Percent of Paycheck"_s},
    };
    return names;
}

const TEnumNames<TIntCalcCalculateInterestField>& IntCalcFieldNames()
{
    static const TEnumNames<TIntCalcCalculateInterestField> names{
        {cifPresentValue, u"cifPresentValue"_s, u"Current Value"_s},
        {cifInterestRate, u"cifInterestRate"_s, u"Interest Rate"_s},
        {cifNumOfYears, u"cifNumOfYears"_s, u"Number of Years"_s},
        {cifFutureValue, u"cifFutureValue"_s, u"Future Value"_s},
        {cifNumDepPerYear, u"cifNumDepPerYear"_s, u"Deposits Per Year"_s},
        {cifAmountOfDeposit, u"cifAmountOfDeposit"_s, u"Deposit Amount"_s},
        {cifDepositInc, u"cifDepositInc"_s, u"Deposit Increase"_s},
    };
    return names;
}

const TEnumNames<TDepositsOccur>& DepositsOccurNames()
{
    static const TEnumNames<TDepositsOccur> names{
        {doEndOfPeriod, u"doEndOfPeriod"_s, u"End of Period"_s},
        {doBeginningOfPeriod, u"doBeginningOfPeriod"_s, u"Beginning of Period"_s},
    };
    return names;
}

// ---------------------------------------------------------------- one row

TIntCalcDeposit::TIntCalcDeposit(int aNumber, int aYear, double aFracOfPeriod, double aROR, Currency aDeposit,
                                 bool aAllowDeposit)
    : Number(aNumber), Year(aYear), FracOfPeriod(aFracOfPeriod), AllowDeposit(aAllowDeposit), FROR(aROR),
      FDeposit(aDeposit)
{}

double TIntCalcDeposit::Period() const
{
    return FracOfPeriod == 0 ? Number : Number - 1 + FracOfPeriod;
}

void TIntCalcDeposit::SetROR(double aValue)
{
    if (DoubleValuesDiffer(FROR, aValue))
    {
        FROR = aValue;
        FInterestChanged = true;
    }
}

void TIntCalcDeposit::SetDeposit(Currency aValue)
{
    if (CurrencyValuesDiffer(FDeposit, aValue))
    {
        FDeposit = aValue;
        FDepositChanged = true;
    }
}

void TIntCalcDeposit::SetChangeFlags(bool aDeposit, bool aInterest)
{
    FDepositChanged = aDeposit;
    FInterestChanged = aInterest;
}

void TIntCalcDeposit::CopyEdits(const TIntCalcDeposit& aYear, bool aWithDeposit)
{
    FROR = aYear.FROR;
    FDeposit = aWithDeposit ? aYear.FDeposit : Currency();
    FDepositChanged = aYear.FDepositChanged;
    FInterestChanged = aYear.FInterestChanged;
}

void TIntCalcDeposit::Assign(const TIntCalcDeposit& aOther)
{
    *this = aOther;
    AllowDeposit = true;
    FDepositChanged = false;
    FInterestChanged = false;
}

void TIntCalcDeposit::AddValues(const TIntCalcDeposit& aOther)
{
    Interest += aOther.Interest;
    Taxes += aOther.Taxes;
}

void TIntCalcDeposit::UpdateCalcFields(Currency aStartBalance, Currency aInterest, Currency aTaxes,
                                       Currency aEndBalance, Currency aAnnualDep, Currency aAccumDep)
{
    StartBalance = aStartBalance;
    Interest = aInterest;
    Taxes = aTaxes;
    EndBalance = aEndBalance;
    AnnualDep = aAnnualDep;
    AccumDep = aAccumDep;
}

// Captions and formats of the results grid (the window renames the deposit
// columns by the calculation type).
const TFields<TIntCalcDeposit>& TIntCalcDeposit::Fields()
{
    using F = TFieldRow<TIntCalcDeposit>;
    using D = TIntCalcDeposit;
    const QString money = u"$,0.00;($,0.00)"_s;
    static const TFields<TIntCalcDeposit> fields{
        F{u"Number"_s, &D::Number, u"#"_s}.NotStored(),
        F{u"Year"_s, &D::Year, u"Year"_s}.NotStored(),
        F{u"Period"_s, &D::Period, nullptr, u"Period"_s, u",0.##"_s}.NotStored(),
        F{u"ROR"_s, &D::ROR, nullptr, u"Interest Rate"_s, u",0.0000%;-,0.0000%"_s}.NotStored(),
        F{u"StartBalance"_s, &D::StartBalance, u"Start Balance"_s, money}.NotStored(),
        F{u"Deposit"_s, &D::Deposit, nullptr, u"Deposit Amount"_s, money}.NotStored(),
        F{u"AnnualDep"_s, &D::AnnualDep, u"Annual Deposits"_s, money}.NotStored(),
        F{u"AccumDep"_s, &D::AccumDep, u"Accumulated Deposits"_s, money}.NotStored(),
        F{u"Interest"_s, &D::Interest, u"Interest"_s, money}.NotStored(),
        F{u"Taxes"_s, &D::Taxes, u"Taxes"_s, money}.NotStored(),
        F{u"EndBalance"_s, &D::EndBalance, u"Balance"_s, money}.NotStored(),
        F{u"DepositChanged"_s, &D::DepositChanged, nullptr}.NotStored(),
        F{u"InterestChanged"_s, &D::InterestChanged, nullptr}.NotStored(),
        F{u"AllowDeposit"_s, &D::AllowDeposit}.NotStored(),
    };
    return fields;
}

// ---------------------------------------------------------------- the lists

TIntCalcDeposit& TIntCalcDeposits::Add()
{
    FRows.emplace_back();
    FRows.back().Number = Count() - 1;
    return FRows.back();
}

TIntCalcDeposit& TIntCalcDeposits::Add(Currency aEndBalance)
{
    FRows.emplace_back(Count(), 0, 0, 0, Currency(), false);
    FRows.back().EndBalance = aEndBalance;
    return FRows.back();
}

TIntCalcDeposit& TIntCalcDeposits::Add(int aYear, double aFracOfPeriod, double aROR, Currency aDeposit,
                                       bool aAllowDeposit)
{
    FRows.emplace_back(Count(), aYear, aFracOfPeriod, aROR, aDeposit, aAllowDeposit);
    return FRows.back();
}

void TIntCalcDeposits::Assign(const TIntCalcDeposits& aOther)
{
    FRows.clear();
    FRows.reserve(aOther.FRows.size());
    for (const TIntCalcDeposit& row : aOther.FRows)
        FRows.emplace_back().Assign(row);
}

bool TIntCalcDeposits::Changed() const
{
    for (const TIntCalcDeposit& row : FRows)
        if (row.DepositChanged() || row.InterestChanged())
            return true;
    return false;
}

// ---------------------------------------------------------------- the case

void TIntCalcClass::Assign(const TIntCalcClass& aOther)
{
    FNumYears = aOther.FNumYears;
    FDepIncMethod = aOther.FDepIncMethod;
    FDepValue = aOther.FDepValue;
    FIntRate = aOther.FIntRate;
    FDepPerYear = aOther.FDepPerYear;
    FDepIncValue = aOther.FDepIncValue;
    FCurrentValue = aOther.FCurrentValue;
    FDepOccur = aOther.FDepOccur;
    FFutureValue = aOther.FFutureValue;
    FCalcType = aOther.FCalcType;
    FTaxRate = aOther.FTaxRate;
    FYears.Assign(aOther.FYears);
    FDeposits.Assign(aOther.FDeposits);
    FErrorMsg = aOther.FErrorMsg;
    FIsLoan = aOther.FIsLoan;
}

void TIntCalcClass::PeriodsOfTerm(double aNumYears, int& aCount, double& aFrac) const
{
    const int perYear = std::max(FDepPerYear, 1);
    const double n = perYear * aNumYears;
    // A term of 0 or less has no periods; one beyond what a solver tries
    // (99.9999 years of weekly deposits) would only exhaust memory.
    const double periods = std::isfinite(n) ? std::clamp(n, 0.0, 100.0 * 52) : 0.0;
    aCount = static_cast<int>(std::ceil(periods));
    aFrac = periods - std::trunc(periods);
}

void TIntCalcClass::AddPeriods(TIntCalcDeposits& aRows, int aCount, double aFrac) const
{
    Currency amount = FDepPerYear > 0 ? FDepValue : Currency();
    const int perYear = std::max(FDepPerYear, 1);
    const bool grows = FDepPerYear > 0 && (FDepIncMethod == dtIncPercent || FDepIncMethod == dtPercentPaycheck);
    const double growth = grows ? 1 + FDepIncValue / 100 : 1;

    aRows.Add(FCurrentValue).AccumDep = FCalcType == ictAccum ? FCurrentValue : Currency();
    int year = 1;
    for (int i = 1; i <= aCount; ++i)
    {
        const double fracI = i == aCount && aFrac > 0 ? aFrac : 0;
        const bool allow = FDepOccur == doBeginningOfPeriod || fracI == 0;
        aRows.Add(year, fracI, FIntRate, allow ? amount : Currency(), allow);
        if (i % perYear == 0)
        {
            if (FDepPerYear > 0)
            {
                if (grows)
                    ToMoney(amount.ToExtended() * growth, amount);
                else if (FDepIncMethod == dtIncDollar)
                    ToMoney(amount.ToExtended() + FDepIncValue, amount);
            }
            ++year;
        }
    }
}

void TIntCalcClass::BuildDeposits()
{
    // The year rows stay until a projection succeeds, so that a failing one
    // leaves those of the run before.
    FDeposits.Clear();
    int count = 0;
    double frac = 0;
    PeriodsOfTerm(FNumYears, count, frac);
    AddPeriods(FDeposits, count, frac);
}

bool TIntCalcClass::StepPeriod(const TIntCalcDeposit& aRow, bool aFirst, bool aLast, TRun& aRun, Currency& aStart,
                               Currency& aInterest, Currency& aTax) const
{
    const int sign = FCalcType == ictAccum ? 1 : -1;
    aStart = aRun.Balance;
    const double value = aRun.Balance.ToDouble();
    if (value < -BalanceLimit || value > BalanceLimit)
        return false;
    if (FDepOccur == doBeginningOfPeriod)
        aRun.Balance += aRow.Deposit() * sign;
    if (aFirst || aRow.ROR() != aRun.LastROR)
    {
        // A loan's rate is an APR, as lenders quote it: the periodic rate
        // is the APR divided by the payments a year. Savings keep the
        // effective yearly rate.
        aRun.Rate = FIsLoan ? IntCalcLoanPeriodicRate(FDepPerYear, aRow.ROR())
                            : IntCalcPeriodicRate(FDepPerYear, aRow.ROR());
        aRun.LastROR = aRow.ROR();
    }
    aRun.Accum += aRow.Deposit();
    const long double growth = aLast && aRow.FracOfPeriod > 0
                                   ? std::pow(1.0L + aRun.Rate, static_cast<long double>(aRow.FracOfPeriod)) - 1
                                   : static_cast<long double>(aRun.Rate);
    aInterest = Currency();
    aTax = Currency();
    // A rate below -100% has no periodic rate: no figure to show.
    if (!ToMoney(aRun.Balance.ToExtended() * growth, aInterest) ||
        (FTaxRate != 0 && !ToMoney(aInterest.ToExtended() * (FTaxRate / 100.0L), aTax)))
        return false;
    aRun.Balance += aInterest - aTax;
    if (FDepOccur == doEndOfPeriod && aRow.FracOfPeriod == 0)
        aRun.Balance += aRow.Deposit() * sign;
    return true;
}

bool TIntCalcClass::CalcBalances(bool aResetFutureValue, double& aBalance, QString& aError)
{
    TRun run{FCurrentValue, FCalcType == ictAccum ? FCurrentValue : Currency()};
    const int count = FDeposits.Count();
    for (int i = 1; i < count; ++i)
    {
        TIntCalcDeposit& row = FDeposits[i];
        Currency start;
        Currency interest;
        Currency tax;
        if (!StepPeriod(row, i == 1, i == count - 1, run, start, interest, tax))
        {
            aBalance = start.ToDouble();
            aError = RangeMessage;
            return false;
        }
        row.UpdateCalcFields(start, interest, tax, run.Balance, row.Deposit() * FDepPerYear, run.Accum);
    }
    BuildYears();
    if (aResetFutureValue)
        FFutureValue = RoundCurrencyToCents(run.Balance);
    aBalance = run.Balance.ToDouble();
    return true;
}

void TIntCalcClass::BuildYears()
{
    FYears.Clear();
    if (FDeposits.IsEmpty())
        return;
    FYears.Add().Assign(FDeposits[0]);
    FYears[0].AllowDeposit = false;
    const int count = FDeposits.Count();
    const int perYear = std::max(FDepPerYear, 1);
    int yearNumber = 1;
    for (int first = 1; first < count; first += perYear, ++yearNumber)
    {
        const int last = std::min(first + perYear - 1, count - 1);
        TIntCalcDeposit& year = FYears.Add();
        year.Assign(FDeposits[last]);
        year.Number = yearNumber;
        year.StartBalance = FDeposits[first].StartBalance;
        year.Interest = Currency();
        year.Taxes = Currency();
        bool depositChanged = false;
        bool interestChanged = false;
        for (int p = first; p <= last; ++p)
        {
            year.AddValues(FDeposits[p]);
            depositChanged = depositChanged || FDeposits[p].DepositChanged();
            interestChanged = interestChanged || FDeposits[p].InterestChanged();
        }
        year.SetChangeFlags(depositChanged, interestChanged);
    }
}

double TIntCalcClass::CalcDeposits(bool aResetDeposits, bool aResetFutureValue)
{
    if (aResetDeposits)
        BuildDeposits();
    FErrorMsg.clear();
    double balance = 0;
    QString error;
    if (!CalcBalances(aResetFutureValue, balance, error))
        FErrorMsg = error;
    return balance;
}

void TIntCalcClass::ApplyYearEdits()
{
    for (int i = 1; i < FDeposits.Count(); ++i)
    {
        TIntCalcDeposit& period = FDeposits[i];
        if (period.Year >= 0 && period.Year < FYears.Count())
            period.CopyEdits(FYears[period.Year], FDepPerYear >= 1);
    }
}

void TIntCalcClass::CalcFromYears()
{
    ApplyYearEdits();
    double balance = 0;
    QString error;
    // A failure here keeps ErrorMsg and FutureValue as they were.
    CalcBalances(false, balance, error);
}

double TIntCalcClass::SearchField(const std::function<void(double)>& aSetter, int aDigits, double aX, double aY,
                                  TOutcome& aOutcome, const TTrial& aQuickTrial)
{
    aOutcome = soNone;
    const double target = FFutureValue.ToDouble();
    auto full = [&](double aValue, double& aComputed) {
        aSetter(aValue);
        aComputed = CalcDeposits(true, false);
        return !HasError();
    };
    // The last value a trial reached a balance with: a failing trial
    // leaves its years, as a full projection that fails keeps the years of
    // the one before.
    std::optional<double> lastGood;
    auto trial = [&](double aValue, double& aComputed) {
        if (!aQuickTrial)
            return full(aValue, aComputed);
        if (aQuickTrial(aValue, aComputed))
        {
            lastGood = aValue;
            return true;
        }
        double ignored = 0;
        if (lastGood)
            full(*lastGood, ignored);
        const bool reached = full(aValue, aComputed);
        if (reached)
            lastGood = aValue;
        return reached;
    };
    // A search that stops at a bound leaves that bound's schedule.
    auto settle = [&](double aValue) {
        double ignored = 0;
        if (aQuickTrial)
            full(aValue, ignored);
    };
    double computed = 0;
    if (!trial(aX, computed))
        return 0;
    // Distribution and loan cases take the closer bound instead.
    if (IsAccum() && target < computed)
    {
        settle(aX);
        aOutcome = soXOvershoots;
        return 0;
    }
    double gapX = target - computed;
    if (!trial(aY, computed))
        return 0;
    if (target > computed)
    {
        settle(aY);
        aOutcome = soYFallsShort;
        return 0;
    }
    double gapY = computed - target;
    const double tolerance = std::pow(0.1, aDigits);
    int count = 0;
    bool found = false;
    double mid = aX;
    do
    {
        ++count;
        mid = RoundToDigits((aX + aY) / 2, aDigits);
        if (!trial(mid, computed))
            return 0;
        if (target > computed)
        {
            aX = mid;
            gapX = target - computed;
        }
        else if (target < computed)
        {
            aY = mid;
            gapY = computed - target;
        }
        else
            found = true;
    } while (std::fabs(aY - aX) >= tolerance && !found && count <= InterestMaxSearchCount);
    const double result = found ? mid : (std::fabs(gapX) > std::fabs(gapY) ? aY : aX);
    aSetter(result);
    CalcDeposits(true, true);
    aOutcome = soFound;
    return result;
}

double TIntCalcClass::Solve(const QString& aPrecondition, const std::function<void(double)>& aSetter, int aDigits,
                            double aX, double aY, const QString& aXOvershoots, const QString& aYFallsShort,
                            const TTrial& aQuickTrial)
{
    if (!aPrecondition.isEmpty())
    {
        FErrorMsg = aPrecondition;
        return 0;
    }
    TOutcome outcome = soNone;
    const double result = SearchField(aSetter, aDigits, aX, aY, outcome, aQuickTrial);
    if (outcome == soXOvershoots)
        FErrorMsg = aXOvershoots;
    else if (outcome == soYFallsShort)
        FErrorMsg = aYFallsShort;
    return outcome == soFound ? result : 0;
}

QVariant TIntCalcClass::CalcField(TIntCalcCalculateInterestField aCalcField, QString& aErrorMsg)
{
    aErrorMsg.clear();
    QVariant result;
    switch (aCalcField)
    {
    case cifFutureValue: {
        const double value = CalcDeposits(true, true);
        if (!HasError())
            FFutureValue = Currency(value);
        result = value;
        break;
    }
    case cifPresentValue: result = CalcPresentValue(); break;
    case cifInterestRate: result = CalcROR(); break;
    case cifNumOfYears: result = CalcNumYears(); break;
    case cifNumDepPerYear: result = static_cast<int>(CalcDepPerYear()); break;
    case cifAmountOfDeposit: result = CalcDepValue(); break;
    case cifDepositInc: result = CalcDepositInc(); break;
    }
    aErrorMsg = FErrorMsg;
    return result;
}

double TIntCalcClass::CalcPresentValue()
{
    return Solve(
        QString(), [this](double v) { FCurrentValue = Currency(v); }, 2, 0, 999999999.99,
        u"Can not calculate Present Value. Future value too low.\rCalculation not available."_s,
        IsAccum() ? u"Can not calculate the Present Value. Future value too high.\rCalculation not available."_s
                  : u"Can not Present Value. Future value too high.\rCalculation not available."_s);
}

double TIntCalcClass::CalcROR()
{
    return Solve(
        QString(), [this](double v) { FIntRate = v; }, 4, 0, 12,
        u"Unable to perform calculation: even with an interest rate of %1, the balance will exceed the desired "
        "Future Value."_s.arg(FormatTrimmedPercent(0, 4)),
        IsAccum() ? u"Can not calculate the Present Value. Future value too high.\rCalculation not available."_s
                  : u"Can not Present Value. Future value too high.\rCalculation not available."_s);
}

double TIntCalcClass::CalcNumYears()
{
    const double most = 99.9999;
    // Every term a search tries has the same periods up to its last one,
    // which alone may be a part of a period: the balances of the whole
    // periods of the longest term are worked out once, as far as the trials
    // reach, and each trial adds only its last period to them.
    int longest = 0;
    double ignoredFrac = 0;
    PeriodsOfTerm(most, longest, ignoredFrac);
    TIntCalcDeposits whole;
    AddPeriods(whole, longest, 0);
    std::vector<TRun> runs{TRun{FCurrentValue, FCalcType == ictAccum ? FCurrentValue : Currency()}};
    bool stopped = false;
    auto quick = [&](double aValue, double& aComputed) {
        FNumYears = aValue;
        int count = 0;
        double frac = 0;
        PeriodsOfTerm(aValue, count, frac);
        if (count == 0)
        {
            aComputed = FCurrentValue.ToDouble();
            return true;
        }
        if (count >= whole.Count())
            return false;
        Currency start;
        Currency interest;
        Currency tax;
        while (static_cast<int>(runs.size()) < count && !stopped)
        {
            const int period = static_cast<int>(runs.size());
            TRun next = runs.back();
            if (StepPeriod(whole[period], period == 1, false, next, start, interest, tax))
                runs.push_back(next);
            else
                stopped = true;
        }
        if (static_cast<int>(runs.size()) < count)
            return false;
        const TIntCalcDeposit& wholeLast = whole[count];
        const double fracI = frac > 0 ? frac : 0;
        const bool allow = FDepOccur == doBeginningOfPeriod || fracI == 0;
        const TIntCalcDeposit last(count, wholeLast.Year, fracI, FIntRate, allow ? wholeLast.Deposit() : Currency(),
                                   allow);
        TRun run = runs[static_cast<std::size_t>(count - 1)];
        if (!StepPeriod(last, count == 1, true, run, start, interest, tax))
            return false;
        aComputed = run.Balance.ToDouble();
        return true;
    };
    return Solve(
        QString(), [this](double v) { FNumYears = v; }, 4, IsAccum() ? 0 : most, IsAccum() ? most : 0,
        u"The present value and/or ongoing deposits will grow greater than the desired future value. \rTry "
        "calculating the future value."_s,
        IsAccum() ? u"The current future value can not be attained even in the maximum number of years (%1)."_s.arg(
                        FormatTrimmedValue(most, 4))
                  : u"Unable to calculate number of years: at the given interest rate \rthe money will last "
                    "forever. The payments requested are less than the interest being \rearned on the account "
                    "balance."_s,
        quick);
}

double TIntCalcClass::CalcDepPerYear()
{
    const int most = 52;
    const double result = Solve(
        FDepValue == Currency() ? u"Can not calculate number of deposits per year when deposit value is zero.\r"
                                  "Calculation not available."_s
                                : QString(),
        [this](double v) { FDepPerYear = static_cast<int>(std::trunc(v)); }, 0, IsAccum() ? 0 : most,
        IsAccum() ? most : 0,
        u"Even if there are no deposits, the future value of the account would exceed the required future value.\r"
        "Calculation not available."_s,
        IsAccum() ? u"The future value exceeds the target even with the maximum number of deposits per year "
                    "(%1)."_s.arg(most)
                  : u"Unable to calculate number of payments: even with the maximum number of %1, the desired "
                    "future value of the account is lower than if the maximum number of payments were used (%2)."_s
                        .arg(FIsLoan ? u"payments"_s : u"distributions"_s)
                        .arg(most));
    return std::trunc(result);
}

double TIntCalcClass::CalcDepValue()
{
    QString precondition;
    if (FDepPerYear == 0)
    {
        if (IsAccum())
            precondition =
                FDepIncMethod == dtPercentPaycheck
                    ? u"Number of Paychecks per Year must be greater than zero.\rCalculation not available."_s
                    : u"Deposits per Year must be greater than zero.\rCalculation not available."_s;
        else if (FIsLoan)
            precondition = u"Number of payments per year must be greater than zero.\rCalculation not available."_s;
        else
            precondition = u"Number of distributions per year must be greater than zero.\rCalculation not available."_s;
    }
    QString yFallsShort;
    if (IsAccum())
        yFallsShort =
            u"Future Value is too high even with the maximum deposit to the account.\rCalculation not available."_s;
    else if (FIsLoan)
        yFallsShort = u"Future Value is exceeded even without any additional payments to the account.\rCalculation "
                      "not available."_s;
    else
        yFallsShort = u"Future Value is exceeded even with the maximum distributions from the account.\rCalculation "
                      "not available."_s;
    const double x = IsAccum() ? 0 : std::max(FCurrentValue, FFutureValue).ToDouble();
    const double y = IsAccum() ? std::fabs((FFutureValue - FCurrentValue).ToDouble()) : 0;
    return Solve(
        precondition, [this](double v) { FDepValue = Currency(v); }, 2, x, y,
        u"Future Value is exceeded even without any additional deposits to the account.\rCalculation not "
        "available."_s,
        yFallsShort);
}

double TIntCalcClass::CalcDepositInc()
{
    const bool percent = FDepIncMethod == dtIncPercent;
    QString precondition;
    if (!percent && FDepIncMethod != dtIncDollar)
        precondition = u"Calculation of the increase value is not supported for this contribution increase method."_s;
    QString yFallsShort;
    if (IsAccum())
        yFallsShort = u"Future Value is too high even with the maximum increase of the deposit to the account.\r"
                      "Calculation not available."_s;
    else if (FIsLoan)
        yFallsShort = u"Future Value is exceeded even without any increase of the payments to the account.\r"
                      "Calculation not available."_s;
    else
        yFallsShort = u"Future Value is exceeded even with the maximum increase in distributions from the account.\r"
                      "Calculation not available."_s;
    return Solve(
        precondition, [this](double v) { FDepIncValue = v; }, percent ? 4 : 2, 0, percent ? 100 : 99999.99,
        u"Future Value is exceeded even without increasing the deposits to the account.\rCalculation not "
        "available."_s,
        yFallsShort);
}
