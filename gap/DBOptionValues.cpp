/*
 * Values a pension at several retirement dates by moving the person's own retirement date,
 * recalculating the account and copying the results into one column per date. CalcDBOptionValues
 * drives this: DBOptionDates picks the dates, each pass of the loop fills a column, and a scope
 * guard puts the case back. TDBOptionRows then numbers rows and categories, and
 * GetDisplayValueByIdx turns its identifiers into text. Build has to run before RowHeader and
 * CategoryText, with the same list, because both use what it stored. Survivor options are matched
 * by position: names, column values and row identifiers share one index.
 */
#include "gap/DBOptionValues.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/RetirePersonBase.h"
#include "federal/FederalAccount.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DBEarlyRetire.h"
#include "plans/model/DBPlanPrinting.h"
#include "plans/model/DBRetireRules.h"
#include "plans/model/PensionPlan.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString Money(double aValue)
{
    return FormatCurrencyText(aValue, 0);
}

QString AgeText(double aYears)
{
    return YearsMonthsDescription(true, false, true, aYears);
}

// Compares the whole-day part, so a time of day on either side makes no difference.
bool SameDay(TDateTime a, TDateTime b)
{
    return std::trunc(a) == std::trunc(b);
}

// aMonths whole years from a month-end date, kept at the month's end.
TDateTime YearsFrom(TDateTime aDate, int aMonths)
{
    // The extra day turns a month end into the first of the next month, which IncMonth cannot
    // shorten. From 28 Feb 2023 with 12 months: 1 Mar 2023, 1 Mar 2024, then back to 29 Feb 2024;
    // stepping from the 28th directly would miss the leap day.
    return IncMonth(aDate + 1, aMonths) - 1;
}

}   // namespace

TSurvivorAnnuity* TSurvivorAnnuities::Add(double aMonthlyCost, double aMonthlyAnnuity)
{
    auto* item = new TSurvivorAnnuity;
    item->MonthlyCost = Currency(aMonthlyCost);
    item->MonthlyAnnuity = Currency(aMonthlyAnnuity);
    TObjectList::Add(item);
    return item;
}

// Identifiers that belong to no range, such as 14 to 99 or a negative one, fall through every test
// and give an empty string.
QString TRetirementAgeValues::GetDisplayValueByIdx(int aIdx) const
{
    switch (aIdx)
    {
    case dbovDate: return DateToStr(Date);
    case dbovAge: return AgeText(Age);
    case dbovYOS: return AgeText(YOS);
    case dbovFAS: return Money(FAS);
    case dbovPercentCrediting: return FormatTrimmedPercent(PercentCrediting, 4);
    case dbovPrePenalty: return Money(AnnualAnnuityPrePenalty.ToDouble());
    case dbovPenaltyDollar: return Money(PenaltyDollar.ToDouble());
    case dbovPenaltyPercent: return FormatTrimmedPercent(PenaltyPercent, 4);
    case dbovDelayedAge: return DelayedAge > 0 ? FormatTrimmedValue(DelayedAge, 2) : u"N/A"_s;
    case dbovAnnualAnnuity: return Money(AnnualAnnuity());
    // The planned column is what the changes are measured against, so it has no change of its own.
    case dbovAnnualChange: return IsCurrent ? u"N/A"_s : Money(AnnualAnnuityChange());
    case dbovMonthlyAnnuity: return Money(MonthlyAnnuity);
    case dbovMonthlyChange: return IsCurrent ? u"N/A"_s : Money(MonthlyAnnuityChange.ToDouble());
    case dbovPercentChange: return FormatTrimmedPercent(PercentageChange, 4);
    default: break;
    }
    // This range has to be tested before the survivor range, since an identifier of 50000 or more
    // also passes the test against 100.
    if (aIdx >= dbovComparisonBase)
    {
        const TPensionComparison* c = FComparisons.ByID(aIdx - dbovComparisonBase);
        return c ? c->Value() : u"N/A"_s;
    }
    if (aIdx >= dbovSurvivorBase)
    {
        // Undoes the 100 + 4k + f numbering: 106 gives 6 / 4 = 1 and 6 % 4 = 2, the monthly
        // annuity of the second survivor option.
        const int k = (aIdx - dbovSurvivorBase) / 4;
        if (k >= FSurvivorAnnuities.Count())
            return u"Not Available"_s;
        const TSurvivorAnnuity& s = *FSurvivorAnnuities[k];
        switch ((aIdx - dbovSurvivorBase) % 4)
        {
        case 0: return Money(s.AnnualAnnuity().ToDouble());
        case 1: return Money(s.AnnualCost().ToDouble());
        case 2: return Money(s.MonthlyAnnuity.ToDouble());
        default: return Money(s.MonthlyCost.ToDouble());
        }
    }
    return QString();
}

