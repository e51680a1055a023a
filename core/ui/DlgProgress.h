#pragma once
// A small window showing the progress of a long operation run on the
// window thread (deleting clients or groups). No buttons, and the agent
// cannot close it: the caller makes it, shows it, feeds it texts and
// positions while working, and frees it.
#include <QWidget>

class QProgressBar;
class TLayoutItem;

class TfrmProgressDlg : public QWidget
{
    Q_OBJECT
public:
    // Caption "Progress", tool window without border icons, always on top,
    // laid out with the shared skin look and sized to its contents.
    explicit TfrmProgressDlg(QWidget* aOwner = nullptr);

    // Write-only properties; each repaints at once.
    void SetTitle(const QString& aValue);
    void SetStatus(const QString& aValue);
    void SetProgress(int aValue);
    // The second bar shows only while the value is above 0.
    void SetProgress2(int aValue);

protected:
    void showEvent(QShowEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;

private:
    QProgressBar* FBar1;
    QProgressBar* FBar2;
    TLayoutItem* FBar2Item;
    TLayoutItem* FStatus;
};
