// The main window's look: the "Appearance" tab (skin, palette, ribbon
// style and options, status bar), the status bar itself, the quick-access
// toolbar kept in the agent's settings, the help context, the command
// pictures, and the backdrop and logo that glide to their places.
#include "shell/main/Master.h"

#include "core/AgentSetup.h"
#include "core/Config.h"
#include "core/DataConnSettings.h"
#include "core/SystemSetup.h"
#include "core/Tracing.h"
#include "core/UISettings.h"
#include "core/types/DateTime.h"
#include "core/types/IniFiles.h"
#include "core/ui/Appearance.h"
#include "platform/registry/Registry.h"
#include "platform/trace/Trace.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"
#include "platform/ui/Skins.h"
#include "shell/forms/CalcForm.h"
#include "shell/main/HelpGuideViewer.h"
#include "shell/main/HelpGuides.h"
#include "shell/main/MasterAppearanceGallery.h"
#include "shell/main/MasterAppearanceLogic.h"
#include "shell/main/MasterTrace.h"
#include "shell/main/MasterWidgets.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

TSystemSetup* AppearanceSystemSettings()
{
    return GetConfigAs<TSystemSetup>(QStringLiteral("System"));
}

// Runs a callback when the watched widget receives an event of one type
// (its resize, a click).
class TEventWatcher : public QObject
{
public:
    TEventWatcher(QWidget* aWatched, QEvent::Type aType, std::function<void()> aCallback)
        : QObject(aWatched), FType(aType), FCallback(std::move(aCallback))
    {
        aWatched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override
    {
        if (aEvent->type() == FType && FCallback)
            FCallback();
        return QObject::eventFilter(aWatched, aEvent);
    }

private:
    QEvent::Type FType;
    std::function<void()> FCallback;
};

// A skin's swatch for the gallery: its window, button and highlight
// colours.
QIcon SkinSwatch(const QString& aSkinName)
{
    const QPalette palette = TSkinController::BuildPalette(aSkinName, QString());
    QPixmap pixmap(32, 24);
    pixmap.fill(palette.color(QPalette::Window));
    QPainter painter(&pixmap);
    painter.fillRect(QRect(0, 0, 32, 7), palette.color(QPalette::Highlight));
    painter.fillRect(QRect(4, 10, 24, 10), palette.color(QPalette::Base));
    painter.setPen(palette.color(QPalette::Text));
    painter.drawRect(QRect(4, 10, 23, 9));
    painter.setPen(palette.color(QPalette::Mid));
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return QIcon(pixmap);
}

// A picture of our own drawing at aScale of its design size; null when the
// program carries none under that name.
QPixmap RenderArtwork(const QString& aResource, double aScale)
{
    if (!QFile::exists(aResource))
        return QPixmap();
    QSvgRenderer renderer(aResource);
    if (!renderer.isValid())
        return QPixmap();
    const QSize size = (QSizeF(renderer.defaultSize()) * aScale).toSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return QPixmap::fromImage(image);
}

}   // namespace

// ---- the Appearance tab ----------------------------------------------------------------

