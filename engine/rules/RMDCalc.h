#pragma once
// Required minimum distributions: the age at which they start, the divisor of
// an owner, a spouse beneficiary or another beneficiary, the distribution of
// one year (TRMDCalcClass, which every tax-deferred account of a projection
// owns) and the year-by-year schedule of one account (TRMDAccount) that the
// RMD calculator shows.
//
// Divisors come from the IRS tables of the 2022 revision (data/rmd/): the
// Uniform Lifetime Table (below age 72 as IRS Notice 2022-6, Appendix A,
// prints it), the Joint and Last Survivor Table for a spouse more than ten
// years younger, and the Single Life Table for other beneficiaries.
//
//   TRMDCalcClass calc;
//   Currency rmd = calc.QuickCalcRMD(1950, 74.0, Currency(100000));   // 3,921.57
//   if (calc.Error()) ... calc.ErrorMsg() says why nothing is due
//
// Ages are fractional years at the end of the calendar year (EOY ages),
// money is Currency, rates are percents.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/rules/LifeExpectancy.h"

#include <QString>

enum TIncreaseMethod
{
    imNone = 0,
    imPercent = 1,
    imDollar = 2
};
inline constexpr int IncreaseMethodHigh = imDollar;
inline constexpr const char* IncreaseMethodNames[] = {"None", "Annually by %", "Annually by $"};
// The display format of the increase value of each method (none for imNone).
inline constexpr const char* IncreaseMethodFormats[] = {"", ",0.0000%", "$,0.00"};

enum TClientBene
{
    cbClient = 0,
    cbBene = 1
};
inline constexpr const char* ClientBeneNames[] = {"Client", "Beneficiary"};

// Whether a year's distribution leaves the balance before the year's growth
// (rmddtBOY) or after it (rmddtEOY).
enum TRMDDistributionTime
{
    rmddtBOY = 0,
    rmddtEOY = 1
};

// The age at which distributions must start, by birth year, as the law has
// it since SECURE 2.0: 72 up to 1950, 73 for 1951 to 1959, 75 from 1960.
int RMDStartAge(Word aBirthYear);
// aAge >= RMDStartAge(aBirthYear).
bool RMDAgeReached(Word aBirthYear, double aAge);
// The calculators' name for RMDAgeReached.
inline bool HasReachedRMDAge(Word aBirthYear, double aAge)
{
    return RMDAgeReached(aBirthYear, aAge);
}

// The required beginning date of a person born in aBirthYear: 1 April of
// the year after the one in which RMDStartAge is reached.
TDateTime RequiredBeginningDate(Word aBirthYear);

// The last year of the ten-year rule for an account whose owner died in
// aDeathYear: the account must be empty by the end of the tenth calendar
// year after the year of death (IRC 401(a)(9)(H)(i)).
constexpr int TenYearRuleLastYear(int aDeathYear)
{
    return aDeathYear + 10;
}

// The first year whose distribution a beneficiary under the ten-year rule
// must take before the last year: the final regulations apply from 2025,
// and IRS Notices 2022-53, 2023-54 and 2024-35 waived those of 2021 to 2024.
inline constexpr int TenYearRuleFirstAnnualYear = 2025;

// What a designated beneficiary who is not an eligible designated
// beneficiary must take in aYear from an account whose owner, born in
// aOwnerBirthYear, died in aDeathYear (2020 or later); the beneficiary was
// born in aBeneBirthYear; aBalance is the balance at the end of the year
// before:
// - nothing up to the year of death;
// - the whole balance from the last year (TenYearRuleLastYear) on;
// - in the years between, only when the owner died on or after the required
//   beginning date (aOwnerDiedOnOrAfterRBD) and not before 2025: aBalance
//   divided by the longer of the beneficiary's remaining life expectancy
//   (the single-life value at the beneficiary's age in the year after the
//   death, less one for each later year) and the owner's (the single-life
//   value at the owner's age in the year of death, less one for each later
//   year), rounded to cents (a half to even); the whole balance once that
//   divisor is 1 or less (26 CFR 1.401(a)(9)-5(d) and (e), July 2024).
// aFactor receives the divisor, 1 for a whole balance and 0 when nothing is
// due.
Currency TenYearRuleRMD(int aOwnerBirthYear, bool aOwnerDiedOnOrAfterRBD, int aBeneBirthYear, int aDeathYear, int aYear,
                        Currency aBalance, double& aFactor);

