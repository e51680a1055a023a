// The defined-benefit account's final average salary, crediting percent and
// benefit before penalty: the steps Calculate runs after
// cpcBeforeCalculateValue, with the plan hooks that replace or correct them.
#include "core/DateRoutines.h"
#include "core/types/DateTime.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetirePersonBase.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActISSCrediting.h"
#include "plans/accounts/DBCreditingRules.h"
#include "plans/model/DBCrediting.h"
#include "plans/model/PensionPlan.h"
#include "platform/trace/Trace.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sends aLines under aMessage in the category "FAS Simple", putting the
// trace's category back afterwards.
void TraceFASSimple(const QString& aMessage, const QStringList& aLines)
{
    TTrace& trace = TTrace::Instance();
    const QString category = trace.Category();
    const TTraceColor color = trace.CategoryColor();
    trace.SetCategory(u"FAS Simple"_s, color);
    trace.SendLines(aMessage, aLines);
    trace.SetCategory(category, color);
}

}   // namespace

Currency TDBAccount::CalcFASExact(TDateTime aRetireDate, int aAdjMonths)
{
    if (!FCrediting || !Person())
        return Currency();
    return FASExactFor(*Person(), *FCrediting, aRetireDate, aAdjMonths, FAddFunds);
}

Currency TDBAccount::CalcFASSimple(TDateTime aRetireDate, int aAdjMonths)
{
    if (!FCrediting || !Person())
        return Currency();
    if (!TracingOn)
        return FASSimpleFor(*Person(), *FCrediting, aRetireDate, aAdjMonths);
    TFASSimpleTrace used;
    const Currency fas = FASSimpleFor(*Person(), *FCrediting, aRetireDate, aAdjMonths, &used);
    QStringList lines = used.Years;
    lines.prepend(
        u"Paycheck Income for %1: %2"_s.arg(DateToStr(used.Date), FormatCurrencyText(used.Paycheck.ToDouble())));
    TraceFASSimple(u"FAS Simple for %1: %2"_s.arg(DateToStr(used.Date), FormatCurrencyText(fas.ToDouble())), lines);
    return fas;
}

void TDBAccount::CalcFASStep()
{
    if (!FCrediting || !Person() || FCrediting->FASYears() == 0)
    {
        FFASExact = Currency();
        FFASSimple = Currency();
        return;
    }
    if (!RunPlanScript(cpcDBCalcFAS))
    {
        const TDateTime fasDate = FASDate();
        FFASExact = CalcFASExact(fasDate, 0);
        FFASSimple = CalcFASSimple(fasDate, 0);
    }
    if (const std::optional<double> limit = FCrediting->FASLimit(Person()->RetireYear(), Person()->PreRetireCOLA()))
    {
        const Currency cap(*limit);
        FFASExact = std::min(FFASExact, cap);
        FFASSimple = std::min(FFASSimple, cap);
    }
    FCalcFAS = true;
    if (FFASMethod != fasmManual)
        FFASManual = FFASExact;
    RunPlanScript(cpcAfterFAS);
}

Currency TDBAccount::FAS()
{
    EnsureCalculated();
    switch (FFASMethod)
    {
    case fasmSimple: return FFASSimple;
    case fasmManual: return FFASManual;
    default: FFASMethod = fasmExact; return FFASExact;
    }
}

Currency TDBAccount::FASExact()
{
    EnsureCalculated();
    return FFASExact;
}

Currency TDBAccount::FASSimple()
{
    EnsureCalculated();
    return FFASSimple;
}

Currency TDBAccount::FASCalc()
{
    switch (FFASMethod)
    {
    case fasmManual: return FFASManual;
    case fasmSimple: return CalcFASSimple(FASDate(), 0);
    default: return CalcFASExact(FASDate(), 0);
    }
}

TDBCrediting* TDBAccount::ActiveCreditingMethod()
{
    EnsureCalculated();
    return FCrediting;
}

void TDBAccount::CalcCrediting(int aMonthsAdj)
{
    FUseAnnualCrediting = false;
    FFinalYearCrediting = 0;
    FAnnualCrediting = 0;
    // A percent the agent entered stays for every later calculation.
    if (FCreditingComputed)
        FCreditingValue = 0;

    TCustomPensionCalcMgr* scripts = PlanScripts();
    if (scripts && scripts->Active(cpcOverrideCrediting))
    {
        TScriptedVariables variables(1);
        SetScriptedVariable(variables[0], u"aMonthsAdj"_s, script::Value(aMonthsAdj), false, false);
        scripts->RunScript(cpcOverrideCrediting, variables, ErrorHandler());
    }
    else if (FCreditingComputed)
    {
        if (!FCrediting && FDBPlan && FDBPlan->PlanID() == -200)
            return;
        if (FCrediting && Person())
        {
            TDateTime creditingDate = BenefitStartDate();
            if (aMonthsAdj > 0)
                creditingDate = LastDayOfMonthAfter(-aMonthsAdj, creditingDate);
            if (FCrediting->CreditingMethod == dbcmISS)
            {
                const Currency fas = FAS();
                if (fas > Currency())
                {
                    FSSIL->Calculate();
                    FCreditingValue = FSSIL->TotalValue() / fas * 100;
                    FCreditingValue = CapCreditingPercent(*FCrediting, FCreditingValue, FMaxPercentCreditingUsed);
                    FUseAnnualCrediting = !FMaxPercentCreditingUsed;
                }
            }
            else
            {
                TDBCreditingPoint at;
                at.Age = Years360Between(creditingDate, Person()->DOB());
                at.YOS = CreditingYOS();
                at.CreditingDate = creditingDate;
                at.DOE = Person()->DOE();
                at.AddCreditingYOS = FAddCreditingYOS;
                at.History = &Person()->PlanHistory();
                const TDBCreditingFigures figures = TierCrediting(*FCrediting, at);
                FCreditingValue = figures.CreditingValue;
                FFinalYearCrediting = figures.FinalYearCrediting;
                FAnnualCrediting = figures.AnnualCrediting;
                FUseAnnualCrediting = figures.UseAnnualCrediting;
            }
        }
    }
    if (FCrediting && FCrediting->CreditingMethod != dbcmISS)
        FCreditingValue = CapCreditingPercent(*FCrediting, FCreditingValue, FMaxPercentCreditingUsed);
    FCreditingValue = RoundCreditingPercent(FCreditingValue);
    RunPlanScript(cpcAfterCrediting);
}

void TDBAccount::CalcPrePenaltyValue()
{
    if (!FPrePenaltyComputed || !FCrediting)
        return;
    const long double annual = FCrediting->CreditingMethod == dbcmISS ? FSSIL->TotalValue().ToExtended()
                                                                      : FAS().ToExtended() * FCreditingValue / 100;
    FPrePenaltyValue = AnnualOfTwelveMonths(annual);
}
