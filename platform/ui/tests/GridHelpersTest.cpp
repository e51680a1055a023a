// The grid helpers on a real table view over a sorted proxy: selected rows
// in the model underneath, the header's column chooser, and the widths and
// order a window stores.
#include "platform/ui/GridHelpers.h"

#include "core/types/ColumnModel.h"
#include "core/types/IniFiles.h"

#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

struct TPerson
{
    QString Name;
    QString City;
    QString Phone;
};

class GridHelpersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FModel.Reset({{"Cole", "Austin", "1"}, {"Adams", "Boston", "2"}, {"Baker", "Chicago", "3"}});
        FProxy.setSourceModel(&FModel);
        FGrid.setModel(&FProxy);
        FGrid.resize(600, 300);
    }

    // Selects the rows of the view, in this order.
    void Select(std::initializer_list<int> aViewRows)
    {
        for (int row : aViewRows)
            FGrid.selectionModel()->select(FProxy.index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    TColumnModel<TPerson> FModel{{TextColumn<TPerson>("Name", &TPerson::Name),
                                  TextColumn<TPerson>("City", &TPerson::City),
                                  TextColumn<TPerson>("Phone", &TPerson::Phone)}};
    QSortFilterProxyModel FProxy;
    QTableView FGrid;
};

TEST_F(GridHelpersTest, SelectedRowsAreRowsOfTheModelUnderTheSort)
{
    SetupSortedGrid(&FGrid, QAbstractItemView::ExtendedSelection, 0);
    // Sorted by name: Adams (1), Baker (2), Cole (0).
    ASSERT_EQ(FProxy.index(0, 0).data().toString(), "Adams");
    Select({2, 0});
    EXPECT_EQ(SelectedSourceRows(&FGrid), QList<int>({0, 1}));
    EXPECT_EQ(FGrid.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_TRUE(FGrid.isSortingEnabled());

    FocusGridRow(&FGrid, 1);
    EXPECT_EQ(CurrentSourceRow(&FGrid), 2);
    EXPECT_EQ(SelectedSourceRows(&FGrid), QList<int>({2}));
    // A row out of range changes nothing.
    FocusGridRow(&FGrid, 3);
    EXPECT_EQ(CurrentSourceRow(&FGrid), 2);
    EXPECT_EQ(SourceRow(QModelIndex()), -1);

    // Through two proxies as well.
    QSortFilterProxyModel outer;
    outer.setSourceModel(&FProxy);
    EXPECT_EQ(SourceRow(outer.index(2, 1)), 0);
}

TEST_F(GridHelpersTest, NavigationKeysMoveTheCurrentRowWithinTheGrid)
{
    struct TCase
    {
        int From;
        int Key;
        int To;
    };
    const TCase cases[] = {
        {0, Qt::Key_Down, 1}, {2, Qt::Key_Down, 2}, {1, Qt::Key_Up, 0},       {0, Qt::Key_Up, 0},
        {1, Qt::Key_Home, 0}, {0, Qt::Key_End, 2},  {0, Qt::Key_PageDown, 2}, {2, Qt::Key_PageUp, 0},
    };
    // Shown, so that a page is the rows the grid's height holds.
    FGrid.show();
    for (const TCase& c : cases)
    {
        FGrid.setCurrentIndex(FProxy.index(c.From, 0));
        EXPECT_TRUE(MoveGridByKey(&FGrid, c.Key)) << c.Key;
        EXPECT_EQ(FGrid.currentIndex().row(), c.To) << "from " << c.From << " key " << c.Key;
    }
    EXPECT_FALSE(MoveGridByKey(&FGrid, Qt::Key_A));
}

TEST_F(GridHelpersTest, TheColumnChooserShowsAndHidesItsColumn)
{
    ShowColumnChooserInHeader(&FGrid);
    QHeaderView* header = FGrid.horizontalHeader();
    QAction* city = AddColumnChoice(&FGrid, header, 1, "City", "actShowCity", false);
    QMenu menu;
    QAction* phone = AddColumnChoice(&FGrid, &menu, 2, "Phone", "mnuPhone", true);

    EXPECT_EQ(header->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(header->actions(), QList<QAction*>({city}));
    EXPECT_EQ(menu.actions(), QList<QAction*>({phone}));
    EXPECT_EQ(city->objectName(), "actShowCity");
    EXPECT_TRUE(city->isCheckable());
    EXPECT_FALSE(city->isChecked());
    EXPECT_TRUE(FGrid.isColumnHidden(1));
    EXPECT_FALSE(FGrid.isColumnHidden(2));

    city->setChecked(true);
    phone->setChecked(false);
    EXPECT_FALSE(FGrid.isColumnHidden(1));
    EXPECT_TRUE(FGrid.isColumnHidden(2));
}

TEST_F(GridHelpersTest, ShownWidthsAreStoredFromTheLeftAndComeBack)
{
    QHeaderView* header = FGrid.horizontalHeader();
    SetColumnOrder(&FGrid, {2, 0, 1});
    header->resizeSection(0, 111);
    header->resizeSection(1, 122);
    header->resizeSection(2, 133);
    FGrid.setColumnHidden(0, true);
    TMemIniFile ini;
    ini.WriteInteger("Widths", "Item7", 5);   // an old entry goes
    WriteShownColumnWidths(&FGrid, ini, "Widths");
    QStringList keys;
    ini.ReadSection("Widths", keys);
    EXPECT_EQ(keys, QStringList({"Item0", "Item1"}));
    EXPECT_EQ(ini.ReadInteger("Widths", "Item0", 0), 133);   // Phone, the leftmost shown
    EXPECT_EQ(ini.ReadInteger("Widths", "Item1", 0), 122);   // City

    QTableView other;
    other.setModel(&FProxy);
    SetColumnOrder(&other, {2, 0, 1});
    other.setColumnHidden(0, true);
    const int nameWidth = other.horizontalHeader()->sectionSize(0);
    ReadShownColumnWidths(&other, ini, "Widths");
    EXPECT_EQ(other.horizontalHeader()->sectionSize(2), 133);
    EXPECT_EQ(other.horizontalHeader()->sectionSize(1), 122);
    EXPECT_EQ(other.horizontalHeader()->sectionSize(0), nameWidth);

    // No section, or a damaged entry, leaves the widths as they are.
    QTableView fresh;
    fresh.setModel(&FProxy);
    const QList<int> before = ColumnWidths(&fresh);
    ReadShownColumnWidths(&fresh, ini, "Missing");
    ini.WriteString("Bad", "Item0", "wide");
    ReadShownColumnWidths(&fresh, ini, "Bad");
    EXPECT_EQ(ColumnWidths(&fresh), before);
}

TEST_F(GridHelpersTest, OrderAndWidthsOfEveryColumnRoundTrip)
{
    SetColumnOrder(&FGrid, {1, 2, 0});
    EXPECT_EQ(ColumnOrder(&FGrid), QList<int>({1, 2, 0}));
    // Columns out of range are skipped.
    SetColumnOrder(&FGrid, {7, 0});
    EXPECT_EQ(ColumnOrder(&FGrid).size(), 3);

    SetColumnWidths(&FGrid, {90, 0, 70});
    FGrid.setColumnHidden(2, true);
    // A hidden column keeps the stored width; without one the default.
    EXPECT_EQ(ColumnWidths(&FGrid, {10, 20, 30}), QList<int>({90, FGrid.horizontalHeader()->sectionSize(1), 30}));
    EXPECT_EQ(ColumnWidths(&FGrid).at(2), FGrid.horizontalHeader()->defaultSectionSize());
}

}   // namespace
