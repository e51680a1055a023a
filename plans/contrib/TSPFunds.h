#pragma once
// What a TSP account holds and how it splits: the individual funds G, F, C,
// S and I with their balances and shares of the contributions, the
// lifecycle ("L") funds of an account that mixes several, today's split of
// the account over the five funds, and the per-fund rows of the
// contribution breakdown the input screens and reports show.
//
//     TGFCSIFunds funds([&] { account.Changed(); });
//     funds.Add(tspC, 60, Currency(10000));
//     TTSPFundAllocs split;
//     TTSPCurrentAlloc(holdings).GetClientAlloc(fund, split);
//     split.GetFundTypeAlloc(tspC);                 // percent of the account
//
// The lifecycle funds live a layer above the plans: they are held here by
// pointer and read through ITSPLifeCycleFunds, which the federal model
// installs at start-up (InstallTSPLifeCycleFunds).
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "plans/model/PlanTypes.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>

class TBaseTSPLifeCycleFund;
class TPreRetireValues;
class TRetireActMgr;

// The percents of G, F, C, S and I, indexed by TGFCSIFundType.
using TGFCSIPercents = std::array<double, 5>;

// How the plans see the lifecycle funds.
class ITSPLifeCycleFunds
{
public:
    virtual ~ITSPLifeCycleFunds() = default;
    // The fund with that ID; none when there is no such fund.
    virtual TBaseTSPLifeCycleFund* ByID(int aID) const = 0;
    virtual int ID(const TBaseTSPLifeCycleFund& aFund) const = 0;
    virtual QString Name(const TBaseTSPLifeCycleFund& aFund) const = 0;
    // The participant's own G/F/C/S/I mix (the mix of L funds is one too).
    virtual bool IsCustom(const TBaseTSPLifeCycleFund& aFund) const = 0;
    // The mix of L funds.
    virtual bool IsMixed(const TBaseTSPLifeCycleFund& aFund) const = 0;
    virtual bool HasExpired(const TBaseTSPLifeCycleFund& aFund) const = 0;
    // The fund's percents for the quarter of aDate; false for a fund without
    // quarters.
    virtual bool GetAllocPercents(const TBaseTSPLifeCycleFund& aFund, TDateTime aDate,
                                  TGFCSIPercents& aPercents) const = 0;
};
// Installs the lifecycle funds (not owned); null removes them.
void SetTSPLifeCycleFunds(const ITSPLifeCycleFunds* aFunds);
// The installed funds; raises an error when none are installed.
const ITSPLifeCycleFunds& TSPLifeCycleFundsIntf();
bool TSPLifeCycleFundsInstalled();

// "G", "F", "C", "S" or "I".
QString GFCSIFundName(TGFCSIFundType aFundType);

// One individual fund held.
class TGFCSIFund
{
public:
    using TOnChanged = std::function<void(TGFCSIFund*)>;
    explicit TGFCSIFund(TGFCSIFundType aFundType) : FFundType(aFundType) {}

    int ID() const { return static_cast<int>(FFundType); }
    QString Name() const { return GFCSIFundName(FFundType); }
    TGFCSIFundType FundType() const { return FFundType; }
    // Percent of the employee contributions directed to this fund; a change
    // of more than 0.0001 is reported.
    double EEContribAlloc() const { return FEEContribAlloc; }
    void SetEEContribAlloc(double aValue);
    Currency Balance() const { return FBalance; }
    void SetBalance(Currency aValue) { FBalance = aValue; }
    Currency RetireBalance() const { return FRetireBalance; }
    void SetRetireBalance(Currency aValue) { FRetireBalance = aValue; }
    double EEWeightedAlloc() const { return FEEWeightedAlloc; }
    void SetEEWeightedAlloc(double aValue) { FEEWeightedAlloc = aValue; }
    double ERWeightedAlloc() const { return FERWeightedAlloc; }
    void SetERWeightedAlloc(double aValue) { FERWeightedAlloc = aValue; }
    // The share (a fraction) of the account's employee / employer
    // contributions that lands in this fund.
    double EEFundsWeightedAlloc() const { return FEEFundsWeightedAlloc; }
    void SetEEFundsWeightedAlloc(double aValue) { FEEFundsWeightedAlloc = aValue; }
    double ERFundsWeightedAlloc() const { return FERFundsWeightedAlloc; }
    void SetERFundsWeightedAlloc(double aValue) { FERFundsWeightedAlloc = aValue; }

