/*
 * Models how an account's regular contributions change over time and works out the resulting
 * amounts. A configuration owns a date-ordered list of change events, each holding its trigger as
 * age, calendar year, date and years from today; the configuration's current kind decides which
 * form leads and the others are derived from it. When a trigger setter changes an event, the
 * configuration is notified, then the list has the forms recomputed and sorts itself, which date
 * lookups depend on. Internal steps write event fields directly, since the setters would start
 * that round again. Separate calculators turn limits, percentages and yearly increases into money.
 */
#include "engine/accounts/ContribConfig.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "core/types/IniFiles.h"
#include "engine/rules/CentRounding.h"
#include "engine/rules/FieldAccess.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/RetireTypes.h"
#include "platform/trace/Trace.h"

#include <QScopeGuard>
#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace ContribConfig {

// Rounds to the power of ten given by aDigit, with ties going to the even neighbour. A negative
// digit means decimals: for -2 the factor is 100, so 41.237 becomes 4123.7, then 4124, then 41.24.
// The scaling runs in long double, and the result narrows to double once, at the end.
double RoundTo(double aValue, int aDigit)
{
    // The powers of the usual digits, each worked out once by the same
    // std::pow as any other.
    constexpr int MaxDigit = 8;
    // Slot d + MaxDigit holds 10 to the power -d, so digit -2 is found at index 6 as 100. The
    // table is filled on the first call and is read-only afterwards.
    static const std::array<long double, 2 * MaxDigit + 1> powers = [] {
        std::array<long double, 2 * MaxDigit + 1> values{};
        for (int d = -MaxDigit; d <= MaxDigit; ++d)
            values[static_cast<std::size_t>(d + MaxDigit)] = std::pow(10.0L, -d);
        return values;
    }();
    // Both bounds must be tested before the lookup, because the index is not checked again. Digits
    // beyond 8 either way are computed on the spot with the same formula.
    const long double factor = aDigit >= -MaxDigit && aDigit <= MaxDigit
                                   ? powers[static_cast<std::size_t>(aDigit + MaxDigit)]
                                   : std::pow(10.0L, -aDigit);
    return static_cast<double>(static_cast<long double>(RoundHalfEven(static_cast<long double>(aValue) * factor)) /
                               factor);
}

// In its callers: every pay date's elective contribution takes it.
[[gnu::always_inline]] inline Currency Round2(long double aValue)
{
    return CentRounding::RoundMoneyToCurrency(aValue);
}

// The largest trigger values a stored text may hold; beyond them no date
// can follow (the calendar ends in the year 9999).
constexpr double MaxTriggerYears = 200;
constexpr int MaxCalendarYear = 9999;
constexpr double MaxDateValue = 2958465;   // 31 December 9999
// More than any contribution; beyond it a stored amount is taken as damage.
constexpr double MaxDollars = 1e12;

// Checks mainly the upper end. For ages, years and dates there is no lower bound here, so the
// caller must turn away negative values first, as LoadFromString does. A NaN fails each comparison
// and counts as out of range.
bool TriggerInRange(TContribChangesEventTypes aKind, double aValue)
{
    switch (aKind)
    {
    case ccetAge:
    case ccetYears: return aValue <= MaxTriggerYears;
    case ccetCalendarYear: return aValue >= 1 && aValue <= MaxCalendarYear;
    case ccetDate: return aValue <= MaxDateValue;
    }
    // Reached by a value that is none of the four kinds; it counts as out of range.
    return false;
}

// Gives the key under which a trigger is stored. Saving and loading must both ask here with the
// same kind, or the stored value is not found again.
const char* TriggerKey(TContribChangesEventTypes aKind)
{
    switch (aKind)
    {
    case ccetAge: return STR_AGE;
    case ccetCalendarYear: return STR_CALENDAR_YEAR;
    case ccetDate: return STR_DATE;
    case ccetYears: return STR_YEARS;
    }
    return STR_AGE;
}

}   // namespace ContribConfig

using ContribConfig::Round2;
using ContribConfig::RoundTo;

// ---------------------------------------------------------------------------
// TCashContribDepositInc

TCashContribDepositInc::TCashContribDepositInc(const TNotifyEvent& aOnChange) : FOnChange(aOnChange) {}

// Resets without calling OnChange. The dirty flag goes down together with month and day, so
// IncMonth and IncDay return 0 afterwards instead of decoding the zero date. With zero years as
// the limit, Limited is false.
void TCashContribDepositInc::Clear()
{
    FMethod = sadimNone;
    FIncDate = 0;
    FIncDollar = Currency();
    FIncPercent = 0;
    FIncPercentage = 0;
    FMaxIncValue = 0;
    FIncYears = 0;
    FDatesDirty = false;
    FEndDate = 0;
    FIncMonth = 0;
    FIncDay = 0;
    FIncLimitMethod = saditYears;
    FHasMaxContrib = false;
    FMaxContrib = 0;
}

// Copies the cached month and day along with their dirty flag, as the three only make sense
// together. The OnChange handler stays that of the target, and it is not called.
void TCashContribDepositInc::Assign(const TCashContribDepositInc& aItem)
{
    if (&aItem == this)
        return;
    FMethod = aItem.FMethod;
    FIncDate = aItem.FIncDate;
    FIncDollar = aItem.FIncDollar;
    FIncPercent = aItem.FIncPercent;
    FIncPercentage = aItem.FIncPercentage;
    FMaxIncValue = aItem.FMaxIncValue;
    FIncYears = aItem.FIncYears;
    FDatesDirty = aItem.FDatesDirty;
    FEndDate = aItem.FEndDate;
    FIncMonth = aItem.FIncMonth;
    FIncDay = aItem.FIncDay;
    FIncLimitMethod = aItem.FIncLimitMethod;
    FHasMaxContrib = aItem.FHasMaxContrib;
    FMaxContrib = aItem.FMaxContrib;
}

