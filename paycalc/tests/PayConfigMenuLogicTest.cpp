// The configuration menu's answers: tax year lists, the state table lists
// of the program's withholding store, fund types, employer prompts, menu
// states, the pay count override and the state method.
#include "paycalc/PayConfigMenuLogic.h"

#include "EmbeddedTaxTablesTestSupport.h"
#include "EmployerTestSupport.h"
#include "TaxTablesTestSupport.h"
#include "core/TypedLists.h"
#include "paycheck/Employer.h"
#include "paycheck/Paycheck.h"
#include "paycheck/TaxTables.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Checks the lists, captions and enabled states behind the configuration menu, and the edits its
// choices make to the paycheck and employer. A list function returns a snapshot with the items,
// the selected index and whether a choice is offered, so it has to be called again after a change.
// The edit functions report whether anything changed. The year lists use tables built by hand, the
// state lists the program's store, and the employer tests a small set of tables installed by their
// fixture.
TEST(PayConfigMenu, TaxYearLists)
{
    TTaxTable empty(500);
    const TConfigList none = TaxYearList(&empty);
    EXPECT_TRUE(none.Items.isEmpty());
    EXPECT_FALSE(none.Enabled);

    TTaxTable one(501);
    one.Years().Add(7, u"2026"_s);
    TConfigList list = TaxYearList(&one);
    EXPECT_EQ(list.Items, (QList<TConfigListItem>{{u"2026"_s, 7}}));
    // Selected is a position in the list, not the ID 7 of the year.
    EXPECT_EQ(list.Selected, 0);
    EXPECT_FALSE(list.Enabled) << "a single year is shown, not offered";
    EXPECT_FALSE(SelectTaxYear(&one, 0)) << "the active year again changes nothing";

    one.Years().Add(8, u"2025"_s);
    list = TaxYearList(&one);
    EXPECT_TRUE(list.Enabled);
    // Picks whichever entry is not selected, so the check does not depend on how the two years are
    // ordered.
    const int other = list.Selected == 0 ? 1 : 0;
    EXPECT_TRUE(SelectTaxYear(&one, other));
    EXPECT_EQ(TaxYearList(&one).Selected, other);
    // Only positions 0 and 1 exist; one outside the list is refused.
    EXPECT_FALSE(SelectTaxYear(&one, 5));
}

class PayConfigMenuStore : public EmbeddedTaxTablesTest
{
};

TEST_F(PayConfigMenuStore, StateListsSelectTheTableOrCalifornia)
{
    const TConfigList list = StateTableList(78);
    ASSERT_FALSE(list.Items.isEmpty());
    for (int i = 0; i < list.Items.size(); ++i)
    {
        EXPECT_TRUE(list.Items[i].Text.startsWith(u'&')) << list.Items[i].Text.toStdString();
        // Every text starts with the same menu marker, so comparing whole texts compares the names
        // behind it.
        if (i > 0)
            EXPECT_LE(list.Items[i - 1].Text, list.Items[i].Text);
    }
    ASSERT_GE(list.Selected, 0);
    EXPECT_EQ(list.Items[list.Selected].ID, 78);
    EXPECT_EQ(list.Items[list.Selected].Text, u"&California"_s);

    struct Case
    {
        const char* Label;
        int TableID;
    };
    // An unknown table and no table both fall back to California instead of leaving nothing
    // selected.
    for (const Case& c : {Case{"a table the store lacks", 999}, Case{"no table", 0}})
    {
        const TConfigList fallback = StateTableList(c.TableID);
        ASSERT_GE(fallback.Selected, 0) << c.Label;
        EXPECT_EQ(fallback.Items[fallback.Selected].Text, u"&California"_s) << c.Label;
    }
}

class PayConfigMenuEmployer : public EmployerTestBase
{
protected:
    void SetUp() override
    {
        EmployerTestBase::SetUp();
        // The tables are installed before the employer is given its state table ID. Only a pointer
        // is passed, so Tables has to stay alive until TearDown takes it out again.
        SetTaxTables(&Tables);
        AddTestFederalTable(Tables);
        for (int id : {210, 211})
        {
            auto* table = new TTaxTable(id);
            table->TableName = id == 210 ? u"Oregon"_s : u"Utah"_s;
            table->IsState = true;
            // One year with a single status is enough for a state table here.
            table->Years().Add(1, u"2024"_s)->Statuses().Add(0)->StatusAbbr = u"S"_s;
            Tables.Add(table);
        }
        Employer.SetEditorMode(eemAdvanced);
        Employer.SetStateTaxTableID(210);
        Employer.TSA().SetFundTypeID(T403bFund::ClassRef()->ID());
        Employer.Four57().SetFundTypeID(T457Fund::ClassRef()->ID());
        Pay.SetEmployer(&Employer);
    }
    // Undoes SetUp in reverse: the paycheck lets go of the employer, the tables are taken out
    // while they still exist, and the base cleans up last.
    void TearDown() override
    {
        Pay.SetEmployer(nullptr);
        SetTaxTables(nullptr);
        EmployerTestBase::TearDown();
    }

    TTaxTables Tables;
    TEmployer Employer;
    TPaycheck Pay;
};

