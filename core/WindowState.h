#pragma once
// The state of a window as stored in settings (the main window's in the
// machine settings, the graph window's in the pension settings).
enum TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };
