#pragma once
// The tabbed child-window area: child windows (calculators) live as tabs
// of one area, the active tab showing its close button.
#include <QList>
#include <QMdiArea>
#include <QPointer>

class QMdiSubWindow;
class QTabBar;

class TTabbedMDIArea : public QMdiArea
{
    Q_OBJECT
public:
    explicit TTabbedMDIArea(QWidget* aParent = nullptr);
    // The children go with the area, without signals.
    ~TTabbedMDIArea() override;

    // Puts aForm into a new tab and activates it. The tab follows the
    // form's window title and icon; the form is freed with its tab, and
    // closing or freeing the form closes the tab.
    QMdiSubWindow* AddChild(QWidget* aForm);
    // The child forms in tab order (moving a tab reorders the area's list).
    QList<QWidget*> Children() const;
    int ChildCount() const;
    QWidget* ActiveChild() const;
    void SetActiveChild(QWidget* aForm);

    // The tab row can be hidden; the children stay.
    bool TabsVisible() const { return FTabsVisible; }
    void SetTabsVisible(bool aVisible);
    QTabBar* TabBar() const;

signals:
    void ChildCountChanged(int aCount);
    // The current tab's form changed (null once the last child went); not
    // raised while another window merely has the keyboard.
    void ActiveChildChanged(QWidget* aForm);

protected:
    bool eventFilter(QObject* aWatched, QEvent* aEvent) override;

private:
    void UpdateCloseButtons();
    // The child the area reports as active (ActiveChildChanged on change).
    void SetCurrent(QMdiSubWindow* aWindow);
    void ChildGone(QObject* aWindow);
    // The child windows still alive (a window being destroyed is no
    // longer one).
    QList<QMdiSubWindow*> LiveWindows() const;
    QList<QPointer<QObject>> FWindows;
    // QObject: the window may be going (its destroyed signal) when looked at.
    QPointer<QObject> FCurrent;
    QPointer<QWidget> FCurrentForm;
    bool FTabsVisible = true;
};
