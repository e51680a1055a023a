// The visibility rules of one person's Gap Analysis input.
#include "gap/QGPersonVisibility.h"

#include "gap/QGPersonInput.h"

using namespace Qt::Literals::StringLiterals;

// Decides which rows, captions, borders and editor limits the input form shows, from one person's
// values, the plan's facts and some display options. QGPersonVisibility fills a fresh container
// item by item, and later steps read or overwrite what earlier ones stored, so their order
// matters. QGApplyEditorLimits then works in the other direction and pulls stored values back
// within the limits just computed. Separate helpers build the choice lists and replace selections
// that are no longer offered, and the household rows use the same container.
bool TQGPersonVisibility::Visible(const QString& aItem) const
{
    // An item that was never registered reads as hidden, so a misspelt name hides a row instead of
    // failing.
    const TQGItemState* state = Item(aItem);
    return state && state->Visible;
}

QString TQGPersonVisibility::Caption(const QString& aItem) const
{
    const TQGItemState* state = Item(aItem);
    return state ? state->Caption : QString();
}

// Null means the item was never registered, so callers have to test the result. The pointer leads
// into FItems and must not outlive this object.
const TQGItemState* TQGPersonVisibility::Item(const QString& aItem) const
{
    const auto it = FItems.constFind(aItem);
    return it == FItems.constEnd() ? nullptr : &it.value();
}

QStringList TQGPersonVisibility::Items() const
{
    // Names come in the order in which Set or State first met them; later updates do not move an
    // item.
    return FOrder;
}

// Finds the item or creates it with default state. The name is appended to FOrder only on
// creation, which keeps the list free of duplicates and in step with FItems. Asking for the state
// just to set a caption therefore registers the item too.
TQGItemState& TQGPersonVisibility::State(const QString& aItem)
{
    auto it = FItems.find(aItem);
    if (it == FItems.end())
    {
        FOrder.append(aItem);
        it = FItems.insert(aItem, TQGItemState());
    }
    return it.value();
}

void TQGPersonVisibility::Set(const QString& aItem, bool aVisible, const QString& aCaption)
{
    TQGItemState& state = State(aItem);
    state.Visible = aVisible;
    // An empty caption means "keep the present one", so visibility can be set again without losing
    // the text. Text that may have to become empty is assigned through State instead, as for the
    // plan note.
    if (!aCaption.isEmpty())
        state.Caption = aCaption;
}

