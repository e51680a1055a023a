#pragma once
// TfrmMaster: the program's main window. A ribbon window over the tabbed
// area of the calculator windows, with the "File" backstage view, a status
// bar and the background panel with the client-name strip.
//
// Construction only builds the window. Once it is shown, its deferred
// AfterShow connects the client database (schema upgrade before every
// attempt, the login dialog after a failed one), logs the agent in, opens
// the client of the last session and enables the commands. Closing asks to
// save changed data, saves the window position, runs the automatic backup
// when due and saves the agent's settings before it disconnects. The
// decisions themselves are in MasterLogic.h; this class answers their
// questions.
//
// The calculators are launched from the ribbon (one command per registered
// calculator class) as tabbed child windows. The backstage view holds the
// client management, help, printing, archive, about and maintenance pages;
// the "Appearance" tab the skin, ribbon and status-bar choices.
#include "core/SharedConsts.h"
#include "shell/forms/PELXBaseForm.h"
#include "shell/main/MasterLogic.h"

#include <QPixmap>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QFrame;
class QToolButton;
class TfrmHelpGuide;
class TCalculateForm;
struct TCalculateFormClass;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class TPELXBaseLoadForm;
class QTimer;
class TBackstageTab;
class TBackstageView;
class QComboBox;
class TRibbonGallery;
class TframePELXSupport;
class TfrmAboutPELX;
class TframeOtherBackStageView;
class TfrmArchiveViewer;
class TfrmPELXPrint;
class TMasterPrintHost;
class TDBAccess;
class TdmDEStyles;
class TdmMaster;
class TMRUClientsSetup;
class TRibbon;
class TRibbonGroup;
class TRibbonTab;
class TRibbonStatusBar;
class TTabbedMDIArea;
class TClientNameStrip;
class TCrashHandlerComponent;
class TCrashReport;
class TSetupUpdates;

// Set as the very last step of the main window's destructor (cleared when a
// main window is made): the crash reporter's hook then treats every further
// exception as handled.
bool MainWindowDestroyed();

// What the debug command "Show Script Log..." opens: the script log lives
// above the main window's layer, so the program hands it in at start-up.
// Without one the command does nothing.
void SetShowScriptLogCommand(std::function<void()> aShow);

class TfrmMaster : public TPELXBaseForm, public IMasterConnectionHost, public IMasterShutdownHost
{
    Q_OBJECT
public:
    // Design size of the client area.
    static constexpr int DesignClientWidth = 1139;
    static constexpr int DesignClientHeight = 738;

    // aMaster, the main data module on the client database, is the
    // program start-up's and outlives the window.
    explicit TfrmMaster(TdmMaster& aMaster, QWidget* AOwner = nullptr);
    ~TfrmMaster() override;

    // The start-up sequence, once, after the first show.
    void AfterShow() override;
    using TPELXBaseForm::ConfigControls;
    void ConfigControls() override;

    // What ends the program with an exit code: by default the application's
    // event loop ends with it. Tests replace it.
    std::function<void(int aExitCode)> OnExitProgram;

    TDBAccess& DBAccess() const { return *FDBAccess; }
    TdmMaster& Master() const { return FMaster; }
    TRibbon* Ribbon() const { return FRibbon; }
    TBackstageView* FileMenu() const { return FFileMenu; }
    TTabbedMDIArea* MDIArea() const { return FMDIArea; }
    // The agent has logged in on the current connection.
    bool LoggedIn() const { return FLoggedIn; }
    bool StartupDone() const { return FStartupDone; }
    bool UpdateCheckPending() const { return FUpdateCheckPending; }
    bool StartupChecksDone() const { return FStartupChecksDone; }
    // The idle processing (the deferred start-up checks).
    void ApplicationIdle();
    // The close that a request to end from outside asks for (SIGTERM,
    // SIGINT, SIGHUP): as "Exit", without questions. Changed client data is
    // saved, the agent's settings are saved and the database is
    // disconnected; the program then ends with code 0. The automatic backup
    // is left for the next close by the agent (it would ask and report, and
    // a logout may cut it short). A dialog open at that
    // moment (a question, the login dialog) is dismissed first, and the
    // start-up sequence is let finish; the close follows once they have
    // returned.
    void CloseWithoutQuestions();
    // Closing without questions was asked for.
    bool QuietClose() const { return FQuietClose; }

