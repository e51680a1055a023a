// The backup window and the automatic backup, on a real client database
// in a temporary folder; and the error list.
#include "shell/forms/BackupData.h"
#include "shell/forms/BackupShowErrors.h"

#include "BackupTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <sys/stat.h>

namespace {

class BackupDataTest : public BackupWindowTest
{
protected:
    struct TControls
    {
        QComboBox* Path;
        QCheckBox* Encrypt;
        QLineEdit* Password1;
        QLineEdit* Password2;
        QPushButton* Backup;
        QPushButton* Close;
        QPushButton* Cancel;
        QLabel* Size;
    };
    static TControls Controls(TfrmBackupData& aForm)
    {
        return {aForm.findChild<QComboBox*>("comBackupDirs"),    aForm.findChild<QCheckBox*>("cbEncrypt"),
                aForm.findChild<QLineEdit*>("edtFilePassword1"), aForm.findChild<QLineEdit*>("edtFilePassword2"),
                aForm.findChild<QPushButton*>("btnBackup"),      aForm.findChild<QPushButton*>("btnClose"),
                aForm.findChild<QPushButton*>("btnCancel"),      aForm.findChild<QLabel*>("lblDBSize")};
    }

    // The numbered automatic archives present in aFolder, in number order.
    static QStringList Archives(const QString& aFolder)
    {
        QStringList names;
        for (int n = 0; n <= 12; ++n)
            if (QFile::exists(aFolder +
                              QStringLiteral("PELX Backup%1.zip").arg(n == 0 ? QString() : QString::number(n))))
                names << QString::number(n);
        return names;
    }

