#pragma once
// TRetireIncomePercentModel: each person's retirement income need as a
// percent of that person's own monthly pay at retirement (raised after
// retirement by the person's retirement COLA), the need model of the income
// method ritnmPercent. Each person's need goes into that person's need
// entry of the row.
//
// The percent follows the household's situation. With rpimPercent it is one
// of three: while only the first person has retired (for a household without
// spouse the only one), while both are retired, and for the survivor. With
// rpimModel or rpimCustom it comes from an event schedule (Model): percents
// that apply from events on (first retirement, both retired, a number of
// years after either, an age of the client, the first death). The schedule
// is resolved to month-end dates for the current persons and kept until the
// model changes (Dirty); a caller that edits Model's events directly calls
// Invalidate.
//
//     TRetireIncomePercentModel model(&mgr, TNotifyEvent());
//     model.SetFirstRetired(80);
//     model.UpdateDataAndIncomes(months);    // months: a TRetireIncomeNeeds
//     months.Row(1)->Need(csClient);         // 80 % of the client's pay
//
// The schedule's INI form, in a section the caller chooses (i from 1):
//     ID=7
//     Name=Step down
//     Count=2
//     Event1=0  Age1=0  Years1=0  Percent1=100      (one key a line)
//     Event2=1  Age2=0  Years2=5  Percent2=80
// An "Event" value outside the event enumeration skips that event on load.
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/needs/RetireIncomeNeed.h"
#include "engine/needs/RetireIncomeTypes.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

class TCustomIniFile;
class TRetireActMgr;

// One step of a percent schedule: from the event on, Percent applies.
class TPercentIncomeLevelEvent
{
public:
    TPercentIncomeLevelEvent(TRetireIncomeEvent aEventType, double aAge, double aYears, double aPercent);

    // Copies the four values into aItem.
    void AssignTo(TPercentIncomeLevelEvent& aItem) const;

    TRetireIncomeEvent EventType() const { return FEventType; }
    void SetEventType(TRetireIncomeEvent aValue) { FEventType = aValue; }
    // The client's age, for rieClientAge.
    double Age() const { return FAge; }
    void SetAge(double aValue) { FAge = aValue; }
    // The years, for the two "years after" events.
    double Years() const { return FYears; }
    void SetYears(double aValue) { FYears = aValue; }
    double Percent() const { return FPercent; }
    void SetPercent(double aValue) { FPercent = aValue; }
    // Years for the "years after" events, Age for rieClientAge, else 0.
    double Value() const;

private:
    TRetireIncomeEvent FEventType;
    double FAge;
    double FYears;
    double FPercent;
};

class TPercentIncomeLevelEvents : public TObjectList<TPercentIncomeLevelEvent>
{
public:
    using TObjectList<TPercentIncomeLevelEvent>::Add;
    TPercentIncomeLevelEvent* Add(TRetireIncomeEvent aEvent, double aAge, double aYears, double aPercent);
    // The default step: 80 % from 5 years after the first retirement.
    TPercentIncomeLevelEvent* Add();
};

// A named percent schedule.
class TPercentIncomeModel
{
public:
    TPercentIncomeModel() = default;
    TPercentIncomeModel(const TPercentIncomeModel&) = delete;
    TPercentIncomeModel& operator=(const TPercentIncomeModel&) = delete;

    // ID, Name and a copy of every event.
    void Assign(const TPercentIncomeModel& aModel);
    // Empties the events.
    void Clear() { FEvents.Clear(); }

    // Reads ID (-1 when missing), Name ("Untitled") and the events 1 ..
    // "Count". An event whose "Event" value is missing or outside the
    // enumeration is skipped, as is one whose age or years no calendar date
    // can follow; missing ages, years and percents read as 0.
    void LoadFromINIFile(const TCustomIniFile& aIF, const QString& aSection);
    // Writes ID, Name, Count and each event's four values.
    void SaveToINIfile(TCustomIniFile& aIF, const QString& aSection) const;

    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    TPercentIncomeLevelEvents& Events() { return FEvents; }
    const TPercentIncomeLevelEvents& Events() const { return FEvents; }
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }

private:
    QString FName;
    TPercentIncomeLevelEvents FEvents;
    int FID = 0;
};

// A schedule step resolved to its month-end date.
class TPercentRetireEventDate
{
public:
    TPercentRetireEventDate(TDateTime aDate, double aPercent) : FDate(aDate), FPercent(aPercent) {}
    void AssignTo(TPercentRetireEventDate& aItem) const;

