#pragma once
// The household's retirement income need, month by month.
//
// - TRetireIncomeNeed: one row of the retirement period (a date, each
//   person's age, alive, retired and RMD facts, the need amounts). The money
//   table's period row derives from it.
// - TRetireIncomeNeedList: the row list as the need models see it, whatever
//   the row class; TRetireIncomeBaseNeeds<T> keeps rows of class T;
//   TRetireIncomeNeeds is the list of plain need rows.
// - TRetireNeedBase: what every need model shares, and the month generation
//   (UpdateDataAndIncomes) that lays out the rows and fills their per-person
//   facts; a concrete model then fills the need amounts.
// - TRetireNeedsModels and TRetireIncomeModels: one model of each class, of
//   which the income method picks the active one. The model classes come
//   from a registry filled once at start-up (RegisterNeedsModelClass).
//
//     TRetireIncomeModels models(&mgr, onChanged);
//     models.SetIncomeMethod(ritnmDollar);
//     TRetireNeedBase* model = models.ActiveModel();
//     model->SetHasSpouse(mgr.HasSpouse());
//     TRetireIncomeNeeds months(rmtMonthly, &mgr, &sideFund);
//     model->UpdateDataAndIncomes(months);   // rows from the first retirement to the last life expectancy
//     months.Items(3)->TotalNeed();
//
// Rows and lists are not copyable; a row copies another with Assign.
#include "core/NotifyEvents.h"
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireTypes.h"
#include "engine/needs/CustomExpenses.h"
#include "engine/needs/RetireIncomeTypes.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

class TRetireActMgr;
class TRetireAccounts;
class TRetireSideFundAct;
class TRetireBudgetIncomeNeeds;
class TRetireCustomExpenseItems;
class TRetireCustomExpenses;

// ------------------------------------------------------------ configuration

// Shared by all rows of one list; the list owns it.
class TRetireIncomeNeedConfig
{
public:
    TRetireIncomeNeedConfig(TRetireMoneyType aMoneyType, TRetireActMgr* aActMgr, TRetireSideFundAct* aSideFund);
    ~TRetireIncomeNeedConfig();
    TRetireIncomeNeedConfig(const TRetireIncomeNeedConfig&) = delete;
    TRetireIncomeNeedConfig& operator=(const TRetireIncomeNeedConfig&) = delete;

    // What the rows of the list hold.
    TRetireMoneyType MoneyType() const { return FMoneyType; }
    // The projection's side fund; not owned.
    TRetireSideFundAct* SideFund() const { return FSideFund; }
    // An account list of the configuration's own, empty.
    TRetireAccounts& Acts() const { return *FActs; }

private:
    TRetireMoneyType FMoneyType;
    TRetireSideFundAct* FSideFund;
    std::unique_ptr<TRetireAccounts> FActs;
};

// ---------------------------------------------------------------- year index

// The first and last row index of one calendar year.
class TRetireYearIndex
{
public:
    TRetireYearIndex(Word aYear, int aStartIdx, int aEndIdx) : FEndIdx(aEndIdx), FStartIdx(aStartIdx), FYear(aYear) {}
    int EndIdx() const { return FEndIdx; }
    int StartIdx() const { return FStartIdx; }
    Word Year() const { return FYear; }

private:
    int FEndIdx;
    int FStartIdx;
    Word FYear;
};

// A year index entry as values.
struct TRetireYearSpan
{
    Word Year = 0;
    int StartIdx = 0;
    int EndIdx = 0;
};

class TRetireYearIndexes : public TObjectList<TRetireYearIndex>
{
public:
    using TObjectList<TRetireYearIndex>::Add;
    // Appends and returns the new entry.
    TRetireYearIndex* Add(Word aYear, int aStartIdx, int aEndIdx);
};

// ---------------------------------------------------------------------- row

// What the month generation (TRetireNeedBase::UpdateDataAndIncomes) lays
// into a row: the date and what follows from it, the statuses, the days
// since the row before, and each person's facts.
struct TRetireIncomeNeedFacts
{
    TDateTime Date = 0;
    Word Year = 0;
    Word Month = 0;
    TMonth CalendarMonth = moJanuary;
    bool LeapYear = false;
    int Days = 0;
    std::array<double, 2> Age{};
    std::array<double, 2> EOYAge{};
    TDateTime EOYDate = 0;
    std::array<bool, 2> RMDRequired{};
    std::array<bool, 2> Alive{};
    std::array<TRetireLivingStatus, 2> LivingStatus{rlsBothAlive, rlsBothAlive};
    TRetirementStatusSet RetireStatus;
    std::array<double, 2> YearsRetired{};
    TIncomeTimePeriods IncomeStatus = itpFirstRetired;
};

