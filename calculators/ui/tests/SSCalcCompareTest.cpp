// The compare page: the scenario colours, the cash-flow and totals charts,
// the grid's rows and columns in both modes, when the page is enabled, the
// settings its options write, and the report pictures.
#include "calculators/ui/SSCalcCompare.h"

#include "SSPageTestSupport.h"
#include "ShellFormsTestSupport.h"
#include "core/UISettings.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/types/Clock.h"
#include "database/SetupReportsClass.h"
#include "gap/GapChartConfig.h"
#include "socialsecurity/SSCalcAsync.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SocialSecurityData.h"
#include "socialsecurity/tests/SSTestPerson.h"

#include <QChart>
#include <QCheckBox>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

class SSCalcCompare : public ShellFormsTest
{
protected:
    void SetUp() override
    {
        ShellFormsTest::SetUp();
        RegisterSSPageSettings();
        FSetup = GetConfigAs<TSetupSocialSecurity>(u"Social Security Timing"_s);
        ASSERT_NE(FSetup, nullptr);
        MakeSSCouple(FData, sfAnnual);
    }
    void TearDown() override
    {
        FreeUISettings();
        FreeConfig();
        ShellFormsTest::TearDown();
    }

    // A stored scenario: the client claims on aClient, the spouse (when
    // included) on aSpouse.
    TSSScenario* Store(TSSCalcsAsync& aCalcs, int aID, const QString& aTag, TDateTime aClient, TDateTime aSpouse = 0)
    {
        auto scenario = aCalcs.CreateScenario(0, 0);
        scenario->Client().AddAction(new TSSAction(ssaFile, aClient, 2400, 0));
        if (FData.IncludeSpouse() && aSpouse > 0)
            scenario->Spouse().AddAction(new TSSAction(ssaFile, aSpouse, 1000, 0));
        scenario->Calculate();
        scenario->SetID(aID);
        scenario->SetTagName(aTag);
        TSSScenario* result = scenario.get();
        aCalcs.SavedScenarios1().Add(std::move(scenario));
        return result;
    }

    TFixedClock FClock{EncodeDate(2026, 1, 1)};
    TSocialSecurityData FData;
    TSetupSocialSecurity* FSetup = nullptr;
};

TEST(SSCompareColors, ScenarioColorsComeFromTheReportDefinition)
{
    TReportDef active;
    TReportDef fallback;
    fallback.ContrastColorArray = {0x000010, 0x000020, 0x000030};
    fallback.HeaderFontColor = 0x0000AA;
    struct TCase
    {
        TReportDefColorArray Active;
        TColor ActiveHeader;
        int Index;
        TColor Expected;
    };
    const TCase cases[] = {
        {{1, 2}, 9, 0, 1},
        {{1, 2}, 9, 3, 2},       // modulo the count
        {{1}, 9, 1, 0x000020},   // one colour: the default definition's list
        {{}, 9, 4, 0x000020},    // none: the default definition's list
    };
    for (const TCase& c : cases)
    {
        active.ContrastColorArray = c.Active;
        active.HeaderFontColor = c.ActiveHeader;
        EXPECT_EQ(SSReportColor(active, fallback, c.Index), c.Expected) << c.Index;
    }
    fallback.ContrastColorArray.clear();
    active.ContrastColorArray.clear();
    EXPECT_EQ(SSReportColor(active, fallback, 2), 0x0000AA);   // no list at all: the header font colour
}

TEST_F(SSCalcCompare, PageEnabledOnlyWithStoredScenariosAfterTheScenariosPage)
{
    TSSCalcsAsync calcs(&FData);
    TfrmSSCalcCompare page(nullptr, &FData, &calcs);
    EXPECT_FALSE(page.GetPageEnabled());   // nothing stored
    Store(calcs, 1, u"Scenario 1"_s, EncodeDate(2030, 7, 1), EncodeDate(2031, 9, 1));
    EXPECT_FALSE(page.GetPageEnabled());   // not yet reported by the scenarios page
    page.FlagSavedScenariosChanged();
    EXPECT_TRUE(page.GetPageEnabled());
    page.FlagCalcChanged();   // the inputs changed
    EXPECT_FALSE(page.GetPageEnabled());
    page.FlagSavedScenariosChanged();
    FData.Client().SetDOB(EncodeDate(1800, 1, 1));   // an input error
    EXPECT_FALSE(page.GetPageEnabled());
}