    // The allocation through its setter, then the balance, reported only
    // when it moves by more than a cent.
    void SetValues1(double aEEContribAlloc, Currency aBalance);
    // Every value, not the notification.
    void Assign(const TGFCSIFund& aFund);
    void SetOnChanged(TOnChanged aValue) { FOnChanged = std::move(aValue); }

private:
    void Changed();

    TOnChanged FOnChanged;
    TGFCSIFundType FFundType;
    double FEEContribAlloc = 0;
    Currency FBalance;
    Currency FRetireBalance;
    double FEEWeightedAlloc = 0;
    double FERWeightedAlloc = 0;
    double FEEFundsWeightedAlloc = 0;
    double FERFundsWeightedAlloc = 0;
};

class TGFCSIFunds : public TObjectList<TGFCSIFund>
{
public:
    explicit TGFCSIFunds(std::function<void()> aOnChanged = {}) : FOnChanged(std::move(aOnChanged)) {}

    using TObjectList<TGFCSIFund>::Add;
    // A new fund, its changes reported as the list's; adding is not a change.
    TGFCSIFund* Add(TGFCSIFundType aFundType, double aEEContribAlloc, Currency aBalance);
    TGFCSIFund* GetByType(TGFCSIFundType aType) const;
    TGFCSIFund* GetByID(int aID) const;
    // The fund's EEWeightedAlloc x 100; 0 when it is not held.
    double GetElectivePercent(TGFCSIFundType aFundType) const;
    double TotalEEContribAlloc() const;
    Currency TotalBalance() const;
    void Assign(const TGFCSIFunds& aFunds);

    double Allocation() const { return FAllocation; }
    void SetAllocation(double aValue) { FAllocation = aValue; }

private:
    std::function<void()> FOnChanged;
    double FAllocation = 0;
};

// One lifecycle fund held.
class TTSPMixedAlloc
{
public:
    TTSPMixedAlloc(TRetireActMgr* aActMgr, TBaseTSPLifeCycleFund* aFund, Currency aBalance, Currency aContrib);
    ~TTSPMixedAlloc();
    TTSPMixedAlloc(const TTSPMixedAlloc&) = delete;
    TTSPMixedAlloc& operator=(const TTSPMixedAlloc&) = delete;

    TBaseTSPLifeCycleFund* Fund() const { return FFund; }
    void SetFund(TBaseTSPLifeCycleFund* aValue) { FFund = aValue; }
    Currency Balance() const { return FBalance; }
    void SetBalance(Currency aValue) { FBalance = aValue; }
    // The entered contribution per paycheck into this fund.
    Currency Contrib() const { return FContrib; }
    void SetContrib(Currency aValue) { FContrib = aValue; }
    TPreRetireValues& PreRetireValues() const { return *FPreRetireValues; }
    double EEWeightedAlloc() const { return FEEWeightedAlloc; }
    void SetEEWeightedAlloc(double aValue) { FEEWeightedAlloc = aValue; }

    bool HasValues() const { return FBalance > Currency() || FContrib > Currency(); }
    Currency RetireBalance() const;
    // The first paycheck's amounts of the projection; before one has run,
    // the entered contribution and no agency amount.
    Currency InitEEContrib() const;
    Currency InitERContrib() const;
    void Clear();
    // Balance, contribution, fund and EEWeightedAlloc.
    void Assign(const TTSPMixedAlloc& aAlloc);

private:
    Currency FBalance;
    Currency FContrib;
    TBaseTSPLifeCycleFund* FFund;
    std::unique_ptr<TPreRetireValues> FPreRetireValues;
    double FEEWeightedAlloc = 0;
};

class TTSPMixedAllocs : public TObjectList<TTSPMixedAlloc>
{
public:
    TTSPMixedAllocs(TRetireActMgr* aActMgr, std::function<void()> aOnChanged = {})
        : FActMgr(aActMgr), FOnChanged(std::move(aOnChanged))
    {}

