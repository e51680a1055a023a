/*
 * Keeps lists of integers, doubles and dates, and derives period-end schedules from the dates.
 * Single changes finish in SortIfDue, while bulk loads open a TBatch so that sorting waits until
 * its destructor calls EndUpdate. Bulk assignment copies its source, clears the list and feeds the
 * values through Add, where the duplicates rule is applied. GenerateDateList builds a second date
 * list as a 1900 template and walks it with NextDate, which carries the template's months and days
 * into the wanted year. Those walks stop at the first entry that fits, so they count on ascending
 * dates.
 */
#include "core/TypedLists.h"

#include "core/DateRoutines.h"
#include "core/NumberRoutines.h"
#include "core/types/Currency.h"
#include "core/types/Exception.h"
#include "core/types/SysUtils.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace
{

[[noreturn]] void RaiseIndex(int aIdx)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(aIdx));
}

// A strict weak order even for NaN (NaN sorts last), so that sorting a
// list with a stray NaN stays well defined.
bool LessValue(double a, double b)
{
    // Without the two NaN tests, NaN would count as equal to every number, which breaks the
    // ordering std::sort requires. Two NaNs compare as equal here.
    if (std::isnan(a))
        return false;
    if (std::isnan(b))
        return true;
    return a < b;
}

// Splits comma text the way string lists read it: blanks and control
// characters around items are skipped, commas and blanks end an unquoted
// item, double quotes group (a doubled quote stands for one), and a comma
// at the very end adds an empty item.
QStringList SplitCommaText(const QString& aText)
{
    QStringList r;
    const int n = aText.size();
    // The bound is tested inside, so the loops below can advance p to the end of the text without
    // a check of their own.
    auto isBlank = [&](int i) { return i < n && aText[i].unicode() >= 1 && aText[i].unicode() <= ' '; };
    int p = 0;
    while (isBlank(p))
        ++p;
    while (p < n)
    {
        QString s;
        if (aText[p] == QLatin1Char('"'))
        {
            ++p;
            while (p < n)
            {
                if (aText[p] == QLatin1Char('"'))
                {
                    // Only a quote that is not doubled ends the item: "a""b" yields a"b. When no
                    // closing quote follows, the item runs to the end of the text.
                    if (p + 1 < n && aText[p + 1] == QLatin1Char('"'))
                    {
                        s += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                s += aText[p++];
            }
        }
        else
        {
            int start = p;
            while (p < n && aText[p].unicode() > ' ' && aText[p] != QLatin1Char(','))
                ++p;
            s = aText.mid(start, p - start);
        }
        r << s;
        while (isBlank(p))
            ++p;
        if (p < n && aText[p] == QLatin1Char(','))
        {
            // "1,2," yields 1, 2 and an empty item. The main loop would stop at the end of the
            // text without adding that last one.
            if (p + 1 == n)
                r << QString();
            // Steps over one comma only, so the second comma in "1,,2" starts an unquoted item of
            // length 0 and the result is 1, empty, 2.
            do
                ++p;
            while (isBlank(p));
        }
    }
    return r;
}

// True when aFormat is literal text (with "%%") around exactly one
// conversion of a floating value: %[flags][width][.precision] then one of
// f F e E g G. Width and precision have at most two digits, so that a
// format cannot ask for an enormous text.
bool IsSingleFloatFormat(const QString& aFormat)
{
    // The accepted text goes to QString::asprintf with a single double, so a second conversion, or
    // one of another type, would read an argument that was never passed. "%.4f" passes; "%d", "%f
    // %f" and "100%%" do not.
    int conversions = 0;
    const int n = aFormat.size();
    for (int i = 0; i < n; ++i)
    {
        if (aFormat[i] != QLatin1Char('%'))
            continue;
        ++i;
        if (i < n && aFormat[i] == QLatin1Char('%'))
            continue;
        while (i < n && QStringLiteral("-+ #0").contains(aFormat[i]))
            ++i;
        int digits = 0;
        // isDigit also accepts digits of other scripts, which printf formats do not know; the test
        // below 128 leaves only 0 to 9.
        while (i < n && aFormat[i].isDigit() && aFormat[i].unicode() < 128)
            ++i, ++digits;
        if (digits > 2)
            return false;
        if (i < n && aFormat[i] == QLatin1Char('.'))
        {
            ++i;
            digits = 0;
            while (i < n && aFormat[i].isDigit() && aFormat[i].unicode() < 128)
                ++i, ++digits;
            if (digits > 2)
                return false;
        }
        // Also turns away "*" and length modifiers, as well as a lone "%" at the end of the text.
        if (i >= n || !QStringLiteral("fFeEgG").contains(aFormat[i]))
            return false;
        ++conversions;
    }
    return conversions == 1;
}

// The earliest and latest day numbers that decode to a calendar date
// (1 January 0001 and 31 December 9999).
constexpr double MinDateValue = -693593.0;
constexpr double MaxDateValue = 2958465.0;

// The limits lie one day outside the constants so that a time of day on the first or last date
// still passes: 2958465.75 is accepted, 2958466 is not. NaN needs the isfinite test because both
// comparisons are false for it.
void CheckDateValue(TDateTime aValue)
{
    if (!std::isfinite(aValue) || aValue <= MinDateValue - 1 || aValue >= MaxDateValue + 1)
        throw EConvertError(QStringLiteral("Invalid date value (%1)").arg(aValue));
}

// Whole days between two dates, fraction dropped.
int WholeDays(TDateTime aFrom, TDateTime aTo) { return static_cast<int>(std::trunc(aTo - aFrom)); }

} // namespace

// ---------------------------------------------------------------------------
// TSortableList

void TSortableList::SetSorted(bool aValue)
{
    // Switching the flag on sorts at once, or at the end of the batch if one is open. Switching it
    // off leaves the items in their present order.
    FSorted = aValue;
    SortIfDue();
}

void TSortableList::EndUpdate()
{
    --FHoldSort;
    if (FHoldSort < 1)
    {
        // Brings the count back from -1 after an unmatched call. A negative count would fail the
        // test for 0 in SortIfDue, and the next BeginUpdate would only reach 0 and hold nothing
        // back.
        FHoldSort = 0;
        if (FSorted)
            Sort();
    }
}

void TSortableList::SortIfDue()
{
    if (FSorted && FHoldSort == 0)
        Sort();
}

// ---------------------------------------------------------------------------
// TIntegerList

TIntegerList::TIntegerList(bool aSorted) : TSortableList(aSorted) {}

void TIntegerList::CheckIndex(int aIdx) const
{
    // Has to come before the cast to size_t in the callers, which would turn -1 into a huge
    // position.
    if (aIdx < 0 || aIdx >= Count())
        RaiseIndex(aIdx);
}

int TIntegerList::Items(int aIdx) const
{
    CheckIndex(aIdx);
    return FItems[static_cast<std::size_t>(aIdx)];
}

// Replaces the value without a duplicate test, even when duplicates are refused. In a sorted list
// the new value may end up at another position.
void TIntegerList::SetItems(int aIdx, int aValue)
{
    CheckIndex(aIdx);
    FItems[static_cast<std::size_t>(aIdx)] = aValue;
    SortIfDue();
}

int TIntegerList::Add(int AItem)
{
    if (!FAllowDuplicates)
    {
        int i = IndexOf(AItem);
        if (i >= 0)
            return i;
    }
    FItems.push_back(AItem);
    // Taken before the sort: adding 1 to a sorted list of 5 and 9 returns 2, although 1 then
    // stands at position 0.
    int pos = Count() - 1;
    SortIfDue();
    return pos;
}

long long TIntegerList::AddItemValues(int aStartIdx, int aEndIdx) const
{
    long long sum = 0;
    // Both ends are included and clamped to the list: with 3, 17, 42 the range -5 to 1 gives 20.
    // An empty list has the upper bound -1, so the loop does not run.
    for (int i = std::max(0, aStartIdx); i <= std::min(Count() - 1, aEndIdx); ++i)
        sum += FItems[static_cast<std::size_t>(i)];
    return sum;
}

void TIntegerList::Assign(const TIntegerList& aList)
{
    AssignFromArray(aList.FItems);   // copies first, so assigning a list to itself is safe
}

void TIntegerList::AssignFromArray(const TIntegerArray& aArray)
{
    // Assign passes in a list's own FItems, which Clear would empty before it was read if source
    // and target are the same list.
    const TIntegerArray values = aArray;
    Clear();
    TBatch batch(*this);
    for (int v : values)
        Add(v);
}

void TIntegerList::Insert(int aIdx, int aValue)
{
    if (aIdx < 0 || aIdx > Count())
        RaiseIndex(aIdx);
    FItems.insert(FItems.begin() + aIdx, aValue);
    SortIfDue();
}

// Needs no SortIfDue, since removing an item cannot disturb the order of the rest.
void TIntegerList::Delete(int aIdx)
{
    CheckIndex(aIdx);
    FItems.erase(FItems.begin() + aIdx);
}

// Searches linearly because the list may be unsorted, and even a sorted one can be out of order
// while a batch is open.
int TIntegerList::IndexOf(int aValue) const
{
    auto it = std::find(FItems.begin(), FItems.end(), aValue);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void TIntegerList::Sort() { std::sort(FItems.begin(), FItems.end()); }

int TIntegerList::Min() const
{
    return FItems.empty() ? 0 : *std::min_element(FItems.begin(), FItems.end());
}

int TIntegerList::Max() const
{
    return FItems.empty() ? 0 : *std::max_element(FItems.begin(), FItems.end());
}

QString TIntegerList::CommaText() const
{
    QStringList parts;
    parts.reserve(Count());
    for (int v : FItems)
        parts << QString::number(v);
    return parts.join(QStringLiteral(", "));
}

void TIntegerList::SetCommaText(const QString& aValue)
{
    // The marker of a piece that cannot be read as a whole number.
    constexpr int Unreadable = -999999999;
    Clear();
    // CommaText puts a blank after each comma, so reading its output back relies on StrToIntDef
    // accepting a leading blank. No batch is opened here, so a sorted list is re-sorted after each
    // value unless the caller holds one open.
    for (const QString& piece : aValue.split(QLatin1Char(',')))
    {
        if (piece.isEmpty())
            continue;
        int v = StrToIntDef(piece, Unreadable);
        if (v != Unreadable)
            Add(v);
    }
}

void TIntegerList::SetAllowDuplicates(bool aValue)
{
    FAllowDuplicates = aValue;
    if (aValue)
        return;
    // Collecting first occurrences in their old order turns 5, 3, 5, 7, 3 into 5, 3, 7. A sorted
    // list stays sorted, so no new sort is needed.
    TIntegerArray kept;
    kept.reserve(FItems.size());
    for (int v : FItems)
        if (std::find(kept.begin(), kept.end(), v) == kept.end())
            kept.push_back(v);
    FItems.swap(kept);
}

bool IntegerArraysDiffer(const TIntegerArray& a, const TIntegerArray& b)
{
    if (a.size() != b.size())
        return true;
    // Sorting copies leaves the callers' arrays untouched and still counts repeats: {3, 1} equals
    // {1, 3}, but {1, 1, 2} differs from {1, 2, 2}.
    TIntegerArray x = a, y = b;
    std::sort(x.begin(), x.end());
    std::sort(y.begin(), y.end());
    return x != y;
}

// ---------------------------------------------------------------------------
// TDoubleList

TDoubleList::TDoubleList(bool aSorted) : TSortableList(aSorted) {}

int TDoubleList::Add(std::unique_ptr<TDoubleClass> aValue)
{
    if (!aValue)
        throw EListError(QStringLiteral("Cannot add an empty item to a value list"));
    if (FDuplicates != dupAccept)
    {
        // Compares exactly, without a tolerance. NaN equals nothing, so it is appended under any
        // policy.
        int i = IndexOf(aValue->Value());
        if (i >= 0)
        {
            if (FDuplicates == dupError)
                throw EListError(QString::asprintf("Value already exists in list (%.2f)", aValue->Value()));
            return i;   // aValue is freed here
        }
    }
    int pos = FItems.Add(std::move(aValue));
    SortIfDue();
    return pos;
}

int TDoubleList::Add(double aValue) { return Add(std::make_unique<TDoubleClass>(aValue)); }

// Appends to what is already there and opens no batch; a sorted list is sorted after each value
// unless the caller holds a batch open.
void TDoubleList::Add(const std::vector<double>& aValues)
{
    for (double v : aValues)
        Add(v);
}

TDoubleClass* TDoubleList::Add()
{
    // With duplicates ignored, the 0 already present stands for the new one.
    if (FDuplicates == dupIgnore)
    {
        // Looked up before an item is made, because Add would free the new item on a match and
        // leave p dangling. Changing the value through the returned pointer does not re-sort the
        // list.
        int i = IndexOf(0.0);
        if (i >= 0)
            return FItems.Items(i);
    }
    auto item = std::make_unique<TDoubleClass>(0.0);
    TDoubleClass* p = item.get();
    Add(std::move(item));
    return p;
}

int TDoubleList::IndexOf(double aValue, double aTolerance) const
{
    for (int i = 0; i < Count(); ++i)
    {
        double v = FItems.Items(i)->Value();
        // Takes the first match, not the nearest: in 2.5, 2.0 a search for 2.0 with tolerance 0.5
        // returns 0. The tolerance itself still counts as a match.
        if (aTolerance > 0 ? std::fabs(v - aValue) <= aTolerance : v == aValue)
            return i;
    }
    return -1;
}

bool TDoubleList::Find(double aValue, int& aIndex) const
{
    aIndex = IndexOf(aValue);
    return aIndex >= 0;
}

void TDoubleList::Insert(int aIdx, double aValue)
{
    auto item = std::make_unique<TDoubleClass>(aValue);
    // The unique_ptr keeps the item until Insert has returned, so an exception there frees it.
    // Releasing afterwards leaves the list as sole owner. The duplicates policy is not consulted.
    FItems.Insert(aIdx, item.get());
    item.release();
    SortIfDue();
}

// Takes over the values only; the target keeps its own sorted flag and duplicates policy, and that
// policy decides which values are added.
void TDoubleList::Assign(const TDoubleList& aArray)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(aArray.Count()));
    for (const TDoubleClass* d : aArray)
        values.push_back(d->Value());
    AssignFromArray(values);
}