    TDateTime Date() const { return FDate; }
    double Percent() const { return FPercent; }

private:
    TDateTime FDate;
    double FPercent;
};

class TPercentRetireEventDates : public TObjectList<TPercentRetireEventDate>
{
public:
    using TObjectList<TPercentRetireEventDate>::Add;
    TPercentRetireEventDate* Add(TDateTime aDate, double aPercent);
    // Empties aItems, then appends a copy of each date.
    void AssignTo(TPercentRetireEventDates& aItems) const;
    // By date in whole days, then by percent, both ascending.
    void Sort();
    // The percent that applies at aDate: the first step's on or before its
    // date, the last step's on or after its date, otherwise the step i with
    // Date[i] <= aDate < Date[i + 1]. When none is found every adjacent pair
    // goes to the trace ("Date Range #n", "first--second") and
    // "unable to find income level for date: <date>" is raised. An empty
    // list raises EListError.
    double PercentForDate(TDateTime aDate) const;
};

class TRetireIncomePercentModel : public TRetireNeedBase
{
public:
    TRetireIncomePercentModel(TRetireActMgr* aActMgr, const TNotifyEvent& aOnChanged);
    ~TRetireIncomePercentModel() override;

    static QString StaticClassName() { return QStringLiteral("TRetireIncomePercentModel"); }
    // The model of the income method ritnmPercent.
    static bool ClassUseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod aMethod) { return aMethod == ritnmPercent; }
    QString ClassName() const override { return StaticClassName(); }

    bool UseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod aMethod) const override
    {
        return ClassUseIncomeNeedMethod(aMethod);
    }
    // The base part; a percent model aDest also gets copies of the resolved
    // dates and of Model, the method and the three percents. No change
    // notice.
    void AssignTo(TRetireNeedBase& aDest) const override;
    // Lays out the rows (base), then fills each retired, living person's
    // need of each row.
    void UpdateDataAndIncomes(TRetireIncomeNeedList& aMonths) override;
    // Nothing for exactly 0; otherwise the three percents are raised by
    // aPercentChange percent, each rounded to four decimals, and the model
    // notifies its change.
    void ChangeIncomeLevel(double aPercentChange) override;

    // The percent of the need at aDate, the percent offset applied. Resolves
    // the schedule first when the model is dirty (which makes it clean).
    double GetPercentForDate(TDateTime aDate);

    TPercentIncomeModel& Model() { return FModel; }
    const TPercentIncomeModel& Model() const { return FModel; }
    TRetirePercentIncomeMethod PercentMethod() const { return FPercentMethod; }
    void SetPercentMethod(TRetirePercentIncomeMethod aValue);
    // While only one person has retired; for a household without spouse the
    // only percent used.
    double FirstRetired() const { return FFirstRetired; }
    void SetFirstRetired(double aValue);
    double BothRetired() const { return FBothRetired; }
    void SetBothRetired(double aValue);
    // After the first death.
    double Survivor() const { return FSurvivor; }
    void SetSurvivor(double aValue);
    // The three percents agree within 0.0001.
    bool PercentValuesSame() const;

    // The schedule resolved to dates (for reports and tests).
    const TPercentRetireEventDates& EventDates() const { return FEventDates; }

protected:
    // Resolves Model's events to month-end dates when the method is an event
    // schedule; in every case the model is clean afterwards. Raises
    // "retirement income event not implement: <n>" for an event type outside
    // the enumeration.
    void UpdateEventDates();

private:
    // Everything the needs of a fill follow from, bit for bit: the rows'
    // dates (as the base's layout stamp: the rows were laid out just
    // before), each person's dates, pay at retirement and COLA, the
    // percents, the method, the offset and the resolved schedule.
    std::vector<std::uint64_t> FillKey(const TRetireIncomeNeedList& aMonths);

    TPercentRetireEventDates FEventDates;
    TPercentIncomeModel FModel;
    // The needs of the last complete fill, by row, and its key: the cost
    // of waiting projects the case once a wait with the same pay, dates
    // and percents, and the needs are most of the table's work.
    std::vector<std::uint64_t> FFilledKey;
    std::vector<std::array<Currency, 2>> FFilledNeeds;
    TRetirePercentIncomeMethod FPercentMethod = rpimPercent;
    double FFirstRetired = 0;
    double FBothRetired = 0;
    double FSurvivor = 0;
};

// The container's percent model (made on first use) as its own class.
TRetireIncomePercentModel* PercentModelOf(TRetireIncomeModels& aModels);
