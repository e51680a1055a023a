// The main window's backstage view ("File"): its pages, how it opens and
// closes, and the pages made on first use.
#include "shell/main/Master.h"

#include "reports/ui/ArchiveViewer.h"

#include "core/Tracing.h"
#include "database/Masterdm.h"
#include "paycheck/TaxTableManager.h"
#include "plans/library/PensionManager.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/TabbedMDI.h"
#include "shell/forms/AboutPELX.h"
#include "shell/forms/BackupData.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/OtherBackStageView.h"
#include "shell/forms/PELXSupport.h"
#include "shell/forms/RestoreData.h"
#include "shell/forms/SetupRibbonBar.h"
#include "shell/forms/ToolsEditor.h"
#include "shell/main/MasterAppearanceLogic.h"
#include "shell/main/MasterMessages.h"
#include "shell/main/MasterTrace.h"
#include "shell/main/MasterWidgets.h"
#include "shell/support/PELXUpdater.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A page's heading, as large as a ribbon tab's caption reads from afar.
QLabel* PageHeading(const QString& aText, QWidget* aParent)
{
    auto* label = new QLabel(aText, aParent);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.8);
    label->setFont(font);
    return label;
}

}   // namespace

void TfrmMaster::CreateBackstagePages()
{
    struct TPageDef
    {
        TBackstageTab** Page;
        const char* Name;
        const char* Caption;
        const char* KeyTip;
        const char* Heading;
    };
    // In this order; an ampersand shows as itself when doubled.
    const TPageDef pages[] = {
        {&rbsvtsClient, "rbsvtsClient", "&Client Management", "C", "Client Management"},
        {&rbsvtsHelpSupport, "rbsvtsHelpSupport", "Help && Support", "H", "Help & Support"},
        {&rbsvtsPrint, "rbsvtsPrint", "Print", "P", "Print"},
        {&rbsvtsReportArchives, "rbsvtsReportArchives", "Report Archives", "R", "Report Archives"},
        {&rbnvtsCaptureArchive, "rbnvtsCaptureArchive", "Paper Trail", "T", "Paper Trail"},
        {&rbsvtsAbout, "rbsvtsAbout", "About", "A", "About"},
        {&rbsvtsOther, "rbsvtsOther", "Other", "O", "Other"},
    };
    for (const TPageDef& def : pages)
    {
        TBackstageTab* page = FFileMenu->AddTab(QString::fromLatin1(def.Name), QString::fromLatin1(def.Caption));
        page->TabButton()->setProperty("KeyTip", QString::fromLatin1(def.KeyTip));
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(24, 16, 24, 16);
        auto* header = new QHBoxLayout;
        header->addWidget(PageHeading(QString::fromLatin1(def.Heading), page));
        header->addStretch(1);
        layout->addLayout(header);
        *def.Page = page;
    }
    // The client page's own settings: the order of the client programs.
    btnConfigClientMgmt = new QToolButton(rbsvtsClient);
    btnConfigClientMgmt->setObjectName(QStringLiteral("btnConfigClientMgmt"));
    btnConfigClientMgmt->setAutoRaise(true);
    btnConfigClientMgmt->setToolTip(QStringLiteral("Configure Order of Programs"));
    btnConfigClientMgmt->setIconSize(QSize(24, 24));
    static_cast<QHBoxLayout*>(rbsvtsClient->layout()->itemAt(0)->layout())->addWidget(btnConfigClientMgmt);
    connect(btnConfigClientMgmt, &QToolButton::clicked, this,
            [this] { EditSystemSetup(TfrmSetupRibbonBar::ClassCalculatorName(), QString()); });

    // The about page shows the program and its version until the about
    // window takes its place.
    FAboutText = new QLabel(rbsvtsAbout);
    FAboutText->setObjectName(QStringLiteral("lblAboutProgram"));
    FAboutText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rbsvtsAbout->layout()->addWidget(FAboutText);
    // A stretch at the end keeps each page's content at its top; the client
    // page gets none, its commands and lists fill it from the top.
    for (TBackstageTab* page :
         {rbsvtsHelpSupport, rbsvtsPrint, rbsvtsReportArchives, rbnvtsCaptureArchive, rbsvtsAbout, rbsvtsOther})
        static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    rbnvtsCaptureArchive->SetTabVisible(false);
    rbsvtsPrint->setEnabled(false);
    rbsvtsPrint->TabButton()->setEnabled(false);

    dxbbBatchPrint = NewBarItem(QStringLiteral("dxbbBatchPrint"), QStringLiteral("Batch Print..."),
                                QStringLiteral("Print a set of reports for a group."));
    dxbbBatchPrint->setProperty("KeyTip", QStringLiteral("B"));
    FFileMenu->AddButton(dxbbBatchPrint);
    // It opens the batch calculator; shown once one is registered (the
    // program list is built).
    connect(dxbbBatchPrint, &QAction::triggered, this, [this] {
        if (!DBConnected())
            return;
        for (const TCalculateFormClass* cls : *GetCalculateFormClasses())
            if (cls->ClassCalcType() == tctBatchProc)
            {
                OpenProgram(cls);
                return;
            }
    });
    SetBarItemVisible(dxbbBatchPrint, false);

    dxblbCheckForUpdate = NewBarItem(QStringLiteral("dxblbCheckForUpdate"), QStringLiteral("Check for Update"));
    SetScreenTip(dxblbCheckForUpdate, QStringLiteral("Check for Update"), TfrmPELXUpdater::ClassDescription(),
                 QStringLiteral(":/png/DOWNLOAD_128"));
    if (auto* setup = rbntSetup->findChild<TRibbonGroup*>(QStringLiteral("barSetup")))
        setup->AddButton(dxblbCheckForUpdate);
    connect(dxblbCheckForUpdate, &QAction::triggered, this, [this] { StartUpdateCheck(true); });

    CreatePrintCommands();

    connect(FRibbon, &TRibbon::ApplicationButtonClicked, this, &TfrmMaster::RibbonApplicationMenuClick);
    connect(FFileMenu, &TBackstageView::Shown, this, &TfrmMaster::BackstagePopup);
    connect(FFileMenu, &TBackstageView::Hidden, this, &TfrmMaster::BackstageCloseUp);
    connect(FFileMenu, &TBackstageView::ActiveTabChanged, this, &TfrmMaster::BackstageTabChanged);
}

