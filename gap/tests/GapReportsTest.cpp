// The gap reports of the shipped catalogue printed for a married household
// (the client with a defined-benefit plan of three options, the spouse with
// a defined-contribution plan) through the gap report data module and the
// main data module's pipelines, read back from the PDF; and every field a
// gap template names, checked against the pipelines that serve it. The
// savings solutions' module is made over the gap module as the Retirement
// Solutions page makes it, so its pipelines come with the gap module's.
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "gap/GAdmCalcs.h"
#include "gap/PensionMonthlyValuesPrintDM.h"
#include "gap/SavingsAnalysisPrint.h"
#include "gap/SavingsSolutions.h"

#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "engine/driver/RetireCalcs.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/NeedsRegistration.h"
#include "plans/RetirePerson.h"
#include "plans/accounts/DBAccount.h"
#include "plans/accounts/DBActOptions.h"
#include "plans/accounts/DCAccount.h"
#include "GapReportTestSupport.h"
#include "TemplateFieldsTestSupport.h"
#include "plans/model/PensionPlan.h"
#include "reports/ReportsDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// The gap reports the catalogue lists: its rows of report type "PENSION".
std::vector<TReportsSourceRow> GapCatalogueRows()
{
    // The rows keep the order ReadReportsSource gives them, and the catalogue test compares their
    // ids in that order. The type is compared without regard to case, so a row typed "Pension"
    // counts as well.
    std::vector<TReportsSourceRow> result;
    for (const TReportsSourceRow& row : ReadReportsSource(ShippedReportsFolder()))
        if (row.TypeOfReport.compare(u"PENSION"_s, Qt::CaseInsensitive) == 0)
            result.push_back(row);
    return result;
}

// Makes the household, its calculation and the three data modules anew for each test. FSavings and
// FMonthlyValues are made over FModule, and all of them work on FCalcs, so creation runs from
// FCalcs outwards and release runs the other way.
class GapReports : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        // The base goes first because FMaster and FClientID, used below, come from it.
        CatalogueReportTest::SetUp();
        // Both registrations run before TRetireCalcs is made, so the persons and need models it
        // works with are of the registered classes.
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FMaster->LoadFile(FClientID);
        FCalcs = std::make_unique<TRetireCalcs>(false);
        GapDBHousehold(*FCalcs);
        // The spouse's plan name is looked for in the printed client data, both alone and inside
        // the account values heading, so it must stay the same here and there.
        GapGivePlan(*FCalcs, FCalcs->Spouse(), pptDC, u"County 457 Plan"_s);
        // The gap module must exist before the next two, which take a pointer to it and add their
        // pipelines to what it lists.
        FModule = std::make_unique<TdmDBCalcs>(*FCalcs, FMaster.get());
        FSavings = std::make_unique<TdmDBCalcSavingsAnalysis>(FModule.get(), FCalcs.get());
        FMonthlyValues = std::make_unique<TdmPensionMonthlyValuesPrint>(FModule.get());
        // Preparation comes last, once the household is complete, and before a test renders or
        // reads a pipeline. A fixture that changes the case afterwards, as
        // GapSavingsSolutionReports does, has to bring its own module up to date.
        FModule->PreparePrint();
    }

    void TearDown() override
    {
        // Release runs against the order of SetUp. The two dependent modules go while FModule
        // still lives, because the savings module takes its pipelines off FModule's list when it
        // is destroyed; FCalcs goes after the modules that refer to it.
        FMonthlyValues.reset();
        FSavings.reset();
        FModule.reset();
        FCalcs.reset();
        CatalogueReportTest::TearDown();
    }

    // Renders with whatever pipelines the gap module lists at that moment, including those of the
    // modules made over it, and returns text ready for searching. Tests that also need the names
    // of the drawn graphics call the base's Render directly.
    QString Render(int aReportID)
    {
        QStringList faults;
        const QString text =
            CatalogueReportTest::Render(aReportID, FModule->Pipelines(), u"gap"_s, nullptr, nullptr, nullptr, &faults);
        // A non-fatal check, so the text is still returned and the caller's own checks can show
        // what did print when the render reports faults.
        EXPECT_EQ(faults, QStringList()) << aReportID;
        return Text(text);
    }

    // pdftotext gives the font's ligatures as such.
    static QString Text(const QString& aPdfText)
    {
        // After the ligatures, simplified() turns each run of spaces and line breaks into one
        // space, so a phrase wrapped in the PDF is still found. Expected strings that may hold
        // such runs must be simplified in the same way before the search.
        return QString(aPdfText).replace(u"\uFB01"_s, u"fi"_s).replace(u"\uFB02"_s, u"fl"_s).simplified();
    }

    // Reads one field of the record counted from zero: 0 stays on the first record, 1 steps once.
    // In plGapClientSpouse these are the client and the spouse. The call moves the pipeline's
    // position and leaves it on that record.
    QVariant Value(const char* aPipeline, int aRecord, const char* aField)
    {
        // The name must be one the module lists, since Pipeline answers null for a name it doesn't
        // know.
        TppDataPipeline* p = FModule->Pipeline(QString::fromLatin1(aPipeline));
        p->First();
        for (int i = 0; i < aRecord; ++i)
            p->Next();
        return p->GetFieldValue(QString::fromLatin1(aField));
    }

    // Formats without cents, for example "$80,000" for 80000. Callers round engine amounts first
    // where the report prints whole dollars.
    static QString Dollars(double aValue) { return FormatCurrencyText(aValue, 0); }

    // Holds today at June 15, 2026 for the life of the fixture, so the ages and dates in the
    // reports don't depend on the day the tests run. As a member it is in place before SetUp makes
    // the calculation.
    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> FCalcs;
    std::unique_ptr<TdmDBCalcs> FModule;
    std::unique_ptr<TdmDBCalcSavingsAnalysis> FSavings;
    // The monthly values reports' module, made over the gap module as the
    // Retirement Years page's grid makes it.
    std::unique_ptr<TdmPensionMonthlyValuesPrint> FMonthlyValues;
};

