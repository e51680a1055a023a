// The update settings ("Updates") and their settings page.
#include "UpdateTestSupport.h"

#include "core/NumberRoutines.h"
#include "core/types/Clock.h"
#include "core/types/IniFiles.h"
#include "platform/ui/CheckListBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

int RegistryLastCheck(int aDefault = -12345)
{
    TRegistry reg(KEY_READ);
    if (!reg.OpenKeyReadOnly(QLatin1String(MakerRegistryKey)))
        return aDefault;
    return reg.ReadIntegerDef("LastCheckUpdate", aDefault);
}

void WriteRegistryLastCheck(int aValue)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QLatin1String(MakerRegistryKey), true));
    reg.WriteInteger("LastCheckUpdate", aValue);
}

}   // namespace

class UpdateSettingsTest : public UpdateTest
{
protected:
    TMemIniFile FIni;
};

// TSetupUpdates is not copyable; the tests load into their own object.
#define LOAD(object, text)                                                                                             \
    FIni.SetText(text);                                                                                                \
    TSetupUpdates object(&FIni);                                                                                       \
    object.LoadSettings(FIni)

TEST_F(UpdateSettingsTest, AnEmptyTextGivesTheDefaults)
{
    LOAD(s, "");
    EXPECT_TRUE(s.Active());
    EXPECT_EQ(s.Frequency(), cfufDaily);
    EXPECT_EQ(s.LastChecked(), 0);
    EXPECT_EQ(s.StateIds().Count(), 0);
    EXPECT_EQ(s.StateAbbrs(), "");
}

TEST_F(UpdateSettingsTest, ActiveAndFrequencyComeFromMainUntilAppUpdatesExists)
{
    {
        LOAD(s, "[Main]\r\nCheckForUpdates=0\r\nCheckForUpdateFreq=2\r\n");
        EXPECT_FALSE(s.Active());
        EXPECT_EQ(s.Frequency(), cfufMonthly);
    }
    {
        // Once "AppUpdates" exists, "Main" is not read, even for a key
        // "AppUpdates" lacks.
        LOAD(s, "[Main]\r\nCheckForUpdates=0\r\nCheckForUpdateFreq=2\r\n[AppUpdates]\r\nCheckForUpdateFreq=1\r\n");
        EXPECT_TRUE(s.Active());
        EXPECT_EQ(s.Frequency(), cfufWeekly);
    }
}

TEST_F(UpdateSettingsTest, AFrequencyOutsideTheChoicesReadsAsDaily)
{
    for (const char* stored : {"-1", "3", "99", "weekly", ""})
    {
        LOAD(s, QString("[AppUpdates]\r\nCheckForUpdateFreq=%1\r\n").arg(stored));
        EXPECT_EQ(s.Frequency(), cfufDaily) << stored;
    }
}

TEST_F(UpdateSettingsTest, StateIdsSkipPiecesThatAreNoIdsAndAreReadOnlyFromAppUpdates)
{
    {
        LOAD(s, "[AppUpdates]\r\nStateIds=5, x,-3,0,,44 , 7.5,7\r\n");
        EXPECT_EQ(s.StateIds().CommaText(), "5, 44, 7");
    }
    {
        LOAD(s, "[Main]\r\nStateIds=5\r\n");
        EXPECT_EQ(s.StateIds().Count(), 0);
    }
}

TEST_F(UpdateSettingsTest, SavingWritesAppUpdatesAndTheRegistryAndReadsBackTheSame)
{
    FIni.SetText("[Main]\r\nCheckForUpdates=0\r\n");
    TSetupUpdates s(&FIni);
    s.LoadSettings(FIni);
    s.SetActive(true);
    s.SetFrequency(cfufWeekly);
    s.SetLastChecked(45123);
    s.StateIds().Add(GetStateIDByText("TX"));
    s.StateIds().Add(GetStateIDByText("CA"));
    s.SaveSettings(FIni);

    EXPECT_EQ(FIni.ReadString("AppUpdates", "CheckForUpdates", "?"), "1");
    EXPECT_EQ(FIni.ReadString("AppUpdates", "CheckForUpdateFreq", "?"), "1");
    EXPECT_EQ(FIni.ReadString("AppUpdates", "StateIDs", "?"),
              QString("%1,%2").arg(GetStateIDByText("TX")).arg(GetStateIDByText("CA")));
    EXPECT_EQ(RegistryLastCheck(), 45123);

    TSetupUpdates back(&FIni);
    back.LoadSettings(FIni);
    EXPECT_TRUE(back.Active());
    EXPECT_EQ(back.Frequency(), cfufWeekly);
    EXPECT_EQ(back.LastChecked(), 45123);
    EXPECT_EQ(back.StateAbbrs(), "TX,CA");
}