void TfrmMaster::CreateAppearanceControls()
{
    barSkins = rbntAppearance->AddGroup(QStringLiteral("barSkins"), QStringLiteral("Skins"));
    skglrSkinGallery = new TRibbonGallery(barSkins, 3);
    skglrSkinGallery->setObjectName(QStringLiteral("skglrSkinGallery"));
    for (const QString& skin : TSkinController::InstalledSkinNames())
        skglrSkinGallery->AddItem(skin, TSkinController::SkinDisplayName(skin), SkinSwatch(skin));
    barSkins->AddWidget(skglrSkinGallery);
    connect(skglrSkinGallery, &TRibbonGallery::ItemClicked, this, &TfrmMaster::SkinGalleryClick);
    dxbliSkinPaletteChooser = NewBarItem(QStringLiteral("dxbliSkinPaletteChooser"), QStringLiteral("Color Palette"));
    auto* paletteMenu = new QMenu(this);
    paletteMenu->setObjectName(QStringLiteral("dxbliSkinPaletteChooserMenu"));
    dxbliSkinPaletteChooser->setMenu(paletteMenu);
    connect(paletteMenu, &QMenu::aboutToShow, this, &TfrmMaster::PopulatePaletteMenu);
    barSkins->AddButton(dxbliSkinPaletteChooser);

    TRibbonGroup* ribbonOptions =
        rbntAppearance->AddGroup(QStringLiteral("barRibbonOptions"), QStringLiteral("Ribbon Options"));
    auto* styleBox = new QWidget(ribbonOptions);
    auto* styleLayout = new QHBoxLayout(styleBox);
    styleLayout->setContentsMargins(0, 0, 0, 0);
    styleLayout->addWidget(new QLabel(QStringLiteral("Style"), styleBox));
    beiRibbonBarStyle = new QComboBox(styleBox);
    beiRibbonBarStyle->setObjectName(QStringLiteral("beiRibbonBarStyle"));
    for (const QPair<QString, int>& item : RibbonStyleItems())
        beiRibbonBarStyle->addItem(item.first, item.second);
    styleLayout->addWidget(beiRibbonBarStyle);
    ribbonOptions->AddWidget(styleBox);
    connect(beiRibbonBarStyle, &QComboBox::currentIndexChanged, this, &TfrmMaster::RibbonStyleChanged);
    dxblbShowTabGroups = NewBarItem(QStringLiteral("dxblbShowTabGroups"), QStringLiteral("Minimize Ribbon Bar"));
    dxbbRibbonForm = NewBarItem(QStringLiteral("dxbbRibbonForm"), QStringLiteral("Ribbon Form"));
    dxbbShowQAT = NewBarItem(QStringLiteral("dxbbShowQAT"), QStringLiteral("Quick Access Toolbar"));
    dxbeiUIScale = NewBarItem(QStringLiteral("dxbeiUIScale"), QStringLiteral("Scale Setting"));
    for (QAction* toggle : {dxblbShowTabGroups, dxbbRibbonForm, dxbbShowQAT})
    {
        toggle->setCheckable(true);
        ribbonOptions->AddButton(toggle, rbsSmall);
    }
    dxblbShowTabGroups->setChecked(true);
    // The scale follows the desktop's; the setting has nothing to choose.
    SetBarItemVisible(dxbeiUIScale, false);
    connect(dxblbShowTabGroups, &QAction::triggered, this, &TfrmMaster::ShowTabGroupsClick);
    connect(dxbbRibbonForm, &QAction::triggered, this, &TfrmMaster::RibbonFormClick);
    connect(dxbbShowQAT, &QAction::triggered, this, &TfrmMaster::ShowQATClick);

    TRibbonGroup* statusBar = rbntAppearance->AddGroup(QStringLiteral("barStatusBar"), QStringLiteral("Status Bar"));
    dxbbShowStatusBar = NewBarItem(QStringLiteral("dxbbShowStatusBar"), QStringLiteral("Show Status Bar"));
    dxbbShowDateInStatusBar =
        NewBarItem(QStringLiteral("dxbbShowDateInStatusBar"), QStringLiteral("Show Date in Status Bar"));
    dxbbShowTimeInStatusBar =
        NewBarItem(QStringLiteral("dxbbShowTimeInStatusBar"), QStringLiteral("Show Time in Status Bar"));
    for (QAction* toggle : {dxbbShowStatusBar, dxbbShowDateInStatusBar, dxbbShowTimeInStatusBar})
    {
        toggle->setCheckable(true);
        statusBar->AddButton(toggle, rbsSmall);
        connect(toggle, &QAction::triggered, this, &TfrmMaster::ShowStatusBarClick);
    }
    dxbbShowStatusBar->setChecked(true);

    connect(FRibbon, &TRibbon::TabChanged, this, &TfrmMaster::RibbonTabChanged);
    connect(FRibbon, &TRibbon::ShowTabGroupsChanged, this, [this] {
        UpdateHelpContext();
        RestartBackImageTimer();
    });
}

