/*
 * Works out one person's retirement figures from entered birth, hire, pay and life-expectancy
 * data: dates, ages, pay at retirement, raises and the month-by-month ages of retirement. Setters
 * store a value and mark results stale; getters of derived values recalculate on demand. There are
 * two levels: UpdateDates derives dates and ages from this person's own fields, and UpdateValues
 * builds pay and spouse figures on top of them. The two persons of a plan find each other through
 * the shared FActMgr. Paycheck code rests on one pay schedule, with check numbers counted from 1.
 */
#include "engine/accounts/RetirePersonBase.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/rules/FieldAccess.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetireFundTypes.h"
#include "engine/rules/EmploymentHistory.h"
#include "engine/rules/LifeExpectancy.h"
#include "engine/rules/RMDCalc.h"
#include "platform/script/ScriptObjects.h"
#include "platform/trace/Trace.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace RetirePersonBase {

// Rounds to 10^aDigit (aDigit -4 keeps four decimals), halves to even.
double PersonRoundTo(double aValue, int aDigit)
{
    // A negative digit gives a factor above 1: for -4 it is 10000, so 1.23456 becomes 12345.6,
    // rounds to 12346 and comes back as 1.2346. The steps run in long double, so that scaling adds
    // as little error as possible before the rounding.
    const long double factor = std::pow(10.0L, -aDigit);
    return static_cast<double>(static_cast<long double>(RoundHalfEven(static_cast<long double>(aValue) * factor)) /
                               factor);
}

// Money rounded to cents, halves to the even cent.
Currency PersonRound2(long double aValue)
{
    return Currency(static_cast<double>(RoundMoneyExt(aValue)));
}

// The table life expectancy when the person was given no table object.
const TLifeExpectancyValues& DefaultLifeValues()
{
    // Built once at the first call and shared by every person without a table of their own, so it
    // must stay const.
    static const TLifeExpectancyValues values;
    return values;
}

// SetLifeExpectDate picks an entry by the numeric value of the method for its error text. The
// order must follow TLifeExpectMethod, and a fifth name would also need the 0 to 3 test there
// widened.
const char* const LifeExpectMethodNames[] = {"IRS Tables", "IRS Tables plus Years", "Specified Age", "Percentile"};

// UpdateDates works out an age at hire just for hire dates within these two bounds, both included;
// outside them the age at hire is 0.
constexpr TDateTime EarliestHireDate = 18264;   // 1 January 1950
constexpr TDateTime LatestHireDate = 73415;     // 31 December 2099
// Stored by InvalidateSpouseDOB as the marker for an unknown birth date. It works as long as
// DateInValidRange rejects it, so the two must be kept in agreement.
constexpr TDateTime InvalidSpouseDOB = 7305;    // 31 December 1919
constexpr int MaxPayPerYear = 365;

}   // namespace RetirePersonBase

using RetirePersonBase::PersonRound2;
using RetirePersonBase::PersonRoundTo;

// Gives the year from which the two- and three-year raise cycles are counted; AllowRaiseForYear
// tests the distance from it modulo 2 or 3. In 2025, a two-year cycle starts from 2027 if this
// year's raise has been paid and from 2026 if not; a three-year cycle from 2028 or 2027. The other
// methods do not read the year, hence 0.
int GetRaiseOffsetYear(TPreRetireRaiseMethod aRaiseMethod, bool aHadRaiseThisYear)
{
    const int year = YearOf(Date());
    switch (aRaiseMethod)
    {
    case prrmEveryOtherYear: return year + (aHadRaiseThisYear ? 2 : 1);
    case prrmEveryThirdYear: return year + (aHadRaiseThisYear ? 3 : 2);
    default: return 0;
    }
}

// ---------------------------------------------------------------------------
// TDatesAndAgesItems

void TDatesAndAgesItems::SetStartDate(TDateTime aValue)
{
    // The time of day is cut off first, so another time on the same day does not cause a rebuild.
    const TDateTime d = std::trunc(aValue);
    if (d != FStartDate)
    {
        FStartDate = d;
        FDirty = true;
    }
}

void TDatesAndAgesItems::SetStartAge(double aValue)
{
    // The age is kept as given; only a change of 0.0001 or more rebuilds
    // the schedule.
    if (std::fabs(aValue - FStartAge) >= 0.0001)
        FDirty = true;
    FStartAge = aValue;
}

void TDatesAndAgesItems::SetCount(int aValue)
{
    // A negative count is taken as 0, which gives an empty schedule.
    aValue = std::max(0, aValue);
    if (aValue != FCount)
    {
        FCount = aValue;
        FDirty = true;
    }
}

// Rebuilds the list when an input has changed. Item 0 is the start date itself with 0 days; each
// later item is the end of the next month, with the days since the item before and the age on that
// date. A rebuild replaces the items, so a pointer taken from Items must not be kept across a
// change of the inputs.
void TDatesAndAgesItems::Update()
{
    if (!FDirty)
        return;
    FItems.Clear();
    if (FCount > 0)
    {
        TDateTime date = FStartDate;
        double age = FStartAge;
        FItems.Add(new TDatesAndAgesItem(date, 0, age, IsLeapYearOfDate(date)));
        for (int i = 1; i < FCount; ++i)
        {
            // Going by way of the first of the next month keeps month length out of the step: 31
            // January leads to the end of February, and a start on 15 March leads to 30 April, 46
            // days later.
            const TDateTime next = LastDayOfMonthDate(FirstDayOfNextMonth(date));
            const int days = static_cast<int>(std::trunc(next) - std::trunc(date));
            const bool leap = IsLeapYearOfDate(next);
            // The age grows by days over the length of the year in which the month ends. From age
            // 65 on 31 January 2025, the 28 days to 28 February add 28/365, giving about 65.0767.
            age += days * (leap ? RECIPROCAL_366 : RECIPROCAL_365);
            FItems.Add(new TDatesAndAgesItem(next, days, age, leap));
            date = next;
        }
    }
    FDirty = false;
}

// Brings the list up to date before reading it, so callers may set start date, age and count in
// whatever order they like. aIndex counts from 0, the start date.
const TDatesAndAgesItem* TDatesAndAgesItems::Items(int aIndex)
{
    Update();
    return FItems.Items(aIndex);
}

// Copies the three inputs and marks the list stale. The items are not taken over: each object
// builds its own at the next access.
void TDatesAndAgesItems::Assign(const TDatesAndAgesItems& aSource)
{
    if (&aSource == this)
        return;
    FStartDate = aSource.FStartDate;
    FStartAge = aSource.FStartAge;
    FCount = aSource.FCount;
    FDirty = true;
}

// ---------------------------------------------------------------------------
// TDateDaysRaiseItem(s)

TDateDaysRaiseItem::TDateDaysRaiseItem(TDateTime aDate, int aDays, bool aDoRaise)
    : FDoRaise(aDoRaise), FDays(aDays), FDate(aDate), FLeapYear(IsLeapYearOfDate(aDate)),
      FMonth(static_cast<Word>(MonthOf(aDate)))
{}

// Makes the item, puts it in the list and returns it so that the caller can go on setting it.
TDateDaysRaiseItem* TDateDaysRaiseItems::Add(TDateTime aDate, int aDays, bool aDoRaise)
{
    auto* item = new TDateDaysRaiseItem(aDate, aDays, aDoRaise);
    // The base class is named in full so that the call reaches the list's own Add and not this
    // one.
    TObjectList<TDateDaysRaiseItem>::Add(item);
    return item;
}

// Names the item's values for access by name. Month and LeapYear have no setter in their rows,
// since the constructor derives both from the date; Month passes through a lambda to turn its Word
// into an int.
const TFields<TDateDaysRaiseItem>& TDateDaysRaiseItem::Fields()
{
    using F = TFieldRow<TDateDaysRaiseItem>;
    using A = TDateDaysRaiseItem;
    static const TFields<TDateDaysRaiseItem> fields{
        F{u"Date"_s, &A::Date, &A::SetDate},
        F{u"Days"_s, &A::Days, &A::SetDays},
        F{u"Month"_s, [](const A& aItem) { return static_cast<int>(aItem.Month()); }, nullptr},
        F{u"LeapYear"_s, &A::LeapYear, nullptr},
        F{u"DoRaise"_s, &A::DoRaise, &A::SetDoRaise},
    };
    return fields;
}

// No row has a setter: the items are results of TDatesAndAgesItems::Update, and a change made to
// one would be lost at the next rebuild.
const TFields<TDatesAndAgesItem>& TDatesAndAgesItem::Fields()
{
    using F = TFieldRow<TDatesAndAgesItem>;
    using A = TDatesAndAgesItem;
    static const TFields<TDatesAndAgesItem> fields{
        F{u"Date"_s, &A::Date, nullptr},
        F{u"Days"_s, &A::Days, nullptr},
        F{u"LeapYear"_s, &A::LeapYear, nullptr},
        F{u"Age"_s, &A::Age, nullptr},
    };
    return fields;
}

// Offers just the three inputs. Writing goes through the setters, which decide whether the list
// has to be rebuilt.
const TFields<TDatesAndAgesItems>& TDatesAndAgesItems::Fields()
{
    using F = TFieldRow<TDatesAndAgesItems>;
    using A = TDatesAndAgesItems;
    static const TFields<TDatesAndAgesItems> fields{
        F{u"StartDate"_s, TFieldKind::Date, &A::StartDate, &A::SetStartDate},
        F{u"StartAge"_s, &A::StartAge, &A::SetStartAge},
        F{u"Count"_s, &A::Count, &A::SetCount},
    };
    return fields;
}

// ---------------------------------------------------------------------------
// TRetirePersonBase: life cycle

