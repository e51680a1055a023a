#pragma once
// TRetirePersonBase: the client or the spouse of a household projection.
// It turns a few entered values (date of birth, retirement age and month,
// life-expectancy method and data, pay and raise rules) into the dates every
// account and the driver work with: the retirement date (never before the
// end of the current month), the life-expectancy date that ends the
// person's projection, the pay and raises until retirement.
//
// Derived dates are recomputed on first read after a change (DatesDirty);
// derived incomes and spouse values likewise (NeedsUpdate). Today comes from
// core's clock. The pension-plan person of the plans library derives from
// it and supplies the abstract service-year operations.
//
//     TRetireActMgr mgr;
//     TLifeExpectancyValues life;
//     TRetirePerson client(&mgr, csClient, &life);     // plans/RetirePerson.h
//     client.SetDOB(EncodeDate(1965, 3, 14));
//     client.SetRetireAgeInt(65);
//     client.SetRetireMonth(6);
//     client.RetireDate();               // 30 June 2030
//     client.RetireLifeExpectDate();     // the end of the projection for this person
#include "core/NotifyEvents.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <memory>
#include <vector>

class TAnnualContribInfo;
class TDateTimeList;
class TEmploymentHistory;
class TIntegerList;
class TLifeExpectancyValues;
class TRetireAccounts;
class TRetireActMgr;
template <class T>
class TFields;

// The year an every-other-year or every-third-year raise cycle counts from:
// the year of today plus 2 or 3, one less when no raise was had this year;
// 0 for the other raise methods.
int GetRaiseOffsetYear(TPreRetireRaiseMethod aRaiseMethod, bool aHadRaiseThisYear);

// One month end of the retirement period with the age reached.
class TDatesAndAgesItem
{
public:
    TDatesAndAgesItem(TDateTime aDate, int aDays, double aAge, bool aLeapYear)
        : FDays(aDays), FDate(aDate), FAge(aAge), FLeapYear(aLeapYear)
    {}
    static const TFields<TDatesAndAgesItem>& Fields();
    int Days() const { return FDays; }
    TDateTime Date() const { return FDate; }
    double Age() const { return FAge; }
    bool LeapYear() const { return FLeapYear; }

private:
    int FDays;
    TDateTime FDate;
    double FAge;
    bool FLeapYear;
};

// The month ends from a start date, Count entries; rebuilt when read after
// a change.
class TDatesAndAgesItems
{
public:
    static const TFields<TDatesAndAgesItems>& Fields();
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime aValue);
    double StartAge() const { return FStartAge; }
    void SetStartAge(double aValue);
    int Count() const { return FCount; }
    void SetCount(int aValue);
    bool Dirty() const { return FDirty; }
    void Update();
    const TDatesAndAgesItem* Items(int aIndex);
    void Assign(const TDatesAndAgesItems& aSource);

private:
    TDateTime FStartDate = 0;
    double FStartAge = 0;
    int FCount = 0;
    bool FDirty = true;
    TObjectList<TDatesAndAgesItem> FItems;
};

// A dated step of CalcAmortizedPayment: days since the previous step and
// whether a yearly raise falls on it.
class TDateDaysRaiseItem
{
public:
    TDateDaysRaiseItem(TDateTime aDate, int aDays, bool aDoRaise);
    static const TFields<TDateDaysRaiseItem>& Fields();
    bool DoRaise() const { return FDoRaise; }
    void SetDoRaise(bool aValue) { FDoRaise = aValue; }
    int Days() const { return FDays; }
    void SetDays(int aValue) { FDays = aValue; }
    // Month and LeapYear keep the values of the date given at creation.
    TDateTime Date() const { return FDate; }
    void SetDate(TDateTime aValue) { FDate = aValue; }
    bool LeapYear() const { return FLeapYear; }
    Word Month() const { return FMonth; }

private:
    bool FDoRaise;
    int FDays;
    TDateTime FDate;
    bool FLeapYear;
    Word FMonth;
};

class TDateDaysRaiseItems : public TObjectList<TDateDaysRaiseItem>
{
public:
    using TObjectList<TDateDaysRaiseItem>::Add;
    TDateDaysRaiseItem* Add(TDateTime aDate, int aDays, bool aDoRaise);
};

class TRetirePersonBase
{
public:
    TRetirePersonBase(TRetireActMgr* aActMgr, TClientSpouse aClientSpouse, TLifeExpectancyValues* aLifeValues);
    virtual ~TRetirePersonBase();
    TRetirePersonBase(const TRetirePersonBase&) = delete;
    TRetirePersonBase& operator=(const TRetirePersonBase&) = delete;
    // The values scripts read and write.
    static const TFields<TRetirePersonBase>& Fields();

    // The plan operations the pension-plan person supplies.
    virtual double GetRetireYOS() = 0;
    virtual double GetPlanValueA() = 0;
    virtual double GetPlanValueB() = 0;
    virtual void Update();
    virtual bool GetUsingSSModel() = 0;
    virtual void Assign(const TRetirePersonBase& aItem);
    virtual bool GetPlanFlag() = 0;
    virtual void UpdatePlanValues() = 0;
    virtual void Invalidate() { MarkChanged(); }
    virtual double CalcBaseYOS(TYOSCalcType aYOSTime) = 0;
    virtual double YOSBetween(TDateTime aStartDate, TDateTime aEndDate) = 0;
    virtual double YOSThrough(TDateTime aEndDate) = 0;
    virtual double YOSAtAge(double aAge) = 0;
    virtual double AgeAtYOS(double aYOS, double aMaxValue) = 0;
    virtual double AgeAtQualifingYOS(double aYOS, double aMaxAge, bool aQualifyForYOS) = 0;
    virtual TDateTime DateAtYOS(double aYOS) = 0;
    virtual TDateTime DateAtQualifingYOS(double aYOS, double aQualifingYOS) = 0;

    // Class-level rules.
    static double CalcCurrAge(TDateTime aDOB);
    static TDateTime CalcRetireDate(TDateTime aDOB, int aRetireAge, int aRetireMonth);
    static double CalcRetireAge(TDateTime aDOB, TDateTime aRetireDate);
    static TRetireLivingStatus LivingStatusAt(TDateTime aSpouseEnd, TDateTime aOwnEnd, TDateTime aDate);

    // Change protocol.
    void MarkChanged();
    void MarkDatesDirty();
    void ResetRequests();
    // Fills one person's month of the withdrawal loop.
    void InitPersonMonth(TRetirePersonMonth& aRec, TDateTime aDate, TDateTime aPrevDate);

    TRetireActMgr* ActMgr() const { return FActMgr; }
    TClientSpouse ClientSpouse() const { return FClientSpouse; }
    TRetireAccounts& Accounts() const { return *FAccounts; }
    // Takes an account out of this person's list (the account's destructor).
    void RemoveAct(class TRetireAccount* aAccount);
    TEmploymentHistory& PlanHistory() const { return *FPlanHistory; }
    TLifeExpectancyValues* LifeValues() const { return FLifeValues; }
    TDatesAndAgesItems& RetireValues();
    // The household has the other person: the case sets the flag, and the
    // other person must be registered with the manager.
    bool HasSpouse() const;
    void SetHasSpouse(bool aValue);
    // The other person of the manager (whatever the flag says), or nil.
    TRetirePersonBase* Spouse() const;
    int CurrentYear() const { return FCurrentYear; }
    QString FirstName() const;
    void SetFirstName(const QString& aValue);

