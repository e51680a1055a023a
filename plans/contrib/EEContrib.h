#pragma once
// How an employee pays into a plan from each paycheck: nothing, a flat
// percent of pay (optionally only above a dollar offset, optionally changing
// at dated steps), a percent by the age at hire, the years of service, the
// hire date or the current age, marginal percents by bands of the year's
// pay, or pay bands that depend on the years of service; plus an optional
// after-tax percent.
//
//   TEEContrib ee;
//   ee.SetPreTaxMethod(ptmTierredIncome);
//   ee.TieredContribs()->Add(20000, 3);   // 3 % of the first $20,000
//   ee.TieredContribs()->Add(-1, 5);      // 5 % above (no upper bound)
//   Currency c = ee.PreTaxDollarContrib(ytd, pay, doe, doeAge, date, age, yos);
//
// Contract:
// - Percents are in percent (5.0 = 5 %); money is Currency, rounded to whole
//   cents (half a cent to the even cent) where an amount is computed.
// - A tier list is kept sorted by High ascending, negative High values (no
//   upper bound) after all others. One TEEContribTierConfig is shared by a
//   TEEContrib and both of its tier lists; with CapLastYear a value beyond
//   the last tier gets 0 instead of the last tier's percent. A list made
//   without a configuration reads as CapLastYear false.
// - Percent lookups answer 0 on an empty list; the years-of-service bands
//   answer 0 when no band applies.
// - PreTaxPercentContrib and PreTaxDollarContrib raise Exception for the
//   methods this model cannot compute (ptmContribAge, ptmDollar) and when
//   the plan's script overrides the employee contribution.
// QtCore only.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "plans/contrib/ContribTypes.h"
#include "plans/model/PlanTypes.h"

#include <functional>
#include <memory>

template <class T>
class TFields;
class TIntegerList;

// Asks the plan whether a script hook of the given kind is active.
using TGetCustomCalcTypeActive = std::function<bool(void* aSender, TCustomPensionCalcTypes aCalcType)>;

// The setting shared by a definition's tier lists.
class TEEContribTierConfig
{
public:
    static const TFields<TEEContribTierConfig>& Fields();

    bool CapLastYear() const { return FCapLastYear; }
    void SetCapLastYear(bool aValue) { FCapLastYear = aValue; }
    void Assign(const TEEContribTierConfig& aConfig) { FCapLastYear = aConfig.FCapLastYear; }

private:
    bool FCapLastYear = false;
};

// One tier: its upper bound (income, age, years of service or a date, by
// the method; negative: no upper bound in an income band) and its percent.
class TEEContribTierItem
{
public:
    TEEContribTierItem(double aHigh, double aPercent) : FHigh(aHigh), FPercent(aPercent) {}
    static const TFields<TEEContribTierItem>& Fields();

    double High() const { return FHigh; }
    double Percent() const { return FPercent; }
    void Assign(const TEEContribTierItem& aItem);

private:
    double FHigh;
    double FPercent;
};

class TEEContribTierItems : public TObjectList<TEEContribTierItem>
{
public:
    // aConfig is shared, not owned.
    explicit TEEContribTierItems(TEEContribTierConfig* aConfig) : FConfig(aConfig) {}

    TEEContribTierConfig* Config() const { return FConfig; }

    // Makes a tier, appends it and re-sorts the list; returns the tier.
    TEEContribTierItem* Add(double aHigh, double aPercent);
    // Empties the list and adds a copy of every tier of aItems (the
    // configuration stays).
    void Assign(const TEEContribTierItems& aItems);

    // The first tier with aEmploymentAge < High.
    double GetEmploymentAgePercentContrib(double aEmploymentAge) const;
    // The first tier with aAge < High.
    double GetContribAgePercentContrib(double aAge) const;
    // The first tier with aYOS <= High.
    double GetYOSPercentContrib(double aYOS) const;
    // The first tier with aDOE <= High.
    double GetEmploymentDatePercentContrib(TDateTime aDOE) const;
    // Dated rate changes (High = start date): the last tier whose start is
    // not after aDate; 0 before the first, whatever CapLastYear says.
    double GetDatePercentContrib(TDateTime aDate) const;
    // The income band that holds aYTDSalary + aSalary (both ends included;
    // a negative High is open above).
    double GetTieredIncomePercentContrib(Currency aYTDSalary, Currency aSalary) const;

