#include "shell/forms/RestoreData.h"

#include "core/FileUtils.h"
#include "core/INIFileConfig.h"
#include "core/IUi.h"
#include "core/SystemFolders.h"
#include "core/SystemSetup.h"
#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "core/ui/DialogHelpers.h"
#include "platform/trace/Trace.h"
#include "platform/ui/ComboEditors.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/BackupRestoreLogic.h"
#include "shell/forms/BackupShowErrors.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int RestoreCaptionWidth = 110;

QLabel* NewRestoreValueLabel(const QString& aName, const QString& aText = QString())
{
    auto* label = new QLabel(aText);
    label->setObjectName(aName);
    return label;
}

QLabel* NewBoldLabel(const QString& aName, const QString& aText = QString())
{
    QLabel* label = NewRestoreValueLabel(aName, aText);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setWordWrap(true);
    return label;
}

// The retry dialog of a restore whose archive could not be read: the
// failure, the hint that the password may be wrong, and the password to
// try next.
class TfrmDataRestoreDlg : public QDialog
{
public:
    TfrmDataRestoreDlg(QWidget* aParent, const TDataRestoreDlgModel& aModel) : QDialog(aParent)
    {
        setObjectName(QStringLiteral("frmDataRestoreDlg"));
        setWindowTitle(QLatin1String(TDataRestoreDlgModel::Caption));
        auto* layout = new QVBoxLayout(this);
        auto* header = new QLabel(QLatin1String(TDataRestoreDlgModel::Header));
        header->setObjectName(QStringLiteral("lblHeader"));
        layout->addWidget(header);
        auto* message = new QPlainTextEdit(aModel.ExceptionMessage);
        message->setObjectName(QStringLiteral("memException"));
        message->setReadOnly(true);
        message->setMaximumHeight(90);
        layout->addWidget(message);
        auto* hint = new QLabel(QLatin1String(TDataRestoreDlgModel::Hint));
        hint->setObjectName(QStringLiteral("lblHint"));
        hint->setWordWrap(true);
        layout->addWidget(hint);
        auto* row = new QHBoxLayout;
        auto* caption = new QLabel(QLatin1String(TDataRestoreDlgModel::PasswordLabel));
        FPassword = new QLineEdit(aModel.Password);
        FPassword->setObjectName(QStringLiteral("edtPassword"));
        FPassword->setEchoMode(QLineEdit::Password);
        caption->setBuddy(FPassword);
        row->addWidget(caption);
        row->addWidget(FPassword, 1);
        layout->addLayout(row);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* ok = new QPushButton(QLatin1String(TDataRestoreDlgModel::ContinueCaption));
        ok->setObjectName(QStringLiteral("btnContinue"));
        ok->setDefault(true);
        auto* cancel = new QPushButton(QLatin1String(TDataRestoreDlgModel::CancelCaption));
        cancel->setObjectName(QStringLiteral("btnCancel"));
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        layout->addLayout(buttons);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
        resize(460, sizeHint().height());
    }
    QString Password() const { return FPassword->text(); }

private:
    QLineEdit* FPassword;
};

// The program's picture for the button, or the style's standard one when
// the program has none.
void SetRestoreButtonPicture(QPushButton* aButton, const QString& aResourceName, QStyle::StandardPixmap aStandard)
{
    LoadGlyphFromResource(aButton, aResourceName);
    if (aButton->icon().isNull())
        aButton->setIcon(aButton->style()->standardIcon(aStandard));
}

}   // namespace

