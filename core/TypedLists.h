#pragma once
// Lists of whole numbers, floating values and dates that carry figures
// through the calculators. A list may be kept sorted; a batch of changes
// (BeginUpdate ... EndUpdate) holds the re-sorting back until the outermost
// batch ends. TDateTimeList also builds the period schedules (N period ends
// a year) that pay, deposit and premium calculations walk.
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"

#include <QString>
#include <memory>
#include <vector>

static_assert(sizeof(int) == 4, "TIntegerArray holds 32-bit integers");

using TIntegerArray = std::vector<int>;

// What a list does when asked to add a value it already holds.
enum TDuplicates { dupIgnore = 0, dupAccept = 1, dupError = 2 };

// The sorted flag and the batch counter the three lists share.
// Invariant: after any change made while no batch is open, a list whose
// Sorted is set is in ascending order.
class TSortableList
{
public:
    virtual ~TSortableList() = default;

    bool Sorted() const { return FSorted; }
    void SetSorted(bool aValue);
    // Open batches; re-sorting is held while this is above 0.
    int HoldSort() const { return FHoldSort; }

    void BeginUpdate() { ++FHoldSort; }
    // Closes a batch; an extra call leaves the count at 0 (and sorts).
    void EndUpdate();

    virtual void Sort() = 0;

protected:
    explicit TSortableList(bool aSorted) : FSorted(aSorted) {}
    // Ends every change: sorts when sorted and no batch is open.
    void SortIfDue();

    // Keeps a batch open for the lifetime of the guard, also on error.
    class TBatch
    {
    public:
        explicit TBatch(TSortableList& aList) : FList(aList) { FList.BeginUpdate(); }
        ~TBatch() { FList.EndUpdate(); }
        TBatch(const TBatch&) = delete;
        TBatch& operator=(const TBatch&) = delete;
    private:
        TSortableList& FList;
    };

    bool FSorted;
    int FHoldSort = 0;
};

// Whole numbers, chiefly record ids.
class TIntegerList : public TSortableList
{
public:
    explicit TIntegerList(bool aSorted = false);

    int Count() const { return static_cast<int>(FItems.size()); }
    // Positions outside the list raise EListError.
    int Items(int aIdx) const;
    int operator[](int aIdx) const { return Items(aIdx); }
    void SetItems(int aIdx, int aValue);

    // Appends unless duplicates are refused and the value is present (then
    // returns its position and changes nothing). Returns the appending
    // position, before any re-sorting.
    int Add(int AItem);
    // The sum of the values at max(0, aStartIdx) .. min(Count - 1, aEndIdx);
    // 0 for an empty range. Summed in 64 bits so that ids cannot overflow.
    long long AddItemValues(int aStartIdx, int aEndIdx) const;
    // Clear, then Add every value in one batch (the duplicates rule applies).
    void Assign(const TIntegerList& aList);
    void AssignFromArray(const TIntegerArray& aArray);
    // Inserts with no duplicate test; aIdx may be Count.
    void Insert(int aIdx, int aValue);
    void Delete(int aIdx);
    int IndexOf(int aValue) const;
    void Clear() { FItems.clear(); }
    void Sort() override;
    bool ValueExists(int aValue) const { return IndexOf(aValue) >= 0; }

    TIntegerArray ToAnArray() const { return FItems; }
    // 0 for an empty list.
    int Min() const;
    int Max() const;

    // "3, 17, 42"; empty for an empty list.
    QString CommaText() const;
    QString IDList() const { return CommaText(); }
    // Clears, then adds each comma-separated whole number; empty pieces,
    // pieces that are not whole numbers and the unreadable marker
    // -999999999 are skipped.
    void SetCommaText(const QString& aValue);

    TIntegerArray IDArray() const { return FItems; }
    void SetIDArray(const TIntegerArray& aValue) { AssignFromArray(aValue); }

    bool AllowDuplicates() const { return FAllowDuplicates; }
    // Turning duplicates off keeps the first occurrence of each value.
    void SetAllowDuplicates(bool aValue);

    TIntegerArray::const_iterator begin() const { return FItems.cbegin(); }
    TIntegerArray::const_iterator end() const { return FItems.cend(); }

private:
    void CheckIndex(int aIdx) const;
    TIntegerArray FItems;
    bool FAllowDuplicates = false;
};

// True when the arrays differ as unordered collections.
bool IntegerArraysDiffer(const TIntegerArray& a, const TIntegerArray& b);

// One item of TDoubleList.
class TDoubleClass
{
public:
    explicit TDoubleClass(double aValue = 0.0) : FValue(aValue) {}
    double Value() const { return FValue; }
    void SetValue(double aValue) { FValue = aValue; }

private:
    double FValue;
};

// An owning list of floating values with a duplicates policy.
class TDoubleList : public TSortableList
{
public:
    explicit TDoubleList(bool aSorted = false);

    int Count() const { return FItems.Count(); }
    TDoubleClass* Items(int aIdx) const { return FItems.Items(aIdx); }
    TDoubleClass* operator[](int aIdx) const { return Items(aIdx); }
    double Values(int aIdx) const { return Items(aIdx)->Value(); }

    // Takes the item. With dupIgnore an existing equal value wins (the new
    // item is freed, the old position returned); with dupError EListError
    // "Value already exists in list (%.2f)" and the list is unchanged.
    // Returns the appending position, before any re-sorting.
    int Add(std::unique_ptr<TDoubleClass> aValue);
    int Add(double aValue);
    void Add(const std::vector<double>& aValues);
    // Adds an item holding 0 and returns the item now standing for it.
    TDoubleClass* Add();