    // Entered values.
    TDateTime DOB() const { return FDOB; }
    void SetDOB(TDateTime aValue);
    Word BirthYear() const { return FBirthYear; }
    Word BirthMonth() const { return FBirthMonth; }
    Word RMDYear() const { return FRMDYear; }
    TDateTime DOE() const { return FDOE; }
    void SetDOE(TDateTime aValue);
    Word DOEYear() const { return FDOEYear; }
    int RetireAgeInt() const { return FRetireAgeInt; }
    void SetRetireAgeInt(int aValue);
    Word RetireMonth() const { return FRetireMonth; }
    void SetRetireMonth(int aValue);
    void SetRetireAgeDbl(double aValue);
    void SetRetireDate(TDateTime aValue);
    Currency PayrollIncome() const { return FPayrollIncome; }
    void SetPayrollIncome(Currency aValue);
    Currency AddIncome() const { return FAddIncome; }
    void SetPaycheckAmount(Currency aValue);
    TIntegerList& AddIncomeSchedule() const { return *FAddIncomeSchedule; }
    double PreRetireCOLA() const { return FPreRetireCOLA; }
    void SetPreRetireCOLA(double aValue);
    double RetireCOLA() const { return FRetireCOLA; }
    void SetRetireCOLA(double aValue);
    double RetireEffectiveCOLA() const { return FRetireEffectiveCOLA; }
    double Raises() const { return FRaises; }
    void SetRaises(double aValue);
    double RaiseFactor() const { return FRaiseFactor; }
    double RaiseFactorInverse() const { return FRaiseFactorInverse; }
    int RaiseCheckNo() const { return FRaiseCheckNo; }
    void SetRaiseCheckNo(int aValue);
    TPreRetireRaiseMethod RaiseMethod() const { return FRaiseMethod; }
    void SetRaiseMethod(TPreRetireRaiseMethod aValue);
    TDateTime RaiseStartDate() const { return FRaiseStartDate; }
    void SetRaiseStartDate(TDateTime aValue);
    int PayPerYear() const { return FPayPerYear; }
    // 1 to 365 paychecks a year.
    void SetPayPerYear(int aValue);
    double PayPerYearInverse() const { return FPayPerYearInverse; }
    TRetireYOSMethod YOSMethod() const { return FYOSMethod; }
    void SetYOSMethod(TRetireYOSMethod aValue);
    TDateTime YOSDate() const { return FYOSDate; }
    void SetYOSDate(TDateTime aValue);
    TDateTime YOSThroughDate() const { return FYOSThroughDate; }
    void SetYOSThroughDate(TDateTime aValue);
    TLifeExpectMethod RetireLifeExpectMethod() const { return FRetireLifeExpectMethod; }
    void SetRetireLifeExpectMethod(TLifeExpectMethod aValue);
    double RetireLifeExpectOffset() const { return FRetireLifeExpectOffset; }
    void SetRetireLifeExpectOffset(double aValue);
    double RetireLifeExpectAddYears() const { return FRetireLifeExpectAddYears; }
    void SetRetireLifeExpectAddYears(double aValue);
    double RetireLifeExpectAgeData();
    void SetRetireLifeExpectAgeData(double aValue);
    double RetireLifeExpectProb() const { return FRetireLifeExpectProb; }
    void SetRetireLifeExpectProb(double aValue);
    bool CustomizeSpouseLifeExpect() const { return FCustomizeSpouseLifeExpect; }
    void SetCustomizeSpouseLifeExpect(bool aValue);
    TLifeExpectMethod RetireSpouseLifeExpectMethod() const { return FRetireSpouseLifeExpectMethod; }
    void SetRetireSpouseLifeExpectMethod(TLifeExpectMethod aValue);
    double RetireSpouseLifeExpectAddYears() const { return FRetireSpouseLifeExpectAddYears; }
    void SetRetireSpouseLifeExpectAddYears(double aValue);
    double RetireSpouseLifeExpectAgeData() const { return FRetireSpouseLifeExpectAgeData; }
    void SetRetireSpouseLifeExpectAgeData(double aValue);
    double RetireSpouseLifeExpectProb() const { return FRetireSpouseLifeExpectProb; }
    void SetRetireSpouseLifeExpectProb(double aValue);
    TDateTime SpousesDOB() const { return FSpousesDOB; }
    void SetSpousesDOB(TDateTime aValue);
    void InvalidateSpouseDOB();
    bool SpousesDOBValid() const;
    bool ShowSpouse() const { return SpousesDOBValid(); }

    // Derived dates (UpdateDates first when dirty).
    TDateTime RetireDate();
    double RetireAgeDbl();
    Word RetireYear();
    double YearsUntilRetire();
    double CurrentAge();
    double CurrentLifeExpect();
    int RetireMonths();
    TDateTime RetireLifeExpectDate();
    double RetireLifeExpectYears();
    Word RetireLifeExpectYear();
    double RetireLifeExpectIRSTableValue();
    double EOYAgeCurrYear();
    double AgeAtHire();
    Word RetireRaiseMonth();
    double RetireLifeExpectAgeCalc();
    double EOYAge(int aYear) const;

