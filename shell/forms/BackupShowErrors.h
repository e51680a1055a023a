#pragma once
// "Error Messages": the errors a backup or restore collected, one a line,
// offered as a list instead of one message box each.
#include "shell/forms/PELXBaseForm.h"

#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class TFBBackupRestore;

class TfrmBackupShowErrors : public TPELXBaseForm
{
    Q_OBJECT
public:
    // A sizeable tool window without border icons: a read-only memo with
    // both scroll bars and "&Close" (default, modal result OK).
    explicit TfrmBackupShowErrors(QWidget* AOwner = nullptr);

    // Appends one line.
    void AddError(const QString& aError);
    // The lines shown.
    QStringList ErrorLines() const;

private:
    QPlainTextEdit* memErrors = nullptr;
    QPushButton* btnClose = nullptr;
};

// Opens the error list with every entry of aErrors and shows it modally
// over the dimmed background.
void ShowBackupErrors(const QStringList& aErrors, QWidget* aOwner = nullptr);
// The same with the engine's collected errors.
void ShowBackupErrors(const TFBBackupRestore& aEngine, QWidget* aOwner = nullptr);
