// The Social Security page base on its own: the page registry's order and
// look-ups, the page list's look-up by class, the bottom axis captions and
// the dock site a page shows.
#include "SSTestPages.h"

#include "calculators/ui/SSBasePage.h"
#include "socialsecurity/SocialSecurityData.h"

#include <gtest/gtest.h>

#include <QMainWindow>

using namespace Qt::StringLiterals;

namespace {

TfrmBaseSSClass NamedClass(const QString& aName, int aOrder, const QString& aTitle)
{
    TfrmBaseSSClass c;
    c.ClassName = aName;
    c.PageOrder = aOrder;
    c.PageTitle = [aTitle](const TSocialSecurityData&) { return aTitle; };
    return c;
}

}   // namespace

TEST(SSBasePage, TheRegistryKeepsPageOrderAndFindsTitlesWithoutCase)
{
    TfrmBaseSSClasses classes;
    classes.Add(NamedClass(u"Disclosure"_s, 400, u"Disclosure"_s));
    classes.Add(NamedClass(u"Client"_s, 30, u"Ann"_s));
    classes.Add(NamedClass(u"Scenarios"_s, 100, u"Select Scenarios"_s));
    classes.Add(NamedClass(u"Spouse"_s, 31, u"ANN"_s));
    QStringList order;
    for (const TfrmBaseSSClass& c : classes)
        order << c.ClassName;
    EXPECT_EQ(order, (QStringList{u"Client"_s, u"Spouse"_s, u"Scenarios"_s, u"Disclosure"_s}));

    TSocialSecurityData data;
    struct Case
    {
        const char* Title;
        const char* Found;   // null: none
    };
    const Case cases[] = {
        {"select scenarios", "Scenarios"},
        {"DISCLOSURE", "Disclosure"},
        // Two pages of one title: the first in list order.
        {"ann", "Client"},
        {"Compare", nullptr},
        {"", nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Title);
        const TfrmBaseSSClass* found = classes.GetByPageName(QString::fromLatin1(c.Title), data);
        if (!c.Found)
            EXPECT_EQ(found, nullptr);
        else
        {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->ClassName, QString::fromLatin1(c.Found));
        }
    }

    // A class registered again replaces the first registration.
    classes.Add(NamedClass(u"Client"_s, 500, u"Ann"_s));
    EXPECT_EQ(classes.Count(), 4);
    EXPECT_EQ(classes.Items(3).ClassName, u"Client"_s);
    classes.Remove(u"Client"_s);
    EXPECT_EQ(classes.GetByClassName(u"Client"_s), nullptr);
}

TEST(SSBasePage, ThePageListFindsAPageByItsClassOrABaseClass)
{
    TSocialSecurityData data;
    TBaseSSForms pages;
    pages.Add(SSPageClassOf<TfrmSSTestPlainPage>().Create(nullptr, &data, nullptr));
    pages.Add(SSPageClassOf<TfrmSSTestDockPage>().Create(nullptr, &data, nullptr));
    EXPECT_EQ(pages.GetByClass(SSPageClassOf<TfrmSSTestDockPage>()), pages.Items(1));
    EXPECT_EQ(pages.GetByClass(SSPageClassOf<TfrmSSTestPlainPage>()), pages.Items(0));
    EXPECT_EQ(pages.GetByClass(SSPageClassOf<TfrmSSTestRunPage>()), nullptr);
    EXPECT_EQ(pages.GetByClass<TfrmBaseSS>(), pages.Items(0)) << "every page is a page of the base class";
    EXPECT_EQ(pages.GetByClass<TfrmSSTestDockPage>(), pages.Items(1));
    // The descriptor answers the class's own statics.
    const TfrmBaseSSClass dock = SSPageClassOf<TfrmSSTestDockPage>();
    EXPECT_EQ(dock.ClassName, u"TfrmSSTestDockPage"_s);
    EXPECT_EQ(dock.PageOrder, 150);
    EXPECT_EQ(dock.PageTitle(data), u"Docked"_s);
    EXPECT_TRUE(dock.PageVisible(data));
}

TEST(SSBasePage, BottomAxisCaptionsNameThePersons)
{
    struct Case
    {
        TBottomAxisType Type;
        bool Spouse;
        const char* Caption;
    };
    const Case cases[] = {
        {batAges, false, "Ann's Age"},
        {batAges, true, "Ann/Bob's Age"},
        {batCalendarYear, true, "Calendar Year"},
    };
    TSocialSecurityData data;
    data.Client().SetFirstName(u"Ann"_s);
    data.Spouse().SetFirstName(u"Bob"_s);
    TfrmSSTestPlainPage page(nullptr, &data, nullptr);
    for (const Case& c : cases)
    {
        data.SetIncludeSpouse(c.Spouse);
        EXPECT_EQ(page.GetBottomAxisCaption(c.Type), QString::fromLatin1(c.Caption));
    }
}

// The dock site is shown only for a page that uses it; a page's controls go
// into the main dock panel there, else into the page's plain area.
TEST(SSBasePage, OnlyAPageUsingTheDockSiteShowsIt)
{
    TSocialSecurityData data;
    std::unique_ptr<TfrmBaseSS> docked(SSPageClassOf<TfrmSSTestDockPage>().Create(nullptr, &data, nullptr));
    std::unique_ptr<TfrmBaseSS> plain(SSPageClassOf<TfrmSSTestPlainPage>().Create(nullptr, &data, nullptr));
    EXPECT_FALSE(docked->dstMain()->isHidden());
    EXPECT_FALSE(docked->dstMain()->isWindow()) << "the dock site lies inside its page";
    EXPECT_EQ(docked->MainArea(), docked->dpnlMain());
    EXPECT_TRUE(plain->dstMain()->isHidden());
    EXPECT_NE(plain->MainArea(), plain->dpnlMain());
    TSSDockPanel* panel = docked->DockPanels().at(0);
    EXPECT_EQ(docked->DockLayoutSection(*panel), u"TfrmSSTestDockPage_dpnlNotes"_s);
    EXPECT_EQ(panel->features(), QDockWidget::DockWidgetClosable);
    EXPECT_EQ(panel->allowedAreas(), Qt::RightDockWidgetArea);
    EXPECT_EQ(docked->dstMain()->dockWidgetArea(panel), Qt::RightDockWidgetArea);
}
