#pragma once
// Federal employees' group life insurance (FEGLI): the coverage and premium
// of Basic insurance and of Options A, B and C, pay date by pay date from the
// current pay period until a chosen number of years after retirement, with
// the extra benefit of younger employees, the reductions from age 65 in
// retirement and the premiums of retirees. From those rows: today's premiums
// per pay period, month and year, the average premiums until retirement, one
// row per year of age, and the key years shown on screen.
//
//   TFEGLIClass fegli;
//   fegli.SetDOB(EncodeDate(1970, 3, 15));
//   fegli.SetRetireAgeInt(62);
//   fegli.SetRetireMonth(3);
//   fegli.SetSalary(Currency(1740.39));   // one pay period
//   fegli.SetPayPerYear(26);
//   fegli.SetYearsAfterRetire(20);
//   fegli.SetBasicCoverage(true);
//   fegli.Calculate();                    // Paychecks(), Years(), KeyYears()
//
// Contract:
// - Calculate validates first: with a message in ErrorMsgs it leaves the rows
//   empty (the averages keep their values) and raises nothing.
// - No option is priced without Basic coverage.
// - Premiums are per pay period of the employee's schedule; the rates are
//   those of a 26-a-year schedule scaled by 26 / PayPerYear.
// - Age70Insurance and CostAt70 may extend the projection to age 70 for the
//   lookup; YearsAfterRetire and the rows are as before afterwards.
// - Assign copies the inputs, not the results, and marks the data assigned.
//
// QtCore only.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TPensionConfig;
template <class T>
class TFields;
template <class E>
class TEnumNames;

enum TBasicAge65Reduction
{
    brNone = 0,
    br50Percent = 1,
    br75Percent = 2
};

enum TFEGLIMultiplierReduction
{
    fmrNone = 0,
    fmrPartial = 1,
    fmrAll = 2
};

enum TFEGLIInsuranceValue
{
    fivPremium = 0,
    fivAccumPremium = 1,
    fivCoverage = 2
};

// "No Reduction", "50% Reduction", "75% Reduction".
const TEnumNames<TBasicAge65Reduction>& BasicAge65ReductionNames();
// "None", "Partial", "Full".
const TEnumNames<TFEGLIMultiplierReduction>& FEGLIMultiplierReductionNames();
const TEnumNames<TFEGLIInsuranceValue>& FEGLIInsuranceValueNames();

// One row: a pay date, or a year of age.
class TFEGLIYear
{
public:
    static const TFields<TFEGLIYear>& Fields();

    // Copies every field.
    void Assign(const TFEGLIYear& aSource);
    // Adds the other row's salary and premium to this one's.
    void Add(const TFEGLIYear& aSource);

    Currency GetBasicValue(TFEGLIInsuranceValue aValueType) const;
    Currency GetOptionAValue(TFEGLIInsuranceValue aValueType) const;
    Currency GetOptionBValue(TFEGLIInsuranceValue aValueType) const;
    Currency GetOptionCValue(TFEGLIInsuranceValue aValueType) const;

    Currency Salary() const { return FSalary; }
    Currency BiWeeklyPremium() const { return FBiWeeklyPremium; }
    Currency Premium() const { return FPremium; }
    Currency OptionACoverage() const { return FOptionACoverage; }
    Currency OptionBCoverage() const { return FOptionBCoverage; }
    Currency OptionCCoverage() const { return FOptionCCoverage; }
    Currency BasicCoverage() const { return FBasicCoverage; }
    Currency AccumPremium() const { return FAccumPremium; }
    TDateTime Date() const { return FDate; }
    int Year() const { return FYear; }
    double Age() const { return FAge; }
    Currency OptionAPremium() const { return FOptionAPremium; }
    Currency BasicPremium() const { return FBasicPremium; }
    Currency OptionBPremium() const { return FOptionBPremium; }
    Currency OptionCPremium() const { return FOptionCPremium; }
    Currency OptionBAccumPremium() const { return FOptionBAccumPremium; }
    Currency OptionCAccumPremium() const { return FOptionCAccumPremium; }
    Currency OptionAAccumPremium() const { return FOptionAAccumPremium; }
    Currency BasicAccumPremium() const { return FBasicAccumPremium; }
    bool Retired() const { return FRetired; }
    Currency TotalCoverage() const { return FBasicCoverage + FOptionACoverage + FOptionBCoverage + FOptionCCoverage; }

private:
    friend class TFEGLIYears;

    Currency FSalary;
    Currency FBiWeeklyPremium;
    Currency FPremium;
    Currency FOptionACoverage;
    Currency FOptionBCoverage;
    Currency FOptionCCoverage;
    Currency FBasicCoverage;
    Currency FAccumPremium;
    TDateTime FDate = 0.0;
    int FYear = 0;
    double FAge = 0.0;
    Currency FOptionAPremium;
    Currency FBasicPremium;
    Currency FOptionBPremium;
    Currency FOptionCPremium;
    Currency FOptionBAccumPremium;
    Currency FOptionCAccumPremium;
    Currency FOptionAAccumPremium;
    Currency FBasicAccumPremium;
    bool FRetired = false;
};

