/*
 * Works out what an employer contributes on one paycheck, and up to which percent of pay an
 * employee's own contribution is matched. CalcPaycheckContrib drives the first: it derives the pay
 * that the annual limit still leaves, then adds up the base match, wage base split, percent of
 * pay, dollar, conditional and tiered parts, and caps the sum last. GetMatchingMaxPercent drives
 * the second through MaxMatchedPercent. Both read the shared tier list in order, so it must be
 * sorted, and both ask the owning plan about its Roth part, which may be absent.
 */
#include "plans/contrib/DCERContrib.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/rules/CentRounding.h"
#include "plans/contrib/ERProfitSharing.h"
#include "plans/model/AccountTypes.h"
#include "socialsecurity/SSRules.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The part of a paycheck's pay that the annual compensation limit leaves
// after aPayBefore, the year's pay before this paycheck; not below 0.
Currency EligiblePay(Currency aPay, Currency aPayBefore, Currency aAnnualLimit)
{
    // With a limit of 100,000, pay of 5,000 after 98,000 leaves 2,000; after 101,000 the
    // difference is -1,000 and the result is 0.
    return std::max(Currency(), std::min(aPay, aAnnualLimit - aPayBefore));
}

// aAmount x aEligible / aPay when the limit cut the pay, else aAmount.
Currency Prorate(Currency aAmount, Currency aEligible, Currency aPay)
{
    // The test on aPay also keeps the division below from seeing zero. A match of 300 on pay of
    // 5,000, of which 2,000 is eligible, becomes 120. The result is not rounded to cents here.
    if (aEligible >= aPay || aPay <= Currency())
        return aAmount;
    return Currency(static_cast<double>(aAmount.ToExtended() * aEligible.ToExtended() / aPay.ToExtended()));
}

// A tier's High as an upper bound; a negative High has none.
bool Within(double aValue, double aHigh)
{
    // The bound is inclusive: age 40 still belongs to a tier whose High is 40.
    return aHigh < 0 || aValue <= aHigh;
}

}   // namespace

// ------------------------------------------------------ the base match

TDCERBaseMatchingContrib::TDCERBaseMatchingContrib(const IDCERContribPlan* aDCPlan)
    : FDCPlan(aDCPlan), FTiers(std::make_unique<TContribTiers>())
{}

TDCERBaseMatchingContrib::~TDCERBaseMatchingContrib() = default;

bool TDCERBaseMatchingContrib::RothMatchesWithPreTax() const
{
    // A model without a plan, or whose plan has no Roth part, counts as not matched together.
    const TDCERRothMatchingContrib* roth = FDCPlan ? FDCPlan->ERRothContrib() : nullptr;
    return roth && roth->ERMatchesWithPreTaxContrib();
}

bool TDCERBaseMatchingContrib::HasERContrib() const
{
    // A Roth match combined with the pre-tax one counts as a contribution here, though HasMatch
    // below leaves it out.
    if (HasSimpleMatch() || RothMatchesWithPreTax())
        return true;
    return FCalcTiered && HasTiers();
}

bool TDCERBaseMatchingContrib::HasMatch() const
{
    return HasSimpleMatch() || (FCalcTiered && HasTiers());
}

int TDCERBaseMatchingContrib::ContribTypes() const
{
    // The result is a bit mask in which the enum ordinal is the bit position, so ectERMatching,
    // ordinal 0, gives 1. TDCERContrib::ContribTypes adds its bits to this one.
    return HasSimpleMatch() ? 1 << ectERMatching : 0;
}

void TDCERBaseMatchingContrib::SortTiersBy(bool aMaxPercentBreaksTies)
{
    // Open tiers, those with a negative High, must go last although their number is the smallest:
    // Highs of 10, -1 and 5 end up as 5, 10, -1. A plain numeric sort would put the open tier
    // first, and lookups that take the first fitting tier would stop there for any age.
    FTiers->Sort([aMaxPercentBreaksTies](const TContribTier& a, const TContribTier& b) {
        const bool aOpen = a.High() < 0;
        const bool bOpen = b.High() < 0;
        if (aOpen != bOpen)
            return bOpen;
        if (a.High() != b.High())
            return a.High() < b.High();
        return aMaxPercentBreaksTies && a.MaxPercent() < b.MaxPercent();
    });
}

