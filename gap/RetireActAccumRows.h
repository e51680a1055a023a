#pragma once
// The accumulation grids' data: an account's pre-retirement values shown
// year by year or deposit by deposit, the transfers of each row as its
// children, and which columns and bands a grid shows for the account.
//
//     TAccumDataSources ds;
//     ds.Accum().SetPreRetireValues(&act.PreRetireValues());
//     ds.Txs().SetPreRetireValues(&act.PreRetireValues());
//     ds.SetGridActive(true);                     // rows only from here on
//     TAccumTreeModel model(ds);                  // a QTreeView shows it
//     model.Refresh();
//     model.ColumnTotal(accEEContrib);            // the footer of a column
//     TAccumColumnLayout layout = AccumColumnLayout(act.PreRetireValues(), options);
//
// Contract:
// - A source that is not active, or has no values, has no rows; the grid
//   of a page that is not shown costs nothing.
// - Values are read, never written; rows outside the list and unknown
//   columns read as null cells.
// - The transfers of a row follow their date.
//
// Model code (QtCore only).
#include "core/PensionTypes.h"
#include "core/types/ColumnModel.h"
#include "core/types/Currency.h"
#include "core/types/DateTime.h"
#include "core/types/TreeColumnModel.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class TPreRetireBalance;
class TPreRetireBalances;
class TPreRetireValues;
class TRetireAccount;
class TRetireActTx;

// The columns of the accumulation view; the number is the column's
// position in the grid's model.
enum TAccumColumn
{
    accDate = 0,
    accLoanPayment = 1,
    accEEContrib = 2,
    accERContrib = 3,
    accContrib = 4,
    accTotalContrib = 5,
    accEEBalance = 6,
    accERBalance = 7,
    accContribBalance = 8,
    accBalance = 9,
    accTotalBalance = 10,
    accRMD = 11,
    accROR = 12,
    accEEInterest = 13,
    accERInterest = 14,
    accContribInterest = 15,
    accInterest = 16,
    accColumnCount = 17
};

// The bands over the columns: the date, the contributions, the interest,
// the distributions and the balances.
enum TAccumBand
{
    abDate = 0,
    abContribs = 1,
    abInterest = 2,
    abDistributions = 3,
    abBalances = 4,
    abBandCount = 5
};

// The columns of the transfers level.
enum TAccumTransferColumn
{
    atcDate = 0,
    atcDescription = 1,
    atcValue = 2
};

// One value of a grid cell.
struct TAccumCell
{
    enum TKind
    {
        ckNull,
        ckDate,
        ckMoney,
        ckRate,
        ckText
    };
    TKind Kind = ckNull;
    TDateTime Date = 0;
    Currency Money;
    double Rate = 0;   // percent
    QString Text;
    bool IsNull() const { return Kind == ckNull; }
};

struct TAccumColumnInfo
{
    const char* Name;   // the column's object name
    const char* Caption;
    TAccumBand Band;
};
// Name, caption and band of each column, in column order.
const std::array<TAccumColumnInfo, accColumnCount>& AccumColumns();
// The columns that show a sum in the footer.
bool AccumColumnHasTotal(int aColumn);
// The band captions before an account adjusts them.
QString AccumBandCaption(TAccumBand aBand);

// The rows of an account's pre-retirement values.
class TPreRetireValuesDS
{
public:
    TPreRetireValues* PreRetireValues() const { return FValues; }
    // Always refreshes.
    void SetPreRetireValues(TPreRetireValues* aValues);
    TAccumPreRetireValueType DisplayValueType() const { return FDisplayValueType; }
    // Refreshes on a change.
    void SetDisplayValueType(TAccumPreRetireValueType aValue);
    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    bool GridActive() const { return FGridActive; }
    // Refreshes on a change.
    void SetGridActive(bool aValue);

    // Null while inactive or without values; else the itemized or the
    // annual rows.
    const TPreRetireBalances* ActiveList() const;
    int GetRecordCount() const;
    TAccumCell GetValue(int aRow, int aColumn) const;
    // The row; null outside the list.
    const TPreRetireBalance* Row(int aRow) const;

    // Called after anything that changes the rows.
    std::function<void()> OnRefresh;

private:
    void Refresh();

    TPreRetireValues* FValues = nullptr;
    TAccumPreRetireValueType FDisplayValueType = aprvtAnnualized;
    QString FName;
    bool FGridActive = false;
};

// The transfers of the master source's rows.
class TPreRetireTransfersDS
{
public:
    explicit TPreRetireTransfersDS(const TPreRetireValuesDS* aMaster) : FMaster(aMaster) {}

    const TPreRetireValuesDS* Master() const { return FMaster; }
    TPreRetireValues* PreRetireValues() const { return FValues; }
    // Always refreshes.
    void SetPreRetireValues(TPreRetireValues* aValues);
    TAccumPreRetireValueType DisplayValueType() const { return FDisplayValueType; }
    void SetDisplayValueType(TAccumPreRetireValueType aValue);

    // The transfers of master row aMasterRow by date; none outside the list
    // or while the master is inactive.
    int GetRecordCount(int aMasterRow) const;
    const TRetireActTx* GetRecordHandle(int aMasterRow, int aRow) const;
    TAccumCell GetValue(int aMasterRow, int aRow, int aColumn) const;

    std::function<void()> OnRefresh;

private:
    const TPreRetireBalances* List() const;
    std::vector<const TRetireActTx*> Transfers(int aMasterRow) const;

