#include "shell/forms/SetupReports.h"
#include "shell/forms/FormHelpers.h"
#include "core/Config.h"
#include "core/ui/LayoutLAF.h"
#include "platform/ui/Layout.h"
#include "database/SetupReportsClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

TfrmSetupReports::TfrmSetupReports(QWidget* AOwner) : TfrmSetupBase(AOwner, QStringLiteral("frmSetupReports"))
{
    FLoading = 1;
    FSetup = GetConfigAs<TReportsSetup>(QStringLiteral("Reports"));

    auto* lctrlData = CreateDataLayout(this);

    auto* lgCoverPage = AddLayoutGroup(lctrlData, QStringLiteral("lgCoverPage"), QString());
    lcbShowReportTitleOnCover = AddLayoutCheckBox(lgCoverPage, QStringLiteral("lcbShowReportTitleOnCover"),
                                                  QStringLiteral("Show Report Title on Cover Page"));
    lcbCoverHasFaxNumber = AddLayoutCheckBox(lgCoverPage, QStringLiteral("lcbCoverHasFaxNumber"),
                                             QStringLiteral("Include Agent's Fax Number on Cover"));
    lcbAlwaysSelectCoverPage = AddLayoutCheckBox(lgCoverPage, QStringLiteral("lcbAlwaysSelectCoverPage"),
                                                 QStringLiteral("Always Select Cover Page when Print Window Opens"));
    cbCoverPageLayout = AddComboBox(lgCoverPage, QStringLiteral("liCoverPageLayout"), QStringLiteral("cbCoverPageLayout"),
                                    QStringLiteral("Cover Page Layout"),
                                    {QStringLiteral("Auto"), QStringLiteral("Landscape"), QStringLiteral("Portrait")});

    auto* lgPreview = AddLayoutGroup(lctrlData, QStringLiteral("lgPreview"), QString());
    lcbShowReportPreview =
        AddLayoutCheckBox(lgPreview, QStringLiteral("lcbShowReportPreview"), QStringLiteral("Preview Report"));
    cbPreviewTime = AddComboBox(lgPreview, QStringLiteral("liPreviewTime"), QStringLiteral("cbPreviewTime"),
                                QStringLiteral("Preview Display Time"),
                                {QStringLiteral("Slow"), QStringLiteral("Medium"), QStringLiteral("Fast"),
                                 QStringLiteral("Instant")},
                                &liPreviewTime);

    auto* lgPrintingImages = AddLayoutGroup(lctrlData, QStringLiteral("lgPrintingImages"),
                                            QStringLiteral("Printing Images"));
    lcbForceDirectDraw = AddLayoutCheckBox(lgPrintingImages, QStringLiteral("lcbForceDirectDraw"),
                                           QStringLiteral("Force Direct Draw Images to Printer"));
    lcbAllowTransparentImages = AddLayoutCheckBox(lgPrintingImages, QStringLiteral("lcbAllowTransparentImages"),
                                                  QStringLiteral("Allow Images to be Transparent"));

    auto* lgFooter = AddLayoutGroup(lctrlData, QStringLiteral("lgFooter"), QString());
    lcbFooterShowContinue = AddLayoutCheckBox(lgFooter, QStringLiteral("lcbFooterShowContinue"),
                                              QStringLiteral("Show \"Continue...\" in Footer when Report Spans Multiple Pages"));
    cbFooterContinueLocation = AddComboBox(
        lgFooter, QStringLiteral("liFooterContinueLocation"), QStringLiteral("cbFooterContinueLocation"),
        QStringLiteral("Location of \"Continue...\" when Report Footer Includes Branding:"),
        {QStringLiteral("Left of Branding"), QStringLiteral("Right of Branding")}, &liFooterContinueLocation);

    auto* lgOther = AddLayoutGroup(lctrlData, QStringLiteral("lgOther"), QString());
    lcbAllowArchiveToFile = AddLayoutCheckBox(lgOther, QStringLiteral("lcbAllowArchiveToFile"),
                                              QStringLiteral("Allow Saving Archive Report to File"));
    lcbAutoSelectDefaultReports = AddLayoutCheckBox(lgOther, QStringLiteral("lcbAutoSelectDefaultReports"),
                                                    QStringLiteral("Automatically Select Default Reports"));
    lctrlData->ContentLayout()->addStretch(1);

    for (QCheckBox* box : {lcbShowReportPreview, lcbFooterShowContinue})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (FLoading == 0)
                UpdateControls();
        });
    FLoading = 0;
}

