#pragma once
// The balances of an account before retirement. The accumulators write one
// TPreRetireBalance per pay period (the itemized list); UpdateAnnualizedList
// groups them into rows of a calendar year, or of a year of pay periods, for
// the reports; the account reads a balance at a date from here when its
// month records of the retirement phase cannot answer.
//
//     TPreRetireValues values(&mgr);
//     values.ItemizedValues().AddEntry(EncodeDate(2027, 1, 31), 0.004, Currency(500), ...);
//     ...
//     values.UpdateAnnualizedList(12);
//     values.AnnualValues().EOYBalance(2027);
//
// ROR is the period's rate of return as a fraction (0.01 for 1 %).
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/ObjectList.h"
// The transfer list in full: an entry's inline constructor owns one.
#include "engine/accounts/ActRetireMonths.h"
#include "engine/accounts/RecordBlocks.h"

#include <QString>
#include <memory>

class TRetireActMgr;
template <class T>
class TFields;

class TPreRetireBalance
{
public:
    // The year and month of an entry's date as DecodeDate gives them.
    struct TYearMonth
    {
        Word Year;
        Word Month;
    };

    // An empty entry dated aDate.
    explicit TPreRetireBalance(TDateTime aDate = 0);
    // The same for a date whose year and month are known.
    TPreRetireBalance(TYearMonth aYearMonth, TDateTime aDate)
        : FDate(aDate), FMonth(aYearMonth.Month), FYear(aYearMonth.Year)
    {}
    static const TFields<TPreRetireBalance>& Fields();
    TPreRetireBalance(TDateTime aDate, double aROR, Currency aEEContrib, Currency aEEInterest, Currency aEEBalance,
                      Currency aERContrib, Currency aERInterest, Currency aERBalance, Currency aLoanPayment,
                      Currency aInterest, Currency aBalance, Currency aFee, Currency aRMD);
    // The same with aDate's year and month already decoded. Inline: the
    // accumulators write one for every pay date.
    TPreRetireBalance(TYearMonth aYearMonth, TDateTime aDate, double aROR, Currency aEEContrib, Currency aEEInterest,
                      Currency aEEBalance, Currency aERContrib, Currency aERInterest, Currency aERBalance,
                      Currency aLoanPayment, Currency aInterest, Currency aBalance, Currency aFee, Currency aRMD)
        : FDate(aDate), FMonth(aYearMonth.Month), FYear(aYearMonth.Year), FROR(aROR), FEEContrib(aEEContrib),
          FEEInterest(aEEInterest), FEEBalance(aEEBalance), FERContrib(aERContrib), FERInterest(aERInterest),
          FERBalance(aERBalance), FLoanPayment(aLoanPayment), FInterest(aInterest), FBalance(aBalance),
          FTotalContrib(aEEContrib + aERContrib + aLoanPayment), FFee(aFee), FRMD(aRMD)
    {}
    // The same with the values read from aSource, which answers ROR,
    // EEContrib, EEInterest, EEBalance, ERContrib, ERInterest, ERBalance,
    // LoanPayment, Interest, Balance, Fee and RMD. The entry reads them
    // where it is built: an accumulator hands its own members for every pay
    // date, and fourteen values passed down are set aside on the stack and
    // read back first.
    template <class TSource>
    TPreRetireBalance(TYearMonth aYearMonth, TDateTime aDate, const TSource& aSource)
        : FDate(aDate), FMonth(aYearMonth.Month), FYear(aYearMonth.Year), FROR(aSource.ROR()),
          FEEContrib(aSource.EEContrib()), FEEInterest(aSource.EEInterest()), FEEBalance(aSource.EEBalance()),
          FERContrib(aSource.ERContrib()), FERInterest(aSource.ERInterest()), FERBalance(aSource.ERBalance()),
          FLoanPayment(aSource.LoanPayment()), FInterest(aSource.Interest()), FBalance(aSource.Balance()),
          FTotalContrib(aSource.EEContrib() + aSource.ERContrib() + aSource.LoanPayment()), FFee(aSource.Fee()),
          FRMD(aSource.RMD())
    {}
    // A copy with copies of the transactions.
    TPreRetireBalance(const TPreRetireBalance& aItem);
    TPreRetireBalance& operator=(const TPreRetireBalance&) = delete;
    ~TPreRetireBalance();

