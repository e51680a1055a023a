#pragma once
// Helpers the shell's windows share: the dimmed modal display of a base
// window, and button glyphs from the program's pictures.
class QAbstractButton;
class QBoxLayout;
class QCheckBox;
class QPushButton;
class QWidget;
class QString;
class TLayoutControl;
class TLayoutGroup;
class TPELXBaseForm;

// Shows aForm modally above the dimmed background that covers the main
// window (see ShowModalDimmed for dialogs) and returns its modal result
// (mrCancel for no form).
int ShowModalDimmed(TPELXBaseForm* aForm);

// Puts the PNG picture ":/png/<aResourceName>" on the button; a missing
// picture leaves the button without one.
void LoadGlyphFromResource(QAbstractButton* aButton, const QString& aResourceName);

// The "&OK" (default, check picture) and "&Cancel" (cancel picture) buttons
// of a window, named btnOK and btnCancel, with aParent as their parent; the
// caller places and connects them.
void CreateOKCancelButtons(QWidget* aParent, QPushButton*& aOK, QPushButton*& aCancel);
// The same buttons in a row at the right, added at the end of aLayout (the
// layout of aParent).
void AddOKCancelFooter(QWidget* aParent, QBoxLayout* aLayout, QPushButton*& aOK, QPushButton*& aCancel);

// Fills aOwner with the skinned layout control that holds a window's or a
// settings page's controls ("lctrlData").
TLayoutControl* CreateDataLayout(QWidget* aOwner);
// A group named aName added to aParent; its caption shows when it has one.
TLayoutGroup* AddLayoutGroup(TLayoutGroup* aParent, const QString& aName, const QString& aCaption);
// A check box named aName added to aGroup.
QCheckBox* AddLayoutCheckBox(TLayoutGroup* aGroup, const QString& aName, const QString& aCaption);
