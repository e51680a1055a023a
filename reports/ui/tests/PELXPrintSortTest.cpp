// The order dialog: saved orders applied to a category's reports, the
// lists it shows and the order it stores.
#include "reports/ui/PELXPrintSort.h"
#include "PrintTestSupport.h"

#include <gtest/gtest.h>

namespace {

QStringList Shown(const TReportListDataSource& aSource)
{
    QStringList ids;
    for (const TCalculatorReport* report : aSource.Pointers())
        ids << report->ReportID();
    return ids;
}

TEST(PELXPrintSort, SavedOrderMovesNamedReportsToTheFront)
{
    struct Case
    {
        QStringList Order;
        QStringList Expected;
    };
    const Case cases[] = {
        {{"12", "7"}, {"12", "7", "5"}},
        {{"99", "7"}, {"7", "5", "12"}},
        {{"12", "12", " 5"}, {"12", "5", "7"}},
        {{}, {"5", "7", "12"}},
    };
    TTestPrintable window;
    TPELXCalculatorReports reports;
    TPELXCalculatorReport* calc = reports.Add(&window, "DAT", "Client Data");
    AddReports(*calc, "Reports", {{"5"}, {"7"}, {"12"}});
    for (const Case& c : cases)
    {
        TReportListDataSource source;
        source.SetReports(&calc->Categories()[0]->Reports());
        source.LoadConfig(c.Order);
        EXPECT_EQ(Shown(source), c.Expected) << c.Order.join(',').toStdString();
        EXPECT_EQ(source.ReportOrderIds(), c.Expected.join(", "));
    }
}

TEST(PELXPrintSort, ListsCalculatorsAndCategoriesAndStoresTheOrder)
{
    TTestPrintable window;
    TfrmPELXPrintSort dialog;
    EXPECT_FALSE(dialog.PrepareLists());

    TPELXCalculatorReport* calc = dialog.Reports().Add(&window, "DAT", "Client Data");
    AddReports(*calc, "", {{"1"}, {"2"}, {"3"}});
    AddReports(*calc, "Extras", {{"4"}});
    dialog.Configs().Add("DAT", "")->ReportIdOrder() = QStringList({"3"});
    ASSERT_TRUE(dialog.PrepareLists());
    EXPECT_FALSE(dialog.CalculatorListShown());
    EXPECT_EQ(dialog.CategoryNames(), QStringList({"General Reports", "Extras"}));
    EXPECT_TRUE(dialog.CategoryLineShown());
    EXPECT_EQ(Shown(dialog.DataSource()), QStringList({"3", "1", "2"}));

    EXPECT_EQ(dialog.FocusedRow(), 0);
    EXPECT_FALSE(dialog.CanMoveUp());
    dialog.MoveDown();
    EXPECT_EQ(dialog.FocusedRow(), 1);
    EXPECT_EQ(Shown(dialog.DataSource()), QStringList({"1", "3", "2"}));
    dialog.SetFocusedRow(2);
    EXPECT_FALSE(dialog.CanMoveDown());
    dialog.MoveUp();
    EXPECT_EQ(dialog.Configs().GetByTypeAndCat("DAT", "")->ReportIdOrder(), QStringList({"1", "2", "3"}));
    // The registry's own order is not changed by the dialog.
    EXPECT_EQ(calc->Categories()[0]->Reports()[0]->ReportID(), "1");
    EXPECT_EQ(calc->Categories()[0]->Reports()[2]->ReportID(), "3");

    dialog.SelectCategory(1);
    EXPECT_EQ(Shown(dialog.DataSource()), QStringList({"4"}));
    EXPECT_FALSE(dialog.CanMoveDown());
}

}   // namespace
