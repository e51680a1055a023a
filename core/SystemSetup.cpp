#include "core/SystemSetup.h"
#include "core/types/IniFiles.h"
#include "platform/registry/Registry.h"
#include "platform/trace/Trace.h"

#include <QDir>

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

void TSystemSetup::LoadSettings(TMemIniFile& aINIFile)
{
    TTraceMethod trace(QStringLiteral("TSystemSetup.LoadSettings"));
    try
    {
        FImportedBDEData = aINIFile.ReadBool(SectionMain, QStringLiteral("ImportedBDEData"), false);
        if (TracingOn)
            TTrace::Instance().SendValue(QStringLiteral("Loaded ImportedBDEData"), FImportedBDEData);
        FBackupFile = aINIFile.ReadString(SectionBackup, QStringLiteral("File Name"), DefaultBackupFile());
        FIconBarCaptions = aINIFile.ReadBool(SectionMain, QStringLiteral("CaptionsVisible"), true);
        FLargeIconCount = aINIFile.ReadInteger(SectionMain, QStringLiteral("LargeIconCount"), 4);
        FShowDateInStatusBar = aINIFile.ReadBool(SectionMain, QStringLiteral("ShowDateInStatusBar"), true);
        FShowTimeInStatusBar = aINIFile.ReadBool(SectionMain, QStringLiteral("ShowTimeInStatusBar"), true);
        FShowSSNInNewClientDlg = aINIFile.ReadBool(SectionMain, QStringLiteral("ShowSSNInNewClientDlg"), false);
        FPieChartsIn2D = aINIFile.ReadBool(SectionMain, QStringLiteral("PieChartsIn2D"), true);
        FStatusVisible = aINIFile.ReadBool(SectionMain, QStringLiteral("StatusBar"), true);
        FShowQuickAccessToolbar = aINIFile.ReadBool(SectionMain, QStringLiteral("QuickAccessToolbar"), true);
        FTurnNumLocksOn = aINIFile.ReadBool(SectionMain, QStringLiteral("NumLocksOn"), false);
        FFileNumber = aINIFile.ReadInteger(SectionMain, QStringLiteral("FileNumber"), -1);

        aINIFile.EraseSection(SectionBackupDirs);

        if (FTurnNumLocksOn && NumLockOnHandler())
            NumLockOnHandler()();

        // Missing keys take the fixed defaults, not the values in memory: a
        // reset at the next agent's login must not carry the previous
        // agent's choices over.
        FShowFractionalMonthsInYearDescrip =
            aINIFile.ReadBool(SectionMain, QStringLiteral("ShowFractionalMonthsInYearDescrip"), false);
        FShowZorazAdaFields = aINIFile.ReadBool(SectionMain, QStringLiteral("ShowZorazAdaFields"), true);
        const int mode = aINIFile.ReadInteger(SectionMain, QStringLiteral("ClientEditDisplayMode"), cedmSimple);
        FClientEditDisplayMode = mode == cedmDetail ? cedmDetail : cedmSimple;
        FShowArchivedCalculators = aINIFile.ReadBool(SectionMain, QStringLiteral("ShowArchivedCalculators"), false);
        // An agent without stored settings has never seen the TSP allocation
        // method change, so there is nothing to point out to them.
        FShowTSPAllocMethodChange =
            aINIFile.ReadBool(SectionMain, QStringLiteral("ShowTSPAllocMethodChange"), !FirstTimeLoadingConfig());
        FSetPopupMode = aINIFile.ReadBool(SectionMain, QStringLiteral("SetPopupMode"), true);
        FDimBackgroundForModals = aINIFile.ReadBool(SectionMain, QStringLiteral("DimBackgroundForModals"), true);

        {
            std::unique_ptr<TRegistry> reg = OpenMakerRegistryKey();
            FUseLatestCommonDialogs = OpenDialogsKey(*reg) ? reg->ReadBoolDef(UseLatestValue, true) : true;
        }

        FAllowGenderPronouns = aINIFile.ReadBool(SectionMain, QStringLiteral("AllowGenderPronouns"), true);
        FDisableDateEditorAnnimation =
            aINIFile.ReadBool(SectionMain, QStringLiteral("DisableDateEditorAnnimation"), false);
        FMinProgHeaders = aINIFile.ReadBool(SectionMain, QStringLiteral("MinProgHeaders"), false);
        FHideProgTabs = aINIFile.ReadBool(SectionMain, QStringLiteral("HideProgTabs"), false);
    }
    catch (const std::exception& e)
    {
        TraceError(e);
        throw;
    }
}

