#pragma once
// The pages of the Social Security calculator. Every page (the person
// pages, the scenarios page, the compare page, the disclosure page) derives
// from TfrmBaseSS and is registered once at start-up by a page descriptor;
// the calculator's content form makes one page of every registered class,
// in PageOrder, each on a tab of its own, and drives them through the
// virtual operations below (load and save with the client's page state,
// assign inputs before a run, refresh after one, activate on a tab change,
// draw report pictures).
//
//   class TfrmMyPage : public TfrmBaseSS {
//       Q_OBJECT
//   public:
//       using TfrmBaseSS::TfrmBaseSS;
//       static QString PageTitle(const TSocialSecurityData&) { return u"Mine"_s; }
//       static int PageOrder() { return 150; }
//   };
//   RegisterSSPage(SSPageClassOf<TfrmMyPage>());
//
// A page puts its controls into MainArea(): the main dock panel when the
// page uses the dock site (UsesDockSite), otherwise a plain area filling
// the page. Extra panels (CreateDockPanel) dock on the right; whether each
// is shown and auto-hidden is kept per agent, in the section "<page class
// name>_<panel name>" of the agent's settings text.
#include "calculators/SSReporting.h"
#include "shell/forms/PELXBaseForm.h"
#include "shell/forms/PageDockSite.h"
#include "socialsecurity/SocialSecurityTypes.h"

#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QImage;
class QMainWindow;
class TCaptureList;
class TMemIniFile;
class TSSCalcsAsync;
class TSSScenarios;
class TSetupSocialSecurity;
class TSocialSecurityData;
class TdmMaster;
class TdmSocialSecData;

// A page's notification to the content form; Sender is the page.
using TSSPageNotifyEvent = std::function<void(QObject* Sender)>;

// A panel that docks on a page's dock site.
using TSSDockPanel = TDockPanel;

class TfrmBaseSS : public TPELXBaseForm
{
    Q_OBJECT
public:
    // Reads the "Social Security Timing" settings; keeps aData and aCalcs
    // (neither owned). aName is the page's object name (its class name when
    // empty).
    TfrmBaseSS(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs, const QString& aName = QString());
    // Saves the dock layout unless the page list did so already.
    ~TfrmBaseSS() override;

    // ---- class operations (static; a page class hides them) ----
    // Whether a page would be shown for aData; no caller consults it when
    // the pages are built.
    static bool PageVisible(const TSocialSecurityData& aData);

    // ---- virtual operations, in slot order ----
    virtual bool GetHasDataChanged() { return false; }
    // True: the page shows its dock site (dstMain).
    virtual bool UsesDockSite() { return false; }
    // Raises OnDataChanged.
    virtual void DoDataChanged();
    // Each dock panel's visibility and auto-hide from the agent's settings
    // (only with a visible dock site).
    virtual void LoadDockLayout();
    virtual void SaveDockLayout();
    virtual bool GetPageEnabled() { return true; }
    // Draws the report picture aImageName of aScenarios (aIndex: which
    // scenario or -1) into aGraphic sized to aRect; false when the picture
    // is not this page's (the base draws nothing).
    virtual bool GetGraphic(const QString& aImageName, QRect aRect, const TSSScenarios& aScenarios, int aIndex,
                            QImage& aGraphic);
    virtual void UpdateControls() {}
    // The page's state in the client's stored calculator state.
    virtual void LoadClient(TMemIniFile& aIF) {}
    virtual void SaveClient(TMemIniFile& aIF) {}
    virtual void ActivatePage() {}
    virtual void DeactivatePage() {}
    // The inputs changed and the data has no errors: a new run is due.
    virtual void FlagCalcChanged() {}
    virtual void FlagSavedScenariosChanged() {}
    // Moves the page's inputs into the data before the persons are
    // calculated.
    virtual void AssignDataToCalcs() {}
    virtual bool HasCapture() { return false; }
    virtual void GetCapture(TCaptureList& aCap) {}
    virtual void SkinChanged() {}

