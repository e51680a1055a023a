#pragma once
// The embedded engine's own folders: the one for its lock and shared-memory
// files and the one for its temporary sort files. The engine's built-in
// default (/tmp/firebird) is one folder for every user of the machine, and
// it belongs to whoever made it first: once root has run the program, every
// other user's attach fails with "operating system directive access failed
// ... Permission denied". So each user gets a folder of their own under the
// runtime folder (QStandardPaths::RuntimeLocation, normally
// $XDG_RUNTIME_DIR): <runtime>/Fenwold/Firebird/lock and .../tmp, made with
// mode 0700. FIREBIRD_LOCK and FIREBIRD_TMP that the environment sets are
// left alone.
//
// The folders must be known before the client library loads the engine,
// which reads them once per process; the layer prepares them before its
// first call into the client library, and the main routine calls
// PrepareEngineFolders() first thing as well. The process environment
// carries them to child processes (the backup worker), which therefore use
// the same lock folder as the program.
//
// A folder that cannot be made leaves Error() set (naming the folder and the
// reason); an attach through the embedded engine then fails with that text
// instead of the engine's.
#include <QString>

struct TFBEngineFolders
{
    QString Lock;    // FIREBIRD_LOCK as the engine will read it
    QString Temp;    // FIREBIRD_TMP as the engine will read it
    QString Error;   // empty when both folders are usable
};

// Decides and makes the folders once per process; later calls return the
// same answer.
const TFBEngineFolders& PrepareEngineFolders();

// What the folders would be for aRuntimeFolder, and whether they can be
// used, made now (mode 0700) when missing; aLockEnv / aTempEnv are the
// environment's values (empty: not set). Changes nothing in the
// environment.
TFBEngineFolders DecideEngineFolders(const QString& aRuntimeFolder, const QString& aLockEnv, const QString& aTempEnv);

// Called after every successful attach of a database or service manager
// (the client library installs its own signal handlers at the first one;
// the program takes them back here). Null: nothing. Set it before the first
// attach.
using TFBAttachedHook = void (*)();
void SetEngineAttachedHook(TFBAttachedHook aHook);
void RunEngineAttachedHook();