void TRetirementAgeValuesList::Clear()
{
    TObjectList::Clear();
    OptionNames.clear();
    PrimaryOptionName.clear();
    FComparisons.Clear();
}

TRetirementAgeValues* TRetirementAgeValuesList::Add(bool aIsCurrent)
{
    auto* item = new TRetirementAgeValues(aIsCurrent);
    TObjectList::Add(item);
    return item;
}

TRetirementAgeValues* TRetirementAgeValuesList::Add(bool aIsCurrent, TDateTime aDate, double aAge, double aDelayedAge,
                                                    double aYOS, double aFAS, Currency aPrePenaltyValue,
                                                    Currency aPenaltyDollar, double aPenaltyPercent,
                                                    double aPercentageChange, Currency aMonthlyValue,
                                                    Currency aMonthlyChange, double aPercentCrediting)
{
    TRetirementAgeValues* item = Add(aIsCurrent);
    item->Date = aDate;
    item->Age = aAge;
    item->DelayedAge = aDelayedAge;
    item->YOS = aYOS;
    item->FAS = aFAS;
    item->AnnualAnnuityPrePenalty = aPrePenaltyValue;
    item->PenaltyDollar = aPenaltyDollar;
    item->PenaltyPercent = aPenaltyPercent;
    item->PercentageChange = aPercentageChange;
    item->MonthlyAnnuity = aMonthlyValue.ToDouble();
    item->MonthlyAnnuityChange = aMonthlyChange;
    item->PercentCrediting = aPercentCrediting;
    return item;
}

int TRetirementAgeValuesList::CurrentColumnIdx() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->IsCurrent)
            return i;
    return -1;
}

// An empty list gives false. CalcDBOptionValues asks this after its loop to decide whether the
// penalty rows are worth showing.
bool TRetirementAgeValuesList::PenaltyOccurs() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->PenaltyDollar > Currency())
            return true;
    return false;
}

TDBAccount* PersonDBAccount(TRetirePersonBase* aPerson)
{
    // The cast of a null pointer is null too, so a null person is answered like one of another
    // type.
    auto* person = dynamic_cast<TRetirePerson*>(aPerson);
    if (!person)
        return nullptr;
    TDBAccount* act = person->DBAct();
    return act && act->HasDBPlan() ? act : nullptr;
}