// The engine's questions through the window: messages through the
// program's user interface, the retry dialog from the window, and none of
// them once the agent has cancelled.
class TfrmRestoreData::TEngineUi : public IBackupRestoreUi
{
public:
    explicit TEngineUi(TfrmRestoreData* aForm) : FForm(aForm) {}
    void ShowError(const QString& aTitle, const QString& aText) override
    {
        if (!FForm->FAbortBackup)
            Ui().ShowError(aTitle, aText);
    }
    bool ShowDataRestoreDlg(TDataRestoreDlgModel& aModel) override
    {
        return !FForm->FAbortBackup && FForm->ShowRetryDialog(aModel);
    }
    void SetBusy(bool aBusy) override
    {
        if (aBusy)
            Ui().BeginBusy();
        else
            Ui().EndBusy();
    }

private:
    TfrmRestoreData* FForm;
};

TfrmRestoreData::TfrmRestoreData(QWidget* aOwner) : TPELXBaseForm(aOwner, QStringLiteral("frmRestoreData"))
{
    const QScopedValueRollback<bool> loading(FLoading, true);
    if (!isWindow())
        setWindowFlags(Qt::Window);
    SetBorderStyle(bsToolWindow);
    setWindowTitle(QStringLiteral("Restore Data"));

    TLayoutControl* lctrlData = CreateDataLayout(this);
    auto* lgData = AddLayoutGroup(lctrlData, QStringLiteral("lgData"), QString());

    // The source box with its open-file button beside it.
    auto* sourceRow = new QWidget;
    sourceRow->setObjectName(QStringLiteral("pnlSourceFileName"));
    auto* sourceLayout = new QHBoxLayout(sourceRow);
    sourceLayout->setContentsMargins(0, 0, 0, 0);
    sourceLayout->setSpacing(2);
    comSourceFileName1 = new QComboBox;
    comSourceFileName1->setObjectName(QStringLiteral("comSourceFileName1"));
    comSourceFileName1->setEditable(true);
    comSourceFileName1->setInsertPolicy(QComboBox::NoInsert);
    comSourceFileName1->setMinimumWidth(380);
    sourceLayout->addWidget(comSourceFileName1, 1);
    lliSourceFileName =
        AddLayoutItem(lgData, QStringLiteral("lliSourceFileName"), QStringLiteral("Source File"), sourceRow);
    lliSourceFileName->CaptionLabel()->setBuddy(comSourceFileName1);

    icbDBAction = AddImageComboBox(lgData, QStringLiteral("icbDBAction"), QStringLiteral("Database Action"));
    icbDBAction->AddItem(QLatin1String(DatabaseRestoreActionCaptions[rdaOverwrite]), rdaOverwrite);
    icbDBAction->AddItem(QLatin1String(DatabaseRestoreActionCaptions[rdaNewName]), rdaNewName);
    lliDBAction = LayoutItemOf(icbDBAction);

    lblFileError = NewBoldLabel(QStringLiteral("lblFileError"));
    lliFileError = AddLayoutItem(lgData, QStringLiteral("lliFileError"), QStringLiteral("File Error"), lblFileError);
    lblDataLossWarning = NewBoldLabel(
        QStringLiteral("lblDataLossWarning"),
        QStringLiteral("Restoring data over an existing database may result in all data being lost in the existing "
                       "database.  Confirm overwriting the existing data by checking the box below."));
    lliDataLossWarning = AddLayoutItem(lgData, QStringLiteral("lliDataLossWarning"),
                                       QStringLiteral("Data Loss Warning"), lblDataLossWarning);
    cbOverwriteExisting = new QCheckBox(QStringLiteral("Overwrite Existing Database"));
    cbOverwriteExisting->setObjectName(QStringLiteral("cbOverwriteExisting"));
    // A blank caption keeps the box in the column of the controls.
    lliOverwriteExisting =
        AddLayoutItem(lgData, QStringLiteral("lliOverwriteExisting"), QStringLiteral(" "), cbOverwriteExisting);
    edtNewDBName1 = AddTextEdit(lgData, QStringLiteral("edtNewDBName1"), QStringLiteral("New Database Name"));
    // A file name only: the restore writes it beside the local database.
    edtNewDBName1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QRegularExpression::anchoredPattern(NewDatabaseNamePattern())), edtNewDBName1));
    lliNewDBName = LayoutItemOf(edtNewDBName1);
    edtFilePassword1 = AddPasswordEdit(lgData, QStringLiteral("edtFilePassword1"), QStringLiteral("Password"));
    lliFilePassword = LayoutItemOf(edtFilePassword1);
    lblStep = NewRestoreValueLabel(QStringLiteral("lblStep"), QStringLiteral("N/A"));
    lliStep = AddLayoutItem(lgData, QStringLiteral("lliStep"), QStringLiteral("Step"), lblStep);
    lblAction = NewRestoreValueLabel(QStringLiteral("lblAction"), QStringLiteral("N/A"));
    lliAction = AddLayoutItem(lgData, QStringLiteral("lliAction"), QStringLiteral("Action"), lblAction);
    pbRestore = new QProgressBar;
    pbRestore->setObjectName(QStringLiteral("pbRestore"));
    pbRestore->setRange(0, 100);
    pbRestore->setValue(0);
    pbRestore->setTextVisible(true);
    pbRestore->setFormat(QString());
    lliProgress = AddLayoutItem(lgData, QStringLiteral("lliProgress"), QString(), pbRestore);
    // One caption column, wide enough for the longest caption.
    int captionWidth = RestoreCaptionWidth;
    const std::initializer_list<TLayoutItem*> captioned = {lliSourceFileName,    lliDBAction,  lliFileError,
                                                           lliDataLossWarning,   lliNewDBName, lliFilePassword,
                                                           lliOverwriteExisting, lliStep,      lliAction};
    for (TLayoutItem* item : captioned)
        captionWidth = qMax(captionWidth, item->CaptionLabel()->sizeHint().width());
    for (TLayoutItem* item : captioned)
        item->CaptionLabel()->setFixedWidth(captionWidth);

    btnOpenSource = new QToolButton;
    btnOpenSource->setObjectName(QStringLiteral("btnOpenSource"));
    btnOpenSource->setText(QStringLiteral("..."));
    btnOpenSource->setToolTip(QStringLiteral("Open File"));
    btnOpenSource->hide();   // added to the source box by ConfigControls
    sourceLayout->addWidget(btnOpenSource);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(8, 4, 8, 8);
    buttons->addStretch(1);
    btnRestore = new QPushButton(QStringLiteral("&Restore"));
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btnRestore->setDefault(true);
    btnClose = new QPushButton(QStringLiteral("&Close"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnCancel = new QPushButton(QStringLiteral("C&ancel"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->hide();
    SetRestoreButtonPicture(btnRestore, QStringLiteral("RESTORE_16"), QStyle::SP_DialogOpenButton);
    SetRestoreButtonPicture(btnClose, QStringLiteral("CLOSE_16"), QStyle::SP_DialogCloseButton);
    SetRestoreButtonPicture(btnCancel, QStringLiteral("CANCEL_16"), QStyle::SP_DialogCancelButton);
    buttons->addWidget(btnRestore);
    buttons->addWidget(btnClose);
    buttons->addWidget(btnCancel);
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()))
        box->addLayout(buttons);
    lliProgress->hide();

    // Typing (or pasting) refills the list and checks; a choice from the
    // list checks.
    connect(comSourceFileName1->lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!FLoading)
            CompleteSource();
    });
    connect(comSourceFileName1, &QComboBox::currentIndexChanged, this, [this] {
        if (!FLoading)
            CheckInputs();
    });
    comSourceFileName1->installEventFilter(this);
    comSourceFileName1->lineEdit()->installEventFilter(this);
    connect(btnOpenSource, &QToolButton::clicked, this, &TfrmRestoreData::OpenSourceFileDialog);
    connect(icbDBAction, &TImageComboBox::EditValueChanged, this, [this] {
        if (!FLoading)
            CheckInputs();
    });
    connect(cbOverwriteExisting, &QCheckBox::toggled, this, [this] {
        if (!FLoading)
            CheckInputs();
    });
    connect(edtNewDBName1, &QLineEdit::textChanged, this, [this] {
        if (!FLoading)
            CheckInputs();
    });
    connect(edtFilePassword1, &QLineEdit::textEdited, this, [this] { FPasswordModified = true; });
    edtFilePassword1->installEventFilter(this);
    connect(btnRestore, &QPushButton::clicked, this, &TfrmRestoreData::Restore);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        SetModalResult(mrOk);
        close();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { FAbortBackup = true; });

    edtNewDBName1->setText(DefaultNewDatabaseName(ClientDB()));
    icbDBAction->SetEditValue(rdaOverwrite);
    FLoading = false;
    CheckInputs();
    adjustSize();
}