    // One automatic backup as the main window runs it at close.
    QString AutoBackupInto(const QString& aFolder, QString* aFile = nullptr)
    {
        TfrmBackupData form;
        form.SetAutoBackupDirectory(aFolder);
        QString error;
        form.AutoBackup(error);
        EXPECT_FALSE(form.Cancelled());
        if (aFile)
            *aFile = form.AutoBackupFileName();
        return error;
    }
};

TEST_F(BackupDataTest, ThePathListStartsWithTheDefaultArchiveAndTheSizeIsShown)
{
    GetINIFileConfig()->BackupFiles() = QStringList{"/old/a.zip", "/old/b.zip"};
    TfrmBackupData form;
    form.EnsureControlsConfigured();
    const TControls c = Controls(form);
    const QString standard = GetBackupFolder() + "PELX Backup1.zip";
    QStringList items;
    for (int i = 0; i < c.Path->count(); ++i)
        items << c.Path->itemText(i);
    EXPECT_EQ(items, QStringList({standard, "/old/a.zip", "/old/b.zip"}));
    EXPECT_EQ(c.Path->currentText(), standard);
    EXPECT_EQ(form.windowTitle(), "Backup Database");
    form.SetDBSize(1000000);
    EXPECT_EQ(c.Size->text(), "976.6 k");
    form.SetDBSize(1000001);
    EXPECT_EQ(c.Size->text(), "1.0 MB");
    // Idle: no Cancel, the passwords wait for "Encrypt".
    EXPECT_FALSE(c.Cancel->isVisibleTo(&form));
    EXPECT_FALSE(c.Password1->isEnabled());
    EXPECT_TRUE(c.Backup->isEnabled());
}

TEST_F(BackupDataTest, EncryptWithUnequalPasswordsKeepsBackupDisabled)
{
    TfrmBackupData form;
    const TControls c = Controls(form);
    c.Encrypt->setChecked(true);
    EXPECT_TRUE(c.Password1->isEnabled());
    EXPECT_TRUE(c.Password2->isEnabled());
    EXPECT_FALSE(c.Backup->isEnabled());   // nothing typed yet
    QTest::keyClicks(c.Password1, "Secret1");
    QTest::keyClicks(c.Password2, "Secret2");
    EXPECT_FALSE(c.Backup->isEnabled());
    c.Password2->clear();
    QTest::keyClicks(c.Password2, "Secret1");
    EXPECT_TRUE(c.Backup->isEnabled());
    c.Encrypt->setChecked(false);
    EXPECT_FALSE(c.Password1->isEnabled());
    EXPECT_TRUE(c.Backup->isEnabled());
}

TEST_F(BackupDataTest, APathTypedWithoutExtensionWritesTheNumberedZipAndIsRemembered)
{
    const QString folder = Folder("out");
    TfrmBackupData form;
    form.show();
    form.EnsureControlsConfigured();
    const TControls c = Controls(form);
    c.Path->setEditText(folder + "mine");
    c.Backup->click();

    const QString written = folder + "mine1.ZIP";
    EXPECT_TRUE(QFile::exists(written));
    EXPECT_FALSE(QFile::exists(folder + "mine1.fbk"));   // the work file is gone
    struct stat st = {};
    ASSERT_EQ(::stat(QFile::encodeName(written).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);   // client data: the owner's only
    EXPECT_EQ(GetINIFileConfig()->BackupFiles().value(0), written);
    EXPECT_FALSE(form.isVisible());   // done: the window closes
    EXPECT_EQ(form.ModalResult(), mrOk);
    EXPECT_TRUE(FUi->Questions.empty());
    EXPECT_TRUE(Errors().isEmpty());

    // The archive is one the restore window takes.
    TFBRestoreData check;
    check.SetSourceFileName(written);
    QString msg;
    check.Execute(true, msg);
    EXPECT_EQ(msg, QString());
}

TEST_F(BackupDataTest, AnEncryptedBackupNeedsItsPasswordToBeRead)
{
    const QString folder = Folder("out");
    TfrmBackupData form;
    form.show();
    form.EnsureControlsConfigured();
    const TControls c = Controls(form);
    c.Path->setEditText(folder + "sealed.zip");
    c.Encrypt->setChecked(true);
    QTest::keyClicks(c.Password1, "Open Sesame");
    QTest::keyClicks(c.Password2, "Open Sesame");
    c.Backup->click();
    const QString written = folder + "sealed1.zip";
    ASSERT_TRUE(QFile::exists(written));
    for (const char* password : {"", "wrong", "Open Sesame"})
    {
        TFBRestoreData check;
        check.SetSourceFileName(written);
        check.SetPassword(password);
        QString msg;
        check.Execute(true, msg);
        EXPECT_EQ(msg.isEmpty(), QString(password) == "Open Sesame") << password << ": " << msg.toStdString();
    }
}

TEST_F(BackupDataTest, ACancelledBackupShowsNothingAndKeepsTheWindowOpen)
{
    const QString folder = Folder("out");
    TfrmBackupData form;
    form.show();
    form.EnsureControlsConfigured();
    const TControls c = Controls(form);
    c.Path->setEditText(folder + "stopped.zip");
    // Clicked at the engine's first report, while the backup is running.
    bool cancelWasOffered = false;
    QTimer::singleShot(0, &form, [&] {
        cancelWasOffered = c.Cancel->isVisible() && c.Cancel->isEnabled() && !c.Close->isEnabled();
        c.Cancel->click();
    });
    c.Backup->click();

    EXPECT_TRUE(cancelWasOffered);
    EXPECT_TRUE(form.Cancelled());
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(FUi->Questions.empty());
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(GetINIFileConfig()->BackupFiles().isEmpty());
    // Back to the input rows, ready for another try.
    EXPECT_TRUE(c.Path->isVisible());
    EXPECT_FALSE(c.Cancel->isVisible());
    EXPECT_TRUE(c.Close->isEnabled());
}

TEST_F(BackupDataTest, FailuresAreShownAsErrorMessagesAndWriteNothing)
{
    // A folder that cannot be made: its parent is a file.
    const QString blocker = Folder("out") + "plain-file";
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        TfrmBackupData form;
        form.show();
        form.EnsureControlsConfigured();
        Controls(form).Path->setEditText(blocker + "/sub/x.zip");
        Controls(form).Backup->click();
        ASSERT_EQ(FUi->Questions.size(), 1u);
        EXPECT_EQ(FUi->Questions[0].Kind, mtError);
        EXPECT_EQ(FUi->Questions[0].Text,
                  "Unable to backup data: Destination directory for backup file is not writable. [path: " + blocker +
                      "/sub]");
        EXPECT_TRUE(form.isVisible());
    }
    FUi->Questions.clear();
    // A database that is not there: the engine's words.
    {
        TfrmBackupData form;
        form.SetDatabaseFileName(Folder("data") + "Missing.FDB");
        form.show();
        form.EnsureControlsConfigured();
        Controls(form).Path->setEditText(Folder("out") + "x.zip");
        Controls(form).Backup->click();
        ASSERT_EQ(FUi->Questions.size(), 1u);
        EXPECT_EQ(FUi->Questions[0].Kind, mtError);
        EXPECT_FALSE(FUi->Questions[0].Text.isEmpty());
        EXPECT_FALSE(QFile::exists(Folder("out") + "x1.zip"));
        EXPECT_TRUE(GetINIFileConfig()->BackupFiles().isEmpty());
    }
}

TEST_F(BackupDataTest, ElevenAutomaticBackupsLeaveTenNumberOneTheNewest)
{
    const QString folder = Folder("auto");
    // What an earlier release left: an archive without number.
    {
        QFile f(folder + "PELX Backup.zip");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QList<QByteArray> newest;
    for (int run = 1; run <= 11; ++run)
    {
        QString file;
        ASSERT_EQ(AutoBackupInto(folder, &file), QString()) << "run " << run;
        EXPECT_EQ(file, folder + "PELX Backup1.zip");
        newest << FileHash(file);
        QStringList expected;
        for (int n = 1; n <= qMin(run, 10); ++n)
            expected << QString::number(n);
        ASSERT_EQ(Archives(folder), expected) << "run " << run;
    }
    // Each archive moved up one number per run: number n holds the one
    // made n - 1 runs before the last.
    for (int n = 1; n <= 10; ++n)
        EXPECT_EQ(FileHash(folder + QStringLiteral("PELX Backup%1.zip").arg(n)), newest[11 - n]) << n;
    EXPECT_TRUE(FUi->Questions.empty());
    EXPECT_TRUE(Errors().isEmpty());
}

TEST_F(BackupDataTest, TheNumbersMoveUpAndTheTenthIsDropped)
{
    const QString folder = Folder("auto");
    for (int n = 1; n <= 10; ++n)
    {
        QFile f(folder + QStringLiteral("PELX Backup%1.zip").arg(n));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("archive ") + QByteArray::number(n));
    }
    ASSERT_EQ(AutoBackupInto(folder), QString());
    EXPECT_EQ(Archives(folder).size(), 10);
    for (int n = 2; n <= 10; ++n)
    {
        QFile f(folder + QStringLiteral("PELX Backup%1.zip").arg(n));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("archive ") + QByteArray::number(n - 1));
    }
    TFBRestoreData check;
    check.SetSourceFileName(folder + "PELX Backup1.zip");
    QString msg;
    check.Execute(true, msg);
    EXPECT_EQ(msg, QString());
}

