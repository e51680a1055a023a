#pragma once
// The adviser's guides that come with the program (data/help, built into
// the program as resources under ":/help/"): one short HTML page for the
// program and one for each calculator, shown by F1 and "Help & Support"
// when no help file is installed.
//
//     const QString page = HelpGuidePage(calc ? calc->CalcClass().ClassName : QString());
//     viewer->setHtml(HelpGuideHtml(page, GetConfigAs<TAgentSetup>("Agents")));
#include <QList>
#include <QString>

class TAgentSetup;

// The program's own page: where the guides start.
inline const QString HelpGuideIndex = QStringLiteral(":/help/index.html");

// A calculator's guide by its class name ("TfrmRMDCalculator"); the
// program's page for anything else (no calculator, one without a guide).
QString HelpGuidePage(const QString& aCalcClassName);

// The calculators that have a guide, by class name, and their pages.
struct THelpGuide
{
    const char* ClassName;
    const char* Page;
};
const QList<THelpGuide>& HelpGuides();

// The support contact an adviser calls: the broker-dealer of the agent's
// settings (name, phone, website); without one, where to enter it.
QString SupportContactHtml(const TAgentSetup* aAgent);

// The page's HTML with the support contact at its end; empty when the page
// is not there.
QString HelpGuideHtml(const QString& aPage, const TAgentSetup* aAgent);
