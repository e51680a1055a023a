#pragma once
// The decisions of the projection's quick-change bar, without widgets: the
// range and steps of the contribution slider, the positions of the three
// sliders, what a slider position means, the captions and the widths.
// Rates are percents (5.0 = 5 %), the rate sliders run in tenths of a
// percent from 0 to 12 %.
#include <QString>

// Rate slider positions: 0 .. 120 tenths of a percent.
inline constexpr int PayProjRateSliderMax = 120;

struct TPayProjContribRange
{
    int Factor = 10;   // slider steps per unit: 10 for percents, 1 for dollars
    int Max = 100;
};
// The contribution slider for a percent (aPercent) or dollar contribution
// with a maximum allowable contribution of aMACDollars per paycheck and
// aIncome per paycheck. Percent: the maximum as a percent of pay (at most
// 99 %) in tenths, 10 % without income. Dollars: the whole dollars of the
// maximum.
TPayProjContribRange PayProjContribRange(bool aPercent, double aMACDollars, double aIncome);

// A rate or a contribution as a slider position (truncated).
int PayProjRatePosition(double aRate);
int PayProjContribPosition(bool aPercent, double aValue);

// What the sliders say after a move, against the values they started from.
struct TPayProjQuickValues
{
    double Contrib = 0;   // percent of pay or dollars per paycheck
    double AccumROR = 0;
    double PayoutROR = 0;
};
// aNow takes the positions that differ from aWas: the contribution within
// 0.0001 (percent) or 0.01 (dollars), each rate within 0.0001. True when
// anything changed. The contribution is read only when its own slider
// moved (aContribMoved): a contribution between two slider steps (5.55 %)
// stays as it is when a rate is dragged.
bool PayProjSliderMoved(bool aPercent, bool aContribMoved, int aContribPos, int aAccumPos, int aPayoutPos,
                        const TPayProjQuickValues& aWas, TPayProjQuickValues& aNow);

// "Contribution Level: 5.5%" (percent) or "Contribution Level: $150"
// (dollars); the rate captions with their rate.
QString PayProjContribCaption(bool aPercent, double aValue);
QString PayProjAccumRORCaption(double aRate);
QString PayProjPayoutRORCaption(double aRate);

// The width of each of aVisible sliders in a bar aParentWidth wide: an even
// share of the width less 80, at least 100; 0 when none is visible.
int PayProjSliderWidth(int aParentWidth, int aVisible);
