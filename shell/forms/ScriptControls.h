#pragma once
// Script library "Controls": the windows' controls as the screen scripts of
// custom prompts see them. Every control is a TControl with
//   Name (read-only), Visible, Enabled, Hint, Caption, Text, Value, Checked,
//   ItemIndex, Left, Top, Width, Height
// Caption is a label's, check box's, button's or layout item's or group's
// caption; Text a combo box's or line editor's text; Value the prompt
// editor's value (PromptEditValues.h); Checked a check box's tick. A
// property that does not apply to the control reads as its empty value and
// ignores writing. Hiding or showing a control that sits in a layout item
// hides or shows the item with it, so that no orphan caption stays behind.
//
// AddFormToScripter makes a window's controls reachable: the window under
// its name and each named control inside it or among the given components
// (controls it made in another window's layout) under its own name, as
// properties of the window's class and as objects of TControl.
//
//   TatScripter s;
//   AddScriptLibraries(s, skCustomPrompt);    // includes "Controls"
//   AddFormToScripter(s, form, {});
//   s.SetSourceCode("edtTier.Visible := False;");
#include "platform/script/Scripter.h"

#include <QList>

class QWidget;

class TatControlsLibrary : public script::TatScripterLibrary
{
public:
    using TatScripterLibrary::TatScripterLibrary;
    void Init() override;
    QString LibraryName() const override { return QStringLiteral("Controls"); }
};

// Enters the library in the engine's global library list; repeated calls do
// nothing. Called once at start-up.
void RegisterControlsLibrary();

// Shows or hides a control, and the layout item it sits in with it.
void SetScriptControlVisible(QWidget* aControl, bool aVisible);

// The script handle of a control (registered as a TControl for its life).
script::ObjectHandle ScriptControlHandle(QWidget* aControl);

// Loads the library into aScripter when it has not, defines aForm's class
// with a property per named control and adds aForm and its named controls
// as objects. Call before Compile; controls made later are not seen.
void AddFormToScripter(script::TatScripter& aScripter, QWidget* aForm, const QList<QWidget*>& aComponents);
