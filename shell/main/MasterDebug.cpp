// The main window's hidden "Debug" and "Debug Connections" tabs for
// support staff: test window sizes, data clean-up, the forced backup, a
// test exception, the trace's destinations and the web-service channel.
// A left click with exactly Shift and Ctrl held on the ribbon or on the
// client-name strip shows or hides them.
#include "shell/main/Master.h"

#include "core/CmdLine.h"
#include "core/INIFileConfig.h"
#include "core/SystemFolders.h"
#include "core/Tracing.h"
#include "core/types/Exception.h"
#include "database/DBAccess.h"
#include "database/Masterdm.h"
#include "plans/library/PensionManager.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"
#include "shell/main/MasterClientsLogic.h"
#include "shell/main/MasterTrace.h"
#include "shell/main/MasterWidgets.h"
#include "shell/support/PELXExceptHandling.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

namespace {

std::function<void()>& ShowScriptLogCommand()
{
    static std::function<void()> command;
    return command;
}

// Calls aOnLeave when the watched control loses the focus.
class TFocusOutWatcher : public QObject
{
public:
    TFocusOutWatcher(QWidget* aWatched, std::function<void()> aOnLeave)
        : QObject(aWatched), FOnLeave(std::move(aOnLeave))
    {
        aWatched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::FocusOut && FOnLeave)
            FOnLeave();
        return false;
    }

private:
    std::function<void()> FOnLeave;
};

// A captioned control for a ribbon group.
QWidget* LabelledItem(QWidget* aControl, const QString& aName, const QString& aCaption, const QString& aKeyTip)
{
    auto* item = new QWidget;
    item->setObjectName(aName);
    auto* layout = new QHBoxLayout(item);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(4);
    auto* label = new QLabel(aCaption, item);
    label->setBuddy(aControl);
    layout->addWidget(label);
    layout->addWidget(aControl, 1);
    aControl->setProperty("KeyTip", aKeyTip);
    return item;
}

}   // namespace

void SetShowScriptLogCommand(std::function<void()> aShow)
{
    ShowScriptLogCommand() = std::move(aShow);
}

