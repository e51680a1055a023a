/*
 * Checks the file helpers against real files and folders: sizes and times, searches by mask,
 * temporary names, folder checks, replacing moves and whole-file saves. Each fixture test builds
 * what it needs below its own temporary folder, calls one helper and then reads the disk again, so
 * leftovers count as failures as much as wrong results. The helpers report trouble in different
 * ways, by a return value, a cleared output, an exception or an error text, and the tests fix
 * which one applies.
 */
#include "core/FileUtils.h"

#include "core/types/Exception.h"
#include "tests/support/FileSizeLimit.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The framework makes a new fixture object for each test, so each starts with an empty folder,
// which QTemporaryDir removes again with its contents.
class FileUtilsTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test works with an invalid
    // folder path.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }

    QString Path(const QString& aName) const { return FDir.path() + "/" + aName; }
    // Makes missing parent folders too, so "busy/chk.tmp" needs no MakeFolder first. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    void MakeFile(const QString& aName, const QByteArray& aContent = "x") const
    {
        QDir().mkpath(QFileInfo(Path(aName)).absolutePath());
        QFile f(Path(aName));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(aContent);
    }
    void MakeFolder(const QString& aName) const { ASSERT_TRUE(QDir().mkpath(Path(aName))); }
    // The marker keeps a file that cannot be opened from looking like an empty one.
    QByteArray Content(const QString& aPath) const
    {
        QFile f(aPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden and system entries are included, so a leftover with a leading dot shows up as well.
    // Sorting by name lets callers compare with a fixed list.
    QStringList Names(const QString& aFolder) const
    {
        return QDir(Path(aFolder))
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir FDir;
};

TEST(FileUtilsProgram, ProgramFile)
{
    const QString name = GetProgramFileName();
    EXPECT_TRUE(QFileInfo(name).isAbsolute());
    // Tied to the name of the test executable; renaming that target breaks this line.
    EXPECT_EQ(QFileInfo(name).fileName(), "core_tests");
    EXPECT_GT(GetProgramFileDate(), 0.0);
}

TEST(FileUtilsNames, RemoveTrailingBackslash)
{
    // The character removed here is a forward slash, and only one of them: "/data//" keeps its
    // first. Empty text stays empty.
    const char* cases[][2] = {{"/data/", "/data"}, {"/data", "/data"}, {"/data//", "/data/"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(RemoveTrailingBackslash(c[0]), c[1]) << c[0];
}

TEST_F(FileUtilsTest, SizesAndTimes)
{
    MakeFile("five.txt", "12345");
    EXPECT_EQ(GetFileSizeByName(Path("five.txt")), 5);
    EXPECT_EQ(GetFileSizeByName(Path("missing.txt")), -1);
    EXPECT_EQ(GetFileSizeByName(""), -1);

    // The time is set explicitly, so the check does not depend on when the test runs. The file
    // must be open for setFileTime, and the block closes it before the times are read.
    const QDateTime written(QDate(2023, 4, 5), QTime(6, 7, 8));
    {
        QFile f(Path("five.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(written, QFileDevice::FileModificationTime));
    }
    // Starting at -1 shows that the call fills all three values.
    TDateTime created = -1, modified = -1, accessed = -1;
    GetFileTimes(Path("five.txt"), created, modified, accessed);
    EXPECT_NEAR(modified, QDateTimeToDateTime(written), 1e-6);
    EXPECT_GT(created, 0.0);
    EXPECT_GT(accessed, 0.0);
    EXPECT_NEAR(GetFileWriteTime(Path("five.txt")), QDateTimeToDateTime(written), 1e-6);

    // The variables still hold the times of five.txt, so the zeros prove that a missing file
    // resets them.
    GetFileTimes(Path("missing.txt"), created, modified, accessed);
    EXPECT_EQ(created, 0.0);
    EXPECT_EQ(modified, 0.0);
    EXPECT_EQ(accessed, 0.0);
    EXPECT_EQ(GetFileWriteTime(Path("missing.txt")), 0.0);
}

TEST_F(FileUtilsTest, FindNewestFile)
{
    const QDateTime base(QDate(2024, 1, 1), QTime(12, 0));
    // The minutes follow neither the names nor the order of creation. The newest file is c.txt at
    // 90, but it does not match *.zip, so b.zip at 30 has to win.
    const std::pair<const char*, int> files[] = {{"a.zip", 10}, {"b.zip", 30}, {"c.txt", 90}, {"d.zip", 20}};
    for (const auto& [name, minutes] : files)
    {
        MakeFile(QString("backup/") + name);
        QFile f(Path(QString("backup/") + name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(base.addSecs(60 * minutes), QFileDevice::FileModificationTime));
    }
    QString name;
    EXPECT_NEAR(FindNewestFile(Path("backup/*.zip"), name), QDateTimeToDateTime(base.addSecs(30 * 60)), 1e-6);
    EXPECT_EQ(name, "b.zip");
    // The name still holds "b.zip" from the call before, so an empty one shows that it is cleared
    // when nothing matches.
    EXPECT_EQ(FindNewestFile(Path("backup/*.fbk"), name), 0.0);
    EXPECT_TRUE(name.isEmpty());
    EXPECT_EQ(FindNewestFile(Path("nowhere/*.zip"), name), 0.0);
}

// Adds a small tree with awkward entries: a hidden file and a hidden folder, a folder named like a
// zip file, and a file whose name merely contains ".zip".
class FileListTest : public FileUtilsTest
{
protected:
    void SetUp() override
    {
        FileUtilsTest::SetUp();
        for (const char* f : {"data/b.zip", "data/a.zip", "data/c.txt", "data/.hidden.zip", "data/a.zip.bak"})
            MakeFile(f);
        for (const char* d : {"data/old", "data/new", "data/.git", "data/archive.zip"})
            MakeFolder(d);
        // The closing slash matters: it marks the mask as a folder, and names and wildcards are
        // appended to it directly.
        Data = Path("data/");
    }
    QString Data;
};

TEST_F(FileListTest, FindFilesToList)
{
    struct Case
    {
        QString mask;
        const char* defaultExt;
        // Leaves out only the added sub-folders. A folder whose own name matches the mask, such as
        // archive.zip, is listed even when this is true.
        bool filesOnly;
        // 0 sets no limit. The limit covers matches and added sub-folders together: with 4, three
        // matches leave room for "new" but not for "old".
        int max;
        QStringList expected;
    };
    // Worked examples: "a.zip" is searched as "a.zip*" and so finds a.zip.bak, while "a" is
    // searched as "a*.zip" and finds archive.zip. With "*.txt" the folder archive.zip is not a
    // match, so it comes later among the sub-folders. Hidden entries appear in no result.
    const Case cases[] = {
        // a folder: the default extension, then the sub-folders not yet listed
        {Data, "*.zip", false, 0, {"a.zip", "archive.zip", "b.zip", "new", "old"}},
        {Data, "*.zip", true, 0, {"a.zip", "archive.zip", "b.zip"}},
        {Data, "*.zip", false, 4, {"a.zip", "archive.zip", "b.zip", "new"}},
        {Data, "*.zip", true, 2, {"a.zip", "archive.zip"}},
        // a name with a dot gets "*", one without gets the default extension
        {Data + "a.zip", "*.fdb", true, 0, {"a.zip", "a.zip.bak"}},
        {Data + "a", "*.zip", true, 0, {"a.zip", "archive.zip"}},
        // an explicit wildcard is used as it is
        {Data + "*.txt", "*.zip", false, 0, {"c.txt", "archive.zip", "new", "old"}},
        {Data + "*.none", "*.zip", true, 0, {}},
    };
    for (const Case& c : cases)
    {
        QStringList expected;
        for (const QString& n : c.expected)
            expected << Data + n;
        // The old entry must vanish, also in the last case, where nothing is found.
        QStringList list{"stale"};
        FindFilesToList(c.mask, c.defaultExt, list, c.filesOnly, c.max);
        EXPECT_EQ(list, expected) << c.mask.toStdString() << " " << c.defaultExt << " max " << c.max;
    }
}

TEST_F(FileListTest, DotsInFolderNamesDoNotCountAsExtension)
{
    // If the dot in ".config" counted, the mask would get "*" instead of "*.ini" and two.txt would
    // be listed too.
    MakeFile(".config/pelx/one.ini");
    MakeFile(".config/pelx/two.txt");
    QStringList list;
    FindFilesToList(Path(".config/pelx/"), "*.ini", list, true, 0);
    EXPECT_EQ(list, QStringList{Path(".config/pelx/one.ini")});
}

TEST_F(FileListTest, FindSubFolders)
{
    QStringList list{"stale"};
    FindSubFolders(Data, true, list, 0);
    EXPECT_EQ(list, (QStringList{Data + "archive.zip", Data + "new", Data + "old"}));
    // The text after the last slash acts as the start of a name, so "o" finds only "old".
    FindSubFolders(Data + "o", false, list, 0);
    EXPECT_EQ(list, QStringList{Data + "old"});
    // Only the number is checked here, not which two folders are kept.
    FindSubFolders(Data, false, list, 2);
    EXPECT_EQ(list.size(), 2);
    FindSubFolders(Path("nowhere/"), false, list, 0);
    EXPECT_TRUE(list.isEmpty());
}

TEST_F(FileListTest, DeleteFilesInFolderDeletesOnlyMatchingFiles)
{
    DeleteFilesInFolder(Path("data"), "*.zip");
    // The mask must fit the whole name, so a.zip.bak stays, and archive.zip stays because it is a
    // folder. The hidden zip file is deleted, although FindFilesToList does not show it.
    EXPECT_EQ(Names("data"), (QStringList{".git", "a.zip.bak", "archive.zip", "c.txt", "new", "old"}));
    DeleteFilesInFolder(Path("nowhere"), "*.zip");   // ignored
}

TEST_F(FileUtilsTest, TempFiles)
{
    EXPECT_TRUE(GetTempFolder().endsWith('/'));
    const QString a = CreateTempFileName("pelx");
    // Asked for while the first file has not been removed, so the same prefix must still give
    // another name.
    const QString b = CreateTempFileName("pelx");
    ASSERT_FALSE(a.isEmpty());
    EXPECT_NE(a, b);
    for (const QString& name : {a, b})
    {
        EXPECT_TRUE(QFileInfo(name).fileName().startsWith("pelx"));
        EXPECT_EQ(QFileInfo(name).absolutePath() + "/", GetTempFolder());
        EXPECT_EQ(QFileInfo(name).size(), 0);
        // These files lie in the system's temporary folder, outside FDir, so the test has to
        // remove them itself.
        QFile::remove(name);
    }
}

TEST_F(FileUtilsTest, IsFolderWritableLeavesNothingBehind)
{
    MakeFolder("empty");
    EXPECT_TRUE(IsFolderWritable(Path("empty")));
    EXPECT_TRUE(Names("empty").isEmpty());

    // Both names are taken beforehand: the check may neither overwrite nor delete files that were
    // already there.
    MakeFile("busy/chk.tmp", "keep");
    MakeFile("busy/chk1.tmp", "keep");
    EXPECT_TRUE(IsFolderWritable(Path("busy/")));
    EXPECT_EQ(Names("busy"), (QStringList{"chk.tmp", "chk1.tmp"}));
    EXPECT_EQ(Content(Path("busy/chk.tmp")), "keep");

    EXPECT_FALSE(IsFolderWritable(Path("missing")));
    EXPECT_FALSE(IsFolderWritable(""));
    MakeFile("plain.txt");
    EXPECT_FALSE(IsFolderWritable(Path("plain.txt")));
}

TEST_F(FileUtilsTest, IsFolderWritableFalseForReadOnlyFolder)
{
    // Root ignores the permission bits, so the locked folder would count as writable and the test
    // would fail without cause.
    if (geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the super-user";
    MakeFolder("locked");
    QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_FALSE(IsFolderWritable(Path("locked")));
    QFile::setPermissions(Path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(FileUtilsTest, EnsureFolderOrDefault)
{
    MakeFolder("exists");
    QString folder = Path("exists");
    EnsureFolderOrDefault(folder, Path("default"));
    EXPECT_EQ(folder, Path("exists"));

    // Both levels are missing and get made, so the wish is kept and the default is not used.
    folder = Path("new/deeper");
    EnsureFolderOrDefault(folder, Path("default"));
    EXPECT_EQ(folder, Path("new/deeper"));
    EXPECT_TRUE(QFileInfo(Path("new/deeper")).isDir());

    MakeFile("file");
    folder = Path("file/below");   // cannot be made under a file
    // The path is passed by reference and rewritten to the default, which is then created with its
    // parent folder.
    EnsureFolderOrDefault(folder, Path("default/sub"));
    EXPECT_EQ(folder, Path("default/sub"));
    EXPECT_TRUE(QFileInfo(Path("default/sub")).isDir());
}

TEST_F(FileUtilsTest, MoveFileReplacingInOneFolder)
{
    MakeFile("a/new.ini", "new");
    MakeFile("a/settings.ini", "old");
    EXPECT_TRUE(MoveFileReplacing(Path("a/new.ini"), Path("a/settings.ini")));
    EXPECT_EQ(Content(Path("a/settings.ini")), "new");
    EXPECT_FALSE(QFile::exists(Path("a/new.ini")));
    // The source went with the first move. Within one folder that gives false, whereas between
    // folders a missing source raises EOSError, as MoveFileReplacingErrors shows.
    EXPECT_FALSE(MoveFileReplacing(Path("a/new.ini"), Path("a/settings.ini")));
}

// Between folders the file first moves to the target folder under its own name, here dst/work.tmp,
// and then replaces settings.ini. A stale file under that intermediate name has to go first, and
// neither name may be left over.
TEST_F(FileUtilsTest, MoveFileReplacingBetweenFolders)
{
    MakeFile("src/work.tmp", "new");
    MakeFile("dst/settings.ini", "old");
    MakeFile("dst/work.tmp", "stale");   // the intermediate name is taken
    EXPECT_TRUE(MoveFileReplacing(Path("src/work.tmp"), Path("dst/settings.ini")));
    EXPECT_EQ(Content(Path("dst/settings.ini")), "new");
    EXPECT_EQ(Names("src"), QStringList{});
    EXPECT_EQ(Names("dst"), QStringList{"settings.ini"});
}

// With equal names the intermediate file and the target are the same path, so the move must still
// end with the new content in place.
TEST_F(FileUtilsTest, MoveFileReplacingKeepsFileWithSameNameInOtherFolder)
{
    MakeFile("src/settings.ini", "new");
    MakeFile("dst/settings.ini", "old");
    EXPECT_TRUE(MoveFileReplacing(Path("src/settings.ini"), Path("dst/settings.ini")));
    EXPECT_EQ(Content(Path("dst/settings.ini")), "new");
    EXPECT_FALSE(QFile::exists(Path("src/settings.ini")));
}

TEST_F(FileUtilsTest, MoveFileReplacingErrors)
{
    MakeFolder("dst");
    try
    {
        MoveFileReplacing(Path("src/missing.ini"), Path("dst/settings.ini"));
        // Reached only when no exception was thrown, so a silent return counts as a failure.
        ADD_FAILURE() << "no error for a missing source";
    }
    catch (const EOSError& e)
    {
        // The message names the intermediate path, not settings.ini, because the first rename is
        // the step that fails. Only the beginning is compared, as the system's reason follows it.
        EXPECT_TRUE(e.Message().startsWith("unable to rename " + Path("src/missing.ini") + " to " +
                                           Path("dst/missing.ini") + ", Last error:"))
            << e.Message().toStdString();
    }

    // A folder of the intermediate name cannot be deleted as a file.
    MakeFile("src/work.tmp", "new");
    MakeFile("dst/work.tmp/inside.txt");
    try
    {
        MoveFileReplacing(Path("src/work.tmp"), Path("dst/settings.ini"));
        ADD_FAILURE() << "no error for an undeletable intermediate file";
    }
    catch (const EOSError& e)
    {
        EXPECT_TRUE(e.Message().startsWith("unable to delete " + Path("dst/work.tmp") + ", Last error:"))
            << e.Message().toStdString();
    }
    // Deleting comes before renaming, so the failure leaves the source where it was.
    EXPECT_EQ(Content(Path("src/work.tmp")), "new");
}

TEST_F(FileUtilsTest, SaveBytesToFileReplacesTheFile)
{
    MakeFile("report.pdf", "old report");
    QString error;
    const QByteArray bytes(70000, 'p');   // more than one write buffer
    ASSERT_TRUE(SaveBytesToFile(Path("report.pdf"), bytes, error)) << error.toStdString();
    EXPECT_EQ(Content(Path("report.pdf")), bytes);
    EXPECT_TRUE(error.isEmpty());
    // Lists the whole temporary folder: a helper file left beside the report would show up here.
    EXPECT_EQ(Names(""), QStringList{"report.pdf"});
}

// A disk that fills up during the save: reported with the system's reason,
// the file there before untouched and no cut-short file left behind, for a
// write smaller than Qt's buffer (where the failure used to surface only in
// a flush nobody checked) and for a larger one.
TEST_F(FileUtilsTest, SaveBytesToFileReportsAFullDiskAndKeepsTheOldFile)
{
    for (const int size : {1000, 50000})
    {
        SCOPED_TRACE(size);
        // Written anew in each round, so both sizes start from the same old content.
        MakeFile("report.pdf", "old report");
        QString error;
        // Starts as true, so the false checked below can only come from the call.
        bool saved = true;
        bool limited = false;
        {
            // The limit ends with this block, before any check is reported or another file is
            // written. Whether it took effect is noted inside and asserted outside.
            TFileSizeLimit full(100);
            limited = full.Active();
            saved = SaveBytesToFile(Path("report.pdf"), QByteArray(size, 'p'), error);
        }
        ASSERT_TRUE(limited);
        EXPECT_FALSE(saved);
        // The disk is not really full: a limit on file size makes the write fail, hence this
        // system text rather than one about missing space.
        EXPECT_EQ(error, "File too large");
        EXPECT_EQ(Content(Path("report.pdf")), "old report");
        EXPECT_EQ(Names(""), QStringList{"report.pdf"});
    }
}

TEST_F(FileUtilsTest, SaveBytesToFileReportsAFolderThatCannotTakeTheFile)
{
    // Root may write anywhere, so the folders here cannot be folders at all.
    MakeFile("plain.txt", "not a folder");
    // One path goes through a plain file, the other through a folder that does not exist.
    for (const QString& name : {Path("plain.txt/report.pdf"), Path("missing/report.pdf")})
    {
        SCOPED_TRACE(name.toStdString());
        QString error;
        EXPECT_FALSE(SaveBytesToFile(name, "bytes", error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(name));
    }
    EXPECT_EQ(Content(Path("plain.txt")), "not a folder");
    // Saving does not create the missing folder; otherwise it would be listed here.
    EXPECT_EQ(Names(""), QStringList{"plain.txt"});
}

}   // namespace
