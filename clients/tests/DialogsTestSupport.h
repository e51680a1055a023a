#pragma once
// The client dialogs' tests: a copy of the baseline database with the main
// data module and a scripted user (MasterdmTest), and helpers that read
// rows back on another attachment.
#include "MasterdmTestSupport.h"

#include "core/types/Exception.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>
#include <functional>

class DialogsTest : public MasterdmTest
{
protected:
    void SetUp() override
    {
        MasterdmTest::SetUp();
        // Agents that the tests add keep their ids below what the database
        // gives new ones.
        Exec("set generator GEN_AGENT_ID to 100");
    }

    // The rows of a query, each as its columns joined by "|" (null as
    // "<null>"), read on another attachment.
    QStringList Rows(const QString& aSQL) { return ReadRowsOnOwnAttachment(FPath, aSQL, false); }

    // A trigger that raises a database error before inserting a row of
    // aTable whose aColumn equals aValue.
    void FailInsertWhen(const QString& aTable, const QString& aColumn, const QString& aValue)
    {
        FDB->ExecuteSQL(QStringLiteral("create exception E_FORCED_TEST 'forced failure'"), true);
        FDB->ExecuteSQL(QStringLiteral("create trigger TRIG_FORCED_TEST for %1 active before insert position 99 as "
                                       "begin if (new.%2 = '%3') then exception E_FORCED_TEST; end")
                            .arg(aTable, aColumn, aValue),
                        true);
    }
};

// The child of aParent named aName; fails the test when there is none.
// (The name is a QString, as in the shell forms' helper of the same name,
// so that a test that sees both has one best match.)
template <class T>
T* Child(const QObject* aParent, const QString& aName)
{
    T* child = aParent->findChild<T*>(aName);
    EXPECT_NE(child, nullptr) << aName.toStdString();
    return child;
}

// The message of the Exception aFn raises; empty when it raises none.
inline QString ExceptionOf(const std::function<void()>& aFn)
{
    try
    {
        aFn();
    }
    catch (const Exception& e)
    {
        return e.Message();
    }
    return QString();
}