void TfrmMaster::CreateDebugTabs()
{
    alDebug = new QObject(this);
    alDebug->setObjectName(QStringLiteral("alDebug"));
    rbntDebug->setProperty("KeyTip", QStringLiteral("D"));
    rbtntDebugConn->setProperty("KeyTip", QStringLiteral("E"));

    // Items of the debug tabs: owned apart from the window's commands, which
    // follow the login; a shortcut still works through the window.
    const auto item = [this](const char* aName, const QString& aCaption, const QString& aKeyTip,
                             std::function<void()> aClick = {}, bool aToggle = false) {
        auto* action = new QAction(aCaption, alDebug);
        action->setObjectName(QString::fromLatin1(aName));
        action->setCheckable(aToggle);
        if (!aKeyTip.isEmpty())
            action->setProperty("KeyTip", aKeyTip);
        if (aClick)
            connect(action, &QAction::triggered, this, std::move(aClick));
        else
            // Not (yet) a command of this program.
            action->setEnabled(false);
        addAction(action);
        return action;
    };

    // "Debug".
    TRibbonGroup* mode = rbntDebug->AddGroup(QStringLiteral("barDebugMode"), QStringLiteral("Debug"));
    dxbbInDebugMode = item(
        "dxbbInDebugMode", QStringLiteral("In Debug Mode"), QStringLiteral("ID"),
        [this] {
            SetDebugSwitch(!DebugSwitchOn());
            dxbbInDebugMode->setChecked(DebugSwitchOn());
        },
        true);
    dxbbInDebugMode->setChecked(DebugSwitchOn());
    // Shows how the program was started; nothing to switch.
    dxbbSupportActive = item(
        "dxbbSupportActive", QStringLiteral("Support Active"), QStringLiteral("SA"),
        [this] { dxbbSupportActive->setChecked(GetINIFileConfig()->SupportMode()); }, true);
    dxbbSupportActive->setChecked(GetINIFileConfig()->SupportMode());
    QAction* hide = item("dxbbHideDebugMenu", QStringLiteral("Hide Debug Menu"), QStringLiteral("H"), [this] {
        ShowDebugTabs(false);
        FRibbon->SetActiveTab(dxrtHome);
    });
    for (QAction* action : {dxbbInDebugMode, dxbbSupportActive, hide})
        mode->AddButton(action, rbsSmall);

    TRibbonGroup* sizes = rbntDebug->AddGroup(QStringLiteral("barScreenSize"), QStringLiteral("Screen Size"));
    struct TSize
    {
        const char* Name;
        int Width;
        int Height;
        const char* KeyTip;
    };
    for (const TSize& s : {TSize{"dxbb800x600", 800, 600, "8"}, TSize{"dxbb1024x768", 1024, 768, "1"},
                           TSize{"dxbb1280x720", 1280, 720, "7"}})
        sizes->AddButton(item(s.Name, ScreenSizeText(s.Width, s.Height), QString::fromLatin1(s.KeyTip),
                              [this, s] { SetScreenSize(s.Width, s.Height); }),
                         rbsSmall);
    edtScreenSize = new QLineEdit;
    edtScreenSize->setObjectName(QStringLiteral("edtScreenSize"));
    edtScreenSize->setMinimumWidth(90);
    new TFocusOutWatcher(edtScreenSize, [this] { ScreenSizeFieldLeft(); });
    sizes->AddWidget(LabelledItem(edtScreenSize, QStringLiteral("dxbeScreenSize"), QString(), QStringLiteral("Z")));

    // Where the plan library is read from: the file (named by "/PensionFile",
    // else PensionData.dat in the data folder) or the program's own library.
    // A switch reopens the library and rebuilds the plan lists. Freeing the
    // managed plans is not a command of this program yet.
    TRibbonGroup* plans = rbntDebug->AddGroup(QStringLiteral("barPensionPlans"), QStringLiteral("Pension Plans"));
    const auto reopenPlans = [this](TPensionSource aSource) {
        PensionManager().SetPensionSource(aSource);
        PensionManager().Disconnect();
        if (FLoggedIn && DBConnected())
            FMaster.UpdatePensionPlanList();
    };
    auto* source = new QActionGroup(alDebug);
    QAction* fromFile = item(
        "dxbbFromFile", QStringLiteral("From File"), QStringLiteral("FF"), [reopenPlans] { reopenPlans(psFile); },
        true);
    QAction* fromResource = item(
        "dxbbFromResource", QStringLiteral("From Resource"), QStringLiteral("FR"),
        [reopenPlans] { reopenPlans(psRes); }, true);
    source->addAction(fromFile);
    source->addAction(fromResource);
    (PensionManager().PensionSource() == psFile ? fromFile : fromResource)->setChecked(true);
    QAction* reset = item("dxbbResetPensionConnection", QStringLiteral("Reset Pension Plan Connection"),
                          QStringLiteral("RP"), [] { PensionManager().Disconnect(); });
    reset->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P));
    QAction* freeManaged =
        item("dxbbFreeManagedPlans", QStringLiteral("Free Managed Pension Plans"), QStringLiteral("FM"));
    for (QAction* action : {fromFile, fromResource, reset, freeManaged})
        plans->AddButton(action, rbsSmall);

    TRibbonGroup* tools = rbntDebug->AddGroup(QStringLiteral("barDebugTools"), QStringLiteral("Tools"));
    QAction* clearPersonal =
        item("dxbbClearPersonalData", QStringLiteral("Clear All Personal Data"), QStringLiteral("P"), [this] {
            if (!FLoggedIn || !DBConnected())
                return;
            if (AskIrreversible(QString::fromLatin1(DebugTexts::ClearPersonalDataCaption),
                                QString::fromLatin1(DebugTexts::ClearPersonalDataQuestion)))
            {
                FMaster.ClearPersonalData();
                pbClientsName->update();
            }
        });
    dxbbEraseSSNs = item("dxbbEraseSSNs", QStringLiteral("Erase All SSNs from DB"), QStringLiteral("N"), [this] {
        if (!FLoggedIn || !DBConnected())
            return;
        if (AskIrreversible(QString::fromLatin1(DebugTexts::EraseSSNsCaption),
                            QString::fromLatin1(DebugTexts::EraseSSNsQuestion)))
        {
            FMaster.EraseSSNs();
            DebugTabActivated(rbntDebug);
        }
    });
    QAction* scriptLog = item("dxbbShowScriptLog", QStringLiteral("Show Script Log..."), QString(), [] {
        if (ShowScriptLogCommand())
            ShowScriptLogCommand()();
    });
    scriptLog->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F11));
    // Enabled only while the print window exists (see DebugTabActivated).
    dxbbFreeReportDialog =
        item("dxbbFreeReportDialog", QStringLiteral("Free Report Dialog"), QStringLiteral("RD"), [this] {
            FreePrintWindow();
            dxbbFreeReportDialog->setEnabled(false);
        });
    dxbbSaveAllExceptions = item(
        "dxbbSaveAllExceptions", QStringLiteral("Save all Exceptions to File"), QStringLiteral("X"),
        [this] { TPELXExceptionsHandler::SetSaveAllExceptions(dxbbSaveAllExceptions->isChecked()); }, true);
    dxbbSaveAllExceptions->setChecked(TPELXExceptionsHandler::SaveAllExceptions());
    QAction* saveConfig = item("dxbbSaveConfig", QStringLiteral("Save Config"), QStringLiteral("SC"), [this] {
        if (FLoggedIn && DBConnected())
            FMaster.SaveConfig();
    });
    QAction* autoBackup =
        item("dxbbAutoBackup", QStringLiteral("Auto-Backup"), QStringLiteral("AB"), [this] { DebugAutoBackup(); });
    QAction* raise = item("dxbbRaiseException", QStringLiteral("Raise Exception"), QStringLiteral("E"), [this] {
        // From the message loop, as any failure nobody caught: it reaches
        // the crash reporter.
        QMetaObject::invokeMethod(
            this, [] { throw Exception(QString::fromLatin1(DebugTexts::ManualException)); }, Qt::QueuedConnection);
    });
    QAction* clearQuestionnaires =
        item("dxbbClearAssetAllocation", QStringLiteral("Clear Asset Allocation Questionnaires"), QStringLiteral("AA"));
    QAction* showSplash = item("dxbbShowSplash", QStringLiteral("Show Splash"), QStringLiteral("SS"));
    QAction* openFolder = item("dxbbOpenDBFolder", QStringLiteral("Open DB Folder"), QStringLiteral("O"), [this] {
        const QString path = FDBAccess ? FDBAccess->DatabasePath() : QString();
        if (!path.isEmpty())
            ShellOpen(this, QFileInfo(path).absolutePath());
    });
    dxbbClearDBConfig = item(
        "dxbbClearDBConfig", QStringLiteral("Clear &DB Config Settings on Exit"), QString(),
        [this] { FMaster.SetClearDBConfigOnExit(dxbbClearDBConfig->isChecked()); }, true);
    for (QAction* action :
         {clearPersonal, dxbbEraseSSNs, scriptLog, dxbbFreeReportDialog, dxbbSaveAllExceptions, saveConfig, autoBackup,
          raise, clearQuestionnaires, showSplash, openFolder, dxbbClearDBConfig})
        tools->AddButton(action, rbsSmall);

    // "Debug Connections": the trace.
    TRibbonGroup* codeSite = rbtntDebugConn->AddGroup(QStringLiteral("barCodeSite"), QStringLiteral("CodeSite"));
    dxbbDebugLogging = item(
        "dxbbDebugLogging", QStringLiteral("Debug Logging"), QStringLiteral("D"),
        [this] {
            TracingOn = !TracingOn;
            dxbbDebugLogging->setChecked(TracingOn);
        },
        true);
    dxbbTCPIPLogging = item(
        "dxbbTCPIPLogging", QStringLiteral("TCP/IP Logging Active"), QStringLiteral("T"), [this] { ApplyTraceHost(); },
        true);
    QAction* sendDatasets = item("dxbbSendDatasets", QStringLiteral("Send Datasets to Codesite"), QStringLiteral("S"));
    QAction* newDestination =
        item("dxbbNewCSDestination", QStringLiteral("New CS Destination"), QStringLiteral("N"), [this] {
            TTraceDestination destination = TTrace::Instance().Destination();
            ConfigCodeSiteTCP(destination, false);
            TTrace::Instance().SetDestination(destination);
            MasterTrace(QStringLiteral("New CS Destination Set"));
            UpdateDebugConnControls();
        });
    for (QAction* action : {dxbbDebugLogging, dxbbTCPIPLogging, sendDatasets, newDestination})
        codeSite->AddButton(action, rbsSmall);
    edtCSHost = new QLineEdit(QString::fromLatin1(DebugTexts::DefaultHost));
    edtCSHost->setObjectName(QStringLiteral("edtCSHost"));
    new TFocusOutWatcher(edtCSHost, [this] { ApplyTraceHost(); });
    codeSite->AddWidget(
        LabelledItem(edtCSHost, QStringLiteral("dxbeCSHost"), QStringLiteral("Host Address"), QStringLiteral("H")));
    lblCSDirection = new QLabel(QStringLiteral("CS Direction"));
    lblCSDirection->setObjectName(QStringLiteral("lblCSDirection"));
    lblCSDirection->setWordWrap(true);
    lblCSDirection->setMaximumWidth(320);
    codeSite->AddWidget(lblCSDirection);

    // "Debug Connections": the web-service channel.
    TRibbonGroup* server = rbtntDebugConn->AddGroup(QStringLiteral("barServer"), QStringLiteral("Server Connections"));
    dxbbUseTCPIP = item(
        "dxbbUseTCPIP", QStringLiteral("Use TCP/IP for Connection"), QStringLiteral("C"),
        [this] {
            UpdateServerControls();
            ApplyServerSettings();
        },
        true);
    server->AddButton(dxbbUseTCPIP, rbsSmall);
    cbxServerURL = new QComboBox;
    cbxServerURL->setObjectName(QStringLiteral("cbxServerURL"));
    cbxServerURL->setEditable(true);
    cbxServerURL->setInsertPolicy(QComboBox::NoInsert);
    cbxServerURL->setMinimumWidth(260);
    connect(cbxServerURL->lineEdit(), &QLineEdit::returnPressed, this, &TfrmMaster::ServerURLEntered);
    connect(cbxServerURL, &QComboBox::currentIndexChanged, this, [this] {
        if (dxbbDeleteCurrentURL)
            dxbbDeleteCurrentURL->setEnabled(cbxServerURL->currentIndex() >= 0);
    });
    new TFocusOutWatcher(cbxServerURL, [this] { ApplyServerSettings(); });
    FServerURLItem =
        LabelledItem(cbxServerURL, QStringLiteral("dxbeServerURL"), QStringLiteral("Server URL"), QStringLiteral("U"));
    server->AddWidget(FServerURLItem);
    dxbbDeleteCurrentURL = item("dxbbDeleteCurrentURL", QStringLiteral("Delete Current URL"), QString(),
                                [this] { DeleteCurrentURLClick(); });
    FDeleteCurrentURLButton = server->AddButton(dxbbDeleteCurrentURL, rbsSmall);
    edtTCPIPAddress = new QLineEdit(QString::fromLatin1(DebugTexts::DefaultHost));
    edtTCPIPAddress->setObjectName(QStringLiteral("edtTCPIPAddress"));
    connect(edtTCPIPAddress, &QLineEdit::textChanged, this, [this] {
        if (!FUpdatingDebugControls)
            ApplyServerSettings();
    });
    new TFocusOutWatcher(edtTCPIPAddress, [this] { ApplyServerSettings(); });
    FTCPIPAddressItem = LabelledItem(edtTCPIPAddress, QStringLiteral("dxbeTCPIPAddress"),
                                     QStringLiteral("TCP/IP Address:"), QStringLiteral("A"));
    server->AddWidget(FTCPIPAddressItem);
    speTCPIPPort = new QSpinBox;
    speTCPIPPort->setObjectName(QStringLiteral("speTCPIPPort"));
    speTCPIPPort->setRange(0, 65535);
    speTCPIPPort->setValue(DebugTexts::DefaultTCPIPPort);
    connect(speTCPIPPort, &QSpinBox::valueChanged, this, [this] {
        if (!FUpdatingDebugControls)
            ApplyServerSettings();
    });
    new TFocusOutWatcher(speTCPIPPort, [this] { ApplyServerSettings(); });
    FTCPIPPortItem = LabelledItem(speTCPIPPort, QStringLiteral("dxbeTCPIPPort"), QStringLiteral("TCP/IP Port:"),
                                  QStringLiteral("P"));
    server->AddWidget(FTCPIPPortItem);
    server->AddButton(item("dxbbGetAppData", QStringLiteral("Get App Data"), QStringLiteral("G")), rbsSmall);

    // The addresses known so far; the channel's own when none is.
    {
        ++FUpdatingDebugControls;
        const QStringList& urls = GetINIFileConfig()->ServerURLs();
        cbxServerURL->addItems(urls);
        if (urls.isEmpty() && !TargetURL().isEmpty())
            cbxServerURL->addItem(TargetURL());
        cbxServerURL->setCurrentIndex(cbxServerURL->count() > 0 ? 0 : -1);
        --FUpdatingDebugControls;
    }
    UpdateServerControls();

    connect(FRibbon, &TRibbon::Clicked, this, &TfrmMaster::RibbonMouseDown);
    connect(FRibbon, &TRibbon::TabChanged, this, &TfrmMaster::DebugTabActivated);
}

