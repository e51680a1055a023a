#include "engine/accounts/RetireAccount.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/rules/FieldAccess.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/RMDCalc.h"
#include "engine/rules/RetireActMsgs.h"
#include "engine/rules/RetireCalcSettings.h"
#include "platform/script/StdLibraries.h"
#include "platform/script/ScriptObjects.h"
#include "platform/trace/Trace.h"

#include <QScopeGuard>
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

namespace RetireAccount {
Currency AccountRound2(long double aValue)
{
    return CentRounding::RoundToCents(aValue);
}

// Format's "%m": dollars with thousands separators and cents.
QString Money(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 2);
}
}   // namespace RetireAccount

using RetireAccount::AccountRound2;
using RetireAccount::Money;

// ----------------------------------------------------------- prompt captions

QString TDistStartMethodPrompt::Prompt(TSavingsDistStartMethods aStartMethod, bool aAssignDefault,
                                       const QString& aCaption)
{
    switch (aStartMethod)
    {
    case sdsmDate: return QStringLiteral("Start Date");
    case sdsmOwnersAge: return QStringLiteral("Owner's Age");
    case sdsmYearsAfterRetirement: return QStringLiteral("Years After Retirement");
    default: return aAssignDefault ? QStringLiteral("Start Date") : aCaption;
    }
}

// ------------------------------------------------------------ TRetireAccount

namespace {

// The accounts' record keys: the lowest free number first. Accounts are
// made and freed on any thread (several households may be projected at
// once), so the numbers are handed out under a lock.
class TAccountRecordKeys
{
public:
    int Take()
    {
        std::lock_guard<std::mutex> lock(FLock);
        if (FFree.empty())
            return FNext++;
        std::pop_heap(FFree.begin(), FFree.end(), std::greater<>());
        const int key = FFree.back();
        FFree.pop_back();
        return key;
    }
    void Give(int aKey)
    {
        std::lock_guard<std::mutex> lock(FLock);
        FFree.push_back(aKey);
        std::push_heap(FFree.begin(), FFree.end(), std::greater<>());
    }

private:
    std::mutex FLock;
    std::vector<int> FFree;   // a heap, the lowest on top
    int FNext = 0;
};

TAccountRecordKeys& AccountRecordKeys()
{
    // Never freed: accounts of static objects may end after any static here.
    static TAccountRecordKeys* keys = new TAccountRecordKeys;
    return *keys;
}

}   // namespace

TRetireAccount::TRetireAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson)
    : FRecordKey(AccountRecordKeys().Take())
{
    FActID = -1;
    FPerson = aPerson;
    if (aPerson)
        aPerson->Accounts().AddAct(this);
    FMonthlyValues = std::make_unique<TActRetireMonths>(this, MakeNotifyEvent(this, &TRetireAccount::MonthsCleared));
    FPreRetireValues = std::make_unique<TPreRetireValues>(aActMgr);
    FRMDCalc = std::make_unique<TRMDCalcClass>();
    FNotes = std::make_unique<script::TStringList>();
    FActMgr = aActMgr;
    if (aActMgr)
        aActMgr->RegisterAct(this);
    FContribInfo = std::make_unique<TAnnualContribInfo>(TNotifyEvent(
        this, [this](void*) { Changed(); }, "TRetireAccount::ContribInfoChanged"));
    FErrors = std::make_unique<TRetireActMsgs>();
}

TRetireAccount::~TRetireAccount()
{
    // As for persons: no handle outlives the account, nor is taken over by
    // an object later made at its address.
    script::ScriptObjects::Unregister(this);
    // The derived parts are gone by now, so the class's own name can no
    // longer be asked; the trace names the base.
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("ClassName"), QStringLiteral("TRetireAccount"));
    if (FActMgr)
        FActMgr->UnregisterAct(this);
    FErrors.reset();
    FContribInfo.reset();
    FRMDCalc.reset();
    FPreRetireValues.reset();
    FMonthlyValues.reset();
    if (FPerson)
        FPerson->RemoveAct(this);
    AccountRecordKeys().Give(FRecordKey);
}

