#include "core/RegistryLists.h"
#include "platform/registry/Registry.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ReadRegStringValue, ReadsStringsOtherTypesAndMissingValues)
{
    QTemporaryDir dir;
    SetRegistryFolderOverride(HKEY_CURRENT_USER, dir.path());
    {
        TRegistry reg(KEY_ALL_ACCESS);
        reg.SetRootKey(HKEY_CURRENT_USER);
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("\\Software\\Fenwold, Inc.\\Probe"), true));
        reg.WriteString(QStringLiteral("Text"), QStringLiteral("hello"));
        reg.WriteBinaryData(QStringLiteral("Raw"), QByteArray("AB"));
    }
    const QString key = QStringLiteral("\\Software\\Fenwold, Inc.\\Probe");
    EXPECT_EQ(ReadRegStringValue(HKEY_CURRENT_USER, key, QStringLiteral("Text")), QStringLiteral("hello"));
    EXPECT_EQ(ReadRegStringValue(HKEY_CURRENT_USER, key, QStringLiteral("Raw")), QStringLiteral("AB"));
    EXPECT_EQ(ReadRegStringValue(HKEY_CURRENT_USER, key, QStringLiteral("Missing")), QString());
    EXPECT_EQ(ReadRegStringValue(HKEY_CURRENT_USER, QStringLiteral("\\No\\Such\\Key"), QStringLiteral("Text")), QString());
    SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
}