// ---- showing the tabs ---------------------------------------------------------------------

void TfrmMaster::ShowDebugTabs(bool aVisible)
{
    FRibbon->SetTabVisible(rbntDebug, aVisible);
    FRibbon->SetTabVisible(rbtntDebugConn, aVisible);
}

bool TfrmMaster::DebugTabsVisible() const
{
    return FRibbon->TabVisible(rbntDebug);
}

void TfrmMaster::RibbonMouseDown(Qt::MouseButton aButton, Qt::KeyboardModifiers aModifiers)
{
    if (IsDebugTabsClick(aButton, aModifiers))
        ShowDebugTabs(!DebugTabsVisible());
}

void TfrmMaster::DebugTabActivated(TRibbonTab* aTab)
{
    if (aTab == rbntDebug)
    {
        const QSize size = frameGeometry().size();
        edtScreenSize->setText(ScreenSizeText(size.width(), size.height()));
        bool hasSSNs = false;
        if (FLoggedIn && DBConnected())
        {
            try
            {
                hasSSNs = FMaster.HasSSNumbers();
            }
            catch (const Exception& e)
            {
                TraceException(QStringLiteral("HasSSNumbers"), e);
            }
        }
        dxbbEraseSSNs->setEnabled(hasSSNs);
        dxbbFreeReportDialog->setEnabled(PrintWindow() != nullptr);
        dxbbInDebugMode->setChecked(DebugSwitchOn());
        dxbbClearDBConfig->setChecked(FMaster.ClearDBConfigOnExit());
    }
    else if (aTab == rbtntDebugConn)
        UpdateDebugConnControls();
}

