#pragma once
// "Custom Retirement Plan Editor": creates, renames, deletes and edits the
// agent's own defined-contribution plans (CustomPlanInfo). The values and
// the stored text are those of TCustomPlanEditorSession
// (clients/CustomPlanEditorLogic.h); the window moves them into and out of
// its controls and decides only what is enabled, shown and collapsed.
//
//     TfrmCustomPensionPlans editor(mainWindow, db);
//     editor.LoadPensionPlan(planID);          // -1: the first plan
//     ShowModalDimmed(&editor);
//     if (editor.ModifiedPlan()) ...           // refresh the plan lists
//
// Contract:
// - Every edit is kept in the window until "Save"; switching plans or
//   closing with unsaved changes asks first.
// - A plan whose stored text is damaged is shown with its defaults and the
//   message; it is never saved over.
// - The collapse options are kept in the agent's settings text (section
//   "CustomRetirePlan"), the active tab for the next opening in this run.
#include "clients/CustomPlanEditorLogic.h"
#include "shell/forms/PELXBaseForm.h"
#include "shell/forms/SettingsBinder.h"

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTableView;
class QToolButton;
class TDBAccess;
template <class Row>
class TColumnModel;

// What the editor asks in its small dialogs; tests answer from a script.
struct TCustomPlanEditorDialogs
{
    // The plan name input box ("Name:"); aName holds the proposal; false on cancel.
    std::function<bool(QWidget* aOwner, const QString& aTitle, QString& aName)> AskName;

    static TCustomPlanEditorDialogs Shown();
};

class TfrmCustomPensionPlans : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 37500;
    static QString ClassDescription();

    // aLibraryPlanNameExists answers whether the plan library has a plan of
    // that name; by default the program's plan services answer.
    TfrmCustomPensionPlans(QWidget* AOwner, TDBAccess& aDB,
                           std::function<bool(const QString&)> aLibraryPlanNameExists = {});
    ~TfrmCustomPensionPlans() override;

    void SetDialogs(TCustomPlanEditorDialogs aDialogs) { FDialogs = std::move(aDialogs); }

    // Selects the plan with that ID (the selection stays when none has it)
    // and loads the selected plan.
    void LoadPensionPlan(int aPlanID);
    bool ModifiedPlan() const { return FSession->ModifiedPlan() || FModifiedPlan; }
    bool DataChangedFlag() const { return FDataChanged; }
    int PlanID() const { return FSession->PlanID(); }
    // The values as the editors show them.
    const TCustomPlanSettings& Plan();

    // True when the window may close (saved, discarded or unchanged).
    bool CloseQuery();
    void SavePlan();
    void NewPlan();
    void RenamePlan();
    void DeletePlan();
    void ApplyPreset(TSafeHarborPreset aPreset);
    void SetCollapseOptions(bool aAllowCollapse, bool aAutoCollapse);
    // Toggles the group of employer contribution method aType.
    void ToggleGroup(int aType);
    bool GroupExpanded(int aType) const;

    // Controls, by their component names.
    QAction* actSave;
    QAction* actNew;
    QAction* actRename;
    QAction* actDelete;
    QAction* actAllowCollapse;
    QAction* actAutoCollapse;
    QToolButton* btnConfig;
    QToolButton* btnSafeHarbor;
    QComboBox* cbxPlanName;
    QCheckBox* chkVisible;
    QComboBox* icbDCPlanType;
    QLabel* lblOldYOSNote;
    QTabWidget* pgcPlan;
    QWidget* tabLimits;
    QWidget* tabERContrib;
    QWidget* tabRoth;
    QWidget* tabAccount;
    // Contribution limits.
    QCheckBox* chkUseStandardLimits;
    QCheckBox* chkIndexContribLimits;
    QSpinBox* spnContribLimitBaseYear;
    QCheckBox* chkEEContribAllowed;
    QWidget* lgEELimits;
    QDoubleSpinBox* curEEAnnualLimit;
    QDoubleSpinBox* curEECatchup;
    QDoubleSpinBox* curEEHigherCatchUpMinDollar;
    QDoubleSpinBox* curEEHigherCatchUpMinPercentOfBase;
    QCheckBox* chkEEContribsStop70Half;
    QCheckBox* chkERContribAllowed;
    QWidget* lgERLimits;
    QCheckBox* chkERHasDollarLimit;
    QDoubleSpinBox* curERDollarLimit;
    QCheckBox* chkIndexERContribLimits;
    QDoubleSpinBox* curTotalContribAllowed;
    // Employer contributions.
    QComboBox* icbERDepositTiming;
    QWidget* lgEditable;
    QCheckBox* chkERContribEditable;
    QComboBox* icbEREditableMethods;
    QWidget* lgMethod[7];        // TERContribType order
    QToolButton* btnGroup[7];    // the group captions
    QWidget* lgMethodBody[7];
    QDoubleSpinBox* curERMatchPercent;
    QDoubleSpinBox* curERMaxPercent;
    QDoubleSpinBox* curERMaxDollar;
    QDoubleSpinBox* curERPercent;
    QComboBox* icbERProfitSharingMethod;
    QTableView* grdProfitSharing;
    QPushButton* btnAddClass;
    QPushButton* btnDeleteClass;
    QLabel* lblClassNote;
    QWidget* lliERProfitSharing;
    QDoubleSpinBox* curERProfitSharing;
    QWidget* lliERProfitSharingMaxDollar;
    QDoubleSpinBox* curERProfitSharingMaxDollar;
    QWidget* lliERProfitSharingSSIMethod;
    QComboBox* icbERProfitSharingSSIMethod;
    QWidget* lliERProfitSharingSSICustomValue;
    QDoubleSpinBox* curERProfitSharingSSICustomValue;
    QComboBox* icbERDollarContribFreq;
    QDoubleSpinBox* curERDollarContribValue;
    QDoubleSpinBox* curERCondEEMin;
    QDoubleSpinBox* curERCondERContrib;
    QComboBox* icbDCTierMethod;
    QTableView* grdTiers;
    QPushButton* btnAddTier;
    QPushButton* btnDeleteTier;
    QLabel* lblTierNote;
    QDoubleSpinBox* curERAggregatedLimit;
    QWidget* lgSimple;
    QRadioButton* rbSimpleMatching;
    QRadioButton* rbSimple2Percent;
    QCheckBox* chkERMatchHasTrueUpContrib;
    QLabel* lblTrueUpNote;
    QLabel* lblTrueUpYOS;
    // Roth account and matching.
    QCheckBox* chkHasRothAccount;
    QLabel* lblRothNote;
    QCheckBox* chkRothIntegrated;
    QWidget* lgRothMatching;
    QDoubleSpinBox* curRothMatchPercent;
    QDoubleSpinBox* curRothMaxPercent;
    QDoubleSpinBox* curRothMaxDollar;
    // Account configuration.
    QDoubleSpinBox* spnEEQualifyingYears;
    QCheckBox* chkEEContribPreTax;
    QRadioButton* rbElective;
    QRadioButton* rbMandatory;
    QDoubleSpinBox* curEEContribPercent;
    QCheckBox* chkAllowsPreTaxLoans;
    QCheckBox* chkAllowsRothLoans;
    QPushButton* btnClose;

