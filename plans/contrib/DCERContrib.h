#pragma once
// What the employer pays into a defined-contribution account each paycheck:
// a match of the employee's deferral, a percent of pay, a fixed dollar
// amount, a contribution conditional on a minimum deferral, tiers by
// salary, age or years of service, tiered matching (also by years of
// service), a split at the Social Security wage base and profit sharing.
//
//   TDCERContrib er(&plan);
//   er.SetMatchPercent(50);
//   er.SetMatchMaxPercent(6);
//   Currency c = er.CalcPaycheckContrib(accumDate, limits.AnnualSalaryLimit(), 0, eeContrib);
//   c = limits.GetERActualContrib(c, accumDate.YTDSalary, balance);   // the year's limits
//
// Contract:
// - Percents are in percent (6 = 6 %) except the tiers' Percent and
//   MaxPercent, which are fractions (ContribTiers.h). Money is Currency;
//   amounts are rounded to whole cents (half a cent to the even cent)
//   where a step says so.
// - The plan is asked through IDCERContribPlan (its Roth match, whether it
//   has a Roth account and a fund type that takes Roth deferrals); a model
//   made without a plan answers as for a plan without Roth money.
// - Eligible pay is the paycheck's pay up to what the annual compensation
//   limit leaves after the pay before this paycheck, never below 0.
// - CalcPaycheckContrib raises Exception "Unable to access contribution
//   model: " with the method's text for tiers under a method that has none;
//   AddSalaryTier, AddAgeTier and AddYOSTier raise ERetirePlanException
//   under another method and add nothing.
// QtCore only.
#include "core/types/Currency.h"
#include "engine/accounts/ActAccumulators.h"
#include "plans/contrib/ContribTiers.h"
#include "plans/contrib/ContribTypes.h"

#include <memory>

template <class T>
class TFields;
class TDCERRothMatchingContrib;
class TDCProfitSharing;

// What an employer model asks of the plan that owns it.
class IDCERContribPlan
{
public:
    virtual ~IDCERContribPlan() = default;
    // The plan's match of Roth deferrals; null when it has none.
    virtual const TDCERRothMatchingContrib* ERRothContrib() const = 0;
    // The plan keeps a Roth account.
    virtual bool HasRothAct() const = 0;
    // The plan has a fund type that takes Roth deferrals.
    virtual bool SupportsRoth() const = 0;
};

// The match and its tiers, common to the pre-tax and the Roth model.
class TDCERBaseMatchingContrib
{
public:
    explicit TDCERBaseMatchingContrib(const IDCERContribPlan* aDCPlan);
    virtual ~TDCERBaseMatchingContrib();
    TDCERBaseMatchingContrib(const TDCERBaseMatchingContrib&) = delete;
    TDCERBaseMatchingContrib& operator=(const TDCERBaseMatchingContrib&) = delete;

    virtual bool HasERContrib() const;
    virtual bool HasMatch() const;
    // Bits of TERContribType (bit n = ordinal n).
    virtual int ContribTypes() const;
    // Ascending High, negative High last.
    virtual void SortTiers();

    void Assign(const TDCERBaseMatchingContrib& aItem);
    void ClearTiers();
    bool HasTiers() const { return !FTiers->IsEmpty(); }
    int TierCount() const { return FTiers->Count(); }
    // A matching tier up to the deferral rate aPercent at the rate
    // aMatching (fractions); re-sorts.
    void AddPercentMatchingTier(double aPercent, double aMatching);
    // A tier of the years-of-service group up to aPercent years, matching
    // at aMatching up to the deferral rate aMaxPercent (fractions); re-sorts.
    void AddYOSPercentMachingTier(double aPercent, double aMatching, double aMaxPercent);

    // The match of one paycheck: aIncome the paycheck's pay, aYTDIncome the
    // year's pay before it, aEEContrib the employee's deferral.
    Currency Contribution(double aYOS, Currency aIncome, Currency aYTDIncome, Currency aEEContrib,
                          Currency aAnnualIncomeLimit) const;
    // The pay percent up to which the match reaches, the dollar cap
    // counted as a percent of aPay.
    double BaseMatchMaxPercent(Currency aPay) const;

