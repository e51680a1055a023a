/*
 * Turns yearly limit tables into the contribution limits that apply to one fund in one year. The
 * tables feed fund types, a registry finds a fund type by ID or name, and TAnnualContribInfo takes
 * its limits from that type or from the plan's custom figures. UpdateLimitsForYear has to run
 * first: SetYTDValues caps against the limits it leaves, SetLimitsToPercent scales them, and
 * RemainingEEContrib subtracts from them. A negative limit means "none", so most steps test an
 * amount for > 0 before changing it. The tables and the registry are shared by the whole program;
 * the limits and year-to-date amounts belong to each object.
 */
#include "engine/accounts/RetireFundTypes.h"

#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/LastPower.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace RetireFundTypes {

// Columns: year, deferral, total, catch-up, IRA, IRA catch-up, compensation,
// SIMPLE deferral, SIMPLE catch-up, catch-up and SIMPLE catch-up of the ages
// 60 to 63.
const double kContribLimitRows[][11] = {
#include "data/limits/ContribLimits.inc"
};

// Each row is a year and its threshold, in ascending years without gaps, because
// HCEThresholdForYear finds a row by subtracting the first year.
const double kHCERows[][2] = {
#include "data/limits/HCEThresholds.inc"
};

// Both end years count, hence the + 1. Adding a year to a data file means moving the matching
// last-year constant too, or the build stops at the assertions below.
constexpr int kContribLimitCount = ContribLimitsLastYear - ContribLimitsFirstYear + 1;
constexpr int kHCECount = HCEThresholdLastYear - HCEThresholdFirstYear + 1;
static_assert(std::size(kContribLimitRows) == kContribLimitCount, "one limit row per year of the table");
static_assert(std::size(kHCERows) == kHCECount, "one threshold row per year of the table");

// Builds the typed table on the first call and keeps it for the rest of the program, so pointers
// and references into it stay valid. If the build throws, the table stays unbuilt and the next
// call tries again.
const std::array<TYearContribLimits, kContribLimitCount>& Table()
{
    static const std::array<TYearContribLimits, kContribLimitCount> table = [] {
        std::array<TYearContribLimits, kContribLimitCount> t;
        for (int i = 0; i < kContribLimitCount; ++i)
        {
            const double* r = kContribLimitRows[i];
            // The assertion above proves the number of rows but not their order. Lookups use year
            // - first year as the index, so a swapped or repeated year would hand out another
            // year's limits without any sign.
            if (static_cast<int>(r[0]) != ContribLimitsFirstYear + i)
                throw ERangeError(QStringLiteral("The limit table skips the year %1").arg(ContribLimitsFirstYear + i));
            // The values are matched to the members by position, so the column order of the data
            // file and the member order of TYearContribLimits must change together.
            t[i] = {static_cast<int>(r[0]), Currency(r[1]), Currency(r[2]), Currency(r[3]),
                    Currency(r[4]),         Currency(r[5]), Currency(r[6]), Currency(r[7]),
                    Currency(r[8]),         Currency(r[9]), Currency(r[10])};
        }
        return t;
    }();
    return table;
}

// Whole multiples of aStep (> 0) below aAmount, truncated toward zero.
Currency RoundDownToStep(Currency aAmount, Currency aStep)
{
    // Integer division on the raw units drops the remainder: 23,750 in steps of 500 gives 47 whole
    // steps, or 23,500. An amount that is already a multiple stays as it is.
    const std::int64_t step = aStep.Raw();
    return Currency::FromRaw(aAmount.Raw() / step * step);
}

Currency RoundDownTo500(Currency aAmount)
{
    return RoundDownToStep(aAmount, Currency(500));
}

// aAmount x aFactor, rounded to the currency's precision.
Currency Times(Currency aAmount, long double aFactor)
{
    // The factor Scale brings the product back to raw units before it is rounded, so the fraction
    // is rounded once, at the last digit the currency holds.
    return Currency::FromRaw(RoundHalfEven(aAmount.ToExtended() * aFactor * Currency::Scale));
}