void TDoubleList::Assign(const TIntegerList& aArray)
{
    std::vector<double> values(aArray.begin(), aArray.end());
    AssignFromArray(values);
}

// With dupError a repeated value raises partway, leaving the list with the values added up to
// then; the old contents are already gone.
void TDoubleList::AssignFromArray(const std::vector<double>& aArray)
{
    const std::vector<double> values = aArray;
    Clear();
    TBatch batch(*this);
    for (double v : values)
        Add(v);
}

void TDoubleList::Sort()
{
    FItems.Sort([](const TDoubleClass& a, const TDoubleClass& b) { return LessValue(a.Value(), b.Value()); });
}

double TDoubleList::Sum() const
{
    double sum = 0.0;
    for (const TDoubleClass* d : FItems)
        sum += d->Value();
    return sum;
}

QString TDoubleList::GetCommaText(const QString& aFormat) const
{
    QByteArray format;
    if (!aFormat.isEmpty())
    {
        if (!IsSingleFloatFormat(aFormat))
            throw EConvertError(QStringLiteral("Format '%1' invalid or incompatible with argument").arg(aFormat));
        // asprintf expects its format in UTF-8, so literal text around the conversion survives.
        // "%.2f" writes 1.5 and 2 as "1.50,2.00".
        format = aFormat.toUtf8();
    }
    QStringList parts;
    parts.reserve(Count());
    for (const TDoubleClass* d : FItems)
        parts << (format.isEmpty() ? FormatTrimmedValue(d->Value(), 4)
                                   : QString::asprintf(format.constData(), d->Value()));
    return parts.join(QLatin1Char(','));
}

