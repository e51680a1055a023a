/*
 * Turns an entered income (payment, payments per year, growth rates, start and end rules) into the
 * amount paid in a given month of a retirement projection. Setters store a value and call
 * Changed(); Calculate then derives the period, the amount at the owner's retirement, the paying
 * months, the reduction and the income saved before the first retirement. GetIncomeForDate reads
 * those results, and RequestFunds adds the saved balance in the start month and records the
 * payment. Dates are moved to month ends, so the month loop and the period limits compare exactly.
 * The account list at the end keeps accounts sorted by name on adding, copies whole lists and
 * checks whether the recorded months still fit the period.
 */
#include "engine/accounts/KnownIncomeAct.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "core/types/Fields.h"
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/rules/RetireActMsgs.h"
#include "engine/rules/RetireCalcSettings.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// No end: the income runs to the end of the projection.
constexpr TDateTime NoEndDate = 2147483647.0;
// No reduction: 31 December 2999.
const TDateTime NoReduceDate = EncodeDate(2999, 12, 31);

// Cents, half to even. An amount beyond the range of money raises the
// error a conversion to money raises, never an undefined conversion.
Currency IncomeRound2(long double aValue)
{
    // Half to even means that 0.125 is 12.5 cents and becomes 0.12, while 0.135 would become 0.14.
    // The limit below keeps the result in 64 bits: with four decimals a cent is 100 raw units, so
    // 9.2e16 cents are 9.2e18 units, just under the maximum of about 9.22e18.
    const long double cents = aValue * 100.0L;
    // NaN and the infinities fail the comparison too.
    if (!(std::fabs(cents) < 9.2e16L))
        throw EConvertError(QStringLiteral("Floating point overflow"));
    std::int64_t whole;
    // RoundHalfEven does the work when the first routine reports that it gave no result.
    if (!RoundHalfEvenInRegister(cents, whole))
        whole = RoundHalfEven(cents);
    return Currency::FromRaw(whole * (Currency::Scale / 100));
}

// Whole 30/360 years from aFrom to aTo, the end day counted; negative when
// aTo is before aFrom.
int WholeYears360(TDateTime aFrom, TDateTime aTo)
{
    // The earlier date is passed first and the sign is put back afterwards. Truncating drops the
    // time of day, so two moments of one day count as the same date.
    if (std::trunc(aTo) < std::trunc(aFrom))
        return -static_cast<int>(std::trunc(YOSYears360Between(aTo, aFrom)));
    return static_cast<int>(std::trunc(YOSYears360Between(aFrom, aTo)));
}

// WholeYears360 of the month loop: a growing income asks for the years of
// every month of every projection, the same pairs of dates again in each
// projection of a search. Answers are kept in a small table by the pair.
int KeptWholeYears360(TDateTime aFrom, TDateTime aTo)
{
    // One remembered answer with the exact pair of dates it belongs to. The dates must be stored,
    // because different pairs can share a slot.
    struct TKept
    {
        TDateTime From = 0;
        TDateTime To = 0;
        int Years = 0;
        // Tells an empty slot from a stored pair of zero dates; without it a fresh slot would
        // answer for that pair.
        bool Used = false;
    };
    constexpr std::size_t KeptBits = 10;
    // One table per thread, so no lock is needed. It is not cleared, which requires that the
    // answer depends on nothing but the two dates.
    static thread_local std::array<TKept, std::size_t{1} << KeptBits> kept{};
    const std::uint64_t mixed = std::bit_cast<std::uint64_t>(aTo) * 0x9E3779B97F4A7C15ULL ^
                                std::bit_cast<std::uint64_t>(aFrom) * 0xC2B2AE3D27D4EB4FULL;
    // The top 10 bits of the mix give an index from 0 to 1023. A pair that lands on an occupied
    // slot replaces its entry, so a collision costs a new calculation but cannot return a wrong
    // answer.
    TKept& slot = kept[static_cast<std::size_t>(mixed >> (64 - KeptBits))];
    // A date that is not a number never equals itself: worked out anew.
    if (!slot.Used || !(slot.From == aFrom) || !(slot.To == aTo))
        slot = {aFrom, aTo, WholeYears360(aFrom, aTo), true};
    return slot.Years;
}

// The month end of a date; the no-end marker stays as it is.
TDateTime MonthEnd(TDateTime aDate)
{
    return aDate >= NoEndDate ? aDate : static_cast<TDateTime>(LastDayOfMonthInt(aDate));
}

// Entered ages, years and dates are held to what the calendar routines can
// work with; a value beyond that gives a date far from the projection,
// which the period messages then report.
double SaneYears(double aYears)
{
    // NaN needs its own test: comparisons with it are false, so clamp would hand it on unchanged.
    return std::isnan(aYears) ? 0 : std::clamp(aYears, -1000.0, 1000.0);
}

