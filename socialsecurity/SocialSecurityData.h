#pragma once
// The Social Security inputs of one household and the per-person results of
// the benefit calculation: TSocialSecurityData owns the client (TSSClient)
// and the spouse (TSSPerson), each with date of birth, benefit method,
// earnings history or projected pay, GPO pension, WEP settings and life
// expectancy; the household adds the analysis settings and the list of
// input errors.
//
//   TSocialSecurityData data;
//   data.Client().SetDOB(EncodeDate(1962, 3, 15));
//   data.Client().SetLifeExpectAge(90);
//   data.Client().SetBenefitMethod(ssbmHistoricalIncome);
//   data.Client().Earnings().Add(2020, Currency(85000));
//   if (!data.GetHasErrors({}))
//       data.CalcPersons();                  // FRA, PIA, earnings test ...
//   Currency pia = data.Client().PIA();
//
// Input errors are collected (GetHasErrors), never raised: a bad input
// gives its message and the calculation still runs without a crash or a
// NaN (an invalid DOB leaves the results at -1). Amounts are Money, ages
// and rates doubles, dates TDateTime. Today comes from the program's clock.
//
// WEP and GPO: the inputs are kept and stored, but by the Social Security
// Fairness Act they reduce only benefits payable for months up to December
// 2023 (SSOffsetsApplyInMonth); every later month is paid without them.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "socialsecurity/SocialSecurityTypes.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

template <class T>
class TFields;

// ------------------------------------------------------------ base person

class TSSBasePerson
{
public:
    TSSBasePerson() = default;
    virtual ~TSSBasePerson() = default;
    TSSBasePerson(const TSSBasePerson&) = delete;
    TSSBasePerson& operator=(const TSSBasePerson&) = delete;

    TDateTime DOB() const { return FDOB; }
    // Stores the DOB; within the program's bounds (1920-01-01 through
    // 2007-01-01) it is valid and the birth fields and the current age
    // follow, otherwise they are all 0.
    void SetDOB(TDateTime aValue);
    Word BirthYear() const { return FBirthYear; }
    Word BirthMonth() const { return FBirthMonth; }
    Word BirthDayOfMonth() const { return FBirthDayOfMonth; }
    // The birth year, one less for a birthday on January 1.
    Word SSBirthYear() const { return FSSBirthYear; }
    bool DOBValid() const { return FDOBValid; }
    // Years (30/360) from the DOB to today.
    double CurrAge() const { return FCurrAge; }

    // When earnings stop: 0 for a person without a retirement choice.
    virtual TDateTime RetireDate() const { return 0; }
    int RetireYear() const;

    void Assign(const TSSBasePerson& aSource);

protected:
    double FCurrAge = 0;

private:
    TDateTime FDOB = 0;
    Word FBirthYear = 0;
    Word FBirthMonth = 0;
    Word FBirthDayOfMonth = 0;
    Word FSSBirthYear = 0;
    bool FDOBValid = false;
};

// ------------------------------------------------------- projected pay

class TSSPreRetireIncome
{
public:
    // The pay of one pay period.
    Currency Income() const { return FIncome; }
    void SetIncome(Currency aValue) { FIncome = aValue; }
    int PayPerYear() const { return FPayPerYear; }
    void SetPayPerYear(int aValue) { FPayPerYear = aValue; }
    // Percent per year; RaiseFactor = 1 + Raises/100.
    double Raises() const { return FRaises; }
    void SetRaises(double aValue);
    double RaiseFactor() const { return FRaiseFactor; }
    Currency AnnualIncome() const { return FIncome * FPayPerYear; }

    // The pay dates between the two dates at PayPerYear a year, less one.
    int GetPayPeriodsBetweenDate(TDateTime aStart, TDateTime aEnd) const;
    // The same from December 31 of the year before aDate to aDate.
    int GetPayPeriodsThroughDate(TDateTime aDate) const;

    void Assign(const TSSPreRetireIncome& aSource);

private:
    Currency FIncome;
    int FPayPerYear = 0;
    double FRaises = 0;
    double FRaiseFactor = 1;
};

// ------------------------------------------------------ earnings history

