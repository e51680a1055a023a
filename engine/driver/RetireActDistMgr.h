#pragma once
// TRetireActDistMgr: the order in which a case asks its accounts for money
// when a retirement month's required income falls short of the need, and
// how deep those requests may reach.
//
// The order has two layers. The default comparison (CompareActSortOrder)
// ranks accounts by the case's tax-neutral priorities, copied from the
// agent's default setup (TRetireActDistPriority, AssignDefaultsDist): rates
// of return, retirement balances, account categories and payout methods,
// then side fund first, internal name and sort order. On top of it the agent
// may give per-year custom orders: lists of account internal names, each
// applying from January of its year until the next listed year. An account
// missing from the list in force is asked before the listed ones.
//
//     TRetireActDistMgr mgr;
//     mgr.AssignDefaultsDist(setup.ActDist());          // the agent's defaults
//     mgr.LoadFromINIFile(caseINI);                     // "ActPriority-ByDate" sections
//     mgr.TaxNeutral().SortRetireActs(requestActs);     // default order
//     mgr.TaxNeutral().SortRetireActs(2031, requestActs);
//
// Every change of a custom order or of a manager option calls OnChanged,
// which the case wires to invalidate its results.
#include "core/NotifyEvents.h"
#include "core/RetireActDistPriority.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <QStringList>
#include <array>

class TCustomIniFile;
class TRetireAccount;
class TRetireAccounts;
class TRetireActDistMgr;

// The INI section of the custom orders; entry i (from 1) lives in
// "ActPriority-ByDate_<i>".
inline constexpr const char* STR_ACT_PRIORITY_BY_DATE = "ActPriority-ByDate";

// The captions of the tax-wise bracket rules, by TTaxWiseDistPrioirtyMethod,
// as the setup page shows them.
inline constexpr std::array<const char*, TTaxWiseBaseActTypeDistOrder::PriorityCount> TaxWiseDistPrioirtyMethodCaptions{
    "Disregard Brackets", "Below Threshold", "Above Threshold"};

// The value's name ("rtwdpFullyTaxable"); empty for a value out of range.
QString RetireTaxWiseDistPriorityName(TRetireTaxWiseDistPriority aValue);
// The value names of the list joined by "," (nothing after the last one;
// empty for an empty list).
QString TaxWiseDistPrioritiesCommaText(const TTaxWiseDistPriorities& aPriorities);

// Erases every section of aIF whose name starts with aPrefix (without regard
// to case, as section names are compared).
void ClearINISectionsByPrefix(TCustomIniFile& aIF, const QString& aPrefix);

// The custom order of one year: account internal names, most wanted first.
class TRetireDateActPriorty
{
public:
    explicit TRetireDateActPriorty(int aYear = 0) : FYear(aYear) {}

    int Year() const { return FYear; }
    void SetYear(int aValue) { FYear = aValue; }
    QStringList& Acts() { return FActs; }
    const QStringList& Acts() const { return FActs; }
    // The names one per line, each line ended by CR LF.
    QString ActsText() const;
    // Splits at CR LF, CR or LF.
    void SetActsText(const QString& aText);
    // The position of aInternalName in Acts (case ignored); -1 when absent.
    int IndexOfAct(const QString& aInternalName) const;

    // "Year" (-1 when missing or not a number) and "Accounts" (INI-decoded
    // text; empty when missing).
    void LoadFromINIFile(const QString& aSectionName, const TCustomIniFile& aIF);
    void SaveToINIFile(const QString& aSectionName, TCustomIniFile& aIF) const;

private:
    int FYear;
    QStringList FActs;
};

