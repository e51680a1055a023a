/*
 * Carries an employer's contribution setup over to a projection account: the plan ID to start
 * from, the plan's employer terms and the list of checks without a deposit.
 */
#include "paycalc/PayProjPlans.h"

#include "core/TypedLists.h"
#include "paycheck/ERRetSysContrib.h"
#include "plans/contrib/DCERContrib.h"
#include "plans/model/PensionPlan.h"

int PayProjPlanID(const TERRetSysContrib& aContrib)
{
    return aContrib.IsCustomPlan() ? aContrib.CustomPlanID() : PayProjGenericDCPlanID;
}

void AssignPlanFromEmployer(TDCPlan& aPlan, bool aHasRoth, const TERRetSysContrib& aContrib, bool aERMatchesRoth)
{
    // Set before ERRothContrib is asked for, whose result may be null and is tested.
    aPlan.SetHasRothAct(aHasRoth);
    if (TDCERRothMatchingContrib* roth = aPlan.ERRothContrib())
        roth->SetERMatchesWithPreTaxContrib(aERMatchesRoth && aHasRoth);
    aPlan.SetPlanName(aContrib.FundName());
    TDCERContrib& er = aPlan.ERContrib();
    er.ClearTiers();
    aPlan.SetFundClass(aContrib.FundClass());
    if (aContrib.DollarPerPaycheck() > 0) {
        er.SetDollarContribFreq(edcfAllChecks);
        er.SetDollarContribValue(Currency(aContrib.DollarPerPaycheck()));
    } else {
        // With no positive amount only the frequency is reset; the dollar value is not written.
        er.SetDollarContribFreq(edcfNone);
    }
    er.SetPercent(aContrib.Percent());
    er.SetMatchPercent(aContrib.MatchingPercent());
    er.SetMatchMaxPercent(aContrib.MaxMatchPercent());
    er.SetMatchMaxDollar(aContrib.MaxMatchDollar());
}

void FillSkipPaycheckSchedule(int aPayPerYear, const TERRetSysContrib& aContrib, TIntegerList& aList)
{
    // Cleared first, so a repeated call replaces the list. Checks count from 1, and an aPayPerYear
    // of 0 leaves it empty.
    aList.Clear();
    for (int check = 1; check <= aPayPerYear; ++check)
        if (!aContrib.GetCheckActive(check))
            aList.Add(check);
}
