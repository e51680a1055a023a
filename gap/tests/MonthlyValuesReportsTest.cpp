// The monthly values window's two reports of the shipped catalogue, the
// wide grid and the summary, printed for the engine tests' household (Ann
// and Ben, twelve accounts) through the report data module made over the
// gap report module, as the window makes it, and read back from the PDF;
// every field the two templates name checked against the pipelines that
// serve them; and the households the reports must survive: no retirement
// years, thirty accounts, no need.
#include "TemplateFieldsTestSupport.h"
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "gap/GAdmCalcs.h"
#include "gap/PensionMonthlyValuesPrintDM.h"
#include "gap/PensionMonthlyValuesReportColumns.h"

#include "core/types/SysUtils.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetirePersonBase.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/driver/tests/HouseholdFixture.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "reports/PrintRAPassThrough.h"
#include "reports/ReportsDatabase.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <set>

using namespace Qt::StringLiterals;

namespace {

// Prints the two monthly values reports for a household and looks in the PDF's text for what the
// same column objects return. Prepare fills the shared FDM with columns over the annual periods
// and lays them out, Render prints one report through FGap's pipelines, and RowText and
// NamePrinted work out the text to look for. A test that changes the household must call
// Calcs().Invalidate() and then Prepare before it renders, or the printed figures and the expected
// ones would not come from the changed projection.
class MonthlyValuesReports : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        // The base goes first because FGap is built over its FMaster. After that each object is
        // built over the one before it: FGap over the household's calculation, FDM over FGap.
        CatalogueReportTest::SetUp();
        FHome = std::make_unique<THouseholdFixture>();
        FGap = std::make_unique<TdmDBCalcs>(FHome->Calcs(), FMaster.get());
        FDM = std::make_unique<TdmPensionMonthlyValuesPrint>(FGap.get());
        // The list of shortened names is reached through a global function and so outlives a test.
        // It is emptied here and again in TearDown, so that names shortened in one test cannot
        // turn up in the legend of the next.
        GetNamedTruncatedNamesList().Clear();
        // The template functions, as the program enters them at start-up.
        static bool registered = false;
        // SetUp runs for each test while the function table is global, so the static flag lets the
        // registration happen once in a test run.
        if (!registered)
        {
            RegisterPassThroughFunctions(GetReportFunctions());
            registered = true;
        }
    }

    void TearDown() override
    {
        GetNamedTruncatedNamesList().Clear();
        // Taken down in the reverse order of SetUp: FDM was given FGap's pointer and FGap the
        // household's calculation, so neither may be left holding a destroyed object.
        FDM.reset();
        FGap.reset();
        FHome.reset();
        CatalogueReportTest::TearDown();
    }

    // Hands out the calculation's own list by reference, so the expected figures and the columns
    // read the same periods.
    TRetireValuesTimePeriods& Years() { return FHome->Values().AnnualValues(); }

    // The detail report's width as the window works it out: the template's
    // printable width less the table's margin.
    double DetailWidth()
    {
        TDateTime revised = 0;
        TppReport report;
        // The template is loaded here for its page measurements; nothing is printed from this
        // report object.
        LoadReportTemplate(FCatalogue->LoadDBReport(1364, revised), report, u"1364"_s);
        return report.PrintableWidth() - 0.4375;
    }

    // The household's need is a dollar model: one need column.
    static TMonthlyValuesReportOptions HouseholdOptions()
    {
        TMonthlyValuesReportOptions options;
        options.NeedInOneColumn = true;
        return options;
    }

    // Both reports' columns for the annual totals, prepared.
    void Prepare(const TMonthlyValuesReportOptions& aOptions = HouseholdOptions())
    {
        TRetireValuesTimePeriods& years = Years();
        // Reset comes before the first column is added, because a test may fill the same module a
        // second time and the old columns must not stand beside the new ones.
        FDM->Reset();
        FDM->SetClientFirstName(FHome->Ann().FirstName());
        FDM->SetSpouseFirstName(FHome->Ben().FirstName());
        FDM->SetReportTitle(MonthlyValuesReportTitle(u"Annual"_s, false));
        FDM->SetSummaryReportTitle(MonthlyValuesReportTitle(u"Annual"_s, true));
        // The grid's and the summary's columns are both added from one list with one set of
        // options, so a single Prepare serves the rendering of 1364 and of 1467.
        AddMonthlyValuesDetailColumns(*FDM, FHome->Calcs(), years, aOptions);
        AddMonthlyValuesSummaryColumns(*FDM, FHome->Calcs(), years, aOptions);
        // Comes after the columns are in place, and takes the row count from the very list those
        // columns read, so that records and columns agree.
        FDM->PreparePrint(years.Count(), true, true, DetailWidth());
    }

    // Hides the base's Render of the same name, which is why the call inside is qualified. It adds
    // the gap pipelines and turns each fault reported during printing into a test failure, so the
    // tests need no check of their own.
    QString Render(int aReportID, int* aPages = nullptr)
    {
        QStringList faults;
        const QString text =
            CatalogueReportTest::Render(aReportID, FGap->Pipelines(), u"monthly"_s, nullptr, aPages, nullptr, &faults);
        EXPECT_EQ(faults, QStringList()) << aReportID;
        // Each run of white space, line breaks included, becomes one space. Texts to be looked for
        // must therefore be joined with single spaces, as RowText does.
        return text.simplified();
    }

    // A header name printed whole, or shortened with the legend saying so.
    static bool NamePrinted(const QString& aText, const QString& aName)
    {
        if (aText.contains(aName))
            return true;
        // Matches legend entries of the form "short" is "full": the first capture is the shortened
        // header, the second the whole name.
        static const QRegularExpression legend(u"\"([^\"]*)\" is \"([^\"]*)\""_s);
        // The full name must equal the second capture exactly; a legend entry for a longer name
        // that merely begins the same way does not count.
        for (const auto& m : legend.globalMatch(aText))
            if (m.captured(2) == aName && aText.contains(m.captured(1)))
                return true;
        return false;
    }

    // The texts of row aRow's cells in page group aGroup, in print order,
    // without the empty ones (row descriptions first in the first group).
    QString RowText(int aGroup, int aRow) const
    {
        // Rebuilds a printed row from the prepared columns, so the expectation follows whatever
        // page grouping PreparePrint chose.
        QStringList cells;
        if (aGroup == 0)
            for (int c = 0; c < FDM->RecordDescripClms().Count(); ++c)
                cells << FDM->RecordDescripClms()[c]->GetValue(aRow);
        // The page groups share one flat column list, and PrevColumnCount is the offset of the
        // group's first column. With 8 columns before it and 7 of its own, a group covers indexes
        // 8 to 14.
        const TRetireActGroupRecordInfo& info = *FDM->ActGroupInfo()[aGroup];
        for (int c = info.PrevColumnCount; c < info.PrevColumnCount + info.ColumnCount; ++c)
            cells << FDM->AccountValueItems()[c]->GetValue(aRow);
        // A blank cell leaves nothing in the PDF's text. Joined as it is, it would give two spaces
        // in a row, which the simplified text cannot contain.
        cells.removeAll(QString());
        return cells.join(u' ');
    }

    // The three are declared in the order they depend on each other, so even without the resets in
    // TearDown they would be destroyed last to first.
    std::unique_ptr<THouseholdFixture> FHome;
    std::unique_ptr<TdmDBCalcs> FGap;
    std::unique_ptr<TdmPensionMonthlyValuesPrint> FDM;
};

