#include "paycheck/PaycheckSolvers.h"

#include "core/NumberRoutines.h"
#include "paycheck/Employer.h"

#include <cmath>

namespace {
// Money's four decimals, half to even.
double Round4(double aValue)
{
    return Currency(aValue).ToDouble();
}

Currency RoundCents(Currency aValue)
{
    return RoundCurrencyToCents(aValue);
}

Currency Abs(Currency aValue)
{
    return aValue < Currency() ? -aValue : aValue;
}
}   // namespace

int BisectPayLine(TSolveEnd& aLow, TSolveEnd& aHigh, double aStep, bool aAboveMovesHigh,
                  const std::function<double(double)>& aRound, const std::function<Currency(double)>& aTry)
{
    int rounds = 0;
    while (rounds < SolverMaxRounds && aHigh.Value - aLow.Value > aStep)
    {
        ++rounds;
        const double mid = aRound((aLow.Value + aHigh.Value) / 2);
        const Currency d = aTry(mid);
        if (d == Currency())
            break;
        TSolveEnd& moved = (d > Currency()) == aAboveMovesHigh ? aHigh : aLow;
        moved = {mid, Abs(d)};
    }
    return rounds;
}

// ----------------------------------------------------- the changed pay line

double TPaycheck::PayLineValue(TPaycheckChangeInPayLine aLine) const
{
    switch (aLine)
    {
    case pciplTSAPreTax: return TSAContribMethod() == ecmPercent ? FTSAPercent : FTSADollar.ToDouble();
    case pciplTSARoth: return RothTSAContribMethod() == ecmPercent ? FRothTSAPercent : FRothTSADollar.ToDouble();
    case pcipl457PreTax: return Four57ContribMethod() == ecmPercent ? FFour57Percent : FFour57Dollar.ToDouble();
    case pcipl457Roth: return Roth457ContribMethod() == ecmPercent ? FRoth457Percent : FRoth457Dollar.ToDouble();
    case pciplGrossIncome: return FIncome.ToDouble();
    }
    return 0;
}

void TPaycheck::WritePayLineValue(TPaycheckChangeInPayLine aLine, double aValue)
{
    // The solver's own writes: straight into the field, without the setter's
    // rules, and the line remembers that take-home pay set it.
    switch (aLine)
    {
    case pciplTSAPreTax:
        if (TSAContribMethod() == ecmPercent)
            FTSAPercent = aValue;
        else
            FTSADollar = Currency(aValue);
        FTSAValueMethod = qpvmTHP;
        break;
    case pciplTSARoth:
        if (RothTSAContribMethod() == ecmPercent)
            FRothTSAPercent = aValue;
        else
            FRothTSADollar = Currency(aValue);
        FRothTSAValueMethod = qpvmTHP;
        break;
    case pcipl457PreTax:
        if (Four57ContribMethod() == ecmPercent)
            FFour57Percent = aValue;
        else
            FFour57Dollar = Currency(aValue);
        FFour57ValueMethod = qpvmTHP;
        break;
    case pcipl457Roth:
        if (Roth457ContribMethod() == ecmPercent)
            FRoth457Percent = aValue;
        else
            FRoth457Dollar = Currency(aValue);
        FRoth457ValueMethod = qpvmTHP;
        break;
    case pciplGrossIncome: return;
    }
    MarkDirty();
}

// ------------------------------------------------------------------ net pay

