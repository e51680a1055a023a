/*
 * Turns retirement income into a monthly need, as a percent that comes either from three fixed
 * values or from a schedule of steps. A step names an event, such as a retirement or a client age,
 * and is kept in an INI section. UpdateEventDates resolves the steps to sorted month-end dates,
 * and GetPercentForDate looks a date up among them. UpdateDataAndIncomes drives this: the base
 * lays out the rows, a dirty schedule is resolved, then each row gets income times percent for
 * each person retired and living. The needs are kept with a key of their inputs and put back while
 * that key stays the same.
 */
#include "engine/needs/PercentNeedModel.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/IniFiles.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/CentRounding.h"
#include "platform/trace/Trace.h"

#include <QStringList>
#include <bit>
#include <cmath>
#include <set>

namespace PercentNeedModel {

// Beyond this many years from a person's dates no calendar date follows
// (the calendar ends in the year 9999).
constexpr double MaxPercentEventYears = 9999;
// A stored age or number of years beyond this is damage, not a plan.
constexpr double MaxStoredYears = 200;
// The dates the calendar can show: 1 January 0001 .. 31 December 9999.
constexpr double MinDateValue = -693593;
constexpr double MaxDateValue = 2958465;

// Values of the default schedule step.
constexpr double DefaultEventYears = 5;
constexpr double DefaultEventPercent = 80;

const char* const KEY_ID = "ID";
const char* const KEY_NAME = "Name";
const char* const KEY_COUNT = "Count";
const char* const KEY_EVENT = "Event";
const char* const KEY_AGE = "Age";
const char* const KEY_YEARS = "Years";
const char* const KEY_PERCENT = "Percent";

// Key("Age", 3) gives "Age3". Loading and saving both build their step keys here, and steps are
// numbered from 1.
QString Key(const char* aName, int aIndex)
{
    return QString::fromLatin1(aName) + QString::number(aIndex);
}

// The limit itself is in range, on both sides of zero. The finite test turns away infinity and
// not-a-number.
bool YearsInRange(double aYears, double aLimit)
{
    return std::isfinite(aYears) && std::fabs(aYears) <= aLimit;
}

// Stops a number of years no date could follow from before it reaches the date routines. Passing
// is no promise of a valid date, as the start date is not looked at.
void CheckEventYears(double aYears)
{
    if (!YearsInRange(aYears, MaxPercentEventYears))
        throw EConvertError(QStringLiteral("Invalid argument to date encode"));
}

// Years after a date count only when above 0.
void CheckYearsAfter(double aYears)
{
    if (aYears > 0)
        CheckEventYears(aYears);
}

// Truncates towards zero: 45000.75 gives 45000, and -1.25 gives -1 where rounding down would give
// -2.
int PercentWholeDay(TDateTime aDate)
{
    return static_cast<int>(std::trunc(aDate));
}

// The date as the program shows it; a value that is no calendar date as
// the number it is.
QString DateText(TDateTime aDate)
{
    // The upper limit is the day after the last one, so a time of day on 31 December 9999 still
    // shows as a date.
    if (std::isfinite(aDate) && aDate >= MinDateValue && aDate < MaxDateValue + 1)
        return DateToStr(aDate);
    return QString::number(aDate);
}

// The indexes i (1 .. aCount) for which aSection holds a key "Event" + i,
// ascending: the events a load can find, without asking for every index up
// to a damaged count.
std::set<int> StoredEventIndexes(const TCustomIniFile& aIF, const QString& aSection, int aCount)
{
    // The set puts the indexes in number order whatever the order of the keys in the file, so step
    // 10 follows step 2.
    std::set<int> result;
    QStringList keys;
    aIF.ReadSection(aSection, keys);
    const QString prefix = QString::fromLatin1(KEY_EVENT);
    for (const QString& key : keys)
    {
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        // What follows the prefix need not be a number: a bare "Event" leaves an empty text, which
        // fails the conversion below.
        const QString digits = key.mid(prefix.size());
        bool ok = false;
        const int index = digits.toInt(&ok);
        // Only the text IntToStr writes names the index ("Event01" does not).
        if (ok && index >= 1 && index <= aCount && QString::number(index) == digits)
            result.insert(index);
    }
    return result;
}

// Money to whole cents, a half cent to the even cent.
Currency NeedRound2(long double aValue)
{
    return CentRounding::RoundMoneyToCurrency(aValue);
}

// To four decimals, halves to even.
double Round4(long double aValue)
{
    return static_cast<double>(static_cast<long double>(RoundHalfEven(aValue * 10000.0L)) / 10000.0L);
}

}   // namespace PercentNeedModel

