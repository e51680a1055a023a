#pragma once
// The data modules' tests: a connected copy of the baseline database with
// one client, its person and its spouse's person; helpers that read and
// write rows on a separate attachment, and a capture of the trace.
#include "DBTestSupport.h"

#include "platform/trace/Trace.h"
#include "tests/support/TraceCapture.h"

#include <QFile>
#include <QString>

class DataModuleTest : public DBAccessTest
{
protected:
    void SetUp() override
    {
        DBAccessTest::SetUp();
        ConnectOrFail();
        FClientID = InsertClient();
        FClientPersonID = InsertPerson(FClientID, 0);
        FSpousePersonID = InsertPerson(FClientID, 1);
    }

    int InsertClient()
    {
        const int id = FDB->GeneratorValue(QStringLiteral("GEN_CLIENT_ID"), 1);
        ExecParams(QStringLiteral("insert into ClientInfo (Client_Id, FirstName, LastName, Encrypted) "
                                  "values (:id, 'Ann', 'Lee', 'F')"),
                   {{QStringLiteral("id"), id}});
        return id;
    }

    int InsertPerson(int aClientID, int aType)
    {
        const int id = FDB->GeneratorValue(QStringLiteral("GEN_PERSON_ID"), 1);
        ExecParams(
            QStringLiteral("insert into PersonInfo (Person_Id, Client_Id, Person_Type_Id, Encrypted) "
                           "values (:id, :client, :type, 'F')"),
            {{QStringLiteral("id"), id}, {QStringLiteral("client"), aClientID}, {QStringLiteral("type"), aType}});
        return id;
    }

    // One statement with parameters, committed on its own.
    void ExecParams(const QString& aSQL, const TDBParams& aParams) { FDB->Exec(aSQL, aParams); }

    // The rows of a query on a separate attachment, each row's columns as
    // text joined by '|' (null as "<null>").
    QStringList Rows(const QString& aSQL) { return ReadRowsOnOwnAttachment(FPath, aSQL, true); }

    int FClientID = 0;
    int FClientPersonID = 0;
    int FSpousePersonID = 0;
};