    // ---- crash reports and program update ------------------------------------------
    // The crash reporter's handler component ("MadExceptHandler"), made with
    // the window.
    TCrashHandlerComponent* MadExceptHandler() const { return FMadExceptHandler; }
    // Its exception event: unless the exception is an expected one, the
    // agent, client and connection lines go in front of the report; the
    // dialog offers the upload when the bug-report action is "prompt"; then
    // the exception handler decides, stores and sends.
    void madExceptHandlerException(TCrashReport& exceptIntf, bool& handled);
    // Its action event: "upload bug report" stores and uploads the report,
    // ReportSentHandler tells the result; other buttons are the reporter's.
    void BugReportActionHandler(int aAction, TCrashReport& exceptIntf, bool& handled);
    void ReportSentHandler(bool aSent, const QString& aErrorMsg);
    // The update window: checks (aForce: the agent asked) and offers a new
    // version; it disconnects the data before an installer starts.
    void StartUpdateCheck(bool aForce);
    bool OldBugReportsDeleted() const { return FOldBugReportsDeleted; }
    TDateTime BugReportCleanupTime() const { return FBugReportCleanupTime; }
    // The database-file check: offers the update of an old on-disk
    // structure once, after the start-up checks, unless postponed today.
    void tmrCheckDBVersionTimer();

    // ---- connection (the main window's side of the sequence) ------------------
    bool ConnectAndLogin(bool aLoadClient, int aClientID);
    // Closes the calculators, disconnects and connects again; then the
    // appearance settings are applied again.
    void ResetConnection();
    // The connection editor; OK reconnects.
    void EditDBConnection();
    // The employer file editor on aEmployerID (0: the last file edited).
    void EditEmployerFile(int aEmployerID);
    // The custom plan editor on aPlanID (below 0: the active calculator's
    // plan, -1 without calculators); afterwards, when a plan changed, the
    // plan list is rebuilt and every calculator told.
    void EditCustomRetirePlan(int aPlanID);
    // "Connection: " and the lines describing the open database; when that
    // fails, "Unavailable (class: message)".
    QString GetDBConnInfo();

    // ---- IMasterConnectionHost ----------------------------------------------------
    void ConnectToDataStore() override;
    bool DBConnected() const override;
    int DBErrorCode() const override;
    QString DBError() const override;
    QString DBDatabasePath() const override;
    bool Closing() const override { return FClosing; }
    bool ShowLoginDialog(QString& aUserName, QString& aPassword) override;
    void ShowError(const QString& aText, const QString& aCaption) override;
    void Halt(int aExitCode) override;
    void UpdateMenuControls(bool aEnabled, bool aKeepCore) override;
    void SetSplashStatus(const QString& aText) override;
    void CloseSplash() override;
    void CloseChildren() override;
    // Every calculator window but aKept (null: all), last to first.
    void CloseChildrenExcept(QWidget* aKept);
    bool PersistLogin() const override;
    QString PersistedAgentName() const override;
    QString PersistedAgentPassword() const override;
    bool LoginAgent(const QString& aUserName, const QString& aPassword) override;
    void LoadStartClient() override;
    bool AskRetryLoading(const QString& aExceptionMessage) override;
    void BeginBusy() override;
    void EndBusy() override;
    int StartClientID() const override;
    void LoadClientFile(int aClientID) override;
    QString DBAccessProblem() override;