bool TCashContribDepositInc::Equals(const TCashContribDepositInc& aItem) const
{
    return FMethod == aItem.FMethod && FIncDate == aItem.FIncDate && FIncYears == aItem.FIncYears &&
           FDatesDirty == aItem.FDatesDirty && FEndDate == aItem.FEndDate && IncMonth() == aItem.IncMonth() &&
           IncDay() == aItem.IncDay() && FIncLimitMethod == aItem.FIncLimitMethod &&
           FHasMaxContrib == aItem.FHasMaxContrib && !CurrencyValuesDiffer(FIncDollar, aItem.FIncDollar) &&
           !DoubleValuesDiffer(FIncPercent, aItem.FIncPercent) &&
           !DoubleValuesDiffer(FIncPercentage, aItem.FIncPercentage) &&
           !DoubleValuesDiffer(FMaxIncValue, aItem.FMaxIncValue) && !DoubleValuesDiffer(FMaxContrib, aItem.FMaxContrib);
}

// Marks month and day as stale after any change, not just a new date; the next read then decodes
// once more. The flag is set before the handler runs, so a handler that reads IncMonth gets the
// value for the current date.
void TCashContribDepositInc::Changed()
{
    FDatesDirty = true;
    if (FOnChange.Assigned())
        FOnChange(this);
}

void TCashContribDepositInc::SetMethod(TSavingsActDepIncMethod aValue)
{
    if (aValue == FMethod)
        return;
    FMethod = aValue;
    Changed();
}

void TCashContribDepositInc::SetIncDate(TDateTime aValue)
{
    if (aValue == FIncDate)
        return;
    FIncDate = aValue;
    Changed();
}

// Values that CurrencyValuesDiffer regards as the same leave the field untouched and raise no
// notification.
void TCashContribDepositInc::SetIncDollar(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FIncDollar))
        return;
    FIncDollar = aValue;
    Changed();
}

void TCashContribDepositInc::SetIncPercent(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FIncPercent))
        return;
    FIncPercent = aValue;
    Changed();
}

void TCashContribDepositInc::SetIncPercentage(double aValue)
{
    // Only IncPercent and MaxContrib allow a tolerance; the growth rate and
    // the largest total increase count as unchanged only when equal.
    if (aValue == FIncPercentage)
        return;
    FIncPercentage = aValue;
    Changed();
}

void TCashContribDepositInc::SetIncLimitMethod(TSavingsActIncLimiitMethod aValue)
{
    if (aValue == FIncLimitMethod)
        return;
    FIncLimitMethod = aValue;
    Changed();
}

void TCashContribDepositInc::SetMaxIncValue(double aValue)
{
    if (aValue == FMaxIncValue)
        return;
    FMaxIncValue = aValue;
    Changed();
}

void TCashContribDepositInc::SetIncYears(int aValue)
{
    if (aValue == FIncYears)
        return;
    FIncYears = aValue;
    Changed();
}

void TCashContribDepositInc::SetHasMaxContrib(bool aValue)
{
    if (aValue == FHasMaxContrib)
        return;
    FHasMaxContrib = aValue;
    Changed();
}

void TCashContribDepositInc::SetMaxContrib(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FMaxContrib))
        return;
    FMaxContrib = aValue;
    Changed();
}

// Fills the month and day cache on demand, which is why a const method may change these fields.
// The year is dropped, since increases recur on the same month and day. Both readers must come
// through here first.
void TCashContribDepositInc::DecodeIncDate() const
{
    if (!FDatesDirty)
        return;
    Word year;
    DecodeDate(FIncDate, year, FIncMonth, FIncDay);
    FDatesDirty = false;
}

Word TCashContribDepositInc::IncMonth() const
{
    DecodeIncDate();
    return FIncMonth;
}

Word TCashContribDepositInc::IncDay() const
{
    DecodeIncDate();
    return FIncDay;
}

// Picks the yearly step in the unit of the contribution itself: percentage points for a
// percent-of-pay contribution, dollars for a fixed one. Any other method has no step and gives 0.
double TCashContribDepositInc::IncValue(TRetireActDepMethod aContribMethod) const
{
    switch (aContribMethod)
    {
    case radmPercentOfPay: return FIncPercent;
    case radmDollar: return FIncDollar.ToDouble();
    default: return 0;
    }
}

// An increase takes effect only with a positive bound of the chosen sort. Zero years or a zero
// largest increase therefore means no increase at all, not an unlimited one; a bound of the sort
// not chosen is ignored.
bool TCashContribDepositInc::Limited() const
{
    return (FIncLimitMethod == saditYears && FIncYears > 0) ||
           (FIncLimitMethod == saditMaxIncrease && FMaxIncValue > 0);
}