    // Folds aItem into this row: the rates compound, the flows add up, the
    // balances only with aAddBalances; copies of aItem's transactions are
    // appended.
    // Inline: a year's row folds in every pay period of the year.
    void AddValues(const TPreRetireBalance& aItem, bool aAddBalances)
    {
        TFlowSums sums = Flows();
        sums.Add(aItem);
        SetFlows(sums);
        if (aAddBalances)
        {
            FEEBalance += aItem.FEEBalance;
            FERBalance += aItem.FERBalance;
            FBalance += aItem.FBalance;
        }
        if (aItem.HasTxs())
            Txs().AddCopies(*aItem.FTxs);
    }
    // The flows AddValues folds in without the balances, also summed apart
    // from any row: a year's row takes every pay period of the year, and
    // sums kept in registers are not written back to the row after each
    // period.
    struct TFlowSums
    {
        double ROR = 0;
        Currency LoanPayment;
        Currency EEInterest;
        Currency EEContrib;
        Currency ERInterest;
        Currency ERContrib;
        Currency TotalContrib;
        Currency Interest;
        Currency Fee;
        Currency RMD;

        void Add(const TPreRetireBalance& aItem)
        {
            ROR = (ROR + 1) * (aItem.FROR + 1) - 1;
            LoanPayment += aItem.FLoanPayment;
            EEInterest += aItem.FEEInterest;
            EEContrib += aItem.FEEContrib;
            ERInterest += aItem.FERInterest;
            ERContrib += aItem.FERContrib;
            TotalContrib += aItem.FTotalContrib;
            Interest += aItem.FInterest;
            Fee += aItem.FFee;
            RMD += aItem.FRMD;
        }
    };
    // The row's flows as sums to fold more periods into.
    TFlowSums Flows() const
    {
        return {FROR,       FLoanPayment,  FEEInterest, FEEContrib, FERInterest,
                FERContrib, FTotalContrib, FInterest,   FFee,       FRMD};
    }
    // The flows of a row made empty (AddDateOf) that folded in the periods
    // aSums summed: what AddValues would have left in it.
    void SetFlows(const TFlowSums& aSums)
    {
        FROR = aSums.ROR;
        FLoanPayment = aSums.LoanPayment;
        FEEInterest = aSums.EEInterest;
        FEEContrib = aSums.EEContrib;
        FERInterest = aSums.ERInterest;
        FERContrib = aSums.ERContrib;
        FTotalContrib = aSums.TotalContrib;
        FInterest = aSums.Interest;
        FFee = aSums.Fee;
        FRMD = aSums.RMD;
    }
    // The closing values of a group: date, the three balances and a copy of
    // aItem's transactions in place of this row's.
    void AssignDateValues(const TPreRetireBalance& aItem);
    // The closing date and balances only: a yearly row keeps the transfers
    // of every period it folded in, not just those of its last one.
    void AssignClosingBalances(const TPreRetireBalance& aItem);
    void SetBalances(Currency aERBalance, Currency aEEBalance);

    TDateTime Date() const { return FDate; }
    // Also sets Month and Year.
    void SetDate(TDateTime aValue);
    Word Month() const { return FMonth; }
    Word Year() const { return FYear; }
    double ROR() const { return FROR; }
    void SetROR(double aValue) { FROR = aValue; }
    Currency EEContrib() const { return FEEContrib; }
    Currency EEInterest() const { return FEEInterest; }
    Currency EEBalance() const { return FEEBalance; }
    Currency ERContrib() const { return FERContrib; }
    Currency ERInterest() const { return FERInterest; }
    Currency ERBalance() const { return FERBalance; }
    Currency LoanPayment() const { return FLoanPayment; }
    Currency Interest() const { return FInterest; }
    Currency Balance() const { return FBalance; }
    void SetBalance(Currency aValue) { FBalance = aValue; }
    // EEContrib + ERContrib + LoanPayment when created.
    Currency TotalContrib() const { return FTotalContrib; }
    Currency Fee() const { return FFee; }
    Currency RMD() const { return FRMD; }
    // Balance + ERBalance + EEBalance.
    Currency TotalBalance() const { return FBalance + FERBalance + FEEBalance; }
    // The transfers of the period. Most periods have none, and those have
    // no list until the first non-const call (the const one then sees an
    // empty list): an account writes an entry per pay period.
    TRetireActTxs& Txs();
    const TRetireActTxs& Txs() const;
    bool HasTxs() const { return FTxs && FTxs->Count() > 0; }

private:
    TDateTime FDate = 0;
    Word FMonth = 0;
    Word FYear = 0;
    double FROR = 0;
    Currency FEEContrib;
    Currency FEEInterest;
    Currency FEEBalance;
    Currency FERContrib;
    Currency FERInterest;
    Currency FERBalance;
    Currency FLoanPayment;
    Currency FInterest;
    Currency FBalance;
    Currency FTotalContrib;
    Currency FFee;
    Currency FRMD;
    std::unique_ptr<TRetireActTxs> FTxs;
};