void TRetireAccount::Assign(const TRetireAccount& aSource)
{
    if (&aSource == this)
        return;
    FDirty = aSource.FDirty;
    FActID = aSource.FActID;
    FSortOrder = aSource.FSortOrder;
    FTaxTransferStartAge = aSource.FTaxTransferStartAge;
    FTaxTransferPreTransIncrease = aSource.FTaxTransferPreTransIncrease;
    FTaxTransferYears = aSource.FTaxTransferYears;
    FTaxTransferTransIncrease = aSource.FTaxTransferTransIncrease;
    FTaxTransferBracket = aSource.FTaxTransferBracket;
    FTaxTransferDollar = aSource.FTaxTransferDollar;
    FTaxTransferMethod = aSource.FTaxTransferMethod;
    FHasTaxTransfer = aSource.FHasTaxTransfer;
    FTaxTransferTargetInternalName = aSource.FTaxTransferTargetInternalName;
    F_TaxTransferStartDate = aSource.F_TaxTransferStartDate;
    F_TaxTransferStartYears = aSource.F_TaxTransferStartYears;
    FTaxTransferDisabled = aSource.FTaxTransferDisabled;
    FNotes->Items = aSource.FNotes->Items;
    FTag = aSource.FTag;
    FPaycheckActType = aSource.FPaycheckActType;
    FFootnote = aSource.FFootnote;
    FDistStartDate = aSource.FDistStartDate;
    FName = aSource.FName;
    FContribInfo->Assign(*aSource.FContribInfo);
    FErrors->Assign(*aSource.FErrors);
    FRetireDateAtCalc = aSource.FRetireDateAtCalc;
}

bool TRetireAccount::GetAllowEEContrib()
{
    return FContribInfo->AllowEEContrib();
}

bool TRetireAccount::GetAllowERContrib()
{
    return FContribInfo->AllowERContrib();
}

void TRetireAccount::CalculateDone()
{
    FDirty = false;
}

bool TRetireAccount::GetUsesPerson(TClientSpouse aClientSpouse)
{
    return FPerson && FPerson->ClientSpouse() == aClientSpouse;
}

QString TRetireAccount::GetPersonSuffix()
{
    if (!FPerson)
        return QString();
    const bool hasSpouse = FActMgr ? FActMgr->HasSpouse() : FPerson->HasSpouse();
    return hasSpouse ? QStringLiteral(" (%1)").arg(FPerson->FirstName()) : QString();
}

TDateTime TRetireAccount::GetDistStartDate()
{
    if (FDirty)
        Calculate();
    return FDistStartDate;
}

bool TRetireAccount::GetIndexContribLimits()
{
    return FActMgr && FActMgr->Settings().IndexContribLimits();
}

bool TRetireAccount::GetIndexERContribLimits()
{
    return FActMgr && FActMgr->Settings().IndexContribLimits();
}

void TRetireAccount::Calculate()
{
    FPreRetireValues->Clear();
    FNotes->Items.clear();
    FTaxTransferDisabled = false;
    FErrors->Clear();
    FContribInfo->SetIndexContribLimits(GetIndexContribLimits());
    FContribInfo->SetIndexERContribLimits(GetIndexERContribLimits());
}

void TRetireAccount::MakeTaxTransferDeposit(TDateTime /*aDate*/, Currency /*aAfterTaxValue*/)
{
    throw Exception(QStringLiteral("MakeTaxTransferDeposit not accessible."));
}

void TRetireAccount::DepositExcessFunds(TDateTime /*aDate*/, Currency /*aFunds*/)
{
    throw Exception(ClassName() +
                    QStringLiteral(" does not support depositing excess funds. Unable to process request."));
}

void TRetireAccount::ResetRequests()
{
    FMonthlyValues->Clear();
    FDirty = true;
}

void TRetireAccount::Changed()
{
    FDirty = true;
    FMonthlyValues->Clear();
    if (FActMgr)
        FActMgr->ActChanged();
    if (FPerson && FPerson->OnAccountChanged().Assigned())
        FPerson->OnAccountChanged()(FPerson);
}

void TRetireAccount::Invalidate()
{
    FDirty = true;
    FMonthlyValues->Clear();
    FPreRetireValues->Clear();
}

void TRetireAccount::DepositTransfer(TRetireActTx& /*aTx*/, TRetireActTxs& /*aTxs*/, TDateTime /*aDate*/)
{
    throw Exception(QStringLiteral("Account type") + ClassName() +
                    QStringLiteral(" does not handle deposit transfers"));
}

TDateTime TRetireAccount::GetDistRequestStartDate()
{
    if (FDirty)
        Calculate();
    return FRetireDateAtCalc;
}

bool TRetireAccount::HasIncome()
{
    for (const TActRetireMonth* month : *FMonthlyValues)
        if (month->TotalDist() > Currency())
            return true;
    return false;
}

QString TRetireAccount::InternalName()
{
    const bool spouses = FPerson && FPerson->ClientSpouse() == csSpouse;
    return QStringLiteral("%1_%2%3").arg(ClassName()).arg(GetActID()).arg(spouses ? QStringLiteral("S") : QString());
}

