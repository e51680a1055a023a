// The main window's employer file command: the ribbon button and the
// editor it opens, whose saved, new and deleted files reach every open
// calculator.
#include "clients/ui/EmployerEditor.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/FormHelpers.h"
#include "shell/main/Master.h"
#include "shell/main/MasterTrace.h"

#include "database/Masterdm.h"
#include "platform/ui/Ribbon.h"

#include <QAction>

void TfrmMaster::CreateEmployerCommands(TRibbonGroup* aGroup)
{
    dxblbEmployerFile = NewBarItem(QStringLiteral("dxblbEmployerFile"), QStringLiteral("Employer Files.."));
    dxblbEmployerFile->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    SetScreenTip(dxblbEmployerFile, QStringLiteral("Employer File Editor"), TfrmEmployer::ClassDescription(),
                 QStringLiteral(":/png/EMPLOYER_128"));
    aGroup->AddButton(dxblbEmployerFile);
    connect(dxblbEmployerFile, &QAction::triggered, this,
            [this]
            {
                TCalculateForm* active = ActiveCalculator();
                EditEmployerFile(active ? active->ActiveEmployerFileID() : 0);
            });
}

void TfrmMaster::EditEmployerFile(int aEmployerID)
{
    MasterTrace(QStringLiteral("EditEmployerFile"));
    if (!FLoggedIn || !DBConnected())
        return;
    TfrmEmployer editor(this, DBAccess());
    editor.SetOnFileChanged([this](QObject*, int aID) { EmployerFileChanged(aID); });
    editor.SetOnEditSetup([this](QObject*, const QString& aSetupName, const QString& aInitDetails)
                          { EditSystemSetup(aSetupName, aInitDetails); });
    // The custom plan editor is not part of the program yet: without a
    // handler the editor shows no edit button for custom plans.
    editor.SetEmployerID(aEmployerID);
    ShowModalDimmed(&editor);
}
