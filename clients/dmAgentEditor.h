#pragma once
// The agents editor's data module: reads and writes the program's agents
// in AgentInfo (login name, password, admin rights). It keeps no data of
// its own.
//
//     TdmAgentEditor dm(db);
//     TPELXAgentList agents;
//     dm.GetAgentList(agents);
//     dm.SaveAgents(deletedIds, rows);   // the editor's outcome, all or nothing
#include "clients/AgentEditorLogic.h"
#include "core/types/ObjectList.h"

#include <QString>
#include <functional>

class TDBAccess;
class TFBTransaction;
class TIntegerList;

// One agent of AgentInfo; Password is the stored form.
class TPELXAgent
{
public:
    TPELXAgent(int aID, const QString& aLoginName, const QString& aPassword, bool aAdminRights)
        : FID(aID), FLoginName(aLoginName), FPassword(aPassword), FAdminRights(aAdminRights)
    {}

    int ID() const { return FID; }
    void SetID(int aValue) { FID = aValue; }
    const QString& LoginName() const { return FLoginName; }
    void SetLoginName(const QString& aValue) { FLoginName = aValue; }
    const QString& Password() const { return FPassword; }
    void SetPassword(const QString& aValue) { FPassword = aValue; }
    bool AdminRights() const { return FAdminRights; }
    void SetAdminRights(bool aValue) { FAdminRights = aValue; }

private:
    int FID;
    QString FLoginName;
    QString FPassword;
    bool FAdminRights;
};

// The agents, owned.
class TPELXAgentList : public TObjectList<TPELXAgent>
{
public:
    // Appends a new agent and returns it.
    TPELXAgent* Add(int aID, const QString& aLoginName, const QString& aPassword, bool aAdminRights)
    {
        auto* agent = new TPELXAgent(aID, aLoginName, aPassword, aAdminRights);
        TObjectList<TPELXAgent>::Add(agent);
        return agent;
    }
    using TObjectList<TPELXAgent>::Add;
};

class TdmAgentEditor
{
public:
    // Turns a typed password into what AgentInfo.LoginPassword holds.
    using THashPassword = std::function<QString(const QString& aPassword)>;

    explicit TdmAgentEditor(TDBAccess& aDBAccess);

    TDBAccess& DBAccess() const { return FDBAccess; }

    // Each operation below runs in aTx when one is given (neither committed
    // nor rolled back), otherwise in a write transaction of its own that it
    // commits.
    //
    // Clears aList, then one agent per AgentInfo row, in the order the
    // database returns them; AdminRights is true exactly for "T". The
    // password is the stored form.
    void GetAgentList(TPELXAgentList& aList, TFBTransaction* aTx = nullptr);
    // Inserts an agent (Agent_Id is left to the database); aPassword is
    // written as given (the stored form). Refuses a login name longer than
    // its column (EPELXException naming the field and its length).
    void AddAgent(const QString& aLoginName, const QString& aPassword, bool aAdminRights,
                  TFBTransaction* aTx = nullptr);
    // Updates the agent's three columns; the same refusal as AddAgent.
    void UpdateAgent(int aID, const QString& aLoginName, const QString& aPassword, bool aAdminRights,
                     TFBTransaction* aTx = nullptr);
    void DeleteAgent(int aID, TFBTransaction* aTx = nullptr);

    // Writes the editor's outcome in one write transaction: deletes the
    // agents of aDeletedIds in that order, then, in the order of aRows,
    // inserts the rows added in the dialog (ID below 0) and updates the
    // changed ones. A row keeps its stored password unless one was typed,
    // which is written in the hashed form. Any failure (a refused name, a
    // database error) writes nothing at all and reaches the caller.
    void SaveAgents(const TIntegerList& aDeletedIds, const TAgentRows& aRows);

    // The hashing of typed passwords (HashAgentPassword by default; tests
    // may make it cheaper).
    void SetHashPassword(THashPassword aHash) { FHashPassword = std::move(aHash); }

private:
    void CheckLoginName(TFBTransaction* aTx, const QString& aLoginName);

    TDBAccess& FDBAccess;
    THashPassword FHashPassword;
};