// Tells whether the contribution can grow over time. The order of tests matters: with sadimNone
// the answer is no even when pay rises, but with another method a percent-of-pay contribution
// grows with the raises alone, whatever the remaining settings hold.
bool TCashContribDepositInc::HasDepositIncrease(double aRaises, TRetireActDepMethod aContribMethod,
                                                double aContribValue, const TContribChangeEvents* aEvents) const
{
    if (FMethod == sadimNone)
        return false;
    if (aContribMethod == radmPercentOfPay && aRaises > 0)
        return true;
    if (aContribMethod != radmPercentOfPay && aContribMethod != radmDollar)
        return false;
    switch (FMethod)
    {
    case sadimIncContribValue: return IncValue(aContribMethod) > 0 && Limited();
    // A percentage needs something to grow from: 5 percent more of a zero contribution is still
    // zero.
    case sadimIncContribPercent: return aContribValue > 0 && FIncPercentage > 0 && Limited();
    // Customised changes count only if there is a list with at least one event; a null list is
    // accepted and means none.
    case sadimCustomize: return aEvents && aEvents->Count() > 0;
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// TContribChangeEvent

TContribChangeEvent::TContribChangeEvent(const TNotifyEvent& aOnDateChanged, const TNotifyEvent& aOnChange,
                                         const TInitEventValuesEvent& aInit)
    : FOnDateChanged(aOnDateChanged), FOnChange(aOnChange)
{
    // The handler holds this event's address, so the event must stay where it was created; the
    // list therefore keeps events by pointer. A change to the increase settings is reported as a
    // change of the event.
    FIncInfo = std::make_unique<TCashContribDepositInc>(TNotifyEvent(
        this, [this](void*) { Changed(); }, "TContribChangeEvent::IncInfoChanged"));
    // The initialiser fills the leading trigger field, and DateChanged then derives the other
    // forms from it. The reverse order would derive them from empty fields.
    if (aInit)
        aInit(*this);
    DateChanged();
}

void TContribChangeEvent::Changed()
{
    if (FOnChange.Assigned())
        FOnChange(this);
}

void TContribChangeEvent::DateChanged()
{
    if (FOnDateChanged.Assigned())
        FOnDateChanged(this);
}

// OnChange runs first, then DateChanged recomputes the other forms and sorts the list. The new
// year leads only while the configuration's kind is ccetCalendarYear; under another kind
// UpdateValues replaces it with the year of the date. The same holds for the other trigger setters
// and their kinds.
void TContribChangeEvent::SetCalendarYear(Word aValue)
{
    if (aValue == FCalendarYear)
        return;
    FCalendarYear = aValue;
    Changed();
    DateChanged();
}

void TContribChangeEvent::SetDate(TDateTime aValue)
{
    if (aValue == FDate)
        return;
    FDate = aValue;
    Changed();
    DateChanged();
}

void TContribChangeEvent::SetAge(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FAge))
        return;
    FAge = aValue;
    Changed();
    DateChanged();
}

void TContribChangeEvent::SetYears(double aValue)
{
    if (aValue == FYears)
        return;
    FYears = aValue;
    Changed();
    DateChanged();
}

// The amounts do not move the event in time, so these setters report the change but leave out
// DateChanged and its recomputing.
void TContribChangeEvent::SetPercentContrib(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FPercentContrib))
        return;
    FPercentContrib = aValue;
    Changed();
}

void TContribChangeEvent::SetDollarContrib(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FDollarContrib))
        return;
    FDollarContrib = aValue;
    Changed();
}

void TContribChangeEvent::SetContribMethod(TRetireActDepMethod aValue)
{
    if (aValue == FContribMethod)
        return;
    FContribMethod = aValue;
    Changed();
}

void TContribChangeEvent::SetAlwaysFirst(bool aValue)
{
    if (aValue == FAlwaysFirst)
        return;
    FAlwaysFirst = aValue;
    Changed();
}

double TContribChangeEvent::ContribValue() const
{
    switch (FContribMethod)
    {
    case radmPercentOfPay: return FPercentContrib;
    case radmDollar: return FDollarContrib.ToDouble();
    default: return 0;
    }
}

// Writes to whichever field the current method reads, so ContribMethod has to be set before the
// value. With a method that has neither percent nor dollars the value is dropped without notice.
void TContribChangeEvent::SetContribValue(double aValue)
{
    switch (FContribMethod)
    {
    case radmPercentOfPay: SetPercentContrib(aValue); break;
    case radmDollar: SetDollarContrib(Currency(aValue)); break;
    default: break;
    }
}

// Makes the four trigger forms agree. First the date is derived from the leading form, then the
// other forms from the date, so the date must be settled before anything below the switch runs.
// The fields are written directly: the setters would call DateChanged, which leads back here
// through the list.
void TContribChangeEvent::UpdateValues(TContribChangesEventTypes aChangeMethod, TRetirePersonBase* aPerson)
{
    const TDateTime today = ::Date();
    switch (aChangeMethod)
    {
    case ccetAge:
        // Without a person no age leads to a date; the date stays as it is.
        if (aPerson)
            FDate = std::trunc(IncDateByYears(aPerson->DOB(), FAge));
        break;
    // A calendar year stands for its first day: 2040 becomes 1 January 2040.
    case ccetCalendarYear: FDate = EncodeDate(FCalendarYear, 1, 1); break;
    case ccetYears: FDate = IncDateByYears(today, FYears); break;
    case ccetDate: break;
    }
    // The leading form is left out of the second step, so rounding cannot alter what was entered.
    // Without a person the age keeps its former value.
    if (aChangeMethod != ccetAge && aPerson)
        FAge = RoundTo(Years360Between(FDate, aPerson->DOB()), -2);
    if (aChangeMethod != ccetCalendarYear)
        FCalendarYear = static_cast<Word>(YearOf(FDate));
    // Years are counted from today, so the same date gives a smaller number when recomputed later.
    if (aChangeMethod != ccetYears)
        FYears = Years360Between(FDate, today);
}

// Compares what the event does and when. Years is left out, as it depends on the day it was
// computed, and so are Tag and AlwaysFirst. The date counts by whole days, and the age may be off
// by 0.01, the step to which UpdateValues rounds it.
bool TContribChangeEvent::ChangeItemsMatch(const TContribChangeEvent& aItem) const
{
    return std::trunc(FDate) == std::trunc(aItem.FDate) && std::fabs(FAge - aItem.FAge) <= 0.01 &&
           FContribMethod == aItem.FContribMethod && !DoubleValuesDiffer(FPercentContrib, aItem.FPercentContrib) &&
           !CurrencyValuesDiffer(FDollarContrib, aItem.FDollarContrib) && FIncInfo->Equals(*aItem.FIncInfo);
}

