/*
 * Uploads one sample exception report through the real client service and checks both ends: the
 * caller's result and error text, and the record the service decoded. The channel settings are
 * program-wide and choose the transport, so the tests point them at a local TLS server before a
 * conversation is opened and put the old ones back afterwards. TUploadService is the far side for
 * both transports: the HTTPS fixture hands it the request body, the TCP test the frame payload.
 * Trust in the server's certificate is granted separately by a scoped seam, which a test must
 * create before an upload can succeed.
 */
#include "shell/support/PELXRegLib.h"

#include "platform/remoting/ChannelSettings.h"
#include "platform/remoting/TlsSettings.h"
#include "shell/support/ServerCommClass.h"
#include "tests/support/TlsTestServer.h"

#include <gtest/gtest.h>

#include <QMutex>
#include <QMutexLocker>

namespace {

// ExceptionID and SourceIP are left alone, so a test can check that they arrive as 0 and an empty
// string. The user name has a non-ASCII letter to prove that text survives the encoding.
TPELXExceptionInfo SampleInfo()
{
    TPELXExceptionInfo Info;
    Info.Header = "Division by zero [EZeroDivide]";
    Info.EventDateTime = EncodeDate(2024, 1, 10) + EncodeTime(12, 34, 56, 0);
    Info.ExeDateTime = EncodeDate(2024, 1, 9) + EncodeTime(8, 15, 0, 0);
    Info.ExeName = "PELX";
    Info.UserName = QString::fromUtf8("Zoë Adviser");
    Info.MachineName = "desk-7";
    Info.Details = "date/time          : 2024-01-10, 12:34:56, 789ms\r\n";
    // The explicit length 10 keeps the two closing zero bytes. Without it the array would end at
    // the first zero, after 8 bytes, and the test would miss a transport that cuts binary data
    // there.
    Info.ScreenShot = QByteArray("\x89PNG\r\n\x1a\n\0\0", 10);
    return Info;
}

// The service's side of UploadException: what arrived, and the answer given.
struct TUploadService
{
    QMutex Lock;
    std::vector<TPELXExceptionInfo> Received;
    bool Result = true;
    QString ErrorMsg;

    // Records the report when service and method match but answers in either case, echoing both
    // names. A request sent under a wrong name therefore shows up as an empty Received, not as a
    // failed call.
    QByteArray Answer(const QByteArray& aRequest)
    {
        const TRemoteMessage Request = DecodeRemoteMessage(aRequest);
        QMutexLocker L(&Lock);
        if (Request.Service == PELXExceptionsServiceName && Request.Method == "UploadException")
            Received.push_back(ExceptionInfoFromRecord(Request.Fields.Field("aExceptionInfo").AsRecord()));
        TRemoteMessage A;
        A.Kind = TRemoteMessageKind::Answer;
        A.Service = Request.Service;
        A.Method = Request.Method;
        A.Fields.Add("Result", TRemoteValue::Bool(Result));
        A.Fields.Add("aErrorMsg", TRemoteValue::String(ErrorMsg));
        return EncodeRemoteMessage(A);
    }
};

class PELXRegLibTest : public ::testing::Test
{
protected:
    // The handler is set before the server starts, and the URL is taken once the server runs.
    void SetUp() override
    {
        FSaved = ChannelSettings();
        FServer.OnHttpRequest = [this](const THttpTestRequest& aRequest) {
            THttpTestResponse R;
            R.Body = FService.Answer(aRequest.Body);
            return R;
        };
        ASSERT_TRUE(FServer.Start());
        TChannelSettings S;
        S.TargetURL = FServer.Url("/PELXReg/Bin");
        SetChannelSettings(S);
    }
    void TearDown() override { SetChannelSettings(FSaved); }

    // Opens a new conversation for each call, so each upload goes by the channel settings and
    // trust in force at that moment.
    bool Upload(QString& aErrorMsg)
    {
        TFWServerComm Comm;
        TPELXExceptionsSvc Service(Comm);
        return Service.UploadException(SampleInfo(), aErrorMsg);
    }

