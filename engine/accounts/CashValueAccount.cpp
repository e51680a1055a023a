/*
 * Pays out a savings account after retirement, one month record at a time, from settings that are
 * either the account's own or the case's defaults. Calculate makes the growth table ready and
 * resets the month run, CalcPayout fixes the first monthly payment, and RequestFunds, called month
 * after month, adds the interest, deposits and payout of each month to the last record.
 * ReRequestFunds and GetEOYRMDDist then take extra money from records that exist already. They
 * share FEOYRMDMoney, the part of the year's required distribution not yet paid, and the pending
 * deposits, which the next RequestFunds uses up.
 */
#include "engine/accounts/CashValueAccount.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/ContribConfig.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RateTables.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/FieldAccess.h"
#include "engine/rules/RMDCalc.h"
#include "engine/rules/RetireCalcSettings.h"
#include "platform/trace/Trace.h"

#include <algorithm>
#include <cmath>

namespace CashValueAccount {

// Cents, half to even, from the extended-precision value; in the callers,
// as every month's growth takes it.
[[gnu::always_inline]] inline Currency CashValueRound2(long double aValue)
{
    return CentRounding::RoundToCents(aValue);
}

// Most amounts a withdrawal leaves are whole cents already.
inline Currency CashValueRound2(Currency aValue)
{
    return CentRounding::KeepOrRoundToCents(aValue);
}

Currency MinCurr(Currency a, Currency b)
{
    return a < b ? a : b;
}

Currency MaxCurr(Currency a, Currency b)
{
    return a > b ? a : b;
}

// The order has to follow the numbering of TRetirePayoutMethod, because PayoutMethodName uses the
// enum value as the index.
const char* const PayoutMethodNames[] = {
    "rpmAnnuitize",       "rpmInterest", "rpmAsNeeded",   "rpmAmortizeNoInflation", "rpmAmortizeWithInflation",
    "rpmPercentOfAct",    "rpmOnlyRMD",  "rpmTSPAnnuity", "rpmDollarFlat",          "rpmDollarCOLA",
    "rpmMarketResponsive"};

// A value outside the table comes back as its number, so an error message can name even a bad enum
// value.
QString PayoutMethodName(TRetirePayoutMethod aMethod)
{
    const int i = static_cast<int>(aMethod);
    if (i >= 0 && i <= RetirePayoutMethodHigh)
        return QString::fromLatin1(PayoutMethodNames[i]);
    return QString::number(i);
}

// The (time horizon, asset allocation) pairs a market-responsive payout
// knows. The only pair the types hold so far is not one it can pay by.
struct TMarketPayoutPair
{
    TRetirePayoutTimeHorizons TimeHorz;
    TRetirePayoutAssetAlloc AssetAlloc;
    bool Valid;
};
const TMarketPayoutPair MarketPayoutPairs[] = {{rpthNone, rpaaNone, false}};

// The first row that matches both values decides. A pair without a row counts as not valid, and
// CalcPayout then sets its payout to zero.
bool MarketPayoutPairValid(TRetirePayoutTimeHorizons aTimeHorz, TRetirePayoutAssetAlloc aAssetAlloc)
{
    for (const TMarketPayoutPair& pair : MarketPayoutPairs)
        if (pair.TimeHorz == aTimeHorz && pair.AssetAlloc == aAssetAlloc)
            return pair.Valid;
    return false;
}

}   // namespace CashValueAccount

using namespace CashValueAccount;

TCashValueAccount::TCashValueAccount(TRetireActMgr* aActMgr, TRetirePersonBase* aPerson, double aPayoutROR,
                                     TRetirePayoutMethod aPayoutMethod, TSavingsDistStartMethods aDistStartMethod,
                                     double aDistStartValue)
    : TRetireAccount(aActMgr, aPerson), FDistStartValue(aDistStartValue), FDistStartMethod(aDistStartMethod),
      FOwnPayoutMethod(aPayoutMethod), FOwnPayoutROR(aPayoutROR)
{
    // The event holds a plain pointer to this account and turns an edit of the contribution
    // settings into a change of the whole account.
    FCustomContribChanges = std::make_unique<TCustomContribConfig>(
        aPerson, TNotifyEvent(
                     this, [this](void*) { Changed(); }, "TCashValueAccount::CustomContribChanged"));
}

TCashValueAccount::~TCashValueAccount() = default;

// ------------------------------------------------------------- effective settings

TRetirePayoutMethod TCashValueAccount::PayoutMethod() const
{
    // The case default only hides the account's own method. FOwnPayoutMethod keeps its value and
    // counts again once the default is switched off.
    if (ActMgr() && ActMgr()->Settings().UseDefaultPayoutMethod())
        return ActMgr()->Settings().DefaultPayoutMethod();
    return FOwnPayoutMethod;
}

double TCashValueAccount::PayoutROR() const
{
    if (ActMgr() && ActMgr()->Settings().UseDefaultPayoutROR())
    {
        // The case holds two default rates, and its default payout method picks between them: the
        // annuity rate for rpmAnnuitize, the payout rate for the others.
        const TRetireCalcSettings& settings = ActMgr()->Settings();
        return settings.DefaultPayoutMethod() == rpmAnnuitize ? settings.DefaultAnnuityRate()
                                                              : settings.DefaultPayoutROR();
    }
    return FOwnPayoutROR;
}

bool TCashValueAccount::AnnuityStyle() const
{
    const TRetirePayoutMethod method = PayoutMethod();
    return method == rpmAnnuitize || method == rpmTSPAnnuity;
}

