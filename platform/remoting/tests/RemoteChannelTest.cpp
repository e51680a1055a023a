/*
 * Runs calls through the HTTPS and the TCP channel against a local TLS server and checks the
 * results and the error texts. The server's handler decodes the request with the real codec and
 * echoes its text; CallEcho makes the call, and RemotingError turns its failure into a string to
 * compare. A TScopedTlsSeam must be alive before a call that should succeed, because it makes the
 * server's CA trusted. The last tests cover the channel settings, the seam itself and a plain
 * download under the same time-out rule. Seam and settings are program-wide, so each test that
 * changes them puts them back.
 */
#include "platform/remoting/RemoteChannel.h"
#include "platform/remoting/ChannelSettings.h"
#include "platform/remoting/TlsSettings.h"
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QtEndian>

namespace {

// The answer the test service gives to "EchoSvc.Echo": the argument "Text"
// back as "Result".
QByteArray EchoAnswer(const QByteArray& aRequest)
{
    const TRemoteMessage Request = DecodeRemoteMessage(aRequest);
    TRemoteMessage Answer;
    Answer.Kind = TRemoteMessageKind::Answer;
    // Service and method are copied from the request because the channel refuses an answer that
    // names another call.
    Answer.Service = Request.Service;
    Answer.Method = Request.Method;
    Answer.Fields.Add("Result", TRemoteValue::String(Request.Fields.Field("Text").AsString()));
    return EncodeRemoteMessage(Answer);
}

TRemoteRecord EchoArguments(const QString& aText)
{
    TRemoteRecord R;
    R.Add("Text", TRemoteValue::String(aText));
    return R;
}

QString CallEcho(TRemoteChannel& aChannel, const QString& aText = "hello")
{
    // Field raises ERemotingError when the answer has no "Result", so such an answer fails here in
    // the same way as a broken channel.
    return CallRemote(aChannel, "EchoSvc", "Echo", EchoArguments(aText)).Field("Result").AsString();
}

// The message of the ERemotingError the call raises (empty when none).
template <class F>
QString RemotingError(F aCall)
{
    // Only ERemotingError is caught. ERemoteFault derives straight from Exception, so a fault
    // passes through and a test that expects one needs its own try block.
    try
    {
        aCall();
    }
    catch (const ERemotingError& E)
    {
        return E.Message();
    }
    // Reached only when aCall returned normally. ADD_FAILURE marks the test as failed but does not
    // stop it, so the caller goes on with an empty text.
    ADD_FAILURE() << "no ERemotingError";
    return QString();
}

THttpTestResponse Ok(const QByteArray& aBody)
{
    THttpTestResponse R;
    R.Body = aBody;
    return R;
}

class HttpsChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FServer.OnHttpRequest = [](const THttpTestRequest& aRequest) { return Ok(EchoAnswer(aRequest.Body)); };
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs against a
        // server that did not start.
        ASSERT_TRUE(FServer.Start()) << FServer.Error().toStdString();
    }

    TTlsTestServer FServer{TTlsTestServer::Kind::Https};
};

class TcpChannelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler is given the frame without its length prefix: EchoAnswer decodes the bytes
        // directly, and they must begin with the magic.
        FServer.OnFrame = [](const QByteArray& aFrame) {
            TTcpTestReply R;
            R.Payload = EchoAnswer(aFrame);
            return R;
        };
        ASSERT_TRUE(FServer.Start()) << FServer.Error().toStdString();
    }

    TTlsTestServer FServer{TTlsTestServer::Kind::Tcp};
};

}   // namespace