namespace
{
bool TakesIncrease(TSavingsActDepIncMethod aMethod)
{
    return aMethod == sadimIncContribValue || aMethod == sadimIncContribPercent;
}

// The rows of one part of a DC account (aName "PreTax" or "Roth").
void PartRows(TQGPersonVisibility& aVis, const QString& aName, const TQGContribPart& aPart, bool aShown,
              bool aWithContrib, bool aIsRoth)
{
    // The rows below all depend on this flag, directly or through the flags derived from it, so a
    // part without contributions hides them whatever methods are still stored.
    const bool on = aShown && aWithContrib;
    const TRetireActDepMethod method = aPart.ContribMethod;
    aVis.Set(u"liDC"_s + aName + u"ElectivePercent"_s, on && method == radmPercentOfPay);
    aVis.Set(u"liDC"_s + aName + u"ElectiveDollar"_s, on && method == radmDollar);
    aVis.Set(u"lgDC"_s + aName + u"MaxContrib"_s, on && method == radmMaximum);
    // NewContribMethod may hold a choice from earlier, so it counts only while a change is
    // planned.
    const bool future = on && aPart.ChangeContrib;
    const TRetireActDepMethod newMethod = aPart.NewContribMethod;
    aVis.Set(u"liDC"_s + aName + u"YearsBeforeChange"_s, future);
    aVis.Set(u"liDCNew"_s + aName + u"ElectivePercent"_s, future && newMethod == radmPercentOfPay);
    aVis.Set(u"liDCNew"_s + aName + u"ElectiveDollar"_s, future && newMethod == radmDollar);
    aVis.Set(u"lgDCNew"_s + aName + u"MaxContrib"_s, future && newMethod == radmMaximum);

    // With a change planned, the increase applies to the later contribution. If that one is
    // already the maximum, there is nothing left to raise and the group is hidden.
    const bool increase =
        on && TakesIncrease(aPart.IncMethod) && (!aPart.ChangeContrib || newMethod != radmMaximum);
    aVis.Set(u"lgDC"_s + aName + u"ContribIncrease"_s, increase);
    const TRetireActDepMethod effective = aPart.EffectiveMethod();
    // An increase by value is entered in the unit of the contribution: 5 percent of pay shows the
    // Percent row, 200 dollars shows the Dollar row. An increase by percentage uses the single
    // Percentage row for either unit.
    const bool byValue = increase && aPart.IncMethod == sadimIncContribValue;
    const QString inc = u"liDC"_s + aName + u"ContribInc"_s;
    aVis.Set(inc + u"Percent"_s, byValue && effective == radmPercentOfPay);
    aVis.Set(inc + u"Dollar"_s, byValue && effective == radmDollar);
    aVis.Set(inc + u"Percentage"_s, increase && aPart.IncMethod == sadimIncContribPercent);
    const bool years = aPart.IncLimitMethod == saditYears;
    // The Roth part's years row follows the limit method alone.
    aVis.Set(inc + u"Years"_s, increase && years && (aIsRoth || effective != radmMaximum));
    const bool maxInc = increase && aPart.IncLimitMethod == saditMaxIncrease;
    aVis.Set(inc + u"MaxIncPercent"_s, maxInc && effective == radmPercentOfPay);
    aVis.Set(inc + u"MaxIncDollar"_s, maxInc && effective == radmDollar);
    const bool hasMax = increase && aPart.HasMaxContrib;
    aVis.Set(inc + u"MaxPercent"_s, hasMax && effective == radmPercentOfPay);
    aVis.Set(inc + u"MaxDollar"_s, hasMax && effective == radmDollar);
    // A limit that holds 0 is drawn as an error.
    const auto error = [&](const QString& aItem, bool aZero) {
        TQGItemState& state = aVis.State(aItem);
        state.ErrorLook = state.Visible && aZero;
    };
    error(inc + u"MaxIncPercent"_s, aPart.MaxIncPercent == 0);
    error(inc + u"MaxIncDollar"_s, aPart.MaxIncDollar == Currency());
    error(inc + u"MaxPercent"_s, aPart.MaxPercent == 0);
    error(inc + u"MaxDollar"_s, aPart.MaxDollar == Currency());
}

const QString AnnuityRate = u"Annuity Rate"_s;
const QString RateOfReturn = u"Rate of Return"_s;
}   // namespace

bool QGDOEVisible(const TQGPlanFacts& aPlan, TRetireYOSMethod aYOSMethod)
{
    const bool dateYOS = aPlan.AllowsDateYOS && aYOSMethod == rymDateYOS;
    // A DB plan asks for the date of entry unless years of service are given as of a date and the
    // plan allows that. A stored rymDateYOS on a plan without that option still shows the row.
    if (aPlan.IsDB())
        return !dateYOS;
    // A DC plan goes by the stored method alone, without looking at AllowsDateYOS, and asks only
    // when the plan needs the date.
    if (aPlan.IsDC())
        return aPlan.RequiresDOE && aYOSMethod != rymDateYOS;
    return false;
}

