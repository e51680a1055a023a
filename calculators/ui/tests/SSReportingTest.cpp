// The Social Security report data: the reported scenarios and their
// claiming steps, the data rows and the earnings history with its marks,
// the glossary, the report texts and limits, the pictures the pages draw,
// and the grids only when their reports print. A small couple with
// hand-checked figures: no cost-of-living growth, today 1 January 2026.
#include "calculators/SSReporting.h"

#include "PrintPipelineTestSupport.h"
#include "calculators/SSReportTexts.h"
#include "calculators/tests/SSReportTestCouple.h"
#include "calculators/ui/SSBasePage.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/tests/MachineSettingsFixture.h"
#include "socialsecurity/SSSettings.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A page that draws the scenario picture in red and counts its calls.
class TTestPicturePage : public TfrmBaseSS
{
public:
    using TfrmBaseSS::TfrmBaseSS;
    int Calls = 0;
    int LastIndex = -2;
    int Scenarios = -1;
    bool GetGraphic(const QString& aImageName, QRect aRect, const TSSScenarios& aScenarios, int aIndex,
                    QImage& aGraphic) override
    {
        if (aImageName != QString::fromLatin1(SSScenarioImageName))
            return false;
        ++Calls;
        LastIndex = aIndex;
        Scenarios = aScenarios.Count();
        QPainter painter(&aGraphic);
        painter.fillRect(aRect, Qt::red);
        return true;
    }
};

class SSReportingTest : public MachineSettingsTest, public TSSReportCouple
{
protected:
    void SetUp() override
    {
        MachineSettingsTest::SetUp();
        FreshSSReportSettings();
    }

    void TearDown() override
    {
        Reports.reset();
        Pages.Clear();
        Calcs.reset();
        FreeConfig();
        MachineSettingsTest::TearDown();
    }

    static TSetupSocialSecurity* Config()
    {
        return GetConfigAs<TSetupSocialSecurity>(QString::fromLatin1(SocialSecuritySettingsKey));
    }

    TdmSSReporting& Module()
    {
        if (!Reports)
            Reports = std::make_unique<TdmSSReporting>(nullptr, &Data, Calcs.get(), SSPagePictures(&Pages));
        return *Reports;
    }

    // Prepares and prints with reports 1400/1401 selected as given.
    void Print(bool a1400 = false, bool a1401 = false)
    {
        Module().PreparePrint();
        Module().BeforePrint(nullptr, [&](const QVariant& aID, TPELXReportInfo& aInfo) {
            aInfo.Found = true;
            aInfo.Selected = (aID.toInt() == 1400 && a1400) || (aID.toInt() == 1401 && a1401);
            aInfo.PrintableWidth = aInfo.Selected ? 7.5 : -1;
        });
    }

    TppDataPipeline& Pipeline(const QString& aName) { return PipelineNamed(Module().Pipelines(), aName); }

    QStringList Prompts() const
    {
        QStringList prompts;
        for (const auto& row : Reports->ReportData())
            prompts << row->Prompt();
        return prompts;
    }
    const TTwoDataColumnItem* Row(const QString& aPrompt) const
    {
        for (const auto& row : Reports->ReportData())
            if (row->Prompt() == aPrompt)
                return row;
        return nullptr;
    }

    TBaseSSForms Pages;
    std::unique_ptr<TdmSSReporting> Reports;
};

TEST_F(SSReportingTest, WithoutScenariosThereAreNoScenarioRecords)
{
    Print(true, true);
    EXPECT_EQ(Pipeline(u"plSSScenarios"_s).RecordCount(), 0);
    EXPECT_EQ(Pipeline(u"plSSScenarioSteps"_s).RecordCount(), 0);
    EXPECT_EQ(Pipeline(u"plSSIncomeGridRows"_s).RecordCount(), 0);
}