TDateTime SaneDate(TDateTime aDate)
{
    // 1 January 1900 .. 31 December 9998.
    return std::isnan(aDate) ? 0 : std::clamp(aDate, 2.0, 2958099.0);
}

TDateTime AddYears(TDateTime aDate, double aYears)
{
    // Both arguments are limited before the calendar sees them. A birth date of 0, for example, is
    // raised to 2 and so counts as 1 January 1900.
    return IncDateByYears(SaneDate(aDate), SaneYears(aYears));
}

template <class E>
QString TextOf(const TEnumNames<E>& aNames, int aOrdinal)
{
    // Takes a plain number, so an ordinal outside the enumeration is possible; it gives an empty
    // text instead of an error.
    const TEnumName* name = aNames.Find(aOrdinal);
    return name ? name->Text : QString();
}

}   // namespace

const TEnumNames<TRetireActOwner>& RetireActOwnerNames()
{
    // Built on the first call and shared from then on, like the other name tables below, so the
    // returned reference stays valid.
    static const TEnumNames<TRetireActOwner> names{
        {raoClient, u"raoClient"_s, u"Client"_s},
        {raoSpouse, u"raoSpouse"_s, u"Spouse"_s},
        {raoBoth, u"raoBoth"_s, u"Both"_s},
    };
    return names;
}

const TEnumNames<TKnownIncomeStarting>& KnownIncomeStartingNames()
{
    static const TEnumNames<TKnownIncomeStarting> names{
        {kisOwnerRetire, u"kisOwnerRetire"_s, u"Owner's Retirement"_s},
        {kisToday, u"kisToday"_s, u"Today"_s},
        {kisFirstRetire, u"kisFirstRetire"_s, u"First Retirement"_s},
        {kisBothRetired, u"kisBothRetired"_s, u"Both Retired"_s},
        {kisFirstDeath, u"kisFirstDeath"_s, u"First Death"_s},
        {kisAge, u"kisAge"_s, u"Owner's Age"_s},
        {kisDate, u"kisDate"_s, u"Date"_s},
    };
    return names;
}

const TEnumNames<TKnownIncomeEnding>& KnownIncomeEndingNames()
{
    static const TEnumNames<TKnownIncomeEnding> names{
        {kieOwnersDeath, u"kieOwnersDeath"_s, u"Owner's Death"_s},
        {kieBothDeceased, u"kieBothDeceased"_s, u"Both Deceased"_s},
        {kieSecondRetired, u"kieSecondRetired"_s, u"Second Retirement"_s},
        {kieFirstDeceased, u"kieFirstDeceased"_s, u"First Deceased"_s},
        {kieYears, u"kieYears"_s, u"# of Years"_s},
        {kieDate, u"kieDate"_s, u"Date"_s},
        {kieOwnersAge, u"kieOwnersAge"_s, u"Owner's Age"_s},
    };
    return names;
}

const TEnumNames<TKnownIncomeReduceEvent>& KnownIncomeReduceEventNames()
{
    static const TEnumNames<TKnownIncomeReduceEvent> names{
        {kireNone, u"kireNone"_s, u"None"_s},
        {kireOwnersDeath, u"kireOwnersDeath"_s, u"Owner's Death"_s},
        {kireFristDeath, u"kireFristDeath"_s, u"First Death"_s},
    };
    return names;
}

const TEnumNames<TKnownIncomePreRetireIncome>& KnownIncomePreRetireIncomeNames()
{
    static const TEnumNames<TKnownIncomePreRetireIncome> names{
        {kipIgnore, u"kipIgnore"_s, u"Ignore"_s},
        {kipSave, u"kipSave"_s, u"Save for Retirement"_s},
    };
    return names;
}

QString RetireActOwnerText(int aOwner)
{
    return TextOf(RetireActOwnerNames(), aOwner);
}

QString KnownIncomeStartingText(int aMethod)
{
    return TextOf(KnownIncomeStartingNames(), aMethod);
}

QString KnownIncomeEndingText(int aMethod)
{
    return TextOf(KnownIncomeEndingNames(), aMethod);
}

QString KnownIncomeReduceEventText(int aEvent)
{
    return TextOf(KnownIncomeReduceEventNames(), aEvent);
}

QString KnownIncomePreRetireIncomeText(int aMethod)
{
    return TextOf(KnownIncomePreRetireIncomeNames(), aMethod);
}

