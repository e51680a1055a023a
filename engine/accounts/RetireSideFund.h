#pragma once
// TRetireSideFundAct: the household's holding account for income above the
// monthly need. The driver deposits a month's excess into it, recorded per
// depositing account; the fund grows daily at its own rate of return; later
// in the same calendar year the deposits pay restricted need before any
// other account is asked; and, when the settings say so, whatever the year's
// deposits are still worth at year end is handed back to the depositing
// accounts (ComputeYearEndAdjBalances).
//
//     TRetireSideFundAct fund(&mgr);
//     fund.SetRetireROR(4.0);
//     fund.Calculate();                                    // empty lists and months
//     fund.RequestFunds(personMonth, pct);                 // one month row per retirement month
//     fund.RecordDeposit(&savings, rartUnrestrictedNeed, Currency(250), monthEnd);
//     fund.WithdrawForNeed(balance, used, Currency(100), laterMonthEnd);
//
// Two deposit lists are kept: Deposits holds every deposit of the run (for
// reports), CurrYearDeposits the deposits of the current calendar year with
// the part of each not yet used to pay need; the driver empties the latter
// at the start of every projection year.
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireTypes.h"

#include <QString>
#include <array>
#include <limits>
#include <vector>

class TRetireActMgr;

// One deposit of the run.
class TSideFundActDep
{
public:
    TSideFundActDep(TDateTime aDate, TRetireAccount* aAct, TRetireAccountRequestType aRequestType, Currency aDeposit);
    // The year and month those of aSameDay, an entry of aDate's whole day.
    TSideFundActDep(TDateTime aDate, TRetireAccount* aAct, TRetireAccountRequestType aRequestType, Currency aDeposit,
                    const TSideFundActDep& aSameDay);

    TDateTime Date() const { return FDate; }
    Word Year() const { return FYear; }
    Word Month() const { return FMonth; }
    TRetireAccount* Act() const { return FAct; }
    Currency Deposit() const { return FDeposit; }
    TRetireAccountRequestType RequestType() const { return FRequestType; }

private:
    // The run's list works the year and month out before it takes an entry,
    // fills an entry it reuses field by field and alone adds to an entry:
    // an entry holds the sum of the deposits that went into it.
    friend class TSideFundActDeps;
    void AddDeposit(Currency aDeposit) { FDeposit += aDeposit; }
    TSideFundActDep(TDateTime aDate, Word aYear, Word aMonth, TRetireAccount* aAct,
                    TRetireAccountRequestType aRequestType, Currency aDeposit)
        : FDate(aDate), FYear(aYear), FMonth(aMonth), FAct(aAct), FDeposit(aDeposit), FRequestType(aRequestType)
    {}

    TDateTime FDate;
    Word FYear = 0;
    Word FMonth = 0;
    TRetireAccount* FAct;
    Currency FDeposit;
    TRetireAccountRequestType FRequestType;
};

// Every deposit of the run; one entry per date, account and request type.
class TSideFundActDeps : public TObjectList<TSideFundActDep>
{
public:
    // Appends; the list is no longer known to be in date order.
    int Add(TSideFundActDep* aItem);
    // Adds to the entry of the same date, account and request type, or
    // appends a new one.
    TSideFundActDep* Add(TDateTime aDate, TRetireAccount* aAct, TRetireAccountRequestType aRequestType,
                         Currency aDeposit);
    // The first entry of that date (whole day), account and request type;
    // nullptr when none.
    TSideFundActDep* GetIndexOf(TDateTime aDate, const TRetireAccount* aAct,
                                TRetireAccountRequestType aRequestType) const;
    // The total of the entries of that date.
    Currency DepositByDate(TDateTime aDate) const;
    // Puts the entries in date order.
    void SortByDate();
    bool Sorted() const { return FSorted; }
    // The indexes [aFirst, aLast) that hold every entry of aDate's whole
    // day, or of aYear: the few entries of that day (year) when the list
    // is known to be in day order, else the whole list.
    void DayRange(TDateTime aDate, int& aFirst, int& aLast) const;
    void YearRange(int aYear, int& aFirst, int& aLast) const;
    // As the list's own; an entry put in from outside may share its date,
    // account and request type with another.
    void Insert(int aIndex, TSideFundActDep* aItem);
    void Clear();

private:
    friend class TRetireSideFundAct;

