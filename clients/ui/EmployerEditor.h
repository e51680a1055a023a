#pragma once
// "Employer File Editor": creates, loads, edits, saves, renames and deletes
// the employer files the Paycheck calculator uses, in a simple and an
// advanced editor mode. The window keeps no TEmployer: a load fills the
// editors from a temporary one and a save fills a fresh one from the
// editors. The decisions (which file opens, the name checks, the delete
// list, the in-use boxes, what a save refuses) are in EmployerEditorLogic.
//
//     TfrmEmployer editor(mainWindow, db);
//     editor.SetOnEditCustomRetirePlan(...);   // both events must be set
//     editor.SetOnEditSetup(...);
//     editor.SetEmployerID(calculator->EmployerID());
//     ShowModalDimmed(&editor);
#include "clients/EmployerEditorLogic.h"
#include "clients/ui/EmployerDialogs.h"
#include "paycheck/dmEmployer.h"   // TValidStateTable
#include "shell/forms/PELXBaseForm.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QToolBar;
class QAction;
class TDBAccess;
class TEmployer;
class TEmployerLocalTax;
class TEmployerLocalTaxes;
class TEmployerSetup;
class TdmEmployer;

using TOnFileChanged = std::function<void(QObject* aSender, int aEmployer_ID)>;
using TEditAccountEvent = std::function<void(QObject* Sender, int aActID)>;
using TOnEditSetupEvent = std::function<void(QObject* Sender, const QString& aSetupName, const QString& aInitDetails)>;

// What the editor asks the agent in its small dialogs; the defaults show
// the dialogs of EmployerDialogs.h, tests answer from a script.
struct TEmployerEditorDialogs
{
    // The new file's name and source; false on cancel.
    std::function<bool(QWidget* aOwner, const TEmployerNameItems& aSources, QString& aName, int& aSourceID)> AskNew;
    // The new name (aName holds the current one); false on cancel.
    std::function<bool(QWidget* aOwner, QString& aName)> AskRename;
    // A file to load or (aDeleting) delete, aID preselected; false on cancel.
    std::function<bool(QWidget* aOwner, bool aDeleting, const QList<int>& aHideIDs, int& aID)> AskSelect;
    // A pay schedule of aCount checks; false on cancel.
    std::function<bool(QWidget* aOwner, const QString& aTitle, int aCount, QString& aSchedule)> AskSchedule;

    static TEmployerEditorDialogs Shown(TDBAccess& aDB);
};

class TfrmEmployer : public TPELXBaseForm
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 11800;
    static QString ClassDescription();

    // aValidStateTable answers which state table a loaded file keeps (a
    // hidden table its replacement), aStateTables which tables the state
    // list offers; by default the withholding tables' store answers both.
    TfrmEmployer(QWidget* AOwner, TDBAccess& aDB, TValidStateTable aValidStateTable = {},
                 std::function<TEmployerNameItems()> aStateTables = {});
    ~TfrmEmployer() override;

    void SetDialogs(TEmployerEditorDialogs aDialogs) { FDialogs = std::move(aDialogs); }
    void SetOnFileChanged(TOnFileChanged aValue) { FOnFileChanged = std::move(aValue); }
    // Without a handler the custom plans' edit buttons are hidden.
    void SetOnEditCustomRetirePlan(TEditAccountEvent aValue);
    void SetOnEditSetup(TOnEditSetupEvent aValue) { FOnEditSetup = std::move(aValue); }

    void SetEmployerID(int aID);
    int EmployerID() const { return FEmployerID; }
    int ActiveEmployerID() const { return FActiveEmployerID; }
    bool DataChangedFlag() const { return FDataChanged; }
    bool IsAdvanced() const;
    QString EmployerName() const;

    // The file commands.
    void NewEmployerFile();
    void LoadEmployerFile();
    void SaveEmployerFile();
    void RenameEmployerFile();
    void DeleteEmployerFile();
    // True when the window may go on (saved, discarded, or nothing changed).
    bool CheckForChanges();
    bool CloseQuery() { return CheckForChanges(); }

    void LoadEmployer(int aID);
    void AssignToEditors(const TEmployer& aER);
    void AssignFromEditors(TEmployer& aER) const;
    void DataChanged();
    void UpdateControls();
    // Edits one of the five schedules in the pay schedule dialog.
    void EditPaySchedule(int aIndex);
    // Cuts or pads the five schedules to the pays per year.
    void UpdateCustomPaySchedule();
    void RefreshCustomPlanLists();
    QTabWidget* Tabs() const { return pgcEmployer; }

