/*
 * Projects a year-by-year schedule of balances from a starting value, periodic deposits or
 * withdrawals, a rate and yearly fees, and can search for the withdrawal that leaves a wanted
 * final value. Calculate drives it: it clears the rows, runs the search if one is asked for, then
 * projects once more to fill the rows. Trial and final projections share ProjectYears, which
 * overwrites the future value on every run, so the run that writes rows has to come last.
 * FutureValue and NumYears recalculate first when FDirty is set.
 */
#include "calculators/InterestCalcHypothetical.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/rules/LifeExpectancy.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {
// The scenario: always 0% gross less a 2% yearly charge.
constexpr double ScenarioRate = 0;
constexpr double ScenarioFeePercent = 2;
// At most this many midpoints after the first.
constexpr int HypotheticalMaxSearchCount = 500;

bool Differs(double a, double b, double aThreshold)
{
    // A gap equal to the threshold already counts as a change. With 0.01, going from 100 to
    // 100.004 is no change, while going to 100.02 is one.
    return std::fabs(a - b) >= aThreshold;
}
}   // namespace

const TFields<TReturnYear>& TReturnYear::Fields()
{
    using F = TFieldRow<TReturnYear>;
    using Y = TReturnYear;
    const QString money = u"$,0.00;($,0.00)"_s;
    // Static, so the table is built once, on the first call, and later calls share it.
    static const TFields<TReturnYear> fields{
        F{u"Year"_s, &Y::Year, nullptr, u"Year #"_s},
        F{u"Age"_s, &Y::Age, nullptr, u"Age"_s, u",0.00"_s},
        F{u"AnnualDep"_s, &Y::AnnualDep, nullptr, u"Annual Contributions"_s, money},
        F{u"IntRate"_s, &Y::IntRate, nullptr, u"Interest Rate"_s, u",0.00%"_s},
        F{u"FeePercent"_s, &Y::FeePercent, nullptr, u"Percent"_s, u",0.00%"_s},
        F{u"FeeAmount"_s, &Y::FeeAmount, nullptr, u"Amount"_s, money},
        F{u"EOYValue"_s, &Y::EOYValue, nullptr, u"EOY Value"_s, money},
    };
    return fields;
}

// ---------------------------------------------------------------- updates

void THypotheticalReturnClass::EndUpdate()
{
    // Only the outermost EndUpdate recalculates, and one without an open update is ignored. The
    // counter is already 0 when Calculate runs, so the update check there does not hold it back.
    if (FUpdating > 0 && --FUpdating == 0)
        Calculate();
}

void THypotheticalReturnClass::Changed()
{
    Calculate(false);
}

double THypotheticalReturnClass::FutureValue()
{
    // Forced, so a caller gets a current figure even inside an open update; OnCalculated is not
    // called in that case.
    if (FDirty)
        Calculate(true);
    return FFutureValue;
}

int THypotheticalReturnClass::NumYears()
{
    if (FDirty)
        Calculate(true);
    // Counts the projected rows, not the years entered: a withdrawal case that runs out of money
    // has fewer.
    return static_cast<int>(FYearLst.size());
}

void THypotheticalReturnClass::SetNumYears(double aValue)
{
    Store(FNumYears, aValue, Differs(FNumYears, aValue, 0.0001));
}

void THypotheticalReturnClass::SetStartingAge(double aValue)
{
    Store(FStartingAge, aValue, Differs(FStartingAge, aValue, 0.01));
}

void THypotheticalReturnClass::SetAnnualPercentIncInDep(double aValue)
{
    Store(FAnnualPercentIncInDep, aValue, Differs(FAnnualPercentIncInDep, aValue, 0.0001));
}

void THypotheticalReturnClass::SetAnnualDollarIncInDep(double aValue)
{
    Store(FAnnualDollarIncInDep, aValue, FAnnualDollarIncInDep != aValue);
}

