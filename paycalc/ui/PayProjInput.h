#pragma once
// TframePayProjInput: the input panel at the left of the "Account
// Projections" view. For the active person and paycheck scenario it shows
// and edits the scenario, the retirement and life-expectancy data, the
// paycheck income, the four employer accounts (TSA pre-tax and Roth, 457
// pre-tax and Roth) with balances, current contributions, a future change
// and yearly increases, the accumulation rate, the other accounts' total,
// and the payout rate and cost-of-living adjustment. It moves the values
// between its editors and the paycheck and projection case
// (AssignToEditors, AssignFromEditors) and reports every change; loading
// and saving with the client database is the owner window's work.
//
//     auto* input = new TframePayProjInput(window, &dmPayCalc);
//     input->SetRetireCalcs(&calcs);
//     input->SetActivePerson(csClient);
//     input->SetActiveScenario(pitProposed1);
//     input->StartLoading();
//     ... fill the case from the client ...
//     input->AssignToEditors();
//     input->EndLoading();
//     input->OnDataChanged = [&](QObject*) { window->InputDataChanged(true); };
//
// Window thread only.
#include "paycalc/ui/PayProjBase.h"
#include "paycheck/ERRetSysContrib.h"
#include "paycheck/PayContribChanges.h"

#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdlib>
#include <functional>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTimer;
class QToolButton;
class TCurrencyEdit;
class TCustomEdit;
class TDCAccount;
class TImageComboBox;
class TLayoutControl;
class TLayoutGroup;
class TPercentEdit;
class TRetireCalcs;
class TRetirePerson;
class TSavingsAct;
class TSpinEdit;
class TfrmPayProjActs;
class TframePayProjQuickChange;

// One employer account's block of editors, indexed by TPaycheckRetireAct.
struct TPayProjActEditors
{
    TLayoutGroup* Group = nullptr;
    QLabel* Header = nullptr;
    QToolButton* QuickMaxButton = nullptr;   // TSA and 457 only
    TCurrencyEdit* Balance = nullptr;
    TCurrencyEdit* ContribDollar = nullptr;
    TPercentEdit* ContribPercent = nullptr;
    QLabel* ContribDisplay = nullptr;        // read-only current contribution
    QLabel* ERContrib = nullptr;             // TSA and 457 only
    QToolButton* MenuButton = nullptr;
    TLayoutGroup* FutureGroup = nullptr;
    TCurrencyEdit* ChangeYears = nullptr;
    TCurrencyEdit* FutureDollar = nullptr;
    TPercentEdit* FuturePercent = nullptr;
    QLabel* FutureMax = nullptr;
    TLayoutGroup* IncGroup = nullptr;
    TCurrencyEdit* IncDollar = nullptr;
    TPercentEdit* IncPercent = nullptr;
    TPercentEdit* IncPercentage = nullptr;
    TSpinEdit* IncYears = nullptr;
    TCurrencyEdit* MaxIncDollar = nullptr;
    TPercentEdit* MaxIncPercent = nullptr;
    TCurrencyEdit* MaxContribDollar = nullptr;
    TPercentEdit* MaxContribPercent = nullptr;
};

// Which contribution an open contribution menu concerns.
enum TPayContribTime
{
    dpctToday = 0,
    dpctFuture = 1
};

class TframePayProjInput : public TframePayProjBase
{
    Q_OBJECT
public:
    static constexpr int HelpContext = 15700;

    TframePayProjInput(QWidget* aOwner, TdmPayCalc* aDMPayCalc);
    ~TframePayProjInput() override;

    // The projection case is the base's ProjectionCase.
    TRetireCalcs* RetireCalcs() const { return ProjectionCase(); }
    void SetRetireCalcs(TRetireCalcs* aValue) { SetProjectionCase(aValue); }
    TRetirePerson* Person() const { return ProjectionPerson(); }
    void SetActivePerson(TClientSpouse aValue) override;

    // Nested; while loading no change is reported. The last EndLoading
    // after data was loaded configures the editors.
    void StartLoading() { ++FLoading; }
    void EndLoading();
    bool Loading() const { return FLoading > 0; }
    bool DataLoaded() const { return FDataLoaded; }

    // The editors from the paycheck and the case.
    void AssignToEditors();
    // The editors into the paycheck and the case. Raises Exception (with
    // the case unchanged) when the employer shows the 457 plan and the
    // person has no 457 account.
    void AssignFromEditors();
    // The other-accounts window made when needed, its total shown.
    void UpdateCalcs();
    void EmployerFileChanged();
    void Activate();