// The order of insertion is the order of importance: key dates, the planned date, then one year
// before and one after in turn, moving outwards. Cutting the list at nine therefore drops the most
// distant years. The default choice gives at most 2 + 1 + 6 = 9 dates.
TDBOptionDates DBOptionDates(TDateTime aEarly, TDateTime aNormal, TDateTime aPlanned, TDateTime aToday,
                             const TDBOptionDatesChoice& aChoice)
{
    TDBOptionDates r;
    std::vector<TDateTime> list;
    auto put = [&list](TDateTime d) { list.push_back(std::trunc(d)); };
    const TDateTime monthEnd = std::trunc(LastDayOfMonthDate(aToday));
    TDateTime d = std::trunc(aEarly);
    TDateTime e = std::trunc(aNormal);
    if (d > 0)
    {
        // A date already past is replaced by the current month's end and its flag stays false.
        // With today 10 May 2024, an early date of 31 Mar 2020 becomes 31 May 2024, while 31 May
        // 2024 itself still counts as to come.
        if (d < monthEnd)
            d = monthEnd;
        else
            r.EarlyToCome = true;
        if (aChoice.ShowKeyYears)
            put(d);
    }
    else
        d = e;
    // The same move for the normal date. A normal date of 0 is also below the month end, so it
    // becomes the month end and is not marked as to come.
    if (monthEnd > e)
        e = monthEnd;
    else
        r.NormalToCome = true;
    if (aChoice.ShowKeyYears)
        put(e);
    const TDateTime planned = std::trunc(aPlanned);
    put(planned);
    // Negative counts become 0, and the upper bound limits the loop below.
    const int before = std::clamp(aChoice.YearsBefore, 0, MaxDBOptionYears);
    const int after = std::clamp(aChoice.YearsAfter, 0, MaxDBOptionYears);
    for (int l = 1; l <= std::max(before, after); ++l)
    {
        if (l <= before)
        {
            // Years before the planned date are kept while they fall after d; a date equal to d is
            // left out as well.
            const TDateTime b = YearsFrom(planned, -12 * l);
            if (b > d)
                put(b);
        }
        if (l <= after)
            put(YearsFrom(planned, 12 * l));
        // Checked once per year, after up to two insertions, so the list can reach ten. With no
        // early date it grows 2, 4, 6, 8, 10, and the trim below removes the fourth year after.
        // The planned date is third at the latest and cannot be cut.
        if (list.size() >= 9)
            break;
    }
    while (list.size() > 9)
        list.pop_back();
    // std::unique removes neighbours only, so the sort must come first. Equality is exact because
    // every entry was truncated on insertion. Duplicates go after the cut to nine, so fewer than
    // nine dates may remain.
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
    r.Dates = std::move(list);
    r.Early = d;
    r.Normal = e;
    return r;
}

// The tests run in order of precedence: a planned date that is also the normal date is captioned
// as planned, and CalcDBOptionValues adds a footnote to tell the rest.
QString DBOptionColumnCaption(TDateTime aDate, const TDBOptionDates& aDates, TDateTime aPlanned)
{
    if (SameDay(aDate, aPlanned))
        return u"Planned Retirement"_s;
    // Without the flag the date is merely the current month's end, so it gets a caption by
    // distance instead.
    if (SameDay(aDate, aDates.Normal) && aDates.NormalToCome)
        return u"Normal"_s;
    if (SameDay(aDate, aDates.Early) && aDates.EarlyToCome)
        return u"Earliest"_s;
    int y1, m1, d1, y2, m2, d2;
    DecodeDate(aDate, y1, m1, d1);
    DecodeDate(aPlanned, y2, m2, d2);
    // Counts calendar months and ignores days. June 2027 against December 2028 is 24330 - 24348 =
    // -18, which reads as 1 year 6 months before; a difference of 0 would take the "After"
    // wording.
    const int months = (y1 * 12 + m1) - (y2 * 12 + m2);
    return YearsMonthsText(std::abs(months)) + (months < 0 ? u" Before"_s : u" After"_s);
}

std::vector<double> DBOptionDelayedAges(const std::vector<double>& aAges, double aDelayedAge)
{
    std::vector<double> r;
    double shown = aDelayedAge;
    for (double age : aAges)
    {
        // Once zeroed, the value stays zero for the remaining columns, which is why the ages must
        // ascend. Ages 60, 62 and 63 with a delayed age of 62 give 62, 0, 0.
        if (shown > 0 && age >= shown)
            shown = 0;
        r.push_back(shown);
    }
    return r;
}