// ---- window sizes --------------------------------------------------------------------------

void TfrmMaster::SetScreenSize(int aWidth, int aHeight)
{
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen));
    // The sizes are those of the whole window, frame included.
    const QSize frame = frameGeometry().size() - size();
    const QPoint at = pos();
    setGeometry(QRect(at, QSize(aWidth - frame.width(), aHeight - frame.height())));
    move(at);
}

void TfrmMaster::ScreenSizeFieldLeft()
{
    const TScreenSizeInput input = ParseScreenSize(edtScreenSize->text());
    if (!input.Valid)
    {
        ShowDebugMessage(input.Message);
        return;
    }
    SetScreenSize(input.Width, input.Height);
}

// ---- the forced backup ---------------------------------------------------------------------

void TfrmMaster::DebugAutoBackup()
{
    MasterTrace(QStringLiteral("DebugAutoBackup"));
    if (!FAgentHasLoggedIn)
        return;
    // The backup disconnects: the calculators close first (their changes
    // saved when the agent wants), as for a new connection.
    if (::CheckForChangesToSave(*this, false) == scrCancel)
        return;
    CloseChildren();
    const bool wasConnected = FLoggedIn && DBConnected();
    const int clientID = wasConnected ? FMaster.ClientID() : -1;
    const auto restore = [&] {
        const bool connected = FLoggedIn && DBConnected();
        if (connected == wasConnected)
            return;
        if (wasConnected)
            ConnectAndLogin(true, clientID);
        else
            DisconnectData(true);
        EnableProgramActionsByConnection();
    };
    try
    {
        bool cancel = false;
        BackupRestore(*this, cancel, true);
    }
    catch (...)
    {
        restore();
        throw;
    }
    restore();
}

