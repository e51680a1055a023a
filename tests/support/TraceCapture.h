#pragma once
#include "platform/trace/Trace.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Sends the trace into a file of a temporary folder while it lives, with
// tracing on; Text stops that (tracing and its destination as they were)
// and answers what was written.
class TraceCapture
{
public:
    TraceCapture()
    {
        TTraceDestination dest;
        dest.LogFileActive = true;
        dest.LogFileFolder = FDir.path() + '/';
        dest.LogFileName = QStringLiteral("capture.csl");
        FBefore = TTrace::Instance().Destination();
        TTrace::Instance().SetDestination(dest);
        FWasOn = TracingOn;
        TracingOn = true;
    }
    ~TraceCapture() { Stop(); }

    QString Text()
    {
        Stop();
        QFile log(FDir.filePath(QStringLiteral("capture.csl")));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }

private:
    void Stop()
    {
        if (FStopped)
            return;
        FStopped = true;
        TTrace::Instance().Flush();
        TracingOn = FWasOn;
        TTrace::Instance().SetDestination(FBefore);
    }

    QTemporaryDir FDir;
    TTraceDestination FBefore;
    bool FWasOn = false;
    bool FStopped = false;
};
