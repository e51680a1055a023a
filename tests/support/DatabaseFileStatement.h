#pragma once
// One statement run on a database file in a connection and transaction of
// its own, for tests that change a file the code under test then reads
// (a live database before a backup, a copy before a restore).
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"

#include <QString>

inline void ExecOnDatabaseFile(const QString& aDatabase, const QString& aSQL)
{
    TFBConnection conn(aDatabase);
    conn.Connect();
    {
        TFBTransaction tx(conn);
        TFBStatement st(conn, &tx);
        st.SetSQL(aSQL);
        st.Execute();
        tx.Commit();
    }
    conn.Disconnect();
}