// ---- "Debug Connections" --------------------------------------------------------------------

void TfrmMaster::UpdateDebugConnControls()
{
    ++FUpdatingDebugControls;
    dxbbDebugLogging->setChecked(TracingOn);
    const TTraceDestination& destination = TTrace::Instance().Destination();
    dxbbTCPIPLogging->setChecked(destination.TcpActive);
    lblCSDirection->setText(CodeSiteDestinationText(destination));
    dxbbUseTCPIP->setChecked(UseTCPIP());
    edtTCPIPAddress->setText(TCPIPAddress());
    speTCPIPPort->setValue(TCPIPPort());
    --FUpdatingDebugControls;
    UpdateServerControls();
}

void TfrmMaster::ApplyTraceHost()
{
    TTraceDestination destination = TTrace::Instance().Destination();
    destination.TcpActive = dxbbTCPIPLogging->isChecked();
    destination.TcpHost = TraceHostOrDefault(edtCSHost->text());
    TTrace::Instance().SetDestination(destination);
    MasterTrace(QStringLiteral("New TCP IP address"));
    lblCSDirection->setText(CodeSiteDestinationText(destination));
}

void TfrmMaster::UpdateServerControls()
{
    const bool tcp = dxbbUseTCPIP->isChecked();
    FServerURLItem->setVisible(!tcp);
    if (FDeleteCurrentURLButton)
        FDeleteCurrentURLButton->setVisible(!tcp);
    dxbbDeleteCurrentURL->setVisible(!tcp);
    FTCPIPAddressItem->setVisible(tcp);
    FTCPIPPortItem->setVisible(tcp);
    dxbbDeleteCurrentURL->setEnabled(cbxServerURL->currentIndex() >= 0);
}