TfrmRestoreData::~TfrmRestoreData() = default;

void TfrmRestoreData::SetDatabaseFileName(const QString& aValue)
{
    FDatabaseFileName = aValue;
    edtNewDBName1->setText(DefaultNewDatabaseName(ClientDB()));
    CheckInputs();
}

QString TfrmRestoreData::ClientDB() const
{
    if (!FDatabaseFileName.isEmpty())
        return FDatabaseFileName;
    if (TINIFileConfig* machine = GetINIFileConfig())
        return machine->ConnSettings().DBLocal().ClientDB();
    return QString();
}

void TfrmRestoreData::ConfigControls()
{
    TPELXBaseForm::ConfigControls();
    if (!FSourceListed)
    {
        FSourceListed = true;
        btnOpenSource->show();
    }
    QStringList files;
    if (TINIFileConfig* machine = GetINIFileConfig())
        files = machine->BackupFiles();
    {
        const QScopedValueRollback<bool> loading(FLoading, true);
        comSourceFileName1->clear();
        comSourceFileName1->addItems(files);
        if (files.isEmpty())
            comSourceFileName1->setEditText(QString());
        else
            comSourceFileName1->setCurrentIndex(0);
    }
    CheckInputs();
}

void TfrmRestoreData::SetSourceText(const QString& aText)
{
    const QScopedValueRollback<bool> loading(FLoading, true);
    comSourceFileName1->setEditText(aText);
}