    // ---- properties ----
    bool PageEnabled() { return GetPageEnabled(); }
    bool HasDataChanged() { return GetHasDataChanged(); }
    const TSSPageNotifyEvent& OnDataChanged() const { return FOnDataChanged; }
    void SetOnDataChanged(TSSPageNotifyEvent aEvent) { FOnDataChanged = std::move(aEvent); }
    const TSSPageNotifyEvent& OnSavedScenariosChanged() const { return FOnSavedScenariosChanged; }
    void SetOnSavedScenariosChanged(TSSPageNotifyEvent aEvent) { FOnSavedScenariosChanged = std::move(aEvent); }
    TSocialSecurityData* Data() const { return FData; }
    TSSCalcsAsync* Calcs() const { return FCalcs; }
    TSetupSocialSecurity* Config() const { return FConfig; }
    bool PageAlreadyShown() const { return FPageAlreadyShown; }

    // ---- used by the pages ----
    // A new panel of the page named aName with caption aCaption: hide
    // button only, not floating, docked on the right only.
    TSSDockPanel* CreateDockPanel(const QString& aName, const QString& aCaption);
    // batAges: "%s's Age" with the client's first name, or "%s/%s's Age"
    // with both first names when the spouse is included; batCalendarYear:
    // "Calendar Year"; anything else "Unknown Axis Type".
    QString GetBottomAxisCaption(TBottomAxisType aType) const;
    // Raises OnSavedScenariosChanged.
    void DoSavedScenariosChanged();
    // Where the page's own controls go (see the header comment).
    QWidget* MainArea();

    // The dock site and its main panel (the site is hidden unless the page
    // uses it).
    QMainWindow* dstMain() const { return FDockSite.dstMain(); }
    QWidget* dpnlMain() const { return FDockSite.dpnlMain(); }
    // The panels made by CreateDockPanel, in the order made.
    std::vector<TSSDockPanel*> DockPanels() const;
    // The settings section of a panel: "<page class name>_<panel name>".
    QString DockLayoutSection(const TSSDockPanel& aPanel) const;

    // Shows or hides the dock site as UsesDockSite answers; runs once, at
    // the first of MainArea, the first show or the page factory.
    void InitDockSite();
    // Saves the dock layout now; the destructor then saves nothing.
    void SaveDockLayoutOnce();

    // The program's main data module and the household's data module of
    // the content form (not owned), given right after the page is made;
    // null for a page made on its own.
    void SetHost(TdmMaster* aMaster, TdmSocialSecData* aSSData);
    TdmMaster* Master() const { return FMaster; }
    TdmSocialSecData* dmSocialSec() const { return FdmSocialSec; }

protected:
    // The first show: with a visible dock site, the layout is loaded.
    void DoShow() override;

    TSocialSecurityData* FData;
    TSSCalcsAsync* FCalcs;
    TSetupSocialSecurity* FConfig = nullptr;
    TdmMaster* FMaster = nullptr;
    TdmSocialSecData* FdmSocialSec = nullptr;

private:
    // The agent's settings text when the dock site shows; null otherwise.
    TMemIniFile* DockLayoutSettings() const;

    TPageDockSite FDockSite;
    TSSPageNotifyEvent FOnDataChanged;
    TSSPageNotifyEvent FOnSavedScenariosChanged;
    bool FPageAlreadyShown = false;
    bool FDockLayoutSaved = false;
};

// A page class: what the registry and the content form know of a page
// without an instance. Make one with SSPageClassOf<T>().
struct TfrmBaseSSClass
{
    // The page's class name (also its object name and the settings
    // section prefix of its dock panels).
    QString ClassName;
    int PageOrder = 0;
    // The tab caption for the household (the person pages show a first
    // name).
    std::function<QString(const TSocialSecurityData& aData)> PageTitle;
    std::function<bool(const TSocialSecurityData& aData)> PageVisible;
    std::function<TfrmBaseSS*(QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs)> Create;
    // The page is of this class or of a class derived from it.
    std::function<bool(const TfrmBaseSS* aPage)> IsInstance;
};

