#pragma once
// TframePayProjQuickChange: the "Quick Change" bar under the projection
// view. Up to three sliders change the TSA pre-tax contribution (proposed
// scenarios only), the accumulation rate of return and the distribution
// rate of return of the active paycheck scenario, so the agent sees the
// projection follow the drag. The bar does not change the model: it raises
// OnDataChanged once the sliders have been still for 25 ms, and the input
// frame takes ContribValue, AccumROR and PayoutROR from it. The decisions
// are PayProjQuickChangeLogic.h.
//
//     auto* bar = new TframePayProjQuickChange(footer);
//     bar->SetPaycheck(&paycheck);
//     bar->SetActiveScenario(pitProposed1);
//     bar->OnDataChanged = [&](QObject*) { input->QuickChangeChanged(); };
//
// Window thread only.
#include "core/PensionTypes.h"
#include "paycheck/PaycheckPrompts.h"
#include "paycheck/ERRetSysContrib.h"
#include "shell/forms/PELXBaseFrame.h"

#include <functional>

class QLabel;
class QSlider;
class QTimer;
class TPaycheck;

class TframePayProjQuickChange : public TPELXBaseFrame
{
    Q_OBJECT
public:
    // How long the sliders must rest before the change is reported.
    static constexpr int ChangeDelayMs = 25;

    explicit TframePayProjQuickChange(QWidget* aOwner = nullptr);
    ~TframePayProjQuickChange() override;

    TPaycheck* Paycheck() const { return FPaycheck; }
    // A new paycheck sets the contribution slider's range.
    void SetPaycheck(TPaycheck* aValue);
    TPaycheckIllustrationType ActiveScenario() const { return FActiveScenario; }
    void SetActiveScenario(TPaycheckIllustrationType aValue);
    TClientSpouse ActivePerson() const { return FActivePerson; }
    void SetActivePerson(TClientSpouse aValue) { FActivePerson = aValue; }
    double AccumROR() const { return FAccumROR; }
    void SetAccumROR(double aValue);
    double PayoutROR() const { return FPayoutROR; }
    void SetPayoutROR(double aValue);
    // Percent of pay or dollars per paycheck, by ContribMethod.
    double ContribValue() const { return FContribValue; }

    // The paycheck's TSA method (dollars without a paycheck).
    TEEContribMethod ContribMethod() const;
    bool ContribVisible() const;
    bool ShowAccumROR() const { return FShowAccumROR; }
    void SetShowAccumROR(bool aValue);
    bool ShowPayoutROR() const { return FShowPayoutROR; }
    void SetShowPayoutROR(bool aValue);
    // Any of the three sliders is shown.
    bool IsVisible() const { return ContribVisible() || FShowAccumROR || FShowPayoutROR; }
    int RequiredHeight() const;

    void LoadData() { LoadPositions(); }
    void UpdateDisplay();

    std::function<void(QObject* Sender)> OnDataChanged;

    QLabel* lblQuickChange = nullptr;
    QLabel* lblContrib = nullptr;
    QLabel* lblAccumROR = nullptr;
    QLabel* lblPayoutROR = nullptr;
    QSlider* tbContrib = nullptr;
    QSlider* tbAccumROR = nullptr;
    QSlider* tbPayoutROR = nullptr;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    bool PercentMethod() const { return ContribMethod() == ecmPercent; }
    bool Proposed() const { return FActiveScenario > pitMaximum; }
    void SetContribRange();
    void LoadPositions();
    void SliderMoved(QSlider* aSlider);
    void DelayedChange();
    void UpdateCaptions();
    void ResizeSliders();

    QTimer* FChangeTimer = nullptr;
    TPaycheck* FPaycheck = nullptr;
    TPaycheckIllustrationType FActiveScenario = pitCurrent;
    TClientSpouse FActivePerson = csClient;
    double FAccumROR = 0;
    double FPayoutROR = 0;
    double FContribValue = 0;
    int FContribChangeFactor = 10;
    bool FSettingPosition = false;
    bool FShowAccumROR = true;
    bool FShowPayoutROR = true;
};
