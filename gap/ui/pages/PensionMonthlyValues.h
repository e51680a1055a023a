#pragma once
// The monthly values window: the grid view of the retirement projection,
// one row per retirement year (or month) with the income needed, every
// income source's income and balance, and the totals and shortfall of each
// period, with the period's transfers as child rows. The Retirement Years
// page makes one, puts it on its "Grid" tab and drives it:
//
//     auto* grid = new TfrmPensionMonthlyValues(gridTab, retireCalcs, dmCalcs);
//     grid->SetDisplayActive(tabs->currentWidget() == gridTab);  // tab changes
//     grid->DataChanged();                                        // the case changed
//     grid->PreparePrint(getReportInfo);                          // before printing
//
// The window reads the projection and never changes it. Its row-header and
// need options live in the gap settings ("PENSION_CONFIG"), its display
// options in its own section of the agent's settings text. The grid's
// columns, bands and footers come from TMonthlyValuesGridLayout; the
// window only moves options into the layout and shows what it built.
//
// Window thread only; the deferred steps run after the current handler.
#include "gap/PensionMonthlyValuesLayout.h"
#include "shell/forms/PELXBaseForm.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMainWindow;
class QRadioButton;
class QSpinBox;
class QTreeView;
class QWidget;
class TDockPanel;
class TPensionConfig;
class TRetireCalcs;
class TdmDBCalcs;
class TdmPensionMonthlyValuesPrint;
class TMonthlyValuesBandStrip;
class TMonthlyValuesFooterStrip;
struct TPELXReportInfo;

using TPELXReportInfoProc = std::function<void(const QVariant& aReportID, TPELXReportInfo& aInfo)>;

// One of the two reports the window prepares.
struct TIncomeReportInfo
{
    const char* ReportID;
    bool SummaryValues;
};
// The detail report "1364" and the summary report "1467".
extern const TIncomeReportInfo MonthlyValuesReports[2];

// What a print request asked of the report data: which of the two reports
// print, the detail report's width, the titles and names.
struct TMonthlyValuesPrintRequest
{
    bool Asked = false;
    bool Detail = false;
    bool Summary = false;
    double DetailWidth = 0;
    int PeriodCount = 0;
    QString ReportTitle;
    QString SummaryReportTitle;
    QString ClientFirstName;
    QString SpouseFirstName;
};

class TfrmPensionMonthlyValues : public TPELXBaseForm
{
    Q_OBJECT
public:
    TfrmPensionMonthlyValues(QWidget* AOwner, TRetireCalcs* aRetireCalcs, TdmDBCalcs* admCalcs);
    // Saves the display settings.
    ~TfrmPensionMonthlyValues() override;

    // The projection changed: refreshed at once while active, else later.
    void DataChanged();
    bool DisplayActive() const { return FDisplayActive; }
    void SetDisplayActive(bool Value);
    // Fills the report data for the two reports of this window.
    void PreparePrint(const TPELXReportInfoProc& aGetReportInfo);
    // The last print request (reset by each PreparePrint).
    const TMonthlyValuesPrintRequest& PrintRequest() const { return FPrintRequest; }
    // The report data of the two reports (owned).
    TdmPensionMonthlyValuesPrint& dmPensionMonthlyValues() const { return *FdmPensionMonthlyValues; }

    TRetireGridDisplayValues DisplayValues() const { return FDisplayValues; }
    bool Dirty() const { return FDirty; }
    TMonthlyValuesGridLayout& Layout() { return *FLayout; }
    // The settings section of the display options.
    static QString SettingsSection() { return QStringLiteral("TfrmPensionMonthlyValues"); }

    void UpdateDisplay();
    void UpdateGridValues();
    void UpdateMonthlyIncomeGrid();
    void UpdateVisibleColumns();

    // The controls (object names as the settings and tests know them).
    QTreeView* grdMonthlyValues = nullptr;
    QCheckBox* lcbIncludeExcessIncome = nullptr;
    QRadioButton* lrbAnnualTotals = nullptr;
    QRadioButton* lrbMonthlyAvgs = nullptr;
    QRadioButton* lrbMonthly = nullptr;
    QWidget* lgWarning = nullptr;
    QCheckBox* lcbShowYearClm = nullptr;
    QCheckBox* lcbShowDateClm = nullptr;
    QRadioButton* lrbAgeColumnNone = nullptr;
    QRadioButton* lrbAgeColumnClientAgeOnly = nullptr;
    QRadioButton* lrbAgeColumnClientSpouseOneClm = nullptr;
    QRadioButton* lrbAgeColumnClientSpouseTwoClms = nullptr;
    QCheckBox* lcbShowIncomeNeedInOneColumn = nullptr;
    QWidget* liShowSpecialExpenses = nullptr;
    QComboBox* icbShowSpecialExpenses = nullptr;
    QRadioButton* lrbColumnIncomeBalance = nullptr;
    QRadioButton* lrbColumnIncome = nullptr;
    QRadioButton* lrbColumnBalances = nullptr;
    QCheckBox* lcbShowTotalIncomeColumn = nullptr;
    QCheckBox* lcbShowFooterRow = nullptr;
    QComboBox* icbFooterFont = nullptr;
    QSpinBox* spnFooterFontOffset = nullptr;
    QCheckBox* lcbFooterFontBold = nullptr;
    QGroupBox* lgCashFlowType = nullptr;
    QRadioButton* lrbCashFlowShowAll = nullptr;
    QRadioButton* lrbCashFlowIncomeOnly = nullptr;
    QRadioButton* lrbCashFlowXfersOnly = nullptr;
    QCheckBox* lcbIgnoredIncomeColumn = nullptr;
    QCheckBox* lcbShowPennies = nullptr;
    QCheckBox* lcbShowSideFundDeposits = nullptr;
    TDockPanel* FdpnlGridOptions = nullptr;
    TDockPanel* FdpnlDebug = nullptr;

    // The band captions as the grid shows them.
    QString BandCaption(int aBand) const;
    // The footer font of the different style.
    QFont FooterFont(bool aDifferent) const;

private:
    void BuildControls();
    void LoadDisplaySettings();
    void SaveDisplaySettings() const;
    void LoadConfigControls();
    void AdjustSpecialExpenseItems();
    void ApplyModel();
    void ApplyColumnVisibility();
    void SpanTransferRows();
    void FitColumns();
    void Queue(std::function<void()> aStep);

    void chkIncludeExcessIncomeClick();
    void lrbAnnualTotalsClick();
    void chkShowDateClmClick();
    void lrbColumnIncomeBalanceClick();
    void OptionsChanged();

    TRetireCalcs* FRetireCalcs;
    TdmDBCalcs* FdmCalcs;
    TPensionConfig* FPensionConfig = nullptr;
    std::unique_ptr<TPensionConfig> FOwnPensionConfig;
    std::unique_ptr<TMonthlyValuesGridLayout> FLayout;
    std::unique_ptr<TdmPensionMonthlyValuesPrint> FdmPensionMonthlyValues;
    TRetireGridDisplayValues FDisplayValues = rgdvMonthlyAvgs;
    QPointer<TMonthlyValuesModel> FShownModel;
    QMainWindow* dstMain = nullptr;
    TMonthlyValuesBandStrip* FBands = nullptr;
    TMonthlyValuesFooterStrip* FFooter = nullptr;
    TMonthlyValuesPrintRequest FPrintRequest;
    int FLoading = 0;
    bool FDirty = true;
    bool FFirstTime = true;
    bool FDisplayActive = false;
};