void CalcDBOptionValues(TRetirePersonBase* aPerson, const TDBOptionDatesChoice& aChoice,
                        TRetirementAgeValuesList& aList, TDBOptionValuesOutcome& aOutcome)
{
    // Both results are reset before the first return, so a person without a plan or without
    // options gets an empty list and HasDBPlan false, not the previous person's values.
    aList.Clear();
    aOutcome = TDBOptionValuesOutcome();
    TDBAccount* act = PersonDBAccount(aPerson);
    if (!act || act->Options().Count() == 0)
        return;
    aOutcome.HasDBPlan = true;
    aOutcome.Account = act;

    TDBActBaseOption* primary = act->Options()[0];
    // Read while the case is still as the user left it, before the deferred election is dropped
    // and option 0 made active. The percentages are measured against this value, the dollar
    // changes against p1.
    const double p0 = primary->MonthlyValue().ToDouble();
    const int activeIdx = act->ActiveOptionIdx();
    const TDateTime planned = std::trunc(aPerson->RetireDate());
    TDBActDeferredRetireData& deferred = act->DeferredRetire().Data();
    const TDBDeferredRetireElection election = deferred.Election();
    // Whatever happens below, the case is left as planned.
    auto restore = qScopeGuard([&] {
        deferred.SetElection(election);
        aPerson->SetRetireDate(planned);
        act->SetActiveOptionIdx(activeIdx);
        act->Invalidate();
        aPerson->Update();
    });
    deferred.SetElection(dbdreNone);

    const bool earlyAllowed = act->DBPlan().EarlyRetire().Allowed;
    // 0 means that there is no such date, and DBOptionDates relies on this to leave out the early
    // column.
    TDateTime early = 0;
    TDateTime normal = 0;
    auto* fed = dynamic_cast<TFederalAccount*>(act);
    if (fed)
    {
        if (fed->HasEarlyRetireOption())
            early = fed->GetEarlyRetireDate();
        normal = fed->GetEarliestUnreducedDate();
    }
    else
    {
        int age = 0;
        if (earlyAllowed)
            act->CalcEarliestRetire(dbracmWithPenalty, early, age);
        act->CalcEarliestRetire(dbracmNormalRetire, normal, age);
        // The test keeps a missing date at 0; taking its month end would turn it into a real date.
        // Federal dates are passed on as the account returns them.
        if (early > 0)
            early = LastDayOfMonthDate(early);
        if (normal > 0)
            normal = LastDayOfMonthDate(normal);
    }
    const TDBOptionDates dates = DBOptionDates(early, normal, planned, Date(), aChoice);

    aList.PrimaryOptionName = primary->Name();
    const TDBActBaseOptions& options = act->Options();
    const int visible = options.VisibleCount();
    // Starts at 1, leaving out the first visible option. Name j and survivor annuity j of each
    // column both come from visible option j + 1, so this loop and the one filling the columns
    // must stay alike.
    for (int k = 1; k < visible; ++k)
        aList.OptionNames << options.VisibleOptions(k)->Name();
    // The columns are computed with the first option active; the guard brings back the elected
    // one.
    act->SetActiveOptionIdx(0);
    const Currency p1 = primary->MonthlyValue();

    double delayedAge = 0;
    if (fed)
    {
        // Decided once, at the planned date. With an unreduced age of 60, planning to retire at 58
        // starts the columns with 60, while planning for 61 leaves the row out and 0 in every
        // column.
        const double a = fed->GetEarliestUnreducedAge();
        aOutcome.ShowDelayedAge = aPerson->RetireAgeDbl() < a;
        delayedAge = aOutcome.ShowDelayedAge ? a : 0;
    }
    // Taken while the planned date is still set. The list's copy supplies titles and categories
    // for the rows; the values shown come from each column's own copy.
    if (aChoice.ShowComparisons)
        aList.Comparisons().Assign(act->Comparisons());

    // The dates ascend, which the delayed age carried from one pass to the next depends on. The
    // planned date is among them exactly once, so one column is marked current.
    for (TDateTime d : dates.Dates)
    {
        const bool isPlanned = SameDay(d, planned);
        if (isPlanned)
        {
            if (SameDay(dates.Normal, planned) && dates.NormalToCome)
                aOutcome.Footnotes
                    << u"The Planned Retirement date is the same date as the earliest retirement date without a penalty."_s;
            else if (SameDay(dates.Early, planned) && dates.EarlyToCome)
                aOutcome.Footnotes
                    << u"The Planned Retirement date is the same date as the earliest retirement date with a penalty."_s;
        }
        // The new date and the invalidation must precede every read below, or the column would
        // repeat the values of the previous date.
        aPerson->SetRetireDate(d);
        act->Invalidate();
        const Currency monthly = primary->MonthlyValue();
        const Currency change = monthly - p1;
        // In percent, not as a fraction: 2200 against 2000 gives 10. A base of 0 gives 0 instead
        // of a division by zero.
        const double percent = p0 > 0 ? (monthly.ToDouble() / p0 - 1) * 100 : 0;
        const double age = aPerson->RetireAgeDbl();
        // Passing one age at a time and feeding the result back keeps the rule that 0 stays 0
        // across columns.
        delayedAge = DBOptionDelayedAges({age}, delayedAge).front();
        TDBEarlyRetire& penalty = act->EarlyRetire();
        TRetirementAgeValues* column =
            aList.Add(isPlanned, d, age, delayedAge, aPerson->GetRetireYOS(), act->FAS().ToDouble(),
                      act->PrePenaltyValue(), penalty.PenaltyValue(), penalty.PenaltyPercent(), percent, monthly, change,
                      act->CreditingValue());
        column->Caption = DBOptionColumnCaption(d, dates, planned);
        if (aChoice.ShowComparisons)
            column->Comparisons().Assign(act->Comparisons());
        for (int k = 1; k < visible; ++k)
        {
            TDBActBaseOption* o = options.VisibleOptions(k);
            column->SurvivorAnnuities().Add(o->MonthlyCost().ToDouble(), o->MonthlyValue().ToDouble());
        }
    }
    // Has to follow the loop, because PenaltyOccurs looks through the finished columns.
    aOutcome.ShowPenalties = earlyAllowed && (!aChoice.PenaltyOnlyIfValue || aList.PenaltyOccurs());
}