using namespace PercentNeedModel;

// ------------------------------------------------------------ level event

TPercentIncomeLevelEvent::TPercentIncomeLevelEvent(TRetireIncomeEvent aEventType, double aAge, double aYears,
                                                   double aPercent)
    : FEventType(aEventType), FAge(aAge), FYears(aYears), FPercent(aPercent)
{}

void TPercentIncomeLevelEvent::AssignTo(TPercentIncomeLevelEvent& aItem) const
{
    aItem.FEventType = FEventType;
    aItem.FAge = FAge;
    aItem.FYears = FYears;
    aItem.FPercent = FPercent;
}

// A step stores both an age and a number of years, and its type decides which one counts. With age
// 65 and years 5, rieClientAge gives 65, rieYearsAfterFirstRetire gives 5 and rieFirstRetire gives
// 0.
double TPercentIncomeLevelEvent::Value() const
{
    switch (FEventType)
    {
    case rieYearsAfterFirstRetire:
    case rieYearsAfterBothRetired: return FYears;
    case rieClientAge: return FAge;
    case rieFirstRetire:
    case rieBothRetired:
    case rieFirstDeceased: break;
    }
    return 0;
}

TPercentIncomeLevelEvent* TPercentIncomeLevelEvents::Add(TRetireIncomeEvent aEvent, double aAge, double aYears,
                                                         double aPercent)
{
    auto* event = new TPercentIncomeLevelEvent(aEvent, aAge, aYears, aPercent);
    Add(event);
    return event;
}

// The default step is 80 percent from 5 years after the first retirement. Its age of 0 is not read
// for this event type.
TPercentIncomeLevelEvent* TPercentIncomeLevelEvents::Add()
{
    return Add(rieYearsAfterFirstRetire, 0, DefaultEventYears, DefaultEventPercent);
}

// ------------------------------------------------------------ the schedule

void TPercentIncomeModel::Assign(const TPercentIncomeModel& aModel)
{
    // Without this test, assigning a model to itself would clear the very steps about to be
    // copied.
    if (&aModel == this)
        return;
    FID = aModel.FID;
    FName = aModel.FName;
    FEvents.Clear();
    for (const TPercentIncomeLevelEvent* event : aModel.FEvents)
    {
        // The values given here are placeholders; AssignTo overwrites all four.
        TPercentIncomeLevelEvent* copy = FEvents.Add(rieFirstRetire, 0, 0, 0);
        event->AssignTo(*copy);
    }
}

// Replaces the whole schedule. A section without a count loads no steps, whatever event keys it
// holds.
void TPercentIncomeModel::LoadFromINIFile(const TCustomIniFile& aIF, const QString& aSection)
{
    FID = aIF.ReadInteger(aSection, QString::fromLatin1(KEY_ID), -1);
    FName = aIF.ReadString(aSection, QString::fromLatin1(KEY_NAME), QStringLiteral("Untitled"));
    FEvents.Clear();
    const int count = aIF.ReadInteger(aSection, QString::fromLatin1(KEY_COUNT), 0);
    // Gaps close up: a section with only Event1 and Event3 loads two steps, which the next save
    // numbers 1 and 2.
    for (int i : StoredEventIndexes(aIF, aSection, count))
    {
        const int event = aIF.ReadInteger(aSection, Key(KEY_EVENT, i), -1);
        // Tested before the cast, so a number outside the event range drops its step here instead
        // of raising the exception in UpdateEventDates.
        if (event < rieFirstRetire || event > RetireIncomeEventHigh)
            continue;
        const double age = aIF.ReadFloat(aSection, Key(KEY_AGE, i), 0);
        const double years = aIF.ReadFloat(aSection, Key(KEY_YEARS, i), 0);
        const double percent = aIF.ReadFloat(aSection, Key(KEY_PERCENT, i), 0);
        if (!YearsInRange(age, MaxStoredYears) || !YearsInRange(years, MaxStoredYears))
            continue;
        FEvents.Add(static_cast<TRetireIncomeEvent>(event), age, years, percent);
    }
}

