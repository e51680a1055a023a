#pragma once
// TCashCalcRetireBalance: the pre-retirement projection of one or more cash
// accounts of one person, paycheck by paycheck. It builds the schedule of
// accumulation dates (the balance date, each pay date, the retirement date)
// and walks it, letting every accumulator grow its balances, take its
// contributions and close each date. Accumulators that share contribution
// limits run together so that, for example, the Roth and pre-tax parts of
// one plan draw on one yearly limit in a fixed order.
//
//     TCashCalcRetireBalance calc(&account, &account.ContribInfo());
//     calc.SetPerson(account.Person());
//     calc.SetPayPerYear(26);
//     TActAccumulators acts(account.ActMgr());
//     acts.Add(&accum);
//     calc.Calculate(acts);
//
// The schedule is kept with the inputs it was built from (TAccumLastData)
// and rebuilt only when one of them changes, an accumulator is dirty, or the
// day changes. The balance date of a run is the first date of the schedule
// the previous run left (yesterday on the first run).
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "engine/accounts/ActAccumulators.h"
#include "engine/accounts/RetireTypes.h"

#include <memory>
#include <vector>

template <class T>
class TFields;
class TAnnualContribInfo;
class TDateTimeList;
class TEmploymentHistory;
class TIntegerList;
class TRMDCalcClass;
class TRetireAccount;
class TRetirePersonBase;

// The inputs of the last schedule build.
class TAccumLastData
{
public:
    TAccumLastData();
    ~TAccumLastData();
    TAccumLastData(const TAccumLastData&) = delete;
    TAccumLastData& operator=(const TAccumLastData&) = delete;

    void Assign(const TAccumLastData& aItem);
    void AssignAddIncomeSchedule(const TIntegerList& aItems);
    // The counts differ or an element differs at the same position.
    bool AddIncomeScheduleChanged(const TIntegerList& aItems) const;

    int PayPerYear = -1;
    Currency PayrollIncome;
    double Raises = 0;
    int RaiseCheckNo = 0;
    TDateTime InitDate = 0;
    TDateTime EndDate = 0;
    TDateTime DOB = 0;
    TPreRetireRaiseMethod RaiseMethod = prrmEveryYear;
    TDateTime RaiseStartDate = 0;
    TRetireYOSMethod YOSMethod = rymDOE;
    TDateTime DOE = 0;
    TDateTime YOSDate = 0;
    double YOSThroughDate = 0;
    double MaxYOSRequired = 0;
    bool RequiresAge = false;
    // The day number of the day the schedule was built.
    int Date = 0;
    Currency AddIncome;

    // The inputs scripts read and write, each the plain member above.
    static const TFields<TAccumLastData>& Fields();

    TEmploymentHistory& PlanHistory() const { return *FPlanHistory; }
    const std::vector<int>& AddIncomeSchedule() const { return FAddIncomeSchedule; }

private:
    std::unique_ptr<TEmploymentHistory> FPlanHistory;
    std::vector<int> FAddIncomeSchedule;
};

class TCashCalcRetireBalance
{
public:
    TCashCalcRetireBalance(TRetireAccount* aParentAct, TAnnualContribInfo* aLimits);
    ~TCashCalcRetireBalance();
    TCashCalcRetireBalance(const TCashCalcRetireBalance&) = delete;
    TCashCalcRetireBalance& operator=(const TCashCalcRetireBalance&) = delete;

    // Copies the settings, the last inputs and the pay dates walked so far,
    // not the schedule: the copy builds its own on its next Calculate.
    void Assign(const TCashCalcRetireBalance& aItem);
    // Projects every accumulator of aActs from the balance date to the
    // person's retirement date.
    void Calculate(TActAccumulators& aActs);

    TRetireAccount* ParentAct() const { return FParentAct; }
    TRetirePersonBase* Person() const { return FPerson; }
    void SetPerson(TRetirePersonBase* aValue) { FPerson = aValue; }
    Currency AnnualRMD() const { return FAnnualRMD; }
    int PayPerYear() const { return FPayPerYear; }
    void SetPayPerYear(int aValue);
    double PayPerYearInverse() const { return FPayPerYearInverse; }
    double AnnualPercentFee() const { return FAnnualPercentFee; }
    void SetAnnualPercentFee(double aValue);
    double AnnualPercentFeeUsed() const { return FAnnualPercentFeeUsed; }
    double EmploymentAge() const { return FEmploymentAge; }
    TDateTime EndDate() const { return FEndDate; }
    TRMDCalcClass& RMDCalc() const { return *FRMDCalc; }
    TAccumLastData& LastData() const { return *FLastData; }

    // The fee and pay-frequency settings and the RMD of the last run.
    static const TFields<TCashCalcRetireBalance>& Fields();

    // The schedule of the last run.
    int DateCount() const { return static_cast<int>(FDates.size()); }
    const TAccumDate& Dates(int aIndex) const { return FDates.at(static_cast<size_t>(aIndex)); }
    // How often the schedule was built (it is kept while its inputs hold).
    int ScheduleBuilds() const { return FScheduleBuilds; }

private:
    bool NeedsRebuild(TActAccumulators& aActs, TRetirePersonBase& aPerson, TDateTime aEndDate, double aMaxYOS,
                      bool aNeedsYOS, bool aNeedsAge) const;
    void BuildSchedule(TActAccumulators& aActs, TRetirePersonBase& aPerson);

    TRetireAccount* FParentAct;
    TRetirePersonBase* FPerson = nullptr;
    Currency FAnnualRMD;
    int FPayPerYear = 0;
    double FPayPerYearInverse = 1;
    double FEmploymentAge = 0;
    int FAge50Year = 0;
    int FAge60Year = 0;
    int FAge63Year = 0;
    std::unique_ptr<TRMDCalcClass> FRMDCalc;
    TDateTime FEndDate = -1;
    TAnnualContribInfo* FContribLimits;
    double FAnnualPercentFee = 0;
    double FAnnualPercentFeeUsed = 0;
    std::vector<TAccumDate> FDates;
    std::unique_ptr<TDateTimeList> FDateGen;
    // The pay dates FDateGen gives one after another from FPayDates[0], the
    // schedule's start: they do not depend on the end date, so a schedule
    // to another retirement date walks them instead of asking FDateGen
    // again. Emptied whenever FDateGen changes; a copy takes them with the
    // generator.
    std::vector<TDateTime> FPayDates;
    std::unique_ptr<TAccumLastData> FLastData;
    int FScheduleBuilds = 0;
};
