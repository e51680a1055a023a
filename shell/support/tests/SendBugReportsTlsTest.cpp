// The upload through the real web-service channel, against a local TLS
// server that the test starts with certificates of its own making.
#include "BugReportTestSupport.h"

#include "core/NumberRoutines.h"
#include "platform/remoting/ChannelSettings.h"
#include "platform/remoting/RemoteMessage.h"
#include "platform/remoting/TlsSettings.h"
#include "tests/support/TlsTestServer.h"

#include <atomic>

namespace {

using H = TPELXExceptionsHandler;

// Adds a local HTTPS service to the bug report fixture and points the program's channel settings
// at it. The upload function is not replaced here, so a report passes through the worker thread,
// the channel and the TLS connection before Answer records it.
class SendBugReportsTlsTest : public BugReportTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first. The handler must be in place before the server starts,
        // and the target address is taken from the running server.
        BugReportTest::SetUp();
        FOldChannel = ChannelSettings();
        FServer.OnHttpRequest = [this](const THttpTestRequest& aRequest) { return Answer(aRequest); };
        ASSERT_TRUE(FServer.Start()) << FServer.Error().toStdString();
        TChannelSettings channel;
        channel.TargetURL = FServer.Url("/ZelvoraReg1.DLL/Bin");
        SetChannelSettings(channel);
    }

    void TearDown() override
    {
        BugReportTest::TearDown();
        FServer.Stop();
        // The settings are program-wide, so leaving the test server's address in them would affect
        // later tests.
        SetChannelSettings(FOldChannel);
    }

    // The service: records the report and answers as the test says.
    THttpTestResponse Answer(const THttpTestRequest& aRequest)
    {
        THttpTestResponse response;
        TRemoteMessage request = DecodeRemoteMessage(aRequest.Body);
        {
            // The lock covers just the storing of what arrived; decoding and building the answer
            // happen outside it.
            QMutexLocker lock(&FLock);
            FReceived = ExceptionInfoFromRecord(request.Fields.Field("aExceptionInfo").AsRecord());
            FService = request.Service + "." + request.Method;
        }
        TRemoteMessage answer;
        answer.Kind = TRemoteMessageKind::Answer;
        answer.Service = request.Service;
        answer.Method = request.Method;
        answer.Fields.Add("Result", TRemoteValue::Bool(FAccept));
        answer.Fields.Add("aErrorMsg", TRemoteValue::String(FErrorText));
        response.Body = EncodeRemoteMessage(answer);
        response.DelayMs = FDelayMs;
        return response;
    }

    // Sends aFile on a worker thread as the program does and waits for the
    // completion event.
    void Upload(const QString& aFile, bool aDelete)
    {
        // Without this reset a second upload in the same test would find the flag still set and
        // read the results of the first.
        FCalled = false;
        H::SendBugReport(aFile, aDelete,
                         [this](TSendBugReports*, const QString&, bool aSent, TDateTime, const QString& aError) {
                             FCalled = true;
                             FSent = aSent;
                             FError = aError;
                         });
        ASSERT_TRUE(WaitForBugReportThreads(30000));
        ASSERT_TRUE(WaitFor([this] { return FCalled; }));
    }

    TTlsTestServer FServer;
    TChannelSettings FOldChannel;
    QMutex FLock;
    TPELXExceptionInfo FReceived;
    QString FService;
    std::atomic<bool> FAccept{true};
    QString FErrorText;
    // Handed to the server with each answer; a value above the client's time-out makes the upload
    // fail.
    int FDelayMs = 0;
    bool FCalled = false;
    bool FSent = false;
    QString FError;
};