// The descriptor of page class T, which has a constructor (QWidget*,
// TSocialSecurityData*, TSSCalcsAsync*) and the statics PageTitle (const
// TSocialSecurityData&) and PageOrder (), and may hide PageVisible.
template <class T>
TfrmBaseSSClass SSPageClassOf()
{
    TfrmBaseSSClass c;
    c.ClassName = QString::fromLatin1(T::staticMetaObject.className());
    c.PageOrder = T::PageOrder();
    c.PageTitle = [](const TSocialSecurityData& aData) { return T::PageTitle(aData); };
    c.PageVisible = [](const TSocialSecurityData& aData) { return T::PageVisible(aData); };
    c.Create = [](QWidget* aOwner, TSocialSecurityData* aData, TSSCalcsAsync* aCalcs) -> TfrmBaseSS* {
        T* page = new T(aOwner, aData, aCalcs);
        page->InitDockSite();
        return page;
    };
    c.IsInstance = [](const TfrmBaseSS* aPage) { return dynamic_cast<const T*>(aPage) != nullptr; };
    return c;
}

class TBaseSSForms;

// The pages' report pictures as the report module asks for them: each page
// of aPages (as it holds them when a picture is needed) in turn; none for no
// list.
TSSPictureDrawers SSPagePictures(const TBaseSSForms* aPages);

// The pages of one content form; owns them. Destroying or clearing the
// list saves each page's dock layout, then frees the page.
class TBaseSSForms
{
public:
    TBaseSSForms() = default;
    ~TBaseSSForms();
    TBaseSSForms(const TBaseSSForms&) = delete;
    TBaseSSForms& operator=(const TBaseSSForms&) = delete;

    void Add(TfrmBaseSS* aPage);
    void Clear();
    int Count() const { return static_cast<int>(FPages.size()); }
    TfrmBaseSS* Items(int aIndex) const { return FPages.at(static_cast<size_t>(aIndex)); }
    // The first page that is of aClass or derived from it; null when none.
    TfrmBaseSS* GetByClass(const TfrmBaseSSClass& aClass) const;
    template <class T>
    T* GetByClass() const
    {
        for (TfrmBaseSS* page : FPages)
            if (auto* p = dynamic_cast<T*>(page))
                return p;
        return nullptr;
    }
    std::vector<TfrmBaseSS*>::const_iterator begin() const { return FPages.begin(); }
    std::vector<TfrmBaseSS*>::const_iterator end() const { return FPages.end(); }

private:
    std::vector<TfrmBaseSS*> FPages;
};

// The registered page classes, sorted by PageOrder.
class TfrmBaseSSClasses
{
public:
    // Appends aClass (a class of the same name is replaced) and sorts.
    void Add(const TfrmBaseSSClass& aClass);
    // Removes the class of that name (tests register pages of their own).
    void Remove(const QString& aClassName);
    // By PageOrder ascending.
    void Sort();
    // The first class, in list order, whose PageTitle for aData equals
    // aPageName without regard to case; null when none.
    const TfrmBaseSSClass* GetByPageName(const QString& aPageName, const TSocialSecurityData& aData) const;
    // The class of that name; null when none.
    const TfrmBaseSSClass* GetByClassName(const QString& aClassName) const;
    int Count() const { return static_cast<int>(FClasses.size()); }
    const TfrmBaseSSClass& Items(int aIndex) const { return FClasses.at(static_cast<size_t>(aIndex)); }
    std::vector<TfrmBaseSSClass>::const_iterator begin() const { return FClasses.begin(); }
    std::vector<TfrmBaseSSClass>::const_iterator end() const { return FClasses.end(); }

private:
    std::vector<TfrmBaseSSClass> FClasses;
};

// The program's page registry, made on first use.
TfrmBaseSSClasses& SSPageClasses();
void RegisterSSPage(const TfrmBaseSSClass& aClass);
void UnregisterSSPage(const QString& aClassName);
