#pragma once
// The settings page "Paycheck:Projection's Chart Options": the colours of
// the account series in the paycheck projection's charts (an even array of
// colours between two ends, with the primary account optionally
// highlighted, or one colour per kind of account and a list for further
// accounts), the colour of the cost-of-waiting bars, and whether the
// charts note the percent of income the accounts pay in retirement.
//
// It edits the projection part of the "Paycheck" settings (TPayProjSetup)
// when the settings editor saves it; only the two "Assigned Defaults"
// buttons act on the settings at once, and then reload their part of the
// page. While "Use Default Colors" is checked, saving leaves the stored
// custom colours alone.
//
//     RegisterSetupPayProjPage();   // at start-up, after the paycheck pages
#include "core/types/ColumnModel.h"
#include "shell/forms/SetupBaseForm.h"

class QCheckBox;
class QPushButton;
class QRadioButton;
class QTableView;
class TImageComboBox;
class TLayoutGroup;
class TPaySetup;
class TPayProjSetup;
class TReportColorBox;
class TSpinEdit;

// One row of the colours grid: its caption and its colour ($00BBGGRR).
struct TPayProjColorRow
{
    QString Account;
    int Color = 0;
};

class TfrmSetupPayProj : public TfrmSetupBase
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 67800;
    static constexpr int MinOtherColors = 3;
    static constexpr int MaxOtherColors = 29;
    // The five fixed rows before the other accounts' colours.
    static constexpr int FixedColorRows = 5;

    explicit TfrmSetupPayProj(QWidget* AOwner = nullptr);
    static QString ClassCalculatorName() { return QStringLiteral("Paycheck:Projection's Chart Options"); }

    void LoadSettings() override;
    void SaveSettings() override;

    // "Primary Account" ... "Grouped Distribution", then "Other Account #1"...
    static QString ColorRowCaption(int aRow);
    // The spin value taken into the grid (5 when the editor is empty),
    // limited to 3..29; new rows take the built-in other-account colours.
    void ApplyOtherColorCount();
    // The colours grid's rows (tests read and edit them).
    TColumnModel<TPayProjColorRow>* CustomColors() const { return FCustomColors; }

    QCheckBox* lcbProjectRetirePercent = nullptr;
    QRadioButton* lrbUseColorArray = nullptr;
    QRadioButton* lrbCustomizeColors = nullptr;
    TLayoutGroup* lgColorArray = nullptr;
    TReportColorBox* ccbColorArrayLo = nullptr;
    TReportColorBox* ccbColorArrayHi = nullptr;
    TImageComboBox* icbHighlightOption = nullptr;
    TReportColorBox* ccbColorArrayHighlight = nullptr;
    QPushButton* btnAssignArrayDefaults = nullptr;
    TLayoutGroup* lgCustomChartColors = nullptr;
    QCheckBox* lcbUseDefaultCustomColors = nullptr;
    TSpinEdit* spnOtherActColorCount = nullptr;
    QTableView* tvwCustomColors = nullptr;
    QPushButton* btnAssignCustomDefaults = nullptr;
    TLayoutGroup* lgCTW = nullptr;
    QCheckBox* lcbUseCustomCTWColor = nullptr;
    TReportColorBox* ccbCTWSeries = nullptr;

private:
    void LoadArrayColors();
    void LoadCustomColors();
    void UpdateControls();
    TPayProjSetup* Projection() const;

    TPaySetup* FPaycheckSetup = nullptr;
    TColumnModel<TPayProjColorRow>* FCustomColors = nullptr;
    int FLoading = 0;
};

void RegisterSetupPayProjPage();
