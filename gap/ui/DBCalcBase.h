#pragma once
// The base of every Gap Analysis result page (retirement years, accounts at
// retirement, savings solutions ...). The Duruz Edi window embeds one page
// per tab and talks to the pages only through this protocol:
// - class metadata without an instance (order, name, description, image,
//   visibility, page type, report name), kept in a page class descriptor
//   registered once at start-up (RegisterDBCalcForm), which also makes the
//   page;
// - construction with the shared calculation objects (none owned);
// - display and print hooks (UpdateDisplay, Display, PreparePrint,
//   BeforePrint, AfterPrint, GetReportGraphic ...), all empty or neutral in
//   the base unless a page must supply them;
// - view settings: the state of the controls a page lists in ControlArray()
//   saved in the agent's settings text under "Gap Analysis: " + page name,
//   and the side panels' visibility and auto-hide under
//   "<page class>_<panel name>".
//
//     class TfrmRetireYears : public TfrmDBCalcBaseFrame {
//         Q_OBJECT
//     public:
//         using TfrmDBCalcBaseFrame::TfrmDBCalcBaseFrame;
//         static int ClassPageOrder() { return 30; }
//         static QString ClassPageName() { return u"Retirement Years"_s; }
//         ... the other abstract class functions ...
//         bool GetReportGraphic(TPELXReportGraphic& aRG) override;
//     };
//     RegisterDBCalcForm(DBCalcFormClassOf<TfrmRetireYears>());   // app/ start-up
//
// A page puts its content into MainArea(): the main dock panel when the
// class uses docking (UsesDockSite), a plain area otherwise.
//
// Window thread only.
#include "core/PensionTypes.h"
#include "core/SharedConsts.h"
#include "gap/DBCalcPages.h"
#include "plans/model/PlanTypes.h"
#include "shell/forms/PELXBaseForm.h"
#include "shell/forms/PageDockSite.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QMainWindow;
class QTimer;
class TBaseGapPrintConfig;
class TCaptureList;
class TCustomIniFile;
class TMemIniFile;
class TGapChartConfig;
class TPELXReportGraphic;
class TPensionConfig;
class TReportsSetup;
class TRetireAccount;
class TRetireActColorMgr;
class TRetireCalcs;
class TRetirePersonBase;
class TVariableParameters;
class TdmDBCalcs;
class TppDataPipeline;
class TdmFedPenData;
class TdmMaster;
struct TPELXReportInfo;
class TfrmDBCalcBaseFrame;

using TColor = int;   // $BBGGRR
using TPELXReportInfoProc = std::function<void(const QVariant& aReportID, TPELXReportInfo& aInfo)>;

// A page tells its owner that a value of the case changed on the page.
using TPensionViewerDataChanged = std::function<void(QObject* Sender, TPensionCalcValuesAction aAction,
                                                     const TRetireSavingsSolutionSet& aDataType,
                                                     const QString& aActUniqueName)>;
using TDBCalcNotifyEvent = std::function<void(QObject* Sender)>;

// The controls whose state a page keeps in its view settings: menus
// (QMenu), tool buttons' actions (QAction), chart series, check boxes, spin
// and other editors, combo boxes, radio buttons and checkable group boxes.
using TControlArray = std::vector<QPointer<QObject>>;

// A page class: its metadata and how to make one. Make one with
// DBCalcFormClassOf<T>().
struct TfrmDBCalcBaseFrameClass
{
    // Class name, page name, order, visibility, required, advanced only,
    // debug page, default visibility: what the gap settings read too.
    TDBCalcPageClass Meta;
    QString Descrip;                                       // ClassDescrip
    TGapPageType PageType = gptOverview;                   // ClassPageType
    QString CalcReportPageName;                            // report and help topic
    std::function<QString(TCalcImageSize aSize)> ImageName;
    // Whether the page has anything to show for that person and case; a
    // class without the function always has.
    std::function<bool(TClientSpouse aCS, TPensionActionState aAction, TRetireCalcs* aRetireCalcs)> GetShowPage;
    std::function<TfrmDBCalcBaseFrame*(QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData,
                                       TRetireCalcs* aRetireCalcs, TdmDBCalcs* aPenCalcs)>
        Create;
    // The page is of this class or of a class derived from it.
    std::function<bool(const TfrmDBCalcBaseFrame* aPage)> IsInstance;

