// The disclosure page and the layout of a scenario's description: the
// page's text, the numbering of a person's actions, the side-by-side or
// stacked person parts, and a tag name with an ampersand.
#include "calculators/ui/SSDisclosure.h"
#include "core/types/Clock.h"
#include "platform/ui/Layout.h"
#include "socialsecurity/SSActions.h"
#include "socialsecurity/SSDescriptions.h"
#include "socialsecurity/SSScenario.h"
#include "socialsecurity/SocialSecurityData.h"

#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

TEST(SSDisclosure, ThePageShowsTheDisclosureReadOnly)
{
    TSocialSecurityData data;
    TfrmSSDisclosure page(nullptr, &data, nullptr);
    EXPECT_EQ(TfrmSSDisclosure::PageTitle(data), u"Disclosure"_s);
    EXPECT_EQ(TfrmSSDisclosure::PageOrder(), 400);
    EXPECT_TRUE(page.PageEnabled());
    EXPECT_TRUE(page.dstMain()->isHidden());
    ASSERT_NE(page.memDisclosure(), nullptr);
    EXPECT_TRUE(page.memDisclosure()->isReadOnly());
    EXPECT_EQ(page.memDisclosure()->toPlainText(), SSDisclosureText());
    EXPECT_EQ(page.memDisclosure()->document()->blockCount(), 1) << "one paragraph";
    EXPECT_TRUE(SSDisclosureText().startsWith(u"PELX Social Security and other products provided by Fenwold, Inc. "
                                              u"are for education purposes only."_s));
    EXPECT_TRUE(SSDisclosureText().endsWith(u"Do not make any decisions without first consulting the Social "
                                            u"Security Administration."_s));
    auto* group = page.findChild<TLayoutGroup*>(u"lcgDisclosure"_s);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Caption(), u"Disclosure Information"_s);
}

namespace {

struct PersonSpec
{
    QString Name;
    std::vector<TSSActionType> Actions;
};

// The labels of one person part: its name and the action rows' texts
// ("1. At ..." or "At ..." without a number).
QStringList PartTexts(TLayoutGroup* aPart)
{
    QStringList texts;
    for (QLabel* l : aPart->findChildren<QLabel*>())
    {
        if (l->objectName() == u"lblPersonName"_s)
            texts.prepend(l->text());
        else if (l->objectName() == u"lblActionNumber"_s)
            texts << l->text();
        else if (l->objectName() == u"lblAction"_s)
            texts << (l->wordWrap() ? u"text"_s : u"unwrapped"_s);
    }
    return texts;
}

}   // namespace

TEST(SSDescripLayout, ActionsAreNumberedOnlyWhenAPersonHasSeveral)
{
    TFixedClock clock(EncodeDate(2026, 6, 15));
    struct Case
    {
        const char* Name;
        std::vector<TSSActionType> Actions;
        QStringList Expected;
    };
    // A spousal reset has no description of its own.
    const Case cases[] = {
        {"one action", {ssaFile}, {u"Ann"_s, u"text"_s}},
        {"two with one empty", {ssaSpousalReset, ssaFile}, {u"Ann"_s, u"1."_s, u"text"_s}},
        {"two actions", {ssaFileSuspend, ssaFile}, {u"Ann"_s, u"1."_s, u"text"_s, u"2."_s, u"text"_s}},
        {"none", {}, {u"Ann"_s}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.Name);
        TSocialSecurityData data;
        data.Client().SetFirstName(u"Ann"_s);
        data.Client().SetDOB(EncodeDate(1961, 4, 10));
        TSSScenario scenario(&data);
        TDateTime date = EncodeDate(2028, 5, 1);
        for (TSSActionType type : c.Actions)
        {
            scenario.Client().AddAction(new TSSAction(type, date, 1800, 0));
            date = IncMonth(date, 12);
        }
        TLayoutGroup root;
        TLayoutGroup* group = TSSDescripLayotuHelper::AddDescripToGroup(&root, data, scenario, false);
        const QList<TLayoutGroup*> parts = group->findChildren<TLayoutGroup*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(parts.size(), 1) << "no spouse part";
        EXPECT_EQ(PartTexts(parts.front()), c.Expected);
        // The texts are the actions' descriptions.
        for (QLabel* l : parts.front()->findChildren<QLabel*>(u"lblAction"_s))
            EXPECT_FALSE(l->text().trimmed().isEmpty());
        EXPECT_FALSE(group->CaptionLabel()->isVisibleTo(&root));
    }
}

TEST(SSDescripLayout, LongFirstNamesStackThePersonParts)
{
    struct Case
    {
        const char* Client;
        const char* Spouse;
        bool IncludeSpouse;
        bool Vertical;
    };
    const Case cases[] = {
        {"Abcdefghij", "Bob", true, false},     // 10 characters
        {"Abcdefghijk", "Bob", true, true},     // 11, the client's
        {"Ann", "Abcdefghijk", true, true},     // 11, the spouse's
        {"Ann", "Abcdefghijk", false, false},   // the spouse not included
        {"Ann", "Abcdefghij", true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.Client) + "/" + c.Spouse);
        TSocialSecurityData data;
        data.Client().SetFirstName(QString::fromLatin1(c.Client));
        data.Spouse().SetFirstName(QString::fromLatin1(c.Spouse));
        data.SetIncludeSpouse(c.IncludeSpouse);
        TSSScenario scenario(&data);
        TLayoutGroup root;
        TLayoutGroup* group = TSSDescripLayotuHelper::AddDescripToGroup(&root, data, scenario, false);
        const QList<TLayoutGroup*> parts = group->findChildren<TLayoutGroup*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_EQ(parts.size(), c.IncludeSpouse ? 2 : 1);
        for (TLayoutGroup* part : parts)
            EXPECT_EQ(part->ContentLayout()->direction() == QBoxLayout::TopToBottom, c.Vertical);
        EXPECT_EQ(PartTexts(parts.back()).front(), QString::fromLatin1(c.IncludeSpouse ? c.Spouse : c.Client));
    }
}

TEST(SSDescripLayout, TheTagNameIsShownAsTyped)
{
    TSocialSecurityData data;
    TSSScenario scenario(&data);
    scenario.SetTagName(u"Early & late"_s);
    TLayoutGroup root;
    TLayoutGroup* shown = TSSDescripLayotuHelper::AddDescripToGroup(&root, data, scenario, true);
    EXPECT_EQ(shown->CaptionLabel()->text(), u"Early & late"_s);
    EXPECT_EQ(shown->CaptionLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(shown->CaptionLabel()->isVisibleTo(&root));
    EXPECT_EQ(root.ContentLayout()->indexOf(shown), 0) << "added at the end of the group";
    TLayoutGroup* second = TSSDescripLayotuHelper::AddDescripToGroup(&root, data, scenario, false);
    EXPECT_EQ(root.ContentLayout()->indexOf(second), 1);
}
