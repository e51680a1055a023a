// The check thread against a local update host: what it offers, and how
// each failure is reported.
#include "UpdateTestSupport.h"

#include <QPointer>

namespace {

// One status event as it was received. An Error above 0 marks a failure.
struct TStatus
{
    QString Text;
    int Code = 0;
    int Error = 0;
};

}   // namespace

class UpdateCheckTest : public UpdateServerTest
{
protected:
    // Runs a check of the program "24.1.0.0" dated aProgramDay for aStates
    // and waits until the thread has gone.
    TUpdateCheckResult Check(bool aForce, const QStringList& aStates, int aProgramDay = 44999,
                             const QString& aBaseURL = QString())
    {
        QObject context;
        bool done = false;
        TUpdateCheckResult result;
        auto* check = new TCheckForPELXUpdate();
        // The thread deletes itself when it is done, so it is held by a plain pointer and must not
        // be deleted here. The QPointer turns null at that moment and makes the end visible.
        QPointer<TCheckForPELXUpdate> alive(check);
        check->SetEventContext(&context);
        check->SetBaseURL(aBaseURL.isNull() ? BaseURL() : aBaseURL);
        check->SetForceUpdate(aForce);
        check->SetStates(aStates);
        check->SetProgramVersion("24.1.0.0");
        // Half a day is added to put the program at noon. A program of day 45000 has the date
        // 45000.5, so the result must not depend on the time of day.
        check->SetProgramFileDate(aProgramDay + 0.5);
        // A test may run several checks, and the codes of an earlier one would spoil StatusCodes
        // and FirstError.
        FStatuses.clear();
        check->SetOnStatusUpdate([this](QObject*, const QString& aText, int aCode, int aErr) {
            FStatuses.push_back({aText, aCode, aErr});
        });
        check->SetOnAfterCheckForUpdate([&](QObject*, const TUpdateCheckResult& aResult) {
            result = aResult;
            done = true;
        });
        check->start();
        // Waiting here also runs the event loop, which the events need to arrive. The handlers
        // refer to local variables of this method, so it also waits for the thread to go before it
        // returns.
        EXPECT_TRUE(QTest::qWaitFor([&] { return done; }, 20000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000)) << "the check thread frees itself";
        return result;
    }

    QList<int> StatusCodes() const
    {
        QList<int> codes;
        for (const TStatus& s : FStatuses)
            codes << s.Code;
        return codes;
    }
    // Returns 0 if no status carried an error, so a test that expects a certain code also fails
    // when nothing was reported.
    int FirstError() const
    {
        for (const TStatus& s : FStatuses)
            if (s.Error > 0)
                return s.Error;
        return 0;
    }

    std::vector<TStatus> FStatuses;
};

TEST_F(UpdateCheckTest, ANewerVersionForTheAgentsStateIsOfferedWithItsDescription)
{
    const QByteArray installer = "#!/bin/sh\nexit 0\n";
    Serve(ControlFilePath(), ControlText("24.2.0.31", "PELX-setup.run", installer));
    const TUpdateCheckResult r = Check(false, {"NY", "TX"});
    EXPECT_TRUE(r.NewVersionAvailable);
    EXPECT_FALSE(r.ErrorOccurred);
    EXPECT_TRUE(r.ErrorMsgs.isEmpty());
    EXPECT_EQ(r.ControlFile.Version, "24.2.0.31");
    EXPECT_EQ(r.ControlFile.Installer, "PELX-setup.run");
    EXPECT_EQ(r.ControlFile.Size, installer.size());
    // The order matters: connecting, reading the description, then the offer.
    EXPECT_EQ(StatusCodes(), (QList<int>{wusConnecting, wusControlFile, wusNewVersion}));
    // One GET for the description is all a check may cost; the installer itself is not fetched.
    ASSERT_EQ(FServer->HttpRequests().size(), 1u);
    EXPECT_EQ(FServer->HttpRequests()[0].Method, "GET");
    EXPECT_EQ(FServer->HttpRequests()[0].Path, ControlFilePath());
}