Currency TRetireAccount::GetBalanceForDate(bool aRetireFirst, TDateTime aDate)
{
    // Each list is asked only when its answer counts: the withdrawal loop
    // asks every account every month, and the list it does not need is
    // cold by then.
    const TActRetireMonths& months = *FMonthlyValues;
    auto monthsAnswer = [&] { return months.Count() > 0 && months.First()->Date() <= aDate; };
    auto itemizedAnswer = [&] {
        const TPreRetireBalances& itemized = FPreRetireValues->ItemizedValues();
        return itemized.Count() > 0 && itemized.First()->Date() <= aDate && aDate <= itemized.Last()->Date();
    };
    if (aRetireFirst)
    {
        if (monthsAnswer())
            return months.BalanceForDate(aDate);
        if (itemizedAnswer())
            return FPreRetireValues->ItemizedValues().BalanceForDate(aDate);
    }
    else
    {
        if (itemizedAnswer())
            return FPreRetireValues->ItemizedValues().BalanceForDate(aDate);
        if (monthsAnswer())
            return months.BalanceForDate(aDate);
    }
    return Currency();
}

TDateTime TRetireAccount::DistStartDateForMethod(TSavingsDistStartMethods aMethod, double aValue)
{
    if (!FPerson)
        return 0;
    return DistStartDateFor(aMethod, aValue, FPerson->RetireDate(), FPerson->DOB());
}

TDateTime TRetireAccount::DistStartDateFor(TSavingsDistStartMethods aMethod, double aValue, TDateTime aRetireDate,
                                           TDateTime aDOB)
{
    try
    {
        TDateTime start = aRetireDate;
        switch (aMethod)
        {
        case sdsmDate: start = std::trunc(aValue); break;
        case sdsmOwnersAge: start = std::trunc(IncDateByYears(aDOB, aValue)); break;
        case sdsmYearsAfterRetirement: start = std::trunc(IncDateByYears(aRetireDate, aValue)); break;
        case sdsm59Half: start = EncodeDate(YearOf(aDOB) + 59 + (MonthOf(aDOB) > 6 ? 1 : 0), 1, 31); break;
        default: break;
        }
        start = LastDayOfMonthInt(start);
        // Distributions never start before retirement.
        return std::max(aRetireDate, start);
    }
    catch (const std::exception&)
    {
        return aRetireDate;
    }
}

namespace RetireAccount {

// One step of an amortized payment's schedule: the month end (the first
// step is the start date itself), its growth over the days since the step
// before, and whether the payment rises before it is paid or the yearly fee
// comes off after it.
struct TAmortizedStep
{
    long double Growth;
    bool Raise;
    bool Fee;
};

// A step's date, its days since the step before, whether its year is a
// leap year (which daily rate it is asked with) and the rate it got.
struct TAmortizedStepDate
{
    TDateTime Date;
    int Days;
    bool Leap;
    double Rate;
};

inline bool SameBits(double a, double b)
{
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The largest error one rounding to cents makes, with room for the
// extended-precision products before it.
constexpr long double RoundingError = 0.005L + 1e-9L;

bool operator==(const TAmortizedStep& a, const TAmortizedStep& b)
{
    return a.Growth == b.Growth && a.Raise == b.Raise && a.Fee == b.Fee;
}

}   // namespace RetireAccount

using RetireAccount::RoundingError;
using RetireAccount::SameBits;
using RetireAccount::TAmortizedStep;
using RetireAccount::TAmortizedStepDate;

// Everything the payment search works from: the schedule (each step's
// growth and flags) with the factors applied along it and the weights
// worked out from them, which no balance changes; and the last payment
// with the amounts it came from. The same inputs give the same payment.
struct TRetireAccount::TAmortizedPaymentMemo
{
    std::vector<TAmortizedStep> Steps;
    bool UseCOLA = false;
    long double COLAFactor = 1;
    Currency FeePercent;
    bool FirstStepPays = false;

    // The steps' dates and the rates their growths came from, for the
    // dates' inputs below: the same inputs lay out the same dates, and a
    // step whose rate comes back with the same bits keeps its growth.
    std::vector<TAmortizedStepDate> Dates;
    bool HasDates = false;
    TDateTime StartDate = 0;
    TDateTime Start = 0;
    TDateTime LifeExpectDate = 0;
    int RaiseMonth = 0;
    // A call inside another on the same account (through GetRateForDate)
    // works on a memo of its own.
    bool InUse = false;

    // From the schedule (see CalcAmortizedPayment).
    std::vector<long double> SegmentWeights;
    long double BalanceWeight = 1;
    long double ErrorBound = 0;
    long double RaisedWeight = 0;
    long double RaiseBound = 0;

    bool HasPayment = false;
    Currency EndBalance;
    double ROR = 0;
    Currency Balance;
    Currency Payment;

