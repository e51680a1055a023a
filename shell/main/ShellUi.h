#pragma once
// The program's answers to what model code asks of the user (core/IUi.h):
// message boxes over the main window, the progress window and the busy
// cursor. The main routine installs it for the run (unless a test brings its
// own) and also routes the plain messages of model code (ShowMessageText)
// through it.
#include "core/IUi.h"

class TShellUi : public IUi
{
public:
    TModalResult MessageDlg(const TUiQuestion& aQuestion) override;
    void ShowMessage(const QString& aText) override;
    void ShowError(const QString& aCaption, const QString& aText) override;
    std::unique_ptr<IUiProgress> BeginProgress(const QString& aTitle) override;
    void BeginBusy() override;
    void EndBusy() override;
};

// Installs aUi (not owned) and sends ShowMessageText to it; the scope puts
// back what was installed before.
class TUiInstallation
{
public:
    explicit TUiInstallation(IUi* aUi);
    ~TUiInstallation();
    TUiInstallation(const TUiInstallation&) = delete;
    TUiInstallation& operator=(const TUiInstallation&) = delete;

private:
    IUi* FPrevious;
};