// The Texas line carries day 45000 and applies to programs dated before that day: 44999 is offered
// the update, 45000 and 45001 are not. Without a matching state there is no offer. A forced check
// skips both conditions, as the last case shows with no state and a later date.
TEST_F(UpdateCheckTest, TheStateLinesAndTheForcedCheckDecideWhatIsOffered)
{
    Serve(ControlFilePath(), ControlText("24.2.0.31", "PELX-setup.run", "x"));
    struct Case
    {
        const char* Name;
        bool Force;
        QStringList States;
        int ProgramDay;
        bool Offered;
    };
    const Case cases[] = {
        {"Texas, program dated before day 45000", false, {"TX"}, 44999, true},
        {"Texas, program dated on day 45000", false, {"TX"}, 45000, false},
        {"Texas, program dated after day 45000", false, {"TX"}, 45001, false},
        {"only New York chosen", false, {"NY"}, 44999, false},
        {"no state chosen", false, {}, 44999, false},
        {"forced, program dated after the line", true, {}, 45001, true},
    };
    for (const Case& c : cases)
    {
        const TUpdateCheckResult r = Check(c.Force, c.States, c.ProgramDay);
        EXPECT_EQ(r.NewVersionAvailable, c.Offered) << c.Name;
        EXPECT_FALSE(r.ErrorOccurred) << c.Name;
        EXPECT_EQ(StatusCodes().last(), c.Offered ? wusNewVersion : wusNoNewVersion) << c.Name;
    }
}

TEST_F(UpdateCheckTest, TheSameOrAnOlderVersionIsNeverOffered)
{
    for (const char* version : {"24.1.0.0", "24.1", "23.9.9.9"})
    {
        Serve(ControlFilePath(), ControlText(version, "PELX-setup.run", "x", "45000 ALL"));
        const TUpdateCheckResult r = Check(true, {"TX"});
        EXPECT_FALSE(r.NewVersionAvailable) << version;
        EXPECT_FALSE(r.ErrorOccurred) << version;
    }
}

TEST_F(UpdateCheckTest, FailuresAreReportedAsErrorsNeverAsAnOffer)
{
    struct Case
    {
        const char* Name;
        THttpTestResponse Response;
        int Error;
        const char* TextPart;
    };
    THttpTestResponse notFound;
    notFound.Status = 404;
    notFound.Reason = "Not Found";
    THttpTestResponse malformed;
    // Version 99 would be newer than the program, but without an installer the description must
    // not lead to an offer.
    malformed.Body = "[update]\r\nVersion=99\r\n";
    THttpTestResponse oversized;
    // Begins with a complete description and is then filled up past the limit. The text alone adds
    // to MaxUpdateControlFileSize filler bytes, so the size must cause the error, not the content.
    oversized.Body = ControlText("99", "a.run", "x") + QByteArray(MaxUpdateControlFileSize, ';');
    THttpTestResponse dropped;
    dropped.CloseWithoutAnswer = true;
    const Case cases[] = {
        {"not found", notFound, wueHttpStatus, "404"},
        {"incomplete description", malformed, wueMalformed, "lacks Installer"},
        {"oversized description", oversized, wueTooLarge, "more than"},
        {"connection dropped", dropped, wueConnection, ""},
    };
    for (const Case& c : cases)
    {
        // Replaces the answer for the same path, so each case meets its own failure.
        Serve(ControlFilePath(), c.Response);
        const TUpdateCheckResult r = Check(true, {"TX"});
        EXPECT_TRUE(r.ErrorOccurred) << c.Name;
        EXPECT_FALSE(r.NewVersionAvailable) << c.Name;
        EXPECT_EQ(FirstError(), c.Error) << c.Name;
        ASSERT_FALSE(r.ErrorMsgs.isEmpty()) << c.Name;
        EXPECT_TRUE(r.ErrorMsgs[0].contains(QLatin1String(c.TextPart)))
            << c.Name << ": " << r.ErrorMsgs[0].toStdString();
    }
}

