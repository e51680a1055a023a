/*
 * Builds the month-by-month table that retirement income needs are filled into, and keeps the need
 * models that fill it. UpdateDataAndIncomes runs from the first retirement to the last life
 * expectancy: it makes the month ends, lays out one row for each with ages, living and retirement
 * status, then indexes the rows by calendar year. The month ends and the laid-out facts stay with
 * the model under a key, so a later run with the same persons and dates puts the rows back instead
 * of working them out. Setters mark a model dirty and pass a notice up through the models list to
 * the container. The container finds the model for the income method through a class registry and
 * creates it on first use, so classes must be registered before that.
 */
#include "engine/needs/RetireIncomeNeed.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/TypedLists.h"
#include "core/types/Exception.h"
#include "engine/accounts/RetireActMgr.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/rules/RMDCalc.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

// aAmount x aReciprocal to whole cents, a half cent to the even cent.
Currency NeedShareToCents(Currency aAmount, double aReciprocal)
{
    // Each share is rounded by itself, so the shares need not add back to the total: 100.00 over 3
    // months gives 33.33, and three of those make 99.99.
    return Currency(static_cast<double>(RoundMoneyExt(aAmount.ToExtended() * aReciprocal)));
}

TDateTime DecemberThirtyFirst(int aYear)
{
    return EncodeDate(aYear, 12, 31);
}

}   // namespace

// Month by month instead of a search of the generic year for every month:
// the first month end is the first of the generic year's (February ending
// on the 28th) after aStart, moved to its month's true end; from a month
// end on, the next is the following month's.
std::vector<TDateTime> MonthEndsFrom(TDateTime aStart, TDateTime aEnd)
{
    // The start is always the first entry, month end or not: 15 March gives 15 March, 31 March, 30
    // April and so on. An end before the first month end leaves the start alone in the list.
    std::vector<TDateTime> dates{aStart};
    int year = 0;
    int month = 0;
    int day = 0;
    DecodeDate(aStart, year, month, day);
    TDateTime next = 0;
    for (;;)
    {
        // February counts as ending on the 28th here even in a leap year. A start of 27 February
        // 2024 therefore goes on to 29 February, while a start of 28 February 2024 skips the 29th
        // and goes on to 31 March.
        const TDateTime genericEnd = EncodeDate(year, month, month == 2 ? 28 : DaysInAMonth(year, month));
        if (genericEnd > aStart)
        {
            next = EncodeDate(year, month, DaysInAMonth(year, month));
            break;
        }
        if (++month > 12)
        {
            month = 1;
            ++year;
        }
    }
    while (next <= aEnd && next > aStart)
    {
        dates.push_back(next);
        if (++month > 12)
        {
            month = 1;
            ++year;
        }
        next = EncodeDate(year, month, DaysInAMonth(year, month));
    }
    return dates;
}

// ------------------------------------------------------------ configuration

TRetireIncomeNeedConfig::TRetireIncomeNeedConfig(TRetireMoneyType aMoneyType, TRetireActMgr* aActMgr,
                                                 TRetireSideFundAct* aSideFund)
    : FMoneyType(aMoneyType), FSideFund(aSideFund), FActs(std::make_unique<TRetireAccounts>(aActMgr))
{}

TRetireIncomeNeedConfig::~TRetireIncomeNeedConfig() = default;

TRetireYearIndex* TRetireYearIndexes::Add(Word aYear, int aStartIdx, int aEndIdx)
{
    auto* index = new TRetireYearIndex(aYear, aStartIdx, aEndIdx);
    Add(index);
    return index;
}

// ---------------------------------------------------------------------- row

TRetireIncomeNeed::TRetireIncomeNeed(TRetireActMgr* aActMgr) : FActMgr(aActMgr) {}

TRetireIncomeNeed::~TRetireIncomeNeed() = default;

// One empty list shared by every caller for the life of the program, so it has to stay unchanged.
const TRetireBudgetIncomeNeeds& TRetireIncomeNeed::NoBudgetItems()
{
    static const TRetireBudgetIncomeNeeds none;
    return none;
}

const TRetireCustomExpenseItems& TRetireIncomeNeed::NoCustomExpenses()
{
    static const TRetireCustomExpenseItems none;
    return none;
}

void TRetireIncomeNeed::Initialize(TDateTime aDate, TRetirementStatusSet aRetireStatus,
                                   TIncomeTimePeriods aIncomeStatus)
{
    // A date of 0 or less leaves the date fields as they were; the two statuses are set
    // regardless.
    if (aDate > 0)
    {
        FDate = aDate;
        KeptYearAndMonth(aDate, FYear, FMonth);
        // Counts from 0 where FMonth counts from 1: March is 3 there and 2 here.
        FCalendarMonth = static_cast<TMonth>(FMonth - 1);
        FLeapYear = IsLeapYear(FYear);
    }
    FRetireStatus = aRetireStatus;
    FIncomeStatus = aIncomeStatus;
}

// A snapshot of what the layout works out for a row. Needs, budget items, custom expenses, month
// count and configuration are left out because they do not follow from the layout. SetLaidOutFacts
// is the mirror image: a field added to one must go into the other too, or rows put back from kept
// facts lose it.
TRetireIncomeNeedFacts TRetireIncomeNeed::LaidOutFacts() const
{
    TRetireIncomeNeedFacts f;
    f.Date = FDate;
    f.Year = FYear;
    f.Month = FMonth;
    f.CalendarMonth = FCalendarMonth;
    f.LeapYear = FLeapYear;
    f.Days = FDays;
    f.Age = FAge;
    f.EOYAge = FEOYAge;
    f.EOYDate = FEOYDate;
    f.RMDRequired = FRMDRequired;
    f.Alive = FAlive;
    f.LivingStatus = FLivingStatus;
    f.RetireStatus = FRetireStatus;
    f.YearsRetired = FYearsRetired;
    f.IncomeStatus = FIncomeStatus;
    return f;
}

