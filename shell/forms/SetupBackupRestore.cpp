#include "shell/forms/SetupBackupRestore.h"

#include "core/BackupRestoreSetup.h"
#include "core/Config.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "core/SystemSetup.h"
#include "core/types/DateTime.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

QString SetupFolderWithSlash(const QString& aFolder)
{
    return aFolder.isEmpty() || aFolder.endsWith(QLatin1Char('/')) ? aFolder : aFolder + QLatin1Char('/');
}

}   // namespace

TfrmSetupBackupRestore::TfrmSetupBackupRestore(QWidget* aComp)
    : TfrmSetupBase(aComp, QStringLiteral("frmSetupBackupRestore"))
{
    FConfig = GetConfigAs<TBackupRestoreSetup>(QStringLiteral("BackupRestore"));

    TLayoutControl* lctrlData = CreateDataLayout(this);
    auto* lgAutoBackup = new TLayoutGroup(QString(), lctrlData, ldHorizontal);
    lgAutoBackup->setObjectName(QStringLiteral("lgAutoBackup"));
    lgAutoBackup->SetShowCaption(false);
    lctrlData->Add(lgAutoBackup);
    cbAutoBackup = AddLayoutCheckBox(lgAutoBackup, QStringLiteral("cbAutoBackup"),
                                     QStringLiteral("Automatically Backup Data Files"));
    icbFrequency = AddImageComboBox(lgAutoBackup, QStringLiteral("icbFrequency"), QString());
    for (const TBackupFrequencyChoice& choice : BackupFrequencyChoices)
        icbFrequency->AddItem(QLatin1String(choice.Descrip), choice.Days);
    lgAutoBackup->ContentLayout()->addStretch(1);

    auto* pathRow = new QWidget;
    pathRow->setObjectName(QStringLiteral("pnlAutoUpdateBackupPath"));
    auto* pathLayout = new QHBoxLayout(pathRow);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    pathLayout->setSpacing(2);
    edtAutoUpdateBackupPath = new QLineEdit;
    edtAutoUpdateBackupPath->setObjectName(QStringLiteral("edtAutoUpdateBackupPath"));
    btnBrowseBackupPath = new QToolButton;
    btnBrowseBackupPath->setObjectName(QStringLiteral("btnBrowseBackupPath"));
    btnBrowseBackupPath->setText(QStringLiteral("..."));
    pathLayout->addWidget(edtAutoUpdateBackupPath, 1);
    pathLayout->addWidget(btnBrowseBackupPath);
    TLayoutItem* lliPath = AddLayoutItem(lctrlData, QStringLiteral("lliAutoUpdateBackupPath"),
                                         QStringLiteral("Path for Auto-Update and Restoring Data"), pathRow);
    lliPath->CaptionLabel()->setBuddy(edtAutoUpdateBackupPath);

    cbShowAutoBackedupMsg =
        AddLayoutCheckBox(lctrlData, QStringLiteral("cbShowAutoBackedupMsg"),
                          QStringLiteral("Show message after completing an automatic backup of the data."));
    lblLastBackup = new QLabel;
    lblLastBackup->setObjectName(QStringLiteral("lblLastBackup"));
    TLayoutItem* lliLast = AddLayoutItem(lctrlData, QStringLiteral("lliLastBackup"),
                                         QStringLiteral("Date of Last Automatic Backup"), lblLastBackup);
    // One caption column: 200 pixels, or more where the font needs it.
    const int captionWidth =
        qMax(200, qMax(lliPath->CaptionLabel()->sizeHint().width(), lliLast->CaptionLabel()->sizeHint().width()));
    lliPath->CaptionLabel()->setFixedWidth(captionWidth);
    lliLast->CaptionLabel()->setFixedWidth(captionWidth);
    lctrlData->ContentLayout()->addStretch(1);

    connect(cbAutoBackup, &QCheckBox::toggled, this, &TfrmSetupBackupRestore::UpdateEnabledState);
    connect(cbShowAutoBackedupMsg, &QCheckBox::toggled, this, &TfrmSetupBackupRestore::UpdateEnabledState);
    connect(btnBrowseBackupPath, &QToolButton::clicked, this, &TfrmSetupBackupRestore::BrowseFolder);
    UpdateEnabledState();
}

QString TfrmSetupBackupRestore::LastBackupText(double aLastBackup)
{
    if (aLastBackup <= 100)
        return QStringLiteral("N/A");
    return DateToStr(aLastBackup) + QLatin1Char(' ') +
           DateTimeToQDateTime(aLastBackup).time().toString(QStringLiteral("h:mm AP"));
}

void TfrmSetupBackupRestore::LoadSettings()
{
    TfrmSetupBase::LoadSettings();
    if (FConfig)
    {
        edtAutoUpdateBackupPath->setText(FConfig->AutoUpdateBackupDir());
        cbAutoBackup->setChecked(FConfig->AutoBackup());
        icbFrequency->SetEditValue(FConfig->BackUpFrequency());
    }
    if (TINIFileConfig* machine = GetINIFileConfig())
    {
        cbShowAutoBackedupMsg->setChecked(machine->ShowAutoBackedupMsg());
        lblLastBackup->setText(LastBackupText(machine->LastBackup()));
    }
    UpdateEnabledState();
}

void TfrmSetupBackupRestore::SaveSettings()
{
    TfrmSetupBase::SaveSettings();
    if (FConfig)
    {
        const QString path = edtAutoUpdateBackupPath->text().trimmed();
        FConfig->SetAutoUpdateBackupDir(!path.isEmpty() && QFileInfo(path).isDir() ? path : GetBackupFolder());
        FConfig->SetAutoBackup(cbAutoBackup->isChecked());
        // A frequency stored by hand that is none of the choices stays.
        if (icbFrequency->EditValue().isValid())
            FConfig->SetBackUpFrequency(icbFrequency->EditValue().toInt());
    }
    if (TINIFileConfig* machine = GetINIFileConfig())
        machine->SetShowAutoBackedupMsg(cbShowAutoBackedupMsg->isChecked());
}

void TfrmSetupBackupRestore::UpdateEnabledState()
{
    const bool on = cbAutoBackup->isChecked();
    icbFrequency->setEnabled(on);
    edtAutoUpdateBackupPath->setEnabled(on);
    btnBrowseBackupPath->setEnabled(on);
    if (TLayoutItem* item = LayoutItemOf(edtAutoUpdateBackupPath))
        item->setEnabled(on);
    cbShowAutoBackedupMsg->setEnabled(on);
}

void TfrmSetupBackupRestore::BrowseFolder()
{
    QString start = edtAutoUpdateBackupPath->text().trimmed();
    if (start.isEmpty() || !QFileInfo(start).isDir())
        start = GetBackupFolder();
    QString folder;
    {
        TCmnDlgScope scope(SystemSetup());
        QFileDialog::Options options = QFileDialog::ShowDirsOnly;
        if (SystemSetup() && !SystemSetup()->CmnDlgUseLatest())
            options |= QFileDialog::DontUseNativeDialog;
        folder = QFileDialog::getExistingDirectory(this, QString(), start, options);
    }
    if (!folder.isEmpty())
        edtAutoUpdateBackupPath->setText(SetupFolderWithSlash(folder));
}

void RegisterSetupBackupRestore()
{
    RegisterSetupForm(SetupFormClassOf<TfrmSetupBackupRestore>());
}