const TFields<TKnownIncomeAct>& TKnownIncomeAct::Fields()
{
    using F = TFieldRow<TKnownIncomeAct>;
    using A = TKnownIncomeAct;
    // The rows hold the setters themselves, so a value written through this table meets the same
    // rules as a direct call: SavePercent, for instance, is held to 0 to 100.
    static const TFields<TKnownIncomeAct> fields{
        F{u"Name"_s, &A::Name, &A::SetName, u"Name"_s}.Column(u"Knownsavigns_Name"_s),
        F{u"PayPerYear"_s, &A::PayPerYear, &A::SetPayPerYear, u"Payments per Year"_s},
        F{u"PayValue"_s, &A::PayValue, &A::SetPayValue, u"Payment"_s, u"$,0.00"_s},
        F{u"GrowthPreRetire"_s, &A::GrowthPreRetire, &A::SetGrowthPreRetire, u"Growth before Retirement"_s, u"0.00"_s},
        F{u"GrowthPostRetire"_s, &A::GrowthPostRetire, &A::SetGrowthPostRetire, u"Growth after Retirement"_s,
          u"0.00"_s},
        F{u"CompoundGrowth"_s, &A::CompoundGrowth, &A::SetCompoundGrowth, u"Compound Growth"_s},
        F{u"StartingMethod"_s, &A::StartingMethod, &A::SetStartingMethod, KnownIncomeStartingNames(), u"Starts"_s}
            .Column(u"Starting_Id"_s),
        F{u"StartingValue"_s, &A::StartingValue, &A::SetStartingValue}.Column(u"Starting_Value"_s),
        F{u"EndingMethod"_s, &A::EndingMethod, &A::SetEndingMethod, KnownIncomeEndingNames(), u"Ends"_s}.Column(
            u"Ending_Id"_s),
        F{u"EndingValue"_s, &A::EndingValue, &A::SetEndingValue}.Column(u"Ending_Value"_s),
        F{u"PreRetireIncomeMethod"_s, &A::PreRetireIncomeMethod, &A::SetPreRetireIncomeMethod,
          KnownIncomePreRetireIncomeNames(), u"Income before Retirement"_s}
            .Column(u"PreRetireIncome_Id"_s),
        F{u"SavePercent"_s, &A::SavePercent, &A::SetSavePercent, u"Percent Saved"_s, u"0.00"_s},
        F{u"ReduceEvent"_s, &A::ReduceEvent, &A::SetReduceEvent, KnownIncomeReduceEventNames(), u"Reduce After"_s}
            .Column(u"ReduceEvent_ID"_s),
        F{u"ReducePercent"_s, &A::ReducePercent, &A::SetReducePercent, u"Reduce by Percent"_s, u"0.00"_s},
        F{u"Owner"_s, &A::Owner, &A::SetOwner, RetireActOwnerNames(), u"Owner"_s}.Column(u"ActOwner_Id"_s),
    };
    return fields;
}

// ------------------------------------------------------------ TKnownIncomeAct

TKnownIncomeAct::TKnownIncomeAct(TRetireActMgr* aActMgr, const TKnownIncomeValues& aValues, TRetireActOwner aOwner,
                                 int aActID, const QString& aName)
    : TRetireAccount(aActMgr, nullptr), FPayMonths(std::make_unique<TIntegerList>())
{
    // Calculate adds the paying months without first checking whether the list already holds them.
    FPayMonths->SetAllowDuplicates(true);
    FOwner = aOwner;
    SetActID(aActID);
    SetName(aName);
    FPayPerYear = aValues.PayPerYear;
    FPayValue = aValues.PayValue;
    FGrowthPreRetire = aValues.GrowthPreRetire;
    FGrowthPostRetire = aValues.GrowthPostRetire;
    FGrowthPostRetireFactor = 1 + aValues.GrowthPostRetire / 100;
    FCompoundGrowth = aValues.CompoundGrowth;
    FStartingMethod = aValues.StartingMethod;
    FStartingValue = aValues.StartingValue;
    FEndingMethod = aValues.EndingMethod;
    FEndingValue = aValues.EndingValue;
    FPreRetireIncomeMethod = aValues.PreRetireIncomeMethod;
    FReduceEvent = aValues.ReduceEvent;
    FReducePercent = aValues.ReducePercent;
    // Goes through the setter, unlike the fields above, because the percentage must be clamped and
    // FSaveFraction derived from it.
    SetSavePercent(aValues.SavePercent);
    // Needs FOwner, set above. The base class was given no person, so this call puts the account
    // into its owner's list.
    UpdatePerson();
}

// Defined here, where TIntegerList is a complete type, as destroying the unique_ptr to it
// requires.
TKnownIncomeAct::~TKnownIncomeAct() = default;

