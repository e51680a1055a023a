#pragma once
// The agent's general program options ("System") and the interest
// calculator's options ("IntCalc"). Both live in the agent's settings text;
// the one exception is the choice of file dialog style, which belongs to
// the computer's user and is kept in the registry below the maker's key.
#include "core/Config.h"

#include <QString>
#include <functional>

class TConfigFields;

// How the client windows show a client. Stored as its ordinal.
enum TClientEditDisplayMode { cedmSimple = 0, cedmDetail = 1 };

class TSystemSetup : public TBaseConfig
{
public:
    // Defaults of a new object: UseShortYMFormat and ShowZorazAdaFields on,
    // cedmSimple, everything else empty, false or 0. LoadSettings applies
    // the defaults of missing keys.
    explicit TSystemSetup(TMemIniFile* aIF);
    ~TSystemSetup() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    // The backup file offered when nothing is stored: "PELX.zip" in the
    // user's home folder.
    static QString DefaultBackupFile();

    bool ImportedBDEData() const { return FImportedBDEData; }
    void SetImportedBDEData(bool aValue) { FImportedBDEData = aValue; }
    const QString& BackupFile() const { return FBackupFile; }
    void SetBackupFile(const QString& aValue) { FBackupFile = aValue; }
    int LargeIconCount() const { return FLargeIconCount; }
    void SetLargeIconCount(int aValue) { FLargeIconCount = aValue; }
    bool ShowDateInStatusBar() const { return FShowDateInStatusBar; }
    void SetShowDateInStatusBar(bool aValue) { FShowDateInStatusBar = aValue; }
    bool ShowTimeInStatusBar() const { return FShowTimeInStatusBar; }
    void SetShowTimeInStatusBar(bool aValue) { FShowTimeInStatusBar = aValue; }
    bool ShowSSNInNewClientDlg() const { return FShowSSNInNewClientDlg; }
    void SetShowSSNInNewClientDlg(bool aValue) { FShowSSNInNewClientDlg = aValue; }
    bool PieChartsIn2D() const { return FPieChartsIn2D; }
    void SetPieChartsIn2D(bool aValue) { FPieChartsIn2D = aValue; }
    bool StatusVisible() const { return FStatusVisible; }
    void SetStatusVisible(bool aValue) { FStatusVisible = aValue; }
    bool ShowQuickAccessToolbar() const { return FShowQuickAccessToolbar; }
    void SetShowQuickAccessToolbar(bool aValue) { FShowQuickAccessToolbar = aValue; }
    bool TurnNumLocksOn() const { return FTurnNumLocksOn; }
    void SetTurnNumLocksOn(bool aValue) { FTurnNumLocksOn = aValue; }
    // The client open when the agent last disconnected; -1 for none.
    int FileNumber() const { return FFileNumber; }
    void SetFileNumber(int aValue) { FFileNumber = aValue; }
    // The tenths flag of YearsMonthsDescription.
    bool ShowFractionalMonthsInYearDescrip() const { return FShowFractionalMonthsInYearDescrip; }
    void SetShowFractionalMonthsInYearDescrip(bool aValue) { FShowFractionalMonthsInYearDescrip = aValue; }
    bool ShowZorazAdaFields() const { return FShowZorazAdaFields; }
    void SetShowZorazAdaFields(bool aValue) { FShowZorazAdaFields = aValue; }
    TClientEditDisplayMode ClientEditDisplayMode() const { return FClientEditDisplayMode; }
    // A value that is no TClientEditDisplayMode becomes cedmSimple.
    void SetClientEditDisplayMode(TClientEditDisplayMode aValue);
    bool ShowArchivedCalculators() const { return FShowArchivedCalculators; }
    void SetShowArchivedCalculators(bool aValue) { FShowArchivedCalculators = aValue; }
    bool ShowTSPAllocMethodChange() const { return FShowTSPAllocMethodChange; }
    void SetShowTSPAllocMethodChange(bool aValue) { FShowTSPAllocMethodChange = aValue; }
    // The two options of modal windows (ShowModalDimmed).
    bool SetPopupMode() const { return FSetPopupMode; }
    void SetSetPopupMode(bool aValue) { FSetPopupMode = aValue; }
    bool DimBackgroundForModals() const { return FDimBackgroundForModals; }
    void SetDimBackgroundForModals(bool aValue) { FDimBackgroundForModals = aValue; }
    bool AllowGenderPronouns() const { return FAllowGenderPronouns; }
    void SetAllowGenderPronouns(bool aValue) { FAllowGenderPronouns = aValue; }
    bool DisableDateEditorAnnimation() const { return FDisableDateEditorAnnimation; }
    void SetDisableDateEditorAnnimation(bool aValue) { FDisableDateEditorAnnimation = aValue; }
    bool MinProgHeaders() const { return FMinProgHeaders; }
    void SetMinProgHeaders(bool aValue) { FMinProgHeaders = aValue; }
    bool HideProgTabs() const { return FHideProgTabs; }
    void SetHideProgTabs(bool aValue) { FHideProgTabs = aValue; }
    // The short-form flag of YearsMonthsDescription; not stored.
    bool UseShortYMFormat() const { return FUseShortYMFormat; }
    void SetUseShortYMFormat(bool aValue) { FUseShortYMFormat = aValue; }

