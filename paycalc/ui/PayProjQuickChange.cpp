/*
 * Shows sliders for the contribution and the two rates, and reports their movement after a pause.
 * Values from the owner and the paycheck enter through the setters and LoadPositions, which move
 * the sliders with FSettingPosition raised so that nothing is reported back. A move by the user
 * goes through SliderMoved, which stores the new values, renews the captions at once and starts
 * the timer; OnDataChanged follows when it expires. The new contribution is kept here and is not
 * written to the paycheck by this code.
 */
#include "paycalc/ui/PayProjQuickChange.h"

#include "paycalc/PayProjQuickChangeLogic.h"
#include "paycheck/Paycheck.h"

#include <QBoxLayout>
#include <QLabel>
#include <QSlider>
#include <QTimer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QSlider* MakeSlider(QWidget* aParent, const QString& aName)
{
    auto* slider = new QSlider(Qt::Horizontal, aParent);
    slider->setObjectName(aName);
    slider->setTickPosition(QSlider::NoTicks);
    // A page step moves one position, the same as an arrow key, where QSlider's default would jump
    // ten.
    slider->setPageStep(1);
    slider->setSingleStep(1);
    slider->setMinimumWidth(100);
    return slider;
}

QLabel* MakeCaption(QWidget* aParent, const QString& aName)
{
    auto* label = new QLabel(aParent);
    label->setObjectName(aName);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    return label;
}

}   // namespace

TframePayProjQuickChange::TframePayProjQuickChange(QWidget* aOwner)
    : TPELXBaseFrame(aOwner, u"framePayProjQuickChange"_s)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    lblQuickChange = new QLabel(u"Quick Change"_s, this);
    lblQuickChange->setObjectName(u"lblQuickChange"_s);
    QFont bold = lblQuickChange->font();
    bold.setBold(true);
    lblQuickChange->setFont(bold);
    layout->addWidget(lblQuickChange);

    auto* row = new QHBoxLayout;
    // Fills the member pointers through its reference parameters, and ties the slider to
    // SliderMoved with its own pointer so the handler can tell which one moved.
    auto addItem = [this, row](QLabel*& aCaption, QSlider*& aSlider, const QString& aCaptionName,
                               const QString& aSliderName) {
        auto* column = new QVBoxLayout;
        aCaption = MakeCaption(this, aCaptionName);
        aSlider = MakeSlider(this, aSliderName);
        column->addWidget(aCaption);
        column->addWidget(aSlider);
        row->addLayout(column);
        connect(aSlider, &QSlider::valueChanged, this, [this, s = aSlider] { SliderMoved(s); });
    };
    addItem(lblContrib, tbContrib, u"lblContrib"_s, u"tbContrib"_s);
    addItem(lblAccumROR, tbAccumROR, u"lblAccumROR"_s, u"tbAccumROR"_s);
    addItem(lblPayoutROR, tbPayoutROR, u"lblPayoutROR"_s, u"tbPayoutROR"_s);
    row->addStretch();
    layout->addLayout(row);
    // These ranges start at 0, where a new slider already stands, so no valueChanged fires. That
    // matters because SliderMoved uses FChangeTimer, which is created only below.
    tbAccumROR->setRange(0, PayProjRateSliderMax);
    tbPayoutROR->setRange(0, PayProjRateSliderMax);
    tbContrib->setRange(0, 100);

    FChangeTimer = new QTimer(this);
    FChangeTimer->setSingleShot(true);
    FChangeTimer->setInterval(ChangeDelayMs);
    connect(FChangeTimer, &QTimer::timeout, this, [this] { DelayedChange(); });
    UpdateCaptions();
}

TframePayProjQuickChange::~TframePayProjQuickChange() = default;

TEEContribMethod TframePayProjQuickChange::ContribMethod() const
{
    return FPaycheck ? FPaycheck->TSAContribMethod() : ecmDollar;
}

bool TframePayProjQuickChange::ContribVisible() const
{
    return FPaycheck && Proposed();
}

// Passing the same paycheck again does nothing, even if its income has changed since;
// SetContribRange is what recalculates the slider's limit.
void TframePayProjQuickChange::SetPaycheck(TPaycheck* aValue)
{
    if (aValue == FPaycheck)
        return;
    FPaycheck = aValue;
    SetContribRange();
}

void TframePayProjQuickChange::SetActiveScenario(TPaycheckIllustrationType aValue)
{
    if (aValue == FActiveScenario)
        return;
    FActiveScenario = aValue;
    LoadPositions();
    ResizeSliders();
}

// Differences up to 0.0001 count as equal: with 6 stored, 6.00005 is ignored and the slider stays
// put. An owner can therefore hand back the rate it was just given without causing a reload.
void TframePayProjQuickChange::SetAccumROR(double aValue)
{
    if (std::fabs(aValue - FAccumROR) <= 0.0001)
        return;
    FAccumROR = aValue;
    LoadPositions();
}

void TframePayProjQuickChange::SetPayoutROR(double aValue)
{
    if (std::fabs(aValue - FPayoutROR) <= 0.0001)
        return;
    FPayoutROR = aValue;
    LoadPositions();
}