// aAmount x aFactor rounded to whole dollars, ties to the even dollar.
Currency TimesToDollars(Currency aAmount, long double aFactor)
{
    // Rounds in two stages, first to the currency's precision and then to dollars: 100.50 becomes
    // 100 and 101.50 becomes 102.
    return Currency::FromRaw(RoundHalfEven(Times(aAmount, aFactor).ToExtended()) * Currency::Scale);
}

// aAmount x aFactor to the cent, ties to the even cent.
Currency TimesToCents(Currency aAmount, long double aFactor)
{
    return RoundCurrencyToCents(Times(aAmount, aFactor));
}

// Strips blanks and control characters at both ends.
QString TrimControl(const QString& aText)
{
    // For a text of blanks only, first ends one past last; the second loop then does not run and
    // the length works out as 0, giving an empty text.
    qsizetype first = 0;
    qsizetype last = aText.size() - 1;
    while (first <= last && aText.at(first).unicode() <= ' ')
        ++first;
    while (last >= first && aText.at(last).unicode() <= ' ')
        --last;
    return aText.mid(first, last - first + 1);
}

QString MoneyText(Currency aValue)
{
    return FormatCurrencyText(aValue.ToDouble(), 0);
}

}   // namespace RetireFundTypes

// ------------------------------------------------------------ yearly tables

const TYearContribLimits* FindContribLimitsForYear(int aYear)
{
    // Null lets a caller test whether a year is in the table without catching an exception;
    // ContribLimitsForYear turns the same null into an error.
    if (aYear < ContribLimitsFirstYear || aYear > ContribLimitsLastYear)
        return nullptr;
    return &RetireFundTypes::Table()[aYear - ContribLimitsFirstYear];
}

const TYearContribLimits& ContribLimitsForYear(int aYear)
{
    const TYearContribLimits* row = FindContribLimitsForYear(aYear);
    if (!row)
        throw ERangeError(QStringLiteral("No contribution limits for the year %1").arg(aYear));
    return *row;
}

Currency HCEThresholdForYear(int aYear)
{
    // Years outside the table take the nearest row, so later years keep the last threshold without
    // growth.
    const int year = std::clamp(aYear, HCEThresholdFirstYear, HCEThresholdLastYear);
    const double* row = RetireFundTypes::kHCERows[year - HCEThresholdFirstYear];
    // This table is read directly rather than copied and checked once like the limits, so the
    // row's year is checked at each lookup.
    if (static_cast<int>(row[0]) != year)
        throw ERangeError(QStringLiteral("The threshold table skips the year %1").arg(year));
    return Currency(row[1]);
}

// ---------------------------------------------------------------- fund types

Word TBaseRetireFundType::ContribLimitYear() const
{
    return ContribLimitYearDefault;
}

const TYearContribLimits& TBaseRetireFundType::LimitRowForYear(int aYear) const
{
    // The base year is brought into the table first, which keeps the bounds of the next clamp in
    // order and the lookup from throwing. A year past the base year gets the base year's row;
    // growth beyond it is left to the index factors.
    const int baseYear = std::clamp<int>(ContribLimitYear(), ContribLimitsFirstYear, ContribLimitsLastYear);
    return ContribLimitsForYear(std::clamp(aYear, ContribLimitsFirstYear, baseYear));
}

Currency TBaseRetireFundType::ERContribLimit(int /*aEOYAge*/) const
{
    // -1 stands for no employer limit: the > 0 tests in TAnnualContribInfo neither index it nor
    // cap with it.
    return -1;
}

QString TBaseRetireFundType::Description() const
{
    // No participant is known here, so the combined limit is asked for with an age of 0.
    return Description(AllowEEContrib(), EEContribBasedOnAge(), AllowERContrib(), ContribLimitYear(),
                       AnnualEEContribLimit(), AnnualEECatchup(), AnnualTotalContribLimit(0));
}

