/*
 * Sends one encoded request to the web service and waits for its answer, either as an HTTPS POST
 * or as a length-prefixed frame over TLS. MakeRemoteChannel picks the transport from a single copy
 * of the settings; CallRemote encodes the request, hands the bytes to the channel's Dispatch and
 * checks the decoded answer before returning its fields. Each Dispatch sets up its own connection
 * and keeps nothing for the next call. Failures found here are thrown as ERemotingError, a fault
 * reported by the service as ERemoteFault.
 */
#include "platform/remoting/RemoteChannel.h"

#include "platform/remoting/ChannelSettings.h"
#include "platform/remoting/TlsSettings.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslSocket>
#include <QStringList>
#include <QUrl>
#include <QtEndian>

namespace {

QString SslErrorsText(const QList<QSslError>& aErrors)
{
    QStringList Texts;
    for (const QSslError& E : aErrors)
        Texts << E.errorString();
    // The same error can come up for several certificates of a chain; one mention is enough, and
    // the order of first appearance stays.
    Texts.removeDuplicates();
    return Texts.join("; ");
}

// Gives the time in seconds with three significant digits: 1500 ms reads 1.5 and 30000 ms reads
// 30, but 1000 seconds would read 1e+03.
QString TimeoutText(const QString& aTarget, int aTimeoutMs)
{
    return QString("The web service at %1 did not answer within %2 seconds.")
        .arg(aTarget)
        .arg(aTimeoutMs / 1000.0, 0, 'g', 3);
}

QString TooLargeText()
{
    return QString("The web service's answer is larger than %1 bytes.").arg(MaxRemoteMessageSize);
}

}   // namespace

// ---- HTTPS

THttpsChannel::THttpsChannel(const QString& aTargetURL) : FTargetURL(aTargetURL.trimmed()) {}

QByteArray THttpsChannel::Dispatch(const QByteArray& aRequest)
{
    if (FTargetURL.isEmpty())
        throw ERemotingError("No web service is configured for this installation.");
    // Strict mode makes a malformed address invalid instead of letting QUrl repair it into
    // something else.
    const QUrl Url(FTargetURL, QUrl::StrictMode);
    if (!Url.isValid() || Url.scheme().compare("https", Qt::CaseInsensitive) != 0 || Url.host().isEmpty())
        throw ERemotingError(QString("The web service address \"%1\" is not an https:// address.").arg(FTargetURL));

    // Only words the time-out message. This method starts no timer, so the limit must already be
    // on the request when it is posted.
    const int Timeout = RemotingReadTimeoutMs();
    QNetworkAccessManager Manager;
    QNetworkRequest Request(Url);
    PrepareRemotingRequest(Request);
    Request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
    // A redirect is an answer of its own (never followed to another host or to http).
    Request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    // Declared after Manager so that it is destroyed first; the manager is the reply's parent and
    // would otherwise delete it a second time.
    std::unique_ptr<QNetworkReply> Reply(Manager.post(Request, aRequest));
    bool TooLarge = false;
    QList<QSslError> SslErrors;
    // The errors are only recorded for the message. Nothing calls ignoreSslErrors, so Qt still
    // fails the request.
    QObject::connect(Reply.get(), &QNetworkReply::sslErrors,
                     [&SslErrors](const QList<QSslError>& aErrors) { SslErrors += aErrors; });
    // An answer over the cap is dropped as soon as its size is known; the
    // abort is queued so that the reply is not cancelled inside its own signal.
    const auto CheckSize = [&TooLarge, &Reply](qint64 aSize) {
        if (!TooLarge && aSize > MaxRemoteMessageSize)
        {
            TooLarge = true;
            QMetaObject::invokeMethod(Reply.get(), &QNetworkReply::abort, Qt::QueuedConnection);
        }
    };
    // Without a Content-Length header the value is 0 and passes; the count of received bytes below
    // then catches an answer that is too large.
    QObject::connect(Reply.get(), &QNetworkReply::metaDataChanged, [&Reply, CheckSize] {
        CheckSize(Reply->header(QNetworkRequest::ContentLengthHeader).toLongLong());
    });
    QObject::connect(Reply.get(), &QNetworkReply::downloadProgress,
                     [CheckSize](qint64 aReceived, qint64) { CheckSize(aReceived); });
    QEventLoop Loop;
    QObject::connect(Reply.get(), &QNetworkReply::finished, &Loop, &QEventLoop::quit);
    // A reply that has already finished will not signal again, so waiting for it would hang. User
    // input is held back during the wait, but timers and other events still run and can re-enter
    // the caller's code.
    if (!Reply->isFinished())
        Loop.exec(QEventLoop::ExcludeUserInputEvents);

    // Must come before the error checks: the abort ends the reply with OperationCanceledError,
    // which would be reported as a time-out.
    if (TooLarge)
        throw ERemotingError(TooLargeText());
    const QVariant Status = Reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (Reply->error() != QNetworkReply::NoError)
    {
        if (!SslErrors.isEmpty())
            throw ERemotingError(
                QString("The secure connection to %1 failed: %2").arg(Url.host(), SslErrorsText(SslErrors)));
        // The transfer time-out aborts the request; nothing else here cancels it.
        if (Reply->error() == QNetworkReply::OperationCanceledError || Reply->error() == QNetworkReply::TimeoutError)
            throw ERemotingError(TimeoutText(Url.host(), Timeout));
        // Qt turns statuses such as 404 or 503 into network errors too. The status is valid only
        // if an HTTP answer arrived, and then it says more than the error text.
        if (Status.isValid())
            throw ERemotingError(QString("The web service answered with HTTP status %1.").arg(Status.toInt()));
        throw ERemotingError(
            QString("The connection to the web service at %1 failed: %2").arg(Url.host(), Reply->errorString()));
    }
    // Catches statuses that Qt does not count as errors, such as 204, or a 302 that is not
    // followed.
    if (Status.toInt() != 200)
        throw ERemotingError(QString("The web service answered with HTTP status %1.").arg(Status.toInt()));
    const QByteArray Answer = Reply->readAll();
    // Checks the bytes actually read, whatever the header and the progress signals announced.
    if (Answer.size() > MaxRemoteMessageSize)
        throw ERemotingError(TooLargeText());
    if (OnReceivedStream)
        OnReceivedStream(Answer.size());
    return Answer;
}