    const IDCERContribPlan* DCPlan() const { return FDCPlan; }
    TContribTiers* Tiers() const { return FTiers.get(); }
    double MatchPercent() const { return FMatchPercent; }
    void SetMatchPercent(double aValue) { FMatchPercent = aValue; }
    double MatchMaxPercent() const { return FMatchMaxPercent; }
    void SetMatchMaxPercent(double aValue) { FMatchMaxPercent = aValue; }
    double MatchMaxDollar() const { return FMatchMaxDollar; }
    void SetMatchMaxDollar(double aValue) { FMatchMaxDollar = aValue; }
    bool CalcTiered() const { return FCalcTiered; }
    void SetCalcTiered(bool aValue) { FCalcTiered = aValue; }

protected:
    // MatchPercent and MatchMaxPercent both above 0.
    bool HasSimpleMatch() const { return FMatchPercent > 0 && FMatchMaxPercent > 0; }
    // The plan's Roth model matches pre-tax and Roth deferrals together.
    bool RothMatchesWithPreTax() const;
    // The tiered match of a deferral (etmPercentMatching tiers).
    Currency TieredMatch(Currency aIncome, Currency aEEContrib, Currency aYTDIncome, Currency aAnnualIncomeLimit) const;
    void SortTiersBy(bool aMaxPercentBreaksTies);

private:
    const IDCERContribPlan* FDCPlan;
    std::unique_ptr<TContribTiers> FTiers;
    double FMatchPercent = 0;
    double FMatchMaxPercent = 0;
    double FMatchMaxDollar = 0;
    bool FCalcTiered = true;
};

// The match of Roth deferrals.
class TDCERRothMatchingContrib : public TDCERBaseMatchingContrib
{
public:
    using TDCERBaseMatchingContrib::TDCERBaseMatchingContrib;
    static const TFields<TDCERRothMatchingContrib>& Fields();

    bool HasERContrib() const override;
    bool HasMatch() const override;
    void Assign(const TDCERRothMatchingContrib& aItem);

    bool ERMatchesWithPreTaxContrib() const { return FERMatchesWithPreTaxContrib; }
    void SetERMatchesWithPreTaxContrib(bool aValue) { FERMatchesWithPreTaxContrib = aValue; }

private:
    bool FERMatchesWithPreTaxContrib = false;
};

// The split at the Social Security wage base.
class TDCPlanERSSWBContrib
{
public:
    static const TFields<TDCPlanERSSWBContrib>& Fields();
    void Assign(const TDCPlanERSSWBContrib& aItem) { *this = aItem; }

    bool Active = false;
    double PercentBelow = 0;   // percent of pay up to the wage base
    double PercentAbove = 0;   // percent of pay above it
};

// Employee stock ownership values (offered to scripts; the system makes
// none itself).
class TDC_ESOPPlan
{
public:
    static const TFields<TDC_ESOPPlan>& Fields();
    void Assign(const TDC_ESOPPlan& aItem) { *this = aItem; }

    bool Active = false;
    double ContribValue = 0;
    bool HasLoan = false;
    double NewContribValue = 0;
    int ContribChangeYear = 0;
};

// The employer's pre-tax contribution of a defined-contribution plan.
class TDCERContrib : public TDCERBaseMatchingContrib
{
public:
    explicit TDCERContrib(const IDCERContribPlan* aDCPlan);
    ~TDCERContrib() override;

    static const TFields<TDCERContrib>& Fields();

    bool HasERContrib() const override;
    bool HasMatch() const override;
    int ContribTypes() const override;
    // With etmYOSPercentMatching ties of High go by MaxPercent.
    void SortTiers() override;

    // Copies every member, the tiers, profit sharing and the SSWB part.
    void Assign(const TDCERContrib& aItem);

    // Tiers of etmSalary (aSalary dollars of annual pay), etmAge and etmYOS;
    // aPercent in percent. Appended without re-sorting; under another
    // method ERetirePlanException and nothing added.
    void AddSalaryTier(Currency aSalary, double aPercent);
    void AddAgeTier(double aAge, double aPercent);
    void AddYOSTier(double aYOS, double aPercent);

    // The second-highest YOS requirement of the YOS tiers; 0 for others.
    double MaxYOSRequired() const;
    bool RequiresAge() const { return FTierMethod == etmAge && HasTiers(); }
    bool PercentMethodEditable() const { return FEditableMethods == eecmBoth || FEditableMethods == eecmPercentOnly; }
    bool MatchMethodEditable() const { return FEditableMethods == eecmBoth || FEditableMethods == eecmMatchingOnly; }

    // The employer contribution of one paycheck: aAnnualSalaryLimit the
    // year's compensation limit, aOutsideERContrib an employer amount from
    // elsewhere, aEEContrib the employee's deferral. Resets CustomCalcValue.
    Currency CalcPaycheckContrib(const TAccumDate& aDate, Currency aAnnualSalaryLimit, Currency aOutsideERContrib,
                                 Currency aEEContrib);
    // The deferral percents up to which the employer matches: combined when
    // the Roth model matches with pre-tax deferrals, else pre-tax and Roth
    // apart. All 0 first.
    void GetMatchingMaxPercent(Currency aPaycheckIncome, double aYOS, double& aCombinedPercent, double& aPreTaxPercent,
                               double& aRothPercent) const;
    // The highest deferral percent this model matches for aYOS (0 without
    // a match).
    double MaxMatchedPercent(Currency aPay, double aYOS) const;