// Copies entered values and calculated results alike, so the two must stay complete when a field
// is added. FOwner is copied without moving the account between persons; UpdatePerson has to
// follow, as it does in TKnownIncomeActs::Assign. For another kind of account, or for itself, just
// the base class part runs.
void TKnownIncomeAct::Assign(const TRetireAccount& aSource)
{
    if (const auto* src = dynamic_cast<const TKnownIncomeAct*>(&aSource); src && src != this)
    {
        FOwner = src->FOwner;
        FPayPerYear = src->FPayPerYear;
        FPayValue = src->FPayValue;
        FGrowthPreRetire = src->FGrowthPreRetire;
        FGrowthPostRetire = src->FGrowthPostRetire;
        FGrowthPostRetireFactor = src->FGrowthPostRetireFactor;
        FCompoundGrowth = src->FCompoundGrowth;
        FStartingMethod = src->FStartingMethod;
        FStartingValue = src->FStartingValue;
        FEndingMethod = src->FEndingMethod;
        FEndingValue = src->FEndingValue;
        FPreRetireIncomeMethod = src->FPreRetireIncomeMethod;
        FSavePercent = src->FSavePercent;
        FSaveFraction = src->FSaveFraction;
        FReduceEvent = src->FReduceEvent;
        FReducePercent = src->FReducePercent;
        FStartDate = src->FStartDate;
        FEndDate = src->FEndDate;
        FEndDateCopy = src->FEndDateCopy;
        FAmountAtRetire = src->FAmountAtRetire;
        // Copies the contents, since both accounts own a month list of their own.
        FPayMonths->Assign(*src->FPayMonths);
        FReduceDate = src->FReduceDate;
        FReduceFactor = src->FReduceFactor;
        FSavedIncomeBalance = src->FSavedIncomeBalance;
    }
    TRetireAccount::Assign(aSource);
}

// Lets results be worked out when they are first read. A method that returns something Calculate
// derives has to call this before it touches the fields.
void TKnownIncomeAct::CalcIfDirty()
{
    // The calculation itself reads incomes while it works out the saved
    // income; it must not start over.
    if (GetDirty() && !FInSavedIncome && !Calculating())
        Calculate();
}

// Calculates first, because the period errors that switch an account off are found in Calculate.
bool TKnownIncomeAct::GetActive()
{
    CalcIfDirty();
    return TRetireAccount::GetActive() && Errors().Count() == 0;
}

// Whether there is income to save: the saving method (1) is chosen, a share above 0 is saved and
// the income starts before the first retirement. It compares FStartDate as it stands and does not
// calculate, so within Calculate it must be asked before that date is moved.
bool TKnownIncomeAct::GetHasRetireBalance()
{
    const TDateTime firstRetire = ActMgr() ? ActMgr()->EarliestRetireDate() : 0;
    return FPreRetireIncomeMethod == 1 && firstRetire > FStartDate && FSavePercent > 0;
}

// Can be the no-end marker, so callers have to limit it to the projection themselves, as
// GetMonthsOutOfDate does.
TDateTime TKnownIncomeAct::GetDistRequestEndDate()
{
    CalcIfDirty();
    return FEndDate;
}

// An income of both has no person; the earlier of the two retirements then stands in, or 0 without
// a manager.
TDateTime TKnownIncomeAct::OwnerRetireDate() const
{
    if (Person())
        return Person()->RetireDate();
    return ActMgr() ? ActMgr()->EarliestRetireDate() : 0;
}

// Without a person the income is tied to the end of the whole projection instead of one life
// expectancy.
TDateTime TKnownIncomeAct::OwnerDeathDate() const
{
    if (Person())
        return Person()->RetireLifeExpectDate();
    return ActMgr() ? ActMgr()->RetireEndDate() : 0;
}

// Ages of an income without a person are counted from the client's date of birth.
TDateTime TKnownIncomeAct::OwnerDOB() const
{
    if (Person())
        return Person()->DOB();
    return ActMgr() && ActMgr()->Client() ? ActMgr()->Client()->DOB() : 0;
}

// Matches the person to FOwner; both, or no manager, means no person. Nothing happens when the
// person is already right, so repeated calls do not add the account twice.
void TKnownIncomeAct::UpdatePerson()
{
    TRetirePersonBase* person = nullptr;
    if (ActMgr())
    {
        if (FOwner == raoClient)
            person = ActMgr()->Client();
        else if (FOwner == raoSpouse)
            person = ActMgr()->Spouse();
    }
    if (person == Person())
        return;
    // The account moves to its new owner's list.
    if (Person())
        Person()->RemoveAct(this);
    // Has to follow the removal above, which still needs Person() to be the old owner.
    SetPerson(person);
    if (person)
        person->Accounts().AddAct(this);
}

