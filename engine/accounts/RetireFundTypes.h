#pragma once
// Defined-contribution fund types and the yearly contribution limits.
//
// A fund type (401(k), 403(b), 457(b), IRA, ...) answers the legal questions
// about one kind of plan: its ID and name, whether it allows Roth money,
// loans, employee and employer contributions, its base-year limits and
// catch-up amounts. Each fund type is one constant object of its class,
// reached through its class's accessor; a "class reference"
// (TBaseRetireFundTypeClass) is a pointer to that object. The concrete
// classes live with the plans; the projection engine only needs the base
// and the registry, RetireFundTypeClasses(), which the program fills at
// start-up.
//
// TAnnualContribInfo turns a fund type (or a plan's own limits) into one
// person's limits for one calendar year and caps each paycheck's employee
// and employer contribution against what was already contributed this year:
//
//   TAnnualContribInfo info;
//   info.SetFundClass(T401kFund::ClassRef());
//   info.UpdateLimitsForYear(2025, 1970, true, true, false, false, 2.5);
//   Currency ee = info.GetEEActualContrib(requested, balance);
//
// A limit of -1 means "no limit" throughout (the employer and total limits
// also treat 0 as none; an employee limit of 0 allows nothing).
#include "core/NotifyEvents.h"
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QList>
#include <QPair>
#include <QString>
#include <algorithm>
#include <initializer_list>

// ------------------------------------------------------------ yearly tables

// The published limits of one calendar year (whole dollars).
struct TYearContribLimits
{
    int Year = 0;
    Currency ElectiveDeferral;     // employee elective deferral (401(k), 403(b), 457(b), TSP)
    Currency TotalContrib;         // employee and employer contributions together
    Currency Catchup;              // catch-up at age 50 or over
    Currency IRAContrib;           // IRA contribution
    Currency IRACatchup;           // IRA catch-up at age 50 or over
    Currency AnnualCompensation;   // compensation that may be taken into account
    Currency SimpleIRADeferral;    // SIMPLE IRA deferral
    Currency SimpleIRACatchup;     // SIMPLE IRA catch-up
    // The catch-up of the ages 60 to 63 in place of the regular one (from
    // 2025; 0 before).
    Currency Catchup60To63;
    Currency SimpleIRACatchup60To63;
};

inline constexpr int ContribLimitsFirstYear = 2008;
inline constexpr int ContribLimitsLastYear = 2026;
inline constexpr int HCEThresholdFirstYear = 2010;
inline constexpr int HCEThresholdLastYear = 2026;
// The first year of the catch-up of the ages 60 to 63.
inline constexpr int Catchup60To63FirstYear = 2025;

// The row of aYear; null outside ContribLimitsFirstYear..ContribLimitsLastYear.
const TYearContribLimits* FindContribLimitsForYear(int aYear);
// The row of aYear, which must lie in the table (raises ERangeError
// otherwise).
const TYearContribLimits& ContribLimitsForYear(int aYear);
// The highly-compensated-employee threshold of aYear: before the table the
// first year's, after it the last year's.
Currency HCEThresholdForYear(int aYear);

// ---------------------------------------------------------------- fund types

class TBaseRetireFundType;
// A class reference: the constant object of a fund type class; null = none.
using TBaseRetireFundTypeClass = const TBaseRetireFundType*;

// The base of every fund type. It has no state: every answer is a class
// constant, so the one object of each class is shared by the whole program.
class TBaseRetireFundType
{
public:
    virtual ~TBaseRetireFundType() = default;
    TBaseRetireFundType(const TBaseRetireFundType&) = delete;
    TBaseRetireFundType& operator=(const TBaseRetireFundType&) = delete;

    virtual int ID() const = 0;
    virtual QString FundName() const = 0;
    virtual TDCFundType FundType() const = 0;
    virtual bool Custom() const { return false; }
    virtual bool SupportsRoth() const { return false; }
    virtual bool DefaultFundClass() const { return false; }
    virtual bool SupportsLoans() const { return false; }
    virtual bool AllowedAsERAct() const { return true; }
    virtual bool RequiresEOYAge() const { return false; }
    // The year whose published limits the class's limits are.
    virtual Word ContribLimitYear() const;
    virtual bool EEContribBasedOnAge() const { return false; }
    virtual bool SupportsStrechIRA() const { return false; }
    virtual bool AllowEEContrib() const { return true; }

