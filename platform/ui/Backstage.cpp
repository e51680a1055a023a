#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionToolButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The list of pages in the skin's highlight colour with its text colour;
// a disabled entry halfway to the background, so that it reads as
// unavailable on every skin.
void ApplyListColors(QWidget* aList)
{
    const QPalette base = QApplication::palette();
    QPalette pal = base;
    const QColor back = base.color(QPalette::Active, QPalette::Highlight);
    const QColor text = base.color(QPalette::Active, QPalette::HighlightedText);
    const QColor dim((text.red() + back.red()) / 2, (text.green() + back.green()) / 2, (text.blue() + back.blue()) / 2);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    {
        pal.setColor(group, QPalette::Window, back);
        pal.setColor(group, QPalette::Button, back);
        const QColor fore = group == QPalette::Disabled ? dim : text;
        pal.setColor(group, QPalette::WindowText, fore);
        pal.setColor(group, QPalette::ButtonText, fore);
    }
    aList->setPalette(pal);
}

}   // namespace

// The entry of the page shown: the page's own colours (the content's
// background and text), so that it stands out from the list and reads on
// every skin.
class TBackstageTabButton : public QToolButton
{
public:
    explicit TBackstageTabButton(QWidget* aParent) : QToolButton(aParent) {}

protected:
    void paintEvent(QPaintEvent* aEvent) override
    {
        if (!isChecked())
        {
            QToolButton::paintEvent(aEvent);
            return;
        }
        const QPalette app = QApplication::palette();
        QPainter painter(this);
        painter.fillRect(rect(), app.color(QPalette::Active, QPalette::Window));
        QFont f = font();
        f.setBold(true);
        painter.setFont(f);
        painter.setPen(app.color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        QStyleOptionToolButton option;
        initStyleOption(&option);
        style()->drawItemText(&painter, rect().adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::TextShowMnemonic,
                              palette(), isEnabled(), option.text);
    }
};

// -------------------------------------------------------------- TBackstageTab

TBackstageTab::TBackstageTab(const QString& aCaption, TBackstageView* aView) : QWidget(nullptr), FView(aView)
{
    FButton = new TBackstageTabButton(this);
    FButton->setText(aCaption);
    FButton->setCheckable(true);
    FButton->setAutoRaise(true);
    FButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    FButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QString TBackstageTab::Caption() const
{
    return FButton->text();
}

void TBackstageTab::SetCaption(const QString& aCaption)
{
    FButton->setText(aCaption);
}

bool TBackstageTab::TabVisible() const
{
    return !FButton->isHidden();
}

void TBackstageTab::SetTabVisible(bool aVisible)
{
    FButton->setVisible(aVisible);
    if (!aVisible && FView && FView->ActiveTab() == this)
    {
        // The first visible tab takes over.
        for (TBackstageTab* t : FView->FTabs)
            if (t != this && t->TabVisible())
            {
                FView->SetActiveTab(t);
                return;
            }
    }
}

// ------------------------------------------------------------- TBackstageView

TBackstageView::TBackstageView(QWidget* aHost) : QWidget(nullptr)
{
    setObjectName(QStringLiteral("BackstageView"));
    setAutoFillBackground(true);
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto* listPanel = new QWidget(this);
    listPanel->setObjectName(QStringLiteral("BackstageTabList"));
    listPanel->setAutoFillBackground(true);
    ApplyListColors(listPanel);
    listPanel->setMinimumWidth(150);
    FList = new QVBoxLayout(listPanel);
    FList->setContentsMargins(4, 8, 4, 8);
    FList->setSpacing(2);
    auto* back = new QToolButton(listPanel);
    back->setObjectName(QStringLiteral("btnBackstageBack"));
    back->setArrowType(Qt::LeftArrow);
    back->setAutoRaise(true);
    back->setToolTip(QStringLiteral("Back"));
    connect(back, &QToolButton::clicked, this, &TBackstageView::HideView);
    FList->addWidget(back);
    FList->addSpacing(8);
    FList->addStretch(1);
    outer->addWidget(listPanel);

    FPages = new QStackedWidget(this);
    FPages->setObjectName(QStringLiteral("BackstagePages"));
    // The pages' flat buttons draw no focus of their own: the one the
    // keyboard is on is framed (the tab list keeps its own look).
    FPages->setStyleSheet(
        QStringLiteral("QToolButton:focus { border: 1px solid palette(highlight); border-radius: 2px; }"));
    outer->addWidget(FPages, 1);

    FTabButtons = new QButtonGroup(this);
    FTabButtons->setExclusive(true);
    hide();
    SetHost(aHost);
}

void TBackstageView::SetHost(QWidget* aHost)
{
    if (FHost == aHost)
        return;
    if (FHost)
        FHost->removeEventFilter(this);
    FHost = aHost;
    const bool shown = isVisible();
    setParent(aHost);
    if (aHost)
    {
        aHost->installEventFilter(this);
        FitHost();
    }
    setVisible(shown && aHost);
}

TBackstageTab* TBackstageView::AddTab(const QString& aName, const QString& aCaption)
{
    auto* tab = new TBackstageTab(aCaption, this);
    tab->setObjectName(aName);
    tab->FButton->setObjectName(aName + QStringLiteral("Button"));
    tab->FButton->setParent(FList->parentWidget());
    FList->insertWidget(FList->count() - 1, tab->FButton);
    FTabButtons->addButton(tab->FButton);
    connect(tab->FButton, &QToolButton::clicked, this, [this, tab] { SetActiveTab(tab); });
    FPages->addWidget(tab);
    FTabs << tab;
    if (!FActiveTab)
        SetActiveTab(tab);
    return tab;
}

QToolButton* TBackstageView::AddButton(QAction* aAction)
{
    DescribeCommand(aAction);
    auto* button = new QToolButton(FList->parentWidget());
    button->setObjectName(aAction->objectName());
    button->setDefaultAction(aAction);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    FList->insertWidget(FList->count() - 1, button);
    return button;
}

TBackstageTab* TBackstageView::Tab(int aIndex) const
{
    return aIndex >= 0 && aIndex < TabCount() ? FTabs[aIndex] : nullptr;
}

TBackstageTab* TBackstageView::FindTab(const QString& aName) const
{
    for (TBackstageTab* t : FTabs)
        if (t->objectName() == aName)
            return t;
    return nullptr;
}

void TBackstageView::SetActiveTab(TBackstageTab* aTab)
{
    if (!aTab || !FTabs.contains(aTab) || !aTab->TabVisible() || aTab == FActiveTab)
        return;
    FActiveTab = aTab;
    aTab->FButton->setChecked(true);
    FPages->setCurrentWidget(aTab);
    emit ActiveTabChanged(aTab);
}

void TBackstageView::ShowView()
{
    if (isVisible())
        return;
    FitHost();
    show();
    raise();
    setFocus(Qt::OtherFocusReason);
    emit Shown();
}

void TBackstageView::HideView()
{
    if (!isVisible())
        return;
    hide();
    emit Hidden();
}

void TBackstageView::FitHost()
{
    if (FHost)
        setGeometry(FHost->rect());
}

bool TBackstageView::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == FHost && aEvent->type() == QEvent::Resize)
        FitHost();
    // Esc that nothing else took, wherever the focus is in the window (the
    // ribbon, a control under the view): the view closes.
    if (aWatched == FHost && aEvent->type() == QEvent::KeyPress && isVisible() &&
        static_cast<QKeyEvent*>(aEvent)->key() == Qt::Key_Escape &&
        (static_cast<QKeyEvent*>(aEvent)->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier)
    {
        HideView();
        return true;
    }
    return QWidget::eventFilter(aWatched, aEvent);
}

void TBackstageView::changeEvent(QEvent* aEvent)
{
    QWidget::changeEvent(aEvent);
    if (aEvent->type() == QEvent::PaletteChange || aEvent->type() == QEvent::ApplicationPaletteChange)
        if (auto* list = findChild<QWidget*>(QStringLiteral("BackstageTabList"), Qt::FindDirectChildrenOnly))
            ApplyListColors(list);
}

void TBackstageView::keyPressEvent(QKeyEvent* aEvent)
{
    if (aEvent->key() == Qt::Key_Escape)
    {
        HideView();
        return;
    }
    QWidget::keyPressEvent(aEvent);
}
