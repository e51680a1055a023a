#pragma once
// The window that shows the adviser's guides (HelpGuides.h): one page at a
// time, its links followed inside the window, web addresses opened in the
// desktop's browser. One window serves every F1; it stays beside the work.
#include <QDialog>

class QTextBrowser;
class TAgentSetup;

class TfrmHelpGuide : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmHelpGuide(QWidget* aParent, const TAgentSetup* aAgent);

    // Shows aPage (":/help/..."), with the support contact at its end.
    void ShowPage(const QString& aPage);
    const QString& Page() const { return FPage; }
    QTextBrowser* Browser() const { return FBrowser; }

private:
    const TAgentSetup* FAgent;
    QTextBrowser* FBrowser;
    QString FPage;
};
