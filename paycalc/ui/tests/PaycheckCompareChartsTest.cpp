// The paycheck comparison charts window on a paycheck of 2,000.00 every two
// weeks (TSA 100.00) and two proposals: slices only where a part has an
// amount, the report legend, the stacked bars and their labels, when a
// menu choice redraws, the report pictures, the settings written back, and
// pictures of the window at 1366 x 768.
#include "paycalc/ui/PaycheckCompareCharts.h"

#include "BiweeklyPaycheckTestSupport.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "paycheck/PaySetup.h"
#include "platform/report/ReportGraphics.h"

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QPicture>
#include <QPieSeries>
#include <QSpinBox>
#include <QStackedBarSeries>
#include <gtest/gtest.h>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks has one slot per client scenario and holds plain pointers: the current slot points at
// Pay(), the others at copies that Others owns. The copies are made in SetUp, so a test that
// changes Pay() afterwards changes the current scenario alone and must repeat the change on Others
// if all three are to have it.
class PaycheckCompareCharts : public TBiweeklyPaycheckTest
{
protected:
    void SetUp() override
    {
        TBiweeklyPaycheckTest::SetUp();
        // The config is shared by the whole process, and the window writes its choices back to it.
        // Dropping it first keeps a graph type or grouping left by another test out of these
        // charts; the classes are registered before PaySetup() looks its object up by name.
        FreeConfig();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        GetConfig()->LoadFromStream(nullptr);
        // Set before the copies below are made, so each proposal starts with the same 100.00.
        Pay().SetTSADollar(Currency(100));
        Checks[csClient][pitCurrent] = &Pay();
        // Starting at pitMaximum leaves the current slot on Pay(). Each copy is a heap object of
        // its own, so the raw pointers in Checks stay valid when the vector grows and moves its
        // owners.
        for (int t = pitMaximum; t < PaycheckIllustrationTypeCount; ++t)
        {
            Others.push_back(std::make_unique<TPaycheck>());
            Others.back()->Assign(Pay());
            Checks[csClient][t] = Others.back().get();
        }
        // Only the first proposal has a 457 contribution; the second
        // contributes more to the TSA.
        Checks[csClient][pitMaximum]->SetFour57Dollar(Currency(150));
        Checks[csClient][pitProposed1]->SetTSADollar(Currency(250));
    }
    void TearDown() override
    {
        // The window goes first: it was built on Checks, which points into Others, and it writes
        // its settings back on destruction, which needs the config still there.
        Window.reset();
        Others.clear();
        FreeConfig();
        TBiweeklyPaycheckTest::TearDown();
    }
    // Shows the window but leaves the first drawing to the caller, who calls UpdateDisplay once
    // the scenario is set up. The reference lasts until Window is reset or the next call replaces
    // it.
    TfrmPaycheckCharts& MakeWindow(int aCharts = 3)
    {
        Window = std::make_unique<TfrmPaycheckCharts>(nullptr, Checks);
        Window->AfterCreate();
        Window->SetChartCount(aCharts);
        Window->show();
        return *Window;
    }
    static TPaySetup& PaySetup() { return *GetConfigAs<TPaySetup>(u"Paycheck"_s); }
    // Null unless the chart holds exactly one series and that is a pie; for stacked bars the cast
    // gives null.
    static QPieSeries* Pie(QChartView* aView)
    {
        const QList<QAbstractSeries*> series = aView->chart()->series();
        return series.size() == 1 ? qobject_cast<QPieSeries*>(series.first()) : nullptr;
    }
    // A chart without a pie gives an empty list, so a test fails on the count instead of reading
    // through a null pointer.
    static QStringList SliceLabels(QChartView* aView)
    {
        QStringList labels;
        if (QPieSeries* pie = Pie(aView))
            for (QPieSlice* slice : pie->slices())
                labels << slice->label();
        return labels;
    }

    std::vector<std::unique_ptr<TPaycheck>> Others;
    TPaycheckCalcs Checks{};
    std::unique_ptr<TfrmPaycheckCharts> Window;
};

TEST_F(PaycheckCompareCharts, StartsWithItsScenariosAndRedrawsOnlyWhenShownOrPrinting)
{
    // Built directly and not through MakeWindow, which would show it; the count of -1 is the state
    // before SetChartCount.
    TfrmPaycheckCharts hidden(nullptr, Checks);
    EXPECT_EQ(hidden.ChartCount(), -1);
    EXPECT_EQ(hidden.Chart2Illustration(), pitMaximum);
    EXPECT_EQ(hidden.Chart3Illustration(), pitProposed1);
    EXPECT_EQ(hidden.windowTitle(), u"Paycheck Comparison Graphs"_s);
    EXPECT_EQ(hidden.property("HelpContext").toInt(), 8500);
    hidden.SetChartCount(2);
    hidden.UpdateDisplay(false);
    EXPECT_EQ(hidden.ChartValues().Count(), 0) << "hidden and not printing: nothing drawn";
    hidden.UpdateDisplay(true);
    // With two charts the parts are take-home pay, the TSA, the 457 of Quick Max and taxes.
    EXPECT_EQ(hidden.ChartValues().Count(), 4);
}