void TDCERBaseMatchingContrib::SortTiers()
{
    SortTiersBy(false);
}

void TDCERBaseMatchingContrib::Assign(const TDCERBaseMatchingContrib& aItem)
{
    if (&aItem == this)
        return;
    // The tiers are copied into this object's own list. FDCPlan is deliberately not among the
    // copied fields, so the model goes on answering for the plan it was created with.
    FTiers->Assign(*aItem.FTiers);
    FMatchPercent = aItem.FMatchPercent;
    FMatchMaxPercent = aItem.FMatchMaxPercent;
    FMatchMaxDollar = aItem.FMatchMaxDollar;
    FCalcTiered = aItem.FCalcTiered;
}

void TDCERBaseMatchingContrib::ClearTiers()
{
    FTiers->Clear();
}

void TDCERBaseMatchingContrib::AddPercentMatchingTier(double aPercent, double aMatching)
{
    // Both values are stored as fractions, not percents, because TieredMatch multiplies them by
    // pay directly: 0.03 and 0.5 mean half of the first three percent.
    FTiers->Add(aPercent, aMatching, 0);
    SortTiers();
}

void TDCERBaseMatchingContrib::AddYOSPercentMachingTier(double aPercent, double aMatching, double aMaxPercent)
{
    // The first argument lands in the tier's High, which YOSGroupStart compares with years of
    // service, so it is a number of years. The match rate and the cap are fractions.
    FTiers->Add(aPercent, aMatching, aMaxPercent);
    SortTiers();
}

Currency TDCERBaseMatchingContrib::TieredMatch(Currency aIncome, Currency aEEContrib, Currency aYTDIncome,
                                               Currency aAnnualIncomeLimit) const
{
    const Currency eligible = EligiblePay(aIncome, aYTDIncome, aAnnualIncomeLimit);
    if (eligible <= Currency() || aEEContrib <= Currency() || aIncome <= Currency())
        return Currency();
    // The rate is taken on the whole paycheck and the match is prorated at the end, so the
    // compensation limit does not push the employee into a higher band. Pay of 1,000 with 50
    // contributed gives 0.05. Tiers of 0.03 at 1.0 and 0.05 at 0.5 then give 30 + 10 = 40, or 20
    // if half the pay is eligible.
    const double rate = aEEContrib / aIncome;
    Currency match;
    double lower = 0;
    for (const TContribTier* tier : *FTiers)
    {
        const double band = std::min(tier->High(), rate) - lower;
        if (band <= 0)
            break;
        // Each band is rounded to cents on its own, so the sum can differ by a cent from rounding
        // once at the end.
        match += CentRounding::RoundToCents(static_cast<long double>(tier->Percent()) * band * aIncome.ToExtended());
        lower = tier->High();
        if (rate <= lower)
            break;
    }
    return Prorate(match, eligible, aIncome);
}

Currency TDCERBaseMatchingContrib::Contribution(double /*aYOS*/, Currency aIncome, Currency aYTDIncome,
                                                Currency aEEContrib, Currency aAnnualIncomeLimit) const
{
    const Currency eligible = EligiblePay(aIncome, aYTDIncome, aAnnualIncomeLimit);
    if (eligible <= Currency())
        return Currency();
    Currency match;
    if (aEEContrib > Currency() && FMatchPercent > 0)
    {
        // FMatchPercent and FMatchMaxPercent are percents, unlike the tier values. A 50 percent
        // match up to 6 percent of pay, on pay of 2,000 with 200 contributed, is the smaller of
        // 100 and 60.
        long double m = aEEContrib.ToExtended() * FMatchPercent / 100.0L;
        if (FMatchMaxPercent > 0)
            m = std::min(m, FMatchPercent / 100.0L * FMatchMaxPercent / 100.0L * aIncome.ToExtended());
        match = CentRounding::RoundToCents(m);
        // A cap of 0 means no cap. The dollar cap applies to the full paycheck's match and
        // proration follows, so a cap of 50 on a half-eligible paycheck yields 25.
        if (FMatchMaxDollar > 0)
            match = std::min(match, Currency(FMatchMaxDollar));
        match = Prorate(match, eligible, aIncome);
    }
    // TieredMatch applies the annual limit itself, so its result is added after the proration
    // above; prorating the sum would cut it twice.
    if (FCalcTiered)
        match += TieredMatch(aIncome, aEEContrib, aYTDIncome, aAnnualIncomeLimit);
    return match;
}

