#pragma once
// A real embedded database in a temporary folder for the tests.
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "tests/support/QtPrinters.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

class FBDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        FPath = FDir.filePath("test.fdb");
        FConn.SetDatabase(FPath);
        FConn.CreateDatabase();
    }

    // Runs DDL or DML in the default transaction and commits it.
    void Exec(const QString& aSQL)
    {
        FConn.ExecuteImmediate(aSQL);
        FConn.DefaultTransaction().Commit();
    }

    // The single value of a one-row query in the default transaction.
    QVariant Value(const QString& aSQL)
    {
        TFBStatement q(FConn, nullptr, aSQL);
        q.Open();
        return q.Eof() ? QVariant() : q.Field(0).AsVariant();
    }

    QTemporaryDir FDir;
    QString FPath;
    TFBConnection FConn;
};

// Runs aCall and returns the EFBError it raised (fails the test otherwise).
template <class F>
EFBError CatchFB(F&& aCall)
{
    try
    {
        aCall();
    }
    catch (const EFBError& e)
    {
        return e;
    }
    ADD_FAILURE() << "no EFBError raised";
    return EFBError(QString(), 0, {});
}
