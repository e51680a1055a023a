#include "shell/main/Master.h"

#include "core/AgentSetup.h"
#include "core/BackupRestoreSetup.h"
#include "core/CmdLine.h"
#include "core/Config.h"
#include "core/Diagnostics.h"
#include "core/FileUtils.h"
#include "core/INIFileConfig.h"
#include "core/MRUClients.h"
#include "core/SystemFolders.h"
#include "core/SystemSetup.h"
#include "core/Tracing.h"
#include "core/UISettings.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"
#include "core/ui/Appearance.h"
#include "database/DBAccess.h"
#include "database/FBConnLibConfig.h"
#include "database/Masterdm.h"
#include "database/SupportDatabases.h"
#include "paycheck/TaxTableManager.h"
#include "plans/library/PensionManager.h"
#include "platform/crash/CrashReport.h"
#include "platform/crash/ExitSignals.h"
#include "platform/fb/FBConnection.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/MainForm.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/Skins.h"
#include "platform/ui/TabbedMDI.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/DBConnEditorForm.h"
#include "shell/forms/LoseConfigDataForm.h"
#include "shell/forms/PELXLoginDlg.h"
#include "shell/forms/SplashScreen.h"
#include "shell/main/MasterBackup.h"
#include "shell/main/MasterMessages.h"
#include "shell/main/MasterTrace.h"
#include "shell/main/MasterWidgets.h"
#include "shell/main/ProgramLauncher.h"
#include "shell/support/PELXExceptHandling.h"
#include "shell/support/PELXUpdater.h"
#include "shell/support/SetupUpdates.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

void StartMsg(const QString& aText)
{
    if (ShowStartMsgsOn())
        MasterShowMessage(aText);
}

TSystemSetup* SystemSettings()
{
    return GetConfigAs<TSystemSetup>(QStringLiteral("System"));
}

TBackupRestoreSetup* BackupSettings()
{
    return GetConfigAs<TBackupRestoreSetup>(QStringLiteral("BackupRestore"));
}

const QString ProgramCaption = QString::fromLatin1(ProgramCaptionText);

// The program's picture of a command, or the desktop style's stand-in while
// the program ships none under that name.
QIcon CommandIcon(const QString& aName, QStyle::StandardPixmap aStandIn)
{
    QIcon icon;
    for (const char* size : {"_16", "_32"})
    {
        const QString resource = QStringLiteral(":/png/") + aName + QLatin1String(size);
        if (QFile::exists(resource))
            icon.addFile(resource);
    }
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(aStandIn);
    return icon;
}

}   // namespace

namespace {
bool gMainWindowDestroyed = false;
}

bool MainWindowDestroyed()
{
    return gMainWindowDestroyed;
}

// ---- construction ------------------------------------------------------------------