TEST_F(HttpsChannelTest, CallIsPostedAndAnswered)
{
    TScopedTlsSeam Seam({FServer.CACertificate()});
    THttpsChannel Channel(FServer.Url("/PELXReg/Bin"));
    // -1 tells a callback that was never called from one called with size 0; both would fail the
    // check at the end.
    qsizetype Received = -1;
    Channel.OnReceivedStream = [&Received](qsizetype aSize) { Received = aSize; };
    // The last letter takes two bytes in UTF-8, so a mix-up of character count and byte count on
    // the way would show.
    EXPECT_EQ(CallEcho(Channel, QString::fromUtf8("Zoë")), QString::fromUtf8("Zoë"));
    const auto Requests = FServer.HttpRequests();
    // Fatal on purpose: the checks below index the first request and must not run on an empty
    // list.
    ASSERT_EQ(Requests.size(), 1u);
    EXPECT_EQ(Requests[0].Method, "POST");
    EXPECT_EQ(Requests[0].Path, "/PELXReg/Bin");
    EXPECT_EQ(Requests[0].Header("Content-Type"), "application/octet-stream");
    EXPECT_GT(Received, 0);
}

TEST_F(HttpsChannelTest, HostNameLocalhostIsCheckedToo)
{
    TScopedTlsSeam Seam({FServer.CACertificate()});
    // The CA is the same as in the test before, but the URL names localhost, so the certificate
    // has to cover that name as well as the IP address.
    THttpsChannel Channel(FServer.LocalhostUrl("/Bin"));
    EXPECT_EQ(CallEcho(Channel), "hello");
}

TEST_F(HttpsChannelTest, UntrustedCertificateIsRefused)
{
    // No seam: the test CA is not trusted, and nothing ignores the error.
    THttpsChannel Channel(FServer.Url("/Bin"));
    const QString Error = RemotingError([&] { CallEcho(Channel); });
    EXPECT_TRUE(Error.startsWith("The secure connection to 127.0.0.1 failed: ")) << Error.toStdString();
    // The refusal comes during the handshake, so no request, and with it none of the call's data,
    // reaches the server.
    EXPECT_EQ(FServer.RequestCount(), 0);
}

TEST_F(HttpsChannelTest, AnotherCAIsNotEnough)
{
    // This CA comes from a second, separate set of certificates. Trusting it says nothing about
    // the fixture's server, whose chain ends in a different CA.
    TScopedTlsSeam Seam({MakeTestCertificates().CA});
    THttpsChannel Channel(FServer.Url("/Bin"));
    EXPECT_TRUE(RemotingError([&] { CallEcho(Channel); }).startsWith("The secure connection"));
    EXPECT_EQ(FServer.RequestCount(), 0);
}

TEST(HttpsChannelCertificateTest, WrongHostNameAndExpiryAreRefused)
{
    struct TCase
    {
        const char* Name;
        QStringList Hosts;
        int ValidDays;
    };
    // Each case breaks one thing only: the first is valid for 30 days but names another host, the
    // second names the right hosts but has a validity of -1 days.
    const std::vector<TCase> Cases = {
        {"certificate for another host", {"service.example.com"}, 30},
        {"expired certificate", {"127.0.0.1", "localhost"}, -1},
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        TTlsTestServer Server(TTlsTestServer::Kind::Https, MakeTestCertificates(C.Hosts, "PELX Test CA", C.ValidDays));
        Server.OnHttpRequest = [](const THttpTestRequest& aRequest) { return Ok(EchoAnswer(aRequest.Body)); };
        ASSERT_TRUE(Server.Start());
        // The server's own CA is trusted here, so the refusal must come from the host name or the
        // expiry and not from an unknown issuer.
        TScopedTlsSeam Seam({Server.CACertificate()});
        THttpsChannel Channel(Server.Url("/Bin"));
        EXPECT_TRUE(RemotingError([&] { CallEcho(Channel); }).startsWith("The secure connection"));
        EXPECT_EQ(Server.RequestCount(), 0);
    }
}

TEST_F(HttpsChannelTest, NoAnswerWithinTheReadTimeOut)
{
    TScopedTlsSeam Seam({FServer.CACertificate()}, 300);
    // The answer is held back for 6000 ms against a time-out of 300 ms, which the message gives as
    // 0.3 seconds. The limit of 5000 ms below leaves room for a slow machine and still proves that
    // the call did not wait for the answer.
    FServer.OnHttpRequest = [](const THttpTestRequest& aRequest) {
        THttpTestResponse R = Ok(EchoAnswer(aRequest.Body));
        R.DelayMs = 6000;
        return R;
    };
    THttpsChannel Channel(FServer.Url("/Bin"));
    QElapsedTimer Clock;
    Clock.start();
    const QString Error = RemotingError([&] { CallEcho(Channel); });
    EXPECT_EQ(Error, "The web service at 127.0.0.1 did not answer within 0.3 seconds.");
    // Well before the answer would have come.
    EXPECT_LT(Clock.elapsed(), 5000);
}

