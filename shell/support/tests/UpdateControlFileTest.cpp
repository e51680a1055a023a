// The update description, the version test and the state filter.
#include "shell/support/PELXUpdater.h"

#include <gtest/gtest.h>

namespace {

const QByteArray Sha = QByteArray(64, 'a');

QByteArray Description(const QByteArray& aUpdate, const QByteArray& aStates = QByteArray())
{
    return "[update]\n" + aUpdate + (aStates.isEmpty() ? QByteArray() : "\n[states]\n" + aStates);
}

QByteArray FullUpdate()
{
    return "Version=24.2.0.31\nInstaller=PELX-setup.run\nSize=1234\nSHA256=" + Sha + "\n";
}

}   // namespace

TEST(UpdateControlFileTest, ReadsTheFourValuesAndTheStateLines)
{
    TUpdateControlFile f;
    QString error;
    const QByteArray text = "\xEF\xBB\xBF; comment\r\n[Update]\r\nversion = 24.2.0.31\r\nINSTALLER=PELX-setup.run\r\n"
                            "Size=1234\r\nsha256=" +
                            Sha.toUpper() +
                            "\r\nOther=ignored\r\n\r\n[states]\r\n45000 CA;TX / tables\r\n  45100 ALL\r\n";
    ASSERT_TRUE(TUpdateControlFile::Parse(text, f, error)) << error.toStdString();
    EXPECT_EQ(f.Version, "24.2.0.31");
    EXPECT_EQ(f.Installer, "PELX-setup.run");
    EXPECT_EQ(f.Size, 1234);
    EXPECT_EQ(f.SHA256, QByteArray::fromHex(Sha));
    EXPECT_EQ(f.SHA256.size(), 32);
    EXPECT_EQ(f.StateLines, (QStringList{"45000 CA;TX / tables", "45100 ALL"}));
}

TEST(UpdateControlFileTest, RefusesBrokenDescriptionsWithAMessage)
{
    struct Case
    {
        const char* Name;
        QByteArray Text;
        const char* MessagePart;
    };
    const Case cases[] = {
        {"empty", "", "lacks Version, Installer, Size, SHA256"},
        {"text before a section", "Version=1\n" + Description(FullUpdate()), "before any section"},
        {"unclosed heading", "[update\n" + FullUpdate(), "no section heading"},
        {"line without =", Description(FullUpdate() + "garbage\n"), "no \"key=value\""},
        {"no version", Description("Installer=a.run\nSize=1\nSHA256=" + Sha), "lacks Version"},
        {"version text", Description("Version=abc\nInstaller=a.run\nSize=1\nSHA256=" + Sha), "not a version"},
        {"five parts", Description("Version=1.2.3.4.5\nInstaller=a.run\nSize=1\nSHA256=" + Sha), "not a version"},
        {"installer in a folder", Description("Version=1\nInstaller=../a.run\nSize=1\nSHA256=" + Sha),
         "not a plain file name"},
        {"installer path", Description("Version=1\nInstaller=/tmp/a.run\nSize=1\nSHA256=" + Sha),
         "not a plain file name"},
        {"hidden installer", Description("Version=1\nInstaller=.a.run\nSize=1\nSHA256=" + Sha),
         "not a plain file name"},
        {"size zero", Description("Version=1\nInstaller=a.run\nSize=0\nSHA256=" + Sha), "not a number of bytes"},
        {"size text", Description("Version=1\nInstaller=a.run\nSize=big\nSHA256=" + Sha), "not a number of bytes"},
        {"short hash", Description("Version=1\nInstaller=a.run\nSize=1\nSHA256=abcd"), "64 hexadecimal"},
        {"hash not hex", Description("Version=1\nInstaller=a.run\nSize=1\nSHA256=" + QByteArray(64, 'g')),
         "64 hexadecimal"},
        {"too large", Description(FullUpdate(), QByteArray(70000, 'x')), "larger than 65536 bytes"},
    };
    for (const Case& c : cases)
    {
        TUpdateControlFile f;
        QString error;
        EXPECT_FALSE(TUpdateControlFile::Parse(c.Text, f, error)) << c.Name;
        EXPECT_TRUE(error.contains(QLatin1String(c.MessagePart))) << c.Name << ": " << error.toStdString();
    }
}

TEST(UpdateControlFileTest, RandomBytesNeverCrashTheReader)
{
    // Every prefix of a good description, and bytes that are no UTF-8.
    const QByteArray good = Description(FullUpdate(), "45000 CA;TX / x\n");
    for (int i = 0; i <= good.size(); ++i)
    {
        TUpdateControlFile f;
        QString error;
        TUpdateControlFile::Parse(good.left(i), f, error);
    }
    TUpdateControlFile f;
    QString error;
    EXPECT_FALSE(TUpdateControlFile::Parse(QByteArray("\xff\xfe\x00[update]\x80\x81", 10), f, error));
}