void TfrmRestoreData::CompleteSource()
{
    const QString typed = comSourceFileName1->currentText();
    QStringList matches;
    if (!typed.isEmpty())
        FindFilesToList(RestoreSourceMask(typed), QString(), matches, false, RestoreSourceListMax);
    QLineEdit* edit = comSourceFileName1->lineEdit();
    const int cursor = edit->cursorPosition();
    {
        const QScopedValueRollback<bool> loading(FLoading, true);
        const QSignalBlocker block(comSourceFileName1);
        comSourceFileName1->clear();
        comSourceFileName1->addItems(matches);
        comSourceFileName1->setCurrentIndex(-1);
        comSourceFileName1->setEditText(typed);
        edit->setCursorPosition(cursor);
    }
    CheckInputs();
}

QString TfrmRestoreData::FileError() const
{
    return lblFileError->text();
}

void TfrmRestoreData::CheckInputs()
{
    if (FBusy)
        return;
    const QString source = comSourceFileName1->currentText();
    const TRestoreArchiveCheck check = [](const QString& aSource, const QString& aPassword) {
        TFBRestoreData restore;
        restore.SetSourceFileName(aSource);
        restore.SetPassword(aPassword);
        QString msg;
        try
        {
            restore.Execute(true, msg);
        }
        catch (const Exception& e)
        {
            TraceException(QStringLiteral("Restore check"), e);
            msg = e.Message();
        }
        return msg;
    };
    const int action = icbDBAction->EditValue().isValid() ? icbDBAction->EditValue().toInt() : rdaOverwrite;
    const TRestoreInputState s = CheckRestoreInputs(source, edtFilePassword1->text(), action,
                                                    cbOverwriteExisting->isChecked(), edtNewDBName1->text(), check);

    QPalette palette = comSourceFileName1->lineEdit()->palette();
    palette.setColor(QPalette::Text, s.SourceExists ? this->palette().color(QPalette::WindowText) : QColor(Qt::red));
    comSourceFileName1->lineEdit()->setPalette(palette);

    lblFileError->setText(s.FileError);
    lliFileError->setVisible(s.ErrorRowVisible);
    lliDataLossWarning->setVisible(s.WarningVisible);
    lliOverwriteExisting->setVisible(s.OverwriteVisible);
    lliNewDBName->setVisible(s.NewNameVisible);
    lliStep->setVisible(s.ProgressRowsVisible);
    lliAction->setVisible(s.ProgressRowsVisible);
    btnRestore->setVisible(s.RestoreVisible);
    btnRestore->setEnabled(s.RestoreEnabled);
    if (isVisible())
        adjustSize();
}