void TRetireIncomeNeed::SetLaidOutFacts(const TRetireIncomeNeedFacts& aFacts)
{
    FDate = aFacts.Date;
    FYear = aFacts.Year;
    FMonth = aFacts.Month;
    FCalendarMonth = aFacts.CalendarMonth;
    FLeapYear = aFacts.LeapYear;
    FDays = aFacts.Days;
    FAge = aFacts.Age;
    FEOYAge = aFacts.EOYAge;
    FEOYDate = aFacts.EOYDate;
    FRMDRequired = aFacts.RMDRequired;
    FAlive = aFacts.Alive;
    FLivingStatus = aFacts.LivingStatus;
    FRetireStatus = aFacts.RetireStatus;
    FYearsRetired = aFacts.YearsRetired;
    FIncomeStatus = aFacts.IncomeStatus;
}

void TRetireIncomeNeed::Assign(const TRetireIncomeNeed& aValues)
{
    // Without this a row assigned to itself would lose its day count, which is set to 0 below.
    if (&aValues == this)
        return;
    FDate = aValues.FDate;
    FYear = aValues.FYear;
    FMonth = aValues.FMonth;
    FLeapYear = aValues.FLeapYear;
    FNumMonths = aValues.FNumMonths;
    FAge = aValues.FAge;
    FEOYAge = aValues.FEOYAge;
    FRMDRequired = aValues.FRMDRequired;
    FAlive = aValues.FAlive;
    FLivingStatus = aValues.FLivingStatus;
    FRetireStatus = aValues.FRetireStatus;
    FCSNeed = aValues.FCSNeed;
    // The days are the gap to the row before in the same list, so the source's count means nothing
    // for this row's place; BeforeAppend works it out when a row is appended.
    FDays = 0;
    // Assigning an empty list empties: a row without its own stays so.
    if (FBudgetItems || aValues.HasBudgetItems())
        BudgetItems().Assign(aValues.BudgetItems());
    if (FCustomExpenses || aValues.HasCustomExpenses())
        CustomExpenses().Assign(aValues.CustomExpenses());
}

// The neutral state is both persons alive and both retired. Item lists the row already owns are
// emptied but stay allocated.
void TRetireIncomeNeed::Clear()
{
    FDate = 0;
    FYear = 0;
    FMonth = 0;
    FDays = 0;
    FLeapYear = false;
    FAge = {0, 0};
    FRMDRequired = {false, false};
    FAlive = {true, true};
    FLivingStatus = {rlsBothAlive, rlsBothAlive};
    FRetireStatus = TRetirementStatusSet{csClient, csSpouse};
    FCSNeed = {Currency(), Currency()};
    if (FBudgetItems)
        FBudgetItems->Clear();
    if (FCustomExpenses)
        FCustomExpenses->Clear();
}

void TRetireIncomeNeed::ResetTo(const TRetireIncomeNeedFacts& aFacts)
{
    // The facts, then every other field as a new row has it.
    SetLaidOutFacts(aFacts);
    FNumMonths = 1;
    FCSNeed = {Currency(), Currency()};
    // Most rows have no items to free.
    if (HasBudgetItems())
        FBudgetItems->Clear();
    if (HasCustomExpenses())
        FCustomExpenses->Clear();
    // The configuration belongs to a list, not to the row. Appending sets it again, and until then
    // the row must not point at the former list's.
    FConfig = nullptr;
}

// Adds amounts and month counts only; date, ages and statuses stay those of the receiving row. A
// row of 1 month that takes in 11 more ends with a count of 12.
void TRetireIncomeNeed::AddValues(const TRetireIncomeNeed& aValues)
{
    FCSNeed[csClient] += aValues.FCSNeed[csClient];
    FCSNeed[csSpouse] += aValues.FCSNeed[csSpouse];
    FNumMonths += aValues.FNumMonths;
    // The summaries add every month, and most months have no budget lines
    // and no custom expenses: merging none adds nothing.
    if (aValues.HasBudgetItems())
        BudgetItems().AddValues(*aValues.FBudgetItems);
    if (aValues.HasCustomExpenses())
        CustomExpenses().Add(*aValues.FCustomExpenses);
}

// The divisor comes from the caller and the row's own month count stays as it is. A count below 1
// leaves the totals untouched, which also keeps the division from meeting zero.
void TRetireIncomeNeed::AverageValues(int aCount)
{
    if (aCount < 1)
        return;
    // Persons, budget items and expenses share this one factor, 1/12 for a year of months, so that
    // all parts of the row are averaged alike.
    const double reciprocal = 1.0 / aCount;
    FCSNeed[csClient] = NeedShareToCents(FCSNeed[csClient], reciprocal);
    FCSNeed[csSpouse] = NeedShareToCents(FCSNeed[csSpouse], reciprocal);
    if (FBudgetItems)
        FBudgetItems->AverageValues(reciprocal);
    if (FCustomExpenses)
        FCustomExpenses->AverageValues(reciprocal);
}

Currency TRetireIncomeNeed::BudgetedNeed() const
{
    // A row that never got a budget list has a budgeted need of zero.
    return FBudgetItems ? FBudgetItems->TotalNeed() : Currency();
}

