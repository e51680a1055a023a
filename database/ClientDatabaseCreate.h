#pragma once
// Making a new client database at the latest schema. The program itself
// never creates the agents' database on its own (a new file enters the
// system by restore or by the shipped seed database); this is used by the
// build-time seed tool and by the tests' baseline.
#include <QString>

// The schema script built into the program (the latest schema, with a
// VersionInfo row for every upgrade step).
QString ClientDatabaseSchemaScript();

// Creates aPath (dialect 1, 8 KB pages) and runs the schema script on it.
// Raises EFBError when the file exists already or a statement fails; a
// partly built file is removed again.
void CreateClientDatabase(const QString& aPath, const QString& aUserName = QStringLiteral("SYSDBA"),
                          const QString& aPassword = QString());