TEST_F(UpdateCheckTest, AnUntrustedCertificateIsRefused)
{
    Serve(ControlFilePath(), ControlText("99", "a.run", "x", "45000 ALL"));
    // An empty list of trusted certificates takes effect until the end of the test. The version
    // served would otherwise be offered, so the refusal comes from the certificate alone.
    TScopedTlsSeam untrusted({});
    const TUpdateCheckResult r = Check(true, {"TX"});
    EXPECT_TRUE(r.ErrorOccurred);
    EXPECT_FALSE(r.NewVersionAvailable);
    EXPECT_EQ(FirstError(), wueConnection);
    EXPECT_EQ(FServer->RequestCount(), 0) << "nothing was asked of an untrusted host";
}

TEST_F(UpdateCheckTest, AHostThatIsDownIsAnError)
{
    // The address is taken while the server still runs and is handed to Check, which would
    // otherwise ask for it after the stop.
    const QString url = BaseURL();
    FServer->Stop();
    const TUpdateCheckResult r = Check(true, {"TX"}, 44999, url);
    EXPECT_TRUE(r.ErrorOccurred);
    EXPECT_EQ(FirstError(), wueConnection);
    EXPECT_FALSE(r.ErrorMsgs.isEmpty());
}

TEST_F(UpdateCheckTest, AHostThatDoesNotAnswerRunsIntoTheReadTimeOut)
{
    THttpTestResponse slow;
    slow.Body = ControlText("99", "a.run", "x", "45000 ALL");
    slow.DelayMs = 3000;
    Serve(ControlFilePath(), slow);
    // The time-out of 300 ms is a tenth of the server's delay of 3000 ms, so the answer cannot
    // arrive in time. It is also the 0.3 seconds named in the message.
    TScopedTlsSeam shortTimeOut({FServer->CACertificate()}, 300);
    const TUpdateCheckResult r = Check(true, {"TX"});
    EXPECT_TRUE(r.ErrorOccurred);
    // A time-out has its own code, apart from the connection error of a host that is down.
    EXPECT_EQ(FirstError(), wueTimeout);
    ASSERT_FALSE(r.ErrorMsgs.isEmpty());
    EXPECT_TRUE(r.ErrorMsgs[0].contains("within 0.3 seconds")) << r.ErrorMsgs[0].toStdString();
}

TEST_F(UpdateCheckTest, WithoutAnUpdateHostNothingGoesOnTheNetwork)
{
    // Empty but not null, so the check really runs without a host.
    const TUpdateCheckResult r = Check(true, {"TX"}, 44999, "");
    EXPECT_TRUE(r.ErrorOccurred);
    EXPECT_EQ(FirstError(), wueNotConfigured);
    EXPECT_EQ(r.ErrorMsgs, QStringList{"No update source is configured for this installation."});
    EXPECT_EQ(FServer->RequestCount(), 0);
}

// Anything but an https address with a host yields an empty string, which a check then reports as
// not configured. Surrounding blanks are removed; the scheme is recognised in either letter case
// and returned as it was written.
TEST_F(UpdateCheckTest, OnlyAnHttpsInstallationValueIsAnUpdateSource)
{
    struct Case
    {
        const char* Stored;
        const char* Used;
    };
    const Case cases[] = {
        {"", ""},
        {"http://updates.test/pelx", ""},
        {"ftp://updates.test/pelx", ""},
        {"https://", ""},
        {"not a url", ""},
        {"  https://updates.test/pelx  ", "https://updates.test/pelx"},
        {"HTTPS://updates.test", "HTTPS://updates.test"},
    };
    for (const Case& c : cases)
    {
        SetInstallationValue("UpdateURL", c.Stored);
        EXPECT_EQ(UpdateSourceURL(), c.Used) << c.Stored;
    }
    SetInstallationValue("UpdateURL", "https://updates.test/pelx");
    EXPECT_EQ(DefaultUpdateURL(), "https://updates.test/pelx");
    // Setting the update address must not make the web service appear configured.
    EXPECT_EQ(DefaultServerURL(), "") << "the web service's address is another value";
}