// Entries in ascending date order. An account writes one per pay period:
// they are held inline (TRecordBlocks), and a list cleared for the next
// accumulation writes its entries where the last one had them.
class TPreRetireBalances : public TRecordBlocks<TPreRetireBalance, 16>
{
public:
    TPreRetireBalance* AddEntry(TDateTime aDate, double aROR, Currency aEEContrib, Currency aEEInterest,
                                Currency aEEBalance, Currency aERContrib, Currency aERInterest, Currency aERBalance,
                                Currency aLoanPayment, Currency aInterest, Currency aBalance, Currency aFee,
                                Currency aRMD);
    // The same for a date whose year and month the caller has decoded.
    // Inline: an accumulator writes one for every pay date, and each
    // forwarding call passes the fourteen values again.
    TPreRetireBalance* AddEntry(TPreRetireBalance::TYearMonth aYearMonth, TDateTime aDate, double aROR,
                                Currency aEEContrib, Currency aEEInterest, Currency aEEBalance, Currency aERContrib,
                                Currency aERInterest, Currency aERBalance, Currency aLoanPayment, Currency aInterest,
                                Currency aBalance, Currency aFee, Currency aRMD)
    {
        return Emplace(aYearMonth, aDate, aROR, aEEContrib, aEEInterest, aEEBalance, aERContrib, aERInterest,
                       aERBalance, aLoanPayment, aInterest, aBalance, aFee, aRMD);
    }
    // The same with the values aSource answers (see TPreRetireBalance).
    template <class TSource>
    TPreRetireBalance* AddEntryFrom(TPreRetireBalance::TYearMonth aYearMonth, TDateTime aDate, const TSource& aSource)
    {
        return Emplace(aYearMonth, aDate, aSource);
    }
    // An empty entry for aDate.
    TPreRetireBalance* AddDate(TDateTime aDate);
    // An empty entry with aEntry's date, year and month (not decoded again).
    TPreRetireBalance* AddDateOf(const TPreRetireBalance& aEntry)
    {
        return Emplace(TPreRetireBalance::TYearMonth{aEntry.Year(), aEntry.Month()}, aEntry.Date());
    }
    // An entry with only Balance set.
    TPreRetireBalance* Add(TDateTime aDate, Currency aBalance);

    // Binary search by whole days; -1 when absent.
    int IndexOfDate(TDateTime aDate) const;
    // The exact index, else the index whose date is nearest to aDate
    // (scanning from the first entry, stopping once the distance grows);
    // -1 for an empty list.
    int IndexNearDate(TDateTime aDate) const;
    TPreRetireBalance* ItemNearDate(TDateTime aDate) const;
    // The last entry dated before aDate; -1 when none is.
    int IndexBeforeDate(TDateTime aDate) const;

    // The total balance at aDate; between two entries the later entry's
    // growth counts in proportion to the days elapsed, its contributions
    // not at all.
    Currency BalanceForDate(TDateTime aDate) const;
    // The total balance of aYear's last entry; 0 when the year has none.
    Currency EOYBalance(int aYear) const;
    // Loan payments and employee and employer contributions of aYear.
    Currency ContribsForYear(int aYear) const;
    // Employee contributions of aYear (the scan ends at the first entry of a
    // later year).
    Currency EEContribForYear(int aYear) const;
    bool HasTxs() const;
    // Merges another account's entries: an entry of a date this list has
    // is added to that entry (balances too); others are appended as copies.
    void AddAllValues(const TPreRetireBalances& aPreRetireValues);
};

class TPreRetireValues
{
public:
    explicit TPreRetireValues(TRetireActMgr* aActMgr);
    static const TFields<TPreRetireValues>& Fields();
    ~TPreRetireValues();
    TPreRetireValues(const TPreRetireValues&) = delete;
    TPreRetireValues& operator=(const TPreRetireValues&) = delete;