    // The class's limits as one year's published row gives them: the row's
    // columns that apply to this kind of plan (the elective deferral, the
    // IRA or the SIMPLE columns ...).
    virtual Currency EEContribLimitOf(const TYearContribLimits& aRow) const { return aRow.ElectiveDeferral; }
    virtual Currency EECatchupOf(const TYearContribLimits& aRow) const { return aRow.Catchup; }
    // The catch-up of the ages 60 to 63, in place of the regular one when
    // larger (the published figure: the larger of $10,000 and 150 % of the
    // 2024 catch-up, indexed from 2025); 0 before 2025.
    virtual Currency EEHigherCatchupOf(const TYearContribLimits& aRow) const { return aRow.Catchup60To63; }
    virtual Currency TotalContribLimitOf(const TYearContribLimits& aRow, int /*aEOYAge*/) const
    {
        return aRow.TotalContrib;
    }

    // The published row the limits of calendar year aYear come from: that
    // year's own up to ContribLimitYear, the table's first before it, and
    // ContribLimitYear's after it (a caller that projects indexes that row
    // by its growth; the class never guesses a later figure).
    const TYearContribLimits& LimitRowForYear(int aYear) const;
    Currency AnnualEEContribLimitForYear(int aYear) const { return EEContribLimitOf(LimitRowForYear(aYear)); }
    Currency AnnualEECatchupForYear(int aYear) const { return EECatchupOf(LimitRowForYear(aYear)); }
    Currency AnnualEEHigherCatchupForYear(int aYear) const { return EEHigherCatchupOf(LimitRowForYear(aYear)); }
    Currency AnnualTotalContribLimitForYear(int aYear, int aEOYAge) const
    {
        return TotalContribLimitOf(LimitRowForYear(aYear), aEOYAge);
    }

    // The limits of ContribLimitYear (the class's own, named in its limit
    // sentence).
    Currency AnnualEEContribLimit() const { return AnnualEEContribLimitForYear(ContribLimitYear()); }
    Currency AnnualEECatchup() const { return AnnualEECatchupForYear(ContribLimitYear()); }
    Currency AnnualEEHigherCatchup() const { return AnnualEEHigherCatchupForYear(ContribLimitYear()); }
    Currency AnnualTotalContribLimit(int aEOYAge) const
    {
        return AnnualTotalContribLimitForYear(ContribLimitYear(), aEOYAge);
    }
    virtual bool ContribsStopAtRMDAge() const { return false; }
    // -1: no maximum.
    virtual Currency MaxActValue() const { return -1; }
    virtual bool AllowERContrib() const { return true; }
    // -1: no employer limit. aEOYAge: the person's age at the end of the year.
    virtual Currency ERContribLimit(int aEOYAge) const;
    // The limit sentence of the class's own values.
    virtual QString Description() const;

    // The limit sentence shown to the agent, e.g. "Participant contributions
    // are limited to $24,500 with an additional $8,000 of contribution allowed
    // when the participant is age 50 or over. The total combined employee and
    // employer contributions may not exceed $72,000. Base year for limits is
    // 2026."
    static QString Description(bool aAllowEE, bool aEEAgeBased, bool aAllowER, Word aContribLimitYear,
                               Currency aAnnualEELimit, Currency aAnnualEECatchup, Currency aAnnualContribLimit);

protected:
    TBaseRetireFundType() = default;
};

// The limit base year of the fund types: the newest year of the table.
inline constexpr Word ContribLimitYearDefault = ContribLimitsLastYear;