void TPercentIncomeModel::SaveToINIfile(TCustomIniFile& aIF, const QString& aSection) const
{
    aIF.WriteInteger(aSection, QString::fromLatin1(KEY_ID), FID);
    aIF.WriteString(aSection, QString::fromLatin1(KEY_NAME), FName);
    // Nothing here erases old keys. If five steps were saved before and three now, Event4 and
    // Event5 may stay in the section, and this count is what makes a load pass over them.
    aIF.WriteInteger(aSection, QString::fromLatin1(KEY_COUNT), FEvents.Count());
    for (int i = 0; i < FEvents.Count(); ++i)
    {
        const TPercentIncomeLevelEvent* event = FEvents.Items(i);
        // The event type is stored as its number, so renumbering TRetireIncomeEvent would change
        // the meaning of saved schedules.
        aIF.WriteInteger(aSection, Key(KEY_EVENT, i + 1), static_cast<int>(event->EventType()));
        aIF.WriteFloat(aSection, Key(KEY_AGE, i + 1), event->Age());
        aIF.WriteFloat(aSection, Key(KEY_YEARS, i + 1), event->Years());
        aIF.WriteFloat(aSection, Key(KEY_PERCENT, i + 1), event->Percent());
    }
}

// ------------------------------------------------------ the resolved dates

void TPercentRetireEventDate::AssignTo(TPercentRetireEventDate& aItem) const
{
    aItem.FDate = FDate;
    aItem.FPercent = FPercent;
}

TPercentRetireEventDate* TPercentRetireEventDates::Add(TDateTime aDate, double aPercent)
{
    auto* item = new TPercentRetireEventDate(aDate, aPercent);
    Add(item);
    return item;
}

void TPercentRetireEventDates::AssignTo(TPercentRetireEventDates& aItems) const
{
    // Clearing the target would empty the source too if they were the same list.
    if (&aItems == this)
        return;
    aItems.Clear();
    for (const TPercentRetireEventDate* item : *this)
        aItems.Add(item->Date(), item->Percent());
}

void TPercentRetireEventDates::Sort()
{
    TObjectList<TPercentRetireEventDate>::Sort([](const TPercentRetireEventDate& a, const TPercentRetireEventDate& b) {
        const int dayA = PercentWholeDay(a.Date());
        const int dayB = PercentWholeDay(b.Date());
        if (dayA != dayB)
            return dayA < dayB;
        // On equal days the higher percent comes last, and PercentForDate then uses it for later
        // dates: steps of 60 and 80 on one day give 80 from the next day on.
        return a.Percent() < b.Percent();
    });
}

