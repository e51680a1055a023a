#include "platform/trace/Trace.h"
#include "core/types/Exception.h"

#include "core/types/SysUtils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>

bool TracingOn = false;

// Named, not anonymous: TTrace::Impl, a class of the header's, holds the
// sender as a field.
namespace trace_detail {

// How long a connection attempt may take before the host counts as
// unreachable.
constexpr int TcpConnectTimeoutMs = 5000;
// Lines kept while the connection is being made, and bytes allowed to wait
// in the socket; beyond that output is dropped rather than piling up.
constexpr int TcpMaxPendingLines = 10000;
constexpr qint64 TcpMaxUnsentBytes = 4 * 1024 * 1024;

thread_local int tMethodDepth = 0;

QString OneLine(QString aText)
{
    aText.replace(QLatin1String("\r\n"), QLatin1String("\\n"));
    aText.replace(QLatin1Char('\r'), QLatin1String("\\n"));
    aText.replace(QLatin1Char('\n'), QLatin1String("\\n"));
    aText.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return aText;
}

QString WithSlash(const QString& aFolder)
{
    if (aFolder.isEmpty() || aFolder.endsWith(QLatin1Char('/')))
        return aFolder;
    return aFolder + QLatin1Char('/');
}

// Lives in the TCP thread: owns the socket, keeps lines until connected,
// gives up for good when the host cannot be reached.
class TTcpWorker : public QObject
{
public:
    TTcpWorker(const QString& aHost, quint16 aPort, std::atomic<bool>& aFailed)
        : FHost(aHost), FPort(aPort), FFailed(aFailed)
    {
    }

    void Start()
    {
        FSocket = new QTcpSocket(this);
        QObject::connect(FSocket, &QTcpSocket::connected, this, [this] {
            FConnected = true;
            for (const QByteArray& line : FPending)
                FSocket->write(line);
            FPending.clear();
        });
        QObject::connect(FSocket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) { GiveUp(); });
        QObject::connect(FSocket, &QTcpSocket::disconnected, this, [this] { GiveUp(); });
        QTimer::singleShot(TcpConnectTimeoutMs, this, [this] {
            if (!FConnected)
                GiveUp();
        });
        FSocket->connectToHost(FHost, FPort);
    }

    void Send(const QByteArray& aLine)
    {
        if (FFailed)
            return;
        if (FConnected)
        {
            if (FSocket->bytesToWrite() < TcpMaxUnsentBytes)
                FSocket->write(aLine);
        }
        else if (FPending.size() < TcpMaxPendingLines)
            FPending.append(aLine);
    }

    void Flush()
    {
        if (FConnected && !FFailed)
            FSocket->flush();
    }

    // Last call in the thread: what is queued goes out (briefly waited
    // for), then the event loop ends.
    void Finish()
    {
        if (FConnected && !FFailed && FSocket->bytesToWrite() > 0)
            FSocket->waitForBytesWritten(500);
        if (FSocket)
            FSocket->abort();
        QThread::currentThread()->quit();
    }

private:
    void GiveUp()
    {
        FFailed = true;
        FConnected = false;
        FPending.clear();
        if (FSocket && FSocket->state() != QAbstractSocket::UnconnectedState)
            FSocket->abort();
    }

    QString FHost;
    quint16 FPort;
    std::atomic<bool>& FFailed;
    QTcpSocket* FSocket = nullptr;
    bool FConnected = false;
    QList<QByteArray> FPending;
};

// One connection to one host, with its own thread.
class TTcpLink
{
public:
    TTcpLink(const QString& aHost, quint16 aPort)
    {
        FWorker = new TTcpWorker(aHost, aPort, FFailed);
        FWorker->moveToThread(&FThread);
        QObject::connect(&FThread, &QThread::finished, FWorker, &QObject::deleteLater);
        FThread.setObjectName(QStringLiteral("TraceTcp"));
        FThread.start();
        QMetaObject::invokeMethod(FWorker, [w = FWorker] { w->Start(); }, Qt::QueuedConnection);
    }

    ~TTcpLink()
    {
        QMetaObject::invokeMethod(FWorker, [w = FWorker] { w->Finish(); }, Qt::QueuedConnection);
        // Finish waits at most half a second for unsent data; connection
        // attempts and host look-ups never hold up the thread's event loop.
        FThread.wait();
    }

    void Send(const QByteArray& aLine)
    {
        if (FFailed)
            return;
        QMetaObject::invokeMethod(FWorker, [w = FWorker, aLine] { w->Send(aLine); }, Qt::QueuedConnection);
    }

    void Flush()
    {
        if (!FFailed)
            QMetaObject::invokeMethod(FWorker, [w = FWorker] { w->Flush(); }, Qt::QueuedConnection);
    }

    bool Failed() const { return FFailed; }

private:
    std::atomic<bool> FFailed{false};
    QThread FThread;
    TTcpWorker* FWorker;
};

} // namespace trace_detail

using namespace trace_detail;

struct TTrace::Impl
{
    mutable QMutex Mutex;
    TTraceDestination Dest;
    QString Category;
    TTraceColor Color;