TEST_F(SSReportingTest, ScenariosAreDescribedWithTheirStepsUnderThem)
{
    Save(u"Both early"_s, {new TSSAction(ssaFile, EncodeDate(2030, 1, 1), 1500, 0)},
         {new TSSAction(ssaFile, EncodeDate(2029, 3, 1), 600, 0),
          new TSSAction(ssaSpousal, EncodeDate(2030, 1, 1), 400, 0)});
    Save(u"Notes only"_s, {new TSSAction(ssaFile, EncodeDate(2031, 1, 1), 1800, 0)},
         {new TSSAction(ssaNote, EncodeDate(2032, 1, 1), 0, 0)});
    Print();
    TppDataPipeline& scenarios = Pipeline(u"plSSScenarios"_s);
    EXPECT_EQ(PipelineColumn(scenarios, u"Name"_s), (QStringList{u"Both early"_s, u"Notes only"_s}));
    const QStringList descrips = PipelineColumn(scenarios, u"Descrip"_s);
    ASSERT_EQ(descrips.size(), 2);
    // Hers: 42 payments of $1,500 (January 2030 to June 2033); his 120 of
    // $600 (March 2029 to February 2039) and, from January 2030, 110 of the
    // spousal $400 (a spousal action is the excess over the own PIA, paid
    // beside the own benefit). Ages as claiming counts them.
    EXPECT_EQ(descrips[0], u"The client's Social Security income starts at age 66 and 7 months (January, 2030) for a "
                           "total distribution of $63,000.  The spouse's income starts at age 65 and 1 month (March, "
                           "2029) with a total distribution of $116,000."_s);

    struct
    {
        int Scenario;
        QStringList Persons;
        QStringList Numbers;
        QStringList OnlyOne;
    } const cases[] = {
        // Bob has two steps, Ann one.
        {0, {u"Ann"_s, u"Bob"_s, u"Bob"_s}, {u"1"_s, u"1"_s, u"2"_s}, {u"true"_s, u"false"_s, u"false"_s}},
        // A note without text is no step: Bob has none.
        {1, {u"Ann"_s}, {u"1"_s}, {u"true"_s}},
    };
    TppDataPipeline& steps = Pipeline(u"plSSScenarioSteps"_s);
    scenarios.First();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Scenario);
        EXPECT_EQ(PipelineColumn(steps, u"Person"_s), c.Persons);
        EXPECT_EQ(PipelineColumn(steps, u"Number"_s), c.Numbers);
        EXPECT_EQ(PipelineColumn(steps, u"OnlyOneIngroup"_s), c.OnlyOne);
        EXPECT_EQ(PipelineColumn(steps, u"ScenarioID"_s), QStringList(c.Persons.size(), QString::number(c.Scenario)));
        scenarios.Next();
    }
    // The spouse of "Notes only" claims nothing: only the client's part.
    EXPECT_EQ(descrips[1], u"The client's Social Security income starts at age 67 and 7 months (January, 2031) for a "
                           "total distribution of $54,000."_s);
    steps.First();
    EXPECT_TRUE(steps.GetFieldValue(u"descrip"_s).toString().startsWith(u"At 66 and 7 months (Jan 2030) file"_s));
}

TEST_F(SSReportingTest, TheHighestIncomeScenarioComesFirst)
{
    Data.SetIncludeSpouse(false);
    Data.SetCalcAnalysis(sscaNone);
    Data.CalcPersons();
    Calcs->Calculate();
    ASSERT_TRUE(Calcs->GeneratedScenarios().HighestIncome());
    Save(u"Mine"_s, {new TSSAction(ssaFile, EncodeDate(2027, 1, 1), 1400, 0)}, {});
    struct
    {
        bool Always;
        QStringList Names;
        QString FirstTag;
    } const cases[] = {
        {false, {u"Mine"_s}, u"Mine"_s},
        {true, {u"Highest Total Cash Flow Scenario"_s, u"Mine"_s}, u"Highest Lifetime Income"_s},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Always);
        Config()->SetAlwaysReportHighIncome(c.Always);
        Reports.reset();
        Print();
        EXPECT_EQ(PipelineColumn(Pipeline(u"plSSScenarios"_s), u"Name"_s), c.Names);
        EXPECT_EQ(Module().Scenarios().Items(0)->TagName(), c.FirstTag);
    }
    EXPECT_EQ(Module().Scenarios().Items(0)->ID(), 1);
    // The generated scenario itself keeps its name.
    EXPECT_NE(Calcs->GeneratedScenarios().HighestIncome()->TagName(), u"Highest Lifetime Income"_s);
}