TEST_F(HttpsChannelTest, ServerDown)
{
    TScopedTlsSeam Seam({FServer.CACertificate()});
    // Taken while the server still runs, so that the URL names the port it really had.
    const QString Url = FServer.Url("/Bin");
    FServer.Stop();
    THttpsChannel Channel(Url);
    EXPECT_TRUE(RemotingError([&] {
                    CallEcho(Channel);
                }).startsWith("The connection to the web service at 127.0.0.1 failed: "));
}

TEST_F(HttpsChannelTest, BrokenAnswersAreErrors)
{
    TScopedTlsSeam Seam({FServer.CACertificate()});
    struct TCase
    {
        const char* Name;
        THttpTestResponse Response;
        const char* Error;   // the message starts so
    };
    THttpTestResponse Status500;
    Status500.Status = 500;
    Status500.Reason = "Internal Server Error";
    THttpTestResponse Redirect;
    Redirect.Status = 302;
    Redirect.Reason = "Found";
    // The target is plain http. The expected error names status 302 itself, so the channel must
    // report the redirect and not follow it.
    Redirect.Headers = {{"Location", "http://127.0.0.1/Bin"}};
    THttpTestResponse Garbage = Ok("<html>busy</html>");
    THttpTestResponse Empty = Ok(QByteArray());
    THttpTestResponse HugeLength = Ok("PXRM");
    // Announces 16777217 bytes, one more than the cap, while the body has only four. The size
    // error can therefore come only from the announced length, not from counting what arrived.
    HugeLength.Headers = {{"Content-Length", QByteArray::number(qint64(MaxRemoteMessageSize) + 1)}};
    THttpTestResponse Closed;
    Closed.CloseWithoutAnswer = true;
    const std::vector<TCase> Cases = {
        {"status 500", Status500, "The web service answered with HTTP status 500."},
        {"redirect", Redirect, "The web service answered with HTTP status 302."},
        {"not a message", Garbage, "The web service's answer is not valid: "},
        {"empty body", Empty, "The web service's answer is not valid: "},
        {"announced body over the cap", HugeLength, "The web service's answer is larger than "},
        {"connection closed", Closed, "The connection to the web service at 127.0.0.1 failed: "},
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        // The handler is replaced while the server runs. It refers to the case of this round,
        // which is alive as long as the call in the same round lasts.
        FServer.OnHttpRequest = [&C](const THttpTestRequest&) { return C.Response; };
        THttpsChannel Channel(FServer.Url("/Bin"));
        const QString Error = RemotingError([&] { CallEcho(Channel); });
        EXPECT_TRUE(Error.startsWith(C.Error)) << Error.toStdString();
    }
}