void TfrmMaster::ApplyServerSettings()
{
    if (FUpdatingDebugControls)
        return;
    SetUseTCPIP(dxbbUseTCPIP->isChecked());
    SetTCPIPAddress(edtTCPIPAddress->text());
    SetTCPIPPort(speTCPIPPort->value());
}

void TfrmMaster::ServerURLEntered()
{
    // Blanks around a typed address would only make the channel fail.
    const QString url = cbxServerURL->currentText().trimmed();
    SetTargetURL(url);
    TINIFileConfig* machine = GetINIFileConfig();
    machine->AddServerURL(url);
    ++FUpdatingDebugControls;
    cbxServerURL->clear();
    cbxServerURL->addItems(machine->ServerURLs());
    cbxServerURL->setCurrentIndex(cbxServerURL->findText(url));
    --FUpdatingDebugControls;
    UpdateServerControls();
}

void TfrmMaster::DeleteCurrentURLClick()
{
    const QString url = cbxServerURL->currentText();
    TINIFileConfig* machine = GetINIFileConfig();
    if (url.isEmpty() || !machine->ServerURLs().contains(url))
        return;
    // The machine settings offer the list itself for changing; the object
    // is not const.
    const_cast<QStringList&>(machine->ServerURLs()).removeAll(url);
    ++FUpdatingDebugControls;
    cbxServerURL->clear();
    cbxServerURL->addItems(machine->ServerURLs());
    cbxServerURL->setCurrentIndex(cbxServerURL->count() > 0 ? 0 : -1);
    --FUpdatingDebugControls;
    UpdateServerControls();
}