    // This paycheck's contribution under marginal income bands; aYTDSalary
    // is the year's pay including this paycheck's aSalary.
    Currency GetTieredIncomeContrib(Currency aYTDSalary, Currency aSalary) const;
    // The same with the month's pay so far in place of the year's.
    Currency GetMTDSalaryContrib(Currency aMTDSalary, Currency aSalary) const;

private:
    // The answer when no tier matched.
    double Beyond() const;
    TEEContribTierConfig* FConfig;
};

// The income bands that apply up to MaxYOS years of service.
class TEEContribYOSIncomeTier
{
public:
    TEEContribYOSIncomeTier(TEEContribTierConfig* aConfig, int aMaxYOS);
    static const TFields<TEEContribYOSIncomeTier>& Fields();

    int MaxYOS() const { return FMaxYOS; }
    TEEContribTierItems* Tiers() const { return FTiers.get(); }
    // Copies MaxYOS and the bands.
    void Assign(const TEEContribYOSIncomeTier& aItem);

private:
    std::unique_ptr<TEEContribTierItems> FTiers;
    int FMaxYOS;
};

// The bands by years of service, in the order added (lookups expect
// ascending MaxYOS).
class TEEContribYOSIncomeTiers : public TObjectList<TEEContribYOSIncomeTier>
{
public:
    explicit TEEContribYOSIncomeTiers(TEEContribTierConfig* aConfig) : FConfig(aConfig) {}

    TEEContribTierConfig* Config() const { return FConfig; }

    // The tier with exactly aMaxYOS, else a new empty one appended.
    TEEContribYOSIncomeTier* Add(int aMaxYOS);
    // The tier with exactly aMaxYOS, or null.
    TEEContribYOSIncomeTier* ByExactYOS(int aMaxYOS) const;
    // The first tier with MaxYOS >= aYOS; none: the last tier unless
    // CapLastYear, else null (null for an empty list).
    TEEContribYOSIncomeTier* ByYOS(int aYOS) const;
    // The position of the tier ByYOS would choose for aYOS, or -1.
    int IndexByYOS(double aYOS) const;
    // The chosen tier's band contribution; 0 when none applies.
    Currency GetTieredYOSIncomeContrib(int aYOS, Currency aYTDSalary, Currency aSalary) const;
    // The percent of the chosen tier's band that holds the year's pay; 0
    // when none applies.
    double GetTieredYOSIncomePercentContrib(int aYOS, Currency aYTDSalary, Currency aSalary) const;
    // Empties the list, takes CapLastYear from aItems' configuration, then
    // adds a copy of every tier of aItems.
    void Assign(const TEEContribYOSIncomeTiers& aItems);

private:
    TEEContribTierConfig* FConfig;
};

// One plan's employee contribution.
class TEEContrib
{
public:
    // ptmNone, empty lists, CapLastYear false, every value 0.
    TEEContrib();
    ~TEEContrib();
    TEEContrib(const TEEContrib&) = delete;
    TEEContrib& operator=(const TEEContrib&) = delete;

    static const TFields<TEEContrib>& Fields();

    // Copies every setting, both tier lists, the skip schedule and
    // CapLastYear; the callback stays.
    void Assign(const TEEContrib& aEEContrib);
    // Empties TieredContribs.
    void ClearPreTaxTiers();
    // Empties both tier lists and the skip schedule and sets DollarContrib
    // to 0; the method and the percents stay.
    void Clear();

    // False for a paycheck number (1 = the year's first) in the skip
    // schedule.
    bool PaycheckHasContribution(int aPaycheckInYear) const;
    // Whether the plan has any employee contribution (aDOE is not used).
    bool HasEEPlanContrib1(TDateTime aDOE, TDateTime aContribDate) const;

