// The main window's calculators: the commands and buttons built from the
// calculator registry, opening a calculator as a tabbed child window,
// closing, and the broadcasts to the open calculators.
#include "shell/main/Master.h"

#include "core/Config.h"
#include "core/SystemSetup.h"
#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "database/Masterdm.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/TabbedMDI.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/RibbonBarSetup.h"
#include "shell/main/MasterMessages.h"
#include "shell/main/MasterTrace.h"
#include "shell/main/ProgramLauncher.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QPixmap>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// The settings the program list is built from.
TProgramListSettings ProgramListSettings()
{
    TProgramListSettings settings;
    if (TSystemSetup* system = GetConfigAs<TSystemSetup>(QStringLiteral("System")))
    {
        settings.LargeIconCount = system->LargeIconCount();
        settings.ShowArchivedCalculators = system->ShowArchivedCalculators();
    }
    if (TRibbonBarSetup* ribbon = GetConfigAs<TRibbonBarSetup>(QStringLiteral("Ribbonbar")))
    {
        settings.CustomizePrograms = ribbon->CustomizePrograms();
        for (const TSetupCalculatorClass& c : ribbon->TooolOrderList())
            settings.ToolOrder << c.ClassName;
        settings.VisibleOnRibbon = [ribbon](const TCalculateFormClass& aClass) {
            const int index = ribbon->IndexOfTool(aClass.ClassName);
            if (index >= 0)
                return ribbon->GetVisibleOnRibbon(ribbon->TooolOrderList()[index]);
            TSetupCalculatorClass c;
            c.ClassName = aClass.ClassName;
            c.VisibleOnRibbon = aClass.ClassVisibleOnRibbon();
            return ribbon->GetVisibleOnRibbon(c);
        };
    }
    return settings;
}

// The calculator's picture at aSize, or the error picture when the program
// carries none of that size.
QPixmap ProgramPicture(const TCalculateFormClass& aClass, int aSize)
{
    QPixmap bmp;
    aClass.ClassGetBitmap(bmp, aSize);
    if (bmp.isNull() || bmp.width() != aSize)
        bmp = QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(aSize, aSize);
    return bmp;
}

bool HasVisibleButton(const TRibbonGroup* aGroup)
{
    for (QAction* action : aGroup->Actions())
        if (QToolButton* button = aGroup->ButtonFor(action); button && !button->isHidden())
            return true;
    return false;
}

}   // namespace

void TfrmMaster::ClearProgramList()
{
    barClienPrograms->Clear();
    barGroupPrograms->Clear();
    FCalculatorActions.clear();
    for (auto it = FProgramButtons.crbegin(); it != FProgramButtons.crend(); ++it)
        delete it->data();
    FProgramButtons.clear();
    const QList<QAction*> actions = alPrograms->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = actions.crbegin(); it != actions.crend(); ++it)
        delete *it;
}

void TfrmMaster::CreateProgramList(bool aEnable)
{
    MasterTrace(QStringLiteral("CreateProgramList"));
    ClearProgramList();
    const bool enabled = aEnable && DBConnected();

    const std::vector<TProgramCommand> commands =
        BuildProgramCommands(*GetCalculateFormClasses(), ProgramListSettings());
    const auto windowHas = [this](const QString& aName) { return findChild<QObject*>(aName) != nullptr; };
    const auto listHas = [this](const QString& aName) {
        return alPrograms->findChild<QObject*>(aName, Qt::FindDirectChildrenOnly) != nullptr;
    };
    for (std::size_t i = 0; i < commands.size(); ++i)
    {
        const TProgramCommand& command = commands[i];
        const TCalculateFormClass* cls = command.Class;
        if (TracingOn)
            TTrace::Instance().Send(QStringLiteral("Creating Program Menu [%1]: %2").arg(i).arg(cls->ClassName));

        QIcon icon;
        icon.addPixmap(ProgramPicture(*cls, 16));
        icon.addPixmap(ProgramPicture(*cls, 32));

        auto* action = new QAction(command.ActionCaption, alPrograms);
        action->setObjectName(MakeComponentName(QStringLiteral("act") + command.ActionCaption, windowHas, listHas));
        // The button shows the short name whatever the action's caption.
        action->setIconText(command.ButtonCaption);
        if (cls->ClassGetShortCut() != 0)
            action->setShortcut(QKeySequence(QKeyCombination::fromCombined(cls->ClassGetShortCut())));
        action->setIcon(icon);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, [this, cls] { OpenProgram(cls); });
        FCalculatorActions << action;

        QString tipPicture;
        QPixmap large;
        cls->ClassGetBitmap(large, 128);
        if (!large.isNull() && large.width() == 128)
            tipPicture = QStringLiteral(":/png/") + cls->IconResourceName(128);
        SetScreenTip(action, cls->ClassGetName(), cls->ClassCalcDescription(), tipPicture);

        const QString buttonName = MakeComponentName(QStringLiteral("dxblb") + command.ActionCaption, windowHas);
        TRibbonGroup* bar = command.GroupProgram ? barGroupPrograms : barClienPrograms;
        QToolButton* button = bar->AddButton(action, command.ShortForm ? rbsSmall : rbsLarge);
        button->setObjectName(buttonName);
        button->setProperty("KeyTip", command.KeyTip);
        FProgramButtons << button;
        addAction(action);
    }

    UpdateProgramViewLevels();
    barClienPrograms->setVisible(HasVisibleButton(barClienPrograms));
    barGroupPrograms->setVisible(HasVisibleButton(barGroupPrograms));

    // "Batch Print..." opens the batch calculator when there is one.
    if (dxbbBatchPrint)
    {
        const auto batch = std::find_if(GetCalculateFormClasses()->begin(), GetCalculateFormClasses()->end(),
                                        [](const TCalculateFormClass* c) { return c->ClassCalcType() == tctBatchProc; });
        SetBarItemVisible(dxbbBatchPrint, batch != GetCalculateFormClasses()->end());
    }
}

