// The arithmetic of the federal annuity that replaces the defined-benefit
// account's: the annuity percent of the high-3 average (CalcCrediting), the
// reductions for an unpaid CSRS deposit or redeposit, the monthly payment
// with the CSRS offset and the military recomputation at 62, and the
// yearly cost-of-living adjustment.
#include "federal/FederalAccount.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/EmploymentHistory.h"
#include "plans/accounts/DBActOptions.h"

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;
using namespace FedClass;

namespace {

// Comparisons of ages: well under a day of a 30/360 year.
constexpr double kAgeTolerance = 0.000001;

// An amount to whole cents, halves to even.
Currency Cents(long double aValue)
{
    return Currency(static_cast<double>(RoundMoneyExt(aValue)));
}

Currency MaxCurrency(Currency a, Currency b)
{
    return a < b ? b : a;
}

// The monthly installment after a cost-of-living increase at aRate (a
// fraction): the installment paid so far raised, rounded down to the whole
// dollar, and at least a dollar more than before (5 U.S.C. 8340(e) for
// CSRS, 8462(d) for FERS).
Currency RaisedMonthlyRate(Currency aCurrValue, long double aRate)
{
    const Currency paid = FedMonthlyRate(aCurrValue);
    if (aRate <= 0 || paid <= Currency())
        return aCurrValue;
    const Currency raised = FedMonthlyRate(Cents((1 + aRate) * paid.ToExtended()));
    return std::max(raised, paid + Currency(1));
}

// Whole dollars for the reduction notes.
QString Dollars(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

// The rates of the CSRS general computation and of the special
// categories (firefighters, law enforcement officers, air traffic
// controllers) under FERS and CSRS.
double CSRSStandardTiered(const TFedDurRec& aService, double& aFinalRate)
{
    return FedTieredPercent(aService, {5, 10}, {1.5, 1.75, 2.0}, aFinalRate);
}

double FERSSpecialTiered(const TFedDurRec& aService, double& aFinalRate)
{
    return FedTieredPercent(aService, {20}, {1.7, 1.0}, aFinalRate);
}

double CSRSSpecialTiered(const TFedDurRec& aService, double& aFinalRate)
{
    return FedTieredPercent(aService, {20}, {2.5, 2.0}, aFinalRate);
}

double FERSSpecialDecimal(double aYears, double& aFinalRate)
{
    aFinalRate = aYears < 20 ? 1.7 : 1.0;
    return 1.7 * std::min(aYears, 20.0) + std::max(aYears - 20, 0.0);
}

double CSRSSpecialDecimal(double aYears, double& aFinalRate)
{
    aFinalRate = aYears < 20 ? 2.5 : 2.0;
    return 2.5 * std::min(aYears, 20.0) + 2.0 * std::max(aYears - 20, 0.0);
}

}   // namespace

Currency FedMonthlyRate(Currency aValue)
{
    const std::int64_t raw = aValue.Raw();
    std::int64_t cents = raw % Currency::Scale;
    if (cents < 0)
        cents += Currency::Scale;
    return Currency::FromRaw(raw - cents);
}

Currency CSRSSurvivorReduction(Currency aBase)
{
    const long double base = std::max(Currency(), aBase).ToExtended();
    const long double first = std::min(base, 3600.0L);
    return Cents(0.025L * first + 0.1L * (base - first));
}

double FedTieredPercent(const TFedDurRec& aService, std::initializer_list<int> aBreaks,
                        std::initializer_list<double> aRates, double& aFinalRate)
{
    const std::vector<int> breaks(aBreaks);
    const std::vector<double> rates(aRates);
    const double years = FedDurYears(aService);
    double result = 0;
    int previous = 0;
    for (size_t i = 0; i < breaks.size(); ++i)
    {
        if (aService.year < breaks[i])
        {
            const double remainder = years - previous;
            result += rates[i] * remainder;
            if (remainder > 0)
                aFinalRate = rates[i];
            return result;
        }
        result += rates[i] * (breaks[i] - previous);
        aFinalRate = rates[i];
        previous = breaks[i];
    }
    const double remainder = years - previous;
    result += rates.back() * remainder;
    if (remainder > 0)
        aFinalRate = rates.back();
    return result;
}

double CSRSDecimalPercent(double aYears, double* aFinalRate)
{
    if (aFinalRate)
        *aFinalRate = aYears < 5 ? 1.5 : aYears < 10 ? 1.75 : 2.0;
    return 1.5 * std::min(aYears, 5.0) + 1.75 * std::min(std::max(aYears - 5, 0.0), 5.0) +
           2.0 * std::max(aYears - 10, 0.0);
}

// ------------------------------------------------------- annuity percent

double TFederalAccount::CBPSplitPercent(const TFedDurRec& aService) const
{
    // Customs and Border Protection officers are covered as law
    // enforcement officers from 6 July 2008: the service before counts at
    // the general 1 %.
    TRetirePersonBase& person = *Person();
    TFedDurRec before;
    const TDateTime doe = person.DOE();
    if (doe < EncodeDate(2008, 7, 6))
    {
        const TDateTime start = person.YOSMethod() == rymDateYOS ? person.YOSDate() + 1 : doe;
        const TDateTime end = std::min(EncodeDate(2008, 7, 5), const_cast<TFederalAccount*>(this)->SeparationDate());
        const TEmploymentHistory& history = person.PlanHistory();
        if (history.HasHistory())
        {
            for (int i = 0; i < history.Count(); ++i)
            {
                const TEmploymentHistoryItem& period = *history.GetTier(i);
                const TDateTime from = period.StartDate() > 0 ? std::max(period.StartDate(), start) : start;
                const TDateTime to = period.EndDate() > 0 ? std::min(period.EndDate(), end) : end;
                before = before + FedServiceBetween(from, to);
            }
        }
        else
            before = FedServiceBetween(start, end);
    }
    return 1.7 * FedDurYears(FedDurNotNegative(aService - before)) + FedDurYears(before);
}

double TFederalAccount::CBPSplitPercent() const
{
    TRetirePersonBase& person = *Person();
    const double before =
        person.DOE() < EncodeDate(2008, 7, 6) ? person.YOSBetween(person.DOE(), EncodeDate(2008, 7, 5)) : 0;
    return before + 1.7 * (GetCreditableYOS() - before);
}

double TFederalAccount::FERSPercentOf(const TFedDurRec& aService, double aYears, bool aTransferee)
{
    TRetirePersonBase& person = *Person();
    const bool durations = UsesDurations();
    double finalRate = FinalYearCrediting();
    double result = 0;
    // Service through separation with the sick leave, for the rate rules.
    const TFedDurRec served = ServiceThrough(0) + IncludedSickLeaveAtRetire();
    const double retireAge = GivenRetireAge();
    switch (FEmployeeType)
    {
    case fetCustomsBorderPatrol:
        if (FCBPOOptOut)
        {
            finalRate = 1.0;
            if (aTransferee)
                result = durations ? FedDurYears(served) : PersonRetireYOS();
            else
                result = durations ? FedDurYears(aService) : GetCreditableYOS();
        }
        else
        {
            // The split is taken over the whole creditable service, also
            // for a transferee.
            finalRate = 1.7;
            TFedDurRec whole;
            GetCreditableYOSAtRetire(whole);
            result = durations ? CBPSplitPercent(whole) : CBPSplitPercent();
        }
        break;
    case fetRegular: {
        // 1.1 % for retiring at 62 or later with 20 years.
        const double years = durations ? served.year : PersonRetireYOS();
        const bool enough =
            aTransferee ? years > 20 + (durations ? 0 : kAgeTolerance) : years >= 20 - (durations ? 0 : kAgeTolerance);
        const double rate = retireAge >= 62 - kAgeTolerance && enough ? 1.1 : 1.0;
        finalRate = rate;
        result = (durations ? FedDurYears(aService) : aYears) * rate;
        break;
    }
    default: {
        if (aTransferee && FEmployeeType == fetAirTrafficControl && retireAge >= GetFedMRA() - kAgeTolerance &&
            (durations ? served.year >= 30 : PersonRetireYOS() >= 30 - kAgeTolerance))
        {
            finalRate = 1.7;
            result = 1.7 * (durations ? FedDurYears(aService) : aYears);
        }
        else if (aTransferee && FEmployeeType == fetMilitaryReserveTech)
        {
            finalRate = 1.0;
            result = durations ? FedDurYears(aService) : aYears;
        }
        else
            result = durations ? FERSSpecialTiered(aService, finalRate) : FERSSpecialDecimal(aYears, finalRate);
        break;
    }
    }
    StoreFinalYearCrediting(finalRate);
    return result;
}

void TFederalAccount::CalcCSRSPercent(const TFedDurRec& aService, double aYears)
{
    const bool durations = UsesDurations();
    double finalRate = FinalYearCrediting();
    double result = 0;
    switch (FEmployeeType)
    {
    case fetFirefighter:
    case fetLawEnforcement:
    case fetAirTrafficControl:
        result = durations ? CSRSSpecialTiered(aService, finalRate) : CSRSSpecialDecimal(aYears, finalRate);
        if (FEmployeeType == fetAirTrafficControl && (durations ? aService.year >= 20 : aYears >= 20))
        {
            // At least half the high-3, or the general computation when
            // that gives more.
            result = 50;
            finalRate = 2.5;
            double standardRate = finalRate;
            const double standard =
                durations ? CSRSStandardTiered(aService, standardRate) : CSRSDecimalPercent(aYears, &standardRate);
            if (standard > 50)
            {
                result = standard;
                finalRate = standardRate;
            }
        }
        break;
    case fetCustomsBorderPatrol:
        StoreFinalYearCrediting(finalRate);
        result = FERSPercentOf(aService, aYears, false);
        finalRate = FinalYearCrediting();
        break;
    default:
        // The general computation, capped at 80 % of the high-3; unused
        // sick leave may carry the percent past the cap. A military reserve
        // technician under CSRS is computed the same way.
        if (durations)
        {
            result = CSRSStandardTiered(aService, finalRate);
            if (result > 80)
            {
                const TFedDurRec sick = IncludedSickLeaveAtRetire();
                if (sick.year > 0 || sick.month > 0)
                {
                    double unused = finalRate;
                    const double withoutSick = CSRSStandardTiered(aService, unused);
                    result = CSRSStandardTiered(aService + sick, finalRate) - (withoutSick - 80);
                }
                else
                    result = 80;
            }
        }
        else
        {
            result = CSRSDecimalPercent(aYears, &finalRate);
            if (result > 80)
            {
                const double sick = GetRetireYOSAdjust();
                if (sick > 0)
                    result = CSRSDecimalPercent(aYears + sick, &finalRate) - (CSRSDecimalPercent(aYears) - 80);
                else
                    result = 80;
            }
        }
        break;
    }
    StoreCreditingValue(result);
    StoreFinalYearCrediting(finalRate);
}

void TFederalAccount::CalcCrediting(int /*aMonthsAdj*/)
{
    TRetirePersonBase* person = Person();
    if (!person || !DBPlanOrNull())
        return;
    const bool durations = UsesDurations();
    TFedDurRec service;
    GetCreditableYOSAtRetire(service);
    const double years = GetCreditableYOS() + FAddCreditableYOS;

    FMilitaryRecomputeFactor = 1;
    if (MilitaryRecomputeApplies())
    {
        const double base = durations ? FedDurYears(service) : years;
        if (base > 0)
            FMilitaryRecomputeFactor = 1 - FUnpurchasedMilitaryYOS / base;
    }
    FCSRSPercent = -1;
    FFERSPercent = -1;

    if (!IsFERS())
    {
        CalcCSRSPercent(service, years);
        return;
    }
    if (FIsCSRSTransferee != 1)
    {
        StoreCreditingValue(FERSPercentOf(service, years, false));
        return;
    }
    // A transferee from CSRS: the service up to the transfer counts under
    // the CSRS general rule, the rest under FERS.
    double finalRate = FinalYearCrediting();
    double csrs;
    TFedDurRec fersService;
    double fersYears = 0;
    if (durations)
    {
        const TFedDurRec csrsService = FedServiceBetween(person->DOE(), FTransferDate);
        csrs = CSRSStandardTiered(csrsService, finalRate);
        fersService = FedDurNotNegative(service - csrsService);
    }
    else
    {
        const double csrsYears = person->YOSBetween(person->DOE(), FTransferDate);
        csrs = CSRSDecimalPercent(csrsYears, &finalRate);
        fersYears = GetCreditableYOS() - csrsYears;
    }
    StoreFinalYearCrediting(finalRate);
    FCSRSPercent = csrs;
    const double fers = FERSPercentOf(fersService, fersYears, true);
    if (FEmployeeType == fetCustomsBorderPatrol)
        FCSRSPercent = 0;
    FFERSPercent = fers;
    StoreCreditingValue(csrs + fers);
}

// ------------------------------------------ deposit and redeposit reductions

void TFederalAccount::DoAfterCalculateValue()
{
    TDBAccount::DoAfterCalculateValue();
    TDBActPrimaryOption* primary = PrimaryOption();
    if (!IsCSRSAccount() || !primary || !Person())
        return;
    const TFedDeposit& deposit = *FDeposit;
    if (deposit.Active() && deposit.CalcPenalty() && deposit.EndDate() < EncodeDate(1982, 10, 1))
    {
        // Service before October 1982 without a deposit: the annuity is
        // reduced by 10 % of the deposit due.
        const Currency needed = deposit.DepositNeededAtRetire();
        const Currency reduction = Cents(needed.ToExtended() / 12 * 0.1);
        const Currency before = primary->AnnualValue();
        primary->SetMonthlyValue(MaxCurrency(Currency(), primary->MonthlyValue() - reduction));
        AddCustomNotation(DB_NOTE_CRSR_DEPOSIT_REDUCTION,
                          u"The CSRS Deposit was not made resulting in the %1 being reduced annually by %2 (which is "
                          "10% of the estimated deposit of %3 due at retirement; a reduction from %4 to %5)."_s.arg(
                              primary->Name(), Dollars(reduction * 12), Dollars(needed), Dollars(before),
                              Dollars(primary->AnnualValue())));
    }
    const TFedRedeposit& redeposit = *FRedeposit;
    if (redeposit.Active() && redeposit.CalcPenalty())
    {
        const Currency factor = redeposit.CSRSPresentValueFactor();
        if (factor <= Currency())
        {
            AddCustomNotation(
                DB_NOTE_CSRS_REDEPOSIT_REDUCTION,
                u"Unable to calculate the reduction from the Redeposit not begin made: the retirement "
                "age of %1 was out of the CSRS Present Value Factor range."_s.arg(Person()->RetireAgeInt()));
            return;
        }
        const Currency needed = redeposit.RedepositNeededAtRetire();
        const Currency reduction = Cents(needed.ToExtended() / factor.ToExtended() / 12);
        const Currency before = primary->AnnualValue();
        primary->SetMonthlyValue(MaxCurrency(Currency(), primary->MonthlyValue() - reduction));
        AddCustomNotation(DB_NOTE_CSRS_REDEPOSIT_REDUCTION,
                          u"The CSRS Redeposit was not made resulting in the %1 being reduced annually by %2 (which "
                          "is calculated by taking the estimated Redeposit value at retirement of %3 and dividing it "
                          "by the CSRS Present Value Factor at retirement of %4; a reduction from %5 to %6)."_s.arg(
                              primary->Name(), Dollars(reduction * 12), Dollars(needed),
                              QString::number(factor.ToDouble(), 'g', 15), Dollars(before),
                              Dollars(primary->AnnualValue())));
    }
}

// --------------------------------------------------------------- options

void TFederalAccount::CalcAltOptions()
{
    TDBAccount::CalcAltOptions();
    CalcPartialSurvivorOption();
    // The annuity is stated as a yearly amount; the monthly rate paid is
    // one twelfth of it rounded down to the whole dollar, for the retiree
    // and for the survivor alike.
    for (TDBActBaseOption* option : Options())
        option->RoundValues(&FedMonthlyRate);
}

void TFederalAccount::CalcPartialSurvivorOption()
{
    if (!IsCSRSAccount() || !PrimaryOption())
        return;
    TDBActBaseOption* partial = nullptr;
    for (TDBActBaseOption* option : Options())
        if (!option->IsPrimary() && option->OptionID() == FED_OPTION_CSRS_PARTIAL_SURVIVOR)
            partial = option;
    if (!partial || !partial->Visible())
        return;
    if (FSurvivorBase <= Currency())
    {
        // Nothing named: the election is the full survivor annuity.
        partial->SetVisible(false);
        return;
    }
    // The unreduced annuity a year, before the whole-dollar rounding.
    const Currency annual = PrimaryOption()->CalculatedPreDivorceValue() * 12;
    Currency base = FSurvivorBase;
    if (base > annual)
    {
        base = annual;
        AddCustomNotation(FED_NOTE_SURVIVOR_BASE_LIMITED,
                          u"The survivor base of %1 a year named for the partial survivor annuity is above the "
                          "annuity of %2 a year; the whole annuity is the base."_s.arg(Dollars(FSurvivorBase),
                                                                                     Dollars(annual)));
    }
    // The retiree gives up 2.5 % of the first $3,600 of the base and 10 %
    // of the rest (5 U.S.C. 8339(j)(1)); the surviving spouse receives
    // 55 % of the base (8341(b)(1)).
    const Currency monthly = Cents((annual - CSRSSurvivorReduction(base)).ToExtended() / 12);
    const Currency spouse = Cents(0.55L * base.ToExtended() / 12);
    // The survivor's share as a percent of the unreduced annuity, as the
    // payments after the retiree's death read it.
    if (TDBPlanBaseOption* planOption = partial->PlanOption(); planOption && annual > Currency())
        planOption->SetSpousePercent(static_cast<double>(55 * base.ToExtended() / annual.ToExtended()));
    partial->StoreAccountValues(monthly, spouse);
}

// ------------------------------------------------------------- payments

Currency TFederalAccount::RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable)
{
    EnsureCalculated();
    aPercentTaxable = 1.0;
    TDBActBaseOption* active = ActiveOption();
    if (!FAnnuityEligible || aPersonMonth.Age + kAgeTolerance < FAnnuityStartAge)
    {
        // Nothing is paid before the annuity starts.
        if (active)
            active->MonthlyValues().AddMonth(1.0, Currency(), Currency(), aPersonMonth.Age, aPersonMonth.Date);
        StoreLastRequestDate(aPersonMonth.Date);
        return Currency();
    }
    Currency value = TDBAccount::RequestFunds(aPersonMonth, aPercentTaxable);
    bool adjusted = false;
    const bool at62 = FHasAge62Reduction && aPersonMonth.Age + kAgeTolerance >= 62 && Person();
    if (at62 && FIsOffsetPlan)
    {
        // The CSRS offset: the Social Security earned by the offset service,
        // grown each year after 62 by the Social Security COLA.
        long double offset = FOffsetMonthlyValue;
        if (active && active != PrimaryOption())
            offset = Cents(active->PercentOfPrimary() / 100 * FOffsetMonthlyValue).ToExtended();
        const int years = aPersonMonth.Year - (Person()->BirthYear() + 62);
        if (years > 0)
            offset *= std::pow(static_cast<long double>(FOffsetCOLAFactor), years);
        const Currency rounded = Cents(offset);
        value = MaxCurrency(Currency(), value - rounded);
        adjusted = rounded > Currency();
    }
    if (at62 && MilitaryRecomputeApplies())
    {
        // Military time without a deposit stops counting at 62.
        value = Cents(value.ToExtended() * FMilitaryRecomputeFactor);
        adjusted = FMilitaryRecomputeFactor != 1;
    }
    // What is paid is the monthly rate rounded down to the whole dollar,
    // also for the survivor and after the reductions at 62.
    const Currency paid = FedMonthlyRate(MaxCurrency(Currency(), value));
    if ((adjusted || paid != value) && active)
        if (TActRetireMonth* row = active->MonthlyValues().Last())
            row->SetDistNoBalanceAdj(rartRequired, paid);
    return paid;
}

