// Shared main() of the test programs: the program's application object
// (offscreen in CI) so that tests of pictures, fonts and windows can run and
// exceptions that escape into the event loop are caught as in the program,
// then GoogleTest.
#include "platform/crash/CrashReport.h"
#include "platform/crash/PELXApplication.h"

#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <vector>

namespace {

// One pattern of GoogleTest's filter ('*' any text, '?' one character).
bool GlobMatches(const char* aPattern, const char* aName)
{
    if (*aPattern == '\0')
        return *aName == '\0';
    if (*aPattern == '*')
        return GlobMatches(aPattern + 1, aName) || (*aName != '\0' && GlobMatches(aPattern, aName + 1));
    return *aName != '\0' && (*aPattern == '?' || *aPattern == *aName) && GlobMatches(aPattern + 1, aName + 1);
}

bool MatchesAny(const std::string& aPatterns, const std::string& aName)
{
    for (const QString& p : QString::fromStdString(aPatterns).split(':', Qt::SkipEmptyParts))
        if (GlobMatches(p.toStdString().c_str(), aName.c_str()))
            return true;
    return false;
}

// GoogleTest's "positive[-negative]" filter.
bool MatchesFilter(const std::string& aFilter, const std::string& aName)
{
    const size_t dash = aFilter.find('-');
    const std::string positive = aFilter.substr(0, dash);
    const std::string negative = dash == std::string::npos ? std::string() : aFilter.substr(dash + 1);
    return MatchesAny(positive.empty() ? "*" : positive, aName) && !MatchesAny(negative, aName);
}

// Which tests this process runs, as an explicit --gtest_filter, from
//  - the shard CTest gave it (GTEST_TOTAL_SHARDS/GTEST_SHARD_INDEX: shard i
//    of n runs the i-th n-th of the tests that would run, in their order),
//    taken out of the environment so that a test's child process that runs
//    this program again (a test run in a process to be killed) does not
//    inherit it and run another shard's tests instead of the one it names;
//  - PELX_TEST_FILTER (make test TEST=...): a regular expression over
//    "Suite.Test" names, as ctest -R is over its entries; the matching tests
//    all run in the first shard, the other shards run none.
// False when this process has no test to run.
bool ChooseTests()
{
    const int shards = qEnvironmentVariableIntValue("GTEST_TOTAL_SHARDS");
    const int shard = qEnvironmentVariableIntValue("GTEST_SHARD_INDEX");
    qunsetenv("GTEST_TOTAL_SHARDS");
    qunsetenv("GTEST_SHARD_INDEX");
    const QString pattern = qEnvironmentVariable("PELX_TEST_FILTER");
    if (shards <= 1 && pattern.isEmpty())
        return true;
    const std::string filter = GTEST_FLAG_GET(filter);
    const bool withDisabled = GTEST_FLAG_GET(also_run_disabled_tests);
    std::vector<std::string> runnable;
    const ::testing::UnitTest& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i)
    {
        const ::testing::TestSuite& suite = *unit.GetTestSuite(i);
        for (int j = 0; j < suite.total_test_count(); ++j)
        {
            const std::string test = suite.GetTestInfo(j)->name();
            const std::string name = std::string(suite.name()) + "." + test;
            const bool disabled = QString::fromStdString(suite.name()).startsWith("DISABLED_") ||
                                  QString::fromStdString(test).startsWith("DISABLED_");
            if ((!disabled || withDisabled) && MatchesFilter(filter, name))
                runnable.push_back(name);
        }
    }
    std::string chosen;
    const auto choose = [&chosen](const std::string& aName) { chosen += (chosen.empty() ? "" : ":") + aName; };
    if (!pattern.isEmpty())
    {
        const QRegularExpression expression(pattern);
        for (const std::string& name : runnable)
            if (shard == 0 && expression.match(QString::fromStdString(name)).hasMatch())
                choose(name);
    }
    else
    {
        // A run of neighbours, not every total-th test: the tests of a suite
        // mostly share a process, and with it what the suite sets up once.
        const size_t count = runnable.size();
        for (size_t k = count * shard / shards; k < count * (shard + 1) / shards; ++k)
            choose(runnable[k]);
    }
    GTEST_FLAG_SET(filter, chosen.empty() ? "-*" : chosen);
    return !chosen.empty();
}

}   // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("PELX_FBSERVICE_WORKER"))
        qputenv("PELX_FBSERVICE_WORKER", PELX_FBSERVICE_WORKER);
    // Keep the tests away from the real user's folders.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    if (!ChooseTests())
        return 0;
    TPELXApplication app(argc, argv);

    // No dialog may wait for an answer in a test. An exception that reaches
    // the event loop fails the running test (before, it left the event loop
    // and failed it that way); tests of the reporter install their own
    // stand-in.
    TCrashReporterSettings settings;
    settings.CatchFatalSignals = false;   // the sanitizers and GoogleTest report those
    settings.CatchTerminate = false;
    InstallCrashReporter(settings);
    SetCrashDialogHandler([](TCrashReport& aReport, const std::function<bool(TCrashAction)>&) {
        ADD_FAILURE() << "An exception reached the event loop: " << aReport.ExceptClass().toStdString() << ": "
                      << aReport.ExceptMessage().toStdString() << " (" << aReport.ReceiverAndEvent().toStdString()
                      << ")";
        return caContinueApplication;
    });
    return RUN_ALL_TESTS();
}