TEST_F(SSCalcCompare, CashFlowLinesRunFromTheFirstStartToTheEarliestEnd)
{
    TSSCalcsAsync calcs(&FData);
    TSSScenario* early = Store(calcs, 1, u"Early"_s, EncodeDate(2028, 1, 1), EncodeDate(2028, 9, 1));
    TSSScenario* late = Store(calcs, 2, u"Late"_s, EncodeDate(2032, 7, 1), EncodeDate(2032, 9, 1));
    Store(calcs, -1, u"Not stored"_s, EncodeDate(2030, 1, 1), EncodeDate(2030, 9, 1));
    const int first = YearOf(early->IncomeStartDate());
    const int last = std::min(YearOf(early->IncomeEndDate()), YearOf(late->IncomeEndDate()));
    const std::vector<TSSCashFlowLine> lines =
        SSCashFlowLines(calcs.SavedScenarios1(), sscdtCompareCashFlow, sslatAnnual, batCalendarYear);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(static_cast<int>(lines[0].Points.size()), last - first + 1);
    EXPECT_EQ(lines[0].Points.front().Label, QString::number(first));
    EXPECT_TRUE(lines[1].Points.front().Label.isEmpty());   // labels on the first line only
    EXPECT_DOUBLE_EQ(lines[0].Points[3].Y, early->IncomeForYear(first + 3));
    // The late scenario has no income before 2032: gaps, not zeros.
    for (int year = first; year < 2032; ++year)
        EXPECT_TRUE(lines[1].Points[static_cast<std::size_t>(year - first)].Empty) << year;
    EXPECT_FALSE(lines[1].Points[static_cast<std::size_t>(2033 - first)].Empty);
    // Accumulated: the running total, at the year's last payment date.
    const std::vector<TSSCashFlowLine> accum =
        SSCashFlowLines(calcs.SavedScenarios1(), sscdtAccumIncome, sslatAnnual, batAges);
    EXPECT_NEAR(accum[0].Points[1].Y, early->IncomeForYear(first) + early->IncomeForYear(first + 1), 0.01);
    EXPECT_EQ(accum[0].Points[1].X, early->LastDateOfYear(first + 1));
    EXPECT_EQ(accum[0].Points[1].Label, u"67/65"_s);   // ages on 30 December 2029, rounded
}

TEST_F(SSCalcCompare, TotalsAxisStartsBelowTheLowestBar)
{
    const std::vector<std::pair<std::vector<double>, std::pair<double, double>>> cases = {
        {{100000, 100000}, {95000, 100000}},   // equal scenarios still show bars
        {{200000, 400000, 300000}, {190000, 400000}},
    };
    for (const auto& [values, range] : cases)
    {
        std::vector<TSSTotalBar> bars;
        for (double v : values)
            bars.push_back({1, u"x"_s, v});
        EXPECT_EQ(SSTotalAxisRange(bars), range);
    }
}

TEST_F(SSCalcCompare, GridColumnsFollowTheOptionsAndTheSpouse)
{
    struct TCase
    {
        bool Spouse;
        bool Incomes, Total, Accum;
        bool ClientCol, SpouseCol, TotalCol, AccumCol;
        QString ClientCaption;
    };
    const TCase cases[] = {
        {false, true, true, true, true, false, false, true, u"Client"_s},
        {true, true, true, true, true, true, true, true, u"Jim"_s},
        {true, false, false, false, true, true, false, false, u"Jim"_s},   // nothing chosen: the incomes
        {false, false, false, false, true, false, false, false, u"Client"_s},
        {true, false, true, false, false, false, true, false, u"Jim"_s},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Spouse << c.Incomes << c.Total << c.Accum);
        FData.SetIncludeSpouse(c.Spouse);
        FData.CalcPersons();
        TSSCalcsAsync calcs(&FData);
        Store(calcs, 1, u"Scenario 1"_s, EncodeDate(2030, 7, 1), EncodeDate(2031, 9, 1));
        FSetup->Compare().ClientSpouseIncome = c.Incomes;
        FSetup->Compare().TotalIncome = c.Total;
        FSetup->Compare().AccumIncome = c.Accum;
        TfrmSSCalcCompare page(nullptr, &FData, &calcs);
        page.ActivatePage();
        page.CompareGrid()->UpdateControls(calcs.SavedScenarios1());
        EXPECT_EQ(!page.findChild<QCheckBox*>(u"chkTotalIncome"_s)->isHidden(), c.Spouse);
        QTableView* view = page.CompareGrid()->View();
        ASSERT_EQ(page.CompareGrid()->Bands().size(), 1u);
        const TScenarioBand& band = page.CompareGrid()->Bands()[0];
        EXPECT_EQ(!view->isColumnHidden(band.ClientCol()), c.ClientCol);
        EXPECT_EQ(!view->isColumnHidden(band.SpouseCol()), c.SpouseCol);
        EXPECT_EQ(!view->isColumnHidden(band.TotalCol()), c.TotalCol);
        EXPECT_EQ(!view->isColumnHidden(band.AccumCol()), c.AccumCol);
        EXPECT_EQ(view->model()->headerData(band.ClientCol(), Qt::Horizontal).toString(),
                  u"Scenario 1\n"_s + c.ClientCaption);
        EXPECT_EQ(view->isColumnHidden(2), !c.Spouse);   // the spouse's age
    }
}