int TCashValueAccount::GetAnnuityReduceMethod()
{
    // The annuity reduction has no switch of its own. It follows the one for the default rate, so
    // rate and reduction come from the same place.
    if (ActMgr() && ActMgr()->Settings().UseDefaultPayoutROR())
        return ActMgr()->Settings().DefaultAnnuityReduceMethod();
    return FOwnAnnuityReduceMethod;
}

double TCashValueAccount::GetAnnuityReduceValue()
{
    if (ActMgr() && ActMgr()->Settings().UseDefaultPayoutROR())
        return ActMgr()->Settings().DefaultAnnuityReduceValue();
    return FOwnAnnuityReduceValue;
}

TClientSpouse TCashValueAccount::GetActOwner()
{
    return Person() ? Person()->ClientSpouse() : csClient;
}

// ------------------------------------------------------------- setters

void TCashValueAccount::SetPayoutMethod(TRetirePayoutMethod aValue)
{
    // The test is against the account's own value, not the effective one, so a method set while
    // the case default applies is still stored.
    if (aValue == FOwnPayoutMethod)
        return;
    FOwnPayoutMethod = aValue;
    Changed();
}

void TCashValueAccount::SetPayoutROR(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FOwnPayoutROR))
        return;
    FOwnPayoutROR = aValue;
    // Sends the next use of the growth factors through BuildDailyGrowth, which decides by the rate
    // whether the table must be computed again.
    FRatesReady = false;
    Changed();
}

void TCashValueAccount::SetDistStartMethod(TSavingsDistStartMethods aValue)
{
    if (aValue == FDistStartMethod)
        return;
    FDistStartMethod = aValue;
    Changed();
}

void TCashValueAccount::SetDistStartValue(double aValue)
{
    // Dates, ages and years alike are compared to the cent.
    if (!CurrencyValuesDiffer(Currency(aValue), Currency(FDistStartValue)))
        return;
    FDistStartValue = aValue;
    Changed();
}

void TCashValueAccount::SetPayoutPercent(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FPayoutPercent))
        return;
    FPayoutPercent = aValue;
    // Yearly percent to monthly fraction, 100 times 12 in one division: 6 percent becomes 0.005.
    // RequestFunds multiplies the balance by it for rpmPercentOfAct, so both fields have to change
    // together.
    FMonthlyPayoutRate = aValue / 1200;
    Changed();
}

void TCashValueAccount::SetPayoutDollar(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FPayoutDollar))
        return;
    FPayoutDollar = aValue;
    Changed();
}

void TCashValueAccount::SetAmortizeEndingBalance(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FAmortizeEndingBalance))
        return;
    FAmortizeEndingBalance = aValue;
    Changed();
}

void TCashValueAccount::SetPayoutTimeHorz(TRetirePayoutTimeHorizons aValue)
{
    if (aValue == FPayoutTimeHorz)
        return;
    FPayoutTimeHorz = aValue;
    Changed();
}

void TCashValueAccount::SetPayoutAssetAlloc(TRetirePayoutAssetAlloc aValue)
{
    if (aValue == FPayoutAssetAlloc)
        return;
    FPayoutAssetAlloc = aValue;
    Changed();
}

void TCashValueAccount::SetAnnuityReduceMethod(int aValue)
{
    if (aValue == FOwnAnnuityReduceMethod)
        return;
    FOwnAnnuityReduceMethod = aValue;
    Changed();
}

void TCashValueAccount::SetAnnuityReduceValue(double aValue)
{
    // Limited before the comparison, so 120 counts as 100 and setting it twice is no second
    // change. The range keeps the survivor factor that Calculate derives between 0 and 1.
    const double value = std::clamp(aValue, 0.0, 100.0);
    if (!DoubleValuesDiffer(value, FOwnAnnuityReduceValue))
        return;
    FOwnAnnuityReduceValue = value;
    Changed();
}

void TCashValueAccount::SetMonthRateFunc(const TRateForPeriodFunc& aFunc)
{
    FMonthRateFunc = aFunc;
    // RequestFunds tests this flag before it calls the function, so the two must be set together.
    // An empty function brings back growth from the account's fixed rate.
    FHasMonthRateFunc = static_cast<bool>(FMonthRateFunc);
    MonthlyValues().SetUsesFixedDistROR(!aFunc);
}

// ------------------------------------------------------------- copying and change protocol

void TCashValueAccount::Assign(const TRetireAccount& aSource)
{
    // For a source of another account type the cast gives null, and only the part known to
    // TRetireAccount is copied.
    if (const auto* src = dynamic_cast<const TCashValueAccount*>(&aSource); src && src != this)
    {
        FMonthlyPayoutRate = src->FMonthlyPayoutRate;
        FMonthsStarted = src->FMonthsStarted;
        FStartBalance = src->FStartBalance;
        FOwnPayoutMethod = src->FOwnPayoutMethod;
        FOwnPayoutROR = src->FOwnPayoutROR;
        FPendingBalance = src->FPendingBalance;
        FDistStartValue = src->FDistStartValue;
        FDistStartMethod = src->FDistStartMethod;
        FPayoutPercent = src->FPayoutPercent;
        FCustomContribChanges->Assign(*src->FCustomContribChanges);
        FAmortizeEndingBalance = src->FAmortizeEndingBalance;
        FPayoutDollar = src->FPayoutDollar;
        FPayoutTimeHorz = src->FPayoutTimeHorz;
        FPayoutAssetAlloc = src->FPayoutAssetAlloc;
        FDistStartYear = src->FDistStartYear;
        FMarketPayoutPercent = src->FMarketPayoutPercent;
        FHasAccumValues = src->FHasAccumValues;
        FSurvivorFactor = src->FSurvivorFactor;
        // The flags and the rate vouch for the contents of the growth table, so they are copied
        // together with FDayFactor, FDailyGrowth and FMonthGrowth. Copying only some of them would
        // pair a rate with the powers of another.
        FRatesReady = src->FRatesReady;
        FRatesROR = src->FRatesROR;
        FRatesBuilt = src->FRatesBuilt;
        FEOYRMDMoney = src->FEOYRMDMoney;
        FRetireBalance = src->FRetireBalance;
        FDayFactor = src->FDayFactor;
        FMonthlyPayout = src->FMonthlyPayout;
        FRetireDateAtDone = src->FRetireDateAtDone;
        *FDailyGrowth = *src->FDailyGrowth;
        FMonthGrowth = src->FMonthGrowth;
        FOwnAnnuityReduceMethod = src->FOwnAnnuityReduceMethod;
        FOwnAnnuityReduceValue = src->FOwnAnnuityReduceValue;
    }
    TRetireAccount::Assign(aSource);
}