    const QString& ClassName() const { return Meta.ClassName; }
    QString ClassPageName() const { return Meta.PageName; }
    QString ClassPageDisplayName() const { return Meta.ClassPageDisplayName(); }
    int ClassPageOrder() const { return Meta.PageOrder; }
    bool ShowPage(TClientSpouse aCS, TPensionActionState aAction, TRetireCalcs* aRetireCalcs) const
    {
        return !GetShowPage || GetShowPage(aCS, aAction, aRetireCalcs);
    }
};

class TfrmDBCalcBaseFrame : public TPELXBaseForm
{
    Q_OBJECT
public:
    // Looks up the "PensionSeriesClrs", "PENSION_CONFIG", "System" and
    // "Reports" settings (null when not registered); keeps the three
    // calculation objects, none owned. Dirty is true, Configured false.
    // aName is the object name (the class name when empty).
    TfrmDBCalcBaseFrame(QWidget* aComp, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                        TdmDBCalcs* aPenCalcs, const QString& aName = QString());
    // Stores the dock panels' state.
    ~TfrmDBCalcBaseFrame() override;

    // ---- class functions (static; a page class hides them) ----
    // Abstract, every page declares them: ClassPageOrder, ClassDescrip,
    // ClassPageName, ImageName(TCalcImageSize), ClassPageType,
    // CalcReportPageName. The others have these defaults.
    static bool ClassPageVisible() { return true; }
    static bool ClassRequired() { return false; }
    static bool ClassAdvancedOnly() { return false; }
    static bool ClassDebugPage() { return false; }
    static bool ClassDefaultVisibleInQuickGap() { return true; }
    static bool GetShowPage(TClientSpouse, TPensionActionState, TRetireCalcs*) { return true; }
    // The part of aPageName after its first "|", or the whole name.
    static QString ClassPageDisplayName(const QString& aPageName);

    // ---- virtual operations ----
    // Calls SkinChanged (the base form's own hook is not run).
    void AfterCreate() override;
    // The savings solutions the page offers for aFilter; none in the base.
    virtual TRetireSavingsSolutionSet GetConfigurableControls(TValueSetFor aFilter);
    virtual TRetireSavingsSolution FocusedComparison() { return cvDBOption; }
    virtual void SetFocusedComparison(TRetireSavingsSolution) {}
    // A page that is not dirty becomes dirty when the person changes.
    virtual void SetWorkingWith(TClientSpouse aValue);
    virtual bool DataChanged() { return false; }
    // Whether the agent may switch between client and spouse on the page.
    virtual bool AllowCS() { return true; }
    virtual void SetDirty(bool aValue) { FDirty = aValue; }
    // Whether the page shows its dock site; asked once.
    virtual bool UsesDockSite() { return false; }
    virtual void LoadDockPanelSettings();
    virtual void SaveDockPanelSettings();
    // The auto-hide behaviour of the panels from now on (after the page has
    // been shown for 10 s): auto-hidden panels open and close on hovering.
    virtual void EnableDockAutoHide();
    // aText: the additional-savings caption when aWithCaption (else empty),
    // then " Starting in " and aMonths as months, or as years when a
    // multiple of 12.
    virtual void GetAddSavingsStartCaption(TClientSpouse aCS, bool aWithCaption, QString& aText, int aMonths);
    virtual void UpdatePrintCfg() {}
    virtual void PreparePrint() {}
    virtual void BeforePrint(QObject* Sender, const TPELXReportInfoProc& aGetReportInfo) {}
    virtual void AfterPrint(QObject* Sender) {}
    // Draws the page's chart into the report graphic (every page supplies
    // it).
    virtual bool GetReportGraphic(TPELXReportGraphic& aRG) = 0;
    virtual bool ShowReport(const QStringList& aProperties) { return true; }
    // The page's own report pipelines (not owned), which the window hands
    // to the print window beside the gap report data module's; none in the
    // base.
    virtual std::vector<TppDataPipeline*> ReportPipelines() { return {}; }
    // The tab is left.
    virtual void DeactivatePage() {}
    virtual void DeactivateCalcs() {}
    // Settings changed elsewhere.
    virtual void SetupDataChanged(const TSetupChangedDataSet& aDataChanged) {}
    // The base fixes the account colours; a page calls it first, then
    // refreshes.
    virtual void UpdateDisplay(TPensionActionState aState);
    // The state of every control of ControlArray() into the page's section
    // (emptied first). A control class without a rule raises Exception
    // "Unable to save settings for control class: <class>"; what was
    // written before stays.
    virtual void SaveSettings();
    // Reads the controls back, each with its current state as default,
    // without firing their change handlers; a combo box left without a
    // chosen item gets its first one. The section of the earlier layout
    // ("Pension Overview: " + page name) is erased first. An unknown
    // control class raises "Unable to load settings for control class:
    // <class>".
    virtual void LoadSettings();
    virtual void LoadData() {}
    virtual void SaveData() {}
    virtual void Display() {}
    virtual void Shutdown() {}
    virtual void ConfigureMenus() {}
    virtual bool HasCapture() { return false; }
    virtual void GetCapture(TCaptureList& aCap) {}
    virtual void SkinChanged() {}
    virtual void EmployerFileChanged(int aEmployerID) {}

