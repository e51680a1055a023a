#pragma once
// The crash dialog: the report's message, the seven buttons, the report text
// unfolded by "show bug report". ShowCrashDialog is the reporter's default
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
    TfrmCrashDialog(TCrashReport& aReport, std::function<bool(TCrashAction)> aDoAction,
                    QWidget* aParent = nullptr);

    // The button that ended the dialog (caContinueApplication while open or
    // when closed by the window's close button).
    TCrashAction Result() const { return FResult; }
    // The button of an action; object names "btnSendBugReport" ...
    QPushButton* Button(TCrashAction aAction) const;
    QPlainTextEdit* ReportView() const { return FReportView; }

    // The caption for an application name: "%appname% Unexcepted Exception".
    static QString CaptionFor(const QString& aAppName);
    static QString ButtonText(TCrashAction aAction);

private:
    void Clicked(TCrashAction aAction);

    TCrashReport& FReport;
    std::function<bool(TCrashAction)> FDoAction;
    TCrashAction FResult = caContinueApplication;
    QPushButton* FButtons[7] = {};
    QLabel* FMessage = nullptr;
    QPlainTextEdit* FReportView = nullptr;
};

// Shows the dialog modally and returns the button that ended it.
TCrashAction ShowCrashDialog(TCrashReport& aReport, const std::function<bool(TCrashAction)>& aDoAction);