Currency TRetireIncomeNeed::ItemizedNeed() const
{
    // With 500 budgeted, 3,000 for the client, 2,000 for the spouse and 250 of custom expenses the
    // result is 5,750.
    return BudgetedNeed() + FCSNeed[csClient] + FCSNeed[csSpouse] + CustomExpenses().TotalExpense();
}

// ----------------------------------------------------------------- row list

TRetireIncomeNeedList::TRetireIncomeNeedList(TRetireMoneyType aMoneyType, TRetireActMgr* aActMgr,
                                             TRetireSideFundAct* aSideFund)
    : FConfig(std::make_unique<TRetireIncomeNeedConfig>(aMoneyType, aActMgr, aSideFund)), FActMgr(aActMgr),
      FAnnualIndexes(std::make_unique<TRetireYearIndexes>())
{}

TRetireIncomeNeedList::~TRetireIncomeNeedList() = default;

TRetireMoneyType TRetireIncomeNeedList::MoneyType() const
{
    return FConfig->MoneyType();
}

// Runs while the new row is still outside the list, so Last() is the row before it. Rows have to
// be appended in date order for the day counts to mean anything.
void TRetireIncomeNeedList::BeforeAppend(TRetireIncomeNeed& aItem)
{
    if (Count() == 0)
    {
        // A list that starts over must not keep retired dates from the rows it held before.
        FClientRetiredDate = -1;
        FSpouseRetiredDate = -1;
        aItem.SetDays(0);
    }
    else
    {
        const TDateTime last = Last()->Date();
        // The gap in whole days, fractions cut off: 31 January after 15 January gives 16. Undated
        // rows and rows not later than the one before get 0, so the age steps built on this never
        // go backwards.
        if (aItem.Date() > 0 && last < aItem.Date())
            aItem.SetDays(static_cast<int>(std::trunc(aItem.Date() - last)));
        else
            aItem.SetDays(0);
    }
    aItem.SetConfig(FConfig.get());
}

// The variant for rows that bring their laid-out facts along: the day count is among those facts,
// so it is not worked out here.
void TRetireIncomeNeedList::BeforeLaidOutAppend(TRetireIncomeNeed& aItem)
{
    if (Count() == 0)
        ForgetRetiredDates();
    aItem.SetConfig(FConfig.get());
}

TRetireIncomeNeed* TRetireIncomeNeedList::AddLaidOut(const TRetireIncomeNeedFacts& aFacts)
{
    TRetireIncomeNeed* row = Add(aFacts.Date, aFacts.RetireStatus, aFacts.IncomeStatus);
    // Set after Add, so that the given facts replace whatever adding the row has worked out from
    // its date.
    row->SetLaidOutFacts(aFacts);
    return row;
}

void TRetireIncomeNeedList::ClearAnnualIndexes()
{
    FAnnualIndexes->Clear();
}

std::vector<TRetireYearSpan> TRetireIncomeNeedList::AnnualYears() const
{
    std::vector<TRetireYearSpan> years;
    years.reserve(static_cast<std::size_t>(FAnnualIndexes->Count()));
    for (const TRetireYearIndex* index : *FAnnualIndexes)
        years.push_back({index->Year(), index->StartIdx(), index->EndIdx()});
    return years;
}

// The counterpart of AnnualYears. The spans hold row positions, so they fit only a list with the
// same rows as the one they were taken from.
void TRetireIncomeNeedList::SetAnnualYears(const std::vector<TRetireYearSpan>& aYears)
{
    FAnnualIndexes->Clear();
    FAnnualIndexes->Reserve(static_cast<int>(aYears.size()));
    for (const TRetireYearSpan& year : aYears)
        FAnnualIndexes->Add(year.Year, year.StartIdx, year.EndIdx);
}

// Expects the rows in ascending order of year. Rows of 2030, 2030 and 2031 give the spans 2030
// from 0 to 1 and 2031 from 2 to 2.
void TRetireIncomeNeedList::UpdateAnnualIndexes()
{
    FAnnualIndexes->Clear();
    const int count = Count();
    if (count == 0)
        return;

    // One pass over the rows: the room reserved is the span of years from
    // the first row to the last (only the room, the entries are the same
    // without it).
    int year = Items(0)->Year();
    FAnnualIndexes->Reserve(std::max(1, Items(count - 1)->Year() - year + 1));
    int start = 0;
    for (int i = 1; i < count; ++i)
    {
        const int rowYear = Items(i)->Year();
        // Only a later year opens a new span; a row with an earlier year would be counted into the
        // current one.
        if (rowYear > year)
        {
            FAnnualIndexes->Add(static_cast<Word>(year), start, i - 1);
            start = i;
            year = rowYear;
        }
    }
    // A span is written when the next year begins, so the last year has none yet when the loop
    // ends.
    FAnnualIndexes->Add(static_cast<Word>(year), start, count - 1);
}

// Finds exact dates only; a date between two rows gives -1, as do an empty list and a date outside
// the rows. The rows must be in ascending date order.
int TRetireIncomeNeedList::IndexOfDate(TDateTime aDate) const
{
    const int count = Count();
    if (count == 0)
        return -1;
    const TDateTime first = Items(0)->Date();
    const TDateTime last = Items(count - 1)->Date();
    if (aDate < first || aDate > last)
        return -1;
    if (aDate == first)
        return 0;
    if (aDate == last)
        return count - 1;
    // Both ends have been compared already, so the date lies strictly between rows lo and hi, and
    // stays so as they close in. Once they are neighbours no row can match.
    int lo = 0;
    int hi = count - 1;
    while (hi - lo > 1)
    {
        const int mid = (lo + hi) / 2;
        const TDateTime d = Items(mid)->Date();
        if (aDate < d)
            hi = mid;
        else if (aDate > d)
            lo = mid;
        else
            return mid;
    }
    return -1;
}

