#pragma once
// One qualified retirement plan an employer offers through payroll (the
// primary "TSA" plan or the secondary "457" plan): its fund type, how the
// employee's pre-tax and Roth deferrals are entered, on which checks of the
// year it is active, and what the employer puts in. The employer's rule is
// either the simple one kept here (a match of the deferral with a percent
// and a dollar cap, a percent of pay, dollars per check) or, for the custom
// fund type, a custom defined-contribution plan found by its ID, whose own
// contribution model decides.
//
//   TERRetSysContrib& tsa = employer.TSA();
//   tsa.SetFundTypeID(T403bFund::ClassRef()->ID());
//   tsa.SetMatchingPercent(50);
//   tsa.SetMaxMatchPercent(6);
//   double er = tsa.Contrib(date, nextDate, false, Currency(2000), ytd, Currency(200), {}, limit, 45, 10, 26);
//   // 60.00: half of the deferral, at most half of 6 % of pay
//
// Contract: amounts are dollars; the simple match is rounded to cents and
// the percent-of-pay part to whole dollars, halves to even. A custom plan
// ID the plan lookup cannot supply falls back to the default fund type and
// the percent method, reporting nothing. Setters fire the change event
// only on a real change (exact comparison; the schedule ignores case).
// QtCore only.
#include "core/types/Currency.h"
#include "engine/accounts/RetireFundTypes.h"

#include <QString>
#include <functional>
#include <memory>

class TDCPlan;
class TEmployer;
template <class T>
class TFields;
template <class E>
class TEnumNames;

// How the employee's deferral to a plan is entered (stored ordinals).
enum TEEContribMethod
{
    ecmDollar = 0,
    ecmPercent = 1
};
const TEnumNames<TEEContribMethod>& EEContribMethodNames();

class TERRetSysContrib
{
public:
    using TChangeEvent = std::function<void()>;

    // aEmployer gives PayPerYear (may be null: no checks).
    TERRetSysContrib(const TEmployer* aEmployer, TChangeEvent aOnChanged);
    ~TERRetSysContrib();
    TERRetSysContrib(const TERRetSysContrib&) = delete;
    TERRetSysContrib& operator=(const TERRetSysContrib&) = delete;

    static const TFields<TERRetSysContrib>& Fields();

    // Copies the amounts, both methods, the fund type, the schedule, a copy
    // of the custom plan, its ID and the Roth-match flag; keeps its own
    // employer and change event and fires nothing.
    void Assign1(const TERRetSysContrib& aERRetSysContrib);
    // Frees the loaded plan and asks the plan lookup for CustomPlanID.
    void LoadCustomPlan();

    // The check's state in Schedule (checks from 1).
    bool GetCheckActive(int aIndex) const;
    // Active checks among 1..the employer's PayPerYear.
    int CountActive() const;

    // The employer's contribution to this plan for one check, in dollars.
    // aDate and aNextDate are day numbers of this check and the next one.
    double Contrib(TDateTime aDate, TDateTime aNextDate, bool aIsLastCheck, Currency aEEIncome, Currency aYTDIncome,
                   Currency aEEContrib, Currency aEROutsideContrib, Currency aAnnualSalaryLimit, double aAge,
                   double aYOS, int aPayPerYear) const;
    // The employer's contribution to the Roth part of a custom plan for one
    // check; 0 when the Roth match is part of Contrib or there is no plan.
    double RothContrib(double aYOS, double aSalary, double aYTDSalary, double aEEContrib,
                       double aAnnualSalaryLimit) const;
    // The highest percents of pay the employer matches. The simple rule
    // leaves aCombinedPercent as passed in.
    void MatchingMaxPercent(double aPaycheckIncome, double aYOS, double& aCombinedPercent, double& aPreTaxPercent,
                            double& aRothPercent) const;
    // The words describing the employer contribution ("None" when empty and
    // aAllowBlankDescrip is false).
    QString Description(const QString& aProfitSharingClass, bool aAllowBlankDescrip) const;

    TBaseRetireFundTypeClass FundClass() const { return FFundClass; }
    // The fund type's ID; NoFundClassID without one.
    int FundTypeID() const;
    // Fires nothing. Leaving the custom type drops the custom plan; a hidden
    // type or an unknown ID gives the first registered type.
    void SetFundTypeID(int aValue);

    double MatchingPercent() const { return FMatchingPercent; }
    void SetMatchingPercent(double aValue);
    double MaxMatchDollar() const { return FMaxMatchDollar; }
    void SetMaxMatchDollar(double aValue);
    double Percent() const { return FPercent; }
    void SetPercent(double aValue);
    double MaxMatchPercent() const { return FMaxMatchPercent; }
    void SetMaxMatchPercent(double aValue);
    double DollarPerPaycheck() const { return FDollarPerPaycheck; }
    void SetDollarPerPaycheck(double aValue);
    TEEContribMethod PreTaxContribMethod() const { return FPreTaxContribMethod; }
    void SetPreTaxContribMethod(TEEContribMethod aValue);
    QString Schedule() const { return FSchedule; }
    void SetSchedule(const QString& aValue);
    TEEContribMethod RothContribMethod() const { return FRothContribMethod; }
    void SetRothContribMethod(TEEContribMethod aValue);
    // Null unless a custom plan is loaded.
    TDCPlan* DCPlan() const { return FDCPlan.get(); }
    int CustomPlanID() const { return FCustomPlanID; }
    void SetCustomPlanID(int aValue);
    bool ERMatchesRothContrib() const { return FERMatchesRothContrib; }
    void SetERMatchesRothContrib(bool aValue);

    // The methods as ordinals; writing a value outside 0..1 writes ecmDollar.
    int EEMethodID() const { return static_cast<int>(FPreTaxContribMethod); }
    void SetEEMethodID(int aValue);
    int RothContribMethodID() const { return static_cast<int>(FRothContribMethod); }
    void SetRothContribMethodID(int aValue);

    QString FundName() const;
    bool SupportsRoth() const;
    bool IsCustomPlan() const;
    bool CombinedPreTaxRothERMatching() const;
    bool HasERContrib() const;
    bool HasERRothContrib() const;
    bool RequiresDOEDOB() const;
    bool RequiresYOS() const;
    bool AllowEEElectiveContrib() const;

private:
    void Changed() const;
    void FreeCustomPlan();

    TBaseRetireFundTypeClass FFundClass = nullptr;
    const TEmployer* FEmployer;
    TChangeEvent FOnChanged;
    double FMatchingPercent = 0;
    double FMaxMatchDollar = 0;
    double FPercent = 0;
    double FMaxMatchPercent = 0;
    double FDollarPerPaycheck = 0;
    TEEContribMethod FPreTaxContribMethod = ecmDollar;
    QString FSchedule;
    TEEContribMethod FRothContribMethod = ecmDollar;
    std::unique_ptr<TDCPlan> FDCPlan;
    int FCustomPlanID = 0;
    bool FERMatchesRothContrib = true;
};