void TCashValueAccount::Invalidate()
{
    TRetireAccount::Invalidate();
    FRetireBalance = Currency();
    // FRatesBuilt and FRatesROR stay as they are. They let BuildDailyGrowth see that the table
    // still fits the rate and skip computing it.
    FRatesReady = false;
}

void TCashValueAccount::Changed()
{
    TRetireAccount::Changed();
    // The contribution events follow the owner's dates; during construction
    // and destruction there are none yet or no more.
    if (FCustomContribChanges)
        FCustomContribChanges->UpdateValues();
}

// ------------------------------------------------------------- balances

Currency TCashValueAccount::GetRetireBalance()
{
    // A read during a running calculation must not start another one, so it gets the balance as it
    // stands at that point.
    if (GetDirty() && !Calculating())
        Calculate();
    return FRetireBalance;
}

bool TCashValueAccount::GetHasBalance()
{
    // Before the first month record exists the balance at retirement answers; after that the last
    // month does, so an account that was paid out counts as empty.
    if (MonthlyValues().Count() == 0)
        return GetRetireBalance() > Currency();
    return MonthlyValues().Last()->Balance() > Currency();
}

bool TCashValueAccount::GetHasRetireBalance()
{
    return GetRetireBalanceAfterTx() > Currency() || MonthlyValues().HasBalance();
}

Currency TCashValueAccount::EOYBalanceForYear(int aYear)
{
    const TActRetireMonths& months = MonthlyValues();
    // Years from the first payout record on are answered by the month records, even the year of
    // retirement itself. With a first record in 2030, 2030 comes from here and 2029 from the
    // accumulation values below.
    if (months.Count() > 0 && aYear >= months.First()->Year())
        return months.EOYBalance(aYear);
    // The itemized values only tell which years the accumulation covers. A year outside that range
    // gives zero and is not looked up.
    const TPreRetireBalances& itemized = PreRetireValues().ItemizedValues();
    if (itemized.Count() > 0 && itemized.First()->Year() <= aYear && aYear <= itemized.Last()->Year())
        return PreRetireValues().AnnualValues().EOYBalance(aYear);
    return Currency();
}

// ------------------------------------------------------------- growth

void TCashValueAccount::BuildDailyGrowth()
{
    const double ror = GetCalcROR();
    // The table depends on the rate alone: an account invalidated at the
    // rate it was built for (every projection invalidates them all) keeps
    // it.
    if (FRatesBuilt && ror == FRatesROR)
    {
        FRatesReady = true;
        return;
    }
    // Accounts of the same rate share the powers: a table the thread built
    // for this rate is copied in.
    struct TTables
    {
        std::array<double, 2> DayFactor;
        // [days - 2][leap]
        std::array<std::array<double, 2>, 365> Growth;
    };
    const TTables& tables = TRateTables<TTables>::Get(ror, [ror](TTables& aTables) {
        // The growth of one day, so that a full year of days gives the yearly rate: at 5 percent,
        // 365 days of the first factor or 366 of the second both come to 1.05.
        aTables.DayFactor[0] = std::pow(1 + ror / 100, RECIPROCAL_365);
        aTables.DayFactor[1] = std::pow(1 + ror / 100, RECIPROCAL_366);
        for (int days = 2; days <= 366; ++days)
            for (int leap = 0; leap < 2; ++leap)
                aTables.Growth[static_cast<std::size_t>(days - 2)][leap] = std::pow(aTables.DayFactor[leap], days);
    });
    FDayFactor = tables.DayFactor;
    // Entry 0 of the shared table stands for 2 days, hence the offset: 31 days sit at index 29
    // there and at index 31 in FDailyGrowth. Entries 0 and 1 are not filled here, so shorter spans
    // must not be read from the table.
    std::copy(tables.Growth.begin(), tables.Growth.end(), FDailyGrowth->begin() + 2);
    const TDailyGrowth& growth = *FDailyGrowth;
    // Readers depend on this order: 28 days in a common year, 29 in a leap year, then 30 and 31
    // days, each with the common year before the leap year.
    FMonthGrowth = {growth[28][0], growth[29][1], growth[30][0], growth[30][1], growth[31][0], growth[31][1]};
    FRatesROR = ror;
    FRatesReady = true;
    FRatesBuilt = true;
}

