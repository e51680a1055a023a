/*
 * Checks how trace output is switched on, named and written: command line switches choose whether
 * tracing runs, a configuration step fills a destination with log file and host, and messages end
 * up as tab-separated lines in that file. The personal folder is redirected to a temporary
 * directory, so log files are read back from there. Tracer, command line and TracingOn are shared
 * by the process, hence the fixture resets them after a test.
 */
#include "core/Tracing.h"

#include "core/CmdLine.h"
#include "core/SystemFolders.h"
#include "platform/trace/Trace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TracingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, FDir.path() + "/Documents");
    }
    void TearDown() override
    {
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, QString());
        SetCommandLineArgs({});
        TracingOn = false;
        TTrace::Instance().SetDestination(TTraceDestination());
        TTrace::Instance().SetCategory(QString(), TTraceColor());
    }
    QString LogFolder() const { return FDir.path() + "/Documents/Fenwold/LogFiles/"; }

    // A file that cannot be opened gives an empty list, so a missing log shows as a wrong line
    // count. The empty part after the last line break is dropped.
    static QStringList ReadLines(const QString& aPath)
    {
        QFile f(aPath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir FDir;
};

TEST(AppVersionText, FromVersionString)
{
    // Missing parts become 0 and a fifth part is cut. Text that is no version, or a part above
    // 65535, leaves only the suffix.
    const char* cases[][2] = {
        {"24.1.0.12", "24.1.0.12TZN"},
        {"24.1", "24.1.0.0TZN"},
        {"1.2.3.4.5", "1.2.3.4TZN"},
        {"", "TZN"},
        {"beta", "TZN"},
        {"70000.1", "TZN"},   // a part of the file version holds 16 bits
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatAppVersionText(c[0]), c[1]) << c[0];
}

TEST(AppVersionText, CarriesTheProjectVersion)
{
    const QString version = QStringLiteral(PELX_VERSION_TEXT);
    EXPECT_EQ(version.count('.'), 3);
    EXPECT_EQ(GetAppVersionText(), version + "TZN");
}

TEST(LogFileName, ExtensionReplaced)
{
    // Only the last extension of the file name goes, so my.prog.exe keeps my.prog and the dot in
    // the folder is ignored.
    const char* cases[][2] = {
        {"/opt/pelx/PELX", "PELXLogFile.csl"},
        {"/opt/pelx/X.exe", "XLogFile.csl"},
        {"/opt/my.tools/my.prog.exe", "my.progLogFile.csl"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LogFileNameFor(c[0]), c[1]) << c[0];
    // Holds only while the test program is named core_tests.
    EXPECT_EQ(GetLogFileName(), "core_testsLogFile.csl");
}

TEST_F(TracingTest, LogFilesFolderIsCreated)
{
    EXPECT_FALSE(QFileInfo::exists(LogFolder()));
    EXPECT_EQ(GetLogFilesFolder(), LogFolder());
    EXPECT_TRUE(QFileInfo(LogFolder()).isDir());
}

TEST_F(TracingTest, DestinationText)
{
    TTraceDestination d;
    d.ViewerActive = true;
    d.LogFileActive = false;
    d.LogFileFolder = "/var/log/pelx";
    d.LogFileName = "PELXLogFile.csl";
    EXPECT_EQ(CodeSiteDestinationText(d), "Viewer: True; Log File: False [File: /var/log/pelx/PELXLogFile.csl]");
    d.ViewerActive = false;
    d.LogFileActive = true;
    d.LogFileFolder = "/var/log/pelx/";
    EXPECT_EQ(CodeSiteDestinationText(d), "Viewer: False; Log File: True [File: /var/log/pelx/PELXLogFile.csl]");
}

TEST_F(TracingTest, ConfigureLogFileAndTcpHost)
{
    SetCommandLineArgs({"/CSTCP: 127.0.0.1:4000 "});
    TTraceDestination d;
    d.ViewerActive = true;
    // Preset to values unlike the expected 1000 and 5, to show that they are overwritten. Blanks
    // around the host are trimmed from the switch.
    d.LogFileMaxSizeKB = 7;
    d.LogFileMaxParts = 2;
    ConfigCodeSiteTCP(d, false);
    EXPECT_FALSE(d.ViewerActive);
    EXPECT_TRUE(d.LogFileActive);
    EXPECT_EQ(d.LogFileFolder, LogFolder());
    EXPECT_EQ(d.LogFileName, "core_testsLogFile.csl");
    EXPECT_EQ(d.LogFileMaxSizeKB, 1000);
    EXPECT_EQ(d.LogFileMaxParts, 5);
    EXPECT_TRUE(d.TcpActive);
    EXPECT_EQ(d.TcpHost, "127.0.0.1:4000");
}

TEST_F(TracingTest, WithoutTcpSwitchTheNetworkIsLeftAlone)
{
    SetCommandLineArgs({"/CS"});
    TTraceDestination d;
    ConfigCodeSiteTCP(d, true);
    EXPECT_TRUE(d.LogFileActive);
    EXPECT_FALSE(d.TcpActive);
    EXPECT_TRUE(d.TcpHost.isEmpty());
}

TEST_F(TracingTest, InitTracingFollowsTheSwitches)
{
    struct Case { QStringList args; bool on; };
    const Case cases[] = {{{"/codesite"}, true}, {{"/CS"}, true}, {{"/CSTCPX"}, false}, {{}, false}};
    for (const Case& c : cases)
    {
        // Resets the log flag, as a round without a switch could otherwise inherit it from the
        // round before.
        TTrace::Instance().SetDestination(TTraceDestination());
        SetCommandLineArgs(c.args);
        InitTracing();
        EXPECT_EQ(TracingOn, c.on) << c.args.join(' ').toStdString();
        EXPECT_EQ(TTrace::Instance().Destination().LogFileActive, c.on);
    }
    // The last round left tracing off, so it is switched on again.
    SetCommandLineArgs({"/CS"});
    InitTracing();
    TTrace::Instance().Send("started");
    const QStringList lines = ReadLines(LogFolder() + "core_testsLogFile.csl");
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].endsWith("\tMsg\t\tstarted"));
}

TEST_F(TracingTest, CategoryMessagesRestoreTheCategory)
{
    TTraceDestination d;
    d.LogFileActive = true;
    d.LogFileFolder = FDir.path() + "/";
    d.LogFileName = "trace.csl";
    TTrace::Instance().SetDestination(d);
    TTrace::Instance().SetCategory("Before", TTraceColor(0, 0, 255));

    TracingOn = false;
    SendCategoryLogMsg("Script", TTraceColor(255, 0, 0), "not sent");
    SendCategoryLogValue("Script", TTraceColor(255, 0, 0), "Total", "12");   // sent: its callers test TracingOn
    TracingOn = true;
    SendCategoryLogMsg("Script", TTraceColor(255, 0, 0), "sent");

    EXPECT_EQ(TTrace::Instance().Category(), "Before");
    EXPECT_EQ(TTrace::Instance().CategoryColor(), TTraceColor(0, 0, 255));
    const QStringList lines = ReadLines(FDir.path() + "/trace.csl");
    // Three sends, two lines: SendCategoryLogMsg tests TracingOn itself, SendCategoryLogValue does
    // not. The category set before must be back after the calls, although the lines carry Script
    // and its colour.
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].section('\t', 1), "Value\tScript #ff0000\tTotal = 12");
    EXPECT_EQ(lines[1].section('\t', 1), "Msg\tScript #ff0000\tsent");
}

} // namespace