// One year of earnings; the last five values are written by the indexing.
class TSSAnnualIncome
{
public:
    int Year = 0;
    Currency SSEarnings;
    Currency AvgWage;
    double EarningsIndex = 0;
    Currency IndexedEarnings;
    Currency MaxEarnings;
    bool HasSubstantialEarnings = false;
    // Added for one calculation and removed afterwards.
    bool Temporary = false;

    static const TFields<TSSAnnualIncome>& Fields();
};

class TSSAnnualEarnings
{
public:
    explicit TSSAnnualEarnings(const TSSBasePerson* aPerson);
    TSSAnnualEarnings(const TSSAnnualEarnings&) = delete;
    TSSAnnualEarnings& operator=(const TSSAnnualEarnings&) = delete;

    // Birth year + 16 through birth year + 70.
    static void GetSSEarningsMinMaxYear(TDateTime aDOB, int& aMinYear, int& aMaxYear);

    int StartYear() const { return FStartYear; }
    void SetStartYear(int aValue) { FStartYear = aValue; }
    int EndYear() const { return FEndYear; }
    void SetEndYear(int aValue) { FEndYear = aValue; }
    // Percent a year by which earnings after the last entered year grow.
    double COLA() const { return FCOLA; }
    void SetCOLA(double aValue);
    bool AdjustRetireYearIncome() const { return FAdjustRetireYearIncome; }
    void SetAdjustRetireYearIncome(bool aValue) { FAdjustRetireYearIncome = aValue; }

    int Count() const { return FItems.Count(); }
    TSSAnnualIncome* Items(int aIndex) const { return FItems.Items(aIndex); }
    TObjectList<TSSAnnualIncome>::const_iterator begin() const { return FItems.begin(); }
    TObjectList<TSSAnnualIncome>::const_iterator end() const { return FItems.end(); }

    // Replaces the earnings of an existing year, else adds the year.
    TSSAnnualIncome* Add(int aYear, Currency aIncome);
    // An empty item (year 0, earnings 0).
    TSSAnnualIncome* Add();
    TSSAnnualIncome* ByYear(int aYear) const;
    int IndexByYear(int aYear) const;
    void DeleteByYear(int aYear);
    void Clear();
    // The entered earnings of a year, -1 when the year is absent.
    Currency IncomeByYear(int aYear) const;
    // The same with the projected years added for the look-up.
    Currency GetAnnualIncomeByYear(int aYear);
    // The projected earnings of a year after the last entered one (see the
    // .cpp); 0 when there is nothing to project from.
    Currency CalcIncomeByYear(int aYear) const;
    // Any year with earnings above 0.
    bool HasEarnings() const;
    // The item with the highest year whose earnings are not negative.
    TSSAnnualIncome* LastIncomeItem() const { return FLastIncome; }

    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();

    // The AIME counted up to the year of aLastIncomeDate (a whole dollar).
    Currency CalcAvgIndexedMonthlyEarnings(TDateTime aLastIncomeDate);
    // The years whose earnings reach the WEP's substantial earnings.
    int SubstantialEarningYears();

    void Assign(const TSSAnnualEarnings& aSource);

    // Adds the projected years from the year after the last one through
    // EndYear, flagged temporary; RemoveTemporaryYears takes them out.
    void AddTemporaryYears();
    void RemoveTemporaryYears();
    // Fills the indexing results of every year.
    void IndexEarnings();

private:
    void Changed();
    void SortByYear();
    void SelectLastIncome();
    Currency CountedEarnings(const TSSAnnualIncome& aItem) const;

    const TSSBasePerson* FPerson;
    TObjectList<TSSAnnualIncome> FItems;
    int FStartYear = 0;
    int FEndYear = 0;
    double FCOLA = 0;
    double FCOLAFactor = 1;
    bool FAdjustRetireYearIncome = true;
    int FPrevYear = 0;
    int FUpdateCount = 0;
    TSSAnnualIncome* FLastIncome = nullptr;
};

// ------------------------------------------------------- person inputs

class TSSPersonData : public TSSBasePerson
{
public:
    explicit TSSPersonData(TClientSpouse aCS);

