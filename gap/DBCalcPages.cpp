/*
 * Works out which result pages become tabs and in what order, and supplies image names and axis
 * captions to those pages. Page choice combines the registered page classes with the stored window
 * settings.
 */
#include "gap/DBCalcPages.h"

#include "core/SetupPensionClass.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// The order follows TRetireIncomesBottomAxisType, so its values can serve as indexes.
constinit const std::array<QLatin1String, 4> RetireIncomesBottomAxisCaption = {
    "Date"_L1, "Client/Spouse's Age"_L1, "Calendar Year"_L1, "Retirement Year"_L1};

QString CalcImageName(const QString& aBase, TCalcImageSize aSize)
{
    switch (aSize)
    {
    case cis16x16: return aBase + u"_16"_s;
    case cis32x32: return aBase + u"_32"_s;
    case cis48x48: return aBase + u"_48"_s;
    case cis128x128: return aBase + u"_128"_s;
    }
    // Reached for a value outside the enum; size 32 is the fallback.
    return aBase + u"_32"_s;
}

std::vector<const TDBCalcPageClass*> CalcPagesToShow(const TPensionAnalysisWindows& aWindows,
                                                     const TfrmDBCalcBaseFrameClasses& aClasses, bool aDebug)
{
    // Sorting happens on a copy because the caller's settings are const.
    TPensionAnalysisWindows ordered;
    ordered.Assign(aWindows);
    ordered.UpdateOrder();
    std::vector<const TDBCalcPageClass*> pages;
    for (int i = 0; i < ordered.Count(); ++i)
    {
        const TPensionAnalysisWindow& window = ordered[i];
        const TDBCalcPageClass* page = aClasses.GetByClassName(window.ClassPageName());
        if (!page || !page->ClassPageVisible() || (page->DebugPage && !aDebug) || page->AdvancedOnly)
            continue;
        if (page->Required || window.ShowInQuickGap())
            pages.push_back(page);
    }
    // Each required page's tab moves to the front as it is added, so the
    // last required page ends up first.
    std::vector<const TDBCalcPageClass*> result;
    // Windows A, R1, B, R2 with R1 and R2 required give R2, R1, A, B; the others keep their order.
    for (const TDBCalcPageClass* page : pages)
        if (page->Required)
            result.insert(result.begin(), page);
        else
            result.push_back(page);
    return result;
}
