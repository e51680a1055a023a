/*
 * Asks the user to type a confirmation before archived reports are deleted; nothing is deleted
 * here. The constructor builds the message, the editor and the footer. After that the record count
 * and the all-clients flag feed one routine that rewrites the message, and each edit of the text
 * feeds another that sets the OK button.
 */
#include "reports/ui/DeleteAllArchive.h"

#include "reports/ui/ArchiveLogic.h"
#include "shell/forms/FormHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmDeleteAllArchive::TfrmDeleteAllArchive(QWidget* AOwner) : TPELXBaseForm(AOwner, u"frmDeleteAllArchive"_s)
{
    setWindowTitle(u"Delete All Archives"_s);
    auto* layout = new QVBoxLayout(this);
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(u"lblMessage"_s);
    lblMessage->setWordWrap(true);
    layout->addWidget(lblMessage);
    auto* caption = new QLabel(u"Confirm Delete"_s, this);
    layout->addWidget(caption);
    edtConfirm = new QLineEdit(this);
    edtConfirm->setObjectName(u"edtConfirm"_s);
    caption->setBuddy(edtConfirm);
    layout->addWidget(edtConfirm);
    AddOKCancelFooter(this, layout, btnOK, btnCancel);
    connect(edtConfirm, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
    // The enabled state is tested again here, so OK closes the window only while the typed text is
    // accepted.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (btnOK->isEnabled())
            SetModalResult(mrOk);
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    // Both run once by hand: no text has changed yet to set the button, and the height taken below
    // depends on the message.
    UpdateMessage();
    UpdateOK();
    // The window fits its content.
    setMinimumWidth(ScaleByPPI(380));
    resize(ScaleByPPI(380), sizeHint().height());
}

void TfrmDeleteAllArchive::SetRecordCount(int aValue)
{
    FRecordCount = aValue;
    UpdateMessage();
}

void TfrmDeleteAllArchive::SetAllClients(bool aValue)
{
    FAllClients = aValue;
    UpdateMessage();
}

void TfrmDeleteAllArchive::UpdateMessage()
{
    lblMessage->setText(FAllClients ? DeleteAllClientsArchivesMessage(FRecordCount)
                                    : DeleteListedArchivesMessage(FRecordCount));
    adjustSize();
}

void TfrmDeleteAllArchive::UpdateOK()
{
    btnOK->setEnabled(DeleteConfirmationAccepted(edtConfirm->text()));
}