QString TDoubleList::TrimmedCommaText(int aDecimalCount) const
{
    const int decimals = std::clamp(aDecimalCount, 0, 20);
    QStringList parts;
    parts.reserve(Count());
    for (const TDoubleClass* d : FItems)
        parts << FormatTrimmedValue(d->Value(), decimals);
    return parts.join(QLatin1Char(','));
}

// Unlike the integer list, an empty item as in "1,,2" is not skipped but handed to StrToFloat.
void TDoubleList::SetCommaText(const QString& aValue)
{
    Clear();
    for (const QString& item : SplitCommaText(aValue))
        Add(StrToFloat(item));
}

// ---------------------------------------------------------------------------
// TDateTimeClass

TDateTimeClass::TDateTimeClass(TDateTime aValue)
{
    // Going through SetDate means an object with an undecodable date is never constructed.
    SetDate(aValue);
    FDays1 = 0;
}

void TDateTimeClass::SetDate(TDateTime aValue)
{
    // Checked before any field is assigned, so a rejected value leaves the old date and its
    // decoded parts in place.
    CheckDateValue(aValue);
    FDate = aValue;
    DecodeDate(aValue, FYear, FMonth, FDay);
    FLeapYear = IsLeapYear(FYear);
}

// Builds the date from the decoded parts alone, so a time of day in FDate is not carried over.
TDateTime TDateTimeClass::DateForYear(Word aYear) const
{
    int day = FDay;
    if (FMonth == 2 && day == 29 && !IsLeapYear(aYear))
        day = 28;
    return EncodeDate(aYear, FMonth, day);
}