// Reads the shipped source rows and checks the two report numbers the other tests rely on; rows of
// other reports are passed over.
TEST_F(MonthlyValuesReports, TheCatalogueListsBothReportsAsGapReportsOfTheRetirementYearsPage)
{
    for (const TReportsSourceRow& row : ReadReportsSource(ShippedReportsFolder()))
    {
        if (row.ReportID != 1364 && row.ReportID != 1467)
            continue;
        SCOPED_TRACE(row.ReportID);
        EXPECT_EQ(row.TypeOfReport.toStdString(), "PENSION");
        EXPECT_EQ(row.Category.toStdString(), "Retirement Gap");
        EXPECT_TRUE(row.Properties.contains(u"Gap_RetireYears"_s)) << row.Properties.join(u',').toStdString();
        EXPECT_TRUE(row.Properties.contains(u"RetireYearsGrid"_s));
        EXPECT_EQ(row.Orientation, row.ReportID == 1364 ? 1 : 0);
        TDateTime revised = 0;
        // Being listed is not enough: the number must also load a template that is not empty.
        EXPECT_FALSE(FCatalogue->LoadDBReport(row.ReportID, revised).isEmpty());
    }
}

// Gathers the pipeline and field names out of the template's JSON and looks each up in the live
// pipelines, so a renamed field is found without printing anything.
TEST_F(MonthlyValuesReports, EveryFieldTheTwoTemplatesNameIsServed)
{
    std::vector<TppDataPipeline*> pipelines = FGap->Pipelines();
    const std::vector<TppDataPipeline*> master = FMaster->Reports().Pipelines();
    // The gap module's pipelines come first and the master's are appended, since a template's
    // fields are looked up in both together.
    pipelines.insert(pipelines.end(), master.begin(), master.end());
    for (int id : {1364, 1467})
    {
        SCOPED_TRACE(id);
        TDateTime revised = 0;
        std::set<std::pair<QString, QString>> fields;
        std::set<QString> counted;
        // One pass fills two sets: pairs of pipeline and field, and the names of pipelines that
        // are counted without a field being named. Being sets, they hold a name used twice once.
        CollectTemplateFields(QJsonDocument::fromJson(FCatalogue->LoadDBReport(id, revised)).object(), fields,
                              &counted);
        // Text that does not parse gives an empty JSON object and so no fields, and the loop below
        // would then pass without checking anything.
        EXPECT_GT(fields.size(), 12u);
        for (const auto& [pipelineName, field] : fields)
        {
            TppDataPipeline* pipeline = FindPipeline(pipelines, pipelineName);
            // An ASSERT rather than an EXPECT, because the next line dereferences the pointer.
            ASSERT_NE(pipeline, nullptr) << pipelineName.toStdString();
            EXPECT_GE(pipeline->IndexOfField(field), 0) << pipelineName.toStdString() << "." << field.toStdString();
        }
        for (const QString& name : counted)
            EXPECT_NE(FindPipeline(pipelines, name), nullptr) << name.toStdString();
    }
}

