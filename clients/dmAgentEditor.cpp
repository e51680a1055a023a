/*
 * Reads and writes the agents through SQL on AgentInfo, keeping only the database reference and
 * the hashing function between calls. The single operations take an optional transaction, so
 * SaveAgents can string them together in one of its own and commit once at the end. AddAgent and
 * UpdateAgent check the login name's length first and store the password exactly as given. Typed
 * passwords become hashes in SaveAgents alone.
 */
#include "clients/dmAgentEditor.h"

#include "core/TypedLists.h"
#include "database/AgentPassword.h"
#include "database/DBAccess.h"
#include "database/DBQuery.h"
#include "database/NameLength.h"
#include "platform/fb/FBTransaction.h"

#include <memory>

namespace {

const QString AgentTable = QStringLiteral("AgentInfo");

// The AdminRights column holds the letters T and F. GetAgentList reads back "T" as true and
// whatever else it finds as false.
QString TF(bool aValue)
{
    return aValue ? QStringLiteral("T") : QStringLiteral("F");
}

}   // namespace

TdmAgentEditor::TdmAgentEditor(TDBAccess& aDBAccess)
    : FDBAccess(aDBAccess), FHashPassword([](const QString& aPassword) { return HashAgentPassword(aPassword); })
{}

void TdmAgentEditor::GetAgentList(TPELXAgentList& aList, TFBTransaction* aTx)
{
    // Emptied before the query runs, so a failing read doesn't leave the earlier agents in the
    // list.
    aList.Clear();
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), aTx);
    FDBAccess.ForEachRow(
        QStringLiteral("select Agent_Id,Loginname,Loginpassword,AdminRights from AgentInfo"), {},
        [&aList](const TDBRow& aRow) {
            aList.Add(aRow.Int(0), aRow.String(1), aRow.String(2), aRow.Trimmed(3) == QStringLiteral("T"));
        },
        tx.Tx());
    tx.Done();
}

// Runs in the caller's transaction and before the write, so a name that is too long stops the
// insert or update before it is sent.
void TdmAgentEditor::CheckLoginName(TFBTransaction* aTx, const QString& aLoginName)
{
    CheckNameFitsColumn(FDBAccess, aTx, AgentTable, QStringLiteral("LoginName"), QStringLiteral("login name"),
                        aLoginName);
}

void TdmAgentEditor::AddAgent(const QString& aLoginName, const QString& aPassword, bool aAdminRights,
                              TFBTransaction* aTx)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), aTx);
    CheckLoginName(tx.Tx(), aLoginName);
    FDBAccess.Exec(TDBAccess::BuildInsert(AgentTable, QStringLiteral("Loginname,Loginpassword,AdminRights")),
                   {{QStringLiteral("Loginname"), aLoginName},
                    {QStringLiteral("Loginpassword"), aPassword},
                    {QStringLiteral("AdminRights"), TF(aAdminRights)}},
                   tx.Tx());
    tx.Done();
}

void TdmAgentEditor::UpdateAgent(int aID, const QString& aLoginName, const QString& aPassword, bool aAdminRights,
                                 TFBTransaction* aTx)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), aTx);
    CheckLoginName(tx.Tx(), aLoginName);
    // The where clause names its parameter "id", which keeps it apart from the three columns being
    // set.
    FDBAccess.Exec(TDBAccess::BuildUpdate(AgentTable, QStringLiteral("Loginname,LoginPassword,AdminRights"),
                                          QStringLiteral("Agent_Id=:id")),
                   {{QStringLiteral("Loginname"), aLoginName},
                    {QStringLiteral("LoginPassword"), aPassword},
                    {QStringLiteral("AdminRights"), TF(aAdminRights)},
                    {QStringLiteral("id"), aID}},
                   tx.Tx());
    tx.Done();
}

void TdmAgentEditor::DeleteAgent(int aID, TFBTransaction* aTx)
{
    TGivenOrOwnTransaction tx(FDBAccess.IBConn(), aTx);
    FDBAccess.DeleteRecord(tx.Tx(), AgentTable, QStringLiteral("Agent_Id"), aID);
    tx.Done();
}

void TdmAgentEditor::SaveAgents(const TIntegerList& aDeletedIds, const TAgentRows& aRows)
{
    // Hashing is slow on purpose: done before the transaction starts, so
    // that it holds no locks meanwhile.
    std::vector<QString> passwords;
    // passwords[i] belongs to aRows[i]: each row adds one entry, also the rows that are not
    // written, so the second loop can use the same index.
    passwords.reserve(aRows.size());
    for (const TAgentRow& row : aRows)
    {
        const bool written = row.ID < 0 || row.Changed;
        // Only a row that will be written and has a newly typed password is hashed. A changed
        // login name alone therefore costs no hashing and keeps the stored password.
        passwords.push_back(written && AgentPasswordTyped(row) ? FHashPassword(row.Password) : row.StoredPassword);
    }

    auto tx = FDBAccess.CreateTransaction(false);
    // Deletions go first, so an agent deleted and added again under the same login name is not
    // there twice in between.
    for (int i = 0; i < aDeletedIds.Count(); ++i)
        DeleteAgent(aDeletedIds[i], tx.get());
    for (size_t i = 0; i < aRows.size(); ++i)
    {
        const TAgentRow& row = aRows[i];
        if (row.ID < 0)
            AddAgent(row.LoginName, passwords[i], row.AdminRights, tx.get());
        else if (row.Changed)
            UpdateAgent(row.ID, row.LoginName, passwords[i], row.AdminRights, tx.get());
    }
    // The one commit of the whole save. An exception from a call above skips it, and the earlier
    // deletes and inserts are not kept.
    tx->Commit();
}