// The order of the steps matters: the person before the owner's dates, the start before an end
// counted in years, and the saved income before the start is moved past the first retirement.
void TKnownIncomeAct::Calculate()
{
    ++FCalcDepth;
    // Takes the depth back on exceptions too. Both an unknown starting method and an amount out of
    // range leave this method by a throw, and a count left behind would make later reads believe a
    // calculation is still running.
    struct TDepthGuard
    {
        int& Depth;
        ~TDepthGuard() { --Depth; }
    } guard{FCalcDepth};

    TRetireAccount::Calculate();
    UpdatePerson();

    TRetireActMgr* mgr = ActMgr();
    const TDateTime today = Date();
    const TDateTime firstRetire = mgr ? mgr->EarliestRetireDate() : 0;
    const TDateTime bothRetired = mgr ? mgr->LatestRetireDate() : 0;
    const TDateTime firstDeath = mgr ? mgr->EarliestLifeExpectDate() : 0;
    const TDateTime retireEnd = mgr ? mgr->RetireEndDate() : 0;

    TDateTime start = 0;
    // Income tied to an event starts the day after it, moved to that month's end. Retirement on 15
    // March gives 16 March and so 31 March; retirement on 31 March gives 1 April and so 30 April.
    switch (FStartingMethod)
    {
    case kisOwnerRetire: start = OwnerRetireDate() + 1; break;
    case kisToday: start = today; break;
    case kisFirstRetire: start = firstRetire + 1; break;
    case kisBothRetired: start = bothRetired + 1; break;
    case kisFirstDeath: start = firstDeath + 1; break;
    case kisAge: start = AddYears(OwnerDOB(), FStartingValue); break;
    case kisDate: start = SaneDate(FStartingValue); break;
    default:
        throw Exception(QString::asprintf("Starting method (%d) for Known Income Account %s is out of range",
                                          static_cast<int>(FStartingMethod), qUtf8Printable(Name())));
    }
    start = MonthEnd(start);

    TDateTime end = NoEndDate;
    switch (FEndingMethod)
    {
    case kieOwnersDeath: end = OwnerDeathDate(); break;
    case kieBothDeceased: end = retireEnd; break;
    case kieSecondRetired: end = bothRetired; break;
    case kieFirstDeceased: end = firstDeath; break;
    case kieYears: end = AddYears(start, FEndingValue) - 1; break;
    case kieDate: end = SaneDate(FEndingValue); break;
    case kieOwnersAge: end = AddYears(OwnerDOB(), FEndingValue); break;
    // An unknown ending means no end, whereas an unknown start is an error: without a start there
    // is no period to work out.
    default: end = NoEndDate; break;
    }
    end = MonthEnd(end);
    FStartDate = start;
    FEndDate = end;
    FEndDateCopy = end;

    if (start > retireEnd)
        Errors().Add(rmtError, Name(),
                     QStringLiteral("Income period occurs after retirement and is not taken into consideration."));
    else if (start > end)
        Errors().Add(rmtError, Name(), QStringLiteral("The end date for the income period is before the start date."));

    // The amount at the owner's retirement, grown from today's money.
    if (FOwner == raoBoth)
        FAmountAtRetire = Currency();
    else
    {
        // Negative when the owner has already retired; the formulas below then work back to what
        // the payment was at that time. GetIncomeForDate grows it forward again at the rate after
        // retirement.
        const int years = WholeYears360(today, OwnerRetireDate());
        // For a payment of 1000.00 at 3% and 2 years, compound growth gives 1060.90 and simple
        // growth 1060.00.
        const long double rate = FGrowthPreRetire / 100.0L;
        if (FCompoundGrowth)
            FAmountAtRetire = IncomeRound2(FPayValue.ToExtended() * std::pow(1.0L + rate, years));
        else
            FAmountAtRetire = IncomeRound2(FPayValue.ToExtended() * (1.0L + rate * years));
    }

    // The months of the year that pay, from the start month on.
    FPayMonths->Clear();
    // Months between payments. Four payments give a step of 3, so a start in November pays in
    // months 11, 2, 5 and 8. The lower bound of 1 avoids a division by zero; with 0 payments the
    // loop adds no month and nothing is paid.
    const int step = 12 / std::max(1, FPayPerYear);
    int month = MonthOf(start);
    for (int i = 0; i < FPayPerYear; ++i)
    {
        FPayMonths->Add(month);
        // The step is at most 12, so the month reaches 24 at the most and one subtraction brings
        // it back into 1 to 12.
        month += step;
        if (month > 12)
            month -= 12;
    }

    // The reduction begins at the month end one month after the death, so the month of the death
    // still pays the full amount.
    switch (FReduceEvent)
    {
    case kireOwnersDeath: FReduceDate = LastDayOfMonthAfter(1, OwnerDeathDate()); break;
    case kireFristDeath: FReduceDate = LastDayOfMonthAfter(1, firstDeath); break;
    default: FReduceDate = NoReduceDate; break;
    }
    // A reduction of 30 percent gives 0.7. The clamp stops more than 100 percent from making the
    // income negative and a negative percentage from raising it.
    FReduceFactor = std::clamp(1 - FReducePercent / 100, 0.0, 1.0);

    // Income before the first retirement is never paid out: it is saved (in
    // part) or ignored, and the income starts after the first retirement.
    FSavedIncomeBalance = Currency();
    if (firstRetire > FStartDate && !FInSavedIncome)
    {
        if (FPreRetireIncomeMethod == 1)
        {
            // GetSavedIncomeBalance and GetIncomeForDate both call CalcIfDirty, and this flag
            // keeps them from starting the calculation again. The guard clears it on a throw as
            // well; a flag left set would block later recalculation.
            FInSavedIncome = true;
            struct TFlagGuard
            {
                bool& Flag;
                ~TFlagGuard() { Flag = false; }
            } flagGuard{FInSavedIncome};
            // Must run while FStartDate is still the entered start: the loop begins there, and
            // GetHasRetireBalance compares it with the first retirement.
            FSavedIncomeBalance = GetSavedIncomeBalance();
        }
        // The first month end after the first retirement. The saving loop stops at the last month
        // end on or before it, so no month is both saved and paid or left out. With retirement on
        // 15 March, February is the last month saved and 31 March the first one paid.
        FStartDate = LastDayOfMonthInt(firstRetire + 1);
    }

    SetDistStartDate(FStartDate);
    SetRetireDateAtCalc(OwnerRetireDate());
    // Reached only when nothing above has thrown.
    CalculateDone();
}

