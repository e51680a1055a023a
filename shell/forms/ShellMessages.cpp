#include "shell/forms/ShellMessages.h"
#include "core/IUi.h"

bool AskYesNoWarning(const QString& aText)
{
    return MessageDlg(aText, mtWarning, mbYesNo) == mrYes;
}

void ShowErrorBox(const QString& aCaption, const QString& aText)
{
    Ui().ShowError(aCaption, aText);
}

void ShowInformationBox(const QString& aCaption, const QString& aText)
{
    MessageDlgCaption(aCaption, aText, mtInformation, mbOK);
}

TShellBusyCursor::TShellBusyCursor()
{
    Ui().BeginBusy();
}

TShellBusyCursor::~TShellBusyCursor()
{
    Ui().EndBusy();
}
