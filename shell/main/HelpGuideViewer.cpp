#include "shell/main/HelpGuideViewer.h"

#include "shell/main/HelpGuides.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

TfrmHelpGuide::TfrmHelpGuide(QWidget* aParent, const TAgentSetup* aAgent) : QDialog(aParent), FAgent(aAgent)
{
    setObjectName(QStringLiteral("frmHelpGuide"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Adviser's Guide"));
    auto* layout = new QVBoxLayout(this);
    FBrowser = new QTextBrowser(this);
    FBrowser->setObjectName(QStringLiteral("tbGuide"));
    FBrowser->setOpenLinks(false);
    QFile css(QStringLiteral(":/help/guide.css"));
    if (css.open(QIODevice::ReadOnly))
        FBrowser->document()->setDefaultStyleSheet(QString::fromUtf8(css.readAll()));
    // A guide's link opens that guide here; a web address the browser.
    connect(FBrowser, &QTextBrowser::anchorClicked, this, [this](const QUrl& aUrl) {
        if (aUrl.isRelative() && aUrl.path().endsWith(QLatin1String(".html")))
            ShowPage(QStringLiteral(":/help/") + aUrl.path());
        else
            QDesktopServices::openUrl(aUrl);
    });
    layout->addWidget(FBrowser, 1);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* contents = buttons->addButton(QStringLiteral("&Contents"), QDialogButtonBox::ActionRole);
    contents->setObjectName(QStringLiteral("btnContents"));
    connect(contents, &QPushButton::clicked, this, [this] { ShowPage(HelpGuideIndex); });
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    close->setObjectName(QStringLiteral("btnClose"));
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(buttons);
    resize(560, 520);
}

void TfrmHelpGuide::ShowPage(const QString& aPage)
{
    FPage = aPage;
    FBrowser->setHtml(HelpGuideHtml(aPage, FAgent));
}