    // ---- IMasterShutdownHost -------------------------------------------------------
    // The print window is generating a report (the close is refused).
    bool GeneratingReport() const override;
    void SetClosing(bool aValue) override { FClosing = aValue; }
    bool AnyDataChanged(bool aActiveOnly) override;
    TSaveChangesResult AskSaveChanges() override;
    void SaveClientData(bool aActiveOnly) override;
    void CancelDataChanges(bool aActiveOnly) override;
    void SaveMainFormPosition() override;
    void HideBackstage() override;
    bool AgentHasLoggedIn() const override { return FAgentHasLoggedIn; }
    bool DatabaseIsLocal() const override;
    bool AutoBackup() const override;
    int BackUpFrequency() const override;
    QString AutoUpdateBackupDir() const override;
    TDateTime LastBackup() const override;
    void SetLastBackup(TDateTime aValue) override;
    QStringList& BackupFiles() override;
    TDateTime Now() const override;
    bool FolderExists(const QString& aFolder) const override;
    // Saves the agent's data (ribbon options, the current client as the
    // next start's client, the agent's settings) and, with aDisconnect,
    // disconnects. Nothing when not connected; nothing is saved for an
    // agent who has not logged in.
    void DisconnectData(bool aDisconnect) override;
    void RunAutoBackup(const QString& aFolder, QString& aErrorMsg, bool& aCancelled, QString& aFileName) override;
    void ShowBackupError(const QString& aText) override;
    bool AskBackupFolderMissing(const QString& aCaption, const QString& aText) override;
    void FreeChildren() override;
    void StoreProgramOptions() override;
    void SaveMachineSettings() override;
    void HideWindow() override;

    // ---- status bar, background, ribbon ----------------------------------------------
    // Panel 0's text (the hint or the welcome), only when it changed.
    void SetStatusText(const QString& aText);
    QString StatusText() const;
    // A command's hint in panel 0 goes once the pointer is no longer over
    // that command (a click that opened a window, a menu that closed);
    // the status-bar timer asks.
    void ClearStaleStatusHint();
    // The title: the active client's name and the program's (once the
    // window has been shown; the idle pass keeps it current).
    void UpdateCaption();
    void UpdateStatusBar();
    void RestartStatusBarTimer();
    void DefineStatusBar();
    void LayoutStatusBar();
    void UpdateDateTimePanel();
    // A panel's text (unless it has it already, in any case), the panel as
    // wide as the text plus 15.
    void SetPanelText(int aPanel, const QString& aText, bool aRelayout);
    // The ribbon's look from the appearance settings, and the skin.
    void ApplyUISettings();
    void SkinChangedBroadcast();
    // "Minimize Header" and "Hide Tabs" applied to the calculator area.
    void ApplyProgHeaderOptions();
    // "Close Current" and "Close All" enabled when more than aClosingCount
    // calculator windows are open.
    void UpdateCloseButtons(int aClosingCount);
    // The background panel shows while at most aClosingCount are open.
    void UpdateBackgroundPanel(int aClosingCount);
    // Starts the splash's fade-out (when there is a splash).
    void CloseSplashScreen();

    // ---- calculators -----------------------------------------------------------------------
    // Rebuilds the calculator commands and buttons from the registry in the
    // order of the ribbon settings; the commands are enabled with aEnable
    // when the database is connected.
    void CreateProgramList(bool aEnable);
    // Re-applies the display sizes of the calculator buttons.
    void UpdateProgramViewLevels();
    // Hides the "Quick Tools" tab.
    void CreateQuickToolMenu();
    // A calculator command: ignored while a calculator opens; otherwise the
    // commands are disabled and UMOpenProgram runs from the message loop.
    void OpenProgram(const TCalculateFormClass* aClass);
    // Opens the calculator of aClass, or brings the open one to the front;
    // other windows call it queued (PostOpenProgram).
    void UMOpenProgram(const TCalculateFormClass* aClass);
    void PostOpenProgram(const TCalculateFormClass* aClass);
    // Logs a calculator use (type, client id or 0).
    void UMLogProgramUse(int aCalcType, int aClientID);
    bool OpeningProgram() const { return FOpeningProgram; }
    void EnableProgramActions(bool aEnabled);
    void EnableProgramActionsByConnection();
    void SetCalculatorActionsEnabled(bool aEnabled);
    // The open calculators in child order, or only the active one.
    QList<TCalculateForm*> GetCalculatorList(bool aActiveOnly) const;
    TCalculateForm* ActiveCalculator() const;
    const QList<QAction*>& CalculatorActions() const { return FCalculatorActions; }
    QList<QToolButton*> ProgramButtons() const;
    // Broadcasts to every open calculator.
    void EmployerFileChanged(int aEmployerID);
    void PensionPlanListChanged();
    void SetupDataChangedBroadcast(TSetupChangedDataSet aDataChanged);