TEST_F(SSReportingTest, GlossaryEndsWithItsFooter)
{
    Print();
    TppDataPipeline& defs = Pipeline(u"plSSDefs"_s);
    ASSERT_EQ(defs.RecordCount(), 29);
    const QStringList words = PipelineColumn(defs, u"WordAbbr"_s);
    EXPECT_EQ(words[0], u"Average Indexed Monthly Earnings (AIME)"_s);
    EXPECT_EQ(words[2], u"Base Years"_s);
    EXPECT_EQ(PipelineColumn(defs, u"Def"_s)[14], u"See Full Retirement Age."_s);
    EXPECT_EQ(PipelineColumn(defs, u"IsFooter"_s), QStringList(28, u"false"_s) << u"true"_s);
    for (const QString& field : {u"Word"_s, u"Abbr"_s, u"WordAbbr"_s})
        EXPECT_EQ(PipelineColumn(defs, field)[28], QString()) << field.toStdString();
    const QString footer = PipelineColumn(defs, u"Def"_s)[28];
    EXPECT_TRUE(footer.startsWith(u"Definitions are from the Social Security Administration website."_s));
    EXPECT_TRUE(footer.endsWith(u"website at www.ssa.gov."_s));
}

TEST_F(SSReportingTest, EarningsAreListedDownTheColumnsWithTheirMarks)
{
    TSSPerson& ann = Data.Client();
    ann.SetBenefitMethod(ssbmHistoricalIncome);
    ann.SetSubjectToWEP(true);
    ann.SetWEPYears(25);
    // 2010 to 2016: seven years in two rows (2010/2012/2014/2016 down the
    // first row's columns 1-4, 2011/2013/2015 in the second).
    const struct
    {
        int Year;
        int Amount;
    } years[] = {{2010, 5000},  {2011, 200000}, {2012, 60000}, {2013, 60000},
                 {2014, 60000}, {2015, 60000},  {2016, 60000}};
    for (const auto& y : years)
        ann.Earnings().Add(y.Year, Currency(y.Amount));
    Data.CalcPersons();
    Print();

    const TSSHistoricalIncomeRows& rows = Module().HistoricalIncomeRows();
    ASSERT_EQ(rows.Count(), 2);
    struct
    {
        int Row;
        int Column;
        int Year;
        double Earnings;
        TSSHistoricalIncomeNote Note;
    } const cells[] = {
        {0, 1, 2010, 5000, sshinLowEarnings},      // below 2010's substantial earnings
        {1, 1, 2011, 200000, sshinHighEarnings},   // above the taxable maximum, though subject to WEP
        {0, 2, 2012, 60000, sshinNone},          {0, 4, 2016, 60000, sshinNone},
        {1, 3, 2015, 60000, sshinNone},          {1, 4, -1, -1, sshinNone},   // past the last year: empty
    };
    for (const auto& c : cells)
    {
        SCOPED_TRACE(c.Year);
        EXPECT_EQ(rows[c.Row]->GetYear(c.Column), c.Year);
        EXPECT_DOUBLE_EQ(rows[c.Row]->GetEarnings(c.Column), c.Earnings);
        EXPECT_EQ(rows[c.Row]->GetFootnote(c.Column), c.Note);
    }
    // The rows hang under the "Social Security Method" row of her block.
    const TTwoDataColumnItem& parent = *Module().ReportData()[rows[0]->ParentRecID];
    EXPECT_EQ(parent.Prompt(), u"Social Security Method"_s);
    EXPECT_EQ(parent.Value1(), u"Historical Income"_s);
    EXPECT_EQ(Module().HistoricalIncomeNotes().size(), 3);
    EXPECT_TRUE(Module().HistoricalIncomeNotes()[2].startsWith(u"\u2020 Income is above the Maximum Earnings."_s));

    // Through the pipelines: the detail of its data row, an empty column
    // null.
    TppDataPipeline& data = Pipeline(u"plSSSData"_s);
    TppDataPipeline& history = Pipeline(u"plSSHistoricalIncome"_s);
    for (data.First(); !data.Eof() && data.GetFieldValue(u"RecID"_s).toInt() != rows[0]->ParentRecID; data.Next())
        ;
    ASSERT_FALSE(data.Eof());
    EXPECT_EQ(PipelineColumn(history, u"Footnote1"_s), (QStringList{u"*"_s, u"\u2020"_s}));
    EXPECT_EQ(PipelineColumn(history, u"Year4"_s), (QStringList{u"2016"_s, QString()}));
    history.First();
    history.Next();
    EXPECT_FALSE(history.GetFieldValue(u"Earnings4"_s).isValid());
    data.Next();
    EXPECT_EQ(history.RecordCount(), 0);
}