TfrmMaster::TfrmMaster(TdmMaster& aMaster, QWidget* AOwner)
    : TPELXBaseForm(AOwner, QStringLiteral("frmMaster")), FMaster(aMaster), FDBAccess(&aMaster.DBAccess()),
      FDEStyles(std::make_unique<TdmDEStyles>())
{
    MasterTrace(QStringLiteral("Create"));
    StartMsg(QStringLiteral("1. Constructing main form."));
    SetSplashStatus(QStringLiteral("Creating Main Form"));
    gMainWindowDestroyed = false;
    FAnimateBackImage = false;
    FOpeningProgram = false;
    FFormCreated = false;
    OnExitProgram = [](int aExitCode) { QCoreApplication::exit(aExitCode); };

    // The window as designed.
    setWindowTitle(QStringLiteral("PELX"));
    setFont(ProgramFont(QStringLiteral("Segoe UI"), 9));
    resize(DesignClientWidth, DesignClientHeight);
    setMinimumSize(400, 300);
    SetBorderStyle(bsSizeable);
    SetMainForm(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    CreateRibbon();
    CreateClientArea();
    RibbonStatusBar = new TRibbonStatusBar(QStringLiteral("RibbonStatusBar"), this);
    RibbonStatusBar->SetPanelWidth(0, 300);
    RibbonStatusBar->SetPanelWidth(2, 63);
    RibbonStatusBar->SetPanelWidth(3, 200);
    RibbonStatusBar->SetPanelWidth(4, 100);
    RibbonStatusBar->hide();
    layout->addWidget(FRibbon);
    layout->addWidget(FClientStack, 1);
    layout->addWidget(RibbonStatusBar);
    CreateBackstage();
    CreateClientPage();

    GetSkinColorMgr();
    imgBack->hide();
    imgZLS->hide();
    imgZLS->move(1, imgZLS->y());

    FTimeFormat = QLocale::system().timeFormat(QLocale::ShortFormat);
    FRibbon->SetActiveTab(dxrtHome);

    // The crash reporter's handler component: from here on every exception
    // the reporter catches reaches this window's hook, until it is freed
    // with the window.
    FMadExceptHandler = new TCrashHandlerComponent(this);
    FMadExceptHandler->setObjectName(QStringLiteral("MadExceptHandler"));
    FMadExceptHandler->OnException = [this](TCrashReport& aReport, bool& aHandled) {
        madExceptHandlerException(aReport, aHandled);
    };
    FMadExceptHandler->OnAction = [this](TCrashAction aAction, TCrashReport& aReport, bool& aHandled) {
        BugReportActionHandler(aAction, aReport, aHandled);
    };
    FDeleteOldBugReports = true;
    FOldBugReportsDeleted = false;
    FBugReportCleanupTime = ::Now() + 1.0 / (24 * 60);   // a minute on
    FSetupUpdates = GetConfigAs<TSetupUpdates>(QStringLiteral("Updates"));

    FMRUClients = GetConfigAs<TMRUClientsSetup>(QStringLiteral("MRU"));
    FUpdateCheckPending = false;
    FStartupChecksDone = false;
    FUpdateCheckTime = ::Now() + 10.0 / 86400.0;   // ten seconds on
    FAlwaysEnabledItems = {dxblbExit, dxblbConfig};

    // The hidden debug tabs.
    FRibbon->SetTabVisible(rbntDebug, false);
    FRibbon->SetTabVisible(rbtntDebugConn, false);

    tmrUpdateBackImg = new QTimer(this);
    tmrUpdateBackImg->setObjectName(QStringLiteral("tmrUpdateBackImg"));
    tmrUpdateBackImg->setInterval(15);
    connect(tmrUpdateBackImg, &QTimer::timeout, this, &TfrmMaster::tmrUpdateBackImgTimer);
    ConfigBackImage();
    CreateStatusBarMenu();
    ConfigHelp();

    SetSplashStatus(QStringLiteral("Configuring Screen"));
    RestartBackImageTimer();

    FVersionHint = QStringLiteral("Version: ") + GetAppVersionText() + QStringLiteral("; Program Date: ") +
                   QLocale::c().toString(DateTimeToQDate(GetProgramFileDate()), QStringLiteral("MMMM d, yyyy"));
    RibbonStatusBar->setToolTip(FVersionHint);

    tmrUpdateStatusBar = new QTimer(this);
    tmrUpdateStatusBar->setObjectName(QStringLiteral("tmrUpdateStatusBar"));
    tmrUpdateStatusBar->setInterval(500);
    connect(tmrUpdateStatusBar, &QTimer::timeout, this, &TfrmMaster::UpdateStatusBar);
    tmrUpdateStatusBar->start();

    tmrCheckDBVersion = new QTimer(this);
    tmrCheckDBVersion->setObjectName(QStringLiteral("tmrCheckDBVersion"));
    tmrCheckDBVersion->setInterval(2500);
    tmrCheckDBVersion->setSingleShot(true);
    connect(tmrCheckDBVersion, &QTimer::timeout, this, &TfrmMaster::tmrCheckDBVersionTimer);

    // The idle processing: a pass every second on the window thread.
    FIdleTimer = new QTimer(this);
    FIdleTimer->setInterval(1000);
    connect(FIdleTimer, &QTimer::timeout, this, &TfrmMaster::ApplicationIdle);
    FIdleTimer->start();

    UpdateMenuControls(false, false);
    FClosing = false;
    ApplyUISettings();
    UpdateHelpContext();
    FFormCreated = true;
    StartMsg(QStringLiteral("2. Main Form Constructed."));

    FDBAccess->OnDBConnStatusChanged = [this](void*) {
        if (pbClientsName)
            pbClientsName->update();
    };
}

TfrmMaster::~TfrmMaster()
{
    MasterTrace(QStringLiteral("Destroy"));
    // Calculators freed with the window do not report back.
    FClosing = true;
    try
    {
        // The main data module outlives the window.
        FMaster.OnPensionPlanListChanged = nullptr;
        FMaster.OnShowSetup = nullptr;
        FMaster.OnEditCustomRetirePlan = nullptr;
        FMaster.OnGetDisclaimerPageFieldValue = nullptr;
        FMaster.OnQueryLoseConfigData = nullptr;
        CloseSplash();
        CloseChildren();
        // A calculator that was made but never shown goes while the window
        // can still take its report.
        qDeleteAll(findChildren<TCalculateForm*>(QString(), Qt::FindDirectChildrenOnly));
        // The connection closes with the window; the program's start-up
        // frees it with the main data module.
        FDBAccess->OnDBConnStatusChanged = nullptr;
        if (FDBAccess->Connected())
            FDBAccess->Disconnect();
    }
    catch (const Exception& e)
    {
        MasterTrace(QStringLiteral("Exception before destroy inherited: ") + e.Message());
    }
    // The last step this class takes; what the base classes do after it
    // (the handler component goes with the children) reports nothing.
    gMainWindowDestroyed = true;
}

QAction* TfrmMaster::NewBarItem(const QString& aName, const QString& aCaption, const QString& aHint)
{
    auto* action = new QAction(aCaption, this);
    action->setObjectName(aName);
    if (!aHint.isEmpty())
    {
        action->setStatusTip(aHint);
        action->setToolTip(aHint);
    }
    return action;
}

void TfrmMaster::CreateRibbon()
{
    FRibbon = new TRibbon(this);
    FRibbon->setObjectName(QStringLiteral("Ribbon"));
    FRibbon->ApplicationButton()->setText(QStringLiteral("File"));

    dxrtHome = FRibbon->AddTab(QStringLiteral("dxrtHome"), QStringLiteral("Home"));
    barClienPrograms = dxrtHome->AddGroup(QStringLiteral("barClienPrograms"), QStringLiteral("Client Programs"));
    barClienProgramsCaptionButton = NewBarItem(QStringLiteral("barClienProgramsCaptionButtons0"), QString(),
                                               QStringLiteral("Configure Order of Programs"));
    barClienProgramsCaptionButton->setProperty("KeyTip", QStringLiteral("O"));
    barClienPrograms->AddCaptionButton(barClienProgramsCaptionButton);
    connect(barClienProgramsCaptionButton, &QAction::triggered, this, &TfrmMaster::ConfigureProgramOrderClick);
    barGroupPrograms = dxrtHome->AddGroup(QStringLiteral("barGroupPrograms"), QStringLiteral("Group Programs"));
    // Without calculators both program groups are empty and stay hidden.
    barClienPrograms->hide();
    barGroupPrograms->hide();
    alPrograms = new QObject(this);
    alPrograms->setObjectName(QStringLiteral("alPrograms"));
    TRibbonGroup* close = dxrtHome->AddGroup(QStringLiteral("barClosePrograms"), QStringLiteral("Close"));
    dxblbCloseAll = NewBarItem(QStringLiteral("dxblbCloseAll"), QStringLiteral("Close All"));
    dxblbCloseCurrent = NewBarItem(QStringLiteral("dxblbCloseCurrent"), QStringLiteral("Close Current"));
    dxblbCloseAll->setProperty("KeyTip", QStringLiteral("CA"));
    dxblbCloseCurrent->setProperty("KeyTip", QStringLiteral("CC"));
    dxblbCloseAll->setEnabled(false);
    dxblbCloseCurrent->setEnabled(false);
    close->AddButton(dxblbCloseAll);
    close->AddButton(dxblbCloseCurrent);
    connect(dxblbCloseAll, &QAction::triggered, this, &TfrmMaster::CloseAllClick);
    connect(dxblbCloseCurrent, &QAction::triggered, this, &TfrmMaster::CloseCurrentClick);

    rbntSetup = FRibbon->AddTab(QStringLiteral("rbntSetup"), QStringLiteral("Setup"));
    TRibbonGroup* setup = rbntSetup->AddGroup(QStringLiteral("barSetup"), QStringLiteral("Setup"));
    dxblbConfig = NewBarItem(QStringLiteral("dxblbConfig"), QStringLiteral("Config..."), QStringLiteral("Config"));
    dxblbDBConnect = NewBarItem(QStringLiteral("dxblbDBConnect"), QStringLiteral("DB Connection"));
    SetScreenTip(dxblbDBConnect, QStringLiteral("Database Connection"), TfrmDBConnEditor::ClassDescription(),
                 QStringLiteral(":/png/DB_CONNECT_128"));
    setup->AddButton(dxblbConfig);
    setup->AddButton(dxblbDBConnect);
    connect(dxblbConfig, &QAction::triggered, this, &TfrmMaster::ConfigClick);
    connect(dxblbDBConnect, &QAction::triggered, this, &TfrmMaster::EditDBConnection);
    CreateEmployerCommands(setup);

    rbtbQuickTools = FRibbon->AddTab(QStringLiteral("rbtbQuickTools"), QStringLiteral("Quick Tools"));

    rbntAppearance = FRibbon->AddTab(QStringLiteral("rbntAppearance"), QStringLiteral("Appearance"));
    CreateAppearanceControls();
    TRibbonGroup* options =
        rbntAppearance->AddGroup(QStringLiteral("barProgramOptions"), QStringLiteral("Program Options"));
    dxbbMinProgHeader = NewBarItem(QStringLiteral("dxbbMinProgHeader"), QStringLiteral("Minimize Header"));
    dxbbHideProgTab = NewBarItem(QStringLiteral("dxbbHideProgTab"), QStringLiteral("Hide Tabs"));
    dxbbMinProgHeader->setCheckable(true);
    dxbbHideProgTab->setCheckable(true);
    options->AddButton(dxbbMinProgHeader, rbsSmall);
    options->AddButton(dxbbHideProgTab, rbsSmall);
    connect(dxbbMinProgHeader, &QAction::triggered, this, &TfrmMaster::ApplyProgHeaderOptions);
    connect(dxbbHideProgTab, &QAction::triggered, this, &TfrmMaster::ApplyProgHeaderOptions);

    rbntDebug = FRibbon->AddTab(QStringLiteral("rbntDebug"), QStringLiteral("Debug"));
    rbtntDebugConn = FRibbon->AddTab(QStringLiteral("rbtntDebugConn"), QStringLiteral("Debug Connections"));
    CreateClientCommands();
}

void TfrmMaster::CreateBackstage()
{
    FFileMenu = new TBackstageView(this);
    FFileMenu->setObjectName(QStringLiteral("rbnbsgvwFileMenu"));
    CreateBackstagePages();
    dxblbExit = NewBarItem(QStringLiteral("dxblbExit"), QStringLiteral("Exit"), QStringLiteral("Exit the program"));
    dxblbExit->setProperty("KeyTip", QStringLiteral("E"));
    FFileMenu->AddButton(dxblbExit);
    connect(dxblbExit, &QAction::triggered, this, &TfrmMaster::ExitClick);
    FRibbon->SetApplicationMenu(FFileMenu);
}

void TfrmMaster::CreateClientArea()
{
    FClientStack = new QStackedWidget(this);
    pnlMain = new QFrame(FClientStack);
    pnlMain->setObjectName(QStringLiteral("pnlMain"));
    pnlMain->setAutoFillBackground(true);
    pnlMain->setBackgroundRole(QPalette::Base);
    auto* panelLayout = new QVBoxLayout(pnlMain);
    panelLayout->setContentsMargins(8, 6, 8, 6);
    pbClientsName = CreateClientNameStrip(pnlMain);
    pbClientsName->SetNameProvider([this]() -> QString {
        if (!FLoggedIn || !DBConnected())
            return QString();
        try
        {
            return FMaster.ClientName();
        }
        catch (const Exception&)
        {
            return QString();
        }
    });
    panelLayout->addWidget(pbClientsName);
    panelLayout->addStretch(1);
    imgBack = new QLabel(pnlMain);
    imgBack->setObjectName(QStringLiteral("imgBack"));
    imgZLS = new QLabel(pnlMain);
    imgZLS->setObjectName(QStringLiteral("imgZLS"));
    imgZLS->setCursor(Qt::PointingHandCursor);

    FMDIArea = new TTabbedMDIArea(FClientStack);
    FMDIArea->setObjectName(QStringLiteral("dxTabbedMDIManager1"));
    connect(FMDIArea, &TTabbedMDIArea::ActiveChildChanged, this, &TfrmMaster::ActiveChildChanged);
    connect(FMDIArea, &TTabbedMDIArea::ChildCountChanged, this, [this](int) {
        UpdateBackgroundPanel(0);
        UpdateCloseButtons(0);
    });
    FClientStack->addWidget(pnlMain);
    FClientStack->addWidget(FMDIArea);
    FClientStack->setCurrentWidget(pnlMain);
}

void TfrmMaster::ConfigControls()
{
    TPELXBaseForm::ConfigControls();
    AssignImages();
}

void TfrmMaster::AssignImages()
{
    dxblbConfig->setIcon(CommandIcon(QStringLiteral("CONFIG"), QStyle::SP_FileDialogDetailedView));
    dxblbDBConnect->setIcon(CommandIcon(QStringLiteral("DB_CONNECT"), QStyle::SP_DriveNetIcon));
    dxblbCloseAll->setIcon(CommandIcon(QStringLiteral("CANCEL"), QStyle::SP_DialogCancelButton));
    dxblbCloseCurrent->setIcon(CommandIcon(QStringLiteral("WINDOW_CLOSE"), QStyle::SP_TitleBarCloseButton));
    dxblbExit->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCloseButton));
    AssignCommandIcons();
}