double TCashValueAccount::MonthGrowthFactorRebuilt(int aDays, bool aLeapYear)
{
    // The case's default rate can change without a notice to the account:
    // a table built for another rate is rebuilt.
    if (!FRatesReady || GetCalcROR() != FRatesROR)
        BuildDailyGrowth();
    const int leap = aLeapYear ? 1 : 0;
    if (aDays >= 2 && aDays <= 366)
        return (*FDailyGrowth)[aDays][leap];
    // Spans the table does not hold, below 2 or above 366 days, use the same formula directly.
    // Zero days give a factor of 1.
    return std::pow(FDayFactor[leap], aDays);
}

// ------------------------------------------------------------- calculation

void TCashValueAccount::Calculate()
{
    if (TracingOn)
        TTrace::Instance().Send(QStringLiteral("%1: %2 [%3]").arg(QStringLiteral("Calculate"), Name(), ClassName()));
    // The ready flag alone is not enough, because the case's default rate may have changed since
    // the table was built.
    if (!FRatesReady || GetCalcROR() != FRatesROR)
        BuildDailyGrowth();
    SetRetireDateAtCalc(Person() ? Person()->RetireDate() : TDateTime(0));
    TRetireAccount::Calculate();
    // Transfers left from an earlier run would be paid in twice, so they are dropped. Clearing
    // FMonthsStarted makes the next RequestFunds open new records with the balance at retirement.
    FPendingTransfers = Currency();
    FMonthsStarted = false;
    // The share of the annuity a survivor keeps: a reduction of 40 gives 0.6. The 0 in the other
    // case does not cut the payment to nothing, because RequestFunds applies the factor only for
    // reduction methods 1 and 2.
    if (PayoutMethod() == rpmAnnuitize && GetAnnuityReduceMethod() != 0)
        FSurvivorFactor = 1 - GetAnnuityReduceValue() / 100;
    else
        FSurvivorFactor = 0;
    FDistStartYear = static_cast<Word>(YearOf(DistStartDate()));
}

void TCashValueAccount::CalculateDone()
{
    ++FCalcDoneDepth;
    struct TDepthGuard
    {
        int& Depth;
        ~TDepthGuard() { --Depth; }
    } guard{FCalcDoneDepth};
    TRetireAccount::CalculateDone();
    // ReRequestFunds grants money only after this date. Without a person it is -1, which lets
    // dates from 0 on pass that test.
    FRetireDateAtDone = Person() ? Person()->RetireDate() : TDateTime(-1);
    FHasAccumValues = GetActive() && PreRetireValues().ItemizedValues().Count() > 0;
    CalcFirstYearRMD(FRetireDateAtDone);
}

void TCashValueAccount::CalcFirstYearRMD(TDateTime aDate)
{
    // RequestFunds sets the required distribution only in January, so the rest of the retirement
    // year needs its own amount, worked out here. Annuities and accounts without a person keep
    // zero.
    FEOYRMDMoney = Currency();
    if (AnnuityStyle() || !Person())
        return;
    TRetirePersonBase& owner = *Person();
    switch (GetRMDMethod())
    {
    case 1:
        // Retiring in December leaves no later month in that year, so the first amount is then the
        // one set in January. For an earlier month the balance is the one at retirement, but the
        // age is taken at the end of the year before: a retirement in June 2030 uses the end of
        // 2029.
        if (RMDAgeReached(owner.BirthYear(), owner.RetireAgeDbl()) && GetRetireBalanceAfterTx() > Currency() &&
            owner.RetireMonth() < 12)
            FEOYRMDMoney =
                RMDCalc().QuickCalcRMD(owner.BirthYear(), YearFractionUntil(owner.DOB(), EndOfPriorYearDate(aDate)),
                                       GetRetireBalanceAfterTx());
        break;
    case 2:
        if (owner.RetireMonth() < 12)
        {
            // An inherited account goes by the balance at the end of the year before retirement,
            // not by the balance at retirement. Without such a balance the amount stays zero.
            const Currency balance = PreRetireValues().ItemizedValues().EOYBalance(owner.RetireYear() - 1);
            if (balance > Currency())
                FEOYRMDMoney = TRMDCalcClass::QuickCalcInheritedRMD(owner.BirthYear(), GetRMDYearInherited(),
                                                                    owner.RetireYear(), balance);
        }
        break;
    default: break;
    }
}

void TCashValueAccount::UpdateDistStartDate()
{
    SetDistStartDate(DistStartDateForMethod(FDistStartMethod, FDistStartValue));
}