// The payment of one month, 0 outside the period or in a month that does not pay. Until the owner
// retires, the entered payment grows from today at the first rate; from then on, the amount at
// retirement grows at the second. An income of both has no single retirement and keeps the first
// rate throughout.
Currency TKnownIncomeAct::GetIncomeForDate(TDateTime aDate)
{
    CalcIfDirty();
    const TDateTime date = std::trunc(aDate);
    if (date < FStartDate || date > FEndDate)
        return Currency();
    // Twelve payments a year fall in every month, so the list is not searched.
    if (FPayPerYear != 12 && !FPayMonths->ValueExists(MonthOf(date)))
        return Currency();

    // Without growth the years since the start do not count: they are not
    // worked out (every month of every projection asks).
    Currency amount;
    if (FOwner != raoBoth && date >= std::trunc(OwnerRetireDate()))
    {
        // Growth comes in yearly steps, so the first year pays the amount at retirement unchanged.
        // For a payment of 1000.00 that has become 1060.00, 2% simple growth adds 20.00 a year, a
        // share of the entered payment: 1120.00 after 3 years. Compound growth multiplies the
        // amount at retirement instead.
        const int years = FGrowthPostRetire == 0 ? 0 : KeptWholeYears360(OwnerRetireDate(), date);
        if (years < 1 || FGrowthPostRetire == 0)
            amount = FAmountAtRetire;
        else if (FCompoundGrowth)
            amount = IncomeRound2(FAmountAtRetire.ToExtended() * FGrowth(1.0L + FGrowthPostRetire / 100.0L, years));
        else
            amount = IncomeRound2(FAmountAtRetire.ToExtended() +
                                  FGrowthPostRetire / 100.0L * FPayValue.ToExtended() * years);
    }
    else
    {
        // Counted from the current day at the time of the call, so the entered payment is
        // understood as today's money.
        const int years = FGrowthPreRetire == 0 ? 0 : KeptWholeYears360(Date(), date);
        if (years < 1 || FGrowthPreRetire == 0)
            amount = FPayValue;
        else if (FCompoundGrowth)
            amount = IncomeRound2(FPayValue.ToExtended() * FGrowth(1.0L + FGrowthPreRetire / 100.0L, years));
        else
            amount = IncomeRound2(FPayValue.ToExtended() * (1.0L + FGrowthPreRetire / 100.0L * years));
    }
    // Applied after growth, to the rounded amount: 1120.00 with a factor of 0.7 becomes 784.00.
    if (date >= FReduceDate)
        amount = IncomeRound2(amount.ToExtended() * FReduceFactor);
    return amount;
}

// Adds up the income from the start to the first retirement, with interest, and returns the share
// that is saved. Calculate keeps the result in FSavedIncomeBalance for RequestFunds to pay out.
Currency TKnownIncomeAct::GetSavedIncomeBalance()
{
    CalcIfDirty();
    if (!GetHasRetireBalance() || !ActMgr())
        return Currency();
    const TDateTime firstRetire = ActMgr()->EarliestRetireDate();
    // The twelfth root, so that twelve months compound to exactly the yearly return: 6% a year is
    // about 0.487% a month, not 0.5%.
    const long double monthlyRate = std::pow(1.0L + ActMgr()->Settings().PreRetireROR() / 100.0L, 1.0L / 12) - 1;
    Currency balance;
    // Earlier savings earn a month's interest before the new income is added, so a payment earns
    // nothing in its own month. Two payments of 1000.00 at 6% a year give 1000.00 and then 1004.87
    // + 1000.00 = 2004.87.
    for (TDateTime date = FStartDate; date <= firstRetire; date = LastDayOfMonthAfter(1, date))
        balance = IncomeRound2(balance.ToExtended() * (1 + monthlyRate)) + GetIncomeForDate(date);
    if (FSaveFraction >= 1)
        return balance;
    // The saved share is taken once from the total, which avoids a rounding in each month.
    return IncomeRound2(balance.ToExtended() * FSaveFraction);
}

