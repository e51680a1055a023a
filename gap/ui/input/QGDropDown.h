#pragma once
// The drop-down behaviour the option dialogs of the gap analysis person
// input share: a borderless window placed under the editor that opened it,
// kept on the screen, which closes itself when it loses activation (unless
// a modal result is set) and on Escape; and the "editor left after a
// change" notification the input reactions are built on.
//
//     auto* popup = new TfrmQGRaiseCheckNo(this);
//     popup->DropDown(curAvgRaise);        // under the editor, activated
//     // Escape or a click elsewhere closes it; Closed() follows.
#include "shell/forms/PELXBaseForm.h"

#include <functional>

class TCustomEdit;

class TQGDropDownForm : public TPELXBaseForm
{
    Q_OBJECT
public:
    // aBorderless false: a tool window with a caption.
    TQGDropDownForm(QWidget* aOwner, const QString& aName, bool aBorderless = true);

    // Places the window under aEditor (left by the overlap when it would
    // leave the screen at the right, above the editor when it would leave
    // it at the bottom), shows and activates it.
    void DropDown(QWidget* aEditor);
    // Where DropDown puts a window of aSize under an editor at aEditorRect
    // (global coordinates) on a screen area of aScreen.
    static QPoint DropDownPosition(const QRect& aEditorRect, const QSize& aSize, const QRect& aScreen);

    // The size of the content's layout.
    QSize RequiredSize() const;

signals:
    // The window was closed (Escape, focus loss or the owner).
    void Closed();

protected:
    // Escape without modifiers: by default the window closes. Answers
    // whether the key was consumed.
    virtual bool EscapePressed();
    bool FormKeyDown(int aKey, Qt::KeyboardModifiers aShift) override;
    bool event(QEvent* aEvent) override;
    void closeEvent(QCloseEvent* aEvent) override;
};

// Calls aOnExit when aEditor loses the focus after its value changed since
// it got the focus (the change is acted on once the editor has taken the
// entry, on the event loop's next turn). A change made while the editor
// has no focus is not reported.
void OnEditorExit(TCustomEdit* aEditor, std::function<void()> aOnExit);
