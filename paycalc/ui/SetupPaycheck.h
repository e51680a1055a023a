#pragma once
// The three settings pages of the agent's paycheck settings (TPaySetup,
// key "Paycheck"): the itemization lists, the calculator's display and
// taxation options, and the report options. Each control is bound once to
// its setting; a page edits nothing until the settings editor saves it.
#include "shell/forms/SetupBaseForm.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class TImageComboBox;
class TPaySetup;

// "Paycheck:Lists": the names offered when a paycheck's Section 125 or
// after-tax amounts are itemized, one a line.
class TfrmSetupPaycheckLists : public TfrmSetupBase
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 67700;
    explicit TfrmSetupPaycheckLists(QWidget* AOwner = nullptr);
    static QString ClassCalculatorName() { return QStringLiteral("Paycheck:Lists"); }

    QPlainTextEdit* memSec125Items = nullptr;
    QPlainTextEdit* memAfterTaxItems = nullptr;
    QPushButton* btnResetSec125 = nullptr;
    QPushButton* btnResetAfterTax = nullptr;

private:
    TPaySetup* FSetup = nullptr;
};

// "Paycheck:Calculator": paychecks shown, the Form 1040 analysis, charts and
// taxation. Saving another Form W-4 option tells the open calculators.
class TfrmSetupPaycheck : public TfrmSetupBase
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 67600;
    explicit TfrmSetupPaycheck(QWidget* AOwner = nullptr);
    static QString ClassCalculatorName() { return QStringLiteral("Paycheck:Calculator"); }

    void LoadSettings() override;
    void SaveSettings() override;

    TImageComboBox* icbVisibleCheckCount = nullptr;
    TImageComboBox* icbPaycheck2ndClm = nullptr;
    TImageComboBox* icbInital10402ndCheck = nullptr;
    QCheckBox* chkShowFed1040TopBracketAnalysis = nullptr;
    QCheckBox* chkShowFedBrackets = nullptr;
    QCheckBox* chkShowFedBracketTotals = nullptr;
    QCheckBox* chkFedShowAnnualContrib = nullptr;
    TImageComboBox* icbPaycheckChartHighlight = nullptr;
    TImageComboBox* icbFedPre2020W4Option = nullptr;
    TImageComboBox* icbPayTaxMethod = nullptr;
    TImageComboBox* icbFICAMedicareMethod = nullptr;
    QCheckBox* chkHighlightStateTaxes = nullptr;

private:
    void UpdateControls();

    TPaySetup* FSetup = nullptr;
    int FLoading = 0;
};

// "Paycheck:Reporting": the paycheck report and the cost-of-waiting charts.
class TfrmSetupPaycheckReporting : public TfrmSetupBase
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 67600;
    explicit TfrmSetupPaycheckReporting(QWidget* AOwner = nullptr);
    static QString ClassCalculatorName() { return QStringLiteral("Paycheck:Reporting"); }

    void LoadSettings() override;

    TImageComboBox* icbPaycheckReportWithholding = nullptr;
    TImageComboBox* icbERContribInReports = nullptr;
    QCheckBox* chkShowQuickGapOnRight = nullptr;
    QCheckBox* chkPrintItemizeSec125 = nullptr;
    QCheckBox* chkPrintItemizeAfterTax = nullptr;
    QCheckBox* chkPrintShowItemizationTotal = nullptr;
    TImageComboBox* icbReportBoldValues = nullptr;
    TImageComboBox* icbCTWRetireBalanceChart = nullptr;
    TImageComboBox* icbCTWRetireIncomeChart = nullptr;

private:
    void UpdateControls();

    TPaySetup* FSetup = nullptr;
    int FLoading = 0;
};

// Registers the three pages in their order.
void RegisterPaycheckSetupPages();
