#pragma once
// Custom expenses and budget items of the household's retirement need.
//
// A custom expense (TRetireCustomExpense) is an expense of its own shape
// beside a need model's regular monthly need: a lump sum at an event, or a
// monthly or annual amount between a start and an end event (a nursing home
// from age 85 for 42 months, long-term-care insurance from retirement for
// life). The need model owns a list of them (TRetireCustomExpenses), made
// from the special expenses the agent edits (ExpenseDefinitions.h). For every
// month of the retirement period the withdrawal loop asks the list for the
// month's amounts and stores them, by expense and tax type, in the month
// row's TRetireCustomExpenseItems; they count into the row's TotalNeed.
//
// Budget items (TRetireBudgetIncomeNeed) are a second, itemised form of
// need on a row: amounts by priority for one category and description.
// The rows carry them, merge them when months are summed and average them.
//
//     TRetireCustomExpenses expenses(&mgr);
//     TSpecialExpenseItem item(nullptr);           // defaults, see ExpenseDefinitions.h
//     item.SetName("LTCI"); item.SetStartMethod(resmRetirement);
//     expenses.Add(item);
//     for each month row:  expenses.ExpensesForDates(row, row.CustomExpenses());
//
// The frequency, start method and end method of an expense are kept as the
// ordinals they were given: a special expense read from a damaged INI text
// may carry an ordinal outside its enumeration, and that reaches the
// "Unknown event type: " message (or the owner's life expectancy for an end
// method) when used, never an invalid enumeration value.
#include "core/NotifyEvents.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/needs/RetireIncomeTypes.h"

#include <QString>
#include <array>

class TRetireActMgr;
class TRetireCustomExpenses;
class TRetireIncomeNeed;
class TRetirePersonBase;
class TSpecialExpenseItem;

// One custom expense. Its dates follow from the owning list's persons and
// are worked out on first use after a change (Invalidate, Assign, a setter).
class TRetireCustomExpense
{
public:
    // Owner and ID stored; everything else zero, not active, dates dirty.
    TRetireCustomExpense(TRetireCustomExpenses* aOwner, int aID);
    virtual ~TRetireCustomExpense() = default;
    TRetireCustomExpense(const TRetireCustomExpense&) = delete;
    TRetireCustomExpense& operator=(const TRetireCustomExpense&) = delete;

    // The month end on which an expense of aOwner starts (month end of the
    // event). A start method that needs a spouse, for an owner without one,
    // gives aOwner's life-expectancy date. Raises "Unknown event type: <n>"
    // for an ordinal outside TSpecialExpenseStartMethod. A nil aOwner gives 0.
    static TDateTime CalcStartDate(TRetirePersonBase* aOwner, int aStartMethod, double aStartValue);
    // The last month end on which an expense that starts on aStartDate is
    // charged (the start date itself for a lump sum). An end method outside
    // TSpecialExpenseEndMethod is read as the owner's life expectancy. A nil
    // aOwner gives aStartDate.
    static TDateTime CalcEndDate(TRetirePersonBase* aOwner, int aFreq, int aEndMethod, double aEndValue,
                                 TDateTime aStartDate);

    // The copy belongs to the list it was made for: the owner is kept (it
    // is taken from aItem only by an expense that has none). Dates dirty.
    void Assign(const TRetireCustomExpense& aItem);
    // The dates are worked out again on next use.
    void Invalidate() { FDirty = true; }
    void AfterCalculate() {}

    // The amount charged in the row's month, today's amount grown by the
    // expense's COLA for each whole year from today to the row's date,
    // rounded to cents; 0 when not active, outside the dates, of a tax type
    // not in aTaxTypes (an empty set takes every type) or, for an annual
    // expense, in another calendar month than the start's.
    Currency ExpenseForDate(const TRetireIncomeNeed& aMonth, TCustomExpenseTaxTypeSet aTaxTypes) const;
    // A sentence for the agent: "LTCI: At retirement a monthly expense of
    // $250 which continues for Ann's life. ...". Raises for an ordinal
    // outside the start or end method enumerations.
    QString Description(bool aIncludeInflationNote) const;

