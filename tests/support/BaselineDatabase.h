#pragma once
// The baseline client database: built once per build at the latest schema
// (the target pelx_baseline_db, remade when the schema script or the code
// that runs it changes) and kept in the build folder. Tests never write to
// that file: each works on its own copy.

#include <QString>

// The build's baseline file, shared by every test process (never open it
// with the engine: an embedded attachment locks the file).
QString BuildBaselineDatabasePath();
// A private copy of the baseline for this test process, made on first use;
// tests may open it read-only side by side with their own copies. Empty,
// with a test failure naming the missing file, when the build has none.
QString BaselineDatabasePath();
// Copies the baseline to aPath (writable); a test failure when it cannot.
void CopyBaseline(const QString& aPath);
// Moves a test's finished database file aside instead of letting it be
// deleted at once. The engine tells databases apart by the file's inode, and
// it may still be closing a database (writing its last pages) when the test
// that used it has ended: a new copy that got the freed inode then met
// "shutdown in progress". The last few files are kept, so an inode comes free
// only tests later. Call it after the test's own attachments are closed;
// nothing happens when aPath does not exist.
void RetireDatabaseFile(const QString& aPath);