TRetirePersonBase::TRetirePersonBase(TRetireActMgr* aActMgr, TClientSpouse aClientSpouse,
                                     TLifeExpectancyValues* aLifeValues)
    : FActMgr(aActMgr), FClientSpouse(aClientSpouse), FLifeValues(aLifeValues)
{
    // The manager's year counts if it has a positive one; otherwise the year of the system date is
    // used.
    FCurrentYear = (FActMgr && FActMgr->CurrentYear() > 0) ? FActMgr->CurrentYear() : YearOf(Date());
    // Enters this person in its slot at the manager, which is how the other person finds it
    // through Spouse. The destructor takes the entry out again.
    if (FActMgr)
        FActMgr->SetPerson(aClientSpouse, this);
    // Accounts and plan history must exist before the setters further down run: SetPayPerYear and
    // SetDOE end in MarkChanged, which walks FAccounts, and SetDOE may pass its date on to
    // FPlanHistory.
    FAccounts = std::make_unique<TRetireAccounts>(FActMgr);
    FRetireValues = std::make_unique<TDatesAndAgesItems>();
    FPlanHistory = std::make_unique<TEmploymentHistory>(MakeNotifyEvent(this, &TRetirePersonBase::PlanHistoryChanged));
    FAddIncomeSchedule = std::make_unique<TIntegerList>();
    FRaiseCheckNo = 1;
    // Factors of 1 stand for a raise of 0 percent. SetRaises replaces them when a differing
    // percentage comes in.
    FRaiseFactor = 1;
    FRaiseFactorInverse = 1;
    FRetireEffectiveCOLA = 1;
    FRetireMonth = 12;
    FDatesDirty = true;
    FPayPerYear = 0;   // so that the setter stores 12 and derives from it
    SetPayPerYear(12);
    SetDOE(Date());
    FFirstName.clear();
    CalcNextCheckNo();
}

TRetirePersonBase::~TRetirePersonBase()
{
    // Plan scripts reach persons by handle: a freed person leaves no entry
    // that an object later made at its address would be taken for.
    script::ScriptObjects::Unregister(this);
    FAddIncomeSchedule.reset();
    if (FActMgr)
    {
        FActMgr->SetPersonsHoldAccounts(false);
        // The slot is cleared only if it still holds this person, so that a successor entered
        // there in the meantime is kept.
        if (FActMgr->GetPerson(FClientSpouse) == this)
            FActMgr->SetPerson(FClientSpouse, nullptr);
    }
    FPlanHistory.reset();
    FRetireValues.reset();
    // Takes the back pointer out of each account before the list goes, so that an account living
    // on elsewhere does not point to a freed person.
    for (int i = 0; i < FAccounts->Count(); ++i)
        FAccounts->Items(i)->SetPerson(nullptr);
    FAccounts.reset();
    FPaySchedule.reset();
}

// Copies entered and derived values straight into the fields, so these copies send no change
// notice. The manager, the client or spouse role, the life table, the accounts and the event
// handlers stay those of the target. The cache of yearly incomes needs no copying, as it checks
// its own keys.
void TRetirePersonBase::Assign(const TRetirePersonBase& aItem)
{
    if (&aItem == this)
        return;
    FCurrentYear = aItem.FCurrentYear;
    FFirstName = aItem.FFirstName;
    FDOB = aItem.FDOB;
    FBirthYear = aItem.FBirthYear;
    FBirthMonth = aItem.FBirthMonth;
    FRMDYear = aItem.FRMDYear;
    FDOE = aItem.FDOE;
    FDOEYear = aItem.FDOEYear;
    FRetireAgeInt = aItem.FRetireAgeInt;
    FRetireMonth = aItem.FRetireMonth;
    FPayrollIncome = aItem.FPayrollIncome;
    FAddIncome = aItem.FAddIncome;
    FPreRetireCOLA = aItem.FPreRetireCOLA;
    FRetireCOLA = aItem.FRetireCOLA;
    FRetireEffectiveCOLA = aItem.FRetireEffectiveCOLA;
    FRaises = aItem.FRaises;
    FRaiseFactor = aItem.FRaiseFactor;
    FRaiseFactorInverse = aItem.FRaiseFactorInverse;
    FRaiseCheckNo = aItem.FRaiseCheckNo;
    FRaiseMethod = aItem.FRaiseMethod;
    FRaiseStartDate = aItem.FRaiseStartDate;
    FRaiseStartYear = aItem.FRaiseStartYear;
    FPayPerYear = aItem.FPayPerYear;
    FPayPerYearInverse = aItem.FPayPerYearInverse;
    FYOSMethod = aItem.FYOSMethod;
    FYOSDate = aItem.FYOSDate;
    FYOSThroughDate = aItem.FYOSThroughDate;
    FRetireLifeExpectMethod = aItem.FRetireLifeExpectMethod;
    FRetireLifeExpectOffset = aItem.FRetireLifeExpectOffset;
    FRetireLifeExpectAddYears = aItem.FRetireLifeExpectAddYears;
    FRetireLifeExpectAgeData = aItem.FRetireLifeExpectAgeData;
    FRetireLifeExpectProb = aItem.FRetireLifeExpectProb;
    FCustomizeSpouseLifeExpect = aItem.FCustomizeSpouseLifeExpect;
    FRetireSpouseLifeExpectMethod = aItem.FRetireSpouseLifeExpectMethod;
    FRetireSpouseLifeExpectAddYears = aItem.FRetireSpouseLifeExpectAddYears;
    FRetireSpouseLifeExpectAgeData = aItem.FRetireSpouseLifeExpectAgeData;
    FRetireSpouseLifeExpectProb = aItem.FRetireSpouseLifeExpectProb;
    FSpousesDOB = aItem.FSpousesDOB;
    FHasSpouse = aItem.FHasSpouse;

    FRetireDate = aItem.FRetireDate;
    FRetireAgeDbl = aItem.FRetireAgeDbl;
    FRetireYear = aItem.FRetireYear;
    FYearsUntilRetire = aItem.FYearsUntilRetire;
    FCurrentAge = aItem.FCurrentAge;
    FCurrentLifeExpect = aItem.FCurrentLifeExpect;
    FRetireMonths = aItem.FRetireMonths;
    FRetireLifeExpectDate = aItem.FRetireLifeExpectDate;
    FRetireLifeExpectYears = aItem.FRetireLifeExpectYears;
    FRetireLifeExpectYear = aItem.FRetireLifeExpectYear;
    FRetireLifeExpectIRSTableValue = aItem.FRetireLifeExpectIRSTableValue;
    FEOYAgeCurrYear = aItem.FEOYAgeCurrYear;
    FAgeAtHire = aItem.FAgeAtHire;
    FRetireMonthlyIncome = aItem.FRetireMonthlyIncome;
    FRetireAnnualIncome = aItem.FRetireAnnualIncome;
    FSpousesLifeExpect = aItem.FSpousesLifeExpect;
    FRetireSpouseLifeExpectYears = aItem.FRetireSpouseLifeExpectYears;
    FRetireSpouseLifeExpectAgeCalc = aItem.FRetireSpouseLifeExpectAgeCalc;
    FRetireSpouseLifeExpectDate = aItem.FRetireSpouseLifeExpectDate;
    FNextCheckNo = aItem.FNextCheckNo;
    FRaiseDatesDirty = aItem.FRaiseDatesDirty;
    FRaiseDate = aItem.FRaiseDate;
    FRaiseMonth = aItem.FRaiseMonth;
    FRaiseDay = aItem.FRaiseDay;
    FRaiseDayOfTheYear = aItem.FRaiseDayOfTheYear;
    FHadRaiseThisYear = aItem.FHadRaiseThisYear;
    FFirstRaiseYear = aItem.FFirstRaiseYear;
    // The stale flags travel with the derived values: the copy is exactly as current as its source
    // and recalculates when the source would have had to.
    FNeedsUpdate = aItem.FNeedsUpdate;
    FDatesDirty = aItem.FDatesDirty;

    // These three are copied by content into the target's own objects, so the two persons share
    // none of them.
    FPlanHistory->Assign(*aItem.FPlanHistory);
    FRetireValues->Assign(*aItem.FRetireValues);
    FAddIncomeSchedule->Assign(*aItem.FAddIncomeSchedule);
    // The pay schedule is rebuilt for the copied pay frequency on demand.
    FPaySchedule.reset();
}

// ---------------------------------------------------------------------------
// Class-level rules

double TRetirePersonBase::CalcCurrAge(TDateTime aDOB)
{
    return PersonRoundTo(Years360Between(Date(), aDOB), -4);
}

TDateTime TRetirePersonBase::CalcRetireDate(TDateTime aDOB, int aRetireAge, int aRetireMonth)
{
    // Retirement is not placed before the end of the current month. On 10 June 2025, a date from
    // age of 31 January 2020 gives 30 June 2025, so someone past the chosen age retires this
    // month.
    const TDateTime fromAge = std::trunc(RetireDateFromAge(aRetireAge, aRetireMonth, aDOB));
    return std::max(fromAge, LastDayOfMonthDate(Date()));
}

double TRetirePersonBase::CalcRetireAge(TDateTime aDOB, TDateTime aRetireDate)
{
    return PersonRoundTo(Years360Between(aRetireDate, aDOB), -4);
}

// Tells who is living on aDate. The end date itself still counts as a living day for both. With an
// own end in 2040 and a spouse end in 2045, a date in 2042 gives rlsSpouseAlone. Dates up to both
// ends, and also dates past both, fall through to rlsBothAlive, so that value alone does not show
// which of the two cases holds.
TRetireLivingStatus TRetirePersonBase::LivingStatusAt(TDateTime aSpouseEnd, TDateTime aOwnEnd, TDateTime aDate)
{
    if (aDate > aOwnEnd && aDate <= aSpouseEnd)
        return rlsSpouseAlone;
    if (aDate > aSpouseEnd && aDate <= aOwnEnd)
        return rlsClientAlone;
    return rlsBothAlive;
}

// ---------------------------------------------------------------------------
// Change protocol

void TRetirePersonBase::MarkChanged()
{
    // For changes that leave the dates alone: the derived incomes become stale and the accounts
    // are told. Changes to something UpdateDates reads belong in MarkDatesDirty.
    FNeedsUpdate = true;
    for (int i = 0; i < FAccounts->Count(); ++i)
        FAccounts->Items(i)->Changed();
    // The accounts have been told by now even while the manager is locked; just the outward notice
    // is held back. It is dropped here, not queued.
    if (FActMgr && FActMgr->IsLocked())
        return;
    if (FOnChange.Assigned())
        FOnChange(this);
}