// Compares the grid with the prepared columns, group by group, on four sampled rows.
TEST_F(MonthlyValuesReports, TheGridPrintsEveryAccountsNameAndEachYearsFiguresInItsPageGroup)
{
    Prepare();
    // With a single group the branch for later groups below would not be exercised.
    ASSERT_GE(FDM->ActGroupInfo().Count(), 2) << "the household's accounts need more than one page group";
    int pages = 0;
    const QString text = Render(1364, &pages);
    EXPECT_GT(pages, 1);
    for (const QString& expected :
         {u"Retirement Gap: Retirement Years-Grid"_s, u"Estimated Annual Retirement Needs and Incomes"_s, u"Savings"_s,
          u"Known Income"_s, u"Lump Sum"_s, u"Shortfall"_s, u"Balance"_s, u"Ann's &"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    for (const QString& name : FDM->ActNames())
        EXPECT_TRUE(NamePrinted(text, name)) << name.toStdString() << "\n" << text.toStdString();
    TRetireValuesTimePeriods& years = Years();
    // More than 20 rows also keeps the four sampled rows apart: 21 periods would give rows 0, 1,
    // 10 and 20.
    ASSERT_GT(years.Count(), 20);
    for (int g = 0; g < FDM->ActGroupInfo().Count(); ++g)
        for (int row : {0, 1, years.Count() / 2, years.Count() - 1})
        {
            // The later groups name each row by its date in the margin.
            QString cells = RowText(g, row);
            // RowText adds the row descriptions for group 0 alone, so for a later group the first
            // description column is put in front here, as the margin prints it.
            if (g > 0 && !cells.isEmpty())
                cells = FDM->RecordDescripClms()[0]->GetValue(row) + u' ' + cells;
            SCOPED_TRACE(std::to_string(g) + "/" + std::to_string(row));
            // A group whose cells are all blank for this row offers no text to look for, and an
            // empty string would be found in any text.
            if (!cells.isEmpty())
                EXPECT_TRUE(text.contains(cells)) << cells.toStdString() << "\n" << text.toStdString();
        }
    // Some money prints in every group, the households' figures to the dollar.
    EXPECT_TRUE(text.contains(RetireReportMoneyText(years.Items(0)->GetTotalNeed())));
}

// The summary is small enough to be checked on every row, where the grid test samples.
TEST_F(MonthlyValuesReports, TheSummaryPrintsEachYearsNeedIncomeAndShortfall)
{
    Prepare();
    const QString text = Render(1467);
    for (const QString& expected :
         {u"Retirement Gap: Retirement Years Summary"_s, u"Estimated Annual Retirement Need and Income"_s,
          u"Annual Income Values"_s, u"Needed"_s, u"Income"_s, u"Shortfall"_s, u"Ages"_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    TRetireValuesTimePeriods& years = Years();
    for (int row = 0; row < years.Count(); ++row)
    {
        QStringList cells;
        for (int c = 0; c < FDM->SummaryClms().Count(); ++c)
            cells << FDM->SummaryClms()[c]->GetValue(row);
        // Dropped for the same reason as in RowText: a blank cell leaves no gap in the simplified
        // text.
        cells.removeAll(QString());
        EXPECT_TRUE(text.contains(cells.join(u' '))) << cells.join(u' ').toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(MonthlyValuesReports, RetirementsAfterTheLifeExpectancyPrintWhatThePeriodsHoldAndNoPeriodsSaySo)
{
    // Both retire after their life expectancy: the projection keeps no
    // more than its retirement dates.
    for (TRetirePersonBase* person : {&FHome->Ann(), &FHome->Ben()})
    {
        // A life expectancy of 60 with retirement at 70 leaves no year in which either person is
        // both retired and within the expectancy.
        person->SetRetireLifeExpectAgeData(60);
        person->SetRetireAgeInt(70);
    }
    FHome->Calcs().Invalidate();
    Prepare();
    TRetireValuesTimePeriods& years = Years();
    EXPECT_LT(years.Count(), 5);
    for (int id : {1364, 1467})
    {
        int pages = 0;
        const QString text = Render(id, &pages);
        EXPECT_EQ(pages, 1) << id;
        // A handful of periods is still not the empty case, so the notice for an empty projection
        // must stay away.
        EXPECT_FALSE(text.contains(u"no retirement years"_s)) << id;
        for (int row = 0; row < years.Count(); ++row)
            EXPECT_TRUE(text.contains(QString::number(years.Items(row)->Year()))) << id << " " << row;
    }

    // A list without periods: both reports print their page and say why it
    // is empty.
    TRetireValuesTimePeriods none(rmtAnnualTotal, &FHome->Calcs().ActMgr(), nullptr);
    // The columns added by Prepare read the household's periods and have to go before those over
    // the empty list are added.
    FDM->Reset();
    AddMonthlyValuesDetailColumns(*FDM, FHome->Calcs(), none, TMonthlyValuesReportOptions());
    AddMonthlyValuesSummaryColumns(*FDM, FHome->Calcs(), none, TMonthlyValuesReportOptions());
    FDM->PreparePrint(none.Count(), true, true, DetailWidth());
    EXPECT_EQ(FDM->plPMVRecords().RecordCount(), 0);
    for (int id : {1364, 1467})
    {
        int pages = 0;
        const QString text = Render(id, &pages);
        // Even with no records a page must come out, since it carries the notice checked next.
        EXPECT_EQ(pages, 1) << id;
        EXPECT_TRUE(text.contains(u"The projection has no retirement years to show"_s)) << id << text.toStdString();
    }
}

// Fills the household up to thirty accounts, so that pages, captions and shortened names come
// under strain together.
TEST_F(MonthlyValuesReports, ThirtyAccountsPaginateWithANameAndACaptionOverEveryColumn)
{
    TKnownIncomeActs& incomes = FHome->Calcs().KnownIncomeActs();
    // Starts at the fixture's own count and stops at 21. Of its twelve accounts three are known
    // incomes, so i runs from 3 to 20 and adds 18, which gives the 30 expected below.
    for (int i = incomes.Count(); i < 21; ++i)
    {
        TKnownIncomeValues v;
        v.PayPerYear = 12;
        v.PayValue = Currency(100 + 10 * i);
        v.StartingMethod = kisOwnerRetire;
        v.EndingMethod = kieOwnersDeath;
        // Odd i goes to the spouse, even i to the client. The names differ only in their closing
        // number, No. 4 to No. 21, so shortening them must still keep them apart.
        incomes.AddAccount(v, i % 2 ? raoSpouse : raoClient, 100 + i, u"Annuity Payment No. %1"_s.arg(i + 1));
    }
    FHome->Calcs().Invalidate();
    Prepare();
    EXPECT_EQ(FHome->Calcs().SavingsActs().Count() + incomes.Count() + FHome->Calcs().LumpSumActs().Count(), 30);
    ASSERT_GE(FDM->ActGroupInfo().Count(), 4);
    // No column goes without its caption, no account without its name.
    const TReirtActGroupHeaderInfoList& line3 = FDM->GroupHeaderLine(3);
    for (int i = 0; i < line3.Count(); ++i)
        EXPECT_FALSE(line3[i]->Caption().isEmpty()) << i;
    const TReirtActGroupHeaderInfoList& line2 = FDM->GroupHeaderLine(2);
    // On this line the first five cells may be blank as long as they lie in page group 0; from
    // index 5 on, or in a later group, a caption is required. The index counts along the whole
    // line, not within a group.
    for (int i = 0; i < line2.Count(); ++i)
        if (line2[i]->GroupIdx() > 0 || i >= 5)
            EXPECT_FALSE(line2[i]->Caption().isEmpty()) << i;
    int pages = 0;
    const QString text = Render(1364, &pages);
    // Relates the pages to the groups instead of fixing a number: four groups call for at least
    // three pages.
    EXPECT_GT(pages, FDM->ActGroupInfo().Count() / 2);
    for (const QString& name : FDM->ActNames())
        EXPECT_TRUE(NamePrinted(text, name)) << name.toStdString() << "\n" << text.toStdString();
    // The shortened names are told apart in the legend.
    EXPECT_TRUE(text.contains(u"Description of Column Header Abbreviation(s):"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"Page 1 of "_s));
}

// Clears all three income goals and checks that the rows still print what is left.
TEST_F(MonthlyValuesReports, AYearWithoutANeedPrintsItsIncomeAndLeavesTheNeedAndShortfallBlank)
{
    TRetireIncomeDollarModel& need = FHome->Need();
    need.SetFirstRetireIncome(Currency());
    need.SetBothRetiredIncome(Currency());
    need.SetSurvivorIncome(Currency());
    FHome->Calcs().Invalidate();
    Prepare();
    TRetireValuesTimePeriods& years = Years();
    ASSERT_GT(years.Count(), 0);
    // Confirms that the cleared goals reached the projection; otherwise the rows below would show
    // nothing about a household without a need.
    EXPECT_EQ(years.Items(0)->GetTotalNeed(), Currency());
    const QString detail = Render(1364);
    const QString summary = Render(1467);
    for (int row : {0, years.Count() - 1})
    {
        // RowText leaves out the blank cells, so the remaining ones are expected side by side. A
        // need printed as a figure would stand between them and the text would not be found.
        const QString cells = RowText(0, row);
        EXPECT_TRUE(detail.contains(cells)) << cells.toStdString() << "\n" << detail.toStdString();
    }
    EXPECT_TRUE(summary.contains(FDM->SummaryClms()[0]->GetValue(0))) << summary.toStdString();
}

}   // namespace
