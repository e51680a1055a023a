#pragma once
// The settings page "Gap Analysis:Pension Max": the colours of the Pension
// Max charts, the custom disclaimer of its report, the names under which
// the analysis and its side fund are presented, and what its grid shows,
// edited on the "PensionMax" settings object (TPensionMaxConfig).
//
// Saving raises scdPensionMax when the agent changed the first cash-flow
// colour or one of the three choices, so that open Pension Max pages
// rebuild; the other colours and the disclaimer are read when next drawn
// or printed.
#include "gap/SetupPensionMaxClass.h"
#include "shell/forms/SetupBaseForm.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TReportColorBox;

class TfrmSetupPensionMax : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupPensionMax(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Gap Analysis:Pension Max"); }
    static bool ClassRequiresDB() { return false; }

    void LoadSettings() override;
    void SaveSettings() override;

    // The picker of one chart colour, in the order of TPMChartColors::Entries.
    TReportColorBox* ColorBox(int aIndex) const { return FColorBoxes.at(static_cast<std::size_t>(aIndex)); }
    // "Assign Default Colors": the pickers show the default colours; the
    // settings change only when the page is saved.
    void AssignDefaultColors();
    // "Assign Default Disclaimer".
    void AssignDefaultDisclaimer();

private:
    void UpdateDisclaimerControls();
    void Changed();

    TPensionMaxConfig* FConfig = nullptr;
    int FLoading = 0;
    bool FChanged = false;
    QTabWidget* tabRoot = nullptr;
    std::array<TReportColorBox*, 10> FColorBoxes{};
    QPushButton* btnDefaultColors = nullptr;
    QCheckBox* chkUseCustomDisclaimer = nullptr;
    QLineEdit* edtDisclaimerHeader = nullptr;
    QPlainTextEdit* memDisclaimer = nullptr;
    QPushButton* btnDefaultDisclaimer = nullptr;
    QComboBox* cbPensionMaxName = nullptr;
    QComboBox* cbReserveFundName = nullptr;
    QComboBox* cbGridCashFlowIncomeType = nullptr;
    QCheckBox* chkAlwaysAllowReports = nullptr;
};

// Start-up: the page in the settings editor.
void RegisterSetupPensionMax();