void TCashValueAccount::CalcPayout()
{
    ++FCalcDepth;
    struct TDepthGuard
    {
        int& Depth;
        ~TDepthGuard() { --Depth; }
    } guard{FCalcDepth};
    // A pending balance set before this call does not survive it. It has to be set afterwards to
    // reach RequestFunds.
    FMonthlyPayout = Currency();
    FPendingBalance = Currency();
    UpdateDistStartDate();
    const TDateTime retireDate = Person() ? Person()->RetireDate() : TDateTime(0);
    const TRetirePayoutMethod method = PayoutMethod();
    switch (method)
    {
    case rpmAnnuitize:
        // A start up to one day after retirement counts as immediate. The rate is money per month
        // for each 1000 of balance: 100000 at a rate of 6 pays 600 a month. For a later start, -1
        // is only a marker, which RequestFunds replaces in the month of purchase.
        if (DistStartDate() > retireDate + 1)
            // Bought at its start, from the balance of that month.
            FMonthlyPayout = Currency(-1);
        else
            FMonthlyPayout = CashValueRound2(GetRetireBalance().ToExtended() * 0.001L * GetCalcROR());
        break;
    case rpmAmortizeNoInflation:
    case rpmAmortizeWithInflation: {
        // The payment has to be based on the balance expected when distributions start, so the
        // balance at retirement is first grown up to that date.
        Currency balance = GetRetireBalanceAfterTx();
        TDateTime date = retireDate;
        // With a start at or before retirement the loop does not run. If the start falls between
        // two steps, the last step goes past it and its growth counts in full.
        while (date < DistStartDate())
        {
            const TDateTime next = LastDayOfMonthAfter(1, date);
            // Dropping the time of day from both dates leaves whole calendar days, which is what
            // the growth table is indexed by. The balance is rounded in each step, as RequestFunds
            // rounds each month's interest.
            const int days = static_cast<int>(std::trunc(next) - std::trunc(date));
            balance = CashValueRound2(balance.ToExtended() * MonthGrowthFactor(days, IsLeapYearOfDate(next)));
            date = next;
        }
        FMonthlyPayout = CalcAmortizedPayment(method == rpmAmortizeWithInflation, DistStartDate(), Currency(),
                                              FAmortizeEndingBalance, GetCalcROR(), balance);
        break;
    }
    // Both begin with the same amount. The raises of rpmDollarCOLA are worked out in RequestFunds
    // and do not change FMonthlyPayout.
    case rpmDollarFlat:
    case rpmDollarCOLA: FMonthlyPayout = FPayoutDollar; break;
    // None of these has a fixed monthly amount. The percentage is taken from each month's balance,
    // and the other three pay through later requests.
    case rpmInterest:
    case rpmAsNeeded:
    case rpmPercentOfAct:
    case rpmOnlyRMD: FMonthlyPayout = Currency(); break;
    case rpmMarketResponsive:
        if (MarketPayoutPairValid(FPayoutTimeHorz, FPayoutAssetAlloc))
        {
            // Unlike rpmPercentOfAct, the percentage is applied once to the balance at retirement,
            // and the amount then holds for the months after it.
            FMarketPayoutPercent = FPayoutPercent;
            FMonthlyPayout = CashValueRound2(GetRetireBalanceAfterTx().ToExtended() * FMarketPayoutPercent / 1200);
        }
        else
        {
            FMarketPayoutPercent = 0;
            FMonthlyPayout = Currency();
        }
        break;
    default:
        // A derived class that knows more methods answers true here and pays them in
        // RequestCustomFunds. rpmTSPAnnuity has no case above, so it comes this way too.
        if (!HandlesCustomPayout())
            throw Exception(QStringLiteral("Undefined retirement payout method in %1: %2")
                                .arg(ClassName(), PayoutMethodName(method)));
        break;
    }
}

// ------------------------------------------------------------- the month step

int CashCOLARaises(TCashCOLAStart& aKept, TDateTime aDistStart, TDateTime aDate)
{
    // The anniversary data is kept between months and worked out again only when the start date
    // differs from the one it was made for.
    if (!aKept.Set || !(aKept.Start == aDistStart))
    {
        // The month is that of the day after the start, so a start on June 30 has its
        // anniversaries in July.
        aKept.Anniversary = AnniversariesFrom(MonthOf(aDistStart + 1), 1, aDistStart);
        aKept.Start = aDistStart;
        aKept.Set = true;
    }
    // The first anniversary counted brings no raise: a count of three means two raises. A count of
    // zero gives -1, so the caller has to test for a result above zero.
    return AnniversariesTo(aKept.Anniversary, aDate) - 1;
}

