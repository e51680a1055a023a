/*
 * Supplies a report with the charts, texts and bar figures of savings scenarios through four data
 * pipelines. The pipelines store no rows: when the report asks for a field, a callback takes the
 * record index and reads the value from the list of charts to print or from the two current
 * descriptions. BeforePrint has to run once those are filled and before the report reads, as it
 * sets the record counts and the page header. The bars hang on the chart pipeline as its detail,
 * so which bars are seen depends on where that master stands.
 */
#include "gap/SavingsAnalysisPrint.h"

#include "database/PELXPrintClass.h"
#include "engine/driver/RetireCalcs.h"
#include "gap/GAdmCalcs.h"
#include "gap/SavingsSolutions.h"
#include "platform/report/ReportPipeline.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString HeaderText =
    u"Retirement planning is important.  But every individual has a unique and complex set of circumstances, making "
    u"retirement planning a complex issue. With so many factors to consider (e.g. retirement age, inflation, income "
    u"needed, life expectancy, rates of return, risk tolerance), many are overwhelmed by the complexity of the "
    u"process. For example, how does changing the retirement age (one retirement factor) change the additional "
    u"monthly savings needed? Below are a variety of scenarios that illustrate how changing a particular factor "
    u"affects the additional savings calculations needed for retirement. In the charts below, unless otherwise "
    u"noted, the middle bar represents the current scenario. The bars on either side represent what happens to the "
    u"additional savings needed when the illustrated factor is changed."_s;

// The bars of the chart its master stands on: the count follows the
// master's record.
class TSavingsBarsPipeline : public TppJITPipeline
{
public:
    explicit TSavingsBarsPipeline(std::function<int()> aCount)
        : TppJITPipeline(u"plSavingsAnalysisBars"_s, 0), FCount(std::move(aCount))
    {}
    // Asked anew at each call, so the count cannot go stale when the master moves to a chart with
    // more or fewer bars.
    int RecordCount() const override { return FCount(); }

private:
    std::function<int()> FCount;
};

}   // namespace

// Turns the marked-up text of a bar into a plain label: "<b>$450</b> Retire at 67" gives "Retire
// at 67". The bold figure has to go first, because once the tags are removed nothing tells it from
// the rest. The match is the shortest possible, so text between two bold parts survives.
QString SavingsScenarioLabel(const QString& aMarkText)
{
    static const QRegularExpression figure(u"<b>.*?</b>"_s);
    static const QRegularExpression tag(u"<[^>]*>"_s);
    QString text = aMarkText;
    text.remove(figure).remove(tag);
    return text.simplified();
}

// The list owns the new item; the pointer returned is for filling it in further and must not be
// deleted or kept beyond the item's life.
TSavingsScenario* TSavingsScenarios::Add(const QString& aDescrip, double aMonthlySavings, double aShortfallPercent)
{
    auto item = std::make_unique<TSavingsScenario>();
    item->Descrip = aDescrip;
    item->MonthlySavings = aMonthlySavings;
    item->ShortfallPercent = aShortfallPercent;
    item->Scenario = FScenario;
    // Numbered from 1, taken before the item is inserted: the first bar finds a count of 0 and
    // gets 1.
    item->ScenarioNo = Count() + 1;
    TSavingsScenario* result = item.get();
    TObjectList<TSavingsScenario>::Add(std::move(item));
    return result;
}

TRetirementScenario* TRetirementScenarios::Add(TClientSpouse aCS, TRetireSavingsSolution aScenario,
                                               const QString& aDescrip, const QString& aTitle)
{
    auto item = std::make_unique<TRetirementScenario>(aCS, aScenario, aDescrip, aTitle);
    TRetirementScenario* result = item.get();
    TObjectList<TRetirementScenario>::Add(std::move(item));
    return result;
}

// Compares the solution only, not the person: if the list holds the same solution for both client
// and spouse, the one added first is returned. Null when there is none.
TRetirementScenario* TRetirementScenarios::GetScenarios(TRetireSavingsSolution aScenario) const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->Scenario == aScenario)
            return Items(i);
    return nullptr;
}

