// The restore window on real archives of a real client database in a
// temporary folder.
#include "shell/forms/RestoreData.h"

#include "BackupTestSupport.h"
#include "platform/ui/ComboEditors.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <zip.h>

namespace {

class RestoreDataTest : public BackupWindowTest
{
protected:
    // The archives every test reads, made once (by the first test, once
    // the settings are in the test's folder): plain, with a password, and
    // a bare Firebird backup.
    void SetUp() override
    {
        BackupWindowTest::SetUp();
        if (!Archives())
            MakeArchives();
    }
    static void MakeArchives()
    {
        Archives() = std::make_unique<QTemporaryDir>(QDir::tempPath() + "/pelxra_XXXXXX");
        const QString database = Archives()->filePath("Source.FDB");
        CopyBaseline(database);
        ExecOnDatabaseFile(
            database,
            "INSERT INTO AgentInfo (AGENT_ID, LoginName, LoginPassword) VALUES (9901, 'archived agent', 'x')");
        PlainArchive() = EngineBackup(database, Archives()->filePath("plain.zip"));
        SealedArchive() = EngineBackup(database, Archives()->filePath("sealed.zip"), "Open Sesame");
        BareBackup() = EngineBackup(database, Archives()->filePath("bare.FBK"), {}, false);
    }
    static void TearDownTestSuite() { Archives().reset(); }

    static std::unique_ptr<QTemporaryDir>& Archives()
    {
        static std::unique_ptr<QTemporaryDir> dir;
        return dir;
    }
    static QString& PlainArchive()
    {
        static QString s;
        return s;
    }
    static QString& SealedArchive()
    {
        static QString s;
        return s;
    }
    static QString& BareBackup()
    {
        static QString s;
        return s;
    }

    struct TControls
    {
        QComboBox* Source;
        TImageComboBox* Action;
        QLabel* FileError;
        QCheckBox* Overwrite;
        QLineEdit* NewName;
        QLineEdit* Password;
        QPushButton* Restore;
        QPushButton* Close;
        QPushButton* Cancel;
    };
    static TControls Controls(TfrmRestoreData& aForm)
    {
        return {aForm.findChild<QComboBox*>("comSourceFileName1"), aForm.findChild<TImageComboBox*>("icbDBAction"),
                aForm.findChild<QLabel*>("lblFileError"),          aForm.findChild<QCheckBox*>("cbOverwriteExisting"),
                aForm.findChild<QLineEdit*>("edtNewDBName1"),      aForm.findChild<QLineEdit*>("edtFilePassword1"),
                aForm.findChild<QPushButton*>("btnRestore"),       aForm.findChild<QPushButton*>("btnClose"),
                aForm.findChild<QPushButton*>("btnCancel")};
    }

    // The window shown with aSource typed as the agent would.
    std::unique_ptr<TfrmRestoreData> Open(const QString& aSource)
    {
        auto form = std::make_unique<TfrmRestoreData>();
        form->show();
        form->EnsureControlsConfigured();
        QLineEdit* edit = Controls(*form).Source->lineEdit();
        edit->clear();
        QTest::keyClicks(edit, aSource);
        return form;
    }