// Uniform Lifetime Table: the divisor for a whole age 10 to 120 (120 and
// over read 120); 0 below 10.
double UniformLifetimeDivisor(int aAge);
// Joint and Last Survivor Table: both ages 20 to 120 (the ages IRS
// Publication 590-B prints; the regulation's ages 0 to 19 are not held).
// Ages outside are clamped into the table (120 reads "120 and over"), so a
// caller that may meet an age under 20 checks it against JointLifeTableLow.
inline constexpr int JointLifeTableLow = 20;
inline constexpr int JointLifeTableHigh = 120;
double JointLifeDivisor(int aOwnerAge, int aBeneAge);

// The distribution of one year. Setters store a changed value and mark the
// object dirty; MinimumDistribution and IRSTableFactor compute when dirty.
// A year that requires nothing leaves MinimumDistribution at 0 and says why
// in ErrorMsg; nothing is raised.
class TRMDCalcClass
{
public:
    TRMDCalcClass() = default;
    void Assign(const TRMDCalcClass& aItem);

    const QString& ErrorMsg() const;
    bool Error() const { return FError != TError::None; }
    // The divisor used.
    double IRSTableFactor();
    Currency MinimumDistribution();

    double BenesEOYAge() const { return FBenesEOYAge; }
    void SetBenesEOYAge(double aValue);
    bool HasBene() const { return FHasBene; }
    void SetHasBene(bool aValue);
    // The balance the distribution is computed from (the prior year end's).
    Currency AccountValue() const { return FAccountValue; }
    void SetAccountValue(Currency aValue);
    // EOY age of the person whose distribution it is.
    double Age() const { return FAge; }
    void SetAge(double aValue);
    bool BeneIsSpouse() const { return FBeneIsSpouse; }
    void SetBeneIsSpouse(bool aValue);
    bool Is403bAct() const { return FIs403bAct; }
    void SetIs403bAct(bool aValue);
    // A 403(b) account's balance of 31 December 1986, which is left out of
    // the basis until age 75.
    Currency Dec311986Balance() const { return FDec311986Balance; }
    void SetDec311986Balance(Currency aValue);
    // The person is a beneficiary taking distributions from an inherited account.
    bool IsBene() const { return FIsBene; }
    void SetIsBene(bool aValue);
    // Compute a distribution even before the required age.
    bool AlwaysDistribute() const { return FAlwaysDistribute; }
    void SetAlwaysDistribute(bool aValue);
    Word BirthYear() const { return FBirthYear; }
    void SetBirthYear(Word aValue);

    // The owner's distribution of aBalance at aEOYAge: no beneficiary, not a
    // 403(b) account. 0 (and ErrorMsg) when the age requires none.
    Currency QuickCalcRMD(Word aBirthYear, double aEOYAge, Currency aBalance);
    // A beneficiary's distribution of an account inherited in aInheritedYear
    // (the year of the owner's death); aBirthYear is the beneficiary's.
    // Inherited from 2020 on, the ten-year rule for an owner who died before
    // the required beginning date (nothing is known of the owner here):
    // nothing before TenYearRuleLastYear, then the whole balance (see
    // TenYearRuleRMD for an owner who died later). Before 2020: the single-life
    // divisor of the beneficiary's age in the year after the death, less one
    // for each further year, not below 1; aFactor receives the divisor (and
    // is left alone for an account inherited from 2020 on).
    static Currency QuickCalcInheritedRMD(int aBirthYear, int aInheritedYear, int aCurrentYear, Currency aBalance);
    static Currency QuickCalcInheritedRMD(int aBirthYear, int aInheritedYear, int aCurrentYear, Currency aBalance,
                                          double& aFactor);

private:
    void Calculate();
    double UniformDivisor();
    double JointDivisor();