class TRetireIncomeNeed
{
public:
    // No configuration until a list takes the row; NumberOfMonths 1; both
    // item lists empty; everything else zero (nobody alive or retired).
    explicit TRetireIncomeNeed(TRetireActMgr* aActMgr);
    virtual ~TRetireIncomeNeed();
    TRetireIncomeNeed(const TRetireIncomeNeed&) = delete;
    TRetireIncomeNeed& operator=(const TRetireIncomeNeed&) = delete;

    static QString StaticClassName() { return QStringLiteral("TRetireIncomeNeed"); }
    virtual QString ClassName() const { return StaticClassName(); }

    // For aDate above 0: the date, its year, month, calendar month and leap
    // year. The statuses are stored in every case. Not virtual: a row laid
    // out again from its facts (SetLaidOutFacts) gets what this sets
    // without calling it.
    void Initialize(TDateTime aDate, TRetirementStatusSet aRetireStatus, TIncomeTimePeriods aIncomeStatus);
    // The facts the month generation laid into the row, and the same facts
    // put back (into a row just Reset).
    TRetireIncomeNeedFacts LaidOutFacts() const;
    void SetLaidOutFacts(const TRetireIncomeNeedFacts& aFacts);
    // Copies date, year, month, leap year, months, ages, end-of-year ages,
    // RMD, alive, living and retire statuses, needs and copies of both item
    // lists; Days becomes 0. Calendar month, end-of-year date, years retired
    // and income status stay.
    virtual void Assign(const TRetireIncomeNeed& aValues);
    // Date, year, month, days, ages and needs 0; both alive, both retired,
    // both living together; item lists emptied. NumberOfMonths, calendar
    // month, end-of-year age and date, years retired and income status stay.
    virtual void Clear();
    // Back to the state of a new row: every field as the constructor sets
    // it, no configuration, both item lists empty (their room kept). A
    // list hands its cleared rows out again through this.
    void Reset() { ResetTo(TRetireIncomeNeedFacts()); }
    // Reset, with aFacts in place of a new row's (the facts a new row has
    // are those of TRetireIncomeNeedFacts()): a row laid out again from the
    // facts of an earlier generation gets each field written once.
    virtual void ResetTo(const TRetireIncomeNeedFacts& aFacts);
    // Adds the needs and the month count and merges both item lists.
    virtual void AddValues(const TRetireIncomeNeed& aValues);
    // Nothing for aCount < 1; otherwise needs, budget items and custom
    // expense items become their share of 1/aCount, to whole cents.
    virtual void AverageValues(int aCount);

    TDateTime Date() const { return FDate; }
    bool LeapYear() const { return FLeapYear; }
    int Month() const { return FMonth; }
    // Whole days since the previous row of its list; 0 for the first row.
    int Days() const { return FDays; }
    void SetDays(int aValue) { FDays = aValue; }
    // The monthly rows summed into this one.
    int NumberOfMonths() const { return FNumMonths; }
    void SetNumberOfMonths(int aValue) { FNumMonths = aValue; }
    TMonth CalendarMonth() const { return FCalendarMonth; }
    int Year() const { return FYear; }

    // Age at the row's date; 0 while the person has not retired.
    double Age(TClientSpouse aCS) const { return FAge[aCS]; }
    double GetAge(TClientSpouse aCS) const { return Age(aCS); }
    void SetAge(TClientSpouse aCS, double aValue) { FAge[aCS] = aValue; }
    // Age at the end of the row's year.
    double EOYAge(TClientSpouse aCS) const { return FEOYAge[aCS]; }
    double GetEOYAge(TClientSpouse aCS) const { return EOYAge(aCS); }
    void SetEOYAge(TClientSpouse aCS, double aValue) { FEOYAge[aCS] = aValue; }
    // December 31 of the row's year.
    TDateTime EOYDate() const { return FEOYDate; }
    void SetEOYDate(TDateTime aValue) { FEOYDate = aValue; }
    // The person has reached the RMD age; false while not retired.
    bool RMDRequired(TClientSpouse aCS) const { return FRMDRequired[aCS]; }
    bool GetRMDRequired(TClientSpouse aCS) const { return RMDRequired(aCS); }
    void SetRMDRequired(TClientSpouse aCS, bool aValue) { FRMDRequired[aCS] = aValue; }
    bool Alive(TClientSpouse aCS) const { return FAlive[aCS]; }
    bool GetAlive(TClientSpouse aCS) const { return Alive(aCS); }
    void SetAlive(TClientSpouse aCS, bool aValue) { FAlive[aCS] = aValue; }
    // From the point of view of aCS: rlsClientAlone means aCS lives alone,
    // rlsSpouseAlone that aCS has died and the other lives.
    TRetireLivingStatus LivingStatus(TClientSpouse aCS) const { return FLivingStatus[aCS]; }
    TRetireLivingStatus GetLivingStatus(TClientSpouse aCS) const { return LivingStatus(aCS); }
    void SetLivingStatus(TClientSpouse aCS, TRetireLivingStatus aValue) { FLivingStatus[aCS] = aValue; }
    TRetirementStatusSet RetireStatus() const { return FRetireStatus; }
    // Months retired before this row, divided by 12.
    double YearsRetired(TClientSpouse aCS) const { return FYearsRetired[aCS]; }
    double GetYearsRetired(TClientSpouse aCS) const { return YearsRetired(aCS); }
    void SetYearsRetired(TClientSpouse aCS, double aValue) { FYearsRetired[aCS] = aValue; }
    // The income need attributed to each person.
    Currency Need(TClientSpouse aCS) const { return FCSNeed[aCS]; }
    Currency GetNeed(TClientSpouse aCS) const { return Need(aCS); }
    void SetNeed(TClientSpouse aCS, Currency aValue) { FCSNeed[aCS] = aValue; }
    TIncomeTimePeriods IncomeStatus() const { return FIncomeStatus; }

