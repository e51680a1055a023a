#include "core/SystemSetup.h"
#include "core/ConfigFields.h"
#include "core/types/IniFiles.h"
#include "platform/registry/Registry.h"
#include "platform/trace/Trace.h"

#include <QDir>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString SectionMain = QStringLiteral("Main");
const QString SectionBackup = QStringLiteral("Backup");
// A section of older versions; it goes whenever the settings are touched.
const QString SectionBackupDirs = QStringLiteral("BackupDirs");
const QString DialogsKey = QStringLiteral("Dialogs");
const QString UseLatestValue = QStringLiteral("UseLatestCommonDlgs");

std::function<void()>& NumLockOnHandler()
{
    static std::function<void()> handler;
    return handler;
}

// The maker's key + "Dialogs", created when missing; false when it cannot
// be opened (the maker's key must be open first, or the sub-key would be
// looked for at the root).
bool OpenDialogsKey(TRegistry& aReg)
{
    return aReg.HasCurrentKey() && aReg.OpenKey(DialogsKey, true);
}

bool FirstTimeLoadingConfig()
{
    TConfig* config = GetConfig();
    return config && config->FirstTimeLoadingConfig();
}

}  // namespace

// ---------------------------------------------------------------- TSystemSetup

TSystemSetup::TSystemSetup(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TSystemSetup::~TSystemSetup() = default;

QString TSystemSetup::DefaultBackupFile()
{
    return QDir::homePath() + QStringLiteral("/PELX.zip");
}

void TSystemSetup::SetClientEditDisplayMode(TClientEditDisplayMode aValue)
{
    FClientEditDisplayMode = aValue == cedmDetail ? cedmDetail : cedmSimple;
}

// Every key of the agent's settings text, in the order it is written.
TConfigFields TSystemSetup::Fields()
{
    return {
        {SectionBackup, u"File Name"_s, FBackupFile, DefaultBackupFile},
        {SectionMain, u"ImportedBDEData"_s, FImportedBDEData, false},
        {SectionMain, u"CaptionsVisible"_s, FIconBarCaptions, true},
        {SectionMain, u"LargeIconCount"_s, FLargeIconCount, 4},
        {SectionMain, u"ShowDateInStatusBar"_s, FShowDateInStatusBar, true},
        {SectionMain, u"ShowTimeInStatusBar"_s, FShowTimeInStatusBar, true},
        {SectionMain, u"ShowSSNInNewClientDlg"_s, FShowSSNInNewClientDlg, false},
        {SectionMain, u"PieChartsIn2D"_s, FPieChartsIn2D, true},
        {SectionMain, u"StatusBar"_s, FStatusVisible, true},
        {SectionMain, u"QuickAccessToolbar"_s, FShowQuickAccessToolbar, true},
        {SectionMain, u"NumLocksOn"_s, FTurnNumLocksOn, false},
        {SectionMain, u"FileNumber"_s, FFileNumber, -1},
        {SectionMain, u"ShowFractionalMonthsInYearDescrip"_s, FShowFractionalMonthsInYearDescrip, false},
        {SectionMain, u"ShowZorazAdaFields"_s, FShowZorazAdaFields, true},
        {SectionMain, u"ClientEditDisplayMode"_s, FClientEditDisplayMode, cedmSimple, cedmDetail},
        {SectionMain, u"ShowArchivedCalculators"_s, FShowArchivedCalculators, false},
        // An agent without stored settings has never seen the TSP allocation
        // method change, so there is nothing to point out to them.
        {SectionMain, u"ShowTSPAllocMethodChange"_s, FShowTSPAllocMethodChange,
         [] { return !FirstTimeLoadingConfig(); }},
        {SectionMain, u"SetPopupMode"_s, FSetPopupMode, true},
        {SectionMain, u"DimBackgroundForModals"_s, FDimBackgroundForModals, true},
        {SectionMain, u"AllowGenderPronouns"_s, FAllowGenderPronouns, true},
        {SectionMain, u"DisableDateEditorAnnimation"_s, FDisableDateEditorAnnimation, false},
        {SectionMain, u"MinProgHeaders"_s, FMinProgHeaders, false},
        {SectionMain, u"HideProgTabs"_s, FHideProgTabs, false},
    };
}

void TSystemSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(u"TSystemSetup.LoadSettings"_s);
    // Missing keys take the fixed defaults, not the values in memory: a
    // reset at the next agent's login must not carry the previous agent's
    // choices over.
    Fields().Load(aINIFile);
    if (TracingOn)
        TTrace::Instance().SendValue(u"Loaded ImportedBDEData"_s, FImportedBDEData);

    aINIFile.EraseSection(SectionBackupDirs);

    if (FTurnNumLocksOn && NumLockOnHandler())
        NumLockOnHandler()();

    std::unique_ptr<TRegistry> reg = OpenMakerRegistryKey();
    FUseLatestCommonDialogs = OpenDialogsKey(*reg) ? reg->ReadBoolDef(UseLatestValue, true) : true;
}

void TSystemSetup::SaveSettings(TMemIniFile& aINIFile)
{
    if (TracingOn)
        TTrace::Instance().SendValue(u"Saving ImportedBDEData"_s, FImportedBDEData);
    Fields().Save(aINIFile);
    aINIFile.EraseSection(SectionBackupDirs);
    // UseLatestCommonDialogs is not part of the agent's settings: its setter
    // writes it to the registry.
}

void TSystemSetup::SetUseLatestCommonDialogs(bool aValue)
{
    if (aValue == FUseLatestCommonDialogs)
        return;
    FUseLatestCommonDialogs = aValue;
    std::unique_ptr<TRegistry> reg = OpenMakerRegistryKey();
    // Without the key open, a write would land in whatever key is open.
    if (!OpenDialogsKey(*reg))
        throw ERegistryException(QStringLiteral("Failed to set data for '%1'").arg(UseLatestValue));
    reg->WriteBool(UseLatestValue, aValue);
}

void TSystemSetup::BeforeShowCmnDlg()
{
    if (FCmnDlgDepth++ == 0)
        FCmnDlgUseLatest = FUseLatestCommonDialogs;
}

void TSystemSetup::AfterShowCmnDlg()
{
    if (FCmnDlgDepth > 0)
        --FCmnDlgDepth;
}

void TSystemSetup::SetNumLockOnHandler(std::function<void()> aHandler)
{
    NumLockOnHandler() = std::move(aHandler);
}

// ---------------------------------------------------------------- TIntCalcSetup

namespace {
const QString SectionInterestCalc = QStringLiteral("InterestCalc");
}

TIntCalcSetup::TIntCalcSetup(TMemIniFile* aIF) : TBaseConfig(aIF) {}

TIntCalcSetup::~TIntCalcSetup() = default;

TConfigFields TIntCalcSetup::Fields()
{
    return {
        {SectionInterestCalc, u"ChartSeries1Area"_s, FChartSeries1Area, false},
        {SectionInterestCalc, u"ChartSeries2Area"_s, FChartSeries2Area, false},
        {SectionInterestCalc, u"UseDates"_s, FUseDates, false},
        {SectionInterestCalc, u"IncludeTaxRate"_s, FIncludeTaxRate, false},
        {SectionInterestCalc, u"GridDisplayType"_s, FGridDisplayType, 0},
    };
}

void TIntCalcSetup::LoadSettings(TMemIniFile& aINIFile)
{
    Fields().Load(aINIFile);
}

void TIntCalcSetup::SaveSettings(TMemIniFile& aINIFile)
{
    Fields().Save(aINIFile);
}
