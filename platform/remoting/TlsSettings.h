#pragma once
// The TLS rules of every connection to the web service and the update host:
// the certificate chain and the host name are always checked (never
// switched off, never errors ignored), the protocol is the highest both sides
// support. Tests add the CA of their local server through the seam below and
// may shorten the read time-out.
#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>

class QNetworkRequest;

// How long a request may go without receiving anything (10 s).
inline constexpr int DefaultReadTimeoutMs = 10000;

// The configuration for a client connection: the system's trusted
// certificates, plus those of the seam, peer verification on.
QSslConfiguration RemotingSslConfiguration();
// The current read time-out in milliseconds.
int RemotingReadTimeoutMs();
// Puts the TLS configuration and the read time-out on a request.
void PrepareRemotingRequest(QNetworkRequest& aRequest);

// The seam: program-wide, thread-safe. Certificates are added to (never
// replace) the system's trusted ones.
void SetExtraTrustedCertificates(const QList<QSslCertificate>& aCertificates);
QList<QSslCertificate> ExtraTrustedCertificates();
void SetRemotingReadTimeoutMs(int aMilliseconds);   // <= 0 restores the default

// For tests: the seam for the life of the object, the previous state back after.
class TScopedTlsSeam
{
public:
    explicit TScopedTlsSeam(const QList<QSslCertificate>& aTrusted, int aReadTimeoutMs = 0);
    ~TScopedTlsSeam();
    TScopedTlsSeam(const TScopedTlsSeam&) = delete;
    TScopedTlsSeam& operator=(const TScopedTlsSeam&) = delete;

private:
    QList<QSslCertificate> FOldCertificates;
    int FOldTimeout;
};
