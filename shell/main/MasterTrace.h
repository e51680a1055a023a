#pragma once
// The main window's trace lines (its files share one helper, so that a unity
// build sees one definition).
#include "platform/trace/Trace.h"

#include <QString>

// Sends aMsg to the developer trace while tracing is on.
inline void MasterTrace(const QString& aMsg)
{
    if (TracingOn)
        TTrace::Instance().Send(aMsg);
}
