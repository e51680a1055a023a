#pragma once
// The report layout editor ("Contribution Analysis Report Configuration
// Editor"): the agent picks one of the Batch Paycheck report layouts,
// edits its options on nine pages, makes, renames and deletes layouts,
// applies the defaults of a built-in type and edits the Roth contribution
// tiers. Every change is stored in ConfigInfo through TdmPELXConfigs; a
// pending change is offered for saving before another layout is picked, a
// new one is made or the window closes.
//
//   TfrmBPReportLayoutEditor editor(this, db);
//   editor.SetLayoutID(currentLayoutID);
//   ShowModalDimmed(&editor);
//   currentLayoutID = editor.LayoutID();
//
// The controls carry the component names the option captions belong to
// (icbReportLayout, lcbCurrentContrib, spnTSAColumns ...), so that tests
// find them by name.
#include "batch/BPConfig.h"
#include "batch/PELXConfigs.h"
#include "batch/dmPELXConfig.h"
#include "core/types/ColumnModel.h"
#include "shell/forms/PELXBaseForm.h"
#include "shell/forms/SettingsBinder.h"

#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStringListModel;
class QTableView;
class QToolButton;
class TCurrencyEdit;
class TDoubleList;
class TDBAccess;
class TImageComboBox;
class TLayoutControl;
class TLayoutGroup;
class TPercentEdit;
class TSpinEdit;
class TfrmBPRothIncTiers;
class TfrmNewBPConfig;

// Sender, configuration id, new name.
using TBPRenameLayoutEvent = std::function<void(QObject* aSender, int aConfigID, const QString& aNewName)>;

// The windows the editor opens, replaceable by tests.
struct TBPLayoutEditorDialogs
{
    // The input box (caption, prompt, text in and out); false on cancel.
    std::function<bool(QWidget* aOwner, const QString& aCaption, const QString& aPrompt, QString& aText)> AskText;
    // The new-layout dialog, shown modally over the dimmed background.
    std::function<int(TfrmNewBPConfig& aDialog)> NewLayout;
    // The tier dialog, shown modally.
    std::function<int(TfrmBPRothIncTiers& aDialog)> EditTiers;
    // The menu of default types under the button; -1 when none is chosen.
    std::function<int(QWidget* aButton, const QStringList& aItems)> ChooseDefaultType;

    static TBPLayoutEditorDialogs Shown();
};

// One row of the editor's value grids: a value and the two flags the rates
// grid shows.
struct TBPValueRow
{
    double Value = 0;
    bool IncludeInCTW = false;
    bool IncludeInPayout = false;
};
using TBPValueModel = TColumnModel<TBPValueRow>;

class TfrmBPReportLayoutEditor : public TPELXBaseForm
{
    Q_OBJECT
public:
    TfrmBPReportLayoutEditor(QWidget* AOwner, TDBAccess& aDB);
    ~TfrmBPReportLayoutEditor() override;

    void SetDialogs(TBPLayoutEditorDialogs aDialogs) { FDialogs = std::move(aDialogs); }

    // The layout picked (-1 for none); setting it picks that layout (the
    // first one when no layout has the id) and shows it.
    int LayoutID() const;
    void SetLayoutID(int aValue);
    const TBPRenameLayoutEvent& OnRenameLayout() const { return FOnRenameLayout; }
    void SetOnRenameLayout(TBPRenameLayoutEvent aEvent) { FOnRenameLayout = std::move(aEvent); }

    using TPELXBaseForm::ConfigControls;
    // Fills the picker and the combos and sets the value limits.
    void ConfigControls() override;
    // Closes the update the constructor opened.
    void AfterCreate() override;
    // Shows the first layout when none is chosen (or the one set).
    void DoShow() override;
    // The save question of a pending change; false when the agent cancels.
    bool CloseQuery();

    // The commands of the header.
    void NewLayout();
    void RenameLayout();
    void DeleteLayout();
    // The values of a built-in type under the current layout's id and name,
    // marked changed (nothing stored until saved).
    void ApplyDefaultSettings(TBPReportDefaultType aType);
    // The tier dialog of the basis shown.
    void EditRothTiers();

