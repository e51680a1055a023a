#include "shell/forms/SetupReports.h"
#include "shell/forms/FormHelpers.h"
#include "core/Config.h"
#include "core/ui/LayoutLAF.h"
#include "platform/ui/Layout.h"
#include "database/SetupReportsClass.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScopedValueRollback>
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

    using R = TReportsSetup;
    Bind(lcbShowReportTitleOnCover, FSetup, &R::ShowReportTitleOnCover, &R::SetShowReportTitleOnCover);
    Bind(lcbCoverHasFaxNumber, FSetup, &R::CoverHasFaxNumber, &R::SetCoverHasFaxNumber);
    Bind(lcbAlwaysSelectCoverPage, FSetup, &R::AlwaysSelectCoverPage, &R::SetAlwaysSelectCoverPage);
    Bind(cbCoverPageLayout, FSetup, &R::CoverPageLayout, nullptr);   // saved by SaveSettings
    Bind(lcbShowReportPreview, FSetup, &R::ShowReportPreview, &R::SetShowReportPreview);
    Bind(cbPreviewTime, FSetup, &R::PreviewTime, &R::SetPreviewTime);
    Bind(lcbForceDirectDraw, FSetup, &R::ForceDirectDraw, &R::SetForceDirectDraw);
    Bind(lcbAllowTransparentImages, FSetup, &R::AllowTransparentImages, &R::SetAllowTransparentImages);
    Bind(lcbFooterShowContinue, FSetup, &R::FooterShowContinue, &R::SetFooterShowContinue);
    Bind(cbFooterContinueLocation, FSetup, &R::FooterContinueLocation, &R::SetFooterContinueLocation);
    Bind(lcbAllowArchiveToFile, FSetup, &R::AllowArchiveToFile, &R::SetAllowArchiveToFile);
    Bind(lcbAutoSelectDefaultReports, FSetup, &R::AutoSelectDefaultReports, &R::SetAutoSelectDefaultReports);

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
    {
        const QScopedValueRollback<int> loading(FLoading, FLoading + 1);
        TfrmSetupBase::LoadSettings();
    }
    UpdateControls();
}

void TfrmSetupReports::SaveSettings()
{
    if (!FSetup)
        return;
    TfrmSetupBase::SaveSettings();
    // A layout box without a selection means the automatic layout.
    const int layout = cbCoverPageLayout->currentIndex();
    FSetup->SetCoverPageLayout(layout < 0 ? rcplAuto : static_cast<TReportCoverPageLayout>(layout));
}

void RegisterSetupReports()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupReports>());
}