    // Appends and reports the change.
    int Add(TTSPMixedAlloc* aItem);
    TTSPMixedAlloc* Add(TBaseTSPLifeCycleFund* aFund, Currency aBalance, Currency aContrib);
    // Empties the list, reporting a change when it held anything.
    void Clear();
    // The holding of the fund with aFund's ID; none when there is none.
    TTSPMixedAlloc* FindByFund(const TBaseTSPLifeCycleFund* aFund) const;
    Currency TotalBalance() const;
    Currency TotalContrib() const;
    bool HasExpiredFunds() const;
    // A copy of each holding in place of this list's, reported as changes.
    void Assign(const TTSPMixedAllocs& aAllocs);

    double Allocation() const { return FAllocation; }
    void SetAllocation(double aValue) { FAllocation = aValue; }
    TRetireActMgr* ActMgr() const { return FActMgr; }

private:
    void Changed();

    TRetireActMgr* FActMgr;
    std::function<void()> FOnChanged;
    double FAllocation = 0;
};

class TTSPFundAlloc
{
public:
    TTSPFundAlloc(TGFCSIFundType aFund, Currency aBalance) : FBalance(aBalance), FFund(aFund) {}
    TGFCSIFundType Fund() const { return FFund; }
    Currency Balance() const { return FBalance; }
    void SetBalance(Currency aValue) { FBalance = aValue; }

private:
    Currency FBalance;
    TGFCSIFundType FFund;
};

// Amounts by fund type, one entry a type in order of first appearance.
class TTSPFundAllocs : public TObjectList<TTSPFundAlloc>
{
public:
    using TObjectList<TTSPFundAlloc>::Add;
    // Adds to the entry of aFund, or appends one.
    void Add(TGFCSIFundType aFund, Currency aBalance);
    Currency GetBalanceByFundType(TGFCSIFundType aFundType) const;
    // The entry's share of the total in percent; 0 for a total of 0 or less.
    double GetFundTypeAlloc(TGFCSIFundType aFundType) const;
};

// What today's split of an account reads of it.
class ITSPFundHoldings
{
public:
    virtual ~ITSPFundHoldings() = default;
    // The balance entered for the account.
    virtual Currency TSPBalance() const = 0;
    virtual const TGFCSIFunds& TSPFunds() const = 0;
    virtual const TTSPMixedAllocs& TSPMixedAllocs() const = 0;
};

class TTSPCurrentAlloc
{
public:
    explicit TTSPCurrentAlloc(const ITSPFundHoldings& aAct) : FAct(aAct) {}

    // Today's split of the account by the investment aFund into aAllocation:
    // a lifecycle fund splits the account's balance by its current quarter;
    // the custom mix adds each individual fund's balance, and the mix of L
    // funds also each holding split by its fund.
    void GetClientAlloc(const TBaseTSPLifeCycleFund* aFund, TTSPFundAllocs& aAllocation) const;
    // The current quarter of the lifecycle fund with ID aID as 100,000
    // dollars split over the five funds, so that GetFundTypeAlloc reads its
    // percents; nothing for an unknown ID.
    void GetLifeCycleAlloc(int aID, TTSPFundAllocs& aAllocation) const;
    // aAmount split by aFund's quarter of today, each part rounded to the
    // cent, added to aAllocation in the order G, F, C, S, I.
    static void AddLifeCycleSplit(const TBaseTSPLifeCycleFund& aFund, Currency aAmount,
                                  TTSPFundAllocs& aAllocation);

private:
    const ITSPFundHoldings& FAct;
};

// The kind of value a breakdown row answers.
enum TTSPDataValueType
{
    ttdvtContrib = 0,
    ttdvtCurrBalance = 1,
    ttdvtRetireBalance = 2
};