    TRetireCustomExpenses* Owner() const { return FOwner; }
    int ID() const { return FID; }
    TClientSpouse Person() const { return FPerson; }
    void SetPerson(TClientSpouse aValue);
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    // Ordinal of TSpecialExpenseFreq.
    int Freq() const { return FFreq; }
    void SetFreq(TSpecialExpenseFreq aValue);
    // Ordinal of TSpecialExpenseStartMethod.
    int StartMethod() const { return FStartMethod; }
    void SetStartMethod(TSpecialExpenseStartMethod aValue);
    // Age, date or years, by start method.
    double StartValue() const { return FStartValue; }
    void SetStartValue(double aValue);
    // Ordinal of TSpecialExpenseEndMethod.
    int EndMethod() const { return FEndMethod; }
    void SetEndMethod(TSpecialExpenseEndMethod aValue);
    // Months, years, age or date, by end method.
    double EndValue() const { return FEndValue; }
    void SetEndValue(double aValue);
    // Per occurrence, in today's dollars.
    Currency Expense() const { return FExpense; }
    void SetExpense(Currency aValue) { FExpense = aValue; }
    // Yearly increase in percent; EffectveCOLA is 1 + ExpenseCOLA/100.
    double ExpenseCOLA() const { return FExpenseCOLA; }
    void SetExpenseCOLA(double aValue);
    double EffectveCOLA() const { return FEffectveCOLA; }
    TCustomExpenseTaxType TaxType() const { return FTaxType; }
    void SetTaxType(TCustomExpenseTaxType aValue) { FTaxType = aValue; }
    TDateTime StartDate() const;
    TDateTime EndDate() const;
    bool Dirty() const { return FDirty; }
    bool Active() const { return FActive; }
    // A change notifies the owning list's OnChanged.
    void SetActive(bool aValue);

protected:
    // Works the dates out from the owning list's persons.
    void UpdateDates() const;
    // The person whose events govern the expense: the spouse when Person is
    // csSpouse and the household has one, else the client; nil without a
    // list or manager.
    TRetirePersonBase* OwnerPerson() const;

private:
    friend class TRetireCustomExpenses;

    TRetireCustomExpenses* FOwner;
    int FID;
    TClientSpouse FPerson = csClient;
    QString FName;
    int FFreq = sefLumpSum;
    int FStartMethod = resmAge;
    double FStartValue = 0;
    int FEndMethod = seemOwnersLife;
    double FEndValue = 0;
    Currency FExpense;
    double FExpenseCOLA = 0;
    double FEffectveCOLA = 1;
    TCustomExpenseTaxType FTaxType = cettNotTaxed;
    mutable TDateTime FStartDate = 0;
    mutable Word FExpenseMonth = 0;
    mutable TDateTime FEndDate = 0;
    mutable bool FDirty = true;
    bool FActive = false;
};

// One amount of one custom expense (or of the desired end balance, ID -1)
// in one period.
class TRetireCustomExpenseItem
{
public:
    TRetireCustomExpenseItem(int aID, TCustomExpenseTaxType aTaxType, Currency aValue)
        : FID(aID), FTaxType(aTaxType), FValue(aValue)
    {}
    int ID() const { return FID; }
    TCustomExpenseTaxType TaxType() const { return FTaxType; }
    Currency Value() const { return FValue; }
    // For the rows that sum and average periods.
    void SetValue(Currency aValue) { FValue = aValue; }
    void AddValue(Currency aValue) { FValue += aValue; }

private:
    int FID;
    TCustomExpenseTaxType FTaxType;
    Currency FValue;
};

// A period's custom-expense amounts: at most one item per ID and tax type.
class TRetireCustomExpenseItems : public TObjectList<TRetireCustomExpenseItem>
{
public:
    // Adds aValue to the item of that ID and tax type, or appends one.
    TRetireCustomExpenseItem* Add(int aID, TCustomExpenseTaxType aTaxType, Currency aValue);
    // Add(ID, TaxType, Value) of every item of aExpenses.
    void Add(const TRetireCustomExpenseItems& aExpenses);
    // Empties, then Add(aItems).
    void Assign(const TRetireCustomExpenseItems& aItems);
    // Each value := value x aReciprocal rounded to cents.
    void AverageValues(double aReciprocal);
    // -1 when none.
    int IndexOf(int aID, TCustomExpenseTaxType aTaxType) const;

    // Sums of the matching items' values, 0 when none.
    Currency GetExpense(int aID, TCustomExpenseTaxType aTaxType) const;
    Currency Expense(int aID, TCustomExpenseTaxType aTaxType) const { return GetExpense(aID, aTaxType); }
    // Every tax type of that ID.
    Currency GetByID(int aID) const;
    Currency ByID(int aID) const { return GetByID(aID); }
    // Every ID of that tax type.
    Currency GetExpense(TCustomExpenseTaxType aTaxType) const;
    Currency Expense(TCustomExpenseTaxType aTaxType) const { return GetExpense(aTaxType); }
    Currency GetTotalExpense() const;
    Currency TotalExpense() const { return GetTotalExpense(); }
};

// The list of a need model's custom expenses.
class TRetireCustomExpenses : public TObjectList<TRetireCustomExpense>
{
public:
    explicit TRetireCustomExpenses(TRetireActMgr* aActMgr);

    // Appends an expense made by the caller (its owner should be this list).
    using TObjectList<TRetireCustomExpense>::Add;
    // A new expense converted from a special expense, appended and returned.
    TRetireCustomExpense* Add(const TSpecialExpenseItem& aItem);

    // Both search from the last expense backwards; ByID gives nil when none.
    bool IDExists(int aID) const;
    TRetireCustomExpense* ByID(int aID) const;

