#pragma once
// The layout of the monthly values grid: which bands and columns exist for
// a projection and its options, which column value object feeds each
// column, which columns and bands show, what the footer reads, and when the
// whole layout must be rebuilt. The layout also keeps the grid's model: a
// tree of one row per period with the period's transfers as its children,
// shown through one column descriptor per layout column.
//
//     TMonthlyValuesGridLayout layout(calcs, pensionConfig);
//     layout.Options().DisplayValues = rgdvAnnual;
//     layout.MasterDS().SetColumnData(layout.CurrentPeriods());
//     layout.MasterDS().SetActive(true);
//     layout.UpdateMonthlyIncomeGrid();       // builds, or only refreshes
//     view->setModel(layout.Model());          // a new model after each rebuild
//     QString footer = layout.FooterText(3);
//
// Contract:
// - Grid columns and column value objects stay in lockstep: column i of
//   Columns() is fed by GridColumns().Items(i), item i of the data source.
// - A rebuild happens only when GetRecreateColumns says the column set no
//   longer fits; a switch of the display values only swaps the period list
//   behind the columns.
// - Captions are never empty: a person or account without a name shows a
//   stand-in.
// - The projection is read, never changed (it is calculated when dirty).
//
// Model code (QtCore only).
#include "core/types/TreeColumnModel.h"
#include "gap/PensionMonthlyValuesClass.h"
#include "gap/PensionMonthlyValuesDS.h"
#include "plans/model/PlanTypes.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class TPensionConfig;
class TRetireAccount;
class TRetireCalcs;
class TRetireValuesTimePeriod;
class TRetireValuesTimePeriods;

// The design-time bands, by index.
enum TMonthlyValuesBand
{
    mvbRowHeaders = 0,
    mvbIncomeNeeded = 1,
    mvbIncomes = 2,
    mvbClient = 3,
    mvbSpouse = 4,
    mvbSavings = 5,
    mvbKnownIncomes = 6,
    mvbAnnuities = 7,
    mvbLumpSums = 8,
    mvbLifeInsurance = 9,
    mvbBucketStrategy = 10,
    mvbSideFund = 11,
    mvbTotals = 12,
    mvbDesignCount = 13
};

struct TRetireGridBand
{
    QString Caption;
    // The parent band's index; -1 for a top band.
    int ParentIndex = -1;
    bool Visible = true;
    // Added for an account at run time (deleted before each rebuild).
    bool RunTime = false;
};

// The column display modes of the "Account Columns" group.
enum TMonthlyValuesColumnMode { mvcmIncomeAndBalances = 0, mvcmIncome = 1, mvcmBalances = 2 };

// The window's options that the layout reads (the row-header and need
// options come from the gap settings).
struct TMonthlyValuesGridOptions
{
    bool Debug = false;   // the "/debug" switch
    TRetireGridDisplayValues DisplayValues = rgdvMonthlyAvgs;
    TMonthlyValuesColumnMode ColumnMode = mvcmIncomeAndBalances;
    bool ShowTotalIncomeColumn = true;
    // The "Ignored Income Column" box; false while the box is hidden.
    bool IgnoredIncomeColumn = true;
    bool ShowSideFundDeposits = false;
    // "Include Income from Accounts Above the Client's Need".
    bool IncludeExcessIncome = true;
    // "Show Pennies": money with cents.
    bool ShowPennies = false;
};

// An amount as the grid shows it: "$,0;($,0)", or "$,0.00;($,0.00)" with
// aCents.
QString GridMoneyText(Currency aValue, bool aCents);

// A footer text worked out from an account and its column value object.
using TGetSummaryItemText = std::function<QString(TRetireAccount* aAct, TRetireGridValueBase* aGridData)>;