// Each step holds from its own date until the next one; the first also covers everything before
// it. With 80 at 31 January 2030 and 70 at 31 January 2035, a date in 2029 gives 80 and 31 January
// 2035 gives 70. The list must be sorted and hold at least one step.
double TPercentRetireEventDates::PercentForDate(TDateTime aDate) const
{
    const TPercentRetireEventDate* first = First();   // EListError when empty
    const TPercentRetireEventDate* last = Last();
    if (aDate <= first->Date())
        return first->Percent();
    if (aDate >= last->Date())
        return last->Percent();
    for (int i = 0; i + 1 < Count(); ++i)
        if (Items(i)->Date() <= aDate && aDate < Items(i + 1)->Date())
            return Items(i)->Percent();

    // Any date strictly between the first and the last falls in one of the ranges above, so only a
    // date that is not a number gets here. The ranges are traced before the exception is raised.
    if (TracingOn)
        for (int i = 0; i + 1 < Count(); ++i)
            TTrace::Instance().SendValue(
                QStringLiteral("Date Range #") + QString::number(i + 1),
                QStringLiteral("%1--%2").arg(DateText(Items(i)->Date()), DateText(Items(i + 1)->Date())));
    throw Exception(QStringLiteral("unable to find income level for date: ") + DateText(aDate));
}

// ------------------------------------------------------------------ model

TRetireIncomePercentModel::TRetireIncomePercentModel(TRetireActMgr* aActMgr, const TNotifyEvent& aOnChanged)
    : TRetireNeedBase(aActMgr, aOnChanged)
{}

TRetireIncomePercentModel::~TRetireIncomePercentModel() = default;

void TRetireIncomePercentModel::AssignTo(TRetireNeedBase& aDest) const
{
    TRetireNeedBase::AssignTo(aDest);
    // A destination of another need model class takes only the base part.
    auto* dest = dynamic_cast<TRetireIncomePercentModel*>(&aDest);
    if (!dest || dest == this)
        return;
    // The resolved dates go along with the schedule they came from. The kept needs and their key
    // are not copied here; the destination checks its own key at its next fill.
    FEventDates.AssignTo(dest->FEventDates);
    dest->FModel.Assign(FModel);
    dest->FPercentMethod = FPercentMethod;
    dest->FFirstRetired = FFirstRetired;
    dest->FBothRetired = FBothRetired;
    dest->FSurvivor = FSurvivor;
}

void TRetireIncomePercentModel::SetPercentMethod(TRetirePercentIncomeMethod aValue)
{
    // Setting the present value does not call Changed(). The three percent setters below keep the
    // same rule through DoubleValuesDiffer.
    if (aValue == FPercentMethod)
        return;
    FPercentMethod = aValue;
    Changed();
}

void TRetireIncomePercentModel::SetFirstRetired(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FFirstRetired))
        return;
    FFirstRetired = aValue;
    Changed();
}

void TRetireIncomePercentModel::SetBothRetired(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FBothRetired))
        return;
    FBothRetired = aValue;
    Changed();
}

void TRetireIncomePercentModel::SetSurvivor(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FSurvivor))
        return;
    FSurvivor = aValue;
    Changed();
}

bool TRetireIncomePercentModel::PercentValuesSame() const
{
    // The other two are each compared with the first percent, not with each other.
    return DoubleValuesSame(FFirstRetired, FBothRetired) && DoubleValuesSame(FFirstRetired, FSurvivor);
}

// The change is relative, not in percentage points: 10 takes 80 to 88, and -100 takes it to 0.
// Only the three fixed percents change, not the schedule's steps. The fields are written directly
// so that Changed() is called once, not three times.
void TRetireIncomePercentModel::ChangeIncomeLevel(double aPercentChange)
{
    if (aPercentChange == 0)
        return;
    const long double factor = 1.0L + static_cast<long double>(aPercentChange) / 100;
    FFirstRetired = Round4(FFirstRetired * factor);
    FBothRetired = Round4(FBothRetired * factor);
    FSurvivor = Round4(FSurvivor * factor);
    Changed();
}

