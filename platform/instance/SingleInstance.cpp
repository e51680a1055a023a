#include "platform/instance/SingleInstance.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <unistd.h>

const char* const TSingleInstance::ActivateMessage = "activate";
const char* const TSingleInstance::AckMessage = "ok";

namespace {

// The longest request line accepted; anything longer is not ours.
constexpr int MaxRequestBytes = 64;
// A peer that connects and says nothing is dropped after this long.
constexpr int IdlePeerMs = 5000;
// A lock file younger than this is never forced away.
constexpr int MinStaleSeconds = 10;

QString SafeName(const QString& aName)
{
    QString out;
    out.reserve(aName.size());
    for (QChar c : aName)
    {
        const bool ok = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
                        (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.') ||
                        c == QLatin1Char('_') || c == QLatin1Char('-');
        out += ok ? c : QLatin1Char('_');
    }
    return out.isEmpty() ? QStringLiteral("_") : out;
}

// The user's runtime folder is private to the user; the shared temporary
// folder is not, so names there carry the user id.
QString DefaultFolder(QString& aSuffix)
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty() && QDir(runtime).exists())
        return runtime;
    aSuffix = QStringLiteral("-%1").arg(static_cast<qulonglong>(::getuid()));
    return QDir::tempPath();
}

}  // namespace

TSingleInstance::TSingleInstance(QObject* aParent) : QObject(aParent) {}

TSingleInstance::~TSingleInstance()
{
    if (FServer)
        FServer->close();   // removes the socket file
    if (FLock)
        FLock->unlock();
}

void TSingleInstance::SetFolder(const QString& aFolder)
{
    FFolder = aFolder;
}

QString TSingleInstance::Folder() const
{
    return FFolder;
}

QString TSingleInstance::LockFilePath() const
{
    QString suffix;
    const QString folder = FFolder.isEmpty() ? DefaultFolder(suffix) : FFolder;
    return QDir(folder).filePath(SafeName(FName) + suffix + QStringLiteral(".lock"));
}

QString TSingleInstance::ServerPath() const
{
    QString suffix;
    const QString folder = FFolder.isEmpty() ? DefaultFolder(suffix) : FFolder;
    return QDir(folder).filePath(SafeName(FName) + suffix + QStringLiteral(".socket"));
}

bool TSingleInstance::IsFirst() const
{
    return FLock != nullptr;
}

bool TSingleInstance::ServerListening() const
{
    return FServer && FServer->isListening();
}

void TSingleInstance::SetActivationHandler(std::function<void()> aHandler)
{
    FHandler = std::move(aHandler);
}

TInstanceCheck TSingleInstance::TryBecomeFirst(const QString& aName)
{
    if (FLock)
        return TInstanceCheck::First;
    FName = aName;

    auto lock = std::make_unique<QLockFile>(LockFilePath());
    // Age alone never makes a lock stale: the first copy holds it for its
    // whole run. tryLock takes over a lock whose process has gone.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
    {
        if (lock->error() != QLockFile::LockFailedError)
            return TInstanceCheck::Unavailable;
        // The recorded process may be running under a reused id. A live
        // owner keeps a system lock on the file, which removeStaleLockFile
        // respects; a lock only just made is left alone, as its owner may
        // not have taken the system lock yet. The file's age is real elapsed
        // time, so it is measured on the system clock, not the program's.
        const QFileInfo info(LockFilePath());
        const bool old = info.exists() && info.lastModified().secsTo(QDateTime::currentDateTime()) > MinStaleSeconds;
        if (!old || !lock->removeStaleLockFile() || !lock->tryLock(0))
            return TInstanceCheck::Second;
    }
    FLock = std::move(lock);

    // We hold the lock, so a socket file still there belongs to a copy that
    // ended without cleaning up.
    const QString path = ServerPath();
    QLocalServer::removeServer(path);
    FServer = new QLocalServer(this);
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(FServer, &QLocalServer::newConnection, this, &TSingleInstance::OnNewConnection);
    FServer->listen(path);
    return TInstanceCheck::First;
}

void TSingleInstance::OnNewConnection()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection())
    {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        QPointer<QLocalSocket> guard(socket);
        QTimer::singleShot(IdlePeerMs, socket, [guard] {
            if (guard)
                guard->abort();
        });
        if (socket->bytesAvailable() > 0)
            OnReadyRead(socket);
    }
}

void TSingleInstance::OnReadyRead(QLocalSocket* aSocket)
{
    if (aSocket->property("pelxDone").toBool())
    {
        aSocket->readAll();
        return;
    }
    if (!aSocket->canReadLine())
    {
        if (aSocket->bytesAvailable() > MaxRequestBytes)
            aSocket->abort();
        return;
    }
    const QByteArray line = aSocket->readLine(MaxRequestBytes + 2).trimmed();
    aSocket->setProperty("pelxDone", true);
    if (line != ActivateMessage)
    {
        aSocket->abort();
        return;
    }
    aSocket->write(AckMessage);
    aSocket->write("\n");
    aSocket->flush();
    aSocket->disconnectFromServer();
    if (FHandler)
        FHandler();
    emit ActivationRequested();
}

bool TSingleInstance::ActivateFirst(int aTimeoutMs) const
{
    QLocalSocket socket;
    socket.connectToServer(ServerPath());
    if (!socket.waitForConnected(aTimeoutMs))
        return false;
    socket.write(ActivateMessage);
    socket.write("\n");
    if (!socket.waitForBytesWritten(aTimeoutMs))
        return false;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() <= MaxRequestBytes)
    {
        if (!socket.waitForReadyRead(aTimeoutMs))
            break;
        answer += socket.readAll();
    }
    socket.disconnectFromServer();
    return answer.trimmed() == AckMessage;
}
