#pragma once
// Settings of report printing and where the installation keeps its custom
// report files:
// - TReportsSetup, registered as "Reports", section "Reports" of the agent's
//   settings text: cover page, output folders, preview window, disclaimer
//   page, footer, PDF and file naming, the default report selection of every
//   calculator ("ReportConfig" sections) and the named report selections
//   ("CustomConfig" sections), and the report colour definitions
//   (TReportDefs, section "ReportDef") that reports, report graphics and
//   charts take their colours from.
// - TReportArchiveSetup, registered as "ReportArchives", also in section
//   "Reports": the two archive options.
// - TPELXCustomReports: the folder of the custom report list files (the
//   switch "/CustomReports" names another one).
//
// Enumerations are stored as their ordinal; one out of its range loads as its
// default. Keys of section "Reports" that the classes do not know stay in the
// settings text as they are.
#include "core/Config.h"

#include "core/WindowState.h"
#include "core/types/ObjectList.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class TConfigFields;
class TCustomIniFile;
class TMemIniFile;

// A colour as $00BBGGRR (red in the low byte).
using TColor = int;
using TReportDefColorArray = QList<TColor>;
using TReportDefIntegerArray = QList<int>;

// The colour and layout style of reports. Offsets are in the report's units.
struct TReportDef
{
    TColor CaptionFontColor = 0;
    TColor TitleFontColor = 0;
    TColor TitleLineColor = 0;
    float TitleBottomOffset = 0;
    TColor HeaderFontColor = 0;
    TColor SubHeaderFontColor = 0;
    TColor TeriaryFontColor = 0;
    float ContentBtmOffset = 0;
    float HorzLineBtmOffset = 0;
    TColor CaptionLineColor = 0;
    TColor VertLineColor = 0;
    TColor HorzLineColor = 0;
    TColor FooterLineColor = 0;
    TColor FooterFontColor = 0;
    TColor ShadePrimaryColor = 0;
    TColor ShadeSecondaryColor = 0;
    TColor GridGroupHeaderFontColor = 0;
    TColor GridHeaderFontColor = 0;
    TColor GridAltRowBackColor = 0;
    TColor TeriaryGradiantStart = 0;
    TReportDefColorArray PrimaryColorArray;
    TReportDefIntegerArray PrimaryColorOrder;
    TReportDefColorArray SecondaryColorArray;
    TReportDefIntegerArray SecondaryColorOrder;
    TReportDefColorArray ContrastColorArray;

    bool operator==(const TReportDef&) const = default;
};

// The last is spelled with the prefix "rdb".
enum TReportDefType
{
    rdtGreen = 0,
    rdtOrange = 1,
    rdtCustom1 = 2,
    rdtBlue = 3,
    rdbDeepBlue = 4
};

// The five built-in definitions.
const TReportDef& BuiltInReportDef(TReportDefType aType);

// The names of the colour schemes, by TReportDefType: "Green (Default)",
// "Orange", "Custom", "Blue", "Deep Blue".
extern const char* const ReportDefTypeNames[5];

// aCount colours out of aColors (with their order numbers aOrder) for chart
// series:
// - more wanted than there are: spread evenly over the array, colour i at
//   position p = i * (n - 1) / aCount; between two colours the red, green and
//   blue bytes are blended by the fraction of p (a negative, system colour
//   counts as 0);
// - otherwise the colours whose order number is below aCount, in array order.
// The result always has aCount entries (none for aCount <= 0).
TReportDefColorArray BuildColorArray(const TReportDefColorArray& aColors, const TReportDefIntegerArray& aOrder,
                                     int aCount);

class TReportDefs
{
public:
    TReportDefs();

