#pragma once
// The projected balance of every distributing account at the first
// retirement date: what the "Accounts at Retirement" page charts (one bar or
// slice per account with a balance) and its report prints, with the total
// in the subtitle.
//
//     TAccountRetireValues values = BuildAccountRetireValues(calcs, {});
//     values.Title;      // "Projected Account Balances at Retirement in March, 2029"
//     values.SubTitle;   // "Projected Total Balances at First Retirement: $812,340"
//     values.Points;     // accounts with a balance above 0, in list order
//
//     TdmAccountRetireValues dm(gapModule);   // the report's pipeline
//     dm.Prepare(values);
//
// Model code (QtCore only).
#include "core/types/Currency.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

class TRetireAccount;
class TRetireCalcs;
class TdmDBCalcs;
class TppDataPipeline;
class TppJITPipeline;

using TColor = int;   // $BBGGRR

struct TAccountRetireValue
{
    TRetireAccount* Act = nullptr;
    QString Name;        // short name, with the owner for a couple
    Currency Balance;    // at the first retirement date
    double Value = 0;    // the balance in whole dollars
    QString Label;       // name, a carriage return, "%.0m" of the balance
    TColor Color = 0;    // the account's own colour (0 without a colour source)
};

struct TAccountRetireValues
{
    QString Title;
    QString SubTitle;
    Currency Total;
    std::vector<TAccountRetireValue> Points;
    // Why the chart is empty ("" when it has points).
    QString EmptyReason() const;
};

// Brings the case's savings values up to date first (a projection only when
// they are out of date).
TAccountRetireValues BuildAccountRetireValues(TRetireCalcs& aCalcs,
                                              const std::function<TColor(TRetireAccount&)>& aActColor);

// The page is offered when the case has a savings account, or an account of
// the client (or of the spouse, for a couple) has a retirement balance.
bool AccountRetireValuesShowPage(TRetireCalcs* aCalcs);

// The report's pipelines: "plGapAccountValues", one record per point (Name,
// Balance, BalanceText) with the Title, SubTitle and TotalText of the chart
// on every record and "NoData" the empty reason; "plGapAccountValuesSum",
// one record of Title, SubTitle, TotalText and NoData for the report's
// title and summary.
class TdmAccountRetireValues
{
public:
    explicit TdmAccountRetireValues(TdmDBCalcs* aGACalcs = nullptr);
    ~TdmAccountRetireValues();
    TdmAccountRetireValues(const TdmAccountRetireValues&) = delete;
    TdmAccountRetireValues& operator=(const TdmAccountRetireValues&) = delete;

    void Prepare(const TAccountRetireValues& aValues);
    const TAccountRetireValues& Values() const { return FValues; }
    TppJITPipeline& plGapAccountValues() const { return *FPipeline; }
    TppJITPipeline& plGapAccountValuesSum() const { return *FplSummary; }
    std::vector<TppDataPipeline*> Pipelines() const { return *FPipelineList; }

private:
    QVariant Field(const QString& aName);

    TAccountRetireValues FValues;
    std::unique_ptr<TppJITPipeline> FPipeline;
    std::unique_ptr<TppJITPipeline> FplSummary;
    std::shared_ptr<std::vector<TppDataPipeline*>> FPipelineList;
};