// For changes to something UpdateDates reads, such as birth date, retirement age or the
// life-expectancy figures. It goes further than MarkChanged in that the dates are recalculated
// too, and it ends by calling MarkChanged.
void TRetirePersonBase::MarkDatesDirty()
{
    if (FActMgr)
        FActMgr->DataChanged();
    FDatesDirty = true;
    // The other person's spouse figures are computed from this person's dates, so they become
    // stale as well. Their own dates do not depend on this person and keep their state.
    if (HasSpouse())
        Spouse()->FNeedsUpdate = true;
    MarkChanged();
}

// Handler for changes inside FPlanHistory. The dates stay as they are, because UpdateDates does
// not read the plan history.
void TRetirePersonBase::PlanHistoryChanged(void* /*aSender*/)
{
    FNeedsUpdate = true;
    if (FOnChange.Assigned())
        FOnChange(this);
}

void TRetirePersonBase::ResetRequests()
{
    for (int i = 0; i < FAccounts->Count(); ++i)
        FAccounts->Items(i)->ResetRequests();
}

void TRetirePersonBase::RemoveAct(TRetireAccount* aAccount)
{
    FAccounts->Extract(aAccount);
}

// The reference is to the same object for the person's whole life; each Update refills it. During
// a recalculation it is returned as it stands.
TDatesAndAgesItems& TRetirePersonBase::RetireValues()
{
    EnsureUpdated();
    return *FRetireValues;
}

// Needs both the flag and a second person at the manager. With the flag set but nobody entered,
// callers fall back on the spouse birth date typed in for this person.
bool TRetirePersonBase::HasSpouse() const
{
    return FHasSpouse && Spouse() != nullptr;
}

void TRetirePersonBase::SetHasSpouse(bool aValue)
{
    if (aValue != FHasSpouse)
    {
        FHasSpouse = aValue;
        MarkChanged();
    }
}

// Looks up the opposite slot at the manager: a client gets the spouse and the reverse. The result
// is null without a manager, with an empty slot, or if both slots hold this same person, so that a
// person is not taken for their own spouse.
TRetirePersonBase* TRetirePersonBase::Spouse() const
{
    if (!FActMgr)
        return nullptr;
    TRetirePersonBase* other = FActMgr->GetPerson(FClientSpouse == csClient ? csSpouse : csClient);
    return other == this ? nullptr : other;
}

QString TRetirePersonBase::FirstName() const
{
    const QString name = FFirstName.trimmed();
    // Trimming serves the test only: a name of mere blanks gives the label Client or Spouse, while
    // a real name is returned with its blanks as entered.
    if (!name.isEmpty())
        return FFirstName;
    return FClientSpouse == csSpouse ? QStringLiteral("Spouse") : QStringLiteral("Client");
}

void TRetirePersonBase::SetFirstName(const QString& aValue)
{
    if (aValue.compare(FFirstName, Qt::CaseInsensitive) != 0)
    {
        FFirstName = aValue;
        MarkChanged();
    }
}

// ---------------------------------------------------------------------------
// Setters of the entered values

void TRetirePersonBase::SetDOB(TDateTime aValue)
{
    if (aValue == FDOB)
        return;
    FDOB = aValue;
    FBirthYear = static_cast<Word>(YearOf(aValue));
    FBirthMonth = static_cast<Word>(MonthOf(aValue));
    // For a birth year of 1955 this is 2027. CurrentEEMaxOf compares it with the current year; the
    // months of the withdrawal loop ask RMDAgeReached instead.
    FRMDYear = static_cast<Word>(FBirthYear + 72);
    // Keeps the other person's copy of this birth date in step. It tests Spouse and not HasSpouse,
    // so the copy is right even while the spouse flag is off and OtherDOB falls back on it.
    if (TRetirePersonBase* other = Spouse())
        other->FSpousesDOB = aValue;
    MarkDatesDirty();
}

void TRetirePersonBase::SetDOE(TDateTime aValue)
{
    if (aValue == FDOE)
        return;
    FDOE = aValue;
    FDOEYear = static_cast<Word>(YearOf(aValue));
    // The plan history starts at the hire date only under the hire-date method; under another
    // method a new hire date must not move its start.
    if (FYOSMethod == rymDOE)
        FPlanHistory->SetStartDate(FDOE);
    MarkDatesDirty();
}

void TRetirePersonBase::SetRetireAgeInt(int aValue)
{
    if (aValue == FRetireAgeInt)
        return;
    FRetireAgeInt = aValue;
    MarkDatesDirty();
}

void TRetirePersonBase::SetRetireMonth(int aValue)
{
    if (aValue == FRetireMonth)
        return;
    FRetireMonth = static_cast<Word>(aValue);
    MarkDatesDirty();
}

void TRetirePersonBase::SetRetireAgeDbl(double aValue)
{
    // RetireAgeDbl recalculates first if needed, so the comparison is with the current age. A
    // difference of 0.01 or less is ignored, as the age is stored in whole years and a month.
    if (std::fabs(aValue - RetireAgeDbl()) <= 0.01)
        return;
    FRetireAgeInt = static_cast<int>(std::trunc(aValue));
    // Splits the fractional age into whole years and a month. For someone born on 15 March, 65.5
    // falls in mid-September and gives age 65, month 9.
    const TDateTime at = IncDateByYears(FDOB, aValue);
    int month = MonthOf(at);
    // A day before the 10th counts towards the month before: born on 5 March, 65.5 falls in early
    // September and gives month 8. January steps back to December while the whole years stay.
    if (DayOf(at) < 10)
        month = month == 1 ? 12 : month - 1;
    FRetireMonth = static_cast<Word>(month);
    MarkDatesDirty();
}

void TRetirePersonBase::SetRetireDate(TDateTime aValue)
{
    if (aValue == RetireDate())
        return;
    // Only whole years and the month are stored. The day of aValue is dropped, and the date read
    // back is built anew by CalcRetireDate, not before the end of the current month.
    FRetireAgeInt = WholeYearsBetween(FDOB, aValue);
    FRetireMonth = static_cast<Word>(MonthOf(aValue));
    MarkDatesDirty();
}

void TRetirePersonBase::SetPayrollIncome(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FPayrollIncome))
        return;
    FPayrollIncome = aValue;
    MarkChanged();
}

// Stored in FAddIncome, apart from FPayrollIncome, which is the amount the paycheck calculations
// here start from.
void TRetirePersonBase::SetPaycheckAmount(Currency aValue)
{
    if (!CurrencyValuesDiffer(aValue, FAddIncome))
        return;
    FAddIncome = aValue;
    MarkChanged();
}

void TRetirePersonBase::SetPreRetireCOLA(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FPreRetireCOLA))
        return;
    FPreRetireCOLA = aValue;
    MarkChanged();
}

void TRetirePersonBase::SetRetireCOLA(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FRetireCOLA))
        return;
    FRetireCOLA = aValue;
    // 2.5 percent gives 1.025. GetRetireMonthlyIncomeForDate keeps this factor as a key of its
    // cache, so a change here also starts that cache again.
    FRetireEffectiveCOLA = 1 + aValue / 100;
    MarkChanged();
}

void TRetirePersonBase::SetRaises(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FRaises))
        return;
    FRaises = aValue;
    // 3 percent gives 1.03 and an inverse of about 0.9709. Both follow FRaises and must be set
    // together with it.
    FRaiseFactor = 1 + aValue / 100;
    FRaiseFactorInverse = 1 / FRaiseFactor;
    MarkChanged();
}

void TRetirePersonBase::SetRaiseCheckNo(int aValue)
{
    // Brings the number into the range of the pay schedule: with 26 checks a year, 0 or -3 becomes
    // 1 and 40 becomes 26.
    if (aValue < 1 || aValue > FPayPerYear)
        aValue = aValue > 0 ? FPayPerYear : 1;
    if (aValue == FRaiseCheckNo)
        return;
    FRaiseCheckNo = aValue;
    FRaiseDatesDirty = true;
    MarkChanged();
}

void TRetirePersonBase::SetRaiseMethod(TPreRetireRaiseMethod aValue)
{
    if (aValue == FRaiseMethod)
        return;
    FRaiseMethod = aValue;
    FRaiseDatesDirty = true;
    MarkChanged();
}

void TRetirePersonBase::SetRaiseStartDate(TDateTime aValue)
{
    if (aValue == FRaiseStartDate)
        return;
    FRaiseStartDate = aValue;
    FRaiseStartYear = static_cast<Word>(YearOf(aValue));
    // The raise dates are not marked stale: they depend on check number and method, while the
    // start date is read directly when a raise is allowed or refused.
    MarkChanged();
}

void TRetirePersonBase::SetPayPerYear(int aValue)
{
    // At most one paycheck a day: the pay schedule has no more dates.
    aValue = std::clamp(aValue, 1, RetirePersonBase::MaxPayPerYear);
    if (aValue == FPayPerYear)
        return;
    FPayPerYear = aValue;
    FPayPerYearInverse = 1.0 / aValue;
    FRaiseDatesDirty = true;
    // The old schedule has to go before CalcNextCheckNo, which asks PaySchedule for a new one and
    // would otherwise count through dates of the old frequency.
    FPaySchedule.reset();
    CalcNextCheckNo();
    MarkChanged();
}

void TRetirePersonBase::SetYOSMethod(TRetireYOSMethod aValue)
{
    if (aValue == FYOSMethod)
        return;
    FYOSMethod = aValue;
    // FYOSDate is the last day already accounted for, so the history starts the day after: 31
    // December 2020 gives 1 January 2021. Under another method it starts at the hire date.
    FPlanHistory->SetStartDate(aValue == rymDateYOS ? FYOSDate + 1 : FDOE);
    MarkChanged();
}

void TRetirePersonBase::SetYOSDate(TDateTime aValue)
{
    if (aValue == FYOSDate)
        return;
    FYOSDate = aValue;
    if (FYOSMethod == rymDateYOS)
        FPlanHistory->SetStartDate(FYOSDate + 1);
    MarkChanged();
}

void TRetirePersonBase::SetYOSThroughDate(TDateTime aValue)
{
    if (aValue == FYOSThroughDate)
        return;
    FYOSThroughDate = aValue;
    MarkChanged();
}

