#include "shell/forms/ConnSettingsFrame.h"

#include "ScriptedUi.h"
#include "ShellFormsTestSupport.h"
#include "core/DBConnParams.h"
#include "platform/registry/Registry.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <memory>

namespace {

class ConnSettingsFrameTest : public ShellFormsTest
{
protected:
    void SetUp() override
    {
        ShellFormsTest::SetUp();
        // The installation's administrator password.
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FTemp.filePath("machine"));
        {
            TRegistryIniFile reg{QLatin1String(InstallationRegistryKey)};
            reg.WriteString(QString(), "DBAdminPassword", "inst-Pw9");
        }
        SetRegistryFolderOverride(HKEY_CURRENT_USER, FTemp.filePath("user"));
    }

    void TearDown() override
    {
        FFrame.reset();
        SetDebugSwitch(false);
        ShellFormsTest::TearDown();
    }

    TframeConnSettings& MakeFrame()
    {
        FFrame = std::make_unique<TframeConnSettings>();
        FFrame->LoadSettings();
        return *FFrame;
    }

    template <class T>
    T* C(const QString& aName)
    {
        return Child<T>(FFrame.get(), aName);
    }
    bool Shown(const QString& aName) { return C<QWidget>(aName)->isVisibleTo(FFrame.get()); }

    // Types into a combo box or edit as the agent does, then leaves it.
    static void TypeInto(QLineEdit* aEdit, const QString& aText)
    {
        aEdit->selectAll();
        QTest::keyClicks(aEdit, aText);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(aEdit, &out);
        emit aEdit->editingFinished();
    }
    static void TypeInto(QComboBox* aCombo, const QString& aText)
    {
        aCombo->lineEdit()->selectAll();
        QTest::keyClicks(aCombo->lineEdit(), aText);
        Leave(aCombo);
    }
    static void Leave(QComboBox* aCombo)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(aCombo->lineEdit(), &out);
    }
    static QStringList Items(QComboBox* aCombo)
    {
        QStringList items;
        for (int i = 0; i < aCombo->count(); ++i)
            items << aCombo->itemText(i);
        return items;
    }
    static bool ShownRed(QComboBox* aCombo)
    {
        return aCombo->lineEdit()->palette().color(QPalette::Text) == QColor(Qt::red);
    }

    TINIFileConfig& Config() { return *GetINIFileConfig(); }
    TDBLocalSettings& Local() { return Config().ConnSettings().DBLocal(); }
    TDBRemoteSettings& Remote() { return Config().ConnSettings().DBRemote(); }

    std::unique_ptr<TframeConnSettings> FFrame;
};

TEST_F(ConnSettingsFrameTest, ControlsAndCaptions)
{
    MakeFrame();
    auto* type = C<TImageComboBox>("icbDBConnectionType");
    ASSERT_EQ(type->ItemCount(), 2);
    EXPECT_EQ(type->Item(0).Description, "Local");
    EXPECT_EQ(type->Item(1).Description, "Remote");
    EXPECT_EQ(C<TLayoutGroup>("lgDBConn")->Caption(), "Database Connection");
    EXPECT_EQ(C<TLayoutGroup>("lgLocalDB")->Caption(), "Local Database");
    EXPECT_EQ(C<TLayoutGroup>("lgRemoteDB")->Caption(), "Remote Database");
    EXPECT_EQ(C<QCheckBox>("lcbLocalUseCustomDBSupportDir")->text(), "Use Custom Support-Data Directory");
    EXPECT_EQ(C<QCheckBox>("lcbRemoteSuportDBsLocal")->text(),
              "Support Database Files are Located on the Local Machine");
    EXPECT_EQ(C<QPushButton>("btnLocalDBSupportToDefalt")->text(), "Set Support Directory to Default");
    EXPECT_EQ(C<QPushButton>("btnTestLocalDBConns")->text(), "Test Local\nDB Connections");
    EXPECT_EQ(C<QPushButton>("btnTestRemoteDBConns")->text(), "Test Remote\nDB Connections");
    EXPECT_EQ(C<QToolButton>("btnAssignLocalDefault")->text(), "Assign Default User\nName and Password");
    EXPECT_EQ(C<QAction>("actAssignDefaultUserPassword")->text(), "&User Name && Password");
    EXPECT_EQ(C<QAction>("actAssignDefaultClientDB")->text(), "&Client Database");
    for (const char* name : {"edtLocalDBPassword", "edtRemoteClientDBPassword", "edtRemoteSupportDBPassword",
                             "edtPensionDBPassword", "edtReportsDBPassword", "edtLanguagesDBPassword"})
        EXPECT_EQ(C<QLineEdit>(name)->echoMode(), QLineEdit::Password) << name;
    // Not in debug mode: no custom support databases; no command line: no warnings.
    EXPECT_FALSE(Shown("lgDebugPensionSettings"));
    EXPECT_FALSE(Shown("lgDebugReportsSettings"));
    EXPECT_FALSE(Shown("lgDebugLanguagesSettings"));
    EXPECT_FALSE(Shown("lgWarning"));
}

