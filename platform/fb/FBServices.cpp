#include "platform/fb/FBServices.h"

#include "platform/fb/FBInternal.h"

#include "platform/fb/FBEngineFolders.h"

#include <QScopeGuard>
#include <QThread>

using namespace fbi;

namespace {

// Service parameter block of the given kind, filled by aFill.
template <class F>
QByteArray BuildSpb(unsigned aKind, F&& aFill)
{
    TStatus st;
    return Call([&] {
        Firebird::IXpbBuilder* spb = Util()->getXpbBuilder(&st, aKind, nullptr, 0);
        const auto dispose = qScopeGuard([spb] { spb->dispose(); });
        aFill(spb, st);
        return QByteArray(reinterpret_cast<const char*>(spb->getBuffer(&st)),
                          static_cast<qsizetype>(spb->getBufferLength(&st)));
    });
}

// Starts the service action and reads its output lines until the end.
bool RunService(const TFBServices& aServices, const QByteArray& aStart, const TFBServiceOutput& aOutput)
{
    const TFBServiceLogin& login = aServices.Login();
    const QByteArray attachSpb =
        BuildSpb(Firebird::IXpbBuilder::SPB_ATTACH, [&](Firebird::IXpbBuilder* b, TStatus& st) {
            b->insertString(&st, isc_spb_user_name, login.UserName.toLocal8Bit().constData());
            if (!login.Password.isEmpty())
                b->insertString(&st, isc_spb_password, login.Password.toLocal8Bit().constData());
            if (login.Server.isEmpty())
                b->insertString(&st, isc_spb_config, "Providers=Engine12");
        });
    const QByteArray name = aServices.ServiceName().toLocal8Bit();
    if (login.Server.isEmpty() && !PrepareEngineFolders().Error.isEmpty())
        Fail(QStringLiteral("The database engine cannot keep its lock files: ") + PrepareEngineFolders().Error);

    TStatus st;
    Firebird::IProvider* prov = Master()->getDispatcher();
    Firebird::IService* svc = nullptr;
    {
        const auto release = qScopeGuard([prov] { prov->release(); });
        svc = Call([&] {
            return prov->attachServiceManager(&st, name.constData(), static_cast<unsigned>(attachSpb.size()),
                                              reinterpret_cast<const unsigned char*>(attachSpb.constData()));
        });
    }
    RunEngineAttachedHook();

    bool cancelled = false;
    {
        // Detaching releases the interface; only a failure leaves it to us.
        auto release = qScopeGuard([svc] { svc->release(); });
        Call([&] {
            svc->start(&st, static_cast<unsigned>(aStart.size()),
                       reinterpret_cast<const unsigned char*>(aStart.constData()));
            const unsigned char items[] = {isc_info_svc_line};
            std::vector<unsigned char> buf(16384);
            // A started backup or restore cannot be stopped: after a cancel
            // its output is still read, without delivering it, until it ends.
            // Detaching earlier would leave it writing its file behind the
            // caller's back and still running in the engine when the program
            // shuts that down.
            bool done = false;
            while (!done)
            {
                svc->query(&st, 0, nullptr, sizeof(items), items, static_cast<unsigned>(buf.size()), buf.data());
                const TFBServiceReply reply = ParseServiceReply(buf.data(), buf.size());
                done = reply.Finished;
                for (const QString& line : reply.Lines)
                    if (aOutput && !cancelled)
                        aOutput(line, cancelled);
                if (reply.Waiting)
                    QThread::msleep(10);
            }
            svc->detach(&st);
            release.dismiss();
        });
    }
    return !cancelled;
}

}   // namespace

TFBServiceReply ParseServiceReply(const unsigned char* aBuffer, std::size_t aSize)
{
    // The service has finished only when an empty line comes back without
    // "not ready": an empty line while it still runs is followed by that
    // mark, and ending there would leave a backup or restore half written
    // behind the caller's back.
    TFBServiceReply reply;
    const unsigned char* p = aBuffer;
    const unsigned char* end = aBuffer + aSize;
    while (p < end && *p != isc_info_end)
    {
        const unsigned char item = *p++;
        if (item == isc_info_data_not_ready || item == isc_info_svc_timeout)
        {
            reply.Waiting = true;
            continue;
        }
        if (item != isc_info_svc_line || p + 2 > end)
            break;
        const int len = static_cast<int>(isc_portable_integer(p, 2));
        p += 2;
        if (len > 0 && p + len <= end)
            reply.Lines << QString::fromLocal8Bit(reinterpret_cast<const char*>(p), len);
        p += len;
    }
    reply.Finished = reply.Lines.isEmpty() && !reply.Waiting;
    return reply;
}

TFBServices::TFBServices(const TFBServiceLogin& aLogin) : FLogin(aLogin) {}

QString TFBServices::ServiceName() const
{
    return FLogin.Server.isEmpty() ? QStringLiteral("service_mgr") : FLogin.Server + QStringLiteral(":service_mgr");
}

bool TFBServices::Backup(const QString& aDatabase, const QString& aBackupFile, const TFBServiceOutput& aOutput)
{
    const QByteArray start = BuildSpb(Firebird::IXpbBuilder::SPB_START, [&](Firebird::IXpbBuilder* b, TStatus& st) {
        b->insertTag(&st, isc_action_svc_backup);
        b->insertString(&st, isc_spb_dbname, aDatabase.toLocal8Bit().constData());
        b->insertString(&st, isc_spb_bkp_file, aBackupFile.toLocal8Bit().constData());
        if (aOutput)
            b->insertTag(&st, isc_spb_verbose);
    });
    return RunService(*this, start, aOutput);
}

bool TFBServices::Restore(const QString& aBackupFile, const QString& aDatabase, const TFBRestoreOptions& aOptions,
                          const TFBServiceOutput& aOutput)
{
    const QByteArray start = BuildSpb(Firebird::IXpbBuilder::SPB_START, [&](Firebird::IXpbBuilder* b, TStatus& st) {
        b->insertTag(&st, isc_action_svc_restore);
        b->insertString(&st, isc_spb_bkp_file, aBackupFile.toLocal8Bit().constData());
        b->insertString(&st, isc_spb_dbname, aDatabase.toLocal8Bit().constData());
        b->insertInt(&st, isc_spb_options, aOptions.Replace ? isc_spb_res_replace : isc_spb_res_create);
        if (aOptions.PageSize > 0)
            b->insertInt(&st, isc_spb_res_page_size, aOptions.PageSize);
        if (aOutput)
            b->insertTag(&st, isc_spb_verbose);
    });
    return RunService(*this, start, aOutput);
}
