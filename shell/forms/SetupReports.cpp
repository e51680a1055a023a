#include "shell/forms/SetupReports.h"
#include "core/Config.h"
#include "core/ui/LayoutLAF.h"
#include "platform/ui/Layout.h"
#include "reports/SetupReportsClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QVBoxLayout>

TfrmSetupReports::TfrmSetupReports(QWidget* AOwner) : TfrmSetupBase(AOwner, QStringLiteral("frmSetupReports"))
{
    FLoading = 1;
    FSetup = GetConfigAs<TReportsSetup>(QStringLiteral("Reports"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* lctrlData = new TLayoutControl(this);
    lctrlData->setObjectName(QStringLiteral("lctrlData"));
    lctrlData->SetLookAndFeel(GetLayoutLAF()->Skin());
    layout->addWidget(lctrlData);

    auto* lgCoverPage = new TLayoutGroup(QString(), lctrlData);
    lgCoverPage->setObjectName(QStringLiteral("lgCoverPage"));
    lgCoverPage->SetShowCaption(false);
    lctrlData->Add(lgCoverPage);
    lcbShowReportTitleOnCover = AddCheckBox(lgCoverPage, QStringLiteral("lcbShowReportTitleOnCover"),
                                            QStringLiteral("Show Report Title on Cover Page"));
    lcbCoverHasFaxNumber = AddCheckBox(lgCoverPage, QStringLiteral("lcbCoverHasFaxNumber"),
                                       QStringLiteral("Include Agent's Fax Number on Cover"));
    lcbAlwaysSelectCoverPage = AddCheckBox(lgCoverPage, QStringLiteral("lcbAlwaysSelectCoverPage"),
                                           QStringLiteral("Always Select Cover Page when Print Window Opens"));
    cbCoverPageLayout = AddComboBox(lgCoverPage, QStringLiteral("liCoverPageLayout"), QStringLiteral("cbCoverPageLayout"),
                                    QStringLiteral("Cover Page Layout"),
                                    {QStringLiteral("Auto"), QStringLiteral("Landscape"), QStringLiteral("Portrait")});

    auto* lgPreview = new TLayoutGroup(QString(), lctrlData);
    lgPreview->setObjectName(QStringLiteral("lgPreview"));
    lgPreview->SetShowCaption(false);
    lctrlData->Add(lgPreview);
    lcbShowReportPreview =
        AddCheckBox(lgPreview, QStringLiteral("lcbShowReportPreview"), QStringLiteral("Preview Report"));
    cbPreviewTime = AddComboBox(lgPreview, QStringLiteral("liPreviewTime"), QStringLiteral("cbPreviewTime"),
                                QStringLiteral("Preview Display Time"),
                                {QStringLiteral("Slow"), QStringLiteral("Medium"), QStringLiteral("Fast"),
                                 QStringLiteral("Instant")},
                                &liPreviewTime);

    auto* lgPrintingImages = new TLayoutGroup(QStringLiteral("Printing Images"), lctrlData);
    lgPrintingImages->setObjectName(QStringLiteral("lgPrintingImages"));
    lctrlData->Add(lgPrintingImages);
    lcbForceDirectDraw = AddCheckBox(lgPrintingImages, QStringLiteral("lcbForceDirectDraw"),
                                     QStringLiteral("Force Direct Draw Images to Printer"));
    lcbAllowTransparentImages = AddCheckBox(lgPrintingImages, QStringLiteral("lcbAllowTransparentImages"),
                                            QStringLiteral("Allow Images to be Transparent"));

    auto* lgFooter = new TLayoutGroup(QString(), lctrlData);
    lgFooter->setObjectName(QStringLiteral("lgFooter"));
    lgFooter->SetShowCaption(false);
    lctrlData->Add(lgFooter);
    lcbFooterShowContinue = AddCheckBox(lgFooter, QStringLiteral("lcbFooterShowContinue"),
                                        QStringLiteral("Show \"Continue...\" in Footer when Report Spans Multiple Pages"));
    cbFooterContinueLocation = AddComboBox(
        lgFooter, QStringLiteral("liFooterContinueLocation"), QStringLiteral("cbFooterContinueLocation"),
        QStringLiteral("Location of \"Continue...\" when Report Footer Includes Branding:"),
        {QStringLiteral("Left of Branding"), QStringLiteral("Right of Branding")}, &liFooterContinueLocation);

    auto* lgOther = new TLayoutGroup(QString(), lctrlData);
    lgOther->setObjectName(QStringLiteral("lgOther"));
    lgOther->SetShowCaption(false);
    lctrlData->Add(lgOther);
    lcbAllowArchiveToFile = AddCheckBox(lgOther, QStringLiteral("lcbAllowArchiveToFile"),
                                        QStringLiteral("Allow Saving Archive Report to File"));
    lcbAutoSelectDefaultReports = AddCheckBox(lgOther, QStringLiteral("lcbAutoSelectDefaultReports"),
                                              QStringLiteral("Automatically Select Default Reports"));
    lctrlData->ContentLayout()->addStretch(1);

    for (QCheckBox* box : {lcbShowReportPreview, lcbFooterShowContinue})
        connect(box, &QCheckBox::toggled, this, [this] {
            if (FLoading == 0)
                UpdateControls();
        });
    FLoading = 0;
}

QCheckBox* TfrmSetupReports::AddCheckBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption)
{
    auto* box = new QCheckBox(aCaption, aGroup);
    box->setObjectName(aName);
    aGroup->Add(box);
    return box;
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