TEST_F(BackupDataTest, AnAutomaticBackupIntoAFolderThatCannotBeMadeUsesTheBackupFolder)
{
    const QString blocker = Folder("auto") + "plain-file";
    {
        QFile f(blocker);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString file;
    EXPECT_EQ(AutoBackupInto(blocker + "/sub", &file), QString());
    EXPECT_EQ(file, GetBackupFolder() + "PELX Backup1.zip");
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(BackupDataTest, TheAutomaticBackupShowsItsProgressAndTheMessageUntilSwitchedOff)
{
    GetINIFileConfig()->SetShowAutoBackedupMsg(true);
    const QString folder = Folder("auto");
    TMessageBoxAnswerer answerer(true);
    TfrmBackupData form;
    form.SetAutoBackupDirectory(folder);
    QString title;
    bool inputsHidden = false;
    QTimer::singleShot(0, &form, [&] {
        title = form.isVisible() ? form.windowTitle() : QString();
        inputsHidden = !form.findChild<QComboBox*>("comBackupDirs")->isVisible() &&
                       !form.findChild<QLabel*>("lblDBSize")->isVisible() &&
                       form.findChild<QLabel*>("lblStep")->isVisible();
    });
    QString error;
    form.AutoBackup(error);
    EXPECT_EQ(error, QString());
    EXPECT_EQ(title, "Creating Local Backup of Client Data");
    EXPECT_TRUE(inputsHidden);
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(answerer.Shown, QStringList({"PELX Client Data File Backed Up|PELX Client Data File backed up to \"" +
                                           folder + "PELX Backup1.zip\""}));
    // "Do not show this again" was ticked.
    EXPECT_FALSE(GetINIFileConfig()->ShowAutoBackedupMsg());
}

TEST_F(BackupDataTest, AnAutomaticBackupThatFailsReportsItsMessage)
{
    TfrmBackupData form;
    form.SetDatabaseFileName(Folder("data") + "Missing.FDB");
    form.SetAutoBackupDirectory(Folder("auto"));
    QString error;
    form.AutoBackup(error);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(form.Cancelled());
    EXPECT_TRUE(FUi->Questions.empty());   // reported by the caller only
    EXPECT_FALSE(QFile::exists(Folder("auto") + "PELX Backup1.zip"));
}

TEST_F(BackupDataTest, TheErrorListShowsOneLineAnError)
{
    const QStringList errors = {"Unable to rename backup file \"a\" to \"b\": denied", "NOTE: Backup not created."};
    QStringList shown;
    QString title;
    WhenShown("frmBackupShowErrors", [&](QWidget* aWindow) {
        auto* form = static_cast<TfrmBackupShowErrors*>(aWindow);
        shown = form->ErrorLines();
        title = form->windowTitle();
        EXPECT_TRUE(form->findChild<QPlainTextEdit*>("memErrors")->isReadOnly());
        form->findChild<QPushButton*>("btnClose")->click();
    });
    ShowBackupErrors(errors);
    EXPECT_EQ(shown, errors);
    EXPECT_EQ(title, "Error Messages");
}

}   // namespace