double TDCERBaseMatchingContrib::BaseMatchMaxPercent(Currency aPay) const
{
    // The dollar cap becomes a percent only when there is pay to divide by; otherwise the percent
    // cap stands alone.
    if (FMatchMaxDollar > 0 && aPay > Currency())
        return std::min(FMatchMaxPercent, FMatchMaxDollar / aPay.ToDouble() * 100);
    return FMatchMaxPercent;
}

// ------------------------------------------------------------ the Roth match

const TFields<TDCERRothMatchingContrib>& TDCERRothMatchingContrib::Fields()
{
    using F = TFieldRow<TDCERRothMatchingContrib>;
    using R = TDCERRothMatchingContrib;
    static const TFields<TDCERRothMatchingContrib> fields{
        F{u"MatchPercent"_s, &R::MatchPercent, &R::SetMatchPercent, u"Roth Match"_s, u"0.####"_s},
        F{u"MatchMaxPercent"_s, &R::MatchMaxPercent, &R::SetMatchMaxPercent, u"Up to Percent of Pay"_s, u"0.####"_s},
        F{u"MatchMaxDollar"_s, &R::MatchMaxDollar, &R::SetMatchMaxDollar, u"Maximum per Paycheck"_s, u"$,0.00"_s},
        F{u"CalcTiered"_s, &R::CalcTiered, &R::SetCalcTiered, u"Tiered Matching"_s},
        F{u"ERMatchesWithPreTaxContrib"_s, &R::ERMatchesWithPreTaxContrib, &R::SetERMatchesWithPreTaxContrib,
          u"Matched with Pre-Tax Contributions"_s},
    };
    return fields;
}

bool TDCERRothMatchingContrib::HasERContrib() const
{
    // The match counts only in a plan that supports Roth contributions, whatever figures are left
    // in the fields.
    return DCPlan() && DCPlan()->SupportsRoth() && TDCERBaseMatchingContrib::HasERContrib();
}

bool TDCERRothMatchingContrib::HasMatch() const
{
    return FERMatchesWithPreTaxContrib || TDCERBaseMatchingContrib::HasMatch();
}

void TDCERRothMatchingContrib::Assign(const TDCERRothMatchingContrib& aItem)
{
    TDCERBaseMatchingContrib::Assign(aItem);
    FERMatchesWithPreTaxContrib = aItem.FERMatchesWithPreTaxContrib;
}

// ------------------------------------------------------- small records

const TFields<TDCPlanERSSWBContrib>& TDCPlanERSSWBContrib::Fields()
{
    using F = TFieldRow<TDCPlanERSSWBContrib>;
    using S = TDCPlanERSSWBContrib;
    static const TFields<TDCPlanERSSWBContrib> fields{
        F{u"Active"_s, &S::Active, u"Split at the Wage Base"_s},
        F{u"PercentBelow"_s, &S::PercentBelow, u"Percent below the SSWB"_s, u"0.####"_s},
        F{u"PercentAbove"_s, &S::PercentAbove, u"Percent above the SSWB"_s, u"0.####"_s},
    };
    return fields;
}