    TReportDefType ActiveReportType() const { return FActiveReportDefType; }
    // Also copies the definition of that type (the custom one for
    // rdtCustom1) as the active one.
    void SetActiveReportType(TReportDefType aValue);
    // Every report takes the deep blue colours: a copy of that built-in
    // definition, whatever the active type.
    TReportDef ActiveDef() const;
    TReportDef DefaultDef() const;
    TReportDefType DefaultReportType() const { return rdbDeepBlue; }
    const TReportDef& CustomReportDef() const { return FCustomReportDef; }
    void SetCustomReportDef(const TReportDef& aValue) { FCustomReportDef = aValue; }
    bool CustomReportDefActive() const { return FCustomReportDefActive; }
    void SetCustomReportDefActive(bool aValue) { FCustomReportDefActive = aValue; }
    // A copy of a built-in definition.
    TReportDef GetReportDef(TReportDefType aIndex) const;
    // BuildColorArray over ActiveDef's primary (secondary) colours and order.
    void GetPrimaryColorArray(int aCount, TReportDefColorArray& aColors) const;
    void GetSecondaryColorArray(int aCount, TReportDefColorArray& aColors) const;

    // Section "ReportDef".
    void LoadSettings(const TMemIniFile& aINIFile);
    void SaveSettings(TMemIniFile& aINIFile) const;

private:
    TReportDef FActiveReportDef;
    TReportDefType FActiveReportDefType = rdbDeepBlue;
    TReportDef FCustomReportDef;
    bool FCustomReportDefActive = false;
};

// ---------------------------------------------------------------------------
// Report selections

// The reports chosen, and their order, for one report type and category.
class TCalculatorReportConfig
{
public:
    TCalculatorReportConfig(const QString& aReportType, const QString& aCategory)
        : FReportType(aReportType), FCategory(aCategory)
    {}

    const QString& ReportType() const { return FReportType; }
    void SetReportType(const QString& aValue) { FReportType = aValue; }
    const QString& Category() const { return FCategory; }
    void SetCategory(const QString& aValue) { FCategory = aValue; }
    // Ids of the reports checked.
    QStringList& CheckedReportIDs() { return FCheckedReportIDs; }
    const QStringList& CheckedReportIDs() const { return FCheckedReportIDs; }
    // Ids of the reports in the wanted order.
    QStringList& ReportIdOrder() { return FReportIdOrder; }
    const QStringList& ReportIdOrder() const { return FReportIdOrder; }
    bool HasSelectedReports() const { return !FCheckedReportIDs.isEmpty(); }
    bool OrderSet() const { return !FReportIdOrder.isEmpty(); }

private:
    QString FReportType;
    QString FCategory;
    QStringList FCheckedReportIDs;
    QStringList FReportIdOrder;
};

class TCalculatorReportConfigs : public TObjectList<TCalculatorReportConfig>
{
public:
    using TObjectList<TCalculatorReportConfig>::Add;

    // The configuration of that report type and category (both ignoring
    // case), appended when there is none.
    TCalculatorReportConfig* Add(const QString& aReportType, const QString& aCategory);
    // The first of that report type and category (ignoring case); null when
    // none.
    TCalculatorReportConfig* GetByTypeAndCat(const QString& aReportType, const QString& aCategory) const;
    // A text for the trace: a line "Report Type: <type>; Category: <cat>
    // [<checked ids, one a line>]" per configuration.
    QString Values() const;

    // Section aPrefix holds "Count"; section aPrefix + i (from 0) the
    // configuration i: "Name" (the report type; a configuration without one
    // is skipped), "Category", "ReportOrder" and "ReportsChecked" (comma
    // texts). Loading clears the list first.
    void LoadFromINI(const TCustomIniFile& aINIFile, const QString& aPrefix);
    void SaveToINI(TCustomIniFile& aINIFile, const QString& aPrefix) const;
};

// A named report selection of one calculator.
class TNamedCalculatorReportConfig
{
public:
    TNamedCalculatorReportConfig(const QString& aName, bool aCanModify) : FName(aName), FCanModify(aCanModify) {}

    const QString& Name() const { return FName; }
    void SetName(const QString& aValue) { FName = aValue; }
    TCalculatorReportConfigs& Configs() { return FConfigs; }
    const TCalculatorReportConfigs& Configs() const { return FConfigs; }
    // False for a selection the installation supplies.
    bool CanModify() const { return FCanModify; }
    void SetCanModify(bool aValue) { FCanModify = aValue; }

private:
    QString FName;
    TCalculatorReportConfigs FConfigs;
    bool FCanModify;
};

