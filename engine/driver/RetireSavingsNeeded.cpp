// The savings that would close the gap of a projection, and the measures
// built on them: the present value of the shortfalls at retirement, the
// level savings per period that accumulate to it, the same sum needed today
// or at a later date, the percent of the income need that is funded, the
// retirement dates at which the plan is fully funded, and the household's
// current contributions.
//
// A case counts as funded when RetireSavingsNeeded, after recalculation, is
// not above 0. SavingsNeededPreTax and SavingsNeededAfterTax are -1 after
// every run, so a test on them would call every case funded.
#include "engine/driver/RetireSavingValues.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Clock.h"
#include "core/types/Currency.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/PreRetireROR.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/RetireCalcSettings.h"
#include "platform/trace/Trace.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace RetireSavingsNeeded {

// Money to whole cents, a half cent to the even cent, from the extended
// value.
Currency NeededCents(long double aValue)
{
    return CentRounding::RoundToCents(aValue);
}

TDateTime EndOfCurrentMonth()
{
    return LastDayOfMonthDate(Date());
}

// One contribution per savings period: aPerYear periods a year.
Currency Contribution(int aMethod, int aPeriods, Currency aMax, Currency aDollar, Currency aPayroll, double aPercent,
                      int aPerYear)
{
    if (aPeriods < 1 || aPerYear < 1)
        return Currency();
    switch (aMethod)
    {
    case radmPercentOfPay: {
        if (aPercent <= 0)
            return Currency();
        // The payroll is the pay of one paycheck.
        Currency x(aPayroll * aPercent * 0.01);
        if (aPeriods != aPerYear)
            x = Currency(static_cast<double>(aPeriods * x.ToExtended() / aPerYear));
        return NeededCents(x.ToExtended());
    }
    case radmDollar:
        if (aDollar == Currency() || aPeriods == aPerYear)
            return aDollar;
        return NeededCents(static_cast<long double>(aPeriods) * aDollar.ToExtended() / aPerYear);
    case radmMaximum: return NeededCents(aMax.ToExtended() / aPerYear);
    default: return Currency();
    }
}

}   // namespace RetireSavingsNeeded

using namespace RetireSavingsNeeded;

// ------------------------------------------------------ the shortfalls' value

namespace RetireSavingsNeeded {

// A row of no days has no growth factor (0): no time passes, nothing grows.
double MonthGrowth(const TRetireValuesTimePeriod& aMonth)
{
    const double rate = aMonth.MonthlyRate();
    return rate > 0 ? rate : 1.0;
}

}   // namespace RetireSavingsNeeded

void TRetireSavingValues::TShortfallDiscount::Grow(const TRetireValuesTimePeriod& aMonth)
{
    FDiscount *= MonthGrowth(aMonth);
}

Currency TRetireSavingValues::TShortfallDiscount::Needed(Currency aShortfall) const
{
    return NeededCents(aShortfall.ToExtended() / FDiscount);
}

Currency TRetireSavingValues::GetAddSavingsNeeded(bool aUpdateValues)
{
    TTraceMethod trace(QStringLiteral("GetAddSavingsNeeded"));
    TRetireValuesMonthlyMonies& months = *FMonthlyValues;

    int last = 0;
    for (int i = months.Count() - 1; i >= 1; --i)
        if (months.Items(i)->Shortfall() > Currency())
        {
            last = i;
            break;
        }
    if (last == 0)
        return Currency();

    months.SetRetireRate(FRetireROR);
    auto growth = [&](int aIndex) { return MonthGrowth(*months.Items(aIndex)); };

    std::vector<Currency> shortfalls(static_cast<std::size_t>(last) + 1);
    TShortfallDiscount discount;
    Currency result;
    for (int i = 1; i <= last; ++i)
    {
        discount.Grow(*months.Items(i));
        const Currency s = months.Items(i)->Shortfall();
        if (s > Currency())
        {
            shortfalls[static_cast<std::size_t>(i)] = s;
            result += discount.Needed(s);
        }
    }

    if (aUpdateValues)
    {
        months.Items(0)->SetNewSavingsBalance(result);
        months.Items(0)->SetNewSavingsIncome(Currency());
        Currency running = result;
        for (int i = 1; i <= last; ++i)
        {
            running = NeededCents(running.ToExtended() * growth(i));
            TRetireValuesTimePeriod* row = months.Items(i);
            row->SetNewSavingsBalance(running);
            row->SetNewSavingsIncome(shortfalls[static_cast<std::size_t>(i)]);
            running -= shortfalls[static_cast<std::size_t>(i)];
        }
    }
    return result;
}