    // Empties aExpenses, then appends a copy of each expense; the copies
    // belong to aExpenses.
    void AssignTo(TRetireCustomExpenses& aExpenses) const;
    void Invalidate();
    void AfterCalculate();

    // The sum of the expenses' ExpenseForDate.
    Currency ExpenseForDate(const TRetireIncomeNeed& aMonth, TCustomExpenseTaxTypeSet aTaxTypes) const;
    // Adds each active expense's amount of the month (when above 0) to
    // aExpenses under its ID and tax type.
    void ExpensesForDates(const TRetireIncomeNeed& aMonth, TRetireCustomExpenseItems& aExpenses) const;

    int ActiveCount() const;
    bool HasActiveExpenses() const;
    // The manager's client has a spouse.
    bool HasSpouse() const;
    TRetireActMgr* ActMgr() const { return FActMgr; }

    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(const TNotifyEvent& aValue) { FOnChanged = aValue; }
    // Calls OnChanged(this) when it is set.
    void Changed();

private:
    TRetireActMgr* FActMgr;
    TNotifyEvent FOnChanged;
};

// The identifiers of the budget lines.
class TRetireBudgetItemID
{
public:
    // The line's identifier (111 for Leisure / Dining Out, 22 for Meals /
    // Dining Out), -1 for a pair that is no budget line.
    static int GetBugetItemID(TRetireBudgetCategory aCategory, TRetireBudgetDescrip aDescrip);
};

// One budget line with an amount for each priority.
class TRetireBudgetIncomeNeed
{
public:
    // ID from the category and description; values 0.
    TRetireBudgetIncomeNeed(TRetireBudgetCategory aCategory, TRetireBudgetDescrip aDescrip);

    TRetireBudgetCategory Category() const { return FCategory; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    Currency Value(TRetireBudgetPriority aPriority) const { return FValues[aPriority]; }
    void SetValue(TRetireBudgetPriority aPriority, Currency aValue) { FValues[aPriority] = aValue; }
    // Value above 0.
    bool HasValue(TRetireBudgetPriority aPriority) const { return FValues[aPriority] > Currency(); }
    TRetireBudgetDescrip Descript() const { return FDescript1; }
    int ID() const { return FId; }
    // The sum of the three values.
    Currency TotalValue() const;

    void AddValue(TRetireBudgetPriority aPriority, Currency aValue) { FValues[aPriority] += aValue; }
    // Each value := value x aReciprocal rounded to cents.
    void AverageValue(double aReciprocal);

private:
    TRetireBudgetCategory FCategory;
    QString FName;
    std::array<Currency, RetireBudgetPriorityCount> FValues{};
    TRetireBudgetDescrip FDescript1;
    int FId;
};

class TRetireBudgetIncomeNeeds : public TObjectList<TRetireBudgetIncomeNeed>
{
public:
    using TObjectList<TRetireBudgetIncomeNeed>::Add;
    // Appends a new line with aValue under aPriority.
    TRetireBudgetIncomeNeed* Add(TRetireBudgetPriority aPriority, TRetireBudgetCategory aCategory,
                                 TRetireBudgetDescrip aDescrip, const QString& aName, Currency aValue);
    // The first line with that ID / category and description; nil when none.
    TRetireBudgetIncomeNeed* FindItem(int aID) const;
    TRetireBudgetIncomeNeed* FindItem(TRetireBudgetCategory aCategory, TRetireBudgetDescrip aDescrip) const;
    // Merges aItems: the values above 0 of a line whose ID is here are added
    // to it; a line new here is appended once per priority value above 0,
    // each holding that one value.
    void AddValues(const TRetireBudgetIncomeNeeds& aItems);
    // Empties, then AddValues(aItems).
    void Assign(const TRetireBudgetIncomeNeeds& aItems);
    // AverageValue(aReciprocal) of every line.
    void AverageValues(double aReciprocal);

    // The sum of the lines' TotalValue.
    Currency TotalNeed() const;
    // Sums of the matching lines' value of aPriority.
    Currency DescripValue(TRetireBudgetPriority aPriority, TRetireBudgetCategory aCategory,
                          TRetireBudgetDescrip aDescrip) const;
    Currency CategoryValue(TRetireBudgetPriority aPriority, TRetireBudgetCategory aCategory) const;
    Currency PriorityValue(TRetireBudgetPriority aPriority) const;
    bool HasDescripValue(TRetireBudgetPriority aPriority, TRetireBudgetCategory aCategory,
                         TRetireBudgetDescrip aDescrip) const
    {
        return DescripValue(aPriority, aCategory, aDescrip) > Currency();
    }
    bool HasCategoryValue(TRetireBudgetPriority aPriority, TRetireBudgetCategory aCategory) const
    {
        return CategoryValue(aPriority, aCategory) > Currency();
    }
    bool HasPriorityValue(TRetireBudgetPriority aPriority) const { return PriorityValue(aPriority) > Currency(); }
};
