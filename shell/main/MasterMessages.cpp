#include "shell/main/MasterMessages.h"

#include "core/IUi.h"

void MasterShowError(const QString& aCaption, const QString& aText)
{
    Ui().ShowError(aCaption, aText);
}

void MasterShowMessage(const QString& aText)
{
    Ui().ShowMessage(aText);
}

void MasterShowInformation(const QString& aCaption, const QString& aText)
{
    MessageDlgCaption(aCaption, aText, mtInformation, mbOK);
}

bool MasterAskYesNoWarning(const QString& aCaption, const QString& aText)
{
    return MessageDlgCaption(aCaption, aText, mtWarning, mbYesNo) == mrYes;
}

bool MasterAskOKCancelError(const QString& aCaption, const QString& aText)
{
    return MessageDlgCaption(aCaption, aText, mtError, mbOKCancel) == mrCancel;
}

TSaveChangesResult MasterAskSaveChanges()
{
    switch (MessageDlg(QString::fromLatin1(CloseTexts::SaveChangesQuestion), mtConfirmation, mbYesNoCancel))
    {
    case mrYes:
        return scrYes;
    case mrNo:
        return scrNo;
    default:
        return scrCancel;
    }
}

void MasterBeginBusy()
{
    Ui().BeginBusy();
}

void MasterEndBusy()
{
    Ui().EndBusy();
}