namespace {

// The measure a tax method selects.
Currency SelectedMeasure(TRetireSavingValues& aValues, TRetireTaxSavingsMethod aTaxMethod)
{
    switch (aTaxMethod)
    {
    case rtsmPreTaxMoney: return aValues.SavingsNeededPreTax();
    case rtsmAfterTaxMoney: return aValues.SavingsNeededAfterTax();
    default: return aValues.RetireSavingsNeeded();
    }
}

}   // namespace

// ------------------------------------------------------------ level savings

Currency TRetireSavingValues::CalcMonthlySavingsNeeded(TClientSpouse aCS, TRetireTaxSavingsMethod aTaxMethod,
                                                       double aBracket, double aDelayYears)
{
    CheckDirty();
    Currency target;
    if (aBracket >= 0 && aTaxMethod != rtsmNoTaxes)
        target = GetAddSavingsNeeded(false);
    else
        target = SelectedMeasure(*this, aTaxMethod);

    TRetirePersonBase* person = FRetireCalcs->Persons(aCS);
    const bool perPaycheck = FSettings->AddSavingsFreq() == asfPrePaycheck;
    const int perYear = perPaycheck ? person->PayPerYear() : 12;
    // A delay that is not a number counts as none.
    const double delay = std::isfinite(aDelayYears) ? aDelayYears : 0;
    const double years = std::max(YearsUntilRetire() - delay, 0.0);
    const double payments = std::trunc(perYear * years);

    if (target <= Currency::FromRaw(100) || payments < 1)
        return target;

    Currency hi = NeededCents(target.ToExtended() / payments);
    Currency lo;

    const double raiseFactor = person->RaiseFactor();
    int raiseAt = -1;
    if (FIncreaseMonthlySavings)
    {
        if (perPaycheck || person->PayPerYear() == 12)
            raiseAt = person->RaiseCheckNo();
        else
            raiseAt =
                static_cast<int>(std::ceil(static_cast<double>(person->RaiseCheckNo()) / person->PayPerYear() * 12));
    }

    // The payment dates: from the start (today, or after the delay) to the
    // first retirement, aligned to the savings periods.
    TDateTime start = Date();
    if (delay > 0)
        start = IncMonth(start, static_cast<int>(std::ceil(delay * 12)));
    TDateTimeList dates;
    dates.GenerateDateList(perYear, start - 1, FRetireCalcs->RetireStartDate(), true);
    if (dates.Count() > 0)
        dates.Delete(0);

    // The growth into each date and whether the payment is raised there do
    // not depend on the payment: worked out once for the whole search.
    if (!FPreRetireRORs)
        FPreRetireRORs = std::make_shared<TPreRetireRORs>();
    const int count = dates.Count();
    std::vector<double> factors(static_cast<std::size_t>(count), 1.0);
    std::vector<char> raises(static_cast<std::size_t>(count), 0);
    for (int k = 0; k < count; ++k)
    {
        const TDateTimeClass* d = dates.Items(k);
        if (d->Days() > 0)
            factors[static_cast<std::size_t>(k)] =
                FPreRetireRORs->Find(d->LeapYear() ? 1 : 0, d->Days(), FPreRetireROR)->Factor();
        raises[static_cast<std::size_t>(k)] =
            k > 0 && raiseAt >= 0 && d->NumInYear() == raiseAt && person->AllowRaiseForYear(d->Year());
    }

    auto futureValue = [&](Currency aPayment) {
        Currency payment = aPayment;
        Currency balance;
        for (int k = 0; k < count; ++k)
        {
            if (raises[static_cast<std::size_t>(k)])
                payment = NeededCents(payment.ToExtended() * raiseFactor);
            balance = NeededCents(balance.ToExtended() * factors[static_cast<std::size_t>(k)]) + payment;
        }
        return balance;
    };

    const Currency closeEnough = Currency::FromRaw(110);   // 0.011
    do
    {
        const Currency mid = NeededCents((hi + lo).ToExtended() / 2);
        const Currency value = futureValue(mid);
        if (target > value)
            lo = mid;
        else if (target == value)
        {
            hi = mid;
            break;
        }
        else
            hi = mid;
    } while (hi - lo >= closeEnough);
    return hi;
}

