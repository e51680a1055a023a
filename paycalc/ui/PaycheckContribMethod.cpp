/*
 * A small tool window that offers three contribution methods and reports through OnChanged when it
 * closes. SetContribMethod ticks the starting choice, and ContribMethod reads the radio buttons,
 * so a handler gets what the user picked. FResult links the steps: showEvent resets it, CloseWith
 * sets it and closeEvent reads it to decide whether to report.
 */
#include "paycalc/ui/PaycheckContribMethod.h"

#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QMetaObject>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

TfrmPayContribMethod::TfrmPayContribMethod(QWidget* AOwner) : TPELXBaseForm(AOwner, u"frmPayContribMethod"_s)
{
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsToolWindow);
    setWindowTitle(u"Contribution Method"_s);
    TLayoutControl* lctrlData = CreateDataLayout(this);
    auto* group = AddLayoutGroup(lctrlData, u"lgMethod"_s, u"Select the Account Contribution Method"_s);
    auto addRadio = [group](const QString& aName, const QString& aCaption) {
        auto* radio = new QRadioButton(aCaption);
        radio->setObjectName(aName);
        // The item takes the radio's name without its prefix: lrbPercent gives lliPercent.
        AddLayoutItem(group, u"lli"_s + aName.mid(3), QString(), radio);
        return radio;
    };
    lrbERMethod = addRadio(u"lrbERMethod"_s, u"Use &Employer Method"_s);
    lrbPercent = addRadio(u"lrbPercent"_s, u"&Percent of Paycheck"_s);
    lrbDollar = addRadio(u"lrbDollar"_s, u"&Dollar Value"_s);
    // Each sits in a layout item of its own: a group keeps one chosen.
    auto* methods = new QButtonGroup(this);
    for (QRadioButton* radio : {lrbERMethod, lrbPercent, lrbDollar})
        methods->addButton(radio);
    AddOKCancelFooter(this, qobject_cast<QBoxLayout*>(layout()), btnOK, btnCancel);
    btnOK->setText(u"&Okay"_s);
    // mrNone counts as acceptance in closeEvent, so closing from the title bar reports just as
    // Okay does.
    connect(btnOK, &QPushButton::clicked, this, [this] { CloseWith(mrNone); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { CloseWith(mrCancel); });
    tmrAfterShow = new QTimer(this);
    tmrAfterShow->setObjectName(u"tmrAfterShow"_s);
    tmrAfterShow->setSingleShot(true);
    tmrAfterShow->setInterval(50);
    connect(tmrAfterShow, &QTimer::timeout, this, [this] {
        if (QRadioButton* radio = ButtonOf(FMethod))
            radio->setFocus();
    });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// pccEmployer and any unlisted value lead to the employer button, so the result is never a missing
// choice.
QRadioButton* TfrmPayContribMethod::ButtonOf(TPayContribConfig aMethod) const
{
    switch (aMethod)
    {
    case pccPercent:
        return lrbPercent;
    case pccDollar:
        return lrbDollar;
    case pccEmployer:
        break;
    }
    return lrbERMethod;
}

TPayContribConfig TfrmPayContribMethod::ContribMethod() const
{
    if (lrbPercent->isChecked())
        return pccPercent;
    if (lrbDollar->isChecked())
        return pccDollar;
    return pccEmployer;
}

void TfrmPayContribMethod::SetContribMethod(TPayContribConfig aValue)
{
    FMethod = aValue;
    ButtonOf(aValue)->setChecked(true);
}

void TfrmPayContribMethod::showEvent(QShowEvent* aEvent)
{
    TPELXBaseForm::showEvent(aEvent);
    // Without this reset, a Cancel from an earlier showing would keep the next title bar close
    // from reporting.
    FResult = mrNone;
    tmrAfterShow->start();
}

void TfrmPayContribMethod::CloseWith(int aResult)
{
    // Stored before the close is queued, because closeEvent reads it.
    FResult = aResult;
    // Posted, as a close message would be: the button's click ends first.
    QMetaObject::invokeMethod(this, [this] { close(); }, Qt::QueuedConnection);
}

void TfrmPayContribMethod::closeEvent(QCloseEvent* aEvent)
{
    // The base class may refuse the close; the window then stays open and nothing is reported.
    TPELXBaseForm::closeEvent(aEvent);
    if (aEvent->isAccepted() && FResult != mrCancel && OnChanged)
        OnChanged(this);
}
