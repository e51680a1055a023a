// The monthly payments of a defined-benefit account: what the active option
// grants each month once the account is calculated, with the survivor's
// value after the first death, guarantee periods, the minimum account
// distribution, the cost-of-living adjustment (COLA) by the plan's rule or
// the agent's override, the temporary Social Security offset, the one-time
// pension adjustment, the minimum monthly value and the last-payment scripts.
#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/CustomPensionCalc.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBCashAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBCOLAConfig.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/model/DBCOLA.h"
#include "plans/model/DBPlanOptions.h"
#include "plans/model/PensionPlan.h"

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// An amount to whole cents, halves to even.
Currency PaymentCents(long double aValue)
{
    return Currency(static_cast<double>(RoundMoneyExt(aValue)));
}

Currency MaxCurrency(Currency a, Currency b)
{
    return a < b ? b : a;
}

// The day of the COLA month that counts as its anniversary.
constexpr int COLAAnniversaryDay = 27;

// cpcAfterRequestFunds may change the month's grant.
void RunAfterRequestFunds(TDBAccount& aAccount, const TRetirePersonMonth& aPersonMonth, Currency& aValue)
{
    TCustomPensionCalcMgr* scripts = aAccount.PlanScripts();
    if (!scripts || !scripts->Active(cpcAfterRequestFunds))
        return;
    TScriptedVariables vars(8);
    SetScriptedVariable(vars[0], u"Date"_s, script::Value::Date(aPersonMonth.Date), false, false);
    SetScriptedVariable(vars[1], u"Requested"_s, script::Value(0.0), false, false);
    SetScriptedVariable(vars[2], u"Granted"_s, script::Value(aValue.ToDouble()), true, false);
    SetScriptedVariable(vars[3], u"Balance"_s, script::Value(0.0), true, false);
    SetScriptedVariable(vars[4], u"Status"_s, script::Value(static_cast<int>(aPersonMonth.LivingStatus)), false, false);
    SetScriptedVariable(vars[5], u"aCurrAge"_s, script::Value(aPersonMonth.Age), false, false);
    SetScriptedVariable(vars[6], u"aSpouseCurrAge"_s, script::Value(aPersonMonth.SpouseAge), false, true);
    // Documented for the hook; a script may read it.
    SetScriptedVariable(vars[7], u"YearsRetired"_s, script::Value(aPersonMonth.YearsRetired), false, true);
    scripts->RunScript(cpcAfterRequestFunds, vars, aAccount.ErrorHandler());
    aValue = PaymentCents(scripts->ReturnedAmount(cpcAfterRequestFunds, vars[2], aValue.ToExtended()));
}

// A last-payment procedure of the option may change the last grant; true
// when it did (the row then holds the new value).
bool RunLastPaymentScript(TDBActBaseOption& aOption, TDBOptionScriptedCalc aProc, TActRetireMonth& aRow,
                          Currency& aValue)
{
    TDBPlanBaseOption* planOption = aOption.PlanOption();
    if (!planOption || !planOption->ScriptedCalc(aProc))
        return false;
    TScriptedVariables vars(2);
    SetScriptedVariable(vars[0], u"aTotalDist"_s, script::Value(aOption.MonthlyValues().SumOfDists().ToDouble()), false,
                        false);
    SetScriptedVariable(vars[1], u"aCurrDist"_s, script::Value(aValue.ToDouble()), true, false);
    aOption.RunOptionScript(aProc, &vars);
    long double amount = 0;
    if (!ScriptedAmount(vars[1].Value, amount))
    {
        const TDBPlan& plan = aOption.DBAccount()->DBPlan();
        bool showError = true;
        aOption.DBAccount()->ScriptErrorHandler(
            u"Error in %1 [%2] option \"%3\" last-payment script: the script set aCurrDist to %4, which is not an "
            "amount of money. The value it had before the script is kept."_s.arg(plan.PlanName())
                .arg(plan.PlanID())
                .arg(aOption.Name(), ScriptValueText(vars[1].Value)),
            showError);
        return false;
    }
    const Currency scripted(static_cast<double>(amount));
    if (!CurrencyValuesDiffer(scripted, aValue))
        return false;
    // A negative last grant would take income away: nothing is paid.
    aRow.SetDistNoBalanceAdj(rartRequired, MaxCurrency(Currency(), scripted));
    aValue = scripted;
    return true;
}

}   // namespace