    TChannelSettings FSaved;
    TUploadService FService;
    // Declared after FService and so destroyed before it, because the handler installed in SetUp
    // uses FService.
    TTlsTestServer FServer{TTlsTestServer::Kind::Https};
};

// Dates are compared with plain ==, so a transport that rounded the doubles would fail here.
bool SameInfo(const TPELXExceptionInfo& A, const TPELXExceptionInfo& B)
{
    return A.ExceptionID == B.ExceptionID && A.SourceIP == B.SourceIP && A.Header == B.Header &&
           A.EventDateTime == B.EventDateTime && A.ExeDateTime == B.ExeDateTime && A.ExeName == B.ExeName &&
           A.UserName == B.UserName && A.MachineName == B.MachineName && A.Details == B.Details &&
           A.ScreenShot == B.ScreenShot;
}

}   // namespace

TEST_F(PELXRegLibTest, AcceptedUploadCarriesEveryField)
{
    TScopedTlsSeam Seam({FServer.CACertificate()});
    // The old text must be gone after a success: the call has to overwrite the argument, not
    // merely leave it alone.
    QString Error = "stale";
    EXPECT_TRUE(Upload(Error));
    EXPECT_EQ(Error, "");
    ASSERT_EQ(FService.Received.size(), 1u);
    EXPECT_TRUE(SameInfo(FService.Received[0], SampleInfo()));
    EXPECT_EQ(FService.Received[0].ExceptionID, 0);
    EXPECT_EQ(FService.Received[0].SourceIP, "");
}

TEST_F(PELXRegLibTest, RefusalsGiveTheServiceText)
{
    TScopedTlsSeam Seam({FServer.CACertificate()});
    // The second text is empty: at this level a refusal without a reason stays empty and no
    // substitute is put in.
    for (const QString& Text : {QString("Report already received"), QString()})
    {
        SCOPED_TRACE(Text.toStdString());
        FService.Result = false;
        FService.ErrorMsg = Text;
        QString Error = "stale";
        EXPECT_FALSE(Upload(Error));
        EXPECT_EQ(Error, Text);
    }
}

TEST_F(PELXRegLibTest, ChannelFailuresRaise)
{
    // Untrusted certificate: nothing reaches the service.
    QString Error;
    EXPECT_THROW(Upload(Error), ERemotingError);
    EXPECT_TRUE(FService.Received.empty());

    TScopedTlsSeam Seam({FServer.CACertificate()});
    // An answer without the result.
    FServer.OnHttpRequest = [](const THttpTestRequest& aRequest) {
        TRemoteMessage Request = DecodeRemoteMessage(aRequest.Body);
        Request.Kind = TRemoteMessageKind::Answer;
        // Both result fields are missing from this answer, yet the error names aErrorMsg, so that
        // field is asked for before Result.
        Request.Fields = TRemoteRecord();
        THttpTestResponse R;
        R.Body = EncodeRemoteMessage(Request);
        return R;
    };
    try
    {
        Upload(Error);
        ADD_FAILURE() << "no error";
    }
    catch (const ERemotingError& E)
    {
        EXPECT_EQ(E.Message(), "The answer has no field aErrorMsg.");
    }

    // Server down.
    FServer.Stop();
    EXPECT_THROW(Upload(Error), ERemotingError);
}

// Runs without the fixture, so it saves and restores the channel settings itself.
TEST(PELXRegLibTcpTest, UploadOverTcp)
{
    const TChannelSettings Saved = ChannelSettings();
    TUploadService Service;
    TTlsTestServer Server(TTlsTestServer::Kind::Tcp);
    Server.OnFrame = [&Service](const QByteArray& aFrame) {
        TTcpTestReply R;
        R.Payload = Service.Answer(aFrame);
        return R;
    };
    ASSERT_TRUE(Server.Start());
    TScopedTlsSeam Seam({Server.CACertificate()});
    TChannelSettings S;
    S.UseTCPIP = true;
    S.TCPIPAddress = "localhost";
    S.TCPIPPort = Server.Port();
    SetChannelSettings(S);
    Service.Result = false;
    Service.ErrorMsg = "Quota exceeded";
    {
        TFWServerComm Comm;
        ASSERT_TRUE(Comm.UsesTCP());
        QString Error;
        EXPECT_FALSE(TPELXExceptionsSvc(Comm).UploadException(SampleInfo(), Error));
        EXPECT_EQ(Error, "Quota exceeded");
    }
    ASSERT_EQ(Service.Received.size(), 1u);
    EXPECT_TRUE(SameInfo(Service.Received[0], SampleInfo()));
    SetChannelSettings(Saved);
}