class TNamedCalculatorReportConfigs : public TObjectList<TNamedCalculatorReportConfig>
{
public:
    using TObjectList<TNamedCalculatorReportConfig>::IndexOf;

    // The selection of that name (ignoring case, the last of that name) with
    // CanModify set and nothing else changed; appended when there is none.
    TNamedCalculatorReportConfig* CreateNew(const QString& aName, bool aCanModify);
    // Removes every selection of that name (ignoring case).
    void DeleteByName(const QString& aName);
    // The first of that name (ignoring case); null when none.
    TNamedCalculatorReportConfig* GetByName(const QString& aName) const;
    // Index of the first of that name; -1 when none.
    int IndexOf(const QString& aName) const;
};

// The named selections of one calculator.
class TCalculatorNamedReportConfigs
{
public:
    explicit TCalculatorNamedReportConfigs(const QString& aCalcName) : FCalcName(aCalcName) {}
    const QString& CalcName() const { return FCalcName; }
    void SetCalcName(const QString& aValue) { FCalcName = aValue; }
    TNamedCalculatorReportConfigs& Configs() { return FConfigs; }
    const TNamedCalculatorReportConfigs& Configs() const { return FConfigs; }

private:
    QString FCalcName;
    TNamedCalculatorReportConfigs FConfigs;
};

class TCalculatorNamedReportConfigsList : public TObjectList<TCalculatorNamedReportConfigs>
{
public:
    using TObjectList<TCalculatorNamedReportConfigs>::Add;

    // The entry of that calculator (ignoring case), appended when none.
    TCalculatorNamedReportConfigs* Add(const QString& aCalcName);
    // The entry of that calculator (ignoring case, the last of that name);
    // null when none.
    TCalculatorNamedReportConfigs* GetByCalcType(const QString& aName) const;
};

// ---------------------------------------------------------------------------
// Custom report files of the installation

class TPELXCustomReports
{
public:
    // The edition code that starts the files' names.
    static QString ReleaseName() { return QStringLiteral("KTW"); }
    // The value of the switch "/CustomReports" (trimmed, with a trailing
    // '/') when it names an existing folder; otherwise the maker's folder of
    // the shared application data + "Reports/".
    static QString CustomSupportPath();
    // CustomSupportPath + "KTWReports.INI".
    static QString INIFileName();
    // CustomSupportPath + "KTWReports*.INI".
    static QString INIFileMask();
    // Appends the full path of every file that matches INIFileMask (names
    // compared ignoring case), sorted by name.
    static void GetCustomReportINIFiles(QStringList& aFileNames);
    // The file opened as an in-memory INI file.
    static std::unique_ptr<TMemIniFile> CreateINIFile(const QString& aFileName);
    // The installation's read-only named report selections:
    // CustomSupportPath + "KTW_ReportSettings.INI".
    static QString ReportSettingsFileName();
};

// ---------------------------------------------------------------------------
// Report settings

enum TDisclaimerPageOption
{
    dpoRequired = 0,
    dpoOptional = 1,
    dpoDoNotShow = 2
};
enum TDisclaimerPageLocation
{
    dplFirst = 0,
    dplLast = 1
};
enum TReportFooterContinuePos
{
    rfcpLeft = 0,
    rfcpRight = 1
};
// "Left of Branding", "Right of Branding".
extern const char* const ReportFooterContinuePosNames[2];
// How long the print window's preview takes to appear.
enum TReportPreviewTime
{
    rptSlow = 0,
    rptMedium = 1,
    rptFast = 2,
    rptInstant = 3
};
enum TReportCoverPageLayout
{
    rcplAuto = 0,
    rcplLandscape = 1,
    rcplPortrait = 2
};
// Where a saved report goes first: the default folder or the last one used.
enum TReportDefaultLocation
{
    rdlSpecificPath = 0,
    rdlLastPath = 1
};
enum TAfterCreatePDFAction
{
    acpaNone = 0,
    acpaOpenFile = 1,
    acpaOpenFolder = 2
};
// How a report file's default name is made from the client's names and id.
enum TReportDefaultFileNaming
{
    rdfnFirstLast = 0,
    rdfnLastFirstID = 1,
    rdfnFirstLastID = 2,
    rdfnIDLastFirst = 3
};