void TfrmMaster::RibbonTabChanged()
{
    RefreshRibbonTabControls();
}

void TfrmMaster::RefreshRibbonTabControls()
{
    if (!FFormCreated)
        return;
    if (FRibbon->ActiveTab() == rbntAppearance)
    {
        TPELXUISettings* settings = GetUISettings();
        TSkinColorMgr* colors = GetSkinColorMgr();
        const bool useSkins = colors && colors->UseSkins();
        skglrSkinGallery->setEnabled(useSkins);
        dxbliSkinPaletteChooser->setEnabled(useSkins);
        skglrSkinGallery->SetSelectedItem(settings->SkinName());
        {
            const QSignalBlocker block(beiRibbonBarStyle);
            beiRibbonBarStyle->setCurrentIndex(beiRibbonBarStyle->findData(settings->RibbonBarStyle()));
        }
        dxbbRibbonForm->setChecked(settings->SupportNonClientDrawing());
        dxblbShowTabGroups->setChecked(!FRibbon->ShowTabGroups());
        if (TSystemSetup* system = AppearanceSystemSettings())
        {
            dxbbShowStatusBar->setChecked(!RibbonStatusBar->isHidden());
            dxbbShowDateInStatusBar->setChecked(system->ShowDateInStatusBar());
            dxbbShowTimeInStatusBar->setChecked(system->ShowTimeInStatusBar());
            dxbbShowQAT->setChecked(system->ShowQuickAccessToolbar());
        }
    }
    UpdateHelpContext();
}

void TfrmMaster::UpdateHelpContext()
{
    const bool ribbonActive = FRibbon->isAncestorOf(QApplication::focusWidget());
    const TRibbonTab* tab = FRibbon->ActiveTab();
    FHelpContext = HelpContextFor(ribbonActive, tab ? tab->objectName() : QString());
}

// ---- help -----------------------------------------------------------------------------------

namespace {

TfrmMaster::THelpViewer& HelpViewer()
{
    static TfrmMaster::THelpViewer viewer;
    return viewer;
}

}   // namespace

void TfrmMaster::SetHelpViewer(THelpViewer aViewer)
{
    HelpViewer() = std::move(aViewer);
}

void TfrmMaster::ConfigHelp()
{
    QToolButton* button = FRibbon->HelpButton();
    button->setObjectName(QStringLiteral("RibbonHelpButton"));
    connect(FRibbon, &TRibbon::HelpButtonClicked, this, [this] { ShowHelp(); });
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    f1->setObjectName(QStringLiteral("scHelp"));
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] { ShowHelp(); });
    SetHelpFile(QCoreApplication::applicationDirPath() + QStringLiteral("/KTWHelp.CHM"));
}

void TfrmMaster::SetHelpFile(const QString& aFile)
{
    FHelpFile = aFile;
    const bool installed = HelpInstalled();
    QToolButton* button = FRibbon->HelpButton();
    // Without the help file the adviser's guides that come with the
    // program answer.
    button->setEnabled(true);
    // The screen tip is made for a bar item; the button takes its text.
    QAction tip;
    QString description = QStringLiteral("Help for using PELX");
    if (!installed)
        description += QStringLiteral("\n\nOpens the adviser's guide of the active calculator.");
    SetScreenTip(&tip, QStringLiteral("PELX Help"), description, QStringLiteral(":/png/HELP_128"));
    button->setToolTip(tip.toolTip());
}

bool TfrmMaster::HelpInstalled() const
{
    return !FHelpFile.isEmpty() && QFileInfo(FHelpFile).isFile();
}

int TfrmMaster::ActiveControlHelpContext()
{
    QWidget* focus = QApplication::focusWidget();
    if (!focus || focus->window() != this)
        return 0;
    UpdateHelpContext();
    // A control of a calculator or of a page answers with its own window's
    // topic; the MDI client area and the main window's own controls with the
    // main window's.
    for (QWidget* w = focus; w && w != this; w = w->parentWidget())
    {
        bool ok = false;
        const int context = w->property("HelpContext").toInt(&ok);
        if (ok && context > 0)
            return context;
    }
    return FHelpContext;
}

