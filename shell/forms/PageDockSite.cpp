#include "shell/forms/PageDockSite.h"

#include "core/types/IniFiles.h"

#include <QMainWindow>
#include <QScopeGuard>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TDockPanel::TDockPanel(const QString& aName, const QString& aCaption, QWidget* aParent)
    : QDockWidget(aCaption, aParent)
{
    setObjectName(aName);
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::RightDockWidgetArea);
}

void TDockPanel::SetAutoHide(bool aValue)
{
    FAutoHide = aValue;
    if (widget())
        widget()->setVisible(!aValue);
}

TPageDockSite::TPageDockSite(QWidget* aPage)
{
    auto* layout = new QVBoxLayout(aPage);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A main window inside the page, so that panels dock beside the main
    // panel.
    FdstMain = new QMainWindow(aPage, Qt::Widget);
    // QMainWindow makes itself a window whatever flags it is given; the
    // dock site belongs inside the page.
    FdstMain->setWindowFlags(Qt::Widget);
    FdstMain->setObjectName(u"dstMain"_s);
    FdstMain->setDockOptions(QMainWindow::AnimatedDocks);
    FdpnlMain = new QWidget(FdstMain);
    FdpnlMain->setObjectName(u"dpnlMain"_s);
    FdstMain->setCentralWidget(FdpnlMain);
    FdstMain->hide();
    layout->addWidget(FdstMain);
    FpnlPage = new QWidget(aPage);
    FpnlPage->setObjectName(u"pnlPage"_s);
    layout->addWidget(FpnlPage);
}

void TPageDockSite::Init(bool aUsesDockSite)
{
    if (FInitialized)
        return;
    FInitialized = true;
    FdstMain->setVisible(aUsesDockSite);
    FpnlPage->setVisible(!aUsesDockSite);
}

bool TPageDockSite::Used() const
{
    return !FdstMain->isHidden();
}

QWidget* TPageDockSite::MainArea() const
{
    return Used() ? FdpnlMain : FpnlPage;
}

TDockPanel* TPageDockSite::CreateDockPanel(const QString& aName, const QString& aCaption)
{
    auto* panel = new TDockPanel(aName, aCaption, FdstMain);
    FdstMain->addDockWidget(Qt::RightDockWidgetArea, panel);
    FDockPanels.emplace_back(panel);
    return panel;
}

std::vector<TDockPanel*> TPageDockSite::DockPanels() const
{
    std::vector<TDockPanel*> panels;
    for (const QPointer<TDockPanel>& panel : FDockPanels)
        if (panel)
            panels.push_back(panel.data());
    return panels;
}

void TPageDockSite::LoadLayout(const TCustomIniFile& aIni, const TSectionOf& aSectionOf)
{
    if (!Used())
        return;
    // The panels change together, drawn once. What is restored is the dock
    // site's own switch: read through updatesEnabled() it would also say
    // "off" while a window around it is held (the main window while a
    // calculator opens), and writing that back would keep the page from
    // ever painting again.
    const bool heldOff = FdstMain->testAttribute(Qt::WA_ForceUpdatesDisabled);
    FdstMain->setUpdatesEnabled(false);
    auto restore = qScopeGuard([this, heldOff] { FdstMain->setUpdatesEnabled(!heldOff); });
    for (TDockPanel* panel : DockPanels())
    {
        const QString section = aSectionOf(*panel);
        panel->setVisible(aIni.ReadBool(section, u"Visible"_s, !panel->isHidden()));
        panel->SetAutoHide(aIni.ReadBool(section, u"AutoHide"_s, panel->AutoHide()));
    }
}

void TPageDockSite::SaveLayout(TCustomIniFile& aIni, const TSectionOf& aSectionOf) const
{
    if (!Used())
        return;
    for (TDockPanel* panel : DockPanels())
    {
        const QString section = aSectionOf(*panel);
        aIni.WriteBool(section, u"Visible"_s, !panel->isHidden());
        aIni.WriteBool(section, u"AutoHide"_s, panel->AutoHide());
    }
}