TRetireIncomeNeed* TRetireIncomeNeedList::ByDate(TDateTime aDate) const
{
    const int i = IndexOfDate(aDate);
    return i < 0 ? nullptr : Items(i);
}

// --------------------------------------------------------------- model base

TRetireNeedBase::TRetireNeedBase(TRetireActMgr* aActMgr, const TNotifyEvent& aOnChanged)
    : FOnChanged(aOnChanged), FCustomExpenses(std::make_unique<TRetireCustomExpenses>(aActMgr)), FActMgr(aActMgr)
{
    // An edit of the custom expenses counts as an edit of the model: it goes through Changed,
    // which marks the model dirty and tells the owner.
    FCustomExpenses->SetOnChanged(MakeNotifyEvent(this, &TRetireNeedBase::CustomExpensesChanged));
}

TRetireNeedBase::~TRetireNeedBase()
{
    // The expenses go without telling anyone.
    FCustomExpenses->SetOnChanged(TNotifyEvent());
}

void TRetireNeedBase::CustomExpensesChanged(void*)
{
    Changed();
}

// A locked manager holds back the notice only. The model is marked dirty in either case, so the
// change is not lost to the next calculation.
void TRetireNeedBase::Changed()
{
    FDirty = true;
    if ((!FActMgr || !FActMgr->IsLocked()) && FOnChanged.Assigned())
        FOnChanged(this);
}

// Marks the model and its expenses dirty without notifying anyone, unlike Changed.
void TRetireNeedBase::Invalidate()
{
    FDirty = true;
    FCustomExpenses->Invalidate();
}

void TRetireNeedBase::AfterCalculate()
{
    FCustomExpenses->AfterCalculate();
    FDirty = false;
}

void TRetireNeedBase::Assign(const TRetireNeedBase& aItem)
{
    // The source does the copying, so its own class decides what goes across: a percent model can
    // add its schedule to the base part.
    aItem.AssignTo(*this);
}

void TRetireNeedBase::AssignTo(TRetireNeedBase& aDest) const
{
    // A model copied onto itself would empty its own expenses first.
    if (&aDest == this)
        return;
    // The fields are written directly and not through the setters, which would raise a notice for
    // each. Percents and the factors derived from them are copied together so they stay in step.
    // Kept month ends and laid-out rows are not copied; the destination checks its own against its
    // key at the next run.
    aDest.FHasSpouse = FHasSpouse;
    aDest.FPercentOffset = FPercentOffset;
    aDest.FEffectivePercentOffset = FEffectivePercentOffset;
    aDest.FDirty = FDirty;
    aDest.FDesireLifeExpectBalance = FDesireLifeExpectBalance;
    aDest.FPreRetireCOLA = FPreRetireCOLA;
    aDest.FRetireCOLA = FRetireCOLA;
    aDest.FBothRetiredDate = FBothRetiredDate;
    aDest.FFirstLifeExpectDate = FFirstLifeExpectDate;
    aDest.FEffectivePreRetireCOLA = FEffectivePreRetireCOLA;
    aDest.FEffectiveRetireCOLA = FEffectiveRetireCOLA;
    FCustomExpenses->AssignTo(*aDest.FCustomExpenses);
}

bool TRetireNeedBase::UseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod) const
{
    // The base has no answer of its own; a model class that does not override this fails on the
    // first call at run time, not when it is compiled.
    throw EAbstractError(QStringLiteral("Abstract Error: %1.UseIncomeNeedMethod").arg(ClassName()));
}

void TRetireNeedBase::ChangeIncomeLevel(double)
{
    throw EAbstractError(QStringLiteral("Abstract Error: %1.ChangeIncomeLevel").arg(ClassName()));
}

void TRetireNeedBase::SetHasSpouse(bool aValue)
{
    if (aValue == FHasSpouse)
        return;
    FHasSpouse = aValue;
    Changed();
}

// The percent is kept with the factor it stands for, so both must change here together: an offset
// of 10 gives 1.10 and one of -5 gives 0.95. A difference too small for DoubleValuesDiffer is
// ignored and leaves the old value in place.
void TRetireNeedBase::SetPercentOffset(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FPercentOffset))
        return;
    FPercentOffset = aValue;
    FEffectivePercentOffset = 1 + aValue / 100;
    Changed();
}

void TRetireNeedBase::SetPreRetireCOLA(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FPreRetireCOLA))
        return;
    FPreRetireCOLA = aValue;
    // A yearly raise of 3 percent becomes the factor 1.03.
    FEffectivePreRetireCOLA = 1 + aValue / 100;
    Changed();
}

void TRetireNeedBase::SetRetireCOLA(double aValue)
{
    if (!DoubleValuesDiffer(aValue, FRetireCOLA))
        return;
    FRetireCOLA = aValue;
    FEffectiveRetireCOLA = 1 + aValue / 100;
    Changed();
}

void TRetireNeedBase::SetDesireLifeExpectBalance(double aValue)
{
    // Compared as money, so a difference that vanishes in Currency raises no change.
    if (!CurrencyValuesDiffer(Currency(aValue), Currency(FDesireLifeExpectBalance)))
        return;
    FDesireLifeExpectBalance = aValue;
    Changed();
}

bool TRetireNeedBase::HasCustomExpenses() const
{
    return FCustomExpenses->Count() > 0;
}

