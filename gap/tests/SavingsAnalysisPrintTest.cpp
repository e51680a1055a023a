// The printed savings solutions: the chart and bar lists, the report
// variables in a paragraph, and the three pipelines the templates read
// (their fields, record counts and the person groups).
#include "gap/SavingsAnalysisPrint.h"

#include "core/types/Clock.h"
#include "core/types/DateTime.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/RetirePerson.h"
#include "platform/report/ReportPipeline.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// Bars belong to charts but can also be reached by one index that runs through the charts in the
// order they were added. Here that is three bars, none and one, so the valid indexes are 0 to 3.
TEST(SavingsAnalysisPrintTest, ChartsKeepTheirBarsInARunningOrder)
{
    TRetirementScenarios charts;
    // The returned pointer is used after more charts have been added, so adding a chart must not
    // move the existing ones.
    TRetirementScenario* age = charts.Add(csClient, cvRetireAge, u"ages"_s, u"Retirement Ages"_s);
    charts.Add(csClient, cvInflation, u"inflation"_s, u"Inflation"_s);
    TRetirementScenario* spouseAge = charts.Add(csSpouse, cvRetireAge, u"spouse ages"_s, u"Retirement Ages"_s);
    for (double v : {100.0, 90.0, 80.0})
        age->Scenarios().Add(u"bar"_s, v, 0);
    spouseAge->Scenarios().Add(u"s1"_s, 5, 0);
    // Bar numbers start at 1 while the item index starts at 0. The bar also takes over the kind of
    // its chart, as the next line checks.
    EXPECT_EQ(age->Scenarios().Items(2)->ScenarioNo, 3);
    EXPECT_EQ(age->Scenarios().Items(2)->Scenario, cvRetireAge);
    EXPECT_EQ(charts.GetScenarios(cvRetireAge), age) << "the first chart of the solution";
    EXPECT_EQ(charts.GetScenarios(cvLifeExpect), nullptr);
    EXPECT_EQ(charts.ScenarioCount(), 4);
    EXPECT_DOUBLE_EQ(charts.GetScanrioByIdx(2)->MonthlySavings, 80.0);
    // Index 3 steps over the inflation chart, which has no bars, and lands on the spouse's first
    // bar.
    EXPECT_EQ(charts.GetScanrioByIdx(3)->Descrip, u"s1"_s);
    EXPECT_EQ(charts.GetScanrioByIdx(4), nullptr);
    EXPECT_EQ(charts.GetScanrioByIdx(-1), nullptr);
}

// A closed tag is replaced by its variable's text at each occurrence, and an unknown name becomes
// N/A. A tag without its closing mark stays in the text as it was written.
TEST(SavingsAnalysisPrintTest, ReportVariablesInAParagraph)
{
    const std::map<QString, QVariant> vars{{u"Rate"_s, u"6%"_s}, {u"Age"_s, 65}};
    auto lookup = [&](const QString& aName) {
        auto it = vars.find(aName);
        // An invalid QVariant is how the lookup reports an unknown name. The fixture's handler
        // below does the same.
        return it == vars.end() ? QVariant() : it->second;
    };
    struct Case
    {
        QString Text;
        QString Expected;
    };
    for (const Case& c : std::vector<Case>{
             {u"At <!Rate!> until <!Age!>, <!Rate!> again"_s, u"At 6% until 65, 6% again"_s},
             {u"Unknown <!Nope!> here"_s, u"Unknown N/A here"_s},
             {u"Open <!Rate!> and <!Age"_s, u"Open 6% and <!Age"_s},
             {u"none"_s, u"none"_s},
         })
        EXPECT_EQ(ReplaceReportVariableTags(c.Text, lookup), c.Expected) << c.Text.toStdString();
}

// The data module holds a plain pointer to the calculations, so FDM must stay declared after
// FCalcs. Members are destroyed in reverse order, which removes the module before the object it
// points to.
class SavingsAnalysisPipelinesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterNeedModelClasses();
        FCalcs = std::make_unique<TRetireCalcs>(false, &FKind);
        FDM = std::make_unique<TdmDBCalcSavingsAnalysis>(nullptr, FCalcs.get());
        FDM->OnGetReportVariable = [](const QString& aName) {
            return aName == u"Need"_s ? QVariant(u"$1,000"_s) : QVariant();
        };
    }

    // Field aField of every record of aPipeline.
    static QVariantList Column(TppJITPipeline& aPipeline, const QString& aField)
    {
        QVariantList values;
        // This moves the pipeline's own cursor and leaves it at the end, so a caller must not
        // count on the earlier position. Calling First each time lets several columns be read one
        // after another.
        for (aPipeline.First(); !aPipeline.Eof(); aPipeline.Next())
            values << aPipeline.GetFieldValue(aField);
        return values;
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    TRetirePersonKind FKind;
    std::unique_ptr<TRetireCalcs> FCalcs;
    std::unique_ptr<TdmDBCalcSavingsAnalysis> FDM;
};