void TRetirePersonBase::SetRetireLifeExpectMethod(TLifeExpectMethod aValue)
{
    if (aValue == FRetireLifeExpectMethod)
        return;
    FRetireLifeExpectMethod = aValue;
    MarkDatesDirty();
}

void TRetirePersonBase::SetRetireLifeExpectOffset(double aValue)
{
    // Rounded before the comparison, so that 1.004 against a stored 1.00 does not count as a
    // change.
    aValue = PersonRoundTo(aValue, -2);
    if (!DoubleValuesDiffer(aValue, FRetireLifeExpectOffset))
        return;
    FRetireLifeExpectOffset = aValue;
    MarkDatesDirty();
}

void TRetirePersonBase::SetRetireLifeExpectAddYears(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FRetireLifeExpectAddYears))
        return;
    FRetireLifeExpectAddYears = aValue;
    // Under the other methods a new value leaves the dates valid, so a plain change notice is
    // enough. SetRetireLifeExpectProb does the same for the percentile method.
    if (FRetireLifeExpectMethod == lemIRSTablesPlusYears)
        MarkDatesDirty();
    else
        MarkChanged();
}

// A mere read needs current dates as well: unless the method is lemAge, UpdateDates overwrites
// this field with the computed end age. An age typed in under another method therefore lasts until
// the next date calculation.
double TRetirePersonBase::RetireLifeExpectAgeData()
{
    EnsureDates();
    return FRetireLifeExpectAgeData;
}

void TRetirePersonBase::SetRetireLifeExpectAgeData(double aValue)
{
    aValue = PersonRoundTo(aValue, -2);
    if (!DoubleValuesDiffer(aValue, FRetireLifeExpectAgeData))
        return;
    FRetireLifeExpectAgeData = aValue;
    MarkDatesDirty();
}

void TRetirePersonBase::SetRetireLifeExpectProb(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FRetireLifeExpectProb))
        return;
    FRetireLifeExpectProb = aValue;
    if (FRetireLifeExpectMethod == lemPercentile)
        MarkDatesDirty();
    else
        MarkChanged();
}

// This and the following setters for the spouse's life expectancy call MarkChanged and not
// MarkDatesDirty, because their values are read in UpdateValues and not in UpdateDates.
void TRetirePersonBase::SetCustomizeSpouseLifeExpect(bool aValue)
{
    if (aValue == FCustomizeSpouseLifeExpect)
        return;
    FCustomizeSpouseLifeExpect = aValue;
    MarkChanged();
}

void TRetirePersonBase::SetRetireSpouseLifeExpectMethod(TLifeExpectMethod aValue)
{
    if (aValue == FRetireSpouseLifeExpectMethod)
        return;
    FRetireSpouseLifeExpectMethod = aValue;
    MarkChanged();
}

void TRetirePersonBase::SetRetireSpouseLifeExpectAddYears(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FRetireSpouseLifeExpectAddYears))
        return;
    FRetireSpouseLifeExpectAddYears = aValue;
    MarkChanged();
}

void TRetirePersonBase::SetRetireSpouseLifeExpectAgeData(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FRetireSpouseLifeExpectAgeData))
        return;
    FRetireSpouseLifeExpectAgeData = aValue;
    MarkChanged();
}

void TRetirePersonBase::SetRetireSpouseLifeExpectProb(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FRetireSpouseLifeExpectProb))
        return;
    FRetireSpouseLifeExpectProb = aValue;
    MarkChanged();
}

void TRetirePersonBase::SetSpousesDOB(TDateTime aValue)
{
    if (aValue == FSpousesDOB)
        return;
    FSpousesDOB = aValue;
    MarkChanged();
}

void TRetirePersonBase::InvalidateSpouseDOB()
{
    SetSpousesDOB(RetirePersonBase::InvalidSpouseDOB);
}

bool TRetirePersonBase::SpousesDOBValid() const
{
    return DateInValidRange(FSpousesDOB);
}

// ---------------------------------------------------------------------------
// Derived dates

void TRetirePersonBase::UpdateDates()
{
    // Every step builds on fields set by the steps before, so the order counts. The code reads the
    // fields and not their getters: those go through EnsureDates, and the stale flag is cleared
    // only on the last line.
    const TDateTime today = Date();
    // 1. Ages of today.
    FCurrentAge = CalcCurrAge(FDOB);
    FAgeAtHire = (FDOE >= RetirePersonBase::EarliestHireDate && FDOE <= RetirePersonBase::LatestHireDate)
                     ? Years360Between(FDOE, FDOB)
                     : 0;
    FEOYAgeCurrYear = PersonRoundTo(Years360Between(EncodeDate(FCurrentYear, 12, 31), FDOB), -4);

    // 2. Retirement.
    FRetireDate = CalcRetireDate(FDOB, FRetireAgeInt, FRetireMonth);
    // Computed back from the date, not taken from FRetireAgeInt: if CalcRetireDate moved the date
    // to the end of this month, the real age is higher than the one entered.
    FRetireAgeDbl = CalcRetireAge(FDOB, FRetireDate);
    FRetireYear = static_cast<Word>(YearOf(FRetireDate));
    FYearsUntilRetire = today < FRetireDate ? YOSYears360Between(today, FRetireDate) : 0;

    // 3. and 4. Life expectancy in years from retirement.
    const TLifeExpectancyValues& life = FLifeValues ? *FLifeValues : RetirePersonBase::DefaultLifeValues();
    FRetireLifeExpectIRSTableValue = life.GetLifeExpectancy(static_cast<float>(FRetireAgeDbl), gtNeutral);
    double years = CalcLifeExpectYears(FRetireLifeExpectMethod, FRetireAgeDbl, FRetireLifeExpectAgeData,
                                       FRetireLifeExpectAddYears, FRetireLifeExpectProb);
    // The offset may be negative, but the result stops at 0: 18.3 years with an offset of -20
    // gives 0, and the end does not fall before retirement.
    years = std::max(0.0, PersonRoundTo(years + FRetireLifeExpectOffset, -2));

    // 5. The end falls on a month end: a date in the first four days of a
    // month belongs to the month before.
    TDateTime end = IncDateByYears(FRetireDate, years);
    // 3 May 2045 gives 30 April 2045, while 5 May gives 31 May. SetLifeExpectDate relies on this
    // four-day margin when it turns a date back into years.
    end = DayOf(end) > 4 ? LastDayOfMonthDate(end) : LastDayOfPriorMonth(end);

    // 6. and 7.
    FRetireMonths = CalendarMonthsBetween(FRetireDate, end);
    // Measured again from the adjusted end, so that years, months and date agree. The figure can
    // therefore differ a little from what the method gave.
    FRetireLifeExpectYears = PersonRoundTo(YOSYears360Between(FRetireDate, end), -2);
    FRetireLifeExpectYear = static_cast<Word>(YearOf(end));
    // From today and not from retirement: retiring at 66 with 20 years to go, a person of 50 has
    // 36 years left.
    FCurrentLifeExpect = FRetireLifeExpectYears + FRetireAgeDbl - FCurrentAge;
    // Counting from the first of the month avoids the shortening of days 29 to 31 in short months.
    // The result is the month of the last item in FRetireValues, which gets FRetireMonths steps.
    FRetireLifeExpectDate = std::trunc(LastDayOfMonthDate(IncMonth(FirstDayOfMonthDate(FRetireDate), FRetireMonths)));

    // 8.
    if (FRetireLifeExpectMethod != lemAge)
        FRetireLifeExpectAgeData = FRetireAgeDbl + FRetireLifeExpectYears;
    FDatesDirty = false;
}

// Like the date and age getters after it, this goes through EnsureDates first. Setters can thus
// confine themselves to marking, and several changes in a row cost one recalculation.
TDateTime TRetirePersonBase::RetireDate()
{
    EnsureDates();
    return FRetireDate;
}

double TRetirePersonBase::RetireAgeDbl()
{
    EnsureDates();
    return FRetireAgeDbl;
}

Word TRetirePersonBase::RetireYear()
{
    EnsureDates();
    return FRetireYear;
}

double TRetirePersonBase::YearsUntilRetire()
{
    EnsureDates();
    return FYearsUntilRetire;
}

double TRetirePersonBase::CurrentAge()
{
    EnsureDates();
    return FCurrentAge;
}

double TRetirePersonBase::CurrentLifeExpect()
{
    EnsureDates();
    return FCurrentLifeExpect;
}

int TRetirePersonBase::RetireMonths()
{
    EnsureDates();
    return FRetireMonths;
}

TDateTime TRetirePersonBase::RetireLifeExpectDate()
{
    EnsureDates();
    return FRetireLifeExpectDate;
}

double TRetirePersonBase::RetireLifeExpectYears()
{
    EnsureDates();
    return FRetireLifeExpectYears;
}

Word TRetirePersonBase::RetireLifeExpectYear()
{
    EnsureDates();
    return FRetireLifeExpectYear;
}

double TRetirePersonBase::RetireLifeExpectIRSTableValue()
{
    EnsureDates();
    return FRetireLifeExpectIRSTableValue;
}

double TRetirePersonBase::EOYAgeCurrYear()
{
    EnsureDates();
    return FEOYAgeCurrYear;
}

double TRetirePersonBase::AgeAtHire()
{
    EnsureDates();
    return FAgeAtHire;
}

Word TRetirePersonBase::RetireRaiseMonth()
{
    // Asked by an account's every month of payout: the month of the last
    // date decoded here is kept, for that date only.
    struct TKept
    {
        // NaN equals no date, so the first call on each thread decodes the month. The entry is
        // shared by all persons on the thread, which does no harm because it is matched by date.
        TDateTime Date = std::numeric_limits<double>::quiet_NaN();
        Word Month = 0;
    };
    thread_local TKept kept;
    const TDateTime date = RetireDate();
    if (!(kept.Date == date))
        kept = {date, static_cast<Word>(MonthOf(date))};
    return kept.Month;
}