    // Most rows never have a budget line or a custom expense: a row makes
    // each list on the first call that may fill it, and keeps it for its
    // reuse; until then the row reads as one with an empty list.
    TRetireBudgetIncomeNeeds& BudgetItems()
    {
        if (!FBudgetItems)
            FBudgetItems = std::make_unique<TRetireBudgetIncomeNeeds>();
        return *FBudgetItems;
    }
    const TRetireBudgetIncomeNeeds& BudgetItems() const { return FBudgetItems ? *FBudgetItems : NoBudgetItems(); }
    TRetireCustomExpenseItems& CustomExpenses()
    {
        if (!FCustomExpenses)
            FCustomExpenses = std::make_unique<TRetireCustomExpenseItems>();
        return *FCustomExpenses;
    }
    const TRetireCustomExpenseItems& CustomExpenses() const
    {
        return FCustomExpenses ? *FCustomExpenses : NoCustomExpenses();
    }

    // The budget items' total.
    Currency BudgetedNeed() const;
    // Budgeted need + both persons' need + the custom expenses of the row:
    // what the withdrawal loop must cover. Inline: both passes of the loop
    // and the savings needed ask every month's, and most months have
    // neither budget lines nor custom expenses, when the persons' needs are
    // the total (money adds exactly).
    Currency TotalNeed() const
    {
        if (!HasBudgetItems() && !HasCustomExpenses())
            return FCSNeed[csClient] + FCSNeed[csSpouse];
        return ItemizedNeed();
    }
    Currency GetTotalNeed() const { return TotalNeed(); }

    // The configuration of the list the row belongs to (nullptr before).
    TRetireIncomeNeedConfig* Config() const { return FConfig; }
    void SetConfig(TRetireIncomeNeedConfig* aConfig) { FConfig = aConfig; }
    TRetireActMgr* ActMgr() const { return FActMgr; }

private:
    // TotalNeed of a row with budget lines or custom expenses.
    Currency ItemizedNeed() const;
    bool HasBudgetItems() const { return FBudgetItems && !FBudgetItems->IsEmpty(); }
    bool HasCustomExpenses() const { return FCustomExpenses && !FCustomExpenses->IsEmpty(); }
    // The empty lists a row without its own reads (shared, never changed).
    static const TRetireBudgetIncomeNeeds& NoBudgetItems();
    static const TRetireCustomExpenseItems& NoCustomExpenses();

    TDateTime FDate = 0;
    bool FLeapYear = false;
    Word FMonth = 0;
    int FDays = 0;
    int FNumMonths = 1;
    TMonth FCalendarMonth = moJanuary;
    std::array<double, 2> FAge{};
    std::array<double, 2> FEOYAge{};
    TDateTime FEOYDate = 0;
    std::array<bool, 2> FRMDRequired{};
    std::array<bool, 2> FAlive{};
    std::array<TRetireLivingStatus, 2> FLivingStatus{rlsBothAlive, rlsBothAlive};
    TRetirementStatusSet FRetireStatus;
    std::array<double, 2> FYearsRetired{};
    std::array<Currency, 2> FCSNeed{};
    TIncomeTimePeriods FIncomeStatus = itpFirstRetired;
    std::unique_ptr<TRetireBudgetIncomeNeeds> FBudgetItems;
    std::unique_ptr<TRetireCustomExpenseItems> FCustomExpenses;
    TRetireActMgr* FActMgr;
    Word FYear = 0;
    TRetireIncomeNeedConfig* FConfig = nullptr;
};

// ----------------------------------------------------------------- row list

// The rows of one money type in ascending date order, with the first
// retirement dates and a year index. The need models fill a list through
// this interface, whatever its row class.
class TRetireIncomeNeedList
{
public:
    TRetireIncomeNeedList(TRetireMoneyType aMoneyType, TRetireActMgr* aActMgr, TRetireSideFundAct* aSideFund);
    virtual ~TRetireIncomeNeedList();
    TRetireIncomeNeedList(const TRetireIncomeNeedList&) = delete;
    TRetireIncomeNeedList& operator=(const TRetireIncomeNeedList&) = delete;

