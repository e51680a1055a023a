#pragma once
// Real client databases in temporary folders: one baseline with rows in
// several tables, built once per test run and copied by every test; the
// registry, the program's folders and the protection key redirected into
// the test's own folder.
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "database/FBBackupRestore.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "platform/protect/Protect.h"
#include "platform/registry/Registry.h"
#include "tests/support/BaselineDatabase.h"
#include "tests/support/DatabaseFileStatement.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Records what the engine asks of the windows; the retry dialog answers
// with the queued passwords, then Cancel.
struct TFakeBackupRestoreUi : IBackupRestoreUi
{
    QStringList ShownErrors;
    QStringList RetryMessages;
    QStringList RetryPasswords;

    void ShowError(const QString& aTitle, const QString& aText) override { ShownErrors << aTitle + ": " + aText; }
    bool ShowDataRestoreDlg(TDataRestoreDlgModel& aModel) override
    {
        RetryMessages << aModel.ExceptionMessage;
        if (RetryPasswords.isEmpty())
            return false;
        aModel.Password = RetryPasswords.takeFirst();
        return true;
    }
};

// Writes aData as the whole file aPath, making its folder.
inline void WriteFile(const QString& aPath, const QByteArray& aData)
{
    QDir().mkpath(QFileInfo(aPath).absolutePath());
    QFile f(aPath);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(aData);
}

class DatabaseFilesTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!BaselineDir())
        {
            // No '-' in the folder names: failure texts quoting a path must
            // not meet the "-R" rule by chance.
            BaselineDir() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/pelxbase_XXXXXX"));
            const QString path = BaselineDir()->filePath(QStringLiteral("Baseline.FDB"));
            CopyBaseline(path);
            AddRows(path);
        }
    }

    void SetUp() override
    {
        ASSERT_TRUE(FTemp.isValid());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FTemp.filePath("reg_user"));
        SetRegistryFolderOverride(HKEY_LOCAL_MACHINE, FTemp.filePath("reg_machine"));
        for (int id : {CSIDL_PERSONAL, CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA})
            SetSpecialFolderPathOverride(id, FTemp.filePath(QStringLiteral("folder%1").arg(id)));
        SetProtectKeyFolder(FTemp.filePath("key"));
        SetCommandLineArgs({});
    }

    void TearDown() override
    {
        FreeConfig();
        FreeINIFileConfig();
        TConfig::SetMachineINIFileProvider({});
        SetCommandLineArgs({});
        SetProtectKeyFolder(QString());
        for (int id : {CSIDL_PERSONAL, CSIDL_LOCAL_APPDATA, CSIDL_COMMON_APPDATA})
            SetSpecialFolderPathOverride(id, QString());
        SetRegistryFolderOverride(HKEY_CURRENT_USER, QString());
        SetRegistryFolderOverride(HKEY_LOCAL_MACHINE, QString());
    }

    static std::unique_ptr<QTemporaryDir>& BaselineDir()
    {
        static std::unique_ptr<QTemporaryDir> dir;
        return dir;
    }

    // A copy of the baseline at aName in the test's folder (sub-folders made).
    QString NewDatabase(const QString& aName)
    {
        const QString path = FTemp.filePath(aName);
        QDir().mkpath(QFileInfo(path).absolutePath());
        EXPECT_TRUE(QFile::copy(BaselineDir()->filePath(QStringLiteral("Baseline.FDB")), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    QString Path(const QString& aName) const { return FTemp.filePath(aName); }

    // Agents, clients and their people, with texts to compare.
    static void AddRows(const QString& aDatabase)
    {
        TFBConnection conn(aDatabase);
        conn.Connect();
        TFBTransaction tx(conn);
        for (int i = 1; i <= 3; ++i)
        {
            TFBStatement st(conn, &tx);
            st.SetSQL("INSERT INTO AgentInfo (AGENT_ID, LoginName, LoginPassword) VALUES (:Id, :Name, :Pw)");
            st.ParamByName("Id").SetInt(9000 + i);
            st.ParamByName("Name").SetString(QStringLiteral("agent%1").arg(i));
            st.ParamByName("Pw").SetString(QStringLiteral("hash%1").arg(i));
            st.Execute();
        }
        for (int c = 1; c <= 5; ++c)
        {
            TFBStatement st(conn, &tx);
            st.SetSQL("INSERT INTO ClientInfo (CLIENT_ID, Address) VALUES (:Id, :Address)");
            st.ParamByName("Id").SetInt(9100 + c);
            st.ParamByName("Address").SetString(QStringLiteral("%1 Main Street").arg(c));
            st.Execute();
            for (int p = 0; p < 2; ++p)
            {
                TFBStatement ps(conn, &tx);
                ps.SetSQL("INSERT INTO PersonInfo (PERSON_ID, Client_Id, Person_Type_Id, SALUTATION) "
                          "VALUES (:Id, :Client, :Type, :Salutation)");
                ps.ParamByName("Id").SetInt(9200 + c * 2 + p);
                ps.ParamByName("Client").SetInt(9100 + c);
                ps.ParamByName("Type").SetInt(p);
                ps.ParamByName("Salutation").SetString(QStringLiteral("Person %1-%2").arg(c).arg(p));
                ps.Execute();
            }
        }
        tx.Commit();
        conn.Disconnect();
    }

    // Every row of the tables the tests touch, as text.
    static QStringList Snapshot(const QString& aDatabase)
    {
        TFBConnection conn(aDatabase);
        conn.Connect();
        QStringList rows;
        const char* queries[] = {
            "SELECT AGENT_ID, LoginName || '/' || LoginPassword FROM AgentInfo ORDER BY 1",
            "SELECT CLIENT_ID, Address FROM ClientInfo ORDER BY 1",
            "SELECT PERSON_ID, Client_Id || '/' || SALUTATION FROM PersonInfo ORDER BY 1",
            "SELECT Version_ID, Description FROM VersionInfo ORDER BY 1",
        };
        for (const char* sql : queries)
        {
            TFBTransaction tx(conn);
            TFBStatement st(conn, &tx);
            st.SetSQL(QString::fromLatin1(sql));
            st.Open();
            const QString table = QString::fromLatin1(sql).section(QLatin1Char(' '), -4, -4);
            while (!st.Eof())
            {
                rows << table + ':' + st.Field(0).AsString() + ':' + st.Field(1).AsString();
                st.Next();
            }
        }
        conn.Disconnect();
        return rows;
    }

    static QByteArray FileHash(const QString& aPath)
    {
        QFile f(aPath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&f);
        return hash.result();
    }

    // Files of a folder (names only, sorted).
    static QStringList FilesIn(const QString& aFolder)
    {
        return QDir(aFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    QTemporaryDir FTemp{QDir::tempPath() + QStringLiteral("/pelxbr_XXXXXX")};
};
