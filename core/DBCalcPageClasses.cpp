/*
 * Keeps the result-page classes sorted on each insertion and finds them by a linear search over
 * class or display name.
 */
#include "core/DBCalcPageClasses.h"

#include "core/types/SysUtils.h"

#include <algorithm>

QString TDBCalcPageClass::ClassPageDisplayName() const
{
    // Only the first bar splits: "a|b|c" gives "b|c".
    const int bar = PageName.indexOf(QLatin1Char('|'));
    return bar < 0 ? PageName : PageName.mid(bar + 1);
}

void TfrmDBCalcBaseFrameClasses::Add(const TDBCalcPageClass& aClass)
{
    // Growing and sorting move the elements, so a pointer from an earlier lookup must not be used
    // after this.
    FItems.push_back(aClass);
    std::stable_sort(FItems.begin(), FItems.end(),
                     [](const TDBCalcPageClass& a, const TDBCalcPageClass& b) { return a.PageOrder < b.PageOrder; });
}

const TDBCalcPageClass* TfrmDBCalcBaseFrameClasses::GetByClassName(const QString& aClassName) const
{
    for (const TDBCalcPageClass& c : FItems)
        if (SameText(c.ClassName, aClassName))
            return &c;
    return nullptr;
}

const TDBCalcPageClass* TfrmDBCalcBaseFrameClasses::GetByPageName(const QString& aPageName) const
{
    for (const TDBCalcPageClass& c : FItems)
        if (SameText(c.ClassPageDisplayName(), aPageName))
            return &c;
    return nullptr;
}

TfrmDBCalcBaseFrameClasses& GetDBCalcFormClasses()
{
    // Made on the first call, so registration may start during static initialisation.
    static TfrmDBCalcBaseFrameClasses classes;
    return classes;
}

void RegisterDBCalcForm(const TDBCalcPageClass& aClass)
{
    GetDBCalcFormClasses().Add(aClass);
}