    TClientSpouse CS() const { return FCS; }
    double LifeExpectAge() const { return FLifeExpectAge; }
    void SetLifeExpectAge(double aValue) { FLifeExpectAge = aValue; }
    TSSBenefitMethod BenefitMethod() const { return FBenefitMethod; }
    void SetBenefitMethod(TSSBenefitMethod aValue) { FBenefitMethod = aValue; }
    // The monthly benefit at FRA: entered for a projected benefit, the
    // computed PIA for historical earnings.
    Currency SSIncomeFRA() const { return FSSIncomeFRA; }
    void SetSSIncomeFRA(Currency aValue) { FSSIncomeFRA = aValue; }
    // "Client" or "Spouse" when empty.
    QString FirstName() const;
    void SetFirstName(const QString& aValue) { FFirstName = aValue; }
    bool SubjectToWEP() const { return FSubjectToWEP; }
    void SetSubjectToWEP(bool aValue) { FSubjectToWEP = aValue; }
    int WEPYears() const { return FWEPYears; }
    void SetWEPYears(int aValue) { FWEPYears = aValue; }
    TSSPreRetireIncome& Income() { return FIncome; }
    const TSSPreRetireIncome& Income() const { return FIncome; }
    // The monthly benefit being received now.
    Currency CurrentBenefit() const { return FCurrentBenefit; }
    void SetCurrentBenefit(Currency aValue) { FCurrentBenefit = aValue; }
    TSSAnnualEarnings& Earnings() { return FEarnings; }
    const TSSAnnualEarnings& Earnings() const { return FEarnings; }

    // Adds this person's input errors to aErrors.
    void CheckData(class TSSErrors& aErrors) const;

    void Assign(const TSSPersonData& aSource);

private:
    TClientSpouse FCS;
    double FLifeExpectAge = 0;
    TSSBenefitMethod FBenefitMethod = ssbmProjectedValue;
    Currency FSSIncomeFRA;
    QString FFirstName;
    bool FSubjectToWEP = false;
    int FWEPYears = 0;
    TSSPreRetireIncome FIncome;
    Currency FCurrentBenefit;
    TSSAnnualEarnings FEarnings;
};

// ------------------------------------------------------ GPO pension

class TSSPerson;

struct TSSPensionIncome
{
    TDateTime Date = 0;
    Currency Income;
    Currency GPOReduction;
};

class TSSPensionIncomes
{
public:
    explicit TSSPensionIncomes(const TSSPerson* aPerson) : FPerson(aPerson) {}
    TSSPensionIncomes(const TSSPensionIncomes&) = delete;
    TSSPensionIncomes& operator=(const TSSPensionIncomes&) = delete;

    // The monthly pension; 0 unless subject to GPO.
    Currency Income() const { return FSubjectToGPO ? FIncome : Currency(); }
    // The pension as entered, whether subject to GPO or not.
    Currency EnteredIncome() const { return FIncome; }
    void SetIncome(Currency aValue) { FIncome = aValue; }
    bool SubjectToGPO() const { return FSubjectToGPO; }
    void SetSubjectToGPO(bool aValue) { FSubjectToGPO = aValue; }
    int StartAge() const { return FStartAge; }
    void SetStartAge(int aValue) { FStartAge = aValue; }
    int StartMonth() const { return FStartMonth; }
    void SetStartMonth(int aValue) { FStartMonth = aValue; }
    // A fraction per year (0.02 is 2%).
    double AnnualIncrease() const { return FAnnualIncrease; }
    void SetAnnualIncrease(double aValue) { FAnnualIncrease = aValue; }
    bool IsCompounded() const { return FIsCompounded; }
    void SetIsCompounded(bool aValue) { FIsCompounded = aValue; }

    bool Active() const { return FSubjectToGPO && FIncome > Currency(); }
    bool HasIncome() const { return FHasIncome; }
    const std::vector<TSSPensionIncome>& Items() const { return FItems; }
    TDateTime StartDate() const { return FItems.empty() ? 0 : FItems.front().Date; }
    TDateTime EndDate() const { return FItems.empty() ? -1 : FItems.back().Date; }

