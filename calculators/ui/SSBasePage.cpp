#include "calculators/ui/SSBasePage.h"

#include "core/Config.h"
#include "core/types/IniFiles.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QImage>
#include <QMainWindow>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---- TSSDockPanel ----

TSSDockPanel::TSSDockPanel(const QString& aName, const QString& aCaption, QWidget* aParent)
    : QDockWidget(aCaption, aParent)
{
    setObjectName(aName);
    setFeatures(QDockWidget::DockWidgetClosable);
    setAllowedAreas(Qt::RightDockWidgetArea);
}

void TSSDockPanel::SetAutoHide(bool aValue)
{
    FAutoHide = aValue;
    if (widget())
        widget()->setVisible(!aValue);
}

// ---- TfrmBaseSS ----

TfrmBaseSS::TfrmBaseSS(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs, const QString& aName)
    : TPELXBaseForm(aOwner, aName), FData(aData), FCalcs(aCalcs)
{
    SetBorderStyle(bsNone);
    FConfig = GetConfigAs<TSetupSocialSecurity>(QString::fromLatin1(SocialSecuritySettingsKey));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The dock site: a main window inside the page, so that panels dock
    // beside the main panel.
    FdstMain = new QMainWindow(this, Qt::Widget);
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
    FpnlPage = new QWidget(this);
    FpnlPage->setObjectName(u"pnlPage"_s);
    layout->addWidget(FpnlPage);
}

TfrmBaseSS::~TfrmBaseSS()
{
    SaveDockLayoutOnce();
}

bool TfrmBaseSS::PageVisible(const TSocialSecurityData&)
{
    return true;
}

void TfrmBaseSS::InitDockSite()
{
    if (FDockSiteInitialized)
        return;
    FDockSiteInitialized = true;
    const bool docks = UsesDockSite();
    FdstMain->setVisible(docks);
    FpnlPage->setVisible(!docks);
}

QWidget* TfrmBaseSS::MainArea()
{
    InitDockSite();
    return FdstMain->isHidden() ? FpnlPage : FdpnlMain;
}

void TfrmBaseSS::DoDataChanged()
{
    if (FOnDataChanged)
        FOnDataChanged(this);
}

void TfrmBaseSS::DoSavedScenariosChanged()
{
    if (FOnSavedScenariosChanged)
        FOnSavedScenariosChanged(this);
}

std::vector<TSSDockPanel*> TfrmBaseSS::DockPanels() const
{
    std::vector<TSSDockPanel*> panels;
    for (const QPointer<TSSDockPanel>& panel : FDockPanels)
        if (panel)
            panels.push_back(panel.data());
    return panels;
}

QString TfrmBaseSS::DockLayoutSection(const TSSDockPanel& aPanel) const
{
    return QString::fromLatin1(metaObject()->className()) + u'_' + aPanel.objectName();
}

TMemIniFile* TfrmBaseSS::DockLayoutSettings() const
{
    if (FdstMain->isHidden())
        return nullptr;
    TConfig* config = GetConfig();
    return config ? config->INIFile() : nullptr;
}

void TfrmBaseSS::LoadDockLayout()
{
    TMemIniFile* ini = DockLayoutSettings();
    if (!ini)
        return;
    // The panels change together, drawn once. What is restored is the dock
    // site's own switch: read through updatesEnabled() it would also say
    // "off" while a window around it is held (the main window while a
    // calculator opens), and writing that back would keep the page from
    // ever painting again.
    const bool heldOff = FdstMain->testAttribute(Qt::WA_ForceUpdatesDisabled);
    FdstMain->setUpdatesEnabled(false);
    auto restore = qScopeGuard([this, heldOff] { FdstMain->setUpdatesEnabled(!heldOff); });
    for (TSSDockPanel* panel : DockPanels())
    {
        const QString section = DockLayoutSection(*panel);
        panel->setVisible(ini->ReadBool(section, u"Visible"_s, !panel->isHidden()));
        panel->SetAutoHide(ini->ReadBool(section, u"AutoHide"_s, panel->AutoHide()));
    }
}

void TfrmBaseSS::SaveDockLayout()
{
    TMemIniFile* ini = DockLayoutSettings();
    if (!ini)
        return;
    for (TSSDockPanel* panel : DockPanels())
    {
        const QString section = DockLayoutSection(*panel);
        ini->WriteBool(section, u"Visible"_s, !panel->isHidden());
        ini->WriteBool(section, u"AutoHide"_s, panel->AutoHide());
    }
}

