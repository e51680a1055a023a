// The manual backup and restore of the real main window, started from the
// backstage page "Other": the question asked only while calculators are
// open, the backup and restore windows shown over the main window, and the
// connection made again afterwards (the backup with the same client, the
// restore with the restored database's start client).
#include "MasterClientsTestFixture.h"

#include "core/INIFileConfig.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/TabbedMDI.h"
#include "shell/forms/BackupData.h"
#include "shell/forms/OtherBackStageView.h"
#include "shell/forms/RestoreData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

const QString BackupQuestion = QStringLiteral("Confirm|Before backing up data, all PELX calculators must be closed and "
                                              "data must be saved. Do you wish to continue?");

class MasterBackupWindowTest : public MasterClientsWindowFixture
{
protected:
    // The "Other" page opened as the agent opens it ("File", then the
    // page); its button aButton ("btnDBBackup", "btnDBRestore").
    static QPushButton* OtherPageButton(TfrmMaster* aWindow, const char* aButton)
    {
        QTest::mouseClick(aWindow->Ribbon()->ApplicationButton(), Qt::LeftButton);
        aWindow->FileMenu()->SetActiveTab(aWindow->BackstagePage(QStringLiteral("rbsvtsOther")));
        auto* other = aWindow->findChild<TframeOtherBackStageView*>(QStringLiteral("FOtherBackStageView"));
        if (!other)
            return nullptr;
        auto* button = other->findChild<QPushButton*>(QLatin1String(aButton));
        return button && button->isVisible() && button->isEnabled() ? button : nullptr;
    }

    static bool Connected(TfrmMaster* aWindow) { return aWindow->DBConnected() && aWindow->Master().ClientID() > 0; }

    static int ClientCount(TfrmMaster* aWindow, int aClientID)
    {
        return aWindow->DBAccess()
            .SelectValue(QStringLiteral("select count(*) from ClientInfo where Client_Id = :id"), {{"id", aClientID}})
            .toInt();
    }
};

}   // namespace