    bool Allow1040Scenarios() const { return FAllow1040Scenarios; }
    void SetAllow1040Scenarios(bool aValue);
    TframePayProjQuickChange* QuickChangeToolbar() const { return FQuickChangeToolbar; }
    void SetQuickChangeToolbar(TframePayProjQuickChange* aValue);
    // The width the content needs (with the vertical scroll bar when shown).
    int RequiredWidth() const;
    // A new required width is reported only when it differs from the last
    // one reported by 6 pixels or more.
    static bool WidthChangeReported(int aLastWidth, int aWidth) { return std::abs(aWidth - aLastWidth) >= 6; }

    // Opens the other-accounts window at the "Balances from Other Accounts"
    // button.
    void ShowActEditor();
    TfrmPayProjActs* OtherActsWindow() const;
    // Where the other-accounts window opens for a button at aButton (screen
    // coordinates) on a screen aScreen: below the button at its left edge;
    // moved left to end at the button's right edge when it would leave the
    // screen on the right; above the button when it would leave at the
    // bottom.
    static QPoint OtherActsWindowPosition(const QRect& aButton, const QSize& aWindow, const QRect& aScreen);
    // The defaults every savings account of the case gets: the accumulation
    // rate before retirement, the amortized payout with inflation, the
    // payout rate.
    void AssignSavingsActDefaults(TSavingsAct& aAct);

    // The contribution menu of an account (current or future contribution),
    // filled for its state; the tests and the menu buttons open it.
    QMenu* ContribMenu(TPaycheckRetireAct aAct, TPayContribTime aTime);
    // The quick-maximum menu of the TSA or (a457) the 457 plan.
    QMenu* QuickMaxMenu(bool a457);

    // The client's known-income and lump-sum account names, which other
    // accounts may not take either (none when unset).
    std::function<QStringList()> OnGetClientActNames;
    std::function<void(QObject* Sender)> OnDataChanged;
    std::function<void(QObject* Sender)> OnWidthRequiredChanged;
    std::function<void(QObject* Sender)> OnActiveScenarioChanged;
    std::function<void(QObject* Sender, const QString& aSetupName, const QString& aInitDetails)> OnEditSetup;

    // ---- controls ----
    TLayoutControl* lctrlData = nullptr;
    TImageComboBox* icbScenario = nullptr;
    QLabel* lblDOB = nullptr;
    TSpinEdit* speRetireAge = nullptr;
    TImageComboBox* icbRetireMonth = nullptr;
    TImageComboBox* icbLifeExpectMethod = nullptr;
    TCurrencyEdit* curLifeExpectAge = nullptr;
    TCurrencyEdit* curLifeExpectAddYears = nullptr;
    TCurrencyEdit* curLifeExpectPercentile = nullptr;
    TCurrencyEdit* curIncome = nullptr;
    QLabel* lblIncome = nullptr;
    TPercentEdit* curRaises = nullptr;
    QLabel* lblNetPay = nullptr;
    TPercentEdit* curAccumROR = nullptr;
    QLabel* lblOtherBalances = nullptr;
    QPushButton* btnOtherActs = nullptr;
    TPercentEdit* curPayoutROR = nullptr;
    TPercentEdit* curCOLA = nullptr;
    std::array<TPayProjActEditors, PaycheckRetireActCount> Acts{};

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;
    void ActiveScenarioChanged() override;
    void ActiveScenarioInitialized() override;

private:
    void BuildAccountBlock(TLayoutGroup* aParent, TPaycheckRetireAct aAct);
    // A small menu button ("btn" + aName) in its own row of aGroup.
    QToolButton* AddMenuButton(TLayoutGroup* aGroup, const QString& aName, const QString& aText, const QString& aTip);
    void UpdateScenarioList();
    void ConfigCtrls();
    void UpdateControls();
    void LoadScenarioData();
    void UpdateCalculatedCaptions();
    // The step after every accepted change.
    void DataChangedStep(bool aReloadQuickChange);
    void QuickChangeChanged();
    void EditorLeft(TCustomEdit* aEditor);
    bool ActShown(TPaycheckRetireAct aAct) const;
    bool ActEditable(TPaycheckRetireAct aAct) const;
    TPayActContribChange* Change(TPaycheckRetireAct aAct) const;
    TEEContribMethod CurrMethod(TPaycheckRetireAct aAct) const;
    void ContribMenuChosen(TPaycheckRetireAct aAct, TPayContribTime aTime, int aKind, int aValue);
    void RestartWidthTimer();
    void CheckWidth();

    int FLoading = 0;
    bool FDataLoaded = false;
    QPointer<TfrmPayProjActs> FfrmPayProjActs;
    int FLastWidth = -100;
    bool FOtherActsDataChanged = false;
    bool FAllow1040Scenarios = false;
    bool FAllow1040ScenarioAssigned = false;
    TframePayProjQuickChange* FQuickChangeToolbar = nullptr;
    QTimer* FWidthTimer = nullptr;
    QMenu* FContribMenu = nullptr;
    QMenu* FQuickMaxMenu = nullptr;
};
