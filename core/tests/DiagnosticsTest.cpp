#include "core/Diagnostics.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The shared log is emptied and its limit restored around each test.
class DiagnosticsTest : public ::testing::Test
{
protected:
    void SetUp() override { GetDiagnostic()->SetMaxEntries(0); GetDiagnostic()->SetMaxEntries(TDiagnostic::DefaultMaxEntries); }
    void TearDown() override { SetUp(); }
};

TEST_F(DiagnosticsTest, TheOldestLinesGoBeyondTheLimit)
{
    TDiagnostic log;
    EXPECT_EQ(log.MaxEntries(), 200);
    for (int i = 1; i <= 205; ++i)
        log.Add(QString::number(i));
    ASSERT_EQ(log.Lines().size(), 200);
    EXPECT_EQ(log.Lines().first(), "6");
    EXPECT_EQ(log.Lines().last(), "205");
    // A lower limit trims at once.
    log.SetMaxEntries(2);
    EXPECT_EQ(log.Lines(), QStringList({"204", "205"}));
}

TEST_F(DiagnosticsTest, TheProgramHasOneLogMadeOnFirstUse)
{
    TDiagnostic* first = GetDiagnostic();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetDiagnostic(), first);
    EXPECT_EQ(first->MaxEntries(), TDiagnostic::DefaultMaxEntries);
}

// What stays after a number of Add calls at the default limit of 200: the
// count and the first and last lines kept. Empty texts are lines too.
TEST_F(DiagnosticsTest, AddKeepsTheNewestLinesUpToTheLimit)
{
    struct TCase
    {
        int Adds;
        QString Text;   // the lines added: Text + number, or Text alone when it is empty
        int Kept;
        QString First;
        QString Last;
    };
    const TCase cases[] = {
        {200, QStringLiteral("L"), 200, QStringLiteral("L1"), QStringLiteral("L200")},
        {201, QStringLiteral("L"), 200, QStringLiteral("L2"), QStringLiteral("L201")},
        {1, QString(), 1, QString(), QString()},
        {201, QString(), 200, QString(), QString()},
    };
    for (const TCase& c : cases)
    {
        TDiagnostic log;
        for (int i = 1; i <= c.Adds; ++i)
            log.Add(c.Text.isEmpty() ? QString() : c.Text + QString::number(i));
        ASSERT_EQ(log.Lines().size(), c.Kept) << c.Adds;
        EXPECT_EQ(log.Lines().first(), c.First) << c.Adds;
        EXPECT_EQ(log.Lines().last(), c.Last) << c.Adds;
    }
    // An empty line counts toward the limit: it pushes the oldest out.
    TDiagnostic log;
    log.SetMaxEntries(2);
    log.Add(QStringLiteral("a"));
    log.Add(QStringLiteral("b"));
    log.Add(QString());
    EXPECT_EQ(log.Lines(), QStringList({QStringLiteral("b"), QString()}));
}

TEST_F(DiagnosticsTest, TheFileIsWrittenIntoItsFolderUnderTheMakerFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GetDiagnostic()->Add("Connection: embedded");
    GetDiagnostic()->Add("Client 12 loaded");
    const QString written = SaveDiagnosticFile(dir.path());
    EXPECT_EQ(written, QDir(dir.path()).filePath("Diagnostics/Diagnostic.txt"));
    QFile file(written);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), "Connection: embedded\nClient 12 loaded\n");

    // A maker folder that cannot hold the folder gives no file.
    QFile blocker(QDir(dir.path()).filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(SaveDiagnosticFile(blocker.fileName()).isEmpty());
}

// The lines name clients: the file is its owner's alone, also when an older
// version left it readable by others.
TEST_F(DiagnosticsTest, TheFileIsReadableByItsOwnerOnly)
{
    const mode_t oldMask = ::umask(022);
    const auto restoreMask = qScopeGuard([oldMask] { ::umask(oldMask); });
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    GetDiagnostic()->Add("Client 12: born 1961-04-02, SSN 123-45-6789");
    constexpr QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QString written = SaveDiagnosticFile(dir.path());
    ASSERT_FALSE(written.isEmpty());
    EXPECT_EQ(QFile::permissions(written) & others, QFile::Permissions());
    EXPECT_TRUE(QFile::permissions(written) & QFile::ReadOwner);
    EXPECT_TRUE(QFile::permissions(written) & QFile::WriteOwner);

    ASSERT_TRUE(
        QFile::setPermissions(written, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_EQ(SaveDiagnosticFile(dir.path()), written);
    EXPECT_EQ(QFile::permissions(written) & others, QFile::Permissions());
}

}  // namespace
