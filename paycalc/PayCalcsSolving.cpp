/*
 * Changes a paycheck's inputs so that it meets a pay, withholding or contribution goal.
 * ChangeInPayLine and FedWithholdChange pick what absorbs the change, and the solving functions
 * take that choice as a parameter. Take-home pay goals all end in SolveNetPay, which hands the
 * search to the paycheck itself. The paycheck is changed in place; SolveTakeHomePayGoal alone
 * keeps a copy to go back to.
 */
#include "paycalc/PayCalcsSolving.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/Employer.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

TPaycheckChangeInPayLine ChangeInPayLine(const TEmployer* aEmployer, bool aUse457, bool aUseRoth)
{
    const bool four57 = aEmployer && !aEmployer->HiddenFields().Hide457() && aUse457;
    // Once the 457 plan is chosen the TSA is out, even when the 457 Roth is hidden: the change
    // then goes to the 457 pre-tax line.
    if (four57)
        return aUseRoth && !aEmployer->HiddenFields().Hide457Roth() ? pcipl457Roth : pcipl457PreTax;
    const bool roth = aUseRoth && aEmployer && !aEmployer->HiddenFields().HideTSARoth();
    return roth ? pciplTSARoth : pciplTSAPreTax;
}

TPayFedWithholdChange FedWithholdChange(const TEmployer* aEmployer, bool aRothPressed, bool aTHPPressed)
{
    // Roth wins over take-home pay when both are pressed. If the employer is missing or hides the
    // TSA Roth, the press is ignored and the other button decides.
    if (aRothPressed && aEmployer && !aEmployer->HiddenFields().HideTSARoth())
        return pfwcRoth;
    return aTHPPressed ? pfwcTHP : pfwcPreTax;
}

void SolveNetPay(TPaycheck& aPaycheck, Currency aTarget, TPaycheckChangeInPayLine aLine)
{
    // SetNetPay receives just the amount, so the line has to be on the paycheck before the call.
    aPaycheck.SetChangeInPayLine(aLine);
    aPaycheck.SetNetPay(aTarget);
}

QString SolveTakeHomePayGoal(TPaycheck& aPaycheck, Currency aTarget, TPaycheckChangeInPayLine aLine, bool aAsChange)
{
    if (aTarget < Currency())
        aTarget = Currency();
    // The copy must be taken before solving, since both branches below overwrite the contribution.
    TPaycheck before;
    before.Assign(aPaycheck);
    // SolveChangeInPay adds the current pay back, so both branches aim at the same target: for a
    // goal of 1,500 and a pay of 1,600 the change is -100, and 1,600 - 100 is 1,500. The
    // difference is that this branch also marks the line's plan as set by a change in pay.
    if (aAsChange)
        SolveChangeInPay(aPaycheck, aTarget - aPaycheck.NetPay(), aLine);
    else
        SolveNetPay(aPaycheck, aTarget, aLine);
    // Tables that round to whole dollars jump by up to a dollar between two
    // cents of contribution: within that the goal counts as met.
    const Currency reached = aPaycheck.NetPay();
    // For a goal of 1,500.00, a pay of 1,499.20 is kept, while 1,498.50 is off by 1.50 and goes on
    // to the restore.
    if (std::abs((reached - aTarget).ToDouble()) <= 1.0)
        return QString();
    // The pay reached was read before this restore, so the message can still name the nearest
    // amount.
    aPaycheck.Assign(before);
    const TEmployer* e = aPaycheck.Employer();
    const bool is457 = aLine == pcipl457PreTax || aLine == pcipl457Roth;
    const bool roth = aLine == pciplTSARoth || aLine == pcipl457Roth;
    QString plan = e ? (is457 ? e->Four57().FundName() : e->TSA().FundName()) : QStringLiteral("retirement");
    if (roth)
        plan += QStringLiteral(" Roth");
    return QStringLiteral("A take-home pay of %1 cannot be reached through the %2 contribution (the nearest is %3). "
                          "The paycheck is left as it was.")
        .arg(FormatCurrencyText(aTarget.ToDouble(), 2), plan, FormatCurrencyText(reached.ToDouble(), 2));
}

void SolveChangeInPay(TPaycheck& aPaycheck, Currency aChange, TPaycheckChangeInPayLine aLine)
{
    Currency target = aChange + aPaycheck.NetPay();
    if (target < Currency())
        target = Currency();
    SolveNetPay(aPaycheck, target, aLine);
    // The value method is set after the solve and on the plan of aLine alone; the other plans keep
    // theirs. Gross income has no plan to mark.
    switch (aLine)
    {
    case pciplTSAPreTax:
        aPaycheck.SetTSAValueMethod(qpvmChangeInPay);
        break;
    case pciplTSARoth:
        aPaycheck.SetRothTSAValueMethod(qpvmChangeInPay);
        break;
    case pcipl457PreTax:
        aPaycheck.SetFour57ValueMethod(qpvmChangeInPay);
        break;
    case pcipl457Roth:
        aPaycheck.SetRoth457ValueMethod(qpvmChangeInPay);
        break;
    case pciplGrossIncome:
        break;
    }
}