    // Why the last year required nothing, with the age the message names;
    // the text is made when asked for (the projections ask a year before
    // the required age every year and never read why).
    enum class TError
    {
        None,
        AgeNotRequired,
        AgeBelowTable,
        OwnerBelowJointTable,
        BeneBelowJointTable
    };
    void SetError(TError aError, double aAge);
    TError FError = TError::None;
    double FErrorAge = 0;
    mutable QString FErrorMsg;
    mutable TError FErrorMsgOf = TError::None;
    mutable double FErrorMsgAge = 0;
    double FIRSTableFactor = 0;
    Currency FMinimumDistribution;
    double FBenesEOYAge = 0;
    bool FHasBene = false;
    bool FDirty = true;
    Currency FAccountValue;
    double FAge = 0;
    bool FBeneIsSpouse = false;
    bool FIs403bAct = false;
    Currency FDec311986Balance;
    bool FIsBene = false;
    bool FAlwaysDistribute = false;
    Word FBirthYear = 0;
};

class TRMDYearValues
{
public:
    Currency InterestEarned() const { return FInterestEarned; }
    Currency BOYValue() const { return FBOYValue; }
    Currency EOYValue() const { return FEOYValue; }
    Currency RMD() const { return FRMD; }
    void AssignValues(Currency aBOYValue, Currency aRMD, Currency aInterestEarned, Currency aEOYValue);

private:
    Currency FInterestEarned;
    Currency FBOYValue;
    Currency FEOYValue;
    Currency FRMD;
};

// One year of a schedule.
class TRMDYear
{
public:
    TRMDYear(Word aYear, TDateTime aDate, TClientBene aClientBene, double aClientAge, double aBeneAge,
             double aRMDFactor, Currency aDeposit);

    // Deposits of the year.
    Currency Deposit() const { return FDeposit; }
    // -1 in the beneficiary's years.
    double ClientAge() const { return FClientAge; }
    // -1 after the beneficiary's life expectancy.
    double BeneAge() const { return FBeneAge; }
    // 31 December of the year.
    TDateTime Date() const { return FDate; }
    // The divisor; 0 when no distribution is due.
    double RMDFactor() const { return FRMDFactor; }
    TClientBene ClientBene() const { return FClientBene; }
    // A second set of values for comparisons; the schedule leaves it at zero.
    TRMDYearValues& CompareRMD() { return FProposedValues; }
    const TRMDYearValues& CompareRMD() const { return FProposedValues; }
    TRMDYearValues& StdRMD() { return FStdRMD; }
    const TRMDYearValues& StdRMD() const { return FStdRMD; }
    Word Year() const { return FYear; }

private:
    Currency FDeposit;
    double FClientAge;
    double FBeneAge;
    TDateTime FDate;
    double FRMDFactor;
    TClientBene FClientBene;
    TRMDYearValues FProposedValues;
    TRMDYearValues FStdRMD;
    Word FYear;
};

class TRMDYears : public TObjectList<TRMDYear>
{
public:
    // The first row whose client age truncated is aAge, or -1.
    int IndexOfAge(int aAge) const;
};

// The year-by-year distribution schedule of one account, from the current
// calendar year (today from the program's clock) over the client's life
// expectancy, and with ShowBeneDist through the beneficiary's years. A
// setter that changes a value empties the schedule; reading a result
// calculates it again.
class TRMDAccount
{
public:
    TRMDAccount() = default;
    TRMDAccount(const TRMDAccount&) = delete;
    TRMDAccount& operator=(const TRMDAccount&) = delete;

    void Calculate();

