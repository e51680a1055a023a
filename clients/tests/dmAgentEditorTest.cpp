// The agents' data module on a copy of the baseline database.
#include "DialogsTestSupport.h"

#include "clients/dmAgentEditor.h"
#include "database/AgentPassword.h"

namespace {

// Exercises reading and saving the agents through TdmAgentEditor, and compares the outcome with
// the AgentInfo table read back by SQL. Each test fills the table itself, hands SaveAgents the ids
// to delete plus rows built by Row, then checks the stored rows. The failure tests take a snapshot
// with Agents before the save and expect the same snapshot after it.
class dmAgentEditorTest : public DialogsTest
{
protected:
    void SetUp() override
    {
        DialogsTest::SetUp();
        FDM2 = std::make_unique<TdmAgentEditor>(*FDB);
        // Far fewer rounds than the program's, so that the tests stay quick.
        FDM2->SetHashPassword([](const QString& aPassword) { return HashAgentPassword(aPassword, 1000); });
    }

    // Agent_Id|LoginName|LoginPassword|AdminRights in id order.
    QStringList Agents()
    {
        // The fixed order makes two snapshots comparable as plain lists, whatever order the
        // database stores the rows in.
        return Rows("select Agent_Id, LoginName, LoginPassword, AdminRights from AgentInfo order by 1");
    }
    QString StoredPassword(int aID)
    {
        return Value(QStringLiteral("select LoginPassword from AgentInfo where Agent_Id = %1").arg(aID)).toString();
    }
    int IDOf(const QString& aName)
    {
        // A name that is not found gives 0, so callers must check for a positive id. The name goes
        // into the SQL unescaped and must not hold a quote.
        return Value(QStringLiteral("select Agent_Id from AgentInfo where LoginName = '%1'").arg(aName)).toInt();
    }

    // An ID of -1 stands for an agent not stored yet. aTyped fills both password cells, so they
    // always agree here; left out, it means that nobody typed a password.
    static TAgentRow Row(int aID, const QString& aName, bool aChanged, const QString& aStored,
                         const QString& aTyped = QString(), bool aAdmin = false)
    {
        TAgentRow row;
        row.ID = aID;
        row.LoginName = aName;
        row.Changed = aChanged;
        row.StoredPassword = aStored;
        row.Password = aTyped;
        row.PasswordAgain = aTyped;
        row.AdminRights = aAdmin;
        return row;
    }

    std::unique_ptr<TdmAgentEditor> FDM2;
};

}   // namespace

TEST_F(dmAgentEditorTest, ReadsEveryAgent)
{
    ASSERT_TRUE(Agents().isEmpty());
    AddAgent(7, "Jane", "plain");
    AddAgent(3, "Bob1", "");
    Exec("update AgentInfo set AdminRights = 'T' where Agent_Id = 7");
    TPELXAgentList list;
    // This entry must be gone after the read: the count of 2 below holds only if GetAgentList
    // empties the list first.
    list.Add(99, "left over", "x", true);
    FDM2->GetAgentList(list);
    ASSERT_EQ(list.Count(), 2);
    // Looked up by id, so the test does not depend on the order in which the agents are read.
    std::map<int, const TPELXAgent*> byID;
    for (int i = 0; i < list.Count(); ++i)
        byID[list[i]->ID()] = list[i];
    ASSERT_EQ(byID.count(7), 1u);
    ASSERT_EQ(byID.count(3), 1u);
    EXPECT_EQ(byID[7]->LoginName(), "Jane");
    EXPECT_EQ(byID[7]->Password(), "plain");
    EXPECT_TRUE(byID[7]->AdminRights());
    EXPECT_EQ(byID[3]->LoginName(), "Bob1");
    EXPECT_EQ(byID[3]->Password(), "");
    EXPECT_FALSE(byID[3]->AdminRights());
}

