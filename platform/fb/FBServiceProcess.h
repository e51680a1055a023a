#pragma once
// Backup and restore in a child process of ours, so that a failure deep in
// the database engine ends the child and not the program. The embedded
// engine does not always report a failure: a restore that fills the disk
// aborts the whole process it runs in. The child is the small program
// "pelx-fbservice" beside the executable; it runs TFBServices and reports
// each output line and the outcome on its standard output. The login,
// password included, goes to it through a pipe, never on its command line.
//
//     TFBServiceProcess services(login, TFBServiceProcess::WorkerProgram());
//     services.Restore(fbk, target, options, onLine);   // raises EFBError on failure
//
// A cancel from the output callback ends the child at once (the partial
// file is the caller's to remove) and the call returns false.
#include "platform/fb/FBServices.h"

#include <QString>

class TFBServiceProcess
{
public:
    TFBServiceProcess(const TFBServiceLogin& aLogin, const QString& aProgram);

    bool Backup(const QString& aDatabase, const QString& aBackupFile, const TFBServiceOutput& aOutput = {});
    bool Restore(const QString& aBackupFile, const QString& aDatabase, const TFBRestoreOptions& aOptions = {},
                 const TFBServiceOutput& aOutput = {});

    // The child program: the environment variable PELX_FBSERVICE_WORKER
    // when set, else "pelx-fbservice" in the executable's folder; empty
    // when there is no such file.
    static QString WorkerProgram();

private:
    bool Run(const QStringList& aRequest, const TFBServiceOutput& aOutput);

    TFBServiceLogin FLogin;
    QString FProgram;
};

// The child's whole work: reads one request from standard input, runs it
// and writes the outcome to standard output. Its exit code: 0 done, 1
// failed, 2 a request it could not read.
int FBServiceWorkerMain();