// ---------------------------------------------------------------------------
// TDateTimeList

TDateTimeList::TDateTimeList(bool aSorted) : TSortableList(aSorted) {}

int TDateTimeList::Add(std::unique_ptr<TDateTimeClass> aValue)
{
    if (!aValue)
        throw EListError(QStringLiteral("Cannot add an empty item to a date list"));
    if (FDuplicates != dupAccept)
    {
        int i = IndexOf(aValue->Date());
        if (i >= 0)
        {
            if (FDuplicates == dupError)
                throw EListError(QStringLiteral("Value already exists in list (%1)").arg(DateToStr(aValue->Date())));
            return i;
        }
    }
    // Must run before the move, while aValue still holds the item. The last entry in list order is
    // the reference: 131 added after 100 gets 31, and an earlier date gets a negative count. Later
    // sorting does not recompute it.
    aValue->SetDays(Count() > 0 ? WholeDays(FItems.Last()->Date(), aValue->Date()) : 0);
    int pos = FItems.Add(std::move(aValue));
    SortIfDue();
    return pos;
}

int TDateTimeList::Add(TDateTime aValue) { return Add(std::make_unique<TDateTimeClass>(aValue)); }

int TDateTimeList::IndexOf(TDateTime aValue, TDateTime aTolerance) const
{
    for (int i = 0; i < Count(); ++i)
    {
        TDateTime d = FItems.Items(i)->Date();
        // Dates carry the time of day as a fraction, so without a tolerance two times on the same
        // day do not match.
        if (aTolerance > 0 ? (d >= aValue - aTolerance && d <= aValue + aTolerance) : d == aValue)
            return i;
    }
    return -1;
}