// The maker's folder of the user's documents + "Reports".
QString DefaultReportFolder();

class TReportsSetup : public TBaseConfig
{
public:
    explicit TReportsSetup(TMemIniFile* aIF);
    ~TReportsSetup() override;

    // Reads section "Reports", the report selections and the colour
    // definitions. The report folders are created when missing (a folder
    // that cannot be made falls back to DefaultReportFolder). Keys of earlier
    // versions are moved: the rich disclaimer text "DisclaimerPageText"
    // becomes the plain "DisclaimerPageText2", "ConfigCount" becomes "Count"
    // of section "ReportConfig", "OpenPDF" becomes "AfterCreatePDFAction".
    // The named selections of the installation's file (ReportSettingsFileName)
    // replace the agent's of the same name and cannot be modified. An error
    // goes to the trace and is passed on.
    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    TReportDefs& ReportDefs() { return FReportDefs; }
    const TReportDefs& ReportDefs() const { return FReportDefs; }

    bool AutoNameReports() const { return FAutoNameReports; }
    void SetAutoNameReports(bool aValue) { FAutoNameReports = aValue; }
    bool AutoGeneratePreview() const { return FAutoGeneratePreview; }
    void SetAutoGeneratePreview(bool aValue) { FAutoGeneratePreview = aValue; }
    bool PrintDirectlyToPrinter() const { return FPrintDirectlyToPrinter; }
    void SetPrintDirectlyToPrinter(bool aValue) { FPrintDirectlyToPrinter = aValue; }
    bool OutlineVisible() const { return FOutlineVisible; }
    void SetOutlineVisible(bool aValue) { FOutlineVisible = aValue; }
    TWindowState PreviewWindowState() const { return FPreviewWindowState; }
    void SetPreviewWindowState(TWindowState aValue) { FPreviewWindowState = aValue; }
    int PreviewPagePercent() const { return FPreviewPagePercent; }
    void SetPreviewPagePercent(int aValue) { FPreviewPagePercent = aValue; }
    // The preview's zoom mode.
    int PreviewPageView() const { return FPreviewPageView; }
    void SetPreviewPageView(int aValue) { FPreviewPageView = aValue; }
    int PreviewFormWidth() const { return FPreviewFormWidth; }
    void SetPreviewFormWidth(int aValue) { FPreviewFormWidth = aValue; }
    int PreviewFormHeight() const { return FPreviewFormHeight; }
    void SetPreviewFormHeight(int aValue) { FPreviewFormHeight = aValue; }
    int PreviewFormLeft() const { return FPreviewFormLeft; }
    void SetPreviewFormLeft(int aValue) { FPreviewFormLeft = aValue; }
    int PreviewFormTop() const { return FPreviewFormTop; }
    void SetPreviewFormTop(int aValue) { FPreviewFormTop = aValue; }
    bool ForceDirectDraw() const { return FForceDirectDraw; }
    void SetForceDirectDraw(bool aValue) { FForceDirectDraw = aValue; }
    bool AllowTransparentImages() const { return FAllowTransparentImages; }
    void SetAllowTransparentImages(bool aValue) { FAllowTransparentImages = aValue; }
    bool PrintCoverPage() const { return FPrintCoverPage; }
    void SetPrintCoverPage(bool aValue) { FPrintCoverPage = aValue; }

