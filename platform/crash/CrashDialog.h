#pragma once
// The crash dialog: the report's message, the seven buttons, the report text
// unfolded by "show bug report". Each of "upload", "save", "print" and
// "show" is first offered to the handler components (aDoAction); when none
// handled it, the dialog does the button's own work (upload: nothing).
// "continue", "restart" and "close" end the dialog; the reporter does them. ShowCrashDialog is the reporter's default
// dialog handler (TCrashDialogHandler of CrashReport.h).
#include "platform/crash/CrashReport.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class TfrmCrashDialog : public QDialog
{
    Q_OBJECT
public:
    // aDoAction performs a button's work (the reporter's function).
    TfrmCrashDialog(TCrashReport& aReport, std::function<bool(TCrashAction)> aDoAction, QWidget* aParent = nullptr);

    // The button that ended the dialog (caContinueApplication while open or
    // when closed by the window's close button).
    TCrashAction Result() const { return FResult; }
    // The button of an action; object names "btnSendBugReport" ...
    QPushButton* Button(TCrashAction aAction) const;
    QPlainTextEdit* ReportView() const { return FReportView; }

    // The caption for an application name: "%appname% Unexpected Exception".
    static QString CaptionFor(const QString& aAppName);
    static QString ButtonText(TCrashAction aAction);

    // "save bug report": the file to write ("" = cancelled); by default a
    // file dialog. "print bug report": opens the written text in the
    // desktop's viewer; by default QDesktopServices. Tests replace both.
    std::function<QString()> ChooseSaveFileName;
    std::function<bool(const QString& aPath)> OpenForPrinting;
    // The line under the message that tells how save or print went.
    QLabel* StatusLabel() const { return FStatus; }

private:
    void Clicked(TCrashAction aAction);
    void ShowStatus(const QString& aText);

    TCrashReport& FReport;
    std::function<bool(TCrashAction)> FDoAction;
    TCrashAction FResult = caContinueApplication;
    QPushButton* FButtons[7] = {};
    QLabel* FMessage = nullptr;
    QLabel* FStatus = nullptr;
    QPlainTextEdit* FReportView = nullptr;
};

// Shows the dialog modally and returns the button that ended it.
TCrashAction ShowCrashDialog(TCrashReport& aReport, const std::function<bool(TCrashAction)>& aDoAction);
