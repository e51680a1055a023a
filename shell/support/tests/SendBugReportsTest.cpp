// The upload and retention threads: the report fields and their dates, the
// outcomes of an upload and what they leave in the log and the folder, the
// choice of the report, and the retention sweep.
#include "BugReportTestSupport.h"

#include "core/NumberRoutines.h"
#include "core/types/SysUtils.h"
#include "platform/crash/CrashReport.h"
#include "platform/remoting/ChannelSettings.h"

#include <stdexcept>

namespace {

using H = TPELXExceptionsHandler;

class SendBugReportsTest : public BugReportTest
{
protected:
    // Runs the upload of aFile on this thread with the given upload and
    // returns the thread object for its results.
    std::unique_ptr<TSendBugReports> Send(const QString& aFile, bool aDelete, TUploadExceptionFunc aUpload,
                                          TReportSentEvent aEvent = {})
    {
        // Installs the replacement for the upload call before the thread object runs. Execute is
        // called directly, not through start, so the work is finished when Send returns and the
        // results can be read without waiting. An empty function selects the default upload
        // through the web service.
        SetUploadExceptionFunc(std::move(aUpload));
        auto thread = std::make_unique<TSendBugReports>(aFile, aDelete, std::move(aEvent));
        thread->Execute();
        return thread;
    }
};

// "date/time" is also part of "exec. date/time", so a search anywhere in the line could return the
// wrong date. Matching at the start of the line keeps the two apart.
TEST_F(SendBugReportsTest, FieldsAreFoundByTheBeginningOfTheirLine)
{
    const QStringList lines = ReportText().split('\n');
    EXPECT_EQ(BugReportField(lines, "date/time"), "2024-01-10, 12:34:56, 789ms");
    EXPECT_EQ(BugReportField(lines, "exec. date/time"), "2024-01-09 08:15");
    EXPECT_EQ(BugReportField(lines, "Registered Owner"), "Jane Adviser");
    EXPECT_EQ(BugReportField(lines, "exception message"), "Division by zero");
    EXPECT_EQ(BugReportField(lines, "thread"), "");
    // The value begins after the first colon that follows the name.
    EXPECT_EQ(BugReportField({"throw site        : a.cpp:12 (f)"}, "throw site"), "a.cpp:12 (f)");
}

// The text is cut at the separator, date and time are read separately and the two are added. An
// unreadable time makes the whole result 0, while a date with unreadable parts counts as 0 and
// leaves the time: "2024-xx-10, 06:00:00" gives 6/24 = 0.25. A date that reads as numbers but does
// not exist, such as 30 February, gives 0 for the whole and not the 0.5 of its time. Milliseconds
// are dropped.
TEST_F(SendBugReportsTest, DateAndTimeRule)
{
    const TDateTime jan10 = EncodeDate(2024, 1, 10);
    struct
    {
        const char* Value;
        const char* Separator;
        double Expected;
    } cases[] = {
        {"2024-01-10, 12:34:56, 789ms", ", ", jan10 + EncodeTime(12, 34, 56, 0)},
        {"2024-01-10 12:34:56, 789ms", ", ", 0},   // no date/time separator
        {"2024-01-09 08:15", " ", EncodeDate(2024, 1, 9) + EncodeTime(8, 15, 0, 0)},
        {"2024-01-10, 12:34:", ", ", jan10 + EncodeTime(12, 34, 0, 0)},   // nothing after the second colon
        {"2024-01-10, 12", ", ", 0},                                      // no minutes
        {"2024-01-10, xx:34:56", ", ", 0},                                // hours not a number
        {"2024-02-30, 12:00:00", ", ", 0},                                // no such day
        {"2024-xx-10, 06:00:00", ", ", 0.25},                             // unreadable date: the time alone
        {"", ", ", 0},
        {"garbage", " ", 0},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(BugReportDateTime(QString::fromLatin1(c.Value), QString::fromLatin1(c.Separator)), c.Expected)
            << c.Value;
}

TEST_F(SendBugReportsTest, ExceptionInfoIsFilledFromTheReportAndItsPicture)
{
    const QString file = StoreReport(ReportText(), QByteArray("PNGBYTES"));
    TPELXExceptionInfo info;
    TDateTime at = 0;
    ASSERT_TRUE(FillExceptionInfo(file, info, at));
    EXPECT_EQ(info.ExceptionID, 0);
    EXPECT_EQ(info.SourceIP, "");
    EXPECT_EQ(info.Header, "Division by zero [EZeroDivide]");
    EXPECT_DOUBLE_EQ(info.EventDateTime, EncodeDate(2024, 1, 10) + EncodeTime(12, 34, 56, 0));
    // The separate date argument repeats the event date; the thread uses such a date for the log
    // line.
    EXPECT_DOUBLE_EQ(at, info.EventDateTime);
    EXPECT_DOUBLE_EQ(info.ExeDateTime, EncodeDate(2024, 1, 9) + EncodeTime(8, 15, 0, 0));
    EXPECT_EQ(info.UserName, "Jane Adviser");
    EXPECT_FALSE(info.ExeName.isEmpty());
    // Only the bare program name may be sent, not the folders it is installed in.
    EXPECT_FALSE(info.ExeName.contains('/'));
    EXPECT_EQ(info.Details, ReportText().toUtf8());
    EXPECT_EQ(info.ScreenShot, QByteArray("PNGBYTES"));

    // A report without its picture is still valid. The info object is used again on purpose: it
    // holds PNGBYTES from the first call, so an empty ScreenShot proves that the old picture is
    // cleared. Only a missing text file makes the function fail.
    QFile::remove(Folder() + "PELXBugReport00001.PNG");
    ASSERT_TRUE(FillExceptionInfo(file, info, at));
    EXPECT_TRUE(info.ScreenShot.isEmpty());
    EXPECT_FALSE(FillExceptionInfo(Folder() + "missing.TXT", info, at));
}

// Each case checks the thread's results, the two files and the log line together. Files go away
// only if the upload was accepted and deletion was asked for; a refusal or an exception keeps them
// even with Delete set, so the report can be sent again.
TEST_F(SendBugReportsTest, OutcomesOfAnUpload)
{
    struct
    {
        const char* Name;
        TUploadExceptionFunc Upload;
        bool Delete;
        bool Sent;
        QString Error;
        bool FilesKept;
    } cases[] = {
        {"accepted", [](const TPELXExceptionInfo&, QString&) { return true; }, false, true, "", true},
        {"accepted, delete", [](const TPELXExceptionInfo&, QString&) { return true; }, true, true, "", false},
        {"accepted with a stray text",
         [](const TPELXExceptionInfo&, QString& e) {
             // A text that comes with an acceptance must be dropped, or a sent report would carry
             // an error in the log.
             e = "ignored";
             return true;
         },
         false, true, "", true},
        {"refused with text",
         [](const TPELXExceptionInfo&, QString& e) {
             // The comma is also the log line's own separator, so this text shows that the reason
             // is encoded before it is stored.
             e = "Report too large, 100% full";
             return false;
         },
         true, false, "Report too large, 100% full", true},
        {"refused without text", [](const TPELXExceptionInfo&, QString&) { return false; }, true, false,
         SUploadRefusedNoText, true},
        {"throws", [](const TPELXExceptionInfo&, QString&) -> bool { throw EOSError("Connection refused"); }, true,
         false, "Connection refused", true},
        {"throws std", [](const TPELXExceptionInfo&, QString&) -> bool { throw std::runtime_error("bad"); }, false,
         false, "bad", true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Name);
        // Every round stores a further report, so the log name is taken from the file and not
        // written out as a fixed number.
        const QString file = StoreReport();
        const QString name = QFileInfo(file).completeBaseName();
        auto thread = Send(file, c.Delete, c.Upload);
        EXPECT_EQ(thread->Sent(), c.Sent);
        EXPECT_EQ(thread->ErrorMsg(), c.Error);
        EXPECT_EQ(QFileInfo::exists(file), c.FilesKept);
        EXPECT_EQ(QFileInfo::exists(Folder() + name + ".PNG"), c.FilesKept);
        // The log keeps the date of the exception as read from the report, not the time of
        // sending.
        const TDateTime at = EncodeDate(2024, 1, 10) + EncodeTime(12, 34, 56, 0);
        // A log value is the sent flag, the date and, if there was an error, its encoded text. An
        // accepted report gives "1,<date>" with no third part, a refused one "0,<date>,<reason>".
        QString expected = (c.Sent ? "1," : "0,") + FloatToStr(at);
        if (!c.Error.isEmpty())
            expected += "," + EncodeINIValue(c.Error);
        EXPECT_EQ(ReadLog().Values(name), expected);
    }
}

TEST_F(SendBugReportsTest, WithoutAConfiguredWebServiceNothingIsSentAndTheReportStays)
{
    const TChannelSettings old = ChannelSettings();
    SetChannelSettings(TChannelSettings());   // this installation names no web service
    const QString file = StoreReport();
    // Deletion is asked for, so the file's survival shows that a missing configuration counts as a
    // failed upload.
    auto thread = Send(file, true, {});   // the default upload
    SetChannelSettings(old);
    EXPECT_FALSE(thread->Sent());
    EXPECT_EQ(thread->ErrorMsg(), SNoWebServiceConfigured);
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_TRUE(ReadLog().Values("PELXBugReport00001").endsWith("," + EncodeINIValue(SNoWebServiceConfigured)));
}

TEST_F(SendBugReportsTest, WithoutAFileTheFirstUnsentReportOfTheLogGoes)
{
    StoreReport();
    StoreReport();
    StoreReport();
    // Replaces the log that the three StoreReport calls produced. Report 1 is marked sent, 2 and 3
    // are not, so the first line with flag 0 is report 2.
    WriteLog({"Index=3", "PELXBugReport00001=1,45000", "PELXBugReport00002=0,45001", "PELXBugReport00003=0,45002"});
    QString uploaded;
    auto thread = Send(QString(), false, [&](const TPELXExceptionInfo& aInfo, QString&) {
        uploaded = QString::fromUtf8(aInfo.Details);
        return true;
    });
    EXPECT_EQ(thread->FileName(), Folder() + "PELXBugReport00002.TXT");
    EXPECT_TRUE(ReadLog().Values("PELXBugReport00002").startsWith("1,"));
    // Only the chosen report may change; the third keeps its flag and its date 45002.
    EXPECT_TRUE(ReadLog().Values("PELXBugReport00003").startsWith("0,45002"));
    EXPECT_EQ(uploaded, ReportText());
}

// Three ways to have nothing to send: no log, a named file that is gone while the log holds only a
// sent report, and an unsent log line whose text file is missing. In the last case the line must
// stay as it was, without an error text.
TEST_F(SendBugReportsTest, NothingToSendEndsWithoutUploadOrEvent)
{
    int uploads = 0;
    bool called = false;
    auto count = [&](const TPELXExceptionInfo&, QString&) {
        ++uploads;
        return true;
    };
    auto event = [&](TSendBugReports*, const QString&, bool, TDateTime, const QString&) { called = true; };
    Send(QString(), false, count, event);   // no log
    WriteLog({"Index=1", "PELXBugReport00001=1,45000"});
    Send(Folder() + "gone.TXT", false, count, event);   // every report sent
    WriteLog({"Index=1", "PELXBugReport00001=0,45000"});
    Send(QString(), false, count, event);   // its text file is missing
    // Completion events are queued, so a wrongly posted one would stay unseen unless the event
    // loop ran before the check.
    QCoreApplication::processEvents();
    EXPECT_EQ(uploads, 0);
    EXPECT_FALSE(called);
    EXPECT_EQ(ReadLog().Values("PELXBugReport00001"), "0,45000");
}

TEST_F(SendBugReportsTest, AReportDeletedDuringTheUploadIsNotBroughtBack)
{
    const QString file = StoreReport();
    // Deletes the report from inside the upload call, between the choice of the report and the
    // recording of its outcome. The outcome may only update an existing log line: if it were added
    // as a new one, the log would name a report whose files are gone.
    Send(file, false, [&](const TPELXExceptionInfo&, QString&) {
        H::DeleteBugReport(file);   // the viewer's "Delete Report" meanwhile
        return true;
    });
    EXPECT_EQ(ReadLog().IndexOfName("PELXBugReport00001"), -1);
}

TEST_F(SendBugReportsTest, CompletionEventIsQueuedToTheWindowThread)
{
    const QString file = StoreReport();
    bool called = false;
    QThread* thread = nullptr;
    QString name;
    QString error;
    TDateTime at = 0;
    SetUploadExceptionFunc([](const TPELXExceptionInfo&, QString& e) {
        e = "Service unavailable";
        return false;
    });
    H::SendBugReport(file, false,
                     [&](TSendBugReports*, const QString& aFileName, bool aSent, TDateTime aAt, const QString& aError) {
                         // Set only for a failed upload, so an event that wrongly reports success
                         // leaves it false and the wait below runs out.
                         called = !aSent;
                         thread = QThread::currentThread();
                         name = aFileName;
                         error = aError;
                         at = aAt;
                     });
    // Waits for the worker without running this thread's event loop. That is why the event is
    // still pending at the next check and arrives in the WaitFor after it.
    ASSERT_TRUE(WaitForBugReportThreads(20000));
    EXPECT_FALSE(called);   // not before the window thread's event loop runs
    ASSERT_TRUE(WaitFor([&] { return called; }));
    EXPECT_EQ(thread, QCoreApplication::instance()->thread());
    // The event carries the path without its extension, unlike FileName(), which ends in ".TXT".
    EXPECT_EQ(name, Folder() + "PELXBugReport00001");
    EXPECT_EQ(error, "Service unavailable");
    EXPECT_DOUBLE_EQ(at, EncodeDate(2024, 1, 10) + EncodeTime(12, 34, 56, 0));
}

// Stores on this thread overlap with uploads that rewrite the same log from their own threads. If
// reading and writing the log were not one protected step, a line could vanish or fall back to
// flag 0. The 13 lines are the 12 reports and the Index line.
TEST_F(SendBugReportsTest, ConcurrentStoresAndUploadsKeepEveryLogLine)
{
    SetUploadExceptionFunc([](const TPELXExceptionInfo&, QString&) { return true; });
    QStringList files;
    for (int i = 0; i < 12; ++i)
    {
        files << StoreReport();
        H::SendBugReport(files.last(), false, {});
    }
    ASSERT_TRUE(WaitForBugReportThreads(30000));
    const TBugReportLogLines log = ReadLog();
    EXPECT_EQ(log.Values("Index"), "12");
    EXPECT_EQ(log.Count(), 13);
    for (const QString& f : files)
        EXPECT_TRUE(log.Values(QFileInfo(f).completeBaseName()).startsWith("1,")) << f.toStdString();
}

TEST_F(SendBugReportsTest, RetentionKeepsAReportExactlyAsOldAsAllowed)
{
    // Noon is a half day, which is exact both in binary and as decimal text. The limit therefore
    // reads back from the log as the very same number, and the comparison for the second report is
    // a true tie.
    const TDateTime oldest = EncodeDate(2024, 3, 1) + 0.5;
    for (const char* name : {"PELXBugReport00001", "PELXBugReport00002", "PELXBugReport00003"})
    {
        // These files are brand new, so the first report can only be deleted for the date in its
        // log line, not for its file time.
        WriteFile(Folder() + name + ".TXT", "text");
        WriteFile(Folder() + name + ".PNG", "png");
    }
    // 1.0 / 86400 day is one second. The first report is one second too old and goes, the second
    // is exactly at the limit and stays, the third is a day newer.
    WriteLog({"Index=3", "PELXBugReport00001=1," + FloatToStr(oldest - 1.0 / 86400),
              "PELXBugReport00002=0," + FloatToStr(oldest), "PELXBugReport00003=0," + FloatToStr(oldest + 1)});
    TDeleteOldBugReports sweep(oldest);
    sweep.Execute();
    // Index stays 3 after a deletion: it is not a count of the remaining lines.
    EXPECT_EQ(ReadLog().Lines(), (QStringList{"Index=3", "PELXBugReport00002=0," + FloatToStr(oldest),
                                              "PELXBugReport00003=0," + FloatToStr(oldest + 1)}));
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00001.TXT"));
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00001.PNG"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "PELXBugReport00002.TXT"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "PELXBugReport00003.PNG"));
}

TEST_F(SendBugReportsTest, RetentionDeletesOldFilesTheLogDoesNotName)
{
    WriteLog({"Index=0"});
    WriteFile(Folder() + "PELXBugReport00042.TXT", "stray");
    WriteFile(Folder() + "PELXBugReport00043.TXT", "new");
    WriteFile(Folder() + "Other.TXT", "not ours");
    // Both files are set back 40 days against a limit of 30, so age alone would remove both.
    // Other.TXT must survive because of its name, and report 43 because it is new.
    for (const char* name : {"PELXBugReport00042.TXT", "Other.TXT"})
    {
        QFile f(Folder() + name);
        // The file time can be changed only on an open file; ReadWrite opens it without emptying
        // it.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addDays(-40), QFileDevice::FileModificationTime);
    }
    // Started as the main window starts it: a thread of its own.
    H::DeleteOldBugReports(Now() - 30);
    ASSERT_TRUE(WaitForBugReportThreads(20000));
    EXPECT_FALSE(QFileInfo::exists(Folder() + "PELXBugReport00042.TXT"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "PELXBugReport00043.TXT"));
    EXPECT_TRUE(QFileInfo::exists(Folder() + "Other.TXT"));
}

TEST_F(SendBugReportsTest, RetentionWithoutALogStartsNothing)
{
    WriteFile(Folder() + "PELXBugReport00001.TXT", "text");
    // The limit lies a day in the future, so the file would count as old if a sweep ran. It stays
    // because without a log no thread is started.
    H::DeleteOldBugReports(Now() + 1);
    EXPECT_EQ(RunningBugReportThreads(), 0);
    EXPECT_TRUE(QFileInfo::exists(Folder() + "PELXBugReport00001.TXT"));
}

}   // namespace
