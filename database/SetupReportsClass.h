#pragma once
// Settings of report printing, registered as "Reports" and kept in section
// "Reports" of the agent's settings text: the disclaimer page, the cover
// page's fax line, the footer's "continued" note, and the report colour
// definitions (TReportDefs, section "ReportDef") that reports, report
// graphics and charts take their colours from.
//
// The class holds the values the client database's report pipelines read;
// keys of section "Reports" that it does not know stay in the settings text
// as they are.
#include "core/Config.h"

#include <QByteArray>
#include <QList>
#include <QString>

class TConfigFields;
class TMemIniFile;

// A colour as $00BBGGRR.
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
enum TReportDefType { rdtGreen = 0, rdtOrange = 1, rdtCustom1 = 2, rdtBlue = 3, rdbDeepBlue = 4 };

// The five built-in definitions.
const TReportDef& BuiltInReportDef(TReportDefType aType);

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

    // Section "ReportDef".
    void LoadSettings(const TMemIniFile& aINIFile);
    void SaveSettings(TMemIniFile& aINIFile) const;

private:
    TReportDef FActiveReportDef;
    TReportDefType FActiveReportDefType = rdbDeepBlue;
    TReportDef FCustomReportDef;
    bool FCustomReportDefActive = false;
};

enum TDisclaimerPageOption { dpoRequired = 0, dpoOptional = 1, dpoDoNotShow = 2 };
enum TReportFooterContinuePos { rfcpLeft = 0, rfcpRight = 1 };
// How long the print window's preview takes to appear.
enum TReportPreviewTime { rptSlow = 0, rptMedium = 1, rptFast = 2, rptInstant = 3 };
enum TReportCoverPageLayout { rcplAuto = 0, rcplLandscape = 1, rcplPortrait = 2 };

class TReportsSetup : public TBaseConfig
{
public:
    explicit TReportsSetup(TMemIniFile* aIF);
    ~TReportsSetup() override;

    // Reads the keys of section "Reports" and the colour definitions; an
    // enumeration out of its range takes its default. A disclaimer page text
    // of earlier versions (rich text under "DisclaimerPageText") becomes the
    // plain custom text under "DisclaimerPageText2".
    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    TReportDefs& ReportDefs() { return FReportDefs; }
    const TReportDefs& ReportDefs() const { return FReportDefs; }

    TDisclaimerPageOption DisclaimerPageInclusion() const { return FDisclaimerPageInclusion; }
    void SetDisclaimerPageInclusion(TDisclaimerPageOption aValue) { FDisclaimerPageInclusion = aValue; }
    bool UseDefaultPageDisclaimer() const { return FUseDefaultPageDisclaimer; }
    void SetUseDefaultPageDisclaimer(bool aValue) { FUseDefaultPageDisclaimer = aValue; }
    const QString& CustomPageDisclaimerHeader() const { return FCustomPageDisclaimerHeader; }
    void SetCustomPageDisclaimerHeader(const QString& aValue) { FCustomPageDisclaimerHeader = aValue; }
    // The custom disclaimer page: plain text, 8-bit Western code page.
    const QByteArray& CustomPageDisclaimerText() const { return FCustomPageDisclaimerText; }
    void SetCustomPageDisclaimerText(const QByteArray& aValue) { FCustomPageDisclaimerText = aValue; }
    bool CoverHasFaxNumber() const { return FCoverHasFaxNumber; }
    void SetCoverHasFaxNumber(bool aValue) { FCoverHasFaxNumber = aValue; }
    bool FooterShowContinue() const { return FFooterShowContinue; }
    void SetFooterShowContinue(bool aValue) { FFooterShowContinue = aValue; }
    TReportFooterContinuePos FooterContinueLocation() const { return FFooterContinueLocation; }
    void SetFooterContinueLocation(TReportFooterContinuePos aValue) { FFooterContinueLocation = aValue; }
    // Cover page, preview and print-window options of the "Printing:Config"
    // settings page.
    bool ShowReportTitleOnCover() const { return FShowReportTitleOnCover; }
    void SetShowReportTitleOnCover(bool aValue) { FShowReportTitleOnCover = aValue; }
    bool AlwaysSelectCoverPage() const { return FAlwaysSelectCoverPage; }
    void SetAlwaysSelectCoverPage(bool aValue) { FAlwaysSelectCoverPage = aValue; }
    TReportCoverPageLayout CoverPageLayout() const { return FCoverPageLayout; }
    void SetCoverPageLayout(TReportCoverPageLayout aValue) { FCoverPageLayout = aValue; }
    bool ShowReportPreview() const { return FShowReportPreview; }
    void SetShowReportPreview(bool aValue) { FShowReportPreview = aValue; }
    TReportPreviewTime PreviewTime() const { return FPreviewTime; }
    void SetPreviewTime(TReportPreviewTime aValue) { FPreviewTime = aValue; }
    bool ForceDirectDraw() const { return FForceDirectDraw; }
    void SetForceDirectDraw(bool aValue) { FForceDirectDraw = aValue; }
    bool AllowTransparentImages() const { return FAllowTransparentImages; }
    void SetAllowTransparentImages(bool aValue) { FAllowTransparentImages = aValue; }
    bool AllowArchiveToFile() const { return FAllowArchiveToFile; }
    void SetAllowArchiveToFile(bool aValue) { FAllowArchiveToFile = aValue; }
    bool AutoSelectDefaultReports() const { return FAutoSelectDefaultReports; }
    void SetAutoSelectDefaultReports(bool aValue) { FAutoSelectDefaultReports = aValue; }

    // The last load turned an earlier version's disclaimer text into the
    // custom text while the custom text is in use.
    bool CustomDisclaimerUpdated() const { return FCustomDisclaimerUpdated; }

private:
    TConfigFields Fields();

    TDisclaimerPageOption FDisclaimerPageInclusion = dpoRequired;
    bool FUseDefaultPageDisclaimer = true;
    QString FCustomPageDisclaimerHeader;
    QByteArray FCustomPageDisclaimerText;
    bool FCoverHasFaxNumber = true;
    bool FFooterShowContinue = false;
    TReportFooterContinuePos FFooterContinueLocation = rfcpLeft;
    bool FCustomDisclaimerUpdated = false;
    bool FShowReportTitleOnCover = true;
    bool FAlwaysSelectCoverPage = true;
    TReportCoverPageLayout FCoverPageLayout = rcplAuto;
    bool FShowReportPreview = true;
    TReportPreviewTime FPreviewTime = rptFast;
    bool FForceDirectDraw = true;
    bool FAllowTransparentImages = false;
    bool FAllowArchiveToFile = false;
    bool FAutoSelectDefaultReports = true;
    TReportDefs FReportDefs;
};