TEST_F(dmAgentEditorTest, SavesDeletionsInsertsAndChangesKeepingUntypedPasswords)
{
    const QString janeHash = HashAgentPassword("jane-pw", 1000);
    AddAgent(1, "Jane", janeHash);
    AddAgent(2, "Gone", "x");
    AddAgent(3, "Kept", "keep-plain");
    AddAgent(4, "Rename", janeHash);
    TIntegerList deleted;
    deleted.Add(2);
    const TAgentRows rows = {
        Row(1, "Jane", true, janeHash, "new-pw", true),   // a typed password
        Row(3, "Kept changed", false, "keep-plain"),      // not marked changed: not written
        Row(4, "Renamed", true, janeHash),                // cells blank: keeps its hash
        Row(-1, "Newcomer", true, QString(), "nc-pw1"),
    };
    FDM2->SaveAgents(deleted, rows);

    const int newcomer = IDOf("Newcomer");
    // The -1 of the new row must have been replaced by a real id; 0 would mean that no Newcomer
    // was stored.
    ASSERT_GT(newcomer, 0);
    EXPECT_EQ(Rows("select Agent_Id, LoginName, AdminRights from AgentInfo order by 1"),
              QStringList({"1|Jane|T", "3|Kept|F", "4|Renamed|F", QString("%1|Newcomer|F").arg(newcomer)}));
    EXPECT_EQ(StoredPassword(3), "keep-plain");
    // The very same hash text has to remain: hashing the blank cells, or the stored hash once
    // more, would lock the agent out.
    EXPECT_EQ(StoredPassword(4), janeHash);
    for (const auto& [id, password] : {std::pair{1, QString("new-pw")}, std::pair{newcomer, QString("nc-pw1")}})
    {
        const QString stored = StoredPassword(id);
        EXPECT_TRUE(IsAgentPasswordHash(stored)) << id;
        EXPECT_TRUE(AgentPasswordMatches(stored, password)) << id;
        EXPECT_FALSE(AgentPasswordMatches(stored, password + "x")) << id;
    }
    // The login of the main data module accepts what the editor wrote.
    EXPECT_TRUE(FDM->LoginAgent(true, true, "newcomer", "nc-pw1"));
    // The login was given as "newcomer" while "Newcomer" is stored, so this also shows that the
    // case of the name does not matter.
    EXPECT_EQ(FDM->AgentID(), newcomer);
}

TEST_F(dmAgentEditorTest, ASaveFailingHalfWayWritesNothing)
{
    AddAgent(1, "Jane", "jane-pw");
    AddAgent(2, "Gone", "x");
    // The delete of agent 2, the rename of agent 1 and the insert of "First" are all valid, so
    // only a rollback of the whole save can leave the table as it was.
    FailInsertWhen("AgentInfo", "LoginName", "Second");
    const QStringList before = Agents();
    TIntegerList deleted;
    deleted.Add(2);
    const TAgentRows rows = {Row(1, "Jane renamed", true, "jane-pw"), Row(-1, "First", true, QString(), "pw-11"),
                             Row(-1, "Second", true, QString(), "pw-22")};
    EXPECT_EQ(ExceptionOf([&] { FDM2->SaveAgents(deleted, rows); }).contains("forced failure"), true);
    EXPECT_EQ(Agents(), before);
}

TEST_F(dmAgentEditorTest, ALoginNameLongerThanItsColumnIsRefusedBeforeTheDatabase)
{
    AddAgent(1, "Jane", "jane-pw");
    const QStringList before = Agents();
    struct TCase
    {
        TAgentRow Row;
        QString Refusal;
    };
    // One case is an insert and the other an update; 21 is the shortest length that no longer
    // fits.
    const TCase cases[] = {
        {Row(-1, QString(25, 'a'), true, QString(), "pw-11"), "The login name is 25 characters long; at most 20 fit."},
        {Row(1, QString(21, 'b'), true, "jane-pw"), "The login name is 21 characters long; at most 20 fit."},
    };
    for (const TCase& c : cases)
    {
        // Another agent's insert comes first: it must go as well.
        const TAgentRows rows = {Row(-1, "Earlier", true, QString(), "pw-33"), c.Row};
        EXPECT_EQ(ExceptionOf([&] { FDM2->SaveAgents(TIntegerList(), rows); }), c.Refusal);
        EXPECT_EQ(Agents(), before);
    }
    // Exactly 20 characters are accepted, which pins the limit from the other side.
    FDM2->SaveAgents(TIntegerList(), {Row(1, QString(20, 'c'), true, "jane-pw")});
    EXPECT_EQ(Value("select LoginName from AgentInfo where Agent_Id = 1").toString(), QString(20, 'c'));
}