// ------------------------------------------------------------------ COLA

void TDBAccount::PrepareCOLA()
{
    FFirstFullCOLADate = 0;
    FCOLAYearOffset = 0;
    FRetireInflationRate = Person()->RetireCOLA() / 100;
    FCOLAQualified = false;
    const TDBCOLA& cola = FDBPlan->COLA();
    const int retireMonth = Person()->RetireMonth();
    if (cola.Month == 0)
    {
        FCOLAMonth = retireMonth;
        return;
    }
    FCOLAMonth = cola.Month;
    if (cola.Prorate)
        FFirstFullCOLADate = static_cast<int>(std::trunc(IncMonth(Person()->RetireDate(), 12)));
    // With the override on a slower rhythm the years count from the first
    // COLA month, which falls in the year after retirement.
    if (FCOLA->OverrideCOLA() && FCOLAMonth > retireMonth && FCOLA->Frequency() != 0)
        FCOLAYearOffset = -1;
}

Currency TDBAccount::ApplyCOLA(int aYear, int aMonth, Currency aBaseValue, Currency aCurrValue, double aAge,
                               double aPercent, TDateTime aDate)
{
    if (aMonth != FCOLAMonth)
        return aCurrValue;

    TRetirePersonBase& person = *Person();
    const int retireMonth = person.RetireMonth();
    // The first COLA after retirement is prorated by the months retired.
    double proration = aPercent / 100;
    if (aDate < FFirstFullCOLADate)
    {
        int months = aMonth - retireMonth;
        if (months < 1)
            months += 12;
        proration = months / 12.0 * aPercent / 100;
    }
    const long double curr = aCurrValue.ToExtended();
    const long double base = aBaseValue.ToExtended();

    // The agent's override replaces the plan's rule and its caps.
    const TDBCOLAConfig& custom = *FCOLA;
    if (custom.OverrideCOLA())
    {
        if (custom.Method() == dbccmNoCOLA)
            return aCurrValue;
        bool applies = custom.Frequency() == 0;
        if (!applies)
        {
            const int retireYear = person.RetireYear();
            // Frequency n: every (n + 1)th year, counted from the retirement year.
            applies = retireYear < aYear && (aYear - retireYear + FCOLAYearOffset) % (custom.Frequency() + 1) == 0;
        }
        if (!applies)
            return aCurrValue;
        switch (custom.Method())
        {
        case dbccmFixedRateCompound: {
            const double rate = custom.EffectiveFixedRate();
            const double factor = proration >= 1 ? rate : (rate - 1) * proration + 1;
            return PaymentCents(curr * factor);
        }
        case dbccmFixedRateSimple: return PaymentCents(proration * (custom.EffectiveFixedRate() - 1) * base) + aCurrValue;
        case dbccmInflation: {
            // MaxCOLA is a percent a year; the rate it limits is a fraction.
            double rate = FRetireInflationRate;
            if (custom.MaxCOLA() > 0)
                rate = std::min(rate, custom.MaxCOLA() / 100);
            return PaymentCents((1 + rate * custom.EffectivePercentOfCOLA() * proration) * curr);
        }
        default: return aCurrValue;
        }
    }

    const TDBCOLA& cola = FDBPlan->COLA();
    const double retireAge = person.RetireAgeDbl();
    const bool noRequirements = cola.Requirements.IsEmpty();
    const bool qualifies =
        FCOLAQualified || noRequirements ||
        cola.Requirements.QualifiesForCOLA(retireAge, aAge, person.GetRetireYOS(), aAge - retireAge + 0.0001);
    const TDateTime retireDate = person.RetireDate();

    // A plan script that computes the COLA itself.
    if (FInflationCalc)
    {
        if (!qualifies)
            return aCurrValue;
        TCustomPensionInflationCalc& calc = *FInflationCalc;
        calc.Age = aAge;
        calc.Years = std::trunc(aAge - retireAge + 0.0001);
        calc.CalendarYear = aYear;
        calc.Date = aDate;
        calc.InitialValue = static_cast<double>(aPercent / 100 * base);
        calc.PreviousValue = static_cast<double>(12 * curr);
        calc.Value = calc.PreviousValue;
        calc.COLARate = person.RetireCOLA() / 100;
        calc.COLAEventCount = CountDayOfYearBetween(FCOLAMonth, COLAAnniversaryDay, retireDate, aDate);
        RunPlanScript(cpcOverrideInflation);
        return PaymentCents(PlanScripts()->ReturnedAmount(cpcOverrideInflation, u"Value"_s, script::Value(calc.Value),
                                                   calc.PreviousValue) /
                     12);
    }

    const auto qualify = [&] {
        if (!FCOLAQualified && (noRequirements || qualifies))
            FCOLAQualified = true;
    };
    long double result = curr;
    switch (cola.Method)
    {
    case comInflation: {
        qualify();
        if (!FCOLAQualified)
            break;
        double rate = FRetireInflationRate;
        if (cola.MaxPercent() > 0 && rate > cola.EffectiveMaxPercent())
            rate = cola.EffectiveMaxPercent();
        if (proration < 1)
            rate *= proration;
        result = PaymentCents((1 + rate) * curr).ToExtended();
        break;
    }
    case comCompound:
        qualify();
        if (FCOLAQualified)
            result = PaymentCents(curr * cola.EffectiveRate()).ToExtended();
        break;
    case comFlatRate:
    case comNonCompoundInflation: {
        qualify();
        if (!FCOLAQualified)
            break;
        Currency colaBase = aBaseValue;
        const Currency maxBase(cola.MaxMonthlyBenefitForCOLA());
        if (cola.MaxMonthlyBenefitForCOLA() > 0 && maxBase < colaBase)
            colaBase = maxBase;
        double rate = cola.EffectiveRate() - 1;
        if (cola.Method == comNonCompoundInflation)
        {
            rate = FRetireInflationRate;
            if (cola.MaxPercent() > 0 && cola.EffectiveMaxPercent() < rate)
                rate = cola.EffectiveMaxPercent();
        }
        Currency increase(colaBase * rate);
        const Currency maxIncrease(cola.MaxMonthlyIncrease());
        if (cola.MaxMonthlyIncrease() > 0 && maxIncrease < increase)
            increase = maxIncrease;
        result = (PaymentCents(increase.ToExtended() * proration) + aCurrValue).ToExtended();
        break;
    }
    case comInflationCustom: {
        if (!FCOLAQualified && FCOLAStartDate >= 1 && aDate >= FCOLAStartDate)
            FCOLAQualified = CountDayOfYearBetween(FCOLAMonth, COLAAnniversaryDay, FCOLAStartDate, aDate) > 0;
        else
            qualify();
        if (!FCOLAQualified)
            break;
        double rate = FRetireInflationRate;
        if (cola.CILPercent() != 100 && cola.CILPercent() != 0)
            rate *= cola.EffectiveCILPercent();
        rate = std::max(rate, cola.EffectiveMinPercent());
        if (cola.MaxPercent() > 0)
            rate = std::min(rate, cola.EffectiveMaxPercent());
        if (proration < 1)
            rate *= proration;
        Currency colaBase = aCurrValue;
        const Currency maxBase(cola.MaxMonthlyBenefitForCOLA());
        if (cola.MaxMonthlyBenefitForCOLA() > 0 && maxBase < colaBase)
            colaBase = maxBase;
        Currency increase(colaBase * rate);
        const Currency maxIncrease(cola.MaxMonthlyIncrease());
        if (cola.MaxMonthlyIncrease() > 0 && maxIncrease < increase)
            increase = maxIncrease;
        result = (aCurrValue + increase).ToExtended();
        break;
    }
    default: break;
    }

    // The plan's floor and ceiling over the whole retirement.
    if (cola.HasMaxCOLAReduction)
    {
        const int years = CountDayOfYearBetween(FCOLAMonth, COLAAnniversaryDay, retireDate, aDate);
        const long double grown = std::pow(static_cast<long double>(person.RetireEffectiveCOLA()), years);
        const Currency floor = PaymentCents(grown * (1 - cola.MaxCOLAReduction / 100) * base);
        result = std::max(result, floor.ToExtended());
    }
    if (cola.MaxTotalRetireCOLA() > 0)
        result = std::min(result, base * cola.EffectiveMaxTotalRetireCOLA());
    return PaymentCents(result);
}