    // The controls' values as a layout (id and name are the caller's).
    void ReadLayout(TBPReportLayout& aLayout);
    // The stored layout of that id shown in the controls.
    void ShowStoredLayout(int aConfigID);
    bool DataChanged() const { return FDataChanged; }
    int ActiveLayoutID() const { return FActiveLayoutID; }
    const TPELXConfigItems& Configs() const { return FConfigs; }

    // The page at aIndex (from 0) made the visible one.
    void ShowPage(int aIndex);
    int ActivePage() const { return FActiveGroup; }
    TLayoutGroup* PageGroup(int aIndex) const { return FPages[std::size_t(aIndex)]; }

    // Ctrl with a digit or letter opens the page of that hot key.
    bool FormKeyDown(int aKey, Qt::KeyboardModifiers aShift) override;

    // Header.
    TImageComboBox* icbReportLayout = nullptr;
    QToolButton* btnNewLayout = nullptr;
    QToolButton* btnDeleteLayout = nullptr;
    QToolButton* btnRenameLayout = nullptr;
    QLabel* lliDataChanged = nullptr;
    QPushButton* btnApplyDefaults = nullptr;
    QPushButton* btnClose = nullptr;
    QListView* lbxPages = nullptr;
    QLabel* lblPageCaption = nullptr;
    QLabel* lliHotKeyTip = nullptr;
    // Paycheck Display.
    TImageComboBox* icbTaxDisplayMethod = nullptr;
    QCheckBox* lcbShowFICAMedicareOnOneLine = nullptr;
    QCheckBox* lcbPaycheckPrintTaxBracket = nullptr;
    QCheckBox* lcbPaycheckPrintTaxSavings = nullptr;
    QCheckBox* lcbHideFeildsWithZeroValues = nullptr;
    QCheckBox* lcbPaycheckIncludeTHPFields = nullptr;
    QCheckBox* lcbShowSubMatchingWarning = nullptr;
    // Deferral Election.
    QCheckBox* lcbShowElectionDeferal = nullptr;
    QRadioButton* lrbDeferralAutoGenCaption = nullptr;
    QRadioButton* lrbDeferralManualGenCaption = nullptr;
    QCheckBox* lcbDeferralShowCatchupSeparate = nullptr;
    QCheckBox* lcbDeferralShowCatchupOnlyForEligibleClients = nullptr;
    QCheckBox* lcbDeferralIncludeRothElection = nullptr;
    QCheckBox* lcbDeferralIncudePercentAndDollar = nullptr;
    QPlainTextEdit* memDeferralManualChangeDeferral = nullptr;
    QPlainTextEdit* memDeferralManualNoDeferral = nullptr;
    // Roth Account.
    QCheckBox* lcbIncludeRothAct = nullptr;
    TLayoutGroup* lgRothPaycheck = nullptr;
    TImageComboBox* icbRothValuesToDisplay = nullptr;
    TImageComboBox* icbRothContribChangeBasis = nullptr;
    TImageComboBox* icbRothContribChangeIncomes = nullptr;
    TImageComboBox* icbRothContribChangeAges = nullptr;
    QToolButton* btnEditRothIncomes = nullptr;
    QToolButton* btnEditRothAges = nullptr;
    std::array<QRadioButton*, 5> lrbRothInc{};
    QButtonGroup* FRothIncButtons = nullptr;
    TImageComboBox* icbRothProportionalIncOption = nullptr;
    TImageComboBox* icbAccumRothBalance = nullptr;
    // Contributions.
    QCheckBox* lcbCurrentContrib = nullptr;
    QCheckBox* lcbShowMaxContrib = nullptr;
    QCheckBox* lcbHideContribsAboveQuickMax = nullptr;
    QCheckBox* lcbShowCurrCotribEvenIfAboveQuickMax = nullptr;
    QCheckBox* lcbShowNegativeChangeInIncomeInRed = nullptr;
    QCheckBox* lcbAllowAutoIncOnCurrContrib = nullptr;
    TLayoutGroup* lgCurrAutoIncNote = nullptr;
    QCheckBox* lcbHideLowerValuePaychecks = nullptr;
    TImageComboBox* icbContribMethod = nullptr;
    TImageComboBox* icbTSAContribType = nullptr;
    TImageComboBox* imgTSAContribAction = nullptr;
    TImageComboBox* icbPreTaxValuesToDisplay = nullptr;
    TSpinEdit* spnTSAColumns = nullptr;
    QTableView* tblvwContribs = nullptr;
    TLayoutGroup* lgIllustrateAnnualInc = nullptr;
    QCheckBox* lcbShowIncreaseContrib = nullptr;
    TLayoutGroup* lgAnnualIncOptions = nullptr;
    TImageComboBox* icbAutoIncAct = nullptr;
    TLayoutGroup* lgAutoIncNote = nullptr;
    QCheckBox* lcbAutoIncContribToPreTaxIfNotRoth = nullptr;
    TPercentEdit* curImmediateInc = nullptr;
    TPercentEdit* curAnnualIncPercent = nullptr;
    QCheckBox* lcbIncreaseContribForYears = nullptr;
    TSpinEdit* spnIncreaseContribYear = nullptr;
    QCheckBox* lcbAutoIncMaxContrib = nullptr;
    TPercentEdit* curAutoIncMaxContrib = nullptr;
    // Retirement Age.
    TImageComboBox* icbRetireAgeMethod = nullptr;
    TSpinEdit* spnCustomRetireAge = nullptr;
    QCheckBox* lcbSkipRetiredClients = nullptr;
    QRadioButton* lrbRetireDateLeaveAlone = nullptr;
    QRadioButton* lrbRetireDatePush6Months = nullptr;
    QRadioButton* lrbRetireDatePushOneYear = nullptr;
    // Accumulation.
    TImageComboBox* icbAccumType = nullptr;
    TImageComboBox* icbAbridgedAccumType = nullptr;
    TPercentEdit* curAbrAccumROR = nullptr;
    QCheckBox* lcbStarProjOnNewPage = nullptr;
    QCheckBox* lcbShowRetirementYear = nullptr;
    QCheckBox* lcbShowRetirePayoutDetail = nullptr;
    QCheckBox* lcbUseERRaises = nullptr;
    TPercentEdit* curAnnualRaise = nullptr;
    TImageComboBox* icbProjectionDisplayMthd = nullptr;
    QCheckBox* lcbProjectAtRetireShowBoth = nullptr;
    TCurrencyEdit* curHideYearsWithin = nullptr;
    TLayoutGroup* lgAccumRatesAndYears = nullptr;
    TSpinEdit* spnAccumInterestColumns = nullptr;
    QTableView* tblvwAccumRates = nullptr;
    QCheckBox* lcbAccumShowOtherYears = nullptr;
    TSpinEdit* spnAccumNumberOfYears = nullptr;
    QTableView* tblvwAccumYears = nullptr;
    // Cost to Wait.
    QLabel* lliCostToWaitHeader = nullptr;
    TLayoutGroup* lgCostToWaitNotAvailable = nullptr;
    QCheckBox* lcbShowCostToWait = nullptr;
    TImageComboBox* icbCostToWaitDisplayMethod = nullptr;
    TSpinEdit* spnCostToWaitYears = nullptr;
    QTableView* tblvwCostToWaitYears = nullptr;
    // Distributions.
    TLayoutGroup* lgDistributionError = nullptr;
    TLayoutGroup* lgDistributionOptions = nullptr;
    QCheckBox* lcbStartPayoutOnNewPage = nullptr;
    TLayoutGroup* lgLifeExpectancy = nullptr;
    TImageComboBox* icbPayoutLifeExpectMethod = nullptr;
    TSpinEdit* spnPayoutLifeExpectYears = nullptr;
    TSpinEdit* spnPayoutLifeExpectAge = nullptr;
    TLayoutGroup* lgPayoutMethods = nullptr;
    std::array<QCheckBox*, BPPayoutMethodCount> lcbPayoutMethod{};
    TLayoutGroup* lgPayoutDisplay = nullptr;
    TCurrencyEdit* curRetireCOLA = nullptr;
    TImageComboBox* icbPayoutDisplayMethod = nullptr;
    TSpinEdit* spnNumPayoutRates = nullptr;
    QTableView* tblvwPayoutRates = nullptr;
    // Miscellaneous.
    QCheckBox* lcbChartShowHorzLines = nullptr;
    QCheckBox* lcbChartShowLinesInFront = nullptr;