void THypotheticalReturnClass::SetStartingValue(double aValue)
{
    Store(FStartingValue, aValue, Differs(FStartingValue, aValue, 0.01));
}

void THypotheticalReturnClass::SetDepPerYear(int aValue)
{
    Store(FDepPerYear, aValue, FDepPerYear != aValue);
}

void THypotheticalReturnClass::SetDepOccur(TDepositsOccur aValue)
{
    Store(FDepOccur, aValue, FDepOccur != aValue);
}

void THypotheticalReturnClass::SetCalcType(THypotheticalCalcType aValue)
{
    Store(FCalcType, aValue, FCalcType != aValue);
}

void THypotheticalReturnClass::SetDeposit(double aValue)
{
    Store(FDeposit, aValue, Differs(FDeposit, aValue, 0.01));
}

void THypotheticalReturnClass::SetAnnualFeeDollar(double aValue)
{
    Store(FAnnualFeeDollar, aValue, Differs(FAnnualFeeDollar, aValue, 0.01));
}

void THypotheticalReturnClass::SetAllowDepInc(bool aValue)
{
    Store(FAllowDepInc, aValue, FAllowDepInc != aValue);
}

void THypotheticalReturnClass::SetCalcDeposit(bool aValue)
{
    Store(FCalcDeposit, aValue, FCalcDeposit != aValue);
}

void THypotheticalReturnClass::SetEOYDeposit(double aValue)
{
    Store(FEOYDeposit, aValue, DoubleValuesDiffer(FEOYDeposit, aValue));
}

void THypotheticalReturnClass::SetEOYDepositInc(double aValue)
{
    Store(FEOYDepositInc, aValue, DoubleValuesDiffer(FEOYDepositInc, aValue));
}

void THypotheticalReturnClass::SetRate(double aValue)
{
    // Any other rate stores the scenario's.
    Store(FRate, ScenarioRate, Differs(FRate, aValue, 0.0001));
}

void THypotheticalReturnClass::SetAnnualFeePercent(double aValue)
{
    // The value passed in only decides whether there is a change. With 2 stored, passing 1.5
    // differs by 0.5 and stores 2 again.
    Store(FAnnualFeePercent, ScenarioFeePercent, Differs(FAnnualFeePercent, aValue, 0.0001));
}

void THypotheticalReturnClass::SetDesiredFinalValue(double aValue)
{
    // Only a searched deposit depends on it.
    if (Differs(FDesiredFinalValue, aValue, 0.01))
    {
        FDesiredFinalValue = aValue;
        if (FCalcDeposit)
            Changed();
    }
}

// ---------------------------------------------------------------- calculation

void THypotheticalReturnClass::Calculate(bool aForce)
{
    if (!aForce && FUpdating >= 1)
        return;
    // -1 means no extra yearly deposit and lets ProjectYears work out a whole year in one call.
    int eoyPeriod = -1;
    if (FEOYDeposit > 0)
    {
        const double daysLeft = EndOfThisYearDate() - Date() + 1;
        // Rounded up to the period that today falls in, counted back from the year's end: 100 days
        // left of 365 with 12 periods gives 3.29, so period 4.
        eoyPeriod = static_cast<int>(std::ceil(daysLeft * std::max(FDepPerYear, 1) / DaysInCurrentYear()));
    }
    FYearLst.clear();
    if (FNumYears > 0 && FDepPerYear > 0 && FCalcDeposit)
        SearchDeposit(eoyPeriod);
    ProjectYears(true, FDeposit, eoyPeriod);
    FDirty = false;
    if (FUpdating == 0 && OnCalculated)
        OnCalculated();
}

