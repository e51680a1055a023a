#pragma once
// Shared parts of the update tests: the registry hives, the local folders
// and the settings container in a temporary folder, the "Updates" settings
// registered, a scripted user, and the installation's update host.
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/tests/MachineSettingsFixture.h"
#include "shell/support/SetupUpdates.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedUi.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class UpdateTest : public MachineSettingsTest
{
protected:
    void SetUp() override
    {
        MachineSettingsTest::SetUp();
        FOldUi = SetUi(&FUi);
        FreeConfig();
        RegisterSettingsClasses({SetupUpdatesRegistration()});
        ASSERT_NE(GetConfig(), nullptr);
        GetConfig()->LoadFromStream(nullptr);
    }

    void TearDown() override
    {
        FreeConfig();
        SetUi(FOldUi);
        MachineSettingsTest::TearDown();
    }

    static TSetupUpdates* Updates() { return GetConfigAs<TSetupUpdates>(QStringLiteral("Updates")); }

    TScriptedUi FUi;
    IUi* FOldUi = nullptr;
};

#include "core/FileUtils.h"
#include "platform/remoting/TlsSettings.h"
#include "shell/support/PELXUpdater.h"
#include "tests/support/TlsTestServer.h"

#include <QCryptographicHash>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QTest>

#include <map>
#include <memory>

// An update host on 127.0.0.1 under "/updates", trusted through the TLS
// seam. Paths not served answer 404.
class UpdateServerTest : public UpdateTest
{
protected:
    void SetUp() override
    {
        UpdateTest::SetUp();
        FServer = std::make_unique<TTlsTestServer>();
        FServer->OnHttpRequest = [this](const THttpTestRequest& aRequest) {
            QMutexLocker lock(&FFilesLock);
            const auto found = FFiles.find(aRequest.Path);
            if (found != FFiles.end())
                return found->second;
            THttpTestResponse missing;
            missing.Status = 404;
            missing.Reason = "Not Found";
            missing.Body = "no such file";
            return missing;
        };
        ASSERT_TRUE(FServer->Start()) << FServer->Error().toStdString();
        FSeam = std::make_unique<TScopedTlsSeam>(QList<QSslCertificate>{FServer->CACertificate()});
    }
    void TearDown() override
    {
        FSeam.reset();
        FServer.reset();
        UpdateTest::TearDown();
    }

    QString BaseURL() const { return FServer->Url("/updates"); }
    static QByteArray ControlFilePath() { return "/updates/" + UpdateControlFileName(GetProgramFileName()).toUtf8(); }

    void Serve(const QByteArray& aPath, const THttpTestResponse& aResponse)
    {
        QMutexLocker lock(&FFilesLock);
        FFiles[aPath] = aResponse;
    }
    void Serve(const QByteArray& aPath, const QByteArray& aBody)
    {
        THttpTestResponse r;
        r.Body = aBody;
        Serve(aPath, r);
    }

    // A description of version aVersion whose installer is aInstaller with
    // the size and hash of aBytes.
    static QByteArray ControlText(const QByteArray& aVersion, const QByteArray& aInstaller, const QByteArray& aBytes,
                                  const QByteArray& aStates = "45000 CA;TX / California and Texas")
    {
        return "[update]\r\nVersion=" + aVersion + "\r\nInstaller=" + aInstaller +
               "\r\nSize=" + QByteArray::number(aBytes.size()) +
               "\r\nSHA256=" + QCryptographicHash::hash(aBytes, QCryptographicHash::Sha256).toHex() +
               "\r\n[states]\r\n" + aStates + "\r\n";
    }

    std::unique_ptr<TTlsTestServer> FServer;
    std::unique_ptr<TScopedTlsSeam> FSeam;
    QMutex FFilesLock;
    std::map<QByteArray, THttpTestResponse> FFiles;
};