    TBPValueModel* ContribRows() const { return FContribRows; }
    TBPValueModel* RateRows() const { return FRateRows; }
    TBPValueModel* YearRows() const { return FYearRows; }
    TBPValueModel* CostToWaitRows() const { return FCostToWaitRows; }
    TBPValueModel* PayoutRateRows() const { return FPayoutRateRows; }
    const TBPRothChangeContribTiers& RothIncomeTiers() const { return FRothContribChangeIncomes; }
    const TBPRothChangeContribTiers& RothAgeTiers() const { return FRothContribChangeAges; }
    const TBPRothChangeContribTier& RothDefaultChangeOptions() const { return FRothDefaultChangeOptions; }

    // Re-applies the rules that enable and show the controls.
    void ApplyRules();

protected:
    void closeEvent(QCloseEvent* aEvent) override;
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void BuildHeader(TLayoutControl* aRoot);
    void BuildPaycheckPage(TLayoutGroup* aPage);
    void BuildDeferralPage(TLayoutGroup* aPage);
    void BuildRothPage(TLayoutGroup* aPage);
    void BuildContribPage(TLayoutGroup* aPage);
    void BuildRetireAgePage(TLayoutGroup* aPage);
    void BuildAccumPage(TLayoutGroup* aPage);
    void BuildCostToWaitPage(TLayoutGroup* aPage);
    void BuildDistributionPage(TLayoutGroup* aPage);
    void BuildMiscPage(TLayoutGroup* aPage);
    void BindControls();
    // A list of values shown in a grid whose row count aCount shows.
    void BindValueList(TDoubleList* aList, TBPValueModel* aRows, TSpinEdit* aCount);
    void WatchChanges();

