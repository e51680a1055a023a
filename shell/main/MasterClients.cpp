// The main window's client commands: save, new, modify, load, delete, quick
// note, the recent clients of the "Client Management" page, the agents
// editor, and the client-name strip with the fade of the client id.
#include "shell/main/Master.h"

#include "clients/ui/AgentEditor.h"
#include "clients/ui/ClientNotes.h"
#include "clients/ui/DeleteClient.h"
#include "clients/ui/LoadClient.h"
#include "clients/ui/NewName.h"
#include "core/MRUClients.h"
#include "core/TypedLists.h"
#include "core/ui/Appearance.h"
#include "core/ui/ChartPictures.h"
#include "core/ui/EditHelpers.h"
#include "database/DBAccess.h"
#include "database/Masterdm.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/MainForm.h"
#include "platform/ui/Ribbon.h"
#include "shell/forms/CalcForm.h"
#include "shell/forms/FormHelpers.h"
#include "shell/forms/PELXBaseLoadForm.h"
#include "shell/main/MasterClientsLogic.h"
#include "shell/main/MasterTrace.h"
#include "shell/main/MasterWidgets.h"

#include <QAction>
#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString ClientCaption = QStringLiteral("Active Client File: ");
const QString NotConnected = QStringLiteral("Database not connected");

// The strip as the main window uses it: the client id fades in beside the
// name while the mouse rests on it; a click switches the source of the
// pixels per inch its font is scaled by (the window's or its monitor's);
// presses and the mouse's coming and going go to the main window.
class TMasterClientNameStrip : public TClientNameStrip
{
public:
    TMasterClientNameStrip(TfrmMaster* aMaster, QWidget* aParent) : TClientNameStrip(aParent), FMaster(aMaster)
    {
        setProperty("Tag", 0);
    }

    std::function<QString()> Name;
    std::function<int()> ClientID;

    // 8 points at the window's pixels per inch (tag 0) or at those of the
    // window's current monitor (tag 1).
    QFont StripFontNow() const
    {
        QFont f = font();
        int ppi = WidgetPPI(this);
        if (property("Tag").toInt() == 1)
            if (const QWidget* top = window(); top && top->screen())
                ppi = qRound(top->screen()->logicalDotsPerInch());
        f.setPixelSize(qRound(8.0 * ppi / 72.0));
        return f;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QFont regular = StripFontNow();
        TSkinColorMgr* colors = GetSkinColorMgr();
        const QString name = isEnabled() && Name ? Name().trimmed() : QString();
        const int baseline = 1 + QFontMetrics(regular).ascent();
        if (name.isEmpty())
        {
            QFont italic = regular;
            italic.setItalic(true);
            painter.setFont(italic);
            painter.setPen(colors ? colors->DisabledTextColor() : palette().color(QPalette::Disabled, QPalette::Text));
            painter.drawText(1, baseline, NotConnected);
            return;
        }
        const QColor text = colors ? colors->ContentTextColor() : palette().color(QPalette::Text);
        painter.setFont(regular);
        painter.setPen(text);
        painter.drawText(1, baseline, ClientCaption);
        const int x = 1 + QFontMetrics(regular).horizontalAdvance(ClientCaption) + 1;
        QFont bold = regular;
        bold.setBold(true);
        painter.setFont(bold);
        painter.drawText(x, baseline, name);
        const double level = FMaster->ClientIDFade();
        if (!ClientIDVisible(level) || !ClientID)
            return;
        const QColor back = colors ? colors->FormContent() : palette().color(QPalette::Window);
        painter.setFont(regular);
        painter.setPen(BlendColor(back, text, std::min(level, 1.0)));
        painter.drawText(x + QFontMetrics(bold).horizontalAdvance(name) + 20, baseline, ClientIDText(ClientID()));
    }

    void enterEvent(QEnterEvent* aEvent) override
    {
        TClientNameStrip::enterEvent(aEvent);
        FMaster->ClientNameStripMouseEnter();
    }

    void leaveEvent(QEvent* aEvent) override
    {
        TClientNameStrip::leaveEvent(aEvent);
        FMaster->ClientNameStripMouseLeave();
    }

    void mousePressEvent(QMouseEvent* aEvent) override
    {
        FPressed = aEvent->button() == Qt::LeftButton;
        FMaster->RibbonMouseDown(aEvent->button(), aEvent->modifiers());
    }