// The persons of the household as the model sees it: the client, and the
// spouse when the model has one and the manager knows it.
namespace {

// Raises when there is no manager as well as when there is no client. Code that has called it can
// therefore use the manager without a check of its own.
TRetirePersonBase* ClientOf(const TRetireActMgr* aActMgr)
{
    TRetirePersonBase* client = aActMgr ? aActMgr->Client() : nullptr;
    if (!client)
        throw Exception(QStringLiteral("The retirement income need has no client."));
    return client;
}

// Null stands for a household of one, whether the model counts no spouse or the manager has none;
// callers branch on that alone.
TRetirePersonBase* SpouseOf(const TRetireActMgr* aActMgr, bool aHasSpouse)
{
    return aHasSpouse && aActMgr ? aActMgr->Spouse() : nullptr;
}

}   // namespace

TDateTime TRetireNeedBase::FirstRetireDate() const
{
    TRetirePersonBase* client = ClientOf(FActMgr);
    if (TRetirePersonBase* spouse = SpouseOf(FActMgr, FHasSpouse))
        return std::min(client->RetireDate(), spouse->RetireDate());
    return client->RetireDate();
}

TDateTime TRetireNeedBase::DateAfterFirstRetire(double aYears) const
{
    TDateTime date = FirstRetireDate();
    // Zero or negative years leave the retirement date itself.
    if (aYears > 0)
        date = IncDateByYears(date, aYears);
    return date;
}

// ClientOf raises instead of returning null, so the 0 in the expression below is never taken.
TDateTime TRetireNeedBase::DateAfterBothRetired(double aYears) const
{
    // The manager answers for the household (the client's life expectancy
    // when there is no spouse); it needs its client.
    TDateTime date = ClientOf(FActMgr) ? FActMgr->LatestRetireDate() : 0;
    if (aYears > 0)
        date = IncDateByYears(date, aYears);
    return date;
}

TDateTime TRetireNeedBase::DateAtClientAge(double aAge) const
{
    return IncDateByYears(ClientOf(FActMgr)->DOB(), aAge);
}

TDateTime TRetireNeedBase::FirstLifeExpectDate() const
{
    TRetirePersonBase* client = ClientOf(FActMgr);
    if (TRetirePersonBase* spouse = SpouseOf(FActMgr, FHasSpouse))
        return std::min(client->RetireLifeExpectDate(), spouse->RetireLifeExpectDate());
    return client->RetireLifeExpectDate();
}

TDateTime TRetireNeedBase::LastLifeExpectDate() const
{
    TRetirePersonBase* client = ClientOf(FActMgr);
    if (TRetirePersonBase* spouse = SpouseOf(FActMgr, FHasSpouse))
        return std::max(client->RetireLifeExpectDate(), spouse->RetireLifeExpectDate());
    return client->RetireLifeExpectDate();
}

int TRetireNeedBase::YearsUntilYear(int aYear) const
{
    // A year that has already been reached gives 0 rather than a negative count.
    return std::max(0, aYear - YearOf(Date()));
}

// Reads the two dates UpdateDataAndIncomes stores at its start, so they must be current before
// this is called. Both limits are inclusive: with both retired on 31 May 2030, the row of that day
// still counts as first retired and the row of 30 June as both retired. The tests run in this
// order, so a first death before the second retirement does not show until that retirement has
// passed.
TIncomeTimePeriods TRetireNeedBase::IncomeStatusForDate(TDateTime aDate) const
{
    if (!FHasSpouse)
        return itpBothRetired;
    if (aDate <= FBothRetiredDate)
        return itpFirstRetired;
    if (aDate <= FFirstLifeExpectDate)
        return itpBothRetired;
    return itpSurvivor;
}

// The answer is seen from the person asked about. If only the client lives, the client's entry
// says rlsClientAlone and the spouse's says rlsSpouseAlone; if only the spouse lives, it is the
// other way round.
TRetireLivingStatus TRetireNeedBase::LivingStatusFor(TClientSpouse aCS, bool aClientAlive, bool aSpouseAlive)
{
    if (aClientAlive && aSpouseAlive)
        return rlsBothAlive;
    if (aCS == csClient)
        return aClientAlive ? rlsClientAlone : rlsSpouseAlone;
    return aClientAlive ? rlsSpouseAlone : rlsClientAlone;
}

