#pragma once
// The program's answers to what model code asks of the user (core/IUi.h):
// message boxes over the main window, the progress window and the busy
// cursor; and of the desktop: the screens, the Shift key, opening files and
// web addresses. The main routine installs them for the run (unless a test brings
// its own answers) and also routes the plain messages of model code
// (ShowMessageText) through them. Kept free of core/IUi.h so that window
// code can include it (the modal results of message boxes and of windows
// are separate enumerations of the same names).
#include <memory>

class IUi;

// While it lives, aUi (not owned; null: the program's own message boxes)
// answers the questions and messages of model code; afterwards what was
// installed before comes back.
class TUiInstallation
{
public:
    explicit TUiInstallation(IUi* aUi);
    ~TUiInstallation();
    TUiInstallation(const TUiInstallation&) = delete;
    TUiInstallation& operator=(const TUiInstallation&) = delete;

private:
    std::unique_ptr<IUi> FShellUi;
    IUi* FPrevious;
};
