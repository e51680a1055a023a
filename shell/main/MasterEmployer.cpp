// The main window's employer file and custom plan commands: the ribbon
// buttons and the editors they open, whose saved, new and deleted files and
// plans reach every open calculator.
#include "clients/ui/CustomPlanEditor.h"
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

    dxblbCustomRetirementPlan =
        NewBarItem(QStringLiteral("dxblbCustomRetirementPlan"), QStringLiteral("Retirement Plans..."));
    dxblbCustomRetirementPlan->setShortcut(QKeySequence(QStringLiteral("Shift+Ctrl+P")));
    SetScreenTip(dxblbCustomRetirementPlan, QStringLiteral("Custom Retirement Plan Editor"),
                 TfrmCustomPensionPlans::ClassDescription(), QStringLiteral(":/png/RETIRE_PLAN_128"));
    aGroup->AddButton(dxblbCustomRetirementPlan);
    connect(dxblbCustomRetirementPlan, &QAction::triggered, this, [this] { EditCustomRetirePlan(-1); });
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
    editor.SetOnEditCustomRetirePlan([this](QObject*, int aPlanID) { EditCustomRetirePlan(aPlanID); });
    editor.SetEmployerID(aEmployerID);
    ShowModalDimmed(&editor);
}

void TfrmMaster::EditCustomRetirePlan(int aPlanID)
{
    MasterTrace(QStringLiteral("EditCustomRetirePlan"));
    if (!FLoggedIn || !DBConnected())
        return;
    int planID = aPlanID;
    if (planID < 0)
    {
        TCalculateForm* active = ActiveCalculator();
        planID = GetCalculatorList(false).isEmpty() || !active ? -1 : active->PensionPlanID();
    }
    TfrmCustomPensionPlans editor(this, DBAccess());
    editor.LoadPensionPlan(planID);
    ShowModalDimmed(&editor);
    if (!editor.ModifiedPlan())
        return;
    FMaster.UpdatePensionPlanList();
    for (TCalculateForm* calc : GetCalculatorList(false))
        calc->CustomPlansChanged();
}