void TfrmMaster::UpdateProgramViewLevels()
{
    // Group programs and the first LargeIconCount client programs show
    // large; the others keep the size they were built with (this ribbon
    // does not shrink buttons to fit).
    TSystemSetup* system = GetConfigAs<TSystemSetup>(QStringLiteral("System"));
    const int largeCount = system ? system->LargeIconCount() : 0;
    for (TRibbonGroup* bar : {barClienPrograms, barGroupPrograms})
    {
        const QList<QAction*> actions = bar->Actions();
        for (int i = 0; i < actions.size(); ++i)
        {
            QToolButton* button = bar->ButtonFor(actions[i]);
            if (!button || !FProgramButtons.contains(button))
                continue;
            if (bar == barGroupPrograms || i < largeCount)
                button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        }
    }
}

void TfrmMaster::CreateQuickToolMenu()
{
    MasterTrace(QStringLiteral("CreateQuickToolMenu"));
    FRibbon->SetTabVisible(rbtbQuickTools, false);
}

QList<QToolButton*> TfrmMaster::ProgramButtons() const
{
    QList<QToolButton*> result;
    for (const QPointer<QToolButton>& button : FProgramButtons)
        if (button)
            result << button.data();
    return result;
}

void TfrmMaster::EnableProgramActions(bool aEnabled)
{
    for (QAction* action : alPrograms->findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
        action->setEnabled(aEnabled);
    FRibbon->repaint();
}

void TfrmMaster::EnableProgramActionsByConnection()
{
    EnableProgramActions(DBConnected());
}

void TfrmMaster::SetCalculatorActionsEnabled(bool aEnabled)
{
    for (QAction* action : FCalculatorActions)
        action->setEnabled(aEnabled);
}

QList<TCalculateForm*> TfrmMaster::GetCalculatorList(bool aActiveOnly) const
{
    QList<TCalculateForm*> result;
    if (aActiveOnly)
    {
        if (TCalculateForm* active = ActiveCalculator())
            result << active;
        return result;
    }
    for (QWidget* child : FMDIArea->Children())
        if (auto* calc = qobject_cast<TCalculateForm*>(child))
            result << calc;
    return result;
}

TCalculateForm* TfrmMaster::ActiveCalculator() const
{
    if (FMDIArea->ChildCount() == 0)
        return nullptr;
    return qobject_cast<TCalculateForm*>(FMDIArea->ActiveChild());
}

void TfrmMaster::OpenProgram(const TCalculateFormClass* aClass)
{
    if (FOpeningProgram)
        return;
    EnableProgramActions(false);
    PostOpenProgram(aClass);
}

void TfrmMaster::PostOpenProgram(const TCalculateFormClass* aClass)
{
    QMetaObject::invokeMethod(
        this, [this, aClass] { UMOpenProgram(aClass); }, Qt::QueuedConnection);
}

void TfrmMaster::UMOpenProgram(const TCalculateFormClass* aClass)
{
    MasterTrace(QStringLiteral("UMOpenProgram"));
    if (!aClass)
        return;
    HideBackstage();
    ClosePrintWindow();
    BeginBusy();
    FOpeningProgram = true;
    setUpdatesEnabled(false);
    // Opened, refused or failed: the window paints again, the hourglass goes
    // and the program buttons come back.
    const auto restore = qScopeGuard([this] {
        setUpdatesEnabled(true);
        EndBusy();
        EnableProgramActions(true);
        FOpeningProgram = false;
    });
    const QList<QWidget*> children = FMDIArea->Children();
    QList<const TCalculateFormClass*> openClasses;
    for (QWidget* child : children)
    {
        auto* calc = qobject_cast<TCalculateForm*>(child);
        openClasses << (calc ? &calc->CalcClass() : nullptr);
    }
    const TOpenProgramPlan plan =
        PlanOpenProgram(*aClass, openClasses, static_cast<int>(children.indexOf(FMDIArea->ActiveChild())));
    if (plan.ExistingIndex >= 0)
    {
        if (plan.BringToFront)
            FMDIArea->SetActiveChild(children[plan.ExistingIndex]);
    }
    else
    {
        for (int index : plan.CloseIndexes)
        {
            SaveClientData(true);
            delete children[index];
        }
        EnableProgramActions(false);

        TCalculateForm* form = nullptr;
        try
        {
            form = aClass->CreateInstance(this, FMaster);
            MasterTrace(QStringLiteral("Program created"));
        }
        catch (const Exception& e)
        {
            CloseSplash();
            MasterShowMessage(QStringLiteral("Exception occurred in creation: ") + e.Message());
        }
        if (form)
        {
            WireCalculator(form);
            form->SetMinimizedHeader(dxbbMinProgHeader->isChecked());
            bool doContinue = true;
            form->LoadClient(doContinue);
            if (doContinue)
            {
                FMDIArea->AddChild(form);
                form->show();
                UpdateBackgroundPanel(0);
            }
            UpdateCloseButtons(0);
            const int calcType = static_cast<int>(aClass->ClassCalcType()) & 0x7F;
            const int clientID = aClass->ClassUsesClientID() && FLoggedIn ? FMaster.ClientID() : 0;
            QMetaObject::invokeMethod(
                this, [this, calcType, clientID] { UMLogProgramUse(calcType, clientID); }, Qt::QueuedConnection);
        }
    }
}

void TfrmMaster::WireCalculator(TCalculateForm* aForm)
{
    aForm->SetOnEmployerFileChanged([this](QObject*, int aEmployerID) { EmployerFileChanged(aEmployerID); });
    aForm->SetOnViewChange([](QObject*) {});
    aForm->SetOnEditEmployer([this](QObject*, int aEmployerID) { EditEmployerFile(aEmployerID); });
    aForm->SetOnEditCustomRetirePlan([this](QObject*, int aPlanID) { EditCustomRetirePlan(aPlanID); });
    WirePrintRequests(aForm);
    // The client header's name opens the rename dialog.
    aForm->SetOnRenameClient([this](QObject*) { RenameClientClicked(); });
    aForm->SetOnEditSetup([this](QObject*, const QString& aSetupName, const QString& aInitDetails) {
        EditSystemSetup(aSetupName, aInitDetails);
    });
    aForm->SetOnNotifySetupChanged([this](QObject*, TSetupChangedDataSet aChanged) { ApplySetupChanges(aChanged); });
    // A calculator that lists clients opens one as the load dialog does:
    // the other calculators close once another client is loaded (none
    // shows two clients), and stay while the open client is chosen again.
    aForm->SetOnLoadClientFile([this](QObject* aSender, int aClientID) {
        if (!FLoggedIn || !DBConnected() || CheckForChangesToSave(*this, false) == scrCancel)
            return;
        if (aClientID != FMaster.ClientID())
            CloseChildrenExcept(qobject_cast<QWidget*>(aSender));
        LoadClientFile(aClientID);
    });
    aForm->SetOnCloseQuery([this](QObject* aSender, bool& aCanClose) {
        auto* calc = qobject_cast<TCalculateForm*>(aSender);
        aCanClose = (calc && calc->IgnoreDataChanges()) || CheckForChangesToSave(*this, true) != scrCancel;
    });
    const TCalculateFormClass* cls = &aForm->CalcClass();
    connect(aForm, &QObject::destroyed, this, [this, cls] { ProgramDestroy(cls); });
}

void TfrmMaster::ProgramDestroy(const TCalculateFormClass* aClass)
{
    if (FClosing || QCoreApplication::closingDown())
        return;
    // The tab goes after its window: the counts are taken once it has gone.
    QTimer::singleShot(0, this, [this] {
        UpdateBackgroundPanel(0);
        UpdateCloseButtons(0);
    });
    if (aClass->ClassRefreshDataAfterClose() && FLoggedIn && DBConnected())
        FMaster.RefreshData();
}

void TfrmMaster::UMLogProgramUse(int aCalcType, int aClientID)
{
    if (!FLoggedIn || !DBConnected())
        return;
    FMaster.LogProgramEvent(0, aCalcType, aClientID, QString());
}

void TfrmMaster::EmployerFileChanged(int aEmployerID)
{
    MasterTrace(QStringLiteral("EmployerFileChanged"));
    const QList<TCalculateForm*> calcs = GetCalculatorList(false);
    for (auto it = calcs.crbegin(); it != calcs.crend(); ++it)
        (*it)->EmployerFileChanged(aEmployerID);
}

void TfrmMaster::PensionPlanListChanged()
{
    for (TCalculateForm* calc : GetCalculatorList(false))
        calc->PensionPlanListChanged();
}

void TfrmMaster::SetupDataChangedBroadcast(TSetupChangedDataSet aDataChanged)
{
    for (TCalculateForm* calc : GetCalculatorList(false))
        calc->SetupDataChanged(aDataChanged);
}