const TFields<TDC_ESOPPlan>& TDC_ESOPPlan::Fields()
{
    using F = TFieldRow<TDC_ESOPPlan>;
    using E = TDC_ESOPPlan;
    static const TFields<TDC_ESOPPlan> fields{
        F{u"Active"_s, &E::Active},
        F{u"ContribValue"_s, &E::ContribValue},
        F{u"HasLoan"_s, &E::HasLoan},
        F{u"NewContribValue"_s, &E::NewContribValue},
        F{u"ContribChangeYear"_s, &E::ContribChangeYear},
    };
    return fields;
}

// ---------------------------------------------------------- the model

TDCERContrib::TDCERContrib(const IDCERContribPlan* aDCPlan)
    : TDCERBaseMatchingContrib(aDCPlan), FProfitSharing(std::make_unique<TDCProfitSharing>())
{
    // CalcPaycheckContrib chooses the tier calculation from FTierMethod. With the base class's own
    // switch on as well, etmPercentMatching tiers would be counted twice, once in Contribution and
    // once in the switch there.
    SetCalcTiered(false);
}

TDCERContrib::~TDCERContrib() = default;

const TFields<TDCERContrib>& TDCERContrib::Fields()
{
    using F = TFieldRow<TDCERContrib>;
    using C = TDCERContrib;
    // Writing DollarContribFreq also sets HasDollarContrib through its setter, so the order in
    // which those two rows are written matters. AggregateLimit is bound to AggregateLimitValue,
    // not to AggregateLimit(), whose answer depends on the plan's Roth setup.
    static const TFields<TDCERContrib> fields{
        F{u"Percent"_s, &C::Percent, &C::SetPercent, u"Percent of Pay"_s, u"0.####"_s},
        F{u"MatchPercent"_s, &C::MatchPercent, &C::SetMatchPercent, u"Match"_s, u"0.####"_s},
        F{u"MatchMaxPercent"_s, &C::MatchMaxPercent, &C::SetMatchMaxPercent, u"Up to Percent of Pay"_s, u"0.####"_s},
        F{u"MatchMaxDollar"_s, &C::MatchMaxDollar, &C::SetMatchMaxDollar, u"Maximum per Paycheck"_s, u"$,0.00"_s},
        F{u"MatchHasTrueUp"_s, &C::MatchHasTrueUp, &C::SetMatchHasTrueUp, u"Year-End True-Up"_s},
        F{u"DollarContribValue"_s, &C::DollarContribValue, &C::SetDollarContribValue, u"Dollar Contribution"_s,
          u"$,0.00"_s},
        F{u"DollarContribFreq"_s, &C::DollarContribFreq, &C::SetDollarContribFreq, EmployerDollarContribFreqNames(),
          u"Dollar Contribution Frequency"_s},
        F{u"HasDollarContrib"_s, &C::HasDollarContrib, &C::SetHasDollarContrib, u"Dollar Contribution"_s},
        F{u"ConditionalEEMin"_s, &C::ConditionalEEMin, &C::SetConditionalEEMin, u"Employee Contributes at Least"_s,
          u"0.####"_s},
        F{u"ConditionalERContrib"_s, &C::ConditionalERContrib, &C::SetConditionalERContrib,
          u"Conditional Contribution"_s, u"0.####"_s},
        F{u"TierMethod"_s, &C::TierMethod, &C::SetTierMethod, EmployerTierMethodNames(), u"Tiers"_s},
        F{u"AggregateLimit"_s, &C::AggregateLimitValue, &C::SetAggregateLimit, u"Aggregate Limit"_s, u"0.####"_s},
        F{u"DepositTiming"_s, &C::DepositTiming, &C::SetDepositTiming, DCERDepositTimingNames(), u"Employer Deposit"_s},
        F{u"EditableMethods"_s, &C::EditableMethods, &C::SetEditableMethods, DCEREditableMethodsNames(),
          u"Editable Methods"_s},
        F{u"AllowCustomValues"_s, &C::AllowCustomValues, &C::SetAllowCustomValues, u"Agent Enters the Values"_s},
        F{u"CustomCalcValue"_s, &C::CustomCalcValue, &C::SetCustomCalcValue}.NotStored(),
    };
    return fields;
}

