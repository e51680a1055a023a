#include "shell/forms/EditDBSettingsForm.h"
#include "shell/forms/ConnSettingsFrame.h"
#include "shell/forms/FormHelpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfrmEditDBSettings::TfrmEditDBSettings(QWidget* AOwner) : TPELXBaseForm(AOwner, QStringLiteral("frmEditDBSettings"))
{
    // A window of its own also when it has an owner.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsSizeable);
    setWindowTitle(QStringLiteral("Edit Database Connection Settings"));
    auto* layout = new QVBoxLayout(this);
    FframeConnSettings = new TframeConnSettings(this);
    layout->addWidget(FframeConnSettings, 1);
    AddOKCancelFooter(this, layout, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmEditDBSettings::OKClick);
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    FframeConnSettings->LoadSettings();
    UpdateControls();
}

void TfrmEditDBSettings::OKClick()
{
    // Saving clears the frame's flag; what it was is the window's answer.
    FSavedChanges = FframeConnSettings->DataChanged();
    FframeConnSettings->SaveSettings();
    SetModalResult(mrOk);
}

bool TfrmEditDBSettings::DataChanged() const
{
    return FSavedChanges;
}

void TfrmEditDBSettings::UpdateControls()
{
    FframeConnSettings->UpdateControls();
}
