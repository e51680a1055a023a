/*
 * Turns calculated paychecks into chart data: coloured parts, bar positions with labels, the
 * number of the chart a picture name selects, and pie slices. BuildChartFieldList asks
 * PaycheckChartFieldIncluded about each part, which first tests the employer's hidden fields and
 * then the amounts, and colours what is left. PaycheckBarScenarios and PaycheckBarAxisLabel rely
 * on the same back-to-front order of scenarios, so a change to one needs the same change in the
 * other. No state is kept here between calls.
 */
#include "paycalc/PaycheckChartsLogic.h"

#include "core/types/SysUtils.h"
#include "paycalc/PayCalcsSolving.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"

#include <cmath>

using namespace Qt::Literals::StringLiterals;

int TChartPaycheckValues::Add(TPaycheckChartField aFieldType)
{
    // Duplicates are not checked: a type added twice gets two entries, and IndexOfFieldType finds
    // the first.
    return TObjectList<TChartPaycheckField>::Add(std::make_unique<TChartPaycheckField>(aFieldType));
}

int TChartPaycheckValues::IndexOfFieldType(TPaycheckChartField aFieldType) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->FieldType() == aFieldType)
            return i;
    return -1;
}

double PaycheckChartAmount(TPaycheck& aPaycheck, TPaycheckChartField aField)
{
    // A value outside the enumerators ends at the 0 below, which PaycheckChartFieldIncluded takes
    // as nothing to chart.
    switch (aField)
    {
    case pcfTHP: return aPaycheck.THP().ToDouble();
    case pcfSummer: return aPaycheck.SummerPayCalc().ToDouble();
    case pcfSec125: return aPaycheck.Sec125().ToDouble();
    case pcfTSA: return aPaycheck.TSADollarCalc().ToDouble();
    case pcf457: return aPaycheck.Four57DollarCalc().ToDouble();
    case pcfPension: return aPaycheck.PensionDollarCalc().ToDouble();
    case pcfTotalTaxes: return aPaycheck.TotalTaxCalc().ToDouble();
    case pcfTSARoth: return aPaycheck.RothTSADollarCalc().ToDouble();
    case pcf457Roth: return aPaycheck.Roth457DollarCalc().ToDouble();
    case pcfAfterTax: return aPaycheck.AfterTaxValue().ToDouble();
    }
    return 0;
}

bool PaycheckChartFieldHidden(const TEmployer* aEmployer, TPaycheckChartField aField)
{
    if (!aEmployer)
        return false;
    const TERHiddenFields& hidden = aEmployer->HiddenFields();
    switch (aField)
    {
    case pcfSummer: return hidden.HideSummerPay();
    case pcfSec125: return hidden.HideSec125();
    case pcf457: return hidden.Hide457();
    case pcfPension: return hidden.HidePension();
    case pcfTSARoth: return hidden.HideTSARoth();
    case pcf457Roth: return hidden.Hide457Roth();
    case pcfAfterTax: return hidden.HideAfterTax();
    // No hidden field is consulted for these three, so their amounts alone decide whether they are
    // charted.
    case pcfTHP:
    case pcfTSA:
    case pcfTotalTaxes: return false;
    }
    return false;
}

QString PaycheckChartFieldCaption(const TEmployer* aEmployer, TPaycheckChartField aField)
{
    // Read before the switch because each name serves two captions: without an employer they give
    // "TSA" and "TSA Roth", "457" and "457 Roth".
    const QString tsa = aEmployer ? aEmployer->TSA().FundName() : u"TSA"_s;
    const QString four57 = aEmployer ? aEmployer->Four57().FundName() : u"457"_s;
    switch (aField)
    {
    case pcfTHP: return u"Take Home"_s;
    case pcfSummer: return u"Summer Pay"_s;
    case pcfSec125: return u"Section 125"_s;
    case pcfTSA: return tsa;
    case pcf457: return four57;
    case pcfPension: return aEmployer ? aEmployer->UsedPensionPrompt() : u"Pension"_s;
    case pcfTotalTaxes: return u"Taxes"_s;
    case pcfTSARoth: return tsa + u" Roth"_s;
    case pcf457Roth: return four57 + u" Roth"_s;
    case pcfAfterTax: return u"After Tax"_s;
    }
    return QString();
}

bool PaycheckChartFieldIncluded(TPaycheckChartField aField, const TPaycheckCalcs& aChecks, TClientSpouse aPerson,
                                const TPaycheckScenarios& aScenarios)
{
    const auto& checks = aChecks[aPerson == csSpouse ? 1 : 0];
    // The current paycheck decides what is hidden even when pitCurrent is not in aScenarios;
    // without one, nothing is hidden.
    const TPaycheck* current = checks[pitCurrent];
    if (current && PaycheckChartFieldHidden(current->Employer(), aField))
        return false;
    // One scenario is enough: summer pay of 0 on one paycheck and 150 on another is charted.
    // Missing paychecks are skipped.
    for (TPaycheckIllustrationType scenario : aScenarios)
        if (TPaycheck* check = checks[scenario]; check && PaycheckChartAmount(*check, aField) > 0)
            return true;
    return false;
}

