// What an edit of one person's Gap Analysis input does to the other values.
#include "gap/QGPersonReactions.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

// Corrects one person's stored values after an edit and works out what the contribution menu has
// to show. The date functions build on one another: birth date, retirement age and month give a
// retirement date, which helps bound the allowed employment date, which the check then compares
// with the entered one. Nothing is kept between calls. The change functions write straight into
// the struct they are given, while the date check only reports, so its caller has to store the
// corrected date.
TDateTime QGClampDOB(TDateTime aDOB)
{
    return std::clamp(aDOB, QGMinDOB, QGMaxDOB);
}

TDateTime QGRetireDate(TDateTime aDOB, int aRetireAge, int aRetireMonth)
{
    // A month outside 1..12, such as an unset 0, counts as January.
    const int month = aRetireMonth < 1 || aRetireMonth > 12 ? 1 : aRetireMonth;
    const TDateTime first = EncodeDate(YearOf(aDOB) + aRetireAge, month, 1);
    // Stepping back a day from the next month's first gives the month's last day whatever its
    // length. Born 20 May 1960, age 65, month 6: 1 June 2025 becomes 1 July, then 30 June 2025.
    return IncMonth(first, 1) - 1;
}

TQGDateRange QGDOERange(TDateTime aDOB, int aRetireAge, int aRetireMonth, TDateTime aToday)
{
    const TDateTime dob = std::floor(aDOB);
    TQGDateRange range;
    range.Min = IncMonth(dob, 180);
    // The day fraction of the clock is cut off so that whole days are compared with whole days.
    range.Max = std::min({QGRetireDate(dob, aRetireAge, aRetireMonth), IncMonth(dob, 1080), std::floor(aToday)});
    return range;
}

TQGDOECheck QGCheckDateOfEntry(const TQGPersonInput& aInput, const TQGPlanFacts& aPlan, TDateTime aToday,
                               TClientSpouse aCS)
{
    TQGDOECheck check;
    const TDateTime doe = std::floor(aInput.EnteredPlanDate);
    // Set before the early return, so Date holds the entered day even when the check does not
    // apply.
    check.Date = doe;
    // A zero date means none was entered, and without both dates there is nothing to compare.
    check.Applies = doe > 0 && aInput.DOB > 0 && (aPlan.IsDB() || (aPlan.IsDC() && aPlan.RequiresDOE));
    if (!check.Applies)
        return check;
    check.Range = QGDOERange(aInput.DOB, aInput.RetireAge <= 0 ? 65 : aInput.RetireAge, aInput.RetireMonth, aToday);
    const QString who = aCS == csSpouse ? u"Spouse"_s : u"Client"_s;
    if (doe > check.Range.Max)
    {
        check.Changed = true;
        check.Date = check.Range.Max;
        check.Message = u"The %1's Date of Employment (%2) is greater than the maximum allowed (%3). Date set to the "
                        u"maximum value set."_s.arg(who, DateToStr(doe), DateToStr(check.Range.Max));
    }
    else if (doe < check.Range.Min)
    {
        check.Changed = true;
        check.Date = check.Range.Min;
        check.Message = u"The %1's Date of Employment (%2) is before the earliest allowed (%3, the fifteenth "
                        u"birthday). Date set to the earliest allowed date."_s.arg(who, DateToStr(doe),
                                                                                   DateToStr(check.Range.Min));
    }
    return check;
}

bool QGPlanChanged(TQGPersonInput& aInput, int aPlanID, const TQGPlanFacts& aNewPlan)
{
    // Ids of 0 and below are stored as 0, so going from 0 to -1 is not a change.
    const int id = aPlanID > 0 ? aPlanID : 0;
    const bool changed = aInput.PensionPlan_ID != id;
    aInput.PensionPlan_ID = id;
    if (!aNewPlan.AllowsDateYOS && aInput.PlanYOSMethod != rymDOE)
        aInput.PlanYOSMethod = rymDOE;
    return changed;
}