TEST_F(SSReportingTest, WithoutHistoricalIncomeThereAreNoIncomeNotes)
{
    Print();
    EXPECT_TRUE(Module().HistoricalIncomeNotes().isEmpty());
    EXPECT_EQ(Module().HistoricalIncomeRows().Count(), 0);
    EXPECT_EQ(PipelineColumn(Pipeline(u"plSSPersonData"_s), u"IncomeFootnotes"_s), (QStringList{QString(), QString()}));
    // One combined block for both, with the projected benefits.
    const TTwoDataColumnItem* projected = Row(u"Projected Benefit at FRA"_s);
    ASSERT_TRUE(projected);
    EXPECT_EQ(projected->Value1(), u"$2,000"_s);
    EXPECT_EQ(projected->Value2(), u"$600"_s);
    EXPECT_EQ(Prompts().count(u"Social Security Method"_s), 1);
}

// The earnings test's exempt amounts the report quotes are those of the
// year of the calculation, from the shipped table (SSA, "Exempt amounts
// under the earnings test", ssa.gov/oact/cola/rtea.html): 2025 $23,400 and
// $62,160, 2026 $24,480 and $65,160. A year beyond the table quotes its last
// year, never a projected figure.
TEST_F(SSReportingTest, LimitsAreThoseOfTheYearOfTheCalculation)
{
    struct TCase
    {
        TDateTime Today;
        int Year;
        double Lo, Hi;
        const char* LoText;
        const char* HiText;
    };
    const TCase cases[] = {
        {EncodeDate(2025, 3, 1), 2025, 23400, 62160, "for 2025, the annual limit is $23,400",
         "(For 2025, the annual limit is $62,160)"},
        {EncodeDate(2026, 1, 1), 2026, 24480, 65160, "for 2026, the annual limit is $24,480",
         "(For 2026, the annual limit is $65,160)"},
        {EncodeDate(2031, 7, 1), 2026, 24480, 65160, "for 2026, the annual limit is $24,480",
         "(For 2026, the annual limit is $65,160)"},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(c.Year);
        Clock.Set(c.Today);
        Reports.reset();
        Print();
        TppDataPipeline& config = Pipeline(u"plSSConfig"_s);
        config.First();
        EXPECT_EQ(config.GetFieldValue(u"SSIncomeLimitYear"_s).toInt(), c.Year);
        EXPECT_DOUBLE_EQ(config.GetFieldValue(u"SSIncomeLimit"_s).toDouble(), c.Lo);
        EXPECT_DOUBLE_EQ(config.GetFieldValue(u"SSPreFRAIncomeLimit"_s).toDouble(), c.Hi);
        const QString taxation = config.GetFieldValue(u"SSTaxation"_s).toString();
        EXPECT_TRUE(taxation.contains(QString::fromUtf8(c.LoText))) << taxation.toStdString();
        EXPECT_TRUE(taxation.contains(QString::fromUtf8(c.HiText)));
        EXPECT_FALSE(taxation.contains(u"%SS"_s));
        EXPECT_EQ(config.GetFieldValue(u"ReportTitle"_s).toString(), u"Social Security"_s);
    }
}

