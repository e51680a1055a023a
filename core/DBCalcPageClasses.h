#pragma once
// The registry of the Gap Analysis result-page classes: every page class
// registers once at start-up, before the gap settings object is made, and
// the registry keeps them sorted by page order. What is kept here is the
// class metadata that the settings and the Duruz Edi window read; the
// windows library adds the pages themselves.
#include <QString>
#include <functional>
#include <vector>

struct TDBCalcPageClass
{
    QString ClassName;           // the page class's name, as settings store it
    QString PageName;            // ClassPageName: may be "group|name"
    int PageOrder = 0;           // ClassPageOrder, the sort key of the registry
    // ClassPageVisible; a page without the function is visible.
    std::function<bool()> PageVisible;
    bool Required = false;       // ClassRequired
    bool AdvancedOnly = false;   // ClassAdvancedOnly
    bool DebugPage = false;      // ClassDebugPage
    bool DefaultVisibleInQuickGap = true;   // ClassDefaultVisibleInQuickGap

    bool ClassPageVisible() const { return PageVisible ? PageVisible() : true; }
    // The part of PageName after its first "|", or the whole name.
    QString ClassPageDisplayName() const;
};

class TfrmDBCalcBaseFrameClasses
{
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    const TDBCalcPageClass& operator[](int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
    // Appends (no duplicate test) and sorts by PageOrder; pages of equal
    // order keep the order of their registration.
    void Add(const TDBCalcPageClass& aClass);
    void Clear() { FItems.clear(); }
    // The first class whose name equals aClassName ignoring case, or null.
    const TDBCalcPageClass* GetByClassName(const QString& aClassName) const;
    // The first class whose display name equals aPageName ignoring case, or null.
    const TDBCalcPageClass* GetByPageName(const QString& aPageName) const;

private:
    std::vector<TDBCalcPageClass> FItems;
};

// The one registry of the program.
TfrmDBCalcBaseFrameClasses& GetDBCalcFormClasses();
void RegisterDBCalcForm(const TDBCalcPageClass& aClass);
