// The adviser's guides that come with the program: every page there, each
// calculator's own, and the support contact from the agent's settings.
#include "shell/main/HelpGuides.h"

#include "core/AgentSetup.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

TEST(HelpGuides, EveryCalculatorHasItsOwnPageAndTheLinksLeadToThem)
{
    QSet<QString> pages;
    for (const THelpGuide& guide : HelpGuides())
    {
        const QString page = HelpGuidePage(QString::fromLatin1(guide.ClassName));
        EXPECT_EQ(page, QString::fromLatin1(guide.Page));
        EXPECT_NE(page, HelpGuideIndex) << guide.ClassName;
        pages << page;
        const QString html = HelpGuideHtml(page, nullptr);
        EXPECT_TRUE(html.contains("<h1>")) << guide.ClassName;
        EXPECT_TRUE(html.contains("<h2>Steps</h2>")) << guide.ClassName;
    }
    EXPECT_EQ(pages.size(), HelpGuides().size());   // no two calculators share a page
    // Class names compare as the registry does; anything else gets the
    // program's page.
    EXPECT_EQ(HelpGuidePage("tfrmrmdcalculator"), ":/help/rmd.html");
    EXPECT_EQ(HelpGuidePage(QString()), HelpGuideIndex);
    EXPECT_EQ(HelpGuidePage("TfrmTestCalc"), HelpGuideIndex);
    EXPECT_EQ(HelpGuideHtml(":/help/none.html", nullptr), QString());

    // Each link of the program's page opens a page that is there.
    const QString index = HelpGuideHtml(HelpGuideIndex, nullptr);
    const QRegularExpression link("href=\"([a-z0-9-]+\\.html)\"");
    int links = 0;
    for (const QRegularExpressionMatch& m : link.globalMatch(index))
    {
        ++links;
        EXPECT_TRUE(QFile::exists(":/help/" + m.captured(1))) << m.captured(1).toStdString();
        EXPECT_TRUE(pages.contains(":/help/" + m.captured(1))) << m.captured(1).toStdString();
    }
    EXPECT_EQ(links, HelpGuides().size());
}

TEST(HelpGuides, TheSupportContactIsTheAgentsBrokerDealer)
{
    struct TCase
    {
        const char* Name;
        const char* Phone;
        const char* Website;
        const char* Expected;
    } cases[] = {
        {"", "", "", "<p><b>Support:</b> no support contact is set. Enter your broker-dealer's name, phone and "
                     "website in Setup, Agent.</p>"},
        {"Keel & Co", " 555-0100 ", "", "<p><b>Support:</b> Keel &amp; Co, 555-0100</p>"},
        {"", "", "keel.example.com",
         "<p><b>Support:</b> <a href=\"https://keel.example.com\">keel.example.com</a></p>"},
        {"Keel", "", "http://keel.example.com",
         "<p><b>Support:</b> Keel, <a href=\"http://keel.example.com\">http://keel.example.com</a></p>"},
    };
    for (const TCase& c : cases)
    {
        TAgentSetup agent(nullptr);
        agent.SetBDName(c.Name);
        agent.SetBDPhone(c.Phone);
        agent.SetBDWebsite(c.Website);
        EXPECT_EQ(SupportContactHtml(&agent), c.Expected) << c.Name << "|" << c.Website;
    }
    EXPECT_TRUE(SupportContactHtml(nullptr).contains("no support contact is set"));

    // The page ends with it, inside its body.
    TAgentSetup agent(nullptr);
    agent.SetBDName("Keel");
    const QString html = HelpGuideHtml(":/help/rmd.html", &agent);
    EXPECT_TRUE(html.contains("<hr/><p><b>Support:</b> Keel</p></body>")) << html.right(120).toStdString();
}