    // ---- properties ----
    bool Dirty() const { return FDirty; }
    TClientSpouse WorkingWith() const { return FClientSpouse; }
    bool Configured() const { return FConfigured; }
    void SetConfigured(bool aValue) { FConfigured = aValue; }
    bool Advanced() const { return FAdvanced; }
    TBaseGapPrintConfig* PrintCfg() const { return FPrintCfg; }
    void SetPrintCfg(TBaseGapPrintConfig* aValue) { FPrintCfg = aValue; }
    QObject* BarMgr() const { return FBarMgr; }
    void SetBarMgr(QObject* aValue) { FBarMgr = aValue; }
    const TDBCalcNotifyEvent& OnFocusedComparisonChanged() const { return FOnFocusedComparisonChanged; }
    void SetOnFocusedComparisonChanged(TDBCalcNotifyEvent aEvent) { FOnFocusedComparisonChanged = std::move(aEvent); }
    const TDBCalcNotifyEvent& OnGraphicCfgChanged() const { return FOnGraphicCfgChanged; }
    void SetOnGraphicCfgChanged(TDBCalcNotifyEvent aEvent) { FOnGraphicCfgChanged = std::move(aEvent); }
    const TPensionViewerDataChanged& OnCalcValueChanged() const { return FOnCalcValueChanged; }
    void SetOnCalcValueChanged(TPensionViewerDataChanged aEvent) { FOnCalcValueChanged = std::move(aEvent); }
    // A page asks its owner for another page of a class, made if need be.
    using TRequestCalcPage = std::function<void(QObject* Sender, const TfrmDBCalcBaseFrameClass& aCalcClass,
                                                TfrmDBCalcBaseFrame*& aObj)>;
    const TRequestCalcPage& OnRequestCalcPage() const { return FOnRequestCalcPage; }
    void SetOnRequestCalcPage(TRequestCalcPage aEvent) { FOnRequestCalcPage = std::move(aEvent); }
    int MaxButtonWidth() const { return FMaxButtonWidth; }
    bool PageAlreadyShown() const { return FPageAlreadyShown; }
    bool DockAutoHideEnabled() const { return FDockAutoHideEnabled; }

    // The program's data module, for the names and pronouns of the loaded
    // client (null: "Client" / "Spouse").
    void SetMaster(TdmMaster* aMaster) { FMaster = aMaster; }
    TdmMaster* Master() const { return FMaster; }
    // The window's account colour manager, shared by its pages; without
    // one the page keeps its own.
    void SetActColorMgr(TRetireActColorMgr* aColors) { FActColorMgr = aColors; }
    TRetireActColorMgr& ActColorMgr();

    TRetireCalcs* RetireCalcs() const { return FRetireCalcs; }
    TdmDBCalcs* dmDBCalcs() const { return FdmDBCalcs; }
    TdmFedPenData* dmPenData() const { return FdmPenData; }
    TGapChartConfig* GapChartConfig() const { return FGapChartConfig; }
    TPensionConfig* PensionConfig() const { return FPensionConfig; }
    TReportsSetup* ReportSetup() const { return FReportSetup; }
    TControlArray& ControlArray() { return FControlArray; }

    // ---- used by the pages ----
    QMainWindow* dstMain() const { return FDockSite.dstMain(); }
    QWidget* dpnlMain() const { return FDockSite.dpnlMain(); }
    QWidget* MainArea();
    // Lays aContent into MainArea, filling it.
    void SetMainContent(QWidget* aContent);
    // A side panel of the page (hide button only, docked on the right).
    TDockPanel* CreateDockPanel(const QString& aName, const QString& aCaption);
    std::vector<TDockPanel*> DockPanels() const { return FDockSite.DockPanels(); }
    // "<page class name>_<panel name>".
    QString DockPanelSection(const TDockPanel& aPanel) const;
    // Shows the dock site as UsesDockSite answers; once. The page factory
    // runs it right after construction.
    void InitDockSite();

