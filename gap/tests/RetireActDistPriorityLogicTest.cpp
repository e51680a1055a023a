// The distribution priority editor's decisions on the engine tests'
// household: which accounts are listed and in which order, what a drop
// writes into the case's tax-neutral settings and for which year, the
// clearing of custom orders, and what the controls show.
#include "gap/RetireActDistPriorityLogic.h"

#include "../../engine/driver/tests/HouseholdFixture.h"

#include "engine/accounts/KnownIncomeAct.h"
#include "engine/accounts/LumpSumAct.h"
#include "engine/accounts/RetireAccount.h"
#include "engine/accounts/RetireActMgr.h"
#include "core/types/IniFiles.h"
#include "engine/driver/RetireActDistMgr.h"
#include "engine/driver/RetireSavingValues.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int RetireYear = 2029;

QStringList InternalNames(const TRetireActDistPriorityLogic& aLogic)
{
    QStringList names;
    for (const TActDistPriorityRow* row : aLogic.ViewRows())
        names << row->InternalName;
    return names;
}

// The order the case's settings give for aYear, independent of the editor.
QStringList CaseOrder(THouseholdFixture& aHome, int aYear)
{
    TRetireAccounts acts(&aHome.Calcs().ActMgr());
    aHome.Values().GetAccounts(acts, [](TRetireAccount* a) { return a->AllowReRequest(); });
    aHome.Values().DistMgr().TaxNeutral().SortRetireActs(aYear, acts);
    QStringList names;
    for (int i = 0; i < acts.Count(); ++i)
        names << acts[i]->InternalName();
    return names;
}

class RetireActDistPriorityLogicTest : public ::testing::Test
{
protected:
    std::unique_ptr<TRetireActDistPriorityLogic> Make(bool aAdvanced, int aDisplayYear, bool aPostRetire)
    {
        auto logic = std::make_unique<TRetireActDistPriorityLogic>(aAdvanced, &FHome.Calcs());
        logic->SetRetireYear(RetireYear);
        logic->SetDisplayYear(aDisplayYear);
        logic->SetAllowPostRetireChanges(aPostRetire);
        logic->UpdateRows();
        return logic;
    }

    THouseholdFixture FHome;
};

TEST_F(RetireActDistPriorityLogicTest, ListsOnlyTheAccountsThatMayBeAskedAgainInTheCaseOrder)
{
    auto logic = Make(true, RetireYear, true);
    EXPECT_EQ(InternalNames(*logic), CaseOrder(FHome, 0));
    ASSERT_GE(logic->Rows().size(), 3U);
    QStringList names;
    for (const TActDistPriorityRow& row : logic->Rows())
    {
        names << row.Name;
        EXPECT_TRUE(row.Act->AllowReRequest()) << row.Name.toStdString();
        EXPECT_EQ(row.TaxBracketID, 0);
        EXPECT_TRUE(row.Allow);
    }
    // Known incomes and lump sums are never asked again.
    for (TRetireAccount* never : std::initializer_list<TRetireAccount*>{FHome.RentalIncome, FHome.BenPension,
                                                                        FHome.HomeSale})
        EXPECT_FALSE(names.contains(never->GetName())) << never->GetName().toStdString();
    EXPECT_TRUE(names.contains(u"Ann IRA"_s));
    EXPECT_TRUE(names.contains(u"Brokerage"_s));
}

