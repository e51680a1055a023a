/*
 * Works out what an employee pays into a plan from one paycheck, as a percent or as money.
 * TEEContrib holds the chosen method and hands the lookup to its tier lists: single-bound tiers
 * for ages, dates, service years and pay bands, or pay bands nested under service-year tiers.
 * PreTaxDollarContrib computes the banded methods directly and turns the other methods' percent
 * into money through PreTaxPercentContrib; TotalContribution adds the after-tax part. Both lists
 * point to the TEEContrib's one configuration, so a change of CapLastYear reaches them together.
 * Lookups take the first or last match in list order, so that order decides the result.
 */
#include "plans/contrib/EEContrib.h"

#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/rules/CentRounding.h"
#include "plans/contrib/ContribTiers.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

bool CapsLastTier(const TEEContribTierConfig* aConfig)
{
    return aConfig && aConfig->CapLastYear();
}

// The identifier of a method for messages ("ptmContribAge"); the ordinal
// for a value the names do not list.
QString MethodName(TDBPreTaxContribMethod aMethod)
{
    if (const TEnumName* name = DBPreTaxContribMethodNames().Find(aMethod))
        return name->Identifier;
    return QString::number(static_cast<int>(aMethod));
}

}   // namespace

// ---------------------------------------------------------------- config

const TFields<TEEContribTierConfig>& TEEContribTierConfig::Fields()
{
    using F = TFieldRow<TEEContribTierConfig>;
    using C = TEEContribTierConfig;
    static const TFields<TEEContribTierConfig> fields{
        F{u"CapLastYear"_s, &C::CapLastYear, &C::SetCapLastYear, u"No Contribution Beyond Last Tier"_s},
    };
    return fields;
}

// ------------------------------------------------------------------ tier

const TFields<TEEContribTierItem>& TEEContribTierItem::Fields()
{
    using F = TFieldRow<TEEContribTierItem>;
    using I = TEEContribTierItem;
    static const TFields<TEEContribTierItem> fields{
        F{u"High"_s, &I::High, nullptr, u"Up To"_s},
        F{u"Percent"_s, &I::Percent, nullptr, u"Percent"_s, u"0.####"_s},
    };
    return fields;
}

// Changes High in place without re-sorting. For an item already in a list this can break the
// ascending order the lookups need; TEEContribTierItems::Add is what restores it.
void TEEContribTierItem::Assign(const TEEContribTierItem& aItem)
{
    FHigh = aItem.FHigh;
    FPercent = aItem.FPercent;
}

// ----------------------------------------------------------- tier lists

TEEContribTierItem* TEEContribTierItems::Add(double aHigh, double aPercent)
{
    auto* item = new TEEContribTierItem(aHigh, aPercent);
    TObjectList::Add(item);
    // Ascending by High, the open bounds (negative) after every other.
    Sort([](const TEEContribTierItem& a, const TEEContribTierItem& b) {
        const bool aOpen = a.High() < 0;
        const bool bOpen = b.High() < 0;
        // With just one open bound, a goes first exactly when b is the open one. Bounds 50000, -1,
        // 20000 end up as 20000, 50000, -1; in plain numeric order -1 would come first and
        // GetTieredIncomePercentContrib would give its percent to every income from 0 up.
        if (aOpen != bOpen)
            return bOpen;
        return a.High() < b.High();
    });
    return item;
}

void TEEContribTierItems::Assign(const TEEContribTierItems& aItems)
{
    // Clear below would empty the source too if a list were assigned to itself.
    if (&aItems == this)
        return;
    Clear();
    for (const TEEContribTierItem* item : aItems)
        Add(item->High(), item->Percent());
}

double TEEContribTierItems::Beyond() const
{
    // The empty check also protects Last(). With tiers 30 at 2 % and 40 at 4 %, an age of 45 gets
    // 4 %, or 0 with CapLastYear.
    if (CapsLastTier(FConfig) || IsEmpty())
        return 0;
    return Last()->Percent();
}

double TEEContribTierItems::GetEmploymentAgePercentContrib(double aEmploymentAge) const
{
    // The bound is exclusive: with High 30, an age of 29.9 gets this tier and 30 the next. A
    // negative High matches no real age, so such a tier takes effect only through Beyond.
    for (const TEEContribTierItem* item : *this)
        if (aEmploymentAge < item->High())
            return item->Percent();
    return Beyond();
}

double TEEContribTierItems::GetContribAgePercentContrib(double aAge) const
{
    return GetEmploymentAgePercentContrib(aAge);
}