TEST_F(SSCalcCompare, AnnualRowsKeepTheLastYearAndEachBandsOwnYears)
{
    FData.SetIncludeSpouse(false);
    MakeSSPerson(FData.Client(), EncodeDate(1963, 12, 15), 2400, 85.5);
    FData.CalcPersons();
    TSSCalcsAsync calcs(&FData);
    TSSScenario* early = Store(calcs, 1, u"Early"_s, EncodeDate(2031, 1, 1));
    TSSScenario* late = Store(calcs, 2, u"Late"_s, EncodeDate(2033, 1, 1));
    const TDateTime end = calcs.SavedScenarios1().IncomeEndDate();
    ASSERT_LT(MonthOf(end), 12);
    const std::vector<TSSCompareRow> rows = SSCompareGridRows(calcs.SavedScenarios1(), gmAnnual, FData);
    ASSERT_EQ(static_cast<int>(rows.size()), YearOf(end) - 2031 + 1);
    // The last row has its date and ages although the loop ended before it.
    EXPECT_EQ(rows.back().Date, EncodeDate(YearOf(end), 12, 1));
    EXPECT_FALSE(rows.back().ClientAge.isEmpty());
    // Each band from its own start year; a value of 0 is an empty cell.
    EXPECT_DOUBLE_EQ(*rows[0].Bands[0].Client, early->Client().Incomes().IncomeForYear(2031));
    EXPECT_FALSE(rows[0].Bands[1].Client.has_value());
    EXPECT_FALSE(rows[1].Bands[1].Total.has_value());
    EXPECT_DOUBLE_EQ(*rows[2].Bands[1].Client, late->Client().Incomes().IncomeForYear(2033));
    EXPECT_NEAR(*rows[1].Bands[0].Accum,
                early->Client().Incomes().IncomeForYear(2031) + early->Client().Incomes().IncomeForYear(2032), 0.01);
    // Monthly: one row per month from the first start to the last end.
    const std::vector<TSSCompareRow> months = SSCompareGridRows(calcs.SavedScenarios1(), gmMonthly, FData);
    EXPECT_EQ(static_cast<int>(months.size()), 12 * (YearOf(end) - 2031) + MonthOf(end));
    EXPECT_DOUBLE_EQ(*months[24].Bands[1].Client, late->Client().Incomes().IncomeForMonth(2033, 1));
}

TEST_F(SSCalcCompare, PrintingLineTypeDashesOnlyTheReportPicture)
{
    TSSCalcsAsync calcs(&FData);
    Store(calcs, 1, u"First"_s, EncodeDate(2030, 7, 1), EncodeDate(2031, 9, 1));
    Store(calcs, 2, u"Second"_s, EncodeDate(2032, 7, 1), EncodeDate(2031, 9, 1));
    Store(calcs, 3, u"Third"_s, EncodeDate(2031, 7, 1), EncodeDate(2032, 9, 1));
    FSetup->Compare().CashFlowLineType = sscfcltPrinting;
    FSetup->Compare().ChartType = sscdtCompareCashFlow;
    TfrmSSCalcCompare page(nullptr, &FData, &calcs);
    page.FlagSavedScenariosChanged();
    page.ActivatePage();
    const auto styles = [&] {
        std::vector<Qt::PenStyle> result;
        for (QAbstractSeries* s : page.Chart()->series())
            if (auto* line = qobject_cast<QLineSeries*>(s); line && !line->objectName().endsWith(u"_gap"_s))
                result.push_back(line->pen().style());
        return result;
    };
    EXPECT_EQ(styles(), std::vector<Qt::PenStyle>(3, Qt::SolidLine));
    for (QLegendMarker* m : page.Chart()->legend()->markers())
        EXPECT_EQ(m->shape(), QLegend::MarkerShapeRectangle);
    // While the picture is drawn the lines take the dash styles in turn.
    QImage picture;
    ASSERT_TRUE(
        page.GetGraphic(u"dbimgSSCompareCashFlow"_s, QRect(0, 0, 500, 300), calcs.SavedScenarios1(), -1, picture));
    // At 300 per inch for a box of 500 x 300 screen pixels.
    EXPECT_EQ(picture.size(), QSize(1563, 938));
    EXPECT_EQ(page.PrintedLineStyles(), std::vector<int>({Qt::SolidLine, Qt::DashLine, Qt::DotLine}));
    EXPECT_EQ(SSLineDashStyle(6), Qt::DashLine);
    // Afterwards the screen chart is solid again.
    EXPECT_EQ(styles(), std::vector<Qt::PenStyle>(3, Qt::SolidLine));
    QImage none;
    EXPECT_FALSE(page.GetGraphic(u"dbimgOther"_s, QRect(0, 0, 500, 300), calcs.SavedScenarios1(), -1, none));
    EXPECT_TRUE(none.isNull());
}