// The values of one row as they are added to a list.
struct TFEGLIRowValues
{
    TDateTime Date = 0.0;
    bool Retired = false;
    double Age = 0.0;
    Currency Salary;
    Currency BiWeeklyPremium;
    Currency Premium;
    Currency AccumPremium;
    Currency BasicCoverage;
    Currency BasicPremium;
    Currency OptionACoverage;
    Currency OptionAPremium;
    Currency OptionBCoverage;
    Currency OptionBPremium;
    Currency OptionCCoverage;
    Currency OptionCPremium;
};

// An owning list of rows.
class TFEGLIYears
{
public:
    int Count() const { return int(FItems.size()); }
    TFEGLIYear* Items(int aIdx) const { return FItems.at(aIdx).get(); }
    TFEGLIYear* operator[](int aIdx) const { return Items(aIdx); }
    TFEGLIYear* First() const { return FItems.empty() ? nullptr : FItems.front().get(); }
    TFEGLIYear* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
    void Clear() { FItems.clear(); }
    void Delete(int aIdx) { FItems.erase(FItems.begin() + aIdx); }

    // Appends a row; Year is the year of the date and each part's
    // accumulated premium is the previous row's plus this premium.
    TFEGLIYear* Add(const TFEGLIRowValues& aValues);
    // Appends an empty row.
    TFEGLIYear* Add();
    // Empties the list and adds a copy of each source row through the full
    // Add (the parts' accumulated premiums are summed again).
    void Assign(const TFEGLIYears& aYears);
    // One row per year of age (the age's whole part) from the pay-date rows:
    // salary and premiums summed, accumulated premiums of the year's last
    // pay date; date, age, coverages and retired flag of its first.
    void QuickAssign(const TFEGLIYears& aFEGLIPaychecks, int aPayPerYear);

    bool HasBasicPremium() const;
    bool HasOptionBPremium() const;
    bool HasOptionCPremium() const;
    // Any Option A coverage (fivCoverage) or premium (the other values).
    bool HasOptionA(TFEGLIInsuranceValue aValueType) const;

private:
    template <class G>
    bool HasPositiveValue(G aGet) const;

    std::vector<std::unique_ptr<TFEGLIYear>> FItems;
};

class TFEGLIOptionCDepenent
{
public:
    static const TFields<TFEGLIOptionCDepenent>& Fields();

    TFEGLIOptionCDepenent(QString aName, bool aContinueAfter22, TDateTime aDOB)
        : FContinueAfter22(aContinueAfter22), FName(std::move(aName)), FDOB(aDOB)
    {}
    // Stays covered after age 22 (a child incapable of self-support).
    bool ContinueAfter22() const { return FContinueAfter22; }
    QString Name() const { return FName; }
    TDateTime DOB() const { return FDOB; }

private:
    bool FContinueAfter22;
    QString FName;
    TDateTime FDOB;
};

class TFEGLIOptionCDepenents
{
public:
    int Count() const { return int(FItems.size()); }
    TFEGLIOptionCDepenent* Items(int aIdx) const { return FItems.at(aIdx).get(); }
    void Clear() { FItems.clear(); }
    TFEGLIOptionCDepenent* Add(const QString& aName, bool aContinueAfter22, TDateTime aDOB);
    void Assign(const TFEGLIOptionCDepenents& aList);

private:
    std::vector<std::unique_ptr<TFEGLIOptionCDepenent>> FItems;
};

class TFEGLIAverages
{
public:
    static const TFields<TFEGLIAverages>& Fields();

    Currency Basic() const { return FBasic; }
    Currency OptionA() const { return FOptionA; }
    Currency OptionB() const { return FOptionB; }
    Currency OptionC() const { return FOptionC; }
    Currency Total() const { return FOptionA + FBasic + FOptionB + FOptionC; }
    void Clear() { *this = TFEGLIAverages(); }

private:
    friend class TFEGLIClass;

    Currency FOptionA;
    Currency FBasic;
    Currency FOptionB;
    Currency FOptionC;
};

class TFEGLIClass
{
public:
    static const TFields<TFEGLIClass>& Fields();

    TFEGLIClass();
    ~TFEGLIClass();
    TFEGLIClass(const TFEGLIClass&) = delete;
    TFEGLIClass& operator=(const TFEGLIClass&) = delete;

    // Copies the inputs (not the results); DataAssigned then reads true.
    void Assign(const TFEGLIClass& aFEGLI);
    // Validates, then rebuilds every result.
    void Calculate();
    // KeyYears := a copy of Years, filtered to the key years.
    void UpdateSummary();

