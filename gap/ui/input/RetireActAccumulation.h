#pragma once
// The accumulation grids: how an account grows before retirement, year by
// year or deposit by deposit, with the transfers of each row below it.
//
// - TframeRetireActAccumulation shows one account; a TSP account in the mix
//   of funds gets one tab per fund beside the account's own.
// - TfrmRetireAccumGrids holds one such frame per account on tabs, with the
//   display options at the side; the "Account Accumulation" result page and
//   the single-account window embed it.
// - TfrmActAccumGrid is the floating window the savings editor opens for
//   the account it edits.
//
//     auto* grids = new TfrmRetireAccumGrids(page);
//     grids->UpdateDisplay(accounts);   // one tab per account
//     grids->SetGridsActive(true);      // rows only while shown
//
// Nothing is edited here; the grids read the accounts' pre-retirement
// values, which must outlive them (or be taken away with ClearAccounts).
#include "gap/RetireActAccumRows.h"

#include <QWidget>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class QTreeView;
class TPensionConfig;
class TRetireAccount;
class TRetireAccounts;
class TRetireCalcs;
class TAccumBandStrip;
class TAccumFooterStrip;

// One grid: bands over the columns, the rows and their transfers, and the
// footer with the sums.
class TAccumGridView : public QWidget
{
    Q_OBJECT
public:
    TAccumGridView(TAccumDataSources& aSources, const QString& aName, QWidget* aParent);

    QTreeView* View() const { return FView; }
    TAccumTreeModel* Model() const { return FModel; }
    // The columns, captions and bands of the layout.
    void ApplyLayout(const TAccumColumnLayout& aLayout);
    const TAccumColumnLayout& Layout() const { return FLayout; }
    void SetShowDecimals(bool aValue);
    // Rebuilds the rows from the sources; rows with transfers keep their
    // expand button, all collapsed.
    void RefreshGrid();
    // The footer's sum of a column as shown.
    QString FooterText(int aColumn) const;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void FitColumns();

    TAccumTreeModel* FModel;
    QTreeView* FView;
    TAccumBandStrip* FBands;
    TAccumFooterStrip* FFooter;
    TAccumColumnLayout FLayout;
};

class TframeRetireActAccumulation : public QWidget
{
    Q_OBJECT
public:
    explicit TframeRetireActAccumulation(QWidget* aOwner);
    ~TframeRetireActAccumulation() override;

    TRetireAccount* Account() const { return FAct; }
    void SetAccount(TRetireAccount* aAccount);
    TAccumPreRetireValueType ValueType() const { return FAccumDS.DisplayValueType(); }
    void SetValueType(TAccumPreRetireValueType aValue);
    bool ShowDecimals() const { return FShowDecimals; }
    void SetShowDecimals(bool aValue);
    bool ShowDetailBalances() const { return FShowDetailBalances; }
    void SetShowDetailBalances(bool aValue);
    bool ShowInterestClms() const { return FShowInterestClms; }
    void SetShowInterestClms(bool aValue);
    void SetGridActive(bool aValue);

    void RefreshGrid();
    void UpdateColumns();
    // Asks for a file and exports the grid shown; then opens the file or
    // its folder as aAction says. True when a file was written.
    bool ExportGrid(TAfterExportFileAction aAction);
    // Copies the grid shown as tab-separated text.
    void CopyToClipboard();

    // The root levels: the account's own grid, then one per fund.
    QTabWidget* Levels() const { return grdData; }
    int LevelCount() const;
    TAccumGridView* Level(int aIndex) const;
    // The grid whose tab is in front.
    TAccumGridView* ActiveLevel() const;
    TAccumDataSources& AccumDS() { return FAccumDS; }
    TAccumDataSourcesList& TSPDSs() { return FTSPDSs; }

private:
    void AddFundLevel(const QString& aName, TPreRetireValues* aValues);
    void RemoveFundLevels();
    void ShowPopup(const QPoint& aPos);

    QTabWidget* grdData;
    TAccumGridView* lvlMain;
    QMenu* FPopup = nullptr;
    TAccumDataSources FAccumDS;
    TRetireAccount* FAct = nullptr;
    TAccumDataSourcesList FTSPDSs;
    std::vector<TAccumGridView*> FFundLevels;
    bool FShowDetailBalances = false;
    bool FShowInterestClms = false;
    bool FShowDecimals = false;
};

class TfrmRetireAccumGrids : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmRetireAccumGrids(QWidget* aOwner);
    ~TfrmRetireAccumGrids() override;

    void UpdateDisplay(const TRetireAccounts& aAccounts);
    void ClearAccounts();
    void SetGridsActive(bool aValue);
    // Refreshes the grid of the tab in front (queued).
    void UpdateActiveGrid();
    int AccountCount() const { return static_cast<int>(FAccumGrids.size()); }
    TAccumPreRetireValueType PreRetireValueType() const;
    void SetPreRetireValueType(TAccumPreRetireValueType aValue);
    bool PersistSettings() const { return FPersistSettings; }
    void SetPersistSettings(bool aValue) { FPersistSettings = aValue; }

    QTabWidget* Grids() const { return lgGrids; }
    TframeRetireActAccumulation* Frame(int aIndex) const;
    QWidget* DisplayOptions() const { return dpnlDisplayOptions; }
    // What the "Export Grid..." button does, after the file is chosen.
    bool ExportActiveGrid();

private:
    void ApplyDisplayOptions(TframeRetireActAccumulation* aFrame) const;
    void OptionsChanged();
    void OptionClicked();
    void ShowDisplayOptions(bool aShow);
    void RefreshActiveGrid();

    TPensionConfig* FPensionCfg = nullptr;
    int FLoading = 0;
    bool FPersistSettings = true;
    QTabWidget* lgGrids;
    QToolButton* btnDisplayOptions;
    QWidget* dpnlDisplayOptions;
    QRadioButton* lrbAnnualValues;
    QRadioButton* lrbItemizedValues;
    QWidget* lgWarning;
    QCheckBox* lcbShowDetailBalances;
    QCheckBox* lcbShowDecimals;
    QComboBox* icbAfterExportFileAction;
    QPushButton* btnExportGrid;
    QPushButton* btnCopyToClipboard;
    QWidget* lgDebug;
    QCheckBox* lcbShowInterestColumns;
    std::vector<TframeRetireActAccumulation*> FAccumGrids;
};

class TfrmActAccumGrid : public QWidget
{
    Q_OBJECT
public:
    TfrmActAccumGrid(QWidget* aOwner, TRetireCalcs& aCalcs);
    ~TfrmActAccumGrid() override;

    // Shows aAccount alone (calculated first when it changed).
    void UpdateAct(TRetireAccount* aAccount);
    // Shows the accounts of Acts.
    void UpdateActs();
    TRetireAccounts& Acts() const { return *FActs; }
    TfrmRetireAccumGrids* Grids() const { return FGrids; }

private:
    TfrmRetireAccumGrids* FGrids;
    std::unique_ptr<TRetireAccounts> FActs;
};