// The fund types offered to the agent (class references, not owned).
class TRetireFundTypeClasses
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises EListError outside the list.
    TBaseRetireFundTypeClass Items(int aIndex) const;
    TBaseRetireFundTypeClass operator[](int aIndex) const { return Items(aIndex); }
    int IndexOf(TBaseRetireFundTypeClass aClass) const { return static_cast<int>(FItems.indexOf(aClass)); }
    void Clear() { FItems.clear(); }

    // Appends each class in order, then sorts the whole list by FundName
    // (ordinal, case-sensitive, ascending).
    void RegisterClasses(std::initializer_list<TBaseRetireFundTypeClass> aFundClasses);
    void RegisterClasses(const QList<TBaseRetireFundTypeClass>& aFundClasses);

    // The first class whose DefaultFundClass is true, else the first class;
    // null when the list is empty.
    TBaseRetireFundTypeClass DefaultFundClass() const;
    // The first class with that ID: its index or -1, the class or null.
    int GetIdxByID(int aID) const;
    TBaseRetireFundTypeClass GetByID(int aID) const;
    TBaseRetireFundTypeClass GetFundByID(int aID) const { return GetByID(aID); }
    // The first class whose FundName equals aName ignoring case; -1 when none.
    int GetIdxByName(const QString& aName) const;
    // The ID of the first class whose FundName equals aName ignoring case;
    // when none does, the first class's ID (NoFundClassID when the list is
    // empty).
    int GetIDByName(const QString& aName) const;
    // Adds (FundName, ID) for each class in list order that is not Custom
    // (every class with aIncludeCustom) and whose FundType is not in
    // aExcludeTypes. aStrs is not cleared first.
    void GetFundTypes(bool aIncludeCustom, QList<QPair<QString, int>>& aStrs,
                      const TDCFundTypes& aExcludeTypes = {}) const;

    QList<TBaseRetireFundTypeClass>::const_iterator begin() const { return FItems.cbegin(); }
    QList<TBaseRetireFundTypeClass>::const_iterator end() const { return FItems.cend(); }

private:
    QList<TBaseRetireFundTypeClass> FItems;
};

// The program's registry, created empty on first use.
TRetireFundTypeClasses& RetireFundTypeClasses();

// The ID a TAnnualContribInfo answers without a fund type.
inline constexpr int NoFundClassID = -9999;

// ------------------------------------------------------- limits of one year

// One person's limits and year-to-date contributions for one fund for the
// current year.
class TAnnualContribInfo
{
public:
    // No fund type, no custom limits; the compensation limit of the table's
    // newest year.
    explicit TAnnualContribInfo(const TNotifyEvent& aOnChange = {});
    TAnnualContribInfo(const TAnnualContribInfo&) = delete;
    TAnnualContribInfo& operator=(const TAnnualContribInfo&) = delete;

    // Copies every value but the change notification; notifies nobody.
    void Assign(const TAnnualContribInfo& aItem);
    void ClearYTDContrib();

    // Recomputes this year's limits at the start of a projected year (or
    // when the fund type or the options change). A fund type's limits of a
    // year the table holds are that year's published ones; only a year
    // after the fund type's base year grows them, by aCOLA (the projection's
    // yearly growth in percent) when IndexContribLimits is set.
    // aIncludeAge60Incease asks for the higher catch-up of the ages 60 to 63
    // instead of the regular one.
    void UpdateLimitsForYear(int aYear, int aBirthYear, bool aResetYTDContrib, bool aIncludeCatchup,
                             bool aIncludeAge60Incease, bool aRMDAgeThisYear, double aCOLA);
    // The part of a requested employee contribution the limits allow; it is
    // added to the year-to-date amounts.
    Currency GetEEActualContrib(Currency aRequestedContrib, Currency aActBalance);
    // The same for an employer contribution; employer money never exceeds
    // the year's pay so far (aYTDSalary, when above 0).
    Currency GetERActualContrib(Currency aRequestedContrib, Currency aYTDSalary, Currency aActBalance);
    // Year-to-date amounts already contributed, each capped by its limit.
    void SetYTDValues(Currency aYTDEEContrib, Currency aYTDERContrib);
    // Scales the year's limits by the factor aPercent (0.5 for half a year).
    void SetLimitsToPercent(double aPercent);

    // EEAnnualLimit - YTDEEContrib, not below 0.
    Currency RemainingEEContrib() const;
    bool AllowEEContrib() const;
    bool AllowERContrib() const;
    bool RequiredEOYAge() const;
    // The limit sentence; "None" without a fund type.
    QString Description() const;

    TBaseRetireFundTypeClass FundClass() const { return FFundClass; }
    // Notifies the change handler when the class changes.
    void SetFundClass(TBaseRetireFundTypeClass aValue);
    // NoFundClassID without a fund type.
    int FundClassID() const;
    // The registered class with that ID, or none.
    void SetFundClassID(int aID);

    Currency EEAnnualLimit() const { return FEEAnnualLimit; }
    Currency ERAnnualLimit() const { return FERAnnualLimit; }
    Currency TotalAnnualLimit() const { return FTotalAnnualLimit; }
    Currency MaxActValue() const { return FMaxActValue; }
    Currency YTDEEContrib() const { return FYTDEEContrib; }
    Currency YTDERContrib() const { return FYTDERContrib; }
    Currency YTDTotalContrib() const { return FYTDTotalContrib; }
    Currency AnnualSalaryLimit() const { return FAnnualSalaryLimit; }
    int EOYAge() const { return FEOYAge; }

