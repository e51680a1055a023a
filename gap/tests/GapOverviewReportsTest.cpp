// The General Overview and Average Values reports of the shipped catalogue,
// printed for the engine tests' household from the same figures the pages
// show, and read back from the PDF: every line's caption and both values,
// the savings and the fully funded dates, the chart asked for by name; the
// average values' rows and the sentence by income type.
#include "calculators/tests/CatalogueReportTestSupport.h"
#include "gap/AvgValuesData.h"
#include "gap/GAdmCalcs.h"
#include "gap/GeneralOverviewPrint.h"
#include "gap/GeneralOverviewValues.h"

#include "HouseholdOverviewSupport.h"

#include "core/types/SysUtils.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class GapOverviewReports : public CatalogueReportTest
{
protected:
    void SetUp() override
    {
        CatalogueReportTest::SetUp();
        // A goal the household falls short of, so that every part prints.
        SetHouseholdNeed(FHome, 9000, 12000, 8000);
        FModule = std::make_unique<TdmDBCalcs>(FHome.Calcs(), FMaster.get());
        FGeneral = std::make_unique<TdmRetireGeneralOverview>(FModule.get());
        FAvg = std::make_unique<TdmAvgValuesPrint>(FModule.get());
    }
    void TearDown() override
    {
        FAvg.reset();
        FGeneral.reset();
        FModule.reset();
        CatalogueReportTest::TearDown();
    }

    QString Print(int aReportID, QStringList& aGraphics)
    {
        QStringList faults;
        const QString text = CatalogueReportTest::Render(aReportID, FModule->Pipelines(), u"gap-overview"_s,
                                                         &aGraphics, nullptr, nullptr, &faults);
        EXPECT_EQ(faults, QStringList()) << aReportID;
        return QString(text).replace(u"\uFB01"_s, u"fi"_s).replace(u"\uFB02"_s, u"fl"_s).simplified();
    }

    static void ExpectLine(const QString& aText, const QString& aLine)
    {
        EXPECT_TRUE(aText.contains(aLine.simplified())) << aLine.toStdString() << "\n" << aText.toStdString();
    }

    THouseholdFixture FHome;
    std::unique_ptr<TdmDBCalcs> FModule;
    std::unique_ptr<TdmRetireGeneralOverview> FGeneral;
    std::unique_ptr<TdmAvgValuesPrint> FAvg;
};

TEST_F(GapOverviewReports, TheGeneralOverviewPrintsEveryFigureTwiceAndTheThermometer)
{
    TGeneralOverviewTexts texts;
    texts.FirstName = [](TClientSpouse aCS) { return aCS == csSpouse ? u"Ben"_s : u"Ann"_s; };
    texts.SavingsStartCaption = u"Additional Monthly Savings Starting in 18 Months"_s;
    texts.MonthsToWait = 18;
    const TGeneralOverview v = BuildGeneralOverview(FHome.Calcs(), texts);
    FillGeneralOverviewLines(v, *FGeneral);
    FGeneral->BeforePrint();
    QStringList graphics;
    const QString text = Print(1455, graphics);
    EXPECT_EQ(graphics, QStringList{u"Gap_GeneralValues"_s});
    for (const QString& heading : {u"Retirement Gap: General Overview"_s, u"First Calendar Year of"_s,
                                   u"Average for All of"_s, u"Estimated Monthly Income Needs"_s,
                                   u"Sources of Income"_s, u"Shortfall Solutions"_s, u"Page 1"_s})
        ExpectLine(text, heading);
    for (const TGeneralOverviewRow& row : v.Needs)
        ExpectLine(text, row.Caption + u' ' + row.First + u' ' + row.All);
    ASSERT_FALSE(v.Incomes.empty());
    // The last source carries the plus before each value.
    for (const TGeneralOverviewRow& row : v.Incomes)
        ExpectLine(text, row.Heading ? row.Caption
                         : row.Plus  ? row.Caption + u" + "_s + row.First + u" + "_s + row.All
                                     : row.Caption + u' ' + row.First + u' ' + row.All);
    ExpectLine(text, u"Total Income "_s + v.TotalIncome.First + u' ' + v.TotalIncome.All);
    ASSERT_NE(v.Shortfall.All, u"$0"_s) << "the goal is short";
    ExpectLine(text, u"Average Monthly Shortfall "_s + v.Shortfall.First + u' ' + v.Shortfall.All);
    ExpectLine(text, u"Additional Monthly Savings "_s + v.SavingsMonthly);
    ExpectLine(text, u"Additional Monthly Savings Starting in 18 Months "_s + v.SavingsMonthlyAfterWait);
    ExpectLine(text, u"Additional Lump Sum Today "_s + v.LumpSumToday);
    ExpectLine(text, u"Additional Lump Sum at Retirement "_s + v.LumpSumAtRetire);
    ExpectLine(text, v.FullyFundedCaption);
    ExpectLine(text, u"Client "_s + v.FullyFundedClient);
    ExpectLine(text, u"Spouse "_s + v.FullyFundedSpouse);
    EXPECT_FALSE(text.contains(u"nan"_s, Qt::CaseInsensitive));
    EXPECT_FALSE(text.contains(u"inf"_s + u' ', Qt::CaseSensitive));
}

TEST_F(GapOverviewReports, TheAverageValuesPrintEverySourceAndTheSentenceByIncomeType)
{
    TAvgValuesOptions options;
    const TAvgValuesChart chart = BuildAvgValuesChart(FHome.Calcs(), options);
    FAvg->SetChart(chart, false);
    QStringList graphics;
    const QString text = Print(1456, graphics);
    EXPECT_EQ(graphics, QStringList{u"Gap_AvgValues"_s});
    ExpectLine(text, u"Retirement Gap: Average Values"_s);
    ASSERT_GT(chart.Points.size(), 3U);
    for (const TAvgValuesPoint& p : chart.Points)
        ExpectLine(text, p.Name + u' ' + FormatCurrencyText(p.Value, 0));
    ASSERT_FALSE(chart.SubFooter.isEmpty());
    ExpectLine(text, chart.SubFooter);
    ASSERT_FALSE(chart.ShortfallMark.isEmpty());
    ExpectLine(text, QString(chart.ShortfallMark).replace(u'\r', u' '));
}

// Every account emptied: the report says so instead of printing rows.
TEST_F(GapOverviewReports, AHouseholdWithEmptyAccountsPrintsWhyTheAverageValuesAreEmpty)
{
    EmptyTheHousehold(FHome);
    TAvgValuesOptions options;
    const TAvgValuesChart chart = BuildAvgValuesChart(FHome.Calcs(), options);
    ASSERT_TRUE(chart.Points.empty());
    FAvg->SetChart(chart, false);
    QStringList graphics;
    const QString text = Print(1456, graphics);
    ExpectLine(text, chart.Empty);
    EXPECT_FALSE(text.contains(u"nan"_s, Qt::CaseInsensitive));
}

}   // namespace