    TDisclaimerPageOption DisclaimerPageInclusion() const { return FDisclaimerPageInclusion; }
    void SetDisclaimerPageInclusion(TDisclaimerPageOption aValue) { FDisclaimerPageInclusion = aValue; }
    TDisclaimerPageLocation DisclaimerPageLocation() const { return FDisclaimerPageLocation; }
    void SetDisclaimerPageLocation(TDisclaimerPageLocation aValue) { FDisclaimerPageLocation = aValue; }
    bool UseDefaultPageDisclaimer() const { return FUseDefaultPageDisclaimer; }
    void SetUseDefaultPageDisclaimer(bool aValue) { FUseDefaultPageDisclaimer = aValue; }
    const QString& CustomPageDisclaimerHeader() const { return FCustomPageDisclaimerHeader; }
    void SetCustomPageDisclaimerHeader(const QString& aValue) { FCustomPageDisclaimerHeader = aValue; }
    // The custom disclaimer page: plain text, 8-bit Western code page.
    const QByteArray& CustomPageDisclaimerText() const { return FCustomPageDisclaimerText; }
    void SetCustomPageDisclaimerText(const QByteArray& aValue) { FCustomPageDisclaimerText = aValue; }

    // The default report selection of every calculator.
    TCalculatorReportConfigs& DefaultConfigs() { return FDefaultConfigs; }
    const TCalculatorReportConfigs& DefaultConfigs() const { return FDefaultConfigs; }
    // The named report selections of every calculator.
    TCalculatorNamedReportConfigsList& CustomConfigs() { return FCustomConfigs; }
    const TCalculatorNamedReportConfigsList& CustomConfigs() const { return FCustomConfigs; }

    bool AutoSelectDefaultReports() const { return FAutoSelectDefaultReports; }
    void SetAutoSelectDefaultReports(bool aValue) { FAutoSelectDefaultReports = aValue; }
    bool ShowReportPreview() const { return FShowReportPreview; }
    void SetShowReportPreview(bool aValue) { FShowReportPreview = aValue; }
    TReportPreviewTime PreviewTime() const { return FPreviewTime; }
    void SetPreviewTime(TReportPreviewTime aValue) { FPreviewTime = aValue; }
    bool ShowReportTitleOnCover() const { return FShowReportTitleOnCover; }
    void SetShowReportTitleOnCover(bool aValue) { FShowReportTitleOnCover = aValue; }
    bool CoverHasFaxNumber() const { return FCoverHasFaxNumber; }
    void SetCoverHasFaxNumber(bool aValue) { FCoverHasFaxNumber = aValue; }
    bool AlwaysSelectCoverPage() const { return FAlwaysSelectCoverPage; }
    void SetAlwaysSelectCoverPage(bool aValue) { FAlwaysSelectCoverPage = aValue; }
    TReportCoverPageLayout CoverPageLayout() const { return FCoverPageLayout; }
    void SetCoverPageLayout(TReportCoverPageLayout aValue) { FCoverPageLayout = aValue; }
    // The language of the multilingual text books.
    int LanguageID() const { return FLanguageID; }
    void SetLanguageID(int aValue) { FLanguageID = aValue; }
    bool AllowArchiveToFile() const { return FAllowArchiveToFile; }
    void SetAllowArchiveToFile(bool aValue) { FAllowArchiveToFile = aValue; }

    TReportDefaultLocation ReportDefaultLocation() const { return FReportDefaultLocation; }
    void SetReportDefaultLocation(TReportDefaultLocation aValue) { FReportDefaultLocation = aValue; }
    // Stored under the key "LastReprotPath" (spelled so).
    const QString& LastReportPath() const { return FLastReportPath; }
    void SetLastReportPath(const QString& aValue) { FLastReportPath = aValue; }
    const QString& DefaultReportPath() const { return FDefaultReportPath; }
    void SetDefaultReportPath(const QString& aValue) { FDefaultReportPath = aValue; }
    // LastReportPath with rdlLastPath when it is set and an existing folder;
    // otherwise DefaultReportPath.
    QString ActiveReportPath() const;
    TAfterCreatePDFAction AfterCreatePDFAction() const { return FAfterCreatePDFAction; }
    void SetAfterCreatePDFAction(TAfterCreatePDFAction aValue) { FAfterCreatePDFAction = aValue; }
    // Key "DefaultFileName".
    TReportDefaultFileNaming DefaultFileNameMethod() const { return FDefaultFileNameMethod; }
    void SetDefaultFileNameMethod(TReportDefaultFileNaming aValue) { FDefaultFileNameMethod = aValue; }
    bool DefaultNameUseImportID() const { return FDefaultNameUseImportID; }
    void SetDefaultNameUseImportID(bool aValue) { FDefaultNameUseImportID = aValue; }

