// The two defined-benefit reports of the shipped catalogue, printed to PDF
// and read back: the option values at various ages and the DB plan value,
// for the gap reports' married household (the client on the gap test plan,
// the spouse without a plan) and for the engine tests' household, whose
// persons have no defined-benefit plan and so print nothing of either.
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "gap/DBOptionValues.h"
#include "gap/DBOptionValuesPrint.h"
#include "gap/DBPlanValue.h"

#include "../../engine/driver/tests/HouseholdFixture.h"
#include "GapReportTestSupport.h"

#include "core/types/Clock.h"
#include "core/types/SysUtils.h"
#include "engine/needs/NeedsRegistration.h"
#include "reports/ReportsDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Fixture for reports 1435 and 1436. SetUp builds and calculates the married household, each test
// fills a report module from it, and Print renders that module's pipelines and returns the text in
// searchable form.
class DBOptionValuesReports : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        RegisterNeedModelClasses();
        RegisterRetirePersonKind();
        FMaster->LoadFile(FClientID);
        FCalcs = std::make_unique<TRetireCalcs>(false);
        FAct = GapDBHousehold(*FCalcs);
        // Set before the calculation; the first name is looked for on both printed reports.
        FCalcs->Client()->SetFirstName(u"Ann"_s);
        FCalcs->Calculate();
    }
    void TearDown() override
    {
        FCalcs.reset();
        CatalogueReportTest::TearDown();
    }

    // Joins the module's pipelines with those of the master's reports database, which the shipped
    // layouts are rendered with, and expects a rendering without faults.
    QString Print(int aReportID, const std::vector<TppDataPipeline*>& aPipelines)
    {
        std::vector<TppDataPipeline*> pipelines = aPipelines;
        const std::vector<TppDataPipeline*> master = FMaster->Reports().Pipelines();
        pipelines.insert(pipelines.end(), master.begin(), master.end());
        QStringList faults;
        const QString text = Render(aReportID, pipelines, u"dbreport"_s, nullptr, nullptr, nullptr, &faults);
        EXPECT_EQ(faults, QStringList()) << aReportID;
        // Ligatures are spelled out and white space is collapsed, so a table row can be compared
        // as its cells joined by single spaces.
        return QString(text).replace(u"\uFB01"_s, u"fi"_s).replace(u"\uFB02"_s, u"fl"_s).simplified();
    }

    TFixedClock FClock{EncodeDate(2026, 6, 15)};
    std::unique_ptr<TRetireCalcs> FCalcs;
    // Points at the client's account in FCalcs and is not owned here.
    TDBAccount* FAct = nullptr;
};

