#pragma once
// Shared parts of the backup and restore window tests: a copy of the
// baseline client database as the local connection's database, the
// documents folder (and with it the backup folder) in the test's own
// temporary folder, and helpers for the engine's archives and for message
// boxes that appear while a window works.
#include "ScriptedUi.h"
#include "ShellFormsTestSupport.h"

#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "database/FBBackupRestore.h"
#include "platform/fb/FBConnection.h"
#include "platform/fb/FBStatement.h"
#include "platform/fb/FBTransaction.h"
#include "tests/support/BaselineDatabase.h"
#include "tests/support/DatabaseFileStatement.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QMessageBox>
#include <QTimer>

class BackupWindowTest : public ShellFormsTest
{
protected:
    void SetUp() override
    {
        ShellFormsTest::SetUp();
        ASSERT_TRUE(FWork.isValid());
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, FWork.filePath("docs"));
        FDatabase = Folder("data") + "PELXClientData.FDB";
        CopyBaseline(FDatabase);
        TINIFileConfig* machine = GetINIFileConfig();
        machine->ConnSettings().DBLocal().SetClientDB(FDatabase);
        machine->BackupFiles().clear();
        machine->SetShowAutoBackedupMsg(false);
    }
    void TearDown() override
    {
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, QString());
        ShellFormsTest::TearDown();
    }

    // A folder below the test's work folder (made with its parents), with
    // a trailing '/'.
    QString Folder(const QString& aRelative)
    {
        const QString path = FWork.filePath(aRelative);
        QDir().mkpath(path);
        return path + "/";
    }

    // Backs aDatabase up with the engine into aArchive (written as number
    // 1: the name returned).
    static QString EngineBackup(const QString& aDatabase, const QString& aArchive, const QString& aPassword = {},
                                bool aCompress = true)
    {
        TFBBackupData backup;
        backup.SetDBUserName("SYSDBA");
        backup.SetEncrypt(!aPassword.isEmpty());
        backup.SetPassword(aPassword);
        backup.SetCompressBackup(aCompress);
        QString msg;
        backup.BackupData(aDatabase, aArchive, {}, msg);
        EXPECT_EQ(msg, QString());
        EXPECT_EQ(backup.Errors(), QStringList());
        return backup.DestFileName();
    }

    static int Count(const QString& aDatabase, const QString& aSQL)
    {
        TFBConnection conn(aDatabase);
        conn.Connect();
        TFBStatement q(conn, nullptr, aSQL);
        q.Open();
        const int n = q.Eof() ? -1 : q.Field(0).AsVariant().toInt();
        return n;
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

    // Every message box that shows while the object lives is recorded
    // ("title|text") and answered with OK, its check box ticked when
    // FTickCheckBox.
    class TMessageBoxAnswerer
    {
    public:
        explicit TMessageBoxAnswerer(bool aTickCheckBox = false)
        {
            FTimer.setInterval(10);
            QObject::connect(&FTimer, &QTimer::timeout, [this, aTickCheckBox] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
                    {
                        Shown << box->windowTitle() + "|" + box->text();
                        if (aTickCheckBox && box->checkBox())
                            box->checkBox()->setChecked(true);
                        box->accept();
                    }
            });
            FTimer.start();
        }
        QStringList Shown;

    private:
        QTimer FTimer;
    };

    // No '-' in the path: the engine treats failure texts holding "-R" as
    // its own kind of failure.
    QTemporaryDir FWork{QDir::tempPath() + "/pelxbw_XXXXXX"};
    QString FDatabase;
};