TBackstageTab* TfrmMaster::BackstagePage(const QString& aName) const
{
    return FFileMenu->FindTab(aName);
}

bool TfrmMaster::ActiveCalcCanPrint() const
{
    TCalculateForm* active = ActiveCalculator();
    return FMDIArea->ChildCount() > 0 && active && active->PrintAvailable();
}

void TfrmMaster::UpdatePrintTab()
{
    const bool enabled = ActiveCalcCanPrint();
    rbsvtsPrint->setEnabled(enabled);
    rbsvtsPrint->TabButton()->setEnabled(enabled);
}

void TfrmMaster::RibbonApplicationMenuClick()
{
    MasterTrace(QStringLiteral("RibbonApplicationMenuClick"));
    TBackstageTab* previous = FFileMenu->ActiveTab();
    UpdatePrintTab();
    TBackstageTab* current = FFileMenu->ActiveTab();
    TFileMenuState state;
    state.PreviousWasPrint = previous == rbsvtsPrint;
    state.PrintEnabled = rbsvtsPrint->isEnabled();
    state.PrintRequested = FPrintRequested;
    state.CurrentHiddenOrDisabled = current && (!current->TabVisible() || !current->isEnabled());
    if (FileMenuOpensClientPage(state))
    {
        // A change of page refreshes the client page by itself.
        if (FFileMenu->ActiveTab() == rbsvtsClient)
            emit ClientPageRefreshRequested();
        else
            FFileMenu->SetActiveTab(rbsvtsClient);
    }
    if (rbsvtsPrint->isEnabled() && FFileMenu->ActiveTab() == rbsvtsPrint)
        PrintReports();
}

void TfrmMaster::PostCloseBackstage()
{
    QMetaObject::invokeMethod(this, &TfrmMaster::UMCloseBackstage, Qt::QueuedConnection);
}

void TfrmMaster::UMCloseBackstage()
{
    HideBackstage();
}

void TfrmMaster::BackstagePopup()
{
    CloseSplashScreen();
    FRibbon->setFocus(Qt::OtherFocusReason);
    SetCalculatorActionsEnabled(false);
    UpdateHelpContext();
}

void TfrmMaster::BackstageCloseUp()
{
    PrintPageViewClosed();
    SetCalculatorActionsEnabled(true);
    UpdateHelpContext();
}

void TfrmMaster::BackstageTabChanged(TBackstageTab* aTab)
{
    PrintPageTabChanged(aTab);
    if (!FFormCreated || !FStartupDone)
        return;
    if (aTab == rbsvtsClient)
        emit ClientPageRefreshRequested();
    else if (aTab == rbsvtsPrint)
    {
        if (FFileMenu->IsShown())
            PrintReports();
    }
    else if (aTab == rbsvtsReportArchives)
        ShowArchives();
    else if (aTab == rbsvtsAbout)
        UpdateAboutTabSheet();
    else if (aTab == rbsvtsHelpSupport)
        ShowSupportPage();
    else if (aTab == rbsvtsOther)
        ShowOtherPage();
}

namespace {

// A page's content below its heading, over the rest of the page.
void PlaceOnPage(TBackstageTab* aPage, QWidget* aContent)
{
    auto* layout = static_cast<QVBoxLayout*>(aPage->layout());
    // The stretch that kept the heading up goes: the content fills.
    if (QLayoutItem* last = layout->itemAt(layout->count() - 1); last && last->spacerItem())
        delete layout->takeAt(layout->count() - 1);
    layout->addWidget(aContent, 1);
    aContent->show();
}

}   // namespace