    // The yearly schedule to the person's life expectancy with the offset
    // of each year (two thirds of the pension; none for months after
    // December 2023).
    void Calculate();
    void Clear() { FItems.clear(); }
    // The offset for the month of aDate.
    Currency GetGPOReductionByDate(TDateTime aDate) const;

    void Assign(const TSSPensionIncomes& aSource);

private:
    const TSSPerson* FPerson;
    Currency FIncome;
    bool FSubjectToGPO = false;
    int FStartAge = 0;
    int FStartMonth = 0;
    double FAnnualIncrease = 0;
    bool FIsCompounded = false;
    bool FHasIncome = false;
    std::vector<TSSPensionIncome> FItems;
};

// ------------------------------------------------- earnings-test years

class TSSPersonIncomeYear
{
public:
    TSSPersonIncomeYear(int aYear, bool aIsFRAYear, Currency aIncome, Currency aLoEarningsTest,
                        Currency aHiEarningsTest);

    int Year = 0;
    bool IsFRAYear = false;
    Currency Income;
    Currency LoEarningsTest;
    Currency HiEarningsTest;
    Currency AboveLoEarningsTest;
    Currency AboveHiEarningsTest;
    bool ExceedsLoEarningsTest = false;
    bool ExceedsHiEarningsTest = false;
    Currency LoEarningsReduction;
    Currency HiEarningsReduction;
    Currency EarningsReduction;
    bool HasEarningsReduction = false;

    static const TFields<TSSPersonIncomeYear>& Fields();
};

class TSSPersonIncomeYears : public TObjectList<TSSPersonIncomeYear>
{
public:
    TSSPersonIncomeYear* GetByYear(int aYear) const;
    Currency ReductionByYear(int aYear) const;
    void Assign(const TSSPersonIncomeYears& aSource);
};

// ------------------------------------------------------------ person

class TSSPerson : public TSSPersonData
{
public:
    explicit TSSPerson(TClientSpouse aCS);

    // The person inputs that a page edits and the client row stores. The
    // stored column of a row is the person word ("Client", "Spouse")
    // followed by the row's Column.
    static const TFields<TSSPerson>& Fields();

    int RetireAge() const { return FRetireAge; }
    void SetRetireAge(int aValue) { FRetireAge = aValue; }
    int RetireMonth() const { return FRetireMonth; }
    void SetRetireMonth(int aValue) { FRetireMonth = aValue; }
    TDateTime SpouseLifeExpectDate() const { return FSpouseLifeExpectDate; }
    void SetSpouseLifeExpectDate(TDateTime aValue) { FSpouseLifeExpectDate = aValue; }
    TSSPaymentDayOfMonth SSDayOfMonth() const { return FSSDayOfMonth; }
    TSSPensionIncomes& Pension() { return FPension; }
    const TSSPensionIncomes& Pension() const { return FPension; }

    // The last day of RetireMonth in birth year + RetireAge (a year later
    // when that month is before the birth month); 0 without a valid DOB or
    // a month outside 1..12.
    TDateTime RetireDate() const override;

