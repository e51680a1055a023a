#include "shell/forms/BackupData.h"

#include "core/FileUtils.h"
#include "core/INIFileConfig.h"
#include "core/IUi.h"
#include "core/SystemFolders.h"
#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "core/ui/DialogHelpers.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/BackupRestoreLogic.h"
#include "shell/forms/BackupShowErrors.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStyle>
#include <QVBoxLayout>

namespace {

constexpr int CaptionWidth = 90;

// Moves aFile to the front of aList (inserted when new).
void PutFirst(QStringList& aList, const QString& aFile)
{
    aList.removeAll(aFile);
    aList.prepend(aFile);
}

// One caption column: 90 pixels, or the widest caption where the font
// needs more, so no caption is cut.
void SetCaptionWidths(std::initializer_list<TLayoutItem*> aItems)
{
    int width = CaptionWidth;
    for (TLayoutItem* item : aItems)
        width = qMax(width, item->CaptionLabel()->sizeHint().width());
    for (TLayoutItem* item : aItems)
        item->CaptionLabel()->setFixedWidth(width);
}

QLabel* NewValueLabel(const QString& aName, const QString& aText = QString())
{
    auto* label = new QLabel(aText);
    label->setObjectName(aName);
    return label;
}

// The program's picture for the button, or the style's standard one when
// the program has none.
void SetButtonPicture(QPushButton* aButton, const QString& aResourceName, QStyle::StandardPixmap aStandard)
{
    LoadGlyphFromResource(aButton, aResourceName);
    if (aButton->icon().isNull())
        aButton->setIcon(aButton->style()->standardIcon(aStandard));
}

}   // namespace

// The engine's messages through the program's user interface; a backup
// never asks for a password again.
class TfrmBackupData::TEngineUi : public IBackupRestoreUi
{
public:
    void ShowError(const QString& aTitle, const QString& aText) override { Ui().ShowError(aTitle, aText); }
    bool ShowDataRestoreDlg(TDataRestoreDlgModel&) override { return false; }
    void SetBusy(bool aBusy) override
    {
        if (aBusy)
            Ui().BeginBusy();
        else
            Ui().EndBusy();
    }
};