bool TfrmMaster::ShowHelp()
{
    if (!HelpInstalled())
    {
        TCalculateForm* calc = ActiveCalculator();
        ShowHelpGuide(HelpGuidePage(calc ? calc->CalcClass().ClassName : QString()));
        return true;
    }
    const int context = ActiveControlHelpContext();
    MasterTrace(QStringLiteral("ShowHelp %1").arg(context));
    if (HelpViewer())
        return HelpViewer()(FHelpFile, context);
    // The desktop's viewer opens the file at its start: a topic number
    // cannot be handed to it.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FHelpFile));
}

void TfrmMaster::ShowHelpContents()
{
    if (HelpInstalled() && HelpViewer())
        HelpViewer()(FHelpFile, 0);
    else if (HelpInstalled())
        QDesktopServices::openUrl(QUrl::fromLocalFile(FHelpFile));
    else
        ShowHelpGuide(HelpGuideIndex);
}

TfrmHelpGuide* TfrmMaster::HelpGuide() const
{
    return FHelpGuide;
}

void TfrmMaster::ShowHelpGuide(const QString& aPage)
{
    MasterTrace(QStringLiteral("ShowHelpGuide ") + aPage);
    if (!FHelpGuide)
        FHelpGuide = new TfrmHelpGuide(this, GetConfigAs<TAgentSetup>(QStringLiteral("Agents")));
    FHelpGuide->ShowPage(aPage);
    FHelpGuide->show();
    FHelpGuide->raise();
    FHelpGuide->activateWindow();
}

void TfrmMaster::SkinGalleryClick(const QString& aSkinName)
{
    TPELXUISettings* settings = GetUISettings();
    if (aSkinName.compare(settings->SkinName(), Qt::CaseInsensitive) == 0)
        return;
    settings->SetSkinName(aSkinName);
    ApplyUISettings();
    RefreshRibbonTabControls();
}

void TfrmMaster::PopulatePaletteMenu()
{
    QMenu* menu = dxbliSkinPaletteChooser->menu();
    menu->clear();
    TSkinColorMgr* colors = GetSkinColorMgr();
    if (!colors)
        return;
    QStringList names;
    colors->SkinController()->PopulateSkinColorPalettes(names);
    QString active = colors->SkinPaletteName();
    if (!names.contains(active, Qt::CaseInsensitive))
        active = QStringLiteral("Default");
    auto* group = new QActionGroup(menu);
    for (const QString& name : names)
    {
        QAction* item = menu->addAction(name);
        item->setObjectName(QStringLiteral("dxbliSkinPaletteChooser_") + name);
        item->setCheckable(true);
        item->setChecked(name.compare(active, Qt::CaseInsensitive) == 0);
        group->addAction(item);
        connect(item, &QAction::triggered, this, [this, name] { PaletteClick(name); });
    }
}

void TfrmMaster::PaletteClick(const QString& aPalette)
{
    GetUISettings()->SetPaletteName(aPalette);
    ApplyUISettings();
    RefreshRibbonTabControls();
}

void TfrmMaster::RibbonStyleChanged(int aIndex)
{
    if (FOpeningProgram || aIndex < 0)
        return;
    GetUISettings()->SetRibbonBarStyle(static_cast<TRibbonStyle>(beiRibbonBarStyle->itemData(aIndex).toInt()));
    UpdateProgramViewLevels();
    ApplyUISettings();
}

void TfrmMaster::ShowTabGroupsClick()
{
    // Down means minimised: the groups hidden.
    GetUISettings()->SetShowRibbonTabGroups(!dxblbShowTabGroups->isChecked());
    ApplyUISettings();
}

void TfrmMaster::RibbonFormClick()
{
    // Kept as a setting: the window frame is the desktop's here.
    GetUISettings()->SetSupportNonClientDrawing(dxbbRibbonForm->isChecked());
    ApplyUISettings();
}

