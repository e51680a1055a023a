#pragma once
// The message boxes of the main window and the main routine, through the
// program's user interface (core/IUi.h) so that tests can answer them. Kept
// apart from the window headers: the modal results of message boxes and of
// windows are separate enumerations of the same names.
#include "shell/main/MasterLogic.h"

#include <QString>

// An error box (error icon, OK, top-most) with a caption.
void MasterShowError(const QString& aCaption, const QString& aText);
// A plain message with OK.
void MasterShowMessage(const QString& aText);
// An information box with a caption (OK).
void MasterShowInformation(const QString& aCaption, const QString& aText);
// A warning with Yes and No and a caption; true for Yes.
bool MasterAskYesNoWarning(const QString& aCaption, const QString& aText);
// An error-icon box with OK and Cancel and a caption; true for Cancel.
bool MasterAskOKCancelError(const QString& aCaption, const QString& aText);
// "Data has changed. Do you wish to save the changes?" (Yes, No, Cancel).
TSaveChangesResult MasterAskSaveChanges();
// The hourglass cursor on and off.
void MasterBeginBusy();
void MasterEndBusy();