    // Results of Calculate.
    TDateTime Age62Date() const { return FAge62Date; }
    TDateTime EarliestStartDate() const { return FEarliestStartDate; }
    int EarliestStartYear() const { return FEarliestStartYear; }
    TDateTime FRADate() const { return FFRADate; }
    TDateTime FRAYearMonth() const { return FFRAYearMonth; }
    Word FRAYear() const { return FFRAYear; }
    Word FRAMonth() const { return FFRAMonth; }
    TDateTime FRAFirstDayOfMonth() const { return FFRAFirstDayOfMonth; }
    // Years (66.5 for 66 and 6 months).
    double FRA() const { return FFRA; }
    QString FRADescrip() const { return FFRADescrip; }
    double SurvivorFRA() const { return FSurvivorFRA; }
    TDateTime Age70Date() const { return FAge70Date; }
    TDateTime LifeExpectDate() const { return FLifeExpectDate; }
    int LifeExpectYear() const { return FLifeExpectYear; }
    Currency SSIncomeAge62() const { return FSSIncomeAge62; }
    Currency SSIncomeAge70() const { return FSSIncomeAge70; }
    // The PIA: from an earnings history, the PIA of the year of first
    // eligibility with every year of earnings counted (indexed to the year
    // of 60, later years at face value), as SSA's recomputations reach it;
    // for a projected benefit the amount entered.
    Currency PIA() const { return FPIA; }
    // The year 62 is attained (the year of the PIA's bend points).
    int EligibilityYear() const { return FEligibilityYear; }
    // The year whose dollars the PIA and the benefits figured from it are
    // in: the year of first eligibility for a PIA computed from earnings
    // (SSA raises it by every COLA from that year on), the current year for
    // an amount entered from SSA's statement or a benefit received now.
    int COLABaseYear() const;
    // The PIA with the earnings through aLastYear counted (the initial
    // computation counts those through the year before entitlement, each
    // recomputation one year more); PIA for a projected benefit.
    Currency PIAWithEarningsThrough(int aLastYear);
    // The own benefit claimed at aDate (without WEP, which no month after
    // 2023 has): aFirst in the year of the claim, aSteps the amounts from a
    // later January (the delayed credits of the claim's year, the
    // recomputations with the later years' earnings); aMonthsAdj the months
    // after (positive) or before (negative) FRA, at most to 70.
    void OwnBenefitSchedule(TDateTime aDate, double& aFirst, std::vector<TSSIncomeStep>& aSteps, int& aMonthsAdj);
    // OwnBenefitSchedule only reads the person (its PIAs by year are made,
    // or it needs none): threads may ask it side by side.
    bool OwnBenefitScheduleReadsOnly() const
    {
        return BenefitMethod() != ssbmHistoricalIncome || !DOBValid() || !FPIAThrough.empty();
    }
    const TSSPersonIncomeYears& Years() const { return FYears; }
    bool EarningsTestActive() const { return FEarningsTestActive; }
    Word EarningsTestFirstYear() const { return FEarningsTestFirstYear; }
    Word EarningsTestLastYear() const { return FEarningsTestLastYear; }

    bool HasCalculatedBenefit() const;
    void Clear();
    // Computes every result of the person.
    void Calculate();

    // aPIA claimed at aDate, without WEP.
    Currency CalcMonthlyBenefitAtDate(Currency aPIA, TDateTime aDate, int& aMonthsAdj) const;
    // aPIA adjusted for months after (positive) or before (negative) FRA.
    Currency CalcAdjustedBenefit(Currency aPIA, int aMonthsAdj) const;
    Currency CalcFromHistoricalIncome(TDateTime aRetireDate, TDateTime aIncomeStartDate, int& aMonthsAdj);
    // Half this person's PIA for aSpouse, truncated to the dime; 0 when
    // this person has no benefit or aSpouse already receives benefits.
    Currency GetSpousalBenefit(const TSSPerson& aSpouse, bool aSpouseHasFiled) const;
    // The spousal early reduction (a fraction) for a spousal benefit
    // starting at aDate; aMonthsEarly the months before FRA.
    double GetSpousalBenefitPenalty(TDateTime aDate, int& aMonthsEarly) const;
    Currency EarningsTestReductionForYear(int aYear) const;
    // The GPO offset for the month of aDate.
    Currency GPOReductionByDate(TDateTime aDate) const { return FPension.GetGPOReductionByDate(aDate); }
    // The earnings test year by year again, for benefits that start at
    // aBenefitStartDate (Calculate assumes the earliest start).
    void StartBenefitsAt(TDateTime aBenefitStartDate);

    void Assign(const TSSPerson& aSource);

protected:
    // The earnings test year by year from aBenefitStartDate.
    void CalcIncomeUntilRetire(TDateTime aBenefitStartDate);
    Currency IncomeForYear(int aYear);
    Currency IncomeBetween(TDateTime aStart, TDateTime aEnd);

private:
    int FRetireAge = 0;
    int FRetireMonth = 0;
    TDateTime FSpouseLifeExpectDate = 0;
    TSSPaymentDayOfMonth FSSDayOfMonth = ssdom2ndWed;
    TSSPensionIncomes FPension;