    virtual int Count() const = 0;
    bool IsEmpty() const { return Count() == 0; }
    // Positions outside the list raise EListError.
    virtual TRetireIncomeNeed* Items(int aIndex) const = 0;
    TRetireIncomeNeed* Row(int aIndex) const { return Items(aIndex); }
    TRetireIncomeNeed* operator[](int aIndex) const { return Items(aIndex); }
    TRetireIncomeNeed* First() const { return Items(0); }
    TRetireIncomeNeed* Last() const { return Items(Count() - 1); }
    // A new row of the list's row class, initialized with the three values
    // and appended: its Days count from the last row's date (0 for the
    // first row, a row without a date or one dated before the last), it
    // takes the list's configuration, and the first rows with the client
    // or the spouse retired set the retired dates. Returns the row.
    virtual TRetireIncomeNeed* Add(TDateTime aDate, TRetirementStatusSet aRetireStatus,
                                   TIncomeTimePeriods aIncomeStatus) = 0;
    // As Add, for a row of a generation laid out before: a new row with
    // aFacts (those of the row that stood in the same place), appended with
    // the list's bookkeeping. Returns the row.
    virtual TRetireIncomeNeed* AddLaidOut(const TRetireIncomeNeedFacts& aFacts);
    // A generation laid out before put back whole: as Clear, AddLaidOut of
    // each of aRows in turn and UpdateAnnualIndexes, with aYears the year
    // index those rows had (AnnualYears of the list they were laid out in).
    virtual void PutBackLaidOut(const std::vector<TRetireIncomeNeedFacts>& aRows,
                                const std::vector<TRetireYearSpan>& aYears) = 0;
    // Each row's need of the client and of the spouse, from aNeeds by row;
    // aNeeds has one entry a row.
    virtual void SetNeeds(const std::vector<std::array<Currency, 2>>& aNeeds) = 0;
    // Empties the rows and the year index.
    virtual void Clear() = 0;
    // Cuts the list to at most aCount rows.
    virtual void Truncate(int aCount) = 0;
    virtual void SetCapacity(int aCapacity) = 0;
    // The class name of the row class.
    virtual QString ItemClassName() const = 0;

    // Rebuilds AnnualIndexes: one entry per calendar year with its first and
    // last row.
    void UpdateAnnualIndexes();
    const TRetireYearIndexes& AnnualIndexes() const { return *FAnnualIndexes; }
    // The year index as values, to be put back by PutBackLaidOut.
    std::vector<TRetireYearSpan> AnnualYears() const;
    // The row whose date equals aDate exactly (the rows must be in ascending
    // date order): its index, -1 when none.
    int IndexOfDate(TDateTime aDate) const;
    TRetireIncomeNeed* ByDate(TDateTime aDate) const;

    // The date of the first row in which the person is retired; -1 when none.
    TDateTime ClientRetiredDate() const { return FClientRetiredDate; }
    TDateTime SpouseRetiredDate() const { return FSpouseRetiredDate; }
    TRetireMoneyType MoneyType() const;
    TRetireIncomeNeedConfig* Config() const { return FConfig.get(); }
    TRetireActMgr* ActMgr() const { return FActMgr; }

protected:
    // The bookkeeping of an append, before aItem goes in at the end: the
    // retired dates reset for an empty list, Days from the last row's date,
    // the list's configuration.
    void BeforeAppend(TRetireIncomeNeed& aItem);
    // After: the first retired dates. Inline: a table laid out again
    // appends every row through here.
    void AfterAppend(const TRetireIncomeNeed& aItem)
    {
        if (FClientRetiredDate == -1 && aItem.RetireStatus().Contains(csClient))
            FClientRetiredDate = aItem.Date();
        if (FSpouseRetiredDate == -1 && aItem.RetireStatus().Contains(csSpouse))
            FSpouseRetiredDate = aItem.Date();
    }
    // What BeforeLaidOutAppend does for the first row of an empty list.
    void ForgetRetiredDates()
    {
        FClientRetiredDate = -1;
        FSpouseRetiredDate = -1;
    }
    // BeforeAppend for a row whose Days its facts hold already.
    void BeforeLaidOutAppend(TRetireIncomeNeed& aItem);
    void ClearAnnualIndexes();
    void SetAnnualYears(const std::vector<TRetireYearSpan>& aYears);

private:
    std::unique_ptr<TRetireIncomeNeedConfig> FConfig;
    TDateTime FSpouseRetiredDate = -1;
    TDateTime FClientRetiredDate = -1;
    TRetireActMgr* FActMgr;
    std::unique_ptr<TRetireYearIndexes> FAnnualIndexes;
};

// aStart, then the month ends after it up to aEnd: the dates
// TDateTimeList::GenerateDateList(12, aStart, aEnd, false) lists, for a start
// and end the calendar holds.
std::vector<TDateTime> MonthEndsFrom(TDateTime aStart, TDateTime aEnd);

