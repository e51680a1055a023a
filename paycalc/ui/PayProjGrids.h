#pragma once
// TframePayProjCalcGrids: the "Accumulation && Distribution Grids" page of
// the paycheck projections. Two read-only banded grids of the projection
// print data module's year records: "Hypothetical Accumulation" (a row a
// year from now to retirement: deposits and year-end balances per account)
// and "Hypothetical Payout" (a row a retirement year: monthly distributions
// and year-end balances). The summary view shows every fifth year and the
// last, with the narratives above the grids. The grids stand one above the
// other or on two tabs; the employer decides which account columns show.
// The decisions are paycalc/PayProjPagesLogic.h.
//
//     RegisterPayProjGridsPage();   // at start-up, after the charts page
//
// The view and the layout go back to the "Paycheck" settings when the page
// is destroyed; the footers (a "Total" row under each grid) and the
// separate employee and employer deposit columns are page state.
#include "core/types/ColumnModel.h"
#include "paycalc/PayProjPagesLogic.h"
#include "paycalc/PayProjRecords.h"
// The page base names the scenarios without including them.
#include "paycheck/PaycheckPrompts.h"
#include "paycalc/ui/PayProjBaseCalcFrame.h"

class QAction;
class TEmployer;
class QLabel;
class QMenu;
class QSplitter;
class QStackedWidget;
class QTabWidget;
class QTableView;

// A grid row: a year record as shown, or the footer's totals.
struct TPayProjAccumGridRow
{
    int Record = 0;          // the year record's index
    bool Footer = false;
    std::vector<double> Values;   // by item; items 0-2 unused
    int Age = 0;
    TDateTime Date = 0;
};
using TPayProjDistGridRow = TPayProjAccumGridRow;

// The columns' items of the two grids.
enum TPayProjAccumItem
{
    paiNo = 0, paiAge, paiDate, paiTSAEEDep, paiTSAERDep, paiTSATtlDep, paiTSARothEEDep, pai457EEDep, pai457ERDep,
    pai457TtlDep, pai457RothEEDep, paiOtherActDep, paiTSAValue, paiTSARothValue, pai457Value, pai457RothValue,
    paiOtherValue, paiTtlBalance, paiCount
};
enum TPayProjDistItem
{
    pdiNo = 0, pdiAge, pdiDate, pdiTSADist, pdiTSARothDist, pdi457Dist, pdi457RothDist, pdiOtherActDist,
    pdiTotalDist, pdiTSAValue, pdiTSARothValue, pdi457Value, pdi457RothValue, pdiOtherActsValue, pdiTotalValue,
    pdiCount
};

class TframePayProjCalcGrids : public TframePayProjBaseCalc
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 17000;
    static int DefaultDisplayOrder() { return 2; }
    static QString PageTitle() { return QStringLiteral("Accumulation && Distribution Grids"); }

    TframePayProjCalcGrids(QWidget* aOwner, TdmPayCalc* aDMPayCalc, TdmPayProjPrint* admPayProjPrint);
    ~TframePayProjCalcGrids() override;

    void PopupConfigMenu() override;
    void UpdateDisplay() override;

    // The columns for the active paycheck's employer and the menu's checks.
    void ConfigureColumns();
    // Fills the menu's state (separator captions, visible sections).
    void PrepareConfigMenu();

    TPayProjectionShowing ViewType() const { return FViewType; }
    TColumnModel<TPayProjAccumGridRow>* AccumRows() const { return FAccumRows; }
    TColumnModel<TPayProjDistGridRow>* DistRows() const { return FDistRows; }
    // Whether a grid's column of that item shows.
    bool AccumColumnShown(int aItem) const;
    bool DistColumnShown(int aItem) const;
    bool Tabbed() const;

    QTableView* bndvwAccum = nullptr;
    QTableView* bndvwDist = nullptr;
    QLabel* lblAccumDescrip = nullptr;
    QLabel* lblDistDescrip = nullptr;
    QTabWidget* tabGrids = nullptr;
    QSplitter* splGrids = nullptr;
    QMenu* dxpumConfig = nullptr;
    QAction* actVertical = nullptr;
    QAction* actTabs = nullptr;
    QAction* actDetails = nullptr;
    QAction* actSummary = nullptr;
    QAction* sepTSA = nullptr;
    QAction* actTSASeparate = nullptr;
    QAction* sep457 = nullptr;
    QAction* act457Separate = nullptr;
    QAction* actShowFooters = nullptr;

private:
    // The active paycheck's employer.
    const TEmployer* ColumnsEmployer() const;
    void ArrangeGrids();
    void FillRows();
    QMenu* GridMenu(QTableView* aGrid, const QString& aExportTitle);

    TColumnModel<TPayProjAccumGridRow>* FAccumRows = nullptr;
    TColumnModel<TPayProjDistGridRow>* FDistRows = nullptr;
    QWidget* lgAccum = nullptr;
    QWidget* lgDist = nullptr;
    QStackedWidget* FArrangements = nullptr;
    TPayProjectionShowing FViewType = ppsDetails;
};

void RegisterPayProjGridsPage();