double TRetirePersonBase::RetireLifeExpectAgeCalc()
{
    // With lemAge the entered age plus the offset is the answer: 90 and 2 give 92. Otherwise it is
    // retirement age plus the years from retirement, in which the offset is already included.
    EnsureDates();
    if (FRetireLifeExpectMethod == lemAge)
        return PersonRoundTo(FRetireLifeExpectAgeData + FRetireLifeExpectOffset, -2);
    return PersonRoundTo(FRetireAgeDbl + FRetireLifeExpectYears, -2);
}

// Needs nothing but the birth date, so it can be const and skip EnsureDates. The result is not
// rounded, unlike EOYAgeCurrYear.
double TRetirePersonBase::EOYAge(int aYear) const
{
    return Years360Between(EncodeDate(aYear, 12, 31), FDOB);
}

// ---------------------------------------------------------------------------
// Derived incomes and spouse values

void TRetirePersonBase::EnsureUpdated()
{
    // FInRecalc stops a getter called from within UpdateValues from starting the calculation
    // again; it returns the value as it stands at that point.
    if (FNeedsUpdate && !FInRecalc)
        Update();
}

void TRetirePersonBase::Update()
{
    UpdateValues();
    EnsureDates();
    FRetireValues->SetStartDate(FRetireDate);
    FRetireValues->SetStartAge(FRetireAgeDbl);
    // One more than the months, because item 0 is the retirement date itself: 240 months need 241
    // items.
    FRetireValues->SetCount(FRetireMonths + 1);
    FRetireValues->Update();
    // Cleared before the event, so that a handler reading derived values gets the finished ones
    // and does not start another update.
    FNeedsUpdate = false;
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("assigned(FOnRecalculated)"), FOnRecalculated.Assigned());
    if (FOnRecalculated.Assigned())
        FOnRecalculated(this);
}

// A real second person takes precedence over the birth date entered for a spouse.
TDateTime TRetirePersonBase::OtherDOB() const
{
    if (HasSpouse())
        return Spouse()->DOB();
    return FSpousesDOB;
}

// Used when a spouse is known by birth date alone. Without settings of their own, the spouse gets
// this person's method and figures, applied to the spouse's age. FRetireLifeExpectOffset is not
// added here.
double TRetirePersonBase::OtherLifeExpectYears(double aAge) const
{
    if (FCustomizeSpouseLifeExpect)
        return CalcLifeExpectYears(FRetireSpouseLifeExpectMethod, aAge, FRetireSpouseLifeExpectAgeData,
                                   FRetireSpouseLifeExpectAddYears, FRetireSpouseLifeExpectProb);
    return CalcLifeExpectYears(FRetireLifeExpectMethod, aAge, FRetireLifeExpectAgeData, FRetireLifeExpectAddYears,
                               FRetireLifeExpectProb);
}

void TRetirePersonBase::UpdateValues()
{
    // The guard lowers the flag on every way out, an exception included; a flag left raised would
    // keep EnsureUpdated from ever updating again.
    FInRecalc = true;
    struct TRecalcGuard
    {
        bool& Flag;
        ~TRecalcGuard() { Flag = false; }
    } guard{FInRecalc};

    // 1.
    UpdatePlanValues();
    EnsureDates();

    // 2. The other person's values seen from this person.
    FSpousesLifeExpect = 0;
    FRetireSpouseLifeExpectYears = 0;
    FRetireSpouseLifeExpectAgeCalc = 0;
    FRetireSpouseLifeExpectDate = 0;
    // Without a spouse and without a usable birth date the zeros above stand, so no figures of a
    // former spouse remain.
    if (HasSpouse() || SpousesDOBValid())
    {
        const double currentAge = SpousesAge();
        const double atRetire = RetireSpouseAge();
        if (HasSpouse())
        {
            TRetirePersonBase* other = Spouse();
            FSpousesDOB = other->DOB();
            // The getters called on the other person go through EnsureDates and not EnsureUpdated.
            // This matters: if each person's UpdateValues asked for the other's, the two would
            // call each other in turn.
            FSpousesLifeExpect = other->CurrentLifeExpect();
            // Signed: the other person retiring earlier shortens the years
            // left after this person's retirement.
            const TDateTime otherRetire = other->RetireDate();
            double gap = Years360Between(otherRetire, FRetireDate);
            if (otherRetire < FRetireDate)
                gap = -gap;
            // With 20 years of their own from retirement, a spouse who retires 3 years earlier has
            // 17 left at this person's retirement, and one who retires 3 years later has 23. If
            // nothing is left, the result is 0.
            FRetireSpouseLifeExpectYears = std::max(0.0, gap + other->RetireLifeExpectYears());
        }
        else
        {
            // The same rule is applied at two ages: the spouse's age today for the life expectancy
            // from now, and the age at this person's retirement for the years after it.
            FSpousesLifeExpect = OtherLifeExpectYears(currentAge);
            FRetireSpouseLifeExpectYears = OtherLifeExpectYears(atRetire);
        }
        if (currentAge > 0)
        {
            FRetireSpouseLifeExpectAgeCalc = atRetire + FRetireSpouseLifeExpectYears;
            // Part months are rounded up before going to the month end: 17.1 years are 205.2
            // months and count as 206.
            FRetireSpouseLifeExpectDate = LastDayOfMonthInt(
                IncMonth(FRetireDate, static_cast<int>(std::ceil(FRetireSpouseLifeExpectYears * 12))));
        }
        else
        {
            // An age of 0 means unknown or not yet a day old. Age and date of the end are still 0
            // from above, so these two are reset to match.
            FSpousesLifeExpect = 0;
            FRetireSpouseLifeExpectYears = 0;
        }
    }

    // 3. Pay at retirement.
    if (FRaises == 0)
    {
        // Without raises, today's paycheck holds until retirement: 2,000 paid 26 times is 52,000 a
        // year, and 4,333.33 a month.
        FRetireAnnualIncome = FPayrollIncome * FPayPerYear;
        FRetireMonthlyIncome = PersonRound2(FRetireAnnualIncome.ToExtended() / 12);
    }
    else
    {
        const int month = MonthOf(FRetireDate);
        // The paycheck as it will be on the retirement date, with the raises up to then included.
        Currency check = PaycheckIncomeForDate(FRetireDate);
        const Currency monthly =
            FPayPerYear == 12 ? check : PersonRound2(static_cast<long double>(FPayPerYear) / 12 * check.ToExtended());
        FRetireMonthlyIncome = PersonRound2(
            (MonthFractionFactor(FRaiseCheckNo, FPayPerYear, month, FRaises / 100) + 1) * monthly.ToExtended());

        // The last PayPerYear checks before retirement, counted backward;
        // the checks before a raise paycheck were paid without that raise.
        int checkNo = static_cast<int>(std::trunc(static_cast<double>(FPayPerYear) / 12 * month));
        int year = FRetireYear;
        // The check number is estimated from the share of the year gone by: 26 checks and month 6
        // give 13. With one check a year and month 6 it comes to 0, so the last check paid is the
        // final one of the year before.
        if (checkNo < 1)
        {
            checkNo = FPayPerYear;
            --year;
        }
        Currency annual;
        for (int n = 0; n < FPayPerYear; ++n)
        {
            annual += check;
            // The check is added before the raise is taken off, since the raise paycheck itself is
            // paid at the higher rate. With 12 checks, yearly raises of 3 percent at check 4 and
            // retirement in June at 1,030, three checks of 1,030 and nine of 1,000 make 12,090.
            if (checkNo == FRaiseCheckNo && AllowRaiseForYear(year))
                check = PersonRound2(check.ToExtended() / FRaiseFactor);
            if (--checkNo < 1)
            {
                checkNo = FPayPerYear;
                --year;
            }
        }
        FRetireAnnualIncome = annual;
    }
}

Currency TRetirePersonBase::RetireMonthlyProratedIncome()
{
    EnsureUpdated();
    return FRetireMonthlyIncome;
}

Currency TRetirePersonBase::RetireAnnualIncome()
{
    EnsureUpdated();
    return FRetireAnnualIncome;
}

Currency TRetirePersonBase::RetireAnnualProratedIncome()
{
    return RetireMonthlyProratedIncome() * 12;
}

double TRetirePersonBase::SpousesLifeExpect()
{
    EnsureUpdated();
    return FSpousesLifeExpect;
}

double TRetirePersonBase::SpousesAge()
{
    // Asks for the other person's CurrentAge, which needs just their dates, so UpdateValues can
    // call this in the middle of a recalculation. An unknown spouse has age 0.
    if (HasSpouse())
        return Spouse()->CurrentAge();
    if (SpousesDOBValid())
        return PersonRoundTo(Years360Between(Date(), FSpousesDOB), -4);
    return 0;
}

double TRetirePersonBase::RetireSpouseAge()
{
    // The spouse's age on the day this person retires, not on the spouse's own retirement; 0 if no
    // valid birth date is known.
    const TDateTime dob = OtherDOB();
    if (!DateInValidRange(dob))
        return 0;
    return PersonRoundTo(Years360Between(RetireDate(), dob), -4);
}

double TRetirePersonBase::RetireSpouseLifeExpectYears()
{
    EnsureUpdated();
    return FRetireSpouseLifeExpectYears;
}

double TRetirePersonBase::RetireSpouseLifeExpectAgeCalc()
{
    EnsureUpdated();
    return FRetireSpouseLifeExpectAgeCalc;
}

TDateTime TRetirePersonBase::RetireSpouseLifeExpectDate()
{
    EnsureUpdated();
    return FRetireSpouseLifeExpectDate;
}

double TRetirePersonBase::RetireSpouseLifeExpectIRSTableValue()
{
    const TLifeExpectancyValues& life = FLifeValues ? *FLifeValues : RetirePersonBase::DefaultLifeValues();
    return life.GetLifeExpectancy(static_cast<float>(RetireSpouseAge()), gtNeutral);
}