// One row of the contribution breakdown: an individual fund or a lifecycle
// fund of one tax type.
class TTSPActFundContrib
{
public:
    TTSPActFundContrib(TGFCSIFundType aFundType, TTSPActTaxType aTaxType, Currency aEEPayContrib,
                       Currency aEEYearContrib, Currency aERPayContrib, Currency aERYearContrib,
                       Currency aCurrBalance, Currency aRetireBalance);
    TTSPActFundContrib(int aLifeCycleID, TTSPActTaxType aTaxType, Currency aEEPayContrib, Currency aEEYearContrib,
                       Currency aERPayContrib, Currency aERYearContrib, Currency aCurrBalance,
                       Currency aRetireBalance);

    Currency EEPayContrib() const { return FEEPayContrib; }
    Currency EEYearContrib() const { return FEEYearContrib; }
    Currency ERPayContrib() const { return FERPayContrib; }
    Currency ERYearContrib() const { return FERYearContrib; }
    Currency RetireBalance() const { return FRetireBalance; }
    Currency CurrentBalance() const { return FCurrentBalance; }
    TGFCSIFundType FundType() const { return FFundType; }
    int LifeCycleID() const { return FLifeCycleID; }
    TTSPActType ActType() const { return FActType; }
    TTSPActTaxType TaxType() const { return FTaxType; }

    // The individual fund's letter, or the lifecycle fund's name;
    // "(unassigned)" for an ID no lifecycle fund has.
    QString Name() const;
    Currency TtlPayContrib() const { return FEEPayContrib + FERPayContrib; }
    Currency TtlYearContrib() const { return FEEYearContrib + FERYearContrib; }
    Currency GetValueByType(TTSPDataValueType aValueType) const;

private:
    Currency FEEPayContrib;
    Currency FEEYearContrib;
    Currency FERPayContrib;
    Currency FERYearContrib;
    Currency FRetireBalance;
    Currency FCurrentBalance;
    TGFCSIFundType FFundType = tspG;
    int FLifeCycleID = 0;
    TTSPActType FActType;
    TTSPActTaxType FTaxType;
};

class TTSPActFundContribs : public TObjectList<TTSPActFundContrib>
{
public:
    using TObjectList<TTSPActFundContrib>::Add;
    TTSPActFundContrib* Add(TGFCSIFundType aFundType, TTSPActTaxType aTaxType, Currency aEEPayContrib,
                            Currency aEEYearContrib, Currency aERPayContrib, Currency aERYearContrib,
                            Currency aCurrBalance, Currency aRetireBalance);
    TTSPActFundContrib* Add(int aLifeCycleID, TTSPActTaxType aTaxType, Currency aEEPayContrib,
                            Currency aEEYearContrib, Currency aERPayContrib, Currency aERYearContrib,
                            Currency aCurrBalance, Currency aRetireBalance);
};

// What the contribution breakdown reads of a TSP account.
class ITSPContribSource : public ITSPFundHoldings
{
public:
    // The account's settings changed since it was last calculated.
    virtual bool TSPChanged() const = 0;
    virtual void TSPCalculate() = 0;
    virtual int TSPPayPerYear() const = 0;
    virtual TTSPActTaxType TSPTaxType() const = 0;
    // The first paycheck's employee and employer amounts of the projection.
    virtual Currency TSPInitEEContrib() const = 0;
    virtual Currency TSPInitERContrib() const = 0;
    // The per-paycheck amounts that land in one individual fund of the
    // custom mix.
    virtual Currency TSPFundEEContrib(TGFCSIFundType aFundType) const = 0;
    virtual Currency TSPFundERContrib(TGFCSIFundType aFundType) const = 0;
    virtual Currency TSPRetireBalance() const = 0;
};

// The per-fund rows of an account's contributions and balances.
class TTSPContribAlloc
{
public:
    explicit TTSPContribAlloc(ITSPContribSource& aTSPAct) : FTSPAct(aTSPAct) {}

    // Calculates a changed account first. The custom mix gives a row for
    // each held fund with a balance, a retirement balance or contributions,
    // the mix of L funds also a row for each holding; a single lifecycle
    // fund one row, unless the account has no money and no contributions.
    void GetContribInfo(const TBaseTSPLifeCycleFund* aFund, TTSPActFundContribs& aContribs) const;

private:
    ITSPContribSource& FTSPAct;
};