QString TBaseRetireFundType::Description(bool aAllowEE, bool aEEAgeBased, bool aAllowER, Word aContribLimitYear,
                                         Currency aAnnualEELimit, Currency aAnnualEECatchup,
                                         Currency aAnnualContribLimit)
{
    QString text;
    // The text can stay empty here: with employer contributions allowed, no catch-up and a
    // combined limit equal to the employee limit, the combined sentence alone says it all. The
    // blank that this leaves in front is trimmed at the end.
    if (!aAllowEE)
        text = QStringLiteral("No employee contributions allowed.");
    else if (!aAllowER || aAnnualEECatchup > 0 || aAnnualContribLimit > aAnnualEELimit)
    {
        if (aEEAgeBased)
            text = QStringLiteral("Participant contributions limits are based on the employees age.");
        else
        {
            text = QStringLiteral("Participant contributions are limited to %1")
                       .arg(RetireFundTypes::MoneyText(aAnnualEELimit));
            // The catch-up sentence brings its own full stop; the plain one gets it in the other
            // branch.
            if (aAnnualEECatchup > 0)
                text = QStringLiteral("%1 with an additional %2 of contribution allowed when the participant is age "
                                      "50 or over.")
                           .arg(text, RetireFundTypes::MoneyText(aAnnualEECatchup));
            else
                text += QLatin1Char('.');
        }
    }
    // A combined limit of 0 or less is no limit: there is no amount to name.
    if (aAllowER)
    {
        if (aAnnualContribLimit > 0)
        {
            // Without employee contributions the whole combined limit is the employer's, so the
            // sentence names it as such.
            if (aAllowEE)
                text = QStringLiteral("%1 The total combined employee and employer contributions may not exceed %2.")
                           .arg(text, RetireFundTypes::MoneyText(aAnnualContribLimit));
            else
                text = QStringLiteral("%1 Employer contributions are limited to %2 per year.")
                           .arg(text, RetireFundTypes::MoneyText(aAnnualContribLimit));
        }
    }
    else
        text = QStringLiteral("%1 No employer contributions are allowed.").arg(text);
    return QStringLiteral("%1 Base year for limits is %2.")
        .arg(RetireFundTypes::TrimControl(text), QString::number(aContribLimitYear));
}

// ------------------------------------------------------------------ registry

TBaseRetireFundTypeClass TRetireFundTypeClasses::Items(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
    return FItems.at(aIndex);
}

// Passes the list on so that null entries are dropped and the order is restored in one place.
void TRetireFundTypeClasses::RegisterClasses(std::initializer_list<TBaseRetireFundTypeClass> aFundClasses)
{
    RegisterClasses(QList<TBaseRetireFundTypeClass>(aFundClasses));
}

// Sorts the whole registry again after each batch, so an index obtained earlier may point to
// another class afterwards; keep IDs instead. Duplicates are not filtered, and lookups then find
// the first one.
void TRetireFundTypeClasses::RegisterClasses(const QList<TBaseRetireFundTypeClass>& aFundClasses)
{
    for (TBaseRetireFundTypeClass c : aFundClasses)
        if (c)
            FItems.append(c);
    // The stable sort keeps classes of equal name in order of registration. The comparison is
    // case-sensitive, so upper-case letters come before lower-case ones.
    std::stable_sort(FItems.begin(), FItems.end(), [](TBaseRetireFundTypeClass a, TBaseRetireFundTypeClass b) {
        return QString::compare(a->FundName(), b->FundName(), Qt::CaseSensitive) < 0;
    });
}

// The first class in name order that calls itself the default wins; if none does, the first class
// stands in, and an empty registry gives null.
TBaseRetireFundTypeClass TRetireFundTypeClasses::DefaultFundClass() const
{
    for (TBaseRetireFundTypeClass c : FItems)
        if (c->DefaultFundClass())
            return c;
    return FItems.isEmpty() ? nullptr : FItems.first();
}

int TRetireFundTypeClasses::GetIdxByID(int aID) const
{
    for (int i = 0; i < Count(); ++i)
        if (FItems.at(i)->ID() == aID)
            return i;
    return -1;
}

TBaseRetireFundTypeClass TRetireFundTypeClasses::GetByID(int aID) const
{
    const int idx = GetIdxByID(aID);
    return idx >= 0 ? FItems.at(idx) : nullptr;
}

int TRetireFundTypeClasses::GetIdxByName(const QString& aName) const
{
    for (int i = 0; i < Count(); ++i)
        if (SameText(FItems.at(i)->FundName(), aName))
            return i;
    return -1;
}