    // Every edit: marks the data changed and re-applies the rules.
    void Changed();
    void SetDataChanged(bool aValue);
    // The layout's values in the controls.
    void ShowLayoutValues(const TBPReportLayout& aLayout, int aConfigID);
    // The save question; false: cancelled (or the save failed).
    bool AskToSave();
    bool SaveActiveLayout();
    void LayoutPicked();
    void FillPicker(int aSelectID);
    void SelectInPicker(int aConfigID);
    void FillTierCombo(TImageComboBox* aCombo, const TBPRothChangeContribTiers& aTiers,
                       TBPRothContribChangeBasis aBasis);
    // The options of the tier shown, or the same-for-all ones.
    TBPRothChangeContribTier* RothOptionsTier(int aAccess);
    void ShowRothOptions();
    void StoreRothOptions();
    void FollowCount(TSpinEdit* aCount, TBPValueModel* aRows, int aMax);
    void UpdateContribColumn();
    // The rules' repaint: one update of the layout, closed after the event.
    void BeginRulesUpdate();

    TdmPELXConfigs FDM;
    TBPLayoutEditorDialogs FDialogs;
    TPELXConfigItems FConfigs{pcitContribAnalysis};
    int FActiveLayoutID = -1;
    bool FDataChanged = false;
    int FLoading = 1;
    int FActiveGroup = 0;
    TBPRothChangeContribTier FRothDefaultChangeOptions{Currency(0)};
    TBPRothChangeContribTiers FRothContribChangeIncomes;
    TBPRothChangeContribTiers FRothContribChangeAges;
    TBPRenameLayoutEvent FOnRenameLayout;
    // The values the controls are bound to.
    TBPReportLayout FEdit{-1, QString()};
    TSettingsBinder FBinder;
    TLayoutControl* FRoot = nullptr;
    std::array<TLayoutGroup*, 9> FPages{};
    QStringListModel* FPageNames = nullptr;
    TBPValueModel* FContribRows = nullptr;
    TBPValueModel* FRateRows = nullptr;
    TBPValueModel* FYearRows = nullptr;
    TBPValueModel* FCostToWaitRows = nullptr;
    TBPValueModel* FPayoutRateRows = nullptr;
    bool FRulesUpdateOpen = false;
    bool FShown = false;
};