    // Hands the case's accounts, less side funds, to the colour manager.
    void InitActColors();
    TColor GetActChartColor(const TRetireAccount& aAct);
    // "Gap Analysis: " + ClassPageName.
    QString GetSettingsSection() const;
    // A page ignores its controls' events while this is true.
    bool IsLoadingSettings() const { return FLoadingSettings > 0; }
    void DoCalcValueChanged(TPensionCalcValuesAction aAction, const TRetireSavingsSolutionSet& aDataType,
                            const QString& aActUniqueName);
    // The case's person of WorkingWith; null without a case.
    TRetirePersonBase* GetCurrentPerson() const;
    // The loaded client's first name, "Client" or "Spouse" by default.
    void GetPersonFirstName(TClientSpouse aCS, QString& aName) const;
    // "Additional Savings per Client's Paycheck" when savings follow the
    // paycheck and the person is not paid monthly, else "Additional Monthly
    // Savings".
    void GetAddSavingsCaption(TClientSpouse aCS, QString& aText) const;
    void GetAddSavingsMsg(TClientSpouse aCS, QString& aText) const;
    // The case has a spouse and the two retirement dates differ.
    bool RetireDatesDiffer() const;
    // The value of one of the base tags for aPerson (see DBCalcTextTags.h);
    // pages answer their own tags first.
    virtual void ProcessTextTags(TRetirePersonBase& aPerson, const QString& aTag, QString& aText,
                                 TVariableParameters& aParams);
    // aNote with its tags expanded for aPerson through ProcessTextTags.
    QString ExpandNote(TRetirePersonBase& aPerson, const QString& aNote);

    // The class name as the settings know it (the meta-object's), kept
    // once the page is made, so that the destructor still stores the dock
    // panels under it.
    QString ClassName() const;
    // ClassPageName of the page's class, read from the registry by class
    // name; the object name when the class is not registered.
    QString PageName() const;

protected:
    // The first show loads the dock panel settings; every show restarts the
    // 10-second timer after which auto-hide is enabled.
    void DoShow() override;

    TClientSpouse FClientSpouse = csClient;
    bool FDirty = true;

private:
    TMemIniFile* SettingsText() const;
    void SaveControl(TCustomIniFile& aIni, const QString& aSection, QObject* aControl);
    void LoadControl(const TCustomIniFile& aIni, const QString& aSection, QObject* aControl);

    TPageDockSite FDockSite;
    mutable QString FClassName;
    QTimer* tmrLagAfterShow = nullptr;
    TDBCalcNotifyEvent FOnFocusedComparisonChanged;
    TDBCalcNotifyEvent FOnGraphicCfgChanged;
    QPointer<QObject> FBarMgr;
    TPensionViewerDataChanged FOnCalcValueChanged;
    TRequestCalcPage FOnRequestCalcPage;
    bool FConfigured = false;
    TReportsSetup* FReportSetup = nullptr;
    int FMaxButtonWidth = 125;
    bool FAdvanced = false;
    TRetireCalcs* FRetireCalcs = nullptr;
    TdmDBCalcs* FdmDBCalcs = nullptr;
    TdmFedPenData* FdmPenData = nullptr;
    TdmMaster* FMaster = nullptr;
    TControlArray FControlArray;
    TGapChartConfig* FGapChartConfig = nullptr;
    TPensionConfig* FPensionConfig = nullptr;
    TBaseGapPrintConfig* FPrintCfg = nullptr;
    TRetireActColorMgr* FActColorMgr = nullptr;
    std::unique_ptr<TRetireActColorMgr> FOwnActColorMgr;
    bool FPageAlreadyShown = false;
    bool FDockAutoHideEnabled = false;
    bool FDockPanelsSaved = false;
    int FLoadingSettings = 0;
};

