// The payout phase of a defined-contribution account: the engine's monthly
// request by payout method, re-requests for needs, RMDs and transfers, the
// year-end RMD and transfer deposits.
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/RMDCalc.h"
#include "plans/CustomPensionCalc.h"
#include "plans/accounts/DCAccount.h"
#include "plans/model/PensionPlan.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The upper bound is applied first and zero last, so a negative aMost gives zero instead of a
// negative payout. With 2,000 asked and 1,500 available the result is 1,500.
Currency Clamp0(Currency aValue, Currency aMost)
{
    return std::max(Currency(), std::min(aValue, aMost));
}

// Compares whole days, so a time of day in either date can't delay a start by a month.
bool OnOrAfter(TDateTime aDate, TDateTime aStart)
{
    return std::trunc(aDate) >= std::trunc(aStart);
}

// Whether aDate's calendar year is aYear, as YearOf answers it: between the
// year's first and last day, which the thread keeps for the last year asked
// (a payout's month records are asked month after month, each with a date
// of its own, the year the same all year).
bool PayoutDateInYear(TDateTime aDate, Word aYear)
{
    // Only years from 1 to 9999 have a first and last day that can be encoded, and a date that is
    // not finite can't be compared with them. Both cases take the plain YearOf route and leave the
    // kept year alone.
    if (aYear < 1 || aYear > 9999 || !std::isfinite(aDate))
        return YearOf(aDate) == aYear;
    struct TYearDays
    {
        Word Year = 0;
        TDateTime First = 0;
        TDateTime Last = 0;
    };
    thread_local TYearDays kept;
    // The initial Year of 0 can't match, because smaller years than 1 have already returned. The
    // first call on a thread therefore fills both days.
    if (kept.Year != aYear)
        kept = {aYear, EncodeDate(aYear, 1, 1), EncodeDate(aYear, 12, 31)};
    // Without dropping the time, an afternoon on December 31 would lie after Last and count as the
    // next year.
    const TDateTime day = std::trunc(aDate);
    return kept.First <= day && day <= kept.Last;
}

// Market-responsive payouts are offered per pair of time horizon and asset
// allocation; the only pair defined so far is not offered.
bool MarketResponsiveAvailable(TRetirePayoutTimeHorizons /*aHorizon*/, TRetirePayoutAssetAlloc /*aAlloc*/)
{
    return false;
}

// How many times the first day of the month after the start's day falls
// from aStart to aDate, both included.
int COLAAnniversaries(TDateTime aStart, TDateTime aDate)
{
    Word year, month, day;
    // Adding a day moves a month-end start into the next month: January 31 gives February. A start
    // on January 1 or January 15 stays in January.
    DecodeDate(aStart + 1, year, month, day);
    int y = year;
    // Skips a first of the month that lies before the start. A start on 2024-01-15 first counts on
    // 2025-01-01, while a start on 2024-01-01 counts that same day.
    if (EncodeDate(y, month, 1) < std::trunc(aStart))
        ++y;
    int count = 0;
    while (EncodeDate(y, month, 1) <= std::trunc(aDate))
    {
        ++count;
        ++y;
    }
    return count;
}

}   // namespace

// Returns a factor such as 1.004, not a rate, so callers subtract 1 to get the interest part. A
// payout rate function takes precedence over the growth table.
double TDCAccount::PeriodGrowth(const TRetirePersonMonth& aPersonMonth, TDateTime aPrevDate) const
{
    // Only a rate function is given the retirement date; the request asked
    // for it (and so brought the owner's dates up to date) before this.
    if (FPayoutRateFunc)
        return FPayoutRateFunc(aPrevDate, aPersonMonth.Date, Person() ? Person()->RetireDate() : TDateTime(0));
    // A request without a day count falls back to the whole days since the previous row.
    const int days = aPersonMonth.Days > 0 ? aPersonMonth.Days
                                           : static_cast<int>(std::trunc(aPersonMonth.Date) - std::trunc(aPrevDate));
    return FPayoutGrowth.Factor(days, aPersonMonth.LeapYear);
}

// Both places that fix an amortized payment come through here, so the fee, ending balance and rate
// are the same and only the start and balance differ. Without a plan the fee is 0.
Currency TDCAccount::AmortizedPayment(TDateTime aStart, Currency aBalance)
{
    const double fee = FDCPlan ? FDCPlan->AnnualPercentFee : 0;
    return CalcAmortizedPayment(PayoutMethod() == rpmAmortizeWithInflation, aStart, Currency(fee),
                                FAmortizeEndingBalance, PayoutROR(), aBalance);
}

