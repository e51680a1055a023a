#pragma once
// The accumulators of a TSP account: each holds the balances of one tax type
// (traditional "pre-tax" or Roth) and, date by date until retirement, adds
// the employee's and the agency's contributions and loan repayments and
// applies the period's rate of return; one row per date goes into the
// account's pre-retirement values. A TFedActAccum grows at one rate; a
// lifecycle accumulator holds the money of one L fund and grows at the
// fund's quarterly mix of the G, F, C, S and I rates (TTSPFundRates). The
// TSP account decides the dates, the contributions and the order of calls.
//
//     TTSPFundRates rates;
//     rates.Add(tspG, 2.0); ... rates.Add(tspI, 7.0);
//     TBaseTSPAccumulators accums;
//     accums.Add(new TTSPLifeCyclePreTaxAccum(&account, &rates, nullptr, lfund, 1.0));
//     accums.Initialize(balanceDate);
//     accums.InitContribs({Currency(0), Currency(250)});     // Roth, pre-tax
//     accums.ProcessNextDate(IsLeapYear(2027), 14, payDate);
//     accums.TotalTotalBalance();
//
// Every amount figured from a rate is rounded to cents, half to even.
#include "core/PensionTypes.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "plans/model/PlanTypes.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TBaseTSPLifeCycleFund;
class TPreRetireValues;
class TRetireAccount;
class TTSPAllocQuarter;

// An amount per tax type, indexed by TTSPActTaxType.
using TTSPContribPair = std::array<Currency, 2>;

// The annual rate of return of one of the five funds and its daily growth
// factors.
class TTSPFundRate
{
public:
    // The rate starts at aROR - 1 so that setting aROR always applies.
    TTSPFundRate(TGFCSIFundType aFundType, double aROR, std::function<void()> aOnChanged = {});

    // "G" ... "I".
    QString Name() const;
    TGFCSIFundType FundType() const { return FFundType; }
    double Rate() const { return FRate; }
    // Applies only a change of more than 0.0001: the daily factors follow
    // and the change is reported.
    void SetRate(double aValue);
    // (1 + Rate / 100) ^ (1 / 365), and ^ (1 / 366).
    double Rate365() const { return FRate365; }
    double Rate366() const { return FRate366; }
    void SetOnChanged(std::function<void()> aValue) { FOnChanged = std::move(aValue); }

private:
    TGFCSIFundType FFundType;
    double FRate = 0;
    double FRate365 = 1;
    double FRate366 = 1;
    std::function<void()> FOnChanged;
};

class TTSPFundRates : public TObjectList<TTSPFundRate>
{
public:
    explicit TTSPFundRates(std::function<void()> aOnChanged = {}) : FOnChanged(std::move(aOnChanged)) {}

    // Takes aItem, makes it the rate of its fund type and reports its
    // changes as changes of the list.
    TTSPFundRate* Add(TTSPFundRate* aItem);
    // Updates the rate of aFundType, or adds one.
    TTSPFundRate* Add(TGFCSIFundType aFundType, double aRate);
    TTSPFundRate* GetByType(TGFCSIFundType aFundType) const;
    // Removes every rate.
    void Clear();
    // A copy of aRates' types and rates in place of this list's.
    void Assign(const TTSPFundRates& aRates);
    // Every fund has its rate.
    bool AllAssigned() const;

    TTSPFundRate* GFund() const { return FByType[tspG]; }
    TTSPFundRate* FFund() const { return FByType[tspF]; }
    TTSPFundRate* CFund() const { return FByType[tspC]; }
    TTSPFundRate* SFund() const { return FByType[tspS]; }
    TTSPFundRate* IFund() const { return FByType[tspI]; }

    // The daily growth factor of a mix: each fraction of aAlloc times its
    // fund's daily factor of a 366-day year (aLeapYear) or a 365-day one.
    // A fund without a rate grows by nothing.
    double GetAllocROR(const TTSPAllocQuarter& aAlloc, bool aLeapYear) const;
    // The growth factor over aDays of aFund's mix for the quarter of aDate;
    // 1 for a fund without quarters.
    double GetLifeCycleROR(const TBaseTSPLifeCycleFund& aFund, bool aLeapYear, TDateTime aDate, int aDays) const;

private:
    void Changed();

    std::array<TTSPFundRate*, 5> FByType{};
    std::function<void()> FOnChanged;
};

// The balances of one lifecycle fund of an accumulator.
class TBaseTSPContribInfo
{
public:
    virtual ~TBaseTSPContribInfo() = default;