Currency TCashValueAccount::RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable)
{
    TRetirePersonMonth& m = aPersonMonth;
    // Calculate also clears FMonthsStarted, so a changed account opens its records anew with the
    // month asked for.
    if (GetDirty())
        Calculate();
    TActRetireMonths& months = MonthlyValues();
    Currency result;
    TActRetireMonth* record = nullptr;
    if (!FMonthsStarted)
    {
        // The first month of the owner's retirement opens the records.
        aPercentTaxable = 0;
        // Until the owner has retired no record is added and nothing is marked as started, so this
        // test is made again in the next month. Pending deposits wait as well.
        if (!Person() || !m.RetireStatus.Contains(Person()->ClientSpouse()))
            return Currency();
        FMonthsStarted = true;
        // The opening month has neither growth nor payout. It only takes the balance at retirement
        // with the deposits that wait for it.
        const Currency balance = CashValueRound2(GetRetireBalanceAfterTx() + FPendingBalance) + FPendingTransfers;
        record = months.AddRequestedMonth(1.0, Currency(), balance, m.Age, m.Date, Currency(), 0);
        // The principal that rpmInterest protects: ReRequestFunds grants restricted requests only
        // from what lies above it.
        FStartBalance = balance;
    }
    else
    {
        const TActRetireMonth* last = months.Last();
        // The effective method, asked once for the month: it reads the
        // case's settings through the manager.
        const TRetirePayoutMethod method = PayoutMethod();
        const bool annuityStyle = method == rpmAnnuitize || method == rpmTSPAnnuity;
        const int rmdMethod = GetRMDMethod();

        // The year's RMD, fixed in January from the prior year-end balance.
        if (rmdMethod != 0 && last->Balance() > Currency() && !annuityStyle && m.Month == 1 && AllowRMDCalc(m))
        {
            // The last record is still that of December here, because the January record is added
            // further down. Its balance is therefore the prior year-end balance.
            if (rmdMethod == 1 && m.RMDRequired)
                FEOYRMDMoney = RMDCalc().QuickCalcRMD(m.RMDBirthYear, m.RMDAge, last->Balance());
            else if (rmdMethod == 2)
            {
                // For an inherited account the year-end balance is first rounded to whole units,
                // halves to the even one: 1000.50 becomes 1000 and 1001.50 becomes 1002.
                const Currency eoy = EOYBalanceForYear(last->Year());
                const Currency whole(static_cast<int>(RoundHalfEven(eoy.ToExtended())));
                FEOYRMDMoney = TRMDCalcClass::QuickCalcInheritedRMD(Person()->BirthYear(), GetRMDYearInherited(),
                                                                    last->Year() + 1, whole);
            }
        }

        double factor = 1;
        // True asks for the ordinary growth of the month. On false the factor is used as it stands
        // after the call, and an annuity keeps 1.
        if (!annuityStyle && GetMonthGrowthFactor(m, factor))
        {
            if (FHasMonthRateFunc)
                factor = FMonthRateFunc(last->Date(), m.Date, Person()->RetireDate());
            else
                factor = MonthGrowthFactor(m.Days, m.LeapYear);
        }

        Currency interest;
        Currency balance;
        if (annuityStyle)
        {
            // Moves the transfers into the pending balance, so that the annuity branches count
            // each deposit once whichever way it came in.
            if (FPendingTransfers > Currency())
            {
                FPendingBalance += FPendingTransfers;
                FPendingTransfers = Currency();
            }
            balance = last->Balance() + FPendingBalance;
        }
        else
        {
            // Interest comes from last month's balance alone, so deposits start to grow in the
            // following month. It is rounded before it is added, which keeps record and balance in
            // step: a factor of 1.004 on 10000 gives 40.
            interest = CashValueRound2((factor - 1) * last->Balance().ToExtended());
            balance = last->Balance() + interest + FPendingBalance + FPendingTransfers;
        }

        // The year inherited counts for an inherited account only.
        const int inheritedYear = !annuityStyle && rmdMethod == 2 ? GetRMDYearInherited() : 0;
        // This rule takes the place of the account's payout method. The payment is set in January,
        // or in the first month after the opening record, and held until the next January.
        // December of the last year pays whatever is left.
        if (inheritedYear > 2019)
        {
            // Inherited after 2019: empty by the end of the tenth year.
            if (m.Year == TenYearRuleLastYear(inheritedYear) && m.Month == 12)
                FMonthlyPayout = balance;
            else if (last->Balance() > Currency() && (m.Month == 1 || months.Count() == 1))
                FMonthlyPayout = CalcTenYearRuleDist(m.Year, m.Month, last->Balance(), m.Date);
            // The payment may be larger than what is left after a bad year, so the balance limits
            // it.
            result = MinCurr(FMonthlyPayout, balance);
            balance -= result;
        }
        else
        {
            const TDateTime distStart = DistStartDate();
            switch (method)
            {
            case rpmAnnuitize:
                if (distStart > m.Date)
                {
                    // Not bought yet: the balance waits without growth.
                    interest = Currency();
                    result = Currency();
                }
                else
                {
                    // Taken before the balance is set to zero below, since deposits must add to
                    // the annuity and not get lost.
                    const Currency pending = FPendingBalance + FPendingTransfers;
                    if (FMonthlyPayout < Currency())
                        // Bought now from last month's balance; the marker is
                        // replaced, not added to.
                        FMonthlyPayout = CashValueRound2(PayoutROR() * last->Balance().ToExtended() * 0.001L);
                    // Each later deposit buys a further piece at the same rate: 5000 at a rate of
                    // 6 adds 30 a month for good. In the month of purchase the base amount comes
                    // from last month's balance, which does not hold these deposits yet.
                    if (FPendingBalance > Currency() || FPendingTransfers > Currency())
                        FMonthlyPayout += CashValueRound2(PayoutROR() * pending.ToExtended() * 0.001L);
                    result = FMonthlyPayout;
                    const bool hasSpouse = ActMgr() ? ActMgr()->HasSpouse() : Person()->HasSpouse();
                    if (hasSpouse && FSurvivorFactor < 1 && m.LivingStatus != rlsBothAlive)
                    {
                        // Method 1 reduces the payment once either of the two has died, method 2
                        // only when the spouse is the one left. The cut applies to the month's
                        // result, while FMonthlyPayout stays whole for later deposits to add to.
                        const int reduce = GetAnnuityReduceMethod();
                        if (reduce == 1 || (reduce == 2 && m.LivingStatus == rlsSpouseAlone))
                            result = CashValueRound2(FMonthlyPayout.ToExtended() * FSurvivorFactor);
                    }
                    // The balance has become the annuity.
                    balance = Currency();
                }
                break;
            case rpmAmortizeNoInflation:
            case rpmAmortizeWithInflation: {
                const bool withInflation = method == rpmAmortizeWithInflation;
                // The raise is stored in FMonthlyPayout, so the raises compound from year to year.
                // The date test keeps the first payment from being raised when distributions start
                // in the raise month.
                if (withInflation && m.Date > distStart && m.Month == Person()->RetireRaiseMonth())
                    FMonthlyPayout = CashValueRound2(FMonthlyPayout.ToExtended() * Person()->RetireEffectiveCOLA());
                // Deposits after the start are spread over the remaining time as an extra payment.
                // They are amortized to zero, because the ending balance is already part of the
                // first payment. Before the start they only raise the balance.
                if ((FPendingBalance > Currency() || FPendingTransfers > Currency()) && distStart <= m.Date)
                    FMonthlyPayout += CalcAmortizedPayment(withInflation, m.Date, Currency(), Currency(), GetCalcROR(),
                                                           FPendingBalance + FPendingTransfers);
                // The payment is kept between zero and the balance, so a negative amortized amount
                // pays nothing and the last payment takes only what is left.
                if (m.Date < distStart)
                    result = Currency();
                else
                    result = MaxCurr(Currency(), MinCurr(FMonthlyPayout, balance));
                balance -= result;
                break;
            }
            case rpmDollarFlat:
            case rpmDollarCOLA:
                if (m.Date < distStart)
                    result = Currency();
                else
                {
                    result = FMonthlyPayout;
                    if (method == rpmDollarCOLA)
                    {
                        // Raised on every anniversary of the first payment.
                        const int raises = CashCOLARaises(FCOLAStart, distStart, m.Date);
                        if (raises > 0)
                            result = CashValueRound2(
                                FRaises(static_cast<long double>(Person()->RetireEffectiveCOLA()), raises) *
                                FMonthlyPayout.ToExtended());
                    }
                }
                // The last payment may be smaller: with 320 left, a payment of 500 becomes 320.
                result = MinCurr(result, balance);
                balance -= result;
                break;
            case rpmMarketResponsive:
                // A month dated exactly on the start pays nothing here. The first payment falls in
                // the month after it.
                if (distStart >= m.Date)
                    result = Currency();
                else
                    result = MaxCurr(Currency(), MinCurr(FMonthlyPayout, balance));
                balance -= result;
                break;
            case rpmPercentOfAct:
                // The share is taken after interest and deposits have been added, so the payment
                // follows the account: 6 percent a year on 200000 pays 1000 this month.
                if (m.Date < distStart)
                    result = Currency();
                else
                    result = CashValueRound2(FMonthlyPayoutRate * balance.ToExtended());
                balance -= result;
                break;
            case rpmInterest:
                // Deposits join the principal that restricted requests keep.
                if (FPendingBalance > Currency() || FPendingTransfers > Currency())
                    FStartBalance += FPendingBalance + FPendingTransfers;
                result = Currency();
                break;
            case rpmAsNeeded:
            case rpmOnlyRMD:
                // Money is taken by ReRequestFunds.
                result = Currency();
                break;
            default:
                // Nothing is taken off the balance after this switch, so a derived class has to
                // leave the balance as it stands after its own payout. It answers false for a
                // method it does not know.
                if (!RequestCustomFunds(m, result, factor, interest, balance))
                    throw Exception(
                        QStringLiteral("undefined method to handle request funds: %1").arg(static_cast<int>(method)));
                break;
            }
        }
        record = months.AddRequestedMonth(factor, interest, balance, m.Age, m.Date, result, 0);
    }

    // Regular payments count toward the year's required distribution: of 5000 required, 4600
    // remain after a payment of 400. Paying more than required leaves zero and carries nothing
    // over.
    if (result > Currency() && FEOYRMDMoney > Currency())
        FEOYRMDMoney = MaxCurr(Currency(), CashValueRound2(FEOYRMDMoney - result));
    // The deposits are in the record now. Clearing them any earlier would hide them from the
    // branches above, and not clearing them would add them again next month.
    FPendingTransfers = Currency();
    FPendingBalance = Currency();
    // The fee comes last in December, so it is charged on a record that holds the month's interest
    // and payout already.
    if (m.Month == 12 && FFeeFunc)
        record->AssessFee(FFeeFunc(m.Date));
    // The record took its taxable share (none) when it was added.
    aPercentTaxable = 0;
    return result;
}

