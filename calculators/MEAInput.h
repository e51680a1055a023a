#pragma once
// The inputs of the maximum allowable contribution (MAC) calculator and the
// yearly 457(b) contribution history.
//
//   TMEAInputClass in;
//   in.SetInitializing(true);            // one change notice for the batch
//   in.SetMEAYear(2026);
//   in.SetDOB(EncodeDate(1970, 5, 1));
//   in.SetAnnualGrossComp(Currency(80000));
//   in.SetInitializing(false);           // raises OnChanged once
//   double age = in.CurrAge();           // at 31 December 2026, 30/360
//
// Contract:
// - Money inputs are Currency; a money setter stores only a change of more
//   than a cent, any other setter only a different value; each stored change
//   marks the derived values (age, retirement year, years of service) stale
//   and raises OnChanged unless a batch is open (Initializing).
// - Years of service are either entered (SetEndOfYearYOS) or derived from the
//   date of employment to 31 December of the calculation year on a 30/360
//   basis counting the end day, scaled by the part-time share, or, when the
//   employment periods are given, their years of service through that day
//   weighted by each period's percent; all are kept to four decimals (halves
//   to even).
// - The mandatory retirement-system contribution and the employer's
//   contribution to the 403(b) plan are given as dollar amounts by the
//   caller that knows the client's plan (they are 0 without one).
// - The 457(b) history is a year list from its first year (never before
//   1997) through the calculation year; a year's unused amount is its limit
//   (before 2002 at most 25 % of that year's compensation) less its
//   contribution, never below 0, in whole dollars. Its stored text form is
//   "Year1998=3000" lines, with "Comp1998=20000" lines before 2002.
//
// QtCore only.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"

#include <QString>
#include <functional>
#include <memory>
#include <vector>

enum TMEACalcType { mct403b = 0, mct457 = 1, mctBoth = 2 };
// Which plans the age-50 catch-up applies to.
enum TMatureSaverAppliedTo { msatNone = 0, msat403b = 1, msat457 = 2, msatBoth = 3 };
enum TWorkStatus { wsFullTime = 0, wsPartTime = 1 };

class TEmploymentHistory;

class TMEAInputClass
{
public:
    TMEAInputClass();
    ~TMEAInputClass();
    TMEAInputClass(const TMEAInputClass&) = delete;
    TMEAInputClass& operator=(const TMEAInputClass&) = delete;

    std::function<void(TMEAInputClass&)> OnChanged;

    // ------------------------------------------------------------ money
    Currency AnnualGrossComp() const { return FAnnualGrossComp; }
    void SetAnnualGrossComp(Currency aValue) { StoreMoney(FAnnualGrossComp, aValue); }
    Currency Excess402gContrib() const { return FExcess402gContrib; }
    void SetExcess402gContrib(Currency aValue) { StoreMoney(FExcess402gContrib, aValue); }
    Currency EEThisYear403b() const { return FEEThisYear403b; }
    void SetEEThisYear403b(Currency aValue) { StoreMoney(FEEThisYear403b, aValue); }
    Currency EEThisYear401k() const { return FEEThisYear401k; }
    void SetEEThisYear401k(Currency aValue) { StoreMoney(FEEThisYear401k, aValue); }
    Currency EEThisYear457() const { return FEEThisYear457; }
    void SetEEThisYear457(Currency aValue) { StoreMoney(FEEThisYear457, aValue); }
    Currency EEThisYearOther() const { return FEEThisYearOther; }
    void SetEEThisYearOther(Currency aValue) { StoreMoney(FEEThisYearOther, aValue); }
    Currency ERThisYear403b() const { return FERThisYear403b; }
    void SetERThisYear403b(Currency aValue) { StoreMoney(FERThisYear403b, aValue); }
    Currency ERThisYear457() const { return FERThisYear457; }
    void SetERThisYear457(Currency aValue) { StoreMoney(FERThisYear457, aValue); }
    Currency TtlEEPriorOp403b() const { return FTtlEEPriorOp403b; }
    void SetTtlEEPriorOp403b(Currency aValue) { StoreMoney(FTtlEEPriorOp403b, aValue); }
    Currency TtlEEPrior401k() const { return FTtlEEPrior401k; }
    void SetTtlEEPrior401k(Currency aValue) { StoreMoney(FTtlEEPrior401k, aValue); }
    Currency PreTaxDollarsToBuyYOS() const { return FPreTaxDollarsToBuyYOS; }
    void SetPreTaxDollarsToBuyYOS(Currency aValue) { StoreMoney(FPreTaxDollarsToBuyYOS, aValue); }
    Currency BenePkgValue() const { return FBenePackageValue; }
    void SetBenePkgValue(Currency aValue) { StoreMoney(FBenePackageValue, aValue); }
    Currency OwnerDCContrib() const { return FOwnerDCContrib; }
    void SetOwnerDCContrib(Currency aValue) { StoreMoney(FOwnerDCContrib, aValue); }
    Currency Unused457Contribs() const { return FUnused457Contribs; }
    void SetUnused457Contribs(Currency aValue) { StoreMoney(FUnused457Contribs, aValue); }
    Currency ExcessFringeToTSA() const { return FExcessFringeToTSA; }
    void SetExcessFringeToTSA(Currency aValue) { StoreMoney(FExcessFringeToTSA, aValue); }
    // The mandatory retirement-system contribution of the year (0 without a
    // plan that has one).
    Currency MandatoryRetireContrib() const { return FMandatoryRetireContrib; }
    void SetMandatoryRetireContrib(Currency aValue) { StoreMoney(FMandatoryRetireContrib, aValue); }
    // The employer's contribution of the year under the client's 403(b)
    // plan's own rule (0 without such a plan).
    Currency ERPlanContrib403b() const { return FERPlanContrib403b; }
    void SetERPlanContrib403b(Currency aValue) { StoreMoney(FERPlanContrib403b, aValue); }
    // The Social Security (FICA) wages from this employer in the year before
    // the calculation year: above the year's threshold the catch-up must be
    // designated Roth.
    Currency PriorYearFICAWages() const { return FPriorYearFICAWages; }
    void SetPriorYearFICAWages(Currency aValue) { StoreMoney(FPriorYearFICAWages, aValue); }

