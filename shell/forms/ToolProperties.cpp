#include "shell/forms/ToolProperties.h"

#include "core/Config.h"
#include "core/SystemSetup.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutLookAndFeel.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

TSystemSetup* SystemSettings()
{
    return GetConfigAs<TSystemSetup>(QStringLiteral("System"));
}

// Programs are the files the system may run: the name filter cannot say
// that, so the first filter lists executable files through the dialog's
// own file filter (which only the program's built-in dialog honours).
QString DesktopChooseProgram(QWidget* aParent, const QString& aStartFolder)
{
    TCmnDlgScope scope(SystemSettings());
    const QString programs = QStringLiteral("Programs (*)");
    const QString all = QStringLiteral("All Files (*)");
    QFileDialog dlg(aParent);
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setOption(QFileDialog::HideNameFilterDetails);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setNameFilters({programs, all});
    if (!aStartFolder.isEmpty())
        dlg.setDirectory(aStartFolder);
    const auto applyFilter = [&dlg, programs](const QString& aFilter) {
        QDir::Filters f = QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot;
        if (aFilter == programs)
            f |= QDir::Executable;
        dlg.setFilter(f);
    };
    QObject::connect(&dlg, &QFileDialog::filterSelected, &dlg, applyFilter);
    applyFilter(programs);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return QString();
    return dlg.selectedFiles().constFirst();
}

QString DesktopChooseFolder(QWidget* aParent, const QString& aCurrent)
{
    TSystemSetup* setup = SystemSettings();
    TCmnDlgScope scope(setup);
    QFileDialog::Options options = QFileDialog::ShowDirsOnly;
    if (setup && !setup->CmnDlgUseLatest())
        options |= QFileDialog::DontUseNativeDialog;
    return QFileDialog::getExistingDirectory(aParent, QString(), aCurrent, options);
}

TToolPathChoosers& Choosers()
{
    static TToolPathChoosers choosers{&DesktopChooseProgram, &DesktopChooseFolder};
    return choosers;
}

// An edit with a small button at its right, as one control of the layout.
QWidget* EditWithButton(QLineEdit*& aEdit, const QString& aEditName, QToolButton*& aButton, const QString& aButtonName,
                        const QString& aButtonText)
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    aEdit = new QLineEdit(box);
    aEdit->setObjectName(aEditName);
    aButton = new QToolButton(box);
    aButton->setObjectName(aButtonName);
    aButton->setText(aButtonText);
    row->addWidget(aEdit, 1);
    row->addWidget(aButton);
    box->setFocusProxy(aEdit);
    return box;
}

void SetUpDialog(TPELXBaseForm* aForm, const QString& aCaption)
{
    aForm->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    aForm->SetBorderStyle(bsDialog);
    aForm->setWindowTitle(aCaption);
}

// The footer and the size that fits the controls, at least aMinWidth wide.
void FinishDialog(TPELXBaseForm* aForm, QPushButton*& aOK, QPushButton*& aCancel, int aMinWidth)
{
    auto* layout = qobject_cast<QBoxLayout*>(aForm->layout());
    AddOKCancelFooter(aForm, layout, aOK, aCancel);
    QObject::connect(aOK, &QPushButton::clicked, aForm, [aForm] { aForm->SetModalResult(mrOk); });
    QObject::connect(aCancel, &QPushButton::clicked, aForm, [aForm] { aForm->SetModalResult(mrCancel); });
    aForm->setMinimumWidth(aForm->ScaleByPPI(aMinWidth));
    aForm->adjustSize();
    aForm->resize(std::max(aForm->width(), aForm->minimumWidth()), aForm->sizeHint().height());
}

}   // namespace

TToolPathChoosers SetToolPathChoosers(const TToolPathChoosers& aChoosers)
{
    TToolPathChoosers old = Choosers();
    Choosers().ChooseProgram = aChoosers.ChooseProgram ? aChoosers.ChooseProgram : &DesktopChooseProgram;
    Choosers().ChooseFolder = aChoosers.ChooseFolder ? aChoosers.ChooseFolder : &DesktopChooseFolder;
    return old;
}

QString ToolProgramStartFolder(const QString& aTyped)
{
    const QString typed = aTyped.trimmed();
    if (typed.isEmpty())
        return QString();
    // A typed folder (ending in '/') is its own start; a file, its folder.
    if (typed.endsWith(QLatin1Char('/')))
        return typed;
    return QFileInfo(typed).path();
}

// ---------------------------------------------------------------- program

