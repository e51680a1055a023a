#include "shell/forms/BackupShowErrors.h"

#include "database/FBBackupRestore.h"
#include "shell/forms/FormHelpers.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmBackupShowErrors::TfrmBackupShowErrors(QWidget* AOwner)
    : TPELXBaseForm(AOwner, QStringLiteral("frmBackupShowErrors"))
{
    if (!isWindow())
        setWindowFlags(Qt::Window);
    SetBorderStyle(bsSizeToolWin);
    // No border icons: only the title and the frame.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~(Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint));
    setWindowTitle(QStringLiteral("Error Messages"));

    auto* layout = new QVBoxLayout(this);
    memErrors = new QPlainTextEdit;
    memErrors->setObjectName(QStringLiteral("memErrors"));
    memErrors->setReadOnly(true);
    memErrors->setLineWrapMode(QPlainTextEdit::NoWrap);
    memErrors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memErrors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memErrors, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnClose = new QPushButton(QStringLiteral("&Close"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setDefault(true);
    buttons->addWidget(btnClose);
    layout->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, [this] {
        SetModalResult(mrOk);
        close();
    });
    resize(520, 300);
}

void TfrmBackupShowErrors::AddError(const QString& aError)
{
    memErrors->appendPlainText(aError);
}

QStringList TfrmBackupShowErrors::ErrorLines() const
{
    const QString text = memErrors->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}

void ShowBackupErrors(const QStringList& aErrors, QWidget* aOwner)
{
    TfrmBackupShowErrors form(aOwner);
    for (const QString& error : aErrors)
        form.AddError(error);
    ShowModalDimmed(&form);
}

void ShowBackupErrors(const TFBBackupRestore& aEngine, QWidget* aOwner)
{
    ShowBackupErrors(aEngine.Errors(), aOwner);
}