// ---- show and start-up ----------------------------------------------------------------

void TfrmMaster::DoShow()
{
    MasterTrace(QStringLiteral("DoShow"));
    const bool first = !FStartupRan;
    if (first)
        StartMsg(QStringLiteral("3. Starting DoShow."));
    TPELXBaseForm::DoShow();
    if (!first)
        return;
    FRibbon->SetApplicationMenu(nullptr);
    try
    {
        setWindowTitle(MainWindowCaption(ProgramCaption, pbClientsName->ClientName()));
        const TMainFormPostion& saved = GetINIFileConfig()->MainForm();
        const QRect wanted(saved.Left(), saved.Top(), saved.Width(), saved.Height());
        QScreen* screen = QGuiApplication::screenAt(wanted.center());
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        const TMainWindowPlacement placement =
            PlaceMainWindow(saved, screen ? screen->geometry() : QRect(0, 0, 1024, 768));
        setGeometry(placement.Bounds);
        if (placement.WindowState == wsMaximized)
            setWindowState(windowState() | Qt::WindowMaximized);
        StartMsg(QStringLiteral("4. Finished DoShow--posting for after show"));
    }
    catch (const Exception&)
    {
        FRibbon->SetApplicationMenu(FFileMenu);
    }
}

void TfrmMaster::AfterShow()
{
    if (FStartupRan)
        return;
    FStartupRan = true;
    try
    {
        RunStartup();
    }
    catch (const Exception& e)
    {
        // What the start-up could not handle (the agent declined to retry
        // opening the client): reported; the window stays with "Exit" and
        // "Config..." enabled.
        EndBusy();
        CloseSplash();
        TraceException(QStringLiteral("Start-up"), e);
        MasterShowError(QStringLiteral("The program could not finish starting"), e.Message());
        FRibbon->SetApplicationMenu(FFileMenu);
    }
    FStartupDone = true;
    // From here a request to end from outside closes in order, however long
    // it waits for the event loop.
    TExitSignals::SetServeLimit(0);
    // A fatal failure of the previous run left a note: it is reported now,
    // once the start-up has settled.
    if (!FFatalNoteTaken)
    {
        FFatalNoteTaken = true;
        const QString note = TakeFatalSignalNote();
        if (!note.isEmpty())
            QMetaObject::invokeMethod(
                this, [note] { ReportFatalSignalNote(note); }, Qt::QueuedConnection);
    }
    if (FQuietClosePending)
        QMetaObject::invokeMethod(this, &TfrmMaster::CloseWithoutQuestions, Qt::QueuedConnection);
}

