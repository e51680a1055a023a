#pragma once
// The main data module's tests: a copy of the baseline database, the
// program's settings classes, a scripted user (IUi) and a TdmMaster.
#include "DBTestSupport.h"

#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/IUi.h"
#include "database/DBEditDataSet.h"
#include "database/Masterdm.h"
#include "tests/support/ScriptedUi.h"

#include <initializer_list>

class MasterdmTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
        FreeConfig();
        RegisterSettingsClasses();
        FPreviousUi = SetUi(&FUi);
        FDM = std::make_unique<TdmMaster>(*FDB);
    }

    void TearDown() override
    {
        FDM.reset();
        SetUi(FPreviousUi);
        FreeConfig();
    }

    // An agent row with a stored password as given (plain text or hashed).
    void AddAgent(int aID, const QString& aName, const QString& aPassword)
    {
        auto tx = FDB->CreateTransaction(false);
        auto st = FDB->CreateDSQL(tx.get(), "insert into AgentInfo (Agent_Id, LoginName, LoginPassword, AdminRights) "
                                            "values (:id, :n, :p, 'F')");
        st->ParamByName("id").SetInt(aID);
        st->ParamByName("n").SetString(aName);
        st->ParamByName("p").SetString(aPassword);
        st->Execute();
        tx->Commit();
    }

    // A client row with the given names; its id.
    int InsertClient(const QString& aFirst, const QString& aLast, const QString& aSpouse = QString(),
                     const QString& aSpouseLast = QString())
    {
        const int id = FDB->GeneratorValue("GEN_CLIENT_ID", 1);
        auto tx = FDB->CreateTransaction(false);
        auto st = FDB->CreateDSQL(tx.get(), "insert into ClientInfo (Client_Id, FirstName, LastName, SpouseName, "
                                            "Spouse_LastName, Encrypted) values (:id, :f, :l, :s, :sl, 'F')");
        st->ParamByName("id").SetInt(id);
        st->ParamByName("f").SetString(aFirst);
        st->ParamByName("l").SetString(aLast);
        if (aSpouse.isNull())
            st->ParamByName("s").SetNull();
        else
            st->ParamByName("s").SetString(aSpouse);
        if (aSpouseLast.isNull())
            st->ParamByName("sl").SetNull();
        else
            st->ParamByName("sl").SetString(aSpouseLast);
        st->Execute();
        tx->Commit();
        return id;
    }

    // A person row of the client; its id.
    int InsertPerson(int aClientID, TClientSpouse aCS, const QString& aExtraColumns = QString(),
                     const QString& aExtraValues = QString())
    {
        const int id = FDB->GeneratorValue("GEN_PERSON_ID", 1);
        FDB->ExecuteSQL(QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id%1) values (%2, %3, %4%5)")
                            .arg(aExtraColumns.isEmpty() ? QString() : "," + aExtraColumns)
                            .arg(id)
                            .arg(aClientID)
                            .arg(int(aCS))
                            .arg(aExtraValues.isEmpty() ? QString() : "," + aExtraValues),
                        true);
        return id;
    }

    int Count(const QString& aSQL) { return Value(aSQL).toInt(); }

    TScriptedUi FUi;
    IUi* FPreviousUi = nullptr;
    std::unique_ptr<TdmMaster> FDM;
};

// A list of record IDs, as the data module takes them.
inline TIntegerList IdList(std::initializer_list<int> aValues)
{
    TIntegerList l;
    for (int v : aValues)
        l.Add(v);
    return l;
}
