#include "shell/support/SetupSystemBugReporting.h"

#include "core/INIFileConfig.h"
#include "core/ui/LayoutLAF.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/EditProperties.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"
#include "shell/support/BugReportViewer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmSetupSystemBugReporting::TfrmSetupSystemBugReporting(QWidget* AOwner)
    : TfrmSetupBase(AOwner, QStringLiteral("frmSetupSystemBugReporting"))
{
    FPELXConfig = GetINIFileConfig();
    setProperty("HelpContext", HelpContext);

    auto* lctrlData = CreateDataLayout(this);
    auto* lgHeader = AddLayoutGroup(lctrlData, QStringLiteral("lgHeader"), QString());
    lblHeader =
        new QLabel(QStringLiteral("%1 will create a bug report when an unexpected exception occurs in %2. Select "
                                  "the appropriate action below for when this occurs.")
                       .arg(QStringLiteral("PELX"), QStringLiteral("PELX")));
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    lblHeader->setWordWrap(true);
    lgHeader->Add(lblHeader);

    auto* lgSettings = AddLayoutGroup(lctrlData, QStringLiteral("lgSettings"), QString());
    chkSaveBugReports = AddLayoutCheckBox(lgSettings, QStringLiteral("chkSaveBugReports"),
                                          QStringLiteral("Save Bug Reports to Log Files"));
    spnBugReportDays = AddSpinEdit(lgSettings, QStringLiteral("spnBugReportDays"),
                                   QStringLiteral("Number of Days to Store Bug Reports"), 1, 999);
    spnBugReportDays->setMaximumWidth(90);
    imgBugReportAction = AddImageComboBox(lgSettings, QStringLiteral("imgBugReportAction"),
                                          QStringLiteral("Action to Take When a Bug Report Occurs"));
    imgBugReportAction->AddItem(QStringLiteral("Do Not Send"), braDoNotSend);
    imgBugReportAction->AddItem(QStringLiteral("Prompt Before Sending"), braPrompt);
    imgBugReportAction->AddItem(QStringLiteral("Send Automatically"), braAutomaticallySend);

    btnViewBugReportLog = new QPushButton(QStringLiteral("&View Bug Report Log"));
    btnViewBugReportLog->setObjectName(QStringLiteral("btnViewBugReportLog"));
    auto* buttonRow = new QWidget;
    auto* buttonLayout = new QHBoxLayout(buttonRow);
    buttonLayout->setContentsMargins(0, 0, 0, 0);
    buttonLayout->addWidget(btnViewBugReportLog);
    buttonLayout->addStretch(1);
    lgSettings->Add(buttonRow);

    auto* lgNotes = AddLayoutGroup(lctrlData, QStringLiteral("lgNotes"), QString());
    auto* lblNotesHeading = new QLabel(QStringLiteral("Notes"));
    lblNotesHeading->setObjectName(QStringLiteral("lblNotesHeading"));
    QFont bold = lblNotesHeading->font();
    bold.setBold(true);
    lblNotesHeading->setFont(bold);
    lgNotes->Add(lblNotesHeading);
    const QStringList notes = {
        QStringLiteral("Bug reports contain information about the system when the exception occurred. Specifically, it "
                       "includes the active client file name, a screen image, the registered user's information, an "
                       "image of the screen, and system information."),
        QStringLiteral("Sending bug reports requires an internet connection.")};
    for (int i = 0; i < notes.size(); ++i)
    {
        auto* note = new QLabel(notes.at(i));
        note->setObjectName(QStringLiteral("lblNote%1").arg(i + 1));
        note->setWordWrap(true);
        lgNotes->Add(note);
    }
    lctrlData->ContentLayout()->addStretch(1);

    connect(chkSaveBugReports, &QCheckBox::toggled, this, [this] { UpdateDaysEnabled(); });
    connect(btnViewBugReportLog, &QPushButton::clicked, this, [this] { ViewBugReportLog(); });
}

void TfrmSetupSystemBugReporting::UpdateDaysEnabled()
{
    const bool keep = chkSaveBugReports->isChecked();
    spnBugReportDays->setEnabled(keep);
    if (TLayoutItem* item = LayoutItemOf(spnBugReportDays))
        item->setEnabled(keep);
}

void TfrmSetupSystemBugReporting::LoadSettings()
{
    TfrmSetupBase::LoadSettings();
    if (!FPELXConfig)
        return;
    chkSaveBugReports->setChecked(FPELXConfig->SaveBugReports());
    spnBugReportDays->SetValue(FPELXConfig->BugReportDays());
    imgBugReportAction->SetEditValue(static_cast<int>(FPELXConfig->BugReportAction()));
    UpdateDaysEnabled();
}

void TfrmSetupSystemBugReporting::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (!FPELXConfig)
        return;
    FPELXConfig->SetSaveBugReports(chkSaveBugReports->isChecked());
    // An empty editor keeps the stored number.
    const int days = static_cast<int>(spnBugReportDays->Value());
    if (days >= 1 && days <= 999)
        FPELXConfig->SetBugReportDays(days);
    const QVariant action = imgBugReportAction->EditValue();
    if (action.isValid())
        FPELXConfig->SetBugReportAction(static_cast<TBugReportAction>(action.toInt()));
}

void TfrmSetupSystemBugReporting::ViewBugReportLog()
{
    auto* viewer = new TfrmBugReports;
    ShowModalDimmed(viewer);
    delete viewer;
}

void RegisterSetupSystemBugReporting()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupSystemBugReporting>());
}
