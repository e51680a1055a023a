// The exception handler: numbering and the log, storing and deleting
// reports, the expected exceptions and the handling flow.
#include "BugReportTestSupport.h"

#include "core/types/SysUtils.h"

#include <stdexcept>

namespace {

using H = TPELXExceptionsHandler;

class PELXExceptHandlingTest : public BugReportTest
{};

TEST_F(PELXExceptHandlingTest, FirstReportInAnEmptyFolderIsNumberOneAndRecordedUnsent)
{
    TFixedClock clock(EncodeDate(2024, 1, 10) + EncodeTime(12, 0, 0, 0));
    ASSERT_FALSE(QFileInfo::exists(Folder()));
    const QString file = StoreReport(QStringLiteral("the text"), QByteArray("picture"));

    EXPECT_EQ(file, Folder() + "PELXBugReport00001.TXT");
    EXPECT_TRUE(Folder().endsWith("/Bug Reports/"));
    EXPECT_EQ(ReadText(file), "the text");
    EXPECT_EQ(ReadText(Folder() + "PELXBugReport00001.PNG"), "picture");
    for (const QString& f : {file, LogFile()})
        EXPECT_EQ(QFileInfo(f).permissions(),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    const TBugReportLogLines log = ReadLog();
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Lines().at(0), "Index=1");
    EXPECT_EQ(log.Lines().at(1), "PELXBugReport00001=0," + FloatToStr(EncodeDate(2024, 1, 10) + 0.5));
}

TEST_F(PELXExceptHandlingTest, NumbersFollowTheIndexAndWrapAfter99999)
{
    struct
    {
        QString Index;   // the log's "Index" before the store; null: no line
        QString Next;
    } cases[] = {
        {QString(), "PELXBugReport00001"}, {"41", "PELXBugReport00042"},           {"99998", "PELXBugReport99999"},
        {"99999", "PELXBugReport00001"},   {"not a number", "PELXBugReport00001"}, {"-7", "PELXBugReport00001"},
    };
    for (const auto& c : cases)
    {
        QFile::remove(LogFile());
        if (!c.Index.isNull())
            WriteLog({"Index=" + c.Index});
        const QString file = StoreReport();
        EXPECT_EQ(QFileInfo(file).completeBaseName(), c.Next) << c.Index.toStdString();
        EXPECT_EQ(ReadLog().Values("Index"), QString::number(c.Next.right(5).toInt()));
    }
}

TEST_F(PELXExceptHandlingTest, WrappedNumberOverwritesTheOldFilesAndKeepsOneLine)
{
    WriteLog({"Index=99999", "PELXBugReport00001=1,100"});
    WriteFile(Folder() + "PELXBugReport00001.TXT", "old text");
    WriteFile(Folder() + "PELXBugReport00001.PNG", "old picture");
    const QString file = StoreReport(QStringLiteral("new text"), QByteArray());
    EXPECT_EQ(ReadText(file), "new text");
    // No picture this time: the old one must not pass for this report's.
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00001.PNG"));
    const TBugReportLogLines log = ReadLog();
    EXPECT_EQ(log.Count(), 2);
    EXPECT_TRUE(log.Values("PELXBugReport00001").startsWith("0,"));
}

TEST_F(PELXExceptHandlingTest, LogValuesSplitIntoSentFlagTimeAndEncodedError)
{
    struct
    {
        const char* Record;
        bool Sent;
        double DateTime;
        const char* Msg;
    } cases[] = {
        {"0,45301.5", false, 45301.5, ""},
        {"1,45301.25", true, 45301.25, ""},
        {"0,45301.5,Host%20not%20found", false, 45301.5, "Host%20not%20found"},
        {"0,garbage,err", false, 0, "err"},
        {"", false, 0, ""},
    };
    for (const auto& c : cases)
    {
        bool sent = !c.Sent;
        QString msg = "x";
        TDateTime at = -1;
        H::GetValuesFromLogFileRecord(QString::fromLatin1(c.Record), sent, msg, at);
        EXPECT_EQ(sent, c.Sent) << c.Record;
        EXPECT_DOUBLE_EQ(at, c.DateTime) << c.Record;
        EXPECT_EQ(msg, QString::fromLatin1(c.Msg)) << c.Record;
    }
}

TEST_F(PELXExceptHandlingTest, DeleteBugReportRemovesLineAndFilesAndToleratesMissingParts)
{
    const QString first = StoreReport();
    const QString second = StoreReport();
    H::DeleteBugReport(first);
    EXPECT_FALSE(QFileInfo::exists(first));
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00001.PNG"));
    EXPECT_EQ(ReadLog().IndexOfName("PELXBugReport00001"), -1);
    EXPECT_GE(ReadLog().IndexOfName("PELXBugReport00002"), 0);

    // The viewer's form: without extension; the log line already gone.
    WriteLog({"Index=2"});
    H::DeleteBugReport(Folder() + "PELXBugReport00002");
    EXPECT_FALSE(QFileInfo::exists(second));
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00002.PNG"));
    EXPECT_EQ(ReadLog().Lines(), QStringList{"Index=2"});
}

TEST_F(PELXExceptHandlingTest, FirstExceptionDetailFileIsTheNewestReportText)
{
    EXPECT_EQ(H::GetFirstExceptionDetailFile(), QString());
    const QString older = StoreReport();
    const QString newer = StoreReport();
    QFile f(older);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime);
    f.close();
    EXPECT_EQ(H::GetFirstExceptionDetailFile(), newer);
}

