#pragma once
// The settings page "Gap Analysis:Printing": the caption, order and
// vertical layout of the Gap Analysis reports, whether the one-chart
// savings solutions report is offered, and whether the retirement years
// report puts its income and balance charts on one page. Edits the
// "PENSION_CONFIG" settings; the reports read them when they print, so no
// change notification is raised.
#include "shell/forms/SetupBaseForm.h"

class QCheckBox;
class QComboBox;
class TPensionConfig;
class TRadioGroup;

class TfrmSetupPensionPrinting : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupPensionPrinting(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Gap Analysis:Printing"); }
    static bool ClassRequiresDB() { return false; }

private:
    TPensionConfig* FConfig = nullptr;
    QComboBox* cbReportCaption = nullptr;
    QComboBox* cbMainReportOrder = nullptr;
    QComboBox* cbReportVerticalLayout = nullptr;
    QCheckBox* chkOneChartSolutions = nullptr;
    TRadioGroup* rgRetireYearsCharts = nullptr;
};

// Start-up: the page in the settings editor.
void RegisterSetupPensionPrinting();