// The custom orders, kept in ascending year order after every add and load
// (entries of the same year keep the order they came in).
class TRetireDateActPriorties : public TObjectList<TRetireDateActPriorty>
{
public:
    // Appends a new entry of year 0.
    TRetireDateActPriorty* Add();
    // Appends (taking ownership) and re-sorts; the item's new position.
    int Add(TRetireDateActPriorty* aItem);
    // The entry of aYear, appended when missing; with aActs its list is
    // replaced by a copy of aActs' text.
    TRetireDateActPriorty* Add(int aYear, const QStringList* aActs);
    // Clears, then Add(year, acts) for each entry of aItem (so entries of
    // one year collapse into one with the last list).
    void Assign(const TRetireDateActPriorties& aItem);

    // The index of the first entry of aYear; -1 when none.
    int GetYearIndex(int aYear) const;
    int YearIndex(int aYear) const { return GetYearIndex(aYear); }
    bool HasYearInList(int aYear) const { return GetYearIndex(aYear) >= 0; }
    // Deletes the first entry of aYear; whether there was one.
    bool ClearCustomizationForYear(int aYear);
    // The last entry whose year is not after aYear (the latest order in force
    // in aYear); nullptr when none is.
    const TRetireDateActPriorty* EntryForYear(int aYear) const;

    // Erases every "ActPriority-ByDate" section, then writes "Count" and one
    // numbered section per entry.
    void SaveToINIFile(TCustomIniFile& aIF) const;
    // Appends the stored entries to those already held (the count defaults
    // to the number held), then sorts. Numbered sections missing from the
    // text are skipped.
    void LoadFromINIFile(const TCustomIniFile& aIF);

private:
    void SortByYear();
};

// Holds the comparison of the default order; no state.
class TTaxNeutralCompareActs
{
public:
    // Negative: A is asked before B; positive: after; 0 only for the same
    // account (or two accounts alike in every key, name and sort order).
    static int CompareActSortOrder(const TTaxNeutralDistSetup& aConfig, TRetireAccount* A, TRetireAccount* B);
};

// The tax-neutral configuration of a case: the default order and the
// per-year custom orders.
class TTaxNeutralConfig
{
public:
    explicit TTaxNeutralConfig(TRetireActDistMgr* aDistMgr);
    TTaxNeutralConfig(const TTaxNeutralConfig&) = delete;
    TTaxNeutralConfig& operator=(const TTaxNeutralConfig&) = delete;

    TTaxNeutralDistSetup& DefaultDist() { return FDefaultDist; }
    const TTaxNeutralDistSetup& DefaultDist() const { return FDefaultDist; }
    TRetireDateActPriorties& Years() { return FYears; }
    const TRetireDateActPriorties& Years() const { return FYears; }
    TRetireActDistMgr* DistMgr() const { return FDistMgr; }
    // Kept and copied for the pages that edit them; the projection does
    // not read them.
    bool AllowAccessToRestricedDistFunds() const { return FAllowAccessToRestricedDistFunds; }
    void SetAllowAccessToRestricedDistFunds(bool aValue) { FAllowAccessToRestricedDistFunds = aValue; }
    bool AllowAccessToRestricedTaxFunds() const { return FAllowAccessToRestricedTaxFunds; }
    void SetAllowAccessToRestricedTaxFunds(bool aValue) { FAllowAccessToRestricedTaxFunds = aValue; }

    // Stores aActs (when given) as the order of aYear, then tells the
    // manager.
    void SetOrder(int aYear, const QStringList* aActs);
    // DefaultDist, Years and the two flags.
    void Assign(const TTaxNeutralConfig& aItem);
    void Clear() { FYears.Clear(); }
    void SaveToINIFile(TCustomIniFile& aIF) const { FYears.SaveToINIFile(aIF); }
    void LoadFromINIFile(const TCustomIniFile& aIF) { FYears.LoadFromINIFile(aIF); }

    // Sorts in place: by the position in the custom order in force in aYear,
    // then by the default comparison.
    void SortRetireActs(int aYear, TRetireAccounts& aRetireActs) const;
    // The same for year 0: only an order stored for year 0 or before applies.
    void SortRetireActs(TRetireAccounts& aRetireActs) const { SortRetireActs(0, aRetireActs); }