QComboBox* TfrmSetupReports::AddComboBox(TLayoutGroup* aGroup, const QString& aItemName, const QString& aName,
                                         const QString& aCaption, const QStringList& aItems, TLayoutItem** aItem)
{
    auto* combo = new QComboBox;
    combo->setObjectName(aName);
    combo->addItems(aItems);
    auto* item = new TLayoutItem(aCaption, combo, aGroup);
    item->setObjectName(aItemName);
    aGroup->Add(item);
    if (aItem)
        *aItem = item;
    return combo;
}

void TfrmSetupReports::UpdateControls()
{
    liPreviewTime->setEnabled(lcbShowReportPreview->isChecked());
    liFooterContinueLocation->setEnabled(lcbFooterShowContinue->isChecked());
}

void TfrmSetupReports::LoadSettings()
{
    if (!FSetup)
        return;
    ++FLoading;
    lcbShowReportTitleOnCover->setChecked(FSetup->ShowReportTitleOnCover());
    lcbCoverHasFaxNumber->setChecked(FSetup->CoverHasFaxNumber());
    lcbAlwaysSelectCoverPage->setChecked(FSetup->AlwaysSelectCoverPage());
    cbCoverPageLayout->setCurrentIndex(FSetup->CoverPageLayout());
    lcbShowReportPreview->setChecked(FSetup->ShowReportPreview());
    cbPreviewTime->setCurrentIndex(FSetup->PreviewTime());
    lcbForceDirectDraw->setChecked(FSetup->ForceDirectDraw());
    lcbAllowTransparentImages->setChecked(FSetup->AllowTransparentImages());
    lcbFooterShowContinue->setChecked(FSetup->FooterShowContinue());
    cbFooterContinueLocation->setCurrentIndex(FSetup->FooterContinueLocation());
    lcbAllowArchiveToFile->setChecked(FSetup->AllowArchiveToFile());
    lcbAutoSelectDefaultReports->setChecked(FSetup->AutoSelectDefaultReports());
    --FLoading;
    UpdateControls();
}

void TfrmSetupReports::SaveSettings()
{
    if (!FSetup)
        return;
    FSetup->SetShowReportTitleOnCover(lcbShowReportTitleOnCover->isChecked());
    FSetup->SetCoverHasFaxNumber(lcbCoverHasFaxNumber->isChecked());
    FSetup->SetAlwaysSelectCoverPage(lcbAlwaysSelectCoverPage->isChecked());
    const int layout = cbCoverPageLayout->currentIndex();
    FSetup->SetCoverPageLayout(layout < 0 ? rcplAuto : static_cast<TReportCoverPageLayout>(layout));
    FSetup->SetShowReportPreview(lcbShowReportPreview->isChecked());
    if (cbPreviewTime->currentIndex() >= 0)
        FSetup->SetPreviewTime(static_cast<TReportPreviewTime>(cbPreviewTime->currentIndex()));
    FSetup->SetForceDirectDraw(lcbForceDirectDraw->isChecked());
    FSetup->SetAllowTransparentImages(lcbAllowTransparentImages->isChecked());
    FSetup->SetFooterShowContinue(lcbFooterShowContinue->isChecked());
    if (cbFooterContinueLocation->currentIndex() >= 0)
        FSetup->SetFooterContinueLocation(static_cast<TReportFooterContinuePos>(cbFooterContinueLocation->currentIndex()));
    FSetup->SetAllowArchiveToFile(lcbAllowArchiveToFile->isChecked());
    FSetup->SetAutoSelectDefaultReports(lcbAutoSelectDefaultReports->isChecked());
}

void RegisterSetupReports()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupReports>());
}