void TSystemSetup::SaveSettings(TMemIniFile& aINIFile)
{
    aINIFile.WriteString(SectionBackup, QStringLiteral("File Name"), FBackupFile);
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("Saving ImportedBDEData"), FImportedBDEData);
    aINIFile.WriteBool(SectionMain, QStringLiteral("ImportedBDEData"), FImportedBDEData);
    aINIFile.WriteBool(SectionMain, QStringLiteral("CaptionsVisible"), FIconBarCaptions);
    aINIFile.WriteInteger(SectionMain, QStringLiteral("LargeIconCount"), FLargeIconCount);
    aINIFile.WriteBool(SectionMain, QStringLiteral("ShowDateInStatusBar"), FShowDateInStatusBar);
    aINIFile.WriteBool(SectionMain, QStringLiteral("ShowTimeInStatusBar"), FShowTimeInStatusBar);
    aINIFile.WriteBool(SectionMain, QStringLiteral("ShowSSNInNewClientDlg"), FShowSSNInNewClientDlg);
    aINIFile.WriteBool(SectionMain, QStringLiteral("PieChartsIn2D"), FPieChartsIn2D);
    aINIFile.WriteBool(SectionMain, QStringLiteral("StatusBar"), FStatusVisible);
    aINIFile.WriteBool(SectionMain, QStringLiteral("QuickAccessToolbar"), FShowQuickAccessToolbar);
    aINIFile.WriteBool(SectionMain, QStringLiteral("NumLocksOn"), FTurnNumLocksOn);
    aINIFile.WriteInteger(SectionMain, QStringLiteral("FileNumber"), FFileNumber);
    aINIFile.WriteBool(SectionMain, QStringLiteral("ShowFractionalMonthsInYearDescrip"),
                       FShowFractionalMonthsInYearDescrip);
    aINIFile.WriteBool(SectionMain, QStringLiteral("ShowZorazAdaFields"), FShowZorazAdaFields);
    aINIFile.WriteInteger(SectionMain, QStringLiteral("ClientEditDisplayMode"), FClientEditDisplayMode);
    aINIFile.WriteBool(SectionMain, QStringLiteral("ShowArchivedCalculators"), FShowArchivedCalculators);
    aINIFile.WriteBool(SectionMain, QStringLiteral("ShowTSPAllocMethodChange"), FShowTSPAllocMethodChange);
    aINIFile.WriteBool(SectionMain, QStringLiteral("SetPopupMode"), FSetPopupMode);
    aINIFile.WriteBool(SectionMain, QStringLiteral("DimBackgroundForModals"), FDimBackgroundForModals);
    aINIFile.WriteBool(SectionMain, QStringLiteral("AllowGenderPronouns"), FAllowGenderPronouns);
    aINIFile.WriteBool(SectionMain, QStringLiteral("DisableDateEditorAnnimation"), FDisableDateEditorAnnimation);
    aINIFile.WriteBool(SectionMain, QStringLiteral("MinProgHeaders"), FMinProgHeaders);
    aINIFile.WriteBool(SectionMain, QStringLiteral("HideProgTabs"), FHideProgTabs);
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

void TIntCalcSetup::LoadSettings(TMemIniFile& aINIFile)
{
    FChartSeries1Area = aINIFile.ReadBool(SectionInterestCalc, QStringLiteral("ChartSeries1Area"), false);
    FChartSeries2Area = aINIFile.ReadBool(SectionInterestCalc, QStringLiteral("ChartSeries2Area"), false);
    FUseDates = aINIFile.ReadBool(SectionInterestCalc, QStringLiteral("UseDates"), false);
    FIncludeTaxRate = aINIFile.ReadBool(SectionInterestCalc, QStringLiteral("IncludeTaxRate"), false);
    FGridDisplayType = aINIFile.ReadInteger(SectionInterestCalc, QStringLiteral("GridDisplayType"), 0);
}

void TIntCalcSetup::SaveSettings(TMemIniFile& aINIFile)
{
    aINIFile.WriteBool(SectionInterestCalc, QStringLiteral("ChartSeries1Area"), FChartSeries1Area);
    aINIFile.WriteBool(SectionInterestCalc, QStringLiteral("ChartSeries2Area"), FChartSeries2Area);
    aINIFile.WriteBool(SectionInterestCalc, QStringLiteral("UseDates"), FUseDates);
    aINIFile.WriteBool(SectionInterestCalc, QStringLiteral("IncludeTaxRate"), FIncludeTaxRate);
    aINIFile.WriteInteger(SectionInterestCalc, QStringLiteral("GridDisplayType"), FGridDisplayType);
}