bool TDateTimeList::Find(TDateTime aValue, int& aIndex) const
{
    aIndex = IndexOf(aValue);
    return aIndex >= 0;
}

// The new entry keeps Days at 0, and the Days of the entry after it is not adjusted.
void TDateTimeList::Insert(int aIdx, TDateTime aValue)
{
    auto item = std::make_unique<TDateTimeClass>(aValue);
    FItems.Insert(aIdx, item.get());
    item.release();
    SortIfDue();
}

void TDateTimeList::Clear()
{
    FItems.Clear();
    FGenericYear = false;
}

void TDateTimeList::Assign(const TDateTimeList& aArray)
{
    std::vector<TDateTime> dates;
    dates.reserve(static_cast<std::size_t>(aArray.Count()));
    for (const TDateTimeClass* d : aArray)
        dates.push_back(d->Date());
    // Read into locals before Clear, which resets FGenericYear and would wipe the source when a
    // list is assigned to itself. The policy is set before the dates are added, so the source's
    // policy governs them.
    const bool generic = aArray.FGenericYear;
    const int perYear = aArray.FGenericYearPerYear;
    const TDuplicates duplicates = aArray.FDuplicates;

    Clear();
    FGenericYear = generic;
    FGenericYearPerYear = perYear;
    FDuplicates = duplicates;
    TBatch batch(*this);
    for (TDateTime d : dates)
        Add(d);
}

void TDateTimeList::Assign(const TIntegerList& aArray)
{
    std::vector<TDateTime> dates(aArray.begin(), aArray.end());
    AssignFromArray(dates);
}

void TDateTimeList::AssignFromArray(const std::vector<TDateTime>& aArray)
{
    const std::vector<TDateTime> dates = aArray;
    Clear();
    TBatch batch(*this);
    for (TDateTime d : dates)
        Add(d);
}

