#pragma once
// The decisions of the paycheck comparison charts (where a paycheck's money
// goes: take-home pay, plan contributions, taxes, Section 125 and other
// deductions), without widgets: which parts are charted, their captions
// and amounts, the order colours are handed out in, the labels of the
// stacked bars, which chart a report picture shows, and how small pie
// slices are gathered.
//
//     TChartPaycheckValues values;
//     BuildChartFieldList(values, checks, csClient, {pitCurrent, pitMaximum}, pchiTaxes, gradient);
//     for (const auto& field : values) ... field->Color() ...
//
// A part the employer of the person's current paycheck hides is never
// charted; any other part is charted when one of the charted scenarios has
// an amount above zero for it.
#include "core/PensionTypes.h"
#include "core/types/ObjectList.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/PaySetup.h"

#include <QList>
#include <QString>
#include <functional>
#include <vector>

class QAbstractSeries;
class TEmployer;
class TPaycheck;

// The parts of a paycheck, in the order they are charted.
enum TPaycheckChartField
{
    pcfTHP = 0,
    pcfSummer = 1,
    pcfSec125 = 2,
    pcfTSA = 3,
    pcf457 = 4,
    pcfPension = 5,
    pcfTotalTaxes = 6,
    pcfTSARoth = 7,
    pcf457Roth = 8,
    pcfAfterTax = 9
};
inline constexpr int PaycheckChartFieldCount = 10;

// The highlighted part's colour, and the ends of the others' gradient.
inline constexpr TPayColor PaycheckChartHighlightColor = 4744946;   // RGB 242,102,72
inline constexpr TPayColor PaycheckChartGradientFrom = 9387812;     // RGB 36,63,143
inline constexpr TPayColor PaycheckChartGradientTo = 15852751;      // RGB 207,228,241

class TChartPaycheckField
{
public:
    explicit TChartPaycheckField(TPaycheckChartField aFieldType) : FFieldType(aFieldType) {}
    TPaycheckChartField FieldType() const { return FFieldType; }
    double Value() const { return FValue; }
    void SetValue(double aValue) { FValue = aValue; }
    TPayColor Color() const { return FColor; }
    void SetColor(TPayColor aValue) { FColor = aValue; }
    QAbstractSeries* Series() const { return FSeries; }
    void SetSeries(QAbstractSeries* aValue) { FSeries = aValue; }

private:
    double FValue = 0;
    TPayColor FColor = 0;
    QAbstractSeries* FSeries = nullptr;
    TPaycheckChartField FFieldType;
};

class TChartPaycheckValues : public TObjectList<TChartPaycheckField>
{
public:
    using TObjectList<TChartPaycheckField>::Add;
    // Appends a new field of that type; its index.
    int Add(TPaycheckChartField aFieldType);
    // The first field of that type; -1 when there is none.
    int IndexOfFieldType(TPaycheckChartField aFieldType) const;
};

using TPaycheckScenarios = QList<TPaycheckIllustrationType>;

// The part's amount on the paycheck, in dollars.
double PaycheckChartAmount(TPaycheck& aPaycheck, TPaycheckChartField aField);
// The employer's hidden fields hide the part (no employer hides nothing).
bool PaycheckChartFieldHidden(const TEmployer* aEmployer, TPaycheckChartField aField);
// "Take Home", the plans' fund names, the pension prompt in use ...
QString PaycheckChartFieldCaption(const TEmployer* aEmployer, TPaycheckChartField aField);
// Not hidden by the employer of the person's current paycheck, and above
// zero on at least one of the person's paychecks of aScenarios.
bool PaycheckChartFieldIncluded(TPaycheckChartField aField, const TPaycheckCalcs& aChecks, TClientSpouse aPerson,
                                const TPaycheckScenarios& aScenarios);

// Fills aValues with the included parts in their order and colours them:
// the highlighted part (taxes or the TSA contribution, when charted) in
// the highlight colour, the others in list order with aGradient(n), the n
// colours of the even gradient from PaycheckChartGradientFrom to
// PaycheckChartGradientTo (the windows' colour blend).
using TPaycheckGradient = std::function<QList<TPayColor>(int aCount)>;
void BuildChartFieldList(TChartPaycheckValues& aValues, const TPaycheckCalcs& aChecks, TClientSpouse aPerson,
                         const TPaycheckScenarios& aScenarios, TPaycheckChartHighlightItem aHighlight,
                         const TPaycheckGradient& aGradient);

// The scenarios of the stacked bars from the first position: the
// scenarios cut to aChartCount, last one first, "Current" last.
TPaycheckScenarios PaycheckBarScenarios(int aChartCount, TPaycheckIllustrationType aChart2,
                                        TPaycheckIllustrationType aChart3);
// The label of a bar position given as text: "Error: " and the text when
// it is no number, the scenario's name otherwise.
QString PaycheckBarAxisLabel(const QString& aLabel, int aChartCount, TPaycheckIllustrationType aChart2,
                             TPaycheckIllustrationType aChart3);

// The chart (1, 2 or 3) a report picture of that name shows under the
// graph type; 0 for a name the window does not draw. Names are compared
// without regard to case.
int PaycheckGraphicChart(const QString& aName, TPaycheckChartType aGraphType, int aChartCount,
                         TPaycheckIllustrationType aChart2, TPaycheckIllustrationType aChart3,
                         TPaycheckIllustrationType aActive);

// One slice of a pie.
struct TPaycheckPieSlice
{
    QString Caption;
    double Value = 0;
    TPayColor Color = 0;
};
// The caption of the slice that gathers the small ones.
inline const QString PaycheckOtherSliceCaption = QStringLiteral("Other");
// The slices whose share of the pie is below aPercent gathered into one
// slice "Other" at the end (coloured as the last of them); nothing changes
// when fewer than two are that small.
std::vector<TPaycheckPieSlice> GroupSmallSlices(const std::vector<TPaycheckPieSlice>& aSlices, double aPercent);

// The text of a slice: the caption and the amount without cents.
QString PaycheckSliceLabel(const QString& aCaption, double aAmount);