    // ---- configuration ---------------------------------------------------------------------
    // The configuration editor, first on aPage (a page path) with aDetails;
    // without a page on the active calculator's setup page, else on the
    // page shown last. OK applies the changes to the program list, the plan
    // list and every open calculator.
    void EditSystemSetup(const QString& aPage, const QString& aDetails);
    void ApplySetupChanges(TSetupChangedDataSet aChanged);
    QString LastSetupPage() const { return FLastSetupPage; }

    // ---- client commands, recent clients, the name strip, the debug tabs ----------------------
    // (MasterClients.cpp, MasterDebug.cpp)
    // The questions before data would be lost are CheckForChangesToSave
    // (MasterLogic.h) on this window.

    // Saves the calculators' and the client's changes; with aShowMsg "Client
    // data saved." follows (Ctrl+S, "Save Changes").
    void SaveData(bool aShowMsg);
    // A new client (Ctrl+N, "New...") after the save question, or the
    // current one modified ("Modify...") without it; the calculators close
    // first. A new client goes first among the recent clients.
    void NewEditClient(bool aModify);
    // NewEditClient (true) from the message loop (a calculator's client
    // header asks for it).
    void RenameClientClicked();
    // A client-selection dialog made by aCreate (owner the main window):
    // after the save question the calculators close; OK loads the chosen
    // client.
    using TClientDialogFactory = std::function<TPELXBaseLoadForm*(QWidget* aOwner)>;
    void LoadClient(const TClientDialogFactory& aCreate);
    // "Load Client File" (Ctrl+L, "Load...").
    void LoadClient();
    // "Delete Client File(s)" after the save question; OK deletes the chosen
    // clients or groups.
    void DeleteClient();
    // "Client Quick Note" on the current client.
    void AddQuickNote();
    // The agents editor ("Agents..." on the "Setup" tab).
    void EditAgents();
    // Fills the "Client Management" page: the active client, the recent
    // clients and "Save Changes".
    void RefreshClientPage();
    // A recent client chosen on the page: after the save question the
    // calculators close, the backstage view closes and the client loads.
    void RecentClientClicked(int aClientID);
    // The client-name strip and the fade of its client id.
    TClientNameStrip* ClientNameStrip() const { return pbClientsName; }
    double ClientIDFade() const { return FClientIDFade; }
    bool ClientIDFadeRunning() const;
    void ClientIDFadeTimer();
    void ClientNameStripMouseEnter();
    void ClientNameStripMouseLeave();
    // The hidden debug tabs, both at once.
    void ShowDebugTabs(bool aVisible);
    bool DebugTabsVisible() const;
    // A mouse press on the ribbon or on the strip: a left click with exactly
    // Shift and Ctrl held shows or hides the debug tabs.
    void RibbonMouseDown(Qt::MouseButton aButton, Qt::KeyboardModifiers aModifiers);
    // The window normal, then aWidth x aHeight at its place.
    void SetScreenSize(int aWidth, int aHeight);
    // The debug tab's size field, read when it is left.
    void ScreenSizeFieldLeft();
    // "Auto-Backup" of the debug tab: the backup forced now, then the
    // connection as it was before (the same client).
    void DebugAutoBackup();
    // "Debug Connections": the channel's controls.
    void UpdateServerControls();
    void ApplyServerSettings();
    void ServerURLEntered();
    void DeleteCurrentURLClick();