    // With aAllowContrib: a fixed agency contribution above 0 is taken as
    // it is; with no employee contributions at all the agency total is
    // shared by the fund's part of the employee's allocation; otherwise a
    // fund with employee contributions takes the agency total in proportion
    // to them (a fund without keeps its previous value). Not allowed: 0.
    virtual void UpdateERContrib(bool aAllowContrib, Currency aTotalEEContrib, Currency aTotalERContrib,
                                 Currency aERFixedContrib);
    // The part of the employee contribution directed to this fund
    // (a fraction); 1 here.
    virtual double ShareOfEEContrib() const { return 1; }

    // Grows the three balances by the period rate aRate (a fraction) and
    // adds the period's contributions and loan payment.
    void ApplyROR(double aRate);

    Currency TotalBalance() const { return FBalance + FEEBalance + FERBalance; }

    Currency FBalance;
    Currency FLoanPayment;
    Currency FEEDesiredContrib;
    Currency FEEContrib;
    Currency FEEBalance;
    bool FHasERContrib = false;
    Currency FERContrib;
    Currency FERBalance;
    Currency FEEInterest;
    Currency FERInterest;
    Currency FInterest;
};

class TLCFContribInfo : public TBaseTSPContribInfo
{
public:
    double ShareOfEEContrib() const override { return FEEAllocatePercent; }
    // The fraction of the employee contribution directed to this fund.
    double FEEAllocatePercent = 0;
};

class TBaseFedActAccum
{
public:
    virtual ~TBaseFedActAccum();
    TBaseFedActAccum(const TBaseFedActAccum&) = delete;
    TBaseFedActAccum& operator=(const TBaseFedActAccum&) = delete;

    // The class name, as the error messages give it.
    virtual QString ClassName() const = 0;
    virtual Currency EEDesiredContrib() const = 0;
    virtual Currency EEContrib() const = 0;
    virtual Currency TotalTotalBalance() const = 0;
    // True for pre-tax money, false for Roth.
    virtual bool IsPreTax() const = 0;
    virtual Currency LoanPayment() const = 0;
    virtual void SetLoanPayment(Currency aValue) = 0;
    virtual void InitDesiredContribs(const TTSPContribPair& aContribs) = 0;
    virtual void InitContribs(const TTSPContribPair& aContribs) = 0;
    // One pay period of aDays days ending at aDate.
    virtual void ProcessNextDate(bool aIsLeapYear, int aDays, TDateTime aDate) = 0;
    virtual void ClearEEContrib() {}
    virtual void ClearLoanPayment() { SetLoanPayment(Currency()); }
    virtual void UpdateERContrib(bool aAllowContrib, Currency aTotalEEContrib, Currency aTotalERContrib,
                                 Currency aERFixedContrib) = 0;
    // Clears the pre-retirement values and records the starting balance at
    // aDate.
    virtual void Initialize(TDateTime aDate) = 0;

    TRetireAccount* Act() const { return FAct; }
    TTSPActTaxType TaxType() const { return FTaxType; }
    TPreRetireValues* PreRetireValues() const { return FPreRetireValues; }
    bool HasERContrib() const { return FHasERContrib; }
    virtual void SetHasERContrib(bool aValue) { FHasERContrib = aValue; }

protected:
    // aAct must be a TSP account; aClassName is the concrete class's name
    // for the error otherwise.
    TBaseFedActAccum(TRetireAccount* aAct, const QString& aClassName);
    void SetPreRetireValues(TPreRetireValues* aValues) { FPreRetireValues = aValues; }
    // Records one date's row in the pre-retirement values.
    void RecordDate(TDateTime aDate, double aRate, const TBaseTSPContribInfo& aValues);

private:
    TRetireAccount* FAct;
    TTSPActTaxType FTaxType = tspattPreTax;
    TPreRetireValues* FPreRetireValues = nullptr;
    bool FHasERContrib = false;
};

// The balances of a TSP account at one tax type, growing at one rate.
class TFedActAccum : public TBaseFedActAccum
{
public:
    Currency EEDesiredContrib() const override { return FValues.FEEDesiredContrib; }
    Currency EEContrib() const override { return FValues.FEEContrib; }
    Currency TotalTotalBalance() const override { return FValues.TotalBalance(); }
    Currency LoanPayment() const override { return FValues.FLoanPayment; }
    void SetLoanPayment(Currency aValue) override { FValues.FLoanPayment = aValue; }
    void InitDesiredContribs(const TTSPContribPair& aContribs) override;
    void InitContribs(const TTSPContribPair& aContribs) override;
    void ProcessNextDate(bool aIsLeapYear, int aDays, TDateTime aDate) override;
    void Initialize(TDateTime aDate) override;
    // The agency's deposit before a period's growth; nothing here.
    virtual void ProcessERDeposit() {}