bool TDCERContrib::HasERContrib() const
{
    // Dollar contributions and profit sharing are not considered here; ContribTypes reports them.
    return TDCERBaseMatchingContrib::HasERContrib() || (FTierMethod != etmNone && HasTiers()) || HasConditional() ||
           FPercent > 0 || FCustomCalcActive;
}

bool TDCERContrib::HasMatch() const
{
    // Calls the base HasERContrib rather than the base HasMatch so that a Roth match combined with
    // the pre-tax one counts.
    return TDCERBaseMatchingContrib::HasERContrib() || (HasTiers() && MatchingTierMethod()) || HasConditional() ||
           FCustomCalcActive;
}

int TDCERContrib::ContribTypes() const
{
    // A model with just a percent of pay and a dollar contribution gives 2 + 8 = 10.
    int types = TDCERBaseMatchingContrib::ContribTypes();
    if (FPercent > 0)
        types |= 1 << ectPercentOfSalary;
    if (FProfitSharing->HasContrib())
        types |= 1 << ectProfitSharing;
    if (FDollarContribFreq != edcfNone && FDollarContribValue > Currency())
        types |= 1 << ectDollar;
    if (HasConditional())
        types |= 1 << ectConditionalContrib;
    if (HasTiers() && MatchingTierMethod())
        types |= 1 << ectTieredMatching;
    return types;
}

void TDCERContrib::SortTiers()
{
    // With etmYOSPercentMatching several tiers share one High and form a group. YOSPercentMatch
    // climbs a group by MaxPercent, so ties must be ordered by it.
    SortTiersBy(FTierMethod == etmYOSPercentMatching);
}

void TDCERContrib::Assign(const TDCERContrib& aItem)
{
    if (&aItem == this)
        return;
    TDCERBaseMatchingContrib::Assign(aItem);
    FDollarContribValue = aItem.FDollarContribValue;
    FDollarContribFreq = aItem.FDollarContribFreq;
    FTierMethod = aItem.FTierMethod;
    FCustomCalcValue = aItem.FCustomCalcValue;
    FPercent = aItem.FPercent;
    FAllowCustomValues = aItem.FAllowCustomValues;
    FConditionalEEMin = aItem.FConditionalEEMin;
    FConditionalERContrib = aItem.FConditionalERContrib;
    FAggregateLimit = aItem.FAggregateLimit;
    FHasDollarContrib = aItem.FHasDollarContrib;
    FProfitSharing->Assign(*aItem.FProfitSharing);
    FCustomCalcActive = aItem.FCustomCalcActive;
    FDepositTiming = aItem.FDepositTiming;
    FEditableMethods = aItem.FEditableMethods;
    FMatchHasTrueUp = aItem.FMatchHasTrueUp;
    FSSWB.Assign(aItem.FSSWB);
}

void TDCERContrib::SetDollarContribFreq(TEmployerDollarContribFreq aValue)
{
    FDollarContribFreq = aValue;
    // Keeps the flag that CalcPaycheckContrib tests in step with the frequency that ContribTypes
    // tests.
    FHasDollarContrib = aValue != edcfNone;
}

void TDCERContrib::AddTierFor(TEmployerTierMethod aMethod, const char* aMessage, double aHigh, double aPercent)
{
    // Throws before anything is added, so FTierMethod has to be set first. The percent arrives as
    // 5 and is stored as 0.05, while the matching adders take fractions. SortTiers is not called
    // here, and the calculations walk the list in order.
    if (FTierMethod != aMethod)
        throw ERetirePlanException(QString::fromLatin1(aMessage));
    Tiers()->Add(aHigh, aPercent / 100, 0);
}

void TDCERContrib::AddSalaryTier(Currency aSalary, double aPercent)
{
    AddTierFor(etmSalary, "Can not assign to DC salary tier", aSalary.ToDouble(), aPercent);
}

void TDCERContrib::AddAgeTier(double aAge, double aPercent)
{
    AddTierFor(etmAge, "Can not assign to DC age tier", aAge, aPercent);
}