TfrmToolProgramProperties::TfrmToolProgramProperties(QWidget* AOwner)
    : TPELXBaseForm(AOwner, QStringLiteral("frmToolProgramProperties"))
{
    SetUpDialog(this, QStringLiteral("Tool Program Properties"));
    TLayoutControl* data = CreateDataLayout(this);
    dxeTitle = AddTextEdit(data, QStringLiteral("dxeTitle"), QStringLiteral("Title"));
    AddLayoutItem(data, QStringLiteral("lliProgram"), QStringLiteral("Program"),
                  EditWithButton(dxeProgram, QStringLiteral("dxeProgram"), btnProgram, QStringLiteral("btnProgram"),
                                 QStringLiteral("...")));
    AddLayoutItem(data, QStringLiteral("lliWorkingDir"), QStringLiteral("Working Directory"),
                  EditWithButton(dxeWorkingDir, QStringLiteral("dxeWorkingDir"), btnWorkingDir,
                                 QStringLiteral("btnWorkingDir"), QStringLiteral("...")));
    btnWorkingDir->setToolTip(QStringLiteral("Select the working directory"));
    btnProgram->setToolTip(QStringLiteral("Select the program"));
    connect(btnProgram, &QToolButton::clicked, this, &TfrmToolProgramProperties::BrowseProgram);
    connect(btnWorkingDir, &QToolButton::clicked, this, &TfrmToolProgramProperties::BrowseWorkingDir);
    FinishDialog(this, btnOK, btnCancel, 460);
}

QString TfrmToolProgramProperties::Title() const
{
    return dxeTitle->text();
}

void TfrmToolProgramProperties::SetTitle(const QString& aValue)
{
    dxeTitle->setText(aValue);
}

QString TfrmToolProgramProperties::ProgramName() const
{
    return dxeProgram->text();
}

void TfrmToolProgramProperties::SetProgramName(const QString& aValue)
{
    dxeProgram->setText(aValue);
}

QString TfrmToolProgramProperties::WorkingDir() const
{
    return dxeWorkingDir->text();
}

void TfrmToolProgramProperties::SetWorkingDir(const QString& aValue)
{
    dxeWorkingDir->setText(aValue);
}

void TfrmToolProgramProperties::BrowseProgram()
{
    const QString file = Choosers().ChooseProgram(this, ToolProgramStartFolder(dxeProgram->text()));
    if (file.isEmpty())
        return;
    dxeProgram->setText(file);
    dxeWorkingDir->setText(QFileInfo(file).path());
}

void TfrmToolProgramProperties::BrowseWorkingDir()
{
    const QString folder = Choosers().ChooseFolder(this, dxeWorkingDir->text());
    if (!folder.isEmpty())
        dxeWorkingDir->setText(folder);
}

// ---------------------------------------------------------------- group folder

TfrmFolderItemProperties::TfrmFolderItemProperties(QWidget* AOwner)
    : TPELXBaseForm(AOwner, QStringLiteral("frmFolderItemProperties"))
{
    SetUpDialog(this, QStringLiteral("Folder Item Properties"));
    TLayoutControl* data = CreateDataLayout(this);
    edtTitle = AddTextEdit(data, QStringLiteral("edtTitle"), QStringLiteral("Title"));
    FinishDialog(this, btnOK, btnCancel, 320);
}

QString TfrmFolderItemProperties::Title() const
{
    return edtTitle->text();
}

void TfrmFolderItemProperties::SetTitle(const QString& aValue)
{
    edtTitle->setText(aValue);
}

// ---------------------------------------------------------------- system folder

TfrmSysDirProperties::TfrmSysDirProperties(QWidget* AOwner)
    : TPELXBaseForm(AOwner, QStringLiteral("frmSysDirProperties"))
{
    SetUpDialog(this, QStringLiteral("System Folder Properties"));
    TLayoutControl* data = CreateDataLayout(this);
    edtTitle = AddTextEdit(data, QStringLiteral("edtTitle"), QStringLiteral("Caption"));
    AddLayoutItem(data, QStringLiteral("lliSysDir"), QStringLiteral("System Directory"),
                  EditWithButton(bceSysDir, QStringLiteral("bceSysDir"), btnSysDir, QStringLiteral("btnSysDir"),
                                 QStringLiteral("...")));
    btnSysDir->setToolTip(QStringLiteral("Select the folder"));
    connect(btnSysDir, &QToolButton::clicked, this, &TfrmSysDirProperties::BrowseSysDir);
    FinishDialog(this, btnOK, btnCancel, 460);
}

QString TfrmSysDirProperties::Title() const
{
    return edtTitle->text();
}

void TfrmSysDirProperties::SetTitle(const QString& aValue)
{
    edtTitle->setText(aValue);
}

QString TfrmSysDirProperties::SysDir() const
{
    return bceSysDir->text();
}

void TfrmSysDirProperties::SetSysDir(const QString& aValue)
{
    bceSysDir->setText(aValue);
}

void TfrmSysDirProperties::BrowseSysDir()
{
    const QString folder = Choosers().ChooseFolder(this, bceSysDir->text());
    if (!folder.isEmpty())
        bceSysDir->setText(folder);
}