TEST_F(SSCalcCompare, OptionsAreStoredInTheCompareSettings)
{
    TSSCalcsAsync calcs(&FData);
    Store(calcs, 1, u"Scenario 1"_s, EncodeDate(2030, 7, 1), EncodeDate(2031, 9, 1));
    TfrmSSCalcCompare page(nullptr, &FData, &calcs);
    page.FlagSavedScenariosChanged();
    page.ActivatePage();
    page.findChild<QToolButton*>(u"btnMonthly"_s)->setChecked(true);
    page.findChild<QRadioButton*>(u"rbTotalIncomes"_s)->setChecked(true);
    page.findChild<QToolButton*>(u"btnCalendarYear"_s)->setChecked(true);
    page.findChild<QCheckBox*>(u"chkAges"_s)->setChecked(false);
    const TSocialSecurityCompareConfig& c = FSetup->Compare();
    EXPECT_EQ(c.GridMode, gmMonthly);
    EXPECT_EQ(c.ChartType, sscdtCompareIncomeYears);
    EXPECT_EQ(c.ChartHorzAxis, batCalendarYear);
    EXPECT_FALSE(c.ClientSpouseAges);
    // The grid and the descriptions follow after the 25 ms timer.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.Descriptions().isEmpty(); }, 5000));
    EXPECT_EQ(page.CompareGrid()->View()->model()->headerData(0, Qt::Horizontal).toString(), u"Month"_s);
    EXPECT_EQ(page.Descriptions(), QStringList({u"Scenario 1"_s}));
}

TEST_F(SSCalcCompare, ALegendEntryHighlightsItsLineAndTheStarHidesABand)
{
    TSSCalcsAsync calcs(&FData);
    Store(calcs, 1, u"First"_s, EncodeDate(2030, 7, 1), EncodeDate(2031, 9, 1));
    Store(calcs, 2, u"Second"_s, EncodeDate(2032, 7, 1), EncodeDate(2031, 9, 1));
    TfrmSSCalcCompare page(nullptr, &FData, &calcs);
    page.FlagSavedScenariosChanged();
    page.ActivatePage();
    const auto color = [&](const QString& aName) {
        auto* line = page.Chart()->findChild<QLineSeries*>(aName);
        for (QAbstractSeries* s : page.Chart()->series())
            if (s->objectName() == aName)
                line = qobject_cast<QLineSeries*>(s);
        return line ? line->pen().color() : QColor();
    };
    const QColor before = color(u"srsScenario2"_s);
    ASSERT_TRUE(before.isValid());
    page.HighlightLine(u"srsScenario2"_s);
    EXPECT_EQ(color(u"srsScenario2"_s), QColor(255, 165, 0));
    page.HighlightLine(u"srsScenario1"_s);   // the mouse moves on
    EXPECT_EQ(color(u"srsScenario2"_s), before);
    EXPECT_EQ(color(u"srsScenario1"_s), QColor(255, 165, 0));
    page.HighlightLine(QString());   // it leaves the legend
    EXPECT_NE(color(u"srsScenario1"_s), QColor(255, 165, 0));

    TframeScenarioCompare* grid = page.CompareGrid();
    grid->UpdateControls(calcs.SavedScenarios1());
    ASSERT_EQ(grid->Bands().size(), 2u);
    const TScenarioBand& second = grid->Bands()[1];
    grid->SetBandVisible(2, false);
    for (int c = second.ClientCol(); c <= second.AccumCol(); ++c)
        EXPECT_TRUE(grid->View()->isColumnHidden(c)) << c;
    EXPECT_FALSE(grid->View()->isColumnHidden(grid->Bands()[0].ClientCol()));
    grid->SetBandVisible(2, true);
    EXPECT_FALSE(grid->View()->isColumnHidden(second.ClientCol()));
}

}   // namespace