void TDCERContrib::AddYOSTier(double aYOS, double aPercent)
{
    AddTierFor(etmYOS, "Can not assign to DC YOS tier", aYOS, aPercent);
}

double TDCERContrib::MaxYOSRequired() const
{
    if (FTierMethod == etmYOS || FTierMethod == etmYOSPercentMatching)
        return Tiers()->PenultimateYOSRequired();
    return 0;
}

double TDCERContrib::AggregateLimit() const
{
    // The limit applies only when the plan has a Roth account and matches it together with pre-tax
    // money; otherwise 0 stands for no limit.
    if (DCPlan() && DCPlan()->HasRothAct() && RothMatchesWithPreTax())
        return FAggregateLimit;
    return 0;
}

int TDCERContrib::YOSGroupStart(double aYOS) const
{
    // With Highs of 5, 5, 10, 10, seven years start at index 2, and twelve years fall through to
    // the last group and step back to index 2 as well. An open last group is reached by that same
    // fallback. An empty list would give -1, so callers test HasTiers first.
    const TContribTiers& tiers = *Tiers();
    for (int i = 0; i < tiers.Count(); ++i)
        if (tiers[i]->High() >= aYOS)
            return i;
    // Beyond every group: the last group, from its first tier.
    int start = tiers.Count() - 1;
    while (start > 0 && DoubleValuesSame(tiers[start - 1]->High(), tiers[start]->High()))
        --start;
    return start;
}

Currency TDCERContrib::YOSPercentMatch(double aYOS, Currency aSalary, Currency aEEContrib) const
{
    if (aSalary <= Currency() || aEEContrib <= Currency() || !HasTiers())
        return Currency();
    // Pay of 2,000 with 100 contributed gives a rate of 0.05. In a group of 0.03 at 1.0 and 0.06
    // at 0.5, the first tier adds 60 and the second 0.02 x 0.5 x 2,000 = 20, for 80.
    const double rate = RoundMoney(aEEContrib / aSalary * 100) / 100;   // 4 decimals
    const TContribTiers& tiers = *Tiers();
    const int start = YOSGroupStart(aYOS);
    const double groupHigh = tiers[start]->High();
    Currency total;
    double lower = 0;
    for (int i = start; i < tiers.Count() && DoubleValuesSame(tiers[i]->High(), groupHigh); ++i)
    {
        const TContribTier* tier = tiers[i];
        const double band = std::min(rate, tier->MaxPercent()) - lower;
        if (band > 0)
            total = Currency(static_cast<double>(total.ToExtended() + band * static_cast<long double>(tier->Percent()) *
                                                                          aSalary.ToExtended()));
        if (rate <= tier->MaxPercent())
            break;
        lower = tier->MaxPercent();
    }
    return total;
}

Currency TDCERContrib::SalaryTierContrib(Currency aPayBefore, Currency aEligible) const
{
    // Taking the difference of two running figures makes paychecks add up over the year: 10,000
    // and then 5,000 give f(10,000) - f(0) plus f(15,000) - f(10,000), which is f(15,000) - f(0).
    return CumulativeBandContrib(*Tiers(), aPayBefore + aEligible, 1.0L) -
           CumulativeBandContrib(*Tiers(), aPayBefore, 1.0L);
}

Currency TDCERContrib::AgeTierContrib(double aAge, Currency aEligible) const
{
    // The first tier that reaches the age wins, which relies on ascending Highs. Tiers up to 30 at
    // 0.03 and up to 45 at 0.05 give age 40 with 2,000 eligible 100; age 50 gets nothing.
    for (const TContribTier* tier : *Tiers())
        if (Within(aAge, tier->High()))
            return Currency(static_cast<double>(tier->Percent() * aEligible.ToExtended()));
    return Currency();
}