// An unknown name yields the first class's ID, not NoFundClassID, unless the registry is empty.
// Use GetIdxByName to find out whether a name exists.
int TRetireFundTypeClasses::GetIDByName(const QString& aName) const
{
    const int idx = GetIdxByName(aName);
    if (idx >= 0)
        return FItems.at(idx)->ID();
    return FItems.isEmpty() ? NoFundClassID : FItems.first()->ID();
}

// Appends to aStrs in name order and does not clear it, so a caller can put entries of its own in
// front.
void TRetireFundTypeClasses::GetFundTypes(bool aIncludeCustom, QList<QPair<QString, int>>& aStrs,
                                          const TDCFundTypes& aExcludeTypes) const
{
    for (TBaseRetireFundTypeClass c : FItems)
        if ((aIncludeCustom || !c->Custom()) && !aExcludeTypes.Contains(c->FundType()))
            aStrs.append({c->FundName(), c->ID()});
}

// Created on first use, so classes can be registered during static initialisation whatever the
// order in which source files are initialised.
TRetireFundTypeClasses& RetireFundTypeClasses()
{
    static TRetireFundTypeClasses registry;
    return registry;
}

// ------------------------------------------------------- limits of one year

TAnnualContribInfo::TAnnualContribInfo(const TNotifyEvent& aOnChange)
    : FOnChanged(aOnChange), FAnnualSalaryLimit(ContribLimitsForYear(ContribLimitsLastYear).AnnualCompensation)
{}

// Copies the values but leaves the target its own change handler, which is not called. A new field
// has to be added to this list, or copies will silently keep the old value.
void TAnnualContribInfo::Assign(const TAnnualContribInfo& aItem)
{
    if (&aItem == this)
        return;
    const TNotifyEvent onChanged = FOnChanged;
    FYTDEEContrib = aItem.FYTDEEContrib;
    FYTDERContrib = aItem.FYTDERContrib;
    FYTDTotalContrib = aItem.FYTDTotalContrib;
    FEEAnnualLimit = aItem.FEEAnnualLimit;
    FERAnnualLimit = aItem.FERAnnualLimit;
    FTotalAnnualLimit = aItem.FTotalAnnualLimit;
    FMaxActValue = aItem.FMaxActValue;
    FFundClass = aItem.FFundClass;
    FCustomLimits = aItem.FCustomLimits;
    FCustomContribLimitYear = aItem.FCustomContribLimitYear;
    FCustomEELimit = aItem.FCustomEELimit;
    FCustomEECatchupLimit = aItem.FCustomEECatchupLimit;
    FCustomEECatchUpAge60Dollar = aItem.FCustomEECatchUpAge60Dollar;
    FCustomEECatchupAge60IncPercent = aItem.FCustomEECatchupAge60IncPercent;
    FCustomERLimit = aItem.FCustomERLimit;
    FCustomTotalLimit = aItem.FCustomTotalLimit;
    FCustomAllowEEContrib = aItem.FCustomAllowEEContrib;
    FCustomAllowERContrib = aItem.FCustomAllowERContrib;
    FCustomContribsStopAfterRMDAge = aItem.FCustomContribsStopAfterRMDAge;
    FAnnualSalaryLimit = aItem.FAnnualSalaryLimit;
    FEOYAge = aItem.FEOYAge;
    FMaxActValueCOLA = aItem.FMaxActValueCOLA;
    FIndexContribLimits = aItem.FIndexContribLimits;
    FIndexERContribLimits = aItem.FIndexERContribLimits;
    FCustomizeEEContribLimit = aItem.FCustomizeEEContribLimit;
    FCustomERLimitStepValue = aItem.FCustomERLimitStepValue;
    FOnChanged = onChanged;
}

void TAnnualContribInfo::ClearYTDContrib()
{
    FYTDEEContrib = 0;
    FYTDERContrib = 0;
    FYTDTotalContrib = 0;
}