// One footer cell whose text the window supplies.
class TIncomeGridSummaryItem
{
public:
    TIncomeGridSummaryItem(int aItem, bool aAlwaysOverride, TGetSummaryItemText aFunc, TRetireGridValueBase* aGridData,
                           TRetireAccount* aAct)
        : FItem(aItem), FAct(aAct), FGridData(aGridData), FFormattedTextFunc(std::move(aFunc)),
          FAlwaysOverride(aAlwaysOverride)
    {}
    // The grid column of the footer cell.
    int Item() const { return FItem; }
    TRetireAccount* Act() const { return FAct; }
    TRetireGridValueBase* GridData() const { return FGridData; }
    bool AlwaysOverride() const { return FAlwaysOverride; }
    bool TextUpdated() const { return FTextUpdated; }
    // The cached text, worked out on first use after a reset.
    QString Text();
    void SetText(const QString& aValue)
    {
        FText = aValue;
        FTextUpdated = true;
    }
    void ResetText()
    {
        FText.clear();
        FTextUpdated = false;
    }

private:
    int FItem;
    TRetireAccount* FAct;
    TRetireGridValueBase* FGridData;
    TGetSummaryItemText FFormattedTextFunc;
    QString FText;
    bool FTextUpdated = false;
    bool FAlwaysOverride;
};

class TIncomeGridSummaryItems : public TObjectList<TIncomeGridSummaryItem>
{
public:
    using TObjectList<TIncomeGridSummaryItem>::Add;
    TIncomeGridSummaryItem* Add(int aItem, bool aAlwaysOverride, TGetSummaryItemText aFunc,
                                TRetireGridValueBase* aGridData, TRetireAccount* aAct);
    void ResetText();
    // The item of grid column aItem; null when none.
    TIncomeGridSummaryItem* ByItem(int aItem) const;
};

// A row of the grid's model: a period (Transfer -1) or one of its
// transfers.
struct TMonthlyValuesNode
{
    int Period = 0;
    int Transfer = -1;
    TMonthlyValuesNode* Parent = nullptr;
    std::vector<TMonthlyValuesNode*> Children;
};
using TMonthlyValuesModel = TTreeColumnModel<TMonthlyValuesNode>;

class TMonthlyValuesGridLayout
{
public:
    TMonthlyValuesGridLayout(TRetireCalcs& aCalcs, const TPensionConfig& aConfig);
    ~TMonthlyValuesGridLayout();
    TMonthlyValuesGridLayout(const TMonthlyValuesGridLayout&) = delete;
    TMonthlyValuesGridLayout& operator=(const TMonthlyValuesGridLayout&) = delete;

    TMonthlyValuesGridOptions& Options() { return FOptions; }
    const TMonthlyValuesGridOptions& Options() const { return FOptions; }
    TRetireGridBaseColumns& GridColumns() { return FGridColumns; }
    TMonthlyValueDataSource& MasterDS() { return FMasterDS; }
    TActTransferDS& TransferDS() { return FTransferDS; }
    const std::vector<std::unique_ptr<TRetireGridColumn>>& Columns() const { return FColumns; }
    const std::vector<TRetireGridBand>& Bands() const { return FBands; }
    TRetireGridBand& Band(int aIndex) { return FBands.at(static_cast<size_t>(aIndex)); }
    TIncomeGridSummaryItems& CustomSummaryItems() { return FCustomSummaryItems; }
    const std::set<const TRetireGridColumn*>& HiddenColumns() const { return FHiddenClms; }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    // The column of the "Totals" band's income and ignored income; -1 when none.
    int TotalIncomeColumn() const { return FclmTotalIncome; }
    int IgnoredIncomeColumn() const { return FclmIgnoredExcessIncome; }
    // How often the columns were built (a measure for the tests).
    int BuildCount() const { return FBuildCount; }
    // The "Transfers" level shows (transfers were present at the last update).
    bool TransfersVisible() const { return FTransfersVisible; }

    // The period list of the display values.
    TRetireValuesTimePeriods* CurrentPeriods() const;
    TRetireValuesTimePeriods* PeriodsFor(TRetireGridDisplayValues aValues) const;

    // Brings the layout up to date (rebuilding it when GetRecreateColumns
    // says so) and refreshes the data; true when it rebuilt.
    bool UpdateMonthlyIncomeGrid();
    bool GetRecreateColumns();
    void UpdateVisibleColumns();
    // A band by a caption path among the bands under aParentIndex (-1: top),
    // captions compared without regard to case; -1 when none.
    int FindBand(int aParentIndex, const QStringList& aCaptions) const;
    int FindBandByPath(const QStringList& aCaptions) const { return FindBand(-1, aCaptions); }

    // The footer of a column: the window's own text in the monthly
    // averages view (or when an item always overrides), else the sum of
    // the column; empty for a column without a footer.
    QString FooterText(int aColumn);
    // The text of a cell as the grid shows it.
    QString CellText(const TMonthlyValuesNode& aNode, int aColumn) const;
    // A money amount in the grid's format (with or without cents).
    QString FormatMoney(Currency aValue) const;

