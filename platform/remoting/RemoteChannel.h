#pragma once
// The transports of the web-service channel and the call over them.
//
// HTTPS: the message is POSTed (Content-Type application/octet-stream) to the
// target URL, which must be an https:// URL; the answer's body is the answer
// message. A status other than 200, a body over the size cap or no data for
// the read time-out is an error.
// TCP under TLS: the message goes as a frame of a 4-byte big-endian length and
// the bytes; the answer comes back the same way on the same connection.
//
// Both check the server's certificate chain and its name (the URL's host or
// the TCP host) through platform/remoting/TlsSettings.h. Calls are
// synchronous: they run a local event loop, on whichever thread made the
// channel; a channel is used by one thread only.
#include "platform/remoting/RemoteMessage.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class TRemoteChannel
{
public:
    virtual ~TRemoteChannel() = default;
    // Sends the request bytes and returns the answer bytes; ERemotingError on
    // any failure (with a message an agent can read).
    virtual QByteArray Dispatch(const QByteArray& aRequest) = 0;
    // What it talks to, for messages ("https://host/Bin", "host:8090").
    virtual QString Target() const = 0;

    // Called with the size of each answer received (for the trace).
    std::function<void(qsizetype aSize)> OnReceivedStream;
};

class THttpsChannel : public TRemoteChannel
{
public:
    // ERemotingError at Dispatch when the URL is empty or not https://.
    explicit THttpsChannel(const QString& aTargetURL);
    QByteArray Dispatch(const QByteArray& aRequest) override;
    QString Target() const override { return FTargetURL; }

private:
    QString FTargetURL;
};

class TTcpChannel : public TRemoteChannel
{
public:
    TTcpChannel(const QString& aHost, int aPort);
    QByteArray Dispatch(const QByteArray& aRequest) override;
    QString Target() const override;

private:
    QString FHost;
    int FPort;
};

// The channel the settings ask for (ChannelSettings.h).
std::unique_ptr<TRemoteChannel> MakeRemoteChannel();

// One call: encodes the request (kind Request, the service and method
// given), dispatches it and decodes the answer. A fault raises ERemoteFault
// with the service's message; an answer of another service or method, or
// not an answer, raises ERemotingError.
TRemoteRecord CallRemote(TRemoteChannel& aChannel, const QString& aService, const QString& aMethod,
                         const TRemoteRecord& aArguments);
