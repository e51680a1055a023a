#include "platform/ui/KeyTips.h"
#include "platform/ui/Backstage.h"
#include "platform/ui/Ribbon.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QTabBar>
#include <QPushButton>
#include <QToolButton>

namespace {

QString KeyTipOf(const QWidget* aWidget)
{
    QString tip = aWidget->property("KeyTip").toString();
    if (tip.isEmpty())
        if (const auto* button = qobject_cast<const QToolButton*>(aWidget); button && button->defaultAction())
            tip = button->defaultAction()->property("KeyTip").toString();
    return tip.toUpper();
}

QString CaptionOf(const QWidget* aWidget)
{
    QString caption;
    if (const auto* button = qobject_cast<const QAbstractButton*>(aWidget))
        caption = button->text();
    caption.remove(QLatin1Char('&'));
    return caption;
}

bool Clashes(const QString& aTip, const QStringList& aTaken)
{
    for (const QString& t : aTaken)
        if (t.startsWith(aTip) || aTip.startsWith(t))
            return true;
    return false;
}

// Shown on screen and not covered by a hidden ancestor.
bool Showing(const QWidget* aWidget)
{
    return aWidget && aWidget->isVisible();
}

}   // namespace

QStringList AssignKeyTips(const QStringList& aGiven, const QStringList& aCaptions)
{
    QStringList result = aGiven;
    QStringList taken;
    for (const QString& g : aGiven)
        if (!g.isEmpty())
            taken << g;
    const auto lettersOf = [&aCaptions](int aIndex) {
        QString letters;
        for (QChar c : aIndex < aCaptions.size() ? aCaptions[aIndex] : QString())
            if (c.isLetterOrNumber())
                letters += c.toUpper();
        return letters;
    };
    // Captions that start alike all get two letters ("Close All" CL,
    // "Close Current" CO), so that neither stops the other.
    QMap<QChar, int> starts;
    for (int i = 0; i < result.size(); ++i)
        if (result[i].isEmpty() && !lettersOf(i).isEmpty())
            ++starts[lettersOf(i)[0]];
    int numbered = 0;
    for (int i = 0; i < result.size(); ++i)
    {
        if (!result[i].isEmpty())
            continue;
        const QString letters = lettersOf(i);
        QString tip;
        if (!letters.isEmpty())
        {
            if (starts.value(letters[0]) == 1 && !Clashes(letters.left(1), taken))
                tip = letters.left(1);
            for (int k = 1; tip.isEmpty() && k < letters.size(); ++k)
            {
                const QString two = letters.left(1) + letters[k];
                if (!Clashes(two, taken))
                    tip = two;
            }
        }
        while (tip.isEmpty())
        {
            const QString candidate = QStringLiteral("Y%1").arg(++numbered);
            if (!Clashes(candidate, taken))
                tip = candidate;
        }
        result[i] = tip;
        taken << tip;
    }
    return result;
}

TRibbonKeyTips::TRibbonKeyTips(TRibbon* aRibbon) : QObject(aRibbon), FRibbon(aRibbon)
{
    setObjectName(QStringLiteral("RibbonKeyTips"));
    if (qApp)
        qApp->installEventFilter(this);
}

TRibbonKeyTips::~TRibbonKeyTips()
{
    if (qApp)
        qApp->removeEventFilter(this);
    ClearBadges();
}

std::vector<TRibbonKeyTips::TCandidate> TRibbonKeyTips::TopCandidates() const
{
    std::vector<TCandidate> list;
    QToolButton* file = FRibbon->ApplicationButton();
    if (Showing(file))
    {
        const QString given = KeyTipOf(file);
        list.push_back({file, given.isEmpty() ? QStringLiteral("F") : given, CaptionOf(file)});
    }
    for (int i = 0; i < FRibbon->TabCount(); ++i)
    {
        TRibbonTab* tab = FRibbon->Tab(i);
        if (FRibbon->TabVisible(tab))
            list.push_back({tab, KeyTipOf(tab), tab->Caption()});
    }
    // The quick-access links are numbered.
    int number = 0;
    for (QToolButton* link : FRibbon->QuickAccessToolbar()->findChildren<QToolButton*>())
        if (Showing(link) && number < 9)
            list.push_back({link, QString::number(++number), QString()});
    return list;
}

std::vector<TRibbonKeyTips::TCandidate> TRibbonKeyTips::TabCandidates(TRibbonTab* aTab) const
{
    std::vector<TCandidate> list;
    for (QWidget* w : aTab->findChildren<QWidget*>())
    {
        if (!Showing(w))
            continue;
        const QString given = KeyTipOf(w);
        // The buttons of a group (not those inside a gallery or chooser)
        // always get one; other controls when they name their own.
        const bool groupButton = qobject_cast<QToolButton*>(w) && qobject_cast<TRibbonGroup*>(w->parentWidget());
        if (groupButton || !given.isEmpty())
            list.push_back({w, given, CaptionOf(w)});
    }
    return list;
}