double TEEContribTierItems::GetYOSPercentContrib(double aYOS) const
{
    // Unlike the age lookup, the bound is inclusive: with High 5, exactly 5 years still gets this
    // tier and 5.1 years the next.
    for (const TEEContribTierItem* item : *this)
        if (aYOS <= item->High())
            return item->Percent();
    return Beyond();
}

double TEEContribTierItems::GetEmploymentDatePercentContrib(TDateTime aDOE) const
{
    // High holds the date as a number, so the inclusive service-year comparison serves for dates
    // as well: someone hired on the High date itself still belongs to that tier.
    return GetYOSPercentContrib(aDOE);
}

double TEEContribTierItems::GetDatePercentContrib(TDateTime aDate) const
{
    // Searches from the end because the latest start that has been reached wins. With starts 100
    // at 3 % and 200 at 5 %, day 150 gives 3 %, day 200 gives 5 % and day 99 gives 0. Starts must
    // not be negative: those sort last and would win for every later date.
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems[static_cast<std::size_t>(i)]->High() <= aDate)
            return FItems[static_cast<std::size_t>(i)]->Percent();
    return 0;
}

double TEEContribTierItems::GetTieredIncomePercentContrib(Currency aYTDSalary, Currency aSalary) const
{
    const double total = (aYTDSalary + aSalary).ToDouble();
    double lower = 0;
    for (const TEEContribTierItem* item : *this)
    {
        // A negative bound is no upper bound: the band above the others.
        if (lower <= total && (item->High() < 0 || total <= item->High()))
            return item->Percent();
        lower = item->High();
    }
    return Beyond();
}

Currency TEEContribTierItems::GetTieredIncomeContrib(Currency aYTDSalary, Currency aSalary) const
{
    // The paycheck's share is the year's band total with it minus the total without it, which
    // splits pay that crosses a bound. With 3 % to 20000 and 5 % above, year's pay 21000 and
    // paycheck 2000 give 650 - 570 = 80, that is 1000 at 3 % and 1000 at 5 %. When the paycheck is
    // all of the year's pay there is nothing to subtract.
    if (aSalary < aYTDSalary)
        return CumulativeBandContrib(*this, aYTDSalary, 0.01L) -
               CumulativeBandContrib(*this, aYTDSalary - aSalary, 0.01L);
    return CumulativeBandContrib(*this, aYTDSalary, 0.01L);
}

Currency TEEContribTierItems::GetMTDSalaryContrib(Currency aMTDSalary, Currency aSalary) const
{
    // The same subtraction applies, so aMTDSalary must already include aSalary, and the bands'
    // bounds are then read as monthly amounts.
    return GetTieredIncomeContrib(aMTDSalary, aSalary);
}

// ------------------------------------------------------ years of service

TEEContribYOSIncomeTier::TEEContribYOSIncomeTier(TEEContribTierConfig* aConfig, int aMaxYOS)
    : FTiers(std::make_unique<TEEContribTierItems>(aConfig)), FMaxYOS(aMaxYOS)
{}

const TFields<TEEContribYOSIncomeTier>& TEEContribYOSIncomeTier::Fields()
{
    using F = TFieldRow<TEEContribYOSIncomeTier>;
    static const TFields<TEEContribYOSIncomeTier> fields{
        F{u"MaxYOS"_s, &TEEContribYOSIncomeTier::MaxYOS, nullptr, u"Years of Service"_s},
    };
    return fields;
}

void TEEContribYOSIncomeTier::Assign(const TEEContribYOSIncomeTier& aItem)
{
    // Sets MaxYOS without looking at the other tiers of a list, so it can create a duplicate or
    // break the ascending order. The bands keep this tier's own configuration.
    FMaxYOS = aItem.FMaxYOS;
    FTiers->Assign(*aItem.FTiers);
}

TEEContribYOSIncomeTier* TEEContribYOSIncomeTiers::Add(int aMaxYOS)
{
    // Returning the existing tier keeps a second Add of the same years from making a duplicate
    // that lookups would never reach. New tiers are appended unsorted: after adding 10 and then 5,
    // someone with 3 years would get the tier for 10.
    if (TEEContribYOSIncomeTier* tier = ByExactYOS(aMaxYOS))
        return tier;
    auto* tier = new TEEContribYOSIncomeTier(FConfig, aMaxYOS);
    TObjectList::Add(tier);
    return tier;
}