// Copies all four trigger forms as they stand, without deriving or notifying. The handlers stay
// those of the target, so the event goes on reporting to its own list and configuration.
void TContribChangeEvent::Assign(const TContribChangeEvent& aItem)
{
    if (&aItem == this)
        return;
    FCalendarYear = aItem.FCalendarYear;
    FDate = aItem.FDate;
    FAge = aItem.FAge;
    FYears = aItem.FYears;
    FPercentContrib = aItem.FPercentContrib;
    FDollarContrib = aItem.FDollarContrib;
    FContribMethod = aItem.FContribMethod;
    FTag = aItem.FTag;
    FAlwaysFirst = aItem.FAlwaysFirst;
    FIncInfo->Assign(*aItem.FIncInfo);
}

// ---------------------------------------------------------------------------
// TContribChangeEvents

TContribChangeEvents::TContribChangeEvents(TBaseContribConfig* aCustomContribConfig)
    : FCustomContribConfig(aCustomContribConfig)
{}

// Builds an event wired to this list and its configuration, and returns a pointer the list owns.
// With aInit the event gets starting values and its sorted place; without it the event is left
// blank at the end, ready for Assign to fill.
TContribChangeEvent* TContribChangeEvents::NewEvent(bool aInit)
{
    TBaseContribConfig* config = FCustomContribConfig;
    TNotifyEvent onChange;
    if (config)
        onChange = TNotifyEvent(
            config, [config](void*) { config->Changed(); }, "TBaseContribConfig::Changed");
    const TNotifyEvent onDateChanged(
        this, [this](void* aSender) { EventDateChanged(*static_cast<TContribChangeEvent*>(aSender)); },
        "TContribChangeEvents::EventDateChanged");
    TContribChangeEvent::TInitEventValuesEvent init;
    // The captured configuration pointer is used during construction here, while the OnChange
    // handler keeps its own copy for the event's whole life. The configuration must therefore
    // outlive its events.
    if (aInit && config)
        init = [config](TContribChangeEvent& aEvent) { config->InitNewEvent(aEvent); };
    // The event runs its handlers before it is in the list; it joins the
    // list at once afterwards.
    auto event = std::make_unique<TContribChangeEvent>(aInit ? onDateChanged : TNotifyEvent(), onChange, init);
    // For a blank event this is where the date handler is first attached. Earlier, the
    // constructor's DateChanged would have derived forms from unset fields.
    event->SetOnDateChanged(onDateChanged);
    TContribChangeEvent* result = event.get();
    TObjectList<TContribChangeEvent>::Add(std::move(event));
    if (aInit)
        Sort();
    return result;
}

TContribChangeEvent* TContribChangeEvents::Add()
{
    return NewEvent(true);
}

// Adds an event with given values. aChangeMethod must be the configuration's current kind:
// EventDateChanged recomputes by that kind, so a trigger passed under another kind would be
// overwritten by a derived one.
TContribChangeEvent* TContribChangeEvents::AddEvent(TContribChangesEventTypes aChangeMethod,
                                                    TRetireActDepMethod aContribMethod, double aPercent,
                                                    Currency aDollar, double aValue)
{
    TContribChangeEvent* event = Add();
    // Direct writes keep the list from being recomputed and sorted after each field. One
    // EventDateChanged at the end does it once, with all values in place.
    event->FContribMethod = aContribMethod;
    switch (aChangeMethod)
    {
    case ccetAge: event->FAge = aValue; break;
    case ccetCalendarYear: event->FCalendarYear = static_cast<Word>(std::trunc(aValue)); break;
    case ccetDate: event->FDate = std::trunc(aValue); break;
    case ccetYears: event->FYears = aValue; break;
    }
    event->FPercentContrib = aPercent;
    event->FDollarContrib = aDollar;
    EventDateChanged(*event);
    return event;
}

// The forms must be updated before sorting, because the order goes by the date, which may itself
// be derived from an age, a year or a number of years.
void TContribChangeEvents::EventDateChanged(TContribChangeEvent& aEvent)
{
    if (FCustomContribConfig)
        FCustomContribConfig->UpdateEventValues(aEvent);
    Sort();
}

void TContribChangeEvents::Sort()
{
    // Orders by whole day, so a time of day does not separate two events of the same date. The
    // further keys decide which event of one day comes last, and that is the one GetEventForDate
    // finds.
    TObjectList<TContribChangeEvent>::Sort([](const TContribChangeEvent& a, const TContribChangeEvent& b) {
        const double da = std::trunc(a.Date());
        const double db = std::trunc(b.Date());
        if (da != db)
            return da < db;
        // An AlwaysFirst event goes behind the others of its day. The lookup reads from the end,
        // so it is the first one met there.
        if (a.AlwaysFirst() != b.AlwaysFirst())
            return !a.AlwaysFirst();
        // Among equals the larger percentage, then the larger dollar amount, comes later and so
        // wins the lookup.
        if (a.PercentContrib() != b.PercentContrib())
            return a.PercentContrib() < b.PercentContrib();
        return a.DollarContrib() < b.DollarContrib();
    });
}

bool TContribChangeEvents::Sorted() const
{
    for (int i = 1; i < Count(); ++i)
        if (Items(i)->Date() < Items(i - 1)->Date())
            return false;
    return true;
}