std::vector<TRibbonKeyTips::TCandidate> TRibbonKeyTips::MenuCandidates() const
{
    std::vector<TCandidate> list;
    TBackstageView* menu = FRibbon->ApplicationMenu();
    if (!menu || !menu->IsShown())
        return list;
    QWidget* tabList = menu->findChild<QWidget*>(QStringLiteral("BackstageTabList"));
    for (QWidget* w : menu->findChildren<QWidget*>())
    {
        if (!Showing(w) || w->objectName() == QLatin1String("btnBackstageBack"))
            continue;
        const QString given = KeyTipOf(w);
        const bool listButton = tabList && w->parentWidget() == tabList && qobject_cast<QAbstractButton*>(w);
        // Every command of the page shown is reached by keys: a push or
        // tool button with a caption and no key tip of its own gets one
        // made from its caption.
        const bool command = (qobject_cast<QPushButton*>(w) || qobject_cast<QToolButton*>(w)) && w->isEnabled() &&
                             !CaptionOf(w).trimmed().isEmpty();
        if (listButton || !given.isEmpty() || command)
            list.push_back({w, given, CaptionOf(w)});
    }
    return list;
}

void TRibbonKeyTips::ShowTop()
{
    ShowLevel(klTop, TopCandidates());
}

void TRibbonKeyTips::ShowLevel(TLevel aLevel, const std::vector<TCandidate>& aCandidates)
{
    ClearBadges();
    FTyped.clear();
    QStringList given;
    QStringList captions;
    for (const TCandidate& c : aCandidates)
    {
        given << c.Given;
        captions << c.Caption;
    }
    const QStringList tips = AssignKeyTips(given, captions);
    FLevel = aLevel;
    for (int i = 0; i < tips.size(); ++i)
    {
        TTip tip{tips[i], aCandidates[static_cast<size_t>(i)].Target, nullptr};
        PlaceBadge(tip);
        FTips.push_back(tip);
    }
}

void TRibbonKeyTips::PlaceBadge(TTip& aTip)
{
    QWidget* window = FRibbon->window();
    auto* badge = new QLabel(aTip.Text, window);
    badge->setObjectName(QStringLiteral("KeyTipBadge"));
    badge->setProperty("KeyTip", aTip.Text);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setFrameShape(QFrame::Box);
    badge->setAlignment(Qt::AlignCenter);
    badge->setMargin(1);
    badge->setBackgroundRole(QPalette::ToolTipBase);
    badge->setForegroundRole(QPalette::ToolTipText);
    badge->setAutoFillBackground(true);
    QFont font = badge->font();
    font.setBold(true);
    badge->setFont(font);
    badge->adjustSize();
    QRect anchor;
    if (auto* tab = qobject_cast<TRibbonTab*>(aTip.Target.data()))
    {
        QTabBar* bar = FRibbon->TabBar();
        const QRect r = bar->tabRect(FRibbon->IndexOfTab(tab));
        anchor = QRect(bar->mapTo(window, r.topLeft()), r.size());
    }
    else
        anchor = QRect(aTip.Target->mapTo(window, QPoint(0, 0)), aTip.Target->size());
    QPoint pos(anchor.center().x() - badge->width() / 2, anchor.bottom() - badge->height() / 2);
    pos.setX(std::clamp(pos.x(), 0, std::max(0, window->width() - badge->width())));
    pos.setY(std::clamp(pos.y(), 0, std::max(0, window->height() - badge->height())));
    badge->move(pos);
    badge->show();
    badge->raise();
    aTip.Badge = badge;
}

void TRibbonKeyTips::ClearBadges()
{
    for (TTip& t : FTips)
        delete t.Badge.data();
    FTips.clear();
}

void TRibbonKeyTips::Hide()
{
    ClearBadges();
    FTyped.clear();
    FLevel = klNone;
}

void TRibbonKeyTips::Back()
{
    switch (FLevel)
    {
    case klTab: ShowTop(); break;
    case klMenu:
        if (TBackstageView* menu = FRibbon->ApplicationMenu())
            menu->HideView();
        ShowTop();
        break;
    default: Hide(); break;
    }
}

bool TRibbonKeyTips::Type(const QString& aText)
{
    if (FLevel == klNone)
        return false;
    const QString typed = FTyped + aText.toUpper();
    QWidget* exact = nullptr;
    bool longer = false;
    for (const TTip& t : FTips)
    {
        if (t.Text == typed)
            exact = t.Target;
        else if (t.Text.startsWith(typed))
            longer = true;
    }
    if (!exact && !longer)
        return false;
    FTyped = typed;
    if (exact)
    {
        Run(exact);
        return true;
    }
    // Only the badges that still match stay.
    for (TTip& t : FTips)
        if (t.Badge)
            t.Badge->setVisible(t.Text.startsWith(typed));
    return true;
}