int TRetirementScenarios::ScenarioCount() const
{
    int count = 0;
    for (int i = 0; i < Count(); ++i)
        count += Items(i)->Scenarios().Count();
    return count;
}

// Counts through the bars of all charts as if they were one list. With charts of 3 and 5 bars,
// index 4 passes the first chart, becomes 1 and gives the second bar of the second chart. Null
// below 0 and from ScenarioCount() on.
TSavingsScenario* TRetirementScenarios::GetScanrioByIdx(int aIndex) const
{
    if (aIndex < 0)
        return nullptr;
    for (int i = 0; i < Count(); ++i)
    {
        const TSavingsScenarios& bars = Items(i)->Scenarios();
        if (aIndex < bars.Count())
            return bars.Items(aIndex);
        aIndex -= bars.Count();
    }
    return nullptr;
}

// Replaces tags of the form "<!Name!>" by the value aVariable returns for the bare name. A name
// without a value prints as "N/A", and an opening mark that is not closed stays in the text as it
// is.
QString ReplaceReportVariableTags(const QString& aText, const std::function<QVariant(const QString&)>& aVariable)
{
    QString result = aText;
    qsizetype from = 0;
    while (true)
    {
        const qsizetype open = result.indexOf(u"<!"_s, from);
        if (open < 0)
            return result;
        const qsizetype close = result.indexOf(u"!>"_s, open + 2);
        if (close < 0)
            return result;
        const QString tag = result.mid(open, close + 2 - open);
        const QVariant value = aVariable(tag.mid(2, tag.size() - 4));
        const QString text = value.isNull() || !value.isValid() ? u"N/A"_s : value.toString();
        // Every occurrence of the tag at once; the search goes on after it.
        result.replace(tag, text);
        // Steps by the length of the new text, not of the tag, since the string has changed:
        // "<!Age!>" at 10 replaced by "67" continues at 12.
        from = open + text.size();
    }
}

