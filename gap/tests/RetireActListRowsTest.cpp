// The account list's decisions: the rows by name, the focus after a load,
// the footer's lines, the checks of a rename and a delete, and the agent's
// order of the account kinds.
#include "gap/RetireActListRows.h"

#include "gap/tests/AccumTestSupport.h"

#include "core/types/IniFiles.h"
#include "gap/AccountEditors.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ActListLogic : public ::testing::Test
{
protected:
    void Add(const QString& aName) { Home.AddSavings(aName, Currency(1000), 0, 0); }
    int IDOf(const QString& aName) const
    {
        return Acts->Items(Acts->IndexOfName(aName))->GetActID();
    }

    TAccumHousehold Home;
    std::unique_ptr<TEditorActs> Acts = EditorActsOf(Home.Calcs->SavingsActs());
};

}   // namespace

TEST_F(ActListLogic, RowsAreSortedByNameAndTheFocusFallsBackToTheFirst)
{
    EXPECT_TRUE(ActListRows(*Acts).empty());
    EXPECT_EQ(ActListFocus(ActListRows(*Acts), 5, 7), 0) << "no rows, no focus";
    for (const QString& name : {u"Roth IRA"_s, u"brokerage"_s, u"401(k) Rollover"_s})
        Add(name);
    const std::vector<TActListRow> rows = ActListRows(*Acts);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Name, u"401(k) Rollover"_s);
    EXPECT_EQ(rows[1].Name, u"brokerage"_s) << "without regard to case";
    EXPECT_EQ(rows[2].Name, u"Roth IRA"_s);
    const int roth = IDOf(u"Roth IRA"_s);
    const int brokerage = IDOf(u"brokerage"_s);
    struct TCase
    {
        int Requested;
        int Previous;
        int Focused;
    };
    for (const TCase& c : {TCase{roth, brokerage, roth}, TCase{-1, brokerage, brokerage}, TCase{0, roth, roth},
                           TCase{999, 998, rows[0].ActID}, TCase{-1, 0, rows[0].ActID}})
        EXPECT_EQ(ActListFocus(rows, c.Requested, c.Previous), c.Focused) << c.Requested << "/" << c.Previous;
}

TEST(ActListFooter, HeadingsAreBoldAndIndentTheLinesAfterThem)
{
    const std::vector<TActListFooterLine> lines =
        ActListFooterLines(u"Current Total Balance:\t$1,000\r\nSavings\rBalance:\t$500\nRetire:\t$900"_s);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FALSE(lines[0].Heading);
    EXPECT_EQ(lines[0].Indent, 0);
    EXPECT_EQ(lines[0].Caption, u"Current Total Balance:"_s);
    EXPECT_EQ(lines[0].Value, u"$1,000"_s);
    EXPECT_TRUE(lines[1].Heading);
    EXPECT_EQ(lines[1].Caption, u"Savings"_s);
    EXPECT_EQ(lines[1].Value, QString());
    EXPECT_EQ(lines[1].Indent, 0);
    EXPECT_EQ(lines[2].Indent, 10);
    EXPECT_EQ(lines[3].Indent, 10);
    EXPECT_EQ(lines[3].Value, u"$900"_s);
    EXPECT_TRUE(ActListFooterLines(QString()).empty());
}

TEST_F(ActListLogic, ARenameNeedsANameNoOtherAccountBears)
{
    Add(u"Roth IRA"_s);
    Add(u"Brokerage"_s);
    const int roth = IDOf(u"Roth IRA"_s);
    struct TCase
    {
        int ActID;
        QString Name;
        bool Accepted;
        QString Result;   // the name taken, or the message
    };
    const TCase cases[] = {
        {roth, u"  Roth 403(b)  "_s, true, u"Roth 403(b)"_s},
        {roth, u"roth ira"_s, true, u"roth ira"_s},   // its own name in other letters
        {roth, QString(), false, u"Account name must have at least one character"_s},
        {roth, u" \t "_s, false, u"Account name must have at least one character"_s},
        {roth, u"BROKERAGE"_s, false, u"Account name already in use."_s},
        {0, u"Anything"_s, false, u"There is no account to rename."_s},
    };
    for (const TCase& c : cases)
    {
        QString name = c.Name;
        QString msg;
        EXPECT_EQ(CheckActListRename(*Acts, c.ActID, name, msg), c.Accepted) << c.Name.toStdString();
        EXPECT_EQ(c.Accepted ? name : msg, c.Result) << c.Name.toStdString();
        if (!c.Accepted)
            EXPECT_EQ(name, c.Name) << "a refused name is left as typed";
    }
}

TEST_F(ActListLogic, OnlyAFocusedAccountOfTheListCanBeDeleted)
{
    Add(u"Roth IRA"_s);
    QString msg;
    EXPECT_TRUE(CheckActListDelete(*Acts, IDOf(u"Roth IRA"_s), msg)) << "the only account may go";
    EXPECT_TRUE(msg.isEmpty());
    for (int id : {0, 12345})
    {
        EXPECT_FALSE(CheckActListDelete(*Acts, id, msg)) << id;
        EXPECT_EQ(msg, u"There is no account to delete. Choose the account in the list first."_s);
    }
    EXPECT_EQ(ActListDeleteQuestion(u"Roth IRA"_s), u"Do you want to delete \"Roth IRA\"?"_s);
}

TEST(OtherAccountsOrder, WrittenOnlyWhenItDiffersFromTheDefault)
{
    const QStringList defaults{u"TframePenCashFlowSavings"_s, u"TframeRetireKnownCashFlows"_s,
                               u"TframeRetireLumpSum"_s};
    TMemIniFile ini;
    EXPECT_TRUE(ReadOtherAccountsOrder(ini).isEmpty());
    const QStringList moved{defaults[2], defaults[0], defaults[1]};
    WriteOtherAccountsOrder(ini, moved, defaults);
    EXPECT_EQ(ini.ReadString(u"OtherAccountsOrder"_s, u"Item0"_s, {}), u"TframeRetireLumpSum"_s);
    EXPECT_EQ(ReadOtherAccountsOrder(ini), moved);
    // Back in the default order (in other letters): nothing stored.
    WriteOtherAccountsOrder(ini, {u"tframepencashflowsavings"_s, defaults[1], defaults[2]}, defaults);
    EXPECT_FALSE(ini.SectionExists(u"OtherAccountsOrder"_s));
    EXPECT_TRUE(ReadOtherAccountsOrder(ini).isEmpty());
}