TEST_F(SSReportingTest, StrategyTextNamesBothFullRetirementAges)
{
    Config()->SetCalcAnalysis(sscaTimeValueMoney);
    Config()->SetRetireCOLA(2.5);
    Print();
    const QString text = Module().UnderstandingSS();
    EXPECT_TRUE(text.contains(u"(FRA, age Ann's FRA is 67y; Bob's FRA is 67y)"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"With a 2.5% cost of living adjustment"_s));
    EXPECT_TRUE(text.contains(u"This analysis uses Highest Present Value to estimate"_s));
    EXPECT_FALSE(text.contains(u"%HEADING_"_s));
    TppDataPipeline& config = Pipeline(u"plSSConfig"_s);
    config.First();
    EXPECT_TRUE(config.GetFieldValue(u"IncludeROR"_s).toBool());
    EXPECT_DOUBLE_EQ(config.GetFieldValue(u"ROR"_s).toDouble(), 2.5);
}

TEST_F(SSReportingTest, PersonDataAnswersOnlyThePersonsIncluded)
{
    struct
    {
        bool Spouse;
        QStringList Names;
    } const cases[] = {{true, {u"Ann"_s, u"Bob"_s}}, {false, {u"Ann"_s}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Spouse);
        Data.SetIncludeSpouse(c.Spouse);
        Print();
        TppDataPipeline& persons = Pipeline(u"plSSPersonData"_s);
        EXPECT_EQ(PipelineColumn(persons, u"Name"_s), c.Names);
        EXPECT_EQ(PipelineColumn(persons, u"FRABenefit"_s).first(), u"2000"_s);
        persons.First();
        for (int i = 0; i < persons.RecordCount(); ++i)
            persons.Next();
        EXPECT_FALSE(persons.GetFieldValue(u"Name"_s).isValid());
    }
}

