// The settings page "Backup & Restore".
#include "shell/forms/SetupBackupRestore.h"

#include "SetupTestSupport.h"
#include "core/BackupRestoreSetup.h"
#include "platform/ui/ComboEditors.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

class BackupSetupPageTest : public SetupTest
{
protected:
    void SetUp() override
    {
        // Before the settings load: they make the backup folder.
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, FTemp.filePath("docs"));
        SetupTest::SetUp();
        FSetup = GetConfigAs<TBackupRestoreSetup>("BackupRestore");
        ASSERT_NE(FSetup, nullptr);
    }
    void TearDown() override
    {
        SetSpecialFolderPathOverride(CSIDL_PERSONAL, QString());
        SetupTest::TearDown();
    }

    struct TControls
    {
        QCheckBox* AutoBackup;
        TImageComboBox* Frequency;
        QLineEdit* Path;
        QToolButton* Browse;
        QCheckBox* Message;
        QLabel* LastBackup;
    };
    static TControls Controls(TfrmSetupBackupRestore& aPage)
    {
        return {aPage.findChild<QCheckBox*>("cbAutoBackup"),
                aPage.findChild<TImageComboBox*>("icbFrequency"),
                aPage.findChild<QLineEdit*>("edtAutoUpdateBackupPath"),
                aPage.findChild<QToolButton*>("btnBrowseBackupPath"),
                aPage.findChild<QCheckBox*>("cbShowAutoBackedupMsg"),
                aPage.findChild<QLabel*>("lblLastBackup")};
    }

    TBackupRestoreSetup* FSetup = nullptr;
};

TEST_F(BackupSetupPageTest, TheRegisteredPageIsBackupAndRestore)
{
    RegisterSetupBackupRestore();
    const TSetupFormClass* c = FindSetupFormClass("TfrmSetupBackupRestore");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->ClassCalculatorName(), "Backup & Restore");
    EXPECT_EQ(TfrmSetupBackupRestore::HelpContext, 25600);
    std::unique_ptr<TfrmSetupBase> page(c->Create(nullptr));
    EXPECT_NE(qobject_cast<TfrmSetupBackupRestore*>(page.get()), nullptr);
}

TEST_F(BackupSetupPageTest, AFirstStartShowsDailyBackupsIntoTheBackupFolderAndNoLastBackup)
{
    TfrmSetupBackupRestore page;
    page.LoadSettings();
    const TControls c = Controls(page);
    EXPECT_TRUE(c.AutoBackup->isChecked());
    EXPECT_EQ(c.Frequency->currentText(), "Daily");
    EXPECT_EQ(c.Path->text(), GetBackupFolder());
    EXPECT_TRUE(c.Message->isChecked());
    EXPECT_EQ(c.LastBackup->text(), "N/A");
    QStringList choices;
    for (int i = 0; i < c.Frequency->ItemCount(); ++i)
        choices << c.Frequency->Item(i).Description + "=" + c.Frequency->Item(i).Value.toString();
    EXPECT_EQ(choices, QStringList({"Each time PELX is Closed=0", "Daily=1", "Weekly=7", "Monthly=30"}));
}

TEST_F(BackupSetupPageTest, TheLastBackupIsShownOnlyAfterTheFirst)
{
    const struct
    {
        double Value;
        const char* Text;
    } cases[] = {
        {0, "N/A"},
        {100, "N/A"},   // 100 or less: never
        {100.5, "4/9/1900 12:00 PM"},
        {45000.75, "3/15/2023 6:00 PM"},
    };
    for (const auto& c : cases)
    {
        GetINIFileConfig()->SetLastBackup(c.Value);
        TfrmSetupBackupRestore page;
        page.LoadSettings();
        EXPECT_EQ(Controls(page).LastBackup->text(), c.Text) << c.Value;
    }
}

TEST_F(BackupSetupPageTest, TheOptionsFollowAutomaticBackup)
{
    FSetup->SetAutoBackup(false);
    TfrmSetupBackupRestore page;
    page.LoadSettings();
    const TControls c = Controls(page);
    EXPECT_FALSE(c.AutoBackup->isChecked());
    for (QWidget* w : std::initializer_list<QWidget*>{c.Frequency, c.Path, c.Browse, c.Message})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    c.AutoBackup->setChecked(true);
    for (QWidget* w : std::initializer_list<QWidget*>{c.Frequency, c.Path, c.Browse, c.Message})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    // The message option changes nothing of the others.
    c.Message->setChecked(!c.Message->isChecked());
    EXPECT_TRUE(c.Frequency->isEnabled());
}

TEST_F(BackupSetupPageTest, SavingStoresTheChoicesAndAMissingFolderAsTheBackupFolder)
{
    const QString existing = MakeFolder("archives");
    const struct
    {
        QString Typed;
        QString Saved;
    } cases[] = {
        {existing, existing},
        {existing.chopped(1), existing},   // the separator is added
        {FTemp.filePath("not/there"), GetBackupFolder()},
        {QString(), GetBackupFolder()},
    };
    for (const auto& p : cases)
    {
        SCOPED_TRACE(p.Typed.toStdString());
        TfrmSetupBackupRestore page;
        page.LoadSettings();
        const TControls c = Controls(page);
        c.Path->setText(p.Typed);
        c.Frequency->SetEditValue(7);
        c.AutoBackup->setChecked(false);
        c.Message->setChecked(false);
        page.SaveSettings();
        EXPECT_EQ(FSetup->AutoUpdateBackupDir(), p.Saved);
        EXPECT_EQ(FSetup->BackUpFrequency(), 7);
        EXPECT_FALSE(FSetup->AutoBackup());
        EXPECT_FALSE(GetINIFileConfig()->ShowAutoBackedupMsg());
        FSetup->SetAutoBackup(true);
        GetINIFileConfig()->SetShowAutoBackedupMsg(true);
    }
    // "Each time QOR is Closed" is a choice of its own, not "no choice".
    TfrmSetupBackupRestore page;
    page.LoadSettings();
    Controls(page).Frequency->SetEditValue(0);
    page.SaveSettings();
    EXPECT_EQ(FSetup->BackUpFrequency(), 0);
}

}   // namespace