TQGPersonVisibility QGPersonVisibility(const TQGVisibilityInput& aIn)
{
    // Without an Input the form is laid out for a person with default values. The object is built
    // once and only read.
    static const TQGPersonInput defaults;
    const TQGPersonInput& in = aIn.Input ? *aIn.Input : defaults;
    const TQGPlanFacts& plan = aIn.Plan;
    TQGPersonVisibility vis;

    // Life expectancy, pay caption, Social Security.
    vis.Set(u"liLifeExpectAddYears"_s, in.LifeExpectMethod == lemIRSTablesPlusYears);
    vis.Set(u"liLifeExpectAge"_s, in.LifeExpectMethod == lemAge);
    vis.Set(u"liLifeExpectProb"_s, in.LifeExpectMethod == lemPercentile);
    // With 12 paychecks a year a paycheck is a month's income, so the caption says monthly.
    vis.Set(u"liPaycheckIncome"_s, true,
            in.PayPerYear == 12 ? u"Current Monthly Gross Income"_s : u"Gross Income per Paycheck"_s);
    const bool ss = aIn.AllowSocialSecurity;
    vis.Set(u"lgSocialSecurity"_s, ss);
    const TSocialSecurityStartMethod start = in.SSStartMethod;
    // The scenario method takes its figures from a model and shows the model row instead of the
    // value group.
    const bool valueGroup = ss && start != sssmNone && start != sssmScenario;
    vis.Set(u"lgSocialSecurityValue"_s, valueGroup);
    vis.Set(u"liSocialSecurityMaxModel"_s, ss && start == sssmScenario);
    vis.Set(u"liSocialSecurityAge"_s, ss && start == sssmManualAge);
    vis.Set(u"liSocialSecurityMonthlyValue"_s,
            valueGroup && (in.SSValueMethod == ssvmManualRetirement || in.SSValueMethod == ssvmManualToday));

    // The plan.
    const bool db = plan.IsDB();
    const bool dc = plan.IsDC();
    const bool hasPlan = db || dc;
    const bool dateYOS = in.PlanYOSMethod == rymDateYOS;
    vis.Set(u"lgDBPlanFields"_s, db);
    vis.Set(u"lgDCPlanFields"_s, dc);
    vis.Set(u"lgCustomPrompts"_s, hasPlan && plan.HasCustomInput);
    vis.Set(u"liDOE"_s, QGDOEVisible(plan, in.PlanYOSMethod));
    vis.DOEButtonDropDown = hasPlan && plan.AllowsDateYOS;

    // The payout start option (without the "Use for Retirement Income"
    // condition for the group button).
    const bool startShown = aIn.AlwaysShowCashActPayoutStartMethod || in.DCShowPayoutStartMethod;
    // Any DC plan can have a payout start, a DB plan only when it offers a paying cash account.
    const bool startKind = dc || (db && plan.OffersPayingCashAct);
    bool planButton = false;
    if (db)
    {
        const bool anyAddition = plan.AllowsAddFunds || plan.AllowsAddCreditingYOS || plan.AllowsAddQualifyingYOS;
        // For a DB plan the button is shown when the plan allows an addition that is not
        // permanently displayed, or when the payout start option is shown.
        planButton = (!aIn.AlwaysShowDBAddFundsYOS && anyAddition) || (startShown && startKind);
        vis.Set(u"lgYOSForDate"_s, plan.AllowsDateYOS && dateYOS);
        vis.Set(u"liDBSpousesDOB"_s, !aIn.HasSpouse);
        // Three conditions must hold together: the row is switched on, permanently or in the
        // person's menu; detail fields are displayed; and the plan allows the addition.
        // DBShowAddFunds alone shows nothing while ShowDetailFields is off.
        const auto addition = [&](const QString& aItem, bool aMenuDown, bool aAllowed) {
            vis.Set(aItem, (aIn.AlwaysShowDBAddFundsYOS || aMenuDown) && aIn.ShowDetailFields && aAllowed);
        };
        addition(u"liDBAddFunds"_s, in.DBShowAddFunds, plan.AllowsAddFunds);
        addition(u"liDBAddYOSCrediting"_s, in.DBShowAddYOS, plan.AllowsAddCreditingYOS);
        addition(u"liDBAddYOSQualifying"_s, in.DBShowAddYOSQualifying, plan.AllowsAddQualifyingYOS);
    }
    else if (dc)
    {
        planButton = !aIn.AlwaysShowCashActPayoutStartMethod;
        // In a DC plan the as-of date matters only when the plan needs both the date of entry and
        // the date of birth.
        vis.Set(u"lgYOSForDate"_s, plan.RequiresDOE && plan.RequiresDOB && dateYOS);
        vis.Set(u"lliDCEEMandaotryContrib"_s, plan.EEContribMandatory && plan.MandatoryRate > 0,
                QGMandatoryContribNote(plan.MandatoryRate));
    }
    else
        vis.Set(u"lgYOSForDate"_s, false);
    // Set once for every kind of plan; without a plan planButton is still false and the button is
    // hidden.
    vis.Set(u"lgbRetirePlanConfig"_s, planButton);

    // The contribution parts.
    const bool withContrib = dc && plan.AllowsEEContrib;
    vis.Set(u"liDCPreTaxActBalance"_s, dc);
    // The balance row above depends on the DC plan alone, so a plan without employee contributions
    // shows the pre-tax balance but none of these rows.
    PartRows(vis, u"PreTax"_s, in.PreTax, dc, withContrib, false);
    vis.Set(u"liDCPreTaxPercentOfMax"_s, dc && plan.RequiresPreTaxPercentOfMax);
    // Unlike the pre-tax balance, the whole Roth group, balance included, also needs a plan that
    // allows employee contributions.
    const bool roth = withContrib && plan.HasRothAct();
    vis.Set(u"lgDCRothAct"_s, roth);
    vis.Set(u"liDCRothActBalance"_s, roth);
    PartRows(vis, u"Roth"_s, in.Roth, roth, withContrib, true);

    // Captions and borders.
    const bool bordered = plan.HasRothAct() && (in.PreTax.ChangeContrib || in.PreTax.IncMethod != sadimNone ||
                                                in.Roth.ChangeContrib || in.Roth.IncMethod != sadimNone);
    vis.State(u"lgDCPreTax"_s).Border = bordered;
    vis.State(u"lgDCPreTax"_s).Visible = dc;
    vis.State(u"lgDCRothAct"_s).Border = bordered;
    // Captions go through State so that the visibility PartRows has already set stays untouched.
    // For a planned change the pre-tax row reads "Current Pre-Tax Elective Contribution" without
    // borders and "Current Elective Contribution" with them.
    const auto captions = [&](const QString& aName, const QString& aPrefix, const TQGContribPart& aPart) {
        vis.State(u"liDC"_s + aName + u"ActBalance"_s).Caption = aPrefix + u"Account Balance"_s;
        const QString current = (aPart.ChangeContrib ? u"Current "_s : QString()) + aPrefix + u"Elective Contribution"_s;
        vis.State(u"liDC"_s + aName + u"ElectivePercent"_s).Caption = current;
        vis.State(u"liDC"_s + aName + u"ElectiveDollar"_s).Caption = current;
        const QString future = u"Future "_s + aPrefix + u"Elective Contribution"_s;
        vis.State(u"liDCNew"_s + aName + u"ElectivePercent"_s).Caption = future;
        vis.State(u"liDCNew"_s + aName + u"ElectiveDollar"_s).Caption = future;
    };
    captions(u"PreTax"_s, bordered ? QString() : u"Pre-Tax "_s, in.PreTax);
    captions(u"Roth"_s, bordered ? QString() : u"Roth "_s, in.Roth);
    if (!bordered)
    {
        // Without the part groups' borders the Roth part's current rows
        // read as the Roth contribution.
        const QString rothCurrent = in.Roth.ChangeContrib ? u"Current Roth Contribution"_s : u"Roth Contribution"_s;
        // Has to follow the captions calls, which write "Roth Elective Contribution" into the same
        // rows.
        vis.State(u"liDCRothElectivePercent"_s).Caption = rothCurrent;
        vis.State(u"liDCRothElectiveDollar"_s).Caption = rothCurrent;
    }

    // Employee class.
    for (const TQGEmployeeClass& c : plan.EmployeeClasses)
        vis.EmployeeClasses.append(c.Name);
    vis.Set(u"liDCEEProfitSharingClass"_s, dc && !plan.EmployeeClasses.empty());
    if (!plan.EmployeeClasses.empty())
    {
        // A stored class is kept while the plan still lists it. Otherwise the class with the
        // lowest rate is taken, and on a tie the first one listed: rates of 5, 3 and 3 give the
        // second class. The search starts from front(), which needs the non-empty test above.
        if (vis.EmployeeClasses.contains(in.ProfitSharingClassTSA))
            vis.EmployeeClass = in.ProfitSharingClassTSA;
        else
        {
            const TQGEmployeeClass* lowest = &plan.EmployeeClasses.front();
            for (const TQGEmployeeClass& c : plan.EmployeeClasses)
                if (c.Rate < lowest->Rate)
                    lowest = &c;
            vis.EmployeeClass = lowest->Name;
        }
    }

    // Employer contribution and the pre-retirement rate.
    const bool er = dc && plan.AllowsERContrib && plan.HasERContrib;
    // Splits the employer contribution between two rows that are never shown together: the popup
    // row when employees contribute and the match can be edited, the plain percent row otherwise.
    const bool erPopup = er && plan.AllowsEEContrib && plan.ERMatchEditable;
    vis.Set(u"liDCERContrib"_s, erPopup);
    vis.Set(u"liDCPreTaxERContribPercent"_s, er && !erPopup);
    vis.Set(u"liDCPreRetireROR"_s, dc && !aIn.UseRiskProfile);

    // Plan note and the distributions.
    vis.Set(u"lgPlanWarning"_s, hasPlan && !plan.Warning.isEmpty());
    vis.State(u"lliPlanWarningNote"_s).Caption = hasPlan ? plan.Warning : QString();
    // For a DB plan the group also appears when cash accounts are already paying, even if the plan
    // itself offers none.
    const bool payout = dc || (db && (plan.OffersPayingCashAct || aIn.PayingCashActs > 0));
    vis.Set(u"lgActPayout"_s, payout);
    vis.Set(u"lcbDBUseForRetireIncome"_s, payout && db);
    // A DB cash account has payout rows only while it is used as income. The check box above tests
    // payout instead, so it stays on screen after being cleared and can be ticked again.
    const bool shown = payout && (dc || in.DBCashActAsIncome);
    const TRetirePayoutMethod method = in.PayoutMethod;
    // A risk profile replaces the method and rate rows. The percent, dollar and market rows
    // further down test shown, so they remain.
    const bool rate = shown && !aIn.UseRiskProfile;
    vis.Set(u"liActPayoutMethod"_s, rate);
    const bool annuity = method == rpmAnnuitize;
    vis.Set(u"liActPayoutROR"_s, rate, annuity ? AnnuityRate : RateOfReturn);
    // Format, decimals and maximum change together with the method. They are set even when the
    // rate row is hidden, because QGApplyEditorLimits uses the maximum without asking whether the
    // row is visible.
    vis.PayoutRateEditor = annuity ? TQGNumberEditor{u"$,0.00"_s, 2, 50}
                                   : TQGNumberEditor{u",0.0000%;(,0.0000%)"_s, 4, QGInflationMax};
    // A survivor reduction needs a second person, so it is offered only for an annuity with a
    // spouse.
    const bool reduce = rate && annuity && aIn.HasSpouse;
    vis.Set(u"liAnnuityReduceMethod"_s, reduce);
    const TAnnuitySurvivorReduceMethod reduction = in.AnnuityReduceMethod;
    vis.Set(u"liAnnuityReduceValue"_s, reduce && (reduction == asrmFirstDemise || reduction == asrmOwnerDemise),
            reduction == asrmFirstDemise   ? u"Reduction on First Death"_s
            : reduction == asrmOwnerDemise ? u"Reduction on Owner's Death"_s
                                           : u"None"_s);
    const bool market = shown && method == rpmMarketResponsive;
    vis.Set(u"liPayoutAssetAlloc"_s, market);
    vis.Set(u"liPayoutTimeHorz"_s, market);
    vis.Set(u"lgMarketResponseNote"_s, false);
    // The market-responsive initial percent's maximum comes from a table by
    // time horizon and asset allocation whose only cell is 0.
    const bool percentOfAct = shown && method == rpmPercentOfAct;
    vis.Set(u"liActPayoutPercent"_s, percentOfAct || market,
            market ? u"Initial Payout Percent"_s : u"Payout Percent"_s);
    vis.PayoutPercentMax = market ? 0 : 100;
    const bool dollars = shown && (method == rpmDollarFlat || method == rpmDollarCOLA);
    // With a Roth account the monthly amount is split into a pre-tax and a Roth row; otherwise the
    // first row stands for the whole amount and drops "Pre-Tax" from its caption.
    const bool rothDollars = dollars && plan.HasRothAct();
    vis.Set(u"liActPreTaxPayoutDollar"_s, dollars,
            rothDollars ? u"Pre-Tax Monthly Distribution Value"_s : u"Monthly Distribution Value"_s);
    vis.Set(u"liActRothPayoutDollar"_s, rothDollars, u"Roth Monthly Distribution Value"_s);

    // The payout start.
    const bool startApplies = startShown && (dc || (db && plan.OffersPayingCashAct && in.DBCashActAsIncome));
    vis.Set(u"liActPayoutStartMethod"_s, payout && startApplies);
    vis.Set(u"liActPayoutStartDate"_s, payout && startApplies && in.DistStartMethod == sdsmDate);
    vis.Set(u"liActPayoutStartValue"_s, payout && startApplies &&
                                             (in.DistStartMethod == sdsmOwnersAge ||
                                              in.DistStartMethod == sdsmYearsAfterRetirement));
    vis.PayoutStartApplies = payout && startApplies;
    return vis;
}