TEST_F(SSReportingTest, DataRowsOfTheCouple)
{
    Print();
    const QStringList prompts = Prompts();
    const QStringList expected{u"Data"_s,
                               QString(),   // the note's text is its prompt
                               u"Configuration"_s,
                               u"COLA Method"_s,
                               u"COLA Value"_s,
                               u"Include Spouse in Illustration"_s,
                               QString(),   // the names
                               u"Date of Birth"_s,
                               u"Life Expectancy Age"_s,
                               u"Social Security Method"_s,
                               u"Projected Benefit at FRA"_s,
                               u"Calculations"_s};
    ASSERT_GE(prompts.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        if (!expected[i].isEmpty())
            EXPECT_EQ(prompts[i], expected[i]) << i;
    EXPECT_EQ(Row(u"COLA Method"_s)->Value1(), u"No Inflation"_s);
    EXPECT_EQ(Row(u"Include Spouse in Illustration"_s)->Value1(), u"Yes"_s);
    EXPECT_EQ(Row(u"Date of Birth"_s)->Value2(), DateToStr(EncodeDate(1964, 2, 10)));
    EXPECT_EQ(Row(u"Life Expectancy Age"_s)->Value1(), u"70 Years"_s);
    EXPECT_EQ(Row(u"At FRA"_s)->Value1(), u"$2,000"_s);
    EXPECT_EQ(Row(u"At FRA"_s)->Value2(), u"$600"_s);
    EXPECT_EQ(Row(u"Rate of Return"_s), nullptr);
}

TEST_F(SSReportingTest, DataRowsFollowTheAnalysisAndTheSurvivorBenefit)
{
    struct
    {
        TSSCompareIncomeMethod Analysis;
        bool Widow;
        QString RateOfReturn;   // empty: no row
        QString SurvivorNote;   // empty: none
    } const cases[] = {
        {sscaNone, false, QString(), QString()},
        {sscaLumpSumInvestment, true, u"5.125%"_s,
         u"The client is eligible for a survivor benefit. The deceased spouse had a FRA Income of $1,800."_s},
        {sscaTimeValueMoney, false, u"5.125%"_s, QString()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Analysis);
        Data.SetCalcAnalysis(c.Analysis);
        Data.SetRetireROR(5.125);
        Data.Client().SetHasWidowBenes(c.Widow);
        Data.Client().SetPredeceasedPIA(Currency(1800));
        Print();
        const TTwoDataColumnItem* rate = Row(u"Rate of Return"_s);
        EXPECT_EQ(rate ? rate->Value1() : QString(), c.RateOfReturn);
        const TTwoDataColumnItem* note = Row(c.SurvivorNote);
        EXPECT_EQ(note != nullptr && !c.SurvivorNote.isEmpty(), !c.SurvivorNote.isEmpty());
        if (note && !c.SurvivorNote.isEmpty())
            EXPECT_EQ(note->RecType(), prtNote);
    }
}

TEST_F(SSReportingTest, GridsOnlyWhenTheirReportsPrint)
{
    SaveBothEarly();
    const QStringList grids{u"plSSIncomeGridRows"_s,       u"plSSIncomeGridColumns"_s, u"plSSIncomeGridHeaders"_s,
                            u"plSSIncomeGridSubHeaders"_s, u"plSSIncomeGridFooters"_s, u"plSSAccumGridRows"_s,
                            u"plSSAccumGridHeaders"_s,     u"plSSAccumGridColumns"_s};
    struct
    {
        bool Income;
        bool Accum;
        bool Rows;
    } const cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Income << c.Accum);
        Print(c.Income, c.Accum);
        for (const QString& name : grids)
            EXPECT_EQ(Pipeline(name).RecordCount() > 0, c.Rows) << name.toStdString();
    }
    // The printable width of the report is the grid's.
    EXPECT_EQ(Module().IncomeGridData().ColumnWidthsCommaText.split(u',').last(), u"7.5"_s);
}

TEST_F(SSReportingTest, PicturesComeFromThePagesOnceAPrintRun)
{
    Save(u"Both early"_s, {new TSSAction(ssaFile, EncodeDate(2030, 1, 1), 1500, 0)}, {});
    auto* page = new TTestPicturePage(nullptr, &Data, nullptr);
    Pages.Add(page);
    Print();
    TppDataPipeline& scenarios = Pipeline(u"plSSScenarios"_s);
    scenarios.First();
    const QImage first = scenarios.GetFieldAsPicture(u"IncomeChart"_s);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(page->LastIndex, 0);
    EXPECT_EQ(page->Scenarios, 1);
    scenarios.GetFieldAsPicture(u"IncomeChart"_s);
    EXPECT_EQ(page->Calls, 1);
    // No page draws the compare pictures; an unknown field has none.
    TppDataPipeline& calcs = Pipeline(u"plSSCalcs"_s);
    calcs.First();
    EXPECT_TRUE(calcs.GetFieldAsPicture(u"CompareIncomesChart"_s).isNull());
    EXPECT_TRUE(scenarios.GetFieldAsPicture(u"Name"_s).isNull());
    // A new print run draws again.
    Print();
    scenarios.First();
    scenarios.GetFieldAsPicture(u"IncomeChart"_s);
    EXPECT_EQ(page->Calls, 2);
}

}   // namespace
