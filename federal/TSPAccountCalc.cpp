// The projection of the TSP pair before retirement: the pre-tax account
// walks the employee's pay dates from today to the retirement date and
// drives the accumulators of both accounts.
#include "federal/TSPAccount.h"

#include "core/DateRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Clock.h"
#include "engine/accounts/PreRetireValues.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/RetireCalcSettings.h"
#include "federal/TSPAccumulators.h"
#include "plans/contrib/TSPContrib.h"

#include <algorithm>
#include <cmath>

namespace {

// Raises a calculation depth for a scope.
class TDepthGuard
{
public:
    explicit TDepthGuard(int& aDepth) : FDepth(aDepth) { ++FDepth; }
    ~TDepthGuard() { --FDepth; }
    TDepthGuard(const TDepthGuard&) = delete;
    TDepthGuard& operator=(const TDepthGuard&) = delete;

private:
    int& FDepth;
};

// The increases count their years from the owner's raise day; setting it
// is the calculation's own bookkeeping, no change of the account.
void SetIncreaseDate(TCashContribDepositInc& aIncInfo, TCustomContribConfig& aChanges, TDateTime aDate)
{
    const TNotifyEvent incHandler = aIncInfo.OnChange();
    aIncInfo.SetOnChange({});
    aIncInfo.SetIncDate(aDate);
    aIncInfo.SetOnChange(incHandler);
    const TNotifyEvent eventsHandler = aChanges.OnChange();
    aChanges.SetOnChange({});
    aChanges.Events().SetIncDate(aDate);
    aChanges.SetOnChange(eventsHandler);
}

}   // namespace

void TTSPAccount::RebuildAccumulators()
{
    TBaseTSPAccumulators& accums = *FAccumulators;
    accums.Clear();
    const bool useDefaultROR = ActMgr() && ActMgr()->Settings().UseDefaultAccumROR() && RORMethod() == 1;
    const double defaultROR = useDefaultROR ? ActMgr()->Settings().DefaultAccumROR() : 0;
    if (RothInUse())
    {
        TTSPRothAccount& roth = *FRothAct;
        const bool rothNeeded = roth.Balance() > Currency() ||
                                (ContribMethod() == radmMaximum && FPreTaxMaxPercent < 100) ||
                                roth.GetContribValue() > Currency() || (LoanActive() && FLoanRothPercent > 0);
        if (rothNeeded)
        {
            auto* accum = new TFedRothActAccum(&roth);
            accum->SetBalance(std::max(roth.GetAccumStartBalance(), Currency()));
            accum->SetPreRetireROR(useDefaultROR ? defaultROR : roth.AccumROR());
            accums.Add(accum);
        }
    }
    auto* accum = new TFedPreTaxActAccum(this);
    accum->SetBalance(std::max(GetAccumStartBalance(), Currency()));
    accum->SetPreRetireROR(useDefaultROR ? defaultROR : AccumROR());
    accums.Add(accum);
    accums.SetHasERContrib(FHasERContrib);
}