void TfrmMaster::ShowQATClick()
{
    if (TSystemSetup* system = AppearanceSystemSettings())
        system->SetShowQuickAccessToolbar(dxbbShowQAT->isChecked());
    RestartStatusBarTimer();
}

void TfrmMaster::ShowStatusBarClick()
{
    if (TSystemSetup* system = AppearanceSystemSettings())
    {
        system->SetStatusVisible(dxbbShowStatusBar->isChecked());
        system->SetShowDateInStatusBar(dxbbShowDateInStatusBar->isChecked());
        system->SetShowTimeInStatusBar(dxbbShowTimeInStatusBar->isChecked());
    }
    UpdateStatusBar();
    UpdateDateTimePanel();
    RestartBackImageTimer();
}

void TfrmMaster::CreateStatusBarMenu()
{
    dxbbStatusBar = NewBarItem(QStringLiteral("dxbbStatusBar"), QStringLiteral("Status Bar"));
    dxbbStatusBar->setCheckable(true);
    connect(dxbbStatusBar, &QAction::triggered, this, &TfrmMaster::StatusBarPopupClick);
    RibbonStatusBar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(RibbonStatusBar, &QWidget::customContextMenuRequested, this, [this](const QPoint& aPos) {
        dxbbStatusBar->setChecked(!RibbonStatusBar->isHidden());
        QMenu menu(this);
        menu.addAction(dxbbStatusBar);
        menu.exec(RibbonStatusBar->mapToGlobal(aPos));
    });
}

void TfrmMaster::StatusBarPopupClick()
{
    MasterTrace(QStringLiteral("dxbbStatusBarClick"));
    if (TSystemSetup* system = AppearanceSystemSettings())
        system->SetStatusVisible(dxbbStatusBar->isChecked());
    UpdateStatusBar();
}

// ---- skins and the ribbon's look -----------------------------------------------------------

void TfrmMaster::ApplyUISettings()
{
    TPELXUISettings* settings = GetUISettings();
    FRibbon->SetColorSchemeName(settings->SkinName());
    FRibbon->SetStyle(settings->RibbonBarStyle());
    FRibbon->SetShowTabGroups(settings->ShowRibbonTabGroups());
    FRibbon->SetSupportNonClientDrawing(settings->SupportNonClientDrawing());
    TSkinColorMgr* colors = GetSkinColorMgr();
    if (!colors || !colors->UseSkins())
        return;
    bool changed = colors->SkinName().compare(settings->SkinName(), Qt::CaseInsensitive) != 0;
    colors->SetSkinName(settings->SkinName());
    const TPaletteChoice choice =
        ChooseSkinPalette(TSkinController::SkinPaletteNames(colors->SkinName()), settings->PaletteName());
    if (!choice.ShowList)
        SetBarItemVisible(dxbliSkinPaletteChooser, false);
    else
    {
        if (choice.StoreDefault)
            settings->SetPaletteName(choice.Palette);
        if (!changed)
            changed = colors->SkinPaletteName().compare(choice.Palette, Qt::CaseInsensitive) != 0;
        colors->SetSkinPaletteName(choice.Palette);
        SetBarItemVisible(dxbliSkinPaletteChooser, true);
    }
    if (changed)
        SkinChangedBroadcast();
}

// ---- the status bar ---------------------------------------------------------------------------

void TfrmMaster::UpdateStatusBar()
{
    ClearStaleStatusHint();
    TSystemSetup* system = AppearanceSystemSettings();
    if (!system)
        return;
    if (FRibbon->ShowQuickAccessToolbar() != system->ShowQuickAccessToolbar())
        FRibbon->SetShowQuickAccessToolbar(system->ShowQuickAccessToolbar());
    const bool wasVisible = !RibbonStatusBar->isHidden();
    RibbonStatusBar->setVisible(system->StatusVisible());
    dxbbShowDateInStatusBar->setEnabled(system->StatusVisible());
    dxbbShowTimeInStatusBar->setEnabled(system->StatusVisible());
    // The clock and the lock keys tick with this timer; a status bar shown
    // again gets its panels laid out.
    if (system->StatusVisible())
        RibbonStatusBar->UpdateKeyboardPanel();
    if (system->StatusVisible() && (!wasVisible || system->ShowDateInStatusBar() || system->ShowTimeInStatusBar()))
        UpdateDateTimePanel();
}