// The list of rows of class T (TRetireIncomeNeed or a class derived from
// it, with a constructor T(TRetireActMgr*) and a static StaticClassName()).
template <class T>
class TRetireIncomeBaseNeeds : public TRetireIncomeNeedList
{
public:
    TRetireIncomeBaseNeeds(TRetireMoneyType aMoneyType, TRetireActMgr* aActMgr, TRetireSideFundAct* aSideFund)
        : TRetireIncomeNeedList(aMoneyType, aActMgr, aSideFund)
    {}
    ~TRetireIncomeBaseNeeds() override { FItems.Clear(); }

    // A new row of the item class with the list's manager.
    virtual T* CreateItem() { return new T(ActMgr()); }

    // Appends a row made by the caller (taking ownership); its index.
    // Rows the list cleared or cut off are kept and appended again, Reset,
    // by Add(date, ...): a projection lays the same table out again for
    // every run, and a row with its records' room costs more to make than
    // to reset.
    int Add(T* aItem)
    {
        std::unique_ptr<T> item(aItem);
        BeforeAppend(*item);
        int index = FItems.Add(std::move(item));
        AfterAppend(*aItem);
        return index;
    }
    T* Add(TDateTime aDate, TRetirementStatusSet aRetireStatus, TIncomeTimePeriods aIncomeStatus) override
    {
        std::unique_ptr<T> item = NewRow();
        item->Initialize(aDate, aRetireStatus, aIncomeStatus);
        T* row = item.release();
        Add(row);
        return row;
    }
    T* AddLaidOut(const TRetireIncomeNeedFacts& aFacts) override
    {
        std::unique_ptr<T> item = NewLaidOutRow(aFacts);
        BeforeLaidOutAppend(*item);
        T* row = item.get();
        FItems.Add(std::move(item));
        AfterAppend(*row);
        return row;
    }
    void PutBackLaidOut(const std::vector<TRetireIncomeNeedFacts>& aRows,
                        const std::vector<TRetireYearSpan>& aYears) override
    {
        // The rows standing in the first places are reset where they stand:
        // a clear would take them off last first and hand them back first
        // first, each to the place it had, and the rows past aRows go to
        // the spares in the order the clear gives them. A projection puts
        // back the same generation over its own rows run after run.
        const int count = static_cast<int>(aRows.size());
        Truncate(count);
        ClearAnnualIndexes();
        FItems.Reserve(count);
        // BeforeLaidOutAppend of each row: the list is empty at the first.
        if (!aRows.empty())
            ForgetRetiredDates();
        TRetireIncomeNeedConfig* config = Config();
        auto facts = aRows.begin();
        for (T* row : FItems)
        {
            row->ResetTo(*facts++);
            row->SetConfig(config);
            AfterAppend(*row);
        }
        for (; facts != aRows.end(); ++facts)
        {
            std::unique_ptr<T> item = NewLaidOutRow(*facts);
            item->SetConfig(config);
            T* row = item.get();
            FItems.Add(std::move(item));
            AfterAppend(*row);
        }
        SetAnnualYears(aYears);
    }
    void SetNeeds(const std::vector<std::array<Currency, 2>>& aNeeds) override
    {
        if (aNeeds.size() != static_cast<std::size_t>(FItems.Count()))
            throw EListError(QStringLiteral("List index out of bounds (%1)").arg(static_cast<int>(aNeeds.size())));
        auto need = aNeeds.begin();
        for (T* row : FItems)
        {
            row->SetNeed(csClient, (*need)[csClient]);
            row->SetNeed(csSpouse, (*need)[csSpouse]);
            ++need;
        }
    }

    int Count() const override { return FItems.Count(); }
    T* Items(int aIndex) const override { return FItems.Items(aIndex); }
    T* Row(int aIndex) const { return Items(aIndex); }
    T* operator[](int aIndex) const { return Items(aIndex); }
    T* First() const { return Items(0); }
    T* Last() const { return Items(Count() - 1); }
    T* ByDate(TDateTime aDate) const
    {
        int i = IndexOfDate(aDate);
        return i < 0 ? nullptr : Items(i);
    }

    void Clear() override
    {
        Truncate(0);
        ClearAnnualIndexes();
    }
    void Truncate(int aCount) override
    {
        // Last row first, so that the next rows appended are the ones that
        // stood in the same places.
        while (FItems.Count() > std::max(aCount, 0))
            FSpare.push_back(FItems.ExtractLast());
    }
    void SetCapacity(int aCapacity) override { FItems.Reserve(aCapacity); }
    QString ItemClassName() const override { return T::StaticClassName(); }