TEST(UpdateControlFileTest, ControlFileIsNamedAfterTheProgram)
{
    EXPECT_EQ(UpdateControlFileName("/opt/pelx/PELX"), "PELX.INF");
    EXPECT_EQ(UpdateControlFileName("/opt/pelx/PELX.bin"), "PELX.INF");
    EXPECT_EQ(UpdateControlFileName("/opt/p.x/PELX"), "PELX.INF");
    EXPECT_EQ(UpdateFileURL("https://h.test/u/", "PELX.INF"), "https://h.test/u/PELX.INF");
    EXPECT_EQ(UpdateFileURL("https://h.test/u", "PELX.INF"), "https://h.test/u/PELX.INF");
}

TEST(UpdateControlFileTest, VersionsCompareAsNumbersPartByPart)
{
    struct Case
    {
        const char* Left;
        const char* Right;
        int Sign;
    };
    const Case cases[] = {
        {"24.2.0.31", "24.2.0.31", 0},
        {"24.10", "24.9.9.9", 1},
        {"24.2", "24.2.0.0", 0},
        {"24.2.0.1", "24.2", 1},
        {"1.0", "2", -1},
        {"24.1.0.12TZN", "24.1.0.12", 0},
        {"", "0.0.0.0", 0},
        {"3", "", 1},
    };
    for (const Case& c : cases)
    {
        const int result = CompareVersions(c.Left, c.Right);
        EXPECT_EQ((result > 0) - (result < 0), c.Sign) << c.Left << " vs " << c.Right;
    }
}

TEST(UpdateControlFileTest, StateLinesOfferTheUpdateAsTheTableSays)
{
    struct Case
    {
        const char* Name;
        QStringList Lines;
        QStringList States;
        int ProgramDay;
        bool Offered;
    };
    const QStringList caTx{"45000 CA;TX / tables of California and Texas"};
    const Case cases[] = {
        {"Texas, program older", caTx, {"TX"}, 44999, true},
        {"Texas, program of that day", caTx, {"TX"}, 45000, false},
        {"Texas, program newer", caTx, {"TX"}, 45001, false},
        {"not among the states", caTx, {"NY", "FL"}, 44000, false},
        {"no states chosen", caTx, {}, 44000, false},
        {"ALL", {"45000 ALL"}, {}, 44000, true},
        {"all in lower case", {"45000 all / everyone"}, {"NY"}, 44000, true},
        {"state in lower case", {"45000 ca;tx"}, {"TX"}, 44000, true},
        {"blanks around the parts", {"45000 CA ; TX /x"}, {"TX"}, 44000, true},
        {"comment names the state only", {"45000 CA / TX"}, {"TX"}, 44000, false},
        {"second line qualifies", {"44000 TX", "45000 CA;TX"}, {"TX"}, 44500, true},
        {"no day number", {"soon TX"}, {"TX"}, 0, false},
        {"number alone", {"45000"}, {"TX"}, 0, false},
        {"empty piece never matches", {"45000 CA;;TX"}, {"", "NY"}, 0, false},
        {"no lines", {}, {"TX"}, 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StatesAllowUpdate(c.Lines, c.States, c.ProgramDay), c.Offered) << c.Name;
}

TEST(UpdateControlFileTest, ProgressShowsOnlyForDownloadsAboveTenThousandBytes)
{
    EXPECT_EQ(DownloadProgressPercent(4000, 8000), 0);
    EXPECT_EQ(DownloadProgressPercent(8000, 8000), 0);
    EXPECT_EQ(DownloadProgressPercent(10000, 10000), 0);
    EXPECT_EQ(DownloadProgressPercent(5001, 10001), 50);
    EXPECT_EQ(DownloadProgressPercent(20000, 20000), 100);
    EXPECT_EQ(DownloadProgressPercent(30000, 20000), 100);
    EXPECT_EQ(DownloadProgressPercent(-5, 20000), 0);
}

TEST(UpdateControlFileTest, DownloadedInstallerGetsItsTemporaryName)
{
    EXPECT_EQ(InstallerTempName("/u/Setup.run"), "/u/Setup.run_Temp.run");
    EXPECT_EQ(InstallerTempName("/u/PELXSetup.EXE"), "/u/PELXSetup.EXE_Temp.EXE");
    EXPECT_EQ(InstallerTempName("/u/setup"), "/u/setup_Temp");
}