    bool IndexContribLimits() const { return FIndexContribLimits; }
    void SetIndexContribLimits(bool aValue) { FIndexContribLimits = aValue; }
    bool IndexERContribLimits() const { return FIndexERContribLimits; }
    void SetIndexERContribLimits(bool aValue) { FIndexERContribLimits = aValue; }
    // Yearly growth factor of the maximum balance (1.03 for 3 %); 1 or less
    // = none.
    double MaxActValueCOLA() const { return FMaxActValueCOLA; }
    void SetMaxActValueCOLA(double aValue) { FMaxActValueCOLA = aValue; }
    bool CustomLimits() const { return FCustomLimits; }
    void SetCustomLimits(bool aValue) { FCustomLimits = aValue; }
    Word CustomContribLimitYear() const { return FCustomContribLimitYear; }
    void SetCustomContribLimitYear(Word aValue) { FCustomContribLimitYear = aValue; }
    bool CustomAllowEEContrib() const { return FCustomAllowEEContrib; }
    void SetCustomAllowEEContrib(bool aValue) { FCustomAllowEEContrib = aValue; }
    bool CustomizeEEContribLimit() const { return FCustomizeEEContribLimit; }
    void SetCustomizeEEContribLimit(bool aValue) { FCustomizeEEContribLimit = aValue; }
    Currency CustomEELimit() const { return FCustomEELimit; }
    void SetCustomEELimit(Currency aValue) { FCustomEELimit = aValue; }
    Currency CustomEECatchupLimit() const { return FCustomEECatchupLimit; }
    void SetCustomEECatchupLimit(Currency aValue) { FCustomEECatchupLimit = aValue; }
    Currency CustomEECatchUpAge60Dollar() const { return FCustomEECatchUpAge60Dollar; }
    void SetCustomEECatchUpAge60Dollar(Currency aValue) { FCustomEECatchUpAge60Dollar = aValue; }
    double CustomEECatchupAge60IncPercent() const { return FCustomEECatchupAge60IncPercent; }
    void SetCustomEECatchupAge60IncPercent(double aValue) { FCustomEECatchupAge60IncPercent = aValue; }
    Currency CustomERLimit() const { return FCustomERLimit; }
    void SetCustomERLimit(Currency aValue) { FCustomERLimit = aValue; }
    // When above 0, an indexed employer limit is rounded down to a multiple
    // of this step.
    Currency CustomERLimitStepValue() const { return FCustomERLimitStepValue; }
    void SetCustomERLimitStepValue(Currency aValue) { FCustomERLimitStepValue = aValue; }
    bool CustomAllowERContrib() const { return FCustomAllowERContrib; }
    void SetCustomAllowERContrib(bool aValue) { FCustomAllowERContrib = aValue; }
    bool CustomContribsStopAfterRMDAge() const { return FCustomContribsStopAfterRMDAge; }
    void SetCustomContribsStopAfterRMDAge(bool aValue) { FCustomContribsStopAfterRMDAge = aValue; }
    Currency CustomTotalLimit() const { return FCustomTotalLimit; }
    void SetCustomTotalLimit(Currency aValue) { FCustomTotalLimit = aValue; }

    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(const TNotifyEvent& aValue) { FOnChanged = aValue; }

private:
    // The values in force: the plan's own limits, the fund type's, or the
    // values without a fund type.
    int EffectiveBaseYear() const;
    // The employee limit is the fund type's (not the plan's own).
    bool EELimitIsFundTypes() const;
    Currency EffectiveEELimit(int aYear) const;
    Currency EffectiveCatchup(int aYear) const;
    Currency EffectiveERLimit() const;
    Currency EffectiveTotalLimit(int aYear) const;
    bool EffectiveStopAtRMDAge() const;
    double IndexFactor(int aYear, int aLowestBaseYear, double aCOLA) const;
    double IndexFactorFrom(int aBaseYear, int aYear, double aCOLA) const;