    // ----------------------------------------------------- other values
    int MEAYear() const { return FMEAYear; }
    void SetMEAYear(int aValue) { Store(FMEAYear, aValue); }
    int NormalRetireAge() const { return FNormalRetireAge; }
    void SetNormalRetireAge(int aValue) { Store(FNormalRetireAge, aValue); }
    bool Allows15YearCatchup() const { return FAllows15YearCatchup; }
    void SetAllows15YearCatchup(bool aValue) { Store(FAllows15YearCatchup, aValue); }
    TMEACalcType CalcType() const { return FCalcType; }
    void SetCalcType(TMEACalcType aValue) { Store(FCalcType, aValue); }
    bool EEDoubleUpParticipation() const { return FEEDoubleUpParticipation; }
    void SetEEDoubleUpParticipation(bool aValue) { Store(FEEDoubleUpParticipation, aValue); }
    bool Four57HasCatchUp() const { return FFour57HasCatchUp; }
    void SetFour57HasCatchUp(bool aValue) { Store(FFour57HasCatchUp, aValue); }
    bool EmployerNonProfit() const { return FEmployerNonProfit; }
    void SetEmployerNonProfit(bool aValue) { Store(FEmployerNonProfit, aValue); }
    bool IncludeBenefitPackageAsIncome() const { return FIncludeBenefitPackageAsIncome; }
    void SetIncludeBenefitPackageAsIncome(bool aValue) { Store(FIncludeBenefitPackageAsIncome, aValue); }
    TMatureSaverAppliedTo MatureSaverAppliedTo() const { return FMSAT; }
    void SetMatureSaverAppliedTo(TMatureSaverAppliedTo aValue) { Store(FMSAT, aValue); }
    bool CalcEndOfYearYOS() const { return FCalcEndOfYearYOS; }
    void SetCalcEndOfYearYOS(bool aValue) { Store(FCalcEndOfYearYOS, aValue); }

    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime aValue);
    int BirthYear() const { return FBirthYear; }
    int DOE() const { return FDOE; }
    // Also the start of the employment periods.
    void SetDOE(int aValue);
    int DateEnteredRetirePlan() const { return FDateEnteredRetirePlan; }
    void SetDateEnteredRetirePlan(int aValue) { Store(FDateEnteredRetirePlan, aValue); }

    TWorkStatus WorkStatus() const { return FWorkStatus; }
    void SetWorkStatus(TWorkStatus aValue);
    // Percent employed (100 = full time).
    double WorkPercent() const { return FWorkPercent * 100.0; }
    void SetWorkPercent(double aValue);
    bool EmployerContribsExcessFring() const { return FEmployerContribsExcessFring; }
    void SetEmployerContribsExcessFring(bool aValue);

    // The employment periods with their percent employed (none: the date of
    // employment on, at the employment status' share). The history starts
    // at the date of employment.
    const TEmploymentHistory& EmplTiers() const { return *FEmplTiers; }
    void SetEmplTiers(const TEmploymentHistory& aHistory);
    void ClearEmplTiers();

    // Years of service at 31 December of the calculation year; writing one
    // makes it an entered value (CalcEndOfYearYOS false).
    double EndOfYearYOS();
    void SetEndOfYearYOS(double aValue);

    // ---------------------------------------------------------- derived
    // Age at 31 December of the calculation year, 30/360 years.
    double CurrAge();
    int RetireYear();
    // Age at the date of employment, 30/360 years.
    double EmploymentAge() const;
    // The three years of the 457(b) double-up option: "2025-2027".
    QString Four57DoubleUpYears() const;
    bool Within3YearsOfNormalRetire() const;
    int DoubleUpStartYear() const { return FBirthYear + FNormalRetireAge - 3; }

    bool Initializing() const { return FInitializing > 0; }
    void SetInitializing(bool aValue);
    bool Dirty() const { return FDirty; }