    QFile LogFile;
    bool LogFileFailed = false;   // could not be opened; tried again after SetDestination

    std::unique_ptr<TTcpLink> Tcp;
    bool TcpBadHost = false;      // host text unusable
    bool TcpStopped = false;      // the application is ending

    QString LogFilePath() const { return WithSlash(Dest.LogFileFolder) + Dest.LogFileName; }

    void CloseLogFile()
    {
        if (LogFile.isOpen())
            LogFile.close();
    }

    bool OpenLogFile()
    {
        if (LogFile.isOpen())
            return true;
        if (LogFileFailed)
            return false;
        const QString path = LogFilePath();
        const QString folder = QFileInfo(path).absolutePath();
        QDir().mkpath(folder);
        LogFile.setFileName(path);
        // The trace holds client data: the file (and so every numbered part
        // it becomes) is readable by its owner only from the start; a file
        // an older version made open to others is closed to them.
        constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (!LogFile.open(QIODevice::WriteOnly | QIODevice::Append, ownerOnly))
        {
            LogFileFailed = true;
            return false;
        }
        if (LogFile.permissions() & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))
            LogFile.setPermissions(ownerOnly);
        return true;
    }

    // The live file becomes part 1, part n becomes part n + 1, and the part
    // that would go beyond the allowed number of files is deleted.
    void RotateLogFile()
    {
        CloseLogFile();
        const QString path = LogFilePath();
        const int numbered = std::max(1, Dest.LogFileMaxParts) - 1;
        if (numbered == 0)
        {
            QFile::remove(path);
            return;
        }
        QFile::remove(LogFilePartName(path, numbered));
        for (int n = numbered - 1; n >= 1; --n)
        {
            const QString from = LogFilePartName(path, n);
            if (QFile::exists(from))
                QFile::rename(from, LogFilePartName(path, n + 1));
        }
        if (!QFile::rename(path, LogFilePartName(path, 1)))
            QFile::remove(path);
    }

    void WriteToFile(const QByteArray& aLine)
    {
        if (!Dest.LogFileActive || Dest.LogFileName.isEmpty() || !OpenLogFile())
            return;
        const qint64 maxBytes = static_cast<qint64>(Dest.LogFileMaxSizeKB) * 1024;
        const qint64 size = LogFile.size();
        if (maxBytes > 0 && size > 0 && size + aLine.size() > maxBytes)
        {
            RotateLogFile();
            if (!OpenLogFile())
                return;
        }
        LogFile.write(aLine);
        LogFile.flush();
    }

    void StartTcp()
    {
        Tcp.reset();
        TcpBadHost = false;
        if (!Dest.TcpActive || TcpStopped)
            return;
        QString host;
        quint16 port = 0;
        if (!ParseTcpHost(Dest.TcpHost, host, port))
        {
            TcpBadHost = true;
            return;
        }
        // The link's thread needs the application object; without one yet,
        // the first entry after it exists starts the link.
        if (!QCoreApplication::instance())
            return;
        Tcp = std::make_unique<TTcpLink>(host, port);
        // The link's thread is stopped while the application object still
        // exists, not during the destruction of static objects.
        static bool stopAtExitRegistered = false;
        if (!stopAtExitRegistered)
        {
            stopAtExitRegistered = true;
            qAddPostRoutine(&StopTcpAtExit);
        }
    }

    bool TcpWaiting() const
    {
        return Dest.TcpActive && !Tcp && !TcpBadHost && !TcpStopped && QCoreApplication::instance();
    }

    static void StopTcpAtExit();
};

void TTrace::Impl::StopTcpAtExit()
{
    Impl* d = TTrace::Instance().d;
    QMutexLocker lock(&d->Mutex);
    d->Tcp.reset();
    d->TcpStopped = true;
}

TTrace::TTrace() : d(new Impl) {}

TTrace::~TTrace()
{
    delete d;
}

TTrace& TTrace::Instance()
{
    static TTrace t;
    return t;
}

const TTraceDestination& TTrace::Destination() const
{
    return d->Dest;
}

void TTrace::SetDestination(const TTraceDestination& aDest)
{
    QMutexLocker lock(&d->Mutex);
    const bool tcpChanged = aDest.TcpActive != d->Dest.TcpActive || aDest.TcpHost != d->Dest.TcpHost;
    const bool tcpRetry = aDest.TcpActive && (d->TcpBadHost || (d->Tcp && d->Tcp->Failed()));
    d->Dest = aDest;
    d->CloseLogFile();
    d->LogFileFailed = false;
    if (tcpChanged || tcpRetry || (aDest.TcpActive && !d->Tcp))
        d->StartTcp();
}

QString TTrace::Category() const
{
    QMutexLocker lock(&d->Mutex);
    return d->Category;
}

QString TTraceColor::Name() const
{
    if (!FValid)
        return QString();
    return QStringLiteral("#%1").arg(FRgb, 6, 16, QLatin1Char('0'));
}

TTraceColor TTrace::CategoryColor() const
{
    QMutexLocker lock(&d->Mutex);
    return d->Color;
}