TEST_F(PaycheckCompareCharts, APartOfOnlyAProposalIsListedButSlicedOnlyWhereItHasAnAmount)
{
    TfrmPaycheckCharts& w = MakeWindow();
    w.UpdateDisplay(true);
    const QString four57 = Employer.Four57().FundName();
    const QString tsa = Employer.TSA().FundName();
    ASSERT_EQ(w.LegendItems().size(), 4);
    EXPECT_TRUE(w.LegendItems().at(2).startsWith(four57 + u'=')) << w.LegendItems().join(u", "_s).toStdString();
    // A legend entry is the part's name, an equals sign and the colour as a decimal number. Taxes
    // come last, after take-home pay, the TSA and the 457.
    EXPECT_EQ(w.LegendItems().at(3), u"Taxes="_s + QString::number(PaycheckChartHighlightColor))
        << "taxes are highlighted by default";

    EXPECT_FALSE(w.Chart1->isHidden());
    EXPECT_FALSE(w.Chart3->isHidden());
    EXPECT_EQ(w.Chart1->chart()->title(), u"Current"_s);
    EXPECT_EQ(w.Chart2->chart()->title(), u"Quick Max"_s);
    EXPECT_EQ(w.Chart3->chart()->title(), u"Proposed #1"_s);
    const QStringList current = SliceLabels(w.Chart1);
    // The 457 is 0 here, so the legend's four parts leave three slices: take-home pay, TSA and
    // taxes. Only the start of the take-home label is compared, as its amount depends on the taxes
    // withheld.
    ASSERT_EQ(current.size(), 3) << current.join(u", "_s).toStdString();
    EXPECT_TRUE(current.at(0).startsWith(u"Take Home $"_s));
    EXPECT_EQ(current.at(1), tsa + u" $100"_s);
    EXPECT_EQ(SliceLabels(w.Chart2).size(), 4);
    EXPECT_TRUE(SliceLabels(w.Chart2).contains(four57 + u" $150"_s));
    EXPECT_TRUE(SliceLabels(w.Chart3).contains(tsa + u" $250"_s));
    EXPECT_FALSE(w.Chart2->chart()->legend()->isVisible());

    w.SetChartCount(2);
    // False is enough now because the window is visible; the third chart goes with the lower
    // count.
    w.UpdateDisplay(false);
    EXPECT_TRUE(w.Chart3->isHidden());
}

TEST_F(PaycheckCompareCharts, StackedBarsRunFromTheLastScenarioToCurrent)
{
    TfrmPaycheckCharts& w = MakeWindow();
    w.UpdateDisplay(false);
    // The bars of all scenarios share Chart2, which is why the other two views are hidden.
    w.actBarVert->trigger();
    EXPECT_EQ(PaySetup().GraphType(), pctBarVert);
    EXPECT_TRUE(w.Chart1->isHidden()) << "a new graph type redraws at once";
    EXPECT_TRUE(w.Chart3->isHidden());
    const QList<QAbstractSeries*> series = w.Chart2->chart()->series();
    ASSERT_EQ(series.size(), 1);
    auto* bars = qobject_cast<QStackedBarSeries*>(series.first());
    ASSERT_NE(bars, nullptr);
    ASSERT_EQ(bars->count(), 4) << "one stacked series per part";
    // Sets follow the order of the legend, so index 2 is the 457. Inside a set each position is a
    // scenario, last one first: 0, 150, 0 stands for Proposed #1, Quick Max and Current, and the
    // axis categories must keep that same order.
    QBarSet* four57 = bars->barSets().at(2);
    EXPECT_EQ(four57->label(), Employer.Four57().FundName());
    EXPECT_EQ(four57->at(0), 0) << "Proposed #1 has none";
    EXPECT_EQ(four57->at(1), 150) << "Quick Max";
    EXPECT_EQ(four57->at(2), 0) << "Current has none";
    auto* labels = qobject_cast<QBarCategoryAxis*>(w.Chart2->chart()->axes(Qt::Horizontal).value(0));
    ASSERT_NE(labels, nullptr);
    EXPECT_EQ(labels->categories(), (QStringList{u"Proposed #1"_s, u"Quick Max"_s, u"Current"_s}));
    EXPECT_TRUE(w.Chart2->chart()->title().isEmpty());

    w.actBarHorz->trigger();
    ASSERT_EQ(w.Chart2->chart()->series().size(), 1);
    EXPECT_EQ(w.Chart2->chart()->series().first()->type(), QAbstractSeries::SeriesTypeHorizontalStackedBar);
    // Lying bars carry their scenario names on the vertical axis instead.
    EXPECT_FALSE(w.Chart2->chart()->axes(Qt::Vertical).isEmpty());
}