    // The password typed and the box left.
    static void TypePassword(QLineEdit* aEdit, const QString& aPassword)
    {
        QFocusEvent in(QEvent::FocusIn);
        QCoreApplication::sendEvent(aEdit, &in);
        aEdit->clear();
        QTest::keyClicks(aEdit, aPassword);
        QFocusEvent out(QEvent::FocusOut);
        QCoreApplication::sendEvent(aEdit, &out);
    }
};

TEST_F(RestoreDataTest, StartsFromTheListOfBackupsWithTheNewNamePreset)
{
    GetINIFileConfig()->BackupFiles() = QStringList{PlainArchive(), "/gone/old.zip"};
    TfrmRestoreData form;
    form.EnsureControlsConfigured();
    const TControls c = Controls(form);
    EXPECT_EQ(form.windowTitle(), "Restore Data");
    EXPECT_EQ(c.Source->count(), 2);
    EXPECT_EQ(c.Source->currentText(), PlainArchive());
    EXPECT_EQ(c.NewName->text(), "PELXClientData");
    EXPECT_EQ(c.Action->EditValue().toInt(), 0);
    EXPECT_EQ(form.findChild<QLabel*>("lblStep")->text(), "N/A");
    EXPECT_EQ(form.FileError(), QString());
    // The existing database is overwritten only once the loss is confirmed.
    EXPECT_TRUE(c.Overwrite->isVisibleTo(&form));
    EXPECT_FALSE(c.Overwrite->isChecked());
    EXPECT_TRUE(c.Restore->isVisibleTo(&form));
    EXPECT_FALSE(c.Restore->isEnabled());
    c.Overwrite->setChecked(true);
    EXPECT_TRUE(c.Restore->isEnabled());
}

TEST_F(RestoreDataTest, WithoutBackupsTheSourceIsAskedFor)
{
    TfrmRestoreData form;
    form.EnsureControlsConfigured();
    const TControls c = Controls(form);
    EXPECT_EQ(c.Source->currentText(), QString());
    EXPECT_EQ(form.FileError(), "Enter the source file name (must be a compressed ZIP file created by PELX)");
    EXPECT_FALSE(c.Restore->isVisibleTo(&form));
    EXPECT_FALSE(c.Overwrite->isVisibleTo(&form));
}

TEST_F(RestoreDataTest, SourcesThatCannotBeRestoredShowTheirError)
{
    const QString damaged = Folder("in") + "damaged.zip";
    {
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PK\x03\x04 this is no archive at all");
    }
    const struct
    {
        QString Source;
        QString Error;   // empty: any text
    } cases[] = {
        {BareBackup(), "Source file must be a ZIP file created by PELX"},   // although the engine could restore it
        {Folder("in") + "missing.zip", "Source file does not exist"},
        {damaged, QString()},
        {SealedArchive(), "Password is invalid. Unable to continue."},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.Source.toStdString());
        std::unique_ptr<TfrmRestoreData> form = Open(c.Source);
        const TControls ctl = Controls(*form);
        EXPECT_FALSE(form->FileError().isEmpty());
        if (!c.Error.isEmpty())
        {
            EXPECT_EQ(form->FileError(), c.Error);
        }
        EXPECT_TRUE(ctl.FileError->isVisible());
        EXPECT_FALSE(ctl.Restore->isVisible());
        EXPECT_FALSE(ctl.Overwrite->isVisible());
        EXPECT_FALSE(ctl.NewName->isVisible());
        // Red while the file is not there.
        const QColor text = ctl.Source->lineEdit()->palette().color(QPalette::Text);
        EXPECT_EQ(text == QColor(Qt::red), !QFile::exists(c.Source));
    }
}

TEST_F(RestoreDataTest, TheRightPasswordClearsTheErrorOnceTheBoxIsLeft)
{
    std::unique_ptr<TfrmRestoreData> form = Open(SealedArchive());
    const TControls c = Controls(*form);
    EXPECT_EQ(form->FileError(), "Password is invalid. Unable to continue.");
    TypePassword(c.Password, "open sesame");
    EXPECT_EQ(form->FileError(), "Password is invalid. Unable to continue.");
    TypePassword(c.Password, "Open Sesame");
    EXPECT_EQ(form->FileError(), QString());
    EXPECT_TRUE(c.Restore->isVisible());
    EXPECT_FALSE(c.FileError->isVisible());
}

TEST_F(RestoreDataTest, TheNewNameIsAFileNameOnly)
{
    std::unique_ptr<TfrmRestoreData> form = Open(PlainArchive());
    const TControls c = Controls(*form);
    c.Action->SetEditValue(1);
    EXPECT_TRUE(c.NewName->isVisible());
    EXPECT_FALSE(c.Overwrite->isVisible());
    EXPECT_TRUE(c.Restore->isEnabled());   // the preset name
    c.NewName->clear();
    QTest::keyClicks(c.NewName, "../up/Restored");
    EXPECT_FALSE(c.NewName->text().contains('/'));
    EXPECT_FALSE(c.NewName->text().contains(".."));
    // Set without typing, a path still gets no restore.
    c.NewName->setText("../Restored");
    EXPECT_FALSE(c.Restore->isEnabled());
    form->Restore();
    EXPECT_FALSE(QFile::exists(FWork.filePath("Restored.FDB")));
    EXPECT_TRUE(FUi->Messages.isEmpty());
}