bool TRetireNeedBase::LaterMonthEnd(TDateTime aStart, TDateTime aEnd, int& aIndex) const
{
    // The comparisons are written so that NaN, which marks a list that was not completed, fails
    // them. The list must also come from MonthEndsFrom, since only then is its tail known to equal
    // a fresh list from the later date.
    if (!FMonthEndsByMonth || !(aEnd == FMonthEndsEnd) || !(aStart > FMonthEndsStart) || FMonthEnds->Count() < 2)
        return false;
    // The month ends after the first date ascend.
    int lo = 1;
    int hi = FMonthEnds->Count();
    while (lo < hi)
    {
        const int mid = lo + (hi - lo) / 2;
        if (FMonthEnds->Dates(mid) < aStart)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The start has to be in the list exactly. With 15 March, 31 March, 30 April and 31 May kept,
    // a start of 30 April gives index 2, while 20 April needs a list of its own. aIndex is written
    // only on success.
    if (lo == FMonthEnds->Count() || !(FMonthEnds->Dates(lo) == aStart))
        return false;
    aIndex = lo;
    return true;
}

// Collects everything the laid-out rows depend on; equal keys mean equal rows. An input newly used
// in the layout must be added here, or old rows are put back after it changes. An empty key means
// the rows may be neither reused nor kept.
std::vector<std::uint64_t> TRetireNeedBase::LaidOutKey(TDateTime aStart, TDateTime aEnd, int aFirst) const
{
    std::vector<std::uint64_t> key;
    key.reserve(32);
    // Compares bit patterns, so there is no tolerance: the smallest change of a date lays the rows
    // out anew.
    const auto put = [&key](double aValue) { key.push_back(std::bit_cast<std::uint64_t>(aValue)); };
    const auto putRaw = [&key](std::uint64_t aValue) { key.push_back(aValue); };
    TRetirePersonBase* client = ClientOf(FActMgr);
    TRetirePersonBase* spouse = SpouseOf(FActMgr, FHasSpouse);
    // The manager's spouse decides the rows' retire statuses whether or
    // not the model counts a spouse.
    TRetirePersonBase* mgrSpouse = FActMgr->HasSpouse() ? FActMgr->Spouse() : nullptr;
    for (TRetirePersonBase* person : {client, spouse, mgrSpouse})
    {
        // The flag keeps the positions apart, so a missing person cannot make another person's
        // values line up with those of a different household. Three persons at 5 entries and 11
        // more make 26 at most, within the room reserved.
        putRaw(person ? 1 : 0);
        if (!person)
            continue;
        // Dates still waiting to be brought up to date cannot vouch for rows, so nothing is reused
        // or kept.
        if (person->DatesDirty())
            return {};
        put(person->DOB());
        putRaw(person->BirthYear());
        put(person->RetireDate());
        put(person->RetireLifeExpectDate());
    }
    putRaw(FHasSpouse ? 1 : 0);
    put(FBothRetiredDate);
    put(FFirstLifeExpectDate);
    put(aStart);
    put(aEnd);
    // Changes with each list that is generated, so rows laid out over an earlier list do not
    // match.
    putRaw(FMonthEndsMade);
    put(FMonthEndsStart);
    put(FMonthEndsEnd);
    putRaw(FMonthEndsByMonth ? 1 : 0);
    putRaw(static_cast<std::uint64_t>(aFirst));
    putRaw(static_cast<std::uint64_t>(FMonthEnds->Count()));
    return key;
}

// Settles the household's dates, makes or reuses the month ends, then either puts kept rows back
// or lays them out one by one. It fills dates, ages and statuses; the persons' needs are left to
// the model classes that build on it.
void TRetireNeedBase::UpdateDataAndIncomes(TRetireIncomeNeedList& aMonths)
{
    TRetirePersonBase* client = ClientOf(FActMgr);
    TRetirePersonBase* spouse = SpouseOf(FActMgr, FHasSpouse);
    // The persons the generation runs over, by TClientSpouse.
    std::array<TRetirePersonBase*, 2> persons{client, spouse};
    const int personCount = spouse ? 2 : 1;

    // These two come first because IncomeStatusForDate and the key below read them.
    FBothRetiredDate = DateAfterBothRetired(0);
    FFirstLifeExpectDate = FirstLifeExpectDate();

    const TDateTime start = FirstRetireDate();
    const TDateTime end = LastLifeExpectDate();
    if (!FMonthEnds)
        FMonthEnds = std::make_unique<TDateTimeList>();
    // The list's index of start: a later start that is one of the list's
    // month ends, with the same end, has the list's tail from there on as
    // its own month ends (after a month end the next is always the
    // following month's), so a search that moves the retirement later
    // and back runs over the one list.
    int first = 0;
    if (!(start == FMonthEndsStart && end == FMonthEndsEnd) && !LaterMonthEnd(start, end, first))
    {
        // Unknown until the list is complete: a failure leaves no half list
        // to be taken for the dates'.
        FMonthEndsStart = FMonthEndsEnd = std::numeric_limits<double>::quiet_NaN();
        FMonthEndsByMonth = false;
        // A start or end the calendar cannot hold gets the date list's own
        // checks and messages.
        const bool byMonth = start >= EncodeDate(1, 1, 1) && end < EncodeDate(9999, 12, 1);
        // MonthEndsFrom works out one month end beyond the last it keeps. With the end before 1
        // December 9999, and a start not after it, that one is at most 31 December 9999, which
        // EncodeDate can still make.
        if (byMonth)
            FMonthEnds->AssignFromArray(MonthEndsFrom(start, end));
        else
            FMonthEnds->GenerateDateList(12, start, end, false);
        FMonthEndsStart = start;
        FMonthEndsEnd = end;
        FMonthEndsByMonth = byMonth;
        ++FMonthEndsMade;
    }
    const TDateTimeList& dates = *FMonthEnds;

    std::vector<std::uint64_t> key = LaidOutKey(start, end, first);
    if (!key.empty() && key == FLaidOutKey)
    {
        // The year index follows from the rows' years alone, which are
        // those of the generation kept.
        aMonths.PutBackLaidOut(FLaidOutRows, FLaidOutYears);
        // The desired balance is in neither the key nor the kept facts, so a change to it does not
        // force a new layout. It is put on the last row afresh on both paths.
        if (!FLaidOutRows.empty() && FDesireLifeExpectBalance > 0)
            aMonths.Last()->CustomExpenses().Add(-1, cettNotTaxed, Currency(FDesireLifeExpectBalance));
        return;
    }
    // A generation that fails half way leaves no key to be taken for its
    // rows'.
    FLaidOutKey.clear();
    FLaidOutRows.clear();
    FLaidOutYears.clear();
    ++FLayoutsWorkedOut;
    std::vector<TRetireIncomeNeedFacts> laidOut;
    laidOut.reserve(static_cast<std::size_t>(dates.Count() - first));

    std::array<double, 2> age{};
    std::array<double, 2> eoyAge{};
    std::array<int, 2> monthsRetired{};
    std::array<TDateTime, 2> retireDate{};
    std::array<TDateTime, 2> lifeExpectDate{};
    const int firstYear = dates.Items(first)->Year();
    for (int p = 0; p < personCount; ++p)
    {
        // The age at the first row, whose day count is 0; later rows add their own gap to it.
        age[p] = Years360Between(persons[p]->DOB(), start);
        eoyAge[p] = YearFractionToYear(firstYear, persons[p]->DOB());
        retireDate[p] = persons[p]->RetireDate();
        lifeExpectDate[p] = persons[p]->RetireLifeExpectDate();
    }
    int curYear = firstYear;
    TDateTime eoyDate = DecemberThirtyFirst(curYear);

    // The table is laid out anew: rows left from an earlier run would come
    // before the new ones and break the date order.
    aMonths.Clear();
    aMonths.SetCapacity(dates.Count() - first);

    const int last = dates.Count() - 1;
    for (int i = first; i <= last; ++i)
    {
        const TDateTime date = dates.Dates(i);
        TRetireIncomeNeed* row = aMonths.Add(date, FActMgr->RetireStatusAt(date), IncomeStatusForDate(date));

        // Rows are a month apart at most, so a change of year is always a step of one and the
        // year-end age can simply grow by 1.
        if (row->Year() != curYear)
        {
            curYear = row->Year();
            for (int p = 0; p < personCount; ++p)
                eoyAge[p] += 1;
            eoyDate = DecemberThirtyFirst(curYear);
        }
        // The gap as a part of the row's own year: 31 days are 31/365, or 31/366 in a leap year.
        // The twelve gaps from one 31 December to the next therefore add up to exactly one year of
        // age, apart from floating-point rounding.
        const double step = row->Days() / (row->LeapYear() ? 366.0 : 365.0);

        // A loop of its own, because the living status below looks at both persons and needs both
        // flags set. The day of the life expectancy itself still counts as alive.
        for (int p = 0; p < personCount; ++p)
            row->SetAlive(static_cast<TClientSpouse>(p), date <= lifeExpectDate[p]);

        for (int p = 0; p < personCount; ++p)
        {
            const auto cs = static_cast<TClientSpouse>(p);
            // Counted before the retirement test, so that a person who retires later enters the
            // table with the right age.
            age[p] += step;
            row->SetLivingStatus(cs, FHasSpouse && spouse
                                         ? LivingStatusFor(cs, row->Alive(csClient), row->Alive(csSpouse))
                                         : rlsBothAlive);
            row->SetEOYAge(cs, eoyAge[p]);
            row->SetEOYDate(eoyDate);
            // Until a person retires, age, distribution flag and years retired keep the values a
            // new row has.
            if (retireDate[p] <= date)
            {
                row->SetAge(cs, age[p]);
                // Goes by the age reached at the end of the year, so the flag is the same for all
                // of a person's retired rows in one calendar year.
                row->SetRMDRequired(cs, RMDAgeReached(persons[p]->BirthYear(), eoyAge[p]));
                // The row on the retirement date itself counts no time retired. Each later row
                // counts as a full month: after a retirement on 15 March, 31 March gives 1/12 and
                // the twelfth such row gives 1.0.
                if (retireDate[p] < date)
                {
                    ++monthsRetired[p];
                    row->SetYearsRetired(cs, monthsRetired[p] / 12.0);
                }
            }
        }

        // Taken after all setters have run, so the snapshot is complete, and before the desired
        // balance is added, which is no part of it.
        laidOut.push_back(row->LaidOutFacts());
        if (i == last && FDesireLifeExpectBalance > 0)
            row->CustomExpenses().Add(-1, cettNotTaxed, Currency(FDesireLifeExpectBalance));
    }

    aMonths.UpdateAnnualIndexes();
    if (!key.empty())
    {
        FLaidOutRows = std::move(laidOut);
        FLaidOutYears = aMonths.AnnualYears();
        // Set last: if anything above fails, the key stays empty and the next run lays the rows
        // out again.
        FLaidOutKey = std::move(key);
    }
}

// ----------------------------------------------------------- model classes

void TRetireNeedsModelClasses::Register(const TRetireNeedModelClass& aClass)
{
    // The first class registered under a name stays; a later one of the same name is dropped
    // without a message.
    if (!ByName(aClass.Name))
        FClasses.push_back(aClass);
}

const TRetireNeedModelClass& TRetireNeedsModelClasses::Items(int aIndex) const
{
    if (aIndex < 0 || aIndex >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIndex));
    return FClasses[static_cast<std::size_t>(aIndex)];
}