TEST_F(UpdateSettingsTest, LastCheckedIsNeverWhenTheRegistryHasNoDayNumber)
{
    {
        LOAD(s, "");
        EXPECT_EQ(s.LastChecked(), 0) << "no value";
    }
    for (int stored : {-5, 3000000})
    {
        WriteRegistryLastCheck(stored);
        LOAD(s, "");
        EXPECT_EQ(s.LastChecked(), 0) << stored;
    }
    WriteRegistryLastCheck(45000);
    LOAD(s, "");
    EXPECT_EQ(s.LastChecked(), 45000);
}

TEST_F(UpdateSettingsTest, ACheckIsDueOnceTheFrequencysDaysHavePassed)
{
    const int today = 45200;
    TFixedClock clock(today + 0.75);
    struct Case
    {
        const char* Name;
        bool Active;
        TCheckForUpdateFrequency Frequency;
        int LastChecked;
        bool Due;
    };
    const Case cases[] = {
        {"weekly, six days ago", true, cfufWeekly, today - 6, false},
        {"weekly, seven days ago", true, cfufWeekly, today - 7, true},
        {"daily, today", true, cfufDaily, today, false},
        {"daily, yesterday", true, cfufDaily, today - 1, true},
        {"monthly, 29 days ago", true, cfufMonthly, today - 29, false},
        {"monthly, 30 days ago", true, cfufMonthly, today - 30, true},
        {"never checked", true, cfufMonthly, 0, true},
        {"off", false, cfufDaily, 0, false},
        {"checked in the future", true, cfufDaily, today + 3, false},
    };
    for (const Case& c : cases)
    {
        TSetupUpdates s(nullptr);
        s.SetActive(c.Active);
        s.SetFrequency(c.Frequency);
        s.SetLastChecked(c.LastChecked);
        EXPECT_EQ(s.CheckForUpdate(), c.Due) << c.Name;
    }
}

TEST_F(UpdateSettingsTest, StateAbbreviationsLeaveOutIdsThatNameNoState)
{
    TSetupUpdates s(nullptr);
    for (int id : {GetStateIDByText("TX"), 0, 100, 101, 999, GetStateIDByText("NY")})
        s.StateIds().Add(id);
    EXPECT_EQ(s.StateAbbrs(), "TX,NY");
}

TEST_F(UpdateSettingsTest, FrequenciesHaveTheirDaysAndNames)
{
    EXPECT_EQ(CheckForUpdateFrequencyDays(cfufDaily), 1);
    EXPECT_EQ(CheckForUpdateFrequencyDays(cfufWeekly), 7);
    EXPECT_EQ(CheckForUpdateFrequencyDays(cfufMonthly), 30);
    EXPECT_EQ(CheckForUpdateFrequencyName(cfufWeekly), "Weekly");
    TSetupUpdates s(nullptr);
    s.SetFrequency(static_cast<TCheckForUpdateFrequency>(7));
    EXPECT_EQ(s.Frequency(), cfufDaily);
}

TEST_F(UpdateSettingsTest, TheSettingsAreRegisteredAsUpdates)
{
    EXPECT_NE(Updates(), nullptr);
    EXPECT_EQ(SetupUpdatesRegistration().Key, "Updates");
}

// ---------------------------------------------------------------- the page

class SetupUpdatesPageTest : public UpdateTest
{
protected:
    template <class T>
    T* Child(const QString& aName)
    {
        T* child = FPage->findChild<T*>(aName);
        EXPECT_NE(child, nullptr) << aName.toStdString();
        return child;
    }
    void MakePage()
    {
        FPage = std::make_unique<TfrmSetupUpdates>();
        FPage->LoadSettings();
    }
    std::unique_ptr<TfrmSetupUpdates> FPage;
};