void TfrmMaster::CloseWithoutQuestions()
{
    MasterTrace(QStringLiteral("CloseWithoutQuestions"));
    FQuietClose = true;
    FQuietClosePending = false;
    if (FClosed)
        return;
    // A dialog's own loop must return before the window can go: it is
    // dismissed (as Cancel), and the close comes back through the queue.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
    {
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        QMetaObject::invokeMethod(this, &TfrmMaster::CloseWithoutQuestions, Qt::QueuedConnection);
        return;
    }
    // The start-up sequence runs on (it may be connecting); it closes the
    // window when it is done.
    if (FStartupRan && !FStartupDone)
    {
        FQuietClosePending = true;
        return;
    }
    close();
}

void TfrmMaster::RunStartup()
{
    MasterTrace(QStringLiteral("AfterShow"));
    StartMsg(QStringLiteral("5. Starting AfterShow."));
    // A store file named on the command line replaces the embedded tax tables.
    TaxTableManager().ApplyTaxTableFileSwitch(GetCmdLineSwitchValue(QStringLiteral("/TaxTableFile")));
    // Likewise the plan library: the file "/PensionFile" names, else the
    // program's own.
    PensionManager().ApplyPensionFileSwitch(GetCmdLineSwitchValue(QStringLiteral("/PensionFile")));
    SkinChangedBroadcast();
    BeginBusy();
    FRibbon->SetApplicationMenu(nullptr);

    if (!ConnectAndLogin(false, -1))
    {
        EndBusy();
        RestartStatusBarTimer();
        if (TConfig* config = GetConfig())
            config->SetSaveOnExit(true);
        FRibbon->SetApplicationMenu(FFileMenu);
        return;
    }

    SetSplashStatus(QStringLiteral("Configuring Toolbar"));
    CreateProgramList(false);
    DefineStatusBar();
    CloseSplashScreen();
    CreateQuickToolMenu();

    if (TSystemSetup* system = SystemSettings())
    {
        dxbbMinProgHeader->setChecked(system->MinProgHeaders());
        dxbbHideProgTab->setChecked(system->HideProgTabs());
    }
    ApplyProgHeaderOptions();

    EndBusy();
    RestartStatusBarTimer();
    if (TConfig* config = GetConfig())
        config->SetSaveOnExit(true);
    FRibbon->SetApplicationMenu(FFileMenu);

    UpdateBackgroundPanel(0);
    RestartBackImageTimer();
    TdmMaster* dm = &FMaster;
    dm->OnPensionPlanListChanged = [this](TdmMaster*) { PensionPlanListChanged(); };
    dm->OnShowSetup = [this](TdmMaster*, const QString& aSetupName, const QString& aInitDetails) {
        EditSystemSetup(aSetupName, aInitDetails);
    };
    dm->OnEditCustomRetirePlan = [this](TdmMaster*, int aPlanID) { EditCustomRetirePlan(aPlanID); };
    dm->OnGetDisclaimerPageFieldValue = [](TdmMaster*, const QString&) -> QVariant {
        return QStringLiteral("unassigned");
    };

    LayoutStatusBar();
    SetStatusText(QStringLiteral("   Welcome to ") + ProgramCaption);
    UpdateCaption();
    StartMsg(QStringLiteral("6. After AfterShow"));
    UpdateCloseButtons(0);
    FDEStyles->UpdateBackgroundImage();
    LoadQuickAccessToolbar();
    // The ribbon carries its display options itself (auto-hide, tab groups).
    if (DetailsSwitchOn())
    {
        StartMsg(QStringLiteral("6. After AfterShow A.1: Ribbon: %1").arg(QStringLiteral("Yes")));
        StartMsg(QStringLiteral("6. After AfterShow A.2: Ribbon.FormCaptionHelper: %1").arg(QStringLiteral("Yes")));
        StartMsg(QStringLiteral("6. After AfterShow A.2: Ribbon.FormCaptionHelper.DisplayOptionsMenu: %1")
                     .arg(QStringLiteral("Yes")));
    }
    ReadRibbonDisplayOptions();
    tmrCheckDBVersion->start();
    FAnimateBackImage = true;
    RestartBackImageTimer();
    ReportUnusableSupportDatabases();
}

void TfrmMaster::ReportUnusableSupportDatabases()
{
    // Once, after the first login: a missing or damaged support database is
    // told now rather than when the agent prints. The program goes on.
    const std::vector<TSupportDatabaseProblem> problems = CheckSupportDatabases();
    if (problems.empty())
        return;
    QStringList names;
    for (const TSupportDatabaseProblem& p : problems)
        names << p.FileName + QStringLiteral(": ") + p.Problem;
    MasterTrace(QStringLiteral("Support databases unavailable: ") + names.join(QStringLiteral("; ")));
    if (FQuietClose)
        return;
    MasterShowError(QString::fromLatin1(SupportDatabasesCaption), SupportDatabasesMessage(problems));
}

