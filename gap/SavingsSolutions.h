#pragma once
// The savings solutions of the Retirement Solutions page: how much
// additional savings per period, started today, closes the household's
// retirement gap, and how that amount moves when one retirement factor
// changes. Each factor is one solution (TRetireSavingsSolution); for the
// solution in focus the chart builder varies that single factor over a
// small fixed set of values, lets the projection recalculate for each and
// records one bar per value. Applying a bar keeps its value in the case.
//
//     TSavingsSolutionChart chart(calcs, advanced);
//     chart.Build(cvRetireAge, csClient, false);
//     for (const TSavingsSolutionBar& bar : chart.Bars()) ... bar.Label, bar.Savings
//     chart.ApplyBar(cvRetireAge, csClient, 0);   // the case now retires at the first bar's age
//
// Every builder restores the factor it varied through a scope guard, so the
// case is unchanged afterwards even when a step throws (the error goes on to
// the caller). The savings arithmetic is the projection's
// (TRetireSavingValues::CalcMonthlySavingsNeeded); nothing here computes
// money itself. Window thread only.
#include "core/PensionTypes.h"
#include "core/SetupPensionClass.h"
#include "engine/driver/RetireCalcs.h"
#include "gap/DBCalcPages.h"

#include <QString>

#include <functional>
#include <vector>

class TDBAccount;
class TDCAccount;
class TRetirePersonBase;
class TdmMaster;

// The fixed texts of one solution. ReportKey names it in report graphics
// and pipeline fields; PrintCaption is the check box and the Active
// Comparison item; Title heads a printed chart; ChartTitle is the chart's
// foot text and Description the paragraph template (both still holding
// "<SavingsFreq>" and "%tags%").
struct TSavingsSolutionTexts
{
    QString ReportKey;
    QString PrintCaption;
    QString Title;
    QString ChartTitle;
    QString Description;
};
const TSavingsSolutionTexts& SavingsSolutionTexts(TRetireSavingsSolution aSolution);
// The solution of a report key (case ignored); false when none has it.
bool SavingsSolutionFromReportKey(const QString& aKey, TRetireSavingsSolution& aSolution);

// The value one bar was computed with, as its solution defines it (an
// offset of a rate or of the income level, an age, a life-expectancy
// offset). Bar i and comparison i belong together.
struct TSavingsChartComparison
{
    double MainValue = 0;
};
using TSavingsChartComparisonList = std::vector<TSavingsChartComparison>;

// One bar: the label under it, the savings per period in dollars (0 below
// ten cents and for a negative need) and the mark text drawn above it.
struct TSavingsSolutionBar
{
    QString Label;
    double Savings = 0;
    QString MarkText;
};

// The solutions that apply to aPerson of aCalcs for aFilter (see the .cpp);
// aFocused is the solution in focus (the quick-change controls leave the DB
// option out while it is the focus).
TRetireSavingsSolutionSet SavingsSolutionsFor(TRetireCalcs& aCalcs, TRetirePersonBase* aPerson, TValueSetFor aFilter,
                                              TRetireSavingsSolution aFocused);

// The DB and DC accounts of a person with a pension plan of that kind;
// null otherwise (also for persons that are not plan persons).
TDBAccount* SolutionDBAccount(TRetireCalcs& aCalcs, TRetirePersonBase* aPerson);
TDCAccount* SolutionDCAccount(TRetireCalcs& aCalcs, TRetirePersonBase* aPerson);

// Label and mark helpers.
// A saving in currency as the bar's dollars: below 0.1 (negative included) 0.
double SolutionBarDollars(Currency aValue);
// "<label>\r<b>$1,234</b>".
QString SolutionMarkText(const QString& aLabel, double aDollars);
// "Decrease by 0.5%", "Increase by 1%", "Current Rates".
QString RateChangeLabel(double aOffset);
// "Current Goal" (with " [5%]" when the current offset is not 0) for the
// current offset, else the offset as a percent.
QString IncomeLevelLabel(double aOffset, double aCurrentOffset);

// How the pages name the savings period: "Monthly Savings", or "Savings per
// [Client's |Spouse's ]Paycheck" when savings follow the paycheck and the
// person is not paid monthly. "<SavingsFreq>" takes the first word,
// "<SavingsFreq2>" the second, "<lf>" a blank on screen and "\r" in print.
QString ReplaceSavingsFreq(const QString& aText, bool aLowerCase, bool aPrinting, TAddSavingsFreq aFreq,
                           int aPayPerYear, bool aHasSpouse, TClientSpouse aCS);

// A description template with its "%Name<params>%" variables replaced, the
// first occurrence each, left to right. aValue answers a name (its
// parameters are applied afterwards). A name with a character outside A-Z
// and a-z makes the whole result "Invalid Variable: <text>"; an opening
// "%" without a closing one makes it empty.
class TVariableParameters;
using TDescriptionValue = std::function<QString(const QString& aName, TVariableParameters& aParams)>;
QString ProcessDescriptionTemplate(const QString& aTemplate, const TDescriptionValue& aValue);

// The page's own description variables (Position, Title, PreROR,
// RetireNeed), then the base note tags of the result pages for aPerson.
QString ProcessSolutionDescription(const QString& aTemplate, TRetireCalcs& aCalcs, TRetirePersonBase& aPerson,
                                   bool aBelow, TPensionReportCaption aCaption, TdmMaster* aMaster);

// The chart builders and the bar click on one case.
class TSavingsSolutionChart
{
public:
    TSavingsSolutionChart(TRetireCalcs& aCalcs, bool aAdvanced) : FCalcs(aCalcs), FAdvanced(aAdvanced) {}

    // Clears the bars and comparisons and runs the solution's builder for
    // aCS; aPrinting takes the short words of the waiting labels. The case
    // is restored afterwards (also when a bar throws).
    void Build(TRetireSavingsSolution aSolution, TClientSpouse aCS, bool aPrinting);
    const std::vector<TSavingsSolutionBar>& Bars() const { return FBars; }
    const TSavingsChartComparisonList& Comparisons() const { return FComparisons; }
    // The last inflation chart had one rate before and during retirement.
    bool OneInflation() const { return FOneInflation; }
    // Called for each bar as it is added (the page draws and records it).
    std::function<void(const TSavingsSolutionBar&)> OnBarAdded;

    // Keeps bar aIndex's variation of the last chart of aSolution in the
    // case; false when nothing changed (the waiting bars, a retirement age
    // already held, an index without a comparison).
    bool ApplyBar(TRetireSavingsSolution aSolution, TClientSpouse aCS, int aIndex);

private:
    void AddBar(TClientSpouse aCS, const QString& aLabel, double aYears);
    void AddComparison(double aValue) { FComparisons.push_back({aValue}); }
    void ChartWaiting(TClientSpouse aCS, bool aPrinting);
    void ChartDBOptions(TClientSpouse aCS);
    void ChartDCRate(TClientSpouse aCS, bool aPayout);
    void ChartRetireAge(TClientSpouse aCS);
    void ChartIncomeNeeded(TClientSpouse aCS);
    void ChartLifeExpect(TClientSpouse aCS);
    void ChartInflation(TClientSpouse aCS);
    void ChartAddSavingsRate(TClientSpouse aCS, bool aRetire);

    TRetireCalcs& FCalcs;
    bool FAdvanced;
    bool FOneInflation = true;
    std::vector<TSavingsSolutionBar> FBars;
    TSavingsChartComparisonList FComparisons;
};