Currency TRetirePersonBase::GetRetireMonthlyIncomeForDate(TDateTime aDate)
{
    const Currency base = RetireMonthlyProratedIncome();
    // Until a full year of retirement has passed, the starting income applies unchanged.
    const int years = WholeYearsBetweenInclusive(RetireDate(), aDate);
    if (years <= 0)
        return base;
    // Each year's income is the year before's raised by the COLA and rounded
    // to the cent, so year n needs every year before it. A projection asks for
    // every month of retirement: the years are kept, keyed by the two figures
    // they follow from, and a change of either starts them again.
    if (FIncomeByYear.empty() || FIncomeByYearBase != base || FIncomeByYearCOLA != FRetireEffectiveCOLA)
    {
        FIncomeByYear.assign(1, base);
        FIncomeByYearBase = base;
        FIncomeByYearCOLA = FRetireEffectiveCOLA;
    }
    // Entry 0 is the starting income and entry n the income after n years, hence one entry more
    // than the years.
    const auto wanted = static_cast<std::size_t>(years) + 1;
    if (FIncomeByYear.size() < wanted)
    {
        FIncomeByYear.reserve(wanted);
        // Each year starts from the rounded year before: 3,000 at a factor of 1.02 gives 3,060.00,
        // 3,121.20 and 3,183.62. Raising to a power in one go could differ by a cent.
        while (FIncomeByYear.size() < wanted)
            FIncomeByYear.push_back(PersonRound2(FIncomeByYear.back().ToExtended() * FRetireEffectiveCOLA));
    }
    return FIncomeByYear[static_cast<std::size_t>(years)];
}

// A year at today's paycheck, without raises. AnnualIncomeForYear is the one that takes them into
// account.
Currency TRetirePersonBase::AnnualIncome() const
{
    return FPayrollIncome * FPayPerYear;
}

// ---------------------------------------------------------------------------
// Paychecks and raises

TDateTimeList& TRetirePersonBase::PaySchedule()
{
    // Built on first use for the current pay frequency. SetPayPerYear and Assign drop it, so the
    // reference returned must not be kept across either call.
    if (!FPaySchedule)
    {
        FPaySchedule = std::make_unique<TDateTimeList>(false);
        FPaySchedule->CreateGenericYearSchedule(FPayPerYear);
    }
    return *FPaySchedule;
}

TDateTime TRetirePersonBase::PayDateInYear(int aIndex, int aYear)
{
    // aIndex counts from 0 while check numbers count from 1: check 4 is index 3. The schedule
    // holds days of a general year, which are placed in aYear here.
    TDateTime date = PaySchedule().Items(aIndex)->DateForYear(static_cast<Word>(aYear));
    // Monthly and two-monthly schedules end February on its last day.
    if ((FPayPerYear == 12 || FPayPerYear == 6) && MonthOf(date) == 2 && DayOf(date) == 28 && IsLeapYear(aYear))
        date += 1;
    return date;
}

void TRetirePersonBase::CalcNextCheckNo()
{
    const TDateTime today = Date();
    const int year = YearOf(today);
    const int count = PaySchedule().Count();
    // Stays at the last check if every pay date of the year has passed. Otherwise the first date
    // from today on wins, so a check due today is still the next one: with month-end pay, 10 June
    // gives check 6.
    FNextCheckNo = count;
    for (int i = 0; i < count; ++i)
        if (PayDateInYear(i, year) >= today)
        {
            FNextCheckNo = i + 1;
            break;
        }
}

int TRetirePersonBase::NextCheckNo()
{
    return FNextCheckNo;
}

int TRetirePersonBase::NumPaychecksLastWorkYear()
{
    const TDateTime retire = RetireDate();
    const int year = RetireYear();
    // In the retirement year itself counting begins today; while that year still lies ahead, it
    // begins with the year. Monthly month-end pay and retirement on 30 June of a later year give
    // 6.
    const TDateTime from = std::max(Date(), EncodeDate(year - 1, 12, 31));
    int count = 0;
    for (int i = 0; i < PaySchedule().Count(); ++i)
    {
        const TDateTime pay = PayDateInYear(i, year);
        // A pay date of today is still to be paid; the end of the year
        // before belongs to that year.
        if (pay > EncodeDate(year - 1, 12, 31) && pay >= from && pay <= retire)
            ++count;
    }
    return count;
}

int TRetirePersonBase::PaychecksUntilRetire()
{
    const int year = RetireYear();
    // Counts all checks of the years before the retirement year, adds those of that year and takes
    // off the checks already past. With 12 a year, check 6 next in 2025 and retirement on 30 June
    // 2027, this is 6 + 24 - 6 + 1 = 25: 7 this year, 12 next year and 6 in the last.
    if (Date() <= EncodeDate(year - 1, 12, 31))
        return NumPaychecksLastWorkYear() + FPayPerYear * (year - FCurrentYear) - NextCheckNo() + 1;
    return NumPaychecksLastWorkYear();
}

TDateTime TRetirePersonBase::GetRaiseDate(int aYear)
{
    const int year = std::max(aYear, 1900);
    // SetPayPerYear leaves FRaiseCheckNo alone, so a change from 26 to 12 checks can leave a raise
    // check of 20; it is read here as check 12.
    const int index = std::clamp(FRaiseCheckNo, 1, PaySchedule().Count()) - 1;
    const TDateTime date = std::trunc(PayDateInYear(index, year));
    // These fields hold the raise date of the year asked for last; a call for another year changes
    // what RaiseDate and its companions return.
    FRaiseDate = date;
    FRaiseMonth = static_cast<Word>(MonthOf(date));
    FRaiseDay = static_cast<Word>(DayOf(date));
    FRaiseDayOfTheYear = static_cast<Word>(DayOfTheYear(date));
    if (FRaiseDatesDirty)
    {
        FRaiseDatesDirty = false;
        // The raise has been paid if its check comes before the next one due: raise check 4 with
        // check 6 next means yes. The start year of the raise cycle follows from this, so the
        // order of these two lines matters.
        FHadRaiseThisYear = FRaiseCheckNo < FNextCheckNo;
        FFirstRaiseYear = GetRaiseOffsetYear(FRaiseMethod, FHadRaiseThisYear);
    }
    return date;
}

void TRetirePersonBase::EnsureRaiseDates()
{
    if (FRaiseDatesDirty)
        GetRaiseDate(FCurrentYear);
}

TDateTime TRetirePersonBase::RaiseDate()
{
    EnsureRaiseDates();
    return FRaiseDate;
}

Word TRetirePersonBase::RaiseMonth()
{
    EnsureRaiseDates();
    return FRaiseMonth;
}

Word TRetirePersonBase::RaiseDay()
{
    EnsureRaiseDates();
    return FRaiseDay;
}

Word TRetirePersonBase::RaiseDayOfTheYear()
{
    EnsureRaiseDates();
    return FRaiseDayOfTheYear;
}

bool TRetirePersonBase::HadRaiseThisYear()
{
    EnsureRaiseDates();
    return FHadRaiseThisYear;
}

int TRetirePersonBase::FirstRaiseYear()
{
    EnsureRaiseDates();
    return FFirstRaiseYear;
}

bool TRetirePersonBase::AllowRaiseForYear(int aYear)
{
    EnsureRaiseDates();
    switch (FRaiseMethod)
    {
    case prrmEveryYear: return true;
    // Counts from the cycle's start year and leaves out years up to the current one, whose raise
    // is settled. With FFirstRaiseYear 2026 seen from 2025, 2026 and 2028 qualify and 2027 does
    // not.
    case prrmEveryOtherYear: return aYear > FCurrentYear && (aYear - FFirstRaiseYear) % 2 == 0;
    case prrmEveryThirdYear: return aYear > FCurrentYear && (aYear - FFirstRaiseYear) % 3 == 0;
    case prrmWaitUntilDate: {
        // Years after the start year qualify and years before it do not, whatever the date; only
        // the start year needs a look at the raise paycheck. A start on 1 April 2026 with a raise
        // check in March means a first raise in 2027.
        if (aYear != FRaiseStartYear)
            return aYear > FRaiseStartYear;
        // In the start year the raise paycheck must not come before the
        // start date.
        const int index = std::clamp(FRaiseCheckNo, 1, PaySchedule().Count()) - 1;
        return std::trunc(PayDateInYear(index, aYear)) >= std::trunc(FRaiseStartDate);
    }
    }
    return false;
}

// Judges a single date. The cycles are tested without the lower bound on the year that
// AllowRaiseForYear sets, and the waiting method compares aDate itself, not the raise paycheck,
// with the start date.
bool TRetirePersonBase::AllowRaiseForDate(TDateTime aDate)
{
    EnsureRaiseDates();
    switch (FRaiseMethod)
    {
    case prrmEveryYear: return true;
    case prrmEveryOtherYear: return (YearOf(aDate) - FFirstRaiseYear) % 2 == 0;
    case prrmEveryThirdYear: return (YearOf(aDate) - FFirstRaiseYear) % 3 == 0;
    case prrmWaitUntilDate: return aDate >= FRaiseStartDate;
    }
    return false;
}

Currency TRetirePersonBase::RaisePay(TDateTime aDate, Currency aPay, int aFirstYear)
{
    // With a raise of 0 or less the pay is returned as given.
    if (!(FRaises > 0))
        return aPay;
    EnsureRaiseDates();
    // Counts the raise days from tomorrow to aDate, as today's pay already reflects the raises so
    // far. The sign gives the direction: positive for later dates, negative for earlier ones. At 0
    // neither loop runs and the pay stays the same.
    const int n = CountDayOfYearBetween(FRaiseMonth, FRaiseDay, Date() + 1, aDate);
    Currency pay = aPay;
    if (n > 0)
    {
        // Raise number i belongs to year aFirstYear + i, and years that the method skips add
        // nothing. Each step is rounded to the cent: 1,000 at 3 percent goes to 1,030.00, 1,060.90
        // and 1,092.73.
        for (int i = 0; i < n; ++i)
            if (AllowRaiseForYear(aFirstYear + i))
                pay = PersonRound2(pay.ToExtended() * FRaiseFactor);
    }
    else
    {
        // Going back takes one raise off per step, so 1,030 at 3 percent becomes 1,000.
        for (int i = 0; i < -n; ++i)
            pay = PersonRound2(pay.ToExtended() / FRaiseFactor);
    }
    return pay;
}

Currency TRetirePersonBase::IncomeRaisedTo(TDateTime aDate, Currency aPay)
{
    return RaisePay(aDate, aPay, FCurrentYear);
}