    // Derived incomes and spouse values (Update first when needed).
    Currency RetireMonthlyProratedIncome();
    Currency RetireAnnualIncome();
    Currency RetireAnnualProratedIncome();
    double SpousesLifeExpect();
    double SpousesAge();
    double RetireSpouseAge();
    double RetireSpouseLifeExpectYears();
    double RetireSpouseLifeExpectAgeCalc();
    TDateTime RetireSpouseLifeExpectDate();
    double RetireSpouseLifeExpectIRSTableValue();
    Currency GetRetireMonthlyIncomeForDate(TDateTime aDate);
    Currency AnnualIncome() const;

    // Paychecks and raises.
    int NextCheckNo();
    int NumPaychecksLastWorkYear();
    int PaychecksUntilRetire();
    TDateTime GetRaiseDate(int aYear);
    bool AllowRaiseForYear(int aYear);
    bool AllowRaiseForDate(TDateTime aDate);
    Currency PaycheckIncomeForDate(TDateTime aDate);
    Currency IncomeRaisedTo(TDateTime aDate, Currency aPay);
    Currency MonthlyIncomeForDate(TDateTime aDate);
    Currency CalendarIncomeAfterDate(TDateTime aStartDate);
    Currency AnnualIncomeForYear(int aYear);
    double YTDIncome();
    TDateTimeList& PaySchedule();
    // The raise paycheck of the current year and what follows from it.
    TDateTime RaiseDate();
    Word RaiseMonth();
    Word RaiseDay();
    Word RaiseDayOfTheYear();
    bool HadRaiseThisYear();
    int FirstRaiseYear();
    Word RaiseStartYear() const { return FRaiseStartYear; }

    // Life-expectancy adjustments of the result pages.
    void IncLifeExpectDate();
    void DecLifeExpectDate();
    void SetLifeExpectDate(TDateTime aValue);

    bool NeedsUpdate() const { return FNeedsUpdate; }
    bool DatesDirty() const { return FDatesDirty; }
    bool RaiseDatesDirty() const { return FRaiseDatesDirty; }
    bool InRecalc() const { return FInRecalc; }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(const TNotifyEvent& aValue) { FOnChange = aValue; }
    // Called by an account of this person from its Changed.
    const TNotifyEvent& OnAccountChanged() const { return FOnAccountChanged; }
    void SetOnAccountChanged(const TNotifyEvent& aValue) { FOnAccountChanged = aValue; }
    const TNotifyEvent& OnRecalculated() const { return FOnRecalculated; }
    void SetOnRecalculated(const TNotifyEvent& aValue) { FOnRecalculated = aValue; }

protected:
    void UpdateDates();
    void UpdateValues();

private:
    void PlanHistoryChanged(void* aSender);
    void EnsureDates()
    {
        if (FDatesDirty)
            UpdateDates();
    }
    void EnsureUpdated();
    void EnsureRaiseDates();
    void CalcNextCheckNo();
    // The aIndex-th (from 0) pay date of the generic schedule in aYear.
    TDateTime PayDateInYear(int aIndex, int aYear);
    // aPay raised (or lowered) over the raise anniversaries from tomorrow to
    // aDate, the raised years counted from aFirstYear.
    Currency RaisePay(TDateTime aDate, Currency aPay, int aFirstYear);
    // The life expectancy of the other person by this person's settings or
    // the spouse settings, at aAge.
    double OtherLifeExpectYears(double aAge) const;
    TDateTime OtherDOB() const;