TEST_F(SetupUpdatesPageTest, ListsTheFiftyStatesAndWashingtonDCAndChecksTheChosenOnes)
{
    Updates()->StateIds().Add(GetStateIDByText("TX"));
    Updates()->StateIds().Add(GetStateIDByText("AL"));
    MakePage();
    auto* list = Child<TCheckListBox>("clbStates");
    ASSERT_EQ(list->ItemCount(), 51);
    EXPECT_EQ(list->ItemText(0), "Alabama");
    QStringList names;
    for (int i = 0; i < list->ItemCount(); ++i)
        names << list->ItemText(i);
    EXPECT_TRUE(names.contains("Washington DC"));
    EXPECT_FALSE(names.contains("Federal"));
    EXPECT_FALSE(names.contains("Private Plans"));
    EXPECT_EQ(FPage->CheckedStateIds(), (QList<int>{GetStateIDByText("AL"), GetStateIDByText("TX")}));
    EXPECT_EQ(Child<QLabel>("lblSelectedStates")->text(), "Alabama, Texas");
    EXPECT_EQ(Child<QLabel>("lblSelectedCaption")->text(), "Selected States:");
    EXPECT_EQ(Child<QCheckBox>("chkActive")->text(), "Automatically Check for Updates");
    EXPECT_EQ(TfrmSetupUpdates::ClassCalculatorName(), "Updates");
}

TEST_F(SetupUpdatesPageTest, SelectButtonsFollowTheTicks)
{
    MakePage();
    auto* all = Child<QPushButton>("btnSelectAll");
    auto* none = Child<QPushButton>("btnSelectNone");
    auto* label = Child<QLabel>("lblSelectedStates");
    EXPECT_TRUE(all->isEnabled());
    EXPECT_FALSE(none->isEnabled());
    EXPECT_EQ(label->text(), "None");

    all->click();
    EXPECT_FALSE(all->isEnabled());
    EXPECT_TRUE(none->isEnabled());
    EXPECT_EQ(FPage->CheckedStateIds().size(), 51);

    Child<TCheckListBox>("clbStates")->SetChecked(0, false);
    EXPECT_TRUE(all->isEnabled());
    Child<QPushButton>("btnInvert")->click();
    EXPECT_EQ(FPage->CheckedStateIds(), QList<int>{GetStateIDByText("AL")});
    EXPECT_EQ(label->text(), "Alabama");

    none->click();
    EXPECT_TRUE(FPage->CheckedStateIds().isEmpty());
    EXPECT_EQ(label->text(), "None");
}

TEST_F(SetupUpdatesPageTest, TurningAutomaticChecksOffDisablesFrequencyAndStates)
{
    Updates()->SetActive(false);
    MakePage();
    EXPECT_FALSE(Child<QComboBox>("cbFrequency")->isEnabled());
    EXPECT_FALSE(Child<TCheckListBox>("clbStates")->isEnabled());
    Child<QCheckBox>("chkActive")->setChecked(true);
    EXPECT_TRUE(Child<QComboBox>("cbFrequency")->isEnabled());
    EXPECT_TRUE(Child<TCheckListBox>("clbStates")->isEnabled());
}

TEST_F(SetupUpdatesPageTest, SavingWritesActiveFrequencyAndTheCheckedIdsInListOrder)
{
    Updates()->StateIds().Add(GetStateIDByText("NY"));
    MakePage();
    auto* combo = Child<QComboBox>("cbFrequency");
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), "Monthly");
    combo->setCurrentIndex(1);
    Child<QCheckBox>("chkActive")->setChecked(false);
    auto* list = Child<TCheckListBox>("clbStates");
    for (int i = 0; i < list->ItemCount(); ++i)
        if (list->ItemText(i) == "Texas" || list->ItemText(i) == "California")
            list->SetChecked(i, true);
    FPage->SaveSettings();

    EXPECT_FALSE(Updates()->Active());
    EXPECT_EQ(Updates()->Frequency(), cfufWeekly);
    EXPECT_EQ(Updates()->StateAbbrs(), "CA,NY,TX");
}

TEST_F(SetupUpdatesPageTest, ThePageIsRegisteredUnderItsPath)
{
    ClearSetupFormClasses();
    RegisterSetupUpdates();
    const TSetupFormClass* page = FindSetupFormClass("TfrmSetupUpdates");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->ClassCalculatorName(), "Updates");
    std::unique_ptr<TfrmSetupBase> made(page->Create(nullptr));
    EXPECT_NE(qobject_cast<TfrmSetupUpdates*>(made.get()), nullptr);
    ClearSetupFormClasses();
}