    // Empties the itemized and the annual values.
    void Clear();
    // Rebuilds AnnualValues from ItemizedValues: by calendar year from the
    // current year on, or, when the manager tracks pay periods
    // (AccumTrackingMethod 1), by groups of aPayPerYear pay periods after a
    // row of the first period alone.
    void UpdateAnnualizedList(int aPayPerYear);

    // The second itemized entry has a loan payment.
    bool HasLoanPayment() const;
    bool HasTotalContrib() const { return FHasEEContrib && FHasERContrib; }
    // The last itemized entry's total balance; 0 when there is none.
    Currency RetireBalance() const;
    bool HasTxs() const;

    TRetireActMgr* ActMgr() const { return FActMgr; }
    TPreRetireBalances& AnnualValues() const { return *FAnnualValues; }
    TPreRetireBalances& ItemizedValues() const { return *FItemizedValues; }

    bool HasEEContrib() const { return FHasEEContrib; }
    // Also sets HasEEBalance.
    void SetHasEEContrib(bool aValue);
    bool HasContrib() const { return FHasContrib; }
    void SetHasContrib(bool aValue) { FHasContrib = aValue; }
    bool HasERContrib() const { return FHasERContrib; }
    // Also sets HasERBalance.
    void SetHasERContrib(bool aValue);
    bool HasRMD() const { return FHasRMD; }
    bool HasBalance() const { return FHasBalance; }
    bool ShowBalanceAccum() const { return FShowBalanceAccum; }
    void SetShowBalanceAccum(bool aValue) { FShowBalanceAccum = aValue; }
    bool ShowContribBalance() const { return FShowContribBalance; }
    void SetShowContribBalance(bool aValue) { FShowContribBalance = aValue; }
    bool HasERBalance() const { return FHasERBalance; }
    void SetHasERBalance(bool aValue) { FHasERBalance = aValue; }
    bool HasEEBalance() const { return FHasEEBalance; }
    void SetHasEEBalance(bool aValue) { FHasEEBalance = aValue; }
    int Tag() const { return FTag; }
    void SetTag(int aValue) { FTag = aValue; }

    // Report captions the account sets.
    const QString& ContribHeader() const { return FContribHeader; }
    void SetContribHeader(const QString& aValue) { FContribHeader = aValue; }
    const QString& BalanceGroupHeader() const { return FBalanceGroupHeader; }
    void SetBalanceGroupHeader(const QString& aValue) { FBalanceGroupHeader = aValue; }
    const QString& BalanceHeader() const { return FBalanceHeader; }
    void SetBalanceHeader(const QString& aValue) { FBalanceHeader = aValue; }
    const QString& ERBalanceHeader() const { return FERBalanceHeader; }
    void SetERBalanceHeader(const QString& aValue) { FERBalanceHeader = aValue; }
    const QString& ERContribHeader() const { return FERContribHeader; }
    void SetERContribHeader(const QString& aValue) { FERContribHeader = aValue; }
    const QString& ContribGroupItemizedHeader() const { return FContribGroupItemizedHeader; }
    void SetContribGroupItemizedHeader(const QString& aValue) { FContribGroupItemizedHeader = aValue; }
    const QString& ContribGroupAnnualHeader() const { return FContribGroupAnnualHeader; }
    void SetContribGroupAnnualHeader(const QString& aValue) { FContribGroupAnnualHeader = aValue; }

private:
    void AnnualizeByCalendarYear();
    void AnnualizeByPayPeriods(int aPayPerYear);

    bool FHasEEContrib = true;
    bool FHasContrib = true;
    QString FContribHeader;
    bool FHasERContrib = true;
    std::unique_ptr<TPreRetireBalances> FAnnualValues;
    std::unique_ptr<TPreRetireBalances> FItemizedValues;
    bool FHasRMD = false;
    bool FHasBalance = false;
    TRetireActMgr* FActMgr;
    QString FBalanceGroupHeader;
    QString FBalanceHeader;
    int FTag = 0;
    QString FERBalanceHeader;
    QString FERContribHeader;
    bool FShowBalanceAccum = true;
    bool FShowContribBalance = true;
    bool FHasERBalance = true;
    bool FHasEEBalance = true;
    QString FContribGroupItemizedHeader;
    QString FContribGroupAnnualHeader;
};