// The first request only opens the month records with the distributable balance and fixes the
// payment; the method itself grants nothing yet. Each later request grows the last row's balance,
// takes the payout of the method and appends a row. Requests must arrive in date order, because
// the last row is taken as the previous month.
Currency TDCAccount::RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable)
{
    if (GetDirty() && !Calculating())
        Calculate();
    const TRetirePayoutMethod method = PayoutMethod();
    TActRetireMonths& months = MonthlyValues();
    Currency pending;
    // Searches from the end for the last deposit addressed to this account. DepositTransfer queues
    // it there when no row exists for its date; pending stays zero if there is none.
    for (int i = FTransfers->Count() - 1; i >= 0; --i)
        if (const TRetireActTx* tx = FTransfers->Items(i); tx->IsDeposit() && tx->ToAccount() == this)
        {
            pending = tx->DepositAmount();
            break;
        }
    aPercentTaxable = 1;
    const double rate = PayoutROR();
    const TDateTime date = aPersonMonth.Date;
    const TDateTime distStart = DistStartDate();
    TRetirePersonBase* person = Person();
    const TDateTime retireDate = person ? person->RetireDate() : TDateTime(0);
    Currency granted;
    TActRetireMonth* row = nullptr;

    if (months.IsEmpty())
    {
        FPayment = Currency();
        // Must be read before FTransfersAfterRetire is raised below, since DistributableBalance
        // includes that field and the pending transfer would count twice.
        const Currency opening = DistributableBalance() + pending;
        switch (method)
        {
        // For an annuity the payout rate is the monthly payment per 1,000 of balance, not a yearly
        // percentage: 100,000 at a rate of 5.5 pays 550.00 a month.
        case rpmAnnuitize: FPayment = CentRounding::RoundToCents(opening.ToExtended() * rate * 0.001L); break;
        case rpmInterest:
        case rpmAsNeeded:
        case rpmPercentOfAct:
        case rpmOnlyRMD: break;
        case rpmAmortizeNoInflation:
        case rpmAmortizeWithInflation:
            // Otherwise the payment is fixed at the distribution start.
            if (std::abs(retireDate - distStart) < 1e-9)
                FPayment = AmortizedPayment(retireDate, opening);
            break;
        case rpmDollarFlat:
        case rpmDollarCOLA: FPayment = FPayoutDollar; break;
        case rpmMarketResponsive:
            // Kept so that later requests set the payment anew only in years after the one in
            // which distributions start.
            FMarketStartYear = static_cast<Word>(YearOf(distStart));
            if (MarketResponsiveAvailable(FPayoutTimeHorz, FPayoutAssetAlloc))
            {
                FMarketPercent = FPayoutPercent;
                FPayment = CentRounding::RoundToCents(opening.ToExtended() * FMarketPercent / 1200);
            }
            else
            {
                FMarketPercent = 0;
                FPayment = Currency();
            }
            break;
        default: throw Exception(u"undefined"_s);
        }
        row = months.AddRequestedMonth(1.0, Currency(), opening, aPersonMonth.Age, date, Currency(), aPercentTaxable);
        // A pending transfer is now part of the opening balance (and of the
        // principal): the next request must not deposit it again.
        if (pending > Currency())
        {
            FTransfersAfterRetire += pending;
            FTransfers->Clear();
        }
    }
    else
    {
        // The payout switch further down lets unlisted methods through without paying, so
        // unsupported ones are refused here, before any state changes.
        if (method == rpmTSPAnnuity || method < rpmAnnuitize || method > rpmMarketResponsive)
            throw Exception(u"undefined"_s);
        TActRetireMonth* last = months.Last();
        // The first request of a calendar year is recognised by the last row still belonging to
        // another year.
        const bool newYear = !PayoutDateInYear(last->Date(), aPersonMonth.Year);
        if (newYear && method != rpmAnnuitize)
        {
            // RMD values supplied with the request win over the owner's own birth year and the age
            // at the end of the year.
            const Word birthYear =
                aPersonMonth.RMDBirthYear ? aPersonMonth.RMDBirthYear : (person ? person->BirthYear() : Word(0));
            const double eoyAge = aPersonMonth.RMDAge > 0 ? aPersonMonth.RMDAge : aPersonMonth.EOYAge;
            // Uses the balance closing the previous year, before this month's interest and payout.
            // The result replaces whatever was left of the last year's requirement.
            FRMDRemaining = RMDCalc().QuickCalcRMD(birthYear, eoyAge, last->Balance());
        }
        if (pending > Currency())
            FTransfersAfterRetire += pending;

        const double growth = method == rpmAnnuitize ? 1.0 : PeriodGrowth(aPersonMonth, last->Date());
        Currency interest;
        Currency balance;
        if (method != rpmAnnuitize)
        {
            // Interest is rounded before it is added, so balances stay in whole cents. A factor of
            // 1.004 on 50,000 adds 200.00.
            interest = CentRounding::RoundToCents(static_cast<long double>(growth - 1) * last->Balance().ToExtended());
            balance = last->Balance() + interest;
        }
        else
        {
            if (pending > Currency())
            {
                // A transfer into an annuity buys additional monthly income at the same rate per
                // 1,000: 10,000 at 5.5 adds 55.00. Pending is then zeroed so that it isn't also
                // deposited into the new row.
                FPayment += CentRounding::RoundToCents(pending.ToExtended() * rate * 0.001L);
                pending = Currency();
            }
            FTransfers->Clear();
        }

        const bool started = OnOrAfter(date, distStart);
        switch (method)
        {
        case rpmAnnuitize:
            if (started)
            {
                granted = FPayment;
                const bool hasSpouse = ActMgr() && ActMgr()->HasSpouse();
                const TRetireLivingStatus status = aPersonMonth.LivingStatus;
                // A reduction needs a spouse in the case, a factor below 1 and a death. With
                // asrmFirstDemise either death triggers it, with asrmOwnerDemise only the spouse
                // surviving alone. Only the granted amount shrinks; FPayment keeps the full value
                // for the next month.
                if (hasSpouse && FSurvivorFactor < 1 && status != rlsBothAlive)
                {
                    const TAnnuitySurvivorReduceMethod reduce = AnnuitySurvivorReduceMethod();
                    if (reduce == asrmFirstDemise || (reduce == asrmOwnerDemise && status == rlsSpouseAlone))
                        granted = CentRounding::RoundToCents(granted.ToExtended() * FSurvivorFactor);
                }
            }
            break;
        case rpmAmortizeNoInflation:
        case rpmAmortizeWithInflation:
            // After retirement the payment is fixed anew on the distribution start day, or
            // whenever a transfer arrives, with that transfer included. Otherwise the inflation
            // variant raises it once a year in the retirement month: 1,000 with a COLA of 3
            // becomes 1,030. The two never happen in the same request.
            if (std::trunc(date) > std::trunc(retireDate) &&
                (std::trunc(date) == std::trunc(distStart) || pending > Currency()))
                FPayment = AmortizedPayment(distStart, balance + pending);
            else if (method == rpmAmortizeWithInflation && person && aPersonMonth.Month == person->RetireMonth())
                FPayment = CentRounding::RoundToCents(FPayment.ToExtended() * (1 + person->RetireCOLA() / 100.0L));
            // Strictly after the start, unlike the other methods: the start day only fixes the
            // payment and the following request is the first to pay. The cap includes the pending
            // transfer, which is deposited once the row exists.
            if (std::trunc(distStart) < std::trunc(date))
                granted = Clamp0(FPayment, balance + pending);
            break;
        case rpmMarketResponsive:
            if (newYear && aPersonMonth.Year > FMarketStartYear)
            {
                FMarketPercent = MarketResponsiveAvailable(FPayoutTimeHorz, FPayoutAssetAlloc) ? FPayoutPercent : 0;
                FPayment = CentRounding::RoundToCents(balance.ToExtended() * FMarketPercent / 1200);
            }
            if (started)
                granted = Clamp0(FPayment, balance);
            break;
        case rpmPercentOfAct:
            // Taken from the balance after interest, so the amount moves with the balance every
            // month.
            if (started)
                granted = CentRounding::RoundToCents(balance.ToExtended() * FPayoutFraction);
            break;
        case rpmDollarFlat:
            // The cap makes the last payment whatever is left: a payment of 2,000 against 1,500
            // grants 1,500, and after that nothing.
            if (started)
                granted = Clamp0(FPayment, balance);
            break;
        case rpmDollarCOLA:
            if (started)
            {
                // The first anniversary pays the unraised amount, hence the power n - 1. Starting
                // 2024-01-01, a request in May 2026 has n = 3, so 1,000 with a COLA of 3 becomes
                // 1,060.90. Working from the unchanged FPayment each time keeps rounding from
                // building up.
                const int n = COLAAnniversaries(distStart, date);
                granted = FPayment;
                if (n > 1 && person)
                    granted = CentRounding::RoundToCents(FPayment.ToExtended() * std::pow(1 + person->RetireCOLA() / 100.0L, n - 1));
                granted = Clamp0(granted, balance);
            }
            break;
        default:
            // Interest, as needed and RMD only pay through re-requests and
            // the year-end RMD.
            break;
        }
        // An annuity's row keeps no balance.
        if (method != rpmAnnuitize)
            balance -= granted;
        // The growth factor is stored with the row because ReRequestFunds needs it to work out
        // later interest again.
        row = months.AddRequestedMonth(growth, interest, balance, aPersonMonth.Age, date, granted, aPercentTaxable);
        if (pending > Currency())
        {
            // Deposited after interest was computed, so a transfer earns nothing in the month it
            // arrives. Clearing the queue keeps the next request from depositing it again.
            row->DepositFunds(radtTaxTransfer, pending);
            FTransfers->Clear();
        }
        if (FRMDRemaining > Currency())
            FRMDRemaining = std::max(Currency(), RoundCurrencyToCents(FRMDRemaining - granted));
    }

    // Without a fee function and without a plan fee above 0 December takes
    // no fee either: the row's month (a date to decode every month) is then
    // not needed.
    const bool mayHaveFee = FPayoutFeeFunc || (FDCPlan && FDCPlan->AnnualPercentFee > 0);
    if (mayHaveFee && row->Month() == 12)
    {
        // A fee function replaces the plan's percentage rather than adding to it.
        const double fee = FPayoutFeeFunc ? FPayoutFeeFunc(date) : (FDCPlan ? FDCPlan->AnnualPercentFee : 0);
        if (fee > 0)
            row->AssessFee(fee);
    }
    // Most plans have no script after a request: the month step then does
    // not enter the script's set-up.
    if (const TCustomPensionCalcMgr* scripts = PlanScripts(); scripts && scripts->Active(cpcAfterRequestFunds))
        RunAfterRequestFunds(aPersonMonth, *row, granted);
    return granted;
}