Currency TRetireSavingValues::GetMonthlySavingsNeeded(TClientSpouse aCS, double aDelayYears)
{
    return CalcMonthlySavingsNeeded(aCS, rtsmNoTaxes, -1, aDelayYears);
}

// --------------------------------------------------------------- lump sums

Currency TRetireSavingValues::GetLumpSumSavingsNeeded(TRetireTaxSavingsMethod aTaxMethod, bool aAtRetire, int aYears)
{
    Currency value = SelectedMeasure(*this, aTaxMethod);
    // A date in the past is no date the money could be put aside at: a
    // negative number of years counts as today.
    const int years = std::max(aYears, 0);
    if (!aAtRetire && years > 0 && FRetireCalcs->GetYearsUntilFirstRetire() < years)
        aAtRetire = true;
    if (aAtRetire || value <= Currency())
        return value;

    const TDateTime target = IncMonth(Date(), years * 12);
    TDateTime d = FRetireCalcs->RetireStartDate();
    while (target < d)
    {
        const TDateTime prev = std::max(IncMonth(d + 1, -1) - 1, target);
        const int days = static_cast<int>(std::trunc(d)) - static_cast<int>(std::trunc(prev));
        const double factor = std::pow(DailyFactor(IsLeapYear(YearOf(d)) ? 1 : 0), days);
        if (factor != 0)
            value = NeededCents(value.ToExtended() / factor);
        d = prev;
    }
    return value;
}

// ------------------------------------------------------------ funding tests

namespace {

bool IsFunded(TRetireSavingValues& aValues)
{
    return aValues.RetireSavingsNeeded() <= Currency();
}

// What the projections of one percent-funded search have shown. The search
// moves the need's percent offset and asks whether the case is then funded;
// the larger the need, the more savings the case needs (the trials of many
// households show the answer turning once, from funded to not, as the need
// grows): one funded point says every smaller need is funded, one unfunded
// point that every larger one is not, so a step of the bisection whose
// answer is implied that way runs no projection. The savings an unfunded
// projection needs shrink about linearly toward the need where the case
// turns funded, so the two unfunded points nearest to it tell about where
// it lies (Guess). Should the projections ever show a larger need funded
// and a smaller one not (not Consistent), nothing is inferred and the
// search runs again step by step, every step its own projection (Infer
// off), with the projections already run remembered.
//
// The retirement-date search is not guided: moving the dates later does
// not always fund a case that an earlier date leaves short (a lump sum or
// a ten-year inherited account before or after the retirement), and its
// plain bisection's answer depends on the steps it takes.
class TFundingTrials
{
public:
    // aNeeded runs the projection at an offset and gives the savings it
    // needs.
    explicit TFundingTrials(std::function<Currency(double)> aNeeded) : FNeeded(std::move(aNeeded)) {}

    bool Infer() const { return FInfer; }
    void SetInfer(bool aValue) { FInfer = aValue; }

    // The offset's projection, run once.
    bool Funded(double aOffset)
    {
        for (const TTrial& t : FTrials)
            if (t.Offset == aOffset)
                return t.Funded;
        const Currency needed = FNeeded(aOffset);
        const bool funded = needed <= Currency();
        FTrials.push_back({aOffset, needed, funded});
        if (funded)
            FLargestFunded = FAnyFunded ? std::max(FLargestFunded, aOffset) : aOffset;
        else
            FSmallestUnfunded = FAnyUnfunded ? std::min(FSmallestUnfunded, aOffset) : aOffset;
        FAnyFunded = FAnyFunded || funded;
        FAnyUnfunded = FAnyUnfunded || !funded;
        return funded;
    }

    // The answer at aOffset when a projection run gives or implies it.
    std::optional<bool> Known(double aOffset) const
    {
        for (const TTrial& t : FTrials)
            if (t.Offset == aOffset)
                return t.Funded;
        if (!FInfer || !Consistent())
            return std::nullopt;
        if (FAnyFunded && aOffset <= FLargestFunded)
            return true;
        if (FAnyUnfunded && aOffset >= FSmallestUnfunded)
            return false;
        return std::nullopt;
    }