    typename TObjectList<T>::const_iterator begin() const { return FItems.begin(); }
    typename TObjectList<T>::const_iterator end() const { return FItems.end(); }

private:
    // A spare row Reset, else a new one.
    std::unique_ptr<T> NewRow()
    {
        if (FSpare.empty())
            return std::unique_ptr<T>(CreateItem());
        std::unique_ptr<T> item = std::move(FSpare.back());
        FSpare.pop_back();
        item->Reset();
        return item;
    }
    // A spare row reset to aFacts, else a new one given them.
    std::unique_ptr<T> NewLaidOutRow(const TRetireIncomeNeedFacts& aFacts)
    {
        if (FSpare.empty())
        {
            std::unique_ptr<T> item(CreateItem());
            item->SetLaidOutFacts(aFacts);
            return item;
        }
        std::unique_ptr<T> item = std::move(FSpare.back());
        FSpare.pop_back();
        item->ResetTo(aFacts);
        return item;
    }

    TObjectList<T> FItems;
    // Rows taken off the list, the next to hand out at the back.
    std::vector<std::unique_ptr<T>> FSpare;
};

using TRetireIncomeNeeds = TRetireIncomeBaseNeeds<TRetireIncomeNeed>;

// --------------------------------------------------------------- model base

class TDateTimeList;

class TRetireNeedBase
{
public:
    // CustomExpenses created empty and wired to Changed; offsets and COLAs 0,
    // their factors 1.
    TRetireNeedBase(TRetireActMgr* aActMgr, const TNotifyEvent& aOnChanged);
    virtual ~TRetireNeedBase();
    TRetireNeedBase(const TRetireNeedBase&) = delete;
    TRetireNeedBase& operator=(const TRetireNeedBase&) = delete;

    static QString StaticClassName() { return QStringLiteral("TRetireNeedBase"); }
    // Every model class answers its own name (the registry finds a model's
    // class by it).
    virtual QString ClassName() const { return StaticClassName(); }

    // Copies this model into aDest: the shared settings, the dates of the
    // last generation, Dirty, and copies of the custom expenses. No
    // notification.
    virtual void AssignTo(TRetireNeedBase& aDest) const;
    // aItem.AssignTo(*this), so the most derived copy of the source runs.
    virtual void Assign(const TRetireNeedBase& aItem);
    virtual bool AllowLifeExpectBalance() const { return true; }
    // Whether the model serves that income method; a model class must
    // answer (EAbstractError otherwise).
    virtual bool UseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod aModel) const;
    // Lays out aMonths from the first retirement date to the last
    // life-expectancy date (the first date, then month ends) and fills each
    // row's per-person facts; a concrete model calls this first and then
    // fills the needs.
    virtual void UpdateDataAndIncomes(TRetireIncomeNeedList& aMonths);
    // Raises or lowers the model's need levels by a percent; a model class
    // must define it (EAbstractError otherwise).
    virtual void ChangeIncomeLevel(double aPercentChange);

    // Dirty, and the custom expenses recompute their dates on next use.
    virtual void Invalidate();
    // After every calculation: the custom expenses' AfterCalculate; not dirty.
    virtual void AfterCalculate();

    bool HasSpouse() const { return FHasSpouse; }
    void SetHasSpouse(bool aValue);
    // Percent by which every need is raised (negative lowers it).
    double PercentOffset() const { return FPercentOffset; }
    void SetPercentOffset(double aValue);
    // 1 + PercentOffset/100.
    double EffectivePercentOffset() const { return FEffectivePercentOffset; }
    bool Dirty() const { return FDirty; }
    bool GetDirty() const { return FDirty; }
    // Dollars wanted at the last life-expectancy date; 0 for none.
    double DesireLifeExpectBalance() const { return FDesireLifeExpectBalance; }
    void SetDesireLifeExpectBalance(double aValue);
    TRetireCustomExpenses& CustomExpenses() const { return *FCustomExpenses; }
    bool HasCustomExpenses() const;
    bool GetHasCustomExpenses() const { return HasCustomExpenses(); }
    // Inflation in percent a year before and during retirement.
    double PreRetireCOLA() const { return FPreRetireCOLA; }
    void SetPreRetireCOLA(double aValue);
    double RetireCOLA() const { return FRetireCOLA; }
    void SetRetireCOLA(double aValue);
    TRetireActMgr* ActMgr() const { return FActMgr; }
    const TNotifyEvent& OnChanged() const { return FOnChanged; }

    // Dirty; then, unless the manager is locked, OnChanged(this).
    void Changed();
    void ClearDirty() { FDirty = false; }