// Offers the finished row to the plan's script and writes back the two values it may change, the
// granted amount and the balance. The caller's aGranted is updated too, so RequestFunds returns
// the script's figure.
void TDCAccount::RunAfterRequestFunds(const TRetirePersonMonth& aPersonMonth, TActRetireMonth& aRow, Currency& aGranted)
{
    TCustomPensionCalcMgr* scripts = PlanScripts();
    if (!scripts || !scripts->Active(cpcAfterRequestFunds))
        return;
    TScriptedVariables vars(7);
    SetScriptedVariable(vars[0], u"Date"_s, script::Value::Date(aRow.Date()), false, false);
    SetScriptedVariable(vars[1], u"Requested"_s, script::Value(0.0), false, false);
    SetScriptedVariable(vars[2], u"Granted"_s, script::Value(aGranted.ToDouble()), true, false);
    SetScriptedVariable(vars[3], u"Balance"_s, script::Value(aRow.Balance().ToDouble()), true, false);
    SetScriptedVariable(vars[4], u"Status"_s, script::Value(static_cast<int>(aPersonMonth.LivingStatus)), false, false);
    SetScriptedVariable(vars[5], u"YearsRetired"_s, script::Value(aPersonMonth.YearsRetired), false, true);
    SetScriptedVariable(vars[6], u"aCurrAge"_s, script::Value(aPersonMonth.Age), false, true);
    scripts->RunScript(cpcAfterRequestFunds, vars, ErrorHandler());
    aGranted = CentRounding::RoundToCents(scripts->ReturnedAmount(cpcAfterRequestFunds, vars[2], aGranted.ToExtended()));
    // Distribution and balance are set independently: a script that changes only Granted leaves
    // the row's balance as it was.
    aRow.SetDistNoBalanceAdj(rartRequired, aGranted);
    aRow.SetBalance(CentRounding::RoundToCents(scripts->ReturnedAmount(cpcAfterRequestFunds, vars[3], aRow.Balance().ToExtended())));
}