TEST_F(DBOptionValuesReports, TheOptionValuesPrintEveryColumnsCaptionAndEveryRowsValues)
{
    TRetirementAgeValuesList data;
    TDBOptionValuesOutcome out;
    // Empty braces ask for the default choice of dates. The same data and rows feed the report and
    // the expected texts, so the test is about printing; the figures themselves are checked
    // elsewhere.
    CalcDBOptionValues(FCalcs->Client(), {}, data, out);
    ASSERT_TRUE(out.HasDBPlan);
    TDBOptionRows rows;
    // Copied before Build, which reads the switch; without it there would be no penalty row to
    // look for.
    rows.ShowPenalties = out.ShowPenalties;
    rows.Build(data, out.Account);
    TdmDBOptionAtAges dm;
    // The module knows a person by client or spouse alone and asks here for the name to print.
    dm.OnGetFirstName = [this](TClientSpouse aCS) { return FCalcs->Persons(aCS)->FirstName(); };
    dm.AddPersonGrid(csClient, data, rows, {u"The planned date is a test footnote."_s}, false);
    dm.PreparePrint();
    const QString text = Print(1435, dm.Pipelines());
    for (const QString& expected : {u"Retirement Gap: Option Values at Various Ages"_s, u"Ann"_s,
                                    u"Calculations"_s, u"Single Life"_s, u"Joint and 100% Survivor"_s,
                                    u"Early Retirement Penalty ($)"_s, u"Note The planned date is a test footnote."_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // The columns' captions, wrapped in their narrow columns: every word of
    // every caption between the header row's label and the first category.
    const qsizetype from = text.indexOf(u"Retirement Date"_s);
    // The search starts at the header row, so an earlier "Calculations" cannot end the range.
    const qsizetype to = text.indexOf(u"Calculations"_s, from);
    ASSERT_GT(to, from);
    // The 15 is the length of "Retirement Date", so the range begins right after the label.
    // Captions wrap within their columns and their words come back interleaved, so they are
    // compared as a bag of words. Each caption word takes out one occurrence, which means repeated
    // words have to be printed as often as they occur.
    QStringList printed = text.mid(from + 15, to - from - 15).split(u' ', Qt::SkipEmptyParts);
    for (int c = 0; c < data.Count(); ++c)
        for (const QString& word : data[c]->Caption.split(u' '))
            EXPECT_TRUE(printed.removeOne(word)) << word.toStdString() << " of " << data[c]->Caption.toStdString();
    // Nothing may be left over, so the header row prints no word that belongs to no caption.
    EXPECT_EQ(printed, QStringList());
    // Each survivor option takes four numbers, with the monthly annuity third, so 6 = 4 + 2 is the
    // monthly annuity of the second option.
    for (int id : {int(dbovMonthlyAnnuity), int(dbovPenaltyDollar), dbovSurvivorBase + 6})
    {
        QString line = rows.RowHeader(id, data);
        for (int c = 0; c < data.Count(); ++c)
            line += u' ' + data[c]->GetDisplayValueByIdx(id);
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(DBOptionValuesReports, TheDBPlanValuePrintsTheTotalsAndTheBalancesByRate)
{
    TdmDBCalcDBPlanValue dm(FCalcs.get());
    dm.PreparePrint();
    // The spouse has no plan, so the client is the one person to print.
    ASSERT_EQ(dm.PrintPersons(), std::vector<TClientSpouse>{csClient});
    const QString text = Print(1436, dm.Pipelines());
    // The captions read below depend on the person last calculated, so the client is selected
    // again after printing.
    dm.UpdateCalcs(csClient);
    for (const QString& expected :
         {u"Retirement Gap: DB Plan Value"_s, u"Projected Distributions from Your Lakeside"_s, u"Ann"_s,
          u"Age You Live To 80y 85y 90y"_s,
          u"Total Lifetime Distribution "_s + dm.GetTotalDistCaption(0) + u' ' + dm.GetTotalDistCaption(1) + u' ' +
              dm.GetTotalDistCaption(2),
          u"The selected option does not have a survivor benefit income."_s})
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Each rate's row: the balances for 0, 5 and 10 added years.
    for (int j = 0; j < 3; ++j)
    {
        // The first index of GetBalanceCaption is the column of added years and the second the
        // rate, so a printed row holds the rate fixed while the years advance.
        const QString line = dm.GetRORCaption(j) + u' ' + dm.GetBalanceCaption(0, j) + u' ' +
                             dm.GetBalanceCaption(1, j) + u' ' + dm.GetBalanceCaption(2, j);
        EXPECT_TRUE(text.contains(line)) << line.toStdString() << "\n" << text.toStdString();
    }
}

TEST_F(DBOptionValuesReports, TheEngineHouseholdWithoutDefinedBenefitPlansPrintsNoPerson)
{
    THouseholdFixture home;
    TdmDBCalcDBPlanValue value(&home.Calcs());
    value.PreparePrint();
    EXPECT_TRUE(value.PrintPersons().empty());
    TdmDBOptionAtAges ages;
    TRetirementAgeValuesList data;
    TDBOptionValuesOutcome out;
    // Neither person yields a plan, so nothing is added to the module before PreparePrint, and the
    // report has to cope with no records at all.
    for (TClientSpouse cs : {csClient, csSpouse})
    {
        CalcDBOptionValues(home.Calcs().Persons(cs), {}, data, out);
        EXPECT_FALSE(out.HasDBPlan);
    }
    ages.PreparePrint();
    for (const auto& [id, pipelines] :
         {std::pair{1435, ages.Pipelines()}, std::pair{1436, value.Pipelines()}})
    {
        const QString text = Print(id, pipelines);
        // A dollar sign would mean that some amount was printed for a person without a plan.
        EXPECT_FALSE(text.contains(u"$"_s)) << id << ": " << text.toStdString();
    }
}

}   // namespace