Currency TRetirePersonBase::PaycheckIncomeForDate(TDateTime aDate)
{
    return IncomeRaisedTo(aDate, FPayrollIncome);
}

Currency TRetirePersonBase::MonthlyIncomeForDate(TDateTime aDate)
{
    const Currency monthly =
        FPayPerYear == 12 ? FPayrollIncome
                          : PersonRound2(static_cast<long double>(FPayPerYear) * FPayrollIncome.ToExtended() / 12);
    // Up to today, the present monthly figure is returned as it is; past dates are not lowered by
    // earlier raises.
    if (aDate > Date())
        return RaisePay(aDate, monthly, FCurrentYear + 1);
    return monthly;
}

Currency TRetirePersonBase::CalendarIncomeAfterDate(TDateTime aStartDate)
{
    const TDateTime retire = RetireDate();
    // No pay is left after retirement, so the sum is zero.
    if (aStartDate > retire)
        return Currency();
    const int year = YearOf(aStartDate);
    const TDateTime last = year == RetireYear() ? retire : EncodeDate(year, 12, 31);
    // Starts with the check as of 1 January; the loop then puts in the year's own raise at its
    // check.
    Currency check = PaycheckIncomeForDate(EncodeDate(year, 1, 1));
    const bool raise = FRaises > 0 && AllowRaiseForYear(year);
    Currency total;
    for (int i = 0; i < PaySchedule().Count(); ++i)
    {
        // Comes before the date test on purpose: a raise paid before aStartDate is not in the sum
        // itself but still lifts the checks after it.
        if (raise && i + 1 == FRaiseCheckNo)
            check = PersonRound2(check.ToExtended() * FRaiseFactor);
        const TDateTime pay = PayDateInYear(i, year);
        if (pay >= std::trunc(aStartDate) && pay <= last)
            total += check;
    }
    return total;
}

Currency TRetirePersonBase::AnnualIncomeForYear(int aYear)
{
    const int retireYear = RetireYear();
    if (aYear > retireYear)
        return Currency();
    const Currency check = PaycheckIncomeForDate(EncodeDate(aYear, 1, 1));
    const bool raise = FRaises > 0 && AllowRaiseForYear(aYear);
    if (aYear == retireYear)
    {
        // The retirement year is added up check by check, because it ends partway; whole years use
        // the closed form below.
        const TDateTime retire = RetireDate();
        Currency pay = check;
        Currency total;
        for (int i = 0; i < PaySchedule().Count(); ++i)
        {
            if (raise && i + 1 == FRaiseCheckNo)
                pay = PersonRound2(pay.ToExtended() * FRaiseFactor);
            if (PayDateInYear(i, aYear) <= retire)
                total += pay;
        }
        return total;
    }
    // The checks from the raise check on are paid at the new rate, those before it at the old one.
    // With 12 checks of 1,000 and 3 percent at check 4, 9 x 1,030 + 3 x 1,000 gives 12,270.
    if (raise && FRaiseCheckNo >= 1 && FRaiseCheckNo <= FPayPerYear)
        return PersonRound2(static_cast<long double>(FPayPerYear - FRaiseCheckNo + 1) * check.ToExtended() *
                            FRaiseFactor) +
               check * (FRaiseCheckNo - 1);
    return check * FPayPerYear;
}

double TRetirePersonBase::YTDIncome()
{
    // The checks before the next one due count as paid, so a check due today is not among them.
    int paid = NextCheckNo() - 1;
    if (FDOEYear == FCurrentYear && FYOSMethod == rymDOE)
    {
        // Hired this year: the pay dates since the hire date up to today.
        const TDateTime today = Date();
        const TDateTime newYear = EncodeDate(FCurrentYear, 1, 1);
        paid = 0;
        for (int i = 0; i < PaySchedule().Count(); ++i)
        {
            const TDateTime pay = PayDateInYear(i, FCurrentYear);
            if (pay > newYear && pay <= today && pay >= std::trunc(FDOE))
                ++paid;
        }
    }
    // FPayrollIncome is today's pay, with the raise included if it has been paid, so checks before
    // the raise check were lower. With pay of 1,030, 3 percent, raise check 4 and 5 checks paid, 3
    // x 1,000 + 2 x 1,030 gives 5,060.
    if (FRaises > 0 && paid >= FRaiseCheckNo)
    {
        const Currency before = PersonRound2(FPayrollIncome.ToExtended() / FRaiseFactor);
        return (before * (FRaiseCheckNo - 1) + FPayrollIncome * (paid - FRaiseCheckNo + 1)).ToDouble();
    }
    return (FPayrollIncome * paid).ToDouble();
}

// ---------------------------------------------------------------------------
// Life-expectancy adjustments

void TRetirePersonBase::IncLifeExpectDate()
{
    // Moves the end one month later, but not past the last month end before the month of the 120th
    // birthday.
    const TDateTime target =
        std::min(LastDayOfMonthAfter(1, RetireLifeExpectDate()), LastDayOfPriorMonth(IncDateByYears(FDOB, 120)));
    SetLifeExpectDate(target);
}

void TRetirePersonBase::DecLifeExpectDate()
{
    // Moves the end one month earlier, but keeps it at least one month after retirement.
    const TDateTime target =
        std::max(LastDayOfPriorMonth(RetireLifeExpectDate()), LastDayOfMonthAfter(1, RetireDate()));
    SetLifeExpectDate(target);
}

void TRetirePersonBase::SetLifeExpectDate(TDateTime aValue)
{
    // Turns the wanted end date back into the entered figure of the method in use, from which
    // UpdateDates then derives the date again.
    switch (FRetireLifeExpectMethod)
    {
    case lemIRSTablesPlusYears: {
        const TDateTime current = RetireLifeExpectDate();
        // The distance is taken without a sign, so the sign is put back for an earlier date. The
        // figure is changed by the difference and not replaced, which keeps what was entered
        // before.
        double d = Years360Between(aValue - 4, current);
        if (aValue < current)
            d = -d;
        FRetireLifeExpectAddYears += d - 4.0 / 365;
        break;
    }
    // Aiming four days before the month end leaves room for rounding the age to hundredths, which
    // moves it by about two days either way. For 30 April the target is 26 April, and UpdateDates
    // carries it on to 30 April.
    case lemAge: FRetireLifeExpectAgeData = PersonRoundTo(Years360Between(aValue - 4, FDOB), -2); break;
    case lemPercentile:
        // The percentile of dying before the age reached at the new date,
        // seen from the retirement age (the method turns it back into that
        // age).
        FRetireLifeExpectProb =
            100 * TLifeExpectancyValues::GetProbabilityOfLifeExpect(RetireAgeDbl(), Years360Between(aValue + 4, FDOB));
        break;
    default: {
        // The remaining method has no figure that could be adjusted to a date, so the call is
        // refused. Nothing has been changed at this point, and the exception skips the marking
        // below.
        const int id = static_cast<int>(FRetireLifeExpectMethod);
        const QString name =
            id >= 0 && id <= 3 ? QString::fromLatin1(RetirePersonBase::LifeExpectMethodNames[id]) : QString();
        throw Exception(
            QStringLiteral("Unable to set life expectancy date when using \"%1\" life expectancy method [ID: %2]")
                .arg(name)
                .arg(id));
    }
    }
    MarkDatesDirty();
}

// ---------------------------------------------------------------------------
// The person's month of the withdrawal loop

void TRetirePersonBase::InitPersonMonth(TRetirePersonMonth& aRec, TDateTime aDate, TDateTime aPrevDate)
{
    // Fills the record for one month of the loop from this person's dates and, where there is one,
    // the spouse's. aPrevDate serves only for the number of days since the last step.
    Word year, month, day;
    DecodeDate(aDate, year, month, day);
    aRec.Person = this;
    aRec.Date = aDate;
    aRec.Year = year;
    aRec.Month = month;
    aRec.LeapYear = IsLeapYear(year);
    const bool hasSpouse = HasSpouse();
    // The spouse's end goes first and the person's own second; swapping them would exchange the
    // two survivor states. Without a spouse there is no survivor case, and the state is
    // rlsBothAlive.
    aRec.LivingStatus =
        hasSpouse ? LivingStatusAt(RetireSpouseLifeExpectDate(), RetireLifeExpectDate(), aDate) : rlsBothAlive;
    aRec.RetireStatus = FActMgr ? FActMgr->RetireStatusAt(aDate) : TRetirementStatusSet();
    const TDateTime yearEnd = EncodeDate(year, 12, 31);
    aRec.Age = Years360Between(aDate, FDOB);
    aRec.EOYAge = Years360Between(yearEnd, FDOB);
    const TDateTime otherDOB = OtherDOB();
    // Without a second person and without a valid birth date, both spouse ages are 0.
    const bool otherKnown = hasSpouse || DateInValidRange(otherDOB);
    aRec.SpouseAge = otherKnown ? Years360Between(aDate, otherDOB) : 0;
    aRec.SpouseEOYAge = otherKnown ? Years360Between(yearEnd, otherDOB) : 0;
    aRec.Days = static_cast<int>(std::trunc(aDate) - std::trunc(aPrevDate));
    aRec.YearsRetired = Years360Between(aDate, RetireDate());
    // Once the spouse is alone, the RMD age and birth year are the spouse's; until then they are
    // this person's. Both must come from the same person, since RMDAgeReached takes them together.
    // The age is that at the year's end, so it is the same in every month of a year.
    if (aRec.LivingStatus == rlsSpouseAlone && hasSpouse)
    {
        aRec.RMDAge = aRec.SpouseEOYAge;
        aRec.RMDBirthYear = Spouse()->BirthYear();
    }
    else
    {
        aRec.RMDAge = aRec.EOYAge;
        aRec.RMDBirthYear = FBirthYear;
    }
    aRec.RMDRequired = RMDAgeReached(aRec.RMDBirthYear, aRec.RMDAge);
}

