#pragma once
// The rows behind the benefit options grid of the Overview page: one row per
// visible option of a person's defined-benefit account, with the savings
// still needed if that option were elected, its income while both live, its
// cost against the primary option and the survivors' incomes. Edits made in
// the grid go straight into the account's option objects; the page then
// recalculates.
//
//     TDBOptionData data(&calcs);
//     data.SetDBAct(person->DBAct());     // signals OnDataChanged
//     data.SetMonthsToWait(12);
//     data.UpdateData();                   // every option elected in turn
//     data.GetValue(0, dbogiBothIncome);   // the primary's monthly value
//     data.SetValue(1, dbogiSpousePercent, u"pop-up"_s);   // stores -1
//
// Contract:
// - UpdateData elects each visible option in turn to read the savings it
//   leaves; whatever happens it elects the option elected before again and
//   invalidates the savings results (a scope guard).
// - GetValue outside 0..RecordCount()-1 answers an empty value.
// - SetValue without an account does nothing. A row whose option is gone
//   raises Exception "Unable to locate option to edit: "<name>"."; any item
//   but the both-alive income of the primary's row raises Exception "Data
//   access to Primary Option field not allowed. Unable to set value.".
//   Values within 0.01 of the current one (0.0001 for the spouse percent)
//   change nothing. A refused spouse value is reported through OnError
//   (title, text) and counts as a change all the same.
// - OnDataChanged follows every rebuild and every accepted edit; after an
//   edit OnEditedData follows it.
//
// Window thread only.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TDBAccount;
class TRetireCalcs;

// The data items of the grid, by column position.
enum TDBOptionGridItem
{
    dbogiOptionID = 0,
    dbogiIsPrimary = 1,
    dbogiSelected = 2,
    dbogiName = 3,
    dbogiShortName = 4,
    dbogiSavingsToday = 5,
    dbogiSavingsPreTax = 6,
    dbogiSavingsAfterTax = 7,
    dbogiSavingsInMonths = 8,
    dbogiSavingsInMonthsPreTax = 9,
    dbogiSavingsInMonthsAfterTax = 10,
    dbogiBothIncome = 11,
    dbogiBothPercent = 12,
    dbogiInitialCost = 13,
    dbogiLifetimeCost = 14,
    dbogiClientIncome = 15,
    dbogiClientPercent = 16,
    dbogiSpouseIncome = 17,
    dbogiSpousePercent = 18,
    dbogiSpouseCustomPercent = 19,
    dbogiSpouseCustomDollar = 20
};
inline constexpr int DBOptionGridItemCount = 21;

// One row of the grid.
struct TDBAccountGridOption
{
    int ID = 0;
    TClientSpouse ClientSpouse = csClient;
    bool IsPrimary = false;
    bool Selected = false;
    QString Name;
    QString ShortName;
    QString Description;
    QString PopupText;
    double SavingsToday = 0;
    double SavingsInMonths = 0;
    // Savings split by tax kind: never filled.
    double SavingsPreTax = 0;
    double SavingsAfterTax = 0;
    double SavingsInMonthsPreTax = 0;
    double SavingsInMonthsAfterTax = 0;
    Currency BothIncome;
    double BothPercent = 0;
    double InitialCost = 0;
    double LifetimeCost = 0;
    Currency ClientIncome;
    // Negative: the income pops up to the primary's.
    double ClientPercent = 0;
    Currency SpouseIncome;
    double SpousePercent = 0;
    bool SpouseCustomPercent = false;
    bool SpouseCustomDollar = false;

    // "%.4f%%" of the percent when 0 or more, else PopupText.
    QString ClientPercentStr() const;
    QString SpousePercentStr() const;
};

class TDBAccountGridOptionList
{
public:
    TDBAccountGridOption& Add();
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    TDBAccountGridOption& Items(int aIndex) { return *FItems.at(static_cast<std::size_t>(aIndex)); }
    const TDBAccountGridOption& Items(int aIndex) const { return *FItems.at(static_cast<std::size_t>(aIndex)); }
    // The first row of that identifier; null when none.
    TDBAccountGridOption* GetOptionByID(int aID) const;

private:
    std::vector<std::unique_ptr<TDBAccountGridOption>> FItems;
};

class TDBOptionData
{
public:
    explicit TDBOptionData(TRetireCalcs* aRetireCalcs);

    TDBAccountGridOptionList& GridData() { return FGridData; }
    const TDBAccountGridOptionList& GridData() const { return FGridData; }
    TRetireCalcs* RetireCalcs() const { return FRetireCalcs; }
    TDBAccount* DBAct() const { return FDBAct; }
    // Another account signals a data change.
    void SetDBAct(TDBAccount* aValue);
    int MonthsToWait() const { return FMonthsToWait; }
    void SetMonthsToWait(int aValue) { FMonthsToWait = aValue; }
    int RecordCount() const { return FGridData.Count(); }

    // Rebuilds the rows from the account (none without one).
    void UpdateData();
    QVariant GetValue(int aRecord, int aItem) const;
    void SetValue(int aRecord, int aItem, const QVariant& aValue);

    std::function<void()> OnEditedData;
    std::function<void()> OnDataChanged;
    std::function<void(const QString& aTitle, const QString& aText)> OnError;

private:
    void DataChanged();
    // aValue as a percent: -1 for the plan's popup text (any case).
    double PercentFromValue(const QVariant& aValue) const;

    TDBAccountGridOptionList FGridData;
    TRetireCalcs* FRetireCalcs;
    TDBAccount* FDBAct = nullptr;
    int FMonthsToWait = 0;
};

// The choice of the final average salary method window written into the
// account: the method, and with the manual method the typed amount (dollars,
// stored as currency in any case). True when the method changed, or with
// the manual method when the amount differs from the stored one.
bool DBApplyFASMethod(TDBAccount& aAct, TDBFASMethod aMethod, double aManualAmount);

// "<the plan's FAS term> Calculation Method" and the window's description.
QString DBFASMethodCaption(const TDBAccount& aAct);
QString DBFASMethodDescription(const TDBAccount& aAct);