void TfrmMaster::RestartStatusBarTimer()
{
    tmrUpdateStatusBar->stop();
    tmrUpdateStatusBar->start();
}

void TfrmMaster::DefineStatusBar()
{
    MasterTrace(QStringLiteral("DefineStatusBar"));
    RestartStatusBarTimer();
}

void TfrmMaster::UpdateDateTimePanel()
{
    TSystemSetup* system = AppearanceSystemSettings();
    if (!system || RibbonStatusBar->isHidden())
        return;
    const bool showDate = system->ShowDateInStatusBar();
    const bool showTime = system->ShowTimeInStatusBar();
    bool layoutChanged = false;
    if (RibbonStatusBar->PanelVisible(4) != (showDate || showTime))
    {
        RibbonStatusBar->SetPanelVisible(4, showDate || showTime);
        layoutChanged = true;
    }
    const QDateTime now = DateTimeToQDateTime(Now());
    const QString text =
        DateTimePanelText(showDate, showTime, QLocale::system().toString(now.date(), QLocale::ShortFormat),
                          now.time().toString(FTimeFormat));
    if (RibbonStatusBar->PanelText(4).compare(text, Qt::CaseInsensitive) != 0)
    {
        SetPanelText(4, text, false);
        layoutChanged = true;
    }
    if (layoutChanged)
        LayoutStatusBar();
}

void TfrmMaster::SetPanelText(int aPanel, const QString& aText, bool aRelayout)
{
    if (RibbonStatusBar->PanelText(aPanel).compare(aText, Qt::CaseInsensitive) == 0)
        return;
    RibbonStatusBar->SetPanelText(aPanel, aText);
    const int width = RibbonStatusBar->fontMetrics().horizontalAdvance(aText) + 15;
    const bool changed = width != RibbonStatusBar->PanelWidth(aPanel);
    RibbonStatusBar->SetPanelWidth(aPanel, width);
    if (changed && aRelayout)
        LayoutStatusBar();
}

void TfrmMaster::LayoutStatusBar()
{
    std::array<int, 5> widths{};
    std::array<bool, 5> visible{};
    for (int i = 0; i < TRibbonStatusBar::PanelCount; ++i)
    {
        widths[i] = RibbonStatusBar->PanelWidth(i);
        visible[i] = RibbonStatusBar->PanelVisible(i);
    }
    // Never narrower than designed: the hints need the room.
    RibbonStatusBar->SetPanelWidth(0, std::max(300, StatusPanel0Width(width(), widths, visible)));
    RibbonStatusBar->update();
}

void TfrmMaster::resizeEvent(QResizeEvent* aEvent)
{
    TPELXBaseForm::resizeEvent(aEvent);
    if (QCoreApplication::closingDown())
        return;
    // The pictures follow the background panel's own size (its resize
    // lays them out), which changes with the window and with the ribbon.
    LayoutStatusBar();
}

// ---- the quick-access toolbar ----------------------------------------------------------------

void TfrmMaster::SaveQuickAccessToolbar()
{
    TConfig* config = GetConfig();
    if (!FRibbon->ShowQuickAccessToolbar() || !config || !config->INIFile())
        return;
    TRibbonQuickAccessToolbar* toolbar = FRibbon->QuickAccessToolbar();
    QList<TQuickAccessEntry> entries;
    for (int i = 0; i < toolbar->LinkCount(); ++i)
        if (QAction* action = toolbar->LinkAction(i))
            entries.append({action->objectName(), toolbar->LinkVisible(i)});
    SaveQuickAccessEntries(*config->INIFile(), entries);
}