// Category numbers run on without gaps: 0 for the calculations, then the comparison categories,
// the primary option, and one per survivor option. With two comparison categories the primary
// option is 3 and the first survivor option 4. CategoryText undoes this numbering, so the two must
// change together.
void TDBOptionRows::Build(const TRetirementAgeValuesList& aData, TDBAccount* aAct)
{
    FRows.clear();
    auto add = [this](int aID, int aCategory) { FRows.push_back({aID, aCategory}); };
    if (ShowDate)
        add(dbovDate, 0);
    add(dbovAge, 0);
    add(dbovYOS, 0);
    if (ShowCalcValues)
    {
        add(dbovFAS, 0);
        add(dbovPercentCrediting, 0);
        if (ShowPenalties)
        {
            add(dbovPrePenalty, 0);
            if (ShowPenaltyDollar)
                add(dbovPenaltyDollar, 0);
            if (ShowPenaltyPercent)
                add(dbovPenaltyPercent, 0);
        }
    }
    if (ShowDelayedAge)
        add(dbovDelayedAge, 0);
    FComparisonCategories = 0;
    int c = 1;
    const TPensionComparisons& comparisons = aData.Comparisons();
    if (ShowPensionComparisons && comparisons.Count() > 0)
    {
        QString category;
        for (int i = 0; i < comparisons.Count(); ++i)
        {
            const TPensionComparison* item = comparisons[i];
            // A category starts wherever the name differs from the previous item's, ignoring case,
            // so comparisons share one only when they are adjacent. The test for i == 0 opens the
            // first category even if its name is empty.
            if (i == 0 || item->Category().compare(category, Qt::CaseInsensitive) != 0)
                ++FComparisonCategories;
            category = item->Category();
            add(dbovComparisonBase + item->ID(), FComparisonCategories);
        }
        c = FComparisonCategories + 1;
    }
    // Testing for the opposite mode lets the combined mode pass both this condition and the next.
    if (DisplayValues != dbpgdMonthly)
    {
        add(dbovAnnualAnnuity, c);
        add(dbovAnnualChange, c);
    }
    if (DisplayValues != dbpgdAnnual)
    {
        add(dbovMonthlyAnnuity, c);
        add(dbovMonthlyChange, c);
    }
    add(dbovPercentChange, c);
    if (ShowAltOptions)
        for (int k = 0; k < aData.OptionNames.size(); ++k)
        {
            // Four identifiers are reserved per option even when half are skipped: the second
            // option in monthly mode adds 106 and 107, not 104 and 105.
            const int base = dbovSurvivorBase + 4 * k;
            if (DisplayValues != dbpgdMonthly)
            {
                add(base, c + 1 + k);
                add(base + 1, c + 1 + k);
            }
            if (DisplayValues != dbpgdAnnual)
            {
                add(base + 2, c + 1 + k);
                add(base + 3, c + 1 + k);
            }
        }
    // The position of each caption is its identifier, 0 to 13, because RowHeader indexes the list
    // directly.
    FHeaders = {u"Date"_s,
                u"Age"_s,
                u"Years of Service"_s,
                u"Final Average Salary"_s,
                u"Percent Crediting"_s,
                u"Pre-Penalty Value"_s,
                u"Early Retirement Penalty ($)"_s,
                u"Early Retirement Penalty (%)"_s,
                u"Delayed Start Age"_s,
                u"Initial Annual Annuity"_s,
                u"Annual Change"_s,
                u"Initial Monthly Annuity"_s,
                u"Monthly Change"_s,
                u"Percent Change"_s};
    if (aAct && aAct->DBPlanOrNull())
    {
        const TDBTerms& terms = aAct->DBPlan().Terms();
        FHeaders[dbovFAS] = terms.Term(dbptFAS);
        FHeaders[dbovPercentCrediting] = terms.Term(dbptPercentCrediting);
    }
}

