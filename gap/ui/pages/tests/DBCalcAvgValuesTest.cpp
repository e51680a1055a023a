// The Average Values page on the engine tests' household: its class
// answers, the bars against the figures with the shortfall's mark and the
// sentence by income type, the chart type rule, what the side panel
// enables, an account ticked as fixed income, a household with nothing to
// show, the printed picture of a crowded bar chart, and its picture.
#include "gap/ui/pages/DBCalcAvgValues.h"

#include "ResultPageTestSupport.h"
#include "../../../tests/HouseholdOverviewSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/SetupPensionClass.h"
#include "core/types/SysUtils.h"
#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/SavingsAct.h"
#include "engine/driver/RetireSavingValues.h"
#include "engine/needs/DollarNeedModel.h"
#include "engine/needs/MonthlyMoneyTable.h"
#include "engine/needs/RetireIncomeTypes.h"
#include "gap/GAdmCalcs.h"
#include "gap/GapChartConfig.h"
#include "platform/report/ReportGraphics.h"
#include "platform/report/ReportPipeline.h"
#include "platform/ui/ComboEditors.h"
#include "reports/CaptureList.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPieSeries>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test builds a fresh household, a TdmDBCalcs over its engine and a page that reads both. A
// test then sets the page's controls, calls UpdateDisplay and compares what the widgets hold with
// ChartValues(), so the expected figures come from the page's own computed points and not from
// fixed amounts. The rental income test goes one step further and takes its figure from the
// engine. Registration and configuration outlive a single page, which is why TearDown clears them
// for the next test.
class DBCalcAvgValuesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterResultPage(&RegisterDBCalcAverageValues);
        // A goal the household falls short of.
        SetHouseholdNeed(FHome, 9000, 12000, 8000);
        // The page is handed FGap as a bare pointer, so the module has to exist before the page is
        // made.
        FGap = std::make_unique<TdmDBCalcs>(FHome.Calcs());
        FPage = MakeResultPage<TfrmDBCalcAverageValues>(u"TfrmDBCalcAverageValues"_s, FHome.Calcs(), FGap.get());
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs on a null page;
        // TearDown still runs.
        ASSERT_NE(FPage, nullptr);
        FPage->resize(1100, 650);
    }
    void TearDown() override
    {
        // The page goes before the module it points to, and both go before FHome, which lives on
        // until the fixture itself is destroyed.
        FPage.reset();
        FGap.reset();
        FreeConfig();
        ClearDBCalcForms();
    }

    THouseholdFixture FHome;
    std::unique_ptr<TdmDBCalcs> FGap;
    std::unique_ptr<TfrmDBCalcAverageValues> FPage;
};

TEST_F(DBCalcAvgValuesTest, RegistersAsTheAverageValuesAtOrderSeventy)
{
    const TfrmDBCalcBaseFrameClass* c = GetDBCalcFrameClasses().GetByPageName(u"Average Values"_s);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassPageOrder(), 70);
    EXPECT_EQ(c->PageType, gptAvgValues);
    EXPECT_EQ(c->CalcReportPageName, u"Gap_AvgValues"_s);
    EXPECT_EQ(c->ImageName(cis16x16), u"HORZ_BAR_CHART_16"_s);
    EXPECT_EQ(c->ImageName(cis48x48), u"OVERVIEW_48"_s);
    EXPECT_EQ(FPage->HelpContext(), 1109);
    ASSERT_EQ(FPage->DockPanels().size(), 1U);
    EXPECT_EQ(FPage->DockPanels()[0]->objectName(), u"dpnlChartOptions"_s);
    EXPECT_EQ(FPage->DockPanels()[0]->windowTitle(), u"Chart Options"_s);
    const TRetireSavingsSolutionSet set = FPage->GetConfigurableControls(vsfControls);
    // The loop covers the whole enum range, so a setting too many fails the test just as a missing
    // one does; the expected settings are the unbroken run from cvDBOption to cvInflation.
    for (int i = 0; i <= RetireSavingsSolutionHigh; ++i)
        EXPECT_EQ(set.Contains(static_cast<TRetireSavingsSolution>(i)), i >= cvDBOption && i <= cvInflation) << i;
    TCaptureList cap;
    FPage->GetCapture(cap);
    ASSERT_EQ(cap.Count(), 1);
    EXPECT_EQ(cap.Items(0).Description, u"Average Values"_s);
}

