// The three projection pages on inputs the projection cannot take or that
// reach its edges (a return of -100 % or 50 %, no contributions, retirement
// too close for a wait): no cell, bar or point shows "nan" or "inf", and
// nothing fails.
#include "paycalc/ui/PayProjCharts.h"
#include "paycalc/ui/PayProjCostOfWaiting.h"
#include "paycalc/ui/PayProjGrids.h"

#include "PayProjFixture.h"
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "paycheck/PaySetup.h"

#include <QBarSet>
#include <QTableView>
#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// Runs the cost-of-waiting, grids and charts pages on five extreme cases and looks for figures
// that are not finite. Each case changes a new fixture, assigns the first proposal, and then makes
// each page on the same print data, sets its scenario and updates it. Table cells and the payout
// note are searched as text, while bars and chart points are tested as numbers. In this helper
// true is the bad result, found when a cell contains "nan" or "inf" in upper or lower case.
bool ShowsNoNumberText(const QAbstractItemModel& aModel)
{
    for (int r = 0; r < aModel.rowCount(); ++r)
        for (int c = 0; c < aModel.columnCount(); ++c)
        {
            const QString text = aModel.index(r, c).data().toString().toLower();
            if (text.contains(u"nan"_s) || text.contains(u"inf"_s))
                return true;
        }
    return false;
}

class PayProjPagesBadInput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FreeConfig();
        RegisterSettingsClasses(PaycheckSettingsRegistrations());
        GetConfig()->LoadFromStream(nullptr);
    }
    void TearDown() override { FreeConfig(); }
};

TEST_F(PayProjPagesBadInput, NoPageShowsANumberThatIsNone)
{
    struct Case
    {
        const char* Label;
        TDateTime Today;
        // Runs before the proposal is assigned, so the assignment already works on the changed
        // inputs.
        std::function<void(TPayProjFixture&)> Change;
    };
    const Case cases[] = {
        {"a return of -100 %", EncodeDate(2026, 1, 15), [](TPayProjFixture& f) { f.TSA().SetAccumROR(-100); }},
        {"a return of 50 %", EncodeDate(2026, 1, 15), [](TPayProjFixture& f) { f.TSA().SetAccumROR(50); }},
        {"a payout return of -100 %", EncodeDate(2026, 1, 15), [](TPayProjFixture& f) { f.TSA().SetPayoutROR(-100); }},
        {"no contributions and no balance", EncodeDate(2026, 1, 15),
         [](TPayProjFixture& f) {
             // Both the pre-tax and the Roth deposit go to zero on every paycheck, so no scenario
             // brings a contribution back.
             for (auto& pay : f.Paychecks)
             {
                 pay->SetTSADollar(Currency());
                 pay->SetRothTSADollar(Currency());
             }
             f.TSA().SetActBalance(Currency());
         }},
        {"retirement three months away", EncodeDate(2046, 1, 15), [](TPayProjFixture&) {}},
    };
    for (const Case& c : cases)
    {
        // A new fixture per case keeps one case's change out of the next. It is declared before
        // the pages, so it outlives them and the print data they point to.
        TPayProjFixture f(c.Today);
        c.Change(f);
        f.Assign(pitProposed1);

        TframePayProjCalcCTW ctw(nullptr, nullptr, &f.Print());
        ctw.SetActiveScenario(pitProposed1);
        ctw.UpdateDisplay();
        EXPECT_FALSE(ShowsNoNumberText(*ctw.Rows())) << c.Label;
        // A bar's value is a number and not a cell text, so it needs its own check.
        for (int i = 0; i < ctw.Bars()->count(); ++i)
            EXPECT_TRUE(std::isfinite(ctw.Bars()->at(i))) << c.Label;

        TframePayProjCalcGrids grids(nullptr, nullptr, &f.Print());
        grids.SetActiveScenario(pitProposed1);
        grids.UpdateDisplay();
        EXPECT_FALSE(ShowsNoNumberText(*grids.AccumRows())) << c.Label;
        EXPECT_FALSE(ShowsNoNumberText(*grids.DistRows())) << c.Label;

        TframePayProjCalcAccumDistChart charts(nullptr, nullptr, &f.Print());
        charts.SetActiveScenario(pitProposed1);
        charts.UpdateDisplay();
        // The lists are reached through pointers, which avoids copying them. X is checked as well
        // as Y, since either one could spoil a point.
        for (const auto* list : {&charts.ChartData().OneChart, &charts.ChartData().Accum, &charts.ChartData().Dist})
            for (const TPayProjChartSeries& s : *list)
                for (const TPayProjChartPoint& p : s.Points)
                    EXPECT_TRUE(std::isfinite(p.Y) && std::isfinite(p.X)) << c.Label << " " << s.Name.toStdString();
        EXPECT_FALSE(charts.PayoutNoteText().toLower().contains(u"nan"_s)) << c.Label;
        EXPECT_FALSE(charts.PayoutNoteText().toLower().contains(u"inf"_s)) << c.Label;
    }
}

}   // namespace
