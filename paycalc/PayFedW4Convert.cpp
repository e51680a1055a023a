/*
 * Gathers one person's paychecks by scenario and switches those still on the pre-2020 form to the
 * current one. PersonPaychecks hands out pointers, so the conversion acts on the data module's own
 * paychecks. ConvertToNewW4 leans on the enum order of the scenarios: those up to
 * LastW4ConvertScenario have their withholding brought back, the later ones are just switched.
 */
#include "paycalc/PayFedW4Convert.h"

#include "core/Config.h"
#include "core/DefaultSetup.h"
#include "paycheck/Paycheck.h"
#include "paycheck/dmPayCalc.h"

using namespace Qt::StringLiterals;

TPersonPaychecks PersonPaychecks(const TdmPayCalc& aDM, TClientSpouse aCS)
{
    TPersonPaychecks pays{};
    for (int i = 0; i < PaycheckIllustrationTypeCount; ++i)
        pays[i] = &aDM.Paycheck(aCS, static_cast<TPaycheckIllustrationType>(i));
    return pays;
}

TPaycheckIllustrationType LastW4ConvertScenario(bool a1040Showing)
{
    return a1040Showing ? pitPartialYear : pitProposed2;
}

int ConvertToNewW4(const TPersonPaychecks& aPaychecks, bool aMultipleJobs, bool a1040Showing)
{
    const TPaycheckIllustrationType last = LastW4ConvertScenario(a1040Showing);
    int converted = 0;
    for (int i = 0; i < PaycheckIllustrationTypeCount; ++i)
    {
        TPaycheck* pay = aPaychecks[i];
        if (!pay || !pay->FedUsePre2020W4())
            continue;
        // Read before the switch, because afterwards FedTaxCalc would answer for the current form.
        const Currency withheld = pay->FedTaxCalc();
        pay->SetFedUsePre2020W4(false);
        if (i <= last)
            pay->CalcFedWithholding(withheld, aMultipleJobs, pfwcTHP);
        ++converted;
    }
    return converted;
}

bool CanConvertToNewW4(const TPaycheck& aActive, bool aDataValid, bool aProjectionsShowing)
{
    return aDataValid && !aProjectionsShowing && aActive.Income() > Currency() && aActive.FedUsePre2020W4();
}

bool DefaultW4MultipleJobs()
{
    const TDefaultSetup* defaults = GetConfigAs<TDefaultSetup>(u"Default"_s);
    return defaults && defaults->FedMultipleJobs();
}
