// The embedded engine's lock and temporary folders: decided per user under
// the runtime folder, made private, left alone when the environment names
// them; and the engine really keeps its lock files there.
#include "platform/fb/FBEngineFolders.h"

#include "FBTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t Mode(const QString& aPath)
{
    struct stat st;
    return ::stat(QFile::encodeName(aPath).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

}   // namespace

TEST(FBEngineFolders, AreMadePrivateUnderTheRuntimeFolderUnlessTheEnvironmentNamesThem)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    const QString own = runtime.path() + "/Fenwold/Firebird";
    struct TCase
    {
        const char* LockEnv;
        const char* TempEnv;
        QString Lock;
        QString Temp;
    };
    for (const TCase& c :
         {TCase{"", "", own + "/lock", own + "/tmp"}, TCase{"/srv/fb-lock", "", "/srv/fb-lock", own + "/tmp"},
          TCase{"", "/srv/fb-tmp", own + "/lock", "/srv/fb-tmp"},
          TCase{"/srv/fb-lock", "/srv/fb-tmp", "/srv/fb-lock", "/srv/fb-tmp"}})
    {
        QDir(runtime.path() + "/Fenwold").removeRecursively();
        const TFBEngineFolders f = DecideEngineFolders(runtime.path(), c.LockEnv, c.TempEnv);
        EXPECT_EQ(f.Error, "") << c.LockEnv << "|" << c.TempEnv;
        EXPECT_EQ(f.Lock, c.Lock);
        EXPECT_EQ(f.Temp, c.Temp);
        // Only what the program chose is made, each level for this user alone.
        for (const QString& made : {f.Lock, f.Temp})
            if (made.startsWith(own))
            {
                EXPECT_TRUE(QFileInfo(made).isDir()) << made.toStdString();
                EXPECT_EQ(Mode(made), 0700u) << made.toStdString();
                EXPECT_EQ(Mode(runtime.path() + "/Fenwold"), 0700u);
            }
        EXPECT_FALSE(QFileInfo::exists("/srv/fb-lock"));
    }
    // A second start finds its folders there.
    EXPECT_EQ(DecideEngineFolders(runtime.path(), "", "").Error, "");
}

TEST(FBEngineFolders, AFolderThatCannotBeUsedIsNamedInTheError)
{
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    // No runtime folder at all.
    EXPECT_TRUE(DecideEngineFolders("", "", "").Error.contains("XDG_RUNTIME_DIR"));
    EXPECT_TRUE(DecideEngineFolders(runtime.path() + "/gone", "", "").Error.contains("XDG_RUNTIME_DIR"));
    // A file where the program's folder should be.
    QFile blocker(runtime.path() + "/Fenwold");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const TFBEngineFolders f = DecideEngineFolders(runtime.path(), "", "");
    EXPECT_TRUE(f.Error.contains(runtime.path() + "/Fenwold")) << f.Error.toStdString();
    // A folder of another user (only root can make one for the test).
    if (::geteuid() == 0)
    {
        QFile::remove(runtime.path() + "/Fenwold");
        ASSERT_TRUE(QDir().mkpath(runtime.path() + "/Fenwold/Firebird/lock"));
        ASSERT_EQ(::chown(QFile::encodeName(runtime.path() + "/Fenwold/Firebird/lock").constData(), 65534, 65534), 0);
        const TFBEngineFolders other = DecideEngineFolders(runtime.path(), "", "");
        EXPECT_EQ(other.Error,
                  QString("The folder %1 belongs to another user.").arg(runtime.path() + "/Fenwold/Firebird/lock"));
    }
}

TEST_F(FBDatabaseTest, TheEngineKeepsItsLockFilesInTheProgramsLockFolder)
{
    // The fixture attached a database already, so the folders are decided.
    const TFBEngineFolders& f = PrepareEngineFolders();
    ASSERT_EQ(f.Error, "");
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_LOCK"), f.Lock);
    EXPECT_EQ(qEnvironmentVariable("FIREBIRD_TMP"), f.Temp);
    EXPECT_FALSE(QDir(f.Lock).entryList({"fb_lock_*"}, QDir::Files).isEmpty())
        << QDir(f.Lock).entryList(QDir::Files).join(", ").toStdString();
}

TEST_F(FBDatabaseTest, EveryAttachRunsTheAttachedHook)
{
    static int calls = 0;
    calls = 0;
    SetEngineAttachedHook([] { ++calls; });
    FConn.Disconnect();
    FConn.Connect();
    TFBConnection second(FPath);
    second.Connect();
    SetEngineAttachedHook(nullptr);
    FConn.Disconnect();
    FConn.Connect();
    EXPECT_EQ(calls, 2);
}