void TfrmRestoreData::OpenSourceFileDialog()
{
    QString fileName;
    {
        TCmnDlgScope scope(SystemSetup());
        QFileDialog::Options options;
        if (SystemSetup() && !SystemSetup()->CmnDlgUseLatest())
            options |= QFileDialog::DontUseNativeDialog;
        QFileDialog dialog(this, QString(), GetBackupFolder(),
                           QStringLiteral("Backup Files (*.ZIP *.zip);;All Files (*)"));
        dialog.setOptions(options);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setDefaultSuffix(QStringLiteral("zip"));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().constFirst();
    }
    if (fileName.isEmpty())
        return;
    {
        const QScopedValueRollback<bool> loading(FLoading, true);
        const int existing = comSourceFileName1->findText(fileName);
        if (existing >= 0)
            comSourceFileName1->removeItem(existing);
        comSourceFileName1->insertItem(0, fileName);
        comSourceFileName1->setCurrentIndex(0);
    }
    CheckInputs();
}

bool TfrmRestoreData::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if ((aWatched == comSourceFileName1 || aWatched == comSourceFileName1->lineEdit()) &&
        aEvent->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(aEvent);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers().testFlag(Qt::ControlModifier))
        {
            OpenSourceFileDialog();
            return true;
        }
    }
    if (aWatched == edtFilePassword1)
    {
        if (aEvent->type() == QEvent::FocusIn)
            FPasswordModified = false;
        else if (aEvent->type() == QEvent::FocusOut && FPasswordModified)
        {
            FPasswordModified = false;
            CheckInputs();
        }
    }
    return TPELXBaseForm::eventFilter(aWatched, aEvent);
}

bool TfrmRestoreData::ShowRetryDialog(TDataRestoreDlgModel& aModel)
{
    if (FRetryDialog)
        return FRetryDialog(aModel);
    TfrmDataRestoreDlg dialog(this, aModel);
    if (ShowModalDimmed(&dialog) != QDialog::Accepted)
        return false;
    aModel.Password = dialog.Password();
    return true;
}

void TfrmRestoreData::SetBusy(bool aBusy)
{
    FBusy = aBusy;
    for (QWidget* w : std::initializer_list<QWidget*>{lliSourceFileName, lliDBAction, lliFileError, lliDataLossWarning,
                                                      lliOverwriteExisting, lliNewDBName, lliFilePassword})
        w->setVisible(!aBusy);
    lliStep->setVisible(true);
    lliAction->setVisible(true);
    lliProgress->setVisible(aBusy);
    btnCancel->setVisible(aBusy);
    btnClose->setVisible(!aBusy);
    btnRestore->setVisible(!aBusy);
    adjustSize();
}

