// The main window's client data import command: the calculators are closed
// (their changes asked for first), the import wizard runs over the open
// database and the client data is read again after it.
#include "clients/ui/ImportWizard.h"
#include "shell/forms/FormHelpers.h"
#include "shell/main/Master.h"
#include "shell/main/MasterTrace.h"

#include "core/DefaultSetup.h"
#include "database/Masterdm.h"

void TfrmMaster::ImportFromFile()
{
    MasterTrace(QStringLiteral("ImportFromFile"));
    HideBackstage();
    if (!FLoggedIn || !DBConnected())
        return;
    if (CheckForChangesToSave(*this, false) == scrCancel)
        return;
    CloseChildren();
    TDefaultSetup fallback(nullptr);
    const auto* defaults = dynamic_cast<const TDefaultSetup*>(FMaster.DefaultSetup());
    TfrmZAVImportEx wizard(this, DBAccess(), defaults ? *defaults : fallback, FMaster.AgentID());
    wizard.SetOnEditEmployerFile([this](int aEmployerID) { EditEmployerFile(aEmployerID); });
    ShowModalDimmed(&wizard);
    FMaster.RefreshData();
}
