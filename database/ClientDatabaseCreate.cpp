/*
 * Builds a new client database from the schema script compiled into the program, and undoes the
 * creation when running the script fails.
 */
#include "database/ClientDatabaseCreate.h"

#include "core/types/Exception.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBError.h"
#include "platform/fb/FBScript.h"

#include <QFile>
#include <QScopeGuard>

QString ClientDatabaseSchemaScript()
{
    QFile f(QStringLiteral(":/database/schema/CreateClientDatabase.sql"));
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("The client database schema is missing from the program."));
    return QString::fromUtf8(f.readAll());
}

void CreateClientDatabase(const QString& aPath, const QString& aUserName, const QString& aPassword)
{
    // Checked before the guard below exists, because its cleanup would otherwise delete a database
    // that was already there.
    if (QFile::exists(aPath))
        throw Exception(QStringLiteral("The database file \"%1\" exists already.").arg(aPath));
    const QString script = ClientDatabaseSchemaScript();
    TFBConnection conn;
    conn.SetDatabase(aPath);
    conn.SetUserName(aUserName);
    conn.SetPassword(aPassword);
    conn.CreateDatabase(8192);
    // Leave no half-built database behind.
    auto dropAfterFailure = qScopeGuard([&] {
        // Runs while another exception unwinds, so a failing drop must not throw out of here; the
        // file is then removed directly.
        try
        {
            conn.DropDatabase();
        }
        catch (const Exception&)
        {
            conn.Disconnect();
            QFile::remove(aPath);
        }
    });
    TFBScript runner(conn);
    runner.Execute(script);
    conn.Disconnect();
    // Dismissed last, so that a failing Disconnect still removes the file.
    dropAfterFailure.dismiss();
}
