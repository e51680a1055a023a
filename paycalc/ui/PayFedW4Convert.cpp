/*
 * Builds a small fixed-size dialog around one check box and two buttons that end it with mrOk or
 * mrCancel; the caller then reads the answer through FedW4MultiJobs.
 */
#include "paycalc/ui/PayFedW4Convert.h"

#include "paycalc/PayFedW4Convert.h"
#include "shell/forms/FormHelpers.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

TfrmPayFedW4Convert::TfrmPayFedW4Convert(QWidget* AOwner) : TPELXBaseForm(AOwner, u"frmPayFedW4Convert"_s)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsDialog);
    setWindowTitle(u"Paycheck W-4 Conversion"_s);
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(u"Select the Federal W-4 option for multiple jobs or the spouse works"_s);
    label->setObjectName(u"lblFedMultiJob"_s);
    layout->addWidget(label);
    chkFedMultiJob = new QCheckBox(u"&Multiple Jobs or Spouse Works"_s);
    chkFedMultiJob->setObjectName(u"chkFedMultiJob"_s);
    chkFedMultiJob->setChecked(DefaultW4MultipleJobs());
    layout->addWidget(chkFedMultiJob);
    AddOKCancelFooter(this, layout, btnOK, btnCancel);
    connect(btnOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Ties the dialog to its layout's size hint, so the user can't resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Reads the live check box, so it returns the current state even after Cancel; the caller has to
// test for mrOk first.
bool TfrmPayFedW4Convert::FedW4MultiJobs() const
{
    return chkFedMultiJob->isChecked();
}