    bool Consistent() const { return !(FAnyFunded && FAnyUnfunded) || FLargestFunded < FSmallestUnfunded; }

    // About how much more the case needs for each point the offset grows,
    // while it is not funded: for the one-point guess.
    void SetNeededPerPoint(double aValue) { FNeededPerPoint = aValue; }

    // Where the line through the savings needed at the two smallest
    // unfunded offsets reaches zero, when they grow with the offset; with
    // one unfunded offset, where a line of the slope SetNeededPerPoint
    // gives through it does.
    std::optional<double> Guess() const
    {
        const TTrial* first = nullptr;
        const TTrial* second = nullptr;
        for (const TTrial& t : FTrials)
        {
            if (t.Funded)
                continue;
            if (!first || t.Offset < first->Offset)
            {
                second = first;
                first = &t;
            }
            else if (t.Offset > first->Offset && (!second || t.Offset < second->Offset))
                second = &t;
        }
        if (first && !second && FNeededPerPoint > 0)
            return first->Offset - first->Needed.ToDouble() / FNeededPerPoint;
        if (!first || !second || !(second->Needed > first->Needed))
            return std::nullopt;
        const double n1 = first->Needed.ToDouble();
        const double n2 = second->Needed.ToDouble();
        return first->Offset - (second->Offset - first->Offset) * n1 / (n2 - n1);
    }

private:
    struct TTrial
    {
        double Offset;
        Currency Needed;
        bool Funded;
    };
    std::function<Currency(double)> FNeeded;
    std::vector<TTrial> FTrials;
    bool FInfer = true;
    bool FAnyFunded = false;
    bool FAnyUnfunded = false;
    double FLargestFunded = 0;
    double FSmallestUnfunded = 0;
    double FNeededPerPoint = 0;
};

// About how much more a case short of money needs for each point of the
// need's percent offset: once the savings are spent, every dollar more of
// need is a dollar short, so the present value at retirement of the whole
// need (aMonths, projected at aOffset) over 100 + aOffset points.
double NeededPerOffsetPoint(const TRetireValuesMonthlyMonies& aMonths, double aRetireROR, double aOffset)
{
    if (100 + aOffset <= 0)
        return 0;
    const double yearly = 1 + aRetireROR / 100;
    long double discount = 1;
    long double value = 0;
    for (int i = 1; i < aMonths.Count(); ++i)
    {
        const TRetireValuesTimePeriod* row = aMonths.Items(i);
        if (row->Days() > 0)
            discount *= std::pow(yearly, row->Days() / (row->LeapYear() ? 366.0 : 365.0));
        value += row->TotalNeed().ToExtended() / discount;
    }
    return static_cast<double>(value / (100 + aOffset));
}

// The most guesses one pass of a search makes; each costs at most two
// projections.
constexpr int MaxFundingGuesses = 3;

// The bisection over the need's percent offset from the funded aLo to the
// unfunded aHi; aFunded(mid, lo, hi) answers each step. Gives the last lo
// and hi.
template <class Answer>
std::pair<double, double> BisectOffset(double aLo, double aHi, double aTolerance, const Answer& aFunded)
{
    while (aHi - aLo > aTolerance)
    {
        const double mid = (aLo + aHi) / 2;
        // Asked for more digits than a double holds: stop where the
        // interval cannot shrink any further.
        if (!(mid > aLo && mid < aHi))
            break;
        if (aFunded(mid, aLo, aHi))
            aLo = mid;
        else
            aHi = mid;
    }
    return {aLo, aHi};
}

// The search over the need's percent offset; the caller puts the offset
// back.
double SearchPercentFunded(TRetireSavingValues& aValues, TRetireNeedBase& aModel, double aStart, int aDigits)
{
    TFundingTrials trials([&](double aOffset) {
        aModel.SetPercentOffset(aOffset);
        return aValues.RetireSavingsNeeded();
    });
    trials.SetInfer(aValues.GuidedPercentFunded());

    const double tolerance = std::pow(10.0, -aDigits) * 0.9999999;
    // When a guess falls between the funded aLo and the unfunded aHi, the
    // search tries the two offsets its bisection from there would end
    // between were the guess right: if it was, they imply every step
    // between.
    int guesses = 0;
    auto tryGuess = [&](double aLo, double aHi) {
        if (!trials.Infer() || guesses >= MaxFundingGuesses)
            return;
        const std::optional<double> guess = trials.Guess();
        if (!guess || !(aLo < *guess && *guess < aHi))
            return;
        ++guesses;
        const double at = *guess;
        const auto [funded, unfunded] =
            BisectOffset(aLo, aHi, tolerance, [at](double aPoint, double, double) { return aPoint < at; });
        if (!trials.Known(funded))
            trials.Funded(funded);
        if (!trials.Known(unfunded))
            trials.Funded(unfunded);
    };
    // A step's answer, from the projections run or a projection of its own.
    auto step = [&](double aMid, double aLo, double aHi) {
        if (const std::optional<bool> known = trials.Known(aMid))
            return *known;
        tryGuess(aLo, aHi);
        if (const std::optional<bool> known = trials.Known(aMid))
            return *known;
        return trials.Funded(aMid);
    };

    // The search; run again, every step its own projection, when the
    // projections turn out not to bear the inferences.
    auto search = [&]() -> double {
        double lo = 0;
        double hi = 0;
        if (trials.Funded(aStart))
        {
            if (trials.Funded(200))
                return -2;
            lo = aStart;
            hi = 200;
        }
        else
        {
            // A guess that comes out funded tells that -90 is, too.
            tryGuess(-90, aStart);
            const std::optional<bool> low = trials.Known(-90);
            if (!(low ? *low : trials.Funded(-90)))
                return -1;
            lo = -90;
            hi = aStart;
        }
        return 100 + BisectOffset(lo, hi, tolerance, step).first;
    };
    trials.Funded(aStart);
    if (trials.Infer())
        trials.SetNeededPerPoint(NeededPerOffsetPoint(aValues.MonthlyValuesNoCalc(), aValues.RetireROR(), aStart));
    double answer = search();
    if (trials.Infer() && !trials.Consistent())
    {
        trials.SetInfer(false);
        answer = search();
    }
    return answer;
}

}   // namespace