TEST_F(HttpsChannelTest, FaultsAndWrongAnswers)
{
    TScopedTlsSeam Seam({FServer.CACertificate()});
    TRemoteMessage Fault;
    Fault.Kind = TRemoteMessageKind::Fault;
    Fault.Service = "EchoSvc";
    Fault.Method = "Echo";
    Fault.Fields.Add("Message", TRemoteValue::String("Database offline"));
    Fault.Fields.Add("Class", TRemoteValue::String("EServiceError"));
    FServer.OnHttpRequest = [&](const THttpTestRequest&) { return Ok(EncodeRemoteMessage(Fault)); };
    THttpsChannel Channel(FServer.Url("/Bin"));
    // RemotingError cannot be used here, because a fault is not an ERemotingError and would leave
    // it uncaught.
    try
    {
        CallEcho(Channel);
        ADD_FAILURE() << "no fault";
    }
    catch (const ERemoteFault& E)
    {
        EXPECT_EQ(E.Message(), "Database offline");
        EXPECT_EQ(E.FaultClass(), "EServiceError");
        // The crash report names the call that raised it, not this header.
        EXPECT_TRUE(QString(E.ThrowFile()).endsWith("RemoteChannel.cpp")) << E.ThrowFile();
    }

    // The copy keeps the fault's fields and has no "Result". The expected text speaks of the wrong
    // method, so the channel must compare the names before the caller looks for a field.
    TRemoteMessage Other = Fault;
    Other.Kind = TRemoteMessageKind::Answer;
    Other.Method = "Other";
    // Other is captured by reference and encoded anew for each request, so the changes made to it
    // below take effect without setting the handler again.
    FServer.OnHttpRequest = [&](const THttpTestRequest&) { return Ok(EncodeRemoteMessage(Other)); };
    EXPECT_EQ(RemotingError([&] { CallEcho(Channel); }),
              "The web service's answer is not valid: it answers EchoSvc.Other instead of EchoSvc.Echo.");

    // The names now match the call, which leaves the kind as the only thing wrong with the answer.
    Other.Method = "Echo";
    Other.Kind = TRemoteMessageKind::Request;
    EXPECT_TRUE(RemotingError([&] { CallEcho(Channel); }).contains("it is not an answer"));
}

TEST(HttpsChannelAddressTest, OnlyHttpsGoesOut)
{
    struct TCase
    {
        QString Url;
        QString Error;
    };
    const std::vector<TCase> Cases = {
        {"", "No web service is configured for this installation."},
        {"   ", "No web service is configured for this installation."},
        {"http://127.0.0.1:1/Bin", "The web service address \"http://127.0.0.1:1/Bin\" is not an https:// address."},
        {"ftp://host/Bin", "The web service address \"ftp://host/Bin\" is not an https:// address."},
        {"https:///Bin", "The web service address \"https:///Bin\" is not an https:// address."},
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(C.Url.toStdString());
        // Built outside RemotingError, so the constructor has to accept a bad address; the error
        // belongs to the call.
        THttpsChannel Channel(C.Url);
        EXPECT_EQ(RemotingError([&] { CallEcho(Channel); }), C.Error);
    }
}

TEST_F(TcpChannelTest, FramedCallIsAnswered)
{
    TScopedTlsSeam Seam({FServer.CACertificate()});
    TTcpChannel Channel("127.0.0.1", FServer.Port());
    EXPECT_EQ(CallEcho(Channel, "over TCP"), "over TCP");
    // Counted before the second call, which would add another frame.
    ASSERT_EQ(FServer.Frames().size(), 1);
    EXPECT_EQ(DecodeRemoteMessage(FServer.Frames()[0]).Method, "Echo");
    // The same host by name.
    TTcpChannel ByName("localhost", FServer.Port());
    EXPECT_EQ(CallEcho(ByName), "hello");
}

TEST_F(TcpChannelTest, UntrustedCertificateIsRefused)
{
    TTcpChannel Channel("127.0.0.1", FServer.Port());
    // The TCP channel names host and port in its errors, unlike the HTTPS channel, which names the
    // host alone.
    EXPECT_TRUE(RemotingError([&] { CallEcho(Channel); }).startsWith("The secure connection to 127.0.0.1:"));
    EXPECT_EQ(FServer.RequestCount(), 0);
}

