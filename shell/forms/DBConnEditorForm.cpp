#include "shell/forms/DBConnEditorForm.h"
#include "core/ui/DialogHelpers.h"
#include "shell/forms/ConnSettingsFrame.h"
#include "shell/forms/FormHelpers.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <QVBoxLayout>

TfrmDBConnEditor::TfrmDBConnEditor(QWidget* AOwner) : QDialog(AOwner)
{
    setObjectName(QStringLiteral("frmDBConnEditor"));
    setWindowTitle(QStringLiteral("PELX Database Connection Editor"));
    auto* layout = new QVBoxLayout(this);
    FframeConnSettings = new TframeConnSettings(this);
    layout->addWidget(FframeConnSettings, 1);
    AddOKCancelFooter(this, layout, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, &TfrmDBConnEditor::OKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    tmrWidth = new QTimer(this);
    tmrWidth->setObjectName(QStringLiteral("tmrWidth"));
    tmrWidth->setInterval(100);
    connect(tmrWidth, &QTimer::timeout, this, &TfrmDBConnEditor::CheckWidth);
    resize(527, height());
    FframeConnSettings->LoadSettings();
}

QString TfrmDBConnEditor::ClassDescription()
{
    return QStringLiteral("Configure the database connections for both the client data base and the support databases "
                          "(including the pension plans).");
}

bool TfrmDBConnEditor::Execute(QWidget* aOwner)
{
    TfrmDBConnEditor editor(aOwner);
    return ShowModalDimmed(&editor) == QDialog::Accepted;
}

void TfrmDBConnEditor::OKClick()
{
    FframeConnSettings->SaveSettings();
    accept();
}

void TfrmDBConnEditor::showEvent(QShowEvent* aEvent)
{
    QDialog::showEvent(aEvent);
    tmrWidth->start();
    CheckWidth();
}

void TfrmDBConnEditor::CheckWidth()
{
    const int required = FframeConnSettings->RequiredWidth();
    const int frameMargins = width() - FframeConnSettings->width();
    const int wanted = required < 0 ? -1 : required + frameMargins;
    if (wanted > width())
        resize(wanted, height());
    else
        tmrWidth->stop();
}