// Table of the person's values by name, built at the first call and shared after that. A row with
// a null setter can be read but not written through its row; writing elsewhere goes through the
// normal setters, so the stale flags and notices work as with a direct call.
const TFields<TRetirePersonBase>& TRetirePersonBase::Fields()
{
    using namespace Qt::Literals::StringLiterals;
    using namespace field_access;
    using F = TFieldRow<TRetirePersonBase>;
    using P = TRetirePersonBase;
    using K = TFieldKind;
    // Derived values are read through the getters that bring them up to
    // date first; the service-year values through the derived person's.
    static const TFields<TRetirePersonBase> fields{
        F{u"FirstName"_s, &P::FirstName, &P::SetFirstName},
        F{u"HasSpouse"_s, &P::HasSpouse, &P::SetHasSpouse},
        F{u"ClientSpouse"_s, AsInt<&P::ClientSpouse>, nullptr},
        F{u"RetireYOS"_s, Fresh<&P::GetRetireYOS>, nullptr},
        F{u"YOSMethod"_s, AsInt<&P::YOSMethod>, FromInt<&P::SetYOSMethod, rymDateYOS>},
        F{u"YOSDate"_s, K::Date, &P::YOSDate, &P::SetYOSDate},
        F{u"YOSThroughDate"_s, &P::YOSThroughDate, &P::SetYOSThroughDate},
        F{u"PreRetireCOLA"_s, &P::PreRetireCOLA, &P::SetPreRetireCOLA},
        F{u"RetireCOLA"_s, &P::RetireCOLA, &P::SetRetireCOLA},
        F{u"RetireEffectiveCOLA"_s, &P::RetireEffectiveCOLA, nullptr},
        F{u"UsingSSModel"_s, Fresh<&P::GetUsingSSModel>, nullptr},
        F{u"AnnualIncome"_s, &P::AnnualIncome, nullptr},
        F{u"PayrollIncome"_s, &P::PayrollIncome, &P::SetPayrollIncome},
        F{u"PayPerYear"_s, &P::PayPerYear, &P::SetPayPerYear},
        F{u"PayPerYearInverse"_s, &P::PayPerYearInverse, nullptr},
        F{u"NumPaychecksLastWorkYear"_s, Fresh<&P::NumPaychecksLastWorkYear>, nullptr},
        F{u"PaychecksUntilRetire"_s, Fresh<&P::PaychecksUntilRetire>, nullptr},
        F{u"NextCheckNo"_s, Fresh<&P::NextCheckNo>, nullptr},
        F{u"YTDIncome"_s, Fresh<&P::YTDIncome>, nullptr},
        F{u"Raises"_s, &P::Raises, &P::SetRaises},
        F{u"RaiseMethod"_s, AsInt<&P::RaiseMethod>, FromInt<&P::SetRaiseMethod, prrmWaitUntilDate>},
        F{u"RaiseStartDate"_s, K::Date, &P::RaiseStartDate, &P::SetRaiseStartDate},
        F{u"RaiseDayOfTheYear"_s, AsInt<&P::RaiseDayOfTheYear>, nullptr},
        F{u"RaiseFactor"_s, &P::RaiseFactor, nullptr},
        F{u"RaiseFactorInverse"_s, &P::RaiseFactorInverse, nullptr},
        F{u"HadRaiseThisYear"_s, Fresh<&P::HadRaiseThisYear>, nullptr},
        F{u"RaiseCheckNo"_s, &P::RaiseCheckNo, &P::SetRaiseCheckNo},
        F{u"RaiseMonth"_s, AsInt<&P::RaiseMonth>, nullptr},
        F{u"RaiseDay"_s, AsInt<&P::RaiseDay>, nullptr},
        F{u"DOB"_s, K::Date, &P::DOB, &P::SetDOB},
        F{u"BirthYear"_s, AsInt<&P::BirthYear>, nullptr},
        F{u"BirthMonth"_s, AsInt<&P::BirthMonth>, nullptr},
        F{u"RetireAgeInt"_s, &P::RetireAgeInt, &P::SetRetireAgeInt},
        F{u"RetireMonth"_s, AsInt<&P::RetireMonth>, &P::SetRetireMonth},
        F{u"RetireDate"_s, K::Date, Fresh<&P::RetireDate>, nullptr},
        F{u"RetireRaiseMonth"_s, AsInt<&P::RetireRaiseMonth>, nullptr},
        F{u"RetireMonthlyProratedIncome"_s, Fresh<&P::RetireMonthlyProratedIncome>, nullptr},
        F{u"RetireAnnualProratedIncome"_s, Fresh<&P::RetireAnnualProratedIncome>, nullptr},
        F{u"DOE"_s, K::Date, &P::DOE, &P::SetDOE},
        F{u"DOEYear"_s, AsInt<&P::DOEYear>, nullptr},
        F{u"ShowSpouse"_s, &P::ShowSpouse, nullptr},
        F{u"SpousesDOB"_s, K::Date, &P::SpousesDOB, &P::SetSpousesDOB},
        F{u"SpousesDOBValid"_s, &P::SpousesDOBValid, nullptr},
        F{u"CurrentAge"_s, Fresh<&P::CurrentAge>, nullptr},
        F{u"RMDYear"_s, AsInt<&P::RMDYear>, nullptr},
        F{u"EOYAgeCurrYear"_s, Fresh<&P::EOYAgeCurrYear>, nullptr},
        F{u"CurrentLifeExpect"_s, Fresh<&P::CurrentLifeExpect>, nullptr},
        F{u"YearsUntilRetire"_s, Fresh<&P::YearsUntilRetire>, nullptr},
        F{u"SpousesLifeExpect"_s, Fresh<&P::SpousesLifeExpect>, nullptr},
        F{u"SpousesAge"_s, Fresh<&P::SpousesAge>, nullptr},
        F{u"RetireAnnualIncome"_s, Fresh<&P::RetireAnnualIncome>, nullptr},
        F{u"RetireLifeExpectMethod"_s, AsInt<&P::RetireLifeExpectMethod>,
          FromInt<&P::SetRetireLifeExpectMethod, lemPercentile>},
        F{u"RetireLifeExpectOffset"_s, &P::RetireLifeExpectOffset, &P::SetRetireLifeExpectOffset},
        F{u"RetireLifeExpectAgeData"_s, Fresh<&P::RetireLifeExpectAgeData>, &P::SetRetireLifeExpectAgeData},
        F{u"RetireLifeExpectAddYears"_s, &P::RetireLifeExpectAddYears, &P::SetRetireLifeExpectAddYears},
        F{u"RetireLifeExpectProb"_s, &P::RetireLifeExpectProb, &P::SetRetireLifeExpectProb},
        F{u"RetireLifeExpectAgeCalc"_s, Fresh<&P::RetireLifeExpectAgeCalc>, nullptr},
        F{u"RetireLifeExpectYears"_s, Fresh<&P::RetireLifeExpectYears>, nullptr},
        F{u"RetireLifeExpectYear"_s, AsInt<&P::RetireLifeExpectYear>, nullptr},
        F{u"RetireLifeExpectIRSTableValue"_s, Fresh<&P::RetireLifeExpectIRSTableValue>, nullptr},
        F{u"RetireYear"_s, AsInt<&P::RetireYear>, nullptr},
        F{u"RetireMonths"_s, Fresh<&P::RetireMonths>, nullptr},
        F{u"RetireLifeExpectDate"_s, K::Date, Fresh<&P::RetireLifeExpectDate>, nullptr},
        F{u"RetireAgeDbl"_s, Fresh<&P::RetireAgeDbl>, &P::SetRetireAgeDbl},
        F{u"CustomizeSpouseLifeExpect"_s, &P::CustomizeSpouseLifeExpect, &P::SetCustomizeSpouseLifeExpect},
        F{u"RetireSpouseLifeExpectMethod"_s, AsInt<&P::RetireSpouseLifeExpectMethod>,
          FromInt<&P::SetRetireSpouseLifeExpectMethod, lemPercentile>},
        F{u"RetireSpouseLifeExpectAddYears"_s, &P::RetireSpouseLifeExpectAddYears,
          &P::SetRetireSpouseLifeExpectAddYears},
        F{u"RetireSpouseLifeExpectAgeData"_s, &P::RetireSpouseLifeExpectAgeData, &P::SetRetireSpouseLifeExpectAgeData},
        F{u"RetireSpouseLifeExpectProb"_s, &P::RetireSpouseLifeExpectProb, &P::SetRetireSpouseLifeExpectProb},
        F{u"RetireSpouseAge"_s, Fresh<&P::RetireSpouseAge>, nullptr},
        F{u"RetireSpouseLifeExpectAgeCalc"_s, Fresh<&P::RetireSpouseLifeExpectAgeCalc>, nullptr},
        F{u"RetireSpouseLifeExpectIRSTableValue"_s, Fresh<&P::RetireSpouseLifeExpectIRSTableValue>, nullptr},
        F{u"RetireSpouseLifeExpectYears"_s, Fresh<&P::RetireSpouseLifeExpectYears>, nullptr},
        F{u"RetireSpouseLifeExpectDate"_s, K::Date, Fresh<&P::RetireSpouseLifeExpectDate>, nullptr},
    };
    return fields;
}

// Takes a null person too and labels it Client.
QString OwnerLabel(const TRetirePersonBase* aPerson)
{
    return aPerson && aPerson->ClientSpouse() == csSpouse ? QStringLiteral("Spouse") : QStringLiteral("Client");
}

// Sets up aLimits for the current year and this person, then reads the employee's annual limit
// from it. The caller's object is changed by this and keeps these settings afterwards. Without a
// person, the birth year is 0 and the RMD condition is false.
Currency CurrentEEMaxOf(TAnnualContribInfo& aLimits, TRetirePersonBase* aPerson, bool aIncludeCatchup,
                        bool aIncludeAge60Increase, double aCOLA)
{
    const int year = YearOf(Date());
    const int birthYear = aPerson ? aPerson->BirthYear() : 0;
    // True from the year in RMDYear on: for a birth year of 1953 that is 2025 and later.
    const bool rmdAgeThisYear = aPerson && aPerson->RMDYear() <= year;
    aLimits.UpdateLimitsForYear(year, birthYear, false, aIncludeCatchup, aIncludeAge60Increase, rmdAgeThisYear, aCOLA);
    return aLimits.EEAnnualLimit();
}