// The handler runs after the class is stored, so it already sees the new one, and setting the same
// class again stays quiet. The limits remain those of the former class until UpdateLimitsForYear
// runs.
void TAnnualContribInfo::SetFundClass(TBaseRetireFundTypeClass aValue)
{
    if (aValue == FFundClass)
        return;
    FFundClass = aValue;
    if (FOnChanged.Assigned())
        FOnChanged(this);
}

int TAnnualContribInfo::FundClassID() const
{
    return FFundClass ? FFundClass->ID() : NoFundClassID;
}

// An ID the registry does not know clears the fund class.
void TAnnualContribInfo::SetFundClassID(int aID)
{
    SetFundClass(RetireFundTypeClasses().GetByID(aID));
}

// Without custom limits or a fund class the answer is the current year, so it depends on the
// system clock.
int TAnnualContribInfo::EffectiveBaseYear() const
{
    if (FCustomLimits)
        return FCustomContribLimitYear;
    if (!FFundClass)
        return YearOf(Date());
    return FFundClass->ContribLimitYear();
}

// The employee limit needs both flags to be the plan's own, while the other custom limits need
// FCustomLimits alone.
bool TAnnualContribInfo::EELimitIsFundTypes() const
{
    return !(FCustomLimits && FCustomizeEEContribLimit);
}

Currency TAnnualContribInfo::EffectiveEELimit(int aYear) const
{
    if (!EELimitIsFundTypes())
        return FCustomEELimit;
    return FFundClass ? FFundClass->AnnualEEContribLimitForYear(aYear) : Currency(-1);
}

// The fallback is 0 rather than -1 because a catch-up is an amount to add, not a cap.
Currency TAnnualContribInfo::EffectiveCatchup(int aYear) const
{
    if (FCustomLimits)
        return FCustomEECatchupLimit;
    return FFundClass ? FFundClass->AnnualEECatchupForYear(aYear) : Currency(0);
}

// Reads FEOYAge, as EffectiveTotalLimit does, so the age of the year must be set before either is
// called.
Currency TAnnualContribInfo::EffectiveERLimit() const
{
    if (FCustomLimits)
        return FCustomERLimit;
    return FFundClass ? FFundClass->ERContribLimit(FEOYAge) : Currency(-1);
}

Currency TAnnualContribInfo::EffectiveTotalLimit(int aYear) const
{
    if (FCustomLimits)
        return FCustomTotalLimit;
    return FFundClass ? FFundClass->AnnualTotalContribLimitForYear(aYear, FEOYAge) : Currency(-1);
}

bool TAnnualContribInfo::EffectiveStopAtRMDAge() const
{
    if (FCustomLimits)
        return FCustomContribsStopAfterRMDAge;
    return FFundClass ? FFundClass->ContribsStopAtRMDAge() : true;
}

// aLowestBaseYear delays the start of growth: with a base year of 2023 and a lowest of 2025, the
// year 2027 gets two years of growth instead of four.
double TAnnualContribInfo::IndexFactor(int aYear, int aLowestBaseYear, double aCOLA) const
{
    return IndexFactorFrom(std::max(EffectiveBaseYear(), aLowestBaseYear), aYear, aCOLA);
}

// aCOLA is a percent: 3 over two years gives 1.0609. The result does not fall below 1, so a zero
// or negative aCOLA and years up to the base year leave amounts alone.
double TAnnualContribInfo::IndexFactorFrom(int aBaseYear, int aYear, double aCOLA) const
{
    if (!FIndexContribLimits)
        return 1;
    if (aCOLA > 0 && aYear > aBaseYear)
        return std::pow(1 + aCOLA * 0.01, aYear - aBaseYear);
    return 1;
}