TEEContribYOSIncomeTier* TEEContribYOSIncomeTiers::ByExactYOS(int aMaxYOS) const
{
    for (TEEContribYOSIncomeTier* tier : *this)
        if (tier->MaxYOS() == aMaxYOS)
            return tier;
    return nullptr;
}

TEEContribYOSIncomeTier* TEEContribYOSIncomeTiers::ByYOS(int aYOS) const
{
    const int index = IndexByYOS(aYOS);
    return index < 0 ? nullptr : Items(index);
}

int TEEContribYOSIncomeTiers::IndexByYOS(double aYOS) const
{
    // With tiers 5 and 10, 7 years gives index 1; 12 years also gives 1, or -1 with CapLastYear.
    // The argument may be fractional: 5.9 gives index 1, whereas ByYOS takes whole years and would
    // see 5, index 0.
    for (int i = 0; i < Count(); ++i)
        if (aYOS <= FItems[static_cast<std::size_t>(i)]->MaxYOS())
            return i;
    if (IsEmpty() || CapsLastTier(FConfig))
        return -1;
    return Count() - 1;
}

Currency TEEContribYOSIncomeTiers::GetTieredYOSIncomeContrib(int aYOS, Currency aYTDSalary, Currency aSalary) const
{
    const TEEContribYOSIncomeTier* tier = ByYOS(aYOS);
    return tier ? tier->Tiers()->GetTieredIncomeContrib(aYTDSalary, aSalary) : Currency();
}

double TEEContribYOSIncomeTiers::GetTieredYOSIncomePercentContrib(int aYOS, Currency aYTDSalary, Currency aSalary) const
{
    const TEEContribYOSIncomeTier* tier = ByYOS(aYOS);
    return tier ? tier->Tiers()->GetTieredIncomePercentContrib(aYTDSalary, aSalary) : 0;
}

void TEEContribYOSIncomeTiers::Assign(const TEEContribYOSIncomeTiers& aItems)
{
    if (&aItems == this)
        return;
    Clear();
    // The configuration may be shared with other lists, and within a TEEContrib this also changes
    // the cap of TieredContribs.
    if (FConfig && aItems.FConfig)
        FConfig->SetCapLastYear(aItems.FConfig->CapLastYear());
    // Add may return a tier made earlier in this loop; the inner Assign replaces its bands, so of
    // two source tiers with equal MaxYOS the later one's bands remain.
    for (const TEEContribYOSIncomeTier* tier : aItems)
        Add(tier->MaxYOS())->Tiers()->Assign(*tier->Tiers());
}

// ------------------------------------------------------------ the model

TEEContrib::TEEContrib()
    : FConfig(std::make_unique<TEEContribTierConfig>()),
      FYOSIncomeTiers(std::make_unique<TEEContribYOSIncomeTiers>(FConfig.get())),
      FTieredContribs(std::make_unique<TEEContribTierItems>(FConfig.get())),
      FSkipPaycheckDepSchedule(std::make_unique<TIntegerList>())
{}

// Defined here because the header only forward-declares TIntegerList, and deleting it through
// unique_ptr needs the full type. Members are destroyed in reverse order of declaration, so
// FConfig outlives both lists that point to it.
TEEContrib::~TEEContrib() = default;

const TFields<TEEContrib>& TEEContrib::Fields()
{
    using F = TFieldRow<TEEContrib>;
    using E = TEEContrib;
    // The last three rows are derived from PreTaxMethod, so they have no setter and are marked as
    // not stored. The tier lists and the skip schedule have no row here; Assign copies them.
    static const TFields<TEEContrib> fields{
        F{u"PreTaxMethod"_s, &E::PreTaxMethod, &E::SetPreTaxMethod, DBPreTaxContribMethodNames(),
          u"Pre-Tax Contribution"_s},
        F{u"PreTaxPercent"_s, &E::PreTaxPercent, &E::SetPreTaxPercent, u"Pre-Tax Percent"_s, u"0.####"_s},
        F{u"DollarOffset"_s, &E::DollarOffset, &E::SetDollarOffset, u"Pay Excluded per Paycheck"_s, u"$,0.00"_s},
        F{u"RateChanges"_s, &E::RateChanges, &E::SetRateChanges, u"Dated Rate Changes"_s},
        F{u"AfterTaxPercent"_s, &E::AfterTaxPercent, &E::SetAfterTaxPercent, u"After-Tax Percent"_s, u"0.####"_s},
        F{u"DollarContrib"_s, &E::DollarContrib, &E::SetDollarContrib, u"Dollar Contribution"_s, u"$,0.00"_s},
        F{u"AddPercentContribAboveSSIL"_s, &E::AddPercentContribAboveSSIL, &E::SetAddPercentContribAboveSSIL,
          u"Additional Percent above SSIL"_s, u"0.####"_s},
        F{u"Mandatory"_s, &E::Mandatory, &E::SetMandatory, u"Mandatory"_s},
        F{u"AllowElective"_s, &E::AllowElective, &E::SetAllowElective, u"Elective Contributions"_s},
        F{u"PromptForContrib"_s, &E::PromptForContrib, &E::SetPromptForContrib, u"Prompt for Contribution"_s},
        F{u"CapLastYear"_s, &E::CapLastYear, &E::SetCapLastYear, u"No Contribution Beyond Last Tier"_s},
        F{u"RequiresDOE"_s, &E::RequiresDOE, nullptr}.NotStored(),
        F{u"PreTaxContribRequiresEmploymentAge"_s, &E::PreTaxContribRequiresEmploymentAge, nullptr}.NotStored(),
        F{u"PreTaxContribRequiresYOS"_s, &E::PreTaxContribRequiresYOS, nullptr}.NotStored(),
    };
    return fields;
}