void TfrmMaster::UpdateCaption()
{
    if (!FStartupRan)
        return;
    const QString caption = MainWindowCaption(ProgramCaption, pbClientsName->ClientName());
    if (windowTitle() != caption)
        setWindowTitle(caption);
}

void TfrmMaster::ApplicationIdle()
{
    UpdateCaption();
    const TDateTime now = Now();
    // Once per run, after the first login and ten seconds.
    const bool pending = FUpdateCheckPending;
    if (RunDeferredStartupChecks(FUpdateCheckPending, FStartupChecksDone, FClosing, now, FUpdateCheckTime) && pending &&
        FSetupUpdates && FSetupUpdates->CheckForUpdate())
        StartUpdateCheck(false);
    // Once per run, a minute after the window was made.
    if (BugReportCleanupDue(FOldBugReportsDeleted, FDeleteOldBugReports, now, FBugReportCleanupTime))
    {
        FOldBugReportsDeleted = true;
        TPELXExceptionsHandler::DeleteOldBugReports(now - GetINIFileConfig()->BugReportDays());
    }
}

void TfrmMaster::StartUpdateCheck(bool aForce)
{
    MasterTrace(QStringLiteral("StartUpdateCheck"));
    auto* updater = new TfrmPELXUpdater(this);
    updater->SetOnDisconnectData([this](QObject*) { DisconnectData(true); });
    updater->CheckForUpdates(aForce);
}

void TfrmMaster::madExceptHandlerException(TCrashReport& exceptIntf, bool& handled)
{
    MasterTrace(QStringLiteral("madExceptHandlerException"));
    if (gMainWindowDestroyed)
    {
        handled = true;
        return;
    }
    if (!TPELXExceptionsHandler::GetExceptHandled(exceptIntf.ExceptObject(), false))
    {
        TBugReportHeader header;
        header.ControlsVersion = QString::fromLatin1(qVersion());
        header.DBConnInfo = GetINIFileConfig()->ActiveConnSettings().Descrip();
        header.ClientName = FMaster.ClientName();
        header.ClientID = FMaster.ClientID();
        if (auto* agent = GetConfigAs<TAgentSetup>(QStringLiteral("Agents")))
        {
            header.RefNo = agent->RefNo();
            header.EMail = agent->EMail();
            header.Phone = agent->Phone();
            header.LastName = agent->LastName();
            header.FirstName = agent->FirstName();
        }
        AddBugReportHeaderLines(header, [&exceptIntf](const QString& aLabel, const std::optional<QString>& aValue) {
            if (aValue)
                exceptIntf.InsertHeaderLine(aLabel, *aValue);
            else
                exceptIntf.InsertHeaderLine(aLabel);
        });
    }
    const TINIFileConfig* machine = GetINIFileConfig();
    exceptIntf.SetPromptToSend(machine->BugReportAction() == braPrompt);
    TPELXExceptionsHandler::madHandleException(exceptIntf, machine->SaveBugReports(),
                                               machine->BugReportAction() == braAutomaticallySend, handled);
    if (TracingOn)
    {
        TTrace::Instance().SendValue(QStringLiteral("exceptIntf.bugReport"), exceptIntf.BugReport());
        TTrace::Instance().SendValue(QStringLiteral("exceptIntf.ExceptMessage"), exceptIntf.ExceptMessage());
    }
}

void TfrmMaster::BugReportActionHandler(int aAction, TCrashReport& exceptIntf, bool& handled)
{
    if (aAction != caSendBugReport)
        return;
    QPointer<TfrmMaster> self(this);
    TPELXExceptionsHandler::madSendBugReport(
        exceptIntf, [self](TSendBugReports*, const QString&, bool aSent, TDateTime, const QString& aErrorMsg) {
            if (self && !gMainWindowDestroyed)
                self->ReportSentHandler(aSent, aErrorMsg);
        });
    handled = true;
}

void TfrmMaster::ReportSentHandler(bool aSent, const QString& aErrorMsg)
{
    if (aSent)
        MasterShowInformation(QString::fromLatin1(BugReportTexts::SentCaption),
                              QString::fromLatin1(BugReportTexts::SentText));
    else
        ShowError(BugReportTexts::NotSentText(aErrorMsg), QString::fromLatin1(BugReportTexts::NotSentCaption));
}

void TfrmMaster::tmrCheckDBVersionTimer()
{
    tmrCheckDBVersion->stop();
    bool latest = true;
    if (DBConnected())
    {
        try
        {
            latest = FDBAccess->DatabaseODSFileType() == flft12;
        }
        catch (const Exception& e)
        {
            // A structure this program does not know is no file it can
            // update.
            MasterTrace(QStringLiteral("tmrCheckDBVersionTimer: ") + e.Message());
        }
    }
    switch (CheckDBVersion(FStartupChecksDone, DBConnected(), latest, GetINIFileConfig()->AllowDBUpdateToday()))
    {
    case TDBVersionCheck::Rearm: tmrCheckDBVersion->start(); break;
    case TDBVersionCheck::Offer: OfferDBFileUpdate(); break;
    case TDBVersionCheck::Done: break;
    }
}

void TfrmMaster::OfferDBFileUpdate()
{
    // The program's engine opens files of the latest structure only, so an
    // older file is updated outside it, as on a database server.
    MasterShowMessage(RemoteDBUpdateMessage(*FDBAccess, dbctDBServer));
}

void TfrmMaster::ReadRibbonDisplayOptions()
{
    TConfig* config = GetConfig();
    if (!config || !config->INIFile())
        return;
    const TMemIniFile& ini = *config->INIFile();
    const int mode =
        ini.ReadInteger(QStringLiteral("RibbonBar"), QStringLiteral("AutoHideMode"), FRibbon->AutoHideMode());
    FRibbon->SetAutoHideMode(mode == rahmAutoHide ? rahmAutoHide : rahmNone);
    FRibbon->SetShowTabGroups(
        ini.ReadBool(QStringLiteral("RibbonBar"), QStringLiteral("ShowTabGroups"), FRibbon->ShowTabGroups()));
}