TEST_F(DBCalcAvgValuesTest, TheBarsAreThePointsWithTheShortfallsMarkAndTheSentence)
{
    FPage->UpdateDisplay(pasDisplay);
    const TAvgValuesChart& chart = FPage->ChartValues();
    ASSERT_EQ(FPage->Chart()->series().size(), 1);
    auto* series = qobject_cast<QAbstractBarSeries*>(FPage->Chart()->series()[0]);
    ASSERT_NE(series, nullptr);
    ASSERT_EQ(series->count(), static_cast<int>(chart.Points.size()));
    // Set i is read at position i: every point has a bar set of its own, with its value in its own
    // category. The third point, for example, is barSets()[2]->at(2).
    for (int i = 0; i < series->count(); ++i)
    {
        EXPECT_EQ(series->barSets()[i]->label(), chart.Points[i].Name);
        EXPECT_DOUBLE_EQ(series->barSets()[i]->at(i), chart.Points[i].Value);
    }
    ASSERT_EQ(chart.Points.front().Kind, apkShortfall);
    // The whole list is compared, so the shortfall bar is the one bar with a mark. The chart's
    // text separates lines with carriage returns and the mark with line feeds; replace() works in
    // place, hence the copy.
    EXPECT_EQ(FPage->MarkTexts(), QStringList{QString(chart.ShortfallMark).replace(u'\r', u'\n')});
    EXPECT_TRUE(chart.ShortfallMark.startsWith(u"Represents "_s));
    EXPECT_EQ(FPage->SubFooterText(), chart.SubFooter);
    EXPECT_TRUE(FPage->SubFooterText().startsWith(u"Of the Income "_s));
    // isVisibleTo asks whether the label would show if the page did, so the answer does not depend
    // on the page being open on screen.
    EXPECT_FALSE(FPage->lblNothingToShow->isVisibleTo(FPage.get()));
}

TEST_F(DBCalcAvgValuesTest, OnlyOneSelectsThePieChart)
{
    // Zero, a value above one and a negative value all have to fall back to the bar chart.
    for (const auto& [value, pie] : {std::pair{0, false}, std::pair{1, true}, std::pair{2, false}, std::pair{-3, false}})
    {
        FPage->SetChartType(value);
        EXPECT_EQ(FPage->lrbChartTypePie->isChecked(), pie) << value;
        EXPECT_EQ(FPage->lrbChartTypeBar->isChecked(), !pie) << value;
        FPage->UpdateDisplay(pasDisplay);
        // The same page goes through bar, pie, bar and bar again, so a count of one also shows
        // that the series of the previous pass was removed.
        ASSERT_EQ(FPage->Chart()->series().size(), 1);
        EXPECT_EQ(qobject_cast<QPieSeries*>(FPage->Chart()->series()[0]) != nullptr, pie) << value;
        EXPECT_EQ(FPage->Chart()->legend()->isVisible(), pie) << "the legend is the pie's";
    }
}

// Which settings apply in which chart.
TEST_F(DBCalcAvgValuesTest, TheSidePanelEnablesWhatTheChartUses)
{
    // The first four members are the settings put on the page, the last four the enabled states
    // expected from them.
    struct TCase
    {
        bool Pie;
        bool ByType;
        bool SubFooter;
        bool Manual;
        bool Group, Grid, SubFooterBox, ShortfallBox;
    };
    // The fixed income group is on for a bar chart with the sentence or for a pie by income type,
    // and the grid also needs the manual method. The sentence's box is off just for the pie by
    // type. The shortfall box is off just in the second case, where neither the sentence, the pie
    // nor the by-type data is chosen.
    const TCase cases[] = {
        {false, false, true, false, true, false, true, true},  {false, false, false, false, false, false, true, false},
        {false, false, true, true, true, true, true, true},    {true, true, false, true, true, true, false, true},
        {true, false, false, false, false, false, true, true}, {false, true, false, false, false, false, true, true},
    };
    for (const TCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.Pie << c.ByType << c.SubFooter << c.Manual);
        // All four settings are written on every pass because the page is shared by the cases and
        // would otherwise keep the previous one's values.
        FPage->SetChartType(c.Pie ? 1 : 0);
        FPage->icbPieChartData->SetEditValue(c.ByType ? 1 : 0);
        FPage->lcbShowIncomeByTypeInChartSubFooter->setChecked(c.SubFooter);
        FPage->icbFixedIncomeActMethod->SetEditValue(c.Manual ? 1 : 0);
        FPage->UpdateDisplay(pasDisplay);
        EXPECT_EQ(FPage->lgFixedIncomeActs->isEnabled(), c.Group);
        EXPECT_EQ(FPage->tvwFixedIncomeActs->isEnabled(), c.Grid);
        EXPECT_EQ(FPage->lcbShowIncomeByTypeInChartSubFooter->isEnabled(), c.SubFooterBox);
        EXPECT_EQ(FPage->lcbIncludeShortfallIncomeAsIincomeType->isEnabled(), c.ShortfallBox);
    }
}