TEST_F(ConnSettingsFrameTest, LoadingPutsTheStoredClientDatabaseFirstAndSelectsIt)
{
    Local().RenameClientDB("/x/stored.FDB");
    Local().ClientDBHistory() = QStringList{"/x/one.FDB", "/x/two.FDB"};
    Local().SetLocalDBUserName("LUSER");
    Local().SetLocalDBPassword("lpw");
    MakeFrame();
    auto* combo = C<QComboBox>("comLocalClientDB");
    EXPECT_EQ(combo->currentText(), "/x/stored.FDB");
    EXPECT_EQ(Items(combo),
              (QStringList{"/x/stored.FDB", "/x/one.FDB", "/x/two.FDB", TBaseDBConnSettings::DefaultClientDBName()}));
    EXPECT_EQ(C<QLineEdit>("edtLocalDBUserName")->text(), "LUSER");
    EXPECT_EQ(C<QLineEdit>("edtLocalDBPassword")->text(), "lpw");
    EXPECT_FALSE(FFrame->DataChanged());
    // The stored file does not exist: shown in red.
    EXPECT_TRUE(ShownRed(combo));
}

TEST_F(ConnSettingsFrameTest, ConnectionTypeShowsItsGroup)
{
    Config().SetActiveConnection(dbctLocal);
    MakeFrame();
    EXPECT_TRUE(Shown("lgLocalDB"));
    EXPECT_FALSE(Shown("lgRemoteDB"));
    C<TImageComboBox>("icbDBConnectionType")->setCurrentIndex(1);
    EXPECT_FALSE(Shown("lgLocalDB"));
    EXPECT_TRUE(Shown("lgRemoteDB"));
    EXPECT_TRUE(FFrame->DataChanged());

    // The support server is asked for only when the support files are not local.
    EXPECT_TRUE(Shown("edtRemoteSupportServer"));
    C<QCheckBox>("lcbRemoteSuportDBsLocal")->click();
    EXPECT_FALSE(Shown("edtRemoteSupportServer"));
    FFrame->SaveSettings();
    EXPECT_EQ(Config().ActiveConnection(), dbctRemote);
    EXPECT_TRUE(Remote().SupportDBsAreLocal());
}

TEST_F(ConnSettingsFrameTest, CustomFolderCheckShowsTheFolderAndItsDefaultButton)
{
    Local().SetUseDefaultSupportDir(true);
    MakeFrame();
    EXPECT_FALSE(Shown("comLocalSupportDir"));
    EXPECT_FALSE(Shown("btnLocalDBSupportToDefalt"));
    C<QCheckBox>("lcbLocalUseCustomDBSupportDir")->click();
    EXPECT_TRUE(C<QCheckBox>("lcbLocalUseCustomDBSupportDir")->isChecked());
    EXPECT_TRUE(Shown("comLocalSupportDir"));
    EXPECT_TRUE(Shown("btnLocalDBSupportToDefalt"));
    EXPECT_TRUE(FFrame->DataChanged());
}

TEST_F(ConnSettingsFrameTest, MissingSupportFolderIsRedAndDefaultButtonNeedsBothSupportFiles)
{
    const QString data = MakeFolder("common/Fenwold/Data");
    MakeFile("common/Fenwold/Data/KTWReports.FDB");
    Local().SetUseDefaultSupportDir(false);
    Local().SetSupportPath(FTemp.filePath("nofolder"));
    MakeFrame();
    auto* dir = C<QComboBox>("comLocalSupportDir");
    auto* toDefault = C<QPushButton>("btnLocalDBSupportToDefalt");
    EXPECT_TRUE(ShownRed(dir));
    EXPECT_FALSE(toDefault->isEnabled());   // no AssetAllocation.FDB

    MakeFile("common/Fenwold/Data/AssetAllocation.FDB");
    const QString existing = MakeFolder("support");
    TypeInto(dir, existing);
    EXPECT_FALSE(ShownRed(dir));
    EXPECT_TRUE(toDefault->isEnabled());
    EXPECT_EQ(Items(dir).first(), existing);

    toDefault->click();
    EXPECT_EQ(dir->currentText(), data);
    EXPECT_FALSE(toDefault->isEnabled());   // already the default
    FFrame->SaveSettings();
    EXPECT_EQ(Local().SupportPath(), data);
}