// Amounts are indexed and rounded separately before the catch-up is added. The order matters:
// 10,000 and 10,000 at 1.03 each round back to 10,000 and make 20,000, while their sum would give
// 20,600 and round to 20,500.
void TAnnualContribInfo::UpdateLimitsForYear(int aYear, int aBirthYear, bool aResetYTDContrib, bool aIncludeCatchup,
                                             bool aIncludeAge60Incease, bool aRMDAgeThisYear, double aCOLA)
{
    // Set before anything else, because the employer and combined limits of a fund type are asked
    // for with this age.
    FEOYAge = aYear - aBirthYear;
    if (!FFundClass)
    {
        // Custom limits apply only to a fund; without one there are no
        // limits to index, and the maximum balance keeps its value.
        FEEAnnualLimit = 0;
        FERAnnualLimit = 0;
        FTotalAnnualLimit = 0;
    }
    else
    {
        // The published limits of aYear while the table holds it; a later
        // year grows the last published figures when the limits are indexed.
        // A plan's own limits grow from their own base year; a fund type's
        // employee limit kept under them grows from the fund type's.
        const double f = IndexFactor(aYear, 0, aCOLA);
        // With custom limits based on 2022 and a fund type based on 2025, the year 2026 grows the
        // plan's figures by four years but the fund type's employee limit by one. Without custom
        // limits both factors are the same.
        const double fEE = EELimitIsFundTypes() ? IndexFactorFrom(FFundClass->ContribLimitYear(), aYear, aCOLA) : f;

        // Growth starts from the base figure, not from last year's rounded one. At 3 percent,
        // 7,500 stays 7,500 for two years and reaches 8,000 in the third (8,195 rounded down);
        // growing the rounded figure would never leave 7,500.
        Currency catchup = aIncludeCatchup ? EffectiveCatchup(aYear) : Currency(0);
        if (f > 1 && catchup > 0)
            catchup = RetireFundTypes::RoundDownTo500(RetireFundTypes::Times(catchup, f));

        // The higher catch-up of the ages 60 to 63 (from 2025). A fund type's
        // is the published figure of aYear, indexed after its base year like
        // the other limits; a plan's own limits give it as a dollar minimum,
        // indexed from 2025, and a percent of the regular catch-up.
        Currency higher = 0;
        if (aIncludeAge60Incease && aYear >= Catchup60To63FirstYear)
        {
            // The regular catch-up is the floor, so the candidates below can raise the amount but
            // not lower it.
            higher = catchup;
            if (FCustomLimits)
            {
                // The dollar minimum starts growing in the first year of the higher catch-up, even
                // when the plan's base year is earlier.
                const double g = IndexFactor(aYear, Catchup60To63FirstYear, aCOLA);
                if (FCustomEECatchUpAge60Dollar > 0)
                    higher = std::max(higher, RetireFundTypes::RoundDownTo500(
                                                  RetireFundTypes::Times(FCustomEECatchUpAge60Dollar, g)));
                // The percent is the full share of the regular catch-up, not an addition to it:
                // 150 turns 7,500 into 11,250, which beats a dollar minimum of 10,000. A value of
                // 50 would give 3,750 and change nothing.
                if (FCustomEECatchupAge60IncPercent > 0)
                    higher = std::max(higher,
                                      RetireFundTypes::TimesToCents(catchup, FCustomEECatchupAge60IncPercent * 0.01L));
            }
            else
            {
                Currency published = FFundClass->AnnualEEHigherCatchupForYear(aYear);
                if (f > 1 && published > 0)
                    published = RetireFundTypes::RoundDownTo500(RetireFundTypes::Times(published, f));
                higher = std::max(higher, published);
            }
        }

        // When contributions stop for age the limit becomes 0, and the > 0 tests below then keep
        // both indexing and the catch-up away from it.
        FEEAnnualLimit = (aRMDAgeThisYear && EffectiveStopAtRMDAge()) ? Currency(0) : EffectiveEELimit(aYear);
        FERAnnualLimit = EffectiveERLimit();
        FTotalAnnualLimit = EffectiveTotalLimit(aYear);
        // Taken afresh from the fund type on each call, so the growth applied further down does
        // not build up from one call to the next.
        FMaxActValue = FFundClass->MaxActValue();

        if (fEE > 1 && FEEAnnualLimit > 0)
            FEEAnnualLimit = RetireFundTypes::RoundDownTo500(RetireFundTypes::Times(FEEAnnualLimit, fEE));
        if (f > 1)
        {
            // The employer limit is indexed only when its own flag is set too. A step value sets
            // how coarsely it moves: 5,300 at 1.03 is 5,459, which becomes 5,400 in steps of 100
            // but 5,000 in the usual steps of 500.
            if (FIndexContribLimits && FIndexERContribLimits && FERAnnualLimit > 0)
                FERAnnualLimit = FCustomERLimitStepValue > 0
                                     ? RetireFundTypes::RoundDownToStep(RetireFundTypes::Times(FERAnnualLimit, f),
                                                                        FCustomERLimitStepValue)
                                     : RetireFundTypes::RoundDownTo500(RetireFundTypes::Times(FERAnnualLimit, f));
            if (FTotalAnnualLimit > 0)
                FTotalAnnualLimit = RetireFundTypes::RoundDownTo500(RetireFundTypes::Times(FTotalAnnualLimit, f));
        }

        // The higher catch-up replaces the regular one and is not added to it: with 7,500 and
        // 11,250 the employee limit rises by 11,250. Without a regular catch-up neither applies.
        // Limits of 0 or -1 are skipped, since adding to -1 would turn "none" into a real cap.
        if (catchup > 0)
        {
            if (FEEAnnualLimit > 0)
                FEEAnnualLimit += std::max(catchup, higher);
            // The combined limit grows by the regular catch-up only.
            if (FTotalAnnualLimit > 0)
                FTotalAnnualLimit += catchup;
        }

        // FMaxActValueCOLA is a yearly factor, not a percent like aCOLA: 1.03 takes 1,000,000 to
        // 1,060,900 in two years. It works independently of FIndexContribLimits, and a year before
        // the base year gives a negative power and so a smaller maximum.
        if (FMaxActValueCOLA > 1 && FMaxActValue > 0)
            FMaxActValue = RetireFundTypes::TimesToDollars(
                FMaxActValue, std::pow(static_cast<long double>(FMaxActValueCOLA),
                                       static_cast<long double>(aYear - EffectiveBaseYear())));
    }
    // Set for every account, with or without a fund class, and not subject to the indexing flags.
    FAnnualSalaryLimit = TAnnualSalaryLimit::GetSalaryLimitForYear(aYear, aCOLA);
    if (aResetYTDContrib)
        ClearYTDContrib();
}