protected:
    // The earlier retirement date of the two persons (the client's without
    // spouse).
    TDateTime FirstRetireDate() const;
    // FirstRetireDate, aYears later when aYears is above 0.
    TDateTime DateAfterFirstRetire(double aYears) const;
    // The manager's latest retirement date, aYears later when above 0.
    TDateTime DateAfterBothRetired(double aYears) const;
    TDateTime DateAtClientAge(double aAge) const;
    // The earlier and the later life-expectancy date (the client's without
    // spouse).
    TDateTime FirstLifeExpectDate() const;
    TDateTime LastLifeExpectDate() const;
    // aYear minus this year, 0 when negative.
    int YearsUntilYear(int aYear) const;
    // The household's income period at aDate, by the dates of the last
    // generation.
    TIncomeTimePeriods IncomeStatusForDate(TDateTime aDate) const;
    static TRetireLivingStatus LivingStatusFor(TClientSpouse aCS, bool aClientAlive, bool aSpouseAlive);

    double EffectivePreRetireCOLA() const { return FEffectivePreRetireCOLA; }
    double EffectiveRetireCOLA() const { return FEffectiveRetireCOLA; }
    // Changes with every UpdateDataAndIncomes that works the rows out
    // rather than putting back the facts of the last generation: while it
    // stays the same, the rows laid out have the same dates and facts.
    std::uint64_t LayoutsWorkedOut() const { return FLayoutsWorkedOut; }
    // Set by UpdateDataAndIncomes.
    TDateTime BothRetiredDate() const { return FBothRetiredDate; }
    TDateTime FirstLifeExpectDateValue() const { return FFirstLifeExpectDate; }

private:
    void CustomExpensesChanged(void* aSender);

    TNotifyEvent FOnChanged;
    bool FHasSpouse = false;
    double FPercentOffset = 0;
    double FEffectivePercentOffset = 1;
    bool FDirty = false;
    double FDesireLifeExpectBalance = 0;
    std::unique_ptr<TRetireCustomExpenses> FCustomExpenses;
    double FPreRetireCOLA = 0;
    double FRetireCOLA = 0;
    TDateTime FBothRetiredDate = 0;
    TDateTime FFirstLifeExpectDate = 0;
    double FEffectivePreRetireCOLA = 1;
    double FEffectiveRetireCOLA = 1;
    TRetireActMgr* FActMgr;
    // The month ends of the last UpdateDataAndIncomes and the dates they
    // run between: every projection asks again, mostly for the same ones.
    std::unique_ptr<TDateTimeList> FMonthEnds;
    TDateTime FMonthEndsStart = std::numeric_limits<double>::quiet_NaN();
    TDateTime FMonthEndsEnd = std::numeric_limits<double>::quiet_NaN();
    // The list was made month by month (MonthEndsFrom), not by the date
    // list's generic year: only then is its tail another start's list.
    bool FMonthEndsByMonth = false;
    // Whether aStart, later than the list's start, is one of its month ends
    // (the list then ending at aEnd too); aIndex is its place.
    bool LaterMonthEnd(TDateTime aStart, TDateTime aEnd, int& aIndex) const;
    // Counts the times the month-end list was made, so that a key can tell
    // one list from another.
    std::uint64_t FMonthEndsMade = 0;

    // Everything the rows' facts of a generation follow from, bit for bit:
    // the month-end list and the rows' place in it, each person's dates and
    // birth year, the household's dates and whether it has a spouse (the
    // model's and the manager's). Empty when a person's dates are out of
    // date (reading them would recalculate the person).
    std::vector<std::uint64_t> LaidOutKey(TDateTime aStart, TDateTime aEnd, int aFirst) const;
    // The rows' facts of the last complete generation and its key: every
    // projection lays the table out again, and a cost-of-waiting wait or a
    // search step changes nothing they follow from.
    std::vector<std::uint64_t> FLaidOutKey;
    std::vector<TRetireIncomeNeedFacts> FLaidOutRows;
    std::vector<TRetireYearSpan> FLaidOutYears;
    std::uint64_t FLayoutsWorkedOut = 0;
};

// ----------------------------------------------------------- model classes

// A need-model class: its name, its constructor, its type test (derived
// classes count) and its answer to UseIncomeNeedMethod.
struct TRetireNeedModelClass
{
    QString Name;
    std::function<TRetireNeedBase*(TRetireActMgr*, const TNotifyEvent&)> Create;
    std::function<bool(const TRetireNeedBase*)> IsInstance;
    std::function<bool(TRetireIncomeTaxNeutralMethod)> UseIncomeNeedMethod;
};

// The descriptor of model class M, which has a constructor
// M(TRetireActMgr*, const TNotifyEvent&), a static StaticClassName() and a
// static ClassUseIncomeNeedMethod(TRetireIncomeTaxNeutralMethod).
template <class M>
TRetireNeedModelClass MakeNeedModelClass()
{
    TRetireNeedModelClass c;
    c.Name = M::StaticClassName();
    c.Create = [](TRetireActMgr* aActMgr, const TNotifyEvent& aOnChanged) -> TRetireNeedBase* {
        return new M(aActMgr, aOnChanged);
    };
    c.IsInstance = [](const TRetireNeedBase* aModel) { return dynamic_cast<const M*>(aModel) != nullptr; };
    c.UseIncomeNeedMethod = [](TRetireIncomeTaxNeutralMethod aMethod) { return M::ClassUseIncomeNeedMethod(aMethod); };
    return c;
}