    // The pre-tax percent of this paycheck. aYTDSalary is the year's pay
    // including aSalary; aDOE the date of employment and aDOEAge the age
    // then; aContribDate the paycheck's date, aContribAge the age and aYOS
    // the years of service at it.
    double PreTaxPercentContrib(Currency aYTDSalary, Currency aSalary, TDateTime aDOE, double aDOEAge,
                                TDateTime aContribDate, double aContribAge, double aYOS) const;
    // The pre-tax amount of this paycheck (same arguments).
    Currency PreTaxDollarContrib(Currency aYTDSalary, Currency aSalary, TDateTime aDOE, double aDOEAge,
                                 TDateTime aContribDate, double aContribAge, double aYOS) const;
    double AfterTaxPercentContrib(Currency /*aSalary*/) const { return FAfterTaxPercent; }
    Currency AfterTaxDollarContrib(Currency aSalary) const;
    // After-tax plus pre-tax amount.
    Currency TotalContribution(Currency aYTDSalary, Currency aSalary, TDateTime aDOE, double aDOEAge,
                               TDateTime aContribDate, double aContribAge, double aYOS) const;

    TEEContribTierConfig* Config() const { return FConfig.get(); }
    TEEContribTierItems* TieredContribs() const { return FTieredContribs.get(); }
    TEEContribYOSIncomeTiers* YOSIncomeTiers() const { return FYOSIncomeTiers.get(); }
    TIntegerList* SkipPaycheckDepSchedule() const { return FSkipPaycheckDepSchedule.get(); }

    const TGetCustomCalcTypeActive& OnGetCustomCalcTypeActive() const { return FOnGetCustomCalcTypeActive; }
    void SetOnGetCustomCalcTypeActive(TGetCustomCalcTypeActive aValue)
    {
        FOnGetCustomCalcTypeActive = std::move(aValue);
    }

    bool CapLastYear() const { return FConfig->CapLastYear(); }
    void SetCapLastYear(bool aValue) { FConfig->SetCapLastYear(aValue); }
    bool RateChanges() const { return FRateChanges; }
    void SetRateChanges(bool aValue) { FRateChanges = aValue; }
    TDBPreTaxContribMethod PreTaxMethod() const { return FPreTaxMethod; }
    void SetPreTaxMethod(TDBPreTaxContribMethod aValue) { FPreTaxMethod = aValue; }
    double PreTaxPercent() const { return FPreTaxPercent; }
    void SetPreTaxPercent(double aValue) { FPreTaxPercent = aValue; }
    double DollarOffset() const { return FDollarOffset; }
    void SetDollarOffset(double aValue) { FDollarOffset = aValue; }
    double AddPercentContribAboveSSIL() const { return FAddPercentContribAboveSSIL; }
    void SetAddPercentContribAboveSSIL(double aValue) { FAddPercentContribAboveSSIL = aValue; }
    bool PromptForContrib() const { return FPromptForContrib; }
    void SetPromptForContrib(bool aValue) { FPromptForContrib = aValue; }
    bool Mandatory() const { return FMandatory; }
    void SetMandatory(bool aValue) { FMandatory = aValue; }
    bool AllowElective() const { return FAllowElective; }
    void SetAllowElective(bool aValue) { FAllowElective = aValue; }
    Currency DollarContrib() const { return FDollarContrib; }
    void SetDollarContrib(Currency aValue) { FDollarContrib = aValue; }
    double AfterTaxPercent() const { return FAfterTaxPercent; }
    void SetAfterTaxPercent(double aValue) { FAfterTaxPercent = aValue; }

    // Which of date of employment, age at employment, years of service and
    // current age callers must supply.
    bool RequiresDOE() const;
    bool PreTaxContribRequiresEmploymentAge() const { return FPreTaxMethod == ptmEmploymentAge; }
    bool PreTaxContribRequiresYOS() const { return FPreTaxMethod == ptmEmploymentYOS; }
    bool PreTaxContribRequiresContribAge() const { return FPreTaxMethod == ptmContribAge; }

private:
    TGetCustomCalcTypeActive FOnGetCustomCalcTypeActive;
    std::unique_ptr<TEEContribTierConfig> FConfig;
    std::unique_ptr<TEEContribYOSIncomeTiers> FYOSIncomeTiers;
    std::unique_ptr<TEEContribTierItems> FTieredContribs;
    double FAfterTaxPercent = 0;
    TDBPreTaxContribMethod FPreTaxMethod = ptmNone;
    double FPreTaxPercent = 0;
    bool FMandatory = false;
    bool FAllowElective = false;
    double FDollarOffset = 0;
    bool FRateChanges = false;
    bool FPromptForContrib = false;
    double FAddPercentContribAboveSSIL = 0;
    std::unique_ptr<TIntegerList> FSkipPaycheckDepSchedule;
    Currency FDollarContrib;
};