void TfrmRestoreData::Restore()
{
    TTraceMethod trace(QStringLiteral("TfrmRestoreData.Restore"));
    const QString source = comSourceFileName1->currentText();
    if (source.isEmpty() || !QFileInfo(source).isFile())
    {
        MessageDlg(QStringLiteral("File name does not exist. Please enter a valid file name."), mtError, mbOK);
        return;
    }
    const int actionValue = icbDBAction->EditValue().isValid() ? icbDBAction->EditValue().toInt() : rdaOverwrite;
    const auto action = actionValue == rdaNewName ? rdaNewName : rdaOverwrite;
    // The button is offered only for a valid name; a name set otherwise
    // must not lead the restore out of the database's folder either.
    if (action == rdaNewName && !IsValidNewDatabaseName(edtNewDBName1->text()))
        return;

    TUiBusy busy;
    SetBusy(true);
    FAbortBackup = false;
    FRestoreProgessCount = -10;
    FStage = -1;
    auto done = qScopeGuard([this] {
        pbRestore->setRange(0, 100);
        pbRestore->setValue(0);
        pbRestore->setFormat(QString());
        SetBusy(false);
        CheckInputs();
    });

    TEngineUi engineUi(this);
    TFBRestoreData restore;
    restore.SetSourceFileName(source);
    restore.SetPassword(edtFilePassword1->text());
    restore.SetDatabaseAction(action == rdaNewName ? draRename : draBackupExisting);
    restore.SetOnProgress([this](void*, TBackupRestoreStepType aStepType, const QString& aFileName, double aPercent,
                                 bool& aCancel) { DoProgress(aStepType, aFileName, aPercent, aCancel); });
    restore.SetUi(&engineUi);
    const QString target = RestoreTargetFileName(ClientDB(), action, edtNewDBName1->text());
    restore.SetDestFileName(target);

    QString msg;
    try
    {
        restore.Execute(false, msg);
    }
    catch (const Exception& e)
    {
        // The class of the exception is for the trace; the agent reads the
        // message.
        TraceException(QStringLiteral("Restore"), e);
        if (!FAbortBackup)
            Ui().ShowError(QStringLiteral("Exception occurred in restoring database"),
                           RestoreExceptionText(e.Message()));
        return;
    }
    if (FAbortBackup)
        return;
    if (!restore.Errors().isEmpty())
    {
        if (MessageDlg(QStringLiteral("Errors occurred while restoring the data. Would you like to see the error "
                                      "messages?"),
                       mtError, mbYesNo) == mrYes)
            ShowBackupErrors(restore, this);
        return;
    }
    if (!restore.Success())
        return;
    TINIFileConfig* machine = GetINIFileConfig();
    if (machine && (action == rdaNewName || FDatabaseFileName.isEmpty()))
        machine->ConnSettings().DBLocal().SetClientDB(target);
    done.dismiss();
    SetBusy(false);
    Ui().ShowMessage(QStringLiteral("Data Restored"));
    SetModalResult(mrOk);
    close();
}

void TfrmRestoreData::DoProgress(TBackupRestoreStepType aStepType, const QString&, double aPercent, bool& aCancel)
{
    aCancel = FAbortBackup;
    if (aPercent > 100 || aStepType == bratRestoringDB)
        pbRestore->setRange(0, 0);
    if (aStepType == bratRestoringDB)
    {
        FRestoreProgessCount += 10;
        pbRestore->setFormat(BackupLineText(FRestoreProgessCount));
    }
    if (FStage != aStepType)
    {
        FStage = aStepType;
        lblStep->setText(QLatin1String(BackupRestoreStepCaptions[aStepType]));
        lblAction->setText(QLatin1String(BackupRestoreActionCaptions[aStepType]));
    }
    if (aPercent >= 0 && aPercent <= 100)
    {
        pbRestore->setRange(0, 100);
        pbRestore->setValue(static_cast<int>(aPercent));
    }
    QCoreApplication::processEvents();
    aCancel = FAbortBackup;
}

void TfrmRestoreData::closeEvent(QCloseEvent* aEvent)
{
    // The engine reports into this window until it returns.
    if (FBusy)
    {
        aEvent->ignore();
        return;
    }
    TPELXBaseForm::closeEvent(aEvent);
}