TEST_F(ConnSettingsFrameTest, AnsweringNoRestoresTheStoredFileAndLaterEditsStillRefreshTheList)
{
    const QString folder = MakeFolder("dbs");
    MakeFile("dbs/Clients.FDB");
    MakeFile("dbs/Other.FDB");
    Local().RenameClientDB(folder + "Stored.FDB");
    MakeFrame();
    FFrame->SetShowConfimChangeMsg(true);
    auto* combo = C<QComboBox>("comLocalClientDB");
    const QStringList loaded = Items(combo);

    AnswerNext(false);
    combo->lineEdit()->end(false);
    QTest::keyClick(combo->lineEdit(), Qt::Key_X);
    ASSERT_EQ(Questions().size(), 1);
    EXPECT_EQ(Questions()[0], "|Changing path and/or file name value(s) will close all the current open windows. "
                              "Continue?");
    EXPECT_EQ(FUi->Questions[0].Kind, mtWarning);
    EXPECT_EQ(combo->currentText(), folder + "Stored.FDB");
    EXPECT_EQ(Items(combo), loaded);
    Leave(combo);
    EXPECT_FALSE(FFrame->DataChanged());

    // Asked again; Yes lets the list follow the typing.
    AnswerNext(true);
    combo->lineEdit()->setText(folder);
    QTest::keyClicks(combo->lineEdit(), "Cl");
    EXPECT_EQ(Questions().size(), 2);
    EXPECT_EQ(combo->currentText(), folder + "Cl");
    EXPECT_EQ(Items(combo), (QStringList{folder + "Clients.FDB", TBaseDBConnSettings::DefaultClientDBName()}));
    // Confirmed once for the whole edit.
    QTest::keyClicks(combo->lineEdit(), "i");
    EXPECT_EQ(Questions().size(), 2);

    Leave(combo);
    EXPECT_EQ(Items(combo).first(), folder + "Cli");
    EXPECT_TRUE(FFrame->DataChanged());
}

TEST_F(ConnSettingsFrameTest, AssignActionsFillDefaults)
{
    Local().RenameClientDB("/x/stored.FDB");
    MakeFrame();
    FFrame->SetShowConfimChangeMsg(true);
    C<QLineEdit>("edtLocalDBUserName")->setText("someone");
    C<QAction>("actAssignDefaultClientDB")->trigger();
    // No confirmation: the change handling does not run.
    EXPECT_TRUE(Questions().isEmpty());
    EXPECT_EQ(C<QComboBox>("comLocalClientDB")->currentText(), TBaseDBConnSettings::DefaultClientDBName());
    EXPECT_EQ(C<QToolButton>("btnAssignLocalDefault")->text(), "Assign Default\nClient Database");
    // The button repeats the action chosen last.
    C<QComboBox>("comLocalClientDB")->setEditText("/x/other.FDB");
    C<QToolButton>("btnAssignLocalDefault")->click();
    EXPECT_EQ(C<QComboBox>("comLocalClientDB")->currentText(), TBaseDBConnSettings::DefaultClientDBName());
    EXPECT_EQ(C<QLineEdit>("edtLocalDBUserName")->text(), "someone");

    C<QAction>("actAssignDefaultUserPassword")->trigger();
    EXPECT_EQ(C<QLineEdit>("edtLocalDBUserName")->text(), "SYSDBA");
    EXPECT_EQ(C<QLineEdit>("edtLocalDBPassword")->text(), "inst-Pw9");
    FFrame->SaveSettings();
    EXPECT_EQ(Local().ClientDB(), TBaseDBConnSettings::DefaultClientDBName());
    EXPECT_EQ(Local().LocalDBUserName(), "SYSDBA");
    EXPECT_EQ(Local().LocalDBPassword(), "inst-Pw9");
}