    // Add by date, account and type, for aDate's whole day aDay: the fund
    // works the day out once for both lists.
    TSideFundActDep* AddOfDay(int aDay, TDateTime aDate, TRetireAccount* aAct, TRetireAccountRequestType aRequestType,
                              Currency aDeposit);

    bool FSorted = false;
    // Every entry came through Add by date, account and type, so no two
    // share those: the first entry of a kind is also the last, which a
    // search from the end (where the month being projected adds) finds
    // soonest.
    bool FUniqueKeys = true;
    // Every entry came in date order (whole days never going back), so
    // the entries of a day stand together at the end of the days up to it.
    bool FDayOrder = true;
    // Entries of earlier runs, freed by Clear but kept for the next run's
    // deposits: a projection of many accounts deposits every month.
    std::vector<std::unique_ptr<TSideFundActDep>> FSpare;
};

// One deposit of the current calendar year with the part not yet used.
class TSideFundCurrYearActDeposit
{
public:
    TSideFundCurrYearActDeposit(TDateTime aDate, TRetireAccount* aAct, TRetireAccountRequestType aRequestType,
                                Currency aDeposit)
        : FDate(aDate), FAct(aAct), FDepositOnDate(aDeposit), FRequestType(aRequestType)
    {}

    TDateTime Date() const { return FDate; }
    TRetireAccount* Act() const { return FAct; }
    Currency DepositOnDate() const { return FDepositOnDate; }
    void SetDepositOnDate(Currency aValue) { FDepositOnDate = aValue; }
    TRetireAccountRequestType RequestType() const { return FRequestType; }

private:
    // The current year's list fills an entry it reuses field by field.
    friend class TSideFundCurrYearActDeposits;

    TDateTime FDate;
    TRetireAccount* FAct;
    Currency FDepositOnDate;
    TRetireAccountRequestType FRequestType;
};

// The deposits of the current calendar year, always in date order; one
// entry per date and account, whatever the request types.
class TSideFundCurrYearActDeposits : public TObjectList<TSideFundCurrYearActDeposit>
{
public:
    // Appends, then restores date order (entries of one day keep the order
    // they came in).
    int Add(TSideFundCurrYearActDeposit* aItem);
    TSideFundCurrYearActDeposit* Add(TDateTime aDate, TRetireAccount* aAct, TRetireAccountRequestType aRequestType,
                                     Currency aDeposit);
    // As the list's own; the list is no longer known to be in date order.
    void Insert(int aIndex, TSideFundCurrYearActDeposit* aItem);
    void Exchange(int a, int b);
    void Move(int aFrom, int aTo);
    void Sort(const std::function<bool(const TSideFundCurrYearActDeposit&, const TSideFundCurrYearActDeposit&)>& aLess);
    void Clear();
    // There is a deposit and aDate is not before the earliest one.
    bool HasDepositsForDate(TDateTime aDate) const;
    // Removes every entry with less than 0.05 left.
    void ClearLowBalances();
    Currency TotalDeposits() const;

private:
    friend class TRetireSideFundAct;

    int AddInDayOrder(TSideFundCurrYearActDeposit* aItem);
    // Add by date and account, for aDate's whole day aDay.
    TSideFundCurrYearActDeposit* AddOfDay(int aDay, TDateTime aDate, TRetireAccount* aAct,
                                          TRetireAccountRequestType aRequestType, Currency aDeposit);

    // Every entry came through Add, so the list is in day order without
    // checking it again: a month of many accounts adds its deposits in
    // time linear in them.
    bool FDayOrder = true;
    // Every entry came through Add by date and account, so no two share
    // those.
    bool FUniqueKeys = true;
    // Entries taken out by Clear and ClearLowBalances, kept for the next
    // deposits: a projection of many accounts deposits every month.
    std::vector<std::unique_ptr<TSideFundCurrYearActDeposit>> FSpare;
};

