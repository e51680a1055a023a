#include "database/FBConnLibConfig.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {
const char* const Key = "\\Software\\Fenwold, Inc.\\Database";

class FBConnLibConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TRegistry reg;
        reg.DeleteKey(Key);
    }
    void TearDown() override { SetUp(); }

    static void WriteValue(const char* aName, int aValue)
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(Key, true));
        reg.WriteInteger(aName, aValue);
    }
};
}

TEST_F(FBConnLibConfigTest, WithoutTheKeyBothKindsAreFirebird3AndNothingIsCreated)
{
    TFBConnLibConfig cfg;
    EXPECT_EQ(cfg.ClientDBLibFileType(), flft12);
    EXPECT_EQ(cfg.SupportDBLibFileType(), flft12);
    EXPECT_TRUE(cfg.AllowSave());
    TRegistry reg(KEY_READ);
    EXPECT_FALSE(reg.KeyExists(Key));
}

TEST_F(FBConnLibConfigTest, StoredKindsAreTakenOnlyWhenTheyAreZeroOrOne)
{
    struct Case { int Client; int Support; TFBLibFileType WantClient; TFBLibFileType WantSupport; };
    for (const Case& c : {Case{0, 0, flft10, flft10}, Case{1, 0, flft12, flft10}, Case{7, -1, flft12, flft12},
                          Case{-1, 1, flft12, flft12}})
    {
        WriteValue("ClientDBLibType", c.Client);
        WriteValue("SupportDBLibType", c.Support);
        TFBConnLibConfig cfg;
        EXPECT_EQ(cfg.ClientDBLibFileType(), c.WantClient) << c.Client;
        EXPECT_EQ(cfg.SupportDBLibFileType(), c.WantSupport) << c.Support;
    }
}

TEST_F(FBConnLibConfigTest, SwitchingStoresOnlyTheNonDefaultKind)
{
    TFBConnLibConfig cfg;
    cfg.SwitchClientDBLibFileType();
    EXPECT_EQ(cfg.ClientDBLibFileType(), flft10);
    {
        TRegistry reg(KEY_READ);
        ASSERT_TRUE(reg.OpenKeyReadOnly(Key));
        EXPECT_EQ(reg.ReadInteger("ClientDBLibType"), 0);
        EXPECT_FALSE(reg.ValueExists("SupportDBLibType"));
    }
    EXPECT_EQ(TFBConnLibConfig().ClientDBLibFileType(), flft10);   // a new run sees it

    cfg.SwitchClientDBLibFileType();
    EXPECT_EQ(cfg.ClientDBLibFileType(), flft12);
    TRegistry reg(KEY_READ);
    ASSERT_TRUE(reg.OpenKeyReadOnly(Key));
    EXPECT_FALSE(reg.ValueExists("ClientDBLibType"));
}

TEST_F(FBConnLibConfigTest, NothingIsStoredWhileSavingIsOff)
{
    TFBConnLibConfig cfg;
    cfg.SetAllowSave(false);
    cfg.SetClientDBLibFileType(flft10);
    EXPECT_EQ(cfg.ClientDBLibFileType(), flft10);
    TRegistry reg(KEY_READ);
    EXPECT_FALSE(reg.KeyExists(Key));
}

TEST(FBConnLibConfig, FileNamesAndODSVersions)
{
    EXPECT_EQ(TFBConnLibConfig::LibFileName(flft10), "FB 1.56/gds32.dll");
    EXPECT_EQ(TFBConnLibConfig::LibFileName(flft12), "FB 3/fbclient.dll");
    TFBConnLibConfig cfg;
    EXPECT_TRUE(cfg.ClientDBLibFileName().endsWith("/FB 3/fbclient.dll"));
    EXPECT_TRUE(cfg.ClientDBLibFileName().startsWith(QCoreApplication::applicationDirPath()));
    EXPECT_EQ(cfg.SupportDLibBFileName(), cfg.ClientDBLibFileName());
    EXPECT_EQ(TFBConnLibConfig::LatestODSVersion(), "12.0");
    for (const char* v : {"12.0", "10.1"})
        EXPECT_TRUE(TFBConnLibConfig::ValidODSVersion(v)) << v;
    for (const char* v : {"11.2", "12", "", "10.10", "12.0 "})
        EXPECT_FALSE(TFBConnLibConfig::ValidODSVersion(v)) << v;
}

TEST(FBConnLibConfig, OnlyTheFirebird3ClientIsAvailableHere)
{
    EXPECT_TRUE(TFBConnLibConfig::LibFileTypeAvailable(flft12));
    EXPECT_FALSE(TFBConnLibConfig::LibFileTypeAvailable(flft10));
    EXPECT_TRUE(TFBConnLibConfig::OldLibNotAvailableMessage().contains("not available"));
}
