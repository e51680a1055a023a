// The test program's environment: a private registry folder and the one
// baseline database at the latest schema.
#include "DBTestSupport.h"

#include "database/ClientDatabaseCreate.h"
#include "platform/registry/Registry.h"

#include <QFile>

namespace {
class TDBTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FDir.filePath("registry"));
        Path() = FDir.filePath("baseline.fdb");
        CreateClientDatabase(Path());
    }
    void TearDown() override { SetRegistryFolderOverride(HKEY_CURRENT_USER, QString()); }

    static QString& Path()
    {
        static QString path;
        return path;
    }

private:
    QTemporaryDir FDir;
};

[[maybe_unused]] ::testing::Environment* const Env = ::testing::AddGlobalTestEnvironment(new TDBTestEnvironment);
}

QString BaselineDatabasePath()
{
    return TDBTestEnvironment::Path();
}

void CopyBaseline(const QString& aPath)
{
    ASSERT_FALSE(BaselineDatabasePath().isEmpty());
    ASSERT_TRUE(QFile::copy(BaselineDatabasePath(), aPath));
    QFile::setPermissions(aPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
