/*
 * Checks that a TDBAccess built under the /DBMonitor argument has a monitor whose lines reach the
 * trace file, and that one built without it has none.
 */
#include "core/CmdLine.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "platform/fb/FBConnection.h"
#include "platform/trace/Trace.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(DBMonitor, StatementsGoToTheTraceUnderTheirOwnCategory)
{
    QTemporaryDir dir;
    TTraceDestination dest;
    dest.LogFileActive = true;
    dest.LogFileFolder = dir.path() + '/';
    dest.LogFileName = QStringLiteral("monitor.csl");
    const TTraceDestination before = TTrace::Instance().Destination();
    TTrace::Instance().SetDestination(dest);
    TTrace::Instance().SetCategory(QStringLiteral("Before"), TTraceColor(0, 0, 0));
    const bool wasOn = TracingOn;
    TracingOn = true;

    SetCommandLineArgs({QStringLiteral("/DBMonitor")});
    {
        TDBAccess access;
        ASSERT_TRUE(access.IBConn().Monitor());
        // The monitor is called by hand, so no statement runs and no database is connected here;
        // the text is only a marker to find in the log.
        access.IBConn().Monitor()(QStringLiteral("Prepare: SELECT 1 FROM RDB$DATABASE"));
    }
    SetCommandLineArgs({});
    {
        TDBAccess quiet;
        EXPECT_FALSE(quiet.IBConn().Monitor());
    }
    TTrace::Instance().Flush();
    // The line was logged under "DB Monitor", yet the caller's category must still be current
    // afterwards.
    EXPECT_EQ(TTrace::Instance().Category(), QStringLiteral("Before"));
    TracingOn = wasOn;
    // Restored before dir goes out of scope and deletes the log's folder.
    TTrace::Instance().SetDestination(before);

    QFile log(dir.filePath("monitor.csl"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("DB Monitor"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Prepare: SELECT 1 FROM RDB$DATABASE"))) << text.toStdString();
}
