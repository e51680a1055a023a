#pragma once
// The crash reporter's process-wide state and the helpers its files share
// (not for use outside platform/crash).
#include "platform/crash/CrashReport.h"

#include <QDateTime>
#include <QSet>
#include <vector>

// Marks the crash dialog, which is left out of the picture of the windows.
inline constexpr const char* CrashDialogProperty = "pelxCrashDialog";

struct TReporterState
{
    TCrashReporterSettings Settings;
    std::vector<TCrashHandlerComponent*> Components;   // oldest first
    TCrashDialogHandler DialogHandler;
    TProgramEndHandler EndHandler;
    TProgramStartHandler StartHandler;
    QSet<QString> Reported;   // the duplicate check
    int ExceptionCount = 0;
    bool Reporting = false;
    QDateTime Started = QDateTime::currentDateTime();
};

// "main" on the window thread, else the thread's name (or "worker") and id.
QString CurrentThreadName();
QString LoginName();
QString RegisteredOwner();
QString VersionText(const TCrashReporterSettings& aSettings);
QString AppNameText(const TCrashReporterSettings& aSettings);
TReporterState& ReporterState();