    // The implementation adds what it needs; these are the entered values
    // and the objects the interface above hands out.
    TRetireActMgr* FActMgr;
    TClientSpouse FClientSpouse;
    TLifeExpectancyValues* FLifeValues;
    std::unique_ptr<TRetireAccounts> FAccounts;
    std::unique_ptr<TEmploymentHistory> FPlanHistory;
    std::unique_ptr<TDatesAndAgesItems> FRetireValues;
    std::unique_ptr<TIntegerList> FAddIncomeSchedule;
    std::unique_ptr<TDateTimeList> FPaySchedule;
    int FCurrentYear = 0;
    QString FFirstName;
    TDateTime FDOB = 0;
    Word FBirthYear = 0;
    Word FBirthMonth = 0;
    Word FRMDYear = 0;
    TDateTime FDOE = 0;
    Word FDOEYear = 0;
    int FRetireAgeInt = 0;
    Word FRetireMonth = 12;
    Currency FPayrollIncome;
    Currency FAddIncome;
    double FPreRetireCOLA = 0;
    double FRetireCOLA = 0;
    double FRetireEffectiveCOLA = 1;
    // The monthly retirement income by whole years since retirement, and the
    // base income and COLA it was worked out from.
    std::vector<Currency> FIncomeByYear;
    Currency FIncomeByYearBase;
    double FIncomeByYearCOLA = 1;
    double FRaises = 0;
    double FRaiseFactor = 1;
    double FRaiseFactorInverse = 1;
    int FRaiseCheckNo = 1;
    TPreRetireRaiseMethod FRaiseMethod = prrmEveryYear;
    TDateTime FRaiseStartDate = 0;
    int FPayPerYear = 12;
    double FPayPerYearInverse = 1.0 / 12;
    TRetireYOSMethod FYOSMethod = rymDOE;
    TDateTime FYOSDate = 0;
    TDateTime FYOSThroughDate = 0;
    TLifeExpectMethod FRetireLifeExpectMethod = lemIRSTables;
    double FRetireLifeExpectOffset = 0;
    double FRetireLifeExpectAddYears = 0;
    double FRetireLifeExpectAgeData = 0;
    double FRetireLifeExpectProb = 0;
    bool FCustomizeSpouseLifeExpect = false;
    TLifeExpectMethod FRetireSpouseLifeExpectMethod = lemIRSTables;
    double FRetireSpouseLifeExpectAddYears = 0;
    double FRetireSpouseLifeExpectAgeData = 0;
    double FRetireSpouseLifeExpectProb = 0;
    TDateTime FSpousesDOB = 0;
    bool FHasSpouse = false;

    // Derived dates.
    TDateTime FRetireDate = 0;
    double FRetireAgeDbl = 0;
    Word FRetireYear = 0;
    double FYearsUntilRetire = 0;
    double FCurrentAge = 0;
    double FCurrentLifeExpect = 0;
    int FRetireMonths = 0;
    TDateTime FRetireLifeExpectDate = 0;
    double FRetireLifeExpectYears = 0;
    Word FRetireLifeExpectYear = 0;
    double FRetireLifeExpectIRSTableValue = 0;
    double FEOYAgeCurrYear = 0;
    double FAgeAtHire = 0;

    // Derived incomes and spouse values.
    Currency FRetireMonthlyIncome;
    Currency FRetireAnnualIncome;
    double FSpousesLifeExpect = 0;
    double FRetireSpouseLifeExpectYears = 0;
    double FRetireSpouseLifeExpectAgeCalc = 0;
    TDateTime FRetireSpouseLifeExpectDate = 0;

    // Paychecks and raises.
    int FNextCheckNo = 1;
    bool FRaiseDatesDirty = true;
    TDateTime FRaiseDate = 0;
    Word FRaiseMonth = 0;
    Word FRaiseDay = 0;
    Word FRaiseDayOfTheYear = 0;
    bool FHadRaiseThisYear = false;
    int FFirstRaiseYear = 0;
    Word FRaiseStartYear = 0;

    bool FNeedsUpdate = true;
    bool FDatesDirty = true;
    bool FInRecalc = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnAccountChanged;
    TNotifyEvent FOnRecalculated;
};

// "Client" or "Spouse": the owner label of a person's accounts.
QString OwnerLabel(const TRetirePersonBase* aPerson);

// The annual employee maximum of aLimits for the current calendar year and
// aPerson (birth year, RMD age), with or without the catch-ups.
Currency CurrentEEMaxOf(TAnnualContribInfo& aLimits, TRetirePersonBase* aPerson, bool aIncludeCatchup,
                        bool aIncludeAge60Increase, double aCOLA);