// Builds the pipelines and ties each one to its field function. The callbacks hold this object's
// address, so no pipeline may be read once the object is gone.
TdmDBCalcSavingsAnalysis::TdmDBCalcSavingsAnalysis(TdmDBCalcs* aGACalcs, TRetireCalcs* aRetireCalcs)
    : FGACalcs(aGACalcs), FRetireCalcs(aRetireCalcs)
{
    FplSavingsAnalysis = std::make_unique<TppJITPipeline>(u"plSavingsAnalysis"_s, 0);
    TppJITPipeline& sa = *FplSavingsAnalysis;
    sa.DefineField(u"RecIdx"_s, dtInteger);
    sa.DefineField(u"CS_ID"_s, dtInteger);
    sa.DefineField(u"ClientSpouseName"_s, dtString, 50);
    sa.DefineField(u"Scenario"_s, dtInteger);
    sa.DefineField(u"Title"_s, dtString, 100);
    sa.DefineField(u"Description"_s, dtMemo);
    sa.DefineField(u"Chart"_s, dtGraphic);
    sa.DefineField(u"PageHeader"_s, dtMemo);
    sa.DefineField(u"IsLastGroup"_s, dtBoolean);
    sa.DefineField(u"ChartHeight"_s, dtSingle);
    sa.OnGetFieldValue = [this](const QString& aName) { return SavingsAnalysisField(aName); };
    sa.OnGetFieldAsPicture = [this](const QString& aName) {
        const int idx = FplSavingsAnalysis->RecordIndex();
        // Any other field name, or an index that stands on no chart, gives an empty picture.
        if (aName.compare(u"Chart"_s, Qt::CaseInsensitive) != 0 || idx < 0 || idx >= FPrintingOptions.Count())
            return QImage();
        return FPrintingOptions.Items(idx)->Picture;
    };

    FplCurrent = std::make_unique<TppJITPipeline>(u"plGASavingsAnalysisCurrent"_s, 0);
    FplCurrent->DefineField(u"CS_ID"_s, dtInteger);
    FplCurrent->DefineField(u"Description"_s, dtMemo);
    FplCurrent->OnGetFieldValue = [this](const QString& aName) { return CurrentField(aName); };

    // One record carries the texts of all solutions side by side, in contrast to plSavingsAnalysis
    // with its record per chart.
    FplOneChart = std::make_unique<TppJITPipeline>(u"plSavingsAnalysis_OneChart"_s, 1);
    // Relies on the solutions being numbered without gaps from 0 up to and including the high
    // value. The field names made here are taken apart again in OneChartField, so the two prefixes
    // must agree in both places.
    for (int i = 0; i <= RetireSavingsSolutionHigh; ++i)
    {
        const QString& key = SavingsSolutionTexts(static_cast<TRetireSavingsSolution>(i)).ReportKey;
        FplOneChart->DefineField(u"Title_"_s + key, dtString, 100);
        FplOneChart->DefineField(u"Descrip_"_s + key, dtString, 1000);
    }
    FplOneChart->OnGetFieldValue = [this](const QString& aName) { return OneChartField(aName); };

    FplBars = std::make_unique<TSavingsBarsPipeline>([this] {
        const TRetirementScenario* chart = CurrentChart();
        return chart ? chart->Scenarios().Count() : 0;
    });
    FplBars->DefineField(u"RecIdx"_s, dtInteger);
    FplBars->DefineField(u"ScenarioNo"_s, dtInteger);
    FplBars->DefineField(u"Label"_s, dtString, 100);
    FplBars->DefineField(u"MonthlySavings"_s, dtDouble);
    FplBars->OnGetFieldValue = [this](const QString& aName) { return BarField(aName); };
    // Without this link the bars would not follow the charts; CurrentChart reads the position of
    // this same master.
    FplBars->SetMasterDataPipeline(FplSavingsAnalysis.get());

    // The list shares plain pointers; the pipelines themselves still belong to this object's
    // members.
    FPipelineList = std::make_shared<std::vector<TppDataPipeline*>>(
        std::vector<TppDataPipeline*>{FplSavingsAnalysis.get(), FplCurrent.get(), FplOneChart.get(), FplBars.get()});

    // The focused solution's paragraph prints with each person of the gap
    // report.
    if (FGACalcs)
    {
        SetClientSpouseMaster(FGACalcs->Pipeline(u"plGapClientSpouse"_s));
        FGACalcs->AddPipelines(FPipelineList);
    }
}

TdmDBCalcSavingsAnalysis::~TdmDBCalcSavingsAnalysis() = default;

// Built without the gap calculations, the current description has no master until this is called.
void TdmDBCalcSavingsAnalysis::SetClientSpouseMaster(TppDataPipeline* aMaster)
{
    FplCurrent->SetMasterDataPipeline(aMaster);
}

void TdmDBCalcSavingsAnalysis::BeforePrint()
{
    FplSavingsAnalysis->SetRecordCount(FPrintingOptions.Count());
    // The record index doubles as the index of the person, so a second description needs two
    // records even if the first is empty. Record 0 then prints an empty text.
    FplCurrent->SetRecordCount(!FCurrDescrip[1].isEmpty() ? 2 : !FCurrDescrip[0].isEmpty() ? 1 : 0);
    // Starts from the fixed text each time, so the sentence for couples is not added twice when
    // the report is printed again.
    FPageHeader = HeaderText;
    if (FRetireCalcs && FRetireCalcs->HasSpouse())
        FPageHeader += u" Additional savings occurs until the first retirement."_s;
}