void TDateTimeList::RemoveDuplicates()
{
    // Runs backwards so that a deletion shifts only entries already checked, and the earliest of
    // equal dates survives. The Days of the remaining entries are left as they were.
    for (int i = Count() - 1; i >= 1; --i)
    {
        const TDateTime d = FItems.Items(i)->Date();
        for (int j = 0; j < i; ++j)
            if (FItems.Items(j)->Date() == d)
            {
                FItems.Delete(i);
                break;
            }
    }
}

void TDateTimeList::Sort()
{
    FItems.Sort([](const TDateTimeClass& a, const TDateTimeClass& b) { return LessValue(a.Date(), b.Date()); });
}

void TDateTimeList::CreateGenericYearSchedule(int aPerYear)
{
    // Tested before Clear, so a refused number leaves the existing list untouched.
    if (aPerYear < 0 || aPerYear > 365)
        throw ERangeError(QStringLiteral("Invalid number of periods a year (%1)").arg(aPerYear));
    Clear();
    FItems.Reserve(aPerYear);
    if (aPerYear == 0)
        return;
    // Set after Clear, which switches the flag off.
    FGenericYear = true;
    FGenericYearPerYear = aPerYear;

    // 1900 is a common year, so the template never holds 29 February; LeapFebruary supplies that
    // day where it applies.
    constexpr int Y = 1900;
    auto monthEnd = [](int aMonth) { return EncodeDate(Y, aMonth, DaysInAMonth(Y, aMonth)); };
    TBatch batch(*this);
    switch (aPerYear)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 6:
    case 12:
        // Period ends fall on the last day of every (12 / n)-th month.
        for (int m = 12 / aPerYear; m <= 12; m += 12 / aPerYear)
            Add(monthEnd(m));
        break;
    case 24:
        for (int m = 1; m <= 12; ++m)
        {
            Add(EncodeDate(Y, m, 15));
            Add(monthEnd(m));
        }
        break;
    default:
    {
        // Even steps of 365/n days from 1 January, each rounded to a whole
        // day; the last lands on 31 December (day 366).
        const double step = 365.0 / aPerYear;
        // Day number 1 is 31 December 1899, the day before the template year. With 52 periods the
        // step is about 7.019, so the first end is 8.019, rounded to 8, which is 7 January 1900.
        double a = 1.0;
        for (int k = 1; k <= aPerYear; ++k)
        {
            a += step;
            int i = Add(static_cast<TDateTime>(RoundHalfEven(a)));
            // The index is still right because the open batch keeps Add from sorting.
            FItems.Items(i)->SetNumInYear(k);
        }
        break;
    }
    }
}

// Schedules of 6 and 12 a year end a February period on its last day, which
// is the 29th in a leap year.
TDateTime TDateTimeList::LeapFebruary(TDateTime aDate) const
{
    if (FGenericYearPerYear != 6 && FGenericYearPerYear != 12)
        return aDate;
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    // Turns 28 February 2024 into the 29th and leaves 28 February 2023 alone.
    if (m == 2 && d == 28 && IsLeapYear(y))
        return aDate + 1;
    return aDate;
}

TDateTime TDateTimeList::NextDate(TDateTime aDate, int& aNumInYear) const
{
    aNumInYear = 0;
    if (Count() == 0)
        return -1;
    if (FGenericYear)
    {
        CheckDateValue(aDate);
        const Word y = static_cast<Word>(YearOf(aDate));
        for (const TDateTimeClass* e : FItems)
        {
            // Compared before the February adjustment.
            TDateTime b = e->DateForYear(y);
            // Strictly later, so a period end is never its own successor. On a monthly schedule 31
            // January 2024 gives 29 February, and 29 February gives 31 March.
            if (b > aDate)
            {
                aNumInYear = e->NumInYear();
                return LeapFebruary(b);
            }
        }
        // No end is left in this year, so the first one of the next year follows: quarterly, 31
        // December 2024 leads to 31 March 2025.
        const TDateTimeClass* first = FItems.First();
        aNumInYear = first->NumInYear();
        return LeapFebruary(first->DateForYear(static_cast<Word>(y + 1)));
    }
    for (const TDateTimeClass* e : FItems)
        if (e->Date() > aDate)
        {
            aNumInYear = e->NumInYear();
            return e->Date();
        }
    return -1;
}

TDateTime TDateTimeList::GetNextDate(TDateTime aDate) const
{
    // Filled in by NextDate and dropped here; GenerateDateList is the caller that uses the number.
    int num;
    return NextDate(aDate, num);
}

