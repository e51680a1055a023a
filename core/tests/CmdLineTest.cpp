#include "core/CmdLine.h"

#include <gtest/gtest.h>

namespace {

class CmdLineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qputenv("PELX_TEST_APPDATA", "/home/agent/.local/share");
        qunsetenv("PELX_NO_SUCH_VARIABLE");
    }
    void TearDown() override
    {
        qunsetenv("PELX_TEST_APPDATA");
        SetCommandLineArgs({});
    }
};

TEST_F(CmdLineTest, SwitchValues)
{
    struct Case { QStringList args; const char* sw; const char* expected; };
    const Case cases[] = {
        // one environment reference, its name in any case, blanks around the value
        {{"/DB: %pelx_test_appdata%/x.fdb  "}, "/db", "/home/agent/.local/share/x.fdb"},
        // a parameter given in quotes as a whole, or with a quoted value
        {{"\"/DB:/my data/x.fdb\""}, "/DB", "/my data/x.fdb"},
        {{"/DB:\"/my data/x.fdb\""}, "/DB", "/my data/x.fdb"},
        // a single '%' is no reference
        {{"/PDF:/reports/100%done"}, "/PDF", "/reports/100%done"},
        // an unknown variable expands to nothing
        {{"/DB:%PELX_NO_SUCH_VARIABLE%/x.fdb"}, "/DB", "/x.fdb"},
        // only the first pair is expanded
        {{"/DB:%PELX_TEST_APPDATA%/%PELX_TEST_APPDATA%"}, "/DB", "/home/agent/.local/share/%PELX_TEST_APPDATA%"},
        // the value runs from the first colon
        {{"/DBServer:dbhost:/data/x.fdb"}, "/DBServer", "dbhost:/data/x.fdb"},
        {{"/DB :/x.fdb"}, "/DB", "/x.fdb"},
        // the first matching parameter wins; other switches are skipped
        {{"/Reg:Machine", "/DB:/one.fdb", "/DB:/two.fdb"}, "/DB", "/one.fdb"},
        // no match, or a plain switch without a value
        {{"/DBServer:host"}, "/DB", ""},
        {{"/DB"}, "/DB", ""},
        {{}, "/DB", ""},
        // without a colon there is no value and no expansion
        {{"/%PELX_TEST_APPDATA%"}, "/%PELX_TEST_APPDATA%", ""},
    };
    for (const Case& c : cases)
    {
        SetCommandLineArgs(c.args);
        EXPECT_EQ(GetCmdLineSwitchValue(c.sw), c.expected) << c.args.join(' ').toStdString();
    }
}

TEST_F(CmdLineTest, ValuedSwitchExistsButIsNoPlainParameter)
{
    SetCommandLineArgs({"/RevertDB:1005", "/debug"});
    EXPECT_TRUE(CmdLineSwitchExists("/RevertDB"));
    EXPECT_TRUE(CmdLineSwitchExists("/revertdb"));
    EXPECT_FALSE(CmdLineParamExists("/RevertDB"));
    EXPECT_TRUE(CmdLineParamExists("/DEBUG"));
    EXPECT_TRUE(CmdLineSwitchExists("/debug"));
    EXPECT_FALSE(CmdLineSwitchExists("/Revert"));
    EXPECT_FALSE(CmdLineParamExists("/deb"));
}

TEST_F(CmdLineTest, QuotedSwitchExists)
{
    SetCommandLineArgs({"\" /CSTCP:viewer \""});
    EXPECT_TRUE(CmdLineSwitchExists("/CSTCP"));
    EXPECT_FALSE(CmdLineParamExists("/CSTCP"));
}

TEST_F(CmdLineTest, EnvironmentListFollowsTheBlock)
{
    qputenv("PELX_ENV_LIST_TEST", "abc=def");
    QStringList list{"stale"};
    const int length = GetEnvironmentList(&list);
    EXPECT_FALSE(list.contains("stale"));
    EXPECT_TRUE(list.contains("PELX_ENV_LIST_TEST=abc=def"));
    int expected = 1;
    for (const QString& line : list)
        expected += line.size() + 1;
    EXPECT_EQ(length, expected);
    EXPECT_EQ(GetEnvironmentList(nullptr), length);
    qunsetenv("PELX_ENV_LIST_TEST");
}

TEST_F(CmdLineTest, DebugSwitchIsReadOnceAndCanBeReplaced)
{
    SetCommandLineArgs({"/Debug"});
    EXPECT_TRUE(DebugSwitchOn());
    SetDebugSwitch(false);
    EXPECT_FALSE(DebugSwitchOn());   // the remembered value, not the command line
    SetDebugSwitch(true);
    EXPECT_TRUE(DebugSwitchOn());
}

TEST_F(CmdLineTest, FirstDebugSwitchCallReadsCommandLineEvenAfterSet)
{
    SetCommandLineArgs({});
    SetDebugSwitch(true);
    EXPECT_FALSE(DebugSwitchOn());
}

TEST_F(CmdLineTest, StartMessagesAndDetails)
{
    struct Case { QStringList args; bool startMsgs; bool details; };
    const Case cases[] = {
        {{"/ShowStartMsgs", "/Details"}, true, true},
        {{"/showstartmsgs"}, true, false},
        {{"/Details"}, false, false},
        {{}, false, false},
    };
    for (const Case& c : cases)
    {
        SetCommandLineArgs(c.args);
        EXPECT_EQ(ShowStartMsgsOn(), c.startMsgs) << c.args.join(' ').toStdString();
        EXPECT_EQ(DetailsSwitchOn(), c.details) << c.args.join(' ').toStdString();
    }
}

} // namespace