// Only the two schedule methods rebuild the list; under rpimPercent it stays as it was and just
// the dirty mark goes.
void TRetireIncomePercentModel::UpdateEventDates()
{
    if (FPercentMethod == rpimModel || FPercentMethod == rpimCustom)
    {
        FEventDates.Clear();
        for (const TPercentIncomeLevelEvent* event : FModel.Events())
        {
            TDateTime date = 0;
            switch (event->EventType())
            {
            case rieFirstRetire: date = FirstRetireDate(); break;
            case rieYearsAfterFirstRetire:
                CheckYearsAfter(event->Years());
                date = DateAfterFirstRetire(event->Years());
                break;
            case rieBothRetired: date = DateAfterBothRetired(0); break;
            case rieYearsAfterBothRetired:
                CheckYearsAfter(event->Years());
                date = DateAfterBothRetired(event->Years());
                break;
            case rieClientAge:
                // An age is checked whatever its sign, unlike the years after a retirement.
                CheckEventYears(event->Age());
                date = DateAtClientAge(event->Age());
                break;
            case rieFirstDeceased: date = FirstLifeExpectDate(); break;
            default:
                throw Exception(QStringLiteral("retirement income event not implement: ") +
                                QString::number(static_cast<int>(event->EventType())));
            }
            // A step takes effect on the last day of its month: an event on 10 June 2030 changes
            // the percent from 30 June 2030.
            FEventDates.Add(LastDayOfMonthDate(date), event->Percent());
        }
        // Steps may stand in any order in the schedule, since only the resolved dates show whether
        // a client age comes before a retirement. The lookup depends on this sort.
        FEventDates.Sort();
    }
    // Reached only when every step was resolved. After an exception the model stays dirty, and the
    // next call starts again from an empty list.
    ClearDirty();
}

double TRetireIncomePercentModel::GetPercentForDate(TDateTime aDate)
{
    if (Dirty())
        UpdateEventDates();
    // The first percent also stands for a single person, and for a couple until both have retired.
    double percent = FFirstRetired;
    if (FPercentMethod != rpimPercent)
        percent = FEventDates.PercentForDate(aDate);
    else if (HasSpouse() && ActMgr() && ActMgr()->Client() && ActMgr()->Spouse())
    {
        TRetirePersonBase* client = ActMgr()->Client();
        TRetirePersonBase* spouse = ActMgr()->Spouse();
        if (client->RetireDate() <= aDate && spouse->RetireDate() <= aDate)
        {
            // Reached only once both have retired. If one life expectancy ends before the other
            // person retires, the first percent therefore goes on until that retirement and the
            // survivor percent follows.
            if (aDate >= client->RetireLifeExpectDate() || aDate >= spouse->RetireLifeExpectDate())
                percent = FSurvivor;
            else
                percent = FBothRetired;
        }
    }
    // The offset is a factor: 80 with an offset of 0.9 gives 72.
    const double offset = EffectivePercentOffset();
    return offset != 1 ? percent * offset : percent;
}

// Collects what the needs depend on, so that two fills with equal keys may share their result. An
// input newly used by the fill must be added here, or old needs would be put back after it
// changes. An empty key means the needs can't be reused.
std::vector<std::uint64_t> TRetireIncomePercentModel::FillKey(const TRetireIncomeNeedList& aMonths)
{
    std::vector<std::uint64_t> key;
    key.reserve(32);
    // Compares doubles by their bits. Values that are equal but differ in bits, such as 0 and -0,
    // only cost a fresh fill.
    const auto put = [&key](double aValue) { key.push_back(std::bit_cast<std::uint64_t>(aValue)); };
    const auto putRaw = [&key](std::int64_t aValue) { key.push_back(static_cast<std::uint64_t>(aValue)); };
    // The rows' dates: the base has just laid them out, the same dates as
    // long as it put back the facts of the same generation.
    putRaw(aMonths.Count());
    putRaw(static_cast<std::int64_t>(LayoutsWorkedOut()));
    TRetireActMgr* mgr = ActMgr();
    TRetirePersonBase* client = mgr ? mgr->Client() : nullptr;
    TRetirePersonBase* spouse = mgr && HasSpouse() ? mgr->Spouse() : nullptr;
    for (TRetirePersonBase* person : {client, spouse})
    {
        // Marks whether the person is there, so that a client alone and a spouse alone can't give
        // the same key.
        putRaw(person ? 1 : 0);
        if (!person)
            continue;
        // A person not brought up to date would recalculate (and tell its
        // listeners) on the first need asked: no key then, and the fill
        // runs as it always did.
        if (person->NeedsUpdate())
            return {};
        // What GetRetireMonthlyIncomeForDate follows from besides the date.
        put(person->RetireDate());
        put(person->RetireLifeExpectDate());
        putRaw(person->RetireMonthlyProratedIncome().Raw());
        put(person->RetireEffectiveCOLA());
    }
    putRaw(HasSpouse() ? 1 : 0);
    putRaw(static_cast<std::int64_t>(FPercentMethod));
    put(FFirstRetired);
    put(FBothRetired);
    put(FSurvivor);
    put(EffectivePercentOffset());
    putRaw(FEventDates.Count());
    for (const TPercentRetireEventDate* step : FEventDates)
    {
        put(step->Date());
        put(step->Percent());
    }
    return key;
}

