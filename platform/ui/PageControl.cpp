#include "platform/ui/PageControl.h"

#include <QStyleOptionTab>
#include <QStylePainter>

TPageTabBar::TPageTabBar(TPageControl* aOwner) : QTabBar(aOwner), FOwner(aOwner) {}

QFont TPageTabBar::ActiveTabFont() const
{
    QFont font = this->font();
    if (FOwner && FOwner->OnActiveStyleChanged())
        FOwner->OnActiveStyleChanged()(FOwner, font);
    return font;
}

void TPageTabBar::paintEvent(QPaintEvent* aEvent)
{
    if (!FOwner || !FOwner->OnActiveStyleChanged())
    {
        QTabBar::paintEvent(aEvent);
        return;
    }
    // The frame and the tabs as QTabBar draws them, the current tab last
    // and in the font the handler gives.
    QStylePainter painter(this);
    const int current = currentIndex();
    for (int i = 0; i < count(); ++i)
    {
        if (i == current || !isTabVisible(i))
            continue;
        QStyleOptionTab option;
        initStyleOption(&option, i);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
    if (current >= 0)
    {
        QStyleOptionTab option;
        initStyleOption(&option, current);
        const QFont font = ActiveTabFont();
        option.fontMetrics = QFontMetrics(font);
        painter.setFont(font);
        painter.drawControl(QStyle::CE_TabBarTab, option);
    }
}

void TPageTabBar::focusInEvent(QFocusEvent* aEvent)
{
    QTabBar::focusInEvent(aEvent);
    update();
}

void TPageTabBar::focusOutEvent(QFocusEvent* aEvent)
{
    QTabBar::focusOutEvent(aEvent);
    update();
}

TPageControl::TPageControl(QWidget* aParent) : QTabWidget(aParent)
{
    FTabBar = new TPageTabBar(this);
    FTabBar->setObjectName(QStringLiteral("TabBar"));
    setTabBar(FTabBar);
}

void TPageControl::SetOnActiveStyleChanged(TActiveTabStyleEvent aEvent)
{
    FOnActiveStyleChanged = std::move(aEvent);
    FTabBar->update();
}
