#pragma once
// What the Retirement Solutions page hands to its report templates: one
// printed chart (TRetirementScenario) per solution and person with its
// title, its paragraph and its picture, the bars of each chart
// (TSavingsScenarios), and the data module whose three pipelines the
// templates read:
// - "plSavingsAnalysis": one record per printed chart;
// - "plGASavingsAnalysisCurrent": the focused solution's paragraph per
//   person, a detail of the gap report's client/spouse pipeline on "CS_ID";
// - "plSavingsAnalysis_OneChart": one record with "Title_<key>" and
//   "Descrip_<key>" for every solution's report key;
// - "plSavingsAnalysisBars": the bars of the chart plSavingsAnalysis stands
//   on, so that a template prints each bar's figure beside the picture.
// Made over a gap report data module, the module adds its pipelines to it,
// so that the gap module's Pipelines() hand them to the report generator.
//
//     TdmDBCalcSavingsAnalysis dm(gapCalcs, &calcs);
//     dm.InitPrint();
//     dm.PrintingOptions().Add(csClient, cvRetireAge, text, title)->SetPicture(image);
//     dm.BeforePrint();                 // record counts and the page header
//     dm.plSavingsAnalysis().GetFieldValue(u"Title"_s);
//
// Report variables in a chart's paragraph ("<!Name!>") are replaced when
// the paragraph is read. Window thread only.
#include "core/types/ObjectList.h"
#include "core/PensionTypes.h"

#include <QImage>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class TRetireCalcs;
class TdmDBCalcs;
class TppDataPipeline;
class TppJITPipeline;

// The bar's label without its figure and markup: "Age 62" of
// "Age 62\r<b>$1,234</b>"; empty for a mark that is only the figure.
QString SavingsScenarioLabel(const QString& aMarkText);

// One bar of a printed chart.
class TSavingsScenario
{
public:
    double MonthlySavings = 0;
    double ShortfallPercent = 0;
    int ScenarioNo = 0;   // 1-based position in its list
    TRetireSavingsSolution Scenario = cvWaiting;
    QString Descrip;   // the bar's mark text
};

class TSavingsScenarios : public TObjectList<TSavingsScenario>
{
public:
    explicit TSavingsScenarios(TRetireSavingsSolution aScenario) : FScenario(aScenario) {}
    TRetireSavingsSolution Scenario() const { return FScenario; }
    // A bar of the list's solution numbered after the last.
    TSavingsScenario* Add(const QString& aDescrip, double aMonthlySavings, double aShortfallPercent);

private:
    TRetireSavingsSolution FScenario;
};

// One printed chart.
class TRetirementScenario
{
public:
    TRetirementScenario(TClientSpouse aCS, TRetireSavingsSolution aScenario, const QString& aDescrip,
                        const QString& aTitle)
        : CS(aCS), Scenario(aScenario), Title(aTitle), Descrip(aDescrip), FScenarios(aScenario)
    {}
    TClientSpouse CS;
    TRetireSavingsSolution Scenario;
    QString Title;
    QString Descrip;
    QImage Picture;
    TSavingsScenarios& Scenarios() { return FScenarios; }
    const TSavingsScenarios& Scenarios() const { return FScenarios; }

private:
    TSavingsScenarios FScenarios;
};

// The charts of one print run, in print order.
class TRetirementScenarios : public TObjectList<TRetirementScenario>
{
public:
    TRetirementScenario* Add(TClientSpouse aCS, TRetireSavingsSolution aScenario, const QString& aDescrip,
                             const QString& aTitle);
    // The first chart of that solution; null when none.
    TRetirementScenario* GetScenarios(TRetireSavingsSolution aScenario) const;
    // The bars of all charts.
    int ScenarioCount() const;
    // The bar at a running index over the charts' bars in order; null
    // outside.
    TSavingsScenario* GetScanrioByIdx(int aIndex) const;
};

// "<!Name!>" tags replaced by the value of the report variable of that name
// as text ("N/A" when it has none); a "<!" without a later "!>" ends the
// replacement.
QString ReplaceReportVariableTags(const QString& aText, const std::function<QVariant(const QString&)>& aVariable);

class TdmDBCalcSavingsAnalysis
{
public:
    // Neither is owned; aGACalcs may be null (no master link then), else
    // its "plGapClientSpouse" is the master of the current descriptions.
    TdmDBCalcSavingsAnalysis(TdmDBCalcs* aGACalcs, TRetireCalcs* aRetireCalcs);
    ~TdmDBCalcSavingsAnalysis();
    TdmDBCalcSavingsAnalysis(const TdmDBCalcSavingsAnalysis&) = delete;
    TdmDBCalcSavingsAnalysis& operator=(const TdmDBCalcSavingsAnalysis&) = delete;

    TRetirementScenarios& PrintingOptions() { return FPrintingOptions; }
    QString& CurrDescrip(TClientSpouse aCS) { return FCurrDescrip[aCS == csSpouse ? 1 : 0]; }
    const QString& PageHeader() const { return FPageHeader; }
    float ChartHeight() const { return FChartHeight; }
    // The chart height in report units (inches): 2.
    void InitPrint() { FChartHeight = 2; }
    // Record counts and the page header, after the charts are made.
    void BeforePrint();

    TppJITPipeline& plSavingsAnalysis() const { return *FplSavingsAnalysis; }
    TppJITPipeline& plGASavingsAnalysisCurrent() const { return *FplCurrent; }
    TppJITPipeline& plSavingsAnalysis_OneChart() const { return *FplOneChart; }
    // The gap report's client/spouse pipeline, master of the current
    // descriptions.
    void SetClientSpouseMaster(TppDataPipeline* aMaster);
    TppJITPipeline& plSavingsAnalysisBars() const { return *FplBars; }
    // The four pipelines, for a report generator.
    std::vector<TppDataPipeline*> Pipelines() const { return *FPipelineList; }

    // The person's first name for "ClientSpouseName"; without one the text
    // is "the Client" or "the Spouse".
    std::function<QString(TClientSpouse)> OnGetFirstName;
    // The report variables the paragraphs name; the program's list when
    // not set.
    std::function<QVariant(const QString&)> OnGetReportVariable;

private:
    QVariant SavingsAnalysisField(const QString& aFieldName);
    QVariant CurrentField(const QString& aFieldName);
    QVariant OneChartField(const QString& aFieldName);
    QVariant BarField(const QString& aFieldName);
    // The printed chart plSavingsAnalysis stands on; null outside.
    const TRetirementScenario* CurrentChart() const;

    TdmDBCalcs* FGACalcs;
    TRetireCalcs* FRetireCalcs;
    TRetirementScenarios FPrintingOptions;
    QString FPageHeader;
    std::array<QString, 2> FCurrDescrip;
    float FChartHeight = 2;
    std::unique_ptr<TppJITPipeline> FplSavingsAnalysis;
    std::unique_ptr<TppJITPipeline> FplCurrent;
    std::unique_ptr<TppJITPipeline> FplOneChart;
    std::unique_ptr<TppJITPipeline> FplBars;
    // Shared with the gap report data module, which lists them while this
    // module lives.
    std::shared_ptr<std::vector<TppDataPipeline*>> FPipelineList;
};
