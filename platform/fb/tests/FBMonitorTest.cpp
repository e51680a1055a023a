/*
 * Checks what a connection's monitor is told: one line for a direct execution, one for a
 * preparation, and none after the monitor is cleared.
 */
#include "FBTestSupport.h"

#include "platform/fb/FBStatement.h"

using FBMonitorTest = FBDatabaseTest;

TEST_F(FBMonitorTest, SeesEveryPreparedAndDirectlyExecutedStatement)
{
    QStringList lines;
    FConn.SetMonitor([&](const QString& aLine) { lines << aLine; });
    FConn.ExecuteImmediate("CREATE TABLE M (A INTEGER)");
    FConn.DefaultTransaction().Commit();
    {
        TFBStatement st(FConn);
        st.SetSQL("INSERT INTO M (A) VALUES (:A)");
        st.ParamByName("A").SetInt(7);
        st.Execute();
    }
    // Running the prepared insert and committing add no lines of their own.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "Execute: CREATE TABLE M (A INTEGER)");
    EXPECT_EQ(lines[1], "Prepare: INSERT INTO M (A) VALUES (?)");

    FConn.SetMonitor({});
    FConn.ExecuteImmediate("DELETE FROM M");
    EXPECT_EQ(lines.size(), 2);
}
