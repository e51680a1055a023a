#pragma once
// Helpers the shell's windows share: the dimmed modal display of a base
// window, and button glyphs from the program's pictures.
class QAbstractButton;
class QString;
class TPELXBaseForm;

// Shows aForm modally above the dimmed background that covers the main
// window (see ShowModalDimmed for dialogs) and returns its modal result
// (mrCancel for no form).
int ShowModalDimmed(TPELXBaseForm* aForm);

// Puts the PNG picture ":/png/<aResourceName>" on the button; a missing
// picture leaves the button without one.
void LoadGlyphFromResource(QAbstractButton* aButton, const QString& aResourceName);