    // With a positive tolerance the first item within it, else the first
    // exactly equal item; -1 when none.
    int IndexOf(double aValue, double aTolerance = 0.0) const;
    bool Find(double aValue, int& aIndex) const;
    void Insert(int aIdx, double aValue);
    void Delete(int aIdx) { FItems.Delete(aIdx); }
    void Clear() { FItems.Clear(); }

    void Assign(const TDoubleList& aArray);
    void Assign(const TIntegerList& aArray);
    void AssignFromArray(const std::vector<double>& aArray);

    void Sort() override;
    double Sum() const;
    double Total() const { return Sum(); }

    // The values joined by ",". An empty aFormat writes each value trimmed
    // to at most 4 decimals; otherwise aFormat is a format for one floating
    // value ("%.4f"), and any other format raises EConvertError.
    QString GetCommaText(const QString& aFormat = QString()) const;
    QString TrimmedCommaText(int aDecimalCount) const;
    // Clears, then adds each item of the comma text (commas and blanks
    // separate, double quotes group). An item that is not a number raises
    // EConvertError; the items before it stay.
    void SetCommaText(const QString& aValue);

    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates aValue) { FDuplicates = aValue; }

    TObjectList<TDoubleClass>::const_iterator begin() const { return FItems.begin(); }
    TObjectList<TDoubleClass>::const_iterator end() const { return FItems.end(); }

private:
    TObjectList<TDoubleClass> FItems;
    TDuplicates FDuplicates = dupAccept;
};

// One date of TDateTimeList with its decoded parts.
class TDateTimeClass
{
public:
    explicit TDateTimeClass(TDateTime aValue);

    TDateTime Date() const { return FDate; }
    // Also decodes year, month, day and the leap-year flag. A value that is
    // no date at all (not finite, or beyond the year 9999) raises
    // EConvertError.
    void SetDate(TDateTime aValue);
    // Whole days from the entry added just before this one (0 for the first).
    int Days() const { return FDays1; }
    void SetDays(int aValue) { FDays1 = aValue; }
    // The number of the period within its year, where a schedule assigns one.
    int NumInYear() const { return FNumInYear; }
    void SetNumInYear(int aValue) { FNumInYear = aValue; }

    Word Year() const { return FYear; }
    Word Month() const { return FMonth; }
    Word Day() const { return FDay; }
    bool LeapYear() const { return FLeapYear; }

    // This month and day in aYear; 29 February becomes 28 February in a
    // common year.
    TDateTime DateForYear(Word aYear) const;

private:
    TDateTime FDate = 0;
    Word FYear = 0;
    Word FMonth = 0;
    Word FDay = 0;
    bool FLeapYear = false;
    int FDays1 = 0;
    int FNumInYear = 0;
};

// An owning list of dates, and the period schedules built on it.
class TDateTimeList : public TSortableList
{
public:
    explicit TDateTimeList(bool aSorted = false);

    int Count() const { return FItems.Count(); }
    TDateTimeClass* Items(int aIdx) const { return FItems.Items(aIdx); }
    TDateTimeClass* operator[](int aIdx) const { return Items(aIdx); }
    TDateTime Dates(int aIdx) const { return Items(aIdx)->Date(); }

    // Duplicates policy as TDoubleList; the dupError message is
    // "Value already exists in list (<short date>)". The new entry's Days
    // counts from the entry before it in list order. Returns the appending
    // position, before any re-sorting.
    int Add(std::unique_ptr<TDateTimeClass> aValue);
    int Add(TDateTime aValue);

    int IndexOf(TDateTime aValue, TDateTime aTolerance = 0.0) const;
    bool Find(TDateTime aValue, int& aIndex) const;
    void Insert(int aIdx, TDateTime aValue);
    void Delete(int aIdx) { FItems.Delete(aIdx); }
    // Removes every entry; the list is no longer a generic-year schedule.
    void Clear();

    // Copies the dates (Days recomputed, numbers in year not copied), the
    // generic-year flags and the duplicates policy.
    void Assign(const TDateTimeList& aArray);
    void Assign(const TIntegerList& aArray);
    void AssignFromArray(const std::vector<TDateTime>& aArray);
    // Removes later entries equal to an earlier one.
    void RemoveDuplicates();
    void Sort() override;

    TDuplicates Duplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates aValue) { FDuplicates = aValue; }
    bool GenericYear() const { return FGenericYear; }
    int GenericYearPerYear() const { return FGenericYearPerYear; }

    // The period ends of 1900 for aPerYear periods a year (0 leaves the list
    // empty). aPerYear outside 0..365 (more periods than days) raises
    // ERangeError.
    void CreateGenericYearSchedule(int aPerYear);
    // The next period end after aDate; -1 for an empty list.
    TDateTime GetNextDate(TDateTime aDate) const;
    // The period end before aDate; -1 for an empty list.
    TDateTime GetPriorDate(TDateTime aDate) const;
    // The number of the period aDate falls in within its year.
    int DateNoInYear(TDateTime aDate) const;
    // aStartDate followed by the period ends after it up to aEndDate.
    void GenerateDateList(int aPerYear, TDateTime aStartDate, TDateTime aEndDate, bool aAssignItemInYear);

    TObjectList<TDateTimeClass>::const_iterator begin() const { return FItems.begin(); }
    TObjectList<TDateTimeClass>::const_iterator end() const { return FItems.end(); }

private:
    TDateTime NextDate(TDateTime aDate, int& aNumInYear) const;
    TDateTime LeapFebruary(TDateTime aDate) const;

    TObjectList<TDateTimeClass> FItems;
    TDuplicates FDuplicates = dupAccept;
    bool FGenericYear = false;
    int FGenericYearPerYear = 0;
};
