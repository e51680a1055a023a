#pragma once
// The exception message window: an error text with a caption, used for the
// errors of plan scripts ("Exception in Pension Script"). A tool window
// centred on the main window with the error picture, the message (300
// pixels wide, wrapped) and "&Okay".
#include "shell/forms/PELXBaseForm.h"

class QLabel;
class QPushButton;

class TfrmPELXExceptMsg : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmPELXExceptMsg(QWidget* AOwner = nullptr);

    QString ExceptionMsg() const;
    void SetExceptionMsg(const QString& aValue);

private:
    QLabel* imgError = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* btnOkay = nullptr;
};

// Makes the window without owner, sets its caption and message, shows it
// modally above the dimmed main window and frees it.
void ShowExceptionMsg(const QString& aCaption, const QString& aMsg);