// The pointer leads into the vector, so registering another class can make it invalid. Use it at
// once instead of keeping it.
const TRetireNeedModelClass* TRetireNeedsModelClasses::ByName(const QString& aName) const
{
    for (const TRetireNeedModelClass& c : FClasses)
        if (c.Name == aName)
            return &c;
    return nullptr;
}

const TRetireNeedModelClass* TRetireNeedsModelClasses::ClassOf(const TRetireNeedBase* aModel) const
{
    if (!aModel)
        return nullptr;
    // The exact class name goes first. Failing that, the first registered class the model is an
    // instance of answers, so a subclass that is not registered is handled as its base.
    if (const TRetireNeedModelClass* c = ByName(aModel->ClassName()))
        return c;
    for (const TRetireNeedModelClass& c : FClasses)
        if (c.IsInstance && c.IsInstance(aModel))
            return &c;
    return nullptr;
}

TRetireNeedsModelClasses& NeedsModelClassRegistry()
{
    // Built on the first call, so classes can register during static initialization whatever the
    // order of the source files.
    static TRetireNeedsModelClasses registry;
    return registry;
}

void RegisterNeedsModelClass(const TRetireNeedModelClass& aClass)
{
    NeedsModelClassRegistry().Register(aClass);
}

const std::vector<TRetireNeedModelClass>& NeedsModelClasses()
{
    return NeedsModelClassRegistry().Classes();
}