TEST_F(PELXExceptHandlingTest, ExpectedExceptionsShowTheirMessageOnlyWhenAsked)
{
    struct
    {
        std::exception_ptr Except;
        bool Expected;
        QString Error;     // "caption|text" shown, or empty
        QString Message;   // plain message shown, or empty
    } cases[] = {
        {std::make_exception_ptr(EPensionRangeException("Age 130 is out of range")), true,
         "Value out of range|Age 130 is out of range", ""},
        {std::make_exception_ptr(EOSError("Access denied")), true, "System Error|Access denied", ""},
        {std::make_exception_ptr(ERemotingError("Host not found")), true, "",
         "An exception occurred in accessing the network and/or Internet: Host not found"},
        {std::make_exception_ptr(Exception("Manually created exception in debug mode")), false, "", ""},
        {std::make_exception_ptr(EConvertError("'x' is not a valid integer value")), false, "", ""},
        {std::make_exception_ptr(std::runtime_error("boom")), false, "", ""},
        {std::make_exception_ptr(42), false, "", ""},
        {std::exception_ptr(), false, "", ""},
    };
    for (const auto& c : cases)
    {
        FUi.Errors.clear();
        FUi.Messages.clear();
        EXPECT_EQ(H::GetExceptHandled(c.Except, false), c.Expected);
        EXPECT_TRUE(FUi.Errors.isEmpty() && FUi.Messages.isEmpty());
        EXPECT_EQ(H::GetExceptHandled(c.Except, true), c.Expected);
        EXPECT_EQ(FUi.Errors.join(""), c.Error);
        EXPECT_EQ(FUi.Messages.join(""), c.Message);
    }
}

TEST_F(PELXExceptHandlingTest, UnexpectedExceptionIsStoredWithCustomLogsAppended)
{
    GetDiagnostic()->Add("connected to /data/PELXClientData.FDB");
    GetOpenGLLog()->Add("context made");
    auto report = MakeReport(Exception("boom"));
    const QString before = report->BugReport();
    bool handled = true;
    H::madHandleException(*report, true, false, handled);
    EXPECT_FALSE(handled);
    const QString expected = before + "\n\nconnected to /data/PELXClientData.FDB\ncontext made";
    EXPECT_EQ(report->BugReport(), expected);
    EXPECT_EQ(ReadText(Folder() + "PELXBugReport00001.TXT"), expected);
    QImage stored(Folder() + "PELXBugReport00001.PNG");
    EXPECT_EQ(stored.size(), QSize(8, 6));
    EXPECT_EQ(RunningBugReportThreads(), 0);   // nothing sent
}

