#pragma once
// "Delete All Archives": the typed confirmation before many archived
// reports are deleted. OK is enabled only while the editor holds "yes" in
// any case (nothing trimmed); the window is shown modally and confirms with
// the modal result OK.
#include "shell/forms/PELXBaseForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TfrmDeleteAllArchive : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmDeleteAllArchive(QWidget* AOwner = nullptr);

    int RecordCount() const { return FRecordCount; }
    // Formats the message with the count.
    void SetRecordCount(int aValue);
    // The rows to delete are those of every client, not only the ones
    // listed: the message says so.
    bool AllClients() const { return FAllClients; }
    void SetAllClients(bool aValue);

private:
    void UpdateMessage();
    void UpdateOK();

    int FRecordCount = 0;
    bool FAllClients = false;
    QLabel* lblMessage = nullptr;
    QLineEdit* edtConfirm = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