void TTrace::SetCategory(const QString& aCategory, const TTraceColor& aColor)
{
    QMutexLocker lock(&d->Mutex);
    d->Category = aCategory;
    d->Color = aColor;
}

void TTrace::Write(const QString& aKind, const QString& aText)
{
    QMutexLocker lock(&d->Mutex);
    if (d->TcpWaiting())
        d->StartTcp();
    if (!(d->Dest.LogFileActive || d->Tcp))
        return;
    QString category = d->Category;
    if (d->Color.IsValid())
        category = (category + QLatin1Char(' ') + d->Color.Name()).trimmed();
    // The time stamp records when the line was written, so it reads the
    // system clock, not the program's (settable) one.
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"))
        + QLatin1Char('\t') + aKind + QLatin1Char('\t') + OneLine(category) + QLatin1Char('\t') + OneLine(aText)
        + QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    d->WriteToFile(bytes);
    if (d->Tcp)
        d->Tcp->Send(bytes);
}

void TTrace::Send(const QString& aMsg)
{
    Write(QStringLiteral("Msg"), aMsg);
}

void TTrace::SendValue(const QString& aName, const QString& aValue)
{
    Write(QStringLiteral("Value"), aName + QLatin1String(" = ") + aValue);
}

void TTrace::SendValue(const QString& aName, long long aValue)
{
    SendValue(aName, QString::number(aValue));
}

void TTrace::SendValue(const QString& aName, double aValue)
{
    SendValue(aName, FloatToStr(aValue));
}

void TTrace::SendValue(const QString& aName, bool aValue)
{
    SendValue(aName, aValue ? QStringLiteral("True") : QStringLiteral("False"));
}

void TTrace::SendLines(const QString& aName, const QStringList& aLines)
{
    Write(QStringLiteral("Lines"), aName + QLatin1String(": ") + aLines.join(QLatin1Char('\n')));
}

void TTrace::SendError(const QString& aMsg)
{
    Write(QStringLiteral("Error"), aMsg);
}

void TTrace::EnterMethod(const QString& aName)
{
    Write(QStringLiteral("Enter"), QString(2 * tMethodDepth, QLatin1Char(' ')) + aName);
    ++tMethodDepth;
}

void TTrace::ExitMethod(const QString& aName)
{
    if (tMethodDepth > 0)
        --tMethodDepth;
    Write(QStringLiteral("Exit"), QString(2 * tMethodDepth, QLatin1Char(' ')) + aName);
}

void TTrace::Flush()
{
    QMutexLocker lock(&d->Mutex);
    if (d->LogFile.isOpen())
        d->LogFile.flush();
    if (d->Tcp)
        d->Tcp->Flush();
}

bool TTrace::TcpFailed() const
{
    QMutexLocker lock(&d->Mutex);
    return d->TcpBadHost || (d->Tcp && d->Tcp->Failed());
}

QString TTrace::LogFilePartName(const QString& aFileName, int aPart)
{
    const int slash = aFileName.lastIndexOf(QLatin1Char('/'));
    const int dot = aFileName.lastIndexOf(QLatin1Char('.'));
    const QString number = QLatin1Char('.') + QString::number(aPart);
    if (dot <= slash + 1)   // no extension (a leading dot starts the name, not an extension)
        return aFileName + number;
    return aFileName.left(dot) + number + aFileName.mid(dot);
}

bool TTrace::ParseTcpHost(const QString& aText, QString& aHost, quint16& aPort)
{
    const QString text = aText.trimmed();
    aPort = DefaultTcpPort;
    QString portText;
    if (text.startsWith(QLatin1Char('[')))
    {
        // "[ipv6]" or "[ipv6]:port"
        const int close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return false;
        aHost = text.mid(1, close - 1).trimmed();
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty())
        {
            if (!rest.startsWith(QLatin1Char(':')))
                return false;
            portText = rest.mid(1);
        }
    }
    else if (text.count(QLatin1Char(':')) > 1)
        aHost = text;   // a bare IPv6 address
    else
    {
        const int colon = text.indexOf(QLatin1Char(':'));
        aHost = colon < 0 ? text : text.left(colon).trimmed();
        if (colon >= 0)
            portText = text.mid(colon + 1);
    }
    if (!portText.isNull())
    {
        bool ok = false;
        const uint port = portText.trimmed().toUInt(&ok);
        if (!ok || port == 0 || port > 65535)
            return false;
        aPort = static_cast<quint16>(port);
    }
    return !aHost.isEmpty();
}

TTraceMethod::~TTraceMethod()
{
    if (!FActive)
        return;
    if (std::uncaught_exceptions() > FUncaught)
    {
        // The exception object cannot be reached while the stack unwinds;
        // the handler that catches it reports what it was.
        TTrace::Instance().SendError(FName + QLatin1String(" left by an exception"));
    }
    TTrace::Instance().ExitMethod(FName);
}

void TraceError(const std::exception& aError)
{
    if (!TracingOn)
        return;
    if (auto* e = dynamic_cast<const Exception*>(&aError))
        TTrace::Instance().SendError(e->Message());
    else
        TTrace::Instance().SendError(QString::fromLocal8Bit(aError.what()));
}