    TDateTime FAge62Date = 0;
    TDateTime FEarliestStartDate = 0;
    int FEarliestStartYear = 0;
    TDateTime FFRADate = 0;
    TDateTime FFRAYearMonth = 0;
    Word FFRAYear = 0;
    Word FFRAMonth = 0;
    TDateTime FFRAFirstDayOfMonth = 0;
    double FFRA = 0;
    QString FFRADescrip;
    double FSurvivorFRA = 0;
    TDateTime FAge70Date = 0;
    TDateTime FLifeExpectDate = 0;
    int FLifeExpectYear = 0;
    Currency FSSIncomeAge62;
    Currency FSSIncomeAge70;
    Currency FPIA;
    int FEligibilityYear = 0;
    // PIAWithEarningsThrough for the years from FPIAFirstYear on.
    int FPIAFirstYear = 0;
    std::vector<Currency> FPIAThrough;
    TSSPersonIncomeYears FYears;
    bool FEarningsTestActive = false;
    Word FEarningsTestFirstYear = 0;
    Word FEarningsTestLastYear = 0;
};

class TSSClient : public TSSPerson
{
public:
    TSSClient() : TSSPerson(csClient) {}

    // The inputs only the client has (stored with the "Client" prefix).
    static const TFields<TSSClient>& ClientOnlyFields();

    bool HasExSpouseBenes() const { return FHasExSpouseBenes; }
    void SetHasExSpouseBenes(bool aValue) { FHasExSpouseBenes = aValue; }
    Currency ExSpousePIA() const { return FExSpousePIA; }
    void SetExSpousePIA(Currency aValue) { FExSpousePIA = aValue; }
    bool HasWidowBenes() const { return FHasWidowBenes; }
    void SetHasWidowBenes(bool aValue) { FHasWidowBenes = aValue; }
    Currency PredeceasedPIA() const { return FPredeceasedPIA; }
    void SetPredeceasedPIA(Currency aValue) { FPredeceasedPIA = aValue; }

    // Half the former spouse's PIA, to the cent.
    Currency GetExSpousalBenefit() const;

    void Assign(const TSSClient& aSource);

private:
    bool FHasExSpouseBenes = false;
    Currency FExSpousePIA;
    bool FHasWidowBenes = false;
    Currency FPredeceasedPIA;
};

// ------------------------------------------------------------ errors

struct TSSError
{
    TClientSpouse Owner = csClient;
    QString ErrorMsg;
};

class TSSErrors
{
public:
    void Add(TClientSpouse aOwner, const QString& aErrorMsg) { FItems.push_back({aOwner, aErrorMsg}); }
    int Count() const { return static_cast<int>(FItems.size()); }
    const TSSError& Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
    void Clear() { FItems.clear(); }
    void Assign(const TSSErrors& aSource) { FItems = aSource.FItems; }
    // Copies the errors of aPerson into aErrors.
    void GetPersonErrors(TClientSpouse aPerson, TSSErrors& aErrors) const;
    QStringList Messages() const;
    std::vector<TSSError>::const_iterator begin() const { return FItems.begin(); }
    std::vector<TSSError>::const_iterator end() const { return FItems.end(); }

private:
    std::vector<TSSError> FItems;
};

// --------------------------------------------------------- household

class TSocialSecurityData
{
public:
    TSocialSecurityData();
    TSocialSecurityData(const TSocialSecurityData&) = delete;
    TSocialSecurityData& operator=(const TSocialSecurityData&) = delete;

    // The household's settings (the stored ones with their columns of
    // SocialSecurityInfo).
    static const TFields<TSocialSecurityData>& Fields();

    TSSClient& Client() { return FClient; }
    const TSSClient& Client() const { return FClient; }
    TSSPerson& Spouse() { return FSpouse; }
    const TSSPerson& Spouse() const { return FSpouse; }
    TSSPerson& GetPerson(TClientSpouse aCS);
    const TSSPerson& GetPerson(TClientSpouse aCS) const;
    const TSSErrors& Errors() const { return FErrors; }