TEST_F(SendBugReportsTlsTest, AcceptedUploadCarriesTheReportAndIsRecordedSent)
{
    TScopedTlsSeam seam({FServer.CACertificate()});
    const QString file = StoreReport(ReportText(), QByteArray("PNGBYTES"));
    // The worker finds the upload outcome, updates the log and then the test looks at the folder,
    // so both the record and the deletion can be checked after this call.
    Upload(file, true);
    EXPECT_TRUE(FSent);
    EXPECT_EQ(FError, "");
    EXPECT_EQ(FService, "PELXExceptionsSvc.UploadException");
    EXPECT_EQ(FReceived.Header, "Division by zero [EZeroDivide]");
    EXPECT_EQ(FReceived.UserName, "Jane Adviser");
    EXPECT_DOUBLE_EQ(FReceived.EventDateTime, EncodeDate(2024, 1, 10) + EncodeTime(12, 34, 56, 0));
    EXPECT_EQ(FReceived.Details, ReportText().toUtf8());
    EXPECT_EQ(FReceived.ScreenShot, QByteArray("PNGBYTES"));
    EXPECT_TRUE(ReadLog().Values("PELXBugReport00001").startsWith("1,"));
    EXPECT_FALSE(QFileInfo::exists(file));   // sent and asked to delete
}

TEST_F(SendBugReportsTlsTest, RefusalsAreNotSentAndKeepTheReport)
{
    TScopedTlsSeam seam({FServer.CACertificate()});
    struct
    {
        QString ServiceText;
        QString Expected;
    } cases[] = {
        {"Duplicate report", "Duplicate report"},
        {"", SUploadRefusedNoText},
    };
    for (const auto& c : cases)
    {
        FAccept = false;
        FErrorText = c.ServiceText;
        const QString file = StoreReport();
        // Deletion is requested, yet a refusal must keep the file.
        Upload(file, true);
        EXPECT_FALSE(FSent);
        EXPECT_EQ(FError, c.Expected);
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(ReadLog().Values(QFileInfo(file).completeBaseName()).endsWith("," + EncodeINIValue(c.Expected)));
    }
}

// The three failures happen at different stages: while the connection is secured, while waiting
// for the answer, and before any connection exists. To the caller they must look alike: not sent,
// a readable reason, the file kept and a log line with flag 0.
TEST_F(SendBugReportsTlsTest, ChannelFailuresAreNotSentAndKeepTheReport)
{
    struct
    {
        const char* Name;
        bool Trusted;
        int DelayMs;
        bool ServerDown;
    } cases[] = {
        {"untrusted certificate", false, 0, false},
        {"time-out", true, 2000, false},
        {"server down", true, 0, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // An empty list means that the server's own authority is not trusted. The time-out is 300
        // ms, so the 2000 ms delay of the second case is certain to exceed it. The seam lives for
        // one round of the loop.
        TScopedTlsSeam seam(c.Trusted ? QList<QSslCertificate>{FServer.CACertificate()} : QList<QSslCertificate>{},
                            300);
        FDelayMs = c.DelayMs;
        if (c.ServerDown)
            FServer.Stop();
        // Taken for each round, so that the check below compares with the requests counted so far
        // and does not rely on the count being zero.
        const int before = FServer.RequestCount();
        const QString file = StoreReport();
        Upload(file, true);
        EXPECT_FALSE(FSent);
        // The reason in words; the exception's class goes to the trace only.
        EXPECT_FALSE(FError.isEmpty());
        EXPECT_FALSE(FError.contains("ERemotingError")) << FError.toStdString();
        EXPECT_TRUE(QFileInfo::exists(file));
        EXPECT_TRUE(ReadLog().Values(QFileInfo(file).completeBaseName()).startsWith("0,"));
        if (!c.Trusted)
        {
            EXPECT_EQ(FServer.RequestCount(), before);   // nothing reached the service
        }
    }
}

TEST_F(SendBugReportsTlsTest, WithoutATargetNothingGoesOnTheNetwork)
{
    // Takes away the target that SetUp configured. The certificate is trusted and the server is
    // running, so the missing address is the one thing that can stop the upload.
    SetChannelSettings(TChannelSettings());
    TScopedTlsSeam seam({FServer.CACertificate()});
    const QString file = StoreReport();
    Upload(file, true);
    EXPECT_FALSE(FSent);
    EXPECT_EQ(FError, SNoWebServiceConfigured);
    EXPECT_EQ(FServer.RequestCount(), 0);
    EXPECT_TRUE(QFileInfo::exists(file));
}

}   // namespace