Currency TDCERContrib::YOSTierContrib(double aYOS, Currency aEligible) const
{
    double lower = 0;
    for (const TContribTier* tier : *Tiers())
    {
        // A year count equal to a bound belongs to the lower tier. Past the last bounded tier the
        // result is 0, whereas YOSGroupStart falls back to the last group.
        if (lower <= aYOS && Within(aYOS, tier->High()))
            return Currency(static_cast<double>(tier->Percent() * aEligible.ToExtended()));
        lower = tier->High();
    }
    return Currency();
}

Currency TDCERContrib::SSWBContrib(const TAccumDate& aDate, Currency aAnnualSalaryLimit) const
{
    // Applies the annual limit itself and splits the paycheck at the wage base. With an assumed
    // base of 100,000 and a limit of 200,000, pay of 5,000 after 98,000 puts 2,000 below and 3,000
    // above; at 5 and 8 percent that is 100 + 240 = 340.
    const Currency before = aDate.YTDSalary - aDate.Salary;
    if (before >= aAnnualSalaryLimit)
        return Currency();
    const Currency wageBase = GetSSILForYear(aDate.Year);
    Currency contrib;
    if (before < wageBase)
    {
        const Currency pay = std::min({aDate.YTDSalary, aAnnualSalaryLimit, wageBase}) - before;
        const Currency below = CentRounding::RoundToCents(pay.ToExtended() * FSSWB.PercentBelow / 100.0L);
        if (below > Currency())
            contrib += below;
    }
    if (wageBase < aDate.YTDSalary)
    {
        const Currency pay = std::min(aDate.YTDSalary, aAnnualSalaryLimit) - std::max(wageBase, before);
        const Currency above = CentRounding::RoundToCents(pay.ToExtended() * FSSWB.PercentAbove / 100.0L);
        // When the annual limit lies under the wage base, the pay above it comes out negative;
        // this test keeps it from reducing the part below.
        if (above > Currency())
            contrib += above;
    }
    return contrib;
}

bool TDCERContrib::DollarContribDue(const TAccumDate& aDate) const
{
    // A paycheck is the last of its period when the next one falls in another period. The year is
    // compared too, since a next check in the same month or quarter of a later year would
    // otherwise look like the same period.
    switch (FDollarContribFreq)
    {
    case edcfAllChecks: return true;
    case edcfLastOfMonth: return aDate.NextYear != aDate.Year || aDate.NextMonth != aDate.Month;
    case edcfLastOfQuarter: return aDate.NextYear != aDate.Year || aDate.NextQuarter != aDate.Quarter;
    case edcfLastOfYear: return aDate.NextYear != aDate.Year;
    default: return false;
    }
}