Currency TDBAccount::COLAThrough(Currency aValue, TDateTime aEndDate)
{
    FCOLAQualified = false;
    TRetirePersonBase& person = *Person();
    const TDateTime dob = person.DOB();
    Currency value = aValue;
    for (TDateTime date = LastDayOfMonthAfter(1, person.RetireDate()); date <= aEndDate;
         date = LastDayOfMonthAfter(1, date))
        value = ApplyCOLA(YearOf(date), MonthOf(date), aValue, value, Years360Between(dob, date), 100, date);
    return value;
}

// --------------------------------------------------------------- payments

Currency TDBAccount::RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable)
{
    EnsureCalculated();
    aPercentTaxable = 1.0;
    if (FActiveOptionIdx < 0 || FActiveOptionIdx >= FOptions->Count())
        return Currency();
    TDBActBaseOption& option = *FOptions->Items(FActiveOptionIdx);
    TDBActPrimaryOption* primary = FPrimaryOption;
    TRetirePersonBase& person = *Person();
    const TRetireLivingStatus status = aPersonMonth.LivingStatus;
    const TDateTime date = aPersonMonth.Date;
    const bool separationRun = FSeparationRun;
    TActRetireMonths& rows = option.MonthlyValues();

    // The month's value before COLA and adjustments; a guarantee period
    // takes the new living status again at every request until it ends.
    Currency value = FCurrMonthlyValue;
    bool recordStatus = true;
    if (status != FLastLivingStatus && !FAlwaysConsiderSpouseAlive)
    {
        if (&option == primary)
        {
            if (status == rlsSpouseAlone)
            {
                if (primary->SpouseHasPercent())
                {
                    const double percent = primary->SpousePercent();
                    value = PaymentCents(percent * FCurrMonthlyValue.ToExtended() / 100);
                    FBaseMonthlyValue = PaymentCents(percent * primary->MonthlyValue().ToExtended() / 100);
                }
                else if (rows.Count() + 1 < primary->GuaranteeCount())
                {
                    recordStatus = false;
                }
                else
                {
                    value = Currency();
                    FBaseMonthlyValue = Currency();
                }
            }
        }
        else if (status == rlsClientAlone)
        {
            // The client's share of the current value already carries the
            // COLAs paid so far; only the primary value an option without
            // a client percent falls back to needs them added.
            if (!DoubleValuesSame(option.ClientPercent(), 100))
            {
                value = option.GetClientValueFromBothValue(FCurrMonthlyValue);
                if (option.ClientPercent() < 0)
                    value = COLAThrough(value, FLastRequestDate);
            }
        }
        else if (status == rlsSpouseAlone)
        {
            const TDBPlanBaseOption* planOption = option.PlanOption();
            if (planOption && rows.Count() + 1 < planOption->GuaranteeCount())
            {
                recordStatus = false;
            }
            else
            {
                const TDBPlanOption* altPlanOption = option.AltPlanOption();
                Currency both = FCurrMonthlyValue;
                if (altPlanOption && altPlanOption->SpousePercentMethod == dbspmUmodifiedOption && primary)
                {
                    both = primary->MonthlyValue();
                    if (FLastRequestDate > 0)
                        both = COLAThrough(both, FLastRequestDate);
                }
                value = option.GetSpouseValueFromBothValue(both);
            }
        }
    }

    // The minimum account distribution: what is left of it goes to the
    // survivor at once.
    std::optional<Currency> restoreValue;
    if (option.HasMinActDist() && date > person.RetireDate())
    {
        if (status == rlsSpouseAlone && option.TotalRetireDist() < option.MinActDist())
        {
            restoreValue = value;
            value += option.MinActDist() - option.TotalRetireDist();
        }
        option.IncreaseActTotalDist(value);
    }

    Currency offset;
    TActRetireMonth* row = nullptr;
    const auto addRow = [&] { row = rows.AddMonth(1.0, Currency(), Currency(), aPersonMonth.Age, date); };
    if (date == DistStartDate() || (separationRun && date == BenefitStartDate()))
    {
        // The month the distributions start from pays nothing.
        value = Currency();
        if (!separationRun)
            addRow();
    }
    else
    {
        const TDateTime delayedStart = DelayedStartDate();
        if (delayedStart > 0 && delayedStart > date && !separationRun)
        {
            restoreValue = FCurrMonthlyValue;
            value = Currency();
            addRow();
        }
        else if (FLastRequestDate > 0)
        {
            double percent = 100;
            // A pop-up option (no client percent, -1) pays the client the
            // primary value, which takes the whole COLA.
            if (status == rlsClientAlone)
                percent = option.ClientPercent() < 0 ? 100 : option.ClientPercent();
            else if (status == rlsSpouseAlone)
                percent = option.SpousePercent();
            value = ApplyCOLA(aPersonMonth.Year, aPersonMonth.Month, FBaseMonthlyValue, value, aPersonMonth.Age,
                              percent, date);
            if (!separationRun)
                addRow();
            RunAfterRequestFunds(*this, aPersonMonth, value);

            if (FHasSSOffset)
            {
                if (status == rlsSpouseAlone || aPersonMonth.Age >= FSSOffsetAge)
                    FHasSSOffset = false;
                else if (date > person.RetireDate())
                    offset = FSSOffsetValue;
            }
            if (FHasPensionAdj && aPersonMonth.Age >= FPensionAdjAge)
            {
                double factor = 1;
                if (status == rlsClientAlone)
                {
                    const TDBActBaseOption* source = option.AltPlanOption() ? &option : primary;
                    factor = source ? source->ClientPercent() / 100 : 1;
                }
                else if (status == rlsSpouseAlone && option.PlanOption())
                {
                    factor = option.PlanOption()->SpousePercent() / 100;
                }
                value = MaxCurrency(Currency(), PaymentCents(FPensionAdjValue.ToExtended() * factor) + value);
                FHasPensionAdj = false;
            }
            Currency total = MaxCurrency(Currency(), value + offset);
            if (FMinMonthlyValue > Currency() && FMinMonthlyValue > total)
            {
                total = FMinMonthlyValue;
                offset = FMinMonthlyValue - value;
            }
            if (row)
                row->SetDistNoBalanceAdj(rartRequired, total);
        }
        if (recordStatus)
            FLastLivingStatus = status;
        FCurrMonthlyValue = value;
        value = MaxCurrency(Currency(), value + offset);
    }

    FLastRequestDate = date;
    if (restoreValue)
        FCurrMonthlyValue = *restoreValue;

    if (row)
    {
        if (date == person.RetireLifeExpectDate() &&
            RunLastPaymentScript(option, dboscLastParticipantRequest, *row, value))
            FCurrMonthlyValue = value;
        if (date == FRetireEndDate && RunLastPaymentScript(option, dboscLastRequest, *row, value))
            FCurrMonthlyValue = value;
        value = MaxCurrency(Currency(), value);
    }
    // A cash-balance account that pays for the DB benefit gives up what the
    // DB account paid this month: its last row records the payment as a
    // guaranteed adjustment and its balance goes down by it.
    if (value > Currency() && FReducingCashAct)
    {
        TActRetireMonths* rows = FReducingCashAct->GetMonthlyValues();
        if (rows && rows->Count() > 0)
            rows->Last()->IncDist(rartGuaranteedAdj, value, true, false);
    }
    return value;
}
