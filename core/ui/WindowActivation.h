#pragma once
// Bringing the program's main window to the front when a later copy of the
// program asks for it (see core/SingleInstance.h).
class QWidget;

// Restores aWindow when it is minimized (keeping it maximized when it was
// before), shows it, raises it above the program's other windows and makes it
// the active window. Nothing for a null window.
void BringWindowToFront(QWidget* aWindow);