// Takes an extra amount from a month already recorded and carries the effect through the later
// rows. Returns what was given, possibly zero, and sets aBalance to that month's balance
// afterwards.
Currency TDCAccount::ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                                    double /*aPercentTaxable*/, Currency& aBalance,
                                    TRetireUpdatedBalances* aUpdatedBalances)
{
    TActRetireMonths& months = MonthlyValues();
    const int index = months.IndexOfDate(aDate);
    if (index < 0)
    {
        aBalance = Currency();
        return Currency();
    }
    TActRetireMonth* row = months[index];
    const TRetirePayoutMethod method = PayoutMethod();
    // Nothing extra is paid before distributions start, from a lone opening row, or from an
    // annuity, whose rows hold no balance to draw on.
    if (!OnOrAfter(aDate, DistStartDate()) || months.Count() <= 1 || method == rpmAnnuitize)
    {
        aBalance = row->Balance();
        return Currency();
    }
    Currency offer;
    switch (aRequestType)
    {
    case rartRMDRequirements:
        if ((method == rpmAsNeeded || method == rpmOnlyRMD) && FRMDRemaining > Currency())
            offer = std::min(FRMDRemaining, aRequested);
        break;
    case rartRestrictedNeed:
        // Interest only: the principal (the distributable balance) stays.
        if (method == rpmInterest)
            offer = Clamp0(row->Balance() - DistributableBalance(), aRequested);
        else if (method == rpmAsNeeded)
            offer = Clamp0(row->Balance(), aRequested);
        break;
    case rartUnrestrictedNeed:
    case rartTransfer: offer = std::min(row->Balance(), aRequested); break;
    default: break;
    }
    if (offer > Currency())
    {
        // The estimated maximum can reduce the offer to zero, which is why it is tested again
        // before anything is booked.
        offer = RoundCurrencyToCents(std::min(offer, months.EstMaxDist(index, TRetireAccountRequestTypeSet())));
        if (offer > Currency())
        {
            row->IncDist(aRequestType, offer, false, false);
            row->SetBalance(std::max(Currency(), row->Balance() - offer));
        }
    }
    // Every extra payout counts toward the RMD, whatever its reason. The remainder may drop below
    // zero here; GetEOYRMDDist treats that as fulfilled.
    FRMDRemaining = RoundCurrencyToCents(FRMDRemaining - offer);
    if (offer > Currency())
    {
        Currency balance = row->Balance();
        // Later rows keep their deposits and distributions, but their interest is recomputed from
        // the lower balance. Taking 1,000 out ahead of a row with a factor of 1.005 lowers its
        // interest by 5.00 and its balance by 1,005. Interest must be set before the balance that
        // includes it.
        for (int j = index + 1; j < months.Count(); ++j)
        {
            TActRetireMonth* later = months[j];
            later->SetInterest(CentRounding::RoundToCents(static_cast<long double>(later->MonthlyRate() - 1) * balance.ToExtended()));
            balance = later->TotalDeposits() + balance + later->Interest() - later->TotalDist();
            later->SetBalance(balance);
            if (aUpdatedBalances)
                aUpdatedBalances->Add(later->Date(), balance);
        }
    }
    aBalance = row->Balance();
    return offer;
}