// The model classes in registration order. The program has one
// (NeedsModelClassRegistry), filled at start-up before any projection;
// tests may build their own.
class TRetireNeedsModelClasses
{
public:
    // Appends aClass; a class whose name is registered already is ignored.
    void Register(const TRetireNeedModelClass& aClass);
    int Count() const { return static_cast<int>(FClasses.size()); }
    // Positions outside the list raise EListError.
    const TRetireNeedModelClass& Items(int aIndex) const;
    // The class of that name; nullptr when none.
    const TRetireNeedModelClass* ByName(const QString& aName) const;
    // The class of aModel: the one of its ClassName, else the first whose
    // type test accepts it; nullptr when none.
    const TRetireNeedModelClass* ClassOf(const TRetireNeedBase* aModel) const;
    const std::vector<TRetireNeedModelClass>& Classes() const { return FClasses; }

private:
    std::vector<TRetireNeedModelClass> FClasses;
};

// The program's registry.
TRetireNeedsModelClasses& NeedsModelClassRegistry();
void RegisterNeedsModelClass(const TRetireNeedModelClass& aClass);
const std::vector<TRetireNeedModelClass>& NeedsModelClasses();

// ------------------------------------------------------------- models list

// Owns at most one model of each class. A model's change goes on to
// OnDataChanged(this list).
class TRetireNeedsModels : public TObjectList<TRetireNeedBase>
{
public:
    // aClasses: the registry to create models from; the program's when
    // nullptr.
    TRetireNeedsModels(TRetireActMgr* aActMgr, const TNotifyEvent& aOnDataChanged,
                       const TRetireNeedsModelClasses* aClasses = nullptr);
    ~TRetireNeedsModels() override;

    // The first model that is an aModelClass (derived classes count); when
    // none, a new one is created, appended and returned.
    TRetireNeedBase* GetByClass(const TRetireNeedModelClass& aModelClass);
    // For each model of aItem, in order: GetByClass of its class, then
    // Assign from it. A model whose class is not registered is left out.
    void Assign(const TRetireNeedsModels& aItem);

    TRetireActMgr* ActMgr() const { return FActMgr; }
    const TRetireNeedsModelClasses& ModelClasses() const { return *FClasses; }

private:
    void ModelChanged(void* aSender);

    TRetireActMgr* FActMgr;
    TNotifyEvent FOnDataChanged;
    const TRetireNeedsModelClasses* FClasses;
};

// ---------------------------------------------------------------- container

inline constexpr const char* DollarModelClassName = "TRetireIncomeDollarModel";
inline constexpr const char* PercentModelClassName = "TRetireIncomePercentModel";

class TRetireIncomeModels
{
public:
    TRetireIncomeModels(TRetireActMgr* aActMgr, const TNotifyEvent& aOnChanged,
                        const TRetireNeedsModelClasses* aClasses = nullptr);
    ~TRetireIncomeModels();
    TRetireIncomeModels(const TRetireIncomeModels&) = delete;
    TRetireIncomeModels& operator=(const TRetireIncomeModels&) = delete;

    // ritnmPercent after construction. A change notifies OnChanged(this).
    TRetireIncomeTaxNeutralMethod IncomeMethod() const { return FIncomeMethod; }
    TRetireIncomeTaxNeutralMethod GetIncomeMethod() const { return FIncomeMethod; }
    void SetIncomeMethod(TRetireIncomeTaxNeutralMethod aValue);
    // IncomeMethod is not ritnmPercent.
    bool UseDollarModel() const { return FIncomeMethod != ritnmPercent; }
    bool GetUseDollarModel() const { return UseDollarModel(); }
    // The model of that class, created on first access. Raises Exception
    // when the class is not registered.
    TRetireNeedBase* DollarModel();
    TRetireNeedBase* GetDollarModel() { return DollarModel(); }
    TRetireNeedBase* PercentModel();
    TRetireNeedBase* GetPercentModel() { return PercentModel(); }
    // The model that serves IncomeMethod: an existing one first, else the
    // first registered class that serves it (created); nullptr when none.
    TRetireNeedBase* ActiveModel();
    // Invalidate of the active model, when there is one.
    void Invalidate();
    // IncomeMethod (without notification) and the models of aItem.
    void Assign(const TRetireIncomeModels& aItem);

    TRetireNeedsModels& Models() const { return *FModels; }
    TRetireActMgr* ActMgr() const { return FActMgr; }

private:
    TRetireNeedBase* ModelOfClass(const char* aName);
    void DataChanged(void* aSender);

    TRetireActMgr* FActMgr;
    TNotifyEvent FOnChanged;
    TRetireIncomeTaxNeutralMethod FIncomeMethod = ritnmPercent;
    std::unique_ptr<TRetireNeedsModels> FModels;
};