// Copy construction and assignment are deleted, so this is the way to duplicate a model, and a new
// setting must be added here to be carried over.
void TEEContrib::Assign(const TEEContrib& aEEContrib)
{
    if (&aEEContrib == this)
        return;
    FYOSIncomeTiers->Assign(*aEEContrib.FYOSIncomeTiers);
    FTieredContribs->Assign(*aEEContrib.FTieredContribs);
    FAfterTaxPercent = aEEContrib.FAfterTaxPercent;
    FPreTaxMethod = aEEContrib.FPreTaxMethod;
    FPreTaxPercent = aEEContrib.FPreTaxPercent;
    FMandatory = aEEContrib.FMandatory;
    FAllowElective = aEEContrib.FAllowElective;
    FDollarOffset = aEEContrib.FDollarOffset;
    FRateChanges = aEEContrib.FRateChanges;
    FPromptForContrib = aEEContrib.FPromptForContrib;
    FAddPercentContribAboveSSIL = aEEContrib.FAddPercentContribAboveSSIL;
    FSkipPaycheckDepSchedule->Assign(*aEEContrib.FSkipPaycheckDepSchedule);
    FConfig->Assign(*aEEContrib.FConfig);
    // A copy is the whole definition: a dollar plan's account copy that
    // kept 0 here would contribute nothing.
    FDollarContrib = aEEContrib.FDollarContrib;
}

void TEEContrib::ClearPreTaxTiers()
{
    FTieredContribs->Clear();
}

// AfterTaxPercent is kept, so HasEEPlanContrib1 can still answer true afterwards.
void TEEContrib::Clear()
{
    FTieredContribs->Clear();
    FSkipPaycheckDepSchedule->Clear();
    FYOSIncomeTiers->Clear();
    FDollarContrib = Currency();
}

bool TEEContrib::PaycheckHasContribution(int aPaycheckInYear) const
{
    // Most plans skip no paycheck: no search for each pay date then.
    const TIntegerList& skipped = *FSkipPaycheckDepSchedule;
    return skipped.Count() == 0 || !skipped.ValueExists(aPaycheckInYear);
}

bool TEEContrib::RequiresDOE() const
{
    return FPreTaxMethod == ptmEmploymentAge || FPreTaxMethod == ptmEmploymentYOS || FPreTaxMethod == ptmEmploymentDate;
}

bool TEEContrib::HasEEPlanContrib1(TDateTime /*aDOE*/, TDateTime aContribDate) const
{
    if (FAfterTaxPercent > 0)
        return true;
    switch (FPreTaxMethod)
    {
    case ptmPercent:
        return FRateChanges ? FTieredContribs->GetDatePercentContrib(aContribDate) > 0 : FPreTaxPercent > 0;
    case ptmTierredIncome:
    case ptmEmploymentAge:
    case ptmEmploymentYOS:
    case ptmEmploymentDate:
    // Tiers count by their presence, not their percents: a list holding only 0 % tiers still
    // answers true.
    case ptmContribAge: return !FTieredContribs->IsEmpty();
    case ptmTieredYOSIncome: return !FYOSIncomeTiers->IsEmpty();
    default: return false;
    }
}

