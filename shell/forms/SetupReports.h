#pragma once
// The settings page "Printing:Config": cover page, preview, images,
// footer and archive options of the "Reports" settings.
#include "shell/forms/SetupBaseForm.h"

class QCheckBox;
class QComboBox;
class TLayoutGroup;
class TLayoutItem;
class TReportsSetup;

class TfrmSetupReports : public TfrmSetupBase
{
    Q_OBJECT
public:
    explicit TfrmSetupReports(QWidget* AOwner = nullptr);

    static QString ClassCalculatorName() { return QStringLiteral("Printing:Config"); }

    void LoadSettings() override;
    void SaveSettings() override;

private:
    // Preview time follows "Preview Report", the location of "Continue..."
    // the footer option.
    void UpdateControls();
    QComboBox* AddComboBox(TLayoutGroup* aGroup, const QString& aItemName, const QString& aName,
                           const QString& aCaption, const QStringList& aItems, TLayoutItem** aItem = nullptr);

    TReportsSetup* FSetup = nullptr;
    // Above 0 while values are put into the controls.
    int FLoading = 0;

    QCheckBox* lcbShowReportTitleOnCover = nullptr;
    QCheckBox* lcbCoverHasFaxNumber = nullptr;
    QCheckBox* lcbAlwaysSelectCoverPage = nullptr;
    QComboBox* cbCoverPageLayout = nullptr;
    QCheckBox* lcbShowReportPreview = nullptr;
    QComboBox* cbPreviewTime = nullptr;
    TLayoutItem* liPreviewTime = nullptr;
    QCheckBox* lcbForceDirectDraw = nullptr;
    QCheckBox* lcbAllowTransparentImages = nullptr;
    QCheckBox* lcbFooterShowContinue = nullptr;
    QComboBox* cbFooterContinueLocation = nullptr;
    TLayoutItem* liFooterContinueLocation = nullptr;
    QCheckBox* lcbAllowArchiveToFile = nullptr;
    QCheckBox* lcbAutoSelectDefaultReports = nullptr;
};

// Registers the page (the main routine calls it with the other page
// registrations).
void RegisterSetupReports();