    bool FooterShowContinue() const { return FFooterShowContinue; }
    void SetFooterShowContinue(bool aValue) { FFooterShowContinue = aValue; }
    TReportFooterContinuePos FooterContinueLocation() const { return FFooterContinueLocation; }
    void SetFooterContinueLocation(TReportFooterContinuePos aValue) { FFooterContinueLocation = aValue; }

    // The last load turned an earlier version's disclaimer text into the
    // custom text while the custom text is in use. Not stored.
    bool CustomDisclaimerUpdated() const { return FCustomDisclaimerUpdated; }

private:
    TConfigFields Fields();
    void LoadReportPaths(const TMemIniFile& aINIFile);
    // The named selections of aINIFile ("CustomConfig" sections) into
    // CustomConfigs, made with aCanModify.
    void LoadCustomNamedConfigs(const TCustomIniFile& aINIFile, bool aCanModify);
    void SaveCustomNamedConfigs(TCustomIniFile& aINIFile) const;

    bool FAutoNameReports = false;
    bool FAutoGeneratePreview = true;
    bool FPrintDirectlyToPrinter = false;
    bool FOutlineVisible = true;
    TWindowState FPreviewWindowState = wsMaximized;
    int FPreviewPagePercent = 100;
    int FPreviewPageView = 2;
    int FPreviewFormWidth = 0;
    int FPreviewFormHeight = 0;
    bool FForceDirectDraw = true;
    bool FAllowTransparentImages = false;
    bool FPrintCoverPage = false;
    TDisclaimerPageOption FDisclaimerPageInclusion = dpoRequired;
    TDisclaimerPageLocation FDisclaimerPageLocation = dplFirst;
    bool FUseDefaultPageDisclaimer = true;
    QString FCustomPageDisclaimerHeader;
    QByteArray FCustomPageDisclaimerText;
    int FPreviewFormLeft = 0;
    int FPreviewFormTop = 0;
    TCalculatorReportConfigs FDefaultConfigs;
    TCalculatorNamedReportConfigsList FCustomConfigs;
    bool FAutoSelectDefaultReports = true;
    bool FShowReportPreview = true;
    TReportPreviewTime FPreviewTime = rptFast;
    bool FShowReportTitleOnCover = true;
    bool FCoverHasFaxNumber = true;
    bool FAlwaysSelectCoverPage = true;
    TReportCoverPageLayout FCoverPageLayout = rcplAuto;
    int FLanguageID = 16;
    bool FAllowArchiveToFile = false;
    TReportDefaultLocation FReportDefaultLocation = rdlSpecificPath;
    QString FLastReportPath;
    QString FDefaultReportPath;
    TAfterCreatePDFAction FAfterCreatePDFAction = acpaNone;
    TReportDefaultFileNaming FDefaultFileNameMethod = rdfnFirstLast;
    bool FDefaultNameUseImportID = false;
    TReportDefs FReportDefs;
    bool FFooterShowContinue = false;
    TReportFooterContinuePos FFooterContinueLocation = rfcpLeft;
    bool FCustomDisclaimerUpdated = false;
};

// The archive options, registered as "ReportArchives", section "Reports".
class TReportArchiveSetup : public TBaseConfig
{
public:
    explicit TReportArchiveSetup(TMemIniFile* aIF);

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    // Every printed report also goes to the client's report archive.
    bool AlwaysPrintToArchive() const { return FAlwaysPrintToArchive; }
    void SetAlwaysPrintToArchive(bool aValue) { FAlwaysPrintToArchive = aValue; }
    // Reports only previewed go to the archive too.
    bool ArchivePreviewedReports() const { return FArchivePreviewedReports; }
    void SetArchivePreviewedReports(bool aValue) { FArchivePreviewedReports = aValue; }

private:
    TConfigFields Fields();

    bool FAlwaysPrintToArchive = true;
    bool FArchivePreviewedReports = false;
};