// The page's printed charts for the household, made as the page makes them
// while printing: the chart, its paragraph and every bar of the solution.
class GapSavingsSolutionReports : public GapReports
{
protected:
    // An income goal the plans leave short, so that every bar has savings
    // to show.
    void SetUp() override
    {
        // The base has already prepared the gap module for the household's former need. The new
        // goal reaches the savings reports through FCalcs, which PrintCharts reads when it builds
        // the bars.
        GapReports::SetUp();
        TRetireSavingValues& values = FCalcs->RetireValues();
        values.IncomeModels().SetIncomeMethod(ritnmDollar);
        TRetireIncomeDollarModel* need = DollarModelOf(values.IncomeModels());
        need->SetFirstRetireIncome(Currency(9000));
        need->SetBothRetiredIncome(Currency(11000));
        need->SetSurvivorIncome(Currency(8000));
        // Invalidate follows the last change of the goal and precedes Calculate, so that the
        // savings checked below are worked out from the new amounts.
        FCalcs->Invalidate();
        FCalcs->Calculate();
        // A fatal failure in SetUp makes GoogleTest skip the test body but still run TearDown, so
        // no report is judged on a household without a gap.
        ASSERT_GT(values.RetireSavingsNeeded(), Currency());
    }

    // Adds one printing entry for each pair, in the order given, and lets the chart builder fill
    // it with bars through the callback. The entries add up in FSavings, so a second call in the
    // same test would append to the first call's charts.
    void PrintCharts(const std::vector<std::pair<TClientSpouse, TRetireSavingsSolution>>& aCharts)
    {
        TSavingsSolutionChart builder(*FCalcs, false);
        // The callback captures this pointer by reference and adds each bar to the entry it points
        // to at that moment. It is null until the first Add, so it must be set before Build runs.
        TRetirementScenario* printing = nullptr;
        builder.OnBarAdded = [&](const TSavingsSolutionBar& aBar) {
            printing->Scenarios().Add(aBar.MarkText, aBar.Savings, 0);
        };
        for (const auto& [cs, solution] : aCharts)
        {
            TRetirePersonBase& person = *FCalcs->Persons(cs);
            // The paragraph is made in two steps: the solution's description is filled in for this
            // person, then the savings frequency wording is replaced for monthly savings. The
            // finished text is kept in the entry as Descrip, which the tests look for in the PDF.
            const QString text = ProcessSolutionDescription(SavingsSolutionTexts(solution).Description, *FCalcs, person,
                                                            true, prtGapAnalysis, FMaster.get());
            printing = FSavings->PrintingOptions().Add(
                cs, solution, ReplaceSavingsFreq(text, true, true, asfMonthly, person.PayPerYear(), true, cs),
                SavingsSolutionTexts(solution).Title);
            // Build runs after the entry has been added, because it is during this call that the
            // bars arrive through OnBarAdded.
            builder.Build(solution, cs, true);
            // A plain filled picture is enough here, because the tests read the report's text and
            // the names of its graphics, not what the picture shows.
            QImage picture(600, 200, QImage::Format_RGB32);
            picture.fill(Qt::darkGreen);
            printing->Picture = picture;
        }
        // InitPrint runs once when all entries are complete, then BeforePrint. A test that changes
        // the module's texts afterwards calls BeforePrint again before it renders.
        FSavings->InitPrint();
        FSavings->BeforePrint();
    }

