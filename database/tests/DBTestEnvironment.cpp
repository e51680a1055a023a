// The environment of the programs that test on real client databases: a
// private registry folder for the whole run. The baseline database itself
// is built once per build (tests/support/BaselineDatabase.h).
#include "DBTestSupport.h"

#include "platform/registry/Registry.h"

namespace {
class TDBTestEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FDir.filePath("registry"));
    }
    void TearDown() override { SetRegistryFolderOverride(HKEY_CURRENT_USER, QString()); }

private:
    QTemporaryDir FDir;
};

[[maybe_unused]] ::testing::Environment* const Env = ::testing::AddGlobalTestEnvironment(new TDBTestEnvironment);
}