void TfrmBaseSS::SaveDockLayoutOnce()
{
    if (FDockLayoutSaved)
        return;
    FDockLayoutSaved = true;
    SaveDockLayout();
}

void TfrmBaseSS::SetHost(TdmMaster* aMaster, TdmSocialSecData* aSSData)
{
    FMaster = aMaster;
    FdmSocialSec = aSSData;
}

bool TfrmBaseSS::GetGraphic(const QString&, QRect, const TSSScenarios&, int, QImage&)
{
    return false;
}

TSSDockPanel* TfrmBaseSS::CreateDockPanel(const QString& aName, const QString& aCaption)
{
    auto* panel = new TSSDockPanel(aName, aCaption, FdstMain);
    FdstMain->addDockWidget(Qt::RightDockWidgetArea, panel);
    FDockPanels.emplace_back(panel);
    return panel;
}

QString TfrmBaseSS::GetBottomAxisCaption(TBottomAxisType aType) const
{
    switch (aType)
    {
    case batAges:
        if (FData->IncludeSpouse())
            return u"%1/%2's Age"_s.arg(FData->Client().FirstName(), FData->Spouse().FirstName());
        return u"%1's Age"_s.arg(FData->Client().FirstName());
    case batCalendarYear: return u"Calendar Year"_s;
    }
    return u"Unknown Axis Type"_s;
}

void TfrmBaseSS::DoShow()
{
    TPELXBaseForm::DoShow();
    InitDockSite();
    if (!FPageAlreadyShown && !FdstMain->isHidden())
        LoadDockLayout();
    FPageAlreadyShown = true;
}

// ---- TBaseSSForms ----

TSSPictureDrawers SSPagePictures(const TBaseSSForms* aPages)
{
    if (!aPages)
        return {};
    return [aPages] {
        std::vector<TSSPictureDrawer> drawers;
        for (TfrmBaseSS* page : *aPages)
            drawers.push_back(
                [page](const QString& aImageName, QRect aRect, const TSSScenarios& aScenarios, int aIndex,
                       QImage& aGraphic) { return page->GetGraphic(aImageName, aRect, aScenarios, aIndex, aGraphic); });
        return drawers;
    };
}

TBaseSSForms::~TBaseSSForms()
{
    Clear();
}

void TBaseSSForms::Add(TfrmBaseSS* aPage)
{
    FPages.push_back(aPage);
}

void TBaseSSForms::Clear()
{
    std::vector<TfrmBaseSS*> pages;
    pages.swap(FPages);
    for (TfrmBaseSS* page : pages)
    {
        page->SaveDockLayoutOnce();
        delete page;
    }
}

TfrmBaseSS* TBaseSSForms::GetByClass(const TfrmBaseSSClass& aClass) const
{
    for (TfrmBaseSS* page : FPages)
        if (aClass.IsInstance && aClass.IsInstance(page))
            return page;
    return nullptr;
}

// ---- TfrmBaseSSClasses ----

void TfrmBaseSSClasses::Add(const TfrmBaseSSClass& aClass)
{
    Remove(aClass.ClassName);
    FClasses.push_back(aClass);
    Sort();
}

void TfrmBaseSSClasses::Remove(const QString& aClassName)
{
    std::erase_if(FClasses, [&](const TfrmBaseSSClass& c) { return c.ClassName == aClassName; });
}

void TfrmBaseSSClasses::Sort()
{
    std::stable_sort(FClasses.begin(), FClasses.end(),
                     [](const TfrmBaseSSClass& a, const TfrmBaseSSClass& b) { return a.PageOrder < b.PageOrder; });
}

const TfrmBaseSSClass* TfrmBaseSSClasses::GetByPageName(const QString& aPageName,
                                                        const TSocialSecurityData& aData) const
{
    for (const TfrmBaseSSClass& c : FClasses)
        if (c.PageTitle && c.PageTitle(aData).compare(aPageName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

const TfrmBaseSSClass* TfrmBaseSSClasses::GetByClassName(const QString& aClassName) const
{
    for (const TfrmBaseSSClass& c : FClasses)
        if (c.ClassName == aClassName)
            return &c;
    return nullptr;
}

TfrmBaseSSClasses& SSPageClasses()
{
    static TfrmBaseSSClasses classes;
    return classes;
}

void RegisterSSPage(const TfrmBaseSSClass& aClass)
{
    SSPageClasses().Add(aClass);
}

void UnregisterSSPage(const QString& aClassName)
{
    SSPageClasses().Remove(aClassName);
}