// Which year a drop writes, by mode, radio choice and year shown.
TEST_F(RetireActDistPriorityLogicTest, ADropStoresTheOrderOfTheChangeYear)
{
    struct Case
    {
        const char* Name;
        bool Advanced;
        bool PostRetire;
        TDistOrderApplyTo ApplyTo;
        int DisplayYear;
        int StoredYear;
    };
    const Case cases[] = {
        {"retirement year shown", true, true, doatNone, RetireYear, 0},
        {"later year, selected year and forward", true, true, doatSelectedYear, 2035, 2035},
        {"later year, first year of retirement", true, true, doatFirstYear, 2035, 0},
        // The radio choice still counts when the group is hidden.
        {"standard mode, neither radio, later year", false, false, doatNone, 2035, 2035},
        {"no post-retirement changes, later year", true, false, doatNone, 2035, 2035},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        FHome.Values().DistMgr().ClearCustomOrdering();
        auto logic = Make(c.Advanced, c.DisplayYear, c.PostRetire);
        logic->SetApplyTo(c.ApplyTo);
        const QStringList before = InternalNames(*logic);
        ASSERT_TRUE(logic->Drop(2, 0));
        QStringList expected = before;
        expected.move(2, 0);
        EXPECT_EQ(InternalNames(*logic), expected);
        TRetireDateActPriorties& years = FHome.Values().DistMgr().TaxNeutral().Years();
        ASSERT_EQ(years.Count(), 1);
        EXPECT_EQ(years[0]->Year(), c.StoredYear);
        EXPECT_EQ(years[0]->Acts(), expected);
        // The projection takes the new order from that year on.
        EXPECT_EQ(CaseOrder(FHome, c.StoredYear == 0 ? RetireYear : c.StoredYear), expected);
    }
}

TEST_F(RetireActDistPriorityLogicTest, DropsRotateTheRowsBetweenInBothDirections)
{
    auto logic = Make(true, RetireYear, true);
    const QStringList before = InternalNames(*logic);
    ASSERT_GE(before.size(), 4);
    ASSERT_TRUE(logic->Drop(0, 3));   // down: rows 1..3 move up one
    QStringList down = before;
    down.move(0, 3);
    EXPECT_EQ(InternalNames(*logic), down);
    ASSERT_TRUE(logic->Drop(3, 1));   // up: rows 1..2 move down one
    QStringList up = down;
    up.move(3, 1);
    EXPECT_EQ(InternalNames(*logic), up);
    EXPECT_EQ(FHome.Values().DistMgr().TaxNeutral().Years()[0]->Acts(), up);
}

TEST_F(RetireActDistPriorityLogicTest, ADropOnItselfOrOutsideTheRowsChangesNothing)
{
    auto logic = Make(true, RetireYear, true);
    int changes = 0;
    const TNotifyEvent wired = FHome.Values().DistMgr().OnChanged();
    FHome.Values().DistMgr().SetOnChanged(TNotifyEvent(&changes, [&changes, wired](void* aSender) {
        ++changes;
        wired(aSender);
    }, "count"));
    const QStringList before = InternalNames(*logic);
    EXPECT_FALSE(logic->Drop(1, 1));
    EXPECT_FALSE(logic->Drop(1, -1));
    EXPECT_FALSE(logic->Drop(1, static_cast<int>(before.size())));
    EXPECT_EQ(InternalNames(*logic), before);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(FHome.Values().DistMgr().GetHasCustomOrdering());
}

TEST_F(RetireActDistPriorityLogicTest, ADropMakesTheCaseRecalculate)
{
    FHome.Values().MonthlyValues();
    ASSERT_FALSE(FHome.Values().GetDirty());
    auto logic = Make(true, RetireYear, true);
    ASSERT_TRUE(logic->Drop(logic->Rows().size() - 1, 0));
    EXPECT_TRUE(FHome.Values().GetDirty());
}

// The order goes with the case's stored settings: a case loaded from them
// lists the same order.
TEST_F(RetireActDistPriorityLogicTest, TheStoredOrderComesBackWithTheCaseSettings)
{
    auto logic = Make(true, 2035, true);
    logic->SetApplyTo(doatSelectedYear);
    ASSERT_TRUE(logic->Drop(3, 0));
    const QStringList dropped = InternalNames(*logic);
    TMemIniFile ini(QString{});
    FHome.Calcs().SaveDistPriority(ini);

    THouseholdFixture other;
    other.Calcs().LoadDistPriority(ini);
    TRetireActDistPriorityLogic again(true, &other.Calcs());
    again.SetRetireYear(RetireYear);
    again.SetDisplayYear(2035);
    again.UpdateRows();
    EXPECT_EQ(InternalNames(again), dropped);
    again.SetDisplayYear(RetireYear);
    again.UpdateRows();
    EXPECT_EQ(InternalNames(again), CaseOrder(other, 0));
    EXPECT_NE(InternalNames(again), dropped);
}

