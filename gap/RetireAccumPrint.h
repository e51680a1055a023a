#pragma once
// The printed "Account Accumulation" table: for every account that saves
// before retirement one table of its pre-retirement values, one row per
// entry (itemized or annual, as the gap settings say), with the date, the
// contributions, the required distributions and the balances under band
// captions. The module holds no figures: every value is read from the
// accounts while the report runs, so the accounts must not change between
// PreparePrint and the end of the report.
//
//     TdmRetireAccumActs dm(gapModule);    // adds its pipelines to the gap module's
//     dm.Acts().AddAct(account);           // not owned
//     dm.PreparePrint();
//     dm.plAccumActRecClms().GetFieldValue(u"Value"_s);
//
// Five pipelines, each numbered over all accounts in account order:
// - "plAccumActs": one record per account (name, column counts, footnote);
// - "plAccumActBandHeaders": the bands of every account (3, or 4 with a
//   required distribution);
// - "plAccumActClmHeader": the column captions of every account;
// - "plAccumActRecords": the rows of every account; it also gives the row's
//   account, the account's captions (Caption1 ... Caption12), the band
//   captions at the column each band ends in (Band1 ... Band12) and the
//   row's cells (Cell1 ... Cell12), so that a template prints a whole table
//   with one group per account;
// - "plAccumActRecClms": every cell of every row.
// A record outside a pipeline's range reads as Null; a cell past the last
// account, or a row outside its account, reads "Inaccessible".
//
// Window thread only.
#include "core/PensionTypes.h"

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

class TPensionConfig;
class TPreRetireBalance;
class TPreRetireBalances;
class TRetireAccount;
class TRetireAccounts;
class TdmDBCalcs;
class TppDataPipeline;
class TppJITPipeline;

// The columns an accumulation table can have, in their printed order.
enum TAccumPrintColumn
{
    apcDate,
    apcLoanPayment,
    apcEEContrib,
    apcERContrib,
    apcContrib,
    apcTotalContrib,
    apcRMD,
    apcEEBalance,
    apcERBalance,
    apcContribBalance,
    apcBalanceAccum,
    apcTotalBalance
};
// The widest table: the date, five contributions, the distribution and
// five balances.
inline constexpr int AccumPrintMaxColumns = 12;

struct TActAccumBandHeader
{
    TRetireAccount* Act = nullptr;
    QString Caption;
    bool LeftLine = false;
    bool RightLine = false;
};

struct TActColumnHeader
{
    TAccumPrintColumn Column = apcDate;
    QString Caption;
    bool HeavyLeftLine = false;
};
using TActColumnHeaders = std::vector<TActColumnHeader>;

// The counts that shape one account's table.
struct TAccumActCounts
{
    int DepClmCount = 0;
    int RMDClmCount = 0;
    int BalanceClmCount = 0;
    int ColumnCount = 0;   // the three above and the date
    int BandCount = 0;     // 4 with a required distribution, else 3
};
TAccumActCounts AccumActCounts(const TRetireAccount& aAct, bool aShowDetailAccum);
// The account's columns with their captions and heavy left lines.
TActColumnHeaders AccumActColumns(const TRetireAccount& aAct, bool aShowDetailAccum);
// The account's bands (captions, lines) for its rows' kind.
std::vector<TActAccumBandHeader> AccumActBands(TRetireAccount& aAct, TAccumPreRetireValueType aRows);
// The cell text of an entry in a column ("%.0m" amounts; the date short).
QString AccumCellText(const TPreRetireBalance& aEntry, TAccumPrintColumn aColumn);

class TdmRetireAccumActs
{
public:
    // The settings "PENSION_CONFIG" are fetched when registered (else
    // annual rows and no detail balances); aGACalcs, when given, lists the
    // pipelines with its own for as long as this module lives.
    explicit TdmRetireAccumActs(TdmDBCalcs* aGACalcs = nullptr);
    ~TdmRetireAccumActs();
    TdmRetireAccumActs(const TdmRetireAccumActs&) = delete;
    TdmRetireAccumActs& operator=(const TdmRetireAccumActs&) = delete;

    // The accounts to print, in print order; not owned.
    TRetireAccounts& Acts() const { return *FActs; }
    // Band and column captions, record counts, every pipeline at its first
    // record.
    void PreparePrint();

    // The rows' kind and the detail balances, from the settings.
    TAccumPreRetireValueType RowsKind() const;
    bool ShowDetailAccum() const;
    // The rows of an account.
    TPreRetireBalances& AccumRows(const TRetireAccount& aAct) const;

    const std::vector<TActAccumBandHeader>& BandHeaders() const { return FBandHeaders; }
    const std::vector<TActColumnHeaders>& ColumnHeaders() const { return FClmHeaders; }

    TppJITPipeline& plAccumActs() const { return *FplAccumActs; }
    TppJITPipeline& plAccumActBandHeaders() const { return *FplBandHeaders; }
    TppJITPipeline& plAccumActClmHeader() const { return *FplClmHeader; }
    TppJITPipeline& plAccumActRecords() const { return *FplRecords; }
    TppJITPipeline& plAccumActRecClms() const { return *FplRecClms; }
    std::vector<TppDataPipeline*> Pipelines() const { return *FPipelineList; }

private:
    // The account and position of a running index over the accounts, each
    // counting aPerAct of them; false past the last account.
    template <class F>
    bool Locate(int aIndex, F aPerAct, int& aAct, int& aRest) const;
    QVariant ActsField(const QString& aName);
    QVariant BandField(const QString& aName);
    QVariant ClmHeaderField(const QString& aName);
    QVariant RecordField(const QString& aName);
    QVariant RecClmField(const QString& aName);
    int RowCount(int aAct) const;
    int ColumnCount(int aAct) const;

    TPensionConfig* FPensionCfg = nullptr;
    std::unique_ptr<TRetireAccounts> FActs;
    std::vector<TActAccumBandHeader> FBandHeaders;
    std::vector<TActColumnHeaders> FClmHeaders;
    std::unique_ptr<TppJITPipeline> FplAccumActs;
    std::unique_ptr<TppJITPipeline> FplBandHeaders;
    std::unique_ptr<TppJITPipeline> FplClmHeader;
    std::unique_ptr<TppJITPipeline> FplRecords;
    std::unique_ptr<TppJITPipeline> FplRecClms;
    std::shared_ptr<std::vector<TppDataPipeline*>> FPipelineList;
};