    // The case's own monthly savings for a person, to the cent.
    QString CaseSavings(TClientSpouse aCS)
    {
        // Formatted with two decimals like the figures of the bars, so the two can be compared as
        // text.
        return FormatCurrencyText(FCalcs->RetireValues().CalcMonthlySavingsNeeded(aCS, rtsmNoTaxes, -1, 0).ToDouble(),
                                  2);
    }
};

TEST_F(GapReports, TheCatalogueListsTheGapReports)
{
    std::vector<int> ids;
    for (const TReportsSourceRow& row : GapCatalogueRows())
        ids.push_back(row.ReportID);
    // The list is exact in both content and order, so a gap report added to the catalogue, removed
    // or moved must be changed here too.
    EXPECT_EQ(ids, (std::vector<int>{1175, 1178, 1182, 1327, 1362, 1363, 1364, 1365, 1467}));
    // A listed row isn't enough: each id must also load as a report that isn't empty. The revision
    // date is an output of the call and isn't checked.
    for (int id : ids)
    {
        TDateTime revised = 0;
        EXPECT_FALSE(FCatalogue->LoadDBReport(id, revised).isEmpty()) << id;
    }
}

TEST_F(GapReports, EveryFieldAGapTemplateNamesIsServed)
{
    std::vector<TppDataPipeline*> pipelines = FModule->Pipelines();
    // The templates name fields of both the gap module and the main data module, so the two lists
    // are joined. The joining is done on a local vector, which leaves the gap module's own list as
    // it was.
    const std::vector<TppDataPipeline*> master = FMaster->Reports().Pipelines();
    pipelines.insert(pipelines.end(), master.begin(), master.end());
    const std::vector<TReportsSourceRow> rows = GapCatalogueRows();
    // Without this an empty catalogue would pass, since the loop would have nothing to check.
    ASSERT_FALSE(rows.empty());
    for (const TReportsSourceRow& row : rows)
    {
        SCOPED_TRACE(row.ReportID);
        // A set holds each pair of pipeline and field once, however many times the template uses
        // it.
        std::set<std::pair<QString, QString>> fields;
        CollectTemplateFields(QJsonDocument::fromJson(row.TheReport).object(), fields);
        // Guards against a template that can't be read: invalid JSON gives an empty object, no
        // fields are collected, and the loop below would pass without checking anything.
        EXPECT_GT(fields.size(), 3u);
        for (const auto& [pipelineName, field] : fields)
        {
            // A missing pipeline ends the whole test, since there is nothing to ask for the field.
            // A missing field, where IndexOfField answers below zero, is reported and the loop
            // goes on.
            TppDataPipeline* pipeline = FindPipeline(pipelines, pipelineName);
            ASSERT_NE(pipeline, nullptr) << pipelineName.toStdString();
            EXPECT_GE(pipeline->IndexOfField(field), 0) << pipelineName.toStdString() << "." << field.toStdString();
        }
    }
}

