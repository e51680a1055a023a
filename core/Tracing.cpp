/*
 * Switches tracing on from the command line, sets where the trace goes and formats what is sent.
 * InitTracing sets the shared TracingOn flag and, when it is on, fills the destination through
 * ConfigCodeSiteTCP, so it has to run before messages are expected in the log. The category
 * functions change the trace's category for one message and put the old one back through a scope
 * object.
 */
#include "core/Tracing.h"

#include "core/CmdLine.h"
#include "core/SystemFolders.h"
#include "core/types/Exception.h"
#include "platform/trace/Trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef PELX_VERSION_TEXT
#define PELX_VERSION_TEXT ""
#endif

namespace {

// Restores the trace's category and colour when it goes out of scope.
class TCategoryScope
{
public:
    // The members read the current category and colour before the body replaces them. Scopes may
    // nest: each restores what it found, also when an exception leaves the block.
    TCategoryScope(const QString& aCategory, const TTraceColor& aColor)
        : FCategory(TTrace::Instance().Category()), FColor(TTrace::Instance().CategoryColor())
    {
        TTrace::Instance().SetCategory(aCategory, aColor);
    }
    ~TCategoryScope() { TTrace::Instance().SetCategory(FCategory, FColor); }
    // A copy would restore the category a second time, at the end of its own life.
    TCategoryScope(const TCategoryScope&) = delete;
    TCategoryScope& operator=(const TCategoryScope&) = delete;

private:
    QString FCategory;
    TTraceColor FColor;
};

}   // namespace

QString FormatAppVersionText(const QString& aVersion)
{
    const QStringList parts = aVersion.trimmed().split(QLatin1Char('.'));
    QStringList numbers;
    for (const QString& part : parts)
    {
        if (numbers.size() == 4)
            break;
        bool ok = false;
        const uint n = part.toUInt(&ok);
        if (!ok || n > 65535)   // each part is a 16-bit number
            break;
        numbers.append(QString::number(n));
    }
    if (numbers.isEmpty())
        return QString::fromLatin1(AppEditionSuffix);
    while (numbers.size() < 4)
        numbers.append(QStringLiteral("0"));
    return numbers.join(QLatin1Char('.')) + QLatin1String(AppEditionSuffix);
}

QString GetAppVersionText()
{
    return FormatAppVersionText(QStringLiteral(PELX_VERSION_TEXT));
}

void InitTracing()
{
    TracingOn = CmdLineParamExists(QStringLiteral("/CS")) || CmdLineParamExists(QStringLiteral("/CodeSite"));
    if (TracingOn)
    {
        // Works on a copy of the current destination, so settings ConfigCodeSiteTCP does not touch
        // keep their values.
        TTraceDestination dest = TTrace::Instance().Destination();
        ConfigCodeSiteTCP(dest, false);
        TTrace::Instance().SetDestination(dest);
    }
}

void ConfigCodeSiteTCP(TTraceDestination& aDestination, bool aForceLogFile)
{
    Q_UNUSED(aForceLogFile);   // the log file is made active first, so it is configured either way
    // The live viewer is a program of its own on another platform; there is
    // nothing here to detect.
    aDestination.ViewerActive = false;
    aDestination.LogFileActive = true;
    aDestination.LogFileFolder = GetLogFilesFolder();
    aDestination.LogFileName = GetLogFileName();
    aDestination.LogFileMaxSizeKB = 1000;
    aDestination.LogFileMaxParts = 5;
    const QString host = GetCmdLineSwitchValue(QStringLiteral("/CSTCP"));
    // Without a host the TCP fields stay as the caller passed them; they are not switched off
    // here.
    if (!host.isEmpty())
    {
        aDestination.TcpHost = host;
        aDestination.TcpActive = true;
    }
}

QString GetLogFilesFolder()
{
    const QString folder = GetDocumentsMakerFolder2() + QStringLiteral("LogFiles/");
    // mkpath makes missing parent folders too and accepts a folder that already exists.
    QDir().mkpath(folder);
    return folder;
}

QString LogFileNameFor(const QString& aProgramFile)
{
    const QString name = QFileInfo(aProgramFile).fileName();
    // Cuts at the last dot: "/opt/my.tool.bin" gives "my.toolLogFile.csl", and a name without a
    // dot is used whole.
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QStringLiteral("LogFile.csl");
}

QString GetLogFileName()
{
    QString program;
    // Qt knows the program's path once the application object exists. Before that, the link the
    // Linux kernel keeps for the running process supplies it, so tracing can be set up early.
    if (QCoreApplication::instance())
        program = QCoreApplication::applicationFilePath();
    if (program.isEmpty())
        program = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    return LogFileNameFor(program);
}

QString CodeSiteDestinationText(const TTraceDestination& aDestination)
{
    QString folder = aDestination.LogFileFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    auto boolText = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    // One arg call with all three texts fills the places in a single pass, so a "%1" inside the
    // folder name is not replaced.
    return QStringLiteral("Viewer: %1; Log File: %2 [File: %3]")
        .arg(boolText(aDestination.ViewerActive), boolText(aDestination.LogFileActive),
             folder + aDestination.LogFileName);
}

void SendCategoryLogMsg(const QString& aCategory, const TTraceColor& aColor, const QString& aMsg)
{
    if (!TracingOn)
        return;
    // The scope needs a name: an unnamed object would end at once and restore the category before
    // Send.
    TCategoryScope scope(aCategory, aColor);
    TTrace::Instance().Send(aMsg);
}

void SendCategoryLogValue(const QString& aCategory, const TTraceColor& aColor, const QString& aName,
                          const QString& aValue)
{
    TCategoryScope scope(aCategory, aColor);
    TTrace::Instance().SendValue(aName, aValue);
}

void TraceException(const QString& aWhere, const Exception& aError)
{
    // The other overload tests TracingOn, so there is no test here.
    TraceException(aWhere, QString::fromLatin1(aError.ClassName()), aError.Message());
}

void TraceException(const QString& aWhere, const QString& aClassName, const QString& aMessage)
{
    if (!TracingOn)
        return;
    TTrace::Instance().Send(QStringLiteral("%1: %2: %3").arg(aWhere, aClassName, aMessage));
}