    // ------------------------------------------------------------ inputs
    TClientSpouse ClientSpouse() const { return FClientSpouse; }
    void SetClientSpouse(TClientSpouse aValue) { FClientSpouse = aValue; }
    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime aValue) { FDOB = aValue; }
    int RetireAgeInt() const { return FRetireAgeInt; }
    void SetRetireAgeInt(int aValue) { FRetireAgeInt = aValue; }
    int RetireMonth() const { return FRetireMonth; }
    void SetRetireMonth(int aValue) { FRetireMonth = aValue; }
    // The pay of one pay period today.
    Currency Salary() const { return FSalary; }
    void SetSalary(Currency aValue) { FSalary = aValue; }
    int PayPerYear() const { return FPayPerYear; }
    void SetPayPerYear(int aValue) { FPayPerYear = aValue; }
    // The yearly raise in percent.
    double RaiseValue() const { return FRaiseValue; }
    void SetRaiseValue(double aValue) { FRaiseValue = aValue; }
    TPreRetireRaiseMethod RaiseMethod() const { return FRaiseMethod; }
    void SetRaiseMethod(TPreRetireRaiseMethod aValue) { FRaiseMethod = aValue; }
    TDateTime RaiseStartDate() const { return FRaiseStartDate; }
    void SetRaiseStartDate(TDateTime aValue) { FRaiseStartDate = aValue; }
    // The pay period of the year at which a raise is given.
    int RaisesCheckNo() const { return FRaisesCheckNo; }
    void SetRaisesCheckNo(int aValue) { FRaisesCheckNo = aValue; }
    int YearsAfterRetire() const { return FYearsAfterRetire; }
    void SetYearsAfterRetire(int aValue) { FYearsAfterRetire = aValue; }
    bool BasicCoverage() const { return FBasicCoverage; }
    void SetBasicCoverage(bool aValue) { FBasicCoverage = aValue; }
    bool PostalEmployee() const { return FPostalEmployee; }
    void SetPostalEmployee(bool aValue) { FPostalEmployee = aValue; }
    TBasicAge65Reduction BasicAge65Reduction() const { return FBasicAge65Reduction; }
    void SetBasicAge65Reduction(TBasicAge65Reduction aValue) { FBasicAge65Reduction = aValue; }
    bool OptionACoverage() const { return FOptionACoverage; }
    void SetOptionACoverage(bool aValue) { FOptionACoverage = aValue; }
    bool OptionBCoverage() const { return FOptionBCoverage; }
    void SetOptionBCoverage(bool aValue) { FOptionBCoverage = aValue; }
    int OptionBMultiplier() const { return FOptionBMultiplier; }
    void SetOptionBMultiplier(int aValue) { FOptionBMultiplier = aValue; }
    TFEGLIMultiplierReduction OptionBAge65ReduceMethod() const { return FOptionBAge65ReduceMethod; }
    void SetOptionBAge65ReduceMethod(TFEGLIMultiplierReduction aValue) { FOptionBAge65ReduceMethod = aValue; }
    // How many multiples reduce under a partial reduction.
    int OptionBAge65MultiReduce() const { return FOptionBAge65MultiReduce; }
    void SetOptionBAge65MultiReduce(int aValue) { FOptionBAge65MultiReduce = aValue; }
    bool OptionCCoverage() const { return FOptionCCoverage; }
    void SetOptionCCoverage(bool aValue) { FOptionCCoverage = aValue; }
    bool OptionCSpouse() const { return FOptionCSpouse; }
    void SetOptionCSpouse(bool aValue) { FOptionCSpouse = aValue; }
    int OptionCMultiplier() const { return FOptionCMultiplier; }
    void SetOptionCMultiplier(int aValue) { FOptionCMultiplier = aValue; }
    TFEGLIMultiplierReduction OptionCAge65ReduceMethod() const { return FOptionCAge65ReduceMethod; }
    void SetOptionCAge65ReduceMethod(TFEGLIMultiplierReduction aValue) { FOptionCAge65ReduceMethod = aValue; }
    int OptionCAge65MultiReduce() const { return FOptionCAge65MultiReduce; }
    void SetOptionCAge65MultiReduce(int aValue) { FOptionCAge65MultiReduce = aValue; }
    TFEGLIOptionCDepenents& OptionCDependents() { return *FDependents; }
    const TFEGLIOptionCDepenents& OptionCDependents() const { return *FDependents; }

    // ----------------------------------------------------------- results
    bool DataAssigned() const { return FDataAssigned; }
    const QStringList& ErrorMsgs() const { return FErrorMsgs; }
    const TFEGLIYears& Years() const { return *FYears; }
    const TFEGLIYears& KeyYears() const { return *FKeyYears; }
    const TFEGLIYears& Paychecks() const { return *FPaychecks; }
    const TFEGLIAverages& CurrentBiWeekly() const { return FCurrentBiWeekly; }
    const TFEGLIAverages& CurrentMonthly() const { return FCurrentMonthly; }
    const TFEGLIAverages& CurrentAnnual() const { return FCurrentAnnual; }
    const TFEGLIAverages& AvgsBiWeekly() const { return FAvgBiWeekly; }
    const TFEGLIAverages& AvgsMonthly() const { return FAvgMonthly; }
    const TFEGLIAverages& AvgsAnnual() const { return FAvgAnnual; }
    TDateTime RetireDate() const { return FRetireDate; }
    double RetireAgeDbl() const { return FRetireAgeDbl; }
    double YearsUntilRetire() const { return FYearsUntilRetire; }
    TDateTime ReductionStartDate() const { return FReductionStartDate; }

    // The first pay date's total coverage; that of the first pay date at or
    // past the retirement age.
    Currency CurrentInsurance() const;
    Currency RetireInsurance() const;
    // The first year row's premium; that of the first year at or past the
    // retirement age.
    Currency CostToday() const;
    Currency CostAtRetire() const;
    // The premiums paid from the first pay date up to the retirement age,
    // and up to age 70.
    Currency AccumAtRetire() const;
    Currency AccumAt70() const;
    // The coverage (pay dates) and premium (years) at age 70, extending the
    // projection for the lookup when it ends earlier.
    Currency Age70Insurance();
    Currency CostAt70();

