#pragma once
// The agent's program-update settings ("Updates") and their settings page
// "Updates".
//
// Where the values live:
//   LastChecked  registry, current user, maker's key, integer value
//                "LastCheckUpdate" (0, never, when missing or no day number)
//   Active       agent's settings text, section "AppUpdates" (read from
//                "Main" when "AppUpdates" does not exist yet), key
//                "CheckForUpdates", default on
//   Frequency    same section, key "CheckForUpdateFreq", 0..2, anything
//                else reads as daily
//   StateIds     section "AppUpdates" always, key "StateIDs", ids joined by
//                commas; pieces that are not whole numbers above 0 are
//                skipped
// Saving always writes the section "AppUpdates" and the registry value.
#include "core/Config.h"
#include "core/ConfigRegistration.h"
#include "core/TypedLists.h"
#include "shell/forms/SetupBaseForm.h"

#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class TCheckListBox;
class TConfigFields;
class TLayoutGroup;

enum TCheckForUpdateFrequency
{
    cfufDaily = 0,
    cfufWeekly = 1,
    cfufMonthly = 2
};

// The days between two checks (1, 7, 30) and the names ("Daily", "Weekly",
// "Monthly"); an ordinal outside the enumeration counts as daily.
int CheckForUpdateFrequencyDays(TCheckForUpdateFrequency aFrequency);
QString CheckForUpdateFrequencyName(TCheckForUpdateFrequency aFrequency);

class TSetupUpdates : public TBaseConfig
{
public:
    explicit TSetupUpdates(TMemIniFile* aIF);
    ~TSetupUpdates() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    TCheckForUpdateFrequency Frequency() const { return FFrequency; }
    // A value that is no frequency becomes cfufDaily.
    void SetFrequency(TCheckForUpdateFrequency aValue);
    bool Active() const { return FActive; }
    void SetActive(bool aValue) { FActive = aValue; }
    // Day number (whole days since 30 December 1899) of the last check
    // without errors; 0 = never.
    int LastChecked() const { return FLastChecked; }
    void SetLastChecked(int aValue) { FLastChecked = aValue; }
    // The US state ids whose updates the agent wants.
    const TIntegerList& StateIds() const { return FStateIDs; }
    TIntegerList& StateIds() { return FStateIDs; }

    // The postal abbreviations of StateIds joined with ","; ids that name
    // no state are left out (an empty abbreviation would match empty
    // pieces of a "states" line).
    QString StateAbbrs() const;
    // Automatic checking is on and today's day number is at least
    // LastChecked + the frequency's days.
    bool CheckForUpdate() const;

private:
    TConfigFields Fields();

    TCheckForUpdateFrequency FFrequency = cfufDaily;
    bool FActive = true;
    int FLastChecked = 0;
    TIntegerList FStateIDs;
};

// The registration of the settings class under "Updates".
TSettingsRegistration SetupUpdatesRegistration();

// "Select which state(s) ..." list: the ids, and the text after
// "Selected States:": the checked names joined with ", ", "None" when none.
QString SelectedStatesText(const QStringList& aCheckedNames);

// The settings page "Updates".
class TfrmSetupUpdates : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupUpdates(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Updates"); }
    static int HelpContext() { return 68500; }

    void LoadSettings() override;
    // Writes Active, Frequency and the ids of the checked states in list
    // order.
    void SaveSettings() override;

    // The checked state ids in list order.
    QList<int> CheckedStateIds() const;

protected:
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void UpdateControls();
    void UpdateSelectedStatesWidth();
    void SetAllChecked(int aMode);   // 0 none, 1 all, 2 invert

    TSetupUpdates* FSetup = nullptr;
    bool FLoading = false;

    QCheckBox* chkActive = nullptr;
    QComboBox* cbFrequency = nullptr;
    TLayoutGroup* lgStates = nullptr;
    QLabel* lblStatesHeader = nullptr;
    TCheckListBox* clbStates = nullptr;
    QPushButton* btnSelectAll = nullptr;
    QPushButton* btnSelectNone = nullptr;
    QPushButton* btnInvert = nullptr;
    QLabel* lblSelectedCaption = nullptr;
    QLabel* lblSelectedStates = nullptr;
};

// Registers the page (with the shell support pages at start-up).
void RegisterSetupUpdates();