double TEEContrib::PreTaxPercentContrib(Currency aYTDSalary, Currency aSalary, TDateTime aDOE, double aDOEAge,
                                        TDateTime /*aContribDate*/, double /*aContribAge*/, double aYOS) const
{
    // An unset callback is tested first, since calling an empty std::function throws. The cast is
    // needed because the callback takes its sender as a non-const pointer.
    if (FOnGetCustomCalcTypeActive && FOnGetCustomCalcTypeActive(const_cast<TEEContrib*>(this), cpcOverrideContrib))
        throw Exception(u"cpcOverrideContrib custom calculation not implemented."_s);
    switch (FPreTaxMethod)
    {
    case ptmNone: return 0;
    case ptmPercent: return FPreTaxPercent;
    case ptmTierredIncome: return FTieredContribs->GetTieredIncomePercentContrib(aYTDSalary, aSalary);
    case ptmEmploymentAge: return FTieredContribs->GetEmploymentAgePercentContrib(aDOEAge);
    case ptmEmploymentYOS: return FTieredContribs->GetYOSPercentContrib(aYOS);
    case ptmEmploymentDate: return FTieredContribs->GetEmploymentDatePercentContrib(aDOE);
    case ptmTieredYOSIncome:
        // The percent of the band the year's pay falls in, within the tier
        // of these years of service: callers take the result as a percent.
        return FYOSIncomeTiers->GetTieredYOSIncomePercentContrib(static_cast<int>(std::trunc(aYOS)), aYTDSalary,
                                                                 aSalary);
    // Raises rather than answering 0, which a caller could not tell from a plan without
    // contributions.
    default: throw Exception(u"EE Contrib type not defined: "_s + MethodName(FPreTaxMethod));
    }
}

Currency TEEContrib::PreTaxDollarContrib(Currency aYTDSalary, Currency aSalary, TDateTime aDOE, double aDOEAge,
                                         TDateTime aContribDate, double aContribAge, double aYOS) const
{
    // Relies on the order of the enumeration: a method placed after ptmContribAge is rejected
    // here. ptmContribAge itself passes and is rejected by PreTaxPercentContrib below.
    if (FPreTaxMethod > ptmContribAge || FPreTaxMethod < ptmNone)
        throw Exception(u"Unknown value for accessing PreTaxDollarContrib: "_s + MethodName(FPreTaxMethod));
    switch (FPreTaxMethod)
    {
    case ptmNone: return Currency();
    // Banded methods return before the percent path, because one percent cannot describe a
    // paycheck that crosses a bound.
    case ptmTierredIncome: return FTieredContribs->GetTieredIncomeContrib(aYTDSalary, aSalary);
    case ptmTieredYOSIncome:
        return FYOSIncomeTiers->GetTieredYOSIncomeContrib(static_cast<int>(std::trunc(aYOS)), aYTDSalary, aSalary);
    default: break;
    }
    const double percent = PreTaxPercentContrib(aYTDSalary, aSalary, aDOE, aDOEAge, aContribDate, aContribAge, aYOS);
    Currency base = aSalary;
    // The offset applies to the flat percent only. At 6 % with an offset of 500, pay of 2000 gives
    // 1500 * 0.06 = 90; pay of 400 would leave -100, which is raised to 0 so the contribution
    // cannot turn negative.
    if (FPreTaxMethod == ptmPercent && FDollarOffset > 0)
    {
        base = aSalary - Currency(FDollarOffset);
        if (base < Currency())
            base = Currency();
    }
    return CentRounding::RoundToCents(base.ToExtended() * percent * 0.01L);
}

Currency TEEContrib::AfterTaxDollarContrib(Currency aSalary) const
{
    // Uses the full pay; DollarOffset does not reduce the after-tax part.
    return CentRounding::RoundToCents(static_cast<long double>(FAfterTaxPercent) * 0.01L * aSalary.ToExtended());
}

Currency TEEContrib::TotalContribution(Currency aYTDSalary, Currency aSalary, TDateTime aDOE, double aDOEAge,
                                       TDateTime aContribDate, double aContribAge, double aYOS) const
{
    // Each part is rounded before the sum, which can differ by a cent from rounding the total: 3 %
    // after-tax and a flat 3 % pre-tax of 100.80 give 3.02 + 3.02 = 6.04, while 6 % would give
    // 6.05. An exception from the pre-tax part leaves no total, even when the after-tax part is
    // valid.
    return AfterTaxDollarContrib(aSalary) +
           PreTaxDollarContrib(aYTDSalary, aSalary, aDOE, aDOEAge, aContribDate, aContribAge, aYOS);
}
