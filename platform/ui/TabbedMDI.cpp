#include "platform/ui/TabbedMDI.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTabBar>

TTabbedMDIArea::TTabbedMDIArea(QWidget* aParent) : QMdiArea(aParent)
{
    setObjectName(QStringLiteral("TabbedMDIArea"));
    setViewMode(QMdiArea::TabbedView);
    setTabsClosable(true);
    setTabsMovable(true);
    setDocumentMode(true);
    // Qt reports no active child while another window has the keyboard
    // (a modal editor): the current tab stays the active child then.
    connect(this, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* aWindow) {
        if (aWindow)
            SetCurrent(aWindow);
        UpdateCloseButtons();
    });
}

TTabbedMDIArea::~TTabbedMDIArea()
{
    // The windows are destroyed after this part of the area: nothing of
    // theirs may reach it any more.
    disconnect(this, nullptr, this, nullptr);
    for (const QPointer<QObject>& w : FWindows)
        if (w)
            disconnect(w, nullptr, this, nullptr);
    FWindows.clear();
}

QMdiSubWindow* TTabbedMDIArea::AddChild(QWidget* aForm)
{
    auto* window = addSubWindow(aForm);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setObjectName(aForm->objectName() + QStringLiteral("Window"));
    aForm->installEventFilter(this);
    FWindows << window;
    connect(window, &QObject::destroyed, this, [this](QObject* aWindow) { ChildGone(aWindow); });
    // A form freed on its own takes its tab with it.
    connect(aForm, &QObject::destroyed, window, [window] { window->deleteLater(); });
    window->showMaximized();
    setActiveSubWindow(window);
    SetCurrent(window);
    if (QTabBar* bar = TabBar())
        bar->setVisible(FTabsVisible);
    UpdateCloseButtons();
    emit ChildCountChanged(ChildCount());
    return window;
}

void TTabbedMDIArea::ChildGone(QObject* aWindow)
{
    for (int i = FWindows.size() - 1; i >= 0; --i)
        if (FWindows[i].isNull() || FWindows[i].data() == aWindow)
            FWindows.removeAt(i);
    if (!LiveWindows().contains(qobject_cast<QMdiSubWindow*>(FCurrent.data())))
    {
        QMdiSubWindow* next = currentSubWindow();
        if (!LiveWindows().contains(next))
            next = LiveWindows().isEmpty() ? nullptr : LiveWindows().constLast();
        SetCurrent(next);
    }
    UpdateCloseButtons();
    emit ChildCountChanged(ChildCount());
}

void TTabbedMDIArea::SetCurrent(QMdiSubWindow* aWindow)
{
    if (FCurrent.data() == static_cast<QObject*>(aWindow) &&
        FCurrentForm.data() == (aWindow ? aWindow->widget() : nullptr))
        return;
    FCurrent = aWindow;
    FCurrentForm = aWindow ? aWindow->widget() : nullptr;
    emit ActiveChildChanged(FCurrentForm.data());
}

QList<QMdiSubWindow*> TTabbedMDIArea::LiveWindows() const
{
    QList<QMdiSubWindow*> windows;
    for (const QPointer<QObject>& p : FWindows)
        if (auto* w = qobject_cast<QMdiSubWindow*>(p.data()))
            windows << w;
    return windows;
}

QList<QWidget*> TTabbedMDIArea::Children() const
{
    const QList<QMdiSubWindow*> live = LiveWindows();
    QList<QWidget*> children;
    for (QMdiSubWindow* w : subWindowList(QMdiArea::CreationOrder))
        if (live.contains(w) && w->widget())
            children << w->widget();
    return children;
}

int TTabbedMDIArea::ChildCount() const
{
    return static_cast<int>(LiveWindows().size());
}

QWidget* TTabbedMDIArea::ActiveChild() const
{
    // The current tab, also while the program's window is not the active
    // one (Qt then reports no active sub-window).
    if (auto* current = qobject_cast<QMdiSubWindow*>(FCurrent.data()); current && LiveWindows().contains(current))
        return current->widget();
    QMdiSubWindow* w = currentSubWindow();
    return w && LiveWindows().contains(w) ? w->widget() : nullptr;
}

void TTabbedMDIArea::SetActiveChild(QWidget* aForm)
{
    for (QMdiSubWindow* w : LiveWindows())
        if (w->widget() == aForm)
        {
            setActiveSubWindow(w);
            SetCurrent(w);
        }
}

void TTabbedMDIArea::SetTabsVisible(bool aVisible)
{
    FTabsVisible = aVisible;
    if (QTabBar* bar = TabBar())
        bar->setVisible(aVisible);
}

QTabBar* TTabbedMDIArea::TabBar() const
{
    return findChild<QTabBar*>(QString(), Qt::FindDirectChildrenOnly);
}

void TTabbedMDIArea::UpdateCloseButtons()
{
    QTabBar* bar = TabBar();
    if (!bar)
        return;
    const auto side = static_cast<QTabBar::ButtonPosition>(
        bar->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, bar));
    for (int i = 0; i < bar->count(); ++i)
        if (QWidget* button = bar->tabButton(i, side))
            button->setVisible(i == bar->currentIndex());
}

bool TTabbedMDIArea::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    // A child form closed (hidden) by itself frees its tab, and the form
    // with it, as a closed child window is freed.
    if (aEvent->type() == QEvent::HideToParent && aWatched->isWidgetType())
    {
        auto* form = static_cast<QWidget*>(aWatched);
        for (QMdiSubWindow* w : LiveWindows())
            if (w->widget() == form)
                w->deleteLater();
    }
    return QMdiArea::eventFilter(aWatched, aEvent);
}