private:
    void Changed();
    void UpdateDerivedValues();
    void StoreMoney(Currency& aField, Currency aValue);
    template <class T>
    void Store(T& aField, T aValue)
    {
        if (aField == aValue)
            return;
        aField = aValue;
        Changed();
    }

    std::unique_ptr<TEmploymentHistory> FEmplTiers;
    int FInitializing = 0;
    int FRetireYear = 0;
    double FCurrAge = 0;
    bool FDirty = true;
    Currency FExcess402gContrib, FEEThisYear403b, FERThisYear403b, FPreTaxDollarsToBuyYOS, FTtlEEPriorOp403b;
    Currency FEEThisYear457, FEEThisYearOther, FERThisYear457, FBenePackageValue, FTtlEEPrior401k;
    Currency FExcessFringeToTSA, FAnnualGrossComp, FEEThisYear401k, FOwnerDCContrib, FUnused457Contribs;
    Currency FMandatoryRetireContrib, FERPlanContrib403b, FPriorYearFICAWages;
    double FEndOfYearYOS = 0;
    int FNormalRetireAge = 0;
    bool FEmployerNonProfit = false;
    TWorkStatus FWorkStatus = wsFullTime;
    TDateTime FDOB = 0;
    int FMEAYear = 0;
    double FWorkPercent = 0;
    bool FCalcEndOfYearYOS = false;
    int FDOE = 0;
    int FDateEnteredRetirePlan = 0;
    bool FEmployerContribsExcessFring = false;
    bool FEEDoubleUpParticipation = false;
    TMatureSaverAppliedTo FMSAT = msat403b;
    bool FAllows15YearCatchup = false;
    TMEACalcType FCalcType = mct403b;
    int FBirthYear = 0;
    bool FIncludeBenefitPackageAsIncome = false;
    bool FFour57HasCatchUp = false;
};

// ------------------------------------------------------ 457(b) history

class TMEA457HistoricComp
{
public:
    TMEA457HistoricComp(int aYear, double aLimit, double aComp, double aContrib)
        : FYear(aYear), FComp(aComp), FLimit(aLimit), FContrib(aContrib)
    {
    }
    int Year() const { return FYear; }
    void SetYear(int aValue) { FYear = aValue; }
    double Comp() const { return FComp; }
    void SetComp(double aValue) { FComp = aValue; }
    double Limit() const { return FLimit; }
    double Contrib() const { return FContrib; }
    void SetContrib(double aValue) { FContrib = aValue; }
    // The year's limit left unused, whole dollars, never below 0.
    double Unused() const;

private:
    int FYear;
    double FComp;
    double FLimit;
    double FContrib;
};

class TMEA457HistoricComps
{
public:
    // The first year a history can hold.
    static constexpr int EarliestYear = 1997;

    std::function<void(TMEA457HistoricComps&)> OnChanged;

    int Count() const { return static_cast<int>(FItems.size()); }
    TMEA457HistoricComp& Item(int aIndex) { return *FItems.at(aIndex); }
    const TMEA457HistoricComp& Item(int aIndex) const { return *FItems.at(aIndex); }
    TMEA457HistoricComp& Add(int aYear, double aLimit, double aComp, double aContrib);
    // Searching from the end; -1 when absent.
    int IndexOfYear(int aYear) const;
    void Clear() { FItems.clear(); }

    // One item per year aFirstYear..aMEACalcYear from the stored text; a
    // missing or unreadable value counts as 0; the limit is the year's 457(b)
    // limit. Raises OnChanged.
    void LoadFromText(int aFirstYear, int aMEACalcYear, const QString& aText);
    QString SaveToText() const;

    int Firstyear() const { return FFirstYear; }
    void SetFirstyear(int aValue);
    int MEACalcyear() const { return FMEACalcYear; }
    void SetMEACalcyear(int aValue);
    // Drops the years outside Firstyear..MEACalcyear, adds the missing ones
    // (nothing contributed) and sorts by year.
    void CheckYearList();

    double TotalUnusedContrib() const;

private:
    void RaiseChanged()
    {
        if (OnChanged)
            OnChanged(*this);
    }

    std::vector<std::unique_ptr<TMEA457HistoricComp>> FItems;
    int FFirstYear = 0;
    int FMEACalcYear = 0;
};

// The 457(b) annual limit of aYear in dollars (the published figures; raises
// ERangeError for a year with none).
double MEA457LimitDollars(int aYear);