TEST_F(GapReports, TheClientDataPrintsThePersonsTheirLinesAndTheDefinedContributionSummary)
{
    const QString text = Render(1175);
    // Names and the age are taken from the pipeline, so they follow the household, while the dates
    // of birth are written out and so also check the date format.
    for (const QString& expected :
         {u"Retirement Gap: Client Data"_s, Value("plGapClientSpouse", 0, "Name").toString(),
          Value("plGapClientSpouse", 1, "Name").toString(), u"Lakeside County Retirement"_s, u"County 457 Plan"_s,
          Value("plGapClientSpouse", 0, "CurrAge").toString(), u"Page 1"_s, u"Date of Birth 5/31/1966"_s,
          u"Date of Birth 5/31/1968"_s, u"Estimated \"County 457 Plan\" Account Values"_s,
          u"Balance at Retirement"_s, u"Additional Monthly Savings Needed Starting in 12 Months"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Every line of the client data prints its prompt once.
    const TGAClientReportRecords& lines = FModule->PrintData().PersonInfo();
    // A list that came out nearly empty would make the loop below prove little, so a real number
    // of lines is required first.
    ASSERT_GT(lines.Count(), 20);
    // Lines without a prompt are skipped, because every text contains the empty string and the
    // check would say nothing about them.
    for (int i = 0; i < lines.Count(); ++i)
        if (!lines[i]->Prompt().isEmpty())
            EXPECT_TRUE(text.contains(lines[i]->Prompt().simplified())) << lines[i]->Prompt().toStdString();
}

TEST_F(GapReports, TheIncomeByYearPrintsEveryPeriodsNeedAndShortfall)
{
    const QString text = Render(1178);
    TRetireValuesTimePeriods& periods = FCalcs->RetireValues().MonthlyAvgs();
    // At least three periods, so that the first and the last one checked below are different rows
    // with others between them.
    ASSERT_GT(periods.Count(), 2);
    EXPECT_TRUE(text.contains(u"Income by Year"_s)) << text.toStdString();
    for (int i : {0, periods.Count() - 1})
    {
        // The year and its need are searched as one phrase, which ties the amount to its row. A
        // period of 2030 with a need of 6000.40, for example, is looked for as "2030 $6,000".
        const QString year = QString::number(periods.Items(i)->Year());
        const QString need = Dollars(std::round(periods.Items(i)->TotalNeed().ToDouble()));
        EXPECT_TRUE(text.contains(year + u' ' + need)) << year.toStdString() << " " << need.toStdString() << "\n"
                                                       << text.toStdString();
    }
}

TEST_F(GapReports, TheDefinedBenefitOptionsPrintTheOptionsAndTheirValuesAtLaterAges)
{
    const QString text = Render(1182);
    const TDBOptionToPrintList& options = FModule->PrintData().DBOptions();
    // Fatal, because the options are read by index below.
    ASSERT_EQ(options.Count(), 3);
    // The first option is recognised by its value while both live, the other two by their lifetime
    // costs. The amounts come from the print data, so the check is that the report shows what the
    // module worked out.
    for (const QString& expected :
         {u"Retirement Gap: Defined Benefit Options"_s, u"Single Life"_s, u"Joint and 50% Survivor"_s,
          u"Joint and 100% Survivor"_s, u"N/A"_s, Dollars(std::round(options[0]->BothValue)),
          Dollars(options[1]->LifetimeCost), Dollars(options[2]->LifetimeCost), u"5/2027"_s, u"5/2036"_s,
          Dollars(80000)})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(GapReports, TheSavingsNeededPrintsTheCaseTotals)
{
    const QString text = Render(1327);
    TRetireSavingValues& values = FCalcs->RetireValues();
    // The balance comes straight from the engine and is rounded here, while the other two are the
    // texts the pipeline serves, so both the calculation and the way to the page are covered.
    for (const QString& expected :
         {u"Savings Needed"_s, u"Savings balance at retirement"_s,
          Dollars(std::round(values.RetireBalance().ToDouble())),
          Value("plGapConfig", 0, "AddMonthlySavingsOneYear").toString(),
          Value("plGapConfig", 0, "RetireInflation").toString()})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
}

TEST_F(GapReports, TheNotesAndDisclosurePrintTheDisclaimerWithTheDefinedBenefitSentence)
{
    const QString text = Render(1362);
    for (const QString& expected :
         {u"Plan Notes"_s, u"Rates of return are hypothetical"_s, u"all available income options."_s,
          u"Calculated values from defined benefit plans are estimates only."_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The first 30 characters are enough to recognise a notation. The cut comes before
    // simplified(), which then drops a space left at its end; the other way round such a space
    // could remain.
    for (int i = 0; i < int(FModule->Notations().size()); ++i)
        EXPECT_TRUE(text.contains(FModule->Notations()[i].left(30).simplified()))
            << FModule->Notations()[i].toStdString();
}

TEST_F(GapSavingsSolutionReports, TheModuleOverTheGapModuleListsItsPipelinesWithTheGapModulesAsLongAsItLives)
{
    // Four of the names belong to the savings module and the last to the gap module, which must go
    // on serving its own.
    for (const char* name : {"plSavingsAnalysis", "plGASavingsAnalysisCurrent", "plSavingsAnalysis_OneChart",
                             "plSavingsAnalysisBars", "plGapClientSpouse"})
        EXPECT_NE(FModule->Pipeline(QString::fromLatin1(name)), nullptr) << name;
    // This count also includes the monthly values module's pipelines, so the checks below compare
    // differences and not a fixed total.
    const std::size_t withSavings = FModule->Pipelines().size();
    FSavings.reset();
    EXPECT_EQ(FModule->Pipeline(u"plSavingsAnalysis"_s), nullptr);
    EXPECT_EQ(FModule->Pipelines().size(), withSavings - 4);
    // A module made again lists its own, once.
    FSavings = std::make_unique<TdmDBCalcSavingsAnalysis>(FModule.get(), FCalcs.get());
    // An equal count shows that the first module's pipelines were really taken off, and that the
    // new ones were not added twice.
    EXPECT_EQ(FModule->Pipelines().size(), withSavings);
    // Compared by address: the name must lead to the new module's own pipeline, not to one left
    // from the module destroyed above.
    EXPECT_EQ(FModule->Pipeline(u"plSavingsAnalysisBars"_s), FSavings->Pipelines().back());
}

TEST_F(GapSavingsSolutionReports, TheAllChartsReportPrintsEveryChartWithEachBarsSavingsToTheCent)
{
    // Charts for both persons, so that the comparison with the case's own savings below is made
    // for the client and for the spouse.
    PrintCharts({{csClient, cvRetireAge},
                 {csClient, cvInflation},
                 {csClient, cvAddSavingsPreRetireROR},
                 {csSpouse, cvRetireAge},
                 {csSpouse, cvLifeExpect}});
    QStringList graphics;
    QStringList faults;
    const QString text =
        Text(CatalogueReportTest::Render(1363, FModule->Pipelines(), u"gap"_s, &graphics, nullptr, nullptr, &faults));
    EXPECT_EQ(faults, QStringList());
    EXPECT_EQ(graphics, QStringList()) << "the charts come as pictures from the pipeline";
    EXPECT_TRUE(text.contains(u"Retirement Gap: Savings Solutions"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Additional savings occurs until the first retirement."_s)) << text.toStdString();
    // Gathers over all charts whether some bar has savings above zero. If every figure were $0.00,
    // the matches of label and figure would say little.
    bool someSavings = false;
    const TRetirementScenarios& charts = FSavings->PrintingOptions();
    for (int c = 0; c < charts.Count(); ++c)
    {
        const TRetirementScenario& chart = *charts.Items(c);
        SCOPED_TRACE(chart.Title.toStdString());
        EXPECT_TRUE(text.contains(chart.Title)) << text.toStdString();
        // The paragraph is recognised by its first 60 characters, simplified like the page's text.
        EXPECT_TRUE(text.contains(chart.Descrip.left(60).simplified())) << chart.Descrip.toStdString();
        ASSERT_GE(chart.Scenarios().Count(), 3);
        bool current = false;
        for (int b = 0; b < chart.Scenarios().Count(); ++b)
        {
            const TSavingsScenario& bar = *chart.Scenarios().Items(b);
            const QString label = SavingsScenarioLabel(bar.Descrip);
            const QString figure = FormatCurrencyText(bar.MonthlySavings, 2);
            someSavings = someSavings || bar.MonthlySavings > 0;
            // Label and figure must stand side by side, which ties each amount to its own bar.
            // Savings of 412.5, for instance, are looked for as "$412.50" right after the label.
            EXPECT_TRUE(text.contains(label + u' ' + figure)) << label.toStdString() << " " << figure.toStdString();
            // The bar of the case as it stands prints the case's own savings.
            if (label.contains(u"Current"_s))
            {
                current = true;
                // The chart's person decides whose savings are expected, since the client and the
                // spouse can need different amounts.
                EXPECT_EQ(figure, CaseSavings(chart.CS)) << label.toStdString();
            }
        }
        EXPECT_TRUE(current) << "every chart here has a bar of the case as it stands";
    }
    EXPECT_TRUE(someSavings) << "the household must have a gap to close";
}

TEST_F(GapSavingsSolutionReports, TheOneChartReportDrawsTheSolutionsByTheirKeysWithTheirTextsAndThePersonsParagraphs)
{
    // Every solution once: the client's, and the spouse's retirement
    // account rates.
    std::vector<std::pair<TClientSpouse, TRetireSavingsSolution>> charts;
    // RetireSavingsSolutionHigh is itself a solution, so the loop includes it.
    for (int i = 0; i <= RetireSavingsSolutionHigh; ++i)
    {
        const auto solution = static_cast<TRetireSavingsSolution>(i);
        // The two account rate solutions go to the spouse, because the fixture gives the
        // defined-contribution plan to the spouse and a defined-benefit plan to the client.
        charts.emplace_back(solution == cvDCAccumROR || solution == cvDCPayoutROR ? csSpouse : csClient, solution);
    }
    PrintCharts(charts);
    // The paragraphs are set after PrintCharts, whose own BeforePrint has already run, hence the
    // second BeforePrint below and before the render.
    FSavings->CurrDescrip(csClient) = u"The client's focused solution paragraph."_s;
    FSavings->CurrDescrip(csSpouse) = u"The spouse's focused solution paragraph."_s;
    FSavings->BeforePrint();
    QStringList graphics;
    QStringList faults;
    const QString text =
        Text(CatalogueReportTest::Render(1365, FModule->Pipelines(), u"gap"_s, &graphics, nullptr, nullptr, &faults));
    EXPECT_EQ(faults, QStringList());
    // The report draws one graphic under the plain name and then one for each solution, named by
    // its key. The lists are compared whole, so a missing, additional or reordered graphic fails.
    QStringList expected{u"Gap_SavingsAnalysis"_s};
    for (int i = 0; i <= RetireSavingsSolutionHigh; ++i)
        expected << u"Gap_SavingsAnalysis_"_s + SavingsSolutionTexts(static_cast<TRetireSavingsSolution>(i)).ReportKey;
    EXPECT_EQ(graphics, expected);
    for (const QString& line : {u"Retirement Gap: Savings Solution"_s, u"The client's focused solution paragraph."_s,
                                u"The spouse's focused solution paragraph."_s})
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    // Each solution's title and paragraph, in the order of the keys.
    qsizetype at = 0;
    for (int i = 0; i < FSavings->PrintingOptions().Count(); ++i)
    {
        const TRetirementScenario& chart = *FSavings->PrintingOptions().Items(i);
        SCOPED_TRACE(chart.Title.toStdString());
        // Each search starts at the last title found, so titles out of order are noticed. A title
        // that isn't found gives -1, which is below the start and fails the check.
        const qsizetype title = text.indexOf(chart.Title, at);
        EXPECT_GE(title, at) << text.toStdString();
        EXPECT_TRUE(text.indexOf(chart.Descrip.left(60).simplified(), title) > title) << chart.Descrip.toStdString();
        // Taking the larger value keeps the start in place after a title was missing, so one
        // failure doesn't send the later searches back to the beginning.
        at = std::max(at, title);
    }
}

}   // namespace