void TTSPAccount::Calculate()
{
    if (Calculating())
        return;
    TDepthGuard calculating(FCalcDepth);
    TTSPRothAccount* roth = FRothAct;
    int noRothDepth = 0;
    TDepthGuard rothCalculating(roth ? roth->FCalcDepth : noRothDepth);

    // 1. The base preparation; no balances until the projection has run.
    TTSPBaseAccount::Calculate();
    PreRetireValues().Clear();
    SetProjectedBalance(Currency());
    if (roth)
    {
        roth->PreRetireValues().Clear();
        roth->FundPreRetireValues().Clear();
        roth->SetProjectedBalance(Currency());
    }
    TRetirePersonBase* person = Person();
    if (!person)
    {
        CalculateDone();
        if (roth)
            roth->CalculateDone();
        return;
    }

    // 2. The yearly increases count from the owner's raise day.
    const TDateTime raiseDay = person->RaiseDate();
    SetIncreaseDate(ContribDepositInc(), CustomContribChanges(), raiseDay);
    if (roth)
        SetIncreaseDate(roth->ContribDepositInc(), roth->CustomContribChanges(), raiseDay);

    // 3. The Roth account's own preparation.
    const bool rothInUse = RothInUse();
    if (rothInUse)
    {
        roth->FCalculating = true;
        roth->Calculate();
        roth->FCalculating = false;
    }

    // 4. The owner's ages and the end of the projection.
    const int birthYear = person->BirthYear();
    const int rmdYear = person->RMDYear();
    const double limitsCOLA = person->PreRetireCOLA();
    const TDateTime endDate = std::trunc(person->RetireDate());

    // 5. The accumulators of the pair.
    RebuildAccumulators();
    TBaseTSPAccumulators& accums = *FAccumulators;

    // 6. The pay dates and the loan.
    const int payPerYear = std::max(1, person->PayPerYear());
    TDateTimeList schedule(false);
    schedule.CreateGenericYearSchedule(payPerYear);
    accums.ClearLoanPayments();
    if (LoanActive())
        accums.InitLoanPayments(FLoanPaymentValue, rothInUse ? FLoanRothPercent : 0);

    // 7. From yesterday's balances on.
    const TDateTime yesterday = std::trunc(Date()) - 1;
    accums.Initialize(yesterday);
    Currency pay = person->PayrollIncome();
    int year = 0;
    int paychecks = 0;
    TDateTime previous = yesterday;
    // The next step: the schedule's next pay date, or the retirement date
    // when that comes first (a final step that is no paycheck).
    bool isPayDate = true;
    auto nextStep = [&](TDateTime aFrom) {
        TDateTime next = std::trunc(schedule.GetNextDate(aFrom));
        isPayDate = next <= endDate;
        if (!isPayDate)
            next = endDate;
        const int nextYear = YearOf(next);
        if (nextYear != year)
        {
            year = nextYear;
            UpdateTSPLimitsForYear(ContribInfo(), year, birthYear, rmdYear, limitsCOLA, true);
            if (roth)
                UpdateTSPLimitsForYear(roth->ContribInfo(), year, birthYear, rmdYear, limitsCOLA, true);
        }
        return next;
    };
    TDateTime date = nextStep(previous);

    // 8. Paycheck by paycheck until the step that reaches retirement.
    for (;;)
    {
        ++paychecks;
        // 8.1 The raise arrives with its paycheck of the year.
        if (isPayDate && schedule.DateNoInYear(date) == person->RaiseCheckNo() && person->AllowRaiseForDate(date) &&
            person->RaiseFactor() != 1)
            pay = Currency(RoundMoney(pay.ToDouble() * person->RaiseFactor()));

        // 8.2 - 8.5 What each account asks for, then what the limits allow.
        const Currency preTaxDesired = DesiredContrib(pay, date);
        const Currency rothDesired = rothInUse ? roth->DesiredContrib(pay, date) : Currency();
        TTSPContribPair desired{};
        desired[tspattRoth] = rothDesired;
        desired[tspattPreTax] = preTaxDesired;
        accums.InitDesiredContribs(desired);
        const TTSPContribSplit actual = CapTSPContribs(ContribInfo(), preTaxDesired, rothDesired);
        TTSPContribPair contribs{};
        contribs[tspattRoth] = actual.Roth;
        contribs[tspattPreTax] = actual.PreTax;
        accums.InitContribs(contribs);

        // 8.6 The loan is repaid with the first LoanNumPayments steps.
        if (accums.HasLoan() && paychecks > FLoanNumPayments)
            accums.ClearLoanPayments();

        // 8.7 The agency's money comes with paychecks only.
        if (FHasERContrib)
        {
            if (isPayDate)
            {
                const Currency eeTotal = accums.EEContrib();
                const Currency allowed =
                    ContribInfo().GetERActualContrib(CalcAgencyContrib(eeTotal, pay), Currency(), Currency());
                const TTSPAgencyContrib agency = TSPAgencyContribForStep(eeTotal, pay, allowed, accums.Count() > 0);
                accums.UpdateERContrib(true, eeTotal, agency.Amount, agency.Fixed);
            }
            else
                accums.UpdateERContrib(false, Currency(), Currency(), Currency());
        }

        // 8.8 The period's growth.
        accums.ProcessNextDate(IsLeapYear(YearOf(date)), static_cast<int>(date - previous), date);
        if (date >= endDate)
            break;
        previous = date;
        date = nextStep(previous);
    }

    // 9. The balances at retirement by tax type.
    if (roth)
        roth->SetProjectedBalance(accums.GetBalanceByTaxType(tspattRoth));
    SetProjectedBalance(accums.GetBalanceByTaxType(tspattPreTax));

    // The whole account is the custom G/F/C/S/I mix: its rows are the mix's
    // rows, which the per-fund amounts of the breakdown share out.
    if (IsCustom() && !IsMixed())
        FundPreRetireValues().ItemizedValues().AddAllValues(PreRetireValues().ItemizedValues());
    if (roth && rothInUse && roth->IsCustom() && !roth->IsMixed())
        roth->FundPreRetireValues().ItemizedValues().AddAllValues(roth->PreRetireValues().ItemizedValues());

    // 10. The yearly rows, then the payout of both.
    PreRetireValues().UpdateAnnualizedList(payPerYear);
    if (roth)
        roth->PreRetireValues().UpdateAnnualizedList(payPerYear);
    accums.Clear();
    if (GetActHasDist())
        CalcPayout();
    if (rothInUse && roth->GetActHasDist())
        roth->CalcPayout();
    CalculateDone();
    if (roth)
        roth->CalculateDone();
}