// ------------------------------------------------------------- models list

TRetireNeedsModels::TRetireNeedsModels(TRetireActMgr* aActMgr, const TNotifyEvent& aOnDataChanged,
                                       const TRetireNeedsModelClasses* aClasses)
    : FActMgr(aActMgr), FOnDataChanged(aOnDataChanged), FClasses(aClasses ? aClasses : &NeedsModelClassRegistry())
{}

TRetireNeedsModels::~TRetireNeedsModels()
{
    // The models go while this list's own members still exist, since their notices lead back to
    // it.
    Clear();
}

void TRetireNeedsModels::ModelChanged(void*)
{
    // The sender passed on is this list, not the model that changed.
    if (FOnDataChanged.Assigned())
        FOnDataChanged(this);
}

// Returns the list's model of the class, or creates one and adds it, so a plain lookup can make
// the list grow.
TRetireNeedBase* TRetireNeedsModels::GetByClass(const TRetireNeedModelClass& aModelClass)
{
    for (TRetireNeedBase* model : *this)
        if (aModelClass.IsInstance && aModelClass.IsInstance(model))
            return model;
    if (!aModelClass.Create)
        throw Exception(QStringLiteral("The need model class %1 cannot be created.").arg(aModelClass.Name));
    // Held by a smart pointer until the list takes it, so a failure in between leaks nothing. The
    // plain pointer returned stays usable because only the ownership moves.
    std::unique_ptr<TRetireNeedBase> model(
        aModelClass.Create(FActMgr, MakeNotifyEvent(this, &TRetireNeedsModels::ModelChanged)));
    TRetireNeedBase* result = model.get();
    TObjectList<TRetireNeedBase>::Add(std::move(model));
    return result;
}

void TRetireNeedsModels::Assign(const TRetireNeedsModels& aItem)
{
    // Collected first: aItem may be this list, which GetByClass can grow.
    std::vector<TRetireNeedBase*> sources;
    for (TRetireNeedBase* source : aItem)
        sources.push_back(source);
    // Models are matched by class and created here where missing. A source whose class the
    // registry does not know is passed over, and models of this list without a counterpart in the
    // source stay as they are.
    for (TRetireNeedBase* source : sources)
        if (const TRetireNeedModelClass* c = FClasses->ClassOf(source))
            GetByClass(*c)->Assign(*source);
}

// ---------------------------------------------------------------- container

TRetireIncomeModels::TRetireIncomeModels(TRetireActMgr* aActMgr, const TNotifyEvent& aOnChanged,
                                         const TRetireNeedsModelClasses* aClasses)
    : FActMgr(aActMgr), FOnChanged(aOnChanged),
      FModels(std::make_unique<TRetireNeedsModels>(aActMgr, MakeNotifyEvent(this, &TRetireIncomeModels::DataChanged),
                                                   aClasses))
{}

TRetireIncomeModels::~TRetireIncomeModels() = default;

// The last link of the notice chain: a model tells the models list, the list tells this container,
// and the container tells its owner.
void TRetireIncomeModels::DataChanged(void*)
{
    if (FOnChanged.Assigned())
        FOnChanged(this);
}

// Switches the method and notifies, but creates no model; that waits until ActiveModel is asked.
void TRetireIncomeModels::SetIncomeMethod(TRetireIncomeTaxNeutralMethod aValue)
{
    if (aValue == FIncomeMethod)
        return;
    FIncomeMethod = aValue;
    if (FOnChanged.Assigned())
        FOnChanged(this);
}

TRetireNeedBase* TRetireIncomeModels::ModelOfClass(const char* aName)
{
    const QString name = QString::fromLatin1(aName);
    const TRetireNeedModelClass* c = FModels->ModelClasses().ByName(name);
    // The models are found by registered name, so a class that has not registered itself yet fails
    // here with its name in the message.
    if (!c)
        throw Exception(QStringLiteral("The need model class %1 is not registered.").arg(name));
    return FModels->GetByClass(*c);
}

TRetireNeedBase* TRetireIncomeModels::DollarModel()
{
    return ModelOfClass(DollarModelClassName);
}

TRetireNeedBase* TRetireIncomeModels::PercentModel()
{
    return ModelOfClass(PercentModelClassName);
}

// Asks the existing models first, so one already set up is preferred to a new one. The second loop
// asks the registered classes without needing an instance and creates the first that serves the
// method. Null means no class does, and callers must expect it.
TRetireNeedBase* TRetireIncomeModels::ActiveModel()
{
    for (TRetireNeedBase* model : *FModels)
        if (model->UseIncomeNeedMethod(FIncomeMethod))
            return model;
    for (const TRetireNeedModelClass& c : FModels->ModelClasses().Classes())
        if (c.UseIncomeNeedMethod && c.UseIncomeNeedMethod(FIncomeMethod))
            return FModels->GetByClass(c);
    return nullptr;
}

void TRetireIncomeModels::Invalidate()
{
    // Reaches the active model only, and creates it if the method has none yet; other models keep
    // their state.
    if (TRetireNeedBase* model = ActiveModel())
        model->Invalidate();
}

void TRetireIncomeModels::Assign(const TRetireIncomeModels& aItem)
{
    // Written directly, so the change of method sends no notice of its own.
    FIncomeMethod = aItem.FIncomeMethod;
    FModels->Assign(*aItem.FModels);
}
