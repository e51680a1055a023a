#include "core/SystemFolders.h"

#include "core/types/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class SystemFoldersTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    void TearDown() override
    {
        for (int id : {CSIDL_PERSONAL, CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA, CSIDL_COMMON_DOCUMENTS})
            SetSpecialFolderPathOverride(id, QString());
    }
    QTemporaryDir FDir;
};

TEST_F(SystemFoldersTest, FoldersAreComposedOnTheSystemFolders)
{
    const QString root = FDir.path();
    SetSpecialFolderPathOverride(CSIDL_PERSONAL, root + "/docs");
    SetSpecialFolderPathOverride(CSIDL_LOCAL_APPDATA, root + "/local/");
    SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, root + "/ProgramData");
    SetSpecialFolderPathOverride(CSIDL_COMMON_DOCUMENTS, root + "/Public");
    struct Case { QString actual; QString expected; };
    const Case cases[] = {
        {GetCommonAppDataMakerFolder(), root + "/ProgramData/Fenwold/"},
        {GetDataFolder(), root + "/ProgramData/Fenwold/Data/"},
        {GetDocumentsMakerFolder(), root + "/docs/Fenwold/"},
        {GetDocumentsMakerFolder2(), root + "/docs/Fenwold/"},
        {GetBackupFolder(), root + "/docs/Fenwold/Backup/"},
        {GetLocalAppDataMakerFolder(), root + "/local/Fenwold/"},
        {GetCommonDocumentsFolder(), root + "/Public/Zelvora Solutions/Documents/"},
        {GetSampleImportDataFolder(), root + "/Public/Zelvora Solutions/Sample Import Data/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
    // Only composed, nothing created.
    EXPECT_TRUE(QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(SystemFoldersTest, SystemFolderMapping)
{
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_PERSONAL),
              QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    const QString own = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_LOCAL_APPDATA), own);
    if (QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation).size() > 1)
    {
        EXPECT_NE(GetSpecialFolderPath(CSIDL_COMMON_APPDATA), own);
    }
    EXPECT_EQ(GetSpecialFolderPath(CSIDL_COMMON_DOCUMENTS), GetSpecialFolderPath(CSIDL_COMMON_APPDATA));
    EXPECT_EQ(GetSpecialFolderPath(12345), QDir::homePath());
    EXPECT_EQ(GetDataFolder(), GetSpecialFolderPath(CSIDL_COMMON_APPDATA) + "/Fenwold/Data/");
}

TEST_F(SystemFoldersTest, ScriptErrorsFolderIsCreated)
{
    SetSpecialFolderPathOverride(CSIDL_PERSONAL, FDir.path() + "/Documents");
    const QString expected = FDir.path() + "/Documents/Fenwold/Script Errors/";
    EXPECT_FALSE(QFileInfo::exists(expected));
    EXPECT_EQ(GetScriptErrorsFolder(), expected);
    EXPECT_TRUE(QFileInfo(expected).isDir());
}

class CurrentFolder
{
public:
    explicit CurrentFolder(const QString& aPath) : FOld(QDir::currentPath()) { QDir::setCurrent(aPath); }
    ~CurrentFolder() { QDir::setCurrent(FOld); }
private:
    QString FOld;
};

TEST_F(SystemFoldersTest, ResolveShellPathUsesTheCurrentFolder)
{
    QDir(FDir.path()).mkpath("tools");
    QFile f(FDir.path() + "/tools/calc.sh");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    CurrentFolder cwd(FDir.path() + "/tools");
    const QString base = QDir::currentPath();   // as the system spells it
    EXPECT_EQ(ResolveShellPath("calc.sh"), base + "/calc.sh");
    EXPECT_EQ(ResolveShellPath("../tools/./calc.sh"), base + "/calc.sh");
    EXPECT_EQ(ResolveShellPath(FDir.path() + "/tools/calc.sh"), FDir.path() + "/tools/calc.sh");
}

TEST_F(SystemFoldersTest, ResolveShellPathRaisesForMissingPath)
{
    EXPECT_THROW(ResolveShellPath(FDir.path() + "/missing.sh"), EOSError);
    EXPECT_THROW(ResolveShellPath(""), EOSError);
    try
    {
        ResolveShellPath(FDir.path() + "/missing.sh");
    }
    catch (const EOSError& e)
    {
        EXPECT_TRUE(e.Message().contains("missing.sh"));
    }
}

TEST_F(SystemFoldersTest, ShowFileInExplorerRefusesMissingFile)
{
    EXPECT_FALSE(ShowFileInExplorer(FDir.path() + "/no such file.pdf"));
    EXPECT_FALSE(ShowFileInExplorer(""));
}

TEST_F(SystemFoldersTest, ShellOpenUrls)
{
    EXPECT_EQ(ShellOpenUrl("https://example.com/help?x=1"), QUrl("https://example.com/help?x=1"));
    EXPECT_EQ(ShellOpenUrl("mailto:help@example.com"), QUrl("mailto:help@example.com"));
    EXPECT_EQ(ShellOpenUrl("/tmp/a b.pdf").toLocalFile(), "/tmp/a b.pdf");
    CurrentFolder cwd(FDir.path());
    EXPECT_EQ(ShellOpenUrl("reports/r.pdf").toLocalFile(), QDir::currentPath() + "/reports/r.pdf");
}

} // namespace