// Ticking an account in the grid (manual method) counts it as fixed income
// after the current event, and marks the client's data changed.
TEST_F(DBCalcAvgValuesTest, AnAccountTickedAsFixedIncomeMovesToTheFixedShare)
{
    FPage->UpdateDisplay(pasDisplay);
    EXPECT_FALSE(FPage->DataChanged());
    // Nothing counts as fixed at the start, so the total after the tick can be compared with the
    // rental income alone.
    EXPECT_DOUBLE_EQ(FPage->ChartValues().TypeTotal[aitFixed], 0);
    FPage->icbFixedIncomeActMethod->SetEditValue(1);
    TColumnModel<TFixedIncomeActRow>& grid = FPage->FixedIncomeActs();
    // The row is looked up by the account's unique name, so the test does not depend on the order
    // of the grid.
    const int row = grid.FindRow([&](const TFixedIncomeActRow& r) {
        return r.UniqueName == FHome.RentalIncome->GetUniqueName();
    });
    ASSERT_GE(row, 0);
    EXPECT_FALSE(grid.At(row).Fixed);
    // The tick goes through the model with the check state role, the way a view passes on a click.
    ASSERT_TRUE(grid.setData(grid.index(row, 0), Qt::Checked, Qt::CheckStateRole));
    EXPECT_TRUE(FPage->DataChanged());
    // The change mark is set at once, but the chart is worked out later; running the event loop
    // for 20 ms lets that happen before the totals are read.
    QTest::qWait(20);
    // The expected figure is the engine's average after-tax income of this one account. Since the
    // total started at 0, an exact match means no other account was added.
    const double rental = FHome.Values().Averages()
                              .IncomeByAccount(FHome.RentalIncome, {}, {rartTransfer}, rittAfterTax, false)
                              .ToDouble();
    EXPECT_DOUBLE_EQ(FPage->ChartValues().TypeTotal[aitFixed], rental);
    EXPECT_GT(FPage->ChartValues().TypeShare[aitFixed], 0);
    // The sentence follows the tick without another call of UpdateDisplay.
    EXPECT_EQ(FPage->SubFooterText(), FPage->ChartValues().SubFooter);
}

TEST_F(DBCalcAvgValuesTest, AHouseholdWithEmptyAccountsSaysWhyTheChartIsEmpty)
{
    EmptyTheHousehold(FHome);
    // Both chart types are tried, as each has to come out without points and show the message in
    // place of a chart.
    for (int type : {0, 1})
    {
        FPage->SetChartType(type);
        FPage->icbPieChartData->SetEditValue(1);
        FPage->UpdateDisplay(pasDisplay);
        EXPECT_TRUE(FPage->ChartValues().Points.empty()) << type;
        EXPECT_TRUE(FPage->lblNothingToShow->isVisibleTo(FPage.get())) << type;
        EXPECT_FALSE(FPage->lblNothingToShow->text().isEmpty());
        EXPECT_EQ(FPage->FixedIncomeActs().RowCount(), 0);
    }
}

// A bar chart of more than five bars prints plain names and the values as
// marks; the screen keeps the values under the names.
TEST_F(DBCalcAvgValuesTest, ACrowdedBarChartPrintsTheValuesAsMarks)
{
    FPage->UpdateDisplay(pasDisplay);
    // The switch to marks applies above five bars, so the household must give at least six for the
    // rest of the test to mean anything.
    ASSERT_GT(FPage->ChartValues().Points.size(), 5U);
    TPELXReportGraphic other(u"Gap_GeneralValues"_s);
    EXPECT_FALSE(FPage->GetReportGraphic(other));
    // The name is accepted in capitals although the class answers Gap_AvgValues, while the other
    // page's graphic above is refused.
    TPELXReportGraphic graphic(u"GAP_AVGVALUES"_s);
    graphic.SetRect(QRect(0, 0, 700, 400));
    graphic.SetUseBitmap(true);
    graphic.Bitmap() = QImage(700, 400, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the white fill is what lets the scan below take any
    // other colour as drawn.
    graphic.Bitmap().fill(Qt::white);
    ASSERT_TRUE(FPage->GetReportGraphic(graphic));
    const TAvgValuesChart& chart = FPage->ChartValues();
    QStringList names;
    QStringList values;
    for (const TAvgValuesPoint& p : chart.Points)
    {
        names << p.Name;
        values << FormatCurrencyText(p.Value, 0);
    }
    EXPECT_EQ(FPage->PrintedLabels(), names);
    EXPECT_EQ(FPage->PrintedMarks(), values);
    // Printing takes the values out of the names, and this setting and the bold text in the first
    // label show that the screen's form is back afterwards.
    EXPECT_TRUE(FPage->IncludeValueInName()) << "the screen's labels come back";
    EXPECT_TRUE(chart.Points.front().Label.contains(u"<b>"_s));
    bool drawn = false;
    // Every third pixel in both directions is sampled, and both loops stop at the first one that
    // is not white.
    for (int y = 0; y < 400 && !drawn; y += 3)
        for (int x = 0; x < 700 && !drawn; x += 3)
            drawn = graphic.Bitmap().pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_TRUE(drawn);

    FPage->BeforePrint(nullptr, {});
    EXPECT_EQ(FPage->dmAvgValues().plGapAvgValues().RecordCount(), static_cast<int>(chart.Points.size()));
    // The addresses are compared: the shared module must hand out the very pipeline the page has
    // filled, not a copy.
    EXPECT_EQ(FGap->Pipeline(u"plGapAvgValues"_s), &FPage->dmAvgValues().plGapAvgValues());
}

// The page at 1366 x 768 with its side panel, kept under artifacts/gap-pages/.
TEST_F(DBCalcAvgValuesTest, PictureOfThePage)
{
    FPage->UpdateDisplay(pasDisplay);
    SaveResultPagePicture(*FPage, u"gap-average-values-1366x768.png"_s);
}

}   // namespace