TEST_F(TcpChannelTest, BrokenRepliesAreErrors)
{
    // The short time-out of 500 ms ends the cases in which the expected bytes never come or come
    // too late.
    TScopedTlsSeam Seam({FServer.CACertificate()}, 500);
    QByteArray Huge(4, '\0');
    // 16777216 + 1, written as the bytes 01 00 00 01: the smallest length over the cap.
    qToBigEndian(std::uint32_t(MaxRemoteMessageSize) + 1, Huge.data());
    QByteArray Short(4, '\0');
    // Announces 100 bytes, but only the four of "PXRM" follow, so the channel waits for the other
    // 96 until the time-out.
    qToBigEndian(std::uint32_t(100), Short.data());
    QByteArray Extra(4, '\0');
    // Announces two bytes. With "ab" the frame is complete but no message; with "abcd" two bytes
    // are left over after the frame.
    qToBigEndian(std::uint32_t(2), Extra.data());
    struct TCase
    {
        const char* Name;
        TTcpTestReply Reply;
        QString Error;   // the message starts so
    };
    // The server's own length prefix is switched off, so each case writes its prefix by hand and
    // can make it wrong or leave it out.
    auto Raw = [](const QByteArray& aBytes, bool aClose = false, int aDelay = 0) {
        TTcpTestReply R;
        R.Payload = aBytes;
        R.AddLengthPrefix = false;
        R.CloseWithoutAnswer = aClose;
        R.DelayMs = aDelay;
        return R;
    };
    const QString Port = QString::number(FServer.Port());
    // The expected texts keep three endings apart: a frame that stays incomplete and a reply due
    // only after 3000 ms both time out, while a closed connection is reported as closed at once.
    const std::vector<TCase> Cases = {
        {"length over the cap", Raw(Huge + "PXRM"), "The web service's answer is larger than "},
        {"frame bytes missing (time-out)", Raw(Short + "PXRM"),
         "The web service at 127.0.0.1:" + Port + " did not answer within 0.5 seconds."},
        {"bytes after the frame", Raw(Extra + "abcd"), "The web service's answer is not valid: bytes follow"},
        {"not a message", Raw(Extra + "ab"), "The web service's answer is not valid: "},
        {"closed without answer", Raw(QByteArray(), true),
         "The web service at 127.0.0.1:" + Port + " closed the connection before it answered."},
        {"no answer (time-out)", Raw(QByteArray(), false, 3000),
         "The web service at 127.0.0.1:" + Port + " did not answer within 0.5 seconds."},
    };
    for (const TCase& C : Cases)
    {
        SCOPED_TRACE(C.Name);
        FServer.OnFrame = [&C](const QByteArray&) { return C.Reply; };
        TTcpChannel Channel("127.0.0.1", FServer.Port());
        const QString Error = RemotingError([&] { CallEcho(Channel); });
        EXPECT_TRUE(Error.startsWith(C.Error)) << Error.toStdString();
    }
}

TEST(TcpChannelAddressTest, ServerDownAndBadAddresses)
{
    TTlsTestServer Server(TTlsTestServer::Kind::Tcp);
    ASSERT_TRUE(Server.Start());
    // Asked for before Stop, so that the channel below aims at a port that was in use a moment
    // ago.
    const int Port = Server.Port();
    Server.Stop();
    TScopedTlsSeam Seam({Server.CACertificate()});
    TTcpChannel Down("127.0.0.1", Port);
    EXPECT_TRUE(RemotingError([&] { CallEcho(Down); }).contains("127.0.0.1:" + QString::number(Port)));
    // 0 and 70000 lie just outside and well outside the valid ports 1 to 65535. The constructor
    // takes them as plain ints, and the call refuses them.
    TTcpChannel NoPort("127.0.0.1", 0);
    EXPECT_EQ(RemotingError([&] { CallEcho(NoPort); }), "The web service address 127.0.0.1:0 is not valid.");
    TTcpChannel BigPort("127.0.0.1", 70000);
    EXPECT_EQ(RemotingError([&] { CallEcho(BigPort); }), "The web service address 127.0.0.1:70000 is not valid.");
}

TEST(ChannelSettingsTest, ChannelFollowsTheSettings)
{
    // The settings are program-wide, so they are saved here and put back by the last line. The
    // checks between are EXPECTs, which do not return early and so cannot skip that line.
    const TChannelSettings Saved = ChannelSettings();
    TChannelSettings S;
    // The comma operator first stores the empty settings and then asks. The inner parentheses keep
    // the macro from reading two arguments.
    EXPECT_FALSE((SetChannelSettings(S), ChannelConfigured()));
    S.TargetURL = "https://service.example.com/Bin";
    SetChannelSettings(S);
    EXPECT_TRUE(ChannelConfigured());
    EXPECT_EQ(MakeRemoteChannel()->Target(), "https://service.example.com/Bin");
    S.UseTCPIP = true;
    S.TCPIPAddress = "10.1.2.3";
    S.TCPIPPort = 9000;
    SetChannelSettings(S);
    // TargetURL is still set, so this also shows that UseTCPIP decides which address counts.
    EXPECT_EQ(MakeRemoteChannel()->Target(), "10.1.2.3:9000");
    // Without a port the TCP channel is not configured, and the URL that is still set does not
    // step in for it.
    SetChannelTCPIPPort(0);
    EXPECT_FALSE(ChannelConfigured());
    SetChannelSettings(Saved);
}