// ---- TCP under TLS

TTcpChannel::TTcpChannel(const QString& aHost, int aPort) : FHost(aHost.trimmed()), FPort(aPort) {}

QString TTcpChannel::Target() const
{
    return QString("%1:%2").arg(FHost).arg(FPort);
}

QByteArray TTcpChannel::Dispatch(const QByteArray& aRequest)
{
    // The range has to be checked before the cast to quint16 below, which would turn 65536 into
    // port 0.
    if (FHost.isEmpty() || FPort <= 0 || FPort > 65535)
        throw ERemotingError(QString("The web service address %1 is not valid.").arg(Target()));
    if (aRequest.size() > MaxRemoteMessageSize)
        throw ERemotingError(
            QString("The message to the web service is larger than %1 bytes.").arg(MaxRemoteMessageSize));

    const int Timeout = RemotingReadTimeoutMs();
    QSslSocket Socket;
    Socket.setSslConfiguration(RemotingSslConfiguration());
    Socket.connectToHostEncrypted(FHost, quint16(FPort));
    // Builds the exception for the caller to throw, from the most specific cause to the least.
    // Handshake errors come first because a failed handshake also closes the socket and would read
    // as a plain disconnect.
    const auto Failed = [&](const QString& aWhat) -> ERemotingError {
        if (!Socket.sslHandshakeErrors().isEmpty())
            return ERemotingError(QString("The secure connection to %1 failed: %2")
                                      .arg(Target(), SslErrorsText(Socket.sslHandshakeErrors())));
        if (Socket.error() == QAbstractSocket::SocketTimeoutError)
            return ERemotingError(TimeoutText(Target(), Timeout));
        if (Socket.error() == QAbstractSocket::RemoteHostClosedError ||
            Socket.state() == QAbstractSocket::UnconnectedState)
            return ERemotingError(QString("The web service at %1 closed the connection %2.").arg(Target(), aWhat));
        return ERemotingError(
            QString("The connection to the web service at %1 failed: %2").arg(Target(), Socket.errorString()));
    };
    if (!Socket.waitForEncrypted(Timeout))
        throw Failed("before the secure connection was made");

    // The length counts the message without its own four bytes: a request of 300 bytes is preceded
    // by 00 00 01 2C.
    QByteArray Frame(4, '\0');
    qToBigEndian(std::uint32_t(aRequest.size()), Frame.data());
    Frame += aRequest;
    Socket.write(Frame);
    // One wait may send only part of the frame, so it repeats until the buffer is empty. The
    // time-out applies to each wait, not to the whole transfer.
    while (Socket.bytesToWrite() > 0)
        if (!Socket.waitForBytesWritten(Timeout))
            throw Failed("while the message was sent");

    QByteArray Buffer;
    for (;;)
    {
        // Buffer can hold at most one byte more than the largest permitted frame, enough to notice
        // an overrun. A Buffer that full fails one of the checks below, so the size asked for here
        // does not drop to 0.
        Buffer += Socket.read(4 + MaxRemoteMessageSize + 1 - Buffer.size());
        if (Buffer.size() >= 4)
        {
            const std::uint32_t Length = qFromBigEndian<std::uint32_t>(Buffer.constData());
            // Refused on the first four bytes, before the body is collected.
            if (Length > std::uint32_t(MaxRemoteMessageSize))
                throw ERemotingError(TooLargeText());
            // With a Length of 10, 13 bytes in Buffer mean waiting on, 14 are the whole answer and
            // 15 are an error.
            if (Buffer.size() > 4 + qsizetype(Length))
                throw ERemotingError("The web service's answer is not valid: bytes follow the end of the message.");
            if (Buffer.size() == 4 + qsizetype(Length))
            {
                // Anything more arriving right after is as wrong as bytes in the same packet.
                if (Socket.bytesAvailable() > 0)
                    throw ERemotingError("The web service's answer is not valid: bytes follow the end of the message.");
                QByteArray Answer = Buffer.mid(4);
                if (OnReceivedStream)
                    OnReceivedStream(Answer.size());
                return Answer;
            }
        }
        // Bytes already in the socket must be read first; waitForReadyRead waits for new data and
        // could time out over them.
        if (Socket.bytesAvailable() > 0)
            continue;
        if (Socket.state() != QAbstractSocket::ConnectedState || !Socket.waitForReadyRead(Timeout))
        {
            // The last bytes can arrive together with the disconnect, so they are read before the
            // connection is given up.
            if (Socket.bytesAvailable() > 0)
                continue;
            throw Failed("before it answered");
        }
    }
}

