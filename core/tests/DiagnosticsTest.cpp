#include "core/Diagnostics.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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

}  // namespace