    Currency FYTDEEContrib;
    Currency FYTDERContrib;
    Currency FYTDTotalContrib;
    Currency FEEAnnualLimit;
    Currency FERAnnualLimit;
    Currency FTotalAnnualLimit;
    Currency FMaxActValue;
    TBaseRetireFundTypeClass FFundClass = nullptr;
    TNotifyEvent FOnChanged;
    bool FCustomLimits = false;
    Word FCustomContribLimitYear = 0;
    Currency FCustomEELimit;
    Currency FCustomEECatchupLimit;
    Currency FCustomEECatchUpAge60Dollar;
    double FCustomEECatchupAge60IncPercent = 0;
    Currency FCustomERLimit;
    Currency FCustomTotalLimit;
    bool FCustomAllowEEContrib = false;
    bool FCustomAllowERContrib = false;
    bool FCustomContribsStopAfterRMDAge = false;
    Currency FAnnualSalaryLimit;
    int FEOYAge = 0;
    double FMaxActValueCOLA = 0;
    bool FIndexContribLimits = false;
    bool FIndexERContribLimits = false;
    bool FCustomizeEEContribLimit = false;
    Currency FCustomERLimitStepValue;
};

// Asked at every pay date of the accumulation (each account, each
// paycheck): inline, so that the calls cost no more than the comparisons.
inline Currency TAnnualContribInfo::GetEEActualContrib(Currency aRequestedContrib, Currency aActBalance)
{
    if (aRequestedContrib <= 0 || !FFundClass)
        return aRequestedContrib;
    Currency r = aRequestedContrib;
    if (FEEAnnualLimit > -1 && r + FYTDEEContrib > FEEAnnualLimit)
        r = std::max(Currency(0), FEEAnnualLimit - FYTDEEContrib);
    // A limit already passed (lowered mid-year) allows nothing more; it
    // never turns a contribution into a withdrawal.
    if (FTotalAnnualLimit > 0 && r + FYTDTotalContrib > FTotalAnnualLimit)
        r = std::max(Currency(0), FTotalAnnualLimit - FYTDTotalContrib);
    if (FMaxActValue > 0 && aActBalance + r > FMaxActValue)
        r = std::max(Currency(0), FMaxActValue - aActBalance);
    FYTDEEContrib += r;
    FYTDTotalContrib += r;
    return r;
}

inline Currency TAnnualContribInfo::GetERActualContrib(Currency aRequestedContrib, Currency aYTDSalary,
                                                      Currency aActBalance)
{
    Currency r = aRequestedContrib;
    if (FERAnnualLimit > 0 && r + FYTDERContrib > FERAnnualLimit)
        r = std::max(Currency(0), FERAnnualLimit - FYTDERContrib);
    if (aYTDSalary > 0 && r + FYTDERContrib > aYTDSalary)
        r = std::max(Currency(0), aYTDSalary - FYTDERContrib);
    // The year's total limit first: the base year's (a lookup through the
    // fund type) is wanted only once a contribution would pass it.
    if (r + FYTDTotalContrib > FTotalAnnualLimit && EffectiveTotalLimit(EffectiveBaseYear()) > 0)
        r = std::max(Currency(0), FTotalAnnualLimit - FYTDTotalContrib);
    if (FMaxActValue > 0 && aActBalance + r > FMaxActValue)
        r = std::max(Currency(0), FMaxActValue - aActBalance);
    FYTDERContrib += r;
    FYTDTotalContrib += r;
    return r;
}

inline bool TAnnualContribInfo::AllowEEContrib() const
{
    if (FCustomLimits)
        return FCustomAllowEEContrib;
    return FFundClass ? FFundClass->AllowEEContrib() : true;
}

inline bool TAnnualContribInfo::AllowERContrib() const
{
    if (FCustomLimits)
        return FCustomAllowERContrib;
    return FFundClass ? FFundClass->AllowERContrib() : true;
}

// ------------------------------------------------- compensation and HCE

class TAnnualSalaryLimit
{
public:
    // The annual compensation limit of aYear: before the table the first
    // year's; after it the last year's grown by aCOLA percent a year and
    // rounded down to $500.
    static Currency GetSalaryLimitForYear(int aYear, double aCOLA);
};

class TContribLimits
{
public:
    // The average yearly growth of the compensation limit over the table, in
    // percent.
    static double AnnualCompensationCOLA();
    // The number of yearly steps that average spans.
    static constexpr int AnnualCompensationYears() { return ContribLimitsLastYear - ContribLimitsFirstYear; }
    // The table within its years; outside, extrapolated from its nearer end
    // by AnnualCompensationCOLA and rounded to the nearest $500.
    static Currency AnnualCompensationLimit(Word aYear);
    // The highly-compensated-employee threshold of today's year.
    static Currency GetCurrentHCE();
};