void TRibbonKeyTips::Run(QWidget* aTarget)
{
    if (!aTarget)
    {
        Hide();
        return;
    }
    if (auto* tab = qobject_cast<TRibbonTab*>(aTarget))
    {
        FRibbon->SetActiveTab(tab);
        ShowLevel(klTab, TabCandidates(tab));
        return;
    }
    TBackstageView* menu = FRibbon->ApplicationMenu();
    if (aTarget == FRibbon->ApplicationButton())
    {
        FRibbon->ApplicationButton()->click();
        if (menu && menu->IsShown())
            ShowLevel(klMenu, MenuCandidates());
        else
            Hide();
        return;
    }
    auto* button = qobject_cast<QAbstractButton*>(aTarget);
    if (button && button->isCheckable() && menu && menu->isAncestorOf(button))
    {
        // A page of the File view: its own key tips come next.
        button->click();
        ShowLevel(klMenu, MenuCandidates());
        return;
    }
    Hide();
    if (!aTarget->isEnabled())
        return;
    if (auto* tool = qobject_cast<QToolButton*>(aTarget);
        tool && tool->menu() && tool->popupMode() == QToolButton::InstantPopup)
        tool->showMenu();
    else if (button)
        button->click();
    else
        aTarget->setFocus(Qt::ShortcutFocusReason);
}

QStringList TRibbonKeyTips::Tips() const
{
    QStringList list;
    for (const TTip& t : FTips)
        if (t.Badge && !t.Badge->isHidden())
            list << t.Text;
    return list;
}

QWidget* TRibbonKeyTips::Target(const QString& aTip) const
{
    for (const TTip& t : FTips)
        if (t.Text == aTip)
            return t.Target;
    return nullptr;
}

QLabel* TRibbonKeyTips::Badge(const QString& aTip) const
{
    for (const TTip& t : FTips)
        if (t.Text == aTip)
            return t.Badge;
    return nullptr;
}

bool TRibbonKeyTips::InRibbonWindow(QObject* aWatched) const
{
    if (!aWatched->isWidgetType() || !FRibbon->isVisible())
        return false;
    if (QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    return static_cast<QWidget*>(aWatched)->window() == FRibbon->window();
}

bool TRibbonKeyTips::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    const QEvent::Type type = aEvent->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::NonClientAreaMouseButtonPress)
    {
        FAltAlone = false;
        if (Shown())
            Hide();
        return false;
    }
    if (type == QEvent::WindowDeactivate && aWatched == FRibbon->window())
    {
        FAltAlone = false;
        Hide();
        return false;
    }
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride)
        return false;
    if (!InRibbonWindow(aWatched))
        return false;
    auto* key = static_cast<QKeyEvent*>(aEvent);
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    const QString text = key->text().toUpper();
    const bool letter = text.size() == 1 && text[0].isLetterOrNumber();
    // Alt+letter brings no text with it: the key code is the letter.
    const QString altLetter = key->key() >= Qt::Key_0 && key->key() <= Qt::Key_Z && key->key() != Qt::Key_Alt
                                  ? QString(QChar(key->key())).toUpper()
                                  : QString();
    const auto topStartsWith = [this](const QString& aLetter) {
        if (aLetter.isEmpty())
            return false;
        QStringList given;
        QStringList captions;
        for (const TCandidate& c : TopCandidates())
        {
            given << c.Given;
            captions << c.Caption;
        }
        for (const QString& t : AssignKeyTips(given, captions))
            if (t.startsWith(aLetter))
                return true;
        return false;
    };

    if (type == QEvent::ShortcutOverride)
    {
        // Keys the badges take must reach them rather than a shortcut.
        const bool take = Shown() ? (letter || key->key() == Qt::Key_Escape || key->key() == Qt::Key_F10)
                                  : (mods == Qt::AltModifier && topStartsWith(altLetter)) ||
                                        (key->key() == Qt::Key_F10 && mods == Qt::NoModifier);
        if (take)
        {
            key->accept();
            return true;
        }
        return false;
    }

    if (type == QEvent::KeyRelease)
    {
        if (key->key() == Qt::Key_Alt && FAltAlone && !key->isAutoRepeat())
        {
            FAltAlone = false;
            ShowTop();
        }
        return false;
    }

    // Key presses.
    if (key->key() == Qt::Key_Alt)
    {
        if (key->isAutoRepeat())
            return false;
        // Alt while the badges show hides them.
        if (Shown())
        {
            Hide();
            FAltAlone = false;
            return true;
        }
        FAltAlone = (mods & ~Qt::AltModifier) == Qt::NoModifier;
        return false;
    }
    FAltAlone = false;
    if (key->key() == Qt::Key_F10 && mods == Qt::NoModifier)
    {
        if (Shown())
            Hide();
        else
            ShowTop();
        return true;
    }
    if (Shown())
    {
        if (key->key() == Qt::Key_Escape)
        {
            Back();
            return true;
        }
        if (letter && (mods & ~Qt::ShiftModifier) == Qt::NoModifier)
        {
            Type(text);   // a letter no badge has is swallowed
            return true;
        }
        Hide();
        return false;
    }
    if (mods == Qt::AltModifier && topStartsWith(altLetter))
    {
        ShowTop();
        Type(altLetter);
        return true;
    }
    return false;
}
