// Custom logs: registration order, what each log reports and the joined
// text appended to bug reports.
#include "BugReportTestSupport.h"

namespace {

class BugReportDataTest : public BugReportTest
{};

TEST_F(BugReportDataTest, ListStartsWithTheDiagnosticsLogWhichReportsOnlyWithLines)
{
    TCustomLogs* logs = GetCustomLogs();
    ASSERT_EQ(logs->Count(), 1);
    EXPECT_NE(dynamic_cast<TDiagnosticsLog*>(logs->Items(0)), nullptr);
    EXPECT_FALSE(logs->HasLog());
    EXPECT_EQ(logs->Log(), "");
    GetDiagnostic()->Add("first");
    GetDiagnostic()->Add("second");
    EXPECT_TRUE(logs->HasLog());
    EXPECT_EQ(logs->Log(), "\nfirst\nsecond");
}

TEST_F(BugReportDataTest, LogsJoinInRegistrationOrderSkippingSilentOnes)
{
    TOpenGLLog* gl = GetOpenGLLog();
    TPensionMVLog* mv = GetPensionMVLog();
    EXPECT_EQ(GetOpenGLLog(), gl);   // one instance each
    EXPECT_EQ(GetPensionMVLog(), mv);
    EXPECT_EQ(GetCustomLogs()->Count(), 3);

    mv->SetStatus("Unassigned");
    mv->SetBandCount("Unassigned");
    mv->SetClmCount("Unassigned");
    EXPECT_FALSE(GetCustomLogs()->HasLog());

    gl->Add("wglCreateContext");
    gl->Add("wglMakeCurrent");
    mv->SetStatus("Status: Creating Columsn");
    mv->SetBandCount("Band Count: 0");
    mv->SetClmCount("Column Count: 3");
    EXPECT_EQ(GetCustomLogs()->Log(), "\nwglCreateContext\nwglMakeCurrent\nPension Monthly Values Log\n"
                                      "    Status: Creating Columsn\n    Band Count: 0\n    Column Count: 3\n");
}

TEST_F(BugReportDataTest, PensionLogReportsUnlessAllThreeTextsAreUnassigned)
{
    struct
    {
        const char* Status;
        const char* Band;
        const char* Clm;
        bool HasLog;
    } cases[] = {
        {"", "", "", true},
        {"Unassigned", "Unassigned", "Unassigned", false},
        {"Unassigned", "Unassigned", "Column Count: 0", true},
        {"unassigned", "Unassigned", "Unassigned", true},
    };
    for (const auto& c : cases)
    {
        TPensionMVLog log;
        log.SetStatus(c.Status);
        log.SetBandCount(c.Band);
        log.SetClmCount(c.Clm);
        EXPECT_EQ(log.HasLog(), c.HasLog) << c.Status << "/" << c.Band << "/" << c.Clm;
    }
}

TEST_F(BugReportDataTest, FreeingTheListStartsAfresh)
{
    GetOpenGLLog()->Add("x");
    FreeCustomLogs();
    EXPECT_EQ(GetCustomLogs()->Count(), 1);
    EXPECT_FALSE(GetOpenGLLog()->HasLog());
}

}   // namespace