// Relies on the ascending order that Sort keeps. With events in 2025 and 2030, a date in 2027
// gives the one of 2025; a date before the earliest event gives nullptr, which the caller must
// handle.
TContribChangeEvent* TContribChangeEvents::GetEventForDate(TDateTime aDate) const
{
    // Asked for every paycheck of an account with customised changes: the
    // last event on or before aDate, read from the end without an index
    // check for each.
    for (auto it = FItems.crbegin(); it != FItems.crend(); ++it)
        if ((*it)->Date() <= aDate)
            return it->get();
    return nullptr;
}

bool TContribChangeEvents::UsesContribMethod(TRetireActDepMethod aMethod) const
{
    for (const TContribChangeEvent* e : *this)
        if (e->ContribMethod() == aMethod)
            return true;
    return false;
}

bool TContribChangeEvents::DoChangeItemsMatch(const TContribChangeEvent& aItem) const
{
    for (const TContribChangeEvent* e : *this)
        if (e->ChangeItemsMatch(aItem))
            return true;
    return false;
}

// Order plays no part: after equal counts, it is enough that each event here finds some matching
// event in the other list.
bool TContribChangeEvents::ListsDiffer(const TContribChangeEvents& aItems) const
{
    if (Count() != aItems.Count())
        return true;
    for (const TContribChangeEvent* e : *this)
        if (!aItems.DoChangeItemsMatch(*e))
            return true;
    return false;
}

// Reuses the events already present, adding or deleting at the end until the counts agree, then
// copies position by position. The order is thus taken over from the source, with no sorting in
// between that would break the pairing.
void TContribChangeEvents::Assign(const TContribChangeEvents& aList)
{
    if (&aList == this)
        return;
    while (Count() < aList.Count())
        NewEvent(false);
    while (Count() > aList.Count())
        Delete(Count() - 1);
    for (int i = 0; i < Count(); ++i)
        Items(i)->Assign(*aList.Items(i));
}

// Goes through the setter, so each event whose increase date really changes reports it to the
// configuration.
void TContribChangeEvents::SetIncDate(TDateTime aValue)
{
    for (TContribChangeEvent* e : *this)
        e->IncInfo().SetIncDate(aValue);
}

// Replaces the list with the events held in aValues. Items with an unusable trigger, method or
// amount are skipped one by one, so the list may end up shorter than the stored count.
// aContribMethod serves items that carry the STR_METHOD key.
void TContribChangeEvents::LoadFromString(TRetireActDepMethod aContribMethod, TContribChangesEventTypes aChangeMethod,
                                          const QString& aValues)
{
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("Loading change details"), aValues);
    Clear();
    FLoading = true;
    // Lowers the flag on every way out, including an exception while reading or adding.
    auto done = qScopeGuard([this] { FLoading = false; });

    TMemIniFile ini;
    ini.SetText(aValues);
    // A damaged count cannot ask for more items than the text has sections.
    QStringList sections;
    ini.ReadSections(sections);
    // A missing or negative count leaves the loop without a pass, and the list stays empty.
    const int count = std::min(ini.ReadInteger(QString::fromLatin1(STR_MAIN), QStringLiteral("Count"), 0),
                               static_cast<int>(sections.size()));
    const QString triggerKey = QString::fromLatin1(ContribConfig::TriggerKey(aChangeMethod));
    for (int i = 0; i < count; ++i)
    {
        const QString section = QString::fromLatin1(STR_ITEM) + QString::number(i);
        double value = -1;
        if (aChangeMethod == ccetAge || aChangeMethod == ccetYears)
            value = ini.ReadFloat(section, triggerKey, -1);
        else
            value = ini.ReadInteger(section, triggerKey, -1);
        // A missing section or key reads as -1 and is dropped here. The test is written in the
        // negative so that a NaN is dropped as well. A calendar year of 0 passes the first half
        // but not the range check.
        if (!(value > -1) || !ContribConfig::TriggerInRange(aChangeMethod, value))
            continue;

        TRetireActDepMethod method = aContribMethod;
        // Two layouts are read. Where STR_METHOD exists, 1 means radmMaximum and anything else the
        // caller's method; where it does not, the item must name its own method within the enum's
        // range, checked before the cast.
        if (ini.ValueExists(section, QString::fromLatin1(STR_METHOD)))
        {
            if (ini.ReadInteger(section, QString::fromLatin1(STR_METHOD), -1) == 1)
                method = radmMaximum;
        }
        else
        {
            const int stored = ini.ReadInteger(section, QString::fromLatin1(STR_CONTRIB_METHOD_INI), -1);
            if (stored < radmPercentOfPay || stored > radmMaximum)
                continue;
            method = static_cast<TRetireActDepMethod>(stored);
        }
        const double percent = ini.ReadFloat(section, QString::fromLatin1(STR_PERCENT), -1);
        const double dollar = ini.ReadFloat(section, QString::fromLatin1(STR_DOLLAR), -1);
        // Only the amount that the method uses must be present; the other may be missing and
        // becomes 0 below.
        if (method == radmPercentOfPay && !(percent > -1))
            continue;
        if (method == radmDollar && !(dollar > -1 && dollar < ContribConfig::MaxDollars))
            continue;
        // A maximum item may lack the values; they count as none.
        const double dollars = (dollar > 0 && dollar < ContribConfig::MaxDollars) ? dollar : 0;
        // Lifts a missing percentage of -1 to 0. The order of arguments matters: std::max returns
        // its first argument when the comparison fails, so a NaN would become 0 too.
        AddEvent(aChangeMethod, method, std::max(0.0, percent), Currency(dollars), value);
    }
}