TEST_F(RetireActDistPriorityLogicTest, StandardModeListsTheOrderAtRetirementWhateverTheYearShown)
{
    // A custom order from 2035 on, with the last account first.
    QStringList later = CaseOrder(FHome, 0);
    later.move(later.size() - 1, 0);
    FHome.Values().DistMgr().TaxNeutral().SetOrder(2035, &later);
    EXPECT_EQ(InternalNames(*Make(false, 2036, true)), CaseOrder(FHome, 0));
    EXPECT_EQ(InternalNames(*Make(true, 2036, true)), later);
    EXPECT_EQ(InternalNames(*Make(true, 2031, true)), CaseOrder(FHome, 0));
}

TEST_F(RetireActDistPriorityLogicTest, TheControlsFollowModeYearAndStoredOrders)
{
    struct Case
    {
        const char* Name;
        bool Advanced;
        bool PostRetire;
        int DisplayYear;
        bool Customised;   // an order stored for year 0 first
        TActDistPriorityControls Expected;
    };
    const Case cases[] = {
        {"advanced, later year", true, true, 2033, false,
         {u"Priority Starting 2033."_s, true, false, false, false, false, false}},
        {"advanced, retirement year", true, true, RetireYear, false,
         {u"Priority at Retirement"_s, true, false, false, false, false, false}},
        {"advanced, no post-retirement changes", true, false, 2033, false,
         {u"Priority at Retirement"_s, false, false, false, false, false, false}},
        {"standard, later year", false, true, 2033, false,
         {u"Priority at Retirement"_s, false, false, false, false, false, false}},
        // Year 0 is stored: the later year has no order of its own.
        {"advanced, customised, later year", true, true, 2033, true,
         {u"Priority Starting 2033."_s, true, true, true, true, false, false}},
        {"advanced, customised, retirement year", true, true, RetireYear, true,
         {u"Priority at Retirement"_s, true, true, true, true, true, false}},
        // The hidden active button still follows the change year's order.
        {"standard, customised", false, false, RetireYear, true,
         {u"Priority at Retirement"_s, false, true, false, false, true, true}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        FHome.Values().DistMgr().ClearCustomOrdering();
        if (c.Customised)
        {
            const QStringList order = CaseOrder(FHome, 0);
            FHome.Values().DistMgr().TaxNeutral().SetOrder(0, &order);
        }
        const TActDistPriorityControls got = Make(c.Advanced, c.DisplayYear, c.PostRetire)->Controls();
        EXPECT_EQ(got.Caption, c.Expected.Caption);
        EXPECT_EQ(got.OrderChangesVisible, c.Expected.OrderChangesVisible);
        EXPECT_EQ(got.FooterVisible, c.Expected.FooterVisible);
        EXPECT_EQ(got.ClearAllVisible, c.Expected.ClearAllVisible);
        EXPECT_EQ(got.ClearActiveVisible, c.Expected.ClearActiveVisible);
        EXPECT_EQ(got.ClearActiveEnabled, c.Expected.ClearActiveEnabled);
        EXPECT_EQ(got.ClearVisible, c.Expected.ClearVisible);
    }
}

TEST_F(RetireActDistPriorityLogicTest, ClearingRemovesTheStoredOrdersAndOnlyThen)
{
    auto logic = Make(true, 2035, true);
    logic->SetApplyTo(doatSelectedYear);
    EXPECT_FALSE(logic->ClearAll());
    EXPECT_FALSE(logic->ClearActive());
    ASSERT_TRUE(logic->Drop(1, 0));
    logic->SetApplyTo(doatFirstYear);
    ASSERT_TRUE(logic->Drop(1, 0));
    ASSERT_EQ(FHome.Values().DistMgr().TaxNeutral().Years().Count(), 2);
    // Active: the order of the change year with the radio choice (year 0).
    EXPECT_TRUE(logic->ClearActive());
    EXPECT_FALSE(FHome.Values().DistMgr().GetHasCustomizationForYear(0));
    EXPECT_TRUE(FHome.Values().DistMgr().GetHasCustomizationForYear(2035));
    EXPECT_FALSE(logic->ClearActive());
    EXPECT_TRUE(logic->ClearAll());
    EXPECT_FALSE(FHome.Values().DistMgr().GetHasCustomOrdering());
    EXPECT_FALSE(logic->Controls().FooterVisible);
}

}   // namespace