protected:
    void AfterShow() override;
    void closeEvent(QCloseEvent* aEvent) override;

private:
    void BuildWindow();
    QWidget* BuildLimitsTab();
    QWidget* BuildERContribTab();
    QWidget* BuildRothTab();
    QWidget* BuildAccountTab();
    QWidget* MethodGroup(QWidget* aParent, int aType, const QString& aCaption, const QString& aName);
    void FillPlanTypes();
    void FillPlanList(int aSelectID);
    void PlanChanged();
    void LoadPlan();
    // aGrids: the grids too (not while one of them is being edited).
    void ToEditors(bool aGrids = true);
    // The controls bound once to the plan's values (ToEditors, FromEditors).
    void BindEditors();
    void FromEditors();
    void Changed();
    void UpdateControls();
    void UpdateDCControls();
    void UpdateERContribControls();
    void ApplyCollapseState();
    void SetGroupExpanded(int aType, bool aExpanded);
    // Asks for a name until one is accepted; false on cancel.
    bool AskPlanName(const QString& aTitle, QString& aName, int aOwnID);

    TDBAccess& FDB;
    std::unique_ptr<TdmCustomPensionPlans> FDM;
    std::unique_ptr<TCustomPlanEditorSession> FSession;
    TCustomPlanDefaults FDefaults;
    TCustomPlanEditorDialogs FDialogs;
    std::function<bool(const QString&)> FLibraryPlanNameExists;
    int FDefaultPlanTypeID = 2;
    int FLoading = 1;
    bool FDataChanged = false;
    bool FModifiedPlan = false;
    int FShownIndex = -1;
    bool FAllowCollapse = true;
    bool FAutoCollapse = true;
    bool FExpanded[7] = {true, true, true, true, true, true, true};
    TSettingsBinder FBinder;
    TColumnModel<TCustomPlanProfitSharingClass>* FClasses = nullptr;
    TColumnModel<TCustomPlanTier>* FTiers = nullptr;
};