Currency TFederalAccount::ApplyCOLA(int aYear, int aMonth, Currency /*aBaseValue*/, Currency aCurrValue,
                                    double /*aAge*/, double /*aPercent*/, TDateTime /*aDate*/)
{
    TRetirePersonBase* person = Person();
    if (aMonth != 1 || !person)
        return aCurrValue;
    const int retireYear = person->RetireYear();
    const int retireMonth = person->RetireMonth();
    const double cpi = person->RetireCOLA();
    if (IsFERS())
    {
        // A regular employee retiring before 62 gets no COLA until the
        // January after the year of age 62.
        if (FEmployeeType == fetRegular && FAge62Year >= aYear)
            return aCurrValue;
        double share = 1;
        if (FEmployeeType != fetRegular || FAge62Year == 0)
        {
            if (aYear == retireYear + 1)
                share = (12 - retireMonth) / 12.0;
        }
        else if (aYear == FAge62Year + 1)
            share = (12 - FAge62Month) / 12.0;
        return RaisedMonthlyRate(aCurrValue, FERSCOLARate(cpi) * share);
    }
    long double rate = cpi / 100;
    if (aYear == retireYear + 1)
        rate = rate * (12 - retireMonth) / 12;
    return RaisedMonthlyRate(aCurrValue, rate);
}