    // The conditions of the layout.
    bool ShowSideFund();
    bool HasSavingsIncome();
    bool ShowIgnoredIncomeColumn();
    bool ShowSideFundDeposits() { return ShowSideFund() && FOptions.ShowSideFundDeposits; }
    bool HasTransfers();
    // The averages period's custom-expense IDs: ascending, -1 (the end
    // balance) last.
    std::vector<int> CustomExpenseIDs();
    // The caption of a custom expense's column: "Life Expect. Balance" for
    // -1, else the expense's name (a stand-in when it has none).
    QString CustomExpenseCaption(int aID) const;
    // aIDs in that order: distinct, ascending when two or more, -1 last.
    static std::vector<int> OrderCustomExpenseIDs(std::vector<int> aIDs);
    // The account is shown under its owner.
    static bool ListedUnderPerson(TRetireAccount* aAct);
    // The first name of a person of the case; "Client" or "Spouse" when empty.
    QString PersonName(int aPerson) const;
    // An account's short name, its name, or "Account".
    static QString ActShortName(TRetireAccount* aAct);

    // The grid's model for the present columns, made anew by each rebuild
    // (the view must take the new one); its rows follow the data source.
    TMonthlyValuesModel* Model() const { return FModel.get(); }

    // The status, column and band counts of the bug-report log.
    using TLogProc = std::function<void(const QString& aStatus, const QString& aColumns, const QString& aBands)>;
    void SetOnLog(TLogProc aValue) { FOnLog = std::move(aValue); }

private:
    int CreateGridColumn(int aBandIndex, const QString& aCaption, TGridSummaryKind aSummaryKind,
                         TGridValueType aValueType);
    int CreateCurrencyColumn(int aBandIndex, const QString& aCaption, TGridSummaryKind aSummaryKind)
    {
        return CreateGridColumn(aBandIndex, aCaption, aSummaryKind, gvtCurrency);
    }
    template <class T>
    T* AddObject(std::unique_ptr<T> aItem)
    {
        return FGridColumns.AddColumn(std::move(aItem));
    }
    void AddCustomSummaryText(int aItem, bool aAlwaysOverride, TGetSummaryItemText aFunc,
                              TRetireGridValueBase* aGridData, TRetireAccount* aAct);
    QString DefaultAccountText(TRetireAccount* aAct, TRetireGridValueBase* aGridData);
    int AddRunTimeBand(int aParent, const QString& aCaption);
    void BuildColumns();
    void CreatePersonColumns(int aPerson);
    void AddAccountColumns(TRetireAccount* aAct, int aBandIndex, bool aNameCaption, int aIncomeColumnCount);
    void CreateOtherAccountColumns();
    void CreateTotalIncomeColumns();
    // The recreate test of one account's columns from position aPos on.
    bool AccountColumnsDiffer(TRetireAccount* aAct, int& aPos);
    bool HasChildBand(int aBand, bool aVisibleOnly) const;
    void RefreshRows();
    void MakeModel();
    void Log(const QString& aStatus, const QString& aColumns, const QString& aBands);
    TRetireValuesTimePeriod& TotalsPeriod() const;
    TRetireValuesTimePeriod& AveragesPeriod() const;

    TRetireCalcs& FCalcs;
    const TPensionConfig& FConfig;
    TMonthlyValuesGridOptions FOptions;
    std::vector<TRetireGridBand> FBands;
    std::vector<std::unique_ptr<TRetireGridColumn>> FColumns;
    TRetireGridBaseColumns FGridColumns;
    TMonthlyValueDataSource FMasterDS;
    TActTransferDS FTransferDS;
    std::set<const TRetireGridColumn*> FHiddenClms;
    TIncomeGridSummaryItems FCustomSummaryItems;
    int FclmTotalIncome = -1;
    int FclmIgnoredExcessIncome = -1;
    int FBuildCount = 0;
    bool FTransfersVisible = false;
    std::vector<std::unique_ptr<TMonthlyValuesNode>> FNodes;
    std::vector<TMonthlyValuesNode*> FTopNodes;
    std::unique_ptr<TMonthlyValuesModel> FModel;
    TLogProc FOnLog;
};