void TfrmMaster::ShowSupportPage()
{
    if (FSupportFrame)
        return;
    FSupportFrame = new TframePELXSupport(this);
    FSupportFrame->setObjectName(QStringLiteral("FSupportFrame"));
    FSupportFrame->setFont(rbsvtsHelpSupport->font());
    FSupportFrame->SetRibbon(FRibbon);
    // "Contents" always answers (the guides when no help file is there);
    // the index only with the help file.
    FSupportFrame->OnShowHelpContents = [this] { ShowHelpContents(); };
    if (HelpInstalled())
        FSupportFrame->OnShowHelpIndex = [this] { ShowHelpContents(); };
    FSupportFrame->UpdateItems();
    PlaceOnPage(rbsvtsHelpSupport, FSupportFrame);
}

void TfrmMaster::ShowArchives()
{
    if (!FArchiveViewer)
    {
        FArchiveViewer = new TfrmArchiveViewer(this, *FDBAccess, [this] { return FMaster.ClientID(); });
        FArchiveViewer->setObjectName(QStringLiteral("FArchiveViewer"));
        FArchiveViewer->setParent(rbsvtsReportArchives, Qt::Widget);
        PlaceOnPage(rbsvtsReportArchives, FArchiveViewer);
    }
    FArchiveViewer->LoadArchiveList();
}

void TfrmMaster::ShowOtherPage()
{
    if (!FOtherBackStageView)
    {
        FOtherBackStageView = new TframeOtherBackStageView(this);
        FOtherBackStageView->setObjectName(QStringLiteral("FOtherBackStageView"));
        FOtherBackStageView->setFont(rbsvtsOther->font());
        FOtherBackStageView->OnDisconnectData = [this](QObject*) { DisconnectData(true); };
        FOtherBackStageView->OnConnectData = [this](QObject*) { ConnectAndLogin(true, -1); };
        FOtherBackStageView->OnDBBackup = [this](QObject*) { DBBackup(); };
        FOtherBackStageView->OnDBRestore = [this](QObject*) { DBRestore(); };
        FOtherBackStageView->OnImportFromFile = [this](QObject*) { ImportFromFile(); };
        FOtherBackStageView->OnConfigureTools = [this] {
            TfrmToolsEditor editor(this);
            editor.LoadTools();
            return ShowModalDimmed(&editor) == mrOk;
        };
        PlaceOnPage(rbsvtsOther, FOtherBackStageView);
    }
    FOtherBackStageView->SetBackupRestoreEnabled(DatabaseIsLocal());
    FOtherBackStageView->SetDBInfo(DBConnected() ? std::make_unique<TDBAccessBackStageInfo>(*FDBAccess) : nullptr);
    FOtherBackStageView->UpdateDisplay();
}

bool TfrmMaster::DisconnectDataAsking(const QString& aMsg)
{
    if (FMDIArea->ChildCount() > 0)
    {
        if (!aMsg.isEmpty() && !MasterAskYesNoWarning(QStringLiteral("Confirm"), aMsg))
            return false;
        SaveClientData(false);
        MasterShowMessage(QStringLiteral("Client data saved."));
        CloseChildren();
    }
    DisconnectData(true);
    return true;
}

void TfrmMaster::DBBackup()
{
    MasterTrace(QStringLiteral("DBBackup"));
    const qint64 size = DBConnected() ? FDBAccess->DBSize() : 0;
    const QString database = FDBAccess->DatabasePath();
    if (!DisconnectDataAsking(QStringLiteral("Before backing up data, all PELX calculators must be closed and data "
                                             "must be saved. Do you wish to continue?")))
        return;
    HideBackstage();
    const int clientID = FMaster.ClientID();
    // The connection comes back whatever the backup did.
    auto reconnect = qScopeGuard([this, clientID] { ConnectAndLogin(true, clientID); });
    TfrmBackupData backup(this);
    backup.SetDatabaseFileName(database);
    backup.SetDBSize(size);
    ShowModalDimmed(&backup);
}

void TfrmMaster::DBRestore()
{
    MasterTrace(QStringLiteral("DBRestore"));
    const QString database = FDBAccess->DatabasePath();
    if (!DisconnectDataAsking(QStringLiteral("Restoring a data file will cause all data to be lost since the data "
                                             "was backed up. Do you wish to continue?")))
        return;
    HideBackstage();
    {
        auto reconnect = qScopeGuard([this] { ConnectAndLogin(true, -1); });
        TfrmRestoreData restore(this);
        restore.SetDatabaseFileName(database);
        ShowModalDimmed(&restore);
    }
    pbClientsName->update();
}

void TfrmMaster::UpdateAboutTabSheet()
{
    MasterTrace(QStringLiteral("UpdateAboutTabSheet"));
    if (!FAboutForm)
    {
        FAboutForm = new TfrmAboutPELX(this, FDBAccess);
        FAboutForm->setObjectName(QStringLiteral("FAboutForm"));
        FAboutForm->setParent(rbsvtsAbout, Qt::Widget);
        FAboutText->hide();
        PlaceOnPage(rbsvtsAbout, FAboutForm);
    }
    FAboutForm->SetTaxFileUpdated(TaxTableManager().LastUpdatedOrNone());
    FAboutForm->SetPensionFileUpdated(PensionManager().LastUpdatedOrNone());
    FAboutForm->UpdateControls();
    FAboutForm->SetDBInfo(GetDBConnInfo());
}
