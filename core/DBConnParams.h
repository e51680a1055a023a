#pragma once
// What a Firebird connection needs to be opened: protocol, server, database
// path, user name and password. The machine settings fill it from the
// connection settings and the command line; the database access layer
// turns it into its own connection (embedded: the path alone; remote:
// "server:path").
#include <QString>

enum TDBProtocol { dbpLocal = 0, dbpTCPIP = 1 };

struct TDBConnParams
{
    TDBProtocol Protocol = dbpLocal;
    QString Server;
    QString Path;
    QString UserName;
    QString Password;

    // "Protocol: TCP/IP; Server: host; Path: /data/x.fdb; User: SYSDBA" -
    // the password is left out on purpose (used for traces).
    QString DescriptionWithoutPassword() const
    {
        return QStringLiteral("Protocol: %1; Server: %2; Path: %3; User: %4")
            .arg(Protocol == dbpTCPIP ? QStringLiteral("TCP/IP") : QStringLiteral("Local"), Server, Path, UserName);
    }

    bool operator==(const TDBConnParams&) const = default;
};

// A connection that the machine settings can configure. The settings close
// it when it is open before they change its parameters.
class IDBConnSetup
{
public:
    virtual ~IDBConnSetup() = default;
    virtual bool Connected() const = 0;
    virtual void Disconnect() = 0;
    virtual void SetConnParams(const TDBConnParams& aParams) = 0;
};