protected:
    void closeEvent(QCloseEvent* aEvent) override;

private:
    void BuildWindow();
    QWidget* BuildVisibleFieldsTab();
    QWidget* BuildRetirePlansTab();
    QWidget* BuildTaxationTab();
    QWidget* BuildPensionTab();
    QWidget* BuildSummerPayTab();
    QWidget* BuildMiscellaneousTab();
    void ConfigControls();
    TEmployerInUse InUse() const;
    void SetInUse(const TEmployerInUse& aInUse);
    void MirrorModeBoxes();
    void ConnectChange(QObject* aControl);
    void UpdateHeaderButtons();
    void UpdateRetirePlanControls();
    void UpdateTaxEditorControls();
    void UpdateSummerPayControls();
    void UpdateMiscellaneous();
    void UpdateSchedule();
    // The display name of plan aPlan (0 primary, 1 secondary): its fund
    // type's, or the custom plan's for the custom type.
    QString GetActName(int aPlan) const;
    QString GetPrimaryActName() const;
    QString GetSecondaryActName() const;
    TEmployerLocalTax* ActiveLocalTax() const;
    void LocalTaxToEditors();
    void EditorsToLocalTax();
    void SetLocalTaxCount(int aCount);
    void RebuildLocalTaxList(int aSelect);
    void ModeClicked();
    void ShowError(const QString& aCaption, const QString& aText);

    TDBAccess& FDB;
    std::unique_ptr<TdmEmployer> FDM;
    TEmployerEditorDialogs FDialogs;
    std::function<TEmployerNameItems()> FStateTables;
    int FLoading = 1;
    bool FDataChanged = false;
    TOnFileChanged FOnFileChanged;
    TEditAccountEvent FOnEditCustomRetirePlan;
    TOnEditSetupEvent FOnEditSetup;
    TEmployerSetup* FERSetup = nullptr;
    std::unique_ptr<TEmployerSetup> FOwnSetup;
    int FEmployerID = 0;
    int FActiveEmployerID = 0;
    std::unique_ptr<TEmployerLocalTax> FSimpleLocalTax;
    std::unique_ptr<TEmployerLocalTaxes> FLocalTaxes;
    QString FSchedules[5];   // additional pay, 125, primary, secondary, pension
    // Values of the stored file the editor shows no control for; kept so
    // that a save writes them back unchanged.
    std::unique_ptr<TEmployer> FKept;