void TfrmMaster::LoadQuickAccessToolbar()
{
    TSystemSetup* system = AppearanceSystemSettings();
    TConfig* config = GetConfig();
    const bool visible = system && system->ShowQuickAccessToolbar();
    FRibbon->SetShowQuickAccessToolbar(visible);
    if (!visible || !config || !config->INIFile())
        return;
    // The window's own commands and the calculators' commands; a command of
    // a calculator window's own ribbon is no item of the main window.
    const auto item = [this](const QString& aName) -> QAction* {
        if (auto* action = findChild<QAction*>(aName, Qt::FindDirectChildrenOnly))
            return action;
        return alPrograms->findChild<QAction*>(aName, Qt::FindDirectChildrenOnly);
    };
    TRibbonQuickAccessToolbar* toolbar = FRibbon->QuickAccessToolbar();
    toolbar->RemoveAllLinks();
    const QList<TQuickAccessEntry> entries =
        LoadQuickAccessEntries(*config->INIFile(), [&item](const QString& aName) { return item(aName) != nullptr; });
    for (const TQuickAccessEntry& entry : entries)
        toolbar->AddLink(item(entry.Name), entry.Visible);
}

// ---- command pictures ------------------------------------------------------------------------

void TfrmMaster::AssignCommandIcons()
{
    const auto picture = [](const QString& aName) {
        QIcon icon;
        for (const char* size : {"_16", "_32"})
        {
            const QString resource = QStringLiteral(":/png/") + aName + QLatin1String(size);
            if (QFile::exists(resource))
                icon.addFile(resource);
        }
        return icon;
    };
    const QIcon fallback = picture(QStringLiteral("COMMAND"));
    // The window's own commands, and those the ribbon groups hold wherever
    // they are owned (the debug tabs keep theirs on an owner of their own).
    QList<QAction*> actions = findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly);
    for (TRibbonGroup* group : FRibbon->findChildren<TRibbonGroup*>())
        for (QAction* action : group->Actions())
            if (!actions.contains(action))
                actions << action;
    for (QAction* action : actions)
    {
        if (action->objectName().isEmpty())
            continue;
        const QIcon icon = picture(action->objectName());
        if (!icon.isNull())
            action->setIcon(icon);
        else if (action->icon().isNull())
            action->setIcon(fallback);
    }
    for (int i = 0; i < FFileMenu->TabCount(); ++i)
    {
        TBackstageTab* page = FFileMenu->Tab(i);
        const QIcon icon = picture(page->objectName());
        page->TabButton()->setIcon(icon.isNull() ? fallback : icon);
        page->TabButton()->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    for (QToolButton* button : FFileMenu->findChildren<QToolButton*>())
        if (button->defaultAction())
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    btnConfigClientMgmt->setIcon(picture(QStringLiteral("CONFIG")));
    const QIcon mainIcon = picture(QStringLiteral("rbsvtsClient"));
    if (!mainIcon.isNull())
        setWindowIcon(mainIcon);
}

// ---- backdrop and logo --------------------------------------------------------------------------

void TfrmMaster::ConfigBackImage()
{
    MasterTrace(QStringLiteral("ConfigBackImage"));
    if (!FBackImageLoaded)
    {
        FBackImageLoaded = true;
        new TEventWatcher(pnlMain, QEvent::Resize, [this] { LayoutBackImages(); });
        new TEventWatcher(imgZLS, QEvent::MouseButtonRelease, [this] { OpenWebSite(); });
    }
    // A picture the installation supplies comes first; else our own.
    FBackPicture = QPixmap();
    for (const char* resource : {":/png/BACKDROP_PNG", ":/png/BACKDROP_JPG"})
        if (FBackPicture.load(QString::fromLatin1(resource)))
            break;
    if (FBackPicture.isNull())
        FBackPicture = RenderArtwork(QStringLiteral(":/art/BACKDROP_SVG"), GetPPIScale());
    FLogoPicture = RenderArtwork(QStringLiteral(":/art/LOGO_SVG"), GetPPIScale());
    imgZLS->setPixmap(FLogoPicture);
    imgZLS->setToolTip(WebSiteURL());
    if (!FBackPicture.isNull())
        SizeBackImage();
}

