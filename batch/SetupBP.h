#pragma once
// Where and how the Batch Paycheck report files are written (settings key
// "BP_PRINTING", section "Batch Paycheck Printing"): the output folder,
// file names, disclaimers, branding and footer options. The batch run reads
// the file-name settings, the report pipelines the disclaimer and
// methodology settings; the setup pages edit them.
#include "core/Config.h"
#include "core/ConfigFields.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

enum TBPFilePrintRootDir
{
    bpptfbdMyDocs,
    bpptfbdDestktop,
    bpptfbdAppDir
};
enum TReportFielNameConvention
{
    rfncFirstLastID,
    rfncLastFirstID
};
enum TBPIncludeReportTypeInName
{
    bpirtinNone,
    bpirtinPrefix,
    bpirtinSuffix
};
enum TBGFooterSecondLineData
{
    bgfsldDate,
    bgfsldAdvisor
};

// The texts the setup pages show for the root folders and the report type
// in names.
extern const std::array<const char*, 3> BPFilePrintRootDirCaptions;
extern const std::array<const char*, 3> BPIncludeReportTypeInNameCaptions;

// The paycheck report's endnote when no custom disclaimer is used: rich
// text whose "%TAXYEAR%" the report replaces by the withholding tables'
// year.
QString DefaultPaycheckDisclaimer();
// The batch gap reports' disclaimer (plain text, "%TAXYEAR%" likewise).
QString DefaultGapDisclaimer();

class TBPPrintingConfig : public TBaseConfig
{
public:
    explicit TBPPrintingConfig(TMemIniFile* aIF);
    ~TBPPrintingConfig() override;

    void LoadSettings(TMemIniFile& aINIFile) override;
    void SaveSettings(TMemIniFile& aINIFile) override;

    bool BrandBatchPayReports = false;
    // A sub-folder named after the date below the output folder.
    bool CreateDateDir = true;
    // The folder below the root.
    QString SubDir = DefaultSubDir();
    TBPFilePrintRootDir RootDirectory = bpptfbdMyDocs;
    bool ShowMethodology = true;
    bool UseBitmapImages = false;
    bool ShowPaycheckPennies = false;
    TReportFielNameConvention FileNameConvention = rfncFirstLastID;
    // Also keep each participant's report in the client's report archive.
    bool ArchiveParticipantReports = false;
    TBPIncludeReportTypeInName IncludeReportTypePrefix = bpirtinNone;
    QString PrefixBatchGap = QStringLiteral("Gap_");
    QString PrefixContribAnalysis = QStringLiteral("Contrib_");
    QString SuffixBatchGap = QStringLiteral("_Gap");
    QString SuffixContribAnalysis = QStringLiteral("_Contrib");
    bool PayEndnoteNewPage = false;
    bool PayUseCustomDisclaimer = false;
    QString PayCustomDisclaimerHeader = QStringLiteral("Disclaimer");
    // Rich text, one line per entry.
    QStringList PayCustomDisclaimer;
    bool GapUseCustomDisclaimer = false;
    QStringList GapCustomDisclaimer;
    bool DateOnNewLine = false;
    TBGFooterSecondLineData SecondLineData = bgfsldDate;
    bool ShowAdvisorPhoneBelowName = true;
    bool BrandBatchGapReports = false;
    // The JPEG bytes of the branded batch gap reports' header image; empty
    // for none.
    QByteArray BatchGapImage;

    static QString DefaultSubDir();

private:
    TConfigFields Fields();
};
