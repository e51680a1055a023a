#include "platform/fb/FBInternal.h"

#include "platform/fb/FBEngineFolders.h"

#include <QScopeGuard>

#include <cmath>
#include <cstdlib>

// The codes of FBError.h must stay Firebird's.
static_assert(FBCode::BadDbFormat == isc_bad_db_format);
static_assert(FBCode::Deadlock == isc_deadlock);
static_assert(FBCode::IoError == isc_io_error);
static_assert(FBCode::LockConflict == isc_lock_conflict);
static_assert(FBCode::NoDup == isc_no_dup);
static_assert(FBCode::Unavailable == isc_unavailable);
static_assert(FBCode::WrongOds == isc_wrong_ods);
static_assert(FBCode::ConnectReject == isc_connect_reject);
static_assert(FBCode::SqlErr == isc_sqlerr);
static_assert(FBCode::UpdateConflict == isc_update_conflict);
static_assert(FBCode::ForeignKey == isc_foreign_key);
static_assert(FBCode::Login == isc_login);
static_assert(FBCode::Shutdown == isc_shutdown);
static_assert(FBCode::DsqlError == isc_dsql_error);
static_assert(FBCode::DsqlRelationErr == isc_dsql_relation_err);
static_assert(FBCode::UniqueKeyViolation == isc_unique_key_violation);
static_assert(FBCode::NetworkError == isc_network_error);
static_assert(FBCode::AlreadyOpened == isc_already_opened);

namespace fbi {

// Stops the engine and the client's threads before the process's own
// clean-up runs. Left to the library's clean-up at exit, a process that had
// both an embedded and a server attachment crashed there: an engine thread
// still detaching ran into the library's freed locks.
static void ShutdownFirebirdAtExit()
{
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::IStatus* status = master->getStatus();
    Firebird::CheckStatusWrapper wrapper(status);
    Firebird::IProvider* dispatcher = master->getDispatcher();
    dispatcher->shutdown(&wrapper, 0, fb_shutrsn_app_stopped);
    dispatcher->release();
    status->dispose();
}

Firebird::IMaster* Master()
{
    // The engine's folders are read once, when the client library loads it.
    static Firebird::IMaster* master =
        (PrepareEngineFolders(), std::atexit(ShutdownFirebirdAtExit), Firebird::fb_get_master_interface());
    return master;
}

Firebird::IUtil* Util()
{
    return Master()->getUtilInterface();
}

EFBError ToError(Firebird::IStatus* aStatus)
{
    const ISC_STATUS* v = aStatus->getErrors();
    QList<qint64> codes;
    for (const ISC_STATUS* p = v; p && *p != isc_arg_end;)
    {
        switch (*p)
        {
        case isc_arg_gds:
            codes << static_cast<qint64>(p[1]);
            p += 2;
            break;
        case isc_arg_cstring:
            p += 3;   // tag, length, pointer
            break;
        default:
            p += 2;   // tag and one argument
            break;
        }
    }
    char buf[4096];
    Util()->formatStatus(buf, sizeof(buf), aStatus);
    QString message = QString::fromLocal8Bit(buf).trimmed();
    if (message.isEmpty())
        message = QStringLiteral("Firebird error %1").arg(codes.isEmpty() ? 0 : codes.first());
    const int sqlCode = static_cast<int>(isc_sqlcode(v));
    return EFBError(message, sqlCode, codes);
}

EFBError ToError(const Firebird::FbException& aError)
{
    return ToError(aError.getStatus());
}

void Fail(const QString& aMessage)
{
    throw EFBError(aMessage, 0, {});
}

namespace {
// 30 December 1899 as a Firebird date (days since 17 November 1858).
constexpr long long kDateOffset = 15018;
constexpr long long kTicksPerDay = 864000000;   // 1/10000 s
}   // namespace

TDateTime FromIscTimestamp(ISC_DATE aDate, ISC_TIME aTime)
{
    const double days = static_cast<double>(static_cast<long long>(aDate) - kDateOffset);
    const double frac = static_cast<double>(aTime) / kTicksPerDay;
    // A TDateTime before the epoch keeps the time of day as a positive
    // fraction below its (negative) whole day.
    return days < 0 ? days - frac : days + frac;
}

void ToIscTimestamp(TDateTime aValue, ISC_DATE& aDate, ISC_TIME& aTime)
{
    long long days = static_cast<long long>(std::trunc(aValue));
    long long ticks = std::llround(std::fabs(aValue - std::trunc(aValue)) * kTicksPerDay);
    if (ticks >= kTicksPerDay)
    {
        ticks -= kTicksPerDay;
        days += aValue < 0 ? -1 : 1;
    }
    aDate = static_cast<ISC_DATE>(days + kDateOffset);
    aTime = static_cast<ISC_TIME>(ticks);
}

QByteArray ReadBlob(Firebird::IAttachment* aAtt, Firebird::ITransaction* aTra, const ISC_QUAD& aId)
{
    TStatus st;
    ISC_QUAD id = aId;
    Firebird::IBlob* blob = aAtt->openBlob(&st, aTra, &id, 0, nullptr);
    // Closing releases the interface; only a failure leaves it to us.
    auto release = qScopeGuard([blob] { blob->release(); });
    QByteArray data;
    char buf[32768];
    for (;;)
    {
        unsigned got = 0;
        const int rc = blob->getSegment(&st, sizeof(buf), buf, &got);
        if (rc == Firebird::IStatus::RESULT_NO_DATA)
            break;
        data.append(buf, static_cast<qsizetype>(got));
    }
    blob->close(&st);
    release.dismiss();
    return data;
}

ISC_QUAD WriteBlob(Firebird::IAttachment* aAtt, Firebird::ITransaction* aTra, const QByteArray& aData)
{
    TStatus st;
    ISC_QUAD id{};
    Firebird::IBlob* blob = aAtt->createBlob(&st, aTra, &id, 0, nullptr);
    auto release = qScopeGuard([blob] { blob->release(); });
    constexpr qsizetype kSegment = 32768;
    for (qsizetype pos = 0; pos < aData.size(); pos += kSegment)
    {
        const qsizetype len = std::min(kSegment, aData.size() - pos);
        blob->putSegment(&st, static_cast<unsigned>(len), aData.constData() + pos);
    }
    blob->close(&st);
    release.dismiss();
    return id;
}

}   // namespace fbi
