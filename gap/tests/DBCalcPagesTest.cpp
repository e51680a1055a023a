// The tabs of a Duruz Edi window from the page registry and the agent's
// page settings.
#include "gap/DBCalcPages.h"

#include "core/SetupPensionClass.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TDBCalcPageClass Page(const QString& aName, int aOrder)
{
    TDBCalcPageClass c;
    c.ClassName = u"Tfrm"_s + aName;
    c.PageName = aName;
    c.PageOrder = aOrder;
    return c;
}

QStringList Names(const std::vector<const TDBCalcPageClass*>& aPages)
{
    QStringList names;
    for (const TDBCalcPageClass* page : aPages)
        names << page->PageName;
    return names;
}

TEST(CalcPagesToShow, VisibilityDebugAdvancedAndRequiredDecideTheTabs)
{
    TfrmDBCalcBaseFrameClasses classes;
    TDBCalcPageClass hidden = Page(u"Hidden"_s, 50);
    hidden.PageVisible = [] { return false; };
    TDBCalcPageClass advanced = Page(u"Advanced"_s, 60);
    advanced.AdvancedOnly = true;
    TDBCalcPageClass debug = Page(u"Debug"_s, 70);
    debug.DebugPage = true;
    TDBCalcPageClass summary = Page(u"Summary"_s, 80);
    summary.Required = true;
    TDBCalcPageClass solutions = Page(u"Solutions"_s, 90);
    solutions.Required = true;
    for (const TDBCalcPageClass& c : {Page(u"Years"_s, 10), Page(u"Balances"_s, 20), hidden, advanced, debug, summary,
                                      solutions})
        classes.Add(c);

    TPensionAnalysisWindows windows;
    TPensionConfig::UpdateAnalysisWindows(windows, classes);
    // A window whose page is no longer registered is passed over.
    windows.Add(u"TfrmGone"_s, u"Gone"_s, true, true, 5);

    EXPECT_EQ(Names(CalcPagesToShow(windows, classes, false)),
              QStringList({u"Solutions"_s, u"Summary"_s, u"Years"_s, u"Balances"_s}));
    EXPECT_EQ(Names(CalcPagesToShow(windows, classes, true)),
              QStringList({u"Solutions"_s, u"Summary"_s, u"Years"_s, u"Balances"_s, u"Debug"_s}));

    // Hidden by the agent: a required page stays, another goes; the
    // agent's order counts, hidden windows after the shown ones.
    windows.GetByClassName(u"TfrmSummary"_s)->SetShowInQuickGap(false);
    windows.GetByClassName(u"TfrmYears"_s)->SetShowInQuickGap(false);
    windows.GetByClassName(u"TfrmBalances"_s)->SetSortOrder(1000);
    windows.GetByClassName(u"TfrmDebug"_s)->SetSortOrder(-5);
    EXPECT_EQ(Names(CalcPagesToShow(windows, classes, true)),
              QStringList({u"Summary"_s, u"Solutions"_s, u"Debug"_s, u"Balances"_s}));
    // The settings' own list keeps its order.
    EXPECT_EQ(windows.GetByClassName(u"TfrmBalances"_s)->SortOrder(), 1000);
}

TEST(CalcPagesToShow, NoWindowsNoTabs)
{
    TfrmDBCalcBaseFrameClasses classes;
    classes.Add(Page(u"Years"_s, 10));
    EXPECT_TRUE(CalcPagesToShow(TPensionAnalysisWindows(), classes, true).empty());
}

}   // namespace
