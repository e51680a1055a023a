#pragma once
// The default distribution priority of the projection: the order in which
// accounts give money when the income of a retirement month falls short.
// The tax-neutral part orders by account properties and by payout method;
// the tax-wise part orders by taxation of the money for each of three
// bracket rules and says which kinds may be drawn at all. The gap settings
// keep one such object; the setup pages edit it and every case copies it.
#include "core/PensionTypes.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

enum TRetireTaxNeutralDistPriority
{
    rtndpLowerRetireROR = 0,
    rtndpHigherRetireROR = 1,
    rtndpLowerRetireBalance = 2,
    rtndpHigherRetireBalance = 3,
    rtndpRetireActs = 4,
    rtndpSavingsActs = 5,
    rtndpSideFund = 6,
    rtndpPayoutMethod = 7,
    rtndpDBCashAct = 8,
    rtndpIncomeAnnuity = 9
};
inline constexpr int RetireTaxNeutralDistPriorityHigh = rtndpIncomeAnnuity;

enum TRetireTaxWiseDistPriority
{
    rtwdpFullyTaxable = 0,
    rtwdpNonTaxable = 1,
    rtwdpCapGains = 2,
    rtwdpPartiallyTaxable = 3
};
inline constexpr int RetireTaxWiseDistPriorityHigh = rtwdpPartiallyTaxable;

enum TTaxWiseDistPrioirtyMethod { twdpmIgnoreBrackets = 0, twdpmAtOrBelowValue = 1, twdpmAboveValue = 2 };
inline constexpr int TaxWiseDistPrioirtyMethodHigh = twdpmAboveValue;

// An ordered list of enumeration values.
template <typename E>
class TEnumList
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    E operator[](int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
    const std::vector<E>& Items() const { return FItems; }
    int IndexOf(E aValue) const
    {
        const auto it = std::find(FItems.begin(), FItems.end(), aValue);
        return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
    }
    bool Contains(E aValue) const { return IndexOf(aValue) >= 0; }
    void Append(E aValue) { FItems.push_back(aValue); }
    void Clear() { FItems.clear(); }
    // Takes the item at aFrom out and puts it in at aTo; both must be
    // positions of the list.
    void Move(int aFrom, int aTo)
    {
        const E v = FItems.at(static_cast<std::size_t>(aFrom));
        FItems.erase(FItems.begin() + aFrom);
        FItems.insert(FItems.begin() + aTo, v);
    }
    bool operator==(const TEnumList& aOther) const { return FItems == aOther.FItems; }

protected:
    std::vector<E> FItems;
};

class TTaxNeutralDistPriroties : public TEnumList<TRetireTaxNeutralDistPriority>
{
public:
    // Appends each item not yet in the list; never rtndpIncomeAnnuity.
    void Add(std::initializer_list<TRetireTaxNeutralDistPriority> aItems);
    void Add(TRetireTaxNeutralDistPriority aItem) { Add({aItem}); }
    // Side fund, then lower retirement rate of return, then smaller balance.
    void AddDefaultItems();
    void Assign(const TTaxNeutralDistPriroties& aPriorities) { FItems = aPriorities.FItems; }
};

class TRetirePayoutMethods : public TEnumList<TRetirePayoutMethod>
{
public:
    // Every payout method in ordinal order but the annuity methods and the
    // methods never offered.
    TRetirePayoutMethods();
    void Assign(const TRetirePayoutMethods& aList) { FItems = aList.FItems; }
};

class TTaxWiseDistPriorities : public TEnumList<TRetireTaxWiseDistPriority>
{
public:
    explicit TTaxWiseDistPriorities(TTaxWiseDistPrioirtyMethod aMethod);
    TTaxWiseDistPrioirtyMethod Method() const { return FMethod; }
    // Appends each item not yet present.
    void Add(std::initializer_list<TRetireTaxWiseDistPriority> aItems);
    bool Exists(TRetireTaxWiseDistPriority aPriority) const { return Contains(aPriority); }
    // Clears, copies every item (duplicates included); with
    // aCheckAllExist appends the missing values in ordinal order.
    void Assign(const TTaxWiseDistPriorities& aPriorities, bool aCheckAllExist);
    // Above the threshold: non-taxable, capital gains, partially taxable,
    // fully taxable; otherwise fully taxable, partially taxable, capital
    // gains, non-taxable.
    void AssignDefaultItems();

private:
    TTaxWiseDistPrioirtyMethod FMethod;
};

class TTaxNeutralDistSetup
{
public:
    TTaxNeutralDistPriroties& Priorities() { return FPriorities; }
    const TTaxNeutralDistPriroties& Priorities() const { return FPriorities; }
    TRetirePayoutMethods& PayoutMethodPriority() { return FPayoutMethodPriority; }
    const TRetirePayoutMethods& PayoutMethodPriority() const { return FPayoutMethodPriority; }
    void Assign(const TTaxNeutralDistSetup& aSource);

private:
    TTaxNeutralDistPriroties FPriorities;   // empty after construction
    TRetirePayoutMethods FPayoutMethodPriority;
};

class TTaxWiseBaseActTypeDistOrder
{
public:
    static constexpr int PriorityCount = 3;
    TTaxWiseBaseActTypeDistOrder();
    TTaxWiseDistPriorities& GetPriority(TTaxWiseDistPrioirtyMethod aMethod);
    const TTaxWiseDistPriorities& GetPriority(TTaxWiseDistPrioirtyMethod aMethod) const;
    TTaxWiseDistPriorities& GetAllowDist(TTaxWiseDistPrioirtyMethod aMethod);
    const TTaxWiseDistPriorities& GetAllowDist(TTaxWiseDistPrioirtyMethod aMethod) const;
    // The priority lists are copied with the missing values appended, the
    // allow lists as they are.
    void Assign(const TTaxWiseBaseActTypeDistOrder& aSource);

private:
    std::vector<TTaxWiseDistPriorities> FPriorities;
    std::vector<TTaxWiseDistPriorities> FAllowDists;
};

class TTaxWiseActTypeDistSetup
{
public:
    TTaxWiseBaseActTypeDistOrder& ActTypeConfig() { return FActTypeConfig; }
    const TTaxWiseBaseActTypeDistOrder& ActTypeConfig() const { return FActTypeConfig; }
    void Assign(const TTaxWiseActTypeDistSetup& aSource) { FActTypeConfig.Assign(aSource.FActTypeConfig); }

private:
    TTaxWiseBaseActTypeDistOrder FActTypeConfig;
};

class TRetireActDistPriority
{
public:
    TTaxNeutralDistSetup& TaxNeutral() { return FTaxNeutral; }
    const TTaxNeutralDistSetup& TaxNeutral() const { return FTaxNeutral; }
    TTaxWiseActTypeDistSetup& TaxWise() { return FTaxWise; }
    const TTaxWiseActTypeDistSetup& TaxWise() const { return FTaxWise; }
    void Assign(const TRetireActDistPriority& aSource);

private:
    TTaxNeutralDistSetup FTaxNeutral;
    TTaxWiseActTypeDistSetup FTaxWise;
};
