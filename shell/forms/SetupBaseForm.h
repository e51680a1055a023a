#pragma once
// The base of the settings editor's pages and the registry of page
// classes. A page is a borderless window that names its place in the
// editor's tree with a page path ("Printing:Config": groups, colons, the
// page), loads its values when first shown and saves them when the agent
// confirms the editor.
//
// The class-level questions of a page (its path, whether it needs the
// client database, whether it is listed, whether it is the default page)
// and its factory are a descriptor, registered once at program start by
// the module's registration function.
#include "core/SharedConsts.h"
#include "shell/forms/PELXBaseForm.h"
#include "shell/forms/SettingsBinder.h"

#include <QList>

#include <functional>
#include <vector>

class TfrmSetupBase;

using TfrmSetupBaseList = QList<TfrmSetupBase*>;
using TSetupDataChangedEvent = std::function<void(QObject* Sender, TSetupChangedData aSetupData)>;
using TSetupNotifyEvent = std::function<void(QObject* Sender)>;

// A page class as the settings editor sees it: the answers a page class
// gives without an instance, and its constructor. SetupFormClassOf<T>()
// makes one from the page class's static members.
struct TSetupFormClass
{
    QString ClassName;
    // The page path; a class without one cannot be listed.
    std::function<QString()> ClassCalculatorName;
    // The page needs the client database.
    std::function<bool()> ClassRequiresDB = [] { return true; };
    // The page is listed.
    std::function<bool()> ClassSetupVisible = [] { return true; };
    // The page the editor selects when it opens without a requested page.
    std::function<bool()> ClassDefault = [] { return false; };
    std::function<TfrmSetupBase*(QWidget* aOwner)> Create;
};

class TfrmSetupBase : public TPELXBaseForm
{
    Q_OBJECT
public:
    // No border, 312 x 213.
    explicit TfrmSetupBase(QWidget* AOwner = nullptr, const QString& aName = QString());

    // The class-level answers of the base; a page class hides the ones it
    // answers otherwise with static members of the same names, and must
    // give ClassCalculatorName (its page path).
    static bool ClassRequiresDB() { return true; }
    static bool ClassSetupVisible() { return true; }
    static bool ClassDefault() { return false; }

    // Stores the details; pages override it to jump to a detail named by
    // the caller.
    virtual void SetInitDetails(const QString& aValue) { FInitDetails = aValue; }
    const QString& InitDetails() const { return FInitDetails; }
    // Copy the settings objects into the controls, and back: the base
    // loads and saves every binding (see Bind); a page with special cases
    // overrides them and calls the base's first.
    virtual void LoadSettings();
    virtual void SaveSettings();
    // Each time the page becomes the visible page; nothing in the base.
    virtual void ActivatePage() {}

    const QString& InitialSettings() const { return FInitialSettings; }
    void SetInitialSettings(const QString& aValue) { FInitialSettings = aValue; }
    // The editor's pages made so far (not owned).
    TfrmSetupBaseList* SetupScreens() const { return FSetupScreens; }
    void SetSetupScreens(TfrmSetupBaseList* aValue) { FSetupScreens = aValue; }
    const TSetupNotifyEvent& OnEmployerChanged() const { return FOnEmployerChanged; }
    void SetOnEmployerChanged(TSetupNotifyEvent aEvent) { FOnEmployerChanged = std::move(aEvent); }
    const TSetupDataChangedEvent& OnSetupDataChanged() const { return FOnSetupDataChanged; }
    void SetOnSetupDataChanged(TSetupDataChangedEvent aEvent) { FOnSetupDataChanged = std::move(aEvent); }

    // The first page in SetupScreens of class T (or derived from it).
    template <class T>
    T* FindSetupScreen() const
    {
        if (FSetupScreens)
            for (TfrmSetupBase* page : *FSetupScreens)
                if (auto* found = qobject_cast<T*>(page))
                    return found;
        return nullptr;
    }
    void DoEmployerChanged();
    void DoSetupDataChanged(TSetupChangedData aSetupData);

    // The page's bindings of controls to settings values.
    const TSettingsBinder& Bindings() const { return FBindings; }

protected:
    // Binds aControl to a value of aSettings once, usually in the page's
    // constructor: LoadSettings shows aGet's value, SaveSettings hands the
    // control's value to aSet (see TSettingsBinder for the controls).
    template <class TControl, class TObject, class TGet, class TSet>
    void Bind(TControl* aControl, TObject* aSettings, TGet aGet, TSet aSet)
    {
        FBindings.Bind(aControl, aSettings, aGet, aSet);
    }

private:
    TSettingsBinder FBindings;
    QString FInitialSettings;
    TfrmSetupBaseList* FSetupScreens = nullptr;
    TSetupNotifyEvent FOnEmployerChanged;
    TSetupDataChangedEvent FOnSetupDataChanged;
    QString FInitDetails;
};

// The descriptor of a page class T (derived from TfrmSetupBase, made from
// an owner): its class name, its static class-level answers, a factory.
template <class T>
TSetupFormClass SetupFormClassOf()
{
    TSetupFormClass c;
    c.ClassName = QString::fromLatin1(T::staticMetaObject.className());
    c.ClassCalculatorName = &T::ClassCalculatorName;
    c.ClassRequiresDB = &T::ClassRequiresDB;
    c.ClassSetupVisible = &T::ClassSetupVisible;
    c.ClassDefault = &T::ClassDefault;
    c.Create = [](QWidget* aOwner) -> TfrmSetupBase* { return new T(aOwner); };
    return c;
}

// Appends a page class to the registry (in registration order, duplicates
// kept).
void RegisterSetupForm(const TSetupFormClass& aClass);
const std::vector<TSetupFormClass>& GetSetupFormClasses();
// The first registered class of that name; null when there is none.
const TSetupFormClass* FindSetupFormClass(const QString& aClassName);
// Empties the registry (program end; tests).
void ClearSetupFormClasses();