void TPaycheck::SetNetPay(Currency aValue)
{
    const Currency wanted = aValue;
    Currency netPay = THP();
    const Currency pay = RetireSysIncome();
    if (CurrencyValuesSame(wanted, netPay) || pay <= Currency())
        return;

    const TPaycheckChangeInPayLine line = FChangeInPayLine;
    if (line == pciplTSARoth || line == pcipl457Roth)
    {
        const bool isTSA = line == pciplTSARoth;
        if (!(isTSA ? ShowTSARoth() : Show457Roth()))
            return;
        const bool percent = (isTSA ? RothTSAContribMethod() : Roth457ContribMethod()) == ecmPercent;
        double value;
        if (percent)
        {
            const double current = isTSA ? RothTSAPercentCalc() : Roth457PercentCalc();
            value = Round4(current + (netPay - wanted) / pay * 100);
        }
        else
        {
            const Currency current = isTSA ? RothTSADollarCalc() : Roth457DollarCalc();
            value = std::max(0.0, ((netPay - wanted) + current).ToDouble());
        }
        WritePayLineValue(line, value);
        MarkDirty();
        return;
    }

    if (line == pciplGrossIncome)
    {
        // Straight into the field: the setter ignores a change of a cent,
        // which the last rounds of the bisection are.
        auto setIncome = [this](double aValue) {
            FIncome = Currency(aValue);
            MarkDirty();
        };
        TSolveEnd low;
        TSolveEnd high;
        if (wanted >= netPay)
        {
            low = {FIncome.ToDouble(), wanted - netPay};
            high.Value = (FIncome + (wanted - netPay) * 3).ToDouble();
            setIncome(high.Value);
            netPay = THP();
            if (netPay < wanted)
                return;   // out of reach: the income stays at the upper value
            high.Miss = Abs(netPay - wanted);
        }
        else
        {
            high = {FIncome.ToDouble(), netPay - wanted};
            low.Value = 0;
            setIncome(0);
            netPay = THP();
            if (netPay > wanted)
                return;   // even no pay takes home more: the income stays 0
            low.Miss = Abs(netPay - wanted);
        }
        BisectPayLine(low, high, 0.01, true, RoundMoney, [&](double aValue) {
            setIncome(aValue);
            netPay = THP();
            return RoundCents(netPay - wanted);
        });
        if (netPay != wanted)
        {
            setIncome(high.Miss <= low.Miss ? high.Value : low.Value);
            THP();
        }
        MarkDirty();
        return;
    }

    // A pre-tax line: more contribution, less take-home pay.
    const bool percent = (line == pciplTSAPreTax ? TSAContribMethod() : Four57ContribMethod()) == ecmPercent;
    const double step = percent ? 0.0001 : 0.01;
    auto roundToStep = [percent](double aValue) { return percent ? Round4(aValue) : RoundMoney(aValue); };
    auto writeAndCalc = [&](double aValue) {
        WritePayLineValue(line, aValue);
        netPay = THP();
    };
    TSolveEnd low;
    TSolveEnd high;
    if (wanted < netPay)
    {
        low = {PayLineValue(line), netPay - wanted};
        high.Value = percent ? 100.0 : (FIncome + FAddIncome).ToDouble();
        writeAndCalc(high.Value);
        if (netPay > wanted)
            return;   // the most the line takes still leaves more
        high.Miss = Abs(netPay - wanted);
    }
    else
    {
        high = {PayLineValue(line), wanted - netPay};
        low.Value = 0;
        writeAndCalc(0);
        if (netPay < wanted)
            return;   // nothing on the line still leaves less
        low.Miss = Abs(wanted - netPay);
    }
    BisectPayLine(low, high, step, false, roundToStep, [&](double aValue) {
        writeAndCalc(aValue);
        return RoundCents(netPay - wanted);
    });
    if (netPay != wanted)
        writeAndCalc(high.Miss <= low.Miss ? high.Value : low.Value);
    MarkDirty();
}

// ------------------------------------------------------ federal withholding

void TPaycheck::CalcFedWithholding(Currency aWithholding, bool aMultipleJobs, TPayFedWithholdChange aChangeInIncomeTo)
{
    if (aChangeInIncomeTo == pfwcRoth && FEmployer && FEmployer->HiddenFields().HideTSARoth())
        return;
    if (RetireSysIncome() <= Currency())
        return;

    const Currency thp0 = THP();
    SetFedUsePre2020W4(false);
    SetFedMultipleJobs(aMultipleJobs);
    SetFedAddDeduct(Currency());
    SetFedAddTx(Currency());

    FitFedWithholding(aWithholding);
    if (aChangeInIncomeTo == pfwcRoth)
    {
        const Currency roth = (THP() - thp0) + RothTSADollarCalc();
        SetRothTSADollar(roth < Currency() ? Currency() : roth);
    }
    else if (aChangeInIncomeTo == pfwcPreTax)
    {
        const TPaycheckChangeInPayLine line = FChangeInPayLine;
        for (int round = 1; round <= SolverMaxRounds; ++round)
        {
            FitFedWithholding(aWithholding);
            SetNetPay(thp0);
            const Currency fed = FedTaxCalc();
            const Currency target = std::min(std::max(aWithholding, Currency()), THP() + fed);
            if (fed == target || (round >= 5 && Abs(fed - target) < Currency(0.03)))
                break;
        }
        FChangeInPayLine = line;
    }
}

void TPaycheck::FitFedWithholding(Currency aWithholding)
{
    // The wanted withholding, never below 0 nor above what the check could
    // pay, taken afresh from the current values.
    auto target = [&] { return std::min(std::max(aWithholding, Currency()), THP() + FedTaxCalc()); };
    // Straight into the field: the setter ignores a change of a cent, which
    // the last rounds of the bisection are.
    auto setDeduct = [this](Currency aValue) {
        FFedAddDeduct = aValue;
        MarkDirty();
    };

    const Currency diff = FedTaxCalc() - target();
    if (diff < Currency() && FFedAddDeduct == Currency())
    {
        SetFedAddTx(-diff);
        return;
    }
    const double bracket = FedTaxBracketCalc();
    if (bracket <= 0)
        return;
    Currency deduct = Currency(RoundMoney(diff.ToDouble() / (bracket / 100))) + FFedAddDeduct + Currency(1);
    setDeduct(deduct < Currency() ? Currency() : deduct);

    Currency lower;
    for (int i = 0; i < 3 && FedTaxCalc() > target(); ++i)
    {
        lower = FFedAddDeduct;
        setDeduct(RoundCents((FFedAddDeduct + Currency(100)) * 2));
    }
    if (FedTaxCalc() > target())
    {
        setDeduct(Currency());
        return;
    }

    Currency upper = FFedAddDeduct;
    for (int round = 0; round <= SolverMaxRounds; ++round)
    {
        const Currency mid = RoundCents(Currency::FromRaw((lower.Raw() + upper.Raw()) / 2));
        setDeduct(mid);
        const Currency fed = FedTaxCalc();
        const Currency wanted = target();
        if (fed == wanted)
            break;
        if (fed > wanted)
            lower = mid;
        else
            upper = mid;
        if (upper - lower <= Currency(0.01))
            break;
    }
}
