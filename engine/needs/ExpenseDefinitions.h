#pragma once
// Special expenses: the editable, persisted definitions from which the need
// models' custom expenses are made (TRetireCustomExpenses::Add). Each names
// an expense (a nursing-home stay, long-term-care insurance premiums) with
// its owner, frequency, start and end events, amount in today's dollars,
// yearly increase and taxable flag, and can say in plain sentences what is
// wrong with it.
//
// A list lives in an INI text under a section its owner chooses, with one
// further section per item ("<section>_1", "<section>_2", ...). A list that
// was never saved and has no items is seeded with three inactive examples.
//
//     TSpecialExpenseItems items(&client, &spouse);
//     items.LoadFromINIFile(true, "SpecialExpenses", ini);
//     TBadDataMsgs msgs;
//     for (TSpecialExpenseItem* item : items)
//         item->GetErrors(client.HasSpouse(), msgs);
//     items.SaveToINIFile("SpecialExpenses", ini);
//
// Frequency, start and end method are kept as ordinals: a damaged INI text
// may hold a number outside the enumeration, which is kept as read and is
// reported by the date routines of the custom expenses when used.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "core/types/Set.h"
#include "engine/needs/RetireIncomeTypes.h"

#include <QString>
#include <QStringList>

class TBadDataMsgs;
class TCustomIniFile;
class TRetirePersonBase;
class TSpecialExpenseItems;

enum TSpecialExpenseSection
{
    sesNormal = 0,
    sesMedicare = 1
};
using TSpecialExpenseSections = TSet<TSpecialExpenseSection, 2>;

class TSpecialExpenseItem
{
public:
    // The defaults of a new item (active, client, monthly, from age 75 for
    // 10 years, taxable, no amount); aItems may be nil.
    explicit TSpecialExpenseItem(TSpecialExpenseItems* aItems);
    virtual ~TSpecialExpenseItem() = default;
    TSpecialExpenseItem(const TSpecialExpenseItem&) = delete;
    TSpecialExpenseItem& operator=(const TSpecialExpenseItem&) = delete;

    // Copies every field but the owning list (the ID included).
    void Assign(const TSpecialExpenseItem& aItem);
    // Read or write the item's keys in aSection; nothing when aSections is
    // not empty and does not hold sesNormal. Missing keys read their
    // defaults; "Owner" other than 1 reads as the client.
    void LoadFromINIFile(const QString& aSection, const TCustomIniFile& aIF, TSpecialExpenseSections aSections);
    void SaveToINIFile(const QString& aSection, TCustomIniFile& aIF, TSpecialExpenseSections aSections) const;
    // Checks the item and adds one error text to aErrorMsgs when something
    // is wrong; never raises.
    void GetErrors(bool aHasSpouse, TBadDataMsgs& aErrorMsgs) const;

    TSpecialExpenseItems* Items() const { return FItems; }
    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    bool Active() const { return FActive; }
    void SetActive(bool aValue) { FActive = aValue; }
    TClientSpouse Person() const { return FPerson; }
    void SetPerson(TClientSpouse aValue) { FPerson = aValue; }
    // Ordinal of TSpecialExpenseFreq.
    int Freq() const { return FEventFreq; }
    void SetFreq(TSpecialExpenseFreq aValue) { FEventFreq = aValue; }
    // Ordinal of TSpecialExpenseStartMethod.
    int StartMethod() const { return FStartMethod; }
    void SetStartMethod(TSpecialExpenseStartMethod aValue) { FStartMethod = aValue; }
    double StartYears() const { return FStartYears; }
    void SetStartYears(double aValue) { FStartYears = aValue; }
    TDateTime StartDate() const { return FStartDate; }
    void SetStartDate(TDateTime aValue) { FStartDate = aValue; }
    double StartAge() const { return FStartAge; }
    void SetStartAge(double aValue) { FStartAge = aValue; }
    // Ordinal of TSpecialExpenseEndMethod.
    int EndMethod() const { return FEndMethod; }
    void SetEndMethod(TSpecialExpenseEndMethod aValue) { FEndMethod = aValue; }
    double EndYears() const { return FEndYears; }
    void SetEndYears(double aValue) { FEndYears = aValue; }
    TDateTime EndDate() const { return FEndDate; }
    void SetEndDate(TDateTime aValue) { FEndDate = aValue; }
    double EndAge() const { return FEndAge; }
    void SetEndAge(double aValue) { FEndAge = aValue; }
    int EndMonths() const { return FEndMonths; }
    void SetEndMonths(int aValue) { FEndMonths = aValue; }
    Currency Value() const { return FValue; }
    void SetValue(Currency aValue) { FValue = aValue; }
    // Percent a year.
    double COLA() const { return FCOLA; }
    void SetCOLA(double aValue) { FCOLA = aValue; }
    bool Taxable() const { return FTaxable; }
    void SetTaxable(bool aValue) { FTaxable = aValue; }

    // StartAge, StartDate or StartYears by start method; 0 for the others.
    double StartValue() const;
    // EndMonths, EndYears, EndAge or EndDate by end method; 0 for the others.
    double EndValue() const;

private:
    int FID = 0;
    TSpecialExpenseItems* FItems;
    QString FName;
    bool FActive = true;
    TClientSpouse FPerson = csClient;
    int FEventFreq = sefMonthly;
    int FStartMethod = resmAge;
    double FStartYears = 10;
    TDateTime FStartDate = 0;
    double FStartAge = 75;
    int FEndMethod = seemNumYears;
    double FEndYears = 10;
    TDateTime FEndDate = 0;
    double FEndAge = 80;
    int FEndMonths = 60;
    Currency FValue;
    double FCOLA = 0;
    bool FTaxable = true;
};

class TSpecialExpenseItems : public TObjectList<TSpecialExpenseItem>
{
public:
    // The household's persons, not owned; either may be nil.
    TSpecialExpenseItems(TRetirePersonBase* aClient, TRetirePersonBase* aSpouse);

    // A new item with the defaults and the first of -1, -2, ... that no item
    // has as ID; appended and returned.
    TSpecialExpenseItem* Add();
    // Empties, then a copy of each item of aItems (IDs included).
    void Assign(const TSpecialExpenseItems& aItems);
    // nil when none.
    TSpecialExpenseItem* ItemByID(int aID) const;
    // The last item of that name, ignoring case; -1 when none.
    int IndexOfName(const QString& aName) const;
    // A name no item has (ignoring case): aBaseName, then "aBaseName #1",
    // "#2", ...; "Special Expense #1", "#2", ... for an empty aBaseName.
    // aNames play no part.
    QString GetNewName(const QString& aBaseName) const;
    QString GetNewName(const QString& aBaseName, const QStringList& aNames) const;

    // Empties and reads the list from aSection; seeds the three inactive
    // examples when nothing was read and the list was never saved.
    // aCreateDefault has no effect.
    void LoadFromINIFile(bool aCreateDefault, const QString& aSection, const TCustomIniFile& aIF);
    void SaveToINIFile(const QString& aSection, TCustomIniFile& aIF) const;

    // Some item has an ID below 0 (every item made by Add or loaded).
    bool HasUnsavedItems() const;
    TRetirePersonBase* Client() const { return FClient; }
    TRetirePersonBase* Spouse() const { return FSpouse; }

private:
    TRetirePersonBase* FClient;
    TRetirePersonBase* FSpouse;
};
