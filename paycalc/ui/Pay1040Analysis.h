#pragma once
// Tfrm1040Analysis: the "1040 Analysis" view of the Paycheck calculator.
// The Form 1040 input (Tframe1040Input) fills the upper panel in input
// mode; in calculations mode the proposal frame (the current paycheck
// beside one proposed scenario) and the values frame (the current and the
// proposed Form 1040) fill the window. The Whole Year and Partial Year
// paychecks follow the active paycheck's take-home pay: with tax due on
// the current return they solve their pre-tax TSA for it, with a refund
// they factor the refund into their withholding.
//
//   auto* view = new Tfrm1040Analysis(calculatorClientArea);
//   view->SetdmPayCalcs(&dm);
//   view->SetActiveScenario(pitProposed1);
//   view->show();                 // the lower frames are built one step per event
//   view->ShowCalcs();            // builds what is left at once
//
// The lower frames are built after the window shows, one step per queued
// call; ShowCalcs builds the rest at once. Window thread only.
#include "core/PensionTypes.h"
#include "paycalc/Pay1040Logic.h"
#include "paycalc/ui/PayCalcs.h"
#include "paycheck/Fed1040Calcs.h"
#include "shell/forms/PELXBaseForm.h"

#include <functional>

class QFrame;
class QPushButton;
class QWidget;
class TPaySetup;
class TdmPayCalc;
class Tframe1040Input;
class Tframe1040Values;
class TframePayCalcs;

class Tfrm1040Analysis : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit Tfrm1040Analysis(QWidget* aOwner = nullptr);
    ~Tfrm1040Analysis() override;

    TdmPayCalc* dmPayCalcs() const { return FdmPayCalcs; }
    void SetdmPayCalcs(TdmPayCalc* aValue);

    void ShowCalcs();
    void ShowInput();
    bool ShowingInput() const;
    bool ShowingCalcs() const { return !ShowingInput(); }
    void RefreshDisplay();
    void EmployerFileChanged() { RefreshDisplay(); }
    void AssignPaycheckToEditors();
    void UpdateTaxPrompts();
    void ContribSolver();
    bool AllowContribSolver() const;
    TClientSpouse ActivePerson() const;
    TPaycheckIllustrationType ActiveScenario() const;
    void SetActiveScenario(TPaycheckIllustrationType aValue) { FActiveScenario = aValue; }

    // One step of the staged creation (all remaining steps with aAll); true
    // while something was left to do.
    bool CreateNextCalcFrame(bool aAll);
    bool FinishedLoadingCalcFrames() const { return FFinishedLoadingCalcFrames; }

    Tframe1040Input* Input() const { return Fframe1040Input; }
    Tframe1040Values* Values() const { return Fframe1040Values; }
    TframePayCalcs* PayCalcs() const { return FframePayCalcs; }

    std::function<void(QObject*)> OnDataChanged;
    std::function<void(QObject*)> OnStateChanged;
    // The contribution solver's dialog, handed to the proposal frame when
    // it is made (the host installs it).
    decltype(TframePayCalcs::ContribSolverDialog) ContribSolverDialog;

    QWidget* pnlData = nullptr;
    QWidget* pnl1040Calcs = nullptr;
    QWidget* pnl1040CalcHeader = nullptr;
    QPushButton* btn1040Calcs = nullptr;
    QPushButton* btnShow1040Input = nullptr;

protected:
    void DoShow() override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void CreateNextCalcFrame2();
    void CentreButtons();
    void FitFrameSizes();
    void FitInputPanel();
    void ApplyProposedScenario();
    void UpdateFlags();
    void InputChanged();
    void CalcsChanged();
    void StateChanged();
    TPaycheckIllustrationType InitialScenario() const;

    TdmPayCalc* FdmPayCalcs = nullptr;
    Tframe1040Input* Fframe1040Input = nullptr;
    Tframe1040Values* Fframe1040Values = nullptr;
    TframePayCalcs* FframePayCalcs = nullptr;
    bool FFinishedLoadingCalcFrames = false;
    TPaySetup* FPaySetup = nullptr;
    TPaycheckIllustrationType FActiveScenario = pitCurrent;
    bool FUpdatedPaycheckWidth = false;
    bool FUpdated1040Width = false;
    bool FDestroying = false;
    TPaycheckCalcs FChecks{};
    QWidget* pnlDataFooter = nullptr;
    QFrame* shpLine = nullptr;
};