Currency TDCERContrib::CalcPaycheckContrib(const TAccumDate& aDate, Currency aAnnualSalaryLimit,
                                           Currency aOutsideERContrib, Currency aEEContrib)
{
    // The record's year-to-date pay includes this paycheck; the limit
    // applies to the pay before it plus this one.
    const Currency before = aDate.YTDSalary - aDate.Salary;
    const Currency eligible = EligiblePay(aDate.Salary, before, aAnnualSalaryLimit);
    FCustomCalcValue = 0;
    // Gets the full salary and the pay before it, not the eligible part, because Contribution does
    // its own proration.
    Currency total = Contribution(aDate.YOS, aDate.Salary, before, aEEContrib, aAnnualSalaryLimit);
    if (FSSWB.Active)
        total += SSWBContrib(aDate, aAnnualSalaryLimit);
    if (FPercent > 0 && eligible > Currency())
        total += CentRounding::RoundToCents(FPercent / 100.0L * eligible.ToExtended());
    // Paid in full when due, even if the annual limit leaves no eligible pay.
    if (FHasDollarContrib && DollarContribDue(aDate))
        total += FDollarContribValue;
    // The 0.001 allows a tenth of a percentage point of shortfall: 59 on eligible pay of 2,000 is
    // 0.0295 and still meets a minimum of 3 percent.
    if (aEEContrib > Currency() && HasConditional() && eligible > Currency() &&
        aEEContrib / eligible + 0.001 >= FConditionalEEMin / 100)
        total += CentRounding::RoundToCents(FConditionalERContrib / 100.0L * eligible.ToExtended());
    if (eligible > Currency() && HasTiers())
    {
        switch (FTierMethod)
        {
        case etmSalary: total += SalaryTierContrib(before, eligible); break;
        case etmAge: total += AgeTierContrib(aDate.Age, eligible); break;
        case etmYOS: total += YOSTierContrib(aDate.YOS, eligible); break;
        case etmPercentMatching:
            if (aEEContrib > Currency())
                total += TieredMatch(aDate.Salary, aEEContrib, before, aAnnualSalaryLimit);
            break;
        case etmYOSPercentMatching:
            // YOSPercentMatch works on the whole salary, so the limit is applied here; TieredMatch
            // above has already applied it.
            if (aEEContrib > Currency())
                total += Prorate(YOSPercentMatch(aDate.YOS, aDate.Salary, aEEContrib), eligible, aDate.Salary);
            break;
        default:
            // Reached when tiers exist while the method is etmNone or outside the enum, so a model
            // that drops its tier method must clear its tiers as well.
            throw Exception(u"Unable to access contribution model: "_s + EmployerTierMethodNames().Text(FTierMethod));
        }
        // The age and years-of-service amounts arrive unrounded, so the sum is brought to cents
        // here.
        total = CentRounding::RoundToCents(total.ToExtended());
    }
    // Added before the aggregate limit so that the cap covers it too. The cap is a percent of the
    // full salary, not of the eligible part: 4 percent of 2,000 holds the total to 80.
    total += aOutsideERContrib;
    // The limit's own value first: without one the plan is not asked about
    // its Roth part for every paycheck.
    if (FAggregateLimit > 0 && AggregateLimit() > 0)
        total = std::min(total, CentRounding::RoundToCents(FAggregateLimit / 100.0L * aDate.Salary.ToExtended()));
    return total;
}

double TDCERContrib::MaxMatchedPercent(Currency aPay, double aYOS) const
{
    // Needed because the last line returns the base cap unconditionally, and a cap can be set
    // while nothing is matched.
    if (!HasMatch())
        return 0;
    double percent = 0;
    if (HasTiers() && FTierMethod == etmPercentMatching)
        percent = Tiers()->Last()->High() * 100;
    else if (HasTiers() && FTierMethod == etmYOSPercentMatching)
    {
        // The deferral rate up to which the group of these years of
        // service matches at all.
        const TContribTiers& tiers = *Tiers();
        // Tiers with a zero match rate are passed over: a group of 0.03 at 1.0 and 0.06 at 0 gives
        // 3, not 6. Tier values are fractions and are scaled by 100 to compare with
        // FConditionalEEMin, already a percent.
        const int start = YOSGroupStart(aYOS);
        for (int i = start; i < tiers.Count() && DoubleValuesSame(tiers[i]->High(), tiers[start]->High()); ++i)
            if (tiers[i]->Percent() > 0)
                percent = std::max(percent, tiers[i]->MaxPercent() * 100);
    }
    if (HasConditional())
        percent = std::max(percent, FConditionalEEMin);
    return std::max(percent, BaseMatchMaxPercent(aPay));
}

void TDCERContrib::GetMatchingMaxPercent(Currency aPaycheckIncome, double aYOS, double& aCombinedPercent,
                                         double& aPreTaxPercent, double& aRothPercent) const
{
    aCombinedPercent = 0;
    aPreTaxPercent = 0;
    aRothPercent = 0;
    // The caller gets either a combined percent or a separate pair. The outputs not used stay at
    // the 0 set above, as does the Roth percent when there is no plan or Roth part.
    if (RothMatchesWithPreTax())
    {
        aCombinedPercent = MaxMatchedPercent(aPaycheckIncome, aYOS);
        return;
    }
    aPreTaxPercent = MaxMatchedPercent(aPaycheckIncome, aYOS);
    if (const TDCERRothMatchingContrib* roth = DCPlan() ? DCPlan()->ERRothContrib() : nullptr)
        aRothPercent = roth->BaseMatchMaxPercent(aPaycheckIncome);
}