// Stores the leading trigger form alone, since loading derives the other three. The increase
// settings, Tag and AlwaysFirst are not part of the text. The method goes under
// STR_CONTRIB_METHOD_INI, the key LoadFromString reads when STR_METHOD is absent.
void TContribChangeEvents::SaveToString(TContribChangesEventTypes aChangeMethod, QString& aValues) const
{
    TMemIniFile ini;
    ini.WriteInteger(QString::fromLatin1(STR_MAIN), QStringLiteral("Count"), Count());
    const QString triggerKey = QString::fromLatin1(ContribConfig::TriggerKey(aChangeMethod));
    for (int i = 0; i < Count(); ++i)
    {
        const TContribChangeEvent* e = Items(i);
        const QString section = QString::fromLatin1(STR_ITEM) + QString::number(i);
        switch (aChangeMethod)
        {
        case ccetAge: ini.WriteFloat(section, triggerKey, e->Age()); break;
        case ccetCalendarYear: ini.WriteInteger(section, triggerKey, e->CalendarYear()); break;
        // Dates are stored as whole days: 45292.75 is written as 45292.
        case ccetDate: ini.WriteInteger(section, triggerKey, static_cast<int>(std::trunc(e->Date()))); break;
        case ccetYears: ini.WriteFloat(section, triggerKey, e->Years()); break;
        }
        ini.WriteInteger(section, QString::fromLatin1(STR_CONTRIB_METHOD_INI), static_cast<int>(e->ContribMethod()));
        ini.WriteFloat(section, QString::fromLatin1(STR_PERCENT), e->PercentContrib());
        ini.WriteFloat(section, QString::fromLatin1(STR_DOLLAR), e->DollarContrib().ToDouble());
    }
    aValues = ini.Text();
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("Savings change details"), aValues);
}

// ---------------------------------------------------------------------------
// TCustomContribConfig

TCustomContribConfig::TCustomContribConfig(TRetirePersonBase* aPerson, const TNotifyEvent& aOnChange)
    : FEvents(std::make_unique<TContribChangeEvents>(this)), FPerson(aPerson), FOnChange(aOnChange)
{}

TCustomContribConfig::~TCustomContribConfig()
{
    // Destroys the events while the configuration that their handlers point to is still whole.
    FEvents->Clear();
}

// Takes a raw number and turns one outside the enum into 0. Unlike SetChangeEventType it just sets
// the kind and leaves the events' trigger forms as they are.
void TCustomContribConfig::SetChangeMethodID(int aValue)
{
    if (aValue < 0 || aValue > ContribChangesEventTypesHigh)
        aValue = 0;
    FChangeMethodID = static_cast<TContribChangesEventTypes>(aValue);
}

void TCustomContribConfig::SetChangeEventType(TContribChangesEventTypes aValue)
{
    if (aValue == FChangeMethodID)
        return;
    // Must run before the kind changes. It brings all forms in line with the old leading one, so
    // the form that leads next starts from a current value: an event 10 years from today keeps its
    // date when the kind becomes ccetDate.
    UpdateValues();
    FChangeMethodID = aValue;
}

// The birth date links age and date. Under ccetAge a new person moves the dates; under the other
// kinds the dates stay and the ages change. The pointer may be null, and the person is not owned.
void TCustomContribConfig::SetPerson(TRetirePersonBase* aValue)
{
    if (aValue == FPerson)
        return;
    FPerson = aValue;
    UpdateValues();
}

// Updates the events directly rather than through EventDateChanged, whose sorting would reorder
// the list during this walk.
void TCustomContribConfig::UpdateValues()
{
    for (TContribChangeEvent* e : *FEvents)
        UpdateEventValues(*e);
}

void TCustomContribConfig::UpdateEventValues(TContribChangeEvent& aEvent)
{
    aEvent.UpdateValues(FChangeMethodID, FPerson);
}

void TCustomContribConfig::Changed()
{
    if (FOnChange.Assigned())
        FOnChange(this);
}

// Called from the event's constructor. Places the new event at the latest date in use, or today if
// that is later, so that it follows the existing ones. Only the leading form is set; the
// constructor's DateChanged derives the rest.
void TCustomContribConfig::InitNewEvent(TContribChangeEvent& aEvent)
{
    const TDateTime today = ::Date();
    TDateTime basis = today;
    for (const TContribChangeEvent* e : *FEvents)
        if (e != &aEvent)
            basis = std::max(basis, e->Date());
    switch (FChangeMethodID)
    {
    // Without a birth date no age can be worked out, so 40 serves as the starting value.
    case ccetAge: aEvent.FAge = FPerson ? RoundTo(Years360Between(basis, FPerson->DOB()), -2) : 40; break;
    case ccetCalendarYear: aEvent.FCalendarYear = static_cast<Word>(YearOf(basis)); break;
    case ccetDate: aEvent.FDate = basis; break;
    case ccetYears: aEvent.FYears = RoundTo(Years360Between(basis, today), -1); break;
    }
    aEvent.FPercentContrib = 0;
    aEvent.FDollarContrib = Currency();
}

// Takes over the kind and the events, but not the person or the handler. The copied forms are not
// recomputed for this configuration's person.
void TCustomContribConfig::Assign(const TCustomContribConfig& aEventDetails)
{
    if (&aEventDetails == this)
        return;
    FChangeMethodID = aEventDetails.FChangeMethodID;
    FEvents->Assign(*aEventDetails.FEvents);
}

void TCustomContribConfig::Clear()
{
    FEvents->Clear();
    FChangeMethodID = ccetAge;
}

// ---------------------------------------------------------------------------
// TMaxContribMgr

void TMaxContribMgr::SetContribPerYear(int aValue)
{
    // The inverse is kept alongside so GetContrib can multiply instead of divide. A count below 1
    // gives 1, which avoids dividing by zero. The two fields must change together.
    FContribPerYear = aValue;
    FContribPerYearInverse = aValue < 1 ? 1 : 1.0 / aValue;
}

