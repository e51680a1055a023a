#pragma once
// A page control: tabs over pages. The caption of the active tab is drawn
// in a font its window may adjust (the base window underlines it while the
// page control holds the focus).
#include <QTabBar>
#include <QTabWidget>

#include <functional>

class TPageControl;

// Called whenever the active tab is drawn; the handler changes aFont.
using TActiveTabStyleEvent = std::function<void(TPageControl* Sender, QFont& aFont)>;

class TPageTabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit TPageTabBar(TPageControl* aOwner);
    // The font the active tab's caption is drawn in.
    QFont ActiveTabFont() const;

protected:
    void paintEvent(QPaintEvent* aEvent) override;
    void focusInEvent(QFocusEvent* aEvent) override;
    void focusOutEvent(QFocusEvent* aEvent) override;

private:
    TPageControl* FOwner;
};

class TPageControl : public QTabWidget
{
    Q_OBJECT
public:
    explicit TPageControl(QWidget* aParent = nullptr);

    const TActiveTabStyleEvent& OnActiveStyleChanged() const { return FOnActiveStyleChanged; }
    void SetOnActiveStyleChanged(TActiveTabStyleEvent aEvent);
    TPageTabBar* PageTabBar() const { return FTabBar; }

private:
    TPageTabBar* FTabBar;
    TActiveTabStyleEvent FOnActiveStyleChanged;
};