void QGApplyEditorLimits(TQGPersonInput& aInput, const TQGPersonVisibility& aVis, const TQGVisibilityInput& aIn)
{
    // Expects aVis computed from the present state of aInput, since the maximum follows the payout
    // method.
    if (aInput.PayoutRate > aVis.PayoutRateEditor.Max)
        aInput.PayoutRate = aVis.PayoutRateEditor.Max;
    // A hidden percent keeps its value. For market responsive the maximum is 0, so any positive
    // percent becomes 0.
    if (aVis.Visible(u"liActPayoutPercent"_s) && aInput.PayoutPercent > aVis.PayoutPercentMax)
        aInput.PayoutPercent = aVis.PayoutPercentMax;
    // Limits that are equal or reversed count as no range and leave the date alone; two zero dates
    // are such a case.
    if (aVis.Visible(u"liActPayoutStartDate"_s) && aIn.DistStartMax > aIn.DistStartMin)
    {
        if (aInput.DistStartDate < aIn.DistStartMin)
            aInput.DistStartDate = aIn.DistStartMin;
        else if (aInput.DistStartDate > aIn.DistStartMax)
            aInput.DistStartDate = aIn.DistStartMax;
    }
    // Stores the class chosen as a fallback, so the input agrees with what the form displays.
    if (aVis.Visible(u"liDCEEProfitSharingClass"_s))
        aInput.ProfitSharingClassTSA = aVis.EmployeeClass;
}

