#include "tests/support/TlsTestServer.h"

#include <QHostAddress>
#include <QMetaObject>
#include <QMutexLocker>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

#include <openssl/bio.h>
#include <openssl/buffer.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <stdexcept>

// ---- certificates

namespace {

struct TPKeyFree
{
    void operator()(EVP_PKEY* P) const { EVP_PKEY_free(P); }
};
struct TX509Free
{
    void operator()(X509* P) const { X509_free(P); }
};
struct TBioFree
{
    void operator()(BIO* P) const { BIO_free(P); }
};
using TPKey = std::unique_ptr<EVP_PKEY, TPKeyFree>;
using TX509 = std::unique_ptr<X509, TX509Free>;
using TBio = std::unique_ptr<BIO, TBioFree>;

[[noreturn]] void Fail(const char* aWhat)
{
    throw std::runtime_error(std::string("test certificate: ") + aWhat);
}

TPKey NewKey()
{
    TPKey Key(EVP_EC_gen("P-256"));
    if (!Key)
        Fail("key generation");
    return Key;
}

void AddExtension(X509* aCert, X509* aIssuer, int aNid, const QByteArray& aValue)
{
    X509V3_CTX Ctx;
    X509V3_set_ctx_nodb(&Ctx);
    X509V3_set_ctx(&Ctx, aIssuer, aCert, nullptr, nullptr, 0);
    X509_EXTENSION* Ext = X509V3_EXT_conf_nid(nullptr, &Ctx, aNid, aValue.constData());
    if (!Ext)
        Fail("extension");
    X509_add_ext(aCert, Ext, -1);
    X509_EXTENSION_free(Ext);
}

TX509 NewCertificate(const QString& aCommonName, EVP_PKEY* aKey, X509* aIssuer, EVP_PKEY* aIssuerKey, int aValidDays,
                     long aSerial)
{
    TX509 Cert(X509_new());
    X509_set_version(Cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(Cert.get()), aSerial);
    const long Day = 86400;
    const long Before = -Day - (aValidDays < 0 ? (1 - aValidDays) * Day : 0);
    X509_gmtime_adj(X509_getm_notBefore(Cert.get()), Before);
    X509_gmtime_adj(X509_getm_notAfter(Cert.get()), long(aValidDays) * Day);
    X509_set_pubkey(Cert.get(), aKey);
    X509_NAME* Name = X509_get_subject_name(Cert.get());
    X509_NAME_add_entry_by_txt(Name, "O", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("PELX Tests"), -1, -1,
                               0);
    const QByteArray CN = aCommonName.toUtf8();
    X509_NAME_add_entry_by_txt(Name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(CN.constData()), -1,
                               -1, 0);
    X509_set_issuer_name(Cert.get(), aIssuer ? X509_get_subject_name(aIssuer) : Name);
    X509* Issuer = aIssuer ? aIssuer : Cert.get();
    AddExtension(Cert.get(), Issuer, NID_subject_key_identifier, "hash");
    if (!aIssuer)
    {
        AddExtension(Cert.get(), Issuer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(Cert.get(), Issuer, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    (void)aIssuerKey;
    return Cert;
}

void Sign(X509* aCert, EVP_PKEY* aKey)
{
    if (X509_sign(aCert, aKey, EVP_sha256()) <= 0)
        Fail("signing");
}

QByteArray BioText(BIO* aBio)
{
    BUF_MEM* Mem = nullptr;
    BIO_get_mem_ptr(aBio, &Mem);
    return QByteArray(Mem->data, qsizetype(Mem->length));
}

QSslCertificate ToQt(X509* aCert)
{
    TBio Bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(Bio.get(), aCert);
    return QSslCertificate(BioText(Bio.get()), QSsl::Pem);
}

QSslKey ToQt(EVP_PKEY* aKey)
{
    TBio Bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(Bio.get(), aKey, nullptr, nullptr, 0, nullptr, nullptr);
    return QSslKey(BioText(Bio.get()), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
}

}   // namespace

TTestCertificates MakeTestCertificates(const QStringList& aHostNames, const QString& aCAName, int aValidDays)
{
    static std::atomic<long> Serial{1000};
    TPKey CAKey = NewKey();
    TX509 CA = NewCertificate(aCAName, CAKey.get(), nullptr, nullptr, 3650, ++Serial);
    Sign(CA.get(), CAKey.get());

    TPKey ServerKey = NewKey();
    TX509 Server =
        NewCertificate(aHostNames.value(0, "localhost"), ServerKey.get(), CA.get(), CAKey.get(), aValidDays, ++Serial);
    AddExtension(Server.get(), CA.get(), NID_authority_key_identifier, "keyid:always");
    AddExtension(Server.get(), CA.get(), NID_basic_constraints, "critical,CA:FALSE");
    AddExtension(Server.get(), CA.get(), NID_key_usage, "critical,digitalSignature,keyAgreement");
    AddExtension(Server.get(), CA.get(), NID_ext_key_usage, "serverAuth");
    QStringList Alt;
    for (const QString& Host : aHostNames)
        Alt << (QHostAddress(Host).isNull() ? "DNS:" : "IP:") + Host;
    if (!Alt.isEmpty())
        AddExtension(Server.get(), CA.get(), NID_subject_alt_name, Alt.join(',').toUtf8());
    Sign(Server.get(), CAKey.get());

    TTestCertificates Result;
    Result.CA = ToQt(CA.get());
    Result.Server = ToQt(Server.get());
    Result.ServerKey = ToQt(ServerKey.get());
    if (Result.CA.isNull() || Result.Server.isNull() || Result.ServerKey.isNull())
        Fail("conversion for Qt");
    return Result;
}

QByteArray THttpTestRequest::Header(const QByteArray& aName) const
{
    for (const auto& H : Headers)
        if (H.first.compare(aName, Qt::CaseInsensitive) == 0)
            return H.second;
    return {};
}

// ---- the server's thread

class TTlsTestServerWorker : public QObject
{
public:
    explicit TTlsTestServerWorker(TTlsTestServer& aOwner) : FOwner(aOwner) {}

    bool Listen(QString& aError, quint16& aPort)
    {
        FServer = new QSslServer(this);
        QSslConfiguration Config = QSslConfiguration::defaultConfiguration();
        Config.setLocalCertificate(FOwner.FCertificates.Server);
        Config.setPrivateKey(FOwner.FCertificates.ServerKey);
        Config.setPeerVerifyMode(QSslSocket::VerifyNone);   // no client certificates
        FServer->setSslConfiguration(Config);
        QObject::connect(FServer, &QSslServer::errorOccurred, this,
                         [this](QSslSocket*, QAbstractSocket::SocketError) { FOwner.RecordHandshakeFailure(); });
        QObject::connect(FServer, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket* S = FServer->nextPendingConnection())
                Accept(static_cast<QSslSocket*>(S));
        });
        if (!FServer->listen(QHostAddress::LocalHost, 0))
        {
            aError = FServer->errorString();
            delete FServer;
            FServer = nullptr;
            return false;
        }
        aPort = FServer->serverPort();
        return true;
    }

    void Shutdown()
    {
        if (FServer)
            FServer->close();
        for (QObject* Child : children())
            if (auto* S = qobject_cast<QSslSocket*>(Child))
                S->abort();
        qDeleteAll(children());
        FServer = nullptr;
    }

    bool Listening() const { return FServer && FServer->isListening(); }

private:
    void Accept(QSslSocket* aSocket)
    {
        aSocket->setParent(this);
        auto* Buffer = new QByteArray;
        QObject::connect(aSocket, &QObject::destroyed, [Buffer] { delete Buffer; });
        QObject::connect(aSocket, &QAbstractSocket::disconnected, aSocket, &QObject::deleteLater);
        QObject::connect(aSocket, &QIODevice::readyRead, this, [this, aSocket, Buffer] {
            *Buffer += aSocket->readAll();
            if (FOwner.FKind == TTlsTestServer::Kind::Https)
                ReadHttp(aSocket, *Buffer);
            else
                ReadFrames(aSocket, *Buffer);
        });
        if (aSocket->bytesAvailable() > 0)
            QMetaObject::invokeMethod(
                aSocket, [aSocket] { emit aSocket->readyRead(); }, Qt::QueuedConnection);
    }

    void ReadHttp(QSslSocket* aSocket, QByteArray& aBuffer)
    {
        const qsizetype End = aBuffer.indexOf("\r\n\r\n");
        if (End < 0)
            return;
        const QList<QByteArray> Lines = aBuffer.left(End).split('\n');
        THttpTestRequest Request;
        const QList<QByteArray> First = Lines.value(0).trimmed().split(' ');
        Request.Method = First.value(0);
        Request.Path = First.value(1);
        qsizetype Length = 0;
        for (qsizetype I = 1; I < Lines.size(); ++I)
        {
            const QByteArray Line = Lines[I].trimmed();
            const qsizetype Colon = Line.indexOf(':');
            if (Colon <= 0)
                continue;
            Request.Headers.append({Line.left(Colon).trimmed(), Line.mid(Colon + 1).trimmed()});
            if (Line.left(Colon).trimmed().compare("Content-Length", Qt::CaseInsensitive) == 0)
                Length = Line.mid(Colon + 1).trimmed().toLongLong();
        }
        if (aBuffer.size() < End + 4 + Length)
            return;
        Request.Body = aBuffer.mid(End + 4, Length);
        aBuffer.clear();
        FOwner.Record(Request);

        THttpTestResponse Response;
        if (FOwner.OnHttpRequest)
            Response = FOwner.OnHttpRequest(Request);
        else
        {
            Response.Status = 404;
            Response.Reason = "Not Found";
        }
        QPointer<QSslSocket> Socket(aSocket);
        QTimer::singleShot(Response.DelayMs, this, [this, Socket, Response] { SendHttp(Socket, Response); });
    }

    void SendHttp(QPointer<QSslSocket> aSocket, const THttpTestResponse& aResponse)
    {
        if (!aSocket)
            return;
        if (aResponse.CloseWithoutAnswer)
        {
            aSocket->disconnectFromHost();
            return;
        }
        QByteArray Head = "HTTP/1.1 " + QByteArray::number(aResponse.Status) + ' ' + aResponse.Reason + "\r\n";
        bool HasLength = false;
        for (const auto& H : aResponse.Headers)
        {
            Head += H.first + ": " + H.second + "\r\n";
            HasLength = HasLength || H.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
        }
        if (!aResponse.ContentType.isEmpty())
            Head += "Content-Type: " + aResponse.ContentType + "\r\n";
        if (!HasLength)
            Head += "Content-Length: " + QByteArray::number(aResponse.Body.size()) + "\r\n";
        Head += "Connection: close\r\n\r\n";
        aSocket->write(Head);
        SendChunks(aSocket, aResponse, 0);
    }

    void SendChunks(QPointer<QSslSocket> aSocket, const THttpTestResponse& aResponse, qsizetype aFrom)
    {
        if (!aSocket)
            return;
        const qsizetype Size = aResponse.ChunkSize > 0 ? aResponse.ChunkSize : aResponse.Body.size();
        aSocket->write(aResponse.Body.mid(aFrom, Size));
        const qsizetype Next = aFrom + Size;
        if (Next >= aResponse.Body.size())
        {
            aSocket->disconnectFromHost();
            return;
        }
        QTimer::singleShot(aResponse.ChunkIntervalMs, this,
                           [this, aSocket, aResponse, Next] { SendChunks(aSocket, aResponse, Next); });
    }

    void ReadFrames(QSslSocket* aSocket, QByteArray& aBuffer)
    {
        while (aBuffer.size() >= 4)
        {
            const std::uint32_t Length = qFromBigEndian<std::uint32_t>(aBuffer.constData());
            if (Length > 64u * 1024 * 1024)
            {
                aSocket->abort();
                return;
            }
            if (aBuffer.size() < 4 + qsizetype(Length))
                return;
            const QByteArray Frame = aBuffer.mid(4, Length);
            aBuffer.remove(0, 4 + Length);
            FOwner.RecordFrame(Frame);
            TTcpTestReply Reply;
            if (FOwner.OnFrame)
                Reply = FOwner.OnFrame(Frame);
            else
                Reply.CloseWithoutAnswer = true;
            QPointer<QSslSocket> Socket(aSocket);
            QTimer::singleShot(Reply.DelayMs, this, [Socket, Reply] {
                if (!Socket)
                    return;
                if (Reply.CloseWithoutAnswer)
                {
                    Socket->disconnectFromHost();
                    return;
                }
                QByteArray Bytes;
                if (Reply.AddLengthPrefix)
                {
                    Bytes.resize(4);
                    qToBigEndian(std::uint32_t(Reply.Payload.size()), Bytes.data());
                }
                Socket->write(Bytes + Reply.Payload);
            });
        }
    }

    TTlsTestServer& FOwner;
    QSslServer* FServer = nullptr;
};

// ---- the owner, on the test's thread

TTlsTestServer::TTlsTestServer(Kind aKind) : TTlsTestServer(aKind, MakeTestCertificates()) {}

TTlsTestServer::TTlsTestServer(Kind aKind, TTestCertificates aCertificates)
    : FKind(aKind), FCertificates(std::move(aCertificates)), FThread(std::make_unique<QThread>())
{
    FThread->setObjectName("TlsTestServer");
    FWorker = new TTlsTestServerWorker(*this);
    FWorker->moveToThread(FThread.get());
    FThread->start();
}

TTlsTestServer::~TTlsTestServer()
{
    Stop();
    FWorker->deleteLater();
    FThread->quit();
    FThread->wait();
}

bool TTlsTestServer::Start()
{
    Stop();
    bool Ok = false;
    QString Error;
    quint16 Port = 0;
    QMetaObject::invokeMethod(
        FWorker, [&] { Ok = FWorker->Listen(Error, Port); }, Qt::BlockingQueuedConnection);
    QMutexLocker Lock(&FLock);
    FError = Error;
    FPort = Ok ? Port : 0;
    return Ok;
}

void TTlsTestServer::Stop()
{
    QMetaObject::invokeMethod(
        FWorker, [this] { FWorker->Shutdown(); }, Qt::BlockingQueuedConnection);
}

bool TTlsTestServer::IsListening() const
{
    bool Result = false;
    QMetaObject::invokeMethod(
        FWorker, [&] { Result = FWorker->Listening(); }, Qt::BlockingQueuedConnection);
    return Result;
}

QString TTlsTestServer::Error() const
{
    QMutexLocker Lock(&FLock);
    return FError;
}

quint16 TTlsTestServer::Port() const
{
    QMutexLocker Lock(&FLock);
    return FPort;
}

QString TTlsTestServer::Url(const QString& aPath) const
{
    return QString("https://127.0.0.1:%1%2").arg(Port()).arg(aPath);
}

QString TTlsTestServer::LocalhostUrl(const QString& aPath) const
{
    return QString("https://localhost:%1%2").arg(Port()).arg(aPath);
}

std::vector<THttpTestRequest> TTlsTestServer::HttpRequests() const
{
    QMutexLocker Lock(&FLock);
    return FRequests;
}

QList<QByteArray> TTlsTestServer::Frames() const
{
    QMutexLocker Lock(&FLock);
    return FFrames;
}

int TTlsTestServer::RequestCount() const
{
    QMutexLocker Lock(&FLock);
    return int(FRequests.size()) + int(FFrames.size());
}

int TTlsTestServer::HandshakeFailures() const
{
    QMutexLocker Lock(&FLock);
    return FHandshakeFailures;
}

void TTlsTestServer::Record(const THttpTestRequest& aRequest)
{
    QMutexLocker Lock(&FLock);
    FRequests.push_back(aRequest);
}

void TTlsTestServer::RecordFrame(const QByteArray& aFrame)
{
    QMutexLocker Lock(&FLock);
    FFrames.append(aFrame);
}

void TTlsTestServer::RecordHandshakeFailure()
{
    QMutexLocker Lock(&FLock);
    ++FHandshakeFailures;
}