// Replaces the year-to-date amounts instead of adding to them, and the total is built from the
// amounts after capping.
void TAnnualContribInfo::SetYTDValues(Currency aYTDEEContrib, Currency aYTDERContrib)
{
    // A limit that is "none" (-1 for the employee, 0 or less for the
    // employer) caps nothing.
    FYTDEEContrib = FEEAnnualLimit > -1 ? std::min(aYTDEEContrib, FEEAnnualLimit) : aYTDEEContrib;
    // Zero means different things on the two sides: an employee limit of 0 cuts the contribution
    // to 0, while an employer limit of 0 leaves it uncapped.
    FYTDERContrib = FERAnnualLimit > 0 ? std::min(aYTDERContrib, FERAnnualLimit) : aYTDERContrib;
    FYTDTotalContrib = FYTDEEContrib + FYTDERContrib;
}

// aPercent is a fraction: 0.5 turns a limit of 23,000 into 11,500. The limits are changed in
// place, so a second call scales them again until UpdateLimitsForYear rebuilds them.
void TAnnualContribInfo::SetLimitsToPercent(double aPercent)
{
    // Only amounts are scaled; "none" (-1) stays none.
    if (FEEAnnualLimit > 0)
        FEEAnnualLimit = RetireFundTypes::TimesToCents(FEEAnnualLimit, aPercent);
    if (FERAnnualLimit > 0)
        FERAnnualLimit = RetireFundTypes::TimesToCents(FERAnnualLimit, aPercent);
    if (FTotalAnnualLimit > 0)
        FTotalAnnualLimit = RetireFundTypes::TimesToCents(FTotalAnnualLimit, aPercent);
}

// The floor of 0 covers a limit that was lowered after the contributions were recorded: 20,000
// against 23,000 already paid leaves 0, not -3,000.
Currency TAnnualContribInfo::RemainingEEContrib() const
{
    return std::max(Currency(0), FEEAnnualLimit - FYTDEEContrib);
}