    const TPreRetireValuesDS* FMaster;
    TPreRetireValues* FValues = nullptr;
    TAccumPreRetireValueType FDisplayValueType = aprvtAnnualized;
};

// A master source and its transfers.
class TAccumDataSources
{
public:
    TAccumDataSources() : FTxs(&FAccum) {}
    TAccumDataSources(const TAccumDataSources&) = delete;
    TAccumDataSources& operator=(const TAccumDataSources&) = delete;

    TPreRetireValuesDS& Accum() { return FAccum; }
    const TPreRetireValuesDS& Accum() const { return FAccum; }
    TPreRetireTransfersDS& Txs() { return FTxs; }
    const TPreRetireTransfersDS& Txs() const { return FTxs; }
    // Read from the master, written to both.
    TAccumPreRetireValueType DisplayValueType() const { return FAccum.DisplayValueType(); }
    void SetDisplayValueType(TAccumPreRetireValueType aValue);
    void SetGridActive(bool aValue) { FAccum.SetGridActive(aValue); }

private:
    TPreRetireValuesDS FAccum;
    TPreRetireTransfersDS FTxs;
};

class TAccumDataSourcesList
{
public:
    TAccumDataSources& Add();
    int Count() const { return static_cast<int>(FItems.size()); }
    TAccumDataSources& Items(int aIndex) const { return *FItems.at(static_cast<size_t>(aIndex)); }
    void Clear() { FItems.clear(); }
    // The first pair's; annualized when empty.
    TAccumPreRetireValueType DisplayValueType() const;
    void SetDisplayValueType(TAccumPreRetireValueType aValue);

private:
    std::vector<std::unique_ptr<TAccumDataSources>> FItems;
};

// One line of the grid: a row of the values, or one of its transfers.
struct TAccumNode
{
    int Row = -1;        // the master row
    int Transfer = -1;   // -1: the row itself
    TAccumNode* Parent = nullptr;
    int Index = 0;   // position among its siblings
    std::vector<TAccumNode> Children;
};

// The grid of one pair of sources: the rows at the top, their transfers
// below them. A transfer line reads its date in the date column; its
// description and value stand in the line's text (DisplayRole of the date
// column with Qt::UserRole + 1), which the view spans over the row.
class TAccumTreeModel : public TTreeColumnModel<TAccumNode>
{
public:
    explicit TAccumTreeModel(TAccumDataSources& aSources, QObject* aParent = nullptr);

    // Money with cents or in whole dollars.
    bool ShowDecimals() const { return FShowDecimals; }
    void SetShowDecimals(bool aValue);
    // Rebuilds the lines from the sources.
    void Refresh();
    int TopCount() const { return static_cast<int>(FNodes.size()); }
    const TAccumNode* Top(int aRow) const { return &FNodes.at(static_cast<size_t>(aRow)); }
    // The sum of a money column over the rows; 0 for others.
    Currency ColumnTotal(int aColumn) const;
    // Text of a cell or a footer sum in the grid's formats.
    QString FormatCell(const TAccumCell& aCell) const;
    QString FormatTotal(Currency aValue) const;
    // The text of a transfer line: date, description and value.
    QString TransferText(const TAccumNode& aNode) const;

    TAccumDataSources& Sources() const { return FSources; }
    // The header of a column, as the account names it.
    void SetCaption(int aColumn, const QString& aCaption);
    QVariant headerData(int aSection, Qt::Orientation aOrientation, int aRole = Qt::DisplayRole) const override;
    QModelIndex parent(const QModelIndex& aChild) const override;
    QVariant data(const QModelIndex& aIndex, int aRole = Qt::DisplayRole) const override;

private:
    static std::vector<TColumn<TAccumNode>> MakeColumns(TAccumTreeModel* aModel);
    static TTreeAccess<TAccumNode> MakeAccess(TAccumTreeModel* aModel);

    TAccumDataSources& FSources;
    std::vector<TAccumNode> FNodes;
    std::array<QString, accColumnCount> FCaptions;
    bool FShowDecimals = false;
};

// The display options a grid applies.
struct TAccumDisplayOptions
{
    TAccumPreRetireValueType ValueType = aprvtAnnualized;
    bool ShowDetailBalances = false;
    bool ShowInterestClms = false;
};

// What a grid shows of an account.
struct TAccumColumnLayout
{
    std::array<bool, accColumnCount> Visible{};
    std::array<QString, accColumnCount> Captions;
    std::array<bool, abBandCount> BandVisible{};
    std::array<QString, abBandCount> BandCaptions;
};
// The columns, captions and bands for the account's values and the
// options; every grid of the account (fund tabs too) takes the account's
// own values here. The contribution column, its balance and its interest
// show the employee's values again: with employer money the employee and
// employer columns show, without it the contribution column alone.
TAccumColumnLayout AccumColumnLayout(const TPreRetireValues& aValues, const TAccumDisplayOptions& aOptions);

// The fund tabs of an account: for a TSP account invested in the mix of
// funds, one per holding (named after its fund) and one for the custom mix,
// each only when it has itemized rows; none for any other account.
struct TAccumFundLevel
{
    QString Name;
    TPreRetireValues* Values = nullptr;
};
std::vector<TAccumFundLevel> AccumFundLevels(TRetireAccount* aAccount);

// The after-export action stored as "AfterExportData"; a value out of range
// reads as none.
enum TAfterExportFileAction
{
    aeaNone = 0,
    aeaOpenFile = 1,
    aeaOpenFolder = 2
};
TAfterExportFileAction AfterExportFileActionOf(int aStored);