void TfrmMaster::SizeBackImage()
{
    const double scale = GetPPIScale();
    const bool ownDrawing =
        !QFile::exists(QStringLiteral(":/png/BACKDROP_PNG")) && !QFile::exists(QStringLiteral(":/png/BACKDROP_JPG"));
    // Our drawing is rendered at the scale already.
    const QSize size = ownDrawing ? FBackPicture.size()
                                  : QSize(static_cast<int>(FBackPicture.width() * scale),
                                          static_cast<int>(FBackPicture.height() * scale));
    imgBack->resize(size);
    imgBack->setPixmap(FBackPicture.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    LayoutBackImages();
}

void TfrmMaster::LayoutBackImages()
{
    if (!pnlMain->isVisible() || !FFormCreated)
        return;
    const int margin = ScaleByPPI(25);
    const TBackImageTargets targets = BackImageTargets(pnlMain->size(), imgBack->size(), imgZLS->height(), margin);
    bool moving = false;
    if (!imgBack->isHidden() && FAnimateBackImage)
        moving = GlideImage(imgBack, targets.BackTop, targets.BackLeft);
    else if (!FBackPicture.isNull())
    {
        imgBack->move(targets.BackLeft, targets.BackTop);
        imgBack->show();
    }
    if (!imgZLS->isHidden() && FAnimateBackImage)
        moving = GlideImage(imgZLS, targets.LogoTop, 0) || moving;
    else if (!FLogoPicture.isNull())
    {
        imgZLS->resize(FLogoPicture.size());
        // The logo's height decided its top.
        imgZLS->move(imgZLS->x(), pnlMain->height() - (imgZLS->height() + margin));
        imgZLS->show();
    }
    if (moving && !tmrUpdateBackImg->isActive())
        tmrUpdateBackImg->start();
    else if (!moving)
        tmrUpdateBackImg->stop();
}

bool TfrmMaster::GlideImage(QLabel* aImage, int aTargetTop, int aTargetLeft)
{
    QPoint pos = aImage->pos();
    const bool moved = ::GlideImage(pos, aTargetTop, aTargetLeft, ScaleByPPI(5));
    if (moved)
        aImage->move(pos);
    return moved;
}

void TfrmMaster::RestartBackImageTimer()
{
    tmrUpdateBackImg->stop();
    if (FAnimateBackImage)
        tmrUpdateBackImg->start();
    else
        LayoutBackImages();
}

bool TfrmMaster::BackImageTimerActive() const
{
    return tmrUpdateBackImg->isActive();
}

void TfrmMaster::tmrUpdateBackImgTimer()
{
    LayoutBackImages();
}

QString TfrmMaster::WebSiteURL()
{
    TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(QLatin1String(InstallationRegistryKey)))
        return QString();
    return reg.ReadStringDef(QStringLiteral("WebSiteURL"), QString()).trimmed();
}

void TfrmMaster::OpenWebSite()
{
    const QString url = WebSiteURL();
    MasterTrace(QStringLiteral("OpenWebSite ") + url);
    if (!url.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(url));
}

void TfrmMaster::DoAfterMonitorDpiChanged(int aOldDPI, int aNewDPI)
{
    TPELXBaseForm::DoAfterMonitorDpiChanged(aOldDPI, aNewDPI);
    // Our drawings are rendered at the window's scale: drawn anew.
    ConfigBackImage();
    if (!tmrUpdateBackImg->isActive())
        tmrUpdateBackImg->start();
}

void TfrmMaster::SetBarItemVisible(QAction* aItem, bool aVisible)
{
    aItem->setVisible(aVisible);
    // A button shows its action's text and state, not whether it is shown.
    for (QToolButton* button : findChildren<QToolButton*>())
        if (button->defaultAction() == aItem)
            button->setVisible(aVisible);
}