// PageHeader and RecIdx are answered before the index is checked, so they work even when there is
// no chart to print. Other fields need a chart and give an empty value without one, as does an
// unknown name. Names are compared without regard to case.
QVariant TdmDBCalcSavingsAnalysis::SavingsAnalysisField(const QString& aFieldName)
{
    const int idx = FplSavingsAnalysis->RecordIndex();
    auto is = [&](const char16_t* aName) { return aFieldName.compare(QString::fromUtf16(aName), Qt::CaseInsensitive) == 0; };
    if (is(u"PageHeader"))
        return FPageHeader;
    if (is(u"RecIdx"))
        return idx;
    if (idx < 0 || idx >= FPrintingOptions.Count())
        return QVariant();
    const TRetirementScenario& chart = *FPrintingOptions.Items(idx);
    if (is(u"CS_ID"))
        return int(chart.CS);
    if (is(u"ClientSpouseName"))
    {
        QString name = OnGetFirstName ? OnGetFirstName(chart.CS) : QString();
        if (name.isEmpty())
            name = chart.CS == csSpouse ? u"the Spouse"_s : u"the Client"_s;
        return name;
    }
    if (is(u"Scenario"))
        return int(chart.Scenario);
    if (is(u"Title"))
        return chart.Title;
    if (is(u"Description"))
        return ReplaceReportVariableTags(chart.Descrip, [this](const QString& aName) {
            // Tags are replaced on reading, so the text prints with the values of that moment. A
            // handler, when set, answers alone: a name it does not know is not looked up in the
            // report variables afterwards.
            if (OnGetReportVariable)
                return OnGetReportVariable(aName);
            const TPELXReportVariable* variable = GetReportVariables().FindByName(aName);
            return variable ? variable->Value() : QVariant();
        });
    if (is(u"IsLastGroup"))
        return FPrintingOptions.Count() == 0 || chart.CS == FPrintingOptions.Items(FPrintingOptions.Count() - 1)->CS;
    if (is(u"ChartHeight"))
        return FChartHeight;
    return QVariant();
}

QVariant TdmDBCalcSavingsAnalysis::CurrentField(const QString& aFieldName)
{
    const int idx = FplCurrent->RecordIndex();
    if (aFieldName.compare(u"CS_ID"_s, Qt::CaseInsensitive) == 0)
        return idx;
    if (aFieldName.compare(u"Description"_s, Qt::CaseInsensitive) == 0)
        return idx >= 0 && idx <= 1 ? FCurrDescrip[static_cast<std::size_t>(idx)] : u"Error in accessing data"_s;
    return QVariant();
}

// The prefix picks title or description and the rest of the name is the key of a solution. An
// unknown key, or a solution not among the charts to print, gives an empty string and so a blank
// place in the report.
QVariant TdmDBCalcSavingsAnalysis::OneChartField(const QString& aFieldName)
{
    for (const QString& prefix : {u"Title_"_s, u"Descrip_"_s})
    {
        if (!aFieldName.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        const QString key = aFieldName.mid(prefix.size());
        TRetireSavingsSolution solution;
        if (key.isEmpty() || !SavingsSolutionFromReportKey(key, solution))
            return QString();
        const TRetirementScenario* chart = FPrintingOptions.GetScenarios(solution);
        if (!chart)
            return QString();
        return prefix == u"Title_"_s ? chart->Title : chart->Descrip;
    }
    return QVariant();
}

// Used both for the number of bars and for their fields, so the two agree on the chart. Null when
// the master stands on no record.
const TRetirementScenario* TdmDBCalcSavingsAnalysis::CurrentChart() const
{
    const int idx = FplSavingsAnalysis->RecordIndex();
    return idx >= 0 && idx < FPrintingOptions.Count() ? FPrintingOptions.Items(idx) : nullptr;
}

QVariant TdmDBCalcSavingsAnalysis::BarField(const QString& aFieldName)
{
    auto is = [&](const char16_t* aName) {
        return aFieldName.compare(QString::fromUtf16(aName), Qt::CaseInsensitive) == 0;
    };
    // The index of the chart, not of the bar: it equals the RecIdx of the master record the bar
    // belongs to.
    if (is(u"RecIdx"))
        return FplSavingsAnalysis->RecordIndex();
    const TRetirementScenario* chart = CurrentChart();
    const int idx = FplBars->RecordIndex();
    // The bar's own index is checked against the current chart, as it may be out of range for a
    // chart with fewer bars.
    if (!chart || idx < 0 || idx >= chart->Scenarios().Count())
        return QVariant();
    const TSavingsScenario& bar = *chart->Scenarios().Items(idx);
    if (is(u"ScenarioNo"))
        return bar.ScenarioNo;
    if (is(u"Label"))
        return SavingsScenarioLabel(bar.Descrip);
    if (is(u"MonthlySavings"))
        return bar.MonthlySavings;
    return QVariant();
}