    bool SameSchedule(const std::vector<TAmortizedStep>& aSteps, bool aUseCOLA, long double aCOLAFactor,
                      Currency aFeePercent, bool aFirstStepPays) const
    {
        return SameFlags(aUseCOLA, aCOLAFactor, aFeePercent, aFirstStepPays) && Steps == aSteps;
    }
    bool SameFlags(bool aUseCOLA, long double aCOLAFactor, Currency aFeePercent, bool aFirstStepPays) const
    {
        return UseCOLA == aUseCOLA && COLAFactor == aCOLAFactor && FeePercent == aFeePercent &&
               FirstStepPays == aFirstStepPays;
    }
    bool SameDates(TDateTime aStartDate, TDateTime aStart, TDateTime aLifeExpectDate, int aRaiseMonth) const
    {
        return HasDates && SameBits(StartDate, aStartDate) && SameBits(Start, aStart) &&
               SameBits(LifeExpectDate, aLifeExpectDate) && RaiseMonth == aRaiseMonth;
    }
    bool SamePayment(Currency aEndBalance, double aROR, Currency aBalance) const
    {
        return HasPayment && EndBalance == aEndBalance && ROR == aROR && Balance == aBalance;
    }
};

Currency TRetireAccount::CalcAmortizedPayment(bool aUseCOLA, TDateTime aStartDate, Currency aFeePercent,
                                              Currency aEndBalance, double aROR, Currency aBalance)
{
    TTraceMethod trace(QStringLiteral("CalcAmortizedPayment"));
    // The payment runs to the owner's life expectancy; without an owner
    // there is none.
    if (!FPerson)
        return Currency();

    const bool hasFee = aFeePercent > Currency();
    const long double feeFactor = 1.0L - aFeePercent.ToExtended() / 100.0L;
    const TDateTime retireDate = FPerson->RetireDate();
    const TDateTime lifeExpectDate = FPerson->RetireLifeExpectDate();
    const TDateTime start = retireDate < aStartDate ? aStartDate : retireDate;
    if (start >= lifeExpectDate || aBalance <= Currency(1))
        return Currency();
    if (aBalance - aEndBalance < Currency(1) && aROR < 0.00001)
        return Currency();

    // The daily rates of the last rate of return asked for: the next
    // account or the next run asks with the same one.
    struct TDailyRates
    {
        double ROR = 0;
        long double Rate365 = 0;
        long double Rate366 = 0;
        bool Known = false;
    };
    thread_local TDailyRates lastRates;
    if (!lastRates.Known || lastRates.ROR != aROR)
        lastRates = {aROR, std::pow(1.0L + aROR / 100.0L, 1.0L / 365) - 1,
                     std::pow(1.0L + aROR / 100.0L, 1.0L / 366) - 1, true};
    const long double dailyRate365 = lastRates.Rate365;
    const long double dailyRate366 = lastRates.Rate366;
    const long double colaFactor = aUseCOLA ? 1.0L + FPerson->RetireCOLA() / 100.0L : 1.0L;
    const bool firstStepPays = !(retireDate >= start);
    const int raiseMonth = FPerson->RetireRaiseMonth();

    // The months have four lengths and the year two: the same few powers
    // come back every month, and in the next call with the same rates. A
    // power depends on its rate and days alone; a handful is kept.
    struct TPower
    {
        double Rate;
        int Days;
        long double Value;
    };
    thread_local std::vector<TPower> powers;
    // The daily rates as the accounts are asked with them, converted once
    // for the whole schedule rather than at every step.
    const double askedRate365 = static_cast<double>(dailyRate365);
    const double askedRate366 = static_cast<double>(dailyRate366);
    auto rateFor = [&](TDateTime aDate, bool aLeap) {
        return GetRateForDate(0, aLeap ? askedRate366 : askedRate365, aDate);
    };
    auto growthOf = [&](double aRate, int aDays) {
        for (const TPower& p : powers)
            if (p.Days == aDays && p.Rate == aRate)
                return p.Value;
        const long double value = std::pow(1.0L + aRate, aDays);
        if (powers.size() >= 64)
            powers.clear();
        powers.push_back({aRate, aDays, value});
        return value;
    };

    if (!FAmortizedPaymentMemo)
        FAmortizedPaymentMemo = std::make_unique<TAmortizedPaymentMemo>();
    TAmortizedPaymentMemo nestedMemo;
    TAmortizedPaymentMemo& memo = FAmortizedPaymentMemo->InUse ? nestedMemo : *FAmortizedPaymentMemo;
    memo.InUse = true;
    const auto releaseMemo = qScopeGuard([&memo] { memo.InUse = false; });

    bool sameSchedule = false;
    if (memo.SameDates(aStartDate, start, lifeExpectDate, raiseMonth))
    {
        // The last call's dates: every step's rate is asked again, as the
        // rate can change with anything in the account, and only a step
        // whose rate changed has its growth worked out anew. Left half
        // done by a throw, the schedule is forgotten.
        bool changed = false;
        bool done = false;
        const auto forgetUnlessDone = qScopeGuard([&memo, &done] {
            if (done)
                return;
            memo.HasDates = false;
            memo.Dates.clear();
            memo.Steps.clear();
            memo.HasPayment = false;
        });
        for (std::size_t i = 0; i < memo.Dates.size(); ++i)
        {
            TAmortizedStepDate& d = memo.Dates[i];
            const double rate = rateFor(d.Date, d.Leap);
            if (SameBits(rate, d.Rate))
                continue;
            d.Rate = rate;
            const long double growth = growthOf(rate, d.Days);
            TAmortizedStep& step = memo.Steps[i];
            if (!(step.Growth == growth))
            {
                step.Growth = growth;
                changed = true;
            }
        }
        done = true;
        sameSchedule = !changed && memo.SameFlags(aUseCOLA, colaFactor, aFeePercent, firstStepPays);
    }
    else
    {
        // The start date itself, then the month ends from the one after the
        // start to the first one not before the life-expectancy date.
        // The schedule's room is kept from call to call: a block this size
        // taken anew makes the heap sweep up every small block freed since.
        // A call inside another (through GetRateForDate) takes its own.
        thread_local std::vector<TAmortizedStep> kept;
        thread_local std::vector<TAmortizedStepDate> keptDates;
        thread_local bool keptInUse = false;
        std::vector<TAmortizedStep> own;
        std::vector<TAmortizedStepDate> ownDates;
        std::vector<TAmortizedStep>& steps = keptInUse ? own : kept;
        std::vector<TAmortizedStepDate>& dates = keptInUse ? ownDates : keptDates;
        const bool usesKept = !keptInUse;
        keptInUse = true;
        const auto releaseKept = qScopeGuard([usesKept] {
            if (usesKept)
                keptInUse = false;
        });
        steps.clear();
        dates.clear();
        auto addStep = [&](TDateTime aDate, bool aLeap, int aDays, bool aRaise, bool aFee) {
            const double rate = rateFor(aDate, aLeap);
            steps.push_back({growthOf(rate, aDays), aRaise, aFee});
            dates.push_back({aDate, aDays, aLeap, rate});
        };
        addStep(aStartDate, IsLeapYear(YearOf(aStartDate)), 0, false, MonthOf(aStartDate) == 12);
        TDateTime date = LastDayOfMonthAfter(1, start);
        TDateTime previous = aStartDate;
        int year = 0;
        int month = 0;
        int day = 0;
        DecodeDate(date, year, month, day);
        // Whether the year is a leap year changes with the year alone, and
        // a month's length with its month and that.
        static constexpr int MonthDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        bool leap = IsLeapYear(year);
        for (;;)
        {
            const int days = static_cast<int>(std::trunc(date) - std::trunc(previous));
            addStep(date, leap, days, month == raiseMonth, month == 12);
            if (!(date < lifeExpectDate))
                break;
            previous = date;
            // The next month's last day.
            if (++month > 12)
            {
                month = 1;
                ++year;
                leap = IsLeapYear(year);
            }
            date += month == 2 && leap ? 29 : MonthDays[month];
        }
        sameSchedule = memo.SameSchedule(steps, aUseCOLA, colaFactor, aFeePercent, firstStepPays);
        // The schedule's room goes to the memo and the memo's old room is
        // the next call's.
        memo.Steps.swap(steps);
        memo.Dates.swap(dates);
        memo.HasDates = true;
        memo.StartDate = aStartDate;
        memo.Start = start;
        memo.LifeExpectDate = lifeExpectDate;
        memo.RaiseMonth = raiseMonth;
    }
    const int stepCount = static_cast<int>(memo.Steps.size());
    if (sameSchedule && memo.SamePayment(aEndBalance, aROR, aBalance))
        return memo.Payment;
    if (!sameSchedule)
    {
        memo.UseCOLA = aUseCOLA;
        memo.COLAFactor = colaFactor;
        memo.FeePercent = aFeePercent;
        memo.FirstStepPays = firstStepPays;
        memo.HasPayment = false;
    }
    const std::vector<TAmortizedStep>& schedule = memo.Steps;
    // The search's answer, kept for the next call with the same inputs.
    auto remember = [&](Currency aPayment) {
        memo.HasPayment = true;
        memo.EndBalance = aEndBalance;
        memo.ROR = aROR;
        memo.Balance = aBalance;
        memo.Payment = aPayment;
        return aPayment;
    };

    auto simulate = [&](Currency aPayment) -> Currency {
        Currency balance = aBalance;
        Currency payment = aPayment;
        for (int i = 0; i < stepCount; ++i)
        {
            const TAmortizedStep& step = schedule[static_cast<std::size_t>(i)];
            const Currency grown = AccountRound2(step.Growth * balance.ToExtended());
            if (aUseCOLA && step.Raise)
                payment = AccountRound2(payment.ToExtended() * colaFactor);
            balance = (i == 0 && !firstStepPays) ? grown : grown - payment;
            if (hasFee && step.Fee)
                balance = AccountRound2(balance.ToExtended() * feeFactor);
        }
        return balance;
    };

    // Without its roundings the final balance is linear in the payments:
    // the balance grown through every step less each payment grown through
    // the steps after it. The payment changes only at the raises, so the
    // weights are summed between raises. Each rounding of the balance to
    // cents moves the final balance by at most half a cent grown through
    // the steps after it. A trial payment whose estimate is farther than
    // that bound from a target is on the same side of it as its simulation
    // would be; only a trial too close to tell is simulated.
    // The weights come from the schedule alone: a new balance on the same
    // schedule reuses them.
    if (!sameSchedule)
    {
        std::vector<long double>& segmentWeights = memo.SegmentWeights;
        segmentWeights.clear();
        long double balanceWeight = 1;
        long double errorBound = 0;
        {
            // Backwards, the weights of the steps after the segment's first
            // step are summed until that step (a raise) closes the segment.
            long double segment = 0;
            for (int i = stepCount - 1; i >= 0; --i)
            {
                const TAmortizedStep& step = schedule[static_cast<std::size_t>(i)];
                const bool fee = hasFee && step.Fee;
                const long double later = balanceWeight;
                const long double weight = fee ? later * feeFactor : later;
                errorBound += std::fabs(weight) + (fee ? std::fabs(later) : 0);
                balanceWeight = weight * step.Growth;
                if (i > 0 || firstStepPays)
                    segment += weight;
                if (aUseCOLA && step.Raise)
                {
                    segmentWeights.push_back(segment);
                    segment = 0;
                }
            }
            segmentWeights.push_back(segment);
            std::reverse(segmentWeights.begin(), segmentWeights.end());
        }
        errorBound *= RoundingError;
        // The payment of each segment is the trial payment raised by the
        // COLA and rounded to cents at every raise; unrounded it is the
        // payment times a power of the factor, and the roundings move it by
        // at most half a cent times the sum of the powers before. So a trial
        // first gets the estimate of a single product, and the raises are
        // only repeated when that is too close to tell.
        long double raisedWeight = 0;
        long double raiseBound = 0;
        {
            long double power = 1;
            long double powersBefore = 0;
            for (long double weight : segmentWeights)
            {
                raisedWeight += power * weight;
                raiseBound += powersBefore * std::fabs(weight);
                powersBefore += std::fabs(power);
                power *= colaFactor;
            }
            raiseBound *= RoundingError;
        }
        memo.BalanceWeight = balanceWeight;
        memo.ErrorBound = errorBound;
        memo.RaisedWeight = raisedWeight;
        memo.RaiseBound = raiseBound;
    }
    const std::vector<long double>& segmentWeights = memo.SegmentWeights;
    const long double errorBound = memo.ErrorBound;
    const long double raisedWeight = memo.RaisedWeight;
    const long double raiseBound = memo.RaiseBound;
    const long double grownBalance = aBalance.ToExtended() * memo.BalanceWeight;

    // The estimate of the final balance for aPayment and the bound of its
    // error (one that is not a number leaves the trial to the simulation);
    // aExact repeats the payment's raises and roundings.
    auto estimate = [&](Currency aPayment, bool aExact, long double& aBound) {
        long double paid = 0;
        long double magnitude = 0;
        if (aExact)
        {
            Currency payment = aPayment;
            for (std::size_t s = 0; s < segmentWeights.size(); ++s)
            {
                if (s > 0)
                    payment = AccountRound2(payment.ToExtended() * colaFactor);
                const long double term = payment.ToExtended() * segmentWeights[s];
                paid += term;
                magnitude += std::fabs(term);
            }
            aBound = errorBound;
        }
        else
        {
            paid = aPayment.ToExtended() * raisedWeight;
            magnitude = std::fabs(paid);
            aBound = errorBound + raiseBound;
        }
        // The extended-precision sums themselves.
        aBound += (magnitude + std::fabs(grownBalance)) * 1e-15L;
        return grownBalance - paid;
    };
    // Whether the final balance for aPayment is above aTarget.
    auto above = [&](Currency aPayment, Currency aTarget) {
        for (bool exact : {false, true})
        {
            long double bound = 0;
            const long double value = estimate(aPayment, exact, bound);
            if (value - bound > aTarget.ToExtended())
                return true;
            if (value + bound <= aTarget.ToExtended())
                return false;
        }
        return simulate(aPayment) > aTarget;
    };
    // The search's three outcomes of a trial payment.
    enum class TTrial
    {
        TooMuch,     // the final balance falls short of the target
        Close,       // at the target or less than $100 above it
        TooLittle,   // $100 or more above the target
    };
    const Currency ceiling = aEndBalance + Currency(100);
    auto trial = [&](Currency aPayment) {
        for (bool exact : {false, true})
        {
            long double bound = 0;
            const long double value = estimate(aPayment, exact, bound);
            if (value + bound < aEndBalance.ToExtended())
                return TTrial::TooMuch;
            if (value - bound >= ceiling.ToExtended())
                return TTrial::TooLittle;
            if (value - bound >= aEndBalance.ToExtended() && value + bound < ceiling.ToExtended())
                return TTrial::Close;
        }
        const Currency result = simulate(aPayment);
        if (aEndBalance > result)
            return TTrial::TooMuch;
        return result >= ceiling ? TTrial::TooLittle : TTrial::Close;
    };

    Currency low = Currency(static_cast<int>(std::trunc((aBalance - aEndBalance).ToExtended() / (3.0L * stepCount))));
    Currency high =
        Currency(static_cast<double>(std::fabs(aBalance.ToExtended()) * (1.0L + aROR / 100.0L) * (1.0L / 12) * 3));
    if (above(high, aEndBalance))
    {
        const Currency firstLow = low;
        low = high;
        high = high * 10;
        // Even ten times the first high estimate leaves more than the target:
        // no level payment reaches it.
        if (above(high, aEndBalance))
            throw Exception(QStringLiteral("Unable to calculate amortized balance of %1 over %2 months.\r"
                                           "Calculations included low estimates of %3, %4 (result: %5), and a high \r"
                                           "estimate of %6 (result: %7). Rate of return: %8")
                                .arg(Money(aBalance))
                                .arg(stepCount)
                                .arg(QStringLiteral("%1 (result: %2)").arg(Money(firstLow), Money(simulate(firstLow))))
                                .arg(Money(low), Money(simulate(low)), Money(high), Money(simulate(high)))
                                .arg(QString::number(aROR, 'f', 4)));
    }

    for (int iteration = 1; iteration <= 500; ++iteration)
    {
        const Currency mid = AccountRound2((high + low).ToExtended() / 2);
        switch (trial(mid))
        {
        case TTrial::TooMuch: high = mid; break;
        case TTrial::TooLittle: low = mid; break;
        case TTrial::Close: return remember(mid);
        }
        if (high - low < Currency::FromRaw(300))
            break;
    }
    return remember(low);
}

int TRetireAccount::ContribLimitClassID() const
{
    return FContribInfo->FundClassID();
}

void TRetireAccount::SetContribLimitClassID(int aValue)
{
    FContribInfo->SetFundClassID(aValue);
}

QString TRetireAccount::ContribLimitClassName() const
{
    const TBaseRetireFundTypeClass fundClass = FContribInfo->FundClass();
    return fundClass ? fundClass->FundName() : QStringLiteral("None");
}

Currency TRetireAccount::CurrAnnualEEMaxContrib()
{
    const int year = FActMgr ? FActMgr->CurrentYear() : YearOf(Date());
    const int birthYear = FPerson ? FPerson->BirthYear() : 0;
    const double cola = FPerson ? FPerson->PreRetireCOLA() : 0;
    const bool catchup = FPerson && year >= birthYear + 50;
    const bool age60Increase = FPerson && birthYear + 60 <= year && year <= birthYear + 63;
    FContribInfo->UpdateLimitsForYear(year, birthYear, false, catchup, age60Increase, false, cola);
    return FContribInfo->EEAnnualLimit();
}

// ------------------------------------------------------------------ setters

void TRetireAccount::SetTaxTransferStartAge(int aValue)
{
    if (aValue == FTaxTransferStartAge)
        return;
    FTaxTransferStartAge = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferPreTransIncrease(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FTaxTransferPreTransIncrease))
        return;
    FTaxTransferPreTransIncrease = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferYears(int aValue)
{
    if (aValue == FTaxTransferYears)
        return;
    FTaxTransferYears = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferTransIncrease(double aValue)
{
    if (DoubleValuesSame(aValue, FTaxTransferTransIncrease))
        return;
    FTaxTransferTransIncrease = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferBracket(double aValue)
{
    if (DoubleValuesSame(aValue, FTaxTransferBracket))
        return;
    FTaxTransferBracket = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferDollar(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FTaxTransferDollar))
        return;
    FTaxTransferDollar = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferMethod(TRetireTaxTransferMethod aValue)
{
    if (aValue == FTaxTransferMethod)
        return;
    FTaxTransferMethod = aValue;
    Changed();
}

void TRetireAccount::SetHasTaxTransfer(bool aValue)
{
    if (aValue == FHasTaxTransfer)
        return;
    FHasTaxTransfer = aValue;
    Changed();
}

void TRetireAccount::SetTaxTransferTargetInternalName(const QString& aValue)
{
    if (aValue.compare(FTaxTransferTargetInternalName, Qt::CaseInsensitive) == 0)
        return;
    FTaxTransferTargetInternalName = aValue;
    Changed();
}

QStringList& TRetireAccount::Notes()
{
    return FNotes->Items;
}

const TFields<TRetireAccount>& TRetireAccount::Fields()
{
    using namespace Qt::Literals::StringLiterals;
    using namespace field_access;
    using F = TFieldRow<TRetireAccount>;
    using A = TRetireAccount;
    // The values a derived class may compute are read through their virtual
    // getters, so a script sees what the object's own class answers.
    static const TFields<TRetireAccount> fields{
        F{u"Tag"_s, &A::Tag, &A::SetTag},
        F{u"PaycheckActType"_s, &A::PaycheckActType, &A::SetPaycheckActType},
        F{u"Footnote"_s, &A::Footnote, &A::SetFootnote},
        F{u"UniqueName"_s, Fresh<&A::GetUniqueName>, nullptr},
        F{u"SupportsTransferWithdrawals"_s, Fresh<&A::GetSupportsTransferWithdrawals>, nullptr},
        F{u"SupportsTransferDeposits"_s, Fresh<&A::GetSupportsTransferDeposits>, nullptr},
        F{u"HasPerson"_s, Fresh<&A::GetHasPerson>, nullptr},
        F{u"DistStartDate"_s, TFieldKind::Date, Fresh<&A::GetDistStartDate>, nullptr},
        F{u"DistEndDate"_s, TFieldKind::Date, Fresh<&A::GetDistRequestEndDate>, nullptr},
        F{u"CurrAnnualEEMaxContrib"_s, Fresh<&A::CurrAnnualEEMaxContrib>, nullptr},
        F{u"ActID"_s, &A::GetActID, &A::SetActID},
        F{u"SortOrder"_s, &A::SortOrder, &A::SetSortOrder},
        F{u"Name"_s, Fresh<&A::GetName>, &A::SetName},
        F{u"ShortName"_s, Fresh<&A::GetShortName>, nullptr},
        F{u"InternalName"_s, Fresh<&A::InternalName>, nullptr},
        F{u"Active"_s, Fresh<&A::GetActive>, nullptr},
        F{u"HasRMDMoney"_s, Fresh<&A::GetHasRMDMoney>, nullptr},
        F{u"ActHasAccum"_s, Fresh<&A::GetActHasAccum>, nullptr},
        F{u"ActHasDist"_s, Fresh<&A::GetActHasDist>, nullptr},
        F{u"HasBalance"_s, Fresh<&A::GetHasBalance>, nullptr},
        F{u"HasRetireBalance"_s, Fresh<&A::GetHasRetireBalance>, nullptr},
        F{u"HasIncome"_s, Fresh<&A::HasIncome>, nullptr},
        F{u"Calculating"_s, &A::Calculating, nullptr},
        F{u"HasGrowthYears"_s, Fresh<&A::GetHasGrowthYears>, nullptr},
        F{u"Dirty"_s, Fresh<&A::GetDirty>, nullptr},
        F{u"Visible"_s, Fresh<&A::GetVisible>, nullptr},
        F{u"HasTaxTransfer"_s, &A::HasTaxTransfer, &A::SetHasTaxTransfer},
        F{u"TaxTransferStartAge"_s, &A::TaxTransferStartAge, &A::SetTaxTransferStartAge},
        F{u"TaxTransferYears"_s, &A::TaxTransferYears, &A::SetTaxTransferYears},
        F{u"TaxTransferMethod"_s, AsInt<&A::TaxTransferMethod>, FromInt<&A::SetTaxTransferMethod, rttmMinAnnualDist>},
        F{u"TaxTransferDollar"_s, &A::TaxTransferDollar, &A::SetTaxTransferDollar},
        F{u"TaxTransferBracket"_s, &A::TaxTransferBracket, &A::SetTaxTransferBracket},
        F{u"TaxTransferPreTransIncrease"_s, &A::TaxTransferPreTransIncrease, &A::SetTaxTransferPreTransIncrease},
        F{u"TaxTransferTransIncrease"_s, &A::TaxTransferTransIncrease, &A::SetTaxTransferTransIncrease},
        F{u"TaxTransferTargetInternalName"_s, &A::TaxTransferTargetInternalName, &A::SetTaxTransferTargetInternalName},
        F{u"_TaxTransferStartDate"_s, TFieldKind::Date, &A::TaxTransferStartDate, &A::SetTaxTransferStartDate},
        F{u"_TaxTransferStartYears"_s, &A::TaxTransferStartYears, &A::SetTaxTransferStartYears},
        F{u"TaxTransferDisabled"_s, &A::TaxTransferDisabled, &A::SetTaxTransferDisabled},
        F{u"ContribLimitClassID"_s, &A::ContribLimitClassID, &A::SetContribLimitClassID},
        F{u"ContribLimitClassName"_s, &A::ContribLimitClassName, nullptr},
        F{u"AllowEEContrib"_s, Fresh<&A::GetAllowEEContrib>, nullptr},
        F{u"AllowERContrib"_s, Fresh<&A::GetAllowERContrib>, nullptr},
    };
    return fields;
}
