// The distribution priority editor on the engine tests' household: a drag
// with the mouse from one row to another stores the new order and tells the
// host, a drop on the same row or a press outside the rows does nothing,
// the radio items and the footer follow the stored orders, and clearing
// asks first.
#include "gap/ui/RetireActDistPriority.h"

#include "../../../engine/driver/tests/HouseholdFixture.h"

#include "engine/driver/RetireActDistMgr.h"
#include "engine/driver/RetireSavingValues.h"

#include <QLabel>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RetireActDistPriorityTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FEditor = std::make_unique<TframeActDistPriorityEditor>(nullptr, true, &FHome.Calcs());
        FEditor->resize(260, 500);
        FEditor->SetRetireYear(2029);
        FEditor->SetOnOrderChanged([this](QObject* aSender) {
            EXPECT_EQ(aSender, FEditor.get());
            ++FChanges;
        });
        FEditor->SetDisplayYear(2029);
        FEditor->UpdateDisplay();
        FEditor->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FEditor.get()));
    }
    QPoint RowCentre(int aRow) const
    {
        QTableView* grid = FEditor->grdAccounts;
        return grid->visualRect(grid->model()->index(aRow, 6)).center();
    }
    void Drag(int aFrom, int aTo)
    {
        QWidget* vp = FEditor->grdAccounts->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, RowCentre(aFrom));
        QMouseEvent move(QEvent::MouseMove, RowCentre(aTo), vp->mapToGlobal(RowCentre(aTo)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &move);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, RowCentre(aTo));
    }

    THouseholdFixture FHome;
    std::unique_ptr<TframeActDistPriorityEditor> FEditor;
    int FChanges = 0;
};

TEST_F(RetireActDistPriorityTest, OnlyTheNameColumnIsShown)
{
    QTableView* grid = FEditor->grdAccounts;
    ASSERT_EQ(grid->model()->columnCount(), 10);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(grid->isColumnHidden(c), c != 6) << c;
    EXPECT_EQ(grid->model()->headerData(6, Qt::Horizontal).toString(), u"Name"_s);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), u"Tax Bracket"_s);
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 4)).toString(), u"0%"_s);
    EXPECT_EQ(grid->model()->rowCount(), FEditor->Names().size());
    EXPECT_GT(FEditor->RequiredWidth(), 0);
}

TEST_F(RetireActDistPriorityTest, DraggingARowStoresTheNewOrderAndTellsTheHost)
{
    const QStringList before = FEditor->Names();
    ASSERT_GE(before.size(), 3);
    EXPECT_FALSE(FEditor->lgFooter->isVisibleTo(FEditor.get()));
    Drag(2, 0);
    EXPECT_EQ(FChanges, 1);
    QStringList expected = before;
    expected.move(2, 0);
    EXPECT_EQ(FEditor->Names(), expected);
    const TRetireDateActPriorties& years = FHome.Values().DistMgr().TaxNeutral().Years();
    ASSERT_EQ(years.Count(), 1);
    EXPECT_EQ(years[0]->Year(), 0);
    EXPECT_TRUE(FHome.Values().GetDirty());
    // The footer appears with the first stored order.
    EXPECT_TRUE(FEditor->lgFooter->isVisibleTo(FEditor.get()));
    EXPECT_TRUE(FEditor->btnClearAll->isVisibleTo(FEditor.get()));
    EXPECT_TRUE(FEditor->btnClearActive->isEnabled());
    EXPECT_FALSE(FEditor->btnClear->isVisibleTo(FEditor.get()));
}

TEST_F(RetireActDistPriorityTest, ADropOnTheSameRowOrAPressOutsideTheRowsDoesNothing)
{
    const QStringList before = FEditor->Names();
    Drag(1, 1);
    QWidget* vp = FEditor->grdAccounts->viewport();
    const QPoint below(10, vp->height() - 2);
    ASSERT_FALSE(FEditor->grdAccounts->indexAt(below).isValid());
    QTest::mousePress(vp, Qt::LeftButton, {}, below);
    QMouseEvent move(QEvent::MouseMove, RowCentre(0), vp->mapToGlobal(RowCentre(0)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(vp, &move);
    QTest::mouseRelease(vp, Qt::LeftButton, {}, RowCentre(0));
    EXPECT_EQ(FChanges, 0);
    EXPECT_EQ(FEditor->Names(), before);
    EXPECT_FALSE(FHome.Values().DistMgr().GetHasCustomOrdering());
}

TEST_F(RetireActDistPriorityTest, ALaterYearWithFirstYearCheckedStoresTheOrderAtRetirement)
{
    FEditor->SetAllowPostRetireChanges(true);
    FEditor->SetDisplayYear(2035);
    EXPECT_TRUE(FEditor->lgOrderChanges->isVisibleTo(FEditor.get()));
    EXPECT_EQ(FEditor->lliChangesStart->text(), u"Priority Starting 2035."_s);
    EXPECT_FALSE(FEditor->lrbChangeAllYears->isChecked());
    EXPECT_FALSE(FEditor->lrbChangeSelectedYear->isChecked());
    FEditor->lrbChangeAllYears->setChecked(true);
    Drag(0, 1);
    FEditor->lrbChangeSelectedYear->setChecked(true);
    Drag(0, 1);
    const TRetireDateActPriorties& years = FHome.Values().DistMgr().TaxNeutral().Years();
    ASSERT_EQ(years.Count(), 2);
    EXPECT_EQ(years[0]->Year(), 0);
    EXPECT_EQ(years[1]->Year(), 2035);
    EXPECT_EQ(FChanges, 2);
    // Active clears the change year's order without asking.
    FEditor->SetOnConfirmClear([] {
        ADD_FAILURE() << "asked";
        return false;
    });
    FEditor->btnClearActive->click();
    EXPECT_EQ(FChanges, 3);
    EXPECT_FALSE(FHome.Values().DistMgr().GetHasCustomizationForYear(2035));
    EXPECT_FALSE(FEditor->btnClearActive->isEnabled());
}

TEST_F(RetireActDistPriorityTest, ClearAllAsksAndANoKeepsTheOrders)
{
    Drag(1, 0);
    ASSERT_EQ(FChanges, 1);
    int asked = 0;
    bool answer = false;
    FEditor->SetOnConfirmClear([&] {
        ++asked;
        return answer;
    });
    FEditor->btnClearAll->click();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(FChanges, 1);
    EXPECT_TRUE(FHome.Values().DistMgr().GetHasCustomOrdering());
    answer = true;
    FEditor->btnClearAll->click();
    EXPECT_EQ(FChanges, 2);
    EXPECT_FALSE(FHome.Values().DistMgr().GetHasCustomOrdering());
    EXPECT_FALSE(FEditor->lgFooter->isVisibleTo(FEditor.get()));
}

}   // namespace