    Currency DollarContribValue() const { return FDollarContribValue; }
    void SetDollarContribValue(Currency aValue) { FDollarContribValue = aValue; }
    TEmployerDollarContribFreq DollarContribFreq() const { return FDollarContribFreq; }
    // Also sets HasDollarContrib.
    void SetDollarContribFreq(TEmployerDollarContribFreq aValue);
    TEmployerTierMethod TierMethod() const { return FTierMethod; }
    void SetTierMethod(TEmployerTierMethod aValue) { FTierMethod = aValue; }
    double CustomCalcValue() const { return FCustomCalcValue; }
    void SetCustomCalcValue(double aValue) { FCustomCalcValue = aValue; }
    double Percent() const { return FPercent; }
    void SetPercent(double aValue) { FPercent = aValue; }
    bool AllowCustomValues() const { return FAllowCustomValues; }
    void SetAllowCustomValues(bool aValue) { FAllowCustomValues = aValue; }
    double ConditionalEEMin() const { return FConditionalEEMin; }
    void SetConditionalEEMin(double aValue) { FConditionalEEMin = aValue; }
    double ConditionalERContrib() const { return FConditionalERContrib; }
    void SetConditionalERContrib(double aValue) { FConditionalERContrib = aValue; }
    // The cap in force: the stored value when the plan has a Roth account
    // and the Roth model matches with pre-tax deferrals, else 0.
    double AggregateLimit() const;
    // The stored value.
    double AggregateLimitValue() const { return FAggregateLimit; }
    void SetAggregateLimit(double aValue) { FAggregateLimit = aValue; }
    bool HasDollarContrib() const { return FHasDollarContrib; }
    void SetHasDollarContrib(bool aValue) { FHasDollarContrib = aValue; }
    TDCProfitSharing* ProfitSharing() const { return FProfitSharing.get(); }
    // An active script computes the employer contribution.
    bool CustomCalcActive() const { return FCustomCalcActive; }
    void SetCustomCalcActive(bool aValue) { FCustomCalcActive = aValue; }
    TDCERDepositTiming DepositTiming() const { return FDepositTiming; }
    void SetDepositTiming(TDCERDepositTiming aValue) { FDepositTiming = aValue; }
    TDCEREditableMethods EditableMethods() const { return FEditableMethods; }
    void SetEditableMethods(TDCEREditableMethods aValue) { FEditableMethods = aValue; }
    bool MatchHasTrueUp() const { return FMatchHasTrueUp; }
    void SetMatchHasTrueUp(bool aValue) { FMatchHasTrueUp = aValue; }
    TDCPlanERSSWBContrib& SSWB() { return FSSWB; }
    const TDCPlanERSSWBContrib& SSWB() const { return FSSWB; }

private:
    bool HasConditional() const { return FConditionalEEMin > 0 && FConditionalERContrib > 0; }
    bool MatchingTierMethod() const
    {
        return FTierMethod == etmPercentMatching || FTierMethod == etmYOSPercentMatching;
    }
    // The first tier of the YOS group that applies to aYOS; -1 without tiers.
    int YOSGroupStart(double aYOS) const;
    // etmYOSPercentMatching of a salary and a deferral.
    Currency YOSPercentMatch(double aYOS, Currency aSalary, Currency aEEContrib) const;
    Currency SalaryTierContrib(Currency aPayBefore, Currency aEligible) const;
    Currency AgeTierContrib(double aAge, Currency aEligible) const;
    Currency YOSTierContrib(double aYOS, Currency aEligible) const;
    Currency SSWBContrib(const TAccumDate& aDate, Currency aAnnualSalaryLimit) const;
    bool DollarContribDue(const TAccumDate& aDate) const;
    void AddTierFor(TEmployerTierMethod aMethod, const char* aMessage, double aHigh, double aPercent);

    Currency FDollarContribValue;
    TEmployerDollarContribFreq FDollarContribFreq = edcfNone;
    TEmployerTierMethod FTierMethod = etmNone;
    double FCustomCalcValue = 0;
    double FPercent = 0;
    bool FAllowCustomValues = false;
    double FConditionalEEMin = 0;
    double FConditionalERContrib = 0;
    double FAggregateLimit = 0;
    bool FHasDollarContrib = false;
    std::unique_ptr<TDCProfitSharing> FProfitSharing;
    bool FCustomCalcActive = false;
    TDCERDepositTiming FDepositTiming = dedtWithDeposit;
    TDCEREditableMethods FEditableMethods = eecmBoth;
    bool FMatchHasTrueUp = false;
    TDCPlanERSSWBContrib FSSWB;
};
