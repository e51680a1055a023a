#pragma once
// TRetireIncomeDollarModel: the household's retirement income need as
// monthly amounts in today's dollars, the need model of the income method
// ritnmDollar. A household without spouse has one amount (ClientIncome); a
// couple has three: while only the first has retired, while both are
// retired, and for the survivor. Every month the whole household need goes
// into the client's need entry of the row; the spouse's entry stays 0.
//
// The amounts are inflated to the first retirement year at the
// pre-retirement inflation (and raised by the percent offset), then each
// new calendar year at the retirement inflation, and changed by level
// changes: a percent or a dollar amount at an age of the client, a date, or
// a number of years after the client's retirement.
//
//     TRetireIncomeDollarModel model(&mgr, TNotifyEvent());
//     model.SetClientIncome(Currency(4000));
//     model.IncomeLevelChanges().Add(riceAge, 75, ricmPercent, -10);
//     model.SetPreRetireCOLA(3);
//     model.SetRetireCOLA(3);
//     model.UpdateDataAndIncomes(months);        // months: a TRetireIncomeNeeds
//     months.Row(1)->Need(csClient);             // 4,370.91 three years ahead
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/needs/RetireIncomeTypes.h"

#include <QString>
#include <vector>

class TRetireActMgr;
class TRetirePersonBase;

// One change of the need level at an event.
class TRetireIncomeLevelChange
{
public:
    TRetireIncomeLevelChange(TRetireIncomeChangeEvent aEventType, double aEventValue,
                             TRetireIncomeChangeMethod aChangeMethod, double aChangeValue);

    // Copies all five values, the event date included.
    void Assign(const TRetireIncomeLevelChange& aItem);

    // A percent (ricmPercent, 5 is +5 %) or dollars a month (ricmDollar);
    // negative lowers the need.
    double ChangeValue() const { return FChangeValue; }
    // Worked out by TRetireIncomeLevelChanges::Calculate; 0 before.
    TDateTime EventDate() const { return FEventDate; }
    TRetireIncomeChangeEvent EventType() const { return FEventType; }
    // The age, the date (as a date number) or the number of years.
    double EventValue() const { return FEventValue; }
    TRetireIncomeChangeMethod ChangeMethod() const { return FChangeMethod; }

    // "At age 75 income decreases by 10%", "On Mar, 2035 income decreases by
    // $250". Raises "GetEventDescription: value undefined (<n>)" for an event
    // type outside its enumeration.
    QString Description() const;

private:
    friend class TRetireIncomeLevelChanges;

    double FChangeValue;
    TDateTime FEventDate = 0;
    TRetireIncomeChangeEvent FEventType;
    double FEventValue;
    TRetireIncomeChangeMethod FChangeMethod;
};

// The model's level changes. Calculate puts them in event order.
class TRetireIncomeLevelChanges : public TObjectList<TRetireIncomeLevelChange>
{
public:
    using TObjectList<TRetireIncomeLevelChange>::Add;
    // Appends a new change and returns it.
    TRetireIncomeLevelChange* Add(TRetireIncomeChangeEvent aEventType, double aEventValue,
                                  TRetireIncomeChangeMethod aChangeMethod, double aChangeValue);
    // Empties, then appends a copy of every change of aItems.
    void Assign(const TRetireIncomeLevelChanges& aItems);

    // Works out every change's event date from aPerson (the client): an age
    // from the date of birth, years after retirement from the retirement
    // date, a date as it is; then Sort. An event type outside the
    // enumeration keeps its date. An age or a number of years that no
    // calendar date can follow raises EConvertError.
    void Calculate(TRetirePersonBase* aPerson);
    // By event date in whole days; on the same day percent changes before
    // dollar changes. Changes that compare equal keep their order.
    void Sort();
    // In Sort's order (always for fewer than two changes).
    bool Sorted() const;
    // aChanges := the changes with aStartDate <= EventDate <= aEndDate, in
    // list order (the walk stops at the first change after aEndDate; the
    // list is expected in Sort's order). Returns true when the list holds
    // any change at all, whether or not one fell between the dates.
    bool GetChangeBetweenDates(TDateTime aStartDate, TDateTime aEndDate,
                               std::vector<TRetireIncomeLevelChange*>& aChanges) const;
};

class TRetireIncomeDollarModel : public TRetireNeedBase
{
public:
    TRetireIncomeDollarModel(TRetireActMgr* aActMgr, const TNotifyEvent& aOnChanged);
    ~TRetireIncomeDollarModel() override;

    static QString StaticClassName() { return QStringLiteral("TRetireIncomeDollarModel"); }
    // The model of the income method ritnmDollar.
    static bool ClassUseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod aMethod) { return aMethod == ritnmDollar; }
    QString ClassName() const override { return StaticClassName(); }

    bool UseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod aMethod) const override
    {
        return ClassUseIncomeNeedMethod(aMethod);
    }
    // The base part; a dollar model aDest also gets the four amounts and
    // copies of the level changes (their dates are worked out again by the
    // next calculation). No change notice.
    void AssignTo(TRetireNeedBase& aDest) const override;
    using TRetireNeedBase::Assign;
    void Assign(const TRetireIncomeDollarModel& aItem);
    // Lays out the rows (base), then fills the client's need of each row.
    void UpdateDataAndIncomes(TRetireIncomeNeedList& aMonths) override;
    // Raises (or lowers) the amounts in use by aPercentChange percent, each
    // rounded to whole dollars: the couple's three amounts, or ClientIncome
    // without a spouse. No change notice; Dirty is left as it was.
    void ChangeIncomeLevel(double aPercentChange) override;

    // 0.5 for rtfr50 ... 3.0 for rtfr300.
    static double ClassGetTaxFactorPercent(TRetireTaxFactorRate aFactor);

    // Monthly need of a household without spouse, in today's dollars.
    Currency ClientIncome() const { return FClientIncome; }
    void SetClientIncome(Currency aValue);
    // A couple's monthly need while both are retired.
    Currency BothRetiredIncome() const { return FBothRetiredIncome; }
    void SetBothRetiredIncome(Currency aValue);
    // A couple's monthly need while only one has retired.
    Currency FirstRetireIncome() const { return FFirstRetireIncome; }
    void SetFirstRetireIncome(Currency aValue);
    // The monthly need after the first death.
    Currency SurvivorIncome() const { return FSurvivorIncome; }
    void SetSurvivorIncome(Currency aValue);
    // The couple's amount of an income period; 0 for a value outside the
    // enumeration.
    Currency IncomeByTimePeriod(TIncomeTimePeriods aTimePeriod) const;

    TRetireIncomeLevelChanges& IncomeLevelChanges() { return FIncomeLevelChanges; }
    const TRetireIncomeLevelChanges& IncomeLevelChanges() const { return FIncomeLevelChanges; }

private:
    void CopyValuesFrom(const TRetireIncomeDollarModel& aSource);

    Currency FClientIncome;
    Currency FBothRetiredIncome;
    Currency FFirstRetireIncome;
    Currency FSurvivorIncome;
    TRetireIncomeLevelChanges FIncomeLevelChanges;
};

// The container's dollar model (made on first use) as its own class.
TRetireIncomeDollarModel* DollarModelOf(TRetireIncomeModels& aModels);
