#include "database/ClientDatabaseCreate.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
int CountOf(TFBConnection& aConn, const QString& aSQL)
{
    TFBTransaction tx(aConn);
    TFBStatement st(aConn, &tx);
    st.SetSQL(aSQL);
    st.Open();
    return st.Field(0).AsInteger();
}
}   // namespace

TEST(ClientDatabaseCreate, BuildsTheLatestSchemaThroughTheProgramsOwnRunner)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("PELXClientData.FDB");
    CreateClientDatabase(path);

    TFBConnection conn;
    conn.SetDatabase(path);
    conn.SetUserName("SYSDBA");
    conn.Connect();
    EXPECT_EQ(conn.ODSVersion(), "12.0");
    // Every upgrade step is recorded, so a new database needs none of them.
    EXPECT_EQ(CountOf(conn, "SELECT COUNT(*) FROM VersionInfo WHERE Version_ID >= 1000"), 218);
    EXPECT_EQ(CountOf(conn, "SELECT MAX(Version_ID) FROM VersionInfo"), 1234);
    EXPECT_EQ(CountOf(conn, "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL"),
              66);

    // Keys come from the generators; a client's rows go with the client.
    {
        TFBTransaction tx(conn);
        TFBStatement ins(conn, &tx);
        ins.SetSQL("INSERT INTO ClientInfo (Client_ID) VALUES (NULL) RETURNING Client_ID");
        ins.Open();
        const int id = ins.Field(0).AsInteger();
        EXPECT_GT(id, 0);
        tx.Commit();
    }
}

TEST(ClientDatabaseCreate, RefusesAnExistingFileAndLeavesItAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("existing.fdb");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database");
    }
    EXPECT_ANY_THROW(CreateClientDatabase(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("not a database"));
}