// Without a spouse there is just the client's group, so both records carry IsLastGroup. No
// first-name handler is set, which is why the generic name is expected.
TEST_F(SavingsAnalysisPipelinesTest, AClientOnlyPrintIsOneGroup)
{
    FDM->PrintingOptions().Add(csClient, cvRetireAge, u"Needs <!Need!> more"_s, u"Retirement Ages"_s);
    FDM->PrintingOptions().Add(csClient, cvInflation, u"Inflation text"_s, u"Inflation"_s);
    FDM->InitPrint();
    FDM->BeforePrint();
    TppJITPipeline& pl = FDM->plSavingsAnalysis();
    EXPECT_EQ(pl.RecordCount(), 2);
    EXPECT_EQ(Column(pl, u"IsLastGroup"_s), (QVariantList{true, true}));
    EXPECT_EQ(Column(pl, u"Title"_s), (QVariantList{u"Retirement Ages"_s, u"Inflation"_s}));
    // The tag in the first description is filled through OnGetReportVariable, while the
    // description without a tag passes through as it is.
    EXPECT_EQ(Column(pl, u"description"_s), (QVariantList{u"Needs $1,000 more"_s, u"Inflation text"_s}));
    EXPECT_EQ(Column(pl, u"Scenario"_s), (QVariantList{int(cvRetireAge), int(cvInflation)}));
    EXPECT_EQ(Column(pl, u"ClientSpouseName"_s), (QVariantList{u"the Client"_s, u"the Client"_s}));
    EXPECT_EQ(Column(pl, u"RecIdx"_s), (QVariantList{0, 1}));
    EXPECT_EQ(Column(pl, u"ChartHeight"_s).value(0).toFloat(), 2.0F);
    // An unknown field name answers with a null value instead of failing.
    EXPECT_TRUE(Column(pl, u"NoSuchField"_s).value(0).isNull());
    const QString header = Column(pl, u"PageHeader"_s).value(0).toString();
    EXPECT_TRUE(header.startsWith(u"Retirement planning is important."_s));
    // The sentence about the first retirement belongs to a couple's header. The next test expects
    // it once there is a spouse.
    EXPECT_FALSE(header.contains(u"first retirement"_s));
}

TEST_F(SavingsAnalysisPipelinesTest, TheSpousesChartsCloseTheLastGroup)
{
    FCalcs->SetHasSpouse(true);
    // The empty name for the spouse makes the record fall back to the generic one, while the
    // client's real name is used.
    FDM->OnGetFirstName = [](TClientSpouse aCS) { return aCS == csClient ? u"Ann"_s : QString(); };
    FDM->PrintingOptions().Add(csClient, cvRetireAge, u"a"_s, u"Retirement Ages"_s);
    FDM->PrintingOptions().Add(csSpouse, cvRetireAge, u"b"_s, u"Retirement Ages"_s);
    FDM->PrintingOptions().Add(csSpouse, cvLifeExpect, u"c"_s, u"Life Expectancies"_s);
    FDM->BeforePrint();
    TppJITPipeline& pl = FDM->plSavingsAnalysis();
    // The flag marks every record of the last person's group, not just the final record: the
    // client's chart has false and both spouse charts have true.
    EXPECT_EQ(Column(pl, u"IsLastGroup"_s), (QVariantList{false, true, true}));
    EXPECT_EQ(Column(pl, u"CS_ID"_s), (QVariantList{0, 1, 1}));
    EXPECT_EQ(Column(pl, u"ClientSpouseName"_s), (QVariantList{u"Ann"_s, u"the Spouse"_s, u"the Spouse"_s}));
    EXPECT_TRUE(Column(pl, u"PageHeader"_s)
                    .value(0)
                    .toString()
                    .endsWith(u"changed. Additional savings occurs until the first retirement."_s));
}

// The count runs up to the last person with a description. A spouse's text alone therefore gives
// two records, the first one blank, because the client's record comes first.
TEST_F(SavingsAnalysisPipelinesTest, TheCurrentDescriptionsCountThePersonsThatHaveOne)
{
    struct Case
    {
        QString Client;
        QString Spouse;
        int Records;
    };
    for (const Case& c : std::vector<Case>{{QString(), QString(), 0}, {u"c"_s, QString(), 1}, {u"c"_s, u"s"_s, 2},
                                           {QString(), u"s"_s, 2}})
    {
        // Both descriptions are overwritten in each round, since the cases share one data module.
        FDM->CurrDescrip(csClient) = c.Client;
        FDM->CurrDescrip(csSpouse) = c.Spouse;
        FDM->BeforePrint();
        TppJITPipeline& pl = FDM->plGASavingsAnalysisCurrent();
        EXPECT_EQ(pl.RecordCount(), c.Records);
        const QVariantList both{c.Client, c.Spouse};
        // Taking the leading part of the pair covers all the counts: for the spouse alone it
        // expects an empty string followed by the spouse's text.
        EXPECT_EQ(Column(pl, u"Description"_s), both.mid(0, c.Records));
    }
    TppDataPipeline* master = &FDM->plSavingsAnalysis();
    FDM->SetClientSpouseMaster(master);
    EXPECT_EQ(FDM->plGASavingsAnalysisCurrent().MasterDataPipeline(), master);
}