TfrmBackupData::TfrmBackupData(QWidget* aOwner) : TPELXBaseForm(aOwner, QStringLiteral("frmBackupData"))
{
    if (!isWindow())
        setWindowFlags(Qt::Window);
    SetBorderStyle(bsToolWindow);
    setWindowTitle(QStringLiteral("Backup Database"));

    TLayoutControl* lctrlData = CreateDataLayout(this);
    auto* lgData = AddLayoutGroup(lctrlData, QStringLiteral("lgData"), QString());
    lblInstructions = NewValueLabel(QStringLiteral("lblInstructions"),
                                    QStringLiteral("Enter Path and File Name to Configure Backup of Database."));
    AddLayoutItem(lgData, QStringLiteral("lliInstructions"), QString(), lblInstructions);

    comBackupDirs = AddComboBox(lgData, QStringLiteral("comBackupDirs"), QStringLiteral("Path and File Name:"), true);
    comBackupDirs->setInsertPolicy(QComboBox::NoInsert);
    comBackupDirs->setMinimumWidth(360);
    lliBackupDirs = LayoutItemOf(comBackupDirs);
    cbEncrypt = new QCheckBox(QStringLiteral("Encrypt"));
    cbEncrypt->setObjectName(QStringLiteral("cbEncrypt"));
    // A blank caption keeps the box in the column of the controls.
    lliEncrypt = AddLayoutItem(lgData, QStringLiteral("lliEncrypt"), QStringLiteral(" "), cbEncrypt);
    edtFilePassword1 = AddPasswordEdit(lgData, QStringLiteral("edtFilePassword1"), QStringLiteral("Password"));
    edtFilePassword2 = AddPasswordEdit(lgData, QStringLiteral("edtFilePassword2"), QStringLiteral("Password (Again)"));
    lliFilePassword1 = LayoutItemOf(edtFilePassword1);
    lliFilePassword2 = LayoutItemOf(edtFilePassword2);

    lblDBSize = NewValueLabel(QStringLiteral("lblDBSize"));
    lliDBSize =
        AddLayoutItem(lgData, QStringLiteral("lliDBSize"), QStringLiteral("Uncompressed Database Size:"), lblDBSize);
    lblStep = NewValueLabel(QStringLiteral("lblStep"));
    lliStep = AddLayoutItem(lgData, QStringLiteral("lliStep"), QStringLiteral("Step"), lblStep);
    lblAction = NewValueLabel(QStringLiteral("lblAction"));
    lliAction = AddLayoutItem(lgData, QStringLiteral("lliAction"), QStringLiteral("Action"), lblAction);
    pbBackup = new QProgressBar;
    pbBackup->setObjectName(QStringLiteral("pbBackup"));
    pbBackup->setRange(0, 100);
    pbBackup->setValue(0);
    pbBackup->setTextVisible(true);
    pbBackup->setFormat(QString());
    lliProgress = AddLayoutItem(lgData, QStringLiteral("lliProgress"), QString(), pbBackup);
    SetCaptionWidths({lliBackupDirs, lliEncrypt, lliFilePassword1, lliFilePassword2, lliDBSize, lliStep, lliAction});

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    buttons->addStretch(1);
    btnCancel = new QPushButton(QStringLiteral("C&ancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnBackup = new QPushButton(QStringLiteral("&Backup"));
    btnBackup->setObjectName(QStringLiteral("btnBackup"));
    btnBackup->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("&Close"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    SetButtonPicture(btnBackup, QStringLiteral("BACKUP_16"), QStyle::SP_DialogSaveButton);
    SetButtonPicture(btnClose, QStringLiteral("CLOSE_16"), QStyle::SP_DialogCloseButton);
    SetButtonPicture(btnCancel, QStringLiteral("CANCEL_16"), QStyle::SP_DialogCancelButton);
    buttons->addWidget(btnCancel);
    buttons->addWidget(btnBackup);
    buttons->addWidget(btnClose);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->addLayout(buttons);

    connect(cbEncrypt, &QCheckBox::toggled, this, &TfrmBackupData::UpdateEnabledState);
    connect(edtFilePassword1, &QLineEdit::textChanged, this, &TfrmBackupData::UpdateEnabledState);
    connect(edtFilePassword2, &QLineEdit::textChanged, this, &TfrmBackupData::UpdateEnabledState);
    connect(btnBackup, &QPushButton::clicked, this, &TfrmBackupData::Backup);
    connect(btnCancel, &QPushButton::clicked, this, [this] { FCancelBackup = true; });
    connect(btnClose, &QPushButton::clicked, this, [this] {
        SetModalResult(mrOk);
        close();
    });

    ShowProgressRows(false);
    SetDBSize(0);
    UpdateEnabledState();
    adjustSize();
}

TfrmBackupData::~TfrmBackupData() = default;

void TfrmBackupData::ConfigControls()
{
    TPELXBaseForm::ConfigControls();
    QStringList files;
    if (TINIFileConfig* machine = GetINIFileConfig())
        files = machine->BackupFiles();
    PutFirst(files, ::AutoBackupFileName(GetBackupFolder(), QStringLiteral("1")));
    comBackupDirs->clear();
    comBackupDirs->addItems(files);
    comBackupDirs->setCurrentIndex(0);
}

QString TfrmBackupData::DatabaseFileName() const
{
    if (!FDatabaseFileName.isEmpty())
        return FDatabaseFileName;
    if (TINIFileConfig* machine = GetINIFileConfig())
        return machine->ConnSettings().DBLocal().ClientDB();
    return QString();
}

void TfrmBackupData::SetDBSize(qint64 aValue)
{
    FDBSize = aValue;
    lblDBSize->setText(DatabaseSizeText(aValue));
}

void TfrmBackupData::UpdateEnabledState()
{
    const TBackupControlsState s =
        BackupControlsState(FBusy, cbEncrypt->isChecked(), edtFilePassword1->text(), edtFilePassword2->text());
    comBackupDirs->setEnabled(s.PathEnabled);
    cbEncrypt->setEnabled(s.EncryptEnabled);
    edtFilePassword1->setEnabled(s.PasswordsEnabled);
    edtFilePassword2->setEnabled(s.PasswordsEnabled);
    btnBackup->setEnabled(s.BackupEnabled);
    btnClose->setEnabled(s.CloseEnabled);
    btnCancel->setVisible(s.CancelVisible);
    btnCancel->setEnabled(s.CancelVisible);
}

void TfrmBackupData::SetBusy(bool aBusy)
{
    FBusy = aBusy;
    UpdateEnabledState();
}

void TfrmBackupData::ShowInputRows(bool aShow)
{
    for (QWidget* w : std::initializer_list<QWidget*>{LayoutItemOf(lblInstructions), lliBackupDirs, lliEncrypt,
                                                      lliFilePassword1, lliFilePassword2})
        w->setVisible(aShow);
}

void TfrmBackupData::ShowProgressRows(bool aShow)
{
    lliStep->setVisible(aShow);
    lliAction->setVisible(aShow);
    lliProgress->setVisible(aShow);
}

void TfrmBackupData::SetBarText(const QString& aText)
{
    pbBackup->setFormat(aText);
}

void TfrmBackupData::SetMarquee(bool aOn)
{
    if (aOn)
        pbBackup->setRange(0, 0);
    else
        pbBackup->setRange(0, 100);
}

void TfrmBackupData::Backup()
{
    const QString target = BackupTargetFileName(comBackupDirs->currentText());
    ShowInputRows(false);
    ShowProgressRows(true);
    adjustSize();
    const QString msg = BackupTo(target);
    ShowInputRows(true);
    ShowProgressRows(false);
    adjustSize();
    if (!msg.isEmpty())
        MessageDlg(msg, mtError, mbOK);
}

QString TfrmBackupData::BackupTo(const QString& aFileName)
{
    TTraceMethod trace(QStringLiteral("TfrmBackupData.BackupTo"));
    if (comBackupDirs->currentText() != aFileName)
        comBackupDirs->setEditText(aFileName);
    if (FAutoBackup)
    {
        show();
        QCoreApplication::processEvents();
    }

    const QString folder = QFileInfo(aFileName).absolutePath();
    QDir().mkpath(folder);
    if (!IsFolderWritable(folder))
        return BackupFolderNotWritableMessage(folder);

    SetBusy(true);
    FCancelBackup = false;
    FStage = -1;
    TEngineUi engineUi;
    TFBBackupData backup;
    auto restore = qScopeGuard([this] {
        SetMarquee(false);
        pbBackup->setValue(0);
        SetBusy(false);
    });
    backup.SetUi(&engineUi);
    backup.SetEncrypt(cbEncrypt->isChecked());
    if (cbEncrypt->isChecked())
        backup.SetPassword(edtFilePassword1->text());
    backup.SetOnBackupProcess([this](void*, bool& aCancel) { DoBackupProcess(aCancel); });
    const TProgressEvent onProgress = [this](void*, TBackupRestoreStepType aStepType, const QString&, double aPercent,
                                             bool& aCancel) { DoProgress(aStepType, aPercent, aCancel); };
    SetMarquee(true);
    FBackupProgessCount = 0;

    QString msg;
    try
    {
        backup.BackupData(DatabaseFileName(), aFileName, onProgress, msg);
    }
    catch (const Exception& e)
    {
        TraceException(QStringLiteral("Backup"), e);
        msg = e.Message();
    }
    if (!msg.isEmpty() || FCancelBackup || backup.Cancelled())
        return msg;

    SetBarText(QString());
    if (!backup.Errors().isEmpty())
    {
        // The caller of an automatic backup reports it: a backup that failed
        // must not count as made.
        if (FAutoBackup)
            return backup.Errors().join(QStringLiteral("\r\n"));
        if (MessageDlg(QStringLiteral("Errors occurred while backing up the data. Would you like to see the error "
                                      "messages?"),
                       mtError, mbYesNo) == mrYes)
            ShowBackupErrors(backup, this);
        return msg;
    }

    restore.dismiss();
    SetMarquee(false);
    pbBackup->setValue(0);
    SetBusy(false);
    const QString written = backup.DestFileName();
    if (FAutoBackup)
        FAutoBackupFileName = written.trimmed();
    QStringList items;
    for (int i = 0; i < comBackupDirs->count(); ++i)
        items << comBackupDirs->itemText(i);
    PutFirst(items, written);
    {
        const QSignalBlocker block(comBackupDirs);
        comBackupDirs->clear();
        comBackupDirs->addItems(items);
        comBackupDirs->setCurrentIndex(0);
    }
    TINIFileConfig* machine = GetINIFileConfig();
    if (machine)
        machine->BackupFiles() = items;
    hide();
    if (machine && machine->ShowAutoBackedupMsg())
    {
        bool showAgain = true;
        MessageDlgDontAskAgain(QStringLiteral("PELX Client Data File backed up to \"%1\"").arg(written),
                               QStringLiteral("PELX Client Data File Backed Up"), showAgain, QMessageBox::Ok);
        machine->SetShowAutoBackedupMsg(showAgain);
    }
    Finish();
    return msg;
}

void TfrmBackupData::Finish()
{
    SetModalResult(mrOk);
    close();
}

void TfrmBackupData::DoBackupProcess(bool& aCancel)
{
    FBackupProgessCount += 10;
    SetBarText(BackupLineText(FBackupProgessCount));
    QCoreApplication::processEvents();
    aCancel = FCancelBackup;
}

void TfrmBackupData::DoProgress(TBackupRestoreStepType aStepType, double aPercent, bool& aCancel)
{
    aCancel = FCancelBackup;
    if (FStage != aStepType)
    {
        FStage = aStepType;
        SetBarText(QString());
        SetMarquee(aStepType == bratBackupDB);
        lblStep->setText(QLatin1String(BackupRestoreStepCaptions[aStepType]));
        lblAction->setText(QLatin1String(BackupRestoreActionCaptions[aStepType]));
    }
    if (aPercent >= 0 && aPercent <= 100)
    {
        pbBackup->setValue(static_cast<int>(aPercent));
        SetBarText(BackupPercentText(aPercent));
    }
    QCoreApplication::processEvents();
    aCancel = FCancelBackup;
}

void TfrmBackupData::AutoBackup(QString& aErrorMsg)
{
    TTraceMethod trace(QStringLiteral("TfrmBackupData.AutoBackup"));
    aErrorMsg.clear();
    FAutoBackup = true;
    setWindowTitle(QStringLiteral("Creating Local Backup of Client Data"));
    EnsureControlsConfigured();

    QString folder = FAutoBackupDirectory;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (folder.isEmpty() || !QDir().mkpath(folder) || !IsFolderWritable(folder))
        folder = GetBackupFolder();
    // An archive without a number (left by earlier releases) is never kept:
    // the newest is number 1.
    const QString unnumbered = ::AutoBackupFileName(folder, QString());
    if (QFileInfo::exists(unnumbered))
        QFile::remove(unnumbered);

    // The older archives move up one number as the engine writes number 1
    // (its rotation keeps ten: number 10 is dropped first).
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    FAutoBackupFileName = ::AutoBackupFileName(folder, QStringLiteral("1")).trimmed();
    ShowInputRows(false);
    lliDBSize->setVisible(false);
    ShowProgressRows(true);
    adjustSize();
    try
    {
        aErrorMsg = BackupTo(FAutoBackupFileName);
    }
    catch (const Exception& e)
    {
        aErrorMsg = e.Message();
    }
    ShowProgressRows(false);
}

void TfrmBackupData::closeEvent(QCloseEvent* aEvent)
{
    // The engine reports into this window until it returns.
    if (FBusy)
    {
        aEvent->ignore();
        return;
    }
    TPELXBaseForm::closeEvent(aEvent);
}