    TRMDDistributionTime DistributionTime() const { return FDistributionTime; }
    void SetDistributionTime(TRMDDistributionTime aValue);
    TDateTime ClientsDOB() const { return FClientsDOB; }
    // Also sets ClientsBirthYear.
    void SetClientsDOB(TDateTime aValue);
    int RetireAge() const { return FRetireAge; }
    void SetRetireAge(int aValue);
    // Computed (to cents) unless entered: entering it turns
    // CalcClientsLifeExpect off.
    double ClientsLifeExpect();
    void SetClientsLifeExpect(double aValue);
    bool CalcClientsLifeExpect() const { return FCalcClientsLifeExpect; }
    void SetCalcClientsLifeExpect(bool aValue);
    bool HasBene() const { return FHasBene; }
    void SetHasBene(bool aValue);
    TDateTime BenesDOB() const { return FBenesDOB; }
    // Moves of less than a day are ignored.
    void SetBenesDOB(TDateTime aValue);
    // Both raise Exception "Unable to access beneficiary's information."
    // without a beneficiary.
    double BenesLifeExpect();
    void SetBenesLifeExpect(double aValue);
    bool CalcBenesLifeExpect() const { return FCalcBenesLifeExpect; }
    void SetCalcBenesLifeExpect(bool aValue);
    bool BeneIsSpouse() const { return FBeneIsSpouse; }
    void SetBeneIsSpouse(bool aValue);
    // Continue the schedule through the beneficiary's years.
    bool ShowBeneDist() const { return FShowBeneDist; }
    void SetShowBeneDist(bool aValue);
    Currency AccountValue() const { return FAccountValue; }
    void SetAccountValue(Currency aValue);
    // Distributions taken so far this year; stored for the calculator only.
    Currency YTDDistributoins() const { return FYTDDistributoins; }
    void SetYTDDistributoins(Currency aValue);
    bool Is403bAct() const { return FIs403bAct; }
    void SetIs403bAct(bool aValue);
    Currency Dec311986Balance() const { return FDec311986Balance; }
    void SetDec311986Balance(Currency aValue);
    // Percents a year, before and after the retirement age.
    double PreRetireInterestRate() const { return FPreRetireInterestRate; }
    void SetPreRetireInterestRate(double aValue);
    double PostRetireInterestRate() const { return FPostRetireInterestRate; }
    void SetPostRetireInterestRate(double aValue);
    // Sets both rates.
    void SetRateOfReturn(double aValue);
    // Deposit periods a year and the deposit of each period; deposits stop
    // once distributions start.
    int DepPerYear() const { return FDepPerYear; }
    void SetDepPerYear(int aValue);
    Currency DepValue() const { return FDepValue; }
    void SetDepValue(Currency aValue);
    // A change resets DepIncreaseValue to 0.
    TIncreaseMethod DepIncreaseMethod() const { return FDepIncreaseMethod; }
    void SetDepIncreaseMethod(TIncreaseMethod aValue);
    // Percent (imPercent) or dollars (imDollar) added to the deposit after
    // each year in which deposits were made.
    double DepIncreaseValue() const { return FDepIncreaseValue; }
    void SetDepIncreaseValue(double aValue);

    Word ClientsBirthYear() const { return FClientsBirthYear; }
    double ClientsEOYAge();
    double ClientsLifeExpectAge();
    double BenesEOYAge();
    double BenesLifeExpectAge();
    const QString& TargetMatchErrorMsg() const { return FTargetMatchErrorMsg; }
    int YearCount();
    // The row at aIndex as it stands (read YearCount first).
    TRMDYear* Year(int aIndex) const { return FRMDYears.Items(aIndex); }
    TRMDYear* GetYear(int aIndex) const { return Year(aIndex); }

private:
    void Invalidate();
    void CalculateIfDirty();
    void CheckHasBene() const;

    double FBenesEOYAge = 0;
    double FClientsEOYAge = 0;
    double FBenesLifeExpect = 0;
    double FClientsLifeExpect = 0;
    bool FCalcClientsLifeExpect = true;
    bool FCalcBenesLifeExpect = true;
    bool FDirty = true;
    TRMDCalcClass FRMDCalc;
    bool FHasBene = false;
    Currency FDepValue;
    double FDepIncreaseValue = 0;
    double FPreRetireInterestRate = 0;
    double FPostRetireInterestRate = 0;
    Currency FAccountValue;
    int FDepPerYear = 0;
    TDateTime FClientsDOB = 0;
    TDateTime FBenesDOB = 0;
    TIncreaseMethod FDepIncreaseMethod = imNone;
    TRMDYears FRMDYears;
    TLifeExpectancyValues FLifeExpect;
    int FRetireAge = 0;
    bool FBeneIsSpouse = false;
    bool FIs403bAct = false;
    Currency FYTDDistributoins;
    Currency FDec311986Balance;
    bool FShowBeneDist = false;
    TRMDDistributionTime FDistributionTime = rmddtEOY;
    QString FTargetMatchErrorMsg;
    double FClientsLifeExpectAge = 0;
    double FBenesLifeExpectAge = 0;
    Word FClientsBirthYear = 0;
};
