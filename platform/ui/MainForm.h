#pragma once
// The program's main window as the other windows see it (the application's
// main form), its pixels per inch, and the platform colour values the
// settings store.
#include <QColor>

class QWidget;

// The main window registers itself when it is created; a destroyed window
// is forgotten by itself. Null until then.
void SetMainForm(QWidget* aForm);
QWidget* MainForm();

// The logical pixels per inch of a window (96 at the normal text size).
// Qt lays out in device-independent pixels, so this follows the desktop's
// font DPI setting, not the monitor's scale factor.
int WidgetPPI(const QWidget* aWidget);

// Colour values as the settings and styles give them: 0x00BBGGRR.
QColor TColorToQColor(unsigned aColor);
unsigned QColorToTColor(const QColor& aColor);