// With no calculator open nothing is asked: the backup window shows the
// database's size, writes the archive the agent names, and afterwards the
// client that was open is open again. Closing the window without a backup
// reconnects just the same.
TEST_F(MasterBackupWindowTest, ManualBackupWithNoCalculatorAsksNothingAndReloadsTheSameClient)
{
    bool ran = false;
    const QString archive = FDir.path() + QStringLiteral("/manual/Before Review");
    const int code = RunScript(
        [&](TfrmMaster* window) {
            GetINIFileConfig()->SetShowAutoBackedupMsg(false);
            const int client = AddClient(QStringLiteral("Hollis"), QStringLiteral("Marwick"));
            window->LoadClientFile(client);
            ASSERT_EQ(MainWindow()->Master().ClientID(), client);
            const qint64 size = window->DBAccess().DBSize();
            ASSERT_GT(size, 0);

            struct TCase
            {
                const char* Name;
                bool Backup;   // "&Backup" pressed; else "Close"
            };
            for (const TCase& c : {TCase{"backup", true}, TCase{"close", false}})
            {
                QPushButton* button = OtherPageButton(window, "btnDBBackup");
                ASSERT_NE(button, nullptr) << c.Name;
                qint64 shownSize = -1;
                const bool shown = AnswerWindow<TfrmBackupData>(
                    window, "frmBackupData", [button] { button->click(); },
                    [&](TfrmBackupData* aBackup) {
                        shownSize = aBackup->DBSize();
                        // The main window is disconnected while the window is open.
                        EXPECT_FALSE(window->DBConnected()) << c.Name;
                        if (c.Backup)
                        {
                            auto* path = aBackup->findChild<QComboBox*>(QStringLiteral("comBackupDirs"));
                            ASSERT_NE(path, nullptr);
                            path->setEditText(archive);
                            aBackup->findChild<QPushButton*>(QStringLiteral("btnBackup"))->click();
                        }
                        else
                            aBackup->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
                    });
                EXPECT_TRUE(shown) << c.Name;
                EXPECT_EQ(shownSize, size) << c.Name;
                EXPECT_FALSE(window->FileMenu()->IsShown()) << c.Name;
                EXPECT_TRUE(Connected(window)) << c.Name;
                EXPECT_EQ(MainWindow()->Master().ClientID(), client) << c.Name;
            }
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
    // One archive, written by the first round only, and listed first.
    const QStringList written = QDir(FDir.path() + "/manual").entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1) << written.join(", ").toStdString();
    EXPECT_TRUE(written.first().startsWith("Before Review")) << written.first().toStdString();
    EXPECT_EQ(QFileInfo(GetINIFileConfig()->BackupFiles().value(0)).fileName(), written.first());
}

// With a calculator open the agent is asked first: "No" leaves everything
// as it was; "Yes" saves and closes the calculators before the backup
// window shows, and the same client is open afterwards.
TEST_F(MasterBackupWindowTest, ManualBackupWithACalculatorOpenAsksFirst)
{
    bool ran = false;
    QStringList questionsAfterNo;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            const int client = MainWindow()->Master().ClientID();
            ASSERT_GT(client, 0);
            const QPointer<TLoggingTestCalc> calc = OpenTestCalc(window);
            ASSERT_NE(calc, nullptr);
            TLoggingTestCalc::Log().clear();

            FUi.Answers = {"No"};
            QPushButton* button = OtherPageButton(window, "btnDBBackup");
            ASSERT_NE(button, nullptr);
            const bool shownAfterNo = AnswerWindow<TfrmBackupData>(
                window, "frmBackupData", [button] { button->click(); },
                [](TfrmBackupData* aBackup) { aBackup->close(); });
            EXPECT_FALSE(shownAfterNo);
            questionsAfterNo = FUi.Questions;
            EXPECT_FALSE(calc.isNull());
            EXPECT_EQ(window->MDIArea()->ChildCount(), 1);
            EXPECT_TRUE(Connected(window));
            EXPECT_TRUE(TLoggingTestCalc::Log().isEmpty()) << TLoggingTestCalc::Log().join(", ").toStdString();

            FUi.Answers = {"Yes"};
            button = OtherPageButton(window, "btnDBBackup");
            ASSERT_NE(button, nullptr);
            bool calcOpenWhileShown = true;
            const bool shown = AnswerWindow<TfrmBackupData>(
                window, "frmBackupData", [button] { button->click(); },
                [&](TfrmBackupData* aBackup) {
                    calcOpenWhileShown = !calc.isNull();
                    aBackup->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
                });
            EXPECT_TRUE(shown);
            EXPECT_FALSE(calcOpenWhileShown);
            EXPECT_TRUE(TLoggingTestCalc::Log().contains("SaveClient"))
                << TLoggingTestCalc::Log().join(", ").toStdString();
            EXPECT_TRUE(Connected(window));
            EXPECT_EQ(MainWindow()->Master().ClientID(), client);
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_EQ(questionsAfterNo, QStringList({BackupQuestion}));
    EXPECT_EQ(FUi.Questions, QStringList({BackupQuestion, BackupQuestion}));
    EXPECT_EQ(FUi.Messages, QStringList({"Client data saved."}));
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

// A restore over the open database from an archive made before a client
// was added: asked nothing without calculators, the client added since is
// gone, and the program is connected again with the start client the
// restored database names (the client open at the backup).
TEST_F(MasterBackupWindowTest, ManualRestoreReplacesTheDataAndReconnectsWithTheStartClient)
{
    bool ran = false;
    int added = 0;
    int addedAfterRestore = -1;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            GetINIFileConfig()->SetShowAutoBackedupMsg(false);
            // The client open at the backup is not the lowest id (where a
            // client that is not there would lead).
            const int atBackup = AddClient(QStringLiteral("Ansel"), QStringLiteral("Brook"));
            window->LoadClientFile(atBackup);
            ASSERT_EQ(MainWindow()->Master().ClientID(), atBackup);
            ASSERT_GT(atBackup, window->DBAccess().SelectValue("select min(Client_Id) from ClientInfo").toInt());
            QPushButton* button = OtherPageButton(window, "btnDBBackup");
            ASSERT_NE(button, nullptr);
            ASSERT_TRUE(AnswerWindow<TfrmBackupData>(
                window, "frmBackupData", [button] { button->click(); },
                [&](TfrmBackupData* aBackup) {
                    aBackup->findChild<QComboBox*>(QStringLiteral("comBackupDirs"))
                        ->setEditText(FDir.path() + QStringLiteral("/saved/Client Data"));
                    aBackup->findChild<QPushButton*>(QStringLiteral("btnBackup"))->click();
                }));
            const QString archive = GetINIFileConfig()->BackupFiles().value(0);
            ASSERT_TRUE(QFileInfo::exists(archive)) << archive.toStdString();

            added = AddClient(QStringLiteral("Verity"), QStringLiteral("Oakes"));
            window->LoadClientFile(added);
            ASSERT_EQ(MainWindow()->Master().ClientID(), added);

            button = OtherPageButton(window, "btnDBRestore");
            ASSERT_NE(button, nullptr);
            QString restoreError = QStringLiteral("not shown");
            const bool shown = AnswerWindow<TfrmRestoreData>(
                window, "frmRestoreData", [button] { button->click(); },
                [&](TfrmRestoreData* aRestore) {
                    // An archive the engine cannot read is a failure here, not a question.
                    aRestore->SetRetryDialog([](TDataRestoreDlgModel&) { return false; });
                    QLineEdit* source =
                        aRestore->findChild<QComboBox*>(QStringLiteral("comSourceFileName1"))->lineEdit();
                    source->clear();
                    QTest::keyClicks(source, archive);
                    aRestore->findChild<QCheckBox*>(QStringLiteral("cbOverwriteExisting"))->setChecked(true);
                    restoreError = aRestore->FileError();
                    aRestore->findChild<QPushButton*>(QStringLiteral("btnRestore"))->click();
                    // A restore that failed leaves the window open.
                    if (aRestore->isVisible())
                        aRestore->findChild<QPushButton*>(QStringLiteral("btnClose"))->click();
                });
            EXPECT_TRUE(shown);
            EXPECT_EQ(restoreError, QString());
            EXPECT_FALSE(window->FileMenu()->IsShown());
            ASSERT_TRUE(Connected(window));
            EXPECT_EQ(MainWindow()->Master().ClientID(), atBackup);
            addedAfterRestore = ClientCount(window, added);
            // The connection is the one the program was started with.
            EXPECT_EQ(QFileInfo(window->DBAccess().DatabasePath()).canonicalFilePath(),
                      QFileInfo(FDatabase).canonicalFilePath());
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_GT(added, 0);
    EXPECT_EQ(addedAfterRestore, 0);
    EXPECT_TRUE(FUi.Questions.isEmpty()) << FUi.Questions.join("\n").toStdString();
    EXPECT_TRUE(FUi.Messages.contains("Data Restored")) << FUi.Messages.join("\n").toStdString();
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}

// Backup and restore are offered for a database on this machine: a local
// connection, or a server named as this machine; for another server the
// page says why they are off.
TEST_F(MasterBackupWindowTest, BackupAndRestoreOnlyForADatabaseOnThisMachine)
{
    bool ran = false;
    const int code = RunScript(
        [&](TfrmMaster* window) {
            TINIFileConfig* machine = GetINIFileConfig();
            const TDBConnType activeBefore = machine->ActiveConnection();
            const QString serverBefore = machine->ConnSettings().DBRemote().Server();
            struct TCase
            {
                TDBConnType Connection;
                const char* Server;
                bool Offered;
            };
            for (const TCase& c : {TCase{dbctLocal, "dbhost.example.com", true}, TCase{dbctRemote, "localhost", true},
                                   TCase{dbctRemote, "dbhost.example.com", false}})
            {
                machine->SetActiveConnection(c.Connection);
                machine->ConnSettings().DBRemote().SetServer(QString::fromLatin1(c.Server));
                QTest::mouseClick(window->Ribbon()->ApplicationButton(), Qt::LeftButton);
                window->FileMenu()->SetActiveTab(window->BackstagePage(QStringLiteral("rbsvtsClient")));
                window->FileMenu()->SetActiveTab(window->BackstagePage(QStringLiteral("rbsvtsOther")));
                auto* other = window->findChild<TframeOtherBackStageView*>(QStringLiteral("FOtherBackStageView"));
                ASSERT_NE(other, nullptr);
                const auto* note = other->findChild<QWidget*>(QStringLiteral("lgNotLocalNote"));
                ASSERT_NE(note, nullptr);
                for (const char* name : {"btnDBBackup", "btnDBRestore"})
                    EXPECT_EQ(other->findChild<QPushButton*>(QLatin1String(name))->isEnabled(), c.Offered)
                        << name << " " << c.Server;
                EXPECT_EQ(note->isVisibleTo(other), !c.Offered) << c.Server;
                window->FileMenu()->HideView();
            }
            machine->SetActiveConnection(activeBefore);
            machine->ConnSettings().DBRemote().SetServer(serverBefore);
        },
        ran);
    EXPECT_EQ(code, 0);
    ASSERT_TRUE(ran);
    EXPECT_TRUE(FUi.Errors.isEmpty()) << FUi.Errors.join("\n").toStdString();
}