// Gives the share of a yearly limit for one contribution. aPercentOfMax is a fraction: with a
// limit of 24000, 12 contributions and 0.5 the result is 1000. Without a positive count or limit
// the limit itself is returned and the fraction is not applied.
Currency TMaxContribMgr::GetContrib(Currency aAnnualLimit, double aPercentOfMax) const
{
    if (FContribPerYear > 0 && aAnnualLimit > Currency())
        return Round2(aAnnualLimit.ToExtended() * FContribPerYearInverse * aPercentOfMax);
    return Round2(aAnnualLimit.ToExtended());
}

// ---------------------------------------------------------------------------
// TCalcContributionValue

Currency TCalcContributionValue::MaximumShare(Currency aAnnualLimit, Currency aOtherDeposits, double aPercentOfMax,
                                              const TMaxContribMgr& aMaxContribMgr)
{
    // Below 100 percent the share is taken as it is and other deposits are not counted. From 100
    // on, they use up part of the full share, but never push it below zero: with 24000 over 12
    // contributions, 500 elsewhere leaves 1500, and 2500 leaves 0.
    if (aPercentOfMax < 100)
        return aMaxContribMgr.GetContrib(aAnnualLimit, aPercentOfMax / 100);
    return std::max(Currency(), aMaxContribMgr.GetContrib(aAnnualLimit, 1) - aOtherDeposits);
}

double TCalcContributionValue::IncreasedValue(double aValue, TDateTime aDate, TDateTime aBaseIncDate,
                                              TRetireActDepMethod aContribMethod,
                                              const TCashContribDepositInc& aIncInfo)
{
    // An increase without a bound is no increase, and this early return also passes by the
    // MaxContrib cap below.
    if (!aIncInfo.Limited())
        return aValue;
    double value = aValue;
    int n = CountDayOfYearBetween(aIncInfo.IncMonth(), aIncInfo.IncDay(), aBaseIncDate, aDate);
    // Once the allowed years are used up, the value stays at the level it has reached.
    if (aIncInfo.IncLimitMethod() == saditYears)
        n = std::min(n, aIncInfo.IncYears());
    if (n > 0)
    {
        const double start = value;
        // A fixed step adds up, so 100 with a step of 10 is 130 after three increases. Any other
        // method compounds: 100 at 5 percent is about 115.76 after three.
        if (aIncInfo.Method() == sadimIncContribValue)
            value += aIncInfo.IncValue(aContribMethod) * n;
        else
            value *= std::pow(1 + aIncInfo.IncPercentage() / 100, n);
        // Limits the growth, not the total: from a start of 100 with a largest increase of 25, a
        // computed 130 becomes 125.
        if (aIncInfo.IncLimitMethod() == saditMaxIncrease)
            value = std::min(start + aIncInfo.MaxIncValue(), value);
    }
    // Limits the total, and applies even when no increase is due yet. It comes last so that the
    // growth above cannot exceed it.
    if (aIncInfo.HasMaxContrib())
        value = std::min(value, aIncInfo.MaxContrib());
    return value;
}

// No more than 90 percent of pay is taken: 95 percent of 1000 gives 900. The percentage is rounded
// to four decimals first, and the division runs in long double, so the money is rounded once at
// the end.
Currency TCalcContributionValue::PercentOfPay(double aPercent, Currency aSalary)
{
    const double value = RoundTo(std::min(aPercent, 90.0), -4);
    return Round2(static_cast<long double>(value) / 100 * aSalary.ToExtended());
}

void TCalcContributionValue::UnknownContribMethod(TRetireActDepMethod aContribMethod)
{
    throw Exception(QStringLiteral("unknown value for aContribMethod: %1").arg(static_cast<int>(aContribMethod)));
}

// ---------------------------------------------------------------------------
// TICashAccountList

Currency TICashAccountList::RetireBalance() const
{
    Currency total;
    for (ICashAccount* account : *this)
        total += account->GetRetireBalance();
    return total;
}

// Expresses all elective contributions as a percentage of income. Dollar amounts are converted, so
// 500 of an income of 10000 adds 5; aIncome must therefore cover the same period as those amounts.
// Without a positive income they add nothing. Accounts with another method, such as radmMaximum,
// are left out.
double TICashAccountList::GetTotalPercent(Currency aIncome) const
{
    double total = 0;
    for (ICashAccount* account : *this)
    {
        switch (account->GetContribMethod())
        {
        case radmDollar:
            if (aIncome > Currency())
                total += RoundTo(100 * account->GetElectiveDollar().ToExtended() / aIncome.ToExtended(), -4);
            break;
        case radmPercentOfPay: total += account->GetElectivePercent(); break;
        default: break;
        }
    }
    return total;
}

// Writes go through the ordinary setters, so they bring the same notifications, recomputing and
// sorting as a direct call. ContribValue has no storage of its own and depends on ContribMethod
// being set already.
const TFields<TContribChangeEvent>& TContribChangeEvent::Fields()
{
    using namespace Qt::Literals::StringLiterals;
    using namespace field_access;
    using F = TFieldRow<TContribChangeEvent>;
    using E = TContribChangeEvent;
    static const TFields<TContribChangeEvent> fields{
        F{u"Age"_s, &E::Age, &E::SetAge},
        F{u"Date"_s, TFieldKind::Date, &E::Date, &E::SetDate},
        F{u"CalendarYear"_s, AsInt<&E::CalendarYear>, FromInt<&E::SetCalendarYear>},
        F{u"Years"_s, &E::Years, &E::SetYears},
        F{u"ContribMethod"_s, AsInt<&E::ContribMethod>, FromInt<&E::SetContribMethod, radmMaximum>},
        F{u"Tag"_s, &E::Tag, &E::SetTag},
        F{u"AlwaysFirst"_s, &E::AlwaysFirst, &E::SetAlwaysFirst},
        F{u"PercentContrib"_s, &E::PercentContrib, &E::SetPercentContrib},
        F{u"DollarContrib"_s, &E::DollarContrib, &E::SetDollarContrib},
        F{u"ContribValue"_s, &E::ContribValue, &E::SetContribValue},
    };
    return fields;
}

