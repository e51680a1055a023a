#pragma once
// "Edit Database Connection Settings": the connection settings frame in a
// window of its own, opened from the login dialog. OK saves the frame into
// the machine settings; Cancel leaves them untouched.
#include "shell/forms/PELXBaseForm.h"

class QPushButton;
class TframeConnSettings;

class TfrmEditDBSettings : public TPELXBaseForm
{
    Q_OBJECT
public:
    // Makes the frame and loads it from the machine settings.
    explicit TfrmEditDBSettings(QWidget* AOwner = nullptr);

    // The agent changed settings and saved them with OK.
    bool DataChanged() const;
    void UpdateControls();
    TframeConnSettings* Frame() const { return FframeConnSettings; }

private:
    void OKClick();

    TframeConnSettings* FframeConnSettings = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
    bool FSavedChanges = false;
};