// What one depositing account gets back at year end.
class TSideFundActAdjBalance
{
public:
    TSideFundActAdjBalance(TRetireAccount* aAct, Currency aBalance) : FAct(aAct), FBalance(aBalance) {}
    TRetireAccount* Act() const { return FAct; }
    Currency Balance() const { return FBalance; }
    void AddBalance(Currency aValue) { FBalance += aValue; }

private:
    TRetireAccount* FAct;
    Currency FBalance;
};

class TSideFundActAdjBalances : public TObjectList<TSideFundActAdjBalance>
{
public:
    using TObjectList<TSideFundActAdjBalance>::Add;
    // The account's entry; nullptr when none.
    TSideFundActAdjBalance* ByAct(const TRetireAccount* aAct) const;
    // Adds to the account's entry, or appends one.
    TSideFundActAdjBalance* Add(TRetireAccount* aAct, Currency aBalance);
};

class TRetireSideFundAct : public TRetireAccount, public IRetireActDistOptions
{
public:
    explicit TRetireSideFundAct(TRetireActMgr* aActMgr);
    ~TRetireSideFundAct() override;

    static QString StaticClassName() { return QStringLiteral("TRetireSideFundAct"); }
    QString ClassName() const override { return StaticClassName(); }
    TRetireAccountType RetireAccountType() const override { return ratSideFund; }

    // The base's copy, then the pending balance and the rate of another side
    // fund.
    void Assign(const TRetireAccount& aSource) override;

    bool GetActHasAccum() override { return false; }
    bool GetActHasDist() override { return true; }
    QString GetActName(int aIndex) override;
    QString GetName() override;
    bool GetHasBalance() override { return true; }
    bool GetHasRetireBalance() override { return false; }
    bool GetHasPerson() override { return false; }
    bool GetHasRMDMoney() override { return false; }
    bool GetSupportsTransferDeposits() override { return true; }
    bool GetSupportsTransferWithdrawals() override { return false; }
    QString GetUniqueName() override { return ClassName(); }
    bool GetPostsPeriodBalances() override { return true; }

    // IRetireActDistOptions.
    Currency GetRetireBalance() override { return Currency(); }
    bool GetHasRetireROR() override { return true; }
    double GetRetireROR() override { return FRetireROR; }
    TRetireAccount* GetAccount() override { return this; }
    TRetirePayoutMethod GetPayoutMethod() override { return rpmAsNeeded; }
    bool GetHasPayoutMethod() override { return true; }
    int GetActID() const override { return TRetireAccount::GetActID(); }
    bool GetDistFlag() override { return false; }

    // Empties both deposit lists and the months; distributions and requests
    // start at the household's first retirement date.
    void Calculate() override;
    // Appends the month's row (grown from the previous row) and returns 0:
    // the fund never contributes required income.
    Currency RequestFunds(TRetirePersonMonth& aPersonMonth, double& aPercentTaxable) override;
    // Takes up to aRequested from the row of aDate (as far as the later rows
    // allow) and rolls the later rows forward; aBalance receives the row's
    // balance after it. No row for aDate: 0, and aBalance 0.
    Currency ReRequestFunds(TRetireAccountRequestType aRequestType, TDateTime aDate, Currency aRequested,
                            double aPercentTaxable, Currency& aBalance,
                            TRetireUpdatedBalances* aUpdatedBalances) override;
    // Into the last row, as a deposit of the after-tax kind.
    void MakeTaxTransferDeposit(TDateTime aDate, Currency aAfterTaxValue) override;

    // The annual rate of return in percent; -1 before the first setting.
    double RetireROR() const { return FRetireROR; }
    void SetRetireROR(double aValue);
    Currency PendingBalance() const { return FPendingBalance; }
    void SetPendingBalance(Currency aValue) { FPendingBalance = aValue; }