// Before Build the header list is empty, so even the fixed identifiers end in the "Unknown" text.
// An absent comparison ends there too.
QString TDBOptionRows::RowHeader(int aItemID, const TRetirementAgeValuesList& aData) const
{
    if (aItemID >= 0 && aItemID < FHeaders.size())
        return FHeaders[aItemID];
    if (aItemID >= dbovComparisonBase)
    {
        const TPensionComparison* c = aData.Comparisons().ByID(aItemID - dbovComparisonBase);
        if (c)
            return c->Title();
    }
    else if (aItemID >= dbovSurvivorBase)
    {
        // In the order of the identifier's last part: 107 gives 7 % 4 = 3, the monthly cost. The
        // option's name is not included, as the category carries it.
        static const char16_t* const captions[] = {u"Initial Annual Annuity", u"Initial Annual Cost",
                                                   u"Initial Monthly Annuity", u"Initial Monthly Cost"};
        return QString::fromUtf16(captions[(aItemID - dbovSurvivorBase) % 4]);
    }
    return u"Unknown row header: "_s + QString::number(aItemID);
}

QString TDBOptionRows::CategoryText(int aCategory, const TRetirementAgeValuesList& aData) const
{
    if (aCategory == 0)
        return u"Calculations"_s;
    if (aCategory >= 1 && aCategory <= FComparisonCategories)
        return aData.Comparisons().GetCategoryName(aCategory - 1);
    const int primary = FComparisonCategories + 1;
    if (aCategory == primary)
        return aData.PrimaryOptionName;
    // With two comparison categories primary is 3, so category 5 gives k = 1, the second survivor
    // option.
    const int k = aCategory - primary - 1;
    if (k >= 0 && k < aData.OptionNames.size())
        return aData.OptionNames[k];
    return u"Unknown Values: "_s + QString::number(aCategory);
}