// Pays out whatever part of the year's RMD earlier payouts left open and books it on the last row,
// whatever the date asked. The remainder is cleared, so a second call in the same year returns
// zero.
Currency TDCAccount::GetEOYRMDDist(TDateTime /*aDate*/)
{
    if (GetDirty() && !Calculating())
        Calculate();
    TActRetireMonths& months = MonthlyValues();
    if (FRMDRemaining <= Currency() || months.IsEmpty())
        return Currency();
    const Currency amount = FRMDRemaining;
    months.Last()->IncDist(rartEOYRMD, amount, true, false);
    FRMDRemaining = Currency();
    return amount;
}

void TDCAccount::DepositTransfer(TRetireActTx& aTx, TRetireActTxs& aTxs, TDateTime aDate)
{
    if (aTx.ToAccount() != this)
        return;
    // Recorded in the caller's list in both cases below, whether the money is queued or booked at
    // once.
    TRetireActTx* deposit = aTxs.AddDeposit(aTx.FromAccount(), this, aTx.SecondaryAmount(), aTx.DepositAmount(), aDate);
    TActRetireMonths& months = MonthlyValues();
    const int index = months.IndexOfDate(aDate);
    if (index < 0)
        // Applied by the next monthly request.
        FTransfers->AddCopies(aTxs);
    else
        months.DepositFundsByIdx(index, false, radtTaxTransfer, deposit->DepositAmount());
}