TEST_F(PELXExceptHandlingTest, ExpectedExceptionShowsItsMessageAndLeavesNoReport)
{
    auto report = MakeReport(EOSError("Access denied"));
    bool handled = false;
    H::madHandleException(*report, true, true, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(FUi.Errors, QStringList{"System Error|Access denied"});
    EXPECT_FALSE(QFileInfo::exists(LogFile()));
}

TEST_F(PELXExceptHandlingTest, NeitherSavedNorSentLeavesNoFiles)
{
    auto report = MakeReport(Exception("boom"));
    bool handled = true;
    H::madHandleException(*report, false, false, handled);
    EXPECT_FALSE(handled);
    EXPECT_FALSE(QFileInfo::exists(Folder()));
}

TEST_F(PELXExceptHandlingTest, SaveAllStoresAnExpectedExceptionWithoutCustomLogs)
{
    GetDiagnostic()->Add("a diagnostic line");
    H::SetSaveAllExceptions(true);
    auto report = MakeReport(ERemotingError("Host not found"));
    const QString text = report->BugReport();
    bool handled = false;
    H::madHandleException(*report, false, false, handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(FUi.Messages.size(), 1);
    EXPECT_EQ(ReadText(Folder() + "PELXBugReport00001.TXT"), text);
    EXPECT_EQ(ReadLog().Values("Index"), "1");
}

TEST_F(PELXExceptHandlingTest, SaveAllWithAnUnexpectedExceptionStoresOnce)
{
    H::SetSaveAllExceptions(true);
    auto report = MakeReport(Exception("boom"));
    bool handled = true;
    H::madHandleException(*report, true, false, handled);
    EXPECT_EQ(ReadLog().Values("Index"), "1");
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00002.TXT"));
}

TEST_F(PELXExceptHandlingTest, AutomaticSendWithoutSavingDeletesTheFilesAfterASuccessfulUpload)
{
    std::atomic<int> uploads{0};
    SetUploadExceptionFunc([&](const TPELXExceptionInfo&, QString&) {
        ++uploads;
        return true;
    });
    auto report = MakeReport(Exception("boom"));
    bool handled = true;
    H::madHandleException(*report, false, true, handled);
    ASSERT_TRUE(WaitForBugReportThreads(20000));
    EXPECT_EQ(uploads, 1);
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00001.TXT"));
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00001.PNG"));
    EXPECT_TRUE(ReadLog().Values("PELXBugReport00001").startsWith("1,"));
}

TEST_F(PELXExceptHandlingTest, AutomaticSendWithoutSavingKeepsTheFilesWhenTheUploadFails)
{
    SetUploadExceptionFunc([](const TPELXExceptionInfo&, QString& aError) {
        aError = "Service unavailable";
        return false;
    });
    auto report = MakeReport(Exception("boom"));
    bool handled = true;
    H::madHandleException(*report, false, true, handled);
    ASSERT_TRUE(WaitForBugReportThreads(20000));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "PELXBugReport00001.TXT"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "PELXBugReport00001.PNG"));
    EXPECT_TRUE(ReadLog().Values("PELXBugReport00001").startsWith("0,"));
}

TEST_F(PELXExceptHandlingTest, SendFromTheCrashDialogStoresANewReportAndReportsOnTheWindowThread)
{
    SetUploadExceptionFunc([](const TPELXExceptionInfo&, QString&) { return true; });
    auto report = MakeReport(Exception("boom"));
    bool called = false;
    QString file;
    bool sent = false;
    QThread* thread = nullptr;
    H::madSendBugReport(*report,
                        [&](TSendBugReports*, const QString& aFileName, bool aSent, TDateTime, const QString& aError) {
                            called = true;
                            file = aFileName;
                            sent = aSent && aError.isEmpty();
                            thread = QThread::currentThread();
                        });
    ASSERT_TRUE(WaitFor([&] { return called; }));
    EXPECT_EQ(file, Folder() + "PELXBugReport00001");
    EXPECT_TRUE(sent);
    EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    // Sent from the dialog: the copy made for the upload goes.
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00001.TXT"));
}

TEST_F(PELXExceptHandlingTest, ThrowSiteIsTheUnitAndLine)
{
    TCrashReport none;
    EXPECT_EQ(H::GetExceptionUnitName(none), "(unknown)");
    EXPECT_EQ(H::GetExceptionLineNumber(none), -1);
}

}   // namespace