    void mouseReleaseEvent(QMouseEvent* aEvent) override
    {
        const bool click =
            FPressed && aEvent->button() == Qt::LeftButton && rect().contains(aEvent->position().toPoint());
        FPressed = false;
        if (!click)
            return;
        setProperty("Tag", property("Tag").toInt() == 1 ? 0 : 1);
        update();
    }

private:
    TfrmMaster* FMaster;
    bool FPressed = false;
};

QToolButton* GalleryButton(QWidget* aParent, const QString& aName, const QString& aCaption)
{
    auto* button = new QToolButton(aParent);
    button->setObjectName(aName);
    button->setText(aCaption);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setAutoRaise(true);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setMinimumHeight(28);
    return button;
}

QLabel* GroupCaption(QWidget* aParent, const QString& aName, const QString& aCaption)
{
    auto* label = new QLabel(aCaption, aParent);
    label->setObjectName(aName);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    return label;
}

}   // namespace

// ---- construction ------------------------------------------------------------------

void TfrmMaster::CreateClientCommands()
{
    atSaveClient = NewBarItem(QStringLiteral("atSaveClient"), QStringLiteral("&Save Changes"),
                              QStringLiteral("Save the changes to the client's data"));
    atSaveClient->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(atSaveClient, &QAction::triggered, this, [this] { SaveData(true); });
    atNewClient = NewBarItem(QStringLiteral("atNewClient"), QStringLiteral("&New..."), QStringLiteral("New client"));
    atNewClient->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    connect(atNewClient, &QAction::triggered, this, [this] { NewEditClient(false); });
    atLoadClient =
        NewBarItem(QStringLiteral("atLoadClient"), QStringLiteral("&Load..."), QStringLiteral("Load a client file"));
    atLoadClient->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(atLoadClient, &QAction::triggered, this, [this] { LoadClient(); });
    // The shortcuts work wherever the focus is in the window.
    for (QAction* action : {atSaveClient, atNewClient, atLoadClient})
    {
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
    }

    // The agents editor, on the "Setup" tab.
    dxbbAgents = NewBarItem(QStringLiteral("dxbbAgents"), QStringLiteral("Agents..."),
                            QStringLiteral("Edit the agents who use the program"));
    dxbbAgents->setProperty("KeyTip", QStringLiteral("AG"));
    dxbbAgents->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirHomeIcon));
    connect(dxbbAgents, &QAction::triggered, this, &TfrmMaster::EditAgents);
    if (!rbntSetup->Groups().isEmpty())
        rbntSetup->Groups().first()->AddButton(dxbbAgents);
    else
        rbntSetup->AddGroup(QStringLiteral("barAgents"), QStringLiteral("Agents"))->AddButton(dxbbAgents);

    tmrClientIDFade = new QTimer(this);
    tmrClientIDFade->setObjectName(QStringLiteral("tmrClientIDFade"));
    tmrClientIDFade->setInterval(ClientIDFadeInterval);
    connect(tmrClientIDFade, &QTimer::timeout, this, &TfrmMaster::ClientIDFadeTimer);

    CreateDebugTabs();
}

TClientNameStrip* TfrmMaster::CreateClientNameStrip(QWidget* aParent)
{
    auto* strip = new TMasterClientNameStrip(this, aParent);
    strip->Name = [this]() -> QString {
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
    };
    strip->ClientID = [this]() { return FLoggedIn && DBConnected() ? FMaster.ClientID() : 0; };

    // A double click on the background tells its size while the debug tabs
    // show.
    class TPanelWatcher : public QObject
    {
    public:
        TPanelWatcher(TfrmMaster* aMaster, QWidget* aPanel) : QObject(aPanel), FMaster(aMaster), FPanel(aPanel) {}
        bool eventFilter(QObject* aWatched, QEvent* aEvent) override
        {
            if (aWatched == FPanel && aEvent->type() == QEvent::MouseButtonDblClick && FMaster->DebugTabsVisible())
                ShowDebugMessage(DebugTexts::PanelSize(FPanel->width(), FPanel->height()));
            return false;
        }

    private:
        TfrmMaster* FMaster;
        QWidget* FPanel;
    };
    aParent->installEventFilter(new TPanelWatcher(this, aParent));
    return strip;
}