TEST(TlsSettingsTest, SeamAddsTrustAndRestoresIt)
{
    const TTestCertificates Certs = MakeTestCertificates();
    // The number of system certificates differs between machines, so the test compares with this
    // count and not with a fixed one.
    const int Before = RemotingSslConfiguration().caCertificates().size();
    {
        TScopedTlsSeam Seam({Certs.CA}, 250);
        EXPECT_EQ(RemotingReadTimeoutMs(), 250);
        const QSslConfiguration Config = RemotingSslConfiguration();
        EXPECT_TRUE(Config.caCertificates().contains(Certs.CA));
        EXPECT_EQ(Config.caCertificates().size(), Before + 1);
        EXPECT_EQ(Config.peerVerifyMode(), QSslSocket::VerifyPeer);
        QNetworkRequest Request(QUrl("https://127.0.0.1/"));
        PrepareRemotingRequest(Request);
        EXPECT_EQ(Request.transferTimeout(), 250);
    }
    // The seam's destructor has run at the end of the block, so both the time-out and the trust
    // must be back to what they were.
    EXPECT_EQ(RemotingReadTimeoutMs(), DefaultReadTimeoutMs);
    EXPECT_FALSE(RemotingSslConfiguration().caCertificates().contains(Certs.CA));
}

TEST_F(HttpsChannelTest, ReadTimeOutCountsSilenceNotTheWholeTransfer)
{
    // A download (as the program update makes with the same TLS rules) that
    // keeps arriving in parts takes longer than the time-out and still completes.
    TScopedTlsSeam Seam({FServer.CACertificate()}, 400);
    QByteArray Body;
    for (int I = 0; I < 4096; ++I)
        Body += QByteArray::number(I) + ',';
    FServer.OnHttpRequest = [&Body](const THttpTestRequest&) {
        THttpTestResponse R = Ok(Body);
        // The body has 19370 bytes, so a part has 19370 / 8 + 1 = 2422 bytes and eight parts carry
        // it all. Without the + 1 a ninth part of two bytes would follow. The seven pauses of 150
        // ms add up to 1050 ms, well over the time-out of 400 ms, but each pause alone stays under
        // it.
        R.ChunkSize = Body.size() / 8 + 1;
        R.ChunkIntervalMs = 150;
        return R;
    };
    QNetworkAccessManager Manager;
    QNetworkRequest Request(QUrl(FServer.Url("/PELX.bin")));
    PrepareRemotingRequest(Request);
    // The caller owns the reply. It is declared after Manager and so is destroyed first; the other
    // way round Manager would delete its child and the pointer would delete it again.
    std::unique_ptr<QNetworkReply> Reply(Manager.get(Request));
    QElapsedTimer Clock;
    Clock.start();
    QEventLoop Loop;
    QObject::connect(Reply.get(), &QNetworkReply::finished, &Loop, &QEventLoop::quit);
    // The finished signal also comes after an error or a time-out, so the loop ends in those cases
    // too and the check below reports the reason.
    Loop.exec();
    EXPECT_EQ(Reply->error(), QNetworkReply::NoError) << Reply->errorString().toStdString();
    EXPECT_EQ(Reply->readAll(), Body);
    // Proves that the transfer really outlasted the time-out; a faster one would pass the checks
    // above without testing anything.
    EXPECT_GT(Clock.elapsed(), 400);
    ASSERT_EQ(FServer.HttpRequests().size(), 1u);
    EXPECT_EQ(FServer.HttpRequests()[0].Method, "GET");
}