TEST_F(PaycheckCompareCharts, TheGroupCheckAloneWaitsForTheNextRedraw)
{
    // 40.00 of Section 125 and 40.00 after tax are 2 % each of the pay.
    Pay().SetSec125(Currency(40));
    Pay().SetAfterTaxValue(Currency(40));
    TfrmPaycheckCharts& w = MakeWindow(1);
    w.UpdateDisplay(false);
    const int before = static_cast<int>(SliceLabels(w.Chart1).size());
    // Take-home pay, TSA, Section 125, after-tax and taxes.
    ASSERT_EQ(before, 5);
    // At 5 % the two slices of 40.00 (40 / 2,000 = 2 %) fall below the limit and merge into one of
    // 80, so five slices become four. The TSA's 100.00 is exactly 5 % and stays by itself, so a
    // slice must be smaller than the limit to be gathered.
    w.spnGroupPercent->setValue(5);
    w.actGroupPieSlices->setChecked(true);
    EXPECT_EQ(SliceLabels(w.Chart1).size(), before) << "not redrawn yet";
    w.UpdateDisplay(false);
    const QStringList grouped = SliceLabels(w.Chart1);
    ASSERT_EQ(grouped.size(), 4) << grouped.join(u", "_s).toStdString();
    EXPECT_EQ(grouped.back(), u"Other $80"_s);

    w.actBarVert->trigger();
    EXPECT_FALSE(w.actGroupPieSlices->isEnabled()) << "gathering slices is for pies only";
    EXPECT_FALSE(w.spnGroupPercent->isEnabled());
    // From here on w refers to a destroyed window, so the remaining checks read only the settings
    // object.
    Window.reset();
    EXPECT_TRUE(PaySetup().GroupPieSlice()) << "written back when the window goes";
    EXPECT_EQ(PaySetup().GroupPieSlicePercent(), 5);
}

TEST_F(PaycheckCompareCharts, ReportPicturesArePaintedForTheirNamesOnly)
{
    TfrmPaycheckCharts& w = MakeWindow();
    // Makes the active pie the one of Proposed #1, drawn in Chart3. That is the chart whose title
    // is checked again after painting.
    w.SetActiveIllustration(pitProposed1);
    w.UpdateDisplay(true);
    TPELXReportGraphics graphics;
    graphics.Add(u"PaycheckCurrentPie"_s, QRect(0, 0, 300, 200));
    graphics.Add(u"PaycheckActivePie"_s, QRect(0, 0, 300, 200));
    graphics.Add(u"PaycheckCurrentActiveBar"_s, QRect(0, 0, 300, 200));
    graphics.Add(u"PayProjGrowth"_s, QRect(0, 0, 300, 200));
    // Goes by the name of each requested picture and what is on display; a request it doesn't
    // serve keeps its null picture.
    w.GetGraphics(graphics);
    EXPECT_FALSE(graphics[0]->Metafile().isNull());
    EXPECT_FALSE(graphics[1]->Metafile().isNull());
    EXPECT_TRUE(graphics[2]->Metafile().isNull()) << "no bars while pies are shown";
    EXPECT_TRUE(graphics[3]->Metafile().isNull()) << "another window's picture";
    EXPECT_EQ(w.Chart3->chart()->title(), u"Proposed #1"_s) << "titles come back after painting";
    EXPECT_EQ(w.Chart1->chart()->title(), u"Current"_s);
}

TEST_F(PaycheckCompareCharts, PicturesOfPiesAndStackedBars)
{
    Pay().SetSec125(Currency(120));
    for (auto& other : Others)
        other->SetSec125(Currency(120));
    TfrmPaycheckCharts& w = MakeWindow();
    w.resize(1366, 768);
    w.UpdateDisplay(false);
    ASSERT_TRUE(QDir().mkpath(PELX_ARTIFACTS_DIR));
    // Pending events are handled before and after ArrangeCharts so that sizes have settled when
    // the window is grabbed. Switching off dithering keeps flat areas in one colour in the indexed
    // image. The size check needs a device pixel ratio of 1, since grab() scales its pixels by
    // that ratio.
    const auto take = [&](const QString& aName) {
        QApplication::processEvents();
        w.ArrangeCharts();
        QApplication::processEvents();
        const QImage picture = w.grab().toImage().convertToFormat(QImage::Format_Indexed8, Qt::AvoidDither);
        EXPECT_EQ(picture.size(), QSize(1366, 768));
        EXPECT_TRUE(picture.save(QStringLiteral(PELX_ARTIFACTS_DIR) + u"/paycheck-compare-charts-"_s + aName +
                                 u"-1366x768.png"_s));
    };
    take(u"pies"_s);
    w.actBarVert->trigger();
    take(u"stacked-bars"_s);
}

}   // namespace
