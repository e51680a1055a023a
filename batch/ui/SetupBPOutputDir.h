#pragma once
// The settings page "Batch Paycheck:Printing": where the batch report files
// go (root folder, sub-folder, a folder per date), how they are named (name
// order, the report type as prefix or suffix), whether each participant's
// report is archived, and when rendered reports are cached in a file
// rather than in memory. It edits the "BP_PRINTING" and "BP_LAYOUT"
// settings; a prefix or suffix the current choice does not use keeps its
// value and is saved unchanged.
#include "shell/forms/SetupBaseForm.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TBPLayoutConfig;
class TBPPrintingConfig;
class TImageComboBox;
class TLayoutGroup;
class TSpinEdit;

class TfrmSetupBPOutputDir : public TfrmSetupBase
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 47300;
    explicit TfrmSetupBPOutputDir(QWidget* AOwner = nullptr);
    static QString ClassCalculatorName() { return QStringLiteral("Batch Paycheck:Printing"); }

    void LoadSettings() override;
    void SaveSettings() override;
    // The warning beside archiving, the prefix or suffix fields and the
    // cache threshold follow the choices they depend on.
    void UpdateControls();

    TImageComboBox* icbDefaultRootDir = nullptr;
    QLineEdit* edtSurDir = nullptr;
    QCheckBox* chkCreateDateDir = nullptr;
    QRadioButton* rbtnFirstLastID = nullptr;
    QRadioButton* rbtnLastFirstID = nullptr;
    TImageComboBox* icbIncludeReportType = nullptr;
    QLineEdit* edtPrefixContribAnalysisReport = nullptr;
    QLineEdit* edtPrefixBatchGapReport = nullptr;
    QLineEdit* edtSuffixContribAnalysisReport = nullptr;
    QLineEdit* edtSuffixBatchGapReport = nullptr;
    QCheckBox* chkArchiveParticipantReports = nullptr;
    TLayoutGroup* lgArchiveWarning = nullptr;
    QCheckBox* lcbAlwaysUseFileStream = nullptr;
    TSpinEdit* spnMemoryStreamReportMaxThreshold = nullptr;

private:
    TBPPrintingConfig* FPrinting = nullptr;
    TBPLayoutConfig* FLayout = nullptr;
    int FLoading = 0;
};

// Adds the page to the settings editor's registry.
void RegisterSetupBPOutputDir();