TEST_F(ConnSettingsFrameTest, TypedValuesAreSavedOnlyBySaveSettings)
{
    Config().SetActiveConnection(dbctRemote);
    Remote().SetServer("oldhost");
    MakeFrame();
    TypeInto(C<QComboBox>("comRemoteDBServer"), "newhost");
    TypeInto(C<QComboBox>("comRemoteClientDB"), "/srv/new.FDB");
    TypeInto(C<QLineEdit>("edtRemoteClientDBUserName"), "ruser");
    TypeInto(C<QLineEdit>("edtRemoteClientDBPassword"), "rpw");
    TypeInto(C<QLineEdit>("edtRemoteSupportServer"), "shost");
    TypeInto(C<QComboBox>("comRemoteDBSupportDir"), "/srv/support");
    TypeInto(C<QLineEdit>("edtRemoteSupportDBUserName"), "suser");
    TypeInto(C<QLineEdit>("edtRemoteSupportDBPassword"), "spw");
    EXPECT_TRUE(FFrame->DataChanged());
    EXPECT_EQ(Items(C<QComboBox>("comRemoteDBServer")).first(), "newhost");
    EXPECT_EQ(Remote().Server(), "oldhost");

    FFrame->SaveSettings();
    EXPECT_FALSE(FFrame->DataChanged());
    EXPECT_EQ(Remote().Server(), "newhost");
    EXPECT_EQ(Remote().ServerHistory().first(), "newhost");
    EXPECT_EQ(Remote().ClientDB(), "/srv/new.FDB");
    EXPECT_EQ(Remote().ClientDBUserName(), "ruser");
    EXPECT_EQ(Remote().ClientDBPassword(), "rpw");
    EXPECT_EQ(Remote().SupportDBServer(), "shost");
    EXPECT_EQ(Remote().SupportPath(), "/srv/support/");
    EXPECT_EQ(Remote().SupportDBUserName(), "suser");
    EXPECT_EQ(Remote().SupportDBPassword(), "spw");
}

TEST_F(ConnSettingsFrameTest, DebugModeShowsCustomConnectionsWithTheirFieldsWhenChecked)
{
    DebugSwitchOn();   // the command line is read first, then replaced
    SetDebugSwitch(true);
    Local().SetUseCustomLanguagesDB(true);
    Local().SetLanguagesPathDBName("/p/lang.fdb");
    MakeFrame();
    EXPECT_TRUE(Shown("lgDebugPensionSettings"));
    EXPECT_TRUE(Shown("lgDebugReportsSettings"));
    EXPECT_TRUE(Shown("lgDebugLanguagesSettings"));
    EXPECT_FALSE(Shown("edtPensionServer"));
    EXPECT_TRUE(Shown("edtLanguagesPathDBName"));
    EXPECT_EQ(C<QLineEdit>("edtLanguagesPathDBName")->text(), "/p/lang.fdb");
    EXPECT_EQ(C<QCheckBox>("chkUseCustomPensionDB")->text(), "Use Custom Pension Plan Database Connection");

    C<QCheckBox>("chkUseCustomPensionDB")->click();
    EXPECT_TRUE(Shown("edtPensionServer"));
    TypeInto(C<QLineEdit>("edtPensionServer"), "penhost");
    FFrame->SaveSettings();
    EXPECT_TRUE(Local().UseCustomPensionDB());
    EXPECT_EQ(Local().PensionServer(), "penhost");
}

TEST_F(ConnSettingsFrameTest, CommandLineOverridesShowTheWarnings)
{
    SetCommandLineArgs({"/DB:/elsewhere/PELX.FDB"});
    TDBConnParams params;
    Config().ConfigClientDBConn(params);
    MakeFrame();
    EXPECT_TRUE(Shown("lgWarning"));
    EXPECT_TRUE(Shown("lliDBOverride"));
    EXPECT_FALSE(Shown("lliSupportDBOverride"));
    EXPECT_EQ(C<TLayoutItem>("lliDBOverride")->Caption(), "Command Line May Override Database Connection Settings");
}

TEST_F(ConnSettingsFrameTest, TestButtonTestsTheTypedValuesWithoutSavingThem)
{
    Local().RenameClientDB("/x/stored.FDB");
    MakeFrame();
    TypeInto(C<QComboBox>("comLocalClientDB"), FTemp.filePath("missing.FDB"));
    C<QPushButton>("btnTestLocalDBConns")->click();
    ASSERT_FALSE(Errors().isEmpty());
    EXPECT_TRUE(Errors()[0].startsWith("Unable to Connect to Local Client Database|"));
    EXPECT_TRUE(Errors()[0].contains("missing.FDB")) << Errors()[0].toStdString();
    EXPECT_EQ(Local().ClientDB(), "/x/stored.FDB");
}

}  // namespace