// Without a reduction event this is the far-off marker date, not 0.
TDateTime TKnownIncomeAct::GetReduceDate()
{
    CalcIfDirty();
    return FReduceDate;
}

// The same number is an age or a date depending on the method; the other methods do not use it.
QString TKnownIncomeAct::GetStartingValueText() const
{
    switch (FStartingMethod)
    {
    case kisAge: return FormatTrimmedValue(FStartingValue, 4);
    case kisDate: return DateToStr(FStartingValue);
    default: return QStringLiteral("N/A");
    }
}

QString TKnownIncomeAct::GetEndingValueText() const
{
    switch (FEndingMethod)
    {
    case kieYears:
    case kieOwnersAge: return FormatTrimmedValue(FEndingValue, 4);
    case kieDate: return DateToStr(FEndingValue);
    default: return QStringLiteral("N/A");
    }
}

// An income without a person, such as one of both, reports 0.
int TKnownIncomeAct::OwnerClientSpouse() const
{
    return Person() ? static_cast<int>(Person()->ClientSpouse()) : 0;
}

// Pays one month and records it. The months are expected in date order, because a date not later
// than the last record is written into that record; asking again for the same month therefore
// replaces its amount instead of adding a second record.
Currency TKnownIncomeAct::RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable)
{
    CalcIfDirty();
    const TDateTime date = std::trunc(aPersonMonth.Date);
    Currency amount = GetIncomeForDate(date);
    // The saved income is paid out whole, in the start month. The test is for equality, so the
    // caller's date must be that exact month end or the balance is not paid.
    if (date == FStartDate && FSavedIncomeBalance > Currency())
        amount += FSavedIncomeBalance;
    aPercentTaxable = 0;

    TActRetireMonths& months = MonthlyValues();
    TActRetireMonth* record = months.Count() > 0 ? months.Last() : nullptr;
    if (!record || date > std::trunc(record->Date()))
        record = months.AddMonth(1.0, Currency(), Currency(), aPersonMonth.Age, date);
    record->SetDistNoBalanceAdj(rartRequired, amount);
    return amount;
}

// There is no balance to draw on beyond the scheduled payment, so a further request gets nothing
// and the balance is reported as 0.
Currency TKnownIncomeAct::ReRequestFunds(TRetireAccountRequestType /*aRequestType*/, TDateTime /*aDate*/,
                                         Currency /*aRequested*/, double /*aPercentTaxable*/, Currency& aBalance,
                                         TRetireUpdatedBalances* /*aUpdatedBalances*/)
{
    aBalance = Currency();
    return Currency();
}

// As in the setters below, an unchanged value returns early, so writing the same settings again
// does not call Changed().
void TKnownIncomeAct::SetPayPerYear(int aValue)
{
    if (aValue == FPayPerYear)
        return;
    FPayPerYear = aValue;
    Changed();
}

void TKnownIncomeAct::SetPayValue(Currency aValue)
{
    // Money holds four decimals: any change is at least 0.0001.
    if (aValue == FPayValue)
        return;
    FPayValue = aValue;
    Changed();
}

void TKnownIncomeAct::SetGrowthPreRetire(double aValue)
{
    // A value that DoubleValuesDiffer takes for equal is not stored; the old one stays. The other
    // setters of fractional numbers work the same way.
    if (!DoubleValuesDiffer(aValue, FGrowthPreRetire))
        return;
    FGrowthPreRetire = aValue;
    Changed();
}

void TKnownIncomeAct::SetGrowthPostRetire(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FGrowthPostRetire))
        return;
    FGrowthPostRetire = aValue;
    FGrowthPostRetireFactor = 1 + aValue / 100;
    Changed();
}

void TKnownIncomeAct::SetCompoundGrowth(bool aValue)
{
    if (aValue == FCompoundGrowth)
        return;
    FCompoundGrowth = aValue;
    Changed();
}

void TKnownIncomeAct::SetStartingMethod(TKnownIncomeStarting aValue)
{
    if (aValue == FStartingMethod)
        return;
    FStartingMethod = aValue;
    Changed();
}

// The value is read together with the starting method in Calculate, so the two can be set in
// either order. It is not checked here; limits are applied during the calculation.
void TKnownIncomeAct::SetStartingValue(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FStartingValue))
        return;
    FStartingValue = aValue;
    Changed();
}