    bool HasYearInList(int aYear) const { return FYears.HasYearInList(aYear); }
    bool HasCustomizationForYear(int aYear) const { return FYears.HasYearInList(aYear); }
    // Some custom order starts after aRetireYear, so the order changes
    // during retirement.
    bool GetHasPostRetirementSortOrder(int aRetireYear) const;
    bool HasPostRetirementSortOrder(int aRetireYear) const { return GetHasPostRetirementSortOrder(aRetireYear); }

private:
    TTaxNeutralDistSetup FDefaultDist;
    TRetireDateActPriorties FYears;
    TRetireActDistMgr* FDistMgr;
    bool FAllowAccessToRestricedDistFunds = false;
    bool FAllowAccessToRestricedTaxFunds = false;
};

class TRetireActDistMgr
{
public:
    TRetireActDistMgr();
    TRetireActDistMgr(const TRetireActDistMgr&) = delete;
    TRetireActDistMgr& operator=(const TRetireActDistMgr&) = delete;

    TTaxNeutralConfig& TaxNeutral() { return FTaxNeutral; }
    const TTaxNeutralConfig& TaxNeutral() const { return FTaxNeutral; }
    const TNotifyEvent& OnChanged() const { return FOnChanged; }
    void SetOnChanged(const TNotifyEvent& aValue) { FOnChanged = aValue; }

    // Need money may come from restricted funds (requests up to
    // rartUnrestrictedNeed); false after construction.
    bool AllowAccessToRestricedDistFunds() const { return FAllowAccessToRestricedDistFunds; }
    void SetAllowAccessToRestricedDistFunds(bool aValue);
    // Stored and edited; the projection does not read it.
    bool AllowAccessToRestricedTaxFunds() const { return FAllowAccessToRestricedTaxFunds; }
    void SetAllowAccessToRestricedTaxFunds(bool aValue);
    // Stored and edited; the projection does not read it. True after
    // construction.
    bool BracketSensative() const { return FBracketSensative; }
    void SetBracketSensative(bool aValue);

    // The deepest request type of a month: rartUnrestrictedNeed with access
    // to restricted funds, else rartRestrictedNeed.
    TRetireAccountRequestType GetHighRequestType() const;
    TRetireAccountRequestType HighRequestType() const { return GetHighRequestType(); }
    bool GetHasCustomOrdering() const { return !FTaxNeutral.Years().IsEmpty(); }
    bool HasCustomOrdering() const { return GetHasCustomOrdering(); }
    bool GetHasCustomizationForYear(int aYear) const { return FTaxNeutral.HasYearInList(aYear); }
    bool HasCustomizationForYear(int aYear) const { return GetHasCustomizationForYear(aYear); }

    // The custom orders only.
    void LoadFromINIFile(const TCustomIniFile& aIF) { FTaxNeutral.LoadFromINIFile(aIF); }
    void SaveToINIFile(TCustomIniFile& aIF) const { FTaxNeutral.SaveToINIFile(aIF); }
    // The tax-neutral configuration only; the manager's own options stay.
    void Assign(const TRetireActDistMgr& aItem);
    // The default order becomes a copy of the setup's tax-neutral part.
    void AssignDefaultsDist(const TRetireActDistPriority& aDefaults);
    // Drops every custom order (and notifies) when there is one.
    void ClearCustomOrdering();
    // Drops aYear's order and notifies when there was one.
    void ClearCustomOrderingForYear(int aYear);

    // OnChanged(this) when assigned.
    void Changed();

private:
    TTaxNeutralConfig FTaxNeutral;
    TNotifyEvent FOnChanged;
    bool FAllowAccessToRestricedDistFunds = false;
    bool FAllowAccessToRestricedTaxFunds = false;
    bool FBracketSensative = true;
};