void TfrmMaster::WriteRibbonDisplayOptions()
{
    TConfig* config = GetConfig();
    if (!config || !config->INIFile())
        return;
    TMemIniFile& ini = *config->INIFile();
    ini.WriteInteger(QStringLiteral("RibbonBar"), QStringLiteral("AutoHideMode"), FRibbon->AutoHideMode());
    ini.WriteBool(QStringLiteral("RibbonBar"), QStringLiteral("ShowTabGroups"), FRibbon->ShowTabGroups());
}

// ---- connection -------------------------------------------------------------------------

bool TfrmMaster::ConnectAndLogin(bool aLoadClient, int aClientID)
{
    const bool result = ::ConnectAndLogin(*this, aLoadClient, aClientID);
    if (result)
        FUpdateCheckPending = !FStartupChecksDone;
    pbClientsName->update();
    return result;
}

void TfrmMaster::ResetConnection()
{
    MasterTrace(QStringLiteral("ResetConnection"));
    CloseChildren();
    DisconnectData(true);
    try
    {
        ConnectAndLogin(true, -1);
    }
    catch (const Exception& e)
    {
        EndBusy();
        TraceException(QStringLiteral("ResetConnection"), e);
        MasterShowError(QStringLiteral("Unable to connect to the client database"), e.Message());
    }
    EnableProgramActionsByConnection();
    ApplyUISettings();
}

void TfrmMaster::EditDBConnection()
{
    if (TfrmDBConnEditor::Execute(this))
        ResetConnection();
}

QString TfrmMaster::GetDBConnInfo()
{
    MasterTrace(QStringLiteral("GetDBConnInfo"));
    try
    {
        QString result = QStringLiteral("Connection: ") + FDBAccess->Info().join(QStringLiteral("\r\n"));
        if (DebugSwitchOn())
            result += QStringLiteral("\r\n") + GetDiagnostic()->Lines().join(QStringLiteral("\r\n"));
        return result;
    }
    catch (const Exception& e)
    {
        CloseSplash();
        TraceException(QStringLiteral("GetDBConnInfo"), e);
        return QStringLiteral("Unavailable (%1)").arg(e.Message());
    }
}

void TfrmMaster::ConnectToDataStore()
{
    MasterTrace(QStringLiteral("ConnectToDataStore"));
    GetINIFileConfig()->ConfigClientDBConn(*FDBAccess);
    FDBAccess->UpdateDB(CmdLineParamExists(QStringLiteral("/UpdateDB")), [this](const QString& aText) {
        SetSplashStatus(QStringLiteral("Updating Database: ") + aText);
    });
    if (FDBAccess->ErrorCode() == DBError::None)
        FDBAccess->Connect();
    if (FDBAccess->Connected() && FMaster.CheckDBEncrypted())
        throw EEncryptedDatabase(QStringLiteral("Database is encrypted, unable to process encrypted database.") +
                                 QLatin1Char('\r') + QStringLiteral("Contact Fenwold, Inc. for help."));
}

bool TfrmMaster::DBConnected() const
{
    return FDBAccess && FDBAccess->Connected();
}

int TfrmMaster::DBErrorCode() const
{
    return FDBAccess->ErrorCode();
}

QString TfrmMaster::DBError() const
{
    return FDBAccess->Error();
}

QString TfrmMaster::DBDatabasePath() const
{
    return FDBAccess->DatabasePath();
}

bool TfrmMaster::ShowLoginDialog(QString& aUserName, QString& aPassword)
{
    // Closing without questions: as Cancel.
    if (FQuietClose)
        return false;
    CloseSplash();
    if (TfrmPELXLoginDlg::Execute(this, aUserName, aPassword))
        return true;
    // The program ends once the current sequence has returned.
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
    return false;
}

QString TfrmMaster::DBAccessProblem()
{
    GetINIFileConfig()->ConfigClientDBConn(*FDBAccess);
    if (FDBAccess->IBConn().IsRemote())
        return QString();
    const QString path = FDBAccess->DatabasePath();
    return ClientDatabaseAccessProblem(path, FileAccess(path), ProcessUserName());
}

void TfrmMaster::ShowError(const QString& aText, const QString& aCaption)
{
    MasterTrace(QStringLiteral("ShowError: ") + aCaption + QStringLiteral(": ") + aText);
    // Closing without questions: nobody is there to read it.
    if (FQuietClose)
        return;
    CloseSplash();
    MasterShowError(aCaption, aText);
}

void TfrmMaster::Halt(int aExitCode)
{
    MasterTrace(QStringLiteral("Halt %1").arg(aExitCode));
    CloseSplash();
    if (OnExitProgram)
        OnExitProgram(aExitCode);
}

void TfrmMaster::UpdateMenuControls(bool aEnabled, bool aKeepCore)
{
    const QList<QAction*> actions = findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    for (auto it = actions.crbegin(); it != actions.crend(); ++it)
        (*it)->setEnabled(aEnabled);
    pbClientsName->setEnabled(aEnabled);
    pbClientsName->update();
    if (aKeepCore && !aEnabled)
        for (const QPointer<QAction>& item : FAlwaysEnabledItems)
            if (item)
                item->setEnabled(true);
    // "Close All" and "Close Current" have something to close only while a
    // program window is open.
    if (aEnabled && FMDIArea)
        UpdateCloseButtons(0);
}

void TfrmMaster::SetSplashStatus(const QString& aText)
{
    if (TfrmSplashScreen* splash = SplashScreen())
        splash->SetStatus(aText);
}

void TfrmMaster::CloseSplash()
{
    if (TfrmSplashScreen* splash = SplashScreen())
        splash->hide();
}

void TfrmMaster::CloseSplashScreen()
{
    MasterTrace(QStringLiteral("CloseSplashScreen"));
    if (TfrmSplashScreen* splash = SplashScreen())
    {
        // The calculator commands come on when the splash has gone.
        connect(splash, &QObject::destroyed, this, &TfrmMaster::EnableProgramActionsByConnection, Qt::UniqueConnection);
        splash->AlphaBlendClose();
    }
    else
        EnableProgramActionsByConnection();
}

void TfrmMaster::CloseChildren()
{
    CloseChildrenExcept(nullptr);
}

