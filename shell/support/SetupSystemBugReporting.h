#pragma once
// The settings page "System:Bug Reporting": whether bug reports are kept as
// files, for how many days, and what happens to a new report (not sent,
// prompt, sent at once); and the button that opens the bug-report viewer.
// The three values belong to the machine settings (TINIFileConfig).
#include "shell/forms/SetupBaseForm.h"

class QCheckBox;
class QLabel;
class QPushButton;
class TImageComboBox;
class TINIFileConfig;
class TSpinEdit;

class TfrmSetupSystemBugReporting : public TfrmSetupBase
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 68300;

    explicit TfrmSetupSystemBugReporting(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("System:Bug Reporting"); }

    // The check box, the days (1 to 999) and the action from the machine
    // settings; the days are editable only while reports are kept.
    void LoadSettings() override;
    // The three values straight into the machine settings object.
    void SaveSettings() override;

    // "&View Bug Report Log": the viewer, modal above the dimmed main window.
    void ViewBugReportLog();

private:
    void UpdateDaysEnabled();

    TINIFileConfig* FPELXConfig = nullptr;
    QLabel* lblHeader = nullptr;
    QCheckBox* chkSaveBugReports = nullptr;
    TSpinEdit* spnBugReportDays = nullptr;
    TImageComboBox* imgBugReportAction = nullptr;
    QPushButton* btnViewBugReportLog = nullptr;
};

// Registers the page (RegisterShellSupportClasses calls it).
void RegisterSetupSystemBugReporting();