    // The user's choice of file dialog: the desktop's own dialogs (true) or
    // the program's built-in ones. Kept in the registry, not in the agent's
    // settings.
    bool UseLatestCommonDialogs() const { return FUseLatestCommonDialogs; }
    // A changed value is stored and written at once to the registry value
    // "UseLatestCommonDlgs" of the maker's key + "Dialogs" (created when
    // missing). Raises ERegistryException when it cannot be written; the
    // new choice is kept for this run all the same.
    void SetUseLatestCommonDialogs(bool aValue);

    // Every file open and save dialog is shown between these two calls
    // (TCmnDlgScope does both). The dialog style is fixed for the whole
    // time a dialog is showing, also for dialogs opened from within it; the
    // stored choice is never touched by them. An AfterShowCmnDlg without a
    // matching BeforeShowCmnDlg does nothing.
    void BeforeShowCmnDlg();
    void AfterShowCmnDlg();
    bool CmnDlgShowing() const { return FCmnDlgDepth > 0; }
    // The style the file dialog being shown uses: the choice in effect at
    // the outermost BeforeShowCmnDlg; outside a dialog the stored choice.
    bool CmnDlgUseLatest() const { return CmnDlgShowing() ? FCmnDlgUseLatest : FUseLatestCommonDialogs; }

    // Switches Num Lock on when it is off. Called by LoadSettings when
    // TurnNumLocksOn is set. Desktops have no common way to do it, so it
    // does nothing until a platform layer installs a handler (an empty one
    // removes it).
    static void SetNumLockOnHandler(std::function<void()> aHandler);

private:
    TConfigFields Fields();

    bool FImportedBDEData = false;
    QString FBackupFile;
    bool FIconBarCaptions = false;   // kept and stored; it has no accessor
    int FLargeIconCount = 0;
    bool FShowDateInStatusBar = false;
    bool FShowTimeInStatusBar = false;
    bool FShowSSNInNewClientDlg = false;
    bool FPieChartsIn2D = false;
    bool FStatusVisible = false;
    bool FShowQuickAccessToolbar = false;
    bool FTurnNumLocksOn = false;
    int FFileNumber = 0;
    bool FShowFractionalMonthsInYearDescrip = false;
    bool FShowZorazAdaFields = true;
    TClientEditDisplayMode FClientEditDisplayMode = cedmSimple;
    bool FShowArchivedCalculators = false;
    bool FShowTSPAllocMethodChange = false;
    bool FSetPopupMode = false;
    bool FDimBackgroundForModals = false;
    bool FAllowGenderPronouns = false;
    bool FDisableDateEditorAnnimation = false;
    bool FMinProgHeaders = false;
    bool FHideProgTabs = false;
    bool FUseLatestCommonDialogs = false;
    bool FUseShortYMFormat = true;

    int FCmnDlgDepth = 0;
    bool FCmnDlgUseLatest = false;
};

// Shows a file dialog between BeforeShowCmnDlg and AfterShowCmnDlg of aSetup
// (null: nothing), also when the dialog code raises.
class TCmnDlgScope
{
public:
    explicit TCmnDlgScope(TSystemSetup* aSetup) : FSetup(aSetup)
    {
        if (FSetup)
            FSetup->BeforeShowCmnDlg();
    }
    ~TCmnDlgScope()
    {
        if (FSetup)
            FSetup->AfterShowCmnDlg();
    }
    TCmnDlgScope(const TCmnDlgScope&) = delete;
    TCmnDlgScope& operator=(const TCmnDlgScope&) = delete;

private:
    TSystemSetup* FSetup;
};

// The interest calculator's options, section "InterestCalc".
class TIntCalcSetup : public TBaseConfig
{
public:
    explicit TIntCalcSetup(TMemIniFile* aIF);
    ~TIntCalcSetup() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    bool ChartSeries1Area() const { return FChartSeries1Area; }
    void SetChartSeries1Area(bool aValue) { FChartSeries1Area = aValue; }
    bool ChartSeries2Area() const { return FChartSeries2Area; }
    void SetChartSeries2Area(bool aValue) { FChartSeries2Area = aValue; }
    bool UseDates() const { return FUseDates; }
    void SetUseDates(bool aValue) { FUseDates = aValue; }
    bool IncludeTaxRate() const { return FIncludeTaxRate; }
    void SetIncludeTaxRate(bool aValue) { FIncludeTaxRate = aValue; }
    int GridDisplayType() const { return FGridDisplayType; }
    void SetGridDisplayType(int aValue) { FGridDisplayType = aValue; }

private:
    TConfigFields Fields();

    bool FChartSeries1Area = false;
    bool FChartSeries2Area = false;
    bool FUseDates = false;
    bool FIncludeTaxRate = false;
    int FGridDisplayType = 0;
};
