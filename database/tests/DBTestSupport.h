#pragma once
// The real-database test fixture: the build's baseline client database at
// the latest schema (tests/support/BaselineDatabase.h); each test works on its
// own copy.
#include "database/DBAccess.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "tests/support/BaselineDatabase.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// The rows of a query read on an attachment of its own (so what a test's
// connection has not committed is not seen), each row's columns as text
// joined by '|', null as "<null>"; aTrimmed drops the blanks that pad CHAR
// columns.
inline QStringList ReadRowsOnOwnAttachment(const QString& aPath, const QString& aSQL, bool aTrimmed)
{
    TFBConnection conn(aPath);
    conn.Connect();
    TFBStatement q(conn, nullptr, aSQL);
    QStringList rows;
    for (q.Open(); !q.Eof(); q.Next())
    {
        QStringList columns;
        for (int i = 0; i < q.FieldCount(); ++i)
            columns << (q.Field(i).IsNull() ? QStringLiteral("<null>")
                        : aTrimmed          ? q.Field(i).AsTrimmedString()
                                            : q.Field(i).AsString());
        rows << columns.join(QLatin1Char('|'));
    }
    return rows;
}

// A copy of the baseline and a TDBAccess pointed at it (not connected).
class DBAccessTest : public ::testing::Test
{
protected:
    ~DBAccessTest() override
    {
        // The derived fixtures' attachments are closed by now.
        FDB.reset();
        RetireDatabaseFile(FPath);
    }

    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FPath = FDir.filePath("PELXClientData.FDB");
        CopyBaseline(FPath);
        FDB = std::make_unique<TDBAccess>();
        TDBConnParams params;
        params.Path = FPath;
        params.UserName = "SYSDBA";
        FDB->SetConnParams(params);
    }

    void ConnectOrFail()
    {
        FDB->Connect();
        ASSERT_EQ(FDB->ErrorCode(), 0) << FDB->Error().toStdString();
        ASSERT_TRUE(FDB->Connected());
    }

    // The single value of a one-row query on a separate attachment.
    QVariant Value(const QString& aSQL)
    {
        TFBConnection conn(FPath);
        conn.Connect();
        TFBStatement q(conn, nullptr, aSQL);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0).AsVariant();
    }

    void Exec(const QString& aSQL)
    {
        TFBConnection conn(FPath);
        conn.Connect();
        conn.ExecuteImmediate(aSQL);
        conn.DefaultTransaction().Commit();
    }

    QTemporaryDir FDir;
    QString FPath;
    std::unique_ptr<TDBAccess> FDB;
};