TEST_F(RestoreDataTest, ANewNameThatIsTakenEndsInAnExceptionMessageWithoutClassName)
{
    std::unique_ptr<TfrmRestoreData> form = Open(PlainArchive());
    const TControls c = Controls(*form);
    c.Action->SetEditValue(1);   // the preset: the local database's own name
    ASSERT_EQ(c.NewName->text(), "PELXClientData");
    const QByteArray liveBefore = FileHash(FDatabase);
    c.Restore->click();
    EXPECT_EQ(Errors(), QStringList({"Exception occurred in restoring database|The following exception occurred when "
                                     "restoring the database:\r\rTarget database already exists. Unable to restore "
                                     "database."}));
    EXPECT_TRUE(FUi->Messages.isEmpty());
    EXPECT_EQ(FileHash(FDatabase), liveBefore);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(c.Restore->isVisible());
}

TEST_F(RestoreDataTest, TypingListsTheMatchingArchivesAndFolders)
{
    const QString folder = Folder("pick");
    for (const char* name : {"Alpha1.zip", "Alpha2.ZIP", "Beta.zip", "Alpha3.txt"})
    {
        QFile f(folder + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Folder("pick/Alps");
    std::unique_ptr<TfrmRestoreData> form = Open(folder + "Al");
    const TControls c = Controls(*form);
    QStringList listed;
    for (int i = 0; i < c.Source->count(); ++i)
        listed << c.Source->itemText(i);
    EXPECT_EQ(listed, QStringList({folder + "Alpha1.zip", folder + "Alpha2.ZIP", folder + "Alps"}));
    EXPECT_EQ(c.Source->currentText(), folder + "Al");   // the typed text stays
    EXPECT_EQ(form->FileError(), "Source file does not exist");
}

TEST_F(RestoreDataTest, RestoringUnderANewNameMakesItTheLocalDatabase)
{
    std::unique_ptr<TfrmRestoreData> form = Open(PlainArchive());
    const TControls c = Controls(*form);
    c.Action->SetEditValue(1);
    c.NewName->clear();
    QTest::keyClicks(c.NewName, "Restored");
    ASSERT_TRUE(c.Restore->isEnabled());
    const QByteArray liveBefore = FileHash(FDatabase);
    c.Restore->click();

    const QString restored = Folder("data") + "Restored.FDB";
    EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
    EXPECT_EQ(FUi->Messages, QStringList({"Data Restored"}));
    ASSERT_TRUE(QFile::exists(restored));
    EXPECT_EQ(Count(restored, "SELECT COUNT(*) FROM AgentInfo WHERE AGENT_ID = 9901"), 1);
    EXPECT_EQ(GetINIFileConfig()->ConnSettings().DBLocal().ClientDB(), restored);
    EXPECT_EQ(FileHash(FDatabase), liveBefore);   // the old database is untouched
    EXPECT_FALSE(form->isVisible());
}

TEST_F(RestoreDataTest, OverwritingReplacesTheDataAndKeepsTheOldFileAsACopy)
{
    ASSERT_EQ(Count(FDatabase, "SELECT COUNT(*) FROM AgentInfo WHERE AGENT_ID = 9901"), 0);
    const QByteArray liveBefore = FileHash(FDatabase);
    std::unique_ptr<TfrmRestoreData> form = Open(PlainArchive());
    const TControls c = Controls(*form);
    c.Overwrite->setChecked(true);
    c.Restore->click();

    EXPECT_TRUE(Errors().isEmpty()) << Errors().join("\n").toStdString();
    EXPECT_EQ(FUi->Messages, QStringList({"Data Restored"}));
    EXPECT_EQ(Count(FDatabase, "SELECT COUNT(*) FROM AgentInfo WHERE AGENT_ID = 9901"), 1);
    EXPECT_EQ(GetINIFileConfig()->ConnSettings().DBLocal().ClientDB(), FDatabase);
    EXPECT_EQ(FileHash(Folder("data") + "PELXClientData1.FDB"), liveBefore);
}

TEST_F(RestoreDataTest, ACancelledRestoreShowsNothingAndLeavesTheDatabase)
{
    const QByteArray liveBefore = FileHash(FDatabase);
    std::unique_ptr<TfrmRestoreData> form = Open(PlainArchive());
    const TControls c = Controls(*form);
    c.Overwrite->setChecked(true);
    bool cancelWasOffered = false;
    QTimer::singleShot(0, form.get(), [&] {
        cancelWasOffered = c.Cancel->isVisible() && !c.Restore->isVisible() && !c.Close->isVisible();
        c.Cancel->click();
    });
    c.Restore->click();

    EXPECT_TRUE(cancelWasOffered);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(FUi->Messages.isEmpty());
    EXPECT_TRUE(FUi->Questions.empty());
    EXPECT_TRUE(Errors().isEmpty());
    EXPECT_EQ(FileHash(FDatabase), liveBefore);
    EXPECT_EQ(QDir(Folder("data")).entryList(QDir::Files), QStringList({"PELXClientData.FDB"}));
    // The inputs are back for another try.
    EXPECT_TRUE(c.Restore->isVisible());
    EXPECT_TRUE(c.Close->isVisible());
    EXPECT_FALSE(c.Cancel->isVisible());
}

TEST_F(RestoreDataTest, ABackupTheEngineCannotRestoreGoesToTheRetryDialogAndChangesNothing)
{
    // A ZIP that holds a ".fbk" entry which is no Firebird backup: it passes
    // the check, then the engine's restore fails.
    const QString archive = Folder("in") + "broken.zip";
    {
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        ASSERT_NE(z, nullptr);
        static const char junk[] = "this is no backup";
        zip_source_t* src = zip_source_buffer(z, junk, sizeof junk - 1, 0);
        ASSERT_GE(zip_file_add(z, "broken.fbk", src, 0), 0);
        ASSERT_EQ(zip_close(z), 0);
    }
    std::unique_ptr<TfrmRestoreData> form = Open(archive);
    const TControls c = Controls(*form);
    ASSERT_EQ(form->FileError(), QString());
    QStringList retries;
    form->SetRetryDialog([&](TDataRestoreDlgModel& aModel) {
        retries << aModel.ExceptionMessage;
        return false;   // Cancel
    });
    const QByteArray liveBefore = FileHash(FDatabase);
    c.Overwrite->setChecked(true);
    c.Restore->click();

    ASSERT_EQ(retries.size(), 1);
    EXPECT_FALSE(retries[0].isEmpty());
    EXPECT_TRUE(FUi->Messages.isEmpty());
    EXPECT_EQ(FileHash(FDatabase), liveBefore);
    EXPECT_EQ(QDir(Folder("data")).entryList(QDir::Files), QStringList({"PELXClientData.FDB"}));
    EXPECT_EQ(GetINIFileConfig()->ConnSettings().DBLocal().ClientDB(), FDatabase);
    EXPECT_TRUE(form->isVisible());
}

TEST_F(RestoreDataTest, RestoreWithoutASourceFileAsksForOne)
{
    std::unique_ptr<TfrmRestoreData> form = Open(Folder("in") + "nothing.zip");
    form->Restore();
    ASSERT_EQ(FUi->Questions.size(), 1u);
    EXPECT_EQ(FUi->Questions[0].Kind, mtError);
    EXPECT_EQ(FUi->Questions[0].Text, "File name does not exist. Please enter a valid file name.");
    EXPECT_TRUE(FUi->Messages.isEmpty());
}

}   // namespace