// A field name joins a prefix and the key of a chart kind, and is matched without regard to case.
// If two charts share a kind, the first one added answers. A kind that was not printed, or a
// missing or unknown key, gives empty text.
TEST_F(SavingsAnalysisPipelinesTest, TheOneChartFieldsAnswerThePrintedChartOfTheirKey)
{
    // The pipeline is fetched before any chart exists, yet the later reads must see the charts
    // added below.
    TppJITPipeline& pl = FDM->plSavingsAnalysis_OneChart();
    EXPECT_EQ(pl.FieldCount(), 20);
    EXPECT_GE(pl.IndexOfField(u"Descrip_AddSavignsAccumROR"_s), 0);
    FDM->PrintingOptions().Add(csClient, cvInflation, u"first"_s, u"Inflation"_s);
    FDM->PrintingOptions().Add(csSpouse, cvInflation, u"second"_s, u"Inflation 2"_s);
    pl.First();
    struct Case
    {
        QString Field;
        QString Expected;
    };
    for (const Case& c : std::vector<Case>{{u"Title_Inflation"_s, u"Inflation"_s},
                                           {u"descrip_inflation"_s, u"first"_s},
                                           {u"Title_RetireAge"_s, QString()},
                                           {u"Title_"_s, QString()},
                                           {u"Title_Unknown"_s, QString()}})
        EXPECT_EQ(pl.GetFieldValue(c.Field).toString(), c.Expected) << c.Field.toStdString();
}

// The bars are a detail pipeline: their records change with the chart on which the master's cursor
// stands. The second chart has no bars, to show that nothing carries over from the first.
TEST_F(SavingsAnalysisPipelinesTest, TheBarsFollowTheChartTheirMasterStandsOn)
{
    TRetirementScenario* ages = FDM->PrintingOptions().Add(csClient, cvRetireAge, u"a"_s, u"Retirement Ages"_s);
    FDM->PrintingOptions().Add(csClient, cvLifeExpect, u"b"_s, u"Life Expectancies"_s);
    TRetirementScenario* spouse = FDM->PrintingOptions().Add(csSpouse, cvRetireAge, u"c"_s, u"Retirement Ages"_s);
    ages->Scenarios().Add(u"61y\r<b>$236,192</b>"_s, 236192.44, 0);
    // For the label, the bold amount is dropped and the remaining line breaks become spaces,
    // giving "62y (Current)". A text that is nothing but the amount, as on the spouse's bar,
    // leaves an empty label.
    ages->Scenarios().Add(u"62y\r(Current)\r<b>$112,104</b>"_s, 112104.4, 0);
    spouse->Scenarios().Add(u"<b>$0</b>"_s, 0, 0);
    FDM->BeforePrint();
    TppJITPipeline& charts = FDM->plSavingsAnalysis();
    TppJITPipeline& bars = FDM->plSavingsAnalysisBars();
    EXPECT_EQ(bars.MasterDataPipeline(), &charts);
    struct Case
    {
        QVariantList Labels;
        QVariantList Savings;
    };
    // One entry for each chart, in printing order. The savings keep their cents, although the
    // texts show whole dollars.
    const std::vector<Case> expected{
        {{u"61y"_s, u"62y (Current)"_s}, {236192.44, 112104.4}}, {{}, {}}, {{u""_s}, {0.0}}};
    int chart = 0;
    for (charts.First(); !charts.Eof(); charts.Next(), ++chart)
    {
        SCOPED_TRACE(chart);
        // Reading a column rewinds and walks the bars alone, so the charts' cursor stays where
        // this loop put it.
        EXPECT_EQ(Column(bars, u"Label"_s), expected[static_cast<std::size_t>(chart)].Labels);
        EXPECT_EQ(Column(bars, u"MonthlySavings"_s), expected[static_cast<std::size_t>(chart)].Savings);
        // The chart without bars has no first value, so the default makes the comparison hold
        // there. For the others, the first bar must carry the index of its chart.
        EXPECT_EQ(Column(bars, u"RecIdx"_s).value(0, chart), chart);
    }
    // This proves that the loop visited all three charts. A pipeline without records would
    // otherwise pass unnoticed.
    EXPECT_EQ(chart, 3);
    // Past the last chart there are no bars.
    EXPECT_EQ(bars.RecordCount(), 0);
    // Moving to the first record of an empty set must be harmless, and reading a field there gives
    // null.
    bars.First();
    EXPECT_TRUE(bars.GetFieldValue(u"MonthlySavings"_s).isNull());
}

}   // namespace
