#pragma once
// Backup and restore through Firebird's service manager (the work gbak
// does), in the embedded engine of this process or on a server.
#include <QString>
#include <QStringList>
#include <cstddef>
#include <functional>

struct TFBServiceLogin
{
    // Empty: the embedded engine; otherwise the server ("host" or
    // "host/port"). Files named in the calls are paths on that machine.
    QString Server;
    QString UserName = QStringLiteral("SYSDBA");   // always sent
    QString Password;                              // sent when not empty
};

// Receives every line of verbose output; setting aCancel stops delivering it.
using TFBServiceOutput = std::function<void(const QString& aLine, bool& aCancel)>;

struct TFBRestoreOptions
{
    bool Replace = false;   // overwrite an existing database file (else: create only)
    int PageSize = 0;       // 0 keeps the page size of the backup
};

class TFBServices
{
public:
    explicit TFBServices(const TFBServiceLogin& aLogin = {});

    const TFBServiceLogin& Login() const { return FLogin; }
    // "service_mgr" or "host[/port]:service_mgr".
    QString ServiceName() const;

    // Backs up aDatabase into aBackupFile. With aOutput the service runs
    // verbose and each line is delivered. Returns false when the callback
    // cancelled (no more lines are delivered then, and the call returns once
    // the service has ended: a started service cannot be stopped), true when
    // the backup finished. Failures raise EFBError.
    bool Backup(const QString& aDatabase, const QString& aBackupFile, const TFBServiceOutput& aOutput = {});
    // Restores aBackupFile into aDatabase; as Backup otherwise.
    bool Restore(const QString& aBackupFile, const QString& aDatabase, const TFBRestoreOptions& aOptions = {},
                 const TFBServiceOutput& aOutput = {});

private:
    TFBServiceLogin FLogin;
};

// One answer of the service manager to a request for output lines: the
// lines it holds, whether the service said it has nothing yet but still
// runs, and whether it has finished (an empty answer that is not waiting).
struct TFBServiceReply
{
    QStringList Lines;
    bool Waiting = false;
    bool Finished = false;
};
TFBServiceReply ParseServiceReply(const unsigned char* aBuffer, std::size_t aSize);