std::vector<std::pair<TSocialSecurityStartMethod, QString>> QGSocialSecurityStartMethods(bool aIsClient,
                                                                                         int aScenarioCount)
{
    std::vector<std::pair<TSocialSecurityStartMethod, QString>> items{
        {sssmNone, u"Do Not Calculate"_s},
        {sssmRetireAge, u"Retirement or 62 (Latter of)"_s},
        {sssmNoPenalty, u"Age No Penalty Occurs"_s},
        {sssmManualAge, u"Specified Age"_s}};
    // Scenarios are offered to the client only, and only when at least one exists.
    // QGKeptStartMethod repeats this condition and has to change with it, or a stored method could
    // be missing from the list.
    if (aIsClient && aScenarioCount > 0)
        items.emplace_back(sssmScenario, u"Orrivan Social Security Models"_s);
    return items;
}

TSocialSecurityStartMethod QGKeptStartMethod(TSocialSecurityStartMethod aMethod, bool aIsClient, int aScenarioCount)
{
    // A client whose last scenario is removed, or a spouse holding this method, falls back to the
    // retirement age method, which is always in the list.
    if (aMethod == sssmScenario && !(aIsClient && aScenarioCount > 0))
        return sssmRetireAge;
    return aMethod;
}

TRetirePayoutMethodSet QGOfferedPayoutMethods(const TRetirePayoutMethodSet& aAvailable)
{
    // Works on a copy, so the caller's set still contains the excluded method.
    TRetirePayoutMethodSet offered = aAvailable;
    offered.Exclude(rpmTSPAnnuity);
    return offered;
}