double TRetireSavingValues::GetPercentOfIncomeFunded(int aDigits)
{
    TRetireNeedBase* model = FIncomeModels->ActiveModel();
    if (!model)
        return -1;   // no need model: nothing to fund

    const double start = model->PercentOffset();
    double result = 0;
    {
        const TSearchScope search(*this);
        // The offset goes back also when an exception passes; the values
        // then stay out of date and the next read recalculates.
        struct TRestoreOffset
        {
            TRetireNeedBase* Model;
            double Offset;
            ~TRestoreOffset() { Model->SetPercentOffset(Offset); }
        } restore{model, start};
        result = SearchPercentFunded(*this, *model, start, aDigits);
    }
    CheckDirty();
    return result;
}

void TRetireSavingValues::FullyFundedRetireDate(TDateTime& aClientDate, TDateTime& aSpouseDate)
{
    aClientDate = -1;
    aSpouseDate = -1;

    const TRetireCasePersonKind& kind = FRetireCalcs->PersonKind();
    struct TPersonStart
    {
        TRetirePersonBase* Person;
        TDateTime RetireDate;
        bool HasDBOption;
        int ActiveOptionIdx;
    };
    std::vector<TPersonStart> persons;
    for (int cs = csClient; cs <= FRetireCalcs->HighCS(); ++cs)
    {
        TRetirePersonBase* person = FRetireCalcs->Persons(cs);
        const bool db = kind.PensionActType(person) == 1;
        persons.push_back({person, person->RetireDate(), db, db ? kind.DBActiveOptionIdx(person) : -1});
    }

    const TSearchScope search(*this);
    // Only whether each trial is funded counts here, not by how much.
    const bool fundedOnly = FFundedOnly;
    FFundedOnly = FStopUnfundedTrials;
    const auto restoreFundedOnly = qScopeGuard([this, fundedOnly] { FFundedOnly = fundedOnly; });
    // Every date and option goes back, also when an exception passes.
    struct TRestore
    {
        const TRetireCasePersonKind& Kind;
        std::vector<TPersonStart>& Persons;
        ~TRestore()
        {
            for (const TPersonStart& p : Persons)
            {
                p.Person->SetRetireDate(p.RetireDate);
                if (p.HasDBOption)
                    Kind.SetDBActiveOptionIdx(p.Person, p.ActiveOptionIdx);
            }
        }
    } restore{kind, persons};

    const TDateTime endOfMonth = EndOfCurrentMonth();
    auto shift = [&](int aMonths) {
        for (const TPersonStart& p : persons)
            p.Person->SetRetireDate(std::max(IncMonth(p.RetireDate + 1, aMonths) - 1, endOfMonth));
    };
    // Moving a retirement date puts the values out of date: reading the
    // savings needed projects again.
    auto funded = [&]() { return IsFunded(*this); };
    auto bisect = [&](int aBad, int aGood) {
        while (aGood - aBad > 1)
        {
            const int mid = (aGood + aBad) / 2;   // toward zero
            shift(mid);
            if (funded())
                aGood = mid;
            else
                aBad = mid;
        }
        return aGood;
    };

    int answer = 0;
    if (funded())
    {
        // No earlier than the end of this month, nor before the month a
        // person turns 40.
        TDateTime earliest = endOfMonth;
        for (const TPersonStart& p : persons)
            if (p.Person->CurrentAge() < 40)
                earliest = std::max(
                    earliest, LastDayOfMonthDate(EncodeDate(p.Person->BirthYear() + 40, p.Person->BirthMonth(), 1)));
        // The months from the client's date to the earliest one (negative
        // when the earliest date comes first).
        const int m = CountMonthsBetweenDates(persons.front().RetireDate, earliest);
        shift(m);
        answer = funded() ? m : bisect(m, 0);
    }
    else
    {
        // No later than the month before each person's 86th birthday month.
        int m = 9999;
        for (const TPersonStart& p : persons)
        {
            const TDateTime at86 = EncodeDate(p.Person->BirthYear() + 86, p.Person->BirthMonth(), 1) - 1;
            m = std::min(m, CountMonthsBetweenDates(p.RetireDate, at86));
        }
        shift(m);
        if (!funded())
        {
            aClientDate = -2;
            aSpouseDate = -2;
            return;
        }
        answer = bisect(0, m);
    }

    aClientDate = IncMonth(persons.front().RetireDate + 1, answer) - 1;
    if (persons.size() > 1)
        aSpouseDate = IncMonth(persons[1].RetireDate + 1, answer) - 1;
}