bool ChangeAllowances(TPaycheck& aPaycheck, int aStep, bool aKeepSameTHP, TPaycheckChangeInPayLine aLine)
{
    if (aStep < 0 && aPaycheck.FedAllow() < 1)
        return false;
    if (aStep > 0 && aPaycheck.FedTaxCalc() <= Currency())
        return false;
    // Read before the allowances change, because this old pay is the target of the solve below.
    const Currency thp = aPaycheck.THP();
    // A step that the clamp cancels reports no change: at 99 a step of 1 gives 100, clamped back
    // to 99. From 98 a step of 5 still moves to 99.
    const int allowances = std::clamp(aPaycheck.FedAllow() + aStep, 0, 99);
    if (allowances == aPaycheck.FedAllow())
        return false;
    aPaycheck.SetFedAllow(allowances);
    if (aKeepSameTHP)
        SolveNetPay(aPaycheck, thp, aLine);
    return true;
}

bool ChangeFedWithholding(TPaycheck& aPaycheck, Currency aChange, bool aMultipleJobs, TPayFedWithholdChange aTo)
{
    if (aChange == Currency())
        return false;
    // The paycheck is given a total and not a difference: a change of -20 on a calculated tax of
    // 150 asks for 130.
    aPaycheck.CalcFedWithholding(aChange + aPaycheck.FedTaxCalc(), aMultipleJobs, aTo);
    return true;
}

bool SetFedWithholding(TPaycheck& aPaycheck, Currency aWithholding, bool aMultipleJobs, TPayFedWithholdChange aTo)
{
    if (!CurrencyValuesDiffer(aWithholding, aPaycheck.FedTaxCalc()))
        return false;
    aPaycheck.CalcFedWithholding(aWithholding, aMultipleJobs, aTo);
    return true;
}

bool SolverEligible(TPaycheckIllustrationType aScenario)
{
    return aScenario == pitProposed1 || aScenario == pitProposed2 || aScenario == pitWholeYear ||
           aScenario == pitPartialYear;
}

QList<TPaycheckIllustrationType> SolverPaychecks(int aVisibleCount, TPaycheckIllustrationType aProp1,
                                                 TPaycheckIllustrationType aProp2)
{
    QList<TPaycheckIllustrationType> allowed;
    if (aVisibleCount >= 2 && SolverEligible(aProp1))
        allowed << aProp1;
    if (aVisibleCount >= 3 && SolverEligible(aProp2))
        allowed << aProp2;
    return allowed;
}

TPaycheckIllustrationType SolverScenario(int aActiveColumn, int aVisibleCount, TPaycheckIllustrationType aProp1,
                                         TPaycheckIllustrationType aProp2)
{
    // pitCurrent can stand for none because SolverEligible rejects it, so it is never a real
    // choice.
    if (aActiveColumn < 1 || aActiveColumn > 2 || SolverPaychecks(aVisibleCount, aProp1, aProp2).isEmpty())
        return pitCurrent;
    TPaycheckIllustrationType scenario = aActiveColumn == 1 ? aProp1 : aProp2;
    // With three columns, column 1 on pitMaximum and the second proposal on pitProposed2, the
    // solver starts on pitProposed2. With two columns there is no such switch and the answer is
    // pitCurrent.
    if (!SolverEligible(scenario) && aVisibleCount >= 3)
        scenario = aActiveColumn == 1 ? aProp2 : aProp1;
    return SolverEligible(scenario) ? scenario : pitCurrent;
}

void ApplyContribSolver(TPaycheck& aPaycheck, const TContribSolverInput& aInput, TPaycheckChangeInPayLine aLine)
{
    switch (aInput.Action)
    {
    case siaPercentOfGross:
        aPaycheck.SetTSAPercent(aInput.Percent);
        break;
    case siaSpecificDollar:
        aPaycheck.SetTSADollar(Currency(aInput.Dollars));
        break;
    case siaQuickMAC:
        // The computed maximum is stored as a plain dollar amount, like the entry for
        // siaSpecificDollar.
        aPaycheck.SetTSADollar(
            aPaycheck.GetMACDollars(eptTSA, Currency(aInput.YTDDeposits), true, true, aInput.RemainingDeposits));
        break;
    }
    // Must follow the switch, since it is the new contribution that can push the pay below zero.
    // The solve then replaces an amount on aLine, which need not be the TSA line set above.
    if (aPaycheck.THP() < Currency())
        SolveNetPay(aPaycheck, Currency(), aLine);
}

const QString& PaycheckScenarioName(TPaycheckIllustrationType aType)
{
    static const QString names[] = {u"Current"_s,     u"Quick Max"_s,  u"Proposed #1"_s,
                                    u"Proposed #2"_s, u"Whole Year"_s, u"Partial Year"_s};
    // The enum value is the index, so the texts must keep the enum's order and a new scenario
    // needs its text here; there is no range check.
    return names[aType];
}