// Custom limits are fixed amounts, so only a fund type can make the age necessary.
bool TAnnualContribInfo::RequiredEOYAge() const
{
    if (FCustomLimits || !FFundClass)
        return false;
    return FFundClass->RequiresEOYAge();
}

QString TAnnualContribInfo::Description() const
{
    if (FCustomLimits)
    {
        // The employee limit named is the one in force: the plan's own only
        // when it customises it, else the fund type's of the plan's base year.
        const Currency eeLimit = (FCustomizeEEContribLimit || !FFundClass)
                                     ? FCustomEELimit
                                     : FFundClass->AnnualEEContribLimitForYear(FCustomContribLimitYear);
        // The age-based flag is false because custom limits are plain amounts that the text can
        // name.
        return TBaseRetireFundType::Description(FCustomAllowEEContrib, false, FCustomAllowERContrib,
                                                FCustomContribLimitYear, eeLimit, FCustomEECatchupLimit,
                                                FCustomTotalLimit);
    }
    if (!FFundClass)
        return QStringLiteral("None");
    return FFundClass->Description();
}

// ------------------------------------------------- compensation and HCE

Currency TAnnualSalaryLimit::GetSalaryLimitForYear(int aYear, double aCOLA)
{
    // Years before the table take the first row unchanged, whereas AnnualCompensationLimit
    // projects backwards.
    if (aYear < ContribLimitsFirstYear)
        return ContribLimitsForYear(ContribLimitsFirstYear).AnnualCompensation;
    if (aYear <= ContribLimitsLastYear)
        return ContribLimitsForYear(aYear).AnnualCompensation;
    // The last year's limit grown by aCOLA percent a year, rounded down to
    // $500. Every account's accumulation asks for every year to its owner's
    // retirement, and a search asks again for each retirement date it
    // tries: the powers are kept, each as std::pow gave it.
    static thread_local TLastPower growth;
    // Grows from the last published limit, not from the previous year's rounded one: 350,000 at 3
    // percent gives 360,500, then 371,315 rounded down to 371,000. There is no test for a negative
    // aCOLA here, so one lowers the limit. The kept powers are per thread, so calculations in
    // parallel need no lock.
    return RetireFundTypes::RoundDownTo500(RetireFundTypes::Times(
        ContribLimitsForYear(ContribLimitsLastYear).AnnualCompensation,
        growth(1 + aCOLA * 0.01L, aYear - ContribLimitsLastYear)));
}

// The constant yearly rate that leads from the first published limit to the last, as a percent:
// growth from 200,000 to 242,000 in two years is a ratio of 1.21, whose square root gives 10.
double TContribLimits::AnnualCompensationCOLA()
{
    const long double first = ContribLimitsForYear(ContribLimitsFirstYear).AnnualCompensation.ToExtended();
    const long double last = ContribLimitsForYear(ContribLimitsLastYear).AnnualCompensation.ToExtended();
    return static_cast<double>((std::pow(last / first, 1.0L / AnnualCompensationYears()) - 1) * 100);
}

Currency TContribLimits::AnnualCompensationLimit(Word aYear)
{
    const int year = aYear;
    if (year >= ContribLimitsFirstYear && year <= ContribLimitsLastYear)
        return ContribLimitsForYear(year).AnnualCompensation;
    const double factor = 1 + AnnualCompensationCOLA() / 100;
    // Projects from the nearer end of the table. Before the first year the exponent is negative,
    // so the amount shrinks going back.
    const int from = year > ContribLimitsLastYear ? ContribLimitsLastYear : ContribLimitsFirstYear;
    const long double dollars = ContribLimitsForYear(from).AnnualCompensation.ToExtended() *
                                std::pow(static_cast<long double>(factor), static_cast<long double>(year - from));
    // Rounds to the nearest 500, with ties going to the even multiple: 361,400 becomes 361,500 and
    // 361,250 becomes 361,000. GetSalaryLimitForYear rounds down, so the two can differ for the
    // same year even at the same rate.
    return Currency(500) * RoundHalfEven(dollars / 500);
}

// Follows the system clock; once the current year is past the table, the last threshold stays in
// use.
Currency TContribLimits::GetCurrentHCE()
{
    return HCEThresholdForYear(YearOf(Date()));
}