    double PreRetireROR() const { return FPreRetireROR; }
    // The annual rate in percent; the daily factors and those of 28 to 31
    // days follow.
    void SetPreRetireROR(double aValue);
    // The growth factor of aDays days, less 1.
    double PeriodRate(bool aIsLeapYear, int aDays) const;

    Currency Balance() const { return FValues.FBalance; }
    void SetBalance(Currency aValue) { FValues.FBalance = aValue; }
    Currency EEBalance() const { return FValues.FEEBalance; }
    void SetEEBalance(Currency aValue) { FValues.FEEBalance = aValue; }
    Currency ERBalance() const { return FValues.FERBalance; }
    void SetERBalance(Currency aValue) { FValues.FERBalance = aValue; }
    Currency ERContrib() const { return FValues.FERContrib; }
    void SetERContrib(Currency aValue) { FValues.FERContrib = aValue; }

protected:
    TFedActAccum(TRetireAccount* aAct, const QString& aClassName);
    TBaseTSPContribInfo FValues;

private:
    double FPreRetireROR = 0;
    std::array<double, 2> FDailyROR{1, 1};                // a 365-day year, a 366-day one
    std::array<std::array<double, 4>, 2> FMonthlyROR{};   // 28 to 31 days, by kind of year
};

class TFedRothActAccum : public TFedActAccum
{
public:
    explicit TFedRothActAccum(TRetireAccount* aAct);
    QString ClassName() const override { return QStringLiteral("TFedRothActAccum"); }
    bool IsPreTax() const override { return false; }
    // The agency contributes to pre-tax money only.
    void UpdateERContrib(bool, Currency, Currency, Currency) override {}
};

class TFedPreTaxActAccum : public TFedActAccum
{
public:
    explicit TFedPreTaxActAccum(TRetireAccount* aAct);
    QString ClassName() const override { return QStringLiteral("TFedPreTaxActAccum"); }
    bool IsPreTax() const override { return true; }
    void UpdateERContrib(bool aAllowContrib, Currency aTotalEEContrib, Currency aTotalERContrib,
                         Currency aERFixedContrib) override;
};

// An accumulator that grows at the TSP fund rates.
class TBaseTSPAccumulator : public TBaseFedActAccum
{
public:
    // The part of the employee contribution this accumulator takes.
    virtual double EEPercentContribAllocated() const = 0;
    // The agency's deposit before a period's growth.
    virtual void ProcessERDeposit(TDateTime aDate) {}
    TTSPFundRates* TSPRates() const { return FTSPRates; }

protected:
    // aPreRetireValues: where the rows go; the account's own when null.
    TBaseTSPAccumulator(TRetireAccount* aAct, TTSPFundRates* aRates, TPreRetireValues* aPreRetireValues,
                        const QString& aClassName);

private:
    TTSPFundRates* FTSPRates;
};

// The money of a TSP account in one lifecycle fund.
class TBaseTSPLifeCycleAccum : public TBaseTSPAccumulator
{
public:
    Currency EEDesiredContrib() const override { return FContribInfo.FEEDesiredContrib; }
    Currency EEContrib() const override { return FContribInfo.FEEContrib; }
    Currency TotalTotalBalance() const override { return FContribInfo.TotalBalance(); }
    Currency LoanPayment() const override { return FContribInfo.FLoanPayment; }
    void SetLoanPayment(Currency aValue) override { FContribInfo.FLoanPayment = aValue; }
    double EEPercentContribAllocated() const override { return FContribInfo.FEEAllocatePercent; }
    void InitDesiredContribs(const TTSPContribPair& aContribs) override;
    void InitContribs(const TTSPContribPair& aContribs) override;
    void ClearEEContrib() override { FContribInfo.FEEContrib = Currency(); }
    void UpdateERContrib(bool aAllowContrib, Currency aTotalEEContrib, Currency aTotalERContrib,
                         Currency aERFixedContrib) override;
    void ProcessNextDate(bool aIsLeapYear, int aDays, TDateTime aDate) override;
    void Initialize(TDateTime aDate) override;

    TBaseTSPLifeCycleFund* Fund() const { return FFund; }
    TLCFContribInfo& ContribInfo() { return FContribInfo; }
    const TLCFContribInfo& ContribInfo() const { return FContribInfo; }

protected:
    // aEEAllocatePercent: the fraction of the employee contribution that
    // goes to aFund.
    TBaseTSPLifeCycleAccum(TRetireAccount* aAct, TTSPFundRates* aRates, TPreRetireValues* aPreRetireValues,
                           TBaseTSPLifeCycleFund* aFund, double aEEAllocatePercent, const QString& aClassName);
    TLCFContribInfo FContribInfo;

private:
    TBaseTSPLifeCycleFund* FFund;
};

