#pragma once
// The one question of "Convert to New W-4": whether the person has
// multiple jobs or a working spouse (Form W-4 Step 2). The box starts as new
// clients default; OK is modal result mrOk.
#include "shell/forms/PELXBaseForm.h"

class QCheckBox;
class QPushButton;

class TfrmPayFedW4Convert : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TfrmPayFedW4Convert(QWidget* AOwner = nullptr);

    bool FedW4MultiJobs() const;

    QCheckBox* chkFedMultiJob = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;
};
