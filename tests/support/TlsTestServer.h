#pragma once
// A TLS server on 127.0.0.1 for the tests of the web-service channel, the
// bug-report upload and the program update. It runs on a thread of its own,
// so that a test may block (waiting for a worker thread, or inside a
// synchronous call of the channel) while the server answers.
//
// Certificates are made by the test with OpenSSL: a CA of its own and a
// server certificate signed by it for "127.0.0.1" and "localhost" (or the
// names the test gives). The client trusts the CA through the channel's TLS
// seam (platform/remoting/TlsSettings.h); errors are never ignored.
//
// Two kinds of server:
// - HTTP over TLS (Kind::Https): each request (HTTP/1.1, with a body when
//   Content-Length says so) goes to OnHttpRequest, whose answer is sent with
//   "Connection: close"; the body may be sent in chunks with pauses between
//   them (downloads that a test cancels) and the answer may be held back
//   (time-outs).
// - Raw TCP under TLS (Kind::Tcp): frames of a 4-byte big-endian length and
//   that many bytes; each frame goes to OnFrame, whose reply is sent with the
//   same prefix unless the test asks for the bytes as they are.
#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QThread;
class TTlsTestServerWorker;

// A CA and a server certificate signed by it.
struct TTestCertificates
{
    QSslCertificate CA;
    QSslCertificate Server;
    QSslKey ServerKey;
};

// A new CA (common name aCAName) and a server certificate for aHostNames
// (IP addresses become IP entries, others DNS entries), valid from yesterday
// for aValidDays days (a negative count makes one that expired).
TTestCertificates MakeTestCertificates(const QStringList& aHostNames = {"127.0.0.1", "localhost"},
                                       const QString& aCAName = "PELX Test CA", int aValidDays = 30);

struct THttpTestRequest
{
    QByteArray Method;                              // "GET", "POST"
    QByteArray Path;                                // "/Bin", "/PELX.inf?x=1"
    QList<QPair<QByteArray, QByteArray>> Headers;   // names as sent
    QByteArray Body;

    // The value of a header (name compared without regard to case).
    QByteArray Header(const QByteArray& aName) const;
};

struct THttpTestResponse
{
    int Status = 200;
    QByteArray Reason = "OK";
    QByteArray ContentType = "application/octet-stream";
    QList<QPair<QByteArray, QByteArray>> Headers;   // extra headers
    QByteArray Body;
    int DelayMs = 0;                   // pause before anything is sent
    int ChunkSize = 0;                 // > 0: the body goes in parts of this size ...
    int ChunkIntervalMs = 0;           // ... with this pause between them
    bool CloseWithoutAnswer = false;   // drop the connection instead of answering
};

struct TTcpTestReply
{
    QByteArray Payload;
    bool AddLengthPrefix = true;   // false: Payload is sent as it is
    int DelayMs = 0;
    bool CloseWithoutAnswer = false;
};

class TTlsTestServer
{
public:
    enum class Kind
    {
        Https,
        Tcp
    };

    // A server with fresh certificates for 127.0.0.1 and localhost.
    explicit TTlsTestServer(Kind aKind = Kind::Https);
    TTlsTestServer(Kind aKind, TTestCertificates aCertificates);
    ~TTlsTestServer();
    TTlsTestServer(const TTlsTestServer&) = delete;
    TTlsTestServer& operator=(const TTlsTestServer&) = delete;

    // Called on the server's thread: keep them thread-safe (they may read
    // what the test set before the request; the server records requests).
    std::function<THttpTestResponse(const THttpTestRequest&)> OnHttpRequest;
    std::function<TTcpTestReply(const QByteArray& aFrame)> OnFrame;

    // Listens on 127.0.0.1 at a free port; false (with Error()) when it cannot.
    bool Start();
    // Stops listening and drops open connections; the port is free afterwards.
    void Stop();
    bool IsListening() const;
    QString Error() const;

    quint16 Port() const;
    // "https://127.0.0.1:<port>" followed by aPath ("/Bin").
    QString Url(const QString& aPath = QString()) const;
    // The same with "localhost" as host.
    QString LocalhostUrl(const QString& aPath = QString()) const;

    const TTestCertificates& Certificates() const { return FCertificates; }
    // The CA the client must trust.
    const QSslCertificate& CACertificate() const { return FCertificates.CA; }

    // What arrived, in order (thread-safe copies).
    std::vector<THttpTestRequest> HttpRequests() const;
    QList<QByteArray> Frames() const;
    int RequestCount() const;   // HTTP requests or frames
    // TLS handshakes that failed (the client refused the certificate ...).
    int HandshakeFailures() const;

private:
    friend class TTlsTestServerWorker;
    void Record(const THttpTestRequest& aRequest);
    void RecordFrame(const QByteArray& aFrame);
    void RecordHandshakeFailure();

    Kind FKind;
    TTestCertificates FCertificates;
    std::unique_ptr<QThread> FThread;
    TTlsTestServerWorker* FWorker = nullptr;   // lives on FThread
    quint16 FPort = 0;
    QString FError;
    mutable QMutex FLock;
    std::vector<THttpTestRequest> FRequests;
    QList<QByteArray> FFrames;
    int FHandshakeFailures = 0;
};
