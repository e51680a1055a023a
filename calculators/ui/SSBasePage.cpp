/*
 * Provides the behaviour the calculator's pages have in common, the list that owns a content
 * form's pages, and the registry that describes the page classes. A page sets up its dock site
 * late, loads the panel layout at its first show and saves it once, either through the list or in
 * its destructor. Loading and saving do nothing unless the dock site is used and a configuration
 * exists. The registry is sorted again after each addition, so walking it gives the pages in
 * PageOrder.
 */
#include "calculators/ui/SSBasePage.h"

#include "core/Config.h"
#include "core/types/IniFiles.h"
#include "socialsecurity/SSSettings.h"
#include "socialsecurity/SocialSecurityData.h"

#include <QImage>
#include <QMainWindow>

#include <algorithm>

using namespace Qt::StringLiterals;

// ---- TfrmBaseSS ----

TfrmBaseSS::TfrmBaseSS(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs, const QString& aName)
    : TPELXBaseForm(aOwner, aName), FData(aData), FCalcs(aCalcs), FDockSite(this)
{
    SetBorderStyle(bsNone);
    FConfig = GetConfigAs<TSetupSocialSecurity>(QString::fromLatin1(SocialSecuritySettingsKey));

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
    // UsesDockSite is virtual and would still give the base's answer inside the base constructor,
    // so the site is set up here, by the first caller that runs in a derived class or later.
    if (!FDockSite.Initialized())
        FDockSite.Init(UsesDockSite());
}

QWidget* TfrmBaseSS::MainArea()
{
    InitDockSite();
    return FDockSite.MainArea();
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
    return FDockSite.DockPanels();
}

QString TfrmBaseSS::DockLayoutSection(const TSSDockPanel& aPanel) const
{
    // metaObject() gives the page's own class, so panel dpnlGridOptions of a TfrmSSCalcCompare
    // page is kept under "TfrmSSCalcCompare_dpnlGridOptions". Renaming the class or the panel
    // abandons the stored layout.
    return QString::fromLatin1(metaObject()->className()) + u'_' + aPanel.objectName();
}

TMemIniFile* TfrmBaseSS::DockLayoutSettings() const
{
    if (!FDockSite.Used())
        return nullptr;
    TConfig* config = GetConfig();
    return config ? config->INIFile() : nullptr;
}

void TfrmBaseSS::LoadDockLayout()
{
    if (TMemIniFile* ini = DockLayoutSettings())
        FDockSite.LoadLayout(*ini, [this](const TDockPanel& aPanel) { return DockLayoutSection(aPanel); });
}

void TfrmBaseSS::SaveDockLayout()
{
    if (TMemIniFile* ini = DockLayoutSettings())
        FDockSite.SaveLayout(*ini, [this](const TDockPanel& aPanel) { return DockLayoutSection(aPanel); });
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
    return FDockSite.CreateDockPanel(aName, aCaption);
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
    // Loaded at the first show only, because a later load would undo what the user has since
    // changed on the panels.
    if (!FPageAlreadyShown && FDockSite.Used())
        LoadDockLayout();
    FPageAlreadyShown = true;
}

// ---- TBaseSSForms ----

TSSPictureDrawers SSPagePictures(const TBaseSSForms* aPages)
{
    if (!aPages)
        return {};
    // Holds the list and its pages by plain pointer: the list must outlive this function, and the
    // drawers it returns must be used before the pages are freed.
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
    // The member list is emptied first, so a lookup made while pages are being destroyed cannot
    // return a freed one.
    std::vector<TfrmBaseSS*> pages;
    pages.swap(FPages);
    for (TfrmBaseSS* page : pages)
    {
        // Saved while the page is still whole: inside ~TfrmBaseSS virtual calls and metaObject()
        // already answer for the base class, which would give other section names.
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
    // Stable, so classes with equal PageOrder stay in the order they were added. A replaced class
    // moves behind its equals, since Add appends it anew.
    std::stable_sort(FClasses.begin(), FClasses.end(),
                     [](const TfrmBaseSSClass& a, const TfrmBaseSSClass& b) { return a.PageOrder < b.PageOrder; });
}

const TfrmBaseSSClass* TfrmBaseSSClasses::GetByPageName(const QString& aPageName,
                                                        const TSocialSecurityData& aData) const
{
    // Titles depend on the household, so they are worked out at each call. The pointer returned
    // points into the list and must not be kept across an Add or Remove.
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
