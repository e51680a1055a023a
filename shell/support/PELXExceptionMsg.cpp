#include "shell/support/PELXExceptionMsg.h"

#include "core/ui/ChartPictures.h"
#include "shell/forms/FormHelpers.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

TfrmPELXExceptMsg::TfrmPELXExceptMsg(QWidget* AOwner) : TPELXBaseForm(AOwner, QStringLiteral("frmPELXExceptMsg"))
{
    SetBorderStyle(bsToolWindow);
    imgError = new QLabel(this);
    imgError->setObjectName(QStringLiteral("imgError"));
    QPixmap picture;
    LoadPngResource(picture, QStringLiteral("ERROR_48"));
    if (picture.isNull())
        picture = style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(48, 48);
    imgError->setPixmap(picture);
    imgError->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setTextFormat(Qt::PlainText);
    lblMessage->setFixedWidth(300);
    lblMessage->setTextInteractionFlags(Qt::TextSelectableByMouse);

    btnOkay = new QPushButton(QStringLiteral("&Okay"), this);
    btnOkay->setObjectName(QStringLiteral("btnOkay"));
    btnOkay->setDefault(true);
    connect(btnOkay, &QPushButton::clicked, this, [this] {
        SetModalResult(mrOk);
        close();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(imgError);
    top->addWidget(lblMessage, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOkay);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TfrmPELXExceptMsg::ExceptionMsg() const
{
    return lblMessage->text();
}

void TfrmPELXExceptMsg::SetExceptionMsg(const QString& aValue)
{
    lblMessage->setText(aValue);
}

void ShowExceptionMsg(const QString& aCaption, const QString& aMsg)
{
    auto form = std::make_unique<TfrmPELXExceptMsg>();
    form->setWindowTitle(aCaption);
    form->SetExceptionMsg(aMsg);
    ShowModalDimmed(form.get());
}