Currency TCashValueAccount::GetEOYRMDDist(TDateTime aDate)
{
    // Takes out in one piece what the year's payments left of the required distribution. The
    // amount is cleared first, so a second call returns zero. A single record is only the opening
    // month, from which nothing is paid.
    if (FEOYRMDMoney > Currency() && MonthlyValues().Count() >= 2)
    {
        const Currency value = FEOYRMDMoney;
        FEOYRMDMoney = Currency();
        MonthlyValues().Last()->IncDist(rartEOYRMD, value, true, AnnuityStyle());
        return value;
    }
    return Currency();
}

Currency TCashValueAccount::ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                                           double aPercentTaxable, Currency& aBalance,
                                           TRetireUpdatedBalances* aUpdatedBalances)
{
    TActRetireMonths& months = MonthlyValues();
    // No extra money is given before distributions start, in the opening month or from an annuity.
    // The caller still gets the current balance through aBalance.
    if (aDate < DistStartDate() || months.Count() <= 1 || AnnuityStyle())
    {
        aBalance = months.Count() > 0 ? months.Last()->Balance() : Currency();
        return Currency();
    }
    // The date must be that of an existing record. RequestFunds therefore has to run for a month
    // before more money can be asked of it.
    const int index = months.IndexOfDate(aDate);
    if (index < 0)
        throw EListError(QStringLiteral("List index out of bounds (%1): %2 has no month ending %3 to take money from")
                             .arg(index)
                             .arg(GetName(), DateToStr(aDate)));
    TActRetireMonth* month = months[index];

    Currency granted;
    // On or before the retirement date nothing is granted, and the call only reports the balance
    // of the month.
    if (aDate > FRetireDateAtDone)
    {
        switch (aRequestType)
        {
        // Not more than the part of the required distribution still open, however much is asked
        // for.
        case rartRMDRequirements:
            if (FEOYRMDMoney > Currency())
                granted = MinCurr(FEOYRMDMoney, aRequested);
            break;
        case rartRestrictedNeed: {
            // Restricted requests respect the payout method. With rpmInterest only the gain over
            // the principal is free: a balance of 101500 over a principal of 100000 grants 1500 of
            // a requested 2000. With rpmAsNeeded the whole balance is free, and other methods give
            // nothing.
            const TRetirePayoutMethod method = PayoutMethod();
            if (method == rpmInterest)
                granted = MinCurr(aRequested, MaxCurr(Currency(), month->Balance() - FStartBalance));
            else if (method == rpmAsNeeded)
                granted = MinCurr(aRequested, MaxCurr(Currency(), month->Balance()));
            break;
        }
        // These requests pass over the payout method and may use up the principal as well.
        case rartUnrestrictedNeed:
        case rartTransfer: granted = MinCurr(month->Balance(), aRequested); break;
        default: break;
        }
    }

    granted = CashValueRound2(granted);
    // The month records may set a lower limit than the balance of this one month. The request can
    // only shrink here, even down to nothing.
    if (granted > Currency())
        granted = MinCurr(granted, months.EstMaxDist(index, TRetireAccountRequestTypeSet()));
    if (granted > Currency())
    {
        month->IncDist(aRequestType, granted, true, false);
        // Money taken for any kind of request counts toward the required distribution, so it is
        // not asked for a second time at the end of the year.
        FEOYRMDMoney = MaxCurr(Currency(), CashValueRound2(FEOYRMDMoney - granted));
        // Later months grow from the lowered balance. Taking the money has
        // rolled them forward already, to the same balances, for every
        // month whose growth and distributions both ways count alike: one
        // with growth, or without growth and without interest, and without
        // a guaranteed adjustment. From the first month that is not so on,
        // they are worked out here.
        bool rolled = month->Owner() == &months && month->Index() == index;
        Currency balance = month->Balance();
        for (int j = index + 1; j < months.Count(); ++j)
        {
            TActRetireMonth* later = months[j];
            // Once false it stays false: after the first month worked out here, the balances
            // stored in later records no longer follow from the one before them.
            rolled = rolled && (later->HasMonthlyRate() || later->Interest() == Currency()) &&
                     later->Dist(rartGuaranteedAdj) == Currency();
            if (rolled)
                balance = later->Balance();
            else
            {
                // Interest first, as the new balance includes it. With 9900 carried over and a
                // rate of 1.004 the interest is 39.60, and after a payout of 500 the month ends at
                // 9439.60.
                later->SetInterest(CashValueRound2((later->MonthlyRate() - 1) * balance.ToExtended()));
                balance = later->TotalDeposits() + balance + later->Interest() - later->TotalDist();
                later->SetBalance(balance);
            }
            // Each later month is reported, whether its balance was already right or worked out
            // here. The month the money came from is not in the list; its balance goes back
            // through aBalance.
            if (aUpdatedBalances)
                aUpdatedBalances->Add(later->Date(), balance);
        }
    }
    aBalance = month->Balance();
    return granted;
}

