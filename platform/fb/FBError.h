#pragma once
// Failures reported by Firebird. A status vector becomes an EFBError that
// keeps what callers decide on: the SQL code, every GDS code of the vector
// (the first one is the main error) and the formatted message text.
// Misuse caught by the layer itself (not connected, an unknown parameter
// or field name) is an EFBError too, with SQL code 0 and no GDS codes.
#include "core/types/Exception.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The GDS codes callers test for. The values are Firebird's own (the isc_*
// constants of iberror.h); they are repeated here so that callers need not
// include the Firebird headers.
namespace FBCode {
inline constexpr qint64 ArithExcept = 335544321;        // isc_arith_except: overflow, string truncation
inline constexpr qint64 BadDbFormat = 335544323;        // isc_bad_db_format: not a database file
inline constexpr qint64 Deadlock = 335544336;           // isc_deadlock (also update conflicts)
inline constexpr qint64 IoError = 335544344;            // isc_io_error: file missing or unreadable
inline constexpr qint64 LockConflict = 335544345;       // isc_lock_conflict
inline constexpr qint64 NoDup = 335544349;              // isc_no_dup: duplicate in a unique index
inline constexpr qint64 ObsoleteMetadata = 335544356;   // isc_obsolete_metadata
inline constexpr qint64 Unavailable = 335544375;        // isc_unavailable: no engine or server
inline constexpr qint64 WrongOds = 335544379;           // isc_wrong_ods: on-disk structure not supported
inline constexpr qint64 ConnectReject = 335544421;      // isc_connect_reject
inline constexpr qint64 SqlErr = 335544436;             // isc_sqlerr
inline constexpr qint64 UpdateConflict = 335544451;     // isc_update_conflict
inline constexpr qint64 ForeignKey = 335544466;         // isc_foreign_key
inline constexpr qint64 Login = 335544472;              // isc_login: user name or password wrong
inline constexpr qint64 Shutdown = 335544528;           // isc_shutdown
inline constexpr qint64 DsqlError = 335544569;          // isc_dsql_error: statement rejected
inline constexpr qint64 DsqlRelationErr = 335544580;    // isc_dsql_relation_err: table unknown
inline constexpr qint64 UniqueKeyViolation = 335544665; // isc_unique_key_violation
inline constexpr qint64 NetworkError = 335544721;       // isc_network_error
inline constexpr qint64 NetConnectErr = 335544722;      // isc_net_connect_err: host reached, no server answering
inline constexpr qint64 AlreadyOpened = 335545107;      // isc_already_opened: file in use elsewhere
}

class EFBError : public Exception
{
public:
    EFBError(const QString& aMessage, int aSQLCode, const QList<qint64>& aErrorCodes)
        : Exception(aMessage), FSQLCode(aSQLCode), FErrorCodes(aErrorCodes)
    {
    }

    const char* ClassName() const noexcept override { return "EFBError"; }

    // The SQL code of the status vector (negative for errors, 0 if none).
    int SQLCode() const noexcept { return FSQLCode; }
    // The first GDS code of the vector, 0 when there is none.
    qint64 ErrorCode() const noexcept { return FErrorCodes.isEmpty() ? 0 : FErrorCodes.first(); }
    // Every GDS code of the vector in order.
    const QList<qint64>& ErrorCodes() const noexcept { return FErrorCodes; }
    bool HasErrorCode(qint64 aCode) const noexcept { return FErrorCodes.contains(aCode); }

private:
    int FSQLCode = 0;
    QList<qint64> FErrorCodes;
};