bool QGPayoutMethodChanged(TQGPersonInput& aInput, TRetirePayoutMethod aMethod)
{
    const bool changed = aInput.PayoutMethod != aMethod;
    aInput.PayoutMethod = aMethod;
    // Only the upper limit is enforced. An annuity rate of 30 drops to QGInflationMax on a switch
    // to another method, while a rate already under the new limit stays as it is.
    const double maxRate = aMethod == rpmAnnuitize ? 50 : QGInflationMax;
    if (aInput.PayoutRate > maxRate)
        aInput.PayoutRate = maxRate;
    const double maxPercent = aMethod == rpmMarketResponsive ? 0 : 100;
    // Other methods leave the percent alone, so it is still there when the user switches back to
    // percent of account.
    if ((aMethod == rpmPercentOfAct || aMethod == rpmMarketResponsive) && aInput.PayoutPercent > maxPercent)
        aInput.PayoutPercent = maxPercent;
    return changed;
}

void QGDOBChanged(TQGPersonInput& aInput, TDateTime aDOB)
{
    aInput.DOB = QGClampDOB(std::floor(aDOB));
}

int QGRaiseCheckNo(int aRaiseCheckNo, int aPayPerYear)
{
    // At least one paycheck is assumed because std::clamp needs its lower bound not to exceed the
    // upper. With 12 paychecks a year, a raise at check 20 moves to 12.
    const int checks = aPayPerYear < 1 ? 1 : aPayPerYear;
    return std::clamp(aRaiseCheckNo, 1, checks);
}

TQGContribMenuState QGContribMenuState(const TQGContribPart& aPart, TDCContribTime aTime)
{
    TQGContribMenuState state;
    const bool future = aTime == dcctFuture;
    state.MethodCaption = future ? u"Future Contribution Method"_s : u"Current Contribution Method"_s;
    state.Method = future ? aPart.NewContribMethod : aPart.ContribMethod;
    state.ShowChangeFuture = !future;
    state.ChangeFutureDown = !future && aPart.ChangeContrib;
    state.ShowIncrease = state.Method != radmMaximum;
    // Once a change is planned, the increase belongs to the future contribution: today's menu
    // still lists the items but disables them, and the future menu enables them. The limit items
    // depend on this flag in turn.
    state.IncreaseEnabled = state.ShowIncrease && (future || !aPart.ChangeContrib);
    const bool byValueOrPercentage =
        aPart.IncMethod == sadimIncContribValue || aPart.IncMethod == sadimIncContribPercent;
    state.LimitEnabled = state.IncreaseEnabled && byValueOrPercentage;
    // "&No Increase" and "Number of &Years" are down first; the part's own
    // settings show once the limit items apply.
    state.IncMethod = state.IncreaseEnabled ? aPart.IncMethod : sadimNone;
    state.LimitMethod = state.LimitEnabled ? aPart.IncLimitMethod : saditYears;
    state.HasMaxContrib = state.LimitEnabled && aPart.HasMaxContrib;
    return state;
}

namespace
{
// Sets aField; true when that changed it.
template <class V>
bool SetChanged(V& aField, V aValue)
{
    const bool changed = aField != aValue;
    aField = aValue;
    return changed;
}
}   // namespace

bool QGSetContribMethod(TQGContribPart& aPart, TDCContribTime aTime, TRetireActDepMethod aMethod)
{
    // Both branches are fields of the same type, so the conditional yields the field itself and
    // SetChanged writes into aPart.
    return SetChanged(aTime == dcctFuture ? aPart.NewContribMethod : aPart.ContribMethod, aMethod);
}

bool QGSetIncMethod(TQGContribPart& aPart, TSavingsActDepIncMethod aMethod)
{
    // The part has one increase method, shared by the today and future menus.
    return SetChanged(aPart.IncMethod, aMethod);
}

bool QGSetChangeFuture(TQGContribPart& aPart, bool aValue)
{
    return SetChanged(aPart.ChangeContrib, aValue);
}

bool QGSetIncLimitMethod(TQGContribPart& aPart, TSavingsActIncLimiitMethod aMethod)
{
    return SetChanged(aPart.IncLimitMethod, aMethod);
}

bool QGSetHasMaxContrib(TQGContribPart& aPart, bool aValue)
{
    return SetChanged(aPart.HasMaxContrib, aValue);
}
