/*
 * Places a popup form next to the editor that opened it, closes it on deactivation or Escape, and
 * separately reports when an editor is left with a changed value. DropDown clears the modal
 * result, sizes, positions and activates the window; from then on event() and FormKeyDown() lead
 * to close(), and closeEvent() announces it with Closed(). OnEditorExit attaches a watcher that
 * combines focus events with value changes.
 */
#include "gap/ui/input/QGDropDown.h"

#include "platform/ui/Editors.h"

#include <QCloseEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>

TQGDropDownForm::TQGDropDownForm(QWidget* aOwner, const QString& aName, bool aBorderless)
    : TPELXBaseForm(aOwner, aName)
{
    setWindowFlags(aBorderless ? Qt::Tool | Qt::FramelessWindowHint : Qt::Tool);
    // The form outlives its closing, so an owner can call DropDown on the same object again.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

// Works with exclusive edges, hence the + 1 on right() and bottom(). With a screen 1920 wide, an
// editor at x 1800 of width 100 and a window 300 wide, 2100 exceeds 1920, so x becomes 1600 and
// both right edges meet at 1900. The left and top checks come last, so a window too large for the
// screen keeps its top left corner in view.
QPoint TQGDropDownForm::DropDownPosition(const QRect& aEditorRect, const QSize& aSize, const QRect& aScreen)
{
    QPoint p = aEditorRect.bottomLeft() + QPoint(0, 1);
    if (p.x() + aSize.width() > aScreen.right() + 1)
        p.rx() -= aSize.width() - aEditorRect.width();
    if (p.y() + aSize.height() > aScreen.bottom() + 1)
        p.ry() = aEditorRect.top() - aSize.height();
    if (p.x() < aScreen.left())
        p.rx() = aScreen.left();
    if (p.y() < aScreen.top())
        p.ry() = aScreen.top();
    return p;
}

QSize TQGDropDownForm::RequiredSize() const
{
    return layout() ? layout()->sizeHint() : sizeHint();
}

void TQGDropDownForm::DropDown(QWidget* aEditor)
{
    // A result left from an earlier showing would stop event() from closing the window on
    // deactivation.
    SetModalResult(0);
    adjustSize();
    resize(RequiredSize().expandedTo(minimumSizeHint()));
    if (aEditor)
    {
        const QRect editor(aEditor->mapToGlobal(QPoint(0, 0)), aEditor->size());
        QScreen* screen = aEditor->screen() ? aEditor->screen() : QGuiApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1366, 768);
        move(DropDownPosition(editor, size(), area));
    }
    show();
    raise();
    activateWindow();
}

bool TQGDropDownForm::EscapePressed()
{
    close();
    return true;
}

bool TQGDropDownForm::FormKeyDown(int aKey, Qt::KeyboardModifiers aShift)
{
    if (aKey == Qt::Key_Escape && (aShift & ~Qt::KeypadModifier) == Qt::NoModifier && isVisible())
        return EscapePressed();
    return TPELXBaseForm::FormKeyDown(aKey, aShift);
}

bool TQGDropDownForm::event(QEvent* aEvent)
{
    if (aEvent->type() == QEvent::WindowDeactivate && isVisible() && ModalResult() == 0)
        // Closing inside the activation change confuses some window
        // systems; the next turn of the event loop is soon enough.
        QTimer::singleShot(0, this, [this] {
            // Checked again because the window may have been closed, reactivated or given a modal
            // result since the timer was set.
            if (isVisible() && !isActiveWindow() && ModalResult() == 0)
                close();
        });
    return TPELXBaseForm::event(aEvent);
}

void TQGDropDownForm::closeEvent(QCloseEvent* aEvent)
{
    TPELXBaseForm::closeEvent(aEvent);
    // A close that was refused leaves the window open, so it is not announced.
    if (aEvent->isAccepted())
        emit Closed();
}

namespace {

class TEditorExitWatch : public QObject
{
public:
    TEditorExitWatch(TCustomEdit* aEditor, std::function<void()> aOnExit)
        : QObject(aEditor), FEditor(aEditor), FOnExit(std::move(aOnExit))
    {
        aEditor->InnerEdit()->installEventFilter(this);
        QObject::connect(aEditor, &TCustomEdit::EditValueChanged, this, [this] {
            if (FFocused)
                FChanged = true;
        });
    }

protected:
    bool eventFilter(QObject*, QEvent* aEvent) override
    {
        if (aEvent->type() == QEvent::FocusIn)
        {
            if (!FFocused)
                FChanged = false;
            FFocused = true;
        }
        else if (aEvent->type() == QEvent::FocusOut)
        {
            const auto reason = static_cast<QFocusEvent*>(aEvent)->reason();
            // Switching windows or opening a popup does not count as leaving: FFocused stays set,
            // so the FocusIn on return keeps a change already noted.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            // The editor takes the entry after this filter: look then.
            QPointer<TEditorExitWatch> self(this);
            QTimer::singleShot(0, this, [self] {
                if (!self)
                    return;
                self->FFocused = false;
                if (self->FChanged)
                {
                    self->FChanged = false;
                    if (self->FOnExit)
                        self->FOnExit();
                }
            });
        }
        return false;
    }

private:
    TCustomEdit* FEditor;
    std::function<void()> FOnExit;
    bool FFocused = false;
    bool FChanged = false;
};

}   // namespace

void OnEditorExit(TCustomEdit* aEditor, std::function<void()> aOnExit)
{
    new TEditorExitWatch(aEditor, std::move(aOnExit));
}
