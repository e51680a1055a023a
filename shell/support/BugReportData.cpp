#include "shell/support/BugReportData.h"

#include "core/Diagnostics.h"

namespace {
std::unique_ptr<TCustomLogs>& CustomLogsInstance()
{
    static std::unique_ptr<TCustomLogs> instance;
    return instance;
}
TPensionMVLog* GPensionMVLog = nullptr;
TOpenGLLog* GOpenGLLog = nullptr;
}   // namespace

bool TCustomLogs::HasLog() const
{
    for (const auto& log : FLogs)
        if (log->HasLog())
            return true;
    return false;
}

QString TCustomLogs::Log() const
{
    QString text;
    for (const auto& log : FLogs)
        if (log->HasLog())
            text = QStringLiteral("%1\n%2").arg(text, log->Log());
    return text;
}

QString TDiagnosticsLog::Log() const
{
    return GetDiagnostic()->Lines().join(QLatin1Char('\n'));
}

bool TDiagnosticsLog::HasLog() const
{
    return !GetDiagnostic()->Lines().isEmpty();
}

QString TPensionMVLog::Log() const
{
    // Band count before column count, as the window reports them.
    return QStringLiteral("Pension Monthly Values Log\n    %1\n    %2\n    %3\n").arg(FStatus, FBandCount, FClmCount);
}

bool TPensionMVLog::HasLog() const
{
    const QString unassigned = QStringLiteral("Unassigned");
    return !(FStatus == unassigned && FClmCount == unassigned && FBandCount == unassigned);
}

QString TOpenGLLog::Log() const
{
    return FLogList.join(QLatin1Char('\n'));
}

bool TOpenGLLog::HasLog() const
{
    return !FLogList.isEmpty();
}

TCustomLogs* GetCustomLogs()
{
    auto& logs = CustomLogsInstance();
    if (!logs)
    {
        logs = std::make_unique<TCustomLogs>();
        logs->Add(std::make_unique<TDiagnosticsLog>());
    }
    return logs.get();
}

TPensionMVLog* GetPensionMVLog()
{
    if (!GPensionMVLog)
        GPensionMVLog = GetCustomLogs()->Add(std::make_unique<TPensionMVLog>());
    return GPensionMVLog;
}

TOpenGLLog* GetOpenGLLog()
{
    if (!GOpenGLLog)
        GOpenGLLog = GetCustomLogs()->Add(std::make_unique<TOpenGLLog>());
    return GOpenGLLog;
}

void FreeCustomLogs()
{
    CustomLogsInstance().reset();
    GPensionMVLog = nullptr;
    GOpenGLLog = nullptr;
}
