#include "shell/main/HelpGuides.h"

#include "core/AgentSetup.h"

#include <QFile>

const QList<THelpGuide>& HelpGuides()
{
    static const QList<THelpGuide> guides = {
        {"TfrmEstSocialSecurity", ":/help/social-security.html"},
        {"TfrmRMDCalculator", ":/help/rmd.html"},
        {"TfrmCalcRothConversion", ":/help/roth-conversion.html"},
        {"TfrmChild72t", ":/help/seventy2t.html"},
        {"TfrmChildTaxDeferral", ":/help/tax-deferral.html"},
        {"TfrmChildInterest", ":/help/interest.html"},
        {"TfrmDebtMinimizer", ":/help/debt-analyzer.html"},
        {"TfrmChildDataBase", ":/help/database.html"},
        {"TfrmPayCalc", ":/help/paycheck.html"},
    };
    return guides;
}

QString HelpGuidePage(const QString& aCalcClassName)
{
    for (const THelpGuide& guide : HelpGuides())
        if (aCalcClassName.compare(QLatin1String(guide.ClassName), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(guide.Page);
    return HelpGuideIndex;
}

QString SupportContactHtml(const TAgentSetup* aAgent)
{
    QStringList parts;
    if (aAgent)
    {
        for (const QString& text : {aAgent->BDName(), aAgent->BDPhone()})
            if (!text.trimmed().isEmpty())
                parts << text.trimmed().toHtmlEscaped();
        if (const QString site = aAgent->BDWebsite().trimmed(); !site.isEmpty())
        {
            const QString url = site.contains(QLatin1String("://")) ? site : QStringLiteral("https://") + site;
            parts << QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), site.toHtmlEscaped());
        }
    }
    if (parts.isEmpty())
        return QStringLiteral("<p><b>Support:</b> no support contact is set. Enter your broker-dealer's name, phone "
                              "and website in Setup, Agent.</p>");
    return QStringLiteral("<p><b>Support:</b> %1</p>").arg(parts.join(QStringLiteral(", ")));
}

QString HelpGuideHtml(const QString& aPage, const TAgentSetup* aAgent)
{
    QFile file(aPage);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QString html = QString::fromUtf8(file.readAll());
    const QString contact = QStringLiteral("<hr/>") + SupportContactHtml(aAgent);
    const qsizetype end = html.lastIndexOf(QLatin1String("</body>"), -1, Qt::CaseInsensitive);
    if (end < 0)
        html += contact;
    else
        html.insert(end, contact);
    return html;
}