private:
    struct TPart
    {
        Currency Coverage;
        Currency Premium;
    };

    bool IsRaiseYear(TDateTime aDate) const;
    double ReductionFraction(double aMax, double aRate, TDateTime aDate) const;
    TPart CalcBasic(TDateTime aDate, double aAge, Currency aAnnualPay) const;
    TPart CalcOptionA(TDateTime aDate, double aAge) const;
    TPart CalcOptionB(TDateTime aDate, double aAge, Currency aAnnualPay) const;
    TPart CalcOptionC(TDateTime aDate, double aAge) const;
    double OptionBRate(double aAge, bool aReducing) const;
    double OptionCRate(double aAge, bool aReducing) const;
    void SummarizeYears(TFEGLIYears& aYears) const;
    // aLookup of the first row of aRows (the pay dates or the years) aged 70
    // or more, on a projection extended to 70 when aRows ends earlier; the
    // projection's length is restored afterwards.
    template <class L>
    Currency LookupAt70(const TFEGLIYears& aRows, L aLookup);

    TDateTime FAge65Date = 0.0;
    bool FOptionCSpouse = false;
    bool FOptionBCoverage = false;
    bool FPostalEmployee = false;
    TBasicAge65Reduction FBasicAge65Reduction = brNone;
    TFEGLIMultiplierReduction FOptionBAge65ReduceMethod = fmrNone;
    TFEGLIMultiplierReduction FOptionCAge65ReduceMethod = fmrNone;
    bool FOptionACoverage = false;
    bool FOptionCCoverage = false;
    bool FBasicCoverage = false;
    double FRaiseValue = 0.0;
    Currency FSalary;
    int FYearsAfterRetire = 0;
    int FOptionCMultiplier = 0;
    int FOptionBMultiplier = 0;
    int FPayPerYear = 26;
    int FRaisesCheckNo = 1;
    TDateTime FDOB = 0.0;
    int FRetireAgeInt = 0;
    int FRetireMonth = 1;
    std::unique_ptr<TFEGLIOptionCDepenents> FDependents;
    bool FDataAssigned = false;
    TClientSpouse FClientSpouse = csClient;
    TPreRetireRaiseMethod FRaiseMethod = prrmEveryYear;
    TDateTime FRaiseStartDate = 0.0;
    int FOptionBAge65MultiReduce = 0;
    int FOptionCAge65MultiReduce = 0;
    QStringList FErrorMsgs;
    double FYearsUntilRetire = 0.0;
    TDateTime FRetireDate = 0.0;
    double FRetireAgeDbl = 0.0;
    TDateTime FReductionStartDate = 0.0;
    std::unique_ptr<TFEGLIYears> FYears;
    std::unique_ptr<TFEGLIYears> FKeyYears;
    std::unique_ptr<TFEGLIYears> FPaychecks;
    TFEGLIAverages FAvgBiWeekly;
    TFEGLIAverages FAvgMonthly;
    TFEGLIAverages FAvgAnnual;
    TFEGLIAverages FCurrentAnnual;
    TFEGLIAverages FCurrentBiWeekly;
    TFEGLIAverages FCurrentMonthly;
    int FRaiseOffsetYear = 0;
    const TPensionConfig* FSetupPension = nullptr;
};