    bool IncludeSpouse() const { return FIncludeSpouse; }
    void SetIncludeSpouse(bool aValue) { FIncludeSpouse = aValue; }
    TSSCOLAMethod COLAMethod() const { return FCOLAMethod; }
    void SetCOLAMethod(TSSCOLAMethod aValue) { FCOLAMethod = aValue; }
    double COLACustomValue() const { return FCOLACustomValue; }
    void SetCOLACustomValue(double aValue) { FCOLACustomValue = aValue; }
    TSSCompareIncomeMethod CalcAnalysis() const { return FCalcAnalysis; }
    void SetCalcAnalysis(TSSCompareIncomeMethod aValue) { FCalcAnalysis = aValue; }
    TScenarioFrequency ScenarioFreq() const { return FScenarioFreq; }
    void SetScenarioFreq(TScenarioFrequency aValue) { FScenarioFreq = aValue; }
    double RetireCOLA() const { return FRetireCOLA; }
    void SetRetireCOLA(double aValue) { FRetireCOLA = aValue; }
    double RetireROR() const { return FRetireROR; }
    void SetRetireROR(double aValue) { FRetireROR = aValue; }
    int TimeValueAge() const { return FTimeValueAge; }
    void SetTimeValueAge(int aValue) { FTimeValueAge = aValue; }
    int LumpSumAge() const { return FLumpSumAge; }
    void SetLumpSumAge(int aValue) { FLumpSumAge = aValue; }

    // Percent by COLAMethod.
    double COLA() const;
    // 1 + COLA/100 as of the last CalcPersons.
    double EffectiveCOLA() const { return FEffectiveCOLA; }
    TClientSpouse HighCS() const { return FIncludeSpouse ? csSpouse : csClient; }

    bool EarningsTestActive() const { return FEarningsTestActive; }
    Word EarningsTestFirstYear() const { return FEarningsTestFirstYear; }
    Word EarningsTestLastYear() const { return FEarningsTestLastYear; }

    // Calculates both persons and the household's earnings-test span.
    void CalcPersons();
    // Refills Errors with the input errors of the persons in aCSSet (an
    // empty set: both); true when there are any.
    bool GetHasErrors(TClientSpouseSet aCSSet);

    void Assign(const TSocialSecurityData& aSource);

private:
    TSSClient FClient;
    TSSPerson FSpouse{csSpouse};
    TSSErrors FErrors;
    bool FIncludeSpouse = false;
    TSSCOLAMethod FCOLAMethod = ssim10YearAvg;
    double FCOLACustomValue = 0;
    TSSCompareIncomeMethod FCalcAnalysis = sscaNone;
    TScenarioFrequency FScenarioFreq = sfQuick;
    double FRetireCOLA = 0;
    double FRetireROR = 0;
    int FTimeValueAge = 0;
    int FLumpSumAge = 0;
    double FEffectiveCOLA = 1;
    bool FEarningsTestActive = false;
    Word FEarningsTestFirstYear = 0;
    Word FEarningsTestLastYear = 0;
};

// ----------------------------------------------------- payment days

// The Wednesday a benefit is paid on by the birth day: 1-10 the second,
// 11-20 the third, 21-31 the fourth.
TSSPaymentDayOfMonth GetSSPaymentDayOfMonth(int aBirthDay);
// The payment date in the month that begins on aFirstOfMonth.
TDateTime CalcSSPaymentDate(TSSPaymentDayOfMonth aDayOfMonth, TDateTime aFirstOfMonth);
// The same for the month whose first is day aFirstDay, when its weekday is
// known (Sunday 1 ... Saturday 7), as in a walk month by month that counts
// it on.
inline TDateTime CalcSSPaymentDate(TSSPaymentDayOfMonth aDayOfMonth, int aFirstDay, int aFirstDayOfWeek)
{
    // Days from the first of the month to its second Wednesday, by the
    // first's weekday (Sunday first).
    static constexpr int toSecondWednesday[7] = {10, 9, 8, 7, 13, 12, 11};
    return aFirstDay + toSecondWednesday[aFirstDayOfWeek - 1] + 7 * static_cast<int>(aDayOfMonth);
}
// The weekday (Sunday 1 ... Saturday 7) of aDate.
int SSDayOfWeek(TDateTime aDate);