void TfrmMaster::CreateClientPage()
{
    TBackstageTab* tab = FFileMenu->FindTab(QStringLiteral("rbsvtsClient"));
    if (!tab)
        tab = FFileMenu->AddTab(QStringLiteral("rbsvtsClient"), QStringLiteral("&Client Management"));
    auto* tabLayout = qobject_cast<QBoxLayout*>(tab->layout());
    if (!tabLayout)
        tabLayout = new QVBoxLayout(tab);

    FClientPage = new QWidget(tab);
    FClientPage->setObjectName(QStringLiteral("pnlClientPage"));
    // "File" and a change to this page ask for fresh client lists.
    connect(this, &TfrmMaster::ClientPageRefreshRequested, this, &TfrmMaster::RefreshClientPage);
    auto* columns = new QHBoxLayout(FClientPage);
    columns->setContentsMargins(12, 8, 12, 8);
    columns->setSpacing(24);

    // The client commands.
    auto* actionsColumn = new QVBoxLayout;
    actionsColumn->setSpacing(2);
    actionsColumn->addWidget(
        GroupCaption(FClientPage, QStringLiteral("lblClientManagement"), QStringLiteral("Client Management")));
    auto* gallery = new QWidget(FClientPage);
    gallery->setObjectName(QStringLiteral("bvgcClientActions"));
    auto* galleryLayout = new QVBoxLayout(gallery);
    galleryLayout->setContentsMargins(0, 4, 0, 0);
    galleryLayout->setSpacing(2);
    struct TItem
    {
        const char* Name;
        const char* Caption;
        const char* Hint;
        QStyle::StandardPixmap Icon;
    };
    for (const TItem& item : {TItem{"bvgciLoad", "Load...", "Open another client file", QStyle::SP_DialogOpenButton},
                              TItem{"bvgciNew", "New...", "Start a new client file", QStyle::SP_FileIcon},
                              TItem{"bvgciModify", "Modify...", "Change the names and data of the active client",
                                    QStyle::SP_FileDialogDetailedView},
                              TItem{"bvgciDelete", "Delete...", "Delete client files or groups", QStyle::SP_TrashIcon},
                              TItem{"bvgciQuickNote", "Quick Note...", "Add a note to the active client",
                                    QStyle::SP_FileDialogContentsView},
                              TItem{"bvgciSaveChanges", "Save Changes", "Save the changes to the client's data",
                                    QStyle::SP_DialogSaveButton}})
    {
        QAction* action = NewBarItem(QString::fromLatin1(item.Name), QString::fromLatin1(item.Caption),
                                     QString::fromLatin1(item.Hint));
        action->setIcon(QApplication::style()->standardIcon(item.Icon));
        // The window's shortcut for the same command shows in the tip.
        const QString name = action->objectName();
        const QAction* same = name == QLatin1String("bvgciLoad")          ? atLoadClient
                              : name == QLatin1String("bvgciNew")         ? atNewClient
                              : name == QLatin1String("bvgciSaveChanges") ? atSaveClient
                                                                          : nullptr;
        if (same && !same->shortcut().isEmpty())
            action->setToolTip(QStringLiteral("%1 (%2)").arg(action->statusTip(),
                                                             same->shortcut().toString(QKeySequence::NativeText)));
        QToolButton* button = GalleryButton(gallery, action->objectName(), action->text());
        button->setDefaultAction(action);
        galleryLayout->addWidget(button);
        connect(action, &QAction::triggered, this, [this, action] { ClientActionClick(action); });
        FClientActions << action;
    }
    FSaveChangesItem = FClientActions.last();
    actionsColumn->addWidget(gallery);
    actionsColumn->addStretch(1);
    columns->addLayout(actionsColumn, 1);

    // The active client and the recent ones.
    auto* clientsColumn = new QVBoxLayout;
    clientsColumn->setSpacing(2);
    clientsColumn->addWidget(
        GroupCaption(FClientPage, QStringLiteral("lblActiveClient"), QStringLiteral("Active Client")));
    rbvgcActiveClient = GalleryButton(FClientPage, QStringLiteral("rbvgcActiveClient"), QString());
    rbvgcActiveClient->setIcon(QApplication::style()->standardIcon(QStyle::SP_DirHomeIcon));
    connect(rbvgcActiveClient, &QToolButton::clicked, this,
            [this] { QMetaObject::invokeMethod(this, &TfrmMaster::HideBackstage, Qt::QueuedConnection); });
    clientsColumn->addWidget(rbvgcActiveClient);
    clientsColumn->addSpacing(12);
    auto* scroll = new QScrollArea(FClientPage);
    scroll->setObjectName(QStringLiteral("sbRecentClients"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* recent = new QWidget(scroll);
    auto* recentLayout = new QVBoxLayout(recent);
    recentLayout->setContentsMargins(0, 0, 0, 0);
    recentLayout->setSpacing(2);
    lblRecentClients =
        GroupCaption(recent, QStringLiteral("lblRecentClients"), QString::fromLatin1(RecentClientsCaption));
    recentLayout->addWidget(lblRecentClients);
    rbvgcRecentClients = new QWidget(recent);
    rbvgcRecentClients->setObjectName(QStringLiteral("rbvgcRecentClients"));
    auto* itemsLayout = new QVBoxLayout(rbvgcRecentClients);
    itemsLayout->setContentsMargins(0, 0, 0, 0);
    itemsLayout->setSpacing(2);
    recentLayout->addWidget(rbvgcRecentClients);
    recentLayout->addStretch(1);
    scroll->setWidget(recent);
    sbRecentClients = scroll;
    clientsColumn->addWidget(scroll, 1);
    columns->addLayout(clientsColumn, 2);
    tabLayout->addWidget(FClientPage, 1);

    // The page is filled each time it shows.
    const auto refreshWhenShown = [this] {
        TBackstageTab* active = FFileMenu->ActiveTab();
        if (FFileMenu->IsShown() && active && active->objectName() == QLatin1String("rbsvtsClient"))
            RefreshClientPage();
    };
    connect(FFileMenu, &TBackstageView::Shown, this, refreshWhenShown);
    connect(FFileMenu, &TBackstageView::ActiveTabChanged, this, refreshWhenShown);
}

// ---- the commands ---------------------------------------------------------------------

void TfrmMaster::SaveData(bool aShowMsg)
{
    MasterTrace(QStringLiteral("SaveData"));
    SaveClientData(false);
    if (aShowMsg)
        ShowClientDataSaved();
}

void TfrmMaster::NewEditClient(bool aModify)
{
    MasterTrace(QStringLiteral("NewEditClient"));
    if (!FLoggedIn || !DBConnected())
        return;
    HideBackstage();
    // Modifying changes the open client's own data: the calculators close
    // without a question and read it again when opened.
    if (!aModify && ::CheckForChangesToSave(*this, false) == scrCancel)
        return;
    CloseChildren();
    {
        TfrmNewName dialog(this, aModify ? catEdit : catNew, FMaster);
        ShowModalDimmed(&dialog);
    }
    pbClientsName->update();
    if (!aModify && FMRUClients)
        FMRUClients->AddMRUID(FMaster.ClientID());
}

void TfrmMaster::RenameClientClicked()
{
    MasterTrace(QStringLiteral("RenameClientClicked"));
    QMetaObject::invokeMethod(
        this, [this] { NewEditClient(true); }, Qt::QueuedConnection);
}

void TfrmMaster::LoadClient(const TClientDialogFactory& aCreate)
{
    MasterTrace(QStringLiteral("LoadClient <b>"));
    if (!FLoggedIn || !DBConnected() || !aCreate)
        return;
    HideBackstage();
    // The calculators stay open, changes and all, until another client is
    // chosen: Cancel or Esc in the dialog, or the open client chosen again,
    // leaves the work where it was.
    std::unique_ptr<TPELXBaseLoadForm> dialog(aCreate(this));
    if (!dialog)
        return;
    const int current = FMaster.ClientID();
    dialog->SetClientID(current);
    if (ShowModalDimmed(dialog.get()) != mrOk)
        return;
    const int chosen = dialog->ClientID();
    dialog.reset();
    if (chosen <= 0 || chosen == current)
        return;
    if (::CheckForChangesToSave(*this, false) == scrCancel)
        return;
    CloseChildren();
    LoadClientFile(chosen);
}

void TfrmMaster::LoadClient()
{
    LoadClient([this](QWidget* aOwner) -> TPELXBaseLoadForm* { return new TfrmLoadClient(aOwner, *FDBAccess); });
}

void TfrmMaster::DeleteClient()
{
    MasterTrace(QStringLiteral("TfrmDeleteClient"));
    if (!FLoggedIn || !DBConnected())
        return;
    if (::CheckForChangesToSave(*this, false) == scrCancel)
        return;
    TdmMaster* dm = &FMaster;
    TfrmDeleteClient dialog(this, FMaster);
    dialog.RemoveClientIDs().Add(dm->ClientID());
    if (ShowModalDimmed(&dialog) != mrOk || dialog.SelectionCount() <= 0)
        return;
    if (dialog.DeleteAction() == cdaGroupName)
        dm->DeleteGroups(dialog.GroupIDs(), dialog.DeleteClientsInGroup());
    else
        dm->DeleteClients(dialog.ClientIDs());
    pbClientsName->update();
}

void TfrmMaster::AddQuickNote()
{
    MasterTrace(QStringLiteral("AddQuickNote"));
    if (!FLoggedIn || !DBConnected())
        return;
    TfrmClientNotes dialog(this, FMaster);
    ShowModalDimmed(&dialog);
}

void TfrmMaster::EditAgents()
{
    MasterTrace(QStringLiteral("EditAgents"));
    if (!FLoggedIn || !DBConnected())
        return;
    TfrmAgentEditor dialog(this, *FDBAccess);
    ShowModalDimmed(&dialog);
}

void TfrmMaster::ClientActionClick(QAction* aAction)
{
    // The backstage view closes once the command has started.
    QMetaObject::invokeMethod(this, &TfrmMaster::HideBackstage, Qt::QueuedConnection);
    const QString name = aAction->objectName();
    if (name == QLatin1String("bvgciLoad"))
        LoadClient();
    else if (name == QLatin1String("bvgciNew"))
        NewEditClient(false);
    else if (name == QLatin1String("bvgciModify"))
        NewEditClient(true);
    else if (name == QLatin1String("bvgciDelete"))
        DeleteClient();
    else if (name == QLatin1String("bvgciQuickNote"))
        AddQuickNote();
    else if (name == QLatin1String("bvgciSaveChanges"))
        SaveData(true);
}

// ---- the "Client Management" page ----------------------------------------------------------

void TfrmMaster::RefreshClientPage()
{
    MasterTrace(QStringLiteral("RefreshClientPage"));
    if (!FClientPage)
        return;
    const bool connected = FLoggedIn && DBConnected();
    TdmMaster* dm = connected ? &FMaster : nullptr;
    rbvgcActiveClient->setText(dm ? EscapeAccelerators(dm->ClientSpouseName()) : QString());
    rbvgcActiveClient->setVisible(!rbvgcActiveClient->text().isEmpty());

    sbRecentClients->setVisible(FMRUClients && FMRUClients->Enabled());
    for (QToolButton* old : rbvgcRecentClients->findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    TClientNameList names;
    if (dm && FMRUClients)
    {
        const QList<int> ids = RecentClientIDs(*FMRUClients, dm->ClientID());
        if (!ids.isEmpty())
            dm->GetClientNames(TIntegerArray(ids.cbegin(), ids.cend()), names);
    }
    const QList<TRecentClientItem> items = RecentClientItems(names);
    lblRecentClients->setText(RecentClientsGroupCaption(static_cast<int>(items.size())));
    for (int i = 0; i < items.size(); ++i)
    {
        const TRecentClientItem& item = items[i];
        QToolButton* button = GalleryButton(rbvgcRecentClients, QStringLiteral("rbvgcRecentClientsItem%1").arg(i + 1),
                                            EscapeAccelerators(item.Caption));
        button->setIcon(QApplication::style()->standardIcon(QStyle::SP_FileIcon));
        button->setProperty("KeyTip", item.KeyTip);
        button->setProperty("Tag", item.ClientID);
        if (!item.KeyTip.isEmpty())
            button->setToolTip(QStringLiteral("%1 (%2)").arg(item.Caption, item.KeyTip));
        const int id = item.ClientID;
        connect(button, &QToolButton::clicked, this, [this, id] { RecentClientClicked(id); });
        rbvgcRecentClients->layout()->addWidget(button);
    }
    FSaveChangesItem->setEnabled(connected && AnyDataChanged(false));
}

void TfrmMaster::RecentClientClicked(int aClientID)
{
    MasterTrace(QStringLiteral("RecentClientClicked"));
    if (::CheckForChangesToSave(*this, false) == scrCancel)
        return;
    CloseChildren();
    QMetaObject::invokeMethod(this, &TfrmMaster::HideBackstage, Qt::QueuedConnection);
    LoadClientFile(aClientID);
}

// ---- the client-name strip -------------------------------------------------------------

bool TfrmMaster::ClientIDFadeRunning() const
{
    return tmrClientIDFade && tmrClientIDFade->isActive();
}

void TfrmMaster::ClientIDFadeTimer()
{
    FClientIDFade = NextClientIDFade(FClientIDFade, FMouseOverClientName);
    pbClientsName->update();
    if (!ClientIDFading(FClientIDFade))
        tmrClientIDFade->stop();
}

void TfrmMaster::ClientNameStripMouseEnter()
{
    FMouseOverClientName = true;
    FClientIDFade = ClientIDFadeOnEnter(FClientIDFade);
    tmrClientIDFade->start();
}

void TfrmMaster::ClientNameStripMouseLeave()
{
    FMouseOverClientName = false;
    tmrClientIDFade->start();
}