void BuildChartFieldList(TChartPaycheckValues& aValues, const TPaycheckCalcs& aChecks, TClientSpouse aPerson,
                         const TPaycheckScenarios& aScenarios, TPaycheckChartHighlightItem aHighlight,
                         const TPaycheckGradient& aGradient)
{
    aValues.Clear();
    // Counts through the enumerators, so they must stay contiguous, with pcfTHP first and
    // pcfAfterTax last.
    for (int f = pcfTHP; f <= pcfAfterTax; ++f)
        if (PaycheckChartFieldIncluded(static_cast<TPaycheckChartField>(f), aChecks, aPerson, aScenarios))
            aValues.Add(static_cast<TPaycheckChartField>(f));
    // Stays -1 when neither taxes nor TSA is to be highlighted or that part was not included;
    // every part then takes a gradient colour.
    int highlighted = -1;
    if (aHighlight == pchiTaxes)
        highlighted = aValues.IndexOfFieldType(pcfTotalTaxes);
    else if (aHighlight == pchiTSA)
        highlighted = aValues.IndexOfFieldType(pcfTSA);
    if (highlighted >= 0)
        aValues[highlighted]->SetColor(PaycheckChartHighlightColor);
    // Five parts with one highlighted ask for four colours. With none left over, aGradient is not
    // called.
    const int others = aValues.Count() - (highlighted >= 0 ? 1 : 0);
    if (others <= 0)
        return;
    const QList<TPayColor> gradient = aGradient(others);
    int next = 0;
    for (int i = 0; i < aValues.Count(); ++i)
        if (i != highlighted)
        {
            // next advances apart from i, so the highlighted part uses up no colour: with index 2
            // highlighted, parts 0, 1 and 3 take colours 0, 1 and 2. A gradient that is too short
            // is filled out with its end colour.
            aValues[i]->SetColor(next < gradient.size() ? gradient.at(next) : PaycheckChartGradientTo);
            ++next;
        }
}

TPaycheckScenarios PaycheckBarScenarios(int aChartCount, TPaycheckIllustrationType aChart2,
                                        TPaycheckIllustrationType aChart3)
{
    TPaycheckScenarios listed{pitCurrent, aChart2, aChart3};
    // The lower bound of 1 keeps pitCurrent in the list whatever the count. A count of 2 leaves
    // current and aChart2, reversed to aChart2, current.
    listed = listed.mid(0, std::clamp(aChartCount, 1, 3));
    std::reverse(listed.begin(), listed.end());
    return listed;
}

QString PaycheckBarAxisLabel(const QString& aLabel, int aChartCount, TPaycheckIllustrationType aChart2,
                             TPaycheckIllustrationType aChart3)
{
    bool ok = false;
    const double position = aLabel.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(position))
        return u"Error: "_s + aLabel;
    const int at = static_cast<int>(std::lround(position));
    // With three charts, position 2 is current, 1 is aChart2 and 0 is aChart3.
    if (at == aChartCount - 1)
        return PaycheckScenarioName(pitCurrent);
    if (aChartCount == 2)
        return PaycheckScenarioName(aChart2);
    if (at == 1)
        return PaycheckScenarioName(aChart2);
    return PaycheckScenarioName(aChart3);
}

int PaycheckGraphicChart(const QString& aName, TPaycheckChartType aGraphType, int aChartCount,
                         TPaycheckIllustrationType aChart2, TPaycheckIllustrationType aChart3,
                         TPaycheckIllustrationType aActive)
{
    const auto is = [&aName](const char* aWanted) {
        return aName.compare(QLatin1StringView(aWanted), Qt::CaseInsensitive) == 0;
    };
    if (aGraphType != pctPie)
        return is("PaycheckCurrentActiveBar") ? 2 : 0;
    if (is("PaycheckCurrentPie"))
        return 1;
    if (is("PaycheckActivePie"))
    {
        if (aChartCount < 3)
            return 2;
        // With equal scenarios aActive cannot tell the two charts apart, so 3 is chosen even when
        // aActive matches neither.
        if (aChart2 == aChart3)
            return 3;
        return aActive == aChart3 ? 3 : 2;
    }
    if (is("PaycheckProposed1Pie"))
        return 2;
    if (is("PaycheckProposed2Pie"))
        return 3;
    return 0;
}

std::vector<TPaycheckPieSlice> GroupSmallSlices(const std::vector<TPaycheckPieSlice>& aSlices, double aPercent)
{
    double total = 0;
    for (const TPaycheckPieSlice& slice : aSlices)
        total += slice.Value;
    // Keeps the division below from a zero total.
    if (total <= 0)
        return aSlices;
    std::vector<TPaycheckPieSlice> kept;
    TPaycheckPieSlice other{PaycheckOtherSliceCaption, 0, 0};
    int small = 0;
    // Values 90, 6, 2 and 2 with aPercent 5 keep the first two and gather 4 into the last slice. A
    // share of exactly aPercent is kept.
    for (const TPaycheckPieSlice& slice : aSlices)
        if (slice.Value / total * 100 < aPercent)
        {
            other.Value += slice.Value;
            other.Color = slice.Color;
            ++small;
        }
        else
            kept.push_back(slice);
    // kept already lacks a lone small slice, so the untouched input is returned, with that slice's
    // own caption and place.
    if (small < 2)
        return aSlices;
    kept.push_back(other);
    return kept;
}

QString PaycheckSliceLabel(const QString& aCaption, double aAmount)
{
    return aCaption + u' ' + FormatCurrencyText(aAmount, 0);
}