void TCashValueAccount::DepositTransfer(TRetireActTx& aTx, TRetireActTxs& aTxs, TDateTime aDate)
{
    // A transfer to another account is ignored. One to this account waits in FPendingTransfers
    // until the next RequestFunds adds it to the balance.
    if (aTx.ToAccount() != this)
        return;
    FPendingTransfers += aTx.DepositAmount();
    aTxs.AddDeposit(aTx.FromAccount(), this, aTx.SecondaryAmount(), aTx.DepositAmount(), aDate);
}

// The table is built on the first call and shared from then on. Rows with a null last entry are
// results that can be read but not set.
const TFields<TCashValueAccount>& TCashValueAccount::Fields()
{
    using namespace Qt::Literals::StringLiterals;
    using namespace field_access;
    using F = TFieldRow<TCashValueAccount>;
    using A = TCashValueAccount;
    // PayoutMethod and PayoutROR read the effective values (the case's
    // defaults when it says so) and write the account's own.
    static const TFields<TCashValueAccount> fields{
        F{u"RMDMethod"_s, Fresh<&A::RMDMethod>, nullptr},
        F{u"RMDYearInherited"_s, Fresh<&A::RMDYearInherited>, nullptr},
        F{u"PendingBalance"_s, &A::PendingBalance, &A::SetPendingBalance},
        F{u"DistStartMethod"_s, AsInt<&A::DistStartMethod>, FromInt<&A::SetDistStartMethod, sdsm59Half>},
        F{u"DistStartValue"_s, &A::DistStartValue, &A::SetDistStartValue},
        F{u"RetireBalance"_s, Fresh<&A::RetireBalance>, nullptr},
        F{u"RetireBalanceAfterTx"_s, Fresh<&A::RetireBalanceAfterTx>, nullptr},
        F{u"PayoutMethod"_s, AsInt<&A::PayoutMethod>, FromInt<&A::SetPayoutMethod, rpmMarketResponsive>},
        F{u"AmortizeEndingBalance"_s, &A::AmortizeEndingBalance, &A::SetAmortizeEndingBalance},
        F{u"PayoutROR"_s, &A::PayoutROR, &A::SetPayoutROR},
        F{u"PayoutPercent"_s, &A::PayoutPercent, &A::SetPayoutPercent},
        F{u"PayoutDollar"_s, &A::PayoutDollar, &A::SetPayoutDollar},
        F{u"PayoutAssetAlloc"_s, AsInt<&A::PayoutAssetAlloc>, FromInt<&A::SetPayoutAssetAlloc, rpaaNone>},
        F{u"PayoutTimeHorz"_s, AsInt<&A::PayoutTimeHorz>, FromInt<&A::SetPayoutTimeHorz, rpthNone>},
    };
    return fields;
}