TRetirePayoutMethod QGChosenPayoutMethod(int aStored, const TRetirePayoutMethodSet& aAvailable,
                                         TRetirePayoutMethod aDefault, bool* aReplaced)
{
    // The choice falls in this order: the stored method if offered, the default if offered or if
    // nothing is offered, as needed, then the lowest numbered method offered. Filtering first
    // means a stored rpmTSPAnnuity is not kept as the stored choice.
    const TRetirePayoutMethodSet offered = QGOfferedPayoutMethods(aAvailable);
    TRetirePayoutMethod result = rpmAsNeeded;
    // The stored number is held against the enum's bounds before the cast, so Contains is not
    // asked about a value outside them.
    const bool inRange = aStored >= PAYOUTMETHOD_LO && aStored <= PAYOUTMETHOD_HI;
    if (inRange && offered.Contains(static_cast<TRetirePayoutMethod>(aStored)))
        result = static_cast<TRetirePayoutMethod>(aStored);
    else if (offered.Contains(aDefault) || offered.IsEmpty())
        result = aDefault;
    else if (offered.Contains(rpmAsNeeded))
        result = rpmAsNeeded;
    else
    {
        for (int m = PAYOUTMETHOD_LO; m <= PAYOUTMETHOD_HI; ++m)
            if (offered.Contains(static_cast<TRetirePayoutMethod>(m)))
            {
                result = static_cast<TRetirePayoutMethod>(m);
                break;
            }
    }
    // The caller may pass null if it does not care. The comparison uses the raw stored number, so
    // an out-of-range one always counts as replaced.
    if (aReplaced)
        *aReplaced = result != aStored;
    return result;
}