public:
    // Controls, by their component names.
    QAction* actNew;
    QAction* actLoad;
    QAction* actSave;
    QAction* actRename;
    QAction* actDelete;
    QLabel* lblEmployerName;
    QRadioButton* rbSimple;
    QRadioButton* rbAdvanced;
    QTabWidget* pgcEmployer;
    QWidget* tabVisibleFields;
    QWidget* tabRetirePlans;
    QWidget* tabTaxation;
    QWidget* tabPension;
    QWidget* tabSummerPay;
    QWidget* tabMiscellaneous;
    // Visible fields (advanced) and the simple "Include" boxes.
    QCheckBox* chkAddIncome;
    QCheckBox* chkSummerPay;
    QCheckBox* chkSec125;
    QCheckBox* chkAfterTax;
    QCheckBox* chkTSARoth;
    QCheckBox* chk457;
    QCheckBox* chk457Roth;
    QCheckBox* chkPension;
    QCheckBox* chkFICA;
    QCheckBox* chkStateTaxes;
    QCheckBox* chkLocalTaxes;
    QCheckBox* chkSimpleSec125;
    QCheckBox* chkSimpleAfterTax;
    QCheckBox* chkSimpleTSARoth;
    QCheckBox* chkSimpleStateTaxes;
    QCheckBox* chkSimpleLocalTaxes;
    // Retirement plans: [0] primary, [1] secondary.
    QComboBox* icbType[2];
    QComboBox* icbCustomPlan[2];
    QPushButton* btnEditCustomPlan[2];
    QComboBox* icbEEMethod[2];
    QDoubleSpinBox* curMatchingPercent[2];
    QDoubleSpinBox* curMaxMatchPercent[2];
    QDoubleSpinBox* curMaxMatchDollar[2];
    QDoubleSpinBox* curPercent[2];
    QDoubleSpinBox* curDollarPerPaycheck[2];
    QComboBox* icbRothMethod[2];
    QComboBox* icbRothMatching[2];
    QWidget* lgSecondary;
    // Taxation.
    QSpinBox* spnPayPerYear;
    QComboBox* icbWithholdingTable;
    QCheckBox* chkUseDefaultFICA;
    QPushButton* btnEditFICADefaults;
    QDoubleSpinBox* curFICA;
    QDoubleSpinBox* curMedicare;
    QWidget* lgFICA;
    QWidget* lgAddIncome;
    QCheckBox* chkAddIncomeRetCont;
    QCheckBox* chkAddIncomeFICA;
    QCheckBox* chkAddIncomeTaxes;
    QDoubleSpinBox* curAddIncomeFed;
    QDoubleSpinBox* curAddIncomeState;
    QDoubleSpinBox* curAddIncomeLocal;
    QWidget* lgState;
    QComboBox* icbStateTable;
    QCheckBox* chkRoundState;
    QCheckBox* chkStateAfter125;
    QCheckBox* chkStateAfterTSA;
    QCheckBox* chkStateAfter457;
    QCheckBox* chkStateAfterPension;
    QWidget* lgLocal;
    QSpinBox* spnLocalTaxCount;
    QComboBox* cbxLocalTax;
    QPushButton* btnAddLocalTax;
    QPushButton* btnDeleteLocalTax;
    QLineEdit* edtLocalTaxName;
    QComboBox* icbLocalTaxMethod;
    QDoubleSpinBox* curLocalTaxValue;
    QCheckBox* chkLocalPrompt;
    QLineEdit* edtLocalPrompt;
    QCheckBox* chkLocalRound;
    QCheckBox* chkLocalInState;
    QCheckBox* chkLocalAfter125;
    QCheckBox* chkLocalAfterTSA;
    QCheckBox* chkLocalAfter457;
    QCheckBox* chkLocalAfterPension;
    // Employer-sponsored plan.
    QComboBox* icbPensionPlanMethod;
    QLineEdit* edtPensionPlanPrompt;
    QDoubleSpinBox* curPensionDollar;
    QDoubleSpinBox* curPensionPercent;
    QCheckBox* chkPensionOverride;
    // Summer pay.
    QSpinBox* spnSPChecks;
    QSpinBox* spnSPAfterCheck;
    QComboBox* icbSPMethod;
    QDoubleSpinBox* curSPValue;
    QCheckBox* chkSPAddIncome;
    QCheckBox* chkSPWithhold[4];    // 125, primary, secondary, pension
    QCheckBox* chkSPCalcAfter[8];   // the chain, in level order
    // Miscellaneous.
    QLabel* lblScheduleCount[5];
    QPushButton* btnSchedule[5];
    QWidget* lgSchedules;
    QWidget* lgSimpleFields;
    QDoubleSpinBox* curRaisePercent;
    QSpinBox* spnRaiseCheckNo;
    QPlainTextEdit* memAddress;
    QLineEdit* edtCity;
    QLineEdit* edtState;
    QLineEdit* edtZip;
    QLineEdit* edtContactName;
    QLineEdit* edtPhone;
    QLineEdit* edtPhoneExt;
    QPlainTextEdit* memNotes;
    QPushButton* btnClose;
};
