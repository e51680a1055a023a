/*
 * Converts between whole-number slider positions and the contribution and rates of return they
 * stand for, and builds the sliders' captions and width. Percentages step in tenths, dollars in
 * whole dollars. No state is kept: PayProjSliderMoved gets the previous values from its caller and
 * returns the new ones.
 */
#include "paycalc/PayProjQuickChangeLogic.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Truncation that a value a hair below a whole step (5.5 x 10 =
// 54.999999...) does not lose a step to.
int TruncSteps(double aValue)
{
    // Casting NaN or infinity to int is undefined, so both become 0.
    if (!std::isfinite(aValue))
        return 0;
    return static_cast<int>(std::trunc(aValue + 1e-9));
}

}   // namespace

TPayProjContribRange PayProjContribRange(bool aPercent, double aMACDollars, double aIncome)
{
    const double mac = std::isfinite(aMACDollars) ? std::max(0.0, std::trunc(aMACDollars)) : 0;
    TPayProjContribRange range;
    if (aPercent) {
        range.Factor = 10;
        if (aIncome > 0) {
            // An 80000 income with a 23000 limit gives 28.75 percent, so Max is 287, or 28.7
            // percent; the 99 cap holds Max to 990.
            const double p = std::min(99.0, mac * 100 / aIncome);
            range.Max = TruncSteps(p * 10);
        } else {
            range.Max = 100;
        }
    } else {
        range.Factor = 1;
        range.Max = static_cast<int>(mac);
    }
    return range;
}

int PayProjRatePosition(double aRate)
{
    return std::clamp(TruncSteps(aRate * 10), 0, PayProjRateSliderMax);
}

int PayProjContribPosition(bool aPercent, double aValue)
{
    // Only the lower end is bounded here, unlike the rate position.
    return std::max(0, TruncSteps(aPercent ? aValue * 10 : aValue));
}

bool PayProjSliderMoved(bool aPercent, bool aContribMoved, int aContribPos, int aAccumPos, int aPayoutPos,
                        const TPayProjQuickValues& aWas, TPayProjQuickValues& aNow)
{
    aNow = aWas;
    bool changed = false;
    // Reading an unmoved slider back would lose digits: 5.55 percent sits at 55 and returns as
    // 5.5.
    if (aContribMoved) {
        const double contrib = aPercent ? aContribPos * 0.1 : static_cast<double>(aContribPos);
        if (std::fabs(contrib - aWas.Contrib) > (aPercent ? 0.0001 : 0.01)) {
            aNow.Contrib = contrib;
            changed = true;
        }
    }
    const double accum = aAccumPos * 0.1;
    // The tolerance absorbs floating-point noise from multiplying by 0.1.
    if (std::fabs(accum - aWas.AccumROR) > 0.0001) {
        aNow.AccumROR = accum;
        changed = true;
    }
    const double payout = aPayoutPos * 0.1;
    if (std::fabs(payout - aWas.PayoutROR) > 0.0001) {
        aNow.PayoutROR = payout;
        changed = true;
    }
    return changed;
}

QString PayProjContribCaption(bool aPercent, double aValue)
{
    return u"Contribution Level: "_s + (aPercent ? FormatTrimmedPercent(aValue, 4) : FormatCurrencyText(aValue, 0));
}

QString PayProjAccumRORCaption(double aRate)
{
    return u"Accumulation Rate of Return: "_s + FormatTrimmedPercent(aRate, 4);
}

QString PayProjPayoutRORCaption(double aRate)
{
    return u"Distribution Rate of Return: "_s + FormatTrimmedPercent(aRate, 4);
}

int PayProjSliderWidth(int aParentWidth, int aVisible)
{
    if (aVisible <= 0)
        return 0;
    // Three sliders in 350 get 100 each, not 90, so together they can exceed the parent.
    return std::max(100, (aParentWidth - 80) / aVisible);
}