// The table is a local static, so it exists as soon as another table asks for it, whatever the
// order in which source files are initialised.
const TEnumNames<TSavingsActDepIncMethod>& SavingsActDepIncMethodNames()
{
    static const TEnumNames<TSavingsActDepIncMethod> names{
        {sadimNone, u"sadimNone"_s, u"No Increase"_s},
        {sadimIncContribValue, u"sadimIncContribValue"_s, u"Increase in Value"_s},
        {sadimIncContribPercent, u"sadimIncContribPercent"_s, u"Percentage Increase"_s},
        {sadimCustomize, u"sadimCustomize"_s, u"Detail Customization"_s},
    };
    return names;
}

const TEnumNames<TSavingsActIncLimiitMethod>& SavingsActIncLimiitMethodNames()
{
    static const TEnumNames<TSavingsActIncLimiitMethod> names{
        {saditYears, u"saditYears"_s, u"Number of Years"_s},
        {saditMaxIncrease, u"saditMaxIncrease"_s, u"Maximum Contribution Increase"_s},
    };
    return names;
}

const TEnumNames<TContribChangesEventTypes>& ContribChangesEventTypesNames()
{
    static const TEnumNames<TContribChangesEventTypes> names{
        {ccetAge, u"ccetAge"_s, u"ccetAge"_s},
        {ccetCalendarYear, u"ccetCalendarYear"_s, u"ccetCalendarYear"_s},
        {ccetDate, u"ccetDate"_s, u"ccetDate"_s},
        {ccetYears, u"ccetYears"_s, u"ccetYears"_s},
    };
    return names;
}

// Fields without a setter cannot be written through the table; month and day follow from IncDate.
const TFields<TCashContribDepositInc>& TCashContribDepositInc::Fields()
{
    using F = TFieldRow<TCashContribDepositInc>;
    using A = TCashContribDepositInc;
    static const TFields<TCashContribDepositInc> fields{
        F{u"Method"_s, &A::Method, &A::SetMethod, SavingsActDepIncMethodNames()},
        F{u"EndDate"_s, &A::EndDate, nullptr},
        F{u"IncDollar"_s, &A::IncDollar, &A::SetIncDollar},
        F{u"IncPercent"_s, &A::IncPercent, &A::SetIncPercent},
        F{u"IncPercentage"_s, &A::IncPercentage, &A::SetIncPercentage},
        F{u"IncLimitMethod"_s, &A::IncLimitMethod, &A::SetIncLimitMethod, SavingsActIncLimiitMethodNames()},
        F{u"MaxIncValue"_s, &A::MaxIncValue, &A::SetMaxIncValue},
        F{u"IncYears"_s, &A::IncYears, &A::SetIncYears},
        F{u"HasMaxContrib"_s, &A::HasMaxContrib, &A::SetHasMaxContrib},
        F{u"MaxContrib"_s, &A::MaxContrib, &A::SetMaxContrib},
        F{u"IncDate"_s, &A::IncDate, &A::SetIncDate},
        F{u"IncMonth"_s, [](const A& aInc) { return static_cast<int>(aInc.IncMonth()); }, nullptr},
        F{u"IncDay"_s, [](const A& aInc) { return static_cast<int>(aInc.IncDay()); }, nullptr},
    };
    return fields;
}

const TFields<TBaseContribConfig>& TBaseContribConfig::Fields()
{
    using F = TFieldRow<TBaseContribConfig>;
    using A = TBaseContribConfig;
    // Both ways go through the virtual operations: the configuration's own
    // class answers.
    static const TFields<TBaseContribConfig> fields{
        F{u"ChangeEventType"_s, &A::ChangeEventType, &A::SetChangeEventType, ContribChangesEventTypesNames()},
    };
    return fields;
}

const TFields<TContribChangeEvents>& TContribChangeEvents::Fields()
{
    using F = TFieldRow<TContribChangeEvents>;
    using A = TContribChangeEvents;
    static const TFields<TContribChangeEvents> fields{
        F{u"Loading"_s, &A::Loading, &A::SetLoading},
    };
    return fields;
}

// This entry uses SetChangeMethodID, so a number outside the enum becomes 0 and the events are not
// recomputed, while ChangeEventType in the base table goes through the setter that does both
// steps.
const TFields<TCustomContribConfig>& TCustomContribConfig::Fields()
{
    using F = TFieldRow<TCustomContribConfig>;
    using A = TCustomContribConfig;
    static const TFields<TCustomContribConfig> fields{
        F{u"ChangeMethodID"_s, &A::ChangeMethodID, &A::SetChangeMethodID},
    };
    return fields;
}

// The inverse has no setter because SetContribPerYear derives it; writing it separately would let
// the two disagree.
const TFields<TMaxContribMgr>& TMaxContribMgr::Fields()
{
    using F = TFieldRow<TMaxContribMgr>;
    using A = TMaxContribMgr;
    static const TFields<TMaxContribMgr> fields{
        F{u"ContribPerYear"_s, &A::ContribPerYear, &A::SetContribPerYear},
        F{u"ContribPerYearInverse"_s, &A::ContribPerYearInverse, nullptr},
    };
    return fields;
}

const TFields<TICashAccountList>& TICashAccountList::Fields()
{
    using F = TFieldRow<TICashAccountList>;
    using A = TICashAccountList;
    static const TFields<TICashAccountList> fields{
        F{u"RetireBalance"_s, &A::RetireBalance, nullptr},
    };
    return fields;
}