    // The driver empties the current-year list at the start of every year.
    void ClearCurrYearDeposits();
    bool HasDeposits() const { return !FLog.empty(); }
    // Inline: the withdrawal loop asks for every month and request type it
    // pays need with, and nothing is waiting most of those times.
    bool HasDepositsForDate(TDateTime aDate) const
    {
        if (FYearTaken < FLog.size())
            TakeCurrYearPending();
        return FCurrYearDeposits.HasDepositsForDate(aDate);
    }
    // A month's excess income from aAct; nothing for 0 or less.
    void RecordDeposit(TRetireAccount* aAct, TRetireAccountRequestType aRequestType, Currency aDeposit,
                       TDateTime aDate);
    // Pays need at aDate from the current year's deposits made on or before
    // it, oldest first, as far as they (grown to aDate) reach; the amount
    // paid. aUsed is returned empty.
    Currency WithdrawForNeed(Currency& aBalance, std::vector<int>& aUsed, Currency aNeed, TDateTime aDate);
    // What each account's current-year deposits are worth at the last row's
    // date, taken out of the fund and added to aBalances; the fund's last
    // row is left at 0.
    void ComputeYearEndAdjBalances(TSideFundActAdjBalances& aBalances);
    // The sum of aAct's deposits: rmtMonthly those dated aDate,
    // rmtAnnualTotal and rmtMonthlyAverage those of aDate's year,
    // rmtRetireAverage all. A deposit counts when aInclude is empty or holds
    // its request type, and aExclude is empty or does not.
    Currency GetDepositsForAct(const TRetireAccount* aAct, TRetireMoneyType aMoneyType,
                               const TRetireAccountRequestTypeSet& aExclude,
                               const TRetireAccountRequestTypeSet& aInclude, TDateTime aDate) const;
    // (1 + RetireROR/100)^(aDays/365), or /366 when aLeap.
    long double GetGrowthFactor(int aDays, bool aLeap) const;
    long double DailyFactor(bool aLeap) const { return FDailyFactor[aLeap ? 1 : 0]; }

    // The run's and the current year's lists with every deposit recorded so
    // far; a deposit recorded after the call goes into them when they are
    // next asked for (or read by the fund itself).
    const TSideFundActDeps& Deposits() const;
    const TSideFundCurrYearActDeposits& CurrYearDeposits() const;

private:
    void FillFactors();
    // Put the deposits of the log not yet in the run's (the current year's)
    // list into it, in the order they came, as RecordDeposit would have.
    void TakeRunPending() const;
    void TakeCurrYearPending() const;

    static constexpr int GrowthTableLow = 2;
    static constexpr int GrowthTableHigh = 366;

    std::array<long double, 2> FDailyFactor{1.0L, 1.0L};
    // [days - GrowthTableLow][0: 365-day year, 1: 366-day year]
    std::array<std::array<long double, 2>, GrowthTableHigh - GrowthTableLow + 1> FGrowthTable{};
    double FRetireROR = -1;
    // The rate the factors above were worked out for (none yet).
    double FFactorsROR = std::numeric_limits<double>::quiet_NaN();
    Currency FPendingBalance;
    // One deposit as RecordDeposit took it.
    struct TLoggedDeposit
    {
        TDateTime Date;
        TRetireAccount* Act;
        Currency Deposit;
        TRetireAccountRequestType RequestType;
        int Day;
    };
    // Every deposit of the run, in the order it came. The two lists are
    // read far less often than a deposit comes (a projection whose income
    // stays over the need reads neither but for the whole run's sums, which
    // the log gives as well): the deposits go into them when they are read,
    // and every reader (all in this class) puts them in first. Like the
    // rest of the fund, they are read by the projection that fills them,
    // one thread at a time.
    std::vector<TLoggedDeposit> FLog;
    // How many of the log's deposits are in the run's list, and how many
    // the current year's list has had (put in, or cleared with it).
    mutable std::size_t FRunTaken = 0;
    mutable std::size_t FYearTaken = 0;
    // The log's deposits summed by account and request type, in the order
    // each pair first came, and how many of the log's deposits they hold:
    // the whole run's sum for an account is asked of every account after
    // the run, and reads a few sums rather than every deposit again.
    struct TActTypeSum
    {
        const TRetireAccount* Act;
        TRetireAccountRequestType RequestType;
        Currency Sum;
    };
    mutable std::vector<TActTypeSum> FRunSums;
    mutable std::size_t FSumsTaken = 0;
    mutable TSideFundCurrYearActDeposits FCurrYearDeposits;
    mutable TSideFundActDeps FDeposits;
};