void THypotheticalReturnClass::SearchDeposit(int aEOYPeriod)
{
    // The search relies on a larger amount leaving a smaller balance, which holds for withdrawals
    // only. The exception leaves the rows cleared and FDirty as it was.
    if (FCalcType != hctPresentValue)
        throw Exception(
            u"Unable to calculate deposit value for future value hypothetical calculator. Feature not implemented."_s);
    double low = 0;
    ProjectYears(false, low, aEOYPeriod);
    // The upper bound spreads the starting value, grown for the whole term, over all periods:
    // 100,000 at 0% for 10 years of 12 periods gives 833.33. Calculate has checked that both
    // divisors are above 0.
    double high = std::pow(1 + FRate / 100, FNumYears) * FStartingValue / (FDepPerYear * FNumYears);
    ProjectYears(false, high, aEOYPeriod);
    int count = 0;
    do
    {
        ++count;
        const double mid = (high + low) / 2;
        const double reached = ProjectYears(false, mid, aEOYPeriod);
        // Too little left means the withdrawal was too large, so the upper bound comes down.
        if (FDesiredFinalValue > reached)
            high = mid;
        else if (FDesiredFinalValue == reached)
        {
            low = mid;
            break;
        }
        else
            low = mid;
    } while (high - low >= 1 && count <= HypotheticalMaxSearchCount);
    // The low end is either 0 or a midpoint that left at least the target, so the answer errs
    // towards the smaller withdrawal, by less than 1 once the bounds have closed.
    FDeposit = low;
}

double THypotheticalReturnClass::ProjectYears(bool aWithRows, double aDeposit, int aEOYPeriod)
{
    double age = FStartingAge;
    const double growth = FAllowDepInc ? 1 + FAnnualPercentIncInDep / 100 : 1;
    double extra = FEOYDeposit;
    double balance = FStartingValue;
    const double feeShare = FAnnualFeePercent / 100;
    const double rate = DeannualizeRate(FDepPerYear, FRate);
    const bool withdrawals = FCalcType == hctPresentValue;
    double deposit = FDepPerYear >= 1 ? aDeposit : 0;
    if (withdrawals)
        deposit = -deposit;
    // Part years are dropped, so 10.75 runs 10 years. The cap also keeps the cast within the range
    // of int.
    const int years = FNumYears > 0 ? static_cast<int>(std::trunc(std::min(FNumYears, 1000.0))) : 0;
    for (int y = 1; y <= years; ++y)
    {
        age += 1;
        if (aEOYPeriod < 0)
            balance = static_cast<double>(-CalcFutureValue(rate, FDepPerYear, deposit, balance, 0));
        else
            for (int p = 1; p <= FDepPerYear; ++p)
            {
                // Interest comes before the deposit, so a deposit earns nothing in its own period.
                balance = balance * (1 + rate) + deposit;
                if (p == aEOYPeriod)
                {
                    balance += extra;
                    // Raised only after it is added, so the first year takes the amount as
                    // entered.
                    extra = RoundMoney(extra * (1 + FEOYDepositInc / 100));
                }
            }
        balance = RoundMoney(balance);
        // An overdrawn balance bears no percent fee, though the dollar fee still applies. At 0%,
        // 10,000 less 12 withdrawals of 100 is 8,800; a 2% fee of 176 leaves 8,624.
        double fee = std::max(balance * feeShare, 0.0);
        fee = RoundMoney(fee) + FAnnualFeeDollar;
        balance -= fee;
        const double yearly = std::fabs(FDepPerYear * deposit);
        if (aWithRows)
        {
            FYearLst.emplace_back(y, age, yearly, FRate, FAnnualFeePercent, fee, balance);
            // The overdrawn year stays as the last row. Trials run on to the full term, so the
            // search compares balances of the same year.
            if (withdrawals && balance < 0)
                break;
        }
        deposit *= growth;
        // Withdrawals are negative here, so the dollar step is subtracted to enlarge them: -1,000
        // with 5% and 50 becomes -1,050, then -1,100.
        if (FAllowDepInc)
            deposit += withdrawals ? -FAnnualDollarIncInDep : FAnnualDollarIncInDep;
    }
    FFutureValue = aWithRows && !FYearLst.empty() ? FYearLst.back().EOYValue() : balance;
    return FFutureValue;
}
