/*
 * Keeps the extra trusted certificates and the read time-out behind one mutex and builds the TLS
 * configuration and request settings from them. A change reaches only configurations and requests
 * prepared afterwards. TScopedTlsSeam reads both old values before it sets new ones and writes
 * them back at its end, so nested objects must end in reverse order.
 */
#include "platform/remoting/TlsSettings.h"

#include <QMutex>
#include <QMutexLocker>
#include <QNetworkRequest>

namespace {
QMutex SeamLock;
QList<QSslCertificate> ExtraCertificates;
int ReadTimeoutMs = DefaultReadTimeoutMs;
}   // namespace

QSslConfiguration RemotingSslConfiguration()
{
    QSslConfiguration Config = QSslConfiguration::defaultConfiguration();
    Config.setProtocol(QSsl::SecureProtocols);
    Config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // The getter takes SeamLock itself and hands back a copy. QMutex is not recursive, so a caller
    // already holding the lock would deadlock here.
    const QList<QSslCertificate> Extra = ExtraTrustedCertificates();
    if (!Extra.isEmpty())
        Config.addCaCertificates(Extra);
    return Config;
}

int RemotingReadTimeoutMs()
{
    QMutexLocker Lock(&SeamLock);
    return ReadTimeoutMs;
}

void PrepareRemotingRequest(QNetworkRequest& aRequest)
{
    aRequest.setSslConfiguration(RemotingSslConfiguration());
    aRequest.setTransferTimeout(RemotingReadTimeoutMs());
}

void SetExtraTrustedCertificates(const QList<QSslCertificate>& aCertificates)
{
    QMutexLocker Lock(&SeamLock);
    ExtraCertificates = aCertificates;
}

QList<QSslCertificate> ExtraTrustedCertificates()
{
    QMutexLocker Lock(&SeamLock);
    return ExtraCertificates;
}

void SetRemotingReadTimeoutMs(int aMilliseconds)
{
    QMutexLocker Lock(&SeamLock);
    ReadTimeoutMs = aMilliseconds > 0 ? aMilliseconds : DefaultReadTimeoutMs;
}

TScopedTlsSeam::TScopedTlsSeam(const QList<QSslCertificate>& aTrusted, int aReadTimeoutMs)
    : FOldCertificates(ExtraTrustedCertificates()), FOldTimeout(RemotingReadTimeoutMs())
{
    SetExtraTrustedCertificates(aTrusted);
    // With 0 the time-out stays as it was; it does not go back to the default.
    if (aReadTimeoutMs > 0)
        SetRemotingReadTimeoutMs(aReadTimeoutMs);
}

TScopedTlsSeam::~TScopedTlsSeam()
{
    SetExtraTrustedCertificates(FOldCertificates);
    SetRemotingReadTimeoutMs(FOldTimeout);
}