void TframePayProjQuickChange::SetShowAccumROR(bool aValue)
{
    FShowAccumROR = aValue;
    UpdateCaptions();
    ResizeSliders();
}

void TframePayProjQuickChange::SetShowPayoutROR(bool aValue)
{
    FShowPayoutROR = aValue;
    UpdateCaptions();
    ResizeSliders();
}

int TframePayProjQuickChange::RequiredHeight() const
{
    return sizeHint().height();
}

void TframePayProjQuickChange::UpdateDisplay()
{
    ResizeSliders();
    LoadPositions();
}

// Derives the slider's upper limit from the paycheck's maximum contribution and income, in the
// unit of the current contribution method. Without a paycheck the previous range stays.
void TframePayProjQuickChange::SetContribRange()
{
    if (FPaycheck) {
        const double mac = FPaycheck->GetMACDollars(eptTSA, Currency(), false, true, 0).ToDouble();
        const TPayProjContribRange range = PayProjContribRange(PercentMethod(), mac, FPaycheck->Income().ToDouble());
        FContribChangeFactor = range.Factor;
        // Lowering the maximum can move the slider: at position 80 with a new maximum of 50, Qt
        // sets it to 50 and emits valueChanged. The flag keeps that from counting as a user's
        // change. It is a plain bool, so it must be cleared before LoadPositions, which raises and
        // clears it itself.
        FSettingPosition = true;
        tbContrib->setRange(0, range.Max);
        FSettingPosition = false;
    }
    LoadPositions();
}

void TframePayProjQuickChange::LoadPositions()
{
    FSettingPosition = true;
    if (FPaycheck && Proposed()) {
        if (PercentMethod()) {
            FContribValue = FPaycheck->TSAPercentCalc();
        } else {
            FContribValue = FPaycheck->TSADollarCalc().ToDouble();
        }
        // QSlider limits the position to its range, so a position of 120 on a range ending at 100
        // rests at 100. FContribValue keeps the paycheck's figure, and the caption shows that
        // figure.
        tbContrib->setValue(PayProjContribPosition(PercentMethod(), FContribValue));
    }
    tbAccumROR->setValue(PayProjRatePosition(FAccumROR));
    tbPayoutROR->setValue(PayProjRatePosition(FPayoutROR));
    FSettingPosition = false;
    UpdateCaptions();
}

void TframePayProjQuickChange::SliderMoved(QSlider* aSlider)
{
    if (FSettingPosition)
        return;
    // The old values go in beside the slider positions so PayProjSliderMoved can decide whether
    // anything changed; if not, the timer is left alone. The contribution slider counts as moved
    // only when it is the sender and is visible.
    const TPayProjQuickValues was{FContribValue, FAccumROR, FPayoutROR};
    TPayProjQuickValues now;
    if (!PayProjSliderMoved(PercentMethod(), aSlider == tbContrib && ContribVisible(), tbContrib->value(),
                            tbAccumROR->value(), tbPayoutROR->value(), was, now))
        return;
    FContribValue = now.Contrib;
    FAccumROR = now.AccumROR;
    FPayoutROR = now.PayoutROR;
    FChangeTimer->start();   // restarts: the report waits until the sliders rest
    UpdateCaptions();
}

void TframePayProjQuickChange::DelayedChange()
{
    if (OnDataChanged)
        OnDataChanged(this);
}

void TframePayProjQuickChange::UpdateCaptions()
{
    const bool contrib = ContribVisible();
    lblContrib->setVisible(contrib);
    tbContrib->setVisible(contrib);
    // The contribution text is renewed only while shown, whereas the rate captions are kept
    // current even when hidden.
    if (contrib)
        lblContrib->setText(PayProjContribCaption(PercentMethod(), FContribValue));
    lblAccumROR->setVisible(FShowAccumROR);
    tbAccumROR->setVisible(FShowAccumROR);
    lblAccumROR->setText(PayProjAccumRORCaption(FAccumROR));
    lblPayoutROR->setVisible(FShowPayoutROR);
    tbPayoutROR->setVisible(FShowPayoutROR);
    lblPayoutROR->setText(PayProjPayoutRORCaption(FPayoutROR));
}

// Shares the parent's width among the visible sliders, with a floor of 100 pixels: a computed 80
// becomes 100. Hidden sliders get the same width.
void TframePayProjQuickChange::ResizeSliders()
{
    const int visible = int(ContribVisible()) + int(FShowAccumROR) + int(FShowPayoutROR);
    const int parentWidth = parentWidget() ? parentWidget()->width() : width();
    const int w = PayProjSliderWidth(parentWidth, visible);
    for (QSlider* s : {tbContrib, tbAccumROR, tbPayoutROR})
        s->setFixedWidth(std::max(100, w));
}

// With a parent, the width is taken from the parent and not from this frame, so the frame's own
// resizing does not feed back into the calculation.
void TframePayProjQuickChange::resizeEvent(QResizeEvent* aEvent)
{
    TPELXBaseFrame::resizeEvent(aEvent);
    ResizeSliders();
}