// ---- the call

std::unique_ptr<TRemoteChannel> MakeRemoteChannel()
{
    const TChannelSettings S = ChannelSettings();
    if (S.UseTCPIP)
        return std::make_unique<TTcpChannel>(S.TCPIPAddress, S.TCPIPPort);
    return std::make_unique<THttpsChannel>(S.TargetURL);
}

TRemoteRecord CallRemote(TRemoteChannel& aChannel, const QString& aService, const QString& aMethod,
                         const TRemoteRecord& aArguments)
{
    TRemoteMessage Request;
    Request.Kind = TRemoteMessageKind::Request;
    Request.Service = aService;
    Request.Method = aMethod;
    Request.Fields = aArguments;
    const TRemoteMessage Answer = DecodeRemoteMessage(aChannel.Dispatch(EncodeRemoteMessage(Request)));
    if (Answer.Kind == TRemoteMessageKind::Fault)
    {
        // The type is tested before AsString, which throws on other types. A fault with missing or
        // odd fields thus still ends as ERemoteFault, with a general text or an empty class.
        const TRemoteValue* Message = Answer.Fields.Find("Message");
        const TRemoteValue* Class = Answer.Fields.Find("Class");
        const QString Text = Message && Message->Type() == TRemoteType::String ? Message->AsString() : QString();
        const QString Kind = Class && Class->Type() == TRemoteType::String ? Class->AsString() : QString();
        throw ERemoteFault(Text.isEmpty() ? QString("The web service failed without a message.") : Text, Kind);
    }
    // The decoder accepts three kinds, so an echoed request would get this far.
    if (Answer.Kind != TRemoteMessageKind::Answer)
        throw ERemotingError("The web service's answer is not valid: it is not an answer.");
    if (Answer.Service != aService || Answer.Method != aMethod)
        throw ERemotingError(QString("The web service's answer is not valid: it answers %1.%2 instead of %3.%4.")
                                 .arg(Answer.Service, Answer.Method, aService, aMethod));
    return Answer.Fields;
}
