#pragma once
// TframePayProjBaseCalc: the base of the result pages of the paycheck
// projections window (the charts, the grids, the cost of waiting). The
// window makes one tab per registered page class, in registration order,
// captioned with the class's page title, and makes the page only when its
// tab is first needed:
//
//     class TframeMyPage : public TframePayProjBaseCalc {
//         Q_OBJECT
//     public:
//         using TframePayProjBaseCalc::TframePayProjBaseCalc;
//         static int DefaultDisplayOrder() { return 4; }
//         static QString PageTitle() { return u"My Page"_s; }
//         void UpdateDisplay() override;
//     };
//     RegisterPayProjCalcFrame(PayProjCalcFrameClassOf<TframeMyPage>());   // app/ start-up
//
//     const TframePayProjBaseCalcClass* c = PayProjCalcFrameClasses().ByTitle(tabCaption);
//     TframePayProjBaseCalc* page = c->Create(tabSheet, &dmPayCalc, &dmProjPrint);
//
// A page reads its tables from the window's projection print data module
// and its paycheck as ActivePerson x 6 + scenario, with the person and
// scenario the window sets before each UpdateDisplay. Window thread only.
#include "paycalc/ui/PayProjBase.h"

#include <QString>

#include <functional>
#include <vector>

class QMenu;
class QToolButton;
class TPELXReportGraphic;
class TPaySetup;
class TdmPayProjPrint;

class TframePayProjBaseCalc : public TframePayProjBase
{
    Q_OBJECT
public:
    // The page's settings button (btnConfig, the "CONFIG_24" picture, flat,
    // no focus) is made here; each page places it in its own header. The
    // print data module is not owned; the "Paycheck" settings are looked up
    // (null when not registered). aName is the object name.
    TframePayProjBaseCalc(QWidget* aOwner, TdmPayCalc* aDMPayCalc, TdmPayProjPrint* admPayProjPrint,
                          const QString& aName = QString());
    ~TframePayProjBaseCalc() override;

    // ---- virtual operations ----
    // Whether the page is the cost-of-waiting page; false here.
    virtual bool GetIsCTW() const { return false; }
    bool IsCTW() const { return GetIsCTW(); }
    // Pages open their settings menu at btnConfig (see PopupMenuAtButton);
    // nothing here.
    virtual void PopupConfigMenu() {}
    virtual void PreparePrint() {}
    // Draws the page's graphic when aRG names one of the page's own
    // graphics; false here.
    virtual bool GetGraphic(TPELXReportGraphic& aRG);
    virtual void UpdateDisplay() = 0;
    // Shows the tables the print data module holds, made for the case as it
    // is and the page's person and scenario (printing made them just now);
    // a page that makes its own table in UpdateDisplay shows it without
    // making it again. UpdateDisplay here.
    virtual void ShowCurrentFigures() { UpdateDisplay(); }
    virtual void SkinChanged() {}

    // ---- shared state ----
    // Marks the page for a rebuild (the window refreshed another tab).
    void DataChanged() { FDirty = true; }
    bool Dirty() const { return FDirty; }
    // A page clears it when it rebuilt itself.
    void ClearDirty() { FDirty = false; }
    // The active person's paycheck of the active scenario.
    TPaycheck* GetActivePaycheck() const { return GetPaycheck(ActiveScenario()); }
    TdmPayProjPrint* dmProjData() const { return FdmProjData; }
    TPaySetup* PayConfig() const { return FPayConfig; }

    std::function<void(QObject* Sender)> OnDataChanged;

    QToolButton* btnConfig = nullptr;

    // Where a settings menu of aMenuWidth pixels opens below a button whose
    // screen rectangle runs from aButtonLeft to aButtonRight: its right edge
    // on the button's, kept at aButtonLeft when that would give a left
    // edge of 0 or less.
    static int ConfigMenuLeft(int aButtonLeft, int aButtonRight, int aMenuWidth);

protected:
    // Opens aMenu below btnConfig, right-aligned with it (pages call this
    // from PopupConfigMenu after filling and checking their items).
    void PopupMenuAtButton(QMenu* aMenu);

private:
    void btnConfigClick() { PopupConfigMenu(); }

    bool FDirty = false;
    TPaySetup* FPayConfig = nullptr;
    TdmPayProjPrint* FdmProjData = nullptr;
};

// A page class: its title, order and how to make one. Make one with
// PayProjCalcFrameClassOf<T>().
struct TframePayProjBaseCalcClass
{
    QString ClassName;
    QString PageTitle;          // also the tab caption: "&&" shows as one "&"
    int DefaultDisplayOrder = 0;
    std::function<TframePayProjBaseCalc*(QWidget* aOwner, TdmPayCalc* aDMPayCalc, TdmPayProjPrint* admPayProjPrint)>
        Create;
};

template <class T>
TframePayProjBaseCalcClass PayProjCalcFrameClassOf()
{
    TframePayProjBaseCalcClass c;
    c.ClassName = QString::fromLatin1(T::staticMetaObject.className());
    c.PageTitle = T::PageTitle();
    c.DefaultDisplayOrder = T::DefaultDisplayOrder();
    c.Create = [](QWidget* aOwner, TdmPayCalc* aDMPayCalc, TdmPayProjPrint* admPayProjPrint) -> TframePayProjBaseCalc* {
        return new T(aOwner, aDMPayCalc, admPayProjPrint);
    };
    return c;
}

// The registered page classes in registration order.
class TframePayProjBaseCalcClassList
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TframePayProjBaseCalcClass& operator[](int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
    void Add(const TframePayProjBaseCalcClass& aClass) { FItems.push_back(aClass); }
    void Clear() { FItems.clear(); }
    // The first class whose PageTitle equals aTitle ignoring case; null
    // when none does.
    const TframePayProjBaseCalcClass* ByTitle(const QString& aTitle) const;

private:
    std::vector<TframePayProjBaseCalcClass> FItems;
};

// The process's page classes, made on first use.
TframePayProjBaseCalcClassList& PayProjCalcFrameClasses();
// Appends aClass (each page module registers its class once at start-up).
void RegisterPayProjCalcFrame(const TframePayProjBaseCalcClass& aClass);
// Empties the page classes (the program's run ends; a next run registers
// them again).
void UnregisterPayProjCalcFrames();

// The pages one window made, in creation order; not owned (they are child
// widgets of their tabs).
using TframePayProjBaseCalcList = std::vector<TframePayProjBaseCalc*>;
