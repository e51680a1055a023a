#pragma once
// A fixture for the machine and connection settings: both registry hives,
// the program's folders and the protection key in a temporary folder, an
// empty command line, and the messages shown collected.
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "core/UiMessages.h"
#include "platform/protect/Protect.h"
#include "platform/registry/Registry.h"
#include "platform/trace/Trace.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

class MachineSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        FUserDir = FTemp.filePath("user");
        FMachineDir = FTemp.filePath("machine");
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FUserDir);
        SetRegistryFolderOverride(HKEY_LOCAL_MACHINE, FMachineDir);
        SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, FTemp.filePath("common"));
        SetSpecialFolderPathOverride(CSIDL_LOCAL_APPDATA, FTemp.filePath("local"));
        SetProtectKeyFolder(FTemp.filePath("key"));
        SetCommandLineArgs({});
        TracingOn = false;
        FOldHandler = SetShowMessageHandler([this](const QString& aText) { FMessages << aText; });
    }

    void TearDown() override
    {
        FreeINIFileConfig();
        TConfig::SetMachineINIFileProvider({});
        SetShowMessageHandler(FOldHandler);
        SetCommandLineArgs({});
        SetProtectKeyFolder(QString());
        SetSpecialFolderPathOverride(CSIDL_COMMON_APPDATA, QString());
        SetSpecialFolderPathOverride(CSIDL_LOCAL_APPDATA, QString());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
        SetRegistryFolderOverride(HKEY_LOCAL_MACHINE, QString());
    }

    // Writes into the local machine's hive (read only for the program) by
    // pointing the user's hive at its folder for a moment.
    void WithMachineHive(const std::function<void()>& aWrite)
    {
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FMachineDir);
        aWrite();
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FUserDir);
    }

    void SetInstallationValue(const QString& aName, const QString& aValue)
    {
        WithMachineHive([&] {
            TRegistryIniFile reg{QLatin1String(InstallationRegistryKey)};
            reg.WriteString(QString(), aName, aValue);
        });
    }

    // Replaces the user's hive file by aText (hand-edited registries).
    void WriteUserHiveText(const QByteArray& aText)
    {
        QFile f(RegistryFileName(HKEY_CURRENT_USER));
        ASSERT_TRUE(QDir().mkpath(FUserDir));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(aText);
    }

    QByteArray UserHiveText() const
    {
        QFile f(RegistryFileName(HKEY_CURRENT_USER));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QString DatabaseKey() { return QLatin1String(MakerRegistryKey) + "\\Database"; }

    QTemporaryDir FTemp;
    QString FUserDir;
    QString FMachineDir;
    QStringList FMessages;
    TShowMessageHandler FOldHandler;
};