// The agency's contribution earned on Roth money is deposited as pre-tax
// money: it waits here, dated, for the pre-tax companion of the same fund.
class TTSPLifeCycleRothAccum : public TBaseTSPLifeCycleAccum
{
public:
    TTSPLifeCycleRothAccum(TRetireAccount* aAct, TTSPFundRates* aRates, TPreRetireValues* aPreRetireValues,
                           TBaseTSPLifeCycleFund* aFund, double aEEAllocatePercent);
    QString ClassName() const override { return QStringLiteral("TTSPLifeCycleRothAccum"); }
    bool IsPreTax() const override { return false; }
    void ProcessERDeposit(TDateTime aDate) override;

    TDateTime PendingERDepDate() const { return FPendingERDepDate; }
    Currency PendingERDep() const { return FPendingERDep; }
    void ClearPendingERDep();

private:
    TDateTime FPendingERDepDate = 0;
    Currency FPendingERDep;
};

class TTSPLifeCyclePreTaxAccum : public TBaseTSPLifeCycleAccum
{
public:
    TTSPLifeCyclePreTaxAccum(TRetireAccount* aAct, TTSPFundRates* aRates, TPreRetireValues* aPreRetireValues,
                             TBaseTSPLifeCycleFund* aFund, double aEEAllocatePercent);
    QString ClassName() const override { return QStringLiteral("TTSPLifeCyclePreTaxAccum"); }
    bool IsPreTax() const override { return true; }
    // Takes the Roth companion's agency deposit of the same date.
    void ProcessERDeposit(TDateTime aDate) override;

    TTSPLifeCycleRothAccum* RothAccum() const { return FRothAccum; }
    void SetRothAccum(TTSPLifeCycleRothAccum* aValue) { FRothAccum = aValue; }

private:
    TTSPLifeCycleRothAccum* FRothAccum = nullptr;
};

// The accumulators of one TSP account, driven in list order.
class TBaseTSPAccumulators
{
public:
    explicit TBaseTSPAccumulators(bool aOwnsObjects = true) : FOwnsObjects(aOwnsObjects) {}
    ~TBaseTSPAccumulators();
    TBaseTSPAccumulators(const TBaseTSPAccumulators&) = delete;
    TBaseTSPAccumulators& operator=(const TBaseTSPAccumulators&) = delete;

    int Add(TBaseFedActAccum* aItem);
    int Count() const { return static_cast<int>(FItems.size()); }
    TBaseFedActAccum* Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
    TBaseFedActAccum* operator[](int aIndex) const { return Items(aIndex); }
    // Removes every accumulator; HasLoan := false.
    void Clear();

    void ClearEEContrib();
    // Also HasLoan := false.
    void ClearLoanPayments();
    void InitDesiredContribs(const TTSPContribPair& aContribs);
    void InitContribs(const TTSPContribPair& aContribs);
    void Initialize(TDateTime aDate);
    void ProcessNextDate(bool aIsLeapYear, int aDays, TDateTime aDate);
    void UpdateERContrib(bool aAllowContrib, Currency aTotalEEContrib, Currency aTotalERContrib,
                         Currency aERFixedContrib);

    Currency EEContrib() const;
    Currency TotalTotalBalance() const;
    // The total of the accumulators of aTaxType.
    Currency GetBalanceByTaxType(TTSPActTaxType aTaxType) const;
    // The first accumulator of class T.
    template <class T>
    T* FindByClass() const
    {
        for (TBaseFedActAccum* item : FItems)
            if (auto* found = dynamic_cast<T*>(item))
                return found;
        return nullptr;
    }
    TTSPLifeCyclePreTaxAccum* FindLifeCyclePreTaxByFund(const TBaseTSPLifeCycleFund* aFund) const;
    // How many accumulators take agency contributions.
    int GetERAllocations() const;
    // Shares a loan payment aPayment between the accumulators, aPercentRoth
    // percent of it to Roth money: within a tax type in proportion to the
    // employee contributions (equally without any), the last accumulator
    // taking what rounding leaves. Raises an error when a tax type with a
    // part has no accumulator.
    void InitLoanPayments(Currency aPayment, double aPercentRoth);

    bool HasLoan() const { return FHasLoan; }
    void SetHasERContrib(bool aValue);
    // A check text: "Count: n: " and "<class> i = j; " for every pair of
    // accumulators (by index) that write to one pre-retirement values
    // object.
    QString MatchingPreRetireObjects() const;

private:
    std::vector<TBaseFedActAccum*> FItems;
    bool FOwnsObjects;
    bool FHasLoan = false;
};