void TRetireIncomePercentModel::UpdateDataAndIncomes(TRetireIncomeNeedList& aMonths)
{
    TRetireNeedBase::UpdateDataAndIncomes(aMonths);
    if (aMonths.Count() == 0)
        return;

    // The schedule first, as the first row's percent would resolve it: the
    // key holds the resolved steps.
    if (Dirty())
        UpdateEventDates();
    std::vector<std::uint64_t> key = FillKey(aMonths);
    // An empty key never matches, not even an empty kept one. The size test makes sure there is
    // one pair of needs for each row.
    if (!key.empty() && key == FFilledKey && FFilledNeeds.size() == static_cast<std::size_t>(aMonths.Count()))
    {
        aMonths.SetNeeds(FFilledNeeds);
        return;
    }
    // A fill that fails half way leaves no key to be taken for its needs'.
    FFilledKey.clear();
    FFilledNeeds.clear();

    // Holds each person's dates, read once before the loop over the rows.
    struct TNeedPerson
    {
        TClientSpouse CS;
        TRetirePersonBase* Person;
        TDateTime RetireDate;
        TDateTime LifeExpectDate;
    };
    std::vector<TNeedPerson> persons;
    if (TRetireActMgr* mgr = ActMgr())
    {
        if (TRetirePersonBase* client = mgr->Client())
            persons.push_back({csClient, client, client->RetireDate(), client->RetireLifeExpectDate()});
        if (HasSpouse())
            if (TRetirePersonBase* spouse = mgr->Spouse())
                persons.push_back({csSpouse, spouse, spouse->RetireDate(), spouse->RetireLifeExpectDate()});
    }

    std::vector<std::array<Currency, 2>> needs;
    needs.reserve(static_cast<std::size_t>(aMonths.Count()));
    for (int r = 0; r < aMonths.Count(); ++r)
    {
        TRetireIncomeNeed* row = aMonths.Row(r);
        const TDateTime date = row->Date();
        // From percent to fraction: 80 becomes 0.8, so a monthly income of 5000 gives a need of
        // 4000.
        const double pct = GetPercentForDate(date) / 100;
        // Without a spouse the loop below never sets this need, so it is cleared first.
        row->SetNeed(csSpouse, Currency());
        for (const TNeedPerson& p : persons)
            if (p.RetireDate < date && date <= p.LifeExpectDate)
                row->SetNeed(p.CS, NeedRound2(p.Person->GetRetireMonthlyIncomeForDate(date).ToExtended() * pct));
        needs.push_back({row->Need(csClient), row->Need(csSpouse)});
    }
    // The key is stored last, so it never stands beside needs that don't belong to it. If it is
    // empty, the next call fills again.
    FFilledNeeds = std::move(needs);
    FFilledKey = std::move(key);
}

// Gives null when the percent model held there is null or of another class.
TRetireIncomePercentModel* PercentModelOf(TRetireIncomeModels& aModels)
{
    return dynamic_cast<TRetireIncomePercentModel*>(aModels.PercentModel());
}
