#pragma once
// The message boxes the shell's dialogs show, through the program's user
// interface (core/IUi.h), so that tests can answer them. Kept apart from
// the window headers: the modal results of message boxes and of windows
// are separate enumerations of the same names.
#include <QString>

// A warning with Yes and No; true for Yes.
bool AskYesNoWarning(const QString& aText);
// An error box (error icon, OK) with a caption.
void ShowErrorBox(const QString& aCaption, const QString& aText);
// An information box (OK) with a caption.
void ShowInformationBox(const QString& aCaption, const QString& aText);

// The hourglass cursor for the life of the object.
class TShellBusyCursor
{
public:
    TShellBusyCursor();
    ~TShellBusyCursor();
    TShellBusyCursor(const TShellBusyCursor&) = delete;
    TShellBusyCursor& operator=(const TShellBusyCursor&) = delete;
};