QString QGMandatoryContribNote(double aRate)
{
    // Four decimals guarantee a decimal point, where the zero stripping stops. 2.5 goes from
    // "2.5000" to "2.5", and 10 goes from "10.0000" to "10." and then "10", keeping its own zero.
    QString rate = QString::number(aRate, 'f', 4);
    while (rate.endsWith(u'0'))
        rate.chop(1);
    if (rate.endsWith(u'.'))
        rate.chop(1);
    return u"Note: Participant makes a mandatory contribution of %1% of gross pay."_s.arg(rate);
}

TQGPersonVisibility QGHouseholdVisibility(const TQGHouseholdInput& aHousehold, bool aSingleInflation)
{
    TQGPersonVisibility vis;
    // These items are registered as hidden rather than left out, so they appear in Items() and a
    // caller walking that list can hide them.
    for (const QString& item : {u"lgAvgTaxRate"_s, u"liSelectedProgram"_s, u"liRiskProfile"_s, u"liRiskProfileNote"_s,
                                u"liRiskToleranceQuestionnaire"_s, u"lcbUsesMasterGlidePath"_s, u"liMasterGlidePath"_s})
        vis.Set(item, false);
    vis.Set(u"lgInflation2Rates"_s, !aSingleInflation);
    vis.Set(u"lciInflation1Rate"_s, aSingleInflation);
    vis.Set(u"lcbIncludeSpouse"_s, true);
    const bool spouse = aHousehold.IncludeSpouse;
    const bool percent = aHousehold.NeedMethod == ritnmPercent;
    // Exactly one of the three need rows is visible: percent or dollar for a single person, the
    // joint row with a spouse. The joint row serves both need methods and changes only its
    // caption.
    vis.Set(u"lciRetireNeed1Percent"_s, !spouse && percent, u"Percent of Income Needed in Retirement"_s);
    vis.Set(u"lciRetireNeed1Dollar"_s, !spouse && !percent,
            u"Monthly Income Needed in Retirement in Today's Dollars"_s);
    vis.Set(u"lciRetireNeedBoth"_s, spouse,
            percent ? u"Percent of Income Needed in Retirement"_s
                    : u"Monthly Retirement Income Needed in Today's Dollars"_s);
    vis.Set(u"lgSpouse"_s, spouse);
    vis.Set(u"lgClientSpouse"_s, true);
    // The group is shown either way; tabs are used only when there is a spouse to switch to.
    vis.State(u"lgClientSpouse"_s).Tabbed = spouse;
    return vis;
}
