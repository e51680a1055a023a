#pragma once
// Small stand-ins for the three support databases ("KTWReports.FDB",
// "KTWLanguages.FDB", "AssetAllocation.FDB"): each a real database with its
// main table and no rows, enough for the check after login. Made once per
// test program and copied into the folders of the tests that start the
// program; a test that needs a real catalogue builds its own first (a file
// already there is kept).
#include "platform/fb/FBConnection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

inline void InstallSupportDatabaseStandIns(const QString& aFolder)
{
    static const struct
    {
        const char* FileName;
        const char* Table;
    } databases[] = {
        {"KTWReports.FDB", "Reports"}, {"KTWLanguages.FDB", "Books"}, {"AssetAllocation.FDB", "QuestionnaireInfo"}};
    static QTemporaryDir made;
    static bool ready = false;
    if (!ready)
    {
        for (const auto& db : databases)
        {
            TFBConnection conn(made.filePath(db.FileName));
            conn.CreateDatabase();
            conn.ExecuteImmediate(QStringLiteral("create table %1 (ID integer)").arg(db.Table));
            conn.DefaultTransaction().Commit();
            conn.Disconnect();
        }
        ready = true;
    }
    ASSERT_TRUE(QDir().mkpath(aFolder));
    for (const auto& db : databases)
    {
        const QString target = QDir(aFolder).filePath(db.FileName);
        if (QFile::exists(target))
            continue;
        ASSERT_TRUE(QFile::copy(made.filePath(db.FileName), target)) << target.toStdString();
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}