// ------------------------------------------------- current contributions

Currency TRetireSavingValues::CurrRetireSavings()
{
    const bool perPaycheck = FSettings->AddSavingsFreq() == asfPrePaycheck;
    TRetirePersonBase* client = FRetireCalcs->Client();
    const int perYear = perPaycheck ? client->PayPerYear() : 12;

    Currency result;
    for (int i = 0; i < FAccounts->Count(); ++i)
    {
        TRetireAccount* act = FAccounts->Items(i);
        if (!act->GetActive())
            continue;
        TRetirePersonBase* person = act->Person();
        const int payPerYear = person ? person->PayPerYear() : 0;
        const Currency payroll = person ? person->PayrollIncome() : Currency();
        if (act->IsTSPBaseAccount() || act->IsDCRothAccount() || act->IsDCAccount())
        {
            if (auto* cash = dynamic_cast<ICashAccount*>(act))
                result += Contribution(cash->GetContribMethod(), payPerYear, act->CurrAnnualEEMaxContrib(),
                                       cash->GetElectiveDollar(), payroll, cash->GetElectivePercent(), perYear);
        }
        else if (auto* savings = dynamic_cast<TSavingsAct*>(act))
        {
            // A deposit by the dollar runs on the account's own schedule;
            // without one of its own it follows the paychecks, as the
            // accumulation does.
            int periods = payPerYear;
            if (savings->DepType() != radmPercentOfPay && savings->DepPerYear() > 0)
                periods = savings->DepPerYear();
            result += Contribution(savings->DepType(), periods, act->CurrAnnualEEMaxContrib(), savings->DepDollar(),
                                   payroll, savings->DepPercent(), perYear);
        }
    }
    return result;
}