    // ---- backstage pages, appearance, toolbar, background -----------------------------------
    // (MasterBackstage.cpp, MasterAppearance.cpp)
    // "File": the backstage view opens on "Client Management"; only a print
    // request opens it on "Print".
    void RibbonApplicationMenuClick();
    // "Print" is enabled exactly when the active calculator can print.
    void UpdatePrintTab();
    bool ActiveCalcCanPrint() const;
    // WM_USER + 13: the view is hidden from the message loop.
    void PostCloseBackstage();
    void UMCloseBackstage();
    // A backstage page by its component name (rbsvtsClient ...).
    TBackstageTab* BackstagePage(const QString& aName) const;
    bool PrintRequested() const { return FPrintRequested; }
    // The window's help context, by the active ribbon tab.
    int HelpContext() const { return FHelpContext; }
    void UpdateHelpContext();
    // Help: the help file is the program's folder with "KTWHelp.CHM"; the
    // ribbon's help button and F1 work only while that file is there (no
    // help content comes with the program).
    const QString& HelpFile() const { return FHelpFile; }
    void SetHelpFile(const QString& aFile);
    bool HelpInstalled() const;
    // The help context of the active control: its own or its nearest
    // window's ("HelpContext" property), the main window's for a control of
    // the main window or of the MDI client area; 0 (the contents) when no
    // control of the window is active.
    int ActiveControlHelpContext();
    // The help button and F1: the active control's topic; without the help
    // file the adviser's guide of the active calculator (the program's page
    // when none is active). False when the viewer could not open the topic.
    bool ShowHelp();
    // "Contents" of "Help & Support": the help file's, else the guides'.
    void ShowHelpContents();
    // The guides' window (one, made when first wanted) at aPage.
    void ShowHelpGuide(const QString& aPage);
    TfrmHelpGuide* HelpGuide() const;
    // What opens the help file at a topic (0: the contents); the desktop's
    // viewer for the file unless replaced.
    using THelpViewer = std::function<bool(const QString& aFile, int aContext)>;
    static void SetHelpViewer(THelpViewer aViewer);
    // The controls of the active ribbon tab from the settings.
    void RefreshRibbonTabControls();
    // The quick-access toolbar in the agent's settings ("QuickAccessToolbar").
    void SaveQuickAccessToolbar();
    void LoadQuickAccessToolbar();
    // The backdrop and the logo: loaded, sized to the window's scale, and
    // put in their places (gliding there once the start-up is done).
    void ConfigBackImage();
    void SizeBackImage();
    void LayoutBackImages();
    bool GlideImage(QLabel* aImage, int aTargetTop, int aTargetLeft);
    void RestartBackImageTimer();
    bool BackImageTimerActive() const;
    // One tick of the glide timer.
    void tmrUpdateBackImgTimer();
    // The logo's click: the maker's web site in the default browser.
    void OpenWebSite();
    // The web site: the installation's value "WebSiteURL", beside
    // "ServerURL"; empty when none is named.
    static QString WebSiteURL();
    // Every command its picture, by its component name (data/icons).
    void AssignCommandIcons();
    // The pictures are drawn for the new scale and glide to their places.
    void DoAfterMonitorDpiChanged(int aOldDPI, int aNewDPI) override;

signals:
    // "Client Management" is to be filled afresh (the client commands'
    // RefreshClientPage).
    void ClientPageRefreshRequested();

public:
    // ---- ribbon merging ----------------------------------------------------------------------
    // aAddItems: the child window's own ribbon tabs (those visible with a
    // visible group) join the main ribbon under a context in the
    // calculator's colour and caption, the first becoming active; the
    // child's ribbon hides. Otherwise the merged tabs and context go, their
    // groups back to the child, and "Home" becomes active when a merged tab
    // was. Nothing for a child without a ribbon.
    void BarManagerMerge(QWidget* aChild, bool aAddItems);
    QWidget* MergedChild() const { return FMergedChild.data(); }

protected:
    void DoShow() override;
    bool event(QEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;
    void resizeEvent(QResizeEvent* aEvent) override;

private:
    void CreateRibbon();
    void CreateBackstage();
    void CreateClientArea();
    QAction* NewBarItem(const QString& aName, const QString& aCaption, const QString& aHint = QString());
    void RunStartup();
    // The support databases checked after the first login; one message
    // names those that cannot be used.
    void ReportUnusableSupportDatabases();
    void ReadRibbonDisplayOptions();
    void WriteRibbonDisplayOptions();
    void CloseAllClick();
    void CloseCurrentClick();
    void ExitClick();
    // "Config...": the configuration editor; before the agent is logged in
    // the connection editor.
    void ConfigClick();
    // The caption button of "Client Programs".
    void ConfigureProgramOrderClick();
    // The active calculator's ribbon replaces the one merged before.
    void ActiveChildChanged(QWidget* aForm);
    // The program's pictures for the commands.
    void AssignImages();
    // The events of a new calculator to the main window's handlers.
    void WireCalculator(TCalculateForm* aForm);
    void ProgramDestroy(const TCalculateFormClass* aClass);
    void ClearProgramList();
    void OfferDBFileUpdate();

    // Components, by their names in the window.
    TRibbon* FRibbon = nullptr;            // Ribbon
    TBackstageView* FFileMenu = nullptr;   // rbnbsgvwFileMenu
    TRibbonTab* dxrtHome = nullptr;
    TRibbonTab* rbntSetup = nullptr;
    TRibbonTab* rbtbQuickTools = nullptr;
    TRibbonTab* rbntAppearance = nullptr;
    TRibbonTab* rbntDebug = nullptr;
    TRibbonTab* rbtntDebugConn = nullptr;
    QAction* dxblbCloseAll = nullptr;
    QAction* dxblbCloseCurrent = nullptr;
    QAction* dxblbConfig = nullptr;
    QAction* dxblbEmployerFile = nullptr;
    QAction* dxblbCustomRetirementPlan = nullptr;
    QAction* dxblbDBConnect = nullptr;
    QAction* dxbbMinProgHeader = nullptr;
    QAction* dxbbHideProgTab = nullptr;
    QAction* dxblbExit = nullptr;
    QStackedWidget* FClientStack = nullptr;
    QFrame* pnlMain = nullptr;
    QLabel* imgBack = nullptr;
    QLabel* imgZLS = nullptr;
    TClientNameStrip* pbClientsName = nullptr;
    TTabbedMDIArea* FMDIArea = nullptr;   // dxTabbedMDIManager1
    TRibbonStatusBar* RibbonStatusBar = nullptr;
    QTimer* tmrUpdateStatusBar = nullptr;
    QTimer* tmrCheckDBVersion = nullptr;
    QTimer* FIdleTimer = nullptr;
    TRibbonGroup* barClienPrograms = nullptr;
    TRibbonGroup* barGroupPrograms = nullptr;
    QAction* barClienProgramsCaptionButton = nullptr;
    // Owner of the calculator actions.
    QObject* alPrograms = nullptr;
    QList<QAction*> FCalculatorActions;
    QList<QPointer<QToolButton>> FProgramButtons;

    // Client commands and debug tabs: components and fields.
    // (MasterClients.cpp, MasterDebug.cpp)
    void CreateClientCommands();
    void CreateEmployerCommands(TRibbonGroup* aGroup);
    TClientNameStrip* CreateClientNameStrip(QWidget* aParent);
    void CreateClientPage();
    void ClientActionClick(QAction* aAction);
    void CreateDebugTabs();
    void DebugTabActivated(TRibbonTab* aTab);
    void UpdateDebugConnControls();
    void ApplyTraceHost();
    QAction* atSaveClient = nullptr;
    QAction* atNewClient = nullptr;
    QAction* atLoadClient = nullptr;
    QAction* dxbbAgents = nullptr;
    // "Client Management": the client commands, the active client, the
    // recent clients.
    QWidget* FClientPage = nullptr;
    QList<QAction*> FClientActions;   // bvgcClientActions
    QAction* FSaveChangesItem = nullptr;
    QToolButton* rbvgcActiveClient = nullptr;
    QLabel* lblRecentClients = nullptr;
    QWidget* sbRecentClients = nullptr;
    QWidget* rbvgcRecentClients = nullptr;
    QTimer* tmrClientIDFade = nullptr;
    double FClientIDFade = -1.0;
    bool FMouseOverClientName = false;
    // The debug tabs' items (kept out of the commands that follow the
    // login: support staff use them with or without a database).
    QObject* alDebug = nullptr;
    QLineEdit* edtScreenSize = nullptr;
    QLineEdit* edtCSHost = nullptr;
    QLabel* lblCSDirection = nullptr;
    QComboBox* cbxServerURL = nullptr;
    QLineEdit* edtTCPIPAddress = nullptr;
    QSpinBox* speTCPIPPort = nullptr;
    QWidget* FServerURLItem = nullptr;
    QWidget* FTCPIPAddressItem = nullptr;
    QWidget* FTCPIPPortItem = nullptr;
    QAction* dxbbInDebugMode = nullptr;
    QAction* dxbbSupportActive = nullptr;
    QAction* dxbbEraseSSNs = nullptr;
    QAction* dxbbFreeReportDialog = nullptr;
    QAction* dxbbSaveAllExceptions = nullptr;
    QAction* dxbbClearDBConfig = nullptr;
    QAction* dxbbDebugLogging = nullptr;
    QAction* dxbbTCPIPLogging = nullptr;
    QAction* dxbbUseTCPIP = nullptr;
    QAction* dxbbDeleteCurrentURL = nullptr;
    QToolButton* FDeleteCurrentURLButton = nullptr;
    int FUpdatingDebugControls = 0;

    // Backstage and appearance: components and fields.
    void CreateBackstagePages();
    void CreateAppearanceControls();
    void CreateStatusBarMenu();
    // The help button's screen tip and F1, with the installed help file.
    void ConfigHelp();
    void BackstagePopup();
    void BackstageCloseUp();
    void BackstageTabChanged(TBackstageTab* aTab);
    void PrintReports();
    void UpdateAboutTabSheet();
    void SkinGalleryClick(const QString& aSkinName);
    void PopulatePaletteMenu();
    void PaletteClick(const QString& aPalette);
    void RibbonStyleChanged(int aIndex);
    void ShowTabGroupsClick();
    void RibbonFormClick();
    void ShowQATClick();
    void ShowStatusBarClick();
    void StatusBarPopupClick();
    void RibbonTabChanged();
    // A bar item shown or hidden with every button that shows it.
    void SetBarItemVisible(QAction* aItem, bool aVisible);
    // The pages made on first use.
    void ShowSupportPage();
    void ShowOtherPage();
    // The report archive viewer on its page, made on first use; its list
    // is read again every time the page opens.
    void ShowArchives();
    // The manual backup and restore of the "Other" page; the connection is
    // made again in every case (the same client after a backup).
    void DBBackup();
    void DBRestore();
    // The client data import wizard over the open database (the calculators
    // closed first, their changes asked for); the client data read again after.
    void ImportFromFile();
    // With calculators open: aMsg asked (No: false), the client data saved
    // and the calculators closed; then the data disconnected.
    bool DisconnectDataAsking(const QString& aMsg);
    TframePELXSupport* FSupportFrame = nullptr;
    TfrmAboutPELX* FAboutForm = nullptr;
    TframeOtherBackStageView* FOtherBackStageView = nullptr;
    TfrmArchiveViewer* FArchiveViewer = nullptr;
    TBackstageTab* rbsvtsClient = nullptr;
    TBackstageTab* rbsvtsHelpSupport = nullptr;
    TBackstageTab* rbsvtsPrint = nullptr;
    TBackstageTab* rbsvtsReportArchives = nullptr;
    TBackstageTab* rbnvtsCaptureArchive = nullptr;
    TBackstageTab* rbsvtsAbout = nullptr;
    TBackstageTab* rbsvtsOther = nullptr;
    QAction* dxbbBatchPrint = nullptr;
    QAction* dxblbCheckForUpdate = nullptr;
    QToolButton* btnConfigClientMgmt = nullptr;
    QLabel* FAboutText = nullptr;
    TRibbonGroup* barSkins = nullptr;
    TRibbonGallery* skglrSkinGallery = nullptr;
    QAction* dxbliSkinPaletteChooser = nullptr;
    QComboBox* beiRibbonBarStyle = nullptr;
    QAction* dxblbShowTabGroups = nullptr;
    QAction* dxbbRibbonForm = nullptr;
    QAction* dxbbShowQAT = nullptr;
    QAction* dxbeiUIScale = nullptr;
    QAction* dxbbShowStatusBar = nullptr;
    QAction* dxbbShowDateInStatusBar = nullptr;
    QAction* dxbbShowTimeInStatusBar = nullptr;
    QAction* dxbbStatusBar = nullptr;
    QTimer* tmrUpdateBackImg = nullptr;
    bool FPrintRequested = false;
    bool FBackImageLoaded = false;
    int FHelpContext = 1061;
    QString FHelpFile;
    QPointer<TfrmHelpGuide> FHelpGuide;
    QPixmap FBackPicture;
    QPixmap FLogoPicture;

    // Fields.
    int FErrorImageIndex = -1;
    TMRUClientsSetup* FMRUClients = nullptr;
    bool FFormCreated = false;
    bool FUpdateCheckPending = false;
    bool FStartupChecksDone = false;
    TDateTime FUpdateCheckTime = 0;
    bool FClosing = false;
    QString FTimeFormat;
    QString FVersionHint;
    QString FStatusHint;   // the hint panel 0 shows, empty for none
    QList<QPointer<QAction>> FAlwaysEnabledItems;
    bool FOpeningProgram = false;
    bool FAnimateBackImage = false;
    QString FLastSetupPage;
    // The contexts and tabs merged in from the active calculator.
    QList<QPointer<QObject>> FMergedRibbonItems;
    QPointer<QWidget> FMergedChild;
    QPointer<TRibbon> FMergedRibbon;

    TdmMaster& FMaster;
    TDBAccess* const FDBAccess;
    // The cell and header styles of the window's grids and editors,
    // recoloured with the skin.
    std::unique_ptr<TdmDEStyles> FDEStyles;
    bool FLoggedIn = false;
    bool FAgentHasLoggedIn = false;
    bool FStartupRan = false;
    bool FStartupDone = false;
    int FBusyDepth = 0;
    TCrashHandlerComponent* FMadExceptHandler = nullptr;
    TSetupUpdates* FSetupUpdates = nullptr;
    TDateTime FBugReportCleanupTime = 0;
    bool FOldBugReportsDeleted = false;
    bool FDeleteOldBugReports = true;
    // The note of a fatal failure of the previous run was looked at.
    bool FFatalNoteTaken = false;
    bool FQuietClose = false;
    // A quiet close asked for while the start-up sequence ran.
    bool FQuietClosePending = false;
    // The close has run to its end (the window is closed).
    bool FClosed = false;

    // ---- print page and print request -----------------------------------------------------
    // (MasterPrint.cpp)
public:
    // Ctrl+P ("&Print") and the calculators' print commands: the print
    // request goes through the message loop (WM_USER + 10).
    void RequestPrintDlg();
    // The print request: when the active calculator can print, the backstage
    // view opens on "Print" and the print window lists its reports.
    void RequestPrint();
    // The print window on the "Print" page: made by the first print, freed
    // (its settings saved) when the data are disconnected.
    TfrmPELXPrint* PrintWindow() const { return FPrintWindow; }
    // The print window's print job ends (ClosePrint), or is cancelled.
    void ClosePrintWindow();
    void CancelPrinting();

private:
    void CreatePrintCommands();
    void WirePrintRequests(TCalculateForm* aForm);
    void OpenPrintWindow();
    void FreePrintWindow();
    // The view's page changed to aTab: leaving "Print" while the view is
    // open ends the print job.
    void PrintPageTabChanged(TBackstageTab* aTab);
    // The view closed on "Print": the print job ends, the settings are kept.
    void PrintPageViewClosed();
    QAction* atPrint = nullptr;
    TfrmPELXPrint* FPrintWindow = nullptr;
    TMasterPrintHost* FPrintHost = nullptr;
    bool FPrintPageActive = false;
};
