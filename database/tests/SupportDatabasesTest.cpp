// The check of the support databases after login: each exists, opens and
// has its main table; real database files in the test's folder.
#include "BackupRestoreFixture.h"

#include "database/SupportDatabases.h"

namespace {

class SupportDatabasesTest : public DatabaseFilesTest
{
protected:
    // A database at aName in the support folder holding aTable.
    void MakeDatabase(const QString& aName, const QString& aTable)
    {
        // The support folder must already exist, which is why both tests create it with mkpath
        // before their first call.
        TFBConnection conn(Path("support/" + aName));
        conn.CreateDatabase();
        // Firebird folds an unquoted name to upper case, so "Reports" is stored as REPORTS, the
        // spelling the expected problem text uses.
        conn.ExecuteImmediate(QStringLiteral("create table %1 (ID integer)").arg(aTable));
        // Table creation is transactional in Firebird, so another connection sees the table only
        // after this commit.
        conn.DefaultTransaction().Commit();
        conn.Disconnect();
    }

    std::vector<TSupportDatabaseProblem> Check()
    {
        // CheckSupportDatabases takes no argument and gets the folder from the command line, so
        // the switch has to be set before the call.
        SetCommandLineArgs({"/SupportPath:" + Path("support")});
        return CheckSupportDatabases();
    }
};

}   // namespace

TEST_F(SupportDatabasesTest, ThreeUsableDatabasesGiveNoProblem)
{
    ASSERT_TRUE(QDir().mkpath(Path("support")));
    MakeDatabase("KTWReports.FDB", "Reports");
    MakeDatabase("KTWLanguages.FDB", "Books");
    MakeDatabase("AssetAllocation.FDB", "QuestionnaireInfo");
    EXPECT_TRUE(Check().empty());
}

TEST_F(SupportDatabasesTest, EachUnusableDatabaseIsNamedWithItsReason)
{
    ASSERT_TRUE(QDir().mkpath(Path("support")));
    // Reports: another program's database (no table Reports); languages: a
    // folder in its place; asset allocation: missing.
    MakeDatabase("KTWReports.FDB", "Something");
    // A folder with the database's name makes the path exist without being a file, which must be
    // told apart from a missing one.
    ASSERT_TRUE(QDir().mkpath(Path("support/KTWLanguages.FDB")));
    const std::vector<TSupportDatabaseProblem> problems = Check();
    // An assertion, because the loop indexes expected by the number of problems and problems[2] is
    // read further down.
    ASSERT_EQ(problems.size(), 3u);
    // Compared by position, so the order of the problems is part of what is tested.
    const struct
    {
        const char* FileName;
        const char* Problem;
    } expected[] = {
        {"KTWReports.FDB", "it has no table \"REPORTS\"; it is not this program's support database"},
        {"KTWLanguages.FDB", "it is not a file"},
        {"AssetAllocation.FDB", "the file is missing"},
    };
    for (size_t i = 0; i < problems.size(); ++i)
    {
        SCOPED_TRACE(expected[i].FileName);
        EXPECT_EQ(problems[i].FileName, expected[i].FileName);
        EXPECT_EQ(problems[i].Location, Path(QStringLiteral("support/") + expected[i].FileName));
        EXPECT_EQ(problems[i].Problem, expected[i].Problem);
    }

    const QString text = SupportDatabasesMessage(problems);
    EXPECT_TRUE(text.startsWith("3 support databases cannot be used:")) << text.toStdString();
    EXPECT_TRUE(text.contains("AssetAllocation.FDB (" + Path("support/AssetAllocation.FDB") +
                              "): the file is missing.\nUnavailable without it: asset allocation"))
        << text.toStdString();
    EXPECT_TRUE(text.contains("\"make run\"")) << text.toStdString();
    // With a single problem the heading changes from a count to the singular form.
    EXPECT_TRUE(SupportDatabasesMessage({problems[2]}).startsWith("A support database cannot be used:"));
}