void TfrmMaster::CloseChildrenExcept(QWidget* aKept)
{
    if (!FMDIArea)
        return;
    QList<QWidget*> children = FMDIArea->Children();
    children.removeAll(aKept);
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("MDIChildCount"), static_cast<long long>(children.size()));
    // A window that fails to close takes the splash screen down with it, so
    // that the failure's message is not hidden behind it.
    auto closeSplash = qScopeGuard([this] { CloseSplash(); });
    for (auto it = children.crbegin(); it != children.crend(); ++it)
    {
        MasterTrace(QStringLiteral("Closing ") + (*it)->objectName());
        delete *it;
        MasterTrace(QStringLiteral("Child Closed"));
    }
    closeSplash.dismiss();
    MasterTrace(QStringLiteral("Children Closed"));
}

bool TfrmMaster::PersistLogin() const
{
    return GetINIFileConfig()->PersistLogin();
}

QString TfrmMaster::PersistedAgentName() const
{
    return GetINIFileConfig()->AgentName();
}

QString TfrmMaster::PersistedAgentPassword() const
{
    return GetINIFileConfig()->AgentPassword();
}

bool TfrmMaster::LoginAgent(const QString& aUserName, const QString& aPassword)
{
    TdmMaster* dm = &FMaster;
    // Shift and Ctrl held while the settings load offer to start afresh.
    dm->OnQueryLoseConfigData = [this] { return QueryLoseConfigData(this); };
    const bool result = dm->LoginAgent(false, false, aUserName, aPassword);
    FLoggedIn = result;
    if (result)
        FAgentHasLoggedIn = true;
    return result;
}

void TfrmMaster::LoadStartClient()
{
    TSystemSetup* system = SystemSettings();
    FMaster.LoadFile(system ? system->FileNumber() : 0);
}

bool TfrmMaster::AskRetryLoading(const QString& aExceptionMessage)
{
    return MasterAskYesNoWarning(QString::fromLatin1(ConnectionTexts::RetryLoadingCaption),
                                 ConnectionTexts::RetryLoadingQuestion(aExceptionMessage));
}

void TfrmMaster::BeginBusy()
{
    ++FBusyDepth;
    MasterBeginBusy();
}

void TfrmMaster::EndBusy()
{
    if (FBusyDepth <= 0)
        return;
    --FBusyDepth;
    MasterEndBusy();
}

int TfrmMaster::StartClientID() const
{
    TSystemSetup* system = SystemSettings();
    return system ? system->FileNumber() : 0;
}

void TfrmMaster::LoadClientFile(int aClientID)
{
    MasterTrace(QStringLiteral("LoadClientFile"));
    if (FMRUClients)
        FMRUClients->AddMRUID(aClientID);
    FMaster.LoadFile(aClientID);
    // The windows stay open whatever they answer.
    for (TCalculateForm* calc : GetCalculatorList(false))
    {
        bool loaded = true;
        calc->LoadClient(loaded);
    }
    pbClientsName->update();
}

// ---- closing -----------------------------------------------------------------------------

bool TfrmMaster::AnyDataChanged(bool aActiveOnly)
{
    for (TCalculateForm* calc : GetCalculatorList(aActiveOnly))
        if (calc->DataChanged())
            return true;
    return FLoggedIn && DBConnected() && FMaster.EditingData();
}

TSaveChangesResult TfrmMaster::AskSaveChanges()
{
    // Closing without questions keeps the agent's work.
    if (FQuietClose)
        return scrYes;
    return MasterAskSaveChanges();
}

void TfrmMaster::SaveClientData(bool aActiveOnly)
{
    MasterTrace(QStringLiteral("SaveClientData"));
    const QList<TCalculateForm*> calcs = GetCalculatorList(aActiveOnly);
    for (TCalculateForm* calc : calcs)
        calc->BeforeSave();
    for (TCalculateForm* calc : calcs)
        calc->SaveClient();
    for (TCalculateForm* calc : calcs)
        calc->AfterSave();
    for (TCalculateForm* calc : calcs)
        calc->ClearDataChangeFlag();
    if (!aActiveOnly && FLoggedIn)
    {
        FMaster.SaveData();
        FMaster.PostClientSpouseDS();
    }
}

void TfrmMaster::CancelDataChanges(bool aActiveOnly)
{
    for (TCalculateForm* calc : GetCalculatorList(aActiveOnly))
        if (calc->DataChanged())
            calc->CancelDataChanges();
}

void TfrmMaster::SaveMainFormPosition()
{
    TINIFileConfig* machine = GetINIFileConfig();
    TMainFormPostion& position = machine->MainForm();
    const QRect bounds = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    position.SetLeft(bounds.left());
    position.SetTop(bounds.top());
    position.SetHeight(bounds.height());
    position.SetWidth(bounds.width());
    position.SetWindowState(isMaximized() ? wsMaximized : isMinimized() ? wsMinimized : wsNormal);
    machine->SaveSettings();
}

void TfrmMaster::HideBackstage()
{
    FFileMenu->HideView();
}

bool TfrmMaster::DatabaseIsLocal() const
{
    const TINIFileConfig* machine = GetINIFileConfig();
    return machine->ActiveConnection() == dbctLocal || machine->ConnSettings().DBRemote().DBServerIsLocal();
}

bool TfrmMaster::AutoBackup() const
{
    // A close without questions (a logout, kill) may be cut short at any
    // moment and has nobody to tell how the backup went: the backup waits
    // for the next close by the agent.
    if (FQuietClose)
        return false;
    TBackupRestoreSetup* setup = BackupSettings();
    return setup && setup->AutoBackup();
}

int TfrmMaster::BackUpFrequency() const
{
    TBackupRestoreSetup* setup = BackupSettings();
    return setup ? setup->BackUpFrequency() : 1;
}

QString TfrmMaster::AutoUpdateBackupDir() const
{
    TBackupRestoreSetup* setup = BackupSettings();
    return setup ? setup->AutoUpdateBackupDir() : QString();
}

TDateTime TfrmMaster::LastBackup() const
{
    return GetINIFileConfig()->LastBackup();
}

void TfrmMaster::SetLastBackup(TDateTime aValue)
{
    GetINIFileConfig()->SetLastBackup(aValue);
}

QStringList& TfrmMaster::BackupFiles()
{
    return GetINIFileConfig()->BackupFiles();
}

TDateTime TfrmMaster::Now() const
{
    return ::Now();
}

bool TfrmMaster::FolderExists(const QString& aFolder) const
{
    return !aFolder.isEmpty() && QDir(aFolder).exists();
}