void TKnownIncomeAct::SetEndingMethod(TKnownIncomeEnding aValue)
{
    if (aValue == FEndingMethod)
        return;
    FEndingMethod = aValue;
    Changed();
}

void TKnownIncomeAct::SetEndingValue(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FEndingValue))
        return;
    FEndingValue = aValue;
    Changed();
}

void TKnownIncomeAct::SetPreRetireIncomeMethod(int aValue)
{
    if (aValue == FPreRetireIncomeMethod)
        return;
    FPreRetireIncomeMethod = aValue;
    Changed();
}

void TKnownIncomeAct::SetSavePercent(double aValue)
{
    // Clamped before the comparison, so that 150 on top of a stored 100 is no change.
    const double value = std::clamp(aValue, 0.0, 100.0);
    if (!DoubleValuesDiffer(value, FSavePercent))
        return;
    FSavePercent = value;
    // Kept in step with the percentage, since the saving loop's result is multiplied by the
    // fraction.
    FSaveFraction = value / 100;
    Changed();
}

void TKnownIncomeAct::SetReduceEvent(TKnownIncomeReduceEvent aValue)
{
    if (aValue == FReduceEvent)
        return;
    FReduceEvent = aValue;
    Changed();
}

// Stored as entered, even beyond 100; Calculate limits the factor made from it.
void TKnownIncomeAct::SetReducePercent(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FReducePercent))
        return;
    FReducePercent = aValue;
    Changed();
}

// ----------------------------------------------------------- TKnownIncomeActs

TKnownIncomeAct* TKnownIncomeActs::AddAccount(const TKnownIncomeValues& aValues, TRetireActOwner aOwner, int aActID,
                                              const QString& aName)
{
    auto* account = new TKnownIncomeAct(Manager(), aValues, aOwner, aActID, aName);
    AddAct(account);
    // Sorted by name without regard to case, in the order of the user's language. The sort is
    // stable, so accounts with equal names stay in the order they were added.
    std::stable_sort(FItems.begin(), FItems.end(), [](TKnownIncomeAct* a, TKnownIncomeAct* b) {
        return QString::localeAwareCompare(a->Name().toLower(), b->Name().toLower()) < 0;
    });
    return account;
}

TKnownIncomeAct* TKnownIncomeActs::AddDefault(int aActID)
{
    // Values not set here keep the defaults of the structure.
    TKnownIncomeValues values;
    values.SavePercent = 100;
    values.PayPerYear = 12;
    values.CompoundGrowth = true;
    return AddAccount(values, raoClient, aActID, GetNewActName());
}

// Makes the two lists equally long and then copies position by position. Accounts that remain are
// reused, so a pointer held from before may afterwards stand for a different income.
void TKnownIncomeActs::Assign(const TKnownIncomeActs& aList)
{
    if (&aList == this)
        return;
    while (Count() > aList.Count())
        Remove(FItems.back());
    // Added one by one in the source's order; the name sort of AddAccount
    // is undone by the copies below, which go position by position.
    while (Count() < aList.Count())
    {
        // Count() is the first position still missing here, so the new account takes the number of
        // its counterpart. The other values are placeholders until the copy below.
        auto* account = new TKnownIncomeAct(Manager(), TKnownIncomeValues(), raoClient,
                                            aList.Items(Count())->GetActID(), QString());
        AddAct(account);
    }
    for (int i = 0; i < Count(); ++i)
    {
        Items(i)->Assign(*aList.Items(i));
        // The copied owner has to be matched with the persons of this list's own manager, not
        // those of the source.
        Items(i)->UpdatePerson();
    }
}

bool TKnownIncomeActs::GetMonthsOutOfDate() const
{
    const TRetireActMgr* mgr = Manager();
    if (!mgr)
        return false;
    for (TKnownIncomeAct* account : FItems)
    {
        const TDateTime start = std::max(account->GetDistStartDate(), mgr->EarliestRetireDate());
        const TDateTime end = std::min(account->GetDistRequestEndDate(), mgr->RetireEndDate());
        // Both end months have a record, hence the + 1 below: from 30 April to 30 June is 2 months
        // but 3 records. A period that does not overlap the projection gives -1 and so expects no
        // records.
        const int months = start < end ? CountMonthsBetweenDates(start, end) : -1;
        if (account->MonthlyValues().Count() != months + 1)
            return true;
    }
    return false;
}

bool TKnownIncomeActs::HasSavedIncome() const
{
    for (TKnownIncomeAct* account : FItems)
        if (account->SavedIncomeBalance() > Currency())
            return true;
    return false;
}

// Incomes of both are moved as well as the spouse's. They then have a single retirement date, so
// the amount at retirement and the growth after it start to apply to them.
void TKnownIncomeActs::MoveAccountsToClient()
{
    for (TKnownIncomeAct* account : FItems)
        if (account->Owner() != raoClient)
            account->SetOwner(raoClient);
}