TEST_F(PayConfigMenuEmployer, StateMethodAndItsTable)
{
    EXPECT_EQ(StateWithholdingCaption(Pay), u"State Withholding Taxes: Oregon"_s);
    // Already the employer's state: nothing.
    TStateMethodChange c = SetStateMethod(Pay, smERState, -1);
    EXPECT_FALSE(c.Changed);
    c = SetStateMethod(Pay, smERState, 210);
    EXPECT_FALSE(c.Changed);

    // A custom state for this client only.
    c = SetStateMethod(Pay, smUseCustomState, 211);
    EXPECT_TRUE(c.Changed);
    EXPECT_FALSE(c.EmployerChanged);
    // The custom table belongs to the paycheck alone: it uses 211 while the employer stays on 210.
    EXPECT_EQ(Pay.UsedStateTaxTableID(), 211);
    EXPECT_EQ(Employer.StateTaxTableID(), 210);
    EXPECT_EQ(StateWithholdingCaption(Pay), u"State Withholding Taxes: Utah"_s);

    // Another state from the employer's list: back to the employer's state,
    // whose table changes for all its clients.
    Pay.SetStateTaxTableID(210);
    // Two things change in one call: the paycheck leaves its custom state, and the employer moves
    // from 210 to 211. EmployerChanged reports the second.
    c = SetStateMethod(Pay, smERState, 211);
    EXPECT_TRUE(c.Changed);
    EXPECT_TRUE(c.EmployerChanged);
    EXPECT_EQ(Pay.StateMethod(), smERState);
    EXPECT_EQ(Employer.StateTaxTableID(), 211);

    Employer.HiddenFields().SetHideStateTaxes(true);
    EXPECT_EQ(StateWithholdingCaption(Pay), u"State Withholding Taxes"_s);
    EXPECT_FALSE(ConfigMenuStates(&Employer, false).StateTablesEnabled);
}

TEST_F(PayConfigMenuEmployer, PayCountOverride)
{
    Pay.SetOverrideERPayPerYear(true);
    Pay.SetPayPerYear(24);
    EXPECT_FALSE(ApplyPayPerYear(Pay, true, 24)) << "the same count, the same override";
    // An override without a count is refused, and the 24 stays.
    EXPECT_FALSE(ApplyPayPerYear(Pay, true, std::nullopt));
    EXPECT_TRUE(ApplyPayPerYear(Pay, true, 26));
    EXPECT_EQ(Pay.PayPerYear(), 26);
    // Switching the override off is a change although the count passed is still 26.
    EXPECT_TRUE(ApplyPayPerYear(Pay, false, 26));
    EXPECT_FALSE(Pay.OverrideERPayPerYear());
    EXPECT_TRUE(ConfigMenuStates(&Employer, true).PayCountEnabled);
    EXPECT_FALSE(ConfigMenuStates(&Employer, false).PayCountEnabled);
}

TEST_F(PayConfigMenuEmployer, EmployerPromptsAndDependentItems)
{
    QList<TEmployerPromptItem> items = EmployerPromptItems(Employer);
    ASSERT_EQ(items.size(), 11);
    QList<int> ids;
    for (const TEmployerPromptItem& i : items)
        ids << i.FieldID;
    // Position and field ID differ, because 9 comes right after 3. Position 4 still holds ID 4,
    // but positions 9 and 10 hold IDs 10 and 11, so the checks by position below depend on this
    // order.
    EXPECT_EQ(ids, (QList<int>{1, 2, 3, 9, 4, 5, 6, 7, 8, 10, 11}));
    EXPECT_EQ(items[4].Caption, u"457(b) &Qualified Plan"_s);
    EXPECT_EQ(items[9].Caption, u"Primary 403(b) &Roth"_s);
    EXPECT_TRUE(items[10].Enabled);
    EXPECT_TRUE(ConfigMenuStates(&Employer, false).SecondaryFundTypeEnabled);

    // Hiding the secondary plan: its Roth item and the fund type submenu go.
    SetEmployerPromptShown(Employer, 4, false);
    // The items are read again because the earlier list still shows the state before the change.
    items = EmployerPromptItems(Employer);
    EXPECT_FALSE(items[4].Down);
    EXPECT_FALSE(items[10].Enabled);
    EXPECT_FALSE(ConfigMenuStates(&Employer, false).SecondaryFundTypeEnabled);
    // A hidden prompt is recorded by its field ID, not by its position.
    EXPECT_TRUE(Employer.HiddenFields().FieldsCfg().ValueExists(4));
    SetEmployerPromptShown(Employer, 4, true);
    EXPECT_TRUE(EmployerPromptItems(Employer)[10].Enabled);
}

TEST_F(PayConfigMenuEmployer, FundTypesLeaveOutCustomAndHiddenPlans)
{
    TIntegerList hidden;
    TConfigList list = FundTypeList(Employer.TSA(), hidden);
    QStringList names;
    for (const TConfigListItem& i : list.Items)
        names << i.Text;
    // The hidden list is still empty here, so the custom plan and the IRA are left out by the
    // function's own rules.
    EXPECT_FALSE(names.contains(u"Custom Plan"_s));
    EXPECT_FALSE(names.contains(u"IRA"_s)) << "not allowed as an employer account";
    ASSERT_GE(list.Selected, 0);
    EXPECT_EQ(list.Items[list.Selected].Text, u"403(b)"_s);

    // A fund type whose ID is on the hidden list drops out as well.
    hidden.Add(T401kFund::ClassRef()->ID());
    list = FundTypeList(Employer.TSA(), hidden);
    for (const TConfigListItem& i : list.Items)
        EXPECT_NE(i.Text, u"401(k)"_s);
}

}   // namespace