TDateTime TDateTimeList::GetPriorDate(TDateTime aDate) const
{
    if (Count() == 0)
        return -1;
    if (FGenericYear)
    {
        CheckDateValue(aDate);
        const Word y = static_cast<Word>(YearOf(aDate));
        for (int i = Count() - 1; i >= 0; --i)
        {
            // The February end is compared after moving it to the 29th, so
            // the prior date always lies before aDate (29 Feb 2024 does not
            // come back as its own prior date).
            TDateTime b = LeapFebruary(FItems.Items(i)->DateForYear(y));
            if (b < aDate)
                return b;
        }
        // A generated schedule ends on 31 December, so no February adjustment is needed:
        // quarterly, 10 January 2025 gives 31 December 2024.
        return FItems.Last()->DateForYear(static_cast<Word>(y - 1));
    }
    for (int i = Count() - 1; i >= 0; --i)
        if (FItems.Items(i)->Date() < aDate)
            return FItems.Items(i)->Date();
    return -1;
}

int TDateTimeList::DateNoInYear(TDateTime aDate) const
{
    CheckDateValue(aDate);
    int y, m, d;
    DecodeDate(aDate, y, m, d);
    if (FGenericYear)
    {
        // The date is moved into 1900 for the comparison, and that year has no 29 February.
        if (m == 2 && d == 29)
            d = 28;
        const TDateTime day1900 = EncodeDate(1900, m, d);
        // The index of the first later entry equals the number of period ends reached, the day
        // itself included: quarterly, 10 February gives 0, 15 May gives 1 and 30 June gives 2.
        for (int i = 0; i < Count(); ++i)
            if (FItems.Items(i)->Date() > day1900)
                return i;
        return Count();
    }
    // Without a generic year, counts the entries in aDate's own year up to and including aDate.
    // The break relies on ascending order.
    int count = 0;
    for (const TDateTimeClass* e : FItems)
    {
        if (e->Date() > aDate)
            break;
        if (e->Year() == y)
            ++count;
    }
    return count;
}

void TDateTimeList::GenerateDateList(int aPerYear, TDateTime aStartDate, TDateTime aEndDate, bool aAssignItemInYear)
{
    CheckDateValue(aStartDate);
    Clear();
    if (std::isfinite(aEndDate) && aEndDate > aStartDate && aPerYear > 0)
    {
        // Only an estimate for Reserve: 3653 days at 12 a year give (10 + 1) * 12 = 132. The caps
        // keep the cast to int in range even for an aPerYear that CreateGenericYearSchedule
        // rejects further down.
        const double years = std::min(std::trunc((aEndDate - aStartDate) / 365.25), 10000.0);
        FItems.Reserve(static_cast<int>(std::min((years + 1) * std::min(aPerYear, 365), 100000.0)));
    }
    // Besides sorting only once, the batch keeps the positions returned by Add valid for
    // SetNumInYear below.
    TBatch batch(*this);

    TDateTimeList schedule(false);
    schedule.CreateGenericYearSchedule(aPerYear);
    // Numbers the template here because its month-based branches assign none; NextDate then hands
    // the number back with each date.
    if (aAssignItemInYear)
        for (int k = 0; k < schedule.Count(); ++k)
            schedule.Items(k)->SetNumInYear(k + 1);

    Add(aStartDate);
    // Must precede the walk, since NextDate answers -1 for an empty schedule.
    if (schedule.Count() == 0)
        return;   // no periods: the start date alone

    auto next = [&](TDateTime aAfter, int& aNum) {
        TDateTime n = schedule.NextDate(aAfter, aNum);
        return aPerYear == 12 ? LastDayOfMonthDate(n) : n;
    };
    int num;
    TDateTime n = next(aStartDate, num);
    // Each date is found from the one before, and an end falling exactly on aEndDate is included.
    // Quarterly from 15 January to 30 September 2024 gives 15 January, 31 March, 30 June and 30
    // September, numbered 0, 1, 2, 3 when numbers are assigned.
    while (n <= aEndDate && n > aStartDate)
    {
        int i = Add(n);
        if (aAssignItemInYear)
            FItems.Items(i)->SetNumInYear(num);
        n = next(n, num);
    }
}