// The descriptor of page class T: T has the constructor of the base (the
// name argument may be left out) and the abstract class functions.
template <class T>
TfrmDBCalcBaseFrameClass DBCalcFormClassOf()
{
    TfrmDBCalcBaseFrameClass c;
    c.Meta.ClassName = QString::fromLatin1(T::staticMetaObject.className());
    c.Meta.PageName = T::ClassPageName();
    c.Meta.PageOrder = T::ClassPageOrder();
    c.Meta.PageVisible = [] { return T::ClassPageVisible(); };
    c.Meta.Required = T::ClassRequired();
    c.Meta.AdvancedOnly = T::ClassAdvancedOnly();
    c.Meta.DebugPage = T::ClassDebugPage();
    c.Meta.DefaultVisibleInQuickGap = T::ClassDefaultVisibleInQuickGap();
    c.Descrip = T::ClassDescrip();
    c.PageType = T::ClassPageType();
    c.CalcReportPageName = T::CalcReportPageName();
    c.ImageName = [](TCalcImageSize aSize) { return T::ImageName(aSize); };
    c.GetShowPage = [](TClientSpouse aCS, TPensionActionState aAction, TRetireCalcs* aCalcs) {
        return T::GetShowPage(aCS, aAction, aCalcs);
    };
    c.Create = [](QWidget* aOwner, bool aAdvanced, TdmFedPenData* aPenData, TRetireCalcs* aRetireCalcs,
                  TdmDBCalcs* aPenCalcs) -> TfrmDBCalcBaseFrame* {
        T* page = new T(aOwner, aAdvanced, aPenData, aRetireCalcs, aPenCalcs);
        page->InitDockSite();
        return page;
    };
    c.IsInstance = [](const TfrmDBCalcBaseFrame* aPage) { return dynamic_cast<const T*>(aPage) != nullptr; };
    return c;
}

// The registered page classes, sorted by ClassPageOrder.
class TfrmDBCalcBaseFrameClassList
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TfrmDBCalcBaseFrameClass& operator[](int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
    // Appends (no duplicate test) and sorts; equal orders keep their
    // registration order.
    void Add(const TfrmDBCalcBaseFrameClass& aClass);
    void Clear() { FItems.clear(); }
    // The first class of that class name, ignoring case; null when none.
    const TfrmDBCalcBaseFrameClass* GetByClassName(const QString& aClassName) const;
    // The first class whose display name equals aPageName ignoring case.
    const TfrmDBCalcBaseFrameClass* GetByPageName(const QString& aPageName) const;
    // The index of the class of exactly that name; -1 when none.
    int IndexByClass(const TfrmDBCalcBaseFrameClass& aClass) const;

private:
    std::vector<TfrmDBCalcBaseFrameClass> FItems;
};

// The program's page classes, made on first use.
TfrmDBCalcBaseFrameClassList& GetDBCalcFrameClasses();
// Adds the class to the page classes and its metadata to the registry the
// gap settings read (GetDBCalcFormClasses), so a page registers once. Every
// page registers before the gap settings object is made.
void RegisterDBCalcForm(const TfrmDBCalcBaseFrameClass& aClass);
// Empties both registries (tests register pages of their own).
void ClearDBCalcForms();
// The page classes of the Duruz Edi window's tabs, in tab order, by the
// agent's page settings (CalcPagesToShow).
std::vector<const TfrmDBCalcBaseFrameClass*> DBCalcFormsToShow(const TPensionConfig& aConfig, bool aDebug);

// The open pages of one Duruz Edi window, in tab order; owns them.
class TfrmDBCalcBaseFrames
{
public:
    TfrmDBCalcBaseFrames() = default;
    // Frees the pages (each stores its dock panels as it goes).
    ~TfrmDBCalcBaseFrames();
    TfrmDBCalcBaseFrames(const TfrmDBCalcBaseFrames&) = delete;
    TfrmDBCalcBaseFrames& operator=(const TfrmDBCalcBaseFrames&) = delete;

    void Add(TfrmDBCalcBaseFrame* aPage);
    void Clear();
    int Count() const { return static_cast<int>(FPages.size()); }
    TfrmDBCalcBaseFrame* Items(int aIndex) const { return FPages.at(static_cast<std::size_t>(aIndex)); }
    // The first page whose ClassPageName equals aCaption ignoring case.
    TfrmDBCalcBaseFrame* ByCaption(const QString& aCaption) const;
    // The first page of aClass or of a class derived from it; null when none.
    TfrmDBCalcBaseFrame* GetByClass(const TfrmDBCalcBaseFrameClass& aClass) const;
    int IndexByClass(const TfrmDBCalcBaseFrameClass& aClass) const;
    TfrmDBCalcBaseFrame* GetByClassName(const QString& aClassName) const;
    // Marks every page dirty through its setter.
    void DirtyPages();
    void SaveSettings();
    void Shutdown();

private:
    std::vector<TfrmDBCalcBaseFrame*> FPages;
};