void TfrmMaster::DisconnectData(bool aDisconnect)
{
    MasterTrace(QStringLiteral("DisconnectData"));
    if (!DBConnected())
        return;
    // The print window's choices go into the agent's settings saved below;
    // the next print makes the window again.
    FreePrintWindow();
    if (FLoggedIn)
    {
        WriteRibbonDisplayOptions();
        TdmMaster* dm = &FMaster;
        if (TSystemSetup* system = SystemSettings())
            system->SetFileNumber(dm->ClientID());
        SaveQuickAccessToolbar();
        dm->SaveConfig();
    }
    if (aDisconnect)
    {
        FDBAccess->Disconnect();
        FLoggedIn = false;
    }
    pbClientsName->update();
}

void TfrmMaster::RunAutoBackup(const QString& aFolder, QString& aErrorMsg, bool& aCancelled, QString& aFileName)
{
    RunAutomaticBackup(FDBAccess->DatabasePath(), aFolder, aErrorMsg, aCancelled, aFileName, this);
}

void TfrmMaster::ShowBackupError(const QString& aText)
{
    if (FQuietClose)
    {
        // Nobody is there to read it; the close goes on.
        MasterTrace(QStringLiteral("Backup error: ") + aText);
        return;
    }
    MasterShowError(QString::fromLatin1(CloseTexts::BackupErrorCaption), aText);
}

bool TfrmMaster::AskBackupFolderMissing(const QString& aCaption, const QString& aText)
{
    // Closing without questions: as OK, the program ends without a backup.
    if (FQuietClose)
    {
        MasterTrace(aCaption);
        return false;
    }
    return MasterAskOKCancelError(aCaption, aText);
}

void TfrmMaster::FreeChildren()
{
    // A child window whose form has gone already leaves with its form.
    for (QList<QWidget*> children = FMDIArea->Children(); !children.isEmpty(); children = FMDIArea->Children())
        delete children.first();
}

void TfrmMaster::StoreProgramOptions()
{
    if (TSystemSetup* system = SystemSettings())
    {
        system->SetMinProgHeaders(dxbbMinProgHeader->isChecked());
        system->SetHideProgTabs(dxbbHideProgTab->isChecked());
    }
}

void TfrmMaster::SaveMachineSettings()
{
    GetINIFileConfig()->SaveSettings();
}

void TfrmMaster::HideWindow()
{
    hide();
}

void TfrmMaster::closeEvent(QCloseEvent* aEvent)
{
    // Closed already (a second request queued behind the first).
    if (FClosed)
    {
        aEvent->accept();
        return;
    }
    if (!CloseQuery(*this))
    {
        aEvent->ignore();
        return;
    }
    MasterTrace(QStringLiteral("DoClose"));
    if (!DoClose(*this))
    {
        aEvent->ignore();
        return;
    }
    if (DebugSwitchOn())
        SaveDiagnosticFile(GetLocalAppDataMakerFolder());
    TPELXBaseForm::closeEvent(aEvent);
    aEvent->accept();
    FClosed = true;
    if (OnExitProgram)
        OnExitProgram(ProgramExitCode::Normal);
}

// ---- commands -----------------------------------------------------------------------------

void TfrmMaster::CloseAllClick()
{
    if (CheckForChangesToSave(*this, false) != scrCancel)
        CloseChildren();
}

void TfrmMaster::CloseCurrentClick()
{
    if (QWidget* child = FMDIArea->ActiveChild())
        child->close();
}

void TfrmMaster::ExitClick()
{
    if (TracingOn)
        TTrace::Instance().SendValue(QStringLiteral("MDI Count"), static_cast<long long>(FMDIArea->ChildCount()));
    close();
}

// ---- status bar, ribbon look, background --------------------------------------------

bool TfrmMaster::event(QEvent* aEvent)
{
    if (aEvent->type() == QEvent::StatusTip)
    {
        FStatusHint = static_cast<QStatusTipEvent*>(aEvent)->tip();
        SetStatusText(FStatusHint);
    }
    else if (aEvent->type() == QEvent::Leave || aEvent->type() == QEvent::WindowDeactivate)
        ClearStaleStatusHint();
    return TPELXBaseForm::event(aEvent);
}

void TfrmMaster::ClearStaleStatusHint()
{
    if (FStatusHint.isEmpty())
        return;
    if (StatusText() == FStatusHint)
    {
        // The control under the pointer, or the nearest around it with a
        // hint, still giving this one: it stays.
        for (QWidget* w = QApplication::widgetAt(QCursor::pos()); w; w = w->parentWidget())
            if (!w->statusTip().isEmpty())
            {
                if (w->statusTip() == FStatusHint && w->window() == this && w->isEnabled())
                    return;
                break;
            }
        SetStatusText(QString());
    }
    FStatusHint.clear();
}

void TfrmMaster::SetStatusText(const QString& aText)
{
    if (RibbonStatusBar->PanelText(0) == aText)
        return;
    RibbonStatusBar->SetPanelText(0, aText);
    RibbonStatusBar->repaint();
}

QString TfrmMaster::StatusText() const
{
    return RibbonStatusBar->PanelText(0);
}

void TfrmMaster::SkinChangedBroadcast()
{
    if (TSkinColorMgr* colors = GetSkinColorMgr())
        colors->UpdateColors();
    FDEStyles->SkinChanged();
    pbClientsName->update();
    for (TCalculateForm* calc : GetCalculatorList(false))
        calc->SkinChanged();
}

void TfrmMaster::ApplyProgHeaderOptions()
{
    for (TCalculateForm* calc : GetCalculatorList(false))
        calc->SetMinimizedHeader(dxbbMinProgHeader->isChecked());
    FMDIArea->SetTabsVisible(!dxbbHideProgTab->isChecked());
}

void TfrmMaster::UpdateCloseButtons(int aClosingCount)
{
    const bool enabled = FMDIArea->ChildCount() > aClosingCount;
    dxblbCloseAll->setEnabled(enabled);
    dxblbCloseCurrent->setEnabled(enabled);
}

void TfrmMaster::UpdateBackgroundPanel(int aClosingCount)
{
    FClientStack->setCurrentWidget(FMDIArea->ChildCount() <= aClosingCount ? static_cast<QWidget*>(pnlMain)
                                                                           : static_cast<QWidget*>(FMDIArea));
}
