#pragma once
// The settings page "Gap Analysis:Retirement Plans": which standard plans
// of the plan library the program's plan pick lists offer, the default
// plan, whether plan names carry their ID and whether the plan grid shows
// a category column. The decisions live in TPensionPlansFilter; the page
// shows its rows in two grids ("Retirement Plans", "States") and raises
// scdPensionPlanList when the agent changes the filter, so that the main
// window rebuilds its plan pick lists when the settings editor closes.
#include "gap/PensionPlansFilter.h"
#include "shell/forms/SetupBaseForm.h"

#include "core/types/ColumnModel.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTableView;
class QTabWidget;
class QToolButton;
class QAction;
class TLayoutGroup;
class TPensionConfig;

class TfrmSetupPensionPlans : public TfrmSetupBase
{
    Q_OBJECT
public:
    // Every standard plan of the plan library.
    explicit TfrmSetupPensionPlans(QWidget* AOwner = nullptr);
    // The plans given (tests).
    TfrmSetupPensionPlans(QWidget* AOwner, std::vector<TPensionPlansFilter::TPlanRow> aPlans);

    static QString ClassCalculatorName() { return QStringLiteral("Gap Analysis:Retirement Plans"); }

    void LoadSettings() override;
    void SaveSettings() override;

    const TPensionPlansFilter& Filter() const { return FFilter; }
    // The toolbar's selections ("Select All", "Invert", "Clear All", "DB Plans").
    void ApplySelection(const TPensionPlansFilter::TPredicate& aPredicate);
    // Leaving "Specific Plan IDs:" (with /debug) with a changed text ticks
    // the plans it lists.
    void LoadCustomPlanList();
    // "Copy Plan List to Clipboard".
    void CopyPlanList();

private:
    void ShowRows();
    void ShowTickedCount();
    void LoadDefaultPlanList();
    void UpdateControls();
    void AgentChanged();

    TPensionConfig* FConfig = nullptr;
    TPensionPlansFilter FFilter;
    int FLoading = 0;
    QCheckBox* lcbShowAllPlans = nullptr;
    QToolButton* btnConfig = nullptr;
    QAction* actShowCategory = nullptr;
    QComboBox* comDefaultPension = nullptr;
    TLayoutGroup* lgSelectPlans = nullptr;
    QCheckBox* chkShowPrivate = nullptr;
    QCheckBox* chkShowGeneric = nullptr;
    QCheckBox* chkShowFederal = nullptr;
    QToolButton* btnSelectAll = nullptr;
    QToolButton* btnInvert = nullptr;
    QToolButton* btnClearAll = nullptr;
    QToolButton* btnSelectPlans = nullptr;
    QTabWidget* tabLevels = nullptr;
    QTableView* tvPlans = nullptr;
    QTableView* tvStates = nullptr;
    QLabel* lblTicked = nullptr;
    QLineEdit* edtSpecificPlanIDs = nullptr;
    QString FHoldPlanIDs;
    QCheckBox* lcbAppendPlanID = nullptr;
    TColumnModel<TPensionPlansFilter::TPlanRow>* FPlanModel = nullptr;
    TColumnModel<TPensionPlansFilter::TStateRow>* FStateModel = nullptr;
};

// Start-up: the page in the settings editor.
void RegisterSetupPensionPlans();
